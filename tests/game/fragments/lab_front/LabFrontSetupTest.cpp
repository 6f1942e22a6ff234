// The front screen's set-up: the card, the gifts of the cartridge and of the game's progress, the
// notice and the cursor by the screen the player comes from, and what the cartridge allows.

#include "../storage_library/StorageFixture.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pools.h"
#include "game/fragments/lab_front/LabFront.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Text.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Each test starts with kPort active and a zeroed gift block that no slot points to yet.
// LabFront_Init leaves its state in gLabFront as a pool block: a test that sets the screen up
// several times frees each one itself, and the destructor frees one that is left.
class LabFrontSetup : public StorageTest {
  protected:
    LabFrontSetup() {
        Cartlink_SetActivePort(kPort);
        mGiftBlock.assign(2048, 0);
    }
    ~LabFrontSetup() override {
        if (gLabFront != nullptr) {
            Pool_FreeSystem(gLabFront);
        }
        // The slot may point into mGiftBlock, which is destroyed right after this body, so the
        // pointer has to go first.
        gCartlinkSlots[kPort].giftBlock = nullptr;
        Save_SetProgressPair(0, 0);
        Save_SetProgressPair(1, 0);
        LabFront_ResetForTests();
        Menu_ResetForTests();
    }
    // The cartridge holds a gift item (its state flag set).
    void GiveItem(std::uint8_t item) {
        mGiftBlock[1508] = item;
        gCartlinkSlots[kPort].giftBlock = mGiftBlock.data();
        gCartlinkSlots[kPort].flags |= CARTLINK_FLAG_GIFT | 1u << 13;
    }
    std::vector<std::uint8_t> mGiftBlock;
};

TEST_F(LabFrontSetup, TheCursorAndNoticeFollowTheScreenBeforeAndTheGifts) {
    struct Case {
        std::int32_t from;
        std::uint8_t item;
        bool progress0, progress1;
        int column, row;
        std::int8_t notice;
        std::uint8_t first, second;
        std::uint32_t newItem, newCreature;
    };
    // In these rows only screen 8 announces gifts: item 9 alone puts the cursor on it at (2, 0), a
    // creature puts it at (3, 0), and notice is -1. From screen 0 the gifts are stored, but notice
    // and both new marks stay 0. In the last row only the second progress gift is there, so 207
    // goes into firstGift.
    const Case cases[] = {
        {1, 0, false, false, 2, 2, 0, 0, 0, 0, 0},
        {5, 0, false, false, 0, 2, 0, 0, 0, 0, 0},
        {6, 0, false, false, 1, 2, 0, 0, 0, 0, 0},
        {0, 9, true, false, 3, 2, 0, 83, 0, 0, 0},
        {8, 0, false, false, 3, 2, 0, 0, 0, 0, 0},
        {8, 9, false, false, 2, 0, -1, 0, 0, 1, 0},
        {8, 9, true, true, 3, 0, -1, 83, 207, 1, 1},
        {8, 0, false, true, 3, 0, -1, 207, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " item " << int(c.item) << " progress " << c.progress0
                                        << c.progress1);
        // The slot and the block outlive a row, so the item and both flags are cleared first;
        // otherwise a row with item 0 would still see the 9 before it.
        mGiftBlock[1508] = 0;
        gCartlinkSlots[kPort].flags &= ~(CARTLINK_FLAG_GIFT | 1u << 13);
        if (c.item != 0) {
            GiveItem(c.item);
        }
        Save_SetProgressPair(0, c.progress0 ? 1 : 0);
        Save_SetProgressPair(1, c.progress1 ? 1 : 0);
        LabFront_Init(c.from);
        ASSERT_NE(gLabFront, nullptr);
        const LabFrontState& s = *gLabFront;
        EXPECT_EQ(s.column, c.column);
        EXPECT_EQ(s.row, c.row);
        EXPECT_EQ(s.notice, c.notice);
        EXPECT_EQ(s.giftItem, c.item);
        EXPECT_EQ(s.firstGift, c.first);
        EXPECT_EQ(s.secondGift, c.second);
        EXPECT_EQ(s.newGiftItem, c.newItem);
        EXPECT_EQ(s.newGiftCreature, c.newCreature);
        EXPECT_EQ(s.intro, LAB_FRONT_INTRO_FRAMES);
        EXPECT_EQ(gLabNextScreen, LAB_FRONT_STAY);
        EXPECT_EQ(gLabCartridgeCard.port, kPort);
        Pool_FreeSystem(gLabFront);
        // The destructor frees a gLabFront that is not null, so leaving the old pointer here would
        // free it twice.
        gLabFront = nullptr;
    }
}

TEST_F(LabFrontSetup, TheTextStateGetsTheHelpLinesTwoInlineImageSlots) {
    // The text state has to exist before the screen's set-up runs, which hands it the image slots.
    ASSERT_NE(Text_Init(12, 0), nullptr);
    LabFront_Init(1);
    const TextState* text = Text_GetState();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->inlineSlotCount, 2);
    EXPECT_NE(text->inlineSlots, nullptr);
    Text_Free();
}

TEST_F(LabFrontSetup, AFirstGenerationCartridgeHasNoGiftItemButMayUseTheStorage) {
    UseGame(2);
    GiveItem(9);
    // With bit 20 clear, the storage can only be allowed because of the cartridge's generation.
    // Screen 8 would raise the notice for an accepted item, so a notice of 0 shows the item is
    // ignored there too.
    gCartlinkSlots[kPort].flags &= ~(1u << 20);
    LabFront_Init(8);
    EXPECT_EQ(gLabFront->giftItem, 0);
    EXPECT_EQ(gLabFront->notice, 0);
    EXPECT_EQ(gLabFront->storageAllowed, 1u);
}

TEST_F(LabFrontSetup, ASecondGenerationCartridgeTakesItsRulesFromTheSlot) {
    struct Case {
        std::uint32_t flags;
        std::uint32_t place, storage;
        std::uint8_t item;
    };
    // Bit 8 the allowed place, bit 20 the storage; bit 13 clear withholds the gift item.
    const Case cases[] = {
        {1u << 8 | 1u << 20 | 1u << 13, 1, 1, 9},
        {1u << 20, 0, 1, 0},
        {1u << 8 | 1u << 13, 1, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags);
        GiveItem(9);
        // GiveItem has just set bit 13, so all three bits are cleared before the row's own go in.
        // In the second row the block still holds 9, yet giftItem is 0 because bit 13 is off.
        gCartlinkSlots[kPort].flags = (gCartlinkSlots[kPort].flags & ~(1u << 8 | 1u << 20 | 1u << 13)) | c.flags;
        LabFront_Init(0);
        EXPECT_EQ(gLabFront->placeAllowed, c.place);
        EXPECT_EQ(gLabFront->storageAllowed, c.storage);
        EXPECT_EQ(gLabFront->giftItem, c.item);
        Pool_FreeSystem(gLabFront);
        gLabFront = nullptr;
    }
}

} // namespace
} // namespace KorvaneTest
