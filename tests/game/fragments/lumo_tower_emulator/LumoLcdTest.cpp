/*
 * Checks the emulator's LCD clock, its bus registers and DMA, the monochrome and colour line
 * renderers, and the hand-over of finished frames. A test loads a program first, then writes
 * tiles, maps and OAM straight into machine memory and sets registers mostly through the bus. From
 * there it either advances the clock by exact cycle counts or renders one line directly, and
 * compares the pixels with an expected line. The window line counter and the DMA addresses carry
 * over between steps of a test, so the order of the steps matters. Timing rests on 456 cycles a
 * line and 154 lines a frame.
 */
#include "LumoFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"
#include "support/LumoAssembler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Bus addresses of the LCD registers. Tests that touch memory directly use offsets into a video
// RAM bank instead, which are the address minus 0x8000: the map at 0x9800 is offset 0x1800.
constexpr std::uint16_t kLcdc = 0xFF40, kStat = 0xFF41, kScx = 0xFF43, kLy = 0xFF44, kLyc = 0xFF45;
constexpr std::uint16_t kBgp = 0xFF47, kObp0 = 0xFF48, kObp1 = 0xFF49, kWy = 0xFF4A, kWx = 0xFF4B;

// A line given as runs of (count, value).
template <typename T>
std::vector<T> Runs(std::initializer_list<std::pair<int, T>> runs) {
    std::vector<T> line;
    for (const auto& [count, value] : runs) {
        line.insert(line.end(), static_cast<std::size_t>(count), value);
    }
    // A short list is continued with its last value to the screen's edge, and an empty one gives a
    // line of T{}. In the map wrap test the runs cover 5+8+2+2+2+2 = 21 pixels, so the closing 0
    // also fills the other 139. A list that is too long would be cut without a message.
    line.resize(LUMO_SCREEN_WIDTH, line.empty() ? T{} : line.back());
    return line;
}

// Helpers that put graphics in place without the bus, so neither the selected video RAM bank nor a
// palette index register affects where the bytes go.
class LumoLcdTest : public LumoTest {
  protected:
    // Every row of the tile gives the same colour number in all eight pixels.
    void SolidTile(std::uint32_t bank, std::uint32_t offset, std::uint8_t number) {
        // A tile row is two bytes: the first holds bit 0 of the eight colour numbers, the second
        // bit 1. Number 1 is therefore FF 00, number 2 is 00 FF and number 3 is FF FF.
        for (std::uint32_t row = 0; row < 8; ++row) {
            m().vram[bank][offset + row * 2] = (number & 1) ? 0xFF : 0x00;
            m().vram[bank][offset + row * 2 + 1] = (number & 2) ? 0xFF : 0x00;
        }
    }
    // Colour numbers 3 3 1 1 2 2 0 0 from left to right in every row.
    void PatternTile(std::uint32_t bank, std::uint32_t offset) {
        // 0xF0 is 11110000 and 0xCC is 11001100; read together from bit 7 down they give 3 3 1 1 2
        // 2 0 0. Mirrored, the row reads 0 0 2 2 1 1 3 3, so a horizontal flip shows, while a
        // vertical flip inside the tile cannot, as the rows are equal.
        for (std::uint32_t row = 0; row < 8; ++row) {
            m().vram[bank][offset + row * 2] = 0xF0;
            m().vram[bank][offset + row * 2 + 1] = 0xCC;
        }
    }
    // Tiles 1, 2, 3: solid 1, solid 2, the pattern; tile 0 stays colour 0.
    void Tiles(std::uint32_t bank = 0) {
        // A tile takes 16 bytes, so tile n starts at offset n * 0x10.
        SolidTile(bank, 0x10, 1);
        SolidTile(bank, 0x20, 2);
        PatternTile(bank, 0x30);
    }
    // Coordinates are the raw OAM values: y is the screen line plus 16 and x the column plus 8.
    // Object(i, 16, 8, ...) sits in the top left corner, and y 0 puts the object wholly above the
    // screen, which is how the tests hide one.
    void Object(std::uint32_t index, std::uint8_t y, std::uint8_t x, std::uint8_t tile,
                std::uint8_t attributes) {
        std::uint8_t* entry = &m().oam[index * 4];
        entry[0] = y, entry[1] = x, entry[2] = tile, entry[3] = attributes;
    }
    // Renders the line at once, without moving the clock, so LY and the mode stay as they were.
    // The window line counter does advance if the window is drawn. The result is a copy, which
    // later renders leave alone.
    std::vector<std::uint8_t> MonoLine(std::uint32_t y) {
        LumoIo_RenderLine(y);
        return {core().monoPicture[y], core().monoPicture[y] + LUMO_SCREEN_WIDTH};
    }
    // Same as MonoLine but from the 16-bit picture, so the program must have been loaded with
    // LoadPlain(true).
    std::vector<std::uint16_t> ColourLine(std::uint32_t y) {
        LumoIo_RenderLine(y);
        return {core().colourPicture[y], core().colourPicture[y] + LUMO_SCREEN_WIDTH};
    }
    // Fills colours from number 0 of the palette up, low byte first. Four colours take 8 bytes, so
    // palette 2 starts at byte 16 and 0x0211 is stored as 11 02.
    void Palette(bool objects, std::uint32_t palette, std::initializer_list<std::uint16_t> colours) {
        std::uint8_t* bytes = objects ? core().objPalette : core().bgPalette;
        std::uint32_t at = palette * 8;
        for (std::uint16_t colour : colours) {
            bytes[at++] = static_cast<std::uint8_t>(colour);
            bytes[at++] = static_cast<std::uint8_t>(colour >> 8);
        }
    }
    // The mode is the low two bits of STAT: 0 H-blank, 1 V-blank, 2 OAM search, 3 drawing.
    std::uint8_t Mode() { return LumoBus_Read(kStat) & 3; }
    // Keeps the five interrupt request bits, so the upper bits of the register do not disturb a
    // comparison. Bit 0 is V-blank and bit 1 is STAT.
    std::uint8_t If() { return LumoBus_Read(0xFF0F) & 0x1F; }
};

