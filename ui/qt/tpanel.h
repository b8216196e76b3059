// The colour swatch: a raised one-pixel bevel, light on the top and left
// edges and dark on the bottom and right, filled with its colour. A press and
// release of the left mouse button over it clicks it; it never takes the
// keyboard focus.
#pragma once

#include <cstdint>

#include <QWidget>

class TPanel : public QWidget {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);

    // The fill colour as 0x00BBGGRR.
    std::uint32_t Color() const { return color_; }
    void SetColor(std::uint32_t color);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::uint32_t color_ = 0;
    bool pressed_ = false;
};

// Conversions between 0x00BBGGRR and QColor.
QColor ToQColor(std::uint32_t color);
std::uint32_t FromQColor(const QColor& color);
