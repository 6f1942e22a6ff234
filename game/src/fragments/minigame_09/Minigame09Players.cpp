// Mini-game 9's players and hazards. Sections:
//   1. controls and the speed a load allows
//   2. one frame of all four players: timed actions, pushes, moves, turning, the home strip
//   3. hazards: spawning, the direction choice, knock-downs and spins
//   4. scattered items, hazard shadows and player shadows

#include "game/fragments/minigame_09/Minigame09.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Application.h"
#include "game/core/Arctangent.h"
#include "game/core/Pads.h"
#include "game/graphics/Animation.h"

#include "Minigame09Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Moves the four players, sends hazards along the lanes and animates what falls off a player.
// HaulPlayer_StepAll runs one player frame: timed actions or controls give a velocity, neighbours
// add pushes, then come moves, turns and the home test. Hazards, shadows and scattered items are
// pooled objects whose updates work on MgCurrentObj. The hazard update writes counters, spins and
// velocities into the same gHaul.state that StepAll plays out, and it fills the hazard list and
// releases the lane flags that HaulHazard_TrySpawn depends on.
float gHaulSpawnLaneZ[HAUL_LANES];
float gHaulChoiceLaneZ[HAUL_LANES];
int32_t gHaulHitMasks[HAUL_PLAYERS];
float gHaulLoadOffsets[6][2];
float gHaulLoadHitRadii[6];

