/*
 * Sends each message box either to a replacement function, if one is set, or to MessageBoxW.
 */
#include "messagebox.h"

#include <utility>

namespace {

// Created on first use, so it is ready even for a call made during static initialisation.
MessageBoxFunction& Replacement() {
    static MessageBoxFunction replacement;
    return replacement;
}

}  // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
    if (Replacement()) return Replacement()(owner, text, caption, style);
    return MessageBoxW(owner, text.c_str(), caption.c_str(), style);
}

MessageBoxFunction ReplaceMessageBox(MessageBoxFunction function) {
    return std::exchange(Replacement(), std::move(function));
}
