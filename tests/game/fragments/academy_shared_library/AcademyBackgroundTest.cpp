// The academy's page backgrounds: redraw decisions over frame sequences, background rectangles cut
// at the screen's edges and at the tiles, the panel list and its restore, the scissor box, the shade
// rectangle, the texture loader and the heap tags.

#include "AcademyFixture.h"

#include "game/core/Heap.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace BackgroundCases {
namespace {

using AcademyBackground = AcademyTest;

// A frame by its page: 'a' allows a partial redraw, '-' does not, 'f' forces 12 full frames and
// allows. Per frame 'F' for a full frame or 'P', and what WasFullRedraw says after it ('1', '0').
std::pair<std::string, std::string> RunFrames(const std::string& frames) {
    std::string decisions, reported;
    for (const char frame : frames) {
        // Permission lasts one frame: it is withdrawn here and has to be given again before the
        // decision, or the frame is drawn in full.
        AcademyLib_ClearPanelRedraw();
        if (frame == 'f') {
            AcademyLib_ForceFullRedraw(12);
        }
        if (frame != '-') {
            AcademyLib_AllowPanelRedraw();
        }
        // The decision comes first because the report describes the frame just decided. The two
        // can differ: a forced frame is 'F' but reports '0' once the two settling frames are over.
        decisions += AcademyLib_ChooseRedraw() != 0 ? 'F' : 'P';
        reported += AcademyLib_WasFullRedraw() != 0 ? '1' : '0';
    }
    return {decisions, reported};
}

TEST_F(AcademyBackground, RedrawDecisionsOverFrameSequences) {
    struct Case {
        const char* what;
        std::string frames, decisions, reported;
    };
    // The forcing frame counts as one of its 12. In the third case 'f' and the next 11 frames are
    // full and the last 'a' is partial. In the fourth, settling runs down underneath the forcing,
    // so only the first two of the 12 full frames report '1'.
    const Case cases[] = {
        {"allowed every frame: two full frames, then partial ones", "aaaaa", "FFPPP", "11000"},
        {"a frame without permission starts the settling again", "aaa-aaaa", "FFPFFFPP", "11011100"},
        {"forced frames win; the decision keeps its value", "aaaf" + std::string(12, 'a'),
         "FFP" + std::string(12, 'F') + "P", "110" + std::string(12, '0') + "0"},
        {"forcing while settling", "faa" + std::string(10, 'a'), std::string(12, 'F') + "P",
         "11" + std::string(10, '0') + "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The redraw state outlives a frame by design, so without this reset a case would start
        // with the settling of the one before.
        AcademyLib_ResetForTests();
        const auto [decisions, reported] = RunFrames(c.frames);
        EXPECT_EQ(decisions, c.decisions);
        EXPECT_EQ(reported, c.reported);
    }
}

// One texture rectangle of the restore with the tile loaded before it.
struct Piece {
    // The tile is numbered row by row, 20 to a row. Corners are screen pixels with x1 and y1
    // exclusive; s and t are in 1/32 texel.
    int tile;
    int x0, y0, x1, y1;
    int s, t;
    bool operator==(const Piece&) const = default;
};

void PrintTo(const Piece& p, std::ostream* out) {
    *out << "{tile " << p.tile << ", " << p.x0 << "," << p.y0 << " - " << p.x1 << "," << p.y1 << ", s " << p.s
         << ", t " << p.t << "}";
}

std::vector<Piece> Pieces(const std::vector<DisplayCommand>& written, const std::uint8_t* background) {
    std::vector<Piece> out;
    // Stays -1 until an image is loaded, so a rectangle drawn before any load shows up as tile -1
    // and fails the comparison.
    std::intptr_t tile = -1;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const std::uint64_t op = written[i].w0 >> 24;
        // Every tile takes 512 bytes, so the image's distance from the background's start, divided
        // by 512, gives the tile's number.
        if (op == 0xFD) {
            tile = (static_cast<std::intptr_t>(written[i].w1) - reinterpret_cast<std::intptr_t>(background)) /
                   512;
        } else if (op == 0xE4) {
            // A rectangle spans three commands: its corners in the first, the texture start in the
            // second and the steps in the third. Corners are in quarter pixels, so shifting by 14
            // and 2, not 12 and 0, drops the fraction. The steps have 10 fraction bits: 0x0200 is
            // 512 / 1024, half a texel.
            const std::uint64_t a = written[i].w0, b = written[i].w1, st = written[i + 1].w1;
            EXPECT_EQ(written[i + 2].w1, 0x02000200u) << "half a texel a pixel";
            out.push_back({static_cast<int>(tile), static_cast<int>((b >> 14) & 0x3FF),
                           static_cast<int>((b >> 2) & 0x3FF), static_cast<int>((a >> 14) & 0x3FF),
                           static_cast<int>((a >> 2) & 0x3FF), static_cast<int>(st >> 16),
                           static_cast<int>(st & 0xFFFF)});
        }
    }
    return out;
}

std::uint64_t ScissorWord(int x, int y) {
    // The scissor command also counts in quarter pixels, x above y in 12 bits each: 640, 480
    // becomes 2560 << 12 | 1920.
    return static_cast<std::uint64_t>(x * 4) << 12 | static_cast<std::uint64_t>(y * 4);
}

TEST_F(AcademyBackground, BackgroundRectanglesAreCutAtTheScreenEdgesAndAtTheTiles) {
    const std::vector<std::uint8_t> background(300 * 512, 0);
    struct Case {
        const char* what;
        int x, y, w, h;
        std::vector<Piece> pieces;
        int left, top, right, bottom;
    };
    // A tile covers 32 pixels with 16 texels, so each pixel into it adds 16 to s or t. At x 40, y
    // 20 the tile is 1, s is (40 - 32) * 16 = 128 and t is 20 * 16 = 320. At 630, 470 the tile is
    // 14 * 20 + 19 = 299 and both are 22 * 16 = 352. Rectangles wholly off the screen give no
    // pieces, but their scissor box is still written, with no width or no height.
    const Case cases[] = {
        {"across two tiles each way",
         40,
         20,
         40,
         20,
         {{1, 40, 20, 64, 32, 128, 320},
          {2, 64, 20, 80, 32, 0, 320},
          {21, 40, 32, 64, 40, 128, 0},
          {22, 64, 32, 80, 40, 0, 0}},
         40,
         20,
         80,
         40},
        {"left of and above the screen: the visible part",
         -10,
         -5,
         30,
         20,
         {{0, 0, 0, 20, 15, 0, 0}},
         0,
         0,
         20,
         15},
        {"odd pixels start half a texel in", 33, 1, 2, 2, {{1, 33, 1, 35, 3, 16, 16}}, 33, 1, 35, 3},
        {"over the lower right corner",
         630,
         470,
         40,
         40,
         {{299, 630, 470, 640, 480, 352, 352}},
         630,
         470,
         640,
         480},
        {"right of the screen", 650, 10, 20, 20, {}, 640, 10, 640, 30},
        {"below the screen", 10, 490, 5, 5, {}, 10, 480, 15, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mark();
        AcademyLib_DrawBackgroundRect(background.data(), c.x, c.y, c.w, c.h);
        const std::vector<DisplayCommand> written = Written();
        EXPECT_EQ(Pieces(written, background.data()), c.pieces);
        // Seven commands of set-up and two of reset are there even when nothing is visible; the
        // slices below would run past the end of a shorter list.
        ASSERT_GE(written.size(), 9u);
        const std::vector<DisplayCommand> setUp = {
            {0xE7000000u, 0},
            {0xE3000A01u, 0},
            {0xE200001Cu, 0x0F0A4000u},
            {0xE3000C00u, 0},
            {0xED000000u | ScissorWord(c.left, c.top), ScissorWord(c.right, c.bottom)},
            {0xFCFFFFFFu, 0xFFFCF87Cu},
            {0xE7000000u, 0}};
        EXPECT_EQ(std::vector<DisplayCommand>(written.begin(), written.begin() + 7), setUp);
        const std::vector<DisplayCommand> reset = {{0xE7000000u, 0}, {0xED000000u, ScissorWord(640, 480)}};
        EXPECT_EQ(std::vector<DisplayCommand>(written.end() - 2, written.end()), reset);
    }
    EXPECT_EQ(gAcademyScissor.x1, 640) << "the whole screen again";

    Mark();
    AcademyLib_DrawBackgroundRect(background.data(), 0, 0, 640, 480);
    const std::vector<Piece> whole = Pieces(Written(), background.data());
    ASSERT_EQ(whole.size(), 300u);
    // Tile i sits in column i % 20 and row i / 20, so tile 21 starts at 32, 32. Comparing by index
    // also fixes the order of drawing.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(whole[i], (Piece{i, i % 20 * 32, i / 20 * 32, i % 20 * 32 + 32, i / 20 * 32 + 32, 0, 0}));
    }

    Mark();
    AcademyLib_DrawBackgroundRect(nullptr, 0, 0, 640, 480);
    EXPECT_TRUE(Written().empty()) << "no background";
}

std::uint32_t PanelName(int i) {
    // Two decimal digits, so i must stay within 0..99: 3 gives WP03.
    return UI_NAME('W', 'P', '0' + i / 10, '0' + i % 10);
}

TEST_F(AcademyBackground, PanelsAreTheWpNodesInNumberOrderAndOnlyShownOnesAreRestored) {
    const std::vector<std::uint8_t> background(300 * 512, 0);
    // Panel 3 is nested and added before panel 0, so the order checked below can only come from
    // the numbers. The last two nodes each break the name pattern, one in its digits and one in
    // its first letter.
    UiNode* root = Root();
    UiNode* group = Group(root, UI_NAME('w', 'n', 'd', '0'), 100, 100);
    UiNode* p3 = Group(group, PanelName(3), 64, 32, 32, 32);
    UiNode* p0 = Group(root, PanelName(0), 0, 0, 32, 32);
    UiNode* p99 = Group(root, PanelName(99), 320, 224, 16, 16);
    Group(root, UI_NAME('W', 'P', 'X', '1'), 0, 0, 32, 32);
    Group(root, UI_NAME('X', 'P', '0', '1'), 0, 0, 32, 32);
    p3->flags = UI_NODE_ACTIVE;

    AcademyLib_ClearPanels();
    AcademyLib_CollectPanels(root);
    ASSERT_EQ(gAcademyPanels.count, 3);
    EXPECT_EQ(gAcademyPanels.nodes[0], p0);
    EXPECT_EQ(gAcademyPanels.nodes[1], p3);
    EXPECT_EQ(gAcademyPanels.nodes[2], p99);
    EXPECT_NE(p3->flags & UI_NODE_SHOWN, 0) << "collected panels are shown";

    // A hidden panel leaves the partial redraw; a panel's own x, y are taken as the screen's.
    p3->flags = UI_NODE_ACTIVE;
    Mark();
    AcademyLib_RestorePanels(background.data());
    EXPECT_EQ(Pieces(Written(), background.data()),
              (std::vector<Piece>{{0, 0, 0, 32, 32, 0, 0}, {150, 320, 224, 336, 240, 0, 0}}));

    // Collecting appends to the list; only AcademyLib_ClearPanels empties it.
    AcademyLib_CollectPanels(Root());
    EXPECT_EQ(gAcademyPanels.count, 3) << "a layout without panels adds none";
    AcademyLib_ClearPanels();
    Mark();
    AcademyLib_RestorePanels(background.data());
    EXPECT_TRUE(Written().empty()) << "an empty list";
}

TEST_F(AcademyBackground, TheListStopsAtAHundredPanelsAndAFullListIsRestored) {
    const std::vector<std::uint8_t> background(300 * 512, 0);
    // Two layouts of 60 panels each, every panel one pixel at (i, 0).
    std::vector<UiNode*> second;
    UiNode* layouts[2] = {Root(), Root()};
    for (int layout = 0; layout < 2; ++layout) {
        for (int i = 0; i < 60; ++i) {
            UiNode* panel = Group(layouts[layout], PanelName(i), static_cast<std::int16_t>(i), 0, 1, 1);
            if (layout == 1) {
                second.push_back(panel);
            }
        }
    }
    // The shown bit is taken off the first panel that will not fit, so that finding it set later
    // would mean the collector had touched it.
    second[40]->flags = UI_NODE_ACTIVE;
    AcademyLib_ClearPanels();
    AcademyLib_CollectPanels(layouts[0]);
    AcademyLib_CollectPanels(layouts[1]);
    ASSERT_EQ(gAcademyPanels.count, 100);
    // The first layout fills entries 0..59, so entry 99 is the second layout's panel 99 - 60 = 39.
    EXPECT_EQ(gAcademyPanels.nodes[99], second[39]);
    EXPECT_EQ(second[40]->flags & UI_NODE_SHOWN, 0) << "not taken, left as it was";

    AcademyLib_CollectPanels(layouts[1]);
    EXPECT_EQ(gAcademyPanels.count, 100) << "a full list takes no more";

    Mark();
    AcademyLib_RestorePanels(background.data());
    // A one-pixel panel cannot straddle two tiles, so each panel gives exactly one rectangle and
    // the count equals the list's length.
    EXPECT_EQ(OfOp(Written(), 0xE4).size(), 100u) << "every panel of a full list";
}

TEST_F(AcademyBackground, TheScissorIsRememberedInWholePixels) {
    AcademyLib_SetScissor(10, 20, 300, 200);
    const std::vector<DisplayCommand> box = {{0xE7000000u, 0},
                                             {0xED000000u | ScissorWord(10, 20), ScissorWord(300, 200)}};
    EXPECT_EQ(Written(), box);
    EXPECT_EQ(gAcademyScissor.x0, 10);
    EXPECT_EQ(gAcademyScissor.y1, 200);

    Mark();
    AcademyLib_ReapplyScissor();
    EXPECT_EQ(Written(), box);

    Mark();
    // This variant takes a width and a height: 10 + 290 = 300 and 20 + 180 = 200, the same box as
    // before.
    AcademyLib_SetScissorRect(10, 20, 290, 180);
    EXPECT_EQ(Written(), box);

    // A corner off the screen's top left would wrap in the command's field and hide everything.
    Mark();
    // Unclamped, -12 would be -48 quarter pixels, which reads as 4048 in 12 bits, or pixel 1012.
    // Only the top left corner moves to 0; the other stays at 100, 50.
    AcademyLib_SetScissor(-12, -3, 100, 50);
    EXPECT_EQ(Written()[1], (DisplayCommand{0xED000000u, ScissorWord(100, 50)}));
    EXPECT_EQ(gAcademyScissor.x0, 0);

    Mark();
    AcademyLib_ResetScissor();
    EXPECT_EQ(Written()[1], (DisplayCommand{0xED000000u, ScissorWord(640, 480)}));
}

TEST_F(AcademyBackground, TheShadeIsTheShadeTexturesFirstTexelHalfTransparent) {
    AcademyLib_DrawShade(100, 50, 200, 40);
    EXPECT_TRUE(Written().empty()) << "no shade texture in the library's data yet";

    InstallLibraryData();
    Mark();
    AcademyLib_DrawShade(100, 50, 200, 40);
    const std::vector<DisplayCommand> drawn = Drawn();
    EXPECT_EQ(Markers(drawn), std::vector<std::uint64_t>{kTintedMark});
    EXPECT_EQ(OfOp(drawn, 0xFA), (std::vector<DisplayCommand>{{0xFA000000u, 0x00000080u}}));
    const std::vector<DisplayCommand> image = OfOp(drawn, 0xFD);
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].w1, reinterpret_cast<std::uintptr_t>(mShade.data()));
    EXPECT_EQ((image[0].w0 >> 21) & 7, 3u) << "intensity-alpha";
    EXPECT_EQ(OfOp(drawn, 0xE4).size(), 1u);
    // The start and both steps are zero, so the texture position never advances across the 200 by
    // 40 pixels.
    const std::vector<DisplayCommand> rect = TexRect(100, 50, 300, 90, 0, 0, 0, 0);
    EXPECT_EQ(std::vector<DisplayCommand>(drawn.end() - 3, drawn.end()), rect)
        << "every pixel the first texel";
}

