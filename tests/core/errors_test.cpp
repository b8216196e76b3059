// The core's errors: each carries its message, the text what() gives and
// the windows show, with its arguments apart for a front end to translate.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "maze/errors.h"
#include "maze/message.h"

namespace {

static_assert(std::is_nothrow_copy_constructible_v<maze::EFCreateError>);
static_assert(std::is_nothrow_copy_constructible_v<maze::EWriteError>);
static_assert(std::is_nothrow_copy_constructible_v<maze::EMazeTooLarge>);
static_assert(std::is_nothrow_copy_constructible_v<maze::EMazeOutOfMemory>);

TEST(ErrorsTest, WhatIsTheMessagesTextWithItsArgumentsApart) {
    const maze::Message refusal("%1$s × %2$s の迷路は 1 辺が %3$s セルを超えます", {"3", "2185", "2184"});
    const struct {
        maze::Error error;
        std::string what;
        std::string original;
        std::vector<std::string> arguments;
    } cases[] = {
        {maze::EFCreateError("/x/m_01.wmf", "already exists"), "ファイル /x/m_01.wmf を作成できません",
         "ファイル %1$s を作成できません", {"/x/m_01.wmf"}},
        {maze::EWriteError("/x/m_01.wmf", "No space left on device"), "ストリームへの書き込みエラー",
         "ストリームへの書き込みエラー", {}},
        {maze::EMazeOutOfMemory(2000, 2184), "メモリが足りないため 2000 行 × 2184 列の迷路を作成できません",
         "メモリが足りないため %1$s 行 × %2$s 列の迷路を作成できません", {"2000", "2184"}},
        {maze::EMazeTooLarge(3, 2185), "3 行 × 2185 列の迷路はメタファイルの 16 ビットの座標に収まりません",
         "%1$s 行 × %2$s 列の迷路はメタファイルの 16 ビットの座標に収まりません", {"3", "2185"}},
        {maze::EMazeTooLarge(2185, 3, refusal),
         "2185 行 × 3 列の迷路は大きすぎます: 3 × 2185 の迷路は 1 辺が 2184 セルを超えます",
         "%1$s 行 × %2$s 列の迷路は大きすぎます: %3$s", {"2185", "3"}},
        {maze::EExecutableFolderUnknown(), "実行ファイルのフォルダが分からないため、迷路を保存できません",
         "実行ファイルのフォルダが分からないため、迷路を保存できません", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error.what(), c.what);
        EXPECT_EQ(c.error.UserMessage().Text(), c.what);
        EXPECT_STREQ(c.error.UserMessage().Original(), c.original.c_str());
        EXPECT_EQ(c.error.UserMessage().Arguments(), c.arguments);
    }
}

// The format's reason stays a message of its own inside the error's, so
// that a front end translates both.
TEST(ErrorsTest, TooLargeKeepsTheFormatsReasonAsAMessage) {
    const maze::Message refusal("%1$s × %2$s の迷路は 1 辺が %3$s セルを超えます", {"3", "2185", "2184"});
    const maze::EMazeTooLarge error(2185, 3, refusal);
    ASSERT_EQ(error.UserMessage().Messages().size(), 1u);
    EXPECT_STREQ(error.UserMessage().Messages().front().Original(), refusal.Original());
    EXPECT_EQ(error.UserMessage().Messages().front().Arguments(), refusal.Arguments());
    // Each text translated, the outer and the inner.
    const std::string translated = error.UserMessage().Text([](const char* text) {
        return std::string(text).starts_with("%1$s 行") ? "%1$s rows, %2$s columns: %3$s" : "%3$s cells at most";
    });
    EXPECT_EQ(translated, "2185 rows, 3 columns: 2184 cells at most");
}

// The system's reason apart from the message; a write error's full message
// names its file where it is known.
TEST(ErrorsTest, ReasonAndFileApartFromTheMessage) {
    const maze::EWriteError named("/x/m.pdf", "File too large");
    EXPECT_STREQ(named.Reason(), "File too large");
    EXPECT_STREQ(named.FileName(), "/x/m.pdf");
    EXPECT_EQ(named.FullMessage().Text(), "ファイル /x/m.pdf に書き込めません");
    const maze::EWriteError unnamed("");
    EXPECT_STREQ(unnamed.Reason(), "");
    EXPECT_EQ(unnamed.FullMessage().Text(), "ストリームへの書き込みエラー");
    const maze::EFCreateError create("/x/m_01.wmf", "Is a directory");
    EXPECT_STREQ(create.Reason(), "Is a directory");
    EXPECT_EQ(create.FullMessage().Text(), create.what());
}

}  // namespace