namespace {

using namespace Haul;

constexpr float kBox = 31.2f;
// About 44.1, more than kBox, so pushes set in before two boxes overlap and HaulPlayer_Move
// refuses the step.
constexpr float kPushReach = 31.2f * 1.41421356f;
constexpr float kHit = 19.2f;
// Start position and exit limit in one. The hazard and its shadow have to use the same value, or
// one would outlive the other.
constexpr float kHazardEnd = 270.0f;
constexpr float kLaneReach = 50.0f / 9.0f;

float Length(float x, float z) {
    return std::sqrt(x * x + z * z);
}

// ---- 1. controls and the speed a load allows -----------------------------------------------------

float SpeedFactor(std::int32_t p) {
    // Movement per frame at full stick: 7 with no load, 5 at a load of 2, and 2 from a load of 5
    // upwards. The floor keeps a heavier load from stopping or reversing the player.
    const float load = gHaul.state.load[p];
    return load > 5.0f ? 2.0f : 7.0f - load;
}

// Overwrites the stick values in the shared pad state, and leaves them alone when no direction is
// held. Later tests win, so the diagonals have to follow the single directions. 45 on both axes
// has a length of about 63.6, so a diagonal is no faster than a straight 64.
void ApplyDpad(PadState& pad) {
    const std::uint16_t held = pad.held;
    const bool up = (held & PAD_BUTTON_D_UP) != 0;
    const bool down = (held & PAD_BUTTON_D_DOWN) != 0;
    const bool left = (held & PAD_BUTTON_D_LEFT) != 0;
    const bool right = (held & PAD_BUTTON_D_RIGHT) != 0;
    const auto set = [&pad](float x, float y) {
        pad.x = x;
        pad.y = y;
    };
    if (right) {
        set(64.0f, 0.0f);
    }
    if (left) {
        set(-64.0f, 0.0f);
    }
    if (up) {
        set(0.0f, 64.0f);
    }
    if (down) {
        set(0.0f, -64.0f);
    }
    if (up && right) {
        set(45.0f, 45.0f);
    }
    if (down && right) {
        set(45.0f, -45.0f);
    }
    if (up && left) {
        set(-45.0f, 45.0f);
    }
    if (down && left) {
        set(-45.0f, -45.0f);
    }
}

// ---- 2. one frame of all four players --------------------------------------------------------------

std::int32_t SpeedClass(float speed) {
    // Faster movement gives a lower number: 2.5 gives 5, 4.5 gives 3 and 6.5 gives 1. The results
    // are stored as actions and must not exceed 5, because Free takes a higher action as busy.
    if (speed <= 3.0f) {
        return 5;
    }
    if (speed <= 4.0f) {
        return 4;
    }
    if (speed <= 5.0f) {
        return 3;
    }
    return speed <= 6.0f ? 2 : 1;
}

// A player who is not free neither gathers pushes nor has them added. He still pushes others,
// since HaulPlayer_AddPush does not test its neighbours.
bool Free(std::int32_t p) {
    const HaulState& s = gHaul.state;
    return s.action[p] <= 5 && s.spin[p] == 0;
}

// The timed action's frame; true when the player is busy for the rest of it.
bool StepTimedAction(std::int32_t p) {
    HaulState& s = gHaul.state;
    // The last frame already gives control back: a counter of 1 still runs the step below, drops
    // to 0 and returns false, so the controls are read in the same frame.
    if (s.counter[p] <= 0) {
        return false;
    }
    if (s.spin[p] != 0) {
        // Multiples of 65535 vanish in the remainder, so this adds 1023 times the counter in the
        // direction of the spin; the large term keeps the sum from going negative. A counter of 7
        // turns 7161 units, the next frame 6138, so the spin slows down and covers 28644 in all.
        const std::int64_t turn = static_cast<std::int64_t>(s.counter[p]) * (65535 + s.spin[p] * 1023);
        const auto angle = static_cast<std::int16_t>((s.loadAngle[p] + turn) % 65535);
        // Load, body and goal take the same angle, so no turn is left over when the spin ends.
        s.loadAngle[p] = s.facing[p] = s.target[p] = angle;
    }
    if (s.action[p] == HAUL_ACTION_DEPOSIT) {
        HaulPlayer_ThrowStep(p, s.counter[p]);
    }
    s.counter[p] -= 1;
    return s.counter[p] > 0;
}

void TakeControls(std::int32_t p) {
    HaulState& s = gHaul.state;
    // Runs down only in frames with control, because a busy player does not get here. After a
    // knock-down it therefore starts on the last knocked frame and covers the time after the
    // player is up again.
    if (s.cooldown[p] > 0) {
        s.cooldown[p] -= 1;
    }
    s.action[p] = HAUL_ACTION_STAND;
    float dx = 0.0f;
    float dz = 0.0f;
    // With the clock at 0 the velocity stays zero, but a turn already begun is still finished by
    // HaulPlayer_Turn.
    if (s.clock > 0) {
        HaulPlayer_ReadControls(p, &dx, &dz);
    }
    s.vel[p] = HaulVec2{dx, dz};
    if (dx != 0.0f || dz != 0.0f) {
        s.target[p] = static_cast<std::int16_t>(Math_Atan2S(dx, -dz) + 0x3FFF);
        s.action[p] = SpeedClass(Length(dx, dz));
    } else if (s.facing[p] != s.target[p]) {
        s.action[p] = 3;
    }
}

// Towards the goal by at most the step, on the side that ends closer (the minus side on a tie).
std::int16_t TurnTowards(std::int16_t at, std::int16_t goal, std::int32_t step) {
    // Landing on a goal within reach prevents swinging round it for ever. The 16-bit casts below
    // let a turn cross the wrap: 32000 plus 1638 becomes -31898.
    if (Haul_AngleDistance(at, goal) <= step) {
        return goal;
    }
    const auto plus = static_cast<std::int16_t>(at + step);
    const auto minus = static_cast<std::int16_t>(at - step);
    return Haul_AngleDistance(plus, goal) < Haul_AngleDistance(minus, goal) ? plus : minus;
}

// ---- 3. hazards ----------------------------------------------------------------------------------------

std::int32_t LaneOf(const MgObj* obj) {
    return std::clamp(obj->word1, 0, HAUL_LANES - 1);
}

std::int32_t HazardCap() {
    const HaulState& s = gHaul.state;
    switch (s.level) {
    case 0:
        return 2;
    case 1:
        return s.allHuman != 0 ? 3 : 2;
    default:
        return 3;
    }
}

float LevelSpeedFactor() {
    switch (gHaul.state.level) {
    case 0:
        return 0.8f;
    case 1:
        return 0.9f;
    case 3:
        return 1.2f;
    default:
        return 1.0f;
    }
}

// The sign of the speed is the direction of travel, positive towards larger x. With found false
// the other two fields are 0 and mean nothing.
struct Neighbour {
    bool found;
    float x;
    float speed;
};

// The hazard of the list in the lane: the first, or the last one.
Neighbour FindInLane(std::int32_t lane, bool last) {
    const HaulState& s = gHaul.state;
    const float z = gHaulChoiceLaneZ[lane];
    Neighbour n{false, 0.0f, 0.0f};
    // The entries hold z values from gHaulSpawnLaneZ while the search uses gHaulChoiceLaneZ, so a
    // lane matches within kLaneReach, about 5.6 units. If the two tables drift further apart than
    // that, the neighbour is no longer found.
    for (std::int32_t i = 0; i < s.hazardCount; ++i) {
        const HaulHazardEntry& e = s.hazards[i];
        if (std::fabs(e.z - z) < kLaneReach && (!n.found || last)) {
            n = Neighbour{true, e.x, e.speed};
        }
    }
    return n;
}

std::int32_t RandomSide() {
    const std::uint32_t a = RandomBelow(97);
    const std::uint32_t b = RandomBelow(97);
    return static_cast<std::int32_t>((a + b) % 2);
}

void KnockDown(std::int32_t p, float x, float laneZ, float speed) {
    HaulState& s = gHaul.state;
    const float dx = s.pos[p].x - x;
    const float dz = s.pos[p].z - laneZ;
    // The floor avoids a division by zero when the player stands exactly on the hazard's centre.
    // Both differences are then 0, and only half the hazard's speed is left as the knock.
    const float d = std::max(Length(dx, dz), 0.01f);
    s.vel[p] = HaulVec2{speed * 0.5f + dx * speed / d / 10.0f, dz * speed / d / 10.0f};
    // A knock-down ends a running spin; otherwise StepTimedAction would rotate the knocked player
    // in the next frame.
    s.spin[p] = 0;
    s.action[p] = HAUL_ACTION_KNOCKED;
    bool carried = false;
    // Pops until a negative kind comes back. The items fly off with the knock velocity, so that
    // has to be set before this loop.
    for (std::int32_t kind = HaulLoad_Pop(p); kind >= 0; kind = HaulLoad_Pop(p)) {
        HaulScatter_Spawn(kind, s.pos[p].x, s.pos[p].z, s.vel[p].x, s.vel[p].z);
        carried = true;
    }
    HaulPlayer_PlayEffect(p, carried ? HAUL_SOUND_KNOCKED_LOADED : HAUL_SOUND_KNOCKED_EMPTY);
    s.counter[p] = HAUL_KNOCKED_FRAMES;
    s.cooldown[p] = HAUL_KNOCK_COOLDOWN;
}

// The hazard at (x, laneZ) hits the load on the player's back.
bool HitsLoad(std::int32_t p, float x, float laneZ) {
    const HaulState& s = gHaul.state;
    // The offset becomes a length and an angle so that loadAngle can be added: the tested point
    // swings round with the load, which may trail behind the body's facing.
    const float* offset = gHaulLoadOffsets[std::clamp(s.slots[p], 0, 5)];
    const auto phi = static_cast<std::uint16_t>(Math_Atan2S(offset[0], offset[1]) + s.loadAngle[p]);
    const float length = Length(offset[0], offset[1]);
    const float lx = s.pos[p].x - length * Math_CosS(phi);
    const float lz = s.pos[p].z + length * Math_SinS(phi);
    const float d2 = (lx - x) * (lx - x) + (lz - laneZ) * (lz - laneZ);
    return d2 < gHaulLoadHitRadii[p];
}

} // namespace

