// The harder rival's extra creatures, the Stat Exp ranges applied when a battle starts and the
// learnable-move test with the port's extra pairs.

#include "port/enhancements/BattleTeams.h"

#include "game/core/MatchSession.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/GameRecords.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSides = 2;
constexpr int kMembers = BATTLE_SIDE_SLOTS;
constexpr int kRivalExtra = 3;

struct RivalEntry {
    std::uint8_t species;
    std::uint8_t item;
    std::uint8_t moves[4];
    std::uint16_t dvWord; // 0: the round's default
};

// PLACEHOLDER: the rival's additional creatures per round are world data still to be chosen; these
// rows only keep the enhancement working until the chosen line-ups replace them.
constexpr RivalEntry kRivalAdditions[2][kRivalExtra] = {
    {{1, 0, {1, 2, 3, 4}, 0}, {2, 0, {5, 6, 7, 8}, 0}, {3, 0, {9, 10, 11, 12}, 0}},
    {{4, 0, {13, 14, 15, 16}, 0}, {5, 0, {17, 18, 19, 20}, 0}, {6, 0, {21, 22, 23, 24}, 0}},
};

// PLACEHOLDER: the further (species, move) pairs a creature may know beyond the game's own sources
// are world data still to be listed; until then only the fixed pair below widens the test.
constexpr Port::Enhancements::LearnablePair kLearnablePairs[1] = {{0, 0}};
constexpr Port::Enhancements::LearnablePair kAlwaysLearnable = {235, 226};

std::span<const Port::Enhancements::LearnablePair> sLearnablePairs{kLearnablePairs, 0};

struct AppliedRange {
    std::uint16_t floorValue;
    std::uint16_t ceiling;
};
using AppliedRanges = std::array<std::array<AppliedRange, kMembers>, kSides>;

constexpr AppliedRanges Unbounded() {
    AppliedRanges ranges{};
    for (auto& side : ranges) {
        side.fill({0, 65535});
    }
    return ranges;
}

AppliedRanges sApplied = Unbounded();

void ResetApplied() {
    sApplied = Unbounded();
}

int ModeGroup(std::int32_t mode) {
    return (mode >> 8) & 0xFF;
}

void PutBe16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

void WriteRivalEntry(std::uint8_t* entry, const RivalEntry& from, int round) {
    std::memset(entry, 0, ROUND_TEMPLATE_BYTES);
    entry[0] = 100;
    entry[1] = from.species;
    entry[2] = from.item;
    std::memcpy(entry + 4, from.moves, 4);
    entry[8] = round == 1 ? 252 : 255;
    entry[9] = 0x80;
    for (int i = 0; i < 5; ++i) {
        const bool speed = i == 3;
        PutBe16(entry + 10 + 2 * i, round == 1 && !speed ? 50000 : 65535);
    }
    PutBe16(entry + 20, from.dvWord != 0 ? from.dvWord : round == 1 ? 0x6777 : 0xFFFF);
}

void ApplyToMember(int side, int member, MonRecord& mon, const StatExpSetting& setting, bool rental) {
    // The computer's creatures take the opponents' bounds, the player's the rentals'.
    const std::int32_t settingSide = rental ? 1 : 0;
    Enh_StatExpClamp(&setting, settingSide, mon.statExperience);
    Enh_StatExpGetBounds(&setting, settingSide, &sApplied[side][member].floorValue, &sApplied[side][member].ceiling);
    const std::uint16_t oldMax = mon.maxHp;
    mon.maxHp = Mon_CalcStat(0, mon.species, mon.statExperience[0], mon.level, mon.dvWord);
    for (int kind = 1; kind <= 5; ++kind) {
        mon.stats[kind - 1] =
            Mon_CalcStat(kind, mon.species, mon.statExperience[std::min(kind, 4)], mon.level, mon.dvWord);
    }
    if (mon.hp != 0) {
        const std::int32_t hp = static_cast<std::int32_t>(mon.maxHp) + mon.hp - oldMax;
        mon.hp = static_cast<std::uint16_t>(std::clamp<std::int32_t>(hp, 1, std::max<std::int32_t>(mon.maxHp, 1)));
    }
    if (Enh_LogEnabled() != 0) {
        std::fprintf(stderr,
                     "[enh] statexp: side %d row %d species %d L%d %s se %u/%u/%u/%u/%u HP %u Atk %u Def %u Spe %u "
                     "SpA %u SpD %u\n",
                     side, member, mon.species, mon.level, rental ? "rental" : "opponent", mon.statExperience[0],
                     mon.statExperience[1], mon.statExperience[2], mon.statExperience[3], mon.statExperience[4],
                     mon.maxHp, mon.stats[0], mon.stats[1], mon.stats[2], mon.stats[3], mon.stats[4]);
    }
}

bool InPairs(std::uint8_t species, std::int32_t move) {
    return std::any_of(sLearnablePairs.begin(), sLearnablePairs.end(),
                       [&](const auto& pair) { return pair.species == species && pair.move == move; });
}

} // namespace

