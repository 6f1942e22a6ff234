// Graphics recommendation. Sections:
//   names       normalisation and model numbers
//   tiers       classification and the tiers' budgets
//   choice      candidates, configurations, their cost and memory, the selection
//   machine     the display size, the adapter query and the summary line
//   calibration the reference adapters' printout

#include "port/launcher/GraphicsRecommendation.h"

#include "kit/config/Config.h"
#include "kit/core/Context.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/EngineStartup.h"
#include "port/Resolution.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace Port::Launcher {

namespace {

// A 64-bit constant, so products such as 12288 * kMiB (12 GiB) are computed in 64 bits and don't
// overflow.
constexpr std::uint64_t kMiB = 1ull << 20;
constexpr std::uint64_t kGiB = 1ull << 30;
// What the program needs whatever the picture: textures, buffers, the GUI.
constexpr std::uint64_t kBaseMemory = 400 * kMiB;

// The size at a multiple of 1: 426 x 240 in widescreen, 320 x 240 otherwise. Candidates multiplies
// these for its native and 2x entries.
constexpr int kNativeLines = 240;
constexpr int kWideNativeWidth = 426;
constexpr int kNarrowNativeWidth = 320;

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

bool ContainsAny(const std::string& text, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return Contains(text, part); });
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Removes each occurrence in place. The search resumes at the same index, because the text behind
// the removed part has moved there. The part must not be empty: it would match without shortening
// the text, and the loop would never end.
void EraseAll(std::string& text, const char* part) {
    const std::size_t length = std::char_traits<char>::length(part);
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, length);
    }
}

// --- tiers -------------------------------------------------------------------------------------

constexpr std::array<const char*, 5> kTierNames = {"very weak", "weak", "medium", "strong", "very strong"};
// Megapixel-equivalents per frame that a tier draws at full speed.
constexpr std::array<double, 5> kTierBudgets = {0.12, 0.25, 2.5, 8.0, 18.0};

int ClassifyAmd(const GraphicsInfo& info, const std::string& text) {
    if (info.integrated || ContainsAny(text, {"vega", "radeon graphics", "m graphics", "radeon r"})) {
        return Contains(text, "radeon r") ? 1 : 2;
    }
    // Unknown video memory is 0 and so gives 3; exactly 6 GiB already gives 4.
    return info.videoMemory < 6 * kGiB ? 3 : 4;
}

// Apple's own chips scale far beyond their tier: the generation sets a base, the variant multiplies.
double PerformanceBudget(const GraphicsInfo& info, int tier) {
    const std::string renderer = NormalizeGpuName(info.renderer);
    const int generation = GpuModelNumber(renderer, "apple m");
    // GpuModelNumber returns -1 when the words are absent or no number follows, and the tier's
    // budget applies then.
    if (generation < 1) {
        return kTierBudgets[static_cast<std::size_t>(tier)];
    }
    constexpr std::array<double, 5> kBases = {4.5, 6.0, 7.5, 9.5, 11.0};
    // Generations above 5 use the last base, which also keeps the index inside the array.
    const double base = kBases[static_cast<std::size_t>(std::min(generation, 5) - 1)];
    double multiplier = 1.0;
    // The leading space makes the variant a separate word of the name. Generation 2 with " pro"
    // gets 6.0 * 1.8 = 10.8; without a variant the base stands unchanged.
    if (Contains(renderer, " ultra")) {
        multiplier = 6.0;
    } else if (Contains(renderer, " max")) {
        multiplier = 3.5;
    } else if (Contains(renderer, " pro")) {
        multiplier = 1.8;
    }
    return base * multiplier;
}

// Known video memory counts for half, so 2 GiB leave 1 GiB. Without it, a discrete adapter or a
// machine of unknown memory is given a flat 2 GiB. Otherwise the picture shares the system's
// memory and may take a quarter: 2 GiB of 8.
std::uint64_t MemoryBudget(const GraphicsInfo& info) {
    if (info.videoMemory > 0) {
        return info.videoMemory / 2;
    }
    if (info.discrete || info.installedMemory == 0) {
        return 2 * kGiB;
    }
    return info.installedMemory / 4;
}

