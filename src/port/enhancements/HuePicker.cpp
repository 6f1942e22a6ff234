// The hue picker's input: notch, fine and stick steps of the highlighted creature's hue and the
// shiny toggle, stored in the hue choice stores and saved to their files.

#include "port/enhancements/HuePicker.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Pads.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/AnalogToDigital.h"
#include "port/enhancements/HueChoice.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/InputAutomation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns one pad's state into changes of a creature's hue or shiny choice, and draws the control
// bar that shows them. Hue_StoreChoice tries the extra button, then Z, L and R, then pad left and
// right, then the stick, and the first that applies ends the call. Notch steps, removals and shiny
// toggles are saved at once; fine steps set sUnsaved and are written by a later call when the
// input is at rest. Input and drawing both start from Hue_CurrentHue. Hues occur wrapped or signed
// here, so they are compared after Fold.
constexpr std::int32_t kTurn = 23040;
// 15 degrees, so 24 notches make a turn.
constexpr std::int32_t kNotch = 960;
constexpr std::uint16_t kButtonZ = 0x2000;
constexpr std::uint16_t kButtonL = 0x0020;
constexpr std::uint16_t kButtonR = 0x0010;
constexpr std::uint16_t kPadLeft = 0x0200;
constexpr std::uint16_t kPadRight = 0x0100;
constexpr int kCueChanged = 1;
constexpr int kCueRemoved = 3;
constexpr int kCueAtBound = 5;
constexpr std::int32_t kFont = 4;
constexpr std::int32_t kSpacing = 1;
constexpr std::uint64_t kPipeSync = 0xE7000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kFillRect = 0xF6000000u;

// A corner in the fill rectangle's 10.2 form.
std::uint64_t FillCorner(std::int32_t x, std::int32_t y) {
    // x lands in bits 12 to 23 and y in bits 0 to 11, each times four for the two fraction bits: x
    // 10 and y 5 give 40 and 20. The masks keep one from running into the other's bits.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x * 4) & 0xFFFu) << 12) |
           (static_cast<std::uint32_t>(y * 4) & 0xFFFu);
}

// The part of a stick step smaller than one unit, carried into the next call.
float sAccumulator = 0;
// A fine step is in the store but not yet in the file.
bool sUnsaved = false;
std::uint8_t (*sExtraButton)(std::int32_t) = Port_ExtraButtonPressed;

std::int32_t Setting() {
    return CVarGetInteger("gEnhancements.HueChoice", 2);
}

bool Active(const MonRecord* record) {
    const std::int32_t setting = Setting();
    return record != nullptr && record->species >= 1 && record->species <= 251 && (setting == 1 || setting == 2);
}

std::int32_t Wrap(std::int32_t hue) {
    // 0 to 23039, for negative hues too.
    return ((hue % kTurn) + kTurn) % kTurn;
}

std::int32_t Fold(std::int32_t hue) {
    const std::int32_t h = Wrap(hue);
    // -11519 to 11520, the signed form. 180 degrees stays positive, so each hue has exactly one
    // form and two hues can be compared with ==.
    return h >= kTurn / 2 + 1 ? h - kTurn : h;
}

std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    // Rounds toward minus infinity where plain division rounds toward zero; b must be positive.
    // -1000 by 960 gives -2 here and -1 with plain division, which would make the notch step up
    // from -1000 skip -960 and land on 0.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int32_t CeilDiv(std::int32_t a, std::int32_t b) {
    // The ceiling as the negated floor of the negated value: 1000 by 960 gives 2.
    return -FloorDiv(-a, b);
}

struct Range {
    std::int32_t lower;
    std::int32_t upper;
    bool bounds; // setting 2 with a span below 360 degrees
};

Range RangeOf(const MonRecord* record) {
    // The casts take the bounds as signed 16-bit degrees. There is no null check here, so the
    // caller must hold a record.
    Range range{static_cast<std::int16_t>(Species_GetHueBound(record->species, 0)),
                static_cast<std::int16_t>(Species_GetHueBound(record->species, 1)), false};
    range.bounds = Setting() == 2 && range.upper - range.lower < 360;
    return range;
}

void SaveStore(int which) {
    HueStore_SaveToFile(which);
}

bool LogOn() {
    // Read once per process; a later change of the environment has no effect.
    static const bool on = std::getenv("PORT_HUE_LOG") != nullptr;
    return on;
}

} // namespace

