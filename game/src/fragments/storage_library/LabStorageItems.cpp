// The Lab's item storage: the cartridge bag with its pockets, the cartridge PC items and the game
// save's two item boxes as lists of (id, count) pairs, their conversions and their edits.

#include "game/fragments/storage_library/LabStorage.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// A kBagKind record is read and written as one whole LabBagImage, while records of the other two
// kinds are streams of (id, count) pairs. That is why list 0 needs a conversion and lists 1 to 3
// do not.
constexpr std::int32_t kBagKind = 0x23;
constexpr std::int32_t kPcItemKind = 0x22;
constexpr std::int32_t kSaveItemKind = 0x12;
// Pairs of lists 1, 2, 3 and the bytes of their buffers (one pair more for the end mark).
constexpr std::uint32_t kCapacities[3] = {50, 250, 250};
// Indexed by pocket number. The 0 stands in the machine pocket's place and is not used as a limit,
// because LabStorage_GetRoom takes that pocket's own count as its capacity.
constexpr std::uint32_t kPocketCapacities[4] = {20, 12, 0, 25};
constexpr std::uint32_t kGen1BagCapacity = 20;

using Pair = std::uint8_t[2];

// Asked anew at each use rather than stored, so the bag layout and the item name table follow the
// cartridge LabLib reports at that moment.
bool Gen1() {
    return LabLib_IsGen1Cartridge() != 0;
}

// Pairs and count of a list; null pairs for a list above 3 or nothing loaded.
struct ListView {
    // Both pointers lead into the live store, so a write through a view is an edit of the list,
    // and *count shows a change made through LabStorage_AdjustPocket at once.
    std::uint8_t* pairs;
    std::uint8_t* count;
};

ListView View(LabItemStore* store, std::uint32_t list) {
    if (store == nullptr) {
        return {nullptr, nullptr};
    }
    switch (list) {
    case 0:
        return {&store->bagPairs[0][0], &store->bagTotal};
    case 1:
        return {store->pairs1, &store->count1};
    case 2:
        return {store->pairs2, &store->count2};
    case 3:
        return {store->pairs3, &store->count3};
    default:
        return {nullptr, nullptr};
    }
}

// Writes the byte right behind the last pair, so it must run after the count has its new value.
// With 250 pairs it writes byte 500, which is why the buffers of lists 1 to 3 hold 2 * capacity +
// 2 bytes.
void MarkEnd(const ListView& v) {
    v.pairs[2 * *v.count] = LAB_ITEM_END;
}

// The pocket of list 0 that holds index i.
std::uint32_t PocketAt(const LabItemStore& store, std::uint32_t i) {
    // Goes from the last pocket down and skips empty ones, because an empty pocket shares its
    // start with the next. With 3 items, no balls and 2 machines, balls and machines both start at
    // 3, and index 3 is rightly given to the machines.
    for (std::uint32_t p = LAB_POCKET_KEY_ITEMS; p > 0; --p) {
        if (store.pocketCount[p] != 0 && i >= store.pocketStart[p]) {
            return p;
        }
    }
    return LAB_POCKET_ITEMS;
}

// A Gen 1 bag has one pocket for everything, so the item's own pocket code is not asked there.
std::uint32_t PocketOfItem(std::uint8_t id) {
    return Gen1() ? std::uint32_t{LAB_POCKET_ITEMS} : LabStorage_PocketOfKind(Item_GetPocket(id));
}

// The complete flag latches: after one failed allocation the later calls leave the pool alone and
// return null, so the caller can take all its buffers in a row and test once at the end.
std::uint8_t* TakeBuffer(MemPool* pool, std::uint32_t bytes, bool& complete) {
    auto* block = static_cast<std::uint8_t*>(complete ? Pool_Alloc(pool, bytes) : nullptr);
    if (block == nullptr) {
        complete = false;
        return nullptr;
    }
    std::memset(block, 0, bytes);
    return block;
}

