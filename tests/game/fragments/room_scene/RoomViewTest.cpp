// The room's decoration objects and its screen over a synthetic room: model nodes of the test's own
// in the scene table, images of its own in the kept image slots, and the frame's commands written
// into a buffer of the test and read back.

#include "game/fragments/room_scene/RoomScene.h"

#include "../../DisplayListReader.h"

#include "game/audio/SoundCues.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Handles.h"
#include "game/core/Pools.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// RecordViewCue receives nothing but the cue, so what it hears goes to this list outside the
// fixture. The fixture empties it before each test, and TakeCues empties it again with each read.
std::vector<std::int32_t> gViewCues;
void RecordViewCue(std::int32_t cue) { gViewCues.push_back(cue); }
// One retrace per frame at a fixed 60 Hz keeps the frame step constant, so timers and angles can
// be compared with exact numbers.
std::int32_t ViewOneRetrace() { return 1; }
std::int32_t ViewSixtyHz() { return 60; }

// An image record with its 16-bit pixels behind it.
struct TestImage {
    ImageRecord record;
    // 2560 pixels hold the largest size set below, 32 x 38 = 1216. The contents stay zero: the
    // tests tell images apart by the address of their pixels, not by colour.
    std::uint16_t pixels[64 * 40];
};

// The code under test works on globals, so the constructor points them at storage the fixture
// owns, and the destructor takes the command cursor back. Tests then change gRoomState or
// gRoomData, call one room function and read the result from the nodes or from Drawn().
class RoomView : public ::testing::Test {
  protected:
    RoomView() {
        Room_ResetForTests();
        gViewCues.clear();
        Sound_SetCueListenerForTests(RecordViewCue);
        UiLib_SetFrameSourceForTests(ViewOneRetrace, ViewSixtyHz);
        for (std::size_t i = 0; i < mModels.size(); ++i) {
            SceneNode_InitHeader(&mModels[i], 14);
            // Slot i holds mModels[i], so a model number in the room's tables is also the index of
            // the node a test expects as firstChild.
            gRoomAssets.slots[i].object = &mModels[i];
        }
        // Values differ by spot so that a mix-up shows: spot 1 stands at x = 10, has its marker at
        // y = 1, and offers model 21 in row 0 and model 31 in row 1.
        for (std::int32_t i = 0; i < ROOM_SPOTS; ++i) {
            RoomSpot& spot = gRoomData.spots[i];
            spot.position[0] = static_cast<float>(10 * i);
            spot.markerPosition[1] = static_cast<float>(i);
            spot.markerScale = 0.5f;
            mItems[i] = {RoomItem{static_cast<std::int16_t>(20 + i), 0, 0, 0, 0, 0},
                         RoomItem{static_cast<std::int16_t>(30 + i), 0, 0, 0, 0, 0}};
            // The spot only points into the vector, so mItems may be edited in place later but not
            // resized or reassigned.
            spot.items = mItems[i].data();
            spot.count = 2;
        }
        Room_CreateObjects(&gRoomObjects);
        // Images: bars 32 wide, arrows 8 x 11, frames and the panel small.
        const std::uint16_t sizes[ROOM_IMAGES][2] = {{16, 4}, {64, 1}, {8, 8}, {8, 8}, {8, 8}, {16, 4}, {32, 8}, {8, 11},
                                                     {8, 11}, {8, 11}, {8, 11}, {12, 16}, {12, 16}, {32, 38}, {32, 38}};
        for (std::int32_t i = 0; i < ROOM_IMAGES; ++i) {
            // Row i of the sizes belongs to image index i, so the rows must keep the order of the
            // ROOM_IMAGE_ indexes.
            mImages[i].record = ImageRecord{sizes[i][0], sizes[i][1], 0, 2, 0};
            gRoomImages[i] = &mImages[i].record;
        }
        mMarkers[0].record = ImageRecord{8, 8, 0, 2, 0};
        mMarkers[1].record = ImageRecord{8, 8, 0, 2, 0};
        // The cursor is shared by all drawing code. From here on its commands land in mList until
        // the destructor puts the saved cursor back.
        mSaved = gDlCursor;
        gDlCursor = mList.data();
    }
    // This body runs before the members are destroyed, so gDlCursor has left mList by the time
    // that buffer is freed.
    ~RoomView() override {
        gDlCursor = mSaved;
        Sound_SetCueListenerForTests(nullptr);
        UiLib_ResetForTests();
        Room_ResetForTests();
    }

