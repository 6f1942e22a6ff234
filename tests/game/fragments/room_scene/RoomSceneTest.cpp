// The room's state of a fresh visit, its phase steps and its controls over a synthetic room: eight
// spots in a row along x, each with its own decoration list, and a second-generation save put
// straight into port 0's Cartlink slot.

#include "game/fragments/room_scene/RoomScene.h"
#include "game/fragments/room_scene/RoomDecorations.h"

#include "game/audio/SoundCues.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Drives the room's state machine from a fresh visit to its end and checks modes, cursor, camera,
// sound cues and decoration writes. A test first fills the spots' lists with Items and the save
// with Own or direct bytes, then calls Init, which works out the owned runs and placed decorations
// from them. Press then feeds one frame of buttons to Room_Update, while Room_StepPhase tells
// whether the visit goes on. The listeners append cues and writes to two global lists, which the
// fixture empties for each test.
std::vector<std::int32_t> gCues;

void RecordCue(std::int32_t cue) { gCues.push_back(cue); }

// One decoration write as the listener receives it. The write that ends a series has slot -1 and
// value 0.
struct DecoWrite {
    std::int32_t port, slot, value;
    // EXPECT_EQ compares whole records through this.
    bool operator==(const DecoWrite&) const = default;
};
std::vector<DecoWrite> gDecoWrites;

// Writes are kept in the order they arrive, so the tests can index them by spot.
void RecordDeco(std::int32_t port, std::int32_t slot, std::int32_t value) { gDecoWrites.push_back({port, slot, value}); }

// A fixed frame source keeps every update the same length, whatever the speed of the machine.
std::int32_t OneRetrace() { return 1; }
std::int32_t SixtyHz() { return 60; }

// Each direction is a bit of its own, so several can be combined in one Press.
constexpr std::uint16_t kUp = 0x0800;
constexpr std::uint16_t kDown = 0x0400;
constexpr std::uint16_t kLeft = 0x0200;
constexpr std::uint16_t kRight = 0x0100;
constexpr std::uint16_t kA = PAD_BUTTON_A;
constexpr std::uint16_t kB = PAD_BUTTON_B;
// Save byte of the decoration slots for game id 5.
constexpr std::size_t kDecorationBytes = 1985;

class Room : public ::testing::Test {
  protected:
    Room() : mMain(4032, 0) {
        Room_ResetForTests();
        gCues.clear();
        Sound_SetCueListenerForTests(RecordCue);
        gDecoWrites.clear();
        RoomDeco_SetListenerForTests(RecordDeco);
        UiLib_SetFrameSourceForTests(OneRetrace, SixtyHz);
        // The pad state is global, so a stick position left by another test would move the camera
        // here.
        gPadStates[0] = PadState{};
        CartlinkSlot& slot = gCartlinkSlots[0];
        slot.gameId = 5;
        slot.flags = 0x1F;
        // The slot borrows mMain's bytes. They must be attached before the first save bit is set
        // below, and a test can change the save by writing to mMain.
        slot.mainData = mMain.data();
        std::memcpy(slot.trainerName, "KAI\0", 4);
        // Slots 4..7 show their decoration only while their flags are clear; slot 3 while 716 is set.
        Cartlink_SaveBitOp(0, 716, 1);
        // One list per spot, held by the fixture because the spots keep bare pointers to the rows.
        mItems.resize(ROOM_SPOTS);
        // Spots stand 100 apart along x, each seen from 50 units in front. The empty values 90 to
        // 97 differ from spot to spot, so a write shows which spot it came from.
        for (std::int32_t i = 0; i < ROOM_SPOTS; ++i) {
            RoomSpot& spot = gRoomData.spots[i];
            spot.position[0] = static_cast<float>(100 * i);
            spot.eye[0] = static_cast<float>(100 * i);
            spot.eye[2] = -50.0f;
            spot.target[0] = static_cast<float>(100 * i);
            spot.target[2] = 10.0f;
            spot.emptyValue = static_cast<std::int16_t>(90 + i);
            // Spot i is saved in slot i unless a test changes the mapping.
            gRoomData.saveSlots[i] = static_cast<std::uint8_t>(i);
        }
        RoomFreeCamera& camera = gRoomData.camera;
        camera.baseEye[1] = 40.0f;
        camera.baseTarget[0] = 0.0f;
        camera.maxX = 200.0f;
        camera.minX = -200.0f;
        camera.maxZ = 100.0f;
        camera.minZ = -100.0f;
        // A direction press moves the free view by this much per update.
        camera.panSpeed = 2.0f;
    }
    ~Room() override {
        Sound_SetCueListenerForTests(nullptr);
        RoomDeco_SetListenerForTests(nullptr);
        UiLib_ResetForTests();
        // The slot points into mMain, so it is cleared here, before the members are destroyed.
        gCartlinkSlots[0] = CartlinkSlot{};
        gPadStates[0] = PadState{};
        Room_ResetForTests();
    }

