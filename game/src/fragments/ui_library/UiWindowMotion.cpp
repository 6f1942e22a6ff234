// The kinds of window motion gathered over a frame and the cues that sound them.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiLibraryHooks.h"

#include <cstdint>

namespace {

// Only the low byte is used.
std::uint32_t sMotionFlags = 0;

struct MotionCue {
    std::uint32_t flag;
    std::int32_t cue;
};

// In the order they are played.
constexpr MotionCue kMotionCues[] = {
    {UI_MOTION_ENTER_LEFT, 165}, {UI_MOTION_ENTER_RIGHT, 166}, {UI_MOTION_ENTER_OTHER, 169},
    {UI_MOTION_LEAVE_LEFT, 167}, {UI_MOTION_LEAVE_RIGHT, 168}, {UI_MOTION_LEAVE_OTHER, 170},
    {UI_MOTION_GROW, 172},       {UI_MOTION_SHRINK, 171},
};

// Within a 10-pixel margin of the screen; the bottom bound is strict.
bool Inside(const UiRect& r) {
    return r.x >= 11 && r.x + r.width <= 629 && r.y >= 11 && r.y + r.height < 470;
}

// Where a rectangle outside the screen lies: left, right or elsewhere.
std::uint32_t Side(const UiRect& r, std::uint32_t left, std::uint32_t right, std::uint32_t other) {
    if (r.x + r.width <= 4) {
        return left;
    }
    return r.x >= 636 ? right : other;
}

} // namespace

namespace Game::UiLib {

void ResetWindowMotionForTests() {
    sMotionFlags = 0;
}

} // namespace Game::UiLib

extern "C" {

void UiLib_UpdateWindowMotionFlags(const UiRect* oldRect, const UiRect* newRect) {
    const bool oldInside = Inside(*oldRect);
    const bool newInside = Inside(*newRect);
    const std::int32_t oldArea = UiLib_RectArea(oldRect);
    const std::int32_t newArea = UiLib_RectArea(newRect);
    if (newInside && !oldInside && newArea > 0) {
        sMotionFlags |= Side(*oldRect, UI_MOTION_ENTER_LEFT, UI_MOTION_ENTER_RIGHT, UI_MOTION_ENTER_OTHER);
    }
    if (oldInside && !newInside && oldArea > 0) {
        sMotionFlags |= Side(*newRect, UI_MOTION_LEAVE_LEFT, UI_MOTION_LEAVE_RIGHT, UI_MOTION_LEAVE_OTHER);
    }
    if (oldInside && newInside && (oldArea > 0 || newArea > 0)) {
        if (newArea > 1.2 * oldArea) {
            sMotionFlags |= UI_MOTION_GROW;
        } else if (oldArea > 1.2 * newArea) {
            sMotionFlags |= UI_MOTION_SHRINK;
        }
    }
}

void UiLib_PlayWindowMotionSounds(void) {
    for (const MotionCue& m : kMotionCues) {
        if ((sMotionFlags & m.flag) != 0) {
            Game::UiLib::PlayCue(m.cue);
        }
    }
    sMotionFlags = 0;
}

} // extern "C"
