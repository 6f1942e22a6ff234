// One frame of the players and controllers page with four pads connected and five bindings on
// every row, on the GUI library alone: the pad list, the unknown pads and all 19 rows' chips with
// their sorts are built afresh, as in every frame of the launcher.

#include "port/launcher/ControlsPage.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/Controller.h"
#include "kit/controller/controldevice/controller/ControllerButton.h"
#include "kit/controller/controldevice/controller/ControllerStick.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "kit/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "kit/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "libtessaro/bridge/controllerbridge.h"
#include "libtessaro/controller/ControlDeck.h"
#include "libtessaro/controller/ControllerDefaultMappings.h"
#include "port/launcher/LauncherWindow.h"
#include "port/launcher/PadPlayers.h"

#include "kit/controller/controldeck/ControlPort.h"
#include "support/FakeWindow.h"
#include "support/HeadlessImGui.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <SDL3/SDL.h>

#include <filesystem>
#include <vector>

namespace {

namespace L = Port::Launcher;
namespace fs = std::filesystem;

// Inherits the constructors and makes ControlsPage public here, so the benchmark can draw this
// page without the rest of the launcher.
class PageWindow : public L::LauncherWindow {
  public:
    using LauncherWindow::LauncherWindow;
    using LauncherWindow::ControlsPage;
};

class BenchDeck : public KVT::ControlDeck {
  public:
    using KVT::ControlDeck::ControlDeck;
    // Disconnects every port of the deck. The benchmark calls it during teardown, after the bridge
    // has let go of the deck and before the virtual pads are detached.
    void UnplugAll() {
        for (const auto& port : mPorts) {
            port->Disconnect();
        }
    }
};

void BM_ControlsPageFrame(benchmark::State& state) {
    // No real window exists to hold the input focus, and without this hint SDL ignores joystick
    // events in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_Init(SDL_INIT_GAMEPAD)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const fs::path home = fs::temp_directory_path() / "korvane-controls-page-bench";
    fs::create_directories(home);
    {
        // The inner scope makes the settings, deck, window and GUI go away before SDL_Quit and
        // before the folder is removed. The configuration's path lies in that temporary folder,
        // away from a player's own settings.
        auto config = std::make_shared<Kit::Config>((home / "korvane.cfg.json").string(), nullptr);
        auto settings = std::make_shared<Kit::ConsoleVariable>(config);
        CVarBridgeSetConsoleVariable(settings);
        auto window = std::make_shared<KorvaneTest::FakeWindow>(config);
        window->Init(nlohmann::json::object());
        auto names = KVT::ControlDeck::ConsoleButtonNames();
        names[0x0040] = "LZ";
        auto deck = std::make_shared<BenchDeck>(std::vector<std::uint16_t>{},
                                                KVT::ControllerDefaultMappings::CreateStartupDefaults(), names, window,
                                                settings);
        // No Init (it needs a started window): the controllers are only handed the deck.
        for (std::uint8_t port = 0; port < 4; ++port) {
            deck->GetControllerByPort(port)->SetControlDeck(deck);
        }
        // Has to come before the pad refresh and the page, since neither is handed the deck as an
        // argument.
        ControllerBridgeSetControlDeck(deck);

        std::vector<SDL_JoystickID> pads;
        for (int i = 0; i < 4; ++i) {
            SDL_VirtualJoystickDesc desc;
            // Zeroes the description and sets its version, so it must run before the fields are
            // filled in or it would wipe them.
            SDL_INIT_INTERFACE(&desc);
            desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
            desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
            desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
            desc.name = "Bench pad";
            // The ids are kept because each pad has to be detached by hand at the end.
            pads.push_back(SDL_AttachVirtualJoystick(&desc));
        }
        // Runs once all four pads are attached, and before the players are refreshed from the
        // connected pads.
        deck->GetConnectedPhysicalDeviceManager()->RefreshConnectedSDLGamepads();
        L::RefreshPadPlayers();

        // Five keyboard bindings on every row of player 1.
        auto controller = deck->GetControllerByPort(0);
        // Drops whatever is already mapped, so that the rows hold only the bindings added below.
        controller->ClearAllMappings();
        for (int r = 0; r < L::kBindingRows; ++r) {
            const L::BindingTarget& target = L::kBindingTargets[static_cast<std::size_t>(r)];
            for (int key = 0; key < 5; ++key) {
                // Gives each binding a code of its own: row 0 takes 16 to 20, row 1 takes 21 to
                // 25, and row 18 ends at 110.
                const int code = 16 + r * 5 + key;
                if (!L::IsStickRow(r)) {
                    controller->GetButton(target.buttons)
                        ->AddMapping(std::make_shared<Kit::KeyboardKeyToButtonMapping>(0, target.buttons, code, deck,
                                                                                       window, settings));
                } else {
                    // Stick rows are bound by direction and the others by button mask, so each
                    // kind needs its own mapping class.
                    const auto direction = static_cast<Kit::StickDirection>(target.direction);
                    controller->GetLeftStick()->AddMapping(
                        direction, std::make_shared<Kit::KeyboardKeyToAxisDirectionMapping>(
                                       0, Kit::StickId::Left, direction, code, deck, window, settings));
                }
            }
        }

        // Must exist before the font is added, as ImGui::GetIO needs a current context. The font
        // in turn has to be there before the first NewFrame.
        KorvaneTest::HeadlessImGui gui;
        ImGui::GetIO().Fonts->AddFontDefault();
        L::LauncherSettings launcherSettings;
        bool start = false;
        bool quit = false;
        bool restart = false;
        // The page receives the addresses of the settings and the three flags, so these are
        // declared first and outlive it.
        PageWindow page(&launcherSettings, &start, &quit, &restart, nullptr, window);
        std::size_t chips = 0;
        for (int r = 0; r < L::kBindingRows; ++r) {
            // Counted ahead of the timed loop as a check on the setup: 19 rows of five bindings
            // come to 95 if each binding yields one chip.
            chips += L::RowChips(controller, r, 0).size();
        }
        for (auto _ : state) {
            ImGui::NewFrame();
            // Position and size apply to the next Begin only, so they are set again in every
            // frame; the fixed values keep the layout the same.
            ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
            ImGui::SetNextWindowSize(ImVec2(1060.0f, 560.0f));
            ImGui::Begin("page");
            page.ControlsPage(58.0f, 1028.0f);
            ImGui::End();
            KorvaneTest::HeadlessImGui::Render();
        }
        state.counters["chips"] = static_cast<double>(chips);
        // Read while the pads are still attached and the deck is still in the bridge; a count
        // other than four means the setup went wrong.
        state.counters["pads"] = static_cast<double>(L::ListPads().size());

        // Teardown starts with the mappings and player assignments, while the deck is still
        // reachable, and detaches the pads last.
        controller->ClearAllMappings();
        L::ResetPadPlayersForTests();
        ControllerBridgeSetControlDeck(nullptr);
        deck->UnplugAll();
        CVarBridgeSetConsoleVariable(nullptr);
        for (const SDL_JoystickID id : pads) {
            SDL_DetachVirtualJoystick(id);
        }
    }
    // Reached after the scope has closed, so no object made in it outlives SDL.
    SDL_Quit();
    fs::remove_all(home);
}
BENCHMARK(BM_ControlsPageFrame)->Unit(benchmark::kMicrosecond);

} // namespace
