// The library on a game thread over a synthetic cartridge image: mapped by its name as the handlers
// map it, its curve slots reach its curves through the code-address table; and the screen capture
// writes only into a ROM entry that holds the whole picture.

#include "../../LoaderFixture.h"

#include "game/core/Dma.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include "port/runtime/GameTables.h"
#include "port/runtime/Overlays.h"
#include "port/runtime/VideoInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// The loader's game thread with the library's cue log and frame source.
class UiLibraryLoad : public LoaderTest {
  protected:
    UiLibraryLoad() { UiLib_SetCuePlayerForTests(Play); }
    ~UiLibraryLoad() override {
        UiLib_ResetForTests();
        Pad_ResetForTests();
        std::lock_guard lock(Port::VideoMutex());
        Port::Video().currentFrameBuffer = nullptr;
    }

    static void Play(std::int32_t cue) { sCues.push_back(cue); }
    static std::vector<std::int32_t> TakeCues() { return std::exchange(sCues, {}); }

    // ROM asset entries 9 and 10 as the table at its ROM place gives them.
    void PlaceCaptureEntry(std::uint32_t start, std::uint32_t bytes) {
        Bytes words;
        // The table's range holds a twentieth word.
        for (std::uint32_t i = 0; i <= ROM_ASSET_TABLE_COUNT; ++i) {
            PutBe32(words, 4 * i, i < 9 ? 0x00A00000u + 0x1000u * i : i == 9 ? start : start + bytes);
        }
        mRom.Put(ROM_ASSET_TABLE_ROM_START, words);
    }
    static void PressCapture() {
        PadStatePtrs[3]->held = PAD_BUTTON_Z;
        PadStatePtrs[3]->pressed = 0x0080;
    }
    void ShowFramebuffer() {
        std::lock_guard lock(Port::VideoMutex());
        Port::Video().currentFrameBuffer = mShown.data();
    }

    static inline std::vector<std::int32_t> sCues;
    std::vector<std::uint16_t> mShown = std::vector<std::uint16_t>(640 * 480, 0x1234);
};

TEST_F(UiLibraryLoad, MappedByNameItsSlotsReachItsCurves) {
    OverlayBlockSpec overlay;
    overlay.jumpSlot = ((UI_LIBRARY_CONSOLE_BASE >> 20) & 0xFF) - 16;
    overlay.imageSize = UI_LIBRARY_ROM_END - UI_LIBRARY_ROM_START;
    overlay.sizeInMemory = overlay.imageSize;
    mRom.Put(UI_LIBRARY_ROM_START, OverlayBlock(overlay));
    // The program's tables as the game's build would give them: the library in the registry and
    // each curve at an address of its own inside the library's window.
    const FragmentRegistryEntry registry[] = {
        {UI_LIBRARY_ROM_START, UI_LIBRARY_CONSOLE_BASE, nullptr, UI_LIBRARY_NAME, UI_LIBRARY_ROM_END},
        {0, 0, nullptr, nullptr, 0}};
    std::vector<CodeAddressEntry> codes;
    for (std::uint32_t i = 0; i < UI_LIB_CURVE_COUNT; ++i) {
        codes.push_back({UI_LIBRARY_ROM_START, UI_LIBRARY_CONSOLE_BASE + 0x100 * (i + 1),
                         reinterpret_cast<GameFunction>(gUiLibCurves[i].curve)});
    }
    GameTables tables{};
    tables.fragments = registry;
    tables.fragmentCount = 1;
    tables.codeAddresses = codes.data();
    tables.codeAddressCount = UI_LIB_CURVE_COUNT;
    tables.displayCommandType = -1;
    for (std::uint32_t slot = 0; slot < UI_LIB_CURVE_SLOT_COUNT; ++slot) {
        gUiLibCurveSlots[slot] = UI_LIBRARY_CONSOLE_BASE + 0x100 * (1 + (slot + 3) % UI_LIB_CURVE_COUNT);
    }
    RunOnGameThread([&] {
        Port_InstallGameTables(&tables);
        const std::int32_t tag = GAME_TAG('T', 'E', 'S', 'T');
        Heap_PushTag(tag);
        ASSERT_EQ(Fragment_LoadNamed(UI_LIBRARY_NAME), 1);
        for (std::int32_t slot = 0; slot < UI_LIB_CURVE_SLOT_COUNT; ++slot) {
            EXPECT_EQ(UiLib_GetCurve(slot), gUiLibCurves[(slot + 3) % UI_LIB_CURVE_COUNT].curve) << slot;
        }
        Heap_PopTag(tag);
    });
    std::memset(gUiLibCurveSlots, 0, sizeof gUiLibCurveSlots);
    Port::ResetOverlaysForTests();
}

TEST_F(UiLibraryLoad, CaptureIntoAnEntryTooSmallWritesNothingAndSaysSoOnce) {
    PlaceCaptureEntry(0x200000u, 153600);
    RunOnGameThread([&] {
        RomAssetTable_Load();
        ShowFramebuffer();
        PressCapture();
        testing::internal::CaptureStderr();
        UiLib_CaptureScreen(1);
        UiLib_CaptureScreen(1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "[ui] screen capture skipped: ROM entry 9 holds 153600 bytes\n");
        EXPECT_TRUE(TakeCues().empty());

        UiLib_CaptureScreen(0);
        EXPECT_EQ(TakeCues(), (std::vector<std::int32_t>{2})) << "the low-resolution picture fits";
    });
}

TEST_F(UiLibraryLoad, CaptureWantsZHeldAndTheButtonPressedOnTheFourthController) {
    PlaceCaptureEntry(0x200000u, 640 * 480 * 2);
    RunOnGameThread([&] {
        RomAssetTable_Load();
        ShowFramebuffer();
        const struct {
            std::int32_t port;
            std::uint16_t held, pressed;
            std::vector<std::int32_t> cues;
        } cases[] = {
            {3, PAD_BUTTON_Z, 0x0080, {2}}, {3, PAD_BUTTON_Z | PAD_BUTTON_A, 0x0080 | PAD_BUTTON_A, {2}},
            {3, 0x0080, PAD_BUTTON_Z, {}},  {3, PAD_BUTTON_Z, 0, {}},
            {0, PAD_BUTTON_Z, 0x0080, {}},
        };
        for (const auto& c : cases) {
            Pad_ResetForTests();
            PadStatePtrs[c.port]->held = c.held;
            PadStatePtrs[c.port]->pressed = c.pressed;
            UiLib_CaptureScreen(1);
            EXPECT_EQ(TakeCues(), c.cues)
                << "port " << c.port << " held " << c.held << " pressed " << c.pressed;
        }

        // Nothing shown yet: nothing to copy.
        {
            std::lock_guard lock(Port::VideoMutex());
            Port::Video().currentFrameBuffer = nullptr;
        }
        PressCapture();
        UiLib_CaptureScreen(1);
        EXPECT_TRUE(TakeCues().empty());
    });

    // Without the transfer service the copy fails, and no cue tells of a capture.
    Dma_ResetForTests();
    ShowFramebuffer();
    PressCapture();
    testing::internal::CaptureStderr();
    UiLib_CaptureScreen(1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not running"), std::string::npos);
    EXPECT_TRUE(TakeCues().empty());
}

} // namespace
} // namespace KorvaneTest
