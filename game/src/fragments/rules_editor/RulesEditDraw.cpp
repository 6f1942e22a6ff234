// The rules editor's entry, assets and the drawing of its windows by kind: background, title bar,
// menu items, help, the list and edit menu, the species grid and the warning.

#include "game/fragments/rules_editor/RulesEditor.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/naming_screen/LabNameEntry.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

extern "C" {

// Runs the rules editor as a screen of its own and paints its windows. RulesEdit_Main loads the
// assets, then repeats one cycle until the state says leave: copy the pad into gRulesEdit, step
// the logic, animate the windows, draw them. RulesEdit_DrawWindows goes through the window array
// in order and picks a routine by kind; most of these place their content relative to the window's
// current rectangle and take cursors and modes from gRulesEdit. Drawing also changes a little
// state: the arrows' bob phase and the grid's loaded pictures.
const FragmentRegistryEntry gRulesEditorFragment = {RULES_EDIT_ROM_START, RULES_EDIT_CONSOLE_BASE, RulesEdit_Main,
                                                    RULES_EDIT_NAME, RULES_EDIT_ROM_END};

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('R', 'L', 'E', 'D');
constexpr std::int32_t kGroup = 67;
// Loaded in RulesEdit_LoadAssets before the first frame. The drawing code here takes its images
// from 339, 247, 124, 28 and 175.
constexpr std::int32_t kImageGroups[] = {339, 247, 124, 257, 258, 51, 121, 27, 28, 175};
constexpr std::uint8_t kYellow[3] = {255, 255, 0};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};
constexpr std::int32_t kLeft = 0, kRight = 2;
// The edit menu's rows from the window's top.
constexpr std::int32_t kEditRows[7] = {32, 62, 92, 122, 182, 212, 266};
// The cap's first digit: three digits, 10 pixels apart, right-aligned at 474.
constexpr std::int32_t kCapLeft = 474 - 30;

// Turns a missing image and one with no size into the same null, so callers need a single check.
const ImageRecord* Loaded(std::int32_t group, std::int32_t index) {
    const ImageRecord* image = Image_Get(group, index);
    return image != nullptr && image->width > 0 && image->height > 0 ? image : nullptr;
}

// The alpha is clamped before it is narrowed to a byte; without that, 260 would wrap to 4 and show
// as nearly transparent.
void Colour(const std::uint8_t* c, std::int32_t alpha) {
    Gfx_CallList(g2dSetupList);
    Game::Put(0xFA000000u, Game::Rgba(c[0], c[1], c[2], static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))));
}

// The texture steps carry 10 fraction bits: a 64 wide image drawn 128 wide steps 512, half a texel
// per pixel. The size test comes before the divisions and also spares a texture load for an empty
// rectangle.
void Stretch(const ImageRecord* image, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    if (image == nullptr || w <= 0 || h <= 0 || Image_LoadTexture(image) == 0) return;
    Gfx_DrawTexRect(x, y, w, h, 0, 0, (image->width << 10) / w, (image->height << 10) / h, 0);
}

