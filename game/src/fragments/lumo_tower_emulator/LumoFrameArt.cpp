// The scene around the handheld: tiled background, bands, console, handheld, cartridge label, the
// cable to the controller port, six party slots and a scrolling text line; and its animation.
// Sections: the scene; party slots and the cable; the animation; pixel helpers.

#include "LumoScreenAccess.h"

#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/lumo_tower_emulator/LumoScreen.h"
#include "game/fragments/lumo_tower_emulator/LumoTower.h"

#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Paints a complete still scene once, then repaints just the cable and the text line as their
// timers come due. LumoScreen_DrawFrameArt has to run first: it sets the cable length, flow speed
// and scroll position in gLumoScene and keeps a clean copy of the rows under the text. It returns
// a pointer a few bytes into the frame, and LumoScreen_AnimateFrameArt turns that offset back into
// the horizontal shift used for the port. The pixel helpers at the end are separate row loops over
// 16-bit pixels.
LumoScene gLumoScene = {};

namespace {

using namespace LumoScreenDetail;

constexpr std::int32_t kSceneRows = 240;
constexpr std::int32_t kWidth = LUMO_FRAME_WIDTH;

// Sprite sheet pieces (byte offsets).
constexpr std::uint32_t kSlotPieces = 0; // eight 8 x 8 tiles, 128 bytes apart
// Pieces are stored back to back at two bytes a pixel, so a size change moves the offsets after
// it. The 64 x 64 tile takes 8,192 bytes, and 1024 + 8192 gives the 9216 of the next piece.
constexpr std::uint32_t kBackground = 1024;
constexpr std::uint32_t kUpperBand = 9216;
constexpr std::uint32_t kLowerBand = 9344;
constexpr std::uint32_t kConsole = 9472;
constexpr std::uint32_t kHandheld = 15280;
// Indexed by kind. The offsets are not in ascending order, so they can't be computed from the
// index.
constexpr std::uint32_t kLabels[7] = {24280, 43760, 25480, 26680, 44960, 46160, 47360};
// Animated cable pieces hold eight frames in a row, 128 bytes apart for 8 x 8 and 80 bytes apart
// for 8 x 5. kCablePortTop has a single frame.
constexpr std::uint32_t kCableMiddle = 27880;
constexpr std::uint32_t kCablePortTop = 28904;
constexpr std::uint32_t kCableLowerEnd = 29032;
constexpr std::uint32_t kCableHorizontal = 30056;
constexpr std::uint32_t kCableCorner = 30696;
constexpr std::uint32_t kCableUpperEnd = 31720;
constexpr std::uint32_t kCablePortVertical = 32744;

constexpr std::uint16_t kDarkBand = 0x025A;
constexpr std::uint16_t kMiddleBand = 0x2BA4;
constexpr std::uint16_t kSlotInside = 0x0C14;

constexpr std::int32_t kCableX = 93;
constexpr std::int32_t kCableY = 54;
// Number of 8-pixel tiles in the lower horizontal run, by port. Together with the shift of 0 to 3
// pixels this puts the plug at x = 203, 212, 237 or 246: port 2 gives 93 + 2 + 62 + 8 * 10 = 237.
constexpr std::uint32_t kCableLengths[4] = {6, 7, 10, 11};

constexpr std::int32_t kScrollFirstRow = 209;
constexpr std::int32_t kScrollRows = 15;
constexpr std::uint32_t kScrollPictureBytes = kWidth * kScrollRows * 2;
constexpr std::int32_t kScrollLabel = 23;

// Flow intervals are in port_osGetCount ticks. The cable starts slow and speeds up until its
// interval is down to the floor, a sixteenth of the start.
constexpr std::uint32_t kFlowStart = 0x800000;
constexpr std::uint32_t kFlowFloor = 0x80000;
constexpr std::uint32_t kScrollInterval = 0x200000;
constexpr std::uint32_t kScrollStart = 160;

constexpr std::int32_t kPartyImageSide = 40;

void Piece(const LumoCanvas* dst, std::int32_t x, std::int32_t y, std::uint32_t at, std::int32_t w, std::int32_t h,
           bool keyed) {
    LumoScreen_PutPiece(dst, x, y, at, w, h, keyed ? 1 : 0);
}

// The two 9,600-byte pictures of the scrolling line come from the unused end of the work area,
// which the carve-up leaves free (it uses 150,272 bytes less than the area holds).
std::uint8_t* ScrollPictures() {
    LumoTower& tower = gLumoTower;
    // The pointer is worked out once and then kept. With no work area, or one too small for both
    // pictures, it stays null and callers leave the scrolling line out.
    if (tower.scrollPictures == nullptr && tower.area.base != nullptr &&
        tower.area.size >= 2 * kScrollPictureBytes) {
        tower.scrollPictures = tower.area.base + tower.area.size - 2 * kScrollPictureBytes;
    }
    return tower.scrollPictures;
}

// The first painted scene gives both frames the saved background and the text picture.
void SaveScrollBackground(std::uint8_t* frame) {
    // The order of the two tests matters: a pointer already set means the pictures are filled,
    // while the call to ScrollPictures sets it. Calling ScrollPictures anywhere earlier would make
    // this function return without filling them.
    if (gLumoTower.scrollPictures != nullptr || ScrollPictures() == nullptr) {
        return;
    }
    std::uint8_t* background = gLumoTower.scrollPictures;
    std::uint8_t* text = background + kScrollPictureBytes;
    // Rows 209 to 223 must hold nothing but background tiles at this point, because this copy is
    // put back under the text at every scroll step.
    std::memcpy(background, frame + kScrollFirstRow * kWidth * 2, kScrollPictureBytes);
    // Text is later added to the background, so zero pixels leave the background unchanged.
    std::memset(text, 0, kScrollPictureBytes);
    LumoCanvas canvas{text, kScrollRows};
    gLumoTextMode = LUMO_TEXT_ADDITIVE;
    LumoText_DrawLabel(&canvas, 0, 0, kScrollLabel);
}

// Recovers the shift from the pointer LumoScreen_DrawFrameArt returned: 4 bytes past the frame
// start means 2 pixels. An anchor outside the first 6 bytes, such as one belonging to another
// frame, gives 0.
void AnchorOffset(const std::uint8_t* anchor, const std::uint8_t* frame, std::int32_t& dx) {
    const std::ptrdiff_t bytes = anchor - frame;
    dx = bytes >= 0 && bytes <= 6 ? static_cast<std::int32_t>(bytes / 2) : 0;
}

} // namespace

