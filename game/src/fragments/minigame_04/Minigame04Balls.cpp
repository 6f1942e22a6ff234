// Mini-game 4's balls and field: a ball's entry, its moves with the spin and the push of the last
// hit, the walls and posts it bounces off, the bats of the players that hit it, the goal and its
// fading, and the placing of the walls and rim pieces.

#include "game/fragments/minigame_04/Minigame04.h"

#include "game/fragments/plane_geometry/MgMath2D.h"
#include "game/graphics/Objects.h"

#include "Minigame04Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using namespace Mg04;

// Moves the balls and settles what they touch. A ball waits and grows at the centre, is launched
// along its own rotation, and then in each pass is moved, bounced off walls or posts, checked for
// a goal and finally tested against the bats. Its heading lives in two words of the pool object,
// while the previous position, push, spin and hitters lie in the ball's record. The previous
// position must be stored before the move, because the contact tests sweep the path from there.
// Walls and bats share one contact test, and walls carry their corner points along when they are
// moved.
constexpr float kRadius = MG04_BALL_RADIUS;
constexpr std::uint32_t kWhite = 0xFFFFFF00u;
// Indexed by player number. The low byte is left zero because Mg04_HitFlash joins the strength of
// the flash into it.
constexpr std::uint32_t kHitterColours[MG04_PLAYERS] = {0xAAAAFF00u, 0xAAFFAA00u, 0xFFAAAA00u, 0xFFFFAA00u};
// The diamond a hit must come back into before it counts for the hitter.
constexpr float kInnerDiamond[4][2] = {{0, 180}, {-180, 0}, {0, -180}, {180, 0}};
constexpr std::int32_t kWhiteFlashAge = 15;
constexpr std::int32_t kColourFlashAge = 60;
constexpr std::int32_t kAlphaStep = 16;

float Length(const float v[2]) {
    return std::sqrt(Dot(v, v));
}

void SetPosition(MgObj* ball, const float p[2]) {
    ball->node.position.x = p[0];
    ball->node.position.y = p[1];
}

// A corner of the field as placed; null for an index the table does not have.
const float* Corner(std::uint8_t index) {
    return index < MG04_CORNERS ? gMg04Data.corners[index] : nullptr;
}

// Holds the count from the data to the size of the edge table, so loops over it stay inside the
// array.
std::int32_t EdgeCount() {
    return std::clamp(gMg04Data.edgeCount, 0, MG04_EDGES);
}

// The post table holds four posts; a count outside 0..4 is held to it.
std::int32_t PostCount() {
    return std::clamp(gMg04Data.postCount, 0, MG04_POSTS);
}

// Adding in unsigned arithmetic keeps an overflow defined, and the cut to 16 bits wraps it: 32760
// plus 16 becomes -32760. Fractions of the amount are dropped.
void TurnBy(MgObj* ball, float amount) {
    // Angles wrap at 16 bits.
    const auto turned = static_cast<std::uint32_t>(ball->node.rotation.z) + static_cast<std::uint32_t>(ToInt(amount));
    ball->node.rotation.z = static_cast<std::int16_t>(static_cast<std::uint16_t>(turned));
}

// Falls in a straight line from 255 at age 0 to 0 at the full length; age 30 of 60 gives 255 - 127
// = 128. The clamp covers ages outside that span, and the length must not be zero.
std::uint8_t FlashAlpha(std::int32_t age, std::int32_t length) {
    return static_cast<std::uint8_t>(std::clamp(255 - 255 * age / length, 0, 255));
}

// What differs between play and the results: the slowing of speed and spin, the push's decay and
// turning, and whether the goal line counts.
struct Phase {
    // Multiplies both speed and spin in each pass; 1.0 keeps them.
    float slow;
    float pushDecay;
    float turnFactor;
    bool goals;
};

// Past the goal line the ball fades out; 1 when it was freed. Only play goes on with one ball.
bool FadeOut(MgObj* ball, bool play) {
    SceneObject& node = ball->node;
    const std::uint8_t alpha = node.alpha;
    // From 255 the value drops by 16 a pass down to 15, and the sixteenth pass frees the ball,
    // unless it crosses the free line sooner.
    node.alpha = static_cast<std::uint8_t>(alpha > kAlphaStep ? alpha - kAlphaStep : 0);
    const bool gone = std::fabs(node.position.x) > MG04_FREE_LINE || std::fabs(node.position.y) > MG04_FREE_LINE ||
                      alpha <= kAlphaStep;
    if (!gone) {
        return false;
    }
    MgObj_Free(&gMg04.balls, ball);
    if (play) {
        // A lost ball sets the pacing back to one ball and restarts the wait. During results the
        // counter must be left alone, since it is then counting towards the winners' panel.
        gMg04.ballAllowance = 1;
        gMg04.frameCounter = 0;
    }
    return true;
}

