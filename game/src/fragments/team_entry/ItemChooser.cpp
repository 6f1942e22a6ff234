// The held-item chooser: a title window, a two-column list of the source's items behind "no item"
// (the first row holds only that entry) and the description of the item under the cursor. Items
// held by other members or of no use to the creature are grey and cannot be chosen.

#include "game/fragments/team_entry/TeamEntry.h"

#include "../ui_library/UiLibraryHooks.h"

#include "game/core/Pads.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {
// Runs the pick list as a small state machine. The opener calls ItemChooser_Init with the whole
// item set and ItemChooser_Open with the current item and the taken set. It then runs Update and
// Draw each frame and polls ItemChooser_GetResult until the answer is no longer -1. Buttons are
// read in the INPUT state alone; a cursor move or a scroll enters a short animated state whose
// counter leads back to INPUT. ItemChooser_GetPosition turns column, row and scroll into the list
// index. Update queues three rectangles, and Draw paints those that are dirty under the same keys.
int32_t gItemChooserRowFrames = 3;
}

namespace {

constexpr float kOpen = 4.0f;
constexpr std::int32_t kMessages = 15;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueRefused = 5;
constexpr std::int32_t kMinRows = 4;
constexpr std::int32_t kScrollJump = 4;

// Item 0 and the -1 of an empty cell count as not taken, so "no item" stays selectable and callers
// must test for an empty cell themselves.
bool Taken(const ItemChooser* c, std::int32_t item) {
    return item > 0 && item < 256 && UiLib_TestBit(c->taken, static_cast<std::uint32_t>(item)) != 0;
}

// One answer, -1, covers both the empty cell beside "no item" and positions past the end of the
// list.
std::int32_t ItemAt(const ItemChooser* c, std::int32_t position) {
    return position >= 0 && position < c->list.count ? c->list.items[position] : -1;
}

// The largest scroll that still fills the four visible rows: 5 rows give 1. It cannot be negative,
// because Init keeps rows at four or more.
std::int32_t LastScroll(const ItemChooser* c) {
    return c->rows - kMinRows;
}

// The new cell is stored at once and the old one is kept for Draw to glide from. Input stays shut
// until Update has counted the given frames: 4 for a column change, 1 for a row change.
void CursorMove(ItemChooser* c, std::int32_t column, std::int32_t row, std::int32_t frames) {
    c->previousColumn = c->column;
    c->previousRow = c->row;
    c->column = static_cast<std::int16_t>(column);
    c->row = static_cast<std::int16_t>(row);
    c->state = ITEM_CHOOSER_CURSOR;
    c->cursorFrames = static_cast<std::uint8_t>(frames);
    c->cursorCounter = 0;
    Game::UiLib::PlayCue(kCueMove);
}

// The old scroll and the distance must be taken before scroll is overwritten. The time grows with
// the distance: a jump of 4 rows at 3 frames per row lasts 12 updates. At least one frame is asked
// for, even if the factor is 0.
void ScrollTo(ItemChooser* c, std::int32_t scroll) {
    c->previousScroll = static_cast<std::uint8_t>(c->scroll);
    const std::int32_t moved = std::abs(scroll - c->scroll);
    c->scroll = static_cast<std::int16_t>(scroll);
    c->state = ITEM_CHOOSER_SCROLLING;
    c->scrollCounter = 0;
    c->scrollFrames = static_cast<std::uint8_t>(std::max(1, moved * gItemChooserRowFrames));
    Game::UiLib::PlayCue(kCueMove);
}

// The result is an item number from 0 up, or -2 for backing out. Column and row are left alone
// because ItemChooser_GetResult derives lastPosition from them.
void Finish(ItemChooser* c, std::int32_t result) {
    c->result = static_cast<std::int16_t>(result);
    c->timer = kOpen;
    c->state = ITEM_CHOOSER_CLOSING;
}

void Input(ItemChooser* c) {
    const PadState* pad = c->controller <= 3 ? PadStatePtrs[c->controller] : nullptr;
    const std::uint16_t b = pad != nullptr ? static_cast<std::uint16_t>(pad->pressed | pad->repeated) : 0;
    // The chain handles one button per update: A wins over B, and both win over the directions.
    if ((b & PAD_BUTTON_A) != 0) {
        const std::int32_t item = ItemAt(c, ItemChooser_GetPosition(c, c->column, c->row));
        // Item 0 passes, so "no item" is a real answer. A blank cell gives -1 and is refused with
        // the same cue as a taken item.
        if (item >= 0 && !Taken(c, item)) {
            Finish(c, item);
        } else {
            Game::UiLib::PlayCue(kCueRefused);
        }
    } else if ((b & PAD_BUTTON_B) != 0) {
        Finish(c, -2);
    } else if ((b & PAD_BUTTON_D_LEFT) != 0) {
        if (c->column >= 1) {
            CursorMove(c, c->column - 1, c->row, 4);
        }
    } else if ((b & PAD_BUTTON_D_RIGHT) != 0) {
        if (c->column <= 0) {
            CursorMove(c, c->column + 1, c->row, 4);
        }
    } else if ((b & PAD_BUTTON_D_UP) != 0) {
        if (c->row > 0) {
            CursorMove(c, c->column, c->row - 1, 1);
        } else if (c->scroll >= 1) {
            ScrollTo(c, c->scroll - 1);
        }
    } else if ((b & PAD_BUTTON_D_DOWN) != 0) {
        // The cursor first walks the visible rows 0 to 3, and the list scrolls once it stands on
        // the edge. No item is required in the new cell, so in a short list the cursor can rest on
        // a blank one.
        if (c->row <= 2) {
            CursorMove(c, c->column, c->row + 1, 1);
        } else if (c->scroll < LastScroll(c)) {
            ScrollTo(c, c->scroll + 1);
        }
    } else if ((b & PAD_BUTTON_C_UP) != 0) {
        // The C buttons move the list under a cursor that stays in its place on screen. The target
        // is clamped: from scroll 3, a jump up ends at 0 and is timed as 3 rows.
        if (c->scroll > 0) {
            ScrollTo(c, std::max(0, c->scroll - kScrollJump));
        }
    } else if ((b & PAD_BUTTON_C_DOWN) != 0) {
        if (c->scroll < LastScroll(c)) {
            ScrollTo(c, std::min(LastScroll(c), c->scroll + kScrollJump));
        }
    }
}

// The object's address plus a small number names each window's rectangle. Update and Draw must use
// the same numbers, and the chooser must not move in memory between them.
std::uint64_t Key(const ItemChooser* c, std::int32_t n) {
    return reinterpret_cast<std::uintptr_t>(c) + static_cast<std::uint64_t>(n);
}

// Interpolates from the old scroll to the new one. Going from 2 to 6 in 12 frames, counter 3 gives
// 3.0 and counter 4 gives 3.33. The zero test guards the division.
float DrawnScroll(const ItemChooser* c) {
    if (c->state != ITEM_CHOOSER_SCROLLING || c->scrollFrames == 0) {
        return c->scroll;
    }
    return c->previousScroll +
           static_cast<float>(c->scroll - c->previousScroll) * static_cast<float>(c->scrollCounter) / c->scrollFrames;
}

const char* Text(std::int32_t index) {
    const char* text = Message_Get(kMessages, index);
    return text != nullptr ? text : "";
}

} // namespace

