// Mini-game 2's rules: the drop's timing and fall, the carriers and the bar, the judgement of a
// cut with its points and penalties, the falling halves, the reveal and counting after each drop,
// the round end, the results and the computer players' cut plans.

#include "game/fragments/minigame_02/Minigame02.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgDemo.h"
#include "game/fragments/pulse_highlights/MgPulse.h"
#include "game/graphics/Animation.h"
#include "port/runtime/GameLibrary.h"

#include "Minigame02Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace Mg02;

// Runs the rounds: a bar drops past a line, each player cuts it, and the cut is scored by how
// close it comes to a target frame. Carriers lift the bars and arm the drop, StepDropTimer
// releases it, StepPlay advances the fall, and UpdateCreature turns a press or a computer's
// planned frame into a JudgeCut call. The phase field takes a round from banner to armed to
// falling; revealState then leads from the risers through counting to EndRound. All of this lives
// in gMg02, partly stepped by scene callbacks, so the order within a frame matters. The fall is a
// closed formula of the drop frame, which lets judging, planning and the target use heights of
// later frames.
constexpr float kGravity = 4.9f;
// Heights for the eighteen frames after a carrier reaches the top in mode 3: it overshoots to 718
// and settles at 674. StepCarriers stops its counter at 18 to stay inside the table.
constexpr std::int32_t kCarrierBounce[18] = {698, 705, 710, 714, 717, 718, 717, 716, 715,
                                             713, 710, 706, 702, 698, 693, 687, 680, 674};
// Eight frames of overshoot around the resting height of -100, which UpdateRisers sets once the
// table is done.
constexpr std::int32_t kRiserBounce[8] = {-95, -90, -86, -83, -83, -86, -90, -99};
constexpr std::uint16_t kButtonA = 0x8000;

float Unit(std::uint32_t draw) {
    return static_cast<float>(static_cast<double>(draw) * 0x1p-32);
}

float NativeLength() {
    // Bar scales are lengths divided by this. When the data gives no length the current one stands
    // in, which makes the scale 1 instead of dividing by zero.
    return gMg02Data.nativeBarLength != 0.0f ? gMg02Data.nativeBarLength : gMg02.barLength;
}

std::int32_t LibNext() {
    // Below 2^30, so a signed remainder of it is never negative.
    return static_cast<std::int32_t>(Random_LibNext());
}

std::int32_t QualityClass(std::int32_t points) {
    // Class 1 covers 1 to 13 points, class 2 covers 14 to 19, class 3 is 20 and up, and 0 is no
    // score.
    return points <= 0 ? 0 : points < 14 ? 1 : points < 20 ? 2 : 3;
}

// The height of the bar's lower end n drop frames on, for the formulas that take 4.9.
float HeightAt(std::int32_t frames) {
    const float f = static_cast<float>(frames);
    // From 138 at speed 0.6, frame 6 gives 138 - 4.9 * 0.36 * 36, about 74.5. StepPlay adds the
    // speed to t once per drop frame, so its t * t form reaches the same heights.
    return gMg02.startHeight - kGravity * gMg02.fallSpeed * gMg02.fallSpeed * f * f;
}

void PlayVariant(std::int32_t id, std::int32_t p) {
    Sound_PlayEffectVariant(id, p);
}

// Closes a round and sets up the next drop or the results. The round number goes up first, since
// both the choice between the two and ResetRound come after it. With five rounds, numbered from 0,
// the step to 5 ends the game.
void EndRound() {
    Mg02Game& g = gMg02;
    g.dropHeight = g.startHeight;
    g.t = 0.0f;
    g.phase = MG02_PHASE_BANNER;
    g.round += 1;
    const bool more = g.round < g.rounds;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        Mg02PlayerState& pl = g.players[p];
        g.fallTimers[p] = 0.0f;
        // One draw from 0 to 10 tilts the next bar both ways: its size sets the sign of x and its
        // parity the sign of z. A 3 gives -384 and -96, an 8 gives 1024 and 256.
        const auto r = static_cast<std::int32_t>(Random_Next() % 11);
        SceneObject& bar = g.bars[p];
        bar.rotation.x = static_cast<std::int16_t>(r < 6 ? -128 * r : 128 * r);
        bar.rotation.z = static_cast<std::int16_t>((r & 1) != 0 ? -32 * r : 32 * r);
        SceneObject& lower = g.halves[p][0];
        SceneObject& upper = g.halves[p][1];
        lower.position.x = g.creatures[p].position.x;
        upper.position.z = 40.0f;
        lower.scale = bar.scale;
        upper.scale = bar.scale;
        pl.halfHeights[0] = pl.halfHeights[1] = 0;
        lower.rotation = Vec3s{0, 0, 0};
        pl.cutStatus = -1;
        // Points go in at once only when the popup did not finish; otherwise StepCounting has been
        // adding them one by one, and adding them here would count them twice.
        if (pl.counted == 0) {
            pl.total += pl.points;
        }
        if (more) {
            MgObj_AttachModel(&g.carriers[p], g.carrierModels[p]);
            MgObj_AttachModel(&g.caps[p], g.capModel);
        }
    }
    Minigame02_ResetRound();
    if (more) {
        Sound_PlayEffectWithArg(6918, 140);
    } else {
        Minigame02_ShowResults();
        // Set after ResetRound so that these values are the ones that stand while the results are
        // shown.
        g.dropHeight = -800.0f;
        g.phase = MG02_PHASE_RESULTS;
        g.state = MG02_STATE_RESULTS;
    }
}

// Slides the round banner in, holds it for 16 steps and slides it out again. State 5 is a restart
// request that falls back to state 0 on the next step.
void StepBanner() {
    Mg02Game& g = gMg02;
    switch (g.bannerState) {
    case 0:
        if (++g.bannerCounter == 30) {
            Sound_PlayMusic(18);
        }
        if (g.bannerY < 20) {
            g.bannerY += RoundHalfAway(2.0f * g.frameFactor);
            // The test is for exactly 0, so the steps from the starting height have to land on it
            // for the model to be attached.
            if (g.bannerY == 0) {
                MgObj_AttachModel(&g.banner, g.capModel);
            }
        } else {
            g.bannerState = 1;
            g.bannerCounter = 0;
        }
        break;
    case 1:
        if (++g.bannerCounter >= 16) {
            g.bannerState = 2;
        }
        break;
    case 2:
        if (g.bannerY >= -69) {
            g.bannerY -= RoundHalfAway(4.0f * g.frameFactor);
        }
        if (g.bannerY < -69) {
            Obj_DetachModel(&g.banner);
        }
        break;
    case 5:
        g.bannerState = 0;
        g.bannerCounter = 0;
        break;
    default:
        break;
    }
}

