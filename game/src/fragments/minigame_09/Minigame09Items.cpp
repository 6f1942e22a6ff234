// Mini-game 9's items: their spawning at the far edge, sliding, catching and absorbing onto a
// player's back, the carried load, the deposit's throws into the bins with the chain scoring, and
// the full-load sign.

#include "game/fragments/minigame_09/Minigame09.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Arctangent.h"
#include "game/graphics/Animation.h"

#include "Minigame09Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Haul;

// Moves items from the far edge towards the players and from a player's back into the bins, with
// all state held in gHaul. A spawned item slides to its resting line until a player catches it,
// then plays out a timed absorb that puts its kind into that player's ring. Deposits take kinds
// out of the ring in the same order and send them off as throw objects, which score on landing.
// Items and throws share one table of records, so either can run the other short. The update
// functions work on MgCurrentObj, which must be the object being updated.
constexpr float kEdgeZ = 235.0f;
constexpr float kRestZ = 135.0f;
constexpr float kSlide = 3.0f;
constexpr float kItemHeight = 50.0f / 9.0f;
constexpr std::int32_t kKindOfSixes = 6;
constexpr float kThrowStep = 8.0f;
constexpr std::int32_t kChainPopupFrames = 30;

// The facing that looks at (x, z) from the player, as a signed angle.
std::int16_t FacingTo(std::int32_t p, float x, float z) {
    const HaulVec2& at = gHaul.state.pos[p];
    // The angle wraps to 16 bits. Equal points give no direction, so Catch skips this call for
    // them.
    return static_cast<std::int16_t>(Math_Atan2S(x - at.x, -(z - at.z)) + 0x3FFF);
}

// The item lies within a quarter turn of the facing, the two compared as plain signed numbers.
bool InFront(std::int32_t p, float x, float z) {
    const std::int32_t d = static_cast<std::int32_t>(gHaul.state.facing[p]) - FacingTo(p, x, z);
    // 8191 is just under an eighth of the 65536 steps in a 16-bit angle, so the item may lie up to
    // about 45 degrees to either side.
    return d >= -8191 && d <= 8191;
}

bool InTheWay(std::int32_t p, std::int32_t kind, float x, float z) {
    const HaulVec2& at = gHaul.state.pos[p];
    return InItemBox(kind, x, z, at.x, at.z, gHaul.catchRadius);
}

bool HasRoom(std::int32_t p, std::int32_t kind) {
    return gHaul.state.slots[p] + SlotsOf(kind) <= HAUL_MAX_SLOTS;
}

// A player in the item's path stops it only when unable to take it: busy catching, knocked, too
// loaded or turned away. Otherwise the item keeps sliding while the catch test decides.
bool HoldsBack(std::int32_t p, std::int32_t kind, float x, float z) {
    const std::int32_t action = gHaul.state.action[p];
    return action == HAUL_ACTION_CATCH || action == HAUL_ACTION_KNOCKED || !HasRoom(p, kind) || !InFront(p, x, z);
}

// Expects a draw from 0 to 99. The chances out of 100 are 3 for kind 0, 13 for kind 1, 16 for kind
// 2, 14 for kind 3 or 8, 16 for kind 4 or 7, 18 for kind 5 and 20 for kind 6. The option bits swap
// a kind without changing its chance.
std::int32_t KindFromDraw(std::uint32_t r) {
    const std::uint32_t options = gHaul.options;
    if (r < 3) {
        return 0;
    }
    if (r < 16) {
        return 1;
    }
    if (r < 32) {
        return 2;
    }
    if (r <= 45) {
        return (options & 2u) != 0 ? 8 : 3;
    }
    if (r <= 61) {
        return (options & 1u) != 0 ? 7 : 4;
    }
    return r < 80 ? 5 : kKindOfSixes;
}

// Counts from the list that HaulItem_Update fills, not from the pool, so the answer is only as
// current as that list.
std::int32_t ListedOfKind(std::int32_t kind) {
    const HaulState& s = gHaul.state;
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < s.itemCount; ++i) {
        n += s.items[i].kind == kind ? 1 : 0;
    }
    return n;
}

void Catch(MgObj* obj, HaulRecord* rec, std::int32_t p, float x, float z) {
    HaulState& s = gHaul.state;
    s.action[p] = HAUL_ACTION_CATCH;
    // While this counter is not zero, HaulItem_Update lets the player catch nothing else.
    s.counter[p] = HAUL_CATCH_FRAMES;
    if (x != s.pos[p].x || z != s.pos[p].z) {
        s.target[p] = s.facing[p] = FacingTo(p, x, z);
    }
    rec->caught = 1;
    rec->owner = p;
    // Absorb times its steps by age, so the count has to start again at the catch.
    obj->age = 0;
    s.wait[p] = 0;
}

