// The computer opponent's decision: which candidates it considers, how it chooses among their
// totals and writes the command, the switch it expects of its opponent, and its own estimate of a
// move's damage and hit chance.

#include "AiFixture.h"

#include "game/core/Random.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// The game's generator, to foresee the draws of a seeded decision.
struct Lcg {
    std::uint32_t seed;
    // The sum wraps at 32 bits and the whole new state is the result. Callers reduce it themselves
    // with & 1, & 7 or % 41, and must call once for each draw of the decision, in the same order.
    std::uint32_t Next() { return seed = seed * 1664525u + 1013904223u; }
};

// Adds to the two-sided rules fixture a bench for both sides and four moves for the member that
// decides. Tests either let the game mark the candidates and read them back with Flags, or set
// them by hand with Valid and look only at the choice.
class AiTest : public AiRulesTest {
  protected:
    AiTest() {
        // Side 0 decides: member 0 in play, members 1 and 2 on the bench, each with one move.
        Bench(3, 20, 80, 100, 10, 1);
        // Slot k holds move k + 1, so a move number is one more than its slot. The bench members
        // have a move in slot 0 only: 11 for member 1 and 12 for member 2.
        for (std::int32_t k = 0; k < 4; ++k) {
            Bt(0).moves[k] = static_cast<std::uint8_t>(1 + k);
            Bt(0).pp[k] = 5;
        }
    }

    // Candidates are numbered 4 x member + slot: 0 to 3 are the moves of member 0, in play here, 4
    // to 7 belong to member 1 and 8 to 11 to member 2.
    static std::vector<std::uint8_t> Flags(std::int32_t count) {
        std::vector<std::uint8_t> flags;
        for (std::int32_t i = 0; i < count; ++i) {
            flags.push_back(gAiCandidates[i].flags);
        }
        return flags;
    }
    // Clears the earlier candidates first, so just the listed ones carry flags. It sets no totals;
    // a test that depends on a total writes it afterwards.
    static void Valid(std::initializer_list<std::int32_t> list, std::uint8_t flags = AI_CANDIDATE_VALID) {
        BattleAi_ClearCandidates();
        for (const std::int32_t i : list) {
            gAiCandidates[i].flags = flags;
        }
    }
};

