// The castle overlay: its result, cursor memory, leader and announcement rules, the area set-up's
// cursor placement and announcements played frame by frame, whole runs through the castle handler
// with scripted controllers over synthetic area tables and trainer lists, and the walk of its cup
// format over the enhancement's answers played by the test.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/MatchSession.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Pads.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The eight neighbours around a cell; every mask the same.
void SetGrowthTable(std::int16_t mask) {
    const std::int16_t offsets[8] = {-161, -160, -159, -1, 1, 159, 160, 161};
    std::memcpy(gBlotGrowthTable, offsets, sizeof offsets);
    for (int e = 0; e < 8; ++e) gBlotGrowthTable[8 + e] = mask;
}

constexpr std::uint8_t kNone = CASTLE_NO_NEIGHBOUR;

CastleLeader Leader(std::uint32_t battle, std::int16_t room, std::uint8_t up, std::uint8_t down, std::uint8_t left,
                    std::uint8_t right, std::int16_t door = -1) {
    CastleLeader l{};
    l.battle = battle;
    l.room = room;
    l.neighbours[0] = up;
    l.neighbours[1] = down;
    l.neighbours[2] = left;
    l.neighbours[3] = right;
    l.door = door;
    l.battleText = -1;
    return l;
}

// A row with one trainer for every room; its text group has no messages, so no face.
alignas(8) std::uint8_t sOneTrainer[sizeof(RoundTable) + sizeof(RoundTrainer)];

RoundTable* LoadOneTrainer(AssetArchive*, std::int32_t) {
    auto* table = reinterpret_cast<RoundTable*>(sOneTrainer);
    table->rowCount = 1;
    return table;
}