// Null text draws nothing, so Message can pass on the result of Message_Get unchecked.
void Text(std::int32_t font, const std::uint8_t* rgb, std::int32_t alpha, std::int32_t x, std::int32_t y,
          std::int32_t align, const char* text) {
    if (text == nullptr) return;
    Text_Begin();
    Text_SetFont(font, 0);
    Text_SetColor(rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
    Text_DrawAligned(x, y, align, text);
    Text_End();
}

void Message(std::int32_t font, const std::uint8_t* rgb, std::int32_t alpha, std::int32_t x, std::int32_t y,
             std::int32_t id) {
    Text(font, rgb, alpha, x, y, kLeft, Message_Get(kGroup, id));
}

// An arrow of 32 x 10 centred over the digit at x; the lower one mirrored vertically.
void DrawDigitArrows(std::int32_t x, std::int32_t rowY) {
    const ImageRecord* arrow = Loaded(28, 0);
    std::uint16_t& phase = gRulesEditWindowData.bobPhase;
    // The phase is 16 bits wide and gains 8192 per call, so it wraps to its start after eight
    // calls. It advances even when the arrow image is missing.
    const std::int32_t bob = static_cast<std::int32_t>(2.0f * Math_SinS(phase));
    phase = static_cast<std::uint16_t>(phase + 8192);
    if (arrow == nullptr || Image_LoadTexture(arrow) == 0) return;
    // A digit is 10 wide, so its middle is x + 5; half of the 32 wide arrow is 16, which leaves x
    // - 11.
    const std::int32_t left = x - 11;
    const std::int32_t dsdx = (arrow->width << 10) / 32, dtdy = (arrow->height << 10) / 10;
    Gfx_DrawTexRect(left, rowY - 12 - bob, 32, 10, 0, 0, dsdx, dtdy, 0);
    // Mirrored by starting at the last texture row, given with 5 fraction bits, and stepping
    // backwards. The bob has the opposite sign to the upper arrow's, so the two move apart and
    // together.
    Gfx_DrawTexRect(left, rowY + 26 + bob, 32, 10, 0, (arrow->height - 1) << 5, dsdx, -dtdy, 0);
}

void DrawBackground(const RulesEditWindow& w) {
    const ImageRecord* image = Loaded(339, 0);
    if (image == nullptr) return;
    Colour(w.colour, w.colour[3]);
    // The picture is loaded in strips of 64 rows, which keeps each load small enough for texture
    // memory. Even bands show rows 0 to 63 and odd ones rows 64 to 127, so the image needs 128
    // rows and repeats every 128 pixels. Eight bands reach 512, and the scissor cuts what lies
    // below the screen.
    for (std::int32_t band = 0; band < 8; ++band) {
        const std::int32_t top = band % 2 == 0 ? 0 : 64;
        Gfx_LoadTextureRect(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0, top,
                            image->width - 1, top + 63, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(0, 64 * band, 640, 64, 0, top << 5, (image->width << 10) / 640, 1 << 10, 0);
    }
}

void DrawBar(const RulesEditWindow& w, std::int32_t message, const std::uint8_t* textColour, bool pointed = false) {
    const RulesEditRect& r = w.current;
    Colour(w.colour, w.colour[3]);
    Stretch(Loaded(247, 0), r.x, r.y, r.w, 40);
    Message(16, textColour, w.textAlpha, r.x + 64, r.y + 4, message);
    // The cursor is held back while the window is animating, though the bar and its text are still
    // drawn.
    if (pointed && (w.flags & RULES_WINDOW_ANIMATING) == 0) UiCursor_DrawBobbing(r.x + 24, r.y + 4);
}

void DrawHelp(const RulesEditWindow& w) {
    const RulesEditState& e = gRulesEdit;
    const RulesEditRect& r = w.current;
    Colour(w.colour, w.colour[3]);
    const ImageRecord* panel = Loaded(247, 1);
    if (panel != nullptr) Stretch(panel, r.x, r.y, r.w, panel->height);
    if ((w.flags & RULES_WINDOW_ANIMATING) != 0) return;
    // Text has no line height parameter, so the height is set in a pair of its own before the
    // messages are drawn.
    Text_Begin();
    Text_SetLineHeight(26);
    Text_End();
    Message(8, kWhite, 255, r.x + 76, r.y + 8, e.helpMessage);
    // Mode 0 is a plain help line; other modes add a second message and the two choices.
    if (e.helpMode == 0) return;
    Message(8, kWhite, 255, r.x + 76, r.y + 34, e.helpMessage2);
    const char* yes = Message_Get(kGroup, 32);
    Message(8, e.helpChoice == 0 ? kYellow : kWhite, 255, r.x + 116, r.y + 60, 32);
    // The second choice follows the measured width of the first, which starts at 116, leaving a
    // gap of 60. A first word 40 wide puts the second at r.x + 216.
    const std::int32_t noX = r.x + (yes != nullptr ? Text_Measure(8, 0, yes) : 0) + 176;
    Message(8, e.helpChoice == 1 ? kYellow : kWhite, 255, noX, r.y + 60, 33);
    UiCursor_DrawBobbing((e.helpChoice == 0 ? r.x + 116 : noX) - 40, r.y + 60);
}

void DrawEditMenu(const RulesEditWindow& w) {
    const RulesEditState& e = gRulesEdit;
    const BattleRules& rules = e.working;
    const RulesEditRect& r = w.current;
    const bool digits = e.contentMode == 7 || e.contentMode == 8;
    const bool itemsOn = (rules.flags >> 26 & 1u) != 0;
    // The order of the tests matters: the cursor's row stays at full alpha even if it is row 5
    // with flag bit 26 clear. While digits are being edited the other rows are dimmed to 128.
    const auto alpha = [&](std::int32_t item) {
        if (item == e.editCursor) return 255;
        if (item == 5 && !itemsOn) return 128;
        return digits ? 128 : 255;
    };
    const auto colour = [&](std::int32_t item) { return item == e.editCursor ? kYellow : kWhite; };
    for (std::int32_t item = 0; item < 7; ++item) Message(8, colour(item), alpha(item), r.x + 58, r.y + kEditRows[item], 6 + item);
    char name[RULES_EDIT_NAME_BYTES];
    RulesEdit_CopyName(name, reinterpret_cast<const char*>(rules.name));
    Text(8, colour(0), alpha(0), r.x + 474, r.y + 32, kRight, name);
    // The count has to be stored before Message_Expand builds message 13 from it.
    Message_SetArgNumber(3, e.allowedCount);
    char buffer[64];
    Text(8, colour(1), alpha(1), r.x + 474, r.y + 62, kRight, Message_Expand(buffer, sizeof buffer, kGroup, 13));
    const char* const* f = gRulesEditWindowData.formats;
    // Prints a number through a format from the window data; a null format skips it. The alpha is
    // cast without a clamp, since the callers here pass only 128 or 255.
    const auto value = [](const std::uint8_t* rgb, std::int32_t a, std::int32_t x, std::int32_t y, std::int32_t align,
                          const char* format, std::int32_t v) {
        if (format == nullptr) return;
        Text_Begin();
        Text_SetFont(8, 3);
        Text_SetColor(rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(a));
        Text_PrintAligned(x, y, align, format, v);
        Text_End();
    };
    // Both level numbers light up together, either from the cursor on row 2 or from digit editing
    // in mode 7, whatever the cursor row is then.
    const bool levelsLit = e.contentMode == 7 || e.editCursor == 2;
    const bool capLit = e.contentMode == 8 || e.editCursor == 3;
    value(levelsLit ? kYellow : kWhite, levelsLit ? 255 : alpha(2), r.x + 396, r.y + 92, kLeft, f[0], rules.minLevel);
    value(levelsLit ? kYellow : kWhite, levelsLit ? 255 : alpha(2), r.x + 443, r.y + 92, kLeft, f[1], rules.maxLevel);
    if (f[2] != nullptr) Text(4, kWhite, alpha(2), r.x + 430, r.y + 94, kLeft, f[2]);
    value(capLit ? kYellow : kWhite, capLit ? 255 : alpha(3), r.x + 474, r.y + 122, kRight, f[3], rules.levelSumCap);
    // From three times the maximum level upward the cap cannot be exceeded by three levels: with a
    // maximum of 50 the message shows from 150. It uses the gap that kEditRows leaves between 122
    // and 182.
    if (rules.levelSumCap >= 3 * rules.maxLevel) Message(8, kWhite, 255, r.x + 474, r.y + 152, 14);
    Message(8, colour(4), alpha(4), r.x + 400, r.y + 182, itemsOn ? 17 : 18);
    Message(8, colour(5), alpha(5), r.x + 400, r.y + 212, (rules.flags >> 29 & 1u) != 0 ? 19 : 20);
    const std::int32_t item = e.editCursor;
    if (e.contentMode == 4) {
        // Follows the uneven rows: items 0 to 3 give 30 to 120, items 4 and 5 give 180 and 210,
        // and item 6 sits at 266. Change this together with kEditRows.
        UiCursor_DrawBobbing(r.x + 18, r.y + (item <= 3 ? 30 * item + 30 : (item <= 5 ? 30 * item + 60 : 266)));
    } else if (e.contentMode == 6) {
        UiCursor_Draw(r.x + 18, r.y + 30 * item + 30);
    } else if (e.contentMode == 7) {
        // Sub-cursor 0..2 the minimum's digits, 3..5 the maximum's.
        const std::int32_t digit = e.subCursor;
        // The second base is 18 further right because the sub-cursor already counts 3 there: 413 +
        // 30 is 443, where the maximum is printed, while 395 lies one pixel left of the minimum.
        DrawDigitArrows(digit < 3 ? r.x + 395 + 10 * digit : r.x + 413 + 10 * digit, r.y + 92);
    } else if (e.contentMode == 8) {
        DrawDigitArrows(r.x + kCapLeft + 10 * e.subCursor, r.y + 122);
    }
}

void DrawList(const RulesEditWindow& w) {
    const RulesEditState& e = gRulesEdit;
    const RulesEditRect& r = w.current;
    const std::uint8_t* rows = gRulesEditWindowData.fills[0];
    // The fills come first, as they would cover the names and highlights if drawn later.
    for (std::int32_t i = 0; i < 6; ++i) Gfx_FillRectRgb(r.x + 10, r.y + 9 + 26 * i, 178, 24, rows[0], rows[1], rows[2]);
    for (std::int32_t i = 0; i < RULES_EDIT_SETS; ++i) Text(8, kWhite, 255, r.x + 15, r.y + 13 + 26 * i, kLeft, e.names[i]);
    const std::int32_t row = r.y + 9 + 26 * e.listCursor;
    if (e.contentMode == 1) UiHighlight_DrawDefault(r.x + 10, row, 178, 32);
    // In modes 2 and 3 the chosen row keeps a coloured highlight; in mode 2 the default highlight
    // moves to the swap target, so both rows are marked.
    if (e.contentMode == 2 || e.contentMode == 3) UiHighlight_DrawColored(r.x + 10, row, 178, 32, 150, 150, 90, 1);
    if (e.contentMode == 2) UiHighlight_DrawDefault(r.x + 10, r.y + 9 + 26 * e.swapTarget, 178, 32);
}

void DrawListOrEdit(const RulesEditWindow& w) {
    const RulesEditRect& r = w.current;
    Colour(w.colour, w.colour[3]);
    // Corner images 0 to 3 run top left, top right, bottom left, bottom right. The right and lower
    // ones are set 24 pixels in from the far edges, and a missing one is skipped without affecting
    // the rest.
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        const ImageRecord* image = Loaded(124, corner);
        if (image == nullptr) continue;
        const std::int32_t x = corner % 2 == 0 ? r.x : r.x + r.w - 24;
        const std::int32_t y = corner < 2 ? r.y : r.y + r.h - 24;
        Image_Draw(x, y, image, 0, 0);
    }
    const std::uint8_t mode = gRulesEdit.contentMode;
    // Modes 0 to 3 show the list and mode 5 the name entry; the remaining modes share the edit
    // menu, which tells them apart itself.
    if (mode <= 3) DrawList(w);
    else if (mode == 5) LabName_Draw();
    else DrawEditMenu(w);
}

// The scissor at a rectangle, or the whole screen for an empty one (no clip in the overlay's data).
void Scissor(const RulesEditRect& r) {
    if (r.w > 0 && r.h > 0) Gfx_SetScissor(&gDlCursor, r.x, r.y, r.w, r.h);
    else Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

RulesEditRect Intersect(const RulesEditRect& a, const RulesEditRect& b) {
    // An empty first rectangle means no clip, so the second is returned whole. Rectangles that do
    // not overlap give a width or height of 0, never a negative one: spans 0 to 100 and 26 to 524
    // give x 26 and width 74.
    if (a.w <= 0 || a.h <= 0) return b;
    const std::int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const std::int32_t x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(std::max(x1 - x0, 0)),
            static_cast<std::int16_t>(std::max(y1 - y0, 0))};
}

void DrawGrid(const RulesEditWindow& w) {
    const RulesEditState& e = gRulesEdit;
    RulesViewState& g = gRulesEditGrid;
    const RulesEditRect& r = w.current;
    const auto& fills = gRulesEditWindowData.fills;
    // The ring's sixth row scrolls in and out under the five visible ones.
    const RulesEditRect cells{static_cast<std::int16_t>(r.x + 26), static_cast<std::int16_t>(r.y + 41), 6 * 83, 5 * 61};
    const RulesEditRect clipped = Intersect(gRulesEditWindows.clip, cells);
    // An empty overlap must not be passed to Scissor, which takes an empty rectangle as the whole
    // screen and would let the cells draw everywhere. The cells are skipped and only the headings
    // follow.
    if (clipped.w <= 0 || clipped.h <= 0) {
        Scissor(gRulesEditWindows.clip);
    } else {
        Scissor(clipped);
        for (std::int32_t i = 0; i < RULES_VIEW_RING; ++i) {
            // Pictures stay with their ring slot while firstRing says which slot is on top. With
            // six slots and firstRing 4, i = 3 wraps to slot 1.
            RulesViewRow& row = g.rows[(g.firstRing + i) % RULES_VIEW_RING];
            const std::int32_t listRow = g.firstRow + i;
            const std::int32_t y = r.y + 41 + 61 * i + g.rowOffset;
            for (std::int32_t column = 0; column < RULES_EDIT_GRID_COLUMNS; ++column) {
                const std::int32_t x = r.x + 26 + 83 * column;
                const std::int32_t species = row.species[column];
                const std::uint8_t* fill = RulesView_IsAllowed(&e.working, species) != 0 ? fills[1] : fills[2];
                Gfx_FillRectRgb(x, y, 82, 60, fill[0], fill[1], fill[2]);
                // Compared by list row, not ring slot, so the highlight stays on its entry as the
                // ring turns. It is drawn before the picture and the name, which go over it.
                if (listRow == e.cell.row && column == e.cell.column) UiHighlight_DrawDefault(x, y, 82, 60);
                // An empty cell keeps its fill and highlight but gets no picture or name, and its
                // slot's loaded species is left as it was.
                if (species == 0) continue;
                // A column's picture is loaded again only when its species changed.
                if (row.loaded[column] != species) {
                    Species_LoadModelData(row.pictures[column], species, nullptr);
                    row.loaded[column] = static_cast<std::int16_t>(species);
                    ++g.pictureLoads;
                }
                // The offset of 21 centres a 40 wide picture in the 82 wide cell, and the name is
                // placed at the cell's middle, x + 41.
                Image_DrawAligned40(x + 21, y + 2, row.pictures[column], 0, 0);
                Text(4, kWhite, 255, x + 41, y + 42, 1, Species_GetNameOrDefault(species));
            }
        }
        // The window clip has to return before the headings, which lie above the cells' area and
        // would be cut away; windows drawn later rely on it too.
        Scissor(gRulesEditWindows.clip);
    }
    Message(4, kWhite, 255, r.x + 20, r.y + 15, 21);
    Message(8, kWhite, 255, r.x + 333, r.y + 13, 22);
}

void DrawWarning(const RulesEditWindow& w) {
    const char* text = Message_Get(kGroup, 35);
    if (text == nullptr) return;
    const std::int32_t width = Text_Measure(8, 0, text);
    const std::int32_t lines = Text_CountLines(text);
    // The panel is centred on the screen and does not use the window's rectangle. For text 200
    // wide with two lines, x is 204 and y is 178: the fill runs from 208 to 432 across and from
    // 182 to 298 down, so its middle is (320, 240), and the text starts at 220.
    const std::int32_t x = (608 - width) / 2, y = 204 - 13 * lines;
    const std::uint8_t* fill = gRulesEditWindowData.fills[1];
    Gfx_FillRectRgb(x + 4, y + 4, width + 24, 26 * lines + 64, fill[0], fill[1], fill[2]);
    const std::uint8_t light[3] = {255, 255, 100};
    // The sign is optional: without its image the panel and the text still appear.
    if (const ImageRecord* sign = Loaded(175, 0)) {
        Colour(light, 255);
        Image_Draw(304, y + 16, sign, 0, 0);
    }
    Text_Begin();
    Text_SetLineHeight(26);
    Text_End();
    Text(8, kWhite, 255, x + 16, y + 56, kLeft, text);
    (void)w;
}

} // namespace

