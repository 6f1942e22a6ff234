// The host's three entries on the game's debug select screen ("Battle Debug", "Move Debug",
// "Credits"), the list of every computer trainer the battle debugger offers, the round tables of
// its battles, and the flags other enhancements read while such a battle runs.
//
//   1. Entries and flags   2. Round tables   3. The battle list   4. Credits   5. The debug battle

#include "port/enhancements/PortDebug.h"

#include "game/audio/Sound.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/ModeHandlers.h"
#include "game/core/Pads.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/WdcCastle.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// ---- 1. Entries and flags ----------------------------------------------------------------------------

struct DebugEntry {
    const char* name;
    void (*run)();
};

// Declared ahead of its definition because the table below takes its address.
void RunCredits();

// The position in this array is the entry number the PortDebug_ functions take, and kEntryCount
// follows its size, so a new row needs no other change here.
const DebugEntry kEntries[] = {
    {"Battle Debug", Port::Enhancements::RunBattleDebugScreen},
    {"Move Debug", Port::Enhancements::RunMoveDebugScreen},
    {"Credits", RunCredits},
};
constexpr std::int32_t kEntryCount = sizeof kEntries / sizeof kEntries[0];

constexpr std::int32_t kCategory28 = 28;
// The table number that stands for an extra trainer. SetUpSession puts the same number in the
// session, and PortDebug_LoadTrainerTable answers it with a row built on the spot.
constexpr std::int32_t kExtraTable = 126;
constexpr std::int32_t kMaxSpecies = 251;

// Holds the last noted battle's answer until Enh_TakeArena28Flag reads and clears it.
std::uint8_t sCategory28 = 0;

// ---- 2. Round tables -------------------------------------------------------------------------------

constexpr std::uint32_t kRowBytes = sizeof(RoundTrainer);

// Overwrites the row in place, so it must be given a copy and not a loaded table. The member count
// is capped at the array's size, and the member bytes not named here keep what the row had.
void PutMoveDebugCreature(RoundTrainer& row) {
    const std::int32_t count = std::min<std::int32_t>(row.memberCount, ROUND_TRAINER_MEMBERS);
    const PortDebugState& s = gPortDebug;
    for (std::int32_t m = 0; m < count; ++m) {
        std::uint8_t* member = row.members[m];
        member[1] = static_cast<std::uint8_t>(s.species);
        member[2] = 0;
        member[4] = static_cast<std::uint8_t>(s.move);
        member[5] = member[6] = member[7] = 0;
    }
    std::fprintf(stderr, "[move-debug] species %d move %d (%d Zantrel)\n", s.species, s.move, count);
}

// A table of `rows` rows copied from `from` (or zero), closed by a row of 0xFF.
RoundTable* NewTable(std::int32_t rows) {
    // A 4-byte header, the rows and one closing row: two trainers take 4 bytes plus three rows.
    // The rows start zeroed for the caller to fill, and the result is null when the allocation
    // fails.
    const std::uint32_t bytes = 4 + static_cast<std::uint32_t>(rows + 1) * kRowBytes;
    auto* table = static_cast<RoundTable*>(Heap_Alloc(bytes, 0));
    if (table != nullptr) {
        std::memset(table, 0, 4 + static_cast<std::size_t>(rows) * kRowBytes);
        std::memset(&table->rows[rows], 0xFF, kRowBytes);
        table->rowCount = static_cast<std::uint8_t>(rows);
    }
    return table;
}

// ---- 3. The battle list ------------------------------------------------------------------------------

constexpr std::int32_t kPairTables[2] = {69, 71};

// Once the list is full, further battles are dropped without a word.
void Add(const DebugBattleSpec& spec) {
    PortDebugState& s = gPortDebug;
    if (s.count < PORT_DEBUG_MAX_BATTLES) {
        s.list[s.count++] = spec;
    }
}

