// The room's screen: the four bars, the framed 3D view, the bottom panel that slides in for the spot
// strip or the decoration grid, and the save question. Every region is registered each frame and
// drawn only when the screen's dirty-rectangle list says so.

#include "game/fragments/room_scene/RoomScene.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/core/Handles.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/Messages.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Game::Put;

// Draws the room screen in two passes that share RoomState and one dirty-rectangle list.
// Room_AddScreenRects and Room_UpdatePanels register this frame's regions, the latter also
// advancing the panel timer. Room_Draw then paints the bars, the 3D view, the sliding panel and
// the question, testing most regions by the same keys. Both passes turn the timer into positions
// through the same helpers or equal formulas, so a change to one side must be repeated in the
// other. Drawing goes into the display list, where scissor and colour settings persist until the
// next change.
constexpr std::uint64_t kTexRect = 0xE4000000u;
constexpr std::uint64_t kRectHalf1 = 0xE1000000u;
constexpr std::uint64_t kRectHalf2 = 0xF1000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
// Texture x environment colour, alpha texture x primitive alpha.
constexpr std::uint64_t kCombineTexEnv0 = 0xFC129625u;
constexpr std::uint64_t kCombineTexEnv1 = 0xFF2FFFFFu;
// The primitive colour alone.
constexpr std::uint64_t kCombinePrim0 = 0xFCFFFFFFu;
constexpr std::uint64_t kCombinePrim1 = 0xFFFDF6FBu;
constexpr std::uint32_t kBandMode = 0x00504240u;

constexpr std::int32_t kScreenW = 320;
constexpr std::int32_t kScreenH = 240;
constexpr std::int32_t kGroup = 60;
constexpr std::int32_t kTitleFont = 4;
constexpr std::int32_t kHelpFont = 2;
constexpr std::int32_t kNameArgument = 20;
constexpr std::int32_t kIconGroup = 231;
constexpr std::int32_t kPaletteGroup = 233;
// Used both as icon and as palette index when a cell has no decoration row.
constexpr std::int32_t kEmptyIcon = 7;
constexpr std::int32_t kGridRow = 5;
constexpr std::int32_t kSpots = ROOM_SPOTS;
// Lengths that the state's timers are divided by to get a 0 to 1 progress; Room_UpdatePanels
// clamps the panel timer to this one.
constexpr float kPanelFrames = 10.0f;
constexpr float kSpotFrames = 20.0f;
constexpr float kCursorFrames = 6.0f;
constexpr std::int32_t kPanelCurve = 2;
constexpr std::int32_t kSpotCurve = 5;
constexpr std::int32_t kCursorCurve = 0;
constexpr std::int32_t kCueGridOut = 170;
constexpr std::int32_t kCueGridIn = 169;
constexpr std::int32_t kStripY = 184;
constexpr std::int32_t kGridNameY = 154;
constexpr std::uint8_t kCursorColor[3] = {248, 255, 124};
constexpr std::uint8_t kAColor[3] = {170, 170, 255};
constexpr std::uint8_t kBColor[3] = {170, 255, 170};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};
constexpr float kPulseGrey = 220.0f;

const ImageRecord* Img(std::int32_t n) { return gRoomImages[n]; }

std::int32_t WidthOf(const ImageRecord* image) { return Image_GetWidth(image); }
std::int32_t HeightOf(const ImageRecord* image) { return Image_GetHeight(image); }

// Without a list everything counts as dirty, so the drawing functions can be called with a null
// list to paint unconditionally.
bool Dirty(UiDirtyRectList* list, std::uint64_t key) { return list == nullptr || UiLib_IsDirty(list, key) != 0; }

void Scissor(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) { Gfx_SetScissor(&gDlCursor, x, y, w, h); }

void FullScissor() { Scissor(0, 0, kScreenW, kScreenH); }

// The tint goes into the environment colour and the opacity into the primitive alpha, matching the
// combiner set here. The sync comes first because the pipeline may still be using the old settings
// for earlier primitives.
void TexEnv(const std::uint8_t* rgb, std::uint8_t alpha) {
    Put(Game::kPipeSync, 0);
    Put(kCombineTexEnv0, kCombineTexEnv1);
    Put(kSetPrimColor, Game::Rgba(255, 255, 255, alpha));
    Put(kSetEnvColor, Game::Rgba(rgb[0], rgb[1], rgb[2], 255));
}

// A picture in strips at its own size, in the environment colour.
void Picture(const ImageRecord* image, std::int32_t x, std::int32_t y, const std::uint8_t* rgb = kWhite) {
    if (image == nullptr) {
        return;
    }
    TexEnv(rgb, 255);
    Image_Draw(x, y, image, 0, 0);
}

