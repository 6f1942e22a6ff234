// Mini-game 7 over the library's screens with a table set, layouts and controllers of the test's
// own and the library generator seeded: question draws and their refusals, parades that fit their
// rules, the collision tests and the refusal at the 201st collision, answers, points, computer
// answers and presses, the spawn and life of parade objects, presses and dips, the difficulty
// adaptation, the reveal, the final sequence with its winners and highlights, the music under the
// pause menu, demo play's end and a replay.

#include "Mg07Fixture.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Screens.h"
#include "game/fragments/pulse_highlights/MgPulse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <vector>

namespace KorvaneTest {
namespace {

// Checks the counting game by placing its global state where a case needs it and then running one
// piece of it. A test typically adjusts gCountData or mSession, calls Begin, and writes a phase,
// round or clock straight into gCount, so that a late stage is reached without playing the earlier
// ones. It then calls a single step or rule function, or runs whole frames through Frame when
// fades, pause or menus take part. Random draws are swept over fixed seeds, and a failure trace
// names its case. Expected sounds are recorded through MgSoundsOf from a plain play call and
// compared with what a step queued.
constexpr std::uint16_t kA = 0x8000, kStart = 0x1000;

// Sweeps 300 seeds over the third and fourth rounds (indices 2 and 3), 600 parades in all, because
// which rule is drawn depends on the seed. The rule checks are conditional, so the sweep also has
// to prove that they ran.
TEST_F(Mg07Test, RoundThreeAndFourParadesAlwaysHoldTheVariantsTheirRulesAskFor) {
    // With the question tables at 0, parades that are not special start from base kind 0, which is
    // what lets the loop below compare an entry's kind directly with its variant.
    std::fill(std::begin(gCountData.questions3), std::end(gCountData.questions3), 0);
    std::fill(std::begin(gCountData.questions4), std::end(gCountData.questions4), 0);
    Begin();
    int both = 0, all = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        for (const std::int32_t round : {2, 3}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " round " << round);
            Random_LibSetSeed(seed);
            NewRound(round);
            const CountRound& r = gCount.round;
            // A rule whose variant is missing gives the answer 0, so an answer of at least 1 shows
            // that the drawn parade really fits its question. It is an assertion because the
            // checks that follow make no sense for an empty parade.
            ASSERT_GE(CountRound_Answer(), 1);
            ASSERT_GE(r.count, 1);
            ASSERT_LE(r.count, COUNT_MAX_CREATURES);
            const std::array<std::int32_t, 3> n = VariantCounts();
            if (round == 2 && r.rule == 2) {
                EXPECT_TRUE(n[0] > 0 && n[1] > 0);
                // When the rule asks for both variants, the whole parade is the answer: 3 of one
                // and 4 of the other must give 7.
                EXPECT_EQ(CountRound_Answer(), r.count);
                both += 1;
            }
            if (round == 3 && r.rule == 6) {
                EXPECT_TRUE(n[0] > 0 && n[1] > 0 && n[2] > 0);
                all += 1;
            }
            if (r.special == 0) {
                // Base kind 0: the variants are kinds 0, 1 and 2.
                for (int i = 0; i < r.count; ++i) {
                    EXPECT_EQ(r.entries[i].kind, r.entries[i].variant);
                }
            }
            // Spawned in order of their shadows' depth, two objects each, keys of sprites 2, 4, ...
            EXPECT_EQ(gCount.parade.used, 2 * r.count);
            // Starts at 1 because each entry is compared with the one before it. Equal depths are
            // allowed.
            for (int i = 1; i < r.count; ++i) {
                EXPECT_LE(r.entries[i - 1].depth, r.entries[i].depth);
            }
            for (int p = 0; p < 4; ++p) {
                const std::int32_t a = r.cpuAnswer[p];
                EXPECT_GE(a, 1);
                // The divisor falls in tiers as the computer's answer grows, with the limits
                // belonging to the lower tier: an answer of 4 gives 20, 5 and 14 give 10, 15 and
                // 24 give 5, and 25 gives 3.
                EXPECT_EQ(r.divisor[p], a <= 4 ? 20 : a <= 14 ? 10 : a <= 24 ? 5 : 3);
            }
        }
    }
    // Guards against an empty pass: if the seeds hardly ever drew these two rules, the conditional
    // checks above would succeed without testing anything.
    EXPECT_GT(both, 10);
    EXPECT_GT(all, 10);
}

// Makes seven of the eight questions unacceptable, so a draw that obeys the refusals can only end
// on question 7. Twenty seeds make it very likely that a refused question is picked first and has
// to be drawn again.
TEST_F(Mg07Test, AQuestionOfAUsedFamilyOrOneAboveTheLevelIsDrawnAgain) {
    struct Case {
        const char* what;
        std::int32_t level;
        std::int32_t kinds;
        // A family marked as already asked before the draw, or -1 when the level alone causes the
        // refusal.
        std::int32_t used;
        std::int32_t family;
    };
    // Seven questions of the first kind and the last of kind 0, 1 or 10.
    const Case cases[] = {
        {"kinds 5 to 7 below level 2", 1, 5, -1, COUNT_FAMILY_N0},
        {"kinds 8 and 9 at level 0", 0, 8, -1, COUNT_FAMILY_N0},
        {"kinds 13 and 14 below level 2", 1, 13, -1, COUNT_FAMILY_N0},
        {"kinds 15 and 16 below level 3", 2, 15, -1, COUNT_FAMILY_N0},
        {"a family asked before", 1, 1, COUNT_FAMILY_N0, COUNT_FAMILY_N0 + 4},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(std::begin(gCountData.questions1), std::end(gCountData.questions1), c.kinds);
        // The one acceptable question is of kind 0 in the level cases. In the used family case
        // kind 0 would itself be refused, since its family is the one marked, so kind 10 with
        // another family takes its place.
        gCountData.questions1[7] = c.used < 0 ? 0 : 10;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Random_LibSetSeed(seed);
            // A draw marks the family it took, so without this reset the second seed would find
            // question 7's own family used and have nothing left to accept. The used mark of the
            // case has to be set after it.
            gCount.round = CountRound{};
            gCount.vars.round = 0;
            gCount.vars.level = c.level;
            if (c.used >= 0) {
                gCount.round.families[c.used] = 1;
            }
            CountRound_DrawQuestion();
            EXPECT_EQ(gCount.round.question, 7);
            EXPECT_EQ(gCount.round.families[c.family], 1);
        }
    }
    // A family that may be asked at the level is taken.
    std::fill(std::begin(gCountData.questions1), std::end(gCountData.questions1), 8);
    gCount.round = CountRound{};
    gCount.vars.level = 1;
    CountRound_DrawQuestion();
    EXPECT_EQ(gCount.round.families[COUNT_FAMILY_N0 + 3], 1);
}

