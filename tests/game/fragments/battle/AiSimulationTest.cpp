// The computer opponent's simulated turns, their valuation and the scoring of moves by effect, on
// hand-built views with the test's own tuning and profile bytes; and whole decisions over them.

#include "AiFixture.h"

#include "game/core/Random.h"
#include "game/fragments/battle/AiKnowledge.h"
#include "game/fragments/battle/BattleAi.h"
#include "game/fragments/battle/BattleRuleTables.h"
#include "game/fragments/battle/StatStages.h"
#include "game/save/CreatureTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test prepares a battle, builds the view the opponent works from, overwrites single fields
// of that view, hands an AiTurn or AiCandidate to one BattleAi step and reads the result back out
// of it. The constructor gives the members equal strength, so that move 1 deals the same 102
// damage whichever member of the side uses it. Tuning, knowledge, the prediction and the random
// byte are globals that a test sets itself before the call.
class AiSimTest : public AiRulesTest {
  protected:
    AiSimTest() {
        Bench(4, 30, 100, 100, 1, 0);
        // Starts at 1 because member 0 is the one in play and gets its stats through Bt below. The
        // bench needs the same attack and defence, or the switch tests, which bring in member 3 or
        // expect member 2, would not see 102 again.
        for (std::int32_t s = 0; s < 2; ++s) {
            for (std::int32_t m = 1; m < 4; ++m) {
                Side(s).roster[m].stats[BATTLE_STAT_ATTACK] = 100;
                Side(s).roster[m].stats[BATTLE_STAT_DEFENCE] = 22;
            }
        }
        // Move 1: power 50 of type 5, 102 damage from an attack of 100 on a defence of 22.
        SetMove(1, 0, 50, 5);
        Bt(0).stats[BATTLE_STAT_ATTACK] = 100;
        Bt(1).stats[BATTLE_STAT_DEFENCE] = 22;
        BattleAi_BuildView(0);
        // Written after the build, so the damage of 102 rests on a defence of 22 whatever
        // BattleAi_BuildView put there. Tests that rebuild the view and then count damage have to
        // repeat this line.
        View(1).stats[BATTLE_STAT_DEFENCE] = 22;
    }

    static AiBattler& View(std::int32_t side) { return gAiState.sides[side].battler; }
    // Conditions are numbered from 13, so condition 13 is element 0 and condition 25 is element
    // 12. A number below 13 would index in front of the array.
    static std::uint8_t& Cond(std::int32_t side, std::int32_t n) { return View(side).conditions[n - 13]; }
    static AiTurn Turn(std::int32_t ownMove, std::int32_t otherMove = 0) {
        // Everything not set here is zero: no chance to act or hit, no amounts, no flags. A test
        // must fill in what its step reads, and a zero afterwards can mean that the step left the
        // field alone.
        AiTurn t{};
        // 255 is the whole weight of a candidate; when a turn is split in two, the parts add up to
        // it.
        t.weight = 255;
        t.moves[0] = static_cast<std::uint8_t>(ownMove);
        t.moves[1] = static_cast<std::uint8_t>(otherMove);
        return t;
    }
};

TEST_F(AiSimTest, TheChanceToAct) {
    SetMove(2, 39, 50, 5);
    struct Case {
        const char* name;
        std::uint16_t status;
        std::uint8_t move;
        // These three do not live in the turn: the first two go to the knowledge about member 0,
        // the third to the global random byte. Only the sleeping rows at turn 2 show a result that
        // differs with the random byte, 192 against 144.
        std::uint8_t knownFlags, sleepTurns, random;
        std::uint8_t c13, c15;
        std::uint8_t chance;
    };
    // Chances are out of 255. A move usable in sleep gets the complement of the chance to wake: at
    // turn 1 a plain move has 32 and the sleep move 255 - 32 = 223, at turn 3 it is 255 against 0.
    // Sleep from the member's own move has a fixed length, so turn 1 gives 1 and turn 2 gives 255.
    // Two 0.7 conditions multiply: 255 x 0.7 x 0.7 is 124 after rounding down. Charging lowers
    // only a chance that is already below full.
    const Case cases[] = {
        {"awake", 0, 1, 0, 0, 0, 0, 0, 255},
        {"frozen", 0x20, 1, 0, 0, 0, 0, 0, 25},
        {"frozen, thawing move", 0x20, 172, 0, 0, 0, 0, 0, 255},
        {"asleep, first turn", 2, 1, 0, 0, 0, 0, 0, 1},
        {"asleep, turn 1", 2, 1, 0, 1, 0, 0, 0, 32},
        {"asleep, turn 2, random 3", 2, 1, 0, 2, 3, 0, 0, 192},
        {"asleep, turn 2, random 6", 2, 1, 0, 2, 6, 0, 0, 144},
        {"asleep, turn 3", 2, 1, 0, 3, 0, 0, 0, 255},
        {"asleep, turn 1, sleep move", 2, 214, 0, 1, 0, 0, 0, 223},
        {"asleep, turn 3, sleep move", 2, 173, 0, 3, 0, 0, 0, 0},
        {"own sleep, turn 1", 2, 1, AI_KNOWN_SLEPT_BY_OWN_MOVE, 1, 0, 0, 0, 1},
        {"own sleep, turn 2", 2, 1, AI_KNOWN_SLEPT_BY_OWN_MOVE, 2, 0, 0, 0, 255},
        {"own sleep, sleep move", 2, 214, AI_KNOWN_SLEPT_BY_OWN_MOVE, 0, 0, 0, 0, 255},
        {"paralysed", 0x40, 1, 0, 0, 0, 0, 0, 204},
        {"both 0.7 conditions", 0, 1, 0, 0, 0, 0x80, 0x80, 124},
        {"charging at a full chance", 0, 2, 0, 0, 0, 0, 0, 255},
        {"charging while paralysed", 0x40, 2, 0, 0, 0, 0, 0, 142},
    };
    for (const Case& c : cases) {
        // All inputs are written on each pass, zeros included, so no row depends on the one before
        // it.
        View(0).status = c.status;
        gAiKnowledge[0].members[0].flags = c.knownFlags;
        gAiKnowledge[0].members[0].sleepTurns = c.sleepTurns;
        gAiRandom = c.random;
        Cond(0, 13) = c.c13;
        Cond(0, 15) = c.c15;
        AiTurn t = Turn(c.move);
        BattleAi_ChanceToAct(&t, 0);
        EXPECT_EQ(t.act[0], c.chance) << c.name;
    }
    // A member without hit points acts with chance 1; against one without, nothing is set.
    View(0).status = 0;
    Cond(0, 13) = Cond(0, 15) = 0;
    View(0).hp = 0;
    AiTurn t = Turn(1);
    BattleAi_ChanceToAct(&t, 0);
    EXPECT_EQ(t.act[0], 1);
    View(0).hp = 100;
    View(1).hp = 0;
    t = Turn(1);
    BattleAi_ChanceToAct(&t, 0);
    // Turn starts with a chance of 0, so 0 here means that the function returned without writing,
    // while a side that is itself out of hit points gets an explicit 1.
    EXPECT_EQ(t.act[0], 0);
}

