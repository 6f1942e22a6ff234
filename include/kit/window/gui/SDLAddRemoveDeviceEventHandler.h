#pragma once

#include "kit/window/gui/GuiWindow.h"

#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;
class Window;

// A window that is not meant to be seen: its update, which runs every frame, takes the gamepad
// connect and disconnect events out of SDL's queue, has the control deck's device manager refresh
// its gamepads for each, and then has the GUI host re-open its own gamepads for navigation.
class SDLAddRemoveDeviceEventHandler : public GuiWindow {
  public:
    // Hidden at first; the control deck may be empty (the events are then dropped).
    SDLAddRemoveDeviceEventHandler(std::shared_ptr<ConsoleVariable> consoleVariables,
                                   std::shared_ptr<Window> window, std::shared_ptr<ControlDeck> controlDeck,
                                   const std::string& visibilityConsoleVariable, const std::string& name);
    ~SDLAddRemoveDeviceEventHandler() override;

    void DrawElement() override {}
    void UpdateElement() override;

  private:
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
