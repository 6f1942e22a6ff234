// The rules viewer's frame: the main window, the species grid with its scroll bar, the bars, the
// item cursor and markers, the texts and the white frames of the windows in motion.

#include "game/fragments/rules_viewer/RulesViewer.h"

#include "../../graphics/DisplayWords.h"

#include "game/core/RenderTargets.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/CreatureTables.h"

#include <cstdint>

namespace {

using Game::Put;

constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::int32_t kGroup = 21;
constexpr std::int32_t kListFont = 8;
constexpr std::int32_t kLabelFont = 4;
constexpr std::int32_t kNameFont = 4;
// A cell is 81 pixels of fill plus a 2-pixel line.
constexpr std::int32_t kCellW = 83;
constexpr std::int32_t kRow = RULES_VIEW_ROW_PIXELS;
constexpr std::uint8_t kWhite[3] = {255, 255, 255};

// The colour stays in force for the images that follow until another is set, so each group of
// images sets its own.
void Env(const std::uint8_t* rgb, std::uint8_t a) { Put(kSetEnvColor, Game::Rgba(rgb[0], rgb[1], rgb[2], a)); }

void Fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::uint8_t* rgb) {
    Gfx_FillRectRgb(x, y, w, h, rgb[0], rgb[1], rgb[2]);
}

// The four bars lie inside the rectangle, so a frame never draws beyond the window it surrounds.
void Frame(const RulesViewRect& r) {
    Fill(r.x, r.y, r.w, 2, kWhite);
    Fill(r.x, r.y + r.h - 2, r.w, 2, kWhite);
    Fill(r.x, r.y, 2, r.h, kWhite);
    Fill(r.x + r.w - 2, r.y, 2, r.h, kWhite);
}

void Print(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t align, const std::uint8_t* rgb,
           std::uint8_t alpha, const char* text) {
    // A missing text is skipped before Text_Begin, so begin and end stay paired.
    if (text == nullptr) {
        return;
    }
    Text_Begin();
    Text_SetFont(font, 0);
    Text_SetColor(rgb[0], rgb[1], rgb[2], alpha);
    // The text goes through \"%s\" so that a percent sign in it is printed and not read as a
    // format.
    Text_PrintAligned(x, y, align, "%s", text);
    Text_End();
}

// Works in two passes, first all fills, then pictures and names, so that the fills need their
// display list only once. The state is not const because the pass for the pictures updates the
// cache in each row.
void DrawGrid(RulesViewState* view) {
    const RulesViewData& d = gRulesViewData;
    const RulesViewRect& w = view->window;
    const std::int32_t o = view->rowOffset;
    // Cuts off the rows that are scrolled partly out of view. The width 497 is six cells of 83
    // less 1, and the height 304 is five rows of 61 less 1.
    Gfx_SetScissor(&gDlCursor, w.x + 26, w.y + 41, 497, 304);
    Gfx_CallList(d.lists[0]);
    for (std::int32_t i = 0; i < RULES_VIEW_RING; ++i) {
        // The ring is read from firstRing, the topmost row, and wraps at its end; rowOffset shifts
        // all rows by the pixels of an unfinished scroll.
        RulesViewRow& row = view->rows[(view->firstRing + i) % RULES_VIEW_RING];
        const std::int32_t top = w.y + 41 + kRow * i + o;
        for (std::int32_t j = 0; j < RULES_VIEW_COLUMNS; ++j) {
            const std::int32_t species = row.species[j];
            // Species 0 marks an empty cell, which is filled as not allowed. Column j is bit j
            // counted from the lowest, unlike the rule set's own table, which counts from the
            // highest.
            const bool allowed = species != 0 && (row.allowed >> j & 1) != 0;
            Fill(w.x + 26 + kCellW * j, top, 81, 59, allowed ? d.allowedFill : d.notAllowedFill);
        }
        // The lines between the rows and the columns.
        Fill(w.x + 26, top + 59, 6 * kCellW, 2, d.gridLines);
        for (std::int32_t j = 0; j < RULES_VIEW_COLUMNS; ++j) {
            Fill(w.x + 26 + kCellW * j + 81, top, 2, 59, d.gridLines);
        }
    }
    for (std::int32_t i = 0; i < RULES_VIEW_RING; ++i) {
        RulesViewRow& row = view->rows[(view->firstRing + i) % RULES_VIEW_RING];
        const std::int32_t top = w.y + 41 + kRow * i + o;
        for (std::int32_t j = 0; j < RULES_VIEW_COLUMNS; ++j) {
            const std::int32_t species = row.species[j];
            // An empty cell leaves the loaded entry alone, so the picture can be used again if the
            // same species returns to that slot.
            if (species == 0) {
                continue;
            }
            // A column's picture is loaded again only when its species changed.
            if (row.loaded[j] != species) {
                Species_LoadModelData(row.pictures[j], species, nullptr);
                row.loaded[j] = static_cast<std::int16_t>(species);
                ++view->pictureLoads;
            }
            Image_DrawAligned40(w.x + 47 + kCellW * j, top + 2, row.pictures[j], 0, 0);
            // 67 is the cell's left edge at 26 plus 41, about the middle of its 81 pixels.
            Print(kNameFont, w.x + 67 + kCellW * j, top + 42, 1, kWhite, 255, Species_GetNameOrDefault(species));
        }
    }
    // Back to the whole screen: resetting the scissor would drop the render target, and the scroll
    // bar and everything after it would be lost.
    Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
}