// ---- The LCD clock --------------------------------------------------------------------------

TEST_F(LumoLcdTest, ModesChangeAtTheirLinePositionsWithTheirStatInterrupts) {
    LoadPlain();
    LumoBus_Write(kStat, 0x08 | 0x20); // H-blank and OAM sources
    LumoBus_Write(0xFF0F, 0);
    LumoBus_Write(kBgp, 0x03); // colour 0 shows shade 3: a rendered line is visible
    // The steps stop one cycle before and then exactly on each boundary of the line: drawing at
    // 80, H-blank at 80 + 172 = 252, the next line at 252 + 204 = 456.
    LumoIo_AdvanceLcd(79);
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(core().monoPicture[0][0], 0);
    LumoIo_AdvanceLcd(1);
    EXPECT_EQ(Mode(), 3);
    EXPECT_EQ(core().monoPicture[0][0], 3) << "rendered on entering mode 3";
    LumoIo_AdvanceLcd(171);
    EXPECT_EQ(Mode(), 3);
    // Entering mode 3 requests nothing, so the request seen one cycle later must come from the
    // H-blank source.
    EXPECT_EQ(If(), 0);
    LumoIo_AdvanceLcd(1);
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(If(), 0x02);
    LumoBus_Write(0xFF0F, 0);
    LumoIo_AdvanceLcd(203);
    EXPECT_EQ(LumoBus_Read(kLy), 0);
    LumoIo_AdvanceLcd(1);
    EXPECT_EQ(LumoBus_Read(kLy), 1);
    EXPECT_EQ(Mode(), 2);
    EXPECT_EQ(If(), 0x02);
    EXPECT_EQ(core().linesDone, 1u);
}

TEST_F(LumoLcdTest, AnInstructionCrossingTheDrawPositionRendersTheLineOnce) {
    LoadPlain();
    LumoBus_Write(kLcdc, 0x91 | 0x20); // the window counts its lines: one per render
    // 72 + 12 = 84, so the second step jumps over cycle 80 without landing on it, as a long
    // instruction would.
    LumoIo_AdvanceLcd(72);
    LumoIo_AdvanceLcd(12);
    EXPECT_EQ(core().windowLine, 1u);
    // Goes from cycle 84 to cycle 79 of the next line, one short of its draw position. The count
    // must still be 1, which also shows that H-blank and the line change do not render again.
    LumoIo_AdvanceLcd(456 - 84 + 79);
    EXPECT_EQ(core().windowLine, 1u);
    LumoIo_AdvanceLcd(12);
    EXPECT_EQ(core().windowLine, 2u);
}

TEST_F(LumoLcdTest, VblankEndsTheFrameAndLine153WrapsWithTheCoincidence) {
    LoadPlain();
    LumoBus_Write(kStat, 0x10 | 0x40); // V-blank and LYC sources
    LumoBus_Write(kLyc, 0);
    // Cleared after the STAT and LYC writes, so that anything the setup itself requested is not
    // counted.
    LumoBus_Write(0xFF0F, 0);
    LumoIo_AdvanceLcd(144 * 456 - 1);
    EXPECT_EQ(core().frameDone, 0);
    LumoIo_AdvanceLcd(1);
    EXPECT_EQ(LumoBus_Read(kLy), 144);
    EXPECT_EQ(Mode(), 1);
    EXPECT_EQ(If(), 0x03) << "V-blank and its STAT source";
    EXPECT_EQ(core().frameDone, 1);
    EXPECT_EQ(LumoBus_Read(kStat) & 0x04, 0) << "LY 144 is not LYC 0";
    // A planted value: the 0 expected after the wrap then proves that the counter is reset for the
    // new frame.
    core().windowLine = 7;
    LumoBus_Write(0xFF0F, 0);
    LumoIo_AdvanceLcd(10 * 456);
    EXPECT_EQ(LumoBus_Read(kLy), 0);
    EXPECT_EQ(core().windowLine, 0u);
    EXPECT_EQ(Mode(), 2);
    EXPECT_EQ(LumoBus_Read(kStat) & 0x04, 0x04);
    // The OAM source is not enabled here, so the entry into mode 2 cannot be what set this bit.
    EXPECT_EQ(If(), 0x02) << "LYC 0 right after the wrap from 153";
    LumoIo_AdvanceLcd(456);
    EXPECT_EQ(LumoBus_Read(kStat) & 0x04, 0) << "cleared again on LY 1";
}

