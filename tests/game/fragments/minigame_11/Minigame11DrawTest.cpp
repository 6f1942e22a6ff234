// Mini-game 11's presentation over the test's table set with picture groups of the test's own, the
// frame's display list recorded and its sounds: the thrower's sound frames and the throw sign for
// throws 4 and 5, the sign's swell and fade, a bundle counting its pieces, the flying pieces of a
// lone and a shared catch, the blast's sparks and the bomb's smoke, the thrower's shadow, the
// figures' tags and see-through blow-off with the markers' smoke, the camera and its lights, the
// panels of humans and computers, the winners' colour blend, the rows of caught items, reaction
// plates only for jumps more than four steps after the throw, and no HUD in demo play.

#include "Minigame11Fixture.h"
#include "Minigame11Tables.h"

#include "game/audio/SoundEffects.h"
#include "game/core/EffectPhases.h"
#include "game/fragments/minigame_library/MgLights.h"
#include "game/graphics/Animation.h"
#include "game/graphics/Images.h"
#include "game/graphics/SceneDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// Each group with its number of pictures.
constexpr std::pair<std::uint32_t, int> kGroups[] = {
    {CATCH_GROUP_PANELS, 10},       {CATCH_GROUP_TOTAL_DIGITS, 10}, {CATCH_GROUP_POINTS, 2},
    {CATCH_GROUP_PLATE, 1},         {CATCH_GROUP_PLATE_DIGITS, 10}, {CATCH_GROUP_ICONS, 4},
    {CATCH_GROUP_COUNT_DIGITS, 10}, {CATCH_GROUP_SIGNS, 5},         {CATCH_GROUP_SHADOW, 1},
};

using Picture = std::pair<std::uint32_t, int>;

// Base of the drawing tests. It installs a picture group for each entry of kGroups, so that what a
// draw call put in the display list can be told from the pixel addresses and colours in the
// recorded commands.
class Mg11DrawTest : public Mg11Test {
  protected:
    Mg11DrawTest() {
        for (const auto& [group, n] : kGroups) {
            std::vector<SyntheticImage> images;
            for (int i = 0; i < n; ++i) {
                images.push_back(MakeImage(8, 8, 0, 2, static_cast<std::uint8_t>(i + 1)));
            }
            // An EXPECT and not an ASSERT, because an ASSERT returns from the function and cannot
            // be used in a constructor.
            EXPECT_TRUE(InstallImageGroup(group, images)) << group;
        }
    }
    // Some tests point the global at a node in the game's pools to call a draw callback by hand.
    // It is cleared so that it does not reach the next test.
    ~Mg11DrawTest() override { gSceneDraw.object = nullptr; }
    // The pictures whose pixels the commands from the mark load or point segment 15 at, in order.
    std::vector<Picture> Pictures() const {
        std::vector<Picture> out;
        for (const DisplayCommand& c : Written()) {
            // The top byte is the operation. 0xFD sets the texture image, and 0xDB06003C writes a
            // segment base at offset 0x3C, which is 15 * 4, hence segment 15; in both the second
            // word is the address.
            const std::uint32_t op = static_cast<std::uint32_t>(c.w0 >> 24);
            if (op != 0xFD && c.w0 != 0xDB06003Cu) {
                continue;
            }
            for (const auto& [group, n] : kGroups) {
                for (int i = 0; i < n; ++i) {
                    // A picture is known by the address of its pixels, so one drawn twice is
                    // listed twice, and one from a group outside kGroups is passed over without
                    // notice.
                    if (c.w1 == reinterpret_cast<std::uintptr_t>(
                                    Image_GetPixels(Image_Get(static_cast<std::int32_t>(group), i)))) {
                        out.emplace_back(group, i);
                    }
                }
            }
        }
        return out;
    }
    std::vector<std::uint32_t> PrimColours() const {
        std::vector<std::uint32_t> out;
        // 0xFA sets the primitive colour, with red in the top byte of the second word and alpha in
        // the lowest.
        for (const DisplayCommand& c : OpsOf(Written(), 0xFA)) {
            out.push_back(static_cast<std::uint32_t>(c.w1));
        }
        return out;
    }
};

