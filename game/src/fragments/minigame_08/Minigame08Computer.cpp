// Mini-game 8's computer runners: a random profile at every race reset, the next obstacle of the
// lane and the safe column steered for, the snap once past it, the lane edges kept clear, and the
// dash pads a dashing computer aims for.

#include "game/fragments/minigame_08/Minigame08.h"

#include "game/core/Random.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame08Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg08;

// Tuning ranges for one difficulty level. With style 0 (factor 5) and u = 0.5, the first row gives
// a rate of 1.5 + 0.3 x 0.5 x 5 = 2.25. Its sight falls between 250 and 299.
struct Profile {
    float sightBase;
    std::uint32_t sightRange;
    std::int32_t sightStep;
    float rateBase, rateSpread, limitBase, limitSpread;
};

// By level 1..4: sight = (r mod range) x step + base, rate and limit = base + spread x u x factor.
constexpr Profile kProfiles[4] = {
    {250.0f, 50, 1, 1.5f, 0.3f, 4.0f, 0.5f},
    {200.0f, 50, 1, 1.3f, 0.2f, 3.5f, 0.2f},
    {150.0f, 10, 5, 1.15f, 0.15f, 2.8f, 0.15f},
    {120.0f, 10, 5, 1.0f, 0.15f, 2.2f, 0.15f},
};
// Indexed by style. The factor scales only the random spread, so a lower style varies more from
// race to race while the base stays put.
constexpr float kStyleFactors[4] = {5.0f, 4.0f, 3.0f, 2.0f};

// The range tests come before the slot read, so a target outside the ring counts as not live
// instead of being used as an index.
bool Live(std::int32_t lane, std::int32_t k) {
    return k >= 0 && k < MG08_SLOTS && gMg08.slots[lane][k].kind != -1;
}

// A new target starts without a last steering direction, so that reaching it is judged afresh.
void SetTarget(std::int32_t lane, std::int32_t target) {
    Mg08Cpu& cpu = gMg08.cpu[lane];
    if (cpu.target != target) {
        cpu.directionCopy = 0;
    }
    cpu.target = target;
}

// The chance of a table of the data by a 1-based index, 0 outside it.
std::int32_t ChanceAt(const std::int32_t (&table)[4], std::int32_t index) {
    return index >= 1 && index <= 4 ? table[index - 1] : 0;
}

} // namespace

extern "C" {

void Mg08_InitComputerProfiles(void) {
    Mg08Game& g = gMg08;
    for (std::int32_t n = 0; n < MG08_LANES; ++n) {
        if (!IsComputer(n)) {
            continue;
        }
        Mg08Cpu& cpu = g.cpu[n];
        cpu.style = static_cast<std::int32_t>(Random_LibNext() % 4);
        // Both low bits must be set, which is one value in four. The flag later overrides safe
        // columns and the choice about dash pads.
        cpu.columnFlag = (Random_Next() & 3) == 3 ? 1 : 0;
        // The clamp keeps the row index within 0..3 whatever the level holds: level 0 reads the
        // first row, level 6 the last.
        const Profile& p = kProfiles[std::min(std::max(g.level[n], 1), 4) - 1];
        const float factor = kStyleFactors[cpu.style];
        cpu.sight = static_cast<float>(static_cast<std::int32_t>(Random_LibNext() % p.sightRange) * p.sightStep) +
                    p.sightBase;
        cpu.steerRate = p.rateBase + p.rateSpread * RandomFraction() * factor;
        cpu.steerLimit = p.limitBase + p.limitSpread * RandomFraction() * factor;
        // Slot 0 is only a starting value. If it is empty, the first steering update finds it not
        // live and searches.
        cpu.target = 0;
        cpu.sidePreference = Random_LibNext() % 100 >= 51 ? 1 : -1;
        cpu.steering = 0;
        cpu.directionCopy = 0;
    }
}

// Finds the nearest live obstacle at or ahead of the runner by shrinking the limit to each hit; on
// equal z the later slot wins. The wide search ends at the fixed z 1000 and may return
// MG08_NO_TARGET. The narrow one ends 30 unit widths ahead of the runner and falls back to the
// current target, so a caller must still check that the result is live.
int32_t Mg08_FindNextObstacle(int32_t lane, int32_t wide) {
    const Mg08Game& g = gMg08;
    const float z = g.runnerNodes[lane].position.z;
    float limit = wide != 0 ? 1000.0f : z + 30.0f * g.unitWidth;
    std::int32_t best = MG08_NO_TARGET;
    for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
        const float oz = g.obstacles[lane][k].position.z;
        if (g.slots[lane][k].kind != -1 && oz >= z && oz <= limit) {
            best = k;
            limit = oz;
        }
    }
    return best == MG08_NO_TARGET && wide == 0 ? g.cpu[lane].target : best;
}

