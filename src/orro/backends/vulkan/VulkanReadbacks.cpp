// Copies between framebuffers, CPU writes and read-backs of the Vulkan backend. The screen is read
// one frame late (the end of frame records the capture); other framebuffers are read at once.
#include "orro/backends/GfxRenderingAPIVK.h"

#include "kit/log/Log.h"
#include "orro/backends/vulkan/VkCheck.h"

#include "VulkanSwitches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orro {
namespace {

// Makes transfer writes visible to the host before it reads the buffer after the fence.
void HostReadBarrier(VkCommandBuffer cmd) {
    // A fence wait alone does not make the GPU's writes available to host reads; this dependency
    // does, so it has to be recorded after the copy and before the command buffer ends.
    VkMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0, nullptr,
                         0, nullptr);
}

} // namespace

// Copies from the top left corner without scaling, recording into the commands of a third
// framebuffer that may differ from both source and destination. Nothing is copied when an id is
// unknown, an image is missing or no frame is acquired, though the copy is still counted in the
// statistics.
void GfxRenderingAPIVK::CopyWholeFramebuffer(int fbRecordingId, int fbDstId, int fbSrcId, int width, int height) {
    ++mStats.copies;
    VulkanFramebuffer* recording = FramebufferAt(fbRecordingId);
    VulkanFramebuffer* dst = FramebufferAt(fbDstId);
    VulkanFramebuffer* src = FramebufferAt(fbSrcId);
    if (recording == nullptr || dst == nullptr || src == nullptr || !mFrameAcquired) {
        return;
    }
    const VulkanTexture& dstTex = mTextures[dst->textureId];
    const VulkanTexture& srcTex = mTextures[src->textureId];
    if (dstTex.image == VK_NULL_HANDLE || srcTex.image == VK_NULL_HANDLE) {
        return;
    }
    // Opening and then closing the pass leaves the framebuffer with its pass ended, as image
    // copies are not allowed inside a render pass. The command buffer is checked afterwards
    // because opening may not have produced one.
    BeginFramebufferPass(fbRecordingId);
    EndFramebufferPass(*recording);
    const VkCommandBuffer cmd = recording->mCommandBuffer;
    if (cmd == VK_NULL_HANDLE) {
        return;
    }
    FullMemoryBarrier(cmd);
    // Negative sizes become 0, and the extent is limited to both images: a width of 400 with a 320
    // wide source and a 640 wide destination copies 320 columns.
    const std::uint32_t w = std::min({static_cast<std::uint32_t>(std::max(width, 0)), srcTex.width, dstTex.width});
    const std::uint32_t h = std::min({static_cast<std::uint32_t>(std::max(height, 0)), srcTex.height, dstTex.height});
    if (w != 0 && h != 0) {
        VkImageCopy region{};
        region.srcSubresource = region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.extent = {w, h, 1};
        vkCmdCopyImage(cmd, srcTex.image, VK_IMAGE_LAYOUT_GENERAL, dstTex.image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
    }
    // Ending a pass resolves the multisampled picture into the texture, so a destination whose
    // samples stayed old would lose the copied texture at its next resolve. The samples are copied
    // too when both sides have the same count and size, which vkCmdCopyImage needs because it can
    // neither convert sample counts nor scale.
    if (src->samples > 1 && dst->samples == src->samples && src->msaaImage != VK_NULL_HANDLE &&
        dst->msaaImage != VK_NULL_HANDLE && srcTex.width == dstTex.width && srcTex.height == dstTex.height) {
        VkImageCopy region{};
        region.srcSubresource = region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.extent = {srcTex.width, srcTex.height, 1};
        vkCmdCopyImage(cmd, src->msaaImage, VK_IMAGE_LAYOUT_GENERAL, dst->msaaImage, VK_IMAGE_LAYOUT_GENERAL, 1,
                       &region);
    }
    FullMemoryBarrier(cmd);
    BeginFramebufferPass(fbRecordingId);
}

// Copies a rectangle with scaling, using the source's command buffer so that the blit follows
// whatever was drawn into the source so far. The source pass is closed for the blit and reopened
// only if it was open before.
void GfxRenderingAPIVK::CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                        int dstX0, int dstY0, int dstX1, int dstY1) {
    VulkanFramebuffer* dst = FramebufferAt(fbDstId);
    VulkanFramebuffer* src = FramebufferAt(fbSrcId);
    if (dst == nullptr || src == nullptr || !mFrameAcquired || src->mCommandBuffer == VK_NULL_HANDLE) {
        return;
    }
    const VulkanTexture& dstTex = mTextures[dst->textureId];
    const VulkanTexture& srcTex = mTextures[src->textureId];
    if (dstTex.image == VK_NULL_HANDLE || srcTex.image == VK_NULL_HANDLE) {
        return;
    }
    const bool wasOpen = src->passOpen;
    EndFramebufferPass(*src);
    const VkCommandBuffer cmd = src->mCommandBuffer;
    FullMemoryBarrier(cmd);
    // Corners outside an image are not drawable; keep them on it.
    const auto cx = [](int v, std::uint32_t limit) { return std::clamp(v, 0, static_cast<int>(limit)); };
    VkImageBlit blit{};
    blit.srcSubresource = blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    // A blit takes its rectangle from two corners, so swapped corners mirror the picture and
    // different sizes scale it. The limit is the width or height itself, not one less, because the
    // second corner is exclusive. Depth runs from 0 to 1 for a 2D image.
    blit.srcOffsets[0] = {cx(srcX0, srcTex.width), cx(srcY0, srcTex.height), 0};
    blit.srcOffsets[1] = {cx(srcX1, srcTex.width), cx(srcY1, srcTex.height), 1};
    blit.dstOffsets[0] = {cx(dstX0, dstTex.width), cx(dstY0, dstTex.height), 0};
    blit.dstOffsets[1] = {cx(dstX1, dstTex.width), cx(dstY1, dstTex.height), 1};
    vkCmdBlitImage(cmd, srcTex.image, VK_IMAGE_LAYOUT_GENERAL, dstTex.image, VK_IMAGE_LAYOUT_GENERAL, 1, &blit,
                   VK_FILTER_NEAREST);
    FullMemoryBarrier(cmd);
    if (wasOpen) {
        BeginFramebufferPass(fbSrcId);
    }
}

