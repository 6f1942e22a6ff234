/*
 * Tests the overlay windows without a real window: where the game picture lies, how text is
 * fitted, when the summary bars appear, and how their frame buffers and font glyphs come about. A
 * headless ImGui context takes the drawing, and the tests read the vertices and commands left in
 * its draw lists. A false clock, a recording renderer and a hand-built ROM image replace the
 * outside world. All of these are process-wide, so the fixture resets them before and after each
 * test.
 */
#include "port/enhancements/OverlayWindows.h"

#include "kit/window/gui/GuiWindow.h"
#include "port/enhancements/Enhancements.h"
#include "port/enhancements/Exchange.h"
#include "port/runtime/RomImage.h"

#include "support/BlockEncoder.h"
#include "support/HeadlessImGui.h"
#include "support/NullRenderingAPI.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace Port::Enhancements;

// Counts nanoseconds: a test that adds 251'000'000 moves the clock on by 251 ms. Time stands still
// unless a test changes it, so the age of a snapshot does not depend on the speed of the machine.
std::int64_t sNow = 0;
std::int64_t FakeNow() {
    return sNow;
}

// Keeps the pixels of every upload.
class UploadRecorder : public KorvaneTest::NullRenderingAPI {
  public:
    void UploadTexture(const std::uint8_t* rgba8, int width, int height) override {
        // Copies the pixels, four bytes each, because the caller's buffer need not outlive the
        // call.
        Uploads.emplace_back(rgba8, rgba8 + static_cast<std::size_t>(width * height * 4));
        Widths.push_back(width);
    }
    std::vector<std::vector<std::uint8_t>> Uploads;
    std::vector<int> Widths;
};

int sFrameBuffersMade = 0;
std::int32_t MakeFrameBuffer() {
    // The first buffer gets 5 and the second 6, so a test can tell the two sides apart and see
    // from the counter whether more were made.
    return ++sFrameBuffersMade + 4;
}

class OverlayWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetOverlayWindowsForTests();
        ResetSnapshotsForTests();
        SetExchangeClockForTests(FakeNow);
        sNow = 1'000'000'000;
        sFrameBuffersMade = 0;
        setenv("PORT_SUMMARY_BARS", "1", 1);
        // A value inherited from the shell would change the picture's width and with it the margin
        // the bars are measured against.
        unsetenv("PORT_ASPECT");
    }
    void TearDown() override {
        ResetOverlayWindowsForTests();
        ResetSnapshotsForTests();
        SetExchangeClockForTests(nullptr);
        // The tests pass pointers into local vectors, which are already destroyed when this runs,
        // so the image must be forgotten here.
        Port_SetRomImageForTests(nullptr, 0);
        unsetenv("PORT_SUMMARY_BARS");
        unsetenv("PORT_ASPECT");
    }

    static void PublishCards(std::uint8_t orderSelect) {
        static SummaryBarsSnapshot snapshot;
        // The snapshot is static and keeps the last call's contents, so it is cleared before being
        // filled again.
        std::memset(&snapshot, 0, sizeof snapshot);
        snapshot.orderSelect = orderSelect;
        for (int side = 0; side < 2; ++side) {
            snapshot.sides[side].cardCount = 3;
            for (int i = 0; i < 3; ++i) {
                TrackedCard& card = snapshot.sides[side].cards[i];
                card.flags = TRACKED_KNOWN;
                card.level = 50;
                card.hp = 1;
                card.maxHp = 400;
                snapshot.modelReady[side][i] = 1;
                std::strcpy(snapshot.names[side][i], "CARD");
            }
        }
        Enh_PublishSummaryBars(&snapshot);
    }

    // Draws one GUI frame of the window; the bars' window when it was opened.
    static ImGuiWindow* DrawFrame(Kit::GuiWindow& window) {
        ImGui::NewFrame();
        window.Draw();
        ImGuiWindow* bars = ImGui::FindWindowByName("##summarybars");
        // ImGui keeps a window after the frame that opened it and FindWindowByName still finds it.
        // Active is cleared by NewFrame and set when the window is begun, so it tells whether the
        // bars were opened in this frame.
        const bool active = bars != nullptr && bars->Active;
        KorvaneTest::HeadlessImGui::Render();
        return active ? bars : nullptr;
    }
};

