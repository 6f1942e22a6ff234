// The summary bars' card models on the game's model loader, its thread answering: loads that stay
// pending across frames, cells drawn only into an existing frame buffer, the game's random state and
// effect clocks left as they were, the look of a card fainted before the battle, replacing and
// freeing, and the display-list room a model needs.

#include "port/enhancements/CardModels.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/core/RomAssetTable.h"
#include "game/core/Segments.h"
#include "game/fragments/battle/BattleState.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneGraph.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/Exchange.h"
#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameLibrary.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Timers.h"

#include "../../game/LoaderFixture.h"
#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace KorvaneTest {
namespace {

constexpr std::uint32_t kModelAsset = 6;
constexpr std::uint32_t kCurveAsset = 7;
constexpr std::uint32_t kLayoutSegment = 6;
constexpr std::uint32_t kCaptureAddress = 0x80100000u;
constexpr std::int32_t kTarget = 7;
constexpr std::uint16_t kCurveFrames = 5;
constexpr std::uint64_t kPipeSync = 0xE7000000u;
constexpr std::uint64_t kSetFb = 0x21000000u;
constexpr std::uint64_t kResetFb = 0x22000000u;

std::vector<SceneObject*> sObjects;
std::vector<SceneCamera*> sCameras;

// The scene layout's callback: remembers the nodes, then lets the model view capture its object.
int32_t CaptureNode(int32_t event, SceneNode* node) {
    if (event == 0 && node->type == SCENE_CAMERA) {
        sCameras.push_back(reinterpret_cast<SceneCamera*>(node));
    } else if (event == 0 && node->type == SCENE_OBJECT) {
        sObjects.push_back(reinterpret_cast<SceneObject*>(node));
    }
    return ModelView_CaptureObject(event, node);
}

std::uint32_t Op(std::uint32_t opcode, std::uint32_t low = 0) {
    return opcode << 24 | (low & 0xFFFFFFu);
}

std::uint32_t HiLo(int hi, int lo) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(hi)) << 16 | static_cast<std::uint16_t>(lo);
}

std::uint64_t Corner(int x, int y) {
    return static_cast<std::uint64_t>(x * 4 & 0xFFF) << 12 | static_cast<std::uint64_t>(y * 4 & 0xFFF);
}

class CardModels : public LoaderTest {
  protected:
    CardModels() {
        std::vector<Bytes> models;
        for (std::uint16_t s = 0; s < 4; ++s) {
            models.push_back(s == 2 ? ModelBlobFile(s, 0x300, 3, true) : ModelBlobFile(s));
        }
        PutAsset(kModelAsset, ArchiveFile(models, kModelBlobSlot));
        // Curves of five frames (the record's frame count at its byte 10).
        Bytes curve = CurveBlock();
        PutBe16(curve, 0x10 + 10, kCurveFrames);
        PutAsset(kCurveAsset, SparseArchive(4, {{2, ArchiveFile({curve, curve}, 0)}}, ArchiveFile({}, 0)));
        PutAsset(5, ArchiveFile({Pattern(48)}, 0));
        PutAsset(14, ArchiveFile({Pattern(16)}, 0));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);

        // The model viewer's scene layout, in host order: a group holding a camera that holds the
        // object, both passed to the capture callback.
        const std::vector<std::uint32_t> words = {
            0x09000000u, 0x05000000u,
            Op(0x0B, 45), HiLo(0, 0), HiLo(320, 240), HiLo(0, 0), HiLo(0, 0), HiLo(0, 1000),
            Op(0x08), kCaptureAddress, 0,
            0x05000000u,
            Op(0x1F, 0), 0, 0, 0, HiLo(100, 100), HiLo(100, 0),
            Op(0x08), kCaptureAddress, 0,
            0x06000000u, 0x06000000u, 0x02000000u, 0};
        mLayout.resize(words.size() * 4);
        std::memcpy(mLayout.data(), words.data(), mLayout.size());
        Segment_Set(kLayoutSegment, mLayout.data(), mLayout.size());
        gModelViewGeoList = kLayoutSegment << 24;

