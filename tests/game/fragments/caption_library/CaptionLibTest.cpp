// The caption library's steps, refusals and bars over a synthetic image archive: group 319 holds a
// 16-texel edge strip and a 30-texel body, group 284 two emblems. The sprite set-up list is a marked
// list of the test, so each call of it shows as its marker.

#include "game/fragments/caption_library/CaptionLib.h"

#include "../../DisplayListReader.h"
#include "../../LoaderFixture.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {
namespace {

// Drives the caption slots through set-up, opening, restart and closing, reading gCaptionSlots
// after the updates and the display list after the draws. Init has to run first in a test that
// steps or draws: it places the archive in the ROM, loads it on a game thread, then makes the
// display buffers and sets the mark. CaptionLib_Update moves a slot on by one step and
// CaptionLib_Draw writes its picture, so tests can call them separately. Drawn returns what was
// written since the last mark and moves the mark on.
constexpr std::uint64_t kSpriteMark = 0x5E;
constexpr std::uint8_t kEdge[3] = {10, 20, 30};
constexpr std::uint8_t kBody[3] = {40, 50, 60};

class CaptionLib : public LoaderTest {
  protected:
    CaptionLib() : mTable(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0) {
        CaptionLib_ResetForTests();
        gMgSpriteSetupList[0] = {0, kSpriteMark};
        // 0xDF ends a display list; without it a reader that follows the call would run on past
        // the marker.
        gMgSpriteSetupList[1] = {0xDF000000u, 0};
    }
    ~CaptionLib() override {
        // The list is a global that outlives the test, so it is left as a bare end command and no
        // marker reaches later tests.
        gMgSpriteSetupList[0] = {0xDF000000u, 0};
        gMgSpriteSetupList[1] = {};
        CaptionLib_ResetForTests();
        Assets_ResetForTests();
        Gfx_ResetScissor();
        gDlBuffers = DlBufferPair{};
        // The cursor pointed into the buffers dropped just above, so it is cleared with them.
        gDlCursor = nullptr;
    }

    // Loads the archive (ending before group 319 when told) and initialises the library on a game thread.
    std::int32_t Init(bool withBoxes = true) {
        std::vector<std::pair<std::size_t, Bytes>> groups = {
            {284, ImageGroupFile({MakeImage(12, 10, 0, 2), MakeImage(20, 16, 0, 2)})}};
        // Without the boxes the archive has just 300 groups, so group 319 lies past its end
        // instead of being an empty group.
        if (withBoxes) {
            groups.push_back({319, ImageGroupFile({MakeImage(16, 2, 0, 2, 3), MakeImage(30, 14, 0, 2, 9)})});
        }
        // The asset table holds one big-endian ROM address of four bytes per asset; the archive
        // goes into entry 1. The table is copied to the ROM only after this entry is written.
        PutBe32(mTable, 4 * 1, mRom.Add(SparseArchive(withBoxes ? 340 : 300, groups, ImageGroupFile({}))));
        mRom.Put(ROM_ASSET_TABLE_ROM_START, mTable);
        // An ASSERT inside the lambda leaves only the lambda. The result then stays -1, which is
        // neither the 1 nor the 0 that the tests compare with.
        std::int32_t loaded = -1;
        RunOnGameThread([&] {
            RomAssetTable_Load();
            ASSERT_NE(Assets_Init(ASSETS_IMAGES), nullptr);
            loaded = CaptionLib_Init();
        });
        Gfx_CreateDynamicBuffers(0x8000, 1);
        Gfx_SetRenderTarget(&gDlCursor, &mTarget);
        // The mark is taken after the render target is set, so the commands of that set-up do not
        // count as drawn by the captions.
        mMark = gDlCursor;
        return loaded;
    }

    std::vector<DisplayCommand> Drawn() {
        auto drawn = DisplayListReader::Run(mMark, gDlCursor);
        mMark = gDlCursor;
        return drawn;
    }

