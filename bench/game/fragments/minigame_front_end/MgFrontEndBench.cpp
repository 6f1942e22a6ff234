// Frames of the front end over layouts, messages, images and screens of the bench's own, the guide
// layer's 57 layout trees all built (two presenters with their faces, fifty panels of a dozen parts
// and a talking text, four frames and the player box), presenter 0 settled and speaking on the pad
// panel with four human players, their faces and controller icons moving:
// - the guide layer alone (MgGuide_Update and MgGuide_Draw);
// - a whole front-end frame (MgSelect_Update and MgSelect_Draw) on the mode menu with screens that
//   keep choosing, the pointer bobbing beside an object and the screen cover dissolving.
// The "commands" counter is the number of display-list commands a frame appends.

#include "../../../../tests/game/graphics/AssetGroups.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgTween.h"
#include "game/graphics/AssetSet.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::Bytes;

constexpr std::uint16_t kGroup = 356;

// A root group holding image parts of the names (group 356, picture 0) and, for a panel, a text
// "PAKU" saying message 1 of group 50.
Bytes BenchLayout(const std::vector<const char*>& names, bool talking) {
    Bytes out;
    auto command = [&out](std::uint16_t code, std::size_t size, const char* name) {
        const std::size_t at = out.size();
        out.resize(at + size, 0);
        out[at + 1] = static_cast<std::uint8_t>(code);
        if (name != nullptr) {
            std::memcpy(out.data() + at + 4, name, 4);
            out[at + 9] = static_cast<std::uint8_t>(out.size() % 200);
            out[at + 11] = static_cast<std::uint8_t>(out.size() % 160);
        }
        return at;
    };
    command(16, 16, "SCRN");
    command(1, 4, nullptr);
    for (const char* name : names) {
        const std::size_t at = command(18, 24, name);
        out[at + 16] = kGroup >> 8;
        out[at + 17] = kGroup & 0xFF;
    }
    if (talking) {
        const std::size_t at = command(19, 36, "PAKU");
        out[at + 19] = 1;
        std::memset(out.data() + at + 20, 0xFF, 8);
        out[at + 33] = MG_GUIDE_MESSAGE_GROUP;
        out[at + 35] = 1;
    }
    command(0, 4, nullptr);
    return out;
}

// Screens that keep choosing: every update is busy and nothing is drawn of them.
const MgFrontEndScreens kBusyScreens = {
    [](MgModeMenu*, MgSession*) {},      [](MgModeMenu*) {},      [](MgModeMenu*) { return MG_MODE_MENU_BUSY; },
    [](MgModeMenu*) {},                  [](MgPlayerEntry*, MgSession*) {}, [](MgPlayerEntry*) {},
    [](MgPlayerEntry*) {},               [](MgPlayerEntry*) { return MG_PLAYER_ENTRY_BUSY; },
    [](MgPlayerEntry*) {},               [](MgLevelMenu*, MgSession*) {}, [](MgLevelMenu*) {},
    [](MgLevelMenu*) {},                 [](MgLevelMenu*) { return MG_LEVEL_MENU_BUSY; },
    [](MgLevelMenu*) {},                 [](MgGameSelect*, MgSession*) {}, [](MgGameSelect*, int32_t) {},
    [](MgGameSelect*) { return MG_GAME_SELECT_BUSY; }, [](MgGameSelect*) {}, [](MgGameSelect*) {},
    [](MgSeries*, MgSession*) {},        [](MgSeries*) { return MG_SERIES_RUNNING; }, [](MgSeries*) {},
    [](MgQuizSetup*, MgSession*) {},     [](MgQuizSetup*) { return MG_QUIZ_SETUP_BUSY; }, [](MgQuizSetup*) {},
    [] {},
};

