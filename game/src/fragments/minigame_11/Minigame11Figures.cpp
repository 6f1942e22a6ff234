// Mini-game 11's figures: the play figures placed, faced and animated by their players' motion
// states, with their tags; and the thrower's animation by its state with its sounds and the throw
// sign. The rules read the ends of these animations.

#include "game/fragments/minigame_11/Minigame11.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/graphics/Animation.h"

#include "Minigame11Internal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using namespace Catch;

constexpr std::int32_t kSpeedOne = 0x10000;
// A ride at the ring's speed plays the riding animation at 1.25.
constexpr float kRideSpeedUnits = 81920.0f;
constexpr float kRingStepLength = CATCH_RING_RADIUS * 0.016f;

constexpr std::uint32_t kCueFrame0 = 1;
constexpr std::uint32_t kCueFrame5 = 2;
constexpr float kTagHeight = 55.0f;

struct Pose {
    std::int32_t animation;
    // 16.16; 0 keeps the speed the animation started with.
    std::int32_t speed;
    bool bySteps;
    // The texture animation the state starts; -1 none.
    std::int32_t texture = -1;
};

Pose PoseOf(std::int32_t state) {
    switch (state) {
    case CATCH_STATE_WAIT:
        return {0, 0, false};
    case 1:
        return {1, 0, false};
    case CATCH_STATE_RIDE:
    case 4:
    case CATCH_STATE_RETURNING:
        return {2, 0, true};
    case 3:
        return {3, 0, false};
    case 5:
        return {4, 0, false};
    case CATCH_STATE_RETURN:
    case CATCH_STATE_POSE:
        return {2, 0, false};
    case 9:
        return {5, kSpeedOne / 4, false};
    case CATCH_STATE_INTO_CENTRE:
    case CATCH_STATE_DIVE:
        return {6, kSpeedOne * 3 / 2, false};
    case CATCH_STATE_EAT:
        return {7, kSpeedOne, false};
    case CATCH_STATE_BOUNCE:
        return {8, 0, false};
    case 15:
        return {9, 0, false, 1};
    case CATCH_STATE_BLOWN:
        return {10, 0, false};
    case CATCH_STATE_DOWN:
        return {11, 0, false};
    case CATCH_STATE_GET_UP:
        return {12, 0, false};
    case CATCH_STATE_LOSE:
        return {13, 0, false, 2};
    case CATCH_STATE_LOST:
        return {14, 0, false, 3};
    default:
        return {5, kSpeedOne, false};
    }
}

void Play(SceneObject* object, std::int32_t animation) {
    if (object->animIndex != animation) {
        Obj_SetAnimation(object, animation);
    }
}

void AnimatePlayer(SceneObject* figure, std::int32_t p) {
    const CatchVars& v = gCatchVars;
    const Pose pose = PoseOf(v.state[p]);
    if (figure->animIndex != pose.animation && pose.texture >= 0) {
        Obj_SetTexAnimation(figure, pose.texture);
    }
    Play(figure, pose.animation);
    if (pose.bySteps) {
        const float dx = v.position[p][0] - v.previousPosition[p][0];
        const float dy = v.position[p][1] - v.previousPosition[p][1];
        Obj_SetAnimSpeed(figure, static_cast<std::int32_t>(kRideSpeedUnits * std::sqrt(dx * dx + dy * dy) /
                                                           kRingStepLength));
    } else if (pose.speed != 0) {
        Obj_SetAnimSpeed(figure, pose.speed);
    }
    // Blown off, the figure is seen through until it lands.
    figure->alpha = v.state[p] == CATCH_STATE_BLOWN && v.radius[p] != 180.0f ? 159 : 255;
}

// The tag rides on the figure: higher as it eats or bounces, by the animation's frame.
void PlaceTag(std::int32_t p, const SceneObject* figure) {
    CatchWork& w = gCatchWork;
    if (w.tags.tags == nullptr) {
        return;
    }
    const std::int32_t s = gCatchVars.state[p];
    float height = kTagHeight;
    if (s == CATCH_STATE_EAT || s == CATCH_STATE_BOUNCE) {
        const std::int32_t frame = std::clamp(AnimFrame(figure), 0, CATCH_TAG_HEIGHTS - 1);
        height = gCatchTagHeights[frame] * 50.0f / 6.0f - 5.260833f;
    }
    w.tags.tags[p].offset.y = height;
}

