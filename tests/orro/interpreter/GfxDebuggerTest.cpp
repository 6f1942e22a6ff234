/*
 * Exercises the debugger's break state and its comparison of call paths, without an interpreter or
 * a context. The middle test takes one debugger from idle through a requested break into an active
 * one and back, querying it after each step. The last test holds a stored path against candidates
 * that differ from it in an address or in length. No command is run here: the arrays only supply
 * addresses, so their contents are left unset.
 */
#include "orro/interpreter/GfxDebugger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orro::CallPath;
using Orro::DisplayCommand;
using Orro::GfxDebugger;

TEST(GfxDebugger, IsANamedComponentReadyWithoutAContext) {
    GfxDebugger debugger;
    EXPECT_EQ(debugger.GetName(), "GfxDebugger");
    EXPECT_TRUE(debugger.IsInitialized());
    EXPECT_FALSE(debugger.IsBreakActive());
    EXPECT_FALSE(debugger.IsBreakRequested());
    EXPECT_EQ(debugger.GetRecordedList(), nullptr);
    EXPECT_TRUE(debugger.GetBreakPath().empty());
}

TEST(GfxDebugger, MovesIdleRequestedBreakAndBackToIdle) {
    DisplayCommand list[4];
    DisplayCommand other[2];
    GfxDebugger debugger;
    debugger.RequestBreak();
    EXPECT_FALSE(debugger.IsBreakActive());
    EXPECT_TRUE(debugger.IsBreakRequested());

    debugger.BeginBreak(list);
    EXPECT_TRUE(debugger.IsBreakActive());
    EXPECT_FALSE(debugger.IsBreakRequested());
    EXPECT_EQ(debugger.GetRecordedList(), list);
    // A break starts at depth one, on the first command of the list it was begun with.
    EXPECT_EQ(debugger.GetBreakPath(), (CallPath{list}));

    debugger.SetBreakPath({list + 1, other});
    // Moving the path does not end the break.
    EXPECT_TRUE(debugger.IsBreakActive());
    EXPECT_EQ(debugger.GetBreakPath(), (CallPath{list + 1, other}));

    // Resume keeps the path; the next break replaces it.
    debugger.Resume();
    EXPECT_FALSE(debugger.IsBreakActive());
    EXPECT_FALSE(debugger.IsBreakRequested());
    EXPECT_EQ(debugger.GetRecordedList(), nullptr);
    EXPECT_EQ(debugger.GetBreakPath(), (CallPath{list + 1, other}));
    debugger.BeginBreak(other);
    EXPECT_EQ(debugger.GetBreakPath(), (CallPath{other}));
}

TEST(GfxDebugger, MatchesOnlyTheSameAddressesAtTheSameDepth) {
    DisplayCommand list[4];
    DisplayCommand nested[2];
    GfxDebugger debugger;
    debugger.SetBreakPath({list + 2, nested + 1});
    const struct {
        CallPath path;
        bool matches;
    } cases[] = {
        {{list + 2, nested + 1}, true},
        {{list + 1, nested + 1}, false}, // the same command reached through another call
        {{nested + 1}, false},
        {{list + 2}, false},
        {{list + 2, nested + 1, nested}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(debugger.MatchesBreakPath(c.path), c.matches) << c.path.size();
    }
    debugger.SetBreakPath({});
    // The same empty candidate failed above against two entries, so emptiness is compared like
    // other lengths.
    EXPECT_TRUE(debugger.MatchesBreakPath({}));
}

} // namespace