struct GuideBenchWorld {
    GuideBenchWorld() {
        Heap_Init(heap.data(), heap.data() + heap.size());
        gSystemPool = Pool_Create(0x2000, 0);
        Gfx_CreateDynamicBuffers(0x40000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &target);
        Assets_Init(0);
        std::vector<KorvaneTest::SyntheticImage> pictures(12, KorvaneTest::MakeImage(16, 8, 0, 2));
        ready = KorvaneTest::InstallTestFont(font, 1) &&
                KorvaneTest::InstallMessageGroup(MG_GUIDE_MESSAGE_GROUP,
                                                 std::vector<std::string>(60, "WiWi. WiWi <TEX,6><TEX,7>"));
        for (std::uint32_t group : {356u, 357u, 368u, 369u, 437u, 440u}) {
            ready = ready && KorvaneTest::InstallImageGroup(group, pictures);
        }
        const std::vector<const char*> panelParts = {"PIC1", "PIC2", "PIC3", "PIC4", "PIC5", "PIC6",
                                                     "PIC7", "PIC8", "PIC9", "PICA", "PICB", "PICC"};
        ready = ready &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, MG_GUIDE_LAYOUT_PRESENTER_P,
                                               BenchLayout({"PBOD", "PLM1", "PRM1", "PMM1", "BBOD", "BLM1",
                                                            "BRM1", "BMM1"}, false)) &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, MG_GUIDE_LAYOUT_PRESENTER_K,
                                               BenchLayout({"KBOD", "KLM1", "KRM1", "KMM1"}, false)) &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, 300, BenchLayout(panelParts, true)) &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, MG_GUIDE_LAYOUT_PAD_PANEL,
                                               BenchLayout({"DGA1", "DGA2", "DGA3", "DGA4", "DG_1", "DG_2", "DG_3",
                                                            "DG_4"}, true)) &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, 301, BenchLayout({"DM_C", "FRM1", "FRM2"}, false)) &&
                KorvaneTest::InstallAssetGroup(ASSET_ARCHIVE_LAYOUTS, MG_GUIDE_LAYOUT_PLAYER_BOX,
                                               BenchLayout({"DB_C", "DB_M", "DB_P"}, false));
        gMgGuidePresenterLayouts[0] = MG_GUIDE_LAYOUT_PRESENTER_P;
        gMgGuidePresenterLayouts[1] = MG_GUIDE_LAYOUT_PRESENTER_K;
        for (std::uint32_t& n : gMgGuidePanelLayouts) {
            n = 300;
        }
        gMgGuidePanelLayouts[MG_GUIDE_PANEL_ICONS] = MG_GUIDE_LAYOUT_PAD_PANEL;
        for (std::uint32_t& n : gMgGuideFrameLayouts) {
            n = 301;
        }
        gMgGuidePlayerBoxLayout = MG_GUIDE_LAYOUT_PLAYER_BOX;
        for (int s = 0; s < 6; ++s) {
            gMgGuideFace0Mouths[s] = MgGuideMouthSequence{mouth, 3};
            gMgGuideFace1Mouths[s] = MgGuideMouthSequence{mouth, 3};
        }
        for (MgGuideMouthSequence& s : gMgGuideFace2Mouths) {
            s = MgGuideMouthSequence{mouth, 3};
        }
        session->humans = 0x0F;
        gMgTweenConstants = MgTweenConstants{360.0f / 65536.0f, 182.04167f, 182.04167f, 0.1f, 0.75f};
        MgSelect_UseScreens(&kBusyScreens);
        std::memset(&gMgSelectState, 0, sizeof gMgSelectState);
        gMgSelect = &gMgSelectState;
        gMgSelectState.session = session.get();
        MgGuide& guide = gMgSelectState.guide;
        MgGuide_Init(&guide, session.get());
        MgGuide_InitInlineImages(&guide);
        MgGuide_InitIcons(&guide);
        // The pointer beside an object at rest, the cover dissolving for good.
        MgPointer_Init(&gMgSelectState.pointer);
        pointed.flags = MG_OBJ_ACTIVE;
        MgPointer_Show();
        MgPointer_PointAt(&pointed, 1, -56.0f, 26.0f, 0.0f);
        screen.framebufferCount = 2;
        screen.framebuffers[0] = screen.framebuffers[1] = &framebuffer;
        MgBackdrop_Init(&gMgSelectState.cover, &screen);
        MgBackdrop_Start(&gMgSelectState.cover, MG_BACKDROP_FALL, 140, 1 << 30);
        gMgSelectState.bgFade = MG_SELECT_BG_SETTLED;
        gMgSelectState.guideOnTop = 1;
        int built = 0;
        for (const MgGuideEntry& e : guide.panels) {
            built += e.tree != nullptr ? 1 : 0;
        }
        ready = ready && built == MG_GUIDE_PANELS && guide.presenters[1].tree != nullptr &&
                guide.playerBoxEntry.tree != nullptr;
        MgGuide_SetSpeaker(0);
        MgGuide_SetPanel(MG_GUIDE_PANEL_ICONS);
        MgGuide_SetFrame(1);
        MgGuide_SetPlayerBox(0);
        for (int i = 0; i < 12; ++i) {
            MgGuide_Update();
        }
        for (int p = 0; p < MG_PLAYERS; ++p) {
            gPadStates[p].x = 20.0f;
            gPadStates[p].held = 0x0030;
        }
        start = gDlCursor;
    }

    std::vector<std::uint8_t> heap = std::vector<std::uint8_t>(8 << 20);
    FrameImage target{0, FRAME_IMAGE_16BIT, 320, 240, nullptr, nullptr};
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(320 * 240 * 2);
    FrameImage framebuffer{0, FRAME_IMAGE_16BIT, 320, 240, pixels.data(), nullptr};
    GameScreen screen{};
    MgObj pointed{};
    KorvaneTest::TestFont font;
    std::uint32_t mouth[3] = {1, 2, 3};
    bool ready = false;
    std::unique_ptr<MgSession> session = std::make_unique<MgSession>();
    DisplayCommand* start = nullptr;
};

