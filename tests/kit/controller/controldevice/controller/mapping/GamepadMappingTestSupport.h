#pragma once

#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include "MappingTestSupport.h"
#include "support/VirtualGamepads.h"

#include <SDL3/SDL.h>

namespace KorvaneTest {

// A mapping test with SDL's virtual gamepads: the deck's manager opens what the test connects, the
// deck reads its thresholds from the test's console variables, and gamepad input is not blocked
// until a test says so.
class GamepadMappingTest : public MappingTest {
  public:
    GamepadMappingTest() {
        mDeck->UseConsoleVariables(mConsoleVariables);
        mDeck->mGamepadBlocked = false;
    }

    SDL_JoystickID Connect(const VirtualGamepadFeatures& features = {}) {
        const SDL_JoystickID id = mPads.Attach(features);
        Refresh();
        return id;
    }
    void Refresh() { mDeck->GetConnectedPhysicalDeviceManager()->RefreshConnectedSDLGamepads(); }
    // The deck's thresholds read again from the console variables, as a new deck would.
    void ReloadThresholds() { mDeck->UseConsoleVariables(mConsoleVariables); }

    VirtualGamepads mPads;
};

} // namespace KorvaneTest
