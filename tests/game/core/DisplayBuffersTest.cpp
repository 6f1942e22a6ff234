// The display-list buffers, the render target and scissor helpers, frame images, the list's opening
// and the fade overlay: what they write at the cursor, without any game thread.

#include "game/core/DisplayBuffers.h"
#include "../GameFixtures.h"
#include "game/core/Application.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/core/Segments.h"
#include "game/core/Utilities.h"
#include "game/graphics/Materials.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::TestHeap;

// Lists handed to the frame-end hook, in call order. They sit at namespace scope because the hook
// is a lambda that captures nothing; the fixture's constructor empties them, so one test's swaps
// do not show up in the next.
std::vector<void*> sFrameEnds;

// A pointer as the integer that a command's w1 holds, for comparing addresses inside command
// words.
std::uint64_t Host(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// What was written since the mark, each command as "w0 w1".
std::vector<std::string> Since(const DisplayCommand* mark) {
    // Walks from the mark up to the current gDlCursor, so the mark must lie in the same buffer as
    // the cursor. A cursor that did not move gives an empty vector, which is how the tests say
    // that nothing was written.
    std::vector<std::string> words;
    for (const DisplayCommand* c = mark; c < gDlCursor; ++c) {
        char text[48];
        // The format has to match the one in Word exactly, since the two are compared as strings:
        // w0 is padded to 8 digits, w1 is not padded.
        std::snprintf(text, sizeof text, "%08llX %llX", static_cast<unsigned long long>(c->w0),
                      static_cast<unsigned long long>(c->w1));
        words.emplace_back(text);
    }
    return words;
}

// Builds the expected side of a comparison with Since; a failed check then prints readable hex
// words instead of raw structs.
std::string Word(std::uint64_t w0, std::uint64_t w1) {
    char text[48];
    std::snprintf(text, sizeof text, "%08llX %llX", static_cast<unsigned long long>(w0),
                  static_cast<unsigned long long>(w1));
    return text;
}

// Gives each test its own heap, a fresh screen state and an application whose frame-end hook
// records the list it gets. It creates no display-list buffers: a test or derived fixture does
// that with the size it needs, and until then gDlCursor is null.
class DisplayBuffers : public ::testing::Test {
  protected:
    DisplayBuffers() {
        GameApplication application{};
        application.Port_InterpEndGameFrame = [](void* list) { sFrameEnds.push_back(list); };
        Game_InstallApplication(&application);
        sFrameEnds.clear();
        Screen_ResetForTests();
    }
    ~DisplayBuffers() override {
        // These globals outlive the fixture. Member mHeap is destroyed only after this body has
        // run, so the buffer pointers and the cursor are cleared before the memory they point into
        // goes away.
        Game_InstallApplication(nullptr);
        Screen_ResetForTests();
        gDlBuffers = DlBufferPair{};
        gDlCursor = nullptr;
        gSegments[0] = SegmentEntry{};
    }
    // 4 MiB: room for the buffers and images used here, but not for the 4096 x 4096 image that one
    // test expects to be refused.
    TestHeap mHeap{4 * 1024 * 1024};
};

TEST_F(DisplayBuffers, TwoTaggedTopSideBlocksAndWritingStartsInTheSecond) {
    // Taken before anything is allocated, so the comparison at the end shows that freeing gives
    // back both blocks with their headers.
    const std::int32_t freeBefore = Heap_GetFreeBytes();
    // 0x8007 doubled is 0x1000E; cut down to a multiple of 16 that leaves 0x10000 bytes for each
    // buffer.
    Gfx_CreateDynamicBuffers(0x8007, 1);
    ASSERT_NE(gDlBuffers.buffers[1], nullptr);
    EXPECT_EQ(gDlBuffers.size, 0x10000u) << "twice the console size, rounded down to 16";
    const char* tags[] = {"DYN0", "DYN1"};
    for (int i = 0; i < 2; ++i) {
        std::uint32_t tag = 0;
        ASSERT_EQ(Heap_FindBlock(gDlBuffers.buffers[i], &tag), gDlBuffers.buffers[i]);
        EXPECT_EQ(tag, static_cast<std::uint32_t>(GAME_TAG(tags[i][0], tags[i][1], tags[i][2], tags[i][3])));
        EXPECT_EQ(Heap_GetBlockSize(gDlBuffers.buffers[i]), 0x10000u);
    }
    const GameHeap& heap = *Heap_GetState();
    // A block's header takes the 32 bytes below its data, so the header of the second buffer is
    // what topHead points to.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(gDlBuffers.buffers[1]) - 32,
              reinterpret_cast<std::uint8_t*>(heap.topHead))
        << "the newest top-side block";
    // Top-side blocks are taken downwards from the heap's end, so the buffer created second has
    // the lower address.
    EXPECT_GT(gDlBuffers.buffers[0], gDlBuffers.buffers[1]);
    // Creation ends with a swap: the index goes to 1, the cursor to that buffer's start, and the
    // hook receives the buffer that writing moves to.
    EXPECT_EQ(gDlBuffers.index, 1u);
    EXPECT_EQ(gDlCursor, gDlBuffers.buffers[1]);
    EXPECT_EQ(sFrameEnds, std::vector<void*>{gDlBuffers.buffers[1]})
        << "the swap told the frame interpolation";
    EXPECT_EQ(Gfx_GetDynamicFree(), 0x10000u);

    Gfx_FreeDynamicBuffers();
    EXPECT_EQ(Heap_GetFreeBytes(), freeBefore);
    EXPECT_EQ(gDlCursor, nullptr);
}