TEST_F(AiSimTest, TheAmountsOfEachDamageRow) {
    struct Case {
        const char* name;
        std::uint8_t effect;
        std::uint16_t decoy;
        // The amounts come in pairs, one element for each side: side 0 uses the even index and
        // side 1 the odd one after it. For side 0 the rows show 0 as damage to the member, 4 as
        // healing, 6 as damage to the decoy, 8 as its own loss and 10 as the loss from a crash.
        std::vector<std::pair<std::int32_t, std::uint16_t>> amounts; // [index] = value
    };
    // One hit is 102, so three are 306. A decoy of 150 outlasts a single hit and takes all three;
    // one of 50 breaks on the first, which leaves 204 for the member behind it. Recoil is a
    // quarter, 102 / 4 = 25. The user stands at 80 of 100, so both healing rows stop at the 20
    // that are missing. With 100 and 80 hit points the split meets at 90: one side loses 10 and
    // the other gains 10.
    const std::vector<Case> cases = {
        {"plain", 0, 0, {{0, 102}}},
        {"into the decoy", 0, 50, {{6, 102}}},
        {"three hits", 104, 0, {{0, 306}}},
        {"three hits, a decoy that lasts", 104, 150, {{6, 306}}},
        {"three hits, a decoy that breaks", 104, 50, {{6, 102}, {0, 204}}},
        {"two hits through a decoy", 44, 60, {{6, 60}, {0, 102}}},
        {"three hits through a decoy", 29, 150, {{6, 198}, {0, 102}}},
        {"drain", 3, 0, {{0, 102}, {4, 20}}},
        {"drain against a decoy", 3, 10, {}},
        {"crash", 45, 0, {{0, 102}, {10, 12}}},
        {"recoil", 48, 0, {{0, 102}, {8, 25}}},
        {"heal half", 32, 0, {{4, 20}}},
        {"split hit points", 91, 0, {{8, 10}, {2, 10}}},
        {"a status move", 1, 0, {}},
    };
    for (const Case& c : cases) {
        SetMove(1, c.effect, 50, 5);
        BattleAi_BuildView(0);
        View(1).stats[BATTLE_STAT_DEFENCE] = 22;
        View(0).hp = 80;
        View(1).hp = c.effect == 91 ? 100 : 100;
        View(1).decoyHp = c.decoy;
        if (c.effect == 91) {
            View(0).hp = 100;
            View(1).hp = 80;
        }
        AiTurn t = Turn(1);
        BattleAi_CountDamage(&t, 0);
        // The whole array is compared, not just the listed elements, so an amount that lands in a
        // wrong element fails the row too.
        std::vector<std::uint16_t> expected(16, 0);
        for (const auto& [index, value] : c.amounts) {
            expected[index] = value;
        }
        EXPECT_EQ(std::vector<std::uint16_t>(t.amounts, t.amounts + 16), expected) << c.name;
        // Only effect 29 raises the flag; the rows of effects 44 and 104 also hit more than once
        // and leave it clear.
        EXPECT_EQ(t.effectFlags, c.effect == 29 ? AI_EFFECT_MULTI_HIT : 0) << c.name;
    }
    // Hits past the amount's range stay at its top: 30,600 and twice that.
    SetMove(1, 104, 50, 5);
    // One hit is now 102 x 300 = 30,600 and three are 91,800, past the 65,535 a 16-bit amount can
    // hold. Without the limit the sum would wrap to 26,264 and a huge attack would look weak.
    gAiDamageFactor = 300.0;
    BattleAi_BuildView(0);
    View(1).stats[BATTLE_STAT_DEFENCE] = 22;
    AiTurn flurry = Turn(1);
    BattleAi_CountDamage(&flurry, 0);
    EXPECT_EQ(flurry.amounts[0], 65535);
    // The factor is a global, so it goes back to 1.0 before the next check counts damage.
    gAiDamageFactor = 1.0;
    // The last usable member's self-destruction deals nothing.
    SetMove(1, 7, 50, 5);
    // Set on the side without rebuilding the view, so the count of able members has to be read
    // from the side for the damage to become 0.
    Side(0).membersAble = 1;
    AiTurn t = Turn(1);
    BattleAi_CountDamage(&t, 0);
    EXPECT_EQ(t.amounts[0], 0);
}