class CastleTest : public ModeTest {
  protected:
    CastleTest() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        // The overlay itself, its results kept.
        mOverlays.OnRun(CASTLE_NAME, [this](std::uint32_t a, void* p) {
            if (!mCursors.empty()) {
                static_cast<CastleArgs*>(p)->k1 = mCursors.front();
                mCursors.erase(mCursors.begin());
            }
            const std::uint32_t r = gCastleFragment.entry(a, p);
            mResults.push_back(static_cast<std::int32_t>(r));
            return r;
        });
        Pad_ResetForTests();
        Save_ResetForTests();
        mFlash.Install();
        Castle_ResetForTests();
        std::memset(gCastleAreaTables, 0, sizeof gCastleAreaTables);
        SetGrowthTable(0);
        // Area 1: leaders in rooms 5, 6 and 7 in a row, then a door to area 2; 7 takes B to leave.
        mArea1 = {Leader(1, 5, kNone, kNone, kNone, 1), Leader(2, 6, kNone, kNone, 0, 2),
                  Leader(3, 7, kNone, kNone, 1, 3), Leader(0, 8, kNone, kNone, 2, kNone, 2)};
        mArea1[2].leaveEntry = 1;
        // Area 2: its first entry, two in between and the room-14 leader at 3.
        mArea2 = {Leader(9, 13, kNone, kNone, kNone, 1), Leader(10, 14, kNone, kNone, 0, kNone),
                  Leader(0, 9, kNone, kNone, kNone, kNone), Leader(10, 14, kNone, kNone, kNone, kNone)};
        for (std::size_t i = 0; i < 9; ++i) {
            mArea3.push_back(Leader(static_cast<std::uint32_t>(12 + i), static_cast<std::int16_t>(16 + i), kNone,
                                    kNone, kNone, kNone));
        }
        Table(0, mArea1);
        Table(1, mArea2);
        Table(2, mArea3);
        mApp.PortDebug_LoadTrainerTable = LoadOneTrainer;
        InstallApplication();
        mSession = CastleArgs{0, -1, 0, {0, 0}, 1, -1, -1, -1};
        gCastleSession = &mSession;
    }
    ~CastleTest() override {
        Castle_ResetForTests();
        std::memset(gCastleAreaTables, 0, sizeof gCastleAreaTables);
        Save_ResetForTests();
        Pad_ResetForTests();
    }

    static void Table(std::size_t area, const std::vector<CastleLeader>& leaders) {
        CastleAreaTable& t = gCastleAreaTables[area];
        t.leaders = leaders.data();
        t.count = static_cast<std::int16_t>(leaders.size());
        t.windowLayouts[0] = t.windowLayouts[1] = 0x8000;
        t.tintBase = -1;
    }

    // The state's copy of the progress: cleared words of areas 1, 3, 2 and the seen byte.
    static void SetProgress(std::uint16_t area1, std::uint16_t area3, std::uint16_t area2, std::uint8_t seen) {
        CastleProgress& p = gCastleState.progress;
        std::memcpy(p.entry + CASTLE_PROGRESS_AREA1, &area1, 2);
        std::memcpy(p.entry + CASTLE_PROGRESS_AREA3, &area3, 2);
        std::memcpy(p.entry + CASTLE_PROGRESS_AREA2, &area2, 2);
        p.entry[CASTLE_PROGRESS_SEEN] = seen;
    }

    static std::vector<PadFrame> Pressing(std::vector<std::uint16_t> presses) {
        std::vector<PadFrame> out(100, Port1(0));
        for (const std::uint16_t b : presses) {
            for (int i = 0; i < 4; ++i) out.push_back(Port1(b));
            for (int i = 0; i < 60; ++i) out.push_back(Port1(0));
        }
        return out;
    }

    // The save's player entry with area 1's cleared word and announcements 256 and 257 seen, saved
    // as the castle saves it; the castle loads the bank again.
    void SaveArea1Beaten(std::uint16_t word) {
        RunGameInMark([word] {
            Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
            std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
            std::memcpy(entry, &word, 2);
            entry[CASTLE_PROGRESS_SEEN] = 0x03;
            Save_SetPlayerEntry(entry, 0);
            Save_SealRecord(SAVE_KIND_PROGRESS, 0);
            Save_WriteBank(SAVE_BANK_OPTIONS);
        });
    }

    // One castle turn from the hub; the state it leaves to.
    std::int32_t RunCastle() {
        OnGameThread([] { Pad_Init(); });
        return Turn(GAME_STATE_CASTLE);
    }

    std::vector<CastleLeader> mArea1, mArea2, mArea3;
    std::vector<std::int32_t> mResults;
    // Remembered area-1 cursors given to the runs in turn.
    std::vector<std::int16_t> mCursors;
    CastleArgs mSession{};
    FakeFlash mFlash;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(CastleTest, TheResultCodeGivesTheCastleResult) {
    for (const auto& [code, result] : {std::pair{-2, 100}, {-1, 0}, {-7, 0}, {6, 7}, {0, 1}}) {
        gCastleScreen.result = static_cast<std::int16_t>(code);
        EXPECT_EQ(Castle_GetResult(), result) << code;
    }
}

// Leaving area 1 on a door keeps the entry before it (0 at the first); the other areas keep theirs.
TEST_F(CastleTest, StoringTheCursorStepsBackFromADoor) {
    struct Case {
        std::int16_t area, cursor;
        std::int16_t k1, k2, k3;
    };
    mArea1[0].door = 3;
    const Case cases[] = {{1, 3, 2, -1, -1}, {1, 0, 0, -1, -1}, {1, 2, 2, -1, -1}, {2, 1, -1, -1, 1}, {3, 4, -1, 4, -1}};
    for (const Case& c : cases) {
        mSession = CastleArgs{0, -1, 0, {0, 0}, 0, -1, -1, -1};
        gCastleState.area = c.area;
        gCastleState.cursor = c.cursor;
        gCastleState.areaTable = &gCastleAreaTables[c.area - 1];
        gCastleState.count = gCastleAreaTables[c.area - 1].count;
        Castle_StoreCursor();
        EXPECT_EQ(mSession.groupClass, c.area);
        EXPECT_EQ(std::vector<std::int16_t>({mSession.k1, mSession.k2, mSession.k3}),
                  std::vector<std::int16_t>({c.k1, c.k2, c.k3}))
            << c.area << " " << c.cursor;
    }
}

