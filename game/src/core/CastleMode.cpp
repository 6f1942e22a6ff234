// The castle (state 9): the castle screen, the rounds of its rooms with the castle options' hooks,
// the castle dialog and the move demonstration; the castle's rooms and tables.

#include "ModeFlow.h"

#include "game/core/Application.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/GameFlow.h"
#include "game/audio/Sound.h"

#include <cstdint>
#include <cstring>

namespace {
// No room has been won before the castle's first entry.
constexpr CastleValues kCastleValuesAtStart = {0, 0, 0, 0, 0, -1};
} // namespace

CastleValues gCastleValues = kCastleValuesAtStart;

namespace {

// Steps of the loop in GameFlow_RunCastle. A step's handler returns the step to run next; where it
// has called mode.Leave(), the kScreen it returns is a mere filler.
enum CastleStep : std::int32_t {
    kScreen,
    kEntry,
    kLineUp,
    kOrder,
    kBattle,
    kResult,
    kDialog,
    kDemonstration,
};

// The castle screen counts these rooms as indexes 1..20, while the match session knows them as
// rooms 5..24. The two tables below are read with the index less one.
constexpr std::int32_t kCastleRooms = 20;
constexpr std::int8_t kTable1[kCastleRooms] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 11,
                                               12, 13, 13, 13, 13, 13, 13, 13, 13, 14};
// An entry of -1 means the second scene value comes from the row alone. Room 15 is index 11, so it
// reads 12 from kTable1 and -1 from here.
constexpr std::int8_t kTable2[kCastleRooms] = {0, 2, 5, 8, 11, 13, 14, 18, 21, -1, -1, 2, 5, 1, 3, 4, 0, 6, 7, -1};
// K1, K2, K3 of the group classes 1..3.
constexpr std::int16_t kClassValues[3][3] = {{-2, -1, -1}, {-1, -1, -2}, {-1, -2, -1}};
// The castle screen's result that opens the dialog.
constexpr std::int32_t kDialogResult = 100;
// The room the castle's last rounds end in, and the one whose loss goes back a room.
constexpr std::int32_t kLastRoom = 24;
// This is castle index 11. RunScreen sends it straight to the line-up, so the entry made for the
// earlier rooms is kept.
constexpr std::int32_t kLeaderRoom = 15;
constexpr std::int32_t kDialogGroup = 2;

constexpr std::uint32_t kMoveListBytes = 584;
constexpr std::uint32_t kTeamEntries = 6;
// Six entries lie at the start of the move list block and must end before byte 580. An entry may
// therefore take at most 96 bytes: 6 * 96 = 576, but 6 * 97 = 582 would run over the chosen byte.
constexpr std::uint32_t kTeamEntryBytes = sizeof(EntryMember);
constexpr std::uint32_t kChosenByte = 580;
// It must be at least kTeamEntries, because both the demonstration and Castle_CopyTeamEntry take a
// smaller value as an entry number.
constexpr std::uint8_t kNothingChosen = 255;

// What one castle run keeps besides the resident values.
struct CastleRun {
    std::int32_t t1 = 0;
    // Scene values of the current room, used by RunBattle. An index outside the tables leaves them
    // as they were, hence the defaults.
    std::int32_t t2 = -1;
    // Set when a room is chosen or lost and used up by the next entry step. Backing out of the
    // line-up or the order screen leaves it false, so the entry made before is still there.
    bool clearEntry = false;
};

// The application record has to exist by now, as it is dereferenced untested. Its hooks are
// optional, and callers test a hook for null before using it.
const GameApplication& App() {
    return *Game_Application();
}

// Used when a saved run is resumed, where no castle screen has supplied the values. Class 2 gives
// K1 = -1, K2 = -1, K3 = -2. A class outside 1..3 takes the values of class 1, but groupClass
// still stores the number as given.
void SetClassValues(std::int32_t groupClass) {
    CastleValues& v = gCastleValues;
    const std::int16_t* k = kClassValues[groupClass >= 1 && groupClass <= 3 ? groupClass - 1 : 0];
    v.groupClass = static_cast<std::int16_t>(groupClass);
    v.k1 = k[0];
    v.k2 = k[1];
    v.k3 = k[2];
}