// Speed and direction are handled apart: the push bends the unit direction and the old speed is
// put back, so a push curves the path without quickening it. With direction (1, 0), a decayed push
// of (0, 0.05) and speed 4, the new heading is about (3.995, 0.2).
void Move(MgObj* ball, const Phase& phase) {
    Mg04State& g = gMg04;
    Mg04Ball* r = BallOf(ball);
    float pos[2];
    Mg04_GetBallPosition(ball, pos);
    // Mg04_BatContact sweeps from this point to the new position, so it must be taken before the
    // ball moves.
    r->prev[0] = pos[0];
    r->prev[1] = pos[1];
    float h[2];
    Mg04_GetHeading(ball, h);
    float s = Length(h);
    // A ball at rest keeps a zero heading here; without the test the division would spoil it with
    // NaN.
    if (s > 0.0f) {
        h[0] /= s;
        h[1] /= s;
    }
    s *= phase.slow;
    r->spin = r->spin * g.spinFactor * phase.slow;
    // Spin adds travel along the direction held before the push bends it. It goes into the
    // position but not into the heading, so it fades with the spin and never builds up speed.
    const float spinStep[2] = {h[0] * r->spin, h[1] * r->spin};
    r->push[0] *= phase.pushDecay;
    r->push[1] *= phase.pushDecay;
    h[0] += r->push[0];
    h[1] += r->push[1];
    MgMath2D_Normalize(&h[0], &h[1]);
    h[0] *= s;
    h[1] *= s;
    // The cross product of heading and push tells which way and how strongly the path bends, and
    // the model is rolled to match.
    TurnBy(ball, (r->push[1] * h[0] - h[1] * r->push[0]) * phase.turnFactor);
    pos[0] += h[0] + spinStep[0];
    pos[1] += h[1] + spinStep[1];
    SetPosition(ball, pos);
    Mg04_SetHeading(ball, h);
    // A result of 1 means no wall was touched. Posts are tested just in that case, so a ball that
    // has bounced off a wall does not bounce off a post as well in the same pass.
    if (Mg04_CollideWalls(ball) != 0) {
        Mg04_CollidePosts(ball);
    }
    const bool play = InState(MG_RUN_PLAY);
    if ((ball->flags & MG04_BALL_LEAVING) != 0) {
        // Once freed the ball must not be touched again, hence the immediate return.
        if (FadeOut(ball, play)) {
            return;
        }
    } else if (phase.goals && (std::fabs(ball->node.position.x) > MG04_GOAL_LINE ||
                               std::fabs(ball->node.position.y) > MG04_GOAL_LINE)) {
        Mg04_ScoreGoal(ball);
        // The flag sends later passes into the fading branch, so one ball scores one goal.
        // Clearing the push lets it run straight on.
        ball->flags |= MG04_BALL_LEAVING;
        r->push[0] = 0.0f;
        r->push[1] = 0.0f;
        PlayEffectAt(MG04_SOUND_GOAL_A, &ball->node);
        PlayEffectAt(MG04_SOUND_GOAL_B, &ball->node);
    }
    Mg04_HitFlash(ball);
    if (InState(MG_RUN_RESULTS)) {
        // Set at the end of the pass, so Mg04_UpdateBall switches to the slowed movement from the
        // next pass on.
        ball->flags |= MG04_BALL_AFTER;
    }
    Mg04_CheckPending(ball);
    Mg04_UpdateMoved(ball);
}

// Reads the swing curve with a point at every third age and straight lines between: age 4 gives
// two thirds of point 1 and one third of point 2. Age 10 reaches point 4, so the curve needs five
// points. Outside a swing the first point is the resting value.
float SwingValue(const MgObj* player) {
    const float* curve = gMg04Data.swingCurve;
    const std::int32_t a = player->age;
    if ((player->flags & MG04_PLAYER_SWINGING) == 0 || a < 0 || a > 10) {
        return curve[0];
    }
    const std::int32_t i = a / 3;
    const float f = static_cast<float>(a % 3) / 3.0f;
    return curve[i] * (1.0f - f) + curve[i + 1] * f;
}

// The bat as a line segment for one player and one pass; start and end lie MG04_BAT_HALF either
// side of the centre along the player's track.
struct Bat {
    float centre[2];
    float start[2];
    float end[2];
};

