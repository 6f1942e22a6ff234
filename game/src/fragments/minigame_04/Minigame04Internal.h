#pragma once

// What mini-game 4's files share: small helpers over its objects and the state block.

#include "game/fragments/minigame_04/Minigame04.h"

#include <bit>
#include <cstdint>

namespace Mg04 {

inline bool InDemo() {
    return gMg04.run.session != nullptr && gMg04.run.session->kind == MG_KIND_DEMO;
}

inline bool InState(std::int32_t state) {
    return gMg04.run.state == state;
}

// Random_Next() / 2^32: a fraction in [0, 1].
float Fraction();
// Truncated toward zero, held to the i32 range (0 for not a number): game data may hold any float.
std::int32_t ToInt(float value);

inline float Dot(const float a[2], const float b[2]) {
    return a[0] * b[0] + a[1] * b[1];
}

// The owner words that hold floats.
inline float WordF(std::int32_t word) {
    return std::bit_cast<float>(word);
}
inline std::int32_t FloatWord(float value) {
    return std::bit_cast<std::int32_t>(value);
}

inline Mg04Ball* BallOf(const MgObj* ball) {
    return static_cast<Mg04Ball*>(ball->extra);
}
inline Mg04Player* PlayerOf(const MgObj* player) {
    return static_cast<Mg04Player*>(player->extra);
}

// An effect placed on screen where the node stands, as the game's camera shows it.
void PlayEffectAt(std::int32_t id, const SceneObject* node);
// Player n's creature (0) or second model (any other choice).
SceneNode* PlayerModel(std::int32_t n, std::uint8_t choice);

} // namespace Mg04
