// The crash screen's drawing, called directly on frame buffers of the test's own (the host never
// wakes its thread), with a synthetic font and synthetic texts.

#include "game/core/CrashScreen.h"

#include "game/core/Segments.h"

#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/VideoInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kSet = 0xFFFF;
constexpr std::uint16_t kClear = 0x0001;

// Glyph 1 is a solid cell and every printable character but the space draws it, so a line shows
// as a run of set pixels six a character; glyph 7 has only its corners set.
class CrashScreen : public ::testing::Test {
  protected:
    CrashScreen() {
        Port::ResetRuntimeForTests();
        Crash_ResetForTests();
        for (int row = 0; row < 7; ++row) {
            gCrashFont[row] = 0x3Fu << 20; // glyph 1: bits 25..20
        }
        gCrashFont[7 + 0] = (0x21u << 14); // glyph 7 (group 1, column 2): bits 19..14, top row ends
        gCrashFont[7 + 6] = (0x21u << 14); // and bottom row ends
        std::memset(gCrashGlyphTable, CRASH_GLYPH_NONE, sizeof gCrashGlyphTable);
        for (int c = '!'; c <= '~'; ++c) {
            gCrashGlyphTable[c] = 1;
        }
    }
    ~CrashScreen() override {
        std::memset(gCrashFont, 0, sizeof gCrashFont);
        std::memset(gCrashGlyphTable, 0, sizeof gCrashGlyphTable);
        for (auto& f : gCrashFormats) {
            f = nullptr;
        }
        for (auto& n : gCrashExceptionNames) {
            n = nullptr;
        }
        for (auto& n : gCrashFpuCauseNames) {
            n = nullptr;
        }
        for (FragmentSlot& s : gFragmentSlots) {
            s = FragmentSlot{};
        }
        Crash_ResetForTests();
        Port::ResetVideoInterfaceForTests();
        Port::ResetRuntimeForTests();
    }

    // A frame buffer in the console's byte order, filled with one colour.
    void UseBuffer(std::int32_t width, std::uint16_t colour) {
        mWidth = width;
        mPixels.assign(static_cast<std::size_t>(width) * (width * 3 / 4), 0);
        for (std::uint16_t& p : mPixels) {
            const std::uint8_t be[2] = {static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)};
            std::memcpy(&p, be, 2);
        }
        Crash_SetFrameBuffer(mPixels.data(), width, 16);
    }

    std::uint16_t At(std::int32_t x, std::int32_t y) const {
        const auto* b = reinterpret_cast<const std::uint8_t*>(&mPixels[static_cast<std::size_t>(y) * mWidth + x]);
        return static_cast<std::uint16_t>(b[0] << 8 | b[1]);
    }

    // Characters printed from (x, y) of a 320-wide picture: the run of set pixels in the glyphs' top row.
    int CharsAt(std::int32_t x, std::int32_t y) const {
        int run = 0;
        while (x + run < mWidth && At(x + run, y) == kSet) {
            ++run;
        }
        return run / 6;
    }

    std::int32_t mWidth = 0;
    std::vector<std::uint16_t> mPixels;
};

TEST_F(CrashScreen, DarkeningQuartersEachChannelAndSetsAlpha) {
    UseBuffer(320, 0xFFFF);
    Crash_DimRect(10, 20, 5, 3);
    EXPECT_EQ(At(10, 20), 0x39CF);
    EXPECT_EQ(At(14, 22), 0x39CF);
    EXPECT_EQ(At(15, 22), 0xFFFF);
    EXPECT_EQ(At(14, 23), 0xFFFF);
    EXPECT_EQ(At(9, 20), 0xFFFF);

    UseBuffer(320, 0xF800); // red only: 31 >> 2 = 7
    Crash_DimRect(0, 0, 1, 1);
    EXPECT_EQ(At(0, 0), 7 << 11 | 1);

    UseBuffer(640, 0xFFFF);
    Crash_DimRect(10, 20, 5, 3);
    EXPECT_EQ(At(20, 40), 0x39CF);
    EXPECT_EQ(At(29, 45), 0x39CF);
    EXPECT_EQ(At(30, 45), 0xFFFF);
    EXPECT_EQ(At(29, 46), 0xFFFF);
}

TEST_F(CrashScreen, GlyphsComeFromTheirColumnOfTheRowWords) {
    UseBuffer(320, 0x1234);
    Crash_DrawGlyph(40, 50, 7);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 6; ++column) {
            const bool corner = (row == 0 || row == 6) && (column == 0 || column == 5);
            EXPECT_EQ(At(40 + column, 50 + row), corner ? kSet : kClear) << row << "," << column;
        }
    }
    EXPECT_EQ(At(46, 50), 0x1234);
    EXPECT_EQ(At(40, 57), 0x1234);

    UseBuffer(640, 0x1234);
    Crash_DrawGlyph(40, 50, 7);
    EXPECT_EQ(At(80, 100), kSet);
    EXPECT_EQ(At(81, 101), kSet);
    EXPECT_EQ(At(82, 100), kClear);
    EXPECT_EQ(At(91, 113), kSet);
    EXPECT_EQ(At(92, 113), 0x1234);
    Crash_DrawGlyph(0, 0, CRASH_FONT_GLYPHS); // past the font: nothing
    EXPECT_EQ(At(0, 0), 0x1234);
}

