#include "libtessaro/libkelvo/os.h"

#include "libtessaro/bridge/controllerbridge.h"

#include "support/FakeControlDeck.h"
#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <SDL3/SDL_init.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::FakeControlDeck;
using KorvaneTest::LogCapture;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

using Pads = std::array<std::uint8_t, CONSOLE_MAX_CONTROLLERS * CONSOLE_PAD_RECORD_SIZE>;

// The console clock reads this instead of the system's monotonic clock.
std::int64_t sNowNanoseconds = 0;
std::int64_t FakeNow() {
    return sNowNanoseconds;
}

std::size_t CountLines(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The motor record's channel sits at offset 16.
std::array<std::uint8_t, 32> MotorRecord(int channel) {
    std::array<std::uint8_t, 32> record{};
    EXPECT_EQ(ConsoleMotorInit(nullptr, record.data(), channel), 0);
    return record;
}

class ConsoleLibrary : public ::testing::Test {
  protected:
    ~ConsoleLibrary() override {
        ControllerBridgeSetControlDeck(nullptr);
        ConsoleResetForTests();
        SDL_Quit();
    }

    // A control deck behind the controller bridge, fetched by osContInit.
    std::shared_ptr<FakeControlDeck> InitWithDeck() {
        auto deck = std::make_shared<FakeControlDeck>();
        ControllerBridgeSetControlDeck(deck);
        EXPECT_EQ(osContInit(nullptr, &mBits, mStatus.data()), 0);
        return deck;
    }

    TempDir mDir;
    ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::uint8_t mBits = 0xF0;
    std::array<std::uint8_t, 16> mStatus{};
};

} // namespace

TEST_F(ConsoleLibrary, ContInitLoadsTheMappingsWhenPresentAndGoesOnWithoutThem) {
    struct Case {
        const char* mappings; // null: no file anywhere
        const char* level;
        std::string line;
    };
    const std::string inFolder = (mDir / "gamecontrollerdb.txt").string();
    const Case cases[] = {
        {nullptr, "error", "Failed add SDL game controller mappings from \"./gamecontrollerdb.txt\" ("},
        {"03000000a0b0000001c0000000010000,Synthetic Pad,a:b0,b:b1,x:b2,y:b3,platform:Linux,\n", "info",
         "Added SDL game controllers from \"" + inFolder + "\" (1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.mappings != nullptr) {
            mDir.Write("gamecontrollerdb.txt", c.mappings);
        }
        LogCapture log;
        mBits = 0xF0;
        mStatus[2] = 0x80;
        auto deck = InitWithDeck();
        EXPECT_TRUE(log.HasLine(c.level, c.line)) << log.Text();
        EXPECT_EQ(mBits, 0x01);
        EXPECT_EQ(mStatus[2], 0x81);
        EXPECT_EQ(deck->GetControllerBits(), &mBits);
    }
}

// A FIFO, a link to a device, a folder, a huge file, a loop of links, a link into a missing folder or
// a file the user cannot read where the mappings belong is said in one line at once, left as it is,
// and the gamepads go on with SDL's own mappings.
TEST_F(ConsoleLibrary, AMappingFileThatIsNoFileIsRefusedAtOnce) {
    const KorvaneTest::HostileStartFile row = KorvaneTest::StartFile("gamecontrollerdb.txt");
    const std::filesystem::path path = mDir / row.file;
    for (const KorvaneTest::Hostile kind : KorvaneTest::HostileKindsFor(row)) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        std::filesystem::remove_all(path);
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, row.bound);
        LogCapture log;
        mBits = 0xF0;
        auto deck = InitWithDeck();
        EXPECT_EQ(CountLines(log.Text(),
                             "Failed add SDL game controller mappings from \"" + path.string() + "\" ("),
                  1u)
            << log.Text();
        EXPECT_EQ(mBits, 0x01);
        EXPECT_EQ(KorvaneTest::HostileFound(path, row.bound), KorvaneTest::HostileName(kind));
        ControllerBridgeSetControlDeck(nullptr);
        ConsoleResetForTests();
        SDL_Quit();
    }
}

TEST_F(ConsoleLibrary, WithoutAControlDeckPadsStayZeroAndInitAndRumbleFail) {
    // The deck of an earlier osContInit is forgotten by the reset, as in a fresh process.
    InitWithDeck();
    ControllerBridgeSetControlDeck(nullptr);
    ConsoleResetForTests();

    LogCapture log;
    Pads pads;
    for (int call = 0; call < 2; ++call) {
        pads.fill(0xAA);
        osContGetReadData(pads.data());
        EXPECT_EQ(pads, Pads{});
    }
    EXPECT_EQ(CountLines(log.Text(), "warning|"), 2u);
    EXPECT_TRUE(log.HasLine("warning", "osContGetReadData: ControlDeck not initialized"));

    auto record = MotorRecord(0);
    EXPECT_EQ(__osMotorAccess(record.data(), 1), -1);
    EXPECT_TRUE(log.HasLine("error", "__osMotorAccess: ControlDeck not initialized (call osContInit first)"));

    EXPECT_EQ(osContInit(nullptr, &mBits, mStatus.data()), -1);
    EXPECT_TRUE(log.HasLine("error", "osContInit: ControlDeck not found in context"));
    EXPECT_EQ(mBits, 0x00);
    EXPECT_EQ(mStatus[2] & 1, 1);
}