TEST_F(AiSimTest, ThePartyStrikeCountsTheHealthyMembers) {
    SetMove(1, 154, 50, 5);
    // Two of the four members carry a status, which leaves two strikes of 102 each, 204 together.
    Side(0).roster[1].status = 0x08;
    Side(0).roster[2].status = 0x02;
    BattleAi_BuildView(0);
    View(1).stats[BATTLE_STAT_DEFENCE] = 22;
    AiTurn t = Turn(1);
    BattleAi_CountDamage(&t, 0);
    EXPECT_EQ(t.amounts[0], 204) << "the member in play and member 3";
    // Only the view is changed here. The member in play is judged by its status in the view, the
    // benched ones by their roster records, so one strike drops out and member 3's 102 remains.
    View(0).status = 0x10;
    t = Turn(1);
    BattleAi_CountDamage(&t, 0);
    EXPECT_EQ(t.amounts[0], 102) << "a member in play with a status does not strike";
}

TEST_F(AiSimTest, TheLossesOutsideTheMoves) {
    View(0).status = 0x08;
    Cond(0, 17) = 0x01;
    Cond(0, 20) = 2;
    Cond(1, 16) = 0x80;
    Cond(0, 13) = 0x02;
    AiTurn t = Turn(1);
    BattleAi_EndOfTurnLoss(&t, 0);
    // The losses of one side are summed into a single amount: three shares of a sixteenth, 100 /
    // 16 = 6, and one quarter, 25, make 43 of 100.
    EXPECT_EQ(t.amounts[12], 6 * 3 + 25);
    // Amount 14 comes from a condition on the other member, not on the own one: an eighth of 100,
    // rounded down to 12.
    EXPECT_EQ(t.amounts[14], 12) << "what the seed drains from the other member";
    // This replaces the 0x02 set above instead of adding to it. The status and conditions 17 and
    // 20 still hold, yet the expected loss is exactly the 100 hit points and no more.
    Cond(0, 13) = 0x10;
    Cond(0, 23) = 1;
    t = Turn(1);
    BattleAi_EndOfTurnLoss(&t, 0);
    EXPECT_EQ(t.amounts[12], 100) << "the countdown's last turn takes everything";
    // Entering over the hazard, unless of type 2; the loss applied to the view.
    gAiState.sides[0].header[0] = 0x01;
    // The entry loss goes into the same element 12 as the end-of-turn loss, which is why one
    // function, BattleAi_ApplyEndLoss, can take either from the view: 100 - 12 = 88.
    t = Turn(1);
    BattleAi_EntryLoss(&t, 0);
    EXPECT_EQ(t.amounts[12], 12);
    BattleAi_ApplyEndLoss(&t, 0);
    EXPECT_EQ(View(0).hp, 88);
    // The second type alone is enough to be spared the hazard.
    View(0).types[1] = 2;
    t = Turn(1);
    BattleAi_EntryLoss(&t, 0);
    EXPECT_EQ(t.amounts[12], 0);
}

TEST_F(AiSimTest, WhoMovesFirst) {
    SetMove(2, 103, 40, 5);
    SetMove(3, 111, 0, 5);
    SetMove(4, 28, 0, 5);
    // A result of 1 means that side 0 moves first. Equal speed gives 0, so a tie is counted for
    // the opponent. The move outranks speed: effects 103 and 111 win at 10 against 100, move 233
    // goes after a plain move, and effect 28 goes after both a plain move and move 233.
    struct Case {
        std::uint8_t own, other;
        std::uint16_t ownSpeed, otherSpeed;
        std::int32_t first;
    } const cases[] = {
        {1, 1, 100, 90, 1}, {1, 1, 90, 100, 0}, {1, 1, 100, 100, 0}, {2, 1, 10, 100, 1},
        {1, 3, 100, 10, 0}, {4, 1, 100, 10, 0}, {233, 4, 100, 10, 1}, {1, 233, 10, 100, 1},
    };
    for (const Case& c : cases) {
        View(0).stats[BATTLE_STAT_SPEED] = c.ownSpeed;
        View(1).stats[BATTLE_STAT_SPEED] = c.otherSpeed;
        const AiTurn t = Turn(c.own, c.other);
        EXPECT_EQ(BattleAi_MovesFirst(&t), c.first) << int(c.own) << " against " << int(c.other);
    }
}