extern "C" {

// ---- 1. controls --------------------------------------------------------------------------------------

int32_t HaulPlayer_IsHuman(int32_t player) {
    // A missing session or a demo has no human players, whatever the bits say. Otherwise the bit
    // with the player's number decides: a mask of 5 marks players 0 and 2.
    const MgSession* session = gHaul.run.session;
    return session != nullptr && session->kind != MG_KIND_DEMO && (session->humans >> player & 1) != 0 ? 1 : 0;
}

// Turns stick units, 64 being full, into one frame's movement; z is negated, so stick up leads to
// smaller z. Without 60 Hz the step grows by 6/5 to keep the ground covered per second: a load of
// 2 gives 5 units at 60 frames and 6 at 50, both 300 a second.
void HaulPlayer_StickMovement(int32_t player, float x, float y, float* dx, float* dz) {
    const float f = SpeedFactor(player);
    *dx = f * x / 64.0f;
    *dz = -f * y / 64.0f;
    if (gHaul.is60Hz == 0) {
        *dx *= 6.0f / 5.0f;
        *dz *= 6.0f / 5.0f;
    }
}

void HaulPlayer_ReadControls(int32_t player, float* dx, float* dz) {
    Game::Tell(&GameApplication::Enh_SuspendAnalogToDigital, 3u);
    PadState& pad = gPadStates[player];
    ApplyDpad(pad);
    HaulPlayer_StickMovement(player, pad.x, pad.y, dx, dz);
    if (HaulPlayer_IsHuman(player) != 0) {
        return;
    }
    // The movement is worked out a second time from the same pad entry, so for a computer seat the
    // result after HaulCpu_ReadStick replaces the one from the pad.
    HaulCpu_ReadStick(player);
    HaulPlayer_StickMovement(player, pad.x, pad.y, dx, dz);
}

// ---- 2. one frame of all four players ----------------------------------------------------------------

void HaulPlayer_StepAll(void) {
    HaulState& s = gHaul.state;
    const std::uint32_t r = Random_LibNext();
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        if (!StepTimedAction(p)) {
            TakeControls(p);
        }
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        const std::int32_t action = s.action[p];
        if (s.counter[p] == 0 || action == HAUL_ACTION_CATCH || action == HAUL_ACTION_DEPOSIT ||
            action == HAUL_ACTION_KNOCKED) {
            s.spin[p] = 0;
        }
        // The knock-back slides for the first 16 frames only.
        if (action == HAUL_ACTION_KNOCKED && s.counter[p] <= 20) {
            s.vel[p] = HaulVec2{0.0f, 0.0f};
        }
        s.pushed[p] = 0;
        s.push[p] = HaulVec2{0.0f, 0.0f};
        s.push2[p] = HaulVec2{0.0f, 0.0f};
    }
    std::int32_t order[HAUL_PLAYERS];
    // The order decides who gets a contested place, because HaulPlayer_Move tests each player
    // against the positions already taken by those before him.
    const std::int32_t n = OrderOf(r, order);
    // Pushes are gathered for everybody before the next loop adds them. HaulPlayer_AddPush reads
    // the neighbours' velocities, so adding at once would make the result depend on the order.
    for (std::int32_t i = 0; i < n; ++i) {
        if (Free(order[i])) {
            HaulPlayer_AddPush(order[i]);
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t p = order[i];
        if (Free(p) && s.pushed[p] != 0) {
            s.vel[p].x += s.push[p].x + s.push2[p].x;
            s.vel[p].z += s.push[p].z + s.push2[p].z;
            s.pushed[p] = 0;
        }
    }
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t p = order[i];
        if (s.action[p] < HAUL_ACTION_WIN || s.action[p] == HAUL_ACTION_KNOCKED) {
            HaulPlayer_Move(p, s.vel[p].x, s.vel[p].z);
        }
    }
    HaulPlayer_RefreshSoundSources();
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        if (s.spin[p] == 0) {
            HaulPlayer_Turn(p);
        }
    }
    HaulPlayer_HomeTest();
}

