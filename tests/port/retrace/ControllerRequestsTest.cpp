/*
 * Checks the controller calls that game threads make and the main thread answers. In
 * StartControllers a game thread asks for the start-up and waits, the test's thread sees the
 * request and serves it with Port_ServiceControllerRequests, and the results come back in an
 * Answer. The tests vary the deck and PORT_PADS to see which ports count as present. Pad reads are
 * checked to come from the published pads, and a read start to post its message without piling up.
 */
#include "port/runtime/ControllerRequests.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/PadStates.h"
#include "port/runtime/Threads.h"

#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/libkelvo/os.h"

#include "support/FakeControlDeck.h"
#include "support/GameThreadHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <SDL3/SDL_init.h>

#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using namespace KorvaneTest;

// The starting values differ from the expected results, so a field that the start-up never writes
// shows up: leftover high bits of 0xF0 would spoil an expected 0x1.
struct Answer {
    int32_t result = 99;
    uint8_t bits = 0xF0;
    std::array<ContStatus, 4> status{};
};

// A game thread asks for the start-up; the test's thread serves it as the main-loop step does.
Answer StartControllers(bool withDeck, std::shared_ptr<FakeControlDeck>* kept = nullptr) {
    GameThreadHarness harness;
    std::shared_ptr<FakeControlDeck> deck = withDeck ? std::make_shared<FakeControlDeck>() : nullptr;
    if (kept != nullptr) {
        *kept = deck;
    }
    ControllerBridgeSetControlDeck(deck);
    Answer answer;
    for (ContStatus& s : answer.status) {
        // Type 7 and error 3 are never expected afterwards, while the 0x40 in status has to
        // survive.
        s = ContStatus{7, 0x40, 3};
    }
    const int queue = harness.AddQueue(1);
    const int game = harness.AddThread(10, 10, [&](GameThreadHarness& h) {
        answer.result = port_osContInit(h.Queue(queue), &answer.bits, answer.status.data());
        h.Log("answered");
    });
    port_osStartThread(harness.Record(game));
    // The request must be pending before it is served, since serving an empty list returns at once
    // and the game thread would be left waiting.
    EXPECT_TRUE(Port::WaitForControllerRequestForTests(std::chrono::seconds(20)));
    // The waiting thread keeps the token: the game is not idle until the request is served.
    EXPECT_FALSE(Port_IsGameIdle());
    Port_ServiceControllerRequests();
    // The game thread writes to answer through a reference, so it has to end before this function
    // returns.
    EXPECT_TRUE(harness.WaitUntilEnded());
    EXPECT_EQ(harness.Steps(), std::vector<std::string>{"answered"});
    // The bridge's deck is global; clearing it keeps this one from reaching the next start-up.
    ControllerBridgeSetControlDeck(nullptr);
    SDL_Quit();
    return answer;
}

struct PadsCase {
    std::optional<std::string> pads;
    uint8_t bits;
};

TEST(ControllerRequests, PortPadsDecidesThePresentPortsOnlyForOneToFour) {
    TempDir home;
    ScopedEnv kitHome{"KIT_HOME", home.Path().string()};
    // The deck marks port 1 present.
    const PadsCase cases[] = {
        {std::nullopt, 0x1}, {"2", 0x3}, {"4", 0xF}, {"1", 0x1},
        {"3 pads", 0x7},     {"0", 0x1}, {"5", 0x1}, {"two", 0x1},
    };
    // A count n from 1 to 4 gives the bits (1 << n) - 1, so "3 pads", read by its leading number,
    // gives 0x7. Unset, out-of-range and non-numeric values leave the deck's own 0x1.
    for (const PadsCase& c : cases) {
        SCOPED_TRACE(c.pads.value_or("unset"));
        ScopedEnv pads{"PORT_PADS", c.pads};
        const Answer answer = StartControllers(true);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.bits, c.bits);
        for (int port = 0; port < 4; ++port) {
            // The shift binds tighter than the mask: for bits 0x3, port 1 gives 1 and port 2 gives
            // 0.
            const bool present = (c.bits >> port & 1) != 0;
            EXPECT_EQ(answer.status[port].type, present ? 5 : 0) << port;
            EXPECT_EQ(answer.status[port].error, present ? 0 : 8) << port;
        }
        // The kit sets bit 0 of the first status byte; the others stay as they were.
        EXPECT_EQ(answer.status[0].status, 0x41);
        EXPECT_EQ(answer.status[3].status, 0x40);
    }
}

