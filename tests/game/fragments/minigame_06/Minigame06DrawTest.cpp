// Mini-game 6's presentation with the frame's display list recorded: the camera's eased moves, the
// HUD's anchors from the round reset through the start, the first finish and the race's end (none
// of it in demo play), the runners' models by state, dust tints and life, the traps' colours and
// alpha by state, the item icons, the opening screen's figures and the tuning menu's items.

#include "Minigame06Fixture.h"
#include "Minigame06Tables.h"

#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgCountdown.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/SceneGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace KorvaneTest {
namespace {

using Anchors = std::array<std::array<std::int32_t, 2>, MG06_HUD_ANCHORS>;

// Gives the drawing tests a whole-set view of the HUD anchors and a way to advance the HUD by
// frames. The anchors move only as the HUD is drawn, so a test that wants a slide to progress has
// to call DrawHud.
class Mg06DrawTest : public Mg06Test {
  protected:
    // The trap test leaves this global pointing at objects of its own; clearing it keeps a later
    // test from starting with a stale one.
    ~Mg06DrawTest() override { gSceneDraw.object = nullptr; }
    // Copies the anchors into a plain array of x, y pairs, so one comparison covers the whole
    // layout.
    static Anchors AnchorsNow() {
        Anchors out{};
        for (int k = 0; k < MG06_HUD_ANCHORS; ++k) {
            out[k] = {gMg06.anchors[k].x, gMg06.anchors[k].y};
        }
        return out;
    }
    static void DrawHud(int frames) {
        for (int f = 0; f < frames; ++f) {
            Mg06_DrawHud();
        }
    }
};

TEST_F(Mg06DrawTest, TheCameraEasesFromWhereItIsToItsTarget) {
    Begin();
    SceneCamera camera{};
    const Vec3f eye{0.0f, 1049.5f, 553.0f}, target{0.0f, 30.0f, 30.0f};
    // Only the destination is given: the move starts from where Begin() left the camera, which the
    // halfway values put at x 120 and y 430, as (120 + 0) / 2 = 60 and (430 + 1049.5) / 2 =
    // 739.75.
    Mg06_MoveCamera(80, &eye, &target);
    struct Step {
        int frames;
        float eyeX, eyeY;
    };
    // e = (1 - cos(180 x c / d)) / 2: a quarter of the way at 80 / 3 frames, halfway at 40.
    for (const Step s : {Step{1, 119.95374f, 430.23822f}, Step{39, 60.0f, 739.75f}, Step{40, 0.0f, 1049.5f},
                         Step{5, 0.0f, 1049.5f}}) {
        // The steps add up, so the checks fall at frames 1, 40, 80 and 85. The last one shows that
        // the camera holds its end position after the move's 80 frames instead of easing back
        // along the cosine.
        for (int f = 0; f < s.frames; ++f) {
            Mg06_CameraCallback(2, &camera.node);
        }
        EXPECT_NEAR(camera.eye.x, s.eyeX, 1e-2f);
        EXPECT_NEAR(camera.eye.y, s.eyeY, 1e-2f);
    }
    EXPECT_FLOAT_EQ(camera.target.z, 30.0f);
    EXPECT_EQ(gMg06.cameraNode, &camera);

    // The results' move goes to the winners, or to everybody when nobody won.
    Place();
    // The runners stand at x 0, 100, 200 and 300, so winners 1 and 3 average 200 while all four
    // average 150. The two cases can therefore be told apart by the target's x alone: 290 against
    // 240.
    for (int i = 0; i < 4; ++i) {
        gMg06.runnerObjs[i]->node.position = Vec3f{100.0f * static_cast<float>(i), 0.0f, 10.0f};
    }
    gMg06.runnerObjs[1]->flags |= MG06_RUNNER_WINNER;
    gMg06.runnerObjs[3]->flags |= MG06_RUNNER_WINNER;
    Mg06_MoveCameraToWinners();
    EXPECT_EQ(gMg06.cameraMove.duration, 60);
    EXPECT_FLOAT_EQ(gMg06.cameraMove.endEye.x, 200.0f - 200.0f);
    EXPECT_FLOAT_EQ(gMg06.cameraMove.endTarget.x, 200.0f + 90.0f);
    EXPECT_FLOAT_EQ(gMg06.cameraMove.endEye.z, 90.0f);
    gMg06.runnerObjs[1]->flags &= ~MG06_RUNNER_WINNER;
    gMg06.runnerObjs[3]->flags &= ~MG06_RUNNER_WINNER;
    Mg06_MoveCameraToWinners();
    EXPECT_FLOAT_EQ(gMg06.cameraMove.endTarget.x, 150.0f + 90.0f);
}

TEST_F(Mg06DrawTest, TheHudSlidesInAtTheStartLosesItsLapCounterAtTheFirstFinishAndRanksAtTheEnd) {
    mSession->humans = 0x01;
    Begin();
    Place();
    // These are the starting places after the reset: a column 64 apart for the four players, and
    // the lap counter last, at x 320.
    EXPECT_EQ(AnchorsNow(), (Anchors{{{114, 240}, {114, 304}, {114, 368}, {114, 432}, {320, 86}}}));
    // The countdown's last step.
    gMg06Game.onCount(&gMg06.run, MG_COUNT_LAST_STEP);
    DrawHud(20);
    // The lap counter slides from 320 to 156, and (320 + 156) / 2 = 238.
    EXPECT_EQ(gMg06.anchors[4].x, 238) << "halfway after 20 of 40 frames";
    DrawHud(20);
    EXPECT_EQ(AnchorsNow(), (Anchors{{{110, 79}, {110, 94}, {110, 109}, {110, 124}, {156, 86}}}));

    // Setting the count by hand finishes one runner without running a race; Mg06_CheckFinish then
    // has a first finisher to react to.
    gMg06.runners[2].lapsRemaining = 0;
    Mg06_CheckFinish();
    DrawHud(20);
    EXPECT_EQ(gMg06.anchors[4].x, -70);
    EXPECT_EQ(gMg06.anchors[0].y, 79) << "the rank column stays";

    std::int32_t flags[4];
    std::int32_t timer = 0;
    // Called for its effect on the anchors: the flags and timer it fills in are not looked at. The
    // rank column then becomes a row at y 198, 52 apart, while the lap counter stays out at -70.
    gMg06Game.winners(&gMg06.run, flags, &timer);
    DrawHud(20);
    EXPECT_EQ(AnchorsNow(), (Anchors{{{64, 198}, {116, 198}, {168, 198}, {220, 198}, {-70, 86}}}));

    // Demo play draws no HUD and moves none of it.
    mSession->kind = MG_KIND_DEMO;
    // The round is begun again after the kind is changed, which puts the anchors back at their
    // starting places; the 320 checked below is that reset value.
    Begin();
    Place();
    gMg06Game.onCount(&gMg06.run, MG_COUNT_LAST_STEP);
    // Marks the display list here, so that Written() holds only what the HUD calls add.
    Mark();
    DrawHud(40);
    EXPECT_TRUE(Written().empty());
    EXPECT_EQ(gMg06.anchors[4].x, 320);
}

TEST_F(Mg06DrawTest, RunnersShowTheirDashingModelWhileDashingAndTheRunningOneOtherwise) {
    Begin();
    // Entries 0 to 3 are the running models and 4 to 7 the dashing ones, so runner 2 owns
    // models[2] and models[6]. They are registered before Place(), after which the running model
    // is already the runner's first child.
    std::array<SceneNode, 8> models{};
    for (int p = 0; p < 4; ++p) {
        SceneGroup_Create(nullptr, &models[p]);
        SceneGroup_Create(nullptr, &models[4 + p]);
        gMg06.runModels[p] = &models[p];
        gMg06.dashModels[p] = &models[4 + p];
    }
    Place();
    gMg06.run.state = MG_RUN_PLAY;
    MgObj* obj = gMg06.runnerObjs[2];
    EXPECT_EQ(obj->node.node.firstChild, &models[2]);
    gMg06.runners[2].dashFrames = 3;
    // Drops the sounds recorded so far, so the comparison below proves that starting the dash
    // plays exactly one effect.
    mEffects.clear();
    Mg06_AnimateRunner(obj);
    EXPECT_EQ(obj->node.node.firstChild, &models[6]);
    EXPECT_EQ(Effects(), std::vector<std::int32_t>{MG06_SOUND_DASH});
    gMg06.runners[2].dashFrames = 0;
    Mg06_AnimateRunner(obj);
    EXPECT_EQ(obj->node.node.firstChild, &models[2]);
    // Its shadow lies under it, long while running, round while dashing.
    const MgObj* shadow = gMg06.shadowObjs[2];
    ASSERT_NE(shadow, nullptr);
    EXPECT_FLOAT_EQ(shadow->node.position.x, obj->node.position.x);
    EXPECT_FLOAT_EQ(shadow->node.position.y, 0.0f);
    EXPECT_FLOAT_EQ(shadow->node.scale.y, 5.28f);
    // With both the finished flag and a dash frame set, the model stays the running one, yet the
    // shadow still takes the smaller scale: 5.28 x 0.48 = 2.5344.
    obj->flags |= MG06_RUNNER_FINISHED;
    gMg06.runners[2].dashFrames = 1;
    Mg06_AnimateRunner(obj);
    EXPECT_EQ(obj->node.node.firstChild, &models[2]) << "a finished runner runs on its running model";
    EXPECT_FLOAT_EQ(shadow->node.scale.y, 2.5344f);
}

TEST_F(Mg06DrawTest, DustIsTintedAfterATrapPlayersThreeAndFourSharingATintAndFadesOverItsLife) {
    struct Case {
        std::int32_t tint, age;
        std::uint32_t colour;
    };
    // The colour's low byte is its alpha. Age 3 is half of the six-frame life, so it falls from
    // 0xFF to 0x80 while the tint's own colour is unchanged.
    const Case cases[] = {
        {0, 0, 0xC8AA82FFu}, {1, 0, 0x8C8CC8FFu}, {2, 0, 0x8CC88CFFu},
        {3, 0, 0xDC8C8CFFu}, {4, 0, 0xDC8C8CFFu}, {0, 3, 0xC8AA8280u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mg06_DustColour(c.tint, c.age), c.colour) << c.tint << " at " << c.age;
    }

    Begin();
    Place();
    MgObj* runner = gMg06.runnerObjs[3];
    gMg06.runners[3].speed = 1e6f;
    // The flag is what selects a tint: runner 3 with it set spawns dust of tint 3 + 1 = 4, and
    // without it tint 0. The first one spawned is the pool's head, so the tinted one comes first.
    runner->flags |= MG06_RUNNER_LAID;
    Mg06_SpawnDust(runner);
    runner->flags &= ~MG06_RUNNER_LAID;
    Mg06_SpawnDust(runner);
    ASSERT_EQ(gMg06.dustPool.used, 2);
    MgObj* tinted = gMg06.dustPool.head;
    MgObj* plain = tinted->next;
    EXPECT_EQ(static_cast<Mg06Dust*>(tinted->extra)->tint, 4);
    EXPECT_EQ(static_cast<Mg06Dust*>(plain->extra)->tint, 0);
    EXPECT_LT(tinted->age, 2) << "a random start below truncate(6 / 4) + 1";
    EXPECT_FLOAT_EQ(Mg06_Motion(tinted).y, 5.0f);
    // The random starting ages can be 0 or 1, so both are set to 0 to make the two pieces of dust
    // expire on the same update.
    tinted->age = plain->age = 0;
    const float s0 = tinted->node.scale.x, p0 = plain->node.scale.x;
    MgObj_UpdateAll(&gMg06.dustPool);
    EXPECT_FLOAT_EQ(tinted->node.scale.x, s0 * 1.05f);
    EXPECT_FLOAT_EQ(plain->node.scale.x, p0 * 1.06f);
    EXPECT_FLOAT_EQ(Mg06_Motion(tinted).y, 5.0f * 0.95f);
    // Five more updates make six in all, with both still alive. The seventh update frees them.
    for (int f = 1; f < 6; ++f) {
        MgObj_UpdateAll(&gMg06.dustPool);
    }
    EXPECT_EQ(gMg06.dustPool.used, 2);
    MgObj_UpdateAll(&gMg06.dustPool);
    EXPECT_EQ(gMg06.dustPool.used, 0) << "gone at six frames";
}

TEST_F(Mg06DrawTest, ATrapIsDrawnInItsOwnersColoursWithAnAlphaByItsState) {
    ASSERT_TRUE(InstallImageGroup(MG06_GROUP_TRAP, {MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2), MakeImage(8, 8, 0, 2),
                                                    MakeImage(8, 8, 0, 2)}));
    Begin();
    MgObj* trap = MgObj_Alloc(&gMg06.trapPool, &Mg06_TrapUpdate);
    auto* record = static_cast<Mg06Trap*>(trap->extra);
    record->owner = 2;
    // 18 is past the end of a 16-step cycle on purpose: 18 & 15 = 2, which shows that the frame
    // counter wraps before it picks a picture.
    record->frame = 18;
    struct Case {
        std::uint32_t state;
        std::int32_t age;
        std::uint8_t alpha;
    };
    // The faded alphas are fractions of the armed 200: two fifths of it (80) at age 2 while
    // arming, and half of it (100) at age 5 while expiring.
    for (const Case c : {Case{MG06_TRAP_ARMING, 2, 80}, Case{MG06_TRAP_ARMED, 100, 200}, Case{MG06_TRAP_EXPIRING, 5, 100}}) {
        // The flags are assigned whole, not added to, so the previous case's state bit does not
        // linger beside the new one.
        trap->flags = MG_OBJ_ACTIVE | c.state;
        trap->age = c.age;
        EXPECT_EQ(Mg06_TrapAlpha(trap), c.alpha);
        // Mg06_DrawTrap finds its trap through this global, so it has to be set before the call
        // even though the node is passed as well.
        gSceneDraw.object = &trap->node;
        Mark();
        Mg06_DrawTrap(5, &trap->node.node);
        const std::vector<DisplayCommand> prim = OpsOf(Written(), 0xFA);
        const std::vector<DisplayCommand> env = OpsOf(Written(), 0xFB);
        ASSERT_FALSE(prim.empty());
        // The low byte of each colour word is the alpha, so OR-ing the state's alpha into the
        // owner's colour gives the whole expected word.
        ASSERT_FALSE(env.empty());
        // Player 3's colours of the test's table, before the state is reset.
        EXPECT_EQ(prim[0].w1, 0x28C82800u | c.alpha);
        EXPECT_EQ(env[0].w1, 0x96FA9600u | c.alpha);
        // The trap frame table's picture for frame 18 & 15: entry 2.
        const std::vector<DisplayCommand> segment = OpsOf(Written(), 0xDB);
        ASSERT_EQ(segment.size(), 1u);
        EXPECT_EQ(segment[0].w1, reinterpret_cast<std::uintptr_t>(Image_GetPixels(Image_Get(MG06_GROUP_TRAP, 2))));
    }
    // Another pool's object is not a trap.
    gSceneDraw.object = &gMg06.tracks[0];
    Mark();
    Mg06_DrawTrap(5, &gMg06.tracks[0].node);
    EXPECT_TRUE(Written().empty());
}