// Four square corner pieces side by side in the image: top left, top right, bottom left, bottom right.
void Corners(std::int32_t side, std::int32_t left, std::int32_t top, std::int32_t right,
             std::int32_t bottom) {
    const float f = static_cast<float>(side);
    Room_DrawTexRect(0.0f, 0.0f, left, top, f, f, 1.0f, 1.0f);
    Room_DrawTexRect(f, 0.0f, right, top, f, f, 1.0f, 1.0f);
    Room_DrawTexRect(2.0f * f, 0.0f, left, bottom, f, f, 1.0f, 1.0f);
    Room_DrawTexRect(3.0f * f, 0.0f, right, bottom, f, f, 1.0f, 1.0f);
}

// The corners, then the edges stretched between them from the middle texels of the corner pieces.
void FramePieces(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 std::int32_t inset, const std::uint8_t* rgb) {
    if (image == nullptr) {
        return;
    }
    constexpr std::int32_t kSide = 4;
    TexEnv(rgb, 255);
    Image_LoadTexture(image);
    const std::int32_t left = x - inset;
    const std::int32_t top = y - inset;
    const std::int32_t right = x + w - kSide;
    const std::int32_t bottom = y + h - kSide;
    Corners(kSide, left, top, right, bottom);
    const float edgeW = static_cast<float>(right - left - kSide);
    const float edgeH = static_cast<float>(bottom - top - kSide);
    const float mid = kSide / 2.0f;
    // A zero step in one direction repeats a single texel line along the edge: the sides hold t at
    // 2 and the top and bottom hold s at 2 and 10, the middles of the left-hand corner pieces.
    Room_DrawTexRect(0.0f, mid, left, top + kSide, kSide, edgeH, 1.0f, 0.0f);
    Room_DrawTexRect(kSide, mid, right, top + kSide, kSide, edgeH, 1.0f, 0.0f);
    Room_DrawTexRect(mid, 0.0f, left + kSide, top, edgeW, kSide, 0.0f, 1.0f);
    Room_DrawTexRect(2 * kSide + mid, 0.0f, left + kSide, bottom, edgeW, kSide, 0.0f, 1.0f);
}

void ClearBand(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    Gfx_FillRectRgba(x, y, w, h, 0, 0, 0, 0);
}

// The text goes through "%s", so a percent sign in a message or a player's name is printed and not
// read as a format.
void Print(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text == nullptr) {
        return;
    }
    Text_Begin();
    Text_SetFont(font, 0);
    Text_PrintAligned(x, y, align, "%s", text);
    Text_End();
}

// Gives an empty string for a missing message, so callers can pass the result on without a check.
const char* Msg(std::int32_t index) {
    const char* text = Message_Get(kGroup, index);
    return text != nullptr ? text : "";
}

float Slide(const RoomState* state) { return UiLib_Ease(kPanelCurve, state->panelTimer / kPanelFrames); }

// Fractional spot number during a move: halfway in eased progress from spot 2 to spot 3 gives 2.5.
// The whole part picks the name and the fraction its offset in Room_DrawNameBox.
float StripPosition(const RoomState* state) {
    const float t = UiLib_Ease(kSpotCurve, state->spotTimer / kSpotFrames);
    return state->previousSpot + (state->spot - state->previousSpot) * t;
}

// The grid's cells of this frame: the cursor's cell now and the one it moves from.
struct GridView {
    std::int32_t n;
    std::int32_t rows;
    std::int32_t newCell;
    std::int32_t oldCell;
    float scroll;
};

// Cell n is legal because the empty cell follows the n owned decorations, hence the clamp to n and
// not n - 1. The clamp also keeps a cursor left over from a longer list inside this one.
GridView GridOf(const RoomState* state) {
    GridView g;
    g.n = state->ownedCount[state->spot];
    g.rows = Room_GridRows(g.n);
    g.newCell = std::clamp(state->cursor, 0, g.n);
    g.oldCell = std::clamp(state->shownCursor, 0, g.n);
    const std::int32_t newRow = g.newCell / kGridRow;
    const std::int32_t oldRow = g.oldCell / kGridRow;
    // Rows scroll linearly with the cursor timer. Moving from cell 3 to cell 8 goes from row 0 to
    // row 1, so a timer of 3 out of 6 gives 0.5; moves within a row leave the scroll whole.
    g.scroll = oldRow + (newRow - oldRow) * state->cursorTimer / kCursorFrames;
    return g;
}

// From 238 when the panel is out to 168 when it is fully in.
std::int32_t GridDrawY(float slide) { return static_cast<std::int32_t>(238.0f - 70.0f * slide); }

// Slide 0 puts the box at 240, just below the screen, and slide 1 puts it at y0.
std::int32_t NameBoxY(std::int32_t y0, float slide) {
    return static_cast<std::int32_t>((y0 - kScreenH) * slide + kScreenH);
}

