#pragma once

#include "port/cartlink/Cartlink.h"
#include "port/cartlink/CartlinkPort.h"

#include <array>
#include <mutex>

namespace Port::Detail {

// The four ports and what is shared between them, all under one lock.
struct CartlinkAdapter {
    std::mutex mutex;
    bool opened = false;
    std::array<CartlinkPort, 4> ports;
    std::array<const CartlinkDriverPort*, 4> rawHandles{};
};

CartlinkAdapter& Cartlink();

// The port when it is 0..3 and holds a cartridge, else null. The lock must be held.
CartlinkPort* LoadedCartlinkPort(std::int32_t port);

} // namespace Port::Detail