TEST_F(AiTest, MarkingFollowsTheMenuTheProfileAndTheMoves) {
    struct Case {
        const char* name;
        std::uint8_t menu;
        std::uint8_t otherMenu;
        std::uint8_t profileByte0;
        // The number of members able to fight. With 1 left, effects 7 and 98 lose their candidate;
        // with 2, effect 114 keeps it.
        std::uint8_t usable;
        // A move number, not a slot: 3 takes out slot 2.
        std::uint8_t barred;
        // The row with 0x40 expects slot 1 to stay a candidate, while a byte of 0 drops it.
        std::uint8_t pp1; // PP byte of slot 1
        std::uint8_t effect3; // effect of move 4 (slot 3)
        // A move of the member in play is 1 and a switch is 3. A forced replacement raises the
        // switch to 7, and a replacement on both sides to 0x0F. Only candidates 4 and 8 can be
        // switches here, as bench slots 1 to 3 are empty.
        std::vector<std::uint8_t> flags; // candidates 0..11
    };
    const std::vector<Case> cases = {
        {"free choice", 1, 1, 0, 3, 0, 5, 0, {1, 1, 1, 1, 3, 0, 0, 0, 3, 0, 0, 0}},
        {"forced replacement", 5, 1, 0, 3, 0, 5, 0, {0, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0}},
        {"both replace", 5, 5, 0, 3, 0, 5, 0, {0, 0, 0, 0, 0x0F, 0, 0, 0, 0x0F, 0, 0, 0}},
        {"moves only", 2, 1, 0, 3, 0, 5, 0, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"never switches", 1, 1, 2, 3, 0, 5, 0, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"barred move", 1, 1, 0, 3, 3, 5, 0, {1, 1, 0, 1, 3, 0, 0, 0, 3, 0, 0, 0}},
        {"no PP while another has some", 1, 1, 0, 3, 0, 0, 0, {1, 0, 1, 1, 3, 0, 0, 0, 3, 0, 0, 0}},
        {"PP-up bits only", 1, 1, 0, 3, 0, 0x40, 0, {1, 1, 1, 1, 3, 0, 0, 0, 3, 0, 0, 0}},
        {"effect 7 with one usable", 2, 1, 0, 1, 0, 5, 7, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"effect 98 with one usable", 2, 1, 0, 1, 0, 5, 98, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"effect 114 with two usable", 2, 1, 0, 2, 0, 5, 114, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Each row writes every input again, so nothing carries over from the row before.
    for (const Case& c : cases) {
        gBattle.input[0].requestedMenu = c.menu;
        gBattle.input[1].requestedMenu = c.otherMenu;
        Side(0).profile[0] = c.profileByte0;
        Side(0).membersAble = c.usable;
        Bt(0).disabledMove = c.barred;
        Bt(0).pp[1] = c.pp1;
        SetMove(4, c.effect3, 40, 0);
        BattleAi_MarkCandidates(0);
        EXPECT_EQ(Flags(12), c.flags) << c.name;
    }
}

TEST_F(AiTest, TheSecondPassAndTheBlockedWithdrawal) {
    // Only the effect-7 move is left and no switch is allowed: the second pass takes it.
    gBattle.input[0].requestedMenu = 1;
    Side(0).membersAble = 1;
    // Slots 1 to 3 are emptied, which leaves slot 0. Its effect 7 is passed over at first because
    // a single member is able to fight.
    Bt(0).moves[1] = Bt(0).moves[2] = Bt(0).moves[3] = 0;
    SetMove(1, 7, 40, 0);
    // This bit on the opponent keeps side 0 from withdrawing, so the bench members stay unmarked
    // although they are still in the roster.
    Bt(1).flagsD = 0x80;
    BattleAi_MarkCandidates(0);
    EXPECT_EQ(Flags(12), (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // No slot with PP at all: every non-empty slot is a candidate.
    Bt(0).moves[1] = 2;
    Bt(0).pp[0] = Bt(0).pp[1] = 0;
    // Three able members would allow switches again. The opponent's block is lifted below, and the
    // binding turns on side 0's own battler now keep candidates 4 and 8 at 0.
    Side(0).membersAble = 3;
    Bt(1).flagsD = 0;
    Bt(0).bindingTurns = 2;
    BattleAi_MarkCandidates(0);
    EXPECT_EQ(Flags(12), (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AiTest, TiesAreBrokenByOneCoinFlipEach) {
    // Multiplier and increment are both odd, so the lowest bit alternates between draws. An odd
    // seed flips 0 then 1 and ends on candidate 3; an even seed flips 1 then 0 and ends on
    // candidate 1.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Valid({0, 1, 3});
        gAiCandidates[0].total = 10;
        gAiCandidates[1].total = 10;
        gAiCandidates[3].total = 10;
        Random_SetSeed(seed);
        Lcg lcg{seed};
        // Candidate 0 is taken without a draw. Each later candidate with an equal total costs one
        // draw and replaces the kept one when the bit is 1.
        std::int32_t expected = 0;
        for (const std::int32_t i : {1, 3}) {
            if ((lcg.Next() & 1) != 0) {
                expected = i;
            }
        }
        // Two more draws follow the coin flips and fill the low three bits of the command bytes.
        // The high halves hold the command, 2 for a move, and the slot: candidate 3 gives 0x30
        // plus the random bits.
        const std::uint32_t command = lcg.Next() & 7;
        const std::uint32_t index = lcg.Next() & 7;
        EXPECT_EQ(BattleAi_ChooseCommand(0), expected) << seed;
        EXPECT_EQ(gBattle.input[0].aiDecision[0], 0x20 | command);
        EXPECT_EQ(gBattle.input[0].aiDecision[1], (expected << 4) | index);
    }
}

TEST_F(AiTest, ACandidateWithAnEffectBeatsAHigherOneWithout) {
    Valid({0, 2});
    // The flagged candidate comes first and leads by 1000, so the test passes only if the flag is
    // weighed before the totals.
    gAiCandidates[0].flags |= AI_CANDIDATE_NO_EFFECT;
    gAiCandidates[0].total = 500;
    gAiCandidates[2].total = -500;
    EXPECT_EQ(BattleAi_ChooseCommand(0), 2);
    // A switch to member 2 is a party command naming the member.
    Valid({1, 8});
    gAiCandidates[8].flags |= AI_CANDIDATE_SWITCH;
    gAiCandidates[1].total = 3;
    gAiCandidates[8].total = 4;
    EXPECT_EQ(BattleAi_ChooseCommand(0), 8);
    // Command 5 is the party command. Candidate 8 is member 8 / 4 = 2, and that number goes into
    // the high half of the second byte.
    EXPECT_EQ(gBattle.input[0].aiDecision[0] >> 4, 5);
    EXPECT_EQ(gBattle.input[0].aiDecision[1] >> 4, 2);
}

TEST_F(AiTest, TheFirstSlotRuleFiresOncePerSendOut) {
    // Profile byte 1 holds bits 8 to 15 of the flag word, hence the shift.
    Side(0).profile[1] = AI_PROFILE_FIRST_SLOT >> 8;
    Valid({0, 2});
    gAiCandidates[2].total = 9;
    // Candidate 2 has the higher total, yet the rule takes slot 0. It then sets the side flag,
    // which turns the rule off for the next call.
    EXPECT_EQ(BattleAi_ChooseCommand(0), 0);
    EXPECT_EQ(BattleAi_SideHasFlag(0, AI_SIDE_FIRST_DECISION), 1);
    EXPECT_EQ(BattleAi_ChooseCommand(0), 2) << "the next decision for the same member is free";
    // A switch chosen by the totals stays a switch.
    BattleAi_ClearSideFlags(0, AI_SIDE_FIRST_DECISION);
    // With the flag cleared the rule could fire again, but the totals now favour a switch. The
    // rule leaves the switch alone and does not set the flag.
    gAiCandidates[4].flags = AI_CANDIDATE_VALID | AI_CANDIDATE_SWITCH;
    gAiCandidates[4].total = 99;
    EXPECT_EQ(BattleAi_ChooseCommand(0), 4);
    EXPECT_EQ(BattleAi_SideHasFlag(0, AI_SIDE_FIRST_DECISION), 0);
}

TEST_F(AiTest, TheRandomChoicePicksByTheHighestDraw) {
    Side(0).profile[1] = AI_PROFILE_RANDOM_CHOICE >> 8;
    Valid({1, 2, 10});
    gAiCandidates[10].flags |= AI_CANDIDATE_SWITCH;
    gAiCandidates[2].flags |= AI_CANDIDATE_NO_EFFECT;
    gAiCandidates[1].total = 50;
    // Even 900 does not bring candidate 2 into the draw, since its no-effect flag ranks below
    // candidate 1.
    gAiCandidates[2].total = 900;
    gAiCandidates[10].total = 0;
    Random_SetSeed(77);
    Lcg lcg{77};
    // Candidate 1 wins the totals; the pick draws for 1 and 10 (2 has no effect and 1 came first).
    const std::uint32_t d1 = lcg.Next();
    const std::uint32_t d10 = lcg.Next();
    // The draws are compared as whole unsigned values in candidate order, and the totals of 50 and
    // 0 play no part between these two.
    const std::int32_t expected = d10 > d1 ? 10 : 1;
    const std::int32_t h = BattleAi_ChooseCommand(0);
    EXPECT_EQ(h, expected);
    EXPECT_EQ(gBattle.input[0].aiDecision[0] >> 4, 2) << "a move of the member in play, whoever was picked";
    // Only the slot is kept: candidate 10 gives 10 % 4 = 2 and candidate 1 gives 1.
    EXPECT_EQ(gBattle.input[0].aiDecision[1] >> 4, expected % 4);
}

TEST_F(AiTest, NothingValidStillGivesACommandTheMenusCanPlay) {
    BattleAi_ClearCandidates();
    gBattle.input[0].requestedMenu = 5;
    Side(0).roster[1].hp = 0;
    // -1 says that no candidate was chosen, but the command bytes are still written. Menu 5 gets a
    // party command, and member 1 is skipped because it has no hit points.
    EXPECT_EQ(BattleAi_ChooseCommand(0), -1);
    EXPECT_EQ(gBattle.input[0].aiDecision[0] >> 4, 5);
    EXPECT_EQ(gBattle.input[0].aiDecision[1] >> 4, 2) << "the first member that can fight";
    gBattle.input[0].requestedMenu = 1;
    // With slot 0 empty, the fallback for menu 1 moves on to slot 1.
    Bt(0).moves[0] = 0;
    EXPECT_EQ(BattleAi_ChooseCommand(0), -1);
    EXPECT_EQ(gBattle.input[0].aiDecision[0] >> 4, 2);
    EXPECT_EQ(gBattle.input[0].aiDecision[1] >> 4, 1) << "the first slot with a move";
}

TEST_F(AiTest, ProfilesAndTheirFlagWord) {
    // The pattern shows whether a load wrote to the profile: number 255 must leave it, and number
    // 0 must replace every byte with 0.
    std::memset(Side(0).profile, 0x5A, sizeof Side(0).profile);
    BattleAi_LoadProfile(0, 255);
    EXPECT_EQ(Side(0).profile[67], 0x5A) << "255 leaves the profile as it came";
    BattleAi_LoadProfile(0, 0);
    EXPECT_EQ(std::vector<std::uint8_t>(Side(0).profile, Side(0).profile + AI_PROFILE_BYTES),
              std::vector<std::uint8_t>(AI_PROFILE_BYTES, 0));
    // Byte 0 is the word's least significant byte.
    Side(0).profile[1] = 0x04;
    EXPECT_EQ(BattleAi_ProfileHasFlag(0, AI_PROFILE_FIRST_SLOT), 1);
    // 0x04 in byte 1 is 0x0400 in the word. Neither bit of this mask is set there, so the answer
    // is 0.
    EXPECT_EQ(BattleAi_ProfileHasFlag(0, AI_PROFILE_NEVER_SWITCH | AI_PROFILE_RANDOM_CHOICE), 0);
    Side(0).profile[3] = 0x80;
    // Byte 3 holds bits 24 to 31. The result is 1, not the masked value.
    EXPECT_EQ(BattleAi_ProfileHasFlag(0, 0x80000000u), 1);
}

TEST_F(AiTest, RatioGuardsAMaximumOfZero) {
    // The ratio is scaled to 255 and truncated: 50 x 255 / 100 = 127.5 gives 127. 300 of 100 would
    // be 765 and is held at 255, and a maximum of 0 gives 255 as well.
    EXPECT_EQ(BattleAi_Ratio(50, 100), 127);
    EXPECT_EQ(BattleAi_Ratio(300, 100), 255);
    EXPECT_EQ(BattleAi_Ratio(1, 0), 255);
}

TEST_F(AiTest, TheSwitchPredictionAndItsCountdownRule) {
    // Nothing is learnable: every bench member scores 0 and the first one found is kept.
    Side(1).roster[1].hp = 0;
    BattleAi_BuildView(0);
    BattleAi_PredictSwitchIn(1);
    // Member 1 has no hit points, which leaves member 2 as the first one found.
    EXPECT_EQ(gAiPrediction.member, 2);
    EXPECT_EQ(gAiPrediction.weight, 0);
    Bt(1).flagsA |= 0x10;
    Bt(1).knockOutCountdown = 1;
    BattleAi_PredictSwitchIn(1);
    // The countdown of 1 adds 80 to the weight of 0.
    EXPECT_EQ(gAiPrediction.weight, 80);
    // No prediction when the decider's profile says so, when it blocks the withdrawal, or when the
    // opponent has a single usable member.
    for (const std::int32_t blocked : {0, 1, 2}) {
        Side(0).profile[0] = blocked == 0 ? AI_PROFILE_NO_PREDICTION : 0;
        Bt(0).flagsD = blocked == 1 ? 0x80 : 0;
        Side(1).membersAble = blocked == 2 ? 1 : 3;
        // A stale prediction is planted, so the zeros below prove that a blocked call clears it.
        // The countdown from above is still set and would otherwise give a weight of 80.
        gAiPrediction = AiPrediction{2, 9};
        BattleAi_PredictSwitchIn(1);
        EXPECT_EQ(gAiPrediction.weight, 0) << blocked;
        EXPECT_EQ(gAiPrediction.member, 0) << blocked;
    }
}

TEST_F(AiTest, TheSwitchPredictionPrefersAMemberThatSurvivesTheThreat) {
    // Side 0 can learn anything and knows one damaging move; side 1's member 1 would fall to it,
    // member 2 would not, and its member in play is badly hurt by it.
    SetMove(1, 0, 50, 5);
    Member(0, 235, 50, 100, 100);
    Side(1).memberCount = 4;
    Side(1).roster[3].species = 40;
    Side(1).roster[3].hp = 0;
    // This rebuilds the knowledge, so the two defences are written after it.
    BattleAi_InitKnowledge();
    gAiKnowledge[1].members[1].stats[BATTLE_STAT_DEFENCE] = 22;
    gAiKnowledge[1].members[2].stats[BATTLE_STAT_DEFENCE] = 220;
    for (const bool countdown : {false, true}) {
        Bt(1).flagsA = countdown ? 0x10 : 0;
        Bt(1).knockOutCountdown = 1;
        BattleAi_BuildView(0);
        // Building the view copies the known stats over this one, so it has to be lowered after
        // every build.
        gAiState.sides[1].battler.stats[BATTLE_STAT_DEFENCE] = 22;
        Random_SetSeed(99);
        Lcg lcg{99};
        lcg.Next(); // member 1's draw: its loss is certain
        // The second draw belongs to member 2 and gives 10 to 50. Both passes start from seed 99,
        // so the countdown pass must give the same weight plus 80. The fainted member 3 takes no
        // draw.
        const std::uint32_t weight = lcg.Next() % 41 + 10;
        BattleAi_PredictSwitchIn(1);
        EXPECT_EQ(gAiPrediction.member, 2);
        EXPECT_EQ(gAiPrediction.weight, countdown ? weight + 80 : weight);
    }
}

TEST_F(AiTest, TheViewAndItsStack) {
    Side(1).roster[0].heldItem = 9;
    BattleAi_InitKnowledge();
    // These values differ from the real moves and stats of side 1, which shows that the view takes
    // them from the knowledge.
    gAiKnowledge[1].inPlayMoves[0] = 33;
    gAiKnowledge[1].inPlayStats[2] = 77;
    Side(0).conditionFlags = 0x11;
    mSetup->weather = 2;
    mSetup->weatherTurns = 4;
    BattleAi_BuildView(0);
    const AiState& v = gAiState;
    EXPECT_EQ(v.ownSide, 0);
    EXPECT_EQ(v.otherSide, 1);
    EXPECT_EQ(v.sides[0].header[0], 0x11);
    EXPECT_EQ(v.sides[0].battler.moves[2], 3) << "own moves are real";
    EXPECT_EQ(v.sides[1].battler.moves[0], 33) << "the other side's as seen";
    EXPECT_EQ(v.sides[1].battler.stats[2], 77);
    EXPECT_EQ(v.sides[1].battler.item, AI_ITEM_NOT_SEEN);
    EXPECT_EQ(v.sides[1].members[1].happiness, AI_HAPPINESS_ESTIMATE);
    // Bench gave member m the move 10 + m, so member 2 has 12.
    EXPECT_EQ(v.sides[0].members[2].moves[0], 12);
    EXPECT_EQ(v.weather, 2);
    EXPECT_EQ(v.weatherTurns, 4);
    // Each push saves a copy of the view and each pop brings back the latest one. The copies hold
    // 100 and then 1 hit points, so they return as 1 and then 100, and the depth ends at 0.
    BattleAi_PushView();
    gAiState.sides[0].battler.hp = 1;
    BattleAi_PushView();
    gAiState.sides[0].battler.hp = 2;
    BattleAi_PopView();
    EXPECT_EQ(gAiState.sides[0].battler.hp, 1);
    BattleAi_PopView();
    EXPECT_EQ(gAiState.sides[0].battler.hp, 100);
    EXPECT_EQ(gAiStack.depth, 0);
}

// ---- estimates ----

TEST_F(AiTest, TheBaseDamageEndsAtTheRulesLimit) {
    // Level 50 gives a level factor of 22; power 50 against defence 22 leaves the attack.
    SetMove(1, 0, 50, 5);
    struct Case {
        std::uint16_t attack;
        std::int32_t damage;
    } const cases[] = {{997, 999}, {998, 1000}, {999, 998}, {1200, 998}, {100, 102}};
    // The damage is attack + 2 up to an attack of 998, which gives 1000. From 999 on it stays at
    // 998, so a stronger attack can give a lower estimate.
    for (const Case& c : cases) {
        Bt(0).stats[BATTLE_STAT_ATTACK] = c.attack;
        Bt(1).stats[BATTLE_STAT_DEFENCE] = 22;
        BattleAi_BuildView(0);
        // The view has the other side's defence as known, not as it is, so the value is written
        // after the build.
        gAiState.sides[1].battler.stats[BATTLE_STAT_DEFENCE] = 22;
        EXPECT_EQ(BattleAi_MoveDamage(0, 1), c.damage) << c.attack;
    }
}

TEST_F(AiTest, TheDamageEstimateByEffect) {
    Bt(0).stats[BATTLE_STAT_ATTACK] = 100;
    Bt(0).types[0] = Bt(0).types[1] = 1;
    BattleAi_BuildView(0);
    // The reference points into the global view, which is not built again in this test, so later
    // changes through it reach the estimates. SetMove also works after the build, as the move data
    // is read at each call.
    AiBattler& defender = gAiState.sides[1].battler;
    defender.stats[BATTLE_STAT_DEFENCE] = 22;
    defender.hp = 61;
    // 100 x 50 x 22 / 22 / 50 + 2 = 102.
    SetMove(1, 0, 50, 0);
    gAiDamageFactor = 0.85;
    EXPECT_EQ(BattleAi_MoveDamage(0, 1), 86) << "the spread factor, truncated";
    SetMove(4, 0, 50, 1);
    // Both of the attacker's types are 1, so a type 1 move gains half: 102 + 51 = 153.
    EXPECT_EQ(BattleAi_MoveDamage(0, 4), 130) << "the same type: 153 x 0.85";
    SetMove(2, 0, 50, 1);
    EXPECT_EQ(BattleAi_MoveDamage(0, 2), 153) << "a move without spread";
    gAiDamageFactor = 1.0;
    SetMove(3, 40, 1, 0);
    // Half of 61 is truncated to 30, and the power of 1 plays no part.
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 30) << "half the defender's hit points";
    SetMove(3, 87, 1, 0);
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 50) << "the level";
    SetMove(3, 88, 1, 0);
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 37);
    SetMove(3, 38, 0, 0);
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 65535) << "a certain knock-out at an equal level";
    gAiState.sides[1].battler.level = 51;
    // One level above the attacker is enough to turn the certain knock-out into 0.
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 0);
    gAiState.sides[1].battler.level = 50;
    SetMove(3, 101, 50, 0);
    defender.hp = 20;
    // The usual formula gives 102, which is held at one less than the 20 hit points.
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 19) << "leaves one hit point";
    // An immune defender takes nothing from a fixed-damage move, unless the profile ignores types.
    gTypeChart[0] = 0;
    gTypeChart[1] = 0;
    gTypeChart[2] = 0;
    // The end marker directly after the first three-byte entry makes that entry the whole chart.
    gTypeChart[3] = CREATURE_TABLE_END;
    SetMove(3, 87, 1, 0);
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 0);
    Side(0).profile[0] = AI_PROFILE_IGNORE_TYPES;
    // The profile changed after the view was built and still counts, so the estimate reads it from
    // the side itself.
    EXPECT_EQ(BattleAi_MoveDamage(0, 3), 50);
}