// Sums a push away from each other player inside a square of kPushReach. Divided by the distance,
// push has a strength of 0.11 times the neighbour's speed, and push2 of 0.11 times what is missing
// to 62.4: about 2.5 at a distance of 40. It writes only this player's fields.
void HaulPlayer_AddPush(int32_t player) {
    HaulState& s = gHaul.state;
    const HaulVec2 at = s.pos[player];
    for (std::int32_t i = 0; i < HAUL_PLAYERS; ++i) {
        if (i == player) {
            continue;
        }
        const float ox = s.pos[i].x - at.x;
        const float oz = s.pos[i].z - at.z;
        if (!(std::fabs(ox) < kPushReach) || !(std::fabs(oz) < kPushReach)) {
            continue;
        }
        const float r = Length(ox, oz);
        const float v = Length(s.vel[i].x, s.vel[i].z);
        // Players nearly on top of each other get the factor for a distance of 0.01. At exactly
        // the same point the differences are 0 and no push results.
        const float b = r < 0.01f ? 11.0f : 0.11f / r;
        s.pushed[player] = 1;
        s.push[player].x += v * b * -ox;
        s.push[player].z += v * b * -oz;
        // 62.4 is the distance to the corner of the kPushReach square, so the bracket does not
        // turn the push into a pull.
        s.push2[player].x += (62.4f - r) * b * -ox;
        s.push2[player].z += (62.4f - r) * b * -oz;
    }
}

