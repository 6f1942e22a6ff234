// Mini-game 0's computer players: their mode words by rank each race frame, and the behaviour each
// mode gives (seeking items, wandering, chasing or harassing the leading person), which changes the
// flyer's velocity only as a person's thrust and flaps could; the control bits follow from it.

#include "game/fragments/minigame_00/Minigame00.h"

#include "game/core/Random.h"
#include "game/fragments/plane_geometry/MgMath2D.h"

#include "Minigame00Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using namespace Mg00;

// The look-ahead limits are compared with an item's x itself, not with its distance from the
// flyer. Mg00_AiChooseItem adds 30, so the far limit ends at x 494.8498.
constexpr float kLookFar = 464.8498f;
constexpr float kLookMid = 393.1944f;
constexpr float kLookNear = 321.53903f;
// Counted in the same unit as distance: at weight 1, one such enemy makes an item as costly as 70
// units of extra flight.
constexpr float kDangerCost = 70.0f;
constexpr float kWanderTop = 117.68329f;
// Cleared before the last-ranked computer is given HARASS or CHASE_FAR, so it ends with one of the
// two. A WANDER bit may stay, since Mg00_ComputerControls tests it after both.
constexpr std::uint32_t kChaseBits = MG00_MODE_HARASS | MG00_MODE_CHASE_FAR;
constexpr std::uint32_t kHuntingBits = MG00_MODE_HARASS | MG00_MODE_CHASE_FAR | MG00_MODE_WANDER | MG00_MODE_CHASE_NEAR;

using Vec2 = Mg00Vec2;

Vec2 PositionOf(const MgObj* obj) {
    return Vec2{obj->node.position.x, obj->node.position.y};
}

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Unchanged when zero.
Vec2 Normalised(Vec2 v) {
    MgMath2D_Normalize(&v.x, &v.y);
    return v;
}

// Shared by the item choice, the avoidance push and the path check, so a change here moves all
// three. With a Body() of 20 it is 39.2 * 0.65 * 1.7, about 43.3.
float AvoidRadius() {
    return (Body() + 19.2f) * 0.65f * 1.7f;
}

float Flap() {
    return gMg00.tuning.flapSpeed;
}

// This is a reference into the body, so a write takes effect at once. Mg00_ComputerControls
// depends on that to see what a behaviour did.
Vec3f& VelocityOf(const Mg00PlayerEntry* entry) {
    return BodyOf(entry->object).velocity;
}

// Where the segment from a to b comes nearest to p, as its fraction; false for a point segment.
bool FootOnSegment(Vec2 a, Vec2 b, Vec2 p, float* t, float* distance) {
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float length2 = d.x * d.x + d.y * d.y;
    // A point segment would divide by zero. *t is not held to the segment, so callers check 0 < t
    // < 1 themselves. From (0,0) to (10,0) with p at (4,3), *t is 0.4 and *distance is 3.
    if (!(length2 > 0.0f)) {
        return false;
    }
    *t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2;
    *distance = Distance(p, Vec2{a.x + *t * d.x, a.y + *t * d.y});
    return true;
}

// A taken item can still be in the pool while Mg00_DrawItem fades it, so the walks over the pool
// have to skip it.
bool Collected(const MgObj* item) {
    return (item->flags & MG00_ITEM_COLLECTED) != 0;
}

// The item counts itself at distance 0, so a lone item already scores the full radius. With a
// Body() of 20 the radius is 150, and a neighbour 50 away raises the sum from 150 to 250.
float Cluster(const MgObj* item) {
    const float radius = 3.0f * (Body() + 30.0f);
    float sum = 0.0f;
    for (const MgObj* other = gMg00.itemPool.head; other != nullptr; other = other->next) {
        if (!Collected(other)) {
            sum += std::max(0.0f, radius - Distance(PositionOf(item), PositionOf(other)));
        }
    }
    return sum;
}