    // The texture rectangles: corners in quarter pixels, then origin and steps.
    struct Rect {
        std::int32_t x0, y0, x1, y1;
        std::uint32_t origin, steps;
        bool operator==(const Rect&) const = default;
    };
    static std::vector<Rect> Rects(const std::vector<DisplayCommand>& drawn) {
        std::vector<Rect> out;
        // A texture rectangle takes three commands: 0xE4 with the corners, then one with the
        // origin and one with the steps in their second words. The bound keeps both followers
        // inside the list.
        for (std::size_t i = 0; i + 2 < drawn.size(); ++i) {
            if ((drawn[i].w0 >> 24) == 0xE4) {
                const DisplayCommand& c = drawn[i];
                // The second word holds the upper left corner and the first word the lower right
                // one, 12 bits for each coordinate. The shift binds before the mask.
                out.push_back({static_cast<std::int32_t>(c.w1 >> 12 & 0xFFF), static_cast<std::int32_t>(c.w1 & 0xFFF),
                               static_cast<std::int32_t>(c.w0 >> 12 & 0xFFF), static_cast<std::int32_t>(c.w0 & 0xFFF),
                               static_cast<std::uint32_t>(drawn[i + 1].w1), static_cast<std::uint32_t>(drawn[i + 2].w1)});
            }
        }
        return out;
    }

    // One update per entry, the watched field after it.
    template <typename Field>
    std::vector<std::int32_t> Steps(std::int32_t slot, std::int32_t n, Field field) {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 0; i < n; ++i) {
            CaptionLib_Update();
            out.push_back(field(gCaptionSlots[slot]));
        }
        return out;
    }

    Bytes mTable;
    FrameImage mTarget{0, FRAME_IMAGE_16BIT, 640, 480, nullptr, nullptr};
    DisplayCommand* mMark = nullptr;
};

TEST_F(CaptionLib, ABarOpensFadesItsTextInRestartsAndCloses) {
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(CaptionLib_Setup(0, 0, 48, 8, "Cup", kEdge, kBody, 0), 1);
    EXPECT_EQ(gCaptionSlots[0].boxWidth, gCaptionSlots[0].textWidth + 75);
    // The measured width depends on the font, so it is replaced by 200: opening takes five
    // updates, 40 pixels each.
    gCaptionSlots[0].boxWidth = 200;
    ASSERT_EQ(CaptionLib_Open(0), 1);
    EXPECT_EQ(Steps(0, 5, [](const CaptionSlot& s) { return s.width; }),
              (std::vector<std::int32_t>{40, 80, 120, 160, 200}));
    EXPECT_EQ(gCaptionSlots[0].state, CAPTION_SHOWN);
    EXPECT_EQ(gCaptionSlots[0].textAlpha, 0);
    // The text starts only when the bar is fully open and takes ten updates, 255 * n / 10 cut to a
    // whole number: 25.5 gives 25 and 76.5 gives 76.
    EXPECT_EQ(Steps(0, 10, [](const CaptionSlot& s) { return s.textAlpha; }),
              (std::vector<std::int32_t>{25, 51, 76, 102, 127, 153, 178, 204, 229, 255}));
    // A new text, then the bar slides from its old width to the new one.
    static const char kOther[] = "Event";
    ASSERT_EQ(CaptionLib_SetText(0, kOther), 1);
    gCaptionSlots[0].boxWidth = 120;
    ASSERT_EQ(CaptionLib_Restart(0), 1);
    // The slide starts from the old width of 200 and covers the 80 pixels to 120 in five updates
    // of 16.
    EXPECT_EQ(Steps(0, 5, [](const CaptionSlot& s) { return s.width; }),
              (std::vector<std::int32_t>{184, 168, 152, 136, 120}));
    // Lets the new text reach full alpha, so the closing fade below starts from 255 for both the
    // box and the text.
    Steps(0, 10, [](const CaptionSlot& s) { return s.textAlpha; });
    ASSERT_EQ(CaptionLib_Close(0), 1);
    // Both alphas are packed into one number; the text's stays below 1000, so the two cannot mix.
    // Each falls by a fifth of 255 per update: 204, 153, 102, 51, 0.
    EXPECT_EQ(Steps(0, 5, [](const CaptionSlot& s) { return s.boxAlpha * 1000 + s.textAlpha; }),
              (std::vector<std::int32_t>{204204, 153153, 102102, 51051, 0}));
    EXPECT_EQ(gCaptionSlots[0].state, CAPTION_HIDDEN);
    EXPECT_EQ(gCaptionSlots[0].width, 120) << "closing leaves the width";
}

