// Frames and drawing of the Vulkan backend.
//
//   1. Init and the start of a frame (slot wait, retired objects, acquire)
//   2. framebuffer passes, viewport and scissor
//   3. DrawTriangles
//   4. the early submit, the end of frame (capture, present) and its statistics
//   5. the GUI host's steps
#include "orro/backends/GfxRenderingAPIVK.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/log/Log.h"
#include "orro/backends/VulkanErrors.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/interpreter/Interpreter.h"

#include "VulkanSwitches.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_vulkan.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Orro {

using VulkanDetail::NowMs;

// ---- 1. Init and the start of a frame -----------------------------------------------------------

void GfxRenderingAPIVK::Init() {
    // Runs on repeated calls too, ahead of the check that turns a second Init into a no-op.
    SetVulkanRenderThread();
    if (!mFramebuffers.empty()) {
        return; // the screen and its targets exist already
    }
    if (mDevice == VK_NULL_HANDLE) {
        // The program's entry catches this and picks OpenGL for the next launch.
        KIT_LOG_CRITICAL("Vulkan: the device could not be created (see the errors above)");
        throw VulkanFatalError("Vulkan: the device could not be created (see the errors above)");
    }
    // The assignment drops older entries, so it comes before the framebuffer and swapchain targets
    // are made. Entry 0 starts out empty, and DrawTriangles replaces a texture without a view by
    // the dummy one.
    mTextures.assign(1, VulkanTexture{});
    CreateFramebuffer();
    CreateSwapchainTargets();
}

// The GPU must have finished all work of this slot before this runs, which is why NewFrame calls
// it only after waiting for both of the slot's fences. Objects replaced while recorded commands
// may still use them are parked in these lists instead of being destroyed at once, as
// DrawTriangles does with an outgrown vertex buffer.
void GfxRenderingAPIVK::DestroyRetired(FrameSlot& slot) {
    for (auto& [image, memory] : slot.retiredImages) {
        vkDestroyImage(mDevice, image, nullptr);
        vkFreeMemory(mDevice, memory, nullptr);
    }
    for (VkImageView view : slot.retiredViews) {
        vkDestroyImageView(mDevice, view, nullptr);
    }
    for (VkBuffer buffer : slot.retiredBuffers) {
        vkDestroyBuffer(mDevice, buffer, nullptr);
    }
    for (VkDeviceMemory memory : slot.retiredMemory) {
        vkFreeMemory(mDevice, memory, nullptr);
    }
    for (VkPipeline pipeline : slot.retiredPipelines) {
        vkDestroyPipeline(mDevice, pipeline, nullptr);
    }
    for (VkShaderModule module : slot.retiredShaderModules) {
        vkDestroyShaderModule(mDevice, module, nullptr);
    }
    // The lists are emptied so that the next round of this slot does not destroy the same handles
    // again.
    slot.retiredImages.clear();
    slot.retiredViews.clear();
    slot.retiredBuffers.clear();
    slot.retiredMemory.clear();
    slot.retiredPipelines.clear();
    slot.retiredShaderModules.clear();
}

// Tells NewFrame not to build a swapchain yet, since one with a zero extent is invalid. A failed
// query counts as "not zero", so the caller goes on. The all-ones width is no real size but means
// that the swapchain decides it.
bool GfxRenderingAPIVK::SurfaceIsZeroSized() {
    VkSurfaceCapabilitiesKHR caps{};
    if (vkGetPhysicalDeviceSurfaceCapabilitiesKHR(mPhysicalDevice, mSurface, &caps) != VK_SUCCESS) {
        return false;
    }
    return caps.currentExtent.width != 0xFFFFFFFFu && (caps.currentExtent.width == 0 || caps.currentExtent.height == 0);
}

