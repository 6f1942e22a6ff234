// Mini-game 4 on a field of the test's own over the library's screens: scoring by side and hitter,
// the clock at 60 and 50 frames a second, the ball pacing, the end by points, the results'
// winners, the settings by strength, the balls against walls, posts and bats with the pending
// hitter and the fade after a goal; the players on their tracks under scripted controllers, their
// swings, the computer's prediction and wander; the screen display's digits, the markers and their
// trails and the cards' colours.

#include "../minigame_library/MgRunSetUp.h"
#include "../minigame_library/MgScreenFixture.h"
#include "Mg04Field.h"

#include "game/audio/SoundEffects.h"
#include "game/audio/SoundFrontData.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_04/Minigame04.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/core/Random.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

using Vec2 = std::array<float, 2>;

// Runs the game's steps and drawing over the test's field without the game's own loop. A test sets
// the session's people, level or kind first and then calls Begin, because setup reads them;
// changes to gMg04 itself come after Begin, which clears that record. The tables in gMg04Data are
// installed once for each test, so a value changed for one case stays for the next unless it is
// set again.
class Mg04Test : public MgScreenTest {
  protected:
    Mg04Test() {
        InstallMg04Field();
        // Every effect starts on a channel with its own number as its code, so that the sounds a
        // step queues tell the effects apart.
        for (int n = 0; n < SOUND_EFFECT_COUNT; ++n) {
            // The code is a single byte, so two effects whose numbers lie 256 apart would share
            // one.
            std::uint8_t* p = gSoundEffectTable + n * SOUND_EFFECT_RECORD_BYTES;
            p[0] = static_cast<std::uint8_t>(n);
            p[11] = 1;
        }
        // Player 0 is the only person unless a test sets another mask before Begin.
        mSession->humans = 0x1;
    }
    ~Mg04Test() override {
        std::memset(&gMg04, 0, sizeof gMg04);
        std::memset(gSoundEffectTable, 0, sizeof gSoundEffectTable);
        ClearMg04Field();
    }
    // What the entry sets up before its loop, without its screen: the game in the state given.
    void Begin(std::int32_t state = MG_RUN_PLAY) {
        // This empties the object pools by clearing them, not by freeing object after object, so a
        // ball or player pointer taken before a Begin must not be used after it.
        std::memset(&gMg04, 0, sizeof gMg04);
        // The run must hold the session before setup, which takes no arguments and still chooses
        // the strength row and the marker kinds by the session's people and level.
        MgBeginRun(gMg04.run, &gMg04Game, mSession.get());
        Mg04_Setup();
        // The state goes in last, so that it replaces whatever the two calls above left there.
        gMg04.run.state = state;
    }
    // A ball in play at the position, heading as given, no push or spin.
    static MgObj* Ball(Vec2 position, Vec2 heading) {
        Mg04_SpawnBall();
        // The newest object is at the pool's tail, which is how the ball just spawned is found
        // when others are already in play.
        MgObj* ball = gMg04.balls.tail;
        // A spawned ball waits and turns before its launch; without this flag it moves and
        // collides at once.
        ball->flags &= ~MG04_BALL_ENTERING;
        ball->node.position = Vec3f{position[0], position[1], 100.0f};
        Mg04_SetHeading(ball, heading.data());
        Mg04Ball* r = static_cast<Mg04Ball*>(ball->extra);
        // The previous position would otherwise still be the one from the spawn, and the first
        // collision check would see a jump from there to here.
        r->prev[0] = position[0];
        r->prev[1] = position[1];
        return ball;
    }
    static Vec2 Position(const MgObj* ball) {
        return {ball->node.position.x, ball->node.position.y};
    }
    // The heading carries the speed as its length: (0, -2) is a ball going down the field at 2 a
    // step.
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

