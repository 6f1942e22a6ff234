// The Lab's value cyclers: left and right (or L and R) step a wrapped value, sliding an offset
// through each step, and the plain d-pad repeater.

#include "game/fragments/lab_library/LabControls.h"

#include "LabKeyRepeat.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/fragments/lab_library/LabData.h"

#include <cstdint>

namespace {

// The order is also the priority: with left and right pressed in the same frame, left is taken.
constexpr std::uint16_t kCyclerOrder[] = {LAB_DIR_LEFT, LAB_DIR_RIGHT, LAB_DIR_L, LAB_DIR_R};
constexpr std::uint16_t kDpadOrder[] = {LAB_DIR_LEFT, LAB_DIR_RIGHT, LAB_DIR_UP, LAB_DIR_DOWN};
constexpr std::uint8_t kDpadInterval = 2;

bool Forward(std::uint16_t code) {
    return code == LAB_DIR_RIGHT || code == LAB_DIR_R;
}

// Drops whatever is left of the slide but keeps the value. Clearing stopRequested lets
// LabLib_CyclerHandleInput read the pad again.
void End(LabCycler& cycler) {
    cycler.speed = 0;
    cycler.offset = 0;
    cycler.stopRequested = 0;
    cycler.motion = 0;
}

// Wraps at both ends: with a count of 5, 4 steps up to 0 and 0 steps down to 4. The result is
// stored as int8_t, so the count must not exceed 128.
void StepValue(LabCycler& cycler, std::int32_t by) {
    if (cycler.value == nullptr || cycler.count == 0) {
        return;
    }
    std::int32_t v = *cycler.value + by;
    if (v < 0) {
        v = cycler.count - 1;
    } else if (v >= cycler.count) {
        v = 0;
    }
    *cycler.value = static_cast<int8_t>(v);
}

} // namespace

extern "C" {

void LabLib_CyclerInit(LabCycler* cycler, int8_t* value, uint8_t count, uint16_t stepDistance,
                       int16_t speedFirst, int16_t speedRepeat, uint16_t flags, uint8_t soundPeriod,
                       int32_t soundCue) {
    *cycler = LabCycler{};
    // The pointer is kept and written on later steps, so the value has to outlive the cycler.
    cycler->value = value;
    cycler->count = count;
    cycler->stepDistance = stepDistance;
    cycler->speedFirst = speedFirst;
    cycler->speedRepeat = speedRepeat;
    cycler->flags = flags;
    cycler->soundPeriod = soundPeriod;
    cycler->soundCue = soundCue;
}

uint16_t LabLib_CyclerReadDirection(LabCycler* cycler) {
    const PadState& pad = *PadStatePtrs[0];
    LabRepeatState& repeat = gLabRepeat;
    if (const std::uint16_t code = LabKeys::FirstOf(kCyclerOrder, cycler->flags, pad.pressed)) {
        // The repeat state is shared by all cyclers. A fresh press restarts the full delay, and a
        // sound counter of 1 makes the first repeat play the cue.
        repeat.cyclerTimer = LAB_REPEAT_DELAY;
        repeat.cyclerSound = 1;
        Sound_PlayCue(cycler->soundCue);
        return code;
    }
    // A cycler without a repeat speed answers to fresh presses only.
    if (cycler->speedRepeat == 0) {
        return 0;
    }
    const std::uint16_t held = LabKeys::FirstOf(kCyclerOrder, cycler->flags, pad.held);
    const LabKeys::Repeat r =
        LabKeys::RepeatHeld(repeat.cyclerTimer, repeat.cyclerSound, held, cycler->soundPeriod);
    if (r.cue) {
        Sound_PlayCue(cycler->soundCue);
    }
    return r.code;
}

// One press gives one step: on the next frame the repeat delay normally reads as 0, which differs
// from the motion and requests a stop, and the slide then runs to its end. After the delay the
// held code matches each frame and the motion goes on.
void LabLib_CyclerHandleInput(LabCycler* cycler) {
    if (cycler->stopRequested == 0) {
        const std::uint16_t code = LabLib_CyclerReadDirection(cycler);
        if (code != cycler->motion) {
            if (cycler->motion != 0) {
                cycler->stopRequested = 1;
            } else if (code != 0) {
                // The repeat speed is used when the motion starts from a held button, with no
                // fresh press on that side.
                const std::uint16_t sameSide =
                    Forward(code) ? LAB_DIR_RIGHT | LAB_DIR_R : LAB_DIR_LEFT | LAB_DIR_L;
                const std::int32_t speed =
                    (PadStatePtrs[0]->pressed & sameSide) != 0 ? cycler->speedFirst : cycler->speedRepeat;
                cycler->motion = code;
                cycler->speed = static_cast<int16_t>(Forward(code) ? speed : -speed);
            }
        }
    }
    LabLib_CyclerStep(cycler);
}

// With distance 16 and speed 4, forward offsets run 4, 8, 12, 0 and the value changes at the last.
// Backward they run 12, 8, 4, 0 and it changes at the first.
void LabLib_CyclerStep(LabCycler* cycler) {
    if (cycler->motion == 0) {
        return;
    }
    const std::int32_t distance = cycler->stepDistance;
    std::int32_t offset = cycler->offset + cycler->speed;
    if (offset < 0) {
        // A backward step changes the value as it starts and slides the offset down to 0.
        offset += distance;
        cycler->offset = static_cast<int16_t>(offset);
        // A backward slide that ended at 0 has already changed the value, so a requested stop ends
        // here before another step begins.
        if (cycler->stopRequested != 0 && offset != 0) {
            End(*cycler);
            return;
        }
        StepValue(*cycler, -1);
    } else if (offset >= distance) {
        // The overshoot is carried into the next step, keeping the speed even: distance 10 at
        // speed 4 goes 4, 8, 2.
        cycler->offset = static_cast<int16_t>(offset - distance);
        StepValue(*cycler, 1);
    } else {
        cycler->offset = static_cast<int16_t>(offset);
        return;
    }
    if (cycler->stopRequested != 0) {
        End(*cycler);
    }
}

void LabLib_CyclerResetRepeat(void) {
    gLabRepeat.cyclerTimer = LAB_REPEAT_DELAY;
    gLabRepeat.cyclerSound = 1;
}

uint16_t LabLib_ReadDpadRepeat(void) {
    const PadState& pad = *PadStatePtrs[0];
    if (const std::uint16_t code = LabKeys::FirstOf(kDpadOrder, 0xFFFF, pad.pressed)) {
        gLabRepeat.dpadTimer = LAB_REPEAT_DELAY;
        return code;
    }
    // The interval of 2 lets a held direction through on every second call, since the first call
    // only brings the timer down to 1.
    if (gLabRepeat.dpadTimer > 0 && --gLabRepeat.dpadTimer > 0) {
        return 0;
    }
    const std::uint16_t code = LabKeys::FirstOf(kDpadOrder, 0xFFFF, pad.held);
    if (code != 0) {
        gLabRepeat.dpadTimer = kDpadInterval;
    }
    return code;
}

// A direction still held must wait out the whole delay again, as after a fresh press.
void LabLib_ResetDpadRepeat(void) {
    gLabRepeat.dpadTimer = LAB_REPEAT_DELAY;
}

} // extern "C"
