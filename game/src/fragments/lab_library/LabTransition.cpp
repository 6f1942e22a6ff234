// The Lab's screen transition and the questions about what it moves.

#include "game/fragments/lab_library/LabTransition.h"

#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/lab_library/LabData.h"

#include <cstdint>
#include <cstring>

namespace {

// Offsets into records with pointers count in this unit, so they follow the pointer size of the
// build.
constexpr std::size_t kWord = sizeof(std::uintptr_t);

// Copied with memcpy, so the record needs no particular alignment or type.
std::uintptr_t WordAt(const void* record, std::size_t n) {
    std::uintptr_t word;
    std::memcpy(&word, static_cast<const std::uint8_t*>(record) + n * kWord, kWord);
    return word;
}

std::uint8_t ByteAt(const void* record, std::size_t offset) {
    return static_cast<const std::uint8_t*>(record)[offset];
}

std::uint16_t HalfAt(const void* record, std::size_t offset) {
    std::uint16_t half;
    std::memcpy(&half, static_cast<const std::uint8_t*>(record) + offset, sizeof half);
    return half;
}

void Call(LabCallback callback) {
    if (callback != nullptr) {
        callback();
    }
}

// The target back to the system pool, once.
void FreeTarget(LabTransition& t) {
    Pool_FreeSystem(t.target);
    t.target = nullptr;
}

} // namespace

extern "C" {

// Ends whatever was running without calling its end callback. If a transition was running, its
// target is freed and cleared here, so the new target has to be stored after this call.
void LabLib_SetTransition(int32_t kind, LabCallback start, LabCallback step, LabCallback end) {
    LabTransition& t = gLabTransition;
    // A replaced transition would otherwise lose its block of the system pool.
    if (t.framesLeft != 0) {
        FreeTarget(t);
    }
    t.kind = kind;
    t.start = start;
    t.step = step;
    t.end = end;
    if (kind == LAB_TRANSITION_FIXED) {
        t.framesLeft = t.length = LAB_TRANSITION_FIXED_FRAMES;
    } else if (kind == 0) {
        t.framesLeft = t.length = 0;
        t.target = nullptr;
    } else {
        // Half a second, cut to whole frames: 30 at 60 frames per second, 25 at 50.
        t.framesLeft = t.length = static_cast<std::uint16_t>(static_cast<std::int32_t>(Video_GetFramesPerSecond() * 0.5));
    }
}

// Calls the start callback and changes no state itself, so a second call in the same transition
// would run it again.
void LabLib_TransitionStart(void) {
    if (gLabTransition.framesLeft != 0 && gLabTransition.kind != 0) {
        Call(gLabTransition.start);
    }
}

// One call per frame. The step runs before the countdown, so a length of 30 gives 30 steps, and
// the last of them is followed by end.
void LabLib_StepTransition(void) {
    LabTransition& t = gLabTransition;
    if (t.framesLeft == 0) {
        return;
    }
    if (t.kind != 0) {
        Call(t.step);
    }
    t.framesLeft = static_cast<std::uint16_t>(t.framesLeft - 1);
    if (t.framesLeft != 0) {
        return;
    }
    if (t.kind != 0) {
        // The end callback still finds kind and target in place. Both are cleared after it
        // returns, so a transition set from inside it would not last.
        Call(t.end);
        t.kind = 0;
    }
    FreeTarget(t);
}

// For kinds 1, 2, 20 and 21, x must point to a readable record, whose contents are compared. For
// the others x is only compared as a value and never read through.
int32_t LabLib_IsTransitionTarget(uint32_t kind, uintptr_t x) {
    const LabTransition& t = gLabTransition;
    if (t.framesLeft == 0 || static_cast<std::int32_t>(kind) != t.kind || kind < 1 || kind > LAB_TRANSITION_KINDS ||
        t.target == nullptr) {
        return 0;
    }
    const void* target = t.target;
    const auto* record = reinterpret_cast<const void*>(x);
    switch (kind) {
    case 1:
        // Two separate records match if these two fields agree; their addresses do not matter.
        return HalfAt(record, 2) == HalfAt(target, 2) && HalfAt(record, 4) == HalfAt(target, 4) ? 1 : 0;
    case 2: {
        const std::uint8_t b = ByteAt(record, 0);
        // The target names two entries, and the record may be either of them.
        return b == ByteAt(target, 0) || b == ByteAt(target, 1) ? 1 : 0;
    }
    case 5:
    case 8:
    case 9:
        return WordAt(target, 0) == x ? 1 : 0;
    case 20:
        return WordAt(record, 0) == WordAt(target, 0) && ByteAt(record, kWord) == ByteAt(target, kWord) ? 1 : 0;
    case 21: {
        if (WordAt(record, 0) != WordAt(target, 0)) {
            return 0;
        }
        // The same either-of-two test, within records that share their first word. With 8-byte
        // words the bytes are at 12 and 13.
        const std::uint8_t b = ByteAt(record, kWord + 4);
        return b == ByteAt(target, kWord + 4) || b == ByteAt(target, kWord + 5) ? 1 : 0;
    }
    default:
        // The remaining kinds hold up to two addresses in the target, and x may be either.
        return WordAt(target, 0) == x || WordAt(target, 1) == x ? 1 : 0;
    }
}

} // extern "C"
