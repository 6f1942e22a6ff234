// Mini-game 9's computer players: each frame the decision whether to head home with the load or go
// for an item, the item chosen by the strength level, and the first of nine candidate directions
// that runs into no hazard within the look-ahead; the result is a stick, moved on as a human's.

#include "game/fragments/minigame_09/Minigame09.h"

#include "game/core/Pads.h"

#include "Minigame09Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Turns the state of the field into a stick position in gPadStates for one computer player at a
// time. HaulCpu_ReadStick keeps a home flag from frame to frame and steers either home or to the
// item found by HaulCpu_PickTarget; both ways end in HaulCpu_ChooseDirection, which plays paths
// forward against moving hazards. The item and hazard lists in the shared state are input here.
// This table is not constant, since steering to an item writes the item's direction into it.
float gHaulDirections[HAUL_DIRECTIONS][2];

namespace {

using namespace Haul;

constexpr std::int32_t kDeepLookAhead = 130;
constexpr float kNearBox = 19.2f;
constexpr float kWideBoxX = 36.2f;
constexpr float kWideBoxZ = 31.2f;

// The computers' strength, read afresh each time.
std::int32_t Level() {
    // Limited to 3, the highest level the choices below tell apart; without a session it is 1.
    const MgSession* session = gHaul.run.session;
    return session != nullptr ? std::min<std::int32_t>(session->level, 3) : 1;
}

bool Late() {
    return gHaul.state.clock < 3 * gHaul.t;
}

// A small load goes home once it has been carried this many frames, or when time runs short.
bool WaitedTooLong(std::int32_t p, std::int32_t limit) {
    HaulState& s = gHaul.state;
    // The counter rises on every call, also on one that returns true, and HaulCpu_ReadStick sets
    // it back to 0 on the way home. With a limit of 31, counting from 0, the 32nd call is the
    // first to say yes.
    const std::int32_t waited = s.wait[p];
    s.wait[p] = waited + 1;
    return waited >= limit || Late();
}

// An empty load never goes home and one of 4 or more slots always does; the level decides only for
// 1 to 3 slots.
bool HeadsHome(std::int32_t p) {
    const std::int32_t slots = gHaul.state.slots[p];
    if (slots <= 0) {
        return false;
    }
    if (slots >= 4) {
        return true;
    }
    switch (Level()) {
    case 0: {
        if (slots >= 2) {
            return true;
        }
        // A chance of 30 in 100, drawn before the wait is looked at, so both the random number and
        // the wait counter move on in each of these frames.
        const bool chance = RandomBelow(100) <= 29;
        return WaitedTooLong(p, 91) || chance;
    }
    case 1:
        // Three slots go at once. With fewer there is a chance of 10 in 100 a frame, and only
        // while wait is 0; this level does not count the wait itself.
        return slots == 3 || (RandomBelow(100) <= 9 && gHaul.state.wait[p] == 0);
    case 2:
        return slots == 3 || WaitedTooLong(p, 31);
    default:
        // Unlike level 2, this level keeps collecting with 3 slots too, until the wait or the
        // clock ends it.
        return WaitedTooLong(p, 31);
    }
}

HaulVec2 Entry(std::int32_t n) {
    return HaulVec2{gHaulDirections[n][0], gHaulDirections[n][1]};
}

// The points a level-3 computer prefers: of what it carries last, else of what it delivered last;
// a kind of 20 points prefers nothing.
std::int32_t PreferredPoints(std::int32_t p) {
    const HaulState& s = gHaul.state;
    std::int32_t e = 0;
    if (s.ring[p].count > 0) {
        e = Haul_Kind(s.lastCaught[p])->points;
    } else if (s.deliveredCount[p] > 0) {
        // deliveredCount is a count, so the last entry is one below it; the limit keeps the index
        // inside the array.
        e = Haul_Kind(s.delivered[p][std::min(s.deliveredCount[p], HAUL_DELIVERED) - 1])->points;
    }
    return e == 20 ? 0 : e;
}

// d and m are the squared distance and the points of the best item so far, u and n those of the
// candidate. Level 0 goes for the fewest points, level 1 for the nearest item and level 2 for the
// most points. At levels 0 and 2 distance breaks a tie: at equal points, 225 replaces 400.
bool Replaces(std::int32_t level, std::int32_t e, float d, std::int32_t m, float u, std::int32_t n) {
    switch (level) {
    case 0:
        return n < m || (n == m && u < d);
    case 1:
        return u < d;
    case 2:
        return n > m || (n == m && u < d);
    default:
        if (e == 0) {
            return n > m || (n == m && u < d);
        }
        return (m == e && u < d) || (m != e && m < n);
    }
}

} // namespace

