// The controller mapping factories reading stored settings: a fuzzed settings file's console
// variables, and every mapping entry stored under gControllers.*Mappings made by its factory.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "kit/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"
#include "support/FakeControlDeck.h"
#include "support/FakeWindow.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Builds mapping objects from whatever a damaged settings file holds. The bytes become a file, the
// file a config, and the config the console variables; a fake window and control deck then stand
// behind the factories. The ids are read from the parsed JSON, while the factories get the id and
// the variables and look the entry up themselves. What they return is dropped and nothing is
// caught, so a crash or an escaping exception is the failure.
std::string Settings(const char* mappings, const nlohmann::json& entries) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, so
    // "ButtonMappings" gives {"CVars": {"gControllers": {"ButtonMappings": entries}}}, the path
    // the target reads back.
    return nlohmann::json{{"CVars", {{"gControllers", {{mappings, entries}}}}}}.dump();
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    using nlohmann::json;
    // Bitmask 65537 is 0x10001, one bit more than 16 bits hold, under an id that says B1; the
    // entry "bad" names a button number beyond SDL's controller buttons.
    seeds.Add("buttons", Settings("ButtonMappings", {
        {"P0-B32768-KB45", {{"ButtonMappingClass", "KeyboardKeyToButtonMapping"}, {"Bitmask", 32768}, {"KeyboardScancode", 45}}},
        {"P0-B1-MOUSE2", {{"ButtonMappingClass", "MouseButtonToButtonMapping"}, {"Bitmask", 65537}, {"MouseButton", 2}}},
        {"P0-B16-WHEEL4", {{"ButtonMappingClass", "MouseWheelToButtonMapping"}, {"Bitmask", 16}, {"WheelDirection", 4}}},
        {"P0-B4096-SDLB6", {{"ButtonMappingClass", "SDLButtonToButtonMapping"}, {"Bitmask", 4096}, {"SDLControllerButton", 6}}},
        {"P0-B8-SDLA3-ADN", {{"ButtonMappingClass", "SDLAxisDirectionToButtonMapping"}, {"Bitmask", 8},
                             {"SDLControllerAxis", 3}, {"AxisDirection", -1}}},
        {"bad", {{"ButtonMappingClass", "SDLButtonToButtonMapping"}, {"Bitmask", 1}, {"SDLControllerButton", 99}}}}));
    seeds.Add("sticks", Settings("AxisDirectionMappings", {
        {"P0-S0-D2-KB3", {{"AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping"}, {"Stick", 0},
                          {"Direction", 2}, {"KeyboardScancode", 3}}},
        {"P0-S1-D0-SDLA1-AD1", {{"AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping"}, {"Stick", 1},
                                {"Direction", 0}, {"SDLControllerAxis", 1}, {"AxisDirection", 1}}},
        {"P0-S0-D1-SDLB2", {{"AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping"}, {"Stick", 0},
                            {"Direction", 1}, {"SDLControllerButton", 2}}},
        {"P0-S0-D3-MOUSE1", {{"AxisDirectionMappingClass", "MouseButtonToAxisDirectionMapping"}, {"Stick", 0},
                             {"Direction", 3}, {"MouseButton", 1}}},
        {"P0-S0-D3-WHEEL1", {{"AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping"}, {"Stick", 7},
                             {"Direction", 3}, {"WheelDirection", 1}}}}));
    // Written out in full because Settings takes one kind of mapping and this seed holds three
    // under the same gControllers.
    seeds.Add("gyro-led-rumble",
              json{{"CVars", {{"gControllers", {
                  {"GyroMappings", {{"G0", {{"GyroMappingClass", "SDLGyroMapping"}, {"Sensitivity", 0.5},
                                            {"NeutralPitch", 0.1}, {"NeutralYaw", -0.2}, {"NeutralRoll", 1e30}}}}},
                  {"LEDMappings", {{"L0", {{"LEDMappingClass", "SDLLEDMapping"}, {"ColorSource", 1},
                                           {"SavedColor", {{"R", 1}, {"G", 2}, {"B", 3}, {"Type", "RGB"}}}}}}},
                  {"RumbleMappings", {{"R0", {{"RumbleMappingClass", "SDLRumbleMapping"}, {"LowFrequencyIntensity", 50},
                                              {"HighFrequencyIntensity", 101}}}}}}}}}}.dump());
    // Covers a class that is a number, a mask that is a string, an empty id whose entry has no
    // class, and an entry that is no object at all.
    seeds.Add("wrong-types", Settings("ButtonMappings", {{"x", {{"ButtonMappingClass", 5}, {"Bitmask", "1"}}},
                                                         {"", {{"Bitmask", 1}}}, {"y", 3}}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The initializer runs once, on the first input, so KIT_HOME is set before the target builds
    // its first Kit object and stays set for later inputs.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path home = KorvaneFuzz::ScratchFolder() / "mappings";
        std::filesystem::create_directories(home);
        ::setenv("KIT_HOME", home.c_str(), 1);
        return home;
    }();
    const std::string path = (folder / "korvane.cfg.json").string();
    {
        // The inner block closes the stream, so the bytes are on disk before the config opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto config = std::make_shared<Kit::Config>(path, nullptr);
    auto variables = std::make_shared<Kit::ConsoleVariable>(config);
    variables->Load();
    auto window = std::make_shared<KorvaneTest::FakeWindow>(config);
    window->Init(nlohmann::json::object());
    auto deck = std::make_shared<KorvaneTest::FakeControlDeck>(window);
    deck->InitForTest();

    // A copy of the subtree: the id lists stay as the file gave them, whatever the factories do to
    // the variables meanwhile.
    const nlohmann::json all = config->GetNestedJson("CVars.gControllers");
    const auto ids = [&](const char* kind) {
        std::vector<std::string> found;
        // The order of the tests matters: operator[] on a const json needs a key that exists, so
        // contains comes first. A kind that is absent or stored as 3 gives an empty list. The
        // entries are not tested, so {"y": 3} still yields "y" and its factory meets the malformed
        // entry.
        if (all.is_object() && all.contains(kind) && all[kind].is_object()) {
            for (const auto& [id, entry] : all[kind].items()) {
                found.push_back(id);
            }
        }
        return found;
    };
    for (const std::string& id : ids("ButtonMappings")) {
        Kit::ButtonMappingFactory::CreateFromSettings(0, id, variables, deck, window);
    }
    int n = 0;
    for (const std::string& id : ids("AxisDirectionMappings")) {
        // The stick follows the position in the list, not the id: first Left, second Right, third
        // Left. In the "sticks" seed the keys come sorted, so P0-S1-D0-SDLA1-AD1 is fifth and is
        // asked for as Left although it stores Stick 1.
        const Kit::StickId stick = (n++ & 1) != 0 ? Kit::StickId::Right : Kit::StickId::Left;
        Kit::AxisDirectionMappingFactory::CreateFromSettings(1, stick, id, variables, deck, window);
    }
    for (const std::string& id : ids("GyroMappings")) {
        Kit::GyroMappingFactory::CreateFromSettings(2, id, variables, deck);
    }
    for (const std::string& id : ids("LEDMappings")) {
        Kit::LEDMappingFactory::CreateFromSettings(3, id, variables, deck);
    }
    for (const std::string& id : ids("RumbleMappings")) {
        Kit::RumbleMappingFactory::CreateFromSettings(0, id, variables, deck);
    }
    return 0;
}
