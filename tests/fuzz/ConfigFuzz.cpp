// Kit::Config: a fuzzed settings file is loaded; what loaded must save, and the saved file must
// load back as the same document.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "kit/config/Config.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Runs one settings document through parse, save and reload on a single Kit::Config object and a
// single scratch path. The seeds supply valid, odd and malformed starting documents; the target
// writes the raw bytes to disk and aborts, printing the documents, on a refused save or a changed
// reload. It does not check whether the bytes parsed.
void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("settings",
              R"({"ConfigVersion": 3, "Window": {"Width": 1280, "Height": 720, "Fullscreen": {"Enabled": false}},
"CVars": {"gSfxVolume": 0.75, "gName": "Player", "gColour": {"R": 1, "G": 2, "B": 3, "A": 255, "Type": "RGBA"}},
"Game": {"Main Archive": "/home/u/korvane"}})");
    seeds.Add("nested-and-arrays", R"({"a": {"b": {"c": [1, 2.5, -3, true, null, "x", {"d": []}]}}, "": {"": 1}})");
    // The numbers sit at the ends of the 64-bit ranges: 2^64 - 1 fits only an unsigned integer,
    // -2^63 only a signed one.
    seeds.Add("escapes", "{\"a/b~c\": \"\\u00e9\\n\\\"\", \"big\": 18446744073709551615, \"neg\": -9223372036854775808}");
    seeds.Add("not-an-object", "[1, 2, 3]");
    seeds.Add("number", "1e400");
    seeds.Add("truncated", R"({"Window": {"Width": 12)");
    seeds.Add("empty", "");
    seeds.Add("nested-10000", "{\"CVars\":" + std::string(10000, '[') + std::string(10000, ']') + "}");
    seeds.Add("nested-33", std::string(33, '[') + std::string(33, ']'));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (KorvaneFuzz::ScratchFolder() / "korvane.cfg.json").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Kit::Config config(path, nullptr);
    const nlohmann::json loaded = config.GetJson();
    if (!config.Save()) {
        std::fprintf(stderr, "a settings file that loaded could not be saved:\n%s\n", loaded.dump().c_str());
        std::abort();
    }
    // Taken after Save and not from `loaded`, so a change that Save itself makes to the document
    // does not count as a difference.
    const nlohmann::json saved = config.GetJson();
    config.Reload();
    if (config.GetJson() != saved) {
        std::fprintf(stderr, "saved and reloaded differ:\n%s\n%s\n", saved.dump().c_str(),
                     config.GetJson().dump().c_str());
        std::abort();
    }
    return 0;
}