// --- choice ------------------------------------------------------------------------------------

struct Candidate {
    int mode;
    int value;
    double pixels;
};

// Megapixels weighted by the sample count, the unit of the budgets. 1920 x 1080 is 2.07 at one
// sample and 2.07 * 2.4 = 4.98 at four.
double CostOf(double pixels, int samples) {
    double factor = 1.0;
    if (samples >= 8) {
        factor = 3.6;
    } else if (samples >= 4) {
        factor = 2.4;
    } else if (samples >= 2) {
        factor = 1.6;
    }
    return pixels / 1'000'000.0 * factor;
}

// Colour and depth per sample, the resolve, and the frames smooth motion keeps beside them.
std::uint64_t MemoryOf(double pixels, int samples, bool smoothMotion) {
    // Bytes per pixel of one frame: 8 for colour and depth without multisampling, otherwise 4 *
    // samples + 8. At four samples that is 24, and with smooth motion's 7 frames and the final
    // term a pixel takes 24 * 7 + 16 = 184 bytes.
    const int perSample = samples >= 2 ? 4 * samples + 8 : 8;
    const int frames = smoothMotion ? 7 : 6;
    const double bytes = pixels * (perSample * frames + 4 * std::max(samples, 1));
    // At 1920 x 1080 with one sample and smooth motion a pixel takes 8 * 7 + 4 = 60 bytes, about
    // 124 million in all, and the fixed base comes on top.
    return static_cast<std::uint64_t>(bytes) + kBaseMemory;
}

// The order is the order of preference, since RecommendGraphicsFor takes the first entry that
// fits. The native picture must stay last: the fallback there reads it with back().
std::vector<Candidate> Candidates(int width, int height, bool widescreen) {
    const double aspect = widescreen ? 16.0 / 9.0 : 4.0 / 3.0;
    const int nativeWidth = widescreen ? kWideNativeWidth : kNarrowNativeWidth;
    std::vector<Candidate> candidates;
    candidates.push_back({0, 0, static_cast<double>(width) * height});
    for (const int lines : {2160, 1440, 1080, 720}) {
        // Fixed heights count only when clearly below the display's. For 1080 lines the limit is
        // 972, so 720 is the one offered; for 1440 it is 1296, which admits 1080 and 720.
        if (0.9 * height > lines) {
            candidates.push_back({2, lines, static_cast<double>(lines * lines) * aspect});
        }
    }
    // The 2x and native entries are added for every display size, so the list is never empty.
    candidates.push_back({1, 2, static_cast<double>(2 * nativeWidth) * (2 * kNativeLines)});
    candidates.push_back({1, 1, static_cast<double>(nativeWidth) * kNativeLines});
    return candidates;
}

// --- machine -----------------------------------------------------------------------------------

bool FullscreenWanted() {
    const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow();
    const std::shared_ptr<Kit::Context> context = window ? window->GetContext() : nullptr;
    const std::shared_ptr<Kit::Config> config = context ? context->GetChildren().Get<Kit::Config>() : nullptr;
    return config && config->GetBool("Window.Fullscreen.Enabled", false);
}

