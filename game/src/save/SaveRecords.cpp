// The record kinds of the save banks: where each record lies, its header and footer, sealing,
// empty states, the load check and whole-bank sealing and formatting.
//
//   1. Kind table and record places
//   2. Footers
//   3. Empty states, seals and the load check of one record
//   4. Whole banks
//   5. The public operations

#include "game/save/SaveRecords.h"

#include "SaveInternal.h"

#include "game/core/GameFlow.h"
#include "game/save/HandheldText.h"
#include "game/save/SaveBanks.h"

#include "port/runtime/SaveDevices.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// ---- 1. Kind table and record places -----------------------------------------------------------

enum class Count : std::uint8_t { None, Counted, Fixed };

// One row per record kind, found by kind number less SAVE_KIND_FIRST, so the rows must stay in
// kind order. Teams and boxes leave bank and offset at 0 because Locate works out their places
// itself.
struct KindInfo {
    std::uint32_t size;
    // Most entries of a record, and the size of an entry as the game hands it in and out.
    std::uint32_t capacity;
    std::uint32_t gameSize;
    // Counted kinds keep their number of entries in byte 1 of the record, Fixed kinds always
    // report the full capacity, and None has no entries.
    Count count;
    // Bank and offset of the kinds with one record.
    std::int32_t bank;
    std::uint32_t offset;
};

// Within a bank the records lie back to back: progress starts at 416 and takes 96 bytes, so item
// storage starts at 512, and its two lists of 524 end at 1560 where the academy begins. Changing a
// size means moving every later offset in that bank, and saves already written would no longer
// match.
constexpr KindInfo kKinds[SAVE_KIND_LAST - SAVE_KIND_FIRST + 1] = {
    {384, 6, 88, Count::Counted, 0, 0},       // 16 team slots, placed by mode and slot
    {1240, 20, 88, Count::Counted, 0, 0},     // 17 boxes, placed by box
    {524, 250, 2, Count::Counted, 3, 512},    // 18 item storage, 524 per list
    {84, 45, 1, Count::Fixed, 3, 1560},       // 19 academy
    {96, 0, 0, Count::None, 3, 416},          // 20 progress
    {416, 0, 0, Count::None, 3, 0},           // 21 continue
    {2358, 50, 118, Count::Counted, 1, 8920}, // 22 mail
    {1418, 30, 118, Count::Fixed, 1, 11278},  // 23 mail slots
    {592, 8, 68, Count::Counted, 3, 1644},    // 24 rules
    {6928, 6, 1168, Count::Counted, 3, 2236}, // 25 matches
    {1168, 1, 1168, Count::Counted, 3, 9164}, // 26 match
    {3024, 8, 544, Count::Counted, 3, 10332}, // 27 named teams
    {1008, 50, 20, Count::Fixed, 3, 13356},   // 28 gift list A
    {1608, 100, 16, Count::Fixed, 3, 14364},  // 29 gift list B
    {80, 70, 1, Count::Fixed, 3, 15972},      // 30 gift flags
};

// The 384 repeats the team size in the kind table. Locate steps between pages with this constant
// and between slots with the table's size, so the two must change together.
constexpr std::uint32_t kTeamPageSize = SAVE_TEAM_SLOTS * 384;
// Box 0 follows the two team pages that share bank 1, those of modes 4 and 5.
constexpr std::uint32_t kBoxZeroOffset = 7680;

static_assert(4 * kTeamPageSize <= SAVE_BANK0_SIZE, "bank 0 holds four team pages");
static_assert(kBoxZeroOffset == 2 * kTeamPageSize && 11278 + 1418 <= SAVE_BANK1_SIZE,
              "bank 1 holds its records");
static_assert(13 * 1240 <= SAVE_BANK2_SIZE, "bank 2 holds boxes 1..13");
// The second condition ties the end of the two item lists to the academy's offset, so a change to
// one without the other stops the build.
static_assert(15972 + 80 <= SAVE_BANK3_SIZE && 512 + 2 * 524 == 1560, "bank 3 holds its records");

bool IsKind(std::int32_t kind) {
    return kind >= SAVE_KIND_FIRST && kind <= SAVE_KIND_LAST;
}

// Does no check of its own: the kind must already have passed IsKind, or a successful Locate,
// before it is used as an index.
const KindInfo& Info(std::int32_t kind) {
    return kKinds[kind - SAVE_KIND_FIRST];
}