    // Spot's decoration list: one row per flag, ids 10 * spot + row.
    void Items(std::int32_t spot, const std::vector<std::uint16_t>& flags) {
        std::vector<RoomItem>& items = mItems[spot];
        items.clear();
        for (std::size_t k = 0; k < flags.size(); ++k) {
            items.push_back(RoomItem{0, 0, 0, 0, flags[k], static_cast<std::int16_t>(10 * spot + k)});
        }
        // The pointer is taken after the last push_back, since a growing vector may move its rows.
        gRoomData.spots[spot].items = items.data();
        gRoomData.spots[spot].count = static_cast<std::uint16_t>(items.size());
    }

    // Call this before Init, which is where the owned rows are gathered.
    void Own(std::uint32_t flag) { Cartlink_SaveBitOp(0, flag, 1); }

    void Init() { Room_InitState(&gRoomState, 0, nullptr); }

    // One update with these buttons pressed (and held).
    void Press(std::uint16_t buttons) {
        // Both fields are set for one update and cleared after it. The stick is left alone, so a
        // test that moves it must centre it again.
        gPadStates[0].repeated = buttons;
        gPadStates[0].held = buttons;
        Room_Update(&gRoomState, nullptr);
        gPadStates[0].repeated = 0;
        gPadStates[0].held = 0;
    }

    // Hands over the cues and leaves the list empty, so the next check sees just what came later.
    std::vector<std::int32_t> TakeCues() { return std::exchange(gCues, {}); }

    std::vector<std::uint8_t> mMain;
    std::vector<std::vector<RoomItem>> mItems;
};

// ---- Fresh visit ----

