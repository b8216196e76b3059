// A one-line text field with a label standing to its left: the label's right
// edge form::LabelSpacing pixels left of the field, its top centred on the field's
// height (remainder dropped). The label follows the field when it moves or
// resizes.
#pragma once

#include <QLineEdit>

class QLabel;

class TLabeledEdit : public QLineEdit {
    Q_OBJECT

public:
    // The label is a sibling of the field, a child of the same parent.
    explicit TLabeledEdit(QWidget* parent);

    QLabel* EditLabel() const { return label_; }
    // Moves the label to its place beside the field.
    void PlaceLabel();

signals:
    // The keyboard focus moved from this field to another control of the
    // window; a switch to another window does not count.
    void Exit();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* label_;
};
