/*
 * Runs small hand-built display lists through the interpreter and checks which commands were
 * executed, in what order, and what was printed or logged. Most lists carry fills with distinct
 * marks; the seam probe records each FillRectangle call, and the marks read back form the trace of
 * the run. The tests cover calls and branches, the bounds on depth and command count, unknown
 * opcodes and microcodes, the debugger's breaks, address translation and the diagnostics switched
 * on by environment variables. Those variables must be set before EnvSwitch::ResetAllForTests,
 * which makes the interpreter read them afresh.
 */
#include "InterpreterFixture.h"

#include "orro/interpreter/GfxDebugger.h"

#include "support/LogCapture.h"

#include <cstdlib>

namespace KorvaneTest {
namespace {

using Orro::DisplayCommand;

// G_FILLRECT with its upper-left x as a marker that shows which commands ran, in order.
DisplayListBuilder& Fill(DisplayListBuilder& list, std::uint32_t mark) {
    // The mark sits from bit 12 of w1, so mark 3 is the word 0x3000 and comes back as 3 in the
    // first seam argument.
    return list.Op(0xF6, 0, mark << 12);
}

// Adds two readers to the interpreter fixture. Recorded seams pile up over several runs, so a test
// that wants the fills of its last run alone clears RecordedSeams first.
class RunLoop : public InterpreterTest {
  protected:
    std::vector<std::int64_t> Fills() const {
        std::vector<std::int64_t> marks;
        for (const auto& args : SeamsNamed("FillRectangle")) {
            marks.push_back(args[0]);
        }
        return marks;
    }
    // Searches on from one character after each hit, so overlapping matches count separately: "aa"
    // occurs twice in "aaa".
    std::size_t Count(const std::string& text, const std::string& what) const {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
};

TEST_F(RunLoop, ACallReturnsAfterTheCallingCommandAndABranchReturnsToTheCallersCaller) {
    DisplayListBuilder b;
    Fill(b, 3).EndDl();
    DisplayListBuilder a;
    // The branch leaves nothing of this list to come back to. When b ends after its 3, control
    // goes to the root's next command, mark 2, and the 99 never runs.
    Fill(a, 1).Dl(b.Data(), true);
    Fill(a, 99).EndDl();
    DisplayListBuilder root;
    root.Dl(a.Data());
    Fill(root, 2);
    root.Dl(a.Data());
    Fill(root, 4).EndDl();

    Run(root);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1, 3, 2, 1, 3, 4}));
    EXPECT_TRUE(Orro::GetDisplayListStack().levels.empty());
    EXPECT_TRUE(Orro::GetDisplayListStack().callPath.empty());
}

// A list calling itself twice would run 2 to the power of the nesting bound commands, which is
// forever: the run stops after its command budget, says so once, and the next run starts afresh.
TEST_F(RunLoop, AListThatWouldRunForeverStopsTheRun) {
    DisplayListBuilder loop;
    loop.Op(0xDE).Op(0xDE).EndDl(); // the call targets are set once the list stands still
    // Both calls point back at the list's own start, so its end command is reached only when a
    // call is refused.
    loop[0].w1 = loop[1].w1 = reinterpret_cast<std::uintptr_t>(loop.Data());
    testing::internal::CaptureStderr();
    Run(loop);
    Run(loop);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(err, "[dl] a display list ran past 131072 commands; the rest of the frame is dropped"),
              1u)
        << err;
    EXPECT_TRUE(Orro::GetDisplayListStack().levels.empty());

    DisplayListBuilder plain;
    Fill(plain, 7).EndDl();
    // Would draw nothing if the spent command budget carried over from the earlier runs.
    Run(plain);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{7}));
}

// The stack and call path as a fill inside the branch target sees them.
std::vector<std::pair<std::size_t, std::size_t>> sDepths;
// Reads the stack while the fill is being executed, because after the run both the levels and the
// call path are empty again.
void RecordDepths(const Orro::SeamCall& call) {
    if (std::string(call.name) == "FillRectangle") {
        const auto& stack = Orro::GetDisplayListStack();
        sDepths.emplace_back(stack.levels.size(), stack.callPath.size());
    }
}

