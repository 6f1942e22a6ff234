// Joint animation of objects.
//
//   1. Reading channels: sampled values, packed 12-bit fields, Hermite curves
//   2. Object controls: playing, stopping, speeds and frame tests; entries of a model header and
//      curves of the model loader
//   3. The step and the two-level evaluation stack

#include "game/graphics/Animation.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/Objects.h"

#include "AnimationData.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

// The records keep the ROM's layout, so that host-order copies read at the same offsets.
static_assert(sizeof(AnimRecord) == 28);
static_assert(sizeof(AnimChannel) == 10);
static_assert(sizeof(TexAnimRecord) == 20);
static_assert(sizeof(TexAnimTrack) == 4);

namespace {

using namespace Game::AnimData;

// Anim_PushObject goes on counting past this number, but only levels 0 and 1 have an entry to
// fill.
constexpr int kStackLevels = 2;
// Times and speeds are 16.16 fixed point, so this speed moves an object by one whole frame per
// step.
constexpr std::int32_t kSpeedOne = 0x10000;

AnimStackEntry sStack[kStackLevels];
// Index of the entry that Anim_EvalJoint reads; -1 means empty. It can pass the last entry while
// deeper objects are being drawn.
int sDepth = -1;

// ---- 1. Reading channels ------------------------------------------------------------------------

struct Channel {
    // A count of 1 puts the value itself in index. A count of 0 leaves the component alone in the
    // sampled format, but in the curve format it also reads index as the value.
    std::uint8_t count[3]; // scale, rotation, translation
    // Bits 0, 1 and 2 select four-short keys for translation, rotation and scale, which is the
    // reverse of the order of count.
    std::uint8_t curveFlags;
    std::uint16_t index[3];
};

// The values follow the byte order of the channel record, because ReadChannel copies bytes 0 to 2
// straight into count.
enum Component { kScale = 0, kRotation = 1, kTranslation = 2 };

// Fields are picked out by byte offset instead of through AnimChannel members, since the table may
// be big-endian. The single-byte fields need no order.
Channel ReadChannel(const AnimChannel* table, int n, bool be) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(table) + 10 * n;
    return {{p[0], p[1], p[2]}, p[3], {U16(p, 4, be), U16(p, 6, be), U16(p, 8, be)}};
}

// The position counts 16-bit units, not bytes, so the offset is doubled.
std::int16_t Short(const void* table, std::int32_t unit, bool be) {
    return static_cast<std::int16_t>(U16(table, 2 * static_cast<std::size_t>(unit), be));
}

// Field k of a packed table: bits 12k .. 12k + 11 of a stream of 16-bit units, most significant
// bit first.
std::int32_t PackedField(const void* table, std::int32_t k, std::int32_t width, bool be) {
    // Tables in host order go to the shared reader; the code below assembles the field from
    // big-endian units.
    if (!be) {
        return Bits_ReadPackedField(static_cast<const std::uint16_t*>(table), k, width);
    }
    // For k = 1 and width 12 the field starts at bit 12, so unit is 0 and shift is 12. Since 12 +
    // 12 exceeds 16, its last eight bits come from unit 1.
    const auto bit = static_cast<std::uint32_t>(k) * static_cast<std::uint32_t>(width);
    const std::uint32_t unit = bit / 16;
    const std::uint32_t shift = bit % 16;
    std::uint32_t word = static_cast<std::uint32_t>(U16(table, 2 * unit, true)) << 16;
    // The next unit only when the field reaches into it: the table's end is never passed.
    if (shift + static_cast<std::uint32_t>(width) > 16) {
        word |= U16(table, 2 * (unit + 1), true);
    }
    // The left shift drops the bits before the field, and the signed right shift then extends its
    // sign: a 12-bit 0xFFF becomes -1.
    return static_cast<std::int32_t>(word << shift) >> (32 - width);
}

// The sample number of a sampled component at frame f: the last one holds.
std::int32_t SampleIndex(std::int32_t index, std::int32_t count, std::int32_t f) {
    // With index 10 and count 5, frame 3 reads sample 13 and frame 7 reads sample 14. f must not
    // be negative, which Anim_PushObject ensures by storing 0 for earlier frames.
    return index + (f < count ? f : count - 1);
}