    // The run keeps a plain pointer to this session. Members are destroyed after the destructor's
    // body, so gMg04 is already cleared when the session is freed.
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

// The vector must not be zero, as its length is divided by.
Vec2 Unit(Vec2 v) {
    return Scaled(v, 1.0f / std::sqrt(Dot(v, v)));
}

// The signs of x and y choose the side: x above 0 is the right half and y above 0 the upper one,
// with 0 counted as left and as lower. In the second case the ball at (0.5, 0.5) is on player 1's
// side and was hit by player 0, so 1 point moves from player 1 to player 0.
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
        // Spawning has already given the ball a hitter value, so the case's own goes in
        // afterwards.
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
        // The bound ends the loop if the match never leaves play; the count of frames below then
        // fails.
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
        // A beep comes on the frame that begins with 3, 2 or 1 whole seconds left. At 60 frames a
        // second that is 1800 - 90 + 1 = 1711, then 1741 and 1771. The frame that ends the match,
        // 1801, is silent, or it would be in the list too.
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
        // The wait is one frame longer than three seconds: 91 frames at 60 a second and 76 at 50.
        const std::int32_t rise = 3 * (fps / 2) + 1;
        for (std::int32_t frame = 1; frame <= 3 * rise; ++frame) {
            Mg04_PlayStep();
            // At 60 frames a second frame 91 gives 1 + 1 = 2 and frame 182 gives 3; on the last
            // frame, 273, the sum is 4 and the limit of three holds it back. The pool is checked
            // on the same frame, so the new ball must appear as soon as it is allowed.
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
    // A second is 30 frames here: 1800 is a multiple of it, while 1700 is 56 seconds and 20
    // frames.
    for (const Case& c : {Case{1800, true}, Case{1700, false}}) {
        SCOPED_TRACE(c.timeLeft);
        Begin();
        gMg04.timeLeft = c.timeLeft;
        gMg04.frameCounter = 40;
        // Five is the target that setup gives, so player 2 has just reached it.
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
    // Kind 1 is a round of a series, whose winners are written to the session's entries.
    mSession->kind = 1;
    for (const Case& c : cases) {
        Begin(MG_RUN_RESULTS);
        SetScores(c.scores);
        std::int32_t top = -1;
        const std::int32_t leaders = Mg04_CountLeaders(&top);
        EXPECT_EQ(top, *std::max_element(c.scores.begin(), c.scores.end()));
        EXPECT_EQ(leaders, std::count(c.scores.begin(), c.scores.end(), top));
        // The panel must stay away through seven steps and appear on the eighth.
        for (int frame = 1; frame <= 8; ++frame) {
            EXPECT_EQ(gMg04.run.panel.flags & MG_RESULT_SHOWN, 0u) << frame;
            Mg04_ResultsStep();
        }
        EXPECT_NE(gMg04.run.panel.flags & MG_RESULT_SHOWN, 0u);
        for (int n = 0; n < 4; ++n) {
            // The session is the same in every case, so old flags have to be cleared as well as
            // new ones set: players 0 and 3 win the third case and must be unmarked after the
            // fourth.
            EXPECT_EQ(mSession->entries[n].flags & 1, c.won[n]) << n;
        }
    }
    // Demo play shows no panel: its end starts the demo's fade.
    mSession->kind = MG_KIND_DEMO;
    Begin(MG_RUN_RESULTS);
    // The fade can only be seen on a demo that has been started, so it is started here by hand.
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
    // The values are rows of the field's strength table. Level 3 with one person takes row 3,
    // which begins with 5.0, but with four people it takes row 1, which begins with 3.0.
    const Case cases[] = {{0x0F, 3, 3.0f, 0.85f, 0.3f}, {0x01, 3, 5.0f, 0.95f, 0.7f}, {0x00, 0, 2.0f, 0.8f, 0.1f}};
    for (const Case& c : cases) {
        mSession->humans = c.humans;
        mSession->level = c.level;
        Begin();
        // Exact comparison works because the table holds the same float constants byte for byte,
        // with no arithmetic on them.
        EXPECT_EQ(gMg04.computerReaction, c.reaction);
        EXPECT_EQ(gMg04.reactionDecay, c.decay);
        EXPECT_EQ(gMg04.swingChance, c.swing);
        EXPECT_EQ(gMg04.target, 5);
        EXPECT_EQ(gMg04.speedCap, 4.0f);
        for (int n = 0; n < 4; ++n) {
            // A person's marker kind is the player's number plus 6, a computer's the number plus
            // 2: the mask 0x01 gives 6, 3, 4, 5.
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
    // The wait is drawn anew for each ball, so only its range can be checked: between 96 and 144
    // steps before age 0.
    EXPECT_LE(ball->age, -96);
    EXPECT_GE(ball->age, -144);
    // Outside play the waiting ball does nothing.
    gMg04.run.state = MG_RUN_COUNTDOWN;
    Mg04_EnterBall(ball);
    // As a signed 16-bit angle 0xE000 is -8192, an eighth of a turn back or -45 degrees; outside
    // play the ball must still be at it.
    EXPECT_EQ(ball->node.rotation.z, static_cast<std::int16_t>(0xE000));
    gMg04.run.state = MG_RUN_PLAY;
    // Mg04_EnterBall leaves the age alone, so the loop counts it up itself, as far as 1.
    while (ball->age < 1) {
        Mg04_EnterBall(ball);
        const float degrees = ball->node.rotation.z * 360.0f / 65536.0f;
        for (const float axis : {0.0f, 90.0f, -90.0f}) {
            // One step turns the ball by 300 / 65536 of a turn, about 1.65 degrees, so the angle
            // must stay more than 5 - 1.65 = 3.35 degrees away from each of these axes.
            EXPECT_GT(std::fabs(degrees - axis), 5.0f - 300.0f * 360.0f / 65536.0f) << ball->age;
        }
        ball->age += 1;
    }
    EXPECT_EQ(ball->node.scale.x, 1.0f);
    // At age 1 the next call launches the ball: the waiting flag goes and the heading takes the
    // launch speed of 3 along the angle reached.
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
    // One step from (-47, 113) along (-1, 1) ends here. The point is about 12.7 from the edge's
    // line and 13.4 from the post, both under the contact distance of 21, so either of them alone
    // would push the ball.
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
        // The count is set after Begin and in both cases, since the table keeps the last value; 0
        // hides the walls and leaves the post to act alone.
        gMg04Data.edgeCount = c.edges;
        MgObj* ball = Ball({-47.0f, 113.0f}, {-1.0f, 1.0f});
        Mg04_MoveBall(ball);
        const Vec2 p = Position(ball);
        const Vec2 rel = Sum(p, Scaled(c.from, -1.0f));
        // A wall is measured to its line, by the dot product with the normal, and a post to its
        // point, by the plain distance.
        EXPECT_NEAR(c.edges != 0 ? Dot(rel, normal) : std::sqrt(Dot(rel, rel)), c.distance, 1e-3f);
        // Moved along the contact's normal only.
        const Vec2 moved = Sum(p, Scaled(reached, -1.0f));
        // The cross product is zero only if the ball was shifted straight along the contact's
        // direction and not sideways.
        EXPECT_NEAR(moved[0] * c.pushDirection[1] - moved[1] * c.pushDirection[0], 0.0f, 1e-3f);
        // Reflected about the normal, one unit faster.
        const Vec2 h = Heading(ball);
        const Vec2 in = {-1.0f, 1.0f};
        const Vec2 mirrored = Sum(in, Scaled(c.pushDirection, -2.0f * Dot(in, c.pushDirection)));
        // At the wall (-1, 1) is mirrored to (1, -1), and its length grows from 1.414 to 2.414.
        ExpectNear(h, Scaled(Unit(mirrored), std::sqrt(2.0f) + 1.0f));
    }
}

TEST_F(Mg04Test, ABallOnAPostsPointOrBehindItIsPushedAlongThePostsDirection) {
    Begin();
    // Without walls only the posts can move the ball.
    gMg04Data.edgeCount = 0;
    // The upper wall's post at (-60, 120) pushes down the field.
    const Vec2 post = {gMg04Data.corners[0][0], gMg04Data.corners[0][1]};
    struct Case {
        const char* what;
        float dy;
        float expected;
    };
    // The push is the contact distance of 21 less the distance from the point. At 10 the depth is
    // 11: in front the ball goes from -10 to -21, while behind it goes from +10 down to only -1,
    // which is still within reach of the post. On the point itself there is no direction to take,
    // so the post's own is used with the full 21.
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

// The ball starts 10 to one side of the bat and 5 past its end, about 11 away and so in contact.
// Both sides push and aim it; the front alone makes player 0 the pending hitter, and the last
// hitter stays 2 in both cases.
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
        // The swing curve is set before the player is created. The bat stands at 0.15 of the
        // curve's value, so 100 puts it 15 in front.
        Mg04_CreatePlayer(0);
        MgObj* player = gMg04.players.head;
        const Vec2 p0 = Position(player);
        const Vec2 t = Mg04TrackDir(0);
        const Vec2 in = Mg04Inward(0);
        const Vec2 centre = Sum(p0, Scaled(in, 15.0f));
        // The bat reaches 60 to either side of its centre, a length of 120.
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
        // The aim lies 1.15 * 120 = 138 from the bat's start, which is 78 past its centre. A ball
        // behind the bat is sent off from 15 beyond the centre, so it leaves slanting back toward
        // the creature's side instead of into the field.
        const Vec2 from = c.front ? p0 : Sum(centre, Scaled(in, 15.0f));
        ExpectNear(Heading(ball), Unit(Sum(aim, Scaled(from, -1.0f))));
        EXPECT_EQ(r->pendingHitter, c.front ? 0 : MG04_NO_HITTER);
        EXPECT_EQ(r->lastHitter, 2);
        // The bat's centre is stored for the next pass, after the balls have been dealt with,
        // whichever side was hit.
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
    // Ages 3 and 23 of a swing double the spin from 1 to 2. Age 24, although still swinging, and a
    // bat at rest both halve it to 0.5, so the swing flag alone is not enough.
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
        // An age of 200 tells a restarted flash, which sets it to 0, from a ball that was left
        // alone.
        ball->age = 200;
        // The position moves 6 toward the creature while the previous one stays at 25, so the ball
        // arrives from the field's side. It ends 19 from the creature and 16 from a bat at 3,
        // inside the contact distance of 21.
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

// A hit first makes its player pending, and only a ball back inside turns the pending hitter into
// the last one. Until then a goal goes to whoever hit the ball before.
TEST_F(Mg04Test, AHitOutsideTheInnerDiamondCountsOnlyOnceTheBallIsBackInside) {
    Begin();
    // The inner diamond is where |x| + |y| is at most 180: this point adds up to 200 and is
    // outside, while (-90, 90) below adds up to exactly 180.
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
        // The first step carries the ball over the goal's limit, to 251 or 269. At 20 a step it is
        // at 349 after pass 5 and at 369 on pass 6, past 350; at 2 a step it is only at 283 when
        // the alpha runs out on pass 17.
        MgObj* ball = Ball({0.0f, 249.0f}, {0.0f, c.speed});
        int pass = 0;
        std::uint8_t alpha = 255;
        while ((ball->flags & MG_OBJ_ACTIVE) != 0 && pass < 40) {
            ++pass;
            Mg04_MoveBall(ball);
            // A freed ball has nothing left to compare, so the loop stops before reading it.
            if ((ball->flags & MG_OBJ_ACTIVE) == 0) {
                break;
            }
            EXPECT_NE(ball->flags & MG04_BALL_LEAVING, 0u);
            ExpectNear(Heading(ball), {0.0f, c.speed});
            // The goal's own pass leaves the alpha at 255. Each later pass takes 16 off, down to
            // 15 on pass 16, and the next step frees the ball instead of wrapping below zero.
            EXPECT_EQ(ball->node.alpha, pass == 1 ? 255 : alpha - 16) << pass;
            alpha = ball->node.alpha;
        }
        EXPECT_EQ(pass, c.freedOnPass);
        EXPECT_EQ(gMg04.balls.used, 0);
        // A goal starts the pacing again: the allowance falls from 3 to 1 and the count toward the
        // next ball from 50 to 0.
        EXPECT_EQ(gMg04.ballAllowance, 1);
        EXPECT_EQ(gMg04.frameCounter, 0);
    }
}

// ---- Players --------------------------------------------------------------------------------

class Mg04PlayerTest : public Mg04Test {
  protected:
    // Player n created in play; people are the players of the mask.
    MgObj* Player(int n, std::uint8_t humans = 0x0F) {
        // The mask must be in the session before Begin, because setup and the new player read it.
        mSession->humans = humans;
        Begin();
        Mg04_CreatePlayer(n);
        return gMg04.players.tail;
    }
    // One physics pass of the players with player n's controller as given.
    static void Pass(int n, std::uint16_t held, float x = 0.0f, float y = 0.0f, std::uint16_t pressed = 0) {
        // The pad keeps these values until the next call for the same player, so each call sets
        // all four fields.
        gPadStates[n].held = held;
        gPadStates[n].pressed = pressed;
        gPadStates[n].x = x;
        gPadStates[n].y = y;
        MgObj_UpdateAll(&gMg04.players);
    }
    // One coordinate is enough to follow a player, since y is fixed by the track's slope and
    // intercept.
    static float X(const MgObj* player) { return player->node.position.x; }
};

constexpr std::uint16_t kA = 0x8000, kUp = 0x0800, kRight = 0x0100, kLeft = 0x0200;

TEST_F(Mg04PlayerTest, APersonSlidesAlongTheTrackByTheStickOrTheDpadUpToItsEnds) {
    struct Case {
        const char* what;
        int player;
        std::uint16_t held;
        float x, y;
        float step;
    };
    // A step is 0.09 of x for each unit of stick, and the stick counts only up to 64: 80 and 70
    // both give 5.76, and -32 gives -2.88. The d-pad across counts as 48 and gives 4.32, while up
    // gives the full 5.76. Where both directions are given the stronger one moves the player, so
    // left at 48 beats a stick of 20 up.
    const Case cases[] = {
        {"a full stick across", 0, 0, 80.0f, 0.0f, 5.76f},
        {"the d-pad across, three quarters of a full stick", 0, kRight, 0.0f, 0.0f, 4.32f},
        {"half a stick", 2, 0, -32.0f, 0.0f, -2.88f},
        {"the stick up the side of player 0", 0, 0, 0.0f, 70.0f, 5.76f},
        {"up for player 1 runs the other way", 1, kUp, 0.0f, 0.0f, -5.76f},
        {"across over a weaker along", 3, kLeft, 0.0f, 20.0f, -4.32f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MgObj* player = Player(c.player);
        const Mg04Player* pl = &gMg04Players[c.player];
        EXPECT_NEAR(pl->trackMax - pl->trackMin, 2.0f * 47.573f, 1e-2f);
        const float start = X(player);
        Pass(c.player, c.held, c.x, c.y);
        EXPECT_NEAR(X(player) - start, c.step, 1e-3f);
        EXPECT_NEAR(player->node.position.y, pl->trackSlope * X(player) + pl->trackIntercept, 1e-3f);
        // Even the slowest case covers 40 * 2.88 = 115 in these passes, more than the whole
        // track's 95, so every case must reach its end and stop there exactly.
        for (int pass = 0; pass < 40; ++pass) {
            Pass(c.player, c.held, c.x, c.y);
        }
        EXPECT_EQ(X(player), c.step > 0 ? pl->trackMax : pl->trackMin);
    }
}

TEST_F(Mg04PlayerTest, TheSlideSoundPlaysWhenAFastMoveStartsAndAgainOnlyAfterSlowingDown) {
    MgObj* player = Player(0);
    const std::vector<QueuedCmd> slide = MgSoundsOf([] { Sound_PlayEffectVariant(MG04_SOUND_SLIDE, 0); });
    // Full stick three times, then 3.6 a pass, then full again.
    const float sticks[] = {80.0f, 80.0f, 80.0f, 40.0f, 80.0f};
    // A full stick moves 5.76 a pass and starts the sound. The pass at 40 * 0.09 = 3.6 counts as
    // slow and makes no sound itself, but it lets the next fast pass start the sound again.
    const bool played[] = {true, false, false, false, true};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float stick = sticks[i];
        const std::vector<QueuedCmd> sounds = MgSoundsOf([stick] { Pass(0, 0, stick); });
        EXPECT_EQ(sounds, played[i] ? slide : std::vector<QueuedCmd>{});
    }
    EXPECT_NE(player->flags & MG04_PLAYER_SLIDING, 0u);
}

TEST_F(Mg04PlayerTest, APressOfADuringASwingDoesNothingUntilTheSwingEndsAfterAge30) {
    MgObj* player = Player(0);
    const std::vector<QueuedCmd> swing = MgSoundsOf([] { Sound_PlayEffectVariant(MG04_SOUND_SWING, 0); });
    // A is pressed anew on every pass, so the gap between the two starts is the length of a swing
    // and not of the button.
    std::vector<int> started;
    for (int pass = 1; pass <= 40; ++pass) {
        const std::vector<QueuedCmd> sounds = MgSoundsOf([] { Pass(0, kA, 0.0f, 0.0f, kA); });
        if (!sounds.empty()) {
            EXPECT_EQ(sounds, swing);
            started.push_back(pass);
        }
        if (pass == 32) {
            EXPECT_EQ(player->flags & MG04_PLAYER_SWINGING, 0u) << "over at age 31";
            EXPECT_EQ(player->node.tint & 0xFFu, 0u);
        }
    }
    EXPECT_EQ(started, (std::vector<int>{1, 33}));
    EXPECT_NE(player->flags & MG04_PLAYER_SWINGING, 0u);
    // The swing begun on pass 33 has aged by one on each pass since, that one included: 40 - 33 +
    // 1 = 8.
    EXPECT_EQ(player->age, 40 - 33 + 1);
}

TEST_F(Mg04PlayerTest, InDemoPlayEveryPlayerIsSteeredByTheComputer) {
    for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{MG_KIND_DEMO}}) {
        SCOPED_TRACE(int{kind});
        mSession->kind = kind;
        MgObj* player = Player(0);
        // The player stays marked as a person in demo play too, so that flag alone does not say
        // who steers.
        EXPECT_NE(player->flags & MG04_PLAYER_HUMAN, 0u);
        const float start = X(player);
        // The computer's first pass draws where to wait and stands still.
        Pass(0, 0, 80.0f);
        // The stick held at 80 would move a person by 5.76; standing still shows that it was not
        // read.
        EXPECT_NEAR(X(player) - start, kind == MG_KIND_DEMO ? 0.0f : 5.76f, 1e-3f);
        EXPECT_EQ((player->flags & MG04_PLAYER_NEW_TARGET) == 0, kind == MG_KIND_DEMO);
    }
}

TEST_F(Mg04PlayerTest, TheComputerMovesToWhereAnApproachingBallCrossesItsTrack) {
    struct Case {
        const char* what;
        float across;
        float speed;
        Vec2 heading;
        bool chosen;
        int stick;
    };
    // Player 3's side: toward it is (0.7, -0.7), along it (0.7, 0.7); strength 2 reaches speed 4.
    const Vec2 in = Mg04Inward(3);
    const Vec2 out = Scaled(in, -1.0f);
    // At strength 2 the computer's reach is a speed of 4, so a ball at 5 is left alone. A point 20
    // along the track is 14.14 further in x, and the stick takes the whole number, 14.
    const Case cases[] = {
        {"straight at it", 0.0f, 3.0f, out, true, 0},
        {"20 along its track", 20.0f, 3.0f, out, true, 14},
        {"too fast to reach", 0.0f, 5.0f, out, false, 0},
        {"going away", 0.0f, 3.0f, in, false, 0},
    };
    mSession->level = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MgObj* player = Player(3, 0x1);
        // Without the aim's offset the computer heads for the crossing point itself, and the stick
        // can be worked out exactly.
        gMg04Players[3].aimOffset = 0.0f;
        Ball(Scaled(Mg04TrackDir(3), c.across), Scaled(c.heading, c.speed));
        float target[2] = {};
        float distance = 0.0f;
        float speed = 0.0f;
        ASSERT_EQ(Mg04_PredictBall(player, 4.0f, target, &distance, &speed), c.chosen ? 1 : 0);
        // The values start as ones that no case expects, so the move has to write both, a zero
        // stick and no buttons included.
        float stick = -1.0f;
        std::uint16_t buttons = 1;
        Mg04_ComputerMove(player, &stick, &buttons);
        EXPECT_EQ(stick, static_cast<float>(c.stick));
        EXPECT_EQ(buttons, 0);
        if (c.chosen) {
            // Seen from the line 50.5 in front of the player: 220 - 50.5 away.
            EXPECT_NEAR(distance, 220.0f - 50.54625f, 1e-2f);
            EXPECT_NEAR(speed, c.speed, 1e-4f);
        }
    }
    // Close to the watched line it swings by its chance.
    for (const float chance : {0.0f, 1.0f}) {
        MgObj* player = Player(3, 0x1);
        // The chance goes in after the player is created, because the Begin inside Player sets it
        // from the strength row. At 0 the swing never comes and at 1 it always does, so no seed is
        // needed.
        gMg04.swingChance = chance;
        const Vec2 p = Position(player);
        Ball(Sum(p, Scaled(in, 50.54625f + 30.0f)), Scaled(out, 3.0f));
        float stick = 0.0f;
        std::uint16_t buttons = 0;
        Mg04_ComputerMove(player, &stick, &buttons);
        EXPECT_EQ(buttons, chance > 0.0f ? kA : 0) << chance;
    }
}