// The battle mode whose team page the calls without a mode argument work on. Locate ignores it for
// the other kinds, so it changes nothing for them.
std::int32_t sSelectedMode = 0;

struct Place {
    std::int32_t bank;
    std::uint32_t offset;
    std::uint32_t size;
};

// The record's place; false for an index outside the kind's records. Kind 16 is placed by mode.
bool Locate(std::int32_t kind, std::int32_t index, std::int32_t mode, Place& p) {
    if (!IsKind(kind)) {
        return false;
    }
    const KindInfo& k = Info(kind);
    p.size = k.size;
    switch (kind) {
    case SAVE_KIND_TEAM:
        if (mode < 0 || mode >= SAVE_BATTLE_MODES || index < 0 || index >= SAVE_TEAM_SLOTS) {
            return false;
        }
        // Four modes share a bank. Mode 5, slot 2 lands in bank 1 on page 1, at 3840 + 2 * 384 =
        // 4608.
        p.bank = mode / 4;
        p.offset =
            kTeamPageSize * static_cast<std::uint32_t>(mode % 4) + k.size * static_cast<std::uint32_t>(index);
        return true;
    case SAVE_KIND_BOX:
        if (index < 0 || index >= SAVE_BOXES) {
            return false;
        }
        // Box 0 lives alone in bank 1 and the others fill bank 2 from its start, so box 3 is at 2
        // * 1240 = 2480.
        p.bank = index == 0 ? 1 : 2;
        p.offset = index == 0 ? kBoxZeroOffset : k.size * static_cast<std::uint32_t>(index - 1);
        return true;
    case SAVE_KIND_ITEM_STORAGE:
        if (index < 0 || index >= SAVE_ITEM_LISTS) {
            return false;
        }
        p.bank = k.bank;
        p.offset = k.offset + k.size * static_cast<std::uint32_t>(index);
        return true;
    default:
        // Kinds with one record take any index and give the same place for it.
        p.bank = k.bank;
        p.offset = k.offset;
        return true;
    }
}

// Null covers both a bad kind, index or mode and a bank that is not in memory. A non-null result
// therefore also proves the kind valid, which callers rely on before they use Info.
std::uint8_t* Address(std::int32_t kind, std::int32_t index, std::int32_t mode, std::int32_t copy) {
    Place p{};
    if (!Locate(kind, index, mode, p) || !Save::InMemory(p.bank)) {
        return nullptr;
    }
    const SaveBank& b = gSaveBanks[p.bank];
    return (copy != 0 ? b.backup : b.working) + p.offset;
}

std::uint8_t* Working(std::int32_t kind, std::int32_t index) {
    return Address(kind, index, sSelectedMode, 0);
}

// These kinds share a header: flags in byte 0, the entry count in byte 1, a 16-bit value in bytes
// 2..3 and the name from byte 4. In other kinds those bytes can hold something else, such as the
// academy state in byte 1, so the header calls refuse them.
bool HasHeader(std::int32_t kind) {
    return kind == SAVE_KIND_TEAM || kind == SAVE_KIND_BOX || kind == SAVE_KIND_ITEM_STORAGE;
}

// ---- 2. Footers --------------------------------------------------------------------------------

using Save::GetU16;
using Save::GetU32;
using Save::PutU16;
using Save::PutU32;

// One byte other than 0xFF is enough to count as written.
bool NeverWritten(const std::uint8_t* bytes, std::uint32_t size) {
    return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0xFF; });
}

// ---- 3. Empty states, seals and the load check of one record -----------------------------------

void Seal(std::uint8_t* r, std::uint32_t size, std::int32_t bank, bool valid) {
    if ((r[0] & SAVE_RECORD_DIRTY) == 0) {
        return;
    }
    if (valid) {
        // The bit must be cleared before the footer is written, because byte 0 is part of the
        // checksum; clearing it afterwards would make the sum wrong.
        r[0] &= static_cast<std::uint8_t>(~SAVE_RECORD_DIRTY);
    }
    Save_WriteFooter(r, size, valid ? 1 : 0);
    Save::MarkDirty(bank);
}

void SealAt(std::int32_t kind, std::int32_t index, std::int32_t mode, bool valid) {
    Place p{};
    if (!Locate(kind, index, mode, p)) {
        return;
    }
    if (std::uint8_t* r = Address(kind, index, mode, 0)) {
        Seal(r, p.size, p.bank, valid);
    }
}