// The room is read back from the session after it has been set, so the resident value matches the
// session even for an index outside 1..20, which gives room 0.
void EnterRoom(std::int32_t index, CastleRun& run) {
    Castle_SetRoomAndTable(index, &run.t1, &run.t2);
    gCastleValues.room = static_cast<std::int16_t>(MatchSession_GetRoom());
}

// Handed to the line-up step as its category callback. The order of the hooks matters: the second
// one receives what the first made of the category.
std::int32_t RoundCategory(std::uint16_t mode, std::int32_t room, std::int32_t row) {
    std::int32_t category = BattleMode_GetCategory(mode, room, row);
    if (App().Enh_GetWdcExtraTrainer != nullptr) {
        category = App().Enh_GetWdcExtraTrainer(category, room, row);
    }
    if (App().Enh_GetWdcCategory != nullptr) {
        category = App().Enh_GetWdcCategory(category, room, row);
    }
    return category;
}

// Passes the resident values to the castle screen and takes the changed ones back. A result of 0
// leaves the castle, 100 opens the dialog, and other results are taken as a castle index.
std::int32_t RunScreen(Game::ModeScope& mode, CastleRun& run) {
    CastleValues& v = gCastleValues;
    Sound_SetScene(7, 0, 0);
    Game::MapOverlays({"fragment18", "fragment11"});
    CastleArgs* args = MatchSession_BuildCastleArgs(v.groupClass, v.k1, v.k2, v.k3, v.forcedIndex, v.room);
    const std::int32_t r = Game::RunOverlay("fragment21", 0, args);
    // The record has to be read before it is freed. Without one the resident values stay as they
    // were.
    if (args != nullptr) {
        v.groupClass = static_cast<std::int16_t>(args->groupClass);
        v.k1 = args->k1;
        v.k2 = args->k2;
        v.k3 = args->k3;
        MatchSession_FreeCastleArgs(args);
    }
    // The screen has now been given the index, so it is cleared here and a won room is passed on
    // once.
    v.forcedIndex = -1;
    if (r == 0) {
        mode.Leave();
        return kScreen;
    }
    if (r == kDialogResult) {
        return kDialog;
    }
    EnterRoom(App().Enh_MapWdcCastleIndex != nullptr ? App().Enh_MapWdcCastleIndex(r) : r, run);
    if (v.room == kLeaderRoom) {
        return kLineUp;
    }
    run.clearEntry = true;
    return kEntry;
}

std::int32_t RunBattle(const CastleRun& run) {
    const std::int32_t row = MatchSession_GetRow();
    std::int32_t first = run.t1;
    // With the table's 5 and row 2 the second value is 7; with -1 and row 2 it is 3.
    std::int32_t second = run.t2 == -1 ? row + 1 : run.t2 + row;
    if (App().Enh_GetWdcSceneValues != nullptr) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        // The hook's values count only when it returns non-zero; otherwise those from the tables
        // stand.
        if (App().Enh_GetWdcSceneValues(gCastleValues.room, row, &a, &b) != 0) {
            first = a;
            second = b;
        }
    }
    Game::RunBattleStep(first, second, true);
    return kResult;
}

// A round won on the castle's cup format's last row.
std::int32_t ClearCup() {
    CastleValues& v = gCastleValues;
    const std::int32_t answer =
        App().Enh_WdcCupCleared != nullptr ? App().Enh_WdcCupCleared(v.room, MatchSession_GetFlag0()) : 0;
    // Answer 4 forces no index and marks the extra trainer as seen before the dialog opens.
    // Answers 2 and 3 open the dialog with the room kept in forcedIndex, and 0 or 1 return to the
    // castle screen with it. Without the hook the answer is 0.
    if (answer == 4) {
        v.forcedIndex = -1;
        if (App().Enh_MarkWdcExtraTrainerSeen != nullptr) {
            App().Enh_MarkWdcExtraTrainerSeen(MatchSession_GetFlag0());
        }
    } else {
        v.forcedIndex = v.room;
    }
    MatchSession_SetRow(0);
    MatchSession_SetField24(0);
    return answer < 2 ? kScreen : kDialog;
}

