#include "MgWiringFixture.h"

#include "../../MgSeriesScript.h"

#include "game/core/Game.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Overlays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace KorvaneTest {

MgWiringTest::MgWiringTest(const char* overlay, FragmentEntryFunction entry) {
    std::memset(&gMgSession, 0, sizeof gMgSession);
    mOverlays.Link(overlay, entry);
}

MgWiringTest::~MgWiringTest() {
    MgSession_SetDemoIndex(0);
    ClearMgSeriesScript();
    Pad_ResetForTests();
}

void MgWiringTest::Dispatch(std::int32_t start, int maxRetraces) {
    OnGameThread(
        [this, start] {
            Pad_Init();
            const std::int32_t before = Heap_GetFreeBytes();
            MgSession_Dispatch(start);
            mHeapChange = Heap_GetFreeBytes() - before;
        },
        maxRetraces);
    EXPECT_EQ(mHeapChange, 0);
}

void MgWiringTest::ChooseGameOfComputers(std::int32_t game, std::uint8_t kind, std::uint8_t level) {
    mOverlays.OnRun("fragment63", [this, game, kind, level](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* session = static_cast<MgSession*>(pointer);
        if (mChosen++ != 0) {
            return MG_NUMBER_END;
        }
        session->kind = kind;
        session->humans = 0;
        session->level = level;
        session->seriesMode = kind == 1 ? 2 : 0;
        return static_cast<std::uint32_t>(game);
    });
}

void MgWiringTest::PlayForComputers(std::int32_t game, std::int32_t level, int maxRetraces) {
    ScriptedPads pads({});
    mOverlays.OnRun("fragment63", [this, game, level](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* session = static_cast<MgSession*>(pointer);
        if (mChosen++ != 0) {
            return MG_NUMBER_END;
        }
        session->humans = 0;
        if (level >= 0) {
            session->level = static_cast<std::uint8_t>(level);
        }
        session->goal = 3;
        for (MgScore& score : session->entries) {
            score.tokens = 2;
            score.flags = MG_FLAG_LEADER;
        }
        return static_cast<std::uint32_t>(game);
    });
    Dispatch(0, maxRetraces);
    EXPECT_EQ(mChosen, 2) << "back to the front end once";
    EXPECT_EQ(gMgSession.goal, 7);
    for (const MgScore& score : gMgSession.entries) {
        EXPECT_EQ(score.tokens, 0);
        EXPECT_EQ(score.flags & MG_FLAG_LEADER, 0);
    }
}

std::size_t MgWiringTest::PlayDemoEndedByA(std::int32_t demoIndex, std::size_t idleFrames, std::size_t frames,
                                           int maxRetraces) {
    std::vector<PadFrame> script(idleFrames, Port1(0));
    script.resize(frames, Port1(kMgButtonA));
    ScriptedPads pads(script);
    MgSession_SetDemoIndex(demoIndex);
    Dispatch(1, maxRetraces);
    return pads.Reads();
}

void MgWiringTest::ExpectDemoEnded(const MgRun& run) {
    EXPECT_EQ(run.session, &gMgSession);
    EXPECT_EQ(run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(run.state, MG_RUN_LEAVE);
}

void MgWiringTest::ExpectLeftThroughAfterGameMenu(const MgRun& run) const {
    EXPECT_NE(run.drawFlags & MG_RUN_DRAW_END_MENU, 0u) << "the after-game menu was shown";
    EXPECT_EQ(run.outcome, MG_OUTCOME_LEFT);
    EXPECT_EQ(mChosen, 2);
}

void MgWiringTest::ExpectSeriesRoundDone(const MgRun& run) {
    EXPECT_EQ(run.outcome, MG_OUTCOME_SERIES_DONE);
    EXPECT_EQ(run.drawFlags & MG_RUN_DRAW_END_MENU, 0u) << "a series shows no after-game menu";
}

void MgWiringTest::LeaveWithB(std::int32_t game) {
    std::vector<PadFrame> frames;
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kMgButtonB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {static_cast<std::uint32_t>(game), MG_NUMBER_END});
    Dispatch(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

std::vector<PadFrame> MgWiringTest::StartThenAAndB(std::size_t frames, std::size_t quiet) {
    std::vector<PadFrame> script;
    for (int f = 0; f < 40; ++f) {
        script.push_back(Port1((f & 1) != 0 ? kMgButtonStart : 0));
    }
    constexpr std::uint16_t kCycle[4] = {kMgButtonA, 0, kMgButtonB, 0};
    for (std::size_t f = 0; script.size() < frames; ++f) {
        script.push_back(Port1(f < quiet ? 0 : kCycle[f & 3]));
    }
    return script;
}

void ExpectCodeAddressesReached(CodeAddressEntry* table, std::int32_t count, std::uint32_t slot,
                                std::uint32_t romStart, const std::vector<MgCodeAddress>& expected,
                                std::uint32_t between) {
    std::fill(table, table + count, CodeAddressEntry{});
    // The program's side, whose slot assignment binds the tables, unless a fixture installed it.
    const bool ownInterface = Port_Game()->CodeAddresses_Bind == nullptr;
    if (ownInterface) {
        Game_InstallInterface();
    }
    GameTables tables{};
    tables.codeAddresses = table;
    tables.codeAddressCount = static_cast<std::uint32_t>(count);
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
    Port_FragmentAssignSlot(slot, romStart);
    for (const MgCodeAddress& c : expected) {
        EXPECT_EQ(Port_CodeAddressToHost(c.address), reinterpret_cast<std::uintptr_t>(c.callback))
            << std::hex << c.address;
    }
    EXPECT_EQ(Port_CodeAddressToHost(between), 0u) << "no callback there";
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    if (ownInterface) {
        Port_InstallGameInterface(nullptr);
    }
}

void ExpectCallbacksReached(const MgCallbackTable& game, std::uint32_t slot, std::uint32_t romStart,
                            const std::vector<std::uint32_t>& addresses, const std::vector<GameFunction>& callbacks,
                            std::uint32_t between) {
    ASSERT_EQ(addresses.size(), static_cast<std::size_t>(game.count));
    ASSERT_EQ(callbacks.size(), addresses.size());
    *game.romStart = romStart;
    std::copy(addresses.begin(), addresses.end(), game.addresses);
    std::vector<MgCodeAddress> expected;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        expected.push_back({addresses[i], callbacks[i]});
    }
    ExpectCodeAddressesReached(game.table, game.count, slot, romStart, expected, between);
    *game.romStart = 0;
    std::fill(game.addresses, game.addresses + game.count, 0u);
}

} // namespace KorvaneTest
