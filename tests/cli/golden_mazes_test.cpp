// The mazes of today's seeds and codes, held by the hashes of their
// metafiles: every carving's draws, every code that 1.1.0 printed, and the
// codes this version prints, made through mazegen's options in the test's
// process as mazegen makes them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "fnv_hash.h"
#include "maze/run.h"
#include "maze/sink.h"
#include "options.h"

namespace {

// The top of the seed range, 2^64 - 1 or 18446744073709551615, passes through --seed as text just
// as the small seed 7 does, so its rows would also show a seed cut to 32 bits or read as signed on
// the way.
constexpr std::uint64_t MaxSeed = std::numeric_limits<std::uint64_t>::max();

// What a run made, copied out of the in-memory files so that it outlives them. A run that made no
// file leaves the name and text empty and the hash 0, which then fails the callers' checks as
// well.
struct MadeFile {
    std::string name;
    std::uint64_t hash = 0;
    // The same bytes that were hashed, kept as text for a test that searches a format such as SVG.
    std::string text;
};

// The one file that mazegen makes of the arguments, into memory.
MadeFile MakeOne(const std::vector<std::string>& args) {
    // The pointers borrow the characters of args, so args must stay unchanged until the parser has
    // returned.
    std::vector<const char*> argv{"mazegen"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // As in main, a null pointer follows the last argument and is not counted: --code X --name m
    // gives six entries here and an argument count of 5.
    argv.push_back(nullptr);
    const mazegen::Options options = mazegen::ParseArguments(static_cast<int>(argv.size() - 1), argv.data());
    maze::MemoryFiles files;
    maze::RunEnvironment environment;
    // The function holds its own copy of the seed and returns the same number on every call.
    // Without --seed the environment keeps the seed source it was constructed with.
    if (options.seed) environment.seed = [seed = *options.seed] { return seed; };
    maze::RunMazesThrough(files.Open(), mazegen::RunSettingsOf(options), "", {2027, 1, 2, 9, 30, 0}, environment);
    // EXPECT rather than ASSERT, because googletest's ASSERT macros return without a value and
    // this function has one to return. The run therefore goes on after a failure, and the next
    // line must keep front() from being called on an empty list.
    EXPECT_EQ(files.Files().size(), 1u);
    if (files.Files().empty()) return {};
    const std::vector<std::uint8_t>& bytes = files.Files().front().bytes;
    // Hash and text are both taken before files goes out of scope, so nothing returned points into
    // it.
    return {files.Files().front().name, test::Fnv1a(bytes), std::string(bytes.begin(), bytes.end())};
}

// Hashes are compared in the form the tables are written in, so a failure prints a value that can
// be looked up there directly.
std::string Hex(std::uint64_t value) {
    char text[24];
    // Padding to 16 digits keeps leading zeros, as in 0x098912bc10c2767e. With the 0x and the
    // ending null that is 19 characters, within the 24. The cast is needed because uint64_t may be
    // unsigned long, while %llx takes unsigned long long.
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

// One row of the carving table: the values given to mazegen's options, and the hash of the
// metafile they must make.
struct CarvedMaze {
    const char* algorithm;
    int width;
    int height;
    std::uint64_t seed;
    std::uint64_t hash;
};

// Every carving at two sizes and two seeds, as it carves today: a carving
// that draws otherwise still makes perfect mazes, but not the mazes that
// the codes on paper name.
const CarvedMaze CarvedMazes[] = {
    {"backtracker", 12, 9, 7, 0x883c33f126785b75},
    {"backtracker", 12, 9, MaxSeed, 0xd9f52d5636e6d2bd},
    {"backtracker", 40, 30, 7, 0x3866442c5d2812ca},
    {"backtracker", 40, 30, MaxSeed, 0x385b0585ccaf42be},
    {"prim", 12, 9, 7, 0x85dc73e3c0ca2185},
    {"prim", 12, 9, MaxSeed, 0xc310ec37c6500cad},
    {"prim", 40, 30, 7, 0x38704bb4ae91b296},
    {"prim", 40, 30, MaxSeed, 0x688135fba941e5e2},
    {"kruskal", 12, 9, 7, 0x481d43729aa5ca15},
    {"kruskal", 12, 9, MaxSeed, 0x51288749d8fac67d},
    {"kruskal", 40, 30, 7, 0xcd6d93b77bd93376},
    {"kruskal", 40, 30, MaxSeed, 0xf579d675b0e39702},
    {"wilson", 12, 9, 7, 0x66157f7aad3dcf09},
    {"wilson", 12, 9, MaxSeed, 0xec623de3a89d3819},
    {"wilson", 40, 30, 7, 0x8ca067b5c8d9dd92},
    {"wilson", 40, 30, MaxSeed, 0xdcab8c69fafaa04a},
    {"aldous-broder", 12, 9, 7, 0x886c7d2bd380b7c9},
    {"aldous-broder", 12, 9, MaxSeed, 0x1e13db6efd4372d5},
    {"aldous-broder", 40, 30, 7, 0x4ca9de7adac6dd0a},
    {"aldous-broder", 40, 30, MaxSeed, 0x603703b5313ce162},
    {"hunt-and-kill", 12, 9, 7, 0x1b644859246f0e71},
    {"hunt-and-kill", 12, 9, MaxSeed, 0x5f01164c959de4a1},
    {"hunt-and-kill", 40, 30, 7, 0xf99cd0cfa73dcdc6},
    {"hunt-and-kill", 40, 30, MaxSeed, 0x098912bc10c2767e},
    {"growing-tree", 12, 9, 7, 0xe3dade490b52f83d},
    {"growing-tree", 12, 9, MaxSeed, 0x6615ab1b80e41115},
    {"growing-tree", 40, 30, 7, 0xb8424f2a597ed2a6},
    {"growing-tree", 40, 30, MaxSeed, 0x11119cb4fdd5338a},
    {"sidewinder", 12, 9, 7, 0x25250b99bb57f821},
    {"sidewinder", 12, 9, MaxSeed, 0x6f9d409dc186eaad},
    {"sidewinder", 40, 30, 7, 0xc4e072406ca1c27e},
    {"sidewinder", 40, 30, MaxSeed, 0xaf8b9ef707fb1f16},
    {"binary-tree", 12, 9, 7, 0x3f592dc06ea3c1d9},
    {"binary-tree", 12, 9, MaxSeed, 0x40fdfcf1cd88aced},
    {"binary-tree", 40, 30, 7, 0x36be8463311663e6},
    {"binary-tree", 40, 30, MaxSeed, 0x6fba4d6670f7ff1e},
    {"eller", 12, 9, 7, 0xb41883f734bbc15d},
    {"eller", 12, 9, MaxSeed, 0x032a3329479167e5},
    {"eller", 40, 30, 7, 0x7d3e4c9ffd6c6ff6},
    {"eller", 40, 30, MaxSeed, 0x24fd3e97e91c9c82},
};

// Ten carvings at two sizes and two seeds make 40 runs. The checks don't stop the loop, so one run
// of the test shows every row that changed, and whether a change touches one carving or all of
// them.
TEST(GoldenMazesTest, EveryCarvingMakesTodaysMazes) {
    for (const CarvedMaze& maze : CarvedMazes) {
        SCOPED_TRACE(std::string(maze.algorithm) + " " + std::to_string(maze.width) + " x " + std::to_string(maze.height) +
                     " seed " + std::to_string(maze.seed));
        // Every field is passed as command line text, so the parser is covered too. The fixed
        // --name replaces the time stamp that would otherwise begin the file's name.
        const MadeFile made = MakeOne({"--algorithm", maze.algorithm, "--width", std::to_string(maze.width), "--height",
                                       std::to_string(maze.height), "--seed", std::to_string(maze.seed), "--name", "m"});
        EXPECT_EQ(made.name, "m_01.wmf");
        EXPECT_EQ(Hex(made.hash), Hex(maze.hash));
    }
}

// A printed code with the file it must make again.
struct CodedMaze {
    const char* code;
    // The number in the name is the maze's own number in its run, at least two digits wide: m_01,
    // m_300, m_70000.
    const char* file;
    std::uint64_t hash;
};

// Codes that 1.1.0's mazegen printed, of every length from 11 to 32 symbols
// and every field (its rated mazes among them), each with the metafile that
// 1.1.0 made of it.
const CodedMaze CodesOf110[] = {
    {"00W0-7080-004", "m_01.wmf", 0x3f7f26ce95fac87a},
    {"0080-4180-0Z1A", "m_01.wmf", 0xfacdb809ee07e938},
    {"0001-5280-2KJ1-1", "m_03.wmf", 0x22584a680c3fac7b},
    {"04R0-0380-FZZZ-FS", "m_16.wmf", 0xa777d8ca13b40908},
    {"02R1-0480-FZMK-J1W", "m_16.wmf", 0x53655ed5af530f76},
    {"0140-Z580-G1YX-WVAH", "m_17.wmf", 0x0ac6cde7b316c466},
    {"03C0-H600-1HJK-MNP7-2", "m_02.wmf", 0xe3a8aa0bcc6bd90d},
    {"0140-Z580-VJ1Z-YXWV-A1", "m_300.wmf", 0x9526319050f143ba},
    {"04M0-V780-GG1Z-ZVNP-J51", "m_257.wmf", 0x60a97e8b92292e76},
    {"03R0-W880-0PQR-STVW-XYFZ", "m_01.wmf", 0xc9454f500c7af22f},
    {"0240-V6G0-GGG1-RQPN-MKJ1-X", "m_4097.wmf", 0x5abdb47324937f1b},
    {"0024-5280-0WVT-SRQP-NMKJ-F6", "m_01.wmf", 0x993d1fe4e05dcfa6},
    {"01R0-G648-ZPHH-1SRQ-PNMK-J1D", "m_70000.wmf", 0x5e856ef4cf130402},
    {"8GM0-0080-1YXW-VTSR-QPNM-KJ17", "m_02.wmf", 0x4a59406180f68133},
    {"03G0-Y980-4JKM-NPQR-STVW-XYZ1-B", "m_05.wmf", 0x47fc37af35346e23},
    {"00W0-7081-0ZZZ-ZZZZ-ZZZZ-ZZZZ-7F", "m_01.wmf", 0x8bf25ef5807cf072},
    {"0240-H082-G1YZ-ZZZZ-ZZZZ-ZZZZ-ZFG", "m_17.wmf", 0xe84591ee40d51647},
    {"03C0-P280-VJ1G-GGGG-GGGG-GGGG-GG8G", "m_300.wmf", 0x41fe73cf82b94885},
    {"00G0-3880-GGG1-HGGG-GGGG-GGGG-GGG9-5", "m_4097.wmf", 0xbaa94bdb66329cb2},
    {"0080-2180-GGGG-1ZZZ-ZZZZ-ZZZZ-ZZZZ-F3", "m_65537.wmf", 0x41ea1fe9eb6c6a82},
    {"0080-2980-GGGG-G1YZ-ZZZZ-ZZZZ-ZZZZ-ZFM", "m_1048577.wmf", 0x8b2b0273a5963e46},
    {"0040-1780-GGGG-GG1S-KGKG-GGGG-GGGG-GG89", "m_16777217.wmf", 0x2e92870542e73b61},
    {"03C0-P083-25E", "m_03.wmf", 0x5a3a316da2102105},
    {"02R0-V084-K1QR-PXJ1-K", "m_20.wmf", 0x42736382786ad9fd},
    {"04M1-5085-1ZZV-NPJ5-P", "m_02.wmf", 0xacfaec5949cc319f},
    {"0140-8085-0ZZZ-ZZZZ-ZZZZ-ZZZZ-F7", "m_01.wmf", 0x080bd9eee1050fd8},
    {"00W0-7081-13F", "m_02.wmf", 0xce4b38c45b7663e6},
    {"0741-A082-0MKJ-1F", "m_01.wmf", 0x203a14b5d5aae44d},
};

// This version's codes, of every length from 12 to 31 symbols and every
// field, with the metafiles they make.
const CodedMaze CodesOf120[] = {
    {"GG01-R0E0-G0JR", "m_01.wmf", 0x3f7f26ce95fac87a},
    {"GH00-G082-G0ZP-1", "m_01.wmf", 0xfacdb809ee07e938},
    {"JH06-R1C0-G625-CA", "m_03.wmf", 0x1b8efe93178afa65},
    {"JH01-R0E0-G213-FJ", "m_02.wmf", 0x59f9c224080cfd76},
    {"JJ00-02A4-G029-3YH", "m_03.wmf", 0x22584a680c3fac7b},
    {"GK0E-82M0-G44H-MSW", "m_01.wmf", 0xfa5772cb18113061},
    {"GM09-G006-G01Z-ZZC4", "m_01.wmf", 0xa777d8ca13b40908},
    {"JM05-G208-G0F2-8TFJ-R", "m_16.wmf", 0x53655ed5af530f76},
    {"JN05-G1P0-G8K1-5NM7-67", "m_20.wmf", 0x6b9fe4122f181265},
    {"PM02-81YA-G010-0NF6-Y38", "m_1025.wmf", 0x649324ee12a9b83a},
    {"JP06-R12C-0013-PAGS-12W", "m_02.wmf", 0xe3a8aa0bcc6bd90d},
    {"MN02-81YA-G09B-AQKF-FPS", "m_300.wmf", 0x9526319050f143ba},
    {"JP09-82A0-GA12-JCPZ-Z1C", "m_02.wmf", 0x639210562a75ed3b},
    {"GR07-G1RG-G0ZV-EBN6-3PHH", "m_01.wmf", 0xc9454f500c7af22f},
    {"PP09-81PE-G012-B2JC-PZZ8-5", "m_1100.wmf", 0x25b374009ac75d2a},
    {"RP04-81PD-0017-1Z93-8NKR-TD", "m_40000.wmf", 0x047b80c83344b327},
    {"GT00-48A4-G07J-6HB7-H6NW-Y5", "m_01.wmf", 0x993d1fe4e05dcfa6},
    {"RQ03-G10C-8G24-BF4H-MASW-9YB", "m_70000.wmf", 0x5e856ef4cf130402},
    {"JVH1-8000-G014-HMAS-W9NF-6YMW", "m_02.wmf", 0x4a59406180f68133},
    {"GX02-80G0-GAFZ-ZZZZ-ZZZZ-ZZZ2-V", "m_01.wmf", 0x23b8987205084e58},
    {"MW07-01WJ-G01H-3ZPW-QAC7-CN1J-P7", "m_50.wmf", 0x058ca4f9da38949b},
    {"JX04-8120-G4GF-ZZZZ-ZZZZ-ZZZY-CH", "m_17.wmf", 0xe10edc44940503f3},
    {"MX06-R1C4-G09B-8000-0000-0000-0AB", "m_300.wmf", 0x41fe73cf82b94885},
    {"PX00-R0CE-G01Y-FFZZ-ZZZZ-ZZZZ-ZZYX", "m_2000.wmf", 0x0395bbf5435ddf11},
    {"RX01-006G-G017-1Z90-0000-0000-001K-0", "m_40000.wmf", 0xd9f0284c3698f846},
    {"TX00-G042-G010-000F-ZZZZ-ZZZZ-ZZZZ-9Q", "m_1048577.wmf", 0x057cf7692f924e4a},
    {"WX00-000J-G010-0000-FZZZ-ZZZZ-ZZZZ-Y21", "m_33554433.wmf", 0x54d0057e61de55b2},
};

// Takes a span so that tables of different lengths can share the loop; the trace names the code
// whose maze differs.
void ExpectCodesMakeTheirMazes(std::span<const CodedMaze> codes) {
    for (const CodedMaze& coded : codes) {
        SCOPED_TRACE(coded.code);
        // No size, carving, seed or number is given beside the code, so all of them have to come
        // out of the code itself.
        const MadeFile made = MakeOne({"--code", coded.code, "--name", "m"});
        // The name needs its own check, since the hash covers only the bytes: 04R0-0380-FZZZ-FS
        // makes m_16.wmf and GM09-G006-G01Z-ZZC4 makes m_01.wmf, both with hash
        // 0xa777d8ca13b40908.
        EXPECT_EQ(made.name, coded.file);
        EXPECT_EQ(Hex(made.hash), Hex(coded.hash));
    }
}

TEST(GoldenMazesTest, CodesPrintedBy110MakeTheirMazes) { ExpectCodesMakeTheirMazes(CodesOf110); }

// Some rows share a hash with the 1.1.0 table: GG01-R0E0-G0JR and 00W0-7080-004 both make
// 0x3f7f26ce95fac87a. If such a pair fails in one test alone, look at how that code is read before
// looking at the carving.
TEST(GoldenMazesTest, CodesOfThisVersionMakeTheirMazes) { ExpectCodesMakeTheirMazes(CodesOf120); }

// Both codes also stand in CodesOf110, which holds their metafiles; here only the code written
// into the picture is checked.
TEST(GoldenMazesTest, AMazeMadeAgainFromA110CodeKeepsThatCode) {
    // Its title names the code that makes it again, of 1.1.0's layout and
    // rules, rated or not; this version's code of the same fields would
    // make its rated maze by this version's rules.
    for (const char* code : {"04M1-5085-1ZZV-NPJ5-P", "03C0-H600-1HJK-MNP7-2"}) {
        const MadeFile made = MakeOne({"--code", code, "--name", "m", "--format", "svg"});
        // The tags on both sides are part of the search, so a title with a longer or different
        // code doesn't match. An empty text from a run without a file fails here too.
        EXPECT_NE(made.text.find(std::string("<title>Maze ") + code + "</title>"), std::string::npos) << code;
    }
}

}  // namespace
