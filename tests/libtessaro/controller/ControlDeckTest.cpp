/*
 * Runs the control deck the way the program uses it: build it with default mappings and button
 * names, Init it, feed it keyboard events and let it write controller records. StartupDeck
 * provides a window and console variables from a GUI harness, and the deck stores its mappings in
 * those variables, so a second deck on the same harness can reload them. Further tests cover
 * blocking, simulated input lag and merging into records that already hold input. The last two
 * need no harness and check missing dependencies and the default tables.
 */
#include "libtessaro/controller/ControlDeck.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldeck/ControlPort.h"
#include "kit/controller/controldevice/controller/ControllerButton.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "kit/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "libtessaro/controller/Controller.h"
#include "libtessaro/controller/ControllerDefaultMappings.h"

#include "support/GuiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Mapping ids carry these codes in decimal: 0x39 shows up as KB57, 0x36 as KB54, 0x2A as KB42 and
// 0x2D as KB45.
constexpr std::int32_t kKeySpace = 0x39;
constexpr std::int32_t kKeyRightShift = 0x36;
constexpr std::int32_t kKeyLeftShift = 0x2A;
constexpr std::int32_t kKeyX = 0x2D;
constexpr std::int32_t kKeyD = 0x20;

using Pads = std::array<ControllerPad, kControllerPadPorts>;

// Once initialised, the deck and its controllers' mappings hold each other, as the program keeps
// the deck to the end; the test lets go by unplugging the controllers.
class TestDeck : public KVT::ControlDeck {
  public:
    using KVT::ControlDeck::ControlDeck;
    void UnplugAll() {
        for (const auto& port : mPorts) {
            port->Disconnect();
        }
    }
};

// The deck as the program's start-up builds it, on a fresh settings file.
class StartupDeck : public ::testing::Test {
  protected:
    StartupDeck() {
        // The harness has to be initialised first, because the deck is built from its window and
        // console variables.
        mHarness.Init();
        auto names = KVT::ControlDeck::ConsoleButtonNames();
        // Adds one name to the console's own set. The deck then has 15 buttons, where one built
        // without this name has 14 and no LZ button at all.
        names[kPadButtonLZ] = "LZ";
        mDeck = std::make_shared<TestDeck>(std::vector<std::uint16_t>{},
                                                   KVT::ControllerDefaultMappings::CreateStartupDefaults(), names,
                                                   mHarness.Window, mHarness.ConsoleVariables);
    }

    ~StartupDeck() override { mDeck->UnplugAll(); }

    Pads Read() {
        Pads pads;
        // The deck merges into what the records already hold, so they must start at zero for a
        // read to show only the deck's input. Clearing by bytes covers padding as well, which the
        // byte comparison of the idle ports relies on.
        std::memset(pads.data(), 0, sizeof pads);
        mDeck->WriteToPad(pads.data());
        return pads;
    }

    // Returns just the mapping ids, in a sorted set, so tests can compare them without caring
    // about the order in which the deck keeps them. The bitmask must belong to a button the port
    // has, since an unknown one gives a null button.
    std::set<std::string> Ids(std::uint8_t port, std::uint16_t bitmask) {
        std::set<std::string> ids;
        for (const auto& [id, mapping] : mDeck->GetControllerByPort(port)->GetButton(bitmask)->GetAllMappings()) {
            ids.insert(id);
        }
        return ids;
    }

    KorvaneTest::GuiHarness mHarness;
    // Declared after the harness, so the deck is released before the window and variables it was
    // built from.
    std::shared_ptr<TestDeck> mDeck;
    std::uint8_t mBits = 0x0C;
};

} // namespace

TEST_F(StartupDeck, AFreshInitGivesPortOneTheStartupDefaultsAndTheOthersNothing) {
    mDeck->Init(&mBits);
    // Init sets the lowest bit, for port 1, and leaves the others as they were: 0x0C becomes 0x0D.
    EXPECT_EQ(mBits, 0x0D);
    EXPECT_TRUE(mDeck->IsInitialized());
    EXPECT_EQ(mHarness.ConsoleVariables->GetInteger("gControllers.Port1.HasConfig", 0), 1);
    EXPECT_EQ(mDeck->GetControllerByPort(0)->GetAllButtons().size(), 15u);

    // An id names the zero-based port, the button's bitmask in decimal and the input. Z thus has
    // two keys and one trigger axis.
    EXPECT_EQ(Ids(0, kPadButtonZ),
              (std::set<std::string>{"P0-B8192-KB57", "P0-B8192-KB54", "P0-B8192-SDLA5-ADP"}));
    EXPECT_EQ(Ids(0, kPadButtonLZ), (std::set<std::string>{"P0-B64-KB42", "P0-B64-SDLA4-ADP"}));
    const std::string zList =
        mHarness.ConsoleVariables->GetString("gControllers.Port1.Buttons.8192ButtonMappingIds", "");
    // Three ids and three commas: the saved list has a comma for each id, not just between them.
    EXPECT_EQ(std::count(zList.begin(), zList.end(), ','), 3);

    for (std::uint8_t port = 1; port < 4; ++port) {
        SCOPED_TRACE(port);
        const auto controller = mDeck->GetControllerByPort(port);
        EXPECT_FALSE(controller->HasConfig());
        EXPECT_TRUE(controller->GetAllMappings().empty());
    }
    for (const std::int32_t key : {kKeySpace, kKeyRightShift}) {
        // Event type 0 presses a key and 1 lets it go. Each key is released before the next is
        // tried, so that each is shown to press Z by itself.
        mDeck->ProcessKeyboardEvent(0, key);
        EXPECT_EQ(Read()[0].button, kPadButtonZ);
        mDeck->ProcessKeyboardEvent(1, key);
    }
    mDeck->ProcessKeyboardEvent(0, kKeyLeftShift);
    mDeck->ProcessKeyboardEvent(0, kKeyD);
    const Pads pads = Read();
    EXPECT_EQ(pads[0].button, kPadButtonLZ);
    EXPECT_EQ(pads[0].stickX, 85);
    for (int port = 1; port < 4; ++port) {
        const ControllerPad zero{};
        EXPECT_EQ(std::memcmp(&pads[port], &zero, sizeof zero), 0);
    }
    // Every key let go at once.
    EXPECT_TRUE(mDeck->ProcessKeyboardEvent(2, 0));
    EXPECT_EQ(Read()[0].button, 0);
}