// Starts a full image width left of the screen and ends at x = 76, so the arrow enters from the
// edge whatever its width; Room_DrawTexRect clips the part still outside.
std::int32_t LeftArrowX(float slide) {
    const float w = static_cast<float>(WidthOf(Img(ROOM_IMAGE_LEFT_ARROW)));
    return static_cast<std::int32_t>((w + 76.0f) * slide - w);
}

// Mirrors the left arrow: from 320, the screen's right edge, to 230.
std::int32_t RightArrowX(float slide) { return static_cast<std::int32_t>(320.0f - 90.0f * slide); }

void AddImageRect(UiDirtyRectList* list, std::uint64_t key, std::int32_t x, std::int32_t y, const ImageRecord* image) {
    UiLib_AddDirtyRect(list, key, 0, x, y, WidthOf(image), HeightOf(image));
}

void AddNameBoxRect(UiDirtyRectList* list, std::int32_t y) {
    UiLib_AddDirtyRect(list, ROOM_KEY_NAME_BOX, 1, 90, y, 140, 24);
}

// The arrows move sideways at a fixed height while the name box rises. These positions must agree
// with those Room_DrawNameBox draws at.
void AddStripRects(UiDirtyRectList* list, float slide) {
    AddNameBoxRect(list, NameBoxY(kStripY, slide));
    AddImageRect(list, ROOM_KEY_LEFT_ARROW, LeftArrowX(slide), kStripY + 2, Img(ROOM_IMAGE_LEFT_ARROW));
    AddImageRect(list, ROOM_KEY_RIGHT_ARROW, RightArrowX(slide), kStripY + 2, Img(ROOM_IMAGE_RIGHT_ARROW));
}

void AddGridRects(UiDirtyRectList* list, float slide) {
    UiLib_AddDirtyRect(list, ROOM_KEY_GRID, 1, 41, static_cast<std::int32_t>(240.0f - 72.0f * slide), 242, 74);
    const std::int32_t y = GridDrawY(slide);
    AddImageRect(list, ROOM_KEY_UP_ARROW, 35, y + 9, Img(ROOM_IMAGE_UP_ARROW));
    AddImageRect(list, ROOM_KEY_DOWN_ARROW, 35, y + 37, Img(ROOM_IMAGE_DOWN_ARROW));
}

// min(f, 1 - f) of the fraction of a position between two whole steps: the arrows' pulse.
float Pulse(float position) {
    const float f = position - std::floor(position);
    return std::min(f, 1.0f - f);
}

// The names of the strip's eight spots, or of the grid's owned rows and its empty cell.
const char* CellName(const RoomState* state, bool strip, std::int32_t cell) {
    if (cell < 0) {
        return "";
    }
    if (strip) {
        return cell < kSpots ? Msg(6 + cell) : "";
    }
    const std::int32_t n = state->ownedCount[state->spot];
    if (cell < n) {
        const std::int32_t row = state->owned[state->ownedStart[state->spot] + cell];
        const RoomSpot& spot = gRoomData.spots[state->spot];
        return row >= 0 && row < spot.count && spot.items != nullptr ? Msg(spot.items[row].name) : "";
    }
    return cell == n ? Msg(61) : "";
}

