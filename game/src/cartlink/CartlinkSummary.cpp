// What the game remembers of a cartridge without loading it again: the trainer card, whether the
// handheld game was saved at one of the listed places, facts about the save's content in the slot
// flags, and the academy and unlock bits the cartridge earns in the game's own save.

#include "CartlinkInternal.h"

#include "game/save/HandheldText.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using CartlinkDetail::IsPort;

// Bits 8 to 23 of the slot flags, which cover the bits set in this file.
// Cartlink_ReadCartridgeSummary clears them before each new scan and leaves the bits outside the
// mask alone.
constexpr std::uint32_t kContentFlags = 0x00FFFF00u;

// Bits count from the lowest: with 0x20 in the byte, bit 5 gives true and bit 4 false. The offset
// is not checked, so the data must reach it.
bool BitOf(const std::uint8_t* data, std::uint32_t offset, std::uint32_t bit) {
    return (data[offset] >> bit & 1) != 0;
}

// An item list: its count byte, the first entry, the entry size and how many entries are looked at.
struct ItemList {
    std::uint32_t count;
    std::uint32_t first;
    std::uint32_t size;
    std::uint32_t most;
};

// The count byte comes from the cartridge, so it is capped at list.most: a count of 200 in a
// 20-entry list still looks at 20 entries. The item number is the first byte of an entry; whatever
// follows it in a two-byte entry is ignored.
bool ListHolds(const std::uint8_t* data, const ItemList& list, std::uint8_t item) {
    const std::uint32_t n = std::min<std::uint32_t>(data[list.count], list.most);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (data[list.first + i * list.size] == item) {
            return true;
        }
    }
    return false;
}

// A false value leaves the bit as it is. Several calls for one bit therefore add up to an OR, but
// a bit from an earlier scan goes away only when the caller clears it first.
void SetFlag(CartlinkSlot& slot, std::uint32_t bit, bool on) {
    if (on) {
        slot.flags |= 1u << bit;
    }
}

bool PairIn(const std::uint8_t pair[2], const std::uint8_t (*list)[2], std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        if (list[i][0] == pair[0] && list[i][1] == pair[1]) {
            return true;
        }
    }
    return false;
}