TEST_F(Mg07Test, APlacementOfEightCreaturesThatAlwaysCollidesIsRefusedAtThe201stCollision) {
    // A spread and a depth range of 1 leave the creatures practically no room to differ in place,
    // so the placement runs into its limit on collisions instead of finding a way out.
    for (CountKindInfo& k : gCountData.kinds) {
        k.xSpread = 1;
        k.depthRange = 1;
    }
    Begin();
    gCount.vars.round = 0;
    std::int32_t failures = 0;
    EXPECT_EQ(CountRound_PlaceEntries(8, 1, &failures), 0);
    EXPECT_EQ(failures, 201);
    // Cleared because the refused placement left 201 in it, and the next check needs to see that a
    // single creature adds nothing.
    failures = 0;
    EXPECT_EQ(CountRound_PlaceEntries(1, 1, &failures), 1) << "a creature alone never collides";
    EXPECT_EQ(failures, 0);
    // Data that never lets two creatures apart still gets its round, once the refusals have shown
    // that it cannot.
    NewRound(0);
    EXPECT_GE(gCount.round.count, 4);
    EXPECT_EQ(CountRound_Answer(), gCount.round.count);
}

// Puts two creatures at exact offsets from each other and brackets each limit from both sides. For
// moving ones 9 deep still collides at 639 along, while at 10 deep the squared distance decides:
// 30² + 10² = 1000 collides and 31² + 10² = 1061 does not. Against a standing one, 90² + 9² = 8181
// collides and 90² + 10² = 8200 does not, and a phase difference of 24 separates even two
// creatures on the same spot.
TEST_F(Mg07Test, TheCollisionTestsOfMovingAndStandingCreatures) {
    struct Case {
        const char* what;
        std::int32_t kind;
        float dx, dy;
        std::int32_t dPhase;
        bool collides;
    };
    // The shadows' positions: x + 5, 30 + depth; the round's depth gap 100.
    const Case cases[] = {
        {"moving, 31 apart", 0, 31, 0, 0, true},
        {"moving, a distance squared of 1061 and 10 deep", 0, 31, 10, 0, false},
        {"moving, a distance squared of 1000", 0, 30, 10, 0, true},
        {"moving, 639 along and 9 deep: inside the gap", 0, 639, 9, 0, true},
        {"moving, 640 along", 0, 640, 0, 0, false},
        {"standing, a distance squared of 8181 in phase", 3, 90, 9, 23, true},
        {"standing, a distance squared of 8200", 3, 90, 10, 0, false},
        {"standing, 24 phases apart", 3, 0, 0, 24, false},
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetParade(0, 0, {0, 0});
        CountEntry* e = gCount.round.entries;
        // The fields are x, depth, variant, kind and phase. These entries are written after
        // SetParade so that they are the ones tested. Only the second creature takes the case's
        // kind; the first stays kind 0 in the standing cases too.
        e[0] = CountEntry{500.0f, 100.0f, 0, 0, 50};
        e[1] = CountEntry{500.0f + c.dx, 100.0f + c.dy, 0, c.kind, 50 + c.dPhase};
        EXPECT_EQ(CountRound_Collides(1) != 0, c.collides);
    }
}

// Fixes how each rule turns variants into a number. In the third round rule 2 adds both variants,
// so one 0 and two 1s give 3, but three 1s give 0 because a variant is missing. Rule 6 in the
// fourth round needs all three variants in the same way: 1 + 1 + 2 = 4, but 0 without a variant 2.
// An unknown rule such as 7 gives 0, and the first and fifth rounds count everything.
TEST_F(Mg07Test, TheRightAnswerFollowsTheRoundAndItsRule) {
    struct Case {
        std::int32_t round, rule;
        std::vector<std::int32_t> variants;
        std::int32_t answer;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 0}, 3},         {2, 0, {0, 1, 1}, 1},         {2, 1, {0, 1, 1}, 2},
        {2, 2, {0, 1, 1}, 3},         {2, 2, {1, 1, 1}, 0},         {3, 3, {0, 2, 2}, 2},
        {3, 2, {0, 1, 2}, 2},         {3, 4, {0, 1, 2, 2}, 3},      {3, 5, {0, 0, 1}, 0},
        {3, 5, {0, 1, 2}, 2},         {3, 6, {0, 1, 2, 2}, 4},      {3, 6, {0, 1, 1}, 0},
        {4, 0, {0, 0, 0, 0, 0}, 5},   {3, 7, {0, 1, 2}, 0},
    };
    Begin();
    for (const Case& c : cases) {
        SetParade(c.round, c.rule, c.variants);
        EXPECT_EQ(CountRound_Answer(), c.answer) << c.round << " " << c.rule;
    }
}

