#include "qtrules.h"

#include <QScreen>

#include "windowrules.h"

maze::ReferenceDevice ReadScreenDevice(const QScreen* screen) {
    if (!screen) return {};
    // The screen's size in device pixels, not in the toolkit's scaled ones.
    const QSize pixels = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
    const QSizeF mm = screen->physicalSize();
    return MakeReferenceDevice(qRound(mm.width()), qRound(mm.height()), pixels.width(), pixels.height());
}
