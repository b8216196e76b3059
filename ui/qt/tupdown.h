// A spinner: two stacked arrow buttons bound to a text field. It stands against
// the field's right edge, writes its position into the field whenever the
// position changes, steps on the Up and Down keys in the field and takes the
// field's text over when its position is read.
#pragma once

#include <cstdint>

#include <QTimer>
#include <QWidget>

#include "windowrules.h"

class QLineEdit;

class TUpDown : public QWidget {
    Q_OBJECT

public:
    // Delay before a held button starts repeating, and the pace of the repeat.
    static constexpr int RepeatDelayMs = 400;
    static constexpr int RepeatIntervalMs = 100;

    explicit TUpDown(QWidget* parent = nullptr);

    QLineEdit* Associate() const { return associate_; }
    void SetAssociate(QLineEdit* edit);

    int Min() const { return range_.min; }
    int Max() const { return range_.max; }
    void SetMin(int value);
    void SetMax(int value);
    bool Wrap() const { return range_.wrap; }
    void SetWrap(bool wrap) { range_.wrap = wrap; }

    // The position, after taking over the field's text when it is a whole
    // decimal number within Min to Max. The field's text stays as it is.
    int Position();
    // Sets the position (kept within Min to Max) and writes it into the field.
    void SetPosition(int value);

    // One step towards Max (+1) or Min (-1), wrapping at the ends when Wrap
    // is on, starting from the position as read.
    void Step(int direction);

    // Whether a held button is repeating or waiting to repeat.
    bool IsRepeating() const { return repeat_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int DirectionAt(const QPoint& point) const;
    void RepeatStep();
    void StandBesideAssociate();
    void WriteAssociate();

    // The field, and the same object as a plain QObject: events reach the
    // filter while the field is being destroyed, when it is a QLineEdit no
    // longer, so they are matched without a cast.
    QLineEdit* associate_ = nullptr;
    QObject* associateObject_ = nullptr;
    SpinnerRange range_;
    std::int16_t position_ = 0;
    int held_ = 0;     // +1 while the up button is held, -1 for the down button
    int pointed_ = 0;  // the button under the pointer while one is held
    QTimer repeat_;
};
