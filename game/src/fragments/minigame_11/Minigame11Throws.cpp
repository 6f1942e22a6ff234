// Mini-game 11's throws: what each throw holds, when it comes and its feints, the items and what
// they do to the players in the centre, and where a blown-off player lands.

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/audio/SoundEffects.h"
#include "game/graphics/Animation.h"

#include "Minigame11Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

using namespace Catch;

// Sets up each throw and settles what its items do to the players. CatchRound_SetupThrow draws the
// item, the throw frame and the feints, then has the plans made from that state. Once spawned, an
// item carries its kind as decimal digits in word0, and CatchItem_Update checks the centre for
// players on each step. Food ends at the first catch, a bundle when it is empty, and a bomb stays
// until the thrower is idle. Results go into gCatchVars as scores, states and the resolved flag,
// while the pictures come from the spawn functions for pieces, blasts and smoke.
constexpr float kLandingRadius = 180.0f;
constexpr float kLandingClearance = 30.0f;
// In radians. One step moves the landing 2.88 units round the circle, so it takes 11 steps to get
// 30 units clear of a player.
constexpr float kLandingStep = 0.016f;
// More steps than a whole turn: the clearances of four players cannot cover the circle.
constexpr std::int32_t kLandingTries = 400;
constexpr Vec3f kItemPlaces[CATCH_BUNDLES] = {
    {0.0f, 0.0f, 0.0f}, {-4.46f, -10.0f, 0.0f}, {4.46f, -10.0f, 0.0f}};
constexpr std::int32_t kSmokeCounts[] = {25, 28, 31, 40, 43};

struct ItemCode {
    std::int32_t itemClass, subtype, position, animation;
};

ItemCode Decode(std::int32_t code) {
    // Code 1021 gives class 1, subtype 0, position 2 and animation 1. The position is clamped
    // because it indexes bundlePieces; the other digits are passed on as they are.
    return ItemCode{code / 1000, code / 100 % 10, std::clamp(code / 10 % 10, 0, CATCH_BUNDLES - 1),
                    code % 10};
}

// Serves both ChooseThrowFrame and CatchGame_IsLandingBlocked, so a state added here delays throws
// and also blocks landing places.
bool OffTheRing(std::int32_t state) {
    return InSet(state, {CATCH_STATE_WAIT, CATCH_STATE_BLOWN, CATCH_STATE_DOWN, CATCH_STATE_GET_UP});
}

std::int32_t DrawClass(std::int32_t throwIndex, std::int32_t level) {
    // The first throw on the low levels has no bomb: food two times in three, otherwise a bundle.
    // Later draws give food half the time, and a bundle or a bomb a quarter each.
    if (throwIndex == 0 && level <= 1) {
        return RandMod(3) < 2 ? CATCH_CLASS_FOOD : CATCH_CLASS_BUNDLE;
    }
    const std::int32_t r = RandMod(4);
    return r < 2 ? CATCH_CLASS_FOOD : r == 2 ? CATCH_CLASS_BUNDLE : CATCH_CLASS_BOMB;
}

void ChooseItem() {
    CatchVars& v = gCatchVars;
    if (v.throwIndex == CATCH_THROWS - 1) {
        // The last throw is always three bundles.
        v.itemClass = CATCH_CLASS_BUNDLE;
        v.itemSubtype = 1;
        std::fill(std::begin(v.bundlePieces), std::end(v.bundlePieces), CATCH_BUNDLE_PIECES);
        return;
    }
    std::int32_t c = 0;
    // Draws again when the class equals both of the last two, so after food and food the next is a
    // bundle or a bomb. The loop can end because each draw has at least two classes to choose
    // from.
    do {
        c = DrawClass(v.throwIndex, v.level);
    } while (c == v.classBeforeLast && c == v.lastClass);
    v.classBeforeLast = v.lastClass;
    v.lastClass = c;
    v.itemClass = c;
    v.itemSubtype = 0;
    if (c == CATCH_CLASS_BUNDLE) {
        // Just the first bundle is refilled; the other two counts are filled for the last throw
        // alone.
        v.bundlePieces[0] = CATCH_BUNDLE_PIECES;
    } else if (c == CATCH_CLASS_FOOD) {
        const std::int32_t r = RandMod(3);
        v.itemSubtype = r == 1 || r == 2 ? 1 : 0;
    }
}

