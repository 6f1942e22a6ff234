// The must-draw test and the repaint check on synthetic lists: the walk both share, the draw counts,
// coverage by opaque rectangles, the cache.

#include "InterpreterFixture.h"

#include "orro/interpreter/FrameAnalysis.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

using Orro::DisplayCommand;

// Fits in 32 bits, so the cast to std::uint32_t for the image stamp loses nothing. The tracked
// draw count is looked up under this same address.
constexpr std::uint64_t kFrameBuffer = 0x80200000;

// G_SETCIMG with a width field (width - 1).
void ColourImage(DisplayListBuilder& list, std::uint32_t widthField, std::uint64_t address = kFrameBuffer) {
    // The size field 2 in bits 19-20 means 16-bit pixels. The width goes in as width - 1, so 319
    // stands for a 320-pixel image.
    list.Op(0xFF, 2u << 19 | widthField, address);
}
// G_FILLRECT in whole pixels, lower-right inclusive as the console gives it.
void Fill(DisplayListBuilder& list, std::uint32_t ulx, std::uint32_t uly, std::uint32_t lrx,
          std::uint32_t lry) {
    // Coordinates travel in quarter pixels, so shifting by 14 is a multiplication by 4 plus the
    // shift by 12 into the x field: 319 becomes 1276 in bits 12-23. The lower-right corner sits in
    // the first word, the upper-left in the second.
    list.Op(0xF6, lrx << 14 | lry << 2, ulx << 14 | uly << 2);
}
// G_TEXRECT in quarter pixels with its two operand commands.
void TexRect(DisplayListBuilder& list, std::uint32_t ulx, std::uint32_t uly, std::uint32_t lrx,
             std::uint32_t lry, std::uint32_t st = 0) {
    // No scaling here, unlike Fill: callers pass quarter pixels, so 1280 x 960 is a 320 x 240
    // picture.
    list.Op(0xE4, lrx << 12 | lry, ulx << 12 | uly);
    list.Op(0xE1, 0, st);
    list.Op(0xF1, 0, 0x04000400);
}
void Scissor(DisplayListBuilder& list, std::uint32_t lrx, std::uint32_t lry) {
    // The upper-left corner stays at 0,0. The lower-right one is in quarter pixels, so the full
    // 320 x 240 picture is 1280, 960.
    list.Op(0xED, 0, lrx << 12 | lry);
}
// mQzkSETOTHERMODE: both words at once.
void OtherMode(DisplayListBuilder& list, std::uint32_t h, std::uint32_t l) {
    // This replaces the whole mode, not single bits, so OtherMode(list, 0, 0) drops whatever an
    // earlier call had set.
    list.Op(0xEF, h, l);
}
// Each triangle is one command and one counted draw, which the exact counts below and the command
// limit test rely on. No vertices are loaded, because the walks count commands.
void Triangles(DisplayListBuilder& list, int count) {
    for (int i = 0; i < count; ++i) {
        list.Tri1(0, 1, 2);
    }
}

// A 320 x 240 picture of 16 opaque 80 x 60 tiles, one of them possibly under a translucent blender.
DisplayListBuilder TiledFrame(int translucentTile = -1, std::uint32_t scissorLrx = 1280);
// Shorthands for the two analyses on the fixture's interpreter. Both take the address of the
// builder's commands, so the builder, and any list it calls, must be alive during the call.
class FrameAnalysisTest : public InterpreterTest {
  protected:
    Orro::Interpreter& In() { return *mInterpreter; }
    bool MustDraw(DisplayListBuilder& list) { return In().MustDrawFrame(list.Data()); }
    bool Repaint(DisplayListBuilder& list) { return In().CheckRepaint(list.Data()); }
};

// ---- MustDrawFrame ---------------------------------------------------------------------------