// Sets the ball's new course after a bat contact. The u value is the place along the bat, 0 at the
// start and 1 at the end, and front tells whether the ball is on the field side. The caller has
// already moved the ball clear of the bat.
void HitResponse(MgObj* player, MgObj* ball, const Bat& bat, float u, bool front) {
    Mg04State& g = gMg04;
    Mg04Player* pl = PlayerOf(player);
    Mg04Ball* r = BallOf(ball);
    const float pos[2] = {player->node.position.x, player->node.position.y};
    // Stretches the aim past both ends of the bat: u of 0, 0.5 and 1 become -0.15, 0.5 and 1.15.
    // Hits off centre therefore leave at a wider angle.
    const float f = u * 1.3f - 0.15f;
    const float aim[2] = {bat.start[0] + f * (bat.end[0] - bat.start[0]), bat.start[1] + f * (bat.end[1] - bat.start[1])};
    // The course runs from the player through the aim point. For a hit from behind, the player's
    // position is mirrored through the bat's centre, which sends the ball the other way.
    const float from[2] = {front ? pos[0] : 2.0f * bat.centre[0] - pos[0],
                           front ? pos[1] : 2.0f * bat.centre[1] - pos[1]};
    float h[2];
    Mg04_GetHeading(ball, h);
    // Each hit adds 1 to the speed up to the cap: 2 becomes 3, and 3.5 becomes 4 with the cap at
    // 4.
    const float speed = std::min(g.speedCap, Length(h) + 1.0f);
    float dir[2] = {aim[0] - from[0], aim[1] - from[1]};
    MgMath2D_Normalize(&dir[0], &dir[1]);
    h[0] = dir[0] * speed;
    h[1] = dir[1] * speed;
    Mg04_SetHeading(ball, h);
    for (int i = 0; i < 2; ++i) {
        // The push points against the player's own movement, with a share of the inward direction
        // added. A sideways move of 8.14587 since prevPos gives 0.06, enough for the hard hit
        // sound; Move then lets the push bend the path and decay.
        r->push[i] = (pl->prevPos[i] - pos[i] + pl->inward[i]) / 8.14587f * 0.06f;
    }
    const bool swinging = (player->flags & MG04_PLAYER_SWINGING) != 0;
    // A hit within these ages of the swing gives full spin and starts the colour flash, whose
    // length is measured from the age set to 0 here. Other hits halve the spin already there.
    if (swinging && player->age >= 3 && player->age <= 23) {
        r->spin = 2.0f;
        ball->flags |= MG04_BALL_FLASH_COLOUR;
        ball->age = 0;
    } else {
        r->spin *= 0.5f;
    }
    Mg04_RedrawAim(pl);
    // The hit is merely pending until the ball reaches the inner diamond; see Mg04_CheckPending. A
    // hit from behind gives no claim to a goal.
    if (front) {
        r->pendingHitter = pl->player;
    }
    if (InState(MG_RUN_PLAY)) {
        Mg04_PlayHitSound(ball, Length(r->push), swinging ? 1 : 0);
    }
}

// A ball behind the bat, inside the creature, is slid out to its side and sent on outward.
void SidePush(const MgObj* player, MgObj* ball, const Bat& bat) {
    const Mg04Player* pl = PlayerOf(player);
    float pos[2];
    Mg04_GetBallPosition(ball, pos);
    const float rel[2] = {pos[0] - bat.centre[0], pos[1] - bat.centre[1]};
    const float outward[2] = {-pl->inward[0], -pl->inward[1]};
    const float behind = Dot(rel, outward);
    const float across = Dot(rel, pl->trackDir);
    // The region is a box behind the bat: deeper than the ball's radius, less than 85 out, and
    // less than 22 to either side.
    if (behind <= kRadius || behind >= 85.0f || std::fabs(across) >= 22.0f) {
        return;
    }
    // Moves the ball exactly to the nearer side of the box: an offset of 10 is shifted by 12 to
    // 22, one of -5 by -17 to -22.
    Mg04_AddScaled(ball, pl->trackDir, (across < 0.0f ? -22.0f : 22.0f) - across);
    float h[2];
    Mg04_GetHeading(ball, h);
    const float speed = Length(h);
    // The new direction leans twice as much outward as along the track, and the speed is kept.
    float dir[2] = {2.0f * outward[0] + pl->trackDir[0], 2.0f * outward[1] + pl->trackDir[1]};
    MgMath2D_Normalize(&dir[0], &dir[1]);
    const float heading[2] = {dir[0] * speed, dir[1] * speed};
    Mg04_SetHeading(ball, heading);
}

