// The hue choice: two sorted stores with their files, the hooks of the game's colouring and the
// battle's per-event shiny overrides.
//
//   Keys and stores ... HueKey, HueStore_Find/Lookup/Put/Remove
//   Files ............. Serialize/Parse, Load/Save, HueStore_Get (damaged files moved aside)
//   Hooks ............. Hue_ApplyChoice, Hue_GetChoice, Hue_IsShiny
//   Battle slots ...... Hue_ClearBattleSlot, Remember, Select, GetSideShiny

#include "port/enhancements/HueChoice.h"

#include "game/graphics/CreatureDisplay.h"
#include "game/save/CreatureTables.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "port/enhancements/TrainerMemory.h"
#include "port/runtime/GameRecords.h"
#include "port/runtime/SaveDevices.h"

#include "LittleEndian.h"
#include "StoreFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace Port::Enhancements;

// Keeps colour and shiny choices for single creatures and answers with them where the game would
// use its own values. A record is hashed to a key, the key is looked up in one of two sorted
// arrays, and a missing entry falls back to the game's value. HueStore_Get creates and loads a
// store on first use; Put and Remove change memory and mark it dirty, and HueStore_SaveToFile
// writes a dirty store out. Battles note the shiny answer per slot and side instead, and
// Hue_SelectBattleSlot copies one slot into the pair that Hue_GetSideShiny reads.
constexpr std::int32_t kFullCircle = 23040; // 360 degrees in 1/64 degree
constexpr std::size_t kHueRecordSize = 12;
// Longest path in characters without its terminator; the path buffers are one larger.
constexpr std::size_t kPathLimit = 1023;
constexpr int kBattleSlots = 30;
constexpr int kLoggedKeys = 64;
constexpr const char* kSuffixes[2] = {"hue", "shiny"};

// Indexed by HUE_STORE_HUE and HUE_STORE_SHINY, like sFileKept and kSuffixes. Null until
// HueStore_Get creates the store.
HueStore* sStores[2] = {nullptr, nullptr};
// A file that could not be read and stays as it is: nothing is saved over it in this run.
bool sFileKept[2] = {false, false};
constexpr const char kHueContents[] = "the colour choices";
// By slot, then side. 0 means no override, otherwise the shiny answer plus one: 1 for not shiny, 2
// for shiny.
std::uint8_t sBattleSlots[kBattleSlots][2] = {};
// The pair in force, coded the same way; filled by Hue_SelectBattleSlot, or by
// Hue_RememberBattleSlot with slot -1.
std::uint8_t sCurrentSlot[2] = {};
bool sBypass = false;
// -1 until LogOn has looked at the environment, then 0 or 1.
int sHueLogSwitch = -1;
std::uint64_t sLogged[kLoggedKeys] = {};
int sLoggedCount = 0;

std::int32_t Setting() {
    return CVarGetInteger("gEnhancements.HueChoice", 2);
}

// Settings 1 and 2 turn the choices on, any other value turns them off. Null is refused here, so a
// caller may read the record once this has returned true.
bool ChoiceActive(const MonRecord* record) {
    if (record == nullptr || record->species < 1 || record->species > 251) {
        return false;
    }
    const std::int32_t setting = Setting();
    return setting == 1 || setting == 2;
}

// The position of the first entry whose key is not below the key.
std::size_t LowerBound(const HueStore* store, std::uint64_t key) {
    // An empty store gives 0 without a case of its own. The result can equal count, so callers
    // must compare it with count before they read the entry.
    HueEntry* end = store->entries + store->count;
    return static_cast<std::size_t>(
        std::lower_bound(store->entries, end, key,
                         [](const HueEntry& e, std::uint64_t k) { return e.key < k; }) -
        store->entries);
}

bool LogOn() {
    if (sHueLogSwitch < 0) {
        const char* text = std::getenv("PORT_HUE_LOG");
        // The variable's presence counts, not its text: PORT_HUE_LOG=0 turns the log on as well.
        sHueLogSwitch = text != nullptr ? 1 : 0;
    }
    return sHueLogSwitch != 0;
}

