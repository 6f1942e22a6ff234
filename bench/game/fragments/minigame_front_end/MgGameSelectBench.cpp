// The frame of the mini-game select screen in which the cursor reaches a new game, over images and
// preview descriptors of the bench's own: both previews load the new game's creature model
// synchronously through a loader that takes 2 ms a model (as a slow load of the model-loader thread
// would), then the board, the twelve icons and the objects are updated and drawn. Every game has two
// previews, so every such frame waits for two models: the hitch the players see.

#include "ScreenBench.h"

#include "../../../../tests/game/graphics/AssetGroups.h"

#include "game/fragments/minigame_front_end/MgGameSelect.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

SceneModelPart sModel;
ModelLoader sLoaders[2];
int sCreated = 0;

const MgPreviewLoading kSlowLoading = {
    [] {},
    [](int32_t) { return &sLoaders[sCreated++ % 2]; },
    [](ModelLoader*, int32_t, int32_t) { return 1; },
    [](ModelLoader*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return 1;
    },
    [](const ModelLoader*) { return &sModel.node; },
    [](ModelLoader*, SceneObject*, int32_t) { return 0; },
    [](ModelLoader*, int32_t, int32_t, int32_t) { return 0; },
};

const MgPreviewDescriptor kPreview{1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, 1.5f, 0, 0, 0, Vec3f{0.0f, 0.0f, 40.0f}};

struct GameSelectBenchWorld : ScreenBenchWorld {
    GameSelectBenchWorld() {
        ready = true;
        for (std::uint32_t group : {395u, 400u, 396u, 405u, 374u, 408u, 383u, 411u, 417u, 375u, 403u, 388u}) {
            ready = ready && KorvaneTest::InstallImageGroup(group, {KorvaneTest::MakeImage(240, 16, 0, 2)});
        }
        ready = ready && KorvaneTest::InstallImageGroup(
                             MG_GAME_SELECT_ICON_GROUP,
                             std::vector<KorvaneTest::SyntheticImage>(MG_GAME_COUNT, KorvaneTest::MakeImage(64, 64, 0, 2)));
        for (int g = 0; g < MG_GAME_COUNT; ++g) {
            const int r = g / 4, c = g % 4;
            gMgSelectNav[g][3] = static_cast<std::uint8_t>(r * 4 + (c + 1) % 4);
            gMgGameSelectRestPositions[g] = Vec3f{70.0f * c - 105.0f, 60.0f - 60.0f * r, 0.0f};
            gMgGameSelectIcons[g] = g;
        }
        for (const MgPreviewDescriptor*& d : gMgGameSelectPreviews) {
            d = &kPreview;
        }
        SceneModelPart_Create(nullptr, &sModel, 0, nullptr, 0, nullptr, 0, nullptr, 0);
        MgGameSelect_UseLoading(&kSlowLoading);
        session->game = 5;
        MgGameSelect& select = gMgSelectState.gameSelect;
        MgGameSelect_Init(&select, session.get());
        MgGameSelect_Start(&select, 0);
        for (int f = 0; f < 40; ++f) {
            MgGameSelect_Update(&select);
        }
        ready = ready && select.state == MG_SCREEN_CHOOSING && select.previews != nullptr;
        start = gDlCursor;
    }
};

void BM_MgGameSelectFrameReachingANewGame(benchmark::State& state) {
    static GameSelectBenchWorld world;
    MgGameSelect& select = gMgSelectState.gameSelect;
    RunScreenFrames(state, world, [&select] {
        // The cursor has just moved on: this frame's previews see another game.
        select.cursor = gMgSelectNav[select.cursor][3];
        MgGameSelect_Update(&select);
        MgGameSelect_Draw(&select);
    });
}
BENCHMARK(BM_MgGameSelectFrameReachingANewGame)->Unit(benchmark::kMillisecond);

} // namespace
