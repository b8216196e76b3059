// Writes the application icon's 32 x 32 image as a PNG file, the icon of the
// desktop entry, so that it is drawn in one place: writeicon FILE.png
#include <cstdio>

#include <QGuiApplication>
#include <QPixmap>

#include "mainicon.h"

int main(int argc, char** argv) {
    const QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: writeicon FILE.png\n");
        return 2;
    }
    return LoadMainIcon().pixmap(QSize(32, 32)).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
