// Holds a top-level window's outer size, frame included, at a fixed value.
// The frame's size is known only once the window manager has decorated the
// window, so the client area is fixed anew to the outer size less the frame
// whenever the window is shown, moved, resized, changes state or is
// activated. Until a frame is known (or where there is none) the client
// area takes the whole size.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

class OuterSizeLock : public QObject {
    Q_OBJECT

public:
    // Becomes a child of window and watches its events.
    OuterSizeLock(QWidget* window, QSize outerSize);

    // Fixes the client area to the outer size less the frame, as far as it is
    // known now.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QSize outerSize_;
};