TEST_F(OverlayWindowsTest, TheGameFrameIsCentredInTheViewport) {
    const struct {
        ImVec2 size;
        bool wide, valid;
        float scale, x, y;
    } cases[] = {
        {{1280, 720}, true, true, 1.5f, 160, 0},  // 16:9: the 4:3 frame sits in the middle
        {{1280, 720}, false, true, 1.5f, 160, 0}, // 4:3 picture, the same height
        {{640, 960}, false, true, 1.0f, 0, 240},  // too narrow: the width decides
        {{0, 720}, true, false, 1.0f, 0, 0},
        {{640, 0}, false, false, 1.0f, 0, 0},
    };
    for (const auto& c : cases) {
        // The frame is 640 x 480 units, scaled by the tighter side. 1280 x 720 gives 720 / 480 =
        // 1.5 and a left edge of (1280 - 960) / 2 = 160; 640 x 960 gives 640 / 640 = 1 and a top
        // edge of (960 - 480) / 2 = 240. The viewport's own corner, 10 and 20 here, is added on
        // top. With a side of zero only the valid flag is checked.
        const OverlayFrame frame = OverlayFrameFor(ImVec2(10, 20), c.size, c.wide);
        EXPECT_EQ(frame.valid, c.valid) << c.size.x << "x" << c.size.y;
        if (c.valid) {
            EXPECT_FLOAT_EQ(frame.scale, c.scale);
            EXPECT_FLOAT_EQ(frame.originX, 10 + c.x);
            EXPECT_FLOAT_EQ(frame.originY, 20 + c.y);
        }
    }
}

TEST_F(OverlayWindowsTest, FittedTextShrinksNoFurtherThanSevenTenthsAndIsClipped) {
    KorvaneTest::HeadlessImGui gui;
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const char* text = "A RATHER LONG NAME";
    // The unshrunk width at size 20, from which the limits below are derived so that they hold for
    // whatever font the context has.
    const float width = font->CalcTextSizeA(20.0f, FLT_MAX, 0.0f, text).x;

    const int before = list->VtxBuffer.Size;
    Enh_DrawFittedText(list, font, "", 0xFFFFFFFF, 0, 0, 20.0f, 50.0f);
    EXPECT_EQ(list->VtxBuffer.Size, before) << "an empty text draws nothing";

    const struct {
        float limit;
        // The last row shows that a limit of 0 means no limit: the text may run to its full width,
        // with a pixel to spare.
        float rightEdge; // the furthest x a vertex may reach
    } cases[] = {{0.9f * width, 0.9f * width}, {0.3f * width, 0.3f * width}, {0.0f, width + 1.0f}};
    for (const auto& c : cases) {
        // Vertices from this index on belong to the call below; the list keeps growing over the
        // loop.
        const int start = list->VtxBuffer.Size;
        Enh_DrawFittedText(list, font, text, 0xFFFFFFFF, 100.0f, 100.0f, 20.0f, c.limit);
        ASSERT_GT(list->VtxBuffer.Size, start);
        float right = 0.0f;
        float bottom = 0.0f;
        for (int v = start; v < list->VtxBuffer.Size; ++v) {
            right = std::max(right, list->VtxBuffer[v].pos.x - 100.0f);
            bottom = std::max(bottom, list->VtxBuffer[v].pos.y - 100.0f);
        }
        EXPECT_LE(right, c.rightEdge + 0.01f) << c.limit;
        // 0.3 of the width would need 0.3 of the size: it stops at 0.7 and is cut at the limit.
        if (c.limit == 0.3f * width) {
            // At the lowest scale the size is 0.7 * 20 = 14, so the glyphs reach below 12. Shrunk
            // all the way to 0.3 they would be about 6 high and fail this.
            EXPECT_GT(bottom, 0.6f * 20.0f);
        }
    }
    KorvaneTest::HeadlessImGui::Render();
}