    // Returns the commands written since the last call, then rewinds the cursor, so each draw is
    // read alone and the next one overwrites it. A second call without a draw in between yields an
    // empty list.
    std::vector<DisplayCommand> Drawn() {
        auto drawn = KorvaneTest::DisplayListReader::Run(mList.data(), gDlCursor);
        gDlCursor = mList.data();
        return drawn;
    }

    // The texture images loaded, in order.
    static std::vector<const void*> Textures(const std::vector<DisplayCommand>& drawn) {
        std::vector<const void*> out;
        for (const DisplayCommand& c : drawn) {
            // The top byte of w0 is the opcode, and 0xFD sets the texture image, whose host
            // address is in w1. An image set twice is listed twice.
            if ((c.w0 >> 24) == 0xFD) {
                out.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.w1)));
            }
        }
        return out;
    }

    // Tells whether the image was set as texture at least once; where or how often it was drawn is
    // left to RectsOf.
    static bool Loads(const std::vector<DisplayCommand>& drawn, std::int32_t image) {
        const auto t = Textures(drawn);
        return std::find(t.begin(), t.end(), Image_GetPixels(gRoomImages[image])) != t.end();
    }

    // The texture rectangles: x0, y0, x1, y1 in quarter pixels after each load of the image.
    static std::vector<std::array<std::int32_t, 4>> RectsOf(const std::vector<DisplayCommand>& drawn,
                                                            const void* pixels) {
        std::vector<std::array<std::int32_t, 4>> out;
        // A rectangle carries no image of its own: it uses the last one set. The flag follows
        // that, so rectangles drawn after another image is set are left out.
        bool current = false;
        for (const DisplayCommand& c : drawn) {
            const auto op = c.w0 >> 24;
            if (op == 0xFD) {
                current = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.w1)) == pixels;
            } else if (op == 0xE4 && current) {
                // The command keeps the lower right corner in w0 and the upper left in w1, 12 bits
                // for each coordinate, so the words are read in swapped order. With w1 = 40 << 12
                // | 80 and 72 << 12 | 96 in w0 the result is {40, 80, 72, 96}, that is pixels (10,
                // 20) to (18, 24).
                out.push_back({static_cast<std::int32_t>(c.w1 >> 12 & 0xFFF), static_cast<std::int32_t>(c.w1 & 0xFFF),
                               static_cast<std::int32_t>(c.w0 >> 12 & 0xFFF), static_cast<std::int32_t>(c.w0 & 0xFFF)});
            }
        }
        return out;
    }

    UiDirtyRectList* NewList() {
        // Starts the arena over in the same bytes, so a list from an earlier call must no longer
        // be used.
        Arena_Init(mArenaBytes.data(), static_cast<std::uint32_t>(mArenaBytes.size()));
        return UiLib_CreateDirtyRects(reinterpret_cast<Arena*>(mArenaBytes.data()), 0, 16);
    }

    // Hands over the cues and leaves the list empty, so each check sees only what was played since
    // the one before.
    std::vector<std::int32_t> TakeCues() { return std::exchange(gViewCues, {}); }

    // A fresh object at the rest pose.
    static void Fresh(SceneObject* object) {
        const Vec3f zero{};
        const Vec3s still{};
        const Vec3f one{1.0f, 1.0f, 1.0f};
        SceneNode_CreateObject(nullptr, object, -1, &zero, &still, &one);
    }

    std::array<SceneNode, 64> mModels{};
    std::array<std::vector<RoomItem>, ROOM_SPOTS> mItems;
    std::array<TestImage, ROOM_IMAGES> mImages{};
    std::array<TestImage, 2> mMarkers{};
    SceneObject mHighlight{};
    std::vector<DisplayCommand> mList = std::vector<DisplayCommand>(1 << 15);
    DisplayCommand* mSaved = nullptr;
    // The arena's own header is read from the start of these bytes through a cast, hence the
    // alignment.
    alignas(16) std::array<std::uint8_t, 1 << 14> mArenaBytes{};
};

