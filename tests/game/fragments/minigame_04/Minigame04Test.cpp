// Mini-game 4 on a field of the test's own over the library's screens: scoring by side and hitter,
// the clock at 60 and 50 frames a second, the ball pacing, the end by points, the results'
// winners, the settings by strength, and the balls against walls, posts and bats, with the pending
// hitter and the fade after a goal.

#include "../minigame_library/MgScreenFixture.h"
#include "Mg04Field.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgMenus.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

using Vec2 = std::array<float, 2>;

class Mg04Test : public MgScreenTest {
  protected:
    Mg04Test() {
        InstallMg04Field();
        // Every effect starts on a channel with its own number as its code, so that the sounds a
        // step queues tell the effects apart.
        for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
            std::uint8_t* p = gSoundEffectTable + n * SOUND_EFFECT_RECORD_BYTES;
            p[0] = static_cast<std::uint8_t>(n);
            p[11] = 1;
        }
        mSession->humans = 0x1;
    }
    ~Mg04Test() override {
        for (PadState& pad : gPadStates) {
            pad = PadState{};
        }
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        std::memset(&gMg04, 0, sizeof gMg04);
        std::memset(gSoundEffectTable, 0, sizeof gSoundEffectTable);
        ClearMg04Field();
    }
    // What the entry sets up before its loop, without its screen: the game in the state given.
    void Begin(std::int32_t state = MG_RUN_PLAY) {
        std::memset(&gMg04, 0, sizeof gMg04);
        MgBeginRun(gMg04.run, &gMg04Game, mSession.get());
        Mg04_Setup();
        gMg04.run.state = state;
    }
    // A ball in play at the position, heading as given, no push or spin.
    static MgObj* Ball(Vec2 position, Vec2 heading) {
        Mg04_SpawnBall();
        MgObj* ball = gMg04.balls.tail;
        ball->flags &= ~MG04_BALL_ENTERING;
        ball->node.position = Vec3f{position[0], position[1], 100.0f};
        Mg04_SetHeading(ball, heading.data());
        Mg04Ball* r = static_cast<Mg04Ball*>(ball->extra);
        r->prev[0] = position[0];
        r->prev[1] = position[1];
        return ball;
    }
    static Vec2 Position(const MgObj* ball) {
        return {ball->node.position.x, ball->node.position.y};
    }
    static Vec2 Heading(const MgObj* ball) {
        Vec2 h{};
        Mg04_GetHeading(ball, h.data());
        return h;
    }
    static std::array<std::int32_t, 4> Scores() {
        return {gMg04Players[0].score, gMg04Players[1].score, gMg04Players[2].score, gMg04Players[3].score};
    }
    static void SetScores(std::array<std::int32_t, 4> scores) {
        for (int n = 0; n < 4; ++n) {
            gMg04Players[n].score = scores[n];
        }
    }

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
};

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual[0], expected[0], tolerance);
    EXPECT_NEAR(actual[1], expected[1], tolerance);
}

Vec2 Scaled(Vec2 v, float s) {
    return {v[0] * s, v[1] * s};
}

Vec2 Sum(Vec2 a, Vec2 b) {
    return {a[0] + b[0], a[1] + b[1]};
}

float Dot(Vec2 a, Vec2 b) {
    return a[0] * b[0] + a[1] * b[1];
}

Vec2 Unit(Vec2 v) {
    return Scaled(v, 1.0f / std::sqrt(Dot(v, v)));
}

TEST_F(Mg04Test, AGoalCostsTheSidesPlayerAPointAndGivesOneToAnotherHitterNeverBelowZero) {
    struct Case {
        float x, y;
        std::uint8_t hitter;
        std::array<std::int32_t, 4> before, after;
    };
    const Case cases[] = {
        {0.0f, 0.5f, MG04_NO_HITTER, {1, 0, 0, 0}, {0, 0, 0, 0}}, // x = 0 is player 0's side
        {0.5f, 0.5f, 0, {0, 1, 0, 0}, {1, 0, 0, 0}},
        {0.0f, 0.0f, 1, {0, 0, 2, 0}, {0, 1, 1, 0}}, // y = 0 is a lower side
        {1.0f, 0.0f, 3, {0, 0, 0, 2}, {0, 0, 0, 1}}, // its own hit only costs the player
        {-1.0f, 5.0f, 3, {0, 0, 0, 0}, {0, 0, 0, 1}}, // at 0 the side stays at 0, the hitter gains
    };
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        MgObj* ball = Ball({c.x, c.y}, {0, 0});
        static_cast<Mg04Ball*>(ball->extra)->lastHitter = c.hitter;
        SetScores(c.before);
        Mg04_ScoreGoal(ball);
        EXPECT_EQ(Scores(), c.after);
        MgObj_Free(&gMg04.balls, ball);
    }
}

