/*
 * Finds out whether the Vulkan renderer can be offered by creating a short-lived instance and
 * counting its physical devices. The check goes through SDL's loader and fetches its few entry
 * points by hand, so it needs no backend to exist yet. Everything it creates on the way is
 * destroyed before the library is unloaded again. A separate call loads the library for lasting
 * use.
 */
#include "orro/backends/vulkan/VulkanProbe.h"

#include "kit/log/Log.h"

#include <SDL3/SDL.h>
#include <SDL3/SDL_vulkan.h>
#include <volk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Orro {

bool Vulkan_IsSupported() {
    // The variable only has to exist; its value is not looked at.
    if (std::getenv("PORT_NO_VULKAN") != nullptr) {
        return false;
    }
    // SDL loads the Vulkan library through its video driver, so the video subsystem has to be up
    // first.
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        return false;
    }
    bool supported = false;
    std::string detail;
    if (!SDL_Vulkan_LoadLibrary(nullptr)) {
        detail = std::string("no Vulkan library: ") + SDL_GetError();
    } else {
        // Each stage sets the text for its own failure before it is tried, so the self-test line
        // names the last stage reached.
        detail = "no vkCreateInstance";
        const auto getProc = reinterpret_cast<PFN_vkGetInstanceProcAddr>(SDL_Vulkan_GetVkGetInstanceProcAddr());
        const auto createInstance =
            getProc != nullptr ? reinterpret_cast<PFN_vkCreateInstance>(getProc(VK_NULL_HANDLE, "vkCreateInstance"))
                               : nullptr;
        const auto enumerateExtensions =
            getProc != nullptr ? reinterpret_cast<PFN_vkEnumerateInstanceExtensionProperties>(
                                     getProc(VK_NULL_HANDLE, "vkEnumerateInstanceExtensionProperties"))
                               : nullptr;
        if (createInstance != nullptr && enumerateExtensions != nullptr) {
            std::uint32_t count = 0;
            std::vector<VkExtensionProperties> extensions;
            if (enumerateExtensions(nullptr, &count, nullptr) == VK_SUCCESS) {
                extensions.resize(count);
                // Anything but full success, VK_INCOMPLETE included, empties the list, and the
                // probe goes on as if no extension were there.
                if (enumerateExtensions(nullptr, &count, extensions.data()) != VK_SUCCESS) {
                    count = 0;
                }
                extensions.resize(count);
            }
            bool portability = false;
            for (const VkExtensionProperties& extension : extensions) {
                portability = portability ||
                              std::strcmp(extension.extensionName, VK_KHR_PORTABILITY_ENUMERATION_EXTENSION_NAME) == 0;
            }
            VkApplicationInfo app{};
            app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
            app.apiVersion = VK_API_VERSION_1_1;
            const char* portabilityName = VK_KHR_PORTABILITY_ENUMERATION_EXTENSION_NAME;
            VkInstanceCreateInfo info{};
            info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
            info.pApplicationInfo = &app;
            // The loader hides drivers that implement only the portability subset unless this flag
            // is set, and the flag needs the extension enabled. Asking for an extension that is
            // not there would make vkCreateInstance fail.
            if (portability) {
                info.flags = VK_INSTANCE_CREATE_ENUMERATE_PORTABILITY_BIT_KHR;
                info.enabledExtensionCount = 1;
                info.ppEnabledExtensionNames = &portabilityName;
            }
            VkInstance instance = VK_NULL_HANDLE;
            const VkResult result = createInstance(&info, nullptr, &instance);
            detail = "vkCreateInstance failed (" + std::to_string(static_cast<int>(result)) + ")";
            if (result == VK_SUCCESS) {
                const auto enumerateDevices = reinterpret_cast<PFN_vkEnumeratePhysicalDevices>(
                    getProc(instance, "vkEnumeratePhysicalDevices"));
                const auto destroyInstance =
                    reinterpret_cast<PFN_vkDestroyInstance>(getProc(instance, "vkDestroyInstance"));
                std::uint32_t devices = 0;
                // Vulkan's error codes are negative, so a positive status such as VK_INCOMPLETE
                // still counts.
                if (enumerateDevices == nullptr || enumerateDevices(instance, &devices, nullptr) < 0) {
                    devices = 0;
                }
                detail = std::to_string(devices) + " devices";
                supported = devices != 0;
                // The instance goes before the library is unloaded, as its destroy function lives
                // there.
                if (destroyInstance != nullptr) {
                    destroyInstance(instance, nullptr);
                }
            }
        }
        SDL_Vulkan_UnloadLibrary();
    }
    if (!supported) {
        KIT_LOG_INFO("Vulkan: no driver with a device, the Vulkan renderer is not offered");
    }
    if (std::getenv("PORT_VK_SELFTEST") != nullptr) {
        std::fprintf(stderr, "[vulkan] driver check: %s (%s)\n", supported ? "available" : "not available",
                     detail.c_str());
    }
    return supported;
}

// Unlike the probe, this leaves the library loaded on success. On false, SDL_GetError() has the
// reason.
bool LoadVulkanLibrary() {
    return SDL_Vulkan_LoadLibrary(nullptr);
}

} // namespace Orro
