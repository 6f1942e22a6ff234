#pragma once

#include "kit/core/Component.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Kit {

class ConnectedPhysicalDeviceManager;
class Controller;

// The console's four controller ports and what the game reads from them. While any reason to block
// game input is registered, the game keeps seeing the last pad state it was given.
class ControlDeck : public Component {
  public:
    ControlDeck();
    ~ControlDeck() override;

    using Component::Init;
    // Keeps the game's byte of present controllers for later use and marks controller 1 present.
    void Init(std::uint8_t* controllerBits);

    // Lets each port's controller write its 20-byte record at pads + port * 20; writes nothing while
    // game input is blocked.
    virtual void WriteToPad(void* pads) = 0;

    // The controller of a port, 0 to 3.
    virtual std::shared_ptr<Controller> GetControllerByPort(int port) = 0;

    // Registers a reason to block game input; registering an id twice keeps one entry.
    void BlockGameInput(std::int32_t blockId);
    // Removes the id; an id that is not registered is ignored.
    void UnblockGameInput(std::int32_t blockId);
    bool IsBlockingGameInput() const;

    // The gamepads connected to the deck; told when one is connected or removed. Empty while the deck
    // has none.
    std::shared_ptr<ConnectedPhysicalDeviceManager> GetConnectedPhysicalDeviceManager() const {
        return mConnectedPhysicalDeviceManager;
    }

  protected:
    std::uint8_t* mControllerBits = nullptr;
    std::shared_ptr<ConnectedPhysicalDeviceManager> mConnectedPhysicalDeviceManager;

  private:
    // The game's threads block and unblock while the main thread writes the pads.
    mutable std::mutex mBlockersMutex;
    std::unordered_map<std::int32_t, bool> mGameInputBlockers;
};

} // namespace Kit