TEST_F(Mg04PlayerTest, WithNoBallComingTheComputerWalksToAWaitingPlaceAndDrawsANewOneAfterAboutTwentyPasses) {
    Random_SetSeed(7);
    MgObj* player = Player(2, 0x1);
    const Mg04Player* pl = &gMg04Players[2];
    int redraws = 0;
    int waiting = 0;
    for (int pass = 0; pass < 30000; ++pass) {
        const float before = X(player);
        // The flag and the distance are read before the pass, since a pass that draws a new place
        // changes both.
        const bool drawing = (player->flags & MG04_PLAYER_NEW_TARGET) != 0;
        const float d = pl->wanderTarget - before;
        Pass(2, 0);
        const float moved = X(player) - before;
        if (drawing) {
            ASSERT_EQ(moved, 0.0f);
            ASSERT_GE(pl->wanderTarget, pl->trackMin);
            ASSERT_LE(pl->wanderTarget, pl->trackMax);
            ++redraws;
        } else if (std::fabs(d) >= 5.0f) {
            // The computer walks with a stick of 16, so 16 * 0.09 = 1.44 a pass, and toward the
            // target: the move and the distance must have the same sign.
            ASSERT_NEAR(std::fabs(moved), 16.0f * 0.09f, 1e-3f) << pass;
            ASSERT_GT(moved * d, 0.0f);
        } else {
            // Within 5 of its place the computer counts as arrived, and it waits there until it
            // draws again.
            ++waiting;
        }
    }
    ASSERT_GT(redraws, 100);
    // The mean is the number of waiting passes for each place drawn. The draws are random, so the
    // bounds lie well to both sides of twenty, and the hundred places required above keep a few
    // long waits from deciding it.
    const double mean = static_cast<double>(waiting) / redraws;
    EXPECT_GT(mean, 14.0);
    EXPECT_LT(mean, 28.0);
}