// The later generations' scan; quartzel selects the third edition's offsets and extra items.
void ScanLater(std::int32_t port, bool quartzel) {
    CartlinkSlot& slot = gCartlinkSlots[port];
    // The bag, key, PC and fact offsets lie one byte later in the third edition; the party and
    // event offsets do not follow that shift and are given in full.
    const std::uint32_t shift = quartzel ? 1 : 0;
    const std::uint32_t partyCount = quartzel ? 2149 : 2186;
    const std::uint32_t heldItems = quartzel ? 2158 : 2195;
    const ItemList bag{1055 + shift, 1056 + shift, 2, 20};
    const ItemList keys{1097 + shift, 1098 + shift, 1, 25};
    const ItemList pc{1150 + shift, 1151 + shift, 2, 50};
    const std::uint32_t facts = 985 + shift;
    const std::uint32_t events = quartzel ? 1536 : 1567;

    const std::uint8_t* data = slot.mainData;
    if (data != nullptr) {
        slot.partySize = std::min<std::uint8_t>(data[partyCount], 6);
    }
    std::uint8_t mobile[32] = {};
    // This part reads cartridge RAM directly, so it runs even when the main data is absent. Bit 13
    // has meaning only beside bit 12, since both depend on the same read.
    if (Cartlink_ReadRam(port, mobile, 0x0BE0, sizeof mobile) == 0 && mobile[5] != 0xFF) {
        slot.flags |= 1u << 12;
        SetFlag(slot, 13, mobile[4] != 0);
    }
    if (data == nullptr) {
        return;
    }
    // An event number splits into byte and bit: 68 is byte 8, bit 4, and 31 is byte 3, bit 7.
    SetFlag(slot, 11, BitOf(data, events + 68 / 8, 68 % 8));
    SetFlag(slot, 20, BitOf(data, events + 31 / 8, 31 % 8));
    SetFlag(slot, 9, BitOf(data, facts, 0));
    SetFlag(slot, 21, BitOf(data, facts, 1));
    SetFlag(slot, 19, BitOf(data, facts, 6));

    // Work on a copy of the stored state. Bits are only added to it, so what an earlier cartridge
    // earned is kept, and the comparison at the end shows whether anything is new.
    const std::uint8_t stored = Save_GetAcademyState();
    std::uint8_t h = stored;
    const auto seen = [&h](bool on, std::uint32_t bit) {
        if (on) {
            h = static_cast<std::uint8_t>(h | 1u << bit);
        }
    };
    SetFlag(slot, 14, ListHolds(data, keys, 54));
    if (quartzel) {
        seen(ListHolds(data, keys, 116), 2);
        seen(ListHolds(data, keys, 70), 3);
    }
    const std::uint32_t members = std::min<std::uint32_t>(data[partyCount], 6);
    for (std::uint32_t k = 0; k < members; ++k) {
        // Party forms are 48 bytes apart and heldItems points at the second byte of the first one,
        // where Mon_FromGen2Box also reads the held item.
        seen(data[heldItems + 48 * k] == 187, 0);
        seen(data[heldItems + 48 * k] == 189, 1);
    }
    seen(ListHolds(data, bag, 187), 0);
    seen(ListHolds(data, bag, 189), 1);
    seen(ListHolds(data, pc, 187), 0);
    seen(ListHolds(data, pc, 189), 1);
    SetFlag(slot, 14, ListHolds(data, pc, 54));
    if (quartzel) {
        seen(ListHolds(data, pc, 70), 3);
        seen(ListHolds(data, pc, 116), 2);
        std::uint8_t unlock[SAVE_UNLOCK_FLAGS_SIZE] = {};
        Save_GetUnlockFlags(unlock);
        // Bit 8 of the 16-bit word at 2, in the save's own (host) byte order.
        if ((unlock[3] & 1) == 0) {
            unlock[3] = static_cast<std::uint8_t>(unlock[3] | 1);
            Save_SetUnlockFlags(unlock);
            Save_SealRecord(SAVE_KIND_PROGRESS, 0);
        }
        seen(BitOf(data, 1640, 0), 4);
        std::uint8_t bytes[32] = {};
        // Read into a local buffer first, so that a failed read leaves the slot's bytes as they
        // were.
        if (Cartlink_ReadRam(port, bytes, 0x8000, sizeof bytes) == 0) {
            std::memcpy(slot.quartzelBytes, bytes, sizeof slot.quartzelBytes);
        }
    }
    if (h != stored) {
        Save_SetAcademyState(h);
        Save_SealRecord(SAVE_KIND_ACADEMY, 0);
    }
}

} // namespace

