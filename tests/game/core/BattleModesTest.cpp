// The battle modes' handlers on the running engine core: each mode's round steps with scripted
// overlay results, the fragment runs they make (name and argument), the state they leave to, and
// the heap and the match record as they were.

#include "game/core/BattleModeHandlers.h"

#include "../ModeFixture.h"
#include "../PadFixtures.h"

#include "game/core/BattleMode.h"
#include "game/core/GameFlow.h"
#include "game/core/GameFlowValues.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/MobileSession.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleCommands.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleState.h"
#include "game/fragments/battle/MoveDamage.h"
#include "game/fragments/battle/MoveScript.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/ModelLoader.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include "port/runtime/RuntimeTesting.h"
#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

std::uint32_t ModeResult(std::int32_t r) {
    return static_cast<std::uint32_t>(r);
}

// One round's runs from the line-up to the result, with the battle's category.
std::vector<std::string> Round(std::int32_t category, bool order = true) {
    std::vector<std::string> runs = {"fragment20 1", "fragment12 0"};
    if (order) {
        runs.push_back("fragment79 " + std::to_string(category));
        runs.push_back("fragment20 2");
    }
    return runs;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

class BattleModes : public ModeTest {
  protected:
    BattleModes() {
        const std::uint8_t players[MATCH_PLAYERS] = {0, MATCH_PLAYER_COMPUTER, MATCH_PLAYER_NONE,
                                                     MATCH_PLAYER_NONE};
        std::memcpy(gPlayerSlotDefaults, players, sizeof players);
        const std::uint16_t cups[4] = {1, 2, 3, 4};
        const std::uint16_t rooms[4] = {1, 2, 3, 4};
        std::memcpy(gCupNumbers, cups, sizeof cups);
        std::memcpy(gCupRooms, rooms, sizeof rooms);
    }
    ~BattleModes() override {
        GameFlow_ClearContinuePending();
        GameFlow_SetEntryFlag(0);
        GameFlow_SetEntryValue(0);
    }
};

// A cup continued from the main menu takes its header and team from the save as read then: where the
// save cannot be read, the cup starts anew at its choice, the player is told, and the stored
// continue stays in the save for another try.
TEST_F(BattleModes, ACupContinueTheSaveCannotBeReadForStartsTheCupAnewAndStaysStored) {
    static constexpr std::uint16_t kStoredMode = 0x0001;
    const auto storedMode = [this](bool store) {
        std::uint16_t mode = 0;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
            std::uint8_t header[SAVE_CONTINUE_STATE_SIZE] = {};
            if (store) {
                std::memcpy(header, &kStoredMode, 2);
                Save_WriteContinueTeam(header, nullptr, 0);
                Save_SealRecord(SAVE_KIND_CONTINUE, 0);
                EXPECT_EQ(Save_WriteBank(3), 1);
            }
            Save_ReadContinueState(header);
            std::memcpy(&mode, header, 2);
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
        return mode;
    };
    storedMode(true);
    Port::ResetSaveFileWriterForTests();
    mOverlays.Script("fragment19", {0});
    GameFlow_SetContinuePending();
    Save_SetFlashDeviceForTests(UnreadableFlash());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Turn(GAME_STATE_CUP), GAME_STATE_HUB);
    testing::internal::GetCapturedStderr();
    Save_SetFlashDeviceForTests(nullptr);
    EXPECT_EQ(Log(), std::vector<std::string>{"fragment19 2"}) << "the cup's choice, no line-up";
    EXPECT_EQ(GameFlow_GetContinuePending(), 0);
    EXPECT_EQ(Port::TakeSaveFailure(), "The suspended round could not be resumed: the save could not be read "
                                       "from the flash memory. It stays in the save for another try.");
    EXPECT_EQ(storedMode(false), kStoredMode);
}

// A cup of two rounds: the choice and the entry, both rounds, the last row's ending with the
// credits, then the cup choice again, whose 0 goes back to the hub.
TEST_F(BattleModes, ACupPlaysItsRoundsAndItsEndingAfterTheLastRow) {
    mOverlays.Script("fragment19", {2u << 16 | 1, 0});
    mOverlays.OnRun("fragment14", [&](std::uint32_t, void* pointer) {
        const auto* entry = static_cast<const EntryRecord*>(pointer);
        EXPECT_EQ(entry->mode, 0);
        EXPECT_EQ(entry->room, 2) << "the room of the cup choice's division";
        EXPECT_TRUE(mOverlays.Loaded("fragment18") && mOverlays.Loaded("fragment11"));
        return 1u;
    });
    mOverlays.OnRun("fragment12", [&](std::uint32_t, void*) {
        EXPECT_TRUE(mOverlays.Loaded("fragment80"));
        return 1u;
    });
    mOverlays.OnRun("fragment67", [&](std::uint32_t, void* pointer) {
        EXPECT_EQ(static_cast<const CreditsRecord*>(pointer)->mode, 0);
        return 0u;
    });
    ScriptRounds({{0, 2}, {1, 2}}, {2, 2});
    GameFlow_SetHubCursor(7);
    EXPECT_EQ(Turn(GAME_STATE_CUP), GAME_STATE_HUB);
    EXPECT_EQ(GameFlow_GetHubCursor(), 1);
    const std::int32_t category = BattleMode_GetCategory(0, 2, 0);
    EXPECT_EQ(Log(), Join({{"fragment19 2", "fragment14 0"},
                           Round(category),
                           Round(category),
                           {"fragment67 1"},
                           {"fragment19 1"}}));
}

