// The frame runner's pieces that need no threads: the handheld's keys from the pad, the speed
// control with its marks, the machine's reset presets and the three cartridge fixes.

#include "LumoFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/core/Pads.h"

#include "port/runtime/RomImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the runner's helpers directly on a machine prepared by hand, checking key mapping, speed
// steps and their marks, reset presets, and the patches for particular cartridges. The runner and
// tower state are globals, so the fixture blanks them before and after each test. That also drops
// the pointers to art and strips living on a test's stack. The save builders write cartridge RAM
// with a matching checksum, and Identify sets the game, destination and version that the patches
// select by. Any byte inside a checksummed range must be in place before its builder runs.
class LumoTowerTest : public LumoTest {
  protected:
    LumoTowerTest() {
        gLumoRunner = LumoRunner{};
        gLumoTower = LumoTower{};
    }
    ~LumoTowerTest() override {
        gLumoRunner = LumoRunner{};
        gLumoTower = LumoTower{};
    }

    void Choose(std::uint8_t start, std::uint8_t select) {
        gLumoRunner.startChoice = start;
        gLumoRunner.selectChoice = select;
        LumoMenu_ApplyButtons();
    }

    // Cartridge RAM with the first-generation save's name ended and its checksum right.
    void FirstGenerationSave() {
        // The sum covers 0x2598 to 0x3593 inclusive and keeps 8 bits; its complement is stored
        // just behind the range. With the rest of the range zero, 0x50 + 0x77 = 0xC7, so 0x38 is
        // stored. The bytes at 0x2CA0 to 0x2CA4 that the repair rewrites lie inside the range, so
        // they count too.
        std::uint8_t* ram = m().cartRam;
        ram[0x2598 + 3] = 0x50;
        ram[0x3000] = 0x77;
        std::uint8_t sum = 0;
        for (std::uint32_t at = 0x2598; at <= 0x3593; ++at) {
            sum = static_cast<std::uint8_t>(sum + ram[at]);
        }
        ram[0x3594] = static_cast<std::uint8_t>(~sum);
    }
    void SecondGenerationSave(std::uint8_t value) {
        // This sum is 16 bits wide, uncomplemented and stored low byte first. The value at 0x099D
        // lies below the summed range, so changing it leaves the checksum right. With the rest of
        // the range zero the sum is 0x50 + 0x99 = 0xE9.
        std::uint8_t* ram = m().cartRam;
        ram[0x200B + 5] = 0x50;
        ram[0x2400] = 0x99;
        ram[0x099D] = value;
        std::uint16_t sum = 0;
        for (std::uint32_t at = 0x2009; at <= 0x2C8B; ++at) {
            sum = static_cast<std::uint16_t>(sum + ram[at]);
        }
        ram[0x2D0D] = static_cast<std::uint8_t>(sum);
        ram[0x2D0E] = static_cast<std::uint8_t>(sum >> 8);
    }
    void Identify(std::uint8_t gameId, std::uint8_t destination, std::uint8_t version) {
        m().gameId = gameId;
        m().link.header.destination = destination;
        m().link.header.version = version;
    }
};

