#include "MgWiringFixture.h"

#include "../../MgSeriesScript.h"
#include "../minigame_front_end/FrontEndTables.h"

#include "game/core/Game.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/core/RomAssetTable.h"
#include "game/fragments/minigame_front_end/MgFrontEnd.h"
#include "game/fragments/minigame_front_end/MgGameSelect.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgMenus.h"
#include "game/fragments/minigame_library/MgResults.h"
#include "game/graphics/Text.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/GameInterface.h"
#include "port/runtime/Overlays.h"

#include "support/GameGraphicsData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

namespace KorvaneTest {

namespace {

// Overlay entries are plain function pointers and cannot carry a fixture, so the state of the two
// wrappers below lives in file variables. Each run that uses them must set them again first.
FragmentEntryFunction sGameEntry = nullptr;
int sGameRuns = 0;
int sFrontEndRuns = 0;

// The game's own entry the first time; the front end's computer, choosing it again, then meets a
// game left with Quit.
std::uint32_t FirstRunThenQuit(std::uint32_t argument, void* session) {
    return sGameRuns++ == 0 ? sGameEntry(argument, session) : static_cast<std::uint32_t>(MG_OUTCOME_OTHER_EXIT);
}

// The real front end, its runs counted.
std::uint32_t CountedFrontEnd(std::uint32_t argument, void* session) {
    ++sFrontEndRuns;
    return gMgFrontEndFragment.entry(argument, session);
}

} // namespace

// The session is a global shared by the tests of the process, so it is zeroed before the game's
// overlay is linked.
MgWiringTest::MgWiringTest(const char* overlay, FragmentEntryFunction entry) : mOverlay(overlay), mEntry(entry) {
    std::memset(&gMgSession, 0, sizeof gMgSession);
    mOverlays.Link(overlay, entry);
}

// Puts back what a test may have left in globals: the demo index, the series script and the pads.
MgWiringTest::~MgWiringTest() {
    MgSession_SetDemoIndex(0);
    ClearMgSeriesScript();
    Pad_ResetForTests();
}

void MgWiringTest::Dispatch(std::int32_t start, int maxRetraces) {
    OnGameThread(
        [this, start] {
            Pad_Init();
            // Free bytes are taken after the pads are set up, so only what the session itself
            // takes and fails to give back counts as a change.
            const std::int32_t before = Heap_GetFreeBytes();
            MgSession_Dispatch(start);
            mHeapChange = Heap_GetFreeBytes() - before;
        },
        maxRetraces);
    EXPECT_EQ(mHeapChange, 0);
}

// Replaces the front end with a handler that fills in the session as the screens would. It only
// registers the handler; the caller still has to dispatch.
void MgWiringTest::ChooseGameOfComputers(std::int32_t game, std::uint8_t kind, std::uint8_t level) {
    mOverlays.OnRun("fragment63", [this, game, kind, level](std::uint32_t, void* pointer) -> std::uint32_t {
        auto* session = static_cast<MgSession*>(pointer);
        // The count goes up on every visit, so a game that returns once leaves it at 2, which
        // other checks here rely on.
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

// A negative level leaves the session's level as it is.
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
        // The goal, tokens and leader flags are set to values that must not survive. Afterwards
        // the goal has to be 7 and the tokens and flags clear, which shows that the session was
        // reset along the way.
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
    // No button for the idle frames, then A held up to the full length: 100 idle of 300 gives 200
    // frames of A. If frames is not larger than idleFrames, the script is only cut and A never
    // comes.
    std::vector<PadFrame> script(idleFrames, Port1(0));
    script.resize(frames, Port1(kMgButtonA));
    ScriptedPads pads(script);
    MgSession_SetDemoIndex(demoIndex);
    Dispatch(1, maxRetraces);
    // The number of pad reads tells the caller how long the demo lasted.
    return pads.Reads();
}

void MgWiringTest::ExpectDemoEnded(const MgRun& run) {
    EXPECT_EQ(run.session, &gMgSession);
    EXPECT_EQ(run.outcome, MG_OUTCOME_DEMO_ENDED);
    EXPECT_EQ(run.state, MG_RUN_LEAVE);
}

// Needs a front end that counts its visits, as the two helpers for computer players install; a
// scripted one leaves the count untouched.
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
    // B goes down on odd frames only, because a button held without a break would give one press
    // and not 200.
    for (int f = 0; f < 400; ++f) {
        frames.push_back(Port1((f & 1) != 0 ? kMgButtonB : 0));
    }
    ScriptedPads pads(frames);
    mOverlays.Script("fragment63", {static_cast<std::uint32_t>(game), MG_NUMBER_END});
    Dispatch(0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
}

// Twenty presses of Start in the first 40 frames, then A and B in turn with a free frame after
// each. The quiet time counts from frame 40, and the cycle keeps counting through it: with quiet
// at 10 the first press is kCycle[10 & 3], which is B. A length of 40 or less still gives 40
// frames.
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

std::size_t MgWiringTest::PlayByPeople(std::int32_t game, std::size_t frames, std::size_t quiet, int maxRetraces) {
    ScriptedPads pads(StartThenAAndB(frames, quiet));
    mOverlays.Script(MG_FRONT_END_NAME, {static_cast<std::uint32_t>(game), MG_NUMBER_END});
    Dispatch(0, maxRetraces);
    EXPECT_EQ(Log(), (std::vector<std::string>{"fragment63 0", "fragment63 0"}));
    EXPECT_EQ(gMgSession.humans, 1);
    EXPECT_EQ(gMgEndMenuState->cursor, 1) << "play again was chosen";
    // Fewer reads than frames means the presses ended the session, not the end of the input.
    EXPECT_LT(pads.Reads(), frames) << "left before the script ran out";
    return pads.Reads();
}

void MgWiringTest::PlayForComputersThroughTheScreens(std::int32_t game, int maxRetraces) {
    // The wrapper needs the real entry and a zero count before the session starts, since its first
    // run is the one that plays.
    sGameEntry = mEntry;
    sGameRuns = 0;
    const std::uint16_t played = ChooseThroughTheScreens(game, mOverlay, &FirstRunThenQuit, maxRetraces);
    // The overlay is still linked to the wrapper, so the game's own entry is put back for whatever
    // the test runs next.
    mOverlays.Link(mOverlay, mEntry);
    EXPECT_EQ(sGameRuns, 2) << "played, then chosen again";
    EXPECT_EQ(gMgSession.played, played) << "a single game marks nothing played";
    // One run chooses the game, one follows the played game and chooses again, and one follows the
    // quit and is left.
    EXPECT_EQ(sFrontEndRuns, 3);
}

void MgWiringTest::ChooseAbsentGameThroughTheScreens(std::int32_t game, const char* overlay, int maxRetraces,
                                                     FragmentEntryFunction entry) {
    ChooseThroughTheScreens(game, overlay, entry, maxRetraces);
    EXPECT_EQ(sFrontEndRuns, 2) << "the front end chose once and was left from its mode menu";
}

// Drives the real front end until it picks the given game for computer players, and returns the
// played mask it set, so a caller can check that it did not change.
std::uint16_t MgWiringTest::ChooseThroughTheScreens(std::int32_t game, const char* overlay, FragmentEntryFunction entry,
                                                    int maxRetraces) {
    FrontEndTables tables;
    // The games in a line, each one's neighbours the games before and after it: the computer's walk
    // by the nearest number never meets a tie.
    for (std::int32_t g = 0; g < MG_GAME_COUNT; ++g) {
        // The ends point at themselves: game 0 has 0 before it and 1 after it.
        const auto before = static_cast<std::uint8_t>(std::max(g - 1, 0));
        const auto after = static_cast<std::uint8_t>(std::min(g + 1, MG_GAME_COUNT - 1));
        const std::uint8_t nav[4] = {before, after, before, after};
        std::memcpy(gMgSelectNav[g], nav, sizeof nav);
    }
    // Clears only the wanted game's bit, so that it is the one game left to choose. For game 3
    // that is bit 3, value 8.
    const auto played = static_cast<std::uint16_t>(MG_ALL_GAMES_PLAYED & ~(1u << game));
    gMgSession.played = played;
    // Must be zero before the dispatch, because the pad function below decides by this count
    // whether to enter the mode menu or leave it.
    sFrontEndRuns = 0;
    mOverlays.Link(overlay, entry);
    mOverlays.Link(MG_FRONT_END_NAME, &CountedFrontEnd);
    // A press every 40 reads, by the screen the front end shows; none while a game runs.
    ScriptedPads pads(
        {},
        [](std::size_t read) {
            const MgSelectState& s = gMgSelectState;
            // With no select screen there is no session to look at, so this test has to come
            // before the phases. Pressing on one read in 40 also gives each press a release.
            if (gMgSelect == nullptr || read % 40 != 0) {
                return Port1(0);
            }
            switch (s.phase) {
            case MG_SELECT_MODE_MENU:
                return Port1(sFrontEndRuns == 1 ? kMgButtonA : kMgButtonB);
            case MG_SELECT_PLAYER_ENTRY:
                // Player one is toggled off with A while set as human. After that the cursor is
                // moved down from its first entry and A confirms, which leaves nobody playing.
                if ((s.session->humans & 1) != 0) {
                    return Port1(kMgButtonA);
                }
                return Port1(s.playerEntry.cursor == 0 ? kMgButtonDown : kMgButtonA);
            case MG_SELECT_LEVEL_MENU:
                return Port1(kMgButtonA);
            default:
                return Port1(0);
            }
        },
        static_cast<std::size_t>(maxRetraces));
    Dispatch(0, maxRetraces);
    // The neighbour table is a global and is cleared for the tests that follow.
    std::memset(gMgSelectNav, 0, sizeof gMgSelectNav);
    EXPECT_EQ(gMgSession.humans, 0) << "nobody played";
    EXPECT_EQ(gMgSession.kind, 0) << "a single game";
    EXPECT_EQ(gMgSession.game, game);
    EXPECT_EQ(gMgSelectState.result, MG_NUMBER_END);
    EXPECT_EQ(gMgSelect, nullptr);
    return played;
}

// Plays a game for computers with a small set of results data in the ROM, and counts at how many
// pad reads the game was playing and at how many of those the results font was loaded. The caller
// judges the two numbers.
MgWiringTest::FontReads MgWiringTest::PlayWithResultsFont(std::int32_t game, const std::function<bool()>& playing,
                                                         int maxRetraces) {
    constexpr std::int32_t kResultsFont = 16;
    mRom.Put(0x437750, ArchiveFile(std::vector<Bytes>(6, Bytes(64, 1)), 0));
    mRom.Put(0x446E30, Bytes(16, 0));
    // Each results layout a group holding one text part, in font number 5 (id 16).
    Bytes layout(16 + 4 + 36 + 4, 0);
    PutBe16(layout, 0, 16);
    PutBe16(layout, 16, 1);
    PutBe16(layout, 20, 19);
    PutBe32(layout, 36, 5);
    std::vector<std::pair<std::size_t, Bytes>> layouts;
    for (int i = 0; i < MG_RESULT_LAYOUTS; ++i) {
        // The layouts sit at consecutive archive indices from the first results layout; the
        // indices below it have no entry of their own.
        layouts.emplace_back(MG_RESULT_FIRST_LAYOUT + i, layout);
    }
    Bytes table(ROM_ASSET_TABLE_ROM_END - ROM_ASSET_TABLE_ROM_START, 0);
    // Entries are four bytes, so this fills entry 3 with the place the archive was put at. The
    // others stay zero.
    PutBe32(table, 4 * 3, mRom.Add(SparseArchive(MG_RESULT_FIRST_LAYOUT + MG_RESULT_LAYOUTS, layouts, Bytes{})));
    mRom.Put(ROM_ASSET_TABLE_ROM_START, table);

    ChooseGameOfComputers(game, 0, 2);
    // The pad function adds to these during the session and the test reads them after it, so they
    // are atomic.
    std::atomic<int> during{0}, withFont{0};
    ScriptedPads pads(
        {},
        [&](std::size_t) {
            if (playing()) {
                during += 1;
                withFont += Text_IsFontLoaded(kResultsFont);
            }
            return Port1(0);
        },
        static_cast<std::size_t>(maxRetraces) * 2);
    // Dispatch is not used, because the asset table has to be loaded on the game thread before the
    // session starts. The heap check is therefore left out here.
    OnGameThread(
        [] {
            Pad_Init();
            RomAssetTable_Load();
            MgSession_Dispatch(0);
        },
        maxRetraces);
    // The table of archives empty again, as the other tests of the process find it.
    mRom.Put(ROM_ASSET_TABLE_ROM_START, Bytes(table.size(), 0));
    // Clearing the ROM is not enough; loading again brings the table in memory back in step with
    // it.
    OnGameThread([] { RomAssetTable_Load(); });
    return FontReads{during.load(), withFont.load()};
}

// Fills the table by assigning the overlay to its slot, then looks up each address. An address
// between two callbacks must give 0, so a lookup that settles for the nearest entry would fail.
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
    // The tables have to be installed first, as this call is what binds them.
    Port_FragmentAssignSlot(slot, romStart);
    for (const MgCodeAddress& c : expected) {
        EXPECT_EQ(Port_CodeAddressToHost(c.address), reinterpret_cast<std::uintptr_t>(c.callback))
            << std::hex << c.address;
    }
    EXPECT_EQ(Port_CodeAddressToHost(between), 0u) << "no callback there";
    // The installed tables are a local variable, so they must be taken out before this function
    // returns. The interface is removed only if it was installed here.
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    if (ownInterface) {
        Port_InstallGameInterface(nullptr);
    }
}

void ExpectCallbacksReached(const MgCallbackTable& game, std::uint32_t slot, std::uint32_t romStart,
                            const std::vector<std::uint32_t>& addresses, const std::vector<GameFunction>& callbacks,
                            std::uint32_t between) {
    // Both lengths are checked before the copy, which would otherwise write past the game's
    // address table or read past the callbacks.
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
    // The addresses and the ROM start go back to zero, so later tests do not find these made-up
    // values.
    std::fill(game.addresses, game.addresses + game.count, 0u);
}

} // namespace KorvaneTest