// One buffer is filled from both ends: commands grow up from its start, dynamic data is handed out
// downwards from its end, and the free count is the gap between them. The test closes that gap
// step by step and then swaps to the other buffer.
TEST_F(DisplayBuffers, DynamicDataAndCommandsMeetWithoutOverlapping) {
    Gfx_CreateDynamicBuffers(0x100, 0);
    auto* end = reinterpret_cast<std::uint8_t*>(gDlBuffers.buffers[1]) + 0x200;
    // Sizes are rounded up to 8: 1 takes 8 bytes, and 9 takes 16 more, which puts the second
    // allocation 24 bytes below the end.
    EXPECT_EQ(Gfx_AllocDynamic(1), end - 8) << "8 bytes for 1";
    EXPECT_EQ(Gfx_AllocDynamic(9), end - 24);
    // Ten commands of 16 bytes move the cursor up by 160.
    for (int i = 0; i < 10; ++i) {
        Gfx_Put(&gDlCursor, 0xE7000000, 0);
    }
    // 512 - 24 - 160 = 328 bytes in the gap.
    const std::uint32_t left = 0x200 - 24 - 160;
    EXPECT_EQ(Gfx_GetDynamicFree(), left);
    EXPECT_EQ(Gfx_DisplayListSpaceLeft(), left);
    EXPECT_EQ(Gfx_AllocDynamic(left + 1), nullptr);
    EXPECT_EQ(Gfx_GetDynamicFree(), left) << "a refusal leaves the top";
    EXPECT_EQ(Gfx_AllocDynamic(left), nullptr)
        << "never down to the cursor, where the frame's own list would run over the data";
    // 320 of the 328 bytes is the most that can be had here; it leaves 8 bytes between the cursor
    // and the data.
    EXPECT_EQ(Gfx_AllocDynamic(left - 8), reinterpret_cast<std::uint8_t*>(gDlCursor) + 8);
    // Even 1 byte rounds up to the whole 8-byte gap, which would bring the data down to the
    // cursor.
    EXPECT_EQ(Gfx_AllocDynamic(1), nullptr);
    testing::internal::CaptureStderr();
    DisplayCommand* const before = gDlCursor;
    // A command needs 16 bytes and the gap has 8, so the write is dropped and the cursor stays
    // where it was.
    Gfx_Put(&gDlCursor, 0xE9000000, 0);
    EXPECT_EQ(gDlCursor, before) << "a command that would reach the data just handed out is refused";
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the display list is full"), std::string::npos);
    // Rounding this size up to 8 in 32 bits would wrap to 0, and a request for 0 bytes would seem
    // to fit; it has to be refused like any other oversized one.
    EXPECT_EQ(Gfx_AllocDynamic(0xFFFFFFFFu), nullptr);

    DisplayCommand* start = nullptr;
    std::uint32_t length = 0;
    // The span is counted in bytes from the buffer's start to the cursor: the ten commands give
    // 160, and the refused one adds nothing.
    Gfx_GetDisplayListSpan(&start, &length);
    EXPECT_EQ(start, gDlBuffers.buffers[1]);
    EXPECT_EQ(length, 160u);
    // The swap opens the other buffer empty, with its cursor at the start and its top back at the
    // end, whatever was left in the first.
    Gfx_SwapDynamicBuffers();
    Gfx_GetDisplayListSpan(&start, &length);
    EXPECT_EQ(start, gDlBuffers.buffers[0]);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(Gfx_GetDynamicFree(), 0x200u) << "the other buffer's top is its end";
    EXPECT_EQ(sFrameEnds.back(), gDlBuffers.buffers[0]);
    auto* const other = reinterpret_cast<std::uint8_t*>(gDlBuffers.buffers[0]);
    // With nothing written yet, 480 bytes would put the data at offset 32, right behind the two
    // 16-byte slots kept for the closing commands. That counts as too close; 472 bytes puts it at
    // offset 40 and is granted.
    EXPECT_EQ(Gfx_AllocDynamic(0x200 - 32), nullptr) << "the first two slots close the list";
    EXPECT_EQ(Gfx_AllocDynamic(0x200 - 40), other + 40);
    // Both closing commands still go in although the buffer is nearly all data: they end at offset
    // 32, below the data at 40.
    Gfx_Put(&gDlCursor, 0xE9000000, 0);
    Gfx_Put(&gDlCursor, 0xDF000000, 0);
    EXPECT_EQ(gDlCursor, gDlBuffers.buffers[0] + 2);
}

