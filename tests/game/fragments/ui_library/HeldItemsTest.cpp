// Held items (classes, the species-bound pairs, the chooser's list) and the cartridge of a
// controller port: the items a synthetic handheld save holds, its game and each rule of its
// readiness test.

#include "../../cartlink/CartlinkFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkKinds.h"
#include "game/core/Application.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

// Works on the global item table, the installed application and the library's state, and puts them
// back afterwards so that no test sees another's items.
class HeldItems : public ::testing::Test {
  protected:
    HeldItems() {
        UiLib_ResetForTests();
        // Item effects of the table's ranges: none, 1..16, 17..49, 50..66 and above.
        const struct {
            // Item id, then effect; the pairs sit on both ends of each range. 146 and 91 have
            // effects that contradict their class, to show that the lists are asked first.
            std::int32_t item;
            std::uint8_t effect;
        } effects[] = {{2, 0},  {3, 1},  {4, 16}, {5, 17},  {6, 49},
                       {7, 50}, {8, 66}, {9, 67}, {146, 0}, {91, 30}};
        for (const auto& e : effects) {
            gItemData[e.item].effect = e.effect;
        }
        GameApplication app{};
        // Answers for a single message. Descriptions are looked up at the item's id less one, so
        // index 79 belongs to item 80.
        app.Enh_GetMentorText = [](std::int32_t group, std::int32_t index) -> const char* {
            return group == 9 && index == 79 ? "Raises attack." : nullptr;
        };
        Game_InstallApplication(&app);
    }
    ~HeldItems() override {
        std::memset(gItemData, 0, sizeof gItemData);
        Game_InstallApplication(nullptr);
        UiLib_ResetForTests();
    }

    // Only the first count entries mean anything; the rest of the array is left out of the
    // comparison.
    static std::vector<std::uint8_t> Listed(const UiItemList& list) {
        return {list.items, list.items + list.count};
    }
};

TEST_F(HeldItems, ClassesComeFromTheListsThenFromTheItemsEffect) {
    // Items 146 (effect 0, class 3) and 91 (effect 30, class 0) get their class from the lists.
    // For the others the effect decides: 1..16 gives class 2, 17..49 class 3, 50..66 class 4, and
    // 67 falls back to class 3.
    const struct {
        std::int32_t item, itemClass;
    } classes[] = {{30, 5}, {35, 5},  {105, 5}, {118, 5}, {163, 5}, {78, 1}, {173, 1}, {91, 0},
                   {94, 0}, {106, 0}, {146, 3}, {152, 3}, {2, 0},   {3, 2},  {4, 2},   {5, 3},
                   {6, 3},  {7, 4},   {8, 4},   {9, 3},   {0, 0},   {255, 0}};
    for (const auto& c : classes) {
        EXPECT_EQ(UiLib_GetHeldItemClass(c.item), c.itemClass) << c.item;
    }
    // The class 5 items work for particular species: 118 for 104 and 105, 105 for 83. Item 78, of
    // class 1, works for species 1 and 251 alike. Item 91, of class 0, has no effect even though
    // its table entry is 30.
    const struct {
        std::int32_t item, species, effective;
    } pairs[] = {{163, 25, 1},  {163, 26, 0}, {91, 25, 0},  {78, 1, 1},   {78, 251, 1}, {118, 104, 1},
                 {118, 105, 1}, {118, 83, 0}, {105, 83, 1}, {30, 113, 1}, {35, 132, 1}, {35, 25, 0}};
    for (const auto& p : pairs) {
        EXPECT_EQ(UiLib_IsHeldItemEffective(p.item, p.species), p.effective) << p.item << " " << p.species;
    }
    // The species-bound items that do not fit are marked, so a species that one of them suits has
    // four marked and any other tested has all five.
    const struct {
        std::int32_t species;
        std::vector<std::uint32_t> marked;
    } unusable[] = {{25, {30, 35, 105, 118}}, {104, {30, 35, 105, 163}}, {1, {30, 35, 105, 118, 163}}};
    for (const auto& u : unusable) {
        std::uint32_t set[UI_ITEM_SET_WORDS] = {};
        UiLib_MarkUnusableSpeciesItems(set, u.species);
        std::vector<std::uint32_t> marked;
        for (std::uint32_t item = 0; item < 256; ++item) {
            if (UiLib_TestBit(set, item) != 0) {
                marked.push_back(item);
            }
        }
        EXPECT_EQ(marked, u.marked) << u.species;
    }
    EXPECT_EQ(UiLib_GetItemClassColor(5), &gUiLibItemClassColors[5]);
    // A class past the last one takes the colour of class 0.
    EXPECT_EQ(UiLib_GetItemClassColor(6), &gUiLibItemClassColors[0]);
    EXPECT_STREQ(UiLib_GetItemDescription(80), "Raises attack.");
    // Without an item or a message the result is an empty string, not null, so it can be printed
    // as it is.
    EXPECT_STREQ(UiLib_GetItemDescription(0), "");
    EXPECT_STREQ(UiLib_GetItemDescription(81), "") << "no message";
}

