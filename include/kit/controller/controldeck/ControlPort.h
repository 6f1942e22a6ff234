#pragma once

#include <cstdint>
#include <memory>

namespace Kit {

class ControlDevice;
class Controller;

// One console socket and the device plugged into it, if any.
class ControlPort {
  public:
    explicit ControlPort(std::uint8_t portIndex, std::shared_ptr<ControlDevice> device = nullptr);
    ~ControlPort();

    void Connect(std::shared_ptr<ControlDevice> device);
    void Disconnect();
    std::shared_ptr<ControlDevice> GetConnectedControlDevice() const { return mDevice; }
    // The device when it is a controller, otherwise empty.
    std::shared_ptr<Controller> GetConnectedController() const;
    std::uint8_t GetPortIndex() const { return mPortIndex; }

  private:
    std::uint8_t mPortIndex;
    std::shared_ptr<ControlDevice> mDevice;
};

} // namespace Kit