// A build without the ceremony's overlay saves the win all the same, whether a cup's last round or
// the title's debug command (a castle's last room without a match record) asked for the ceremony.
TEST_F(BattleModes, WithoutItsOverlayTheCeremonySavesTheWinWhoeverAsksForIt) {
    mOverlays.Link("fragment67", nullptr);
    // The player entry's cup (byte 6) and castle (byte 9) clears, as saved.
    const auto clears = [this](bool clear) {
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE] = {};
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
            Save_GetPlayerEntry(entry, 0);
            if (clear) {
                entry[6] = entry[9] = 0;
                Save_SetPlayerEntry(entry, 0);
                Save_SealRecord(SAVE_KIND_PROGRESS, 0);
                Save_WriteAllBanks();
            }
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
        return std::pair<int, int>{entry[6] & 0x0F, entry[9] & 0x0F};
    };
    clears(true);
    mOverlays.Script("fragment19", {2u << 16 | 1, 0});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1, 1});
    ScriptRounds({{0, 2}, {1, 2}}, {2, 2});
    EXPECT_EQ(Turn(GAME_STATE_CUP), GAME_STATE_HUB);
    EXPECT_EQ(clears(false), (std::pair<int, int>{0x0F, 0})) << "the cup's win";

    mOverlays.Script("fragment16", {2u | 12u << 8, 0});
    EXPECT_EQ(Turn(GAME_STATE_TITLE), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(clears(false), (std::pair<int, int>{0x0F, 0x0F})) << "the castle's win";
}

// The round result's ways on in a cup: a new round (with the round flag for 1 and 6), the entry
// again, the title, or the hub.
TEST_F(BattleModes, TheCupsResultChoosesTheWayOn) {
    struct Case {
        std::int32_t result;
        std::vector<std::string> after; // the runs after the first round
        std::int32_t state;
        bool roundFlag;
    };
    const std::int32_t category = BattleMode_GetCategory(0, 0, 0);
    const Case cases[] = {
        {1, Round(category), GAME_STATE_HUB, true},
        {6, Round(category), GAME_STATE_HUB, true},
        {3, {"fragment14 0", "fragment19 1"}, GAME_STATE_HUB, false},
        {4, {"fragment14 0", "fragment19 1"}, GAME_STATE_HUB, false},
        {7, {}, GAME_STATE_TITLE, false},
        {5, {}, GAME_STATE_HUB, false},
        {-1, {}, GAME_STATE_HUB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        mOverlays.Clear();
        mOverlays.Script("fragment19", {1, 0});
        mOverlays.Script("fragment14", {1, 0});
        bool roundFlag = false;
        int orders = 0;
        mOverlays.OnRun("fragment12", [&](std::uint32_t, void*) {
            if (++orders == 2) {
                roundFlag = MatchSession_TestFlags(MATCH_FLAG_ROUND) != 0;
            }
            return 1u;
        });
        ScriptRounds({{0, 3}, {0, 3}}, {c.result, 0});
        EXPECT_EQ(Turn(GAME_STATE_CUP), c.state);
        EXPECT_EQ(Log(), Join({{"fragment19 2", "fragment14 0"}, Round(category), c.after}));
        EXPECT_EQ(roundFlag, c.roundFlag);
    }
}

TEST_F(BattleModes, TheCupHelpersSearchTheResidentCups) {
    const std::uint16_t cups[4] = {2, 4, 1, 3}; // modes 1, 2, 0, 3
    std::memcpy(gCupNumbers, cups, sizeof cups);
    EXPECT_EQ(GameFlow_FindCupOfMode(2), 4);
    EXPECT_EQ(GameFlow_FindCupOfMode(3), 3);
    EXPECT_EQ(GameFlow_FindCupOfMode(0x300), 0);
    const std::uint16_t rooms[4] = {11, 12, 13, 14};
    std::memcpy(gCupRooms, rooms, sizeof rooms);
    EXPECT_EQ(GameFlow_GetCupRoom(1), 11);
    EXPECT_EQ(GameFlow_GetCupRoom(4), 14);
    EXPECT_EQ(GameFlow_GetCupRoom(0), 0);
    EXPECT_EQ(GameFlow_GetCupRoom(5), 0);
}

// The castle screen's arguments as each run gets them.
struct CastleScreen {
    std::int32_t groupClass, k1, k2, k3, forced, room;
    bool operator==(const CastleScreen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CastleScreen& s) {
    return out << "class " << s.groupClass << " K " << s.k1 << "," << s.k2 << "," << s.k3 << " forced "
               << s.forced << " room " << s.room;
}

class Castle : public BattleModes {
  protected:
    // The castle screen answers from the script and records its arguments.
    void ScriptScreen(std::vector<std::int32_t> results) {
        mScreenResults = std::move(results);
        mOverlays.OnRun("fragment21", [this](std::uint32_t, void* pointer) {
            const auto* a = static_cast<const CastleArgs*>(pointer);
            mScreens.push_back({a->groupClass, a->k1, a->k2, a->k3, a->forcedIndex, a->room});
            const std::int32_t r = mScreenResults.empty() ? 0 : mScreenResults.front();
            if (!mScreenResults.empty()) {
                mScreenResults.erase(mScreenResults.begin());
            }
            return ModeResult(r);
        });
    }

    std::vector<std::int32_t> mScreenResults;
    std::vector<CastleScreen> mScreens;
};

// A room won on its last row: the castle screen opens on that room; the dialog's answer for a
// cartridge that is not ready raises the class to 3.
TEST_F(Castle, ARoomWonReturnsToTheScreenOnItAndTheDialogRaisesTheClass) {
    ScriptScreen({3, 100, 0});
    mOverlays.Script("fragment14", {1});
    mOverlays.Script("fragment12", {1});
    std::vector<std::int32_t> noted;
    static std::vector<std::int32_t>* sNoted = nullptr;
    sNoted = &noted;
    mApp.Enh_NoteBattleCategory = [](std::int32_t category) { sNoted->push_back(category); };
    InstallApplication();
    std::vector<std::int16_t> dialog;
    mOverlays.OnRun("fragment1", [&](std::uint32_t, void* pointer) {
        const auto* a = static_cast<const std::int16_t*>(pointer);
        dialog.assign(a, a + 3);
        return 0u;
    });
    ScriptRounds({{0, 1}}, {2});
    EXPECT_EQ(Turn(GAME_STATE_CASTLE), GAME_STATE_HUB);
    EXPECT_EQ(GameFlow_GetHubCursor(), 4);
    const std::int32_t category = BattleMode_GetCategory(0x300, 7, 0);
    EXPECT_EQ(Log(), Join({{"fragment21 0", "fragment14 0"},
                           Round(category),
                           {"fragment21 0", "fragment1 0"},
                           {"fragment21 0"}}));
    // The first screen since start-up has no room just won.
    EXPECT_EQ(mScreens, (std::vector<CastleScreen>{
                            {1, -1, -1, -1, -1, 0}, {1, -1, -1, -1, 7, 7}, {3, -1, -1, -1, -1, 7}}));
    EXPECT_EQ(noted, std::vector<std::int32_t>{category});
    EXPECT_EQ(dialog, (std::vector<std::int16_t>{0, 0, 0})) << "no cartridge ready, no unlock, room group 0";
    sNoted = nullptr;
}

// A continued castle starts at the line-up with the class of its room and that class's K values;
// the screen's own changes of class and K values come back to it.
TEST_F(Castle, AContinueStartsAtTheLineUpWithItsClassValues) {
    GameFlow_SetContinuePending();
    mOverlays.Script("fragment12", {0}); // back to the entry
    mOverlays.Script("fragment14", {0}); // back to the screen
    ScriptScreen({3, 0});
    mOverlays.OnRun("fragment21", [this](std::uint32_t, void* pointer) {
        auto* a = static_cast<CastleArgs*>(pointer);
        mScreens.push_back({a->groupClass, a->k1, a->k2, a->k3, a->forcedIndex, a->room});
        a->groupClass = 2;
        a->k2 = 5;
        return ModeResult(mScreens.size() == 1 ? 3 : 0);
    });
    mOverlays.Script("fragment12", {0, 0});
    mOverlays.Script("fragment14", {0, 0});
    ScriptRounds({{0, 1}}, {});
    EXPECT_EQ(Turn(GAME_STATE_CASTLE), GAME_STATE_HUB);
    // The stored continue is empty here: room 0, class 1.
    EXPECT_EQ(Log(),
              Join({Round(0, false), {"fragment14 0", "fragment21 0", "fragment14 0", "fragment21 0"}}));
    EXPECT_EQ(mScreens, (std::vector<CastleScreen>{{1, -2, -1, -1, -1, 0}, {2, -2, 5, -1, -1, 7}}));
}

TEST_F(Castle, TheRoomsGroupsAndTablesOfTheCastle) {
    const struct {
        std::int32_t room, index, groupClass;
    } rooms[] = {{4, 0, 1},   {5, 1, 1},   {13, 9, 1},  {14, 10, 2},
                 {15, 11, 2}, {16, 12, 3}, {24, 20, 3}, {25, 0, 1}};
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.room);
        EXPECT_EQ(Castle_RoomToIndex(r.room), r.index);
        EXPECT_EQ(Castle_GetGroupClass(r.room), r.groupClass);
        if (r.index != 0) {
            EXPECT_EQ(Castle_IndexToRoom(r.index), r.room);
        }
    }
    EXPECT_EQ(Castle_IndexToRoom(21), 0);
    std::int32_t t1 = 99, t2 = 99;
    Castle_GetTableEntry(0, &t1, &t2);
    EXPECT_EQ(t1, 99) << "unchanged outside 1..20";
    Castle_GetTableEntry(10, &t1, &t2);
    EXPECT_EQ(t1, 11);
    EXPECT_EQ(t2, -1);
    Castle_GetTableEntry(20, &t1, &t2);
    EXPECT_EQ(t1, 14);
    EXPECT_EQ(t2, -1);
}