TEST_F(RunLoop, ABranchLeavesAMarkerAndTheCallPathOneEntryPerLevelAboveTheRoot) {
    DisplayListBuilder b;
    Fill(b, 0).EndDl();
    DisplayListBuilder a;
    a.Dl(b.Data(), true).EndDl();
    DisplayListBuilder root;
    root.Dl(a.Data());
    Fill(root, 0).EndDl();
    sDepths.clear();
    Orro::SetSeamProbeForTests(RecordDepths);
    Run(root);
    // In b: root, marker, b (three levels, two above the root); back in the root: one level.
    EXPECT_EQ(sDepths, (std::vector<std::pair<std::size_t, std::size_t>>{{3, 2}, {1, 0}}));
}

TEST_F(RunLoop, NullTargetsAreSteppedOverWithoutTheBranchFlagAndEndTheListWithIt) {
    DisplayListBuilder a;
    a.DlAddress(0);
    // The null call above is stepped over, so mark 1 still runs. The null branch here ends the
    // list, which skips 99 and resumes the root at mark 2.
    Fill(a, 1).DlAddress(0, true);
    Fill(a, 99).EndDl();
    DisplayListBuilder root;
    root.Dl(a.Data());
    Fill(root, 2).EndDl();
    Run(root);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1, 2}));
}

TEST_F(RunLoop, AnUnknownOpcodeEndsItsListAndOnlyTheFirstTwoInTheProcessAreDumped) {
    DisplayListBuilder a;
    a.Op(0x55);
    Fill(a, 99).EndDl();
    DisplayListBuilder root;
    root.Dl(a.Data());
    // Together with the call before it, list a is entered three times and fails on its first
    // command each time, while the root carries on. That gives three log lines but only two dumps.
    Fill(root, 1).Dl(a.Data()).Dl(a.Data());
    Fill(root, 2).EndDl();
    LogCapture log;
    testing::internal::CaptureStderr();
    Run(root);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(Count(err, "[badop] cmd="), 2u) << err;
    EXPECT_EQ(Count(log.Text(), "Unhandled OP code: 0x55, for loaded ucode: 4"), 3u) << log.Text();
    // The context stops at the start of the list and after its end.
    EXPECT_EQ(Count(err, "  +0: "), 2u);
    // The bad command is the first of its list, so there is no command before it to show.
    EXPECT_EQ(Count(err, "  -1: "), 0u);
    EXPECT_NE(err.find("  dl "), std::string::npos);
}

TEST_F(RunLoop, MicrocodeSwitchKeepsFogForTheObjectMicrocodeAndAnInvalidIndexSkipsItsCommands) {
    DisplayListBuilder objects;
    // Index 8 is the fog word: the upper half 0x0100 is the multiplier and the lower half 0x0200
    // the offset. Both must survive the switch to microcode 5.
    objects.MoveWord(8, 0, 0x01000200).Microcode(5);
    Fill(objects, 1).EndDl();
    Run(objects);
    EXPECT_EQ(mInterpreter->mGeometry->fogMultiplier, 0x0100);
    EXPECT_EQ(mInterpreter->mGeometry->fogOffset, 0x0200);

    DisplayListBuilder invalid;
    // The triangle is skipped under index 7, but the switch to 4 must still be recognised, or the
    // fill after it would not be reached under a valid microcode.
    invalid.Microcode(7).Tri1(0, 1, 2).Microcode(4);
    Fill(invalid, 2).EndDl();
    LogCapture log;
    Run(invalid);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1, 2}));
    // The count covers both runs: one fill in each, at two triangles per fill.
    EXPECT_EQ(mApi.DrawnTriangles, 4u)
        << "the two fills' only: the triangle under the invalid microcode is skipped";
    EXPECT_TRUE(log.HasLine("critical", "Unhandled OP code: 0x5, invalid ucode: 7")) << log.Text();
    EXPECT_EQ(mInterpreter->mGeometry->fogMultiplier, 0);
    EXPECT_EQ(mInterpreter->mGeometry->fogOffset, 0);

    // Without a valid microcode to the end, the list still ends at its end command.
    DisplayListBuilder unended;
    unended.Microcode(9).Tri1(0, 1, 2).EndDl();
    Run(unended);
    EXPECT_TRUE(Orro::GetDisplayListStack().levels.empty());
    // The microcode index is process-wide and the list above left it at 9.
    Orro::SetMicrocodeIndex(4);
}