// Waits until the GPU is done with the current slot, recycles what the slot owns, then acquires a
// swapchain image. Only the last step sets mFrameAcquired. On an early return it stays false, so
// DrawTriangles, FinishRender and EndFrame do nothing, the slot does not advance, and the next
// call tries again with the same one.
void GfxRenderingAPIVK::NewFrame() {
    if (mImGuiInitialized) {
        ImGui_ImplVulkan_NewFrame();
    }
    if (mDevice == VK_NULL_HANDLE || mFrameAcquired) {
        return;
    }
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    // A fence is waited for only if a submit was given it; waiting on one that nothing will signal
    // would block forever. It is reset here because a submit needs an unsignaled fence.
    if (slot.fencePending) {
        const double start = NowMs();
        VK_CHECKED(vkWaitForFences(mDevice, 1, &slot.fence, VK_TRUE, UINT64_MAX), 80);
        VK_CHECKED(vkResetFences(mDevice, 1, &slot.fence), 81);
        slot.fencePending = false;
        mStats.fenceWaitMs += NowMs() - start;
    }
    // FinishRender submits with a fence of its own, so the main fence being signaled does not make
    // this one reusable. Both have to be done before anything of the slot is recycled.
    if (slot.earlyFencePending) {
        VK_CHECKED(vkWaitForFences(mDevice, 1, &slot.earlyFence, VK_TRUE, UINT64_MAX), 82);
        VK_CHECKED(vkResetFences(mDevice, 1, &slot.earlyFence), 83);
        slot.earlyFencePending = false;
    }
    DestroyRetired(slot);
    // Resetting the pool resets its command buffers together, so the used count restarts at 0 and
    // they can be handed out again. The descriptor pools are treated the same way, which is how
    // the sets written by DrawTriangles are given back without freeing them singly.
    VK_CHECKED(vkResetCommandPool(mDevice, slot.commandPool, 0), 84);
    slot.commandBuffersUsed = 0;
    for (VkDescriptorPool pool : slot.descriptorPools) {
        VK_CHECKED(vkResetDescriptorPool(mDevice, pool, 0), 85);
    }
    slot.descriptorPoolIndex = 0;
    mVertexOffset = 0;
    mVertexCapacity = slot.vertexCapacity;
    mUploadCmd = VK_NULL_HANDLE;
    mStagingOffset = 0;

    // Vsync counts as on when there are no console variables or the setting is absent. A change
    // only marks the swapchain, which is then rebuilt further down in this same call.
    const bool vsync = mConsoleVariables == nullptr || mConsoleVariables->GetInteger("gVsyncEnabled", 1) != 0;
    if (vsync != mVsync) {
        mVsync = vsync;
        mSwapchainDirty = true;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(mWindow, &width, &height);
    // A minimized or empty window gets no image. The dirty mark makes the first frame after it is
    // restored build a fresh swapchain even if the size is the same as before.
    if (width < 1 || height < 1 || (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED) != 0) {
        mSwapchainDirty = true;
        return;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    if (mSwapchainDirty || w != mSwapchainExtent.width || h != mSwapchainExtent.height) {
        if (SurfaceIsZeroSized()) {
            mSwapchainDirty = true;
            return;
        }
        CreateSwapchain(w, h);
    }
    const double start = NowMs();
    VkResult result =
        vkAcquireNextImageKHR(mDevice, mSwapchain, UINT64_MAX, slot.imageAvailable, VK_NULL_HANDLE, &mImageIndex);
    // An out-of-date result delivers no image and leaves the semaphore unsignaled, so the same
    // semaphore can be used for the second attempt on the new swapchain. There is just one retry;
    // a second failure is logged below and the frame is skipped.
    if (result == VK_ERROR_OUT_OF_DATE_KHR) {
        if (SurfaceIsZeroSized()) {
            mSwapchainDirty = true;
            return;
        }
        CreateSwapchain(w, h);
        result =
            vkAcquireNextImageKHR(mDevice, mSwapchain, UINT64_MAX, slot.imageAvailable, VK_NULL_HANDLE, &mImageIndex);
    }
    mStats.acquireMs += NowMs() - start;
    // A suboptimal image is still acquired and its semaphore will be signaled, so this frame is
    // drawn as usual and the swapchain is replaced at the next NewFrame.
    if (result == VK_SUBOPTIMAL_KHR) {
        mSwapchainDirty = true;
    } else if (result != VK_SUCCESS) {
        KIT_LOG_ERROR("Vulkan: vkAcquireNextImageKHR failed ({})", static_cast<int>(result));
        return;
    }
    // Framebuffer 0 owns no image of its own. It and its texture are pointed at the acquired
    // swapchain image each frame, so code that looks up the screen like any other target reaches
    // the right one.
    VulkanFramebuffer& screen = mFramebuffers[0];
    VulkanTexture& texture = mTextures[screen.textureId];
    texture.image = mSwapchainImages[mImageIndex];
    texture.view = mSwapchainImageViews[mImageIndex];
    texture.width = mSwapchainExtent.width;
    texture.height = mSwapchainExtent.height;
    screen.mFramebuffer = mSwapchainFramebuffers[mImageIndex];
    mFrameAcquired = true;
}

// ---- 2. passes, viewport, scissor -------------------------------------------------------------

GfxRenderingAPIVK::VulkanFramebuffer* GfxRenderingAPIVK::FramebufferAt(int fbId) {
    // The sign is tested first, because a negative id cast to an unsigned size would become a huge
    // index. Callers get null for an unknown id and skip their work.
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size()) {
        return nullptr;
    }
    return &mFramebuffers[static_cast<std::size_t>(fbId)];
}

// Makes the cached state match a pass that has just begun, so the next draw records its state
// again instead of relying on an earlier command buffer. The bias of 0 agrees with the one
// BeginFramebufferPass records just before, and -1 can't equal a depth key, which is never
// negative.
void GfxRenderingAPIVK::ResetFramebufferDrawState(VulkanFramebuffer& fb) {
    fb.depthBias = 0.0f;
    fb.depthStateKey = -1;
    fb.boundPipeline = VK_NULL_HANDLE;
    std::fill(std::begin(fb.boundViews), std::end(fb.boundViews), VK_NULL_HANDLE);
    std::fill(std::begin(fb.boundSamplers), std::end(fb.boundSamplers), VK_NULL_HANDLE);
}

// Opens the render pass of a target, starting a command buffer first if the target has none. It
// does nothing if the pass is already open, so it can be called before each draw. Failure is not
// returned: callers have to look at passOpen afterwards.
void GfxRenderingAPIVK::BeginFramebufferPass(int fbId) {
    VulkanFramebuffer* target = FramebufferAt(fbId);
    if (target == nullptr || target->passOpen) {
        return;
    }
    VulkanFramebuffer& fb = *target;
    ++mStats.renderPasses;
    if (fb.mCommandBuffer == VK_NULL_HANDLE) {
        fb.mCommandBuffer = AllocateCommandBuffer();
        if (fb.mCommandBuffer == VK_NULL_HANDLE) {
            return;
        }
        VkCommandBufferBeginInfo bi{};
        bi.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        VK_CHECKED(vkBeginCommandBuffer(fb.mCommandBuffer, &bi), 86);
        // A framebuffer that records again after its buffer was submitted must be submitted again.
        if (std::find(mUsedFramebuffers.begin(), mUsedFramebuffers.end(), fbId) == mUsedFramebuffers.end()) {
            mUsedFramebuffers.push_back(fbId);
        }
        // The screen's image has to be moved to the general layout before the render pass begins.
        // An image never used so far starts as undefined, which lets its old contents go; one
        // shown before comes from the present layout. If the screen was already recorded this
        // frame, it is in the general layout and its contents are kept.
        if (fbId == 0) {
            VkImageMemoryBarrier barrier{};
            barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
            barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
            barrier.oldLayout = mScreenInGeneral                         ? VK_IMAGE_LAYOUT_GENERAL
                                : mSwapchainImageInitialized[mImageIndex] ? VK_IMAGE_LAYOUT_PRESENT_SRC_KHR
                                                                          : VK_IMAGE_LAYOUT_UNDEFINED;
            barrier.newLayout = VK_IMAGE_LAYOUT_GENERAL;
            barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
            barrier.image = mSwapchainImages[mImageIndex];
            barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
            vkCmdPipelineBarrier(fb.mCommandBuffer, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT,
                                 VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
            mSwapchainImageInitialized[mImageIndex] = true;
            mScreenInGeneral = true;
        }
    }
    // Such a target keeps its open command buffer but gets no pass.
    if (fb.mFramebuffer == VK_NULL_HANDLE || fb.renderPass == VK_NULL_HANDLE) {
        return;
    }
    VkRenderPassBeginInfo rbi{};
    rbi.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    rbi.renderPass = fb.renderPass;
    rbi.framebuffer = fb.mFramebuffer;
    rbi.renderArea = {{0, 0}, {fb.width, fb.height}};
    vkCmdBeginRenderPass(fb.mCommandBuffer, &rbi, VK_SUBPASS_CONTENTS_INLINE);
    fb.passOpen = true;
    // A zero size means that nothing was set since EndFrame cleared it, so the whole target is
    // used. The viewport starts at the bottom edge with a negative height, which turns Vulkan's
    // downward y axis upward: a height of 240 gives y = 240 and height -240.
    if (fb.viewport.width == 0.0f && fb.viewport.height == 0.0f) {
        fb.viewport = {0.0f, static_cast<float>(fb.height), static_cast<float>(fb.width),
                       -static_cast<float>(fb.height), 0.0f, 1.0f};
    }
    if (fb.scissor.extent.width == 0 && fb.scissor.extent.height == 0) {
        fb.scissor = {{0, 0}, {fb.width, fb.height}};
    }
    // Dynamic state does not carry over into another command buffer, so it is recorded at each
    // start of a pass.
    vkCmdSetViewport(fb.mCommandBuffer, 0, 1, &fb.viewport);
    vkCmdSetScissor(fb.mCommandBuffer, 0, 1, &fb.scissor);
    vkCmdSetDepthBias(fb.mCommandBuffer, 0.0f, 0.0f, 0.0f);
    ResetFramebufferDrawState(fb);
}

void GfxRenderingAPIVK::EndFramebufferPass(VulkanFramebuffer& fb) {
    if (fb.passOpen) {
        vkCmdEndRenderPass(fb.mCommandBuffer);
        fb.passOpen = false;
    }
}

void GfxRenderingAPIVK::SetViewport(int x, int y, int width, int height) {
    VulkanFramebuffer* fb = FramebufferAt(mCurrentFramebuffer);
    if (fb == nullptr) {
        return;
    }
    // The y given here counts from the bottom edge. With a framebuffer height of 480, y = 100 and
    // height = 200 become y = 380 and height -200, which covers rows 180 to 380.
    const auto h = static_cast<float>(mCurrentFramebufferHeight);
    // The driver takes no empty viewport; a degenerate one of the game's covers one pixel instead.
    fb->viewport = {static_cast<float>(x), h - static_cast<float>(y), static_cast<float>(std::max(width, 1)),
                    -static_cast<float>(std::max(height, 1)), 0.0f, 1.0f};
    // Without an open pass the value is only stored; BeginFramebufferPass records it later.
    if (fb->passOpen) {
        vkCmdSetViewport(fb->mCommandBuffer, 0, 1, &fb->viewport);
    }
}

void GfxRenderingAPIVK::SetScissor(int x, int y, int width, int height) {
    VulkanFramebuffer* fb = FramebufferAt(mCurrentFramebuffer);
    if (fb == nullptr) {
        return;
    }
    // Vulkan forbids negative scissor offsets, so values below 1 become 0. The arithmetic is done
    // in 64 bits because y + height could overflow an int.
    const auto clamp = [](long long v) { return v < 1 ? 0ll : v; };
    const long long fw = mTextures.size() > fb->textureId ? mTextures[fb->textureId].width : fb->width;
    const long long fh = mCurrentFramebufferHeight;
    const long long sx = clamp(std::min<long long>(x, fw));
    // Turns the bottom-based y into the top edge. With a height of 480, y = 100 and height = 200
    // give 480 - 300 = 180, and the 300 rows left below leave the height of 200 uncut.
    const long long sy = clamp(std::min<long long>(fh - (static_cast<long long>(y) + height), fh));
    const long long sw = clamp(std::min<long long>(fw - sx, width));
    const long long sh = clamp(std::min<long long>(fh - sy, height));
    fb->scissor = {{static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy)},
                   {static_cast<std::uint32_t>(sw), static_cast<std::uint32_t>(sh)}};
    if (fb->passOpen) {
        vkCmdSetScissor(fb->mCommandBuffer, 0, 1, &fb->scissor);
    }
}

float GfxRenderingAPIVK::GetCurrentDepthBias() const {
    return mFramebuffers.empty() ? 0.0f : mFramebuffers[static_cast<std::size_t>(mCurrentFramebuffer)].depthBias;
}

// ---- 3. DrawTriangles -------------------------------------------------------------------------

void GfxRenderingAPIVK::DrawTriangles(const float* buffer, std::size_t bufferLength, std::size_t triangleCount) {
    // Counts the call even if it is then dropped for want of a program, an acquired image, an open
    // pass or a pipeline. Bound state is compared with what the framebuffer has cached, and only
    // differences are recorded; push constants and vertices are recorded for each draw.
    ++mStats.draws;
    if (mCurrentProgram == nullptr || mCurrentProgram->built.vs == VK_NULL_HANDLE || !mFrameAcquired) {
        return;
    }
    BeginFramebufferPass(mCurrentFramebuffer);
    VulkanFramebuffer& fb = mFramebuffers[static_cast<std::size_t>(mCurrentFramebuffer)];
    if (!fb.passOpen) {
        return;
    }
    VulkanProgram& program = *mCurrentProgram;
    const VkPipeline pipeline = LookupPipeline(program, fb);
    if (pipeline == VK_NULL_HANDLE) {
        return;
    }
    const VkCommandBuffer cmd = fb.mCommandBuffer;
    if (pipeline != fb.boundPipeline) {
        vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
        fb.boundPipeline = pipeline;
    }
    if (mDynamicDepthState) {
        const bool hasDepth = fb.hasDepth != 0;
        // Vulkan writes depth only while the depth test is enabled. A draw that writes without
        // testing therefore enables the test with a comparison that always passes.
        const bool testEnable = hasDepth && (mDepthTest || mDepthMask);
        const bool writeEnable = hasDepth && mDepthMask;
        const VkCompareOp compare = mDepthTest ? (mZmodeDecal ? VK_COMPARE_OP_LESS_OR_EQUAL : VK_COMPARE_OP_LESS)
                                               : VK_COMPARE_OP_ALWAYS;
        // Packs the three settings into one number to compare. Testing and writing with LESS (1)
        // gives 1 + 2 + 4 = 7; a decal that tests without writing uses LESS_OR_EQUAL (3) and gives
        // 1 + 0 + 12 = 13.
        const int key = (testEnable ? 1 : 0) + 2 * (writeEnable ? 1 : 0) + 4 * static_cast<int>(compare);
        if (key != fb.depthStateKey) {
            vkCmdSetDepthTestEnableEXT(cmd, testEnable ? VK_TRUE : VK_FALSE);
            vkCmdSetDepthWriteEnableEXT(cmd, writeEnable ? VK_TRUE : VK_FALSE);
            vkCmdSetDepthCompareOpEXT(cmd, compare);
            fb.depthStateKey = key;
        }
    }
    // Only decals get a bias. Modes 1 and 2 scale it with the framebuffer height, so 480 rows give
    // -4 and -4.8; other modes use a fixed -2. It is passed as the slope factor, with the constant
    // part left at 0.
    float slope = 0.0f;
    if (mZmodeDecal) {
        const int mode = mConsoleVariables ? mConsoleVariables->GetInteger("gZFightingMode", 0) : 0;
        const auto h = static_cast<float>(mCurrentFramebufferHeight);
        slope = mode == 1 ? h / -120.0f : mode == 2 ? h / -100.0f : -2.0f;
    }
    if (slope != fb.depthBias) {
        vkCmdSetDepthBias(cmd, 0.0f, 0.0f, slope);
        fb.depthBias = slope;
    }

    VkImageView views[6];
    VkSampler samplers[6];
    bool changed = false;
    // All six bindings get a valid view and sampler, with the dummies standing in where the
    // program doesn't use a unit or its texture has no view yet. A texture with a view but no
    // sampler keeps its view and takes the dummy sampler.
    for (int b = 0; b < 6; ++b) {
        views[b] = mDummyView;
        samplers[b] = mDummySampler;
        const std::uint32_t id = mUnitTextures[b];
        if (program.usesTexture[b] != 0 && id < mTextures.size() && mTextures[id].view != VK_NULL_HANDLE) {
            views[b] = mTextures[id].view;
            if (mTextures[id].sampler != VK_NULL_HANDLE) {
                samplers[b] = mTextures[id].sampler;
            }
        }
        changed = changed || views[b] != fb.boundViews[b] || samplers[b] != fb.boundSamplers[b];
    }
    if (changed) {
        // A set already bound in recorded commands must not be rewritten before the GPU has used
        // it, so a change takes a new set. If none can be had, the draw is dropped and the cache
        // stays as it was, so the next draw tries again.
        const VkDescriptorSet set = AllocateTextureSet();
        if (set == VK_NULL_HANDLE) {
            return;
        }
        VkDescriptorImageInfo images[6];
        VkWriteDescriptorSet writes[6]{};
        for (std::uint32_t b = 0; b < 6; ++b) {
            images[b] = {samplers[b], views[b], VK_IMAGE_LAYOUT_GENERAL};
            writes[b].sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
            writes[b].dstSet = set;
            writes[b].dstBinding = b;
            writes[b].descriptorCount = 1;
            writes[b].descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
            writes[b].pImageInfo = &images[b];
        }
        vkUpdateDescriptorSets(mDevice, 6, writes, 0, nullptr);
        vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, mPipelineLayout, 0, 1, &set, 0, nullptr);
        std::copy(std::begin(views), std::end(views), fb.boundViews);
        std::copy(std::begin(samplers), std::end(samplers), fb.boundSamplers);
    }

    VulkanPushConstants push;
    push.frame_count = mFrameCount;
    push.noise_scale = mNoiseScale;
    push.prim_depth = mPrimDepth;
    for (int u = 0; u < 2; ++u) {
        const std::uint32_t id = mUnitTextures[u];
        // An id beyond the texture list yields 0 instead of an out-of-range read.
        push.texture_filtering[u] = id < mTextures.size() ? static_cast<std::int32_t>(mTextures[id].filter) : 0;
    }
    vkCmdPushConstants(cmd, mPipelineLayout, VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof push, &push);

    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    const std::uint64_t bytes = 4ull * bufferLength;
    // The old buffer is retired, not destroyed, because draws recorded earlier this frame still
    // read from it. With 1,048,576 bytes of capacity and 1,000,000 used, a draw of 100,000 bytes
    // doesn't fit; the new size is the larger of 2,097,152 and 1,100,000, and writing restarts at
    // 0.
    if (mVertexOffset + bytes > mVertexCapacity) {
        slot.retiredBuffers.push_back(slot.vertexBuffer);
        slot.retiredMemory.push_back(slot.vertexMemory);
        const std::uint64_t capacity = std::max(2 * mVertexCapacity, mVertexOffset + bytes);
        CreateBuffer(capacity, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT,
                     VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, slot.vertexBuffer,
                     slot.vertexMemory, &slot.vertexMapped);
        // Without a mapping the capacity is set to 0, so a later draw with data enters this branch
        // again instead of writing through a null pointer.
        slot.vertexCapacity = slot.vertexMapped != nullptr ? capacity : 0;
        mVertexCapacity = slot.vertexCapacity;
        mVertexOffset = 0;
        KIT_LOG_INFO("Vulkan: grew the vertex buffer to {} MB", capacity >> 20);
        if (slot.vertexMapped == nullptr) {
            return;
        }
    }
    std::memcpy(static_cast<std::uint8_t*>(slot.vertexMapped) + mVertexOffset, buffer, bytes);
    // The draw's start lies in the binding offset, so the first vertex passed to vkCmdDraw is 0.
    // Draws lie end to end: 30 floats take 120 bytes, and the next draw begins at byte 120.
    const VkDeviceSize offset = mVertexOffset;
    vkCmdBindVertexBuffers(cmd, 0, 1, &slot.vertexBuffer, &offset);
    mVertexOffset += bytes;
    vkCmdDraw(cmd, static_cast<std::uint32_t>(3 * triangleCount), 1, 0, 0);
}

