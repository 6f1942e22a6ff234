// A cup of two rounds through the cup handler with the round flow as its overlay: each round's
// line-up and result run the flow's entry over the cup's round table, the flawless wins' continues
// reach the next round, and the result code leads on to the ending. Then the cup and the castle
// over the real round screens, their menus answered with A: a lost round retried, a won castle
// round leading to the room's next one; and what the rounds record in the save, over heaps left
// with less and less room for their screens, their round table and their save, where a line-up
// without room for its screens or its table is not played at all.

#include "RoundFixture.h"

#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/round_flow/RoundScreen.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class RoundCup : public RoundTest {
  protected:
    RoundCup() {
        const std::uint8_t players[MATCH_PLAYERS] = {0, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE,
                                                     MATCH_PLAYER_NONE};
        std::memcpy(gPlayerSlotDefaults, players, sizeof players);
        const std::uint16_t cups[4] = {1, 2, 3, 4};
        const std::uint16_t rooms[4] = {1, 2, 3, 4};
        std::memcpy(gCupNumbers, cups, sizeof cups);
        std::memcpy(gCupRooms, rooms, sizeof rooms);
        mApp.Enh_GetWdcTableIndex = [](std::int32_t, std::int32_t, std::int32_t) { return 0; };
        InstallApplication();
        PutTable(0, Table({{.members = {{50, 7}}}, {.members = {{55, 8}}}}));
    }
};

TEST_F(RoundCup, TheCupsRoundsRunTheRoundFlowBeforeAndAfterEachBattle) {
    struct Opened {
        std::int32_t kind;
        std::int16_t round, rowCount, continues;
        std::uint8_t opponent;
    };
    std::vector<Opened> opened;
    mFakes.open = [&](RoundState* state, std::int32_t kind) {
        const RoundRecord* block = state->block;
        opened.push_back(
            {kind, block->round, block->roundCount, block->continuesLeft, block->team[1][0].species});
        // The result screen goes on to the next round.
        state->result = kind == 1 ? 2 : 0;
        return 1;
    };
    Game::Round::SetScreenFakesForTests(&mFakes);
    mOverlays.Script("fragment19", {1, 0});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1});
    Install();
    std::int32_t after = 0;
    OnGameThread([&] {
        Pad_Init();
        RomAssetTable_Load();
        GameState_Set(GAME_STATE_CUP);
        GameMain_Step();
        after = GameState_Get();
        Pad_ResetForTests();
    });
    EXPECT_EQ(after, GAME_STATE_HUB);
    const std::int32_t category = BattleMode_GetCategory(0, 1, 0);
    const std::string battle = "fragment79 " + std::to_string(category);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment19 2", "fragment14 0", "fragment12 0", battle,
                                               "fragment12 0", battle, "fragment67 1", "fragment19 1"}));
    ASSERT_EQ(opened.size(), 4u);
    const std::int32_t kinds[] = {0, 1, 0, 1};
    const std::int16_t rounds[] = {0, 0, 1, 1};
    // The line-up builds the round's opponent from its row.
    const std::uint8_t opponents[] = {7, 0, 8, 0};
    for (std::size_t i = 0; i < opened.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened[i].kind, kinds[i]);
        EXPECT_EQ(opened[i].round, rounds[i]);
        EXPECT_EQ(opened[i].rowCount, 2);
        if (kinds[i] == 0) {
            EXPECT_EQ(opened[i].opponent, opponents[i]);
        }
    }
    // The first round won with everyone standing: its continue is the second round's.
    EXPECT_EQ(opened[1].continues, 1);
    EXPECT_EQ(opened[2].continues, 1);
    EXPECT_EQ(opened[3].continues, 2);
}

// The handlers over the real round screens: side faces to show, menus whose first options answer
// with the codes given, the battles' winners in turn, and A pressed every sixth frame.
class RealRoundScreens : public RoundCup {
  protected:
    RealRoundScreens() {
        Game::Round::SetScreenFakesForTests(nullptr);
        PutPictures(64, Faces(64, 2));
        PutPictures(65, Faces(65, 1));
        mOverlays.OnRun("fragment79", [this](std::uint32_t, void* pointer) -> std::uint32_t {
            const MatchSession* session = MatchSession_Get();
            mBattles.push_back(
                {MatchSession_GetRow(), session->round != nullptr ? session->round->retry : -1});
            auto* setup = static_cast<BattleSetup*>(pointer);
            setup->resultByte = mWinners.empty() ? 0 : mWinners.front();
            if (!mWinners.empty()) {
                mWinners.erase(mWinners.begin());
            }
            return 0;
        });
    }

