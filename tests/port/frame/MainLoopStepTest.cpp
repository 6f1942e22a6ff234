/*
 * Drives Port_MainLoopStep on a test clock and checks what a step does: it services the window
 * when that is due, shows a queued save failure, copies the deck's pads, passes the window's focus
 * to the audio and acts on the switches for key test, pad trace and autostart. A table first pins
 * the rule for when a service is due. The tests move sNow, call the step, then read the fakes'
 * call lists, the recorded boxes or the live pads. Deck, box function, save writer and pads live
 * outside the fixture, so its destructor puts them back.
 */
#include "FrameFakes.h"

#include "kit/utils/MessageBox.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/FakeControlDeck.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using FrameTest::sNow;
using KorvaneTest::ScopedEnv;

constexpr std::int64_t kMs = 1'000'000;

// A deadline of 0 leaves only the 33 ms floor. With a deadline there are two more chances: the
// last 1.5 ms before it, and the time from half a period after the previous deadline, if no
// service has run since that deadline. At speed 1 and d = 1000 ms, the previous deadline is d -
// 16,666,667 ns, so the half-period chance opens at d - 8,333,334 ns.
TEST(WindowServiceGate, FollowsTheDeadlineAndThe33MsFloor) {
    struct Case {
        const char* what;
        std::int64_t now, last, deadline;
        double speed;
        bool due;
    };
    const std::int64_t d = 1000 * kMs;
    // The rows come in pairs on either side of a limit, often 1 ns apart, so a changed comparison
    // or rounding fails by name. A last service at d - 3 ms allows another at d - 1 ms; one at
    // exactly d - 2 ms does not.
    const Case cases[] = {
        {"no deadline, 32.999 ms", 33 * kMs - 1, 0, 0, 1.0, false},
        {"no deadline, 33 ms", 33 * kMs, 0, 0, 1.0, true},
        {"1 ms before, last 3 ms before the deadline", d - kMs, d - 3 * kMs, d, 1.0, true},
        {"1 ms before, last 1 ms before the deadline", d - kMs, d - kMs - 1, d, 1.0, false},
        {"1 ms before, last exactly 2 ms before", d - kMs, d - 2 * kMs, d, 1.0, false},
        {"1.5 ms before is inside the window", d - 1'500'000, d - 3 * kMs, d, 1.0, true},
        {"1.5 ms + 1 ns before is outside it", d - 1'500'001, d - 3 * kMs, d, 1.0, false},
        {"33 ms always wins", d - kMs, d - kMs - 33 * kMs, d, 1.0, true},
        // Previous deadline d - 16,666,667; half a period is 8,333,333.
        {"half a period after the previous deadline", d - 16'666'667 + 8'333'333, d - 17 * kMs, d, 1.0, true},
        {"just before half a period", d - 16'666'667 + 8'333'332, d - 17 * kMs, d, 1.0, false},
        {"served since the previous deadline", d - 16'666'667 + 8'333'333, d - 16 * kMs, d, 1.0, false},
        // Speed 2: period trunc(16,666,667 / 2) = 8,333,333, half 4,166,666.
        {"speed 2, half a period", d - 8'333'333 + 4'166'666, d - 9 * kMs, d, 2.0, true},
        {"speed 2, one ns short", d - 8'333'333 + 4'166'665, d - 9 * kMs, d, 2.0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Port::IsWindowServiceDue(c.now, c.last, c.deadline, c.speed), c.due) << c.what;
    }
}

// Kept at file level because RecordBox is a plain function without access to the fixture. The
// constructor empties it, so the counts start at 0 in each test.
std::vector<std::string> sBoxes;
// What the game's threads do while the box waits for the user.
std::function<void()> sWhileBoxShows;
// Stores title and text as one string joined by a bar. The callback runs before this returns, so
// whatever it records or adds to the clock happens while the step is still inside the box call.
void RecordBox(const char* title, const char* text) {
    sBoxes.push_back(std::string(title) + "|" + text);
    if (sWhileBoxShows) {
        sWhileBoxShows();
    }
}