TEST(ControllerRequests, WithoutADeckTheResultIsMinusOneAndNoPortIsPresentUnlessPortPadsSaysSo) {
    TempDir home;
    ScopedEnv kitHome{"KIT_HOME", home.Path().string()};
    {
        ScopedEnv pads{"PORT_PADS", std::nullopt};
        const Answer answer = StartControllers(false);
        EXPECT_EQ(answer.result, -1);
        EXPECT_EQ(answer.bits, 0);
        EXPECT_EQ(answer.status[0].type, 0);
        EXPECT_EQ(answer.status[0].error, 8);
    }
    ScopedEnv pads{"PORT_PADS", "2"};
    const Answer answer = StartControllers(false);
    // PORT_PADS changes only which ports are reported; the missing deck still makes the result -1.
    EXPECT_EQ(answer.result, -1);
    EXPECT_EQ(answer.bits, 0x3);
}

// The console library's pad read is the runtime's: the pads of the last retrace, never a fresh
// read of the deck (and SDL behind it) from a game thread.
TEST(ControllerRequests, TheConsoleLibrarysPadReadHandsOutTheRuntimesPads) {
    TempDir home;
    ScopedEnv kitHome{"KIT_HOME", home.Path().string()};
    ScopedEnv pads{"PORT_PADS", std::nullopt};
    std::shared_ptr<FakeControlDeck> deck;
    // The deck is kept through the second argument so that its write count can be read after the
    // bridge has let go of it.
    ASSERT_EQ(StartControllers(true, &deck).result, 0);
    std::array<ControllerPad, 4> given{};
    given[0].button = 0x9000; // A and Start
    given[2].stickX = -80;
    Port_StoreLivePads(given.data());
    Port::PublishPacedPads(given.data());

    std::array<ControllerPad, 4> read{};
    // Filled with a pattern that given does not contain, so bytes the read leaves untouched fail
    // the comparison.
    std::memset(read.data(), 0xAA, sizeof read);
    osContGetReadData(read.data());
    EXPECT_EQ(std::memcmp(read.data(), given.data(), sizeof read), 0);
    // The count stays 0 through the start-up and the read, which shows that the pads did not come
    // from the deck.
    EXPECT_EQ(deck->mWrites, 0);

    // The stored pads are global and would otherwise be handed to later tests.
    Port::ResetPadStatesForTests();
    ConsoleResetForTests();
}

TEST(ControllerRequests, ServingAnEmptyListReturnsAtOnce) {
    GameThreadHarness harness;
    Port_ServiceControllerRequests();
}

TEST(ControllerRequests, AReadStartSendsOneMessageAndNeverDuplicatesIt) {
    GameThreadHarness harness;
    // Room for one message, so the second start below meets a full queue.
    const int queue = harness.AddQueue(1);
    MessageQueue* q = harness.Queue(queue);
    EXPECT_EQ(port_osContStartReadData(q), 0);
    EXPECT_EQ(q->validCount, 1);
    EXPECT_EQ(port_osContStartReadData(q), 0); // the queue is full: dropped, still 0
    EXPECT_EQ(q->validCount, 1);
    // Set to 7 so that the 0 read afterwards is known to be the message received.
    uint64_t message = 7;
    EXPECT_EQ(Port_RecvMesg64(q, &message, 0), 0);
    EXPECT_EQ(message, 0u);
    // With flag 0 the receive does not wait, and -1 confirms that the second start left nothing
    // behind.
    EXPECT_EQ(Port_RecvMesg64(q, &message, 0), -1);
}

} // namespace