void ChooseThrowFrame() {
    CatchVars& v = gCatchVars;
    // One throw in five from level 2 up comes early, at frames 30 to 50; the rest come at 60 to
    // 200.
    if (v.level >= 2 && RandMod(100) < 20) {
        v.throwFrame = 30 + RandMod(21);
    } else {
        v.throwFrame = 60 + RandMod(141);
    }
    // The thrower waits for players who are not riding the ring.
    for (const std::int32_t s : v.state) {
        if (OffTheRing(s)) {
            // Replaces the frame drawn above with 70 to 120, even an early one. Several such
            // players just draw again from the same range.
            v.throwFrame = 70 + RandMod(51);
        }
    }
}

void ChooseFeints() {
    CatchVars& v = gCatchVars;
    v.feints = 0;
    // Early throws get no feints. This also keeps the division below sound: at frame 60 with three
    // feints the span is 16, so RandMod still gets a positive 2.
    if (v.throwFrame < 60) {
        return;
    }
    const std::int32_t u = RandMod(100);
    // From level 2 the chances are 5% for three feints, 10% for two and 25% for one. Below that
    // they are 5% for two and 25% for one.
    if (v.level >= 2) {
        v.feints = u <= 4 ? 3 : u <= 14 ? 2 : u <= 39 ? 1 : 0;
    } else {
        v.feints = u <= 4 ? 2 : u <= 29 ? 1 : 0;
    }
    if (v.feints == 0) {
        return;
    }
    // Each feint gets its own stretch. For frame 60 and three feints they fall at 10-11, 26-27 and
    // 42-43. Feints stay at least 15 frames apart, and the last is at least 15 before the throw.
    const std::int32_t span = (v.throwFrame - 10) / v.feints;
    for (std::int32_t k = 0; k < v.feints; ++k) {
        v.feintFrames[k] = k * span + RandMod(span - 14) + 10;
    }
}

// The food flies to its catchers, the throw is resolved, and those who jumped in vain bounce back.
void CatchFood(MgObj* item, const ItemCode& code, std::uint32_t bits, std::int32_t catchers) {
    CatchVars& v = gCatchVars;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (v.radius[p] > CATCH_CENTRE_RADIUS) {
            if (v.state[p] == CATCH_STATE_JUMP || v.state[p] == CATCH_STATE_INTO_CENTRE) {
                v.nextState[p] = CATCH_STATE_BOUNCE;
            }
            continue;
        }
        // Each catcher gets the full points; they are not shared out.
        v.score[p] += code.subtype == 0 ? CATCH_FOOD_POINTS : CATCH_SMALL_FOOD_POINTS;
        // A full row still scores but stores no icon. rowCount is not advanced here.
        if (v.rowCount[p] < CATCH_ROW_ENTRIES) {
            v.rowIcons[p][v.rowCount[p]] = code.subtype;
        }
        v.catchMark[p] = 2;
        PlayAt(CATCH_SOUND_CATCH, p);
        v.nextState[p] = CATCH_STATE_EAT;
        // A lone catcher goes into its dive at once and eats afterwards; with several, just the
        // next state is set.
        if (catchers == 1) {
            v.state[p] = CATCH_STATE_DIVE;
        }
    }
    const Vec3f& at = item->node.position;
    CatchPiece_Spawn(0, code.subtype, bits, catchers, at.x, at.y, at.z);
    v.resolved = 1;
}

