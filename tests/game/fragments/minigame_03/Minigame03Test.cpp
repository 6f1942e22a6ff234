// Mini-game 3's game as a whole over the test's arena: the tuning values and the timer at 60 and 50
// frames a second, the players' goals and skills, the growing egg limit over a whole round, the
// goal regions with their owners, the winners, the last seconds' cues, and the results' gathering
// with the cheer and the sulk.

#include "Minigame03Fixture.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

namespace KorvaneTest {
namespace {

// Begin runs once for each frame rate, and the second half then reads the state that the last
// Begin, at 50 frames a second, left behind. The game steps at half the video rate, so its minute
// is 60 * 30 = 1800 steps or 60 * 25 = 1500.
TEST_F(Mg03Test, TheTuningAndTheTimerFollowTheFrameRateAndTheShownTimeStartsAtSixty) {
    struct Case {
        int fps;
        float gravity, shot, speedMax, decay;
        int timer;
    };
    // At 50 frames a second the gravity, the shot and the top speed are the 60-frame values times
    // 60 / 50: 11 becomes 13.2 and 45 becomes 54. The decay does not follow that factor; it goes
    // from 0.97 to 0.963.
    const Case cases[] = {{60, -2.0f, 11.0f, 45.0f, 0.97f, 1800}, {50, -2.4f, 13.2f, 54.0f, 0.963f, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        SetFramesPerSecond(c.fps);
        Begin(0x05);
        EXPECT_FLOAT_EQ(gMg03.gravity.value, c.gravity);
        EXPECT_FLOAT_EQ(gMg03.shotPower.value, c.shot);
        EXPECT_FLOAT_EQ(gMg03.speedMax.value, c.speedMax);
        EXPECT_FLOAT_EQ(gMg03.speedDecay.value, c.decay);
        EXPECT_EQ(gMg03.physics.value, 3);
        EXPECT_EQ(gMg03.eggLimit.value, 1);
        EXPECT_EQ(gMg03.operation.value, MG03_OPERATION_PLAY);
        EXPECT_EQ(gMg03.timer, c.timer);
        // The division rounds up, so a second stays on show through its last step: 1800 + 29 =
        // 1829 over 30 gives 60, a timer of 1771 still gives 60, and 1770 gives 59.
        EXPECT_EQ((gMg03.timer + c.fps / 2 - 1) / (c.fps / 2), 60) << "the time shown at the start";
    }
    // Players 0 and 2 are people; goals 0 and 3 change hands; every stored input is spot 0's.
    const std::uint32_t kinds[4] = {MG03_PLAYER_HUMAN, MG03_PLAYER_COMPUTER, MG03_PLAYER_HUMAN,
                                    MG03_PLAYER_COMPUTER};
    const std::uint8_t goals[4] = {3, 1, 2, 0};
    const std::uint8_t pictures[4] = {6, 3, 8, 5};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(gMg03.players[p].flags, kinds[p]) << p;
        EXPECT_EQ(gMg03.players[p].goal, goals[p]) << p;
        EXPECT_EQ(gMg03.players[p].input, static_cast<std::int16_t>(kMg03SpotMasks[0])) << p;
        EXPECT_EQ(gMg03.tagPictures[p], pictures[p]) << p;
    }
    // A set drops repeats, so it equals 0 to 3 only if no side is missing from the order.
    std::set<int> sides(std::begin(gMg03.sideOrder), std::end(gMg03.sideOrder));
    EXPECT_EQ(sides, (std::set<int>{0, 1, 2, 3})) << "the side order is a permutation";
}

TEST_F(Mg03Test, TheComputersTakeTheFirstOfTheLevelsSkillsInAShuffledOrderAndShuffledGoalsStayAPermutation) {
    struct Case {
        std::uint8_t humans;
        std::uint8_t level;
    };
    // The mask 0x0E leaves one computer, which must get the level's first skill; 0x0F leaves none,
    // so both lists stay empty. Level 9 lies past the table and must act as the last level.
    const Case cases[] = {{0x00, 0}, {0x05, 2}, {0x0E, 3}, {0x0F, 1}, {0x00, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.humans} << " " << int{c.level});
        Begin(c.humans, 0, c.level);
        const int level = std::min<int>(c.level, MG03_LEVELS - 1);
        std::vector<int> taken;
        for (int p = 0; p < 4; ++p) {
            // The shift is done before the &, so this is bit p of the mask: 0x05 gives 1 for
            // players 0 and 2.
            if ((c.humans >> p & 1) != 0) {
                EXPECT_EQ(gMg03.players[p].skill, 0) << p;
            } else {
                taken.push_back(gMg03.players[p].skill);
            }
        }
        // As many skills as there are computers are read from the front of the level's row.
        // Sorting both lists takes the shuffled order out of the comparison but still counts a
        // skill that occurs twice.
        std::vector<int> offered(kMg03LevelSkills[level], kMg03LevelSkills[level] + taken.size());
        std::sort(taken.begin(), taken.end());
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(taken, offered);
    }
    // Setup deals the goals, so the switch has to be on before it is called again. Four players
    // give a set of four only if no two of them share a goal.
    gMg03.shuffle.value = 1;
    for (int round = 0; round < 8; ++round) {
        Mg03_SetupPlayers();
        std::set<int> goals;
        for (const Mg03Player& p : gMg03.players) {
            goals.insert(p.goal);
        }
        EXPECT_EQ(goals.size(), 4u) << round;
    }
}

// Plays whole rounds of four computers step by step, noting when the limit changes and when the
// drop counter moves. The limits are compared as a sequence, so the limit may neither skip a value
// nor fall back.
TEST_F(Mg03Test, TheEggLimitGrowsByAThirdOfTheTimeAndEggsDropAtMostEveryElevenFrames) {
    struct Case {
        int fps;
        std::int32_t operation;
        std::vector<int> limits;
    };
    const Case cases[] = {{60, MG03_OPERATION_PLAY, {1, 2, 3}},
                          {50, MG03_OPERATION_PLAY, {1, 2, 3}},
                          {60, MG03_OPERATION_ONE_EGG, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " " << c.operation);
        SetFramesPerSecond(c.fps);
        Begin(0x00);
        // The round's draws from a seed of its own, the same whatever ran before.
        Random_SetSeed(0x5EED);
        // Begin has already dealt goals and skills from whatever seed was current, so setup is
        // repeated to draw them from the fixed one.
        Mg03_SetupPlayers();
        // The order goes back to 0, 1, 2, 3 first; shuffling the order that Begin left would still
        // depend on the earlier draws.
        std::iota(std::begin(gMg03.sideOrder), std::end(gMg03.sideOrder), 0);
        Mg03_ShuffleSides();
        Place();
        gMg03.operation.value = c.operation;
        const int full = gMg03.timer;
        std::vector<int> limits = {gMg03.eggLimit.value};
        std::vector<int> changedAt;
        // Starting at -100 lets the first drop pass the eleven-frame check on whichever frame it
        // comes.
        int lastDrop = -100, mostEggs = 0, frame = 0;
        std::int32_t dropped = gMg03.dropped;
        // The call that ends the round returns non-zero and leaves the loop, so frame counts only
        // the steps before it.
        while (Play() == 0) {
            ++frame;
            if (gMg03.eggLimit.value != limits.back()) {
                limits.push_back(gMg03.eggLimit.value);
                changedAt.push_back(full - gMg03.timer);
            }
            if (gMg03.dropped != dropped) {
                EXPECT_GE(frame - lastDrop, 11) << frame;
                lastDrop = frame;
                dropped = gMg03.dropped;
            }
            mostEggs = std::max(mostEggs, gMg03.eggPool.used);
            EXPECT_LE(gMg03.eggPool.used, gMg03.eggLimit.value);
            ASSERT_LT(frame, full + 10);
        }
        EXPECT_EQ(limits, c.limits);
        int scored = 0;
        for (const Mg03Player& p : gMg03.players) {
            scored += p.score;
        }
        if (c.operation == MG03_OPERATION_PLAY) {
            EXPECT_GT(scored, 0) << "the computers kicked eggs over their sides";
        } else {
            EXPECT_EQ(scored, 0) << "nobody kicks: the eggs lie where they dropped";
        }
        // The pool must also fill up to the last limit, 3 in normal play, so the limit is shown to
        // be reached and not merely kept.
        EXPECT_EQ(mostEggs, c.limits.back());
        EXPECT_EQ(frame, full) << "the round ends one frame after the time is up";
        // With 1800 steps the first rise comes on the step that begins with 601 gone and ends with
        // 602 = 600 + 2, the second at 1202; with 1500 they come at 502 and 1002. A one-egg round
        // has no rises to check.
        for (std::size_t i = 0; i < changedAt.size(); ++i) {
            // The first frame that begins with more than a third (two thirds) of the time gone.
            EXPECT_EQ(changedAt[i], full * static_cast<int>(i + 1) / 3 + 2) << i;
        }
    }
}

// The cases put the border where |x| + |z| is 1200: (-600, -600) lies on it and scores, while
// (-590, -600) adds up to 1190 and does not. Points on an axis settle which neighbour gets them:
// (0, -1200) goes to goal 0, (1200, 0) to goal 1 and (0, 1200) to goal 3.
TEST_F(Mg03Test, AnEggScoresOnceForTheOwnerOfTheSideItCrossesAndNothingAfterTheTime) {
    Begin(0x0F);
    struct Case {
        Vec3f at;
        int owner; // -1: no goal
    };
    // After the swap of goals 0 and 3 player 3 owns goal 0 and player 0 goal 3.
    const Case cases[] = {
        {{-700, 0, -700}, 3}, {{-600, 0, -600}, 3},  {{0, 0, -1200}, 3}, {{700, 0, -700}, 1},
        {{1200, 0, 0}, 1},    {{-700, 0, 700}, 2},   {{700, 0, 700}, 0}, {{0, 0, 1200}, 0},
        {{0, 0, 0}, -1},      {{-590, 0, -600}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.z);
        for (Mg03Player& p : gMg03.players) {
            p.score = 0;
        }
        MgObj* egg = AddEgg(3, c.at);
        ASSERT_NE(egg, nullptr);
        const std::vector<QueuedCmd> sounds = MgSoundsOf([egg] { Mg03_CheckGoal(egg); });
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(gMg03.players[p].score, p == c.owner ? 3 : 0) << p;
        }
        if (c.owner >= 0) {
            // The sound's variant is the number of the owner, not of the goal: an egg in goal 0
            // plays variant 3.
            EXPECT_EQ(sounds, MgSoundsOf([&] { Sound_PlayEffectVariant(MG03_SOUND_GOAL, c.owner); }));
            EXPECT_NE(egg->flags & MG03_EGG_SCORED, 0u);
            // The egg still lies in the goal, so only its scored flag keeps a second check from
            // adding another 3.
            Mg03_CheckGoal(egg);
            EXPECT_EQ(gMg03.players[c.owner].score, 3) << "scored once";
        } else {
            EXPECT_TRUE(sounds.empty());
        }
        MgObj_Free(&gMg03.eggPool, egg);
    }
    // The same spot gave player 3 points while time was left. The score to compare is 0 because
    // the last case reset the scores and had no owner.
    gMg03.timer = 0;
    MgObj* late = AddEgg(5, {-700, 0, -700});
    EXPECT_TRUE(MgSoundsOf([late] { Mg03_CheckGoal(late); }).empty());
    EXPECT_EQ(gMg03.players[3].score, 0);
    EXPECT_EQ(late->flags & MG03_EGG_SCORED, 0u);
}