extern "C" {

// Returns 0 and leaves the card alone when the port is invalid or the main area is not loaded. The
// ID and name stored here are what OwnTrainerMark compares a creature with, so they must be filled
// before first-generation members are read.
int32_t Cartlink_FillTrainerCard(int32_t port) {
    if (!IsPort(port) || (gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN) == 0) {
        return 0;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    const bool first = Cartlink_IsGen1Game(port) != 0;
    slot.trainerId = Bytes_ReadU16BE(slot.mainData + (first ? 133 : 9));
    std::memset(slot.trainerName, 0, sizeof slot.trainerName);
    Cartlink_DecodeName(slot.trainerName, slot.mainData + (first ? 24 : 11));
    slot.trainerCardTail[0] = 0;
    slot.trainerCardTail[1] = 0;
    return 1;
}

// The first generation names a place by one map byte, the later ones by a pair of bytes that must
// both match. Without a loaded main area the allowed-place bit just ends up clear.
void Cartlink_UpdatePlaceFlags(int32_t port) {
    if (!IsPort(port)) {
        return;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    slot.flags &= ~(1u << 8);
    if ((slot.flags & CARTLINK_FLAG_MAIN) == 0) {
        return;
    }
    const CartlinkDataTables& tables = *gCartlinkDataTables;
    const std::uint8_t* data = slot.mainData;
    if (Cartlink_IsGen1Game(port) != 0) {
        const std::uint8_t map = data[138];
        const std::uint32_t count = std::min<std::uint32_t>(tables.gen1PlaceCount, 12);
        if (std::find(tables.gen1Places, tables.gen1Places + count, map) != tables.gen1Places + count) {
            slot.flags |= 1u << 8;
        }
        return;
    }
    const bool quartzel = Cartlink_IsQuartzelGame(port) != 0;
    const std::uint8_t pair[2] = {data[quartzel ? 2115 : 2152], data[quartzel ? 2116 : 2153]};
    // The order matters: place A is tested first and sets bit 16 without bit 8, so a save there
    // does not count as an allowed place even if the list holds the same pair. Place B sets its
    // own bit and the allowed one.
    if (tables.hasPlaceA != 0 && pair[0] == tables.placeA[0] && pair[1] == tables.placeA[1]) {
        slot.flags |= 1u << 16;
    } else if (tables.hasPlaceB != 0 && pair[0] == tables.placeB[0] && pair[1] == tables.placeB[1]) {
        slot.flags |= 1u << 17 | 1u << 8;
    } else if (quartzel ? PairIn(pair, tables.quartzelPlaces, std::min<std::uint32_t>(tables.quartzelPlaceCount, 24))
                        : PairIn(pair, tables.gen2Places, std::min<std::uint32_t>(tables.gen2PlaceCount, 23))) {
        slot.flags |= 1u << 8;
    }
}

int32_t Cartlink_IsSavedAtAllowedPlace(int32_t port) {
    return IsPort(port) && (gCartlinkSlots[port].flags & 1u << 8) != 0 ? 1 : 0;
}

int32_t Cartlink_IsSavedAtPlaceA(int32_t port) {
    return IsPort(port) && (gCartlinkSlots[port].flags & 1u << 16) != 0 ? 1 : 0;
}

void Cartlink_ScanGen1Summary(int32_t port) {
    if (!IsPort(port) || gCartlinkSlots[port].mainData == nullptr) {
        return;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    const std::uint8_t* data = slot.mainData;
    slot.partySize = std::min<std::uint8_t>(data[2476], 6);
    SetFlag(slot, 9, BitOf(data, 1143, 5));
    SetFlag(slot, 10, BitOf(data, 1309, 0));
    // Item 69 counts from either the bag or the PC; the later generations' scan looks for item 54
    // for the same flag.
    SetFlag(slot, 14, ListHolds(data, {73, 74, 2, 20}, 69) || ListHolds(data, {614, 615, 2, 50}, 69));
}

void Cartlink_ScanGen2Summary(int32_t port) {
    if (IsPort(port)) {
        ScanLater(port, false);
    }
}

void Cartlink_ScanQuartzelSummary(int32_t port) {
    if (IsPort(port)) {
        ScanLater(port, true);
    }
}

// The order is fixed: clear the old facts, load, then fill the card and flags from the loaded
// data. Clearing first keeps facts of the previous cartridge from surviving a load that does not
// become ready, and lets SetFlag work by adding alone.
void Cartlink_ReadCartridgeSummary(int32_t port) {
    if (!IsPort(port)) {
        return;
    }
    CartlinkSlot& slot = gCartlinkSlots[port];
    slot.flags &= ~kContentFlags;
    slot.loadState = CartlinkDetail::LoadMainArea(port);
    if (slot.loadState != CARTLINK_LOAD_READY) {
        return;
    }
    Cartlink_FillTrainerCard(port);
    Cartlink_UpdatePlaceFlags(port);
    if (Cartlink_IsGen1Game(port) != 0) {
        Cartlink_ScanGen1Summary(port);
    } else if (Cartlink_IsGen2Game(port) != 0) {
        Cartlink_ScanGen2Summary(port);
    } else if (Cartlink_IsQuartzelGame(port) != 0) {
        Cartlink_ScanQuartzelSummary(port);
    }
}

} // extern "C"