// The castle's round results without its options: a new round, the hub, the title, or (a loss)
// the entry again; a loss to room 15's leader goes back to room 14 with K3 = 0.
TEST_F(Castle, TheCastlesResultChoosesTheWayOn) {
    struct Case {
        std::int32_t result;
        std::vector<std::string> after;
        std::int32_t state;
        CastleScreen lastScreen;
    };
    const std::int32_t category = BattleMode_GetCategory(0x300, 15, 0);
    const Case cases[] = {
        {1,
         Join({Round(category, false), {"fragment14 0", "fragment21 0"}}),
         GAME_STATE_HUB,
         {1, -1, -1, -1, -1, 15}},
        {5, {}, GAME_STATE_HUB, {1, -1, -1, -1, -1, 0}},
        {6, {}, GAME_STATE_HUB, {1, -1, -1, -1, -1, 0}},
        {7, {}, GAME_STATE_TITLE, {1, -1, -1, -1, -1, 0}},
        {0, {}, GAME_STATE_HUB, {1, -1, -1, -1, -1, 0}},
        {3, {"fragment14 0", "fragment21 0"}, GAME_STATE_HUB, {1, -1, -1, 0, -1, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        mOverlays.Clear();
        mScreens.clear();
        GameFlow_ResetCastleValuesForTests();
        ScriptScreen({11, 0}); // room 15 needs no entry
        mOverlays.Script("fragment12", {1, 0});
        mOverlays.Script("fragment14", {0});
        ScriptRounds({{0, 2}, {0, 2}}, {c.result});
        EXPECT_EQ(Turn(GAME_STATE_CASTLE), c.state);
        EXPECT_EQ(Log(), Join({{"fragment21 0"}, Round(category), c.after}));
        EXPECT_EQ(mScreens.back(), c.lastScreen);
    }
}

// The move demonstration shows the member the move list chose, from the match record's first team,
// with the slot byte read as signed (255 the first free slot); a move list that answers nothing,
// as one that cannot run, chooses no one.
TEST_F(Castle, TheMoveDemonstrationShowsTheChosenMember) {
    constexpr int kNoAnswer = -1;
    for (const int chosen : {2, 6, kNoAnswer}) {
        SCOPED_TRACE(chosen);
        mOverlays.Clear();
        std::uint8_t species = 0;
        std::int16_t firstValue = 0;
        std::int16_t slot = 0;
        mOverlays.OnRun("fragment8", [&](std::uint32_t, void* pointer) {
            auto* list = static_cast<std::uint8_t*>(pointer);
            EXPECT_EQ(list[576], 0);
            EXPECT_EQ(list[580], 255) << "nothing chosen before the list answers";
            if (chosen != kNoAnswer) {
                list[580] = static_cast<std::uint8_t>(chosen);
                list[581] = 255;
                list[582] = 9;
            }
            return 0u;
        });
        mOverlays.OnRun("fragment57", [&](std::uint32_t, void* pointer) {
            const auto* block = static_cast<const std::uint8_t*>(pointer);
            std::memcpy(&firstValue, block, 2);
            std::memcpy(&slot, block + 2, 2);
            species = block[4];
            EXPECT_TRUE(mOverlays.Loaded("fragment3") && mOverlays.Loaded("fragment64"));
            return 0u;
        });
        OnGameThread([&] {
            MatchSession* s = MatchSession_CreateSimple(0);
            ASSERT_NE(s, nullptr);
            for (int i = 0; i < MATCH_TEAM_SIZE; ++i) {
                s->entry->teams[0][i].mon.species = static_cast<std::uint8_t>(30 + i);
            }
            GameFlow_RunMoveDemo(s);
            MatchSession_Clear();
            Heap_Free(s);
        });
        if (chosen == 2) {
            EXPECT_EQ(Log(), (std::vector<std::string>{"fragment8 0", "fragment57 0"}));
            EXPECT_EQ(species, 32);
            EXPECT_EQ(firstValue, 9);
            EXPECT_EQ(slot, -1);
        } else {
            EXPECT_EQ(Log(), std::vector<std::string>{"fragment8 0"});
        }
    }
}

// Event battles: the choice decoded into mode and room, an order screen's cancel back to the event
// choice (the loop has no other step to go to), the event's time limits in the battle set-up, and
// a zero choice back to the main menu.
TEST_F(BattleModes, AnEventBattleRunsFromTheChoiceAndItsCancelReturnsThere) {
    mOverlays.Script("fragment24", {0x20000, 0x40001, 0});
    std::vector<std::string> modes;
    mOverlays.OnRun("fragment12", [&](std::uint32_t, void*) {
        modes.push_back(std::to_string(MatchSession_GetMode()) + "/" +
                        std::to_string(MatchSession_GetRoom()));
        return ModeResult(modes.size() == 1 ? 0 : 1);
    });
    std::uint8_t minutes = 0, seconds = 0;
    mOverlays.OnRun("fragment79", [&](std::uint32_t, void* pointer) {
        const auto* setup = static_cast<const BattleSetup*>(pointer);
        minutes = setup->battleMinutes;
        seconds = setup->commandSeconds;
        return 0u;
    });
    bool workBlock = true;
    mOverlays.OnRun("fragment24", [&](std::uint32_t, void* pointer) {
        workBlock = workBlock && static_cast<const EventRecord*>(pointer)->workBlock != nullptr;
        static const std::uint32_t kChoices[] = {0x20000, 0x40001, 0};
        return kChoices[std::min<std::size_t>(mOverlays.Runs().size() / 4, 2)];
    });
    ScriptRounds({{0, 1}, {0, 1}}, {0});
    std::uint32_t choices[] = {0x20000, 0x40001, 0};
    int next = 0;
    mOverlays.OnRun("fragment24", [&](std::uint32_t, void* pointer) {
        workBlock = workBlock && static_cast<const EventRecord*>(pointer)->workBlock != nullptr;
        return choices[next++];
    });
    EXPECT_EQ(Turn(GAME_STATE_EVENT), GAME_STATE_MAIN_MENU);
    const std::int32_t category = BattleMode_GetCategory(258, 2, 0);
    EXPECT_EQ(Log(), Join({{"fragment24 65536"},
                           Round(0, false),
                           {"fragment24 131072"},
                           Round(category),
                           {"fragment24 262145"}}));
    EXPECT_EQ(modes, (std::vector<std::string>{"257/4", "258/2"}));
    EXPECT_TRUE(workBlock);
    EXPECT_EQ(minutes, 15);
    EXPECT_EQ(seconds, 30);
}

// The battle overlay's run is the battle's own entry: two event battles in a row, each played to
// its result by the rules on the battle thread with the battle's own move handlers (a move of fixed
// damage over the test's table set), and the round goes on to its result. Every battle's thread
// ends with it: the game's threads all end with the run.
TEST_F(BattleModes, EventBattlesArePlayedToTheirResultThroughTheBattleOverlaysEntry) {
    std::vector<std::string> results;
    mOverlays.OnRun("fragment79", [&](std::uint32_t arena, void* pointer) {
        const std::uint32_t result = Battle_OverlayEntry(arena, pointer);
        const auto* setup = static_cast<const BattleSetup*>(pointer);
        results.push_back(std::to_string(setup->resultByte) + " hp " +
                          std::to_string(setup->sides[1].roster[0].hp));
        return result;
    });
    mRom.Put(BATTLE_ASSET_ROM_START,
             std::vector<std::uint8_t>(BATTLE_ASSET_ROM_END - BATTLE_ASSET_ROM_START));
    // Move 1 (effect 0, power 60): its damage, dealt, and the faint check.
    constexpr std::uint32_t kHandlers = 0x80400000u;
    constexpr std::uint32_t kScript = 0x80500000u;
    static std::uint8_t script[] = {1, 2, 3, MOVE_SCRIPT_END};
    mOverlays.SetGameAddresses({{kHandlers + 4, 0, reinterpret_cast<void*>(&MoveCmd_SetSpecialDamage)},
                                {kHandlers + 8, 0, reinterpret_cast<void*>(&MoveCmd_ApplyDamage)},
                                {kHandlers + 12, 0, reinterpret_cast<void*>(&MoveCmd_CheckFaint)}},
                               {{kScript, 0, script}});
    for (std::uint32_t n = 1; n <= 3; ++n) {
        gMoveCommandTable[n] = kHandlers + 4 * n;
    }
    gMoveEffectTable[0] = kScript;
    gMoveData[0] = MoveData{0, 60, 0, 100, 10, 0};
    // The order screen hands one member a side into the set-up: side 0's is the faster, side 1's
    // falls to one hit.
    mOverlays.OnRun("fragment12", [](std::uint32_t, void* pointer) {
        BattleSetup* setup = static_cast<OrderRecord*>(pointer)->setup;
        for (std::int32_t s = 0; s < 2; ++s) {
            BattleSide& side = setup->sides[s];
            side.controlMode = 1;
            side.ports[0] = side.ports[1] = static_cast<std::uint8_t>(s);
            side.rosterCount = side.memberCount = side.membersAble = 1;
            MonRecord& mon = side.roster[0];
            mon = MonRecord{};
            mon.species = static_cast<std::uint8_t>(s + 1);
            mon.level = 50;
            mon.maxHp = 100;
            mon.hp = s == 0 ? 100 : 50;
            mon.stats[2] = s == 0 ? 90 : 10;
            mon.moves[0] = 1;
            mon.pp[0] = 10;
        }
        return 1u;
    });
    ScriptRounds({{0, 1}, {0, 1}}, {0, 0});
    // Each side's controller takes its first move.
    mApp.OrderQueue_FeedMenu = [](std::int32_t side) {
        if (gBattle.input[side].menuState == BATTLE_MENU_TOP) {
            BattleCmd_OpenMenu(side, BATTLE_MENU_MOVES);
        } else if (gBattle.input[side].menuState == BATTLE_MENU_MOVES) {
            BattleCmd_ChooseMove(side, 0);
        }
    };
    InstallApplication();
    mOverlays.Script("fragment24", {0x20000, 0x20000, 0});
    ControllerServer controllers;
    ScopedEnv pads{"PORT_PADS", "2"};
    std::int32_t after = 0;
    RunGame(
        [&] {
            Pad_Init();
            ModelLoader_StartThread(); // as the game's main starts it: the battle scene's loads
            GameState_Set(GAME_STATE_EVENT);
            GameMain_Step();
            after = GameState_Get();
        },
        kScheduler | kVideo, 4000);
    std::memset(gMoveCommandTable, 0, sizeof gMoveCommandTable);
    std::memset(gMoveEffectTable, 0, sizeof gMoveEffectTable);
    gMoveData[0] = MoveData{};
    EXPECT_EQ(Port::LiveHostThreads(), 0) << "no battle left a thread behind";
    EXPECT_EQ(after, GAME_STATE_MAIN_MENU);
    EXPECT_EQ(results, (std::vector<std::string>{"0 hp 0", "0 hp 0"})) << "side 0 won each battle";
    const std::int32_t category = BattleMode_GetCategory(257, 4, 0);
    EXPECT_EQ(Log(), Join({{"fragment24 65536"},
                           Round(category),
                           {"fragment24 131072"},
                           Round(category),
                           {"fragment24 131072"}}));
}

// A battle the players keep goes into the save as the event's match record; when the heap has no
// room left to read the save after the battle, the players are told it was not kept.
TEST_F(BattleModes, AKeptEventBattleIsSavedOrThePlayersAreToldItWasNot) {
    // The match records in the save; emptied when asked.
    const auto kept = [this](bool empty) {
        std::int32_t n = -1;
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            if (Save_EnsureBankLoaded(3) == 1) {
                if (empty) {
                    RecordStream_Close(RecordStream_Open(SAVE_KIND_MATCH, 0, 0, RECORD_STREAM_REWRITE));
                    Save_WriteAllBanks();
                }
                n = Save_GetEntryCount(SAVE_KIND_MATCH, 0);
            }
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
        return n;
    };
    for (const bool room : {true, false}) {
        SCOPED_TRACE(room ? "room for the save" : "no room for the save");
        Port::ResetSaveFileWriterForTests();
        ASSERT_EQ(kept(true), 0);
        mOverlays.Clear();
        mOverlays.Script("fragment24", {0x20000, 0});
        mOverlays.Script("fragment12", {1});
        // The battle keeps its record; without room it leaves the heap full behind it.
        mOverlays.OnRun("fragment79", [room](std::uint32_t, void*) {
            reinterpret_cast<std::uint8_t*>(MatchSession_Get()->teamPair)[1059] = 1;
            if (!room) {
                Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - 0x4000), 1);
            }
            return 0u;
        });
        ScriptRounds({{0, 1}}, {0});
        testing::internal::CaptureStderr();
        EXPECT_EQ(Turn(GAME_STATE_EVENT), GAME_STATE_MAIN_MENU);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(kept(false), room ? 1 : 0) << said;
        EXPECT_EQ(Port::TakeSaveFailure(),
                  room ? ""
                       : "The kept battle was not recorded in the game's save: the game's "
                         "memory had no room left to read the save.");
    }
}