// Marks every stride-th byte from first on with the empty name, count times.
void MarkEmptyNames(std::uint8_t* r, std::uint32_t first, std::uint32_t stride, std::uint32_t count) {
    for (std::uint32_t k = 0; k < count; ++k) {
        r[first + stride * k] = CARTLINK_TEXT_END;
    }
}

// Puts the working record into its empty state but leaves it dirty with a zeroed footer, so it
// needs a seal before it can pass the load check. The backup copy is not touched.
void ClearAt(std::int32_t kind, std::int32_t index, std::int32_t mode) {
    Place p{};
    std::uint8_t* r = nullptr;
    if (!Locate(kind, index, mode, p) || (r = Address(kind, index, mode, 0)) == nullptr) {
        return;
    }
    std::memset(r, 0, p.size);
    std::uint8_t flags = SAVE_RECORD_USED | SAVE_RECORD_DIRTY;
    switch (kind) {
    case SAVE_KIND_TEAM:
    case SAVE_KIND_ITEM_STORAGE:
        r[4] = CARTLINK_TEXT_END;
        // An empty team slot or item list is not marked used, so its value reads as 0xFFFF and its
        // name as empty until Save_SetRecordHeader fills it.
        flags = SAVE_RECORD_DIRTY;
        break;
    case SAVE_KIND_BOX:
        r[4] = CARTLINK_TEXT_END;
        // The default name is copied into the record at this moment, so the numbered names must be
        // in place before a box is cleared; setting them later does not reach boxes already
        // cleared.
        Cartlink_EncodeField(r + 16, Save_GetDefaultBoxName(index), SAVE_BOX_NAME_SIZE);
        break;
    case SAVE_KIND_ACADEMY:
        // Bytes 72..74 are the three values Save_GetAcademyExtra returns for 0..2, so an empty
        // academy record starts them at 25, 15 and 5.
        r[72] = 25;
        r[73] = 15;
        r[74] = 5;
        break;
    case SAVE_KIND_PROGRESS:
        r[5] |= 1; // announcer on
        // The mask sets bits 23..28 of the word at offset 12, the one Save_TestProgressBit reads,
        // so those six bits start out set.
        PutU32(r + 12, GetU32(r + 12) | 0x1F800000u);
        break;
    case SAVE_KIND_CONTINUE:
        // 0xFFFF is the value Save_IsWordSet takes as not set; the zero left by the memset would
        // count as set.
        PutU16(r + 2, 0xFFFF);
        break;
    case SAVE_KIND_NAMED_TEAMS:
        // First name at 4, then one every 376 bytes: the eighth is at 4 + 7 * 376 = 2636. The
        // offsets of the two gift lists below work the same way.
        MarkEmptyNames(r, 4, 376, 8);
        break;
    case SAVE_KIND_GIFT_LIST_A:
        MarkEmptyNames(r, 10, 20, 50);
        break;
    case SAVE_KIND_GIFT_LIST_B:
        MarkEmptyNames(r, 6, 16, 100);
        break;
    default:
        break;
    }
    // Written last, over the zero from the memset. Assigning instead of or-ing drops whatever
    // flags the record had before.
    r[0] = flags;
    Save::MarkDirty(p.bank);
}

// The order matters: clearing sets the dirty bit, without which the seal would do nothing. The
// record ends up clean, with a valid footer.
void ResetAt(std::int32_t kind, std::int32_t index, std::int32_t mode) {
    ClearAt(kind, index, mode);
    SealAt(kind, index, mode, true);
}

void ReportLost(std::int32_t kind, std::int32_t index, std::int32_t mode) {
    char where[48];
    if (kind == SAVE_KIND_TEAM) {
        std::snprintf(where, sizeof where, "kind %d index %d (battle mode %d)", kind, index, mode);
    } else {
        std::snprintf(where, sizeof where, "kind %d index %d", kind, index);
    }
    std::fprintf(stderr,
                 "[save] the saved record %s is damaged in both copies and starts empty; the save file as "
                 "it was is kept in %s.backups\n",
                 where, Port_FlashFilePathCString());
}

