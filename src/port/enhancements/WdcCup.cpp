// The castle played as five cups of eight battles drawn from its rooms (castle continues at 2):
// which cup a room belongs to, the cup trainer tables 72..81 built from the rooms' own, the
// categories and scenes of their battles, and the cup progress that stands in for the save's
// unlocks on the castle screen.
//
//   1. Cups and rooms      2. Tables, categories and scenes      3. Progress and unlocks

#include "port/enhancements/WdcCastle.h"

#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/Heap.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/save/Save.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/EnhancementSettings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// ---- 1. Cups and rooms ------------------------------------------------------------------------------

constexpr std::int32_t kCups = 5;
constexpr std::int32_t kBattles = 8;
constexpr std::int32_t kRooms = 20;
// Room indices passed between functions are the room number plus 4, so rooms 1..20 appear as
// 5..24. Parameters called room hold the index, while CupBattle::room and the two arrays below
// count from the plain number; mixing them shifts every lookup by four.
constexpr std::int32_t kRoomOffset = 4;
// Each cup owns two consecutive tables, the even one for the first round and the odd one for the
// second: cup 0 has 72 and 73, cup 4 has 80 and 81.
constexpr std::int32_t kFirstCupTable = 72;
constexpr std::int32_t kLastCupTable = 81;

// Room number 1..20 to cup.
constexpr std::int8_t kCupOfRoom[kRooms] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 4};
// The room number that stands for the whole cup. It need not be the lowest one in the cup: cup 3
// covers rooms 12..19 but is entered at 17.
constexpr std::int8_t kFirstRoom[kCups] = {1, 4, 7, 17, 10};

struct CupBattle {
    // Room number 1..20; -1 extra trainer 0, -2 extra trainer 1.
    std::int8_t room;
    // Row inside that room's own trainer table; it stays 0 for the extra trainers, which have no
    // source table.
    std::int8_t row;
};

// A battle's room can belong to another cup: room 9 lends rows 1 and 0 to cup 1, although
// kCupOfRoom places it in cup 2. So find a battle by cup and position, never by working back from
// its source room.
constexpr CupBattle kCupBattles[kCups][kBattles] = {
    {{1, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {1, 1}, {2, 2}, {3, 2}},
    {{4, 0}, {4, 1}, {5, 0}, {9, 1}, {9, 0}, {4, 2}, {5, 1}, {6, 0}},
    {{7, 0}, {7, 1}, {7, 2}, {7, 3}, {8, 0}, {8, 1}, {8, 2}, {9, 2}},
    {{17, 0}, {14, 0}, {12, 0}, {15, 0}, {13, 0}, {16, 0}, {18, 0}, {19, 0}},
    {{-1, 0}, {10, 0}, {10, 1}, {10, 2}, {10, 3}, {11, 0}, {20, 0}, {-2, 0}},
};

// Only the first three rows are handed out; Enh_WdcCupLeaders refuses cups 3 and 4, so their zeros
// never reach a caller.
constexpr std::int32_t kLeaders[kCups][3] = {{5, 6, 7}, {5, 6, 7}, {3, 6, 7}, {0, 0, 0}, {0, 0, 0}};

// Noted when a cup table is built: the row count of each battle's source table.
std::int32_t sSourceRows[kCups][kBattles] = {};
// Kept in memory only, apart from the cup progress. Any non-zero value counts as set.
std::int32_t sLastCup = 0;

// Takes a room index and ignores whether cup mode is on. Index 21 is room 17, which gives cup 3;
// anything outside 5..24 gives -1.
std::int32_t CupOf(std::int32_t room) {
    return room >= 5 && room <= kRooms + kRoomOffset ? kCupOfRoom[room - 5] : -1;
}

bool Logging() {
    return Enh_LogEnabled() != 0;
}

// ---- 3. Progress and unlocks ----------------------------------------------------------------------

bool Cleared(std::int32_t round2, std::int32_t cup) {
    // Bits 0..4 of a round's progress are the cleared cups, one bit per cup. Any non-zero round2
    // selects the second round's progress.
    return ((Enh_GetWdcCupProgress(round2 != 0 ? 1 : 0) >> cup) & 1) != 0;
}

bool FirstCupsCleared(std::int32_t round2, std::int32_t count) {
    for (std::int32_t c = 0; c < count; ++c) {
        if (!Cleared(round2, c)) {
            return false;
        }
    }
    return true;
}

// The word of the player entry whose bit 0x100 marks the castle cleared: the last area's word,
// whose low byte holds its rooms (implementer's reading of the save's flag word).
constexpr std::size_t kClearedWord = CASTLE_PROGRESS_AREA3;
constexpr std::uint16_t kClearedBit = 0x100;

} // namespace