TEST_F(AcademyBackground, ATextureLoadsWrappingWithItsMasks) {
    EXPECT_EQ(AcademyLib_LoadImageTexture(nullptr, 4, 5), 0);
    EXPECT_TRUE(Written().empty());

    // The pixels must follow the record directly, since the loader is given only the record and is
    // expected to find them behind it.
    struct {
        ImageRecord record{32, 16, 0, 2, 0};
        std::uint8_t pixels[32 * 16 * 2] = {};
    } picture;
    // The masks are powers of two that match the picture: 5 for its width of 32 and 4 for its
    // height of 16.
    EXPECT_EQ(AcademyLib_LoadImageTexture(&picture.record, 5, 4), 1);
    const std::vector<DisplayCommand> written = Written();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[0].w1, reinterpret_cast<std::uintptr_t>(picture.pixels));
    const std::vector<DisplayCommand> tiles = OfOp(written, 0xF5);
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[1].w1 & 0xFFFFFFu, std::uint64_t{4} << 14 | std::uint64_t{5} << 4)
        << "masks, no clamp or mirror";
}

// A fake video thread: the free heap bytes at each wait for it to take the last frame.
std::vector<std::int32_t>* sWaits = nullptr;

TEST_F(AcademyBackground, APopWaitsForTheVideoThreadThenFreesTheRegion) {
    std::vector<std::int32_t> waits;
    // The hook captures nothing, so it can reach this test's vector only through the static
    // pointer, which must be set before the first pop.
    sWaits = &waits;
    AcademyLib_SetVideoWaitForTests([] { sWaits->push_back(Heap_GetFreeBytes()); });
    AcademyLib_ResetTagDepth();
    const std::int32_t before = Heap_GetFreeBytes();
    AcademyLib_PushTag(GAME_TAG('A', 'L', 'A', 'Y'));
    EXPECT_EQ(gAcademyTagDepth, 2);
    // The allocation makes the free bytes inside the region differ from those outside; without it
    // the wait could not be told to come before the release.
    ASSERT_NE(Heap_Alloc(4096, 0), nullptr);
    const std::int32_t inside = Heap_GetFreeBytes();
    EXPECT_TRUE(waits.empty()) << "a push does not wait";
    AcademyLib_PopTag(GAME_TAG('A', 'L', 'A', 'Y'));
    // Exactly one entry, equal to the count taken inside: the pop waited once, and before it freed
    // anything. Freeing first would have recorded the larger number.
    EXPECT_EQ(waits, std::vector<std::int32_t>{inside})
        << "the layout's blocks were still there while it waited";
    EXPECT_EQ(gAcademyTagDepth, 1);
    EXPECT_EQ(Heap_GetFreeBytes(), before) << "and went with the region after";
    sWaits = nullptr;
}

} // namespace
} // namespace BackgroundCases
} // namespace KorvaneTest
