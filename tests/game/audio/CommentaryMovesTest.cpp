/*
 * Checks which lines the announcer queues for a move, its hit and the battle messages that follow,
 * along with the damage estimate it makes for a move. The tests edit the battle records behind
 * Side and Mon, report a move start, a hit or message codes, and compare the queue with an
 * expected list. The queue and what the announcer remembers of earlier moves carry over between
 * the steps of a test, so Drain separates one step's lines from the next and Restart gives a table
 * row a new battle.
 */
#include "CommentaryFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

class CommentaryMovesTest : public CommentaryFixture {
  protected:
    // A battle in its command phase after `turns` turn starts, the queue empty.
    void InPhase(int turns) {
        StartBattle();
        BeginTurns(turns);
        // This call queues two waits and the idle marker, which without the Drain would stand
        // ahead of the lines a test expects.
        Announcer_BeginPhase(1);
        Drain();
    }
    // The move start as the visuals report it, then its line with the cry.
    void UseMove(std::int32_t side, std::int32_t move) {
        Announcer_OnBattleVisual(side, move, Mon(side).species, 0);
        Announcer_SayMove(side, move, Mon(side).species);
    }
    // The codes only collect until Announcer_OnMessageBatch reads them, and that call also uses
    // them up.
    void Batch(std::int32_t side, std::initializer_list<std::int32_t> codes) {
        for (const std::int32_t c : codes) {
            Announcer_RecordMessage(c);
        }
        Announcer_OnMessageBatch(side);
    }
};

TEST_F(CommentaryMovesTest, TheDamageEstimateAndItsEffectGroups) {
    StartBattle();
    // In the first row 50 x 26216 / 65536 is cut to 20, and 88000 / 100 / 50 to 17. The factor 3
    // acts on that cut result: 3 x 17 is 51, while tripling first would give 52. A negative value
    // stands for an effect group, not an amount. Effect 41 returns its power of 30, where the
    // formula would give 13.
    const struct {
        std::uint8_t effect, power, type;
        std::int32_t estimate;
    } cases[] = {
        {0, 40, 5, 17},   // 40 x 100 x (50 x 26216 / 65536 + 2) / 100 / 50
        {0, 40, 20, 25},  // the attacker's own type: x 1.5, special stats
        {29, 40, 5, 51},  // x 3
        {0, 0, 5, 0},     {7, 90, 5, -3}, {26, 90, 5, -8}, {154, 0, 5, -6}, {127, 0, 5, -11},
        {40, 0, 5, 50},   // half the target's hit points
        {41, 30, 5, 30},  {87, 0, 5, 50}, {160, 90, 5, 0},
    };
    for (const auto& c : cases) {
        SetMove(33, c.effect, c.power, c.type);
        EXPECT_EQ(Announcer_EstimateDamage(0, 33), c.estimate) << "effect " << int(c.effect) << " power " << int(c.power);
    }
    EXPECT_EQ(Announcer_EstimateDamage(2, 33), 0);
    EXPECT_EQ(Announcer_EstimateDamage(0, 252), 0);

    Side(0).battler.stats[0] = 999;
    Side(1).battler.stats[1] = 0;
    // The changed stats are handed over again before the estimate. 250 x 999 x 22 / 1 / 50 would
    // be 109890, so the 998 comes from the limit.
    Announcer_SetBattleSetup(mSetup.get());
    SetMove(33, 0, 250, 5);
    EXPECT_EQ(Announcer_EstimateDamage(0, 33), 998) << "limited";
    Side(0).battler.stats[0] = 10;
    Announcer_SetBattleSetup(mSetup.get());
    SetMove(33, 0, 10, 5);
    EXPECT_EQ(Announcer_EstimateDamage(0, 33), 44) << "a defence of 0 counts as 1";
}