TEST_F(AiSimTest, TheReflectionCheck) {
    SetMove(2, 0, 50, 20); // special
    struct Case {
        const char* name;
        std::uint8_t ownMove, otherMove;
        std::uint8_t random, turnFlags, known, c17;
        std::uint8_t first, otherAfter;
    };
    // Moves 68 and 243 are the replies that return physical and special damage. In each row where
    // the opponent's move is replaced, firstMover also drops from 1 to 0. A reply already chosen
    // for the wrong kind of damage turns into the other one. Where nothing is known, or condition
    // 17 holds 0x10, the opponent's move and the order stay as they were.
    const Case cases[] = {
        {"the physical reply already chosen turns", 1, 68, 0x80, 0, 0, 0, 0, 243},
        {"a known physical reply", 1, 5, 0, 0, AI_KNOWN_RETURNS_PHYSICAL, 0, 0, 68},
        {"an unknown reply", 1, 5, 0, 0, 0, 0, 1, 5},
        {"a known special reply", 2, 5, 0x80, 0, AI_KNOWN_RETURNS_SPECIAL, 0, 0, 243},
        {"the special reply already chosen turns", 2, 243, 0, 0, 0, 0, 0, 68},
        {"a switch turn", 2, 5, 0, AI_TURN_SWITCH, AI_KNOWN_RETURNS_SPECIAL, 0, 0, 243},
        {"a locked opponent", 1, 5, 0, 0, AI_KNOWN_RETURNS_PHYSICAL, 0x10, 1, 5},
    };
    for (const Case& c : cases) {
        BattleAi_BuildView(0);
        Cond(1, 17) = c.c17;
        gAiRandom = c.random;
        gAiKnowledge[1].members[0].flags = c.known;
        AiTurn t = Turn(c.ownMove, c.otherMove);
        t.flags = c.turnFlags;
        t.firstMover = 1;
        t.amounts[0] = 40;
        t.amounts[1] = 10;
        t.hit[0] = t.hit[1] = 200;
        // The 9 is a marker. It survives while the opponent keeps its move and must be 0 once the
        // move is replaced, since the old move's effect chance does not belong to the new one.
        t.effectChance[1] = 9;
        BattleAi_ResolveMoveTurn(&t);
        EXPECT_EQ(t.firstMover, c.first) << c.name;
        EXPECT_EQ(t.moves[1], c.otherAfter) << c.name;
        EXPECT_EQ(t.effectChance[1], c.otherAfter == c.otherMove ? 9 : 0) << c.name;
    }
}

TEST_F(AiSimTest, TheReturnCheck) {
    SetMove(68, 89, 1, 0);
    SetMove(5, 0, 50, 0);  // physical
    SetMove(6, 0, 50, 20); // special
    struct Case {
        std::uint8_t otherMove;
        std::uint8_t otherType;
        std::uint16_t ownHp;
        std::uint16_t lost;
    } const cases[] = {{5, 0, 100, 60}, {6, 0, 100, 0}, {5, 8, 100, 0}, {5, 0, 20, 0}};
    // Incoming damage of 30 is returned doubled, as 60. Nothing is returned for a special move,
    // against an opponent of type 8, or with 20 hit points, because the 30 would knock the user
    // out before it could answer.
    for (const Case& c : cases) {
        BattleAi_BuildView(0);
        View(0).hp = c.ownHp;
        View(1).types[0] = c.otherType;
        AiTurn t = Turn(68, c.otherMove);
        t.amounts[1] = 30;
        t.firstMover = 1;
        BattleAi_ResolveMoveTurn(&t);
        // Element 8 + 1 is the loss of side 1. The returned damage is booked there rather than as
        // a hit in element 0, and the turn is marked as scored so that it still counts as having
        // an effect.
        EXPECT_EQ(t.amounts[8 + 1], c.lost) << int(c.otherMove) << ' ' << int(c.otherType) << ' ' << c.ownHp;
        EXPECT_EQ((t.effectFlags & AI_EFFECT_SCORED) != 0, c.lost != 0);
    }
}

