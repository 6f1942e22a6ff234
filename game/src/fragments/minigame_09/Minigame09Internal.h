#pragma once

// What mini-game 9's files share: small helpers over the work record and its objects.

#include "game/fragments/minigame_09/Minigame09.h"

#include <bit>
#include <cstdint>

namespace Haul {

bool InDemo();
// A fresh number of the library's generator below n (0 for n of 0).
std::uint32_t RandomBelow(std::uint32_t n);
// The record an item or a throw object stands for.
HaulRecord* RecordOf(const MgObj* obj);
// The load slots and the half width in spawn cells of an item kind.
std::int32_t SlotsOf(std::int32_t kind);
std::int32_t HalfCells(std::int32_t kind);
// The box around an item within which a player of the radius stands in its way.
bool InItemBox(std::int32_t kind, float itemX, float itemZ, float x, float z, float radius);
// Frees the spawn cells of an item centred on the cell.
void FreeCells(std::int32_t kind, std::int32_t centre);
// The model of a thrown or dropped item of the kind.
SceneNode* ThrownModel(std::int32_t kind);
// The player numbers of order entry r mod 24, entries outside 0..3 left out.
std::int32_t OrderOf(std::uint32_t r, std::int32_t out[HAUL_PLAYERS]);

inline float AsFloat(std::int32_t word) {
    return std::bit_cast<float>(word);
}
inline std::int32_t AsWord(float value) {
    return std::bit_cast<std::int32_t>(value);
}

constexpr float kNinth = 1.0f / 9.0f;
constexpr float kItemHalf = 8.333333f * 0.8f;

} // namespace Haul
