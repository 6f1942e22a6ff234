// Held items (their classes, the species-bound ones, the chooser's list) and the cartridge of a
// controller port: the items its save holds, its game and its readiness test.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiLibraryHooks.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

// Sorts held items into classes, decides whether one works for a species, and gathers the items
// found in a cartridge's save into a bit set. That set is the link between the two halves: the
// cartridge streams mark bits in it, and the list builder reads them back to fill a chooser's list
// ordered by class. Item 0 means no item throughout, so it is never marked by the cartridge scan
// and doubles as the list's first entry. The cartridge checks stand apart and report the first
// obstacle as a number.
UiColor gUiLibItemClassColors[UI_LIB_ITEM_CLASSES];

namespace {

struct Pair {
    std::int32_t item;
    std::int32_t species;
};

// Must hold the same items as kBoundPairs. An item present only in the pairs would not be classed
// as bound, so its species would never be looked at.
constexpr std::int32_t kBoundItems[] = {30, 35, 105, 118, 163};
// The species each bound item works for.
constexpr Pair kBoundPairs[] = {{163, 25}, {30, 113}, {118, 104}, {118, 105}, {105, 83}, {35, 132}};
constexpr std::int32_t kClassOneItems[] = {78, 79, 80, 83, 84, 173};
constexpr std::int32_t kNoEffectItems[] = {91, 94, 106};
constexpr std::int32_t kClassThreeItems[] = {146, 152};
// List entries are stored as bytes, so item numbers must stay within 255.
constexpr std::int32_t kLastListedItem = 254;

constexpr std::int32_t kPartyKind = 0x20;
constexpr std::int32_t kBoxKind = 0x21;
constexpr std::int32_t kPcItemKind = 0x22;
constexpr std::int32_t kBagKind = 0x23;
// The bag's item pocket: its count, then (item, quantity) pairs.
constexpr std::size_t kBagItemCount = 57;
constexpr std::int32_t kReady = 0;
// Follows the valid results 0 to 6 of UiLib_GetCartridgeGame.
constexpr std::int32_t kNoGame = 7;

template <std::size_t N>
bool Among(const std::int32_t (&items)[N], std::int32_t item) {
    return std::find(std::begin(items), std::end(items), item) != std::end(items);
}

bool IsBoundPair(std::int32_t item, std::int32_t species) {
    return std::any_of(std::begin(kBoundPairs), std::end(kBoundPairs),
                       [&](const Pair& p) { return p.item == item && p.species == species; });
}

bool IsPort(std::int32_t port) {
    return port >= 0 && port <= 3;
}

void Mark(uint32_t* set, std::int32_t item, std::int32_t on) {
    if (item != 0) {
        UiLib_SetBit(set, static_cast<std::uint32_t>(item), on);
    }
}

// The first byte is the item and the second its quantity; a pair with either at zero is an unused
// entry and marks nothing.
void MarkPair(uint32_t* set, const std::uint8_t* pair, std::int32_t on) {
    if (pair[0] != 0 && pair[1] != 0) {
        Mark(set, pair[0], on);
    }
}

// The held items of every monster of one list of the cartridge.
void MarkMonsters(uint32_t* set, std::int32_t kind, std::int32_t port, std::int32_t index, std::int32_t on) {
    // A list that can't be opened adds nothing, and the scan goes on with the other lists.
    RecordStream* stream = RecordStream_Open(kind, port, index, RECORD_STREAM_READ);
    if (stream == nullptr) {
        return;
    }
    MonRecord monster;
    // Reads one record at a time until a read gives anything but one record, so the length of the
    // list need not be known.
    while (RecordStream_Read(&monster, 1, stream) == 1) {
        Mark(set, monster.heldItem, on);
    }
    RecordStream_Close(stream);
}

void MarkBag(uint32_t* set, std::int32_t port, std::int32_t on) {
    RecordStream* stream = RecordStream_Open(kBagKind, port, 0, RECORD_STREAM_READ);
    if (stream == nullptr) {
        return;
    }
    std::uint8_t bag[CARTLINK_BAG_SIZE] = {};
    // The bag is one whole record, unlike the monster and PC lists; a failed read leaves the set
    // as it was.
    if (RecordStream_Read(bag, 1, stream) == 1) {
        // Never past the record, whatever the count says.
        const std::size_t count =
            std::min<std::size_t>(bag[kBagItemCount], (CARTLINK_BAG_SIZE - kBagItemCount - 1) / 2);
        for (std::size_t i = 0; i < count; ++i) {
            // The pairs start right after the count byte, so pair 0 is at bytes 58 and 59 and pair
            // 1 at 60 and 61.
            MarkPair(set, bag + kBagItemCount + 1 + 2 * i, on);
        }
    }
    RecordStream_Close(stream);
}

void MarkPcItems(uint32_t* set, std::int32_t port, std::int32_t on) {
    RecordStream* stream = RecordStream_Open(kPcItemKind, port, 0, RECORD_STREAM_READ);
    if (stream == nullptr) {
        return;
    }
    std::uint8_t pair[2];
    // No count is read here: the stream yields one pair per record and its end stops the loop.
    while (RecordStream_Read(pair, 1, stream) == 1) {
        MarkPair(set, pair, on);
    }
    RecordStream_Close(stream);
}

} // namespace

