// Mini-game 1 as a busy round has it, on a heap, display-list buffers and a screen of the bench's
// own over a small arena of its own data: four computer players fighting in the bowl while the four
// opening-screen tops leave, stepped at six sub-steps a frame; and a frame drawn with every hit
// flash showing and every trail full.

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"

#include "support/MgMathConstants.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// Holds one running round. The game's state lives in globals, so two of these must not exist at
// once. The constructor fills the globals and the destructor clears them, except gMg01Data, which
// gets its earlier contents back.
class Round {
  public:
    Round() : mHeap(8 << 20), mSession(std::make_unique<MgSession>()) {
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
        Gfx_CreateDynamicBuffers(0x20000, 0);
        // Rectangles are clipped to the target's scissor: a 320 x 240 one.
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        mScreen.framebufferCount = 1;
        mScreen.lastRetraces = 1;
        Screen_Adopt(&mScreen);
        // The copy has to be taken before SetUpData overwrites the data.
        mSaved = gMg01Data;
        SetUpData();
        mSession->humans = 0;
        Mg01_InitTuning();
        // A round that goes on.
        gMg01Tuning.timeLimit = 1 << 20;
        gMg01Tuning.knockOutGoal = 1 << 20;
        MgObj_InitSharedGroup();
        Mg01_InitGame(&gMg01, mSession.get());
        Scene_InitRoots();
        Mg01_InitObjects(&gMg01);
        Mg01_SetGameState(&gMg01, MG01_STATE_COUNTDOWN);
        for (int p = 0; p < MG01_PLAYERS; ++p) {
            Mg01Player& player = gMg01.players[p];
            Mg01_SetPlayerState(&player, MG01_PLAYER_IN_PLAY);
            // The players stand a quarter turn apart, 900 from the axis and so well within the
            // floor's rim of 2000. Player 0, at 0.3 radians, starts near (266, -300, 860). The
            // position is written after the state change, so that a placement made there would not
            // replace it.
            const double a = kPi / 2 * p + 0.3;
            player.body.position = MgVec3{900.0 * std::sin(a), -300.0, 900.0 * std::cos(a)};
        }
        Mg01_SetGameState(&gMg01, MG01_STATE_PLAY);
        Mg01_IntroTopsLeave();
        SceneGroup_Create(nullptr, &mCard);
        mCamera.width = 320;
        mCamera.height = 240;
        // Called by hand once the camera has its size and the round is in play, so it has been
        // through its callback before the first measured frame.
        Mg01_CameraCallback(2, &mCamera.node);
    }
    ~Round() {
        gMgPauseState = nullptr;
        gMgEndMenuState = nullptr;
        std::memset(&gMg01, 0, sizeof gMg01);
        std::memset(gF47P, 0, sizeof gF47P);
        std::memset(&gMg01Scene, 0, sizeof gMg01Scene);
        gMg01Data = mSaved;
        gMgMathConstants = MgMathConstants{};
        Screen_ResetForTests();
        Gfx_ResetScissor();
        // The buffers are freed while the heap is still installed; the heap is withdrawn last.
        Gfx_FreeDynamicBuffers();
        Heap_Init(nullptr, nullptr);
    }

    // Every flash showing, every trail full.
    void ShowEverything() {
        for (auto& flashes : gMg01Scene.hitFlashes) {
            for (SceneObject& flash : flashes) {
                // Id 10 draws without the arena's light group.
                if (flash.node.firstChild == &flash.node) {
                    Obj_AttachModel(&flash, 10, -1, &mCard);
                }
            }
        }
        gMg01Scene.arena = &gSceneRoot;
        for (int a = 0; a < MG01_PLAYERS; ++a) {
            for (int b = a + 1; b < MG01_PLAYERS; ++b) {
                // Pairs with a below b take the slots 1, 2, 3, 6, 7 and 11 of the 4 by 4 table.
                // Six pairs in two sets of timers make the twelve flashes.
                gMg01.hitFlashTimers[0][4 * a + b] = gMg01.hitFlashTimers[1][4 * a + b] = 0.5f;
            }
        }
        for (Mg01Player& p : gMg01.players) {
            p.state = MG01_PLAYER_IN_PLAY;
            p.hitCooldown = 0.5;
            // Names the next player round the circle, so player 3 was last hit by player 0 and
            // nobody by themselves.
            p.lastHitter = static_cast<std::int32_t>((p.index + 1) % MG01_PLAYERS);
            for (int k = 0; k < MG01_TRAIL; ++k) {
                p.trail[k] = Mg01TrailEntry{100.0f + 10.0f * k, 120.0f, 500, p.lastHitter, 1.0f, 1.0f};
            }
        }
    }