extern "C" {

// Row 0 holds one entry, so every later row is shifted back by one: column 1, row 0 at scroll 3
// gives 1 + 6 - 1 = 6. The missing cell of the first row gives -1, which ItemAt passes on as no
// item.
int32_t ItemChooser_GetPosition(const ItemChooser* chooser, int32_t column, int32_t row) {
    const std::int32_t top = row + chooser->scroll;
    if (top == 0) {
        return column == 0 ? 0 : -1;
    }
    return std::max(0, column + 2 * top - 1);
}

void ItemChooser_Init(ItemChooser* chooser, int32_t x, int32_t y, int32_t controller, const uint32_t* itemSet) {
    std::memset(chooser->taken, 0, sizeof chooser->taken);
    chooser->list = UiItemList{};
    if (itemSet != nullptr) {
        UiLib_BuildItemList(&chooser->list, itemSet);
    }
    chooser->keep = 0;
    chooser->column = chooser->row = chooser->previousColumn = chooser->previousRow = 0;
    chooser->scroll = 0;
    chooser->previousScroll = 0;
    chooser->x = static_cast<std::int16_t>(x);
    chooser->y = static_cast<std::int16_t>(y);
    chooser->state = ITEM_CHOOSER_CLOSED;
    // Counts the half-empty first row: 8 or 9 entries both need (8 + 2) / 2 = (9 + 2) / 2 = 5
    // rows. The minimum of four keeps LastScroll and the slider range valid for short lists.
    chooser->rows = static_cast<std::uint8_t>(std::max<std::int32_t>(kMinRows, (chooser->list.count + 2) / 2));
    chooser->cursorFrames = 4;
    chooser->slider = 0.5f;
    chooser->timer = 0.0f;
    chooser->controller = static_cast<std::uint8_t>(controller);
    chooser->lastPosition = 1;
    chooser->result = -2;
}

// Places the cursor in three attempts: on the current item if it is free, else on the next free
// item from lastPosition on, else on the current item even though it is taken, or on "no item".
// The taken set must be copied first, since Taken reads it here.
void ItemChooser_Open(ItemChooser* chooser, int32_t currentItem, const uint32_t* takenSet, int32_t keep) {
    chooser->keep = keep;
    if (takenSet != nullptr) {
        std::memcpy(chooser->taken, takenSet, sizeof chooser->taken);
    } else {
        std::memset(chooser->taken, 0, sizeof chooser->taken);
    }
    chooser->currentItem = static_cast<std::uint8_t>(currentItem);
    const std::int32_t n = chooser->list.count;
    std::int32_t position = -1;
    if (currentItem != 0 && !Taken(chooser, currentItem)) {
        for (std::int32_t p = 0; p < n; ++p) {
            position = chooser->list.items[p] == currentItem ? p : position;
        }
    }
    // With a single entry the clamp below would get a lower bound of 1 above an upper bound of 0,
    // which std::clamp does not allow.
    if (position < 0 && n > 1) {
        // From the last position on, wrapping past the end to position 1.
        const std::int32_t start = std::clamp<std::int32_t>(chooser->lastPosition, 1, n - 1);
        std::int32_t p = start;
        // The start lies within 1 to n - 1 and the wrap goes back to 1, so p meets the start again
        // and the loop ends even when everything is taken.
        do {
            if (chooser->list.items[p] != 0 && !Taken(chooser, chooser->list.items[p])) {
                position = p;
                break;
            }
            p = p + 1 < n ? p + 1 : 1;
        } while (p != start);
    }
    if (position < 0) {
        position = 0;
        for (std::int32_t p = 0; p < n; ++p) {
            position = chooser->list.items[p] == currentItem ? p : position;
        }
    }
    // Reverses ItemChooser_GetPosition by putting the missing cell back in: position 6 becomes 7,
    // which is row 3, column 1. Position 0 stays 0.
    const std::int32_t d = position + (position != 0 ? 1 : 0);
    chooser->scroll = static_cast<std::int16_t>(d / 2);
    chooser->column = static_cast<std::int16_t>(d % 2);
    chooser->row = 0;
    // Near the end the scroll stops at its maximum and the cursor moves down instead. With 5 rows
    // and position 8, d is 9 and its row is 4, so scroll becomes 1 and row 3.
    if (chooser->scroll >= chooser->rows - 3) {
        chooser->scroll = static_cast<std::int16_t>(chooser->rows - 4);
        chooser->row = static_cast<std::int16_t>(d / 2 - chooser->rows + 4);
    }
    chooser->previousColumn = chooser->column;
    chooser->previousRow = chooser->row;
    chooser->previousScroll = static_cast<std::uint8_t>(chooser->scroll);
    // The slider jumps straight to its place here, while Draw eases it later. rows - 3 is the
    // number of possible scroll values, 0 to rows - 4.
    chooser->slider = UiLib_GetListPosition(chooser->scroll, chooser->rows - 3, nullptr, nullptr);
    chooser->cursorFrames = 4;
    chooser->scrollFrames = 2;
    // A chooser that is already running takes the new contents without opening again. One caught
    // halfway through opening or closing carries on from its present timer, so the windows do not
    // jump.
    if (chooser->state >= ITEM_CHOOSER_INPUT && chooser->state <= ITEM_CHOOSER_SCROLLING) {
        chooser->state = ITEM_CHOOSER_INPUT;
        chooser->timer = kOpen;
    } else if (chooser->state == ITEM_CHOOSER_CLOSED) {
        chooser->state = ITEM_CHOOSER_OPENING;
        chooser->timer = 0.0f;
    } else {
        chooser->state = ITEM_CHOOSER_OPENING;
    }
}

// The result is not touched. Clearing keep also releases a chooser that has faded out but was
// being held in CLOSING.
void ItemChooser_Close(ItemChooser* chooser) {
    if (chooser->state >= ITEM_CHOOSER_INPUT && chooser->state <= ITEM_CHOOSER_SCROLLING) {
        chooser->timer = kOpen;
        chooser->state = ITEM_CHOOSER_CLOSING;
    } else if (chooser->state == ITEM_CHOOSER_OPENING || chooser->state == ITEM_CHOOSER_CLOSING) {
        chooser->state = ITEM_CHOOSER_CLOSING;
    }
    chooser->keep = 0;
}

// Answers -1 until a decision is made; the range test relies on the order of the state values.
// Reading the answer also stores the cursor's position, from which the next Open starts its
// search.
int32_t ItemChooser_GetResult(ItemChooser* chooser) {
    if (chooser->state >= ITEM_CHOOSER_INPUT && chooser->state <= ITEM_CHOOSER_OPENING) {
        return -1;
    }
    chooser->lastPosition = static_cast<std::int16_t>(ItemChooser_GetPosition(chooser, chooser->column, chooser->row));
    return chooser->result;
}

void ItemChooser_Update(ItemChooser* chooser, UiDirtyRectList* list) {
    const float s = UiLib_GetFrameStep();
    switch (chooser->state) {
    case ITEM_CHOOSER_CLOSED:
        chooser->timer = 0.0f;
        return;
    case ITEM_CHOOSER_INPUT:
        Input(chooser);
        break;
    case ITEM_CHOOSER_CURSOR:
        // Cursor and scroll animations count updates, while opening and closing add the frame
        // step.
        if (++chooser->cursorCounter >= chooser->cursorFrames) {
            chooser->state = ITEM_CHOOSER_INPUT;
            chooser->previousColumn = chooser->column;
            chooser->previousRow = chooser->row;
            chooser->cursorCounter = 0;
        }
        break;
    case ITEM_CHOOSER_SCROLLING:
        if (++chooser->scrollCounter >= chooser->scrollFrames) {
            chooser->previousScroll = static_cast<std::uint8_t>(chooser->scroll);
            chooser->state = ITEM_CHOOSER_INPUT;
            chooser->scrollCounter = 0;
        }
        break;
    case ITEM_CHOOSER_OPENING:
        chooser->timer += s;
        if (chooser->timer >= kOpen) {
            chooser->timer = kOpen;
            chooser->state = ITEM_CHOOSER_INPUT;
        }
        break;
    case ITEM_CHOOSER_CLOSING:
        chooser->timer -= s;
        if (chooser->timer <= 0.0f) {
            chooser->timer = 0.0f;
            // With keep set, the state stays CLOSING at timer 0 and the windows go on being queued
            // and drawn until ItemChooser_Close clears it.
            if (chooser->keep == 0) {
                chooser->state = ITEM_CHOOSER_CLOSED;
            }
        }
        break;
    default:
        break;
    }
    if (list == nullptr || chooser->state == ITEM_CHOOSER_CLOSED) {
        return;
    }
    const bool running = chooser->state >= ITEM_CHOOSER_INPUT && chooser->state <= ITEM_CHOOSER_SCROLLING;
    UiLib_AddDirtyRect(list, Key(chooser, 1), 0, chooser->x, chooser->y, 148, 41);
    UiLib_AddDirtyRect(list, Key(chooser, 2), running ? 1 : 0, chooser->x, chooser->y + 30, 440, 143);
    UiLib_AddDirtyRect(list, Key(chooser, 3), running ? 1 : 0, chooser->x, chooser->y + 162, 302, 67);
}

void ItemChooser_Draw(ItemChooser* chooser, UiDirtyRectList* list) {
    if (chooser->state == ITEM_CHOOSER_CLOSED) {
        return;
    }
    const float t = std::clamp(chooser->timer / kOpen, 0.0f, 1.0f);
    const std::int32_t x = chooser->x, y = chooser->y;
    if (UiLib_IsDirty(list, Key(chooser, 1)) != 0) {
        UiLib_DrawWindow(x, y, 148, 41, t);
        Game::UiLib::TextBegin();
        Game::UiLib::TextFont(4, 1);
        Game::UiLib::TextColor(255, 255, 255, 255);
        Game::UiLib::TextPrint(x + 12, y + 12, 0, Text(0));
        Game::UiLib::TextEnd();
    }
    const std::int32_t lx = x, ly = y + 30;
    if (UiLib_IsDirty(list, Key(chooser, 2)) != 0) {
        UiLib_DrawWindow(lx, ly, 440, 143, t);
        const float target = UiLib_GetListPosition(chooser->scroll, chooser->rows - 3, nullptr, nullptr);
        // Covers 35 percent of the remaining way per painted frame: from 0.5 towards 1.0 the first
        // step reaches 0.675.
        chooser->slider += (target - chooser->slider) * 0.35f;
        UiLib_DrawSlider(lx + 7, ly + 7, 19, 126, chooser->slider);
        // The clip is 112 high, four rows of 28, and 344 wide, two columns of 172. It cuts off the
        // rows that are partly scrolled out.
        Gfx_SetScissor(&gDlCursor, lx + 38, ly + 18, 344, 112);
        const float drawn = DrawnScroll(chooser);
        const std::int32_t top = static_cast<std::int32_t>(std::floor(drawn));
        const float f = drawn - static_cast<float>(top);
        Game::UiLib::TextBegin();
        Game::UiLib::TextFont(8, 1);
        // Row 4 is needed while scrolling: with a fraction of 0.33 everything sits 9 pixels higher
        // and a fifth row shows at the bottom.
        for (std::int32_t i = -1; i <= 4; ++i) {
            const std::int32_t pageRow = top + i;
            const std::int32_t rowY = ly + 18 + 28 * i - static_cast<std::int32_t>(28.0f * f);
            for (std::int32_t j = 0; j < 2; ++j) {
                if (pageRow < 0 || (pageRow == 0 && j == 1)) {
                    continue;
                }
                const std::int32_t item = ItemAt(chooser, pageRow == 0 ? 0 : j + 2 * pageRow - 1);
                if (item < 0) {
                    continue;
                }
                if (Taken(chooser, item)) {
                    Game::UiLib::TextColor(128, 128, 128, 255);
                } else {
                    const UiColor* colour = UiLib_GetItemClassColor(UiLib_GetHeldItemClass(item));
                    Game::UiLib::TextColor(colour != nullptr ? colour->r : 255, colour != nullptr ? colour->g : 255,
                                           colour != nullptr ? colour->b : 255, 255);
                }
                const char* name = item == 0 ? Text(9) : Item_GetName(item);
                Game::UiLib::TextPrint(lx + (j == 0 ? 38 : 210), rowY, 0, name != nullptr ? name : "");
            }
        }
        Game::UiLib::TextEnd();
        UiLib_ResetScissor();
        float j = chooser->column;
        float r = chooser->row;
        // The highlight glides between the old and new cell. The description below already belongs
        // to the new cell, because column and row change at the start of the move.
        if (chooser->state == ITEM_CHOOSER_CURSOR && chooser->cursorFrames > 0) {
            const float k = static_cast<float>(chooser->cursorCounter) / chooser->cursorFrames;
            j = chooser->previousColumn + (chooser->column - chooser->previousColumn) * k;
            r = chooser->previousRow + (chooser->row - chooser->previousRow) * k;
        }
        UiHighlight_DrawDefault(lx + 38 + static_cast<std::int32_t>(172.0f * j) - 5,
                                ly + 18 + static_cast<std::int32_t>(28.0f * r) - 5, 157, 36);
    }
    const std::int32_t ix = x, iy = y + 162;
    if (UiLib_IsDirty(list, Key(chooser, 3)) != 0) {
        UiLib_DrawWindow(ix, iy, 302, 67, t);
        const std::int32_t item = ItemAt(chooser, ItemChooser_GetPosition(chooser, chooser->column, chooser->row));
        if (item > 0) {
            const char* text = UiLib_GetItemDescription(item);
            Game::UiLib::TextBegin();
            Game::UiLib::TextFont(4, 1);
            Game::UiLib::TextLineHeight(20);
            Game::UiLib::TextColor(255, 255, 255, 255);
            Game::UiLib::TextPrint(ix + 14, iy + 14, 0, text != nullptr ? text : "");
            Game::UiLib::TextEnd();
        }
    }
}

} // extern "C"
