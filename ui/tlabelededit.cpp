/*
 * A line edit with a label at its left that follows it when it moves or changes size, and a signal
 * for when the focus leaves it.
 */
#include "tlabelededit.h"

#include <QFocusEvent>
#include <QLabel>

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), label_(new QLabel(parent)) {
    label_->setBuddy(this);
    // The label belongs to the parent, not to this edit, so it can be destroyed first; PlaceLabel
    // then finds null and does nothing.
    connect(label_, &QObject::destroyed, this, [this] { label_ = nullptr; });
}

void TLabeledEdit::PlaceLabel() {
    if (!label_) return;
    const QRect field = geometry();
    // Centred vertically: a field at top 48, 21 high, with a label 13 high gives 48 + (21 - 13) /
    // 2 = 52.
    label_->move(field.left() - LabelSpacing - label_->width(), field.top() + (field.height() - label_->height()) / 2);
}

void TLabeledEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Switching to another window or opening a popup, such as the context menu, does not count as
    // leaving the field.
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
