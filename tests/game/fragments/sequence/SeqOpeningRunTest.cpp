// The opening run through the program's registry on the engine core, over scene tables of the
// test's own: eight box-wiped scenes with a five-frame idle loop and a ten-frame scene, skipped by
// A, B or Start only after the opening frames.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Fragments.h"
#include "game/core/Pads.h"
#include "game/fragments/sequence/SeqOpening.h"
#include "game/fragments/sequence/Sequence.h"
#include "game/graphics/ModelLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Frames of one scene with these rows: 6 opening (five idle frames, the switch), 10 of the scene
// animation, 4 closing, the frame that sees it closed, and the nine-frame delay.
constexpr std::size_t kSceneFrames = 30;
constexpr std::size_t kLastSceneFrames = 16;
constexpr std::size_t kOpeningFrames = 16;
// The lists of the opening's frames follow the screen's own first list.
constexpr std::size_t kScreenLists = 1;

void PutRow(std::int32_t scene) {
    std::uint8_t* r = gSeqOpeningSteps[scene];
    std::fill(r, r + SEQ_OPENING_STEP_BYTES, 0);
    r[1] = static_cast<std::uint8_t>(scene + 1); // species
    r[SEQ_STEP_SWITCH_COUNT] = 5;
    r[SEQ_STEP_END_COUNT] = 10;
    r[SEQ_STEP_WIPE_STYLE] = SEQ_WIPE_BOX;
    r[SEQ_STEP_WIPE_START] = SEQ_WIPE_START_OPENING;
    r[SEQ_STEP_WIPE_OPENED] = SEQ_WIPE_OPEN;
    r[SEQ_STEP_WIPE_CLOSE] = SEQ_WIPE_START_CLOSING;
    r[SEQ_STEP_WIPE_CLOSED] = SEQ_WIPE_CLOSED;
    // A panel of 320 x 240 at (160, 120), big-endian.
    const std::int16_t panel[7] = {320, 320, 240, 160, 120, 200, 440};
    for (int i = 0; i < 7; ++i) {
        gSeqOpeningPanels[scene][2 * i] = static_cast<std::uint8_t>(panel[i] >> 8);
        gSeqOpeningPanels[scene][2 * i + 1] = static_cast<std::uint8_t>(panel[i]);
    }
}

class OpeningRun : public ModeTest {
  protected:
    OpeningRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(SEQ_NAME, gSequenceFragment.entry);
        for (int s = 0; s < SEQ_OPENING_SCENES; ++s) PutRow(s);
        Pad_ResetForTests();
    }
    ~OpeningRun() override {
        Pad_ResetForTests();
        std::fill(&gSeqOpeningSteps[0][0], &gSeqOpeningSteps[0][0] + sizeof gSeqOpeningSteps, 0);
        std::fill(&gSeqOpeningPanels[0][0], &gSeqOpeningPanels[0][0] + sizeof gSeqOpeningPanels, 0);
        gSeqOpening = SeqOpening{};
    }

    // The run with the pads; the frames shown.
    std::size_t Run(std::vector<PadFrame> frames, std::size_t* reads) {
        ScriptedPads pads(std::move(frames));
        OnGameThread([] {
            Pad_Init();
            ModelLoader_StartThread();
            EXPECT_EQ(Fragment_RunNamed(SEQ_NAME, SEQ_MODE_OPENING, nullptr), 0u);
            ModelLoader_StopThreadForTests();
        });
        *reads = pads.Reads();
        const std::vector<std::string> events = Events();
        return static_cast<std::size_t>(
            std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("list", 0) == 0; }));
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(OpeningRun, TheLastSceneEndsAtItsEndCountWithTheLongClosingAndNeverClosesItsPanel) {
    std::size_t reads = 0;
    const std::size_t drawn = Run(std::vector<PadFrame>(400, Port1(0)), &reads);
    const std::size_t main = 7 * kSceneFrames + kLastSceneFrames;
    EXPECT_EQ(reads, kOpeningFrames + main);
    EXPECT_EQ(drawn, kScreenLists + kOpeningFrames + main + 44);
    EXPECT_EQ(gSeqOpening.scene, 7);
    EXPECT_EQ(gSeqOpening.step, 5);
    EXPECT_EQ(gSeqOpening.wipeState, SEQ_WIPE_OPEN);
    EXPECT_EQ(gSeqOpening.skipped, 0);
}

TEST_F(OpeningRun, SkipButtonsCountOnlyAfterTheOpeningFrames) {
    for (const std::uint16_t button : {PAD_BUTTON_A, PAD_BUTTON_B, PAD_BUTTON_START}) {
        SCOPED_TRACE(button);
        ClearEvents();
        std::vector<PadFrame> frames(400, Port1(0));
        frames[3] = Port1(button); // during the fade-in: nothing
        frames[kOpeningFrames + 39] = Port1(button);
        std::size_t reads = 0;
        const std::size_t drawn = Run(frames, &reads);
        EXPECT_EQ(reads, kOpeningFrames + 40);
        EXPECT_EQ(drawn, kScreenLists + kOpeningFrames + 40 + 10) << "the short closing";
        EXPECT_EQ(gSeqOpening.skipped, 1);
        EXPECT_EQ(gSeqOpening.scene, 1) << "ten frames into the second scene";
    }
}

} // namespace
} // namespace KorvaneTest