// A frame ends 154 lines of time after the last one, the LCD on or off: the time before the switch
// off counts, and then a frame every 154 lines.
TEST_F(LumoLcdTest, TurningTheLcdOffClearsLyAndFramesStillEndEvery154Lines) {
    LoadPlain();
    LumoIo_AdvanceLcd(100 * 456 + 100);
    EXPECT_EQ(LumoBus_Read(kLy), 100);
    // 0x11 is 0x91 without bit 7, the LCD enable bit; the other bits keep their values.
    LumoBus_Write(kLcdc, 0x11);
    EXPECT_EQ(LumoBus_Read(kLy), 0);
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(core().lineCycles, 0u);
    core().frameDone = 0;
    const std::uint32_t lines = core().linesDone;
    // 100 lines and 100 cycles are already used, which leaves 54 lines less 100 cycles. Although
    // lineCycles went back to 0, the frame end does not move.
    LumoIo_AdvanceLcd(54 * 456 - 100 - 1);
    EXPECT_EQ(core().frameDone, 0);
    LumoIo_AdvanceLcd(1);
    EXPECT_EQ(core().frameDone, 1) << "154 lines since the frame began at the reset";
    core().frameDone = 0;
    LumoIo_AdvanceLcd(154 * 456 - 1);
    EXPECT_EQ(core().frameDone, 0);
    LumoIo_AdvanceLcd(1);
    EXPECT_EQ(core().frameDone, 1);
    // Lines are still counted with the LCD off, and the 100 cycles before the switch count too:
    // 208 * 456 - 100 cycles complete 208 lines, where a count started afresh would have reached
    // 207.
    EXPECT_EQ(core().linesDone - lines, 54u + 154u);
    EXPECT_EQ(LumoBus_Read(kLy), 0);
}

// A program that switches the LCD off and on again at every LYC interrupt of line 72 never reaches a
// V-blank; its frames still end, once every 154 lines of time, so every call of a frame's lines
// hands a picture over.
TEST_F(LumoLcdTest, AnLcdRestartedBeforeEachVblankStillEndsAFrameEvery154Lines) {
    LumoAssembler rom;
    rom.SetHeader({});
    // 0x48 is the STAT interrupt vector. The opcode 0xC3 is an absolute jump, and Abs appends its
    // target.
    rom.Org(0x48).Bytes({0xC3}).Abs("stat");
    rom.Org(0x150).Bytes({
        0x3E, 0x02, 0xE0, 0xFF, // IE: STAT
        0x3E, 0x40, 0xE0, 0x41, // STAT: LYC source
        0x3E, 0x48, 0xE0, 0x45, // LYC 72
        0xFB,                   // EI
    });
    // HALT, NOP, then a jump back: the program sleeps until the next interrupt, and after the
    // handler's RETI it runs on into the jump and sleeps again.
    rom.Label("main").Bytes({0x76, 0x00, 0x18}).Rel("main");
    // Clearing bit 7 of LCDC puts LY back to 0 and setting it starts the LCD anew, so the next
    // match with LYC 72 is 72 lines away and LY 144 is never reached.
    rom.Label("stat").Bytes({
        0xF0, 0x40, 0xE6, 0x7F, 0xE0, 0x40, // LCD off
        0xF6, 0x80, 0xE0, 0x40,             // and on
        0xD9,                               // RETI
    });
    Load(rom.Build());
    for (int call = 0; call < 8; ++call) {
        SCOPED_TRACE(call);
        // Cleared before each call, so the 1 expected afterwards must come from this call. A call
        // of 154 lines spans about two restarts of the LCD.
        m().pictureAvailable = 0;
        LumoCpu_Run(&m(), 154);
        EXPECT_EQ(m().pictureAvailable, 1);
        EXPECT_LT(LumoBus_Read(kLy), 73) << "no V-blank";
    }
}

// ---- Registers ------------------------------------------------------------------------------

TEST_F(LumoLcdTest, StatLyAndDmaRegisters) {
    LoadPlain();
    LumoIo_AdvanceLcd(4); // mode 2 is not entered before line 1; mode bits are 0
    // Bits 3 to 6 take the written value, bit 7 reads as 1 and the low three bits report the LCD's
    // state. So 0xFF reads back as 0xF8 and 0x00 as 0x80.
    LumoBus_Write(kStat, 0xFF);
    EXPECT_EQ(LumoBus_Read(kStat), 0xF8);
    LumoBus_Write(kStat, 0x00);
    EXPECT_EQ(LumoBus_Read(kStat), 0x80);
    LumoIo_AdvanceLcd(456 * 3);
    // LY belongs to the clock: the write has no effect and the three lines advanced so far are
    // still read.
    LumoBus_Write(kLy, 0x55);
    EXPECT_EQ(LumoBus_Read(kLy), 3);
    // i ^ 0xA5 differs for each of the 160 offsets, so a copy shifted by a byte would fail at both
    // ends.
    for (std::uint32_t i = 0; i < 160; ++i) {
        m().wram[0][0x100 + i] = static_cast<std::uint8_t>(i ^ 0xA5);
    }
    // The value is the high byte of the source, 0xC100, which is offset 0x100 of the first work
    // RAM bank. All 160 bytes are in OAM straight after the write, with no clock step.
    LumoBus_Write(0xFF46, 0xC1);
    EXPECT_EQ(m().oam[0], 0xA5);
    EXPECT_EQ(m().oam[159], 159 ^ 0xA5);
    EXPECT_EQ(LumoBus_Read(0xFF46), 0xC1);
}

