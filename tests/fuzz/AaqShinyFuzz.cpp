// The shiny colour table looked for in the second-generation handheld ROM the user names: the
// edition from the header, then the table's signature anywhere in the file, and the palettes read
// after it. Whatever the file holds, no read leaves it, a species is tagged only as itself, and a
// recoloured texel keeps its alpha.
//
// Input: the ROM file.
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "port/enhancements/AaqShiny.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kSignature[8] = {0xDE, 0x46, 0xD0, 0x4D, 0xDE, 0x46, 0xD0, 0x4D};
constexpr std::int32_t kPaletteId = 7;

[[noreturn]] void Fail(const char* what) {
    KorvaneFuzz::QuietStderr::Loud();
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// A ROM of `title` with the table's signature at `at` (none when 0) and species 1 and 2 with a
// shiny palette of their own.
Bytes Rom(const char* title, std::size_t size, std::size_t at) {
    Bytes rom(size, 0);
    std::memcpy(&rom[0x134], title, std::strlen(title));
    if (at != 0) {
        std::memcpy(&rom[at], kSignature, sizeof kSignature);
        const std::uint8_t species1[8] = {0xFF, 0x7F, 0x1F, 0x00, 0xFF, 0x7F, 0xE0, 0x03};
        const std::uint8_t species2[8] = {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0x00, 0x7C};
        if (at + 24 <= size) {
            std::memcpy(&rom[at + 8], species1, 8);
            std::memcpy(&rom[at + 16], species2, 8);
        }
    }
    return rom;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("aurix", Rom("ZANTREL_AXR", 0x160 + 2016, 0x160));
    seeds.Add("quartzel-table-at-the-end", Rom("ZT_QUARTZL", 0x200 + 2016, 0x200));
    seeds.Add("table-cut-short", Rom("ZANTREL_RZN", 0x160 + 2015, 0x160));
    seeds.Add("first-generation-title", Rom("ZANTREL OST", 0x160 + 2016, 0x160));
    seeds.Add("header-only", Rom("ZANTREL_AXR", 0x150, 0));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = (KorvaneFuzz::ScratchFolder() / "rom.gbc").string();
    static const bool ready = [] {
        for (const char* name : {"PORT_LUMO_ROM", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4"}) {
            unsetenv(name);
        }
        setenv("PORT_AAQ_SHINY_ROM", path.c_str(), 1);
        setenv("PORT_AAQ_SHINY", "1", 1);
        return true;
    }();
    (void)ready;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        Fail("cannot write the ROM file");
    }

    KorvaneFuzz::QuietStderr quiet;
    Port::Enhancements::ResetAaqShinyForTests();
    for (std::int32_t species = 1; species <= 251; ++species) {
        const std::int32_t tag = AaqShiny_GetPaletteTag(species, kPaletteId);
        if (tag == kPaletteId) {
            continue;
        }
        if (static_cast<std::uint32_t>(tag) != (static_cast<std::uint32_t>(species) << 16 | 0x8047) ||
            AaqShiny_TagToSpecies(static_cast<std::uint32_t>(tag)) != species) {
            Fail("a species tagged as something other than itself");
        }
        for (const std::uint16_t colour : {0xFFFF, 0x0001, 0xF801, 0x07C1, 0x003F, 0x8421}) {
            if ((AaqShiny_RecolorRgba5551(colour, species) & 1) == 0) {
                Fail("a recoloured opaque texel lost its alpha");
            }
        }
        if (AaqShiny_RecolorRgba5551(0xF800, species) != 0xF800) {
            Fail("a transparent texel was recoloured");
        }
        for (const std::uint32_t colour : {0xFFFFFFFFu, 0x000000FFu, 0xF8000080u, 0x00F80001u, 0x7F7F7F40u}) {
            if ((AaqShiny_RecolorRgba8888(colour, species) & 0xFF) != (colour & 0xFF)) {
                Fail("a recoloured texel's alpha changed");
            }
        }
    }
    if (AaqShiny_GetPaletteTag(0, kPaletteId) != kPaletteId || AaqShiny_GetPaletteTag(252, kPaletteId) != kPaletteId) {
        Fail("a species outside 1..251 tagged");
    }
    return 0;
}