// A frame that runs its buffer full, with allocations that fit exactly at the end (64-byte
// matrices, a fade quad's vertices): the data handed out stays as its caller wrote it, a refused
// allocation is skipped as the drawing code skips it, and the list still ends with its end command
// below the data.
TEST_F(DisplayBuffers, AnExactFillAtTheEndKeepsTheFramesDataAndClosesTheList) {
    // 0x800 is doubled to 0x1000 bytes, of which the matrix takes the last 64.
    Gfx_CreateDynamicBuffers(0x800, 0);
    ASSERT_EQ(gDlBuffers.size, 0x1000u);
    auto* matrix = static_cast<std::uint8_t*>(Gfx_AllocDynamic(64));
    ASSERT_NE(matrix, nullptr);
    std::memset(matrix, 0xAB, 64);
    // The gap starts at 4096 - 64 = 4032 bytes and shrinks by 16 with each command, so the loop
    // stops at exactly 64 after 248 of them.
    while (Gfx_GetDynamicFree() > 64) {
        Gfx_Put(&gDlCursor, 0xE7000000, 0);
    }
    ASSERT_EQ(Gfx_GetDynamicFree(), 64u);
    testing::internal::CaptureStderr();
    // The request equals the whole gap, the boundary case. As no allocation may reach down to the
    // cursor, the code below has to cope with null as well as with a pointer.
    auto* vertices = static_cast<std::uint8_t*>(Gfx_AllocDynamic(64));
    if (vertices != nullptr) {
        std::memset(vertices, 0xCD, 64);
        Gfx_Put(&gDlCursor, 0x01004008, Host(vertices));
        Gfx_Put(&gDlCursor, 0x05000204, 0);
    }
    // Eight commands need 128 bytes, more than the gap holds, so the list is driven into its limit
    // before the frame is closed.
    for (int i = 0; i < 8; ++i) {
        Gfx_Put(&gDlCursor, 0xE7000000, 0);
    }
    Gfx_WriteRenderDefaults(&gDlCursor);
    // The list is full by now, and a plain Put would be refused. This call makes room for two more
    // commands below the top; without it the list would have no end command.
    Gfx_KeepRoomForEnd(&gDlCursor, 2);
    Gfx_Put(&gDlCursor, 0xE9000000, 0);
    Gfx_Put(&gDlCursor, 0xDF000000, 0);
    testing::internal::GetCapturedStderr();

    // The matrix was handed out first and lies at the very end of the buffer; a command written
    // past the top would have changed the fill bytes.
    EXPECT_EQ(std::count(matrix, matrix + 64, 0xAB), 64) << "the matrix bytes left";
    if (vertices != nullptr) {
        EXPECT_EQ(std::count(vertices, vertices + 64, 0xCD), 64) << "the vertex bytes left";
    }
    DisplayCommand* start = nullptr;
    std::uint32_t length = 0;
    Gfx_GetDisplayListSpan(&start, &length);
    // At least two commands must be there before last[-1] may be read below.
    ASSERT_GE(length, 2 * sizeof(DisplayCommand));
    EXPECT_LT(reinterpret_cast<std::uint8_t*>(start) + length, gDlBuffers.top) << "below the data";
    // The length is in bytes, so it is divided by the command size to step to the last command.
    const DisplayCommand* last = start + length / sizeof(DisplayCommand) - 1;
    EXPECT_EQ(Word(last[-1].w0, last[-1].w1), Word(0xE9000000, 0));
    EXPECT_EQ(Word(last->w0, last->w1), Word(0xDF000000, 0)) << "the list ends with its end command";
}