TEST_F(Mg04Test, TheMinuteAndItsLastThreeBeepsCountHalfTheVideoRate) {
    for (const std::int32_t fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        Begin();
        const std::int32_t second = fps / 2;
        EXPECT_EQ(Mg04_FramesPerSecond(), second);
        ASSERT_EQ(gMg04.timeLimit, 60 * second);
        ASSERT_EQ(gMg04.timeLeft, 60 * second);
        const std::vector<QueuedCmd> beep = MgSoundsOf([] { Sound_PlayEffect(MG04_SOUND_BEEP); });
        std::vector<std::int32_t> beeps;
        std::int32_t frame = 0;
        while (gMg04.run.state == MG_RUN_PLAY && frame < 5000) {
            ++frame;
            const std::vector<QueuedCmd> sounds = MgSoundsOf([] { Mg04_TickClock(); });
            if (!sounds.empty()) {
                EXPECT_EQ(sounds, beep) << frame;
                beeps.push_back(frame);
            }
        }
        // Every frame of the minute is played; the one after it ends the match.
        EXPECT_EQ(frame, 60 * second + 1);
        const std::int32_t limit = 60 * second;
        EXPECT_EQ(beeps, (std::vector<std::int32_t>{limit - 3 * second + 1, limit - 2 * second + 1,
                                                    limit - second + 1}));
        EXPECT_EQ(gMg04.timeLeft, 0);
        EXPECT_EQ(gMg04.frameCounter, 0);
    }
}

TEST_F(Mg04Test, PlayStartsWithOneBallAndAllowsOneMoreEveryThreeSecondsUpToThree) {
    for (const std::int32_t fps : {60, 50}) {
        SCOPED_TRACE(fps);
        SetFramesPerSecond(fps);
        Begin();
        // Balls that never leave the centre.
        gMg04Data.launchSpeed = 0.0f;
        const std::int32_t rise = 3 * (fps / 2) + 1;
        for (std::int32_t frame = 1; frame <= 3 * rise; ++frame) {
            Mg04_PlayStep();
            const std::int32_t expected = std::min(1 + frame / rise, 3);
            ASSERT_EQ(gMg04.ballAllowance, expected) << frame;
            ASSERT_EQ(gMg04.balls.used, expected) << frame;
        }
    }
}

TEST_F(Mg04Test, FivePointsEndTheMatchAtOnceWithTheLastBeepOnASecondBoundary) {
    struct Case {
        std::int32_t timeLeft;
        bool boundary;
    };
    for (const Case& c : {Case{1800, true}, Case{1700, false}}) {
        SCOPED_TRACE(c.timeLeft);
        Begin();
        gMg04.timeLeft = c.timeLeft;
        gMg04.frameCounter = 40;
        SetScores({0, 0, 5, 1});
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { Mg04_TickClock(); });
        EXPECT_EQ(gMg04.run.state, MG_RUN_RESULTS);
        EXPECT_EQ(gMg04.timeLeft, 0);
        EXPECT_EQ(gMg04.frameCounter, 0);
        if (c.boundary) {
            EXPECT_EQ(sounds, MgSoundsOf([] { Sound_PlayEffect(MG04_SOUND_TIME_UP); }));
        } else {
            EXPECT_TRUE(sounds.empty());
        }
    }
}