// The columns of the table are the points for being 0, 1 or 2 off, and 3 off scores nothing. The
// answer is 7 throughout, so in the first round 7 presses give 10, 6 or 8 give 5, 5 or 9 give 1,
// and 4 or 10 give 0.
TEST_F(Mg07Test, PointsGoByTheDistanceFromTheAnswerInEachRoundsTier) {
    const std::array<std::array<std::int32_t, 3>, 5> tiers = {{{10, 5, 1}, {10, 5, 1}, {20, 10, 5}, {20, 10, 5}, {40, 20, 10}}};
    Begin();
    for (std::int32_t round = 0; round < 5; ++round) {
        SetParade(round, 0, std::vector<std::int32_t>(7, 0));
        for (const std::int32_t presses : {0, 4, 5, 6, 7, 8, 9, 10, 99}) {
            const std::int32_t d = std::abs(presses - 7);
            const std::int32_t points = presses != 0 && d < 3 ? tiers[round][d] : 0;
            EXPECT_EQ(CountRound_Points(presses), points) << round << " " << presses;
        }
    }
    // No press at all scores nothing even when the answer is 1.
    SetParade(0, 0, {0});
    EXPECT_EQ(CountRound_Points(0), 0);
    EXPECT_EQ(CountRound_Points(1), 10);
}

// Builds thresholds under which the chosen block and row show in the result. All are 0 except in
// block 2, where the round rows stop at the first column, 10 - 3 = 7, and the special row stops at
// column 6, 10 + 3 = 13. The result 28 therefore means that another block was read. Totals of 59
// and 60 bracket the switch to the special row.
TEST_F(Mg07Test, AComputerAnswerComesFromTheSessionsLevelBlockAndTheSpecialRowAtSixty) {
    struct Case {
        const char* what;
        std::uint8_t sessionLevel;
        std::int32_t round, total, answer;
    };
    // Block 2: round rows in column 0 (offset -3), the special row in column 6 (offset +3); the
    // other blocks find no column (answer 28). The right answer is 10.
    const Case cases[] = {
        {"level 2's block", 2, 0, 0, 7},
        {"level 2's block in round 5", 2, 4, 59, 7},
        {"the special row at a total of 60", 2, 4, 60, 13},
        {"block 0 for level 0", 0, 0, 0, 28},
        {"block 0 for level 4", 4, 0, 0, 28},
        {"level 1's block", 1, 0, 0, 28},
    };
    for (auto& block : gCountData.cpuThresholds) {
        for (auto& row : block) {
            std::fill(std::begin(row), std::end(row), 0);
        }
    }
    for (int row = 0; row < 5; ++row) {
        std::fill(std::begin(gCountData.cpuThresholds[2][row]), std::end(gCountData.cpuThresholds[2][row]), 200);
    }
    gCountData.cpuThresholds[2][5][6] = 200;
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSession->level = c.sessionLevel;
        // Deliberately different from the session's level. If the game's own level picked the
        // block, the level 2 cases would read the zeroed block 3 and give 28 instead of 7.
        gCount.vars.level = 3;
        SetParade(c.round, 0, std::vector<std::int32_t>(10, 0));
        gCount.vars.total[1] = c.total;
        EXPECT_EQ(CountCpu_PickGuess(1), c.answer);
    }
    // An answer below 2 becomes 1.
    mSession->level = 2;
    // The right answer is 2 here, so the offset of -3 would give -1, which is no possible number
    // of presses.
    SetParade(0, 0, {0, 0});
    EXPECT_EQ(CountCpu_PickGuess(0), 1);
}

// Spawns one fast, one slow and one standing creature and reads back the objects they become. At
// 50 frames a second the expected speed is the one at 60 times 60/50, cut to a whole number: 7
// becomes 8.4 and then 8, and 8 becomes 9.6 and then 9. Level 5, outside the known levels, leaves
// the 10 unchanged.
TEST_F(Mg07Test, SpawnedCreaturesMoveByTheLevelAndFrameRateAndStandingOnesByTheirAge) {
    struct Case {
        std::int32_t level, fps, speed;
    };
    const Case cases[] = {{0, 60, 7}, {0, 50, 8}, {1, 60, 8}, {1, 50, 9}, {2, 60, 10},
                          {2, 50, 12}, {3, 60, 12}, {3, 50, 14}, {5, 50, 10}};
    gCountData.kinds[0].speedMin = 10;
    // A range of 0 removes the random part, so the speed depends only on the level and the frame
    // rate.
    gCountData.kinds[0].speedRange = 0;
    gCountData.kinds[1].speedMin = 3;
    gCountData.kinds[1].speedRange = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " at " << c.fps);
        SetFramesPerSecond(c.fps);
        Begin();
        gCount.vars.level = c.level;
        const CountEntry entries[3] = {{400.0f, 20.0f, 0, 0, 7}, {500.0f, 30.0f, 0, 1, 8}, {50.0f, 40.0f, 0, 3, 9}};
        for (const CountEntry& e : entries) {
            CountCreature_Spawn(&e);
        }
        // Asserted before the list is walked, since the loop follows six links without checking
        // for the end. The pairs come in spawn order, the shadow at the even index and its sprite
        // at the odd one.
        ASSERT_EQ(gCount.parade.used, 6);
        EXPECT_EQ(gCount.round.live, 6);
        const MgObj* o = gCount.parade.head;
        const MgObj* objects[6];
        for (int i = 0; i < 6; ++i, o = o->next) {
            objects[i] = o;
        }
        // The speed is kept as the bits of a float in an integer word. An ordinary conversion
        // would turn the stored 7.0 into 1088421888.0, so the bits have to be reinterpreted.
        const auto speed = [](const MgObj* obj) { return std::bit_cast<float>(obj->word0); };
        // The shadow first: lying flat, below and beside the sprite.
        EXPECT_EQ(objects[0]->node.id, COUNT_SHADOW_KEY + 7);
        // The cast is needed because the angle is a signed 16-bit value: 0xBFFF as a plain integer
        // is 49151, which would never equal the stored -16385.
        EXPECT_EQ(objects[0]->node.rotation.y, static_cast<std::int16_t>(0xBFFF));
        EXPECT_FLOAT_EQ(objects[0]->node.position.x, 395.0f);
        EXPECT_FLOAT_EQ(objects[0]->node.position.y, -10.0f);
        EXPECT_FLOAT_EQ(objects[0]->node.scale.x, 0.5f);
        EXPECT_EQ(objects[1]->node.id, 7);
        EXPECT_FLOAT_EQ(objects[1]->node.position.x, 400.0f);
        EXPECT_FLOAT_EQ(speed(objects[0]), static_cast<float>(c.speed));
        EXPECT_FLOAT_EQ(speed(objects[1]), static_cast<float>(c.speed));
        EXPECT_EQ(objects[1]->age, -1000);
        // Slow kinds go at 4 at least; standing ones keep 0 and live 27 + phase steps.
        EXPECT_FLOAT_EQ(speed(objects[3]), 4.0f);
        // Sprite keys are 200 for each kind plus the phase: kind 1 at phase 8 gives 208, and kind
        // 3 at phase 9 gives 609.
        EXPECT_EQ(objects[3]->node.id, 208);
        EXPECT_FLOAT_EQ(speed(objects[5]), 0.0f);
        // The start age of a standing creature is -(25 + phase), so phase 9 gives -34.
        EXPECT_EQ(objects[5]->age, -34);
        EXPECT_EQ(objects[5]->node.id, 609);
        // The sprites write position records 1, 2 and 3.
        EXPECT_EQ(objects[1]->word1, 2);
        EXPECT_EQ(objects[3]->word1, 4);
        EXPECT_EQ(objects[5]->word1, 6);
        EXPECT_EQ(objects[0]->word1, 0);
    }
}

