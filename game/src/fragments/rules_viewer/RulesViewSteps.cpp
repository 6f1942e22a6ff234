// The rules viewer's states: the windows opening and closing, the item list, the slide into the
// species grid and the grid's scrolling ring of rows.

#include "game/fragments/rules_viewer/RulesViewer.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/save/CreatureTables.h"

#include <algorithm>
#include <cstdint>

namespace {

// Runs the viewer as a state machine advanced once a frame. RulesView_Input turns buttons into a
// new state, cursor or scroll target, and RulesView_Animate then moves the windows, the slide or
// the grid, so a state entered by a button gets its first animated step in the same frame. Both
// work on one RulesViewState, whose countdown is shared by the window and slide steps and has to
// be set when such a state is entered. The grid keeps a ring of row records, and scrolling refills
// those that leave the view.
constexpr std::uint16_t kUp = PAD_BUTTON_D_UP;
constexpr std::uint16_t kDown = PAD_BUTTON_D_DOWN;
constexpr std::uint16_t kCUp = PAD_BUTTON_C_UP;
constexpr std::uint16_t kCDown = PAD_BUTTON_C_DOWN;
constexpr std::uint16_t kCRight = PAD_BUTTON_C_RIGHT;
constexpr std::uint16_t kA = PAD_BUTTON_A;
constexpr std::uint16_t kB = PAD_BUTTON_B;
constexpr std::int32_t kCueMove = 1;
constexpr std::int32_t kCueEnter = 2;
constexpr std::int32_t kCueBack = 3;
constexpr std::int32_t kCueOpen = 4;
constexpr std::int32_t kCueOrder = 18;
constexpr std::int32_t kRow = RULES_VIEW_ROW_PIXELS;
constexpr std::int32_t kEnd = RULES_VIEW_SCROLL_END;

std::int32_t OpenFrames() { return gRulesViewData.openFrames; }
std::int32_t SlideFrames() { return gRulesViewData.slideFrames; }

// The window h pixels high, kept centred on its full size.
void Grow(RulesViewRect* current, const RulesViewRect& stored, std::int32_t h) {
    *current = stored;
    current->h = static_cast<std::int16_t>(h);
    // Half of the missing height goes above the window: a stored height of 80 at y 100, shown 20
    // high, starts at y 130.
    current->y = static_cast<std::int16_t>(stored.y + (stored.h - h) / 2);
}

// One frame of a window opening over the countdown c = n..1; true once it is full.
bool Open(RulesViewState* view, RulesViewRect* current, const RulesViewRect& stored) {
    const std::int32_t n = OpenFrames();
    const std::int32_t c = view->countdown;
    // With no frames to spend the window is full at once. This also keeps the division by n and
    // the decrement below away from 0.
    if (n <= 0 || c <= 0) {
        *current = stored;
        return true;
    }
    // The + 1 gives the first frame some height and the last one all of it: with n = 8 and a
    // stored height of 80, c = 8 gives 10 and c = 1 gives 80. Multiplying before dividing keeps
    // the integer quotient from dropping to 0.
    Grow(current, stored, stored.h * (n - c + 1) / n);
    return --view->countdown == 0;
}

// The reverse of Open, true once the countdown runs out. With n = 8 and a stored height of 80 it
// goes from 80 down to 10, so the rectangle is left at its last small height, not at 0; the next
// Open starts again from the stored one.
bool Close(RulesViewState* view, RulesViewRect* current, const RulesViewRect& stored) {
    const std::int32_t n = OpenFrames();
    const std::int32_t c = view->countdown;
    if (n <= 0 || c <= 0) {
        return true;
    }
    Grow(current, stored, stored.h * c / n);
    return --view->countdown == 0;
}

// Rebuilds the allowed masks of the whole ring, bit j standing for column j. It has to follow any
// refill of a record, since RulesView_FillRow leaves the mask as it was. Empty cells hold species
// 0, which RulesView_IsAllowed answers with 0.
void RefreshAllowed(RulesViewState* view) {
    for (RulesViewRow& row : view->rows) {
        row.allowed = 0;
        for (std::int32_t j = 0; j < RULES_VIEW_COLUMNS; ++j) {
            if (RulesView_IsAllowed(view->rules, row.species[j]) != 0) {
                row.allowed = static_cast<std::uint8_t>(row.allowed | 1u << j);
            }
        }
    }
}

// Record firstRing shows list row firstRow and the records after it, wrapping at the end of the
// ring, show the rows that follow. Call it after the order table has changed, because the records
// hold copies of its species.
void FillRing(RulesViewState* view) {
    for (std::int32_t i = 0; i < RULES_VIEW_RING; ++i) {
        RulesView_FillRow(view, (view->firstRing + i) % RULES_VIEW_RING, view->firstRow + i);
    }
    RefreshAllowed(view);
}

void EnterGrid(RulesViewState* view) {
    // The order table comes first, as FillRing below copies its species into the records.
    RulesView_FillOrder(view, 1);
    view->scrollTarget = view->scrollPosition = 0;
    view->firstRow = 0;
    view->firstRing = 0;
    view->rowOffset = 0;
    FillRing(view);
    view->countdown = static_cast<std::uint8_t>(SlideFrames());
    Sound_PlayCue(kCueEnter);
    view->state = RULES_VIEW_GRID_IN;
}

// Shifts the target by one row within 0 and kEnd; RulesView_ScrollStep does the actual moving. At
// either end nothing changes and no cue sounds. Pressing again during a scroll extends the target
// and restarts the easing at 4.
void Move(RulesViewState* view, bool up) {
    if (up) {
        if (view->scrollTarget > 0) {
            view->scrollTarget = static_cast<std::int16_t>(std::max(view->scrollTarget - kRow, 0));
            view->easing = 4;
            Sound_PlayCue(kCueMove);
        }
    } else if (view->scrollTarget != kEnd) {
        view->scrollTarget = static_cast<std::int16_t>(std::min(view->scrollTarget + kRow, kEnd));
        view->easing = 4;
        Sound_PlayCue(kCueMove);
    }
}

} // namespace

