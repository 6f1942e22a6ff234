// Visual scripts and emitters: a script's commands create emitters, call game routines and pick
// cases by the battle state in one go; the emitters then spawn effect records frame by frame.
// Also the effect points and sizes the move-effect programs read.

#include "game/fragments/battle/VisEmitters.h"

#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/UtilOverlay.h"
#include "game/fragments/battle/VisCamera.h"
#include "game/fragments/battle/VisualDriver.h"
#include "game/save/CreatureTables.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Lifting.h"

#include "../../core/BigEndian.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Stands in as the size when Port::ImageDataEnd gives no end past the script's start, so even a
// script without an end command stops after this many bytes.
constexpr std::size_t kUnboundedScript = 4096;
constexpr std::uint8_t kEnd = 0x00;
constexpr std::uint8_t kBlockEnd = 0x03;
constexpr std::uint8_t kSelect = 0x09;
constexpr std::uint8_t kCase = 0x0A;
constexpr std::uint8_t kSkip = 0x0B;
constexpr std::uint8_t kLastOpcode = 0x11;
// Bytes of each command by opcode.
constexpr std::uint8_t kLength[kLastOpcode + 1] = {4, 4, 4, 4, 8, 8, 8, 8, 8, 4, 4, 4, 16, 8, 8, 8, 4, 4};

using ScriptRoutine = void (*)(std::int32_t, std::int32_t);

// The script's bytes from the cursor on: the lifted data's end, or a bound when none is known.
struct Script {
    // The bytes are borrowed from the lifted data; nothing here frees them.
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};
// Holds a script only while VisScript_Run is looping. Opcode, Word and SkipTo all read this one
// record, so they mean nothing outside a run: with the size at zero they answer end, zero and the
// offset given.
Script sScript;

VisEmitter* Emitters() {
    return gVisEmitters.emitters;
}

BattleActor* Current() {
    return gVisualDriver.current;
}

// Reading past the data answers the end command, so a script cut short finishes instead of running
// into the bytes behind it.
std::uint8_t Opcode(std::size_t at) {
    return at < sScript.size ? sScript.bytes[at] : kEnd;
}

// Script words are stored big-endian. All four bytes must lie inside the script; a word that is
// cut off reads as zero.
std::uint32_t Word(std::size_t at) {
    return at + 4 <= sScript.size ? Game::ReadBe32(sScript.bytes + at) : 0u;
}

// An unknown opcode counts as four bytes, never zero, so both the run and SkipTo move forward on
// each step.
std::size_t Length(std::uint8_t op) {
    return op <= kLastOpcode ? kLength[op] : 4;
}

// Turns a game address from the script into a host pointer. Getting the same number back is taken
// to mean the address was not lifted, and becomes null so that it is never read through.
const void* Lifted(std::uint32_t address, std::int32_t type) {
    if (address == 0) {
        return nullptr;
    }
    void* host = Port_LiftPointerTyped(address, type);
    return reinterpret_cast<std::uintptr_t>(host) == address ? nullptr : host;
}

// Walks from `at` to where a skip stops: the third case marker for selector 2, or the block end.
std::size_t SkipTo(std::size_t at, bool cases) {
    std::int32_t markers = 0;
    for (;;) {
        const std::uint8_t op = Opcode(at);
        // While looking for a case, an end command does not stop the walk; only the block end or
        // the end of the data does. A plain skip stops at either command.
        if (op == kBlockEnd || (!cases && op == kEnd) || at >= sScript.size) {
            return at;
        }
        if (cases && op == kCase) {
            // The test comes before the count, so selector 0 stops at the first marker and
            // selector 1 at the second. With fewer markers than the selector asks for, the walk
            // reaches the block end and no case runs.
            if (markers == gVisScript.selector) {
                return at;
            }
            ++markers;
        }
        at += Length(op);
    }
}

// Claims a slot and fills it from the definition; nothing is spawned until VisEmitter_UpdateAll
// reaches it. With the pool full the command is dropped and the script goes on.
void NewEmitter(std::uint32_t address, std::uint8_t kind, std::int32_t type, bool effectDef, bool takesId) {
    VisEmitter* e = VisEmitter_Alloc();
    if (e == nullptr) {
        return;
    }
    e->def = Lifted(address, type);
    e->kind = kind;
    const auto* bytes = static_cast<const std::uint8_t*>(e->def);
    // Each definition, whatever its type, starts with its delay byte, which is why it can be read
    // before the type matters.
    e->delay = bytes != nullptr ? bytes[0] : 0;
    if (effectDef) {
        const auto* d = static_cast<const VisEffectDef*>(e->def);
        e->interval = d != nullptr ? d->interval : 0;
        e->limit = d != nullptr ? d->repeat : 0;
    } else {
        e->interval = 0;
        // Definitions other than effect definitions carry no repeat here, so they emit once and
        // the slot is freed.
        e->limit = 1;
    }
    if (takesId) {
        e->visualId = gVisScript.visualId;
    }
}