// The segment runs from the player to the enemy, and the item is the point that must lie beside
// it. Two enemies that meet the test add 140.
float Danger(Vec2 player, const MgObj* item) {
    const float radius = AvoidRadius();
    float danger = 0.0f;
    for (const MgObj* enemy = gMg00.enemyPool.head; enemy != nullptr; enemy = enemy->next) {
        float t = 0.0f;
        float distance = 0.0f;
        if (FootOnSegment(player, PositionOf(enemy), PositionOf(item), &t, &distance) && t > 0.0f && t < 1.0f &&
            distance < radius) {
            danger += kDangerCost;
        }
    }
    return danger;
}

// The thrust and flap away from enemies close by, as a chase or harass does: true when there was
// something to avoid.
bool Flee(const Mg00PlayerEntry* entry) {
    // A push of exactly zero means that nothing is in range. On true the caller gives up its
    // pursuit for this frame, so the two thrusts never add up beyond what a person could do.
    const Mg00Vec2 push = Mg00_AiAvoidVector(entry);
    if (push.x == 0.0f && push.y == 0.0f) {
        return false;
    }
    Vec3f& v = VelocityOf(entry);
    v.x += Clamp(push.x, MaxThrust());
    if (push.y > 0.0f) {
        v.y += Flap();
    }
    return true;
}

} // namespace

extern "C" {

// The best score starts at 0 and the comparison is strict, so nobody leads before scoring, and of
// two equal people the earlier seat wins. A null asker excludes nobody.
MgObj* Mg00_LeadingHuman(const Mg00PlayerEntry* asking) {
    const MgObj* asker = asking != nullptr ? asking->object : nullptr;
    MgObj* leader = nullptr;
    std::int32_t best = 0;
    for (const Mg00PlayerEntry& entry : gMg00.players) {
        MgObj* obj = entry.object;
        if (obj != nullptr && obj != asker && (obj->flags & MG00_PLAYER_HUMAN) != 0 && entry.score > best) {
            leader = obj;
            best = entry.score;
        }
    }
    return leader;
}

} // extern "C"

namespace {

// Ranks the computers by score, gives each the mode word of its rank, then may turn the last one
// against the leading person. The level must be 1 to 3, because level - 1 indexes gMg00RankModes.
void AssignModes(std::int32_t level) {
    Mg00Work& g = gMg00;
    Mg00PlayerEntry* computers[MG00_PLAYERS] = {};
    std::uint32_t n = 0;
    for (Mg00PlayerEntry& entry : g.players) {
        if (entry.object != nullptr && (entry.object->flags & MG00_PLAYER_COMPUTER) != 0) {
            computers[n++] = &entry;
        }
    }
    // Without this test the remainder by n below would divide by zero when no computer plays.
    if (n > 0) {
        // Three computers get nine swaps, which take 18 random numbers. A swap of an entry with
        // itself does no harm.
        for (std::uint32_t i = 0; i < 3 * n; ++i) {
            const std::uint32_t a = Random_Next() % n;
            const std::uint32_t b = Random_Next() % n;
            std::swap(computers[a], computers[b]);
        }
        // Equal scores keep their shuffled order.
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            for (std::uint32_t j = 0; j + 1 < n - i; ++j) {
                if (computers[j]->score < computers[j + 1]->score) {
                    std::swap(computers[j], computers[j + 1]);
                }
            }
        }
        // A computer that has taken enough at the lower levels only wanders.
        const std::int32_t cap = level == 1 ? 4 : level == 2 ? 8 : 99;
        // Rank 0 is the best computer. The cap is passed, not reached: at level 1 a score of 4
        // keeps the rank's mode and 5 loses it.
        for (std::uint32_t k = 0; k < n; ++k) {
            std::uint32_t mode = gMg00RankModes[level - 1][k];
            if (computers[k]->score > cap) {
                mode = (mode & ~kHuntingBits) | MG00_MODE_WANDER;
            }
            computers[k]->mode = mode;
        }
    }
    const MgObj* leader = Mg00_LeadingHuman(nullptr);
    // A single computer would be both best and worst, so it keeps the mode of its rank.
    if (leader == nullptr || n < 2) {
        return;
    }
    const auto lead = static_cast<float>(EntryOf(leader).score);
    const auto best = static_cast<float>(computers[0]->score);
    // This refers to the entry's own mode, so the assignments below need no writing back. They
    // also override the cap: a WANDER bit set above loses to HARASS or CHASE_FAR.
    std::uint32_t& worst = computers[n - 1]->mode;
    switch (level) {
    case 1:
        // With the leader at 10, a best computer at 3 gives 9 < 10 and sets HARASS; at 4 it gives
        // 12 and changes nothing.
        if (lead > 8.0f && 3.0f * best < lead) {
            worst = (worst & ~kChaseBits) | MG00_MODE_HARASS;
        }
        break;
    case 2:
        if (lead > 5.0f && best < lead) {
            // With the leader at 9, a best computer at 4 gives 8 < 9 and so CHASE_FAR, while 5
            // gives 10 and so HARASS.
            worst = (worst & ~kChaseBits) | (2.0f * best < lead ? MG00_MODE_CHASE_FAR : MG00_MODE_HARASS);
        }
        break;
    default:
        if (lead > 3.0f && best < lead) {
            // With the leader at 7, a best computer at 3 gives 6.99 and so CHASE_FAR, while 4
            // gives 9.32 and so HARASS.
            worst = (worst & ~kChaseBits) | (lead > 2.33f * best ? MG00_MODE_CHASE_FAR : MG00_MODE_HARASS);
        }
        break;
    }
}

} // namespace

