// The item-storage fill over the real save and Lab storage: Start replaces both save lists with 250
// entries of 99 and writes bank 3, a failed write is reported and not taken for done, B writes
// nothing, and the fades last their factor's frames.

#include "../../save/SaveFixture.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Video.h"
#include "game/fragments/item_fill/ItemFill.h"
#include "game/fragments/lab_library/LabData.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"

#include "port/runtime/SaveFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using Pairs = std::vector<std::uint8_t>;

// The save's item list record as stored (pairs of id and count).
Pairs StoredList(std::int32_t list) {
    // The buffer has room for a full list of 250 two-byte pairs. The read counts in pairs, not
    // bytes, so the result is cut to 2 * n: a full list comes back as 500 bytes, and a stream that
    // does not open as an empty one.
    std::vector<std::uint8_t> pairs(2 * 250, 0);
    RecordStream* stream = RecordStream_Open(SAVE_KIND_ITEM_STORAGE, 0, list, RECORD_STREAM_READ);
    const std::int32_t n = stream != nullptr ? RecordStream_Read(pairs.data(), 250, stream) : 0;
    RecordStream_Close(stream);
    pairs.resize(2 * static_cast<std::size_t>(n));
    return pairs;
}

// Every test starts with two usable item tables and three items in the first save list. The lists
// can be looked at in two places: LabStorage_GetItemCount(2) and (3) give the loaded working copy
// of save lists 0 and 1, while StoredList reads the save record itself.
class ItemFillSave : public LoadedSave {
  protected:
    ItemFillSave() {
        gLabCartridgeCard = LabCartridgeCard{};
        // The tables run 1 to 250 and 250 down to 1. They hold no zero, since an all-zero table
        // counts as missing, and their opposite order would show up a list filled from the wrong
        // one.
        for (std::uint32_t k = 0; k < ITEM_FILL_ENTRIES; ++k) {
            gItemFillItems[0][k] = static_cast<std::uint8_t>(k + 1);
            gItemFillItems[1][k] = static_cast<std::uint8_t>(250 - k);
        }
        // Three items in the first list already.
        const std::uint8_t old[] = {7, 3, 8, 1, 9, 2};
        RecordStream* stream = RecordStream_Open(SAVE_KIND_ITEM_STORAGE, 0, 0, RECORD_STREAM_REWRITE);
        RecordStream_Write(old, 3, stream);
        RecordStream_Close(stream);
        mPool = Pool_Create(ITEM_FILL_POOL_BYTES, 0);
        // Must follow the write above, because the load takes the save's lists over into the
        // working copy; that is where the count of 3 comes from.
        LabStorage_Load(mPool);
        gItemFill = ItemFillState{};
        Port::ResetSaveFileWriterForTests();
    }
    ~ItemFillSave() override {
        LabStorage_ResetForTests();
        // The tables are global, and zeroing them puts them back to the state that counts as
        // having no table.
        std::memset(gItemFillItems, 0, sizeof gItemFillItems);
        gItemFill = ItemFillState{};
        Port::ResetSaveFileWriterForTests();
    }

    MemPool* mPool = nullptr;
};

TEST_F(ItemFillSave, StartReplacesBothListsWithEveryItemAndWritesBankThree) {
    ASSERT_EQ(LabStorage_GetItemCount(2), 3);
    const int before = mFlash.fileWrites;
    EXPECT_EQ(ItemFill_HandleInput(PAD_BUTTON_START), 0) << "the tool stays";
    EXPECT_EQ(gItemFill.result, ITEM_FILL_SAVED);
    EXPECT_EQ(LabStorage_GetItemCount(2), 250);
    EXPECT_EQ(LabStorage_GetItemCount(3), 250);
    EXPECT_GT(mFlash.fileWrites, before);
    // A clear dirty flag means that no change to the bank is still waiting to be written.
    EXPECT_EQ(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u);

    // What the flash holds, read back after the banks are dropped.
    DropBanks();
    ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
    for (std::int32_t list = 0; list < 2; ++list) {
        SCOPED_TRACE(list);
        const Pairs stored = StoredList(list);
        ASSERT_EQ(stored.size(), 500u);
        for (std::uint32_t k = 0; k < 250; ++k) {
            EXPECT_EQ(stored[2 * k], gItemFillItems[list][k]);
            EXPECT_EQ(stored[2 * k + 1], 99);
        }
    }
}

// The bank stays in memory for the next try; left unwritten, the player hears the fill was lost.
TEST_F(ItemFillSave, AFailedFlashWriteIsReportedAndNotTakenForDone) {
    // More failures than the writes of one Start should use up, so a repeated attempt inside the
    // save code fails as well.
    mFlash.failNextPrograms = 100;
    testing::internal::CaptureStderr();
    ItemFill_HandleInput(PAD_BUTTON_START);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gItemFill.result, ITEM_FILL_FAILED);
    EXPECT_NE(said.find("[save] bank 3 could not be written to the flash memory"), std::string::npos) << said;
    EXPECT_NE(gSaveBanks[3].flags & SAVE_BANK_DIRTY, 0u) << "kept for the next write";
    // The flash works again, but nothing writes the dirty bank before it is dropped. The fill is
    // therefore lost, and the failure is there to be taken.
    mFlash.failNextPrograms = 0;
    DropBanks();
    EXPECT_NE(Port::TakeSaveFailure().find("could not be written"), std::string::npos);
}

// Kept outside the test because the listener lambda captures nothing. It has to be cleared before
// each use.
std::vector<std::int32_t> sCues;

