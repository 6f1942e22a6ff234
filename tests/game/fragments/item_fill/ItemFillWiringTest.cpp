// The item-storage fill reached from the debug select (item 16, a cartridge in port 1) through
// state 11, driven by scripted controllers: Start fills and writes, B leaves, the port is reserved
// while it runs, and the select's B leads to the main menu. The flash holds both full lists.

#include "../debug_select/DebugToolsFixture.h"

#include "../../PadFixtures.h"
#include "../../save/FakeFlash.h"

#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/debug_select/DebugSelect.h"
#include "game/fragments/item_fill/ItemFill.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class ItemFillRun : public DebugToolRun {
  protected:
    ItemFillRun() : DebugToolRun(ITEM_FILL_NAME, gItemFillFragment.entry) {
        std::memset(gItemFillItems, 5, sizeof gItemFillItems);
        Save_ResetForTests();
        mFlash.Install();
    }
    ~ItemFillRun() override {
        Save_ResetForTests();
        LabStorage_ResetForTests();
        std::memset(gItemFillItems, 0, sizeof gItemFillItems);
        gItemFill = ItemFillState{};
    }

    // Up four times from row 0 is row 15, the fill; then A.
    static std::vector<PadFrame> ToTheFill(std::initializer_list<std::pair<std::uint16_t, std::size_t>> inside) {
        std::vector<PadFrame> frames = Port1Presses({{0, 20},
                                                     {PAD_BUTTON_D_UP, 2},
                                                     {PAD_BUTTON_D_UP, 2},
                                                     {PAD_BUTTON_D_UP, 2},
                                                     {PAD_BUTTON_D_UP, 2},
                                                     {PAD_BUTTON_A, 20}});
        const std::vector<PadFrame> tool = Port1Presses(inside);
        frames.insert(frames.end(), tool.begin(), tool.end());
        frames.resize(frames.size() + 20, Port1(0));
        frames.push_back(Port1(PAD_BUTTON_B));
        frames.resize(frames.size() + 20, Port1(0));
        return frames;
    }

    // The list's entries as the flash holds them.
    std::int32_t StoredCount(std::int32_t list) {
        std::int32_t n = -1;
        Save_ResetForTests();
        mFlash.Install();
        OnGameThread([&] {
            Heap_PushTag(GAME_TAG('T', 'E', 'S', 'T'));
            Save_EnsureBankLoaded(3);
            n = Save_GetEntryCount(SAVE_KIND_ITEM_STORAGE, list);
            Heap_PopTag(GAME_TAG('T', 'E', 'S', 'T'));
        });
        return n;
    }

    FakeFlash mFlash;
};

TEST_F(ItemFillRun, StartFillsAndWritesBothListsWhileThePortIsReserved) {
    mPresent = 1;
    ScriptedPads pads(ToTheFill({{PAD_BUTTON_START, 3}, {PAD_BUTTON_B, 3}}));
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(gItemFill.result, ITEM_FILL_SAVED);
    EXPECT_EQ(Log(), (std::vector<std::string>{"require 0", "release 0"}));
    EXPECT_EQ(StoredCount(0), 250);
    EXPECT_EQ(StoredCount(1), 250);
}

TEST_F(ItemFillRun, BWithoutStartWritesNothing) {
    mPresent = 1;
    ScriptedPads pads(ToTheFill({{PAD_BUTTON_B, 3}}));
    const int before = mFlash.fileWrites;
    EXPECT_EQ(RunState11(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Log(), (std::vector<std::string>{"require 0", "release 0"}));
    EXPECT_EQ(gItemFill.result, ITEM_FILL_IDLE);
    EXPECT_EQ(mFlash.fileWrites, before);
}

} // namespace
} // namespace KorvaneTest