class MainLoopStep : public FrameTest::FrameFixture {
  protected:
    MainLoopStep() {
        sBoxes.clear();
        sWhileBoxShows = nullptr;
        Kit::SetMessageBoxFunction(RecordBox);
        Port::ResetSaveFileWriterForTests();
        Port::ResetPadStatesForTests();
    }
    // sWhileBoxShows may hold a lambda that refers to locals of a finished test, so it is emptied
    // here too.
    ~MainLoopStep() override {
        ControllerBridgeSetControlDeck(nullptr);
        Kit::SetMessageBoxFunction(nullptr);
        sWhileBoxShows = nullptr;
        Port::ResetSaveFileWriterForTests();
        Port::ResetPadStatesForTests();
    }
    // One step 33 ms after the last: always serviced.
    bool ServicedStep() {
        // Moving the clock by exactly the 33 ms floor makes the service due whatever the deadline
        // says.
        sNow += 33 * kMs;
        return Port_MainLoopStep();
    }
    // Counts the "events" entries of the fake window, which grow by one with each serviced step; a
    // step that is not due adds none.
    std::size_t Services() const {
        return static_cast<std::size_t>(std::count(window->calls.begin(), window->calls.end(), "events"));
    }
};

TEST_F(MainLoopStep, EndsWhenTheWindowNoLongerRunsAndServicesEvery33MsWithoutDeadline) {
    EXPECT_TRUE(ServicedStep());
    EXPECT_EQ(Services(), 1u);
    // At 32 ms the step still returns true but does no service. One more millisecond reaches the
    // floor, so the count goes from 1 to 2.
    sNow += 32 * kMs;
    EXPECT_TRUE(Port_MainLoopStep());
    EXPECT_EQ(Services(), 1u);
    sNow += kMs;
    EXPECT_TRUE(Port_MainLoopStep());
    EXPECT_EQ(Services(), 2u);

    // Even with 33 ms gone, a window that has stopped gets no further service: the step returns
    // false and the count stays at 2.
    window->mRunning = false;
    EXPECT_FALSE(ServicedStep());
    EXPECT_EQ(Services(), 2u);
}

// Each failure gets its box in its turn, also after a first one and on the last step, with advice
// only where the file was kept as it was.
TEST_F(MainLoopStep, ShowsEverySaveFailureInItsTurnWithAdviceTrueToIt) {
    // The kind WriteRefused is what brings the advice about disk space. The two failures recorded
    // without a kind show their text alone.
    Port::RecordSaveFailure("Could not finish writing /d/saves/korvane.flash: No space left on device",
                            Port::SaveFailureKind::WriteRefused);
    Port::RecordSaveFailure(
        "The boxes of the cartridge could not be saved. Move one monster out, then save again.");
    ServicedStep();
    ASSERT_EQ(sBoxes.size(), 1u) << "one box a step";
    // The first of these steps shows the second failure and the next finds the queue empty, so the
    // final list holds three boxes and not more.
    ServicedStep();
    ServicedStep();
    // The step that returns false must still show what is queued, or a failure recorded while the
    // game closes would be lost unseen.
    window->mRunning = false;
    Port::RecordSaveFailure(
        "Cannot read the Mobile Velodra file /d/x.mobile (Input/output error): it is kept.");
    EXPECT_FALSE(ServicedStep());
    EXPECT_EQ(sBoxes,
              (std::vector<std::string>{
                  "Save failed|Could not finish writing /d/saves/korvane.flash: No space left on device\n\n"
                  "Progress could not be saved to that file, which keeps what it held before. Free disk "
                  "space or restore write access, then save again.",
                  "Save failed|The boxes of the cartridge could not be saved. Move one monster out, then "
                  "save again.",
                  "Save failed|Cannot read the Mobile Velodra file /d/x.mobile (Input/output error): it is "
                  "kept.",
              }));
}