// The throw index counts from 0, so 3 and 4 are the fourth and fifth throws, each with a song and
// a sign. Index 5 gets neither and leaves the music alone, but its two presenting sounds and its
// throwing sound are expected all the same.
TEST_F(Mg11DrawTest,
       ThePresentationSignsAndSetsTheMusicOfThrowsFourAndFiveAndTheThrowStopsItOnItsFirstFrame) {
    const struct {
        std::int32_t throwIndex;
        std::vector<std::int32_t> songs;
        std::int32_t signs;
        bool stopsMusic;
    } cases[] = {{3, {CATCH_SONG_THROW}, 1, true}, {4, {CATCH_SONG_LAST_THROW}, 1, true}, {5, {}, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwIndex);
        Begin();
        ToPlay();
        CatchVars& v = gCatchVars;
        v.throwIndex = c.throwIndex;
        v.throwerState = CATCH_THROWER_PRESENT;
        mEffects.clear();
        mSongs.clear();
        std::vector<std::int32_t> effectsAt5;
        for (int f = 0; f < 12 && v.throwerState == CATCH_THROWER_PRESENT; ++f) {
            const std::size_t before = mEffects.size();
            // Asked before the frame is run, since afterwards the animation has moved on. The
            // effects added from the old list size on are then those of the very frame that
            // reaches 5.
            const bool frame5 = Obj_WillReachFrame(&gCatchWork.thrower, 5);
            ThrowerFrame();
            if (frame5) {
                const std::vector<std::int32_t> all = Effects();
                effectsAt5.assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
            }
        }
        EXPECT_EQ(Effects(), (std::vector<std::int32_t>{CATCH_SOUND_PRESENT, CATCH_SOUND_PRESENTED}));
        EXPECT_EQ(effectsAt5, (std::vector<std::int32_t>{CATCH_SOUND_PRESENTED}));
        EXPECT_EQ(mSongs, c.songs);
        EXPECT_EQ(gCatchWork.signPool.used, c.signs);
        EXPECT_EQ(v.throwerState, CATCH_THROWER_IDLE);

        v.throwerState = CATCH_THROWER_THROW;
        mEffects.clear();
        // Only the audio commands issued between the mark and the take are seen, which here is the
        // throw's first frame alone.
        AudioCmdCapture::Mark();
        ThrowerFrame();
        EXPECT_EQ(!AudioCmdCapture::Take().empty(), c.stopsMusic) << "the music stops at frame 0";
        // Ten further frames pass well beyond frame 5, so a sound repeated later would show up as
        // a second entry.
        for (int f = 0; f < 10; ++f) {
            ThrowerFrame();
        }
        EXPECT_EQ(Effects(), (std::vector<std::int32_t>{CATCH_SOUND_THROW})) << "at frame 5, once";
    }
}

// One feint is set for step 40 of a ride whose throw is due at step 150. The effects flag must go
// to 0 five steps ahead of the feint and come back when the thrower is idle again, still before
// the throw.
TEST_F(Mg11DrawTest, AFeintsWarningDucksTheMusicAndItsWithdrawalBringsItBack) {
    mSession->humans = 15;
    Begin();
    ToPlay();
    RideInPlace(150);
    CatchVars& v = gCatchVars;
    v.throwerState = CATCH_THROWER_IDLE;
    v.feints = 1;
    v.feintFrames[0] = 40;
    // The run stops at step 35, that is 40 - 5, so the next single frame is the one that gives the
    // warning.
    ASSERT_TRUE(RunUntil([] { return gCatchVars.clock == 35; }, 100));
    // Switched on right before that frame, so a 0 after it can only come from the frame itself.
    Sound_EnableEffects();
    Frame();
    EXPECT_EQ(Sound_EffectsEnabled(), 0) << "five steps before the feint";
    ASSERT_TRUE(RunUntil([] { return gCatchVars.throwerState == CATCH_THROWER_FEINT; }, 10));
    ASSERT_TRUE(RunUntil([] { return gCatchVars.throwerState == CATCH_THROWER_IDLE; }, 40));
    EXPECT_NE(Sound_EffectsEnabled(), 0);
    EXPECT_LT(v.clock, 150) << "before the throw";
}

