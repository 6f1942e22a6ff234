// Mini-game 1 played over the synthetic table set with the library's screens and controllers of the
// test's own, each frame drawn and then updated as the loop does: the round's three ends and the
// tie, the knock-out credit, the computer players' parameter sets and flight, the dash rules, the
// sub-steps, the HUD's icons, clock ticks and trails, the pause, and a replay back to the results.

#include "../minigame_library/MgScreenFixture.h"
#include "Mg01Tables.h"

#include "game/audio/SoundEffects.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/fragments/minigame_library/MgRun.h"
#include "game/graphics/Images.h"
#include "game/graphics/Objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kStart = 0x1000;
// Group 401's pictures told apart by their widths: the empty slot 8, player k's icon 9 + k.
constexpr int kSlotWidth = 8;

class Mg01PlayTest : public MgScreenTest {
  protected:
    Mg01PlayTest() : MgScreenTest(0x200000) {
        std::vector<SyntheticImage> pictures;
        for (int i = 0; i < 6; ++i) {
            pictures.push_back(MakeImage(static_cast<std::uint16_t>(kSlotWidth + i), 4, 0, 2));
        }
        EXPECT_TRUE(InstallImageGroup(401, pictures));
        EXPECT_TRUE(InstallImageGroup(151, {MakeImage(16, 16, 0, 2)}));
        Screen_GetCurrent()->lastRetraces = 1;
        mSession->humans = 0x1;
        mSession->level = 2;
    }
    ~Mg01PlayTest() override {
        if (mTagged) {
            Heap_PopTag(kTag);
        }
        std::memset(&gMg01, 0, sizeof gMg01);
        std::memset(gF47P, 0, sizeof gF47P);
        std::memset(&gMg01Scene, 0, sizeof gMg01Scene);
    }

    // What the entry sets up before its loop, without its screen.
    void Begin() {
        // Each game's records on a heap region of its own, as each entry's run has.
        if (mTagged) {
            Heap_PopTag(kTag);
        }
        Heap_PushTag(kTag);
        mTagged = true;
        std::memset(&gMg01, 0, sizeof gMg01);
        std::memset(gF47P, 0, sizeof gF47P);
        std::memset(&gMg01Scene, 0, sizeof gMg01Scene);
        Mg01_InitTuning();
        Mg01_LoadImages();
        MgObj_InitSharedGroup();
        Mg01_InitGame(&gMg01, mSession.get());
        Scene_InitRoots();
        Mg01_InitObjects(&gMg01);
    }
    // Computers that stand still and never dash.
    static void Passive() {
        for (auto& level : gMg01Data.levelParams) {
            for (Mg01AiParams& set : level) {
                set = Mg01AiParams{0.0f, 0.0f, 0.0f, 0u};
            }
        }
    }
    // One frame of the loop: drawn, then updated, with player 1's buttons.
    void Frame(std::uint16_t held = 0, std::uint16_t pressed = 0) {
        gPadStates[0].held = held;
        gPadStates[0].pressed = pressed;
        gDlCursor = mFrame.Start();
        Mark();
        Mg01_Draw(&gMg01);
        Mg01_Update(&gMg01);
    }
    // Frames until the game state is reached; false after the limit.
    bool RunTo(std::int32_t state, int limit) {
        for (int i = 0; i < limit && gMg01.state != state; ++i) {
            Frame();
        }
        return gMg01.state == state;
    }
    // A new round counted down to play, its first frame played (the computers have their sets).
    void StartPlay() {
        Mg01_SetGameState(&gMg01, MG01_STATE_COUNTDOWN);
        ASSERT_TRUE(RunTo(MG01_STATE_PLAY, 200));
        Frame();
    }
    // Every top in play, standing apart on the floor with the gravity off.
    static void StandApart() {
        gMg01Tuning.gravity = 0.0;
        const double at[MG01_PLAYERS][2] = {{-1000, 0}, {1000, 0}, {0, -1000}, {0, 1000}};
        for (int p = 0; p < MG01_PLAYERS; ++p) {
            Mg01Player& player = gMg01.players[p];
            Mg01_SetPlayerState(&player, MG01_PLAYER_IN_PLAY);
            player.body.position =
                MgVec3{at[p][0], Mg01_BowlHeight(&gMg01.floor, at[p][0], at[p][1]) + 136.0, at[p][1]};
            MgMath_Vec3Zero(&player.body.velocity);
            Mg01_RefreshBody(&player.body);
        }
    }
    // Over the rim and out of reach of the others, a second after the hitter's hit.
    static void PushOut(int p, int hitter) {
        Mg01Player& player = gMg01.players[p];
        player.lastHitter = hitter;
        player.hitMemory = 1.0;
        const double a = p;
        player.body.position = MgVec3{3000.0 * std::sin(a), -500.0, 3000.0 * std::cos(a)};
    }
    // The goal lowered to one knock-out, which player 2 scores on player 1.
    static void ScoreTheGoal() {
        gMg01Tuning.knockOutGoal = 1;
        StandApart();
        PushOut(1, 2);
    }
    // The widths of the pictures drawn since the mark.
    std::vector<int> DrawnWidths() const {
        std::vector<int> widths;
        for (const DrawnRect& r : TexRectsOf(Written())) {
            widths.push_back(r.x1 - r.x0);
        }
        return widths;
    }