TEST_F(AiSimTest, TheSimulationsTurnsAndWeights) {
    // A copy of the whole state. The simulation changes the view while it runs, and the byte
    // comparison after each run shows that all of it was restored.
    const AiState before = gAiState;
    // A move: one turn, or two when the opponent is expected to switch.
    for (const std::uint8_t weight : {0, 100}) {
        // Member 2 is expected to come in with the given weight. A weight of 0 adds no second
        // turn; 100 splits the 255 into 155 for the turn where the opponent stays and 100 for the
        // one where it switches.
        gAiPrediction = AiPrediction{2, weight};
        AiCandidate c{};
        c.flags = AI_CANDIDATE_VALID;
        BattleAi_PrepareMoveCandidate(&c, 0, 1);
        BattleAi_SimulateMove(&c);
        ASSERT_EQ(c.turnCount, weight == 0 ? 1 : 2);
        EXPECT_EQ(c.turns[0].weight, 255 - weight);
        EXPECT_EQ(c.turns[0].amounts[0], 102);
        if (weight != 0) {
            EXPECT_EQ(c.turns[1].weight, weight);
            EXPECT_EQ(c.turns[1].flags, AI_TURN_OPPONENT_SWITCHES);
            EXPECT_EQ(c.turns[1].members[1], 2) << "the member expected to come in";
            EXPECT_EQ(c.turns[1].moves[1], 0);
        }
        EXPECT_EQ(std::memcmp(&gAiState, &before, sizeof before), 0) << "the view is given back";
    }
    // A switch: forced, one turn; voluntary, the switching turn and the next.
    for (const std::uint8_t flags : {0x07, 0x03}) {
        AiCandidate c{};
        c.flags = flags;
        BattleAi_PrepareSwitchCandidate(&c, 0, 3, 1);
        BattleAi_SimulateSwitch(&c);
        const bool forced = flags == 0x07;
        ASSERT_EQ(c.turnCount, forced ? 1 : 2) << int(flags);
        // The turn in which the new member attacks comes last: element 0 for a forced switch,
        // element 1 for a voluntary one, where element 0 is spent on switching.
        const AiTurn& last = c.turns[c.turnCount - 1];
        EXPECT_EQ(last.flags, AI_TURN_SWITCH);
        EXPECT_EQ(last.members[0], 3);
        EXPECT_EQ(last.amounts[0], 102) << "the new member's move on the next turn";
        if (!forced) {
            EXPECT_EQ(c.turns[0].flags, AI_TURN_OWN_SWITCHES | AI_TURN_SWITCH);
            EXPECT_EQ(c.turns[0].act[0], 0) << "the switch takes the own side's turn";
        }
        EXPECT_EQ(std::memcmp(&gAiState, &before, sizeof before), 0);
    }
}

TEST_F(AiSimTest, ASwitchTurnHalvesTheHitsOnASleepingOrFrozenOpponent) {
    // Status 2 is asleep and 0x20 frozen. 0x08 is there to show that not every status halves the
    // amounts. Both the hit on the member, 40 to 20, and the one on the decoy, 30 to 15, are cut.
    for (const std::uint16_t status : {0, 2, 0x20, 0x08}) {
        View(1).status = status;
        AiTurn t = Turn(1, 0);
        t.flags = AI_TURN_SWITCH;
        t.amounts[0] = 40;
        t.amounts[6] = 30;
        BattleAi_ResolveSwitchTurn(&t);
        const bool halved = status == 2 || status == 0x20;
        EXPECT_EQ(t.amounts[0], halved ? 20 : 40) << status;
        EXPECT_EQ(t.amounts[6], halved ? 15 : 30) << status;
    }
}

TEST_F(AiSimTest, TheBiasMovesAChanceOnlyToAnEnd) {
    Side(0).profile[5] = 178;
    struct Case {
        std::uint8_t ownHit, otherHit;
        std::uint16_t otherOut, ownOut;
    } const cases[] = {{230, 20, 255, 0}, {200, 40, 200, 40}};
    // Both sides act for certain and deal 100 to a member with 100 hit points, so each knock-out
    // chance is simply the hit chance after the bias. 230 is pushed up to 255 and 20 down to 0,
    // while 200 and 40 are not near enough to an end and stay unchanged.
    for (const Case& c : cases) {
        AiCandidate candidate{};
        candidate.flags = AI_CANDIDATE_VALID;
        candidate.turnCount = 1;
        AiTurn& t = candidate.turns[0];
        t = Turn(1, 1);
        t.act[0] = t.act[1] = 255;
        t.hit[0] = c.ownHit;
        t.hit[1] = c.otherHit;
        t.amounts[0] = t.amounts[1] = 100;
        BattleAi_ValueCandidate(&candidate, 0);
        EXPECT_EQ(candidate.knockOut[0], c.otherOut) << int(c.ownHit);
        EXPECT_EQ(candidate.knockOut[1], c.ownOut) << int(c.otherHit);
    }
}

TEST_F(AiSimTest, NoEffectFoundAndTheSelfKnockOut) {
    const auto value = [](AiCandidate& c) {
        // Assigned, not added, so a no-effect flag left by an earlier valuation of the same
        // candidate cannot carry over into the next result.
        c.flags = AI_CANDIDATE_VALID;
        BattleAi_ValueCandidate(&c, 0);
        return (c.flags & AI_CANDIDATE_NO_EFFECT) != 0;
    };
    AiCandidate none{};
    EXPECT_TRUE(value(none)) << "no turns";
    AiCandidate idle{};
    idle.turnCount = 1;
    idle.turns[0] = Turn(1, 1);
    idle.turns[0].amounts[0] = 50;
    EXPECT_TRUE(value(idle)) << "damage without a chance to act";
    // The hit chance is still 0 here. Whether an effect was found therefore depends on the chance
    // to act and the amounts, not on the chance to hit.
    idle.turns[0].act[0] = 255;
    EXPECT_FALSE(value(idle));
    // Only the turn where the opponent switches deals damage: still nothing found.
    AiCandidate switching{};
    switching.turnCount = 2;
    switching.turns[0] = Turn(1, 1);
    switching.turns[0].act[0] = 255;
    switching.turns[1] = Turn(1, 0);
    switching.turns[1].flags = AI_TURN_OPPONENT_SWITCHES;
    switching.turns[1].act[0] = 255;
    switching.turns[1].amounts[0] = 50;
    EXPECT_TRUE(value(switching));
    switching.turns[0].effectFlags = AI_EFFECT_SCORED;
    EXPECT_FALSE(value(switching)) << "a scored effect counts";
    // A self-destructing move makes the own knock-out certain.
    SetMove(7, 7, 100, 5);
    AiCandidate boom{};
    boom.turnCount = 1;
    // This turn has no chance to act and no amounts; the effect of the move alone is enough for
    // the certain own knock-out.
    boom.turns[0] = Turn(7, 1);
    value(boom);
    EXPECT_EQ(boom.knockOut[1], 255);
}