TEST_F(StartupDeck, APortWithItsOwnSettingsReloadsThemAtInit) {
    {
        mDeck->Init(&mBits);
        mDeck->GetControllerByPort(2)->GetButton(kPadButtonA)->AddDefaultMappings(Kit::DeviceKind::Keyboard);
        // Ports count from 0 in code but from 1 in the settings, so port 2 is saved under Port3.
        // The flag has to be set here for the second deck to load this port's mappings at Init.
        mHarness.ConsoleVariables->SetInteger("gControllers.Port3.HasConfig", 1);
    }
    // This deck is given no default mappings or names. What it finds after Init on port 2
    // therefore comes from the shared console variables.
    auto again = std::make_shared<TestDeck>(mHarness.Window, mHarness.ConsoleVariables);
    again->Init(&mBits);
    const auto a = again->GetControllerByPort(2)->GetButton(kPadButtonA)->GetAllMappings();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.begin()->first, "P2-B32768-KB45");
    // Port 1 reloaded its defaults rather than getting the short deck's fallback ones.
    EXPECT_TRUE(again->GetControllerByPort(0)->GetButton(kPadButtonA)->GetAllMappings().contains("P0-B32768-KB45"));
    // The fixture only unplugs mDeck, so a deck made inside a test has to be unplugged by that
    // test.
    again->UnplugAll();
}

TEST_F(StartupDeck, WritingNeedsInitAndABlockLeavesTheRecordsAlone) {
    try {
        // Init has not run yet, so the write inside Read throws and the FAIL line is not reached.
        Read();
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "ControlDeck requires WheelHandler to be initialized");
    }
    mDeck->Init(&mBits);
    mDeck->ProcessKeyboardEvent(0, kKeyX);
    mDeck->BlockGameInput(5);
    // Blocking twice with the same id is the same as once: the single unblock further down is
    // enough.
    mDeck->BlockGameInput(5);
    Pads pads;
    // A filler other than zero shows any write at all, even one that would only clear the records.
    std::memset(pads.data(), 0xA5, sizeof pads);
    const Pads before = pads;
    mDeck->WriteToPad(pads.data());
    EXPECT_EQ(std::memcmp(pads.data(), before.data(), sizeof pads), 0);
    // A blocked write does not count: the deck remembers no records until one goes through.
    EXPECT_EQ(mDeck->GetPads(), nullptr);
    mDeck->UnblockGameInput(5);
    EXPECT_FALSE(mDeck->AllGameInputBlocked());
    const Pads flowing = Read();
    // The key went down before the block and was not released, so it shows as soon as the block
    // ends.
    EXPECT_EQ(flowing[0].button, kPadButtonA);
    EXPECT_NE(mDeck->GetPads(), nullptr);
}