TEST_F(Mg04Test, TheResultsNameTheTopScorersUnlessAllFourAreEqual) {
    struct Case {
        std::array<std::int32_t, 4> scores;
        std::array<int, 4> won;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{2, 2, 2, 2}, {0, 0, 0, 0}},
        {{3, 3, 1, 3}, {1, 1, 0, 1}},
        {{1, 4, 2, 0}, {0, 1, 0, 0}},
    };
    mSession->kind = 1;
    for (const Case& c : cases) {
        Begin(MG_RUN_RESULTS);
        SetScores(c.scores);
        std::int32_t top = -1;
        const std::int32_t leaders = Mg04_CountLeaders(&top);
        EXPECT_EQ(top, *std::max_element(c.scores.begin(), c.scores.end()));
        EXPECT_EQ(leaders, std::count(c.scores.begin(), c.scores.end(), top));
        for (int frame = 1; frame <= 8; ++frame) {
            EXPECT_EQ(gMg04.run.panel.flags & MG_RESULT_SHOWN, 0u) << frame;
            Mg04_ResultsStep();
        }
        EXPECT_NE(gMg04.run.panel.flags & MG_RESULT_SHOWN, 0u);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(mSession->entries[n].flags & 1, c.won[n]) << n;
        }
    }
    // Demo play shows no panel: its end starts the demo's fade.
    mSession->kind = MG_KIND_DEMO;
    Begin(MG_RUN_RESULTS);
    MgDemo_Start(&gMg04.run.demo, 20);
    for (int frame = 0; frame < 8; ++frame) {
        Mg04_ResultsStep();
    }
    EXPECT_EQ(gMg04.run.panel.flags & MG_RESULT_SHOWN, 0u);
    EXPECT_NE(gMg04.run.demo.flags & MG_DEMO_FADING, 0u);
}

TEST_F(Mg04Test, TheStrengthRowIsTheLevelsExceptWithFourPeople) {
    struct Case {
        std::uint8_t humans, level;
        float reaction, decay, swing;
    };
    const Case cases[] = {{0x0F, 3, 3.0f, 0.85f, 0.3f}, {0x01, 3, 5.0f, 0.95f, 0.7f}, {0x00, 0, 2.0f, 0.8f, 0.1f}};
    for (const Case& c : cases) {
        mSession->humans = c.humans;
        mSession->level = c.level;
        Begin();
        EXPECT_EQ(gMg04.computerReaction, c.reaction);
        EXPECT_EQ(gMg04.reactionDecay, c.decay);
        EXPECT_EQ(gMg04.swingChance, c.swing);
        EXPECT_EQ(gMg04.target, 5);
        EXPECT_EQ(gMg04.speedCap, 4.0f);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(gMg04.markerKinds[n], n + ((c.humans >> n & 1) != 0 ? 6 : 2)) << n;
        }
    }
}

TEST_F(Mg04Test, AWaitingBallTurnsPastTheAxesAndGrowsThenLaunchesAlongItsAngle) {
    Begin();
    Mg04_SpawnBall();
    MgObj* ball = gMg04.balls.head;
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball->flags & MG04_BALL_ENTERING, 0u);
    EXPECT_LE(ball->age, -96);
    EXPECT_GE(ball->age, -144);
    // Outside play the waiting ball does nothing.
    gMg04.run.state = MG_RUN_COUNTDOWN;
    Mg04_EnterBall(ball);
    EXPECT_EQ(ball->node.rotation.z, static_cast<std::int16_t>(0xE000));
    gMg04.run.state = MG_RUN_PLAY;
    while (ball->age < 1) {
        Mg04_EnterBall(ball);
        const float degrees = ball->node.rotation.z * 360.0f / 65536.0f;
        for (const float axis : {0.0f, 90.0f, -90.0f}) {
            EXPECT_GT(std::fabs(degrees - axis), 5.0f - 300.0f * 360.0f / 65536.0f) << ball->age;
        }
        ball->age += 1;
    }
    EXPECT_EQ(ball->node.scale.x, 1.0f);
    Mg04_EnterBall(ball);
    EXPECT_EQ(ball->flags & MG04_BALL_ENTERING, 0u);
    const Vec2 h = Heading(ball);
    EXPECT_NEAR(std::sqrt(Dot(h, h)), 3.0f, 1e-4f);
    const auto angle = static_cast<std::uint16_t>(ball->node.rotation.z);
    ExpectNear(h, {Math_CosS(angle) * 3.0f, Math_SinS(angle) * 3.0f});
}

