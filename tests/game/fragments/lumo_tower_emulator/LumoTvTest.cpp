/*
 * Checks the television adapter from the pulses on P1 to the finished output picture. Send packs a
 * command into 16-byte packets and Pulse writes their bits through the bus, so commands pass
 * through the real receiver. Transfer commands read their data from the displayed tiles, which
 * ShowBytes must therefore lay out before the command's transfer is carried out. Attribute and
 * palette results are read from the core, while border data and mask state are read from the
 * machine. The picture tests skip the receiver, filling border, frame and strip data directly
 * before building or composing.
 */
#include "LumoFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoIo.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kP1 = 0xFF00, kTvLcdc = 0xFF40;
constexpr std::uint32_t kColumns = LUMO_TV_COLUMNS, kRows = LUMO_TV_ROWS;

class LumoTvTest : public LumoTest {
  protected:
    // Each test starts from a freshly loaded plain cartridge; tests that loop over modes load it
    // again to get the starting palettes and mask state back.
    void SetUp() override { LoadPlain(); }

    // One packet as a cartridge pulses it: the reset pulse, 128 bits least significant first (P1
    // 0x10 for a one, 0x20 for a zero, 0x30 between), then the stop bit.
    void Pulse(const std::vector<std::uint8_t>& bytes) {
        LumoBus_Write(kP1, 0x00);
        LumoBus_Write(kP1, 0x30);
        for (std::uint32_t bit = 0; bit < 128; ++bit) {
            // A packet shorter than 16 bytes is filled up with zero bits, since the receiver needs
            // all 128.
            const std::uint8_t byte = bit / 8 < bytes.size() ? bytes[bit / 8] : 0;
            LumoBus_Write(kP1, (byte >> (bit & 7)) & 1 ? 0x10 : 0x20);
            LumoBus_Write(kP1, 0x30);
        }
        LumoBus_Write(kP1, 0x20);
        LumoBus_Write(kP1, 0x30);
    }
    // A command: byte 0 (command << 3 | packets announced), then the rest, in as many packets as
    // announced (at least one).
    void Send(std::uint8_t command, std::vector<std::uint8_t> body, std::uint32_t packets = 1) {
        // Command 0x06 with one packet gives 0x06 << 3 | 1 = 0x31 as byte 0.
        body.insert(body.begin(), static_cast<std::uint8_t>(command << 3 | packets));
        // An announced count of 0 still sends one packet, and the resize pads the body with zeros
        // to whole packets.
        const std::uint32_t sent = std::max<std::uint32_t>(packets, 1);
        body.resize(sent * 16, 0);
        for (std::uint32_t p = 0; p < sent; ++p) {
            Pulse({body.begin() + p * 16, body.begin() + (p + 1) * 16});
        }
    }
    std::uint8_t Cell(std::uint32_t x, std::uint32_t y) { return core().tvAttributeMap[y * kColumns + x]; }
    // The assertion leaves this helper at the first wrong cell, so a bad map reports one failure
    // instead of up to 360; the calling test goes on.
    void ExpectMap(const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& expected) {
        for (std::uint32_t y = 0; y < kRows; ++y) {
            for (std::uint32_t x = 0; x < kColumns; ++x) {
                ASSERT_EQ(Cell(x, y), expected(x, y)) << "cell " << x << ", " << y;
            }
        }
    }
    // The 20 x 18 displayed tiles (map at 0x9800, unsigned addressing) hold `bytes` in order.
    void ShowBytes(const std::vector<std::uint8_t>& bytes, bool signedTiles = false) {
        // Bit 4 of LCDC chooses the tile area: 0x91 takes tiles from video RAM offset 0 with
        // unsigned numbers, 0x81 from offset 0x0800 with signed ones.
        LumoBus_Write(kTvLcdc, signedTiles ? 0x81 : 0x91);
        for (std::uint32_t i = 0; i < kColumns * kRows; ++i) {
            // In signed addressing number 0x80 is the lowest tile, at 0x0800, so the numbers start
            // there and wrap: cell 0 shows 0x80 and cell 128 shows 0. The 256 tiles fill the first
            // 256 cells; later cells repeat them.
            const std::uint32_t tile = signedTiles ? (i + 0x80) & 0xFF : i & 0xFF;
            // The map is 32 entries wide but only 20 are displayed, so cell 20 goes to 0x1820, not
            // 0x1814.
            m().vram[0][0x1800 + (i / kColumns) * 32 + i % kColumns] = static_cast<std::uint8_t>(tile);
        }
        for (std::uint32_t i = 0; i < 256 * 16; ++i) {
            const std::uint32_t tile = i / 16;
            const std::uint32_t address = signedTiles ? 0x0800 + tile * 16 : tile * 16;
            m().vram[0][address + i % 16] = i < bytes.size() ? bytes[i] : 0;
        }
    }
    static std::vector<std::uint8_t> Counting(std::size_t size, std::uint32_t seed) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i) {
            // The i >> 8 term makes each 256-byte stretch differ from the one before, as i * 7
            // alone repeats every 256 bytes. Two seeds that differ by one give arrays that differ
            // in every byte, so a copy from the wrong screen is noticed.
            bytes[i] = static_cast<std::uint8_t>(i * 7 + seed + (i >> 8));
        }
        return bytes;
    }
    // Runs one frame of the looping cartridge; true when it was handed over.
    bool FrameShown() {
        // Cleared first, so a flag left from an earlier frame cannot count as this one. A frame is
        // 154 lines, the 144 visible ones and 10 of vertical blank.
        m().pictureAvailable = 0;
        LumoCpu_Run(&m(), 154);
        return m().pictureAvailable != 0;
    }
};