// Up to capacity pairs of a record into raw; the number read.
std::uint8_t ReadPairs(std::int32_t kind, std::int32_t port, std::int32_t record, std::uint8_t* raw,
                       std::uint32_t capacity) {
    RecordStream* stream = RecordStream_Open(kind, port, record, 0);
    if (stream == nullptr) {
        return 0;
    }
    // Counts in pairs, not bytes, so raw must have room for 2 * capacity bytes. A negative result
    // is taken as an empty list, and capacities up to 250 keep the count within its byte.
    const std::int32_t n = RecordStream_Read(raw, static_cast<std::int32_t>(capacity), stream);
    RecordStream_CloseVoid(stream);
    return static_cast<std::uint8_t>(std::max(0, n));
}

struct ListRecord {
    std::int32_t kind;
    bool cartridge;
    std::int32_t record;
};
// Indexed by list number: bag, cartridge PC, then the save's two boxes, which are records 0 and 1
// of the same kind. Load and SaveChanged both go through this table, so a list is written to the
// record it came from.
constexpr ListRecord kRecords[LAB_ITEM_LISTS] = {
    {kBagKind, true, 0}, {kPcItemKind, true, 0}, {kSaveItemKind, false, 0}, {kSaveItemKind, false, 1}};

std::int32_t PortOf(const ListRecord& r) {
    return r.cartridge ? gLabCartridgeCard.port : 0;
}

} // namespace

// This pointer and gLabItemStore are set together, and only once all eight buffers of a load were
// obtained. A null store means no lists are loaded, and the functions that work on it then do
// nothing or return 0 or null.
LabItemRaw* gLabItemRaw;
LabItemStore* gLabItemStore;
// Item id of each machine slot. LabStorage_BagToList turns slots into ids with it, so it has to be
// filled before a bag is converted, and LabStorage_ListToBag needs the ids in ascending order.
uint8_t gLabMachineItems[LAB_MACHINE_SLOTS];

extern "C" {

// Takes every buffer before it reads a record, so a pool that is too small leaves both globals
// null instead of some lists filled and others missing. The memory stays with the pool; nothing
// here frees it.
void LabStorage_Load(MemPool* pool) {
    gLabItemRaw = nullptr;
    gLabItemStore = nullptr;
    bool complete = true;
    auto* raw = reinterpret_cast<LabItemRaw*>(TakeBuffer(pool, sizeof(LabItemRaw), complete));
    auto* store = reinterpret_cast<LabItemStore*>(TakeBuffer(pool, sizeof(LabItemStore), complete));
    std::uint8_t* buffers[6] = {};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Even entries are the untouched copies as read, odd entries the lists that get edited.
        // Only the edited ones need the extra pair for the end mark.
        buffers[2 * i] = TakeBuffer(pool, 2 * kCapacities[i], complete);
        buffers[2 * i + 1] = TakeBuffer(pool, 2 * kCapacities[i] + 2, complete);
    }
    if (!complete) {
        std::fprintf(stderr, "[storage] the storage pool cannot hold the item lists: none loaded\n");
        return;
    }
    raw->raw[0] = buffers[0];
    raw->raw[1] = buffers[2];
    raw->raw[2] = buffers[4];
    store->pairs1 = buffers[1];
    store->pairs2 = buffers[3];
    store->pairs3 = buffers[5];
    // The globals must be set before the compaction at the end, because LabStorage_CompactList
    // works on gLabItemStore and not on a parameter.
    gLabItemRaw = raw;
    gLabItemStore = store;

    // If the record does not open, the bag keeps the zeros from TakeBuffer, its counts are 0, and
    // the conversion below gives an empty list.
    if (RecordStream* stream = RecordStream_Open(kBagKind, gLabCartridgeCard.port, 0, 0)) {
        RecordStream_Read(&raw->bag, 1, stream);
        RecordStream_CloseVoid(stream);
    }
    LabStorage_BagToList(raw, store);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const ListRecord& r = kRecords[i + 1];
        raw->rawCount[i] = ReadPairs(r.kind, PortOf(r), r.record, raw->raw[i], kCapacities[i]);
        const ListView v = View(store, i + 1);
        *v.count = raw->rawCount[i];
        std::memcpy(v.pairs, raw->raw[i], 2u * raw->rawCount[i]);
        MarkEnd(v);
    }
    for (std::uint32_t list = 0; list < LAB_ITEM_LISTS; ++list) {
        // Compaction does not set the mark, so dropping pairs with count 0 while loading does not
        // by itself cause a write.
        store->changed[list] = 0;
        LabStorage_CompactList(list);
    }
}