// From age 11 on, each step adds 0.06 to the scale and takes 12 from the alpha. At age 20 ten such
// steps are done: 2.0 + 0.6 = 2.6 and 255 - 120 = 135. At age 30 it is twenty: 3.2 and 15.
TEST_F(Mg11DrawTest, TheThrowSignSwellsFromAgeElevenFadesTwelveAStepAndEndsAfterThirty) {
    Begin();
    gCatchVars.throwIndex = 2;
    CatchSign_Spawn();
    MgObj& sign = gCatchWork.signSlot;
    const struct {
        int age;
        float scale;
        std::int32_t alpha;
    } ages[] = {{10, 2.0f, 255}, {20, 2.6f, 135}, {30, 3.2f, 15}};
    for (const auto& a : ages) {
        // Runs until the sign's age is one past the listed one, so the values checked are those
        // left by the step of that age.
        while (sign.age <= a.age) {
            MgObj_UpdateAll(&gCatchWork.signPool);
        }
        EXPECT_NEAR(sign.node.scale.x, a.scale, 1e-5f) << a.age;
        EXPECT_EQ(gCatchVars.signAlpha, a.alpha) << a.age;
    }
    // The draw callback is called outside a scene walk, so the test itself names the object being
    // drawn.
    gSceneDraw.object = &sign.node;
    Mark();
    CatchSign_Draw(5, &sign.node.node);
    // The alpha of 15 left at age 30 must arrive in the low byte of the colour, and throw index 2
    // must pick picture 2 of the signs.
    EXPECT_EQ(PrimColours().front(), 0xFFFF7800u | 15);
    EXPECT_EQ(OpsOf(Written(), 0xFB).front().w1, 0xB44600FFu);
    EXPECT_EQ(Pictures(), (std::vector<Picture>{{CATCH_GROUP_SIGNS, 2}}));
    // One more step ends the sign and gives its place in the pool back.
    MgObj_UpdateAll(&gCatchWork.signPool);
    EXPECT_EQ(gCatchWork.signPool.used, 0);
}

// Two players stand in the centre, so each step takes two of the bundle's ten pieces: 8, 6 and 4
// are left, and the item shows frames 1, 3 and 5. Player 1's row is already full, which tests what
// happens to an entry that no longer fits.
TEST_F(Mg11DrawTest, ABundleShowsFrameNineLessItsPiecesLeftAndASixthEntryIsNotStored) {
    Begin();
    RideInPlace(10);
    CatchVars& v = gCatchVars;
    v.clock = 14;
    v.bundlePieces[0] = 10;
    v.radius[0] = v.radius[1] = 45.0f;
    v.state[0] = v.state[1] = CATCH_STATE_INTO_CENTRE;
    // Player 1 has caught in every throw: its row is full.
    v.rowCount[1] = CATCH_ROW_ENTRIES;
    MgObj* item = CatchItem_Spawn(0, CATCH_CLASS_BUNDLE, 0, 0);
    ASSERT_NE(item, nullptr);
    for (const std::int32_t left : {8, 6, 4}) {
        MgObj_UpdateAll(&gCatchWork.itemPool);
        EXPECT_EQ(v.bundlePieces[0], left);
        EXPECT_TRUE(Obj_IsTexAnimFrame(&item->node, 9 - left)) << left;
    }
    // The row started out as zeros, and the bundle's icon is another number, so a sixth entry
    // written over one of the five would be seen.
    for (const std::int32_t icon : v.rowIcons[1]) {
        EXPECT_EQ(icon, 0) << "no icon past the fifth";
    }
    // One piece for each of the three steps, held back until the player eats.
    EXPECT_EQ(v.pendingPieces[1], 3);
    // Eating moves the held pieces to the row. One update moves one of them, and with the row full
    // it is counted on the last entry while the row's length stays the same.
    v.state[1] = CATCH_STATE_EAT;
    CatchPlayer_UpdateAll();
    EXPECT_EQ(v.rowCount[1], CATCH_ROW_ENTRIES);
    EXPECT_EQ(v.rowPieces[1][CATCH_ROW_ENTRIES - 1], 1) << "its pieces go to the newest entry";
}