// The game's pads have one read path: the installed pad read (the host runtime's, paced and
// recorded). The deck is written on the main thread only, never from here.
TEST_F(ConsoleLibrary, PadReadsClearTheRecordsAndHandOutTheInstalledPadRead) {
    auto deck = InitWithDeck();
    Pads pads;
    {
        LogCapture log;
        pads.fill(0xAA);
        osContGetReadData(pads.data());
        EXPECT_EQ(pads, Pads{});
        EXPECT_TRUE(
            log.HasLine("warning", "osContGetReadData: no pad read installed; the pads read as released"));
    }
    ConsoleSetPadSource([](void* records) {
        // Sees the records cleared.
        static_cast<std::uint8_t*>(records)[CONSOLE_PAD_RECORD_SIZE] += 0x21;
    });
    pads.fill(0xAA);
    osContGetReadData(pads.data());
    Pads expected{};
    expected[CONSOLE_PAD_RECORD_SIZE] = 0x21;
    EXPECT_EQ(pads, expected);
    EXPECT_EQ(deck->mWrites, 0);
}

TEST_F(ConsoleLibrary, MotorAccessSwitchesTheRumbleOfItsChannelAndRefusesOtherChannels) {
    auto deck = InitWithDeck();
    auto port2 = MotorRecord(2);
    std::int32_t stored = 0;
    std::memcpy(&stored, port2.data() + 16, sizeof stored);
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(__osMotorAccess(port2.data(), 1), 0);
    EXPECT_EQ(__osMotorAccess(port2.data(), 0), 0);
    EXPECT_EQ(deck->mRumbles[2]->mCalls, (std::vector<std::string>{"start", "stop"}));

    LogCapture log;
    for (const int channel : {-1, 4, 0x7FFFFFFF}) {
        auto record = MotorRecord(channel);
        EXPECT_EQ(__osMotorAccess(record.data(), 1), -1) << channel;
    }
    EXPECT_EQ(CountLines(log.Text(), "error|"), 3u);
    for (int port = 0; port < CONSOLE_MAX_CONTROLLERS; ++port) {
        EXPECT_EQ(deck->mRumbles[port]->mCalls.size(), port == 2 ? 2u : 0u) << port;
    }

    deck->Unplug(1);
    auto port1 = MotorRecord(1);
    EXPECT_EQ(__osMotorAccess(port1.data(), 1), -1);
}

class ConsoleClock : public ::testing::Test {
  protected:
    ~ConsoleClock() override { ConsoleResetForTests(); }
};

TEST_F(ConsoleClock, TicksAreThreeSixtyFourthsOfNanosecondsRoundedTowardZero) {
    struct Case {
        std::int64_t nanoseconds;
        std::int64_t ticks;
    };
    const Case cases[] = {
        {0, 0},
        {21, 0},
        {22, 1},
        {64, 3},
        {-21, 0},
        {-64, -3},
        {1'000'000'000, 46'875'000},
        {3'600'000'000'000, 168'750'000'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConsoleTicksFromNanoseconds(c.nanoseconds), c.ticks) << c.nanoseconds;
        sNowNanoseconds = c.nanoseconds;
        ConsoleSetMonotonicClock(FakeNow);
        if (c.nanoseconds >= 0) {
            EXPECT_EQ(ConsoleCounterGet(), static_cast<std::uint64_t>(c.ticks)) << c.nanoseconds;
        }
    }
}

TEST_F(ConsoleClock, TimeCountsOnFromTheValueItWasSetTo) {
    ConsoleSetMonotonicClock(FakeNow);
    // A run before this one in the same process may have moved the time base.
    sNowNanoseconds = 0;
    ConsoleTimeSet(0);
    sNowNanoseconds = 10'000'000'000;
    EXPECT_EQ(ConsoleTimeGet(), 468'750'000);
    ConsoleTimeSet(0);
    EXPECT_EQ(ConsoleTimeGet(), 0);
    sNowNanoseconds += 1'000'000'000;
    EXPECT_EQ(ConsoleTimeGet(), 46'875'000);
    ConsoleTimeSet(1000);
    EXPECT_EQ(ConsoleTimeGet(), 1000);
    sNowNanoseconds += 64;
    EXPECT_EQ(ConsoleTimeGet(), 1003);
    EXPECT_EQ(ConsoleContReadStart(), 0);

    // Back on the system's clock, which has run since boot.
    ConsoleSetMonotonicClock(nullptr);
    EXPECT_GT(ConsoleCounterGet(), 0u);
}
