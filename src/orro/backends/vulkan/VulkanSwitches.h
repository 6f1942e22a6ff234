#pragma once

// Switches and clocks the Vulkan backend's units share.

#include <chrono>
#include <cstdlib>
#include <unordered_set>

namespace Orro::VulkanDetail {

inline double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// "[vkstats]" lines: PORT_VK_STATS, read once.
inline bool StatsSwitch() {
    static const bool on = std::getenv("PORT_VK_STATS") != nullptr;
    return on;
}

// "[vkcache]" lines: PORT_VK_STATS, PORT_TRACE_PACING or PORT_TRACE_SHADERS, read once.
inline bool CacheTraceSwitch() {
    static const bool on = std::getenv("PORT_VK_STATS") != nullptr || std::getenv("PORT_TRACE_PACING") != nullptr ||
                           std::getenv("PORT_TRACE_SHADERS") != nullptr;
    return on;
}

// Render targets whose colour image was just made without keeping content; cleared at their next start.
std::unordered_set<int>& FreshFramebuffers();

} // namespace Orro::VulkanDetail