// Shows the names around a fractional position sliding through the box. In strip mode it also
// draws the two arrows, each under its own dirty key, so they can be redrawn when the box is not.
void Room_DrawNameBox(UiDirtyRectList* list, const RoomState* state, bool strip, std::int32_t y0,
                      float position, float slide) {
    const std::int32_t y = NameBoxY(y0, slide);
    if (y > kScreenH) {
        return;
    }
    const std::int32_t count = strip ? kSpots : state->ownedCount[state->spot] + 1;
    const std::int32_t i = static_cast<std::int32_t>(position);
    const float e = position - i;
    if (Dirty(list, ROOM_KEY_NAME_BOX)) {
        Room_DrawWindow(90, y, 140, 22);
        if (y <= 220) {
            Room_FillPanel(92, y + 2, 134, 16, gRoomData.nameBoxColor);
            Scissor(92, y + 2, 134, 222 - y);
            // Neighbouring names sit 140 pixels apart, as wide as the box. At position 2.25 cell 2
            // is centred at 125 and cell 3 at 265, and the scissor cuts off what lies outside.
            Print(kHelpFont, static_cast<std::int32_t>(160.0f - 140.0f * e), y + 4, 1,
                  i < count ? CellName(state, strip, i) : "");
            if (i < count) {
                Print(kHelpFont, static_cast<std::int32_t>(160.0f + 140.0f * (1.0f - e)), y + 4, 1,
                      i + 1 < count ? CellName(state, strip, i + 1) : "");
            }
            FullScissor();
        }
    }
    if (!strip) {
        return;
    }
    const bool forward = state->spot > state->previousSpot;
    const bool backward = state->previousSpot > state->spot;
    const float m = std::min(e, 1.0f - e);
    // Growth is added to 1 as the arrow's scale. At position 0 it is -1, so no left arrow is drawn
    // at the first spot; it grows to full size on the way to spot 1. Further on it pulses while
    // moving backward.
    const float left = i == 0 ? e - 1.0f : (backward ? m : 0.0f);
    float right;
    if (i <= 5) {
        right = forward ? m : 0.0f;
    } else if (i == 6) {
        // Between the last two spots the right arrow shrinks as the end nears: position 6.75 gives
        // -0.75, a quarter of its size. From position 7 the growth comes from the room's data.
        right = -e;
    } else {
        right = gRoomData.arrowEndGrowth[forward ? 0 : 1];
    }
    Room_DrawPulseImage(list, LeftArrowX(slide), y0 + 2, Img(ROOM_IMAGE_LEFT_ARROW), ROOM_KEY_LEFT_ARROW,
                        gRoomData.arrowColor, left);
    Room_DrawPulseImage(list, RightArrowX(slide), y0 + 2, Img(ROOM_IMAGE_RIGHT_ARROW), ROOM_KEY_RIGHT_ARROW,
                        gRoomData.arrowColor, right);
}

// The decoration row shown in a grid cell; the empty cell and cells past it have none.
std::int32_t CellRow(const RoomState* state, std::int32_t cell) {
    return cell < state->ownedCount[state->spot] ? state->owned[state->ownedStart[state->spot] + cell] : -1;
}

// Spots 4 and 5 share one list: each shows the other's placed decoration dimmed.
std::int32_t TwinCell(const RoomState* state) {
    switch (state->spot) {
    case 4:
        return state->placed[5];
    case 5:
        return state->placed[4];
    default:
        // Matches no cell, since the grid's loop compares it with cells from 0 up.
        return -2;
    }
}

// Paints the cell window under one dirty key and the two scroll arrows under their own. The rows
// scroll vertically beneath a cursor frame that moves sideways.
void Room_DrawGrid(UiDirtyRectList* list, const RoomState* state, float slide) {
    const std::int32_t y = GridDrawY(slide);
    if (y > kScreenH - 1) {
        return;
    }
    const GridView g = GridOf(state);
    const float l = g.scroll;
    if (Dirty(list, ROOM_KEY_GRID)) {
        // Height of the panel still on screen while it slides: 68 when fully in, 36 at y = 200,
        // and nothing from y = 236 down.
        const std::int32_t u = y < 169 ? 68 : 236 - y;
        if (u > 0) {
            Room_DrawWindow(41, y, 242, 74);
            Room_FillPanel(43, y + 2, 236, u, gRoomData.gridColor);
            Scissor(43, y + 4, 236, u);
            const std::int32_t twin = TwinCell(state);
            const std::int32_t base = static_cast<std::int32_t>(l);
            for (std::int32_t column = 0; column < kGridRow; ++column) {
                // Three rows are enough: the one at the scroll position, the next one coming in
                // during a scroll, and the one above. Indexes before the first cell or past the
                // empty cell are skipped.
                for (std::int32_t r = base - 1; r <= base + 1; ++r) {
                    const std::int32_t k = kGridRow * r + column;
                    if (k < 0 || k > g.n) {
                        continue;
                    }
                    // Rows are 47 pixels apart. With y = 168 and a scroll of 0.5, row 0 has its
                    // top at 155 and row 1 at 202; the scissor hides what leaves the panel.
                    const std::int32_t top = static_cast<std::int32_t>((r - l) * 47.0f + y + 11);
                    if (top <= kScreenH) {
                        Room_DrawCellFrame(53 + 44 * column, top, 40, 40);
                        Room_DrawItemIcon(55 + 44 * column, top + 2, state->spot, CellRow(state, k),
                                          k == twin ? 1 : 0);
                    }
                }
            }
            const std::int32_t newColumn = g.newCell - kGridRow * (g.newCell / kGridRow);
            const std::int32_t oldColumn = g.oldCell - kGridRow * (g.oldCell / kGridRow);
            // The frame's height stays fixed because the scroll brings the new row to it, so just
            // the column is interpolated.
            const float column = oldColumn + (newColumn - oldColumn) * state->cursorTimer / kCursorFrames;
            Room_DrawCursorFrame(static_cast<std::int32_t>(53.0f + 44.0f * column), y + 11, 40, 40);
            FullScissor();
        }
    }
    const bool up = g.newCell / kGridRow < g.oldCell / kGridRow;
    const bool down = g.newCell / kGridRow > g.oldCell / kGridRow;
    const float m = Pulse(l);
    if (l >= 0.0f) {
        // Within the first row's distance of the top the arrow shrinks to nothing: scroll 0.25
        // gives -0.75, scroll 0 gives -1. Elsewhere it pulses while scrolling up.
        const float growth = l < 1.0f ? l - 1.0f : (up ? m : 0.0f);
        Room_DrawPulseImage(list, 35, y + 9, Img(ROOM_IMAGE_UP_ARROW), ROOM_KEY_UP_ARROW, gRoomData.gridArrowColor,
                            growth);
    }
    const float last = static_cast<float>(g.rows - 1);
    if (l < last) {
        // The same towards the end: with 3 rows, last is 2 and a scroll of 1.5 gives -0.5. At the
        // last row the arrow is not drawn at all.
        const float growth = l >= last - 1.0f ? last - 1.0f - l : (down ? m : 0.0f);
        Room_DrawPulseImage(list, 35, y + 37, Img(ROOM_IMAGE_DOWN_ARROW), ROOM_KEY_DOWN_ARROW,
                            gRoomData.gridArrowColor, growth);
    }
}

