#pragma once

#include <stdexcept>

namespace Orro {

// A Vulkan failure the renderer cannot go on from. The program's entry catches it, picks OpenGL for
// the next launch and exits with the message.
class VulkanFatalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The swapchain could not be (re)created.
class VulkanSwapchainError : public VulkanFatalError {
  public:
    using VulkanFatalError::VulkanFatalError;
};

} // namespace Orro
