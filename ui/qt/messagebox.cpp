#include "messagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>

namespace {

// The frame a window manager puts round a top-level window, judged from a
// window already shown; none where no window has one.
QMargins FrameOfShownWindows(const QWidget* except) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == except || !window->isVisible()) continue;
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        if (frame != client)
            return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom()};
    }
    return {};
}

// Places the box, frame included, in the middle of its screen's available
// area. The toolkit's own placement of a box without a parent counts the
// title bar twice and lands it too high.
void CentreOnScreen(QWidget* box) {
    const QScreen* screen = box->screen();
    if (!screen) return;
    const QMargins margins = FrameOfShownWindows(box);
    const QSize frame = box->size().grownBy(margins);
    const QRect area = screen->availableGeometry();
    const QPoint frameTopLeft = area.topLeft() + QPoint((area.width() - frame.width()) / 2,
                                                        (area.height() - frame.height()) / 2);
    // Placed by its client area: the box's own frame may not be known yet.
    box->setGeometry(QRect(frameTopLeft + QPoint(margins.left(), margins.top()), box->size()));
}

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    // Without a parent the box belongs to no window: it is centred on the
    // screen, and modal to the whole application.
    const QString title = QCoreApplication::applicationName();
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    // Wide enough for the caption to show beside the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionWidth = box.fontMetrics().horizontalAdvance(title) + 120;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
    }
    // The box has its final size once shown: centre it then.
    QTimer::singleShot(0, &box, [&box] { CentreOnScreen(&box); });
    box.exec();
}

}  // namespace

void ShowMessage(const QString& text) {
    ShowBox(QMessageBox::NoIcon, text);
}

void ShowErrorBox(const QString& text) {
    ShowBox(QMessageBox::Critical, text);
}