// Sampled components; false leaves the rest value (a table that is missing, or no samples).
bool SampledScale(const AnimStackEntry& e, const Channel& c, std::int32_t f, float* out) {
    // A constant needs no table, so it is handled before the null test. It is taken as unsigned
    // thousandths, while table samples are signed: 1500 gives 1.5 either way.
    if (c.count[kScale] == 1) {
        *out = static_cast<float>(c.index[kScale]) / 1000.0f;
        return true;
    }
    if (c.count[kScale] == 0 || e.scaleTable == nullptr) {
        return false;
    }
    *out = static_cast<float>(
               Short(e.scaleTable, SampleIndex(c.index[kScale], c.count[kScale], f), e.consoleOrder != 0)) /
           1000.0f;
    return true;
}

// Angles are stored in 12 bits and widened to the 16-bit angle by a shift of 4, so a quarter turn
// of 0x400 becomes 0x4000.
bool SampledRotation(const AnimStackEntry& e, const Channel& c, std::int32_t f, std::int16_t* out) {
    if (c.count[kRotation] == 1) {
        *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(c.index[kRotation] << 4));
        return true;
    }
    if (c.count[kRotation] == 0 || e.rotationTable == nullptr) {
        return false;
    }
    // The field comes back sign-extended, but the shift and the cast keep just its low twelve
    // bits: 0xC00 reads as -1024 and still gives 0xC000.
    const std::int32_t field = PackedField(
        e.rotationTable, SampleIndex(c.index[kRotation], c.count[kRotation], f), 12, e.consoleOrder != 0);
    *out = static_cast<std::int16_t>(static_cast<std::uint16_t>(field << 4));
    return true;
}

// The wide flag selects whole signed shorts; without it both the constant and the samples are
// signed 12-bit values.
bool SampledTranslation(const AnimStackEntry& e, const Channel& c, std::int32_t f, float* out) {
    const bool wide = (e.flags & ANIM_FLAG_WIDE_TRANSLATION) != 0;
    const std::uint16_t index = c.index[kTranslation];
    if (c.count[kTranslation] == 1) {
        // The narrow form moves bit 11 up to the sign bit and back, so 0x0FFF gives -1 and the top
        // four bits of index are ignored.
        const std::int32_t value =
            wide ? static_cast<std::int16_t>(index)
                 : static_cast<std::int32_t>(static_cast<std::uint32_t>(index) << 20) >> 20;
        *out = static_cast<float>(value);
        return true;
    }
    if (c.count[kTranslation] == 0 || e.translationTable == nullptr) {
        return false;
    }
    // The same k counts shorts in a wide table and 12-bit fields in a packed one, so the flag must
    // match the way the table was written.
    const std::int32_t k = SampleIndex(index, c.count[kTranslation], f);
    const std::int32_t value = wide ? Short(e.translationTable, k, e.consoleOrder != 0)
                                    : PackedField(e.translationTable, k, 12, e.consoleOrder != 0);
    *out = static_cast<float>(value);
    return true;
}