TEST_F(FrameAnalysisTest, MustDrawFrameAnswersByDrawCountsAndFullFills) {
    struct Frame {
        const char* what;
        int fills; // a full-screen fill first
        int triangles;
        bool must;
    };
    // One sequence: each frame is judged against the count the one before left.
    const Frame frames[] = {
        {"three triangles on a fresh image", 0, 3, true},
        {"three again: the picture is built on the last", 0, 3, false},
        {"four against three", 0, 4, true},
        {"a full fill repaints everything", 1, 4, false},
        {"nothing drawn", 0, 0, false},
    };
    // The state is deliberately not reset between frames. The third frame asks for a draw because
    // 4 exceeds the 3 kept from the second, and the last does not because 0 exceeds nothing.
    // Reordering the table changes the answers.
    for (const Frame& f : frames) {
        DisplayListBuilder list;
        ColourImage(list, 319);
        if (f.fills != 0) {
            Fill(list, 0, 0, 319, 239);
        }
        Triangles(list, f.triangles);
        list.EndDl();
        EXPECT_EQ(MustDraw(list), f.must) << f.what;
    }
    // The last frame drew nothing and its 0 replaced the count of the frame before, so the tracker
    // holds the latest walk and not a maximum.
    EXPECT_EQ(Orro::GetFillTrackedDraws(kFrameBuffer), 0u);
    // Every walked G_SETCIMG stamped the image.
    EXPECT_EQ(Port_ColorImageStamp(static_cast<std::uint32_t>(kFrameBuffer)), 5u);
}

TEST_F(FrameAnalysisTest, FullFillNeedsTheWholePictureOfTheImageWidth) {
    struct Case {
        std::uint32_t widthField, lrx, lry;
        bool full;
    };
    const Case cases[] = {
        {319, 319, 239, true}, {319, 318, 239, false}, {319, 319, 238, false},
        {639, 639, 479, true}, {639, 639, 239, false}, {319, 400, 300, true},
    };
    for (const Case& c : cases) {
        // Without the reset the count of 1 from an earlier case would remain, and a partial fill,
        // also one draw, would no longer exceed it and would answer false.
        ResetInterpreterProcessState();
        DisplayListBuilder list;
        ColourImage(list, c.widthField);
        Fill(list, 0, 0, c.lrx, c.lry);
        list.EndDl();
        // A fill counts as one draw. On a fresh image 1 exceeds 0, so a partial fill must be
        // drawn, while a full one answers false. The required height follows the width: 640 needs
        // 480 rows, so 639x239 is partial. A rectangle beyond the edges, 400x300 on 320, still
        // counts as full.
        EXPECT_EQ(MustDraw(list), !c.full) << c.widthField << " " << c.lrx << "x" << c.lry;
    }
}

TEST_F(FrameAnalysisTest, FillIntoTheDepthImageIsNoFullFill) {
    DisplayListBuilder list;
    // The depth image gets the same address as the colour image, so the fill below is taken for a
    // depth clear. It would otherwise be a full fill and answer false.
    list.Op(0xFE, 0, kFrameBuffer);
    ColourImage(list, 319);
    Fill(list, 0, 0, 319, 239);
    list.EndDl();
    EXPECT_TRUE(MustDraw(list));
}

TEST_F(FrameAnalysisTest, OddColourImageWidthIsDrawnAtOnce) {
    DisplayListBuilder list;
    Triangles(list, 2);
    // Field 511 means 512 pixels, a width at which the walk gives up with true. The two triangles
    // before it would be booked under address 0, the key for draws without a colour image, but
    // that count is dropped too.
    ColourImage(list, 511);
    Triangles(list, 2);
    list.EndDl();
    EXPECT_TRUE(MustDraw(list));
    // The second call shows that nothing was remembered: with a kept count, the same list would
    // have no more draws than before and answer false.
    EXPECT_TRUE(MustDraw(list));
    // The walk ended there: no count was kept.
    EXPECT_EQ(Orro::GetFillTrackedDraws(0), 0u);
    EXPECT_EQ(Orro::GetFillTrackedDraws(kFrameBuffer), 0u);
}

