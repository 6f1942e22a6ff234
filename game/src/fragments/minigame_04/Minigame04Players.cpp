// Mini-game 4's players: each creature slides on a straight track in front of its side, turned to
// the centre, and swings with A; its second figure follows it. People steer with the stick or the
// d-pad; the computer (every player in demo play) predicts where a ball will cross its track.

#include "game/fragments/minigame_04/Minigame04.h"

#include "game/audio/SoundEffects.h"
#include "game/core/GameMath.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_library/MgEffects.h"
#include "game/fragments/plane_geometry/MgMath2D.h"
#include "game/graphics/Animation.h"

#include "../../graphics/DisplayWords.h"
#include "Minigame04Internal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace Mg04;

// The field plane laid onto the scene's floor.
const Mtxf kFloor = {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}};
// Field units along x per unit of stick: a full stick of 64 moves a player 64 * 0.09 = 5.76 in one
// update.
constexpr float kStickStep = 0.09f;
constexpr float kFullStick = 64.0f;
// This is 70 percent of the full 5.76 step, so a stick of 45 (4.05) counts as a fast move and 44
// (3.96) does not.
constexpr float kSlideLimit = 4.032f;
constexpr std::int32_t kSpeedOne = 0x10000;
constexpr std::int32_t kSpeedTwo = 0x20000;
// Swing ages, counted from the press: from 25 to 30 the figures are set back to their earlier
// animations, and at 31 the swing ends and A works again.
constexpr std::int32_t kSwingBack = 25;
constexpr std::int32_t kSwingEnd = 31;
constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kRight = 0x0100, kLeft = 0x0200, kDown = 0x0400, kUp = 0x0800;
constexpr float kHalfRoot2 = 0.70710677f;
// In front of the player: where the computer watches the balls cross, and its aim's reach.
constexpr float kWatchDistance = 50.54625f;
// Twice kWatchDistance, so an aim weight of 0.5 moves the aim back by exactly the distance the
// computer looks ahead.
constexpr float kAimReach = 101.0925f;

// Must run after a change of position or rotation, because the node is flagged to use its matrix.
// The translation row is written after the multiplication, so kFloor turns the figure but not its
// position.
void SetMatrix(SceneObject* node) {
    Mtxf rotation;
    MgFx_RotationMatrix(&rotation, &node->rotation);
    Mtxf_Multiply(&node->matrix, &kFloor, &rotation);
    node->matrix.m[3][0] = node->position.x;
    node->matrix.m[3][1] = node->position.y;
    node->matrix.m[3][2] = node->position.z;
    node->matrix.m[3][3] = 1.0f;
}

// Leaves the animation speed alone; callers that need a certain speed set it afterwards.
void TakePose(MgObj* player, const Mg04Pose& pose) {
    SceneObject* node = &player->node;
    MgObj_SetModel(node, PlayerModel(PlayerOf(player)->player, pose.model));
    Obj_SetAnimation(node, pose.animation);
}

// The companion is null when its pool had no free object at creation, and the player works without
// it.
void SetCompanionAnimation(const Mg04Player* pl, std::int32_t animation) {
    if (pl->companion != nullptr) {
        Obj_SetAnimation(&pl->companion->node, animation);
    }
}

// The play speed byte of the animation running now.
void SetAnimationPace(SceneObject* node, std::uint8_t pace) {
    // Writes into the record of the current animation, so call it after the animation has been
    // chosen.
    if (node->animRecord != nullptr) {
        static_cast<std::uint8_t*>(node->animRecord)[6] = pace;
    }
}

// humans holds one bit per player: 0b0101 means players 0 and 2. The range test comes first
// because callers pass a last hitter, where 0xFF means nobody and would be an invalid shift. For a
// valid n, run.session must be set.
bool IsHumanPlayer(std::int32_t n) {
    return n >= 0 && n < MG04_PLAYERS && (gMg04.run.session->humans >> n & 1) != 0;
}