int32_t Mg08_FindObstacleAhead(int32_t lane) {
    const Mg08Game& g = gMg08;
    const Mg08Runner& r = g.runners[lane];
    const Mg08Cpu& cpu = g.cpu[lane];
    const float z = g.runnerNodes[lane].position.z;
    // The leader sees 150 less. With a sight of 120 its reach ends 30 behind it, no obstacle
    // qualifies, and the current target is kept.
    float reach = z + cpu.sight - (r.rank == 1 ? 150.0f : 0.0f);
    std::int32_t best = MG08_NO_TARGET;
    for (std::int32_t k = 0; k < MG08_SLOTS; ++k) {
        const std::int32_t kind = g.slots[lane][k].kind;
        const float oz = g.obstacles[lane][k].position.z;
        if (kind == -1 || oz < z || oz > reach) {
            continue;
        }
        // Level 4 takes the first match in slot order, which need not be the nearest one.
        if (g.level[lane] == 4) {
            return k;
        }
        if (kind != MG08_KIND_PAD) {
            best = k;
            reach = oz;
            continue;
        }
        const std::int32_t d = cpu.columnFlag != 0 && r.progress > 50.0f ? 100
                                                                          : static_cast<std::int32_t>(Random_Next() % 101);
        // A pad becomes the target when the draw exceeds the summed chances: with a sum of 30,
        // draws 31 to 100 take it. The reach is not shortened for a pad, so an obstacle in a later
        // slot can still replace it even if it lies farther away.
        if (ChanceAt(gMg08Data.rankChance, r.rank) + ChanceAt(gMg08Data.levelChance, g.level[lane]) < d ||
            Mg08_AnyFinished() != 0) {
            best = k;
        }
    }
    return best == MG08_NO_TARGET ? cpu.target : best;
}

// Steers towards the target's safe column and, once the column is crossed, snaps onto it and sets
// scratch->done. The caller must have filled target and obstacleZ and cleared steering and
// direction: a failed limit test leaves steering untouched, and a runner exactly on the column
// keeps the direction it came with.
void Mg08_SteerPastNarrow(int32_t lane, Mg08Scratch* scratch) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    Mg08Cpu& cpu = g.cpu[lane];
    SceneObject* runner = &g.runnerNodes[lane];
    const std::int32_t target = scratch->target;
    const float column = static_cast<float>(g.slots[lane][target].safeColumn) * g.unitWidth;
    const float tx = column + r.laneLeftEdge;
    const float x = runner->position.x;
    float dz = scratch->obstacleZ - runner->position.z;
    // Avoids a division by zero when the runner is level with the obstacle.
    if (dz == 0.0f) {
        dz = 1.0f;
    }
    // Reaching the column is judged against the way the last step steered: the direction of this
    // step always points at the column still ahead.
    const std::int32_t steered = cpu.directionCopy;
    if (tx > x) {
        cpu.direction = 1;
    } else if (tx < x) {
        cpu.direction = -1;
    }
    cpu.directionCopy = cpu.direction;
    const bool pinned = r.state == MG08_BLOCKED;
    if (cpu.direction == 1) {
        // A blocked runner steers whatever its steering limit says.
        if ((tx - x) / dz > -cpu.steerLimit || pinned) {
            cpu.steering = static_cast<std::int32_t>(std::fabs(column + (x - r.laneLeftEdge)) * cpu.steerRate);
        }
    } else if ((column + (x - r.laneLeftEdge)) / dz < cpu.steerLimit || pinned) {
        cpu.steering = -static_cast<std::int32_t>(std::fabs(tx - x) * cpu.steerRate);
    }
    const std::int32_t kind = g.slots[lane][target].kind;
    const float depth = kind >= 0 && kind < MG08_KINDS ? gMg08Data.kindSizes[kind].halfDepth : 0.0f;
    // Right after a change of target the last direction is 0, so the column cannot count as
    // reached on that step. Example: with tx 100 and a last step to the right, x = 103 counts as
    // reached and is set back to 100.
    const bool reached = steered == 1 ? x >= tx : steered == -1 && x <= tx;
    // The snap is allowed until the runner is more than the obstacle's half depth plus one unit
    // width beyond its centre.
    if (scratch->obstacleZ + (depth + 1.0f) * g.unitWidth >= runner->position.z && reached) {
        runner->position.x = tx;
        scratch->done = 1;
    }
}