// The video interface knows two frame buffers, and the image is neither.
std::int32_t NoneOfTheShownOnes(const void*) {
    return 0;
}

TEST_F(FrameAnalysisTest, OffscreenColourImageIsDrawnAtOnceAndNeverTracked) {
    Orro::SetViFrameBufferQuery(NoneOfTheShownOnes);
    DisplayListBuilder list;
    ColourImage(list, 319);
    Fill(list, 0, 0, 319, 239);
    list.EndDl();
    // The same full fill into a shown frame buffer would answer false. Here the image is refused
    // before the fill matters, and the repeat gives the same answer.
    EXPECT_TRUE(MustDraw(list));
    EXPECT_TRUE(MustDraw(list));
    In().mDisplay->otherModeL = In().mDisplay->otherModeH = 0;
    DisplayListBuilder tiles = TiledFrame();
    // These tiles cover the whole picture and pass in OpaqueTilesCoverThePicture, so the false
    // comes from the image not being a shown one.
    EXPECT_FALSE(Repaint(tiles));
}

TEST_F(FrameAnalysisTest, SkipIncrementalNeverAsksForADraw) {
    ScopedSwitch skip("PORT_SKIP_INCREMENTAL", "1");
    DisplayListBuilder list;
    ColourImage(list, 319);
    Triangles(list, 3);
    list.EndDl();
    EXPECT_FALSE(MustDraw(list));
    // The switch changes the answer only: the walk still runs and stores its count. Without it, 3
    // draws on a fresh image would answer true.
    EXPECT_EQ(Orro::GetFillTrackedDraws(kFrameBuffer), 3u);
}

TEST_F(FrameAnalysisTest, FillTraceLines) {
    ScopedSwitch trace("PORT_TRACE_FILL", "1");
    ScopedSwitch tile1("PORT_TILE1LOG", "1");
    DisplayListBuilder list;
    ColourImage(list, 319);
    Fill(list, 0, 0, 319, 239);
    list.EndDl();
    ::testing::internal::CaptureStderr();
    MustDraw(list);
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "[tile1] -- track begin\n[fill] 0,0-319,239 cimgW=320 z=0\n[fill] frame full=1 draws=1 must=0\n");
}

TEST_F(FrameAnalysisTest, TextureLoadsRunOnTheLiveState) {
    alignas(8) static std::uint8_t texels[256] = {1, 2, 3, 4};
    DisplayListBuilder list;
    list.Op(0xFD, 2u << 19 | 7, reinterpret_cast<std::uintptr_t>(texels)); // 16-bit, 8 wide
    // The line field is 2 words of 8 bytes, which matches 8 texels of 2 bytes per row.
    list.Op(0xF5, 2u << 19 | 2u << 9, 7u << 24);                           // tile 7
    // The last texel index is 63, so the load takes 64 x 2 = 128 bytes, half of the array.
    list.Op(0xF3, 0, 7u << 24 | 63u << 12);                                // 64 texels
    list.EndDl();
    MustDraw(list);
    // An assertion that ends the test, because back() on an empty container is undefined.
    ASSERT_FALSE(In().mTmemRecords.empty());
    EXPECT_EQ(In().mTmemRecords.back().source, texels);
}

// ---- The walk --------------------------------------------------------------------------------

