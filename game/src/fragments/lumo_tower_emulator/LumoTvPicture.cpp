// The TV adapter's pictures: the border the cartridge sent, converted into a border picture, and the
// 256 x 224 output picture of each frame (border, the handheld's screen in its palettes, the fades
// and the status strip).

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Builds the adapter's border and composes the final picture from it. LumoTv_BuildBorder decodes
// the tiles, map and palettes the cartridge sent into one palette index per pixel.
// LumoTv_ComposePicture turns such a border, or none, into big-endian 16-bit pixels, has
// ComposeScreenRow fill in the handheld's rows, and lays the status strip on top. Fades are
// applied to colours before they are stored, because Stored may swap the bytes.
constexpr std::uint32_t kFramePitch = LUMO_FRAME_WIDTH * 2;
constexpr std::uint32_t kFirstRow = 8, kFirstColumn = 14;
constexpr std::uint32_t kScreenTop = 40, kScreenLeft = 48;
constexpr std::uint32_t kScreenBottom = kScreenTop + LUMO_SCREEN_HEIGHT;
constexpr std::uint32_t kStripRow = 208;
constexpr std::uint32_t kFullBrightness = 64;
// The lowest bit is alpha, so the filler used without a border is opaque black.
constexpr std::uint16_t kNoBorder = 0x0001, kWhite = 0xFFFF;

// A handheld 15-bit colour (R bits 0-4, G 5-9, B 10-14) in the picture format, opaque.
constexpr std::uint16_t FromHandheld(std::uint16_t colour) {
    // Green moves to bits 6-10 and bit 0 is the alpha: pure red 0x001F becomes 0xF801.
    return static_cast<std::uint16_t>((colour & 0x1F) << 11 | ((colour >> 5) & 0x1F) << 6 |
                                      ((colour >> 10) & 0x1F) << 1 | 1);
}

// R, G and B times level / 64; the alpha bit as given.
constexpr std::uint16_t Darken(std::uint16_t colour, std::uint32_t level, std::uint16_t alpha) {
    // Rounds down: 31 at level 32 gives 15. Callers come here only below 64; a higher level could
    // push a channel out of its five bits.
    const std::uint32_t r = ((colour >> 11) & 0x1F) * level / kFullBrightness;
    const std::uint32_t g = ((colour >> 6) & 0x1F) * level / kFullBrightness;
    const std::uint32_t b = ((colour >> 1) & 0x1F) * level / kFullBrightness;
    return static_cast<std::uint16_t>(r << 11 | g << 6 | b << 1 | alpha);
}

// The value whose bytes in memory are the colour big-endian.
constexpr std::uint16_t Stored(std::uint16_t colour) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::uint16_t>(colour >> 8 | colour << 8);
    } else {
        return colour;
    }
}

// x counts pixels, and the value must already have gone through Stored.
void Put(std::uint8_t* row, std::uint32_t x, std::uint16_t stored) {
    std::memcpy(row + x * 2, &stored, sizeof stored);
}

// Takes a colour in picture format and returns it ready for Put. While fading, the result is
// always opaque.
struct ScreenColours {
    std::uint32_t level;
    bool fading;

    std::uint16_t operator()(std::uint16_t colour) const {
        return Stored(fading ? Darken(colour, level, 1) : colour);
    }
};

void ComposeScreenRow(const LumoCore& core, const LumoMachine* machine, std::uint32_t y,
                      const ScreenColours& colours, const std::uint16_t* monoColours, std::uint8_t* out) {
    // A blank screen is white for colour mode 3 and for a colour frame with the display off. It
    // passes through colours, so it fades like any other content.
    if (machine->colourMode == 3 || (core.frameColourFlag != 0 && core.frameLcdOn == 0)) {
        const std::uint16_t white = colours(kWhite);
        for (std::uint32_t x = 0; x < LUMO_SCREEN_WIDTH; ++x) {
            Put(out, x, white);
        }
    } else if (core.frameColourFlag != 0) {
        const std::uint16_t* line = core.frameColour[y];
        for (std::uint32_t x = 0; x < LUMO_SCREEN_WIDTH; ++x) {
            Put(out, x, colours(FromHandheld(line[x])));
        }
    } else {
        const std::uint8_t* shades = core.frameShades[y];
        const std::uint8_t* cells = core.frameAttributeMap + (y / 8) * LUMO_TV_COLUMNS;
        // With the display off, a monochrome frame shows shade 0 of the palette in each cell
        // instead of plain white.
        const std::uint8_t shadeMask = core.frameLcdOn != 0 ? 3 : 0;
        for (std::uint32_t x = 0; x < LUMO_SCREEN_WIDTH; ++x) {
            // Four entries per palette: palette 2 with shade 3 reads entry 11.
            Put(out, x, monoColours[(cells[x / 8] & 3) * 4 + (shades[x] & shadeMask)]);
        }
    }
}

} // namespace

