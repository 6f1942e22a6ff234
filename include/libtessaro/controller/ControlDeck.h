#pragma once

#include "kit/controller/controldeck/ControlDeck.h"
#include "libtessaro/ControllerPad.h"

namespace KVT {

// The port's deck: four ports of KVT::Controller and the console's pad records.
class ControlDeck : public Kit::ControlDeck {
  public:
    ControlDeck(const std::vector<std::uint16_t>& additionalBitmasks,
                std::shared_ptr<Kit::ControllerDefaultMappings> defaultMappings,
                const std::unordered_map<std::uint16_t, std::string>& buttonNames,
                std::shared_ptr<Kit::Window> window, std::shared_ptr<Kit::ConsoleVariable> consoleVariables);
    // The console's fourteen buttons and the port's fallback default tables.
    ControlDeck(const std::vector<std::uint16_t>& additionalBitmasks, std::shared_ptr<Kit::Window> window,
                std::shared_ptr<Kit::ConsoleVariable> consoleVariables);
    ControlDeck(std::shared_ptr<Kit::Window> window, std::shared_ptr<Kit::ConsoleVariable> consoleVariables);

    // Pumps SDL's events, updates the wheel (std::runtime_error before Init), then, unless game input
    // is blocked, lets every controller fill its record of the ControllerPad array.
    void WriteToPad(void* pads) override;

    // The array of the last write that was not blocked; null until then.
    ControllerPad* GetPads() const { return mPads; }

    // The console buttons' names by bitmask.
    static std::unordered_map<std::uint16_t, std::string> ConsoleButtonNames();

  private:
    ControllerPad* mPads = nullptr;
};

} // namespace KVT