// A person's stick: the d-pad (three quarters across) and the stick, turned to the player's side;
// whichever of across and along is stronger.
float ReadStick(std::int32_t n, const PadState& pad) {
    const auto bit = [&pad](std::uint16_t b) { return (pad.held & b) != 0 ? 1.0f : 0.0f; };
    // The d-pad counts 48 across but 64 along, so with right and up both held, along wins.
    const float h = (bit(kRight) - bit(kLeft)) * 64.0f * 0.75f + std::nearbyint(pad.x);
    // The result drives movement in x, and up means +x for players 0 and 3 but -x for the other
    // two.
    const bool upIsIn = n == 0 || n == 3;
    const float v = upIsIn ? (bit(kUp) - bit(kDown)) * 64.0f + std::nearbyint(pad.y)
                           : (bit(kDown) - bit(kUp)) * 64.0f - std::nearbyint(pad.y);
    return std::fabs(h) >= std::fabs(v) ? h : v;
}

void Swing(MgObj* player, std::uint16_t buttons) {
    Mg04Player* pl = PlayerOf(player);
    SceneObject* node = &player->node;
    // A new swing starts only while the flag is clear, so presses during a swing are dropped, not
    // queued. Resetting age makes it count from the press.
    if ((player->flags & MG04_PLAYER_SWINGING) == 0) {
        if ((buttons & kButtonA) != 0) {
            player->age = 0;
            player->flags |= MG04_PLAYER_SWINGING;
            Obj_SetAnimation(node, 1);
            SetCompanionAnimation(pl, 0);
            Sound_PlayEffectVariant(MG04_SOUND_SWING, pl->player);
        }
        return;
    }
    // The later limit is tested first, since an age of 31 or more also passes the kSwingBack test.
    if (player->age >= kSwingEnd) {
        player->flags &= ~MG04_PLAYER_SWINGING;
        node->tint &= ~0xFFu;
    } else if (player->age >= kSwingBack) {
        Obj_SetAnimation(node, 0);
        SetCompanionAnimation(pl, 2);
    }
}

void Play(MgObj* player) {
    Mg04Player* pl = PlayerOf(player);
    SceneObject* node = &player->node;
    float stick = 0.0f;
    std::uint16_t buttons = 0;
    // Person and computer both end up as a stick value and a button word, so the movement below
    // obeys the same limits for either. In demo play even a player flagged as human is steered by
    // the computer.
    if ((player->flags & MG04_PLAYER_HUMAN) != 0 && !InDemo()) {
        const PadState& pad = gPadStates[pl->player];
        stick = ReadStick(pl->player, pad);
        buttons = pad.pressed;
    } else {
        Mg04_ComputerMove(player, &stick, &buttons);
    }
    // Saved before the move, because the slide test below measures the step from it.
    pl->prevPos[0] = node->position.x;
    pl->prevPos[1] = node->position.y;
    // The computer passes its distance to the target as the stick. From 200 units away it is held
    // to 64 and moves 5.76; from 10 away it moves 0.9, so it slows as it arrives.
    const float x = std::clamp(node->position.x + std::clamp(stick, -kFullStick, kFullStick) * kStickStep,
                               pl->trackMin, pl->trackMax);
    node->position.x = x;
    // y follows from the track's line equation, so clamping x alone keeps the player on its track.
    node->position.y = pl->trackSlope * x + pl->trackIntercept;
    // The slide sound once a fast move starts, again only after the player slowed down.
    if (std::fabs(x - pl->prevPos[0]) > kSlideLimit) {
        // The flag acts as a latch: the sound plays on the first fast update and stays quiet until
        // a slow one clears it.
        if ((player->flags & MG04_PLAYER_SLIDING) == 0) {
            Sound_PlayEffectVariant(MG04_SOUND_SLIDE, pl->player);
            player->flags |= MG04_PLAYER_SLIDING;
        }
    } else {
        player->flags &= ~MG04_PLAYER_SLIDING;
    }
    Swing(player, buttons);
    SetMatrix(node);
}

} // namespace

