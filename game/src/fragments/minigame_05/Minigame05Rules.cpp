// Mini-game 5's rules: the lamp cycle and the choice of lamp and button, a human's press in the
// three input modes, judging and scoring, the win, the computer players' plans, and the creature
// callback that reads and poses each press.

#include "game/fragments/minigame_05/Minigame05.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/graphics/Animation.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame05Internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace Mg05;

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint16_t kCUp = 0x0008;
constexpr std::uint16_t kCDown = 0x0004;
constexpr std::uint16_t kCLeft = 0x0002;
constexpr std::uint16_t kCRight = 0x0001;
constexpr std::int32_t kButtonRepeatCaps[5] = {20, 231, 20, 80, 174};
constexpr std::int32_t kComboCap = 32;

std::int32_t RandomLib() {
    // Below 2^30, so a signed remainder of it is never negative.
    return static_cast<std::int32_t>(Random_LibNext());
}

// Draws again until the lamp differs from g.next, the one about to be lit, so no lamp is lit twice
// running. A refused pattern entry is still used up: the position has moved on, and a wrap to 0
// picks a new row.
std::int32_t NextLamp() {
    Mg05Game& g = gMg05;
    std::int32_t lamp = 0;
    do {
        if (g.randomType == 1) {
            const std::uint32_t d = Random_LibNext() % 1000;
            lamp = d < 250 ? 1 : d < 500 ? 2 : d < 750 ? 3 : 4;
        } else {
            if (g.patternPosition == 0) {
                g.patternRow = static_cast<std::int32_t>(Random_LibNext() % 24);
            }
            lamp = gMg05LampPatterns[g.patternRow][g.patternPosition];
            g.patternPosition = (g.patternPosition + 1) & 3;
        }
    } while (lamp == g.next);
    return lamp;
}

// Returns the button for the lamp after next. In input mode 1 it is A for every lamp; otherwise it
// is drawn, and the repeat rule at the end may put the previous button back.
std::int32_t NextButton() {
    Mg05Game& g = gMg05;
    std::int32_t button = MG05_BUTTON_A;
    if (g.input == 1) {
        g.sharedButtons = 1;
    } else {
        const std::int32_t r = static_cast<std::int32_t>(Random_Next() % 101);
        const std::int32_t amount = 1 + (g.levelIndex < 3 ? 1 : 0);
        // r runs from 0 to 100 and the balance pulls the draw back to the rarer button. One A at
        // level index 0 adds 2, so the next A needs r below 20; at 4 the limit is -10 and only B
        // can come. The balance counts what was drawn, even when the repeat rule then replaces it.
        button = r < 50 - 15 * g.abBalance ? MG05_BUTTON_A : MG05_BUTTON_B;
        g.abBalance += button == MG05_BUTTON_A ? amount : -amount;
    }
    // nextButton is 0 only before the first lamp, when there is nothing to repeat. After that a
    // different draw is taken only once buttonRepeat has reached the level's number, 20 at index
    // 0; until then the old button stays and the count grows.
    if (g.nextButton != 0) {
        const std::int32_t cap = kButtonRepeatCaps[std::clamp(g.levelIndex, 0, 4)];
        if (button == g.nextButton) {
            g.buttonRepeat += 1;
        } else if (g.buttonRepeat < cap) {
            button = g.nextButton;
            g.buttonRepeat += 1;
        } else {
            g.buttonRepeat = 0;
        }
    }
    return button;
}

// The divisor a computer's reaction is drawn with, by its level and temperament.
std::int32_t ReactionDivisor(std::int32_t level, std::int32_t temperament) {
    // Rows are levels 1 to 4, and the last column serves any temperament outside 0 to 4. Level 2
    // with temperament 3 takes 70 off the base divisor. The level is not checked here; Plan clamps
    // it first.
    static constexpr std::int32_t kLess[4][6] = {
        {0, 10, 30, 40, 50, 100}, {0, 20, 40, 70, 90, 100}, {0, 20, 30, 40, 50, 70}, {0, 10, 30, 40, 50, 100}};
    const std::int32_t t = temperament >= 0 && temperament <= 4 ? temperament : 5;
    return gMg05.reactionDivisor - kLess[level - 1][t];
}