// Checks both copies by their footers and repairs what it can. Two valid copies are left as they
// are even if their contents differ; with one valid copy the other is overwritten from it; with
// none the record is reset.
void ValidateAt(std::int32_t kind, std::int32_t index, std::int32_t mode) {
    Place p{};
    if (!Locate(kind, index, mode, p) || !Save::InMemory(p.bank)) {
        return;
    }
    std::uint8_t* w = Address(kind, index, mode, 0);
    std::uint8_t* b = Address(kind, index, mode, 1);
    const bool workingValid = Save_CheckFooter(w, p.size) != 0;
    const bool backupValid = Save_CheckFooter(b, p.size) != 0;
    if (workingValid && backupValid) {
        return;
    }
    if (backupValid || workingValid) {
        // Exactly one copy is valid here, so testing the backup settles both arguments: a valid
        // backup is copied over the working copy, otherwise the working copy goes over the backup.
        std::memcpy(backupValid ? w : b, backupValid ? b : w, p.size);
        Save::MarkDirty(p.bank);
        return;
    }
    // A flash never written is all 0xFF and starts empty without a word.
    if (!NeverWritten(w, p.size) || !NeverWritten(b, p.size)) {
        ReportLost(kind, index, mode);
    }
    ResetAt(kind, index, mode);
}

// ---- 4. Whole banks ----------------------------------------------------------------------------

struct RecordRef {
    std::int32_t kind;
    std::int32_t index;
    std::int32_t mode;
};

// The records of a bank in load order; bank 3 seals in an order of its own.
template <typename Visit>
void ForEachRecord(std::int32_t bank, bool sealOrder, Visit visit) {
    auto teamPages = [&](std::int32_t firstMode, std::int32_t lastMode) {
        for (std::int32_t mode = firstMode; mode <= lastMode; ++mode) {
            for (std::int32_t slot = 0; slot < SAVE_TEAM_SLOTS; ++slot) {
                visit(RecordRef{SAVE_KIND_TEAM, slot, mode});
            }
        }
    };
    switch (bank) {
    case 0:
        teamPages(0, 3);
        break;
    case 1:
        teamPages(4, 5);
        visit(RecordRef{SAVE_KIND_BOX, 0, 0});
        visit(RecordRef{SAVE_KIND_MAIL, 0, 0});
        visit(RecordRef{SAVE_KIND_MAIL_SLOTS, 0, 0});
        break;
    case 2:
        for (std::int32_t box = 1; box < SAVE_BOXES; ++box) {
            visit(RecordRef{SAVE_KIND_BOX, box, 0});
        }
        break;
    case 3: {
        static constexpr RecordRef kLoadOrder[] = {{20, 0, 0}, {21, 0, 0}, {19, 0, 0}, {24, 0, 0},
                                                   {25, 0, 0}, {26, 0, 0}, {27, 0, 0}, {28, 0, 0},
                                                   {29, 0, 0}, {30, 0, 0}, {18, 0, 0}, {18, 1, 0}};
        // Holds the same twelve records as the load order; the difference is that the academy,
        // kind 19, moves from third place to last.
        static constexpr RecordRef kSealOrder[] = {{20, 0, 0}, {21, 0, 0}, {24, 0, 0}, {25, 0, 0},
                                                   {26, 0, 0}, {27, 0, 0}, {28, 0, 0}, {29, 0, 0},
                                                   {30, 0, 0}, {18, 0, 0}, {18, 1, 0}, {19, 0, 0}};
        for (const RecordRef& r : sealOrder ? kSealOrder : kLoadOrder) {
            visit(r);
        }
        break;
    }
    default:
        break;
    }
}

// Asks only that the bank be in memory, not that it carry the loaded flag, so it can run on a bank
// before that flag is set. Any nonzero format resets each record without looking at its footer.
void ValidateOrFormatBank(std::int32_t bank, std::int32_t format) {
    if (!Save::InMemory(bank)) {
        return;
    }
    ForEachRecord(bank, false, [&](const RecordRef& r) {
        if (format != 0) {
            ResetAt(r.kind, r.index, r.mode);
        } else {
            ValidateAt(r.kind, r.index, r.mode);
        }
    });
}

} // namespace

namespace Save {
void ResetRecordsForTests() {
    sSelectedMode = 0;
    std::memset(gOptionsNumberedNames, 0, sizeof gOptionsNumberedNames);
}
} // namespace Save