TEST_F(AiTest, TheHitEstimateSteps) {
    struct Case {
        const char* name;
        std::uint8_t effect;
        std::uint8_t move;
        std::uint16_t defenderStatus;
        // The view's condition bytes start at number 13, so byte 15 is at index 2, byte 16 at
        // index 3 and byte 17 at index 4.
        std::uint8_t d15, d16, d17, a16;
        std::uint8_t weather;
        // Chances run from 0 to 255. Every row has a move accuracy of 200, so 200 means that
        // nothing intervened, 255 a sure hit and 128 a value that replaces the move's own.
        std::uint8_t chance;
    };
    const Case cases[] = {
        {"plain", 0, 1, 0, 0, 0, 0, 0, 0, 200},
        {"sleep-only move on an awake target", 8, 1, 0, 0, 0, 0, 0, 0, 0},
        {"sleep-only move on a sleeper", 8, 1, 2, 0, 0, 0, 0, 0, 200},
        {"draining behind a decoy", 3, 1, 0, 0, 0x10, 0, 0, 0, 0},
        {"sure-hit mark", 0, 1, 0, 0, 0, 0x20, 0, 0, 255},
        {"sure-hit mark, reaching up", 0, 89, 0, 0x40, 0, 0x20, 0, 0, 200},
        {"move 87 in rain", 0, 87, 0, 0, 0, 0, 0, 1, 255},
        {"move 87 in sun", 0, 87, 0, 0, 0, 0, 0, 2, 128},
        {"own lock-on", 0, 1, 0, 0, 0, 0, 0x01, 0, 255},
        {"never-miss effect", 17, 1, 0, 0, 0, 0, 0, 0, 255},
    };
    for (const Case& c : cases) {
        SetMove(c.move, c.effect, 40, 0, 200);
        // A fresh view for each row clears the status, marks and weather set by the row before.
        BattleAi_BuildView(0);
        AiBattler& d = gAiState.sides[1].battler;
        d.status = c.defenderStatus;
        d.conditions[15 - 13] = c.d15;
        d.conditions[16 - 13] = c.d16;
        d.conditions[17 - 13] = c.d17;
        gAiState.sides[0].battler.conditions[16 - 13] = c.a16;
        gAiState.weather = c.weather;
        EXPECT_EQ(BattleAi_MoveHitChance(0, c.move), c.chance) << c.name;
    }
    // A held item lowering accuracy, never below 0; effect 38 by the level difference.
    gItemData[40] = ItemData{77, 30, 0};
    SetMove(1, 0, 40, 0, 200);
    BattleAi_BuildView(0);
    gAiState.sides[1].battler.item = 40;
    // 200 - 30 = 170. With 250 the result is held at 0 and not raised to 1, so the item is taken
    // off after the stage scaling.
    EXPECT_EQ(BattleAi_MoveHitChance(0, 1), 170);
    gItemData[40] = ItemData{77, 250, 0};
    EXPECT_EQ(BattleAi_MoveHitChance(0, 1), 0);
    gAiState.sides[1].battler.item = 0;
    SetMove(2, 38, 0, 0, 70);
    gAiState.sides[0].battler.level = 60;
    // Accuracy 70 plus twice the ten levels of advantage is 90. An attacker below the defender's
    // level gets no such sum; its chance starts at 0.
    EXPECT_EQ(BattleAi_MoveHitChance(0, 2), 90);
    gAiState.sides[0].battler.level = 40;
    EXPECT_EQ(BattleAi_MoveHitChance(0, 2), 1) << "0, then the stage scaling's floor of 1";
}