// Follows one creature moving at 4 a step and one standing creature to the end of the parade. The
// seen count grows by one for each object in view in each step, so it measures time in view and
// not the number of creatures.
TEST_F(Mg07Test, ParadeObjectsCountInViewBelow135AndVanishPast250OrByTheirAge) {
    gCountData.kinds[0].speedMin = 4;
    gCountData.kinds[0].speedRange = 0;
    // All four players are people, so no computer presses or their sounds mix into the steps.
    mSession->humans = 0x0F;
    Begin();
    gCount.vars.level = 2;
    gCount.run.state = COUNT_PHASE_PARADE;
    const CountEntry moving{144.0f, 0.0f, 0, 0, 0};
    const CountEntry standing{0.0f, 0.0f, 0, 3, 5};
    CountCreature_Spawn(&moving);
    CountCreature_Spawn(&standing);
    CountVars& v = gCount.vars;
    CountGame_ParadeStep();
    EXPECT_EQ(v.seen, 0) << "the sprite at x 140 and its shadow at 135 are not in view yet";
    EXPECT_EQ(gCount.positions[1].inUse, 1);
    EXPECT_FLOAT_EQ(gCount.positions[1].x, 140.0f);
    CountGame_ParadeStep();
    EXPECT_EQ(v.seen, 1) << "the shadow at 131";
    CountGame_ParadeStep();
    // In the third step the sprite is at 132 and its shadow at 127, both below 135, so this step
    // adds 2 to the 1 from before.
    EXPECT_EQ(v.seen, 3);
    EXPECT_EQ(v.inView, 2);
    EXPECT_EQ(v.allInView, 0) << "the standing creature is never in view";
    int steps = 3;
    // Four live objects are two creatures with a shadow each. The cap on the steps turns a
    // creature that never leaves into a failed check instead of an endless loop.
    while (gCount.round.live == 4 && steps < 100) {
        CountGame_ParadeStep();
        ++steps;
    }
    // The standing creature went in its 32nd step, wherever it was, and that counted as seen.
    EXPECT_EQ(steps, 32);
    EXPECT_EQ(gCount.positions[2].inUse, 0);
    // By step 32 the shadow has been in view since step 2, for 31 steps, and the sprite since step
    // 3, for 30. The last 2 are the standing creature's two objects as they vanish.
    EXPECT_EQ(v.seen, 31 + 30 + 2);
    while (gCount.round.live > 0 && steps < 200) {
        CountGame_ParadeStep();
        ++steps;
    }
    // The moving one left when its sprite passed -250: 144 - 4n < -250.
    EXPECT_EQ(steps, 99);
    EXPECT_EQ(gCount.positions[1].inUse, 0);
    EXPECT_EQ(gCount.parade.used, 0);
    EXPECT_EQ(v.paradeClock, 99);
    // With nothing left the phase runs out (its step 0 was the last object's): 16136 at its step
    // 50, the reveal at step 60.
    for (int i = 1; i < 60; ++i) {
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { CountGame_ParadeStep(); });
        EXPECT_EQ(sounds.empty(), i != 50) << i;
    }
    EXPECT_EQ(Phase(), COUNT_PHASE_PARADE);
    CountGame_ParadeStep();
    EXPECT_EQ(Phase(), COUNT_PHASE_REVEAL);
    EXPECT_EQ(v.clock, 0);
}