std::int32_t RunResult(Game::ModeScope& mode, CastleRun& run) {
    CastleValues& v = gCastleValues;
    const std::int32_t r = Game::RunResultStep();
    // Results 1..7 only; with the castle's continues the round record's value is kept and the
    // results read as 0..6, else as 7..13.
    if (static_cast<std::uint32_t>(r - 1) > 6) {
        // The unsigned cast turns a result of 0 into a huge number, so the one comparison catches
        // results below 1 as well as those above 7.
        mode.Leave();
        return kScreen;
    }
    std::int32_t d = r + 6;
    if (App().Enh_GetWdcContinues != nullptr && App().Enh_GetWdcContinues() != 0) {
        if (const MatchSession* s = MatchSession_Get(); s != nullptr && s->round != nullptr) {
            MatchSession_SetField24(s->round->continuesLeft);
        }
        d = r - 1;
    }
    // Result 1 plays the round again, 2 is a win, 3 and 4 are losses, 5 leaves and 7 goes to the
    // title. Result 6 is the one that depends on the continues: with them it reads as 5 and
    // replays the round, without them as 12 and leaves.
    switch (d) {
    case 1:
    case 8:
        if (MatchSession_IsLastRow() == 0) {
            MatchSession_SetRow(MatchSession_GetRow() + 1);
            return kLineUp;
        }
        // Asked before the test for the last room, so in cup mode ClearCup decides what follows
        // even in room 24.
        if (App().Enh_IsWdcCupMode != nullptr && App().Enh_IsWdcCupMode() != 0) {
            return ClearCup();
        }
        if (v.room == kLastRoom) {
            v.forcedIndex = kLastRoom;
            return kDialog;
        }
        v.forcedIndex = v.room;
        MatchSession_SetRow(0);
        return kScreen;
    case 0:
    case 5:
    case 7:
        return kLineUp;
    case 4:
    case 11:
    case 12:
        mode.Leave();
        return kScreen;
    case 6:
    case 13:
        mode.Leave(GAME_STATE_TITLE);
        return kScreen;
    default:
        MatchSession_SetRow(0);
        MatchSession_SetField24(0);
        if (v.room == kLeaderRoom) {
            // A loss to the room's leader goes back a room.
            MatchSession_SetRoom(kLeaderRoom - 1);
            MatchSession_SetTable(MatchSession_GetMode(), kLeaderRoom - 1, MatchSession_GetFlag0());
            v.room = kLeaderRoom - 1;
            // These are the table entries of room 14, index 10. They are written out because this
            // path does not go through EnterRoom; a change to the tables must be repeated here.
            run.t1 = 11;
            run.t2 = -1;
            v.k3 = 0;
        }
        MatchSession_ClearFlags(MATCH_FLAG_CONTINUE);
        run.clearEntry = true;
        return kEntry;
    }
}

// A room of cup 3 returns to the castle screen whatever the dialog answered, as that test comes
// first. Otherwise -1 leaves, 0 starts the move demonstration, and 1 goes back to the screen with
// class 3.
std::int32_t RunDialog(Game::ModeScope& mode) {
    CastleValues& v = gCastleValues;
    const std::int32_t cup = App().Enh_GetWdcCupOfTable != nullptr ? App().Enh_GetWdcCupOfTable(v.room) : -1;
    // The flag is meant for the dialog alone. It is lowered again straight after the call, so no
    // return may be put between the two places.
    if (App().Enh_SetWdcCupFourFlag != nullptr) {
        App().Enh_SetWdcCupFourFlag(cup == 4 ? 1 : 0);
    }
    const MatchSession* s = MatchSession_Get();
    const std::int32_t r = GameFlow_RunCastleDialog(s != nullptr ? s->entry : nullptr);
    if (App().Enh_SetWdcCupFourFlag != nullptr) {
        App().Enh_SetWdcCupFourFlag(0);
    }
    if (cup == 3) {
        v.forcedIndex = -1;
        v.groupClass = 1;
        return kScreen;
    }
    if (cup == 4 || r == -1) {
        mode.Leave();
        return kScreen;
    }
    if (r == 0) {
        return kDemonstration;
    }
    v.groupClass = 3;
    return kScreen;
}

} // namespace