// The catchers are given as a bit mask, 1 for player 0 and 2 for player 1. Food for one catcher
// rises straight up, food for two makes one flying piece each, and a piece out of a bundle flies
// to its taker even when there is only one.
TEST_F(Mg11DrawTest, FoodRisesOverALoneCatcherAndFliesToEachOfSeveralAndABundlesPieceToItsTaker) {
    Begin();
    CatchVars& v = gCatchVars;
    v.position[0][0] = 130.0f;
    v.position[0][1] = 0.0f;
    v.position[1][0] = 0.0f;
    v.position[1][1] = 130.0f;
    const auto velocity = [](const MgObj* piece) {
        return static_cast<const CatchPiece*>(piece->extra)->velocity;
    };
    // The upward speed is one of three values, all exact in binary floating point, so they can be
    // compared with ==.
    const auto upward = [](float vy) { return vy == 12.0f || vy == 13.0f || vy == 12.5f; };
    CatchPiece_Spawn(0, 0, 1, 1, 0.0f, 0.0f, 0.0f);
    ASSERT_EQ(gCatchWork.piecePool.used, 1);
    const MgObj* lone = gCatchWork.piecePool.head;
    EXPECT_EQ(velocity(lone).x, 0.0f);
    EXPECT_EQ(velocity(lone).z, 0.0f);
    EXPECT_TRUE(upward(velocity(lone).y));
    EXPECT_FLOAT_EQ(lone->node.scale.x, 0.355556f);

    CatchPiece_Spawn(0, 1, 1 | 2, 2, 0.0f, 0.0f, 0.0f);
    CatchPiece_Spawn(1, 0, 2, 1, 4.46f, -10.0f, 0.0f);
    ASSERT_EQ(gCatchWork.piecePool.used, 4);
    // New pieces are added behind the older ones, so the list gives them in the order of the
    // calls: the lone one, the shared pair, the bundle's piece. That makes 1 + 2 + 1 = 4.
    const MgObj* shared0 = lone->next;
    const MgObj* shared1 = shared0->next;
    const MgObj* piece = shared1->next;
    // The sideways speed is the distance divided by 25, which brings a piece to its catcher in 25
    // steps: 130 / 25 = 5.2 a step. The bundle's piece starts at x = 4.46 and so also drifts back
    // towards 0.
    EXPECT_FLOAT_EQ(velocity(shared0).x, 130.0f / 25.0f);
    EXPECT_FLOAT_EQ(velocity(shared1).z, 130.0f / 25.0f);
    EXPECT_FLOAT_EQ(velocity(piece).x, -4.46f / 25.0f);
    EXPECT_FLOAT_EQ(velocity(piece).z, 130.0f / 25.0f);
    EXPECT_FLOAT_EQ(piece->node.scale.x, 0.248889f);
    EXPECT_EQ(piece->node.alpha, 255);

    // Kept from before the step, because a step moves the piece by its old speed first and only
    // then takes 1 from that speed. The alpha drops by 5 in the same step.
    const float vy = velocity(piece).y;
    MgObj_UpdateAll(&gCatchWork.piecePool);
    EXPECT_FLOAT_EQ(piece->node.position.y, -10.0f + vy);
    EXPECT_FLOAT_EQ(velocity(piece).y, vy - 1.0f);
    EXPECT_EQ(piece->node.alpha, 250);
    // With the step above this makes 25 updates, after which all four are still there. The 26th
    // removes them together.
    for (int s = 1; s < 25; ++s) {
        MgObj_UpdateAll(&gCatchWork.piecePool);
    }
    EXPECT_EQ(gCatchWork.piecePool.used, 4) << "age 24";
    MgObj_UpdateAll(&gCatchWork.piecePool);
    EXPECT_EQ(gCatchWork.piecePool.used, 0);
}

