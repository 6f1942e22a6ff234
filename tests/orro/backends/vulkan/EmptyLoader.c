/* A Vulkan loader that answers only what SDL needs to make a Vulkan window (the surface extensions)
 * and has no vkCreateInstance, as a broken or partial loader would. */
#include <string.h>
#include <vulkan/vulkan.h>

static VKAPI_ATTR VkResult VKAPI_CALL EnumerateInstanceExtensionProperties(const char* layer, uint32_t* count,
                                                                           VkExtensionProperties* properties) {
    static const char* const names[] = {"VK_KHR_surface", "VK_KHR_xlib_surface", "VK_KHR_xcb_surface"};
    const uint32_t total = sizeof names / sizeof names[0];
    (void)layer;
    if (properties == NULL) {
        *count = total;
        return VK_SUCCESS;
    }
    const uint32_t written = *count < total ? *count : total;
    for (uint32_t i = 0; i < written; ++i) {
        memset(&properties[i], 0, sizeof properties[i]);
        strncpy(properties[i].extensionName, names[i], VK_MAX_EXTENSION_NAME_SIZE - 1);
        properties[i].specVersion = 1;
    }
    *count = written;
    return written < total ? VK_INCOMPLETE : VK_SUCCESS;
}

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL vkGetInstanceProcAddr(VkInstance instance, const char* name) {
    (void)instance;
    if (strcmp(name, "vkEnumerateInstanceExtensionProperties") == 0) {
        return (PFN_vkVoidFunction)EnumerateInstanceExtensionProperties;
    }
    return NULL;
}