TEST_F(LumoTowerTest, StartAndSelectComeFromTheChosenButtons) {
    struct Case {
        std::uint8_t start, select;
        std::uint16_t held, keys;
    };
    // Choices 0, 1, 3 and 4 are START, L, C-left and C-down. The pad's own START and Z bits are
    // dropped and set again only by the chosen buttons, while a chosen button also keeps its own
    // bit. Holding L with choices 0/1 therefore gives L and Z, and START with choices 3/4 gives
    // nothing.
    const Case cases[] = {
        {0, 1, PAD_BUTTON_L, PAD_BUTTON_L | PAD_BUTTON_Z}, // START and L
        {0, 1, PAD_BUTTON_START | PAD_BUTTON_A, PAD_BUTTON_START | PAD_BUTTON_A},
        {0, 1, PAD_BUTTON_Z | PAD_BUTTON_B, PAD_BUTTON_B}, // Z is no Select of its own
        {3, 4, PAD_BUTTON_START, 0},         // C-left and C-down
        {3, 4, PAD_BUTTON_C_LEFT | PAD_BUTTON_D_UP, PAD_BUTTON_START | PAD_BUTTON_C_LEFT | PAD_BUTTON_D_UP},
        {3, 4, PAD_BUTTON_C_DOWN | PAD_BUTTON_C_LEFT, PAD_BUTTON_START | PAD_BUTTON_Z | PAD_BUTTON_C_DOWN | PAD_BUTTON_C_LEFT},
        {2, 2, PAD_BUTTON_L, PAD_BUTTON_L | PAD_BUTTON_Z}, // equal choices: START and L
        {7, 1, PAD_BUTTON_START, PAD_BUTTON_START}, // out of range: START and L
    };
    for (const Case& c : cases) {
        // The casts make the choices print as numbers; a std::uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << int(c.start) << "/" << int(c.select) << " held " << c.held);
        Choose(c.start, c.select);
        EXPECT_EQ(LumoTower_KeysFromPad(c.held), c.keys);
    }
}

TEST_F(LumoTowerTest, CRightCyclesTheSpeedWithinTheLevelAndLightsTheMarks) {
    // Frame art whose lit mark is red and unlit mark green, each with one transparent pixel.
    std::vector<std::uint8_t> art(50576, 0);
    // Each mark is 48 big-endian pixels, 96 bytes, so the unlit art at 39184 starts right behind
    // the lit art at 39088. Pixel 9 has bit 0 clear, which makes it transparent. In a mark 8
    // pixels wide that is column 1 of row 1.
    for (std::uint32_t i = 0; i < 48; ++i) {
        art[39088 + 2 * i] = 0xF8, art[39088 + 2 * i + 1] = i == 9 ? 0x00 : 0x01;
        art[39184 + 2 * i] = 0x07, art[39184 + 2 * i + 1] = i == 9 ? 0xC0 : 0xC1;
    }
    LumoStrip title{};
    gLumoTower.area.frameArt = art.data();
    gLumoTower.area.strips[2] = &title;
    // With the title text at 100 the first mark starts at column 108 and the second at 116, both
    // from strip row 2 down.
    gLumoRunner.titleTextX = 100;
    const auto mark = [&](std::uint32_t x, std::uint32_t row = 2) {
        return static_cast<std::uint16_t>(title.pixels[row][x * 2] << 8 | title.pixels[row][x * 2 + 1]);
    };

    struct Case {
        std::uint8_t gameId, level;
        std::vector<std::uint8_t> speeds;  // after each C-right
        std::vector<std::uint8_t> posters; // the sound poster after each
    };
    // The level limits the cycle: level 0 stays at 1, level 1 alternates between 1 and 2, and
    // level 2 adds a third speed, 4 for game 2 and 3 for game 6. The sound poster changes only on
    // the presses into and out of that third speed. Coming back to 1 hands game 2's sound to the
    // emulator, but keeps game 6's with the sound thread.
    const Case cases[] = {
        {2, 0, {1, 1}, {0, 0}},
        {2, 1, {2, 1, 2}, {0, 0, 0}},
        {2, 2, {2, 4, 1}, {0, LUMO_SOUND_TO_SOUND_THREAD, LUMO_SOUND_TO_EMULATOR}},
        {6, 2, {2, 3, 1}, {2, LUMO_SOUND_TO_SOUND_THREAD, LUMO_SOUND_TO_SOUND_THREAD}},
        {6, 1, {2, 1}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << int(c.gameId) << " level " << int(c.level));
        m().gameId = c.gameId;
        m().speedFactor = 1;
        gLumoRunner.speedLevel = c.level;
        gLumoRunner.soundPoster = c.gameId >= 5 ? LUMO_SOUND_BY_SOUND_THREAD : LUMO_SOUND_BY_EMULATOR;
        // A blank strip per case keeps marks of the case before from satisfying, or spoiling, the
        // pixel checks.
        title = LumoStrip{};
        LumoTower_ControlSpeed(&m(), PAD_BUTTON_A | PAD_BUTTON_C_LEFT);
        EXPECT_EQ(m().speedFactor, 1) << "only C-right changes the speed";
        for (std::size_t i = 0; i < c.speeds.size(); ++i) {
            LumoTower_ControlSpeed(&m(), PAD_BUTTON_C_RIGHT);
            EXPECT_EQ(m().speedFactor, c.speeds[i]) << "press " << i;
            EXPECT_EQ(gLumoRunner.soundPoster, c.posters[i]) << "press " << i;
            if (c.level == 0) {
                EXPECT_EQ(mark(108), 0) << "no marks without fast speeds";
                continue;
            }
            // The first mark is lit from speed 2 up, the second only above 2. The second is drawn
            // only at level 2, so at level 1 its place must stay 0.
            EXPECT_EQ(mark(108), m().speedFactor >= 2 ? 0xF801 : 0x07C1) << "press " << i;
            EXPECT_EQ(mark(116), c.level < 2 ? 0 : m().speedFactor > 2 ? 0xF801 : 0x07C1) << "press " << i;
            // Column 109, row 3 is art pixel 9, the transparent one, so the blank strip shows
            // there whether the mark is lit or not.
            EXPECT_EQ(mark(109, 3), 0) << "a transparent art pixel leaves the strip";
        }
    }
}