// ---- 4. submits, end of frame -----------------------------------------------------------------

void GfxRenderingAPIVK::TakeFramebufferCommands(std::vector<VkCommandBuffer>& taken) {
    // Closes the open command buffers and appends them in submission order. The upload buffer goes
    // first, ahead of the framebuffer commands of the same batch, and the framebuffers follow by
    // ascending id. Callers must submit what they receive, since the handles are cleared here.
    if (mUploadCmd != VK_NULL_HANDLE) {
        VK_CHECKED(vkEndCommandBuffer(mUploadCmd), 87);
        taken.push_back(mUploadCmd);
        mUploadCmd = VK_NULL_HANDLE;
    }
    std::sort(mUsedFramebuffers.begin(), mUsedFramebuffers.end());
    std::vector<int> remaining;
    for (int id : mUsedFramebuffers) {
        VulkanFramebuffer* target = FramebufferAt(id);
        // The screen is held back because EndFrame still has to add the capture copy and the
        // layout change for presenting. Ids without a command buffer stay listed as well.
        if (id == 0 || target == nullptr || target->mCommandBuffer == VK_NULL_HANDLE) {
            remaining.push_back(id);
            continue;
        }
        VulkanFramebuffer& fb = *target;
        EndFramebufferPass(fb);
        VK_CHECKED(vkEndCommandBuffer(fb.mCommandBuffer), 88);
        taken.push_back(fb.mCommandBuffer);
        fb.mCommandBuffer = VK_NULL_HANDLE;
    }
    mUsedFramebuffers = std::move(remaining);
}