// ---- Objects ------------------------------------------------------------------------------------

TEST_F(RoomView, TheCurrentSpotMovesToTheHighlightOnlyAtNightWhileEditing) {
    struct Case {
        std::int32_t daytime, editing;
        bool onHighlight;
    } const cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}, {1, 0, false}};
    for (const Case& c : cases) {
        Fresh(&mHighlight);
        gRoomObjects.highlight = &mHighlight;
        // Each entry is the item row shown at that spot, -1 for none. Spot 1 has row 1, which is
        // model 30 + 1 = 31; spots 0 and 7 have row 0, models 20 and 27.
        const std::int16_t rows[ROOM_SPOTS] = {0, 1, -1, 0, 1, 0, 1, 0};
        Room_PlaceDecorations(&gRoomObjects, rows, 1, c.daytime, c.editing, &gRoomAssets);
        SceneObject& own = gRoomObjects.objects[1];
        // The model hangs on exactly one of the two objects: when the highlight takes it, the
        // spot's own object must be left without a child.
        EXPECT_EQ(own.node.firstChild, c.onHighlight ? nullptr : &mModels[31]) << c.daytime << c.editing;
        EXPECT_EQ(mHighlight.node.firstChild, c.onHighlight ? &mModels[31] : nullptr) << c.daytime << c.editing;
        SceneObject& shown = c.onHighlight ? mHighlight : own;
        EXPECT_FLOAT_EQ(shown.position.x, 10.0f);
        // Full scale shows that the decoration does not pick up the spot's markerScale of 0.5,
        // even on the highlight node.
        EXPECT_FLOAT_EQ(shown.scale.y, 1.0f);
        // The other spots keep their own decorations; the empty one shows nothing.
        EXPECT_EQ(gRoomObjects.objects[0].node.firstChild, &mModels[20]);
        EXPECT_EQ(gRoomObjects.objects[7].node.firstChild, &mModels[27]);
        EXPECT_EQ(gRoomObjects.objects[2].node.firstChild, nullptr);
    }
}

TEST_F(RoomView, AnEmptyCurrentSpotShowsTheTurningMarkerWhileEditing) {
    gRoomObjects.highlight = &mHighlight;
    // An arbitrary angle, easy to recognise, that must reach the marker's rotation.y unchanged.
    gRoomObjects.highlightAngle = 0x1234;
    const std::int16_t rows[ROOM_SPOTS] = {0, 0, -1, 0, 0, 0, 0, 0};
    // Unlike a decoration, the marker uses the highlight node by day as well as by night.
    for (const std::int32_t daytime : {0, 1}) {
        Fresh(&mHighlight);
        Room_PlaceDecorations(&gRoomObjects, rows, 2, daytime, 1, &gRoomAssets);
        EXPECT_EQ(mHighlight.node.firstChild, &mModels[1]) << daytime;
        EXPECT_EQ(mHighlight.id, 1);
        // Height 2 and scale 0.5 come from spot 2's marker fields; its decoration position has x =
        // 20 and no height.
        EXPECT_FLOAT_EQ(mHighlight.position.y, 2.0f);
        EXPECT_FLOAT_EQ(mHighlight.scale.z, 0.5f);
        EXPECT_EQ(mHighlight.rotation.y, 0x1234);
        EXPECT_EQ(gRoomObjects.objects[2].node.firstChild, nullptr);
    }
    // The loop left the marker on the node. Starting afresh makes the null below a result of this
    // call alone.
    Fresh(&mHighlight);
    Room_PlaceDecorations(&gRoomObjects, rows, 2, 0, 0, &gRoomAssets);
    EXPECT_EQ(mHighlight.node.firstChild, nullptr) << "not editing";
    // Without the highlight node nothing shows the empty spot.
    gRoomObjects.highlight = nullptr;
    Room_PlaceDecorations(&gRoomObjects, rows, 2, 0, 1, &gRoomAssets);
    EXPECT_EQ(gRoomObjects.objects[2].node.firstChild, nullptr);
}