extern "C" {

// ---- The scene ----

uint8_t* LumoScreen_DrawFrameArt(uint8_t* frame, const uint8_t* partyPictures, int32_t port, int32_t kind) {
    if (frame == nullptr) {
        return frame;
    }
    const LumoCanvas canvas{frame, kSceneRows};
    for (std::int32_t y = 0; y < kSceneRows; y += 64) {
        for (std::int32_t x = 0; x < kWidth; x += 64) {
            // The last row of tiles is cut at row 240.
            Piece(&canvas, x, y, kBackground, 64, std::min(64, kSceneRows - y), false);
        }
    }
    SaveScrollBackground(frame);

    for (std::int32_t s = 0; s < 6; ++s) {
        LumoScreen_DrawPartySlot(&canvas, 22 + 46 * s, 148);
        if (partyPictures != nullptr) {
            // Pictures lie one after another, LUMO_PARTY_IMAGE_SIZE bytes apart, in slot order.
            // Each lands 3 pixels inside its 46-pixel slot, which centres its 40 pixels.
            const std::uint8_t* picture = partyPictures + s * LUMO_PARTY_IMAGE_SIZE;
            for (std::int32_t row = 0; row < kPartyImageSide; ++row) {
                std::uint8_t* to = frame + ((151 + row) * kWidth + 25 + 46 * s) * 2;
                const std::uint8_t* from = picture + row * kPartyImageSide * 2;
                for (std::int32_t i = 0; i < kPartyImageSide; ++i, from += 2, to += 2) {
                    // The lowest bit of the second byte marks an opaque pixel; where it is clear,
                    // the slot's inside shows through.
                    if ((from[1] & 1) != 0) {
                        to[0] = from[0];
                        to[1] = from[1];
                    }
                }
            }
        }
    }

    // The bands stack without gaps from row 27 to row 126: dark 27-32, upper 33-40, middle 41-112,
    // lower 113-120, dark 121-126. They cover the tiles, so the console, handheld and cable must
    // be drawn after them.
    LumoScreen_Fill(&canvas, 0, 27, kWidth, 6, kDarkBand);
    LumoScreen_Fill(&canvas, 0, 121, kWidth, 6, kDarkBand);
    for (std::int32_t x = 0; x < kWidth; x += 8) {
        Piece(&canvas, x, 33, kUpperBand, 8, 8, false);
        Piece(&canvas, x, 113, kLowerBand, 8, 8, false);
    }
    LumoScreen_Fill(&canvas, 0, 41, kWidth, 72, kMiddleBand);

    // Handheld, label and cable all move right by the port number, so the 8-pixel cable tiles can
    // still end exactly at the port. A port outside 1 to 3 is treated as 0 here, though scene.port
    // keeps the value passed in.
    const std::int32_t shift = port >= 1 && port <= 3 ? port : 0;
    std::uint8_t* anchor = frame + shift * 2;
    Piece(&canvas, 184, 62, kConsole, 88, 33, true);
    Piece(&canvas, 48 + shift, 39, kHandheld, 60, 75, true);
    if (kind >= 0 && kind <= 6) {
        Piece(&canvas, 67 + shift, 41, kLabels[kind], 24, 25, true);
    }

    LumoScene& scene = gLumoScene;
    scene.port = port;
    // Must be set before the cable is drawn, since LumoScreen_DrawCable takes its length from
    // gLumoScene and not from a parameter.
    scene.cableLength = kCableLengths[port >= 0 && port <= 3 ? port : 0];
    LumoScreen_DrawCable(&canvas, kCableX + shift, kCableY, 0);
    scene.flowFrame = 0;
    scene.flowInterval = kFlowStart;
    scene.scroll = kScrollStart;
    return anchor;
}

// ---- Party slots and the cable ----

void LumoScreen_DrawPartySlot(const LumoCanvas* dst, int32_t x, int32_t y) {
    auto tile = [](std::uint32_t n) { return kSlotPieces + n * 128; };
    Piece(dst, x, y, tile(0), 8, 8, true);
    Piece(dst, x + 38, y, tile(2), 8, 8, true);
    Piece(dst, x, y + 38, tile(5), 8, 8, true);
    Piece(dst, x + 38, y + 38, tile(7), 8, 8, true);
    // Four tiles cover offsets 8 to 39 and so overlap the far corner, which starts at 38, by two
    // pixels. Edges are drawn after the corners and win there.
    for (std::int32_t i = 1; i <= 4; ++i) {
        Piece(dst, x + 8 * i, y, tile(1), 8, 8, false);
        Piece(dst, x + 8 * i, y + 38, tile(6), 8, 8, false);
        Piece(dst, x, y + 8 * i, tile(3), 8, 8, false);
        Piece(dst, x + 38, y + 8 * i, tile(4), 8, 8, false);
    }
    LumoScreen_Fill(dst, x + 8, y + 8, 30, 30, kSlotInside);
}

// Follows the cable from the handheld: right, down, right again for cableLength tiles, then up
// into the port. Nothing is erased first, so each flow frame is painted over the last, and pixels
// that are transparent in the new one keep their old colour.
void LumoScreen_DrawCable(const LumoCanvas* dst, int32_t x, int32_t y, uint32_t f) {
    const std::uint32_t frame = f & 7;
    const auto n = static_cast<std::int32_t>(gLumoScene.cableLength);
    for (std::int32_t i = 0; i < 6; ++i) {
        Piece(dst, x + 8 * i, y, kCableHorizontal + 80 * frame, 8, 5, true);
    }
    Piece(dst, x + 48, y, kCableUpperEnd + 128 * frame, 8, 8, true);
    for (std::int32_t i = 1; i <= 5; ++i) {
        Piece(dst, x + 51, y + 8 * i, kCableMiddle + 128 * frame, 8, 8, true);
    }
    Piece(dst, x + 51, y + 48, kCableLowerEnd + 128 * frame, 8, 8, true);
    for (std::int32_t k = 0; k < n; ++k) {
        Piece(dst, x + 59 + 8 * k, y + 51, kCableHorizontal + 80 * frame, 8, 5, true);
    }
    Piece(dst, x + 59 + 8 * n, y + 48, kCableCorner + 128 * frame, 8, 8, true);
    Piece(dst, x + 62 + 8 * n, y + 40, kCablePortVertical + 128 * frame, 8, 8, true);
    Piece(dst, x + 62 + 8 * n, y + 32, kCablePortVertical + 128 * frame, 8, 8, true);
    Piece(dst, x + 62 + 8 * n, y + 24, kCablePortTop, 8, 8, true);
}

// ---- The animation ----

int32_t LumoScreen_AnimateFrameArt(uint8_t* anchor, uint8_t* frame) {
    LumoScene& scene = gLumoScene;
    std::uint32_t* marks = gLumoTower.animationMarks;
    const auto now = static_cast<std::uint32_t>(port_osGetCount());
    bool due = false;
    // Unsigned subtraction keeps the elapsed time right when the counter wraps: from 0xFFFFFF00 to
    // 0x100 is 0x200 ticks.
    if (now - marks[0] > scene.flowInterval) {
        marks[0] = now;
        scene.flowFrame = (scene.flowFrame + 1) & 7;
        if (scene.flowInterval > kFlowFloor) {
            // Each step takes off 1/256 of the interval, so the first goes from 8,388,608 to
            // 8,355,840. The flow reaches full speed after roughly 700 steps and then stays there.
            scene.flowInterval -= scene.flowInterval / 256;
        }
        due = true;
    }
    if (now - marks[1] > kScrollInterval) {
        marks[1] = now;
        scene.scroll = scene.scroll + 1 >= static_cast<std::uint32_t>(kWidth) ? 0 : scene.scroll + 1;
        due = true;
    }
    // Both timers have already advanced by now, so a null frame skips the drawing but not the
    // passage of time. The result is 1 only when the frame was repainted.
    if (!due || frame == nullptr) {
        return 0;
    }
    std::int32_t shift = 0;
    AnchorOffset(anchor, frame, shift);
    const LumoCanvas canvas{frame, kSceneRows};
    LumoScreen_DrawCable(&canvas, kCableX + shift, kCableY, scene.flowFrame);
    if (const std::uint8_t* pictures = gLumoTower.scrollPictures) {
        // Starts from the saved background and not from the frame's own pixels; otherwise the text
        // would add up on itself and smear with every step.
        LumoScreen_AddScrolled(pictures + kScrollPictureBytes, pictures, frame + kScrollFirstRow * kWidth * 2,
                               kScrollRows, scene.scroll);
    }
    return 1;
}

// ---- Pixel helpers ----

void LumoScreen_TintCopy(uint8_t* dst, const uint8_t* src, uint16_t colour, uint32_t count, uint32_t rows) {
    const std::uint32_t n = std::min<std::uint32_t>(count, kWidth);
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::uint8_t* to = dst + row * kWidth * 2;
        const std::uint8_t* from = src + row * count * 2;
        for (std::uint32_t i = 0; i < n; ++i) {
            Store(to + i * 2, Scale(colour, Field(Load(from + i * 2), 1), 31));
        }
    }
}