void GfxRenderingAPIVK::FinishRender() {
    // Submits the finished work of the other framebuffers before the frame ends. None of it comes
    // from the screen's command buffer, so it waits for no image semaphore. A framebuffer drawn to
    // afterwards starts a new command buffer and is submitted again later.
    if (!mFrameAcquired) {
        return;
    }
    std::vector<VkCommandBuffer> taken;
    TakeFramebufferCommands(taken);
    if (taken.empty()) {
        return;
    }
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    // A slot has one early fence, so a second early submit in the same frame must wait for the
    // first and reset the fence before using it again.
    if (slot.earlyFencePending) {
        VK_CHECKED(vkWaitForFences(mDevice, 1, &slot.earlyFence, VK_TRUE, UINT64_MAX), 89);
        VK_CHECKED(vkResetFences(mDevice, 1, &slot.earlyFence), 90);
    }
    VkSubmitInfo si{};
    si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    si.commandBufferCount = static_cast<std::uint32_t>(taken.size());
    si.pCommandBuffers = taken.data();
    VK_CHECKED(vkQueueSubmit(mQueue, 1, &si, slot.earlyFence), 91);
    slot.earlyFencePending = true;
    ++mEarlySubmits;
}

void GfxRenderingAPIVK::EndFrame() {
    // Submits what is left with the screen last, presents the image and moves on to the next slot.
    // It pairs with a NewFrame that acquired an image; without one, there is nothing to present.
    if (!mFrameAcquired) {
        return;
    }
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    std::vector<VkCommandBuffer> taken;
    TakeFramebufferCommands(taken);
    // Opened even if nothing was drawn to the screen, so that its image still goes through the
    // layout changes that presenting needs. The pass is closed again at once because the copy and
    // the barrier below have to be recorded outside it.
    BeginFramebufferPass(0);
    VulkanFramebuffer& screen = mFramebuffers[0];
    EndFramebufferPass(screen);
    if (screen.mCommandBuffer != VK_NULL_HANDLE) {
        const VkImage image = mSwapchainImages[mImageIndex];
        // The swapchain may have been made anew since the request.
        mCaptureWidth = std::min(mCaptureWidth, mSwapchainExtent.width);
        mCaptureHeight = std::min(mCaptureHeight, mSwapchainExtent.height);
        if (mCaptureRequested && !GetSkipReadback() && mCaptureWidth != 0 && mCaptureHeight != 0) {
            // Four bytes per pixel: 320 by 240 needs 307,200 bytes. If no buffer can be had, the
            // request stays set and the next frame tries again.
            EnsureReadbackBuffer(mCaptureBuffer, 4ull * mCaptureWidth * mCaptureHeight);
            if (mCaptureBuffer.buffer != VK_NULL_HANDLE) {
                // The copy must not start before the rendering into the image is finished and
                // visible to it.
                FullMemoryBarrier(screen.mCommandBuffer);
                VkBufferImageCopy region{};
                region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
                region.imageExtent = {mCaptureWidth, mCaptureHeight, 1};
                vkCmdCopyImageToBuffer(screen.mCommandBuffer, image, VK_IMAGE_LAYOUT_GENERAL, mCaptureBuffer.buffer, 1,
                                       &region);
                mCaptureRequested = false;
                // The copy is only recorded here. The slot is kept along with the size because
                // that slot's fence tells when the pixels have arrived, and the requested size may
                // change before then.
                mCapturePending = true;
                mCaptureSlot = mCurrentSlot;
                mCapturedWidth = mCaptureWidth;
                mCapturedHeight = mCaptureHeight;
            }
        }
        VkImageMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
        barrier.oldLayout = VK_IMAGE_LAYOUT_GENERAL;
        barrier.newLayout = VK_IMAGE_LAYOUT_PRESENT_SRC_KHR;
        barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = image;
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        // Nothing later in this submit touches the image. Presenting waits for the renderFinished
        // semaphore, so the barrier needs no destination access.
        vkCmdPipelineBarrier(screen.mCommandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT,
                             VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, 0, 0, nullptr, 0, nullptr, 1, &barrier);
        VK_CHECKED(vkEndCommandBuffer(screen.mCommandBuffer), 92);
        taken.push_back(screen.mCommandBuffer);
    }
    const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    VkSubmitInfo si{};
    si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    // A binary semaphore can be waited for once per signal. If the screen's work has already
    // waited for the image this frame, this submit must not wait again.
    si.waitSemaphoreCount = mScreenWaitedForImage ? 0 : 1;
    si.pWaitSemaphores = &slot.imageAvailable;
    si.pWaitDstStageMask = &waitStage;
    si.commandBufferCount = static_cast<std::uint32_t>(taken.size());
    si.pCommandBuffers = taken.data();
    si.signalSemaphoreCount = 1;
    si.pSignalSemaphores = &slot.renderFinished;
    // NewFrame waits for this fence when the slot comes round again. The semaphore signaled here
    // holds back the present until drawing is done.
    VK_CHECKED(vkQueueSubmit(mQueue, 1, &si, slot.fence), 93);
    slot.fencePending = true;

    VkPresentInfoKHR pi{};
    pi.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
    pi.waitSemaphoreCount = 1;
    pi.pWaitSemaphores = &slot.renderFinished;
    pi.swapchainCount = 1;
    pi.pSwapchains = &mSwapchain;
    pi.pImageIndices = &mImageIndex;
    const VkResult presented = vkQueuePresentKHR(mQueue, &pi);
    if (presented == VK_SUBOPTIMAL_KHR || presented == VK_ERROR_OUT_OF_DATE_KHR) {
        mSwapchainDirty = true;
    } else if (presented != VK_SUCCESS) {
        KIT_LOG_ERROR("Vulkan: vkQueuePresentKHR failed ({})", static_cast<int>(presented));
    }

    // The command buffers belong to the slot just submitted, so no framebuffer may keep one into
    // the next frame. The zeroed viewport and scissor make the next pass start with the full
    // target.
    for (VulkanFramebuffer& fb : mFramebuffers) {
        fb.mCommandBuffer = VK_NULL_HANDLE;
        fb.passOpen = false;
        fb.boundPipeline = VK_NULL_HANDLE;
        fb.depthBias = 0.0f;
        fb.depthStateKey = -1;
        fb.viewport = VkViewport{};
        fb.scissor = VkRect2D{};
    }
    mUsedFramebuffers.clear();
    mFrameAcquired = false;
    mScreenInGeneral = false;
    mScreenWaitedForImage = false;
    // The next frame uses other command buffers, pools and fences while the GPU works on this one;
    // after the last slot it wraps to 0.
    mCurrentSlot = (mCurrentSlot + 1) % kFrameSlots;

    // Saves at most about every five seconds, and only if something changed and no worker is
    // running. The lock covers just the reading of the counter, so it is not held during the save.
    if (mPipelineCacheDirty.load() && NowMs() - mLastCacheSave.load() > 5000.0) {
        std::uint32_t running = 0;
        {
            std::lock_guard<std::mutex> lock(mPrebuildMutex);
            running = mWorkersRunning;
        }
        if (running == 0) {
            SavePipelineCache(false);
        }
    }
    if (VulkanDetail::StatsSwitch()) {
        PrintFrameStatistics();
    }
}