TEST_F(Mg04Test, ABallAtAWallAndAPostInOnePassBouncesOffTheWallOnly) {
    // The upper wall's left edge runs from its tip (0, 180) to its end (-60, 120), where a post
    // stands; the ball moves into both.
    const Vec2 normal = {0.70710677f, -0.70710677f};
    const Vec2 end = {-60.0f, 120.0f};
    const Vec2 reached = {-48.0f, 114.0f};
    struct Case {
        std::int32_t edges;
        Vec2 pushDirection;
        float distance;
        Vec2 from;
    };
    const Vec2 fromPost = Unit(Sum(reached, Scaled(end, -1.0f)));
    const Case cases[] = {
        // The wall: 21 from the edge's line, the heading mirrored about it.
        {8, normal, 21.0f, {0.0f, 180.0f}},
        // Without walls the post pushes it 21 out from its point.
        {0, fromPost, 21.0f, end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edges);
        Begin();
        gMg04Data.edgeCount = c.edges;
        MgObj* ball = Ball({-47.0f, 113.0f}, {-1.0f, 1.0f});
        Mg04_MoveBall(ball);
        const Vec2 p = Position(ball);
        const Vec2 rel = Sum(p, Scaled(c.from, -1.0f));
        EXPECT_NEAR(c.edges != 0 ? Dot(rel, normal) : std::sqrt(Dot(rel, rel)), c.distance, 1e-3f);
        // Moved along the contact's normal only.
        const Vec2 moved = Sum(p, Scaled(reached, -1.0f));
        EXPECT_NEAR(moved[0] * c.pushDirection[1] - moved[1] * c.pushDirection[0], 0.0f, 1e-3f);
        // Reflected about the normal, one unit faster.
        const Vec2 h = Heading(ball);
        const Vec2 in = {-1.0f, 1.0f};
        const Vec2 mirrored = Sum(in, Scaled(c.pushDirection, -2.0f * Dot(in, c.pushDirection)));
        ExpectNear(h, Scaled(Unit(mirrored), std::sqrt(2.0f) + 1.0f));
    }
}