TEST_F(BattleModes, TheEventChoiceNamesModeAndRoom) {
    const struct {
        std::uint32_t choice;
        std::int32_t mode, room;
    } cases[] = {{0x10000, 259, 4}, {0x20005, 257, 4},    {0x30000, 256, 4},
                 {0x40000, 258, 1}, {0x40002, 258, 3},    {0x40003, 258, 4},
                 {0x50000, 272, 4}, {0x60000, 0xFFFF, 4}, {0xFFFF, 0xFFFF, 4}};
    OnGameThread([&] {
        MatchSession* s = MatchSession_CreateSimple(0);
        ASSERT_NE(s, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.choice);
            GameFlow_ApplyEventChoice(c.choice);
            EXPECT_EQ(MatchSession_GetMode(), c.mode);
            EXPECT_EQ(MatchSession_GetRoom(), c.room);
        }
        MatchSession_Clear();
        Heap_Free(s);
    });
}

// Versus battles: player 1 plays from the entry flag; result 6 sets the round flag for the next
// line-up, and an order screen's cancel leaves to the main menu.
TEST_F(BattleModes, VersusBattlesRepeatUntilTheOrderIsCancelled) {
    GameFlow_SetEntryFlag(1);
    std::vector<std::string> seen;
    mOverlays.OnRun("fragment12", [&](std::uint32_t, void* pointer) {
        const auto* order = static_cast<const OrderRecord*>(pointer);
        seen.push_back(std::to_string(order->players[1]) +
                       (MatchSession_TestFlags(MATCH_FLAG_ROUND) ? " round" : ""));
        return ModeResult(seen.size() < 2 ? 1 : 0);
    });
    ScriptRounds({{0, 1}, {0, 1}}, {6});
    EXPECT_EQ(Turn(GAME_STATE_VERSUS), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Log(), Join({Round(28), Round(0, false)}));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "1 round"}));
}