// Writes only the marked lists, each on its own: one that cannot be opened or written does not
// stop the others. The caller learns of a failure through LabStorage_HasUnsavedItems, since
// nothing is returned.
void LabStorage_SaveChanged(void) {
    LabItemStore* store = gLabItemStore;
    if (store == nullptr) {
        return;
    }
    for (std::uint32_t list = 0; list < LAB_ITEM_LISTS; ++list) {
        if (store->changed[list] == 0) {
            continue;
        }
        const ListRecord& r = kRecords[list];
        RecordStream* stream = RecordStream_Open(r.kind, PortOf(r), r.record, 1);
        // Unwritten edits stay marked, so the commit can tell and try again later.
        if (stream == nullptr) {
            continue;
        }
        bool whole = false;
        if (list == 0) {
            LabBagImage image;
            // The image is built from the current pockets at the moment of writing, so edits to
            // list 0 never need to keep the cartridge layout up to date.
            LabStorage_ListToBag(store, &image);
            whole = RecordStream_Write(&image, 1, stream) == 1;
        } else {
            const ListView v = View(store, list);
            // Exactly *count pairs are handed over, without the end mark. An emptied list is whole
            // when the write returns 0.
            whole = RecordStream_Write(v.pairs, *v.count, stream) == *v.count;
        }
        RecordStream_CloseVoid(stream);
        // A list the record took only in part stays marked: the commit then fails.
        if (whole) {
            store->changed[list] = 0;
        }
    }
}

int32_t LabStorage_HasUnsavedItems(void) {
    if (gLabItemStore == nullptr) {
        return 0;
    }
    return std::any_of(std::begin(gLabItemStore->changed), std::end(gLabItemStore->changed),
                       [](std::int32_t c) { return c != 0; })
               ? 1
               : 0;
}

// Returns a pointer into the list itself, which inserting or compacting shifts to another pair.
// The index is not checked against the count; index == count gives the end mark.
uint8_t* LabStorage_GetItemPair(uint32_t list, uint32_t index) {
    const ListView v = View(gLabItemStore, list);
    return v.pairs != nullptr ? v.pairs + 2 * index : nullptr;
}

uint8_t LabStorage_GetItemCount(uint32_t list) {
    const ListView v = View(gLabItemStore, list);
    return v.count != nullptr ? *v.count : 0;
}

// Finds the list by address, not by item id, so the pointer must come from the list and not from a
// copy. List 0 is never searched: it is the answer for a bag pair and also for a pointer that lies
// in no list, such as one to an end mark.
uint32_t LabStorage_FindItemList(const uint8_t* pair) {
    for (std::uint32_t list = 1; list < LAB_ITEM_LISTS; ++list) {
        const ListView v = View(gLabItemStore, list);
        if (v.pairs != nullptr && pair >= v.pairs && pair < v.pairs + 2 * *v.count) {
            return list;
        }
    }
    return 0;
}

int32_t LabStorage_IsGen1Item(const uint8_t* pair) {
    const std::uint32_t list = LabStorage_FindItemList(pair);
    // Of the save's two boxes, list 3 holds Gen 1 items and list 2 does not, whatever the
    // cartridge. Lists 0 and 1 follow the cartridge, so with a Gen 1 one only list 2 answers 0.
    return (Gen1() ? list != 2 : list == 3) ? 1 : 0;
}