// ---- The receiver ----------------------------------------------------------------------------

TEST_F(LumoTvTest, ACommandRunsAfterAsManyPacketsAsItsFirstByteAnnounces) {
    // Division by column 5: palettes 1 before, 2 on, 3 after.
    Send(0x06, {0x1B, 0x05});
    EXPECT_EQ(Cell(4, 0), 1);
    EXPECT_EQ(Cell(5, 0), 2);
    EXPECT_EQ(Cell(6, 17), 3);

    // Seven packets of cells: nothing happens until the seventh has arrived.
    std::vector<std::uint8_t> body = {0x07 << 3 | 7, 0, 0, 104, 1, 0}; // from 0, 0: 360 cells
    body.resize(112, 0xFF);                                            // every one palette 3
    // The 360 cells take 90 bytes at four cells a byte, and with the 6 bytes before them they end
    // exactly with the sixth packet. The seventh is only padding, so the unchanged map shows that
    // the announced count decides when the command runs, not the amount of data.
    for (std::uint32_t p = 0; p < 6; ++p) {
        Pulse({body.begin() + p * 16, body.begin() + (p + 1) * 16});
    }
    EXPECT_EQ(Cell(0, 0), 1) << "six of seven packets";
    Pulse({body.begin() + 96, body.end()});
    EXPECT_EQ(Cell(0, 0), 3);
    EXPECT_EQ(Cell(19, 17), 3);

    // A count of 0 in byte 0 still makes a one-packet command.
    Send(0x06, {0x00, 0x00}, 0);
    EXPECT_EQ(Cell(19, 17), 0);
}

TEST_F(LumoTvTest, OnlyChangesFromIdleToOneLineCountAsBits) {
    // Bits without a reset pulse first are not taken; 0x10 -> 0x20 is no bit either.
    for (int i = 0; i < 200; ++i) {
        LumoBus_Write(kP1, 0x10);
        LumoBus_Write(kP1, 0x20);
        LumoBus_Write(kP1, 0x30);
    }
    EXPECT_EQ(core().tvBitCount, 0);
    // After the reset pulse, idle to 0x10 is a one, 0x10 to 0x20 is nothing, and idle to 0x20 is a
    // zero. That makes two bits, with the one in bit 0 of the first byte.
    LumoBus_Write(kP1, 0x00);
    LumoBus_Write(kP1, 0x30);
    LumoBus_Write(kP1, 0x10);
    LumoBus_Write(kP1, 0x20);
    LumoBus_Write(kP1, 0x30);
    LumoBus_Write(kP1, 0x20);
    EXPECT_EQ(core().tvBitCount, 2);
    EXPECT_EQ(core().tvPacket[0], 0x01);

    // On the colour hardware P1 writes reach no adapter.
    LoadPlain(true);
    Send(0x06, {0x1B, 0x05});
    EXPECT_EQ(Cell(0, 0), 0);
}