// Without buffers, or with the buffer written up to its dynamic data, the writers write nothing (a
// write would land on address 0 or on the frame's matrices) and say so once; a frame that ran full
// still ends its list below the top.
TEST_F(DisplayBuffers, TheWritersRefuseANullOrAFullCursorWithOneLine) {
    Gfx_FreeDynamicBuffers();
    testing::internal::CaptureStderr();
    Screen_BeginDisplayList();
    Gfx_Put(&gDlCursor, 0xE7000000, 0);
    Gfx_WriteRenderDefaults(&gDlCursor);
    EXPECT_EQ(gDlCursor, nullptr);
    // The whole captured text is compared, which proves that the three refused writers above share
    // a single line of output.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[gfx] no display-list buffer to draw into: nothing is drawn\n");

    // 0x200 bytes, 16 of them dynamic data: the list's commands end below the top, 30 of them.
    Gfx_CreateDynamicBuffers(0x100, 0);
    auto* data = static_cast<std::uint64_t*>(Gfx_AllocDynamic(16));
    ASSERT_NE(data, nullptr);
    // A known pattern, so that any command landing in the dynamic data shows up in the checks at
    // the end.
    data[0] = data[1] = 0x5A5A5A5A5A5A5A5Au;
    const auto* top = reinterpret_cast<const DisplayCommand*>(data);
    const DisplayCommand* start = gDlCursor;
    testing::internal::CaptureStderr();
    Screen_BeginDisplayList();
    // After the 16 segment commands only 14 of the 30 slots are left. The first 16 render defaults
    // are taken as one group and refused as a whole, while the 3 commands after them are taken one
    // by one and fit: 16 + 3 = 19.
    EXPECT_EQ(gDlCursor - start, 16 + 3) << "the render defaults' 16 did not fit after the segments";
    // 19 slots are used, so 11 more commands reach the limit of 30 and the twelfth finds the list
    // full.
    for (int i = 0; i < 12; ++i) {
        Gfx_Put(&gDlCursor, 0xE7000000, 0);
    }
    EXPECT_EQ(gDlCursor, top - 1) << "11 fitted, the 12th was refused";
    // The segment commands meet the same limit: with no room for them the cursor does not move.
    Gfx_WriteSegmentCommands(&gDlCursor);
    EXPECT_EQ(gDlCursor, top - 1);
    // Closing a full list steps the cursor back from top - 1 to top - 3 and writes the two closing
    // commands over the last two drawing commands, so it ends at top - 1 again.
    Gfx_FinishFrame();
    EXPECT_EQ(gDlCursor, top - 1);
    EXPECT_EQ(Word(top[-3].w0, top[-3].w1), Word(0xE9000000, 0));
    EXPECT_EQ(Word(top[-2].w0, top[-2].w1), Word(0xDF000000, 0)) << "the list still ends";
    EXPECT_EQ(data[0], 0x5A5A5A5A5A5A5A5Au);
    EXPECT_EQ(data[1], 0x5A5A5A5A5A5A5A5Au);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[gfx] the display list is full: the rest of the frame is not drawn\n");

    // A list built in the dynamic data is written there, up to the buffer's end and no further.
    DisplayCommand* list = reinterpret_cast<DisplayCommand*>(data);
    // For a cursor inside the dynamic data the bound is the buffer's end rather than the top. The
    // 16 bytes hold one command, so the first Put fits and the second is refused.
    Gfx_Put(&list, 0xDF000000, 0);
    EXPECT_EQ(list, top + 1);
    EXPECT_EQ(top[0].w0, 0xDF000000u);
    Gfx_Put(&list, 0xDF000000, 0);
    EXPECT_EQ(list, top + 1) << "the buffer's end";

    // A list of the caller's own is the caller's to bound.
    DisplayCommand own[2] = {};
    DisplayCommand* cursor = own;
    // This array lies outside both buffers, so no bound is applied and the command is simply
    // written.
    Gfx_Put(&cursor, 0xDF000000, 0);
    EXPECT_EQ(cursor, own + 1);
    EXPECT_EQ(own[0].w0, 0xDF000000u);
}

// The writers that fill a command slot they are handed (the materials' combiner and scroll, the
// debug bar, and through the same slot taker the layers', the Lab's, the gift's and the battle
// beams' combiners) refuse a null cursor and one with no room left below the top: nothing is
// written there or into the dynamic data above, and the cursor does not move.
TEST_F(DisplayBuffers, TheSlotFillersRefuseANullOrAFullCursor) {
    // Static, so that the lambdas below can use it without a capture and still convert to plain
    // function pointers.
    static const std::uint8_t kInputs[16] = {};
    // The three writers take the cursor in different ways: one returns the moved cursor, one gets
    // the slot itself, one gets the cursor's address. The lambdas bring them to one signature so
    // that the same checks run on each.
    const struct {
        const char* what;
        void (*write)(DisplayCommand** cursor);
    } writers[] = {
        {"combiner", [](DisplayCommand** c) { *c = Mat_EmitCombine(*c, kInputs, 0, 0); }},
        {"scroll", [](DisplayCommand** c) { Mat_EmitTileSizeScroll0(*c, 0, 0, 1, 1, 32, 32, 1); }},
        {"bar", [](DisplayCommand** c) { Debug_DrawBar(c, 0, 10, 0xFFFF); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.what);
        // Each pass frees the buffers and creates them again, and the once-only messages are
        // expected anew in each pass.
        Gfx_FreeDynamicBuffers();
        testing::internal::CaptureStderr();
        writer.write(&gDlCursor);
        EXPECT_EQ(gDlCursor, nullptr);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("no display-list buffer"), std::string::npos);

        Gfx_CreateDynamicBuffers(0x100, 0);
        auto* data = static_cast<std::uint64_t*>(Gfx_AllocDynamic(16));
        ASSERT_NE(data, nullptr);
        data[0] = data[1] = 0x5A5A5A5A5A5A5A5Au;
        // The slot directly below the data. A command would fit there by size, but that slot is
        // held back, so a cursor standing on it already counts as full. Setting gDlCursor by hand
        // saves filling the list.
        DisplayCommand* full = reinterpret_cast<DisplayCommand*>(data) - 1;
        full->w0 = full->w1 = 0x1111111111111111u;
        gDlCursor = full;
        testing::internal::CaptureStderr();
        writer.write(&gDlCursor);
        EXPECT_EQ(gDlCursor, full);
        EXPECT_EQ(full->w0, 0x1111111111111111u) << "the last slot stays free for the list's end";
        EXPECT_EQ(data[0], 0x5A5A5A5A5A5A5A5Au);
        EXPECT_EQ(data[1], 0x5A5A5A5A5A5A5A5Au);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("the display list is full"), std::string::npos);
    }
}

