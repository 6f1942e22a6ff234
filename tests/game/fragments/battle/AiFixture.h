#pragma once

// The computer opponent on the move rules' two sides: its state reset, the tuning zero, a spread
// factor of 1 and neutral stage and accuracy ratios, and a bench of members behind each member in
// play.

#include "MoveFixture.h"

#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/BattleRuleTables.h"

#include <cstdint>

namespace KorvaneTest {

class AiRulesTest : public MoveRulesTest {
  protected:
    AiRulesTest() {
        BattleAi_Reset();
        gAiTuning = AiTuning{};
        gAiDamageFactor = 1.0;
        for (std::int32_t s = 0; s < 13; ++s) {
            gBattleStageRatios[2 * s] = gBattleStageRatios[2 * s + 1] = 1;
            gBattleStageRatios[BATTLE_ACCURACY_RATIO_OFFSET + 2 * s] = 1;
            gBattleStageRatios[BATTLE_ACCURACY_RATIO_OFFSET + 2 * s + 1] = 1;
        }
    }
    ~AiRulesTest() override {
        BattleAi_Reset();
        gAiTuning = AiTuning{};
        gAiDamageFactor = 0.0;
    }

    // Both sides get members 1 .. count - 1 of species firstSpecies + m, level 50, with move
    // firstMove + m in slot 0 (or firstMove itself when step is 0).
    void Bench(std::int32_t count, std::int32_t firstSpecies, std::uint16_t hp, std::uint16_t maxHp,
               std::int32_t firstMove, std::int32_t step) {
        for (std::int32_t s = 0; s < 2; ++s) {
            Side(s).memberCount = Side(s).rosterCount = Side(s).membersAble = static_cast<std::uint8_t>(count);
            for (std::int32_t m = 1; m < count; ++m) {
                MonRecord& mon = Side(s).roster[m];
                mon.species = static_cast<std::uint8_t>(firstSpecies + m);
                mon.level = 50;
                mon.hp = hp;
                mon.maxHp = maxHp;
                mon.moves[0] = static_cast<std::uint8_t>(firstMove + step * m);
            }
        }
    }

    static void SetMove(std::int32_t move, std::uint8_t effect, std::uint8_t power, std::uint8_t type,
                        std::uint8_t accuracy = 255, std::uint8_t chance = 0) {
        gMoveData[move - 1] = MoveData{effect, power, type, accuracy, 10, chance};
    }
};

} // namespace KorvaneTest