TEST_F(LumoTvTest, PlayerCommandCountsIdsOnRisingSelectLines) {
    struct Case {
        std::uint8_t value;
        std::vector<std::uint8_t> ids;
    };
    // The id steps up and wraps at the number of players: code 0 stays at 0, code 1 alternates
    // between 1 and 0, code 3 runs through 1, 2, 3, 0. Code 2 counts like code 1.
    const Case cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 1, 0}}, {2, {1, 0, 1}}, {3, {1, 2, 3, 0, 1}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        // Cleared so that only a one-player command, value 0, can set it. This is the request the
        // first-generation save repair waits for.
        m().onePlayerRequest = 0;
        Send(0x11, {k.value});
        EXPECT_EQ(m().tvPlayersCode, k.value);
        EXPECT_EQ(m().onePlayerRequest, k.value == 0 ? 1 : 0);
        EXPECT_EQ(LumoBus_Read(kP1) & 0x0F, 0x0F) << "id 0 after the command";
        for (std::uint8_t id : k.ids) {
            // Going from 0x10 to 0x30 raises bit 5, which is the step to the next id. With both
            // lines high the low four bits read as 0x0F ^ id, so id 1 reads 0xFE and id 3 reads
            // 0xFC.
            LumoBus_Write(kP1, 0x10);
            LumoBus_Write(kP1, 0x30);
            EXPECT_EQ(m().tvPlayerId, id);
            EXPECT_EQ(LumoBus_Read(kP1), 0xF0 | (0x0F ^ id)) << "both lines high show the id";
        }
        // From 0x20 to 0x30 only bit 4 rises, and that must not move the id.
        LumoBus_Write(kP1, 0x20);
        LumoBus_Write(kP1, 0x30);
        EXPECT_EQ(m().tvPlayerId, k.ids.back()) << "bit 5 was already set";
    }
    // While a packet is being received the select lines carry bits, not id steps.
    LumoBus_Write(kP1, 0x00);
    LumoBus_Write(kP1, 0x30);
    const std::uint8_t before = m().tvPlayerId;
    LumoBus_Write(kP1, 0x10);
    LumoBus_Write(kP1, 0x30);
    EXPECT_EQ(m().tvPlayerId, before);
}

// ---- Commands --------------------------------------------------------------------------------

