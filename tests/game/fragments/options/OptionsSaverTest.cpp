// The options screen's screen saver: it starts after fifteen seconds of frames at either video rate,
// somewhere on the screen, and the list's buttons hide it and start the count again; its object
// shows the monster's picture on a quad only while it runs.

#include "../../GameFixtures.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/options/Options.h"
#include "game/graphics/Animation.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "game/graphics/GfxRecords.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using KorvaneTest::FrameList;

std::vector<const GfxVertex*> Quads(const std::vector<DisplayCommand>& list) {
    std::vector<const GfxVertex*> out;
    for (const DisplayCommand& c : list) {
        if ((c.w0 >> 24) == 0x01) {
            out.push_back(reinterpret_cast<const GfxVertex*>(static_cast<std::uintptr_t>(c.w1)));
        }
    }
    return out;
}

// The 128 x 128 picture goes in eight strips of sixteen rows, centred on the object with its top
// row up; nothing but the draw event draws, and nothing without a picture.
TEST(OptionsSaver, TheMonstersPictureIsAQuadOfEightStrips) {
    FrameList frame;
    std::vector<std::uint16_t> picture(128 * 128, 0xF801);
    gOptionsSaverPicture = nullptr;
    Options_DrawSaverQuad(2, nullptr);
    gOptionsSaverPicture = picture.data();
    Options_DrawSaverQuad(0, nullptr);
    EXPECT_TRUE(frame.Executed().empty());
    const DisplayCommand* mark = gDlCursor;
    Options_DrawSaverQuad(2, nullptr);
    const auto strips = Quads(frame.Since(mark));
    ASSERT_EQ(strips.size(), 8u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const GfxVertex* v = strips[static_cast<std::size_t>(k)];
        EXPECT_EQ(v[0].x, -64);
        EXPECT_EQ(v[1].x, 64);
        EXPECT_EQ(v[0].y, 64 - 16 * k);
        EXPECT_EQ(v[2].y, 48 - 16 * k);
        EXPECT_EQ(v[0].t, (16 * k) << 5);
        EXPECT_EQ(v[2].t, (16 * k + 16) << 5);
        EXPECT_EQ(v[1].s, 128 << 5);
        EXPECT_EQ(v[0].a, 255);
    }
    gOptionsSaverPicture = nullptr;
}

// Built hidden under the scene root; shown at the saver's place and turn while it runs, so the
// tree's walk draws the quad, and hidden again by a button.
TEST(OptionsSaver, TheSceneObjectIsHiddenUntilTheSaverRunsAndPlacedWhereItIs) {
    FrameList frame;
    std::vector<std::uint16_t> picture(128 * 128);
    gOptionsSaver = OptionsSaver{};
    gOptionsGeoLists[0] = gOptionsGeoLists[1] = 0;
    Options_BuildScene();
    EXPECT_EQ(gOptionsSceneRoot, nullptr) << "no lists: drawn from the scene root";
    ASSERT_EQ(gSceneRoot.firstChild, &gOptionsSaverObject.node);
    EXPECT_EQ(gOptionsSaverObject.node.flags & SCENE_NODE_ACTIVE, 0);
    // The model the object's geometry builds: a node naming the quad's draw routine.
    SceneNode model{};
    SceneGroup_Create(nullptr, &model);
    model.callback = Options_DrawSaverQuad;
    Obj_DetachModel(&gOptionsSaverObject);
    Obj_AttachModel(&gOptionsSaverObject, 0, -1, &model);
    gOptionsSaverPicture = picture.data();
    // The scene the root list builds: the lights of the object's id 0 over a link to the objects.
    SceneNode scene{};
    SceneGroup_Create(nullptr, &scene);
    SceneLightGroup lights{};
    SceneLightGroup_Create(nullptr, &lights, 0);
    SceneLink link{};
    SceneLink_Create(nullptr, &link, &gSceneRoot);
    SceneGroup_AddNode(&scene, &lights.node);
    SceneGroup_AddNode(&lights.node, &link.node);
    const auto frameQuads = [&] {
        Options_PlaceSaverObject(&gOptionsSaver, &gOptionsSaverObject);
        const DisplayCommand* mark = gDlCursor;
        Obj_DrawTree(&scene);
        return Quads(frame.Since(mark)).size();
    };
    EXPECT_EQ(frameQuads(), 0u) << "hidden before the saver runs";
    gOptionsSaver.running = 1;
    gOptionsSaver.position[0] = -100.0f;
    gOptionsSaver.position[1] = 37.0f;
    gOptionsSaver.position[2] = -579.0f;
    gOptionsSaver.rotation = 0xC000;
    EXPECT_EQ(frameQuads(), 8u);
    EXPECT_EQ(gOptionsSaverObject.position.x, -100.0f);
    EXPECT_EQ(gOptionsSaverObject.position.y, 37.0f);
    EXPECT_EQ(gOptionsSaverObject.position.z, -579.0f);
    EXPECT_EQ(static_cast<std::uint16_t>(gOptionsSaverObject.rotation.z), 0xC000);
    Options_UpdateSaver(&gOptionsSaver, PAD_BUTTON_A);
    EXPECT_EQ(frameQuads(), 0u) << "a button hides it again";
    gOptionsSaverPicture = nullptr;
    Scene_InitRoots();
}

