// The Lab's creature storage: the three sources read into boxes of slots, and written back.

#include "game/fragments/storage_library/LabStorage.h"

#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/cartlink/Cartlink.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/lab_library/LabTransition.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The sources' record kinds, in source order.
constexpr std::uint32_t kSourceKinds[LAB_MON_SOURCES] = {0x20, 0x21, 0x11};
// The entry count of this kind is the upper limit for a save creature's mail number.
constexpr std::uint32_t kHeldMailKind = 0x17;
// Highest species for which saving a cartridge box updates the dex flags.
constexpr std::uint8_t kLastSpecies = 251;

const LabStorageCartlink kRealCartlink = {
    &Cartlink_UpdateDexFlags, &Cartlink_GetBoxName, &Cartlink_SetBoxName,
    &Cartlink_StoreAll,       &Cartlink_PowerOff,   &Cartlink_StoreCartridgeIdentity,
    &Cartlink_StepCheckSame,  &Cartlink_CountDexOwned,
};
// Never null, because passing null to the setter selects the real table, so callers can use its
// functions without a check.
const LabStorageCartlink* sCartlink = &kRealCartlink;

bool IsSave(std::uint32_t index) {
    return index == LAB_SOURCE_SAVE_BOXES;
}

// The save's count does not depend on a port, while the cartridge's does. MonPoolBytes and
// LoadMons both take their numbers from here and from CapacityOf, so the size computed and the
// blocks taken agree.
std::int32_t BoxCountOf(std::uint32_t index, std::int32_t port) {
    return IsSave(index) ? Save_GetKindRecordCount(static_cast<std::int32_t>(kSourceKinds[index]))
                         : Cartlink_GetKindGroupCount(port, static_cast<std::int32_t>(kSourceKinds[index]));
}

std::int32_t CapacityOf(std::uint32_t index) {
    const auto kind = static_cast<std::int32_t>(kSourceKinds[index]);
    return IsSave(index) ? static_cast<std::int32_t>(Save_GetKindEntryCount(kind)) : Cartlink_GetKindEntryCount(kind);
}

// Returns zeroed memory, or null both for a count of 0 and for an exhausted pool. Callers must
// therefore look at the count before they take null as a failure.
template <typename T>
T* Take(MemPool* pool, std::size_t count) {
    if (count == 0) {
        return nullptr;
    }
    void* block = Pool_Alloc(pool, static_cast<std::uint32_t>(sizeof(T) * count));
    if (block != nullptr) {
        std::memset(block, 0, sizeof(T) * count);
    }
    return static_cast<T*>(block);
}

// The game save's mail numbers name one held-mail entry each; a number out of range or taken by a
// creature read before is dropped.
void RepairMailNumber(MonRecord& mon, std::uint32_t source) {
    // Only creatures of the game save keep a mail number, as it indexes the save's held mail; one
    // read from a cartridge is set to 0, meaning none.
    if (!IsSave(source)) {
        mon.mailNumber = 0;
        return;
    }
    const std::uint32_t n = mon.mailNumber;
    if (n == 0) {
        return;
    }
    // Numbers start at 1 and the table at 0. If two save creatures both carry number 4, the first
    // one read claims gLabMailUsed[3] and the second gets 0.
    if (n > Save_GetKindEntryCount(kHeldMailKind) || n > LAB_HELD_MAIL_ENTRIES || gLabMailUsed[n - 1] != 0) {
        mon.mailNumber = 0;
        return;
    }
    gLabMailUsed[n - 1] = 1;
}

} // namespace

// SaveMons and HasUnsavedMons work on this global, but LabStorage_LoadMons does not set it: it
// hands its arrays out through parameters, and the caller has to store them.
LabMonSource* gLabMonSources;
LabMonBox* gLabMonBoxes;
LabMonSlot* gLabMonSlots;
uint8_t gLabMailUsed[LAB_HELD_MAIL_ENTRIES];

