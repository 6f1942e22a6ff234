// The emulator screen's drawing on a made-up sprite sheet, font and tower tables: the scene's
// animation step with nothing due (a counter read) and with both steps due, the menu's buttons
// screen, and a 24-character label in each of the two fonts.

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/graphics/Text.h"

#include "port/runtime/RomImage.h"
#include "port/runtime/Timers.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The segment's place in the ROM image and its load address. An address maps to kSegmentRom plus
// its distance from kSegmentAddress: 0x81500200 is found at 0x15879A0.
constexpr std::uint32_t kSegmentRom = 0x15877A0;
constexpr std::uint32_t kSegmentAddress = 0x81500000;

// Owns the buffers that gLumoTower points into, so a Screen has to outlive every drawing call made
// with it.
struct Screen {
    std::vector<std::uint8_t> art = std::vector<std::uint8_t>(LUMO_FRAME_ART_BYTES);
    std::vector<std::uint8_t> area = std::vector<std::uint8_t>(64 * 1024);
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(LUMO_FRAME_PIXEL_BYTES);
    std::vector<std::uint8_t> charset = std::vector<std::uint8_t>(16 + 96 + 96);
    std::vector<std::uint8_t> fonts[2];
    std::unique_ptr<LumoMachine> machine = std::make_unique<LumoMachine>();
    const char* label = "ABCDEFGHIJKLMNOPQRSTUVWX";

    Screen() {
        // Tables: palettes, layouts of every label at (4, 2) with heights 10 and 12 by parity.
        std::vector<std::uint8_t> rom(LumoTowerData_RomOffset(LUMO_TOWER_LABEL_LAYOUTS) + 120, 0);
        // 192 two-byte entries; the first byte counts from 0 to 191, so no two are equal.
        std::uint8_t* palettes = rom.data() + LumoTowerData_RomOffset(LUMO_TOWER_TEXT_PALETTES);
        for (std::uint32_t i = 0; i < 12 * 16; ++i) {
            palettes[i * 2] = static_cast<std::uint8_t>(i);
            palettes[i * 2 + 1] = 0x41;
        }
        // Offsets of the five layout arrays within the segment. They lie 0x100 bytes apart and the
        // first takes two bytes per label, so it has room for 128 labels before it runs into the
        // second.
        const std::uint32_t arrays[5] = {0x100, 0x200, 0x300, 0x400, 0x500};
        std::uint8_t* records = rom.data() + LumoTowerData_RomOffset(LUMO_TOWER_LABEL_LAYOUTS);
        for (std::uint32_t a = 0; a < 5; ++a) {
            const std::uint32_t address = kSegmentAddress + arrays[a];
            for (std::uint32_t s = 0; s < 4; ++s) {
                // Stored high byte first, whatever the host's byte order: 0x81500100 becomes 81 50
                // 01 00.
                records[4 * a + s] = static_cast<std::uint8_t>(address >> (24 - 8 * s));
            }
        }
        for (std::uint32_t n = 0; n < LUMO_LABEL_COUNT; ++n) {
            // The first array has two-byte entries. Just the low byte is written, and the high
            // byte keeps the zero of the fresh image, so the value reads as 4.
            rom[kSegmentRom + arrays[0] + 2 * n + 1] = 4;
            rom[kSegmentRom + arrays[1] + n] = 2;
            rom[kSegmentRom + arrays[2] + n] = 12;
            rom[kSegmentRom + arrays[3] + n] = n % 2 == 0 ? 10 : 12;
            rom[kSegmentRom + arrays[4] + n] = 1;
        }
        Port::SetRomImageForTests(std::move(rom));

        for (std::uint32_t i = 0; i < art.size(); ++i) {
            // Setting the lowest bit keeps every byte non-zero: index 2 gives 14 | 1 = 15.
            art[i] = static_cast<std::uint8_t>(i * 7 | 1);
        }
        // Single-byte letters A..X on glyphs 1..24, 6 pixels wide.
        charset[0] = 1;
        charset[7] = 16;
        for (std::uint32_t c = 0; c < 24; ++c) {
            // The map starts at byte 16 with the space character, 0x20. 'A' is 33 places further,
            // so byte 49 holds glyph 1 and byte 72, for 'X', holds glyph 24.
            charset[16 + 'A' - 0x20 + c] = static_cast<std::uint8_t>(c + 1);
        }
        Charset_Install(charset.data(), static_cast<std::uint32_t>(charset.size()));
        const std::uint32_t heights[2] = {10, 12};
        LumoTower& tower = gLumoTower;
        for (std::uint32_t f = 0; f < 2; ++f) {
            // 176 bytes in front, then 25 glyphs of 16 bytes per row: 4176 bytes for height 10 and
            // 4976 for height 12. Glyph 0 is included, although the letters start at 1.
            fonts[f].assign(176 + 25 * heights[f] * 16, 0);
            std::memset(fonts[f].data() + 1, 6, 24);
            for (std::size_t i = 176; i < fonts[f].size(); ++i) {
                // Mixes zero and non-zero values from 0 to 15, so the glyphs are neither blank nor
                // solid: byte 177 is 0 and byte 178 is 2.
                fonts[f][i] = static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 16);
            }
            // Taken after assign, which may move the storage. The widths are read from the front
            // of the block and the glyphs from behind the 176 bytes.
            tower.fontWidths[f] = fonts[f].data();
            tower.fontGlyphs[f] = fonts[f].data() + 176;
        }
        tower.charset = charset.data();
        tower.area.base = area.data();
        tower.area.size = static_cast<std::uint32_t>(area.size());
        tower.area.frameArt = art.data();
        tower.area.machine = machine.get();
        machine->pictureOffset = 124;
        machine->pictureRow = 48;
        for (std::uint32_t n = 0; n < LUMO_LABEL_COUNT; ++n) {
            tower.labels[n] = "\\RBUTTONS\\R AND \\BLABELS";
        }
        gLumoRunner.speedLevel = 2;
    }
    // Clears the tower and runner globals before the members they point into are destroyed.
    ~Screen() {
        gLumoTower = LumoTower{};
        gLumoRunner = LumoRunner{};
        Port_SetRomImageForTests(nullptr, 0);
    }
};