TEST_F(CrashScreen, PrintingSkipsCharactersWithoutAGlyphAndDimmingBoxesTheText) {
    UseBuffer(320, 0xFFFF);
    Crash_PrintDimmed(30, 30, "AB %d", 42);
    EXPECT_EQ(CharsAt(30, 30), 2);
    EXPECT_EQ(At(42, 30), 0x39CF) << "the space darkened, not drawn";
    EXPECT_EQ(CharsAt(48, 30), 2);
    EXPECT_EQ(At(24, 24), 0x39CF) << "the box starts 6 before the text";
    EXPECT_EQ(At(23, 24), 0xFFFF);
    EXPECT_EQ(At(24 + 6 * 5 + 12 - 1, 24 + 18), 0x39CF);
    EXPECT_EQ(At(24 + 6 * 5 + 12, 24 + 18), 0xFFFF);
    EXPECT_EQ(At(24, 24 + 19), 0xFFFF);
}

// The whole dump: which text each line uses, the overlay addresses and the instruction word.
TEST_F(CrashScreen, TheDumpPrintsTheContextWithTheImagesTexts) {
    gCrashFormats[CRASH_FORMAT_THREAD] = "%d%s";
    gCrashFormats[CRASH_FORMAT_CONTEXT] = "%s%s%s"; // not what the line passes: left out
    for (int line = 0; line < 9; ++line) {
        gCrashFormats[CRASH_FORMAT_REGISTERS_FIRST + line] = "%X%X%X";
    }
    gCrashFormats[CRASH_FORMAT_LAST_REGISTERS] = "%X%X";
    gCrashFormats[CRASH_FORMAT_FPCSR] = "%X";
    gCrashFormats[CRASH_FORMAT_FPU_CAUSE] = "%s";
    gCrashFormats[CRASH_FORMAT_FLOAT] = "%d%.0f";
    gCrashFormats[CRASH_FORMAT_FLOAT_INVALID] = "%dXXXX";
    gCrashFormats[CRASH_FORMAT_ADDRESS] = "%X";
    gCrashFormats[CRASH_FORMAT_INSTRUCTION] = "%X%n"; // writes an argument: left out
    gCrashExceptionNames[16] = "WATCH";
    gCrashFpuCauseNames[3] = "OVF";

    // An overlay in slot 5 holds the program counter's code.
    alignas(16) std::uint8_t overlay[0x100] = {};
    overlay[0x40] = 0x12;
    overlay[0x41] = 0x34;
    overlay[0x42] = 0x56;
    overlay[0x43] = 0x78;
    gFragmentSlots[5] = FragmentSlot{overlay, sizeof overlay};

    CrashedThread t{};
    t.thread.id = 6;
    t.context.cause = 23 << 2;
    t.context.programCounter = reinterpret_cast<std::uintptr_t>(overlay + 0x40);
    t.context.returnAddress = 0x1234; // outside every overlay
    for (int r = 0; r < CRASH_GENERAL_REGISTERS; ++r) {
        t.context.registers[r] = 0xA0000000u + static_cast<std::uint32_t>(r);
    }
    t.context.fpcsr = 1u << 14 | 1u << 12; // overflow and inexact: the higher one is named
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float infinity = std::numeric_limits<float>::infinity();
    const float values[6] = {1.0f, nan, denormal, 0.0f, -0.0f, infinity};
    for (int k = 0; k < 6; ++k) {
        t.context.fpRegisters[2 * k] = values[k];
    }

    UseBuffer(320, 0xFFFF);
    Crash_Draw(&t);
    const struct {
        std::int32_t x;
        std::int32_t y;
        const char* text; // what stands there: its length is what the picture shows
    } lines[] = {
        {30, 25, "6WATCH"},
        {30, 35, ""}, // the context line's text takes texts, not the words it gets
        {30, 50, "A0000000A0000001A0000002"},
        {30, 130, "A0000018A0000019A000001A"},
        {30, 140, "A000001B1234"}, // s8 and the return address
        {30, 155, "5000"},
        {132, 155, "OVF"}, // the higher of the two causes
        {30, 170, "01"},
        {120, 170, "2XXXX"}, // not a number
        {210, 170, "4XXXX"}, // denormal
        {30, 180, "60"},
        {120, 180, "8-0"},
        {210, 180, "10XXXX"}, // infinite
        {120, 220, "81500020"}, // the overlay address of the program counter, less 32
        {210, 220, ""},         // the return address is in no overlay
        {210, 140, ""},         // the instruction's text would write an argument
    };
    for (const auto& line : lines) {
        EXPECT_EQ(CharsAt(line.x, line.y), static_cast<int>(std::strlen(line.text)))
            << line.x << "," << line.y << ": " << line.text;
    }
    EXPECT_EQ(At(24, 44), 0xFFFF) << "outside the boxes";
    EXPECT_EQ(At(25, 229), 0x39CF);

    gCrashFormats[CRASH_FORMAT_INSTRUCTION] = "%08X";
    UseBuffer(320, 0xFFFF);
    Crash_Draw(&t);
    EXPECT_EQ(CharsAt(210, 140), 8) << "12345678";
    std::lock_guard lock(Port::VideoMutex());
    EXPECT_EQ(Port::Video().pendingSwap, mPixels.data()) << "the dump is shown";
}

TEST_F(CrashScreen, NoThreadOfTheHostIsEverFoundFaulted) {
    EXPECT_EQ(Crash_FindFaultedThread(), nullptr);
}

} // namespace
} // namespace KorvaneTest
