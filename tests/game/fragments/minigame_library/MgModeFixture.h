#pragma once

// A mini-game as the program reaches it: the mode's dispatcher on the running engine core, the
// overlay's own registry entry, every other overlay a scripted test function and the controllers
// scripted.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Heap.h"
#include "game/core/MgSession.h"
#include "game/core/Pads.h"

#include <cstdint>
#include <cstring>

namespace KorvaneTest {

class MgModeTest : public ModeTest {
  protected:
    MgModeTest(const char* overlay, FragmentEntryFunction entry) {
        std::memset(&gMgSession, 0, sizeof gMgSession);
        mOverlays.Link(overlay, entry);
    }
    ~MgModeTest() override {
        MgSession_SetDemoIndex(0);
        Pad_ResetForTests();
    }

    // The mode entered from the front end, which picks the game for four computer players and,
    // once it is back, leaves the mode. Nobody presses anything: without a human player the
    // library's screens move on by themselves, and the after-game menu's cursor starts on leaving.
    // The series values an earlier series left are reset after the single game.
    void PlayForComputers(std::int32_t game) {
        ScriptedPads pads({});
        int frontEndRuns = 0;
        mOverlays.OnRun("fragment63", [&frontEndRuns, game](std::uint32_t, void* pointer) -> std::uint32_t {
            auto* session = static_cast<MgSession*>(pointer);
            if (frontEndRuns++ != 0) {
                return MG_NUMBER_END;
            }
            session->humans = 0;
            session->goal = 3;
            for (MgScore& score : session->entries) {
                score.tokens = 2;
                score.flags = MG_FLAG_LEADER;
            }
            return static_cast<std::uint32_t>(game);
        });
        OnGameThread(
            [] {
                Pad_Init();
                MgSession_Dispatch(0);
            },
            40000);
        EXPECT_EQ(frontEndRuns, 2) << "back to the front end once";
        EXPECT_EQ(gMgSession.goal, 7);
        for (const MgScore& score : gMgSession.entries) {
            EXPECT_EQ(score.tokens, 0);
            EXPECT_EQ(score.flags & MG_FLAG_LEADER, 0);
        }
    }

    // The dispatcher's run from the start given; the heap's free bytes are the same after it.
    void Dispatch(std::int32_t start, int maxRetraces = 20000) {
        std::int32_t change = -1;
        OnGameThread(
            [start, &change] {
                Pad_Init();
                const std::int32_t before = Heap_GetFreeBytes();
                MgSession_Dispatch(start);
                change = Heap_GetFreeBytes() - before;
            },
            maxRetraces);
        EXPECT_EQ(change, 0);
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

} // namespace KorvaneTest
