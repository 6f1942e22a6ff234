#pragma once

#include "kit/controller/controldeck/ControlDeck.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/utils/MessageBox.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/libkelvo/os.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/EngineStartup.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace KorvaneTest {

// The render window as the program makes it; the test lets go of the deck it looked up on a key
// event, which holds the window in turn (the program keeps both to the end).
class ReleasableWindow : public Orro::Orro3dWindow {
  public:
    using Orro::Orro3dWindow::Orro3dWindow;
    void ForgetControlDeck() { mControlDeck.reset(); }
};

// Makes the start-up's Init build the real render window (kept in Window) and show its message
// boxes on standard error; on destruction lets the window and the start-up go again.
class StartupRenderWindow {
  public:
    StartupRenderWindow() {
        Kit::SetMessageBoxFunction(&BoxToStderr);
        Port::SetWindowFactoryForTests(
            [this](std::shared_ptr<Kit::Config> config, std::shared_ptr<Kit::ConsoleVariable> cvars) {
                Window = std::make_shared<ReleasableWindow>(std::vector<std::shared_ptr<Kit::GuiWindow>>{},
                                                            std::move(config), std::move(cvars));
                return Window;
            });
    }
    ~StartupRenderWindow() {
        ReleaseStartedControllers();
        if (Window) {
            Window->ForgetControlDeck();
        }
        Window.reset();
        Port::ResetStartupForTests();
        Port::SetWindowFactoryForTests(nullptr);
        Kit::SetMessageBoxFunction(nullptr);
    }
    StartupRenderWindow(const StartupRenderWindow&) = delete;
    StartupRenderWindow& operator=(const StartupRenderWindow&) = delete;

    std::shared_ptr<ReleasableWindow> Window;

  private:
    // Once the controllers were started (osContInit, as the launcher does), they and their mappings
    // hold the deck while it holds them and the window: they let go here.
    static void ReleaseStartedControllers() {
        if (const std::shared_ptr<Kit::ControlDeck> deck = ControllerBridgeGetControlDeck()) {
            for (std::uint8_t port = 0; port < 4; ++port) {
                if (const std::shared_ptr<Kit::Controller> controller = deck->GetControllerByPort(port)) {
                    controller->ClearAllMappings();
                    controller->SetControlDeck(nullptr);
                }
            }
        }
        ConsoleResetForTests();
    }

    static void BoxToStderr(const char* title, const char* text) {
        std::fprintf(stderr, "[box] %s: %s\n", title, text);
    }
};

} // namespace KorvaneTest