// A component of the curve format at frame f, in the table's units; false leaves the rest value.
bool CurveValue(const void* table, std::int32_t index, std::int32_t count, bool fourShorts, std::int32_t f,
                bool be, float* out) {
    // Fewer than two keys make a constant, and index is then the value, not a position. This comes
    // before the null test because no table is needed.
    if (count < 2) {
        *out = static_cast<float>(static_cast<std::int16_t>(index));
        return true;
    }
    if (table == nullptr) {
        return false;
    }
    // A key is frame, value and slope. The three-short form uses its one slope on both sides of
    // the key; the four-short form has an incoming slope, then an outgoing one.
    const std::int32_t stride = fourShorts ? 4 : 3;
    auto frameOf = [&](std::int32_t k) { return Short(table, index + stride * k, be); };
    auto valueOf = [&](std::int32_t k) { return Short(table, index + stride * k + 1, be); };
    auto inSlope = [&](std::int32_t k) { return Short(table, index + stride * k + 2, be); };
    auto outSlope = [&](std::int32_t k) {
        return Short(table, index + stride * k + (fourShorts ? 3 : 2), be);
    };
    // Outside the keys the curve holds its end values, so the search below can rely on f lying
    // strictly between the first and last frame.
    if (f <= frameOf(0)) {
        *out = valueOf(0);
        return true;
    }
    if (f >= frameOf(count - 1)) {
        *out = valueOf(count - 1);
        return true;
    }
    // Finds the first segment that ends after f. With keys at 0, 10 and 30, frame 10 is not before
    // the key at 10, so j becomes 1 and the second segment starts exactly on its key.
    std::int32_t j = count - 2;
    for (std::int32_t i = 0; i <= count - 2; ++i) {
        if (frameOf(i + 1) > f) {
            j = i;
            break;
        }
    }
    const std::int32_t f0 = frameOf(j);
    // The length divides 30 further down, so the test that follows also keeps zero out of that
    // division.
    const std::int32_t d = frameOf(j + 1) - f0;
    if (d <= 0) {
        // Key frames that do not ascend give no segment to ease along.
        *out = valueOf(j);
        return true;
    }
    // Time is measured in units of 30 frames, which makes the slopes a change of value per 30
    // frames. The product l * h runs from 0 to 1 across the segment.
    const float l = static_cast<float>(f - f0) / 30.0f;
    const float h = 30.0f / static_cast<float>(d);
    const float l2 = l * l;
    const float l3 = l2 * l;
    const float h2 = h * h;
    const float h3 = h2 * h;
    // Hermite weights: h00 and h01 blend the two values and add up to 1, h10 and h11 weigh the
    // slopes. Halfway through a 30-frame segment they are 0.5, 0.5, 0.125 and -0.125.
    const float h00 = 2.0f * l3 * h3 - 3.0f * l2 * h2 + 1.0f;
    const float h01 = -2.0f * l3 * h3 + 3.0f * l2 * h2;
    const float h10 = l3 * h2 - 2.0f * l2 * h + l;
    const float h11 = l3 * h2 - l2 * h;
    *out = h00 * valueOf(j) + h01 * valueOf(j + 1) + h10 * outSlope(j) + h11 * inSlope(j + 1);
    return true;
}

// Tenths of a degree to a 16-bit angle, the degrees first brought into [0, 360).
std::int16_t CurveAngle(float tenths) {
    float degrees = tenths / 10.0f;
    // Infinity would keep the loops below from ending, and NaN has no defined conversion to an
    // integer.
    if (!std::isfinite(degrees)) {
        return 0;
    }
    while (degrees < 0.0f) {
        degrees += 360.0f;
    }
    while (degrees >= 360.0f) {
        degrees -= 360.0f;
    }
    // The cast wraps the upper half of the turn to negative angles: -900 tenths become 270
    // degrees, then 49152, which is stored as -16384.
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<std::int32_t>(degrees / 360.0f * 65536.0f)));
}

// One channel drives one axis of all three components. An output is written only when its reader
// succeeds, so the caller must fill in the rest values beforehand.
void EvalChannel(const AnimStackEntry& e, const Channel& c, float* translation, std::int16_t* rotation,
                 float* scale) {
    const std::int32_t f = e.frame;
    if ((e.flags & ANIM_FLAG_CURVES) == 0) {
        SampledTranslation(e, c, f, translation);
        SampledRotation(e, c, f, rotation);
        SampledScale(e, c, f, scale);
        return;
    }
    const bool be = e.consoleOrder != 0;
    float v = 0.0f;
    if (CurveValue(e.translationTable, c.index[kTranslation], c.count[kTranslation], (c.curveFlags & 1) != 0,
                   f, be, &v)) {
        *translation = v;
    }
    if (CurveValue(e.rotationTable, c.index[kRotation], c.count[kRotation], (c.curveFlags & 2) != 0, f, be,
                   &v)) {
        *rotation = CurveAngle(v);
    }
    // Curve scales are in hundredths, unlike the thousandths of the sampled format: 250 gives 2.5.
    if (CurveValue(e.scaleTable, c.index[kScale], c.count[kScale], (c.curveFlags & 4) != 0, f, be, &v)) {
        *scale = v / 100.0f;
    }
}