void GfxRenderingAPIVK::PrintFrameStatistics() {
    // Runs once per presented frame and prints on every 60th call, then clears the counters for
    // the next window. The first line shows totals and the second averages: 1,200 draws print as
    // 20.0, and 6,144,000 uploaded bytes as 100 KB per picture.
    if (++mStatFrames < 60) {
        return;
    }
    const Statistics& s = mStats;
    std::fprintf(stderr,
                 "[vkstats] 60 frames: %d programs (%d prebuilt) %.0f ms, %d pipelines %.0f ms, %d sync submits %.0f "
                 "ms, fence waits %.0f ms, acquire %.0f ms, %d command buffers (%d new; pools hold %zu + %zu)\n",
                 s.programs, s.prebuiltPrograms, s.programMs, s.pipelines, s.pipelineMs, s.syncSubmits,
                 s.syncSubmitMs, s.fenceWaitMs, s.acquireMs, static_cast<int>(mStatCommandBuffers),
                 static_cast<int>(mStatCommandBuffersNew), mFrameSlots[0].commandBuffers.size(),
                 mFrameSlots[2].commandBuffers.size());
    std::fprintf(stderr,
                 "[vkstats] per picture: %.1f draws, %.1f render passes, %.1f barriers, %.2f copies, %.2f resolves, "
                 "%.2f uploads (%.0f KB), %.2f image allocations\n",
                 s.draws / 60.0, s.renderPasses / 60.0, mStatBarriers / 60.0, s.copies / 60.0, s.resolves / 60.0,
                 s.uploads / 60.0, s.uploadBytes / 60.0 / 1024.0, mStatImageAllocations / 60.0);
    mStats = Statistics{};
    mStatCommandBuffers = 0;
    mStatCommandBuffersNew = 0;
    mStatBarriers = 0;
    mStatImageAllocations = 0;
    mStatFrames = 0;
}