TEST_F(FrameAnalysisTest, WalkFollowsCallsAndBranchesAndEndsListsLikeTheDefaultMicrocode) {
    // The lists below store raw addresses of leaf and branchTarget, so both are finished first and
    // outlive the cases.
    DisplayListBuilder leaf;
    Triangles(leaf, 2);
    leaf.EndDl();
    DisplayListBuilder branchTarget;
    Triangles(branchTarget, 3);
    branchTarget.EndDl();

    struct Case {
        const char* what;
        std::uint32_t draws;
    };
    std::vector<std::pair<DisplayListBuilder, Case>> cases;
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).Dl(leaf.Data()).Tri1(0, 1, 2).EndDl();
        cases.push_back({l, {"a call returns after the G_DL", 4}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).Dl(branchTarget.Data(), true).Tri1(0, 1, 2).EndDl();
        // 1 + 3 = 4. If the branch returned like a call, the trailing triangle would make it 5.
        cases.push_back({l, {"a branch does not return", 4}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).Op(0xDE, 0x010000, 0).Tri1(0, 1, 2).EndDl();
        cases.push_back({l, {"a branch to null ends the list", 1}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2)
            .Op(0xDE, 0x200000, reinterpret_cast<std::uintptr_t>(leaf.Data()))
            .Tri1(0, 1, 2)
            .EndDl();
        // 1 + 2 = 3, since the triangle after the branch is not reached. Treated as a call it
        // would give 4.
        cases.push_back({l, {"any of bits 16-23 makes a branch", 3}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).Op(0x20).Tri1(0, 1, 2).EndDl();
        cases.push_back({l, {"an extension opcode ends the list", 1}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).Op(0xD2).Tri1(0, 1, 2).EndDl();
        cases.push_back({l, {"0xD2 ends the list", 1}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).Op(0xD3).Tri1(0, 1, 2).EndDl();
        cases.push_back({l, {"0xD3 does not", 2}});
    }
    {
        DisplayListBuilder l;
        l.Tri1(0, 1, 2).DlAddress(0x80001000).Tri1(0, 1, 2).EndDl();
        cases.push_back({l, {"an untranslated target stops the walk", 1}});
    }
    for (auto& [list, c] : cases) {
        ResetInterpreterProcessState();
        MustDraw(list);
        // The lists set no colour image, so their draws are kept under address 0. The count is
        // stored even when an opcode or an untranslated target cuts the walk short, unlike after
        // an odd image width.
        EXPECT_EQ(Orro::GetFillTrackedDraws(0), c.draws) << c.what;
    }
}

TEST_F(FrameAnalysisTest, SelfCallingListIsWalkedSixtyFourDeep) {
    DisplayListBuilder list;
    list.Tri1(0, 1, 2).Dl(nullptr).Tri1(0, 1, 2).EndDl();
    // Command 1 is the G_DL written with a null placeholder. Its target is the list itself, so it
    // is filled in once the list is complete.
    list[1].w1 = reinterpret_cast<std::uintptr_t>(list.Data());
    MustDraw(list);
    // One triangle on the way down at each of 64 levels, one on the way back up at each, and the
    // call of the 64th level is stepped over.
    EXPECT_EQ(Orro::GetFillTrackedDraws(0), 128u);
}

TEST_F(FrameAnalysisTest, WalkStopsAfterItsCommandLimit) {
    DisplayListBuilder list;
    // Ten triangles more than the limit, so a walk that ran to the end would report a higher count
    // than the limit expected below.
    Triangles(list, static_cast<int>(Orro::kFrameWalkCommandLimit) + 10);
    list.EndDl();
    MustDraw(list);
    EXPECT_EQ(Orro::GetFillTrackedDraws(0), Orro::kFrameWalkCommandLimit);
}

TEST_F(FrameAnalysisTest, SegmentWritesStayAfterTheMustDrawTestAndNotAfterTheRepaintCheck) {
    DisplayListBuilder list;
    // Offsets are the segment number times 4. The second write names segment 20, past the
    // console's sixteen, so both walks also have to get past an index outside that range.
    list.MoveWord(6, 3 * 4, 0x7F0000001000ull).MoveWord(6, 20 * 4, 0x1234).EndDl();
    In().mSegments[3] = 0x55;
    // The repaint check has to come first: the must-draw test leaves its segment write in the live
    // state, and the marker 0x55 would be gone.
    Repaint(list);
    EXPECT_EQ(In().mSegments[3], 0x55u);
    MustDraw(list);
    EXPECT_EQ(In().mSegments[3], 0x7F0000001000ull);
}

TEST_F(FrameAnalysisTest, NoHostListIsNeitherDrawnNorRepainted) {
    // A console address, not a host pointer. It is only passed on for the walks to turn down, and
    // both then answer false.
    const auto* console = reinterpret_cast<const DisplayCommand*>(std::uintptr_t{0x80100000});
    EXPECT_FALSE(In().MustDrawFrame(console));
    EXPECT_FALSE(In().CheckRepaint(console));
}

// ---- CheckRepaint ----------------------------------------------------------------------------

DisplayListBuilder TiledFrame(int translucentTile, std::uint32_t scissorLrx) {
    DisplayListBuilder list;
    ColourImage(list, 319);
    Scissor(list, scissorLrx, 960);
    OtherMode(list, 0, 0);
    for (int t = 0; t < 16; ++t) {
        // In quarter pixels, row by row. Tile 5 is column 1, row 1: x = 320 and y = 240, which is
        // pixels 80-159 by 60-119.
        const std::uint32_t x = (t % 4) * 320, y = (t / 4) * 240;
        if (t == translucentTile) {
            OtherMode(list, 0, 0x100000);
        }
        TexRect(list, x, y, x + 320, y + 240);
        if (t == translucentTile) {
            // Restores the opaque mode. Otherwise all tiles after the translucent one would drop
            // out of the coverage as well.
            OtherMode(list, 0, 0);
        }
    }
    list.EndDl();
    return list;
}

TEST_F(FrameAnalysisTest, OpaqueTilesCoverThePicture) {
    ScopedSwitch trace("PORT_TRACE_REPAINT", "1");
    DisplayListBuilder list = TiledFrame();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Repaint(list));
    // With no hole the uncovered box keeps its inverted start, the picture size as minimum and -1
    // as maximum.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[repaint] fill 0 covered 1: 16 opaque rects on 320x240, uncovered (320,240)-(-1,-1)\n");
    EXPECT_TRUE(Orro::GetRepaintCoveredWithoutFill());
    ASSERT_EQ(Orro::GetRepaintOpaqueRects().size(), 16u);
    // Rectangles are kept in drawing order and in quarter pixels, so index 5 is tile 5. The size
    // is asserted first to keep the index in range.
    EXPECT_EQ(Orro::GetRepaintOpaqueRects()[5], (Orro::OpaqueRect{320, 240, 640, 480}));
}

TEST_F(FrameAnalysisTest, TranslucentTileLeavesAHole) {
    ScopedSwitch trace("PORT_TRACE_REPAINT", "1");
    DisplayListBuilder list = TiledFrame(5);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Repaint(list));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[repaint] fill 0 covered 0: 15 opaque rects on 320x240, uncovered (80,60)-(159,119)\n");
    EXPECT_FALSE(Orro::GetRepaintCoveredWithoutFill());
}

TEST_F(FrameAnalysisTest, NothingIsCoveredBeforeAScissor) {
    ScopedSwitch trace("PORT_TRACE_REPAINT", "1");
    DisplayListBuilder list;
    ColourImage(list, 319);
    TexRect(list, 0, 0, 1280, 960);
    list.EndDl();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Repaint(list));
    // Without a scissor the rectangle is not even counted as opaque, so the hole is the whole
    // picture.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[repaint] fill 0 covered 0: 0 opaque rects on 320x240, uncovered (0,0)-(319,239)\n");
}

TEST_F(FrameAnalysisTest, RepaintTable) {
    struct Case {
        const char* what;
        DisplayListBuilder list;
        bool answer;
        // True only when rectangles alone cover the picture. A full fill sets the answer but
        // leaves this false.
        bool coveredWithoutFill;
    };
    std::vector<Case> cases;
    {
        DisplayListBuilder l;
        ColourImage(l, 319);
        OtherMode(l, 3u << 20, 0);
        Fill(l, 0, 0, 319, 239);
        l.EndDl();
        cases.push_back({"a full fill in fill mode, no scissor", l, true, false});
    }
    {
        DisplayListBuilder l;
        ColourImage(l, 319);
        Scissor(l, 1280, 960);
        OtherMode(l, 3u << 20, 0);
        Fill(l, 0, 0, 319, 239);
        l.EndDl();
        cases.push_back({"a full fill also covers", l, true, false});
    }
    {
        DisplayListBuilder l;
        ColourImage(l, 319);
        Scissor(l, 1280, 960);
        OtherMode(l, 0, 0);
        // In one-cycle mode the lower-right edge is exclusive: 319 * 4 = 1276 ends before column
        // 319, and likewise before row 239.
        Fill(l, 0, 0, 319, 239);
        l.EndDl();
        cases.push_back({"a one-cycle fill misses its inclusive last row and column", l, false, false});
    }
    {
        DisplayListBuilder l;
        ColourImage(l, 319);
        Scissor(l, 1280, 960);
        OtherMode(l, 2u << 20, 0);
        // 1276 / 4 = 319 and 956 / 4 = 239. Copy mode includes that last column and row, so the
        // picture is complete.
        TexRect(l, 0, 0, 1276, 956);
        l.EndDl();
        cases.push_back({"a copy-mode rectangle covers its last pixel", l, true, true});
    }
    {
        DisplayListBuilder l = TiledFrame();
        // Replaces the closing G_ENDDL. All 16 tiles are already drawn by then, so the opcode
        // alone turns the answer to false.
        l[l.Size() - 1] = DisplayCommand{0x20ull << 24, 0};
        cases.push_back({"an extension command ends the list and the answer", l, false, false});
    }
    {
        // 1200 / 4 = 300, so columns 300-319 stay uncovered.
        DisplayListBuilder l = TiledFrame(-1, 1200);
        cases.push_back({"a scissor short of the right edge", l, false, false});
    }
    {
        DisplayListBuilder l;
        ColourImage(l, 319);
        Scissor(l, 1280, 960);
        OtherMode(l, 0, 0x10); // z compare
        TexRect(l, 0, 0, 1280, 960);
        l.EndDl();
        cases.push_back({"depth-tested rectangles cover nothing", l, false, false});
    }
    {
        DisplayListBuilder l;
        ColourImage(l, 319);
        Scissor(l, 1280, 960);
        ColourImage(l, 63, 0x80400000);
        TexRect(l, 0, 0, 1280, 960);
        l.EndDl();
        cases.push_back({"rectangles drawn off screen", l, false, false});
    }
    for (Case& c : cases) {
        ResetInterpreterProcessState();
        // The check starts from the live modes. The off-screen case sets none of its own and
        // depends on these zeros.
        In().mDisplay->otherModeL = In().mDisplay->otherModeH = 0;
        EXPECT_EQ(Repaint(c.list), c.answer) << c.what;
        EXPECT_EQ(Orro::GetRepaintCoveredWithoutFill(), c.coveredWithoutFill) << c.what;
    }
}

TEST_F(FrameAnalysisTest, ExtensionOpcodeAndFrameBufferTextureSuffixes) {
    ScopedSwitch trace("PORT_TRACE_REPAINT", "1");
    static std::uint8_t frameBuffer[320 * 240 * 2];
    const auto address = reinterpret_cast<std::uintptr_t>(frameBuffer);
    In().mColourImageFramebuffers[address] = 1;
    DisplayListBuilder list = TiledFrame();
    list[list.Size() - 1] = DisplayCommand{0x20ull << 24, 0};
    DisplayListBuilder prefix;
    // The texture starts 6400 bytes in, at row 10 of the registered buffer, so an address inside
    // the buffer has to match and not just its start. The load comes before the call, so all 16
    // tiles follow it.
    prefix.Op(0xFD, 2u << 19 | 319, address + 320 * 2 * 10).Op(0xF3, 0, 0).Dl(list.Data()).EndDl();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Repaint(prefix));
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("[repaint]   texture from a main frame buffer"), std::string::npos) << out;
    // Rectangles after a frame-buffer texture are not counted.
    EXPECT_NE(out.find("fill 0 covered 0: 0 opaque rects on 320x240, uncovered (0,0)-(319,239), main frame "
                       "buffer texture, TESH opcode\n"),
              std::string::npos)
        << out;
}