void Release(MgObjPool* pool, MgObj* obj, HaulRecord* rec) {
    // Clearing inUse lets Haul_TakeRecord hand the record out again, so callers copy what they
    // still need before this.
    rec->inUse = 0;
    obj->extra = nullptr;
    MgObj_Free(pool, obj);
}

void Absorb(MgObj* obj, HaulRecord* rec) {
    HaulState& s = gHaul.state;
    const std::int32_t owner = std::clamp(rec->owner, 0, HAUL_PLAYERS - 1);
    const std::int32_t age = obj->age;
    SceneObject& node = obj->node;
    if (age >= 9 && age <= 17) {
        // Ages 9 to 17 map to entries 0 to 8 of the scale table; widening the age range would read
        // past them.
        const float t = gHaulAbsorbScales[age - 9];
        const SceneObject& body = gHaul.playObjects[owner];
        node.position = Vec3f{s.pos[owner].x, body.position.y + t * -100.0f * kNinth, s.pos[owner].z};
        const float scale = t * 2.0f * kNinth;
        node.scale = Vec3f{scale, scale, scale};
    }
    if (age == 12) {
        // The load grows at this one age, well before the object goes away at age 26. The result
        // is not needed here, as room was checked at the catch and HaulLoad_Add refuses an
        // overflow itself.
        HaulLoad_Add(owner, rec->kind);
    }
    if (age <= 25) {
        return;
    }
    FreeCells(rec->kind, rec->centreCell);
    Release(&gHaul.itemPool, obj, rec);
    s.itemsOnField -= 1;
    const std::int32_t slots = s.slots[owner];
    // The load can have changed since age 12, so the slot count is checked before it picks the
    // sound; one slot plays the first of the series.
    if (slots >= 1 && slots <= HAUL_MAX_SLOTS) {
        HaulPlayer_PlayEffect(owner, HAUL_SOUND_ABSORBED + slots - 1);
    }
}

float StepTowards(float at, float target) {
    if (std::fabs(target - at) <= kThrowStep) {
        // Landing exactly on the target matters because HaulThrow_Update compares with equality.
        // From 20 to 0 the steps are 12, 4, 0.
        return target;
    }
    return at + (target > at ? kThrowStep : -kThrowStep);
}

} // namespace

extern "C" {

// Only finds a free record and does not claim it: until the caller sets inUse, a second call
// returns the same one.
HaulRecord* Haul_TakeRecord(void) {
    for (HaulRecord& r : gHaul.records) {
        if (r.inUse == 0) {
            return &r;
        }
    }
    return nullptr;
}

void HaulItem_Spawn(void) {
    HaulWork& g = gHaul;
    HaulRecord* rec = Haul_TakeRecord();
    // Every record taken by items and throws: nothing spawns this frame.
    if (rec == nullptr) {
        return;
    }
    const std::int32_t kind = KindFromDraw(RandomBelow(100));
    if (kind == kKindOfSixes && ListedOfKind(kKindOfSixes) >= 2) {
        return;
    }
    const std::int32_t w = HalfCells(kind);
    // The run of cells is the item's full width plus a margin of 8 on each side.
    const std::int32_t n = 2 * w + 16;
    // Keeps the subtraction below positive, since it is converted to unsigned for the draw.
    if (w < 0 || n >= HAUL_SPAWN_CELLS) {
        return;
    }
    const auto e = static_cast<std::int32_t>(RandomBelow(static_cast<std::uint32_t>(HAUL_SPAWN_CELLS - n)));
    // One taken cell in the run cancels this spawn; no other place is tried.
    if (std::any_of(g.spawnCells + e, g.spawnCells + e + n, [](std::uint8_t c) { return c != 0; })) {
        return;
    }
    std::fill(g.spawnCells + e, g.spawnCells + e + n, std::uint8_t{1});
    MgObj* obj = MgObj_Alloc(&g.itemPool, &HaulItem_Update);
    if (obj == nullptr) {
        return;
    }
    // With w of 10 and e of 100, the run is cells 100 to 135, the centre is 118 and x is -52.
    const std::int32_t centre = e + w + 8;
    const auto x = static_cast<float>(centre - 170);
    *rec = HaulRecord{-1, kind, centre, 0, x, 0.0f, kRestZ, 1};
    obj->extra = rec;
    SceneObject& node = obj->node;
    MgObj_SetModel(&node, g.itemModels[kind]);
    node.position = Vec3f{x, kItemHeight, kEdgeZ};
    node.scale = Vec3f{2.0f * kNinth, 2.0f * kNinth, 2.0f * kNinth};
    g.state.itemsOnField += 1;
    if (kind == 0) {
        Obj_SetTexAnimation(&node, 0);
        Sound_PlayEffect(HAUL_SOUND_SPAWN_KIND0);
    } else if (kind == 1) {
        Sound_PlayEffect(HAUL_SOUND_SPAWN_KIND1);
    }
}

void HaulItem_Update(void) {
    HaulState& s = gHaul.state;
    MgObj* obj = MgCurrentObj;
    HaulRecord* rec = RecordOf(obj);
    // Drawn even for a caught item. Moving it into the branch would change the numbers that later
    // draws receive.
    const std::uint32_t r = Random_LibNext();
    const std::int32_t kind = rec->kind;
    SceneObject& node = obj->node;
    const float x = node.position.x;
    const float z = node.position.z;
    if (rec->caught == 0) {
        // Closes in on the resting line from either side without passing it: 137 goes to 135, not
        // 134.
        const float slid = z > kRestZ ? std::max(z - kSlide, kRestZ) : std::min(z + kSlide, kRestZ);
        bool held = false;
        for (std::int32_t p = 0; p < HAUL_PLAYERS && !held; ++p) {
            // Blocking is tested at the place the item would move to, whereas the catch below uses
            // the place it had before the move.
            held = InTheWay(p, kind, x, slid) && HoldsBack(p, kind, x, slid);
        }
        if (!held) {
            node.position.z = slid;
        }
        std::int32_t order[HAUL_PLAYERS];
        // The random order decides who gets the item when several players could catch it in the
        // same update.
        const std::int32_t n = OrderOf(r, order);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t p = order[i];
            if (InTheWay(p, kind, x, z) && InFront(p, x, z) && HasRoom(p, kind) && s.counter[p] == 0) {
                Catch(obj, rec, p, x, z);
                break;
            }
        }
    }
    if (s.itemCount < HAUL_ITEMS) {
        HaulItemEntry& entry = s.items[s.itemCount++];
        entry = HaulItemEntry{x, z, {0, 0}, kind};
    }
    // Must stay last, as Absorb may release both the object and its record.
    if (rec->caught != 0) {
        Absorb(obj, rec);
    }
}