TEST_F(Mg07Test, APressCountsToNinetyNineAndDipsItsFigureByThreeThenBackOverTwoSteps) {
    mSession->humans = 0x0F;
    Begin();
    gCount.run.state = COUNT_PHASE_PARADE;
    // Something to count that stays.
    const CountEntry far{5000.0f, 0.0f, 0, 0, 0};
    CountCreature_Spawn(&far);
    CountVars& v = gCount.vars;
    v.sincePress[0] = 10;
    // A figure stands on top of its counter, so at rest the two share this height and a dip is
    // measured down from it.
    const float ground = gCount.counters[0].position.y;
    gPadStates[0].pressed = kA;
    const std::vector<QueuedCmd> pressSounds = MgSoundsOf([] { CountGame_ParadeStep(); });
    EXPECT_EQ(pressSounds, MgSoundsOf([] { Sound_PlayEffectVariant(16130, 0); }));
    EXPECT_EQ(v.presses[0], 1);
    EXPECT_FLOAT_EQ(gCount.figures[0].position.y, ground - 3.0f);
    gPadStates[0].pressed = 0;
    for (const float dip : {1.0f, 0.5f, 0.0f}) {
        CountGame_ParadeStep();
        EXPECT_FLOAT_EQ(gCount.figures[0].position.y, ground - dip);
    }
    // Player 2 presses on from 98.
    v.presses[2] = 98;
    v.sincePress[2] = 10;
    // The first step takes the press from 98 to 99 and restarts sincePress at 0. The other four
    // are refused, so sincePress climbs to 4; had one been accepted, it would be lower. By then
    // the dip has ended too, and the figure is back on the ground.
    for (int i = 0; i < 5; ++i) {
        gPadStates[2].pressed = kA;
        CountGame_ParadeStep();
    }
    EXPECT_EQ(v.presses[2], 99);
    EXPECT_EQ(v.sincePress[2], 4) << "no press past 99";
    EXPECT_FLOAT_EQ(gCount.figures[2].position.y, ground);
    EXPECT_TRUE(MgSoundsOf([] { CountGame_ParadeStep(); }).empty());
}

// Plays whole parades with computer players over 12 seeds. Taking the seed modulo 5 as the round
// brings each of the five rounds in at least twice.
TEST_F(Mg07Test, ComputersPressOnlyOnceACreatureIsSeenAtLeastOnceAndNeverPastTheirAnswer) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Random_LibSetSeed(seed);
        Begin();
        gCount.run.state = COUNT_PHASE_PARADE;
        NewRound(static_cast<std::int32_t>(seed % 5));
        const CountVars& v = gCount.vars;
        // The step limit only stops a parade that never ends; the assertion after the loop then
        // reports it.
        for (int steps = 0; Phase() == COUNT_PHASE_PARADE && steps < 2000; ++steps) {
            CountGame_ParadeStep();
            if (v.seen == 0) {
                EXPECT_EQ(v.presses[0] + v.presses[1] + v.presses[2] + v.presses[3], 0);
            }
        }
        ASSERT_EQ(Phase(), COUNT_PHASE_REVEAL);
        for (int p = 0; p < 4; ++p) {
            EXPECT_GE(v.presses[p], 1) << p;
            EXPECT_LE(v.presses[p], gCount.round.cpuAnswer[p]) << p;
        }
    }
}

TEST_F(Mg07Test, ComputersWaitLongerAt50FramesASecondWhileCreaturesAreStillComing) {
    struct Case {
        std::int32_t level, fps, wait;
    };
    // The waits at 50 frames a second are those at 60 times 60/50, cut to a whole number: 21
    // becomes 25.2 and then 25, 18 becomes 21.6 and then 21. The wait has to be exceeded, so at
    // level 0 and 60 frames a second 21 frames give no press and 22 do.
    const Case cases[] = {{0, 60, 21}, {0, 50, 25}, {1, 60, 18}, {1, 50, 21},
                          {2, 60, 15}, {2, 50, 18}, {3, 60, 12}, {3, 50, 14}};
    // Sets up a computer for which only the waiting time decides: something has been seen, 3
    // presses are below its answer of 10, and creatures are still live. The pad is not cleared
    // between calls, so a false expected right after a true also shows that CountCpu_Press
    // rewrites the button state each time.
    const auto pressesAfter = [](std::int32_t since, std::int32_t allInView) {
        CountVars& v = gCount.vars;
        v.seen = 1;
        v.allInView = allInView;
        v.presses[0] = 3;
        v.sincePress[0] = since;
        gCount.round.live = 2;
        gCount.round.cpuAnswer[0] = 10;
        gCount.round.divisor[0] = 1;
        CountCpu_Press();
        return (gPadStates[0].pressed & kA) != 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " at " << c.fps);
        SetFramesPerSecond(c.fps);
        Begin();
        gCount.vars.level = c.level;
        EXPECT_FALSE(pressesAfter(c.wait, 0));
        EXPECT_TRUE(pressesAfter(c.wait + 1, 0));
        // Once every creature is in view, four frames do.
        EXPECT_FALSE(pressesAfter(3, 1));
        EXPECT_TRUE(pressesAfter(4, 1));
    }
    gCount.vars.level = 4;
    EXPECT_FALSE(pressesAfter(100, 1)) << "no level, no presses";
    // A computer that counted nothing presses at once when the parade is over.
    gCount.vars.level = 0;
    gCount.vars.presses[0] = 0;
    gCount.vars.sincePress[0] = 0;
    gCount.round.live = 0;
    CountCpu_Press();
    EXPECT_NE(gPadStates[0].pressed & kA, 0);
}

