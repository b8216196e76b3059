// A disk that fills up during a run, in every format and the booklet, with
// an earlier file at every name: the run ends with the write error naming
// the file that did not fit, each name holds the earlier file or the whole
// new one, a maze and its answer (a booklet and its table) both earlier or
// both new, and nothing else is left in the folder. The disk is a seam at
// the file layer's write, so that the test runs alike on every system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "file_limit.h"
#include "maze/booklet_layout.h"
#include "maze/errors.h"
#include "maze/formats.h"
#include "maze/save_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

struct Case {
    const char* what;
    const char* format;
    int side;
    int count;
    bool booklet;
};

const maze::Moment Moment{2024, 2, 3, 16, 5, 6};

maze::RunSettings SettingsOf(const Case& c) {
    maze::RunSettings settings;
    settings.width = c.side;
    settings.height = c.side;
    settings.count = c.count;
    settings.answers = true;
    settings.stats = true;
    settings.format = maze::FindFormat(c.format);
    settings.baseName = "m";
    settings.replace = maze::Replace::Yes;
    if (c.booklet) settings.booklet = maze::BookletLayout{*maze::FindPaper("a4"), *maze::FindSlotGrid(2)};
    return settings;
}

// The names in the order the run makes them, and the groups that go in
// place together.
std::vector<std::string> NamesOf(const Case& c) {
    const std::string suffix(maze::FindFormat(c.format)->suffix);
    if (c.booklet) return {"m" + suffix, "m.csv"};
    std::vector<std::string> names;
    for (int i = 1; i <= c.count; ++i) {
        names.push_back(maze::MazeFileName("m", i, suffix));
        names.push_back(maze::MazeFileName("m", i, "_answer" + suffix));
    }
    names.push_back("m.csv");
    return names;
}

std::vector<std::vector<std::size_t>> GroupsOf(const Case& c, std::size_t names) {
    if (c.booklet) return {{0, 1}};
    std::vector<std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i + 1 < names; i += 2) groups.push_back({i, i + 1});
    groups.push_back({names - 1});
    return groups;
}

// Runs the case into the folder: "done", or the write error's file name.
std::string RunCase(const Case& c, const fs::path& folder) {
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{5}; };
    try {
        maze::RunMazes(SettingsOf(c), (folder / "").string(), Moment, environment);
    } catch (const maze::EWriteError& error) {
        EXPECT_STRNE(error.Reason(), "");
        return error.FileName();
    }
    return "done";
}

const std::string Earlier = "earlier\n";

class FullDiskTest : public testing::TestWithParam<Case> {};

TEST_P(FullDiskTest, EveryNameKeepsTheEarlierFileOrTheWholeNewOne) {
    const Case& c = GetParam();
    const std::vector<std::string> names = NamesOf(c);
    const auto groups = GroupsOf(c, names.size());
    std::map<std::string, Bytes> whole;
    {
        test::TempDir reference;
        ASSERT_EQ(RunCase(c, reference.Path()), "done");
        ASSERT_EQ(reference.Entries().size(), names.size());
        for (const std::string& name : names) whole[name] = test::ReadBytes(reference.Path() / name);
    }
    // Just below each file's size, and at the first bytes.
    std::vector<std::size_t> limits{100};
    for (const std::string& name : names) limits.push_back(whole[name].size() - 1);
    for (const std::size_t limit : limits) {
        SCOPED_TRACE(testing::Message() << "full at " << limit << " bytes");
        test::TempDir dir;
        for (const std::string& name : names) std::ofstream(dir.Path() / name, std::ios::binary) << Earlier;
        const std::string failed = test::WithFullDisk(limit, [&] { return RunCase(c, dir.Path()); });
        const auto over = std::find_if(names.begin(), names.end(),
                                       [&](const std::string& name) { return whole[name].size() > limit; });
        ASSERT_NE(over, names.end());
        // The file that did not fit: the first over the limit, or one of its
        // group that the run writes alongside (a booklet's table grows row
        // by row as its pages are drawn).
        const auto at = static_cast<std::size_t>(over - names.begin());
        const auto& itsGroup = *std::find_if(groups.begin(), groups.end(), [at](const auto& group) {
            return std::find(group.begin(), group.end(), at) != group.end();
        });
        EXPECT_TRUE(std::any_of(itsGroup.begin(), itsGroup.end(), [&](std::size_t i) {
            return whole[names[i]].size() > limit && failed == (dir.Path() / names[i]).string();
        })) << failed;
        std::vector<bool> isNew;
        for (const std::string& name : names) {
            const Bytes bytes = test::ReadBytes(dir.Path() / name);
            const bool earlier = bytes == Bytes(Earlier.begin(), Earlier.end());
            EXPECT_TRUE(earlier || bytes == whole[name]) << name << " is neither the earlier file nor the new one";
            isNew.push_back(!earlier);
        }
        // The groups before the one of the file that did not fit are new,
        // that one and those after it earlier.
        bool reached = false;
        for (const auto& group : groups) {
            reached = reached || std::find(group.begin(), group.end(), at) != group.end();
            for (const std::size_t i : group) EXPECT_EQ(isNew[i], !reached) << names[i];
        }
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(dir.Entries(), sorted);
    }
}

const Case Cases[] = {
    {"wmf", "wmf", 200, 2, false}, {"svg", "svg", 200, 2, false}, {"png", "png", 100, 2, false},
    {"pdf", "pdf", 200, 2, false}, {"booklet", "pdf", 40, 4, true},
};

INSTANTIATE_TEST_SUITE_P(Formats, FullDiskTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

}  // namespace