TEST_F(Room, OwnedRunsFollowTheSaveAndEveryRunEndsWithItsMarker) {
    Items(0, {ROOM_ALWAYS_OWNED_A, 300, 301, ROOM_ALWAYS_OWNED_B});
    Items(2, {302, 303});
    Own(301);
    Own(303);
    mMain[kDecorationBytes + 0] = 2;  // row 2 of spot 0
    mMain[kDecorationBytes + 2] = 55; // no owned row of spot 2 carries it
    Init();
    const RoomState& s = gRoomState;
    // Spot 0 owns rows 0, 2 and 3 because flag 300 is not set, then comes its marker. Spot 1 adds
    // a bare marker, spot 2 has row 1 and a marker from entry 5, and the last five spots add one
    // marker each: 12 entries.
    const std::vector<std::int16_t> expected = {0, 2, 3, -1, -1, 1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(std::vector<std::int16_t>(s.owned, s.owned + expected.size()), expected);
    EXPECT_EQ(s.owned[expected.size()], -1) << "the rest of the list stays unused";
    EXPECT_EQ(s.ownedCount[0], 3);
    EXPECT_EQ(s.ownedStart[2], 5);
    EXPECT_EQ(s.ownedCount[1], 0);
    // The saved id 2 belongs to row 2, which is second in the run 0, 2, 3 and so has position 1.
    EXPECT_EQ(s.placed[0], 1) << "the position within the owned run";
    EXPECT_EQ(s.placed[1], -1) << "an empty run";
    EXPECT_EQ(s.placed[2], -1) << "an id none of the owned rows carries";
    EXPECT_EQ(std::memcmp(s.entryPlaced, s.placed, sizeof s.placed), 0);
    EXPECT_STREQ(s.playerName, "KAI");
    EXPECT_EQ(s.mode, ROOM_MODE_FREE_LOOK);
    EXPECT_EQ(s.previousMode, 1) << "the first frame counts as a change";
    // The free view starts at the camera's minZ.
    EXPECT_EQ(s.panZ, -100.0f);
    EXPECT_EQ(s.drift, 1);
    EXPECT_EQ(s.gridEntryValue, -1);
    EXPECT_EQ(s.hour, 0) << "no cartridge clock: 00:00:00";
}

TEST_F(Room, OwnedRowsStopWhereOnlyTheLaterMarkersStillFit) {
    // Two long lists of always-owned rows: 200 rows for 128 entries.
    Items(0, std::vector<std::uint16_t>(100, ROOM_ALWAYS_OWNED_A));
    Items(6, std::vector<std::uint16_t>(100, ROOM_ALWAYS_OWNED_B));
    Init();
    const RoomState& s = gRoomState;
    EXPECT_EQ(s.ownedCount[0], 100);
    // Spot 6's run starts after spot 0's 101 entries and five empty runs, and leaves room for its
    // own marker and spot 7's.
    EXPECT_EQ(s.ownedStart[6], 106);
    // 20 of the 100 rows fit, in entries 106 to 125. Entries 126 and 127 are kept for the two
    // markers, without which the runs of spots 6 and 7 would have no end.
    EXPECT_EQ(s.ownedCount[6], 128 - 106 - 2);
    EXPECT_EQ(s.owned[126], -1);
    EXPECT_EQ(s.ownedStart[7], 127);
    EXPECT_EQ(s.owned[127], -1);
    EXPECT_EQ(s.ownedCount[7], 0);
}

TEST_F(Room, TheNearestSpotKeepsTheLowerNumberOnTies) {
    struct Case {
        float x, z;
        std::int32_t spot;
    } const cases[] = {
        {150.0f, 0.0f, 1},  // equally far from spots 1 and 2
        {349.0f, 0.0f, 3},  // 49^2 against 51^2
        {0.0f, 0.0f, 0},
        {1e6f, 0.0f, 0},    // every spot beyond the start value: none beats spot 0
        {790.0f, 30.0f, 7},
    };
    for (const Case& c : cases) {
        // A later spot must be strictly nearer to win: at x = 150 both distances squared are 2500,
        // so spot 1 stays.
        EXPECT_EQ(Room_FindNearestSpot(c.x, c.z), c.spot) << c.x;
    }
}

// ---- Phases ----

TEST_F(Room, APendingWriteHoldsTheRoomUntilTheSaveBoxIsDone) {
    Init();
    // 1 means that the room goes on, 2 that the fade-out may start.
    EXPECT_EQ(Room_StepPhase(1), 1) << "still looking around";
    gRoomState.mode = ROOM_MODE_DONE;
    gRoomState.writePending = 1;
    CartlinkSaveBox_Init(&gRoomState.saveBox);
    // The save box's lead-in: the room stays, with the write still to come.
    for (std::int32_t i = 0; i < CARTLINK_SAVE_BOX_LEAD_IN; ++i) {
        EXPECT_EQ(Room_StepPhase(1), 1);
    }
    EXPECT_EQ(gRoomState.writePending, 1);
    // A cartridge the save box gave up on is left unwritten and the visit ends, with no saved cue.
    gRoomState.saveBox.state = CARTLINK_SAVE_BOX_GAVE_UP;
    gRoomState.saveBox.port = 0;
    // The frame that drops the pending write still returns 1.
    EXPECT_EQ(Room_StepPhase(1), 1);
    EXPECT_EQ(gRoomState.writePending, 0);
    EXPECT_EQ(Room_StepPhase(1), 2) << "the fade-out starts on the next frame";
    EXPECT_TRUE(gCues.empty());
}

// ---- Controls ----

TEST_F(Room, FreeLookGlidesUntilAStickPushOrDirectionStopsIt) {
    Init();
    Press(0);
    const float glided = gRoomState.panZ;
    // Each update covers 5 percent of the way left to maxZ: from -100 towards 100 that is 10,
    // giving -90.
    EXPECT_FLOAT_EQ(glided, (-100.0f - 100.0f) * 0.95f + 100.0f);
    EXPECT_EQ(gRoomState.drift, 1);
    gPadStates[0].x = 32.0f; // exactly 0.5: the glide goes on
    Press(0);
    EXPECT_EQ(gRoomState.drift, 1);
    // 33 of 64 is just over a half, enough to count as a push.
    gPadStates[0].x = 33.0f;
    Press(0);
    EXPECT_EQ(gRoomState.drift, 0);
    gPadStates[0].x = 0.0f;
    const float stopped = gRoomState.panZ;
    Press(0);
    EXPECT_EQ(gRoomState.panZ, stopped) << "it never resumes";
    // Left wins over right, down over up.
    const float x = gRoomState.panX;
    Press(kLeft | kRight | kUp | kDown);
    EXPECT_FLOAT_EQ(gRoomState.panX, x - 2.0f);
    EXPECT_FLOAT_EQ(gRoomState.panZ, stopped + 2.0f);
    EXPECT_FLOAT_EQ(gRoomState.target[2], gRoomState.panZ);
    EXPECT_FLOAT_EQ(gRoomState.eye[1], 40.0f);
}

TEST_F(Room, SpotChoiceStepsBetweenSpotsAndRefusesAnEmptyRun) {
    Items(0, {ROOM_ALWAYS_OWNED_A});
    Init();
    // The free view is centred at x = 0, so A picks spot 0 as the nearest.
    Press(kA);
    EXPECT_EQ(gRoomState.mode, ROOM_MODE_SPOT_CHOICE);
    EXPECT_EQ(gRoomState.spot, 0);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{2}));
    Press(kLeft);
    EXPECT_TRUE(TakeCues().empty()) << "left at spot 0";
    Press(kRight);
    EXPECT_EQ(gRoomState.spot, 1);
    Press(kRight);
    EXPECT_EQ(gRoomState.spot, 1) << "no step while the camera flies";
    // Twenty idle frames are enough for the flight to end; previousSpot then catches up with spot.
    for (int i = 0; i < 20; ++i) {
        Press(0);
    }
    EXPECT_EQ(gRoomState.previousSpot, 1);
    EXPECT_FLOAT_EQ(gRoomState.eye[0], 100.0f) << "the camera sits on the spot's";
    TakeCues();
    Press(kA);
    EXPECT_EQ(gRoomState.mode, ROOM_MODE_SPOT_CHOICE);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{5})) << "spot 1 owns nothing";
    Press(kB);
    EXPECT_EQ(gRoomState.mode, ROOM_MODE_FREE_LOOK);
    EXPECT_FLOAT_EQ(gRoomState.panX, 100.0f) << "the free view is centred where the spot looked";
}