TEST_F(LumoTowerTest, TheResetPresetsTheMachineForItsTvType) {
    std::vector<std::uint8_t> rom = LumoGameRom();
    const std::uint32_t logo = LumoTowerData_RomOffset(LUMO_TOWER_LOGO);
    // Logo bytes 1 to 200 make each one recognisable by its value once it has been spread over
    // video RAM.
    for (std::uint32_t i = 0; i < 200; ++i) {
        rom[logo + i] = static_cast<std::uint8_t>(i + 1);
    }
    Port::SetRomImageForTests(rom);
    struct Case {
        std::uint8_t tvType;
        std::uint16_t offset, row;
    };
    for (const Case& c : {Case{0, 96, 44}, Case{1, 124, 48}, Case{2, 124, 48}, Case{3, 124, 48}}) {
        SCOPED_TRACE(int(c.tvType));
        // Each field starts with a value the reset must replace: 0x5A where zeros or presets are
        // expected, 0 where the page tables must become 0xFE and 0xFF. A field the reset skips
        // then fails its check.
        std::memset(m().io, 0x5A, sizeof m().io);
        std::memset(m().vram, 0x5A, sizeof m().vram);
        std::memset(m().pageProtect, 0, sizeof m().pageProtect);
        std::memset(m().pageState, 0, sizeof m().pageState);
        m().colourMode = 1;
        m().speedFactor = 3;
        m().tvType = c.tvType;
        LumoTower_ResetMachine(&m());
        EXPECT_EQ(m().pictureOffset, c.offset);
        EXPECT_EQ(m().pictureRow, c.row);
        EXPECT_EQ(m().colourMode, 2);
        EXPECT_EQ(m().speedFactor, 1);
        EXPECT_EQ(m().cartFlags, 0u);
        EXPECT_EQ(m().romSize, 0x8000u);
        EXPECT_EQ(m().ramSize, 0x20000u);
        EXPECT_EQ(m().banks.slotsInUse, 2u);
        EXPECT_EQ(m().romBankSlots, 32u) << "a machine of no work area has the bank area's base only";
        // The 0x20000 bytes of cartridge RAM make 512 pages of 256 bytes, so these are the first,
        // one inside and the last.
        for (std::uint32_t page : {0u, 5u, 511u}) {
            EXPECT_EQ(m().pageProtect[page], 0xFE);
            EXPECT_EQ(m().pageState[page], 0xFF);
        }
        // Logo byte i lands at 0x10 + 2 * i with a zero behind it, so byte 199 is at 0x10 + 398.
        // In the 32-wide map, 0x1904 is row 8, column 4: tiles 1 to 12 stand there with tile 25
        // after them, and tiles 13 to 24 stand on the row below.
        const std::uint8_t* vram = m().vram[0];
        EXPECT_EQ(vram[0x10], 1);
        EXPECT_EQ(vram[0x11], 0);
        EXPECT_EQ(vram[0x10 + 2 * 199], 200) << "the logo's last row";
        EXPECT_EQ(vram[0x1904], 1);
        EXPECT_EQ(vram[0x1904 + 11], 12);
        EXPECT_EQ(vram[0x1904 + 12], 25);
        EXPECT_EQ(vram[0x1924], 13);
        EXPECT_EQ(vram[0x1924 + 11], 24);
        EXPECT_EQ(vram[0x1924 + 12], 0);
        EXPECT_EQ(m().io[0x40], 0x91) << "the processor was reset onto the machine";
        EXPECT_EQ(core().machine, &m());
    }
}