    // A game's view of the arena, as the arena's camera node gives it.
    static void LookAtTheArena() {
        SceneCamera camera{};
        camera.width = 320;
        camera.height = 240;
        Mg01_CameraCallback(2, &camera.node);
    }

    static constexpr std::int32_t kTag = GAME_TAG('M', 'G', 'K', 'P');
    Mg01Tables mTables;
    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    bool mTagged = false;
};

TEST_F(Mg01PlayTest, TheRoundEndsByTimeByThreeOutOrByTheGoal) {
    struct Case {
        const char* what;
        void (*script)();
        // Per player: 1 walks to the podium, 0 lost.
        int winners[4];
    };
    const Case cases[] = {
        {"the time limit with a four-way tie", [] { gMg01Tuning.timeLimit = 1; }, {0, 0, 0, 0}},
        {"three players out",
         [] {
             gMg01Tuning.fallLimit = 1;
             StandApart();
             for (int p = 1; p < 4; ++p) {
                 PushOut(p, 0);
             }
         },
         {1, 0, 0, 0}},
        {"the knock-out goal", ScoreTheGoal, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Passive();
        Begin();
        StartPlay();
        c.script();
        ASSERT_TRUE(RunTo(MG01_STATE_RESULTS, 200));
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(gMg01.players[p].state, c.winners[p] != 0 ? MG01_PLAYER_WALKING : MG01_PLAYER_LOSER) << p;
        }
        // The results show at once, the losers out.
        Frame();
        EXPECT_NE(gMg01.flags & MG01_FLAG_RESULTS, 0);
        EXPECT_NE(gMg01Scene.results.flags & MG_RESULT_SHOWN, 0u);
        for (int p = 0; p < 4; ++p) {
            if (c.winners[p] == 0) {
                EXPECT_EQ(gMg01.players[p].state, MG01_PLAYER_OUT) << p;
            }
        }
    }
    EXPECT_EQ(gMg01.players[2].knockOuts, 1);
    EXPECT_EQ(gMg01.players[2].victims[0], 1);
    EXPECT_EQ(gMg01.players[2].victims[1], MG01_NO_VICTIM);
}

TEST_F(Mg01PlayTest, TheWinnersWalkToThePodiumAndArrive) {
    Passive();
    Begin();
    StartPlay();
    ScoreTheGoal();
    ASSERT_TRUE(RunTo(MG01_STATE_RESULTS, 50));
    // On the floor again, it is steered.
    gMg01Tuning.gravity = 20000.0;
    const Mg01Player& winner = gMg01.players[2];
    // One winner stands in the middle of the arc, on the surface under the point.
    EXPECT_NEAR(winner.target.x, 0.0, 1e-9);
    EXPECT_NEAR(winner.target.z, 2000.0 * 0.2, 1e-9);
    for (int i = 0; i < 600 && winner.state == MG01_PLAYER_WALKING; ++i) {
        Frame();
    }
    EXPECT_EQ(winner.state, MG01_PLAYER_ARRIVED);
    EXPECT_LT(std::hypot(winner.body.position.x - winner.target.x, winner.body.position.z - winner.target.z),
              winner.size * 0.5);
}

