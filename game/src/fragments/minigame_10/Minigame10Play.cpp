// Mini-game 10's play: the pattern scheduler and row spawning, the fall with the catches, misses and
// bomb hits, the fruits a hit throws out, the clean-up with its splashes, the end of play, and the
// creatures' lanes and poses.

#include "game/fragments/minigame_10/Minigame10.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/graphics/Animation.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame10Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace {

using namespace Mg10;

// By drop level 1..4, times dt.
constexpr float kAccelerations[MG10_LEVELS] = {17.0f, 13.0f, 10.0f, 8.0f};
// Times dt as well. The last entry also sets the longest interval that Mg10_SetSpeeds accepts from
// the data.
constexpr float kRowIntervals[MG10_LEVELS] = {4.5f, 5.1f, 5.4f, 8.0f};
constexpr std::int32_t kSpeedOne = 0x10000;

// One step of a pattern, three bytes in the table. The delay is counted in row intervals and lies
// before the entry: 0 lets it fall together with the one before.
struct Entry {
    std::int32_t lane;
    std::int32_t kind;
    std::int32_t delay;
};

// The entry at the pointer; past the pattern's length, or a lane byte of 3 and above, is its end.
Entry EntryAt(const std::uint8_t* at) {
    const Mg10Game& g = gMg10;
    // With fewer than three bytes left a read would run past the pattern. The null test stands
    // first because without a pattern both pointers are null.
    if (at == nullptr || g.patternEnd - at < 3 || at[0] >= 3) {
        // The end keeps its delay byte where there is one, since Mg10_SpawnRow uses the delay of
        // whatever follows the row it spawned, the end included.
        return Entry{3, 0, at != nullptr && g.patternEnd - at >= 3 ? at[2] : 0};
    }
    return Entry{at[0], at[1], at[2]};
}

// The offset from the order's base that the pattern kind picks for the n-th pattern played.
std::int32_t KindOffset(std::int32_t kind, std::int32_t n) {
    // The offset moves the base by whole blocks of twenty slots: base 7 with offset 40 is slot 47.
    switch (kind) {
    case 1:
        return 20;
    case 2:
        return 40;
    case 3:
        // Alternates with the count: n = 2 gives 0, n = 3 gives 20.
        return ((n - 1) & 1) != 0 ? 0 : 20;
    case 4:
        return ((n - 1) & 1) != 0 ? 20 : 40;
    case 5:
        // Goes round in threes: n = 1, 2, 3 gives 20, 40, 0.
        return n % 3 == 1 ? 20 : n % 3 == 2 ? 40 : 0;
    case 6: {
        const std::uint32_t r = Random_LibNext() % 100;
        // Of a hundred values, 0 to 33 pick 40, 34 to 66 pick 20 and 67 to 99 pick 0.
        return r <= 33 ? 40 : r <= 66 ? 20 : 0;
    }
    default:
        return 0;
    }
}

// Settles the level, then the wait, then the next pattern. The level comes first because the
// divisors and the pattern kinds are looked up by it.
void EndPattern() {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    if (g.speedUp != 0) {
        // A lower level is the faster one. Raising to 2 before the subtraction keeps it at 1 or
        // above: 3 becomes 2, and 1 stays 1.
        g.dropLevel = std::max(g.dropLevel, 2) - 1;
        Mg10_SetSpeeds(g.dropLevel);
        g.speedUp = 0;
    }
    g.patternsPlayed += 1;
    const std::int32_t level = LevelIndex(g.dropLevel);
    const std::int32_t f = d.gapDivisors[level][g.tier];
    // A divisor the data leaves at 0 or below never divides; a pattern interval beyond the longest
    // wait (or below 0) is not waited for either.
    const bool longGap = d.patternInterval >= 0 && d.patternInterval <= g.longestWait;
    // A divisor of 4 takes the short gap as well. With a divisor of 3 the long gap follows the
    // 3rd, 6th and 9th pattern. The test for 0 must stand before the remainder, which would divide
    // by it.
    if (f == 4 || f <= 0 || g.patternsPlayed % f != 0 || !longGap) {
        // Row times run downwards with dropClock, so subtracting means later: an interval of 5.4
        // gives a pause of 10.
        g.nextRowTime -= 2.0f * std::trunc(g.rowInterval);
    } else {
        g.nextRowTime -= static_cast<float>(d.patternInterval);
    }
    if (d.randomPatterns != 0) {
        const std::int32_t base = g.order[g.orderPosition];
        g.orderPosition = g.orderPosition >= 18 ? 0 : g.orderPosition + 1;
        SetPattern(base + KindOffset(d.patternKinds[level][g.tier], g.patternsPlayed));
    } else {
        g.tableIndex += 1;
        // An index past the table leaves no pattern, and Mg10_PlayStep then ends the round once
        // nothing moves.
        SetPattern(g.tableIndex);
    }
    // Drawn once for a pattern, so that Mg10_SpawnRow mirrors it as a whole or not at all.
    g.mirror = Random_Next() % 101 > 50 ? 1 : 0;
}