// ---- 2. Object controls ---------------------------------------------------------------------------

Head RecordHead(const void* record) {
    return ReadHead(record, IsConsoleOrder(record));
}

std::int32_t Frame(const SceneObject* object) {
    // The signed shift rounds down, so a time just below zero counts as frame -1, not 0.
    return object->animTime >> 16;
}

// Tells whether the coming step lands on or crosses the target. The present time is excluded and
// the next one included, so a frame is reported once: from 1.0 at speed 1.0, frame 2 passes and
// frame 1 does not. The sums are 64-bit so that they cannot overflow, and speed 0 passes nothing.
bool Passes(std::int32_t time, std::int32_t speed, std::int32_t target) {
    const std::int64_t t = time;
    const std::int64_t next = t + speed;
    const std::int64_t at = static_cast<std::int64_t>(target) * 0x10000;
    return speed >= 0 ? (t < at && at <= next) : (next <= at && at < t);
}

} // namespace

extern "C" {

// Restarts only when the index or the record changes; the same pair again just updates the speed,
// so this may be called every frame. A start is placed one step early: first frame 5 at speed
// 0x10000 stores 0x40000, and the first Anim_Step lands on 5.
int32_t Obj_PlayAnimRecord(SceneObject* object, int16_t index, uint64_t record, int32_t speed) {
    void* host = const_cast<void*>(HostData(record));
    if (object->animIndex != index || object->animRecord != host) {
        object->animIndex = index;
        object->animRecord = host;
        object->animTime =
            static_cast<std::int32_t>(
                static_cast<std::uint32_t>(host != nullptr ? RecordHead(host).firstFrame : 0) << 16) -
            speed;
    }
    object->animSpeed = speed;
    return Frame(object);
}

// Clearing the pair makes Obj_PlayAnimRecord treat the next record as a fresh start. Time and
// speed are left as they were.
void Obj_StopAnimation(SceneObject* object) {
    object->animIndex = -1;
    object->animRecord = nullptr;
}

// The header entry is used as the address of a record here, whereas Obj_LoadAnimation passes it to
// the loader as a number.
int32_t Obj_SetAnimation(SceneObject* object, int32_t n) {
    return StartHeaderEntry(object, n, false, Obj_StopAnimation, [&](std::uint64_t entry) {
        Obj_PlayAnimRecord(object, static_cast<std::int16_t>(n), entry, kSpeedOne);
    });
}

int32_t Obj_LoadAnimation(ModelLoader* loader, SceneObject* object, int32_t n) {
    if (object == nullptr) {
        return 0;
    }
    if (n == -1) {
        Obj_StopAnimation(object);
        return 0;
    }
    const void* header = Obj_GetModelHeader(object, 0);
    std::uint64_t entry = 0;
    if (loader == nullptr || !HeaderListEntry(header, false, n, &entry)) {
        return 0;
    }
    std::uint16_t model = 0;
    std::int32_t buffer = 0;
    // A console header is read as bytes: the model number is its first big-endian half, the buffer
    // the low four bits of byte 2.
    if (Port_VblobContains(header)) {
        model = Game::ReadBe16(header);
        buffer = static_cast<const std::uint8_t*>(header)[2] & 0x0F;
    } else {
        model = static_cast<const ModelHeader*>(header)->modelId;
        buffer = static_cast<const ModelHeader*>(header)->buffer & 0x0F;
    }
    ModelLoaderCurveState state{};
    ModelLoader_GetCurveState(loader, buffer, &state);
    // Already playing means that both the index and the loaded curve match. The null test keeps an
    // object without a record from matching an empty buffer.
    const bool playing =
        object->animIndex == n && state.currentCurve != nullptr && object->animRecord == state.currentCurve;
    if (!playing) {
        if (ModelLoader_RequestCurve(loader, buffer, model, static_cast<std::int32_t>(entry & 0xFFFF)) == 0) {
            // A refused request is a failure only if no curve was pending in the state read before
            // it; otherwise the code goes on to the wait.
            if ((state.pending & MODEL_LOADER_PENDING_CURVE) == 0) {
                std::fprintf(stderr,
                             "[animation-load] rejected model=%u animation=%d format=%d flags=%u pending=%u "
                             "modelSize=%d capacity=%d curveCapacity=%d\n",
                             static_cast<unsigned>(model), n, buffer, static_cast<unsigned>(state.flags),
                             static_cast<unsigned>(state.pending), state.modelSize, state.capacity,
                             buffer > 1 ? 0 : state.curveCapacity);
                return 0;
            }
        }
        // The state has to be read again after the wait, because currentCurve was fetched before
        // the request.
        ModelLoader_WaitCurve(loader);
        ModelLoader_GetCurveState(loader, buffer, &state);
    }
    Obj_PlayAnimRecord(object, static_cast<std::int16_t>(n),
                       reinterpret_cast<std::uintptr_t>(state.currentCurve), kSpeedOne);
    return 1;
}

// The time is not adjusted, so set the speed before calling Obj_SetAnimFrame, which subtracts the
// speed in force at that moment.
int32_t Obj_SetAnimSpeed(SceneObject* object, int32_t speed) {
    object->animSpeed = speed;
    return Frame(object);
}

void Obj_SetAnimFrame(SceneObject* object, int32_t n) {
    // Stored one step early so that the next Anim_Step lands on n: frame 10 at speed 0x8000 stores
    // 0x98000, and the step brings it to 0xA0000.
    object->animTime = static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 16) - object->animSpeed;
}