TEST_F(RunLoop, StringCommandsWithoutAPlausibleHostPointerAreSkippedUnrun) {
    DisplayListBuilder root;
    // 0x8000 is too low and the last value too high to be a host address. Following either as a
    // string would crash the test.
    root.Op(0x27, 0, 0x8000).Op(0x28, 0, 0x8000).Op(0x29, 0, 0x1234567890123456ull);
    Fill(root, 1).EndDl();
    Run(root);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(mInterpreter->mResourceDirectories.empty());
}

TEST_F(RunLoop, AConsoleAddressOnTheStackIsDroppedAndReportedOnlyFiveTimes) {
    DisplayListBuilder root;
    // The address becomes the second level, above the root, which is the depth=2 in the report. It
    // is dropped there and the root goes on to its fill.
    root.DlAddress(0x80000400);
    Fill(root, 1).EndDl();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 6; ++i) {
        Run(root);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // All six runs draw their mark; only the report stops after five, as its count outlives a run.
    EXPECT_EQ(Fills().size(), 6u);
    EXPECT_EQ(Count(err, "[badcmd] cmd=0x80000400 depth=2"), 5u) << err;
    EXPECT_EQ(Count(err, "[badcmd] last cmd "), 5u);
}

TEST_F(RunLoop, ASelfCallingListEndsAtTheDepthBoundAndSaysSoOnce) {
    DisplayListBuilder a;
    Fill(a, 1);
    a.Dl(nullptr).EndDl();
    // Set after the list is complete, since adding commands may move it and leave the call with an
    // old address. Entry 1 is the call, after the fill.
    a[1].w1 = reinterpret_cast<std::uintptr_t>(a.Data());
    DisplayListBuilder root;
    root.Dl(a.Data());
    Fill(root, 2).EndDl();
    LogCapture log;
    Run(root);
    Run(root);
    const auto fills = Fills();
    ASSERT_FALSE(fills.empty());
    // Reaching the bound only refuses the deepest call; the levels then unwind and the root still
    // draws its 2.
    EXPECT_EQ(fills.back(), 2);
    // The root takes one level, so list a runs 1024 - 1 = 1023 times in each run, 2046 in both.
    EXPECT_EQ(std::count(fills.begin(), fills.end(), 1),
              2 * static_cast<long>(Orro::kMaxDisplayListDepth - 1));
    EXPECT_EQ(Count(log.Text(), "nested more than 1024 deep"), 1u) << log.Text();
}