TEST_F(Mg01PlayTest, AFallIsCreditedOnlyWithinTheHitMemoryToAHitterInPlay) {
    struct Case {
        const char* what;
        int frames;       // between the hit and the fall
        int hitterState;  // at the fall
        bool hit;
        int credited;
    };
    const Case cases[] = {
        {"half a second after the hit", 30, MG01_PLAYER_IN_PLAY, true, 1},
        {"just past the second", 62, MG01_PLAYER_IN_PLAY, true, 0},
        {"the hitter has fallen itself", 5, MG01_PLAYER_FALLEN, true, 0},
        {"a fall of its own", 5, MG01_PLAYER_IN_PLAY, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Passive();
        Begin();
        StartPlay();
        StandApart();
        Mg01Player& hitter = gMg01.players[0];
        Mg01Player& victim = gMg01.players[1];
        if (c.hit) {
            const std::int8_t at[2] = {0, 0};
            Mg01_OnCollision(&hitter, &victim, at, 1000000.0);
        }
        for (int i = 0; i < c.frames; ++i) {
            Frame();
        }
        hitter.state = c.hitterState;
        Mg01_StartFall(&victim);
        EXPECT_EQ(hitter.knockOuts, c.credited);
        EXPECT_EQ(hitter.victims[0], c.credited != 0 ? 1 : MG01_NO_VICTIM);
        EXPECT_EQ(victim.hitMemory, -1.0);
        EXPECT_EQ(victim.falls, 1);
    }
}

TEST_F(Mg01PlayTest, ANinthKnockOutIsCountedButNotListed) {
    Passive();
    Begin();
    StartPlay();
    StandApart();
    Mg01Player& hitter = gMg01.players[3];
    for (int i = 0; i < 9; ++i) {
        Mg01Player& victim = gMg01.players[i % 3];
        victim.lastHitter = 3;
        victim.hitMemory = 1.0;
        Mg01_StartFall(&victim);
    }
    EXPECT_EQ(hitter.knockOuts, 9);
    const std::uint8_t listed[MG01_VICTIMS] = {0, 1, 2, 0, 1, 2, 0, 1};
    EXPECT_EQ(std::memcmp(hitter.victims, listed, sizeof listed), 0);
}

TEST_F(Mg01PlayTest, TheScoreIconsShowTheVictimsAndFiveSlotsAtMost) {
    struct Case {
        int knockOuts;
        std::vector<int> widths;
    };
    const int slot = kSlotWidth;
    // Icons of victims 1, 2, 3, 1, ... are 10, 11, 12 wide.
    const Case cases[] = {
        {0, {slot, slot, slot, slot, slot}},
        {3, {10, 11, 12, slot, slot}},
        {5, {10, 11, 12, 10, 11}},
        {9, {10, 11, 12, 10, 11, 12, 10, 11}},
    };
    Begin();
    Mg01Player& p = gMg01.players[0];
    for (const Case& c : cases) {
        p.knockOuts = c.knockOuts;
        for (int i = 0; i < MG01_VICTIMS; ++i) {
            p.victims[i] = static_cast<std::uint8_t>(1 + i % 3);
        }
        Mark();
        Mg01_DrawScoreIcons(&p);
        EXPECT_EQ(DrawnWidths(), c.widths) << c.knockOuts;
    }
}

TEST_F(Mg01PlayTest, TheClockTicksOnceAtEachOfTheLastSecondsAndNotBelowZero) {
    Passive();
    Begin();
    StartPlay();
    const struct {
        double left;
        std::int32_t sound;
    } steps[] = {{4.5, 0}, {3.9, 52992}, {3.1, 0}, {2.9, 52992}, {1.5, 52992}, {0.8, 52998}, {0.2, 0},
                 {-1.5, 0}};
    for (const auto& s : steps) {
        gMg01.elapsed = 60.0 - s.left;
        const auto drawn = MgSoundsOf([] { Mg01_Draw(&gMg01); });
        const auto expected = MgSoundsOf([&] {
            if (s.sound != 0) {
                Sound_PlayEffect(s.sound);
            }
        });
        EXPECT_EQ(drawn, expected) << s.left;
    }
}

TEST_F(Mg01PlayTest, TrailsFollowHitTopsOnlyAndFreezeWithThePause) {
    Passive();
    Begin();
    StartPlay();
    StandApart();
    LookAtTheArena();
    gMg01Data.trailColours[2] = Mg01TrailColour{0xFF0000FFu, {255, 0, 0, 255}};
    // Player 0 was hit by player 2; player 1 fell on its own and was never hit.
    Mg01Player& hit = gMg01.players[0];
    hit.lastHitter = 2;
    hit.hitCooldown = 0.5;
    Mg01Player& fallen = gMg01.players[1];
    fallen.state = MG01_PLAYER_FALLEN;
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    Mark();
    Mg01_DrawTrail(&fallen);
    EXPECT_TRUE(TexRectsOf(Written()).empty()) << "no hitter, no trail";
    Mark();
    Mg01_DrawTrail(&hit);
    const auto rects = TexRectsOf(Written());
    ASSERT_FALSE(rects.empty());
    EXPECT_EQ(rects.size() % 2, 0u) << "a coloured square and a white core per entry";
    EXPECT_EQ(rects.front().x1 - rects.front().x0, 36);
    EXPECT_EQ(rects.back().x1 - rects.back().x0, 12);

    // Start opens the pause menu: the clock, the play time and the trails stand still.
    Frame(kStart, kStart);
    ASSERT_EQ(MgPause_IsOpen(), 1);
    const double elapsed = gMg01.elapsed;
    const std::int32_t swell = gMg01Scene.clockSwell, picture = gMg01Scene.clockPicture;
    const std::int32_t index = hit.trailIndex;
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(gMg01.elapsed, elapsed);
    EXPECT_EQ(gMg01Scene.clockSwell, swell);
    EXPECT_EQ(gMg01Scene.clockPicture, picture);
    EXPECT_EQ(hit.trailIndex, index);
}

TEST_F(Mg01PlayTest, ComputersTakeTheirSetsByLevelAndKnockOutRank) {
    struct Case {
        const char* what;
        std::uint8_t humans;
        std::uint8_t startPlayer;
        int knockOuts[4];
        int sets[4]; // -1: a person, no set
    };
    // Rank rows: one computer {3}, four {3, 2, 1, 0}.
    const Case cases[] = {
        {"one computer", 0x7, 0, {0, 0, 0, 4}, {-1, -1, -1, 3}},
        {"four, by knock-outs", 0x0, 1, {2, 0, 3, 1}, {2, 0, 3, 1}},
        {"four, a tie in the start player's order", 0x0, 2, {1, 1, 1, 1}, {1, 0, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSession->humans = c.humans;
        Begin();
        Mg01_StartRound(&gMg01);
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(gF47P[p].ai, nullptr) << "none before play";
            gMg01.players[p].knockOuts = c.knockOuts[p];
        }
        gMg01.startPlayer = c.startPlayer;
        Mg01_AssignAiParams(&gMg01);
        for (int p = 0; p < 4; ++p) {
            const Mg01AiParams* expected = c.sets[p] < 0 ? nullptr : &gMg01Data.levelParams[2][c.sets[p]];
            EXPECT_EQ(gF47P[p].ai, expected) << p;
        }
    }
}

TEST_F(Mg01PlayTest, AComputerFleesTheNearestTopJustAfterItsDashAndAttacksOtherwise) {
    Begin();
    StartPlay();
    StandApart();
    gMg01.dt = 1.0 / 60.0;
    Mg01Player& self = gMg01.players[1];
    Mg01Player& other = gMg01.players[2];
    self.body.position = MgVec3{100.0, -700.0, 0.0};
    other.body.position = MgVec3{400.0, -700.0, 0.0};
    for (const int p : {0, 3}) {
        gMg01.players[p].state = MG01_PLAYER_FALLEN;
    }
    const Mg01AiParams params{10.0f, 0.0f, 30.0f, 0xF3C00000u};
    gF47P[1].ai = &params;
    float x = 0.0f, y = 0.0f;
    self.recovery = 1.0;
    Mg01_AiControl(&self, &x, &y);
    EXPECT_NEAR(x, -30.0f, 1e-3f) << "away from the other top";
    EXPECT_NEAR(y, 0.0f, 1e-3f);
    self.recovery = 0.0;
    x = y = 0.0f;
    Mg01_AiControl(&self, &x, &y);
    EXPECT_NEAR(x, 30.0f, 1e-3f) << "toward the other's centre side";

    // Outside its range it steers to the default target.
    gMg01Data.defaultTarget = MgVec3{100.0, 0.0, -50.0};
    const Mg01AiParams narrow{0.01f, 0.0f, 30.0f, 0xF3C00000u};
    gF47P[1].ai = &narrow;
    x = y = 0.0f;
    Mg01_AiControl(&self, &x, &y);
    EXPECT_NEAR(x, 0.0f, 1e-3f);
    EXPECT_NEAR(y, 30.0f, 1e-3f) << "the stick's y is away from the viewer";
}

TEST_F(Mg01PlayTest, DashesFollowTheirRules) {
    Passive();
    Begin();
    StartPlay();
    Mg01Player& p = gMg01.players[0];
    // A dash request on the launch skips straight to the spin-up.
    Mg01_SetPlayerState(&p, MG01_PLAYER_LAUNCH);
    EXPECT_EQ(Mg01_StartDash(&p), 0);
    EXPECT_EQ(p.state, MG01_PLAYER_SPIN_UP);

    StandApart();
    Mg01Player& a = gMg01.players[0];
    Mg01Player& b = gMg01.players[1];
    EXPECT_EQ(Mg01_StartDash(&a), 1);
    EXPECT_EQ(a.dash, 0.4);
    EXPECT_EQ(Mg01_StartDash(&a), 0) << "not while one runs";
    const std::int8_t at[2] = {0, 0};
    Mg01_OnCollision(&a, &b, at, 1000000.0);
    EXPECT_EQ(a.stun, 0.0) << "a dashing top is never stunned";
    EXPECT_EQ(b.stun, 1.2);
    EXPECT_EQ(b.hitByDash, 1u);
    EXPECT_EQ(a.lastHitter, 1);
    EXPECT_EQ(b.hitCooldown, 1.2);
    EXPECT_EQ(a.hitCooldown, 0.5);
}

TEST_F(Mg01PlayTest, TheBounceOfATopToTopHitFollowsHowManyDash) {
    // The separating speed after one sub-step grows with 1 + bounce: 3.0, 5.0 and 0.0.
    const struct {
        const char* what;
        double dashA, dashB;
        double factor;
    } cases[] = {{"neither", 0, 0, 4.0}, {"one", 0.3, 0, 6.0}, {"both", 0.3, 0.3, 1.0}};
    double plain = 0.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Passive();
        Begin();
        StartPlay();
        StandApart();
        Mg01Player& a = gMg01.players[0];
        Mg01Player& b = gMg01.players[1];
        a.body.position = MgVec3{-135.0, -700.0, 0.0};
        b.body.position = MgVec3{135.0, -700.0, 0.0};
        a.body.velocity = MgVec3{50.0, 0.0, 0.0};
        b.body.velocity = MgVec3{-50.0, 0.0, 0.0};
        a.dash = c.dashA;
        b.dash = c.dashB;
        Mg01_StepPlayers(&gMg01, 0, 1.0 / 360.0);
        const double separating = b.body.velocity.x - a.body.velocity.x;
        if (c.factor == 4.0) {
            plain = separating + 100.0;
        } else {
            EXPECT_NEAR(separating + 100.0, plain * c.factor / 4.0, plain * 1e-3);
        }
    }
}

TEST_F(Mg01PlayTest, ComputerPlayersIgnoreTheirControllers) {
    Passive();
    mSession->humans = 0x1;
    Begin();
    StartPlay();
    StandApart();
    gMg01.dt = 1.0 / 60.0;
    gPadStates[1].pressed = kA;
    gPadStates[1].held = 0x0100;
    gPadStates[0].pressed = kA;
    Mg01_StepPlayers(&gMg01, 1, 1.0 / 360.0);
    EXPECT_EQ(gMg01.players[1].dash, 0.0);
    EXPECT_EQ(gMg01.players[1].stick[0], 0.0f);
    EXPECT_EQ(gMg01.players[0].dash, 0.4) << "the person's A dashes";
}

TEST_F(Mg01PlayTest, EachFrameRunsTheTuningsSubStepsOfItsTime) {
    // A top dropped from rest falls g dt^2 (n + 1) / 2n in a frame of n sub-steps.
    const struct {
        std::uint8_t retraces;
        std::int32_t fps;
        std::int32_t steps;
    } cases[] = {{1, 60, 6}, {1, 50, 6}, {2, 60, 6}, {1, 60, 1}};
    for (const auto& c : cases) {
        Begin();
        SetFramesPerSecond(c.fps);
        Screen_GetCurrent()->lastRetraces = c.retraces;
        gMg01Tuning.subSteps = c.steps;
        const double y = gMg01Scene.introTops[0].body.position.y;
        Mg01_Update(&gMg01);
        const double dt = static_cast<double>(c.retraces) / c.fps;
        EXPECT_DOUBLE_EQ(gMg01.dt, dt);
        EXPECT_NEAR(y - gMg01Scene.introTops[0].body.position.y, 20000.0 * dt * dt * (c.steps + 1) / (2.0 * c.steps),
                    1e-6)
            << int{c.retraces} << " at " << c.fps << ", " << c.steps;
    }
}

// The results sequence comes with the overlay's data. A top still falling when the results come
// plays it when it ends inside its eight entries (a jump that leads out of it holds, as an end
// mark), and keeps what it plays when it has no end there or names an animation the top lacks.
TEST_F(Mg01PlayTest, AFallingTopTakesTheResultsSequenceOnlyWhenItEndsInsideItsEntries) {
    constexpr std::int16_t kEnd = MG_ANIM_SEQUENCE_END;
    const struct {
        const char* what;
        std::int16_t sequence[MG01_RESULT_SEQUENCE];
        bool taken;
    } cases[] = {
        {"an end mark", {0, 1, kEnd}, true},
        {"a jump past its entries", {0, 1, -20}, true},
        {"no end in eight entries", {0, 1, 0, 1, 0, 1, 0, 1}, false},
        {"an animation past the top's table", {0, MG01_ANIMATIONS, kEnd}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(gMg01Data.resultsSequence, c.sequence, sizeof c.sequence);
        Passive();
        Begin();
        StartPlay();
        for (int p = 0; p < 3; ++p) {
            Mg01_SetPlayerState(&gMg01.players[p], MG01_PLAYER_OUT);
        }
        Mg01Player& falling = gMg01.players[3];
        Mg01_SetPlayerState(&falling, MG01_PLAYER_FALLEN);
        falling.body.position = MgVec3{3000.0, 5000.0, 0.0};
        falling.body.velocity = MgVec3{0.0, -1000.0, 0.0};
        MgAnim& anim = gF47P[3].anim;
        MgAnim_SetSequence(&anim, nullptr, 1);
        Mg01_UpdateResults(&gMg01);
        ASSERT_NE(gMg01.flags & MG01_FLAG_RESULTS, 0);
        EXPECT_EQ(anim.sequence, c.taken ? gMg01Data.resultsSequence : nullptr);
        for (int i = 0; i < 200; ++i) {
            MgAnim_Update(&anim);
        }
    }
}

TEST_F(Mg01PlayTest, AReplayShowsItsResultsAgainAndBThenStillGoesBack) {
    Passive();
    Begin();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The first round runs through the clock's warning of the last 30 seconds, the second ends
        // long before it.
        gMg01Tuning.timeLimit = round == 0 ? 1 : 60;
        StartPlay();
        if (round == 1) {
            ScoreTheGoal();
        }
        ASSERT_TRUE(RunTo(MG01_STATE_RESULTS, 200));
        // The panel rests, then A closes it for the after-game menu.
        for (int i = 0; i < 300 && gMg01.state == MG01_STATE_RESULTS; ++i) {
            Frame(i % 2 != 0 ? kA : 0, i % 2 != 0 ? kA : 0);
        }
        ASSERT_EQ(gMg01.state, MG01_STATE_END_MENU);
        Frame();
        // Item 1 plays again: a black fade, then the opening screen.
        Frame(kA, kA);
        ASSERT_EQ(gMg01.state, MG01_STATE_REPLAY);
        Screen_SetFadeState(1);
        Frame();
        ASSERT_EQ(gMg01.state, MG01_STATE_OPENING);
        Screen_SetFadeState(0);
    }
    EXPECT_EQ(gMg01.flags & MG01_FLAG_QUIT, 0);
    Frame(kB, kB);
    EXPECT_NE(gMg01.flags & MG01_FLAG_LEAVE, 0);
    EXPECT_EQ(Minigame01_Outcome(mSession.get(), gMg01.flags), MG_OUTCOME_LEFT);
}

TEST_F(Mg01PlayTest, OnceAnExitIsChosenTheScreensTakeNoOtherAnswer) {
    Passive();
    Begin();
    gMg01Tuning.timeLimit = 1;
    StartPlay();
    ASSERT_TRUE(RunTo(MG01_STATE_RESULTS, 200));
    for (int i = 0; i < 300 && gMg01.state == MG01_STATE_RESULTS; ++i) {
        Frame(i % 2 != 0 ? kA : 0, i % 2 != 0 ? kA : 0);
    }
    ASSERT_EQ(gMg01.state, MG01_STATE_END_MENU);
    Frame();
    Frame(0x0400, 0x0400);
    Frame(kA, kA);
    ASSERT_EQ(Minigame01_Outcome(mSession.get(), gMg01.flags), MG_OUTCOME_LEFT) << "item 2";
    const std::uint8_t flags = gMg01.flags;
    // During the fade-out: Down to item 3 and A, Down to item 1 and A.
    for (int i = 0; i < 2; ++i) {
        Frame(0x0400, 0x0400);
        Frame();
        Frame(kA, kA);
        Frame();
    }
    EXPECT_EQ(gMg01.flags, flags);
    EXPECT_EQ(gMg01.state, MG01_STATE_END_MENU);
}

TEST_F(Mg01PlayTest, AFinishedDemoRoundLeavesItsWinnersToTheirWalk) {
    Passive();
    mSession->kind = MG_KIND_DEMO;
    Begin();
    EXPECT_EQ(gMg01.state, MG01_STATE_COUNTDOWN) << "demo play starts at the countdown";
    ASSERT_TRUE(RunTo(MG01_STATE_PLAY, 200));
    ScoreTheGoal();
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_NE(gMg01.flags & MG01_FLAG_DEMO_ROUND_OVER, 0);
    EXPECT_EQ(gMg01.state, MG01_STATE_PLAY);
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    const Mg01Player& winner = gMg01.players[2];
    EXPECT_EQ(winner.state, MG01_PLAYER_WALKING);
    EXPECT_LT(std::hypot(winner.body.position.x, winner.body.position.z), 1000.0)
        << "on its way in, not sent back to the start ring";
}

} // namespace
} // namespace KorvaneTest