// ---- Drawing --------------------------------------------------------------------------------

class Mg04DrawTest : public Mg04Test {
  protected:
    // Digit d's picture is 4 + 2 d wide, so that a drawn width tells the digit.
    Mg04DrawTest() {
        // The ten widths run from 4 to 22 in twos. Even at the smaller scale neighbours differ by
        // 2 * 0.57 = 1.14 pixels, so no two digits round to the same drawn width.
        std::vector<SyntheticImage> digits;
        for (int d = 0; d < 10; ++d) {
            digits.push_back(MakeImage(static_cast<std::uint16_t>(4 + 2 * d), 8, 0, 2));
            gMgHudDigitImages[d] = d;
        }
        EXPECT_TRUE(InstallImageGroup(MG_HUD_DIGIT_GROUP, digits));
    }
    ~Mg04DrawTest() override { std::memset(gMgHudDigitImages, 0, sizeof gMgHudDigitImages); }

    struct Digit {
        int x, y, value;
        bool operator==(const Digit&) const = default;
    };
    // The digits the HUD draws: clock ones at 0.78, scores at 0.57.
    std::vector<Digit> HudDigits() {
        Mark();
        Mg04_DrawHud();
        std::vector<Digit> out;
        for (const DrawnRect& r : TexRectsOf(Written())) {
            // The clock is the only number drawn at height 108, so the top edge tells which scale
            // a digit has.
            const float scale = r.y0 == 108 ? 0.78f : 0.57f;
            for (int d = 0; d < 10; ++d) {
                // A clock rectangle 5 wide is a 1, as 6 * 0.78 = 4.68 rounds to 5. A rectangle
                // that fits no digit's width is left out.
                if (std::lround((4.0f + 2.0f * d) * scale) == r.x1 - r.x0) {
                    out.push_back({r.x0, r.y0, d});
                }
            }
        }
        return out;
    }
};