void HitBall(MgObj* player, MgObj* ball, const Bat& bat) {
    const Mg04Player* pl = PlayerOf(player);
    const float* p = BallOf(ball)->prev;
    // The sign of the cross product tells on which side of the bat's line the ball stood before
    // this pass; a point on the line counts as front. The previous position is used because a fast
    // ball may already be through the bat.
    const bool front =
        (bat.start[0] - p[0]) * (bat.end[1] - p[1]) >= (bat.start[1] - p[1]) * (bat.end[0] - p[0]);
    const float normal[2] = {front ? pl->inward[0] : -pl->inward[0], front ? pl->inward[1] : -pl->inward[1]};
    float depth = 0.0f;
    float u = 0.0f;
    if (Mg04_BatContact(ball, bat.start, bat.end, normal, &depth, &u) != 0) {
        Mg04_ApplyContact(ball, normal, depth);
        HitResponse(player, ball, bat, u, front);
    } else {
        // The bat's ends are tried when its length was not hit. The away vectors give a direction
        // for a ball centred exactly on an end.
        const float away[2][2] = {{-pl->trackDir[0], -pl->trackDir[1]}, {pl->trackDir[0], pl->trackDir[1]}};
        const float* ends[2] = {bat.start, bat.end};
        for (int e = 0; e < 2; ++e) {
            float dir[2];
            if (Mg04_EndContact(ball, ends[e], away[e], dir, &depth) != 0) {
                Mg04_AddScaled(ball, dir, depth);
                // An end hit counts as place 0 or 1 along the bat, so it gets the widest aim. Its
                // side is judged by the direction of the contact, and the loop stops so that one
                // pass answers one end.
                HitResponse(player, ball, bat, static_cast<float>(e), Dot(dir, pl->inward) >= 0.0f);
                break;
            }
        }
    }
    // Done with or without a contact, since a ball can lie inside the creature without touching
    // the bat.
    SidePush(player, ball, bat);
}

// A wall or rim piece of the field at a tenth of its model's size; null when the pool is full.
MgObj* PlacePiece(MgObjPool* pool, SceneNode* model) {
    MgObj* piece = MgObj_Alloc(pool, nullptr);
    if (piece != nullptr) {
        MgObj_SetModel(&piece->node, model);
        piece->node.scale = Vec3f{0.1f, 0.1f, 0.1f};
    }
    return piece;
}

} // namespace

