// The logo screen run through the program's registry: it holds the cleared picture for one second
// of console time whatever the video rate, and the deferred start-up runs on the first visit only.

#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/core/Fragments.h"
#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/fragments/logo/Logo.h"

#include "port/runtime/Timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace KorvaneTest {
namespace {

class LogoRun : public ModeTest {
  protected:
    LogoRun() {
        mRom.Put(0x446E30, Bytes(0x447D00 - 0x446E30, 0));
        mOverlays.Link(LOGO_NAME, gLogoFragment.entry);
        Pad_ResetForTests();
    }
    ~LogoRun() override {
        Pad_ResetForTests();
        Video_SetFramesPerSecondForTests(0);
    }

    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
};

TEST_F(LogoRun, HoldsOneSecondOfConsoleTimeAtEitherRate) {
    for (const std::int32_t fps : {60, 50}) {
        SCOPED_TRACE(fps);
        Video_SetFramesPerSecondForTests(fps);
        ScriptedPads pads(std::vector<PadFrame>(400, Port1(0)));
        std::uint64_t elapsed = 0;
        OnGameThread([&elapsed] {
            Pad_Init();
            const std::uint64_t start = port_osGetTime();
            EXPECT_EQ(Fragment_RunNamed(LOGO_NAME, 0, nullptr), 0u);
            elapsed = port_osGetTime() - start;
        });
        // The blank frames and both fades (27 frames of two retraces) around the second.
        EXPECT_GE(elapsed, PORT_TICKS_PER_SECOND + 50 * PORT_TICKS_PER_RETRACE);
        EXPECT_LT(elapsed, PORT_TICKS_PER_SECOND + 70 * PORT_TICKS_PER_RETRACE);
        EXPECT_GE(pads.Reads(), 16u + 2u);
    }
}

} // namespace
} // namespace KorvaneTest
