// Nothing grows with play time: one test a row, each row a mode played by its own fixture for rounds
// one after the other inside one game thread, as a person plays for hours, with the fixture's
// recorders cleared after every round (the engine fixture's record of frames kept off). After each
// round the game heap's free bytes are those after the first; after the last, the host's heap bytes
// (where a sanitizer counts them), the process's descriptors and its threads are those after the
// third, within a small margin; and the render targets' forget queue, which no renderer drains
// here, has stayed within its bound all along. Four rounds a row; KORVANE_TEST_DEPTH=<n> plays n
// times as many.
//
// The rows: the demos of mini-games 1, 3, 4, 6, 8 and 11, played by their four computers; the quiz's
// tie-break of two computers; the present scene from the epilogue; the mobile commit moving a
// battle record and a rule set off the cartridge and back; whole battles in one runtime, each with
// its rules' thread; handheld tower runs played to a picture and quit from the emulator's menu.

#include "../fragments/battle/BattleFixture.h"
#include "../fragments/lumo_tower_emulator/tower/LumoTowerRunFixture.h"
#include "../fragments/minigame_01/Mg01PlayerPath.h"
#include "../fragments/minigame_03/Mg03PlayerPath.h"
#include "../fragments/minigame_04/Mg04PlayerPath.h"
#include "../fragments/minigame_06/Mg06PlayerPath.h"
#include "../fragments/minigame_08/Mg08PlayerPath.h"
#include "../fragments/minigame_11/Mg11TableSet.h"
#include "../fragments/mobile_velodra/MobileStoresFixture.h"
#include "../fragments/present_scene/PresentModeFixture.h"
#include "../fragments/zantrel_quiz/QuizWiringFixture.h"

#include "game/cartlink/CartlinkKinds.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"
#include "game/fragments/battle/BattleLoop.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoRunner.h"
#include "game/fragments/minigame_11/Minigame11.h"
#include "game/fragments/mobile_velodra/MobileVelodra.h"
#include "game/fragments/zantrel_quiz/Quiz.h"

#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/RenderTargets.h"

#include "port/runtime/RuntimeTesting.h"

#include "support/CaseCount.h"
#include "support/GameThreadHarness.h"
#include "support/HostResources.h"
#include "support/LoadScaledDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace KorvaneTest {
namespace {

// What the process holds, taken on the game thread after a round.
struct SoakLevel {
    std::int32_t heapFree = 0;
    std::size_t hostBytes = 0;
    std::size_t descriptors = 0;
    std::size_t threads = 0;
    std::size_t forgetQueue = 0;

    // Counted once the threads have stopped changing, as the host threads of game threads destroyed
    // just before are still on their way out with what they free as they go; the host bytes are the
    // middle of counts over a few milliseconds, as another thread's buffer may be between its free
    // and its allocation again at one count.
    static SoakLevel Now() {
        SettleThreads();
        SoakLevel level{Heap_GetFreeBytes(), 0, OpenDescriptors(), ProcessThreads(),
                        Orro::ForgetQueueLengthForTests()};
        std::vector<std::size_t> bytes;
        bytes.reserve(kCountsMax);
        const auto until = std::chrono::steady_clock::now() + ScaledByLoad(std::chrono::milliseconds(10));
        while (std::chrono::steady_clock::now() < until && bytes.size() < kCountsMax) {
            bytes.push_back(HostHeapBytes());
            std::this_thread::yield();
        }
        std::nth_element(bytes.begin(), bytes.begin() + bytes.size() / 2, bytes.end());
        level.hostBytes = bytes[bytes.size() / 2];
        return level;
    }
    static constexpr std::size_t kCountsMax = 4096;

    // Until the game's host threads and the process's threads have not changed for a while.
    static void SettleThreads() {
        const auto quiet = ScaledByLoad(std::chrono::milliseconds(20));
        LoadScaledDeadline deadline(std::chrono::seconds(5));
        auto counts = std::pair{Port::LiveHostThreads(), ProcessThreads()};
        auto since = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - since < quiet && !deadline.Passed()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::pair{Port::LiveHostThreads(), ProcessThreads()};
            if (now != counts) {
                counts = now;
                since = std::chrono::steady_clock::now();
            }
        }
    }
};

// Host bytes that come and go between two rounds without growing: another thread's string or two at
// the moment of the count. The host record of a thread created again, kept for good (some 300 bytes
// a battle, 900 a tower run), is more.
constexpr std::size_t kSoakHostBytesMargin = 128;