// A failure every save repeats folds into the box on screen, and into it for a few seconds after it
// closed; later, or after a save went through, it is a failure of its own again.
TEST_F(MainLoopStep, ARepeatedFailureFoldsIntoItsBoxForAFewSeconds) {
    const std::string full = "Could not finish writing /d/saves/korvane.flash: No space left on device";
    // The clock jumps 20 s while the box is up. A folding time counted from the opening of the box
    // would have run out by then, so the repeats after it show that the count starts at the close.
    sWhileBoxShows = [&] {
        Port::RecordSaveFailure(full);
        sNow += 20'000 * kMs; // the user reads the box
        Port::RecordSaveFailure(full);
    };
    Port::RecordSaveFailure(full);
    ServicedStep();
    // Emptied so that the later boxes neither record further failures nor move the clock.
    sWhileBoxShows = nullptr;
    ServicedStep();
    Port::RecordSaveFailure(full);
    // With the 33 ms of the step before, this repeat comes 4,033 ms after the box closed and still
    // folds. The one at the end of the test comes 6,000 ms after its box and does not.
    sNow += 4'000 * kMs;
    Port::RecordSaveFailure(full);
    ServicedStep();
    EXPECT_EQ(sBoxes.size(), 1u) << "folded while on screen and just after";

    Port::RecordSaveFailure("another failure");
    ServicedStep();
    ASSERT_EQ(sBoxes.size(), 2u) << "a new one is not folded";
    EXPECT_EQ(sBoxes[1], "Save failed|another failure");

    Port::RecordSaveFailure(full);
    ServicedStep();
    EXPECT_EQ(sBoxes.size(), 3u) << "the box of another failure came between";

    // No time passes between the last box and this repeat, so the success alone ends the folding.
    Port::NoteSaveSucceeded();
    Port::RecordSaveFailure(full);
    ServicedStep();
    EXPECT_EQ(sBoxes.size(), 4u) << "a save went through since";

    sNow += 6'000 * kMs;
    Port::RecordSaveFailure(full);
    ServicedStep();
    EXPECT_EQ(sBoxes.size(), 5u) << "seconds later it is a failure of its own";
}

TEST_F(MainLoopStep, WritesThePadsFromTheDeckAndKeepsThemWhenTheDeckThrows) {
    auto deck = std::make_shared<KorvaneTest::FakeControlDeck>();
    ControllerBridgeSetControlDeck(deck);
    ServicedStep();
    ControllerPad pads[kControllerPadPorts];
    Port::CopyLivePads(pads);
    // The fake deck writes port + 1 as the buttons of each port, so a swapped or skipped port
    // shows up.
    for (int port = 0; port < kControllerPadPorts; ++port) {
        EXPECT_EQ(pads[port].button, port + 1) << port;
    }

    class ThrowingDeck : public KorvaneTest::FakeControlDeck {
      public:
        // Writes one byte and then fails, like a deck that breaks off halfway. Since button is the
        // first field and the low byte comes first, the 9 reads back as button 9.
        void WriteToPad(void* pads) override {
            static_cast<std::uint8_t*>(pads)[0] = 9;
            throw std::runtime_error("device list changed");
        }
    };
    ControllerBridgeSetControlDeck(std::make_shared<ThrowingDeck>());
    // The exception must not leave the step, which still returns true. Port 0 keeps the 9 written
    // before the throw, while port 1 reads 0 and not the 2 of the step before: the deck writes
    // into cleared pads.
    EXPECT_TRUE(ServicedStep());
    Port::CopyLivePads(pads);
    EXPECT_EQ(pads[0].button, 9);
    EXPECT_EQ(pads[1].button, 0);
}

TEST_F(MainLoopStep, HandsTheFirstWindowsFocusToTheAudio) {
    hostWindows.hasWindow = true;
    hostWindows.focused = false;
    SoundSettings settings{};
    // Reads the current settings first, so that only muteInBackground changes when they are
    // stored.
    Port_GetSoundSettings(&settings);
    settings.muteInBackground = true;
    Port_SetSoundSettings(&settings);
    ServicedStep();
    EXPECT_EQ(Port_GetOutputGain(false), 0.0f);
    hostWindows.focused = true;
    ServicedStep();
    EXPECT_GT(Port_GetOutputGain(false), 0.0f);
    // The sound settings outlast the fixture; left alone, the mute would reach later tests.
    Port::ResetSoundSettings();
}

