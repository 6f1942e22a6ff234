#pragma once

#include <gtest/gtest.h>
#include <SDL3/SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace KorvaneTest {

// What a virtual gamepad can do besides its buttons and axes.
struct VirtualGamepadFeatures {
    bool Gyro = false;
    bool Led = false;
    bool Rumble = false;
    // Not a gamepad: SDL lists it as a joystick without a gamepad mapping.
    bool PlainJoystick = false;
    // USB ids, from which SDL tells the gamepad's type (0x054C and 0x0268: a PlayStation 3 pad).
    Uint16 VendorId = 0;
    Uint16 ProductId = 0;
};

// SDL's gamepad subsystem, headless, with virtual gamepads the test attaches and moves. Each
// gamepad records the rumble and light SDL sends it. SDL is shut down again at destruction, so
// every test starts from no joysticks.
class VirtualGamepads {
  public:
    struct Pad {
        SDL_JoystickID Id = 0;
        SDL_Joystick* Joystick = nullptr;
        std::optional<std::pair<Uint16, Uint16>> LastRumble;
        int RumbleCalls = 0;
        std::optional<std::array<Uint8, 3>> LastLed;
    };

    // Beside a window that outlives them (keepSdl), only the gamepad subsystem is taken and given
    // back, so that the window's video stays up.
    explicit VirtualGamepads(bool keepSdl = false) : mKeepSdl(keepSdl) {
        // Joystick state counts whether or not a window has the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        mInitialized = keepSdl ? SDL_InitSubSystem(SDL_INIT_GAMEPAD) : SDL_Init(SDL_INIT_GAMEPAD);
        EXPECT_TRUE(mInitialized) << SDL_GetError();
    }
    ~VirtualGamepads() {
        for (const auto& [id, pad] : mPads) {
            SDL_CloseJoystick(pad->Joystick);
            SDL_DetachVirtualJoystick(id);
        }
        mPads.clear();
        if (mInitialized && mKeepSdl) {
            SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
        } else if (mInitialized) {
            SDL_Quit();
        }
    }
    VirtualGamepads(const VirtualGamepads&) = delete;
    VirtualGamepads& operator=(const VirtualGamepads&) = delete;

    SDL_JoystickID Attach(const VirtualGamepadFeatures& features = {},
                          const char* name = "Korvane test gamepad") {
        auto pad = std::make_unique<Pad>();
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = features.PlainJoystick ? SDL_JOYSTICK_TYPE_UNKNOWN : SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.vendor_id = features.VendorId;
        desc.product_id = features.ProductId;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = name;
        SDL_VirtualJoystickSensorDesc gyro{SDL_SENSOR_GYRO, 100.0f};
        if (features.Gyro) {
            desc.nsensors = 1;
            desc.sensors = &gyro;
        }
        desc.userdata = pad.get();
        if (features.Rumble) {
            desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
                auto* self = static_cast<Pad*>(userdata);
                self->LastRumble = std::make_pair(low, high);
                ++self->RumbleCalls;
                return true;
            };
        }
        if (features.Led) {
            desc.SetLED = [](void* userdata, Uint8 r, Uint8 g, Uint8 b) {
                static_cast<Pad*>(userdata)->LastLed = std::array<Uint8, 3>{r, g, b};
                return true;
            };
        }
        pad->Id = SDL_AttachVirtualJoystick(&desc);
        EXPECT_NE(pad->Id, 0u) << SDL_GetError();
        pad->Joystick = SDL_OpenJoystick(pad->Id);
        EXPECT_NE(pad->Joystick, nullptr) << SDL_GetError();
        const SDL_JoystickID id = pad->Id;
        mPads[id] = std::move(pad);
        return id;
    }

    void Detach(SDL_JoystickID id) {
        const auto it = mPads.find(id);
        ASSERT_NE(it, mPads.end());
        SDL_CloseJoystick(it->second->Joystick);
        EXPECT_TRUE(SDL_DetachVirtualJoystick(id)) << SDL_GetError();
        mPads.erase(it);
    }

    // Raw joystick values: sticks as they are, triggers from -32768 (released) up.
    void SetAxis(SDL_JoystickID id, int axis, Sint16 value) {
        EXPECT_TRUE(SDL_SetJoystickVirtualAxis(Get(id).Joystick, axis, value)) << SDL_GetError();
        SDL_UpdateJoysticks();
    }
    void SetButton(SDL_JoystickID id, int button, bool down) {
        EXPECT_TRUE(SDL_SetJoystickVirtualButton(Get(id).Joystick, button, down)) << SDL_GetError();
        SDL_UpdateJoysticks();
    }
    // SDL keeps sensor data only while the sensor is enabled, so this enables it first.
    void SetGyro(SDL_JoystickID id, float pitch, float yaw, float roll) {
        SDL_Gamepad* gamepad = SDL_GetGamepadFromID(id);
        ASSERT_NE(gamepad, nullptr) << "the gamepad must be open";
        SDL_SetGamepadSensorEnabled(gamepad, SDL_SENSOR_GYRO, true);
        const float data[3] = {pitch, yaw, roll};
        EXPECT_TRUE(
            SDL_SendJoystickVirtualSensorData(Get(id).Joystick, SDL_SENSOR_GYRO, SDL_GetTicksNS(), data, 3))
            << SDL_GetError();
        SDL_UpdateJoysticks();
    }

    Pad& Get(SDL_JoystickID id) { return *mPads.at(id); }

  private:
    bool mKeepSdl = false;
    bool mInitialized = false;
    std::map<SDL_JoystickID, std::unique_ptr<Pad>> mPads;
};

} // namespace KorvaneTest
