// The gift screen's two logs in the game's save (who came, and when), the delivery of the day's
// gifts, and the tests the dialogue asks of them.

#include "game/fragments/gift/SurpriseGift.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Utilities.h"
#include "game/fragments/gift_choice/GiftChoice.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// ReadLog and WriteLog hand the log arrays straight to the record stream without converting a
// field, so an entry must have the layout of the save's record. The check covers the size and the
// place of the name; the order of the other fields has to be kept in step by hand.
static_assert(sizeof(GiftTrainerLogEntry) == sizeof(GiftFormA) && offsetof(GiftTrainerLogEntry, name) ==
                  offsetof(GiftFormA, name),
              "the trainer log is the save's form of its kind");
static_assert(sizeof(GiftVisitLogEntry) == sizeof(GiftFormB) && offsetof(GiftVisitLogEntry, name) ==
                  offsetof(GiftFormB, name),
              "the visit log is the save's form of its kind");

namespace {

// The order of the functions follows the fields of GiftCartlink. Calls go through sCartlink, so a
// test can put a table of its own in place of this one.
const GiftCartlink kRealCartlink{Cartlink_StoreAll, Cartlink_PowerOff, Cartlink_StepCheckSame,
                                 Cartlink_StoreCartridgeIdentity};
const GiftCartlink* sCartlink = &kRealCartlink;

constexpr std::int32_t kDecorationNames = 60;
constexpr std::int32_t kHintSlot = 70;
constexpr std::int32_t kDecorations = 36;
// The lowest rank that no longer counts as rare: a smaller rank is a rarer gift, so ranks below 3
// pass SurpriseGift_IsRareGift.
constexpr std::uint8_t kRareRank = 3;

// A player is known by trainer id and name together, so two cartridges with the same id but
// different names stay apart. Both names are copied into zeroed buffers one byte longer than their
// source, which ends the string even when the name fills its whole field. gLabCartridgeCard must
// be filled before this is asked.
bool IsPlayers(std::uint16_t trainerId, const char* name) {
    char own[sizeof gLabCartridgeCard.trainerName + 1] = {};
    std::memcpy(own, gLabCartridgeCard.trainerName, sizeof gLabCartridgeCard.trainerName);
    char theirs[13] = {};
    std::memcpy(theirs, name, 12);
    return trainerId == gLabCartridgeCard.trainerId && String_Compare(theirs, own) == 0;
}

void CopyName(char* out) {
    // The whole field is cleared first, so no bytes of an older, longer name stay behind in a
    // reused slot and reach the save.
    std::memset(out, 0, 12);
    std::memcpy(out, gLabCartridgeCard.trainerName, sizeof gLabCartridgeCard.trainerName);
    out[11] = '\0';
}

// Rewrites the record as a whole from the first count entries, so callers pass the full log and
// not just the entry that changed.
template <typename Entry>
void WriteLog(std::int32_t kind, const Entry* entries, std::int32_t count) {
    if (RecordStream* stream = RecordStream_Open(kind, 0, 0, RECORD_STREAM_REWRITE)) {
        RecordStream_Write(entries, count, stream);
        RecordStream_CloseVoid(stream);
    }
}

template <typename Entry>
std::int32_t ReadLog(std::int32_t kind, Entry* entries, std::int32_t capacity) {
    // Stays 0 when the stream does not open; the caller's array is then left as it was, which is
    // why SurpriseGift_LoadLogs clears it beforehand.
    std::int32_t n = 0;
    if (RecordStream* stream = RecordStream_Open(kind, 0, 0, RECORD_STREAM_READ)) {
        n = RecordStream_Read(entries, capacity, stream);
        RecordStream_CloseVoid(stream);
    }
    return n;
}

void WriteVisitLog() {
    WriteLog(SAVE_KIND_GIFT_LIST_B, gGiftVisitLog, gGiftVisitLogCount);
}

// False when the flash refused the bank, which then stays dirty for the next write; the user is
// told.
bool SealAndWriteBank() {
    Save_SealBank(3);
    return Save_WriteBankReported(3) >= 0;
}

// The game's side of a delivery whose cartridge has not taken its gift yet: the visit, the trainer
// log and the console's gift are recorded after the cartridge's write.
bool sConsoleSideOwed = false;

// The item index of a gift value below 256; -1 when the screen's table has none.
std::int32_t ItemIndexOf(std::uint16_t value) {
    for (std::int32_t i = 0; i < GIFT_ITEM_ENTRIES; ++i) {
        if (gGiftData.items[i].value == value) {
            return i;
        }
    }
    return -1;
}

// Decorations are numbered from GIFT_DECORATION_BASE and index their table directly, while items
// are searched by value. A value that neither table holds gives nullptr, so callers test the
// result before they read a rank.
const GiftEntry* EntryOf(std::uint16_t value) {
    if (value >= GIFT_DECORATION_BASE) {
        const std::int32_t n = value - GIFT_DECORATION_BASE;
        return n < kDecorations ? &gGiftData.decorations[n] : nullptr;
    }
    const std::int32_t i = ItemIndexOf(value);
    return i >= 0 ? &gGiftData.items[i] : nullptr;
}

// This player's visits, newest first.
std::int32_t PlayersVisits(const GiftVisitLogEntry** out) {
    // The log is kept oldest first, so walking it backwards gives the newest visit at out[0]. At
    // most one pointer is written per log entry, so out needs room for GIFT_VISIT_LOG_SLOTS. The
    // pointers lead into the log itself and go stale once SurpriseGift_AppendVisit shifts it.
    std::int32_t n = 0;
    for (std::int32_t i = gGiftVisitLogCount - 1; i >= 0; --i) {
        if (IsPlayers(gGiftVisitLog[i].trainerId, gGiftVisitLog[i].name)) {
            out[n++] = &gGiftVisitLog[i];
        }
    }
    return n;
}

// The visit, the trainer log and the console's gift, marked received when it is new for the save.
void RecordConsoleSide(std::int16_t day, std::int32_t firstToday) {
    // A player who declined earlier the same day is already in the visit log. firstToday is then
    // 0, and the visit is not entered a second time when the gift is accepted after all.
    if (firstToday != 0) {
        SurpriseGift_AppendVisit(day);
        WriteVisitLog();
    }
    SurpriseGift_UpdateTrainerLog(day);
    const std::uint16_t gift = gGiftConsoleGift;
    if (gift >= GIFT_DECORATION_BASE) {
        const std::int32_t n = gift - GIFT_DECORATION_BASE;
        // The flag is tested before it is set, because gGiftNewForSave must tell a first gift from
        // a repeated one. SurpriseGift_OutcomeScene later picks the item scenes by it.
        if (n < kDecorations && Save_GetGiftFlagB(n) == 0) {
            Save_SetGiftFlagB(n, 1);
            gGiftNewForSave = 1;
        }
    } else if (const std::int32_t i = ItemIndexOf(gift); i >= 0 && Save_GetGiftFlagA(i) == 0) {
        Save_SetGiftFlagA(i, 1);
        gGiftNewForSave = 1;
    }
}

} // namespace

