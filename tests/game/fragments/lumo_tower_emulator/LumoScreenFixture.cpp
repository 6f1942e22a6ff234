/*
 * Builds the made-up data the screen tests draw from and points the emulator's globals at it. A
 * ROM image is built at the first construction and handed to the port again for each test, while
 * the sheet, area, frame, strips and font belong to the fixture object. The constructor first
 * clears the globals, then wires the buffers in, then sets labels and charset, which write through
 * those globals. SetLabel and UseCharset may be called again in a test to replace that default
 * setup.
 */
#include "LumoScreenFixture.h"

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "game/graphics/Text.h"

#include "port/runtime/RomImage.h"

#include <cstring>

namespace KorvaneTest {
namespace {

// Two forms of one place: SetLabel writes the layout bytes at the ROM offset, while BuildScreenRom
// stores pointers built on the address. Change them together.
constexpr std::uint32_t kSegmentRom = 0x15877A0;
constexpr std::uint32_t kSegmentAddress = 0x81500000;
// Where the synthetic layout arrays lie in the segment (x, row, line height, font height, palette).
constexpr std::uint32_t kArrays[5] = {0x100, 0x200, 0x300, 0x400, 0x500};

void PutBe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

std::uint8_t* RomBytes(std::uint32_t offset) {
    // The tests' own copy of the image: they set its layouts in place.
    return const_cast<std::uint8_t*>(Port_RomData()) + offset;
}

std::vector<std::uint8_t> BuildScreenRom() {
    std::vector<std::uint8_t> rom = LumoGameRom();
    std::uint8_t* palettes = rom.data() + LumoTowerData_RomOffset(LUMO_TOWER_TEXT_PALETTES);
    for (std::uint32_t p = 0; p < 12; ++p) {
        for (std::uint32_t i = 0; i < 16; ++i) {
            PutBe16(palettes + p * 32 + i * 2, LumoTestColour(p, i));
        }
    }
    std::uint8_t* colours = rom.data() + LumoTowerData_RomOffset(LUMO_TOWER_STRIP_VALUES);
    for (std::uint32_t g = 0; g < 8; ++g) {
        PutBe16(colours + g * 2, LumoTestGameColour(g));
    }
    std::uint8_t* help = rom.data() + LumoTowerData_RomOffset(LUMO_TOWER_MENU_HELP);
    const std::uint8_t helpList[8] = {5, 7, 13, 8, 0, 9, 9, 9};
    std::memcpy(help, helpList, sizeof helpList);
    std::uint8_t* records = rom.data() + LumoTowerData_RomOffset(LUMO_TOWER_LABEL_LAYOUTS);
    // Fills record 0 with five big-endian pointers, four bytes each: array 1 is stored as 81 50 02
    // 00.
    for (std::uint32_t a = 0; a < 5; ++a) {
        const std::uint32_t address = kSegmentAddress + kArrays[a];
        for (std::uint32_t shift = 0; shift < 4; ++shift) {
            records[4 * a + shift] = static_cast<std::uint8_t>(address >> (24 - 8 * shift));
        }
    }
    return rom;
}

} // namespace

// Palette 2, index 3 gives 0x1007. Index 0 has its alpha bit clear too.
std::uint16_t LumoTestColour(std::uint32_t palette, std::uint32_t index) {
    return index == 0 ? 0 : static_cast<std::uint16_t>(palette << 11 | index << 1 | 1);
}

// Adding 1 keeps entry 0 distinguishable from an empty pixel: it gives 0x0800, with alpha 0.
std::uint16_t LumoTestGameColour(std::uint32_t entry) {
    return static_cast<std::uint16_t>((entry + 1) << 11);
}

LumoScreenTest::LumoScreenTest()
    : mArt(LUMO_FRAME_ART_BYTES), mArea(64 * 1024), mFrame(LUMO_FRAME_WIDTH * LUMO_FRAME_HEIGHT * 2) {
    static const std::vector<std::uint8_t> rom = BuildScreenRom();
    Port::SetRomImageForTests(rom);
    gLumoRunner = LumoRunner{};
    gLumoTower = LumoTower{};
    gLumoScene = LumoScene{};
    gLumoMenu = LumoMenu{};
    gLumoTextMode = 0;
    gLumoTextAltPalette = 0;
    // A pixel's value equals its byte offset plus 1, cut to 16 bits, so the numbers are distinct
    // only within the first 65536 bytes.
    for (std::uint32_t i = 0; i < LUMO_FRAME_ART_BYTES / 2; ++i) {
        PutBe16(&mArt[i * 2], static_cast<std::uint16_t>(i << 1 | 1));
    }
    LumoTower& tower = gLumoTower;
    tower.area.base = mArea.data();
    tower.area.size = static_cast<std::uint32_t>(mArea.size());
    tower.area.frameArt = mArt.data();
    tower.area.machine = mMachine.get();
    for (std::uint32_t n = 0; n < 3; ++n) {
        mStrips[n].assign(sizeof(LumoStrip), 0);
        tower.area.strips[n] = Strip(n);
    }
    m().pictureOffset = 124;
    m().pictureRow = 48;
    // Gives each label a valid empty string and rewrites its layout bytes in the ROM image to the
    // defaults.
    for (std::int32_t n = 0; n < 24; ++n) {
        SetLabel(n, "");
    }
    UseCharset(0);
}

// The globals must let go of the buffers here, because the member vectors and strings are freed
// right after this body.
LumoScreenTest::~LumoScreenTest() {
    gLumoRunner = LumoRunner{};
    gLumoTower = LumoTower{};
    gLumoTextMode = 0;
    gLumoTextAltPalette = 0;
}

// `at` counts bytes and x, y count pixels, hence the halving: at 30056, pixel (3, 1) of an 8-wide
// piece is number 15039, value 30079.
std::uint16_t LumoScreenTest::Sheet(std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t w) {
    return static_cast<std::uint16_t>((at / 2 + static_cast<std::uint32_t>(y * w + x)) << 1 | 1);
}

// Rows are always a frame width apart, so this also reads strips and saved pictures of that width.
std::uint16_t LumoScreenTest::At(const std::uint8_t* picture, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = picture + (y * static_cast<std::int32_t>(LUMO_FRAME_WIDTH) + x) * 2;
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

void LumoScreenTest::SetLabel(std::int32_t n, const std::string& text, std::int32_t x, std::int32_t row,
                              std::int32_t lineHeight, std::int32_t fontHeight, std::int32_t palette) {
    // The pointer is taken after the assignment, since assigning may move the string's storage.
    mLabels[n] = text;
    gLumoTower.labels[n] = mLabels[n].c_str();
    const std::uint32_t at = kSegmentRom;
    // x takes two bytes per label, the other four arrays one.
    PutBe16(RomBytes(at + kArrays[0] + 2 * n), static_cast<std::uint16_t>(x));
    *RomBytes(at + kArrays[1] + n) = static_cast<std::uint8_t>(row);
    *RomBytes(at + kArrays[2] + n) = static_cast<std::uint8_t>(lineHeight);
    *RomBytes(at + kArrays[3] + n) = static_cast<std::uint8_t>(fontHeight);
    *RomBytes(at + kArrays[4] + n) = static_cast<std::uint8_t>(palette);
}

void LumoScreenTest::UseCharset(std::uint8_t flag) {
    mCharset.assign(16 + 96 + 96, 0);
    mCharset[0] = flag;
    // Offsets of the two tables, 16 and 112; each fits in the one byte written here. Characters
    // not listed below map to glyph 0, whose width is 0.
    mCharset[7] = 16;
    mCharset[11] = 16 + 96;
    std::uint8_t* ascii = &mCharset[16];
    ascii['A' - 0x20] = 1;
    ascii['B' - 0x20] = 2;
    ascii['?' - 0x20] = 3;
    ascii['C' - 0x20] = 4;
    ascii['X' - 0x20] = 5;
    std::uint8_t* symbols = &mCharset[16 + 96];
    symbols[0xA3 - 0x90] = 6;
    symbols[0xB0 - 0x90] = 7;
    Charset_Install(mCharset.data(), static_cast<std::uint32_t>(mCharset.size()));

    // The width table's length depends on the flag, and the glyph pixels start right behind it,
    // one byte per pixel and 16 per row.
    const std::uint32_t count = flag != 0 ? 176 : 256;
    const std::uint8_t widths[17] = {0, 3, 5, 2, 4, 6, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    const std::int32_t heights[2] = {10, 12};
    for (std::uint32_t f = 0; f < 2; ++f) {
        std::vector<std::uint8_t>& font = mFonts[f];
        const std::int32_t h = heights[f];
        font.assign(count + 17 * h * 16, 0);
        std::memcpy(font.data(), widths, sizeof widths);
        for (std::uint32_t g = 1; g < 17; ++g) {
            for (std::int32_t r = 0; r < h; ++r) {
                for (std::int32_t c = 0; c < 16; ++c) {
                    // The second font masks the index with 14, so 15 becomes 14 and glyph 2's
                    // index 1 becomes 0, which shows a test which font was drawn.
                    const std::uint8_t index = g == 1 ? (r == 0 ? 0 : 15) : g == 2 ? 1 : 15;
                    // The high nibble is not part of the index.
                    font[count + (g * h + r) * 16 + c] = static_cast<std::uint8_t>(0xA0 | (f == 0 ? index : index & 14));
                }
            }
        }
        gLumoTower.fontWidths[f] = font.data();
        gLumoTower.fontGlyphs[f] = font.data() + count;
    }
    gLumoTower.charset = mCharset.data();
}

// Pieces are packed without gaps between rows, so w * h pixels in a run cover one. Sheet no longer
// predicts the painted pixels.
void LumoScreenTest::PaintPiece(std::uint32_t at, std::int32_t w, std::int32_t h, std::uint16_t value) {
    for (std::int32_t i = 0; i < w * h; ++i) {
        PutBe16(&mArt[at + i * 2], value);
    }
}

} // namespace KorvaneTest
