#include "focusshown.h"

#include <QEvent>
#include <QWidget>

KeyboardFocusShown::KeyboardFocusShown(QWidget* window) : QObject(window), window_(window) {
    window_->installEventFilter(this);
}

bool KeyboardFocusShown::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes after the toolkit has cleared the mark.
    if (watched == window_ && event->type() == QEvent::Show) window_->setAttribute(Qt::WA_KeyboardFocusChange);
    return QObject::eventFilter(watched, event);
}