TEST_F(CastleTest, LeaderFlagsByArea) {
    struct Case {
        std::int32_t area;
        std::uint16_t word;
        std::int32_t index, room;
        std::int16_t lastRoom;
        std::int32_t open, lit;
    };
    const Case cases[] = {
        {1, 0x0000, 0, 5, -1, 1, 1},  {1, 0x0000, 1, 6, -1, 0, 0},  {1, 0x0001, 1, 6, -1, 1, 1},
        {2, 0x0000, 0, 13, -1, 1, 1}, {2, 0x0000, 3, 14, -1, 0, 1}, {2, 0x0000, 2, 9, 14, 1, 1},
        {2, 0x0000, 2, 9, -1, 0, 0},  {3, 0x00FE, 8, 24, -1, 0, 0}, {3, 0x01FF, 8, 24, -1, 1, 1},
        {3, 0x0004, 2, 18, -1, 1, 1}, {3, 0x0000, 2, 18, -1, 1, 0}, {4, 0xFFFF, 0, 5, -1, 0, 0},
    };
    for (const Case& c : cases) {
        mSession.forcedIndex = c.lastRoom;
        std::int16_t lit = -1;
        EXPECT_EQ(Castle_LeaderFlags(c.area, c.word, c.index, c.room, &lit), c.open)
            << c.area << " " << c.index << " " << c.room;
        EXPECT_EQ(lit, c.lit) << c.area << " " << c.index << " " << c.room;
    }
}

TEST_F(CastleTest, AnnouncementsDueAndTheLiveCheckOf513) {
    SetProgress(0, 0x00FF, 0, 0x04);
    const CastleLeader room15 = Leader(11, 15, kNone, kNone, kNone, kNone);
    mSession.forcedIndex = 15;
    EXPECT_EQ(Castle_CheckEvent(2, 0, &room15, 0, 1), 513);
    EXPECT_EQ(mSession.forcedIndex, 15) << "the dry check keeps the room";
    EXPECT_EQ(Castle_CheckEvent(2, 0, &room15, 0, 0), 513);
    EXPECT_EQ(mSession.forcedIndex, -1);
    EXPECT_EQ(Castle_CheckEvent(2, 0, &room15, 0, 0), 0) << "once per return";

    const CastleLeader room14 = Leader(10, 14, kNone, kNone, kNone, kNone);
    const CastleLeader room11 = Leader(7, 11, kNone, kNone, kNone, kNone);
    const CastleLeader room18 = Leader(14, 18, kNone, kNone, kNone, kNone);
    const CastleLeader room24 = Leader(20, 24, kNone, kNone, kNone, kNone);
    EXPECT_EQ(Castle_CheckEvent(2, 3, &room14, 0, 0), 512);
    EXPECT_EQ(Castle_CheckEvent(2, 1, &room14, 0, 0), 0);
    EXPECT_EQ(Castle_CheckEvent(1, 0, &room14, 0, 0), 257);
    EXPECT_EQ(Castle_CheckEvent(1, 0, &room14, 0x02, 0), 0);
    EXPECT_EQ(Castle_CheckEvent(1, 0, &room11, 0, 0), 256);
    EXPECT_EQ(Castle_CheckEvent(3, 0, &room18, 0, 0), 768);
    EXPECT_EQ(Castle_CheckEvent(3, 0, &room18, 0x04, 0), 769);
    EXPECT_EQ(Castle_CheckEvent(3, 0, &room18, 0x0C, 0), 0);
    EXPECT_EQ(Castle_CheckEvent(3, 0, &room24, 0, 0), 0);
    SetProgress(0, 0x007F, 0, 0x04);
    EXPECT_EQ(Castle_CheckEvent(3, 0, &room18, 0x04, 0), 0) << "769 waits for the first eight";
}

