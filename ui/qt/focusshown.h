// Shows a window's keyboard focus from the moment the window is shown. The
// style draws the focus frame only once the keyboard has moved the focus,
// and showing a window forgets that it has; this marks the window as if it
// had, each time it is shown.
#pragma once

#include <QObject>

class QWidget;

class KeyboardFocusShown : public QObject {
    Q_OBJECT

public:
    // Becomes a child of window and watches its events.
    explicit KeyboardFocusShown(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
};