GuideBenchWorld& World() {
    static GuideBenchWorld world;
    return world;
}

// The most frames a speech of the bench's message may take: it takes some 80.
constexpr long kMostSpeechFrames = 1000;

// The frames of a benchmark, the speech started again once it is over so that every frame has a
// mouth to move; every run, however brief, goes on past a speech's end.
template <typename Frame>
void TalkingFrames(benchmark::State& state, Frame&& frame) {
    long speeches = 0;
    KorvaneBench::StateCycle cycle(state);
    const auto talking = [&] {
        if (gMgSelectState.guide.speaking == 0) {
            cycle.Untimed([&] {
                MgGuide_ClearText();
                ++speeches;
            });
        }
        frame();
    };
    for (auto _ : state) {
        talking();
    }
    cycle.RunOnPastAnEnd(speeches, kMostSpeechFrames, talking, "the guide's speech did not end");
}

void BM_MgGuideUpdateAndDrawWithAllTrees(benchmark::State& state) {
    GuideBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    TalkingFrames(state, [&] {
        gDlCursor = world.start;
        MgGuide_Update();
        MgGuide_Draw();
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    });
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_MgGuideUpdateAndDrawWithAllTrees);

void BM_MgSelectFrameWithGuidePointerAndCover(benchmark::State& state) {
    GuideBenchWorld& world = World();
    if (!world.ready) {
        state.SkipWithError("no room for the bench's data");
        return;
    }
    std::int64_t commands = 0;
    std::int32_t step = MG_SELECT_STEP_RUN;
    TalkingFrames(state, [&] {
        gDlCursor = world.start;
        MgSelect_Update(&step);
        MgSelect_Draw();
        commands = gDlCursor - world.start;
        benchmark::DoNotOptimize(commands);
    });
    state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_MgSelectFrameWithGuidePointerAndCover);

} // namespace