// The plan's first choice by level, with flip the level's share of a second draw.
std::int32_t FirstChoice(std::int32_t level, std::int32_t a, std::int32_t e, std::int32_t P, std::uint32_t flipDraw) {
    // The share runs from 0 to 200 and is compared with a limit per level: up to 30 at level 1, 40
    // at levels 2 and 3, 110 at level 4. Passing it aims late, otherwise the aim is early by the
    // same distance; the smaller a is, the further from P the choice lands.
    const std::uint32_t share = flipDraw % 201;
    switch (level) {
    case 1: {
        if (a >= e + 6) {
            return P;
        }
        const std::int32_t f = share <= 30 ? 1 : 0;
        if (a < e + 2) {
            return f != 0 ? P + 3 : P - 3;
        }
        if (a < e + 4) {
            return f != 0 ? P + 2 : P - 2;
        }
        return P + (2 * f - 1);
    }
    case 2: {
        if (a >= e + 8) {
            return P;
        }
        const std::int32_t f = share <= 40 ? 1 : 0;
        return a > e + 6 ? P + (2 * f - 1) : a > e + 4 ? P + (4 * f - 2) : a > e + 2 ? P + (6 * f - 3) : P + (8 * f - 4);
    }
    case 3: {
        if (a >= e + 8) {
            return P + 1;
        }
        const std::int32_t f = share <= 40 ? 1 : 0;
        return a >= e + 6 ? P + (2 * f - 1) : a >= e + 4 ? P + (4 * f - 2) : a > e ? P + (6 * f - 3) : P + (8 * f - 4);
    }
    default: {
        const std::int32_t f = share <= 110 ? 1 : 0;
        if (a > e + 9) {
            return P + 1;
        }
        if (a > e + 7) {
            return f != 0 ? P + 1 : P - 1;
        }
        if (a >= 6) {
            return f != 0 ? P + 2 : P - 2;
        }
        if (a >= 4) {
            return P + (6 * f - 3);
        }
        if (a == 3) {
            return P + (8 * f - 4);
        }
        return P + (10 * f - 5);
    }
    }
}

// Chooses the drop frame on which a computer player will cut. F is the first frame whose cut can
// count, P the exact one, and a a number from 0 to 9 where higher means closer to P. A first
// choice is pulled back towards the window by rules of the level, and then by the player's total.
std::int32_t Plan(std::int32_t p, std::int32_t level, std::int32_t a) {
    Mg02Game& g = gMg02;
    const Mg02PlayerState& pl = g.players[p];
    const std::int32_t F = g.framesToLine;
    const std::int32_t W = g.windowFrames;
    const std::int32_t P = F + g.targetOffset;
    const std::int32_t e = pl.temperament / 3;
    // Temperament raises the thresholds in FirstChoice by one for every three points, so a higher
    // value makes good aims rarer.
    const std::int32_t cap = gMg02Data.levelCaps[level];
    std::int32_t x = FirstChoice(level, a, e, P, Random_Next());
    switch (level) {
    case 1:
        if (x > P) {
            x = pl.temperament > 2 ? P - LibNext() % 3 - 1 : P - LibNext() % 2 - 1;
        }
        if (x < F) {
            // This can overshoot: with P only two frames after F, F + 3 is already past P. The
            // following block, for a above 2, brings such a choice back before P.
            x = F + LibNext() % 4;
        }
        if (a > 2) {
            if (x < F) {
                x = F + static_cast<std::int32_t>(Random_Next() % 3);
            }
            if (x > P) {
                x = P - static_cast<std::int32_t>(Random_Next() % 3) - 1;
            }
        }
        // Keeps a player near the level's cap from cutting exactly. With a cap of 60 and a total
        // of 51, 60 < 61 holds and the cut moves one or two frames early.
        if (x == P && cap < pl.total + 10) {
            x = P - LibNext() % 2 - 1;
        }
        break;
    case 2:
        if (a > 1) {
            if (x > P) {
                x = P - LibNext() % 4 - 1;
            }
            if (x < F) {
                x = F + 1 + LibNext() % 3;
            }
        }
        if (x < F) {
            x = F + 1 + LibNext() % 3;
        }
        if (x > F + W) {
            x = P + 1 + LibNext() % 3;
        }
        if (x == P && cap < pl.total + 10) {
            x = P - LibNext() % 2 - 1;
        }
        break;
    case 3:
        if (a >= 3) {
            if (x > F + W) {
                x = P - LibNext() % 2 - 1;
            }
            if (x < F) {
                x = F + 1 + LibNext() % 3;
            }
        }
        break;
    default:
        break;
    }
    if (g.round > 3) {
        // An estimate of what the cut would change: frames before P count as a gain, frames after
        // it as a loss, and anything outside the ten frames after F as -10. With a total of 3, a
        // cut at P + 5 comes to -2, so the plan moves to one to four frames before P.
        auto loss = [&] { return F < x && x < F + 10 ? P - x : -10; };
        if (pl.total + loss() <= 0 && (x < F || x > P)) {
            x = P - 1 - static_cast<std::int32_t>(Random_Next() & 3);
        }
        if (pl.total + loss() <= 0) {
            if (x < F) {
                x = F + 2 > P ? P - 2 : F + 2;
            }
            if (x > P) {
                x = P - 2;
            }
        }
    }
    // Over the cap the player cuts two to seven frames late on purpose, which costs a penalty.
    // This comes last so that it overrides the earlier corrections.
    if (cap < pl.total) {
        x = P + 2 + LibNext() % 6;
    }
    return x;
}

