// The introduction and the tier notice run through the program's registry on the engine core with
// scripted controllers: R visits the rules viewer only once the message is out, A and R in one
// frame still visit it before the screen closes, and the notice saves its tier before it waits
// for A.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/fragments/sequence/SeqIntro.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

class SeqModeRun : public ModeTest {
  protected:
    SeqModeRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(SEQ_NAME, gSequenceFragment.entry);
        Pad_ResetForTests();
    }
    ~SeqModeRun() override {
        Pad_ResetForTests();
        gSeqIntro = SeqIntro{};
        gSeqNotice = SeqNotice{};
    }

    // The mode run with the pads; the pad reads. The progress counters after go to counters.
    std::size_t Run(std::uint32_t mode, void* argument, std::vector<PadFrame> frames, std::uint8_t* counters = nullptr) {
        ScriptedPads pads(std::move(frames));
        RunGame([&] {
            Heap_PushTag(GAME_TAG('G', 'A', 'M', 'E'));
            Pad_Init();
            EXPECT_EQ(Fragment_RunNamed(SEQ_NAME, mode, argument), 0u);
            if (counters != nullptr) {
                Save_EnsureBankLoaded(3);
                Save_GetProgressCounters(counters);
            }
            Heap_PopTag(GAME_TAG('G', 'A', 'M', 'E'));
        }, kScheduler | kVideo, 10000);
        return pads.Reads();
    }

    std::size_t ViewerRuns() const {
        const std::vector<std::string> log = Log();
        return static_cast<std::size_t>(std::count(log.begin(), log.end(), std::string("fragment83 1536")));
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

// With no message the typing ends on its first frame: 21 waiting, 7 sliding, 21 waiting, 1 typing.
constexpr std::size_t kIntroWaitFrame = 21 + 7 + 21 + 1;

TEST_F(SeqModeRun, IntroVisitsTheRulesOnlyOnceWaitingAndClosesAfterOneMoreFrame) {
    std::vector<PadFrame> frames(200, Port1(0));
    // Before the wait R and A do nothing.
    for (const std::size_t at : {std::size_t{5}, std::size_t{30}, std::size_t{45}}) {
        frames[at] = Port1(PAD_BUTTON_R);
        frames[at + 2] = Port1(PAD_BUTTON_A);
    }
    frames[kIntroWaitFrame + 3] = Port1(PAD_BUTTON_R);
    frames[kIntroWaitFrame + 10] = Port1(PAD_BUTTON_A | PAD_BUTTON_R);
    const std::size_t reads = Run(SEQ_MODE_INTRO, nullptr, frames);
    EXPECT_EQ(ViewerRuns(), 2u);
    EXPECT_EQ(reads, kIntroWaitFrame + 12) << "the visit of the closing frame, then one more frame";
    EXPECT_EQ(gSeqIntro.state, 4);
    EXPECT_EQ(gSeqIntro.running, 0);
}

TEST_F(SeqModeRun, NoticeSavesTheTierAndWaitsSixtyFramesBeforeA) {
    // 16 waiting, 9 sliding in, 86 flashing, then 60 before A counts.
    constexpr std::size_t kWaitFrame = 16 + 9 + 86;
    std::vector<PadFrame> frames(400, Port1(0));
    for (const std::size_t at : {std::size_t{20}, std::size_t{100}, kWaitFrame + 30}) frames[at] = Port1(PAD_BUTTON_A);
    frames[kWaitFrame + 60] = Port1(PAD_BUTTON_A);
    std::uint8_t counters[SAVE_PROGRESS_COUNTERS_SIZE] = {};
    const std::size_t reads = Run(SEQ_MODE_NOTICE, reinterpret_cast<void*>(std::uintptr_t{1}), frames, counters);
    EXPECT_EQ(reads, kWaitFrame + 61 + 8 + 13) << "A, 8 frames sliding out, 13 after";
    EXPECT_EQ(counters[0], 2) << "tier 2 presented";
    EXPECT_EQ(gSeqNotice.leaving, 1);
}

} // namespace
} // namespace KorvaneTest