TEST_F(LumoLcdTest, GeneralDmaCopiesAtOnceAndWrapsInsideTheVideoRamBank) {
    LoadPlain(true);
    // Values start at 1, so that a copied byte cannot be taken for untouched video RAM.
    for (std::uint32_t i = 0; i < 64; ++i) {
        m().wram[0][i] = static_cast<std::uint8_t>(i + 1);
    }
    // Source 0xC000, destination 0x8000: one block.
    LumoBus_Write(0xFF51, 0xC0);
    LumoBus_Write(0xFF52, 0x0F); // low bits dropped
    LumoBus_Write(0xFF53, 0x80); // top bits dropped
    LumoBus_Write(0xFF54, 0x00);
    // Bit 7 clear means copy now, and the low seven bits are the number of 16-byte blocks less
    // one: 0x00 copies 16 bytes. Both addresses then stand 16 further on, and reading 0xFF says
    // that no transfer is left.
    LumoBus_Write(0xFF55, 0x00);
    EXPECT_EQ(m().vram[0][0], 1);
    EXPECT_EQ(m().vram[0][15], 16);
    EXPECT_EQ(m().vram[0][16], 0);
    EXPECT_EQ(core().hdmaSource, 0xC010);
    EXPECT_EQ(core().hdmaDestination, 0x0010);
    EXPECT_EQ(LumoBus_Read(0xFF55), 0xFF);

    // Two blocks to 0x9FF0 of bank 1: the second lands at the start of that bank.
    LumoBus_Write(0xFF4F, 1);
    // The first copy moved the source on to 0xC010, so its low byte is set again; the high byte is
    // still 0xC0.
    LumoBus_Write(0xFF52, 0x00);
    LumoBus_Write(0xFF53, 0x1F);
    LumoBus_Write(0xFF54, 0xF0);
    // Two blocks from offset 0x1FF0: the first fills up to 0x1FFF, and the second, which would
    // begin at 0x2000, wraps to 0x0000 and brings the source bytes 17 to 32.
    LumoBus_Write(0xFF55, 0x01);
    EXPECT_EQ(m().vram[1][0x1FF0], 1);
    EXPECT_EQ(m().vram[1][0x1FFF], 16);
    EXPECT_EQ(m().vram[1][0x0000], 17);
    EXPECT_EQ(m().vram[1][0x000F], 32);
    EXPECT_EQ(m().vram[0][16], 0) << "nothing outside bank 1";
}

TEST_F(LumoLcdTest, HblankDmaCopiesOneBlockPerHblankAndCanBeStopped) {
    LoadPlain(true);
    for (std::uint32_t i = 0; i < 64; ++i) {
        m().wram[0][i] = static_cast<std::uint8_t>(i + 1);
    }
    LumoBus_Write(0xFF51, 0xC0);
    LumoBus_Write(0xFF52, 0x00);
    LumoBus_Write(0xFF53, 0x00);
    LumoBus_Write(0xFF54, 0x00);
    // Bit 7 set asks for one block per H-blank and the low bits again hold blocks less one, here
    // two blocks. Nothing moves yet, and the register reads the blocks left less one with bit 7
    // clear.
    LumoBus_Write(0xFF55, 0x81);
    EXPECT_EQ(LumoBus_Read(0xFF55), 0x01);
    EXPECT_EQ(m().vram[0][0], 0);
    LumoIo_AdvanceLcd(252);
    EXPECT_EQ(m().vram[0][15], 16);
    EXPECT_EQ(m().vram[0][16], 0);
    EXPECT_EQ(LumoBus_Read(0xFF55), 0x00);
    LumoIo_AdvanceLcd(456);
    EXPECT_EQ(m().vram[0][31], 32);
    EXPECT_EQ(LumoBus_Read(0xFF55), 0xFF);

    // Starts four more blocks, then writes with bit 7 clear while they are pending. That write
    // cancels the transfer instead of starting an immediate one.
    LumoBus_Write(0xFF55, 0x83);
    LumoBus_Write(0xFF55, 0x00);
    EXPECT_EQ(LumoBus_Read(0xFF55), 0xFF) << "stopped, and nothing copied at once";
    EXPECT_EQ(m().vram[0][32], 0);
    // Passes another H-blank. The source bytes from 32 on are not zero, so a block copied after
    // the stop would show.
    LumoIo_AdvanceLcd(456);
    EXPECT_EQ(m().vram[0][32], 0);
}