// The final challenge: its opening, a round, then the credits and (when the ending asks) the
// epilogue, and the intro.
TEST_F(BattleModes, TheFinalChallengeEndsWithTheCreditsAndTheIntro) {
    for (const std::uint32_t ending : {1u, 0u}) {
        SCOPED_TRACE(ending);
        mOverlays.Clear();
        mOverlays.Script("fragment14", {1});
        mOverlays.Script("fragment12", {1});
        mOverlays.Script("fragment66", {ending});
        ScriptRounds({{0, 1}}, {2});
        EXPECT_EQ(Turn(GAME_STATE_FINAL_CHALLENGE), GAME_STATE_INTRO);
        std::vector<std::string> end = {"fragment67 2", "fragment66 0"};
        if (ending != 0) {
            end.push_back("fragment58 0");
        }
        EXPECT_EQ(Log(), Join({{"fragment67 3", "fragment14 0"}, Round(29), end}));
    }
}

// Free battle: the choice screen's block sets mode, room, kind, players and the entry value; the
// result's carried word goes from one result to the next; result 5 clears the choice and shows the
// choice screen again, whose cancel goes back to the hub.
TEST_F(BattleModes, AFreeBattleTakesItsChoiceAndCarriesTheResultsWord) {
    std::vector<std::string> blocks;
    mOverlays.OnRun("fragment6", [&](std::uint32_t, void* pointer) {
        auto* block = static_cast<FreeBattleChoice*>(pointer);
        blocks.push_back(std::to_string(block->values[0]) + " " + std::to_string(block->flag));
        if (blocks.size() > 1) {
            block->word88 = 1; // cancelled
            return 0u;
        }
        block->values[0] = 7;
        block->flag = 3;
        block->rules.freeBattleRow = 7; // mode 513, room 1
        const std::uint8_t players[4] = {1, 2, 3, 0};
        std::memcpy(block->players, players, 4);
        block->word88 = 5 << 3 | 2 << 1;
        return 0u;
    });
    std::vector<std::string> entries;
    mOverlays.OnRun("fragment14", [&](std::uint32_t, void*) {
        const MatchSession* s = MatchSession_Get();
        entries.push_back(std::to_string(s->mode) + "/" + std::to_string(s->room) + " kind " +
                          std::to_string(s->kind) + " players " + std::to_string(s->players[0]) +
                          std::to_string(s->players[1]) + " value " +
                          std::to_string(GameFlow_GetEntryValue()));
        return 1u;
    });
    mOverlays.Script("fragment12", {1, 1});
    std::vector<std::int32_t> carried;
    mOverlays.OnRun("fragment20", [&](std::uint32_t mode, void* pointer) {
        auto* round = static_cast<RoundRecord*>(pointer);
        if (mode == 1) {
            return 0u;
        }
        // The win counters travel between the result runs as the record's last word.
        std::int32_t word = 0;
        std::memcpy(&word, round->wins, sizeof word);
        carried.push_back(word);
        word = 77;
        std::memcpy(round->wins, &word, sizeof word);
        return ModeResult(carried.size() == 1 ? 1 : 5);
    });
    EXPECT_EQ(Turn(GAME_STATE_FREE_BATTLE), GAME_STATE_HUB);
    EXPECT_EQ(Log(), Join({{"fragment6 0", "fragment14 0"}, Round(28), Round(28), {"fragment6 0"}}));
    EXPECT_EQ(blocks, (std::vector<std::string>{"0 0", "0 0"})) << "zeroed after result 5";
    EXPECT_EQ(entries, std::vector<std::string>{"513/1 kind 7 players 13 value 2"});
    EXPECT_EQ(carried, (std::vector<std::int32_t>{0, 77}));
}