// Keeps a missed player locked out for a time by holding cutStatus at 0, then sets it to -1 so
// that a press counts again. The lock ends after 45 steps or when the reveal begins.
void StepMissSequence(std::int32_t p) {
    Mg02Game& g = gMg02;
    Mg02PlayerState& pl = g.players[p];
    if (pl.missCounter <= 0) {
        return;
    }
    pl.cutStatus = 0;
    // A miss made above the line waits at 1 until the bar comes down to 92, then turns to 2, which
    // hands the bar to its own tumble in UpdateBar. The counter stands still from then on, so that
    // lock lasts until the reveal.
    if (g.dropHeight <= 92.0f && pl.earlyMiss == 1) {
        pl.earlyMiss = 2;
    } else if (pl.earlyMiss != 2) {
        pl.missCounter += 1;
    }
    if (pl.missCounter > 45 || g.revealState == 1) {
        pl.missCounter = 0;
        pl.earlyMiss = 0;
        pl.cutStatus = -1;
    }
}

void LandingSounds(SceneObject* c, std::int32_t p) {
    const Mg02PlayerState& pl = gMg02.players[p];
    if (pl.modelBank != 55) {
        return;
    }
    const std::int32_t frame = AnimFrame(c);
    if ((pl.animState == 2 && frame == 33) || (pl.animState == 5 && (frame == 53 || frame == 60)) ||
        (pl.animState == 7 && (frame == 16 || frame == 22))) {
        PlayVariant(7940, p);
    }
}

void ShowCutParts(SceneObject* c, std::int32_t p) {
    Mg02Game& g = gMg02;
    const Mg02PlayerState& pl = g.players[p];
    SceneObject* effect = &g.cutEffects[p];
    // JudgeCut set effectFrame two frames ahead, to the moment the bar reaches the judged height,
    // so the halves appear where the bar is. The whole bar goes one frame later, which leaves no
    // frame with neither in view.
    if (g.dropFrame == pl.effectFrame) {
        MgObj_AttachModel(&g.halves[p][0], g.halfModels[p][0]);
        MgObj_AttachModel(&g.halves[p][1], g.halfModels[p][1]);
        MgObj_AttachModel(effect, g.effectModels[pl.quality == 3 ? 1 : 0]);
        Obj_SetAnimation(effect, 0);
        Obj_SetAnimSpeed(effect, 0x10000);
    } else if ((effect->node.flags & SCENE_NODE_ACTIVE) != 0 && AnimFrame(effect) >= 15) {
        Obj_DetachModel(effect);
    }
    if (g.dropFrame == pl.effectFrame + 1) {
        Obj_DetachModel(&g.bars[p]);
    }
    (void)c;
}

void FollowRisers() {
    Mg02Game& g = gMg02;
    // Stacks the bar and its halves on the riser, with models placed by their middles. For a
    // length of 375 cut at 100 and a riser at -100, the bar stands at 114, the lower half at -23
    // and the upper at 159.
    const std::int32_t l2 = static_cast<std::int32_t>(g.barLength) / 2;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        const float riser = g.risers[p].position.y;
        const std::int32_t d2 = g.players[p].cutDepth / 2;
        g.bars[p].position.y = riser + static_cast<float>(l2 + 27);
        g.halves[p][0].position.y = riser + static_cast<float>(d2 + 27);
        g.halves[p][1].position.x = g.creatures[p].position.x - 20.0f;
        g.halves[p][1].position.y = riser + static_cast<float>(d2 + 27 + l2 - 5);
    }
}

} // namespace

extern "C" {

// Solves the fall for the line and takes one frame off. From 138 to a line at 92 at speed 0.6, the
// root is 3.06 and the quotient 5.11, so the result is 4. Two frames later, frame 6, is the first
// one below the line, which is why callers add 2.
int32_t Minigame02_FramesToLine(void) {
    const Mg02Game& g = gMg02;
    const float rise = (g.startHeight - g.cutLine) / kGravity;
    const float frames = std::sqrt(std::max(rise, 0.0f)) / g.fallSpeed + 1.0f - 2.0f;
    // A tuned speed of 0 or a start below the line gives no frames rather than an undefined one.
    return std::isfinite(frames) ? static_cast<std::int32_t>(std::clamp(frames, -1.0e6f, 1.0e6f)) : 0;
}

// Counts how many cut frames from framesToLine on would be judged good. It starts at 2 because
// JudgeCut looks two frames ahead. In the example of 138, 92 and 0.6 with a length of 375 and a
// data gravity of 4.9, frames 6 to 15 qualify, which gives 10.
void Minigame02_CountWindowFrames(void) {
    Mg02Game& g = gMg02;
    const float k = gMg02Data.gravity * g.fallSpeed * g.fallSpeed;
    std::int32_t w = 0;
    for (std::int32_t i = 2; i <= 101; ++i) {
        const float n = static_cast<float>(g.framesToLine + i);
        const float h = g.startHeight - k * n * n;
        w += h >= g.windowLow && h <= g.cutLine ? 1 : 0;
    }
    g.windowFrames = w;
}

// Derives scale, offset and positions for the round from the mode: 1 reads a table row by round, 2
// uses fixed values, 3 keeps the tuned ones. The frame count and the target come after the switch,
// because they depend on the start height and speed it may change.
void Minigame02_ComputeGeometry(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    Minigame02_CountWindowFrames();
    switch (g.mode) {
    case 1: {
        const Mg02RoundRow& row = d.roundTable[std::clamp(g.round, 0, 9)];
        g.barLength = row.barLength;
        g.startHeight = row.startHeight;
        g.barOffset = row.barOffset;
        g.barScaleY = g.barLength / NativeLength();
        g.windowLow = g.cutLine - g.barLength - 10.0f;
        break;
    }
    case 2:
        g.barOffset = 190.0f;
        g.startHeight = 138.0f;
        g.barLength = 375.0f;
        g.fallSpeed = 0.6f;
        g.barScaleY = 375.0f / NativeLength();
        g.windowLow = g.cutLine - 385.0f;
        break;
    case 3:
        g.barScaleY = g.barLength / NativeLength();
        // The offset raises the model's origin above the bar's lower end, since dropHeight follows
        // that end. It grows with the scale, so a longer bar still has its lower end at dropHeight
        // plus the same 10.
        g.barOffset = g.barScaleY * 1000.0f + 10.0f;
        break;
    default:
        g.barScaleY = g.barLength / NativeLength();
        break;
    }
    g.framesToLine = Minigame02_FramesToLine();
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        const float x = PlayerX(p);
        g.creatures[p].position.x = x;
        g.creatures[p].position.y = g.baseHeight;
        g.carriers[p].position.x = x + static_cast<float>(d.carrierOffsets[p]);
        g.bars[p].position.x = x;
        g.bars[p].scale.y = g.barScaleY;
    }
    Minigame02_ChooseTarget();
}