// A divisor of 0 or below divides by 10, as level 3's rule does.
std::int32_t Divide(std::int32_t b, std::int32_t divisor) {
    return b / (divisor > 0 ? divisor : 10);
}

// Fixes when a computer will act and what it will pick. The delay is the base plus a random b of 0
// to 398 over a divisor, so a larger divisor means a quicker player: b 300 over 46 adds 6 frames.
// The current cycleFrame is added because a plan can be made in mid-cycle.
void Plan(std::int32_t p) {
    Mg05Game& g = gMg05;
    Mg05PlayerState& pl = g.players[p];
    pl.planned = 1;
    const std::int32_t b = RandomLib() % 399;
    const std::int32_t f = g.computerFactor;
    const std::int32_t base = g.reactionBase;
    const std::int32_t level = std::clamp(g.com[p], 1, 4);
    const std::int32_t divisor = ReactionDivisor(level, pl.temperament);
    // A reaction later than this frame may come when the lamp has already changed. The grace given
    // for it lets ApplyChoice count one choice of an unlit lamp as a hit.
    const std::int32_t late = g.switchFrame - pl.announceOffset;
    switch (level) {
    case 1:
        pl.reactFrame = base + Divide(b, divisor + 8 * f) + g.cycleFrame;
        pl.grace = late < pl.reactFrame && (b > 9 || f > 6) ? 1 : 0;
        break;
    case 2:
        pl.reactFrame = Divide(b, divisor + 10 * f) + base + g.cycleFrame;
        pl.grace = b >= 30 && late < pl.reactFrame ? 1 : 0;
        break;
    case 3: {
        // Below factor 8 the two 150s cancel and leave divisor + 20 * f. From 8 on the divisor
        // loses 150, and if that takes it to 0 or below, Divide uses 10 instead.
        const std::int32_t v = divisor + (f < 8 ? 20 * f + 150 : 0) - 150;
        pl.reactFrame = base + Divide(b, v) + g.cycleFrame - (f > 7 ? 1 : 0);
        pl.grace = late < pl.reactFrame && (f < 7 ? b >= 100 : b >= 50) ? 1 : 0;
        break;
    }
    default:
        pl.reactFrame = Divide(b, divisor + 25 * f) + base + g.cycleFrame;
        pl.grace = 0;
        break;
    }
    pl.choice = static_cast<std::int32_t>(Random_Next() & 3) + 1;
}

// Gives 1 for up, 2 for down, 3 for right, 4 for left and 0 for none. The direction buttons win
// over the stick. The stick must pass 10 on its longer axis, and a tie goes to the vertical one: x
// -11 with y 11 gives up.
std::int32_t DirectionOf(const PadState* pad) {
    const std::uint16_t held = pad->held;
    if ((held & (kUp | kDown | kLeft | kRight)) != 0) {
        return (held & kUp) != 0 ? 1 : (held & kDown) != 0 ? 2 : (held & kRight) != 0 ? 3 : 4;
    }
    const std::int32_t x = pad->rawX;
    const std::int32_t y = pad->rawY;
    if (std::abs(y) < std::abs(x)) {
        return x < -10 ? 4 : x > 10 ? 3 : 0;
    }
    return y < -10 ? 2 : y > 10 ? 1 : 0;
}

} // namespace