// The grid of spot 0 with n owned rows, opened on cell `from`, one direction pressed.
struct GridMove {
    // Cells 0 to n - 1 hold the owned rows and cell n is the empty one, so with n = 0 the grid is
    // that single cell.
    std::int32_t n;
    std::int32_t from;
    std::uint16_t button;
    std::int32_t to;
};

TEST_F(Room, GridCursorMovesByTheRules) {
    // Rows are five cells wide: up from 5 gives 0 and down from 2 gives 7. Down from 3 would be 8,
    // past the last cell, so it stops at 7; with n = 4 there is no second row and down does
    // nothing.
    const GridMove moves[] = {
        {4, 4, kRight, 4}, {4, 0, kLeft, 0}, {4, 3, kRight, 4}, {4, 2, kDown, 2},
        {7, 5, kUp, 0},    {7, 2, kDown, 7}, {7, 3, kDown, 7},  {7, 7, kRight, 7},
        {7, 6, kRight, 7}, {7, 7, kLeft, 6}, {7, 4, kRight, 5}, {0, 0, kLeft, 0},
    };
    for (const GridMove& m : moves) {
        Items(0, std::vector<std::uint16_t>(static_cast<std::size_t>(m.n), ROOM_ALWAYS_OWNED_A));
        Init();
        // Setting both modes alike keeps the update from treating this as a fresh opening, which
        // would choose the cursor's cell itself.
        gRoomState.mode = gRoomState.previousMode = ROOM_MODE_GRID;
        gRoomState.cursor = gRoomState.shownCursor = m.from;
        Press(m.button);
        EXPECT_EQ(gRoomState.cursor, m.to) << "n " << m.n << " from " << m.from << " button " << m.button;
    }
}