TEST_F(AiSimTest, TheExchangeAndExpectedDamageValues) {
    // One turn: the own side deals 50 of the other's 100 and takes nothing; every chance is full.
    Side(0).profile[8] = 2;
    Side(0).profile[10] = 3;
    gAiTuning.exchange[0] = 4;
    AiCandidate c{};
    c.flags = AI_CANDIDATE_VALID;
    c.turnCount = 1;
    c.turns[0] = Turn(1, 1);
    c.turns[0].act[0] = c.turns[0].act[1] = 255;
    c.turns[0].hit[0] = c.turns[0].hit[1] = 255;
    c.turns[0].amounts[0] = 50;
    BattleAi_ValueCandidate(&c, 0);
    // K = ratio(50, 100) = 127; V1 = 127, X1 = 4 x 127 = 508.
    EXPECT_EQ(c.turns[0].values[0], 508);
    EXPECT_EQ(c.exchange, 508 * 2 + 50);
    EXPECT_EQ(c.expectedValue, 3 * 508);
    EXPECT_EQ(c.expectedDamage[0], 50);
    EXPECT_EQ(c.expectedDamage[1], 0);
    EXPECT_EQ(c.knockOut[0], 0);
}

// A member index past the roster (an edited set-up's count bytes) reads the roster's last member,
// never the game flow's slots behind the roster.
TEST_F(AiSimTest, AMemberPastTheRosterIsValuedAsItsLastMember) {
    for (std::int32_t s = 0; s < 2; ++s) {
        Side(s).roster[BATTLE_ROSTER_MEMBERS - 1].hp = 40;
        Side(s).roster[BATTLE_ROSTER_MEMBERS - 1].maxHp = 80;
        // The records behind the roster get values that would show in the result: with 0 hit
        // points, 20 damage would count as a knock-out, and the scaling by the own member's hit
        // points would give 0 instead of 254.
        for (MonRecord& more : Side(s).moreMembers) {
            more.hp = 0;
            more.maxHp = 100;
        }
    }
    Side(0).inPlay = 8;
    Side(0).profile[8] = 2;
    gAiTuning.exchange[0] = 4;
    AiCandidate c{};
    c.flags = AI_CANDIDATE_VALID | AI_CANDIDATE_SWITCH;
    c.turnCount = 1;
    c.turns[0] = Turn(1, 1);
    c.turns[0].members[0] = 7;
    c.turns[0].members[1] = 9;
    c.turns[0].act[0] = c.turns[0].act[1] = 255;
    c.turns[0].hit[0] = c.turns[0].hit[1] = 255;
    c.turns[0].amounts[0] = 20;
    BattleAi_ValueCandidate(&c, 0);
    EXPECT_EQ(c.knockOut[0], 0) << "20 of the last member's 40 knocks nothing out";
    // K = ratio(20, 40) = 127, X1 = 4 x 127 = 508, scaled by the own member's 40 / 80.
    EXPECT_EQ(c.turns[0].values[0], 254);
}

// ---- scoring by effect ----