// Picks how many frames past framesToLine the exact cut lies, and turns that frame into a depth
// and a mark on the bar. It needs a current window count, frame count and bar length.
void Minigame02_ChooseTarget(void) {
    Mg02Game& g = gMg02;
    const std::int32_t W = g.windowFrames;
    if (g.state == MG02_STATE_TUNING) {
        // Tuning walks through the offsets in order instead of drawing one: with a window of 10 it
        // goes from 2 to 7 and returns to 2.
        g.targetOffset = g.targetOffset >= 2 && g.targetOffset + 1 < W - 2 ? g.targetOffset + 1 : 2;
    } else {
        std::int32_t lowest = 0, span = 0;
        // Each level keeps the target away from the window's ends. For a window of 10 the offsets
        // are 2 to 8 at indexes 0 and 2, 1 to 8 at index 1, 4 to 8 at index 3 and 4 to 7 at index
        // 4.
        switch (g.levelIndex) {
        case 0:
        case 2:
            lowest = 2;
            span = W - 4;
            break;
        case 1:
            lowest = 1;
            span = W - 3;
            break;
        case 3:
            lowest = 4;
            span = W - 6;
            break;
        case 4:
            lowest = 4;
            span = W - 7;
            break;
        default:
            break;
        }
        // A window too short for the level's span leaves no choice but its lowest offset.
        const auto choices = static_cast<std::uint32_t>(std::max(span, 0) + 1);
        g.targetOffset = lowest + static_cast<std::int32_t>(Random_Next() % choices);
    }
    // The added 2 matches the look-ahead in JudgeCut, so a press on the exact frame is judged at
    // this very height and its cut meets the mark.
    const double n = static_cast<double>(g.targetOffset + g.framesToLine + 2);
    const double speed = g.fallSpeed;
    g.targetDepth = static_cast<float>(92.0 - (g.startHeight - 4.9 * speed * speed * n * n));
    // Maps the depth to the band's model coordinates, -1000 at the lower end and 1000 at the
    // upper. A depth of 96.9 on a bar of 375 gives about -483.
    g.mark = static_cast<std::int32_t>(g.targetDepth / g.barLength * 2000.0f - 1000.0f);
}

// Waits a varying time once the bars are armed, then starts the fall. The time for the following
// drop is drawn at that moment, while round 0 has a fixed wait.
void Minigame02_StepDropTimer(void) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    if (g.phase == MG02_PHASE_BEFORE) {
        // The counter turns through 0 to 20 before the game starts and later feeds the computer
        // players' plans, so the time spent waiting here changes their play.
        g.cycleCounter = (g.cycleCounter + 1) % 21;
        if (g.round == 0) {
            g.waitIndex = 3;
            g.waitExtra = 0;
        }
    }
    if (g.phase == MG02_PHASE_ARMED && g.paused == 0 && g.state == MG02_STATE_PLAY) {
        g.waitFrames += 1;
    }
    if (g.fixedWait != 0) {
        g.waitIndex = g.waitPattern[g.round % 5];
        g.waitExtra = 0;
    }
    const float waited = static_cast<float>(g.waitFrames) * g.frameFactor;
    if (waited <= static_cast<float>(d.waits[std::clamp(g.waitIndex, 0, 4)] + g.waitExtra) || g.paused != 0) {
        return;
    }
    bool ready = true;
    for (const Mg02PlayerState& pl : g.players) {
        // State 1 is the ready pose. If a creature has not reached it the wait has still run out,
        // so the test simply repeats on the next call and the drop starts as soon as all are
        // ready.
        ready = ready && pl.animState == 1;
    }
    if (ready) {
        g.waitFrames = 0;
        const auto extra = static_cast<std::int32_t>(Random_Next() % 51);
        // Of the 51 possible draws, the 15 below 15 add nothing, and the rest add 15 to 50.
        g.waitExtra = extra < 15 ? 0 : extra;
        g.t = 0.0f;
        g.waitIndex = static_cast<std::int32_t>(Random_Next() % 5);
        g.phase = MG02_PHASE_FALLING;
    }
    if (g.round > g.rounds) {
        g.state = MG02_STATE_RESULTS;
        g.paused = 1;
    }
}

// Runs once per player and frame on a state shared by all four carriers. State 0 drops them, 1
// waits, 2 raises them with the bars, and 4 arms the drop. Shared timers advance for player 0
// alone; without that test they would run four times as fast.
void Minigame02_StepCarriers(int32_t p) {
    Mg02Game& g = gMg02;
    Mg02PlayerState& pl = g.players[p];
    switch (g.carrierState) {
    case 5:
        g.t2 = 0.0f;
        g.carrierState = 0;
        break;
    case 0:
        if (p == 0) {
            g.t2 += 0.45f;
        }
        g.carrierHeights[p] =
            static_cast<std::int32_t>(g.frameFactor * -kGravity * g.t2 * g.t2 + static_cast<float>(pl.carrierHeight));
        // The first carrier to get this low turns all four around. The reflection moves -460 to
        // -390, and it happens out of step with the others' own fall, so their different heights
        // carry over into the rise.
        if (g.carrierHeights[p] <= -451) {
            g.carrierState = 1;
            for (std::int32_t q = 0; q < MG02_PLAYERS; ++q) {
                MgObj_AttachModel(&g.bars[q], g.barModel);
                g.carrierHeights[q] = -850 - g.carrierHeights[q];
            }
        }
        break;
    case 1:
        if (p == 0 && ++g.carrierCounter >= 6) {
            g.carrierCounter = 0;
            g.t2 = 0.0f;
            g.carrierState = 2;
            for (std::int32_t& counter : g.riseCounters) {
                counter = 0;
            }
        }
        break;
    case 2: {
        if (g.riseCounters[p] == 0) {
            g.carrierHeights[p] += RoundHalfAway(18.0f * g.frameFactor);
        }
        const auto top = static_cast<std::int32_t>(g.startHeight + g.barLength + 15.0f);
        // A carrier that has begun its bounce may dip below the top again, so a counter above 0
        // also lets it through.
        if (g.carrierHeights[p] < top && g.riseCounters[p] == 0) {
            break;
        }
        if (g.mode == 1) {
            g.carrierHeights[p] = top;
            g.bars[p].position.y = g.startHeight;
            bool all = true;
            for (const std::int32_t h : g.carrierHeights) {
                all = all && h >= top;
            }
            if (all) {
                g.carrierState = 4;
            }
        } else if (g.mode == 3) {
            if (g.riseCounters[p] < 18) {
                g.riseCounters[p] += 1;
            }
            g.carrierHeights[p] = kCarrierBounce[g.riseCounters[p] - 1];
            // The state moves on when the last carrier has finished its bounce, so none is armed
            // in mid-movement.
            bool all = true;
            for (const std::int32_t c : g.riseCounters) {
                all = all && c > 17;
            }
            if (all) {
                g.carrierState = 4;
            }
        } else {
            g.carrierState = 4;
        }
        break;
    }
    case 4:
        // Arming once: the carriers are detached with it, and a detached carrier is not drawn.
        if (g.phase != MG02_PHASE_BANNER && g.phase != MG02_PHASE_BEFORE) {
            break;
        }
        g.phase = MG02_PHASE_ARMED;
        g.soundFlag = 1;
        g.dropHeight = g.startHeight;
        for (std::int32_t q = 0; q < MG02_PLAYERS; ++q) {
            // Fresh heights from 400 to 500 make the carriers' next fall start staggered.
            g.players[q].carrierHeight = 400 + static_cast<std::int32_t>(Random_Next() % 101);
            g.carrierHeights[q] = g.players[q].carrierHeight;
            Obj_DetachModel(&g.carriers[q]);
            Obj_DetachModel(&g.caps[q]);
        }
        break;
    default:
        break;
    }
}