// Called on the game thread after every round, once the round's checks are done and the fixture's
// recorders cleared.
using SoakEndOfRound = std::function<void()>;

// ---- The rows ------------------------------------------------------------------------------------

// A mini-game's demo played by its four computers, left by controller 1 once they have played
// kDemoReads controller reads, or at its own end.
struct SoakedMgGame {
    const char* overlay;
    FragmentEntryFunction entry;
    // The front end's demo after this index is the game's.
    std::int32_t demoIndex;
    std::unique_ptr<MgGameData> (*install)(ScriptedOverlays& overlays);
    std::int32_t (*outcome)();
};

constexpr std::size_t kDemoReads = 300;

template <SoakedMgGame (*kGame)()>
class SoakedMgDemos : public MgWiringTest {
  protected:
    SoakedMgDemos() : MgWiringTest(kGame().overlay, kGame().entry), mData(kGame().install(mOverlays)) {}

    void PlayRounds(int rounds, const SoakEndOfRound& endOfRound) {
        const SoakedMgGame game = kGame();
        std::atomic<std::size_t> roundStart{0};
        ScriptedPads pads(
            {},
            [&roundStart](std::size_t read) {
                return Port1(read - roundStart >= kDemoReads ? kMgButtonA : 0);
            },
            static_cast<std::size_t>(rounds) * 4 * kDemoReads);
        OnGameThread(
            [&] {
                Pad_Init();
                for (int round = 0; round < rounds; ++round) {
                    SCOPED_TRACE(round);
                    roundStart = pads.Reads();
                    MgSession_SetDemoIndex(game.demoIndex);
                    MgSession_Dispatch(1);
                    EXPECT_EQ(game.outcome(), MG_OUTCOME_DEMO_ENDED);
                    EXPECT_GE(pads.Reads() - roundStart, kDemoReads) << "the computers played";
                    mOverlays.Clear();
                    endOfRound();
                }
            },
            rounds * 4 * static_cast<int>(kDemoReads));
    }

    std::unique_ptr<MgGameData> mData;
};

SoakedMgGame SoakGameOf(const MgPlayerPath& path, std::int32_t demoIndex) {
    return {path.overlay, path.entry, demoIndex, path.install, path.outcome};
}

// Mini-game 11's table set, held as the paths' rows hold theirs.
struct SoakedMg11Data : MgGameData {
    Mg11TableSet tables;
};

SoakedMgGame SoakMg01Game() {
    return SoakGameOf(Mg01PlayerPath(), 11);
}
SoakedMgGame SoakMg03Game() {
    return SoakGameOf(Mg03PlayerPath(), 1);
}
SoakedMgGame SoakMg04Game() {
    return SoakGameOf(Mg04PlayerPath(), 2);
}
SoakedMgGame SoakMg06Game() {
    return SoakGameOf(Mg06PlayerPath(), 3);
}
SoakedMgGame SoakMg08Game() {
    return SoakGameOf(Mg08PlayerPath(), 6);
}
SoakedMgGame SoakMg11Game() {
    return {
        CATCH_NAME, gMinigame11Fragment.entry, 10,
        [](ScriptedOverlays&) -> std::unique_ptr<MgGameData> { return std::make_unique<SoakedMg11Data>(); },
        [] { return gCatchWork.outcome; }};
}

struct SoakedMg01 : SoakedMgDemos<&SoakMg01Game> {
    static constexpr const char* kName = "SpinningTops";
};
struct SoakedMg03 : SoakedMgDemos<&SoakMg03Game> {
    static constexpr const char* kName = "EggGame";
};
struct SoakedMg04 : SoakedMgDemos<&SoakMg04Game> {
    static constexpr const char* kName = "BallGame";
};
struct SoakedMg06 : SoakedMgDemos<&SoakMg06Game> {
    static constexpr const char* kName = "Footrace";
};
struct SoakedMg08 : SoakedMgDemos<&SoakMg08Game> {
    static constexpr const char* kName = "FourLaneRace";
};
struct SoakedMg11 : SoakedMgDemos<&SoakMg11Game> {
    static constexpr const char* kName = "Catch";
};

// A series game of computers ending with players 1 and 3 tied: their tie-break is played out and its
// winner alone keeps the lead.
struct SoakedTieBreak : QuizWiring {
    static constexpr const char* kName = "QuizTieBreak";

