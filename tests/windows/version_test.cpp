// The version information of both executables, read as Windows' file
// properties read it: the fixed version numbers and the strings, all from
// the version of project().
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns a copy of one file's version resource for both lookups. Empty data stands for a resource
// that could not be read, and each lookup tests for it before asking Windows. Fixed() returns a
// pointer into data, valid only while this object lives.
struct VersionInfo {
    std::vector<unsigned char> data;

    explicit VersionInfo(const std::wstring& file) {
        const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
        data.resize(size);
        if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, data.data())) data.clear();
    }

    const VS_FIXEDFILEINFO* Fixed() const {
        void* value = nullptr;
        UINT length = 0;
        if (data.empty() || !VerQueryValueW(data.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(value);
    }

    // A string of the Japanese, Unicode block.
    std::wstring String(const std::wstring& name) const {
        void* value = nullptr;
        UINT length = 0;
        // 0411 is the Japanese language and 04B0 is 1200, the Unicode code page, both in
        // hexadecimal.
        const std::wstring path = L"\\StringFileInfo\\041104B0\\" + name;
        if (data.empty() || !VerQueryValueW(data.data(), path.c_str(), &value, &length)) return L"(none)";
        return std::wstring(static_cast<const wchar_t*>(value));
    }
};

// Widens char by char without decoding, so only ASCII text comes through unchanged.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST(VersionInfoTest, EachExecutableNamesTheProductAndItsVersion) {
    const std::wstring version = Wide(MAZE_VERSION);
    for (const char* path : {MAZE_EXECUTABLES}) {
        SCOPED_TRACE(path);
        const std::string file = path;
        // "out/a.exe" has its last separator at 3, so the name starts at 4. Without a separator,
        // npos + 1 wraps to 0 and the whole path is the name.
        const std::string name = file.substr(file.find_last_of("/\\") + 1);
        const VersionInfo info(Wide(file));
        const VS_FIXEDFILEINFO* fixed = info.Fixed();
        ASSERT_NE(fixed, nullptr) << "no version information";
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // Each half holds two 16-bit numbers: version 1.2.3 gives 0x00010002 here and 0x00030000
        // below.
        EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAZE_VERSION_MAJOR << 16 | MAZE_VERSION_MINOR));
        EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAZE_VERSION_PATCH << 16));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
        EXPECT_EQ(info.String(L"ProductName"), L"mazemaker");
        EXPECT_EQ(info.String(L"ProductVersion"), version);
        EXPECT_EQ(info.String(L"FileVersion"), version);
        EXPECT_EQ(info.String(L"OriginalFilename"), Wide(name));
        EXPECT_NE(info.String(L"FileDescription"), L"(none)");
    }
}

}  // namespace