        mCodes[0] = {0, kCaptureAddress, reinterpret_cast<GameFunction>(&CaptureNode)};
        mTables.codeAddresses = mCodes;
        mTables.codeAddressCount = 1;
        mTables.displayCommandType = -1;

        for (int i = 0; i < 3; ++i) {
            mRecords[i].species = 2;
        }
        mSides[0].cardCount = 2;
        mSides[0].cards[0].flags = TRACKED_KNOWN | TRACKED_CHOSEN;
        mSides[0].cards[1].flags = TRACKED_KNOWN | TRACKED_CHOSEN | TRACKED_FAINTED;
        mSides[0].cards[1].faintFrames = -1;
        sObjects.clear();
        sCameras.clear();
    }
    ~CardModels() override {
        Port::Enhancements::SetSummaryBarsTarget(0, 0);
        gModelViewGeoList = 0;
        Segment_Clear(kLayoutSegment);
        Model_ResetForTests();
        ModelView_ResetForTests();
        ModelHeaderCache_ResetForTests();
        Port::ResetVblobsForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
    }

    void PutAsset(std::uint32_t asset, const Bytes& file) {
        PutBe32(mTable, 4 * asset, mRom.Add(file));
    }

    // The body runs with the model system, the loader thread and a frame's display list; every model
    // is freed before the thread stops.
    void Run(const std::function<void()>& body) {
        RunOnGameThread([&] {
            Port_InstallGameTables(&mTables);
            RomAssetTable_Load();
            Model_InitSystem();
            Model_InitSystem2();
            Gfx_CreateDynamicBuffers(0x10000, 1);
            ModelLoader_StartThread();
            body();
            CardModel_FreeAll();
            ModelLoader_StopThreadForTests();
        });
    }

    // Blocks the game's main thread for about a retrace, so that the loader thread answers.
    static void NextFrame() {
        MessageQueue queue{};
        std::uint64_t cell = 0;
        port_osCreateMesgQueue(&queue, &cell, 1);
        port_osSetTimer(nullptr, PORT_TICKS_PER_RETRACE, 0, &queue, 1);
        Port_RecvMesg64(&queue, nullptr, 1);
    }

    // The commands one draw of every model wrote.
    std::vector<DisplayCommand> Draw(const CardModelActor* actors = nullptr) {
        const DisplayCommand* mark = gDlCursor;
        CardModel_DrawAll(mSides, actors);
        return {mark, static_cast<const DisplayCommand*>(gDlCursor)};
    }

    Bytes mTable = Bytes(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START);
    std::vector<std::uint8_t> mLayout;
    CodeAddressEntry mCodes[1] = {};
    GameTables mTables{};
    MonRecord mRecords[3] = {};
    TrackedSide mSides[2] = {};
};

std::size_t Count(const std::vector<DisplayCommand>& list, std::uint64_t w0, std::uint64_t w1) {
    std::size_t n = 0;
    for (const DisplayCommand& c : list) {
        n += c.w0 == w0 && c.w1 == w1 ? 1 : 0;
    }
    return n;
}

