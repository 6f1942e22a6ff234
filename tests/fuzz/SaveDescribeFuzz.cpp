// The description of a first-generation handheld save from the cartridge file beside it, which the
// user picks. Byte 0 picks the file names (bit 0: a German mark in the save's name, bit 1: in the
// cartridge's; bit 2: no cartridge at all); the rest is the cartridge file, of any length. The
// description must hold "title", "kind" and "lang" and nothing else: "de" exactly when a name it is
// given has a German mark, and an edition exactly when the file reaches the header title and the first
// edition whose word that title holds (in capitals) is the one named, in the language's spelling.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/save_codec/Gen1Save.h"
#include "port/save_codec/LumoSave.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using json = velodra_save::Document;
using namespace velodra_save::zantrel;

[[noreturn]] void Fail(const char* what, const json& description) {
    std::fprintf(stderr, "%s: %s\n", what, description.dump().c_str());
    std::abort();
}

std::string Cartridge(const std::string& title, std::size_t size = 0x150) {
    std::string bytes(size, '\0');
    std::copy_n(title.begin(), std::min<std::size_t>(title.size(), std::min<std::size_t>(16, size - 0x134)),
                bytes.begin() + 0x134);
    return bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("morvic", std::string(1, '\0') + Cartridge("ZANTREL MORVIC"));
    seeds.Add("ostrel-german", std::string(1, '\1') + Cartridge("ZANTREL OSTREL"));
    seeds.Add("dalvine-lower-case", std::string(1, '\2') + Cartridge("zantrel dalvine"));
    seeds.Add("pavrin-title-cut", std::string(1, '\0') + Cartridge("ZANTREL PAVRIN", 0x13A));
    seeds.Add("header-only-first-byte", std::string(1, '\0') + std::string(0x135, 'O'));
    seeds.Add("unknown", std::string(1, '\0') + Cartridge("SYNTHETIC"));
    seeds.Add("no-cartridge", std::string(1, '\4'));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = KorvaneFuzz::ScratchFolder().native();
    if (size == 0) {
        return 0;
    }
    const std::uint8_t names = data[0];
    const std::string cartridge = folder + ((names & 2) != 0 ? "/Zantrel (G).gb" : "/zantrel.gb");
    const std::string save = folder + ((names & 1) != 0 ? "/zantrel_de.sav" : "/zantrel.sav");
    {
        std::ofstream out(cartridge, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    const bool noCartridge = (names & 4) != 0;
    const json description = DescribeGen1Save(noCartridge ? "" : cartridge, save);

    const bool german = (names & 1) != 0 || ((names & 2) != 0 && !noCartridge);
    if (description.size() != 3 || description.at("lang") != (german ? "de" : "en")) {
        Fail("wrong language or members", description);
    }
    const Gen1EditionRow* expected = nullptr;
    if (!noCartridge && size - 1 > kCartridgeTitleAt) {
        std::string title(16, '\0');
        std::copy_n(data + 1 + kCartridgeTitleAt, std::min<std::size_t>(16, size - 1 - kCartridgeTitleAt),
                    title.begin());
        std::transform(title.begin(), title.end(), title.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        for (const Gen1EditionRow& row : kGen1Editions) {
            if (expected == nullptr && title.find(row.searchWord) != std::string::npos) {
                expected = &row;
            }
        }
    }
    if (expected == nullptr) {
        if (description.at("kind") != "" || description.at("title") != "Zantrel (Lumetta)") {
            Fail("an edition without a title that names one", description);
        }
    } else if (description.at("kind") != std::string(expected->kind) ||
               description.at("title") !=
                   std::string(german ? expected->germanTitle : expected->englishTitle)) {
        Fail("not the edition the title names", description);
    }
    return 0;
}
