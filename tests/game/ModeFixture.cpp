/*
 * Runs single mode handlers on the engine core with scripted overlays in place of the real ones.
 * The constructor resets the game flow, installs the test's application entries and gives
 * fragment20 an action fed from two queues, which ScriptRounds fills before a turn. Turn goes
 * through OnGameThread, which wraps its body in a heap mark and checks that nothing is left
 * behind. The free functions help provoke failures: flash devices that refuse one direction, and a
 * heap filled to a chosen rest.
 */
#include "ModeFixture.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/Dma.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/MatchSession.h"
#include "game/core/ModeHandlers.h"

#include "port/runtime/SaveDevices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {

// The names run from fragment1 to fragment88 in order, so ScriptedOverlays, which numbers slots
// from 1, puts fragmentN into slot N.
std::vector<std::string> ModeTest::ModeOverlays() {
    std::vector<std::string> names;
    for (int i = 1; i <= 88; ++i) {
        names.push_back("fragment" + std::to_string(i));
    }
    return names;
}

ModeTest::ModeTest() {
    // No audio thread sends the commands the modes queue: each test starts with an empty ring.
    Audio_ResetCmdQueue();
    GameFlow_ResetForTests();
    GameFlow_ResetHandlersForTests();
    InstallApplication();
    // Mode 1 takes the next line-up and writes it to the round record; any other mode takes the
    // next result. With an empty queue the record stays untouched or the result is 0, so a test
    // scripts just the rounds it cares about.
    mOverlays.OnRun("fragment20", [this](std::uint32_t mode, void* pointer) -> std::uint32_t {
        auto* round = static_cast<RoundRecord*>(pointer);
        if (mode == 1) {
            if (!mLineUps.empty()) {
                round->round = mLineUps.front().first;
                round->roundCount = mLineUps.front().second;
                mLineUps.erase(mLineUps.begin());
            }
            return 0;
        }
        if (mResults.empty()) {
            return 0;
        }
        const std::int32_t r = mResults.front();
        mResults.erase(mResults.begin());
        return static_cast<std::uint32_t>(r);
    });
}

ModeTest::~ModeTest() {
    // The installed entries are a member of this fixture, so the game must let go of them before
    // the fixture is gone.
    Game_InstallApplication(nullptr);
    GameFlow_ResetHandlersForTests();
    GameFlow_ResetForTests();
    std::memset(gPlayerSlotDefaults, 0, sizeof gPlayerSlotDefaults);
    std::memset(gCupNumbers, 0, sizeof gCupNumbers);
    std::memset(gCupRooms, 0, sizeof gCupRooms);
    GameFlow_ResetCastleValuesForTests();
}

void ModeTest::InstallApplication() {
    Game_InstallApplication(&mApp);
}

void ModeTest::ScriptRounds(std::vector<std::pair<std::int16_t, std::int16_t>> lineUps,
                            std::vector<std::int32_t> results) {
    mLineUps = std::move(lineUps);
    mResults = std::move(results);
}

void ModeTest::OnGameThread(const std::function<void()>& body, int maxRetraces) {
    RunGame(
        [&] {
            Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
            // Measured after the tag is pushed, so the mark itself doesn't count as a difference.
            const std::int32_t before = Heap_GetFreeBytes();
            body();
            EXPECT_EQ(Heap_GetFreeBytes(), before) << "every mark pushed was popped";
            EXPECT_EQ(MatchSession_Get(), nullptr) << "the match record is cleared";
            Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
        },
        kScheduler | kVideo, maxRetraces);
}

std::int32_t ModeTest::Turn(std::int32_t state, std::int32_t previous) {
    std::int32_t after = 0;
    OnGameThread([&] {
        // Setting two states in a row makes the step see the second one as entered from the first.
        GameState_Set(previous);
        GameState_Set(state);
        GameMain_Step();
        after = GameState_Get();
    });
    return after;
}

const SaveFlashDevice* UnreadableFlash() {
    static const SaveFlashDevice kDevice{
        [](void* buffer, std::uint32_t firstPage, std::uint32_t count, std::int32_t write) {
            // A write argument of 0 means a read, which fails with -1; other transfers reach the
            // host's chip.
            return write == 0 ? -1 : Flash_TransferPages(buffer, firstPage, count, write);
        },
        Flash_EraseSectorOf, Port_FlashBeginBatch, Port_FlashEndBatch};
    return &kDevice;
}

const SaveFlashDevice* UnwritableFlash() {
    static const SaveFlashDevice kDevice{
        [](void* buffer, std::uint32_t firstPage, std::uint32_t count, std::int32_t write) {
            // The reverse case: reads pass through, while writes here and the erase below fail
            // with -1.
            return write != 0 ? -1 : Flash_TransferPages(buffer, firstPage, count, write);
        },
        [](std::uint32_t) { return -1; }, Port_FlashBeginBatch, Port_FlashEndBatch};
    return &kDevice;
}

void* LeaveRoom(std::int32_t room) {
    // With 5000 bytes free and room 2000, the filler is 3000 bytes. Exactly 2000 free gives null,
    // as there is nothing to fill.
    return room >= 0 && Heap_GetFreeBytes() > room
               ? Heap_Alloc(static_cast<std::uint32_t>(Heap_GetFreeBytes() - room), 1)
               : nullptr;
}

std::int32_t LeastRoom(std::int32_t high, const std::function<bool(std::int32_t)>& enough) {
    std::int32_t low = 0;
    while (low < high) {
        // For high 8 and a true least room of 5, the probes are 4 (too little), 6 and 5 (enough),
        // and the answer is 5. The middle is always below high, so high itself is never tried and
        // comes back when every probe fails.
        const std::int32_t middle = low + (high - low) / 2;
        if (enough(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

} // namespace KorvaneTest