// ---- 5. the GUI host's steps ------------------------------------------------------------------

void GfxRenderingAPIVK::RenderGuiDrawData(ImDrawData* drawData) {
    // Has to be called between NewFrame and EndFrame, as it records into the screen's own pass, on
    // top of what is already there.
    if (!mFrameAcquired || drawData == nullptr || !mImGuiInitialized) {
        return;
    }
    BeginFramebufferPass(0);
    VulkanFramebuffer& screen = mFramebuffers[0];
    if (!screen.passOpen) {
        return;
    }
    ImGui_ImplVulkan_RenderDrawData(drawData, screen.mCommandBuffer);
    // The GUI renderer bound its own pipeline, set and dynamic state.
    screen.boundPipeline = VK_NULL_HANDLE;
    // Clearing the cached values makes the next game draw bind its pipeline, textures and depth
    // state again. Bias, viewport and scissor are different: their stored values remain right, so
    // they are simply recorded once more.
    screen.depthStateKey = -1;
    std::fill(std::begin(screen.boundViews), std::end(screen.boundViews), VK_NULL_HANDLE);
    std::fill(std::begin(screen.boundSamplers), std::end(screen.boundSamplers), VK_NULL_HANDLE);
    vkCmdSetDepthBias(screen.mCommandBuffer, 0.0f, 0.0f, screen.depthBias);
    vkCmdSetViewport(screen.mCommandBuffer, 0, 1, &screen.viewport);
    vkCmdSetScissor(screen.mCommandBuffer, 0, 1, &screen.scissor);
}

void GfxRenderingAPIVK::ShutdownGuiRenderer() {
    // A second call returns here because the flag is cleared at the end, and that also stops
    // NewFrame from calling into the closed renderer.
    if (!mImGuiInitialized || ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    // Frames in flight may still use the GUI's resources, so the device has to be idle first. The
    // textures then give up their GUI handles while the renderer still exists.
    vkDeviceWaitIdle(mDevice);
    for (VulkanTexture& texture : mTextures) {
        RemoveGuiHandles(texture);
    }
    ImGui_ImplVulkan_Shutdown();
    mImGuiInitialized = false;
}

} // namespace Orro