TEST_F(RoomView, SyncTakesThePlacedRowsTheHourAndTheMode) {
    RoomState& s = gRoomState;
    // Each spot owns three entries of the shared list, holding item rows 1, 0 and -1. placed
    // counts from ownedStart and is not itself an item row: for spot 4, placed 1 reads owned[13] =
    // 0, so row 0 and model 24. Taken directly as a row it would give model 34.
    for (std::int32_t i = 0; i < ROOM_SPOTS; ++i) {
        s.ownedStart[i] = static_cast<std::int16_t>(3 * i);
        s.owned[3 * i] = 1;
        s.owned[3 * i + 1] = 0;
        s.owned[3 * i + 2] = -1;
        s.placed[i] = i == 6 ? -1 : 1;
    }
    // The callback is given the node and must arrive at the object around it, as the next check
    // confirms.
    Room_RegisterHighlight(0, &mHighlight.node);
    ASSERT_EQ(gRoomObjects.highlight, &mHighlight);
    s.spot = 4;
    s.mode = ROOM_MODE_GRID;
    // The hours sit on both sides of each limit: night begins at 23 and lasts through 5. The
    // highlight is not reset between them, so at 6 the sync itself must take away the model it
    // hung there at 5.
    for (const auto& [hour, night] : {std::pair{22, false}, {23, true}, {5, true}, {6, false}}) {
        s.hour = static_cast<std::uint8_t>(hour);
        Room_SyncObjects(&s, &gRoomObjects, &gRoomAssets);
        EXPECT_EQ(mHighlight.node.firstChild, night ? &mModels[24] : nullptr) << hour;
        EXPECT_EQ(gRoomObjects.objects[4].node.firstChild, night ? nullptr : &mModels[24]) << hour;
        EXPECT_EQ(gRoomObjects.objects[6].node.firstChild, nullptr);
    }
}

TEST_F(RoomView, TheHighlightTurnsByTheFrameStepAndWraps) {
    gRoomData.spinSpeed = 4800.0f;
    gRoomObjects.highlightAngle = 0x7FC0;
    Room_SpinHighlight(&gRoomObjects);
    // The step comes to 100: 0x7FC0 + 100 = 0x8024, which is past 0x7FFF and so turns negative in
    // the 16-bit angle.
    EXPECT_EQ(gRoomObjects.highlightAngle, static_cast<std::int16_t>(0x8024));
}

TEST_F(RoomView, TheVariantNodeShowsSpotThreesModelInItsVariant) {
    struct Case {
        std::int16_t model;
        // index is the expected entry of variantModels, not a model number: entry 3 leads to model
        // 43. Model 7 and an empty spot both fall back to entry 0.
        std::int32_t placed, variant, index;
    } const cases[] = {{9, 0, 2, 3}, {11, 0, 3, 12}, {42, 0, 0, 5}, {7, 0, 2, 0}, {9, -1, 2, 0}};
    for (std::int32_t i = 0; i < ROOM_VARIANT_MODELS; ++i) {
        // Numbers from 40 up stay clear of the spots' own models, 20 to 37, so a plain decoration
        // cannot be taken for a variant.
        gRoomData.variantModels[i] = static_cast<std::uint16_t>(40 + i);
    }
    RoomState& s = gRoomState;
    s.ownedStart[3] = 0;
    // With ownedStart 0, placed 0 reads this entry and gets item row 1 of spot 3, the item whose
    // model each case rewrites.
    s.owned[0] = 1;
    for (const Case& c : cases) {
        mItems[3][1].model = c.model;
        s.placed[3] = c.placed;
        s.variant = c.variant;
        SceneObject node{};
        Fresh(&node);
        // The callbacks find the room's state through the address stored on the node, so it must
        // be set before the call.
        node.node.callbackArg = reinterpret_cast<std::uintptr_t>(&s);
        Room_VariantCallback(2, &node.node);
        EXPECT_EQ(node.node.firstChild, &mModels[40 + c.index]) << c.model << " " << c.placed;
    }
}

