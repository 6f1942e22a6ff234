/*
 * Opens the Vulkan loader through volk, creates a 1.1 instance and looks for a physical device of
 * the CPU type among those it lists. The Vulkan functions are pointers that volk fills in two
 * steps, so the loader check comes before instance creation, and the instance is loaded before
 * devices are queried.
 */
#include "support/Requirements.h"

#include <gtest/gtest.h>
#include <volk.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Returns a reason when the loader cannot be opened and nullopt when it can. Success also fills in
// the pointer to vkCreateInstance.
std::optional<std::string> MissingVulkanLoader() {
    if (volkInitialize() != VK_SUCCESS) {
        return "the Vulkan loader library cannot be opened";
    }
    return std::nullopt;
}

} // namespace

TEST(VulkanSmoke, CreatesAnInstanceAndFindsASoftwareDevice) {
    KORVANE_REQUIRE(MissingVulkanLoader());

    VkApplicationInfo app{};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "korvane-smoke";
    app.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &app;
    VkInstance instance = VK_NULL_HANDLE;
    ASSERT_EQ(vkCreateInstance(&info, nullptr, &instance), VK_SUCCESS);
    // Fills in the instance-level functions, which the device queries below are called through.
    volkLoadInstance(instance);

    // The first call only writes the count, which sizes the array for the second. With no devices
    // the loop is skipped and the test fails.
    uint32_t count = 0;
    ASSERT_EQ(vkEnumeratePhysicalDevices(instance, &count, nullptr), VK_SUCCESS);
    std::vector<VkPhysicalDevice> devices(count);
    ASSERT_EQ(vkEnumeratePhysicalDevices(instance, &count, devices.data()), VK_SUCCESS);

    bool found = false;
    for (VkPhysicalDevice device : devices) {
        VkPhysicalDeviceProperties props;
        vkGetPhysicalDeviceProperties(device, &props);
        found = found || props.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    }
    EXPECT_TRUE(found) << "no software (lavapipe) Vulkan device among " << count << " devices";
    vkDestroyInstance(instance, nullptr);
}