// A 320 x 240 colour image with a depth image of its size, and the list they are written into.
class RenderTargets : public DisplayBuffers {
  protected:
    // Runs after the base constructor, so the heap is already in place. The two images have the
    // same size and depth, which FrameImage_SetDepthImage requires before it attaches one to the
    // other.
    RenderTargets() {
        Gfx_CreateDynamicBuffers(0x4000, 1);
        mColour = FrameImage_Create(0, FRAME_IMAGE_16BIT, 320, 240, 1);
        mDepth = FrameImage_Create(0, FRAME_IMAGE_16BIT, 320, 240, 1);
    }
    // Both images lie in mHeap and go away with it; the tests do not free them.
    FrameImage* mColour;
    FrameImage* mDepth;
};

// Follows one command list through target, scissor and fill calls. The steps build on each other:
// the scissor and the attached depth image set in one step are still in force in the next.
TEST_F(RenderTargets, TheTargetTheScissorAndTheFillsAsCommands) {
    const std::string sync = Word(0xE7000000, 0);
    // The low digits hold the width less one: 320 - 1 = 0x13F. The depth image has the same size,
    // so its word differs only in the address.
    const std::string colourImage = Word(0xFF10013F, Host(mColour->pixels));
    const std::string depthImage = Word(0xFF10013F, Host(mDepth->pixels));
    // Scissor corners are in quarter pixels: 320 x 4 = 0x500 and 240 x 4 = 0x3C0.
    const std::string fullScissor = Word(0xED000000, 0x5003C0);

    DisplayCommand* mark = gDlCursor;
    Gfx_SetScissor(&gDlCursor, 0, 0, 10, 10);
    Gfx_FillRect(&gDlCursor, 0, 0, 10, 10, 0xFFFF);
    EXPECT_TRUE(Since(mark).empty()) << "nothing without a render target";
    EXPECT_EQ(ScreenRect_ClipToScissor(nullptr), 0);

    // Setting a target also opens the scissor to the target's full size, hence the second pair of
    // commands.
    Gfx_SetRenderTarget(&gDlCursor, mColour);
    EXPECT_EQ(Since(mark), (std::vector<std::string>{sync, colourImage, sync, fullScissor}));
    EXPECT_EQ(Gfx_GetRenderTarget(), mColour);

    FrameImage_SetDepthImage(mColour, mDepth);
    mark = gDlCursor;
    // An attached depth image is written with the target, ahead of the colour image, so the target
    // has to be set again after attaching one.
    Gfx_SetRenderTarget(&gDlCursor, mColour);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{sync, Word(0xE2001D00, 0), Word(0xFE000000, Host(mDepth->pixels)),
                                        colourImage, sync, fullScissor}));

    mark = gDlCursor;
    // The command carries an exclusive right and bottom edge, (10 + 100) x 4 = 0x1B8 and (20 + 50)
    // x 4 = 0x118, while the stored box is inclusive: 109 and 69. Restoring writes the stored box
    // as the same command again.
    Gfx_SetScissor(&gDlCursor, 10, 20, 100, 50);
    Gfx_RestoreScissor(&gDlCursor);
    EXPECT_EQ(Since(mark),
              (std::vector<std::string>{sync, Word(0xED028050, 0x1B8118), sync, Word(0xED028050, 0x1B8118)}));
    const ScreenRect box = *Gfx_GetScissor();
    EXPECT_EQ((std::array<int, 4>{box.xMin, box.xMax, box.yMin, box.yMax}),
              (std::array<int, 4>{10, 109, 20, 69}));
    // The far edge comes to 50 - 10 - 1 = 39, which is below the start, so the two are swapped.
    Gfx_SetScissor(&gDlCursor, 50, 8, -10, 5);
    EXPECT_EQ(Gfx_GetScissor()->xMin, 39) << "a negative width still orders the box";
    EXPECT_EQ(Gfx_GetScissor()->xMax, 50);

    // The depth image is filled as a colour image first, then the colour.
    mark = gDlCursor;
    Gfx_FillRect(&gDlCursor, 4, 2, 8, 6, 0xF801);
    // Fill corners are inclusive and in quarter pixels: x runs from 4 to 11 (0x10 to 0x2C), y from
    // 2 to 7 (0x08 to 0x1C). The scissor is still the box from 39 to 50, yet the command carries
    // the rectangle as asked for, unclipped.
    const std::string rect = Word(0xF602C01C, 0x10008);
    const std::vector<std::string> prologue = {sync, Word(0xE3000A01, 0x300000), Word(0xE200001C, 0)};
    std::vector<std::string> fill = prologue;
    fill.insert(fill.end(), {depthImage, Word(0xF7000000, 0xFFFCFFFC), rect, sync, colourImage});
    // The 16-bit colour is given twice because the fill value covers two pixels at once.
    fill.insert(fill.end(), {sync, Word(0xF7000000, 0xF801F801), rect});
    EXPECT_EQ(Since(mark), fill);

    mark = gDlCursor;
    // A depth clear is the first 8 commands of the fill. The last of them points the output back
    // at the colour image; without it later drawing would land in the depth image.
    Gfx_ClearDepthRect(&gDlCursor, 4, 2, 8, 6);
    EXPECT_EQ(Since(mark), std::vector<std::string>(fill.begin(), fill.begin() + 8));

    mColour->depth = nullptr;
    mark = gDlCursor;
    Gfx_ClearDepthRect(&gDlCursor, 4, 2, 8, 6);
    EXPECT_TRUE(Since(mark).empty()) << "no depth image, no depth clear";
    // The mark is still good because the refused depth clear wrote nothing. The far corner is 319
    // x 4 = 0x4FC and 239 x 4 = 0x3BC.
    Gfx_ClearRenderTarget(&gDlCursor, 0x0001);
    EXPECT_EQ(Since(mark).back(), Word(0xF64FC3BC, 0)) << "over the whole target";
}