extern "C" {

// Expects the player's inward direction, sideAngle and trackSlope to be filled in already, since
// they are read here and never set. With no free pool object the function leaves without touching
// the player's record.
void Mg04_CreatePlayer(int32_t n) {
    Mg04State& g = gMg04;
    MgObj* player = MgObj_Alloc(&g.players, &Mg04_UpdatePlayer);
    if (player == nullptr) {
        return;
    }
    Mg04Player* pl = &gMg04Players[n & 3];
    player->extra = pl;
    pl->player = static_cast<std::uint8_t>(n & 3);
    SceneObject* node = &player->node;
    TakePose(player, gMg04Data.poses[MG04_POSE_START]);
    Obj_SetAnimSpeed(node, kSpeedTwo);
    SceneNode_SetCallback(&node->node, 0, Game::PointerWord(player));
    // The field's centre is the origin and inward points to it, so the negative distance puts the
    // player out on its own side.
    node->position = Vec3f{pl->inward[0] * -MG04_PLAYER_DISTANCE, pl->inward[1] * -MG04_PLAYER_DISTANCE, 0.0f};
    // Converts degrees to a 16-bit angle: 90 gives 16384. The unsigned step lets larger angles
    // wrap into the signed field, so 270 gives 49151, stored as -16385.
    node->rotation.z = static_cast<std::int16_t>(static_cast<std::uint16_t>(
        ToInt(std::round(pl->sideAngle / 360.0f * 65535.0f))));
    player->word0 = player->word1 = player->word2 = 0;
    node->node.byteA |= OBJ_FLAG_USE_MATRIX;
    node->scale = Vec3f{0.15f, 0.15f, 0.15f};
    SetMatrix(node);
    const float x = node->position.x;
    pl->trackIntercept = node->position.y - pl->trackSlope * x;
    // Half the track's extent in x: the length of a diagonal side, less a margin of 120, projected
    // onto x and halved. A fieldSize of 300 gives (424.26 - 120) * 0.7071 * 0.5 = 107.57 either
    // way. fieldSize must stay above about 85, or trackMin would pass trackMax and std::clamp in
    // Play would lose its precondition.
    const float w = (g.fieldSize * 2.0f * kHalfRoot2 - 120.0f) * kHalfRoot2 * 0.5f;
    pl->trackMin = x - w;
    pl->trackMax = x + w;
    pl->score = 0;
    pl->prevPos[0] = x;
    pl->prevPos[1] = node->position.y;
    pl->aimOffset = Fraction() - 0.5f;
    pl->aimWeight = 0.5f;
    // Follows SetMatrix and the scale, because the companion copies both from the player.
    pl->companion = Mg04_AttachCompanion(player);
    if (pl->companion != nullptr) {
        pl->prevBatCentre[0] = pl->companion->node.position.x;
        pl->prevBatCentre[1] = pl->companion->node.position.y;
    }
    // The new-target flag makes the first Mg04_Wander choose a target before it reads
    // wanderTarget.
    player->flags |= MG04_PLAYER_NEW_TARGET | (IsHumanPlayer(n) ? MG04_PLAYER_HUMAN : MG04_PLAYER_COMPUTER);
}

void Mg04_CreatePlayers(void) {
    for (std::int32_t n = 0; n < MG04_PLAYERS; ++n) {
        Mg04_CreatePlayer(n);
    }
}

MgObj* Mg04_AttachCompanion(MgObj* player) {
    MgObj* companion = MgObj_Alloc(&gMg04.companions, &Mg04_FollowOwner);
    if (companion == nullptr) {
        return nullptr;
    }
    SceneObject* node = &companion->node;
    Obj_DetachModel(node);
    Obj_SetAnimation(node, 2);
    Obj_SetAnimSpeed(node, kSpeedTwo);
    node->node.byteA |= OBJ_FLAG_USE_MATRIX;
    companion->extra = player;
    node->matrix = player->node.matrix;
    const Vec3f& s = player->node.scale;
    node->scale = Vec3f{s.x * 0.9f, s.y * 0.9f, s.z};
    return companion;
}

// Copies the owner's whole matrix, so the companion takes its place and turn from the player and
// keeps only its own scale. Without an owner the last matrix stays.
void Mg04_UpdateCompanionMatrix(MgObj* companion) {
    const auto* owner = static_cast<const MgObj*>(companion->extra);
    if (owner != nullptr) {
        companion->node.matrix = owner->node.matrix;
    }
}

void Mg04_FollowOwner(void) {
    Mg04_UpdateCompanionMatrix(MgCurrentObj);
}

// Gives an offset within 0.25 either way, which Mg04_PredictBall turns into at most 30 units along
// the track. The offset set at creation may be twice as large.
void Mg04_RedrawAim(Mg04Player* player) {
    player->aimOffset = (Fraction() - 0.5f) * 0.5f;
}

void Mg04_UpdatePlayer(void) {
    MgObj* player = MgCurrentObj;
    switch (gMg04.run.state) {
    case MG_RUN_RESULTS:
    case MG_RUN_END_MENU:
        Mg04_ResultPose(player);
        break;
    case MG_RUN_COUNTDOWN:
        Mg04_CountdownPose(player);
        break;
    case MG_RUN_PLAY:
        Play(player);
        break;
    default:
        // States without a pose routine of their own still keep the matrix in step with the node.
        SetMatrix(&player->node);
        break;
    }
}

void Mg04_CountdownPose(MgObj* player) {
    SceneObject* node = &player->node;
    const Mg04Player* pl = PlayerOf(player);
    // Each step waits for the running animation to finish, and the animation's index tells which
    // step comes next. The poses in gMg04Data therefore decide the sequence: index 1 leads to the
    // first pose, index 0 to the second, and another index holds.
    if (!Obj_IsAnimAtEnd(node)) {
        return;
    }
    if (node->animIndex == 1) {
        TakePose(player, gMg04Data.poses[MG04_POSE_COUNTDOWN_1]);
        Obj_SetAnimSpeed(node, kSpeedOne);
        if (pl->companion != nullptr) {
            Obj_SetAnimation(&pl->companion->node, 2);
            Obj_SetAnimSpeed(&pl->companion->node, kSpeedOne);
        }
    } else if (node->animIndex == 0) {
        TakePose(player, gMg04Data.poses[MG04_POSE_COUNTDOWN_2]);
        if (pl->companion != nullptr) {
            MgObj_SetModel(&pl->companion->node, gMg04.companionModel);
            Obj_SetAnimation(&pl->companion->node, 1);
        }
    }
}

void Mg04_ResultPose(MgObj* player) {
    SceneObject* node = &player->node;
    const Mg04Player* pl = PlayerOf(player);
    // Runs on each update of the results. A swing in progress (animation 1) is allowed to finish,
    // and an index above 1 means the result pose is already taken. The poses in the data need an
    // animation above 1, or they would be restarted.
    if ((node->animIndex == 1 && !Obj_IsAnimAtEnd(node)) || node->animIndex > 1) {
        return;
    }
    std::int32_t top = 0;
    // Ties share the win unless all players are level: scores 3, 3, 1, 0 give two winners, while
    // 2, 2, 2, 2 give none.
    const bool won = Mg04_CountLeaders(&top) != MG04_PLAYERS && pl->score == top;
    TakePose(player, gMg04Data.poses[won ? MG04_POSE_WINNER : MG04_POSE_OTHERS]);
    const std::uint8_t pace = won ? 64 : 40;
    SetAnimationPace(node, pace);
    if (pl->companion != nullptr) {
        Obj_SetAnimation(&pl->companion->node, won ? 3 : 4);
        SetAnimationPace(&pl->companion->node, pace);
    }
    Obj_SetTexAnimation(node, 0);
}

void Mg04_ComputerMove(MgObj* player, float* stick, uint16_t* buttons) {
    const Mg04State& g = gMg04;
    *stick = 0.0f;
    *buttons = 0;
    // The reach changes by the decay factor for each ball beyond the first: with a reaction of 10
    // and a decay of 0.9, three balls leave 10 * 0.81 = 8.1.
    const float reach = g.computerReaction * std::pow(g.reactionDecay, static_cast<float>(g.balls.used - 1));
    float target[2] = {0.0f, 0.0f};
    float distance = 0.0f;
    float speed = 0.0f;
    // Only the x difference is needed, because Play derives y from the track.
    if (Mg04_PredictBall(player, reach, target, &distance, &speed) != 0) {
        *stick = static_cast<float>(ToInt(target[0] - player->node.position.x));
        // The chance is drawn on each update with a predicted ball, even when the ball is too far
        // off to swing at.
        if (Fraction() < g.swingChance && distance < 42.0f) {
            *buttons = kButtonA;
        }
        return;
    }
    Mg04_Wander(player, stick);
}

void Mg04_Wander(MgObj* player, float* stick) {
    Mg04Player* pl = PlayerOf(player);
    // Choosing a target uses up this update; the stick stays at the zero Mg04_ComputerMove gave
    // it.
    if ((player->flags & MG04_PLAYER_NEW_TARGET) != 0) {
        pl->wanderTarget = pl->trackMin + (pl->trackMax - pl->trackMin) * Fraction();
        player->flags &= ~MG04_PLAYER_NEW_TARGET;
        return;
    }
    const std::int32_t d = ToInt(pl->wanderTarget - player->node.position.x);
    *stick = static_cast<float>(d);
    // Within 4 units the player creeps up to the target and has 5 chances in 101 per update of
    // picking a new one, which makes it linger. Farther off it moves at a steady 16 * 0.09 = 1.44
    // units, too slow for the slide sound.
    if (d > -5 && d < 5) {
        if (Random_Next() % 101 < 5) {
            player->flags |= MG04_PLAYER_NEW_TARGET;
        }
    } else {
        *stick = d <= 0 ? -16.0f : 16.0f;
    }
}

// Picks the most pressing ball that heads for this player and returns 1 with the place to aim at.
// When no ball qualifies it returns 0 and leaves the outputs as the caller set them.
int32_t Mg04_PredictBall(MgObj* player, float reach, float target[2], float* distance, float* speed) {
    const Mg04State& g = gMg04;
    Mg04Player* pl = PlayerOf(player);
    const float watch[2] = {player->node.position.x + pl->inward[0] * kWatchDistance,
                            player->node.position.y + pl->inward[1] * kWatchDistance};
    float best = FLT_MAX;
    bool chosen = false;
    for (MgObj* ball = g.balls.head; ball != nullptr; ball = ball->next) {
        const Mg04Ball* r = BallOf(ball);
        // How much of the ball's push is added to its heading before predicting: none at strength
        // 0, a quarter at 1, five times at 2, and once at other strengths.
        float lead = 1.0f;
        switch (g.strength) {
        case 0:
            lead = 0.0f;
            // The weakest computer reaches less once a person has hit a ball.
            if (IsHumanPlayer(r->lastHitter)) {
                reach *= 0.1f;
            }
            break;
        case 1:
            lead = 0.25f;
            break;
        case 2:
            lead = 5.0f;
            break;
        default:
            break;
        }
        float heading[2];
        Mg04_GetHeading(ball, heading);
        const float v[2] = {heading[0] + lead * r->push[0], heading[1] + lead * r->push[1]};
        // inward points away from the player, so a positive or zero product means the ball is
        // leaving or moving parallel to this side.
        if (Dot(v, pl->inward) >= 0.0f) {
            continue;
        }
        float pos[2];
        Mg04_GetBallPosition(ball, pos);
        float offset[2];
        float d = 0.0f;
        MgMath2D_PointLineDistance(watch, pos, pl->trackDir, offset, &d);
        const float s = std::sqrt(Dot(heading, heading));
        float t = 0.0f;
        float u = 0.0f;
        // u measures along the ball's path from its previous position, t along the track direction
        // from the watch point. Parallel lines have no crossing, and the ball is skipped.
        if (MgMath2D_IntersectLines(r->prev, v, &u, watch, pl->trackDir, &t) == 0) {
            continue;
        }
        // A negative u puts the crossing behind the ball, meaning it is already past the watch
        // line; it then counts as reachable whatever its speed.
        const bool reachable = r->spin + s <= reach || u < 0.0f;
        const bool onTrack = std::fabs(t) < g.fieldSize * 1.4142135f || d < 63.0f;
        // The test for zero speed also protects the division below.
        if (!reachable || !onTrack || s == 0.0f) {
            continue;
        }
        const float crossing[2] = {r->prev[0] + u * v[0], r->prev[1] + u * v[1]};
        // Ranks balls by the crossing's distance from the field's centre over speed, lowest first:
        // 100 units at speed 5 scores 20 and beats 90 at speed 3, which scores 30. On a tie the
        // earlier ball in the list stays.
        const float score = std::sqrt(Dot(crossing, crossing)) / s;
        if (score < best) {
            best = score;
            chosen = true;
            target[0] = crossing[0];
            target[1] = crossing[1];
            *distance = d;
            *speed = s;
        }
    }
    if (chosen) {
        // The crossing lies on the watch line, ahead of the player. With the starting weight of
        // 0.5 the second term moves it back 50.546 units onto the player's own track, while the
        // first shifts it along the track by the random aim error.
        target[0] += pl->trackDir[0] * 120.0f * pl->aimOffset - pl->aimWeight * kAimReach * pl->inward[0];
    }
    return chosen ? 1 : 0;
}

} // extern "C"
