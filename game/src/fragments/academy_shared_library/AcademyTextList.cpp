// The academy's text lists and scroll windows.
//
//   1. text lists
//   2. scroll windows
//   3. scroll tests

#include "game/fragments/academy_shared_library/AcademyTextList.h"

#include "AcademyLibAccess.h"
#include "game/core/Utilities.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Two independent helpers for menus: lists of message texts, and windows that scroll after a
// cursor. A list is loaded first, which fills in texts and widths, and then drawn each frame;
// drawing leaves the selected item's position in the shared highlight origin, which the cursor
// version reads straight afterwards. A scroll window is set up once and then updated repeatedly,
// each call moving its top row and its offset by at most one step. The scroll tests read that
// state and change nothing.
int16_t gAcademyHighlightOrigin[2] = {0, 0};

namespace {

constexpr const char* kEndText = "end";
// The brackets sit 10 left of and 5 above the selected text, 20 wider than it and 30 high.
constexpr std::int32_t kHighlightLeft = 10;
constexpr std::int32_t kHighlightUp = 5;
constexpr std::int32_t kHighlightExtra = 20;
constexpr std::int32_t kHighlightSide = 30;

std::int32_t Measure(const char* text) {
    return text != nullptr ? Text_MeasureF(ACADEMY_TEXT_LIST_FONT, 0, "%s", text) : 0;
}

void PrintItem(std::int32_t x, std::int32_t y, const AcademyTextItem& item, const std::uint8_t colour[4]) {
    Text_SetColor(colour[0], colour[1], colour[2], colour[3]);
    if (item.text != nullptr) {
        Text_Print(x + item.x, y + item.y, "%s", item.text);
    }
}

} // namespace

namespace AcademyLibDetail {

void ResetTextLists() {
    gAcademyHighlightOrigin[0] = gAcademyHighlightOrigin[1] = 0;
}

} // namespace AcademyLibDetail