// Appends one battle for each trainer in a table. A negative table number or a failed load adds
// nothing. One spec is reused for the whole table, so just the row, class, name and row count
// change between entries.
void AddTable(AssetArchive* archive, std::uint16_t mode, std::int32_t room, std::int32_t table) {
    if (table < 0) {
        return;
    }
    const auto* t = static_cast<const RoundTable*>(AssetArchive_LoadEntry(archive, static_cast<std::uint32_t>(table)));
    if (t == nullptr) {
        return;
    }
    const std::int32_t n = t->rowCount;
    DebugBattleSpec spec{};
    spec.mode = mode;
    spec.room = static_cast<std::int8_t>(room);
    spec.extra = -1;
    if (table >= kPairTables[0] && table <= kPairTables[1]) {
        // Two rows to a trainer: the second names it.
        if (n >= 2) {
            // With six rows this lists three trainers: the last has row 2, takes its name from
            // table row 5, and carries a row count of 3. An odd row at the end is left out.
            for (std::int32_t p = 0; p < n / 2; ++p) {
                const RoundTrainer& named = t->rows[2 * p + 1];
                spec.row = static_cast<std::int8_t>(p);
                spec.trainerClass = named.classText;
                spec.trainerName = named.nameText;
                spec.rowCount = static_cast<std::uint8_t>(n / 2);
                Add(spec);
            }
        }
    } else {
        for (std::int32_t r = 0; r < n; ++r) {
            const RoundTrainer& row = t->rows[r];
            // A class of 0xFF ends the table early, even when the stored row count runs further.
            if (row.classText == 0xFF) {
                break;
            }
            spec.row = static_cast<std::int8_t>(r);
            spec.trainerClass = row.classText;
            spec.trainerName = row.nameText;
            spec.rowCount = static_cast<std::uint8_t>(n);
            Add(spec);
        }
    }
    // The loaded table is this function's to free just when the archive is flagged as not reusing
    // its entries; otherwise it must be left alone.
    if ((archive->flags & ASSET_ARCHIVE_NO_REUSE) != 0) {
        Heap_Free(const_cast<RoundTable*>(t));
    }
}

// ---- 4. Credits ------------------------------------------------------------------------------------

void RunCredits() {
    Sound_FadeOutAllScaled(15);
    Heap_PushTag(GAME_TAG('d', 'b', 'c', 'r'));
    GameFlow_RunCredits();
    Heap_PopTag(GAME_TAG('d', 'b', 'c', 'r'));
    Sound_SetScene(2, 0, 0);
}

// ---- 5. The debug battle ------------------------------------------------------------------------

constexpr std::uint16_t kCastleMode = 0x0300;
constexpr std::uint16_t kAcademyMode = 0x0400;
constexpr std::uint16_t kFinalMode = 0x0600;
// Rooms of this mode start here, so room 26 is stored as index 1 in the academy record.
constexpr std::int32_t kAcademyFirstRoom = 25;
constexpr std::uint32_t kAcademyQuizBytes = 36;
constexpr std::int32_t kBattleMusic = 90;

// The usual path is Entry, Prepare, Order, Battle, Result, then Prepare again or Stop. Each stage
// function returns the next stage, and PortDebug_RunBattle loops until it gets Stop.
enum class Stage { Entry, Prepare, Order, Battle, Result, Stop };

std::int32_t Run(const char* name, std::int32_t argument, void* pointer) {
    return static_cast<std::int32_t>(Fragment_RunNamed(name, static_cast<std::uint32_t>(argument), pointer));
}

// Without an extra trainer this reads mode, room and row back from the session, so all three must
// be set before it is called.
std::int32_t SpecCategory(const DebugBattleSpec& spec) {
    if (spec.extra >= 0) {
        return Enh_GetExtraTrainerCategory(spec.extra);
    }
    return BattleMode_GetCategory(MatchSession_GetMode(), MatchSession_GetRoom(), MatchSession_GetRow());
}

