/*
 * Checks how a Vulkan result and the text of the failing call become a message for the player, and
 * when that message is thrown. One table drives both tests: the first compares the message, the
 * second walks each case through the states of the render thread. That thread is remembered
 * process-wide, so the tests clear it between cases and at the end.
 */
#include "orro/backends/VulkanErrors.h"
#include "orro/backends/vulkan/VkCheck.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

struct FatalCase {
    VkResult result;
    const char* call;
    const char* message; // empty: not fatal
};

// The name is cut out of the call text: "result = vkCreateImage(mDevice, ...)" gives
// "vkCreateImage", while "submit(queue)" holds no vk name and becomes "A Vulkan call".
const FatalCase kCases[] = {
    {VK_ERROR_OUT_OF_HOST_MEMORY, "vkAllocateCommandBuffers (PORT_DEBUG_VK_OOM)",
     "vkAllocateCommandBuffers failed: the graphics driver ran out of memory (VK_ERROR_OUT_OF_HOST_MEMORY)."},
    {VK_ERROR_OUT_OF_DEVICE_MEMORY, "vkCreateBuffer(mDevice, &bi, nullptr, &buffer)",
     "vkCreateBuffer failed: the graphics chip ran out of memory (VK_ERROR_OUT_OF_DEVICE_MEMORY)."},
    {VK_ERROR_INITIALIZATION_FAILED, "result = vkCreateImage(mDevice, &ii, nullptr, &image)",
     "vkCreateImage failed: the graphics driver failed (VK_ERROR_INITIALIZATION_FAILED)."},
    {VK_ERROR_DEVICE_LOST, "submit(queue)", "A Vulkan call failed: the graphics driver stopped responding (VK_ERROR_DEVICE_LOST)."},
    {VK_ERROR_OUT_OF_DATE_KHR, "vkQueuePresentKHR(mQueue, &pi)", ""},
    {VK_ERROR_FRAGMENTED_POOL, "vkAllocateDescriptorSets(mDevice, &ai, &set)", ""},
    {VK_INCOMPLETE, "vkGetSwapchainImagesKHR", ""},
};

class VkCheckTest : public ::testing::Test {
  protected:
    void TearDown() override { Orro::ResetVulkanRenderThreadForTests(); }
};

TEST_F(VkCheckTest, MessagesNameTheFirstVulkanCallAndTheReason) {
    for (const FatalCase& c : kCases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(Orro::VkFatalMessage(c.result, c.call), c.message);
    }
}

TEST_F(VkCheckTest, OnlyFatalResultsThrowAndOnlyOnTheRenderThread) {
    for (const FatalCase& c : kCases) {
        SCOPED_TRACE(c.call);
        // The previous case left this thread registered as the render thread; without the reset
        // the first check would not see the unknown state.
        Orro::ResetVulkanRenderThreadForTests();
        KorvaneTest::LogCapture log;
        EXPECT_NO_THROW(Orro::VkCheckFailed(c.result, c.call, 7)) << "before the render thread is known";
        EXPECT_TRUE(log.HasLine("error", "Vulkan error " + std::to_string(static_cast<int>(c.result)) + " at 7: " + c.call));

        Orro::SetVulkanRenderThread();
        // The check sits inside the thread because an exception leaving a std::thread's function
        // ends the process.
        std::thread worker([&] { EXPECT_NO_THROW(Orro::VkCheckFailed(c.result, c.call, 8)); });
        worker.join();
        if (std::string(c.message).empty()) {
            EXPECT_NO_THROW(Orro::VkCheckFailed(c.result, c.call, 9));
        } else {
            try {
                Orro::VkCheckFailed(c.result, c.call, 9);
                // Reached when a fatal result did not throw; the failure is recorded and the loop
                // goes on with the next case.
                ADD_FAILURE() << "no exception";
            } catch (const Orro::VulkanSwapchainError&) {
                ADD_FAILURE() << "a device failure is not a swapchain failure";
            } catch (const Orro::VulkanFatalError& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
    }
}

} // namespace
