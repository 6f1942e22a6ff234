#pragma once

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldeck/ControlPort.h"
#include "kit/controller/controldevice/controller/ControllerRumble.h"
#include "kit/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "kit/window/Window.h"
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

// A rumble mapping that records every start and stop its port's rumble asks for.
class FakeRumble : public Kit::ControllerRumbleMapping {
  public:
    explicit FakeRumble(std::uint8_t port) : ControllerRumbleMapping(Kit::DeviceKind::Gamepad, port, 50, 50) {}
    void RumbleOn() override { mCalls.push_back("start"); }
    void RumbleOff() override { mCalls.push_back("stop"); }
    std::string BuildMappingId() override { return "FakeRumble" + std::to_string(mPort); }
    void WriteSettings() override {}
    void ClearSettings() override {}

    std::vector<std::string> mCalls;
};

// A controller without buttons whose rumble part holds one FakeRumble; it reads nothing. Given
// console variables, it keeps its settings there.
class FakeController : public Kit::Controller {
  public:
    FakeController(std::uint8_t port, std::shared_ptr<FakeRumble> rumble,
                   std::shared_ptr<Kit::ConsoleVariable> settings = nullptr)
        : Kit::Controller(port, {}, std::move(settings), nullptr, nullptr) {
        mRumble->AddRumbleMapping(std::move(rumble));
    }
    void ReadToPad(ControllerPad*) override {}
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
        : Kit::ControlDeck({}, std::move(defaultMappings), {}, std::move(window), nullptr) {
        for (int port = 0; port < kPorts; ++port) {
            const auto index = static_cast<std::uint8_t>(port);
            mRumbles[port] = std::make_shared<FakeRumble>(index);
            mControllers[port] = std::make_shared<FakeController>(index, mRumbles[port]);
            mPorts.push_back(std::make_shared<Kit::ControlPort>(index, mControllers[port]));
        }
    }

    void WriteToPad(void* pads) override {
        ++mWrites;
        if (AllGameInputBlocked()) {
            return;
        }
        for (int port = 0; port < kPorts; ++port) {
            static_cast<std::uint8_t*>(pads)[port * kRecordSize] = static_cast<std::uint8_t>(port + 1);
        }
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
    // Plugs a fresh controller into every port that keeps its settings in these console variables and
    // knows this deck, as the kit's Init hands it out, so that default mappings can be added to it.
    // The deck and its controllers then hold each other: ReleaseControllers lets go. The deck must be
    // owned by a shared pointer.
    void UseControllerSettings(const std::shared_ptr<Kit::ConsoleVariable>& settings) {
        const auto self = std::dynamic_pointer_cast<Kit::ControlDeck>(SharedFromThis());
        mPorts.clear();
        for (int port = 0; port < kPorts; ++port) {
            const auto index = static_cast<std::uint8_t>(port);
            mControllers[port] = std::make_shared<FakeController>(index, mRumbles[port], settings);
            mControllers[port]->SetControlDeck(self);
            mPorts.push_back(std::make_shared<Kit::ControlPort>(index, mControllers[port]));
        }
    }
    void ReleaseControllers() {
        mPorts.clear();
        mControllers = {};
    }
    void SetConnectedPhysicalDeviceManager(std::shared_ptr<Kit::ConnectedPhysicalDeviceManager> manager) {
        mConnectedPhysicalDeviceManager = std::move(manager);
    }

    // Empties the port; its controller stays in mControllers.
    void Unplug(int port) { mPorts.at(static_cast<std::size_t>(port))->Disconnect(); }

    std::uint8_t* GetControllerBits() const { return mControllerBits; }
    // A light Init: marks controller 1 present and makes the wheel handler when the deck has a window
    // (which must be initialised); no controller is touched and no shared owner is needed.
    using Kit::ControlDeck::Init;
    void Init(std::uint8_t* controllerBits) override {
        mControllerBits = controllerBits;
        *mControllerBits |= 1;
        if (mWindow) {
            mWheelHandler = std::make_shared<Kit::WheelHandler>(GetWindow());
        }
        MarkInitialized();
    }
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
