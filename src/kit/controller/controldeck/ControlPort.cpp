/*
 * Holds at most one device for a port; a lookup gives null both when the port is empty and when
 * its device is not a Controller.
 */
#include "kit/controller/controldeck/ControlPort.h"

#include "kit/controller/controldevice/controller/Controller.h"

namespace Kit {

ControlPort::ControlPort(std::uint8_t portIndex, std::shared_ptr<ControlDevice> device)
    : mPortIndex(portIndex), mDevice(std::move(device)) {}

ControlPort::~ControlPort() = default;

void ControlPort::Connect(std::shared_ptr<ControlDevice> device) {
    mDevice = std::move(device);
}

void ControlPort::Disconnect() {
    mDevice.reset();
}

std::shared_ptr<Controller> ControlPort::GetConnectedController() const {
    return std::dynamic_pointer_cast<Controller>(mDevice);
}

} // namespace Kit