TEST_F(StartupDeck, TheSimulatedLagPicksAnOlderRead) {
    mDeck->Init(&mBits);
    const auto controller = mDeck->GetControllerByPort(0);
    struct Case {
        std::int32_t lag;
        // The read (0 = first) whose key press shows first, when the key goes down before read 3.
        int firstPressedRead;
    };
    // The key goes down just before read 3, so a lag of 0 shows it at 3 and a lag of 2 at 5. Both
    // 100 and -1 act like a lag of 6 and show it at 9.
    const Case cases[] = {{0, 3}, {2, 5}, {100, 9}, {-1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lag);
        // A new controller for each case starts with an empty history, so presses from the case
        // before cannot show up in the delayed reads.
        auto fresh = std::make_shared<KVT::Controller>(0, std::vector<std::uint16_t>{kPadButtonA},
                                                       mHarness.ConsoleVariables, mDeck, mHarness.Window);
        fresh->GetButton(kPadButtonA)->AddDefaultMappings(Kit::DeviceKind::Keyboard);
        mHarness.ConsoleVariables->SetInteger("gSimulatedInputLag", c.lag);
        int first = -1;
        // Twelve reads reach past the latest expected one, 9; if the press does not show at all,
        // first stays -1 and the check fails.
        for (int read = 0; read < 12 && first < 0; ++read) {
            if (read == 3) {
                fresh->ProcessKeyboardEvent(0, kKeyX);
            }
            // Must be a new, zeroed record each time, because reading only adds to it: a button
            // from an earlier read would otherwise stay set.
            ControllerPad pad{};
            fresh->ReadToPad(&pad);
            if (pad.button & kPadButtonA) {
                first = read;
            }
        }
        EXPECT_EQ(first, c.firstPressedRead);
        // A null record still adds to the history.
        fresh->ReadToPad(nullptr);
    }
    mHarness.ConsoleVariables->SetInteger("gSimulatedInputLag", 0);
}

// Buttons are joined, so B from the caller and A from the key both end up set. A stick or gyro
// value is kept when the caller's is not zero: -3 stays although D pushes the stick to 85, and NaN
// counts as a value too.
TEST_F(StartupDeck, TheMergeKeepsWhatTheCallerAlreadyPut) {
    mDeck->Init(&mBits);
    mDeck->ProcessKeyboardEvent(0, kKeyD);
    mDeck->ProcessKeyboardEvent(0, kKeyX);
    Pads pads;
    std::memset(pads.data(), 0, sizeof pads);
    pads[0].button = kPadButtonB;
    pads[0].stickX = -3;
    pads[0].gyroX = std::numeric_limits<float>::quiet_NaN();
    mDeck->WriteToPad(pads.data());
    EXPECT_EQ(pads[0].button, kPadButtonA | kPadButtonB);
    EXPECT_EQ(pads[0].stickX, -3);
    EXPECT_TRUE(std::isnan(pads[0].gyroX));
    EXPECT_EQ(pads[0].gyroY, 0.0f);
}

TEST(ControlDeckDependencies, NamesWhatIsMissing) {
    KVT::ControlDeck deck(nullptr, nullptr);
    // Returns the text of the runtime_error that the call throws, or "no exception" when it
    // returns normally. Other exception types are not caught and fail the test.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return std::string(error.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { deck.GetWindow(); }), "ControlDeck requires Window dependency");
    EXPECT_EQ(message([&] { deck.GetConsoleVariables(); }), "ControlDeck requires ConsoleVariable dependency");
    std::uint8_t bits = 0;
    // Both dependencies are missing, and Init reports the window first.
    EXPECT_EQ(message([&] { deck.Init(&bits); }), "ControlDeck requires Window dependency");
    // A bitmask without a name is written as its decimal value: 0x8000 gives "32768".
    EXPECT_EQ(deck.GetButtonNameForBitmask(0x8000), "32768");
    EXPECT_EQ(deck.GetButtonNameForBitmask(0), "0");
    EXPECT_EQ(deck.GetControllerByPort(0)->GetAllButtons().size(), 14u);
    EXPECT_EQ(deck.GetControllerByPort(0)->GetButton(kPadButtonLZ), nullptr);
}

TEST(PortDefaultMappings, EmptyTablesFallBackAndGivenOnesStayAsTheyAre) {
    // With no tables given at all, the built-in ones are used. They need not cover each button in
    // each table: R has no gamepad button here, and the table from gamepad buttons to sticks stays
    // empty.
    const KVT::ControllerDefaultMappings fallback;
    EXPECT_EQ(fallback.GetKeyToButtonDefaults().size(), 14u);
    EXPECT_EQ(fallback.GetKeyToButtonDefaults().at(kPadButtonB), (std::unordered_set<std::int32_t>{0x2E}));
    EXPECT_EQ(fallback.GetPadButtonToButtonDefaults().size(), 8u);
    EXPECT_FALSE(fallback.GetPadButtonToButtonDefaults().contains(kPadButtonR));
    EXPECT_EQ(fallback.GetPadAxisToButtonDefaults().size(), 6u);
    EXPECT_EQ(fallback.GetPadAxisToButtonDefaults().at(kPadButtonZ)[0].first, SDL_GAMEPAD_AXIS_LEFT_TRIGGER);
    EXPECT_EQ(fallback.GetKeyToStickDefaults().size(), 1u);
    EXPECT_EQ(fallback.GetPadAxisToStickDefaults().size(), 2u);
    EXPECT_TRUE(fallback.GetPadButtonToStickDefaults().empty());

    // Only the first table is filled. It must come back with its single entry and not be topped up
    // from the 14 built-in ones.
    const KVT::ControllerDefaultMappings given({{kPadButtonA, {0x1C}}}, {}, {}, {}, {}, {});
    EXPECT_EQ(given.GetKeyToButtonDefaults(), (Kit::KeyToButtonDefaults{{kPadButtonA, {0x1C}}}));
}