// The test's own retrace counter, moved by hand so that cache hits and misses do not depend on
// time.
std::uint64_t sRetrace = 0;
std::uint64_t FakeRetrace() {
    return sRetrace;
}

TEST_F(FrameAnalysisTest, RepaintAnswerIsCachedWithinARetrace) {
    sRetrace = 10;
    Orro::SetRetraceCountSource(FakeRetrace);
    DisplayListBuilder list = TiledFrame();
    EXPECT_TRUE(Repaint(list));
    EXPECT_TRUE(Repaint(list));
    EXPECT_EQ(Orro::GetRepaintAnalysisCount(), 1u);

    // Any part of the key walks again.
    sRetrace = 11;
    Repaint(list);
    EXPECT_EQ(Orro::GetRepaintAnalysisCount(), 2u);
    // Same list and same retrace, but the live mode differs, so the stored answer may not be
    // reused.
    In().mDisplay->otherModeL = 0x10;
    Repaint(list);
    EXPECT_EQ(Orro::GetRepaintAnalysisCount(), 3u);
    DisplayListBuilder other = TiledFrame(5);
    EXPECT_FALSE(Repaint(other));
    EXPECT_EQ(Orro::GetRepaintAnalysisCount(), 4u);

    ScopedSwitch trace("PORT_TRACE_REPAINT", "1");
    ::testing::internal::CaptureStderr();
    // Nothing in the key has changed since the last call. Tracing bypasses the cache, so the count
    // still rises to 5.
    Repaint(other);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Orro::GetRepaintAnalysisCount(), 5u);
}