TEST_F(AiTest, AReflectedMoveIsAvoidedByTheDecisionByte) {
    SetMove(1, 0, 40, 0);  // physical
    SetMove(2, 0, 40, 20); // special
    // Bit 0 of the random byte decides. One known kind of return is avoided when the bit is 1, so
    // 2 counts like 0. When both kinds are known, 1 avoids physical moves and 0 special ones,
    // never both at once.
    struct Case {
        std::uint8_t flags;
        std::uint8_t random;
        std::int32_t physical, special;
    } const cases[] = {
        {0, 1, 0, 0},
        {AI_KNOWN_RETURNS_PHYSICAL, 1, 1, 0},
        {AI_KNOWN_RETURNS_PHYSICAL, 0, 0, 0},
        {AI_KNOWN_RETURNS_SPECIAL, 1, 0, 1},
        {AI_KNOWN_RETURNS_SPECIAL, 2, 0, 0},
        {AI_KNOWN_RETURNS_PHYSICAL | AI_KNOWN_RETURNS_SPECIAL, 1, 1, 0},
        {AI_KNOWN_RETURNS_PHYSICAL | AI_KNOWN_RETURNS_SPECIAL, 0, 0, 1},
    };
    BattleAi_BuildView(0);
    for (const Case& c : cases) {
        gAiKnowledge[1].members[0].flags = c.flags;
        gAiRandom = c.random;
        EXPECT_EQ(BattleAi_AvoidsReflected(1, 1), c.physical) << int(c.flags) << ' ' << int(c.random);
        EXPECT_EQ(BattleAi_AvoidsReflected(1, 2), c.special) << int(c.flags) << ' ' << int(c.random);
    }
}