    // The first option of menu list n answers the code.
    static void Answer(int list, std::uint16_t code) {
        gRoundMenuOptions[list][0].resultCode = code;
        gRoundMenuOptions[list][0].needsContinue = 0;
    }

    // One turn of the state with the screens answered; the state after it. The bodies run on the
    // game thread before and after the turn.
    std::int32_t Play(std::int32_t state, const std::function<void()>& before = {},
                      const std::function<void()>& after = {}) {
        std::vector<PadFrame> frames;
        for (int i = 0; i < 6000; ++i) {
            frames.push_back(Port1(i % 6 == 0 ? PAD_BUTTON_A : 0));
        }
        ScriptedPads pads(std::move(frames));
        Install();
        std::int32_t next = 0;
        OnGameThread(
            [&] {
                Pad_Init();
                RomAssetTable_Load();
                if (before) {
                    before();
                }
                GameState_Set(state);
                GameMain_Step();
                next = GameState_Get();
                if (after) {
                    after();
                }
                Pad_ResetForTests();
            },
            20000);
        return next;
    }

    struct Battle {
        std::int32_t row, retry;
        bool operator==(const Battle&) const = default;
    };
    std::vector<Battle> mBattles;
    std::vector<std::uint8_t> mWinners;
};

// Round 1 lost: the menu's retry plays it again; won then, and round 2 won too, the cup ends.
TEST_F(RealRoundScreens, ALostCupRoundIsPlayedAgainFromTheMenu) {
    Answer(2, 1);
    Answer(1, 2);
    mWinners = {1, 0, 0};
    mOverlays.Script("fragment19", {1, 0});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1, 1});
    EXPECT_EQ(Play(GAME_STATE_CUP), GAME_STATE_HUB);
    EXPECT_EQ(mBattles, (std::vector<Battle>{{0, 0}, {0, 1}, {1, 0}})) << "the retry is marked";
    const std::vector<std::string> log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "fragment67 1"), 1) << "the ending after the last round";
}

// Room 5's first round won over the castle's menu goes on to its second round; losing that one,
// the menu's leave ends the castle.
TEST_F(RealRoundScreens, AWonCastleRoundThatIsNotTheLastLeadsToTheNextOne) {
    Answer(1, 2);
    Answer(5, 5);
    mWinners = {0, 1};
    mOverlays.Script("fragment21", {1});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1});
    EXPECT_EQ(Play(GAME_STATE_CASTLE), GAME_STATE_HUB);
    EXPECT_EQ(mBattles, (std::vector<Battle>{{0, 0}, {1, 0}}));
}

// ---- What a round records, whatever room its screens leave ---------------------------------------

// The round's entry over a heap left with sRoom free bytes for the run of sFilledState in the
// session's first round.
std::int32_t sRoom = -1;
std::uint32_t sFilledState = ROUND_STATE_AFTER;
std::uint32_t OverAFullHeap(std::uint32_t state, void* pointer) {
    const auto* block = static_cast<const RoundRecord*>(pointer);
    void* filler = state == sFilledState && block->round == 0 ? LeaveRoom(sRoom) : nullptr;
    const std::uint32_t result = Round_Entry(state, pointer);
    Heap_Free(filler);
    return result;
}

class RoundRecords : public RealRoundScreens {
  protected:
    RoundRecords() {
        // One round a room: its line-up is the first round's and its result the last's.
        PutTable(0, Table({{.members = {{50, 7}}}}));
        mOverlays.Link("fragment20", &OverAFullHeap);
        // The result menus: a won round goes on, a lost one leaves the mode.
        Answer(1, 2);
        Answer(2, 5);
        Answer(5, 5);
    }
    ~RoundRecords() override {
        sRoom = -1;
        sFilledState = ROUND_STATE_AFTER;
    }