TEST_F(RenderTargets, RectanglesClipToTheScissorWithThePicturesSideMargins) {
    struct Case {
        const char* name;
        std::array<int, 4> scissor; // x, y, width, height
        // Pixels by which a rectangle may pass the scissor at the picture's sides, and the x where
        // the picture ends. The left margin needs a scissor starting at 0, the right one a scissor
        // reaching the limit: 319 + 16 = 335.
        int extra, limit;
        std::array<int, 4> rect; // x0, y0, x1, y1
        // The expected answer: 1 while something of the rectangle is left, 0 when nothing is. In
        // the 0 case the rectangle is still changed and ends with xMin above xMax, so a caller has
        // to look at the answer.
        int left;
        std::array<int, 4> clipped; // xMin, xMax, yMin, yMax
    };
    const Case cases[] = {
        {"no margins: the box exactly", {0, 0, 320, 240}, 0, 320, {-10, -5, 330, 250}, 1, {0, 319, 0, 239}},
        {"both edges reach the margins",
         {0, 0, 320, 240},
         16,
         320,
         {-40, 10, 400, 20},
         1,
         {-16, 335, 10, 20}},
        {"a negative extra is 0", {0, 0, 320, 240}, -8, 320, {-40, 10, 400, 20}, 1, {0, 319, 10, 20}},
        {"an inner box has none", {10, 10, 100, 100}, 16, 320, {0, 0, 200, 200}, 1, {10, 109, 10, 109}},
        {"the right edge short of the limit",
         {0, 0, 300, 240},
         16,
         320,
         {250, 0, 400, 5},
         1,
         {250, 299, 0, 5}},
        {"nothing left", {0, 0, 320, 240}, 0, 320, {330, 0, 340, 10}, 0, {330, 319, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the target again resets the scissor the previous case left behind.
        Gfx_SetRenderTarget(&gDlCursor, mColour);
        Gfx_SetScissor(&gDlCursor, c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
        Screen_SetClipMargins(c.extra, c.limit);
        ScreenRect rect{};
        // The far corner is passed first, and the box still comes out with its lower edges in xMin
        // and yMin.
        ScreenRect_Set(&rect, c.rect[2], c.rect[3], c.rect[0], c.rect[1]);
        EXPECT_EQ(ScreenRect_ClipToScissor(&rect), c.left);
        EXPECT_EQ((std::array<int, 4>{rect.xMin, rect.xMax, rect.yMin, rect.yMax}), c.clipped);
    }
}

TEST_F(DisplayBuffers, FrameImagesTakeTheirPixelsAlignedInOneBlock) {
    struct Case {
        std::uint16_t sizeCode, width, height;
        std::uint32_t pixelBytes;
    };
    // Size codes 0 to 3 stand for 4, 8, 16 and 32 bits a pixel. 15 pixels of 4 bits are 7.5 bytes,
    // rounded up to 8.
    const Case cases[] = {{0, 5, 3, 8}, {1, 5, 3, 15}, {2, 5, 3, 30}, {3, 5, 3, 60}, {2, 640, 480, 614400}};
    for (const Case& c : cases) {
        EXPECT_EQ(FrameImage_PixelBytes(c.sizeCode, c.width, c.height), c.pixelBytes) << c.sizeCode;
        FrameImage* image = FrameImage_Create(7, c.sizeCode, c.width, c.height, 0);
        ASSERT_NE(image, nullptr);
        // The pixels start at the first 64-byte boundary that suits them behind the image's own
        // fields, in the same heap block, so they have no block of their own to free.
        const auto pixels = Host(image->pixels);
        EXPECT_EQ(pixels % 64, 0u);
        EXPECT_GT(pixels, Host(image));
        EXPECT_LE(pixels + c.pixelBytes, Host(image) + Heap_GetBlockSize(image))
            << "the pixels lie in the block";
        EXPECT_EQ(image->format, 7);
        EXPECT_EQ(image->depth, nullptr);
    }
    // 4096 x 4096 x 2 bytes is 32 MiB, against a heap of 4 MiB.
    EXPECT_EQ(FrameImage_Create(0, 2, 4096, 4096, 0), nullptr) << "no room";

    FrameImage* colour = FrameImage_Create(0, 2, 32, 16, 0);
    struct DepthCase {
        std::uint16_t sizeCode, width, height;
        bool attached;
    };
    // A depth image is attached only if it is 16-bit and has the colour image's width and height.
    // The matching one comes last, so the refused ones meet a colour image that has no depth image
    // yet.
    for (const DepthCase& d :
         {DepthCase{3, 32, 16, false}, {2, 16, 16, false}, {2, 32, 8, false}, {2, 32, 16, true}}) {
        FrameImage* depth = FrameImage_Create(0, d.sizeCode, d.width, d.height, 0);
        FrameImage_SetDepthImage(colour, depth);
        EXPECT_EQ(colour->depth == depth, d.attached) << d.sizeCode << " " << d.width << "x" << d.height;
    }
    std::uint8_t buffer[200];
    FrameImage own{};
    // The start is moved up to the next multiple of 64 and never down, so up to 63 bytes can be
    // lost. Here 1 + 63 + 32 bytes of pixels fit well within 200; the call is given no buffer
    // size, so leaving that room is the caller's part.
    FrameImage_Init(&own, 0, 2, 4, 4, buffer + 1);
    EXPECT_EQ(Host(own.pixels) % 64, 0u);
    EXPECT_GE(Host(own.pixels), Host(buffer + 1));
}

TEST_F(DisplayBuffers, EveryListOpensWithSegmentZeroAndTheDefaultsWordForWord) {
    Gfx_CreateDynamicBuffers(0x1000, 1);
    const DisplayCommand* mark = gDlCursor;
    Screen_BeginDisplayList();
    EXPECT_EQ(gSegments[0].base, reinterpret_cast<void*>(std::uintptr_t{0x80000000}));
    EXPECT_EQ(gSegments[0].size, Mem_GetSize());
    const std::vector<std::string> words = Since(mark);
    // 16 segment commands, one for each segment, then the 19 render defaults.
    ASSERT_EQ(words.size(), 16u + 16u + 3u);
    EXPECT_EQ(words[0], Word(0xDB060000, 0x80000000)) << "segment 0 first";
    // Each segment's command counts up by 4 in its low digits: 15 x 4 = 0x3C. An unbound segment
    // is written with base 0.
    EXPECT_EQ(words[15], Word(0xDB06003C, 0));
    const std::vector<std::string> defaults(words.begin() + 16, words.end());
    EXPECT_EQ(defaults,
              (std::vector<std::string>{
                  Word(0xE7000000, 0),      Word(0xE3000800, 0x00800000), Word(0xE3000F00, 0),
                  Word(0xE3001001, 0),      Word(0xE3000D01, 0),          Word(0xE3000C00, 0x00080000),
                  Word(0xE3001201, 0x2000), Word(0xE3001402, 0x0C00),     Word(0xE3001700, 0),
                  Word(0xE2001E01, 0),      Word(0xE3001801, 0),          Word(0xE3001A01, 0),
                  Word(0xE3000A01, 0),      Word(0xE200001C, 0x0F0A4000), Word(0xFCFFFFFF, 0xFFFE793C),
                  Word(0xE7000000, 0),      Word(0xD9C0F9FB, 0),          Word(0xD9FFFFFF, 0x00200404),
                  Word(0xD7000000, 0),
              }));
    EXPECT_EQ(Gfx_GetRenderTarget(), nullptr) << "no render target in a new list";
}

// The fade's alpha per frame as the overlay writes it: the environment colour's low byte, or -1 for
// a frame that draws no overlay.
class Fades : public DisplayBuffers {
  protected:
    Fades() {
        Gfx_CreateDynamicBuffers(0x4000, 1);
        mScreen = Screen_Create(0, 1, 2, 0, 1, 0);
        // Five bits each for red, green and blue and one for alpha: green is 31, which widens to
        // 255.
        mScreen->fillColor = 0x07C1; // green
        Screen_Adopt(mScreen);
    }
    // Draws one frame of the fade, which also moves the fade on by one step, so some tests call it
    // only for that effect. The cursor goes back to the buffer's start each time, so the frames do
    // not add up in the list.
    int Frame() {
        gDlCursor = gDlBuffers.buffers[gDlBuffers.index];
        const DisplayCommand* mark = gDlCursor;
        Screen_DrawFade();
        if (gDlCursor == mark) {
            return -1;
        }
        EXPECT_EQ(gDlCursor - mark, 2);
        EXPECT_EQ(mark[0].w0, 0xFB000000u);
        EXPECT_EQ(mark[0].w1 >> 8, 0x00FF00u) << "green, 5 bits widened to 8";
        EXPECT_EQ(mark[1].w0, 0xDE000000u);
        EXPECT_EQ(mark[1].w1, Host(gScreenFadeList)) << "the game's fade list, resolved";
        return static_cast<int>(mark[0].w1 & 0xFF);
    }
    GameScreen* mScreen;
};

TEST_F(Fades, ThirtyFramesOutFromClearAndInFromCovered) {
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_COVERED) << "a new screen starts covered";
    // Refused without changing anything: the next two checks still find the screen covered.
    EXPECT_EQ(Screen_StartFadeOut(30), 0) << "only from clear";
    EXPECT_EQ(Frame(), 255) << "covered draws every frame";
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_COVERED);

    Screen_SetFadeState(SCREEN_FADE_CLEAR);
    EXPECT_EQ(Frame(), -1);
    // Screen_StartFade picks the direction from the state: out from clear, in from covered.
    ASSERT_EQ(Screen_StartFade(30), 1);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_OUT);
    std::vector<int> out;
    for (int i = 0; i < 30; ++i) {
        out.push_back(Frame());
    }
    // Alpha is 255 x frame / 30 with the fraction dropped: 0, 8, 17, 25 and, for frame 29, 246.
    // The full 255 is not part of the fade itself but comes with the covered state after it.
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 4), (std::vector<int>{-1, 8, 17, 25}))
        << "alpha 0 draws nothing";
    EXPECT_EQ(out.back(), 246);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_COVERED) << "covered after 30 frames";

    EXPECT_EQ(Screen_StartFadeOut(30), 0);
    ASSERT_EQ(Screen_StartFade(30), 1);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_IN);
    std::vector<int> in;
    for (int i = 0; i < 30; ++i) {
        in.push_back(Frame());
    }
    // Fading in takes the same truncated steps away from 255: 255 - 8 = 247, 255 - 17 = 238, and
    // at the end 255 - 246 = 9.
    EXPECT_EQ(std::vector<int>(in.begin(), in.begin() + 3), (std::vector<int>{255, 247, 238}));
    EXPECT_EQ(in.back(), 9);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_CLEAR) << "clear after 30 frames";
    EXPECT_EQ(Frame(), -1);
}