TEST_F(LumoTowerTest, TheFirstFixRewritesOneInstructionOfOneCartridge) {
    LoadPlain();
    struct Place {
        std::uint8_t gameId, destination, version;
        int offset; // -1: no fix
    };
    // Version 0 and version 1 hold the instruction nine bytes apart; another version, destination
    // or game must give a null pointer.
    for (const Place& p : {Place{4, 0, 0, 0x1F25}, Place{4, 0, 1, 0x1F2E}, Place{4, 0, 2, -1},
                           Place{4, 1, 0, -1}, Place{3, 0, 0, -1}}) {
        Identify(p.gameId, p.destination, p.version);
        std::uint8_t* byte = LumoTower_FindFixByte(&m());
        EXPECT_EQ(byte, p.offset < 0 ? nullptr : m().romBanks + p.offset)
            << int(p.gameId) << "/" << int(p.destination) << "/" << int(p.version);
    }
    struct Value {
        std::uint8_t speed, d97d, d97f, byte;
    };
    // At speed 1 the byte is 0xC3 only while 0xD97D holds 0xFE and 0xD97F holds 59; otherwise it
    // is 0xCD. At speeds 2 and 4 it is 0xC3, even with both bytes zero.
    for (const Value& v : {Value{1, 0xFE, 59, 0xC3}, Value{1, 0xFE, 58, 0xCD}, Value{1, 0x00, 59, 0xCD},
                           Value{2, 0x00, 0x00, 0xC3}, Value{4, 0xFE, 59, 0xC3}}) {
        m().speedFactor = v.speed;
        m().wram[1][0x97D] = v.d97d;
        m().wram[1][0x97F] = v.d97f;
        EXPECT_EQ(LumoTower_FixByteValue(&m()), v.byte)
            << int(v.speed) << " " << int(v.d97d) << " " << int(v.d97f);
    }
}