extern "C" {

// ---- 5. The public operations ------------------------------------------------------------------

// The boot's numbered names are the boxes' default names, box n taking number n + 1.
const char* Save_GetDefaultBoxName(int32_t box) {
    static_assert(OPTIONS_NUMBERED_NAMES == SAVE_BOXES, "one name a box");
    return box >= 0 && box < SAVE_BOXES ? gOptionsNumberedNames[box] : nullptr;
}

// Returns the mode that was selected before, so a caller can switch, work on a team slot and
// switch back. A mode out of range changes nothing, which makes it a way to read the current one.
int32_t Save_SelectTeamMode(int32_t mode) {
    const std::int32_t previous = sSelectedMode;
    if (mode >= 0 && mode < SAVE_BATTLE_MODES) {
        sSelectedMode = mode;
    }
    return previous;
}

// For team slots the index is a slot on the selected mode's page; Save_TeamSlotAddress takes the
// mode as an argument and does not depend on the selection.
uint8_t* Save_GetRecordAddress(int32_t kind, int32_t index, int32_t copy) {
    return Address(kind, index, sSelectedMode, copy);
}

uint8_t* Save_TeamSlotAddress(int32_t copy, int32_t mode, int32_t slot) {
    return Address(SAVE_KIND_TEAM, slot, mode, copy);
}

uint8_t* Save_BoxAddress(int32_t copy, int32_t box) {
    return Address(SAVE_KIND_BOX, box, 0, copy);
}

uint8_t* Save_ItemStorageAddress(int32_t copy, int32_t list) {
    return Address(SAVE_KIND_ITEM_STORAGE, list, 0, copy);
}

uint8_t* Save_AcademyAddress(int32_t copy) {
    return Address(SAVE_KIND_ACADEMY, 0, 0, copy);
}

uint8_t* Save_ProgressAddress(int32_t copy) {
    return Address(SAVE_KIND_PROGRESS, 0, 0, copy);
}

uint8_t* Save_ContinueAddress(int32_t copy) {
    return Address(SAVE_KIND_CONTINUE, 0, 0, copy);
}

uint8_t* Save_MailAddress(int32_t copy) {
    return Address(SAVE_KIND_MAIL, 0, 0, copy);
}

uint8_t* Save_MailSlotsAddress(int32_t copy) {
    return Address(SAVE_KIND_MAIL_SLOTS, 0, 0, copy);
}

uint8_t* Save_RulesAddress(int32_t copy) {
    return Address(SAVE_KIND_RULES, 0, 0, copy);
}

uint8_t* Save_MatchesAddress(int32_t copy) {
    return Address(SAVE_KIND_MATCHES, 0, 0, copy);
}

uint8_t* Save_MatchAddress(int32_t copy) {
    return Address(SAVE_KIND_MATCH, 0, 0, copy);
}

uint8_t* Save_NamedTeamsAddress(int32_t copy) {
    return Address(SAVE_KIND_NAMED_TEAMS, 0, 0, copy);
}

uint8_t* Save_GiftListAAddress(int32_t copy) {
    return Address(SAVE_KIND_GIFT_LIST_A, 0, 0, copy);
}

uint8_t* Save_GiftListBAddress(int32_t copy) {
    return Address(SAVE_KIND_GIFT_LIST_B, 0, 0, copy);
}

uint8_t* Save_GiftFlagsAddress(int32_t copy) {
    return Address(SAVE_KIND_GIFT_FLAGS, 0, 0, copy);
}

int32_t Save_GetKindBank(int32_t kind, int32_t index) {
    switch (kind) {
    case SAVE_KIND_TEAM:
        // For teams the index is a battle mode, not a slot: mode 5 gives bank 1.
        return index / 4;
    case SAVE_KIND_BOX:
        return index <= 0 ? 1 : 2;
    case SAVE_KIND_MAIL:
    case SAVE_KIND_MAIL_SLOTS:
        return 1;
    default:
        return IsKind(kind) ? 3 : -1;
    }
}

uint32_t Save_GetKindRecordSize(int32_t kind) {
    return IsKind(kind) ? Info(kind).size : 0;
}

uint32_t Save_GetKindEntryCount(int32_t kind) {
    return IsKind(kind) ? Info(kind).capacity : 0;
}

uint32_t Save_GetKindEntrySize(int32_t kind) {
    return IsKind(kind) ? Info(kind).gameSize : 0;
}

int32_t Save_GetKindRecordCount(int32_t kind) {
    return kind == SAVE_KIND_TEAM ? 1 : kind == SAVE_KIND_BOX ? SAVE_BOXES : 0;
}

int32_t Save_IsRecordUsed(int32_t kind, int32_t index) {
    return Save_TestRecordFlags(kind, index, SAVE_RECORD_USED);
}

int32_t Save_TestRecordFlags(int32_t kind, int32_t index, uint32_t mask) {
    const std::uint8_t* r = Working(kind, index);
    // With several bits in the mask, one match is enough.
    return r != nullptr && (r[0] & mask) != 0 ? 1 : 0;
}

int32_t Save_SetRecordFlags(int32_t kind, int32_t index, uint32_t mask) {
    std::uint8_t* r = Working(kind, index);
    if (r == nullptr) {
        return 0;
    }
    // Sets just the low eight bits of the mask and does not add the dirty bit. If the record is
    // clean, the mask must include SAVE_RECORD_DIRTY for the next seal to take in the change.
    r[0] |= static_cast<std::uint8_t>(mask);
    return 1;
}

uint16_t Save_GetRecordValue(int32_t kind, int32_t index) {
    const std::uint8_t* r = Working(kind, index);
    if (!HasHeader(kind) || r == nullptr || (r[0] & SAVE_RECORD_USED) == 0) {
        // An unused record, a kind without a header and a bank not in memory all give 0xFFFF, so
        // the caller cannot tell them apart.
        return 0xFFFF;
    }
    return static_cast<uint16_t>(GetU16(r + 2));
}

void Save_GetRecordName(int32_t kind, int32_t index, char* out) {
    // Ended first, so that the caller has an empty string on every path that decodes no name.
    out[0] = '\0';
    const std::uint8_t* r = Working(kind, index);
    if (HasHeader(kind) && r != nullptr && (r[0] & SAVE_RECORD_USED) != 0) {
        Cartlink_DecodeField(out, r + 4, SAVE_RECORD_NAME_SIZE);
    }
}

int32_t Save_SetRecordHeader(int32_t kind, int32_t index, int32_t /*ignored*/, const char* name,
                             uint16_t value) {
    std::uint8_t* r = Working(kind, index);
    if (!HasHeader(kind) || r == nullptr) {
        return 0;
    }
    PutU16(r + 2, value);
    // A null name keeps the stored one, so the value can be changed by itself.
    if (name != nullptr) {
        Cartlink_EncodeField(r + 4, name, SAVE_RECORD_NAME_SIZE);
    }
    r[0] |= SAVE_RECORD_USED | SAVE_RECORD_DIRTY;
    return 0;
}

int32_t Save_IsWordSet(const uint16_t* word) {
    return *word != 0xFFFF ? 1 : 0;
}

void Save_SealRecord(int32_t kind, int32_t index) {
    SealAt(kind, index, sSelectedMode, true);
}

void Save_SealRecordVoid(int32_t kind, int32_t index) {
    SealAt(kind, index, sSelectedMode, false);
}

void Save_SealBank(int32_t bank) {
    // Banks that are not loaded are skipped, so that unchecked contents never get a valid footer
    // here. Within a loaded bank the clean records keep theirs.
    if (!Save::Loaded(bank)) {
        return;
    }
    ForEachRecord(bank, true, [](const RecordRef& r) { SealAt(r.kind, r.index, r.mode, true); });
}

void Save_SealAllBanks(void) {
    for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        Save_SealBank(bank);
    }
}

