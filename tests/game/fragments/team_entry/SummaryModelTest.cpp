// The summary panel's model view over a synthetic model archive, with the model loader's thread
// answering: a stored hue change shows the creature again without restarting its animation.

#include "../ui_library/UiDrawingFixture.h"

#include "game/core/Application.h"
#include "game/fragments/team_entry/TeamEntry.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/Messages.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"
#include "port/runtime/CodeAddresses.h"
#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Species 2's model names curve 1, which the curve archive holds.
constexpr std::uint8_t kSpecies = 2;

std::int32_t sHueChanges = 0;
ModelHeader* sLoadedHeader = nullptr;

void* LoadedHeader(std::int32_t, std::int32_t) {
    return sLoadedHeader;
}

std::int32_t StoreChoice(const MonRecord*, const PadState*) {
    return sHueChanges > 0 ? sHueChanges-- : 0;
}

class SummaryModel : public UiDrawingTest {
  protected:
    SummaryModel() {
        std::vector<Bytes> models;
        for (std::uint16_t s = 0; s < 4; ++s) {
            models.push_back(ModelBlobFile(s));
        }
        PutAsset(6, ArchiveFile(models, 3));
        PutAsset(7, SparseArchive(4, {{kSpecies, ArchiveFile({CurveBlock(), CurveBlock(0x2000)}, 0)}}, ArchiveFile({}, 0)));
        PutAsset(5, ArchiveFile({Pattern(48)}, 0));
        PutAsset(14, ArchiveFile({Pattern(16)}, 0));
        Load([] { Message_LoadGroup(15); });
        mApp.Hue_StoreChoice = StoreChoice;
        Game_InstallApplication(&mApp);
        gTeamEntryState = TeamEntryState{};
        mList = UiLib_CreateDirtyRects(mArena.Get(), 1, 28);
    }
    ~SummaryModel() override {
        Game_InstallApplication(nullptr);
        sHueChanges = 0;
        sLoadedHeader = nullptr;
        gTeamEntryState = TeamEntryState{};
        Model_ResetForTests();
        ModelView_ResetForTests();
        ModelHeaderCache_ResetForTests();
        Port::ResetVblobsForTests();
    }
    void Body(SceneObject& object);
    void Frame() {
        UiLib_BeginDirtyFrame(mList);
        Summary_Update(&mPanel, mList);
        UiLib_ResolveDirtyRects(mList);
    }

    GameApplication mApp{};
    MonSummaryPanel mPanel{};
    UiPartySlot mEntry{};
    TestArena mArena{16 * 1024};
    UiDirtyRectList* mList = nullptr;
};

TEST_F(SummaryModel, AStoredHueShowsTheCreatureAgainWithoutRestartingItsAnimation) {
    const Vec3f zero{0, 0, 0};
    const Vec3s none{0, 0, 0};
    const Vec3f one{1, 1, 1};
    SceneObject object{};
    SceneNode_CreateObject(nullptr, &object, -1, &zero, &none, &one);
    RunOnGameThread([&] {
        Model_InitSystem();
        Model_InitSystem2();
        ModelLoader_StartThread();
        Body(object);
        // The header no longer points at the body's part and animation list.
        if (sLoadedHeader != nullptr) {
            sLoadedHeader->parts = nullptr;
            sLoadedHeader->partCount = 0;
            sLoadedHeader->animations = nullptr;
            sLoadedHeader->animCount = 0;
        }
        Summary_Init(&mPanel, nullptr, nullptr);
        ModelLoader_StopThreadForTests();
    });
}

void SummaryModel::Body(SceneObject& object) {
    ModelLoader* loader = ModelLoader_Create(MODEL_LOADER_MODELS);
    ModelView* view = ModelView_Create(loader, 56, 56);
    ASSERT_NE(view, nullptr);
    view->object = &object;
    Summary_Init(&mPanel, nullptr, view);
    mEntry.monster.species = kSpecies;
    mEntry.monster.level = 30;
    // The creature's model is in the loader, so showing it is answered at once. Its one part takes
    // the loaded header, whose animation 1 (the one model views play) is the species' curve 1.
    ModelLoader_Request(loader, kSpecies, Species_ComputeHue(&mEntry.monster), 0);
    ModelLoader_Wait(loader);
    sLoadedHeader = loader->currentModel;
    ASSERT_NE(sLoadedHeader, nullptr);
    SceneModelPart part{};
    SceneNode_InitHeader(&part.node, SCENE_MODEL_PART);
    Model_SetHeaderSource(&part.node, reinterpret_cast<std::uintptr_t>(&LoadedHeader));
    SceneNode* parts[1] = {&part.node};
    std::uint64_t animations[2] = {1, 1};
    sLoadedHeader->parts = parts;
    sLoadedHeader->partCount = 1;
    sLoadedHeader->animations = animations;
    sLoadedHeader->animCount = 2;
    const UiRect at{100, 100, 117, 40};
    Summary_Show(&mPanel, 0, &mEntry, SUMMARY_KIND_VIEW, nullptr, &at, &at, 146);
    for (int i = 0; i < 10 && !(mPanel.state == SUMMARY_INPUT && mPanel.modelCountdown == 0); ++i) {
        Frame();
    }
    ASSERT_EQ(mPanel.state, SUMMARY_INPUT);
    ASSERT_NE(object.animRecord, nullptr) << "the creature's curve plays";
    // Well into the curve: showing the creature again would start it over.
    object.animTime = 9 << 16;
    sHueChanges = 1;
    Frame();
    EXPECT_EQ(sHueChanges, 0) << "the hue store was asked";
    EXPECT_NE(object.animRecord, nullptr);
    EXPECT_GE(object.animTime, 9 << 16) << "the animation went on from its frame";
    EXPECT_LT(object.animTime, 10 << 16);
}

} // namespace
} // namespace KorvaneTest