extern "C" {

void HaulCpu_ReadStick(int32_t player) {
    HaulState& s = gHaul.state;
    PadState& pad = gPadStates[player];
    // Zeroed first, so that the early return below leaves the player standing still.
    pad.x = 0.0f;
    pad.y = 0.0f;
    s.lookAhead = Level() == 3 ? kDeepLookAhead : 1;
    // home stays 1 until the last slot is empty, so a player does not turn round half way through
    // unloading. On the frame it is cleared the player already steers for an item. Any value other
    // than 0 and 1 leaves the stick at rest.
    if (s.home[player] != 0) {
        if (s.home[player] == 1) {
            s.wait[player] = 0;
            if (s.slots[player] == 0) {
                s.home[player] = 0;
            }
        }
    } else if (HeadsHome(player)) {
        s.home[player] = 1;
    }
    HaulVec2 v{0.0f, 0.0f};
    if (s.home[player] == 1) {
        const std::int32_t j = HaulCpu_ChooseDirection(player, 1);
        // j counts from the start of a set, so the set has to be chosen by the same test on x as
        // in HaulCpu_ChooseDirection.
        v = Entry((s.pos[player].x > 0.0f ? HAUL_SET_HOME_RIGHT : HAUL_SET_HOME_LEFT) + j);
    } else if (s.home[player] != 0 || HaulCpu_SteerToTarget(player, &v) == 0) {
        return;
    }
    // Brings any direction to a stick length of 64: (3, 4) has length 5 and gives 38.4 and -51.2.
    // The floor of 0.01 avoids a division by zero.
    const float m = std::max(std::hypot(v.x, v.z), 0.01f);
    pad.x = v.x * 64.0f / m;
    pad.y = -v.z * 64.0f / m;
}

// Stores the chosen item's place in cpuTarget and returns its squared distance. With an empty list
// it returns -100 and leaves cpuTarget as it was, so a caller has to test the sign before using
// the place.
float HaulCpu_PickTarget(int32_t player) {
    HaulState& s = gHaul.state;
    if (s.itemCount <= 0) {
        return -100.0f;
    }
    const std::int32_t level = Level();
    const std::int32_t e = level == 3 ? PreferredPoints(player) : 0;
    const HaulVec2 at = s.pos[player];
    const auto distance = [&at](const HaulItemEntry& item) {
        return (item.x - at.x) * (item.x - at.x) + (item.z - at.z) * (item.z - at.z);
    };
    const HaulItemEntry* best = &s.items[0];
    float d = distance(*best);
    std::int32_t m = Haul_Kind(best->kind)->points;
    for (std::int32_t i = 1; i < std::min(s.itemCount, HAUL_ITEMS); ++i) {
        const HaulItemEntry& item = s.items[i];
        const float u = distance(item);
        const std::int32_t n = Haul_Kind(item.kind)->points;
        if (Replaces(level, e, d, m, u, n)) {
            best = &item;
            d = u;
            m = n;
        }
    }
    s.cpuTarget[player] = HaulVec2{best->x, best->z};
    return d;
}

int32_t HaulCpu_SteerToTarget(int32_t player, HaulVec2* v) {
    const HaulState& s = gHaul.state;
    // Stops both for an empty list and for a player exactly on the item, where there is no
    // direction to take. v is not written then.
    if (!(HaulCpu_PickTarget(player) > 0.0f)) {
        return 0;
    }
    // Candidate 0 of both target sets points straight at the item.
    const HaulVec2 to{s.cpuTarget[player].x - s.pos[player].x, s.cpuTarget[player].z - s.pos[player].z};
    // The table is shared by all computer players, so candidate 0 holds only until the next player
    // steers; the choice has to follow at once.
    for (const std::int32_t n : {HAUL_SET_TARGET_RIGHT, HAUL_SET_TARGET_LEFT}) {
        gHaulDirections[n][0] = to.x;
        gHaulDirections[n][1] = to.z;
    }
    const std::int32_t j = HaulCpu_ChooseDirection(player, 0);
    *v = Entry((s.pos[player].x > 0.0f ? HAUL_SET_TARGET_RIGHT : HAUL_SET_TARGET_LEFT) + j);
    return 1;
}

// Moves all candidates forward together, one frame at a time, and strikes out those that enter a
// hazard's box. The first one left wins, so the order inside a set is its order of preference.
int32_t HaulCpu_ChooseDirection(int32_t player, int32_t home) {
    HaulState& s = gHaul.state;
    const HaulVec2 at = s.pos[player];
    const std::int32_t set = home != 0 ? (at.x > 0.0f ? HAUL_SET_HOME_RIGHT : HAUL_SET_HOME_LEFT)
                                       : (at.x > 0.0f ? HAUL_SET_TARGET_RIGHT : HAUL_SET_TARGET_LEFT);
    const float load = s.load[player];
    // The assumed distance a frame falls with the load: 7 with none, 4 at a load of 3, and 2 from
    // a load of 5 upwards.
    const float f = load > 5.0f ? 2.0f : 7.0f - load;
    HaulVec2 steps[HAUL_CANDIDATES];
    bool ok[HAUL_CANDIDATES];
    for (std::int32_t j = 0; j < HAUL_CANDIDATES; ++j) {
        const HaulVec2 e = Entry(set + j);
        const float length = std::hypot(e.x, e.z);
        steps[j] = length > 0.0f ? HaulVec2{f * e.x / length, f * e.z / length} : HaulVec2{0.0f, 0.0f};
        ok[j] = true;
    }
    const std::int32_t hazards = std::clamp(s.hazardCount, 0, HAUL_HAZARDS);
    for (std::int32_t k = 0; k < hazards; ++k) {
        // The look ahead moves copies, so the real hazards stay where they are. Only x changes
        // later, as hazards are taken to run along x.
        s.hazardCopy[k] = HaulVec2{s.hazards[k].x, s.hazards[k].z};
    }
    const bool wide = Level() == 3;
    const float boxX = wide ? kWideBoxX : kNearBox;
    const float boxZ = wide ? kWideBoxZ : kNearBox;
    bool remembered[HAUL_CANDIDATES];
    std::copy(std::begin(ok), std::end(ok), remembered);
    for (std::int32_t i = 1; i <= s.lookAhead; ++i) {
        if (std::none_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) {
            break;
        }
        // Keeps the candidates as they stood before this step. If the step strikes out all that
        // were left, the choice falls back to these, which means the paths that stay clear
        // longest.
        std::copy(std::begin(ok), std::end(ok), remembered);
        for (std::int32_t k = 0; k < hazards; ++k) {
            s.hazardCopy[k].x += s.hazards[k].speed;
        }
        for (std::int32_t j = 0; j < HAUL_CANDIDATES; ++j) {
            if (!ok[j]) {
                continue;
            }
            // A path that reaches the side edge is taken to slide along it, while z runs on
            // unchecked until the tests below.
            const float x = std::clamp(at.x + steps[j].x * static_cast<float>(i), -HAUL_FIELD_X, HAUL_FIELD_X);
            const float z = at.z + steps[j].z * static_cast<float>(i);
            // Past the home strip or the far edge: safe on the way there, the end of the look on the
            // way back.
            if (z < HAUL_FIELD_NEAR) {
                if (home == 0) {
                    continue;
                }
                break;
            }
            if (z > HAUL_FIELD_FAR) {
                if (home != 0) {
                    continue;
                }
                break;
            }
            for (std::int32_t k = 0; k < hazards && ok[j]; ++k) {
                const HaulVec2& h = s.hazardCopy[k];
                ok[j] = !(std::fabs(x - h.x) < boxX && h.z - boxZ < z && z < h.z + boxZ);
            }
        }
    }
    if (std::none_of(std::begin(ok), std::end(ok), [](bool b) { return b; })) {
        std::copy(std::begin(remembered), std::end(remembered), ok);
    }
    const auto first = std::find(std::begin(ok), std::end(ok), true);
    return first != std::end(ok) ? static_cast<std::int32_t>(first - std::begin(ok)) : 0;
}

} // extern "C"
