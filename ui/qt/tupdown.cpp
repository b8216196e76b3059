/*
 * Keeps a bounded 16-bit position in step with the text of an associated field. Mouse presses,
 * timer repeats and the field's arrow keys all lead to Step, which reads the field, moves by one
 * and writes the result back through SetPosition. The event filter on the field supplies those
 * keys and also its moves and resizes, so the spinner stays beside it. held_ and pointed_ together
 * decide whether a timer tick steps.
 */
#include "tupdown.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "qtrules.h"

namespace {

// Clamped before narrowing, so 40000 becomes 32767 instead of turning negative.
std::int16_t ToPosition(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    // A spinner never takes the keyboard focus; its field does.
    setFocusPolicy(Qt::NoFocus);
    resize(16, 21);
    repeat_.setTimerType(Qt::PreciseTimer);
    connect(&repeat_, &QTimer::timeout, this, &TUpDown::RepeatStep);
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    if (associate_) {
        associate_->removeEventFilter(this);
        // Without this, the destruction of the former field would clear the pointers to its
        // successor.
        disconnect(associate_, &QObject::destroyed, this, nullptr);
    }
    associate_ = edit;
    associateObject_ = edit;
    if (!associate_) return;
    associate_->installEventFilter(this);
    connect(associate_, &QObject::destroyed, this, [this] {
        associate_ = nullptr;
        associateObject_ = nullptr;
    });
    StandBesideAssociate();
    WriteAssociate();
}

// A minimum above the maximum drags the maximum along, since std::clamp needs min <= max: 120 set
// on a range of 0 to 100 gives 120 to 120 and position 120. SetMax mirrors this.
void TUpDown::SetMin(int value) {
    range_.min = ToPosition(value);
    if (range_.max < range_.min) range_.max = range_.min;
    position_ = std::clamp(position_, range_.min, range_.max);
}

void TUpDown::SetMax(int value) {
    range_.max = ToPosition(value);
    if (range_.min > range_.max) range_.min = range_.max;
    position_ = std::clamp(position_, range_.min, range_.max);
}

int TUpDown::Position() {
    if (associate_) position_ = ReadPosition(Utf16View(associate_->text()), position_, range_);
    return position_;
}

void TUpDown::SetPosition(int value) {
    position_ = std::clamp(ToPosition(value), range_.min, range_.max);
    WriteAssociate();
}

void TUpDown::Step(int direction) {
    // Position() comes first so that typed text counts: with 42 typed, a step up writes 43. Text
    // that is no number in the range is ignored and replaced by the step from the last position.
    SetPosition(StepPosition(static_cast<std::int16_t>(Position()), direction, range_));
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    // The lower half takes the spare row of an odd height, 10 and 11 rows for 21; DirectionAt
    // splits at the same row.
    const QRect halves[] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        const int direction = i == 0 ? 1 : -1;
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = halves[i];
        button.state |= held_ == direction ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(direction > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
                               &painter, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = DirectionAt(event->position().toPoint());
    pointed_ = held_;
    update();
    Step(held_);
    // The first step is immediate and the longer delay follows it; RepeatStep then restarts the
    // timer at the shorter interval.
    repeat_.start(RepeatDelayMs);
}

void TUpDown::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held the spinner has the mouse grab, so moves arrive
    // even outside it.
    pointed_ = rect().contains(event->position().toPoint()) ? DirectionAt(event->position().toPoint()) : 0;
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    held_ = 0;
    pointed_ = 0;
    repeat_.stop();
    update();
}

void TUpDown::RepeatStep() {
    // Steps repeat only while the pointer stays over the held button.
    if (held_ != 0 && pointed_ == held_) Step(held_);
    // Restarted even when no step was made, so stepping resumes once the pointer returns to the
    // held button.
    repeat_.start(RepeatIntervalMs);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == associateObject_) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Up || key == Qt::Key_Down) {
                    Step(key == Qt::Key_Up ? 1 : -1);
                    // Consumes the key, so the field does not handle it as well.
                    return true;
                }
                break;
            }
            case QEvent::Move:
            case QEvent::Resize:
                StandBesideAssociate();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int TUpDown::DirectionAt(const QPoint& point) const {
    return point.y() < height() / 2 ? 1 : -1;
}

// QRect::right() is the last column inside the field, hence the + 1: a field at 72, 41 wide, puts
// the spinner at 113. Callers make sure that a field is set.
void TUpDown::StandBesideAssociate() {
    const QRect field = associate_->geometry();
    setGeometry(field.right() + 1, field.top(), width(), field.height());
}

void TUpDown::WriteAssociate() {
    if (associate_) associate_->setText(QString::number(position_));
}
