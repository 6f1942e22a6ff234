#pragma once

namespace Orro {

// True when a Vulkan driver with at least one physical device is present. Leaves no Vulkan object
// and no loaded loader behind; false at once, silently, while PORT_NO_VULKAN is set.
bool Vulkan_IsSupported();

// Loads SDL's default Vulkan loader library, before the SDL window backend creates a Vulkan window.
bool LoadVulkanLibrary();

} // namespace Orro