extern "C" {

// ---- 1. text lists ----------------------------------------------------------------------------

int16_t AcademyLib_LoadTextList(AcademyTextItem* items, int16_t max) {
    if (items == nullptr) {
        return 0;
    }
    for (std::int16_t i = 0; i < max; ++i) {
        AcademyTextItem& item = items[i];
        item.text = Message_Get(static_cast<std::int32_t>(item.group), static_cast<std::int32_t>(item.index));
        item.width = static_cast<std::int16_t>(Measure(item.text));
        // The end item has its text and width filled in but is not counted: found at index 5, it
        // gives 5. An item without text has width 0 and does not stop the loop.
        if (item.text != nullptr && String_Compare(item.text, kEndText) == 0) {
            return i;
        }
    }
    return max;
}

int16_t AcademyLib_DrawTextList(int32_t x, int32_t y, AcademyTextItem* items, int32_t count, int16_t selected) {
    gAcademyHighlightOrigin[0] = gAcademyHighlightOrigin[1] = 0;
    std::int32_t result = -1;
    Text_Begin();
    Text_SetFont(ACADEMY_TEXT_LIST_FONT, 0);
    // The null test sits in the loop condition so that the text begin and end calls stay paired.
    for (std::int32_t i = 0; items != nullptr && i < count; ++i) {
        AcademyTextItem& item = items[i];
        if (i == selected) {
            // The origin is set even when the selected item is hidden. With x 100 and item.x 20 it
            // is 110, and a text 64 wide gets a width of 84, leaving 10 on both sides.
            gAcademyHighlightOrigin[0] = static_cast<std::int16_t>(x + item.x - kHighlightLeft);
            gAcademyHighlightOrigin[1] = static_cast<std::int16_t>(y + item.y - kHighlightUp);
            if (item.state > 0) {
                item.state = ACADEMY_TEXT_SELECTED;
                result = Measure(item.text) + kHighlightExtra;
                PrintItem(x, y, item, item.selectedColour);
            }
        } else if (item.state > 0) {
            item.state = ACADEMY_TEXT_SHOWN;
            PrintItem(x, y, item, item.normalColour);
        }
    }
    Text_End();
    return static_cast<std::int16_t>(result);
}

void AcademyLib_DrawTextListCursor(int32_t x, int32_t y, AcademyTextItem* items, int32_t count, int16_t selected) {
    // The list must be drawn first, as that sets the origin used below. A width of -1, from a
    // hidden or absent selection, falls back to a 30 by 30 square.
    const std::int32_t width = AcademyLib_DrawTextList(x, y, items, count, selected);
    UiHighlight_DrawDefault(gAcademyHighlightOrigin[0], gAcademyHighlightOrigin[1],
                            width > 0 ? width : kHighlightSide, kHighlightSide);
}

// ---- 2. scroll windows ------------------------------------------------------------------------

void AcademyLib_ScrollInit(AcademyScroll* scroll, int16_t rows, int16_t rowHeight, int16_t lastVisible,
                           int16_t step) {
    if (scroll == nullptr) {
        return;
    }
    std::memset(scroll, 0, sizeof *scroll);
    scroll->rows = rows;
    scroll->rowHeight = rowHeight;
    scroll->lastVisible = lastVisible;
    scroll->step = step;
}

void AcademyLib_ScrollInitPaged(AcademyScroll* scroll, int16_t total, int16_t rowHeight, int16_t perPage,
                                int16_t lastVisible, int16_t step) {
    if (scroll == nullptr) {
        return;
    }
    // A page of no entries would divide by zero; it has no pages to scroll to.
    std::int32_t rows = 0;
    if (perPage > 0) {
        const std::int32_t after = total - perPage;
        // This counts the pages after the first, rounded up: 25 entries at 10 per page leave 15,
        // which gives 2, and 20 entries give 1.
        rows = after / perPage + (after % perPage > 0 ? 1 : 0);
    }
    scroll->rows = static_cast<std::int16_t>(rows);
    scroll->rowHeight = rowHeight;
    scroll->lastVisible = lastVisible;
    scroll->step = step;
}

void AcademyLib_ScrollUpdate(AcademyScroll* scroll, int16_t cursor) {
    if (scroll == nullptr) {
        return;
    }
    AcademyScroll& s = *scroll;
    if (cursor < s.top) {
        --s.top;
    }
    // The top moves one row per call. With lastVisible 3 and the cursor jumping to 5, it goes to
    // 1, then 2, and rests there since 2 + 3 reaches the cursor.
    if (s.top + s.lastVisible < cursor) {
        ++s.top;
    }
    // The offset must land exactly on the target, so step has to divide rowHeight. A height of 16
    // with step 4 arrives in four calls; step 5 would swing between 15 and 20 without settling.
    const std::int32_t target = s.top * s.rowHeight;
    if (s.offset > target) {
        s.offset = static_cast<std::int16_t>(s.offset - s.step);
        s.direction = -1;
    } else if (s.offset < target) {
        s.offset = static_cast<std::int16_t>(s.offset + s.step);
        s.direction = 1;
    } else {
        s.direction = 0;
    }
}

// ---- 3. scroll tests --------------------------------------------------------------------------

int32_t AcademyLib_ScrollAbove(int16_t cursor, const AcademyScroll* scroll) {
    return cursor < scroll->top ? 1 : 0;
}

int32_t AcademyLib_ScrollBelow(int16_t cursor, const AcademyScroll* scroll) {
    // lastVisible is a distance from the top row, so 3 means four visible rows.
    return scroll->top + scroll->lastVisible < cursor ? 1 : 0;
}

int32_t AcademyLib_OffsetAbove(int16_t value, const AcademyScroll* scroll) {
    return value < scroll->offset ? 1 : 0;
}

int32_t AcademyLib_OffsetBelow(int16_t value, const AcademyScroll* scroll) {
    return scroll->offset < value ? 1 : 0;
}

int32_t AcademyLib_CanGoUp(int16_t value) {
    return value > 0 ? 1 : 0;
}

int32_t AcademyLib_IsInRange(int16_t value, const AcademyScroll* scroll) {
    return value < scroll->rows ? 1 : 0;
}

int32_t AcademyLib_ArrowUp(const AcademyScroll* scroll, int16_t cursor) {
    return cursor > 0 && scroll->lastVisible < scroll->rows ? 1 : 0;
}

int32_t AcademyLib_ArrowDown(const AcademyScroll* scroll, int16_t cursor) {
    // The cursor may reach rows itself, so rows acts as the last position: a paged window with
    // rows 2 has pages 0 to 2.
    return cursor < scroll->rows && scroll->lastVisible < scroll->rows ? 1 : 0;
}

int32_t AcademyLib_ScrollHasMoreUp(const AcademyScroll* scroll, int16_t count) {
    const std::int32_t m = std::min<std::int32_t>(count, scroll->top);
    // The offset is compared as well, so the answer follows the slide: when top has just gone from
    // 0 to 1 and the offset is still 0, there is nothing above yet.
    return m >= 1 && scroll->offset > scroll->rowHeight * (scroll->top - m) ? 1 : 0;
}

int32_t AcademyLib_ScrollHasMoreDown(const AcademyScroll* scroll, int16_t start) {
    // With rows 10, top 2, lastVisible 3 and start 0, m is 5 rows still below. Once top +
    // lastVisible reaches rows, m is 0 and so is the answer.
    const std::int32_t m = scroll->rows - std::max<std::int32_t>(start, scroll->top + scroll->lastVisible);
    return m >= 1 && scroll->offset < scroll->rowHeight * (scroll->top + m) ? 1 : 0;
}

} // extern "C"
