/*
 * Takes SDL's gamepad added and removed events out of the queue on each update and passes the
 * device id to the control deck's physical device manager. If at least one event was taken while a
 * deck is held, the window's GUI is then told once to refresh its gamepads.
 */
#include "kit/window/gui/SDLAddRemoveDeviceEventHandler.h"

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "kit/window/gui/Gui.h"
#include "kit/window/Window.h"

#include <SDL3/SDL.h>

#include <utility>

namespace Kit {

SDLAddRemoveDeviceEventHandler::SDLAddRemoveDeviceEventHandler(
    std::shared_ptr<ConsoleVariable> consoleVariables, std::shared_ptr<Window> window,
    std::shared_ptr<ControlDeck> controlDeck, const std::string& visibilityConsoleVariable,
    const std::string& name)
    : GuiWindow(std::move(consoleVariables), std::move(window), visibilityConsoleVariable, false, name,
                ImVec2(-1.0f, -1.0f), ImGuiWindowFlags_None),
      mControlDeck(std::move(controlDeck)) {}

SDLAddRemoveDeviceEventHandler::~SDLAddRemoveDeviceEventHandler() = default;

void SDLAddRemoveDeviceEventHandler::UpdateElement() {
    // SDL_PeepEvents does not gather new input itself, so without this step it would see only what
    // an earlier pump had queued.
    SDL_PumpEvents();
    bool changed = false;
    // Only the gamepad events leave the queue; everything else stays for the window's own handling.
    const auto drain = [&](SDL_EventType type,
                           void (ConnectedPhysicalDeviceManager::*handler)(SDL_JoystickID)) {
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, type, type) > 0) {
            // Without a deck the event is still consumed, and no refresh follows.
            if (!mControlDeck) {
                continue;
            }
            if (const std::shared_ptr<ConnectedPhysicalDeviceManager> devices =
                    mControlDeck->GetConnectedPhysicalDeviceManager()) {
                ((*devices).*handler)(event.gdevice.which);
            }
            changed = true;
        }
    };
    // Additions go first whatever the queue order between the two types, so a pad plugged in and
    // pulled out between two updates is reported in that order.
    drain(SDL_EVENT_GAMEPAD_ADDED, &ConnectedPhysicalDeviceManager::HandleGamepadAdded);
    drain(SDL_EVENT_GAMEPAD_REMOVED, &ConnectedPhysicalDeviceManager::HandleGamepadRemoved);
    if (!changed) {
        return;
    }
    if (const std::shared_ptr<Window> window = GetWindow()) {
        if (const std::shared_ptr<Gui> gui = window->GetGui()) {
            gui->RefreshGamepads();
        }
    }
}

} // namespace Kit
