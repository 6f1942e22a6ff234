// The mini-game animation player. The clocks run in animation frames, half a frame per 60-per-second
// tick at speed 1.0, so the mini-games' animations play at 30 frames a second whatever the rate.

#include "game/fragments/minigame_maths/MgAnim.h"

#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/core/Segments.h"
#include "game/core/Video.h"
#include "game/graphics/Animation.h"

#include <cstdint>

// Plays the animations of a scene object's model from clocks kept in MgAnim. A caller picks one
// animation or a sequence; MgAnim_Update then moves the clocks and goes on to the next entry when
// an animation ends, and MgAnim_Apply hands the resulting frame to the object, so Update belongs
// before Apply. Lengths and loop flags are looked up in the model header at each use. Beside the
// main animation a texture animation may run, decided by a random draw against its chance.
static_assert(sizeof(MgAnimTexEntry) == 12);

namespace {

// The entry bytes the player reads: the loop flag and the big-endian frame count.
constexpr int kEntryFlags = 1;
constexpr int kEntryFrameCount = 10;

// Turns entry n of a list of game addresses into a host pointer. A missing list or an n out of
// range gives null, which later reads as length 0 and not looping.
const std::uint8_t* ListEntry(const std::uint64_t* list, std::int32_t count, std::int32_t n) {
    if (list == nullptr || n < 0 || n >= count) {
        return nullptr;
    }
    return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(Addr_ToHost(list[n])));
}

std::int32_t EntryLength(const std::uint8_t* entry) {
    // High byte first: bytes 1 and 44 give 256 + 44 = 300 frames.
    return entry != nullptr ? (entry[kEntryFrameCount] << 8) | entry[kEntryFrameCount + 1] : 0;
}

// Rolls anew whether the texture animation runs and restarts its clock. Code here that changes the
// animation number either rolls again or clears texActive, so a set texActive means the table and
// the number are valid. MgAnim_Update and MgAnim_Apply index the table on that rule without a
// test.
void DrawChance(MgAnim* anim) {
    anim->texActive = 0;
    anim->texTime = 0.0f;
    if (anim->chances == nullptr || anim->animation < 0) {
        return;
    }
    const MgAnimTexEntry& entry = anim->chances[anim->animation];
    if (entry.texAnim >= 0 && Random_NextFloat() <= entry.chance) {
        anim->texActive = 1;
    }
}

float ClockStep(const MgAnim* anim) {
    return MgAnim_FrameScale() * anim->speed * 0.5f;
}

// Moves to the next entry of the sequence, following a jump; at the end mark it holds instead. A
// sequence may come from game data: a jump that does not land on one of the animations before its
// first mark ends the sequence there, as the end mark does, and the position stays on it.
bool Advance(MgAnim* anim) {
    const int16_t* sequence = anim->sequence;
    // Already standing on a mark from an earlier call, so the position must not run past it.
    if (sequence[anim->position] < 0) {
        anim->hold = 1;
        return false;
    }
    const auto position = static_cast<int16_t>(anim->position + 1);
    int16_t entry = sequence[position];
    anim->position = position;
    if (entry == MG_ANIM_SEQUENCE_END) {
        anim->hold = 1;
        return false;
    }
    if (entry < MG_ANIM_SEQUENCE_END) {
        // An entry of -5 jumps to 5 - 3 = 2. The target must lie before the first negative entry,
        // so it names an animation and one jump cannot lead to another.
        const std::int32_t target = -entry - 3;
        if (target >= MgAnim_SequenceLength(sequence)) {
            anim->hold = 1;
            return false;
        }
        anim->position = static_cast<int16_t>(target);
        entry = sequence[target];
    }
    // The clock is left alone here; the callers decide what becomes of the time.
    anim->animation = entry;
    DrawChance(anim);
    return true;
}

} // namespace

