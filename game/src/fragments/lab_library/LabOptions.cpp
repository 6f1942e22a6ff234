// The Lab's option selectors: set-up, stepping over the enabled options, and the label texts.

#include "game/fragments/lab_library/LabOptions.h"

#include "game/audio/SoundCues.h"
#include "game/core/Language.h"
#include "game/core/ModeHandlers.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>

namespace {

// The storage PC, the book, the zoom view and the area map have a cursor sound of their own.
constexpr std::int32_t kStorageScreensEnd = 4;
constexpr std::int32_t kStorageCue = 70;
constexpr std::int32_t kFrontCue = 1;

bool Disabled(const LabOptionMask* mask, std::int32_t option) {
    return mask != nullptr && mask->inUse != 0 && mask->disabled != nullptr && mask->disabled[option] != 0;
}

// The next enabled option from current in the direction (+1 or -1), wrapping; current itself when
// no other one is enabled. A fully disabled mask must not hold the game thread, so at most count
// steps are taken.
std::int32_t NextEnabled(std::int32_t current, std::int32_t count, std::int32_t direction,
                         const LabOptionMask* mask) {
    std::int32_t option = current;
    for (std::int32_t steps = 0; steps < count; ++steps) {
        option = (option + direction + count) % count;
        if (!Disabled(mask, option)) {
            return option;
        }
    }
    return current;
}

} // namespace

extern "C" {

LabOptionSelector* LabLib_OptionInit(LabOptionSelector* sel, uint32_t alignment, const char* const* labels,
                                     uint16_t count, uint32_t font, int16_t spacing, int16_t lineGap,
                                     int16_t padLeft, int16_t padRight, int16_t padTop, int16_t padBottom,
                                     uint32_t clamp, int16_t current, const LabOptionMask* mask) {
    *sel = LabOptionSelector{};
    sel->alignment = alignment;
    sel->labels = labels;
    sel->count = count;
    sel->font = font;
    sel->spacing = Lang_IsEnglish() != 0 ? 0 : spacing;
    sel->lineGap = lineGap;
    sel->padLeft = padLeft;
    sel->padRight = padRight;
    sel->padTop = padTop;
    sel->padBottom = padBottom;
    sel->clamp = clamp;
    sel->shown = 1;
    sel->current = current;
    if (mask != nullptr) {
        sel->mask = *mask;
    }
    if (Disabled(&sel->mask, current) && count > 0) {
        sel->current = static_cast<int16_t>(NextEnabled(current, count, 1, &sel->mask));
    }
    return sel;
}

void LabLib_CycleOption(int16_t* current, uint16_t count, const LabOptionMask* mask) {
    if (count < 2) {
        return;
    }
    const std::uint16_t direction = Pad_GetRepeatedDpad();
    std::int32_t step = 0;
    if (direction == PAD_BUTTON_D_DOWN) {
        step = 1;
    } else if (direction == PAD_BUTTON_D_UP) {
        step = -1;
    } else {
        return;
    }
    const std::int32_t next = NextEnabled(*current, count, step, mask);
    if (next == *current) {
        return;
    }
    *current = static_cast<int16_t>(next);
    Sound_PlayCue(GameFlow_GetLabScreen() < kStorageScreensEnd ? kStorageCue : kFrontCue);
}

void LabLib_DrawOptions(int16_t x, int16_t y, int8_t alignment, const char* const* labels, uint16_t count,
                        int16_t gap, const LabOptionMask* mask) {
    const std::int32_t row = Text_GetCurrentFontHeight(0) + gap;
    std::int32_t at = y;
    for (std::int32_t i = 0; i < count; ++i, at += row) {
        const bool disabled = Disabled(mask, i);
        if (disabled) {
            Text_SetColor(255, 255, 255, 100);
        }
        Text_DrawAligned(x, at, alignment, labels[i]);
        if (disabled) {
            Text_SetColor(255, 255, 255, 255);
        }
    }
}

uint16_t LabLib_MaxTextWidth(const char* const* labels, uint16_t count, uint32_t font, int16_t spacing) {
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        widest = std::max(widest, Text_Measure(static_cast<std::int32_t>(font), spacing, labels[i]));
    }
    return static_cast<uint16_t>(widest);
}

uint16_t LabLib_TextBlockHeight(const char* const* labels, uint16_t count, uint32_t font, int16_t gap) {
    std::int32_t lines = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        lines += Text_CountLines(labels[i]);
    }
    // No lines have no gap between them either.
    if (lines == 0) {
        return 0;
    }
    return static_cast<uint16_t>(lines * Text_GetCurrentFontHeight(static_cast<std::int32_t>(font)) +
                                 (lines - 1) * gap);
}

} // extern "C"