TEST_F(CommentaryMovesTest, PowerByHitPointsReadsTheTable) {
    // Pairs of a threshold and its power; the pair with threshold 0 closes the table and catches
    // the rest. So 10 of 100 gets 150 from the second pair, while full hit points and a maximum of
    // 0 both end at 20.
    const std::uint8_t table[14] = {1, 200, 4, 150, 9, 100, 16, 80, 32, 40, 40, 30, 0, 20};
    std::memcpy(gAnnouncerLineBlock + ANNOUNCER_POWER_TABLE_OFFSET, table, sizeof table);
    const struct {
        std::uint32_t hp, max;
        std::uint8_t power;
    } cases[] = {{1, 200, 200}, {10, 100, 150}, {200, 200, 20}, {5, 0, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(Announcer_PowerByHp(c.hp, c.max), c.power) << c.hp << "/" << c.max;
    }
    StartBattle();
    // Written again so that the estimate reads these pairs whatever StartBattle did to the line
    // block. Effect 99 replaces the move's power of 0 with the table's 200, which makes 88.
    std::memcpy(gAnnouncerLineBlock + ANNOUNCER_POWER_TABLE_OFFSET, table, sizeof table);
    Mon(0).hp = 1;
    Mon(0).maxHp = 200;
    SetMove(33, 99, 0, 5);
    EXPECT_EQ(Announcer_EstimateDamage(0, 33), 200 * 100 * 22 / 100 / 50);
}

TEST_F(CommentaryMovesTest, AMoveIsNamedOnItsFirstStrongUseAndClassifiedAfterwards) {
    Side(0).battler.stats[0] = 300;
    Side(1).battler.stats[1] = 50;
    SetMove(33, 0, 200, 5); // 528: more than the target's 100 hit points
    SetMove(34, 0, 0, 5);
    InPhase(1);
    UseMove(0, 33);
    EXPECT_EQ(Queue(), Entries{12287 + 33});
    Drain();
    UseMove(0, 33);
    EXPECT_EQ(Queue(), Entries{ListId(432)}) << "above 90 % of the target's maximum";

    Drain();
    // With power 0 the estimate is 0, so even the first use of move 34 gets a classified line and
    // not its name.
    UseMove(0, 34);
    EXPECT_EQ(Queue(), Entries{ListId(392)}) << "no damage expected, on the first turn after a line";
    Announcer_BeginPhase(0);
    Drain();
    UseMove(0, 34);
    EXPECT_EQ(Queue(), Entries{ListId(400)});

    Drain();
    Announcer_SayMove(0, 34, 0);
    Announcer_SayMove(0, 300, 1);
    EXPECT_TRUE(Queue().empty()) << "no species, or move 300";
}

TEST_F(CommentaryMovesTest, TheMultiHitMoveSaysOneLine) {
    InPhase(1);
    Announcer_SayMove(0, 251, Mon(0).species);
    EXPECT_EQ(Queue(), Entries{ListId(384)});
    // The first call's line is still unread here, so an empty queue shows that this call removed
    // it and added nothing.
    Announcer_SayMove(0, 251, Mon(0).species);
    EXPECT_TRUE(Queue().empty()) << "the second call flushes";
}

TEST_F(CommentaryMovesTest, HitLinesFollowTheShareOfHitPointsLost) {
    const struct {
        std::uint16_t hpAfter;
        std::uint8_t otherMove;
        Entries said;
    } cases[] = {
        {20, 0, {W(10), ListId(548)}},
        {60, 0, {W(10), ListId(564)}},
        {90, 0, {W(10), ListId(576)}},
        {2, 0, {W(10), ListId(548), W(13), ListId(776)}}, // and nearly out
        {0, 0, {W(10), ListId(548)}},
        {100, 206, {W(10), ListId(784)}},
    };
    for (const auto& c : cases) {
        Restart();
        Mon(1).hp = 100;
        InPhase(2);
        // Lowered only after InPhase, so the phase opens at 100 and the loss falls within the
        // turn: 20 left is a loss of 80. With 2 left a second wait and line follow, but with 0
        // left they do not.
        Mon(1).hp = c.hpAfter;
        Side(0).chosenMove = c.otherMove;
        Announcer_OnBattleVisual(0, 36, Mon(0).species, 0);
        // The last argument tells the reports apart: 0 for the user's move start, 1 for the hit on
        // the side named.
        Announcer_OnBattleVisual(1, 36, Mon(1).species, 1);
        EXPECT_EQ(Queue(), c.said) << "hit points after: " << c.hpAfter;
    }
}

TEST_F(CommentaryMovesTest, MessageBatches) {
    InPhase(2);
    Batch(0, {37, 41, 57});
    EXPECT_EQ(Queue(), Entries{ListId(588)}) << "8666 stopped the loop; the hit line flushed it";

    Drain();
    Side(0).chosenMove = 77;
    // Code 43 stores side 0's chosen move, 77, and keeps away the damage line that 37 and 41
    // brought above.
    Batch(0, {43, 37, 41});
    EXPECT_TRUE(Queue().empty()) << "no damage line";
    EXPECT_EQ(Announcer_GetCode43Move(), 77);
    Announcer_OnMessageBatch(0);
    EXPECT_TRUE(Queue().empty()) << "the codes went with the box";

    const struct {
        std::vector<std::int32_t> codes;
        Entries said;
    } cases[] = {
        {{39, 48, 200, 33}, {8671}},      {{32}, {ListId(752)}},      {{32}, {ListId(760)}},
        {{36}, {8636}},                   {{36}, {ListId(1168)}},     {{159, 51, 42}, {8609, ListId(1024)}},
        {{94, 125}, {W(25), ListId(664), 8321}}, {{68, 94}, {8321}},
    };
    // The rows share one battle, so their order matters: the second {32} moves from list 752 to
    // 760, and the second {36} from 8636 to list 1168.
    for (const auto& c : cases) {
        Drain();
        for (const std::int32_t code : c.codes) {
            Announcer_RecordMessage(code);
        }
        Announcer_OnMessageBatch(0);
        EXPECT_EQ(Queue(), c.said) << "first code " << c.codes[0];
    }
}

TEST_F(CommentaryMovesTest, StatChangesAreCounted) {
    const struct {
        std::int32_t code;
        std::vector<int> stats;
        std::int32_t stage;
        Entries said;
    } cases[] = {
        {143, {0, 1}, 8, {8596}},
        {143, {0, 1, 2, 3, 4, 5, 6}, 9, {8660}},
        {144, {2}, 8, {ListId(1352)}},
        {141, {0, 4}, 6, {8352}},
        {142, {2}, 5, {8350}},
    };
    for (const auto& c : cases) {
        Restart();
        // Stage 7 is the level before any change and must be set before InPhase; of the stages
        // written afterwards, 8 and 9 are rises, 6 and 5 drops.
        std::memset(Side(0).battler.statStages, 7, 7);
        InPhase(1);
        for (const int k : c.stats) {
            Side(0).battler.statStages[k] = static_cast<std::uint8_t>(c.stage);
        }
        Announcer_OnBattleVisual(0, 35, Mon(0).species, 0); // the move start reads the battler again
        Batch(0, {c.code});
        EXPECT_EQ(Queue(), c.said) << "code " << c.code << ", " << c.stats.size() << " stats";
    }
    Drain();
    Side(0).battler.statStages[3] = 6;
    // There is no Restart before this step: the last row's drop of stat 2 is the turn's first,
    // which makes the drop of stat 3 the second.
    Announcer_ClassifyMove(0, 35, Mon(0).species);
    Batch(0, {141});
    EXPECT_EQ(Queue(), Entries{ListId(656)}) << "a second drop in the same turn";
}

} // namespace
} // namespace KorvaneTest
