#include "outersize.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OuterSizeLock::OuterSizeLock(QWidget* window, QSize outerSize)
    : QObject(window), window_(window), outerSize_(outerSize) {
    window_->installEventFilter(this);
    Apply();
}

void OuterSizeLock::Apply() {
    const QWindow* handle = window_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QSize client = outerSize_.shrunkBy(frame);
    if (window_->minimumSize() != client || window_->maximumSize() != client || window_->size() != client)
        window_->setFixedSize(client);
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