// A caught drop keeps its kind until Mg10_CleanUp frees it below the floor, so it still counts as
// moving here.
bool AllStill() {
    const Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        for (const Mg10Drop& drop : g.drops[p]) {
            if (drop.kind != MG10_FREE) {
                return false;
            }
        }
        for (const Mg10Scatter& fruit : g.scatter[p]) {
            if (fruit.active != 0) {
                return false;
            }
        }
    }
    return true;
}

// The drop matches the creature: its lane code is the pose, or with lane strictness the creature's
// lane is the drop's and it snaps to that lane's idle pose.
bool Matches(std::int32_t p, const Mg10Drop& drop) {
    Mg10Game& g = gMg10;
    Mg10Player& pl = g.players[p];
    // Lane codes are idle poses, so a creature in a transition or a catching pose does not match
    // here, just by the lane test below.
    if (drop.laneCode == pl.pose) {
        return true;
    }
    if (g.tune.laneStrictness == 1 && CodeOfLane(pl.lane) == drop.laneCode) {
        Mg10_SetPose(p, drop.laneCode);
        return true;
    }
    return false;
}

// Lives for one call of Mg10_FallAndCatch, so that drops judged in several columns in the same
// step give one sound of each sort.
struct Played {
    bool loseFruits = false;
    bool bomb = false;
    bool catchFruit = false;
};

// Takes a drop that Matches has accepted. Clearing active keeps Mg10_CleanUp from making a splash
// of it, while kind stays set until the drop is below the floor.
void Catch(std::int32_t p, std::int32_t k, Played& played) {
    Mg10Game& g = gMg10;
    Mg10Player& pl = g.players[p];
    Mg10Drop& drop = g.drops[p][k];
    SceneObject* o = &g.dropObjs[p][k];
    if (drop.kind == MG10_BOMB) {
        // A second bomb during the guard passes as if not caught.
        if (pl.bombGuard != 0) {
            // judged stays 0, so the drop can still be matched if the guard ends before it reaches
            // the miss line.
            return;
        }
        drop.judged = 1;
        if (pl.score > 0 && !played.loseFruits) {
            Sound_PlayEffect(MG10_SOUND_LOSE_FRUITS);
            played.loseFruits = true;
        }
        if (!played.bomb) {
            Sound_PlayEffectVariant(MG10_SOUND_BOMB, p);
            played.bomb = true;
        }
        Obj_DetachModel(o);
        pl.poseBeforeHit = pl.pose;
        // Mg10_UpdatePlayer counts this up from 1 and clears it past bombGuardTime.
        pl.bombGuard = 1;
        Mg10_SetPose(p, MG10_POSE_HIT);
        Obj_SetTexAnimation(&g.creatures[p], 0);
        pl.lane = MG10_LANE_RIGHT;
        // The pose is the hit one by now, so the fruits do come off the score, which the winning
        // pose would prevent.
        Mg10_LoseFruits(p);
        drop.active = 0;
        return;
    }
    drop.judged = 1;
    if (!played.catchFruit) {
        Sound_PlayEffectVariant(MG10_SOUND_CATCH, p);
        played.catchFruit = true;
    }
    Obj_DetachModel(o);
    drop.active = 0;
    // The catching pose lies nine above the lane's idle pose; Matches has made sure that the
    // creature is in that idle pose.
    Mg10_SetPose(p, pl.pose + 9);
    pl.score += 1;
}