void DrawScrollBar(const RulesViewState* view) {
    const RulesViewRect& w = view->window;
    const std::int32_t height = w.h - 50;
    const std::int32_t x = w.x + 7 + 4 * view->slide[0];
    // Multiplies before dividing to keep the integer result exact. In a window 350 high the travel
    // is 300 - 20 = 280, so half the scroll range puts the bar 140 down.
    const std::int32_t y = w.y + 41 + (height - 20) * view->scrollPosition / RULES_VIEW_SCROLL_END;
    const ImageRecord* top = Image_Get(257, 1);
    const ImageRecord* bottom = Image_Get(257, 2);
    Gfx_CallList(gRulesViewData.lists[2]);
    Put(kSetPrimColor, Game::Rgba(255, 255, 0, 255));
    Image_Draw(x, y, top, 0, 0);
    // The lower piece is placed by the upper one's height, so the two join whatever the image
    // size.
    Image_Draw(x, y + Image_GetHeight(top), bottom, 0, 0);
}

void DrawBars(const RulesViewState* view) {
    const RulesViewRect& w = view->window;
    const ImageRecord* bar = Image_Get(258, 0);
    Gfx_CallList(gRulesViewData.lists[1]);
    Env(gRulesViewData.bars, 255);
    Image_Draw(w.x, w.y, bar, 0, 0);
    // Placed by its own height, so that the lower bar ends flush with the window's bottom edge.
    Image_Draw(w.x, w.y + w.h - Image_GetHeight(bar), bar, 0, 0);
    Image_Draw(w.x, w.y, Image_Get(257, 0), 0, 0);
}

} // namespace

extern "C" {

// Paints from back to front: black ground, grid, scroll bar, bars, texts, and the frames last so
// that nothing covers them.
void RulesView_Draw(RulesViewState* view) {
    const RulesViewData& d = gRulesViewData;
    const std::int32_t state = view->state;
    const RulesViewRect& w = view->window;
    Gfx_CallList(d.lists[0]);
    Gfx_FillRectRgb(w.x, w.y, w.w, w.h, 0, 0, 0);
    if (state == RULES_VIEW_GRID) {
        DrawGrid(view);
    }
    // The range test relies on the order of the states, with the grid state lying between sliding
    // in and sliding out. The bar is thus already there while the grid itself is not yet drawn.
    if (state >= RULES_VIEW_GRID_IN && state <= RULES_VIEW_GRID_OUT) {
        DrawScrollBar(view);
    }
    DrawBars(view);
    const bool list = state == RULES_VIEW_LIST || state == RULES_VIEW_ITEM_OPENING || state == RULES_VIEW_ITEM_CLOSING;
    if (state == RULES_VIEW_LIST) {
        // List rows are 26 pixels apart; the cursor for item 2 sits at 51 + 52 = 103 below the
        // window's top. It shows only in the resting list, not while an item opens or closes.
        UiCursor_DrawBobbing(w.x + 17, w.y + 51 + 26 * view->cursor);
    }
    if (list) {
        const ImageRecord* marker = Image_Get(291, 0);
        for (std::int32_t i = 0; i < view->itemCount; ++i) {
            Env(i == view->cursor ? d.selectedText : d.normalText, 255);
            Image_Draw(w.x + 54, w.y + 49 + 26 * i, marker, 0, 0);
        }
        // Without this the icon would take the colour of the last marker.
        Env(kWhite, 255);
        Image_Draw(w.x + 20, w.y + 317, Image_Get(51, 0), 0, 0);
        Print(kListFont, w.x + 20, w.y + 14, 0, kWhite, view->textAlpha, view->title);
        Print(kListFont, w.x + 48, w.y + 319, 0, kWhite, view->textAlpha, Message_Get(kGroup, 0));
        for (std::int32_t i = 0; i < view->itemCount; ++i) {
            Print(kListFont, w.x + 78, w.y + 49 + 26 * i, 0, i == view->cursor ? d.selectedText : d.normalText,
                  view->textAlpha, view->items[i].label);
        }
    }
    // Null when the cursor is past the last item, as with an empty list; both uses below check it.
    const RulesViewItem* item = view->cursor < view->itemCount ? &view->items[view->cursor] : nullptr;
    if (state == RULES_VIEW_ITEM_SHOWN && item != nullptr) {
        const RulesViewRect& r = item->current;
        Print(kLabelFont, r.x + 20, r.y + 14, 0, kWhite, view->textAlpha, item->label);
        // Written out instead of using Print, because the body needs its own line height.
        Text_Begin();
        Text_SetFont(kListFont, 0);
        Text_SetLineHeight(26);
        Text_PrintAligned(r.x + 20, r.y + 45, 0, "%s", item->body);
        Text_End();
    }
    if (state == RULES_VIEW_GRID_IN && view->countdown <= 2) {
        Print(kListFont, w.x + 20, w.y + 14, 0, kWhite, view->textAlpha, Message_Get(kGroup, 3));
        Print(kListFont, w.x + 510, w.y + 14, 2, kWhite, view->textAlpha, view->countText);
    }
    // The main window is framed while it or an item is in motion. In the list state that means
    // only while the countdown is still above 0.
    const bool mainFrame = state == RULES_VIEW_OPENING || state == RULES_VIEW_GRID_IN || state == RULES_VIEW_GRID_OUT ||
                           (state == RULES_VIEW_LIST && view->countdown > 0) || state == RULES_VIEW_ITEM_OPENING ||
                           state == RULES_VIEW_ITEM_CLOSING;
    if (mainFrame) {
        Frame(w);
    }
    // An item's window keeps its frame when at rest too, and uses the current rectangle, so the
    // frame follows it as it opens and closes.
    if (item != nullptr && (state == RULES_VIEW_ITEM_OPENING || state == RULES_VIEW_ITEM_SHOWN ||
                            state == RULES_VIEW_ITEM_CLOSING)) {
        Frame(item->current);
    }
}

} // extern "C"