// The pixels the picture can cover: the desktop's in fullscreen, else the window's; 0 x 0 without
// a window.
void DisplaySize(int& width, int& height) {
    // Cleared first, so an early return leaves 0 x 0, which RecommendGraphicsFor replaces with
    // 1920 x 1080.
    width = 0;
    height = 0;
    int count = 0;
    SDL_Window** windows = SDL_GetWindows(&count);
    SDL_Window* first = windows != nullptr && count > 0 ? windows[0] : nullptr;
    // SDL hands over the array but keeps the windows, so the array is freed after the first
    // pointer has been copied out. SDL_free accepts the null of a failed call.
    SDL_free(windows);
    if (first == nullptr) {
        return;
    }
    if (FullscreenWanted()) {
        const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(SDL_GetDisplayForWindow(first));
        // If the desktop's mode is missing or empty, control falls through to the window's own
        // size below.
        if (mode != nullptr && mode->w > 0 && mode->h > 0) {
            // Converts desktop units to pixels; the floor of 1 covers a density that is reported
            // as 0.
            const double density = std::max(static_cast<double>(mode->pixel_density), 1.0);
            width = static_cast<int>(std::lround(mode->w * density));
            height = static_cast<int>(std::lround(mode->h * density));
            return;
        }
    }
    SDL_GetWindowSizeInPixels(first, &width, &height);
}

std::uint64_t InstalledMemory() {
    // SDL reports MiB. A result of 0 or less becomes 0, which MemoryBudget takes as unknown.
    const int mib = SDL_GetSystemRAM();
    return mib > 0 ? static_cast<std::uint64_t>(mib) * kMiB : 0;
}

// PORT_DEBUG_GPU: "name", "name,integrated", "name,discrete,2048" (video memory in MiB last).
GraphicsInfo DebugGpu(const std::string& value) {
    GraphicsInfo info;
    const std::size_t comma = value.find(',');
    // Without a comma the position is npos and substr returns the whole value as the name. The
    // flags then stay at their defaults.
    info.renderer = value.substr(0, comma);
    if (comma != std::string::npos) {
        // The flags are looked for behind the name, so a name that contains one of the words does
        // not set it.
        const std::string rest = value.substr(comma);
        info.integrated = Contains(rest, "integrated");
        info.discrete = Contains(rest, "discrete");
        // Parses what follows the last comma. "x,discrete,2048" gives 2 GiB, while "x,integrated"
        // has no digits there and gives 0, meaning unknown.
        info.videoMemory = std::strtoull(value.c_str() + value.rfind(',') + 1, nullptr, 10) * kMiB;
    }
    return info;
}

// --- calibration -------------------------------------------------------------------------------

struct ReferenceAdapter {
    const char* name;
    bool integrated;
    bool discrete;
    std::uint64_t videoMiB;
    std::uint64_t installedMiB;
};

constexpr ReferenceAdapter kReferenceAdapters[] = {
    {"Intel(R) HD Graphics 520", true, false, 0, 8192},
    {"Intel(R) UHD Graphics 620", true, false, 0, 8192},
    {"Intel(R) HD Graphics 520 (4 GB machine)", true, false, 0, 4096},
    {"Intel(R) Iris(R) Xe Graphics", true, false, 0, 16384},
    {"Intel Iris Plus Graphics 645 (Metal, 1.5 GB)", false, false, 1536, 8192},
    {"AMD Radeon(TM) Graphics", true, false, 0, 16384},
    {"AMD Radeon 780M", true, false, 0, 16384},
    {"NVIDIA GeForce MX250", false, true, 2048, 8192},
    {"NVIDIA GeForce GTX 1060 6GB", false, true, 6144, 16384},
    {"NVIDIA GeForce RTX 3060", false, true, 12288, 16384},
    {"AMD Radeon RX 580", false, true, 8192, 16384},
    {"Apple M1", false, false, 5120, 8192},
    {"Apple M2 Pro", false, false, 21504, 32768},
    {"Apple M5", false, false, 11264, 16384},
    {"Apple M1 Max", false, false, 49152, 65536},
    {"Adreno (TM) 650", true, false, 0, 8192},
    {"Mali-G52", true, false, 0, 4096},
    {"llvmpipe (LLVM 15.0.7, 256 bits)", false, false, 0, 8192},
};

// Width and height in pixels. PrintGraphicsCalibration runs each size in widescreen.
constexpr int kCalibrationSizes[][2] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {3024, 1964}};

} // namespace

