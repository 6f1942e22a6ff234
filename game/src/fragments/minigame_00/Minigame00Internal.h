#pragma once

// What mini-game 0's files share: the play field's bounds, the sizes derived from the creature
// scale, and small helpers over the state block.

#include "game/fragments/minigame_00/Minigame00.h"

#include <cstdint>

namespace Mg00 {

// The play field: players between the sides and under the ceiling; objects enter at the right
// edge and leave past the left one.
constexpr float kLeftSide = -364.41092f;
constexpr float kRightSide = 321.53903f;
constexpr float kFieldWidth = 685.94995f;
constexpr float kCeiling = 199.3542f;
constexpr float kRaceFloor = -209.00037f;
constexpr float kFloor = -192.92343f;
constexpr float kEntryX = 464.8498f;
constexpr float kExitX = -464.8498f;
// Speeds are held within this on each axis.
constexpr float kSpeedLimit = 15.0f;
// 0.7 x the square root of 450: the speed above which a flyer is fast.
constexpr float kFastSpeed = 14.849242f;
constexpr float kDegree = 182.04167f;
constexpr std::uint16_t kFacingYaw = 0x3FFF;

// The wander box of the computers and the placed players.
constexpr float kWanderLeft = -158.62593f;
constexpr float kWanderWidth = 480.16498f;
constexpr float kWanderBottom = -127.32945f;
constexpr float kWanderHeight = 245.01274f;

// In [0, 1), from the game's generator.
float Unit();
float Scale();
// The body radius, 28 at normal size.
float Body();
// The pool's extra record of a player or item.
Mg00Body& BodyOf(const MgObj* obj);
Mg00PlayerEntry& EntryOf(const MgObj* obj);
std::int32_t State();
float Clamp(float v, float limit);
float Length(const Vec3f& v);
std::int16_t YawOfDegrees(float degrees);
float DegreesOfYaw(std::int16_t yaw);
// The thrust a frame can add at most.
float MaxThrust();
// Held within 15 across, and brought back by a flap's worth when above 15 or below -15 upward.
void LimitSpeed(Vec3f& v);

} // namespace Mg00