bool Obj_WillReachFrame(const SceneObject* object, int32_t n) {
    return Passes(object->animTime, object->animSpeed, n);
}

bool Obj_WillReachLastFrame(const SceneObject* object) {
    if (object->animRecord == nullptr) {
        return false;
    }
    return Passes(object->animTime, object->animSpeed, RecordHead(object->animRecord).frameCount - 1);
}

// Looks at the present time, so it stays true while a clamped animation holds its last frame,
// whereas Obj_WillReachLastFrame reports only the step that gets there.
bool Obj_IsAnimAtEnd(const SceneObject* object) {
    if (object->animRecord == nullptr) {
        return false;
    }
    return static_cast<std::int64_t>(object->animTime) >=
           static_cast<std::int64_t>(RecordHead(object->animRecord).frameCount - 1) * 0x10000;
}

// The plain sum before looping or clamping, so the result can lie outside the animation.
int32_t Obj_GetNextAnimFrame(const SceneObject* object) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(object->animTime) +
                                     static_cast<std::uint32_t>(object->animSpeed)) >>
           16;
}

int32_t Anim_GetFrameCount(const AnimRecord* record) {
    return record != nullptr ? RecordHead(record).frameCount : 0;
}

int32_t Anim_GetFlags(const AnimRecord* record) {
    return record != nullptr ? RecordHead(record).flags : 0;
}

// ---- 3. Step and evaluation ---------------------------------------------------------------------