const char* LabStorage_GetItemName(const uint8_t* pair) {
    return Gen1() ? Item_GetAltName(pair[0]) : Item_GetName(pair[0]);
}

// Lays the pockets end to end in one list and notes where each begins. A bag with 3 items, 2
// balls, 4 machines and 1 key item gets the starts 0, 3, 5 and 9 and a total of 10.
void LabStorage_BagToList(const LabItemRaw* raw, LabItemStore* store) {
    const LabBagImage& bag = raw->bag;
    std::uint32_t n = 0;
    const auto append = [store, &n](std::uint8_t id, std::uint8_t count) {
        store->bagPairs[n][0] = id;
        store->bagPairs[n][1] = count;
        ++n;
    };
    // The counts come from the cartridge's data, so each is held to the size of its array before
    // it is used as a loop limit.
    const std::uint32_t items = std::min<std::uint32_t>(bag.itemCount, 20);
    for (std::uint32_t i = 0; i < items; ++i) {
        append(bag.items[i][0], bag.items[i][1]);
    }
    store->pocketCount[LAB_POCKET_ITEMS] = static_cast<std::uint8_t>(items);
    store->pocketStart[LAB_POCKET_ITEMS] = 0;
    store->pocketStart[LAB_POCKET_BALLS] = static_cast<std::uint8_t>(items);
    // The three pockets a Gen 1 bag lacks become empty ones that start where the items end, so
    // PocketAt and AdjustPocket need no case of their own for it.
    if (Gen1()) {
        store->pocketCount[LAB_POCKET_BALLS] = store->pocketCount[LAB_POCKET_MACHINES] =
            store->pocketCount[LAB_POCKET_KEY_ITEMS] = 0;
        store->pocketStart[LAB_POCKET_MACHINES] = store->pocketStart[LAB_POCKET_KEY_ITEMS] =
            static_cast<std::uint8_t>(items);
    } else {
        const std::uint32_t balls = std::min<std::uint32_t>(bag.ballCount, 12);
        for (std::uint32_t i = 0; i < balls; ++i) {
            append(bag.balls[i][0], bag.balls[i][1]);
        }
        store->pocketCount[LAB_POCKET_BALLS] = static_cast<std::uint8_t>(balls);
        store->pocketStart[LAB_POCKET_MACHINES] = static_cast<std::uint8_t>(n);
        // The bag stores one count per machine slot without an id. Slots with 0 give no pair, and
        // the others come out in slot order, which is the id order LabStorage_MachineInsertPos
        // relies on.
        for (std::uint32_t slot = 0; slot < LAB_MACHINE_SLOTS; ++slot) {
            if (bag.machines[slot] != 0) {
                append(gLabMachineItems[slot], bag.machines[slot]);
            }
        }
        store->pocketCount[LAB_POCKET_MACHINES] = static_cast<std::uint8_t>(n - store->pocketStart[LAB_POCKET_MACHINES]);
        store->pocketStart[LAB_POCKET_KEY_ITEMS] = static_cast<std::uint8_t>(n);
        const std::uint32_t keys = std::min<std::uint32_t>(bag.keyCount, 25);
        for (std::uint32_t i = 0; i < keys; ++i) {
            // Key items are stored as bare ids. They get a count of 1 because a pair with count 0
            // would be removed by LabStorage_CompactList.
            append(bag.keys[i], 1);
        }
        store->pocketCount[LAB_POCKET_KEY_ITEMS] = static_cast<std::uint8_t>(keys);
    }
    store->bagTotal = static_cast<std::uint8_t>(n);
    store->bagPairs[n][0] = LAB_ITEM_END;
}

