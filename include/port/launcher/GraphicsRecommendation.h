#pragma once

// Graphics settings that suit the computer: the adapter the renderer draws with, its tier, and the
// first of a fixed list of resolution, anti-aliasing and smooth-motion combinations whose estimated
// cost and memory fit that tier's budgets. The launcher's "Recommended" preset and its first-run
// tuning use it. Every call computes afresh; nothing here has state.

#include <cstdint>
#include <string>

namespace Port::Launcher {

// The graphics adapter, as the renderer reports it.
struct GraphicsInfo {
    // OpenGL's renderer string, or the Vulkan device name.
    std::string renderer;
    // OpenGL's vendor string; empty under Vulkan.
    std::string vendor;
    // The PCI vendor id (0x8086 Intel, 0x1002 AMD, 0x10DE NVIDIA); 0 when unknown, always under OpenGL.
    std::uint32_t vendorId = 0;
    bool integrated = false;
    bool discrete = false;
    // Bytes, 0 when unknown.
    std::uint64_t videoMemory = 0;
    // The computer's memory in whole MiB, as bytes; 0 when unknown.
    std::uint64_t installedMemory = 0;
};

struct GraphicsRecommendation {
    // 0 matches the window, 1 a whole multiple of the native 240-line picture, 2 a number of lines.
    int resolutionMode = 1;
    // The multiple in mode 1, the lines in mode 2, 0 in mode 0.
    int resolutionValue = 1;
    // Multisample anti-aliasing: 1 (none), 2 or 4.
    int samples = 1;
    bool smoothMotion = false;
    // 0 (very weak) to 4 (very strong).
    int tier = 2;
    // Megapixel-equivalents.
    double cost = 0.0;
    // Bytes.
    std::uint64_t memory = 0;
};

// The running renderer's adapter (empty without a game window or backend) with the installed
// memory; PORT_DEBUG_GPU ("name[,integrated|discrete][,MiB]", read on every call) replaces it.
GraphicsInfo QueryGraphicsInfo();
// Lower case, without "(r)", "(tm)", "®" and "™"; the spaces around them stay.
std::string NormalizeGpuName(const std::string& name);
// The number after the first occurrence of the word (at most six digits; anything but letters and
// digits is skipped before it); -1 when a letter or the end comes first, or the word is missing.
int GpuModelNumber(const std::string& normalized, const std::string& word);
// The adapter's tier, 0 to 4, from its names, vendor id, flags and video memory.
int ClassifyGpu(const GraphicsInfo& info);
// "very weak" .. "very strong"; "?" for any other number.
const char* GpuTierName(int tier);
// For a display of width x height pixels (0 or less: 1920 x 1080), at 16:9 or 4:3.
GraphicsRecommendation RecommendGraphicsFor(const GraphicsInfo& info, int width, int height, bool widescreen);
// For the program's first window on its display (the desktop mode when the settings ask for
// fullscreen), the running adapter and the picture's aspect.
GraphicsRecommendation RecommendGraphics();
// "<adapter> (<tier>): <resolution>, <anti-aliasing>, Smooth motion on|off", at most 255 characters.
std::string DescribeGraphicsRecommendation(const GraphicsInfo& info,
                                           const GraphicsRecommendation& recommendation);
// Prints the recommendations for a set of reference adapters at four display sizes to standard
// output, to check the budgets against known machines.
void PrintGraphicsCalibration();

} // namespace Port::Launcher