TEST_F(Room, GridChoicesPlaceClearRefuseAndRestore) {
    Items(4, {ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A});
    Items(5, {ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A});
    mMain[kDecorationBytes + 4] = 41; // row 1 of spot 4
    Init();
    ASSERT_EQ(gRoomState.placed[4], 1);
    ASSERT_EQ(gRoomState.placed[5], -1);
    RoomState& s = gRoomState;
    // With both equal the camera counts as settled on spot 5, so A is accepted at once.
    s.spot = s.previousSpot = 5;
    s.mode = ROOM_MODE_SPOT_CHOICE;
    Press(kA);
    ASSERT_EQ(s.mode, ROOM_MODE_GRID);
    TakeCues();
    // The cursor is placed by the first update in grid mode, not by the press that opened it.
    Press(0);
    EXPECT_EQ(s.cursor, 4) << "an empty spot opens on the empty cell";
    // Spot 4 has position 1 placed. The ids differ, 41 there and 51 here, so the refusal goes by
    // the position and not by the id.
    s.cursor = s.shownCursor = 1;
    Press(kA);
    EXPECT_EQ(s.mode, ROOM_MODE_GRID);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{5})) << "spot 4 shows that decoration";
    s.cursor = s.shownCursor = 2;
    Press(kA);
    EXPECT_EQ(s.mode, ROOM_MODE_SPOT_CHOICE);
    EXPECT_EQ(s.placed[5], 2);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{180}));
    EXPECT_EQ(Room_IsChanged(&s), 1);
    // Reopened on 2, moved, then B: the value of the opening comes back, not the visit's.
    Press(kA);
    // This update both opens the grid on the placed 2 and takes the step to 3.
    Press(kRight);
    EXPECT_EQ(s.cursor, 3);
    Press(kB);
    EXPECT_EQ(s.mode, ROOM_MODE_SPOT_CHOICE);
    EXPECT_EQ(s.placed[5], 2);
    // The empty cell clears the spot.
    Press(kA);
    s.cursor = s.shownCursor = 4;
    TakeCues();
    Press(kA);
    EXPECT_EQ(s.placed[5], -1);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{181}));
    // The spot was empty when the visit began, so clearing it again counts as no change: the
    // comparison is with the values at entry, not with the edits made.
    EXPECT_EQ(Room_IsChanged(&s), 0);
}