extern "C" {

void LumoTv_BuildBorder(const LumoMachine* machine, LumoBorderPicture* border) {
    std::memset(border->palette, 0, sizeof border->palette);
    // The first entry in each of the four border palettes takes the screen's common colour 0, not
    // the one sent with the border.
    const std::uint16_t shared = FromHandheld(gLumoCore.tvPalettes[0][0]);
    for (std::uint32_t entry = 0; entry < 64; ++entry) {
        const std::uint8_t* source = machine->borderPalettes + entry * 2;
        const std::uint16_t colour =
            (entry & 15) == 0 ? shared : FromHandheld(static_cast<std::uint16_t>(source[0] | source[1] << 8));
        // Written high byte first on any processor; LumoTv_ComposePicture puts the two bytes
        // together in the same order.
        border->palette[entry * 2] = static_cast<std::uint8_t>(colour >> 8);
        border->palette[entry * 2 + 1] = static_cast<std::uint8_t>(colour);
    }
    for (std::uint32_t y = 0; y < LUMO_OUTPUT_HEIGHT; ++y) {
        for (std::uint32_t x = 0; x < LUMO_OUTPUT_WIDTH; ++x) {
            // Two bytes per 8 x 8 cell: tile number, then attributes.
            const std::uint8_t* entry = machine->borderMap + ((y / 8) * LUMO_BORDER_MAP_SIDE + x / 8) * 2;
            const std::uint8_t attribute = entry[1];
            // Bit 7 flips the tile vertically and bit 6 horizontally. Unflipped, the leftmost
            // pixel is bit 7 of its byte.
            const std::uint32_t row = (attribute & 0x80) ? 7 - (y & 7) : (y & 7);
            const std::uint32_t bit = (attribute & 0x40) ? (x & 7) : 7 - (x & 7);
            // A tile takes 32 bytes: bit planes 0 and 1 interleaved by row, then planes 2 and 3 in
            // the same way 16 bytes later.
            const std::uint8_t* tile = machine->borderTiles + entry[0] * 32u + row * 2;
            const std::uint32_t colour = ((tile[0] >> bit) & 1) | ((tile[1] >> bit) & 1) << 1 |
                                         ((tile[16] >> bit) & 1) << 2 | ((tile[17] >> bit) & 1) << 3;
            // Bits 2-3 of the attribute choose the palette: 0x14 with colour 5 gives index 21.
            // Colour 0, or an attribute without bit 4, gives index 0, the shared colour.
            border->indexes[y][x] = (attribute & 0x10) != 0 && colour != 0
                                        ? static_cast<std::uint8_t>(((attribute >> 2) & 3) * 16 + colour)
                                        : 0;
        }
    }
}

void LumoTv_ComposePicture(const LumoMachine* machine, const LumoPictureTask* task) {
    const LumoCore& core = gLumoCore;
    const LumoBorderPicture* border = task->border;
    // The top byte of the tint is the border's brightness and the next one the screen's; 64 and
    // above mean no darkening.
    const std::uint32_t borderLevel = task->tint >> 24;
    std::uint16_t borderColours[256];
    // All colours are faded and stored once here, so the pixel loop only copies. Without a border,
    // each entry is the filler and the border level has no effect.
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint16_t colour = kNoBorder;
        if (border != nullptr) {
            colour = static_cast<std::uint16_t>(border->palette[i * 2] << 8 | border->palette[i * 2 + 1]);
            if (borderLevel < kFullBrightness) {
                colour = Darken(colour, borderLevel, colour & 1);
            }
        }
        borderColours[i] = Stored(colour);
    }
    const std::uint32_t screenLevel = (task->tint >> 16) & 0xFF;
    const ScreenColours colours{screenLevel, screenLevel < kFullBrightness};
    std::uint16_t monoColours[16];
    // Resolves the four palettes of four shades in the order ComposeScreenRow indexes them.
    for (std::uint32_t i = 0; i < 16; ++i) {
        monoColours[i] = colours(FromHandheld(core.framePalettes[i / 4][i % 4]));
    }

    std::uint8_t* origin = task->frame + kFirstRow * kFramePitch + kFirstColumn * 2;
    for (std::uint32_t y = 0; y < LUMO_OUTPUT_HEIGHT; ++y) {
        std::uint8_t* row = origin + y * kFramePitch;
        const std::uint8_t* indexes = border != nullptr ? border->indexes[y] : nullptr;
        const bool screenRow = y >= kScreenTop && y < kScreenBottom;
        for (std::uint32_t x = 0; x < LUMO_OUTPUT_WIDTH; ++x) {
            if (screenRow && x == kScreenLeft) {
                ComposeScreenRow(core, machine, y - kScreenTop, colours, monoColours, row + x * 2);
                // The whole screen row has just been written. x stops on its last pixel because
                // the loop's own increment then steps to the first border pixel on the right.
                x += LUMO_SCREEN_WIDTH - 1;
                continue;
            }
            Put(row, x, borderColours[indexes != nullptr ? indexes[x] : 0]);
        }
    }

    // Drawn last so that it covers the picture. Its position counts from the frame's corner, not
    // from the picture's origin.
    if (const LumoStrip* strip = task->strip) {
        for (std::uint32_t y = 0; y < LUMO_STRIP_HEIGHT; ++y) {
            std::uint8_t* row = task->frame + (kStripRow + y) * kFramePitch;
            const std::uint8_t* source = strip->pixels[y];
            for (std::uint32_t x = 0; x < LUMO_FRAME_WIDTH * 2; x += 2) {
                // Pixels of value 0 or 1, black with or without alpha, leave the picture visible.
                // The others are copied bytewise, so the strip must already be in the frame's byte
                // order.
                if (source[x] != 0 || source[x + 1] > 1) {
                    row[x] = source[x];
                    row[x + 1] = source[x + 1];
                }
            }
        }
    }
}

} // extern "C"