    // The smallest free bytes at the round's entry with which its screens open, and with which its
    // save is read too: a run of state 3 (no screen loop) over ever fuller heaps.
    struct Rooms {
        std::int32_t screens, save;
    };
    Rooms Measure() {
        Rooms rooms{};
        Install();
        OnGameThread([&] {
            RomAssetTable_Load();
            RoundRecord block = Block(0x300, 5, {0, MATCH_PLAYER_COMPUTER});
            sFilledState = ROUND_STATE_END;
            const auto said = [&](std::int32_t room) {
                sRoom = room;
                testing::internal::CaptureStderr();
                OverAFullHeap(ROUND_STATE_END, &block);
                return testing::internal::GetCapturedStderr();
            };
            rooms.screens = LeastRoom(0x200000, [&](std::int32_t room) {
                return said(room).find(kNoScreens) == std::string::npos;
            });
            rooms.save = LeastRoom(0x200000, [&](std::int32_t room) {
                const std::string line = said(room);
                return line.find(kNoScreens) == std::string::npos && line.find(kNoSave) == std::string::npos;
            });
            sRoom = -1;
            sFilledState = ROUND_STATE_AFTER;
        });
        return rooms;
    }

    // On the game thread: nothing the rounds record in the save yet.
    static void ClearTheSave() {
        Heap_PushTag(GAME_TAG('C', 'L', 'E', 'R'));
        Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
        Save_ResetRecord(SAVE_KIND_PROGRESS, 0);
        Save_ResetRecord(SAVE_RECORD_CONTINUE, 0);
        Save_WriteAllBanks();
        Heap_PopTag(GAME_TAG('C', 'L', 'E', 'R'));
    }

    // On the game thread: what the rounds record in the save, as it is stored: the progress bits,
    // both player entries and the suspended round's header.
    static std::vector<std::uint8_t> Progress() {
        Heap_PushTag(GAME_TAG('P', 'R', 'O', 'G'));
        Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
        std::vector<std::uint8_t> progress;
        for (std::int32_t bit = 0; bit < 32; ++bit) {
            progress.push_back(Save_TestProgressBit(bit) != 0 ? 1 : 0);
        }
        for (std::int32_t series = 0; series < 2; ++series) {
            std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
            Save_GetPlayerEntry(entry, series);
            progress.insert(progress.end(), std::begin(entry), std::end(entry));
        }
        ContinueHeader header{};
        Save_ReadContinueTeam(&header, nullptr);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
        progress.insert(progress.end(), bytes, bytes + sizeof header);
        Heap_PopTag(GAME_TAG('P', 'R', 'O', 'G'));
        return progress;
    }

    using Scripts = std::vector<std::pair<const char*, std::vector<std::uint32_t>>>;
    struct Played {
        std::int32_t next = 0;
        std::string said, failure;
        bool recorded = false, untouched = false;
    };
    // One turn of the mode from a save with nothing recorded, the overlays scripted, the battles won
    // by the winners given, and the round entry's run of the state filled in the first round over a
    // heap left with room free bytes: the state after it, what was printed, what the player was
    // told, whether the save then holds what recorded looks for, and whether it holds nothing new.
    Played PlayOver(std::int32_t state, std::uint32_t filled, std::int32_t room, const Scripts& scripts,
                    std::vector<std::uint8_t> winners, const std::function<bool()>& recorded) {
        for (const auto& [name, script] : scripts) {
            mOverlays.Script(name, script);
        }
        mWinners = std::move(winners);
        mBattles.clear();
        mOverlays.Clear();
        Port::ResetSaveFileWriterForTests();
        Played played;
        std::vector<std::uint8_t> cleared;
        played.next = Play(
            state,
            [&] {
                ClearTheSave();
                cleared = Progress();
                sFilledState = filled;
                sRoom = room;
                testing::internal::CaptureStderr();
            },
            [&] {
                played.said = testing::internal::GetCapturedStderr();
                Heap_PushTag(GAME_TAG('R', 'E', 'A', 'D'));
                Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
                played.recorded = recorded();
                Heap_PopTag(GAME_TAG('R', 'E', 'A', 'D'));
                played.untouched = Progress() == cleared;
            });
        sRoom = -1;
        played.failure = Port::TakeSaveFailure();
        return played;
    }

    // Byte n of the first player entry, on the game thread with the save loaded.
    static std::uint8_t EntryByte(int n) {
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        Save_GetPlayerEntry(entry, 0);
        return entry[n];
    }

    static constexpr const char* kNoScreens = "[round] no room for the round screens\n";
    static constexpr const char* kNoSave =
        "[save] no room in the game's memory for bank 3; it stays unloaded\n";
    static constexpr const char* kNoTable = "[rom] the file at ROM 0x";
    static constexpr const char* kScreensNotPlayed =
        "[round] no room for the round screens: the round is not played\n";
    static constexpr const char* kTableNotPlayed =
        "[round] the round table could not be loaded: the round is not played\n";
};