// A total is perfect at 10, 20, 40 and 60 after rounds 1 to 4, the sums of the exact-count points.
// Three perfect totals are enough to raise the base after round 1, two after round 3 and one after
// round 4, while two after round 1 or one after round 3 are not. The level rises only with four
// perfect totals from four people, and not after round 2.
TEST_F(Mg07Test, PerfectTotalsRaiseTheParadeBaseAndWithFourPeopleTheLevel) {
    struct Case {
        std::int32_t round;
        std::array<std::int32_t, 4> totals;
        std::uint8_t humans;
        std::int32_t base, level;
    };
    const Case cases[] = {
        {0, {10, 10, 10, 10}, 15, 2, 2}, {0, {10, 10, 10, 9}, 15, 2, 1}, {0, {10, 10, 10, 10}, 7, 2, 1},
        {0, {10, 10, 5, 5}, 15, 0, 1},   {1, {20, 20, 20, 0}, 15, 2, 1}, {1, {20, 20, 20, 20}, 15, 2, 1},
        {2, {40, 40, 0, 0}, 15, 2, 1},   {2, {40, 40, 40, 40}, 15, 2, 2}, {2, {40, 0, 0, 0}, 15, 0, 1},
        {3, {60, 0, 0, 0}, 15, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "after round " << c.round + 1);
        mSession->humans = c.humans;
        Begin();
        CountVars& v = gCount.vars;
        ASSERT_EQ(v.level, 1);
        ASSERT_EQ(v.allHuman, c.humans == 15 ? 1 : 0);
        std::copy(c.totals.begin(), c.totals.end(), std::begin(v.total));
        // The reveal's last step ends the round.
        SetParade(c.round, 0, {0});
        gCount.round.families[3] = 1;
        v.presses[1] = 5;
        // Step 190 is the reveal's last. Starting there skips the scoring at step 90, so the
        // totals copied in are exactly what the adaptation sees.
        v.clock = 190;
        gCount.run.state = COUNT_PHASE_REVEAL;
        CountGame_RevealStep();
        EXPECT_EQ(v.paradeBase, c.base);
        EXPECT_EQ(v.level, c.level);
        EXPECT_EQ(v.round, c.round + 1);
        EXPECT_EQ(Phase(), COUNT_PHASE_QUESTION);
        EXPECT_EQ(v.presses[1], 0);
        EXPECT_EQ(gCount.round.families[3], 1) << "the families are kept";
        EXPECT_EQ(gCount.round.count, 0);
    }
    // Four people start at level 1 whatever the session's level.
    mSession->humans = 15;
    mSession->level = 3;
    Begin();
    EXPECT_EQ(gCount.vars.level, 1);
    mSession->humans = 1;
    Begin();
    EXPECT_EQ(gCount.vars.level, 3);
}

// Runs a complete reveal for an answer of 6. The presses 6, 5, 0 and 2 earn 10, 5, 0 and 0 points,
// and player 0 starts from 10 to show that points are added to the earlier total and do not
// replace it.
TEST_F(Mg07Test, TheRevealCountsPointsIntoTheTotalsAndTheFiguresReact) {
    Begin();
    gCount.run.state = COUNT_PHASE_REVEAL;
    SetParade(0, 0, std::vector<std::int32_t>(6, 0));
    CountVars& v = gCount.vars;
    const std::array<std::int32_t, 4> presses = {6, 5, 0, 2};
    std::copy(presses.begin(), presses.end(), std::begin(v.presses));
    v.total[0] = 10;
    int lastStep = 0;
    std::vector<std::int32_t> steps;
    while (Phase() == COUNT_PHASE_REVEAL && lastStep < 400) {
        // Read before the call because the step itself advances the clock, and the jump can only
        // be seen from the value a step started with.
        const std::int32_t step = v.clock;
        steps.push_back(step);
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { CountGame_RevealStep(); });
        if (step == 90) {
            EXPECT_EQ(gCount.exact, 1);
            EXPECT_EQ(gCount.scored, 1);
            EXPECT_EQ(v.toCount[0], 9) << "10 for the exact count, one moved at once";
            EXPECT_EQ(v.toCount[1], 4);
            EXPECT_EQ(v.toCount[2], 0);
            EXPECT_EQ(v.toCount[3], 0);
        }
        if (step == 30) {
            EXPECT_EQ(sounds, MgSoundsOf([] { Sound_PlayEffect(12288); }));
        }
        ++lastStep;
    }
    EXPECT_EQ(Phase(), COUNT_PHASE_QUESTION);
    // Counted in by step 108, past 95: the clock jumped to 129 and ran on to 190.
    std::vector<std::int32_t> expected;
    // Player 0's first point moves at step 90 and the other nine by step 108, one every second
    // step on average. Steps 109 to 128 are then skipped, since nothing is left to count.
    for (int step = 0; step <= 190; ++step) {
        if (step <= 108 || step >= 129) {
            expected.push_back(step);
        }
    }
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(v.round, 1);
    EXPECT_EQ(v.total[0], 20);
    EXPECT_EQ(v.total[1], 5);
    EXPECT_EQ(v.total[2], 0);
    EXPECT_EQ(v.total[3], 0);

    // Nobody scoring plays 16132 and leaves no points to count.
    SetParade(0, 0, {0});
    gCount.run.state = COUNT_PHASE_REVEAL;
    std::fill(std::begin(v.presses), std::end(v.presses), 0);
    v.clock = 90;
    const std::vector<QueuedCmd> sounds = MgSoundsOf([] { CountGame_RevealStep(); });
    EXPECT_EQ(gCount.scored, 0);
    EXPECT_EQ(sounds, MgSoundsOf([] { Sound_PlayEffect(16132); }));
}

