#pragma once

// What mini-game 11's files share: small helpers over the work record and the state block.

#include "game/fragments/minigame_11/Minigame11.h"

#include <cstdint>
#include <initializer_list>

namespace Catch {

constexpr float kTwoPi = 6.2831853f;
// The winners' colour blend cycles over these frames.
constexpr std::int32_t kBlendFrames = 60;

bool InDemo();
// Player p is played by the game: its controller's bit is clear, or demo play.
bool IsComputer(std::int32_t player);
bool At60();
// rand mod n of the game library's generator (every draw advances it).
std::int32_t RandMod(std::int32_t n);
// Into [0, 2 pi).
float WrapAngle(float a);
// Into (-pi, pi].
float AngleDifference(float a, float b);
void TurnRing(float speed);
// The item, flying-piece, blast, smoke, marker and shadow pools.
void StepPools();
// The figure's current frame; one without an animation is on frame 0.
std::int32_t AnimFrame(const SceneObject* object);
// An animation that is not there counts as ended.
bool AnimEnded(const SceneObject* object);
bool InSet(std::int32_t state, std::initializer_list<std::int32_t> states);
// An effect at the player's place.
void PlayAt(std::int32_t id, std::int32_t player);
// The players whose radius is 45 or less: their count and their bits.
std::int32_t PlayersInCentre(std::uint32_t* bits);
// Once per value of the effect clock (the last value acted on kept in tick), so that a scene drawn
// twice in a frame acts once.
bool FirstThisTick(std::int32_t& tick);

} // namespace Catch