// The first half follows a blast until its pool is empty, the second a bomb from its landing to
// the blast that ends it.
TEST_F(Mg11DrawTest, TheBlastThrowsFiveSparksOnItsCircleAndTheBombSmokesAtFiveCounts) {
    Begin();
    CatchBlast_Spawn(0);
    int sparks = 0;
    for (int s = 0; s < 20; ++s) {
        MgObj_UpdateAll(&gCatchWork.blastPool);
        for (const MgObj* o = gCatchWork.blastPool.head; o != nullptr; o = o->next) {
            // A spark has age 1 after just one of the updates, so each is counted once although it
            // stays in the list for several steps.
            if (o->word0 == 1 && o->age == 1) {
                ++sparks;
                EXPECT_NEAR(std::hypot(o->node.position.x, o->node.position.y), 45.0f, 1e-3f);
                EXPECT_EQ(o->node.position.z, 0.0f);
            }
        }
    }
    EXPECT_EQ(sparks, 5);
    EXPECT_EQ(gCatchWork.blastPool.used, 0);

    RideInPlace(10);
    CatchVars& v = gCatchVars;
    // The bomb needs a player in the centre to fall to, as the bundle does.
    v.radius[0] = 40.0f;
    v.state[0] = CATCH_STATE_INTO_CENTRE;
    ASSERT_NE(CatchItem_Spawn(0, CATCH_CLASS_BOMB, 0, 0), nullptr);
    std::vector<std::int32_t> smokeAt;
    // The smoke pool itself is not updated in this loop, so puffs do not age away. A larger count
    // after the item's step means a new puff, and the bomb's count at that moment is noted.
    for (int s = 0; s < 50; ++s) {
        const std::int32_t before = gCatchWork.smokePool.used;
        MgObj_UpdateAll(&gCatchWork.itemPool);
        if (gCatchWork.smokePool.used > before) {
            smokeAt.push_back(v.bombCount);
        }
    }
    EXPECT_EQ(smokeAt, (std::vector<std::int32_t>{25, 28, 31, 40, 43}));
    // All the puffs are still in the pool, so each one's distance from the centre in x and z can
    // be checked here.
    for (const MgObj* o = gCatchWork.smokePool.head; o != nullptr; o = o->next) {
        EXPECT_LT(std::hypot(o->node.position.x, o->node.position.z), 36.0f);
    }
    EXPECT_EQ(gCatchWork.blastPool.used, 1) << "the blast";
}

// Throwing takes the shadow from scale 7 and alpha 128 down to 3.5 and 64, and presenting takes it
// back. Frame 16 of the throw is halfway: 5.25 and 96.
TEST_F(Mg11DrawTest, TheThrowersShadowShrinksAsItThrowsAndGrowsBackAsItPresents) {
    Begin();
    ToPlay();
    ASSERT_EQ(gCatchWork.shadowPool.used, 1);
    const struct {
        std::int32_t state, frame;
        float scale;
        std::uint8_t alpha;
    } cases[] = {{0, 9, 7.0f, 255}, {1, 1, 7.0f, 128}, {1, 16, 5.25f, 96},
                 {1, 40, 3.5f, 64}, {2, 1, 3.5f, 64},  {2, 28, 7.0f, 128}};
    MgObj& shadow = gCatchWork.shadowSlot;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        gCatchVars.throwerState = c.state;
        // The animation time is 16.16 fixed point, with the frame in the upper half, so the shadow
        // can be tried at a frame without playing up to it.
        gCatchWork.thrower.animTime = c.frame << 16;
        MgObj_UpdateAll(&gCatchWork.shadowPool);
        EXPECT_FLOAT_EQ(shadow.node.scale.x, c.scale);
        EXPECT_EQ(shadow.node.alpha, c.alpha);
    }
    gSceneDraw.object = &shadow.node;
    Mark();
    CatchShadow_DrawAlpha(5, &shadow.node.node);
    CatchShadow_Draw(5, &shadow.node.node);
    // The low byte 0x80 is 128, the alpha that the last of the cases left on the shadow.
    EXPECT_EQ(PrimColours().front(), 0xFFFFFF80u);
    EXPECT_EQ(Pictures(), (std::vector<Picture>{{CATCH_GROUP_SHADOW, 0}}));
}

