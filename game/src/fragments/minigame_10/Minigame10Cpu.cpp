// Mini-game 10's computer seats: their factors at a round reset, and each frame the drop they
// follow, the lane it asks for, the step aside from a bomb and the errors of their level. They only
// set the lane; the creature then moves as a human's would.

#include "game/fragments/minigame_10/Minigame10.h"

#include "game/core/Random.h"

#include "Minigame10Internal.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace Mg10;

float DropY(std::int32_t p, std::int32_t k) {
    return gMg10.dropObjs[p][k].position.y;
}

// The look-ahead once a target is let go: shorter the more drops column 0 has in the air.
float LookAheadAfterTarget(std::int32_t level) {
    std::int32_t n = 0;
    for (const Mg10Drop& drop : gMg10.drops[0]) {
        n += drop.kind != MG10_FREE ? 1 : 0;
    }
    const auto kn = static_cast<std::int32_t>(Random_Next() % 21) * n;
    switch (level) {
    case 1:
        return static_cast<float>(200 - (kn >> 2));
    case 2:
        return static_cast<float>(150 - (kn >> 2));
    case 3:
        return static_cast<float>(120 - (kn >> 2));
    default:
        return static_cast<float>(80 - (kn >> 1));
    }
}

std::int32_t NextCode(std::int32_t code) {
    return code >= MG10_POSE_RIGHT ? MG10_POSE_CENTRE : code + 1;
}

// The aim, or the next lane code when the seat errs this time (both draws made either way); an
// error onto the bomb candidate's lane goes one further, unless that bomb is in slot 0.
std::int32_t MaybeErr(std::int32_t p, std::int32_t aim, std::int32_t bomb) {
    const Mg10Game& g = gMg10;
    const auto x = static_cast<std::int32_t>(Random_Next() % 101);
    const auto y = static_cast<std::int32_t>(Random_Next() % 11);
    const std::int32_t level = std::clamp(g.players[p].level, 0, MG10_LEVELS);
    // Widened: an accuracy near the largest integer in the data must not overflow with the draw.
    if (static_cast<std::int64_t>(g.tune.accuracy[level][std::clamp(g.tier, 0, MG10_TIERS - 1)]) + y >= x) {
        return aim;
    }
    aim = NextCode(aim);
    if (bomb > 0 && aim == g.drops[p][bomb].laneCode) {
        aim = NextCode(aim);
    }
    return aim;
}

// Away from a bomb in lane code c: the centre steps left, the sides to the centre; another drop at
// the bomb's very height decides instead (the remaining lane beside a second bomb, a fruit's lane).
std::int32_t StepAside(std::int32_t p, std::int32_t target) {
    const Mg10Game& g = gMg10;
    const std::int32_t code = g.drops[p][target].laneCode;
    std::int32_t aim = code == MG10_POSE_CENTRE ? MG10_POSE_LEFT : MG10_POSE_CENTRE;
    const float height = DropY(p, target);
    for (std::int32_t k = 0; k < MG10_DROPS; ++k) {
        const Mg10Drop& other = g.drops[p][k];
        if (k == target || other.kind == MG10_FREE || DropY(p, k) != height) {
            continue;
        }
        aim = other.kind == MG10_BOMB ? 6 - other.laneCode - code : other.laneCode;
    }
    return aim;
}

} // namespace

extern "C" {

void Mg10_InitComputers(void) {
    Mg10Game& g = gMg10;
    for (std::int32_t p = 0; p < MG10_PLAYERS; ++p) {
        Mg10Player& pl = g.players[p];
        pl.target = -1;
        pl.lookAhead = 20.0f;
        switch (pl.level) {
        case 1:
            pl.releaseFactor = p == g.ace ? 0.01f : 0.2f + 0.2f * Uniform();
            pl.bombMargin = 0.3f + 0.3f * Uniform();
            break;
        case 2:
            pl.releaseFactor = 0.5f + 0.5f * Uniform();
            pl.bombMargin = 0.5f + 0.5f * Uniform();
            break;
        case 3:
            pl.releaseFactor = 1.0f + Uniform();
            pl.bombMargin = 1.0f + Uniform();
            break;
        case 4:
            pl.releaseFactor = 1.5f + 1.5f * Uniform();
            pl.bombMargin = 1.5f + 1.5f * Uniform();
            break;
        default:
            break;
        }
    }
}

void Mg10_ComputerStep(int32_t p) {
    Mg10Game& g = gMg10;
    Mg10Player& pl = g.players[p];
    const float line = g.catchLine;
    const auto range = static_cast<float>(g.tune.catchRange);
    if (pl.target >= 0 && pl.target < MG10_DROPS) {
        if (DropY(p, pl.target) >= line - range * pl.releaseFactor) {
            return;
        }
        pl.lookAhead = LookAheadAfterTarget(pl.level);
        pl.target = -1;
        return;
    }
    // The lowest drop coming toward the line within the look-ahead; at equal heights the later.
    float limit = line + pl.lookAhead;
    const float floor = line - 5.0f * range;
    std::int32_t target = -1;
    std::int32_t bomb = -1;
    for (std::int32_t k = 0; k < MG10_DROPS; ++k) {
        const Mg10Drop& drop = g.drops[p][k];
        const float y = DropY(p, k);
        if (drop.kind == MG10_FREE || !(floor < y && y <= limit)) {
            continue;
        }
        target = k;
        limit = y;
        if (drop.kind == MG10_BOMB) {
            bomb = k;
        }
    }
    if (target < 0) {
        return;
    }
    pl.target = target;
    const Mg10Drop& drop = g.drops[p][target];
    std::int32_t aim = drop.laneCode;
    if (drop.kind != MG10_BOMB) {
        // A bomb just above the fruit in its lane keeps the seat where it is.
        if (bomb >= 0 && g.drops[p][bomb].laneCode == drop.laneCode &&
            DropY(p, bomb) < DropY(p, target) + pl.bombMargin * g.tune.marginUnit) {
            return;
        }
        aim = MaybeErr(p, aim, bomb);
    } else if (static_cast<std::int32_t>(Random_Next() % 101) >= g.bombAvoidRate) {
        aim = MaybeErr(p, aim, bomb);
    } else {
        aim = StepAside(p, target);
    }
    // Two bombs of one lane at one height leave no lane to name: the centre.
    pl.lane = LaneOfCode(aim) != 0 ? LaneOfCode(aim) : MG10_LANE_CENTRE;
}

} // extern "C"
