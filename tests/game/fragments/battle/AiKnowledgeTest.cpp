// What each side's opponent knows of it: the start of a battle, the refresh before a decision and
// the notes the rules write.

#include "MoveFixture.h"

#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/BattlerFlags.h"
#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"
#include "game/save/Monsters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Side 0 is the side being observed and side 1 the one that learns, so gAiKnowledge[0] is checked
// against side 0's roster while side 1's profile decides how much is given away.
class KnowledgeTest : public MoveRulesTest {
  protected:
    KnowledgeTest() {
        // Side 0: species 202 with four moves, species 50 holding item 10, species 60 holding none.
        Side(0).rosterCount = 3;
        MonRecord* roster = Side(0).roster;
        // A 0 is an empty slot: the second member has three moves and the third has one.
        const std::uint8_t moves[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 0}, {8, 0, 0, 0}};
        const std::uint8_t species[3] = {202, 50, 60};
        for (std::int32_t i = 0; i < 3; ++i) {
            roster[i].species = species[i];
            roster[i].level = 40;
            roster[i].dvWord = 0xFFFF;
            std::memcpy(roster[i].moves, moves[i], 4);
            for (std::int32_t k = 0; k < 5; ++k) {
                // Every member and stat gets its own value, so a result shows where it came from:
                // 111 is member 1's defence and 112 its speed.
                roster[i].stats[k] = static_cast<std::uint16_t>(100 + 10 * i + k);
            }
        }
        roster[1].heldItem = 10;
        for (const std::int32_t s : {50, 60, 202}) {
            for (std::int32_t k = 0; k < 6; ++k) {
                gSpeciesData[s - 1].baseStats[k] = 80;
            }
        }
        Side(1).profile[4] = 255;
        // Stage s doubles from 9 on and halves below 7; 7 and 8 leave the value.
        for (std::int32_t s = 1; s <= 13; ++s) {
            gBattleStageRatios[2 * (s - 1)] = static_cast<std::uint8_t>(s >= 9 ? 2 : 1);
            gBattleStageRatios[2 * (s - 1) + 1] = static_cast<std::uint8_t>(s < 7 ? 2 : 1);
        }
    }
};

