// Mini-game 7's parade: the players' presses with their figures' dips and facing, the parade's
// creatures (a shadow and a sprite each) from their spawn to their vanishing, and the computer
// players' presses.

#include "game/fragments/minigame_07/Minigame07.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Arctangent.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame07Internal.h"

#include <bit>
#include <cstdint>

namespace {

using namespace Count;

constexpr float kPressDip = 1.5f;
constexpr std::int32_t kFacingStep = 273;
constexpr std::int32_t kFacingReturn = 1092;
constexpr float kViewEdge = 135.0f;
constexpr float kLeaveEdge = -250.0f;
// As a signed 16-bit angle this is -16385, hence the cast where the spawn stores it in rotation.y.
constexpr std::uint16_t kShadowFlat = 0xBFFF;

CountVars& V() {
    return gCount.vars;
}

// word0 holds the bits of a float, put there by SpawnObject, so it must be read back with
// bit_cast; a numeric conversion would give a meaningless speed.
float SpeedOf(const MgObj* obj) {
    return std::bit_cast<float>(obj->word0);
}

std::uint32_t RecordKeyOf(const MgObj* obj) {
    return static_cast<std::uint32_t>(obj->word1);
}

// A creature normally makes two objects, so halving the key numbers the creatures: key 2 gives
// record 1, key 4 gives record 2. Key 0 stands for no record, and a key past the table gives null.
CountPosition* RecordOf(std::uint32_t key) {
    const std::uint32_t n = key / 2;
    return key != 0 && n < COUNT_SLOTS ? &gCount.positions[n] : nullptr;
}

// A parade object with its picture key, placement and life; null when the pool is full.
MgObj* SpawnObject(std::int32_t key, Vec3f position, std::int32_t speed, std::int32_t age) {
    CountWork& g = gCount;
    MgObj* obj = MgObj_Alloc(&g.parade, &CountCreature_Update);
    if (obj == nullptr) {
        return nullptr;
    }
    SceneObject* node = &obj->node;
    node->id = static_cast<std::uint16_t>(key);
    AttachModel(node, g.paradeModel);
    node->position = position;
    obj->word0 = std::bit_cast<std::int32_t>(static_cast<float>(speed));
    obj->age = age;
    // Objects are counted here, not creatures: a shadow and its sprite add 2.
    g.round.live += 1;
    return obj;
}

// The speed by the level, and by the slower frame rate.
std::int32_t ScaledSpeed(std::int32_t s, std::int32_t kind) {
    const auto times = [](std::int32_t value, float factor) { return Trunc(static_cast<float>(value) * factor); };
    static constexpr float kFactors[4] = {0.7f, 0.85f, 1.0f, 1.2f};
    const std::int32_t level = V().level;
    // Outside levels 0 to 3 neither factor applies, so the drawn speed goes straight to the
    // minimum below.
    if (level >= 0 && level <= 3) {
        s = level == 2 ? s : times(s, kFactors[level]);
        if (!AtSixty()) {
            s = times(s, 1.2f);
        }
    }
    // Moving kinds never go slower than 4: a speed of 5 at level 0 scales to 3.5 and comes out as
    // 4. Kinds 3 and 4 are exempt, so they can keep a speed of 0.
    return kind != 3 && kind != 4 && s < 5 ? 4 : s;
}

void EndObject(MgObj* obj) {
    CountWork& g = gCount;
    // The record is looked up through the object's own word1, so this must come before the object
    // goes back to the pool.
    if (CountPosition* record = RecordOf(RecordKeyOf(obj))) {
        record->inUse = 0;
    }
    g.round.live -= 1;
    MgObj_Free(&g.parade, obj);
    // A moving object that leaves was counted in view earlier in the same update; taking it off
    // again keeps inView comparable with live.
    V().inView -= 1;
}

// The waits between a computer player's presses while creatures are still coming, by level at 60
// and at 50 frames a second; -1: no presses.
std::int32_t CpuWait() {
    static constexpr std::int32_t kWaits[4][2] = {{21, 25}, {18, 21}, {15, 18}, {12, 14}};
    const std::int32_t level = V().level;
    return level >= 0 && level <= 3 ? kWaits[level][AtSixty() ? 0 : 1] : -1;
}

// Turns the figures toward the mean position of the records in use. The parade is updated after
// this call, so the positions are those of the step before.
void FaceTheParade() {
    CountWork& g = gCount;
    float sumX = 0.0f, sumZ = 0.0f;
    std::int32_t n = 0;
    for (const CountPosition& record : g.positions) {
        if (record.inUse != 0) {
            sumX += record.x;
            sumZ += record.z;
            n += 1;
        }
    }
    // With no record in use there is no mean to divide out, and the figures keep their facing.
    if (n == 0) {
        return;
    }
    const float meanX = sumX / static_cast<float>(n);
    const float meanZ = sumZ / static_cast<float>(n);
    for (SceneObject& figure : g.figures) {
        const std::int32_t target = 0x3FFF - Math_Atan2S(meanX - figure.position.x, meanZ - figure.position.z);
        TurnToward(&figure.rotation.y, target, kFacingStep);
    }
}

} // namespace

