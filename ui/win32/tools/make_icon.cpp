// Build tool, run on the build machine: writes the application icon as a
// Windows .ico file from the XPM images in mainicon_xpm.h, each image with the
// standard 16-colour palette and a transparency mask.
// Usage: make_icon OUTPUT.ico
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "mainicon_xpm.h"

namespace {

// The standard 16-colour palette as 0xRRGGBB, in the order of the system's
// 4-bit device-independent bitmaps.
constexpr std::uint32_t Palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                       0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
constexpr int Transparent = -1;

constexpr std::size_t IconDirSize = 6;
constexpr std::size_t IconDirEntrySize = 16;
constexpr std::size_t BitmapInfoHeaderSize = 40;
constexpr std::size_t PaletteSize = 16 * 4;

void put8(std::vector<std::uint8_t>& out, unsigned v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
void put16(std::vector<std::uint8_t>& out, unsigned v) {
    put8(out, v);
    put8(out, v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// An XPM image as palette indices, Transparent where the colour is None.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<int> pixels;  // row by row from the top
};

int PaletteIndex(const std::string& colour) {
    if (colour == "None") return Transparent;
    if (colour.size() != 7 || colour[0] != '#') throw std::runtime_error("unsupported XPM colour " + colour);
    const auto rgb = static_cast<std::uint32_t>(std::stoul(colour.substr(1), nullptr, 16));
    for (int i = 0; i < 16; ++i)
        if (Palette[i] == rgb) return i;
    throw std::runtime_error("colour " + colour + " is not in the 16-colour palette");
}

// Reads an XPM image of one character per pixel.
template <std::size_t N>
Image ReadXpm(const char* const (&xpm)[N]) {
    Image image;
    int colours = 0;
    int perPixel = 0;
    std::istringstream(xpm[0]) >> image.width >> image.height >> colours >> perPixel;
    if (perPixel != 1 || N != static_cast<std::size_t>(1 + colours + image.height))
        throw std::runtime_error("unsupported XPM header");
    std::map<char, int> index;
    for (int c = 1; c <= colours; ++c) {
        const std::string line = xpm[c];
        std::istringstream rest(line.substr(1));
        std::string key, value;
        rest >> key >> value;
        if (key != "c") throw std::runtime_error("unsupported XPM colour line " + line);
        index[line[0]] = PaletteIndex(value);
    }
    for (int y = 0; y < image.height; ++y) {
        const std::string row = xpm[1 + colours + y];
        if (row.size() != static_cast<std::size_t>(image.width)) throw std::runtime_error("XPM row of wrong width");
        for (const char c : row) image.pixels.push_back(index.at(c));
    }
    return image;
}

std::size_t RowBytes(int width, int bitsPerPixel) {
    return static_cast<std::size_t>((width * bitsPerPixel + 31) / 32 * 4);
}

// The icon image as the .ico file stores it: the bitmap's header with the
// height of colour and mask together, the palette, the 4-bit colour rows
// and the 1-bit mask rows, both bottom-up.
std::vector<std::uint8_t> EncodeImage(const Image& image) {
    const std::size_t colourBytes = RowBytes(image.width, 4) * static_cast<std::size_t>(image.height);
    const std::size_t maskBytes = RowBytes(image.width, 1) * static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> out;
    put32(out, BitmapInfoHeaderSize);                         // biSize
    put32(out, static_cast<std::uint32_t>(image.width));      // biWidth
    put32(out, static_cast<std::uint32_t>(image.height * 2)); // biHeight: colour and mask
    put16(out, 1);                                            // biPlanes
    put16(out, 4);                                            // biBitCount
    put32(out, 0);                                            // biCompression: BI_RGB
    put32(out, static_cast<std::uint32_t>(colourBytes + maskBytes));  // biSizeImage
    put32(out, 0);                                            // biXPelsPerMeter
    put32(out, 0);                                            // biYPelsPerMeter
    put32(out, 16);                                           // biClrUsed
    put32(out, 0);                                            // biClrImportant
    for (const std::uint32_t rgb : Palette) {
        put8(out, rgb);        // blue
        put8(out, rgb >> 8);   // green
        put8(out, rgb >> 16);  // red
        put8(out, 0);          // reserved
    }
    const auto at = [&](int x, int y) { return image.pixels[static_cast<std::size_t>(y * image.width + x)]; };
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(RowBytes(image.width, 4), 0);
        for (int x = 0; x < image.width; ++x) {
            // A transparent pixel is black under a set mask bit, so that it
            // leaves the background as it is.
            const int index = at(x, y) == Transparent ? 0 : at(x, y);
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(RowBytes(image.width, 1), 0);
        for (int x = 0; x < image.width; ++x)
            if (at(x, y) == Transparent)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    if (out.size() != BitmapInfoHeaderSize + PaletteSize + colourBytes + maskBytes)
        throw std::logic_error("icon image size");
    return out;
}

std::vector<std::uint8_t> EncodeIcon(const std::vector<Image>& images) {
    std::vector<std::vector<std::uint8_t>> encoded;
    for (const Image& image : images) encoded.push_back(EncodeImage(image));
    std::vector<std::uint8_t> out;
    put16(out, 0);  // idReserved
    put16(out, 1);  // idType: icon
    put16(out, static_cast<unsigned>(images.size()));  // idCount
    std::size_t offset = IconDirSize + IconDirEntrySize * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        put8(out, static_cast<unsigned>(images[i].width));   // bWidth
        put8(out, static_cast<unsigned>(images[i].height));  // bHeight
        put8(out, 16);                                        // bColorCount
        put8(out, 0);                                         // bReserved
        put16(out, 1);                                        // wPlanes
        put16(out, 4);                                        // wBitCount
        put32(out, static_cast<std::uint32_t>(encoded[i].size()));  // dwBytesInRes
        put32(out, static_cast<std::uint32_t>(offset));             // dwImageOffset
        offset += encoded[i].size();
    }
    for (const auto& image : encoded) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_icon OUTPUT.ico\n";
        return 2;
    }
    try {
        const std::vector<std::uint8_t> icon =
            EncodeIcon({ReadXpm(mainicon::Image32), ReadXpm(mainicon::Image16)});
        std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
        file.close();
        if (!file) throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "make_icon: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