// Brings the source's resolved picture into the destination texture. The resolve itself happens
// when the source pass ends; what is recorded here is a plain copy between two single-sampled
// textures of equal size, and a size mismatch copies nothing.
void GfxRenderingAPIVK::ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) {
    ++mStats.resolves;
    VulkanFramebuffer* dst = FramebufferAt(fbIdDst);
    VulkanFramebuffer* src = FramebufferAt(fbIdSrc);
    if (dst == nullptr || src == nullptr || !mFrameAcquired) {
        return;
    }
    const VulkanTexture& dstTex = mTextures[dst->textureId];
    const VulkanTexture& srcTex = mTextures[src->textureId];
    if (dstTex.width != srcTex.width || dstTex.height != srcTex.height || dstTex.image == VK_NULL_HANDLE ||
        srcTex.image == VK_NULL_HANDLE) {
        return;
    }
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    // For an off-screen destination the copy goes into the source's commands, right after the pass
    // end that resolves it. For the screen it goes into the screen's own commands, and the screen
    // pass is reopened afterwards so that drawing can go on.
    if (fbIdDst != 0) {
        if (src->mCommandBuffer == VK_NULL_HANDLE) {
            return;
        }
        EndFramebufferPass(*src); // resolves its multisampled picture into its texture
        cmd = src->mCommandBuffer;
    } else {
        BeginFramebufferPass(0);
        EndFramebufferPass(*dst);
        cmd = dst->mCommandBuffer;
        if (cmd == VK_NULL_HANDLE) {
            return;
        }
    }
    FullMemoryBarrier(cmd);
    VkImageCopy region{};
    region.srcSubresource = region.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.extent = {srcTex.width, srcTex.height, 1};
    vkCmdCopyImage(cmd, srcTex.image, VK_IMAGE_LAYOUT_GENERAL, dstTex.image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
    FullMemoryBarrier(cmd);
    if (fbIdDst == 0) {
        BeginFramebufferPass(0);
    }
}

// Uploads tightly packed pixels through a temporary staging buffer, independently of the frame's
// command buffers. The input must hold width * height * 4 bytes, even if the image is smaller.
void GfxRenderingAPIVK::WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t* rgba8) {
    VulkanFramebuffer* fb = FramebufferAt(fbId);
    if (fb == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const VulkanTexture& texture = mTextures[fb->textureId];
    if (texture.image == VK_NULL_HANDLE) {
        return;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // The first factor is 64-bit, so the product is formed in 64 bits instead of wrapping at 32.
    const std::uint64_t bytes = 4ull * w * h;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    void* mapped = nullptr;
    CreateBuffer(bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                 VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, buffer, memory, &mapped);
    if (mapped != nullptr) {
        auto* out = static_cast<std::uint8_t*>(mapped);
        std::memcpy(out, rgba8, bytes);
        // The input is red first while this format stores blue first, so 10, 20, 30, 255 is
        // written as 30, 20, 10, 255.
        if (mSwapchainFormat == VK_FORMAT_B8G8R8A8_UNORM) {
            for (std::uint64_t i = 0; i < bytes; i += 4) {
                std::swap(out[i], out[i + 2]);
            }
        }
        if (VkCommandBuffer cmd = BeginOneTimeCommands(); cmd != VK_NULL_HANDLE) {
            FullMemoryBarrier(cmd);
            // Rows of the given width; what lies outside the image is left out.
            VkBufferImageCopy region{};
            region.bufferRowLength = w;
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            region.imageExtent = {std::min(w, texture.width), std::min(h, texture.height), 1};
            vkCmdCopyBufferToImage(cmd, buffer, texture.image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
            FullMemoryBarrier(cmd);
            EndOneTimeCommands(cmd);
        }
        vkUnmapMemory(mDevice, memory);
    }
    // The buffer is released at once, which requires EndOneTimeCommands to return only after the
    // GPU has finished the copy. The handles are tested separately because creation may have
    // stopped halfway.
    if (buffer != VK_NULL_HANDLE) {
        vkDestroyBuffer(mDevice, buffer, nullptr);
    }
    if (memory != VK_NULL_HANDLE) {
        vkFreeMemory(mDevice, memory, nullptr);
    }
    VulkanDetail::FreshFramebuffers().erase(fbId);
}

// Submits the frame's off-screen work up to now, the framebuffer's own included, and waits for it.
// All of it goes, in the order of the early submit: what the framebuffer shows may have been drawn
// into a texture it samples, or copied into it, from another framebuffer's commands.
void GfxRenderingAPIVK::FlushFramebufferNow(int fbId) {
    const double start = VulkanDetail::NowMs();
    std::vector<VkCommandBuffer> taken;
    TakeFramebufferCommands(taken);
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    const VkPipelineStageFlags waitStage = VK_PIPELINE_STAGE_ALL_COMMANDS_BIT;
    bool waitForImage = false;
    VulkanFramebuffer& screen = mFramebuffers[0];
    if (fbId == 0 && screen.mCommandBuffer != VK_NULL_HANDLE) {
        // The screen's commands write the acquired image: they wait for it, once a frame.
        EndFramebufferPass(screen);
        VK_CHECKED(vkEndCommandBuffer(screen.mCommandBuffer), 118);
        taken.push_back(screen.mCommandBuffer);
        screen.mCommandBuffer = VK_NULL_HANDLE;
        // The acquire semaphore is binary and can be waited on once per signal. The flag records
        // that this frame has used it, so a second read-back of the screen in the same frame
        // submits without a wait.
        waitForImage = !mScreenWaitedForImage;
        mScreenWaitedForImage = true;
    }
    if (!taken.empty()) {
        VkSubmitInfo si{};
        si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        si.waitSemaphoreCount = waitForImage ? 1 : 0;
        si.pWaitSemaphores = &slot.imageAvailable;
        si.pWaitDstStageMask = &waitStage;
        si.commandBufferCount = static_cast<std::uint32_t>(taken.size());
        si.pCommandBuffers = taken.data();
        // The fence is waited on and reset within the same block, so it is unsignalled again for
        // the next read-back.
        VK_CHECKED(vkQueueSubmit(mQueue, 1, &si, mReadbackFence), 112);
        VK_CHECKED(vkWaitForFences(mDevice, 1, &mReadbackFence, VK_TRUE, UINT64_MAX), 113);
        VK_CHECKED(vkResetFences(mDevice, 1, &mReadbackFence), 114);
    }
    // Work submitted earlier in the frame has its own fence. It is waited on here too, and the
    // pending flag is cleared so that nobody waits on the reset fence again, which would never
    // return.
    if (slot.earlyFencePending) {
        VK_CHECKED(vkWaitForFences(mDevice, 1, &slot.earlyFence, VK_TRUE, UINT64_MAX), 115);
        VK_CHECKED(vkResetFences(mDevice, 1, &slot.earlyFence), 116);
        slot.earlyFencePending = false;
    }
    ++mStats.syncSubmits;
    mStats.syncSubmitMs += VulkanDetail::NowMs() - start;
    mUsedFramebuffers.erase(std::remove(mUsedFramebuffers.begin(), mUsedFramebuffers.end(), fbId),
                            mUsedFramebuffers.end());
}

// Keeps the top five bits of each colour and turns any non-zero alpha into 1. Red 255, green 128,
// blue 0, alpha 255 becomes 31 << 11 | 16 << 6 | 0 << 1 | 1 = 0xFC01. The output needs room for
// count values.
void GfxRenderingAPIVK::ConvertToRgba5551(const std::uint8_t* pixels, std::size_t count, std::uint16_t* out) const {
    // Red and blue sit where the colour format puts them.
    const int r = mSwapchainFormat == VK_FORMAT_B8G8R8A8_UNORM ? 2 : 0;
    const int b = 2 - r;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels + 4 * i;
        out[i] = static_cast<std::uint16_t>((p[r] >> 3) << 11 | (p[1] >> 3) << 6 | (p[b] >> 3) << 1 |
                                            (p[3] != 0 ? 1 : 0));
    }
}

// Two paths. The screen is served from the capture requested by an earlier call, and each call
// requests the next one; with no capture pending the output is left untouched. Other framebuffers
// are flushed, copied and converted before returning, which stalls the CPU until the GPU is done.
void GfxRenderingAPIVK::ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height,
                                             std::uint16_t* rgba16) {
    VulkanFramebuffer* target = FramebufferAt(fbId);
    if (target == nullptr || width == 0 || height == 0) {
        return;
    }
    if (fbId == 0) {
        if (mCapturePending) {
            FrameSlot& slot = mFrameSlots[mCaptureSlot];
            // The capture was recorded in that slot's frame, so its buffer is complete once the
            // slot's fence signals. The fence is neither reset nor marked as done here; that stays
            // with the code that reuses the slot.
            if (slot.fencePending) {
                VK_CHECKED(vkWaitForFences(mDevice, 1, &slot.fence, VK_TRUE, UINT64_MAX), 117);
            }
            const auto* pixels = static_cast<const std::uint8_t*>(MapReadbackBuffer(mCaptureBuffer));
            const std::size_t captured = static_cast<std::size_t>(mCapturedWidth) * mCapturedHeight;
            if (pixels != nullptr) {
                LastScreenPictureStore& store = LastScreenPicture();
                {
                    // The shared picture is kept blue first whatever the swapchain format, hence
                    // the swap for other formats. Pixels and dimensions change under one lock, so
                    // a reader that takes it never sees a new picture with an old size.
                    std::lock_guard<std::mutex> lock(store.mutex);
                    store.picture.bgra.assign(pixels, pixels + 4 * captured);
                    if (mSwapchainFormat != VK_FORMAT_B8G8R8A8_UNORM) {
                        for (std::size_t i = 0; i < store.picture.bgra.size(); i += 4) {
                            std::swap(store.picture.bgra[i], store.picture.bgra[i + 2]);
                        }
                    }
                    store.picture.width = static_cast<int>(mCapturedWidth);
                    store.picture.height = static_cast<int>(mCapturedHeight);
                }
                // The capture's rows are as wide as it was taken, which may not be this read's width
                // (a resize between the two): row by row, and nothing stale where it does not reach.
                ConvertRows(pixels, mCapturedWidth, std::min(mCapturedWidth, width),
                            std::min(mCapturedHeight, height), width, height, rgba16);
            }
            mCapturePending = false;
        }
        mCaptureRequested = true;
        mCaptureWidth = std::min(mSwapchainExtent.width, width);
        mCaptureHeight = std::min(mSwapchainExtent.height, height);
        return;
    }
    VulkanFramebuffer& fb = *target;
    const VulkanTexture& texture = mTextures[fb.textureId];
    if (texture.image == VK_NULL_HANDLE) {
        return;
    }
    EnsureReadbackBuffer(mReadback, 4ull * width * height);
    if (mReadback.buffer == VK_NULL_HANDLE) {
        return;
    }
    const std::uint32_t cw = std::min(texture.width, width);
    const std::uint32_t ch = std::min(texture.height, height);
    VkBufferImageCopy region{};
    // Rows in the buffer are spaced by the requested width even when fewer columns are copied, so
    // ConvertRows is given width as the row length and cw as the covered part.
    region.bufferRowLength = width;
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {cw, ch, 1};
    // The frame's work so far goes to the GPU first; the copy follows it in one-time commands, so a
    // read also returns the content while no frame is acquired (a minimised window).
    if (mFrameAcquired) {
        FlushFramebufferNow(fbId);
    }
    VkCommandBuffer cmd = BeginOneTimeCommands();
    if (cmd == VK_NULL_HANDLE) {
        return;
    }
    FullMemoryBarrier(cmd);
    vkCmdCopyImageToBuffer(cmd, texture.image, VK_IMAGE_LAYOUT_GENERAL, mReadback.buffer, 1, &region);
    FullMemoryBarrier(cmd);
    HostReadBarrier(cmd);
    EndOneTimeCommands(cmd);
    const auto* pixels = static_cast<const std::uint8_t*>(MapReadbackBuffer(mReadback));
    if (pixels == nullptr) {
        return;
    }
    // Only cw x ch pixels were copied; the rest of the output is zero, not an earlier read's.
    ConvertRows(pixels, width, cw, ch, width, height, rgba16);
}

// Converts the covered rectangle and zeroes the rest of a width by height output. rowLength is the
// source's spacing in pixels: with 640, row 2 starts at byte 4 * 2 * 640 = 5120. coveredWidth must
// exceed neither width nor rowLength, which callers ensure with std::min.
void GfxRenderingAPIVK::ConvertRows(const std::uint8_t* pixels, std::uint32_t rowLength,
                                    std::uint32_t coveredWidth, std::uint32_t coveredHeight,
                                    std::uint32_t width, std::uint32_t height, std::uint16_t* out) const {
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint16_t* row = out + static_cast<std::size_t>(y) * width;
        if (y < coveredHeight) {
            ConvertToRgba5551(pixels + 4ull * y * rowLength, coveredWidth, row);
            std::fill(row + coveredWidth, row + width, std::uint16_t{0});
        } else {
            std::fill(row, row + width, std::uint16_t{0});
        }
    }
}