void BM_LumoAnimateFrameArtNothingDue(benchmark::State& state) {
    Screen screen;
    // The scene is drawn once, outside the timing, and the anchor it returns is what the animation
    // step works from.
    std::uint8_t* anchor = LumoScreen_DrawFrameArt(screen.frame.data(), nullptr, 1, 0);
    for (auto _ : state) {
        // Marks that are always just behind the counter.
        const auto now = static_cast<std::uint32_t>(port_osGetCount());
        // Renewed on every iteration, since marks left alone would age until a step fell due. The
        // extra counter read is part of the measured time.
        gLumoTower.animationMarks[0] = now;
        gLumoTower.animationMarks[1] = now;
        benchmark::DoNotOptimize(LumoScreen_AnimateFrameArt(anchor, screen.frame.data()));
    }
}
BENCHMARK(BM_LumoAnimateFrameArtNothingDue);

void BM_LumoAnimateFrameArtBothDue(benchmark::State& state) {
    Screen screen;
    std::uint8_t* anchor = LumoScreen_DrawFrameArt(screen.frame.data(), nullptr, 3, 0);
    for (auto _ : state) {
        const auto now = static_cast<std::uint32_t>(port_osGetCount());
        // Puts both marks 16,777,216 counts back. The unsigned subtraction may wrap without harm:
        // for now = 0x10 the mark is 0xFF000010, and the difference is still 0x1000000.
        gLumoTower.animationMarks[0] = now - 0x1000000;
        gLumoTower.animationMarks[1] = now - 0x1000000;
        benchmark::DoNotOptimize(LumoScreen_AnimateFrameArt(anchor, screen.frame.data()));
        // Makes the compiler treat the pixels as read, so the writes into the frame can't be
        // dropped.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LumoAnimateFrameArtBothDue);

void BM_LumoMenuDrawButtonsScreen(benchmark::State& state) {
    Screen screen;
    // Chosen after the Screen is built, and left unchanged, so each iteration draws the same menu
    // page over the previous one.
    gLumoRunner.menuState = 13;
    gLumoMenu.editCounter = 10;
    for (auto _ : state) {
        LumoMenu_Draw(screen.frame.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LumoMenuDrawButtonsScreen);

// Font 0 (height 10) or font 1 (height 12).
void BM_LumoLabel24Characters(benchmark::State& state) {
    Screen screen;
    const auto height = static_cast<std::int32_t>(state.range(0));
    // A view of the frame's pixels made once, so the loop times the text drawing alone.
    const LumoCanvas canvas = LumoCanvas_Frame(screen.frame.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(LumoText_Draw(&canvas, 8, 100, 12, height, 1, screen.label));
        benchmark::ClobberMemory();
    }
}
// The argument is the height itself, and the two values match the heights the fonts were built
// with.
BENCHMARK(BM_LumoLabel24Characters)->Arg(10)->Arg(12);

} // namespace