// The reverse of LabStorage_BagToList. It changes only the image, so a failed write leaves the
// list as it was and it can be converted again.
void LabStorage_ListToBag(const LabItemStore* store, LabBagImage* image) {
    // Clearing first gives every machine slot the count 0, so the walk below only has to fill in
    // the machines present.
    std::memset(image, 0, sizeof *image);
    const auto pocket = [store](std::uint32_t p) { return &store->bagPairs[store->pocketStart[p]]; };
    const std::uint32_t items = std::min<std::uint32_t>(store->pocketCount[LAB_POCKET_ITEMS], 20);
    image->itemCount = static_cast<std::uint8_t>(items);
    std::memcpy(image->items, pocket(LAB_POCKET_ITEMS), 2 * items);
    // A full pocket's end mark is the field behind it.
    (items < 20 ? image->items[items][0] : image->itemEnd) = LAB_ITEM_END;
    if (Gen1()) {
        // The list has no pairs for these pockets, so they are left with count 0 and an end mark
        // as their first entry.
        image->balls[0][0] = LAB_ITEM_END;
        image->keys[0] = LAB_ITEM_END;
        return;
    }
    const std::uint32_t balls = std::min<std::uint32_t>(store->pocketCount[LAB_POCKET_BALLS], 12);
    image->ballCount = static_cast<std::uint8_t>(balls);
    std::memcpy(image->balls, pocket(LAB_POCKET_BALLS), 2 * balls);
    (balls < 12 ? image->balls[balls][0] : image->ballEnd) = LAB_ITEM_END;

    // The walk below takes the machines in id order; the item screen may have swapped two, so
    // they are put in order first rather than lost.
    const std::uint32_t machines = store->pocketCount[LAB_POCKET_MACHINES];
    struct Machine {
        std::uint8_t id;
        std::uint8_t count;
    };
    Machine sorted[LAB_BAG_PAIRS];
    const std::uint32_t taken = std::min<std::uint32_t>(machines, LAB_BAG_PAIRS);
    for (std::uint32_t i = 0; i < taken; ++i) {
        sorted[i] = {pocket(LAB_POCKET_MACHINES)[i][0], pocket(LAB_POCKET_MACHINES)[i][1]};
    }
    std::stable_sort(sorted, sorted + taken, [](const Machine& a, const Machine& b) { return a.id < b.id; });
    std::uint32_t next = 0;
    // Slots and sorted pairs advance together in a single pass. With table ids 5, 7, 9 and pairs 7
    // x2 and 9 x1, slot 0 stays 0, slot 1 gets 2 and slot 2 gets 1.
    for (std::uint32_t slot = 0; slot < LAB_MACHINE_SLOTS; ++slot) {
        // Pairs whose id the walk passes without a match are no machine of the table.
        while (next < taken && sorted[next].id < gLabMachineItems[slot]) {
            ++next;
        }
        if (next < taken && sorted[next].id == gLabMachineItems[slot]) {
            image->machines[slot] = sorted[next].count;
            ++next;
        }
    }

    const std::uint32_t keys = std::min<std::uint32_t>(store->pocketCount[LAB_POCKET_KEY_ITEMS], 25);
    image->keyCount = static_cast<std::uint8_t>(keys);
    for (std::uint32_t i = 0; i < keys; ++i) {
        // Only the id goes back; the count of 1 that BagToList added has no place in the image.
        image->keys[i] = pocket(LAB_POCKET_KEY_ITEMS)[i][0];
    }
    (keys < 25 ? image->keys[keys] : image->keyEnd) = LAB_ITEM_END;
}

void LabStorage_CompactList(uint32_t list) {
    LabItemStore* store = gLabItemStore;
    const ListView v = View(store, list);
    if (v.pairs == nullptr) {
        return;
    }
    // The index stays put after a removal because the next pair has moved into its place.
    // Advancing there would miss the second of two neighbouring empty pairs.
    for (std::uint32_t i = 0; i < *v.count;) {
        if (v.pairs[2 * i + 1] != 0) {
            ++i;
            continue;
        }
        if (list == 0) {
            // The pocket is looked up by index before any count changes, since PocketAt depends on
            // the old starts. This also lowers bagTotal, which is *v.count for list 0.
            LabStorage_AdjustPocket(PocketAt(*store, i), -1);
        } else {
            --*v.count;
        }
        // The count is already one lower here, so it gives just the pairs behind the gap: removing
        // index 1 of 5 leaves a count of 4 and moves 3 pairs.
        std::memmove(v.pairs + 2 * i, v.pairs + 2 * i + 2, 2u * (*v.count - i));
        MarkEnd(v);
    }
}