TEST_F(LumoLcdTest, PaletteDataAdvancesItsIndexAndIsDroppedUnderTheTvMask) {
    LoadPlain(true);
    // Bit 7 asks for the increment and the low six bits are the index. Bit 6 reads as 1, so after
    // three writes the index has gone 0x3E, 0x3F, 0x00 to 0x01 and the register reads 0x80 + 0x40
    // + 0x01 = 0xC1.
    LumoBus_Write(0xFF68, 0xFE); // auto-increment from 0x3E
    EXPECT_EQ(LumoBus_Read(0xFF68), 0xFE);
    LumoBus_Write(0xFF69, 0x11);
    LumoBus_Write(0xFF69, 0x22);
    LumoBus_Write(0xFF69, 0x33);
    EXPECT_EQ(core().bgPalette[0x3E], 0x11);
    EXPECT_EQ(core().bgPalette[0x3F], 0x22);
    EXPECT_EQ(core().bgPalette[0x00], 0x33) << "wraps within 0x3F";
    EXPECT_EQ(LumoBus_Read(0xFF68), 0xC1);
    // With bit 7 clear both writes hit byte 5 and the second replaces the first. The index stays
    // at 5, which the object write at the end of the test relies on.
    LumoBus_Write(0xFF6A, 0x05); // no increment
    LumoBus_Write(0xFF6B, 0x44);
    LumoBus_Write(0xFF6B, 0x55);
    EXPECT_EQ(core().objPalette[0x05], 0x55);
    EXPECT_EQ(LumoBus_Read(0xFF6B), 0x55);
    EXPECT_EQ(LumoBus_Read(0xFF6A), 0x45);

    // With these two values set, a write to the background palette data is dropped, while the
    // object palette still takes one.
    m().gameId = 3;
    core().tvMaskMode = 1;
    LumoBus_Write(0xFF68, 0x10);
    LumoBus_Write(0xFF69, 0x99);
    EXPECT_NE(core().bgPalette[0x10], 0x99);
    LumoBus_Write(0xFF6B, 0x66);
    EXPECT_EQ(core().objPalette[0x05], 0x66) << "object colours are not masked";
}

// ---- Monochrome line renderer ---------------------------------------------------------------

TEST_F(LumoLcdTest, MonochromeBackgroundScrollsAndAddressesTilesBothWays) {
    LoadPlain();
    Tiles();
    // Colour number n picks bits 2n and 2n + 1 of the palette. 0xE4 is 11 10 01 00, so 0 to 3 map
    // to themselves; 0x1B is 00 01 10 11 and reverses them.
    LumoBus_Write(kBgp, 0xE4); // shade = colour number
    const std::uint8_t row[] = {3, 1, 2};
    for (std::uint32_t i = 0; i < 3; ++i) {
        m().vram[0][0x1800 + i] = row[i];
    }
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{2, 3}, {2, 1}, {2, 2}, {2, 0}, {8, 1}, {8, 2}, {136, 0}}));
    EXPECT_EQ(std::vector<std::uint8_t>(core().bgNumbers, core().bgNumbers + 4),
              (std::vector<std::uint8_t>{3, 3, 1, 1}));
    // Scrolling by 2 drops the pattern's two leading 3s from the left edge, and everything after
    // them moves two pixels left.
    LumoBus_Write(kScx, 2);
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{2, 1}, {2, 2}, {2, 0}, {8, 1}, {8, 2}, {138, 0}}));
    LumoBus_Write(kScx, 0);

    // LCDC bit 4 clear: tile 1 lies at 0x9010, tile 0xFF at 0x8FF0.
    LumoBus_Write(kLcdc, 0x81);
    // With bit 4 clear the tile number is signed and counts from 0x9000: 0xFF is -1, hence 0x9000
    // - 16 = 0x8FF0. Map column 0 still names tile 3, whose data in this area was never filled.
    SolidTile(0, 0x1010, 3);
    SolidTile(0, 0x0FF0, 2);
    m().vram[0][0x1801] = 0x01;
    m().vram[0][0x1802] = 0xFF;
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{8, 0}, {8, 3}, {8, 2}, {136, 0}}))
        << "tile 3 at 0x9030 is empty";

    LumoBus_Write(kLcdc, 0x80);
    // 0xE6 differs from 0xE4 in its lowest pair: number 0 now gives shade 2. A blank line
    // therefore has to go through the palette; shade 0 would be wrong here.
    LumoBus_Write(kBgp, 0xE6);
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{160, 2}})) << "background off: BGP colour 0 everywhere";
}

TEST_F(LumoLcdTest, MonochromeBackgroundRunsOnPastTheMapRowsEndWithEitherPalette) {
    LoadPlain();
    Tiles();
    // Map columns 30, 31 and 0: solid 1, solid 2, the pattern; the line starts at column 30's pixel 3.
    m().vram[0][0x1800 + 30] = 1;
    m().vram[0][0x1800 + 31] = 2;
    m().vram[0][0x1800] = 3;
    // 243 is pixel 3 of column 30, which leaves five pixels of that tile. After column 31 the line
    // must go on with column 0 of the same map row, not with the next row in memory.
    LumoBus_Write(kScx, 30 * 8 + 3);
    const auto numbers = Runs<std::uint8_t>({{5, 1}, {8, 2}, {2, 3}, {2, 1}, {2, 2}, {2, 0}});
    LumoBus_Write(kBgp, 0xE4);
    EXPECT_EQ(MonoLine(0), numbers);
    EXPECT_EQ(std::vector<std::uint8_t>(core().bgNumbers, core().bgNumbers + LUMO_SCREEN_WIDTH), numbers);
    LumoBus_Write(kBgp, 0x1B); // shade 3 - n
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{5, 2}, {8, 1}, {2, 0}, {2, 2}, {2, 1}, {2, 3}}));
    EXPECT_EQ(std::vector<std::uint8_t>(core().bgNumbers, core().bgNumbers + LUMO_SCREEN_WIDTH), numbers)
        << "the numbers do not depend on the palette";
}