// Entering area 2 right after room 14 with no remembered cursor lands on entry 3; area 3 resets the
// area-2 cursor; area 1 with -1 takes the highest open slot.
TEST_F(CastleTest, TheSetUpPlacesTheCursor) {
    OnGameThread([&] {
        mSession = CastleArgs{0, 14, 0, {0, 0}, 2, -1, -1, -1};
        Castle_InitState();
        Castle_SetupArea(2, 0);
        EXPECT_EQ(gCastleState.cursor, 3);
        EXPECT_EQ(mSession.k3, 3);
        EXPECT_EQ(mSession.k1, 2) << "the entry before area 1's door";

        mSession = CastleArgs{0, -1, 20, {0, 0}, 3, -1, -2, 4};
        Castle_SetupArea(3, 0);
        EXPECT_EQ(gCastleState.cursor, 4) << "the leader of room 20";
        EXPECT_EQ(mSession.k3, 0);

        mSession = CastleArgs{0, -1, 0, {0, 0}, 1, -1, -1, -1};
        SetProgress(0x0003, 0, 0, 0x03);
        Castle_SetupArea(1, 0);
        EXPECT_EQ(gCastleState.cursor, 2);
        EXPECT_EQ(gCastleSlots[2].open, 1);
        EXPECT_EQ(gCastleSlots[3].open, 0);
    });
}

// 769 covers the map, moves the cursor to leader 8, saves the seen bit, fades its window in over
// 70 frames, waits for A, closes and uncovers.
TEST_F(CastleTest, Announcement769MovesToLeaderEightAndIsSaved) {
    RunGameInMark([&] {
        Save_EnsureBankLoaded(3);
        mSession = CastleArgs{0, -1, 0, {0, 0}, 3, -1, 2, 0};
        Castle_InitState();
        SetProgress(0, 0x00FF, 0, 0x04);
        Castle_SetupArea(3, 0);
        EXPECT_EQ(gCastleState.cursor, 2);
        Castle_StartEvent(769);
        Castle_UpdateEvent();
        EXPECT_EQ(gCastleState.cursor, 2) << "not before the map is covered";
        for (int frame = 0; frame < 2000 && Blot_IsCovered() == 0; ++frame) Castle_UpdateEvent();
        ASSERT_EQ(Blot_IsCovered(), 1);
        EXPECT_EQ(gCastleState.cursor, 8);
        EXPECT_EQ(Castle_GetSeen(), 0x0C);
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        Save_GetPlayerEntry(entry, 0);
        EXPECT_EQ(entry[CASTLE_PROGRESS_SEEN], 0x0C) << "the seen byte reached the save";
        std::vector<int> alpha0;
        for (int t = 1; t <= 70; ++t) {
            Castle_UpdateEvent();
            alpha0.push_back(gCastleState.event.alpha0);
        }
        EXPECT_EQ(alpha0[0], 9);   // round(255 / 30)
        EXPECT_EQ(alpha0[14], 128); // round(127.5)
        EXPECT_EQ(alpha0[35], 255);
        EXPECT_EQ(alpha0[69], 0);
        EXPECT_NE(gCastleState.event.flags & CASTLE_EVENT_SHOWN, 0);
        for (int t = 0; t < 30; ++t) Castle_UpdateEvent();
        EXPECT_EQ(gCastleState.event.kind, CASTLE_EVENT_WAITING) << "A is needed";
    });
}