// Maps the code from Item_GetPocket to this store's pocket order, which differs from it. An
// unlisted code falls to the items pocket, so the result is always a valid pocket index.
uint8_t LabStorage_PocketOfKind(uint8_t code) {
    switch (code) {
    case 2:
        return LAB_POCKET_KEY_ITEMS;
    case 3:
        return LAB_POCKET_BALLS;
    case 4:
        return LAB_POCKET_MACHINES;
    default:
        return LAB_POCKET_ITEMS;
    }
}

// Returns an index into the whole bag list, not into the pocket. With the pocket starting at 5 and
// holding ids 3, 8 and 9, id 8 gives 7: behind its equal and before the first larger id.
uint8_t LabStorage_MachineInsertPos(uint8_t id) {
    const LabItemStore* store = gLabItemStore;
    if (store == nullptr) {
        return 0;
    }
    const std::uint32_t s = store->pocketStart[LAB_POCKET_MACHINES];
    const std::uint32_t n = store->pocketCount[LAB_POCKET_MACHINES];
    for (std::uint32_t i = 0; i < n; ++i) {
        if (store->bagPairs[s + i][0] > id) {
            return static_cast<std::uint8_t>(s + i);
        }
    }
    return static_cast<std::uint8_t>(s + n);
}

// Tells how many of the wanted copies fit, without changing anything. A free pair answers the
// request in full; otherwise only the space left in pairs that already hold the id counts.
uint16_t LabStorage_GetRoom(uint8_t id, uint16_t want, uint32_t list) {
    LabItemStore* store = gLabItemStore;
    const ListView v = View(store, list);
    if (v.pairs == nullptr) {
        return 0;
    }
    std::uint32_t capacity = 0;
    std::uint32_t count = 0;
    std::uint32_t first = 0;
    bool machines = false;
    // In a Gen 1 bag the limit of 20 applies to the whole list, so the search below starts at 0
    // and covers bagTotal pairs.
    if (list == 0 && Gen1()) {
        capacity = kGen1BagCapacity;
        count = store->bagTotal;
    } else if (list == 0) {
        const std::uint32_t p = PocketOfItem(id);
        machines = p == LAB_POCKET_MACHINES;
        count = store->pocketCount[p];
        // The machine pocket has a place for every machine, so it is never short of a pair.
        capacity = machines ? count : kPocketCapacities[p];
        first = store->pocketStart[p];
    } else {
        capacity = kCapacities[list - 1];
        count = *v.count;
    }
    if (count < capacity) {
        return want;
    }
    std::uint32_t room = 0;
    bool found = false;
    for (std::uint32_t i = first; i < first + count; ++i) {
        if (v.pairs[2 * i] == id) {
            found = true;
            // Several pairs can hold the same id, so their space is added up: pairs 5 and 2 short
            // of the maximum give 7, and a request for 10 returns 7. The inner min keeps a count
            // above the maximum from wrapping the unsigned subtraction.
            room += LAB_ITEM_MAX_COUNT - std::min<std::uint32_t>(v.pairs[2 * i + 1], LAB_ITEM_MAX_COUNT);
        }
    }
    if (!found) {
        return machines ? want : 0;
    }
    return static_cast<uint16_t>(std::min<std::uint32_t>(room, want));
}