void Save_ClearRecord(int32_t kind, int32_t index) {
    ClearAt(kind, index, sSelectedMode);
}

void Save_ResetRecord(int32_t kind, int32_t index) {
    ResetAt(kind, index, sSelectedMode);
}

void Save_RevertRecord(int32_t kind, int32_t index) {
    std::uint8_t* w = Working(kind, index);
    const std::uint8_t* b = Address(kind, index, sSelectedMode, 1);
    if (w != nullptr) {
        // Copies the whole record, flags and footer included, so it takes on the backup's dirty
        // state and checksum along with its contents. A non-null working address has already shown
        // that the kind is valid for Info.
        std::memcpy(w, b, Info(kind).size);
    }
}

void Save_ResetAllBanks(void) {
    for (int32_t bank = 0; bank < SAVE_BANK_COUNT; ++bank) {
        if (Save::Loaded(bank)) {
            ValidateOrFormatBank(bank, 1);
        }
    }
    sSelectedMode = 0;
}

void Save_ValidateOrFormatBank0(int32_t format) {
    ValidateOrFormatBank(0, format);
}

void Save_ValidateOrFormatBank1(int32_t format) {
    ValidateOrFormatBank(1, format);
}

void Save_ValidateOrFormatBank2(int32_t format) {
    ValidateOrFormatBank(2, format);
}