// The session as the mode's own handler sets it up; false when the heap has no room for it.
bool SetUpSession(const DebugBattleSpec& spec) {
    const bool academy = spec.mode == kAcademyMode;
    MatchSession* s = MatchSession_Create(academy ? 0 : 1, nullptr, nullptr);
    // The session is usable only with all of its parts present. On failure nothing is undone here;
    // PortDebug_RunBattle clears the session on that path too.
    if (s == nullptr || s->setup == nullptr || s->teamPair == nullptr || s->entry == nullptr ||
        s->order == nullptr || s->round == nullptr) {
        return false;
    }
    if (academy) {
        auto* quiz = static_cast<std::uint8_t*>(Heap_Alloc(kAcademyQuizBytes, 0));
        AcademyRecord* record = quiz != nullptr ? MatchSession_AttachAcademy(quiz) : nullptr;
        if (record == nullptr) {
            return false;
        }
        std::memset(quiz, 0, kAcademyQuizBytes);
        record->roomIndex = static_cast<std::uint8_t>(spec.room - kAcademyFirstRoom);
        record->row = static_cast<std::uint8_t>(spec.row);
        // The academy's row count is fixed at one, which is why the spec's own count is skipped
        // for it further down.
        MatchSession_SetRowCount(1);
    }
    const PortDebugState& d = gPortDebug;
    if (d.round2 != 0) {
        MatchSession_SetFlags(MATCH_FLAG_UNLOCKED);
    } else {
        MatchSession_ClearFlags(MATCH_FLAG_UNLOCKED);
    }
    MatchSession_SetMode(spec.mode);
    MatchSession_SetRoom(static_cast<std::uint16_t>(spec.room));
    // Kind and table both depend on the round choice, so the same room can lead to a different
    // table in round 2.
    MatchSession_SetKind(BattleMode_GetKind(spec.mode, spec.room, d.round2));
    MatchSession_SetTable(spec.mode, spec.room, d.round2);
    const std::uint8_t* p = gPlayerSlotDefaults;
    MatchSession_SetPlayers(p[0], p[1], p[2], p[3]);
    MatchSession_SetFlagWord(0);
    if (spec.mode == kCastleMode) {
        gCastleValues.room = spec.room;
        gCastleValues.groupClass = static_cast<std::int16_t>(Castle_GetGroupClass(spec.room));
        MatchSession_SetField24(0);
    }
    // Must come after MatchSession_SetTable, whose choice it replaces. The row is 0 because the
    // table built for an extra trainer holds a single row.
    if (spec.extra >= 0) {
        s->table = 126;
        MatchSession_SetRow(0);
    } else {
        MatchSession_SetRow(spec.row);
    }
    if (!academy) {
        MatchSession_SetRowCount(spec.rowCount);
    }
    // Comes last because SpecCategory may read the mode, room and row stored above.
    MatchSession_SetCategory(SpecCategory(spec));
    return true;
}

// Only a result of 1 from the entry choice goes on to Prepare; a missing record or another result
// ends the debug battle.
Stage RunEntry() {
    Sound_SetScene(7, 0, 0);
    EntryRecord* entry = MatchSession_BuildEntryRecord();
    Fragment_LoadNamed("fragment18");
    Fragment_LoadNamed("fragment11");
    return entry != nullptr && Run("fragment14", 0, entry) == 1 ? Stage::Prepare : Stage::Stop;
}

// Where a backed-out order screen, or a line-up that built nothing, takes the battle: back to the
// entry choice, or out in the modes that have none.
Stage Back(const DebugBattleSpec& spec) {
    // These are the two modes that PortDebug_RunBattle starts at Prepare, so the two tests have to
    // stay in step.
    return spec.mode == 2 || spec.mode == kAcademyMode ? Stage::Stop : Stage::Entry;
}

Stage RunPrepare(const DebugBattleSpec& spec) {
    const std::uint16_t mode = spec.mode;
    // Of the listed modes, 0 to 3 load this fragment; 0x0300, 0x0400 and 0x0600 do not.
    if (mode <= 0x00FF) {
        Fragment_LoadNamed("fragment81");
    }
    Sound_SetScene(9, 0, 0);
    if (RoundRecord* round = MatchSession_BuildRoundRecord(0); round != nullptr) {
        // Cast back to unsigned because the two failure codes are compared as unsigned values.
        const auto built = static_cast<std::uint32_t>(Run("fragment20", 1, round));
        if (built == ROUND_LINEUP_CANCELLED || built == FRAGMENT_ABSENT) {
            // Nothing of the round was built, or no overlay could build it: no battle is fought
            // without its teams.
            return Back(spec);
        }
        // The record may name another row than the session did, so row, count and category are
        // brought in line with it, the category last since it can depend on the row. The academy
        // keeps what SetUpSession gave it.
        if (mode != kAcademyMode) {
            MatchSession_SetRow(round->round);
            MatchSession_SetRowCount(round->roundCount);
            MatchSession_SetCategory(SpecCategory(spec));
        }
        // The two modes that never pass through RunEntry store their teams here instead.
        if (mode == kAcademyMode || mode == 2) {
            MatchSession_StoreEntryTeams();
        }
    }
    return Stage::Order;
}

