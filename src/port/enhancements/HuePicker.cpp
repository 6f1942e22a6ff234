// The hue picker's input: notch, fine and stick steps of the highlighted creature's hue and the
// shiny toggle, stored in the hue choice stores and saved to their files.

#include "port/enhancements/HuePicker.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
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

constexpr std::int32_t kTurn = 23040;
constexpr std::int32_t kNotch = 960;
constexpr std::uint16_t kButtonZ = 0x2000;
constexpr std::uint16_t kButtonL = 0x0020;
constexpr std::uint16_t kButtonR = 0x0010;
constexpr std::uint16_t kPadLeft = 0x0200;
constexpr std::uint16_t kPadRight = 0x0100;
constexpr int kCueChanged = 1;
constexpr int kCueRemoved = 3;
constexpr int kCueAtBound = 5;

float sAccumulator = 0;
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
    return ((hue % kTurn) + kTurn) % kTurn;
}

std::int32_t Fold(std::int32_t hue) {
    const std::int32_t h = Wrap(hue);
    return h >= kTurn / 2 + 1 ? h - kTurn : h;
}

std::int32_t FloorDiv(std::int32_t a, std::int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int32_t CeilDiv(std::int32_t a, std::int32_t b) {
    return -FloorDiv(-a, b);
}

struct Range {
    std::int32_t lower;
    std::int32_t upper;
    bool bounds; // setting 2 with a span below 360 degrees
};

Range RangeOf(const MonRecord* record) {
    Range range{static_cast<std::int16_t>(Species_GetHueBound(record->species, 0)),
                static_cast<std::int16_t>(Species_GetHueBound(record->species, 1)), false};
    range.bounds = Setting() == 2 && range.upper - range.lower < 360;
    return range;
}

void SaveStore(int which) {
    HueStore_SaveToFile(which);
}

bool LogOn() {
    static const bool on = std::getenv("PORT_HUE_LOG") != nullptr;
    return on;
}

} // namespace

extern "C" {

int32_t Hue_FreeNotchStep(int32_t hue, int32_t up) {
    const std::int32_t h = Wrap(hue);
    return Wrap((up != 0 ? h / kNotch + 1 : CeilDiv(h, kNotch) - 1) * kNotch);
}

int32_t Hue_RangeNotchStep(int32_t hue, int32_t up, int32_t lower, int32_t upper) {
    if (upper - lower >= 360) {
        return Hue_FreeNotchStep(hue, up);
    }
    const std::int32_t h = Fold(Hue_FoldIntoRange(hue, lower, upper));
    return up != 0 ? std::min(upper * 64, (FloorDiv(h, kNotch) + 1) * kNotch)
                   : std::max(lower * 64, (CeilDiv(h, kNotch) - 1) * kNotch);
}

int32_t Hue_CurrentHue(const MonRecord* record) {
    std::uint16_t stored = 0;
    if (HueStore_Find(HueStore_Get(HUE_STORE_HUE), HueKey(record), &stored) != 0) {
        return stored;
    }
    // The game's own hue, without the store answering for itself.
    Hue_SetBypass(1);
    const std::int32_t game = static_cast<std::uint16_t>(static_cast<std::uint32_t>(Species_ComputeHue(record)) >> 16);
    Hue_SetBypass(0);
    const Range range = RangeOf(record);
    return range.bounds ? Hue_FoldIntoRange(game, range.lower, range.upper) : game;
}

void Hue_BeginPicker(void) {
    const std::int32_t setting = Setting();
    if (setting == 1 || setting == 2) {
        Enh_SuspendExtraButtonZ();
        Enh_SuspendAnalogToDigital(1);
    }
}

int32_t Hue_StepFine(const MonRecord* record, int32_t step, int32_t pressed) {
    if (!Active(record)) {
        return 0;
    }
    const std::int32_t h = Hue_CurrentHue(record);
    const Range range = RangeOf(record);
    std::int32_t result = Wrap(h + step);
    if (range.bounds) {
        const std::int32_t inside = Fold(Hue_FoldIntoRange(h, range.lower, range.upper));
        if (range.lower <= range.upper) {
            result = std::clamp(inside + step, range.lower * 64, range.upper * 64);
        } else {
            result = Wrap(inside + step);
            const std::int32_t folded = Fold(result);
            if (folded < range.lower * 64 && folded > range.upper * 64) {
                result = Hue_FoldIntoRange(folded, range.lower, range.upper);
            }
        }
    }
    if (Fold(result) == Fold(h)) {
        if (pressed != 0) {
            Sound_PlayCue(kCueAtBound);
        }
        return 0;
    }
    if (Wrap(result) / kNotch != Wrap(h) / kNotch) {
        Sound_PlayCue(kCueChanged);
    }
    HueStore_Put(HueStore_Get(HUE_STORE_HUE), HueKey(record), result);
    sUnsaved = true;
    return 1;
}

int32_t Hue_StepStick(const MonRecord* record, float stickX) {
    if (stickX == 0.0f) {
        sAccumulator = 0;
        return 0;
    }
    const float a = std::clamp(stickX / 64.0f, -1.0f, 1.0f);
    float v = 192.0f * a * std::fabs(a);
    if (v > -1.0f && v < 1.0f) {
        v = v < 0 ? -1.0f : 1.0f;
    }
    const float total = v + sAccumulator;
    const float whole = std::trunc(total);
    sAccumulator = total - whole;
    const auto s = static_cast<std::int32_t>(whole);
    return s != 0 ? Hue_StepFine(record, s, 0) : 0;
}

int32_t Hue_StoreChoice(const MonRecord* record, const PadState* pad) {
    if (!Active(record) || pad == nullptr) {
        return 0;
    }
    const std::uint64_t key = HueKey(record);
    if (sExtraButton(pad->port - 1) != 0) {
        const std::int32_t game = Mon_IsShiny(record->dvWord);
        const std::int32_t choice = Hue_GetChoice(record, game) != 0 ? 0 : 1;
        HueStore* shiny = HueStore_Get(HUE_STORE_SHINY);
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
            if (HueStore_Find(hues, key, nullptr) == 0) {
                return 0;
            }
            HueStore_Remove(hues, key);
            Sound_PlayCue(kCueRemoved);
            SaveStore(HUE_STORE_HUE);
            return 1;
        }
        const std::int32_t h = Hue_CurrentHue(record);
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
    const bool left = (pad->repeated & kPadLeft) != 0;
    const bool right = (pad->repeated & kPadRight) != 0;
    if (left != right) {
        const bool pressed = (pad->pressed & (kPadLeft | kPadRight)) != 0;
        return Hue_StepFine(record, right ? 64 : -64, pressed ? 1 : 0);
    }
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

} // extern "C"

namespace Port::Enhancements {

void SetExtraButtonSourceForTests(std::uint8_t (*pressed)(std::int32_t port)) {
    sExtraButton = pressed != nullptr ? pressed : Port_ExtraButtonPressed;
}

void ResetHuePickerForTests() {
    sAccumulator = 0;
    sUnsaved = false;
    sExtraButton = Port_ExtraButtonPressed;
}

} // namespace Port::Enhancements