extern "C" {

// ---- 1. Cups and rooms ------------------------------------------------------------------------------

int32_t Enh_IsWdcCupMode(void) {
    // Nearly every entry point below checks this first and otherwise returns a neutral answer, so
    // the ordinary castle is unaffected. An active battle debug session also turns cup mode off.
    return Enh_GetWdcContinues() == 2 && PortDebug_IsBattleDebugActive() == 0 ? 1 : 0;
}

int32_t Enh_GetWdcCupOfTable(int32_t room) {
    return Enh_IsWdcCupMode() != 0 ? CupOf(room) : -1;
}

int32_t Enh_WdcCupFirstRoomIndex(int32_t cup) {
    return cup >= 0 && cup < kCups ? kFirstRoom[cup] + kRoomOffset : -1;
}

int32_t Enh_WdcCupNextCupRoom(int32_t room) {
    // Indices 5..10 are rooms 1..6, that is cups 0 and 1, so the answer is the first room of cup 1
    // (index 8) or of cup 2 (index 11). Later cups have no successor here.
    if (Enh_IsWdcCupMode() == 0 || room < 5 || room > 10) {
        return -1;
    }
    return Enh_WdcCupFirstRoomIndex(CupOf(room) + 1);
}

int32_t Enh_WdcCupSameCup(int32_t roomA, int32_t roomB) {
    if (Enh_IsWdcCupMode() == 0 || CupOf(roomA) < 0 || CupOf(roomB) < 0) {
        return 0;
    }
    return CupOf(roomA) == CupOf(roomB) ? 1 : 0;
}

// Works on room numbers, not indices, on both sides: in cup mode room 15 belongs to cup 3 and
// becomes 17.
int32_t Enh_MapWdcCastleIndex(int32_t roomNumber) {
    if (Enh_IsWdcCupMode() == 0 || roomNumber < 1 || roomNumber > kRooms) {
        return roomNumber;
    }
    return kFirstRoom[kCupOfRoom[roomNumber - 1]];
}

// Returns 1 for a castle room, 0 for an extra trainer and -1 when out of range, in which case the
// outputs are untouched. Cup mode is not checked here. For a castle room the row count is 0 until
// Enh_WdcCupSetTable has built that cup, and it reflects whichever round was built last.
int32_t Enh_WdcCupBattle(int32_t cup, int32_t battle, int32_t* room, int32_t* row, int32_t* rowCount) {
    if (cup < 0 || cup >= kCups || battle < 0 || battle >= kBattles) {
        return -1;
    }
    const CupBattle& b = kCupBattles[cup][battle];
    if (b.room < 0) {
        *room = b.room;
        *row = 0;
        *rowCount = 1;
        return 0;
    }
    *room = b.room + kRoomOffset;
    *row = b.row;
    *rowCount = sSourceRows[cup][battle];
    return 1;
}

int32_t Enh_WdcCupLeaders(int32_t cup, int32_t out[3]) {
    if (cup < 0 || cup > 2) {
        return 0;
    }
    std::memcpy(out, kLeaders[cup], sizeof kLeaders[cup]);
    return 3;
}

// ---- 2. Tables, categories and scenes --------------------------------------------------------------

int32_t Enh_GetWdcTableIndex(int32_t modeCode, int32_t room, int32_t round2) {
    if (Enh_IsWdcCupMode() == 0 || modeCode < 0x300 || modeCode > 0x3FF || CupOf(room) < 0) {
        return -1;
    }
    // Cup 3 in the second round gives 72 + 6 + 1 = 79, which Enh_WdcCupSetTable splits back into
    // cup and round.
    return kFirstCupTable + 2 * CupOf(room) + (round2 != 0 ? 1 : 0);
}

RoundTable* Enh_WdcCupSetTable(AssetArchive* archive, int32_t table) {
    // Other table numbers go straight to the archive, so callers can route every request through
    // this function. A cup table, by contrast, is a new heap block on each call.
    if (table < kFirstCupTable || table > kLastCupTable) {
        return archive != nullptr
                   ? static_cast<RoundTable*>(AssetArchive_LoadEntry(archive, static_cast<uint32_t>(table)))
                   : nullptr;
    }
    const std::int32_t cup = (table - kFirstCupTable) / 2;
    const std::int32_t round2 = (table & 1) != 0 ? 1 : 0;
    constexpr std::uint32_t kRowsBytes = kBattles * sizeof(RoundTrainer);
    constexpr std::uint32_t kBytes = 4 + kRowsBytes + sizeof(RoundTrainer);
    static_assert(kBytes == 1372, "a cup table: eight rows and a closing row of 0xFF");
    // Allocated before any source table is loaded, so a source loaded later can be freed in the
    // loop without disturbing this block.
    auto* out = static_cast<RoundTable*>(Heap_Alloc(kBytes, 0));
    if (out == nullptr) {
        return nullptr;
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
    // Rows start zeroed, so a battle whose source is missing or too short stays an empty row. The
    // closing 0xFF row is not included in rowCount.
    std::memset(bytes, 0, 4 + kRowsBytes);
    std::memset(bytes + 4 + kRowsBytes, 0xFF, sizeof(RoundTrainer));
    out->rowCount = kBattles;
    for (std::int32_t i = 0; i < kBattles; ++i) {
        const CupBattle& b = kCupBattles[cup][i];
        if (b.room < 0) {
            Enh_BuildExtraTrainerRow(b.room == -1 ? 0 : 1, round2, &out->rows[i]);
            sSourceRows[cup][i] = 1;
            continue;
        }
        // The rooms' own tables sit at number + 12 for the first round and number + 39 for the
        // second: room 1 uses entries 13 and 40, room 20 uses 32 and 59.
        const std::uint32_t source = static_cast<std::uint32_t>(b.room + (round2 != 0 ? 39 : 12));
        const auto* from = archive != nullptr
                               ? static_cast<const RoundTable*>(AssetArchive_LoadEntry(archive, source))
                               : nullptr;
        sSourceRows[cup][i] = from != nullptr ? from->rowCount : 0;
        if (from != nullptr && from->rowCount > b.row) {
            std::memcpy(&out->rows[i], &from->rows[b.row], sizeof(RoundTrainer));
        }
        // A table loaded afresh at every request is the newest block: freeing it frees only it.
        if (from != nullptr && (archive->flags & ASSET_ARCHIVE_NO_REUSE) != 0) {
            Heap_Free(const_cast<RoundTable*>(from));
        }
    }
    if (Logging()) {
        std::fprintf(stderr, "[enh] wdc cup: table %d = cup %d round %d\n", table, cup + 1, round2 + 1);
    }
    return out;
}

int32_t Enh_GetWdcCategory(int32_t category, int32_t room, int32_t battle) {
    const std::int32_t cup = Enh_GetWdcCupOfTable(room);
    std::int32_t source = 0;
    std::int32_t row = 0;
    std::int32_t count = 0;
    if (cup < 0 || battle < 0 || battle >= kBattles) {
        return category;
    }
    // The range check above rules out -1, so 0 here can only mean an extra trainer. The source
    // passed on below is already a room index.
    if (Enh_WdcCupBattle(cup, battle, &source, &row, &count) == 0) {
        return Enh_GetExtraTrainerCategory(source == -1 ? 0 : 1);
    }
    return BattleMode_GetCategory(0x300, source, row);
}

int32_t Enh_GetWdcSceneValues(int32_t room, int32_t battle, int32_t* stage, int32_t* value) {
    const std::int32_t cup = Enh_GetWdcCupOfTable(room);
    if (cup < 0 || battle < 0 || battle >= kBattles) {
        return 0;
    }
    const CupBattle& b = kCupBattles[cup][battle];
    if (b.room == -2) {
        *stage = 18;
        *value = 0;
    } else if (b.room == -1) {
        *stage = 17;
        *value = 10;
    } else {
        std::int32_t first = 0;
        std::int32_t second = 0;
        // This call takes the room number without the offset. A second value of -1 counts as 1,
        // and the row is then added so that battles from one room differ: with -1, row 2 gives 3.
        Castle_GetTableEntry(b.room, &first, &second);
        *stage = first;
        *value = (second == -1 ? 1 : second) + b.row;
    }
    return 1;
}

// ---- 3. Progress and unlocks ----------------------------------------------------------------------

int32_t Enh_WdcCupCleared(int32_t room, int32_t round2) {
    const std::int32_t cup = Enh_GetWdcCupOfTable(room);
    if (cup < 0) {
        return -1;
    }
    const std::int32_t round = round2 != 0 ? 1 : 0;
    // Only sets a bit, so clearing a cup again changes nothing and the flags in bits 8..15
    // survive.
    Enh_SetWdcCupProgress(round, Enh_GetWdcCupProgress(round) | 1 << cup);
    if (Logging()) {
        std::fprintf(stderr, "[enh] wdc cup: cup %d cleared (round %d)\n", cup + 1, round + 1);
    }
    return cup;
}

void Enh_SetWdcCupFourFlag(int32_t flag) {
    sLastCup = flag;
}

int32_t Enh_GetWdcLastCup(void) {
    return sLastCup;
}

int32_t Enh_IsWdcCastleCupScene(void) {
    return Enh_IsWdcCupMode() != 0 && sLastCup != 0 ? 1 : 0;
}

void Enh_MarkWdcExtraTrainerSeen(int32_t round2) {
    if (Enh_IsWdcCupMode() == 0) {
        return;
    }
    const std::int32_t round = round2 != 0 ? 1 : 0;
    // No screen keeps the save in memory here: it is read under a mark of its own.
    Heap_PushTag(GAME_TAG('w', 'd', 'c', 's'));
    if (Save_LoadBankToRecord(SAVE_BANK_OPTIONS, "The castle cleared", nullptr) != 0) {
        std::uint8_t entry[SAVE_PLAYER_ENTRY_SIZE];
        Save_GetPlayerEntry(entry, round);
        std::uint16_t word = 0;
        std::memcpy(&word, entry + kClearedWord, sizeof word);
        // With the bit already set, nothing is written, so repeated calls do not rewrite the bank.
        if ((word & kClearedBit) == 0) {
            word = static_cast<std::uint16_t>(word | kClearedBit);
            std::memcpy(entry + kClearedWord, &word, sizeof word);
            // The entry is a local copy: it has to go back into the record before the record is
            // sealed, and sealing has to precede the write.
            Save_SetPlayerEntry(entry, round);
            Save_SealRecord(SAVE_KIND_PROGRESS, 0);
            Save_WriteBankReported(SAVE_BANK_OPTIONS);
        }
    }
    Heap_PopTag(GAME_TAG('w', 'd', 'c', 's'));
}

void Enh_WdcCupLoadUnlocks(int32_t round2, int32_t* roomMask, int32_t* floorMask, int32_t* stage,
                           int32_t* flags) {
    if (Enh_IsWdcCupMode() == 0) {
        return;
    }
    // Counts cups cleared in unbroken order, so cups 0 and 2 without cup 1 count as one. Progress
    // 0x0207 gives n = 3: room mask 255, floor mask 0, stage 2, and flags 0x02 | 8 = 0x0A. Outside
    // cup mode the outputs keep the caller's values.
    std::int32_t n = 0;
    while (n < 4 && Cleared(round2, n)) {
        ++n;
    }
    if (n == 4 && Cleared(round2, 4)) {
        n = 5;
    }
    *roomMask = n == 0 ? 3 : n == 1 ? 31 : 255;
    *floorMask = n >= 4 ? 255 : 0;
    *stage = n == 5 ? 3 : n >= 3 ? 2 : 0;
    *flags = (Enh_GetWdcCupProgress(round2 != 0 ? 1 : 0) >> 8 | 8) & 0xFF;
}

void Enh_WdcCupStoreFlags(int32_t round2, int32_t flags) {
    if (Enh_IsWdcCupMode() == 0) {
        return;
    }
    const std::int32_t round = round2 != 0 ? 1 : 0;
    const std::int32_t progress = Enh_GetWdcCupProgress(round);
    // Replaces bits 8..15 only, leaving the cleared cups in the low byte: progress 0x0207 with
    // flags 0x0A becomes 0x0A07. Enh_WdcCupLoadUnlocks reads the same byte back.
    Enh_SetWdcCupProgress(round, (progress & ~0xFF00) | (flags & 0xFF) << 8);
}

int32_t Enh_WdcCupHidesRoom(int32_t type, int32_t room) {
    return Enh_IsWdcCupMode() != 0 && ((type == 1 && room == 14) || (type == 3 && room == 24)) ? 1 : 0;
}

int32_t Enh_WdcCupAllButLastCleared(int32_t round2) {
    return Enh_IsWdcCupMode() != 0 && FirstCupsCleared(round2, 4) ? 1 : 0;
}

// Bit 2 in flags closes it again; whether the last cup itself is cleared is not consulted.
int32_t Enh_WdcCupFinalOpen(int32_t round2, int32_t flags) {
    return Enh_WdcCupAllButLastCleared(round2) != 0 && (flags & 2) == 0 ? 1 : 0;
}

// True only between clearing cups 0 and 1 and clearing cup 2.
int32_t Enh_WdcCupThirdOpen(int32_t round2) {
    return Enh_IsWdcCupMode() != 0 && FirstCupsCleared(round2, 2) && !Cleared(round2, 2) ? 1 : 0;
}

int32_t Enh_WdcCupMemoryKey(int32_t room, int32_t battle, int32_t* trainer, int32_t* row) {
    const std::int32_t cup = Enh_GetWdcCupOfTable(room);
    std::int32_t source = 0;
    std::int32_t sourceRow = 0;
    std::int32_t count = 0;
    // The battle range is checked inside Enh_WdcCupBattle, whose -1 is caught here before the
    // outputs are written. Room index 5 with battle 2 is cup 0, room 2, row 1, so the key is
    // trainer 6, row 1.
    if (cup < 0 || Enh_WdcCupBattle(cup, battle, &source, &sourceRow, &count) < 0) {
        return 0;
    }
    // The extra trainers are kept under room indices of their own past the castle's.
    *trainer = source == -1 ? 25 : source == -2 ? 26 : source;
    *row = sourceRow;
    return 1;
}

} // extern "C"

namespace Port::Enhancements {

void ResetWdcExtraTrainerForTests();

// Clears this module's in-memory state; the cup progress held by the settings is not reset here.
void ResetWdcCastleForTests() {
    ResetWdcExtraTrainerForTests();
    std::memset(sSourceRows, 0, sizeof sSourceRows);
    sLastCup = 0;
}

} // namespace Port::Enhancements