extern "C" {

void Minigame05_StepPlay(void) {
    Mg05Game& g = gMg05;
    g.tick += 1;
    g.cycleFrame += 1;
    std::int32_t found = 0;
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        g.winners[p] = 0;
        // The loop goes on after a winner, so players who reach the goal on the same frame all
        // win. One marked as losing by an earlier winner is set back to the win animation when its
        // own turn comes.
        if (g.players[p].power < g.goal) {
            continue;
        }
        MgTimer_Stop();
        g.resultsFrame = 0;
        g.mode = MG05_MODE_RESULTS;
        g.winners[p] = 1;
        g.players[p].anim = MG05_ANIM_WIN;
        g.players[p].animRequest = 1;
        for (std::int32_t q = 0; q < MG05_PLAYERS; ++q) {
            Mg05PlayerState& other = g.players[q];
            if (other.anim != MG05_ANIM_WIN) {
                other.loserAnim = 6;
                other.anim = MG05_ANIM_LOSING;
                other.animRequest = 1;
                HideMarker(q);
            }
            other.blink = 0;
        }
        if (++found == MG05_PLAYERS) {
            g.allWon = 1;
            for (Mg05PlayerState& pl : g.players) {
                pl.anim = MG05_ANIM_WIN;
            }
            break;
        }
    }
    if (g.cycleFrame == g.announceFrame && g.next >= 1 && g.next <= MG05_LAMPS) {
        g.lampAnimState[g.next - 1] = 2;
        g.lampButton[g.next - 1] = g.nextButton;
        Sound_PlayEffect(12035);
    }
    if (g.cycleFrame == g.switchFrame - 8 && g.litLamp >= 1 && g.litLamp <= MG05_LAMPS) {
        g.lampAnimState[g.litLamp - 1] = 1;
    }
    // The new cycle must start before the planning below: it clears the computers' plans and
    // resets cycleFrame, and the fresh plans are built on both the new frame count and the new
    // switchFrame.
    if (g.cycleFrame > g.switchFrame) {
        Minigame05_StartLampCycle();
    }
    Minigame05_PlanComputers();
}

void Minigame05_StartLampCycle(void) {
    Mg05Game& g = gMg05;
    const std::int32_t r = RandomLib() % 30;
    // The division takes 8 to 13 frames off the switch time. With a switch time of 60, r 12 and an
    // overlap of 10, the switch falls on frame 50 and the next lamp is announced on frame 35.
    g.switchFrame = g.switchTime - (40 + r) / 5;
    if (g.tick > 9) {
        g.announceFrame = g.switchFrame - g.overlapTime - 5;
    } else {
        // The first cycle: k is 1 for level index 0 and the overlap time for index 1; the higher
        // indexes take 1 as index 0 does.
        const std::int32_t k = g.levelIndex == 1 ? g.overlapTime : 1;
        g.announceFrame = g.switchFrame + k - g.overlapTime;
    }
    g.cycleFrame = 0;
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        if (IsComputer(p)) {
            g.players[p].planned = 0;
            g.players[p].reactFrame = 0;
        }
    }
    Minigame05_ChooseLamp();
}

// Moves the announced lamp to lit and stores the newly drawn one as next. Both draws come first
// because they compare against the old next and nextButton.
void Minigame05_ChooseLamp(void) {
    Mg05Game& g = gMg05;
    const std::int32_t lamp = NextLamp();
    const std::int32_t button = NextButton();
    if (g.next != 0) {
        if (g.litLamp >= 1 && g.litLamp <= MG05_LAMPS) {
            // g.lamp is indexed from 1 by lamp number, while lampButton and lampAnimState are
            // indexed from 0.
            g.lamp[g.litLamp] = 0;
            if (g.input == 0) {
                g.lampButton[g.litLamp - 1] = 0;
            }
        }
    } else {
        // On the first call nothing has been announced, so a lamp other than the drawn one is made
        // up, announced and lit at once. It shares its button with the lamp that follows.
        std::int32_t first = 0;
        do {
            first = static_cast<std::int32_t>(Random_LibNext() % 4) + 1;
        } while (first == lamp);
        g.next = first;
        g.nextButton = button;
        g.lampAnimState[first - 1] = 2;
        Sound_PlayEffect(12035);
    }
    g.litLamp = g.next;
    g.litButton = g.nextButton;
    g.lamp[g.litLamp] = g.litButton;
    g.lampButton[g.litLamp - 1] = g.litButton;
    g.next = lamp;
    g.nextButton = button;
}