int32_t HaulPlayer_Overlaps(int32_t player, float x, float z) {
    const HaulState& s = gHaul.state;
    for (std::int32_t j = 0; j < HAUL_PLAYERS; ++j) {
        if (j != player && std::fabs(x - s.pos[j].x) < kBox && std::fabs(z - s.pos[j].z) < kBox) {
            return 1;
        }
    }
    for (std::int32_t i = 0; i < s.itemCount; ++i) {
        const HaulItemEntry& e = s.items[i];
        if (InItemBox(e.kind, e.x, e.z, x, z, gHaul.bodyRadius)) {
            return 1;
        }
    }
    return 0;
}

// Tries the full step, then x alone, then z alone, and takes the first that stays in the field and
// overlaps nothing. That lets a player slide along obstacles: a step of 3, 4 against a wall in x
// becomes 0, 4. If nothing fits, the position stays and the result is 0.
int32_t HaulPlayer_Move(int32_t player, float dx, float dz) {
    HaulVec2& at = gHaul.state.pos[player];
    const float x = at.x + dx;
    const float z = at.z + dz;
    const bool xInside = x > -HAUL_FIELD_X && x < HAUL_FIELD_X;
    const bool zInside = z > HAUL_FIELD_NEAR && z < HAUL_FIELD_FAR;
    const struct {
        bool allowed;
        HaulVec2 to;
    } candidates[3] = {{xInside && zInside, {x, z}}, {xInside, {x, at.z}}, {zInside, {at.x, z}}};
    for (const auto& c : candidates) {
        if (c.allowed && HaulPlayer_Overlaps(player, c.to.x, c.to.z) == 0) {
            at = c.to;
            return 1;
        }
    }
    return 0;
}

void HaulPlayer_Turn(int32_t player) {
    HaulState& s = gHaul.state;
    // The load turns first and so aims at the last frame's facing, which makes it trail the body.
    // Its step grows with the gap: 20000 shrinks by 4914, and the remaining 15086 by 3276.
    const std::int32_t g = Haul_AngleDistance(s.loadAngle[player], s.facing[player]);
    const std::int32_t step = g >= 16384 ? 4914 : g >= 8192 ? 3276 : g >= 4096 ? 1638 : 409;
    s.loadAngle[player] = TurnTowards(s.loadAngle[player], s.facing[player], step);
    const float speed = Length(s.vel[player].x, s.vel[player].z);
    // A standing player turns as if at speed 2, by 3276 units a frame; from speed 3.5 upwards the
    // rate stays at 5733.
    const auto rate = static_cast<std::int32_t>(std::clamp(speed, 2.0f, 3.5f) * 1638.0f);
    s.facing[player] = TurnTowards(s.facing[player], s.target[player], rate);
}

