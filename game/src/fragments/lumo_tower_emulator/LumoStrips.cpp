// The strips below the handheld's picture: the two status strips (a label, the transfer sprite, the
// game icon and a spinner on a plate) and the title strip (the game's name with the speed badge and
// marks). Sections: plate and spinner; the status strips; the title strip.

#include "LumoScreenAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace LumoScreenDetail;

// Builds the three strips by laying pieces of the tower art and label text on a plate tinted with
// the game's colour. Each builder measures its label first, because the plate's width and the
// places of the pieces follow from it, then draws the plate, the text over it and the small pieces
// last. The x places later redraws need are left in gLumoRunner: LumoScreen_DrawSpinner takes its
// column from there, so a status strip must be built before its spinner is turned.
constexpr std::uint32_t kPlateLeft = 33768;
// A plate piece is 8 x 16 pixels of two bytes, 256 bytes, so the three lie back to back: 33768 +
// 256 = 34024.
constexpr std::uint32_t kPlateMiddle = 34024;
constexpr std::uint32_t kPlateRight = 34280;
constexpr std::uint32_t kSpinner = 34536;
// One frame is 12 x 11 pixels of two bytes. Frames 0 to 10 end at 34536 + 11 x 264 = 37440.
constexpr std::uint32_t kSpinnerBytes = 264;
constexpr std::uint32_t kSpeedPiece2 = 37440;
constexpr std::uint32_t kSpeedPiece1 = 37680;
constexpr std::uint32_t kBadge1 = 37840;
constexpr std::uint32_t kBadge2 = 38464;
constexpr std::uint32_t kMarkLit = 39088;
constexpr std::uint32_t kMarkUnlit = 39184;
constexpr std::uint32_t kTransfer = 39280;
constexpr std::uint32_t kGameIcons = 48560;
constexpr std::uint32_t kGameIconBytes = 288;

constexpr std::int32_t kPlateRows = 16;
constexpr std::int32_t kSpinnerWidth = 12;
constexpr std::int32_t kSpinnerRows = 11;
constexpr std::int32_t kSpinnerRow = 2;

void Keyed(const LumoCanvas* dst, std::int32_t x, std::int32_t y, std::uint32_t at, std::int32_t w,
           std::int32_t h) {
    LumoScreen_PutPiece(dst, x, y, at, w, h, 1);
}

// One 8 x 16 plate piece, tinted: its pixels' B fields are the colour's intensity; all written.
void TintedPiece(const LumoCanvas* dst, std::int32_t x, std::int32_t y, std::uint32_t at, std::uint16_t colour) {
    const std::uint8_t* piece = Art(at, 8 * kPlateRows * 2);
    std::int32_t w = 8;
    std::int32_t h = kPlateRows;
    std::int32_t skipX = 0;
    std::int32_t skipY = 0;
    if (piece == nullptr || !Clip(dst, x, y, w, h, skipX, skipY)) {
        return;
    }
    for (std::int32_t row = 0; row < h; ++row) {
        // The skips move the source past the clipped columns and rows, so what is left of the
        // piece keeps its place.
        const std::uint8_t* from = piece + ((row + skipY) * 8 + skipX) * 2;
        std::uint8_t* to = Pixel(dst, x, y + row);
        for (std::int32_t i = 0; i < w; ++i, from += 2, to += 2) {
            Store(to, Scale(colour, Field(Load(from), 1), 31));
        }
    }
}

const LumoMachine* Machine() {
    return gLumoTower.area.machine;
}

std::int32_t PictureOffset() {
    const LumoMachine* machine = Machine();
    return machine != nullptr ? machine->pictureOffset : 0;
}

std::uint32_t GameId() {
    const LumoMachine* machine = Machine();
    return machine != nullptr ? machine->gameId : 0;
}

} // namespace

