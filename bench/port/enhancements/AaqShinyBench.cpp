/*
 * Times recolouring a 64 x 64 texture for one species, using a small ROM image written to the
 * temporary folder. The image and the variables that name it are set up before the first call into
 * the recolouring code, and the file is deleted after the loop.
 */
#include "port/enhancements/AaqShiny.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A second-generation ROM whose palettes turn red into blue for every species.
std::string WriteRom() {
    std::vector<unsigned char> rom(0x1000);
    std::memcpy(rom.data() + 0x134, "ZANTREL_AXR", 11);
    const unsigned char signature[8] = {0xDE, 0x46, 0xD0, 0x4D, 0xDE, 0x46, 0xD0, 0x4D};
    std::memcpy(rom.data() + 0x400, signature, 8);
    // The signature fills slot 0, so species n sits 8 * n bytes after it; number 251 ends at byte
    // 3,040 of 4,096. Red is the low five bits, blue starts at bit 10.
    for (int n = 1; n <= 251; ++n) {
        const unsigned short colours[4] = {31, 0x7FFF, 31 << 10, 0x7FFF};
        std::memcpy(rom.data() + 0x400 + 8 * n, colours, sizeof colours);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "korvane-bench-aaq.gbc").string();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(rom.data(), 1, rom.size(), file);
    std::fclose(file);
    return path;
}

// One 64 x 64 texture of varied opaque colours.
void BM_AaqShinyRecolorRgba5551Texture(benchmark::State& state) {
    const std::string path = WriteRom();
    setenv("PORT_AAQ_SHINY", "1", 1);
    setenv("PORT_AAQ_SHINY_ROM", path.c_str(), 1);
    AaqShiny_GetPaletteTag(25, 0);
    std::vector<unsigned short> texture(64 * 64);
    for (std::size_t i = 0; i < texture.size(); ++i) {
        // The odd multiplier scatters the low 16 bits, and the set lowest bit is the alpha: texel
        // 2 becomes 0xF363.
        texture[i] = static_cast<unsigned short>((i * 2654435761u) | 1);
    }
    for (auto _ : state) {
        for (unsigned short& colour : texture) {
            colour = AaqShiny_RecolorRgba5551(colour, 25);
        }
        benchmark::DoNotOptimize(texture.data());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_AaqShinyRecolorRgba5551Texture)->Unit(benchmark::kMicrosecond);

} // namespace