// The pose that the lane asks for from the current one; the current one when none.
std::int32_t PoseForLane(std::int32_t lane, std::int32_t pose) {
    const Mg10Data& d = gMg10.tune;
    // Counts with transitions on: at 1 a catch is cut short when the creature turns to another
    // lane, otherwise it plays out. With transitions off another lane's catch is cut short in
    // either case.
    const bool back = d.catchReturn == 1;
    switch (lane) {
    case MG10_LANE_RIGHT:
        if (d.transitions == 0 && pose != MG10_POSE_CATCH_RIGHT) {
            return MG10_POSE_RIGHT;
        }
        switch (pose) {
        case 0:
            return MG10_POSE_RIGHT;
        case MG10_POSE_CENTRE:
            return MG10_POSE_CENTRE_TO_RIGHT;
        case MG10_POSE_LEFT:
            return MG10_POSE_LEFT_TO_RIGHT;
        case MG10_POSE_CATCH_CENTRE:
        case MG10_POSE_CATCH_LEFT:
            return back ? MG10_POSE_RIGHT : pose;
        // A transition already running stays until PoseAfter ends it, even if the lane has changed
        // again.
        default:
            return pose;
        }
    case MG10_LANE_CENTRE:
        if (d.transitions == 0 && pose != MG10_POSE_CATCH_CENTRE) {
            return MG10_POSE_CENTRE;
        }
        switch (pose) {
        case 0:
            return MG10_POSE_CENTRE;
        case MG10_POSE_LEFT:
            return MG10_POSE_LEFT_TO_CENTRE;
        case MG10_POSE_RIGHT:
            return MG10_POSE_RIGHT_TO_CENTRE;
        case MG10_POSE_CATCH_LEFT:
        case MG10_POSE_CATCH_RIGHT:
            return back ? MG10_POSE_CENTRE : pose;
        default:
            return pose;
        }
    case MG10_LANE_LEFT:
        if (d.transitions == 0 && pose != MG10_POSE_CATCH_LEFT) {
            return MG10_POSE_LEFT;
        }
        switch (pose) {
        case 0:
            return MG10_POSE_LEFT;
        case MG10_POSE_CENTRE:
            return MG10_POSE_CENTRE_TO_LEFT;
        case MG10_POSE_RIGHT:
            return MG10_POSE_RIGHT_TO_LEFT;
        case MG10_POSE_CATCH_CENTRE:
        case MG10_POSE_CATCH_RIGHT:
            return back ? MG10_POSE_LEFT : pose;
        default:
            return pose;
        }
    default:
        return pose;
    }
}

// What a pose turns into when its animation has run out.
std::int32_t PoseAfter(std::int32_t pose) {
    // A transition ends in the idle pose it leads to, a catch in that of its own lane. Other poses
    // come back unchanged, and ChangePose then does nothing.
    switch (pose) {
    case MG10_POSE_CENTRE_TO_RIGHT:
    case MG10_POSE_LEFT_TO_RIGHT:
    case MG10_POSE_CATCH_RIGHT:
        return MG10_POSE_RIGHT;
    case MG10_POSE_RIGHT_TO_CENTRE:
    case MG10_POSE_LEFT_TO_CENTRE:
    case MG10_POSE_CATCH_CENTRE:
        return MG10_POSE_CENTRE;
    case MG10_POSE_CENTRE_TO_LEFT:
    case MG10_POSE_RIGHT_TO_LEFT:
    case MG10_POSE_CATCH_LEFT:
        return MG10_POSE_LEFT;
    default:
        return pose;
    }
}

void ChangePose(std::int32_t p, std::int32_t pose) {
    if (pose != gMg10.players[p].pose) {
        Mg10_SetPose(p, pose);
    }
}

std::int32_t AnimSpeed(std::int32_t pose) {
    if (pose >= MG10_POSE_CENTRE_TO_RIGHT && pose <= MG10_POSE_RIGHT_TO_LEFT) {
        // A transitionSpeed of 1.5 gives 0x18000.
        return static_cast<std::int32_t>(gMg10.tune.transitionSpeed * static_cast<float>(kSpeedOne));
    }
    // Catching poses run at double speed. Both range tests rely on the poses of a group being
    // numbered in a row.
    return pose >= MG10_POSE_CATCH_CENTRE && pose <= MG10_POSE_CATCH_RIGHT ? 2 * kSpeedOne : kSpeedOne;
}

} // namespace

