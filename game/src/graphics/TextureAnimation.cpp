// Texture animation of objects: per track, the display list a texture-swap node draws, one frame
// per effect-clock tick.

#include "game/graphics/Animation.h"
#include "game/graphics/Objects.h"

#include "AnimationData.h"

#include "port/runtime/DisplayListTranslation.h"

#include <cstdint>

namespace {

using namespace Game::AnimData;

// Plays texture animations: the playing record and frame live in the object, and TexAnim_Step
// moves the frame on. TexAnim_PushObject copies the frame and the record's addresses to the top of
// a small stack, where TexAnim_EvalTrack reads them until TexAnim_PopObject, so pushes and pops
// have to pair up. The stored frame starts one before the first, because a step comes before the
// draw. Records can be in either byte order, which is why reads carry an order flag.
constexpr int kStackLevels = 2;
constexpr std::uint64_t kCommandStride = 16;

TexAnimStackEntry sStack[kStackLevels];
// -1 means empty. Pushes beyond the last level still count here, without an entry, so that their
// pops balance.
int sDepth = -1;

Head RecordHead(const void* record) {
    return ReadHead(record, IsConsoleOrder(record));
}

} // namespace

extern "C" {

// A track is 4 bytes, its frame count and then its first sample index. Frames past the count hold
// the last one: with index 10 and count 3, frames 1 and 7 give 11 and 12.
int32_t Anim_TrackSampleIndex(int32_t frame, const TexAnimTrack* tracks, int32_t n) {
    const bool be = IsConsoleOrder(tracks);
    const std::uint16_t count = U16(tracks, 4 * static_cast<std::size_t>(n), be);
    const std::uint16_t index = U16(tracks, 4 * static_cast<std::size_t>(n) + 2, be);
    return index + (frame < count ? frame : count - 1);
}

int32_t Obj_PlayTexAnimRecord(SceneObject* object, int16_t index, uint64_t record) {
    void* host = const_cast<void*>(HostData(record));
    // Asking again for what already plays changes nothing, so repeated calls do not rewind it.
    if (object->texAnimIndex != index || object->texAnimRecord != host) {
        object->texAnimIndex = index;
        object->texAnimRecord = host;
        object->texAnimFrame =
            static_cast<std::int16_t>((host != nullptr ? RecordHead(host).firstFrame : 0) - 1);
    }
    return object->texAnimFrame;
}

void Obj_StopTexAnimation(SceneObject* object) {
    object->texAnimIndex = -1;
    object->texAnimRecord = nullptr;
}

int32_t Obj_SetTexAnimation(SceneObject* object, int32_t n) {
    return StartHeaderEntry(object, n, true, Obj_StopTexAnimation, [&](std::uint64_t entry) {
        Obj_PlayTexAnimRecord(object, static_cast<std::int16_t>(n), entry);
    });
}

// Stores n - 1 so that the next step lands on n.
void Obj_SetTexAnimFrame(SceneObject* object, int32_t n) {
    object->texAnimFrame = static_cast<std::int16_t>(n - 1);
}

void Obj_LockTexAnim(SceneObject* object) {
    object->texAnimLock |= 1;
}

void Obj_UnlockTexAnim(SceneObject* object) {
    object->texAnimLock &= static_cast<std::uint8_t>(~1u);
}

bool Obj_IsTexAnimFrame(const SceneObject* object, int32_t n) {
    return object->texAnimFrame + 1 == n;
}

// One frame earlier than Obj_IsTexAnimAtEnd: of 10 frames, a stored 8 against a stored 9.
bool Obj_IsTexAnimNearEnd(const SceneObject* object) {
    return object->texAnimRecord != nullptr &&
           object->texAnimFrame + 2 == RecordHead(object->texAnimRecord).frameCount;
}

bool Obj_IsTexAnimAtEnd(const SceneObject* object) {
    return object->texAnimRecord != nullptr &&
           object->texAnimFrame + 1 == RecordHead(object->texAnimRecord).frameCount;
}

void TexAnim_Step(SceneObject* object, uint16_t tick) {
    // One step per tick, however often the object is drawn. The cast matters: ticks from 0x8000 up
    // are stored as negative numbers and would otherwise not match.
    if (object->texAnimRecord == nullptr || static_cast<std::uint16_t>(object->texAnimLastTick) == tick) {
        return;
    }
    object->texAnimLastTick = static_cast<std::int16_t>(tick);
    const Head head = RecordHead(object->texAnimRecord);
    if (object->texAnimFrame + 1 < head.frameCount) {
        ++object->texAnimFrame;
    } else {
        object->texAnimFrame = static_cast<std::int16_t>(
            (head.flags & ANIM_FLAG_CLAMP) != 0 ? head.frameCount - 1 : head.loopFrame);
    }
}

void TexAnim_ResetStack(void) {
    sDepth = -1;
}

void TexAnim_PushObject(SceneObject* object, uint16_t tick, bool advance) {
    ++sDepth;
    if (sDepth >= kStackLevels) {
        return;
    }
    TexAnimStackEntry& e = sStack[sDepth];
    e = TexAnimStackEntry{};
    // The entry stays inactive, so tracks pick nothing instead of using the enclosing object's
    // frame.
    if (object == nullptr || object->texAnimRecord == nullptr) {
        return;
    }
    if (advance && (object->texAnimLock & 1) == 0) {
        TexAnim_Step(object, tick);
    }
    // Set even without a step, so a later push in this tick does not advance the object either.
    object->texAnimLastTick = static_cast<std::int16_t>(tick);
    const void* record = object->texAnimRecord;
    const bool be = IsConsoleOrder(record);
    e.active = 1;
    e.consoleOrder = be ? 1 : 0;
    // An animation not stepped since its start can still hold -1.
    e.frame = object->texAnimFrame < 0 ? 0 : object->texAnimFrame;
    e.record = static_cast<const TexAnimRecord*>(record);
    e.tracks = static_cast<const TexAnimTrack*>(HostData(U32(record, 12, be)));
    e.frameBytes = static_cast<const std::uint8_t*>(HostData(U32(record, 16, be)));
}

void TexAnim_PopObject(void) {
    if (sDepth != -1) {
        --sDepth;
    }
}

void TexAnim_EvalTrack(uint64_t* entry, uint64_t table, int32_t track) {
    if (sDepth < 0 || sDepth >= kStackLevels || track < 0) {
        return;
    }
    const TexAnimStackEntry& e = sStack[sDepth];
    if (e.active == 0 || e.tracks == nullptr || e.frameBytes == nullptr) {
        return;
    }
    const bool be = e.consoleOrder != 0;
    if (track >= U16(e.record, 8, be)) {
        return;
    }
    const std::uint16_t count = U16(e.tracks, 4 * static_cast<std::size_t>(track), be);
    const std::uint16_t index = U16(e.tracks, 4 * static_cast<std::size_t>(track) + 2, be);
    if (count == 0) {
        return; // a track without frames picks nothing
    }
    const std::int32_t sample = index + (e.frame < count ? e.frame : count - 1);
    // The byte is an element number in the caller's table; the early returns leave *entry as it
    // was.
    const std::uint8_t b = e.frameBytes[sample];
    *entry = reinterpret_cast<std::uintptr_t>(Port_ResolveDescriptorElement(table, b, kCommandStride));
}

int32_t TexAnim_StackDepth(void) {
    return sDepth;
}

} // extern "C"