// Keeps each pocket starting where the one before it ends. From starts 0, 3, 5, 9, adding one ball
// gives 0, 3, 6, 10. Only the numbers change; the caller moves the pairs.
void LabStorage_AdjustPocket(uint32_t pocket, int32_t delta) {
    LabItemStore* store = gLabItemStore;
    if (store == nullptr || pocket >= 4) {
        return;
    }
    store->bagTotal = static_cast<std::uint8_t>(store->bagTotal + delta);
    store->pocketCount[pocket] = static_cast<std::uint8_t>(store->pocketCount[pocket] + delta);
    for (std::uint32_t later = pocket + 1; later < 4; ++later) {
        store->pocketStart[later] = static_cast<std::uint8_t>(store->pocketStart[later] + delta);
    }
}

void LabStorage_AdjustCount(uint32_t list, uint8_t id, int32_t delta) {
    const ListView v = View(gLabItemStore, list);
    if (v.count == nullptr) {
        return;
    }
    if (list == 0) {
        // The pocket follows from the id here, so a bag pair must be placed inside the pocket its
        // id belongs to, or the starts would no longer match the pairs.
        LabStorage_AdjustPocket(PocketOfItem(id), delta);
    } else {
        *v.count = static_cast<std::uint8_t>(*v.count + delta);
    }
}

void LabStorage_InsertPair(uint32_t list, const uint8_t pair[2], uint32_t position) {
    const ListView v = View(gLabItemStore, list);
    // The callers ask GetRoom first; a full buffer still keeps its end mark.
    const std::uint32_t room = list == 0 ? LAB_BAG_PAIRS - 1 : kCapacities[list - 1];
    if (v.pairs == nullptr || position > *v.count || *v.count >= room) {
        return;
    }
    // The pair is copied out first because the pointer may lead into this same list, where the
    // move below would overwrite what it points to.
    const std::uint8_t id = pair[0];
    const std::uint8_t count = pair[1];
    std::memmove(v.pairs + 2 * position + 2, v.pairs + 2 * position, 2u * (*v.count - position));
    v.pairs[2 * position] = id;
    v.pairs[2 * position + 1] = count;
    // The move above needs the old count and MarkEnd the new one, so the count has to change
    // between the two.
    LabStorage_AdjustCount(list, id, 1);
    MarkEnd(v);
}

// Adds one copy per call: the first pair with this id below the maximum takes it, and a new pair
// is made only if there is none. The insert drops the pair without notice when the buffer is full.
void LabStorage_AddItem(uint8_t id, uint32_t list) {
    LabItemStore* store = gLabItemStore;
    const ListView v = View(store, list);
    if (v.pairs == nullptr) {
        return;
    }
    store->changed[list] = 1;
    for (std::uint32_t i = 0; i < *v.count; ++i) {
        if (v.pairs[2 * i] == id && v.pairs[2 * i + 1] != LAB_ITEM_MAX_COUNT) {
            ++v.pairs[2 * i + 1];
            return;
        }
    }
    std::uint32_t position = *v.count;
    if (list == 0 && !Gen1()) {
        const std::uint32_t p = PocketOfItem(id);
        // Machines go in by id; in the other pockets a new pair goes right behind the last one.
        // With balls starting at 3 and counting 2, a new ball gets index 5, and later pockets
        // shift by one.
        position = p == LAB_POCKET_MACHINES ? LabStorage_MachineInsertPos(id)
                                            : static_cast<std::uint32_t>(store->pocketStart[p] + store->pocketCount[p]);
    }
    const std::uint8_t pair[2] = {id, 1};
    LabStorage_InsertPair(list, pair, position);
}

// Also clears the creature storage's globals and puts the real cartlink table back, so one test's
// state does not reach the next. Pointers are only dropped; the pools keep their memory.
void LabStorage_ResetForTests(void) {
    gLabMonSources = nullptr;
    gLabMonBoxes = nullptr;
    gLabMonSlots = nullptr;
    std::memset(gLabMailUsed, 0, sizeof gLabMailUsed);
    gLabItemRaw = nullptr;
    gLabItemStore = nullptr;
    std::memset(gLabMachineItems, 0, sizeof gLabMachineItems);
    LabStorage_SetCartlinkForTests(nullptr);
}

} // extern "C"