// A on the single-trainer leader of room 7 starts its battle; the handler's entry step goes back
// to the castle, where B on the same leave entry leaves.
TEST_F(CastleTest, ASingleTrainerLeaderReturnsItsBattleToTheHandler) {
    // Area 1's first two leaders beaten.
    SaveArea1Beaten(0x0003);
    mOverlays.Script("fragment14", {0});
    ScriptedPads pads(Pressing({PAD_BUTTON_A, 0, 0, PAD_BUTTON_B}));
    EXPECT_EQ(RunCastle(), GAME_STATE_HUB);
    EXPECT_EQ(mResults, (std::vector<std::int32_t>{3, 0}));
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment21 0", "fragment14 0", "fragment21 0"}))
        << "battle 3 went to the entry";
}

// A with right in the same frame: the cursor moves onto room 6's leader, then A chooses it.
TEST_F(CastleTest, ADirectionAndAInOneFrameChooseTheNewLeader) {
    SaveArea1Beaten(0x0003);
    // Then back on the leave entry to end.
    mCursors = {0, 2};
    mOverlays.Script("fragment14", {0});
    ScriptedPads pads(Pressing({PAD_BUTTON_A | PAD_BUTTON_D_RIGHT, 0, 0, PAD_BUTTON_B}));
    RunCastle();
    ASSERT_FALSE(mResults.empty());
    EXPECT_EQ(mResults[0], 2) << "leader 1's battle";
}

// B on the leave entry of an area whose B leaves: the castle ends with 0 and the handler leaves.
TEST_F(CastleTest, BOnALeaveEntryLeavesTheCastle) {
    SaveArea1Beaten(0x0003);
    ScriptedPads pads(Pressing({PAD_BUTTON_B}));
    EXPECT_EQ(RunCastle(), GAME_STATE_HUB);
    EXPECT_EQ(mResults, std::vector<std::int32_t>{0});
    EXPECT_EQ(Log(), std::vector<std::string>{"fragment21 0"});
}

// The cup format's answers: the rooms' cups and first rooms of the enhancement, its progress tests
// as the test sets them.
bool sAllCleared = false;
bool sDoorDue = false;
bool sThirdCupOpen = false;

std::int32_t CupOfRoom(std::int32_t room) {
    if (room < 5 || room > 24) return -1;
    constexpr std::int8_t kCups[20] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 4};
    return kCups[room - 5];
}

class CastleCupFormat : public CastleTest {
  protected:
    CastleCupFormat() {
        sAllCleared = sDoorDue = sThirdCupOpen = false;
        mApp.Enh_IsWdcCupMode = [] { return 1; };
        mApp.Enh_GetWdcCupOfTable = CupOfRoom;
        mApp.Enh_WdcCupFirstRoom = [](std::int32_t cup) {
            constexpr std::int32_t kFirst[5] = {5, 8, 11, 21, 14};
            return cup >= 0 && cup < 5 ? kFirst[cup] : -1;
        };
        mApp.Enh_WdcCupAllCleared = [](std::int32_t) { return sAllCleared ? 1 : 0; };
        mApp.Enh_WdcCupDoorDue = [](std::int32_t, std::int32_t seen) { return sDoorDue && (seen & 2) == 0 ? 1 : 0; };
        mApp.Enh_WdcCupFirstCupsCleared = [](std::int32_t) { return sThirdCupOpen ? 1 : 0; };
        InstallApplication();
        // Area 1: two leaders of cup 0, two of cup 1, one of cup 2 that leaves upwards; area 3 is
        // the jump's.
        mArea1 = {Leader(1, 5, kNone, kNone, kNone, 1), Leader(2, 6, kNone, kNone, 0, 2),
                  Leader(4, 8, kNone, kNone, 1, 3), Leader(5, 9, kNone, kNone, 2, 4),
                  Leader(7, 11, 254, kNone, 3, kNone)};
        Table(0, mArea1);
        gCastleAreaTables[0].jumpArea = 3;
    }