void DrawTopBar(const RoomState* state) {
    Picture(Img(ROOM_IMAGE_TOP_BAR), 0, 0);
    if (state->mode == ROOM_MODE_DONE) {
        return;
    }
    char title[64];
    // The argument has to be set before Message_Expand, which builds the title in the local
    // buffer.
    Message_SetArgString(kNameArgument, state->playerName);
    Print(kTitleFont, 160, 18, 1, Message_Expand(title, sizeof title, kGroup, 0));
    // The button hints move to the top bar in this mode because the open grid covers most of the
    // bottom bar, whose own switch draws none for it.
    if (state->mode == ROOM_MODE_GRID) {
        Picture(Img(ROOM_IMAGE_A_BUTTON), 31, 20, kAColor);
        Picture(Img(ROOM_IMAGE_B_BUTTON), 241, 20, kBColor);
        Print(kHelpFont, 47, 22, 0, Msg(4));
        Print(kHelpFont, 257, 22, 0, Msg(5));
    }
}

void DrawBottomBar(const RoomState* state) {
    Picture(Img(ROOM_IMAGE_BOTTOM_BAR), 0, 202);
    switch (state->mode) {
    case ROOM_MODE_FREE_LOOK:
        Picture(Img(ROOM_IMAGE_STICK), 31, 205);
        Picture(Img(ROOM_IMAGE_A_BUTTON), 146, 207, kAColor);
        Picture(Img(ROOM_IMAGE_B_BUTTON), 242, 207, kBColor);
        Print(kHelpFont, 53, 209, 0, Msg(1));
        Print(kHelpFont, 162, 209, 0, Msg(2));
        Print(kHelpFont, 258, 209, 0, Msg(65));
        break;
    case ROOM_MODE_SPOT_CHOICE:
        Picture(Img(ROOM_IMAGE_A_BUTTON), 28, 207, kAColor);
        Picture(Img(ROOM_IMAGE_B_BUTTON), 240, 207, kBColor);
        Print(kHelpFont, 44, 209, 0, Msg(3));
        Print(kHelpFont, 256, 209, 0, Msg(5));
        break;
    case ROOM_MODE_QUESTION:
        Picture(Img(ROOM_IMAGE_B_BUTTON), 240, 207, kBColor);
        Print(kHelpFont, 256, 209, 0, Msg(5));
        break;
    // Modes not listed, the grid among them, get the bare bar.
    default:
        break;
    }
}

} // namespace

extern "C" {

// With 4 decorations the empty cell fills the first row, (4 + 5) / 5 = 1; with 5 it starts a
// second, 10 / 5 = 2. The result is at least 1 for n of 0 or more.
int32_t Room_GridRows(int32_t n) {
    // n decorations and the empty cell: the controls count rows the same way.
    return (n + kGridRow) / kGridRow;
}

// Draws from the texture already loaded, clipped to the screen. The steps scaleS and scaleT are
// texels per pixel, so 0 repeats one texel line. Rectangles entirely outside produce no commands.
void Room_DrawTexRect(float s, float t, float x, float y, float width, float height, float scaleS, float scaleT) {
    if (x > kScreenW || y > kScreenH || width < 0.0f || height < 0.0f || x + width <= 0.0f || y + height <= 0.0f) {
        return;
    }
    // Coordinates cannot be negative in the command, so the cut part is skipped in the texture
    // too: x = -4 with width 16 and step 1 becomes x = 0, width 12, and s advances by 4.
    if (x < 0.0f) {
        s -= x * scaleS;
        width += x;
        x = 0.0f;
    }
    if (y < 0.0f) {
        t -= y * scaleT;
        height += y;
        y = 0.0f;
    }
    const float x1 = std::min(x + width, static_cast<float>(kScreenW));
    const float y1 = std::min(y + height, static_cast<float>(kScreenH));
    auto quarter = [](float v) { return static_cast<std::uint64_t>(static_cast<std::int32_t>(v * 4.0f) & 0xFFF); };
    auto fixed = [](float v, float one) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(v * one)));
    };
    // The rectangle command and its two halves must follow each other in this order. Corners are
    // in quarter pixels (10.5 becomes 42), s and t in 1/32 texel, the steps in 1/1024.
    Put(kTexRect | quarter(x1) << 12 | quarter(y1), quarter(x) << 12 | quarter(y));
    Put(kRectHalf1, fixed(s, 32.0f) << 16 | fixed(t, 32.0f));
    Put(kRectHalf2, fixed(scaleS, 1024.0f) << 16 | fixed(scaleT, 1024.0f));
}