TEST_F(RoomView, TheLampGlowsAndSetsTheLayoutsBytesByTheLight) {
    // 9 is neither lamp value, so a byte the callback did not write would show in the first pass.
    std::uint8_t bytes[ROOM_LAMP_BYTES] = {9, 9, 9, 9};
    gRoomData.lampBytes = bytes;
    // On comes before off, so the second pass also shows that the bytes go back to 0.
    for (const std::uint8_t lamp : {1, 0}) {
        gRoomState.light.lamp = lamp;
        SceneObject glow{};
        glow.node.callbackArg = reinterpret_cast<std::uintptr_t>(&gRoomState);
        Room_LampGlowCallback(2, &glow.node);
        EXPECT_FLOAT_EQ(glow.scale.x, lamp != 0 ? 1.0f : 0.0f);
        EXPECT_EQ(glow.pattern, lamp);
        Room_LampBytesCallback(2, &glow.node);
        EXPECT_TRUE(std::all_of(std::begin(bytes), std::end(bytes), [&](std::uint8_t b) { return b == lamp; }));
    }
}

TEST_F(RoomView, TheLayoutsCallbackAddressesReachTheRoomsCallbacks) {
    for (std::int32_t i = 0; i < ROOM_CALLBACKS; ++i) {
        // Out of order on purpose: the table is sorted once bound.
        gRoomCallbackAddresses[i] = 0x82400F00u - 0x40u * static_cast<std::uint32_t>(i);
    }
    Room_BindCodeAddresses();
    // Strictly ascending, so two equal addresses would fail as well.
    for (std::uint32_t i = 1; i < gRoomCodeAddressCount; ++i) {
        EXPECT_LT(gRoomCodeAddresses[i - 1].consoleAddress, gRoomCodeAddresses[i].consoleAddress);
    }
    GameTables tables{};
    tables.codeAddresses = gRoomCodeAddresses;
    tables.codeAddressCount = gRoomCodeAddressCount;
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    Port_FragmentAssignSlot(0x14, ROOM_SCENE_ROM_START);
    // The lookup goes by address, so it must still find callback 0 although its address is the
    // highest and sorting has moved it from the front.
    EXPECT_EQ(Port_CodeAddressToHost(gRoomCallbackAddresses[0]), reinterpret_cast<std::uintptr_t>(&Room_RegisterHighlight));
    EXPECT_EQ(Port_CodeAddressToHost(gRoomCallbackAddresses[8]), reinterpret_cast<std::uintptr_t>(&Room_HourHandCallback));
    EXPECT_EQ(Port_CodeAddressToHost(gRoomCallbackAddresses[11]), reinterpret_cast<std::uintptr_t>(&Room_VariantCallback));
    // tables is a local, so it has to be uninstalled before the test returns. The addresses are
    // then zeroed and bound again to replace the entries made from this test's values.
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    std::memset(gRoomCallbackAddresses, 0, sizeof gRoomCallbackAddresses);
    Room_BindCodeAddresses();
}

// ---- Drawing ------------------------------------------------------------------------------------