    void PlayRounds(int rounds, const SoakEndOfRound& endOfRound) {
        AddRaceTables();
        ScriptedPads pads({});
        ChooseASeriesGameThatEndsTied(0);
        Play(
            [&] {
                for (int round = 0; round < rounds; ++round) {
                    SCOPED_TRACE(round);
                    mFrontEndRuns = 0;
                    mOverlays.Script("fragment54", {2});
                    MgSession_Dispatch(0);
                    EXPECT_EQ(gQuiz.mode, QUIZ_MODE_TIE_BREAK);
                    EXPECT_EQ(gQuiz.cancelled, 0) << "played out";
                    const int winner = gQuizRequest.answer;
                    EXPECT_TRUE(winner == 1 || winner == 3) << winner;
                    EXPECT_EQ(gQuiz.players[winner & 3].score, 1);
                    EXPECT_EQ(mFrontEndRuns, 2);
                    mOverlays.Clear();
                    endOfRound();
                }
            },
            4000 * rounds);
    }
};

// The epilogue of a first round's match plays the present through, A taking its messages, and saves
// it.
struct SoakedPresent : PresentMode {
    static constexpr const char* kName = "Present";

    void PlayRounds(int rounds, const SoakEndOfRound& endOfRound) {
        PlayTheScene();
        ScriptedPads pads(
            {}, [](std::size_t read) { return Port1(read % 10 == 0 ? 0x8000 : 0); },
            3000 * static_cast<std::size_t>(rounds));
        OnGameThread(
            [&] {
                Pad_Init();
                for (int round = 0; round < rounds; ++round) {
                    SCOPED_TRACE(round);
                    EXPECT_EQ(PlayEpilogue(0), (Saved{1, 1, 1}));
                    EXPECT_EQ(gPresent.species, 83);
                    EXPECT_EQ(std::count(sHeard.begin(), sHeard.end(), "cue 2"), 3) << "three messages";
                    EXPECT_NE(std::find(sHeard.begin(), sHeard.end(), "song 87"), sHeard.end());
                    sHeard.clear();
                    sHeard.shrink_to_fit();
                    mOverlays.Clear();
                    endOfRound();
                }
            },
            6000 * rounds);
    }
};

// A battle record and a rule set moved off the cartridge into the own save and saved, then moved
// back and saved again: the game's save on the host's flash chip and its file, the mobile file and
// the cartridge's RAM written twice a round.
struct SoakedMobileCommit : MobileCommitOnDisk {
    static constexpr const char* kName = "MobileCommit";

    void PlayRounds(int rounds, const SoakEndOfRound& endOfRound) {
        GameThreadHarness harness;
        harness.AddThread(6, 20, [&](GameThreadHarness&) {
            auto& s = gMobileWork.stores;
            for (int round = 0; round < rounds; ++round) {
                SCOPED_TRACE(round);
                if (round > 0) {
                    MoveFirst(s.cartRecords, s.cartRules, s.ownRecords, s.ownRules);
                }
                Commit(-1);
                ExpectSaved(2);
                MoveFirst(s.ownRecords, s.ownRules, s.cartRecords, s.cartRules);
                Commit(-1);
                ExpectSaved(3);
                // The accessory's record of every transfer, memory and all.
                for (auto& transfers : Faults().transfers) {
                    transfers = std::vector<AccessoryFaults::Transfer>();
                }
                endOfRound();
            }
        });
        harness.Run(Start(0));
        EXPECT_TRUE(harness.WaitUntilEnded());
    }

    // The save ended with nothing left to save and the cartridge holding that many records.
    static void ExpectSaved(std::int32_t onCartridge) {
        EXPECT_EQ(gMobileWork.saving, 0);
        EXPECT_EQ(MobileVelodra_HasChanges(&gMobileWork), 0);
        EXPECT_EQ(Cartlink_GetAreaEntryCount(MOBILE_KIND_CART_RECORDS, 0, 0), onCartridge);
    }
};

// A whole battle of three turns each time: the rules' thread created for it plays the turns and the
// loop shows them and leaves.
struct SoakedBattles : BattleTest {
    static constexpr const char* kName = "Battles";
    static constexpr int kTurns = 3;

    void PlayRounds(int rounds, const SoakEndOfRound& endOfRound) {
        PrepareSides();
        CommandAtOnce();
        RulesForTurns(kTurns);
        RunBattles(rounds, [&](int battle) {
            SCOPED_TRACE(battle);
            EXPECT_EQ(mTurns, kTurns);
            EXPECT_EQ(Lines(mLog, "battle"), (std::vector<std::string>{"battle start", "battle end"}));
            EXPECT_EQ(gBattle.phase, BATTLE_PHASE_EXIT);
            mTurns = 0;
            mLog.clear();
            mLog.shrink_to_fit();
            PrepareSides();
            endOfRound();
        });
    }
};