TEST_F(LumoTowerTest, TheFirstGenerationSaveFixRepairsAValidSaveOnceAndWritesItBack) {
    Identify(4, 0, 0);
    // All pages start clean, so a dirty page afterwards was marked by the repair.
    std::memset(m().pageState, LUMO_PAGE_CLEAN, sizeof m().pageState);
    // Both marker values must lead to the same repaired bytes: 0xFF twice, 59 (0x3B) twice, then 0
    // in place of 0x42.
    for (std::uint8_t marker : {std::uint8_t{0xFF}, std::uint8_t{0xFE}}) {
        SCOPED_TRACE(int(marker));
        std::memset(m().cartRam, 0, LUMO_CART_RAM_MAX);
        m().cartRam[0x2CA0] = marker;
        m().cartRam[0x2CA2] = 59;
        m().cartRam[0x2CA4] = 0x42;
        FirstGenerationSave();
        m().onePlayerRequest = 0;
        LumoTower_FixFirstGenerationSave(&m());
        EXPECT_EQ(m().cartRam[0x2CA4], 0x42) << "only after the one-player command";

        m().onePlayerRequest = 1;
        LumoTower_FixFirstGenerationSave(&m());
        const std::uint8_t* ram = m().cartRam;
        EXPECT_EQ(std::vector<std::uint8_t>(ram + 0x2CA0, ram + 0x2CA5),
                  (std::vector<std::uint8_t>{0xFF, 0xFF, 0x3B, 0x3B, 0x00}));
        std::uint8_t sum = 0;
        for (std::uint32_t at = 0x2598; at <= 0x3593; ++at) {
            sum = static_cast<std::uint8_t>(sum + ram[at]);
        }
        EXPECT_EQ(ram[0x3594], static_cast<std::uint8_t>(~sum)) << "the checksum holds again";
        // A page number is the address divided by 256: 0x2CA0 is on page 0x2C and the checksum at
        // 0x3594 on page 0x35. Both must be dirty, or the stored save would keep one half of the
        // change.
        EXPECT_EQ(m().pageState[0x2C], LUMO_PAGE_DIRTY);
        EXPECT_EQ(m().pageState[0x35], LUMO_PAGE_DIRTY);
        EXPECT_EQ(m().onePlayerRequest, 0);
        // The next pass and the last check of page 0x2C both need these pages clean again.
        m().pageState[0x2C] = m().pageState[0x35] = LUMO_PAGE_CLEAN;
    }

    // A save whose checksum does not hold, or another cartridge, is left alone.
    std::memset(m().cartRam, 0, LUMO_CART_RAM_MAX);
    m().cartRam[0x2CA0] = 0xFF;
    FirstGenerationSave();
    // Written after the checksum was taken, this byte puts the sum off by 0x42.
    m().cartRam[0x2CA4] = 0x42;
    m().onePlayerRequest = 1;
    LumoTower_FixFirstGenerationSave(&m());
    EXPECT_EQ(m().cartRam[0x2CA4], 0x42) << "the checksum no longer holds";
    // The checksum is taken again with the 0x42 included, so it holds while the version is the
    // wrong one.
    FirstGenerationSave();
    Identify(4, 0, 2);
    LumoTower_FixFirstGenerationSave(&m());
    EXPECT_EQ(m().cartRam[0x2CA4], 0x42) << "a later version";
    EXPECT_EQ(m().pageState[0x2C], LUMO_PAGE_CLEAN);
}

TEST_F(LumoTowerTest, TheSecondGenerationSaveFixClearsTheValueOfAValidSave) {
    struct Case {
        std::uint8_t gameId, version, value, after;
    };
    // Only values above 10 are cleared, and only for games 5 and 6 in versions 0 and 1: 11 becomes
    // 0 while 10 stays.
    for (const Case& c : {Case{5, 0, 11, 0}, Case{6, 1, 200, 0}, Case{5, 0, 10, 10}, Case{5, 2, 11, 11},
                          Case{7, 0, 11, 11}}) {
        SCOPED_TRACE(testing::Message() << int(c.gameId) << " v" << int(c.version) << " " << int(c.value));
        std::memset(m().cartRam, 0, LUMO_CART_RAM_MAX);
        std::memset(m().pageState, LUMO_PAGE_CLEAN, sizeof m().pageState);
        Identify(c.gameId, 0, c.version);
        SecondGenerationSave(c.value);
        const std::uint16_t word = static_cast<std::uint16_t>(m().cartRam[0x2D0D] | m().cartRam[0x2D0E] << 8);
        LumoTower_FixSecondGenerationSave(&m());
        EXPECT_EQ(m().cartRam[0x099D], c.after);
        // 0x099D is on page 0x09, which may become dirty only when the value really changed.
        EXPECT_EQ(m().pageState[0x09], c.after != c.value ? LUMO_PAGE_DIRTY : LUMO_PAGE_CLEAN);
        EXPECT_EQ(m().cartRam[0x2D0D] | m().cartRam[0x2D0E] << 8, word) << "the sum does not cover the value";
    }
    // A save that does not check out keeps the value.
    std::memset(m().cartRam, 0, LUMO_CART_RAM_MAX);
    Identify(5, 0, 0);
    SecondGenerationSave(11);
    // One flipped bit in the stored low byte is enough to make the save fail its check.
    m().cartRam[0x2D0D] ^= 1;
    LumoTower_FixSecondGenerationSave(&m());
    EXPECT_EQ(m().cartRam[0x099D], 11);
}

} // namespace
} // namespace KorvaneTest