TEST_F(RunLoop, TheDebuggerStopsBeforeTheCommandAtItsBreakpoint) {
    DisplayListBuilder a;
    Fill(a, 1);
    Fill(a, 2).EndDl();
    DisplayListBuilder root;
    root.Dl(a.Data());
    Fill(root, 3).EndDl();
    auto debugger = std::make_shared<Orro::GfxDebugger>();
    debugger->BeginBreak(root.Data());
    // A break path names one command per level: the call in the root, then the command to stop
    // before. The second command of a is the fill marked 2, so only mark 1 is drawn.
    debugger->SetBreakPath({root.Data(), a.Data() + 1});
    mInterpreter->SetGfxDebugger(debugger);
    Run(root);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1}));

    // A break while drawing into another target goes back to the main target first.
    mApi.LogCalls = true;
    mInterpreter->mDrawingToFramebuffer = 1;
    debugger->SetBreakPath({root.Data()});
    Run(root);
    EXPECT_EQ(mInterpreter->mDrawingToFramebuffer, 0);
    EXPECT_EQ(mApi.CountOf("StartDrawToFramebuffer 0 1"), 2u);

    debugger->Resume();
    // Drops the mark of the stopped run; the full sequence afterwards shows that the resumed run
    // starts from the top.
    RecordedSeams().clear();
    Run(root);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(RunLoop, ARequestedBreakBeginsOnTheNextRootListAndStopsBeforeItsFirstCommand) {
    DisplayListBuilder root;
    Fill(root, 1);
    Fill(root, 2).EndDl();
    auto debugger = std::make_shared<Orro::GfxDebugger>();
    mInterpreter->SetGfxDebugger(debugger);
    // The request is only stored here. The next run takes it up: it records its root list, makes
    // the break active and clears the request.
    debugger->RequestBreak();
    Run(root);
    EXPECT_TRUE(debugger->IsBreakActive());
    EXPECT_FALSE(debugger->IsBreakRequested());
    EXPECT_EQ(debugger->GetRecordedList(), root.Data());
    EXPECT_TRUE(Fills().empty());

    // A break path whose addresses no longer occur draws whole frames while the break stays on.
    DisplayListBuilder elsewhere;
    elsewhere.EndDl();
    // No command of the root list has this address, so the stop never comes and both fills are
    // drawn.
    debugger->SetBreakPath({elsewhere.Data()});
    RecordedSeams().clear();
    Run(root);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(debugger->IsBreakActive());
}

TEST_F(RunLoop, ARunStartsTheFrameOnceAndEndsByDrawingTheBatch) {
    mApi.LogCalls = true;
    DisplayListBuilder root;
    // An empty list is enough, as the calls checked here come from the run itself and not from its
    // commands.
    root.EndDl();
    Run(root);
    EXPECT_TRUE(mApi.Logged("UpdateFramebufferParameters 0 320 240 1 0 1 1 1"));
    EXPECT_TRUE(mApi.Logged("StartDrawToFramebuffer 0 1"));
    EXPECT_TRUE(mApi.Logged("ClearFramebuffer 1 1"));
    // Drawn off-screen, each finished picture names the game framebuffer's texture.
    mInterpreter->mRendersToFramebuffer = 1;
    mInterpreter->mGameFramebuffer = 1;
    Run(root);
    Run(root);
    // Three runs so far but one StartFrame. The texture id was asked for only in the two
    // off-screen runs.
    EXPECT_EQ(mApi.CountOf("StartFrame"), 1u);
    EXPECT_EQ(mApi.CountOf("GetFramebufferTextureId 1"), 2u);
    // Inside the command runner the finished picture is not published: no further texture id is
    // asked for and the picture framebuffer is -1.
    mInterpreter->mInsideCommandRunner = 1;
    Run(root);
    EXPECT_EQ(mApi.CountOf("GetFramebufferTextureId 1"), 2u);
    EXPECT_EQ(mInterpreter->mPictureFramebuffer, -1);
}

TEST_F(RunLoop, OpcodeNamesComeFromTheExtensionThenDisplayProcessorThenMicrocodeTable) {
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0xDE), "G_DL");
    // Only the low eight bits count: 0x106 is looked up as 0x06, which is G_TRI2 in microcode 4
    // and G_DL in microcode 1 below.
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0x106), "G_TRI2");
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0x24), "G_VTX_TESH_FILEPATH");
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0xF6), "G_FILLRECT");
    Orro::SetMicrocodeIndex(1);
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0x06), "G_DL");
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0xB5), nullptr);
    Orro::SetMicrocodeIndex(2);
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0xB5), "G_QUAD");
    LogCapture log;
    Orro::SetMicrocodeIndex(5);
    EXPECT_EQ(Orro::GfxGetOpcodeName(0x55), nullptr);
    Orro::SetMicrocodeIndex(9);
    EXPECT_EQ(Orro::GfxGetOpcodeName(0x06), nullptr);
    // Display-processor names don't depend on the microcode, so this one is found even under the
    // invalid index 9.
    EXPECT_STREQ(Orro::GfxGetOpcodeName(0xFC), "G_SETCOMBINE");
    EXPECT_TRUE(log.HasLine("critical", "Unhandled OP code: 0x55, for loaded ucode: 5"));
    EXPECT_TRUE(log.HasLine("critical", "Unhandled OP code: 0x6, invalid ucode: 9"));
}