TEST_F(RoomView, TextureRectanglesAreCutToTheScreen) {
    struct Case {
        // In the second case x = -4 cuts 4 pixels, which at scale 0.5 moves s by 2 texels, or 64
        // in 1/32 texel. The right edge stays at -4 + 8 = 4 pixels, 16 in quarters.
        float s, t, x, y, w, h, ss, st;
        bool drawn;
        std::uint64_t w0, w1, origin, steps;
    } const cases[] = {
        // Plain: corners in quarter pixels, origin in 1/32 texel, steps in 1/1024.
        {0, 0, 10, 20, 8, 4, 1, 1, true, 0xE4000000u | 72u << 12 | 96u, 40u << 12 | 80u, 0, 0x04000400u},
        // Cut left and above: the origin moves by the cut times the scale.
        {0, 0, -4, -2, 8, 4, 0.5f, 2, true, 0xE4000000u | 16u << 12 | 8u, 0, 2u * 32u << 16 | 4u * 32u, 0x02000800u},
        // Past the right and bottom edges it stops at the screen's.
        {1, 0, 316, 236, 8, 8, 1, 1, true, 0xE4000000u | 1280u << 12 | 960u, 1264u << 12 | 944u, 32u << 16, 0x04000400u},
        {0, 0, 321, 0, 8, 8, 1, 1, false, 0, 0, 0, 0},
        {0, 0, 0, 241, 8, 8, 1, 1, false, 0, 0, 0, 0},
        {0, 0, -8, 0, 8, 8, 1, 1, false, 0, 0, 0, 0},
        {0, 0, 0, 0, -1, 8, 1, 1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Room_DrawTexRect(c.s, c.t, c.x, c.y, c.w, c.h, c.ss, c.st);
        const auto drawn = Drawn();
        if (!c.drawn) {
            // A rectangle wholly off the screen writes no command at all. One that ends exactly at
            // the edge, x = -8 with width 8, counts as off.
            EXPECT_TRUE(drawn.empty()) << c.x << "," << c.y;
            continue;
        }
        // One rectangle takes three commands: the corners, then the texture origin, then the
        // steps. The count is asserted first because the checks below index into the list.
        ASSERT_EQ(drawn.size(), 3u) << c.x;
        EXPECT_EQ(drawn[0], (DisplayCommand{c.w0, c.w1})) << c.x;
        EXPECT_EQ(drawn[1], (DisplayCommand{0xE1000000u, c.origin})) << c.x;
        EXPECT_EQ(drawn[2], (DisplayCommand{0xF1000000u, c.steps})) << c.x;
    }
}

TEST_F(RoomView, TheBarsRedrawOnModeChangesOnly) {
    UiDirtyRectList* list = NewList();
    ASSERT_NE(list, nullptr);
    RoomState& s = gRoomState;
    const std::int32_t bars[] = {ROOM_IMAGE_TOP_BAR, ROOM_IMAGE_BOTTOM_BAR, ROOM_IMAGE_LEFT_BAR, ROOM_IMAGE_RIGHT_BAR};
    // Differs from the mode of frame 0, so the very first frame already counts as a change.
    s.previousMode = 1;
    // Still elements are drawn until both framebuffers hold them, then only on a change; the
    // mode changes in frame 20.
    std::vector<bool> drawnFrames;
    std::vector<bool> nothing;
    for (std::int32_t frame = 0; frame < 22; ++frame) {
        s.mode = frame < 20 ? 0 : 1;
        UiLib_BeginDirtyFrame(list);
        // The change flag needs the old previousMode, so that is updated only afterwards. The
        // rectangles must be resolved before Room_Draw asks the list what to redraw.
        Room_AddScreenRects(&s, list, s.mode != s.previousMode ? 1 : 0);
        s.previousMode = s.mode;
        UiLib_ResolveDirtyRects(list);
        Room_Draw(&s, list);
        const auto drawn = Drawn();
        const bool all = std::all_of(std::begin(bars), std::end(bars), [&](std::int32_t bar) { return Loads(drawn, bar); });
        // Kept apart from all, since a frame that loads only some of the bars is neither.
        const bool none = std::none_of(std::begin(bars), std::end(bars), [&](std::int32_t bar) { return Loads(drawn, bar); });
        drawnFrames.push_back(all);
        nothing.push_back(none);
    }
    EXPECT_TRUE(drawnFrames[0]);
    // Checked from frame 14, well after the first drawing has settled, up to the last frame before
    // the change.
    for (std::int32_t frame = 14; frame < 20; ++frame) {
        EXPECT_TRUE(nothing[frame]) << frame;
    }
    EXPECT_TRUE(drawnFrames[20]);
}

TEST_F(RoomView, TheHelpIconsFollowTheMode) {
    struct Case {
        std::int32_t mode;
        bool stick, a, b;
    } const cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, true, true},
                       {3, false, false, true}, {4, false, false, false}};
    for (const Case& c : cases) {
        gRoomState.mode = c.mode;
        Room_Draw(&gRoomState, nullptr);
        const auto drawn = Drawn();
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_STICK), c.stick) << c.mode;
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_A_BUTTON), c.a) << c.mode;
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_B_BUTTON), c.b) << c.mode;
    }
}