TEST_F(Mg04DrawTest, TheClockAndScoresTakeASecondDigitFromTen) {
    struct Case {
        std::int32_t timeLeft;
        std::int32_t score;
        std::vector<Digit> expected;
    };
    // The clock rounds up to whole seconds of 30 frames: 300 gives 10, 270 gives 9 and 271 still
    // gives 10. The digits come in drawing order, the clock first and then players 0 to 3, and a
    // number is centred, so a second digit moves the first one left from 62 to 56.
    const Case cases[] = {
        {300, 9, {{260, 108, 1}, {277, 108, 0}, {62, 18, 9}, {245, 18, 0}, {62, 205, 0}, {245, 205, 0}}},
        {270, 10, {{269, 108, 9}, {56, 18, 1}, {69, 18, 0}, {245, 18, 0}, {62, 205, 0}, {245, 205, 0}}},
        // The last frame of a second still shows it.
        {271, 13, {{260, 108, 1}, {277, 108, 0}, {56, 18, 1}, {69, 18, 3}, {245, 18, 0}, {62, 205, 0}, {245, 205, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        Begin();
        gMg04.timeLeft = c.timeLeft;
        gMg04Players[0].score = c.score;
        EXPECT_EQ(HudDigits(), c.expected);
    }
}

TEST_F(Mg04DrawTest, DemoPlayAndTheOpeningScreenShowNoScoresOrClockAndTheResultsShowThemUnderThePanel) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::int32_t state;
        std::uint32_t drawFlags;
        bool hud;
    };
    const Case cases[] = {
        {"play", 0, MG_RUN_PLAY, 0, true},
        {"demo play", MG_KIND_DEMO, MG_RUN_PLAY, 0, false},
        {"the opening screen", 0, MG_RUN_OPENING, MG_RUN_DRAW_OPENING, false},
        {"the results", 0, MG_RUN_RESULTS, 0, true},
        {"the after-game menu", 0, MG_RUN_END_MENU, MG_RUN_DRAW_END_MENU, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSession->kind = c.kind;
        Begin(c.state);
        // Begin clears the run's record, so the flags for the screens go in afterwards.
        gMg04.run.drawFlags = c.drawFlags;
        Mark();
        Mg04_DrawScene();
        const std::vector<DrawnRect> rects = TexRectsOf(Written());
        // A rectangle at height 108 belongs to the clock, which tells whether the display was
        // drawn whatever else the scene holds.
        const bool clock = std::any_of(rects.begin(), rects.end(), [](const DrawnRect& r) { return r.y0 == 108; });
        EXPECT_EQ(clock, c.hud);
    }
}

TEST_F(Mg04Test, AMarkerFollowsItsBallLeavingPuffsAndGoesWithItOrAfterOneLastPuffInTheResults) {
    Begin();
    gMg04Data.markerScale = 2.0f;
    gMg04Data.puffScale = 0.5f;
    gMg04Data.markerStartScale = 0.25f;
    // The colour row is the last hitter's number plus one, with row 0 for nobody: after player 2's
    // hit the marker takes row 3.
    gMg04Data.colours[0] = Mg04Colour{0x11111100u, 0x01u};
    gMg04Data.colours[3] = Mg04Colour{0x33333300u, 0x03u};
    MgObj* ball = Ball({10.0f, 20.0f}, {0.0f, 0.0f});
    ASSERT_EQ(gMg04.ballMarkers.used, 1);
    MgObj* marker = gMg04.ballMarkers.head;
    EXPECT_EQ(marker->node.scale.x, 0.25f);
    EXPECT_EQ(marker->node.tint, 0x11111100u);
    // The marker's size follows the ball's: 1.0 * 2.0 gives the 2.0 below, and the puff takes half
    // of the marker's, 1.0.
    ball->node.scale = Vec3f{1.0f, 1.0f, 1.0f};
    static_cast<Mg04Ball*>(ball->extra)->lastHitter = 2;
    MgObj_UpdateAll(&gMg04.ballMarkers);
    EXPECT_EQ(marker->node.position.x, 10.0f);
    EXPECT_EQ(marker->node.scale.x, 2.0f);
    EXPECT_EQ(marker->node.tint, 0x33333300u);
    ASSERT_EQ(gMg04.puffs.used, 1);
    const MgObj* puff = gMg04.puffs.head;
    EXPECT_EQ(puff->node.scale.x, 1.0f);
    EXPECT_EQ(puff->node.primColor, 0x03u);
    // The puff fades over seven walks and goes after them.
    std::vector<int> alphas;
    for (int walk = 0; walk < 9 && gMg04.puffs.used != 0; ++walk) {
        MgObj_UpdateAll(&gMg04.puffs);
        if (gMg04.puffs.used != 0) {
            // The alpha is read only while the puff is still in its pool, so the ninth walk, which
            // frees it, adds nothing to the list.
            alphas.push_back(puff->node.alpha);
        }
    }
    // The alpha falls from 200 in sevenths, cut to whole numbers: 200 * 6 / 7 = 171.4 gives 171.
    // The puff is still there at 0 and goes on the walk after that.
    EXPECT_EQ(alphas, (std::vector<int>{200, 171, 142, 114, 85, 57, 28, 0}));
    EXPECT_EQ(gMg04.puffs.used, 0);

    // A freed ball's marker goes on its next pass, leaving no puff.
    MgObj_Free(&gMg04.balls, ball);
    // The marker has to notice by itself that its ball is gone; freeing the ball does not remove
    // it.
    MgObj_UpdateAll(&gMg04.ballMarkers);
    EXPECT_EQ(gMg04.ballMarkers.used, 0);
    EXPECT_EQ(gMg04.puffs.used, 0);

    // In the results a marker leaves one last puff and goes.
    Ball({0.0f, 0.0f}, {0.0f, 0.0f});
    gMg04.run.state = MG_RUN_RESULTS;
    // The ball is still in play here, so it is the results' state and not a missing ball that ends
    // the marker.
    MgObj_UpdateAll(&gMg04.ballMarkers);
    EXPECT_EQ(gMg04.ballMarkers.used, 0);
    EXPECT_EQ(gMg04.puffs.used, 1);
}

TEST_F(Mg04Test, ACardIsDrawnInItsColourFadedByItsAlphaAndAPuffTintedByItsKindWord) {
    Begin();
    SceneObject card{};
    card.alpha = 100;
    card.tint = 0x12345600u;
    card.primColor = 0xABCDEF00u;
    // The draw functions get only the node and take the colours and the alpha from the object set
    // here.
    gSceneDraw.object = &card;
    struct Case {
        int32_t (*draw)(int32_t, SceneNode*);
        std::uint64_t combine0, combine1, env;
    };
    for (const Case& c : {Case{&Mg04_DrawPuff, 0xFC309BFFu, 0x5FFEFE38u, 0xABCDEF64u},
                          Case{&Mg04_DrawMarker, 0xFC371BFFu, 0x5FFEFE38u, 0xFFFFFF64u}}) {
        Mark();
        // Event 2 must return 0 and write no commands; event 5 is the draw.
        EXPECT_EQ(c.draw(2, &card.node), 0);
        EXPECT_TRUE(Written().empty()) << "only the draw event draws";
        c.draw(5, &card.node);
        const std::vector<DisplayCommand> written = Written();
        const std::vector<DisplayCommand> prim = OpsOf(written, 0xFA);
        ASSERT_FALSE(prim.empty());
        // The card's alpha of 100 is 0x64 and is written to both low bytes of this word; the
        // colour word below is the tint unchanged.
        EXPECT_EQ(prim[0].w0, 0xFA006464u);
        EXPECT_EQ(prim[0].w1, 0x12345600u);
        const std::vector<DisplayCommand> env = OpsOf(written, 0xFB);
        ASSERT_FALSE(env.empty());
        // The puff's own colour word has its low byte replaced by the alpha, so 0xABCDEF00 becomes
        // 0xABCDEF64; the marker uses white with the same alpha.
        EXPECT_EQ(env[0].w1, c.env);
        const std::vector<DisplayCommand> combine = OpsOf(written, 0xFC);
        ASSERT_FALSE(combine.empty());
        EXPECT_EQ(combine[0].w0, c.combine0);
        EXPECT_EQ(combine[0].w1, c.combine1);
    }
    // The card is a local object, so the global pointer must not outlive this test.
    gSceneDraw.object = nullptr;
}

} // namespace
} // namespace KorvaneTest