namespace Mg10 {

void SetPattern(std::int32_t slot) {
    Mg10Game& g = gMg10;
    // The range is tested before the table is read. Two null pointers mean no pattern, which stops
    // the loop in Mg10_ScheduleDrops.
    if (slot < 0 || slot >= MG10_PATTERN_SLOTS || gMg10Patterns[slot] == nullptr) {
        g.pattern = g.patternEnd = nullptr;
        return;
    }
    g.pattern = gMg10Patterns[slot];
    g.patternEnd = g.pattern + gMg10PatternBytes[slot];
}

} // namespace Mg10

extern "C" {

float Mg10_ColumnX(int32_t p) {
    // Columns stand 16 spacings apart around 0: at spacing 1 they are at -24, -8, 8 and 24.
    return static_cast<float>(16 * p - 24) * gMg10.laneSpacing;
}

void Mg10_SetSpeeds(int32_t level) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    const std::int32_t i = LevelIndex(level);
    g.acceleration = kAccelerations[i] * g.dt;
    // The data's own interval only when finite, not below 0 and at most ten times the slowest level's:
    // a NaN or a huge one would never let another row be due.
    const float longest = 10.0f * kRowIntervals[MG10_LEVELS - 1] * g.dt;
    // An interval equal to the sentinel leaves the choice to the level table, as does one outside
    // 0 to 80 times dt.
    const bool own = d.fallInterval != d.fallIntervalSentinel && d.fallInterval >= 0.0f && d.fallInterval <= longest;
    g.rowInterval = own ? d.fallInterval : kRowIntervals[i] * g.dt;
}

void Mg10_ShufflePatternOrder(void) {
    Mg10Game& g = gMg10;
    for (std::int32_t i = 0; i < MG10_ORDER; ++i) {
        g.order[i] = i;
    }
    for (std::int32_t n = 0; n < g.swapCount; ++n) {
        const std::uint32_t a = Random_LibNext() % MG10_ORDER;
        std::uint32_t b = a;
        // Drawn again until it differs, so that each swap changes the order; this needs more than
        // one entry to choose from.
        while (b == a) {
            b = Random_LibNext() % MG10_ORDER;
        }
        std::swap(g.order[a], g.order[b]);
    }
}

// Drops the current entry in each column and moves the pattern on. Returns 1 when the next entry
// falls at the same moment. The caller must have checked that the current entry is not the end.
int32_t Mg10_SpawnRow(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    const Entry e = EntryAt(g.pattern);
    // One draw for the row, so that every column gets the same.
    const auto r = static_cast<std::int32_t>(Random_Next() % 101);
    // One ring index serves all columns, so a row takes the same slot in each; a slot comes round
    // again after MG10_DROPS rows.
    g.ring = (g.ring + 1) % MG10_DROPS;
    std::int32_t code = e.lane == 1 ? MG10_POSE_LEFT : e.lane == 2 ? MG10_POSE_RIGHT : MG10_POSE_CENTRE;
    if (d.randomPatterns != 0 && g.mirror != 0 && code != MG10_POSE_CENTRE) {
        code = code == MG10_POSE_LEFT ? MG10_POSE_RIGHT : MG10_POSE_LEFT;
    }
    const bool bomb = e.kind == MG10_BOMB;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Drop& drop = g.drops[p][g.ring];
        SceneObject* o = &g.dropObjs[p][g.ring];
        drop.laneCode = code;
        drop.startHeight = MG10_DROP_START;
        drop.judged = 0;
        drop.time = 0.0f;
        // Kept for each drop: heights are worked out from the whole time of the fall, so a new
        // acceleration in mid-air would make the drop jump.
        drop.acceleration = g.acceleration;
        o->position = Vec3f{Mg10_ColumnX(p) + LaneOffset(code), static_cast<float>(MG10_DROP_START), DropZ()};
        // At a rate of 50 the draws 0 to 50 take the bomb out, 51 of 101. The draw is shared, so
        // it goes from every column or from none.
        if (bomb && r <= g.bombEraseRate) {
            drop.kind = MG10_FREE;
            drop.active = 0;
            Obj_DetachModel(o);
            continue;
        }
        float scale = d.modelScale;
        if (bomb) {
            drop.kind = MG10_BOMB;
            drop.spin = 0;
            MgObj_AttachModel(o, g.bombModel);
            // At a model scale of 0.17 a bomb's scale is 3.8.
            scale = d.modelScale * 3.8f / 0.17f;
        } else {
            drop.kind = MG10_FRUIT;
            drop.spin = static_cast<std::int16_t>(r * 32);
            MgObj_AttachModel(o, g.fruitModel);
            // Counted once a row, in the last column, and for fruit alone.
            if (p == MG10_PLAYERS - 1) {
                g.remaining -= 1;
                g.rowsSpawned += 1;
            }
        }
        o->scale = Vec3f{scale, scale, scale};
        drop.active = 1;
        // Turned back by rotationFactor steps of spin: with spin 320 and factor 10 it starts at
        // -3200, and ten steps of the fall bring it to 0.
        const auto start = static_cast<std::int16_t>(-(static_cast<std::int64_t>(drop.spin) * d.rotationFactor));
        o->rotation = Vec3s{start, start, start};
    }
    g.pattern += 3;
    const Entry next = EntryAt(g.pattern);
    if (next.delay == 0) {
        return 1;
    }
    // A delay of 6 adds no time but still ends this step's spawning, so the entry comes in the
    // next step. A delay of 2 at an interval of 5 puts it 10 steps later.
    if (next.delay != 6) {
        g.nextRowTime -= static_cast<float>(next.delay) * g.rowInterval;
    }
    return 0;
}