// The figure and its marker are updated by hand in frame order: clock, figure, marker, then the
// animation step. The marker depends on the figure's state and frame, so the figure has to come
// first.
TEST_F(Mg11DrawTest, ABlownFigureIsSeeThroughAndSmokesEveryThirdFrameAndTagsRiseWithEatingAndBouncing) {
    Begin();
    ToPlay();
    CatchVars& v = gCatchVars;
    CatchWork& w = gCatchWork;
    SceneObject& figure = w.players[0];
    v.state[0] = CATCH_STATE_BLOWN;
    v.radius[0] = 100.0f;
    MgObj* marker = w.markerPool.head;
    ASSERT_NE(marker, nullptr);
    int puffs = 0;
    for (int f = 0; f < 7; ++f) {
        Gfx_TickEffectClock();
        CatchPlayer_NodeUpdate(2, &figure.node);
        // Counted around the marker's update alone, so the puffs are known to come from the
        // marker.
        const std::int32_t before = w.smokePool.used;
        CatchMarker_NodeUpdate(2, &marker->node.node);
        puffs += w.smokePool.used - before;
        Anim_Step(&figure, gEffectClock);
    }
    EXPECT_EQ(figure.alpha, 159);
    // The blow-off's four frames: on frames 0 and 3, then held on 3.
    EXPECT_EQ(puffs, 4);
    // A radius of 180 is the landing: the state is still the blow-off, but the figure is solid
    // again.
    v.radius[0] = 180.0f;
    Gfx_TickEffectClock();
    CatchPlayer_NodeUpdate(2, &figure.node);
    EXPECT_EQ(figure.alpha, 255) << "landed";

    // Heights in steps of 6 make the entry that was used readable from the result.
    for (int i = 0; i < CATCH_TAG_HEIGHTS; ++i) {
        gCatchTagHeights[i] = static_cast<float>(i) * 6.0f;
    }
    for (const std::int32_t state : {CATCH_STATE_EAT, CATCH_STATE_BOUNCE, CATCH_STATE_RIDE}) {
        v.state[0] = state;
        for (int f = 0; f < 3; ++f) {
            Gfx_TickEffectClock();
            CatchPlayer_NodeUpdate(2, &figure.node);
            Anim_Step(&figure, gEffectClock);
        }
        Gfx_TickEffectClock();
        CatchPlayer_NodeUpdate(2, &figure.node);
        // Eating and bouncing use entry 2 of the table after three frames: 12 * 50 / 6 = 100, less
        // 5.260833, gives about 94.74. Riding ignores the table and keeps the tag at 55.
        const float want = state == CATCH_STATE_RIDE ? 55.0f : 2.0f * 6.0f * 50.0f / 6.0f - 5.260833f;
        EXPECT_NEAR(w.tags.tags[0].offset.y, want, 1e-4f) << state;
    }
}

TEST_F(Mg11DrawTest, TheCameraLooksFromItsDataAndTheLightsAreAimedFromIt) {
    Begin();
    SceneCamera camera{};
    CatchCam_Update(2, &camera.node);
    EXPECT_FLOAT_EQ(camera.eye.y, std::sin(0.6f) * 620.0f + 400.0f + 30.0f);
    EXPECT_FLOAT_EQ(camera.eye.z, std::cos(0.6f) * 620.0f);
    EXPECT_FLOAT_EQ(camera.target.y, 30.0f);
    EXPECT_FLOAT_EQ(camera.persp.fov, 40.0f);
    EXPECT_FLOAT_EQ(camera.persp.nearZ, 100.0f);
    EXPECT_FLOAT_EQ(camera.persp.farZ, 12800.0f);
    EXPECT_EQ(gCatchWork.cameraNode, &camera);
    // The library's own function gives the expected matrices from the same camera, and the two
    // records are compared byte for byte.
    MgCamera expected{};
    MgCam_UpdateMatrices(&expected, &camera);
    EXPECT_EQ(std::memcmp(&expected, &gCatchVars.camera, sizeof expected), 0);
    // Disabled, the matrices stay as they are.
    gCatchVars.cameraDisabled = 1;
    // Emptied first, so a 0 after the update shows that nothing was written.
    gCatchVars.camera = MgCamera{};
    CatchCam_Update(2, &camera.node);
    EXPECT_EQ(gCatchVars.camera.screen[0][0], 0.0f);

    SceneLight a{}, b{}, wantA{}, wantB{};
    // The light callbacks are given only their own node and aim from the camera that the update
    // above recorded, so they must run after it and while that camera still exists.
    CatchBillboard_FaceCameraA(2, &a.node);
    CatchBillboard_FaceCameraB(2, &b.node);
    MgLight_AimFromCamera(&wantA, &camera.eye, &camera.target, MG_LIGHT_A);
    MgLight_AimFromCamera(&wantB, &camera.eye, &camera.target, MG_LIGHT_B);
    EXPECT_EQ(a.pitch, wantA.pitch);
    EXPECT_EQ(a.yaw, wantA.yaw);
    EXPECT_EQ(b.pitch, wantB.pitch);
    EXPECT_EQ(b.yaw, wantB.yaw);
}