TEST_F(Mg03Test, TheHighestScoresWinUnlessAllFourShareIt) {
    struct Case {
        std::array<int, 4> scores;
        std::array<int, 4> won;
    };
    const Case cases[] = {
        {{3, 5, 5, 1}, {0, 1, 1, 0}}, {{2, 2, 2, 2}, {0, 0, 0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{4, 4, 4, 1}, {1, 1, 1, 0}}, {{0, 0, 9, 0}, {0, 0, 1, 0}},
    };
    Begin(0x0F);
    Place();
    // The game is ended again for each case without a new Begin, so old winner flags have to go:
    // players 1 and 2 win the first case and must not still be marked in the second.
    for (const Case& c : cases) {
        for (int p = 0; p < 4; ++p) {
            gMg03.players[p].score = c.scores[p];
        }
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { Mg03_EndGame(); });
        EXPECT_EQ(sounds, MgSoundsOf([] { Sound_StopMusic(MG03_MUSIC_FADE); }));
        std::int32_t flags[4] = {};
        // The -1 makes the 0 expected below a value that the callback must have written.
        std::int32_t timer = -1;
        gMg03Game.winners(&gMg03.run, flags, &timer);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(flags[p], c.won[p]) << p;
            EXPECT_EQ((gMg03.players[p].flags & MG03_PLAYER_WINNER) != 0, c.won[p] != 0) << p;
            EXPECT_NE(gMg03.tags.slots[p].flags & MG_OBJ_LEAVING, 0u) << "tags hidden at the end";
        }
        EXPECT_EQ(timer, 0);
    }
}