TEST_F(Mg06DrawTest, ItemIconsFloatOverTheirRunnerGrowSmallAsTheyAppearAndFadeAsTheyGo) {
    Begin();
    Place();
    const MgObj* runner = gMg06.runnerObjs[1];
    // Shows two icons for runner 1, so indices 0 and 1 appear and index 2 stays at alpha 0.
    Mg06_ShowIcons(1, 2);
    MgObj_UpdateAll(&gMg06.iconPool);
    const MgObj* second = gMg06.iconObjs[1][1];
    const MgObj* third = gMg06.iconObjs[1][2];
    EXPECT_FLOAT_EQ(second->node.position.x, runner->node.position.x);
    EXPECT_FLOAT_EQ(second->node.position.y, runner->node.position.y + 110.0f);
    EXPECT_FLOAT_EQ(second->node.scale.x, 3.0f);
    EXPECT_EQ(second->node.alpha, 255);
    EXPECT_EQ(third->node.alpha, 0) << "only two appear";
    // The icon starts at twice its size, and ten updates after the first bring it from 3.0 down to
    // 1.5.
    for (int f = 0; f < 10; ++f) {
        MgObj_UpdateAll(&gMg06.iconPool);
    }
    EXPECT_FLOAT_EQ(second->node.scale.x, 1.5f);
    // Hides the second icon only. The first update after this still leaves alpha at 255, five more
    // bring it to 128, about half, and another five end the fade, when the state returns to 0 and
    // the node's alpha is 0 too.
    Mg06_HideIcon(1, 1);
    MgObj_UpdateAll(&gMg06.iconPool);
    const auto* icon = static_cast<const Mg06Icon*>(second->extra);
    EXPECT_EQ(icon->alpha, 255);
    for (int f = 0; f < 5; ++f) {
        MgObj_UpdateAll(&gMg06.iconPool);
    }
    EXPECT_EQ(icon->alpha, 128);
    for (int f = 0; f < 5; ++f) {
        MgObj_UpdateAll(&gMg06.iconPool);
    }
    EXPECT_EQ(icon->state, 0);
    EXPECT_EQ(second->node.alpha, 0);
}