extern "C" {

// Order 1 and order 2 each ask their own lookup for the species at position p, and any other value
// leaves p itself, so the list runs by species number. The table counts from 0 while positions
// count from 1.
void RulesView_FillOrder(RulesViewState* view, int32_t order) {
    for (std::int32_t p = 1; p <= RULES_VIEW_SPECIES; ++p) {
        std::uint8_t species = static_cast<std::uint8_t>(p);
        if (order == 1) {
            species = Species_GetByListOrder(p);
        } else if (order == 2) {
            species = ListOrder_GetSpeciesAtNoEgg(p);
        }
        view->order[p - 1] = species;
    }
    view->orderPosition = static_cast<std::uint8_t>(order);
}

// Copies one list row into a ring record. A row outside the list is marked not present and filled
// with 0, so callers may ask for rows past the end; cells of the last row beyond the final species
// are 0 as well.
void RulesView_FillRow(RulesViewState* view, int32_t ring, int32_t row) {
    RulesViewRow& r = view->rows[ring];
    const bool present = row >= 0 && row < RULES_VIEW_LIST_ROWS;
    r.present = present ? 1 : 0;
    for (std::int32_t j = 0; j < RULES_VIEW_COLUMNS; ++j) {
        const std::int32_t p = RULES_VIEW_COLUMNS * row + j;
        const std::uint8_t species = present && p < RULES_VIEW_SPECIES ? view->order[p] : 0;
        r.species[j] = species;
        r.speciesWords[j] = species;
    }
}

void RulesView_GridInput(RulesViewState* view) {
    const std::uint16_t held = view->held;
    const std::uint16_t pressed = view->pressed;
    // A fresh press moves at once, then sets the wait before repeating. With 10 here the count is
    // read as 10 in this frame and reaches 1 nine frames later; from then on a held D-pad button
    // moves once in four frames, a held C button once in two.
    if ((pressed & (kUp | kDown)) != 0 && (held & (kCUp | kCDown)) == 0) {
        Move(view, (pressed & kUp) != 0);
        view->repeat = 10;
    } else if ((pressed & kCUp) != 0 && (held & (kUp | kDown | kCDown)) == 0) {
        Move(view, true);
        view->repeat = 2;
    }
    const std::int16_t read = view->repeat--;
    // Writing 0 back keeps the count from running below zero while idle. It also means that
    // C-down, which has no press branch above, moves in the frame it goes down if no wait is
    // running.
    if (read <= 1) {
        view->repeat = 0;
        if ((held & kCUp) != 0) {
            Move(view, true);
            view->repeat = 2;
        } else if ((held & kCDown) != 0) {
            Move(view, false);
            view->repeat = 2;
        } else if ((held & kUp) != 0) {
            Move(view, true);
            view->repeat = 4;
        } else if ((held & kDown) != 0) {
            Move(view, false);
            view->repeat = 4;
        }
    }
    if ((pressed & kCRight) != 0) {
        // Cycles the order 1, 2, 0 and back to 1.
        const std::int32_t next = view->orderPosition == 1 ? 2 : (view->orderPosition == 2 ? 0 : 1);
        RulesView_FillOrder(view, next);
        // Returns to the top in a single step: easing 1 makes the next scroll step cover the whole
        // distance. The ring is refilled too, so that records which stay in view during that step
        // already follow the new order.
        view->scrollTarget = 0;
        view->easing = 1;
        FillRing(view);
        Sound_PlayCue(kCueOrder);
    } else if ((pressed & kB) != 0) {
        view->countdown = static_cast<std::uint8_t>(SlideFrames());
        Sound_PlayCue(kCueBack);
        view->state = RULES_VIEW_GRID_OUT;
    }
}

void RulesView_ScrollStep(RulesViewState* view) {
    if (view->scrollPosition == view->scrollTarget) {
        view->rowOffset = 0;
        return;
    }
    std::int32_t moved = view->scrollTarget - view->scrollPosition;
    // Dividing by a falling count gives even steps: 40 pixels at easing 4 move 10, then 30 / 3, 20
    // / 2 and the last 10. What truncation leaves over is covered by the final, undivided step.
    if (view->easing > 1) {
        moved /= view->easing;
        --view->easing;
    }
    view->scrollPosition = static_cast<std::int16_t>(view->scrollPosition + moved);
    // While scrolling, scrollPosition equals firstRow * kRow - rowOffset. Both loops keep that sum
    // by changing firstRow and offset together. With rows of 40 pixels, an offset of -30 and a
    // move of 20 give -50, so one row passes and -10 remains.
    std::int32_t offset = view->rowOffset - moved;
    while (offset <= -kRow) {
        // The top record scrolled off: it takes the row coming in at the bottom.
        RulesView_FillRow(view, view->firstRing, view->firstRow + RULES_VIEW_RING);
        view->firstRing = static_cast<std::uint8_t>((view->firstRing + 1) % RULES_VIEW_RING);
        ++view->firstRow;
        offset += kRow;
    }
    // Scrolling up, the ring start steps back first, and the record found there, until now the
    // bottom one, takes the row coming in at the top.
    while (offset > 0 && view->firstRow > 0) {
        --view->firstRow;
        view->firstRing = static_cast<std::uint8_t>((view->firstRing + RULES_VIEW_RING - 1) % RULES_VIEW_RING);
        RulesView_FillRow(view, view->firstRing, view->firstRow);
        offset -= kRow;
    }
    view->rowOffset = static_cast<std::int16_t>(std::min(offset, 0));
    RefreshAllowed(view);
}

void RulesView_Input(RulesViewState* view) {
    switch (view->state) {
    case RULES_VIEW_LIST: {
        const std::int32_t count = view->itemCount;
        if (count > 0 && (view->repeated & kUp) != 0) {
            view->cursor = static_cast<std::uint8_t>(view->cursor == 0 ? count - 1 : view->cursor - 1);
            Sound_PlayCue(kCueMove);
        } else if (count > 0 && (view->repeated & kDown) != 0) {
            view->cursor = static_cast<std::uint8_t>(view->cursor + 1 >= count ? 0 : view->cursor + 1);
            Sound_PlayCue(kCueMove);
        }
        // A wins when both buttons are pressed. The cursor test keeps an empty list from opening
        // an item.
        if ((view->pressed & kA) != 0 && view->cursor < count) {
            RulesViewItem& item = view->items[view->cursor];
            if (item.kind == RULES_VIEW_SPECIES_ITEM) {
                EnterGrid(view);
            } else {
                view->countdown = static_cast<std::uint8_t>(OpenFrames());
                Sound_PlayCue(kCueEnter);
                Sound_PlayCue(kCueOpen);
                view->state = RULES_VIEW_ITEM_OPENING;
            }
        } else if ((view->pressed & kB) != 0 && (view->pressed & kA) == 0) {
            Sound_PlayCue(kCueBack);
            view->state = RULES_VIEW_LEAVE;
        }
        break;
    }
    case RULES_VIEW_ITEM_SHOWN:
        if ((view->pressed & kB) != 0 && (view->pressed & kA) == 0) {
            view->countdown = static_cast<std::uint8_t>(OpenFrames());
            Sound_PlayCue(kCueBack);
            view->state = RULES_VIEW_ITEM_CLOSING;
        }
        break;
    case RULES_VIEW_GRID:
        RulesView_GridInput(view);
        break;
    default:
        break;
    }
}

void RulesView_Animate(RulesViewState* view) {
    const std::int32_t m = SlideFrames();
    switch (view->state) {
    case RULES_VIEW_OPENING:
        if (Open(view, &view->window, view->mainWindow)) {
            view->state = RULES_VIEW_LIST;
            view->countdown = 2;
        }
        break;
    case RULES_VIEW_LIST:
        if (view->countdown > 0) {
            --view->countdown;
        }
        break;
    case RULES_VIEW_ITEM_OPENING: {
        RulesViewItem& item = view->items[view->cursor];
        if (Open(view, &item.current, item.stored)) {
            view->state = RULES_VIEW_ITEM_SHOWN;
        }
        break;
    }
    case RULES_VIEW_ITEM_CLOSING: {
        RulesViewItem& item = view->items[view->cursor];
        if (Close(view, &item.current, item.stored)) {
            view->state = RULES_VIEW_LIST;
            view->countdown = 2;
        }
        break;
    }
    case RULES_VIEW_GRID_IN: {
        const std::int32_t c = view->countdown;
        if (c > 0) {
            // Over m = 8 frames slide[0] runs from -7 to 0 and slide[1] from 0 to 7.
            // RULES_VIEW_GRID_OUT plays the same values backwards.
            view->slide[0] = static_cast<std::int16_t>(1 - c);
            view->slide[1] = static_cast<std::int16_t>(m - c);
            --view->countdown;
        }
        if (view->countdown == 0) {
            view->clip = gRulesViewData.rects[2];
            view->state = RULES_VIEW_GRID;
        }
        break;
    }
    case RULES_VIEW_GRID:
        RulesView_ScrollStep(view);
        break;
    case RULES_VIEW_GRID_OUT: {
        view->clip = gRulesViewData.rects[1];
        const std::int32_t c = view->countdown;
        if (c > 0) {
            view->slide[0] = static_cast<std::int16_t>(c - m);
            view->slide[1] = static_cast<std::int16_t>(c - 1);
            --view->countdown;
        }
        if (view->countdown == 0) {
            view->state = RULES_VIEW_LIST;
        }
        break;
    }
    default:
        break;
    }
}

} // extern "C"
