#include "port/language/CommentLists.h"

#include "LanguageFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

std::uint16_t At16(const LanguageBytes& table, std::size_t at) {
    return static_cast<std::uint16_t>(table[at] << 8 | table[at + 1]);
}

TEST(CommentLists, ListsRunFromTheHeadUntilABadCountOrOneThatDoesNotFit) {
    LanguageBytes table = CommentTable({{1}, {2, 3}, {4, 5, 6}, {7}});
    table[36] = 0;
    table[37] = 33; // the fourth list's count
    struct Case {
        std::size_t size;
        std::vector<CommentList> lists;
    };
    const std::vector<Case> cases = {
        {1416, {{16, 1, 1}, {20, 2, 3}, {28, 3, 3}}},
        {35, {{16, 1, 1}, {20, 2, 3}}}, // the third needs bytes 28 to 35
        {16, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lang_ParseCommentLists(table.data(), c.size), c.lists) << c.size;
    }
    EXPECT_EQ(Lang_ParseCommentLists(CommentTable({{1}, {}, {2}}).data(), 1416).size(), 1u) << "a count of 0 ends";
    EXPECT_EQ(Lang_ParseCommentLists(CommentTable({std::vector<std::uint16_t>(32, 9)}).data(), 1416).size(), 1u);
}

TEST(CommentLists, EachUsListTakesTheOtherListSharingMostLinesCutToItsCapacity) {
    // US lists at 16, 24, 28, 36 and 40.
    LanguageBytes us = CommentTable({{10, 11, 12}, {20}, {30, 31}, {99}, {40}});
    // The other lists at 16, 28, 36, 44, 52 and 56.
    const LanguageBytes other =
        CommentTable({{12, 11, 50, 51, 52}, {20, 21, 22}, {30, 40}, {31, 40}, {40}, {10, 10, 10}});

    testing::internal::CaptureStderr();
    Lang_RemapCommentLists(us.data(), other.data(), "es");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[language] announcer comments: 1 US lists have no es line, 2 lists shortened\n");

    // Three equal values score 3 against two shared lines, however far away.
    EXPECT_EQ(Lang_ParseCommentLists(us.data(), 36).size(), 3u);
    const std::vector<std::pair<std::size_t, std::uint16_t>> words = {
        {16, 3}, {18, 10}, {20, 10}, {22, 10},
        {24, 1}, {26, 20},                   // shortened to its one slot
        {28, 2}, {30, 30}, {32, 40}, {34, 0}, // the nearer of two equal scores; the free slot zeroed
        {36, 0}, {38, 99},                   // no shared line: only the count goes
        {40, 1}, {42, 30},                   // equally near on both sides: the earlier list
    };
    for (const auto& [at, word] : words) {
        EXPECT_EQ(At16(us, at), word) << at;
    }
}

TEST(CommentLists, AnotherTableWithoutListsEmptiesEveryUsListAndEqualTablesSayNothing) {
    const LanguageBytes original = CommentTable({{1, 2}, {3}, {4}});
    LanguageBytes us = original;
    testing::internal::CaptureStderr();
    Lang_RemapCommentLists(us.data(), original.data(), "de");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(us, original);

    const LanguageBytes none(1416, 0);
    testing::internal::CaptureStderr();
    Lang_RemapCommentLists(us.data(), none.data(), "de");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[language] announcer comments: 3 US lists have no de line, 0 lists shortened\n");
    EXPECT_EQ(At16(us, 16), 0);
    EXPECT_EQ(At16(us, 24), 0);
    EXPECT_EQ(At16(us, 28), 0);
}

} // namespace
} // namespace KorvaneTest
