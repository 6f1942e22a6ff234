// The port font's costs: rendering one glyph from a .hex font and from a TrueType font at 12, 24 and
// 64 pixels (each outline mode), a glyph served from the cache, and wrapping a subtitle of 512 code
// points.

#include "port/language/PortFont.h"
#include "port/language/Subtitles.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace Port::Font;

// A 16-wide ideograph-like glyph: a frame with a cross.
const std::string kHex = "4E00:FFFF80018181818181818181FFFF81818181818181818181818181818001FFFF\n"
                         "0041:183C66C3C3FFFFC3C3C3C3C3C3C3C3C3\n";

// A freely licensed TrueType font the set-up installs.
constexpr const char* kTrueTypeFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

const HexFont& Hex() {
    static const std::unique_ptr<HexFont> font = PortFont_ParseHex(kHex.data(), kHex.size());
    return *font;
}

const TrueTypeFont* TrueType() {
    static const std::string bytes = [] {
        std::ifstream file(kTrueTypeFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    static const auto font = PortFont_OpenTrueType(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return font.get();
}

void BM_RenderHexGlyph(benchmark::State& state) {
    const auto height = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        PortGlyph glyph;
        benchmark::DoNotOptimize(PortFont_RenderHexGlyph(Hex(), 0x4E00, height, PortFont_OutlineMode(height), glyph));
        benchmark::DoNotOptimize(glyph.pixels.data());
    }
}
BENCHMARK(BM_RenderHexGlyph)->Arg(12)->Arg(24)->Arg(64);

void BM_RenderTrueTypeGlyph(benchmark::State& state) {
    const TrueTypeFont* font = TrueType();
    if (font == nullptr) {
        state.SkipWithError("the TrueType font is not installed");
        return;
    }
    const auto height = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        PortGlyph glyph;
        benchmark::DoNotOptimize(
            PortFont_RenderTrueTypeGlyph(*font, 0x65E5, height, PortFont_OutlineMode(height), glyph));
        benchmark::DoNotOptimize(glyph.pixels.data());
    }
}
BENCHMARK(BM_RenderTrueTypeGlyph)->Arg(12)->Arg(24)->Arg(64);

// The fonts come from a data folder of the benchmark's own.
void BM_CachedGlyph(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "korvane-font-bench";
    std::filesystem::create_directories(home / "fonts");
    std::ofstream(home / "fonts/unifont_subset.hex") << kHex;
    setenv("KIT_HOME", home.c_str(), 1);
    ResetFontsForTests();
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;
    if (PortFont_GetGlyph(0x4E00, 24, &pitch, &width, &advance) == nullptr) {
        state.SkipWithError("the .hex font did not load");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(PortFont_GetGlyph(0x4E00, 24, &pitch, &width, &advance));
    }
    ResetFontsForTests();
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_CachedGlyph);

std::int32_t Width(std::uint32_t codePoint, std::int32_t /*byteOffset*/, void* /*user*/) {
    return codePoint == ' ' ? 6 : 12;
}

// 512 code points: Japanese and Latin words mixed, so every break rule is exercised.
void BM_WrapSubtitle(benchmark::State& state) {
    std::string text;
    int codePoints = 0;
    while (codePoints < 512) {
        text += "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82 word ";
        codePoints += 4 + 6;
    }
    SubtitleLine rows[6];
    for (auto _ : state) {
        benchmark::DoNotOptimize(Subtitles_WrapUtf8(text.c_str(), 360, Width, nullptr, rows, 6));
    }
}
BENCHMARK(BM_WrapSubtitle);

} // namespace