TEST_F(LumoLcdTest, MonochromeWindowStartsAtWxMinus7AndCountsItsOwnLines) {
    LoadPlain();
    Tiles();
    LumoBus_Write(kBgp, 0xE4);
    LumoBus_Write(kLcdc, 0x91 | 0x20 | 0x40); // window map 0x9C00
    m().vram[0][0x1C00] = 3;
    m().vram[0][0x1C00 + 32] = 2; // the window's second tile row
    m().vram[0][0x1FFF] = 0;
    LumoBus_Write(kWy, 5);
    LumoBus_Write(kWx, 7 + 80);
    EXPECT_EQ(MonoLine(4), Runs<std::uint8_t>({{160, 0}})) << "above WY";
    EXPECT_EQ(MonoLine(5), Runs<std::uint8_t>({{80, 0}, {2, 3}, {2, 1}, {2, 2}, {2, 0}, {72, 0}}));
    for (std::uint32_t line = 6; line < 13; ++line) {
        LumoIo_RenderLine(line);
    }
    EXPECT_EQ(core().windowLine, 8u);
    EXPECT_EQ(MonoLine(13), Runs<std::uint8_t>({{80, 0}, {8, 2}, {72, 0}}))
        << "window row 8: the second tile row";

    // The window starts at 3 - 7 = -4, so the first four pixels of the pattern, 3 3 1 1, fall off
    // the left edge and 2 2 0 0 remain.
    LumoBus_Write(kWx, 3);
    core().windowLine = 0;
    EXPECT_EQ(MonoLine(20), Runs<std::uint8_t>({{2, 2}, {158, 0}})) << "WX 3: the window's column 4 at x 0";
    LumoBus_Write(kWx, 167);
    const std::uint32_t counted = core().windowLine;
    LumoIo_RenderLine(21);
    EXPECT_EQ(core().windowLine, counted) << "WX above 166: no window, no line counted";
}

TEST_F(LumoLcdTest, MonochromeObjectsTenPerLineSortedByXWithPriorityAndFlips) {
    LoadPlain();
    Tiles();
    LumoBus_Write(kBgp, 0xE4);
    LumoBus_Write(kObp0, 0xE4);
    LumoBus_Write(kObp1, 0x1B); // reversed
    LumoBus_Write(kLcdc, 0x93);
    // Eleven objects side by side at columns 0, 8, ... 80. Ten fill columns 0 to 79, and the last,
    // at 80 to 87, exceeds the limit for a line.
    for (std::uint32_t i = 0; i < 11; ++i) {
        Object(i, 16, static_cast<std::uint8_t>(8 + 8 * i), 1, 0);
    }
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{80, 1}, {80, 0}})) << "the eleventh is not drawn";

    // Y 0 moves all 40 entries off the screen, so leftovers from the previous step neither show
    // nor count towards the ten.
    for (std::uint32_t i = 0; i < 40; ++i) {
        Object(i, 0, 0, 0, 0);
    }
    Object(0, 16, 8, 1, 0);
    Object(1, 16, 8, 2, 0);
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{8, 1}, {152, 0}})) << "same X: the lower OAM index on top";
    // Object 0 now covers columns 4 to 11 and object 1 columns 0 to 7. The shared columns 4 to 7
    // go to object 1, whose X is smaller, despite its higher index.
    Object(0, 16, 12, 1, 0);
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{8, 2}, {4, 1}, {148, 0}})) << "the smaller X on top";

    // 0x20 mirrors the tile and 0x10 selects OBP1. In the second object number 3 becomes shade 0
    // and is drawn, while its last two pixels have number 0 and let the background through; both
    // read 0 in the result.
    Object(0, 16, 8, 3, 0x20);
    Object(1, 16, 16, 3, 0x10);
    EXPECT_EQ(MonoLine(0),
              Runs<std::uint8_t>({{2, 0}, {2, 2}, {2, 1}, {2, 3}, {2, 0}, {2, 2}, {2, 1}, {2, 0}, {144, 0}}))
        << "x flip with OBP0; OBP1 reverses the shades; colour 0 transparent";

    // Priority: only over background colour 0.
    m().vram[0][0x1800] = 3;
    // Bit 7 puts the object behind the background. The background reads 3 3 1 1 2 2 0 0, so the
    // solid 1 appears in the last two pixels alone.
    Object(0, 16, 8, 1, 0x80);
    Object(1, 0, 0, 0, 0);
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{2, 3}, {2, 1}, {2, 2}, {2, 1}, {152, 0}}));
}