extern "C" {

// Moves to the next multiple of 960 in the given direction, leaving a hue between notches for its
// neighbour. From 1000, up gives 1920 and down gives 960; from 960 they give 1920 and 0. The turn
// closes: down from 0 gives 22080.
int32_t Hue_FreeNotchStep(int32_t hue, int32_t up) {
    const std::int32_t h = Wrap(hue);
    return Wrap((up != 0 ? h / kNotch + 1 : CeilDiv(h, kNotch) - 1) * kNotch);
}

// The result is signed and can be a bound that is no multiple of 960. For -20 to 20 degrees, up
// from 960 gives 1280 instead of 1920, and up again stays at 1280, which callers read as the end
// of the range. Down from 1280 gives 960.
int32_t Hue_RangeNotchStep(int32_t hue, int32_t up, int32_t lower, int32_t upper) {
    if (upper - lower >= 360) {
        return Hue_FreeNotchStep(hue, up);
    }
    const std::int32_t h = Fold(Hue_FoldIntoRange(hue, lower, upper));
    return up != 0 ? std::min(upper * 64, (FloorDiv(h, kNotch) + 1) * kNotch)
                   : std::max(lower * 64, (CeilDiv(h, kNotch) - 1) * kNotch);
}

// The record must not be null. A stored hue comes back as stored, even if it lies outside the
// present range; the steps and the drawing fold it themselves.
int32_t Hue_CurrentHue(const MonRecord* record) {
    std::uint16_t stored = 0;
    if (HueStore_Find(HueStore_Get(HUE_STORE_HUE), HueKey(record), &stored) != 0) {
        return stored;
    }
    // The game's own hue, without the store answering for itself.
    Hue_SetBypass(1);
    // The hue is the upper half of the 32-bit result.
    const std::int32_t game = static_cast<std::uint16_t>(static_cast<std::uint32_t>(Species_ComputeHue(record)) >> 16);
    // Must be cleared before returning: while it is set, Hue_ApplyChoice ignores the stored
    // choices of all creatures.
    Hue_SetBypass(0);
    const Range range = RangeOf(record);
    // The bypass also turns off the fold in Hue_ApplyChoice, so it is done here.
    return range.bounds ? Hue_FoldIntoRange(game, range.lower, range.upper) : game;
}

void Hue_BeginPicker(void) {
    const std::int32_t setting = Setting();
    if (setting == 1 || setting == 2) {
        Enh_SuspendExtraButtonZ();
        Enh_SuspendAnalogToDigital(1);
    }
}

// Adds step, in 1/64 degree, and returns 1 if the hue changed. The new hue goes to the store in
// memory and is left for a later call to save. pressed marks a fresh press, the one case in which
// reaching the bound is heard; held repeats and the stick stay silent there.
int32_t Hue_StepFine(const MonRecord* record, int32_t step, int32_t pressed) {
    if (!Active(record)) {
        return 0;
    }
    const std::int32_t h = Hue_CurrentHue(record);
    const Range range = RangeOf(record);
    std::int32_t result = Wrap(h + step);
    if (range.bounds) {
        // Starts from inside the range, so a stored hue from outside it moves on from the nearer
        // bound.
        const std::int32_t inside = Fold(Hue_FoldIntoRange(h, range.lower, range.upper));
        if (range.lower <= range.upper) {
            result = std::clamp(inside + step, range.lower * 64, range.upper * 64);
        } else {
            // The range runs through 180 degrees, where a clamp cannot work because lower exceeds
            // upper. For 150 to -150, a step of -64 from 9600 gives 9536, which lies between the
            // bounds and so outside, and is put back to 9600.
            result = Wrap(inside + step);
            const std::int32_t folded = Fold(result);
            if (folded < range.lower * 64 && folded > range.upper * 64) {
                result = Hue_FoldIntoRange(folded, range.lower, range.upper);
            }
        }
    }
    // Folded on both sides because one hue may stand as 22976 and as -64.
    if (Fold(result) == Fold(h)) {
        if (pressed != 0) {
            Sound_PlayCue(kCueAtBound);
        }
        return 0;
    }
    // Sounds when a step crosses a notch line, not on each step: 940 to 1004 goes from notch 0 to
    // 1 and is heard, 1004 to 1068 is not.
    if (Wrap(result) / kNotch != Wrap(h) / kNotch) {
        Sound_PlayCue(kCueChanged);
    }
    // result may be negative here; Put wraps it.
    HueStore_Put(HueStore_Get(HUE_STORE_HUE), HueKey(record), result);
    sUnsaved = true;
    return 1;
}

int32_t Hue_StepStick(const MonRecord* record, float stickX) {
    if (stickX == 0.0f) {
        // A centred stick drops the leftover, so the next push starts fresh.
        sAccumulator = 0;
        return 0;
    }
    const float a = std::clamp(stickX / 64.0f, -1.0f, 1.0f);
    // Squared with the sign kept: half deflection, 32, gives 48 units or 0.75 degrees a call, full
    // deflection 192 units or 3 degrees.
    float v = 192.0f * a * std::fabs(a);
    // A slight push still moves by at least one unit a call.
    if (v > -1.0f && v < 1.0f) {
        v = v < 0 ? -1.0f : 1.0f;
    }
    // At 1.6875 units a call, the first call steps 1 and keeps 0.6875, the second reaches 2.375,
    // steps 2 and keeps 0.375. The step can be 0 just after a change of direction, when the old
    // remainder offsets the new push.
    const float total = v + sAccumulator;
    const float whole = std::trunc(total);
    sAccumulator = total - whole;
    const auto s = static_cast<std::int32_t>(whole);
    return s != 0 ? Hue_StepFine(record, s, 0) : 0;
}

// Returns 1 when a choice changed, 0 otherwise. The record must be active and the pad present, or
// nothing is read.
int32_t Hue_StoreChoice(const MonRecord* record, const PadState* pad) {
    if (!Active(record) || pad == nullptr) {
        return 0;
    }
    const std::uint64_t key = HueKey(record);
    if (sExtraButton(pad->port - 1) != 0) {
        const std::int32_t game = Mon_IsShiny(record->dvWord);
        const std::int32_t choice = Hue_GetChoice(record, game) != 0 ? 0 : 1;
        HueStore* shiny = HueStore_Get(HUE_STORE_SHINY);
        // A choice that matches the game's own answer is removed, not stored, so the store holds
        // departures from the game. With game 0, the first press stores 1 and the second removes
        // the entry.
        if (choice == game) {
            HueStore_Remove(shiny, key);
        } else {
            HueStore_Put(shiny, key, choice);
        }
        Sound_PlayCue(choice != 0 ? kCueChanged : kCueRemoved);
        SaveStore(HUE_STORE_SHINY);
        if (LogOn()) {
            std::fprintf(stderr, "[hue] species %d id %016llx shiny %d (game %d)\n", record->species,
                         static_cast<unsigned long long>(key), choice, game);
        }
        return 1;
    }
    if ((pad->pressed & (kButtonZ | kButtonL | kButtonR)) != 0) {
        HueStore* hues = HueStore_Get(HUE_STORE_HUE);
        if ((pad->pressed & kButtonZ) != 0) {
            // Z without a stored hue ends the call silently, with no cue and no write.
            if (HueStore_Find(hues, key, nullptr) == 0) {
                return 0;
            }
            HueStore_Remove(hues, key);
            Sound_PlayCue(kCueRemoved);
            SaveStore(HUE_STORE_HUE);
            return 1;
        }
        const std::int32_t h = Hue_CurrentHue(record);
        // L wins when L and R are pressed together.
        const std::int32_t up = (pad->pressed & kButtonR) != 0 && (pad->pressed & kButtonL) == 0 ? 1 : 0;
        const Range range = RangeOf(record);
        const std::int32_t next =
            range.bounds ? Hue_RangeNotchStep(h, up, range.lower, range.upper) : Hue_FreeNotchStep(h, up);
        if (Fold(next) == Fold(h)) {
            Sound_PlayCue(kCueAtBound);
            return 0;
        }
        HueStore_Put(hues, key, next);
        Sound_PlayCue(kCueChanged);
        SaveStore(HUE_STORE_HUE);
        return 1;
    }
    // repeated keeps a held direction stepping, one degree or 64 units at a time. Left and right
    // together cancel out and fall through to the stick.
    const bool left = (pad->repeated & kPadLeft) != 0;
    const bool right = (pad->repeated & kPadRight) != 0;
    if (left != right) {
        const bool pressed = (pad->pressed & (kPadLeft | kPadRight)) != 0;
        return Hue_StepFine(record, right ? 64 : -64, pressed ? 1 : 0);
    }
    // Called for a centred stick as well, which clears the leftover.
    const std::int32_t stick = Hue_StepStick(record, pad->x);
    if (stick != 0) {
        return stick;
    }
    // Fine steps are saved once the player lets go.
    if (sUnsaved && pad->x == 0.0f && (pad->held & (kPadLeft | kPadRight)) == 0) {
        sUnsaved = false;
        SaveStore(HUE_STORE_HUE);
    }
    return 0;
}

void Hue_DrawPicker(int32_t x, int32_t y, int32_t width, int32_t height, const MonRecord* record) {
    if (!Active(record)) {
        return;
    }
    const std::uint64_t key = HueKey(record);
    std::int32_t h = Hue_CurrentHue(record);
    const bool hueStored = HueStore_Find(HueStore_Get(HUE_STORE_HUE), key, nullptr) != 0;
    const bool shinyStored = HueStore_Find(HueStore_Get(HUE_STORE_SHINY), key, nullptr) != 0;
    bool canDown = true;
    bool canUp = true;
    char text[16];
    const Range range = RangeOf(record);
    if (range.bounds) {
        // Shows the hue the range allows, without changing the stored one.
        h = Hue_FoldIntoRange(h, range.lower, range.upper);
        // An arrow is dimmed when a notch step that way would leave the hue where it is.
        canDown = Fold(Hue_RangeNotchStep(h, 0, range.lower, range.upper)) != Fold(h);
        canUp = Fold(Hue_RangeNotchStep(h, 1, range.lower, range.upper)) != Fold(h);
        std::snprintf(text, sizeof text, "%+d", Fold(h) / 64);
    } else {
        std::snprintf(text, sizeof text, "%d", Wrap(h) / 64);
    }
    // Replaces the +0 that the signed format gives for 0 to 63.
    if (Wrap(h) / 64 == 0) {
        std::snprintf(text, sizeof text, "0");
    }

    Gfx_CallList(gXluFillSetupList);
    // Corners inclusive.
    const auto fill = [](std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint8_t grey,
                         std::uint8_t alpha) {
        // The sync lets earlier drawing finish before the primitive colour changes.
        Gfx_Put(&gDlCursor, kPipeSync, 0);
        Gfx_Put(&gDlCursor, kSetPrimColor,
                static_cast<std::uint32_t>(grey) << 24 | static_cast<std::uint32_t>(grey) << 16 |
                    static_cast<std::uint32_t>(grey) << 8 | alpha);
        // The command word takes the lower right corner and the second word the upper left.
        Gfx_Put(&gDlCursor, kFillRect | FillCorner(x1, y1), FillCorner(x0, y0));
    };
    const std::int32_t b = y + height;
    const std::int32_t right = x + width;
    fill(x, b - 15, right - 1, b - 1, 0, 160);
    fill(x + 1, b - 14, x + 10, b - 2, 255, canDown ? 72 : 24);
    fill(right - 11, b - 14, right - 2, b - 2, 255, canUp ? 72 : 24);
    // The Z box appears only with a stored hue, since that is what Z removes.
    if (hueStored) {
        fill(right - 12, y, right - 1, y + 14, 0, 160);
        fill(right - 11, y + 1, right - 2, y + 13, 255, 72);
    }
    // Measured before the boxes are drawn because the shiny label's box takes its width from the
    // text.
    const std::int32_t markWidth = Text_MeasureF(kFont, kSpacing, "LZ");
    if (shinyStored) {
        fill(x, y, x + markWidth + 5, y + 14, 0, 160);
        fill(x + 1, y + 1, x + markWidth + 4, y + 13, 255, 72);
    }

    Text_Begin();
    Text_SetFont(kFont, kSpacing);
    const auto centred = [](const char* label, std::int32_t left, std::int32_t top, std::uint8_t alpha) {
        Text_SetColor(255, 255, 255, alpha);
        Text_Print(left + (10 - Text_MeasureF(kFont, kSpacing, "%s", label)) / 2, top, "%s", label);
    };
    centred("L", x + 1, b - 14, canDown ? 255 : 96);
    centred("R", right - 11, b - 14, canUp ? 255 : 96);
    Text_SetColor(255, 255, 255, 255);
    const std::int32_t textWidth = Text_MeasureF(kFont, kSpacing, "%s", text);
    // Centres the number between the two 11-unit button areas: width 64 and text 20 leave 22, so
    // it starts at x + 22.
    Text_Print(x + 11 + (width - textWidth - 22) / 2, b - 14, "%s", text);
    if (hueStored) {
        centred("Z", right - 11, y + 1, 255);
    }
    if (shinyStored) {
        Text_SetColor(255, 255, 255, 255);
        Text_Print(x + 3, y + 1, "%s", "LZ");
    }
    Text_End();
    Gfx_CallList(g2dRestoreList);
}

} // extern "C"

namespace Port::Enhancements {

void SetExtraButtonSourceForTests(std::uint8_t (*pressed)(std::int32_t port)) {
    // Null brings back the port's own button source, so sExtraButton can be called without a
    // check.
    sExtraButton = pressed != nullptr ? pressed : Port_ExtraButtonPressed;
}

void ResetHuePickerForTests() {
    sAccumulator = 0;
    sUnsaved = false;
    sExtraButton = Port_ExtraButtonPressed;
}

} // namespace Port::Enhancements