void Mg08_UpdateComputerSteering(int32_t lane) {
    Mg08Game& g = gMg08;
    Mg08Runner& r = g.runners[lane];
    Mg08Cpu& cpu = g.cpu[lane];
    Mg08Scratch& scratch = g.scratch;
    scratch.done = 0;
    if (g.mode != MG08_MODE_PLAY) {
        return;
    }
    const bool dashing = r.dashPhase > 0;
    if (dashing) {
        // A dashing computer chooses its target again on each update, so pads can be taken up or
        // dropped along the way.
        SetTarget(lane, Mg08_FindObstacleAhead(lane));
    }
    if (!Live(lane, cpu.target)) {
        if (!dashing) {
            SetTarget(lane, Mg08_FindNextObstacle(lane, 0));
        }
        // The narrow search may hand back the same dead target, hence the second check before the
        // slot is used as an index.
        if (!Live(lane, cpu.target)) {
            cpu.steering = 0;
            return;
        }
    }
    const SceneObject& runner = g.runnerNodes[lane];
    const SceneObject& obstacle = g.obstacles[lane][cpu.target];
    cpu.steering = 0;
    scratch.obstacleX = obstacle.position.x;
    scratch.obstacleZ = obstacle.position.z;
    scratch.runnerX = runner.position.x;
    scratch.target = cpu.target;
    // Within sight the runner steers for the safe column; farther away it only drifts sideways.
    if (runner.position.z + cpu.sight > obstacle.position.z) {
        cpu.sidePreference = Random_LibNext() % 100 >= 51 ? 1 : -1;
        scratch.halfWidth = gMg08Data.kindSizes[g.slots[lane][cpu.target].kind].halfWidth * g.unitWidth;
        cpu.direction = 0;
        Mg08_SteerPastNarrow(lane, &scratch);
        if (scratch.done != 0) {
            // The obstacle just solved may still be ahead and be found again. SetTarget then keeps
            // the last direction, because the target has not changed.
            SetTarget(lane, Mg08_FindNextObstacle(lane, 0));
            cpu.direction = 0;
            cpu.steering = 0;
        }
    } else {
        // While drifting, coming within this margin of a lane edge turns the preferred side
        // inward. The result is a constant steering of 10 either way.
        const float margin = g.laneMargin + 30.0f;
        if (runner.position.x < r.laneLeftEdge + margin) {
            cpu.sidePreference = 1;
        }
        if (runner.position.x > LaneRightEdge(lane) - margin) {
            cpu.sidePreference = -1;
        }
        cpu.steering = cpu.sidePreference * 10;
    }
    // Once past its obstacle the runner looks for the next one, unless it dashes at the front.
    if (Live(lane, cpu.target) && runner.position.z > g.obstacles[lane][cpu.target].position.z) {
        // Drops the steering worked out above, since it was aimed at an obstacle already behind
        // the runner.
        cpu.steering = 0;
        if (!(dashing && runner.position.z >= static_cast<float>(gMg08Data.frontZ))) {
            SetTarget(lane, Mg08_FindNextObstacle(lane, 1));
        }
    }
}

// Uses the wide search, so a lane with nothing ahead up to z 1000 is left with MG08_NO_TARGET
// until a later update finds an obstacle.
void Mg08_RetargetComputer(int32_t lane) {
    SetTarget(lane, Mg08_FindNextObstacle(lane, 1));
}

} // extern "C"