int32_t Minigame02_UpdateCarrier(int32_t event, SceneNode* node) {
    Mg02Game& g = gMg02;
    if (event != 2 || g.state != MG02_STATE_PLAY) {
        return 0;
    }
    const auto p = static_cast<std::int32_t>(node->callbackArg & 3);
    if (g.paused == 0) {
        // Wraps at 24, the length of the four-picture cycle that the HUD banner and animated quads
        // divide by 6.
        g.players[p].pictureFrame = (g.players[p].pictureFrame + 1) % 24;
        Minigame02_StepCarriers(p);
    }
    const bool banner = g.phase == MG02_PHASE_BANNER;
    g.carriers[p].position.y = static_cast<float>(g.carrierHeights[p] - (banner ? 5 : 0));
    g.caps[p].position.y = static_cast<float>(g.carrierHeights[p] + (banner ? 60 : 0));
    return 0;
}

// Places a whole bar: on event 0 below its carrier, then at the shared dropHeight, and after an
// early miss on a path of its own. It leaves the height alone during the reveal, when UpdateRisers
// moves the bars.
int32_t Minigame02_UpdateBar(int32_t event, SceneNode* node) {
    Mg02Game& g = gMg02;
    const auto p = static_cast<std::int32_t>(node->callbackArg & 3);
    SceneObject& bar = g.bars[p];
    if (event == 0) {
        g.dropHeight = static_cast<float>(g.carrierHeights[p]) - g.barLength - 20.0f;
        bar.position.y = g.dropHeight;
        bar.rotation.z = 0;
        return 0;
    }
    if (event != 2 || g.paused != 0) {
        return 0;
    }
    const Mg02PlayerState& pl = g.players[p];
    if (g.phase == MG02_PHASE_BANNER) {
        g.dropHeight = static_cast<float>(g.carrierHeights[p]) - g.barLength;
    }
    if (g.revealState == 0 && pl.earlyMiss != 2) {
        bar.position.y = g.barOffset + g.dropHeight;
    }
    if (pl.earlyMiss == 2) {
        if (bar.position.y > -3000.0f) {
            g.fallTimers[p] += 0.6f;
        }
        // Starting the timer 6 short of the peak makes the bar hop before it falls: with a frame
        // factor of 1 it starts at 212, tops out at 388.4 when the timer reaches 6, and then
        // drops.
        const float s = g.fallTimers[p] - 6.0f;
        bar.position.y = g.frameFactor * -kGravity * s * s + 388.4f;
        if (g.spinSwitch != 0) {
            bar.rotation.x = static_cast<std::int16_t>(static_cast<std::int32_t>(g.spinSpeeds[0] * 64.0f) + bar.rotation.y);
            const float a = p == 0 || p == 3 ? 1.0233333f : 0.17055556f;
            const float y = bar.position.y / 100.0f;
            bar.position.x += (p < 2 ? -y : y) * std::sin(a);
            bar.position.z += y * std::cos(a);
        }
    }
    return 0;
}

// Moves both halves of a cut bar from one callback and one timer, so it must run once a frame per
// player. The timer stops when the lower half is below -3000, which also stops the growth of its
// fall.
int32_t Minigame02_UpdateLowerHalf(int32_t event, SceneNode* node) {
    Mg02Game& g = gMg02;
    const auto p = static_cast<std::int32_t>(node->callbackArg & 3);
    SceneObject& lower = g.halves[p][0];
    SceneObject& upper = g.halves[p][1];
    if (event == 0) {
        upper.rotation.x = 0;
        upper.rotation.z = 0;
        return 0;
    }
    if (event != 2 || g.paused != 0) {
        return 0;
    }
    const Mg02PlayerState& pl = g.players[p];
    if (lower.position.y > -3000.0f) {
        g.fallTimers[p] += 0.6f;
    }
    if (g.revealState != 0) {
        return 0;
    }
    const float t = g.fallTimers[p];
    const float fall = g.frameFactor * kGravity * t * t;
    lower.position.y = static_cast<float>(pl.halfHeights[0]) - fall;
    if (pl.spinRates[3] != 0.0f) {
        upper.position.z = g.bars[p].position.z + fall / pl.spinRates[3];
    }
    const float r3 = pl.spinRates[2];
    // A parabola with its peak at spinRates[2]. With a frame factor of 1 it equals the cut height
    // at time 0; a rate of 2 lifts the half by 20 at time 2 and brings it back at time 4.
    upper.position.y = 5.0f * r3 * r3 + static_cast<float>(pl.halfHeights[1]) - g.frameFactor * 5.0f * (t - r3) * (t - r3);
    // Angles are 16-bit and wrap, so adding to them without a limit keeps the half turning.
    upper.rotation.x = static_cast<std::int16_t>(upper.rotation.x + static_cast<std::int32_t>(0.5f * pl.spinRates[0] * 256.0f));
    const float spin = pl.spinRates[0] * 256.0f * static_cast<float>(pl.spinSign) * (g.spinSwitch != 0 ? g.spinSpeeds[1] : 1.0f);
    upper.rotation.z = static_cast<std::int16_t>(upper.rotation.z + static_cast<std::int32_t>(spin));
    return 0;
}

