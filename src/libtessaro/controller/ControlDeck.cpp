/*
 * Builds one controller per pad port and, on request, copies their input into the game's pad
 * array. The shorter constructors delegate to the first one, filling in the default mappings, the
 * console's button names and an empty list of extra bitmasks. WriteToPad then visits the ports in
 * order and lets each connected controller fill the pad of the same index.
 */
#include "libtessaro/controller/ControlDeck.h"

#include "kit/controller/controldeck/ControlPort.h"
#include "kit/controller/controldevice/controller/mapping/mousewheel/WheelHandler.h"
#include "libtessaro/controller/Controller.h"
#include "libtessaro/controller/ControllerDefaultMappings.h"

#include <SDL3/SDL.h>

namespace KVT {

ControlDeck::ControlDeck(const std::vector<std::uint16_t>& additionalBitmasks,
                         std::shared_ptr<Kit::ControllerDefaultMappings> defaultMappings,
                         const std::unordered_map<std::uint16_t, std::string>& buttonNames,
                         std::shared_ptr<Kit::Window> window, std::shared_ptr<Kit::ConsoleVariable> consoleVariables)
    : Kit::ControlDeck(additionalBitmasks, std::move(defaultMappings), buttonNames, std::move(window),
                       std::move(consoleVariables)) {
    // Each controller gets the named buttons plus the additional bitmasks; a mask present in both
    // lists is passed twice.
    std::vector<std::uint16_t> bitmasks;
    for (const auto& [bitmask, name] : buttonNames) {
        bitmasks.push_back(bitmask);
    }
    bitmasks.insert(bitmasks.end(), additionalBitmasks.begin(), additionalBitmasks.end());
    for (std::uint8_t port = 0; port < kControllerPadPorts; ++port) {
        // Uses the base class members, because the window and consoleVariables parameters were
        // moved from in the initializer list and are empty by now.
        auto controller = std::make_shared<Controller>(port, bitmasks, mConsoleVariables, nullptr, mWindow);
        mPorts.push_back(std::make_shared<Kit::ControlPort>(port, std::move(controller)));
    }
}

ControlDeck::ControlDeck(const std::vector<std::uint16_t>& additionalBitmasks, std::shared_ptr<Kit::Window> window,
                         std::shared_ptr<Kit::ConsoleVariable> consoleVariables)
    : ControlDeck(additionalBitmasks, std::make_shared<ControllerDefaultMappings>(), ConsoleButtonNames(),
                  std::move(window), std::move(consoleVariables)) {}

ControlDeck::ControlDeck(std::shared_ptr<Kit::Window> window, std::shared_ptr<Kit::ConsoleVariable> consoleVariables)
    : ControlDeck(std::vector<std::uint16_t>{}, std::move(window), std::move(consoleVariables)) {}

std::unordered_map<std::uint16_t, std::string> ControlDeck::ConsoleButtonNames() {
    return {
        {kPadButtonA, "A"},       {kPadButtonB, "B"},         {kPadButtonZ, "Z"},
        {kPadButtonStart, "Start"}, {kPadButtonDUp, "DUp"},   {kPadButtonDDown, "DDown"},
        {kPadButtonDLeft, "DLeft"}, {kPadButtonDRight, "DRight"}, {kPadButtonL, "L"},
        {kPadButtonR, "R"},       {kPadButtonCUp, "CUp"},     {kPadButtonCDown, "CDown"},
        {kPadButtonCLeft, "CLeft"}, {kPadButtonCRight, "CRight"},
    };
}

// The array behind pads must hold at least mPorts.size() records of type ControllerPad, since the
// index is not checked against it.
void ControlDeck::WriteToPad(void* pads) {
    SDL_PumpEvents();
    // Runs ahead of the block test, so the wheel state is updated even while game input is
    // blocked.
    GetWheelHandler()->Update();
    if (AllGameInputBlocked()) {
        // Leaves the pads and mPads as they were; the controllers are not read, so their histories
        // do not advance either.
        return;
    }
    mPads = static_cast<ControllerPad*>(pads);
    for (std::size_t port = 0; port < mPorts.size(); ++port) {
        if (const auto controller = mPorts[port]->GetConnectedController()) {
            controller->ReadToPad(&mPads[port]);
        }
    }
}

} // namespace KVT