    // Area 1 set up with the area-1 cleared word, the cursor on leader c and the panels resting.
    void Area1(std::uint16_t cleared, std::int16_t cursor) {
        mSession = CastleArgs{0, -1, 0, {0, 0}, 1, cursor, -1, -1};
        Castle_InitState();
        SetProgress(cleared, 0, 0, 0x01);
        Castle_SetupArea(1, 0);
        gCastleState.cursor = cursor;
        gCastlePanelManager.state = CASTLE_PANELS_RESTING;
    }

    // One frame of map input with the buttons pressed and repeated.
    static std::int32_t Input(std::uint16_t buttons) {
        PadStatePtrs[0]->pressed = buttons;
        PadStatePtrs[0]->repeated = buttons;
        const std::int32_t k = Castle_HandleMapInput();
        PadStatePtrs[0]->pressed = PadStatePtrs[0]->repeated = 0;
        return k;
    }
};

// A direction steps from cup to cup: onto the next cup's first room, else its first open leader;
// past the last cup of the area a leader marked 254 walks out through the area's jump.
TEST_F(CastleCupFormat, DirectionsWalkFromCupToCupAndOutOfTheArea) {
    struct Case {
        const char* what;
        std::uint16_t cleared;
        std::int16_t from;
        std::uint16_t button;
        std::int32_t result;
        std::int16_t cursor, next;
    };
    const Case cases[] = {
        {"right to the next cup's first room", 0xFF, 0, PAD_BUTTON_D_RIGHT, CASTLE_INPUT_NONE, 2, -1},
        {"left back to the first cup's", 0xFF, 3, PAD_BUTTON_D_LEFT, CASTLE_INPUT_NONE, 0, -1},
        {"its first room closed: the cup's first open leader", 0xFD, 0, PAD_BUTTON_D_RIGHT, CASTLE_INPUT_NONE, 3, -1},
        {"no cup below the first", 0xFF, 1, PAD_BUTTON_D_DOWN, CASTLE_INPUT_NONE, 1, -1},
        {"past the area's last cup, out through the jump", 0xFF, 4, PAD_BUTTON_D_UP, CASTLE_INPUT_WALK, 4, 3},
        {"the C buttons before the last cup opened", 0xFF, 0, PAD_BUTTON_C_UP, CASTLE_INPUT_NONE, 0, -1},
    };
    OnGameThread([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Area1(c.cleared, c.from);
            EXPECT_EQ(Input(c.button), c.result);
            EXPECT_EQ(gCastleState.cursor, c.cursor);
            EXPECT_EQ(gCastleState.next, c.next);
        }
        sAllCleared = true;
        Area1(0xFF, 0);
        EXPECT_EQ(Input(PAD_BUTTON_C_UP), CASTLE_INPUT_WALK) << "C-up to the last cup's area";
        EXPECT_EQ(gCastleState.next, 2);
    });
}

// The enhancement decides area 1's song and makes 257 due wherever the cursor rests.
TEST_F(CastleCupFormat, TheProgressChoosesAreaOnesSongAndTheLastCupsAnnouncement) {
    static std::vector<std::int32_t> songs;
    songs.clear();
    Sound_SetMusicListenerForTests([](std::int32_t song) { songs.push_back(song); });
    OnGameThread([&] {
        Sound_ResetCurrentSong();
        Area1(0xFF, 0);
        sThirdCupOpen = true;
        Area1(0xFF, 0);
        EXPECT_EQ(Castle_CheckEvent(1, 0, &mArea1[0], 0, 1), 0);
        sDoorDue = true;
        EXPECT_EQ(Castle_CheckEvent(1, 0, &mArea1[0], 0, 1), 257);
        EXPECT_EQ(Castle_CheckEvent(1, 0, &mArea1[0], 0x02, 1), 0) << "once seen";
    });
    Sound_SetMusicListenerForTests(nullptr);
    EXPECT_EQ(songs, (std::vector<std::int32_t>{62, 69})) << "seen 256 and leader 6 open would give 69 outside it";
}

} // namespace
} // namespace KorvaneTest
