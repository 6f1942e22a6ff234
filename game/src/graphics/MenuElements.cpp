// Menu cursor, highlight, frames from one corner image and the menus' d-pad repeat.

#include "game/graphics/MenuElements.h"

#include "DisplayWords.h"
#include "game/core/GameMath.h"
#include "game/core/Screens.h"
#include "game/graphics/TexturedRects.h"

#include <cstdint>

namespace {

using Game::Put;

// Draws the menus' 2D pieces as textured rectangles and turns a held d-pad into timed repeats. The
// swaying cursor, the two highlight phases and the repeat share one static state, sMenu, which
// moves on by calls and not by time, so speed follows how often the functions are called. The
// frame drawers load their image once and then pick, stretch or mirror its parts through texture
// origin and step. Pad_GetRepeatedDpad reports nothing until Pad_SetRepeatSource has been given a
// pad.
constexpr std::int32_t kOneTexel = 1024;
constexpr std::int32_t kCursorPhases = 12;
// Eight steps of 8192 make 65536, which wraps the 16-bit phase back to where it started.
constexpr std::uint16_t kHighlightStep = 8192;
constexpr std::int32_t kPieceWidth = 16;
constexpr std::int32_t kPieceHeight = 15;
constexpr std::int32_t kRepeatDelay = 10;
constexpr std::int32_t kRepeatInterval = 2;
constexpr std::uint16_t kDirections[] = {PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN, PAD_BUTTON_D_LEFT, PAD_BUTTON_D_RIGHT};

struct MenuState {
    std::int16_t cursorPhase = 0;
    std::uint16_t coloredPhase = 0;
    std::uint16_t defaultPhase = 0;
    const PadState* repeatSource = nullptr;
    std::int32_t countdown = 0;
};

MenuState sMenu;

// Up wins over down, then left, then right, so several buttons at once still give a single bit.
std::uint16_t FirstDirection(std::uint16_t buttons) {
    for (std::uint16_t d : kDirections) {
        if ((buttons & d) != 0) {
            return d;
        }
    }
    return 0;
}

} // namespace