TEST_F(LumoTvTest, AttributeCommandsColourTheirCells) {
    using Map = std::function<std::uint8_t(std::uint32_t, std::uint32_t)>;
    const auto inRect = [](std::uint32_t x, std::uint32_t y) { return x >= 2 && x <= 5 && y >= 2 && y <= 5; };
    // The edge is the outermost ring of cells and belongs to the rectangle, whose corners are
    // inclusive.
    const auto onEdge = [&](std::uint32_t x, std::uint32_t y) {
        return inRect(x, y) && (x == 2 || x == 5 || y == 2 || y == 5);
    };
    struct Case {
        const char* name;
        std::uint8_t command;
        std::vector<std::uint8_t> body;
        Map expected;
    };
    // A block is a control byte, a palette byte and two corners. Control bits 0, 1 and 2 enable
    // inside, edge and outside, whose palettes are bits 0-1, 2-3 and 4-5: 0x39 means 1, 2 and 3.
    // With only the inside or only the outside enabled, the edge takes that palette as well.
    // Corner bytes keep their low five bits, so 0x24, 0x23 is cell 4, 3.
    const Case cases[] = {
        {"block: inside and edge",
         0x04,
         {1, 0x01, 0x01, 2, 2, 5, 5},
         [&](auto x, auto y) -> std::uint8_t { return inRect(x, y) ? 1 : 0; }},
        {"block: edge only",
         0x04,
         {1, 0x02, 0x08, 2, 2, 5, 5},
         [&](auto x, auto y) -> std::uint8_t { return onEdge(x, y) ? 2 : 0; }},
        {"block: outside and edge",
         0x04,
         {1, 0x04, 0x30, 2, 2, 5, 5},
         [&](auto x, auto y) -> std::uint8_t { return inRect(x, y) && !onEdge(x, y) ? 0 : 3; }},
        {"block: all three",
         0x04,
         {1, 0x07, 0x39, 2, 2, 5, 5},
         [&](auto x, auto y) -> std::uint8_t { return !inRect(x, y)  ? 3
                                                      : onEdge(x, y) ? 2
                                                                     : 1; }},
        {"blocks: the second over the first, coordinates masked",
         0x04,
         {2, 0x01, 0x01, 2, 2, 5, 5, 0x01, 0x02, 0x24, 0x23, 0x24, 0x23},
         [&](auto x, auto y) -> std::uint8_t { return x == 4 && y == 3 ? 2
                                                      : inRect(x, y)   ? 1
                                                                       : 0; }},
        {"lines: row 3, column 19, row 31 as 17",
         0x05,
         {3, 0x80 | 0x40 | 3, 0x20 | 19, 0x80 | 0x60 | 31},
         [](auto x, auto y) -> std::uint8_t {
             // Bit 7 makes a line a row, bits 5-6 are its palette and the low five bits its
             // position, with a row past the end moved to 17. Later lines cover earlier ones,
             // which is why column 19 wins over row 3 but loses to row 17.
             return y == 17 ? 3 : x == 19 ? 1 : y == 3 ? 2 : 0;
         }},
        {"division by row",
         0x06,
         {0x40 | 0x1B, 0x24},
         [](auto, auto y) -> std::uint8_t { return y < 4    ? 1
                                                   : y == 4 ? 2
                                                            : 3; }},
        {"cells right then down, wrapping",
         0x07,
         {18, 17 + 18, 4, 0, 0, 0x6C},
         [](auto x, auto y) -> std::uint8_t {
             // Row 35 wraps by 18 to row 17. The data byte is read from its top pair down, so 0x6C
             // gives 1, 2, 3, 0. After column 19 of the last row the run goes on at 0, 0.
             return y == 17 && x == 18 ? 1 : y == 17 && x == 19 ? 2 : y == 0 && x == 0 ? 3 : 0;
         }},
        {"cells down then right",
         0x07,
         {39, 16, 3, 0, 1, 0xE4},
         [](auto x, auto y) -> std::uint8_t {
             // Column 39 wraps by 20 to 19. 0xE4 gives 3, 2, 1, 0, but the count of 3 ends the run
             // before the last pair. Below row 17 the run moves to the next column, which after 19
             // is column 0.
             return x == 19 && y == 16 ? 3 : x == 19 && y == 17 ? 2 : x == 0 && y == 0 ? 1 : 0;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Starting from zeros, a cell the command leaves alone must read 0 in the expected map.
        std::memset(core().tvAttributeMap, 0, sizeof core().tvAttributeMap);
        // Byte 0 takes one of a packet's 16 bytes, so a body of up to 15 bytes fits in one packet.
        Send(k.command, k.body, k.body.size() > 15 ? 2 : 1);
        ExpectMap(k.expected);
    }
}

TEST_F(LumoTvTest, PaletteCommandsSetTheirPairsAndShareColourZero) {
    struct Case {
        std::uint8_t command;
        std::uint32_t first, second;
    };
    // Each command sets two palettes: 0 and 1, 2 and 3, 0 and 3, or 1 and 2. Its seven colours,
    // low byte first, are the shared colour 0, three for the first palette and three for the
    // second. The first is sent as 0x8111 and must be kept as 0x0111.
    for (const Case& k : {Case{0, 0, 1}, Case{1, 2, 3}, Case{2, 0, 3}, Case{3, 1, 2}}) {
        SCOPED_TRACE(k.command);
        // Palettes outside the pair are compared with their values after loading, so the colours
        // of the previous command must be gone.
        LoadPlain();
        Send(k.command, {0x11, 0x81, 0x22, 0x02, 0x33, 0x03, 0x44, 0x04, 0x55, 0x05, 0x66, 0x06, 0x77, 0x07});
        const std::uint16_t first[4] = {0x0111, 0x0222, 0x0333, 0x0444};
        const std::uint16_t second[4] = {0x0111, 0x0555, 0x0666, 0x0777};
        for (std::uint32_t p = 0; p < 4; ++p) {
            EXPECT_EQ(core().tvPalettes[p][0], 0x0111) << "colour 0 of palette " << p << ", bit 15 dropped";
        }
        for (std::uint32_t i = 1; i < 4; ++i) {
            EXPECT_EQ(core().tvPalettes[k.first][i], first[i]);
            EXPECT_EQ(core().tvPalettes[k.second][i], second[i]);
        }
        for (std::uint32_t p = 0; p < 4; ++p) {
            if (p != k.first && p != k.second) {
                EXPECT_EQ(core().tvPalettes[p][1], 0x4B15) << "palette " << p << " keeps its colours";
            }
        }
    }
    // Unknown commands and byte 0 of 0xC0 and above change nothing.
    LoadPlain();
    Send(0x08, {0x11, 0x01});
    // Command 0x18 with one packet makes byte 0 0xC1, and 0x1F makes it 0xF9.
    Send(0x18, {0x11, 0x01});
    Send(0x1F, {0x11, 0x01});
    EXPECT_EQ(core().tvPalettes[0][0], 0x6BFF);
}

TEST_F(LumoTvTest, StoredPalettesAndAttributeFilesComeInByScreenTransfer) {
    // The system palettes through a transfer: palette n holds colours n, n + 1, n + 2, n + 3.
    std::vector<std::uint8_t> palettes(4096);
    // 512 palettes of four two-byte colours fill the 4,096 bytes exactly; i / 4 is the palette and
    // i % 4 the colour in it.
    for (std::uint32_t i = 0; i < 2048; ++i) {
        palettes[i * 2] = static_cast<std::uint8_t>(i / 4 + i % 4);
        palettes[i * 2 + 1] = static_cast<std::uint8_t>((i / 4 + i % 4) >> 8);
    }
    ShowBytes(palettes);
    Send(0x0B, {});
    LumoIo_EndFrame();
    // The sent data is not zero at this entry, so a 0 shows that the copy has not happened yet.
    EXPECT_EQ(core().tvSystemPalettes[8], 0) << "not yet at the first end of frame";
    LumoIo_EndFrame();
    EXPECT_EQ(0, std::memcmp(core().tvSystemPalettes, palettes.data(), 4096));
    EXPECT_EQ(0, std::memcmp(m().tvSystemPalettes, palettes.data(), 4096));

    // Attribute files through the signed tile area: 4,050 bytes; file 44 is all palette 2.
    std::vector<std::uint8_t> files(4096, 0x00);
    // A file is 90 bytes, 360 cells at four a byte, and 45 files make 4,050 bytes. 0xAA is palette
    // 2 four times.
    std::fill(files.begin() + 44 * 90, files.begin() + 45 * 90, 0xAA);
    files[4050] = 0x55; // beyond the files
    ShowBytes(files, true);
    Send(0x15, {});
    LumoIo_EndFrame();
    LumoIo_EndFrame();
    EXPECT_EQ(0, std::memcmp(m().tvAttributeFiles, files.data(), 4050));

    // Palette set 3, 511, 0, 256 with attribute file 44; then file 0 by the attribute command.
    Send(0x0A, {3, 0, 0xFF, 1, 0, 0, 0, 1, 0x80 | 44});
    EXPECT_EQ(core().tvPalettes[0][0], 3);
    EXPECT_EQ(core().tvPalettes[0][3], 6);
    // System palette 511 holds 511, 512 and so on, but its colour 0 gives way to that of the first
    // palette in the set, here 3.
    EXPECT_EQ(core().tvPalettes[1][0], 3) << "colour 0 shared";
    EXPECT_EQ(core().tvPalettes[1][1], 512);
    EXPECT_EQ(core().tvPalettes[3][2], 258);
    ExpectMap([](auto, auto) -> std::uint8_t { return 2; });
    Send(0x16, {45});
    EXPECT_EQ(Cell(0, 0), 2) << "file 45 does not exist";
    Send(0x16, {0});
    ExpectMap([](auto, auto) -> std::uint8_t { return 0; });
}

TEST_F(LumoTvTest, BorderTransfersWaitTwoFramesOrTheNextTransferOrAReset) {
    const std::vector<std::uint8_t> first = Counting(4096, 1), second = Counting(4096, 2);
    ShowBytes(first);
    Send(0x13, {0x00});
    EXPECT_EQ(m().borderChangePending, 0xFF);
    // The screen is changed while the first transfer is still waiting. The second command carries
    // the first one out before it starts waiting itself, so the first half of the tiles receives
    // the new bytes.
    ShowBytes(second);
    Send(0x13, {0x01});
    EXPECT_EQ(0, std::memcmp(m().borderTiles, second.data(), 4096))
        << "the first transfer reads the screen when the second command comes";
    // The second transfer goes to the upper 4,096 bytes and is still waiting; its first byte is 2,
    // so a 0 shows nothing was copied.
    EXPECT_EQ(m().borderTiles[4096], 0);
    LumoCpu_Reset(&m());
    EXPECT_EQ(0, std::memcmp(m().borderTiles + 4096, second.data(), 4096)) << "the reset performs the second";

    const std::vector<std::uint8_t> map = Counting(4096, 3);
    ShowBytes(map);
    Send(0x14, {});
    LumoIo_EndFrame();
    LumoIo_EndFrame();
    // The same screen supplies both parts: 2,048 bytes of border map, then 128 bytes of palettes.
    EXPECT_EQ(0, std::memcmp(m().borderMap, map.data(), 2048));
    EXPECT_EQ(0, std::memcmp(m().borderPalettes, map.data() + 2048, 128));
    EXPECT_EQ(core().tvTransferCountdown, 0);
}

TEST_F(LumoTvTest, MaskedFramesAreWithheldUntilFourCallsAfterTheCancel) {
    for (std::uint8_t mask : {1, 2, 3}) {
        SCOPED_TRACE(mask);
        LoadPlain();
        // Mode 3 is the state that cancelling the mask turns into 7.
        m().colourMode = 3;
        EXPECT_TRUE(FrameShown());
        Send(0x17, {mask});
        EXPECT_EQ(core().tvMaskMode, mask);
        EXPECT_FALSE(FrameShown());
        EXPECT_FALSE(FrameShown());
        Send(0x17, {0});
        EXPECT_EQ(m().colourMode, 7) << "the colour-capable cartridge goes to colour";
        // The cancel starts a countdown of 4, so four more frames are withheld and the fifth is
        // handed over.
        for (int call = 0; call < 4; ++call) {
            EXPECT_FALSE(FrameShown()) << "call " << call;
        }
        EXPECT_TRUE(FrameShown());
    }
    // The palette set and attribute commands cancel it too; a border sent meanwhile becomes ready.
    LoadPlain();
    Send(0x17, {1});
    FrameShown();
    Send(0x14, {});
    // Bit 6 of the last byte cancels the mask; bit 7 is clear, so no attribute file is applied.
    // The border transfer sent just before finishes during the following frames.
    Send(0x0A, {0, 0, 0, 0, 0, 0, 0, 0, 0x40});
    for (int call = 0; call < 5; ++call) {
        FrameShown();
    }
    EXPECT_EQ(m().maskEffective, 0);
    EXPECT_EQ(m().borderReady, 1);
    Send(0x17, {1});
    FrameShown();
    // File 50 is past the last file, 44, yet bit 6 still cancels the mask and starts the
    // countdown.
    Send(0x16, {0x40 | 50});
    EXPECT_EQ(m().maskRequested, 0);
    EXPECT_EQ(m().maskCountdown, 4);
}

// ---- Border and output picture ---------------------------------------------------------------

class LumoTvPictureTest : public LumoTvTest {
  protected:
    void SetUp() override {
        LumoTvTest::SetUp();
        // The 0xEE filling marks pixels that composing did not write.
        mFrame.assign(LUMO_FRAME_WIDTH * LUMO_FRAME_HEIGHT * 2, 0xEE);
        mTask.frame = mFrame.data();
        // The top byte of the tint fades the border and the next one the screen; 64 is full
        // brightness.
        mTask.tint = 64u << 24 | 64u << 16;
    }
    std::uint16_t Frame(std::uint32_t row, std::uint32_t column) const {
        const std::size_t at = (row * LUMO_FRAME_WIDTH + column) * 2;
        // The field starts at frame row 8, column 14, so the screen's corner at field 48, 40 is
        // frame column 62, row 48.
        return static_cast<std::uint16_t>(mFrame[at] << 8 | mFrame[at + 1]);
    }
    // A pixel of the 256 x 224 output field.
    std::uint16_t Field(std::uint32_t x, std::uint32_t y) const { return Frame(8 + y, 14 + x); }

    std::vector<std::uint8_t> mFrame;
    LumoPictureTask mTask{};
};

TEST_F(LumoTvPictureTest, BorderConvertsTilesWithFlipsAndPalettesInTheOutputFormat) {
    core().tvPalettes[0][0] = 0x7C00; // blue
    for (std::uint32_t p = 0; p < 4; ++p) {
        for (std::uint32_t c = 0; c < 16; ++c) {
            // Console colours have red in the low five bits and are stored low byte first. The
            // output has red on top and bit 0 set, high byte first, so R 3, B 1 becomes 3 << 11 |
            // 1 << 1 | 1 = 0x1803.
            const std::uint16_t colour = static_cast<std::uint16_t>(p << 10 | c); // B = p, R = c
            m().borderPalettes[(p * 16 + c) * 2] = static_cast<std::uint8_t>(colour);
            m().borderPalettes[(p * 16 + c) * 2 + 1] = static_cast<std::uint8_t>(colour >> 8);
        }
    }
    // Tile 5: row 0 colours 1 2 3 ... 8 (bit planes), row 7 colour 15 in its first pixel.
    std::uint8_t* tile = m().borderTiles + 5 * 32;
    // Planes 0 and 1 of a row are in bytes 0 and 1, planes 2 and 3 sixteen bytes further on, and
    // the leftmost pixel is bit 7. The eight different colours make a mirrored row easy to tell.
    for (std::uint32_t x = 0; x < 8; ++x) {
        const std::uint32_t colour = x + 1, bit = 7 - x;
        tile[0] |= static_cast<std::uint8_t>((colour & 1) << bit);
        tile[1] |= static_cast<std::uint8_t>(((colour >> 1) & 1) << bit);
        tile[16] |= static_cast<std::uint8_t>(((colour >> 2) & 1) << bit);
        tile[17] |= static_cast<std::uint8_t>(((colour >> 3) & 1) << bit);
    }
    tile[14] = tile[15] = tile[30] = tile[31] = 0x80;
    // The attribute byte holds the palette in bits 2-3, the mirror flag in bit 6 and the
    // upside-down flag in bit 7. Bit 4 must be set for the tile to show at all.
    const auto setEntry = [&](std::uint32_t column, std::uint32_t row, std::uint8_t attribute) {
        m().borderMap[(row * 32 + column) * 2] = 5;
        m().borderMap[(row * 32 + column) * 2 + 1] = attribute;
    };
    setEntry(0, 0, 0x10 | 0x04);        // palette 1
    setEntry(1, 0, 0x10 | 0x08 | 0x40); // palette 2, mirrored
    setEntry(2, 0, 0x10 | 0x80);        // palette 0, upside down
    setEntry(3, 0, 0x0C);               // bit 4 clear: index 0
    setEntry(31, 27, 0x10);             // the last visible entry

    auto border = std::make_unique<LumoBorderPicture>();
    // Filled with a pattern first, so that entries the builder should clear cannot be zero by
    // chance.
    std::memset(border.get(), 0xAB, sizeof *border);
    LumoTv_BuildBorder(&m(), border.get());
    const auto colourAt = [&](std::uint32_t index) {
        return static_cast<std::uint16_t>(border->palette[index * 2] << 8 | border->palette[index * 2 + 1]);
    };
    EXPECT_EQ(colourAt(0), 0x003F) << "colour 0 from the adapter's palette 0";
    EXPECT_EQ(colourAt(48), 0x003F);
    EXPECT_EQ(colourAt(16 + 3), 0x1803) << "R 3, B 1";
    EXPECT_EQ(colourAt(63), 0x7807) << "R 15, B 3";
    EXPECT_EQ(colourAt(64), 0) << "unused entries cleared";
    // An index is palette * 16 + colour, so palette 1, colour 1 is 17, while colour 0 stays 0 in
    // any palette.
    EXPECT_EQ(border->indexes[0][0], 16 + 1);
    EXPECT_EQ(border->indexes[0][7], 16 + 8);
    EXPECT_EQ(border->indexes[0][8], 32 + 8) << "mirrored";
    EXPECT_EQ(border->indexes[0][15], 32 + 1);
    EXPECT_EQ(border->indexes[0][16], 0 + 15) << "upside down: row 7 on top";
    EXPECT_EQ(border->indexes[0][17], 0);
    EXPECT_EQ(border->indexes[7][16], 1);
    EXPECT_EQ(border->indexes[0][24], 0) << "bit 4 clear";
    EXPECT_EQ(border->indexes[1][0], 0) << "colour 0 stays index 0";
    // Map entry 31, 27 begins at pixel 248, 216. Row 7 of its tile is therefore the picture's last
    // row, 223.
    EXPECT_EQ(border->indexes[216][248], 1);
    EXPECT_EQ(border->indexes[223][248], 15);
}

TEST_F(LumoTvPictureTest, PictureHasItsBorderScreenStripAndFades) {
    auto border = std::make_unique<LumoBorderPicture>();
    std::memset(border.get(), 0, sizeof *border);
    border->palette[2] = 0xF8;
    border->palette[3] = 0x01; // index 1: full red
    border->palette[4] = 0x07;
    border->palette[5] = 0xC1; // index 2: full green
    border->indexes[0][0] = 1;
    border->indexes[223][255] = 2;
    border->indexes[40][47] = 2;
    // The screen covers field columns 48 to 207 and rows 40 to 183, so this pixel lies beneath its
    // top left corner while the one at 47 stays visible.
    border->indexes[40][48] = 1; // under the screen: never shown
    // Monochrome frame: shade 3 at the screen's top left, palette 2 in the last cell.
    core().frameColourFlag = 0;
    core().frameLcdOn = 1;
    core().frameShades[0][0] = 3;
    core().frameShades[143][159] = 1;
    // Cell 359 is column 19, row 17, the cell that holds the screen's last pixel at 159, 143.
    core().frameAttributeMap[359] = 2;
    core().framePalettes[0][3] = 0x001F; // red
    core().framePalettes[2][1] = 0x7FFF; // white
    mTask.border = border.get();
    auto strip = std::make_unique<LumoStrip>();
    std::memset(strip.get(), 0, sizeof *strip);
    // The strip is 320 two-byte pixels by 16 rows and lands on frame rows 208 to 223.
    strip->pixels[0][0] = 0x12;
    strip->pixels[0][1] = 0x35;
    strip->pixels[15][639] = 0x01; // transparent
    strip->pixels[15][637] = 0x00; // 0x0000: transparent too
    mTask.strip = strip.get();

    LumoTv_ComposePicture(&m(), &mTask);
    EXPECT_EQ(Frame(7, 14), 0xEEEE) << "above the field";
    EXPECT_EQ(Field(0, 0), 0xF801);
    EXPECT_EQ(Field(255, 223), 0x07C1);
    EXPECT_EQ(Field(47, 40), 0x07C1);
    EXPECT_EQ(Field(1, 0), 0x0000) << "index 0 of an empty palette";
    EXPECT_EQ(Field(48, 40), 0xF801) << "screen top left: palette 0, shade 3";
    EXPECT_EQ(Frame(48, 62), 0xF801) << "the screen at frame column 62, row 48";
    EXPECT_EQ(Field(207, 183), 0xFFFF) << "screen bottom right: palette 2, shade 1";
    EXPECT_EQ(Field(208, 183), 0x0000);
    EXPECT_EQ(Frame(208, 0), 0x1235) << "the strip covers all 320 columns";
    // These two columns lie right of the field, which ends at column 269, so transparent strip
    // pixels leave the 0xEE filling in view.
    EXPECT_EQ(Frame(223, 319), 0xEEEE);
    EXPECT_EQ(Frame(223, 318), 0xEEEE);

    struct Fade {
        std::uint32_t tint;
        std::uint16_t borderRed, screenRed;
    };
    // Each channel is multiplied by the fade and divided by 64: 31 * 32 / 64 = 15 gives 0x7801,
    // and 31 * 16 / 64 = 7 gives 0x3801. Values above 64 count as full brightness, and bit 0 is
    // not faded.
    const Fade fades[] = {
        {32u << 24 | 64u << 16, 0x7801, 0xF801}, // half border: R 15
        {64u << 24 | 16u << 16, 0xF801, 0x3801}, // screen at a quarter: R 7
        {0u << 24 | 0u << 16, 0x0001, 0x0001},   // both black, bit 0 as it was
        {200u << 24 | 100u << 16, 0xF801, 0xF801},
    };
    for (const Fade& f : fades) {
        SCOPED_TRACE(f.tint);
        mTask.tint = f.tint;
        LumoTv_ComposePicture(&m(), &mTask);
        EXPECT_EQ(Field(0, 0), f.borderRed);
        EXPECT_EQ(Field(48, 40), f.screenRed);
    }
}

TEST_F(LumoTvPictureTest, ScreenPixelsByHardwareModeAndLcd) {
    core().frameColour[0][0] = 0x03E0; // green
    core().frameShades[0][0] = 3;
    core().frameAttributeMap[0] = 1;
    core().framePalettes[1][0] = 0x001F;
    core().framePalettes[1][3] = 0x7C00;
    struct Case {
        const char* name;
        std::uint8_t colourMode;
        std::int32_t colourFlag, lcdOn;
        std::uint16_t expected;
    };
    // The first pixel has a different colour in each source: green in the colour frame, blue for
    // shade 3 of palette 1, red for that palette's colour 0. The result thus tells which source
    // was used. With the LCD off, colour hardware shows white, while a monochrome frame falls back
    // to colour 0 of the cell's palette.
    const Case cases[] = {
        {"colour hardware", 2, 1, 1, 0x07C1},
        {"colour hardware, LCD off: white", 2, 1, 0, 0xFFFF},
        {"monochrome", 1, 0, 1, 0x003F},
        {"monochrome, LCD off: the cell palette's colour 0", 1, 0, 0, 0xF801},
        {"mode 3: white", 3, 0, 1, 0xFFFF},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        m().colourMode = k.colourMode;
        core().frameColourFlag = k.colourFlag;
        core().frameLcdOn = k.lcdOn;
        LumoTv_ComposePicture(&m(), &mTask);
        EXPECT_EQ(Field(48, 40), k.expected);
        // Without a border picture the surround is black with bit 0 set, not left as it was.
        EXPECT_EQ(Field(0, 0), 0x0001) << "no border picture";
        EXPECT_EQ(Field(255, 223), 0x0001);
    }
}

} // namespace
} // namespace KorvaneTest
