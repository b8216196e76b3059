#include "caption_font.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cwchar>
#endif

namespace maze {

#ifdef _WIN32

namespace {

// Japanese Gothic faces Windows ships, the oldest and most common first.
constexpr const wchar_t* PreferredFamilies[] = {L"ＭＳ ゴシック", L"MS Gothic", L"Yu Gothic", L"游ゴシック",
                                                L"Meiryo", L"メイリオ", L"MS UI Gothic"};

struct DeviceContext {
    HDC dc = GetDC(nullptr);
    ~DeviceContext() { ReleaseDC(nullptr, dc); }
};

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// Whether a family of that name has Japanese glyphs on this system; GDI
// would otherwise put another font in its place without a word.
bool HasJapaneseFamily(HDC dc, const wchar_t* name) {
    LOGFONTW wanted{};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    std::wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Takes the first TrueType family, whose outlines the PDF can embed; faces
// for vertical text, named "@...", have their glyphs turned.
int CALLBACK TakeTrueType(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM family) {
    if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == L'@') return 1;
    *reinterpret_cast<std::wstring*>(family) = font->lfFaceName;
    return 0;
}

std::wstring AnyJapaneseFamily(HDC dc) {
    LOGFONTW wanted{};
    wanted.lfCharSet = SHIFTJIS_CHARSET;
    std::wstring family;
    EnumFontFamiliesExW(dc, &wanted, TakeTrueType, reinterpret_cast<LPARAM>(&family), 0);
    return family;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string FindCaptionFamily() {
    const DeviceContext screen;
    for (const wchar_t* name : PreferredFamilies)
        if (HasJapaneseFamily(screen.dc, name)) return Utf8(name);
    return Utf8(AnyJapaneseFamily(screen.dc));
}

}  // namespace

const std::string& CaptionFontFamily() {
    // The system's fonts do not change while a run draws its booklet.
    static const std::string family = FindCaptionFamily();
    return family;
}

#else

const std::string& CaptionFontFamily() {
    // Installed with fonts-ipafont-gothic, found through fontconfig.
    static const std::string family = "IPAGothic";
    return family;
}

#endif

}  // namespace maze