TEST_F(Mg06DrawTest, TheOpeningFiguresStandInTheirSlotsAndRunOffBehindTheFadeOut) {
    Begin();
    ASSERT_EQ(gMg06.figurePool.used, 4);
    float slot[3];
    MgHud_SlotToWorld(slot, 2);
    const MgObj* figure = &gMg06.figureSlots[2];
    EXPECT_FLOAT_EQ(figure->node.position.x, slot[0]);
    EXPECT_FLOAT_EQ(figure->node.position.y, slot[1] - 17.0f);
    EXPECT_EQ(figure->node.rotation.x, 1820);
    // A copy, not a reference, because the updates below move the figure's own position.
    const Vec3f before = figure->node.position;
    gMg06.run.state = MG_RUN_OPENING;
    MgObj_UpdateAll(&gMg06.figurePool);
    EXPECT_FLOAT_EQ(figure->node.position.y, before.y) << "they wait on the opening screen";
    gMg06.run.state = MG_RUN_SET_UP;
    MgObj_UpdateAll(&gMg06.figurePool);
    MgObj_UpdateAll(&gMg06.figurePool);
    // 3.5 then 7.0 along the run-off, which leads up and towards the camera.
    EXPECT_GT(figure->node.position.y, before.y);
    EXPECT_GT(figure->node.position.z, before.z);
    // The two updates move it 3.5 + 7.0 = 10.5 units in the plane of y and z, so the step grows by
    // 3.5 from one frame to the next.
    EXPECT_NEAR(std::hypot(figure->node.position.y - before.y, figure->node.position.z - before.z), 10.5f, 1e-3f);
    gMg06Game.placePlayers(&gMg06.run);
    EXPECT_EQ(gMg06.figurePool.used, 0) << "gone when the runners take the grid";
}

