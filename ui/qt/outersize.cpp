/*
 * Turns the fixed outer size into a client size by subtracting the current frame. Two triggers
 * lead to Apply: widget events seen by eventFilter, and X11 property changes seen by
 * nativeEventFilter. Apply changes only what differs, so the resize events it causes itself soon
 * find nothing left to do.
 */
#include "outersize.h"

#include <cstdlib>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

OuterSizeLock::OuterSizeLock(QWidget* window, QSize outerSize)
    : QObject(window), window_(window), outerSize_(outerSize) {
    window_->installEventFilter(this);
    WatchFrameExtents();
    Apply();
}

void OuterSizeLock::Apply() {
    const QWindow* handle = window_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    // An outer size of 400 x 300 with a frame of 4 left, 4 right, 24 top and 4 bottom leaves a
    // client area of 392 x 272.
    const QSize client = outerSize_.shrunkBy(frame);
    // The limit comes before the size: a widget cannot be resized past its maximum, so a growing
    // client area would stop at the old one.
    if (window_->maximumSize() != client) window_->setMaximumSize(client);
    // The window manager sizes a maximised window itself, up to the largest
    // size; resizing it here would end the maximised state.
    if (!window_->isMaximized() && window_->size() != client) window_->resize(client);
}

bool OuterSizeLock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
            case QEvent::ActivationChange:
                Apply();
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void OuterSizeLock::WatchFrameExtents() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The headless platform offers the interface too, without a connection.
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    static constexpr char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply) return;
    frameExtents_ = reply->atom;
    std::free(reply);
    qGuiApp->installNativeEventFilter(this);
}

bool OuterSizeLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client; masking it off accepts those too.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    // internalWinId is 0 until the native window exists and, unlike winId, does not create it.
    if (notify->atom == frameExtents_ && notify->window == window_->internalWinId())
        // Queued: the toolkit reads the new frame only after this filter.
        QMetaObject::invokeMethod(this, &OuterSizeLock::Apply, Qt::QueuedConnection);
    return false;
}
