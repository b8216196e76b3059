// The shared window rules at the toolkit's edge: its strings and screens in
// the rules' standard types.
#pragma once

#include <string_view>

#include <QString>

#include "maze/drawing.h"

class QScreen;

// The string's UTF-16 code units, without a copy.
inline std::u16string_view Utf16View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The reference device of a screen as the system reports it; the default
// without a screen.
maze::ReferenceDevice ReadScreenDevice(const QScreen* screen);
