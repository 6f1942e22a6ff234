#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ConsoleVariable;
class ControlDeck;

// The controller's LED colour on the RGB light of every gamepad of the port that has one. The
// light follows even while the GUI has the input.
class SDLLEDMapping : public ControllerLEDMapping {
  public:
    SDLLEDMapping(std::uint8_t port, LedColorSource colorSource, RgbColor savedColor,
                  std::shared_ptr<ControlDeck> controlDeck,
                  std::shared_ptr<ConsoleVariable> consoleVariables);
    ~SDLLEDMapping() override;

    // "SDL Gamepad".
    std::string GetDeviceLabel() override;
    // Off shows black and Saved the saved colour, whatever is passed; Passed shows the colour given.
    void ApplyColor(RgbColor color) override;
    // "P<port>".
    std::string BuildMappingId() override;
    // The class name, "ColorSource" and the colour "SavedColor", then a save.
    void WriteSettings() override;
    void ClearSettings() override;

  private:
    std::shared_ptr<ConsoleVariable> mConsoleVariables;
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
