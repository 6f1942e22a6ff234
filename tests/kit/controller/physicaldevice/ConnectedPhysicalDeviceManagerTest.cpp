/*
 * Runs the gamepad manager against virtual pads attached to and detached from SDL, and compares
 * its port tables, name table and log lines with what SDL reports. A test attaches pads, triggers
 * a scan through a refresh or through an added or removed call, and then reads the tables, which
 * stay empty until the first scan. A scripted subclass replaces three SDL calls so that failures
 * can be switched on for a chosen joystick and off again. The last tests turn to the end of the
 * manager's life, once before and once after SDL goes down.
 */
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include "support/LogCapture.h"
#include "support/VirtualGamepads.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace {

using KorvaneTest::VirtualGamepadFeatures;
using Manager = Kit::ConnectedPhysicalDeviceManager;

// SDL's rarer answers, on request: a zero GUID, a failed open, a gamepad without a name.
class ScriptedManager : public Manager {
  public:
    // An empty optional equals no id, so unless a test sets these fields the overrides pass each
    // call on to the real manager.
    std::optional<SDL_JoystickID> mZeroGuidFor;
    std::optional<SDL_JoystickID> mFailOpenFor;
    bool mNoNames = false;

  protected:
    SDL_GUID GetJoystickGUID(SDL_JoystickID id) override {
        return mZeroGuidFor == id ? SDL_GUID{} : Manager::GetJoystickGUID(id);
    }
    SDL_Gamepad* OpenGamepad(SDL_JoystickID id) override {
        if (mFailOpenFor == id) {
            // The error text has to be set along with the null result, because the manager's error
            // line is expected to end in it.
            SDL_SetError("the test refuses it");
            return nullptr;
        }
        return Manager::OpenGamepad(id);
    }
    const char* GetGamepadName(SDL_Gamepad* gamepad) override {
        return mNoNames ? nullptr : Manager::GetGamepadName(gamepad);
    }
};

std::set<SDL_JoystickID> Ids(const Manager::GamepadTable& table) {
    std::set<SDL_JoystickID> ids;
    for (const auto& [id, gamepad] : table) {
        ids.insert(id);
    }
    return ids;
}

// Asks SDL directly instead of going through the manager, so a test gets the true GUID even while
// the scripted manager reports zero. The buffer holds 32 hex digits and the terminating null.
std::string GuidText(SDL_JoystickID id) {
    char text[33] = {};
    SDL_GUIDToString(SDL_GetJoystickGUIDForID(id), text, sizeof text);
    return text;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after the last hit, so overlapping matches count as well:
    // "aa" is found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ConnectedPhysicalDeviceManagerTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so with the pads declared first the manager goes
    // while SDL is still up. Swapping the two lines would turn each test into the case of a
    // manager that outlives SDL.
    KorvaneTest::VirtualGamepads mPads;
    std::shared_ptr<ScriptedManager> mManager = std::make_shared<ScriptedManager>();
};

} // namespace

TEST_F(ConnectedPhysicalDeviceManagerTest, NothingIsOpenBeforeTheFirstRefresh) {
    mPads.Attach();
    EXPECT_TRUE(mManager->GetGamepadsForPort(0).empty());
    EXPECT_TRUE(mManager->GetGamepadNames().empty());
}

TEST_F(ConnectedPhysicalDeviceManagerTest, NewGamepadsDrivePortZeroOnlyUntilAssigned) {
    const SDL_JoystickID a = mPads.Attach({}, "Pad A");
    const SDL_JoystickID b = mPads.Attach({}, "Pad B");
    // Only b is announced, yet a is expected below too: the call scans all connected pads and does
    // not just open the one it is given.
    mManager->HandleGamepadAdded(b);

    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{a, b}));
    for (std::uint8_t port = 1; port < 4; ++port) {
        EXPECT_TRUE(mManager->GetGamepadsForPort(port).empty()) << int{port};
        // New ids are entered in the ignore sets of ports 1 to 3, which is why those ports start
        // out with no pads.
        EXPECT_EQ(mManager->GetIgnoredGamepadsForPort(port), (Manager::IdSet{a, b}));
    }
    EXPECT_EQ(mManager->GetGamepadNames(), (Manager::NameTable{{a, "Pad A"}, {b, "Pad B"}}));
    // The table must hold the very handle SDL has open for this id.
    EXPECT_EQ(mManager->GetGamepadsForPort(0).at(a), SDL_GetGamepadFromID(a));

    // Allowing a pad on one port takes it from no other: a now drives ports 0 and 1, until the
    // ignore call below removes it from port 0.
    mManager->AllowGamepadForPort(1, a);
    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(1)), (std::set{a}));
    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{a, b}));
    mManager->IgnoreGamepadForPort(0, a);
    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{b}));
    EXPECT_TRUE(mManager->IsGamepadIgnoredForPort(0, a));
    EXPECT_FALSE(mManager->IsGamepadIgnoredForPort(1, a));
    // A port never asked about ignores nothing.
    EXPECT_FALSE(mManager->IsGamepadIgnoredForPort(7, a));
    EXPECT_TRUE(mManager->GetIgnoredGamepadsForPort(7).empty());
}