// What Resolver answers. File scope, because the resolver is a plain function and can't carry
// state of its own.
void* sResolved = nullptr;
// The last address the resolver was given, to check how a list index was turned into an address.
std::uint32_t sAskedFor = 0;
void* Resolver(std::uint32_t address) {
    sAskedFor = address;
    return sResolved;
}

TEST_F(RunLoop, AddressTranslationTable) {
    std::uint64_t base = 0x7000000000ull;
    mInterpreter->mSegments[6] = base;
    // The alignment keeps bit 0 clear, so host | 1 is really an odd address and differs from host.
    alignas(16) static char resolved[16];
    sResolved = resolved;
    const auto host = reinterpret_cast<std::uint64_t>(resolved);
    struct Case {
        bool resolver;
        std::uint64_t value;
        std::uint64_t expected;
    };
    // Without a resolver only an odd value is taken as segmented: 0x06000011 is segment 6, and
    // offset 0x11 loses its marker bit to give base + 0x10. With a resolver, even values are
    // translated too: segments with a base use it, other console addresses go to the resolver, and
    // zero and host pointers pass unchanged.
    const Case cases[] = {
        {false, 0x06000011, base + 0x10},           // odd: segmented
        {false, 0x06000010, 0x06000010},            // even: unchanged
        {false, 0x07000011, 0x07000011},            // segment without a base
        {false, 0xFFFFFFFF86000011ull, 0x86000011}, // cut to 32 bits; no segment 0x86
        {false, host | 1, host | 1},                // odd host pointer
        {true, 0x06000010, base + 0x10},
        {true, 0x07000010, host}, // no base: the resolver
        {true, 0x80001000, host},
        {true, 0xFFFFFFFF80001000ull, host},
        {true, 0, 0},
        {true, host, host},
    };
    for (const Case& c : cases) {
        // Set for each case, null included, so no row depends on the one before it.
        Orro::SetAddressResolver(c.resolver ? Resolver : nullptr);
        EXPECT_EQ(Orro::ResolveSegmentedAddress(mInterpreter.get(), c.value), c.expected)
            << std::hex << c.value << " resolver " << c.resolver;
    }
}

TEST_F(RunLoop, AListIndexPastTheSegmentTableGoesToTheResolver) {
    DisplayListBuilder target;
    Fill(target, 7).EndDl();
    sResolved = target.Data();
    Orro::SetAddressResolver(Resolver);
    mInterpreter->mSegments[0] = 0x1000; // would be base + ... if segment 0x20 wrapped into the table
    DisplayListBuilder root;
    // The upper byte 0x20 is the segment and 5 the index in commands of 16 bytes, so the resolver
    // is asked for 0x20000000 + 5 x 16 = 0x20000050.
    root.Op(0x3D, 0, 0x20000005);
    Fill(root, 1).EndDl();
    Run(root);
    EXPECT_EQ(sAskedFor, 0x20000050u);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{7, 1}));

    // Segment 3 with a base: base + index x 16.
    mInterpreter->mSegments[3] = reinterpret_cast<std::uintptr_t>(target.Data()) - 32;
    DisplayListBuilder second;
    second.Op(0x3D, 0, 0x03000002).EndDl();
    RecordedSeams().clear();
    Run(second);
    EXPECT_EQ(Fills(), (std::vector<std::int64_t>{7}));
}

TEST_F(RunLoop, OpcodeCountsArePrintedEveryTwentiethRun) {
    setenv("PORT_OPLOG", "1", 1);
    Orro::EnvSwitch::ResetAllForTests();
    DisplayListBuilder root;
    Fill(root, 1).EndDl();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 40; ++i) {
        Run(root);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PORT_OPLOG");
    EXPECT_NE(err.find("[ops] frame 20: df=20 f6=20\n"), std::string::npos) << err;
    // The counts start from zero after each report: frame 40 again shows 20 of each opcode, not
    // 40.
    EXPECT_NE(err.find("[ops] frame 40: df=20 f6=20\n"), std::string::npos) << err;
    EXPECT_EQ(Count(err, "[ops]"), 2u);
}

