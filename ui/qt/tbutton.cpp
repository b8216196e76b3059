#include "tbutton.h"

#include <QKeyEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad's Enter comes with the keypad modifier; no other may be held.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