TEST_F(Room, TheQuestionsAnswersLeaveWriteOrGoBack) {
    Items(0, {ROOM_ALWAYS_OWNED_A, 300});
    Own(300);
    Init();
    RoomState& s = gRoomState;
    // Changing the placed position directly stands for a choice made in the grid.
    s.placed[0] = 1;
    Press(kB);
    EXPECT_EQ(s.mode, ROOM_MODE_QUESTION) << "something changed";
    Press(0);
    EXPECT_EQ(s.question.state, 1);
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{3, 169}));
    struct Answer {
        std::int8_t answer;
        std::int32_t mode;
        std::int32_t pending;
    } const answers[] = {{2, ROOM_MODE_FREE_LOOK, 0}, {1, ROOM_MODE_DONE, 0}, {0, ROOM_MODE_DONE, 1}};
    for (const Answer& a : answers) {
        s.mode = s.previousMode = ROOM_MODE_QUESTION;
        // The question is put straight into its answered state, so one idle update acts on the
        // answer.
        s.question.state = 4;
        s.question.answer = a.answer;
        s.writePending = 0;
        Press(0);
        EXPECT_EQ(s.mode, a.mode) << int{a.answer};
        EXPECT_EQ(s.writePending, a.pending) << int{a.answer};
        EXPECT_EQ(s.question.state, 0);
    }
    EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{330}));
    EXPECT_EQ(s.placed[0], 1) << "cancelling kept the change";
    // The list is not emptied between the answers, so nine writes in total show that the other two
    // answers wrote nothing.
    ASSERT_EQ(gDecoWrites.size(), ROOM_SPOTS + 1u) << "only \"yes\" writes, every spot and then the finish";
    EXPECT_EQ(gDecoWrites[0], (DecoWrite{0, 0, 1}));
    EXPECT_EQ(gDecoWrites[1], (DecoWrite{0, 1, 91})) << "an empty spot gets its empty value";
    EXPECT_EQ(gDecoWrites[ROOM_SPOTS], (DecoWrite{0, -1, 0}));
}

// An always-owned row whose flag bit is not set keeps its id only as slot 3's 16 or slot 0's 2.
TEST_F(Room, AlwaysOwnedRowsWithoutTheirBitWriteOnlyTheTwoKnownValues) {
    Items(0, {ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A, ROOM_ALWAYS_OWNED_A});
    Items(1, {ROOM_ALWAYS_OWNED_B, ROOM_ALWAYS_OWNED_B});
    // The ids are changed in place, and the spots see it because they point at these same rows.
    mItems[0][1].decorationId = 2;
    mItems[1][1].decorationId = 16;
    // Slots 1 and 3 are swapped, so spot 1 writes to slot 3 and no two spots share a slot.
    gRoomData.saveSlots[1] = 3;
    gRoomData.saveSlots[3] = 1;
    Init();
    RoomState& s = gRoomState;
    s.placed[0] = 1;
    s.placed[1] = 1;
    Room_WriteDecorations(&s);
    EXPECT_EQ(gDecoWrites[0], (DecoWrite{0, 0, 2}));
    EXPECT_EQ(gDecoWrites[1], (DecoWrite{0, 3, 16}));
    // Emptied so that the indices below count from the second call's first write.
    gDecoWrites.clear();
    s.placed[0] = 0; // ids 0 and 10
    s.placed[1] = 0;
    Room_WriteDecorations(&s);
    EXPECT_EQ(gDecoWrites[0], (DecoWrite{0, 0, 90})) << "the empty value";
    EXPECT_EQ(gDecoWrites[1], (DecoWrite{0, 3, 91}));
    EXPECT_EQ(s.writePending, 1);
}

TEST_F(Room, NothingChangedLeavesAtOnce) {
    Init();
    Press(kB);
    EXPECT_EQ(gRoomState.mode, ROOM_MODE_DONE);
    EXPECT_EQ(Room_IsDone(&gRoomState), 1);
    EXPECT_EQ(gRoomState.writePending, 0);
    // With no write pending, the first step after leaving already gives the fade-out.
    EXPECT_EQ(Room_StepPhase(1), 2);
}

} // namespace
