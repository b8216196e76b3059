// Small rules of the window that need no widgets: the application's title,
// the error box's text, the spinners' reading of typed text and the screen as
// a reference device.
#pragma once

#include <optional>
#include <string>

#include <QSize>
#include <QSizeF>
#include <QString>

#include "maze/metafile.h"

class QScreen;

// The title derived from the executable's path: the name after the last
// separator, cut at its first ".", every character after the first in lower
// case. Works on UTF-8, whose multi-byte characters contain neither "/" nor ".".
std::string DeriveTitle(const std::string& executablePath);

// The error box's text: the error's text, with a "." appended when its last
// byte sorts after "." (compared as unsigned bytes).
std::string FormatErrorText(const std::string& text);

// The value of a field's text when it is a whole decimal number (ASCII digits
// only, at least one); nothing otherwise. Numbers too large for an int come
// back as INT_MAX, which no spinner's range holds.
std::optional<int> ParseWholeDecimal(const QString& text);

// A screen as the metafile's reference device: its size in millimetres and in
// pixels, or the 96-pixels-per-inch default when either is unknown.
maze::ReferenceDevice MakeReferenceDevice(const QSizeF& physicalSizeMm, const QSize& pixels);

// The reference device of a screen as the system reports it; the default
// without a screen.
maze::ReferenceDevice ReadScreenDevice(const QScreen* screen);