// Takes the last round from its entry through the count-in, the winners and the columns' final
// movement, then reuses the same end stage with other totals for the highlights and for a tie.
TEST_F(Mg07Test, TheFinalSequenceNamesEveryHighestTotalAWinnerAndMovesOnlyTheColumnsThen) {
    mSession->humans = 0x0F;
    Begin();
    gCount.run.state = COUNT_PHASE_FINAL;
    SetParade(4, 0, std::vector<std::int32_t>(20, 0));
    CountVars& v = gCount.vars;
    const std::array<std::int32_t, 4> totals = {50, 40, 30, 60};
    std::copy(totals.begin(), totals.end(), std::begin(v.total));
    // Round 5 brings player 0 40 points (20 of 20: the last of them counted in as the winners are
    // named), player 1 20 (19 of 20), the others none.
    const std::array<std::int32_t, 4> presses = {20, 19, 0, 0};
    std::copy(presses.begin(), presses.end(), std::begin(v.presses));
    const float ground = gCount.counters[0].position.y;
    while (Phase() == COUNT_PHASE_FINAL && v.clock < 400) {
        const std::int32_t step = v.clock;
        CountGame_FinalStep();
        if (step == 119) {
            for (int p = 0; p < 4; ++p) {
                // A column rises 0.61 for each point, so player 0's 50 gives 30.5 and a total of
                // 100 would give 61.
                EXPECT_NEAR(gCount.counters[p].position.y, ground + 0.61f * static_cast<float>(totals[p]), 1e-3) << p;
                EXPECT_EQ(v.total[p], totals[p]) << "the columns rise to the totals, which stay";
            }
            EXPECT_NEAR(gCountData.camera.distance, 1200.0f, 1.0f);
        }
    }
    ASSERT_EQ(Phase(), COUNT_PHASE_RESULTS);
    EXPECT_EQ(v.clock, 291);
    const std::array<std::int32_t, 4> finals = {90, 60, 30, 60};
    const std::array<std::int32_t, 4> winners = {1, 0, 0, 0};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(v.total[p], finals[p]) << p;
        EXPECT_EQ(gCount.winner[p], winners[p]) << p;
    }
    EXPECT_NE(gCount.run.panel.flags & MG_RESULT_SHOWN, 0u);
    // Then the winner's column rises to full height and the losers' sink to nothing; the totals
    // stay as the game ended, and the winner's 90 is no perfect score.
    for (int f = 0; f < 200; ++f) {
        CountGame_FinalStep();
    }
    EXPECT_NEAR(gCount.counters[0].position.y, ground + 61.0f, 1e-3);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(v.total[p], finals[p]) << p;
        EXPECT_EQ(v.loser[p], 1 - winners[p]) << p;
        if (winners[p] == 0) {
            EXPECT_NEAR(gCount.counters[p].position.y, ground, 1e-3) << p;
        }
    }
    EXPECT_EQ(v.highlights, 1);
    EXPECT_EQ(gMgPulse.shown[0] + gMgPulse.shown[1] + gMgPulse.shown[2] + gMgPulse.shown[3], 0);

    // Only a total of 100 is highlighted, a winner's or not.
    const std::array<std::int32_t, 4> perfect = {100, 60, 100, 0};
    std::copy(perfect.begin(), perfect.end(), std::begin(v.total));
    CountGame_ShowWinners();
    // The earlier run left losers and highlights set. Clearing them, with the winners named anew,
    // lets the end stage play again for these totals.
    std::fill(std::begin(v.loser), std::end(v.loser), 0);
    v.highlights = 0;
    v.clock = 340;
    for (int f = 0; f < 200; ++f) {
        CountGame_FinalStep();
    }
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(v.total[p], perfect[p]) << p;
        EXPECT_EQ(gMgPulse.shown[p], perfect[p] == 100 ? 1 : 0) << p;
        EXPECT_EQ(v.highlightPending[p], perfect[p] == 100 ? 0 : 1) << p;
    }
    // The highlight state is global, so pulses left running would carry over into whatever runs
    // next.
    MgPulse_StopAll();

    // Equal highest totals make all of those players winners.
    std::copy(totals.begin(), totals.end(), std::begin(v.total));
    v.total[1] = 60;
    CountGame_ShowWinners();
    EXPECT_EQ((std::array<std::int32_t, 4>{gCount.winner[0], gCount.winner[1], gCount.winner[2], gCount.winner[3]}),
              (std::array<std::int32_t, 4>{0, 1, 0, 1}));
    // Checked first because the two lines below index the recorded songs.
    ASSERT_GE(Songs().size(), 2u);
    EXPECT_EQ(Songs()[0], 31);
    EXPECT_EQ(Songs()[1], 32);
}

// The music change keeps its own count while the menu is open. Song 30 starts on the 125th paused
// frame, counting the one that opened the menu, although the swing's clock stays at 26. The
// question that follows must then not start the song again.
TEST_F(Mg07Test, AFourthOfTheSwingUnderThePauseMenuBringsTheQuestionMusicOnceBeforeTheQuestion) {
    mSession->humans = 1;
    Begin();
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    gCount.run.state = COUNT_PHASE_SWING;
    for (int f = 0; f < 26; ++f) {
        Frame();
    }
    ASSERT_EQ(Songs(), std::vector<std::int32_t>{29});
    Frame({kStart});
    ASSERT_EQ(MgPause_IsOpen(), 1);
    for (int f = 0; f < 123; ++f) {
        Frame();
    }
    EXPECT_EQ(Songs(), std::vector<std::int32_t>{29});
    Frame();
    EXPECT_EQ(Songs(), (std::vector<std::int32_t>{29, 30}));
    EXPECT_EQ(gCount.vars.clock, 26) << "the swing stood still";
    Frame({kStart});
    for (int f = 0; f < 200 && Phase() == COUNT_PHASE_SWING; ++f) {
        Frame();
    }
    ASSERT_EQ(Phase(), COUNT_PHASE_QUESTION);
    Frame();
    EXPECT_EQ(Songs(), (std::vector<std::int32_t>{29, 30}));
    EXPECT_EQ(gCount.vars.clock, 1);

    // Without the pause the first question brings it.
    Songs().clear();
    Begin();
    gCount.run.state = COUNT_PHASE_SWING;
    // The swing takes 136 frames, its steps 0 to 135, so 140 leaves a few for the question, whose
    // first one starts the music.
    for (int f = 0; f < 140 && Phase() != COUNT_PHASE_PARADE; ++f) {
        Frame();
    }
    EXPECT_EQ(Songs(), (std::vector<std::int32_t>{29, 30}));
}