TEST_F(CaptionLib, CallsInTheWrongStateOrForAFifthSlotAreRefused) {
    ASSERT_EQ(Init(), 1);
    // The sevens show whether a refused call wrote to the array.
    std::int16_t position[2] = {7, 7};
    EXPECT_EQ(CaptionLib_Setup(4, 0, 0, 8, "x", kEdge, kBody, 0), 0);
    EXPECT_EQ(CaptionLib_Open(4), 0);
    EXPECT_EQ(CaptionLib_ShowNow(-1), 0);
    EXPECT_EQ(CaptionLib_SetText(4, "x"), 0);
    EXPECT_EQ(CaptionLib_GetWidth(4), 0);
    EXPECT_EQ(CaptionLib_GetPosition(4, position), 0);
    EXPECT_EQ(position[0], 7);
    // Not configured: nothing opens.
    EXPECT_EQ(CaptionLib_Open(2), 0);
    EXPECT_EQ(CaptionLib_ShowNow(2), 0);
    // One named array gives CaptionLib_Setup and CaptionLib_SetText the same address. Two equal
    // literals need not share one, and the refusal below depends on the pointer.
    static const char kText[] = "Cup";
    ASSERT_EQ(CaptionLib_Setup(2, 5, 6, 8, kText, kEdge, kBody, 0), 1);
    // A slot that is configured but still hidden has nothing to close or restart.
    EXPECT_EQ(CaptionLib_Close(2), 0);
    EXPECT_EQ(CaptionLib_Restart(2), 0);
    ASSERT_EQ(CaptionLib_Open(2), 1);
    EXPECT_EQ(CaptionLib_Close(2), 0) << "still opening";
    EXPECT_EQ(CaptionLib_Open(2), 0);
    EXPECT_EQ(CaptionLib_Setup(2, 0, 0, 8, kText, kEdge, kBody, 0), 0) << "only a hidden slot";
    // CaptionLib_Open changes the state by itself. No update runs in this test, so the slot stays
    // in the opening state for all the refusals above.
    EXPECT_EQ(gCaptionSlots[2].state, CAPTION_OPENING);
    // The same pointer is refused even when its text changed; so is null.
    const std::int16_t width = gCaptionSlots[2].textWidth;
    EXPECT_EQ(CaptionLib_SetText(2, kText), 0);
    EXPECT_EQ(CaptionLib_SetText(2, nullptr), 0);
    EXPECT_EQ(gCaptionSlots[2].textWidth, width);
    // The result is 0 for this valid slot as well as for slot 4, so only the filled array tells
    // the two apart.
    EXPECT_EQ(CaptionLib_GetPosition(2, position), 0);
    EXPECT_EQ(position[0], 5);
    EXPECT_EQ(position[1], 6);
    EXPECT_EQ(CaptionLib_IsMirrored(2), 0);
}