extern "C" {

void CountGame_ParadeStep(void) {
    CountWork& g = gCount;
    CountVars& v = V();
    // The computer players write their button into the pads first, so that the loop below handles
    // their presses like anyone else's.
    CountCpu_Press();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        CountGame_ShowClicker(p, 0);
        // Copying the resting position afresh each step keeps the dips below from adding up.
        g.figures[p].position = g.counters[p].position;
        v.sincePress[p] += 1;
    }
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        // Once the cap is reached a press is ignored entirely: no click, no dip, no restart of
        // sincePress.
        if ((gPadStates[p].pressed & COUNT_PRESS_BUTTON) == 0 || v.presses[p] >= COUNT_MAX_PRESSES) {
            continue;
        }
        CountGame_ShowClicker(p, 1);
        v.sincePress[p] = 0;
        v.presses[p] += 1;
        g.figures[p].position.y -= kPressDip;
        Sound_PlayEffectVariant(16130, p);
    }
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        const std::int32_t since = v.sincePress[p];
        // On the press step the figure sits 3.0 low, 1.5 from the press and 1.5 from here; the
        // next two steps give 1.0 and 0.5, and then it is back at rest.
        if (since >= 0 && since <= 2) {
            g.figures[p].position.y -= kPressDip - 0.5f * static_cast<float>(since);
        }
    }
    FaceTheParade();
    MgObj_UpdateAll(&g.board);
    // The creature updates count inView up from zero, so it is cleared just before them and
    // compared with live just after.
    v.inView = 0;
    MgObj_UpdateAll(&g.parade);
    v.allInView = g.round.live == v.inView ? 1 : 0;
    v.paradeClock += 1;
    if (g.round.live > 0) {
        return;
    }
    // Runs only once the parade is empty. The sound comes at step 50 and the phase changes at step
    // 60, where the clock returns to 0 for its next use.
    const std::int32_t step = v.clock++;
    if (step == 50) {
        Sound_PlayEffect(16136);
    }
    if (step >= 60) {
        v.clock = 0;
        g.run.state = COUNT_PHASE_REVEAL;
    }
    for (SceneObject& figure : g.figures) {
        TurnToward(&figure.rotation.y, 0, kFacingReturn);
    }
}