// Scores a cut made on the current drop frame and prepares the two halves. The height is taken two
// frames ahead, when ShowCutParts makes the split visible. A cut outside the window becomes a miss
// and returns early, leaving the halves untouched.
void Minigame02_JudgeCut(int32_t p) {
    Mg02Game& g = gMg02;
    const Mg02Data& d = gMg02Data;
    Mg02PlayerState& pl = g.players[p];
    const std::int32_t n = g.dropFrame;
    const float h = HeightAt(n + 2);
    if (h < g.windowLow || h > g.cutLine) {
        if (pl.points > 0) {
            pl.points = 0;
        }
        pl.penalty = MG02_MISS_PENALTY;
        pl.animState = 4;
        // The bar is still above the line, so it has yet to come down. The mark set here makes
        // StepMissSequence start its tumble when it arrives.
        if (g.dropHeight >= 92.0f) {
            pl.earlyMiss = 1;
        }
        PlayVariant(7937, p);
        return;
    }
    pl.penalty = 0;
    // Positive means frames too soon, negative too late, and 0 is the exact frame. Three frames
    // late gives -3 and a penalty of -3; eight late gives a penalty held at -5.
    const std::int32_t early = g.framesToLine + g.targetOffset - n;
    std::int32_t sound = 7936;
    if (early == 0) {
        pl.quality = 3;
        sound = 7948;
    } else if (early < 0) {
        pl.quality = 2;
        pl.penalty = std::max(early, -5);
    } else {
        pl.quality = 1;
    }
    // The table is read by distance from the exact frame, whichever side it is on, with the last
    // entry serving 15 frames and more.
    pl.points = d.points[std::min(std::abs(early), 15)];
    pl.streak = pl.points == 20 ? pl.streak + 1 : 0;
    pl.cutHeight = h;
    pl.effectFrame = n + 2;
    PlayVariant(sound, p);

    const float native = NativeLength();
    const float L = g.barLength;
    SceneObject& lower = g.halves[p][0];
    SceneObject& upper = g.halves[p][1];
    const float lowerY = h > 0.0f ? h + (h + 92.0f) * 0.5f : h + (92.0f - h) * 0.5f;
    lower.position.y = lowerY;
    lower.scale.y = (92.0f - h) / native;
    // The depth is how much of the bar has passed the line. At a height of -8 it is 100, and on a
    // bar of 375 the upper half keeps 275, so the two scales add up to the whole bar.
    pl.cutDepth = static_cast<std::int32_t>(92.0f - h);
    const float v = static_cast<float>(pl.cutDepth) / L;
    const float* base = d.spinBase;
    // The deeper the cut, the larger these rates, since v is the share cut off. The four random
    // draws are made in the order 2, 3, 1, 0; reordering the lines would change which value each
    // rate gets.
    pl.spinRates[2] = base[2] + v + 0.5f * Unit(Random_Next());
    pl.spinRates[3] = 5.0f * v + base[3] + static_cast<float>(Random_Next() % 31);
    pl.spinRates[1] = v * 0.5f + base[1] + 0.2f * Unit(Random_Next());
    pl.spinRates[0] = v * 4.0f + base[0] - 0.5f * Unit(Random_Next());
    const float upperY = 0.5f * (L + h - 92.0f) + 92.0f;
    upper.position.y = upperY;
    upper.scale.y = (L + h - 92.0f) / native;
    pl.halfHeights[0] = static_cast<std::int32_t>(lowerY);
    pl.halfHeights[1] = static_cast<std::int32_t>(upperY);
    pl.animState = 3;
    const auto length = static_cast<std::int32_t>(L);
    if (length != 0) {
        // The uncut share in 4096ths, which the player band uses as a texture coordinate: a depth
        // of 100 on 375 gives 4096 - 1092 = 3004.
        pl.markSize = 4096 - pl.cutDepth * 4096 / length;
    }
    const float depth = static_cast<float>(pl.cutDepth);
    if (pl.quality == 2 && pl.cutDepth != 0) {
        pl.markScale = static_cast<float>(length / pl.cutDepth);
        // After a late cut the target lies on the lower half, measured down from its cut end at
        // 1000. A depth of 100 with the target at 80 puts the mark about 600.
        pl.screenMark = static_cast<std::int32_t>((depth - g.targetDepth) * L / depth / L * -2000.0f + 1000.0f);
    } else if (pl.quality == 1 && length - pl.cutDepth != 0) {
        pl.markScale = static_cast<float>(length / (length - pl.cutDepth));
        // After an early cut the target lies on the upper half, measured up from its cut end at
        // -1000. A depth of 100 with the target at 155 on a bar of 375 puts it 55 / 275 of the way
        // up, about -600.
        pl.screenMark = static_cast<std::int32_t>((g.targetDepth - depth) * L / (L - depth) * 2000.0f / L - 1000.0f);
    }
}

int32_t Minigame02_UpdateCreature(int32_t event, SceneNode* node) {
    Mg02Game& g = gMg02;
    if (event != 2 || g.paused != 0) {
        return 0;
    }
    const auto p = static_cast<std::int32_t>(node->callbackArg & 3);
    auto* c = reinterpret_cast<SceneObject*>(node);
    Mg02PlayerState& pl = g.players[p];
    Obj_SetAnimSpeed(c, g.animSpeed);
    // The next blink needs at least 20 frames even when the random interval is shorter, since the
    // draw can be as low as 0.
    const std::int32_t blink = pl.blinkCounter++;
    if (blink > 19 && blink >= pl.blinkInterval) {
        Obj_SetTexAnimFrame(c, 0);
        Obj_SetTexAnimation(c, 0);
        pl.blinkCounter = 0;
        pl.blinkInterval = static_cast<std::int32_t>(Random_Next() % 301);
    }
    StepMissSequence(p);
    LandingSounds(c, p);
    const bool human = !IsComputer(p);
    // One cut per drop: a press counts while no cut or miss is running, and points already earned
    // block a second one. A planned frame of 0 means no plan, so it never matches.
    const bool pressed = human && (gPadStates[p].pressed & kButtonA) != 0 && pl.cutStatus == -1 && pl.points == 0;
    const bool planned = g.dropFrame == pl.plannedFrame && pl.plannedFrame != 0;
    // The phase test refuses cuts during the banner, not while the bars hang armed. A press then
    // is judged at a height still above the line and becomes an early miss.
    if ((pressed || planned) && g.state == MG02_STATE_PLAY && g.phase != MG02_PHASE_BANNER && g.revealState == 0) {
        pl.cutStatus = 2;
        pl.sinceCut = 1;
        Minigame02_JudgeCut(p);
        pl.animRequest = 1;
        if (pl.points == 0) {
            pl.missCounter += 1;
        }
    }
    // Comes after the judging because that sets effectFrame, and before the animation request,
    // which starts the pose JudgeCut chose within the same update.
    ShowCutParts(c, p);
    if (pl.sinceCut > 0) {
        pl.sinceCut += 1;
    }
    if (pl.animRequest != 0) {
        PlayAnimation(c, pl.animState);
        pl.animRequest = 0;
    }
    if (MgObj_IsAnimDone(c) != 0) {
        Minigame02_OnAnimEnd(p);
    }
    return 0;
}

