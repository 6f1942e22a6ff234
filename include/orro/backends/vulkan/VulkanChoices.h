#pragma once

// Decisions of the Vulkan backend that depend only on what the driver reports, kept apart from the
// driver calls so they can be checked against made-up devices and surfaces.

#include <volk.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace Orro {

// What device choice needs of one physical device.
struct VulkanDeviceCandidate {
    VkPhysicalDeviceType type = VK_PHYSICAL_DEVICE_TYPE_OTHER;
    // Per queue family, in index order: graphics flag and present support for the surface.
    std::vector<bool> familyGraphics;
    std::vector<bool> familyPresent;
};

struct VulkanDeviceChoice {
    std::size_t device = 0; // index into the driver's list
    std::uint32_t family = 0;
};

// Discrete GPUs first, otherwise the driver's order, as indices into the list.
std::vector<std::size_t> OrderVulkanDevices(const std::vector<VkPhysicalDeviceType>& types);
// The first graphics family that can present, on the devices in that order; none when no device has one.
std::optional<VulkanDeviceChoice> ChooseVulkanDevice(const std::vector<VulkanDeviceCandidate>& devices);

// Swapchain format: the first B8G8R8A8_UNORM or R8G8B8A8_UNORM in SRGB_NONLINEAR, else the first
// entry's (B8G8R8A8_UNORM for UNDEFINED). The list must not be empty.
VkSurfaceFormatKHR ChooseSwapchainFormat(const std::vector<VkSurfaceFormatKHR>& formats);
VkExtent2D ChooseSwapchainExtent(const VkSurfaceCapabilitiesKHR& caps, std::uint32_t width, std::uint32_t height);
std::uint32_t ChooseSwapchainImageCount(const VkSurfaceCapabilitiesKHR& caps);
// FIFO with vsync; otherwise MAILBOX, then IMMEDIATE, then FIFO, whichever is offered first.
VkPresentModeKHR ChoosePresentMode(bool vsync, const std::vector<VkPresentModeKHR>& modes);

// The largest power of two not above the request (nor above 8, so the render state word can hold
// it) among the supported colour sample counts; 1 for 0 or 1.
std::uint32_t ClampSampleCountTo(VkSampleCountFlags supported, std::uint32_t requested);

} // namespace Orro
