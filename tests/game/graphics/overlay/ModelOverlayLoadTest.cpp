// Loading the shared model overlay, and the resident battle set-up routine that maps it and
// releases everything again, on a game thread over a synthetic cartridge image.

#include "../../LoaderFixture.h"

#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/graphics/ModelOverlay.h"
#include "game/core/Segments.h"
#include "game/graphics/Text.h"

#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <string>

namespace KorvaneTest {
namespace {

// Puts an overlay block at the overlay's place in the cartridge image, and filler bytes at a
// second range that the battle set-up reads.
class ModelOverlayLoad : public LoaderTest {
  protected:
    ModelOverlayLoad() {
        OverlayBlockSpec overlay;
        overlay.jumpSlot = 0;
        overlay.imageSize = MODEL_OVERLAY_ROM_END - MODEL_OVERLAY_ROM_START;
        // As large in memory as in the image, so the block asks for no room beyond its own bytes.
        overlay.sizeInMemory = overlay.imageSize;
        mRom.Put(MODEL_OVERLAY_ROM_START, OverlayBlock(overlay));
        mRom.Put(0x446E30u, Bytes(0x447D00u - 0x446E30u, 0x11));
    }
    // Slot assignments are global and would otherwise reach the next test.
    ~ModelOverlayLoad() override { Port::ResetOverlaysForTests(); }
};

} // namespace

TEST_F(ModelOverlayLoad, LoadsIntoSlotZeroWithoutAnEntryAndSilently) {
    RunOnGameThread([&] {
        // Capturing starts before the load, or a message printed by the loader would be missed.
        testing::internal::CaptureStderr();
        const std::int32_t tag = GAME_TAG('T', 'E', 'S', 'T');
        // Opens the heap region that the overlay is loaded into; the pop below has to name the
        // same tag.
        Heap_PushTag(tag);
        EXPECT_EQ(ModelOverlay_Load(), 1);
        EXPECT_NE(FragmentSlot_GetBase(MODEL_OVERLAY_SLOT), nullptr);
        EXPECT_EQ(Port_FragmentSlotRom(MODEL_OVERLAY_SLOT), MODEL_OVERLAY_ROM_START);
        Heap_PopTag(tag);
        EXPECT_EQ(FragmentSlot_GetBase(MODEL_OVERLAY_SLOT), nullptr) << "popping its loader's region unmaps it";
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("no statically linked fragment"), std::string::npos) << err;
    });
}

TEST_F(ModelOverlayLoad, BattleSetUpReleasesAllItTook) {
    RunOnGameThread([&] {
        // The total of free bytes is compared, so a block of any size that was kept would show.
        const std::int32_t before = Heap_GetFreeBytes();
        EXPECT_EQ(Battle_SetUpResident(), 0);
        EXPECT_EQ(Heap_GetFreeBytes(), before);
        EXPECT_EQ(FragmentSlot_GetBase(MODEL_OVERLAY_SLOT), nullptr);
        EXPECT_EQ(gSegments[1].base, nullptr);
        EXPECT_EQ(Text_GetState(), nullptr);
    });
    // A routine that did nothing would also leave the heap and the slots as they were; the reads
    // show that both ranges were really fetched.
    const std::vector<RomRead> reads = TakeRomReads();
    bool overlay = false;
    bool segment = false;
    for (const RomRead& r : reads) {
        overlay = overlay || r.offset == MODEL_OVERLAY_ROM_START;
        segment = segment || r.offset == 0x446E30u;
    }
    EXPECT_TRUE(overlay);
    EXPECT_TRUE(segment);
}

} // namespace KorvaneTest