void Mg10_ScheduleDrops(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    if (g.rowsSpawned >= d.fruitRows) {
        return;
    }
    if (g.allHuman != 0 && (g.remaining == 70 || g.remaining == 40)) {
        std::int32_t lowest = 100;
        for (const Mg10Player& pl : g.players) {
            lowest = std::min(lowest, std::min(pl.score, 100));
        }
        // Even the lowest score must reach 80% of the fruit rows so far, counted from 100: 24 of
        // 30 at 70 left, 48 of 60 at 40 left. The change itself waits for EndPattern.
        if (static_cast<float>(lowest) >= static_cast<float>(100 - g.remaining) * 0.8f) {
            g.speedUp = 1;
        }
    }
    const std::int32_t level = LevelIndex(g.dropLevel);
    for (std::int32_t k = 0; k < MG10_TIERS; ++k) {
        // The last match wins: with thresholds 100, 60 and 30, 50 left gives tier 1. Without a
        // match the tier stays.
        if (d.tierThresholds[level][k] >= g.remaining) {
            g.tier = k;
        }
    }
    // A row is due once dropClock, which falls by 1 a step, has come down to its time. The row
    // count is tested again because a row from this loop may be the last.
    while (g.pattern != nullptr && g.nextRowTime >= g.dropClock && g.rowsSpawned < d.fruitRows) {
        if (EntryAt(g.pattern).lane == 3) {
            // The gap set here takes the place of the new pattern's first delay, which is not
            // used.
            EndPattern();
            break;
        }
        if (Mg10_SpawnRow() == 0) {
            break;
        }
    }
}

void Mg10_FallAndCatch(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    const float line = g.catchLine;
    const float missLine = line - static_cast<float>(d.catchRange);
    Played played;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        for (std::int32_t k = 0; k < MG10_DROPS; ++k) {
            Mg10Drop& drop = g.drops[p][k];
            if (drop.kind == MG10_FREE) {
                continue;
            }
            SceneObject* o = &g.dropObjs[p][k];
            drop.time += d.fallTimeStep;
            const float t = drop.time;
            // Law 1 grows with the square of the time, the other evenly; the two agree at t = 10.
            const float fall = d.fallLaw == 1 ? g.dt * drop.acceleration * t * t : 10.0f * g.dt * drop.acceleration * t;
            const float y = static_cast<float>(drop.startHeight) - fall;
            o->position.y = y;
            o->rotation.x = static_cast<std::int16_t>(o->rotation.x + drop.spin);
            o->rotation.y = static_cast<std::int16_t>(o->rotation.y + drop.spin);
            o->rotation.z = static_cast<std::int16_t>(o->rotation.z + drop.spin);
            // Tested before the miss, so a drop that passes both lines in one step can still be
            // caught.
            if (y <= line && drop.judged == 0 && g.players[p].pose != MG10_POSE_HIT && Matches(p, drop)) {
                Catch(p, k, played);
            }
            if (drop.judged == 0 && y <= missLine) {
                // A missed drop stays active and so makes a splash at the floor.
                drop.judged = -1;
            }
        }
    }
}