TEST_F(LumoLcdTest, TallObjectsUseTheTilePairAndFlipVertically) {
    LoadPlain();
    Tiles();
    LumoBus_Write(kObp0, 0xE4);
    LumoBus_Write(kLcdc, 0x97);
    Object(0, 16, 8, 3, 0); // tile 3 & 0xFE: 2 on top, 3 below
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{8, 2}, {152, 0}}));
    EXPECT_EQ(MonoLine(8), Runs<std::uint8_t>({{2, 3}, {2, 1}, {2, 2}, {154, 0}}));
    Object(0, 16, 8, 3, 0x40);
    EXPECT_EQ(MonoLine(0), Runs<std::uint8_t>({{2, 3}, {2, 1}, {2, 2}, {154, 0}}));
    EXPECT_EQ(MonoLine(15), Runs<std::uint8_t>({{8, 2}, {152, 0}}));
}

// A line's objects are found again after OAM changes by any path (a bus write, a DMA copy, the
// machine's memory written between catch-ups), the lines above the last one drawn included.
TEST_F(LumoLcdTest, ObjectsMovedByEveryPathShowOnTheLinesDrawnAfter) {
    enum Path { kDirect, kBus, kDma };
    constexpr std::uint32_t kLine = 456;
    const std::vector<std::uint8_t> shown = Runs<std::uint8_t>({{8, 1}, {152, 0}});
    const std::vector<std::uint8_t> empty(LUMO_SCREEN_WIDTH, 0);
    const auto picture = [&](std::uint32_t y) {
        return std::vector<std::uint8_t>(core().monoPicture[y], core().monoPicture[y] + LUMO_SCREEN_WIDTH);
    };
    for (const Path path : {kDirect, kBus, kDma}) {
        SCOPED_TRACE(path);
        LoadPlain();
        Tiles();
        LumoBus_Write(kBgp, 0xE4);
        LumoBus_Write(kObp0, 0xE4);
        LumoBus_Write(kLcdc, 0x93);
        Object(0, 16 + 100, 8, 1, 0);
        LumoIo_AdvanceLcd(kLine * 154);
        EXPECT_EQ(picture(100), shown);
        EXPECT_EQ(picture(10), empty);
        // Halfway down the next frame, to line 10.
        LumoIo_AdvanceLcd(kLine * 50);
        const std::uint8_t y = 16 + 10;
        if (path == kDirect) {
            m().oam[0] = y;
        } else if (path == kBus) {
            LumoBus_Write(0xFE00, y);
        } else {
            // DMA replaces the whole of OAM, so the current contents are copied to 0xC100 first
            // and just the one Y byte is changed there.
            std::memcpy(m().wram[0] + 0x100, m().oam, sizeof m().oam);
            m().wram[0][0x100] = y;
            LumoBus_Write(0xFF46, 0xC1);
        }
        LumoIo_AdvanceLcd(kLine * 104);
        EXPECT_EQ(picture(100), empty) << "below the move";
        LumoIo_AdvanceLcd(kLine * 50);
        EXPECT_EQ(picture(10), shown) << "above the move, in the next frame";
    }
}

// ---- Colour line renderer -------------------------------------------------------------------

TEST_F(LumoLcdTest, ColourBackgroundUsesTheMapAttributesOfBank1) {
    LoadPlain(true);
    Tiles(0);
    // Tile 1 is solid 1 in bank 0 and solid 3 in bank 1, so the colour tells which bank was read.
    SolidTile(1, 0x10, 3); // tile 1 in bank 1
    // Each colour names its origin: the high byte is the palette and the low digits repeat the
    // number, so 0x0211 is number 1 of palette 2.
    Palette(false, 0, {0x0000, 0x0011, 0x0022, 0x0033});
    Palette(false, 2, {0x0200, 0x0211, 0x0222, 0x0233});
    m().vram[0][0x1800] = 3;
    m().vram[0][0x1801] = 3;
    m().vram[0][0x1802] = 1;
    m().vram[0][0x1803] = 3;
    m().vram[1][0x1801] = 0x22; // palette 2, x flip
    m().vram[1][0x1802] = 0x08; // tile data of bank 1
    m().vram[1][0x1803] = 0x40; // y flip: the pattern is the same in every row
    // Column by column: the pattern in palette 0, the pattern mirrored in palette 2, the solid 3
    // of bank 1, and the pattern again; the rest is tile 0.
    const std::vector<std::uint16_t> expected = Runs<std::uint16_t>({{2, 0x33},
                                                                     {2, 0x11},
                                                                     {2, 0x22},
                                                                     {2, 0x00},
                                                                     {2, 0x200},
                                                                     {2, 0x222},
                                                                     {2, 0x211},
                                                                     {2, 0x233},
                                                                     {8, 0x33},
                                                                     {2, 0x33},
                                                                     {2, 0x11},
                                                                     {2, 0x22},
                                                                     {2, 0x00},
                                                                     {128, 0x00}});
    EXPECT_EQ(ColourLine(0), expected);
    LumoBus_Write(kLcdc, 0x90);
    EXPECT_EQ(ColourLine(0), expected) << "LCDC bit 0 does not turn the colour background off";
}