// Seats 0 and 2 are human. A human seat p draws panel 6 + p and a computer seat 2 + p, which gives
// 6, 3, 8, 5.
TEST_F(Mg11DrawTest, HumansAndComputersHaveTheirOwnPanelsAndDemoPlayShowsNoHud) {
    mSession->humans = 0x05;
    Begin();
    ToPlay();
    gCatchWork.phase = CATCH_PHASE_THROW;
    Mark();
    CatchGame_DrawFrame();
    std::vector<int> panels;
    for (const Picture& p : Pictures()) {
        if (p.first == CATCH_GROUP_PANELS) {
            panels.push_back(p.second);
        }
    }
    EXPECT_EQ(panels, (std::vector<int>{6, 3, 8, 5}));

    mSession->kind = MG_KIND_DEMO;
    Begin();
    gCatchWork.phase = CATCH_PHASE_THROW;
    // A reaction plate is made due as well, so the empty list shows that demo play leaves out the
    // plates too and not just the panels.
    gCatchVars.reactionTime[0] = 80;
    gCatchVars.jumpFrame[0] = 100;
    Mark();
    CatchGame_DrawFrame();
    EXPECT_TRUE(Pictures().empty());
}

// Player 1's colour is set to 1, 2, 3, 4, so its pieces can be counted as 0x01020304: three digits
// of 700 and the label make 4.
TEST_F(Mg11DrawTest, TheWinnersTotalsBlendThroughSixColoursTenFramesAPair) {
    Begin();
    CatchVars& v = gCatchVars;
    v.totalsShown = 1;
    v.score[0] = v.shownTotal[0] = 1500;
    v.score[1] = v.shownTotal[1] = 700;
    v.winner[0] = 1;
    gCatchTotalColours[1][0][0] = 1;
    gCatchTotalColours[1][0][1] = 2;
    gCatchTotalColours[1][0][2] = 3;
    gCatchTotalColours[1][0][3] = 4;
    // Before the count-up is done a winner's total is in its own colours.
    v.countDone = 0;
    Mark();
    CatchHud_Draw();
    std::vector<std::uint32_t> prims = PrimColours();
    EXPECT_EQ(std::count(prims.begin(), prims.end(), 0x01020304u), 4);
    EXPECT_EQ(std::count(prims.begin(), prims.end(), 0xB43C3CFFu), 0);
    v.countDone = 1;
    // Frame 5 lies halfway between the first two colours: green 0x3C and 0x8C (60 and 140) give
    // 0x64 (100), blue 0x3C and 0x28 (60 and 40) give 0x32 (50). Frame 10 is the second colour
    // itself.
    const struct {
        std::int32_t frame;
        std::uint32_t colour;
    } cases[] = {{0, 0xB43C3CFFu}, {5, 0xB46432FFu}, {10, 0xB48C28FFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        v.blendFrame = c.frame;
        Mark();
        CatchHud_Draw();
        prims = PrimColours();
        // Four digits of 1500 and the label in the blend; the second player's in its own.
        EXPECT_EQ(std::count(prims.begin(), prims.end(), c.colour), 5);
        EXPECT_EQ(std::count(prims.begin(), prims.end(), 0x01020304u), 4);
        // Drawing moves the blend on by one frame, and six pairs of ten frames wrap at 60. This is
        // why each case sets the frame again before it draws.
        EXPECT_EQ(v.blendFrame, (c.frame + 1) % 60);
    }
}

// Player 2's row holds a single item and then a bundle of 12, whose count is drawn as the digits 1
// and 2 after the icons.
TEST_F(Mg11DrawTest, ARowShowsItsIconsItsNewestFlashingAndABundlesPieceCount) {
    Begin();
    CatchVars& v = gCatchVars;
    v.rowCount[2] = 2;
    v.rowIcons[2][0] = 0;
    v.rowIcons[2][1] = CATCH_ICON_BUNDLE;
    v.rowPieces[2][1] = 12;
    gCatchRowPlaces[2][1][0] = 100;
    gCatchRowPlaces[2][1][1] = 50;
    // An odd and an even mark are tried, since the newest icon flashes by the mark's lowest bit.
    for (const std::int32_t mark : {3, 2}) {
        SCOPED_TRACE(mark);
        v.catchMark[2] = mark;
        Mark();
        CatchHud_DrawRow(2);
        EXPECT_EQ(Pictures(), (std::vector<Picture>{{CATCH_GROUP_ICONS, 2},
                                                    {CATCH_GROUP_ICONS, 3},
                                                    {CATCH_GROUP_COUNT_DIGITS, 1},
                                                    {CATCH_GROUP_COUNT_DIGITS, 2}}));
        const std::vector<std::uint32_t> prims = PrimColours();
        EXPECT_EQ(std::count(prims.begin(), prims.end(), 0xFFB400FFu), 2);
        // 0xFC sets the colour combiner. The command is there once with mark 3 and missing with
        // mark 2, while the pictures drawn are the same in both.
        EXPECT_EQ(OpsOf(Written(), 0xFC).size(), mark == 3 ? 1u : 0u) << "the newest drawn plain while odd";
        std::vector<DrawnRect> rects = TexRectsOf(Written());
        ASSERT_FALSE(rects.empty());
        // The last rectangle is the units digit, 14 to the right of and 13 below the place (100,
        // 50) set for the newest entry.
        EXPECT_EQ(rects.back().x0, 114);
        EXPECT_EQ(rects.back().y0, 63);
    }
    v.rowPieces[2][1] = 7;
    v.catchMark[2] = 0;
    Mark();
    CatchHud_DrawRow(2);
    EXPECT_EQ(Pictures().back(), (Picture{CATCH_GROUP_COUNT_DIGITS, 7})) << "no tens digit below 10";
    // Two icons and one digit.
    EXPECT_EQ(Pictures().size(), 3u);
}

// The throw is at step 30 and the jumps at 34 and 35, which is 4 and 5 steps later, so only player
// 1 gets a plate.
TEST_F(Mg11DrawTest, AReactionPlateShowsOnlyForAJumpMoreThanFourStepsAfterTheThrow) {
    Begin();
    CatchVars& v = gCatchVars;
    v.throwFrame = 30;
    for (int p = 0; p < 2; ++p) {
        v.jumpFrame[p] = 34 + p;
        v.reactionTime[p] = 80;
        v.reactionValue[p] = 7;
        v.headScreen[p] = Vec3f{100.0f + 100.0f * static_cast<float>(p), 120.0f, 0.5f};
    }
    Mark();
    CatchHud_DrawReactionTimes();
    // The value 7 is drawn with leading zeros as 0, 0, 7, unlike a bundle's count.
    EXPECT_EQ(Pictures(), (std::vector<Picture>{{CATCH_GROUP_PLATE, 0},
                                                {CATCH_GROUP_PLATE_DIGITS, 0},
                                                {CATCH_GROUP_PLATE_DIGITS, 0},
                                                {CATCH_GROUP_PLATE_DIGITS, 7}}));
    const std::vector<DrawnRect> rects = TexRectsOf(Written());
    ASSERT_EQ(rects.size(), 4u);
    // The plate starts 36 to the left of the head's screen position, and the last digit 8 to the
    // left of it and 3 lower than the plate.
    EXPECT_EQ(rects[0].x0, 200 - 36);
    EXPECT_EQ(rects[0].y0, 120);
    EXPECT_EQ(rects[3].x0, 200 - 8);
    EXPECT_EQ(rects[3].y0, 123);
    // Both times run down by one in the call, including that of player 0, whose plate is not
    // drawn.
    EXPECT_EQ(v.reactionTime[0], 79);
    EXPECT_EQ(v.reactionTime[1], 79);
}

} // namespace
} // namespace KorvaneTest