void Mg10_LoseFruits(int32_t p) {
    Mg10Game& g = gMg10;
    Mg10Player& pl = g.players[p];
    const std::int32_t n = std::min(pl.score, 5);
    if (n <= 0) {
        return;
    }
    if (pl.pose != MG10_POSE_WIN) {
        pl.score -= n;
    }
    std::int32_t slot = 0;
    for (std::int32_t k = 1; k <= n; ++k) {
        // Goes on from the last slot taken, as those before it are in use.
        while (slot < MG10_SCATTER && g.scatter[p][slot].active != 0) {
            ++slot;
        }
        if (slot == MG10_SCATTER) {
            return;
        }
        Mg10Scatter& fruit = g.scatter[p][slot];
        fruit.active = 1;
        g.scatterFrames[p][slot] = 0;
        // Spread evenly inside a half circle: three fruits leave at 45, 90 and 135 degrees.
        fruit.fanAngle = static_cast<float>(k) * std::numbers::pi_v<float> / static_cast<float>(n + 1);
        fruit.spin = static_cast<std::int16_t>((Random_Next() % 17) * 256);
        fruit.speed = 10.0f;
        fruit.time = 0.0f;
        fruit.gravity = 4.9f;
        SceneObject* o = &g.scatterObjs[p][slot];
        MgObj_AttachModel(o, g.fruitModel);
        o->position = g.creatures[p].position;
    }
}

void Mg10_UpdateScatter(int32_t p) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    const auto height = static_cast<float>(d.creatureHeight);
    for (std::int32_t k = 0; k < MG10_SCATTER; ++k) {
        Mg10Scatter& fruit = g.scatter[p][k];
        if (fruit.active == 0) {
            continue;
        }
        SceneObject* o = &g.scatterObjs[p][k];
        fruit.time += 0.5f * d.scatterTimeStep;
        o->rotation.x = static_cast<std::int16_t>(o->rotation.x + fruit.spin);
        o->rotation.y = static_cast<std::int16_t>(o->rotation.y + fruit.spin);
        o->rotation.z = static_cast<std::int16_t>(o->rotation.z + fruit.spin);
        o->position.x += port_cosf(fruit.fanAngle) * fruit.time / 3.0f;
        o->position.z += port_sinf(fruit.fanAngle) * fruit.time / 2.0f;
        const float rise = fruit.time - fruit.speed;
        // With speed 10 and gravity 4.9 the rise is 0 at time 0, 490 at time 10 and 0 again at
        // time 20.
        o->position.y = height + fruit.gravity * (fruit.speed * fruit.speed - rise * rise);
        // A winner's fruits fall back into its basket.
        if (g.players[p].pose == MG10_POSE_WIN && o->position.y + 60.0f < height - d.basketDepth) {
            Obj_DetachModel(o);
            fruit.active = 0;
            Sound_PlayEffect(MG10_SOUND_SPLASH);
            Mg10_SpawnSplash(p, o->position.x);
        } else if (++g.scatterFrames[p][k] > g.longestWait) {
            // A fruit that a creature height or basket of the data keeps from ever coming down goes,
            // so that the round can end.
            Obj_DetachModel(o);
            fruit.active = 0;
        }
    }
}

void Mg10_SpawnSplash(int32_t p, float x) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    // Slots are taken in turn, and the oldest is reused even if still shown.
    const std::int32_t k = g.splashNext[p];
    g.splashNext[p] = (k + 1) % MG10_SPLASHES;
    g.players[p].splashShown[k] = 1;
    g.splashFrame[p][k] = 0;
    SceneObject* o = &g.splashObjs[p][k];
    MgObj_AttachModel(o, g.splashModel);
    o->position = Vec3f{x, static_cast<float>(d.splashHeight), DropZ()};
    o->scale = Vec3f{d.splashScale, d.splashScale, d.splashScale};
}