// The result screens of the castle's last round and of the final challenge played over a heap left
// with less and less room: for the save after them too (both fit), for their screens but not their
// save, only for their save (the screens are passed), and for neither. The battle was fought: wherever
// the save could not be read while the screens held the heap, it is read once they have given it
// back, and only what the round won is made to it; with no room for it then either, the player is
// told what was not recorded.
TEST_F(RoundRecords, WhateverRoomItsResultScreensLeaveARoundRecordsWhatItWonOrThePlayerIsTold) {
    const Rooms rooms = Measure();
    ASSERT_GT(rooms.screens, 0x10000);
    ASSERT_GT(rooms.save, rooms.screens + 0x8000);
    const struct {
        const char* what;
        std::int32_t state;
        Scripts scripts;
        std::function<bool()> recorded;
    } modes[] = {
        {"the castle room cleared",
         GAME_STATE_CASTLE,
         {{"fragment21", {1}}, {"fragment14", {1}}, {"fragment12", {1}}},
         [] { return (EntryByte(0) & 1) != 0; }},
        {"the single battle won",
         GAME_STATE_FINAL_CHALLENGE,
         {{"fragment14", {1}}, {"fragment12", {1}}},
         [] { return EntryByte(10) == 1; }},
    };
    // The round table is read after the save: with the save read the table finds no room.
    const struct {
        const char* what;
        std::int32_t room;
        const char* line;
        bool saveAfter;
    } heaps[] = {
        {"room to spare", rooms.save + 0x10000, nullptr, true},
        {"room for the screens and the save, not for the round table", rooms.save, kNoTable, true},
        {"room for the screens, not quite for the save too", rooms.save - 16, kNoSave, true},
        {"room for the screens only", rooms.screens, kNoSave, true},
        {"room for the save only", rooms.screens - 16, kNoScreens, true},
        {"room for neither", 0x4000, kNoScreens, false},
    };
    for (const auto& mode : modes) {
        for (const auto& heap : heaps) {
            SCOPED_TRACE(testing::Message()
                         << mode.what << ", " << heap.what << " (" << heap.room << " bytes)");
            const Played played =
                PlayOver(mode.state, ROUND_STATE_AFTER, heap.room, mode.scripts, {0}, mode.recorded);
            EXPECT_EQ(mBattles.size(), 1u) << "the round was fought";
            if (heap.line != nullptr) {
                EXPECT_NE(played.said.find(heap.line), std::string::npos) << played.said;
            }
            if (heap.saveAfter) {
                EXPECT_TRUE(played.recorded) << played.said;
                EXPECT_EQ(played.failure, "");
            } else {
                EXPECT_FALSE(played.recorded);
                EXPECT_EQ(played.failure,
                          "This round's progress (" + std::string(mode.what) +
                              ") was not recorded in the game's save: the game's memory had no "
                              "room left to read the save.");
                EXPECT_NE(
                    played.said.find(
                        "[round] the save could not be loaded: this round's progress is not recorded\n"),
                    std::string::npos)
                    << played.said;
            }
        }
    }
}