TEST_F(HeldItems, TheListLeadsWithNoItemAndOrdersByClassThenId) {
    std::uint32_t set[UI_ITEM_SET_WORDS] = {};
    for (const std::uint32_t item : {80u, 146u, 91u}) {
        UiLib_SetBit(set, item, 1);
    }
    UiItemList list{};
    UiLib_BuildItemList(&list, set);
    EXPECT_EQ(Listed(list), (std::vector<std::uint8_t>{0, 80, 146}));
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(UiLib_FindInItemList(&list, 146), 2);
    // Not found and "no item" share the answer 0, which is the index of the leading empty entry.
    EXPECT_EQ(UiLib_FindInItemList(&list, 91), 0) << "class 0 is never listed";
    EXPECT_EQ(UiLib_FindInItemList(&list, 0), 0);

    for (const std::uint32_t item : {163u, 7u, 3u, 173u, 9u, 255u}) {
        UiLib_SetBit(set, item, 1);
    }
    UiLib_BuildItemList(&list, set);
    // By class: 80 and 173 (1), 3 (2), 9 and 146 (3), 7 (4), 163 (5). Within a class the lower id
    // comes first.
    EXPECT_EQ(Listed(list), (std::vector<std::uint8_t>{0, 80, 173, 3, 9, 146, 7, 163}))
        << "item 255 is not listed";

    // Every item of the game in the set: the list ends full.
    gItemData[2].effect = 5;
    std::memset(set, 0xFF, sizeof set);
    // Effect 20 puts the items that no list names into class 3, so far more qualify than the list
    // can take. It has to stop at 64 entries, the empty one included.
    for (std::int32_t item = 10; item < 256; ++item) {
        gItemData[item].effect = 20;
    }
    list.items[63] = 0xEE;
    UiLib_BuildItemList(&list, set);
    EXPECT_EQ(list.count, 64);
    EXPECT_EQ(list.items[1], 78) << "class 1 first";
    EXPECT_EQ(UiLib_FindInItemList(&list, list.items[63]), 63);
}

// ---- The cartridge ------------------------------------------------------------------------------------

class CartridgeItems : public CartlinkGameTest {
  protected:
    CartridgeItems() { UiLib_ResetForTests(); }
    ~CartridgeItems() override { UiLib_ResetForTests(); }

    // An otherwise ordinary record; an item of 0 means that it holds nothing.
    static MonRecord Holding(std::uint8_t item) {
        MonRecord m = Mon(1, 1000, "HOLD");
        m.heldItem = item;
        return m;
    }
    // The list emptied, then the entries.
    static void Write(std::int32_t kind, std::int32_t index, const void* entries, std::int32_t n) {
        // The rewrite mode empties the list, so n = 0 leaves it empty and entries may then be
        // null. A failed ASSERT leaves this helper only, and the test goes on.
        RecordStream* stream = RecordStream_Open(kind, 0, index, RECORD_STREAM_REWRITE);
        ASSERT_NE(stream, nullptr) << kind;
        if (n > 0) {
            EXPECT_EQ(RecordStream_Write(entries, n, stream), n) << kind;
        }
        RecordStream_Close(stream);
    }
    static std::vector<std::uint32_t> Items(const std::uint32_t* set) {
        std::vector<std::uint32_t> items;
        for (std::uint32_t item = 0; item < 256; ++item) {
            if (UiLib_TestBit(set, item) != 0) {
                items.push_back(item);
            }
        }
        return items;
    }
};

TEST_F(CartridgeItems, TheItemsOfThePartyTheBoxesTheBagAndThePc) {
    // The save has to be plugged in, scanned and loaded before its lists can be opened for
    // writing.
    Plug(0, HandheldSave(HandheldGeneration::Second));
    ASSERT_EQ(Scan(), 1u);
    ASSERT_EQ(Cartlink_LoadMainAndBoxes(0), 1);
    const MonRecord party[] = {Holding(80), Holding(0)};
    Write(0x20, 0, party, 2);
    // The other thirteen boxes are emptied so that the single item of the last one is all the
    // boxes add.
    for (std::int32_t b = 0; b < 13; ++b) {
        Write(0x21, b, nullptr, 0);
    }
    const MonRecord box[] = {Holding(146)};
    Write(0x21, 13, box, 1);
    std::uint8_t bag[CARTLINK_BAG_SIZE];
    Cartlink_ReadBag(0, bag);
    // The pocket's number of pairs, followed by the pairs of item and quantity and a closing 0xFF.
    // Item 30 has the quantity 0 and must not be picked up.
    bag[57] = 2;
    const std::uint8_t pocket[] = {91, 1, 30, 0, 0xFF};
    std::memcpy(bag + 58, pocket, sizeof pocket);
    Cartlink_WriteBag(0, bag);
    // Three pairs; the middle one has a quantity but the item id 0, which is no item.
    const std::uint8_t pc[] = {163, 1, 0, 5, 84, 2};
    Write(0x22, 0, pc, 3);

    std::uint32_t set[UI_ITEM_SET_WORDS] = {};
    UiLib_AddCartridgeItems(set, 0, 1);
    EXPECT_EQ(Items(set), (std::vector<std::uint32_t>{80, 84, 91, 146, 163}))
        << "held items, the bag's and the PC's pairs with a quantity";
    // Starts with the whole set filled. The last argument of the next call is the value written to
    // a found item's bit, so 0 takes the five items out and leaves 251.
    UiLib_ClearItemSet(set, 1);
    UiLib_AddCartridgeItems(set, 0, 0);
    EXPECT_EQ(UiLib_TestBit(set, 146), 0);
    EXPECT_EQ(UiLib_TestBit(set, 30), 1) << "a quantity of 0 holds nothing";
    EXPECT_EQ(Items(set).size(), 256u - 5);

    std::uint32_t other[UI_ITEM_SET_WORDS] = {};
    // An empty port and a port number past the last one both leave the set as it was, without a
    // fatal error.
    UiLib_AddCartridgeItems(other, 1, 1);
    UiLib_AddCartridgeItems(other, 4, 1);
    EXPECT_TRUE(Items(other).empty()) << "no cartridge, no port";
    EXPECT_TRUE(Fatals().empty());
}

