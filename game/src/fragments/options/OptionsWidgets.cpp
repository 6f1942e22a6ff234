// The options screen's widgets: the slots of the list and their slide-in, move and fade-out.

#include "game/fragments/options/Options.h"

#include <cstdint>

extern "C" {

// The rows from top to bottom. It must agree with kRowY, where rows 5 and 6 (y 196 and 234) lie
// between row 1 (158) and row 2 (272).
const int16_t kOptionsScreenOrder[OPTIONS_ROWS] = {0, 1, 5, 6, 2, 3, 4};

} // extern "C"

namespace {

// The rows' y by row index.
constexpr std::int16_t kRowY[OPTIONS_ROWS] = {120, 158, 272, 310, 348, 196, 234};
// A widget slides in from this far right of home, 48 pixels a frame.
constexpr std::int32_t kSlideFrom = 432;
constexpr std::int32_t kSlideStep = 48;
// 432 / 48 is nine steps, and the tenth update sets the widget exactly on its home.
constexpr std::int32_t kSlideFrames = 10;
constexpr std::int32_t kMoveFrames = 8;
constexpr std::int16_t kFadeAlphas[4] = {204, 153, 102, 51};

// Clears the whole slot first, so that no animation or text list of an earlier use remains.
void Place(OptionWidget& w, std::uint16_t kind, std::int16_t index, std::int16_t width, std::int16_t x,
           std::int16_t y) {
    w = OptionWidget{};
    w.kind = kind;
    w.index = index;
    w.width = width;
    w.alpha = 255;
    w.homeX = x;
    w.homeY = y;
    w.x = x;
    w.y = y;
}

// The counter is raised before it is used, so the first update after a start sees 1.
void Step(OptionWidget& w) {
    switch (w.animState) {
    case OPTION_ANIM_SLIDING_IN:
        ++w.counter;
        if (w.counter < kSlideFrames) {
            // Count 1 gives homeX + 432 and count 9 homeX + 48. For a row with home 271 that is
            // 703 down to 319, then 271. Only x changes.
            w.x = static_cast<std::int16_t>(w.homeX + kSlideFrom - kSlideStep * (w.counter - 1));
        } else {
            w.x = w.homeX;
            w.animState = OPTION_ANIM_SHOWN;
        }
        break;
    case OPTION_ANIM_MOVING:
        ++w.counter;
        if (w.counter < kMoveFrames) {
            // Multiplied before dividing, to keep the fraction: from 100 to 120, count 3 gives 60
            // / 8 = 7, so 107. The last step copies the end, so rounding leaves no error.
            w.x = static_cast<std::int16_t>(w.moveStartX + w.counter * (w.moveEndX - w.moveStartX) / kMoveFrames);
            w.y = static_cast<std::int16_t>(w.moveStartY + w.counter * (w.moveEndY - w.moveStartY) / kMoveFrames);
        } else {
            w.x = w.moveEndX;
            w.y = w.moveEndY;
            w.animState = OPTION_ANIM_SHOWN;
        }
        break;
    case OPTION_ANIM_FADING_OUT:
        ++w.counter;
        if (w.counter <= 4) {
            w.alpha = kFadeAlphas[w.counter - 1];
        } else {
            w.animState = OPTION_ANIM_HIDDEN;
            // Made opaque again while hidden, because sliding in does not touch alpha.
            w.alpha = 255;
        }
        break;
    default:
        break;
    }
}

} // namespace

extern "C" {

// Fills 1 + 7 + 2 + 3 = 13 slots and clears the rest. The clearing loop ends on equality, so
// OPTIONS_WIDGET_SLOTS must be at least 13.
void Options_CreateWidgets(OptionsScreen* screen) {
    OptionWidget* slot = screen->widgets;
    Place(*slot++, OPTION_WIDGET_HEADING, 0, 192, 448, 82);
    for (std::int16_t row = 0; row < OPTIONS_ROWS; ++row) {
        Place(*slot++, OPTION_WIDGET_ROW, row, 369, 271, kRowY[row]);
    }
    for (std::int16_t i = 0; i < 2; ++i) {
        Place(*slot++, OPTION_WIDGET_ANSWER, i, 208, 432, static_cast<std::int16_t>(394 + 38 * i));
    }
    for (std::int16_t i = 0; i < 3; ++i) {
        Place(*slot++, OPTION_WIDGET_DIALOG, i, 369, 271, static_cast<std::int16_t>(356 + 38 * i));
    }
    while (slot != screen->widgets + OPTIONS_WIDGET_SLOTS) {
        *slot++ = OptionWidget{};
    }
}

// The result points into the screen's own slots, and null means that no such widget was placed.
OptionWidget* Options_FindWidget(OptionsScreen* screen, uint16_t kind, int16_t index) {
    for (OptionWidget& w : screen->widgets) {
        if (w.kind == kind && w.index == index) {
            return &w;
        }
    }
    return nullptr;
}

void Options_ShowWidget(OptionWidget* widget) {
    if (widget->animState == OPTION_ANIM_HIDDEN) {
        widget->animState = OPTION_ANIM_SLIDING_IN;
        widget->counter = 0;
    }
}

// Works only on a fully shown widget: a request during a slide or a move is dropped, not queued,
// so the caller must ask again.
void Options_HideWidget(OptionWidget* widget) {
    if (widget->animState == OPTION_ANIM_SHOWN) {
        widget->animState = OPTION_ANIM_FADING_OUT;
        widget->counter = 0;
    }
}

// Starts from where the widget stands now and leaves its home as it is, so a later slide-in still
// aims at homeX.
void Options_MoveWidget(OptionWidget* widget, int16_t x, int16_t y) {
    if (widget->animState == OPTION_ANIM_SHOWN) {
        widget->animState = OPTION_ANIM_MOVING;
        widget->counter = 0;
        widget->moveStartX = widget->x;
        widget->moveStartY = widget->y;
        widget->moveEndX = x;
        widget->moveEndY = y;
    }
}

void Options_UpdateWidgets(OptionsScreen* screen) {
    for (OptionWidget& w : screen->widgets) {
        if (w.kind != OPTION_WIDGET_FREE) {
            Step(w);
        }
    }
}

} // extern "C"