// Appends at the tail of the ring, or returns 0 with nothing changed when the ring or the slots
// would overflow. With head 3 and count 2 the kind goes to index 5, wrapped by HAUL_RING.
int32_t HaulLoad_Add(int32_t player, int32_t kind) {
    HaulState& s = gHaul.state;
    HaulRing& ring = s.ring[player];
    const HaulItemKind& k = *Haul_Kind(kind);
    if (ring.count >= HAUL_RING || s.slots[player] + k.slots > HAUL_MAX_SLOTS) {
        return 0;
    }
    ring.kinds[(ring.head + ring.count) % HAUL_RING] = kind;
    ring.count += 1;
    s.load[player] += k.load;
    s.lastCaught[player] = kind;
    s.slots[player] += k.slots;
    // The check above keeps slots from passing the maximum, so equality is enough to detect a full
    // load.
    if (s.slots[player] == HAUL_MAX_SLOTS) {
        HaulFullSign_Spawn(player);
    }
    return 1;
}

// Takes the oldest kind first and gives back the slots and load that HaulLoad_Add charged for it;
// an empty ring returns -1.
int32_t HaulLoad_Pop(int32_t player) {
    HaulState& s = gHaul.state;
    HaulRing& ring = s.ring[player];
    if (ring.count <= 0) {
        return -1;
    }
    const std::int32_t kind = ring.kinds[ring.head];
    ring.head = (ring.head + 1) % HAUL_RING;
    ring.count -= 1;
    const HaulItemKind& k = *Haul_Kind(kind);
    s.slots[player] -= k.slots;
    s.load[player] -= k.load;
    return kind;
}

void HaulPlayer_ThrowStep(int32_t player, int32_t counter) {
    // Four moments seven counts apart, so one pass of the counter throws at most four items.
    if (counter != 36 && counter != 29 && counter != 22 && counter != 15) {
        return;
    }
    // With every record in use the item stays on the back this frame.
    if (Haul_TakeRecord() == nullptr) {
        return;
    }
    const std::int32_t kind = HaulLoad_Pop(player);
    if (kind < 0) {
        return;
    }
    HaulThrow_Spawn(player, kind);
    HaulPlayer_PlayEffect(player, HAUL_SOUND_THROW);
}

void HaulThrow_Spawn(int32_t player, int32_t kind) {
    HaulWork& g = gHaul;
    HaulRecord* rec = Haul_TakeRecord();
    if (rec == nullptr) {
        return;
    }
    MgObj* obj = MgObj_Alloc(&g.throwPool, &HaulThrow_Update);
    if (obj == nullptr) {
        return;
    }
    const float* bin = gHaulBins[player];
    *rec = HaulRecord{player, kind, 0, 0, bin[0] * kNinth, bin[1] * kNinth, bin[2] * kNinth, 1};
    obj->extra = rec;
    SceneObject& node = obj->node;
    MgObj_SetModel(&node, ThrownModel(kind));
    const bool small = kind == 1 || kind == 2;
    node.position = Vec3f{g.state.pos[player].x, 50.0f * kNinth, small ? -183.33f : -175.0f};
    node.scale = Vec3f{kNinth, kNinth, kNinth};
}