TEST_F(CartridgeItems, TheGameIsTheIdLessOneOrSevenForNone) {
    Plug(0, HandheldSave(HandheldGeneration::Second));
    ASSERT_EQ(Scan(), 1u);
    EXPECT_EQ(UiLib_GetCartridgeGame(0), 4);
    EXPECT_EQ(UiLib_GetCartridgeGame(1), -1) << "no cartridge in the port";
    // Ids 1..7 map to 0..6, the id less one. 0 and 8 are outside that range and give 7, which
    // differs from the -1 of a port without a cartridge.
    const struct {
        std::uint8_t id;
        std::int32_t game;
    } ids[] = {{1, 0}, {7, 6}, {0, 7}, {8, 7}};
    for (const auto& c : ids) {
        gCartlinkSlots[0].gameId = c.id;
        EXPECT_EQ(UiLib_GetCartridgeGame(0), c.game) << static_cast<int>(c.id);
    }
}

TEST_F(CartridgeItems, TheFirstRuleThatAppliesGivesTheCode) {
    // The clock test is left out because the rows that use this mask are about the readiness flags
    // and the load state; it has a row of its own.
    constexpr std::int32_t kAll = 0xFF & ~UI_CART_CHECK_CLOCK;
    // Bits 12, 9 and 8 must be set and bit 13 clear. The rows for codes 7 to 10 spoil one of them
    // each.
    constexpr std::uint32_t kReadyFlags = 1u << 12 | 1u << 9 | 1u << 8;
    // Load states 1 and 4 give code 2 whatever checks are asked for, while state 5 gives 6 with
    // the readable check and passes without it. Where two rules fit, the earlier one wins: load
    // state 2 with game 1 gives 4, not the 3 that game 5 gets. The last row shows that flags are
    // not looked at unless a check asks for them.
    const struct {
        std::uint8_t load, game;
        std::uint32_t flags;
        std::int32_t checks, code;
    } rules[] = {
        {1, 7, kReadyFlags, 0, 2},
        {4, 7, kReadyFlags, kAll, 2},
        {0, 5, kReadyFlags, UI_CART_CHECK_QUARTZEL, 5},
        {2, 1, kReadyFlags, UI_CART_CHECK_NOT_GEN1, 4},
        {2, 5, kReadyFlags, UI_CART_CHECK_NOT_GEN1, 3},
        {3, 7, kReadyFlags, UI_CART_CHECK_READABLE, 6},
        {5, 7, kReadyFlags, kAll, 6},
        {5, 7, kReadyFlags, 0, 0},
        {0, 1, kReadyFlags, UI_CART_CHECK_CLOCK, 1},
        {0, 7, kReadyFlags & ~(1u << 12), kAll, 7},
        {0, 7, kReadyFlags | 1u << 13, kAll, 8},
        {0, 7, kReadyFlags & ~(1u << 9), kAll, 9},
        {0, 7, kReadyFlags & ~(1u << 8), kAll, 10},
        {0, 7, kReadyFlags, kAll, 0},
        {0, 5, 0, 0, 0},
    };
    // The slot's fields are written directly, so no save is needed. All three are set for each row
    // and nothing carries over from the one before.
    for (const auto& r : rules) {
        gCartlinkSlots[0].loadState = r.load;
        gCartlinkSlots[0].gameId = r.game;
        gCartlinkSlots[0].flags = r.flags;
        EXPECT_EQ(UiLib_CheckCartridge(0, r.checks), r.code)
            << "load " << int{r.load} << " game " << int{r.game} << " checks " << r.checks;
    }
}

} // namespace
} // namespace KorvaneTest