// Reads single depth texels and returns them keyed by the requested points. An empty result means
// that nothing could be read, whereas a framebuffer without a depth image or commands answers 0
// for each point.
DepthValues GfxRenderingAPIVK::GetPixelDepth(int fbId, const DepthPoints& coordinates) {
    DepthValues values;
    VulkanFramebuffer* target = FramebufferAt(fbId);
    if (target == nullptr || coordinates.empty() || !mFrameAcquired) {
        return values;
    }
    VulkanFramebuffer& fb = *target;
    if (fb.depthImage == VK_NULL_HANDLE || fb.mCommandBuffer == VK_NULL_HANDLE) {
        for (const auto& point : coordinates) {
            values[point] = 0;
        }
        return values;
    }
    EnsureReadbackBuffer(mReadback, 4ull * coordinates.size());
    if (mReadback.buffer == VK_NULL_HANDLE) {
        return values;
    }
    // Remembered before the flush, which submits the framebuffer's commands; drawing is started
    // again at the end if a pass was open.
    const bool wasOpen = fb.passOpen;
    FlushFramebufferNow(fbId);
    VkCommandBuffer cmd = BeginOneTimeCommands();
    if (cmd == VK_NULL_HANDLE) {
        return values;
    }
    FullMemoryBarrier(cmd);
    std::vector<VkBufferImageCopy> regions;
    regions.reserve(coordinates.size());
    const int w = static_cast<int>(fb.width);
    const int h = static_cast<int>(fb.height);
    for (const auto& [px, py] : coordinates) {
        VkBufferImageCopy region{};
        // Each point gets its own four bytes, in iteration order. The loop that reads the results
        // walks the same container, so index i belongs to the same point both times.
        region.bufferOffset = 4ull * regions.size();
        region.imageSubresource = {VK_IMAGE_ASPECT_DEPTH_BIT, 0, 0, 1};
        // The y axis is flipped: with a height of 240, py 0 reads row 239 and py 239 reads row 0.
        // Points outside are clamped to the nearest edge texel, since a copy region must lie
        // within the image.
        region.imageOffset = {std::clamp(static_cast<int>(std::trunc(px)), 0, w - 1),
                              std::clamp(static_cast<int>(std::trunc((h - 1) - py)), 0, h - 1), 0};
        region.imageExtent = {1, 1, 1};
        regions.push_back(region);
    }
    vkCmdCopyImageToBuffer(cmd, fb.depthImage, VK_IMAGE_LAYOUT_GENERAL, mReadback.buffer,
                           static_cast<std::uint32_t>(regions.size()), regions.data());
    FullMemoryBarrier(cmd);
    HostReadBarrier(cmd);
    EndOneTimeCommands(cmd);
    const auto* depths = static_cast<const float*>(MapReadbackBuffer(mReadback));
    std::size_t i = 0;
    for (const auto& point : coordinates) {
        const float d = depths != nullptr ? depths[i] : 0.0f;
        // Maps 0.0 to 0, 0.5 to 32766 and 1.0 to 65532. Clamping comes first so that the result
        // fits in 16 bits; an unmapped buffer gives 0.
        values[point] = static_cast<std::uint16_t>(std::clamp(d, 0.0f, 1.0f) * 65532.0f);
        ++i;
    }
    if (wasOpen) {
        StartDrawToFramebuffer(fbId, 0.0f);
    }
    return values;
}

} // namespace Orro