// Models load while no frame buffer exists, yet nothing is drawn; once it exists each model clears
// and draws its own cell between the frame-buffer commands, and the game's random state and effect
// clocks are what they were. A card fainted before the battle is still and grey at once.
TEST_F(CardModels, LoadedModelsDrawIntoTheirCellsOnceTheFrameBufferExists) {
    Run([&] {
        CardModel_Request(0, 0, &mRecords[0]);
        CardModel_Request(0, 1, &mRecords[1]);
        ASSERT_EQ(sObjects.size(), 2u);
        ASSERT_EQ(sCameras.size(), 2u);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(Draw().empty()) << "no frame buffer yet, frame " << frame;
            NextFrame();
        }
        EXPECT_EQ(CardModel_IsReady(0, 0), 0) << "loaded, but there is nothing to draw into";

        Port::Enhancements::SetSummaryBarsTarget(0, kTarget);
        EXPECT_EQ(CardModel_IsReady(0, 0), 1);
        EXPECT_EQ(CardModel_IsReady(0, 1), 1);
        EXPECT_EQ(CardModel_IsReady(1, 0), 0);
        Random_LibSetSeed(12345);
        gEffectClock = 500;
        Gfx_UpdateEffectPhases();
        const EffectPhases phases = gEffectPhases;

        const std::vector<DisplayCommand> list = Draw();
        ASSERT_GE(list.size(), 4u);
        EXPECT_EQ(list[0].w0, kPipeSync);
        EXPECT_EQ(list[1].w0, kSetFb);
        EXPECT_EQ(list[1].w1, static_cast<std::uint64_t>(kTarget));
        EXPECT_EQ(list[list.size() - 2].w0, kPipeSync);
        EXPECT_EQ(list.back().w0, kResetFb);
        EXPECT_EQ(Count(list, 0xF7000000u, 0x31D931D9u), 2u) << "one cell clear per model";
        for (int j = 0; j < 2; ++j) {
            EXPECT_EQ(Count(list, 0xF6000000u | Corner(160 * j + 159, 159), Corner(160 * j, 0)), 1u) << j;
            EXPECT_EQ(sCameras[j]->x, 160 * j);
            EXPECT_EQ(sCameras[j]->width, 160);
            EXPECT_EQ(sCameras[j]->height, 160);
            EXPECT_FLOAT_EQ(sCameras[j]->persp.fov, 30.0f);
        }
        EXPECT_EQ(Random_LibGetSeed(), 12345u);
        EXPECT_EQ(gEffectClock, 500);
        EXPECT_EQ(std::memcmp(&gEffectPhases, &phases, sizeof phases), 0);

        EXPECT_EQ(sObjects[0]->primColor & 0xFF, 0u) << "a chosen card without a status is not tinted";
        EXPECT_EQ(sObjects[1]->primColor, 0x808080B2u) << "grey at 0.7";
        EXPECT_EQ(sObjects[1]->animSpeed, 0) << "still";
    });
}

// Without a scene the slot stays empty. The same record asks nothing again; another record
// replaces the model, even while its load is pending; requests outside the slots or without a
// record do nothing; freeing leaves no model.
TEST_F(CardModels, OnlyAnotherRecordReplacesAModelAndFreeingLeavesNone) {
    Run([&] {
        Port::Enhancements::SetSummaryBarsTarget(0, kTarget);
        const std::uint32_t layout = gModelViewGeoList;
        gModelViewGeoList = 0;
        CardModel_Request(0, 0, &mRecords[0]);
        NextFrame();
        Draw();
        EXPECT_EQ(CardModel_IsReady(0, 0), 0) << "no scene, no model";
        gModelViewGeoList = layout;
        CardModel_Request(0, 0, &mRecords[0]);
        CardModel_Request(0, 0, &mRecords[0]);
        EXPECT_EQ(sObjects.size(), 1u) << "already shown";
        CardModel_Request(0, 0, &mRecords[2]);
        EXPECT_EQ(sObjects.size(), 2u) << "replaced while the first load was pending";
        CardModel_Request(-1, 0, &mRecords[0]);
        CardModel_Request(2, 0, &mRecords[0]);
        CardModel_Request(0, 6, &mRecords[0]);
        CardModel_Request(0, 1, nullptr);
        EXPECT_EQ(sObjects.size(), 2u);
        NextFrame();
        Draw();
        EXPECT_EQ(CardModel_IsReady(0, 0), 1);
        EXPECT_EQ(CardModel_IsReady(0, 1), 0);
        CardModel_Free(0, 0);
        EXPECT_EQ(CardModel_IsReady(0, 0), 0);
        EXPECT_TRUE(Draw().empty()) << "nothing loaded, nothing drawn";
        CardModel_Request(0, 1, &mRecords[1]);
        CardModel_FreeAll();
        EXPECT_EQ(CardModel_IsReady(0, 1), 0) << "freed while its load was pending";
    });
}