void LumoScreen_AddScrolled(const uint8_t* src, const uint8_t* background, uint8_t* dst, uint32_t rows,
                            uint32_t shift) {
    // The text column shown at the left edge. A shift of 160 puts text column 0 at screen column
    // 160, and larger shifts move the text left, wrapping at the frame width.
    const std::uint32_t start = shift % kWidth;
    for (std::uint32_t row = 0; row < rows; ++row) {
        const std::uint8_t* text = src + row * kWidth * 2;
        const std::uint8_t* under = background + row * kWidth * 2;
        std::uint8_t* to = dst + row * kWidth * 2;
        std::uint32_t j = start;
        for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(kWidth); ++column) {
            Store(to + column * 2, AddSaturated(Load(under + column * 2), Load(text + j * 2)));
            j = j + 1 == static_cast<std::uint32_t>(kWidth) ? 0 : j + 1;
        }
    }
}

uint16_t LumoScreen_PickIfOpaque(uint16_t dst, uint16_t src) {
    return (src & 1) != 0 ? src : dst;
}

uint16_t LumoScreen_PickIfClear(uint16_t dst, uint16_t src) {
    return (src & 1) == 0 ? src : dst;
}

// Averages the three five-bit fields separately so that no carry crosses between colours, rounding
// down: 31 and 10 give 20. The lowest bit comes out clear, so LumoScreen_PickIfOpaque would treat
// the result as transparent.
uint16_t LumoScreen_Average(uint16_t dst, uint16_t src) {
    std::uint32_t out = 0;
    for (const std::uint32_t shift : {11u, 6u, 1u}) {
        out |= ((Field(dst, shift) + Field(src, shift)) / 2) << shift;
    }
    return static_cast<std::uint16_t>(out);
}