TEST_F(RunLoop, SpikeThresholdFromTheEnvironment) {
    // Zero, text that is no number and negative values all fall back to 50 ms; a fraction is kept
    // as given.
    const std::pair<const char*, double> cases[] = {
        {nullptr, 50}, {"0", 50}, {"abc", 50}, {"-5", 50}, {"12.5", 12.5}};
    for (const auto& [text, expected] : cases) {
        if (text != nullptr) {
            setenv("PORT_RENDER_SPIKE_MS", text, 1);
        } else {
            unsetenv("PORT_RENDER_SPIKE_MS");
        }
        Orro::EnvSwitch::ResetAllForTests();
        EXPECT_DOUBLE_EQ(Orro::RenderSpikeThresholdForTests(), expected) << (text ? text : "unset");
    }
    unsetenv("PORT_RENDER_SPIKE_MS");
}

TEST_F(RunLoop, WithTheDrawLogAMatrixThatLooksLikeACommandIsTracedAndStillApplied) {
    // What should be a matrix holds a display-list command: a G_DL word and a zero word.
    alignas(8) std::uint32_t notAMatrix[16] = {0xDE000000u, 0, 0x00010000u, 0};
    DisplayListBuilder root;
    // The fill before the matrix command gives the trace a neighbour to print: entry -1 is
    // f6000000/1000, mark 1 shifted by 12.
    Fill(root, 1).Mtx(notAMatrix, 0x2).EndDl();
    Orro::SetFrameDrawLog(true);
    testing::internal::CaptureStderr();
    Run(root);
    const std::string err = testing::internal::GetCapturedStderr();
    Orro::SetFrameDrawLog(false);
    EXPECT_NE(err.find("[mtxwhere] mtx buf-1+0x0 cmd buf-1+0x0 active=-1\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[mtxdl] off=0x"), std::string::npos) << err;
    EXPECT_NE(err.find(" [-1]f6000000/1000 [0]da000003/"), std::string::npos) << err;
    // The upper 16 bits of the first word are the integer part of the first element and its
    // fraction is zero: 0xDE00 as a signed number is -8704.
    EXPECT_EQ(mInterpreter->mGeometry->modelview[0][0][0],
              static_cast<float>(static_cast<std::int32_t>(0xDE000000u)) / 65536.0f);

    // Without the draw log nothing is printed.
    testing::internal::CaptureStderr();
    Run(root);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Never set back, as only differences between two reads matter.
std::int64_t sTicks = 0;
std::int64_t TickingClock() {
    sTicks += 2000000; // every read is 2 ms later
    return sTicks;
}

TEST_F(RunLoop, ASlowRunIsReportedAsASpike) {
    setenv("PORT_TRACE_RENDER_SPIKES", "1", 1);
    // Below the 4 ms that the ticking clock yields for one run, so the run counts as a spike.
    setenv("PORT_RENDER_SPIKE_MS", "3", 1);
    Orro::EnvSwitch::ResetAllForTests();
    Orro::SetMonotonicClock(TickingClock);
    DisplayListBuilder root;
    root.EndDl();
    testing::internal::CaptureStderr();
    Run(root);
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("PORT_TRACE_RENDER_SPIKES");
    unsetenv("PORT_RENDER_SPIKE_MS");
    // render=4.00 is two steps of 2 ms between the first and last reading of the run. One more
    // clock read in between would make it 6.00, so this text changes whenever timing points are
    // added to the run.
    EXPECT_NE(err.find("[render-spike] frame 0 gap=0.00 render=4.00 upload=0.00/0 draw=0.00/0 shader=0.00/0 "
                       "triangles=0\n"),
              std::string::npos)
        << err;
}

} // namespace
} // namespace KorvaneTest