// One piece a step to each player in the centre; 1 once the bundle is empty.
bool TakePieces(MgObj* item, const ItemCode& code) {
    CatchVars& v = gCatchVars;
    // A reference into the shared count, so each piece taken is seen at once by the next player
    // and by the item's picture.
    std::int32_t& left = v.bundlePieces[code.position];
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        // Lower player numbers are served first: with two pieces left and three players in the
        // centre, the third gets none.
        if (v.radius[p] > CATCH_CENTRE_RADIUS || left <= 0) {
            continue;
        }
        v.score[p] += CATCH_PIECE_POINTS;
        if (v.rowCount[p] < CATCH_ROW_ENTRIES) {
            v.rowIcons[p][v.rowCount[p]] = CATCH_ICON_BUNDLE;
        }
        v.catchMark[p] = 2;
        v.pendingPieces[p] += 1;
        left -= 1;
        const Vec3f& at = item->node.position;
        CatchPiece_Spawn(1, code.subtype, gCatchPlayerBits[p], 1, at.x, at.y, at.z);
        v.nextState[p] = CATCH_STATE_EAT;
        // Pieces come on step after step, so the flag keeps the catch sound from starting again
        // with each one.
        if (v.catchSoundPlayed[p] == 0) {
            v.catchSoundPlayed[p] = 1;
            PlayAt(CATCH_SOUND_CATCH, p);
        }
    }
    if (left > 0) {
        return false;
    }
    v.resolved = 1;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (v.radius[p] > CATCH_CENTRE_RADIUS &&
            (v.state[p] == CATCH_STATE_JUMP || v.state[p] == CATCH_STATE_INTO_CENTRE)) {
            v.nextState[p] = CATCH_STATE_BOUNCE;
        }
    }
    return true;
}

// 1 when this blew the bomb: its first players.
bool BlowOff() {
    CatchVars& v = gCatchVars;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (v.radius[p] > CATCH_CENTRE_RADIUS) {
            continue;
        }
        v.state[p] = CATCH_STATE_BLOWN;
        float a = v.angle[p];
        // The state is already BLOWN, so the player's own old angle counts as taken and the search
        // moves at least 11 steps on. If the tries run out, the last angle is used.
        for (std::int32_t n = 0; n < kLandingTries && CatchGame_IsLandingBlocked(a) != 0; ++n) {
            a = WrapAngle(a + kLandingStep);
        }
        // Stored before the next player is handled, so that player's search keeps clear of this
        // landing place.
        v.angle[p] = a;
        v.offset[p] = WrapAngle(a - gCatchBaseAngles[p]);
        Sound_PlayEffect(CATCH_SOUND_BOMB);
    }
    // Players who reach a bomb that has already gone off are still blown away, but there is no
    // second blast and the count does not restart.
    if (v.bombCount != 0) {
        return false;
    }
    CatchBlast_Spawn(0);
    v.bombCount = 1;
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (v.radius[p] <= CATCH_CENTRE_RADIUS) {
            PlayAt(CATCH_SOUND_BOMB_HIT, p);
        }
    }
    return true;
}

void CountBomb() {
    CatchVars& v = gCatchVars;
    v.bombCount += 1;
    // The count rises by one a step and passes 25 once, so the throw is resolved and the clock
    // moved on a single time.
    if (v.bombCount == 25) {
        v.resolved = 1;
        v.clock = v.throwFrame + 100;
    }
    if (std::find(std::begin(kSmokeCounts), std::end(kSmokeCounts), v.bombCount) != std::end(kSmokeCounts)) {
        const float a = static_cast<float>(RandMod(360)) * (kTwoPi / 360.0f);
        // Puffs land on the ground, up to 35 units from the centre.
        const auto d = static_cast<float>(RandMod(36));
        CatchSmoke_Spawn(d * std::cos(a), 0.0f, d * std::sin(a));
    }
}

std::uint8_t BombFade(std::int32_t count) {
    if (count < 71) {
        return 159;
    }
    // Falls from 155 at count 71 to 3 at count 109. From 110 on the sum would be negative and wrap
    // in the byte, so 0 is returned.
    return count < 110 ? static_cast<std::uint8_t>(439 - 4 * count) : 0;
}