void Minigame05_PlanComputers(void) {
    for (std::int32_t p = 0; p < MG05_PLAYERS; ++p) {
        if (IsComputer(p) && gMg05.players[p].planned == 0) {
            Plan(p);
        }
    }
}

// Returns 1 on the frame a player acts. For a human the latch makes one press out of a hold: every
// button the mode reads must be let go before another counts, so adding B while A is held does
// nothing.
int32_t Minigame05_ReadInput(const PadState* pad, int32_t p) {
    Mg05Game& g = gMg05;
    Mg05PlayerState& pl = g.players[p];
    if (IsComputer(p)) {
        return pl.reactFrame < g.cycleFrame ? 1 : 0;
    }
    const std::uint16_t held = pad->held;
    if (g.input == 2) {
        if ((held & (kCUp | kCDown | kCLeft | kCRight)) == 0) {
            pl.latch = 0;
            return 0;
        }
        if (pl.latch != 0) {
            return 0;
        }
        pl.latch = 1;
        pl.choice = (held & kCUp) != 0 ? 1 : (held & kCDown) != 0 ? 2 : (held & kCRight) != 0 ? 3 : 4;
        return 1;
    }
    if ((held & (kButtonA | kButtonB)) == 0) {
        pl.latch = 0;
        return 0;
    }
    if (pl.latch != 0) {
        return 0;
    }
    pl.sincePress = 1;
    if (g.input == 0) {
        pl.buttonUsed = (held & kButtonA) != 0 ? MG05_BUTTON_A : MG05_BUTTON_B;
    }
    pl.latch = 1;
    pl.reactFrame = g.cycleFrame;
    // With no direction given the choice is 0. The press still returns 1, but ApplyChoice ignores
    // it, so it neither scores nor misses.
    pl.choice = DirectionOf(pad);
    return 1;
}

void Minigame05_ApplyChoice(int32_t p) {
    Mg05Game& g = gMg05;
    Mg05PlayerState& pl = g.players[p];
    if (pl.choice < 1 || pl.choice > MG05_LAMPS) {
        return;
    }
    const std::int32_t button = g.lamp[pl.choice];
    bool hit = false;
    if (button != 0) {
        // Only a human in input mode 0 has to match the button. If lamp 2 is lit for B, choosing
        // it with A misses there but hits in the other modes. The lamp stays lit after a hit, so
        // another player can still score on it.
        hit = g.input != 0 || IsComputer(p) || pl.buttonUsed == button;
        if (IsComputer(p)) {
            pl.planned = 0;
        }
    } else if (pl.grace != 0) {
        hit = true;
        pl.grace = 0;
    } else if (IsComputer(p)) {
        pl.planned = 0;
    }
    if (hit) {
        pl.power += 1;
        pl.hitResult = 1;
        pl.combo = std::min(pl.combo + 1, kComboCap);
    } else {
        pl.hitResult = -1;
        pl.combo = 1;
    }
    if (button != 0) {
        Minigame05_SpawnHitPuffs(p);
    }
}

void Minigame05_PoseChoice(SceneObject* creature, int32_t p) {
    Mg05Game& g = gMg05;
    Mg05PlayerState& pl = g.players[p];
    static constexpr std::int32_t kPoses[MG05_LAMPS] = {3, 4, 1, 2};
    pl.reaching = 1;
    if (pl.choice >= 1 && pl.choice <= MG05_LAMPS) {
        SceneObject* marker = &g.reachMarkers[p];
        Minigame05_ReachPosition(p, pl.choice, &marker->position.x, &marker->position.y);
        marker->scale = Vec3f{6.0f, 6.0f, 1.0f};
        // The values 1 to 4 of anim are the choice being reached for, so choosing the same lamp
        // again during a reach does not restart the pose or its sound.
        if (pl.anim != pl.choice) {
            pl.anim = pl.choice;
            PlayPose(creature, kPoses[pl.choice - 1], kPoses[pl.choice - 1]);
            Obj_SetTexAnimFrame(creature, 0);
            Sound_PlayEffectVariant(12036 + p, p);
        }
    } else {
        pl.reaching = 0;
        HideMarker(p);
    }
    if (pl.hitResult == -1) {
        // The miss replaces the reach just set up. missPose asks StepCreatureAnim to start the
        // miss animation on a later call.
        pl.missPose = 1;
        pl.reaching = 0;
        HideMarker(p);
        pl.anim = MG05_ANIM_MISS;
    }
}