TEST_F(ItemFillSave, WithoutItsItemTableStartRefusesAndKeepsTheUsersItems) {
    std::memset(gItemFillItems, 0, sizeof gItemFillItems);
    sCues.clear();
    Sound_SetCueListenerForTests([](std::int32_t cue) { sCues.push_back(cue); });
    const int before = mFlash.fileWrites;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ItemFill_HandleInput(PAD_BUTTON_START), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    Sound_SetCueListenerForTests(nullptr);
    EXPECT_EQ(gItemFill.result, ITEM_FILL_NO_TABLE);
    EXPECT_EQ(sCues, std::vector<std::int32_t>{5});
    EXPECT_NE(err.find("[item fill] no item table in the cartridge image: nothing filled\n"),
              std::string::npos);
    // The refusal comes before anything is touched: the working copy, the flash and the stored
    // pairs are all as they were.
    EXPECT_EQ(LabStorage_GetItemCount(2), 3);
    EXPECT_EQ(mFlash.fileWrites, before);
    EXPECT_EQ(StoredList(0), (Pairs{7, 3, 8, 1, 9, 2}));
}

// Each list is filled from its own table: a list whose table is all zero keeps the user's items
// (not 250 of item 0), while the other is filled and written.
TEST_F(ItemFillSave, AListWithoutItsItemTableIsLeftAlone) {
    const Pairs before[2] = {{7, 3, 8, 1, 9, 2}, {4, 10, 5, 20}};
    for (std::int32_t bare = 0; bare < 2; ++bare) {
        SCOPED_TRACE(bare);
        // The second pass would otherwise start from what the first one filled. The storage is
        // reset, both save lists are rewritten with their few items, and only then is the working
        // copy loaded again.
        LabStorage_ResetForTests();
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        for (std::int32_t list = 0; list < 2; ++list) {
            RecordStream* s = RecordStream_Open(SAVE_KIND_ITEM_STORAGE, 0, list, RECORD_STREAM_REWRITE);
            RecordStream_Write(before[list].data(), static_cast<std::int32_t>(before[list].size() / 2), s);
            RecordStream_Close(s);
        }
        LabStorage_Load(Pool_Create(ITEM_FILL_POOL_BYTES, 0));
        std::uint8_t kept[ITEM_FILL_ENTRIES];
        // The table is put aside and restored straight after the input, so the next pass again has
        // one bare table and one full one.
        std::memcpy(kept, gItemFillItems[bare], sizeof kept);
        std::memset(gItemFillItems[bare], 0, sizeof gItemFillItems[bare]);
        testing::internal::CaptureStderr();
        ItemFill_HandleInput(PAD_BUTTON_START);
        const std::string err = testing::internal::GetCapturedStderr();
        std::memcpy(gItemFillItems[bare], kept, sizeof kept);
        // One list filled is enough for the result to be saved; the skipped one shows in the
        // message, which counts lists from 1.
        EXPECT_EQ(gItemFill.result, ITEM_FILL_SAVED);
        EXPECT_NE(err.find("no item table for list " + std::to_string(bare + 1)), std::string::npos) << err;
        // 2 + bare is the list left alone and 3 - bare the filled one: with bare 0 these are 2 and
        // 3, with bare 1 they are 3 and 2. The untouched list keeps its 3 or 2 items.
        EXPECT_EQ(LabStorage_GetItemCount(2 + bare), static_cast<std::int32_t>(before[bare].size() / 2));
        EXPECT_EQ(LabStorage_GetItemCount(3 - bare), 250);
        DropBanks();
        ASSERT_EQ(Save_EnsureBankLoaded(3), 1);
        EXPECT_EQ(StoredList(bare), before[bare]);
        EXPECT_EQ(StoredList(1 - bare).size(), 500u);
    }
}

TEST_F(ItemFillSave, BLeavesWithoutWritingAnything) {
    const int before = mFlash.fileWrites;
    // A result of 1 asks to leave the tool and 0 to stay in it. B is looked at before Start, so
    // pressing both together leaves without filling.
    EXPECT_EQ(ItemFill_HandleInput(PAD_BUTTON_B), 1);
    EXPECT_EQ(ItemFill_HandleInput(PAD_BUTTON_B | PAD_BUTTON_START), 1) << "B first";
    EXPECT_EQ(mFlash.fileWrites, before);
    EXPECT_EQ(LabStorage_GetItemCount(2), 3);
    EXPECT_EQ(gItemFill.result, ITEM_FILL_IDLE);
}

TEST(ItemFillFades, LastFramesPerSecondTimesTheFactorOverTwoWithinWhatAScreenCounts) {
    // 60 * 1.0 / 2 is 30 frames and 50 * 1.0 / 2 is 25. The result is held between 1 and 255: a
    // factor of 0 or -3 gives 1, and 100 would give 3000 but stops at 255. NaN compares false with
    // everything, so it could slip past a simple range check; it has to end at 1 too.
    const struct {
        std::int32_t fps;
        float factor;
        std::int32_t frames;
    } cases[] = {{60, 1.0f, 30}, {50, 1.0f, 25},    {60, 0.5f, 15},        {60, 0.0f, 1},
                 {60, -3.0f, 1}, {60, 100.0f, 255}, {60, std::nanf(""), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fps << " " << c.factor);
        Video_SetFramesPerSecondForTests(c.fps);
        EXPECT_EQ(ItemFill_FadeFrames(c.factor), c.frames);
    }
    Video_SetFramesPerSecondForTests(0);
}

} // namespace
} // namespace KorvaneTest
