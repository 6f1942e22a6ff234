/*
 * Checks the pure decisions taken while setting up Vulkan: device and queue family, swapchain
 * format, image count, extent, present mode and sample count. Each function receives plain
 * descriptions of what a driver offers and returns its choice, so no driver or window is needed.
 * Most checks are tables in which a row pairs an offer with the expected choice.
 */
#include "orro/backends/vulkan/VulkanChoices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Orro::VulkanDeviceCandidate;

constexpr auto kIntegrated = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU;
constexpr auto kDiscrete = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
constexpr auto kCpu = VK_PHYSICAL_DEVICE_TYPE_CPU;

// The two lists run in parallel, one entry per queue family: whether it can do graphics and
// whether it can present.
VulkanDeviceCandidate Device(VkPhysicalDeviceType type, std::vector<bool> graphics, std::vector<bool> present) {
    return VulkanDeviceCandidate{type, std::move(graphics), std::move(present)};
}

TEST(VulkanChoices, DeviceChoicePrefersADiscreteGpuThatCanPresent) {
    struct Case {
        const char* name;
        std::vector<VulkanDeviceCandidate> devices;
        bool found;
        // Device and family are compared only when a choice was found; in the other rows they are
        // fillers.
        std::size_t device;
        std::uint32_t family;
    };
    // In the family case, family 0 lacks graphics and family 1 cannot present, so family 2 is the
    // first with both.
    const Case cases[] = {
        {"integrated first, discrete second", {Device(kIntegrated, {true}, {true}), Device(kDiscrete, {true}, {true})}, true, 1, 0},
        {"discrete cannot present", {Device(kIntegrated, {true}, {true}), Device(kDiscrete, {true}, {false})}, true, 0, 0},
        {"two discrete: driver order", {Device(kDiscrete, {true}, {true}), Device(kDiscrete, {true}, {true})}, true, 0, 0},
        {"stable among the others", {Device(kCpu, {true}, {true}), Device(kIntegrated, {true}, {true})}, true, 0, 0},
        {"first graphics family that presents",
         {Device(kDiscrete, {false, true, true}, {true, false, true})}, true, 0, 2},
        {"present without graphics does not count", {Device(kDiscrete, {false}, {true})}, false, 0, 0},
        {"no devices", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = Orro::ChooseVulkanDevice(c.devices);
        ASSERT_EQ(choice.has_value(), c.found);
        if (choice) {
            EXPECT_EQ(choice->device, c.device);
            EXPECT_EQ(choice->family, c.family);
        }
    }
}

TEST(VulkanChoices, SwapchainFormat) {
    const auto srgb = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
    const auto hdr = VK_COLOR_SPACE_HDR10_ST2084_EXT;
    struct Case {
        std::vector<VkSurfaceFormatKHR> formats;
        VkFormat format;
        VkColorSpaceKHR space;
    };
    // The second row passes over a leading HDR10 entry for the 8-bit sRGB one. In the third, an
    // undefined first format leaves the format free, so BGRA8 is used with that entry's own colour
    // space. The last has no wanted pair and falls back to the first entry.
    const Case cases[] = {
        {{{VK_FORMAT_R8G8B8A8_UNORM, srgb}}, VK_FORMAT_R8G8B8A8_UNORM, srgb},
        {{{VK_FORMAT_A2B10G10R10_UNORM_PACK32, hdr}, {VK_FORMAT_B8G8R8A8_UNORM, srgb}}, VK_FORMAT_B8G8R8A8_UNORM, srgb},
        {{{VK_FORMAT_UNDEFINED, hdr}, {VK_FORMAT_B8G8R8A8_SRGB, srgb}}, VK_FORMAT_B8G8R8A8_UNORM, hdr},
        {{{VK_FORMAT_B8G8R8A8_UNORM, hdr}, {VK_FORMAT_R16G16B16A16_SFLOAT, srgb}}, VK_FORMAT_B8G8R8A8_UNORM, hdr},
    };
    for (const Case& c : cases) {
        const VkSurfaceFormatKHR chosen = Orro::ChooseSwapchainFormat(c.formats);
        EXPECT_EQ(chosen.format, c.format);
        EXPECT_EQ(chosen.colorSpace, c.space);
    }
}

TEST(VulkanChoices, SwapchainImageCountExtentAndPresentMode) {
    VkSurfaceCapabilitiesKHR caps{};
    caps.minImageCount = 2;
    // A maximum of 0 means no limit in Vulkan, so the count is the minimum plus one, 3. With a
    // maximum of 2 the same sum is cut back to 2.
    caps.maxImageCount = 0;
    EXPECT_EQ(Orro::ChooseSwapchainImageCount(caps), 3u);
    caps.maxImageCount = 2;
    EXPECT_EQ(Orro::ChooseSwapchainImageCount(caps), 2u);
    caps.minImageCount = 3;
    caps.maxImageCount = 8;
    EXPECT_EQ(Orro::ChooseSwapchainImageCount(caps), 4u);

    // A fixed surface size wins over the requested 100 x 100.
    caps.currentExtent = {640, 480};
    EXPECT_EQ(Orro::ChooseSwapchainExtent(caps, 100, 100).width, 640u);
    // This special value means the swapchain decides the size. The request is then clamped to the
    // limits: width 100 rises to 200 and height 900 falls to 500.
    caps.currentExtent = {0xFFFFFFFFu, 0xFFFFFFFFu};
    caps.minImageExtent = {200, 100};
    caps.maxImageExtent = {1000, 500};
    const VkExtent2D clamped = Orro::ChooseSwapchainExtent(caps, 100, 900);
    EXPECT_EQ(clamped.width, 200u);
    EXPECT_EQ(clamped.height, 500u);

    using Modes = std::vector<VkPresentModeKHR>;
    // With true the answer is FIFO even though faster modes are offered. With false the preference
    // runs mailbox, immediate, FIFO, the last being the mode Vulkan requires of a surface.
    const Modes all{VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR, VK_PRESENT_MODE_MAILBOX_KHR};
    EXPECT_EQ(Orro::ChoosePresentMode(true, all), VK_PRESENT_MODE_FIFO_KHR);
    EXPECT_EQ(Orro::ChoosePresentMode(false, all), VK_PRESENT_MODE_MAILBOX_KHR);
    EXPECT_EQ(Orro::ChoosePresentMode(false, Modes{VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_IMMEDIATE_KHR}),
              VK_PRESENT_MODE_IMMEDIATE_KHR);
    EXPECT_EQ(Orro::ChoosePresentMode(false, Modes{VK_PRESENT_MODE_FIFO_KHR}), VK_PRESENT_MODE_FIFO_KHR);
}

TEST(VulkanChoices, ClampSampleCountKeepsSupportedPowersOfTwoUpToEight) {
    const VkSampleCountFlags lavapipe = VK_SAMPLE_COUNT_1_BIT | VK_SAMPLE_COUNT_4_BIT;
    const VkSampleCountFlags wide = 0x7F; // 1 .. 64
    struct Case {
        VkSampleCountFlags supported;
        std::uint32_t requested;
        std::uint32_t expected;
    };
    // Requests round down to a supported power of two, at most 8: 7 gives 4, and 2 gives 1 where
    // just 1 and 4 are supported. A request of 0 becomes 1, and 64 becomes 8 although the wide
    // mask includes 64.
    const Case cases[] = {
        {lavapipe, 0, 1}, {lavapipe, 1, 1}, {lavapipe, 2, 1}, {lavapipe, 3, 1}, {lavapipe, 4, 4},
        {lavapipe, 7, 4}, {lavapipe, 16, 4}, {wide, 6, 4}, {wide, 8, 8}, {wide, 16, 8}, {wide, 64, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Orro::ClampSampleCountTo(c.supported, c.requested), c.expected)
            << "requested " << c.requested << " of " << c.supported;
    }
}

} // namespace
