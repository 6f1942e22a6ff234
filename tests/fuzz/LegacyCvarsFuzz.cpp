// The legacy cvars.cfg import: a fuzzed file in the application folder taken in by
// Kit::ConsoleVariable::Load, saved into the settings file and read back.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("every-kind", "gInt = 3\ngFloat = 0.25\ngText = \"hello world\"\ngColour = #11223344\r\n"
                            "gNeg = -7\ngHexish = 0x10\nbad line\n = 1\ngEmpty = \n");
    seeds.Add("dotted-names", "gA = 1\ngA.B = 2\ngA.B.C = \"x\"\n.gLead = 1\ngTrail. = 2\n");
    seeds.Add("windows-lines", "gA = 1\r\ngB = \"t\"\r\ngC = #FF\r\n");
    seeds.Add("numbers", "gA = 1e40\ngB = nan\ngC = inf\ngD = 2147483648\ngE = -2147483649\ngF = 1.5e-45\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path home = KorvaneFuzz::ScratchFolder() / "home";
        std::filesystem::create_directories(home);
        ::setenv("KIT_HOME", home.c_str(), 1);
        return home;
    }();
    std::filesystem::remove(folder / "korvane.cfg.json");
    {
        std::ofstream out(folder / "cvars.cfg", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto config = std::make_shared<Kit::Config>((folder / "korvane.cfg.json").string(), nullptr);
    Kit::ConsoleVariable variables(config);
    variables.Load();
    // Whatever was taken in is in the settings file now; a second load reads it from there.
    variables.Load();
    return 0;
}