// A box of text at each fit: narrowed spaces and shrinking stay inside the box without cutting.
TEST_F(OverlayWindowsTest, BoxTextStaysInsideItsBox) {
    KorvaneTest::HeadlessImGui gui;
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* font = ImGui::GetFont();
    const char* text = "ONE TWO THREE FOUR";
    // Box text is drawn at 0.86 of the size passed in, so the natural width has to be measured at
    // 17.2 and not at 20.
    const float size = 0.86f * 20.0f;
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text).x;
    // One box with room to spare, one that the text exceeds by a twentieth and one that it exceeds
    // by a fifth.
    for (const float box : {width * 1.1f, width / 1.05f, width / 1.2f}) {
        const int start = list->VtxBuffer.Size;
        SummaryBars_DrawBoxText(list, font, text, 0xFFFFFFFF, 50.0f, 50.0f, 20.0f, box);
        float right = 0.0f;
        for (int v = start; v < list->VtxBuffer.Size; ++v) {
            right = std::max(right, list->VtxBuffer[v].pos.x - 50.0f);
        }
        // A glyph's quad may pass its advance by a fraction of a pixel; the box's clip takes that.
        EXPECT_LE(right, box + 1.0f) << box;
        // Guards the other direction: text shrunk far more than needed, or not drawn at all, would
        // pass the check above but fail here.
        EXPECT_GT(right, std::min(box, width) * 0.9f) << "the text reaches across the box";
    }
    const int start = list->VtxBuffer.Size;
    // A box of width 0 draws nothing, unlike Enh_DrawFittedText, where a limit of 0 lifts the
    // limit.
    SummaryBars_DrawBoxText(list, font, text, 0xFFFFFFFF, 0, 0, 20.0f, 0.0f);
    EXPECT_EQ(list->VtxBuffer.Size, start);
    KorvaneTest::HeadlessImGui::Render();
}

// The bars need a margin of 0.18 of the height on each side; the order-select screen measures it
// against the 4:3 picture even with the wide picture on.
TEST_F(OverlayWindowsTest, BarsAppearOnlyWithEnoughMargin) {
    // At height 720 the margin needed is 0.18 * 720 = 129.6 and the 4:3 picture is 960 wide, so
    // 129 a side is too little and 130 is enough. A 16:9 picture is 1280 wide and leaves (1400 -
    // 1280) / 2 = 60, too little; on the order-select screen the same window counts as (1400 -
    // 960) / 2 = 220.
    const struct {
        float width;
        const char* aspect;
        std::uint8_t orderSelect;
        bool shown;
    } cases[] = {
        {960, nullptr, 0, false},         {960 + 2 * 129.0f, nullptr, 0, false}, {960 + 2 * 130.0f, nullptr, 0, true},
        {1400, "16:9", 0, false},         {1400, "16:9", 1, true},
    };
    for (const auto& c : cases) {
        KorvaneTest::HeadlessImGui gui(ImVec2(c.width, 720));
        if (c.aspect != nullptr) {
            setenv("PORT_ASPECT", c.aspect, 1);
        } else {
            unsetenv("PORT_ASPECT");
        }
        PublishCards(c.orderSelect);
        const std::shared_ptr<Kit::GuiWindow> window = CreateSummaryBarsWindow();
        ImGuiWindow* bars = DrawFrame(*window);
        EXPECT_EQ(bars != nullptr, c.shown) << c.width << " " << (c.aspect ? c.aspect : "4:3");
        if (bars != nullptr) {
            EXPECT_GT(bars->DrawList->VtxBuffer.Size, 0);
        }
    }
}