void Save_ValidateOrFormatBank3(int32_t format) {
    ValidateOrFormatBank(3, format);
}

void Save_ValidateRecord(int32_t kind, int32_t index) {
    ValidateAt(kind, index, sSelectedMode);
}

int32_t Save_GetEntryCount(int32_t kind, int32_t index) {
    if (!IsKind(kind)) {
        return 0;
    }
    const KindInfo& k = Info(kind);
    // Answered from the table before the record is looked up, so Fixed kinds report their capacity
    // even when the bank is not in memory.
    if (k.count == Count::Fixed) {
        return static_cast<int32_t>(k.capacity);
    }
    const std::uint8_t* r = Working(kind, index);
    if (k.count != Count::Counted || r == nullptr) {
        return 0;
    }
    // The count byte comes from a file the player can edit (its checksum is a plain byte sum): it
    // never counts more entries than the record holds.
    return static_cast<int32_t>(std::min<std::uint32_t>(r[1], k.capacity));
}

void Save_SetEntryCount(int32_t kind, int32_t index, int32_t n) {
    std::uint8_t* r = Working(kind, index);
    // The null test has to come first: it is what shows the kind is valid before Info indexes the
    // table. Kinds without entries have capacity 0, so every n is refused for them.
    if (r == nullptr || n < 0 || static_cast<std::uint32_t>(n) >= Info(kind).capacity) {
        return;
    }
    // Byte 1 is a count only in Counted kinds. In the academy record, a Fixed kind, it holds the
    // academy state and must not be overwritten.
    if (Info(kind).count == Count::Counted) {
        r[1] = static_cast<std::uint8_t>(n);
    }
    r[0] |= SAVE_RECORD_DIRTY;
}

void Save_IncrementEntryCount(int32_t kind, int32_t index) {
    std::uint8_t* r = Working(kind, index);
    // Stopping at the capacity also keeps the byte from wrapping, as the largest Counted capacity
    // is 250.
    if (r == nullptr || Info(kind).count != Count::Counted || r[1] >= Info(kind).capacity) {
        return;
    }
    ++r[1];
    r[0] |= SAVE_RECORD_DIRTY;
}

// Adds up all but the last two bytes, where the sum itself is stored, and keeps the low 16 bits. A
// 384-byte team record sums bytes 0..381. Writing the test as i + 2 < size keeps a size below 2
// from underflowing.
uint16_t Save_SumBytes(const uint8_t* bytes, uint32_t size) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i + 2 < size; ++i) {
        sum += bytes[i];
    }
    return static_cast<uint16_t>(sum);
}

void Save_WriteFooter(uint8_t* bytes, uint32_t size, int32_t valid) {
    if (size < SAVE_FOOTER_SIZE) {
        return;
    }
    // The magic goes in before the sum is taken, since it lies in the summed range.
    PutU32(bytes + size - SAVE_FOOTER_SIZE, valid != 0 ? SAVE_MAGIC_VALID : SAVE_MAGIC_VOID);
    const std::uint32_t sum = Save_SumBytes(bytes, size);
    // Flipping the low byte guarantees a mismatch for a void footer: a sum of 0x1234 is stored as
    // 0x12CB, so Save_CheckFooter fails on the sum too.
    PutU16(bytes + size - 2, valid != 0 ? sum : sum ^ 0x00FFu);
}

int32_t Save_CheckFooter(const uint8_t* bytes, uint32_t size) {
    if (size < SAVE_FOOTER_SIZE) {
        return 0;
    }
    return GetU32(bytes + size - SAVE_FOOTER_SIZE) == SAVE_MAGIC_VALID &&
                   GetU16(bytes + size - 2) == Save_SumBytes(bytes, size)
               ? 1
               : 0;
}

// For a block the caller addresses itself, outside the kind table. It must follow the same layout,
// with the flags in byte 0 and the footer at the end, and it is skipped unless its dirty bit is
// set.
void Save_SealBlock(uint8_t* bytes, uint32_t size, int32_t bank) {
    Seal(bytes, size, bank, true);
}

void Save_SealBlockVoid(uint8_t* bytes, uint32_t size, int32_t bank) {
    Seal(bytes, size, bank, false);
}

} // extern "C"
