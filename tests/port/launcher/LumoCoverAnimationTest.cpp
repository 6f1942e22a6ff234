/*
 * Builds ROM images with a cover animation in them, loads each one and compares the result with
 * pictures worked out separately from the same pool tiles. A script of two-byte commands becomes a
 * sequence of frame and duration steps, and PixelsAt maps a tick onto that sequence. Scripts or
 * tables that cannot be played must still leave the still picture loaded, with an empty sequence
 * and a total of 0. Tests of PixelsAt compare addresses, so it has to return a reference to the
 * stored pixels, not equal ones.
 */
#include "port/launcher/LumoCartridge.h"

#include "support/LumoCoverRomBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace L = Port::Launcher;
namespace T = KorvaneTest;
using Bytes = std::vector<std::uint8_t>;

constexpr int kSide = 6;
constexpr std::size_t kCodeAt = 0x200;
constexpr std::size_t kAnimationAt = 0xE000;
// The 36 places of the cover plus four extras make 40 tiles, so tile 40 is the first one past the
// pool.
constexpr std::size_t kPoolTiles = kSide * kSide + 4;

// Pool tiles 36 to 39 are the extra tiles that only frames show.
const std::vector<T::CoverFrameSpec> kFrames = {
    {{{0, 36}, {7, 37}}},
    {{{35, 38}, {1, 0}, {20, 39}}},
};

// The picture of these pool tiles, tile k at column k / side and row k mod side.
Bytes Picture(const Bytes& pool, const std::vector<int>& tiles) {
    const int size = kSide * 8;
    Bytes pixels(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Tiles run down the columns: tile 7 covers x 8 to 15 and y 8 to 15. Each tile takes
            // 16 bytes, two per row, with the low bit of each pixel in the first byte and the
            // leftmost pixel in bit 7.
            const int tile = tiles[static_cast<std::size_t>((x / 8) * kSide + y / 8)];
            const std::size_t row = static_cast<std::size_t>(tile * 16 + (y % 8) * 2);
            const int bit = 7 - x % 8;
            pixels[static_cast<std::size_t>(y * size + x)] =
                static_cast<std::uint8_t>((pool[row + 1] >> bit & 1) << 1 | (pool[row] >> bit & 1));
        }
    }
    return pixels;
}

// Each frame is a set of changes to the still picture, not to the frame before it. The second
// entry of kFrames therefore shows tile 0 at place 0 again, although the first put tile 36 there.
// A null frame gives the still picture.
Bytes FramePicture(const Bytes& pool, const T::CoverFrameSpec* frame) {
    std::vector<int> tiles(kSide * kSide);
    for (int i = 0; i < kSide * kSide; ++i) {
        tiles[static_cast<std::size_t>(i)] = i;
    }
    if (frame != nullptr) {
        for (const auto& [tile, shown] : frame->tiles) {
            tiles[static_cast<std::size_t>(tile)] = shown;
        }
    }
    return Picture(pool, tiles);
}

struct Animated {
    T::LaterCoverRom made;
    T::CoverAnimationLayout layout;
};

Animated MakeAnimated(const Bytes& script, const std::vector<T::CoverFrameSpec>& frames = kFrames,
                      const std::string& title = "ZT_QUARTZL") {
    Animated a{T::MakeLaterCoverRom(title, 245, kSide, kPoolTiles - kSide * kSide), {}};
    // The animation is written into a ROM that already holds the cover, so the cover has to be
    // made first. The 245 must be the same in both calls, and the cases below that patch table
    // entries at 244 * 2 depend on it.
    a.layout = T::PutCoverAnimation(a.made.rom, kCodeAt, kAnimationAt, 245, kSide, frames, script);
    return a;
}