// The frame reaches 2 pixels outside x and y, so panel contents start 2 pixels inside. This draws
// no background; callers fill it with Room_FillPanel afterwards.
void Room_DrawWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width < 4 || height < 4) {
        return;
    }
    FramePieces(Img(ROOM_IMAGE_WINDOW), x, y, width, height, 2, kWhite);
    // Clear bands over the frame's outer edge in the translucent mode.
    Put(Game::kPipeSync, 0);
    // The bands need their own render mode and combiner. TexEnv later replaces the combiner but
    // does not touch the render mode.
    Put(Game::kRenderMode, kBandMode);
    Put(kCombinePrim0, kCombinePrim1);
    ClearBand(x - 3, y - 3, width + 4, 6);
    ClearBand(x - 3, y + height - 6, width + 4, 6);
    ClearBand(x - 3, y + 2, 6, height - 6);
    ClearBand(x + width - 5, y + 2, 6, height - 6);
}

void Room_DrawCellFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width < 4 || height < 4) {
        return;
    }
    FramePieces(Img(ROOM_IMAGE_CELL_FRAME), x, y, width, height, 0, kWhite);
}

// Four corner marks without edges between them. The pieces are 8 wide but start at width - 7, so a
// 40-pixel frame ends one pixel past its cell on the right and bottom.
void Room_DrawCursorFrame(int32_t x, int32_t y, int32_t width, int32_t height) {
    const ImageRecord* image = Img(ROOM_IMAGE_CURSOR_FRAME);
    if (width < 4 || height < 4 || image == nullptr) {
        return;
    }
    TexEnv(kCursorColor, 255);
    Image_LoadTexture(image);
    Corners(8, x, y, x + width - 7, y + height - 7);
}

// The colour tints a one-line gradient texture that is fitted to any width: at 134 pixels the step
// is 64 / 134, about 0.48 texel. Rejecting a width of 0 also keeps that division valid.
void Room_FillPanel(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* color) {
    const ImageRecord* image = Img(ROOM_IMAGE_PANEL);
    if (image == nullptr || width <= 0 || height <= 0) {
        return;
    }
    TexEnv(color, 255);
    Image_LoadTexture(image);
    // One row of 64 texels over the width, repeated on every line.
    Room_DrawTexRect(0.0f, 0.0f, x, y, width, height, 64.0f / width, 0.0f);
}

// Scales an image about its centre by growth + 1 and greys it as it grows. A growth of -1 or less
// draws nothing.
void Room_DrawPulseImage(UiDirtyRectList* list, int32_t x, int32_t y, const ImageRecord* image, uint64_t key,
                         const uint8_t* color, float growth) {
    if (image == nullptr || !Dirty(list, key)) {
        return;
    }
    const float k = growth + 1.0f;
    const std::int32_t w = WidthOf(image);
    const std::int32_t h = HeightOf(image) - 3;
    // Half the scaled size is taken from the centre: at w = 16 and k = 1.5 the width is 24 and the
    // left edge moves to x - 4.
    const float left = x + w / 2 - static_cast<std::int32_t>(w * k) / 2;
    const float top = y + h / 2 - static_cast<std::int32_t>(h * k) / 2;
    // Shrinking leaves the colour as given, since negative growth clamps to 0. At growth 0.5 a
    // channel of 100 moves halfway to 220, giving 160.
    const float grey = std::clamp(growth, 0.0f, 1.0f);
    std::uint8_t rgb[3];
    for (std::size_t i = 0; i < 3; ++i) {
        rgb[i] = static_cast<std::uint8_t>(color[i] + (kPulseGrey - color[i]) * grey);
    }
    if (w * k <= 0.0f || h * k <= 0.0f) {
        return;
    }
    // Texels per pixel are the inverse of the scale, so the image still fills its rectangle. The
    // lower bound on k keeps the step from becoming too large for its fixed-point field as the
    // arrow shrinks.
    const float scale = 1.0f / std::max(k, gRoomData.arrowMinScale);
    TexEnv(rgb, 255);
    Image_LoadTexture(image);
    Room_DrawTexRect(0.0f, 0.0f, left, top, w * k, h * k, scale, scale);
}