TEST_F(KnowledgeTest, AtTheStartOnlyWhatEveryoneSeesIsKnown) {
    // Leftover bytes of 0x40 would show up in any field that the start of a battle fails to set.
    std::memset(gAiKnowledge, 0x40, sizeof gAiKnowledge);
    BattleAi_InitKnowledge();
    const AiKnowledge& k = gAiKnowledge[0];
    EXPECT_EQ(k.initialised, 1);
    EXPECT_EQ(k.sideFlags, 0) << "every battle starts from zero";
    const AiKnownMember& transformer = k.members[0];
    EXPECT_EQ(transformer.flags, 0x1E) << "species 202 shows all its moves and what they do";
    EXPECT_EQ(std::vector<std::uint8_t>(transformer.moves, transformer.moves + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<std::uint8_t>(k.inPlayMoves, k.inPlayMoves + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    const AiKnownMember& holder = k.members[1];
    EXPECT_EQ(holder.flags, 0);
    // 0xFF means a slot not yet seen, while 0 means a slot known to be empty. Items follow the
    // same idea: member 1's item is unseen, and member 2, which holds none, is known to have 0.
    EXPECT_EQ(std::vector<std::uint8_t>(holder.moves, holder.moves + 4), std::vector<std::uint8_t>(4, 0xFF));
    EXPECT_EQ(holder.item, AI_ITEM_NOT_SEEN);
    EXPECT_EQ(k.members[2].item, 0);
    EXPECT_EQ(holder.happiness, 70);
    EXPECT_EQ(std::vector<std::uint8_t>(holder.lastMoveAgainst, holder.lastMoveAgainst + 6), std::vector<std::uint8_t>(6, 0));
    EXPECT_EQ(holder.stats[BATTLE_STAT_SPEED], 112) << "the speed is the real one";
    EXPECT_EQ(std::vector<std::uint8_t>(k.members[3].moves, k.members[3].moves + 4), std::vector<std::uint8_t>(4, 0))
        << "members past the roster stay zero";

    // Byte 4 of 255 assumes no stat experience; 0 assumes the most.
    const std::uint16_t none = holder.stats[BATTLE_STAT_ATTACK];
    Side(1).profile[4] = 0;
    BattleAi_InitKnowledge();
    EXPECT_GT(gAiKnowledge[0].members[1].stats[BATTLE_STAT_ATTACK], none);
    // With byte 4 at 255 the estimate equals the stat worked out for species 50 at level 40 with
    // no experience, not the 110 in the roster.
    EXPECT_EQ(none, Mon_CalcStat(1, 50, 0, 40, 0xFFFF));
}

TEST_F(KnowledgeTest, AProfileThatKnowsTheMovesStillWaitsForTheItems) {
    // Byte 1 is bits 8 to 15 of the profile's flag word. The known moves now include the 0 of the
    // empty fourth slot, which would otherwise read 0xFF.
    Side(1).profile[1] = 0x80;
    BattleAi_InitKnowledge();
    const AiKnownMember& holder = gAiKnowledge[0].members[1];
    EXPECT_EQ(holder.flags, AI_KNOWN_ALL_MOVES);
    EXPECT_EQ(std::vector<std::uint8_t>(holder.moves, holder.moves + 4), (std::vector<std::uint8_t>{5, 6, 7, 0}));
    EXPECT_EQ(holder.item, AI_ITEM_NOT_SEEN);
}

TEST_F(KnowledgeTest, ARefreshAppliesTheStagesToWhatIsKnownAndShowsTheItemsInPlay) {
    BattleAi_InitKnowledge();
    Side(0).inPlay = 1;
    gBattle.active[0] = &Side(0).roster[1];
    Mon(1).heldItem = 33;
    // The send-out replaces the in-play moves, until now the four of species 202, with what is
    // known of member 1, which is nothing yet.
    BattleAi_NoteSendOut(0);
    EXPECT_EQ(gAiKnowledge[0].inPlayMoves[0], 0xFF);
    Bt(0).statStages[0] = 9;
    Bt(0).statStages[2] = 5;
    Bt(0).statStages[3] = 0;
    gAiKnowledge[0].inPlayStats[3] = 77;
    Side(0).roster[1].status = STATUS_PARALYSED;
    BattleAi_NoteStat(0, 1, BATTLE_STAT_DEFENCE);
    // The five stats are numbered 0 to 4, so 5 lies just past the last.
    BattleAi_NoteStat(0, 1, 5);
    // The in-play stats are worked out from the known member's stats and the current stages, so
    // the stages, the status and the revealed defence must all be in place before this call.
    BattleAi_RefreshKnowledge(0);
    const AiKnowledge& k = gAiKnowledge[0];
    const AiKnownMember& known = k.members[1];
    EXPECT_EQ(k.inPlayStats[0], 2 * known.stats[0]);
    EXPECT_EQ(known.stats[1], 111) << "a revealed stat replaces the estimate";
    EXPECT_EQ(k.inPlayStats[1], 111);
    // Stage 5 has the ratio 1 / 2, so 112 becomes 56, and the paralysis leaves a quarter of that,
    // 14.
    EXPECT_EQ(k.inPlayStats[2], 112 / 2 / 4) << "stage 5, then the paralysis";
    EXPECT_EQ(k.inPlayStats[3], 77) << "a stage byte of 0 leaves the stat";
    EXPECT_EQ(known.item, 10);
    EXPECT_EQ(gAiKnowledge[1].members[0].item, 33) << "the other member in play shows its item too";
}

TEST_F(KnowledgeTest, TheMovesUsedAreNotedAndDamagingOnesRemembered) {
    gMoveData[1 - 1] = MoveData{0, 40, 0, 255, 35, 0};
    gMoveData[2 - 1] = MoveData{89, 1, 0, 255, 20, 0};
    gMoveData[3 - 1] = MoveData{10, 0, 0, 255, 20, 0};
    BattleAi_InitKnowledge();
    std::memcpy(Bt(0).moves, Side(0).roster[0].moves, 4);
    Side(1).inPlay = 0;
    // Species 202 starts with its flags already set. They are cleared here so that the flag
    // checked below can only come from the move used.
    gAiKnowledge[0].members[0].flags = 0;
    BattleAi_NoteMoveUsed(0, 2);
    EXPECT_EQ(BattleAi_RememberedMove(0, 0, 0), 0) << "a move without power is not remembered";
    BattleAi_NoteMoveUsed(0, 1);
    EXPECT_EQ(BattleAi_RememberedMove(0, 0, 0), 0) << "nor one whose damage returns another's";
    EXPECT_EQ(BattleAi_MemberHasFlag(0, 0, AI_KNOWN_RETURNS_PHYSICAL), 1);
    BattleAi_NoteMoveUsed(0, 0);
    // Slots 2 and 1 were used earlier without being remembered, so the first remembered entry is
    // still free and takes move 1.
    EXPECT_EQ(BattleAi_RememberedMove(0, 0, 0), 1);
    EXPECT_EQ(gAiKnowledge[0].members[0].moves[0], 1);
    EXPECT_EQ(gAiKnowledge[0].inPlayMoves[0], 1);
    // Slot 4 is past the last of the four slots, 0 to 3.
    BattleAi_NoteMoveUsed(0, 4);
    BattleAi_ClearMemberFlags(0, 0, AI_KNOWN_RETURNS_PHYSICAL);
    EXPECT_EQ(BattleAi_MemberHasFlag(0, 0, AI_KNOWN_RETURNS_PHYSICAL), 0);
    BattleAi_SetSideFlags(1, AI_SIDE_FIRST_DECISION);
    EXPECT_EQ(BattleAi_SideHasFlag(1, AI_SIDE_FIRST_DECISION), 1);
    BattleAi_ClearSideFlags(1, AI_SIDE_FIRST_DECISION);
    EXPECT_EQ(BattleAi_SideHasFlag(1, AI_SIDE_FIRST_DECISION), 0);
    // Valid sides are 0 and 1 and valid members 0 to 5; the first number past either range gives
    // null.
    EXPECT_EQ(BattleAi_KnownMember(2, 0), nullptr);
    EXPECT_EQ(BattleAi_KnownMember(0, 6), nullptr);
}

} // namespace
} // namespace KorvaneTest