void HaulThrow_Update(void) {
    HaulState& s = gHaul.state;
    MgObj* obj = MgCurrentObj;
    HaulRecord* rec = RecordOf(obj);
    s.throwsInFlight += 1;
    Vec3f& at = obj->node.position;
    // The throw travels one axis at a time: x until it matches, then y, then z.
    if (at.x != rec->targetX) {
        at.x = StepTowards(at.x, rec->targetX);
    } else if (at.y != rec->targetY) {
        at.y = StepTowards(at.y, rec->targetY);
    } else {
        at.z = StepTowards(at.z, rec->targetZ);
    }
    if (at.x != rec->targetX || at.y != rec->targetY || at.z != rec->targetZ) {
        return;
    }
    // Owner and kind are copied first because Release gives the record back.
    const std::int32_t player = std::clamp(rec->owner, 0, HAUL_PLAYERS - 1);
    const std::int32_t kind = rec->kind;
    Release(&gHaul.throwPool, obj, rec);
    // Takes back the count added at the top of this update, so a landed throw is not counted as
    // flying.
    s.throwsInFlight -= 1;
    HaulThrow_Land(player, kind);
}

void HaulThrow_Land(int32_t player, int32_t kind) {
    HaulState& s = gHaul.state;
    const std::int32_t t = s.deliveredCount[player];
    // A chain needs the same kind as the last one stored; the min keeps the index inside the array
    // once it is full.
    const bool again = t >= 1 && kind == s.delivered[player][std::min(t, HAUL_DELIVERED) - 1];
    if (t < HAUL_DELIVERED) {
        s.delivered[player][t] = kind;
        s.deliveredCount[player] = t + 1;
    }
    // The sum is made in 64 bits so that it can be clamped before it is narrowed.
    const std::int64_t points = Haul_Kind(kind)->points;
    std::int64_t score = s.score[player];
    if (again) {
        s.chain[player] = std::min(s.chain[player] + 1, HAUL_MAX_CHAIN);
        // For a kind worth 10, three in a row give 10, 20 and 30; the factor stops growing at
        // HAUL_MAX_CHAIN + 1. Another kind scores once and resets the chain.
        score += (s.chain[player] + 1) * points;
        HaulPlayer_PlayEffect(player, HAUL_SOUND_CHAIN + s.chain[player]);
        s.chainPopup[player] = kChainPopupFrames;
    } else {
        s.chainPopup[player] = 0;
        score += points;
        s.chain[player] = 0;
        Sound_PlayEffectVariant(kind == 1 || kind == 2 ? HAUL_SOUND_LAND_SMALL : HAUL_SOUND_LAND, player);
    }
    s.score[player] = static_cast<std::int32_t>(std::clamp<std::int64_t>(score, -HAUL_MAX_SCORE, HAUL_MAX_SCORE));
}

void HaulFullSign_Spawn(int32_t player) {
    HaulWork& g = gHaul;
    MgObj* obj = MgObj_Alloc(&g.signPool, &HaulFullSign_Update);
    if (obj == nullptr) {
        return;
    }
    obj->word0 = player;
    SceneObject& node = obj->node;
    MgObj_SetModel(&node, g.signModel);
    node.node.byteA |= OBJ_FLAG_BILLBOARD;
    node.position = Vec3f{g.state.pos[player].x, 82.0f, g.state.pos[player].z};
    node.scale = Vec3f{0.0f, 0.0f, 0.0f};
}

void HaulFullSign_Update(void) {
    const HaulState& s = gHaul.state;
    MgObj* obj = MgCurrentObj;
    const std::int32_t player = std::clamp(obj->word0, 0, HAUL_PLAYERS - 1);
    // The sign removes itself as soon as the load is no longer full, so HaulLoad_Pop need not know
    // about it.
    if (s.slots[player] != HAUL_MAX_SLOTS) {
        MgObj_Free(&gHaul.signPool, obj);
        return;
    }
    SceneObject& node = obj->node;
    node.position.x = s.pos[player].x;
    node.position.z = s.pos[player].z;
    // Grows from nothing to full size over 20 ages; at age 10 the scale is 0.5.
    const float scale = obj->age < 20 ? static_cast<float>(obj->age) * 0.05f : 1.0f;
    node.scale = Vec3f{scale, scale, scale};
}

} // extern "C"