// Chooses the next pose when one ends. State 0 rests, 2 leads up to the ready pose 1, 3 and 4 are
// the cut and the miss, 7 leads back to rest, and 5 and 6 are the result poses. StepDropTimer
// waits for state 1, so a path that failed to return there would hold up the next drop.
void Minigame02_OnAnimEnd(int32_t p) {
    Mg02Game& g = gMg02;
    Mg02PlayerState& pl = g.players[p];
    SceneObject* c = &g.creatures[p];
    auto landing = [&] {
        pl.animRequest = 1;
        pl.animState = 7;
        PlayVariant(7946, p);
    };
    switch (pl.animState) {
    case 0:
        if (g.bars[p].position.y > 0.0f && g.carrierState == 2) {
            pl.animState = 2;
            pl.animRequest = 1;
            PlayVariant(7946, p);
        }
        // Tested after the rise, so a result pose wins if both apply.
        if (pl.resultPose == 1) {
            pl.animState = 6;
            PlayAnimation(c, 6);
        } else if (pl.resultPose == 2) {
            pl.animState = 5;
            PlayAnimation(c, 5);
        }
        break;
    case 1:
        if (g.dropHeight < 100.0f) {
            landing();
        }
        break;
    case 2:
        pl.animRequest = 1;
        pl.animState = 1;
        break;
    case 3:
        pl.animState = 1;
        pl.animRequest = 1;
        pl.cutStatus = -1;
        pl.sinceCut = 0;
        break;
    case 4:
        pl.animRequest = 1;
        pl.animState = 1;
        pl.cutStatus = 0;
        pl.sinceCut = 0;
        if (g.dropHeight < 100.0f) {
            landing();
        }
        break;
    case 5:
        pl.animRequest = 1;
        pl.resultPose = 0;
        pl.animState = 0;
        break;
    case 6:
        // After the last round pose 6 has no successor and the creature stays in it.
        if (g.round < g.rounds) {
            pl.animRequest = 1;
            pl.animState = 0;
        }
        break;
    case 7:
        pl.animState = 0;
        pl.animRequest = 1;
        break;
    default:
        break;
    }
}

// Carries the cut bars back into view and away again. State 1 places everything below the screen,
// 2 raises it, 3 holds it for counting, and 4 lets it fall until 5 tells StepPlay to end the
// round. One call moves all four risers, so it should run once per frame.
int32_t Minigame02_UpdateRisers(int32_t event, SceneNode* /*node*/) {
    Mg02Game& g = gMg02;
    if (event != 2 || g.paused != 0) {
        return 0;
    }
    const auto length = static_cast<std::int32_t>(g.barLength);
    switch (g.revealState) {
    case 1:
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            Mg02PlayerState& pl = g.players[p];
            g.risers[p].position.y = -1500.0f;
            pl.missCounter = 0;
            pl.earlyMiss = 0;
            g.bars[p].rotation.z = 0;
            g.bars[p].rotation.x = 0;
            g.bars[p].position.z = 40.0f;
            g.bars[p].position.x = g.creatures[p].position.x;
            g.halves[p][0].rotation = Vec3s{0, 0, 0};
            g.halves[p][1].position.z = 40.0f;
            // Puts the popup beside the cut: the deeper the cut, the higher on screen. A depth of
            // 100 on 375 gives 178 - 38 = 140.
            pl.popupY = pl.points == 0 && pl.penalty == 0 ? 180 : 178 - (length != 0 ? pl.cutDepth * 146 / length : 0);
        }
        g.holdCounter = 0;
        g.bounceIndex = 0;
        g.revealState = 2;
        Sound_PlayMusic(19);
        break;
    case 2: {
        const std::int32_t step = RoundHalfAway(20.0f * g.frameFactor);
        for (SceneObject& riser : g.risers) {
            riser.position.y += static_cast<float>(step);
        }
        if (g.risers[0].position.y > -120.0f) {
            g.bounceIndex += 1;
            for (SceneObject& riser : g.risers) {
                if (riser.position.y > -120.0f && g.bounceIndex <= 8) {
                    riser.position.y = static_cast<float>(kRiserBounce[g.bounceIndex - 1]);
                }
            }
            if (g.bounceIndex >= 9) {
                for (SceneObject& riser : g.risers) {
                    riser.position.y = -100.0f;
                }
                g.revealState = 3;
            }
        }
        FollowRisers();
        break;
    }
    case 3:
        // The hold is also the time StepCounting has to finish. It starts moving numbers after 20
        // and takes one a frame, so 20 points fit; a shorter hold could cut the count off.
        if (g.holdCounter++ == 70) {
            g.holdCounter = 0;
            g.revealState = 6;
            g.t3 = 0.0f;
        }
        break;
    case 4:
        for (SceneObject& riser : g.risers) {
            if (riser.position.y > -1500.0f) {
                // The timer is shared and grows once per riser, so by 0.6 over a full pass, and
                // each riser is placed slightly further along than the one before.
                g.t3 += 0.15f;
                riser.position.y = g.frameFactor * -kGravity * g.t3 * g.t3 - 100.0f;
            }
            if (riser.position.y <= -1500.0f) {
                g.revealState = 5;
            }
        }
        FollowRisers();
        break;
    default:
        break;
    }
    return 0;
}

