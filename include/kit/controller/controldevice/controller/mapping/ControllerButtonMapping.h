#pragma once

#include "kit/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kit {

class ControlDeck;

// A mapping that presses console buttons: the concrete class ORs its button bits into the pad's
// button word while its source is active.
class ControllerButtonMapping : virtual public ControllerInputMapping {
  public:
    // The deck pointer is taken over.
    ControllerButtonMapping(DeviceKind deviceKind, std::uint8_t port, std::uint16_t buttonBits,
                            std::shared_ptr<ControlDeck> controlDeck);
    ~ControllerButtonMapping() override;

    // The mapping's id: "P<port>-B<button bits>-<source part>", decimal numbers, port from 0. It is
    // the key of the mapping's settings and its entry in the controller's list of mapping ids.
    virtual std::string BuildMappingId() = 0;
    // Called once per pad read with the pad's button word. ORs this mapping's bits in while its
    // source is active and game input from its device is not blocked; never clears a bit.
    virtual void ApplyToButtons(std::uint16_t& buttons) = 0;
    // The source family, Unknown here.
    virtual MappingSource GetSource();
    // Writes every value the mapping factories need to rebuild the mapping under
    // "gControllers.ButtonMappings.<id>." and saves the console variables.
    virtual void WriteSettings() = 0;
    // Removes the keys WriteSettings writes and saves the console variables.
    virtual void ClearSettings() = 0;

    // The console buttons this mapping presses (normally one bit; any mask is accepted).
    std::uint16_t GetButtonBits() const { return mButtonBits; }
    // The id and the settings keys follow the new port from the next BuildMappingId or WriteSettings.
    void SetPort(std::uint8_t port) { mPort = port; }
    // The deck, or std::runtime_error when there is none or it is not initialised yet.
    std::shared_ptr<ControlDeck> RequireControlDeck() const;

  protected:
    std::uint8_t mPort;
    std::uint16_t mButtonBits;

  private:
    std::shared_ptr<ControlDeck> mControlDeck;
};

} // namespace Kit