// --- names -------------------------------------------------------------------------------------

std::string NormalizeGpuName(const std::string& name) {
    std::string text = name;
    // Lowers the ASCII letters alone and leaves other bytes as they are, so multi-byte characters
    // survive. It must run before the erasing below, which looks for "(r)" and "(tm)" in lower
    // case.
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    EraseAll(text, "(r)");
    EraseAll(text, "(tm)");
    EraseAll(text, "\xC2\xAE");
    EraseAll(text, "\xE2\x84\xA2");
    return text;
}

// Finds the first occurrence of the word and reads the number after it, or returns -1. The word
// has to be in lower case, as the text is normalized.
int GpuModelNumber(const std::string& normalized, const std::string& word) {
    const std::size_t found = normalized.find(word);
    if (found == std::string::npos) {
        return -1;
    }
    std::size_t at = found + word.size();
    // Skips spaces and punctuation, but a letter ends the search. With the word "chip", the text
    // "chip  650" gives 650 and "chip x650" gives -1. The gap of two spaces is what an erased
    // "(tm)" leaves behind.
    while (at < normalized.size() && !IsDigit(normalized[at]) && !IsLetter(normalized[at])) {
        ++at;
    }
    if (at == normalized.size() || !IsDigit(normalized[at])) {
        return -1;
    }
    int value = 0;
    // Reading stops after six digits, which keeps the value well within an int.
    for (int digits = 0; digits < 6 && at < normalized.size() && IsDigit(normalized[at]); ++digits, ++at) {
        value = value * 10 + (normalized[at] - '0');
    }
    return value;
}

// Tests run from the special to the general and the first match decides, so their order is part of
// the result. Software renderers come first, then makers by number or name, and the driver's flags
// settle what no name has matched.
int ClassifyGpu(const GraphicsInfo& info) {
    // The vendor joins the text behind a space, so a maker named in either field is found and the
    // two don't run together into a false word.
    const std::string text = NormalizeGpuName(info.renderer + " " + info.vendor);
    if (ContainsAny(text,
                    {"llvmpipe", "softpipe", "swiftshader", "basic render", "gdi generic", "software"})) {
        return 0;
    }
    if (ContainsAny(text, {"apple m", "apple a1", "apple a2"})) {
        return ContainsAny(text, {" pro", " max", " ultra"}) ? 4 : 3;
    }
    if (info.vendorId == 0x8086 || Contains(text, "intel")) {
        // Within this maker, discrete adapters are separated first; of the remaining ones the
        // newer integrated families get 2 and the others 1.
        if (info.discrete || ContainsAny(text, {"arc a", "arc b"})) {
            return 3;
        }
        return ContainsAny(text, {"iris xe", "arc"}) ? 2 : 1;
    }
    if (info.vendorId == 0x10DE || ContainsAny(text, {"nvidia", "geforce", "quadro"})) {
        // The checks narrow down in turn: the strongest family by its prefix, the mobile " mx"
        // line next, then the entry models. The spaces in " mx" and " gt " keep them from matching
        // inside longer words.
        if (Contains(text, "rtx")) {
            return 4;
        }
        if (Contains(text, " mx")) {
            return 2;
        }
        return ContainsAny(text, {" gt ", "gt 7", "gt 10"}) ? 1 : 3;
    }
    if (info.vendorId == 0x1002 || ContainsAny(text, {"amd", "radeon", "ati "})) {
        return ClassifyAmd(info, text);
    }
    if (Contains(text, "adreno")) {
        const int model = GpuModelNumber(text, "adreno");
        // A missing model number is -1 and falls to 0 along with the models below 600.
        return model >= 700 ? 2 : model >= 600 ? 1 : 0;
    }
    if (ContainsAny(text, {"immortalis", "xclipse"})) {
        return 2;
    }
    if (Contains(text, "mali")) {
        return ContainsAny(text, {"mali-g7", "mali-g6"}) ? 1 : 0;
    }
    if (Contains(text, "powervr")) {
        return 0;
    }
    // For a name that is not recognized, a discrete adapter counts as strong and an integrated one
    // as weak. With neither flag it is taken as medium.
    return info.discrete ? 3 : info.integrated ? 1 : 2;
}