TEST_F(AiSimTest, ScorersByEffect) {
    struct Case {
        const char* name;
        std::uint8_t effect;
        std::uint8_t chance; // the move's effect chance
        std::function<void()> setup;
        std::int32_t score;
        std::uint8_t effectChance;
        bool scored;
    };
    // A score is the product of a tuning byte, a profile byte and what the effect is worth. Burn
    // gives 10 x 100 x 51 / 255 = 200, and the same with a minus sign against a frozen target.
    // Stages run from 1 to 13 and count as steps taken times room left: one step up from 7 gives 1
    // x 6, two down from 13 give 2 x 12 = 24, and a rise by 13 from 7 can take only 6, so 6 x 6 =
    // 36.
    const std::vector<Case> cases = {
        {"always", 83, 0, [] { gAiTuning.scorers[20] = 3; gBattle.sides[0]->profile[47] = 5; }, 15, 255, true},
        {"rest while awake", 97, 0, [] {}, 0, 0, false},
        {"rest while asleep", 97, 0, [] { gAiTuning.scorers[20] = 2; gBattle.sides[0]->profile[54] = 7; View(0).status = 1; },
         14, 255, true},
        {"burn against a frozen target", 4, 51,
         [] { gAiTuning.scorers[4] = 10; gBattle.sides[0]->profile[14] = 100; View(1).status = 0x20; }, -200, 51, false},
        {"burn", 4, 51, [] { gAiTuning.scorers[4] = 10; gBattle.sides[0]->profile[14] = 100; }, 200, 51, true},
        {"burn behind a guard", 4, 51,
         [] { gAiTuning.scorers[4] = 10; gBattle.sides[0]->profile[14] = 100; gAiState.sides[1].header[0] = 0x04; }, 0, 0,
         false},
        {"a replacing scorer", 107, 0,
         [] { gAiTuning.scorers[20] = 2; gBattle.sides[0]->profile[22] = 9; View(1).status = 3; }, 18, 255, true},
        {"attack up from 7", 10, 0, [] { gAiTuning.scorers[8] = 1; gBattle.sides[0]->profile[23] = 1; }, 6, 255, true},
        {"attack up with a physical move to use", 10, 0,
         [] {
             gAiTuning.scorers[8] = 1;
             gBattle.sides[0]->profile[23] = 1;
             // Written to the battler, not to the view: owning a physical move to profit from the
             // raised attack adds 3 to the 6.
             gBattle.battlers[0]->moves[0] = 1;
         },
         6 + 3, 255, true},
        {"defence down against a physical user", 19, 0,
         [] {
             gAiTuning.scorers[9] = 1;
             gBattle.sides[0]->profile[31] = 1;
             gBattle.battlers[0]->moves[0] = 1;
         },
         6 + 3, 255, true},
        {"attack up from 12", 10, 0,
         [] { gAiTuning.scorers[8] = 1; gBattle.sides[0]->profile[23] = 1; View(0).stages[0] = 12; }, 1, 255, true},
        {"attack up from 13", 10, 0,
         [] { gAiTuning.scorers[8] = 1; gBattle.sides[0]->profile[23] = 1; View(0).stages[0] = 13; }, 0, 0, false},
        {"attack up by 13 from 7", 142, 0, [] { gAiTuning.scorers[8] = 1; gBattle.sides[0]->profile[23] = 1; }, 36, 255, true},
        {"attack down by 2 from 13", 58, 0,
         [] { gAiTuning.scorers[8] = 1; gBattle.sides[0]->profile[30] = 1; View(1).stages[0] = 13; }, 24, 255, true},
        {"speed up when already faster", 12, 0,
         [] {
             gAiTuning.scorers[10] = 1;
             gBattle.sides[0]->profile[25] = 1;
             // Being faster already makes the score 0, but the effect still counts as scored with
             // a full chance, unlike the rows where it cannot work at all.
             View(0).stats[BATTLE_STAT_SPEED] = 50;
             View(1).stats[BATTLE_STAT_SPEED] = 10;
         },
         0, 255, true},
        {"the last opponent", 114, 0,
         [] { gAiTuning.scorers[20] = 1; gBattle.sides[0]->profile[58] = 10; gAiState.sides[1].usable = 1; }, 40, 255, true},
        {"two opponents left", 114, 0,
         [] { gAiTuning.scorers[20] = 1; gBattle.sides[0]->profile[58] = 10; gAiState.sides[1].usable = 2; }, 10, 255, true},
        {"protection halved by its counter", 111, 0,
         [] {
             gAiTuning.scorers[20] = 1;
             gBattle.sides[0]->profile[55] = 4;
             // One earlier use halves the chance of success, 255 to 127.
             View(0).conditions[25 - 13] = 1;
             View(1).conditions[13 - 13] = 0x10;
         },
         1, 127, true},
        {"leech seed", 84, 0, [] { gAiTuning.scorers[28] = 2; gBattle.sides[0]->profile[19] = 3; }, 6, 255, true},
        {"leech seed on a type-22 member", 84, 0,
         [] { gAiTuning.scorers[28] = 2; gBattle.sides[0]->profile[19] = 3; View(1).types[0] = 22; }, 0, 0, false},
    };
    for (const Case& c : cases) {
        // With tuning and profile cleared a product is 0 unless the row sets its factors itself.
        // This also removes what the row before had set.
        gAiTuning = AiTuning{};
        std::memset(Side(0).profile, 0, sizeof Side(0).profile);
        // Takes out the physical move that some rows place in slot 0; left there, it would add 3
        // to later stage rows.
        Bt(0).moves[0] = 0;
        BattleAi_BuildView(0);
        View(1).stats[BATTLE_STAT_DEFENCE] = 22;
        View(1).stats[BATTLE_STAT_SPEED] = View(0).stats[BATTLE_STAT_SPEED] = 100;
        View(1).stats[BATTLE_STAT_ATTACK] = 100;
        SetMove(9, c.effect, 0, 5, 255, c.chance);
        // Has to run after the view is rebuilt, since many rows write to the view and the rebuild
        // would replace their values.
        c.setup();
        AiTurn t = Turn(9, 1);
        BattleAi_ScoreEffect(&t, 0);
        EXPECT_EQ(t.effectScores[0], c.score) << c.name;
        EXPECT_EQ(t.effectChance[0], c.effectChance) << c.name;
        EXPECT_EQ((t.effectFlags & AI_EFFECT_SCORED) != 0, c.scored) << c.name;
        // The other side's move is never scored.
        AiTurn other = Turn(1, 9);
        BattleAi_ScoreEffect(&other, 1);
        EXPECT_EQ(other.effectScores[1], 0) << c.name;
    }
}

