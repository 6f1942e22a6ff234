/*
 * Gathers a port's gamepads for the mappings. The lock is taken before the table is fetched and
 * travels with the result, so it lasts as long as the caller keeps that.
 */
#include "PortGamepads.h"

#include "kit/controller/controldeck/ControlDeck.h"

namespace Kit {

PortGamepads GetPortGamepads(const std::shared_ptr<ControlDeck>& controlDeck, std::uint8_t port) {
    PortGamepads result;
    if (!controlDeck) {
        return result;
    }
    result.Manager = controlDeck->GetConnectedPhysicalDeviceManager();
    if (!result.Manager) {
        return result;
    }
    result.Lock = result.Manager->LockGamepads();
    result.Gamepads = result.Manager->GetGamepadsForPort(port);
    return result;
}

} // namespace Kit