void EndItem(MgObj* item) {
    CatchVars& v = gCatchVars;
    // The count after the throw starts just once, so a second item ending in the same throw does
    // not restart it. An unresolved item is freed without starting it.
    if (v.resolved != 0 && v.postThrowCount == 0) {
        v.postThrowCount = 1;
    }
    MgObj_Free(&gCatchWork.itemPool, item);
}

} // namespace

extern "C" {

void CatchRound_SetupThrow(void) {
    ChooseItem();
    ChooseThrowFrame();
    // Must follow ChooseThrowFrame, since the feints are spread over the frames before the throw.
    // The plans come last, when item, frame and feints are settled.
    ChooseFeints();
    for (CatchPlan& plan : gCatchVars.plans) {
        CatchCpu_PlanThrow(&plan);
    }
}

MgObj* CatchItem_Spawn(int32_t position, int32_t itemClass, int32_t subtype, int32_t animation) {
    MgObj* item = MgObj_Alloc(&gCatchWork.itemPool, &CatchItem_Update);
    if (item == nullptr) {
        return nullptr;
    }
    const std::int32_t place = std::clamp(position, 0, CATCH_BUNDLES - 1);
    // The code has to be stored before CatchItem_Show, which reads class, subtype and animation
    // from word0.
    item->word0 = CatchItem_Code(itemClass, subtype, place, animation);
    CatchItem_Show(item);
    item->node.position = kItemPlaces[place];
    return item;
}

void CatchItem_Update(void) {
    MgObj* item = MgCurrentObj;
    if (item == nullptr) {
        return;
    }
    CatchVars& v = gCatchVars;
    ItemCode code = Decode(item->word0);
    // Changing the animation digit to 1 makes this happen once per item. The step ends here
    // because the decoded copy still holds the old digit.
    if (v.throwerState == CATCH_THROWER_PRESENT && code.animation == 0) {
        // Taken back with the next presentation: the same item, now after it.
        item->word0 = CatchItem_Code(code.itemClass, code.subtype, code.position, 1);
        CatchItem_Show(item);
        return;
    }
    if (v.bombCount > 0) {
        item->node.alpha = BombFade(v.bombCount);
    }
    std::uint32_t bits = 0;
    const std::int32_t catchers = PlayersInCentre(&bits);
    bool ended = false;
    bool blown = false;
    if (catchers > 0) {
        switch (code.itemClass) {
        case CATCH_CLASS_FOOD:
            CatchFood(item, code, bits, catchers);
            ended = true;
            break;
        case CATCH_CLASS_BUNDLE:
            ended = TakePieces(item, code);
            // Set again after the pieces are taken, so the picture shows the new count.
            Obj_SetTexAnimFrame(&item->node, std::clamp(9 - v.bundlePieces[code.position], 0, 9));
            break;
        case CATCH_CLASS_BOMB:
            blown = BlowOff();
            break;
        default:
            break;
        }
    }
    // The step that sets off the bomb leaves the count at 1; counting starts on the next one.
    if (v.bombCount > 0 && !blown) {
        CountBomb();
    }
    // An idle thrower clears away whatever is left, such as a bomb, a missed item or a bundle that
    // still has pieces.
    if (ended || v.throwerState == CATCH_THROWER_IDLE) {
        EndItem(item);
    }
}

int32_t CatchGame_IsLandingBlocked(float angle) {
    const CatchVars& v = gCatchVars;
    const float x = kLandingRadius * std::cos(angle);
    const float y = kLandingRadius * std::sin(angle);
    // Players are compared by their angle on the landing circle, not by where they are now, so one
    // still in the air already holds its place. Riders on the ring do not block.
    for (std::int32_t p = 0; p < CATCH_PLAYERS; ++p) {
        if (!OffTheRing(v.state[p])) {
            continue;
        }
        const float dx = x - kLandingRadius * std::cos(v.angle[p]);
        const float dy = y - kLandingRadius * std::sin(v.angle[p]);
        if (dx * dx + dy * dy < kLandingClearance * kLandingClearance) {
            return 1;
        }
    }
    return 0;
}

} // extern "C"