void HaulPlayer_HomeTest(void) {
    HaulState& s = gHaul.state;
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        // Leaving out players who are already depositing keeps the counter from being set back
        // each frame. As StepAll runs this last, the first throw step falls in the next frame.
        if (static_cast<std::int32_t>(s.pos[p].z) <= HAUL_HOME_Z && s.action[p] != HAUL_ACTION_DEPOSIT &&
            s.slots[p] > 0) {
            s.action[p] = HAUL_ACTION_DEPOSIT;
            s.counter[p] = HAUL_DEPOSIT_FRAMES;
        }
    }
}

void HaulPlayer_RefreshSoundSources(void) {
    HaulState& s = gHaul.state;
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        // 180 units become 64, so 90 gives 32. The int8 holds the result only for positions less
        // than 360 units from the origin.
        s.soundSource[p][0] = static_cast<std::int8_t>(static_cast<std::int32_t>(s.pos[p].x * 64.0f / 180.0f));
        s.soundSource[p][1] = static_cast<std::int8_t>(static_cast<std::int32_t>(s.pos[p].z * 64.0f / 180.0f));
    }
}

void HaulPlayer_PlayEffect(int32_t player, int32_t id) {
    Sound_PlayEffectAt(id, player, gHaul.state.soundSource[player]);
}

// ---- 3. hazards ------------------------------------------------------------------------------------------

void HaulHazard_TrySpawn(void) {
    HaulWork& g = gHaul;
    HaulState& s = g.state;
    // Drawn even when the attempt is given up below; the two values matter only when
    // HaulHazard_ChooseDirection leaves the side open with 3.
    const std::uint32_t a = Random_LibNext();
    const std::uint32_t b = Random_LibNext();
    if (RandomBelow(97) > 60 || s.liveHazards >= HazardCap()) {
        return;
    }
    const auto lane = static_cast<std::int32_t>(RandomBelow(HAUL_LANES));
    if (g.laneBusy[lane] != 0) {
        return;
    }
    std::int32_t side = HaulHazard_ChooseDirection(lane);
    if (side == 2) {
        return;
    }
    if (side != 0 && side != 1) {
        side = static_cast<std::int32_t>((a % 97 + b % 97) % 2);
    }
    MgObj* obj = MgObj_Alloc(&g.hazardPool, &HaulHazard_Update);
    if (obj == nullptr) {
        return;
    }
    // Set only once the object exists: with a full pool, an earlier flag would block the lane with
    // no hazard to release it.
    g.laneBusy[lane] = 1;
    obj->word1 = lane;
    const float laneZ = gHaulSpawnLaneZ[lane];
    const std::uint32_t f = Random_LibNext();
    const std::uint32_t h = Random_LibNext();
    // 5 to 7, or 8 to 10 when the remainder is at most 10. The fastest case without 60 Hz at level
    // 3 is 10 * 1.2 * 1.2 = 14.4 units a frame.
    float speed = static_cast<float>((f % 97 <= 10 ? 8 : 5) + static_cast<std::int32_t>(h % 3));
    const float x = side == 1 ? kHazardEnd : -kHazardEnd;
    if (side == 1) {
        speed = -speed;
    }
    if (g.is60Hz == 0) {
        speed *= 6.0f / 5.0f;
    }
    speed *= LevelSpeedFactor();
    obj->word0 = AsWord(speed);
    SceneObject& node = obj->node;
    MgObj_SetModel(&node, g.hazardModels[side == 1 ? 0 : 1]);
    Obj_SetAnimation(&node, 0);
    node.node.byteA |= OBJ_FLAG_BILLBOARD;
    node.position = Vec3f{x, 0.0f, laneZ + 5.0f};
    node.scale = Vec3f{0.6f, 0.6f, 0.6f};
    s.liveHazards += 1;
    // The shadow copies the speed and start instead of following the hazard. If its pool is full,
    // the hazard runs without one.
    if (MgObj* shadow = MgObj_Alloc(&g.hazardShadowPool, &HaulHazardShadow_Update)) {
        shadow->word0 = obj->word0;
        SceneObject& shade = shadow->node;
        MgObj_SetModel(&shade, g.shadowModel);
        shade.position = Vec3f{x, 1.0f, laneZ};
        shade.scale = Vec3f{2.5f, 1.5f, 2.5f};
        shade.rotation.x = static_cast<std::int16_t>(0xBFFF);
    }
}