// A row of -1 or one out of range falls back to the empty icon. The spot is used as an index
// unchecked, so it must be valid. Positions above y = 100 are dropped, which the grid's panel
// never needs.
void Room_DrawItemIcon(int32_t x, int32_t y, int32_t spot, int32_t row, int32_t dim) {
    if (x < 0 || x > kScreenW || y < 100 || y > kScreenH) {
        return;
    }
    std::int32_t icon = kEmptyIcon;
    std::int32_t palette = kEmptyIcon;
    const RoomSpot& room = gRoomData.spots[spot];
    if (row >= 0 && row < room.count && room.items != nullptr) {
        icon = room.items[row].icon;
        palette = room.items[row].iconPalette;
    }
    const ImageRecord* image = Image_Get(kIconGroup, icon);
    if (image == nullptr) {
        return;
    }
    std::int32_t bits = 8;
    switch (image->bitSize) {
    case 0:
        bits = 4;
        break;
    case 1:
        bits = 8;
        break;
    case 2:
        bits = 16;
        break;
    case 3:
        bits = 32;
        break;
    default:
        break;
    }
    TexEnv(kWhite, dim != 0 ? 100 : 255);
    // Icon and palette share texture memory, so the palette's offset depends on the icon's depth
    // and size: 32 by 32 at 8 bits is 1024 bytes, or 128 words. A wrong depth would put the
    // palette over the pixels or away from them.
    Image_LoadTextureTile(image, 0, 0);
    // The palette goes right after the icon's pixels, counted in 64-bit words.
    Image_LoadTextureTile(Image_Get(kPaletteGroup, palette), image->width * image->height * bits / 8 / 8, 1);
    Room_DrawTexRect(0.0f, 0.0f, x, y, image->width, image->height, 1.0f, 1.0f);
}

// The bars carry the caller's changed flag, while the whole screen is registered with 0 and the 3D
// view with 1. The view's key is the address of the scene root, which Room_Draw must look up the
// same way.
void Room_AddScreenRects(RoomState* state, UiDirtyRectList* list, int32_t changed) {
    if (list == nullptr) {
        return;
    }
    UiLib_AddDirtyRect(list, ROOM_KEY_SCREEN, 0, 0, 0, kScreenW, kScreenH);
    UiLib_AddDirtyRect(list, ROOM_KEY_TOP_BAR, changed, 0, 0, 320, 38);
    UiLib_AddDirtyRect(list, ROOM_KEY_BOTTOM_BAR, changed, 0, 202, 320, 38);
    UiLib_AddDirtyRect(list, ROOM_KEY_LEFT_BAR, changed, 0, 38, 12, 164);
    UiLib_AddDirtyRect(list, ROOM_KEY_RIGHT_BAR, changed, 308, 38, 12, 164);
    const std::uint64_t root = reinterpret_cast<std::uintptr_t>(Handle_Get(state->sceneHandle));
    if (root != 0) {
        UiLib_AddDirtyRect(list, root, 1, 11, 37, 300, 167);
    }
}

// panelMode is the panel being shown and trails mode, the one wanted. While they differ the timer
// runs down, and at 0 panelMode takes over mode, so the old panel has left before the next comes
// in. Modes without a panel run the timer as well. The timer advances even without a list.
void Room_UpdatePanels(RoomState* state, UiDirtyRectList* list) {
    const float step = UiLib_GetFrameStep();
    if (state->mode == state->panelMode) {
        state->panelTimer = std::min(state->panelTimer + step, kPanelFrames);
    } else {
        state->panelTimer = std::max(state->panelTimer - step, 0.0f);
        if (state->panelTimer <= 0.0f) {
            // Cues play once, in the frame of the switch, because panelMode equals mode from then
            // on.
            if (state->panelMode == ROOM_MODE_GRID && state->mode == ROOM_MODE_SPOT_CHOICE) {
                Sound_PlayCue(kCueGridOut);
            }
            if (state->mode == ROOM_MODE_GRID) {
                Sound_PlayCue(kCueGridIn);
            }
            state->panelMode = state->mode;
        }
    }
    if (list == nullptr) {
        return;
    }
    const float slide = Slide(state);
    if (state->panelMode == ROOM_MODE_SPOT_CHOICE) {
        AddStripRects(list, slide);
    } else if (state->panelMode == ROOM_MODE_GRID) {
        AddGridRects(list, slide);
        // Same path as NameBoxY for the grid's box: 240 when out, 154 when in.
        const std::int32_t y = static_cast<std::int32_t>(240.0f - 86.0f * slide);
        if (y <= kScreenH) {
            AddNameBoxRect(list, y);
        }
    }
}

