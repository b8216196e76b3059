// Holds a top-level window's outer size, frame included, at a fixed value
// while leaving the frame resizable, so that the window manager still offers
// resizing and maximising (it offers neither for a window whose smallest and
// largest sizes are the same). The largest size is the client area of the
// fixed outer size, so a maximised window gets no larger; a window made
// smaller springs back. The frame's size is known only once the window
// manager has decorated the window, and changes with maximising, so the
// client area is fixed anew to the outer size less the frame whenever the
// window is shown, moved, resized, changes state or is activated, and on X11
// whenever the window manager states another frame size: that may come after
// every other event of a change (maximising changes the decoration), and the
// toolkit sends no event of its own for it. Until a frame is known (or where
// there is none) the client area takes the whole size.
#pragma once

#include <cstdint>

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>

class QWidget;

class OuterSizeLock : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // Becomes a child of window and watches its events.
    OuterSizeLock(QWidget* window, QSize outerSize);

    // Fixes the client area to the outer size less the frame, as far as it is
    // known now.
    void Apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Watches the X11 property that states the frame's size.
    void WatchFrameExtents();

    QWidget* window_;
    QSize outerSize_;
    std::uint32_t frameExtents_ = 0;  // the property's atom; 0 where there is no X11
};