// An index outside 0 to 4 gives "?" rather than reading past the array.
const char* GpuTierName(int tier) {
    return tier >= 0 && tier < static_cast<int>(kTierNames.size())
               ? kTierNames[static_cast<std::size_t>(tier)]
               : "?";
}

// --- choice ------------------------------------------------------------------------------------

GraphicsRecommendation RecommendGraphicsFor(const GraphicsInfo& info, int width, int height,
                                            bool widescreen) {
    // An unknown or empty size is judged as a 1920 x 1080 display, so there is a recommendation
    // even before a window exists.
    if (width <= 0 || height <= 0) {
        width = 1920;
        height = 1080;
    }
    const int tier = ClassifyGpu(info);
    const double budget = PerformanceBudget(info, tier);
    const std::uint64_t memoryBudget = MemoryBudget(info);
    const std::vector<Candidate> candidates = Candidates(width, height, widescreen);

    // Tests one configuration against both budgets and fills the result when it passes; a failed
    // attempt leaves it as it was. The fields are assigned by position, so the order must match
    // GraphicsRecommendation.
    const auto fits = [&](const Candidate& candidate, int samples, bool smoothMotion,
                          GraphicsRecommendation& result) {
        // Without smooth motion a frame may take longer: the game runs at its own rate.
        const double allowance = smoothMotion ? 1.0 : 1.7;
        const double cost = CostOf(candidate.pixels, samples);
        const std::uint64_t memory = MemoryOf(candidate.pixels, samples, smoothMotion);
        if (cost > budget * allowance || memory > memoryBudget) {
            return false;
        }
        result = {candidate.mode, candidate.value, samples, smoothMotion, tier, cost, memory};
        return true;
    };

    GraphicsRecommendation result;
    // Smooth motion outranks size, and size outranks anti-aliasing: this pass tries every larger
    // picture with smooth motion on, each with 4, 2 and 1 samples. For tier 2 at 1920 x 1080 the
    // costs are 4.98, 3.32 and 2.07 against a budget of 2.5, so the window's size without
    // anti-aliasing is chosen, memory permitting.
    for (const Candidate& candidate : candidates) {
        if (candidate.mode == 1 && candidate.value == 1) {
            continue; // the native picture is tried only without smooth motion
        }
        for (const int samples : {4, 2, 1}) {
            if (fits(candidate, samples, true, result)) {
                return result;
            }
        }
    }
    // The second pass gives up smooth motion, starts again from the largest picture and stops at
    // two samples. The native size takes part here.
    for (const Candidate& candidate : candidates) {
        for (const int samples : {2, 1}) {
            if (fits(candidate, samples, false, result)) {
                return result;
            }
        }
    }
    // Nothing passed, so the smallest configuration is returned although it exceeds a budget. Its
    // cost and memory are still filled in with the real figures.
    const Candidate& native = candidates.back();
    return {1, 1, 1, false, tier, CostOf(native.pixels, 1), MemoryOf(native.pixels, 1, false)};
}

// --- machine -----------------------------------------------------------------------------------

GraphicsRecommendation RecommendGraphics() {
    int width = 0;
    int height = 0;
    DisplaySize(width, height);
    // The display and the adapter are looked up anew on each call, so the result follows a resized
    // window or a changed aspect.
    return RecommendGraphicsFor(QueryGraphicsInfo(), width, height, Port_IsWideAspect() == 1);
}