extern "C" {

// Adds up the same blocks LabStorage_LoadMons takes, one for one. An allocation added or resized
// there must be repeated here, or the pool comes out too small and nothing is loaded.
uint32_t LabStorage_MonPoolBytes(uint8_t sourceCount, int8_t port) {
    // Each block of the pool: its header and its bytes rounded up as the pool rounds them.
    const auto block = [](std::uint64_t bytes) -> std::uint64_t {
        // Rounds up to a multiple of 8, so 20 bytes cost 24 plus the header. Zero bytes cost
        // nothing, because Take does not touch the pool for a count of 0.
        return bytes == 0 ? 0 : MEM_POOL_BLOCK_HEADER_SIZE + ((bytes + 7) & ~std::uint64_t{7});
    };
    const std::uint32_t sources = sourceCount < LAB_MON_SOURCES ? sourceCount : LAB_MON_SOURCES;
    std::uint64_t total = block(sizeof(LabMonSource) * sources);
    std::uint64_t boxes = 0;
    std::uint64_t slots = 0;
    for (std::uint32_t i = 0; i < sources; ++i) {
        const auto count = static_cast<std::uint64_t>(std::max(0, BoxCountOf(i, port)));
        const auto capacity = static_cast<std::uint64_t>(std::max(0, CapacityOf(i)));
        boxes += count;
        slots += count * capacity;
        // One array of box pointers for the source, then a separate array of slot pointers for
        // each box. The latter is rounded per box, so it has to be multiplied after the rounding.
        total += block(sizeof(LabMonBox*) * count) + count * block(sizeof(LabMonSlot*) * capacity);
    }
    total += block(sizeof(LabMonBox) * boxes) + block(sizeof(LabMonSlot) * slots);
    // Summed in 64 bits and capped, so a huge total asks for the largest size instead of wrapping
    // to a small one.
    return total > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(total);
}

int32_t LabStorage_LoadMons(MemPool* pool, LabMonSource** outSources, LabMonBox** outBoxes,
                            LabMonSlot** outSlots, uint8_t sourceCount, int8_t port) {
    *outSources = nullptr;
    *outBoxes = nullptr;
    *outSlots = nullptr;
    const std::uint32_t sources = sourceCount < LAB_MON_SOURCES ? sourceCount : LAB_MON_SOURCES;
    std::int32_t boxCounts[LAB_MON_SOURCES] = {};
    std::int32_t capacities[LAB_MON_SOURCES] = {};
    std::int32_t totalBoxes = 0;
    std::int32_t totalSlots = 0;
    for (std::uint32_t i = 0; i < sources; ++i) {
        boxCounts[i] = BoxCountOf(i, port);
        capacities[i] = CapacityOf(i);
        totalBoxes += boxCounts[i];
        totalSlots += boxCounts[i] * capacities[i];
    }
    auto* sourceArray = Take<LabMonSource>(pool, sources);
    auto* boxes = Take<LabMonBox>(pool, static_cast<std::size_t>(totalBoxes));
    auto* slots = Take<LabMonSlot>(pool, static_cast<std::size_t>(totalSlots));
    bool complete = sourceArray != nullptr && (totalBoxes == 0 || boxes != nullptr) &&
                    (totalSlots == 0 || slots != nullptr);
    // Runs on across the sources, as all boxes lie in one array. With 1 box in the first source
    // and 3 in the second, boxes[1] is box 0 of the second source.
    LabMonBox* box = boxes;
    for (std::uint32_t i = 0; complete && i < sources; ++i) {
        LabMonSource& s = sourceArray[i];
        s.kind = kSourceKinds[i];
        s.port = IsSave(i) ? 0 : static_cast<std::uint32_t>(static_cast<std::int32_t>(port));
        s.index = static_cast<std::uint8_t>(i);
        s.boxCount = s.boxCount2 = static_cast<std::uint8_t>(boxCounts[i]);
        s.capacity = static_cast<std::uint8_t>(capacities[i]);
        s.boxes = Take<LabMonBox*>(pool, s.boxCount);
        complete = s.boxCount == 0 || s.boxes != nullptr;
        for (std::uint32_t b = 0; complete && b < s.boxCount; ++b, ++box) {
            box->number = static_cast<std::uint8_t>(b);
            box->listed = i == LAB_SOURCE_PARTY ? 1 : 0;
            box->capacity = s.capacity;
            box->source = &s;
            // Room for pointers only. Which slot belongs to which entry is decided while reading,
            // when ReadMonBoxes hands out slots in order.
            box->entries = Take<LabMonSlot*>(pool, s.capacity);
            complete = s.capacity == 0 || box->entries != nullptr;
            s.boxes[b] = box;
        }
    }
    if (!complete) {
        // The pool the screen made is too small for this cartridge: show an empty storage rather
        // than half of it.
        std::fprintf(stderr, "[storage] the storage pool cannot hold %d boxes and %d creatures: none loaded\n",
                     totalBoxes, totalSlots);
        std::memset(gLabMailUsed, 0, sizeof gLabMailUsed);
        return 0;
    }
    // Every slot starts out free, since reading fills only as many as there are creatures and
    // leaves the rest of the array untouched.
    for (std::int32_t i = 0; i < totalSlots; ++i) {
        slots[i].position = LAB_SLOT_FREE;
        slots[i].box = nullptr;
    }
    *outSources = sourceArray;
    *outBoxes = boxes;
    *outSlots = slots;
    return LabStorage_ReadMonBoxes(sourceArray, boxes, slots, static_cast<std::uint8_t>(sources));
}

// Fills the arrays LoadMons has linked and returns the number of creatures read. The sources must
// be the ones these boxes were built for, because box simply advances through the array beside
// them.
int32_t LabStorage_ReadMonBoxes(LabMonSource* sources, LabMonBox* boxes, LabMonSlot* slots, uint8_t sourceCount) {
    // The claims are rebuilt on each read. With old marks left in place, a second read would find
    // every mail number taken and drop it.
    std::memset(gLabMailUsed, 0, sizeof gLabMailUsed);
    std::int32_t read = 0;
    LabMonSlot* slot = slots;
    LabMonBox* box = boxes;
    for (std::uint32_t i = 0; i < sourceCount; ++i) {
        const LabMonSource& s = sources[i];
        for (std::uint32_t b = 0; b < s.boxCount; ++b, ++box) {
            RecordStream* stream = RecordStream_Open(static_cast<std::int32_t>(s.kind),
                                                     static_cast<std::int32_t>(s.port), box->number, 0);
            // A box that does not open is skipped, but the loop step still advances box, so the
            // following boxes stay matched to their sources.
            if (stream == nullptr) {
                continue;
            }
            box->count = 0;
            box->spare = 0;
            while (box->count < box->capacity) {
                std::memset(&slot->mon, 0, sizeof slot->mon);
                // A read of 0 ends the box early. The slot has not been advanced then and serves
                // the next box, so the slots in use stay together at the front of the array.
                if (RecordStream_Read(&slot->mon, 1, stream) == 0) {
                    break;
                }
                RepairMailNumber(slot->mon, s.index);
                LabLib_RepairUnknownMoves(&slot->mon);
                slot->box = box;
                slot->position = box->count;
                box->entries[box->count] = slot;
                ++box->count;
                ++slot;
                ++read;
            }
            RecordStream_CloseVoid(stream);
        }
    }
    return read;
}

// Rewrites each changed box as a whole, entry 0 to count - 1, so those entries must be filled
// without gaps. It walks LAB_MON_SOURCES sources, and gLabMonSources must hold that many.
int32_t LabStorage_SaveMons(void) {
    if (gLabMonSources == nullptr) {
        return 0;
    }
    for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
        const LabMonSource& s = gLabMonSources[i];
        const bool cartridge = s.kind == 0x20 || s.kind == 0x21;
        for (std::uint32_t b = 0; b < s.boxCount; ++b) {
            LabMonBox* box = s.boxes[b];
            if (box->changed == 0) {
                continue;
            }
            RecordStream* stream = RecordStream_Open(static_cast<std::int32_t>(s.kind),
                                                     static_cast<std::int32_t>(s.port), box->number, 1);
            // Unwritten edits stay marked, so the commit can tell and try again later.
            if (stream == nullptr) {
                continue;
            }
            bool whole = true;
            for (std::uint32_t e = 0; e < box->count; ++e) {
                const MonRecord& mon = box->entries[e]->mon;
                // The write comes before the && so that it runs even after an earlier one failed;
                // with the operands swapped, the rest of the box would be left out.
                whole = RecordStream_Write(&mon, 1, stream) == 1 && whole;
                // Eggs and species outside 1 to 251 leave the dex flags alone, as do creatures
                // stored in the game save, because the flags updated here are the cartridge's.
                if (cartridge && mon.species >= 1 && mon.species <= kLastSpecies && LabLib_IsEgg(&mon) == 0) {
                    sCartlink->updateDexFlags(gLabCartridgeCard.port, mon.species, mon.dvWord, 3);
                }
            }
            RecordStream_CloseVoid(stream);
            // A creature the record did not take keeps the box marked: the commit then fails.
            if (whole) {
                box->changed = 0;
            }
        }
    }
    // The same value comes back whether or not every box was written. LabStorage_HasUnsavedMons
    // tells the two apart, since a failed box keeps its mark.
    return LAB_MON_SOURCES;
}

int32_t LabStorage_HasUnsavedMons(void) {
    if (gLabMonSources == nullptr) {
        return 0;
    }
    for (std::uint32_t i = 0; i < LAB_MON_SOURCES; ++i) {
        for (std::uint32_t b = 0; b < gLabMonSources[i].boxCount; ++b) {
            if (gLabMonSources[i].boxes[b]->changed != 0) {
                return 1;
            }
        }
    }
    return 0;
}

// Keeps the pointer and makes no copy, so a test's table must live until it is replaced. Null
// brings back the real one.
void LabStorage_SetCartlinkForTests(const LabStorageCartlink* cartlink) {
    sCartlink = cartlink != nullptr ? cartlink : &kRealCartlink;
}

const LabStorageCartlink* LabStorage_Cartlink(void) {
    return sCartlink;
}

} // extern "C"