void CountCpu_Press(void) {
    const CountWork& g = gCount;
    const CountVars& v = V();
    const std::int32_t wait = CpuWait();
    for (std::int32_t p = 0; p < MG07_PLAYERS; ++p) {
        if (CountGame_IsComputer(p) == 0) {
            continue;
        }
        PadState& pad = gPadStates[p];
        // The button is cleared before any early exit, so a computer press lasts one step; the
        // other pad bits stay as they are.
        pad.pressed = static_cast<std::uint16_t>(pad.pressed & ~COUNT_PRESS_BUTTON);
        if (v.seen == 0 || wait < 0) {
            continue;
        }
        const std::int32_t c = v.presses[p];
        const std::int32_t goal = g.round.cpuAnswer[p];
        const std::int32_t divisor = g.round.divisor[p];
        const std::int32_t since = v.sincePress[p];
        bool press = false;
        if (g.round.live == 0) {
            // With the parade gone, a player who has not pressed at all does so at once. Otherwise
            // the remaining presses come at least 4 steps apart with a chance of 2 in divisor,
            // twice that during the parade.
            press = c == 0;
            if (c != goal && since >= 4 && Rand(divisor) < 2) {
                press = true;
            }
        } else if (v.allInView == 0) {
            // While creatures are still arriving, the longer wait from CpuWait spaces the presses;
            // once all are in view, 4 steps are enough.
            press = c != goal && since > wait && Rand(divisor) == 0;
        } else {
            press = c != goal && since >= 4 && Rand(divisor) == 0;
        }
        if (press) {
            pad.pressed = static_cast<std::uint16_t>(pad.pressed | COUNT_PRESS_BUTTON);
        }
    }
}

void CountCreature_Spawn(const CountEntry* entry) {
    const std::int32_t kind = entry->kind;
    const CountKindInfo& info = KindInfo(kind);
    const CountKindShadow& shadow = Shadow(kind);
    // The speed is drawn once for the pair, since a draw for each would let the shadow drift away
    // from its sprite.
    std::int32_t speed = info.speedMin + Rand(info.speedRange + 1);
    const bool still = kind == 3 || kind == 4;
    // The update ends an object when its age reaches 1, so the phase sets how long kinds 3 and 4
    // stay: phase 0 starts at -25, phase 11 at -36.
    const std::int32_t age = still ? -(25 + entry->phase) : -1000;
    const std::int32_t key = kind * COUNT_KEY_SPAN + entry->phase;
    // The shadow comes first and lies flat; the speeds are scaled with it.
    const std::int32_t scaled = ScaledSpeed(speed, kind);
    if (MgObj* s = SpawnObject(COUNT_SHADOW_KEY + entry->phase,
                               Vec3f{entry->x - shadow.xOffset, -shadow.height, entry->depth}, scaled, age)) {
        s->node.rotation.y = static_cast<std::int16_t>(kShadowFlat);
        s->node.scale = Vec3f{shadow.scale, shadow.scale, shadow.scale};
        speed = scaled;
    }
    // Taken after the shadow has raised live and before the sprite does, which gives the keys 2,
    // 4, 6 and so on for complete pairs.
    const std::int32_t recordKey = gCount.round.live + 1;
    if (MgObj* sprite = SpawnObject(key, Vec3f{entry->x, 0.0f, entry->depth}, speed, age)) {
        sprite->node.scale = Vec3f{info.spriteScale, info.spriteScale, info.spriteScale};
        sprite->word1 = recordKey;
    }
}

void CountCreature_Update(void) {
    MgObj* obj = MgCurrentObj;
    CountVars& v = V();
    SceneObject* node = &obj->node;
    const float speed = SpeedOf(obj);
    node->position.x -= speed;
    // The record is marked in use before the ending tests below, so that EndObject can clear it in
    // the same step.
    if (CountPosition* record = RecordOf(RecordKeyOf(obj))) {
        *record = CountPosition{node->position.x, node->position.z, 1};
    }
    if (speed != 0.0f && node->position.x < kViewEdge) {
        v.seen += 1;
        v.inView += 1;
    }
    // An object with speed 0 is not counted as seen until its life ends here. The else keeps an
    // object that meets both conditions from being freed twice.
    if (obj->age >= 1) {
        v.seen += 1;
        EndObject(obj);
    } else if (node->position.x < kLeaveEdge) {
        EndObject(obj);
    }
}

} // extern "C"