// The handheld tower's emulator run on a cartridge with its table, to a picture, and quit from its
// menu: its three threads and the save written back, a run each round.
struct SoakedTower : LumoTowerRunTest {
    static constexpr const char* kName = "TowerRuns";

    void PlayRounds(int rounds, const SoakEndOfRound& endOfRound) {
        Plug(0, MakeCartridge(Runnable(2, 8, 5).WithTable()));
        ControllerServer controllers;
        RunGame(
            [&] {
                Pad_Init();
                for (int round = 0; round < rounds; ++round) {
                    SCOPED_TRACE(round);
                    const Outcome run = RunTower(0, 0x0100, [] {
                        if (gLumoRunner.phase == LUMO_PHASE_RUN && gLumoCore.framesSinceReset >= 70 &&
                            gLumoRunner.menuState == LUMO_MENU_CLOSED) {
                            gLumoRunner.menuState = LUMO_MENU_QUIT;
                        }
                    });
                    EXPECT_EQ(run.result, LUMO_RESULT_OK);
                    EXPECT_EQ(run.phases.back(), LUMO_PHASE_ENDED) << "quit from the menu";
                    mFake.Take();
                    endOfRound();
                }
            },
            kScheduler | kVideo, 3000 * rounds);
    }
};

// ---- The soak ------------------------------------------------------------------------------------

template <typename Row>
class Soak : public Row {
  protected:
    // Four rounds a row: three to settle, a fourth compared with the third.
    static constexpr int kRounds = 4;

    void PlayAndExpectLevel() {
        if constexpr (std::is_base_of_v<EngineTest, Row>) {
            // The test's thread, as the host's main thread, would take memory for the record at any
            // moment, the counts' among them.
            this->RecordFrames(false);
        }
        // The queue starts as full as a stretch without a textured draw leaves it: its filling up to
        // the bound is no growth of the rounds.
        static std::uint8_t sForgotten[Orro::kForgetQueueBound * 2];
        for (std::size_t i = 0; i < Orro::kForgetQueueBound; ++i) {
            Port_RttForget(&sForgotten[2 * i], 1);
        }
        const int rounds = CaseCount(kRounds);
        // Room for every round's level at once: the record must not grow between the counts.
        std::vector<SoakLevel> levels;
        levels.reserve(static_cast<std::size_t>(rounds));
        this->PlayRounds(rounds, [&levels] { levels.push_back(SoakLevel::Now()); });
        ASSERT_EQ(levels.size(), static_cast<std::size_t>(rounds)) << "every round played";
        const SoakLevel& third = levels[2];
        const SoakLevel& last = levels.back();
        for (std::size_t round = 0; round < levels.size(); ++round) {
            EXPECT_EQ(levels[round].heapFree, levels[0].heapFree) << "the game heap after round " << round;
            EXPECT_LE(levels[round].forgetQueue, Orro::kForgetQueueBound)
                << "the forget queue after round " << round;
        }
        if (HostHeapBytesCounted()) {
            const std::size_t moved =
                std::max(last.hostBytes, third.hostBytes) - std::min(last.hostBytes, third.hostBytes);
            EXPECT_LE(moved, kSoakHostBytesMargin)
                << "host bytes after round 3: " << third.hostBytes << ", after round " << levels.size()
                << ": " << last.hostBytes;
        }
        EXPECT_EQ(last.descriptors, third.descriptors) << "descriptors";
        EXPECT_EQ(last.threads, third.threads) << "threads";
    }
};

using SoakRows =
    ::testing::Types<SoakedMg01, SoakedMg03, SoakedMg04, SoakedMg06, SoakedMg08, SoakedMg11, SoakedTieBreak,
                     SoakedPresent, SoakedMobileCommit, SoakedBattles, SoakedTower>;

struct SoakRowName {
    template <typename Row>
    static std::string GetName(int) {
        return Row::kName;
    }
};

TYPED_TEST_SUITE(Soak, SoakRows, SoakRowName);

TYPED_TEST(Soak, TheHeapHostBytesDescriptorsAndThreadsStayLevel) {
    this->PlayAndExpectLevel();
}

} // namespace
} // namespace KorvaneTest