TEST_F(MainLoopStep, KeyTestPressesTheFiveKeysInTurn) {
    ScopedEnv keyTest("PORT_KEYTEST", "1");
    ControllerBridgeSetControlDeck(std::make_shared<KorvaneTest::FakeControlDeck>());
    hostWindows.hasWindow = true;
    // 680 steps of 33 ms make 22.44 s on the test clock: enough for one round of the five keys and
    // the first key of the next, which shows that the order wraps around.
    for (int step = 0; step < 680; ++step) {
        ServicedStep();
    }
    const std::vector<std::string> expected = {
        "down 82 window 7", "up 82 window 7", "down 80 window 7", "up 80 window 7",
        "down 79 window 7", "up 79 window 7", "down 81 window 7", "up 81 window 7",
        "down 27 window 7", "up 27 window 7", "down 82 window 7", "up 82 window 7",
    };
    EXPECT_EQ(hostWindows.calls, expected);
}

TEST_F(MainLoopStep, TracesPadOneOnlyWhenItChanges) {
    ScopedEnv trace("PORT_TRACE_PADS", "1");
    testing::internal::CaptureStderr();
    ServicedStep(); // no deck: nothing
    auto deck = std::make_shared<KorvaneTest::FakeControlDeck>();
    ControllerBridgeSetControlDeck(deck);
    ServicedStep();
    ServicedStep();
    ServicedStep();
    class SilentDeck : public KorvaneTest::FakeControlDeck {
      public:
        // Leaves the pads as the step hands them over. That the trace then prints 0x0000, and not
        // the earlier 0x0001, shows that they are cleared before the deck is asked.
        void WriteToPad(void*) override {}
    };
    ControllerBridgeSetControlDeck(std::make_shared<SilentDeck>());
    ServicedStep();
    ServicedStep();
    // Five steps with a deck give two lines: one for the change to 1 and one for the change back
    // to 0.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[pad] button 0x0001\n[pad] button 0x0000\n");
}

TEST_F(MainLoopStep, AutostartPressesStartOnlyInRealTimeAfterEightSeconds) {
    ControllerBridgeSetControlDeck(std::make_shared<KorvaneTest::FakeControlDeck>());
    const std::int64_t start = sNow;
    // Sets the clock from the start and not from the last call, so each row names its own time.
    // The mask 0xF000 drops the 1 that the fake deck itself writes to port 0.
    const auto buttonsAt = [&](std::int64_t elapsedMs) {
        sNow = start + elapsedMs * kMs;
        Port_MainLoopStep();
        ControllerPad pads[kControllerPadPorts];
        Port::CopyLivePads(pads);
        return static_cast<unsigned>(pads[0].button & 0xF000);
    };
    struct Case {
        const char* autoA;
        std::int64_t elapsedMs;
        unsigned buttons;
    };
    // The first evaluation notes the start; "0" is the period of 5,000 ms. Steps lie 33 ms apart
    // at least, so each one is serviced.
    const Case cases[] = {{nullptr, 0, 0},
                          {nullptr, 8'000, 0},
                          {nullptr, 10'000, 0x1000},
                          {nullptr, 10'149, 0x1000},
                          {nullptr, 10'200, 0},
                          {nullptr, 15'100, 0x1000},
                          {"1", 0, 0},
                          {"1", 20'000, 0x9000}};
    {
        ScopedEnv autostart("PORT_AUTOSTART", "0");
        Port::ResetMainLoopStepForTests();
        EXPECT_EQ(buttonsAt(0), 0u);
        EXPECT_EQ(buttonsAt(10'000), 0u) << "deterministic clocks never press";
    }
    ScopedEnv autostart("PORT_AUTOSTART", "0");
    ScopedEnv realtime("PORT_REALTIME", "1");
    // Runs after PORT_REALTIME is set, so that nothing the runtime kept from the block above,
    // which ran without it, decides here.
    Port::ResetRuntimeForTests();
    for (const Case& c : cases) {
        ScopedEnv autoA("PORT_AUTOA",
                        c.autoA == nullptr ? std::nullopt : std::optional<std::string>(c.autoA));
        // A row at 0 ms begins a new series: the step forgets the noted start and the clock goes
        // back to it. Later rows of the series depend on this one.
        if (c.elapsedMs == 0) {
            Port::ResetMainLoopStepForTests();
            sNow = start;
        }
        EXPECT_EQ(buttonsAt(c.elapsedMs), c.buttons) << c.elapsedMs << " ms, AutoA " << (c.autoA != nullptr);
    }
}

} // namespace
