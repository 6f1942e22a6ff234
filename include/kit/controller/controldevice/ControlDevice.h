#pragma once

#include <cstdint>

namespace Kit {

// Whatever is plugged into one port of the control deck.
class ControlDevice {
  public:
    explicit ControlDevice(std::uint8_t portIndex) : mPortIndex(portIndex) {}
    virtual ~ControlDevice() = default;

    std::uint8_t GetPortIndex() const { return mPortIndex; }

  protected:
    std::uint8_t mPortIndex;
};

} // namespace Kit