bool InList(std::int32_t v, std::initializer_list<std::int32_t> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

std::int32_t SideOf(const BattleActor* actor) {
    return actor != nullptr ? Actor_Side(actor) : 0;
}

// Chooses which case the next select command takes. An id that matches no branch leaves the
// selector as it was, and it is not reset between scripts either.
void SetSelector() {
    const std::int32_t id = gVisScript.visualId;
    const BattleEvent* shown = gBattleShownEvent;
    const std::uint8_t picture = shown != nullptr ? shown->pictureFlags : 0;
    if (InList(id, {10, 15, 22, 154, 163, 206, 210, 211, 231, 232})) {
        const std::int32_t species = Current() != nullptr ? Current()->body.species : 0;
        gVisScript.selector = InList(species, {35, 52, 66, 71, 105, 123, 134, 176, 181, 190, 205, 209, 212, 217,
                                               248, 250})
                                  ? 1
                                  : 0;
    } else if (id == 168) {
        gVisScript.selector = (picture >> 5) & 1;
    } else if (id == 173) {
        const auto status = static_cast<std::uint8_t>(Actor_ShownSide(SideOf(gVisualDriver.attacker))->status);
        // Three-way choice: status bits 0 to 2 all clear give 0; otherwise the low three picture
        // bits give 1 when they equal 1, and 2 for anything else.
        gVisScript.selector = (status & 7) == 0 ? 0 : (picture & 7) == 1 ? 1 : 2;
    } else if (id == 217) {
        gVisScript.selector = (picture >> 6) & 1;
    } else if (InList(id, {274, 290, 292, 298, 299})) {
        gVisScript.selector = VisScript_SelectorShiny();
    }
}

// The address is a game address and is mapped to a host function first. The routine is called with
// exactly two signed 32-bit arguments, so whatever is registered for a script address must have
// that signature.
void CallRoutine(std::uint32_t address, std::uint32_t a, std::uint32_t b) {
    auto routine = reinterpret_cast<ScriptRoutine>(Port_GameFunctionToHost(address));
    if (routine == nullptr) {
        // An address no host routine answers is passed over, once said.
        static std::set<std::uint32_t> said;
        if (said.insert(address).second) {
            std::fprintf(stderr, "[visuals] no routine at 0x%08X\n", address);
        }
        return;
    }
    routine(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
}

// Runs the command at `at`; answers where the next one starts, or the size to end.
std::size_t Execute(std::size_t at) {
    const std::uint8_t op = Opcode(at);
    // Read before the opcode is known. For a four-byte command this word already belongs to the
    // next command, and the cases below leave it unused.
    const std::uint32_t address = Word(at + 4);
    switch (op) {
    // Answering the size makes the loop in VisScript_Run fail its test, which ends the script.
    case kEnd: return sScript.size;
    case 0x01:
    case kBlockEnd: gVisScript.secondTarget = 0; break;
    case 0x04: NewEmitter(address, 0, VIS_LIFT_EFFECT_DEF, true, true); break;
    case 0x05: NewEmitter(address, 2, VIS_LIFT_COLOUR_DEF, false, false); break;
    case 0x06: NewEmitter(address, 4, VIS_LIFT_COLOUR_DEF, false, false); break;
    case 0x07: NewEmitter(address, 5, VIS_LIFT_ACTOR_COLOUR_DEF, false, false); break;
    case 0x08: NewEmitter(address, 1, VIS_LIFT_EFFECT_DEF, true, true); break;
    // The search starts after the select command itself and lands on the chosen case marker. That
    // marker does nothing when executed, so the case's commands follow, up to the skip command
    // that jumps to the block end.
    case kSelect: return SkipTo(at + 4, true);
    case kSkip: return SkipTo(at + 4, false);
    case 0x0C: CallRoutine(address, Word(at + 8), Word(at + 12)); break;
    case 0x0D: NewEmitter(address, 6, VIS_LIFT_LIGHT_DEF, false, false); break;
    case 0x0E: NewEmitter(address, 7, VIS_LIFT_EFFECT_DEF, true, false); break;
    case 0x0F: NewEmitter(address, 8, VIS_LIFT_COLOUR_DEF, false, false); break;
    case 0x10: SetSelector(); break;
    // VisEmitter_EmitForTargets reads this when an emitter fires, not when it is created, so what
    // counts is the value standing at that update.
    case 0x11: gVisScript.secondTarget = 1; break;
    default: break; // 0x02, 0x0A and unknown opcodes do nothing
    }
    return at + Length(op);
}

// Guards the cast: only these kinds are read as a VisEffectDef. For the others it answers null,
// and the callers then leave without emitting.
const VisEffectDef* EffectDefOf(const VisEmitter* e) {
    return e->kind == 0 || e->kind == 1 || e->kind == 3 || e->kind == 7 ? static_cast<const VisEffectDef*>(e->def)
                                                                         : nullptr;
}

// A random value in 0..n-1 (unsigned) or -n..n-1 (signed); 0xFFFF means 0x10000.
std::int32_t Spread(std::int32_t kind, std::uint16_t range) {
    const std::int32_t n = range == 0xFFFF ? 0x10000 : range;
    return kind == 0 ? Rand_Below(n) : Rand_Around(n);
}

// The yaw is a 16-bit angle, while the turn routine gets it in the upper half of a 32-bit word.
// Narrowing to unsigned first keeps a negative yaw from spreading its sign: -0x4000 becomes
// 0xC000, then 0xC0000000.
Vec3f Turned(const Vec3f& v, std::int32_t yaw) {
    Vec3f out{};
    Vec3f_TurnY(&out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(yaw)) << 16, v.x, v.y, v.z);
    return out;
}

std::int32_t ActorYaw() {
    return Current() != nullptr ? Current()->body.rotation.y : 0;
}

// Picks the table row for instance `i`. With 3 instances per emission, the third emission (count
// 2) and i = 1: modes 2 and 5 give 1 + 2 * 3 = 7, modes 3 and 4 give 1, mode 6 gives 2, the rest
// 0. Nothing checks the row against the table, so modes 2 and 5 need rows for every emission.
std::int32_t ModeIndex(std::uint32_t m, std::int32_t i, const VisEmitter* e, std::int32_t instances) {
    switch (m) {
    case 2:
    case 5: return i + e->count * instances;
    case 3:
    case 4: return i;
    case 6: return e->count;
    default: return 0;
    }
}

void AddTo(Vec3f& v, const Vec3f& d) {
    v.x += d.x;
    v.y += d.y;
    v.z += d.z;
}

// False only when the first alpha mode bit is set without the second.
bool OwnsAlpha(std::uint32_t a) {
    return (a & VIS_A_ALPHA_MODE) == 0 || (a & VIS_A_ALPHA_MODE2) != 0;
}

// Effect definitions go to the two multi-instance paths. The remaining kinds make one bare record
// here, without VisEffect_InitFromDef, so that function's defaults and flag mapping do not apply
// to them.
void Emit(VisEmitter* e) {
    switch (e->kind) {
    case 0:
    case 1: VisEmitter_EmitForTargets(e); return;
    case 7: VisEmitter_EmitScreen(e); return;
    case 2:
    case 4:
    case 5:
    case 6:
    case 8: break;
    default: return;
    }
    if (e->def == nullptr) {
        return;
    }
    VisEffect* r = VisEffect_Alloc();
    // A full effect pool loses this emission for good: VisEmitter_UpdateAll counts it all the same
    // and does not retry.
    if (r == nullptr) {
        return;
    }
    r->kind = e->kind;
    r->def = e->def;
    r->visualId = e->visualId;
    r->actor = Current();
    if (e->kind == 4) {
        r->flags |= VIS_OWN_ENVIRONMENT | VIS_OWN_ENV_ALPHA;
        VisShape_AllocFacingCamera(r);
    } else if (e->kind == 8) {
        r->flags |= VIS_SPRITE | VIS_SCREEN_SPACE | VIS_TEXTURE_STRIP | VIS_OWN_ENVIRONMENT | VIS_OWN_ENV_ALPHA;
        r->motion.x = r->position.x = VIS_SCREEN_CENTRE_X;
        r->motion.y = r->position.y = VIS_SCREEN_CENTRE_Y;
    }
}

// Gives the offset before any turning or scaling. The actor's own offset is stored as signed
// bytes, so 0xFF means -1. The actor must not be null; callers check that.
Vec3f PointOffset(const BattleActor* actor, std::int32_t id, bool reaction) {
    if (reaction) {
        return Vec3f{static_cast<float>(Actor_VisualPointByte(actor, id, ACTOR_POINT_X)),
                     static_cast<float>(Actor_VisualPointByte(actor, id, ACTOR_POINT_Y)),
                     static_cast<float>(Actor_VisualPointByte(actor, id, ACTOR_POINT_Z))};
    }
    return Vec3f{static_cast<float>(static_cast<std::int8_t>(actor->originOffset[0])),
                 static_cast<float>(static_cast<std::int8_t>(actor->originOffset[1])),
                 static_cast<float>(static_cast<std::int8_t>(actor->originOffset[2]))};
}

// The actor's anchor `id`, else its focus point.
void AnchorOrFocus(BattleActor* actor, std::int32_t id, Vec3f* out) {
    // 255 means no anchor and is tested first, so the lookup is not asked for it. An id the body
    // does not have falls back in the same way.
    if (id == 255 || Obj_GetAnchor(&actor->body, static_cast<std::uint16_t>(id), out) == nullptr) {
        Actor_FocusPoint(actor, out);
    }
}

// `which` selects the factor: 0 for the current actor, 1 for the attacker, 2 for the target. An
// originKind of 12 with a factor of 0.5 gives 6.0; without an actor the size is 0.
float Size(const BattleActor* actor, int which) {
    return actor != nullptr ? static_cast<float>(actor->originKind) * gVisSizeFactors[which] : 0.0f;
}

} // namespace

