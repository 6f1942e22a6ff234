#pragma once

#include <volk.h>

#include <string>
#include <string_view>

// Checks a Vulkan call's result; a failure goes to VkCheckFailed with the call as written.
#define VK_CHECKED(call, site)                                                                                         \
    do {                                                                                                               \
        const VkResult vkCheckedResult_ = (call);                                                                      \
        if (vkCheckedResult_ != VK_SUCCESS) {                                                                          \
            ::Orro::VkCheckFailed(vkCheckedResult_, #call, site);                                                              \
        }                                                                                                              \
    } while (false)

namespace Orro {

// Logs "Vulkan error {} at {}: {}" for every failed checked call. The four results the renderer cannot
// survive (-1 to -4) throw Orro::VulkanFatalError, but only on the render thread; before that thread
// is recorded and on worker threads they are only logged.
void VkCheckFailed(VkResult result, const char* callText, int site);

// The text VkCheckFailed throws: the first "vk" identifier of the call text, " failed: ", the reason,
// "."; empty for results that are not fatal.
std::string VkFatalMessage(VkResult result, std::string_view callText);
bool IsVkResultFatal(VkResult result);

// The render thread is the calling thread from now on (the backend's Init records it).
void SetVulkanRenderThread();
// Forgets the render thread (tests only).
void ResetVulkanRenderThreadForTests();
bool IsVulkanRenderThread();

} // namespace Orro