TEST_F(Mg06DrawTest, TheTuningMenuHoldsNineItemsAndControllerThreesRTogglesIt) {
    // Copies the twelve letters without the terminating zero, and does so before Begin(), so that
    // the item built from this label has to end the string itself.
    std::memcpy(gMg06MenuLabels[8], "LAPS-OF-RACE", 12);
    Begin();
    void* const values[MG06_MENU_ITEMS] = {&gMg06.eye.x,    &gMg06.eye.y,     &gMg06.eye.z,
                                           &gMg06.target.x, &gMg06.target.y,  &gMg06.target.z,
                                           &gMg06.topSpeed, &gMg06.accelBase, &gMg06.laps};
    // After the menu's own status items.
    const MgDebugItem* items = gMgDebugMenu.items[0];
    // The game's items are found by the address of their first value, so the test does not depend
    // on how many status items come before them.
    const MgDebugItem* first = std::find_if(items, items + MG_DEBUG_ITEMS, [&](const MgDebugItem& item) {
        return item.value == values[0];
    });
    // Also catches a failed search: find_if then returns the end, and nine items past the end
    // exceeds the limit.
    ASSERT_LE(first + MG06_MENU_ITEMS, items + MG_DEBUG_ITEMS);
    for (int row = 0; row < MG06_MENU_ITEMS; ++row) {
        const MgDebugItem& item = first[row];
        EXPECT_EQ(item.value, values[row]) << row;
        // The first eight rows edit floats; the last one, the lap count, is an integer.
        EXPECT_EQ(item.kind, row < 8 ? MG_DEBUG_F32 : MG_DEBUG_I32) << row;
        EXPECT_EQ(item.labelCol, 0);
        EXPECT_EQ(item.labelRow, row);
        EXPECT_EQ(item.valueCol, 12) << "after the label's 12 columns";
        EXPECT_EQ(item.valueRow, row);
    }
    EXPECT_STREQ(first[8].label, "LAPS-OF-RACE") << "ended inside its copy";
    EXPECT_EQ(gMg06.menuFlag, 0u);
    gPadStates[0].pressed = PAD_BUTTON_R;
    Mg06_StepTuningMenu();
    EXPECT_EQ(gMg06.menuFlag, 0u) << "only controller 3";
    gPadStates[0].pressed = 0;
    gPadStates[2].pressed = PAD_BUTTON_R;
    Mg06_StepTuningMenu();
    EXPECT_EQ(gMg06.menuFlag, MG06_MENU_SHOWN);
    // The press is still set from the step before, so this second step counts as another press and
    // hides the menu again.
    Mg06_StepTuningMenu();
    EXPECT_EQ(gMg06.menuFlag, 0u);
    // The labels are global, so they are zeroed for the tests that follow.
    std::memset(gMg06MenuLabels, 0, sizeof gMg06MenuLabels);
}

} // namespace
} // namespace KorvaneTest