extern "C" {

// The slots live on the heap and the pointer is null until VisEmitter_InitPool succeeds; the loops
// over the pool check for that.
VisEmitterPool gVisEmitters;
// Outlives a single script: VisScript_Run sets only the id, cursor and address, so selector,
// secondTarget and the shared random values carry over until something writes them.
VisScriptState gVisScript;
// Game addresses, not host pointers; zero marks a script that does not exist.
uint32_t gVisScriptTable[VIS_SCRIPTS];
// Indexes 0 to 2 scale the current actor's, attacker's and target's sizes; index 3 scales
// BattleVis_GetPointSize.
float gVisSizeFactors[4];

void VisScript_Run(int32_t script, int32_t id) {
    // Set ahead of the checks, so the id changes even when the script turns out to be absent.
    gVisScript.visualId = static_cast<std::uint16_t>(id);
    gVisScript.cursor = nullptr;
    if (script < 0 || script >= VIS_SCRIPTS || gVisScriptTable[script] == 0) {
        return;
    }
    const std::uint32_t address = gVisScriptTable[script];
    void* host = Port_LiftPointer(address);
    if (host == nullptr || reinterpret_cast<std::uintptr_t>(host) == address) {
        return;
    }
    sScript.bytes = static_cast<const std::uint8_t*>(host);
    const std::uint8_t* end = Port::ImageDataEnd(host);
    sScript.size = end != nullptr && end > sScript.bytes ? static_cast<std::size_t>(end - sScript.bytes)
                                                          : kUnboundedScript;
    gVisScript.address = address;
    // Runs the whole script in this one call. Each command answers an offset at least four bytes
    // further on, or the size, so the loop must end.
    for (std::size_t at = 0; at < sScript.size;) {
        gVisScript.cursor = sScript.bytes + at;
        at = Execute(at);
    }
    gVisScript.cursor = nullptr;
    sScript = Script{};
}

int32_t VisScript_SelectorShiny(void) {
    const std::int32_t side = SideOf(Current());
    const std::int32_t shiny = Mon_IsShiny(Actor_ShownSide(side)->dvWord);
    // The value worked out from dvWord is passed along, but the application's answer decides. It
    // is reduced to 0 or 1 because SkipTo compares it with a marker count.
    return Game::Ask(&GameApplication::Hue_GetSideShiny, shiny, side, shiny) != 0 ? 1 : 0;
}

int32_t VisEmitter_InitPool(void) {
    gVisEmitters.cursor = 0;
    gVisEmitters.emitters = static_cast<VisEmitter*>(Heap_Alloc(sizeof(VisEmitter) * VIS_EMITTERS, 0));
    if (gVisEmitters.emitters == nullptr) {
        return 0;
    }
    // Zeroing clears bit 0 of every slot's flags, which is what marks a slot as free.
    std::memset(static_cast<void*>(gVisEmitters.emitters), 0, sizeof(VisEmitter) * VIS_EMITTERS);
    return 1;
}

// Searches round the ring from the cursor and looks at each slot at most once. It does not claim
// the slot it finds; until VisEmitter_Alloc sets the flag, a second call would answer the same
// one.
VisEmitter* VisEmitter_FindFree(void) {
    VisEmitter* emitters = Emitters();
    for (int n = 0, i = gVisEmitters.cursor; emitters != nullptr && n < VIS_EMITTERS; ++n, i = (i + 1) % VIS_EMITTERS) {
        if ((emitters[i].flags & 1) == 0) {
            return &emitters[i];
        }
    }
    return nullptr;
}

VisEmitter* VisEmitter_Alloc(void) {
    VisEmitter* e = VisEmitter_FindFree();
    if (e == nullptr) {
        return nullptr;
    }
    e->def = nullptr;
    e->delay = e->interval = e->count = 0;
    e->limit = 1;
    e->flags = 1;
    // The next search starts behind this slot, so a slot freed a moment ago is not the first to be
    // reused.
    gVisEmitters.cursor = static_cast<std::int32_t>((e - Emitters() + 1) % VIS_EMITTERS);
    return e;
}

// Frees the slots only. Effect records already spawned are separate and stay as they are.
void VisEmitter_ClearAll(void) {
    VisEmitter* emitters = Emitters();
    for (int i = 0; emitters != nullptr && i < VIS_EMITTERS; ++i) {
        VisEmitter& e = emitters[i];
        e.flags = e.delay = e.interval = e.count = e.limit = 0;
    }
}

// Emitters still waiting out their delay count as active too.
int32_t VisEmitter_CountActive(void) {
    int32_t n = 0;
    VisEmitter* emitters = Emitters();
    for (int i = 0; emitters != nullptr && i < VIS_EMITTERS; ++i) {
        n += emitters[i].flags & 1;
    }
    return n;
}

void VisEmitter_UpdateAll(void) {
    VisEmitter* emitters = Emitters();
    for (int i = 0; emitters != nullptr && i < VIS_EMITTERS; ++i) {
        VisEmitter& e = emitters[i];
        if ((e.flags & 1) == 0) {
            continue;
        }
        // Delays 0 and 1 both emit on the first update. A delay of 3 goes 3, 2, 1 and emits on the
        // third update.
        if (e.delay > 0 && --e.delay > 0) {
            continue;
        }
        Emit(&e);
        // Read as a signed byte, a limit of zero or below never finishes: count stays put, no
        // interval is set, and the emitter fires on every update until VisEmitter_ClearAll.
        if (static_cast<std::int8_t>(e.limit) > 0) {
            // Counted after Emit, so during an emission count is its zero-based number, as
            // ModeIndex needs. With limit 2 and interval 4, the second emission comes four updates
            // after the first and frees the slot.
            if (++e.count == e.limit) {
                e.flags = e.delay = e.interval = e.count = e.limit = 0;
            } else {
                e.delay = e.interval;
            }
        }
    }
}

// Decides where an emission goes and calls VisEmitter_EmitAt once per place: all usable anchors of
// the current body, the single anchor named for this visual, or the actor's anchors A and B.
void VisEmitter_EmitForTargets(VisEmitter* e) {
    BattleActor* actor = Current();
    const VisEffectDef* d = EffectDefOf(e);
    if (actor == nullptr || d == nullptr) {
        return;
    }
    if ((d->flagsB & VIS_B_PER_TARGET) == 0) {
        // The anchors the body's last draw captured.
        const std::uint8_t count = std::min<std::uint8_t>(actor->body.anchorCount, OBJ_ANCHOR_CAPACITY);
        for (std::uint8_t i = 0; i < count; ++i) {
            const std::uint16_t id = actor->body.anchors[i].id;
            if (id != 100 && id != 255) {
                VisEmitter_EmitAt(e, id, 0);
            }
        }
        return;
    }
    if ((d->flagsA & VIS_A_REACTION_POINT) == 0) {
        const std::int32_t id = Actor_VisualPointByte(actor, e->visualId, ACTOR_POINT_ANCHOR);
        if (id != 255) {
            VisEmitter_EmitAt(e, id, 0);
        }
        return;
    }
    // Without the second-target switch both anchors are served, B marked as the other side. With
    // it, exactly one is: B if the definition is for the second only, otherwise A.
    if (gVisScript.secondTarget == 0) {
        if (actor->anchorA != 255) {
            VisEmitter_EmitAt(e, actor->anchorA, 0);
        }
        if (actor->anchorB != 255) {
            VisEmitter_EmitAt(e, actor->anchorB, 1);
        }
    } else if ((d->flagsA & VIS_A_SECOND_ONLY) != 0) {
        VisEmitter_EmitAt(e, actor->anchorB, 1);
    } else {
        VisEmitter_EmitAt(e, actor->anchorA, 0);
    }
}

// Builds the instances of one emission at one anchor. The order matters: VisEffect_InitFromDef
// sets the def and flags the later steps read, the actor's yaw goes in before table and random
// angles are added to it, and the colours come last so their alpha overrides the table's.
void VisEmitter_EmitAt(VisEmitter* e, int32_t anchorId, int32_t otherSide) {
    const VisEffectDef* d = EffectDefOf(e);
    if (d == nullptr || d->instancesPerEmission == 0) {
        return;
    }
    BattleActor* actor = Current();
    for (std::int32_t i = 0; i < d->instancesPerEmission; ++i) {
        VisEffect* r = VisEffect_Alloc();
        if (r == nullptr) {
            // The effect pool is full; instances already made are kept and the rest are dropped.
            return;
        }
        VisEffect_InitFromDef(e, r);
        r->anchorId = static_cast<std::uint8_t>(anchorId);
        if (otherSide != 0) {
            r->flags |= VIS_OTHER_SIDE;
        }
        r->angles[1] = static_cast<std::uint16_t>(ActorYaw());
        const bool reaction = (d->flagsA & VIS_A_REACTION_POINT) != 0;
        // Turns a percentage into a factor, 150 into 1.5. It is asked for only once the record has
        // its flags, anchor and side.
        const float x = (d->flagsA & VIS_A_NO_SIZE_AT_ALL) != 0 ? 1.0f
                                                                : static_cast<float>(VisEffect_SizePercent(r)) * 0.01f;
        if (actor != nullptr && (d->flagsA & (VIS_A_FOLLOW_CARRIER | VIS_A_NO_POINT_OFFSET)) == 0) {
            // This offset is turned with the actor but not multiplied by the size, unlike the
            // table and random offsets added below.
            AddTo(r->offset, Turned(PointOffset(actor, e->visualId, reaction), ActorYaw()));
        }
        VisEffect_InitMotion(r, e, i, x);
        VisEffect_InitRandom(r, d, i, x);
        // Must follow VisEffect_InitMotion, which may set baseScale from a scale key.
        r->scale = x * r->baseScale;
        VisEffect_InitColours(r, d);
        // Without a shape there is nothing to draw, so the sprite flag, the anchor update and the
        // model are skipped, but the record stays in use.
        if (d->shape == nullptr) {
            continue;
        }
        if (e->kind != 0) {
            r->flags |= VIS_SPRITE;
        }
        if ((d->flagsA & VIS_A_FOLLOW_CARRIER) != 0) {
            VisEffect_FollowCarrier(r);
        } else {
            VisEffect_UpdateAnchor(r);
        }
        if (e->kind == 0 && d->shape->model != 0) {
            const bool cameraLocked = (d->flagsA & VIS_A_CAMERA_ANCHOR) != 0;
            // An effect locked to the camera passes 255, meaning no anchor, in place of the body's
            // anchor.
            VisShape* shape = VisShape_AllocForEffect(e, r, cameraLocked ? 255 : static_cast<std::uint8_t>(anchorId));
            // An anchored effect that gets no shape is given back at once; a camera-locked one
            // lives on without it.
            if (shape == nullptr && !cameraLocked) {
                VisEffect_Free(r);
                continue;
            }
            // VisEffect_InitRandom set the delayed flag earlier. The node starts inactive and not
            // animating, so the model is not shown while the delay runs.
            if (shape != nullptr && (r->flags & VIS_DELAYED) != 0) {
                shape->node.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
                shape->node.node.byteA &= static_cast<std::uint8_t>(~OBJ_FLAG_ANIMATE);
            }
        }
    }
}

void VisEmitter_EmitScreen(VisEmitter* e) {
    const VisEffectDef* d = EffectDefOf(e);
    if (d == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < d->instancesPerEmission; ++i) {
        VisEffect* r = VisEffect_Alloc();
        if (r == nullptr) {
            return;
        }
        VisEffect_InitFromDef(e, r);
        // Set before VisEffect_InitMotion, which on seeing the screen flag adds table positions
        // straight to the offset, without the actor's yaw or a size.
        r->flags |= VIS_SPRITE | VIS_SCREEN_SPACE;
        VisEffect_InitMotion(r, e, i, 1.0f);
        VisEffect_InitRandom(r, d, i, 1.0f);
        r->scale = r->baseScale;
        // Replaces the x and y that VisEffect_InitRandom may have added to the motion; on this
        // path only its z remains.
        r->motion.x = VIS_SCREEN_CENTRE_X;
        r->motion.y = VIS_SCREEN_CENTRE_Y;
        r->position.x += r->offset.x + VIS_SCREEN_CENTRE_X;
        r->position.y += r->offset.y + VIS_SCREEN_CENTRE_Y;
        VisEffect_InitColours(r, d);
    }
}

void VisEffect_InitFromDef(VisEmitter* e, VisEffect* r) {
    r->def = e->def;
    r->kind = e->kind;
    r->visualId = e->visualId;
    r->actor = Current();
    // Neutral values, kept when the definition has no motion record to replace them;
    // VisEffect_InitRandom writes the same numbers for a track whose range is zero.
    r->growth = 100;
    r->scaleRate = 1000;
    r->speedPercent = 100;
    const VisEffectDef* d = EffectDefOf(e);
    if (d == nullptr) {
        return;
    }
    struct Map {
        std::uint32_t from, to;
    };
    // Definition flags and record flags are separate sets of bits, so each one is translated by
    // this table instead of being copied.
    static constexpr Map kA[] = {{VIS_A_PERSISTENT, VIS_PERSISTENT},
                                 {VIS_A_MULTIPLY_ALPHA, VIS_MULTIPLY_ALPHA},
                                 {VIS_A_REACTION_POINT, VIS_POINT_SIZES},
                                 {VIS_A_ATTACHED, VIS_ATTACHED},
                                 {VIS_A_AGE_FRAMES, VIS_AGE_FRAMES},
                                 {VIS_A_UNSCALED_MOTION, VIS_UNSCALED_MOTION},
                                 {VIS_A_GROUND_LIMIT, VIS_GROUND_LIMIT},
                                 {VIS_A_HIDE_ON_RELEASE, VIS_HIDE_ON_RELEASE},
                                 {0x80000000u, VIS_WAIT_PHASE}};
    for (const Map& m : kA) {
        if ((d->flagsA & m.from) != 0) {
            r->flags |= m.to;
        }
    }
    if ((d->flagsB & VIS_B_WAIT_RELEASE) != 0) {
        r->flags |= VIS_WAIT_RELEASE;
        // The release flag is shared on the driver. Each new waiting record clears it, so a
        // release given earlier does not count for this one.
        gVisualDriver.fadeRelease = 0;
    }
}

void VisEffect_InitMotion(VisEffect* r, const VisEmitter* e, int32_t i, float size) {
    const auto* d = static_cast<const VisEffectDef*>(r->def);
    const VisInstanceTable* t = d != nullptr ? d->instances : nullptr;
    if (t == nullptr) {
        return;
    }
    const std::int32_t n = d->instancesPerEmission;
    // Each four-bit field of modes picks the row rule for one table: field 0 scale keys, 1 angles,
    // 2 positions, 3 alphas. With modes 0x0362, 3 instances, count 2 and i = 1, the rows are 7, 2,
    // 1 and 0.
    const auto index = [&](int nibble) { return ModeIndex((t->modes >> (4 * nibble)) & 0xF, i, e, n); };
    if (t->scaleKeys != nullptr) {
        const std::int32_t k = index(0);
        r->scaleKey = static_cast<std::uint8_t>(k);
        r->scaleKeyStart = static_cast<std::uint8_t>(t->scaleKeys[k].start);
        // Scales are stored in thousandths, so 1500 becomes 1.5.
        r->baseScale = static_cast<float>(t->scaleKeys[k].initial) * 0.001f;
    }
    if (t->angles != nullptr) {
        const std::uint32_t m = (t->modes >> 4) & 0xF;
        const std::int32_t k = index(1);
        for (int axis = 0; axis < 3; ++axis) {
            // Modes 4 and 5 use only the first row, as a step: a step of 0x2000 at index 3 adds
            // 0x6000, which fans instances out evenly. Other modes read a row of their own. The
            // sum wraps at 16 bits, so a full turn comes back to zero.
            const std::int32_t add = m == 4 || m == 5 ? t->angles[0][axis] * k : t->angles[k][axis];
            r->angles[axis] = static_cast<std::uint16_t>(r->angles[axis] + add);
        }
    }
    if (t->positions != nullptr && (d->flagsA & VIS_A_CAMERA_ANCHOR) == 0) {
        const std::int32_t k = index(2);
        const Vec3f p{static_cast<float>(t->positions[k][0]), static_cast<float>(t->positions[k][1]),
                      static_cast<float>(t->positions[k][2])};
        if ((r->flags & VIS_SCREEN_SPACE) != 0) {
            r->offset.x += p.x;
            r->offset.y += p.y;
        } else {
            const Vec3f turned = Turned(p, ActorYaw());
            AddTo(r->offset, Vec3f{turned.x * size, turned.y * size, turned.z * size});
        }
    }
    if (t->alphas != nullptr) {
        r->primary[3] = t->alphas[index(3)][0];
        if (OwnsAlpha(d->flagsA)) {
            r->flags |= VIS_OWN_ALPHA;
        }
    }
}

void VisEffect_InitRandom(VisEffect* r, const VisEffectDef* def, int32_t i, float size) {
    const VisMotionRecord* m = def != nullptr ? def->motion : nullptr;
    if (m == nullptr) {
        return;
    }
    if (const VisDelayRecord* dl = m->delay; dl != nullptr) {
        r->flags |= VIS_DELAYED;
        const std::int32_t v = dl->value;
        // Spreads the instances over time. Mode 3 draws 0 to v-1; mode 2 cycles, v = 3 giving 1,
        // 2, 3, 1; mode 1 staggers, v = 4 giving 1, 5, 9; any other mode uses v as it is. The
        // result is kept in one byte.
        switch (dl->mode) {
        case 3: r->delay = static_cast<std::uint8_t>(Rand_Below(v)); break;
        case 2: r->delay = static_cast<std::uint8_t>((v != 0 ? i % v : 0) + 1); break;
        case 1: r->delay = static_cast<std::uint8_t>(i * v + 1); break;
        default: r->delay = static_cast<std::uint8_t>(v); break;
        }
    }
    if (const VisRandomRecord* rnd = m->random; rnd != nullptr) {
        if (const VisSpread* a = rnd->angle; a != nullptr) {
            const std::uint16_t ranges[3] = {a->x, a->y, a->z};
            for (int axis = 0; axis < 3; ++axis) {
                std::int32_t add = 0;
                if (a->kind == 0 || a->kind == 1) {
                    // A zero range never reaches the random routine and adds nothing.
                    add = ranges[axis] != 0 ? Spread(a->kind, ranges[axis]) : 0;
                } else if (a->kind == 4) {
                    // Kind 4 draws once, for instance 0, and the others reuse the result, so the
                    // whole emission is turned alike. This relies on the callers starting at i =
                    // 0. Storing it signed is harmless, as the sum is cut to 16 bits.
                    if (i == 0) {
                        gVisScript.sharedAngles[axis] =
                            static_cast<std::int16_t>(ranges[axis] != 0 ? Spread(0, ranges[axis]) : 0);
                    }
                    add = gVisScript.sharedAngles[axis];
                }
                r->angles[axis] = static_cast<std::uint16_t>(r->angles[axis] + add);
            }
        }
        if (const VisSpread* p = rnd->position; p != nullptr) {
            Vec3f v{};
            if (p->kind == 0 || p->kind == 1) {
                v = Vec3f{static_cast<float>(p->x != 0 ? Spread(p->kind, p->x) : 0),
                          static_cast<float>(p->y != 0 ? Spread(p->kind, p->y) : 0),
                          static_cast<float>(p->z != 0 ? Spread(p->kind, p->z) : 0)};
            } else if (p->kind == 2 || p->kind == 3 || p->kind == 5) {
                // These kinds place the point at a distance along the record's own angles, which
                // is why the random angles were added first. With x = 10 and y = 5 the distance is
                // 5 to 14. Kind 5 stays in the x-y plane and uses only the first angle.
                const float dist = static_cast<float>(Rand_Below(p->x) + p->y);
                const std::uint16_t P = r->angles[0], Y = r->angles[1], R = r->angles[2];
                const float sP = Math_SinS(P), cP = Math_CosS(P), sY = Math_SinS(Y), cY = Math_CosS(Y);
                const float sR = Math_SinS(R), cR = Math_CosS(R);
                v = p->kind == 5 ? Vec3f{sP * dist, cP * dist, 0.0f}
                                 : Vec3f{(sP * cY * sR + cP * sY) * dist, -sP * cR * dist, (cP * cY - sP * sY * sR) * dist};
            }
            const Vec3f t = Turned(v, ActorYaw());
            AddTo(r->offset, Vec3f{t.x * size, t.y * size, t.z * size});
        }
    }
    if (const VisTrackRef* s = m->scaleTrack; s != nullptr) {
        // A zero range ignores the base and gives 1000. With base 1000 and range 100 the rate
        // falls between 900 and 1099.
        r->scaleRate = static_cast<std::uint16_t>(s->range != 0 ? s->base + Rand_Around(s->range) : 1000);
    }
    const VisMotionProgram* program = m->program;
    const VisDirectionGroup* g = program != nullptr ? program->direction : nullptr;
    if (g != nullptr && g->speed != nullptr) {
        // A track takes precedence; the speed key is looked at only when there is none.
        if (const VisTrackRef* t = g->speed->track; t != nullptr) {
            r->speedPercent = static_cast<std::uint16_t>(t->range != 0 ? t->base + Rand_Around(t->range) : 100);
        } else if (const VisSpeedKey* k = g->speed->key; k != nullptr) {
            // Key speeds are in hundredths. Mode 2 steps by instance: initial 200 and random 50
            // give 2.0 + 1.5 = 3.5 at i = 3. Mode 1 draws the extra part at random, and other
            // modes leave the speed alone.
            if (k->mode == 2 && k->random != 0) {
                r->speed = static_cast<float>(k->initial) * 0.01f + static_cast<float>(i * k->random) * 0.01f;
            } else if (k->mode == 1) {
                r->speed = static_cast<float>(k->initial) * 0.01f + static_cast<float>(Rand_Below(k->random)) * 0.01f;
            }
        }
    }
    if (program != nullptr) {
        float* motion[3] = {&r->motion.x, &r->motion.y, &r->motion.z};
        for (int axis = 0; axis < 3; ++axis) {
            const VisVelocityTrack* v = program->velocities[axis];
            if (v == nullptr) {
                continue;
            }
            std::int32_t value = gVisScript.shared[axis];
            // In mode 1 the instances after the first reuse the spread drawn by instance 0, so
            // they move together. The base is always added and the sum scaled: base 10, spread -3
            // and size 1.5 give 10.5.
            if (!(v->mode == 1 && i > 0)) {
                value = v->range != 0 ? Spread(1, v->range) : 0;
                gVisScript.shared[axis] = static_cast<std::int16_t>(value);
            }
            *motion[axis] += static_cast<float>(v->base + value) * size;
        }
    }
    if (g != nullptr && g->rise != nullptr) {
        const VisRiseRecord* rise = g->rise;
        r->growth = static_cast<std::uint8_t>(rise->growthRange != 0 ? rise->growthBase + Rand_Around(rise->growthRange)
                                                                     : 100);
    }
}

void VisEffect_InitColours(VisEffect* r, const VisEffectDef* def) {
    const VisShapeRecord* s = def != nullptr ? def->shape : nullptr;
    if (s == nullptr) {
        return;
    }
    const bool ownAlpha = OwnsAlpha(def->flagsA);
    if (const VisColourTracks* c = s->colours; c != nullptr) {
        if (c->primary != nullptr) {
            std::memcpy(r->primary, c->primary, 4);
            r->flags |= VIS_OWN_PRIMARY | (ownAlpha ? VIS_OWN_ALPHA : 0u);
        }
        if (c->environment != nullptr) {
            std::memcpy(r->environment, c->environment, 4);
            r->flags |= VIS_OWN_ENVIRONMENT | VIS_OWN_ENV_ALPHA;
        }
    }
    if (const VisAlphaRecord* a = s->alpha; a != nullptr && a->start != nullptr) {
        // Comes after the colour copy, because that copy also writes the fourth byte and would
        // overwrite this start alpha.
        r->primary[3] = a->start->startAlpha;
        if (ownAlpha) {
            r->flags |= VIS_OWN_ALPHA;
        }
        if ((def->flagsA & VIS_A_ENV_ALPHA) != 0) {
            r->environment[3] = a->start->startAlpha;
            r->flags |= VIS_OWN_ENV_ALPHA;
        }
    }
}

// ---- Effect points --------------------------------------------------------------------------

void BattleVis_AddActorOffset(const BattleActor* actor, Vec3f* point) {
    // The id is ignored for this kind of offset. The turn uses the given actor's yaw, not the
    // current actor's, so it also works for attacker and target. The point must already hold a
    // position.
    AddTo(*point, Turned(PointOffset(actor, 0, false), actor->body.rotation.y));
}

// Same turn, but the offset comes from the bytes for the driver's secondId.
void BattleVis_AddVisualOffset(const BattleActor* actor, Vec3f* point) {
    AddTo(*point, Turned(PointOffset(actor, gVisualDriver.secondId, true), actor->body.rotation.y));
}

// Without a current actor `out` is not written, so the caller must give it a value first; the
// other point getters behave the same when their actor is absent.
void BattleVis_GetCurrentOrigin(Vec3f* out) {
    if (BattleActor* a = Current(); a != nullptr) {
        AnchorOrFocus(a, a->anchorA, out);
        BattleVis_AddActorOffset(a, out);
    }
}

void BattleVis_GetUserOrigin(Vec3f* out) {
    if (BattleActor* a = gVisualDriver.attacker; a != nullptr) {
        AnchorOrFocus(a, a->anchorA, out);
        BattleVis_AddActorOffset(a, out);
    }
}

void BattleVis_GetTargetOrigin(Vec3f* out) {
    if (BattleActor* a = gVisualDriver.target; a != nullptr) {
        // For the target, the anchor is the third entry of its hit animation row, not anchorA.
        AnchorOrFocus(a, Actor_AnimRow(a, ACTOR_ROW_HIT)[2], out);
        BattleVis_AddActorOffset(a, out);
    }
}

// The body points always start from the focus point and never try an anchor.
void BattleVis_GetCurrentBodyPoint(Vec3f* out) {
    if (BattleActor* a = Current(); a != nullptr) {
        Actor_FocusPoint(a, out);
        BattleVis_AddActorOffset(a, out);
    }
}

void BattleVis_GetUserBodyPoint(Vec3f* out) {
    if (BattleActor* a = gVisualDriver.attacker; a != nullptr) {
        Actor_FocusPoint(a, out);
        BattleVis_AddActorOffset(a, out);
    }
}

void BattleVis_GetTargetPoint(Vec3f* out) {
    if (BattleActor* a = gVisualDriver.target; a != nullptr) {
        Actor_FocusPoint(a, out);
        BattleVis_AddActorOffset(a, out);
    }
}

void BattleVis_GetTargetGroundPoint(Vec3f* out) {
    BattleActor* a = gVisualDriver.target;
    if (a == nullptr) {
        return;
    }
    const std::uint8_t hit = Actor_AnimRow(a, ACTOR_ROW_HIT)[2];
    // Without a usable hit anchor, the height is the body's y plus the focus height above the
    // ground value: y 0, focus 50 and ground 20 give 30.
    if (hit == 255 || Obj_GetAnchor(&a->body, hit, out) == nullptr) {
        *out = Vec3f{a->body.position.x, a->body.position.y + (a->framing.focus.y - a->framing.groundHeight),
                     a->body.position.z};
    }
    BattleVis_AddActorOffset(a, out);
    // An underground target is pulled to z = 0 and no higher than 30 before the general limits
    // apply, so a height of 55 becomes 30 and -4 ends at 0.
    if ((Actor_ShownSide(Actor_Side(a))->displayFlags & BATTLE_SHOW_UNDERGROUND) != 0) {
        out->z = 0.0f;
        out->y = std::min(out->y, 30.0f);
    }
    out->y = std::clamp(out->y, 0.0f, 200.0f);
}

void BattleVis_GetCurrentVisualOrigin(Vec3f* out) {
    if (BattleActor* a = Current(); a != nullptr) {
        AnchorOrFocus(a, Actor_VisualPointByte(a, gVisualDriver.secondId, ACTOR_POINT_ANCHOR), out);
        BattleVis_AddVisualOffset(a, out);
    }
}

float BattleVis_GetCurrentSize(void) {
    return Size(Current(), 0);
}

float BattleVis_GetAttackerSize(void) {
    return Size(gVisualDriver.attacker, 1);
}

float BattleVis_GetTargetSize(void) {
    return Size(gVisualDriver.target, 2);
}

// Uses the size byte of the visual named by secondId, where the three getters above use the
// actor's originKind.
float BattleVis_GetPointSize(void) {
    const BattleActor* a = Current();
    return a != nullptr ? static_cast<float>(Actor_VisualPointByte(a, gVisualDriver.secondId, ACTOR_POINT_KIND)) *
                              gVisSizeFactors[3]
                        : 0.0f;
}

void BattleVis_GetPublishedPoint(Vec3f* out, int32_t n) {
    // An index outside the published points leaves `out` untouched.
    if (n >= 0 && n < VIS_PUBLISHED_POINTS) {
        *out = gVisPublishedPoints[n];
    }
}

int32_t BattleVis_GetAttackerSpecies(void) {
    // Without an attacker the answer is species 0.
    return gVisualDriver.attacker != nullptr ? gVisualDriver.attacker->body.species : 0;
}

SceneCamera* BattleVis_GetCamera(void) {
    return gVisCapturedCamera;
}

int32_t BattleVis_GetStage(void) {
    return BattleVis_GetStageFlag();
}

// Hands back its first argument unchanged; the second is accepted but not used.
void* BattleVis_ReturnArgs(void* first, int32_t /*second*/) {
    return first;
}

void* BattleVis_ReturnArgsToo(void* first, int32_t /*second*/) {
    return first;
}

void BattleVis_DoNothing(void) {}

void BattleVis_SetHoldFlag(int32_t value) {
    BattleVis_SetHold(value);
}

int32_t BattleVis_GetHoldFlag(void) {
    return BattleVis_GetHold();
}

} // extern "C"