extern "C" {

// ---- Plate and spinner ----

void LumoScreen_DrawPlate(const LumoCanvas* dst, int32_t x, int32_t y, uint16_t colour, int32_t width) {
    if (dst == nullptr) {
        return;
    }
    TintedPiece(dst, x, y, kPlateLeft, colour);
    // Up to 16 pixels the two end pieces cover the plate alone. Beyond that the middle repeats
    // every 8 pixels and may run under the right end: at width 61 the last middle covers 48 to 55
    // and the right end 53 to 60, so the right end must be drawn last.
    if (width > 16) {
        for (std::int32_t at = 8; at < width - 8; at += 8) {
            TintedPiece(dst, x + at, y, kPlateMiddle, colour);
        }
    }
    TintedPiece(dst, x + width - 8, y, kPlateRight, colour);
}

uint16_t LumoScreen_GameColour(uint32_t gameId) {
    const std::uint8_t* colours = LumoTowerData_Table(LUMO_TOWER_STRIP_VALUES, nullptr);
    // Ids 1 to 8 take entries 0 to 7; any other id, 0 without a machine included, takes entry 0.
    const std::uint32_t entry = gameId >= 1 && gameId <= 8 ? gameId - 1 : 0;
    return colours != nullptr ? Load(colours + entry * 2) : 0;
}

void LumoScreen_DrawSpinner(LumoStrip* strip, uint32_t direction, uint32_t frame) {
    const std::uint8_t* piece = frame <= 10 ? Art(kSpinner + kSpinnerBytes * frame, kSpinnerBytes) : nullptr;
    if (strip == nullptr || piece == nullptr) {
        return;
    }
    const LumoCanvas canvas = LumoCanvas_Strip(strip);
    const std::int32_t x0 = gLumoRunner.spinnerX;
    constexpr std::int32_t kPixels = kSpinnerWidth * kSpinnerRows;
    for (std::int32_t k = 0; k < kPixels; ++k) {
        const std::int32_t x = x0 + k % kSpinnerWidth;
        // Pixel k = 14 lands at x0 + 2, row 3. With direction 0 it is read from pixel 131 - 14 =
        // 117.
        const std::int32_t y = kSpinnerRow + k / kSpinnerWidth;
        // Direction 0 takes the pixels from the last: the frame turned by 180 degrees.
        const std::uint8_t* from = piece + (direction != 0 ? k : kPixels - 1 - k) * 2;
        // The low bit of the 16-bit value marks a visible pixel; where it is clear, the strip
        // keeps what it holds.
        if ((from[1] & 1) != 0 && Inside(&canvas, x, y)) {
            std::uint8_t* to = Pixel(&canvas, x, y);
            to[0] = from[0];
            to[1] = from[1];
        }
    }
}

// ---- The status strips ----

void LumoScreen_BuildStatusStrip(uint32_t strip, uint32_t variant) {
    LumoStrip* target = strip <= 1 ? gLumoTower.area.strips[strip] : nullptr;
    if (target == nullptr) {
        return;
    }
    // The label is added to the pixels below it and the plate may have a new width, so the strip
    // starts from zero.
    std::memset(target, 0, sizeof *target);
    const LumoCanvas canvas = LumoCanvas_Strip(target);
    const std::int32_t label = variant != 0 ? 2 : 1;
    const std::int32_t w = LumoText_MeasureLabel(label);
    // Centres the plate of w + 58 pixels: with offset 0 and w = 40 it runs from 32 to 130, around
    // 81, the same centre the title strip uses.
    const std::int32_t x0 = (PictureOffset() + 104 - w) / 2;
    LumoScreen_DrawPlate(&canvas, x0, 0, LumoScreen_GameColour(GameId()), w + 58);
    // Must follow the measuring, since every LumoText call puts the mode back to normal when it
    // returns.
    gLumoTextMode = LUMO_TEXT_ADDITIVE;
    LumoText_DrawLabel(&canvas, x0 + 4, 0, label);
    const std::int32_t x1 = x0 + w;
    Keyed(&canvas, x1 + 8, 3, kTransfer, 16, 10);
    const std::uint32_t id = GameId();
    // Id 0 shares the icon of id 1; ids from 8 up get none.
    if (id <= 7) {
        Keyed(&canvas, x1 + 42, 2, kGameIcons + kGameIconBytes * (id == 0 ? 0 : id - 1), 12, 12);
    }
    // Stored before the call below, which reads it. From x1 the transfer sprite takes 8 to 23, the
    // spinner 26 to 37 and the icon 42 to 53, inside the plate's end at 58.
    gLumoRunner.spinnerX = static_cast<std::uint16_t>(x1 + 26);
    gLumoRunner.spinnerFrame = 0;
    LumoScreen_DrawSpinner(target, variant, 0);
}

// ---- The title strip ----

void LumoScreen_BuildTitleStrip(void) {
    LumoStrip* target = gLumoTower.area.strips[2];
    if (target == nullptr) {
        return;
    }
    // The strip is not cleared here: a caller that rebuilds it with a narrower plate must zero it
    // first.
    const LumoCanvas canvas = LumoCanvas_Strip(target);
    const std::uint8_t level = gLumoRunner.speedLevel;
    const std::int32_t w = LumoText_MeasureLabel(0);
    // a is the room for the badge, b for the speed piece. Level 1 with w = 50 and offset 0 gives
    // span 90, m = 32, t = 60, the label at 76 and a plate of 98 pixels.
    const std::int32_t a = level == 0 ? 0 : 24;
    const std::int32_t b = level == 0 ? 0 : level == 1 ? 16 : 24;
    const std::int32_t span = w + a + b;
    const std::int32_t m = (PictureOffset() - span + 154) / 2;
    const std::int32_t t = m + a + 4;
    gLumoRunner.titleTextX = static_cast<std::uint16_t>(t);
    LumoScreen_DrawPlate(&canvas, m, 0, LumoScreen_GameColour(GameId()), span + 8);
    gLumoTextMode = LUMO_TEXT_ADDITIVE;
    LumoText_DrawLabel(&canvas, t + b, 0, 0);
    if (level == 1) {
        Keyed(&canvas, m + 2, 2, kBadge1, 24, 13);
        Keyed(&canvas, t + 2, 9, kSpeedPiece1, 16, 5);
        Keyed(&canvas, t + 8, 2, kMarkUnlit, 8, 6);
    } else if (level == 2) {
        Keyed(&canvas, m + 2, 2, kBadge2, 24, 13);
        Keyed(&canvas, t + 2, 9, kSpeedPiece2, 24, 5);
        Keyed(&canvas, t + 16, 2, kMarkUnlit, 8, 6);
        Keyed(&canvas, t + 8, 2, kMarkUnlit, 8, 6);
    }
    // Level 1 shows two marks and level 2 three, 8 pixels apart, with the first one lit.
    if (level == 1 || level == 2) {
        Keyed(&canvas, t, 2, kMarkLit, 8, 6);
    }
}

} // extern "C"