TEST_F(BattleModes, TheFreeBattleTableAndItsCustomRules) {
    const struct {
        std::int32_t entry, mode, room;
    } cases[] = {{0, 512, 4}, {4, 514, 4}, {6, -1, 4}, {10, 513, 4}, {14, 528, 4}, {15, -1, 4}, {-1, -1, 4}};
    for (const auto& c : cases) {
        std::int32_t mode = 0, room = 0;
        GameFlow_GetFreeBattleEntry(c.entry, &mode, &room);
        EXPECT_EQ(mode, c.mode) << c.entry;
        EXPECT_EQ(room, c.room) << c.entry;
    }
    OnGameThread([] {
        MatchSession* created = MatchSession_CreateSimple(0);
        ASSERT_NE(created, nullptr);
        FreeBattleChoice block{};
        block.rules.freeBattleRow = 14;
        block.rules.maxLevel = 50;
        block.byte89 = 0x80;
        const std::uint8_t players[4] = {0, 1, 2, 3};
        std::memcpy(block.players, players, 4);
        GameFlow_ApplyFreeBattleChoice(&block);
        const MatchSession* s = MatchSession_Get();
        EXPECT_EQ(s->kind, MATCH_KIND_CUSTOM);
        EXPECT_EQ(s->customRules.maxLevel, 50);
        EXPECT_EQ(s->flagWord, 1) << "two teams a side";
        EXPECT_EQ(s->players[3], 3);
        MatchSession_Clear();
        Heap_Free(created);
    });
}