// Ignores the destination; it has the same signature as the others so that LumoScreen_BlendRows
// can call it for every mode other than 0, 1 and 2.
uint16_t LumoScreen_PickSource(uint16_t /*dst*/, uint16_t src) {
    return src;
}

void LumoScreen_BlendRows(uint8_t* dst, const uint8_t* src, uint32_t mode, uint32_t width, uint32_t rows) {
    using Combine = uint16_t (*)(uint16_t, uint16_t);
    const Combine combine = mode == 0   ? LumoScreen_PickIfOpaque
                            : mode == 1 ? LumoScreen_PickIfClear
                            : mode == 2 ? LumoScreen_Average
                                        : LumoScreen_PickSource;
    // Source rows are padded to a multiple of four pixels, so a width of 30 reads rows 32 apart
    // and draws all 32. The mask also keeps just 12 bits: a width of 4093 becomes 0 and draws
    // nothing.
    const std::uint32_t n = (width + 3) & 0xFFCu;
    // A row longer than the picture's would run into the next row and, at the last, past it.
    const std::uint32_t drawn = std::min<std::uint32_t>(n, kWidth);
    for (std::uint32_t row = 0; row < rows; ++row) {
        std::uint8_t* to = dst + row * kWidth * 2;
        const std::uint8_t* from = src + row * n * 2;
        for (std::uint32_t i = 0; i < drawn; ++i) {
            Store(to + i * 2, combine(Load(to + i * 2), Load(from + i * 2)));
        }
    }
}

} // extern "C"