TEST_F(AiTest, TheExpectedMoveComesFromWhatWasSeen) {
    Bt(0).stats[BATTLE_STAT_ATTACK] = 100;
    Bt(1).stats[BATTLE_STAT_ATTACK] = 100;
    SetMove(5, 0, 30, 0);
    // By power times accuracy, move 6 is worth about 90 x 100 / 255 = 35, less than the 60 of move
    // 7 and more than the 30 of move 5.
    SetMove(6, 0, 90, 0, 100);
    SetMove(7, 0, 60, 0);
    gAiKnowledge[1].members[0].moves[0] = 5;
    gAiKnowledge[1].members[0].moves[1] = 6;
    for (std::int32_t k = 2; k < 4; ++k) {
        gAiKnowledge[1].members[0].moves[k] = AI_MOVE_NOT_SEEN;
    }
    BattleAi_BuildView(0);
    gAiState.sides[1].battler.stats[BATTLE_STAT_ATTACK] = 100;
    // Moves 5 and 6 have been seen, but without a remembered move the answer is still 0.
    EXPECT_EQ(BattleAi_BestMove(1), 0) << "nothing remembered and nothing learnable";
    BattleAi_RememberMove(1, 0, 0, 7);
    EXPECT_EQ(BattleAi_BestMove(1), 7) << "the remembered move and the moves seen, by expected damage";
    // Index 6 is move 7, as the table starts with move 1. Its power drops from 60 to 20, so move 6
    // with its 35 now leads.
    gMoveData[6].power = 20;
    EXPECT_EQ(BattleAi_BestMove(1), 6);
    // A member locked into a move, or one that must recharge.
    gAiState.sides[1].battler.conditions[17 - 13] = 0x10;
    gAiState.sides[1].battler.copy39 = 44;
    EXPECT_EQ(BattleAi_BestMove(1), 44);
    // The lock is lifted before the recharge bit is set, so the 0 below comes from the recharge
    // alone.
    gAiState.sides[1].battler.conditions[17 - 13] = 0;
    gAiState.sides[1].battler.conditions[16 - 13] = 0x20;
    EXPECT_EQ(BattleAi_BestMove(1), 0);
}

} // namespace
} // namespace KorvaneTest