Stage RunOrder(const DebugBattleSpec& spec) {
    OrderRecord* order = MatchSession_BuildOrderRecord();
    if (order == nullptr) {
        // Nothing would bring the record: stop rather than ask again for good.
        return Stage::Stop;
    }
    Fragment_LoadNamed("fragment80");
    Fragment_LoadNamed("fragment11");
    return Run("fragment12", 0, order) == 1 ? Stage::Battle : Back(spec);
}

void SceneValues(const DebugBattleSpec& spec, std::int32_t& kind, std::int32_t& variant) {
    const std::int32_t row = MatchSession_GetRow();
    // Tested before the mode because the extra trainers are listed under 0x0300 and would
    // otherwise be taken for ordinary castle battles.
    if (spec.extra >= 0) {
        kind = spec.extra == 0 ? 17 : 18;
        variant = spec.extra == 0 ? 10 : 0;
    } else if (spec.mode == kCastleMode) {
        std::int32_t t1 = 0;
        std::int32_t t2 = -1;
        Castle_GetTableEntry(Castle_RoomToIndex(spec.room), &t1, &t2);
        kind = t1;
        // A second value of -1 means the room has no base of its own. In row 2 that gives variant
        // 3, while a base of 4 gives 6.
        variant = t2 == -1 ? row + 1 : t2 + row;
    } else if (spec.mode == kAcademyMode) {
        kind = 18;
        variant = 0;
    } else {
        kind = BattleMode_GetSceneVariant(MatchSession_GetKind());
        variant = row + 1;
    }
}

Stage RunFight(const DebugBattleSpec& spec) {
    const std::int32_t category = MatchSession_GetCategory();
    std::int32_t kind = 0;
    std::int32_t variant = 0;
    SceneValues(spec, kind, variant);
    Sound_SelectBattleSoundSet(category);
    Sound_SetScene(8, kind, variant);
    Sound_ChangeMusic(kBattleMusic);
    // Noted before the battle fragment runs, so that Enh_TakeArena28Flag can answer during the
    // battle.
    Enh_NoteBattleCategory(category);
    Fragment_LoadNamed("fragment27");
    // A negative category starts no battle, yet the flow still goes on to Result.
    if (category >= 0) {
        Run("fragment79", category, MatchSession_BuildBattleSetup());
    }
    return Stage::Result;
}

Stage RunResult() {
    Sound_SetScene(10, 0, 0);
    // Move Debug is a single fight: it ends here without a result screen or a next round.
    if (gPortDebug.moveDebug != 0) {
        return Stage::Stop;
    }
    RoundRecord* round = MatchSession_BuildRoundRecord(1);
    if (round == nullptr) {
        return Stage::Stop;
    }
    // The same fragment as in RunPrepare, called with 2 in place of 1, on a record built with 1 in
    // place of 0.
    const std::int32_t result = Run("fragment20", 2, round);
    // Carries the remaining continues back into the session, so the next round does not start from
    // the old number.
    if (Enh_GetWdcContinues() != 0) {
        MatchSession_SetField24(round->continuesLeft);
    }
    std::fprintf(stderr, "[battle-debug] after the battle: %d\n", result);
    // Results 6 and 1 lead to another line-up; the rest end the battle.
    return result == 6 || result == 1 ? Stage::Prepare : Stage::Stop;
}

} // namespace

// Shared by the debug screens and the battle: the list and cursor, the chosen values, and the
// flags that PortDebug_LoadTrainerTable checks while a battle runs.
PortDebugState gPortDebug = {};