// The academy: its quiz, a battle cancelled at the order screen (the academy learns it), a battle
// fought, and the way back to the hub.
TEST_F(BattleModes, TheAcademyRunsItsQuizAndItsBattles) {
    std::vector<std::string> academy;
    mOverlays.OnRun("fragment44", [&](std::uint32_t, void* pointer) {
        auto* record = static_cast<AcademyRecord*>(pointer);
        academy.push_back(std::to_string(record->lastOrderResult));
        record->roomIndex = 1;
        record->row = 0;
        static const std::uint32_t kResults[] = {2, 1, 1, 0};
        return kResults[std::min<std::size_t>(academy.size() - 1, 3)];
    });
    mOverlays.OnRun("fragment45", [&](std::uint32_t, void*) {
        EXPECT_TRUE(mOverlays.Loaded("fragment64") && mOverlays.Loaded("fragment43"));
        return 0u;
    });
    mOverlays.Script("fragment12", {0, 1});
    ScriptRounds({{0, 1}, {0, 1}}, {0});
    EXPECT_EQ(Turn(GAME_STATE_ACADEMY), GAME_STATE_HUB);
    EXPECT_EQ(Log(), Join({{"fragment44 0", "fragment45 0", "fragment44 2"},
                           Round(27, false),
                           {"fragment44 1"},
                           Round(27),
                           {"fragment44 1"}}));
    EXPECT_EQ(academy, (std::vector<std::string>{"0", "0", "1", "0"}));
}