void Minigame05_StepCreatureAnim(SceneObject* creature, int32_t p) {
    Mg05Game& g = gMg05;
    Mg05PlayerState& pl = g.players[p];
    if (pl.anim >= 1 && pl.anim <= 4) {
        // Stepping back from frame 12 to 11 holds the arm out. For a human this lasts until
        // sincePress reaches 21; then the animation runs to its end and the creature goes idle.
        if (AnimFrame(creature) == 12 && (pl.sincePress < 21 || IsComputer(p)) && pl.choice != 0) {
            Obj_SetAnimFrame(creature, 11);
            Obj_SetTexAnimFrame(creature, 11);
        }
        if (MgObj_IsAnimDone(creature) != 0) {
            pl.anim = MG05_ANIM_IDLE;
            pl.hitResult = 0;
            Obj_SetTexAnimFrame(creature, 0);
            PlayPose(creature, 0, 0);
            HideMarker(p);
        }
    } else if (pl.anim == MG05_ANIM_MISS) {
        // A miss has two stages. While missPose is set the pose has yet to start, and with
        // missInterpolation on it waits for the current animation to finish. Once it is cleared,
        // the end of the miss pose brings back idle.
        if (pl.missPose != 0) {
            if (g.missInterpolation != 0 && MgObj_IsAnimDone(creature) == 0) {
                return;
            }
            PlayPose(creature, 10, 10);
            Obj_SetAnimFrame(creature, 0);
            Obj_SetTexAnimFrame(creature, 0);
            Sound_PlayEffectVariant(12040, p);
            pl.missPose = 0;
        } else if (MgObj_IsAnimDone(creature) != 0) {
            pl.anim = MG05_ANIM_IDLE;
            // A plan made during the miss may have a reaction frame that has already passed, so it
            // is dropped and the computer plans anew.
            pl.planned = 0;
            Obj_SetTexAnimFrame(creature, 0);
            PlayPose(creature, 0, 0);
        }
    }
}

int32_t Minigame05_UpdateCreature(int32_t event, SceneNode* node) {
    Mg05Game& g = gMg05;
    if (event != 2 || g.mode != MG05_MODE_PLAY) {
        return 0;
    }
    const auto p = static_cast<std::int32_t>(node->callbackArg & 3);
    auto* creature = reinterpret_cast<SceneObject*>(node);
    Mg05PlayerState& pl = g.players[p];
    if (g.paused != 0) {
        // Latching during a pause keeps a button still held at its end from counting as a press.
        pl.latch = 1;
        return 0;
    }
    Obj_SetAnimSpeed(creature, 0x10000);
    if (pl.sincePress > 0) {
        pl.sincePress += 1;
    }
    Minigame05_StepCreatureAnim(creature, p);
    // hitResult is cleared before input is read, so PoseChoice sees only this frame's judgement
    // and an old miss is not posed twice.
    pl.hitResult = 0;
    // No input is read during a miss, so the latch does not change either: a button let go and
    // pressed again before the miss ends must be released once more.
    if (pl.anim == MG05_ANIM_MISS) {
        return 0;
    }
    if (pl.anim >= 1 && pl.anim <= 4) {
        Sound_PlayEffectVariant(8203 + 256 * p, p);
    }
    pl.reaching = 0;
    if (Minigame05_ReadInput(&gPadStates[p], p) != 0) {
        Minigame05_ApplyChoice(p);
        Minigame05_PoseChoice(creature, p);
    } else {
        HideMarker(p);
    }
    return 0;
}

} // extern "C"