GraphicsInfo QueryGraphicsInfo() {
    GraphicsInfo info;
    if (const std::shared_ptr<Orro::Orro3dWindow> window = Port_GetWindow()) {
        // The locked pointer holds the interpreter for as long as its raw rendering interface is
        // used below. If the window, the interpreter or the interface is missing, the fields keep
        // their defaults and classification goes by the unknown-name rule.
        const std::shared_ptr<Orro::Interpreter> interpreter = window->GetInterpreterWeak().lock();
        if (Orro::GfxRenderingAPI* api = interpreter ? interpreter->GetRenderingApi() : nullptr) {
            const Orro::GpuInfo gpu = api->GetGpuInfo();
            info.renderer = gpu.renderer;
            info.vendor = gpu.vendor;
            info.vendorId = gpu.vendorId;
            info.integrated = gpu.integratedOrSoftware;
            info.discrete = gpu.discreteWithDedicatedMemory;
            info.videoMemory = gpu.videoMemoryBytes;
        }
    }
    if (const char* debugGpu = std::getenv("PORT_DEBUG_GPU")) {
        // Replaces the whole record, including the vendor and its number, so nothing of the real
        // adapter influences the classification.
        info = DebugGpu(debugGpu);
    }
    // Filled in after the override, which would otherwise discard it; a simulated adapter is thus
    // paired with this machine's memory.
    info.installedMemory = InstalledMemory();
    return info;
}

std::string DescribeGraphicsRecommendation(const GraphicsInfo& info,
                                           const GraphicsRecommendation& recommendation) {
    const std::string resolution =
        recommendation.resolutionMode == 0
            ? std::string("Match window")
            : Port_ResolutionLabel(recommendation.resolutionMode, recommendation.resolutionValue);
    char samples[32];
    // Both 0 and 1 sample mean no multisampling and are worded the same way.
    if (recommendation.samples < 2) {
        std::snprintf(samples, sizeof samples, "no anti-aliasing");
    } else {
        std::snprintf(samples, sizeof samples, "%dx anti-aliasing", recommendation.samples);
    }
    char line[256];
    // The renderer's name must stay at the front, because PrintGraphicsCalibration cuts it off by
    // its length. A line longer than 255 characters is cut short and still ends with a terminator.
    std::snprintf(line, sizeof line, "%s (%s): %s, %s, Smooth motion %s",
                  info.renderer.empty() ? "Unknown graphics" : info.renderer.c_str(),
                  GpuTierName(recommendation.tier), resolution.c_str(), samples,
                  recommendation.smoothMotion ? "on" : "off");
    return line;
}

// --- calibration -------------------------------------------------------------------------------

void PrintGraphicsCalibration() {
    // Runs each reference machine through the same selection the page uses, at every calibration
    // size. It needs neither a window nor a graphics adapter, so a change to tiers, budgets or
    // candidates can be compared on one machine.
    for (const ReferenceAdapter& adapter : kReferenceAdapters) {
        GraphicsInfo info;
        info.renderer = adapter.name;
        info.integrated = adapter.integrated;
        info.discrete = adapter.discrete;
        info.videoMemory = adapter.videoMiB * kMiB;
        info.installedMemory = adapter.installedMiB * kMiB;
        for (const auto& size : kCalibrationSizes) {
            const GraphicsRecommendation recommendation = RecommendGraphicsFor(info, size[0], size[1], true);
            const std::string summary = DescribeGraphicsRecommendation(info, recommendation);
            // The summary without the adapter's name, which leads the line already.
            const char* rest = summary.c_str() + std::min(summary.size(), info.renderer.size());
            // The cost is in the unit of the tier budgets and can be held against them directly.
            // Memory is divided as a double, so the rounding is left to the format.
            std::printf("%-46s %4dx%-4d %s  (%.2f MP-eq, %.0f MB)\n", adapter.name, size[0], size[1], rest,
                        recommendation.cost, static_cast<double>(recommendation.memory) / kMiB);
        }
    }
}

} // namespace Port::Launcher
