// Mini-game 1's computer players: parameter sets handed out by level and knock-out rank, the
// prediction of how close two tops come, the search for a threat or a target, the steering toward
// a moving point, the fighting routine and the winners' walk to the podium.

#include "game/fragments/minigame_01/Minigame01.h"

#include "game/core/Random.h"

#include "Minigame01Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Mg01;

// Used until play hands out the sets.
constexpr Mg01AiParams kDefaultParams = {0.65f, 0.00605f, 28.0f, 0xF3C00000u};
// Stands for "too far to matter". As the starting best it lets the first real distance win, and as
// the reach of an arena without a rim it fails the range test, so the computer steers for its
// default target.
constexpr double kNowhere = 10000000.0;

MgVec3 Horizontal(const MgVec3& v) {
    return MgVec3{v.x, 0.0, v.z};
}

// The default word 0xF3C00000 has bits 31 to 28 and 25 to 22 set, which are exactly the eight that
// Mg01_AiControl asks for: two per search, the higher for humans and the lower for computers.
bool FlagBit(std::uint32_t flags, int bit) {
    return (flags >> bit & 1u) != 0;
}

bool IsSearchCandidate(const Mg01Player* self, const Mg01Player& other, bool humans, bool computers) {
    if (&other == self || other.state != MG01_PLAYER_IN_PLAY) {
        return false;
    }
    return IsHuman(static_cast<std::int32_t>(other.index)) ? humans : computers;
}

} // namespace

extern "C" {

// Lists the computer players from startPlayer onward, wrapping round (2, 3, 0, 1 for a start of
// 2), and sorts them by knock-outs, most first. The sort is stable, so ties keep that random
// order. The number of computers and the rank then select a parameter set for the session's level.
void Mg01_AssignAiParams(Mg01Game* game) {
    Mg01Player* listed[MG01_PLAYERS];
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < MG01_PLAYERS; ++i) {
        Mg01Player* p = &game->players[(game->startPlayer + i) % MG01_PLAYERS];
        if (Parts(p).control != nullptr) {
            listed[n++] = p;
        }
    }
    std::stable_sort(listed, listed + n,
                     [](const Mg01Player* a, const Mg01Player* b) { return a->knockOuts > b->knockOuts; });
    const MgSession* session = gMg01Scene.session;
    const std::int32_t level = session != nullptr ? std::clamp<std::int32_t>(session->level, 0, 3) : 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // With no computers the loop does not run, so the row index n - 1 is never -1. A set
        // number above 3 falls back to set 0.
        const std::uint8_t set = gMg01Data.rankTable[n - 1][k];
        Parts(listed[k]).ai = &gMg01Data.levelParams[level][set < 4 ? set : 0];
    }
}

// The smallest horizontal distance the two tops reach within the time t if both keep their
// velocity. For an offset of 10 closing at 5, the closest moment is b = 50 / 25 = 2: with t = 3
// the result is 100 - 2 * 50 = 0, with t = 1 it is the distance at that time, 5.
double Mg01_ApproachDistance(const Mg01Player* self, const Mg01Player* other, double t) {
    MgVec3 q, r;
    MgMath_Vec3Sub(&q, &other->body.position, &self->body.position);
    MgMath_Vec3Sub(&r, &other->body.velocity, &self->body.velocity);
    q = Horizontal(q);
    r = Horizontal(r);
    const double rr = MgMath_Vec3LengthSq(&r);
    if (rr < 0.01) {
        return MgMath_Vec3Length(&q);
    }
    const double qr = MgMath_Vec3Dot(&q, &r);
    const double b = -qr / rr;
    // Zero or below means they are moving apart, so the present distance is the smallest.
    if (b <= 0.05) {
        return MgMath_Vec3Length(&q);
    }
    if (b >= t) {
        MgVec3 at;
        MgMath_Vec3Scale(&at, &r, t);
        MgMath_Vec3Add(&at, &q, &at);
        return MgMath_Vec3Length(&at);
    }
    const double closest = MgMath_Vec3LengthSq(&q) + b * qr;
    // Rounding can push a near hit slightly below zero, and the root of that would be undefined.
    return static_cast<double>(std::sqrt(static_cast<float>(std::max(closest, 0.0))));
}

int32_t Mg01_FindThreat(const Mg01Player* self, int32_t humans, int32_t computers, double t) {
    if (self->state != MG01_PLAYER_IN_PLAY) {
        return 0;
    }
    for (const Mg01Player& other : GameOf(self)->players) {
        if (IsSearchCandidate(self, other, humans != 0, computers != 0) &&
            Mg01_ApproachDistance(self, &other, t) < other.size + self->size + 3.0) {
            return 1;
        }
    }
    return 0;
}