// With length 0 there is no fraction to work out: the single frame shows the alpha the fade starts
// from, 255 going in and none going out, and then the state moves on.
TEST_F(Fades, ALengthOfZeroEndsInOneFrame) {
    ASSERT_EQ(Screen_StartFadeIn(0), 1);
    EXPECT_EQ(Frame(), 255);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_CLEAR);
    ASSERT_EQ(Screen_StartFadeOut(0), 1);
    EXPECT_EQ(Frame(), -1);
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_COVERED);
    // A state set directly has length 0 too.
    Screen_SetFadeState(SCREEN_FADE_OUT);
    Frame();
    EXPECT_EQ(Screen_GetFadeState(), SCREEN_FADE_COVERED);
}

TEST_F(Fades, AnAdoptedScreenTakesOverTheFadeAndKeepsAValidFramebufferIndex) {
    // Two of ten frames are drawn, so the fade is handed over half-way with its counter at 2.
    ASSERT_EQ(Screen_StartFadeIn(10), 1);
    Frame();
    Frame();
    mScreen->currentFramebuffer = 2;
    GameScreen* next = Screen_Create(1, 0, 2, 0, 2, 0);
    // Differs from the 0 expected below, so that check shows the index was replaced during
    // adoption and not just left alone.
    next->currentFramebuffer = 1;
    Screen_Adopt(next);
    EXPECT_EQ(Screen_GetCurrent(), next);
    EXPECT_EQ(next->fadeState, SCREEN_FADE_IN);
    EXPECT_EQ(next->fadeLength, 10);
    EXPECT_EQ(next->fadeCounter, 2);
    EXPECT_EQ(next->fillColor, 0x07C1);
    EXPECT_EQ(next->currentFramebuffer, 0) << "index 2 is past its two framebuffers";
    EXPECT_EQ(Screen_IsHighRes(), 1);
}

} // namespace