void LogOnce(const MonRecord* record, std::int32_t rangeSpecies, std::uint64_t key, std::int32_t gameHue,
             std::int32_t result) {
    // One line per creature: a key already noted is skipped, and after 64 different keys the log
    // falls silent, which also bounds this linear search.
    if (!LogOn() || sLoggedCount >= kLoggedKeys ||
        std::find(sLogged, sLogged + sLoggedCount, key) != sLogged + sLoggedCount) {
        return;
    }
    sLogged[sLoggedCount++] = key;
    std::fprintf(stderr, "[hue] species %d (range of %d) id %016llx game %d -> %d\n", record->species,
                 rangeSpecies, static_cast<unsigned long long>(key), gameHue, result);
}

void FreeStore(HueStore*& store) {
    if (store != nullptr) {
        std::free(store->entries);
        std::free(store);
        // The pointer is taken by reference and cleared, so the next HueStore_Get builds a new
        // store instead of returning freed memory.
        store = nullptr;
    }
}

} // namespace

extern "C" {

// ---- Keys and stores -------------------------------------------------------------------------------

uint64_t HueKey(const MonRecord* record) {
    // FNV-1a over six bytes. Records that agree in species, the low 16 bits of trainerId and
    // dvWord share one key and so one choice. Shifting the high byte out first gives the same key
    // on hosts of either byte order. A change to these bytes or their order would orphan the
    // entries already in the files.
    const std::uint8_t bytes[6] = {2,
                                   record->species,
                                   static_cast<std::uint8_t>(record->trainerId >> 8),
                                   static_cast<std::uint8_t>(record->trainerId),
                                   static_cast<std::uint8_t>(record->dvWord >> 8),
                                   static_cast<std::uint8_t>(record->dvWord)};
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    // 0 marks an empty record in the file.
    return hash != 0 ? hash : 1;
}

// Returns 1 and fills value on a hit. A miss or a null store returns 0 and leaves value as it was,
// so a caller may preset a fallback. With a null value it just tells whether the key is there.
int HueStore_Find(const HueStore* store, uint64_t key, uint16_t* value) {
    if (store == nullptr) {
        return 0;
    }
    const std::size_t at = LowerBound(store, key);
    if (at >= store->count || store->entries[at].key != key) {
        return 0;
    }
    if (value != nullptr) {
        *value = store->entries[at].value;
    }
    return 1;
}

uint16_t HueStore_Lookup(const HueStore* store, uint64_t key, uint16_t fallback) {
    std::uint16_t value = fallback;
    return HueStore_Find(store, key, &value) != 0 ? value : fallback;
}

// Overwrites or inserts, keeping the entries sorted by key, on which the binary search depends.
// Returns 0 for a null store, for key 0, or when memory runs out.
int HueStore_Put(HueStore* store, uint64_t key, int32_t value) {
    if (store == nullptr || key == 0) {
        return 0;
    }
    // The second remainder brings negative hues up: -64 becomes 22976, while 23040 becomes 0. The
    // shiny values 0 and 1 pass unchanged.
    const auto stored = static_cast<std::uint16_t>(((value % kFullCircle) + kFullCircle) % kFullCircle);
    const std::size_t at = LowerBound(store, key);
    if (at < store->count && store->entries[at].key == key) {
        // Storing the value that is already there does not mark the store dirty, so it causes no
        // write.
        if (store->entries[at].value != stored) {
            store->entries[at].value = stored;
            store->dirty = 1;
        }
        return 1;
    }
    // Capacity goes 32, 64, 128 and so on. The insert position is an index, not a pointer, so it
    // stays right when realloc moves the block.
    if (store->count == store->capacity) {
        const std::size_t capacity = store->capacity == 0 ? 32 : store->capacity * 2;
        void* grown = std::realloc(store->entries, capacity * sizeof(HueEntry));
        // A failed realloc leaves the old block valid, and since nothing was assigned yet the
        // store keeps its entries.
        if (grown == nullptr) {
            return 0;
        }
        store->entries = static_cast<HueEntry*>(grown);
        store->capacity = capacity;
    }
    // Moves the larger keys up one place. With three entries and position 1, two entries move; at
    // the end of the array none do.
    std::memmove(store->entries + at + 1, store->entries + at, (store->count - at) * sizeof(HueEntry));
    store->entries[at] = HueEntry{key, stored};
    ++store->count;
    store->dirty = 1;
    return 1;
}

void HueStore_Remove(HueStore* store, uint64_t key) {
    if (store == nullptr) {
        return;
    }
    const std::size_t at = LowerBound(store, key);
    if (at < store->count && store->entries[at].key == key) {
        // Closes the gap and keeps the capacity. A key that is not there changes nothing, dirty
        // included.
        std::memmove(store->entries + at, store->entries + at + 1,
                     (store->count - at - 1) * sizeof(HueEntry));
        --store->count;
        store->dirty = 1;
    }
}

// ---- Files -----------------------------------------------------------------------------------------

size_t HueStore_Serialize(const HueStore* store, uint8_t** out) {
    *out = nullptr;
    // A 12-byte header, the records and a 4-byte checksum. Two entries make 16 + 24 = 40 bytes,
    // with records at 12 and 24 and the checksum at 36. The buffer passes to the caller through
    // out; when memory is short, out stays null and the size is 0.
    const std::size_t size = 16 + kHueRecordSize * store->count;
    auto* bytes = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (bytes == nullptr) {
        return 0;
    }
    std::memcpy(bytes, "QZHU", 4);
    PutLe16(bytes + 4, 1);
    PutLe16(bytes + 6, kHueRecordSize);
    PutLe32(bytes + 8, static_cast<std::uint32_t>(store->count));
    for (std::size_t i = 0; i < store->count; ++i) {
        std::uint8_t* p = bytes + 12 + i * kHueRecordSize;
        // Low half of the key first. Bytes 10 and 11 of the record stay 0 from calloc.
        PutLe32(p, static_cast<std::uint32_t>(store->entries[i].key));
        PutLe32(p + 4, static_cast<std::uint32_t>(store->entries[i].key >> 32));
        PutLe16(p + 8, store->entries[i].value);
    }
    // Must come last, since it covers all bytes before it.
    PutLe32(bytes + size - 4, TrainerMemory_Crc32(bytes, size - 4));
    *out = bytes;
    return size;
}

int HueStore_Parse(HueStore* store, const uint8_t* bytes, size_t size) {
    // Replaces what the store held. Returns 0, -2 for bytes that do not fit the format, or -1 when
    // memory runs out; after a failure the store is empty and not dirty.
    store->count = 0;
    store->dirty = 0;
    if (size < 16 || std::memcmp(bytes, "QZHU", 4) != 0 || GetLe16(bytes + 4) != 1) {
        return -2;
    }
    const std::size_t recordSize = GetLe16(bytes + 6);
    const std::size_t count = GetLe32(bytes + 8);
    // The order matters: the minimum record size rules out a division by zero, and the bound on
    // count keeps the product after it from overflowing. Records longer than 12 bytes are
    // accepted, and the stride below skips their extra bytes.
    if (recordSize < kHueRecordSize || count > (size - 16) / recordSize || size != 16 + count * recordSize ||
        GetLe32(bytes + size - 4) != TrainerMemory_Crc32(bytes, size - 4)) {
        return -2;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = bytes + 12 + i * recordSize;
        const std::uint64_t key = GetLe32(p) | static_cast<std::uint64_t>(GetLe32(p + 4)) << 32;
        // Going through Put sorts the records and wraps their values, and of two equal keys the
        // later one wins.
        if (key != 0 && HueStore_Put(store, key, GetLe16(p + 8)) == 0) {
            store->count = 0;
            store->dirty = 0;
            return -1;
        }
    }
    // Put has marked the store dirty, but what was just read needs no writing back.
    store->dirty = 0;
    return 0;
}

int HueStore_Load(HueStore* store, const char* path) {
    return LoadStoreFile(store, path, HueStore_Parse);
}

int HueStore_Save(HueStore* store, const char* path) {
    return SaveStoreFile(store, path, HueStore_Serialize);
}

int32_t HueStore_GetPath(int32_t which, char* out, size_t size) {
    // The number indexes two-entry arrays, so any other value must end here.
    if (which != HUE_STORE_HUE && which != HUE_STORE_SHINY) {
        return -1;
    }
    const std::string path = Port_FlashFilePath() + "." + kSuffixes[which];
    // A longer name would be cut onto another file's name.
    if (path.size() > kPathLimit || path.size() >= size) {
        return -1;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return 0;
}

HueStore* HueStore_Get(int32_t which) {
    if (which != HUE_STORE_HUE && which != HUE_STORE_SHINY) {
        return nullptr;
    }
    // A store whose file failed to load is kept too, so the file is tried once and not again on
    // each lookup.
    if (sStores[which] != nullptr) {
        return sStores[which];
    }
    // Zeroed memory is already a valid empty store: no entries, count 0, capacity 0.
    sStores[which] = static_cast<HueStore*>(std::calloc(1, sizeof(HueStore)));
    if (sStores[which] == nullptr) {
        return nullptr;
    }
    char path[kPathLimit + 1];
    if (HueStore_GetPath(which, path, sizeof path) != 0) {
        std::fprintf(stderr, "[hue] the path of the %s file is too long: the choices start empty\n",
                     kSuffixes[which]);
        return sStores[which];
    }
    const int loaded = HueStore_Load(sStores[which], path);
    if (loaded == ENH_FILE_UNOPENABLE) {
        sFileKept[which] = true;
        // errno is read straight after the load, before another call can change it.
        TellFileKept("hue", path, UnopenedReason(errno), kHueContents);
    } else if (loaded < 0) {
        const std::string bad = KeepDamagedFile(path);
        // An empty name means the damaged file still stands at the path, so saving is blocked, or
        // the next save would replace it. Once it has been moved, the path is free and saving goes
        // on.
        if (bad.empty()) {
            std::fprintf(stderr, "[hue] %s could not be read (%d) nor moved aside\n", path, loaded);
            sFileKept[which] = true;
            TellFileKept("hue", path, kNotMovedAside, kHueContents);
        } else {
            std::fprintf(stderr, "[hue] %s could not be read (%d), kept as %s\n", path, loaded, bad.c_str());
        }
    }
    return sStores[which];
}

int32_t HueStore_SaveToFile(int32_t which) {
    HueStore* store = HueStore_Get(which);
    // Nothing changed counts as success, so callers may call this freely.
    if (store == nullptr || store->dirty == 0) {
        return 0;
    }
    if (sFileKept[which]) {
        return -1; // said when it was read
    }
    char path[kPathLimit + 1];
    if (HueStore_GetPath(which, path, sizeof path) != 0) {
        std::fprintf(stderr, "[hue] could not write the %s file: its path is too long\n", kSuffixes[which]);
        return -1;
    }
    // The writer's reason with it: a full disk, a folder that cannot be written, what stands there.
    std::string reason;
    if (SaveStoreFile(store, path, HueStore_Serialize, &reason) != 0) {
        std::fprintf(stderr, "[hue] could not write %s: %s\n", path, reason.c_str());
        return -1;
    }
    return 0;
}

// ---- Hooks -----------------------------------------------------------------------------------------

void Hue_SetBypass(int32_t on) {
    sBypass = on != 0;
}

// Gives back hue as it came when it lies inside the bounds, otherwise the nearer bound. Bounds are
// degrees, hues 1/64 degree. A bound can come back negative, such as -1920 for -30 degrees, so a
// caller that needs 0 to 23039 must wrap it.
int32_t Hue_FoldIntoRange(int32_t hue, int32_t lower, int32_t upper) {
    if (upper - lower >= 360) {
        return hue;
    }
    std::int32_t h = ((hue % kFullCircle) + kFullCircle) % kFullCircle;
    // Brings h to -11519..11520, the form of the signed bounds: 22000 becomes -1040.
    if (h >= kFullCircle / 2 + 1) {
        h -= kFullCircle;
    }
    const std::int32_t low = lower * 64;
    const std::int32_t high = upper * 64;
    // With upper below lower the range runs through 180 degrees, and passing either test is
    // enough: 150 to -150 holds 170 and -170 but not 0.
    const bool inside = upper >= lower ? h >= low && h <= high : h >= low || h <= high;
    if (inside) {
        return hue;
    }
    // Distances round the circle, from h up to low and from high up to h. For -30 to 30 and hue
    // 3200, up is 17920 and down 1280, so the result is high, 1920. A tie goes to high.
    const std::int32_t up = (((low - h) % kFullCircle) + kFullCircle) % kFullCircle;
    const std::int32_t down = (((h - high) % kFullCircle) + kFullCircle) % kFullCircle;
    return up < down ? low : high;
}

int16_t Hue_ApplyChoice(const MonRecord* record, int32_t rangeSpecies, int16_t gameHue) {
    // rangeSpecies decides the bounds alone; the key comes from the record's own species.
    if (sBypass || rangeSpecies < 1 || rangeSpecies > 251 || !ChoiceActive(record)) {
        return gameHue;
    }
    const std::uint64_t key = HueKey(record);
    std::uint16_t stored = 0;
    // Without a stored choice the game's hue still goes on to the fold, so setting 2 limits that
    // as well.
    std::int32_t hue = HueStore_Find(HueStore_Get(HUE_STORE_HUE), key, &stored) != 0 ? stored : gameHue;
    if (Setting() == 2) {
        // The bounds are signed degrees; a range may run through 0.
        hue = Hue_FoldIntoRange(hue, static_cast<std::int16_t>(Species_GetHueBound(rangeSpecies, 0)),
                                static_cast<std::int16_t>(Species_GetHueBound(rangeSpecies, 1)));
    }
    LogOnce(record, rangeSpecies, key, gameHue, hue);
    return static_cast<std::int16_t>(hue);
}

int32_t Hue_GetChoice(const MonRecord* record, int32_t fallback) {
    if (!ChoiceActive(record)) {
        return fallback;
    }
    std::uint16_t value = 0;
    // A stored 0 is an answer, not shiny, and differs from a missing entry, which leaves the
    // fallback.
    return HueStore_Find(HueStore_Get(HUE_STORE_SHINY), HueKey(record), &value) != 0 ? (value != 0 ? 1 : 0)
                                                                                     : fallback;
}

int32_t Hue_IsShiny(const MonRecord* record) {
    return record != nullptr ? Hue_GetChoice(record, Mon_IsShiny(record->dvWord)) : 0;
}

// ---- Battle slots ----------------------------------------------------------------------------------

void Hue_ClearBattleSlot(int32_t slot) {
    if (slot >= 0 && slot < kBattleSlots) {
        sBattleSlots[slot][0] = 0;
        sBattleSlots[slot][1] = 0;
    }
}

void Hue_RememberBattleSlot(int32_t slot, int32_t side, const MonRecord* record) {
    // Slot -1 is let through because it addresses the current pair directly.
    if (side < 0 || side > 1 || slot < -1 || slot >= kBattleSlots) {
        return;
    }
    const std::int32_t game = record != nullptr ? Mon_IsShiny(record->dvWord) : 0;
    const std::int32_t choice = record != nullptr ? Hue_GetChoice(record, game) : 0;
    // An answer equal to the game's is noted as 0, which lets the game's value through. With game
    // 0 and choice 1 this stores 2, and Hue_GetSideShiny returns 1.
    const auto value = static_cast<std::uint8_t>(choice == game ? 0 : choice + 1);
    (slot == -1 ? sCurrentSlot : sBattleSlots[slot])[side] = value;
}

void Hue_SelectBattleSlot(int32_t slot) {
    if (slot >= 0 && slot < kBattleSlots) {
        sCurrentSlot[0] = sBattleSlots[slot][0];
        sCurrentSlot[1] = sBattleSlots[slot][1];
    } else {
        // A slot outside the table clears the pair, so the last event's override does not linger.
        sCurrentSlot[0] = 0;
        sCurrentSlot[1] = 0;
    }
}

int32_t Hue_GetSideShiny(int32_t side, int32_t value) {
    if ((side == 0 || side == 1) && sCurrentSlot[side] != 0) {
        return sCurrentSlot[side] - 1;
    }
    return value;
}

} // extern "C"

namespace Port {

void ResetHueChoiceForTests() {
    // Frees the stores without saving them; the next HueStore_Get reads the files again.
    FreeStore(sStores[0]);
    FreeStore(sStores[1]);
    sFileKept[0] = sFileKept[1] = false;
    std::memset(sBattleSlots, 0, sizeof sBattleSlots);
    std::memset(sCurrentSlot, 0, sizeof sCurrentSlot);
    sBypass = false;
    sHueLogSwitch = -1;
    // The count alone is enough, since sLogged is not read beyond it.
    sLoggedCount = 0;
}

} // namespace Port