// The operand of 0xFD is a command number, not a byte offset: 0xFD 0x02 goes back to the third
// command, frame 1. The 0xFE 0x02 before it allows two rounds in all, so the total is 2 * (10 +
// 20) + 5 = 65.
TEST(LumoCoverAnimation, TheScriptShowsFramesThatSwapSingleTiles) {
    // Go on at 0 repeats; two rounds of frames 1 and 2; frame 0; the end.
    const Animated a =
        MakeAnimated({0xFD, 0x00, 0xFE, 0x02, 0x01, 0x0A, 0x02, 0x14, 0xFD, 0x02, 0x00, 0x05, 0xFF, 0x00});
    L::LumoCoverPicture picture;
    ASSERT_TRUE(L::LoadLumoCoverPicture(a.made.rom, picture, false));
    ASSERT_EQ(picture.frames.size(), 3u);
    EXPECT_EQ(picture.frames[0], picture.pixels);
    EXPECT_EQ(picture.pixels, FramePicture(a.made.coverTiles, nullptr));
    EXPECT_EQ(picture.frames[1], FramePicture(a.made.coverTiles, &kFrames[0]));
    EXPECT_EQ(picture.frames[2], FramePicture(a.made.coverTiles, &kFrames[1]));
    std::vector<std::pair<int, int>> steps;
    for (const auto& step : picture.sequence) {
        steps.emplace_back(step.frame, step.duration);
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {1, 10}, {2, 20}, {0, 5}}));
    EXPECT_EQ(picture.totalDuration, 65);
    // The palette is still read after the animation.
    EXPECT_TRUE(picture.paletteFound);

    // 2^64 - 1 is 15 modulo 65.
    const std::pair<std::uint64_t, int> ticks[] = {
        {0, 1},    {9, 1},  {10, 2}, {29, 2}, {30, 1},
        {59, 2},   {60, 0}, {64, 0}, {65, 1}, {65ull * 1000000007 + 12, 2},
        {~0ull, 2}};
    for (const auto& [tick, frame] : ticks) {
        EXPECT_EQ(&picture.PixelsAt(tick), &picture.frames[static_cast<std::size_t>(frame)]) << tick;
    }
}

TEST(LumoCoverAnimation, AScriptThatCannotBePlayedLeavesTheStillPicture) {
    const Bytes twoFrames = {0x01, 0x0A, 0x02, 0x14, 0xFF, 0x00};
    const struct {
        const char* name;
        // In the endless case, 0xFD 0x00 goes back to the 0xFE command, which sets the count to 2
        // again, so the repeats never run out.
        Bytes script;
        std::vector<T::CoverFrameSpec> frames;
        std::function<void(Animated&)> change;
        // 0: no animation was tried; 1: frame 0 only.
        std::size_t framesLeft;
    } cases[] = {
        {"duration 0", {0x01, 0x0A, 0x02, 0x00, 0xFF, 0x00}, kFrames, nullptr, 1},
        {"the end before any frame", {0xFE, 0x01, 0xFF, 0x00}, kFrames, nullptr, 1},
        {"a frame showing a tile past the pool", twoFrames, {{{{0, 36}}}, {{{3, kPoolTiles}}}}, nullptr, 1},
        {"repeating for ever", {0xFE, 0x02, 0x01, 0x01, 0xFD, 0x00, 0xFF, 0x00}, kFrames, nullptr, 1},
        {"no script code", twoFrames, kFrames, [](Animated& a) { a.made.rom[kCodeAt] = 0; }, 0},
        {"no frame code", twoFrames, kFrames, [](Animated& a) { a.made.rom[kCodeAt + 32] = 0; }, 0},
        {"no mask code", twoFrames, kFrames, [](Animated& a) { a.made.rom[kCodeAt + 64] = 0; }, 0},
        // The frame list's pointers are read in the last bank, the list starting at the ROM's last byte.
        {"the frame list at the ROM's end", twoFrames, kFrames,
         [](Animated& a) {
             // Bank 0x0F with pointer 0x7FFF gives 0x0F * 0x4000 + 0x3FFF = 0x3FFFF, so a two-byte
             // entry there lacks its second byte.
             a.made.rom[kCodeAt + 32 + 12] = 0x0F;
             T::PutLumoWord(a.made.rom, a.layout.frameTable + 244 * 2, 0x7FFF);
         },
         1},
        // A mask table whose pointer in bank 0 denotes a place before the file's start: its entry
        // reads as 0, which again lies before the start.
        {"a mask table before the ROM", twoFrames, kFrames,
         [](Animated& a) {
             // The pointer bytes 0x00 0x30 read as 0x3000, which is 0x1000 below the 0x4000 where
             // a bank's pointers start.
             T::PutLumoBytes(a.made.rom, kCodeAt + 64 + 8, {0x00, 0x21, 0x00, 0x30});
         },
         1},
        // Two frames shown, then the script runs into the ROM's end.
        {"out of script", twoFrames, kFrames,
         [](Animated& a) {
             // In a ROM of 0x40000 bytes the script starts at 0x3FFFC and its pointer is 0x7FFC.
             // Both commands are valid, and the failure comes from reading a third.
             const std::size_t end = a.made.rom.size();
             T::PutLumoBytes(a.made.rom, end - 4, {0x01, 0x0A, 0x02, 0x14});
             a.made.rom[kCodeAt + 14] = 0x0F;
             T::PutLumoWord(a.made.rom, 0x3C000 + 244 * 2,
                            static_cast<std::uint16_t>(0x4000 + (end - 4) % 0x4000));
             // The script table of the last bank starts at the same pointer as before.
             T::PutLumoBytes(a.made.rom, kCodeAt + 16, {0x00, 0x40});
         },
         1},
    };
    for (const auto& c : cases) {
        Animated a = MakeAnimated(c.script, c.frames);
        if (c.change) {
            c.change(a);
        }
        L::LumoCoverPicture picture;
        ASSERT_TRUE(L::LoadLumoCoverPicture(a.made.rom, picture, false)) << c.name;
        EXPECT_EQ(picture.pixels, FramePicture(a.made.coverTiles, nullptr)) << c.name;
        EXPECT_EQ(picture.frames.size(), c.framesLeft) << c.name;
        if (!picture.frames.empty()) {
            EXPECT_EQ(picture.frames[0], picture.pixels) << c.name;
        }
        EXPECT_TRUE(picture.sequence.empty()) << c.name;
        EXPECT_EQ(picture.totalDuration, 0) << c.name;
        // Tick 15 would fall in frame 2 if the 10 and 20 tick steps of twoFrames had been kept.
        EXPECT_EQ(&picture.PixelsAt(15), &picture.pixels) << c.name;
    }
}