void Mg10_CleanUp(void) {
    Mg10Game& g = gMg10;
    bool splashed = false;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Player& pl = g.players[p];
        for (std::int32_t k = 0; k < MG10_SPLASHES; ++k) {
            if (pl.splashShown[k] != 0 && g.splashFrame[p][k] > 10) {
                Obj_DetachModel(&g.splashObjs[p][k]);
                pl.splashShown[k] = 0;
            }
        }
        for (std::int32_t k = 0; k < MG10_DROPS; ++k) {
            Mg10Drop& drop = g.drops[p][k];
            SceneObject* o = &g.dropObjs[p][k];
            if (drop.kind == MG10_FREE || !(o->position.y < MG10_FLOOR)) {
                continue;
            }
            Obj_DetachModel(o);
            drop.kind = MG10_FREE;
            // Still set just for drops that were not caught; a caught one leaves without splash or
            // sound.
            if (drop.active != 0) {
                drop.active = 0;
                if (!splashed) {
                    Sound_PlayEffectVariant(MG10_SOUND_SPLASH, 2);
                    splashed = true;
                }
                Mg10_SpawnSplash(p, o->position.x);
            }
        }
        for (std::int32_t k = 0; k < MG10_SCATTER; ++k) {
            if (g.scatter[p][k].active != 0 && g.scatterObjs[p][k].position.y < MG10_FLOOR) {
                Obj_DetachModel(&g.scatterObjs[p][k]);
                g.scatter[p][k].active = 0;
            }
        }
    }
}

// Returns 1 once the round is over. The clean-up must come before AllStill, which counts a slot as
// busy until it is freed.
int32_t Mg10_PlayStep(void) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    g.dropClock -= 1.0f;
    Mg10_ScheduleDrops();
    Mg10_FallAndCatch();
    Mg10_CleanUp();
    const bool still = AllStill();
    if (d.randomPatterns != 0) {
        if (g.remaining > 0) {
            g.quiet = 0;
            return 0;
        }
        if (still) {
            // Counts still steps after the last fruit row: the sound comes at 5 and the results
            // once it passes 30.
            g.quiet += 1;
        }
        if (g.quiet == 5) {
            Sound_PlayEffect(MG10_SOUND_ROUND_END);
        }
        if (g.quiet <= 30) {
            return 0;
        }
    } else if (!still || (g.pattern != nullptr && g.rowsSpawned < d.fruitRows)) {
        // Table order ends once nothing more can come and nothing falls or flies.
        return 0;
    }
    Mg10_Results();
    return 1;
}

int32_t Mg10_UpdatePlayer(int32_t event, SceneNode* node) {
    Mg10Game& g = gMg10;
    const Mg10Data& d = g.tune;
    if (event != 2 || node == nullptr || g.state != MG10_STATE_PLAY || g.paused != 0) {
        return 0;
    }
    const auto p = static_cast<std::int32_t>(node->callbackArg & 3);
    Mg10Player& pl = g.players[p];
    SceneObject* c = &g.creatures[p];
    if (pl.level == 0) {
        // R or L alone; anything else held with them, or nothing, is the centre.
        const std::uint16_t held = gPadStates[p].held;
        pl.lane = held == PAD_BUTTON_R ? MG10_LANE_RIGHT : held == PAD_BUTTON_L ? MG10_LANE_LEFT : MG10_LANE_CENTRE;
    } else {
        Mg10_ComputerStep(p);
    }
    if (pl.bombGuard > 0) {
        pl.bombGuard += 1;
        // With a bombGuardTime of 30 the guard lasts 30 updates, as it starts at 1 and is cleared
        // on reaching 31.
        if (pl.bombGuard > d.bombGuardTime) {
            pl.bombGuard = 0;
        }
    }
    const std::int32_t strictness = std::clamp(d.laneStrictness, 0, 1);
    // The lane steers poses up to 3, or up to 12 with strictness 1, which takes in the catching
    // poses nine above the idle ones.
    if (pl.pose <= strictness * 9 + 3 && pl.pose != MG10_POSE_HIT) {
        ChangePose(p, PoseForLane(pl.lane, pl.pose));
    }
    if (pl.pose == MG10_POSE_HIT) {
        SpawnHitPuff(&g.puffs, c);
        // The low byte is 128 while hit and 0 otherwise; the mask keeps the other three bytes.
        c->tint = (c->tint & 0xFFFFFF00u) | 128u;
    } else {
        c->tint &= 0xFFFFFF00u;
    }
    Mg10_UpdateScatter(p);
    if (MgObj_IsAnimDone(c) != 0) {
        if (pl.pose == MG10_POSE_HIT) {
            // Catch left the lane on the right, so the lane goes back to the centre together with
            // the pose.
            pl.lane = MG10_LANE_CENTRE;
            Mg10_SetPose(p, MG10_POSE_CENTRE);
        } else {
            ChangePose(p, PoseAfter(pl.pose));
        }
    }
    // Set last, because the pose may have changed above.
    Obj_SetAnimSpeed(c, AnimSpeed(pl.pose));
    return 0;
}

} // extern "C"
