// Console command lines through Kit::Console::Run with the console window's built-in commands
// (set, get, help, clear, bind, unbind, bind-toggle) over console variables of their own. Input:
// lines, one command each.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/debug/Console.h"
#include "kit/window/gui/ConsoleWindow.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

// Feeds newline-separated commands to one console whose handlers share a small set of variables,
// so a line can act on what earlier lines set or bound. The config, variables, console and window
// are built anew for each input, and the window's Init comes before the first command. Results and
// output are not checked: the target looks for crashes, and exceptions derived from std::exception
// are tolerated.
void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("set-get", "set gInt 5\nget gInt\nset gFloat 0.5\nset gText hello\nget gText\nset gColour #11223344\n"
                         "get gColour\nset gNew 1e9\nset gInt\nget\nget gMissing\n");
    seeds.Add("binds", "bind F1 set gInt 1\nbind-toggle F2 gFlag\nunbind F1\nunbind F9\nbind\nbind-toggle F3\n");
    seeds.Add("help-clear", "help\nclear\nhelp extra words\nunknown command\n\n set gX 1\nset  gX 2\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (KorvaneFuzz::ScratchFolder() / "console.cfg.json").string();
    // The path is the same for every input, so a file left by an earlier one would otherwise be
    // loaded as this input's settings.
    std::filesystem::remove(path);
    auto config = std::make_shared<Kit::Config>(path, nullptr);
    auto variables = std::make_shared<Kit::ConsoleVariable>(config);
    variables->SetInteger("gInt", 5);
    variables->SetFloat("gFloat", 0.5f);
    variables->SetString("gText", "abc");
    variables->SetColor("gColour", {0x11, 0x22, 0x33, 0x44});
    auto console = std::make_shared<Kit::Console>();
    auto window = std::make_shared<Kit::ConsoleWindow>(variables, nullptr, console, "gConsoleEnabled", "Console",
                                                       ImVec2(520.0f, 600.0f), 0);
    window->Init(nlohmann::json::object());

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    // With <= the text after the last newline runs even when empty: "a\n" runs "a" and then "",
    // and empty input runs one empty command. The loop ends because start becomes text.size() + 1.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string output;
        try {
            console->Run(text.substr(start, end - start), &output);
        } catch (const std::exception&) {
            // Handlers may throw; Run passes that on by design.
        }
        start = end + 1;
    }
    return 0;
}