extern "C" {

void GameFlow_ResetCastleValuesForTests(void) {
    gCastleValues = kCastleValuesAtStart;
}

// Index 1 is room 5 and index 20 is room 24. Other indexes give 0, which Castle_RoomToIndex also
// maps to 0.
int32_t Castle_IndexToRoom(int32_t index) {
    return index >= 1 && index <= kCastleRooms ? index + 4 : 0;
}

int32_t Castle_RoomToIndex(int32_t room) {
    return room >= 5 && room <= kCastleRooms + 4 ? room - 4 : 0;
}

// An index out of range leaves both outputs untouched, so the caller must have set them
// beforehand.
void Castle_GetTableEntry(int32_t index, int32_t* t1, int32_t* t2) {
    if (index >= 1 && index <= kCastleRooms) {
        *t1 = kTable1[index - 1];
        *t2 = kTable2[index - 1];
    }
}

void Castle_SetRoomAndTable(int32_t index, int32_t* t1, int32_t* t2) {
    const std::int32_t room = Castle_IndexToRoom(index);
    MatchSession_SetRoom(static_cast<std::uint16_t>(room));
    MatchSession_SetTable(MatchSession_GetMode(), room, MatchSession_GetFlag0());
    Castle_GetTableEntry(index, t1, t2);
}

int32_t Castle_GetGroupClass(int32_t room) {
    switch (BattleMode_GetRoomGroup(room)) {
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return 1;
    }
}

// Without a session or an entry nothing but the byte after the six entries is written, so the
// caller clears the block first.
void Castle_CopyTeams(uint8_t* destination584, const MatchSession* session) {
    if (session != nullptr && session->entry != nullptr) {
        std::memcpy(destination584, session->entry->teams[0], kTeamEntries * kTeamEntryBytes);
    }
    destination584[kTeamEntries * kTeamEntryBytes] = 0;
}

// Builds two half-words in host order followed by one team entry. A chosen number of 6 or more
// leaves the entry part of the destination as it was.
void Castle_CopyTeamEntry(uint8_t* destination100, const uint8_t* block584) {
    const std::int16_t first = block584[582];
    // The slot byte is signed: 255 asks for the first free slot.
    const std::int16_t second = static_cast<std::int8_t>(block584[581]);
    std::memcpy(destination100, &first, 2);
    std::memcpy(destination100 + 2, &second, 2);
    if (const std::uint8_t chosen = block584[kChosenByte]; chosen < kTeamEntries) {
        std::memcpy(destination100 + 4, block584 + chosen * kTeamEntryBytes, kTeamEntryBytes);
    }
}

// Returns -1 for a room of group 2, 0 when the port of the entry's first source reports status 0,
// and 1 otherwise. The source must be at most 3 before it is used as a port number.
int32_t GameFlow_RunCastleDialog(const EntryRecord* entry) {
    const std::int32_t group = BattleMode_GetRoomGroup(MatchSession_GetRoom());
    bool ready = false;
    if (group != kDialogGroup && entry != nullptr && entry->sources[0] <= 3) {
        ready = Cartlink_GetPortStatus(entry->sources[0]) == 0;
    }
    std::int16_t argument[4] = {static_cast<std::int16_t>(ready ? 1 : 0),
                                static_cast<std::int16_t>(MatchSession_GetFlag0()),
                                static_cast<std::int16_t>(group == kDialogGroup ? 1 : 0), 0};
    Sound_ResetScene();
    Sound_SetScene(10, 0, 0);
    Game::MapOverlays({"fragment64"});
    Game::RunOverlay("fragment1", 0, argument);
    if (group == kDialogGroup) {
        return -1;
    }
    return ready ? 0 : 1;
}

// The first overlay writes its choice into the list. The second runs only when an entry below 6
// was chosen, and gets that entry in a block of its own.
void GameFlow_RunMoveDemo(MatchSession* session) {
    const std::int32_t outer = GAME_TAG('w', 'z', 'p', 'c');
    const std::int32_t inner = GAME_TAG('w', 'a', 'z', 'a');
    Game::HeapMark mark(outer);
    auto* list = static_cast<std::uint8_t*>(Heap_Alloc(kMoveListBytes, 0));
    auto* chosen = static_cast<std::uint8_t*>(Heap_Alloc(4 + kTeamEntryBytes, 0));
    // Returns before the inner tag is pushed, so pushes and pops stay paired.
    if (list == nullptr || chosen == nullptr) {
        return;
    }
    std::memset(list, 0, kMoveListBytes);
    std::memset(chosen, 0, 4 + kTeamEntryBytes);
    Sound_SetScene(10, 0, 0);
    Heap_PushTag(inner);
    Castle_CopyTeams(list, session);
    // Nothing is chosen until the move list says so, also when it cannot run.
    list[kChosenByte] = kNothingChosen;
    Game::MapOverlays({"fragment11", "fragment4"});
    Game::RunOverlay("fragment8", 0, list);
    if (list[kChosenByte] < kTeamEntries) {
        Castle_CopyTeamEntry(chosen, list);
        // The inner tag is closed and opened again between the two overlays. The chosen block was
        // allocated before that tag was first pushed, and it is still needed after this pop.
        Heap_PopTag(inner);
        Sound_SetScene(12, 0, 0);
        Heap_PushTag(inner);
        Game::MapOverlays({"fragment3", "fragment64"});
        Game::RunOverlay("fragment57", 0, chosen);
    }
    Heap_PopTag(inner);
}

// Runs the castle as a loop of steps until a step asks to leave. A fresh run begins at the castle
// screen; a continued one takes its room from the saved match, derives index, table values and
// class from it, and begins at the line-up.
void GameFlow_RunCastle(void) {
    Game::ModeScope mode(Game::kBattleModeTag, GAME_STATE_HUB, 4);
    ContinueHeader header{};
    MonRecord members[MATCH_TEAM_SIZE]{};
    MatchSession* session = Game::CreateMatch(1, &header, members);
    if (session == nullptr) {
        return;
    }
    CastleValues& v = gCastleValues;
    CastleRun run;
    MatchSession_SetKind(6);
    MatchSession_SetFlagWord(0);
    Game::SetDefaultPlayers();
    std::int32_t step = kScreen;
    if (MatchSession_TestFlags(MATCH_FLAG_CONTINUE) == 0) {
        MatchSession_SetMode(0x300);
        MatchSession_SetField24(0);
        v.k1 = v.k2 = v.k3 = -1;
        v.groupClass = 1;
        v.room = 0;
    } else {
        MatchSession_LoadContinue(&header, members);
        const std::int32_t room = MatchSession_GetRoom();
        EnterRoom(Castle_RoomToIndex(room), run);
        SetClassValues(Castle_GetGroupClass(room));
        step = kLineUp;
    }
    while (!mode.Leaving()) {
        // Both objects live for one turn of the loop, so they end after the step has run and
        // before the next one starts.
        Game::LoopTurn turn;
        Game::HeapMark mark(Game::kBattleTurnTag);
        switch (step) {
        case kScreen:
            step = RunScreen(mode, run);
            break;
        case kEntry:
            if (run.clearEntry) {
                MatchSession_ClearEntry();
                run.clearEntry = false;
            }
            step = Game::RunEntryStep() == 1 ? kLineUp : kScreen;
            break;
        case kLineUp:
            // A line-up never built goes back as a backed-out order screen does.
            step = Game::RunLineUpStep({.category = RoundCategory}) ? kOrder : kEntry;
            break;
        case kOrder:
            step = Game::RunOrderStep() == 1 ? kBattle : kEntry;
            break;
        case kBattle:
            step = RunBattle(run);
            break;
        case kResult:
            step = RunResult(mode, run);
            break;
        case kDialog:
            step = RunDialog(mode);
            break;
        case kDemonstration:
        default:
            GameFlow_RunMoveDemo(session);
            // The same class that RunDialog sets when it returns to the screen without a
            // demonstration.
            v.groupClass = 3;
            step = kScreen;
            break;
        }
    }
}

} // extern "C"
