/*
 * Checks the on-screen debug text by queueing lines, flushing them into a display list and
 * decoding the rectangles found there. Each queued line takes memory from the system pool until
 * the flush that drops it, so the tests also look at whether the pool is whole again. The print
 * state and the pool pointer are globals; the fixture resets the state before it gives each test a
 * new pool.
 */
#include "game/core/Debug.h"

#include "../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Pools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// One character's rectangle as written: corners in fixed point, the texture origin and step.
struct Char {
    std::uint32_t ulx, uly, lrx, lry;
    std::uint32_t s, t;
    std::uint32_t step;
    bool operator==(const Char&) const = default;
};

// Lets the test library show the decoded fields when two lists of characters differ.
std::ostream& operator<<(std::ostream& out, const Char& c) {
    return out << "(" << c.ulx << "," << c.uly << ")-(" << c.lrx << "," << c.lry << ") st " << c.s << "," << c.t
               << " step " << c.step;
}

// A textured rectangle takes three commands: 0xE4 with the corners, then one with the texture
// origin and one with the step. The loop bound keeps both followers inside the list.
std::vector<Char> Chars(const std::vector<DisplayCommand>& list) {
    std::vector<Char> chars;
    for (std::size_t i = 0; i + 2 < list.size(); ++i) {
        if ((list[i].w0 >> 24) != 0xE4) {
            continue;
        }
        Char c{};
        // Corners are 12-bit fields in quarter pixels, so an x of 10 reads as 40.
        c.lrx = list[i].w0 >> 12 & 0xFFF;
        c.lry = list[i].w0 & 0xFFF;
        c.ulx = list[i].w1 >> 12 & 0xFFF;
        c.uly = list[i].w1 & 0xFFF;
        c.s = list[i + 1].w1 >> 16 & 0xFFFF;
        c.t = list[i + 1].w1 & 0xFFFF;
        c.step = list[i + 2].w1 >> 16 & 0xFFFF;
        chars.push_back(c);
    }
    return chars;
}

class DebugPrint : public ::testing::Test {
  protected:
    DebugPrint() {
        DebugPrint_ResetForTests();
        gSystemPool = Pool_Create(0x4000, 0);
    }
    ~DebugPrint() override {
        DebugPrint_ResetForTests();
        gSystemPool = nullptr;
    }

    // The commands one flush writes, from the buffer's start.
    std::vector<DisplayCommand> Flush(std::int32_t highRes = 0) {
        // Rewinding the cursor makes each flush write from the same start, so the result holds no
        // commands of an earlier one.
        gDlCursor = mList.Start();
        DebugPrint_Flush(&gDlCursor, highRes);
        return mList.Since(mList.Start());
    }

    static bool PoolEmpty() {
        const MemPool& p = *gSystemPool;
        // The pool counts as empty when a single free block spans its whole capacity, so a leaked
        // entry or unmerged neighbours both fail.
        return p.freeHead != nullptr && p.freeHead->next == nullptr &&
               p.freeHead->size == static_cast<std::uint32_t>(p.capacity);
    }

    FrameList mList;
};

TEST_F(DebugPrint, CharactersAreFontCellsSixPixelsApartAndSpacesDrawNothing) {
    EXPECT_EQ(DebugPrint_Once(10, 20, "H%c %s", 'i', "\xC1"), 4);
    // 'H' is cell 40 (column 8, row 2), 'i' 73 (9, 4), 'A' with bit 7 set 33 (1, 2).
    const std::vector<Char> low = Chars(Flush());
    // Cells are 8 pixels wide (32 quarters) but advance by 6 (24), so they overlap. The space
    // draws nothing yet still advances, which puts the last character at 10 + 3 * 6 = 28 pixels,
    // or 112. A step of 0x400 is one texel per pixel.
    EXPECT_EQ(low, (std::vector<Char>{{40, 80, 72, 112, 64 << 5, 16 << 5, 0x400},
                                      {64, 80, 96, 112, 72 << 5, 32 << 5, 0x400},
                                      {112, 80, 144, 112, 8 << 5, 16 << 5, 0x400}}));
    EXPECT_TRUE(PoolEmpty()) << "the one-frame entry is freed by the flush";

    DebugPrint_Once(10, 20, "H");
    const std::vector<Char> high = Chars(Flush(1));
    EXPECT_EQ(high, (std::vector<Char>{{80, 160, 144, 224, 64 << 5, 16 << 5, 0x200}})) << "doubled at 640 wide";

    // The font's load names the resident texture.
    DebugPrint_Once(0, 0, "x");
    const std::vector<DisplayCommand> list = Flush();
    bool loaded = false;
    for (const DisplayCommand& c : list) {
        loaded |= (c.w0 >> 24) == 0xFD && c.w1 == reinterpret_cast<std::uintptr_t>(gDebugFontTexture);
    }
    EXPECT_TRUE(loaded);
}

TEST_F(DebugPrint, AnEmptyTextAddsNothingAndALongOneIsCut) {
    EXPECT_EQ(DebugPrint_Once(0, 0, "%s", ""), 0);
    EXPECT_TRUE(Flush().empty()) << "no list, no commands";
    const std::string longText(400, 'x');
    EXPECT_EQ(DebugPrint_Once(0, 0, "%s", longText.c_str()), 400);
    // The return value is the full formatted length, 400, while the stored text is cut to leave
    // room for its terminator.
    EXPECT_EQ(Chars(Flush()).size(), static_cast<std::size_t>(DEBUG_PRINT_TEXT_BYTES - 1));
}

TEST_F(DebugPrint, KeptLinesLastNineHundredFlushesAfterTheLastKeptPrint) {
    DebugPrint_Keep(0, 0, "K");
    DebugPrint_Once(0, 10, "O");
    EXPECT_EQ(Chars(Flush()).size(), 2u);
    EXPECT_EQ(Chars(Flush()).size(), 1u) << "the one-frame line went with the first flush";
    // Two flushes are already done, hence the start at 3; the kept line is still drawn by the last
    // one counted here.
    for (int flush = 3; flush <= DEBUG_PRINT_KEEP_FLUSHES; ++flush) {
        ASSERT_EQ(Chars(Flush()).size(), 1u) << "flush " << flush;
    }
    EXPECT_TRUE(Flush().empty()) << "gone after the 900th";
    EXPECT_TRUE(PoolEmpty());

    // A new kept print starts the count again.
    DebugPrint_Keep(0, 0, "K");
    for (int flush = 1; flush < 500; ++flush) {
        Flush();
    }
    DebugPrint_Keep(0, 10, "L");
    // Both lines are drawn although 499 flushes had passed before the second print, so the
    // restarted count covers the older line too.
    for (int flush = 1; flush < DEBUG_PRINT_KEEP_FLUSHES; ++flush) {
        ASSERT_EQ(Chars(Flush()).size(), 2u) << "flush " << flush;
    }
    DebugPrint_FreeKept();
    EXPECT_TRUE(PoolEmpty());
}

TEST_F(DebugPrint, AFullPoolTakesNoLine) {
    // Replaces the fixture's pool with one of 64 bytes, too small for this line: the length is
    // still returned, but nothing is queued to draw.
    gSystemPool = Pool_Create(64, 0);
    EXPECT_EQ(DebugPrint_Once(0, 0, "%s", std::string(100, 'x').c_str()), 100);
    EXPECT_TRUE(Flush().empty());
}

} // namespace
} // namespace KorvaneTest
