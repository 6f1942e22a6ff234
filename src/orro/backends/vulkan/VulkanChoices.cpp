/*
 * Turns what a Vulkan driver reports into the choices the backend starts with, using only the
 * arguments: no Vulkan call is made and no state is kept. ChooseVulkanDevice walks the devices in
 * the order OrderVulkanDevices gives and returns the first with one queue family that can both
 * draw and present. The other functions stand alone and fit a wish or a default to what the
 * surface or device supports.
 */
#include "orro/backends/vulkan/VulkanChoices.h"

#include <algorithm>
#include <numeric>

namespace Orro {

std::vector<std::size_t> OrderVulkanDevices(const std::vector<VkPhysicalDeviceType>& types) {
    std::vector<std::size_t> order(types.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable, so devices keep their input order within both groups: {integrated,
    // discrete, discrete} gives {1, 2, 0}.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return types[a] == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU && types[b] != VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
    });
    return order;
}

std::optional<VulkanDeviceChoice> ChooseVulkanDevice(const std::vector<VulkanDeviceCandidate>& devices) {
    std::vector<VkPhysicalDeviceType> types;
    for (const VulkanDeviceCandidate& device : devices) {
        types.push_back(device.type);
    }
    for (std::size_t index : OrderVulkanDevices(types)) {
        const VulkanDeviceCandidate& device = devices[index];
        const std::size_t families = std::min(device.familyGraphics.size(), device.familyPresent.size());
        for (std::size_t family = 0; family < families; ++family) {
            if (device.familyGraphics[family] && device.familyPresent[family]) {
                return VulkanDeviceChoice{index, static_cast<std::uint32_t>(family)};
            }
        }
    }
    return std::nullopt;
}

VkSurfaceFormatKHR ChooseSwapchainFormat(const std::vector<VkSurfaceFormatKHR>& formats) {
    for (const VkSurfaceFormatKHR& format : formats) {
        if ((format.format == VK_FORMAT_B8G8R8A8_UNORM || format.format == VK_FORMAT_R8G8B8A8_UNORM) &&
            format.colorSpace == VK_COLOR_SPACE_SRGB_NONLINEAR_KHR) {
            return format;
        }
    }
    VkSurfaceFormatKHR chosen = formats.front();
    if (chosen.format == VK_FORMAT_UNDEFINED) {
        chosen.format = VK_FORMAT_B8G8R8A8_UNORM;
    }
    return chosen;
}

VkExtent2D ChooseSwapchainExtent(const VkSurfaceCapabilitiesKHR& caps, std::uint32_t width, std::uint32_t height) {
    // This width means the surface leaves its size to the swapchain; otherwise the surface's own
    // extent is binding.
    if (caps.currentExtent.width != 0xFFFFFFFFu) {
        return caps.currentExtent;
    }
    return VkExtent2D{std::clamp(width, caps.minImageExtent.width, std::max(caps.minImageExtent.width, caps.maxImageExtent.width)),
                      std::clamp(height, caps.minImageExtent.height,
                                 std::max(caps.minImageExtent.height, caps.maxImageExtent.height))};
}

std::uint32_t ChooseSwapchainImageCount(const VkSurfaceCapabilitiesKHR& caps) {
    // A minimum of 2 gives 3 and a minimum of 3 gives 4, unless a maximum of 3 caps it; a maximum
    // of 0 means no limit.
    std::uint32_t count = std::max(caps.minImageCount + 1, 3u);
    if (caps.maxImageCount != 0) {
        count = std::min(count, caps.maxImageCount);
    }
    return count;
}

VkPresentModeKHR ChoosePresentMode(bool vsync, const std::vector<VkPresentModeKHR>& modes) {
    if (vsync) {
        return VK_PRESENT_MODE_FIFO_KHR;
    }
    for (VkPresentModeKHR wanted : {VK_PRESENT_MODE_MAILBOX_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR}) {
        if (std::find(modes.begin(), modes.end(), wanted) != modes.end()) {
            return wanted;
        }
    }
    // FIFO is the one mode Vulkan requires a surface to support, so it needs no lookup.
    return VK_PRESENT_MODE_FIFO_KHR;
}

std::uint32_t ClampSampleCountTo(VkSampleCountFlags supported, std::uint32_t requested) {
    if (requested <= 1) {
        return 1;
    }
    // Each sample count equals its flag bit, so a request of 6 with 1, 2 and 4 supported skips 8
    // and returns 4.
    for (std::uint32_t count = 8; count > 1; count >>= 1) {
        if (count <= requested && (supported & count) != 0) {
            return count;
        }
    }
    return 1;
}

} // namespace Orro