TEST_F(ConnectedPhysicalDeviceManagerTest, AnUnpluggedGamepadIsClosedAndComesBackAsANewOne) {
    const SDL_JoystickID a = mPads.Attach({}, "Pad A");
    const SDL_JoystickID b = mPads.Attach({}, "Pad B");
    mManager->RefreshConnectedSDLGamepads();
    mManager->AllowGamepadForPort(2, a);

    mPads.Detach(a);
    mManager->HandleGamepadRemoved(a);
    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{b}));
    // Port 2 had been allowed a but not b, so nothing is left for it once a is gone.
    EXPECT_TRUE(mManager->GetGamepadsForPort(2).empty());
    EXPECT_EQ(mManager->GetGamepadNames(), (Manager::NameTable{{b, "Pad B"}}));
    EXPECT_EQ(SDL_GetGamepadFromID(a), nullptr);
    // The ports' entries of the gone pad stay.
    EXPECT_TRUE(mManager->GetIgnoredGamepadsForPort(1).contains(a));

    const SDL_JoystickID again = mPads.Attach({}, "Pad A");
    mManager->HandleGamepadAdded(again);
    // SDL gives the reattached pad a fresh id. The permission on port 2 was stored for the old id,
    // so the returned pad starts like any new one, on port 0 only.
    EXPECT_NE(again, a);
    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{b, again}));
    EXPECT_TRUE(mManager->GetGamepadsForPort(2).empty());
}

TEST_F(ConnectedPhysicalDeviceManagerTest, AJoystickWithoutAGamepadMappingIsNeverOpenedAndWarnsEachTime) {
    KorvaneTest::LogCapture log;
    const SDL_JoystickID stick = mPads.Attach({.PlainJoystick = true}, "Flight stick");
    const SDL_JoystickID pad = mPads.Attach();
    mManager->HandleGamepadAdded(pad);
    // The pad is still attached here, and it stays listed below: a removed call scans again and
    // does not drop the id it is told. Two calls make two scans, hence the count of two warnings
    // for the stick.
    mManager->HandleGamepadRemoved(pad);

    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{pad}));
    const std::string warning =
        "SDL Joystick (GUID: " + GuidText(stick) +
        ") not recognized as gamepad.This is likely due to a missing mapping string in "
        "gamecontrollerdb.txt.Refer to https://github.com/mdqinc/SDL_GameControllerDB "
        "for more information.";
    EXPECT_TRUE(log.HasLine("warning", warning)) << log.Text();
    EXPECT_EQ(Count(log.Text(), "not recognized as gamepad"), 2);
    EXPECT_TRUE(log.Contains("src/kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.cpp"));
    EXPECT_TRUE(log.Contains("|RefreshConnectedSDLGamepads|"));
}

TEST_F(ConnectedPhysicalDeviceManagerTest, AZeroGuidOrAFailedOpenSkipsTheJoystickUntilTheNextRefresh) {
    KorvaneTest::LogCapture log;
    const SDL_JoystickID a = mPads.Attach();
    const SDL_JoystickID b = mPads.Attach();
    mManager->mZeroGuidFor = a;
    mManager->mFailOpenFor = b;
    mManager->RefreshConnectedSDLGamepads();
    EXPECT_TRUE(mManager->GetGamepadsForPort(0).empty());
    EXPECT_TRUE(
        log.HasLine("warning", "SDL_GetJoystickGUIDForID returned a zero GUID for joystick instance " +
                                   std::to_string(a) + "; skipping it."))
        << log.Text();
    EXPECT_TRUE(
        log.HasLine("error", "SDL_OpenGamepad error (GUID: " + GuidText(b) + "): the test refuses it"))
        << log.Text();

    // The failures are not remembered. With the overrides cleared, the same two ids open on the
    // next scan without being attached again.
    mManager->mZeroGuidFor.reset();
    mManager->mFailOpenFor.reset();
    mManager->RefreshConnectedSDLGamepads();
    EXPECT_EQ(Ids(mManager->GetGamepadsForPort(0)), (std::set{a, b}));
}

TEST_F(ConnectedPhysicalDeviceManagerTest, AGamepadWithoutANameIsListedUnderItsGuid) {
    KorvaneTest::LogCapture log;
    const SDL_JoystickID a = mPads.Attach();
    mManager->mNoNames = true;
    mManager->RefreshConnectedSDLGamepads();
    const std::string guid = GuidText(a);
    // Makes sure the helper delivered a complete GUID before it serves as the expected name.
    ASSERT_EQ(guid.size(), 32u);
    EXPECT_EQ(mManager->GetGamepadNames(), (Manager::NameTable{{a, guid}}));
    EXPECT_TRUE(log.HasLine("warning", "SDL_GetGamepadName returned null. Setting name to GUID \"" + guid +
                                           "\" instead."));
}

TEST_F(ConnectedPhysicalDeviceManagerTest, DestructionClosesTheHandlesWhileSdlIsUp) {
    const SDL_JoystickID a = mPads.Attach();
    mManager->RefreshConnectedSDLGamepads();
    // Without this check the test would also pass if the pad had never been opened, since the
    // lookup after the reset expects null.
    ASSERT_NE(SDL_GetGamepadFromID(a), nullptr);
    // The fixture holds the only reference, so the destructor runs right here, while mPads still
    // keeps SDL alive.
    mManager.reset();
    EXPECT_EQ(SDL_GetGamepadFromID(a), nullptr);
}

TEST(ConnectedPhysicalDeviceManagerAfterSdl, OutlivingSdlLeavesTheGoneHandlesAlone) {
    // The manager is created outside the block and the pads inside it, so SDL goes down first. The
    // fixture cannot be used, as it destroys them the other way round.
    auto manager = std::make_unique<Manager>();
    {
        KorvaneTest::VirtualGamepads pads;
        pads.Attach();
        manager->RefreshConnectedSDLGamepads();
        // Proves that the manager really holds a handle when SDL goes down; with an empty table
        // the reset below would show nothing.
        ASSERT_EQ(manager->GetGamepadsForPort(0).size(), 1u);
    }
    // SDL_Quit freed the gamepads; closing them again would touch freed memory.
    manager.reset();
}