TEST_F(RoomView, TheGridsArrowsShowWhereRowsLieBeyondTheScroll) {
    // n decorations and the empty cell: five give two rows, the empty cell alone on the second.
    struct Case {
        // A row holds five cells. 4 decorations and the empty cell fill one row, so no arrow
        // shows; 12 make 13 cells in three rows, where cursor 7 is on the middle row with more
        // both above and below.
        std::int32_t n, cursor;
        bool up, down;
    } const cases[] = {{5, 0, false, true}, {5, 5, true, false}, {4, 0, false, false}, {12, 7, true, true},
                       {12, 12, true, false}};
    RoomState& s = gRoomState;
    s.spot = 0;
    s.panelMode = ROOM_MODE_GRID;
    s.mode = ROOM_MODE_GRID;
    s.panelTimer = 10.0f;
    for (const Case& c : cases) {
        s.ownedCount[0] = static_cast<std::int16_t>(c.n);
        // Equal cursors mean no scroll is under way, so the arrows are judged at rest.
        s.cursor = s.shownCursor = c.cursor;
        Room_DrawPanels(&s, nullptr);
        const auto drawn = Drawn();
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_UP_ARROW), c.up) << c.n << " " << c.cursor;
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_DOWN_ARROW), c.down) << c.n << " " << c.cursor;
    }
}

TEST_F(RoomView, TheUpArrowShrinksAwayAsTheScrollReachesTheFirstRow) {
    RoomState& s = gRoomState;
    s.panelMode = s.mode = ROOM_MODE_GRID;
    s.panelTimer = 10.0f;
    s.ownedCount[0] = 12;
    // Cell 5 is on the second row and cell 0 on the first, so the scroll runs from 1 to 0 as
    // cursorTimer advances.
    s.shownCursor = 5;
    s.cursor = 0;
    const void* up = Image_GetPixels(gRoomImages[ROOM_IMAGE_UP_ARROW]);
    std::vector<std::int32_t> widths;
    for (const float timer : {0.0f, 3.0f}) {
        s.cursorTimer = timer;
        Room_DrawPanels(&s, nullptr);
        const auto rects = RectsOf(Drawn(), up);
        ASSERT_EQ(rects.size(), 1u) << timer;
        // Widths are in quarter pixels: 8 pixels read as 32, and the half-size arrow as 16.
        widths.push_back(rects[0][2] - rects[0][0]);
    }
    // Scroll 1: the plain 8 pixels; half way: half the size.
    EXPECT_EQ(widths, (std::vector<std::int32_t>{32, 16}));
}

TEST_F(RoomView, TheCursorFrameAndCellsSitOnTheGrid) {
    RoomState& s = gRoomState;
    s.panelMode = s.mode = ROOM_MODE_GRID;
    s.panelTimer = 10.0f;
    s.ownedCount[0] = 3;
    s.cursor = s.shownCursor = 2;
    Room_DrawPanels(&s, nullptr);
    const auto drawn = Drawn();
    // Grid top at 238 - 70 = 168: the cursor's top left corner at (53 + 88, 179).
    const auto cursor = RectsOf(drawn, Image_GetPixels(gRoomImages[ROOM_IMAGE_CURSOR_FRAME]));
    ASSERT_EQ(cursor.size(), 4u);
    // Cursor 2 is in the third column, two steps of 44 pixels from x = 53. The first of the
    // frame's four corners is 8 x 8, so it ends at (149, 187).
    EXPECT_EQ(cursor[0], (std::array<std::int32_t, 4>{4 * 141, 4 * 179, 4 * 149, 4 * 187}));
    // Four cells: three decorations and the empty one, eight pieces each.
    EXPECT_EQ(RectsOf(drawn, Image_GetPixels(gRoomImages[ROOM_IMAGE_CELL_FRAME])).size(), 32u);
}