// A sound frame of the thrower's animation, once each time its state begins. A thrower without the
// animation passes all of them at once.
bool Cue(SceneObject* thrower, std::uint32_t cue, std::int32_t frame) {
    std::uint32_t& cues = gCatchWork.throwerCues;
    if ((cues & cue) != 0 || (thrower->animRecord != nullptr && !Obj_WillReachFrame(thrower, frame))) {
        return false;
    }
    cues |= cue;
    return true;
}

void ThrowerSounds(SceneObject* thrower) {
    CatchVars& v = gCatchVars;
    switch (v.throwerState) {
    case CATCH_THROWER_THROW:
        if (Cue(thrower, kCueFrame0, 0) && v.throwIndex <= CATCH_THROWS - 1) {
            Sound_StopMusic(2);
        }
        if (Cue(thrower, kCueFrame5, 5)) {
            Sound_PlayEffect(CATCH_SOUND_THROW);
        }
        break;
    case CATCH_THROWER_PRESENT:
        if (Cue(thrower, kCueFrame0, 0)) {
            Sound_PlayEffect(CATCH_SOUND_PRESENT);
        }
        if (Cue(thrower, kCueFrame5, 5)) {
            Sound_PlayEffect(CATCH_SOUND_PRESENTED);
            if (v.throwIndex <= CATCH_THROWS - 1) {
                Sound_PlayMusic(v.throwIndex == CATCH_THROWS - 1 ? CATCH_SONG_LAST_THROW : CATCH_SONG_THROW);
                CatchSign_Spawn();
            }
        }
        break;
    default:
        break;
    }
}

// A new state starts its animation from its first frame, but a withdrawn feint plays the feint's
// back the way it came.
void StartThrowerAnimation(SceneObject* thrower, std::int32_t state) {
    if (state == CATCH_THROWER_WITHDRAW) {
        Play(thrower, 1);
        Obj_SetAnimSpeed(thrower, -kSpeedOne);
        return;
    }
    const std::int32_t animation = state == CATCH_THROWER_PRESENT                                 ? 2
                                   : state == CATCH_THROWER_THROW || state == CATCH_THROWER_FEINT ? 1
                                                                                                  : 0;
    Obj_SetAnimation(thrower, animation);
    Obj_SetAnimFrame(thrower, 0);
}

} // namespace

extern "C" {

int32_t CatchPlayer_NodeUpdate(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    CatchWork& w = gCatchWork;
    const auto p = static_cast<std::int32_t>(node->callbackArg);
    if (p < 0 || p >= CATCH_PLAYERS || !FirstThisTick(w.playerTicks[p])) {
        return 0;
    }
    auto* figure = reinterpret_cast<SceneObject*>(node);
    const CatchVars& v = gCatchVars;
    figure->position = Vec3f{v.position[p][0], 0.0f, v.position[p][1]};
    figure->rotation.y = v.facing[p];
    AnimatePlayer(figure, p);
    PlaceTag(p, figure);
    return 0;
}

int32_t CatchThrower_NodeUpdate(int32_t event, SceneNode* node) {
    if (event != 2 || node == nullptr) {
        return 0;
    }
    CatchWork& w = gCatchWork;
    if (!FirstThisTick(w.throwerTick)) {
        return 0;
    }
    auto* thrower = reinterpret_cast<SceneObject*>(node);
    CatchVars& v = gCatchVars;
    // Now and then it blinks.
    if (RandMod(300) == 0) {
        Obj_SetTexAnimFrame(thrower, 0);
    }
    if (v.throwerState != w.throwerShown) {
        w.throwerShown = v.throwerState;
        w.throwerCues = 0;
        StartThrowerAnimation(thrower, v.throwerState);
    }
    ThrowerSounds(thrower);
    const bool missing = thrower->animRecord == nullptr;
    switch (v.throwerState) {
    case CATCH_THROWER_PRESENT:
        if (AnimEnded(thrower)) {
            v.throwerState = CATCH_THROWER_IDLE;
        }
        break;
    case CATCH_THROWER_FEINT:
        if (missing || Obj_GetNextAnimFrame(thrower) > 4) {
            v.throwerState = CATCH_THROWER_WITHDRAW;
        }
        break;
    case CATCH_THROWER_WITHDRAW:
        if (missing || Obj_GetNextAnimFrame(thrower) < 0) {
            v.throwerState = CATCH_THROWER_IDLE;
            Sound_RestoreMusic();
        }
        break;
    default:
        break;
    }
    return 0;
}

} // extern "C"