uint16_t gGiftCartridgeGift = GIFT_FALLBACK_ITEM;
uint16_t gGiftConsoleGift = GIFT_FALLBACK_ITEM;
int32_t gGiftPlayerFlag;
// A value from 0 to 6 from SurpriseGift_ClassifyVisits, used by SurpriseGift_NextScene as an index
// into its table of scenes.
int32_t gGiftVisitPattern;
int32_t gGiftDelivered;
int32_t gGiftNewForSave;
GiftTrainerLogEntry gGiftTrainerLog[GIFT_TRAINER_LOG_SLOTS];
int32_t gGiftTrainerLogCount;
GiftVisitLogEntry gGiftVisitLog[GIFT_VISIT_LOG_SLOTS];
int32_t gGiftVisitLogCount;
// One flag per gift: the items in table order, then the 36 decorations starting at
// GIFT_ITEM_ENTRIES. SurpriseGift_LoadLogs fills it from the flags in the save.
uint8_t gGiftReceived[GIFT_ITEM_ENTRIES + 36];

extern "C" {

// Passing nullptr brings the real functions back. The pointer is kept and not the table, so a
// test's table must outlive its use.
void SurpriseGift_SetCartlinkForTests(const GiftCartlink* cartlink) {
    sCartlink = cartlink != nullptr ? cartlink : &kRealCartlink;
}

const GiftCartlink* SurpriseGift_Cartlink(void) {
    return sCartlink;
}

void SurpriseGift_LoadLogs(void) {
    // A visit of the screen starts with no delivery's game side owed.
    sConsoleSideOwed = false;
    std::memset(gGiftTrainerLog, 0, sizeof gGiftTrainerLog);
    std::memset(gGiftVisitLog, 0, sizeof gGiftVisitLog);
    ReadLog(SAVE_KIND_GIFT_LIST_A, gGiftTrainerLog, GIFT_TRAINER_LOG_SLOTS);
    ReadLog(SAVE_KIND_GIFT_LIST_B, gGiftVisitLog, GIFT_VISIT_LOG_SLOTS);
    // The counts come from the entries themselves: counting stops at the first slot with both a
    // zero trainer id and an empty name. The clearing above makes unread slots look like that, and
    // the logs must stay free of gaps, since entries behind an empty slot would not be counted.
    gGiftTrainerLogCount = 0;
    while (gGiftTrainerLogCount < GIFT_TRAINER_LOG_SLOTS &&
           (gGiftTrainerLog[gGiftTrainerLogCount].trainerId != 0 || gGiftTrainerLog[gGiftTrainerLogCount].name[0] != 0)) {
        ++gGiftTrainerLogCount;
    }
    gGiftVisitLogCount = 0;
    while (gGiftVisitLogCount < GIFT_VISIT_LOG_SLOTS &&
           (gGiftVisitLog[gGiftVisitLogCount].trainerId != 0 || gGiftVisitLog[gGiftVisitLogCount].name[0] != 0)) {
        ++gGiftVisitLogCount;
    }
    for (std::int32_t i = 0; i < GIFT_ITEM_ENTRIES; ++i) {
        gGiftReceived[i] = Save_GetGiftFlagA(i);
    }
    for (std::int32_t d = 0; d < kDecorations; ++d) {
        gGiftReceived[GIFT_ITEM_ENTRIES + d] = Save_GetGiftFlagB(d);
    }
}

void SurpriseGift_AppendVisit(int16_t day) {
    // A full log drops its oldest entry and moves the rest down by one, so the order stays oldest
    // first, as PlayersVisits needs. This changes memory only; WriteVisitLog puts it in the save's
    // records.
    if (gGiftVisitLogCount >= GIFT_VISIT_LOG_SLOTS) {
        std::memmove(&gGiftVisitLog[0], &gGiftVisitLog[1], sizeof(GiftVisitLogEntry) * (GIFT_VISIT_LOG_SLOTS - 1));
        gGiftVisitLogCount = GIFT_VISIT_LOG_SLOTS - 1;
    }
    GiftVisitLogEntry& e = gGiftVisitLog[gGiftVisitLogCount++];
    e.day = day;
    e.trainerId = gLabCartridgeCard.trainerId;
    CopyName(e.name);
}

// Keeps one entry per player, with the day of the latest delivery and the number of deliveries. A
// known player's entry is updated in place; a new one takes a free slot or, when the log is full,
// the slot with the fewest visits. SurpriseGift_VisitedOnDay relies on the day set here.
void SurpriseGift_UpdateTrainerLog(int16_t day) {
    GiftTrainerLogEntry* entry = nullptr;
    for (std::int32_t i = 0; i < gGiftTrainerLogCount; ++i) {
        if (IsPlayers(gGiftTrainerLog[i].trainerId, gGiftTrainerLog[i].name)) {
            entry = &gGiftTrainerLog[i];
            break;
        }
    }
    if (entry == nullptr) {
        if (gGiftTrainerLogCount < GIFT_TRAINER_LOG_SLOTS) {
            entry = &gGiftTrainerLog[gGiftTrainerLogCount++];
        } else {
            entry = &gGiftTrainerLog[0];
            for (GiftTrainerLogEntry& e : gGiftTrainerLog) {
                // The strict comparison keeps the earlier slot on a tie: with visits of 4, 2 and
                // 2, the second slot is given up.
                if (e.visits < entry->visits) {
                    entry = &e;
                }
            }
        }
        // A reused slot still holds the former player's number, so it starts again from 0 and the
        // step below makes it 1.
        entry->visits = 0;
    }
    entry->day = day;
    entry->trainerId = gLabCartridgeCard.trainerId;
    CopyName(entry->name);
    // The counter stops at 0xFFFF. Wrapping to 0 would make the most frequent visitor the first to
    // be replaced.
    if (entry->visits != 0xFFFF) {
        ++entry->visits;
    }
    WriteLog(SAVE_KIND_GIFT_LIST_A, gGiftTrainerLog, gGiftTrainerLogCount);
}

// Returns 1 once everything is stored, and 0 when the cartridge or the bank refused and the call
// has to be repeated. With recordOnly the visit alone is noted, and neither the trainer log nor
// the cartridge is touched. The first real attempt passes deliver as 1; a retry passes 0 and keeps
// the gifts already chosen.
int32_t SurpriseGift_Deliver(int16_t day, int32_t firstToday, int32_t recordOnly, int32_t deliver) {
    const std::int32_t port = gLabCartridgeCard.port;
    if (recordOnly != 0) {
        SurpriseGift_AppendVisit(day);
        WriteVisitLog();
        if (!SealAndWriteBank()) {
            return 0;
        }
        gGiftDelivered = 1;
        return 1;
    }
    std::int32_t result = 0;
    if (deliver != 0) {
        gGiftNewForSave = 0;
        // Set before the cartridge's write, so the debt outlasts a failed attempt and the retry,
        // which skips this branch, still records the game's side.
        sConsoleSideOwed = true;
        SurpriseGift_Prepare(port, &gGiftCartridgeGift, &gGiftConsoleGift, gGiftReceived + GIFT_ITEM_ENTRIES,
                             gGiftPlayerFlag);
        result = sCartlink->storeAll(port);
    } else {
        // A retry writes the cartridge again (the same bytes when it had taken them) and then
        // whatever the game's save still owes.
        result = sCartlink->storeAll(port);
        sCartlink->powerOff(port);
    }
    if (result == 0) {
        return 0;
    }
    // The game's visit log says today's gift is taken, so the game's side is recorded only once
    // the cartridge holds its gift: stopped between the two, the visit stays open and is given
    // again, rather than taken with nothing on the cartridge.
    if (sConsoleSideOwed) {
        RecordConsoleSide(day, firstToday);
        // Cleared before the bank is written: if that write fails, the records are already changed
        // in memory, and a retry that recorded them again would count the visit twice.
        sConsoleSideOwed = false;
    }
    if (!SealAndWriteBank()) {
        // The bank stays dirty: the retry writes it.
        return 0;
    }
    gGiftDelivered = 1;
    return 1;
}

int32_t SurpriseGift_IsNewTrainer(void) {
    for (std::int32_t i = 0; i < gGiftTrainerLogCount; ++i) {
        if (IsPlayers(gGiftTrainerLog[i].trainerId, gGiftTrainerLog[i].name)) {
            return 0;
        }
    }
    return 1;
}

// Asks the trainer log, which a declined gift does not enter, so it tells whether a gift was
// delivered that day. SurpriseGift_IsFirstVisitToday asks the visit log, where a decline counts
// too.
int32_t SurpriseGift_VisitedOnDay(int16_t day) {
    for (std::int32_t i = 0; i < gGiftTrainerLogCount; ++i) {
        const GiftTrainerLogEntry& e = gGiftTrainerLog[i];
        if (e.day == day && IsPlayers(e.trainerId, e.name)) {
            return 1;
        }
    }
    return 0;
}

int32_t SurpriseGift_IsFirstVisitToday(int16_t day) {
    for (std::int32_t i = 0; i < gGiftVisitLogCount; ++i) {
        const GiftVisitLogEntry& e = gGiftVisitLog[i];
        if (e.day == day && IsPlayers(e.trainerId, e.name)) {
            return 0;
        }
    }
    return 1;
}

// Sorts the player's past visits into seven patterns, by days since the latest ones; the first
// test that fits wins. On day 20, visits on 13 and 6 give 0, and 13 with another earlier day gives
// 1. A latest visit three or more days old gives 3 if nothing before it fits. Yesterday gives 4
// when the day before was visited too, otherwise 5. No visits, a visit today, or a single gap of
// two days gives 6.
int32_t SurpriseGift_ClassifyVisits(int16_t day) {
    const GiftVisitLogEntry* visits[GIFT_VISIT_LOG_SLOTS];
    const std::int32_t n = PlayersVisits(visits);
    if (n == 0) {
        return 6;
    }
    const auto age = [day, &visits](std::int32_t i) { return day - visits[i]->day; };
    if (age(0) == 7 && n > 1) {
        return age(1) == 14 ? 0 : 1;
    }
    if (age(0) > 1 && n >= 5) {
        bool inARow = true;
        // Five visits on consecutive days, now broken off: on day 22, visits on 20, 19, 18, 17 and
        // 16 give 2. A latest visit exactly seven days old has already been answered above.
        for (std::int32_t i = 1; i <= 4; ++i) {
            inARow = inARow && visits[i]->day == visits[0]->day - i;
        }
        if (inARow) {
            return 2;
        }
    }
    if (age(0) >= 3) {
        return 3;
    }
    if (age(0) == 1) {
        return n > 1 && age(1) == 2 ? 4 : 5;
    }
    return 6;
}

int32_t SurpriseGift_CountCartridgeDecorations(void) {
    std::int32_t n = 0;
    for (std::int32_t d = 0; d < kDecorations; ++d) {
        n += Cartlink_TestSaveBit(gLabCartridgeCard.port, gGiftData.decorationFlags[d]) != 0 ? 1 : 0;
    }
    return n;
}

int32_t SurpriseGift_CountReceivedDecorations(void) {
    std::int32_t n = 0;
    for (std::int32_t d = 0; d < kDecorations; ++d) {
        n += gGiftReceived[GIFT_ITEM_ENTRIES + d] != 0 ? 1 : 0;
    }
    return n;
}

// Does not return nullptr: a decoration beyond the table or a missing name becomes an empty
// string, so the result can go straight into a message argument.
const char* SurpriseGift_GiftName(uint16_t value) {
    const char* name = nullptr;
    if (value >= GIFT_DECORATION_BASE) {
        const std::int32_t n = value - GIFT_DECORATION_BASE;
        name = n < kDecorations ? Message_Get(kDecorationNames, gGiftData.decorationNames[n]) : nullptr;
    } else {
        name = Item_GetName(value);
    }
    return name != nullptr ? name : "";
}

int32_t SurpriseGift_IsRareGift(void) {
    const GiftEntry* e = EntryOf(gGiftConsoleGift);
    return e != nullptr && e->rank < kRareRank ? 1 : 0;
}

// Draws one gift from both tables and puts its name in the hint slot; returns 0 and leaves the
// slot alone when nothing qualifies. With received at 0 it draws among gifts not yet had,
// otherwise among those had, leaving out the gift just given.
int32_t SurpriseGift_PickHint(int32_t received) {
    std::uint16_t candidates[GIFT_ITEM_ENTRIES + kDecorations];
    std::int32_t n = 0;
    const auto consider = [&](const GiftEntry* table, std::int32_t count, const std::uint8_t* flags) {
        std::int32_t first = 0;
        // Skips just the leading run of ranks 3 and up. From the first rarer entry on, the rest of
        // the table is considered whatever its rank, so the order of the table matters here.
        while (first < count && table[first].rank >= kRareRank) {
            ++first;
        }
        for (std::int32_t i = first; i < count; ++i) {
            const std::uint16_t value = table[i].value;
            const bool got = flags[i] != 0;
            // The gift that has a scene of its own, 31, is not hinted at as missing unless the
            // player's flag is set.
            const bool take = received == 0 ? !got && (value != GIFT_VALUE_SCENE_31 || gGiftPlayerFlag != 0)
                                            : got && value != gGiftConsoleGift;
            if (take) {
                candidates[n++] = value;
            }
        }
    };
    consider(gGiftData.items, GIFT_ITEM_ENTRIES, gGiftReceived);
    consider(gGiftData.decorations, kDecorations, gGiftReceived + GIFT_ITEM_ENTRIES);
    if (n == 0) {
        return 0;
    }
    Message_SetArgString(kHintSlot, SurpriseGift_GiftName(candidates[LabLib_Random(static_cast<std::uint32_t>(n))]));
    return 1;
}

// Scene 10 stands unless a draw changes it. A rare gift gets 52 on one draw in three; failing
// that, two of five draws ask for a hint, and a hint without candidates leaves 10 in place.
void SurpriseGift_ChooseReply(int32_t* out) {
    *out = 10;
    if (SurpriseGift_IsRareGift() != 0 && LabLib_Random(3) == 0) {
        *out = 52;
        return;
    }
    const std::uint32_t r = LabLib_Random(5);
    if (r == 1 && SurpriseGift_PickHint(0) != 0) {
        *out = 51;
    } else if (r == 0 && SurpriseGift_PickHint(1) != 0) {
        *out = 50;
    }
}

// The two special gifts come first and count whether the cartridge or the console got them, 31
// ahead of 30. When the console's gift has no entry or a rank outside 1 to 4, out is left
// untouched, so the caller must preset it.
void SurpriseGift_OutcomeScene(int32_t* out) {
    if (gGiftCartridgeGift == GIFT_VALUE_SCENE_31 || gGiftConsoleGift == GIFT_VALUE_SCENE_31) {
        *out = 31;
        return;
    }
    if (gGiftCartridgeGift == GIFT_VALUE_SCENE_30 || gGiftConsoleGift == GIFT_VALUE_SCENE_30) {
        *out = 30;
        return;
    }
    Message_SetArgString(kHintSlot, SurpriseGift_GiftName(gGiftConsoleGift));
    const GiftEntry* e = EntryOf(gGiftConsoleGift);
    if (e == nullptr || e->rank < 1 || e->rank > 4) {
        return;
    }
    // Per rank: a decoration, an item new for the save, an item it had.
    static constexpr std::int32_t kScenes[4][3] = {{45, 38, 39}, {44, 36, 37}, {43, 34, 35}, {42, 32, 33}};
    // Ranks start at 1 and rows at 0. An item of rank 2 that is new for the save reads row 1,
    // column 1, which is scene 36.
    const auto& scenes = kScenes[e->rank - 1];
    if (gGiftConsoleGift >= GIFT_DECORATION_BASE) {
        *out = scenes[0];
    } else {
        *out = gGiftNewForSave != 0 ? scenes[1] : scenes[2];
    }
}

} // extern "C"
