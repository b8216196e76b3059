#include "caption_font.h"

#include <algorithm>
#include <map>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdint>
#include <cwchar>
#else
#include <fontconfig/fontconfig.h>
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

namespace {

// Faces Windows ships for what a Japanese face lacks: emoji, symbols, the
// rarer ideographs of the planes beyond the first.
constexpr const wchar_t* FallbackFamilies[] = {L"Segoe UI Emoji", L"Segoe UI Symbol", L"Segoe UI Historic",
                                               L"Yu Gothic", L"SimSun-ExtB", L"MingLiU-ExtB", L"Segoe UI",
                                               L"Arial Unicode MS", L"Arial"};

std::uint32_t BigEndian(const std::vector<unsigned char>& t, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | t[at + static_cast<std::size_t>(i)];
    return v;
}

// Whether the face's character map (its 'cmap' table: a segmented subtable
// of format 12 for every plane, else of format 4 for the first) maps c.
bool MapsCharacter(const std::vector<unsigned char>& cmap, char32_t c) {
    if (cmap.size() < 4) return false;
    const std::uint32_t tables = BigEndian(cmap, 2, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
        if (record + 8 > cmap.size()) break;
        if (BigEndian(cmap, record, 2) != 3) continue;  // Windows's own encodings
        const std::size_t at = BigEndian(cmap, record + 4, 4);
        if (at + 8 > cmap.size()) continue;
        const std::uint32_t format = BigEndian(cmap, at, 2);
        if (format == 12 && at + 16 <= cmap.size()) {
            const std::uint32_t groups = BigEndian(cmap, at + 12, 4);
            for (std::uint32_t g = 0; g < groups && at + 16 + 12 * (g + 1) <= cmap.size(); ++g) {
                const std::size_t group = at + 16 + 12 * static_cast<std::size_t>(g);
                if (c >= BigEndian(cmap, group, 4) && c <= BigEndian(cmap, group + 4, 4)) return true;
            }
        } else if (format == 4 && c <= 0xFFFF) {
            const std::size_t segments = BigEndian(cmap, at + 6, 2) / 2;
            const std::size_t ends = at + 14, starts = ends + 2 * segments + 2;
            if (starts + 2 * segments > cmap.size()) continue;
            for (std::size_t k = 0; k < segments; ++k)
                if (c <= BigEndian(cmap, ends + 2 * k, 2))
                    return c >= BigEndian(cmap, starts + 2 * k, 2) && c != 0xFFFF;
        }
    }
    return false;
}

// Whether the family, as GDI finds it by name, has the character.
bool FamilyHas(HDC dc, const std::wstring& family, char32_t c) {
    if (family.empty()) return false;
    LOGFONTW wanted{};
    wanted.lfHeight = -100;
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, family.c_str(), LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&wanted);
    if (!font) return false;
    const HGDIOBJ before = SelectObject(dc, font);
    bool has = false;
    // GDI puts another face in place of one it does not have.
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    if (_wcsicmp(face, family.c_str()) == 0) {
        constexpr DWORD Cmap = 0x70616D63;  // 'cmap', as GDI reads a tag
        const DWORD size = GetFontData(dc, Cmap, 0, nullptr, 0);
        if (size != GDI_ERROR && size > 0) {
            std::vector<unsigned char> table(size);
            if (GetFontData(dc, Cmap, 0, table.data(), size) == size) has = MapsCharacter(table, c);
        }
    }
    SelectObject(dc, before);
    DeleteObject(font);
    return has;
}

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

}  // namespace

// The family that draws c, or empty where none has it.
static std::string FamilyFor(char32_t c) {
    static std::map<char32_t, std::string> found;
    if (c < 0x80) return CaptionFontFamily();
    if (const auto known = found.find(c); known != found.end()) return known->second;
    const DeviceContext screen;
    std::string family;
    if (FamilyHas(screen.dc, Wide(CaptionFontFamily()), c)) {
        family = CaptionFontFamily();
    } else {
        for (const wchar_t* name : FallbackFamilies)
            if (FamilyHas(screen.dc, name, c)) {
                family = Utf8(name);
                break;
            }
    }
    return found.emplace(c, family).first->second;
}

#else

const std::string& CaptionFontFamily() {
    // Installed with fonts-ipafont-gothic, found through fontconfig.
    static const std::string family = "IPAGothic";
    return family;
}

namespace {

// The families of fontconfig's fonts by what they hold: the caption
// family's own characters, and for any other character the first family
// fontconfig lists that has it.
class SystemFonts {
public:
    SystemFonts() {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(CaptionFontFamily().c_str()));
        if (!pattern) return;
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcCharSet* set = nullptr;
            if (FcPatternGetCharSet(match, FC_CHARSET, 0, &set) == FcResultMatch) captions_ = FcCharSetCopy(set);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    ~SystemFonts() {
        if (captions_) FcCharSetDestroy(captions_);
    }
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    bool CaptionsHave(char32_t c) const { return captions_ && FcCharSetHasChar(captions_, c); }

    // The family of another font that has the character, or empty.
    const std::string& FamilyWith(char32_t c) {
        const auto found = others_.find(c);
        if (found != others_.end()) return found->second;
        std::string family;
        FcPattern* pattern = FcPatternCreate();
        FcCharSet* set = FcCharSetCreate();
        FcCharSetAddChar(set, c);
        FcPatternAddCharSet(pattern, FC_CHARSET, set);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < fonts->nfont && family.empty(); ++i) {
                FcChar8* name = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch)
                    family = reinterpret_cast<const char*>(name);
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcCharSetDestroy(set);
        FcPatternDestroy(pattern);
        return others_.emplace(c, family).first->second;
    }

private:
    FcCharSet* captions_ = nullptr;
    std::map<char32_t, std::string> others_;
};

}  // namespace

// The family that draws c, or empty where none has it.
static std::string FamilyFor(char32_t c) {
    static SystemFonts fonts;
    if (c < 0x80 || fonts.CaptionsHave(c)) return CaptionFontFamily();
    return fonts.FamilyWith(c);
}

#endif

namespace {

// The next character of UTF-8 text from at, and where it ends; a byte that
// starts no character is one of its own.
char32_t NextCharacter(const std::string& text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    const int length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return first;
    }
    char32_t c = length == 1 ? first : static_cast<char32_t>(first & (0x7Fu >> length));
    for (int i = 1; i < length; ++i) c = (c << 6) | static_cast<char32_t>(byte(at + static_cast<std::size_t>(i)) & 0x3Fu);
    at += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

std::vector<FontRun> CaptionFontRuns(const std::string& text, std::vector<char32_t>* missing) {
    std::vector<FontRun> runs;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t from = at;
        const char32_t c = NextCharacter(text, at);
        std::string family = FamilyFor(c);
        if (family.empty()) {
            if (missing && std::find(missing->begin(), missing->end(), c) == missing->end()) missing->push_back(c);
            family = CaptionFontFamily();
        }
        if (runs.empty() || runs.back().family != family) runs.push_back({std::string(), family});
        runs.back().text.append(text, from, at - from);
    }
    return runs;
}

}  // namespace maze