extern "C" {

void Mg00_AssignModesLevel1(void) {
    AssignModes(1);
}

void Mg00_AssignModesLevel2(void) {
    AssignModes(2);
}

void Mg00_AssignModesLevel3(void) {
    AssignModes(3);
}

void Mg00_AssignModes(void) {
    switch (gMg00.level) {
    case 1:
        Mg00_AssignModesLevel1();
        break;
    case 2:
        Mg00_AssignModesLevel2();
        break;
    case 3:
        Mg00_AssignModesLevel3();
        break;
    // Any other level leaves the modes as they stand and keeps the table index in range.
    default:
        break;
    }
}

// Runs one behaviour, chosen by the first mode bit found in this order, and reads the buttons from
// the change it made to the velocity. With none of these bits set the computer seeks items.
uint16_t Mg00_ComputerControls(Mg00PlayerEntry* entry) {
    Vec3f& v = VelocityOf(entry);
    // These must be copies taken before the behaviour runs, because v changes along with the body.
    const float vx = v.x;
    const float vy = v.y;
    const std::uint32_t mode = entry->mode;
    if ((mode & MG00_MODE_CHASE_FAR) != 0) {
        Mg00_AiChase(entry, 12.0f);
    } else if ((mode & MG00_MODE_CHASE_NEAR) != 0) {
        Mg00_AiChase(entry, 7.0f);
    } else if ((mode & MG00_MODE_HARASS) != 0) {
        Mg00_AiHarass(entry);
    } else if ((mode & MG00_MODE_WANDER) != 0) {
        Mg00_AiWander(entry, 0);
    } else if ((mode & MG00_MODE_WANDER_AVOID) != 0) {
        Mg00_AiWander(entry, 1);
    } else {
        Mg00_AiSeekItem(entry);
    }
    std::uint16_t controls = 0;
    if (v.x < vx) {
        controls |= MG00_CONTROL_LEFT;
    } else if (v.x > vx) {
        controls |= MG00_CONTROL_RIGHT;
    }
    if (!(v.y < vy)) {
        // Never a flap on two frames running.
        if ((entry->controls & MG00_CONTROL_FLAP) != 0) {
            // Only the vertical change is taken back; the sideways thrust of this frame stands.
            v.y = vy;
        } else {
            controls |= MG00_CONTROL_FLAP;
        }
    }
    return controls;
}

// Sums a push away from each enemy in range, stronger the deeper the flyer is inside the radius.
// With a radius of 40 and an enemy 30 to the left, the push is 10 to the right.
Mg00Vec2 Mg00_AiAvoidVector(const Mg00PlayerEntry* entry) {
    const float radius = AvoidRadius();
    const Vec2 p = PositionOf(entry->object);
    Mg00Vec2 push{0.0f, 0.0f};
    for (const MgObj* enemy = gMg00.enemyPool.head; enemy != nullptr; enemy = enemy->next) {
        const Vec2 d{p.x - enemy->node.position.x, p.y - enemy->node.position.y};
        // The cheap box test spares the square root for enemies that are far off.
        if (!(std::fabs(d.x) < radius) || !(std::fabs(d.y) < radius)) {
            continue;
        }
        const float distance = std::hypot(d.x, d.y);
        if (distance < radius) {
            // Exactly on top of an enemy d is zero, and dividing by 1 adds nothing where 0 / 0
            // would spoil the whole sum.
            const float over = distance > 0.0f ? distance : 1.0f;
            push.x += (radius - distance) * d.x / over;
            push.y += (radius - distance) * d.y / over;
        }
    }
    return push;
}

// Applies the push to the velocity and returns 1, or returns 0 with the velocity untouched. The
// vector is handed out in both cases, and pushed may be null.
int32_t Mg00_AiAvoid(Mg00PlayerEntry* entry, int32_t precise, Mg00Vec2* pushed) {
    const Mg00Vec2 push = Mg00_AiAvoidVector(entry);
    if (pushed != nullptr) {
        *pushed = push;
    }
    if (push.x == 0.0f && push.y == 0.0f) {
        return 0;
    }
    Vec3f& v = VelocityOf(entry);
    v.x += Clamp(push.x, MaxThrust());
    if (precise != 0) {
        // Precise flyers get a graded answer: with a flap of 8 the change lies between -2 and 16.
        // The others get a whole flap or nothing.
        v.y += std::clamp(push.y, -0.25f * Flap(), 2.0f * Flap());
    } else if (push.y > 0.0f) {
        v.y += Flap();
    }
    return 1;
}

// Returns a brake to be added to a wanted change of velocity. An enemy a quarter of the way along
// the path gives -0.75 of the velocity; a clear path, or a flyer at rest, gives zero.
Mg00Vec2 Mg00_AiClearPath(const Mg00PlayerEntry* entry) {
    const Vec3f& v = VelocityOf(entry);
    const Vec2 from = PositionOf(entry->object);
    const Vec2 to{from.x + 20.0f * v.x, from.y + 20.0f * v.y};
    const float radius = AvoidRadius();
    float f = 1.0f;
    for (const MgObj* enemy = gMg00.enemyPool.head; enemy != nullptr; enemy = enemy->next) {
        float t = 0.0f;
        float distance = 0.0f;
        if (FootOnSegment(from, to, PositionOf(enemy), &t, &distance) && t > 0.0f && t < 1.0f && distance < radius) {
            f = std::min(f, t);
        }
    }
    return Mg00Vec2{v.x * (f - 1.0f), v.y * (f - 1.0f)};
}

// Keeps a smoothed heading in entry->steer and thrusts along it. A steer of (1,0) with a bias of
// (0,0.3) turns to about (0.96,0.29), so the flyer bends towards a new item over several frames.
void Mg00_AiSteer(Mg00PlayerEntry* entry, int32_t precise, float bx, float by, float distance) {
    Vec3f& v = VelocityOf(entry);
    Vec2 dir = Normalised(Vec2{entry->steer.x + bx, entry->steer.y + by});
    Mg00Vec2 push{0.0f, 0.0f};
    if (Mg00_AiAvoid(entry, precise, &push) != 0) {
        const Vec2 away = Normalised(Vec2{push.x, push.y});
        // The velocity has already been changed by Mg00_AiAvoid. The weight of 1.5 lets the way
        // out prevail over the old heading, which the next frames start from.
        dir = Normalised(Vec2{dir.x + 1.5f * away.x, dir.y + 1.5f * away.y});
        entry->steer = Vec3f{dir.x, dir.y, 0.0f};
        return;
    }
    entry->steer = Vec3f{dir.x, dir.y, 0.0f};
    // Mg00_AiSeekItem passes a distance of zero when it found no item.
    if (distance == 0.0f) {
        Mg00_AiWander(entry, 1);
        return;
    }
    const Mg00Vec2 brake = Mg00_AiClearPath(entry);
    // The wanted speed is a fifth of the distance, so it falls as the item nears. At distance 100
    // straight ahead with v.x at 5, the wanted change is 20 - 5 = 15 before the brake and the
    // limit.
    v.x += Clamp(dir.x * distance / 5.0f - v.x + brake.x, MaxThrust());
    const float gy = dir.y * distance / 5.0f - v.y + brake.y;
    if (precise != 0) {
        v.y += Clamp(gy, Flap());
    } else if (gy > 0.0f && v.y < Flap()) {
        v.y += Flap();
    }
    LimitSpeed(v);
}

// Turns the mode bits into limits and weights for Mg00_AiChooseItem, then steers at the chosen
// item. The farther look-ahead bit wins when both are set.
void Mg00_AiSeekItem(Mg00PlayerEntry* entry) {
    const std::uint32_t mode = entry->mode;
    Mg00ItemChoice choice{};
    choice.lookAhead = (mode & MG00_MODE_LOOK_FAR) != 0 ? kLookFar : (mode & MG00_MODE_LOOK_MID) != 0 ? kLookMid : kLookNear;
    choice.reachable = (mode & MG00_MODE_ANY_ITEM) == 0 ? 1 : 0;
    // The order matters: NO_LEFT_BIAS hides both doubling bits, and DOUBLE_CLUSTER hides
    // DOUBLE_DANGER.
    if ((mode & MG00_MODE_NO_LEFT_BIAS) != 0) {
        choice.left = 0.0f;
        choice.cluster = 1.0f;
        choice.danger = 1.0f;
    } else if ((mode & MG00_MODE_DOUBLE_CLUSTER) != 0) {
        choice.left = 1.0f;
        choice.cluster = 2.0f;
        choice.danger = 1.0f;
    } else {
        choice.left = 1.0f;
        choice.cluster = 1.0f;
        choice.danger = (mode & MG00_MODE_DOUBLE_DANGER) != 0 ? 2.0f : 1.0f;
    }
    const std::int32_t precise = (mode & MG00_MODE_PRECISE) != 0 ? 1 : 0;
    const MgObj* item = Mg00_AiChooseItem(entry, &choice);
    if (item == nullptr) {
        Mg00_AiSteer(entry, precise, 0.0f, 0.0f, 0.0f);
        return;
    }
    // Where the item will be four frames on.
    const Vec2 p = PositionOf(entry->object);
    const Vec2 aim{item->node.position.x + 4.0f * gMg00.tuning.scrollSpeed, item->node.position.y};
    const float distance = Distance(aim, p);
    const Vec2 toward = Normalised(Vec2{aim.x - p.x, aim.y - p.y});
    Mg00_AiSteer(entry, precise, 0.3f * toward.x, 0.3f * toward.y, distance);
}

// Returns the item of lowest cost, the earlier one in the pool on a tie, or null when none passes
// the filters.
MgObj* Mg00_AiChooseItem(const Mg00PlayerEntry* entry, const Mg00ItemChoice* choice) {
    const Vec2 p = PositionOf(entry->object);
    MgObj* best = nullptr;
    float bestCost = 0.0f;
    for (MgObj* item = gMg00.itemPool.head; item != nullptr; item = item->next) {
        if (Collected(item)) {
            continue;
        }
        const float x = item->node.position.x;
        if (x >= choice->lookAhead + 30.0f) {
            continue;
        }
        const float distance = Distance(p, PositionOf(item));
        // Items that scroll away before they can be reached.
        if (choice->reachable != 0 && (x < kLeftSide || (x < p.x && distance > 2.0f * (x - kLeftSide)))) {
            continue;
        }
        // At weight 1, lying 100 further left costs 20 more, while close neighbours bring the cost
        // down.
        const float cost = choice->left * 0.2f * (kEntryX - x) + distance - choice->cluster * Cluster(item) +
                           choice->danger * Danger(p, item);
        // The cost can be negative because of the cluster term, so the first candidate is taken by
        // the null test and not by a starting value.
        if (best == nullptr || cost < bestCost) {
            best = item;
            bestCost = cost;
        }
    }
    return best;
}

// Flies towards entry->target, or away from enemies when avoid is set and one is in range. With
// avoid at 0 enemies are ignored.
void Mg00_AiWander(Mg00PlayerEntry* entry, int32_t avoid) {
    Vec3f& v = VelocityOf(entry);
    const Vec2 p = PositionOf(entry->object);
    Vec2 offset{0.0f, 0.0f};
    const Mg00Vec2 push = avoid != 0 ? Mg00_AiAvoidVector(entry) : Mg00Vec2{0.0f, 0.0f};
    if (push.x != 0.0f || push.y != 0.0f) {
        offset = Vec2{Clamp(push.x, MaxThrust()), push.y};
        v.x += offset.x;
        if (push.y > 0.0f) {
            v.y += Flap();
        }
    } else {
        // Outside the wander box the flyer heads back to its edge.
        const float aimX = p.x < kWanderLeft ? kWanderLeft : entry->target[0];
        const float aimY = p.y < kWanderBottom ? kWanderBottom : p.y > kWanderTop ? kWanderTop : entry->target[1];
        offset = Vec2{aimX - p.x, aimY - p.y};
    }
    const float near = Body();
    // The offset is already worked out, so a new target takes effect on the next frame.
    if (std::fabs(entry->target[0] - p.x) < near && std::fabs(entry->target[1] - p.y) < near) {
        entry->target[0] = kWanderLeft + Unit() * kWanderWidth;
        entry->target[1] = kWanderBottom + Unit() * kWanderHeight;
        entry->timer = 0;
    }
    // After a push from an enemy this gives it a second time.
    v.x += Clamp(offset.x, MaxThrust());
    // After a push upwards this can be a second flap: with a flap of 8, a v.y of -10 goes to -2
    // and then to 6.
    if (offset.y > 0.0f && v.y < Flap()) {
        v.y += Flap();
    }
    LimitSpeed(v);
}

// Aims past the leading person, on the line through both, so the flyer doesn't slow down on
// reaching them. With a Body() of 10 and radii of 7, a leader 100 to the right is aimed at as 170.
void Mg00_AiChase(Mg00PlayerEntry* entry, float radii) {
    const MgObj* leader = Mg00_LeadingHuman(entry);
    if (leader == nullptr) {
        Mg00_AiSeekItem(entry);
        return;
    }
    if (Flee(entry)) {
        return;
    }
    Vec3f& v = VelocityOf(entry);
    const Vec2 p = PositionOf(entry->object);
    const Vec2 l = PositionOf(leader);
    const Vec2 toward = Normalised(Vec2{l.x - p.x, l.y - p.y});
    const Vec2 aim{l.x + radii * Body() * toward.x, l.y + radii * Body() * toward.y};
    // There is no neutral case: with aim.x equal to p.x, as when both are in the same place, the
    // thrust goes left.
    v.x += aim.x > p.x ? MaxThrust() : -MaxThrust();
    if (aim.y > p.y) {
        v.y += Flap();
    }
    LimitSpeed(v);
}

// Presses towards the leading person from afar but turns to items once within three bodies on both
// axes. That test comes before Flee because item seeking does its own avoiding.
void Mg00_AiHarass(Mg00PlayerEntry* entry) {
    const MgObj* leader = Mg00_LeadingHuman(entry);
    if (leader == nullptr) {
        Mg00_AiSeekItem(entry);
        return;
    }
    const Vec2 p = PositionOf(entry->object);
    const Vec2 l = PositionOf(leader);
    const float near = 3.0f * Body();
    if (std::fabs(l.x - p.x) < near && std::fabs(l.y - p.y) < near) {
        Mg00_AiSeekItem(entry);
        return;
    }
    if (Flee(entry)) {
        return;
    }
    Vec3f& v = VelocityOf(entry);
    v.x += Clamp(l.x - p.x, MaxThrust());
    if (l.y > p.y) {
        v.y += Flap();
    }
    LimitSpeed(v);
}

} // extern "C"
