// What a round records in the game's save: the arena of its battle, a cleared castle room, a single
// battle won, a use of the random-team cup and the suspended round. While the round's screens hold
// the heap there may be no room to read the save, and a copy of the player entry taken then would
// be empty: each change is kept on its own, and once the round has given its heap back the save is
// read and only these changes are made to it, sealed and written. A save that still cannot be read
// is told to the player, naming what was not recorded.

#include "RoundInternal.h"

#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/save/Save.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace Game::Round {

namespace {

constexpr std::int32_t kRecordTag = GAME_TAG('E', 'Y', 'E', 'S');
constexpr std::int32_t kEntries = 2;
constexpr std::int32_t kRoomGroups = 3;
constexpr std::int32_t kCountedRooms = 4;
// Where the player entry keeps its cleared-room words (room groups 0, 1 and 2), its single battle
// won and the use counters of rooms 1..4.
constexpr std::int32_t kRoomWordAt[kRoomGroups] = {0, 4, 2};
constexpr std::int32_t kSingleWonByte = 10;
constexpr std::int32_t kUseCounters = 16;
constexpr std::uint8_t kUseLimit = 250;

struct EntryChanges {
    std::uint16_t roomBits[kRoomGroups];
    bool singleWon;
    std::uint8_t uses[kCountedRooms];
};

struct Records {
    std::uint32_t progressBits;
    EntryChanges entry[kEntries];
    bool suspend;
    ContinueHeader suspendHeader;
    MonRecord suspendMembers[MATCH_TEAM_SIZE];
    std::int32_t suspendCount;
};

Records sRecords{};

EntryChanges& EntryOf(std::int32_t series) {
    return sRecords.entry[series != 0 ? 1 : 0];
}

bool AnyRoom(const EntryChanges& e) {
    return (e.roomBits[0] | e.roomBits[1] | e.roomBits[2]) != 0;
}

bool AnyUse(const EntryChanges& e) {
    return (e.uses[0] | e.uses[1] | e.uses[2] | e.uses[3]) != 0;
}

bool Any(const EntryChanges& e) {
    return AnyRoom(e) || AnyUse(e) || e.singleWon;
}

bool Owed() {
    return sRecords.progressBits != 0 || Any(sRecords.entry[0]) || Any(sRecords.entry[1]) || sRecords.suspend;
}

// The changes named for the player, in one phrase.
std::string Named() {
    const EntryChanges& a = sRecords.entry[0];
    const EntryChanges& b = sRecords.entry[1];
    std::string names;
    for (const auto& [owed, name] :
         {std::pair{AnyRoom(a) || AnyRoom(b), "the castle room cleared"},
          std::pair{a.singleWon || b.singleWon, "the single battle won"},
          std::pair{sRecords.progressBits != 0, "the arena unlocked for free battles"},
          std::pair{AnyUse(a) || AnyUse(b), "the use of the random-team cup"},
          std::pair{sRecords.suspend, "the suspended round"}}) {
        if (owed) {
            names += (names.empty() ? "" : ", ") + std::string(name);
        }
    }
    return "This round's progress (" + names + ")";
}

void ApplyToEntry(std::int32_t series, const EntryChanges& changes) {
    if (!Any(changes)) {
        return;
    }
    std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
    Save_GetPlayerEntry(entry, series);
    for (std::int32_t g = 0; g < kRoomGroups; ++g) {
        std::uint16_t word;
        std::memcpy(&word, entry + kRoomWordAt[g], sizeof word);
        word = static_cast<std::uint16_t>(word | changes.roomBits[g]);
        std::memcpy(entry + kRoomWordAt[g], &word, sizeof word);
    }
    if (changes.singleWon) {
        entry[kSingleWonByte] = 1;
    }
    for (std::int32_t r = 0; r < kCountedRooms; ++r) {
        std::uint8_t& counter = entry[kUseCounters + r];
        for (std::int32_t n = 0; n < changes.uses[r] && counter < kUseLimit; ++n) {
            ++counter;
        }
    }
    Save_SetPlayerEntry(entry, series);
}

// Into bank 3 as it was read.
void Apply() {
    for (std::int32_t bit = 0; bit < 32; ++bit) {
        if ((sRecords.progressBits >> bit & 1u) != 0) {
            Save_SetProgressBit(bit);
        }
    }
    for (std::int32_t series = 0; series < kEntries; ++series) {
        ApplyToEntry(series, sRecords.entry[series]);
    }
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
    if (sRecords.suspend) {
        Save_WriteContinueTeam(&sRecords.suspendHeader, sRecords.suspendMembers, sRecords.suspendCount);
        Save_SealRecord(SAVE_RECORD_CONTINUE, 0);
    }
}

} // namespace

void RecordProgressBit(std::int32_t bit) {
    if (bit >= 0 && bit < 32) {
        sRecords.progressBits |= 1u << bit;
    }
}

void RecordRoomCleared(std::int32_t series, std::int32_t roomGroup, std::uint32_t bit) {
    if (roomGroup >= 0 && roomGroup < kRoomGroups) {
        EntryOf(series).roomBits[roomGroup] =
            static_cast<std::uint16_t>(EntryOf(series).roomBits[roomGroup] | bit);
    }
}

void RecordSingleWon(std::int32_t series) {
    EntryOf(series).singleWon = true;
}

void RecordUse(std::int32_t series, std::int32_t room) {
    if (room >= 1 && room <= kCountedRooms) {
        std::uint8_t& uses = EntryOf(series).uses[room - 1];
        if (uses < kUseLimit) {
            ++uses;
        }
    }
}

void RecordSuspend(std::int32_t played, std::int32_t continues) {
    // Nothing is built without a session (-1), and an earlier suspend stays as it was.
    const std::int32_t count =
        MatchSession_BuildContinue(played, continues, &sRecords.suspendHeader, sRecords.suspendMembers);
    if (count >= 0) {
        sRecords.suspend = true;
        sRecords.suspendCount = count;
    }
}

void WriteRecords() {
    if (!Owed()) {
        return;
    }
    Heap_PushTag(kRecordTag);
    if (Save_LoadBankToRecord(SAVE_BANK_OPTIONS, Named().c_str(), nullptr) != 0) {
        Apply();
        // A write the flash or its file refuses is told to the player by the writers.
        Save_WriteBankReported(SAVE_BANK_OPTIONS);
    } else {
        std::fputs("[round] the save could not be loaded: this round's progress is not recorded\n", stderr);
    }
    sRecords = {};
    Heap_PopTag(kRecordTag);
}

void ResetRecordsForTests() {
    sRecords = {};
}

} // namespace Game::Round
