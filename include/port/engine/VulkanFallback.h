#pragma once

#include <string>

// After a Vulkan failure the renderer cannot recover from: OpenGL is chosen for the next launch in
// the settings, the user is told, and the process ends with status 1.
[[noreturn]] void ExitAfterVulkanFailure(const std::string& message);

namespace Port {
// The text shown for the message, saved or not.
std::string VulkanFailureText(const std::string& message, bool fallbackSaved);
} // namespace Port