// The Mobile Velodra mode only with its enhancement; else it goes back to the main menu at once.
TEST_F(BattleModes, MobileModeOffGoesBackToTheMainMenu) {
    EXPECT_EQ(Turn(GAME_STATE_MOBILE), GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(Log().empty());
}

// With the enhancement on: a battle of the exchanged record (its sides' names and mode code), then
// one of the two team buffers under custom rules, and the mobile screen's leave.
TEST_F(BattleModes, MobileModeBattlesTheExchangedRecordAndTheTeamBuffers) {
    mApp.Enh_GetMobileVelodra = [] { return 1; };
    InstallApplication();
    int screens = 0;
    mOverlays.OnRun("fragment7", [&](std::uint32_t, void* pointer) {
        auto* block = static_cast<std::uint8_t*>(pointer);
        std::int32_t action = 0;
        TeamPairRecord* record = nullptr;
        std::memcpy(&record, block + 64, sizeof record);
        if (++screens == 1) {
            action = 1;
            std::strcpy(reinterpret_cast<char*>(record->sides[0].displayName), "ALDER");
            record->sides[0].pictureGroup = 3;
            std::memset(record->sides[0].handheldName, 0x80,
                        sizeof record->sides[0].handheldName); // no end byte
            const std::uint16_t mode = 0x0105, room = 3;
            std::memcpy(reinterpret_cast<std::uint8_t*>(record) + 1160, &mode, 2);
            std::memcpy(reinterpret_cast<std::uint8_t*>(record) + 1162, &room, 2);
        } else if (screens == 2) {
            action = 3;
            BattleRules* rules = nullptr;
            std::memcpy(&rules, block + 88, sizeof rules);
            rules->freeBattleRow = 14;
            const std::int32_t value = 2;
            std::memcpy(block + 24, &value, 4);
        }
        std::memcpy(block + 16, &action, 4);
        return 0u;
    });
    std::vector<std::string> orders;
    mOverlays.OnRun("fragment12", [&](std::uint32_t, void*) {
        const MatchSession* s = MatchSession_Get();
        orders.push_back(std::to_string(s->mode) + "/" + std::to_string(s->room) + " " +
                         reinterpret_cast<const char*>(s->round->playerInfo[0]) + " " +
                         std::to_string(s->round->faceOverride[0]) + " source " +
                         std::to_string(s->teamSource));
        return 1u;
    });
    mOverlays.Script("fragment79", {0, 1});
    ScriptRounds({{0, 1}, {0, 1}}, {});
    EXPECT_EQ(Turn(GAME_STATE_MOBILE), GAME_STATE_MAIN_MENU);
    const std::int32_t first = BattleMode_GetCategory(0x0105, 3, 0);
    const std::int32_t second = BattleMode_GetCategory(0x0710, 4, 0);
    EXPECT_EQ(Log(), Join({{"fragment7 0"},
                           Round(first),
                           {"fragment7 0"},
                           Round(second, false),
                           {"fragment79 " + std::to_string(second), "fragment7 0"}}));
    EXPECT_EQ(orders, (std::vector<std::string>{"1797/3 ALDER 3 source 1", "1808/4 ALDER 3 source 3"}));
}

// A record battle on the player's side takes the player variant's picture: 64/0 for the variant,
// where the side's own picture 64/1 stands otherwise.
TEST_F(BattleModes, MobileModeRecordBattleOnThePlayersSideTakesThePlayerVariant) {
    mApp.Enh_GetMobileVelodra = [] { return 1; };
    InstallApplication();
    int screens = 0;
    mOverlays.OnRun("fragment7", [&](std::uint32_t, void* pointer) {
        auto* session = static_cast<MobileSession*>(pointer);
        if (++screens == 1) {
            session->outcome = MOBILE_OUTCOME_RECORD_SIDE;
            session->playerVariant = 1;
            session->record->sides[0].pictureGroup = 64;
            session->record->sides[0].pictureIndex = 1;
            session->record->ruleKind = 0x0105;
            session->record->ruleValue = 3;
        }
        return 0u;
    });
    std::vector<std::string> pictures;
    mOverlays.OnRun("fragment12", [&](std::uint32_t, void*) {
        const MatchSession* s = MatchSession_Get();
        pictures.push_back(std::to_string(s->round->faceOverride[0]) + "/" +
                           std::to_string(s->round->variantOverride[0]));
        return 1u;
    });
    mOverlays.Script("fragment79", {0, 1});
    ScriptRounds({{0, 1}}, {});
    EXPECT_EQ(Turn(GAME_STATE_MOBILE), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(pictures, std::vector<std::string>{"64/0"});
}

// A round whose line-up built nothing (its screens or its round table found no room, or then again
// its overlay could not be loaded), or whose order screen handed over no order where its players
// cannot quit it, is not fought: each mode goes back the way a backed-out order screen takes it,
// and here on to its end.
TEST_F(BattleModes, ARoundNotBuiltIsNotFoughtAndItsModeGoesBackAsFromItsOrderScreen) {
    mApp.Enh_GetMobileVelodra = [] { return 1; };
    InstallApplication();
    using Scripts = std::vector<std::pair<const char*, std::vector<std::uint32_t>>>;
    const struct Case {
        const char* what;
        std::int32_t state;
        Scripts scripts;
        // Not the line-up but the order screen answers with nothing handed over.
        bool order;
        std::vector<std::string> log;
        std::int32_t after;
    } cases[] = {
        {"a cup",
         GAME_STATE_CUP,
         {{"fragment19", {1, 0}}, {"fragment14", {1, 0}}},
         false,
         {"fragment19 2", "fragment14 0", "fragment20 1", "fragment14 0", "fragment19 1"},
         GAME_STATE_HUB},
        {"a cup whose order screen had no room",
         GAME_STATE_CUP,
         {{"fragment19", {1, 0}}, {"fragment14", {1, 0}}, {"fragment12", {0}}},
         true,
         {"fragment19 2", "fragment14 0", "fragment20 1", "fragment12 0", "fragment14 0", "fragment19 1"},
         GAME_STATE_HUB},
        {"the cup whose teams are given",
         GAME_STATE_CUP,
         {{"fragment19", {4, 0}}},
         false,
         {"fragment19 2", "fragment20 1", "fragment19 4"},
         GAME_STATE_HUB},
        {"the castle",
         GAME_STATE_CASTLE,
         {{"fragment21", {3, 0}}, {"fragment14", {1, 0}}},
         false,
         {"fragment21 0", "fragment14 0", "fragment20 1", "fragment14 0", "fragment21 0"},
         GAME_STATE_HUB},
        {"the final challenge",
         GAME_STATE_FINAL_CHALLENGE,
         {{"fragment14", {1, 0}}},
         false,
         {"fragment67 3", "fragment14 0", "fragment20 1", "fragment14 0"},
         GAME_STATE_HUB},
        {"versus battles", GAME_STATE_VERSUS, {}, false, {"fragment20 1"}, GAME_STATE_MAIN_MENU},
        {"an event battle",
         GAME_STATE_EVENT,
         {{"fragment24", {0x20000, 0}}},
         false,
         {"fragment24 65536", "fragment20 1", "fragment24 131072"},
         GAME_STATE_MAIN_MENU},
        {"the academy",
         GAME_STATE_ACADEMY,
         {{"fragment44", {1, 0}}},
         false,
         {"fragment44 0", "fragment20 1", "fragment44 1"},
         GAME_STATE_HUB},
        {"a free battle",
         GAME_STATE_FREE_BATTLE,
         {{"fragment14", {1, 0}}},
         false,
         {"fragment6 0", "fragment14 0", "fragment20 1", "fragment14 0", "fragment6 0"},
         GAME_STATE_HUB},
        {"the mobile mode",
         GAME_STATE_MOBILE,
         {},
         false,
         {"fragment7 0", "fragment20 1", "fragment7 0"},
         GAME_STATE_MAIN_MENU},
        {"the mobile mode whose order screen had no room",
         GAME_STATE_MOBILE,
         {{"fragment12", {0}}},
         true,
         {"fragment7 0", "fragment20 1", "fragment12 0", "fragment7 0"},
         GAME_STATE_MAIN_MENU},
    };
    const auto play = [&](const Case& c, const std::vector<std::string>& log) {
        mOverlays.Clear();
        for (const auto& [name, results] : c.scripts) {
            mOverlays.Script(name, results);
        }
        // The free battle's choice of a mode with an entry, then its cancel.
        mOverlays.OnRun("fragment6", [choices = 0](std::uint32_t, void* pointer) mutable {
            auto* block = static_cast<FreeBattleChoice*>(pointer);
            block->rules.freeBattleRow = 7;
            block->word88 = ++choices == 1 ? 0 : 1;
            return 0u;
        });
        // The mobile screen's battle of its team buffers, then its leave.
        mOverlays.OnRun("fragment7", [screens = 0](std::uint32_t, void* pointer) mutable {
            auto* block = static_cast<std::uint8_t*>(pointer);
            const std::int32_t action = ++screens == 1 ? 3 : 0;
            BattleRules* rules = nullptr;
            std::memcpy(&rules, block + 88, sizeof rules);
            rules->freeBattleRow = 14;
            std::memcpy(block + 16, &action, 4);
            return 0u;
        });
        EXPECT_EQ(Turn(c.state), c.after);
        EXPECT_EQ(Log(), log) << "no battle";
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mOverlays.OnRun("fragment20", [&, lineUps = 0](std::uint32_t state, void*) mutable {
            return state == 1 && ++lineUps == 1 && !c.order ? ROUND_LINEUP_CANCELLED : 0u;
        });
        play(c, c.log);
    }
    // The line-ups without their overlay, whose runs are not logged.
    mOverlays.Link("fragment20", nullptr);
    for (const Case& c : cases) {
        if (!c.order) {
            SCOPED_TRACE(testing::Message() << c.what << " without the line-up's overlay");
            std::vector<std::string> log = c.log;
            std::erase(log, "fragment20 1");
            // An order handed over would send the battle out.
            mOverlays.Script("fragment12", {1});
            play(c, log);
        }
    }
}

} // namespace
} // namespace KorvaneTest