namespace Mg04 {

// Converting a float outside the integer range is undefined in C++, so such values are held to the
// limits and NaN becomes 0. The test is written as a negation because comparisons with NaN are
// false, which sends NaN into this branch too.
std::int32_t ToInt(float value) {
    if (!(std::fabs(value) < 2147483520.0f)) {
        return std::isnan(value) ? 0 : value < 0.0f ? INT32_MIN : INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace Mg04

extern "C" {

// The heading is the movement per pass, its length being the speed. It is kept as two floats in
// the object's general words; Mg04_SetHeading must stay its exact counterpart.
void Mg04_GetHeading(const MgObj* ball, float out[2]) {
    out[0] = WordF(ball->word0);
    out[1] = WordF(ball->word1);
}

void Mg04_SetHeading(MgObj* ball, const float heading[2]) {
    ball->word0 = FloatWord(heading[0]);
    ball->word1 = FloatWord(heading[1]);
}

void Mg04_GetBallPosition(const MgObj* ball, float out[2]) {
    out[0] = ball->node.position.x;
    out[1] = ball->node.position.y;
}

void Mg04_AddScaled(MgObj* ball, const float vector[2], float depth) {
    ball->node.position.x += vector[0] * depth;
    ball->node.position.y += vector[1] * depth;
}

void Mg04_ApplyContact(MgObj* ball, const float normal[2], float depth) {
    Mg04_AddScaled(ball, normal, depth);
}

void Mg04_PushOut(MgObj* ball, float depth, const float normal[2], const float reference[2]) {
    // Turns the normal to the reference's side before the push: normal (0, -1) with reference (0,
    // 1) gives a push along (0, 1). At a right angle the normal is taken as it is.
    const float sign = Dot(normal, reference) < 0.0f ? -1.0f : 1.0f;
    const float direction[2] = {normal[0] * sign, normal[1] * sign};
    Mg04_AddScaled(ball, direction, depth);
}

// A full pool means no ball this time; Mg04_PlayStep tries again on its next step while the
// allowance permits. The ball starts at the centre with scale zero and grows during its wait.
void Mg04_SpawnBall(void) {
    Mg04State& g = gMg04;
    MgObj* ball = MgObj_Alloc(&g.balls, &Mg04_UpdateBall);
    if (ball == nullptr) {
        return;
    }
    MgObj_SetModel(&ball->node, g.ballModel);
    ball->flags |= MG04_BALL_ENTERING;
    ball->node.rotation.z = static_cast<std::int16_t>(0xE000);
    ball->node.position = Vec3f{0.0f, 0.0f, 100.0f};
    ball->node.scale = Vec3f{0.0f, 0.0f, 0.0f};
    Mg04Ball* r = BallOf(ball);
    r->prev[0] = 0.0f;
    r->prev[1] = ball->node.position.y;
    r->push[0] = r->push[1] = 0.0f;
    r->spin = 0.0f;
    // The record may still hold the hitters of the slot's former ball, who would otherwise be
    // credited with this ball's goal.
    r->lastHitter = MG04_NO_HITTER;
    r->pendingHitter = MG04_NO_HITTER;
    // Gives a start age between -144 and -96, so the wait until Mg04_EnterBall sees an age of 1
    // varies from ball to ball.
    ball->age = static_cast<std::int32_t>(-48.0f * (2.0f + Fraction()));
    Mg04_AttachBallMarker(ball);
    PlayEffectAt(MG04_SOUND_SPAWN, &ball->node);
}

// Entering is tested first, so a ball that has not been launched when the match ends stays in its
// entering state and does not take the slowed movement.
void Mg04_UpdateBall(void) {
    MgObj* ball = MgCurrentObj;
    if ((ball->flags & MG04_BALL_ENTERING) != 0) {
        Mg04_EnterBall(ball);
    } else if ((ball->flags & MG04_BALL_AFTER) != 0) {
        Mg04_MoveBallAfter(ball);
    } else {
        Mg04_MoveBall(ball);
    }
}

void Mg04_EnterBall(MgObj* ball) {
    const Mg04Data& d = gMg04Data;
    SceneObject& node = ball->node;
    const bool play = InState(MG_RUN_PLAY);
    if (ball->age < 1) {
        // Outside play the ball neither turns nor grows.
        if (!play) {
            return;
        }
        // The waiting ball turns on the spot, skipping the axis directions, and grows in.
        const float degrees = d.angleToDegrees * static_cast<float>(node.rotation.z);
        if (degrees > 85.0f && degrees < 95.0f) {
            // The values are the upper ends of the three windows at 65536 to a turn: 95 degrees is
            // 17294, 5 is 910 and -85 is -15474. Since the launch follows the rotation, this keeps
            // the ball from setting off along those axes.
            node.rotation.z = 17294;
        } else if (degrees > -5.0f && degrees < 5.0f) {
            node.rotation.z = 910;
        } else if (degrees > -95.0f && degrees < -85.0f) {
            node.rotation.z = -15474;
        }
        TurnBy(ball, d.enterTurn);
        const float scale = std::min(d.enterFullScale, node.scale.x + d.enterGrowth);
        node.scale = Vec3f{scale, scale, scale};
        return;
    }
    float heading[2] = {0.0f, 0.0f};
    ball->word2 = 0;
    if (play) {
        // The launch direction is whatever the turning has reached. Clearing the flag hands the
        // ball to Mg04_MoveBall from the next pass; outside play the flag stays and the heading is
        // zero.
        const auto angle = static_cast<std::uint16_t>(node.rotation.z);
        heading[0] = Math_CosS(angle) * d.launchSpeed;
        heading[1] = Math_SinS(angle) * d.launchSpeed;
        ball->flags &= ~MG04_BALL_ENTERING;
        PlayEffectAt(MG04_SOUND_LAUNCH, &node);
    }
    Mg04_SetHeading(ball, heading);
}

void Mg04_MoveBall(MgObj* ball) {
    Move(ball, Phase{1.0f, gMg04Data.pushDecay, gMg04Data.turnFactor, true});
}

void Mg04_MoveBallAfter(MgObj* ball) {
    const Mg04Data& d = gMg04Data;
    Move(ball, Phase{d.afterSlow, d.afterPushDecay, d.afterTurnFactor, false});
}

// The age is the time since the flash began. When both flashes are on, the colour one is written
// last and wins. Clearing the low byte once neither is left takes the tint's strength away.
void Mg04_HitFlash(MgObj* ball) {
    SceneObject& node = ball->node;
    const std::int32_t age = ball->age;
    if ((ball->flags & MG04_BALL_FLASH_WHITE) != 0) {
        if (age > kWhiteFlashAge) {
            ball->flags &= ~MG04_BALL_FLASH_WHITE;
        } else {
            node.tint = kWhite | FlashAlpha(age, kWhiteFlashAge);
        }
    }
    if ((ball->flags & MG04_BALL_FLASH_COLOUR) != 0) {
        if (age > kColourFlashAge) {
            ball->flags &= ~MG04_BALL_FLASH_COLOUR;
        } else {
            const std::uint8_t hitter = BallOf(ball)->lastHitter;
            // The first three ages are white, then comes the colour of the confirmed hitter. That
            // is lastHitter, so a new hit shows the former player's colour until the ball has
            // passed the inner diamond.
            const std::uint32_t colour = age < 3 || hitter >= MG04_PLAYERS ? kWhite : kHitterColours[hitter];
            node.tint = colour | FlashAlpha(age, kColourFlashAge);
        }
    }
    if ((ball->flags & (MG04_BALL_FLASH_WHITE | MG04_BALL_FLASH_COLOUR)) == 0) {
        node.tint &= ~0xFFu;
    }
}

// A point is inside when it lies on the same side of all four edges, whichever way round the
// corners run. Points on an edge count as inside. For the inner diamond, (200, 0) gives -3600 on
// the last edge and a positive value on the first, so it is outside.
int32_t Mg04_InsideDiamond(float x, float y, const float corners[4][2]) {
    int above = 0;
    int below = 0;
    for (int i = 0; i < 4; ++i) {
        const float* a = corners[i];
        const float* b = corners[(i + 1) % 4];
        const float cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        above += cross > 0.0f ? 1 : 0;
        below += cross < 0.0f ? 1 : 0;
    }
    return above == 0 || below == 0 ? 1 : 0;
}

// Until the ball comes within the diamond, a goal is still credited to the earlier hitter, so a
// ball that goes from the bat straight over a goal line earns the new hitter nothing.
void Mg04_CheckPending(MgObj* ball) {
    Mg04Ball* r = BallOf(ball);
    if (r->pendingHitter == MG04_NO_HITTER ||
        Mg04_InsideDiamond(ball->node.position.x, ball->node.position.y, kInnerDiamond) == 0) {
        return;
    }
    r->lastHitter = r->pendingHitter;
    r->pendingHitter = MG04_NO_HITTER;
}

// Measures the real movement of the pass, wall and post corrections included, so it has to run
// after them. Corrections by the bats come later in the pass and are not in it.
void Mg04_UpdateMoved(MgObj* ball) {
    Mg04Ball* r = BallOf(ball);
    r->moved[0] = ball->node.position.x - r->prev[0];
    r->moved[1] = ball->node.position.y - r->prev[1];
}

void Mg04_EdgeVector(const float a[2], const float b[2], const float given[2], float edge[2], float normal[2]) {
    edge[0] = b[0] - a[0];
    edge[1] = b[1] - a[1];
    float n[2];
    MgMath2D_EdgeNormal(n, a, b);
    // Two corners in the same place give no normal, so the given one is kept. The local copy
    // allows given and normal to be the same array, as Mg04_ComputeWallNormals passes them.
    if (MgMath2D_Normalize(&n[0], &n[1]) == 0.0f) {
        n[0] = given[0];
        n[1] = given[1];
    }
    normal[0] = n[0];
    normal[1] = n[1];
}

// Runs once at set-up, and Mg04_MoveWall does not repeat it. A stored normal stays right as long
// as moving the walls keeps the edge's direction.
void Mg04_ComputeWallNormals(void) {
    for (std::int32_t i = 0; i < EdgeCount(); ++i) {
        Mg04Edge& e = gMg04Data.edges[i];
        const float* a = Corner(e.a);
        const float* b = Corner(e.b);
        if (a != nullptr && b != nullptr) {
            float edge[2];
            Mg04_EdgeVector(a, b, e.normal, edge, e.normal);
        }
    }
}

// Two tests in turn: whether the path of this pass crossed the edge, then whether the ball merely
// overlaps it. The first catches a ball that jumped across in one pass. Depth and place are
// written just when the result is 1, and depth is the distance to move along the normal.
int32_t Mg04_BatContact(MgObj* ball, const float a[2], const float b[2], const float normal[2], float* depth,
                        float* u) {
    const float* prev = BallOf(ball)->prev;
    float pos[2];
    Mg04_GetBallPosition(ball, pos);
    const float edge[2] = {b[0] - a[0], b[1] - a[1]};
    // This pass's path against the edge moved out by the radius: the ball is put back on that line.
    const float moved[2] = {a[0] + kRadius * normal[0], a[1] + kRadius * normal[1]};
    const float path[2] = {pos[0] - prev[0], pos[1] - prev[1]};
    float t = 0.0f;
    float s = 0.0f;
    if (MgMath2D_IntersectLines(prev, path, &t, moved, edge, &s) != 0 && t > 0.0f && t < 1.0f && s > 0.0f &&
        s < 1.0f) {
        // Measured along the normal from the ball to the shifted line, so moving by it sets the
        // centre one radius in front of the edge.
        const float back[2] = {moved[0] - pos[0], moved[1] - pos[1]};
        *depth = Dot(back, normal);
        *u = s;
        return 1;
    }
    const float length = Dot(edge, edge);
    // An edge without length has no place along it, and the division below would fail.
    if (length <= 0.0f) {
        return 0;
    }
    const float w[2] = {pos[0] - a[0], pos[1] - a[1]};
    const float d = Dot(w, normal);
    const float along = Dot(w, edge) / length;
    if (std::fabs(d) < kRadius && along > 0.0f && along < 1.0f) {
        *depth = kRadius - std::fabs(d);
        *u = along;
        return 1;
    }
    return 0;
}

// Treats the end as a point and the ball as a circle. The direction points from the end to the
// ball, and moving by the depth leaves them one radius apart. At distance zero there is no such
// direction, so the fallback is used.
int32_t Mg04_EndContact(MgObj* ball, const float end[2], const float fallback[2], float direction[2],
                        float* depth) {
    float d[2];
    Mg04_GetBallPosition(ball, d);
    d[0] -= end[0];
    d[1] -= end[1];
    const float distance = Length(d);
    if (distance >= kRadius) {
        return 0;
    }
    direction[0] = distance > 0.0f ? d[0] / distance : fallback[0];
    direction[1] = distance > 0.0f ? d[1] / distance : fallback[1];
    *depth = kRadius - distance;
    return 1;
}

void Mg04_Bounce(MgObj* ball, const float normal[2]) {
    const float* scatter = gMg04Data.scatter;
    float h[2];
    Mg04_GetHeading(ball, h);
    const float r1 = Fraction();
    const float r2 = Fraction();
    // Mirrors the heading at the surface: (0, -3) on normal (0, 1) gives a factor of 6 and the
    // heading (0, 3). The scatter tilts the normal at random, in x from -scatter[1] up to
    // scatter[0] - scatter[1], so the speed can change a little too.
    const float k = -2.0f * Dot(h, normal);
    h[0] += k * (normal[0] + scatter[0] * r1 - scatter[1]);
    h[1] += k * (normal[1] + scatter[2] * r2 - scatter[3]);
    Mg04_SetHeading(ball, h);
}

void Mg04_CapSpeed(MgObj* ball) {
    float h[2];
    Mg04_GetHeading(ball, h);
    const float s = Length(h);
    if (s <= 0.0f) {
        return;
    }
    // Besides holding the cap this adds 1 to the speed at each bounce: 2 becomes 3, 3.5 becomes 4
    // and 6 drops to 4 with the cap at 4.
    const float speed = std::min(gMg04.speedCap, s + 1.0f);
    h[0] = h[0] / s * speed;
    h[1] = h[1] / s * speed;
    Mg04_SetHeading(ball, h);
}

void Mg04_PlayBounceSound(MgObj* ball) {
    if (InState(MG_RUN_PLAY)) {
        PlayEffectAt(MG04_SOUND_BOUNCE, &ball->node);
    }
}

// The strength m is the length of the push. A hard hit outranks a swing, and a swing outranks the
// softer steps: 0.04 without a swing plays the third sound, with one the swing sound plus the
// extra.
void Mg04_PlayHitSound(MgObj* ball, float m, int32_t swinging) {
    std::int32_t id = MG04_SOUND_HIT_SOFT;
    if (m > 0.057f) {
        id = MG04_SOUND_HIT_HARD;
    } else if (swinging != 0) {
        id = MG04_SOUND_HIT_SWING;
    } else if (m > 0.03f) {
        id = MG04_SOUND_HIT_3;
    } else if (m > 0.012f) {
        id = MG04_SOUND_HIT_2;
    }
    PlayEffectAt(id, &ball->node);
    if (m > 0.057f || swinging != 0) {
        PlayEffectAt(MG04_SOUND_HIT_EXTRA, &ball->node);
    }
}

// Returns 1 when nothing was touched. The loop goes on after a contact, so in a corner the ball
// can bounce off two edges in one pass, the second test using the corrected position.
int32_t Mg04_CollideWalls(MgObj* ball) {
    int32_t none = 1;
    for (std::int32_t i = 0; i < EdgeCount(); ++i) {
        const Mg04Edge& e = gMg04Data.edges[i];
        const float* a = Corner(e.a);
        const float* b = Corner(e.b);
        float depth = 0.0f;
        float u = 0.0f;
        if (a == nullptr || b == nullptr || Mg04_BatContact(ball, a, b, e.normal, &depth, &u) == 0) {
            continue;
        }
        Mg04_ApplyContact(ball, e.normal, depth);
        Mg04_Bounce(ball, e.normal);
        Mg04_CapSpeed(ball);
        Mg04_PlayBounceSound(ball);
        none = 0;
    }
    return none;
}

void Mg04_CollidePosts(MgObj* ball) {
    for (std::int32_t i = 0; i < PostCount(); ++i) {
        const Mg04Post& post = gMg04Data.posts[i];
        const float* p = Corner(post.corner);
        float normal[2];
        float depth = 0.0f;
        if (p == nullptr || Mg04_EndContact(ball, p, post.reference, normal, &depth) == 0) {
            continue;
        }
        Mg04_PushOut(ball, depth, normal, post.reference);
        // The bounce takes the normal as found, not as turned by Mg04_PushOut; a reflection is the
        // same for a normal and its opposite, apart from the scatter.
        Mg04_Bounce(ball, normal);
        Mg04_CapSpeed(ball);
        Mg04_PlayBounceSound(ball);
    }
}

void Mg04_HitBalls(void) {
    Mg04State& g = gMg04;
    for (MgObj* player = g.players.head; player != nullptr; player = player->next) {
        Mg04Player* pl = PlayerOf(player);
        // A player without a record or companion has no bat to test.
        if (pl == nullptr || pl->companion == nullptr) {
            continue;
        }
        // The swing carries the whole bat inward from the player's position by this much; its ends
        // move with it.
        const float w = SwingValue(player) * 0.15f;
        Bat bat{};
        for (int i = 0; i < 2; ++i) {
            const float p = i == 0 ? player->node.position.x : player->node.position.y;
            bat.centre[i] = p + pl->inward[i] * w;
            bat.start[i] = bat.centre[i] - MG04_BAT_HALF * pl->trackDir[i];
            bat.end[i] = bat.centre[i] + MG04_BAT_HALF * pl->trackDir[i];
        }
        for (MgObj* ball = g.balls.head; ball != nullptr; ball = ball->next) {
            HitBall(player, ball, bat);
        }
        pl->prevBatCentre[0] = bat.centre[0];
        pl->prevBatCentre[1] = bat.centre[1];
    }
}

void Mg04_PlaceWalls(void) {
    // Wall i takes model i, direction i and corner row i, so the order of the three tables must
    // agree.
    for (std::int32_t i = 0; i < MG04_WALLS; ++i) {
        MgObj* wall = PlacePiece(&gMg04.walls, gMg04.wallModels[i]);
        if (wall == nullptr) {
            return;
        }
        // Outward: up, left, down and right of the field.
        const float a = static_cast<float>(std::numbers::pi / 2.0 * (i + 1));
        // The two words hold the outward unit vector that Mg04_MoveWall multiplies by the field
        // size.
        wall->word0 = FloatWord(std::cos(a));
        wall->word1 = FloatWord(std::sin(a));
        wall->extra = gMg04Data.wallCorners[i];
    }
}

void Mg04_PlaceRims(void) {
    for (std::int32_t i = 0; i < MG04_RIMS; ++i) {
        if (PlacePiece(&gMg04.rims, gMg04.rimModels[i]) == nullptr) {
            return;
        }
    }
}

// Position and corners are worked out from the resting corners, not from the current ones, so
// repeated calls do not add up. With a field size of 10, the left wall takes a corner at rest on
// (-50, 20) to (-60, 20).
void Mg04_MoveWall(MgObj* wall) {
    Mg04Data& d = gMg04Data;
    const float offset[2] = {WordF(wall->word0) * gMg04.fieldSize, WordF(wall->word1) * gMg04.fieldSize};
    wall->node.position.x = offset[0];
    wall->node.position.y = offset[1];
    const auto* corners = static_cast<const std::uint8_t*>(wall->extra);
    for (int k = 0; corners != nullptr && k < 3; ++k) {
        const std::uint8_t c = corners[k];
        // An index beyond the table is skipped, so a wall may have fewer than three corners.
        if (c < MG04_CORNERS) {
            d.corners[c][0] = d.cornersAtRest[c][0] + offset[0];
            d.corners[c][1] = d.cornersAtRest[c][1] + offset[1];
        }
    }
}

void Mg04_MoveWalls(void) {
    for (MgObj* wall = gMg04.walls.head; wall != nullptr; wall = wall->next) {
        Mg04_MoveWall(wall);
    }
}

} // extern "C"
