/*
 * Checks how SDL gamepad events travel from the queue to the device manager and the GUI. Attaching
 * or detaching a virtual gamepad makes SDL queue events; the next harness frame lets the handler
 * take them, pass each to the control deck's manager, and ask the GUI for a refresh. Recording
 * subclasses note those calls, so a test starts the host, changes devices, runs a frame and
 * compares the notes. The fixture clears events from its own set-up first, because the tests count
 * exactly.
 */
#include "kit/window/gui/SDLAddRemoveDeviceEventHandler.h"

#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "kit/core/Context.h"

#include "support/FakeControlDeck.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;

// The real manager, noting what it is told and how often it re-enumerates.
class RecordingDevices : public Kit::ConnectedPhysicalDeviceManager {
  public:
    // Noted first and then passed on, so the real manager still opens the gamepad and IsOpen
    // reflects its actual state.
    void HandleGamepadAdded(SDL_JoystickID id) override {
        Calls.push_back("added " + std::to_string(id));
        ConnectedPhysicalDeviceManager::HandleGamepadAdded(id);
    }
    void HandleGamepadRemoved(SDL_JoystickID id) override {
        Calls.push_back("removed " + std::to_string(id));
        ConnectedPhysicalDeviceManager::HandleGamepadRemoved(id);
    }
    void RefreshConnectedSDLGamepads() override {
        ++Refreshes;
        ConnectedPhysicalDeviceManager::RefreshConnectedSDLGamepads();
    }
    // Judged by the manager's own list of names, not by asking SDL, so it tells whether the
    // manager took the device in.
    bool IsOpen(SDL_JoystickID id) { return GetGamepadNames().contains(id); }

    std::vector<std::string> Calls;
    int Refreshes = 0;
};

// A control deck among the Context's components, with a device manager that notes its calls.
class FakeDeck : public KorvaneTest::FakeControlDeck {
  public:
    // The base class's pointer and Devices refer to the same object; the second keeps the
    // recording type, so tests can read Calls without a cast.
    FakeDeck() : Devices(std::make_shared<RecordingDevices>()) { mConnectedPhysicalDeviceManager = Devices; }
    std::shared_ptr<RecordingDevices> Devices;
};

class CountingGui : public KorvaneTest::HeadlessGui {
  public:
    // Replaces the refresh entirely: the base version is not called, only the request is counted.
    void RefreshGamepads() override { ++Refreshes; }
    int Refreshes = 0;
};

// SDL's gamepad subsystem with virtual gamepads, and a GUI host whose gamepad refreshes are counted.
class DeviceEventHandlerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
        // SDL announces the first gamepad of a kind twice, once more as it makes its mapping: one
        // attached here leaves only the events of the tests' own gamepads.
        Attach();
        // Flushing drops only what is already queued, so SDL is first made to produce the events
        // for the gamepad attached above. Otherwise they would turn up in a test's first frame.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);
    }
    void TearDown() override {
        for (const SDL_JoystickID id : mAttached) {
            SDL_DetachVirtualJoystick(id);
        }
        // The harness goes before SDL_Quit, so the host is torn down while SDL is still running.
        mHarness.reset();
        SDL_Quit();
    }

    // The deck has to join the Context before Init. Without it mDeck still exists outside the
    // Context, so a test can check that nothing reached it.
    void Start(bool withDeck) {
        mHarness = std::make_unique<GuiHarness>(nullptr, mGui);
        if (withDeck) {
            mHarness->Context->GetChildren().Add(mDeck);
        }
        mHarness->Init();
        // The start-up's own refresh is not the handler's.
        mGui->Refreshes = 0;
    }

    SDL_JoystickID Attach() {
        SDL_VirtualJoystickDesc desc;
        // Clears the description and fills in its version field, so it must come before the other
        // fields are set.
        SDL_INIT_INTERFACE(&desc);
        // The gamepad type with the full set of axes and buttons lets SDL treat the device as a
        // gamepad and send gamepad events besides the joystick ones.
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = "Korvane test gamepad";
        const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
        EXPECT_NE(id, 0u) << SDL_GetError();
        mAttached.push_back(id);
        return id;
    }

    void Detach(SDL_JoystickID id) {
        EXPECT_TRUE(SDL_DetachVirtualJoystick(id)) << SDL_GetError();
        // Forgotten here so that TearDown does not detach the same device a second time.
        std::erase(mAttached, id);
    }

    std::shared_ptr<CountingGui> mGui = std::make_shared<CountingGui>();
    std::shared_ptr<FakeDeck> mDeck = std::make_shared<FakeDeck>();
    std::unique_ptr<GuiHarness> mHarness;
    std::vector<SDL_JoystickID> mAttached;
};

} // namespace