// A chain of lists, each calling the next; only the last one draws.
TEST_F(FrameAnalysisTest, RepaintWalksSixtyFourLevelsDeep) {
    for (const int levels : {60, 70}) {
        ResetInterpreterProcessState();
        In().mDisplay->otherModeL = In().mDisplay->otherModeH = 0;
        DisplayListBuilder tiles = TiledFrame();
        std::vector<DisplayListBuilder> chain(static_cast<std::size_t>(levels));
        chain.back().Dl(tiles.Data()).EndDl();
        // Built from the back, so each list's address is taken only after its last command is in.
        // The vector has its final size from the start, which keeps the builders in place.
        for (int k = levels - 2; k >= 0; --k) {
            chain[static_cast<std::size_t>(k)].Dl(chain[static_cast<std::size_t>(k) + 1].Data()).EndDl();
        }
        // The tiles sit one level below the chain: 61 levels for 60 are within the 64, while 71
        // for 70 are not, so the tiles are never reached and nothing is covered.
        EXPECT_EQ(Repaint(chain.front()), levels + 1 <= 64) << levels;
    }
}

// The run keeps the answer for pictures wider than 4:3.
TEST_F(FrameAnalysisTest, WidePictureTakesTheRepaintAnswerAsItsNarrowMargin) {
    In().mDisplay->otherModeL = In().mDisplay->otherModeH = 0;
    DisplayListBuilder list = TiledFrame();
    Run(list);
    // The tiles cover the picture here too, but at the initial width the answer is not taken over.
    // Only the width differs in the second run.
    EXPECT_FALSE(In().mNarrowMargin);
    In().mWindowWidth = In().mPictureWidth = 426;
    In().mDisplay->otherModeL = In().mDisplay->otherModeH = 0;
    Run(list);
    EXPECT_TRUE(In().mNarrowMargin);
}

} // namespace
} // namespace KorvaneTest
