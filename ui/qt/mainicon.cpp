/*
 * Builds one icon from two embedded images, largest first.
 */
#include "mainicon.h"

#include <QPixmap>

#include "mainicon_xpm.h"

QIcon LoadMainIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(mainicon::Image32));
    icon.addPixmap(QPixmap(mainicon::Image16));
    return icon;
}