// Nearest means the smallest predicted approach, not the present distance. On a tie the earlier
// player is kept. Null means no candidate, or that the searcher is not in play itself.
Mg01Player* Mg01_FindNearest(const Mg01Player* self, int32_t humans, int32_t computers, double t) {
    if (self->state != MG01_PLAYER_IN_PLAY) {
        return nullptr;
    }
    Mg01Player* nearest = nullptr;
    double best = kNowhere;
    for (Mg01Player& other : GameOf(self)->players) {
        if (!IsSearchCandidate(self, other, humans != 0, computers != 0)) {
            continue;
        }
        const double d = Mg01_ApproachDistance(self, &other, t);
        if (d < best) {
            best = d;
            nearest = &other;
        }
    }
    return nearest;
}

// Writes a stick deflection whose length is at most strength; a closer point gives a weaker push.
// The stick's y points against the arena's z, hence the sign.
void Mg01_SteerToward(const Mg01Body* body, const MgVec3* point, const MgVec3* velocity, float* x, float* y,
                      double strength) {
    MgVec3 dv, d;
    MgMath_Vec3Sub(&dv, velocity, &body->velocity);
    MgMath_Vec3Sub(&d, point, &body->position);
    dv = Horizontal(dv);
    d = Horizontal(d);
    const std::int32_t steps = std::max(gMg01Tuning.subSteps, 1);
    MgMath_Vec3Scale(&dv, &dv, gMg01.dt / steps);
    MgMath_Vec3Sub(&d, &d, &dv);
    if (MgMath_Vec3Length(&d) > strength) {
        MgMath_Vec3SetLength(&d, &d, strength);
    }
    *x = static_cast<float>(d.x);
    *y = static_cast<float>(-d.z);
}

int32_t Mg01_AiControl(Mg01Player* player, float* x, float* y) {
    const Mg01AiParams& params = Parts(player).ai != nullptr ? *Parts(player).ai : kDefaultParams;
    const Mg01Game* game = GameOf(player);
    MgVec3 target = gMg01Data.defaultTarget;
    MgVec3 targetVelocity = gMg01Data.defaultTargetVelocity;
    if (player->state != MG01_PLAYER_IN_PLAY) {
        // The outputs are left untouched here, so the caller must have given x and y a value.
        return 0;
    }
    const MgVec3& p = player->body.position;
    const double rim = game->centre.rimRadius;
    const MgVec3 flat = Horizontal(p);
    // Distance from the centre in rim radii: 0 in the middle, 1 at the rim.
    const double reach = rim > 0.0 ? MgMath_Vec3Length(&flat) / rim : kNowhere;
    const std::uint32_t f = params.targetFlags;
    const std::int32_t threat = Mg01_FindThreat(player, FlagBit(f, 31), FlagBit(f, 30), 0.08);
    const bool roll = Random_NextFloat() < params.dashChance;
    // A dash happens when exactly one of the two holds. The random roll thus cancels a dash when
    // there is a threat and starts one when there is none.
    const std::int32_t dash = (threat != 0) != roll ? 1 : 0;
    if (reach < params.range) {
        if (player->recovery > 0.0) {
            // Just after its own dash it gets away from the nearest top.
            const Mg01Player* n = Mg01_FindNearest(player, FlagBit(f, 29), FlagBit(f, 28), 0.3);
            if (n != nullptr && p.x * p.x + p.z * p.z > 0.01) {
                const MgVec3& q = n->body.position;
                // Half a turn is added to the direction of the other top. If that one lies along
                // +x, the sine of the turned angle is -1 and the stick goes fully to -x.
                const double angle = MgMath_WrapAngle(MgMath_Atan2(q.x - p.x, q.z - p.z) + 3.1415927);
                *x = static_cast<float>(FloatSin(angle) * params.strength);
                *y = static_cast<float>(-FloatCos(angle) * params.strength);
                return dash;
            }
        } else {
            const Mg01Player* n = Mg01_FindNearest(player, FlagBit(f, 25), FlagBit(f, 24), 0.3);
            if (n == nullptr) {
                n = Mg01_FindNearest(player, FlagBit(f, 23), FlagBit(f, 22), 0.02);
            }
            if (n != nullptr) {
                // The side of the victim that faces the centre.
                MgVec3 in = Horizontal(n->body.position);
                // The negative length turns the outward vector round. A victim at x = 500 with
                // size 135 gives a target at x = 365.
                MgMath_Vec3SetLength(&in, &in, -n->size);
                MgMath_Vec3Add(&target, &n->body.position, &in);
                targetVelocity = n->body.velocity;
            }
        }
    }
    Mg01_SteerToward(&player->body, &target, &targetVelocity, x, y, params.strength);
    return dash;
}

// Moves the top itself by 2% of the remaining way on each call, so it closes in ever more slowly,
// with about half the way left after 35 calls. The stick output comes on top of that. It never
// asks for a dash.
int32_t Mg01_WalkControl(Mg01Player* player, float* x, float* y) {
    MgVec3 step;
    MgMath_Vec3Sub(&step, &player->target, &player->body.position);
    MgMath_Vec3Scale(&step, &step, 0.02);
    MgMath_Vec3Add(&player->body.position, &player->body.position, &step);
    const MgVec3 still{0.0, 0.0, 0.0};
    Mg01_SteerToward(&player->body, &player->target, &still, x, y, 250.0);
    return 0;
}

} // extern "C"
