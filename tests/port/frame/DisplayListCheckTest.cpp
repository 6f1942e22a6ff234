/*
 * Feeds hand-built display lists to the checker and compares what it prints on stderr, where
 * silence means that it found nothing to report. The lists cover bad opcodes, null and unreadable
 * pointers, and the limits on depth, length and printed lines. Memory that must not be read is
 * made with a protected page, so a checker that touched it would crash the test instead of failing
 * an expectation. The number of lines printed carries over from one check to the next, which is
 * why the fixture resets the state around each test.
 */
#include "port/FrameDrawing.h"

#include "support/DisplayListBuilder.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using KorvaneTest::DisplayListBuilder;

class DisplayListCheck : public ::testing::Test {
  protected:
    DisplayListCheck() { Port::ResetFrameDrawingForTests(); }
    ~DisplayListCheck() override { Port::ResetFrameDrawingForTests(); }

    // The walk starts at depth 0, so a list called from the one given here is reported as depth 1.
    static std::string Check(const Orro::DisplayCommand* list) {
        testing::internal::CaptureStderr();
        Port_CheckDisplayList(list, 0);
        return testing::internal::GetCapturedStderr();
    }
};

// Two pages: the first readable, the second not.
class GuardedPages {
  public:
    // One mapping for both pages makes them adjacent: the byte after the readable page is the
    // first protected one.
    GuardedPages() {
        mPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        mBase = static_cast<std::uint8_t*>(
            mmap(nullptr, 2 * mPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(mBase + mPage, mPage, PROT_NONE);
    }
    ~GuardedPages() { munmap(mBase, 2 * mPage); }
    // The last n commands of the readable page.
    Orro::DisplayCommand* LastCommands(std::size_t n) {
        // Counts back from the page boundary in whole commands, so n must not exceed what one page
        // holds.
        return reinterpret_cast<Orro::DisplayCommand*>(mBase + mPage) - n;
    }
    void* Unreadable() const { return mBase + mPage; }

  private:
    std::size_t mPage = 0;
    std::uint8_t* mBase = nullptr;
};

TEST_F(DisplayListCheck, ASoundListPrintsNothing) {
    DisplayListBuilder inner;
    inner.Op(0xE7).EndDl();
    DisplayListBuilder outer;
    // The pointer of this command only has to be readable, so the address of the builder object
    // itself will do.
    outer.Op(0xFD, 0, reinterpret_cast<std::uintptr_t>(&inner))
        .Dl(inner.Data())
        .Op(0x01, 0, 0x06000000)
        .EndDl();
    EXPECT_EQ(Check(outer.Data()), "");
}

TEST_F(DisplayListCheck, ReportsInvalidOpcodesCallsToNullAndUnreadablePointers) {
    GuardedPages pages;
    DisplayListBuilder invalid;
    // The opcode is the top byte of the first word: 0x12345678 is reported as opcode 12.
    invalid.Noop().Cmd(0x12345678, 0x9).EndDl();
    const std::string invalidLine = Check(invalid.Data());
    EXPECT_TRUE(invalidLine.starts_with("[dlcheck] invalid opcode 12 (w0=12345678 w1=0x9) at "))
        << invalidLine;
    EXPECT_TRUE(invalidLine.ends_with(" depth 0\n")) << invalidLine;

    DisplayListBuilder toNull;
    toNull.DlAddress(0).EndDl();
    EXPECT_TRUE(Check(toNull.Data()).starts_with("[dlcheck] G_DL to NULL at ")) << "G_DL";

    DisplayListBuilder badTexture;
    badTexture.Op(0xFD, 0x10, reinterpret_cast<std::uintptr_t>(pages.Unreadable())).EndDl();
    const std::string unreadable = Check(badTexture.Data());
    EXPECT_TRUE(unreadable.starts_with("[dlcheck] unreadable pointer ")) << unreadable;
    EXPECT_NE(unreadable.find(" in cmd fd (w0=fd000010) at "), std::string::npos) << unreadable;
    EXPECT_TRUE(unreadable.ends_with(" depth 0 (frame)\n")) << unreadable;

    // Console addresses are not probed.
    DisplayListBuilder console;
    console.Op(0xDA, 0, 0x80001000).EndDl();
    EXPECT_EQ(Check(console.Data()), "");
}

TEST_F(DisplayListCheck, NeverReadsACalledListPastTheEndOfReadableMemory) {
    GuardedPages pages;
    // A called list of one command at the very end of its page, with no end command: the walk
    // would read on into the unreadable page.
    Orro::DisplayCommand* tail = pages.LastCommands(1);
    *tail = Orro::DisplayCommand{0xE7000000ull, 0};
    DisplayListBuilder outer;
    outer.Dl(tail).EndDl();
    const std::string lines = Check(outer.Data());
    EXPECT_TRUE(lines.starts_with("[dlcheck] unreadable command at ")) << lines;
    EXPECT_TRUE(lines.ends_with(" depth 1\n")) << lines;

    // A call whose target begins 8 bytes before the unreadable page.
    auto* straddling =
        reinterpret_cast<Orro::DisplayCommand*>(static_cast<std::uint8_t*>(pages.Unreadable()) - 8);
    // Only the first 8 bytes of the command are writable; filling a whole one would run into the
    // protected page.
    std::memset(straddling, 0, 8);
    DisplayListBuilder callStraddling;
    callStraddling.Dl(straddling).EndDl();
    EXPECT_NE(Check(callStraddling.Data()).find("[dlcheck] unreadable"), std::string::npos);
}

TEST_F(DisplayListCheck, FollowsAtMost24NestedCallsAndEndsAListAfterABranch) {
    // A list that calls itself never ends; the depth bound stops it without a line.
    DisplayListBuilder self;
    self.Dl(nullptr).EndDl();
    // A list can't be given its own address until it is built, so the call is added with null and
    // patched here.
    self[0].w1 = reinterpret_cast<std::uintptr_t>(self.Data());
    EXPECT_EQ(Check(self.Data()), "");

    // 26 lists, each calling the next; the last one holds an invalid opcode at depth 25.
    std::vector<DisplayListBuilder> chain(26);
    chain[25].Cmd(0x20000000).EndDl();
    // Built from the back, so that each list is complete when its address goes into the one before
    // it.
    for (int i = 24; i >= 0; --i) {
        chain[static_cast<std::size_t>(i)].Dl(chain[static_cast<std::size_t>(i) + 1].Data()).EndDl();
    }
    EXPECT_EQ(Check(chain[0].Data()), "") << "depth 25 is not followed";
    // Starting one list later puts the same invalid opcode at depth 24, the deepest level still
    // walked.
    EXPECT_NE(Check(chain[1].Data()).find(" depth 24\n"), std::string::npos);

    DisplayListBuilder target;
    target.Noop().EndDl();
    DisplayListBuilder branch;
    // The second argument makes this a branch, which doesn't come back, so the invalid opcode
    // behind it is not reached. The plain call below returns and does reach it.
    branch.Dl(target.Data(), true).Cmd(0x30000000).EndDl();
    EXPECT_EQ(Check(branch.Data()), "") << "nothing after a branch is walked";
    DisplayListBuilder call;
    call.Dl(target.Data()).Cmd(0x30000000).EndDl();
    EXPECT_NE(Check(call.Data()), "");
}

TEST_F(DisplayListCheck, PrintsTwentyLinesInTheWholeRun) {
    DisplayListBuilder invalid;
    invalid.Cmd(0x40000000).EndDl();
    std::string all;
    for (int i = 0; i < 25; ++i) {
        all += Check(invalid.Data());
    }
    // Each of the 25 checks has one invalid opcode to report, and the last five stay silent.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 20);
}

TEST_F(DisplayListCheck, WalksAtMost200000CommandsOfAList) {
    DisplayListBuilder longList;
    for (int i = 0; i < 200'000; ++i) {
        longList.Noop();
    }
    // The invalid opcode is command 200,001, just past the bound.
    longList.Cmd(0x50000000).EndDl();
    EXPECT_EQ(Check(longList.Data()), "");
}

} // namespace