TEST_F(OverlayWindowsTest, NothingIsDrawnWithoutAFreshSnapshotOrWithTheSettingOff) {
    // With 320 free on each side the margin can't be what hides the bars in these checks.
    KorvaneTest::HeadlessImGui gui(ImVec2(1600, 720));
    const std::shared_ptr<Kit::GuiWindow> window = CreateSummaryBarsWindow();
    EXPECT_EQ(DrawFrame(*window), nullptr) << "nothing published";
    PublishCards(0);
    sNow += 251'000'000;
    EXPECT_EQ(DrawFrame(*window), nullptr) << "published 251 ms ago";
    // Published again so that the snapshot is fresh and only the setting can keep the bars away.
    PublishCards(0);
    setenv("PORT_SUMMARY_BARS", "0", 1);
    EXPECT_EQ(DrawFrame(*window), nullptr) << "the setting is off";
}

// The first draw makes both frame buffers, once, and the rows show their cells.
TEST_F(OverlayWindowsTest, FrameBuffersAreMadeOnceAndShowTheModels) {
    KorvaneTest::HeadlessImGui gui(ImVec2(1600, 720));
    UploadRecorder api;
    SetSummaryBarsRendererForTests(&api, MakeFrameBuffer);
    const std::shared_ptr<Kit::GuiWindow> window = CreateSummaryBarsWindow();
    PublishCards(0);
    ImGuiWindow* bars = DrawFrame(*window);
    // Draws a second time to show that no further buffers are made. ImGui reuses the window
    // object, so `bars` now carries the draw list of this second frame.
    DrawFrame(*window);
    EXPECT_EQ(sFrameBuffersMade, 2);
    EXPECT_EQ(Enh_GetSummaryBarsTarget(0), 5);
    EXPECT_EQ(Enh_GetSummaryBarsTarget(1), 6);
    ASSERT_NE(bars, nullptr);
    bool usesSide0 = false;
    bool usesSide1 = false;
    for (const ImDrawCmd& command : bars->DrawList->CmdBuffer) {
        // Texture ids 1005 and 1006 are the ones the test renderer gives for frame buffers 5 and
        // 6.
        usesSide0 = usesSide0 || command.GetTexID() == 1005;
        usesSide1 = usesSide1 || command.GetTexID() == 1006;
    }
    EXPECT_TRUE(usesSide0 && usesSide1);
}

// The ROM image's font block: the table at 0x437670, a "PERS-SZP" archive holding a compressed
// block of two glyphs (codes 169 and 190).
std::vector<std::uint8_t> FontRom(std::uint32_t claimedSize = 0) {
    // The expanded data is 16 bytes followed by two glyphs of 24 x 24 = 576 bytes, one byte per
    // pixel.
    std::vector<std::uint8_t> glyphs(16 + 2 * 576, 0);
    for (int y = 0; y < 24; ++y) {
        for (int x = 5; x <= 9; ++x) {
            // The high four bits are the intensity and the low four the opacity: column 5 holds
            // 0x5F, intensity 5 and fully opaque. Only columns 5 to 9 are visible, which gives the
            // cropping something to cut.
            glyphs[16 + static_cast<std::size_t>(y * 24 + x)] = static_cast<std::uint8_t>(x << 4 | 0xF);
        }
    }
    // Code 190's glyph has no visible pixel.
    std::vector<std::uint8_t> block = KorvaneTest::EncodeBlock(glyphs, 0x59617930);
    if (claimedSize != 0) {
        // Overwrites the block's stated expanded size, stored high byte first, while the
        // compressed data stays as it was.
        block[4] = static_cast<std::uint8_t>(claimedSize >> 24);
        block[5] = static_cast<std::uint8_t>(claimedSize >> 16);
        block[6] = static_cast<std::uint8_t>(claimedSize >> 8);
        block[7] = static_cast<std::uint8_t>(claimedSize);
    }
    // The image ends with the last byte of the block, so reading any further would leave the
    // image.
    std::vector<std::uint8_t> rom(0x437880 + block.size(), 0);
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            rom[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        }
    };
    rom[0x437670] = 1;
    // Low byte of the glyphs' offset in the expanded data: 16, where the first glyph was written
    // above.
    rom[0x437673] = 16;
    put32(0x437678, 1);
    // The table maps a character code, less 144, to a glyph number: entry 25 gives glyph 0 for
    // code 169, and entry 46 gives glyph 1 for code 190.
    rom[0x437670 + 1 + 169 - 144] = 0;
    rom[0x437670 + 1 + 190 - 144] = 1;
    put32(0x43775C, 5);
    put32(0x4377A0, 0x100);
    put32(0x4377A4, 40);
    std::memcpy(&rom[0x437850], "PERS-SZP", 8);
    // The block's offset counts from the start of the archive: 0x437850 + 0x30 = 0x437880, where
    // the block is copied next.
    put32(0x437858, 0x30);
    std::memcpy(&rom[0x437880], block.data(), block.size());
    return rom;
}

