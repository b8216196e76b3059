// A run that cannot get the memory of a maze, under an AllocationLimit: it
// says so with the maze's size, leaves no new file, and an earlier file of
// the name the run would write first keeps its bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "allocation_limit.h"
#include "maze/errors.h"
#include "maze/formats.h"
#include "maze/run.h"
#include "maze/save_file.h"
#include "temp_dir.h"

namespace test {

struct OutOfMemoryCase {
    const char* what;
    const char* format;
    int width, height;
    std::size_t limit;
    bool answers = false;
    std::optional<maze::BookletLayout> booklet;
};

inline void ExpectRunOutOfMemory(const OutOfMemoryCase& c) {
    SCOPED_TRACE(c.what);
    const maze::Moment moment{2024, 2, 3, 16, 5, 6};
    const maze::PictureFormat* format = maze::FindFormat(c.format);
    ASSERT_NE(format, nullptr) << c.format;
    TempDir dir;
    const std::string stamp = maze::FormatTimeStamp(moment);
    const std::string first = c.booklet ? stamp + std::string(format->suffix)
                                        : maze::MazeFileName(stamp, 1, format->suffix);
    const std::string earlier = "earlier bytes\n";
    std::ofstream(dir.Path() / first, std::ios::binary) << earlier;
    maze::RunSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.count = 3;
    settings.answers = c.answers;
    settings.format = format;
    settings.booklet = c.booklet;
    std::vector<int> messages;
    maze::RunEnvironment environment;
    environment.seed = [] { return std::uint64_t{1}; };
    environment.finished = [&messages](const maze::RunReport& report) { messages.push_back(report.mazes); };
    std::string error;
    try {
        AllocationLimit limit(c.limit);
        maze::RunMazes(settings, dir.Folder(), moment, environment);
    } catch (const maze::EMazeOutOfMemory& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "メモリが足りないため " + std::to_string(c.height) + " 行 × " + std::to_string(c.width) +
                         " 列の迷路を作成できません");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{first});
    EXPECT_EQ(ReadText(dir.Path() / first), earlier);
    EXPECT_TRUE(messages.empty());
}

}  // namespace test
