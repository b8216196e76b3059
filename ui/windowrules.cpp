/*
 * Turns raw text and screen measurements into values the window can use. The functions keep no
 * state, and unusable input yields an empty or default result instead of an error.
 * ReadScreenDevice gathers a screen's figures and leaves their checking to MakeReferenceDevice.
 */
#include "windowrules.h"

#include <climits>

#include <QScreen>

#include "maze/platform.h"

std::string DeriveTitle(const std::string& executablePath) {
    const std::size_t separator = executablePath.rfind(maze::PathSeparator);
    std::string name = separator == std::string::npos ? executablePath : executablePath.substr(separator + 1);
    // "MyMaze.x64.exe" becomes "MyMaze" here and "Mymaze" below; a name starting with "." becomes
    // empty.
    name = name.substr(0, name.find('.'));
    const QString text = QString::fromStdString(name);
    if (text.isEmpty()) return {};
    // The first character may be a surrogate pair; it stays as it is.
    const qsizetype first = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return (text.left(first) + text.mid(first).toLower()).toStdString();
}

std::string FormatErrorText(const std::string& text) {
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) return text + ".";
    return text;
}

std::optional<int> ParseWholeDecimal(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    long long value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // Past INT_MAX the value stops growing, so it cannot overflow, but the loop still checks
        // the remaining characters: "99999999999x" gives nothing, not INT_MAX.
        if (value <= INT_MAX) value = value * 10 + (c.unicode() - u'0');
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

maze::ReferenceDevice MakeReferenceDevice(const QSizeF& physicalSizeMm, const QSize& pixels) {
    const int widthMm = qRound(physicalSizeMm.width());
    const int heightMm = qRound(physicalSizeMm.height());
    // The check follows rounding, so a width of 0.4 mm counts as unknown.
    if (widthMm <= 0 || heightMm <= 0 || pixels.width() <= 0 || pixels.height() <= 0) return {};
    return {widthMm, heightMm, pixels.width(), pixels.height()};
}

maze::ReferenceDevice ReadScreenDevice(const QScreen* screen) {
    if (!screen) return {};
    // The screen's size in device pixels, not in the toolkit's scaled ones.
    const QSize pixels = (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
    return MakeReferenceDevice(screen->physicalSize(), pixels);
}