extern "C" {

void UiCursor_Draw(int32_t x, int32_t y) {
    const ImageRecord* image = Image_Get(Screen_IsHighRes() != 0 ? MENU_CURSOR_GROUP_HIGH_RES : MENU_CURSOR_GROUP, 0);
    if (image != nullptr) {
        Gfx_CallList(gTexRectSetupList);
        Image_Draw(x, y, image, 0, 0);
    }
    Gfx_CallList(g2dRestoreList);
}

void UiCursor_DrawBobbing(int32_t x, int32_t y) {
    const std::int32_t phase = sMenu.cursorPhase;
    // Phases 0 to 11 give offsets 0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, so the cursor sways and
    // returns without a jump.
    UiCursor_Draw(x + (phase < kCursorPhases / 2 ? phase : kCursorPhases - phase), y);
    sMenu.cursorPhase = static_cast<std::int16_t>((phase + 1) % kCursorPhases);
}

int32_t UiHighlight_Draw(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t* phase, uint8_t r, uint8_t g,
                         uint8_t b, int32_t advance) {
    const ImageRecord* image = Image_Get(MENU_HIGHLIGHT_GROUP, 0);
    if (image == nullptr) {
        return 0;
    }
    // A positive d pulls all four corners inward and a negative one pushes them out, since it is
    // added at the left and top and subtracted at the right and bottom.
    const auto d = static_cast<std::int32_t>(Math_SinS(*phase) * 2.0f);
    Gfx_CallList(gHighlightSetupList);
    Put(0xFB000000u, Game::Rgba(r, g, b, 255));
    Image_LoadTexture(image);
    const std::int32_t right = x + w - d - kPieceWidth;
    const std::int32_t bottom = y + h - d - kPieceHeight;
    // The pieces lie side by side in the image: texture columns 0, 16, 32 and 48.
    Gfx_DrawTexRect(x + d, y + d, kPieceWidth, kPieceHeight, 0, 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(right, y + d, kPieceWidth, kPieceHeight, 512, 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(x + d, bottom, kPieceWidth, kPieceHeight, 1024, 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(right, bottom, kPieceWidth, kPieceHeight, 1536, 0, kOneTexel, kOneTexel, 0);
    if (advance != 0) {
        *phase = static_cast<std::uint16_t>(*phase + kHighlightStep);
    }
    return 1;
}

// All callers share one phase: two highlights that both advance in a frame run at double speed.
int32_t UiHighlight_DrawColored(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b,
                                int32_t advance) {
    return UiHighlight_Draw(x, y, w, h, &sMenu.coloredPhase, r, g, b, advance);
}

int32_t UiHighlight_DrawDefault(int32_t x, int32_t y, int32_t w, int32_t h) {
    return UiHighlight_Draw(x, y, w, h, &sMenu.defaultPhase, 240, 212, 104, 1);
}

void Image_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* image) {
    if (image == nullptr) {
        return;
    }
    const std::int32_t cw = image->width;
    const std::int32_t ch = image->height;
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, cw, ch, 1, 0, TEX_CLAMP, TEX_CLAMP, 0, 0,
                    0, 0);
    // Texture positions count 32 to a texel, so the last column of an image 8 wide starts at 224.
    // The image is the bottom left corner; the other corners start at the last column or row and
    // step backwards, and the edges use a step of 0 to stretch one column or row.
    const std::int32_t lastS = (cw - 1) * 32;
    const std::int32_t lastT = (ch - 1) * 32;
    const std::int32_t right = x + w - cw;
    const std::int32_t bottom = y + h - ch;
    const std::int32_t across = w - 2 * cw;
    const std::int32_t down = h - 2 * ch;
    Gfx_DrawTexRect(x, y, cw, ch, 0, lastT, kOneTexel, -kOneTexel, 0);
    Gfx_DrawTexRect(x + cw, y, across, ch, lastS, lastT, 0, -kOneTexel, 0);
    Gfx_DrawTexRect(right, y, cw, ch, lastS, lastT, -kOneTexel, -kOneTexel, 0);
    Gfx_DrawTexRect(x, y + ch, cw, down, 0, 0, kOneTexel, 0, 0);
    Gfx_DrawTexRect(x, bottom, cw, ch, 0, 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(x + cw, bottom, across, ch, lastS, 0, 0, kOneTexel, 0);
    Gfx_DrawTexRect(right, y + ch, cw, down, lastS, 0, -kOneTexel, 0, 0);
    Gfx_DrawTexRect(right, bottom, cw, ch, lastS, 0, -kOneTexel, kOneTexel, 0);
}

void Image_DrawPieceFrame(int32_t x, int32_t y, int32_t w, int32_t h, const ImageRecord* image) {
    // A width below 4 would make each of the four pieces zero columns wide.
    if (h <= 0 || image == nullptr || image->width < 4 || image->height == 0) {
        return;
    }
    const std::int32_t m = image->width / 4;
    const std::int32_t f = image->height;
    // Piece k's first column as a texture origin, in 10.5 texels.
    const auto piece = [m](std::int32_t k) { return k * m << 5; };
    Image_LoadTexture(image);
    Gfx_DrawTexRect(x, y, m, f, piece(0), 0, kOneTexel, kOneTexel, 0);
    // The edges hold one step at 0, which repeats the piece's first column or row along the side.
    Gfx_DrawTexRect(x + m, y, w - 2 * m, f, piece(1), 0, 0, kOneTexel, 0);
    Gfx_DrawTexRect(x + w - m, y, m, f, piece(1), 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(x, y + f, m, h - 2 * f, piece(2), 0, kOneTexel, 0, 0);
    Gfx_DrawTexRect(x, y + h - f, m, f, piece(2), 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(x + m, y + h - f, w - 2 * m, f, piece(3), 0, 0, kOneTexel, 0);
    Gfx_DrawTexRect(x + w - m, y + h - f, m, f, piece(3), 0, kOneTexel, kOneTexel, 0);
    Gfx_DrawTexRect(x + w - m, y + f, m, h - 2 * f, piece(3), 0, kOneTexel, 0, 0);
}

// The pointer is kept, not the state behind it, so the pad must outlive its use here.
void Pad_SetRepeatSource(const PadState* pad) {
    sMenu.repeatSource = pad;
    sMenu.countdown = kRepeatDelay;
}

uint16_t Pad_GetRepeatedDpad(void) {
    const PadState* pad = sMenu.repeatSource;
    if (pad == nullptr) {
        return 0;
    }
    if (const std::uint16_t pressed = FirstDirection(pad->pressed)) {
        sMenu.countdown = kRepeatDelay;
        return pressed;
    }
    // After a press the countdown is 10: nine calls return 0, the tenth returns the held direction
    // and sets 2, and from then on every second call reports it.
    const std::int32_t before = sMenu.countdown--;
    if (before > 1) {
        return 0;
    }
    // Held at 0 while nothing is down, so the counter cannot run ever further below zero.
    sMenu.countdown = 0;
    const std::uint16_t held = FirstDirection(pad->held);
    if (held != 0) {
        sMenu.countdown = kRepeatInterval;
    }
    return held;
}

void Menu_ResetForTests(void) {
    sMenu = MenuState{};
}

} // extern "C"