// The first call shows set 0 at step 0, the 135th still leaves the game in the swing, and the
// 136th reaches set 1 and moves on to the question.
TEST_F(Mg07Test, TheSwingMovesTheCameraFromSetZeroToSetOneOver135Steps) {
    Begin();
    gCount.run.state = COUNT_PHASE_SWING;
    CountGame_SwingStep();
    EXPECT_FLOAT_EQ(gCountData.camera.distance, 3000.0f);
    for (int step = 1; step < 135; ++step) {
        CountGame_SwingStep();
        if (step == 67) {
            // An even movement from 3000 to 2000 would be at about 2503.7 after step 67 of 135.
            // The tolerance of 15 checks the middle without fixing the exact curve.
            EXPECT_NEAR(gCountData.camera.distance, 2500.0f, 15.0f);
        }
    }
    EXPECT_EQ(Phase(), COUNT_PHASE_SWING);
    CountGame_SwingStep();
    EXPECT_EQ(Phase(), COUNT_PHASE_QUESTION);
    EXPECT_FLOAT_EQ(gCountData.camera.distance, 2000.0f);
    EXPECT_FLOAT_EQ(gCountData.camera.fov, 30.0f);
}

TEST_F(Mg07Test, InDemoPlayTheFinalSequenceEndsTheGameWithOutcomeThree) {
    mSession->kind = MG_KIND_DEMO;
    // All four players are marked as people on purpose: demo play must override that and treat
    // them as computers.
    mSession->humans = 0x0F;
    Begin();
    MgDemo_Start(&gCount.run.demo, 20);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(CountGame_IsComputer(p), 1) << "every player in demo play";
    }
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    gCount.run.state = COUNT_PHASE_FINAL;
    Frame();
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
    EXPECT_EQ(Phase(), COUNT_PHASE_FINAL);
    // The phase changes only when the screen is fully covered, so the test sets that state itself
    // and runs one more frame.
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    Frame();
    EXPECT_EQ(Phase(), COUNT_PHASE_EXIT);
    EXPECT_EQ(gCount.run.outcome, MG_OUTCOME_DEMO_ENDED);
}

TEST_F(Mg07Test, TheResultsLeadToTheAfterGameMenuAndAReplayStartsAFreshGameAtTheOpening) {
    mSession->humans = 1;
    Begin();
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    CountVars& v = gCount.vars;
    v.round = 4;
    v.total[0] = 70;
    // One step before the results appear, so a single frame reaches them without the whole final
    // sequence.
    v.clock = 290;
    gCount.run.state = COUNT_PHASE_FINAL;
    Frame();
    ASSERT_EQ(Phase(), COUNT_PHASE_RESULTS);
    for (int f = 0; f < 300 && Phase() == COUNT_PHASE_RESULTS; ++f) {
        // Nothing is pressed up to frame 120. After that A goes down on odd frames and up on even
        // ones, so that each press arrives as a new one and not as a held button.
        Frame({static_cast<std::uint16_t>(f > 120 && (f & 1) != 0 ? kA : 0)});
    }
    ASSERT_EQ(Phase(), COUNT_PHASE_END_MENU);
    for (int f = 0; f < 20 && Phase() == COUNT_PHASE_END_MENU; ++f) {
        Frame({static_cast<std::uint16_t>((f & 1) != 0 ? kA : 0)});
    }
    ASSERT_EQ(Phase(), COUNT_PHASE_FADE_OUT);
    // The phase to enter after the fade is stored here and taken only once the screen is covered.
    EXPECT_EQ(gCount.run.next, COUNT_PHASE_FADE_IN);
    EXPECT_EQ(gCount.endMenuVisible, 1) << "the menu is still drawn as the screen fades";
    Screen_SetFadeState(SCREEN_FADE_COVERED);
    Frame();
    EXPECT_EQ(Phase(), COUNT_PHASE_FADE_IN);
    EXPECT_EQ(v.round, 0);
    EXPECT_EQ(v.total[0], 0);
    EXPECT_EQ(v.digitMode, 2);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_IN);
    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    Frame();
    EXPECT_EQ(Phase(), COUNT_PHASE_INTRO);
    Frame();
    EXPECT_EQ(gCount.endMenuVisible, 0);
    EXPECT_EQ(gCount.run.outcome, MG_OUTCOME_UNSET);
}

// Opens the menu from two different phases and leaves through two different items. Opening, moving
// and confirming each get a frame of their own, as the item has to be selected before A can choose
// it.
TEST_F(Mg07Test, ThePauseMenuLeavesWithItsItemsOutcomeThroughAWhiteFade) {
    struct Case {
        std::int32_t phase;
        std::uint16_t move;
        std::int32_t outcome;
    };
    for (const Case& c : {Case{COUNT_PHASE_SWING, 0x0400, MG_OUTCOME_LEFT}, Case{COUNT_PHASE_PARADE, 0x0800, MG_OUTCOME_OTHER_EXIT}}) {
        SCOPED_TRACE(c.phase);
        mSession->humans = 1;
        Begin();
        Screen_SetFadeState(SCREEN_FADE_CLEAR);
        gCount.run.state = c.phase;
        Frame({kStart});
        ASSERT_EQ(MgPause_IsOpen(), 1);
        Frame({c.move});
        Frame({kA});
        EXPECT_EQ(Phase(), COUNT_PHASE_FADE_OUT);
        EXPECT_EQ(gCount.run.next, COUNT_PHASE_EXIT);
        EXPECT_EQ(gCount.run.outcome, c.outcome);
        Screen_SetFadeState(SCREEN_FADE_COVERED);
        Frame();
        EXPECT_EQ(Phase(), COUNT_PHASE_EXIT);
    }
}

} // namespace
} // namespace KorvaneTest
