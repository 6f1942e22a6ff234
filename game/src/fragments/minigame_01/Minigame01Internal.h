#pragma once

// What mini-game 1's files share: the tuning, the session tests, a player's parts through the
// port's guard, node fields written through the console layout, and the leave routine of its
// screens.

#include "game/fragments/minigame_01/Minigame01.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cstdint>

namespace Mg01 {

// Node-layout offsets the game's code writes.
constexpr std::uint32_t kNodeFlags = 1;
constexpr std::uint32_t kNodeObjectFlags = 2;
constexpr std::uint32_t kNodeAlpha = 29;
constexpr std::uint32_t kNodePosition = 36;
constexpr std::uint32_t kNodeScale = 48;
constexpr std::uint32_t kNodeMatrix = 96;
constexpr std::uint32_t kNodeTint = 160;

inline const Mg01Tuning& T() {
    return gMg01Tuning;
}

bool InDemo();
// A person plays the player (never in a demo).
bool IsHuman(std::int32_t index);

inline F47P& Parts(const Mg01Player* player) {
    return *Port_F47P(player);
}

inline Mg01Game* GameOf(const Mg01Player* player) {
    return Parts(player).game;
}

void SetNodeShown(SceneObject* node, bool shown);
void SetNodeAlpha(SceneObject* node, std::uint8_t alpha);
void SetNodePosition(SceneObject* node, float x, float y, float z);
void SetNodeScale(SceneObject* node, float x, float y, float z);
void SetNodeMatrix(SceneObject* node, const FloatMatrix m);
void SetNodeTint(SceneObject* node, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void SetNodeUsesMatrix(SceneObject* node);

void ClearHitFlashTimers(Mg01Game* game);
// The leave routine of the library's screens: the outcome and draw become the flag bits.
void Leave(std::int32_t outcome, std::int32_t leaveDraw);
// One frame's physics sub-steps, their count read at every test.
template <typename Step>
void SubSteps(const Mg01Game* game, Step step) {
    for (std::int32_t i = 0; i < gMg01Tuning.subSteps; ++i) {
        // A frame that took no time moves nothing.
        if (game->dt > 0.0) {
            step(game->dt / gMg01Tuning.subSteps);
        }
    }
}

// The console library's float sine and cosine, as the tops were tuned with.
inline double FloatSin(double v) {
    return static_cast<double>(port_sinf(static_cast<float>(v)));
}

inline double FloatCos(double v) {
    return static_cast<double>(port_cosf(static_cast<float>(v)));
}

// One of the two idle sequences at random, from a random entry and time, at a random speed.
void StartIdle(MgAnim* anim);
// The overlay's results sequence ends inside its entries (an end mark or a jump, which the player
// keeps inside the sequence) and names only animations of the top's table.
bool PlayableResultsSequence();
// The sequence from its start, its first animation not yet ended.
void StartSequence(MgAnim* anim, const std::int16_t* sequence);
// In play with a dash running.
bool Dashing(const Mg01Player* player);

// Horizontal squared distance of p from (x, z).
inline double FlatDistanceSq(const MgVec3& p, double x, double z) {
    return (p.x - x) * (p.x - x) + (p.z - z) * (p.z - z);
}

} // namespace Mg01
