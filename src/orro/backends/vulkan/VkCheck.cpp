/*
 * Turns a failed Vulkan call into a log line and, for a fatal result on the recorded render
 * thread, into a VulkanFatalError. SetVulkanRenderThread has to be called on that thread first,
 * since with none recorded a failure is only logged. The exception's text joins the call's name,
 * cut out of its source text, with a plain reason.
 */
#include "orro/backends/vulkan/VkCheck.h"

#include "kit/log/Log.h"
#include "orro/backends/VulkanErrors.h"

#include <atomic>
#include <cctype>
#include <functional>
#include <thread>

namespace Orro {
namespace {

// Hash of the render thread's id; 0 while none is recorded.
std::atomic<std::size_t> gRenderThread{0};

// A hash of 0 is turned into 1, because 0 stands for no recorded thread.
std::size_t ThisThreadKey() {
    const std::size_t key = std::hash<std::thread::id>{}(std::this_thread::get_id());
    return key == 0 ? 1 : key;
}

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Compares whole words only: "(void)vkQueueSubmit(mQueue)" gives "vkQueueSubmit", while "myvkCall"
// is passed over.
std::string FirstVkIdentifier(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (!IsIdentifierChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsIdentifierChar(text[end])) {
            ++end;
        }
        const std::string_view word = text.substr(i, end - i);
        if (word.size() >= 2 && word[0] == 'v' && word[1] == 'k') {
            return std::string(word);
        }
        i = end;
    }
    return "A Vulkan call";
}

} // namespace

bool IsVkResultFatal(VkResult result) {
    return result == VK_ERROR_OUT_OF_HOST_MEMORY || result == VK_ERROR_OUT_OF_DEVICE_MEMORY ||
           result == VK_ERROR_INITIALIZATION_FAILED || result == VK_ERROR_DEVICE_LOST;
}

// Returns an empty string for a result that is not fatal, which VulkanInit uses to choose a
// general message.
std::string VkFatalMessage(VkResult result, std::string_view callText) {
    const char* reason = nullptr;
    switch (result) {
    case VK_ERROR_OUT_OF_HOST_MEMORY:
        reason = "the graphics driver ran out of memory (VK_ERROR_OUT_OF_HOST_MEMORY)";
        break;
    case VK_ERROR_OUT_OF_DEVICE_MEMORY:
        reason = "the graphics chip ran out of memory (VK_ERROR_OUT_OF_DEVICE_MEMORY)";
        break;
    case VK_ERROR_DEVICE_LOST:
        reason = "the graphics driver stopped responding (VK_ERROR_DEVICE_LOST)";
        break;
    case VK_ERROR_INITIALIZATION_FAILED:
        reason = "the graphics driver failed (VK_ERROR_INITIALIZATION_FAILED)";
        break;
    default:
        return {};
    }
    return FirstVkIdentifier(callText) + " failed: " + reason + ".";
}

void VkCheckFailed(VkResult result, const char* callText, int site) {
    KIT_LOG_ERROR("Vulkan error {} at {}: {}", static_cast<int>(result), site, callText);
    // On other threads, and for lesser errors, this returns normally, so the caller must still
    // deal with the failed call.
    if (IsVkResultFatal(result) && IsVulkanRenderThread()) {
        throw VulkanFatalError(VkFatalMessage(result, callText));
    }
}

void SetVulkanRenderThread() {
    gRenderThread.store(ThisThreadKey());
}

void ResetVulkanRenderThreadForTests() {
    gRenderThread.store(0);
}

bool IsVulkanRenderThread() {
    const std::size_t key = gRenderThread.load();
    return key != 0 && key == ThisThreadKey();
}

} // namespace Orro