void Minigame02_StepPlay(void) {
    Mg02Game& g = gMg02;
    if (g.paused != 0) {
        return;
    }
    if (g.soundFlag != 0) {
        Sound_PlayEffect(4101);
    }
    if (g.phase == MG02_PHASE_BANNER) {
        StepBanner();
    }
    if (g.phase != MG02_PHASE_FALLING) {
        return;
    }
    g.dropFrame += 1;
    // Time stops once the bar is far below the screen, so the height no longer grows while
    // dropFrame goes on timing the reveal.
    if (g.dropHeight > -3000.0f) {
        g.t += g.fallSpeed;
    }
    g.dropHeight = g.startHeight - kGravity * g.t * g.t;
    // At frame 50 one sound is chosen for the whole table by the best cut, and none when nobody
    // scored.
    if (g.dropFrame == 50) {
        g.soundFlag = 0;
        std::int32_t best = 0;
        for (const Mg02PlayerState& pl : g.players) {
            best = std::max(best, QualityClass(pl.points));
        }
        static constexpr std::int32_t kClassSounds[4] = {0, 7689, 7432, 7175};
        if (best != 0) {
            Sound_PlayEffectWithArg(kClassSounds[best], 140);
        }
    }
    if (g.dropFrame == 80) {
        g.revealState = 1;
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            // Gives the miss penalty to players without points, including those who never pressed
            // and so were never judged.
            if (g.players[p].points == 0) {
                g.players[p].penalty = MG02_MISS_PENALTY;
            }
            g.creatures[p].scale = Vec3f{0.25f, 0.25f, 0.25f};
            MgObj_AttachModel(&g.risers[p], g.riserModel);
        }
    }
    // State 6 lasts just long enough for this step to set the poses before the risers are let go.
    if (g.revealState == 6) {
        if (gMg02Data.allPose == 1) {
            for (Mg02PlayerState& pl : g.players) {
                pl.animState = 6;
                pl.animRequest = 1;
            }
        }
        g.revealState = 4;
    }
    if (g.revealState == 5 && g.dropFrame > 80) {
        for (SceneObject& riser : g.risers) {
            Obj_DetachModel(&riser);
        }
        EndRound();
    }
}

// Moves each player's result into the total while the risers hold. During state 2 the amounts are
// loaded again on each call, so they are fresh when state 3 begins to use them up.
void Minigame02_StepCounting(void) {
    Mg02Game& g = gMg02;
    if (g.revealState == 2) {
        for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
            const Mg02PlayerState& pl = g.players[p];
            g.toCount[p] = pl.penalty < 0 ? -pl.penalty : pl.points;
            g.toTake[p] = pl.penalty;
        }
        return;
    }
    if (g.revealState != 3) {
        return;
    }
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        Mg02PlayerState& pl = g.players[p];
        if (pl.counted == 0) {
            if (g.holdCounter > 15 && g.paused == 0) {
                // The popup slides down 10 a frame once the hold passes 15. From 140 it reaches
                // 190 at a hold of 20 and is then marked counted, which keeps EndRound from adding
                // the points again.
                pl.popupY += 10;
            }
            if (pl.popupY < 190) {
                Minigame02_DrawNumber(p, 1);
                if ((g.rounds < 5 || pl.points == 20) && !InDemo()) {
                    Minigame02_SpawnSparks(p);
                    Minigame02_DrawStreakBadge(p);
                }
            } else {
                pl.counted = 1;
                pl.popupY = 200;
                PlayVariant(7947, p);
            }
        }
        if (g.holdCounter > 20 && g.paused == 0 && pl.popupY > 160 && g.toCount[p] > 0) {
            if (pl.penalty < 0) {
                // A total never drops below 0 here: with a penalty of -5 and a total of 3, three
                // steps bring it to 0 and the rest is dropped.
                if (g.toTake[p] != 0 && pl.total > 0) {
                    g.toCount[p] -= 1;
                    pl.total -= 1;
                    g.toTake[p] += 1;
                } else {
                    g.toCount[p] = 0;
                }
            } else {
                g.toCount[p] -= 1;
                pl.total += 1;
            }
        }
    }
}

// Finds the highest total and gives each player a pose; players who tie for it all win. In a demo
// it leaves through the demo's exit instead of opening the winners' panel.
void Minigame02_ShowResults(void) {
    Mg02Game& g = gMg02;
    std::int32_t highest = g.players[0].total;
    for (const Mg02PlayerState& pl : g.players) {
        highest = std::max(highest, pl.total);
    }
    g.highestTotal = highest;
    std::int32_t won[MG02_PLAYERS] = {};
    std::int32_t winners = 0;
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        won[p] = g.players[p].total == highest ? 1 : 0;
        winners += won[p];
        g.players[p].resultPose = won[p] != 0 ? 2 : 1;
    }
    // When all four tie, none is singled out and all take pose 1, though the panel below still
    // gets four winners.
    if (winners == MG02_PLAYERS) {
        for (Mg02PlayerState& pl : g.players) {
            pl.resultPose = 1;
        }
    }
    if (InDemo()) {
        MgDemo_Exit(&g.demo);
    } else {
        MgResult_ShowWinners(&g.panel, g.session, MG02_GAME, won[0], won[1], won[2], won[3]);
    }
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        if (g.players[p].total == 100) {
            MgPulse_Start(p, g.creatures[p].position.x, g.creatures[p].position.y - 26.0f, 3.1f);
        }
    }
}

// Old plans are cleared first, so a player who gets none keeps frame 0 and does not cut. Each
// computer player uses up one draw even when the mode or level gives it no plan.
void Minigame02_PlanComputerCuts(void) {
    Mg02Game& g = gMg02;
    for (Mg02PlayerState& pl : g.players) {
        pl.plannedFrame = 0;
    }
    for (std::int32_t p = 0; p < MG02_PLAYERS; ++p) {
        if (!IsComputer(p)) {
            continue;
        }
        const std::uint32_t r = Random_Next();
        const std::int32_t level = g.com[p];
        if (g.mode != 3 || level < 1 || level > 4) {
            continue;
        }
        const auto a = static_cast<std::int32_t>((r % 79 + static_cast<std::uint32_t>(g.cycleCounter)) % 10);
        g.players[p].plannedFrame = Plan(p, level, a);
    }
}

} // extern "C"