// Uses panelMode and not mode, so a panel being closed keeps its contents while it slides out.
void Room_DrawPanels(RoomState* state, UiDirtyRectList* list) {
    const float slide = Slide(state);
    if (state->panelMode == ROOM_MODE_SPOT_CHOICE) {
        Room_DrawNameBox(list, state, true, kStripY, StripPosition(state), slide);
    } else if (state->panelMode == ROOM_MODE_GRID) {
        Room_DrawGrid(list, state, slide);
        const GridView g = GridOf(state);
        // The names run through cell numbers and not rows: a move from cell 3 to cell 8 slides
        // past the names between them.
        const float q = g.oldCell + (g.newCell - g.oldCell) * UiLib_Ease(kCursorCurve, state->cursorTimer / kCursorFrames);
        Room_DrawNameBox(list, state, false, kGridNameY, q, slide);
    }
}

// Drawn in states 1 to 3. The box's own address is its dirty key, so whoever registers the
// rectangle must use the same pointer.
void Room_QuestionDraw(const RoomQuestionBox* box, UiDirtyRectList* list) {
    if (box->state < 1 || box->state > 3 || !Dirty(list, reinterpret_cast<std::uintptr_t>(box))) {
        return;
    }
    const std::int32_t y = Room_QuestionTop(box);
    Room_DrawWindow(72, y, 175, 76);
    Room_FillPanel(74, y + 2, 169, 70, gRoomData.questionColor);
    Scissor(74, y + 2, 169, 76);
    const auto* on = static_cast<const ImageRecord*>(Handle_Get(box->markerOn));
    const auto* off = static_cast<const ImageRecord*>(Handle_Get(box->markerOff));
    // Answer 0 marks the left choice, beside the yes text; any other value marks the right one.
    Picture(box->answer == 0 ? on : off, 97, y + 54);
    Picture(box->answer != 0 ? on : off, 174, y + 54);
    Text_Begin();
    Text_SetFont(kHelpFont, 0);
    Text_SetLineHeight(14);
    const char* texts[3] = {static_cast<const char*>(Handle_Get(box->questionText)),
                            static_cast<const char*>(Handle_Get(box->yesText)),
                            static_cast<const char*>(Handle_Get(box->noText))};
    const std::int32_t at[3][2] = {{82, y + 8}, {115, y + 56}, {192, y + 56}};
    for (std::size_t i = 0; i < 3; ++i) {
        if (texts[i] != nullptr) {
            Text_PrintAligned(at[i][0], at[i][1], 0, "%s", texts[i]);
        }
    }
    Text_End();
    FullScissor();
}

// The order is back to front: the panels overlap the lower part of the 3D view and the question
// comes over them. A dirty whole-screen key forces the four bars; the view, panels and question
// test their own keys.
void Room_Draw(RoomState* state, UiDirtyRectList* list) {
    const bool whole = Dirty(list, ROOM_KEY_SCREEN);
    if (whole || Dirty(list, ROOM_KEY_TOP_BAR)) {
        DrawTopBar(state);
    }
    if (whole || Dirty(list, ROOM_KEY_BOTTOM_BAR)) {
        DrawBottomBar(state);
    }
    if (whole || Dirty(list, ROOM_KEY_LEFT_BAR)) {
        Picture(Img(ROOM_IMAGE_LEFT_BAR), 0, 38);
    }
    if (whole || Dirty(list, ROOM_KEY_RIGHT_BAR)) {
        Picture(Img(ROOM_IMAGE_RIGHT_BAR), 308, 38);
    }
    auto* root = static_cast<SceneNode*>(Handle_Get(state->sceneHandle));
    if (root != nullptr && Dirty(list, reinterpret_cast<std::uintptr_t>(root))) {
        // Depth is cleared for the view's rectangle before the tree is drawn, so depths left there
        // cannot hide the scene. The window frame follows with the full scissor, as it lies
        // outside the view.
        Gfx_ClearDepthRect(&gDlCursor, 13, 39, 294, 161);
        Scissor(13, 39, 294, 161);
        Obj_DrawTree(root);
        FullScissor();
        Room_DrawWindow(11, 37, 300, 167);
    }
    Room_DrawPanels(state, list);
    Room_QuestionDraw(&state->question, list);
    CartlinkSaveBox_Draw(&state->saveBox);
}

} // extern "C"
