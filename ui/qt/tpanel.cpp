/*
 * Draws a bevelled colour swatch and turns a left press and release inside it into Click. SetColor
 * stores the colour and schedules a repaint, in which paintEvent converts it for Qt. The press is
 * remembered in pressed_ until the left button comes up.
 */
#include "tpanel.h"

#include <QMouseEvent>
#include <QPainter>

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(std::uint32_t color) {
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                  static_cast<int>((color >> 16) & 0xFFu));
}

std::uint32_t FromQColor(const QColor& color) {
    const QRgb rgb = color.rgb();
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
           static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Qt then skips erasing the background, so paintEvent has to cover the whole rectangle: the
    // fill leaves a one-pixel rim that the four edges close.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::SetColor(std::uint32_t color) {
    color_ = color & 0x00FFFFFFu;
    update();
}

void TPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all.adjusted(1, 1, -1, -1), ToQColor(color_));
    const QColor highlight = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // The top-right and bottom-left corner pixels belong to the dark edges.
    painter.fillRect(QRect(all.left(), all.top(), all.width() - 1, 1), highlight);
    painter.fillRect(QRect(all.left(), all.top(), 1, all.height() - 1), highlight);
    painter.fillRect(QRect(all.right(), all.top(), 1, all.height()), shadow);
    painter.fillRect(QRect(all.left(), all.bottom(), all.width(), 1), shadow);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QWidget::mousePressEvent(event);
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Decided before pressed_ is cleared below; a press that began elsewhere or a release outside
    // the swatch gives no click.
    const bool click = event->button() == Qt::LeftButton && pressed_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    if (click) {
        emit Click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
