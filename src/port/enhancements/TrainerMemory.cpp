// The trainer memory: the store the battle tracker fills, its Speed arithmetic and its file.
//
//   Speed arithmetic ... Stat_Compute, SpeedModel_*, SpeedRange_*
//   Store .............. find-or-add, SetTeam, NoteMove/Item/Speed
//   File ............... Serialize/Parse, Load/Save, the whole-file helpers
//   Entry points ....... TrainerMemory_GetPath/Get/Save

#include "port/enhancements/TrainerMemory.h"

#include "port/enhancements/EnhancementSettings.h"
#include "port/runtime/SaveDevices.h"

#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/RegularFile.h"

#include <zlib.h>

#include "LittleEndian.h"
#include "StoreFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <cerrno>

// Callers pass team entries as an array, so padding or a new field that changes their size stops
// the build here.
static_assert(sizeof(TrainerMemoryTeamEntry) == 10);

namespace {

using namespace Port::Enhancements;

// In a record the key, flags and card count take the first 8 bytes, six cards of 16 reach to 104,
// the name to 136, the stat experience bounds to 160 and the items to 172. The two shorter sizes
// below are the same layout ending after the name or after the bounds, so older fields must keep
// their places.
constexpr std::size_t kMemoryRecordSize = 172;
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kOldestRecordSize = 136;
constexpr std::size_t kStatExpRecordSize = 160;
constexpr int kMaxCards = 6;

// Created by the first TrainerMemory_Get and kept until ResetTrainerMemoryForTests.
TrainerMemoryStore* sStore = nullptr;
// The file could not be read and stays as it is: nothing is saved over it in this run.
bool sFileKept = false;
constexpr const char kMemoryContents[] = "the trainer memory's changes";
std::string* sPath = nullptr;

// ---- Speed helpers ---------------------------------------------------------------------------------

// The smallest r in 1..255 whose square reaches the value; 255 when none does.
std::uint32_t StatExpRoot(std::uint32_t statExp) {
    // 254 squared is 64516, and everything above it gets 255. Without this exit 65535 would climb
    // to 256 in the loop below.
    if (statExp > 254u * 254u) {
        return 255;
    }
    auto r = static_cast<std::uint32_t>(std::sqrt(static_cast<double>(statExp)));
    // The root is cut to a whole number and may be too small: 10 gives 3, whose square 9 falls
    // short, so r becomes 4. The second loop corrects a root that came out too large. An input of
    // 0 ends as 1.
    while (r * r < statExp) {
        ++r;
    }
    while (r > 1 && (r - 1) * (r - 1) >= statExp) {
        --r;
    }
    return std::max<std::uint32_t>(r, 1);
}

std::uint32_t ClampStatExp(std::uint32_t x, std::uint32_t a, std::uint32_t b) {
    return std::min(std::max(x, a), b);
}

// The smallest s in 0..65535 whose stat passes the test, 65536 when none does.
template <typename Test>
std::uint32_t SearchStatExp(Test passes) {
    // A binary search, so the test has to be false up to some value and true from there on. `high`
    // starts one past the largest value and is still there at the end when no value passes.
    std::uint32_t low = 0;
    std::uint32_t high = 65536;
    while (low < high) {
        const std::uint32_t mid = (low + high) / 2;
        if (passes(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    return low;
}

// ---- Store helpers ---------------------------------------------------------------------------------

TrainerMemoryKey KeyOf(const TrainerMemoryRecord& record) {
    // Only 40 bits make up a key: the low 32 and the trainer byte above them.
    return static_cast<TrainerMemoryKey>(record.keyLow) | static_cast<TrainerMemoryKey>(record.trainer) << 32;
}

// The bounds 0 to 0xFFFF say that nothing is known. A card that was merely zeroed would claim a
// stat experience of exactly 0.
TrainerMemoryCard FreshCard() {
    TrainerMemoryCard card{};
    card.statExpHigh = 0xFFFF;
    return card;
}

// Adding a record may move the whole array, so record and card pointers obtained earlier are
// invalid after a call that adds one. Null means that memory ran out.
TrainerMemoryRecord* FindOrAddRecord(TrainerMemoryStore* store, TrainerMemoryKey key) {
    if (TrainerMemoryRecord* found = TrainerMemoryStore_Find(store, key)) {
        return found;
    }
    if (store->count == store->capacity) {
        const std::size_t capacity = store->capacity == 0 ? 32 : store->capacity * 2;
        // The result goes into its own variable first: when realloc fails, the old array is still
        // valid and the store stays unchanged. The capacity goes from 0 to 32 and then doubles.
        void* grown = std::realloc(store->records, capacity * sizeof(TrainerMemoryRecord));
        if (grown == nullptr) {
            return nullptr;
        }
        store->records = static_cast<TrainerMemoryRecord*>(grown);
        store->capacity = capacity;
    }
    TrainerMemoryRecord* record = &store->records[store->count++];
    *record = TrainerMemoryRecord{};
    record->keyLow = static_cast<std::uint32_t>(key);
    record->trainer = static_cast<std::uint8_t>(key >> 32);
    store->dirty = 1;
    return record;
}

// Takes the null that FindOrAddRecord may return, so the two calls can be nested. Species 0 marks
// no card, and a seventh species is refused because the record has room for six.
TrainerMemoryCard* FindOrAddCard(TrainerMemoryStore* store, TrainerMemoryRecord* record,
                                 std::uint8_t species) {
    if (record == nullptr || species == 0) {
        return nullptr;
    }
    if (TrainerMemoryCard* card = TrainerMemoryRecord_FindCard(record, species)) {
        return card;
    }
    if (record->cardCount >= kMaxCards) {
        return nullptr;
    }
    TrainerMemoryCard* card = &record->cards[record->cardCount++];
    *card = FreshCard();
    card->species = species;
    store->dirty = 1;
    return card;
}

// The way in for the Mark and Note functions. It creates the record and the card as needed, even
// if the caller then finds nothing to note.
TrainerMemoryCard* CardFor(TrainerMemoryStore* store, TrainerMemoryKey key, std::uint8_t species) {
    if (store == nullptr || species == 0) {
        return nullptr;
    }
    return FindOrAddCard(store, FindOrAddRecord(store, key), species);
}

// ---- File helpers ----------------------------------------------------------------------------------

void WriteRecord(std::uint8_t* p, const TrainerMemoryRecord& record) {
    // The buffer has to be zeroed beforehand: byte 7 and the places of unused cards are not
    // written here.
    PutLe32(p, record.keyLow);
    p[4] = record.trainer;
    p[5] = record.flags;
    p[6] = record.cardCount;
    for (int k = 0; k < std::min<int>(record.cardCount, kMaxCards); ++k) {
        const TrainerMemoryCard& card = record.cards[k];
        std::uint8_t* c = p + 8 + 16 * k;
        c[0] = card.species;
        c[1] = card.level;
        c[2] = card.movesSeen;
        c[3] = card.flags;
        for (int n = 0; n < 4; ++n) {
            PutLe16(c + 4 + 2 * n, static_cast<std::uint16_t>(card.moves[n]));
        }
        PutLe16(c + 12, card.speedLow);
        PutLe16(c + 14, card.speedHigh);
        // Bounds and items lie in blocks behind the name, not inside the 16-byte cards. For card 2
        // the bounds are at 144 and 146 and the item is at 164.
        PutLe16(p + 136 + 4 * k, card.statExpLow);
        PutLe16(p + 138 + 4 * k, card.statExpHigh);
        PutLe16(p + 160 + 2 * k, static_cast<std::uint16_t>(card.item));
    }
    std::memcpy(p + 104, record.name, sizeof record.name);
}

// Reads one record of `recordSize` bytes, at least 136, into the store. A key that occurs twice in
// the file ends up in one record, with the values of the later one. Returns false only when memory
// runs out.
bool ReadRecord(TrainerMemoryStore* store, const std::uint8_t* p, std::size_t recordSize) {
    const TrainerMemoryKey key = GetLe32(p) | static_cast<TrainerMemoryKey>(p[4]) << 32;
    TrainerMemoryRecord* record = FindOrAddRecord(store, key);
    if (record == nullptr) {
        return false;
    }
    record->flags = p[5];
    // The count comes from the file, so it is capped before it serves as an array bound.
    record->cardCount = std::min<std::uint8_t>(p[6], kMaxCards);
    for (int k = 0; k < record->cardCount; ++k) {
        TrainerMemoryCard& card = record->cards[k];
        const std::uint8_t* c = p + 8 + 16 * k;
        card.species = c[0];
        card.level = c[1];
        card.movesSeen = c[2];
        card.flags = c[3];
        for (int n = 0; n < 4; ++n) {
            card.moves[n] = static_cast<std::int16_t>(GetLe16(c + 4 + 2 * n));
        }
        card.speedLow = GetLe16(c + 12);
        card.speedHigh = GetLe16(c + 14);
        // A record too short for these fields gets the values of a fresh card: bounds of 0 to
        // 0xFFFF and no item.
        card.statExpLow = recordSize >= kStatExpRecordSize ? GetLe16(p + 136 + 4 * k) : 0;
        card.statExpHigh = recordSize >= kStatExpRecordSize ? GetLe16(p + 138 + 4 * k) : 0xFFFF;
        card.item = recordSize >= kMemoryRecordSize ? static_cast<std::int16_t>(GetLe16(p + 160 + 2 * k)) : 0;
    }
    std::memcpy(record->name, p + 104, sizeof record->name);
    // The bytes in the file need not end with a zero, so one is put there.
    record->name[sizeof record->name - 1] = 0;
    return true;
}

// Flushes the folder holding the path, so that a rename survives a crash.
} // namespace

extern "C" {

// ---- Speed arithmetic ------------------------------------------------------------------------------

int32_t Stat_Compute(int32_t base, int32_t dv, uint32_t statExp, int32_t level) {
    // Base 100, dv 15 and stat experience 65535 at level 50: the root is 255, a quarter of it 63,
    // the sum 63 + 200 + 30 = 293, half of that 146, and the result 151. The divisions round down,
    // and the order of the operations decides the result.
    const std::uint32_t r = StatExpRoot(statExp);
    const std::uint32_t g =
        (r / 4 + 2u * static_cast<std::uint8_t>(base) + 2u * static_cast<std::uint8_t>(dv)) *
        static_cast<std::uint8_t>(level) / 100;
    // From 994 on, adding 5 would reach 999 or more, so the result stops there.
    return g < 994 ? static_cast<std::int32_t>(g + 5) : 999;
}

uint32_t SpeedRange_Make(uint16_t low, uint16_t high) {
    return low | static_cast<std::uint32_t>(high) << 16;
}

uint16_t SpeedRange_Low(uint32_t range) {
    return static_cast<std::uint16_t>(range);
}

uint16_t SpeedRange_High(uint32_t range) {
    return static_cast<std::uint16_t>(range >> 16);
}

uint32_t SpeedRange_Exact(uint16_t speed) {
    return SpeedRange_Make(speed, speed);
}

// The order of the arguments matters: when the ranges do not overlap, `b` wins. 110-151 with
// 105-130 gives 110-130, while 110-151 with 160-170 gives 160-170. TrainerMemoryStore_NoteSpeed
// passes the new observation as `b`.
uint32_t SpeedRange_Intersect(uint32_t a, uint32_t b) {
    const std::uint16_t low = std::max(SpeedRange_Low(a), SpeedRange_Low(b));
    const std::uint16_t high = std::min(SpeedRange_High(a), SpeedRange_High(b));
    return high < low ? b : SpeedRange_Make(low, high);
}

// The lowest and highest Speed possible when neither the dv nor the stat experience is known. Base
// 100 at level 50 gives 105 to 151.
uint32_t SpeedModel_FullRange(int32_t baseSpeed, int32_t level) {
    return SpeedRange_Make(static_cast<std::uint16_t>(Stat_Compute(baseSpeed, 0, 0, level)),
                           static_cast<std::uint16_t>(Stat_Compute(baseSpeed, 15, 0xFFFF, level)));
}

// Like SpeedModel_FullRange, but with known bounds for the stat experience. If the lower bound
// exceeds the upper, the upper one serves for both.
uint32_t SpeedModel_RangeFor(int32_t baseSpeed, int32_t level, uint16_t statExpLow, uint16_t statExpHigh) {
    return SpeedRange_Make(
        static_cast<std::uint16_t>(Stat_Compute(baseSpeed, 0, std::min(statExpLow, statExpHigh), level)),
        static_cast<std::uint16_t>(Stat_Compute(baseSpeed, 15, statExpHigh, level)));
}

// Carries a Speed range over to new stat experience bounds. For each dv it finds the stat
// experience that explains the range under the old bounds, moves it into the new ones and computes
// the Speed again; the result spans the dvs that fit.
uint32_t SpeedModel_Reproject(uint32_t range, int32_t baseSpeed, int32_t level, uint16_t oldLow,
                              uint16_t oldHigh, uint16_t newLow, uint16_t newHigh) {
    const std::int32_t wantLow = SpeedRange_Low(range);
    const std::int32_t wantHigh = SpeedRange_High(range);
    std::int32_t resultLow = 0x7FFFFFFF;
    std::int32_t resultHigh = -1;
    for (std::int32_t dv = 0; dv < 16; ++dv) {
        const auto stat = [&](std::uint32_t s) {
            // The search runs over all of 0 to 65535 while the value is held inside the old
            // bounds. An end that the range does not limit thus stays at 0 or 65535 and later
            // opens out to the new bound.
            return Stat_Compute(baseSpeed, dv, ClampStatExp(s, oldLow, oldHigh), level);
        };
        // `lo` is the first value that is fast enough and `hi` the first that is too fast, so lo
        // to hi - 1 fits. This dv is ruled out if nothing is fast enough, if even 0 is too fast,
        // or if the span is empty.
        const std::uint32_t lo = SearchStatExp([&](std::uint32_t s) { return stat(s) >= wantLow; });
        const std::uint32_t hi = SearchStatExp([&](std::uint32_t s) { return stat(s) > wantHigh; });
        if (lo > 65535 || hi == 0 || hi - 1 < lo) {
            continue;
        }
        // Base 100, level 100, range 235-235 and old bounds 0 to 0: only dv 15 gives 235, and for
        // it lo is 0 and hi - 1 is 65535. With new bounds of 2500 to 2500 the root is 50, a
        // quarter of it 12, and the range becomes 247-247.
        resultLow =
            std::min(resultLow, Stat_Compute(baseSpeed, dv, ClampStatExp(lo, newLow, newHigh), level));
        resultHigh =
            std::max(resultHigh, Stat_Compute(baseSpeed, dv, ClampStatExp(hi - 1, newLow, newHigh), level));
    }
    if (resultHigh >= resultLow) {
        return SpeedRange_Make(static_cast<std::uint16_t>(resultLow), static_cast<std::uint16_t>(resultHigh));
    }
    // No dv explains the old range, so it is given up for the widest one the new bounds allow.
    return SpeedModel_RangeFor(baseSpeed, level, newLow, newHigh);
}

// ---- Store -----------------------------------------------------------------------------------------

TrainerMemoryStore* TrainerMemoryStore_Create(void) {
    // calloc makes an empty, clean store without an array; the first record allocates that. The
    // array and the store are two allocations, each to be freed.
    return static_cast<TrainerMemoryStore*>(std::calloc(1, sizeof(TrainerMemoryStore)));
}

size_t TrainerMemoryStore_Count(const TrainerMemoryStore* store) {
    return store != nullptr ? store->count : 0;
}

int TrainerMemoryStore_IsDirty(const TrainerMemoryStore* store) {
    return store != nullptr ? store->dirty : 0;
}

// The mask cuts the key to the 40 bits a record keeps. Without it a key with higher bits set would
// never be found, and each call would add another record.
TrainerMemoryRecord* TrainerMemoryStore_Find(TrainerMemoryStore* store, TrainerMemoryKey key) {
    if (store == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < store->count; ++i) {
        if (KeyOf(store->records[i]) == (key & 0xFFFFFFFFFFull)) {
            return &store->records[i];
        }
    }
    return nullptr;
}

// Returns the first match, so of two cards with the same species only the earlier one is reached
// through the species.
TrainerMemoryCard* TrainerMemoryRecord_FindCard(TrainerMemoryRecord* record, uint8_t species) {
    if (record == nullptr || species == 0) {
        return nullptr;
    }
    for (int k = 0; k < std::min<int>(record->cardCount, kMaxCards); ++k) {
        if (record->cards[k].species == species) {
            return &record->cards[k];
        }
    }
    return nullptr;
}

// Each bit of movesSeen belongs to the move slot of the same number; knowing a move is not the
// same as having seen it.
int TrainerMemoryCard_IsMoveSeen(const TrainerMemoryCard* card, int32_t move) {
    if (card == nullptr || move == 0) {
        return 0;
    }
    for (int n = 0; n < 4; ++n) {
        if (card->moves[n] == move && (card->movesSeen & (1u << n)) != 0) {
            return 1;
        }
    }
    return 0;
}

// Replaces the trainer's cards by the given team and carries over what was learnt about each
// species. `entries` must hold the first `n` entries, of which at most six are read; an `n` of 0
// leaves the record without cards.
void TrainerMemoryStore_SetTeam(TrainerMemoryStore* store, TrainerMemoryKey key,
                                const TrainerMemoryTeamEntry* entries, int32_t n) {
    TrainerMemoryRecord* record = store != nullptr ? FindOrAddRecord(store, key) : nullptr;
    if (record == nullptr) {
        return;
    }
    // The new cards are written over the old ones in the same array, so the old ones are copied
    // first.
    TrainerMemoryCard old[kMaxCards];
    std::memcpy(old, record->cards, sizeof old);
    const int oldCount = std::min<int>(record->cardCount, kMaxCards);
    record->cardCount = 0;
    for (int i = 0; i < std::min(n, kMaxCards); ++i) {
        const TrainerMemoryTeamEntry& entry = entries[i];
        // An empty entry is skipped without leaving a gap, so a card's index can be lower than its
        // entry's.
        if (entry.species == 0) {
            continue;
        }
        TrainerMemoryCard& card = record->cards[record->cardCount++];
        card = FreshCard();
        card.species = entry.species;
        card.level = entry.level;
        for (int m = 0; m < 4; ++m) {
            card.moves[m] = static_cast<std::int16_t>(entry.moves[m]);
        }
        const TrainerMemoryCard* before = nullptr;
        for (int k = 0; k < oldCount && before == nullptr; ++k) {
            if (old[k].species == entry.species) {
                before = &old[k];
            }
        }
        if (before == nullptr) {
            continue;
        }
        card.flags = before->flags;
        card.speedLow = before->speedLow;
        card.speedHigh = before->speedHigh;
        card.statExpLow = before->statExpLow;
        card.statExpHigh = before->statExpHigh;
        card.item = before->item;
        // A Speed estimate belongs to the level it was made at.
        if (before->level != 0 && before->level != entry.level) {
            card.flags &= ~1u;
        }
        // Matched by move and not by slot: a seen move stays seen when it has changed places, and
        // one that left the team is forgotten.
        for (int m = 0; m < 4; ++m) {
            if (card.moves[m] != 0 && TrainerMemoryCard_IsMoveSeen(before, card.moves[m])) {
                card.movesSeen |= static_cast<std::uint8_t>(1u << m);
            }
        }
    }
    record->flags |= 3;
    store->dirty = 1;
}

void TrainerMemoryStore_SetName(TrainerMemoryStore* store, TrainerMemoryKey key, const char* text) {
    TrainerMemoryRecord* record = store != nullptr ? FindOrAddRecord(store, key) : nullptr;
    if (record == nullptr || text == nullptr) {
        return;
    }
    std::uint8_t name[32] = {};
    for (std::size_t i = 0; i < sizeof name && text[i] != '\0'; ++i) {
        name[i] = static_cast<std::uint8_t>(text[i]);
    }
    // The local name is zero behind the text, so the whole field can be compared, and setting the
    // same name again does not make the store dirty.
    if (std::memcmp(name, record->name, sizeof name) != 0) {
        std::memcpy(record->name, name, sizeof name);
        store->dirty = 1;
    }
}

void TrainerMemoryStore_MarkCardSeen(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species,
                                     uint8_t level) {
    TrainerMemoryCard* card = CardFor(store, key, species);
    if (card == nullptr) {
        return;
    }
    // The level is filled in only while it is unknown; a level already on the card stays.
    if (card->level == 0 && level != 0) {
        card->level = level;
        store->dirty = 1;
    }
    if ((card->flags & 2) == 0) {
        card->flags |= 2;
        store->dirty = 1;
    }
}

// Records that a mon used a move. A slot that already holds the move is preferred, so the second
// search runs only when the first found none.
void TrainerMemoryStore_NoteMove(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species,
                                 int32_t move) {
    TrainerMemoryCard* card = CardFor(store, key, species);
    if (card == nullptr || move == 0) {
        return;
    }
    int slot = -1;
    for (int n = 0; n < 4 && slot < 0; ++n) {
        if (card->moves[n] == move) {
            slot = n;
        }
    }
    // Takes the first empty slot. If all four hold other moves, `slot` stays -1 and the move is
    // dropped.
    for (int n = 0; n < 4 && slot < 0; ++n) {
        if (card->moves[n] == 0) {
            slot = n;
            card->moves[n] = static_cast<std::int16_t>(move);
            store->dirty = 1;
        }
    }
    if (slot >= 0 && (card->movesSeen & (1u << slot)) == 0) {
        card->movesSeen |= static_cast<std::uint8_t>(1u << slot);
        store->dirty = 1;
    }
}

void TrainerMemoryStore_NoteItem(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species,
                                 int32_t item) {
    TrainerMemoryCard* card = CardFor(store, key, species);
    // Item 0 means that nothing was observed, so it does not erase an item noted before.
    if (card == nullptr || item == 0 || card->item == item) {
        return;
    }
    card->item = static_cast<std::int16_t>(item);
    store->dirty = 1;
}

// Merges an observed Speed range with the one on the card. `statExpLow` and `statExpHigh` are the
// bounds that the observation was made under, and they are stored along with the result.
void TrainerMemoryStore_NoteSpeed(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species,
                                  int32_t baseSpeed, uint32_t range, uint16_t statExpLow,
                                  uint16_t statExpHigh) {
    TrainerMemoryCard* card = CardFor(store, key, species);
    if (card == nullptr) {
        return;
    }
    std::uint32_t merged = range;
    if ((card->flags & 1) != 0) {
        // The stored range may belong to other bounds, so it is carried over to the new ones
        // before the two are intersected. The return value can be ignored because the flag was
        // tested just above.
        std::uint32_t stored = 0;
        TrainerMemoryCard_SpeedFor(card, baseSpeed, statExpLow, statExpHigh, &stored);
        merged = SpeedRange_Intersect(stored, range);
        // Nothing new was learnt, so the store is not marked dirty and no save follows from this
        // call.
        if (merged == SpeedRange_Make(card->speedLow, card->speedHigh) && statExpLow == card->statExpLow &&
            statExpHigh == card->statExpHigh) {
            return;
        }
    }
    card->speedLow = SpeedRange_Low(merged);
    card->speedHigh = SpeedRange_High(merged);
    card->statExpLow = statExpLow;
    card->statExpHigh = statExpHigh;
    card->flags |= 1;
    store->dirty = 1;
}

// Gives the card's range for the wanted bounds and leaves the card as it is. `range` is written
// only when the result is 1.
int TrainerMemoryCard_SpeedFor(const TrainerMemoryCard* card, int32_t baseSpeed, uint16_t statExpLow,
                               uint16_t statExpHigh, uint32_t* range) {
    if (card == nullptr || (card->flags & 1) == 0) {
        return 0;
    }
    const std::uint32_t stored = SpeedRange_Make(card->speedLow, card->speedHigh);
    *range = card->statExpLow == statExpLow && card->statExpHigh == statExpHigh
                 ? stored
                 : SpeedModel_Reproject(stored, baseSpeed, card->level, card->statExpLow, card->statExpHigh,
                                        statExpLow, statExpHigh);
    return 1;
}

// Looks up without adding, so forgetting an unknown trainer or species creates nothing. The bounds
// return to those of a fresh card.
void TrainerMemoryStore_ForgetSpeed(TrainerMemoryStore* store, TrainerMemoryKey key, uint8_t species) {
    TrainerMemoryCard* card = TrainerMemoryRecord_FindCard(TrainerMemoryStore_Find(store, key), species);
    if (card == nullptr || (card->flags & 1) == 0) {
        return;
    }
    card->flags &= ~1u;
    card->speedLow = 0;
    card->speedHigh = 0;
    card->statExpLow = 0;
    card->statExpHigh = 0xFFFF;
    store->dirty = 1;
}

// ---- File ------------------------------------------------------------------------------------------

uint32_t TrainerMemory_Crc32(const uint8_t* bytes, size_t length) {
    // zlib counts a length in uInt, which can be narrower than size_t, so long input is fed in
    // pieces of at most 1 GiB with the running checksum passed along.
    uLong crc = crc32(0L, Z_NULL, 0);
    while (length > 0) {
        const uInt chunk = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
        crc = crc32(crc, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

// Builds the whole file in one allocation, which passes to the caller. On failure the result is 0
// and `*out` is null. `store` must not be null.
size_t TrainerMemoryStore_Serialize(const TrainerMemoryStore* store, uint8_t** out) {
    *out = nullptr;
    const std::size_t count = store->count;
    // A header of 12 bytes, the records, and 4 bytes of checksum: two trainers make 2 * 172 + 16 =
    // 360. calloc supplies the zeros that WriteRecord relies on.
    const std::size_t size = count * kMemoryRecordSize + kHeaderSize + 4;
    auto* bytes = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (bytes == nullptr) {
        return 0;
    }
    std::memcpy(bytes, "QZTM", 4);
    PutLe16(bytes + 4, 1);
    PutLe16(bytes + 6, kMemoryRecordSize);
    PutLe32(bytes + 8, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        WriteRecord(bytes + kHeaderSize + i * kMemoryRecordSize, store->records[i]);
    }
    // Written last, since it covers each byte before it.
    PutLe32(bytes + size - 4, TrainerMemory_Crc32(bytes, size - 4));
    *out = bytes;
    return size;
}

// Returns 0 on success, -2 when the bytes are not a valid file and -1 when memory runs out. After
// either failure the store is empty and not dirty.
int TrainerMemoryStore_Parse(TrainerMemoryStore* store, const uint8_t* bytes, size_t size) {
    store->count = 0;
    store->dirty = 0;
    if (size < 16 || std::memcmp(bytes, "QZTM", 4) != 0 || GetLe16(bytes + 4) != 1) {
        return -2;
    }
    // The file states its own record size, which lets shorter records be read. Bytes of a longer
    // record beyond the known fields are ignored.
    const std::size_t recordSize = GetLe16(bytes + 6);
    const std::size_t count = GetLe32(bytes + 8);
    // Testing the count by division first means that the product in the next test cannot overflow.
    // Together they demand the exact size, so cut-off files and trailing bytes are both refused.
    if (recordSize < kOldestRecordSize || count > (size - 16) / recordSize ||
        size != count * recordSize + 16) {
        return -2;
    }
    if (GetLe32(bytes + size - 4) != TrainerMemory_Crc32(bytes, size - 4)) {
        return -2;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!ReadRecord(store, bytes + kHeaderSize + i * recordSize, recordSize)) {
            store->count = 0;
            store->dirty = 0;
            return -1;
        }
    }
    // Adding records marked the store dirty, but at this point it matches the file.
    store->dirty = 0;
    return 0;
}

// Returns 0 with a buffer the caller has to free, 1 when there is no file, ENH_FILE_UNOPENABLE
// when something is there that is to stay untouched, and -1 when reading or allocating failed.
// `*out` is null unless the result is 0.
int Enh_ReadWholeFile(const char* path, uint8_t** out, size_t* size) {
    *out = nullptr;
    *size = 0;
    std::vector<std::uint8_t> file;
    const Kit::RegularFileRead read =
        Kit::ReadRegularFile(path, static_cast<std::uint64_t>(ENH_LARGEST_STORE_FILE), file);
    switch (read.status) {
    case Kit::RegularFileStatus::Read:
        break;
    case Kit::RegularFileStatus::Missing:
        // Only a file that does not exist is missing: anything else there is the user's, and kept.
        return 1;
    // For the unopenable cases errno carries the reason alongside the result.
    case Kit::RegularFileStatus::CannotOpen:
        errno = read.error;
        return ENH_FILE_UNOPENABLE;
    case Kit::RegularFileStatus::Folder:
        errno = EISDIR;
        return ENH_FILE_UNOPENABLE;
    // No system error describes this case, so errno is cleared and an older value cannot pass for
    // the reason.
    case Kit::RegularFileStatus::NotRegular:
        errno = 0;
        return ENH_FILE_UNOPENABLE;
    case Kit::RegularFileStatus::TooLarge:
        // No store grows this large: whatever it is, it is kept as it stands, not read nor moved.
        errno = EFBIG;
        return ENH_FILE_UNOPENABLE;
    case Kit::RegularFileStatus::ReadFailed:
        return -1;
    }
    // malloc(0) may return null, which would look like a failure; asking for at least one byte
    // lets an empty file succeed.
    auto* bytes = static_cast<std::uint8_t*>(std::malloc(std::max<std::size_t>(file.size(), 1)));
    if (bytes == nullptr) {
        return -1;
    }
    std::memcpy(bytes, file.data(), file.size());
    *out = bytes;
    *size = file.size();
    return 0;
}

int Enh_WriteFileAtomic(const char* path, const uint8_t* bytes, size_t size) {
    return Kit::WriteFileAtomically(path, bytes, size) ? 0 : -1;
}

int TrainerMemoryStore_Load(TrainerMemoryStore* store, const char* path) {
    return LoadStoreFile(store, path, TrainerMemoryStore_Parse);
}

int TrainerMemoryStore_Save(TrainerMemoryStore* store, const char* path) {
    return SaveStoreFile(store, path, TrainerMemoryStore_Serialize);
}

// ---- Entry points ----------------------------------------------------------------------------------

const char* TrainerMemory_GetPath(void) {
    if (sPath == nullptr) {
        sPath = new std::string(Port_FlashFilePath() + ".memory");
    }
    return sPath->c_str();
}

// Loads the file once, on the first call; later calls return the same store whatever became of the
// load. Null only when the store itself could not be allocated.
TrainerMemoryStore* TrainerMemory_Get(void) {
    if (sStore == nullptr) {
        sStore = TrainerMemoryStore_Create();
        if (sStore == nullptr) {
            return nullptr;
        }
        const int loaded = TrainerMemoryStore_Load(sStore, TrainerMemory_GetPath());
        // The file is left where it is and saving is turned off for this run, since a save would
        // replace it. The game goes on with the store in memory.
        if (loaded == ENH_FILE_UNOPENABLE) {
            sFileKept = true;
            TellFileKept("enhancements", TrainerMemory_GetPath(), UnopenedReason(errno), kMemoryContents);
        } else if (loaded < 0) {
            std::fprintf(stderr, "[enhancements] %s could not be read (%d): trainer memory starts empty\n",
                         TrainerMemory_GetPath(), loaded);
            // Kept out of the way of the next save rather than replaced by it.
            const std::string kept = KeepDamagedFile(TrainerMemory_GetPath());
            // Once the damaged file has been moved aside, its path is free and saving can go on.
            // If the move failed, the file still lies there, so saving is turned off.
            if (!kept.empty()) {
                std::fprintf(stderr, "[enhancements] the unreadable file is kept as %s\n", kept.c_str());
            } else {
                sFileKept = true;
                TellFileKept("enhancements", TrainerMemory_GetPath(), kNotMovedAside, kMemoryContents);
            }
        }
    }
    return sStore;
}

// Does nothing before the first TrainerMemory_Get, without changes, or when the file on disk has
// to be kept. A failed write is reported and leaves the store in memory as it was built up.
void TrainerMemory_Save(void) {
    if (sStore == nullptr || sStore->dirty == 0 || sFileKept) {
        return;
    }
    std::string reason;
    if (SaveStoreFile(sStore, TrainerMemory_GetPath(), TrainerMemoryStore_Serialize, &reason) != 0) {
        std::fprintf(stderr, "[enhancements] could not write %s: %s\n", TrainerMemory_GetPath(),
                     reason.c_str());
        return;
    }
    if (Enh_LogEnabled() != 0) {
        std::fprintf(stderr, "[enh] memory saved: %zu trainers\n", sStore->count);
    }
}

} // extern "C"

namespace Port {

// Frees the array before the store that points to it. Pointers from TrainerMemory_Get and
// TrainerMemory_GetPath are invalid afterwards, and the next calls work out the path and load the
// file anew. Unsaved changes are lost.
void ResetTrainerMemoryForTests() {
    if (sStore != nullptr) {
        std::free(sStore->records);
        std::free(sStore);
        sStore = nullptr;
    }
    delete sPath;
    sPath = nullptr;
    sFileKept = false;
}

} // namespace Port
