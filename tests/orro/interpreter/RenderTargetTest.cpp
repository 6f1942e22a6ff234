// Colour images and render targets: the off-screen decision, target creation and its stamp,
// read-backs into console memory, reloads, forgetting from other threads, the forget queue's bound,
// the reuse of dropped targets' framebuffers, the colour-image framebuffers of game-view mode and
// the frame-buffer commands.

#include "RenderTargetFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

namespace KorvaneTest {
namespace {

// Each row runs on the same interpreter, and the verdict is read from mPendingTarget: a non-zero
// address after SetColorImage means the image was taken for an off-screen target that still waits
// for its scissor.
TEST_F(RenderTargetTest, ColourImageDecisions) {
    struct Case {
        const char* what;
        std::uint32_t width;
        int where; // 0 null, 1 a shown frame buffer, 2 other memory, 3 the depth image
        bool screensKnown;
        const char* envSwitch;
        bool offscreen;
    };
    // The registry answers -1 until it holds two buffers, so a 320-wide image at 0x1000 stays on
    // screen in the row without screens and becomes a target in the row with them. The 64-wide
    // image needs no such knowledge.
    const Case cases[] = {
        {"a 64-wide image is a target", 64, 2, false, nullptr, true},
        {"a 64-wide image with render targets off", 64, 2, true, "PORT_NO_RTT", false},
        {"a shown 320-wide frame buffer", 320, 1, true, nullptr, false},
        {"another 320-wide image once two screens are known", 320, 2, true, nullptr, true},
        {"another 640-wide image once two screens are known", 640, 2, true, nullptr, true},
        {"a 320-wide image before two screens are known", 320, 2, false, nullptr, false},
        {"the frame-buffer check switched off", 320, 2, true, "PORT_NO_VIFB_CHECK", false},
        {"no address", 320, 0, true, nullptr, false},
        {"the depth image", 320, 3, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetInterpreterProcessState();
        // Installed again after the reset, so that a row does not depend on what the reset does to
        // the query.
        Orro::SetViFrameBufferQuery(&FakeViRegistry::Query);
        FakeViRegistry::Buffers().clear();
        if (c.screensKnown) {
            KnowScreens();
        }
        // Held until the end of the loop body, because both SetColorImage and the direct
        // IsOffscreenColorImage call below have to run with the switch set.
        std::unique_ptr<ScopedSwitch> env =
            c.envSwitch != nullptr ? std::make_unique<ScopedSwitch>(c.envSwitch, "1") : nullptr;
        // A pending target left by an earlier row would otherwise read as "off-screen" in a row
        // that expects none.
        In().mPendingTarget = Orro::PendingTarget{};
        const std::uintptr_t address = c.where == 0   ? 0
                                       : c.where == 1 ? Address(0x80000)
                                       : c.where == 2 ? Address(0x1000)
                                                      : Address(0x40000);
        // Set in every row, but only rows with where == 3 pass this same address as the colour
        // image.
        In().mDisplay->depthImage = Address(0x40000);
        In().SetColorImage(0, 2, c.width - 1, address);
        EXPECT_EQ(In().mPendingTarget.address != 0, c.offscreen);
        // The function is asked directly only for the two screen widths; for the 64-wide rows and
        // the depth image the test checks just the outcome of SetColorImage.
        if ((c.width == 320 || c.width == 640) && c.where != 3) {
            EXPECT_EQ(In().IsOffscreenColorImage(c.width, address), c.offscreen);
        }
    }
}

// The colour image gives a target its address and width, and the scissor that follows gives its
// height. Only then do the framebuffer, the map entry and the 16-byte stamp in console memory
// exist.
TEST_F(RenderTargetTest, TheNextScissorCreatesAStampedTarget) {
    struct Case {
        std::int32_t uly, lry;
        std::uint32_t height;
    };
    // Scissor edges are in quarter pixels: 0 to 192 is 48 rows and 0 to 4 is one row. A span under
    // one full row, such as 8 to 11 or 0 to 0, falls back to 16 rows.
    const Case cases[] = {{0, 192, 48}, {8, 11, 16}, {0, 0, 16}, {0, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lry - c.uly);
        ResetInterpreterProcessState();
        mApi.Calls.clear();
        // Wipes the stamp of the case before, which could otherwise satisfy the comparison below
        // without a new one being written.
        std::memset(mMemory.data(), 0xAB, 64);
        // With the old entry gone and no target active, the same address counts as a new target in
        // each case instead of one being set again.
        In().mRenderTargets.clear();
        In().mTargetActive = false;
        ColourImage(0, 64);
        Scissor(0, c.uly, 256, c.lry);

        ASSERT_EQ(In().mRenderTargets.count(Address(0)), 1u);
        const Orro::RenderTarget& target = In().mRenderTargets.at(Address(0));
        EXPECT_EQ(target.width, 64u);
        EXPECT_EQ(target.height, c.height);
        ASSERT_NE(In().mActiveFramebuffer, nullptr);
        EXPECT_EQ(In().mActiveFramebuffer->requestedHeight, c.height);
        EXPECT_TRUE(In().mDrawingToFramebuffer);
        EXPECT_TRUE(In().mTargetActive);
        const int id = target.framebuffer;
        EXPECT_TRUE(mApi.Logged("StartDrawToFramebuffer " + std::to_string(id) + " 1"));
        EXPECT_TRUE(mApi.Logged("ClearFramebuffer 0 1"));

        // The stamp is eight letters, the framebuffer id with its lowest byte first, then the id's
        // complement in the same order. Id 5 would give 05 00 00 00 FA FF FF FF.
        std::uint8_t stamp[16] = {'T', 'T', 'R', 'P', '!', 'T', 'T', 'R'};
        const auto word = static_cast<std::uint32_t>(id);
        for (int b = 0; b < 4; ++b) {
            stamp[8 + b] = static_cast<std::uint8_t>(word >> (8 * b));
            stamp[12 + b] = static_cast<std::uint8_t>(~word >> (8 * b));
        }
        EXPECT_EQ(std::memcmp(At(0), stamp, 16), 0);
        // The target keeps a copy of what it put in memory; a later difference between the two is
        // how a write by the game's processor is noticed.
        EXPECT_EQ(std::memcmp(target.fingerprint, stamp, 16), 0);
        EXPECT_EQ(In().mPendingTarget.address, 0u);
    }
}

// Leaving a target only queues its read-back. The pixels reach console memory when something needs
// them, here a texture load from an address 100 bytes into the target rather than at its start.
TEST_F(RenderTargetTest, LeavingATargetReadsItBackBigEndianWhenItsMemoryIsRead) {
    KnowScreens();
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    EXPECT_FALSE(In().mDrawingToFramebuffer);
    EXPECT_FALSE(In().mTargetActive);
    ASSERT_EQ(In().mPendingReadbacks.size(), 1u);
    EXPECT_EQ(mApi.CountOf("ReadFramebufferToCPU"), 0u) << "completed lazily";

    // Loading a texture from the target's memory completes the read first.
    In().SetTextureImage(0, 2, 64, 0, Orro::TextureResourceInfo{}, At(0x1000 + 100));
    EXPECT_EQ(mApi.CountOf("ReadFramebufferToCPU"), 1u);
    EXPECT_TRUE(In().mPendingReadbacks.empty());
    // Checked byte by byte so the result does not depend on the host's byte order. The last index
    // is 3071, whose pixel 0x1BFF must be stored as 1B then FF.
    for (std::size_t i : {0u, 1u, 50u, 64u * 48u - 1u}) {
        const std::uint16_t pixel = static_cast<std::uint16_t>(0x1000 + i);
        EXPECT_EQ(*At(0x1000 + i * 2), pixel >> 8) << i;
        EXPECT_EQ(*At(0x1000 + i * 2 + 1), pixel & 0xFF) << i;
    }
    // The picture is the new fingerprint: setting the target again reloads nothing.
    MakeTarget(0x1000, 64, 48);
    // The read-back has replaced the stamp with pixels. Were the fingerprint still the stamp,
    // these bytes would pass for a processor write and be uploaded again.
    EXPECT_EQ(mApi.CountOf("WriteFramebufferPixels"), 0u);
    EXPECT_EQ(In().mRenderTargets.size(), 1u);
}

// A damaged list looping through a target would read it back thousands of times a frame: a run
// reads back at most its budget of pixels, says so once, and the next run starts afresh.
TEST_F(RenderTargetTest, ARunReadsBackAtMostItsBudgetOfPixels) {
    KnowScreens();
    In().ResetTargetRunMarks();
    // A 64 x 48 target has 3072 pixels, so with the 4194304 named in the expected message 1365
    // whole read-backs fit and the remaining 1024 pixels are too few for another.
    const std::uint64_t fit = Orro::kMaxReadbackPixelsPerRun / (64 * 48);
    testing::internal::CaptureStderr();
    // Runs one lap more than fits: in the lap where i equals fit, leaving the target must queue
    // nothing.
    for (std::uint64_t i = 0; i <= fit; ++i) {
        MakeTarget(0x1000, 64, 48);
        OnScreen();
        ASSERT_EQ(In().mPendingReadbacks.size(), i < fit ? 1u : 0u) << i;
        // Completes the lap's read at once, so that the queue length in the next lap counts that
        // lap alone.
        In().ReadBackTargets();
    }
    // A second refusal in the same run. The exact comparison of the captured text below fails if
    // the message is printed again.
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mApi.CountOf("ReadFramebufferToCPU"), fit);
    EXPECT_EQ(err, "[rtt] a frame read back more than 4194304 pixels; its later targets are not read back\n");

    In().ResetTargetRunMarks();
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    EXPECT_EQ(In().mPendingReadbacks.size(), 1u) << "a new run reads back again";
    In().ReadBackTargets();
}

// The queued read-back compares the target's first bytes with the fingerprint before storing. One
// changed byte there is enough to discard the whole picture, not just the part that was
// overwritten.
TEST_F(RenderTargetTest, ReadBacksGiveWayToWhatTheProcessorWrote) {
    KnowScreens();
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    *At(0x1000) = 0x55; // the game's processor draws over the target before the read completes
    In().ReadBackTargets();
    EXPECT_EQ(*At(0x1000), 0x55);
    // Byte 200 is the high byte of pixel 100, which a stored read-back would have made 0x10 (from
    // 0x1064). Zero is the memory's initial fill, as the stamp covers only 16 bytes.
    EXPECT_EQ(*At(0x1000 + 200), 0u) << "nothing of the read-back is stored";
}

TEST_F(RenderTargetTest, WithSyncReadBacksThePixelsAreInMemoryAfterTheColourImageChange) {
    // Must be in force before the target is left, since that is the moment at which the read
    // happens under this switch.
    ScopedSwitch sync("PORT_RTT_READBACK_SYNC", "1");
    KnowScreens();
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    EXPECT_TRUE(In().mPendingReadbacks.empty());
    // Pixel 7 is 0x1007 and its low byte lies at offset 15. No texture load or ReadBackTargets
    // call comes before this check.
    EXPECT_EQ(*At(0x1000 + 2 * 7 + 1), 0x07);
}

// When a target is set again and its memory no longer matches the fingerprint, memory wins: its
// picture is uploaded into the framebuffer and a new stamp is written over the start.
TEST_F(RenderTargetTest, ATargetTheProcessorOverwroteIsReloadedAndStampedAgain) {
    KnowScreens();
    MakeTarget(0x1000, 64, 48);
    ColourImage(0x1000, 64); // drawn into again at once: nothing to reload
    EXPECT_EQ(mApi.CountOf("WriteFramebufferPixels"), 0u);

    OnScreen();
    // Twice the stamp's length, so that the second 16 bytes lie outside the new stamp and still
    // show what the processor wrote.
    std::memset(At(0x1000), 0x42, 32);
    ColourImage(0x1000, 64);
    const Orro::RenderTarget& target = In().mRenderTargets.at(Address(0x1000));
    EXPECT_TRUE(mApi.Logged("WriteFramebufferPixels " + std::to_string(target.framebuffer) + " 64 48"));
    EXPECT_EQ(std::memcmp(At(0x1000), "TTRP!TTR", 8), 0);
    EXPECT_EQ(std::memcmp(At(0x1000), target.fingerprint, 16), 0);
    EXPECT_EQ(*At(0x1000 + 16), 0x42) << "the discarded read-back left the processor's picture";

    // Drops the upload logged above, so that the count in the block below covers only what happens
    // under the switch.
    mApi.Calls.clear();
    {
        ScopedSwitch noRestamp("PORT_NO_RTT_RESTAMP", "1");
        std::memset(At(0x1000), 0x42, 16);
        ColourImage(0x1000, 64);
        EXPECT_EQ(mApi.CountOf("WriteFramebufferPixels"), 0u);
    }
}

// An address anywhere inside a live target is turned into a row and column. A target whose stamp
// is gone from memory is not merely refused but removed from the map.
TEST_F(RenderTargetTest, SamplingFindsLiveTargetsAndDropsStaleOnes) {
    MakeTarget(0x1000, 64, 48);
    Orro::RenderTarget found;
    float row = -1.0f, column = -1.0f;
    // A row is 64 pixels of 2 bytes, 128 bytes in all, so an offset of 3 * 128 + 10 is row 3,
    // column 5.
    ASSERT_TRUE(In().SampleRenderTarget(Address(0x1000 + 3 * 128 + 10), found, row, column));
    EXPECT_EQ(found.width, 64u);
    EXPECT_EQ(row, 3.0f);
    EXPECT_EQ(column, 5.0f);
    // The target covers 6144 bytes, and this is the first address after them, so the end is
    // exclusive.
    EXPECT_FALSE(In().SampleRenderTarget(Address(0x1000 + 64 * 48 * 2), found, row, column))
        << "past its end";
    EXPECT_FALSE(In().SampleRenderTarget(0, found, row, column));

    std::memset(At(0x1000), 0, 16);
    EXPECT_FALSE(In().SampleRenderTarget(Address(0x1000 + 10), found, row, column));
    EXPECT_TRUE(In().mRenderTargets.empty());
}

// Dropping a target puts its framebuffer on a free list, and a new target takes one from there
// only if the size matches.
TEST_F(RenderTargetTest, ADroppedTargetsFramebufferServesTheNextTargetOfItsSize) {
    MakeTarget(0x1000, 64, 48);
    const int first = In().mRenderTargets.at(Address(0x1000)).framebuffer;
    EXPECT_EQ(mApi.CountOf("CreateFramebuffer"), 1u);

    Port_RttForget(At(0x1000), 64 * 48 * 2);
    In().DrainForgetQueue(); // as the next sample or target creation does
    // Clears the first creation from the log; the counts below then speak only of the second
    // target.
    mApi.Calls.clear();
    MakeTarget(0x1000, 64, 48);
    EXPECT_EQ(mApi.CountOf("CreateFramebuffer"), 0u);
    const Orro::RenderTarget& again = In().mRenderTargets.at(Address(0x1000));
    EXPECT_EQ(again.framebuffer, first);
    EXPECT_TRUE(mApi.Logged("ClearFramebuffer 1 1")) << "the old picture is cleared away";
    EXPECT_EQ(std::memcmp(At(0x1000), "TTRP!TTR", 8), 0);

    // Dropped again and made in another size: a new framebuffer; the old one keeps waiting.
    Port_RttForget(At(0x1000), 16);
    In().DrainForgetQueue();
    MakeTarget(0x1000, 32, 32);
    EXPECT_EQ(mApi.CountOf("CreateFramebuffer"), 1u);
    // The 32 x 32 target could not use the waiting 64 x 48 framebuffer, which therefore remains
    // the one entry in the list.
    EXPECT_EQ(In().mFreeTargetFramebuffers.size(), 1u);
}

// Stretches without a textured draw (a long load, a screen of fills) forget memory without end.
TEST_F(RenderTargetTest, ForgetsWithoutADrawStayUnderTheQueuesBoundAndStillForgetWhatTheyOverlap) {
    struct Case {
        const char* name;
        std::size_t stride; // bytes between the ranges forgotten, each 8 long; 0: the same range
        // Empty where either outcome is allowed: joining a forget at 0x1280 with ranges from
        // 0x10000 up would also cover the target at 0x4000. Forgetting too much is accepted,
        // forgetting too little is not.
        std::optional<bool> unrelatedKept;
    };
    const Case cases[] = {
        {"the same block again and again", 0, true}, // merged: what they forget stays exact
        {"ranges all apart", 16, std::nullopt},      // at least what each would have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue belongs to the process, not to the interpreter, so entries of the previous
        // case would count towards this one.
        Orro::ResetRenderTargetQueueForTests();
        In().mRenderTargets.clear();
        MakeTarget(0x1000, 64, 48);
        MakeTarget(0x4000, 32, 32);
        std::size_t most = 0;
        for (std::size_t i = 0; i < 200000; ++i) {
            // The modulus keeps the ranges within the 1 MB of memory and clear of both targets.
            // With a stride of 16 there are 49152 distinct ranges before they repeat.
            Port_RttForget(At(0x10000 + (i * c.stride) % 0xC0000), 8);
            // A single small hit inside the first target, early on, which has to survive the
            // merging caused by the many thousands of forgets after it.
            if (i == 1234) {
                Port_RttForget(At(0x1000 + 640), 2);
            }
            // Taken after every call, because the bound must hold at each moment and not just at
            // the end.
            most = std::max(most, Orro::ForgetQueueLengthForTests());
        }
        EXPECT_LE(most, Orro::kForgetQueueBound);
        Orro::RenderTarget found;
        float row = 0.0f, column = 0.0f;
        // Sampling empties the queue before it looks the address up, which is why the target is
        // already gone here and the queue length below is zero.
        EXPECT_FALSE(In().SampleRenderTarget(Address(0x1000), found, row, column));
        EXPECT_EQ(In().mRenderTargets.count(Address(0x1000)), 0u);
        if (c.unrelatedKept) {
            EXPECT_EQ(In().mRenderTargets.count(Address(0x4000)), *c.unrelatedKept ? 1u : 0u);
        }
        EXPECT_EQ(Orro::ForgetQueueLengthForTests(), 0u);
    }
}

// The new target at 0x9000 takes over the framebuffer of the one just dropped. Its queued read
// must finish before the clear, or the old picture would be lost.
TEST_F(RenderTargetTest, AReusedFramebufferDeliversItsPendingReadBackFirst) {
    KnowScreens();
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    ASSERT_EQ(In().mPendingReadbacks.size(), 1u);
    In().ForgetTargets(Address(0x1000), Address(0x1001));
    MakeTarget(0x9000, 64, 48);
    EXPECT_TRUE(In().mPendingReadbacks.empty());
    EXPECT_EQ(mApi.CountOf("ReadFramebufferToCPU"), 1u);
}

// In this mode each shown colour image has a framebuffer of its own and mGameFramebuffer follows
// the current one. The first image adopts the existing game framebuffer; later ones get new ones.
TEST_F(RenderTargetTest, GameViewColourImagesHaveFramebuffersSerialsAndOneMarginClear) {
    KnowScreens();
    In().mRendersToFramebuffer = 1;
    In().mGameFramebuffer = mApi.CreateFramebuffer();
    // 16:9, wider than the margin-clear limit.
    In().mPictureWidth = In().mOutputWidth = In().mWindowWidth = 640;
    In().mPictureHeight = In().mOutputHeight = In().mWindowHeight = 360;
    mApi.KeepBatches = true;
    mApi.InputCount = 0;
    const int game = In().mGameFramebuffer;
    // The stamp is looked up by the low 32 bits of the address, and must grow once that image is
    // set.
    const std::uint64_t before = Port_ColorImageStamp(static_cast<std::uint32_t>(Address(0xC0000)));

    ColourImage(0x80000, 320);
    EXPECT_EQ(In().mColourImageFramebuffers.at(Address(0x80000)), game);
    // The margin rectangles are only buffered by the colour image change; without this flush
    // DrawnTriangles would not count them.
    In().SubmitVertexBuffer();
    EXPECT_EQ(mApi.DrawnTriangles, 4u) << "two margin rectangles";

    ColourImage(0xC0000, 320);
    const int second = In().mColourImageFramebuffers.at(Address(0xC0000));
    EXPECT_NE(second, game);
    EXPECT_EQ(In().mGameFramebuffer, second);
    EXPECT_TRUE(mApi.Logged("StartDrawToFramebuffer " + std::to_string(second) + " 1.5"));
    EXPECT_GT(Port_ColorImageStamp(static_cast<std::uint32_t>(Address(0xC0000))), before);
    ColourImage(0x80000, 320);
    EXPECT_EQ(In().mGameFramebuffer, game);
    In().SubmitVertexBuffer();
    // The counter adds up over the test, so an unchanged 4 shows that neither the second image nor
    // the return to the first cleared margins again.
    EXPECT_EQ(mApi.DrawnTriangles, 4u) << "once per frame";

    // The next run clears the margins again, unless switched off.
    In().ResetTargetRunMarks();
    ColourImage(0x80000, 320);
    In().SubmitVertexBuffer();
    EXPECT_EQ(mApi.DrawnTriangles, 8u);
    // Makes a margin clear due once more, so that only the switch can be what prevents it.
    In().ResetTargetRunMarks();
    ScopedSwitch off("PORT_NO_MARGIN_CLEAR", "1");
    ColourImage(0x80000, 320);
    In().SubmitVertexBuffer();
    EXPECT_EQ(mApi.DrawnTriangles, 8u);
}

// Under the mark, a game frame saves the image's picture into a history framebuffer when the image
// is set, and an in-between picture copies it back, so each replay begins from the same pixels.
TEST_F(RenderTargetTest, UnderTheReplayMarkEachPictureStartsFromTheColourImagesHistory) {
    KnowScreens();
    In().mRendersToFramebuffer = 1;
    In().mGameFramebuffer = mApi.CreateFramebuffer();
    const int game = In().mGameFramebuffer;
    ColourImage(0x80000, 320);
    EXPECT_EQ(mApi.CountOf("CopyWholeFramebuffer"), 0u) << "only under the replay mark";

    Orro::SetReplayMark(1);
    ColourImage(0x80000, 320);
    ASSERT_EQ(In().mHistoryFramebuffers.size(), 1u);
    const int history = In().mHistoryFramebuffers[0].id;
    // The second id is the destination and the third the source; the restoring copy below has
    // those two swapped.
    const std::string saved = "CopyWholeFramebuffer " + std::to_string(game) + " " + std::to_string(history) +
                              " " + std::to_string(game) + " 320 240";
    EXPECT_TRUE(mApi.Logged(saved));
    EXPECT_EQ(In().mHistoryFramebuffers[0].msaa, 1);

    In().mInBetweenPicture = 1;
    const std::uint64_t serial = Port_ColorImageStamp(static_cast<std::uint32_t>(Address(0x80000)));
    ColourImage(0x80000, 320);
    const std::string restored = "CopyWholeFramebuffer " + std::to_string(game) + " " + std::to_string(game) +
                                 " " + std::to_string(history) + " 320 240";
    EXPECT_TRUE(mApi.Logged(restored));
    EXPECT_EQ(Port_ColorImageStamp(static_cast<std::uint32_t>(Address(0x80000))), serial)
        << "replays stamp nothing";

    // A new game frame hands the history framebuffers out again in order of first use.
    In().mColourImageHistory.clear();
    In().mInBetweenPicture = 0;
    ColourImage(0xC0000, 320);
    EXPECT_EQ(In().mColourImageHistory.at(Address(0xC0000)), 0u);
    EXPECT_EQ(In().mHistoryFramebuffers.size(), 1u);
}

// In a replay a known target is still made current, but with drawing skipped, so its picture stays
// as the game frame left it. Going back to a screen must lift the skip again.
TEST_F(RenderTargetTest, AReplayDrawsIntoKnownTargetsOnlyAndSkipsDrawingOffScreen) {
    KnowScreens();
    MakeTarget(0x1000, 64, 48);
    OnScreen();
    In().mInBetweenPicture = 1;
    ColourImage(0x1000, 64);
    EXPECT_TRUE(In().mDrawingToFramebuffer);
    EXPECT_TRUE(Orro::IsSkipDrawing());
    ColourImage(0x9000, 64);
    EXPECT_EQ(In().mPendingTarget.address, 0u) << "a replay makes no targets";
    OnScreen();
    EXPECT_FALSE(Orro::IsSkipDrawing());
    EXPECT_EQ(mApi.CountOf("RequestFramebufferRead"), 0u);
}

// Runs the framebuffer commands through a real display list and checks them by the API log, the
// flag byte and the pixels delivered to host memory.
TEST_F(RenderTargetTest, FramebufferCommands) {
    In().mRendersToFramebuffer = 1;
    In().mGameFramebuffer = 7;
    const int own = In().CreateFramebuffer(100, 50, 320, 240, false, true);
    // The first copy command sets this byte to 1. The second, identical command finds it set and
    // does nothing, hence exactly one logged copy.
    std::uint8_t done = 0;
    std::vector<std::uint16_t> pixels(4, 0);

    DisplayListBuilder list;
    list.Op(0x21, 0, static_cast<std::uint64_t>(own));
    list.Op(0x22);
    // Copy the game framebuffer into ours once.
    list.Op(0x3B, (1u << 22) | (static_cast<std::uint32_t>(own) << 11),
            reinterpret_cast<std::uintptr_t>(&done));
    list.Op(0x3B, (1u << 22) | (static_cast<std::uint32_t>(own) << 11),
            reinterpret_cast<std::uintptr_t>(&done));
    list.Op(0x3E, (1u << 8) | static_cast<std::uint32_t>(own),
            reinterpret_cast<std::uintptr_t>(pixels.data()));
    // Second word of the read command, with the height of 1 in the upper half and the width of 4
    // in the lower. It must follow its 0x3E directly.
    list.Cmd(0, (1u << 16) | 4u);
    list.Op(0x23, 0, static_cast<std::uint64_t>(own));
    list.Op(0xDF);
    mApi.PixelReader = [](int, std::uint32_t w, std::uint32_t h, std::uint16_t* out) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
            out[i] = static_cast<std::uint16_t>(0x1200 + i);
        }
    };
    // Raised beforehand so that a lowered flag after the run can be put down to the texture
    // command.
    In().mDisplay->texturesChanged[0] = In().mDisplay->texturesChanged[1] = true;
    Run(list);

    const std::string id = std::to_string(own);
    EXPECT_TRUE(mApi.Logged("StartDrawToFramebuffer " + id + " 1"));
    EXPECT_EQ(mApi.CountOf("CopyFramebuffer " + id + " 7 0 0 320 240 0 0 320 240"), 1u) << "copied once";
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(mApi.Logged("ReadFramebufferToCPU " + id + " 4 1"));
    // The reader supplies 0x1200 to 0x1203 and the command delivers them with their bytes swapped,
    // so the last one arrives as 0x0312.
    EXPECT_EQ(pixels[0], 0x0012);
    EXPECT_EQ(pixels[3], 0x0312);
    EXPECT_TRUE(mApi.Logged("SelectTextureFb " + id));
    EXPECT_FALSE(In().mDisplay->texturesChanged[0]);
    EXPECT_FALSE(In().mDrawingToFramebuffer);
}

} // namespace
} // namespace KorvaneTest