// The first line-up of a castle room, of the final challenge and of the random-team cup played over
// a heap left with less and less room. Where its screens and its round table find room the round is
// fought and the line-up records what it unlocked (the arena for free battles, the cup's use), read
// into the save after the screens where there was no room for it inside them. Where there is no room
// for its screens, or none for its round table once they are open, nothing of the round is built: it
// is not fought, one line says so, the mode goes back as from a backed-out order screen (to its team
// entry, or to the choice of cup) and on to its end, and the save holds nothing of the round.
TEST_F(RoundRecords, ALineUpWithoutRoomForItsScreensOrItsRoundTableIsNotPlayedAndRecordsNothing) {
    const Rooms rooms = Measure();
    ASSERT_GT(rooms.screens, 0x10000);
    ASSERT_GT(rooms.save, rooms.screens + 0x8000);
    const std::int32_t castle = BattleMode_GetCategory(0x300, 5, 0);
    const std::int32_t single = BattleMode_GetCategory(0x600, 0, 0);
    ASSERT_GE(castle, 0);
    ASSERT_GE(single, 0);
    const struct {
        const char* what;
        std::int32_t state;
        Scripts scripts;
        std::function<bool()> recorded;
        // The overlays run when the round is not played, and the state the mode ends in.
        std::vector<std::string> back;
        std::int32_t ends;
    } modes[] = {
        {"the castle's arena",
         GAME_STATE_CASTLE,
         {{"fragment21", {1}}, {"fragment14", {1}}, {"fragment12", {1}}},
         [&] { return Save_TestProgressBit(castle) != 0; },
         {"fragment21 0", "fragment14 0", "fragment14 0", "fragment21 0"},
         GAME_STATE_HUB},
        {"the final challenge's arena",
         GAME_STATE_FINAL_CHALLENGE,
         {{"fragment14", {1}}, {"fragment12", {1}}},
         [&] { return Save_TestProgressBit(single) != 0; },
         {"fragment67 3", "fragment14 0", "fragment14 0"},
         GAME_STATE_HUB},
        {"the use of the random-team cup",
         GAME_STATE_CUP,
         {{"fragment19", {1u << 16 | 4u, 0}}, {"fragment12", {1}}},
         [] { return EntryByte(16) == 1; },
         {"fragment19 2", "fragment19 4"},
         GAME_STATE_HUB},
    };
    // The round table is read after the save: with the save read the table finds no room, with the
    // save not read it does.
    const struct {
        const char* what;
        std::int32_t room;
        // The line of a round not played; none where it is played.
        const char* line;
    } heaps[] = {
        {"room to spare", rooms.save + 0x10000, nullptr},
        {"room for the screens and the round table, not quite for the save too", rooms.save - 16, nullptr},
        {"room for the screens and the save, not for the round table", rooms.save, kTableNotPlayed},
        {"room for the screens only", rooms.screens, kTableNotPlayed},
        {"room for the save only", rooms.screens - 16, kScreensNotPlayed},
        {"room for nothing", 0x4000, kScreensNotPlayed},
    };
    for (const auto& mode : modes) {
        for (const auto& heap : heaps) {
            SCOPED_TRACE(testing::Message()
                         << mode.what << ", " << heap.what << " (" << heap.room << " bytes)");
            // The battle lost: nothing but the line-up's own records could reach the save.
            const Played played =
                PlayOver(mode.state, ROUND_STATE_BEFORE, heap.room, mode.scripts, {1}, mode.recorded);
            EXPECT_EQ(played.failure, "") << "nothing the player must be told of";
            if (heap.line == nullptr) {
                EXPECT_EQ(mBattles.size(), 1u) << "the round was fought";
                EXPECT_TRUE(played.recorded) << played.said;
                EXPECT_FALSE(played.untouched);
                continue;
            }
            std::size_t lines = 0;
            for (std::size_t at = played.said.find(heap.line); at != std::string::npos;
                 at = played.said.find(heap.line, at + 1)) {
                ++lines;
            }
            EXPECT_EQ(lines, 1u) << played.said;
            EXPECT_TRUE(mBattles.empty()) << "no battle without the round's teams";
            EXPECT_EQ(Log(), mode.back);
            EXPECT_EQ(played.next, mode.ends);
            EXPECT_TRUE(played.untouched) << "nothing of the round in the save";
        }
    }
}

// The suspend chosen on the castle's first result menu is in the save once the round has ended, and
// the castle goes back to the title. (Where the heap has no room left for the save once the screens
// have opened, the result screen has none for its menu either.)
TEST_F(RoundRecords, ASuspendChosenOnTheResultMenuIsInTheSaveOnceTheRoundHasEnded) {
    PutTable(0, Table({{.members = {{50, 7}}}, {.members = {{55, 8}}}}));
    Answer(1, 7);
    mOverlays.Script("fragment21", {1});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1});
    mWinners = {0};
    ContinueHeader header{};
    const std::int32_t next = Play(GAME_STATE_CASTLE, ClearTheSave, [&] {
        Heap_PushTag(GAME_TAG('R', 'E', 'A', 'D'));
        Save_EnsureBankLoaded(SAVE_BANK_OPTIONS);
        Save_ReadContinueTeam(&header, nullptr);
        Heap_PopTag(GAME_TAG('R', 'E', 'A', 'D'));
    });
    EXPECT_EQ(next, GAME_STATE_TITLE);
    EXPECT_EQ(header.mode, 0x300);
    EXPECT_EQ(header.room, 5);
    EXPECT_EQ(header.row, 1) << "the won round's next";
}

} // namespace
} // namespace KorvaneTest