TEST_F(RoomView, TheQuestionsMarkerStandsBesideNoWhileOpeningAndYesWhenOpen) {
    RoomQuestionBox& box = gRoomState.question;
    Room_QuestionInit(&box);
    box.markerOn = Handle_Register(&mMarkers[0].record);
    box.markerOff = Handle_Register(&mMarkers[1].record);
    const void* on = Image_GetPixels(&mMarkers[0].record);
    const void* off = Image_GetPixels(&mMarkers[1].record);
    box.state = 1;
    std::vector<std::vector<const void*>> markers;
    for (std::int32_t frame = 0; frame < 8; ++frame) {
        Room_QuestionUpdate(&box, nullptr);
        Room_QuestionDraw(&box, nullptr);
        std::vector<const void*> shown;
        // Load order tells the choices apart: the first marker belongs to Yes, the second to No.
        // {off, on} therefore means that No is marked.
        for (const void* t : Textures(Drawn())) {
            if (t == on || t == off) {
                shown.push_back(t);
            }
        }
        markers.push_back(shown);
    }
    EXPECT_EQ(markers[0], (std::vector<const void*>{off, on}));
    EXPECT_EQ(markers[6], (std::vector<const void*>{off, on}));
    // The box opens on the eighth update, and the draw of that same frame already shows the marker
    // moved to Yes.
    EXPECT_EQ(box.state, 2);
    EXPECT_EQ(markers[7], (std::vector<const void*>{on, off}));
}

TEST_F(RoomView, ThePanelSlidesOutBeforeTheNextSlidesInWithItsCue) {
    RoomState& s = gRoomState;
    s.panelMode = ROOM_MODE_SPOT_CHOICE;
    // Each update moves the timer by one. The first takes it from 2 to 1 and the old panel stays;
    // the second brings it to 0, where the panel changes and the cue plays; the third starts the
    // new one in at 1.
    s.panelTimer = 2.0f;
    s.mode = ROOM_MODE_GRID;
    Room_UpdatePanels(&s, nullptr);
    EXPECT_EQ(s.panelMode, ROOM_MODE_SPOT_CHOICE);
    EXPECT_TRUE(TakeCues().empty());
    Room_UpdatePanels(&s, nullptr);
    EXPECT_EQ(s.panelMode, ROOM_MODE_GRID);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{169}));
    Room_UpdatePanels(&s, nullptr);
    EXPECT_FLOAT_EQ(s.panelTimer, 1.0f);
    // With one step left, a single update is enough to finish the slide out and change back, this
    // time with the other cue.
    s.panelTimer = 1.0f;
    s.mode = ROOM_MODE_SPOT_CHOICE;
    Room_UpdatePanels(&s, nullptr);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{170}));
    EXPECT_EQ(s.panelMode, ROOM_MODE_SPOT_CHOICE);
}

TEST_F(RoomView, TheStripsArrowsPulseAndHideAtTheEnds) {
    RoomState& s = gRoomState;
    s.panelMode = s.mode = ROOM_MODE_SPOT_CHOICE;
    s.panelTimer = 10.0f;
    // With these growth values the arrow that points past the first or last spot is expected to
    // vanish, not just shrink.
    gRoomData.arrowEndGrowth[0] = gRoomData.arrowEndGrowth[1] = -1.0f;
    struct Case {
        std::int32_t spot;
        bool left, right;
    } const cases[] = {{0, false, true}, {3, true, true}, {7, true, false}};
    for (const Case& c : cases) {
        // Equal spots mean the strip is not moving, so only the position decides which arrows
        // show: 0 is the first spot and 7 the last.
        s.spot = s.previousSpot = c.spot;
        Room_DrawPanels(&s, nullptr);
        const auto drawn = Drawn();
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_LEFT_ARROW), c.left) << c.spot;
        EXPECT_EQ(Loads(drawn, ROOM_IMAGE_RIGHT_ARROW), c.right) << c.spot;
    }
}

} // namespace