// Returns 0 to start at the left edge and run right, 1 for the reverse, 2 for no spawn now and 3
// for either side. The new hazard runs against its neighbours where it can: a single neighbour
// moving right gives 1.
int32_t HaulHazard_ChooseDirection(int32_t lane) {
    Neighbour first{false, 0.0f, 0.0f};
    Neighbour second{false, 0.0f, 0.0f};
    if (lane <= 0) {
        first = FindInLane(1, false);
    } else if (lane >= HAUL_LANES - 1) {
        first = FindInLane(HAUL_LANES - 2, false);
    } else {
        first = FindInLane(lane - 1, false);
        second = FindInLane(lane + 1, lane == 2);
    }
    if (!first.found && !second.found) {
        return RandomSide();
    }
    if (first.found != second.found) {
        return (first.found ? first : second).speed > 0.0f ? 1 : 0;
    }
    const float s1 = first.speed;
    const float s2 = second.speed;
    if (s1 > 0.0f && s2 > 0.0f) {
        return 1;
    }
    if (s1 < 0.0f && s2 < 0.0f) {
        return 0;
    }
    // The neighbours run in opposite directions, so the new hazard must share one of them, and
    // does so only when that neighbour has passed the middle. A right-runner at 100 gives 0;
    // failing that, a left-runner at -20 gives 1; with both short of the middle the result is 2.
    if (s1 > 0.0f && s2 < 0.0f) {
        return first.x > 0.0f ? 0 : second.x < 0.0f ? 1 : 2;
    }
    if (s1 < 0.0f && s2 > 0.0f) {
        return second.x > 0.0f ? 0 : first.x < 0.0f ? 1 : 2;
    }
    // A neighbour standing still says nothing: either side.
    return 3;
}

void HaulHazard_Update(void) {
    HaulWork& g = gHaul;
    HaulState& s = g.state;
    MgObj* obj = MgCurrentObj;
    const float speed = AsFloat(obj->word0);
    const std::int32_t lane = LaneOf(obj);
    const float laneZ = gHaulSpawnLaneZ[lane];
    const float x = obj->node.position.x + speed;
    obj->node.position.x = x;
    std::int32_t hit = 0;
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        const HaulVec2& at = s.pos[p];
        if (laneZ - kHit < at.z && at.z < laneZ + kHit && x - kHit < at.x && at.x < x + kHit) {
            hit |= gHaulHitMasks[p];
        }
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        // Without the cooldown, a hazard still overlapping a player who is just up again could
        // knock him down once more.
        if ((gHaulHitMasks[p] & hit) != 0 && s.cooldown[p] == 0 && s.action[p] != HAUL_ACTION_CATCH &&
            s.action[p] != HAUL_ACTION_DEPOSIT) {
            KnockDown(p, x, laneZ, speed);
        }
    }
    for (std::int32_t p = 0; p < HAUL_PLAYERS; ++p) {
        const std::int32_t action = s.action[p];
        // A player this hazard has just knocked down is skipped by his action, and the counter
        // test keeps a running spin from being restarted in each frame of contact.
        if (action == HAUL_ACTION_CATCH || action == HAUL_ACTION_DEPOSIT || action == HAUL_ACTION_KNOCKED ||
            s.counter[p] != 0 || !HitsLoad(p, x, laneZ)) {
            continue;
        }
        HaulPlayer_PlayEffect(p, HAUL_SOUND_SPUN);
        // The spin lasts as many frames as the whole part of the speed: -7.2 gives 7.
        s.counter[p] = std::abs(static_cast<std::int32_t>(speed));
        s.vel[p] = HaulVec2{0.0f, 0.0f};
        s.spin[p] = static_cast<std::int16_t>((s.pos[p].z > laneZ) == (speed > 0.0f) ? -1 : 1);
    }
    if (x < -kHazardEnd || x > kHazardEnd) {
        // The count and the lane flag have to be given back with the object, since TrySpawn
        // refuses on either. The return keeps the freed hazard out of the list below.
        s.liveHazards -= 1;
        g.laneBusy[lane] = 0;
        MgObj_Free(&g.hazardPool, obj);
        return;
    }
    if (s.hazardCount < HAUL_HAZARDS) {
        s.hazards[s.hazardCount++] = HaulHazardEntry{x, laneZ, speed, {0, 0}};
    }
}