// A model is skipped for the frame when the display list has less than 64 KiB left.
TEST_F(CardModels, AModelNeedsRoomInTheDisplayList) {
    Run([&] {
        Port::Enhancements::SetSummaryBarsTarget(0, kTarget);
        CardModel_Request(0, 0, &mRecords[0]);
        NextFrame();
        ASSERT_EQ(Count(Draw(), 0xF7000000u, 0x31D931D9u), 1u);
        const std::uint32_t free = Gfx_DisplayListSpaceLeft();
        ASSERT_GT(free, static_cast<std::uint32_t>(CARD_MODEL_LIST_ROOM));
        ASSERT_NE(Gfx_AllocDynamic(free - CARD_MODEL_LIST_ROOM + 64), nullptr);
        const std::vector<DisplayCommand> list = Draw();
        EXPECT_EQ(Count(list, 0xF7000000u, 0x31D931D9u), 0u);
        ASSERT_EQ(list.size(), 4u) << "only the frame-buffer commands";
        EXPECT_EQ(list[1].w0, kSetFb);
        EXPECT_EQ(list[3].w0, kResetFb);
    });
}

// The pose follows the card's look, and borrows the battle actor's sleep, freeze and faint
// animations when the actor shows the card; a faint waits until the actor plays it.
TEST_F(CardModels, ThePoseFollowsTheLookAndTheActorsAnimations) {
    constexpr std::int16_t kOwn = 2;
    const CardModelActor actor{0, 2, 0, kOwn, -1, 0, kOwn, -1, 6, kOwn, -1};
    const CardModelActor none{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    struct Case {
        const char* name;
        std::uint8_t flags;
        std::uint8_t status;
        std::int16_t actorAnimation; // -1: no actor shows the card
        std::int16_t animation;
        std::int32_t speed;
    };
    constexpr std::uint8_t kChosen = TRACKED_KNOWN | TRACKED_CHOSEN;
    const Case cases[] = {
        {"idle", kChosen, 0, -1, 1, 0x10000},
        {"poisoned runs at half speed", kChosen, 2, -1, 1, 0x8000},
        {"asleep with the actor's sleep", kChosen, 1, 0, kOwn, 0x10000},
        {"asleep without an actor idles", kChosen, 1, -1, 1, 0x10000},
        {"frozen on the actor's freeze", kChosen, 5, 0, kOwn, 0},
        {"frozen without an actor stops", kChosen, 5, -1, 1, 0},
        {"brought but not chosen stops", TRACKED_KNOWN, 0, -1, 1, 0},
        {"fainting waits for the actor", kChosen | TRACKED_FAINTED, 0, 0, 1, 0x10000},
        {"fainting with the actor", kChosen | TRACKED_FAINTED, 0, kOwn, kOwn, 0x10000},
    };
    Run([&] {
        Port::Enhancements::SetSummaryBarsTarget(0, kTarget);
        mSides[0].cardCount = 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            mSides[0].cards[0].flags = c.flags;
            mSides[0].cards[0].status = c.status;
            mSides[0].cards[0].faintFrames = 0;
            CardModelActor actors[2] = {actor, none};
            actors[0].animation = c.actorAnimation;
            if (c.actorAnimation < 0) {
                actors[0] = none;
            }
            CardModel_Free(0, 0);
            CardModel_Request(0, 0, &mRecords[0]);
            NextFrame();
            Draw(actors);
            ASSERT_EQ(CardModel_IsReady(0, 0), 1);
            const SceneObject* object = sObjects.back();
            EXPECT_EQ(object->animIndex, c.animation);
            EXPECT_EQ(object->animSpeed, c.speed);
            if (c.status == 5 && c.actorAnimation >= 0) {
                EXPECT_EQ(object->animTime, 6 << 16) << "held on the freeze frame";
            }
            if ((c.flags & TRACKED_FAINTED) != 0) {
                EXPECT_EQ(object->primColor & 0xFF, 0u) << "not grey before the faint is done";
            }
        }
    });
}