void Anim_Step(SceneObject* object, uint16_t tick) {
    // An object steps at most once per tick, however often it is pushed. The stored tick is signed
    // and must be cast back, or 0xFFFF would compare as -1.
    if (object->animRecord == nullptr || static_cast<std::uint16_t>(object->animLastTick) == tick) {
        return;
    }
    object->animLastTick = static_cast<std::int16_t>(tick);
    const Head head = RecordHead(object->animRecord);
    const std::int32_t speed = object->animSpeed;
    // The time wraps as the console's 32-bit sum does.
    std::int32_t t = static_cast<std::int32_t>(static_cast<std::uint32_t>(object->animTime) +
                                               static_cast<std::uint32_t>(speed));
    const std::int32_t frame = t >> 16;
    // The part below a whole frame survives the jump. With 20 frames and loop frame 5, time 19.75
    // at speed 0.5 reaches 20.25 and continues at 5.25.
    const std::uint32_t fraction = static_cast<std::uint32_t>(t) & 0xFFFFu;
    const bool clamp = (head.flags & ANIM_FLAG_CLAMP) != 0;
    const std::uint32_t last = static_cast<std::uint32_t>(head.frameCount - 1) << 16;
    const std::uint32_t loop = static_cast<std::uint32_t>(head.loopFrame) << 16;
    if (speed >= 0) {
        // The limit is the frame count, not the last frame, so the fractions after the last frame
        // still get their time.
        if (frame >= head.frameCount) {
            t = static_cast<std::int32_t>((clamp ? last : loop) | fraction);
        }
    } else if (frame < head.loopFrame) {
        // Backwards the roles swap: the loop frame is the lower bound, where a clamped animation
        // holds and a looping one jumps to the last frame.
        t = static_cast<std::int32_t>((clamp ? loop : last) | fraction);
    }
    object->animTime = t;
}

void Anim_ResetStack(void) {
    sDepth = -1;
}

void Anim_PushObject(SceneObject* object, uint16_t tick, bool advance) {
    // Counted before the limit test so that each Anim_PopObject undoes exactly one push, even for
    // levels that have no entry.
    ++sDepth;
    if (sDepth >= kStackLevels) {
        return; // deeper objects draw with their rest pose
    }
    AnimStackEntry& e = sStack[sDepth];
    // Cleared first, so an object without an animation leaves an inactive level and does not
    // inherit the pose of the previous user of this entry.
    e = AnimStackEntry{};
    if (object == nullptr || object->animRecord == nullptr) {
        return;
    }
    if (advance) {
        Anim_Step(object, tick);
    }
    // The tick is stamped even without advance, so a later push in the same tick does not move the
    // animation.
    object->animLastTick = static_cast<std::int16_t>(tick);
    const void* record = object->animRecord;
    const bool be = IsConsoleOrder(record);
    // The time is negative between a start at frame 0 and its first step; the entry then shows
    // frame 0.
    const std::int32_t frame = object->animTime >> 16;
    e.active = 1;
    e.flags = static_cast<std::uint8_t>(U16(record, 0, be));
    e.frame = static_cast<std::int16_t>(frame < 0 ? 0 : frame);
    e.consoleOrder = be ? 1 : 0;
    e.record = static_cast<const AnimRecord*>(record);
    // The record names its tables by 32-bit addresses. A table that maps to nothing becomes null,
    // and the readers then leave the rest values.
    e.channels = static_cast<const AnimChannel*>(HostData(U32(record, 12, be)));
    e.scaleTable = HostData(U32(record, 16, be));
    e.rotationTable = HostData(U32(record, 20, be));
    e.translationTable = HostData(U32(record, 24, be));
}

void Anim_PopObject(void) {
    if (sDepth != -1) {
        --sDepth;
    }
}

void Anim_EvalJoint(Vec3f* translation, Vec3s* rotation, Vec3f* scale, int32_t firstChannel) {
    if (sDepth < 0 || sDepth >= kStackLevels || firstChannel < 0) {
        return;
    }
    const AnimStackEntry& e = sStack[sDepth];
    if (e.active == 0 || e.channels == nullptr) {
        return;
    }
    const bool be = e.consoleOrder != 0;
    // A joint uses three consecutive channels and all must exist: with 6 channels, firstChannel 3
    // is the last that passes.
    if (firstChannel + 2 >= U16(e.record, 8, be)) {
        return;
    }
    float* t[3] = {&translation->x, &translation->y, &translation->z};
    std::int16_t* r[3] = {&rotation->x, &rotation->y, &rotation->z};
    float* s[3] = {&scale->x, &scale->y, &scale->z};
    // Channel i drives axis i, x then y then z, of translation, rotation and scale together.
    for (int i = 0; i < 3; ++i) {
        EvalChannel(e, ReadChannel(e.channels, firstChannel + i, be), t[i], r[i], s[i]);
    }
}

int32_t Anim_StackDepth(void) {
    return sDepth;
}

} // extern "C"