TEST_F(AiSimTest, TheAdjustmentsByEffect) {
    // Slot k of the member in play holds move k + 1.
    for (std::int32_t k = 0; k < 4; ++k) {
        Bt(0).moves[k] = static_cast<std::uint8_t>(k + 1);
    }
    struct Case {
        const char* name;
        std::uint8_t effect;
        std::uint16_t ownKnockOut;
        std::uint16_t atHand; // the opponent's knock-out chance of slot 1
        std::int16_t slot1Damage;
        std::int32_t adjustment;
    };
    // The expected value of 1000 is the scale. Some effects lose part of it when the own member
    // may be knocked out, others when slot 1 already offers a knock-out. If both apply, the second
    // replaces the first instead of adding to it: -235 gives way to -1000. Effect 114 turns at an
    // expected damage of 33. Effect 116 is the reverse: without risk it loses everything, at a
    // chance of 64 it gains half.
    const Case cases[] = {
        {"own risk", 10, 50, 0, 0, -(1000 * 60) / 255},
        {"own risk, certain", 10, 128, 0, 0, -1000},
        {"knock-out at hand", 5, 0, 90, 0, -(1000 * 100) / 255},
        {"both, the second wins", 2, 50, 200, 0, -1000},
        {"none for this effect", 0, 128, 200, 0, 0},
        {"effect 114 past its threshold", 114, 0, 0, 33, -1000},
        {"effect 114 below it", 114, 0, 0, 32, 0},
        {"effect 116 without risk", 116, 0, 0, 0, -1000},
        {"effect 116 at risk", 116, 64, 0, 0, 500},
    };
    for (const Case& c : cases) {
        BattleAi_ClearCandidates();
        SetMove(1, c.effect, 0, 5);
        for (std::int32_t k = 0; k < 4; ++k) {
            gAiCandidates[k].flags = AI_CANDIDATE_VALID;
            // The other candidates are filled as well because the adjustment of slot 0 looks at
            // what the remaining slots could do.
            gAiCandidates[k].turns[0].moves[0] = static_cast<std::uint8_t>(k + 1);
        }
        gAiCandidates[1].knockOut[0] = c.atHand;
        gAiCandidates[1].expectedDamage[0] = c.slot1Damage;
        AiCandidate& cand = gAiCandidates[0];
        cand.expectedValue = 1000;
        cand.knockOut[1] = c.ownKnockOut;
        BattleAi_AdjustForEffect(&cand);
        EXPECT_EQ(cand.effectAdjustment, c.adjustment) << c.name;
    }
    // Effect 97 adds the mean of the spare values of the slots that qualify (slot 2's move is a
    // charging one).
    BattleAi_ClearCandidates();
    SetMove(1, 97, 0, 5);
    SetMove(3, 39, 50, 5);
    // Slot 2 holds the charging move and is left out, and its 999s would show at once if it were
    // not. Slot 3 adds up to 0 but still counts in the divisor: (120 + 80 + 0) / 3 = 66.
    const std::int32_t spare[4][2] = {{100, 20}, {50, 30}, {999, 999}, {-10, 10}};
    for (std::int32_t k = 0; k < 4; ++k) {
        gAiCandidates[k].flags = AI_CANDIDATE_VALID;
        gAiCandidates[k].spareExchange = spare[k][0];
        gAiCandidates[k].spareExpectedValue = spare[k][1];
    }
    gAiCandidates[0].turns[0].moves[0] = 1;
    BattleAi_AdjustForEffect(&gAiCandidates[0]);
    EXPECT_EQ(gAiCandidates[0].effectAdjustment, (120 + 80 + 0) / 3);
}

TEST_F(AiSimTest, ADecisionTakesTheStrongerMove) {
    // Slot 0 deals 102, slot 1 only a little; the exchange weighs the damage dealt.
    SetMove(2, 0, 5, 5);
    // The stronger move sits in the second slot, so merely taking the first usable one would fail
    // the test.
    Bt(0).moves[0] = 2;
    Bt(0).moves[1] = 1;
    Bt(0).moves[2] = Bt(0).moves[3] = 0;
    Bt(0).pp[0] = Bt(0).pp[1] = 5;
    Side(0).computer = 1;
    // Leaves the moves as the only choice, so the totals of slots 0 and 1 decide.
    Side(0).profile[0] = AI_PROFILE_NEVER_SWITCH;
    Side(0).profile[8] = 1;
    gAiTuning.exchange[0] = 1;
    gBattle.input[0].requestedMenu = 1;
    BattleAi_InitKnowledge();
    for (std::int32_t k = 0; k < 5; ++k) {
        // The stats go into the knowledge, not into the view as in the tests above, and only after
        // BattleAi_InitKnowledge, so that the initialisation cannot replace them.
        gAiKnowledge[1].members[0].stats[k] = 22;
    }
    Random_SetSeed(5);
    BattleAi_Decide(0);
    // The upper four bits hold the slot counted from 1, so 2 means slot 1 with the 102 damage. It
    // is not move number 2, which is the weak move in slot 0.
    EXPECT_EQ(gBattle.input[0].aiDecision[0] >> 4, 2);
    EXPECT_EQ(gAiCandidates[0].flags & AI_CANDIDATE_VALID, AI_CANDIDATE_VALID);
    EXPECT_GT(gAiCandidates[1].total, gAiCandidates[0].total);
    EXPECT_EQ(gBattle.input[0].aiDecision[1] >> 4, 1);
    EXPECT_EQ(gAiStack.depth, 0) << "every simulated turn gave its view back";
}

} // namespace
} // namespace KorvaneTest