// Once the actor plays its faint the model plays it too, then stops grey at 0.7 when it has ended.
TEST_F(CardModels, AFaintPlaysWithTheActorAndEndsStillAndGrey) {
    const CardModelActor actors[2] = {{0, 2, 2, 2, -1, 0, -1, -1, 6, -1, -1},
                                      {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    Run([&] {
        Port::Enhancements::SetSummaryBarsTarget(0, kTarget);
        mSides[0].cardCount = 1;
        mSides[0].cards[0].flags = TRACKED_KNOWN | TRACKED_CHOSEN | TRACKED_FAINTED;
        mSides[0].cards[0].faintFrames = 0;
        CardModel_Request(0, 0, &mRecords[0]);
        NextFrame();
        Draw(actors);
        SceneObject* object = sObjects.back();
        ASSERT_EQ(object->animIndex, 2);
        Draw(actors);
        EXPECT_EQ(object->animSpeed, 0x10000) << "fainting";
        EXPECT_EQ(object->primColor & 0xFF, 0u) << "not grey while fainting";
        // Where the scene's stepping leaves the faint's last frame.
        object->animTime = (kCurveFrames - 1) << 16;
        Draw(actors);
        EXPECT_EQ(object->animSpeed, 0) << "stopped at the end";
        EXPECT_EQ(object->primColor, 0x808080B2u);
        EXPECT_EQ(object->animIndex, 2) << "held on the faint";
    });
}

// In a battle frame the hook shows the card a transformed card copied, and the card's own record
// again once it is no longer transformed; with the bars off it asks for no model.
TEST_F(CardModels, TheBattleHookShowsTheCopiedCardWhileTransformed) {
    auto setup = std::make_unique<BattleSetup>();
    std::memset(setup.get(), 0, sizeof *setup);
    setup->sides[0].roster[0].species = 2;
    gBattle.sides[0] = &setup->sides[0];
    mRecords[2].species = 3;
    Port::Enhancements::ResetBattleTrackerForTests();
    BattleTracker& t = gBattleTracker;
    t.active = 1;
    t.sides[0].cardCount = 1;
    t.sides[0].cards[0].flags = TRACKED_KNOWN | TRACKED_CHOSEN | TRACKED_TRANSFORMED;
    t.transformTargets[0][0] = &mRecords[2];
    Run([&] {
        Port::Enhancements::SetSummaryBarsTarget(0, kTarget);
        {
            const ScopedEnv off{"PORT_SUMMARY_BARS", "0"};
            Enh_DrawCardModels();
            EXPECT_TRUE(sObjects.empty());
        }
        const ScopedEnv on{"PORT_SUMMARY_BARS", "1"};
        Enh_DrawCardModels();
        NextFrame();
        Enh_DrawCardModels();
        ASSERT_EQ(sObjects.size(), 1u);
        EXPECT_EQ(sObjects[0]->species, 3) << "the copied card";
        EXPECT_EQ(CardModel_IsReady(0, 0), 1);

        t.sides[0].cards[0].flags &= static_cast<std::uint8_t>(~TRACKED_TRANSFORMED);
        Enh_DrawCardModels();
        NextFrame();
        Enh_DrawCardModels();
        ASSERT_EQ(sObjects.size(), 2u);
        EXPECT_EQ(sObjects[1]->species, 2) << "its own record again";
    });
    Port::Enhancements::ResetBattleTrackerForTests();
    gBattle = BattleContext{};
}

} // namespace
} // namespace KorvaneTest
