/*
 * Ties a sibling label to a line edit: moves and resizes run the base handler, then place the
 * label again from the field's current geometry, and a loss of focus becomes Exit.
 */
#include "tlabelededit.h"

#include <QFocusEvent>
#include <QLabel>

#include "formlayout.h"

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
    label_->setBuddy(this);
    // The shared parent may delete the label before the field; with the pointer cleared, a later
    // PlaceLabel returns at once.
    connect(label_, &QObject::destroyed, this, [this] { label_ = nullptr; });
}

void TLabeledEdit::PlaceLabel() {
    if (!label_) return;
    const QRect field = geometry();
    const form::Rect place =
        form::PlaceLeftLabel({field.left(), field.top(), field.width(), field.height()}, label_->width(), label_->height());
    label_->move(place.left, place.top);
}

void TLabeledEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) emit Exit();
}

void TLabeledEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}