TEST_F(Mg03Test, TheLastThreeSecondsBeepAndTheEndOfTimeSoundsOnce) {
    Begin(0x0F);
    // No eggs and no creatures: a frame's only sound is the timer's.
    gMg03.operation.value = MG03_OPERATION_ONE_EGG;
    gMg03.eggLimit.value = 0;
    const int half = 30;
    struct Case {
        int timer;
        std::int32_t effect; // 0: none
    };
    const Case cases[] = {{4 * half + 1, 0},
                          {3 * half + 2, 0},
                          {3 * half + 1, MG03_SOUND_BEEP},
                          {2 * half + 1, MG03_SOUND_BEEP},
                          {half + 1, MG03_SOUND_BEEP},
                          {2, 0},
                          {1, MG03_SOUND_LAST_BEEP}};
    // Each step takes one off the timer, and the beeps belong to the steps that bring it to 90, 60
    // and 30: 91 beeps, 92 does not, and 1 brings it to 0 with the last beep.
    for (const Case& c : cases) {
        gMg03.timer = c.timer;
        const std::vector<QueuedCmd> sounds = MgSoundsOf([this] { EXPECT_EQ(Play(), 0); });
        EXPECT_EQ(sounds, MgSoundsOf([&] {
                      if (c.effect != 0) {
                          Sound_PlayEffect(c.effect);
                      }
                  }))
            << c.timer;
    }
    EXPECT_EQ(gMg03.timer, 0);
    // The step that reached 0 still returned 0; only the next one reports the end.
    EXPECT_TRUE(MgSoundsOf([this] { EXPECT_EQ(Play(), 1); }) ==
                MgSoundsOf([] { Sound_StopMusic(MG03_MUSIC_FADE); }))
        << "the end fades the music and beeps no more";
}