TEST_F(Mg04Test, ABallOnAPostsPointOrBehindItIsPushedAlongThePostsDirection) {
    Begin();
    gMg04Data.edgeCount = 0;
    // The upper wall's post at (-60, 120) pushes down the field.
    const Vec2 post = {gMg04Data.corners[0][0], gMg04Data.corners[0][1]};
    struct Case {
        const char* what;
        float dy;
        float expected;
    };
    const Case cases[] = {
        {"on the point: along the post's direction", 0.0f, -21.0f},
        {"in front: out along the direction from the point", -10.0f, -21.0f},
        {"behind: by the same depth, but against the direction from the point", 10.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MgObj* ball = Ball({post[0], post[1] + c.dy}, {0.0f, 1.0f});
        Mg04_CollidePosts(ball);
        ExpectNear(Position(ball), {post[0], post[1] + c.expected});
        // Turned back, one unit faster.
        ExpectNear(Heading(ball), {0.0f, -2.0f});
        MgObj_Free(&gMg04.balls, ball);
    }
}

TEST_F(Mg04Test, TheBatsFarEndAimsPastItAndOnlyAFrontHitMakesTheHitterPending) {
    struct Case {
        float side;
        bool front;
    };
    for (const Case& c : {Case{1.0f, true}, Case{-1.0f, false}}) {
        SCOPED_TRACE(c.front);
        Begin();
        // The bat stands 15 in front of the creature.
        gMg04Data.swingCurve[0] = 100.0f;
        Mg04_CreatePlayer(0);
        MgObj* player = gMg04.players.head;
        const Vec2 p0 = Position(player);
        const Vec2 t = Mg04TrackDir(0);
        const Vec2 in = Mg04Inward(0);
        const Vec2 centre = Sum(p0, Scaled(in, 15.0f));
        const Vec2 farEnd = Sum(centre, Scaled(t, 60.0f));
        // Beside the far end, past the bat's run.
        MgObj* ball = Ball(Sum(farEnd, Sum(Scaled(in, 10.0f * c.side), Scaled(t, 5.0f))), {0.0f, 0.0f});
        Mg04Ball* r = static_cast<Mg04Ball*>(ball->extra);
        r->lastHitter = 2;
        Mg04_HitBalls();
        // Pushed to 21 from the end.
        const Vec2 rel = Sum(Position(ball), Scaled(farEnd, -1.0f));
        EXPECT_NEAR(std::sqrt(Dot(rel, rel)), 21.0f, 1e-3f);
        // Aimed at 1.15 bat lengths from the start: from the creature in front, from its mirror
        // image through the bat's centre behind; a stopped ball leaves at speed 1.
        const Vec2 aim = Sum(centre, Scaled(t, 78.0f));
        const Vec2 from = c.front ? p0 : Sum(centre, Scaled(in, 15.0f));
        ExpectNear(Heading(ball), Unit(Sum(aim, Scaled(from, -1.0f))));
        EXPECT_EQ(r->pendingHitter, c.front ? 0 : MG04_NO_HITTER);
        EXPECT_EQ(r->lastHitter, 2);
        ExpectNear({gMg04Players[0].prevBatCentre[0], gMg04Players[0].prevBatCentre[1]}, centre);
    }
}

TEST_F(Mg04Test, ASwingInItsWindowSpinsTheBallAndFlashesItOtherwiseTheSpinHalves) {
    struct Case {
        bool swinging;
        std::int32_t age;
        float spin;
        bool flash;
    };
    const Case cases[] = {{true, 3, 2.0f, true}, {true, 23, 2.0f, true}, {true, 24, 0.5f, false}, {false, 5, 0.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.swinging << " " << c.age);
        Begin();
        // The bat stands 3 in front of the creature, 6 early in a swing.
        gMg04Data.swingCurve[0] = 20.0f;
        Mg04_CreatePlayer(0);
        MgObj* player = gMg04.players.head;
        if (c.swinging) {
            player->flags |= MG04_PLAYER_SWINGING;
        }
        player->age = c.age;
        const Vec2 p0 = Position(player);
        // Straight at the middle of the bat from the field's side.
        const Vec2 in = Mg04Inward(0);
        MgObj* ball = Ball(Sum(p0, Scaled(in, 25.0f)), Scaled(in, -3.0f));
        Mg04Ball* r = static_cast<Mg04Ball*>(ball->extra);
        r->spin = 1.0f;
        ball->age = 200;
        ball->node.position.x += Scaled(in, -6.0f)[0];
        ball->node.position.y += Scaled(in, -6.0f)[1];
        Mg04_HitBalls();
        EXPECT_EQ(r->spin, c.spin);
        EXPECT_EQ((ball->flags & MG04_BALL_FLASH_COLOUR) != 0, c.flash);
        EXPECT_EQ(ball->age, c.flash ? 0 : 200);
        EXPECT_EQ(r->pendingHitter, 0);
        // Sent back toward the field.
        EXPECT_GT(Dot(Heading(ball), in), 0.0f);
    }
}

TEST_F(Mg04Test, AHitOutsideTheInnerDiamondCountsOnlyOnceTheBallIsBackInside) {
    Begin();
    MgObj* ball = Ball({-100.0f, 100.0f}, {0.0f, 0.0f});
    Mg04Ball* r = static_cast<Mg04Ball*>(ball->extra);
    r->lastHitter = 2;
    r->pendingHitter = 0;
    Mg04_CheckPending(ball);
    EXPECT_EQ(r->lastHitter, 2);
    // A goal now counts for the earlier hitter.
    SetScores({1, 0, 0, 0});
    Mg04_ScoreGoal(ball);
    EXPECT_EQ(Scores(), (std::array<std::int32_t, 4>{0, 0, 1, 0}));
    // On the diamond's edge the ball is inside.
    ball->node.position = Vec3f{-90.0f, 90.0f, 100.0f};
    Mg04_CheckPending(ball);
    EXPECT_EQ(r->lastHitter, 0);
    EXPECT_EQ(r->pendingHitter, MG04_NO_HITTER);
}

TEST_F(Mg04Test, AScoredBallKeepsItsHeadingWhileItFadesAndIsFreedAtTheLatestAt350) {
    struct Case {
        float speed;
        int freedOnPass;
    };
    // Slow: the alpha runs out after sixteen steps of 16; fast: past 350 first.
    for (const Case& c : {Case{2.0f, 17}, Case{20.0f, 6}}) {
        SCOPED_TRACE(c.speed);
        Begin();
        gMg04.ballAllowance = 3;
        gMg04.frameCounter = 50;
        MgObj* ball = Ball({0.0f, 249.0f}, {0.0f, c.speed});
        int pass = 0;
        std::uint8_t alpha = 255;
        while ((ball->flags & MG_OBJ_ACTIVE) != 0 && pass < 40) {
            ++pass;
            Mg04_MoveBall(ball);
            if ((ball->flags & MG_OBJ_ACTIVE) == 0) {
                break;
            }
            EXPECT_NE(ball->flags & MG04_BALL_LEAVING, 0u);
            ExpectNear(Heading(ball), {0.0f, c.speed});
            EXPECT_EQ(ball->node.alpha, pass == 1 ? 255 : alpha - 16) << pass;
            alpha = ball->node.alpha;
        }
        EXPECT_EQ(pass, c.freedOnPass);
        EXPECT_EQ(gMg04.balls.used, 0);
        EXPECT_EQ(gMg04.ballAllowance, 1);
        EXPECT_EQ(gMg04.frameCounter, 0);
    }
}

} // namespace
} // namespace KorvaneTest