TEST_F(DeviceEventHandlerTest, GamepadsConnectedInOneFrameAreEachReportedWithOneRefresh) {
    Start(true);
    const SDL_JoystickID first = Attach();
    const SDL_JoystickID second = Attach();
    const SDL_JoystickID third = Attach();
    mHarness->Frame();
    // SDL hands out the IDs at run time, so the expected text is built from them; its order is the
    // order of attaching.
    const std::vector<std::string> added = {"added " + std::to_string(first),
                                            "added " + std::to_string(second),
                                            "added " + std::to_string(third)};
    EXPECT_EQ(mDeck->Devices->Calls, added);
    EXPECT_EQ(mDeck->Devices->Refreshes, 3);
    // Three events bring three enumerations in the manager but a single GUI refresh, since the
    // handler asks for it once per frame.
    EXPECT_EQ(mGui->Refreshes, 1);
    EXPECT_TRUE(mDeck->Devices->IsOpen(first) && mDeck->Devices->IsOpen(second) &&
                mDeck->Devices->IsOpen(third));

    // A frame without gamepad events asks for nothing.
    mHarness->Frame();
    EXPECT_EQ(mDeck->Devices->Calls.size(), 3u);
    EXPECT_EQ(mGui->Refreshes, 1);

    Detach(first);
    Detach(third);
    mHarness->Frame();
    std::vector<std::string> all = added;
    all.push_back("removed " + std::to_string(first));
    all.push_back("removed " + std::to_string(third));
    EXPECT_EQ(mDeck->Devices->Calls, all);
    // Three from the additions plus two from the removals; the GUI's count rises only by one, from
    // 1 to 2.
    EXPECT_EQ(mDeck->Devices->Refreshes, 5);
    EXPECT_EQ(mGui->Refreshes, 2);
    EXPECT_FALSE(mDeck->Devices->IsOpen(first));
    EXPECT_TRUE(mDeck->Devices->IsOpen(second));
    EXPECT_FALSE(mDeck->Devices->IsOpen(third));
}

TEST_F(DeviceEventHandlerTest, OnlyGamepadEventsLeaveTheQueue) {
    Start(true);
    Attach();
    mHarness->Frame();
    EXPECT_EQ(mDeck->Devices->Calls.size(), 1u);
    // With a null buffer and a count of 0, SDL only counts the matching events and leaves them
    // queued. The two types are neighbours, so the range covers just them.
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_GAMEPAD_ADDED, SDL_EVENT_GAMEPAD_REMOVED),
              0);
    // The joystick's own event is the window's to handle.
    EXPECT_GT(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_JOYSTICK_ADDED, SDL_EVENT_JOYSTICK_ADDED),
              0);
}

TEST_F(DeviceEventHandlerTest, WithoutAControlDeckTheEventsAreDropped) {
    Start(false);
    Attach();
    Attach();
    // The handler still takes both events out of the queue, but with no manager to tell it does
    // not ask for a GUI refresh either.
    mHarness->Frame();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_GAMEPAD_ADDED, SDL_EVENT_GAMEPAD_REMOVED),
              0);
    EXPECT_EQ(mGui->Refreshes, 0);
    EXPECT_TRUE(mDeck->Devices->Calls.empty());
}