extern "C" {

// ---- 1. Entries and flags ----------------------------------------------------------------------------

int32_t PortDebug_GetEntryCount(void) {
    return kEntryCount;
}

const char* PortDebug_GetEntryName(int32_t entry) {
    // An entry number out of range gives an empty string, never null, so the result can be printed
    // as it is.
    return entry >= 0 && entry < kEntryCount ? kEntries[entry].name : "";
}

void PortDebug_RunEntry(int32_t entry) {
    if (entry >= 0 && entry < kEntryCount && kEntries[entry].run != nullptr) {
        kEntries[entry].run();
    }
}

int32_t PortDebug_IsBattleDebugActive(void) {
    return gPortDebug.battleDebugActive;
}

int32_t Cheats_IsDebugForced(void) {
    // Bit 0 has to be set in both fields: a Move Debug battle counts, an ordinary Battle Debug one
    // does not.
    return (gPortDebug.battleDebugActive & gPortDebug.moveDebug & 1) != 0 ? 1 : 0;
}

void Enh_NoteBattleCategory(int32_t category) {
    // Each battle overwrites the note, so a flag nobody took does not linger into a battle of
    // another category.
    sCategory28 = category == kCategory28 ? 1 : 0;
}

int32_t Enh_TakeArena28Flag(void) {
    const std::int32_t flag = sCategory28;
    // Reading uses the flag up: a second call gives 0 until the next matching battle is noted.
    sCategory28 = 0;
    return flag;
}

int32_t PortDebug_LeaveRequested(void) {
    const PadState* pad = PadStatePtrs[0];
    if (Cheats_IsDebugForced() == 0 || pad == nullptr) {
        return 0;
    }
    const std::uint16_t both = PAD_BUTTON_L | PAD_BUTTON_R;
    // Both buttons must be down and at least one newly pressed. Holding L and then pressing R asks
    // once; keeping both held does not ask again.
    return (pad->held & both) == both && (pad->pressed & both) != 0 ? 1 : 0;
}

// ---- 2. Round tables -------------------------------------------------------------------------------

RoundTable* PortDebug_LoadTrainerTable(AssetArchive* archive, int32_t entry) {
    const PortDebugState& s = gPortDebug;
    if (s.battleDebugActive != 0 && s.moveDebug != 0) {
        RoundTable* table = Enh_WdcCupSetTable(archive, entry);
        // A table with fewer than two trainers is handed back unchanged, without the chosen
        // species and move.
        if (table == nullptr || table->rowCount <= 1) {
            return table;
        }
        // Only the first two trainers fight, every creature the chosen species with one move.
        RoundTable* copy = NewTable(2);
        if (copy == nullptr) {
            return nullptr;
        }
        // The header copy also brings over the source's row count, so the count of 2 has to be
        // written after it.
        std::memcpy(copy, table, 4);
        copy->rowCount = 2;
        for (int r = 0; r < 2; ++r) {
            // Rows are changed in the copy alone, which leaves the source table as it was loaded.
            std::memcpy(&copy->rows[r], &table->rows[r], kRowBytes);
            PutMoveDebugCreature(copy->rows[r]);
        }
        return copy;
    }
    // Checked against the running battle's spec, so outside such a battle entry 126 is looked up
    // like the others.
    if (entry == kExtraTable && s.battleDebugActive != 0 && s.current.extra >= 0) {
        RoundTable* table = NewTable(1);
        if (table != nullptr) {
            Enh_BuildExtraTrainerRow(s.current.extra, s.round2, &table->rows[0]);
        }
        return table;
    }
    return Enh_WdcCupSetTable(archive, entry);
}

// ---- 3. The battle list ------------------------------------------------------------------------------

void PortDebug_BuildBattleList(AssetArchive* archive) {
    PortDebugState& s = gPortDebug;
    s.count = 0;
    if (archive != nullptr) {
        for (std::int32_t room = 5; room <= 24; ++room) {
            // Castle rooms 5 to 24 use tables 13 to 32 in round 1 and 40 to 59 in round 2.
            AddTable(archive, 0x0300, room, room + (s.round2 != 0 ? 35 : 8));
        }
    }
    // Needs no archive, so these two battles are listed even when the tables cannot be read.
    for (std::int8_t extra = 0; extra <= 1; ++extra) {
        RoundTrainer row{};
        Enh_BuildExtraTrainerRow(extra, s.round2, &row);
        DebugBattleSpec spec{};
        spec.mode = 0x0300;
        spec.room = 14;
        spec.extra = extra;
        spec.trainerClass = row.classText;
        spec.trainerName = row.nameText;
        spec.rowCount = 1;
        Add(spec);
    }
    struct ModeRooms {
        std::uint16_t mode;
        std::int8_t first, last;
    };
    constexpr ModeRooms kModes[] = {{0x0400, 25, 27}, {0x0600, 0, 0}, {0x0000, 1, 1},
                                    {0x0001, 1, 4},   {0x0003, 1, 1}, {0x0002, 1, 4}};
    if (archive != nullptr) {
        // The order of kModes is the order in the list, and the room ranges include both ends.
        for (const ModeRooms& m : kModes) {
            for (std::int32_t room = m.first; room <= m.last; ++room) {
                AddTable(archive, m.mode, room, BattleMode_GetTable(m.mode, room, s.round2));
            }
        }
    }
    // A rebuilt list can be shorter than the last one. With 40 battles a cursor of 55 moves to 39,
    // and with an empty list it becomes 0.
    s.cursor = std::clamp(s.cursor, 0, std::max(s.count - 1, 0));
}

// ---- The Move Debug values -------------------------------------------------------------------------

int32_t PortDebug_StepValue(int32_t value, int32_t step) {
    // 1..251, wrapping at both ends.
    return ((value - 1 + step) % kMaxSpecies + kMaxSpecies) % kMaxSpecies + 1;
}

// ---- 5. The debug battle ------------------------------------------------------------------------

void PortDebug_RunBattle(const DebugBattleSpec* spec) {
    if (spec == nullptr) {
        return;
    }
    // Copied first, so the battle no longer depends on the caller's spec, which may lie in a list
    // that gets rebuilt.
    const DebugBattleSpec chosen = *spec;
    constexpr std::int32_t kModeTag = GAME_TAG('b', 't', 'p', 'c');
    constexpr std::int32_t kStageTag = GAME_TAG('b', 't', 'l', 'p');
    PortDebugState& d = gPortDebug;
    Heap_PushTag(kModeTag);
    // Both fields are set before the session, since loading an extra trainer's table depends on
    // them.
    d.battleDebugActive = 1;
    d.current = chosen;
    Stage stage = Stage::Stop;
    if (SetUpSession(chosen)) {
        std::fprintf(stderr, "[battle-debug] mode 0x%X room %d row %d extra %d round %d table %d\n", chosen.mode,
                     chosen.room, chosen.row, chosen.extra, d.round2 != 0 ? 2 : 1, MatchSession_GetTable());
        stage = chosen.mode == 2 || chosen.mode == kAcademyMode ? Stage::Prepare : Stage::Entry;
    } else {
        std::fprintf(stderr, "[battle-debug] no room for the battle's match record\n");
    }
    while (stage != Stage::Stop) {
        // Each stage runs inside its own tag pair, nested in the mode's, and the pops mirror the
        // pushes.
        Heap_PushTag(kStageTag);
        switch (stage) {
        case Stage::Entry:
            stage = RunEntry();
            break;
        case Stage::Prepare:
            stage = RunPrepare(chosen);
            break;
        case Stage::Order:
            stage = RunOrder(chosen);
            break;
        case Stage::Battle:
            stage = RunFight(chosen);
            break;
        case Stage::Result:
        default:
            stage = RunResult();
            break;
        }
        Heap_PopTag(kStageTag);
    }
    // Reached after a failed setup as well, so a half-made session is cleared and the flag drops
    // on every path past the null check.
    MatchSession_Clear();
    d.battleDebugActive = 0;
    Heap_PopTag(kModeTag);
    Sound_SetScene(2, 0, 0);
}

} // extern "C"

namespace Port::Enhancements {

void ResetPortDebugForTests() {
    gPortDebug = PortDebugState{};
    // Kept outside gPortDebug, so resetting that state does not cover it.
    sCategory28 = 0;
}

} // namespace Port::Enhancements
