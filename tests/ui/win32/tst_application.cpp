// The application object: MAINICON as the resources carry it, drawn from the
// icon's one source, and the error box for an error escaping a handler.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "handles.h"
#include "mainicon_xpm.h"
#include "tapplication.h"
#include "win32test.h"

namespace {

#pragma pack(push, 2)
// An entry of a group icon resource, as the resource compiler stores it.
struct GroupIconEntry {
    // Packed to two bytes the entry takes 4 + 4 + 4 + 2 = 14 bytes, as in the resource. Natural
    // alignment would pad it to 16, and every entry after the first would be read from the wrong
    // place.
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

// The XPM image's pixels as 0x00BBGGRR, -1 where transparent.
template <std::size_t N>
std::vector<long long> XpmPixels(const char* const (&xpm)[N], int& size) {
    // Only the first three numbers of the header string are read; the lookups below take each
    // pixel to be one character wide.
    int width = 0, height = 0, colours = 0;
    std::istringstream(xpm[0]) >> width >> height >> colours;
    size = width;
    std::map<char, long long> colour;
    // The colour lines follow the header as strings 1 to colours. The first character is the key,
    // and what follows the last space is the value.
    for (int c = 1; c <= colours; ++c) {
        const std::string line = xpm[c];
        const std::string value = line.substr(line.rfind(' ') + 1);
        if (value == "None") {
            colour[line[0]] = -1;
        } else {
            // A value such as #336699 gives 0x336699, and RGB turns it round to 0x00996633, the
            // order that IconPixels returns too.
            const unsigned long rgb = std::stoul(value.substr(1), nullptr, 16);
            colour[line[0]] = static_cast<long long>(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        }
    }
    std::vector<long long> pixels;
    // The rows start after the header and the colour lines. A character without a colour line
    // makes at() throw, so a damaged image cannot pass as a smaller one.
    for (int y = 0; y < height; ++y)
        for (const char ch : std::string(xpm[1 + colours + y])) pixels.push_back(colour.at(ch));
    return pixels;
}

// The icon of that size as loaded from MAINICON, as 0x00BBGGRR, -1 where
// transparent.
std::vector<long long> IconPixels(int size) {
    // Loaded without LR_SHARED, so the icon belongs to this function and is destroyed once its
    // bits are read.
    const auto icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr);
    if (!icon) return {};
    ICONINFO info{};
    // GetIconInfo makes two new bitmaps which the caller has to delete; they are not part of the
    // icon.
    GetIconInfo(icon, &info);
    const BitmapHandle colour(info.hbmColor);
    const BitmapHandle mask(info.hbmMask);
    const WindowDc screen(nullptr);
    // Both bitmaps are read through this one header, so the one-bit mask also arrives as 32-bit
    // pixels: white where transparent, black where the image shows.
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = size;
    header.bmiHeader.biHeight = -size;  // top-down
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> colours(static_cast<std::size_t>(size * size));
    std::vector<DWORD> masks(colours.size());
    GetDIBits(screen.Get(), colour.get(), 0, static_cast<UINT>(size), colours.data(), &header, DIB_RGB_COLORS);
    GetDIBits(screen.Get(), mask.get(), 0, static_cast<UINT>(size), masks.data(), &header, DIB_RGB_COLORS);
    DestroyIcon(icon);
    std::vector<long long> pixels;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const DWORD bgr = colours[i] & 0xFFFFFF;  // 0x00RRGGBB in a DIB
        pixels.push_back((masks[i] & 0xFFFFFF) != 0
                             ? -1
                             : static_cast<long long>(RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF)));
    }
    return pixels;
}

}  // namespace

TEST(MainIconTest, TwoImagesOfSixteenColours) {
    const HRSRC resource = FindResourceW(GetModuleHandleW(nullptr), L"MAINICON", RT_GROUP_ICON);
    ASSERT_NE(resource, nullptr);
    const auto* group = static_cast<const BYTE*>(LockResource(LoadResource(GetModuleHandleW(nullptr), resource)));
    WORD count = 0;
    // The group starts with three WORDs, the last of them the count. That puts the count at offset
    // 4 and the first entry at offset 6.
    std::memcpy(&count, group + 4, sizeof count);
    ASSERT_EQ(count, 2);
    std::vector<std::pair<int, int>> images;
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry{};
        // Copied out rather than pointed at, since 14-byte entries from offset 6 leave the DWORD
        // inside them unaligned.
        std::memcpy(&entry, group + 6 + i * sizeof(GroupIconEntry), sizeof entry);
        EXPECT_EQ(entry.colorCount, 16);
        EXPECT_EQ(entry.bitCount, 4);
        images.emplace_back(entry.width, entry.height);
    }
    // The order counts as well: the large image has to come first.
    EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{32, 32}, {16, 16}}));
}

TEST(MainIconTest, PixelsAreTheSharedArtwork) {
    int size32 = 0, size16 = 0;
    const auto image32 = XpmPixels(mainicon::Image32, size32);
    const auto image16 = XpmPixels(mainicon::Image16, size16);
    EXPECT_EQ(IconPixels(size32), image32);
    EXPECT_EQ(IconPixels(size16), image16);
}

TEST(MainIconTest, WindowsShowIt) {
    EXPECT_NE(Application->Icon(), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(Application->Handle(), GCLP_HICON)), Application->Icon());
}

TEST(ApplicationTest, ErrorBoxForAnEscapedError) {
    // The first text has no full stop at its end and gets one in the box; the second already has
    // one and must not get another.
    const std::pair<std::exception_ptr, const wchar_t*> cases[] = {
        {std::make_exception_ptr(std::runtime_error("ストリームへの書き込みエラー")), L"ストリームへの書き込みエラー."},
        {std::make_exception_ptr(std::runtime_error("Stopped.")), L"Stopped."},
    };
    for (const auto& [error, text] : cases) {
        // A recorder for each case, so that the count of one box below belongs to this error
        // alone.
        const wintest::MessageBoxRecorder boxes;
        TApplication::HandleException(error);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, text);
        EXPECT_EQ(boxes.Boxes()[0].caption, Application->Title());
        EXPECT_EQ(boxes.Boxes()[0].style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    }
}