TEST_F(LumoLcdTest, ColourObjectsKeepOamOrderAndYieldToBackgroundPriority) {
    LoadPlain(true);
    Tiles(0);
    Palette(false, 0, {0x0000, 0x0011, 0x0022, 0x0033});
    // The entry for number 0 is 0x7FFF, which no expected line contains, so an object pixel that
    // should be transparent would show if it were drawn.
    Palette(true, 1, {0x7FFF, 0x1001, 0x1002, 0x1003});
    Palette(true, 2, {0x7FFF, 0x2001, 0x2002, 0x2003});
    LumoBus_Write(kLcdc, 0x93);
    // Object 0 covers columns 4 to 11 and object 1 columns 0 to 7. The monochrome rule would give
    // columns 4 to 7 to the smaller X; here the lower OAM index keeps them.
    Object(0, 16, 12, 1, 0x01);
    Object(1, 16, 8, 2, 0x02);
    EXPECT_EQ(ColourLine(0), Runs<std::uint16_t>({{4, 0x2002}, {8, 0x1001}, {148, 0x0000}}))
        << "OAM order, not X";

    // The background's number 3 tile with its priority bit hides object pixels over non-zero colours.
    m().vram[0][0x1800] = 3;
    m().vram[1][0x1800] = 0x80;
    Object(0, 16, 8, 1, 0x01);
    Object(1, 16, 8, 2, 0x02);
    EXPECT_EQ(ColourLine(0),
              Runs<std::uint16_t>({{2, 0x33}, {2, 0x11}, {2, 0x22}, {2, 0x1001}, {152, 0x0000}}))
        << "the background's priority bit";
    // The map's priority bit is still set, so the object's eight full pixels show that clearing
    // bit 0 of LCDC overrides it.
    LumoBus_Write(kLcdc, 0x92);
    EXPECT_EQ(ColourLine(0), Runs<std::uint16_t>({{8, 0x1001}, {152, 0x0000}}))
        << "LCDC bit 0 clear: objects on top";
    LumoBus_Write(kLcdc, 0x93);
    m().vram[1][0x1800] = 0x00;
    // 0x81 is the priority bit plus palette 1, and the map attribute is cleared first, so the
    // object's own bit alone does the hiding.
    Object(0, 16, 8, 1, 0x81);
    EXPECT_EQ(ColourLine(0),
              Runs<std::uint16_t>({{2, 0x33}, {2, 0x11}, {2, 0x22}, {2, 0x1001}, {152, 0x0000}}))
        << "the object's own priority bit; its hidden pixels still belong to it, so the second never shows";
}

// ---- End of frame ---------------------------------------------------------------------------

TEST_F(LumoLcdTest, FinishedFramesAreCopiedForTheScreenUnlessTheTvMaskHolds) {
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour" : "monochrome");
        LoadPlain(colour);
        m().pictureAvailable = 0;
        // The markers sit in the last pixel of the picture, so a copy that stops early fails.
        core().monoPicture[143][159] = 2;
        core().colourPicture[143][159] = 0x1234;
        core().tvAttributeMap[359] = 3;
        // While the mask is in effect the end of a frame neither copies nor announces a picture.
        // The markers stay in the working pictures, and the second call picks them up.
        m().maskEffective = 1;
        LumoIo_EndFrame();
        EXPECT_EQ(m().pictureAvailable, 0);
        EXPECT_EQ(core().frameShades[143][159], 0);
        m().maskEffective = 0;
        LumoIo_EndFrame();
        EXPECT_EQ(m().pictureAvailable, 1);
        EXPECT_EQ(core().frameColourFlag, colour ? 1 : 0);
        EXPECT_EQ(core().frameLcdOn, 1);
        if (colour) {
            EXPECT_EQ(core().frameColour[143][159], 0x1234);
        } else {
            EXPECT_EQ(core().frameShades[143][159], 2);
            EXPECT_EQ(core().frameAttributeMap[359], 3);
            EXPECT_EQ(core().framePalettes[0][0], 0x6BFF);
        }
        // With the LCD switched off the frame still ends, and it is flagged so that its reader can
        // tell.
        LumoBus_Write(kLcdc, 0x11);
        LumoIo_EndFrame();
        EXPECT_EQ(core().frameLcdOn, 0);
    }
}

TEST_F(LumoLcdTest, TheTvMaskFollowsItsRequestAfterTheCountdown) {
    LoadPlain();
    m().maskRequested = 2;
    m().maskCountdown = 0;
    // With the countdown at 0 the request takes effect during the very next run, even one of a
    // single line.
    LumoCpu_Run(&m(), 1);
    EXPECT_EQ(m().maskEffective, 2);
    m().maskRequested = 0;
    m().maskCountdown = 4;
    // The pending border change is held back together with the mask. With a countdown of 4, four
    // runs keep the old mask, and the fifth applies the new one, clears this value and sets
    // borderReady.
    m().borderChangePending = 0xFF;
    for (int call = 0; call < 4; ++call) {
        LumoCpu_Run(&m(), 1);
        EXPECT_EQ(m().maskEffective, 2) << "call " << call;
    }
    LumoCpu_Run(&m(), 1);
    EXPECT_EQ(m().maskEffective, 0);
    EXPECT_EQ(m().borderChangePending, 0);
    EXPECT_EQ(m().borderReady, 1);
}

} // namespace
} // namespace KorvaneTest