namespace Game::UiLib {

void ResetItemDataForTests() {
    for (UiColor& c : gUiLibItemClassColors) {
        c = UiColor{};
    }
}

} // namespace Game::UiLib

extern "C" {

// ---- Held items ------------------------------------------------------------------------------------

int32_t UiLib_GetHeldItemClass(int32_t item) {
    // The four item tables come before the effect lookup because they override it. A bound item
    // must be recognised here, or it would pass as effective for every species.
    if (Among(kBoundItems, item)) {
        return UI_ITEM_CLASS_BOUND;
    }
    if (Among(kClassOneItems, item)) {
        return 1;
    }
    if (Among(kNoEffectItems, item)) {
        return UI_ITEM_CLASS_NONE;
    }
    if (Among(kClassThreeItems, item)) {
        return 3;
    }
    const std::int32_t effect = Item_GetEffect(item);
    if (effect == 0) {
        return UI_ITEM_CLASS_NONE;
    }
    // Effects outside the two ranges fall through to class 3: 55 gives class 4, 10 gives class 2
    // and 20 gives class 3.
    if (effect >= 50 && effect <= 66) {
        return 4;
    }
    if (effect >= 1 && effect <= 16) {
        return 2;
    }
    return 3;
}

// The species matters for bound items only; item 118 works for species 104 and 105, while an item
// of any other class except none works for all.
int32_t UiLib_IsHeldItemEffective(int32_t item, int32_t species) {
    const std::int32_t itemClass = UiLib_GetHeldItemClass(item);
    if (itemClass == UI_ITEM_CLASS_BOUND) {
        return IsBoundPair(item, species) ? 1 : 0;
    }
    return itemClass != UI_ITEM_CLASS_NONE ? 1 : 0;
}

// Adds to the set without clearing it first. For species 25 it marks 30, 35, 105 and 118 and
// leaves 163 alone.
void UiLib_MarkUnusableSpeciesItems(uint32_t* set, int32_t species) {
    for (const std::int32_t item : kBoundItems) {
        if (!IsBoundPair(item, species)) {
            UiLib_SetBit(set, static_cast<std::uint32_t>(item), 1);
        }
    }
}

void UiLib_BuildItemList(UiItemList* list, const uint32_t* set) {
    std::fill(std::begin(list->items), std::end(list->items), 0);
    // Entry 0 stays zero as the "no item" choice and is included in the count, so an empty set
    // gives a count of 1.
    std::int32_t count = 1;
    // A set with more listable items than the list holds ends the list full.
    for (std::int32_t itemClass = 1; itemClass <= UI_ITEM_CLASS_BOUND; ++itemClass) {
        // Going through all the items once per class orders the list by class, then by item
        // number, without a sort. Items whose class is outside the outer loop's range are left
        // out.
        for (std::int32_t item = 1; item <= kLastListedItem && count < UI_ITEM_LIST_CAPACITY; ++item) {
            if (UiLib_TestBit(set, static_cast<std::uint32_t>(item)) != 0 &&
                UiLib_GetHeldItemClass(item) == itemClass) {
                list->items[count++] = static_cast<std::uint8_t>(item);
            }
        }
    }
    list->count = static_cast<std::int16_t>(count);
}

// Returns 0 both for item 0 and for an item that isn't listed, so a missing item selects the "no
// item" entry.
int32_t UiLib_FindInItemList(const UiItemList* list, int32_t item) {
    if (item == 0) {
        return 0;
    }
    // The stored count is held to the array's size so that a bad value can't carry the search
    // outside it.
    const std::int32_t count = std::clamp<std::int32_t>(list->count, 0, UI_ITEM_LIST_CAPACITY);
    for (std::int32_t i = 0; i < count; ++i) {
        if (list->items[i] == item) {
            return i;
        }
    }
    return 0;
}

const char* UiLib_GetItemDescription(int32_t item) {
    // Messages are counted from 0 and items from 1, so item 1 uses message 0 of group 9.
    return item != 0 ? Game::UiLib::MessageText(9, item - 1) : "";
}

const UiColor* UiLib_GetItemClassColor(int32_t itemClass) {
    // A class outside the table takes the colour of class 0, so the result is never null.
    return &gUiLibItemClassColors[itemClass >= 0 && itemClass < UI_LIB_ITEM_CLASSES ? itemClass : 0];
}

// ---- The cartridge -----------------------------------------------------------------------------------

void UiLib_AddCartridgeItems(uint32_t* set, int32_t port, int32_t on) {
    // The port range is tested first, so the status is asked only for ports 0 to 3.
    if (!IsPort(port) || Cartlink_GetPortStatus(port) != kReady) {
        return;
    }
    // Party, boxes, bag and PC items all go into the same set with the same "on" value. An item
    // found in several places just writes its bit again.
    MarkMonsters(set, kPartyKind, port, 0, on);
    const std::int32_t boxes = Cartlink_GetKindGroupCount(port, kBoxKind);
    for (std::int32_t box = 0; box < boxes; ++box) {
        MarkMonsters(set, kBoxKind, port, box, on);
    }
    MarkBag(set, port, on);
    MarkPcItems(set, port, on);
}

int32_t UiLib_GetCartridgeGame(int32_t port) {
    if (Cartlink_GetPortStatus(port) != kReady) {
        return -1;
    }
    const std::int32_t id = Cartlink_GetGameId(port);
    // Ids 1 to 7 become 0 to 6 and any other id becomes 7. A port that isn't ready has already
    // returned -1, so the two cases stay distinct.
    return id >= 1 && id <= 7 ? id - 1 : kNoGame;
}

// Returns 0 when nothing stands in the way, otherwise the code of the first failed test. The order
// decides which reason is given: with load state 2 and a game id other than 7, the Quartzel check
// gives 5 before the state can give 3.
int32_t UiLib_CheckCartridge(int32_t port, int32_t checks) {
    const std::int32_t load = Cartlink_GetLoadState(port);
    if (load == 1 || load == 4) {
        return 2;
    }
    if ((checks & UI_CART_CHECK_QUARTZEL) != 0 && Cartlink_GetGameId(port) != 7) {
        return 5;
    }
    if ((checks & UI_CART_CHECK_NOT_GEN1) != 0 && Cartlink_IsGen1Game(port) != 0) {
        return 4;
    }
    if (load == 2) {
        return 3;
    }
    // Load states 3 and 5 count as a failure only when the caller asks for a readable cartridge;
    // without that bit the later checks still run.
    if ((checks & UI_CART_CHECK_READABLE) != 0 && (load == 3 || load == 5)) {
        return 6;
    }
    if ((checks & UI_CART_CHECK_CLOCK) != 0) {
        std::uint16_t day = 0;
        std::uint8_t hours = 0, minutes = 0, seconds = 0;
        // Only the call's result matters here; the time it fills in is dropped.
        if (Cartlink_GetGameTime(port, &day, &hours, &minutes, &seconds) != 0) {
            return 1;
        }
    }
    if ((checks & UI_CART_CHECK_SLOT_FLAG12) != 0 && Cartlink_GetSlotFlag12(port) == 0) {
        return 7;
    }
    if ((checks & UI_CART_CHECK_STATE_FLAG) != 0 && Cartlink_IsStateFlagClear(port) == 0) {
        return 8;
    }
    if ((checks & UI_CART_CHECK_GEN2_FLAG) != 0 && Cartlink_HasGen2Flag(port) == 0) {
        return 9;
    }
    if ((checks & UI_CART_CHECK_PLACE) != 0 && Cartlink_IsSavedAtAllowedPlace(port) == 0) {
        return 10;
    }
    return 0;
}

} // extern "C"