TEST_F(CaptionLib, WithoutTheBoxImagesNothingSteps) {
    EXPECT_EQ(Init(false), 0);
    ASSERT_EQ(CaptionLib_Setup(0, 0, 48, 8, "Cup", kEdge, kBody, 0), 1);
    // Set-up and opening do not need the images; only the stepping and the drawing stop without
    // them.
    ASSERT_EQ(CaptionLib_Open(0), 1);
    EXPECT_EQ(CaptionLib_Update(), 0);
    EXPECT_EQ(gCaptionSlots[0].step, 0);
    CaptionLib_Draw();
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(CaptionLib, ANullTextOpensButDrawsNothing) {
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(CaptionLib_Setup(0, 0, 48, 8, nullptr, kEdge, kBody, 1), 1);
    EXPECT_EQ(gCaptionSlots[0].boxWidth, 0);
    ASSERT_EQ(CaptionLib_Open(0), 1);
    // Six updates are one more than the opening takes. Each is followed by a draw, and Drawn below
    // collects all six frames at once.
    for (int i = 0; i < 6; ++i) {
        CaptionLib_Update();
        CaptionLib_Draw();
    }
    EXPECT_EQ(gCaptionSlots[0].state, CAPTION_SHOWN);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(CaptionLib, AMirroredSlotGrowsLeftAndFlipsItsTextures) {
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(CaptionLib_Setup(1, 640, 48, 16, "Castle", kEdge, kBody, 1), 1);
    EXPECT_EQ(CaptionLib_IsMirrored(1), 1);
    EXPECT_EQ(gCaptionSlots[1].emblem, 2) << "the large font's emblem";
    // 20 is the width of the second image of group 284, the emblem chosen here.
    EXPECT_EQ(gCaptionSlots[1].boxWidth, gCaptionSlots[1].textWidth + 20 + 77);
    gCaptionSlots[1].boxWidth = 200;
    ASSERT_EQ(CaptionLib_Open(1), 1);
    for (int i = 0; i < 4; ++i) {
        CaptionLib_Update();
    }
    CaptionLib_Draw();
    // Edge: 1024 / (200 / 16) = 81.92 -> -82 from texel 15; body: 1024 / (200 / 30) = 153.6 -> -154.
    const std::uint32_t edgeSteps = 0xFFAEu << 16 | 1024u;
    // The upper half is the horizontal step and the lower half the vertical one, each a signed
    // 16-bit number with 1024 for one texel a pixel. 0xFF66 is -154, so the texture is read from
    // right to left.
    const std::uint32_t bodySteps = 0xFF66u << 16 | 1024u;
    // Four updates of 40 give width 160, so the steps are larger than for the full bar: 1024 /
    // (160 / 16) = 102.4 gives -102 (0xFF9A) and 1024 / (160 / 30) = 192 gives -192 (0xFF40). The
    // right edge stays at 640 and the left one moves out. The edge strips are 2 lines high, above
    // and below a body of 14.
    const auto drawn = Drawn();
    EXPECT_EQ(Markers(drawn), (std::vector<std::uint64_t>{kSpriteMark}));
    // Width 160 while opening: x 480..640; no caption yet.
    EXPECT_EQ(Rects(drawn), (std::vector<Rect>{{4 * 480, 4 * 48, 4 * 640, 4 * 50, 15u * 32u << 16, 0xFF9Au << 16 | 1024u},
                                               {4 * 480, 4 * 64, 4 * 640, 4 * 66, 15u * 32u << 16, 0xFF9Au << 16 | 1024u},
                                               {4 * 480, 4 * 50, 4 * 640, 4 * 64, 29u * 32u << 16, 0xFF40u << 16 | 1024u}}));
    CaptionLib_Update();
    CaptionLib_Draw();
    const auto full = Drawn();
    const auto rects = Rects(full);
    // The emblem and the text may add rectangles after the bar's own three, so only a lower limit
    // is checked.
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(rects[0], (Rect{4 * 440, 4 * 48, 4 * 640, 4 * 50, 15u * 32u << 16, edgeSteps}));
    EXPECT_EQ(rects[2], (Rect{4 * 440, 4 * 50, 4 * 640, 4 * 64, 29u * 32u << 16, bodySteps}));
    // The full bar shows its emblem after the set-up list again.
    EXPECT_EQ(Markers(full), (std::vector<std::uint64_t>{kSpriteMark, kSpriteMark}));
}

} // namespace
} // namespace KorvaneTest