TEST(OptionsSaver, StartsAfterFifteenSecondsOfIdleFramesAndTheListsButtonsHideIt) {
    for (const int fps : {60, 50}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        OptionsSaver saver{};
        int frames = 0;
        while (saver.running == 0 && frames < 2000) {
            // C buttons and START do not count as use of the list.
            Options_UpdateSaver(&saver, frames % 2 == 0 ? PAD_BUTTON_C_UP | PAD_BUTTON_START : 0);
            ++frames;
        }
        EXPECT_EQ(frames, fps * 15);
        EXPECT_EQ(saver.animation, 2);
        EXPECT_GE(saver.position[0], -320.0f);
        EXPECT_LT(saver.position[0], 320.0f);
        EXPECT_GT(saver.position[1], -240.0f);
        EXPECT_LE(saver.position[1], 240.0f);
        EXPECT_EQ(saver.position[2], -579.0f);
        Options_UpdateSaver(&saver, PAD_BUTTON_D_DOWN);
        EXPECT_EQ(saver.running, 0);
        EXPECT_EQ(saver.idleFrames, 0);
    }
    Video_SetFramesPerSecondForTests(0);
}

TEST(OptionsSaver, TheAnimationTakesTurnsAndMovesOnEachReturnToRest) {
    OptionsSaver saver{};
    saver.running = 1;
    saver.animation = 2;
    saver.position[2] = -579.0f;
    Options_SaverAnimationEnded(&saver);
    EXPECT_EQ(saver.animation, 0);
    const float x = saver.position[0];
    const float y = saver.position[1];
    Options_SaverAnimationEnded(&saver);
    EXPECT_EQ(saver.animation, 2);
    EXPECT_EQ(saver.position[0], x) << "only a return to 0 moves it";
    EXPECT_EQ(saver.position[1], y);
}

TEST(OptionsSaver, TheMonstersViewIsScaledByTheOverlaysFactorAndLooksFromAbove) {
    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / 4096));
    }
    SceneNode root{};
    SceneCamera camera{};
    camera.node.type = SCENE_CAMERA;
    root.firstChild = &camera.node;
    camera.target = Vec3f{5.0f, -7.0f, 11.0f};
    ModelView view{};
    view.cameraTree = &root;
    view.scale = 2.0f;
    gOptionsSaverScale = 0.75f;
    Options_SetUpSaverView(&view);
    EXPECT_FLOAT_EQ(view.scale, 1.5f);
    Vec3f eye{};
    Vec3f_AddPolar(&camera.target, &eye, 1820, 0, 1250.0f);
    EXPECT_FLOAT_EQ(camera.eye.x, eye.x);
    EXPECT_FLOAT_EQ(camera.eye.y, eye.y);
    EXPECT_FLOAT_EQ(camera.eye.z, eye.z);
    EXPECT_GT(camera.eye.y, camera.target.y) << "the eye is above the monster";
    gOptionsSaverScale = 0.0f;
    std::memset(gSineTable, 0, sizeof gSineTable);
}

TEST(OptionsSaver, TheMonstersAnimationTurnsOnlyAtItsEndWhileTheSaverRuns) {
    AnimRecord record{};
    record.frameCount = 3;
    SceneObject object{};
    ModelView view{};
    view.object = &object;
    OptionsSaver saver{};
    saver.animation = 2;
    const auto play = [&](std::int32_t frame) {
        object.animIndex = 2;
        object.animRecord = &record;
        object.animTime = frame << 16;
    };
    // Not running: an ended animation is left alone.
    play(2);
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 2);
    EXPECT_EQ(object.animRecord, &record);
    saver.running = 1;
    // Running but mid-way.
    play(1);
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 2);
    EXPECT_EQ(object.animRecord, &record);
    // At its end: the turn to rest, a new place, and the old animation stopped before the next.
    play(2);
    saver.position[2] = 0.0f;
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 0);
    EXPECT_EQ(saver.position[2], -579.0f);
    EXPECT_EQ(object.animRecord, nullptr) << "no loader here: the next animation cannot load";
    EXPECT_EQ(object.animIndex, -1);
    // Without a model nothing turns.
    view.object = nullptr;
    Options_StepSaverMonster(&saver, &view);
    EXPECT_EQ(saver.animation, 0);
}

} // namespace
