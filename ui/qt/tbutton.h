// A push button that Enter and Return click while it has the focus, as Space
// does. (A plain button outside a dialog ignores Enter.)
#pragma once

#include <QPushButton>

class TButton : public QPushButton {
    Q_OBJECT

public:
    explicit TButton(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