  private:
    // Runs before the tuning, game and objects are initialised, so that they start from these
    // values.
    static void SetUpData() {
        gMgMathConstants = KorvaneTest::PlainMgMathConstants(1e-12);
        Mg01Data& d = gMg01Data;
        d.floorRimRadius = 2000.0;
        d.arcConstant = kPi;
        d.degreeFactor = d.cameraDegreeFactor = kPi / 180.0;
        // A size of 90 scales to 0.3.
        d.centreSizeFactor = 0.3 / 90.0;
        d.outerPlane = Mg01Plane{{0.0, 1.0, 0.0}, -1000.0, {}, {}};
        d.upVector = MgVec3{0.0, 1.0, 0.0};
        d.introPlane = Mg01Plane{{0.0, 1.0, 0.0}, 0.0, {}, {}};
        d.introGravity[0] = 1.0;
        // All levels get the same parameters, so the computers' level makes no difference to the
        // timing.
        for (auto& level : d.levelParams) {
            for (Mg01AiParams& set : level) {
                set = Mg01AiParams{0.65f, 0.02f, 40.0f, 0xF3C00000u};
            }
        }
        for (int i = 0; i < MG01_PLAYERS; ++i) {
            // The starts lie at 45, 135, 225 and 315 degrees.
            d.startAngles[i] = kPi / 2 * i + kPi / 4;
            d.trailColours[i] = Mg01TrailColour{0xFF8040FFu, {255, 128, 64, 255}};
        }
        for (MgAnimTexEntry& entry : d.animTable) {
            entry.texAnim = -1;
        }
    }

    std::vector<unsigned char> mHeap;
    std::unique_ptr<MgSession> mSession;
    // The target, screen, camera and card are handed to the game by address, so the object must
    // stay where it was built. The unique_ptr and the declared destructor already rule out copying
    // and moving it.
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    GameScreen mScreen{};
    SceneCamera mCamera{};
    SceneNode mCard{};
    Mg01Data mSaved{};
};

void BM_Mg01PlayFrameOfEightTops(benchmark::State& state) {
    Round round;
    for (auto _ : state) {
        Mg01_Update(&gMg01);
        // The opening-screen tops are stepped here, apart from Mg01_Update. With six sub-steps
        // each takes a sixth of dt, so together they advance by one frame.
        for (int i = 0; i < gMg01Tuning.subSteps; ++i) {
            Mg01_StepIntroTops(gMg01.dt / gMg01Tuning.subSteps);
        }
        benchmark::DoNotOptimize(gMg01.players[0].body.position);
    }
    // Counted after the last frame. A value below 4 shows that some players had dropped out and
    // that the later frames had less to do.
    state.counters["inPlay"] = [] {
        int n = 0;
        for (const Mg01Player& p : gMg01.players) {
            n += p.state == MG01_PLAYER_IN_PLAY ? 1 : 0;
        }
        return static_cast<double>(n);
    }();
}
BENCHMARK(BM_Mg01PlayFrameOfEightTops);

void BM_Mg01FrameWithTwelveFlashesAndFourTrails(benchmark::State& state) {
    Round round;
    std::ptrdiff_t commands = 0;
    for (auto _ : state) {
        // Timers, cooldowns and trails are refilled for every frame so that all of them draw
        // alike. This work falls inside the measured time, but the command count starts after it.
        round.ShowEverything();
        const DisplayCommand* start = gDlCursor;
        Mg01_Draw(&gMg01);
        // Taken before the swap, which moves the cursor to other memory.
        commands = gDlCursor - start;
        benchmark::DoNotOptimize(gDlCursor);
        Gfx_SwapDynamicBuffers();
    }
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_Mg01FrameWithTwelveFlashesAndFourTrails);

} // namespace
