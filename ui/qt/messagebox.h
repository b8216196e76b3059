// The application's two modal boxes, captioned with the application's name
// (its title) and returning once the user has closed them.
#pragma once

#include <QString>

// The simple message box: no icon, one OK button, centred on the screen;
// Enter and Esc close it as the button does.
void ShowMessage(const QString& text);

// The error box: the stop icon and one OK button. The text is shown as given.
void ShowErrorBox(const QString& text);