extern "C" {

// Starts with animation -1, which Update and Apply take as nothing to play. The node and the table
// are kept as pointers and must outlive their use here.
void MgAnim_Init(MgAnim* anim, SceneObject* node, const MgAnimTexEntry* chances) {
    *anim = MgAnim{};
    anim->node = node;
    anim->chances = chances;
    anim->speed = 1.0f;
    anim->animation = -1;
}

// Without force, choosing the animation already set keeps its clock. The sequence is dropped and
// the texture chance rolled again in either case.
void MgAnim_SetIndex(MgAnim* anim, int32_t n, int32_t force) {
    if (force != 0 || n != anim->animation) {
        anim->time = 0.0f;
    }
    anim->animation = static_cast<int16_t>(n);
    DrawChance(anim);
    anim->sequence = nullptr;
    anim->hold = n < 0 ? 1 : 0;
    anim->ended = 0;
}

// Swaps the animation under the running clock; the sequence, the hold and the ended flag stay as
// they are.
void MgAnim_SetIndexKeepTime(MgAnim* anim, int32_t n) {
    anim->animation = static_cast<int16_t>(n);
    DrawChance(anim);
}

int32_t MgAnim_GetIndex(const MgAnim* anim) {
    return anim->animation;
}

void MgAnim_SetSequence(MgAnim* anim, const int16_t* sequence, int32_t force) {
    // Compares the pointer, not the entries, so the same sequence can be set every frame without
    // restarting. The array is not copied and must stay alive while it plays.
    if (force == 0 && sequence == anim->sequence) {
        return;
    }
    anim->sequence = sequence;
    if (sequence == nullptr) {
        anim->animation = -1;
        anim->texActive = 0;
        anim->texTime = 0.0f;
        return;
    }
    anim->position = 0;
    anim->animation = sequence[0];
    DrawChance(anim);
    anim->time = 0.0f;
}

void MgAnim_SetSequenceProgress(MgAnim* anim, float entryFraction, float frameFraction) {
    if (anim->sequence == nullptr) {
        return;
    }
    const int32_t n = MgAnim_SequenceLength(anim->sequence);
    // Nothing to place in a sequence without an animation.
    if (n == 0) {
        return;
    }
    // With 4 entries, 0.6 gives 2.4 and position 2, while 1.0 gives 4 and is cut to 3. The
    // fraction must not be negative, as just the upper end is cut.
    int32_t position = static_cast<int32_t>(static_cast<float>(n) * entryFraction);
    if (position >= n) {
        position = n - 1;
    }
    anim->position = static_cast<int16_t>(position);
    anim->animation = anim->sequence[position];
    DrawChance(anim);
    const float length = static_cast<float>(MgAnim_GetAnimLength(anim->node, anim->animation));
    anim->time = frameFraction * length;
    // A fraction of 1.0 on 20 frames gives 20, one past the last frame, and becomes 19.
    if (anim->time >= length) {
        anim->time = length - 1.0f;
    }
}

// Moves on without touching the time. A result of 0 means there is no sequence or it stands at its
// end.
int32_t MgAnim_NextInSequence(MgAnim* anim) {
    return anim->sequence != nullptr && Advance(anim) ? 1 : 0;
}

void MgAnim_RollTexAnim(MgAnim* anim) {
    DrawChance(anim);
}

void MgAnim_SetSpeed(MgAnim* anim, float speed) {
    anim->speed = speed;
}

float MgAnim_GetSpeed(const MgAnim* anim) {
    return anim->speed;
}

void MgAnim_Update(MgAnim* anim) {
    if (anim->animation < 0) {
        anim->hold = 1;
        return;
    }
    if (anim->hold == 0) {
        anim->time += ClockStep(anim);
    }
    if (anim->texActive != 0) {
        const float texLength =
            static_cast<float>(MgAnim_GetTexAnimLength(anim->node, anim->chances[anim->animation].texAnim));
        if (anim->hold == 0) {
            anim->texTime += ClockStep(anim);
        }
        // texTime decides the end even for an entry whose shown frame follows the main clock. The
        // new roll may start the texture animation again or leave it off.
        if (anim->texTime >= texLength) {
            DrawChance(anim);
        }
    }
    // A hold lasts one update. A 20-frame one-shot at half a frame per update rests at 19, goes to
    // 19.5, reaches 20 and is set back to 19 with a new hold, so the whole frame shown stays 19.
    anim->hold = 0;

    const int32_t length = MgAnim_GetAnimLength(anim->node, anim->animation);
    if (anim->time < static_cast<float>(length)) {
        return;
    }
    // Stays set until MgAnim_SetIndex or MgAnim_Init clears it.
    anim->ended = 1;
    if (MgAnim_IsLooping(anim->node, anim->animation) != 0) {
        if (anim->sequence == nullptr) {
            anim->time -= static_cast<float>(length);
            DrawChance(anim);
            return;
        }
        if (!Advance(anim)) {
            return;
        }
        // length was read before Advance changed the number, so the finished animation's length
        // comes off: a clock of 20.5 after 20 frames enters the next entry at 0.5.
        anim->time -= static_cast<float>(length);
        if (anim->animation >= 0 && anim->chances != nullptr) {
            DrawChance(anim);
        }
        return;
    }
    // A one-shot animation moves on in its sequence from the frame the clock reached, else holds
    // its last frame.
    if (anim->sequence != nullptr && Advance(anim)) {
        return;
    }
    // Advance leaves the animation number unchanged when it returns false, so this is the last
    // frame of the same animation.
    anim->time = static_cast<float>(MgAnim_GetAnimLength(anim->node, anim->animation) - 1);
    anim->hold = 1;
}

void MgAnim_Apply(MgAnim* anim) {
    SceneObject* node = anim->node;
    if (anim->animation < 0) {
        Obj_StopAnimation(node);
        Obj_StopTexAnimation(node);
        return;
    }
    Obj_SetAnimation(node, anim->animation);
    // This player sets the frame from its own clock, so the object's own speed is set to 0.
    Obj_SetAnimSpeed(node, 0);
    Obj_SetAnimFrame(node, static_cast<int32_t>(anim->time));
    if (anim->texActive == 0) {
        Obj_StopTexAnimation(node);
        return;
    }
    const MgAnimTexEntry& entry = anim->chances[anim->animation];
    Obj_SetTexAnimation(node, entry.texAnim);
    // Clock 0 counts from the last roll; another value ties the texture frame to the main
    // animation's time.
    Obj_SetTexAnimFrame(node, static_cast<int32_t>(entry.clock == 0 ? anim->texTime : anim->time));
}

// The frame's length in ticks of a sixtieth of a second. One retrace at 50 a second gives 1.2, a
// clock step of 0.6 at speed 1.0, and 50 of those make 30 frames.
float MgAnim_FrameScale(void) {
    return static_cast<float>(Screen_GetRetraceCount()) * 60.0f /
           static_cast<float>(Video_GetFramesPerSecond());
}

// Counts up to the first negative entry, be it an end or a jump: 4, 7, -3 gives 2, and null gives
// 0. A sequence without a negative entry would be read past its end.
int32_t MgAnim_SequenceLength(const int16_t* sequence) {
    int32_t n = 0;
    while (sequence != nullptr && sequence[n] >= 0) {
        ++n;
    }
    return n;
}

// The header is looked up through the object's first child. The count and entry lookups below
// answer a null header with 0 or null.
const ModelHeader* MgAnim_GetModelHeader(const SceneObject* node) {
    return node != nullptr ? static_cast<const ModelHeader*>(Model_GetHeader(node->node.firstChild, 0))
                           : nullptr;
}

int32_t MgAnim_GetAnimCount(const SceneObject* node) {
    const ModelHeader* header = MgAnim_GetModelHeader(node);
    return header != nullptr ? header->animCount : 0;
}

int32_t MgAnim_GetTexAnimCount(const SceneObject* node) {
    const ModelHeader* header = MgAnim_GetModelHeader(node);
    return header != nullptr ? header->texAnimCount : 0;
}

const uint8_t* MgAnim_GetAnimEntry(const SceneObject* node, int32_t n) {
    const ModelHeader* header = MgAnim_GetModelHeader(node);
    return header != nullptr ? ListEntry(header->animations, header->animCount, n) : nullptr;
}

const uint8_t* MgAnim_GetTexAnimEntry(const SceneObject* node, int32_t n) {
    const ModelHeader* header = MgAnim_GetModelHeader(node);
    return header != nullptr ? ListEntry(header->texAnimations, header->texAnimCount, n) : nullptr;
}

int32_t MgAnim_GetAnimLength(const SceneObject* node, int32_t n) {
    return EntryLength(MgAnim_GetAnimEntry(node, n));
}

int32_t MgAnim_GetTexAnimLength(const SceneObject* node, int32_t n) {
    return EntryLength(MgAnim_GetTexAnimEntry(node, n));
}

int32_t MgAnim_IsLooping(const SceneObject* node, int32_t n) {
    const uint8_t* entry = MgAnim_GetAnimEntry(node, n);
    return entry != nullptr ? entry[kEntryFlags] & 1 : 0;
}

} // extern "C"