TEST_F(OverlayWindowsTest, GlyphsAreCroppedFromTheFontBlockOnce) {
    const std::vector<std::uint8_t> rom = FontRom();
    Port_SetRomImageForTests(rom.data(), rom.size());
    EXPECT_EQ(SummaryBars_GetGlyph(169), nullptr) << "no renderer yet";

    UploadRecorder api;
    SetSummaryBarsRendererForTests(&api, nullptr);
    const GlyphEntry* glyph = SummaryBars_GetGlyph(169);
    ASSERT_NE(glyph, nullptr) << "tried again once the renderer exists";
    // Columns 5 to 9 make a glyph 5 wide, and its height stays 24.
    EXPECT_FLOAT_EQ(glyph->aspect, 5.0f / 24.0f);
    ASSERT_EQ(api.Widths, std::vector<int>{5});
    const std::vector<std::uint8_t>& pixels = api.Uploads[0];
    // Four bits widen to eight by multiplying by 17, so 15 becomes 255. Column 5 gives 85 and the
    // fifth pixel of the row, column 9, gives 153.
    EXPECT_EQ(pixels[0], 5 * 17) << "intensity of column 5";
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(pixels[4 * 4], 9 * 17);

    EXPECT_EQ(SummaryBars_GetGlyph(169), glyph);
    EXPECT_EQ(SummaryBars_GetGlyph(190), nullptr) << "no visible pixel";
    EXPECT_EQ(SummaryBars_GetGlyph(100), nullptr) << "below the font's codes";
    // The repeated request was answered from the first upload, and neither the blank glyph nor the
    // code outside the font caused one.
    EXPECT_EQ(api.Uploads.size(), 1u);
}

TEST_F(OverlayWindowsTest, AFontBlockClaimingMoreThanTheImageIsRefused) {
    UploadRecorder api;
    SetSummaryBarsRendererForTests(&api, nullptr);
    std::vector<std::uint8_t> rom = FontRom(0xFFFFFFF0);
    Port_SetRomImageForTests(rom.data(), rom.size());
    EXPECT_EQ(SummaryBars_GetGlyph(169), nullptr);

    // Offsets leading outside the image.
    ResetOverlayWindowsForTests();
    // The renderer is given again after each reset; without one the answer would be nullptr
    // whatever the image holds, and the check would prove nothing.
    SetSummaryBarsRendererForTests(&api, nullptr);
    rom = FontRom();
    // Sets the high byte of the block's offset, turning 0x30 into 0xFF000030, far beyond the end
    // of the image.
    rom[0x437858] = 0xFF;
    Port_SetRomImageForTests(rom.data(), rom.size());
    EXPECT_EQ(SummaryBars_GetGlyph(169), nullptr);

    ResetOverlayWindowsForTests();
    SetSummaryBarsRendererForTests(&api, nullptr);
    rom = FontRom();
    // Raises the glyphs' offset from 16 to 0xFF10, or 65296, while the expanded data is only 16 +
    // 2 * 576 = 1168 bytes long.
    rom[0x437672] = 0xFF;
    // Assigning a new image to `rom` replaces its buffer, so the pointer and size are handed over
    // again each time.
    Port_SetRomImageForTests(rom.data(), rom.size());
    EXPECT_EQ(SummaryBars_GetGlyph(169), nullptr) << "glyph past the expanded data";
    EXPECT_TRUE(api.Uploads.empty());
}

} // namespace