// One command too many drops the whole sequence instead of cutting it short. Each command shows a
// frame for one tick, so the step count and the total duration both equal the number of commands.
TEST(LumoCoverAnimation, AtMost511CommandsRunBeforeTheEnd) {
    for (const std::size_t commands : {std::size_t{511}, std::size_t{512}}) {
        Bytes script;
        for (std::size_t i = 0; i < commands; ++i) {
            script.insert(script.end(), {static_cast<std::uint8_t>(1 + i % 2), 1});
        }
        script.insert(script.end(), {0xFF, 0x00});
        const Animated a = MakeAnimated(script);
        L::LumoCoverPicture picture;
        ASSERT_TRUE(L::LoadLumoCoverPicture(a.made.rom, picture, false));
        EXPECT_EQ(picture.sequence.size(), commands == 511 ? 511u : 0u);
        EXPECT_EQ(picture.totalDuration, commands == 511 ? 511 : 0);
        EXPECT_EQ(picture.frames.size(), commands == 511 ? 3u : 1u);
    }
}

TEST(LumoCoverAnimation, OnlyTheQuartzelEditionMoves) {
    // The ROM carries a playable script and differs in its title, so the title decides here. No
    // frames at all means that no animation was tried.
    const Animated a = MakeAnimated({0x01, 0x0A, 0xFF, 0x00}, kFrames, "ZANTREL_AXR");
    L::LumoCoverPicture picture;
    ASSERT_TRUE(L::LoadLumoCoverPicture(a.made.rom, picture, false));
    EXPECT_TRUE(picture.frames.empty());
    EXPECT_TRUE(picture.sequence.empty());
}

TEST(LumoCoverAnimation, PixelsAtWalksTheSequence) {
    L::LumoCoverPicture picture;
    // The still picture and frame 0 hold equal bytes on purpose, and their addresses tell which
    // one was returned.
    picture.pixels = {0};
    picture.frames = {{0}, {1}, {2}};
    EXPECT_EQ(&picture.PixelsAt(5), &picture.pixels);
    picture.sequence = {{1, 10}, {2, 20}};
    picture.totalDuration = 30;
    const std::pair<std::uint64_t, int> ticks[] = {{0, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 1}, {40, 2}};
    for (const auto& [tick, frame] : ticks) {
        EXPECT_EQ(&picture.PixelsAt(tick), &picture.frames[static_cast<std::size_t>(frame)]) << tick;
    }
    // A value put together by hand that does not add up falls back to the still picture.
    picture.totalDuration = 0;
    EXPECT_EQ(&picture.PixelsAt(3), &picture.pixels);
    picture.totalDuration = 30;
    // Frame 7 does not exist among the three frames, so the step cannot be followed.
    picture.sequence = {{7, 30}};
    EXPECT_EQ(&picture.PixelsAt(3), &picture.pixels);
}

} // namespace
