#pragma once

/* The hooks that change the creatures the game puts into battle: the harder rival, the Stat Exp
 * ranges applied at battle start and the widened learnable-move test. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct BattleSide;
struct RoundTable;

void Enh_HarderRival(struct RoundTable* table, int32_t modeCode, int32_t series);
void Enh_ApplyStatExp(struct BattleSide** sides);
/* The bounds applied to a member at battle start; true when they bound. */
bool Enh_GetAppliedStatExpRange(int32_t side, int32_t member, uint16_t* floorValue, uint16_t* ceiling);
void Enh_OpponentStatExpBounds(uint16_t* floorValue, uint16_t* ceiling);
int32_t Enh_CanLearnMove(int32_t species, int32_t move, int32_t level);

#ifdef __cplusplus
}

#include <cstdint>
#include <span>

struct BattleSetup;

namespace Port::Enhancements {

struct LearnablePair {
    std::uint8_t species;
    std::uint8_t move;
};

/* Enh_ApplyStatExp with the battle's set-up and the session's mode code (0xFFFF without one). */
void ApplyStatExp(struct BattleSide** sides, const struct BattleSetup* setup, std::int32_t mode);
/* Enh_OpponentStatExpBounds for a session's mode code. */
void OpponentStatExpBounds(std::int32_t mode, std::uint16_t* floorValue, std::uint16_t* ceiling);
/* Replaces the extra learnable pairs (tests only; an empty span restores the built-in list). */
void SetLearnablePairsForTests(std::span<const LearnablePair> pairs);

} // namespace Port::Enhancements
#endif