TEST_F(Mg03Test, InTheResultsTheWinnersGatherOnSpotZeroAndCheerWhileTheOthersSulk) {
    Begin(0x00);
    GiveModels();
    Place();
    SettleCreatures();
    // The list checked at the end holds only creature 1's sounds, so player 2, who wins as well,
    // must cheer without one.
    gMg03.species[1] = MG03_SPECIES_A;
    gMg03.players[1].score = 5;
    gMg03.players[2].score = 5;
    gMg03.timer = 0;
    Mg03_EndGame();
    gMg03.run.state = MG_RUN_RESULTS;
    std::vector<QueuedCmd> sounds;
    int frames = 0;
    // The loop watches player 1 alone, but the checks after it need player 2 gathered by the same
    // step.
    while ((gMg03.players[1].flags & MG03_PLAYER_GATHERED) == 0) {
        const std::vector<QueuedCmd> step = MgSoundsOf([] { Mg03_ResultsStep(); });
        EXPECT_TRUE(step.empty()) << "no sound before the cheer";
        Animate();
        ASSERT_LT(++frames, 400);
    }
    for (int p : {1, 2}) {
        EXPECT_EQ(gMg03.creatures[p].spot, 0) << p;
        EXPECT_NE(gMg03.players[p].flags & MG03_PLAYER_AT_SPOT, 0u) << p;
        EXPECT_NE(gMg03.players[p].flags & MG03_PLAYER_GATHERED, 0u) << p;
    }
    for (int p : {0, 3}) {
        EXPECT_EQ(gMg03.creatures[p].animation, MG03_ANIM_SULK) << p;
        EXPECT_EQ(gMg03.players[p].flags & (MG03_PLAYER_AT_SPOT | MG03_PLAYER_GATHERED), 0u) << p;
    }
    EXPECT_EQ(mAnims[MG03_ANIM_SULK].loopFrame, 116);
    // Two full cheers and more: species 162 sounds at the cheer's frame 69 on its first two passes.
    for (int i = 0; i < 200; ++i) {
        const std::vector<QueuedCmd> step = MgSoundsOf([] { Mg03_ResultsStep(); });
        sounds.insert(sounds.end(), step.begin(), step.end());
        Animate();
    }
    for (int p : {1, 2}) {
        EXPECT_EQ(gMg03.creatures[p].animation, MG03_ANIM_CHEER) << p;
    }
    // The cheer loops back to frame 66, before its sound's frame 69, so a repeat reaches the sound
    // again; the exact list then limits how often it may play.
    EXPECT_EQ(mAnims[MG03_ANIM_CHEER].loopFrame, 66);
    const std::int8_t* at = gMg03.creatures[1].soundPosition;
    EXPECT_EQ(sounds, MgSoundsOf([at] {
                  Sound_PlayEffectFrom(MG03_SOUND_CHEER, at);
                  Sound_PlayEffectFrom(MG03_SOUND_CHEER, at);
              }));
}

} // namespace
} // namespace KorvaneTest
