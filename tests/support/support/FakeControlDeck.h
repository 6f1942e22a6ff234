#pragma once

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/ControllerRumble.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "kit/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {

// Records every start and stop it is asked for.
class FakeRumble : public Kit::ControllerRumble {
  public:
    void StartRumble() override { mCalls.push_back("start"); }
    void StopRumble() override { mCalls.push_back("stop"); }

    std::vector<std::string> mCalls;
};

class FakeController : public Kit::Controller {
  public:
    explicit FakeController(std::shared_ptr<Kit::ControllerRumble> rumble) { mRumble = std::move(rumble); }
};

// A deck of four ports, each with a controller and its rumble. Its pad write puts the port number
// plus one into the first byte of each port's record, unless game input is blocked. Given a window,
// its Init makes a wheel handler from it. The keyboard, mouse and gamepad blocked tests answer as
// told once told, and as the kit's deck does (from the GUI state) until then.
class FakeControlDeck : public Kit::ControlDeck {
  public:
    static constexpr int kPorts = 4;
    static constexpr std::size_t kRecordSize = 20;

    explicit FakeControlDeck(std::shared_ptr<Kit::Window> window = nullptr,
                             std::shared_ptr<Kit::ControllerDefaultMappings> defaultMappings = nullptr)
        : Kit::ControlDeck(std::move(defaultMappings), std::move(window)) {
        for (int port = 0; port < kPorts; ++port) {
            mRumbles[port] = std::make_shared<FakeRumble>();
            mControllers[port] = std::make_shared<FakeController>(mRumbles[port]);
        }
    }

    void WriteToPad(void* pads) override {
        ++mWrites;
        if (IsBlockingGameInput()) {
            return;
        }
        for (int port = 0; port < kPorts; ++port) {
            static_cast<std::uint8_t*>(pads)[port * kRecordSize] = static_cast<std::uint8_t>(port + 1);
        }
    }

    std::shared_ptr<Kit::Controller> GetControllerByPort(int port) override {
        return mControllers.at(static_cast<std::size_t>(port));
    }

    bool KeyboardGameInputBlocked() override {
        return mKeyboardBlocked ? *mKeyboardBlocked : Kit::ControlDeck::KeyboardGameInputBlocked();
    }
    bool MouseGameInputBlocked() override {
        return mMouseBlocked ? *mMouseBlocked : Kit::ControlDeck::MouseGameInputBlocked();
    }
    bool GamepadGameInputBlocked() override {
        return mGamepadBlocked ? *mGamepadBlocked : Kit::ControlDeck::GamepadGameInputBlocked();
    }

    // The console variables the deck reads "gControlNav" from, and new gamepad thresholds read
    // from them.
    void UseConsoleVariables(std::shared_ptr<Kit::ConsoleVariable> consoleVariables) {
        mConsoleVariables = consoleVariables;
        mGlobalSDLDeviceSettings =
            std::make_shared<Kit::GlobalSDLDeviceSettings>(std::move(consoleVariables));
    }
    void SetConnectedPhysicalDeviceManager(std::shared_ptr<Kit::ConnectedPhysicalDeviceManager> manager) {
        mConnectedPhysicalDeviceManager = std::move(manager);
    }

    std::uint8_t* GetControllerBits() const { return mControllerBits; }
    // Init with a byte of its own, for tests that need an initialised deck and nothing else.
    void InitForTest() { Init(&mOwnControllerBits); }

    std::optional<bool> mKeyboardBlocked;
    std::optional<bool> mMouseBlocked;
    std::optional<bool> mGamepadBlocked;
    std::uint8_t mOwnControllerBits = 0;

    std::array<std::shared_ptr<FakeRumble>, kPorts> mRumbles;
    std::array<std::shared_ptr<Kit::Controller>, kPorts> mControllers;
    int mWrites = 0;
};

} // namespace KorvaneTest