extern "C" {

void RulesEdit_LoadAssets(void) {
    Assets_Init(11);
    for (const std::int32_t group : kImageGroups) Image_LoadGroup(group);
    Message_LoadGroup(kGroup);
    // Reads each window's kind and rectangle, so both must be in place before this runs. Kinds 0,
    // 2 and 4 have colour sets 0, 2 and 3, and the others share set 1. The fourth colour byte is
    // kept as the base alpha.
    for (RulesEditWindow& w : gRulesEditWindows.windows) {
        const std::int32_t set = w.kind == 0 ? 0 : (w.kind == 2 ? 2 : (w.kind == 4 ? 3 : 1));
        std::memcpy(w.colour, gRulesEditWindowData.colours[set], 4);
        w.baseAlpha = w.colour[3];
        w.current = w.rect;
    }
}

void RulesEdit_DrawWindows(void) {
    Scissor(gRulesEditWindows.clip);
    // Array order is drawing order, so a later window covers an earlier one where they overlap.
    for (std::int32_t i = 0; i < RULES_EDIT_WINDOWS; ++i) {
        const RulesEditWindow& w = gRulesEditWindows.windows[i];
        if ((w.flags & RULES_WINDOW_VISIBLE) == 0) continue;
        switch (w.kind) {
        case 0:
            DrawBackground(w);
            break;
        case 1:
            DrawBar(w, 0, kWhite);
            break;
        case 2:
        {
            // An item is pointed at only in top mode 0, so in other modes no item is yellow or has
            // the cursor. Its text is item + 1 because message 0 is the title.
            const bool pointed = gRulesEdit.topMode == 0 && gRulesEdit.topCursor == w.item;
            DrawBar(w, w.item + 1, pointed ? kYellow : kWhite, pointed);
        }
            break;
        case 3:
            DrawHelp(w);
            break;
        case 4:
            DrawListOrEdit(w);
            break;
        case 5:
            DrawGrid(w);
            break;
        case 6:
            DrawWarning(w);
            break;
        default:
            break;
        }
    }
    // The empty rectangle opens the scissor to the full screen again, so the clip does not carry
    // over into later drawing.
    Scissor(RulesEditRect{});
}

uint32_t RulesEdit_Main(uint32_t /*argument*/, void* /*pointer*/) {
    Heap_PushTag(kTag);
    RulesEdit_Setup();
    RulesEdit_LoadAssets();
    Gfx_WriteSegments();
    RulesEditState& e = gRulesEdit;
    while (e.state != RULES_EDIT_LEAVE) {
        Pad_Update();
        const PadState& pad = *PadStatePtrs[0];
        const bool enabled = gRulesEditWindows.inputEnabled != 0;
        // With input disabled the step sees no buttons at all, while the logic, animation and
        // drawing go on.
        e.held = enabled ? pad.held : 0;
        e.pressed = enabled ? pad.pressed : 0;
        e.repeated = enabled ? pad.repeated : 0;
        RulesEdit_Step();
        RulesEdit_AnimateWindows();
        Screen_BeginFrame();
        RulesEdit_DrawWindows();
        Screen_EndFrame();
    }
    // Waits for the video side before the heap tag is popped, so that the last frame is not still
    // using memory taken under it.
    Video_WaitUntilReady();
    Heap_PopTag(kTag);
    return static_cast<uint32_t>(RulesEdit_Changed());
}

} // extern "C"