namespace Port::Enhancements {

void ApplyStatExp(BattleSide** sides, const BattleSetup* setup, std::int32_t mode) {
    ResetApplied();
    // A replayed battle keeps the creatures it was recorded with.
    if (setup == nullptr || setup->recordMode == BATTLE_RECORD_REPLAY || ModeGroup(mode) == 2) {
        return;
    }
    StatExpSetting opponents{};
    StatExpSetting rentals{};
    Enh_GetStatExp(0, &opponents);
    Enh_GetStatExp(1, &rentals);
    if (!Enh_StatExpIsActive(&opponents) && !Enh_StatExpIsActive(&rentals)) {
        return;
    }
    for (int s = 0; s < kSides; ++s) {
        BattleSide* side = sides != nullptr ? sides[s] : nullptr;
        if (side == nullptr) {
            continue;
        }
        const bool computer = side->computer != 0;
        const StatExpSetting& setting = computer ? opponents : rentals;
        if (!Enh_StatExpIsActive(&setting)) {
            continue;
        }
        const int count = std::min<int>(side->rosterCount, kMembers);
        for (int m = 0; m < count; ++m) {
            MonRecord& mon = *BattleSide_Slot(side, m);
            if (mon.species < 1 || mon.species > 251) {
                continue;
            }
            if (!computer && (mon.flags & 4) == 0 && mode != 2) {
                continue;
            }
            ApplyToMember(s, m, mon, setting, !computer);
        }
    }
}

void OpponentStatExpBounds(std::int32_t mode, std::uint16_t* floorValue, std::uint16_t* ceiling) {
    *floorValue = 0;
    *ceiling = 65535;
    if (ModeGroup(mode) == 2) {
        return;
    }
    StatExpSetting opponents{};
    Enh_GetStatExp(0, &opponents);
    Enh_StatExpGetBounds(&opponents, 0, floorValue, ceiling);
}

void SetLearnablePairsForTests(std::span<const LearnablePair> pairs) {
    sLearnablePairs = pairs.empty() ? std::span<const LearnablePair>{kLearnablePairs, 0} : pairs;
}

} // namespace Port::Enhancements

extern "C" {

void Enh_HarderRival(RoundTable* table, int32_t modeCode, int32_t series) {
    if (table == nullptr || ModeGroup(modeCode) != 6 || Enh_GetHarderRival() == 0 || table->rowCount == 0) {
        return;
    }
    RoundTrainer& rival = table->rows[0];
    if (rival.memberCount != 3) {
        if (Enh_LogEnabled() != 0) {
            std::fprintf(stderr, "[enh] harder rival: row has %d Zantrel, left alone\n", rival.memberCount);
        }
        return;
    }
    const int round = series != 0 ? 2 : 1;
    const RivalEntry* additions = kRivalAdditions[round - 1];
    for (int i = 0; i < kRivalExtra; ++i) {
        WriteRivalEntry(rival.members[3 + i], additions[i], round);
    }
    rival.memberCount = 6;
    if (Enh_LogEnabled() != 0) {
        std::fprintf(stderr, "[enh] harder rival: round %d, added species %d %d %d\n", round, additions[0].species,
                     additions[1].species, additions[2].species);
    }
}

void Enh_ApplyStatExp(BattleSide** sides) {
    Port::Enhancements::ApplyStatExp(sides, gBattle.setup, MatchSession_Get() != nullptr ? MatchSession_GetMode() : 0xFFFF);
}

bool Enh_GetAppliedStatExpRange(int32_t side, int32_t member, uint16_t* floorValue, uint16_t* ceiling) {
    if (side < 0 || side >= kSides || member < 0 || member >= kMembers) {
        *floorValue = 0;
        *ceiling = 65535;
        return false;
    }
    *floorValue = sApplied[side][member].floorValue;
    *ceiling = sApplied[side][member].ceiling;
    return *floorValue > 0 || *ceiling < 65535;
}

void Enh_OpponentStatExpBounds(uint16_t* floorValue, uint16_t* ceiling) {
    Port::Enhancements::OpponentStatExpBounds(MatchSession_Get() != nullptr ? MatchSession_GetMode() : 0xFFFF,
                                              floorValue, ceiling);
}

int32_t Enh_CanLearnMove(int32_t species, int32_t move, int32_t level) {
    if (Species_CanLearnMoveAny(species, move, level) != 0 ||
        (species == kAlwaysLearnable.species && move == kAlwaysLearnable.move)) {
        return 1;
    }
    std::int32_t stage = species;
    for (int step = 0; step < 3 && stage > 0 && stage <= 255; ++step) {
        if (InPairs(static_cast<std::uint8_t>(stage), move)) {
            return 1;
        }
        stage = Species_GetEvoByte(stage);
    }
    return 0;
}

} // extern "C"