// ---- 4. scattered items and shadows ---------------------------------------------------------------------

void HaulHazardShadow_Update(void) {
    MgObj* obj = MgCurrentObj;
    SceneObject& node = obj->node;
    node.position.x += AsFloat(obj->word0);
    if (node.position.x < -kHazardEnd || node.position.x > kHazardEnd) {
        MgObj_Free(&gHaul.hazardShadowPool, obj);
    }
}

void HaulScatter_Spawn(int32_t kind, float x, float z, float pushX, float pushZ) {
    MgObj* obj = MgObj_Alloc(&gHaul.scatterPool, &HaulScatter_Update);
    if (obj == nullptr) {
        return;
    }
    // The shift turns 0 to 65534 into an index of 0 to 4095. Reading the table again 1024 entries
    // further on gives the other component, so the table has to reach index 5119.
    const std::uint32_t t = ((Random_LibNext() % 0xFFFFu) >> 4) & 0xFFFu;
    obj->word0 = AsWord(gSineTable[t + 1024] * 4.0f + pushX);
    obj->word1 = AsWord(8.0f);
    obj->word2 = AsWord(gSineTable[t] * 4.0f + pushZ);
    SceneObject& node = obj->node;
    MgObj_SetModel(&node, ThrownModel(kind));
    node.position = Vec3f{x, 1.0f, z};
    node.alpha = 255;
    node.scale = Vec3f{kNinth, kNinth, kNinth};
}

void HaulScatter_Update(void) {
    MgObj* obj = MgCurrentObj;
    SceneObject& node = obj->node;
    node.position.x += AsFloat(obj->word0);
    node.position.y += AsFloat(obj->word1);
    node.position.z += AsFloat(obj->word2);
    // Lowered after the move, so the first step is the full 8 and the item climbs 8 + 7 + ... + 1
    // = 36 units before it falls.
    obj->word1 = AsWord(AsFloat(obj->word1) - 1.0f);
    // Alpha is a byte; without the lower bound a value under 7 would wrap round to nearly opaque.
    node.alpha = static_cast<std::uint8_t>(std::max(node.alpha - 7, 0));
    if (node.position.y < -100.0f * kNinth) {
        MgObj_Free(&gHaul.scatterPool, obj);
    }
}

void HaulShadow_Update(void) {
    MgObj* obj = MgCurrentObj;
    const SceneObject& body = gHaul.playObjects[std::clamp(obj->word0, 0, HAUL_PLAYERS - 1)];
    // The height stays at 1, so the shadow remains on the ground when the body rises.
    obj->node.position = Vec3f{body.position.x, 1.0f, body.position.z};
}

} // extern "C"
