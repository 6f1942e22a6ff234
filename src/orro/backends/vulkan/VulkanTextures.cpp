// Textures and framebuffers of the Vulkan backend.
//
//   1. the texture table: uploads, samplers, GUI handles, release
//   2. the framebuffer table: creation, (re)allocation with the picture carried over, the screen's targets
//   3. starting to draw into a framebuffer, and clears
#include "orro/backends/GfxRenderingAPIVK.h"

#include "kit/log/Log.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/TextureMemory.h"

#include "VulkanSwitches.h"

#include <imgui.h>
#include <imgui_impl_vulkan.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orro {
namespace {

// Keeps textures and render targets in two tables; a framebuffer holds its own depth and
// multisample images, but its single-sample colour image lives in a texture entry, so it can be
// bound or shown like any texture. Pixels reach a texture through the frame slot's staging buffer,
// recorded in the upload commands while a frame is acquired and in one-time commands otherwise.
// New images are moved to the general layout, which the copies, blits and GUI handles here name. A
// resized render target either carries its picture over or is marked fresh, and
// StartDrawToFramebuffer clears a fresh one. Entry 0 is the screen, built by
// CreateSwapchainTargets.
EnvSwitch sNoResizeKeep("PORT_NO_RESIZE_KEEP");
// With this set, StartDrawToFramebuffer still takes the fresh mark away but leaves out the black
// clear.
EnvSwitch sNoFreshClear("PORT_NO_FRESH_CLEAR");

} // namespace

// Asking does not use up the mark: it stays until StartDrawToFramebuffer erases it in an acquired
// frame, or a resize carries a picture over.
bool GfxRenderingAPIVK::IsFreshFramebuffer(int fbId) const {
    return VulkanDetail::FreshFramebuffers().count(fbId) != 0;
}

// ---- 1. textures ------------------------------------------------------------------------------

std::uint32_t GfxRenderingAPIVK::NewTexture() {
    // The id is the table index. Growing the table can move its entries, so a VulkanTexture
    // reference must not be held across this call or CreateFramebuffer.
    mTextures.push_back(VulkanTexture{});
    return static_cast<std::uint32_t>(mTextures.size() - 1);
}

// Also makes the unit current, which decides where the next UploadTexture writes. The texture id
// is stored unchecked; UploadTexture and SetSamplerParameters compare it with the table size
// before use.
void GfxRenderingAPIVK::SelectTexture(int unit, std::uint32_t textureId) {
    if (unit < 0 || unit >= kTextureUnitCount) {
        return;
    }
    mUnitTextures[unit] = textureId;
    mCurrentUnit = unit;
}

// The descriptor sets name the texture's view, so they have to go before that view is replaced.
// GuiHandleOf makes new ones on demand.
void GfxRenderingAPIVK::RemoveGuiHandles(VulkanTexture& texture) {
    for (VkDescriptorSet* handle : {&texture.guiHandle, &texture.guiHandleNearest}) {
        // ImGui can take a set back only while its backend and context exist; the handle is nulled
        // either way, so no stale one is left.
        if (*handle != VK_NULL_HANDLE && mImGuiInitialized && ImGui::GetCurrentContext() != nullptr) {
            ImGui_ImplVulkan_RemoveTexture(*handle);
        }
        *handle = VK_NULL_HANDLE;
    }
}

// With deferred set, the image goes to the current frame slot's retired lists, because recorded
// commands may still use it. Without it, destruction is immediate and the GPU must already be
// idle, as UpdateFramebufferParameters ensures. The screen's entry is external and owns no image
// here.
void GfxRenderingAPIVK::ReleaseTextureImage(VulkanTexture& texture, bool deferred) {
    if (texture.external != 0) {
        return;
    }
    RemoveGuiHandles(texture);
    if (texture.view != VK_NULL_HANDLE) {
        if (deferred) {
            FrameSlot& slot = mFrameSlots[mCurrentSlot];
            slot.retiredViews.push_back(texture.view);
            slot.retiredImages.emplace_back(texture.image, texture.memory);
        } else {
            vkDestroyImageView(mDevice, texture.view, nullptr);
            vkDestroyImage(mDevice, texture.image, nullptr);
            vkFreeMemory(mDevice, texture.memory, nullptr);
        }
    } else if (texture.image != VK_NULL_HANDLE) {
        vkDestroyImage(mDevice, texture.image, nullptr);
        vkFreeMemory(mDevice, texture.memory, nullptr);
    }
    // Width and height keep their old values, so UploadTexture has to test the image handle as
    // well as the size.
    texture.image = VK_NULL_HANDLE;
    texture.memory = VK_NULL_HANDLE;
    texture.view = VK_NULL_HANDLE;
}

// Fills the texture bound to the current unit. The source must hold width * height tightly packed
// texels of four bytes; empty sizes are ignored before anything is counted or recorded.
void GfxRenderingAPIVK::UploadTexture(const std::uint8_t* rgba8, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::uint32_t id = mUnitTextures[mCurrentUnit];
    if (id == 0 || id >= mTextures.size()) {
        return;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    // The 64-bit factor comes first so the product cannot wrap: 32768 by 32768 texels need 2^32
    // bytes, which would be 0 in 32 bits.
    const std::uint64_t bytes = 4ull * w * h;
    ++mStats.uploads;
    mStats.uploadBytes += bytes;
    const bool inFrame = mFrameAcquired;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (inFrame) {
        BeginUploadCommands();
        cmd = mUploadCmd;
    } else {
        cmd = BeginOneTimeCommands();
    }
    if (cmd == VK_NULL_HANDLE) {
        return;
    }
    VulkanTexture& texture = mTextures[id];
    // Inside a frame a new image is made even when the size matches, since draws already recorded
    // may still sample the old one. Outside a frame an image of the same size is overwritten in
    // place.
    if (inFrame || texture.image == VK_NULL_HANDLE || texture.width != w || texture.height != h) {
        ReleaseTextureImage(texture, true);
        CreateImage(w, h, VK_SAMPLE_COUNT_1_BIT, VK_FORMAT_R8G8B8A8_UNORM,
                    VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT, texture.image, texture.memory);
        if (texture.image == VK_NULL_HANDLE) {
            // One-time commands were begun above and have to be ended on every way out; the
            // frame's upload commands stay open for later uploads.
            if (!inFrame) {
                EndOneTimeCommands(cmd);
            }
            return;
        }
        texture.view = CreateImageView(texture.image, VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_ASPECT_COLOR_BIT);
        texture.width = w;
        texture.height = h;
        TransitionToGeneral(cmd, texture.image, VK_IMAGE_ASPECT_COLOR_BIT);
    }
    FrameSlot& slot = mFrameSlots[mCurrentSlot];
    std::uint64_t offset = 0;
    if (inFrame) {
        offset = mStagingOffset;
        // The offset is not reset after growing, so the request covers offset + bytes: with 512
        // bytes used, 1024 more and a capacity of 1280, it asks for 1536.
        if (offset + bytes > slot.stagingCapacity) {
            // The buffer before stays with the commands already recorded; the new one starts empty.
            GrowStaging(slot, offset + bytes);
        }
    } else if (bytes > slot.stagingCapacity) {
        // The open commands may hold the new image's layout transition, so they are ended before
        // the staging buffer is replaced; the copy goes into a second set.
        EndOneTimeCommands(cmd);
        GrowStaging(slot, bytes);
        cmd = BeginOneTimeCommands();
        if (cmd == VK_NULL_HANDLE) {
            return;
        }
    }
    if (slot.stagingMapped == nullptr) {
        if (!inFrame) {
            EndOneTimeCommands(cmd);
        }
        return;
    }
    std::memcpy(static_cast<std::uint8_t*>(slot.stagingMapped) + offset, rgba8, bytes);
    VkBufferImageCopy region{};
    region.bufferOffset = offset;
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {w, h, 1};
    vkCmdCopyBufferToImage(cmd, slot.stagingBuffer, texture.image, VK_IMAGE_LAYOUT_GENERAL, 1, &region);
    // Makes the copied texels visible to whatever reads the image after this.
    FullMemoryBarrier(cmd);
    if (inFrame) {
        // The next upload starts at a multiple of 256: a 10 by 10 texture takes 400 bytes and
        // moves the offset on by 512.
        mStagingOffset = offset + ((bytes + 255) & ~255ull);
    } else {
        EndOneTimeCommands(cmd);
    }
}

// The sampler is stored with the texture and not with the unit, so a texture bound to two units
// has the setting made last.
void GfxRenderingAPIVK::SetSamplerParameters(int unit, bool linear, std::uint32_t clampS, std::uint32_t clampT) {
    if (unit < 0 || unit >= kTextureUnitCount) {
        return;
    }
    const std::uint32_t id = mUnitTextures[unit];
    if (id >= mTextures.size()) {
        return;
    }
    VulkanTexture& texture = mTextures[id];
    // The two flags are opposites and have to be changed together.
    texture.linear = linear ? 1 : 0;
    texture.filter = linear ? 0 : 1;
    texture.sampler = GetSampler(linear, clampS, clampT);
}

// Frees the image but keeps the table entry, so the ids of other textures do not shift. Deferred,
// because the current frame may have drawn with it.
void GfxRenderingAPIVK::DeleteTexture(std::uint32_t textureId) {
    if (textureId < mTextures.size()) {
        ReleaseTextureImage(mTextures[textureId], true);
    }
}

void GfxRenderingAPIVK::SetTextureFilter(std::int32_t mode) {
    ResetTextureCache();
    SetTextureFilterMode(mode);
}

std::int32_t GfxRenderingAPIVK::GetTextureFilter() {
    return mTextureFilter;
}

// Makes the ImGui descriptor set at the first request and keeps it until RemoveGuiHandles. A
// handle got earlier is therefore stale once the texture is uploaded anew or resized. Returns 0
// while there is no view, which includes the screen's entry.
TextureHandle GfxRenderingAPIVK::GuiHandleOf(std::uint32_t textureId, bool nearest) {
    if (textureId >= mTextures.size() || !mImGuiInitialized) {
        return 0;
    }
    VulkanTexture& texture = mTextures[textureId];
    if (texture.view == VK_NULL_HANDLE) {
        return 0;
    }
    VkDescriptorSet& handle = nearest ? texture.guiHandleNearest : texture.guiHandle;
    if (handle == VK_NULL_HANDLE) {
        handle = ImGui_ImplVulkan_AddTexture(nearest ? mImGuiSamplerNearest : mImGuiSampler, texture.view,
                                             VK_IMAGE_LAYOUT_GENERAL);
    }
    return reinterpret_cast<TextureHandle>(handle);
}

TextureHandle GfxRenderingAPIVK::GetGuiTextureHandle(std::uint32_t textureId) {
    return GuiHandleOf(textureId, false);
}

TextureHandle GfxRenderingAPIVK::GetFramebufferTextureId(int fbId) {
    const VulkanFramebuffer* fb = FramebufferAt(fbId);
    return fb != nullptr ? GuiHandleOf(fb->textureId, false) : 0;
}

// Same image as GetFramebufferTextureId, but through the nearest sampler and with a separately
// kept handle.
TextureHandle GfxRenderingAPIVK::GetFramebufferGuiTexture(int fbId) {
    const VulkanFramebuffer* fb = FramebufferAt(fbId);
    return fb != nullptr ? GuiHandleOf(fb->textureId, true) : 0;
}

void GfxRenderingAPIVK::SelectTextureFb(int fbId) {
    const VulkanFramebuffer* fb = FramebufferAt(fbId);
    if (fb == nullptr) {
        return;
    }
    // Uses unit 0 and makes it current, so a later upload needs its own SelectTexture first or it
    // would aim at the framebuffer's colour image.
    mUnitTextures[0] = fb->textureId;
    mCurrentUnit = 0;
}

// ---- 2. framebuffers --------------------------------------------------------------------------

int GfxRenderingAPIVK::CreateFramebuffer() {
    // Only table entries are made here; the images follow once UpdateFramebufferParameters, or
    // CreateSwapchainTargets for entry 0, knows the size. The sampler is set now because resizing
    // does not touch it.
    VulkanTexture texture;
    texture.sampler = GetSampler(true, 0, 0);
    mTextures.push_back(texture);
    VulkanFramebuffer fb;
    fb.textureId = static_cast<std::uint32_t>(mTextures.size() - 1);
    mFramebuffers.push_back(fb);
    return static_cast<int>(mFramebuffers.size() - 1);
}

// Leaves the colour image alone, as that belongs to the texture entry. Destruction is immediate,
// so the GPU must be done with these images. Nulling the handles makes a second call harmless.
void GfxRenderingAPIVK::DestroyFramebufferImages(VulkanFramebuffer& fb) {
    const auto destroy = [this](VkImageView& view, VkImage& image, VkDeviceMemory& memory) {
        if (view != VK_NULL_HANDLE) {
            vkDestroyImageView(mDevice, view, nullptr);
        }
        if (image != VK_NULL_HANDLE) {
            vkDestroyImage(mDevice, image, nullptr);
        }
        if (memory != VK_NULL_HANDLE) {
            vkFreeMemory(mDevice, memory, nullptr);
        }
        view = VK_NULL_HANDLE;
        image = VK_NULL_HANDLE;
        memory = VK_NULL_HANDLE;
    };
    destroy(fb.depthView, fb.depthImage, fb.depthMemory);
    destroy(fb.msaaView, fb.msaaImage, fb.msaaMemory);
    destroy(fb.msaaDepthView, fb.msaaDepthImage, fb.msaaDepthMemory);
}

// Rebuilds what depends on the swapchain: the screen's depth image, its table entries and one
// VkFramebuffer for each swapchain image. Needs the swapchain's extent and image views to be up to
// date.
void GfxRenderingAPIVK::CreateSwapchainTargets() {
    if (mFramebuffers.empty()) {
        return; // during VulkanInit; Init calls again once the screen exists
    }
    VulkanFramebuffer& screen = mFramebuffers[0];
    const VkExtent2D extent = mSwapchainExtent;
    // The depth image depends only on the extent, so it survives a swapchain rebuilt at the same
    // size; the framebuffers below are remade regardless, because they name the image views.
    if (screen.depthImage == VK_NULL_HANDLE || screen.width != extent.width || screen.height != extent.height) {
        DestroyFramebufferImages(screen);
        CreateImage(extent.width, extent.height, VK_SAMPLE_COUNT_1_BIT, VK_FORMAT_D32_SFLOAT,
                    VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT, screen.depthImage,
                    screen.depthMemory);
        if (screen.depthImage != VK_NULL_HANDLE) {
            VkImageViewCreateInfo vi{};
            vi.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
            vi.image = screen.depthImage;
            vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
            vi.format = VK_FORMAT_D32_SFLOAT;
            vi.subresourceRange = {VK_IMAGE_ASPECT_DEPTH_BIT, 0, 1, 0, 1};
            VkImageView view = VK_NULL_HANDLE;
            VK_CHECKED(vkCreateImageView(mDevice, &vi, nullptr, &view), 100);
            screen.depthView = view;
            if (VkCommandBuffer cmd = BeginOneTimeCommands(); cmd != VK_NULL_HANDLE) {
                TransitionToGeneral(cmd, screen.depthImage, VK_IMAGE_ASPECT_DEPTH_BIT);
                EndOneTimeCommands(cmd);
            }
        }
    }
    screen.width = extent.width;
    screen.height = extent.height;
    screen.samples = 1;
    screen.hasDepth = 1;
    screen.renderTarget = 1;
    screen.renderPass = GetRenderPass(1, true);
    screen.mFramebuffer = VK_NULL_HANDLE; // set at every acquire
    VulkanTexture& texture = mTextures[screen.textureId];
    texture.width = extent.width;
    texture.height = extent.height;
    // The colour images belong to the swapchain: this flag keeps ReleaseTextureImage away from the
    // entry, and the null view makes GuiHandleOf answer 0.
    texture.external = 1;
    texture.image = VK_NULL_HANDLE;
    texture.view = VK_NULL_HANDLE;
    // Destroying a null framebuffer is allowed in Vulkan, so entries whose creation failed earlier
    // need no test.
    for (VkFramebuffer framebuffer : mSwapchainFramebuffers) {
        vkDestroyFramebuffer(mDevice, framebuffer, nullptr);
    }
    mSwapchainFramebuffers.assign(mSwapchainImageViews.size(), VK_NULL_HANDLE);
    for (std::size_t i = 0; i < mSwapchainImageViews.size(); ++i) {
        // All swapchain images share the one depth view. Colour first, then depth, has to agree
        // with the attachment order of the render pass.
        const VkImageView attachments[2] = {mSwapchainImageViews[i], screen.depthView};
        VkFramebufferCreateInfo fci{};
        fci.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        fci.renderPass = screen.renderPass;
        fci.attachmentCount = 2;
        fci.pAttachments = attachments;
        fci.width = extent.width;
        fci.height = extent.height;
        fci.layers = 1;
        VK_CHECKED(vkCreateFramebuffer(mDevice, &fci, nullptr, &mSwapchainFramebuffers[i]), 101);
    }
}

// Rebuilds a framebuffer's images when its size, sample count, depth or use changes, and returns
// early when nothing does. The order matters: finish the GPU's work, set the old colour image
// aside, make and fill the new one, replace the depth and multisample images, then build the
// VkFramebuffer from the new views. The screen is refused, and the two unnamed flags have no
// effect.
void GfxRenderingAPIVK::UpdateFramebufferParameters(int fbId, std::uint32_t width, std::uint32_t height,
                                                    std::uint32_t msaaLevel, bool, bool renderTarget,
                                                    bool hasDepthBuffer, bool) {
    if (fbId == 0 || FramebufferAt(fbId) == nullptr) {
        return;
    }
    VulkanFramebuffer& fb = mFramebuffers[static_cast<std::size_t>(fbId)];
    // Vulkan does not allow images with a zero extent.
    width = std::max(width, 1u);
    height = std::max(height, 1u);
    const std::uint32_t samples = ClampSampleCount(msaaLevel);
    // Compares with the clamped sample count, which is also the one stored, so repeating a request
    // that was clamped does not rebuild every time.
    if (fb.width == width && fb.height == height && fb.samples == samples && (fb.hasDepth != 0) == hasDepthBuffer &&
        (fb.renderTarget != 0) == renderTarget) {
        return;
    }
    if (mFrameAcquired) {
        // Commands recorded this frame may use the images about to go; they run first.
        FlushFramebufferNow(fbId);
    }
    // Everything below destroys images directly instead of retiring them, so no submitted work may
    // still use them.
    vkDeviceWaitIdle(mDevice);
    VulkanTexture& texture = mTextures[fb.textureId];
    const std::uint32_t oldW = texture.width;
    const std::uint32_t oldH = texture.height;
    // The picture is carried over only between two render-target states of different size. A
    // change of sample count or depth alone starts with a new, fresh image.
    const bool carry = renderTarget && fb.renderTarget != 0 && !sNoResizeKeep.IsSet() &&
                       texture.image != VK_NULL_HANDLE && texture.external == 0 && oldW > 1 && oldH > 1 &&
                       (oldW != width || oldH != height);
    VkImage oldImage = VK_NULL_HANDLE;
    VkDeviceMemory oldMemory = VK_NULL_HANDLE;
    VkImageView oldView = VK_NULL_HANDLE;
    if (carry) {
        // The old image moves into locals instead of being released, because the blit below reads
        // it; it is destroyed near the end of this method.
        RemoveGuiHandles(texture);
        oldImage = texture.image;
        oldMemory = texture.memory;
        oldView = texture.view;
        texture.image = VK_NULL_HANDLE;
        texture.memory = VK_NULL_HANDLE;
        texture.view = VK_NULL_HANDLE;
    } else {
        ReleaseTextureImage(texture, false);
    }
    CreateImage(width, height, VK_SAMPLE_COUNT_1_BIT, mSwapchainFormat,
                VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT | VK_IMAGE_USAGE_SAMPLED_BIT |
                    VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                texture.image, texture.memory);
    if (texture.image != VK_NULL_HANDLE) {
        texture.view = CreateImageView(texture.image, mSwapchainFormat, VK_IMAGE_ASPECT_COLOR_BIT);
    }
    texture.width = width;
    texture.height = height;
    auto& fresh = VulkanDetail::FreshFramebuffers();
    // A carried picture must not be wiped by the clear in StartDrawToFramebuffer, so its mark
    // goes; a new image without content gets one.
    if (carry) {
        fresh.erase(fbId);
    } else if (renderTarget) {
        fresh.insert(fbId);
    }
    VkCommandBuffer cmd = BeginOneTimeCommands();
    if (cmd != VK_NULL_HANDLE && texture.image != VK_NULL_HANDLE) {
        TransitionToGeneral(cmd, texture.image, VK_IMAGE_ASPECT_COLOR_BIT);
        if (carry) {
            // The whole image is cleared to opaque black first, since the blit may leave bars
            // uncovered. The barriers keep transition, clear and blit in order.
            FullMemoryBarrier(cmd);
            const VkClearColorValue black{{0.0f, 0.0f, 0.0f, 1.0f}};
            const VkImageSubresourceRange range{VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
            vkCmdClearColorImage(cmd, texture.image, VK_IMAGE_LAYOUT_GENERAL, &black, 1, &range);
            FullMemoryBarrier(cmd);
            // Scaled by one factor in both directions, so the 4:3 picture inside keeps its shape, and centred.
            const double newBox = std::min(0.75 * width, static_cast<double>(height));
            // From 640x480 to 1280x720 the boxes are 480 and 720 high, so s is 1.5: the old
            // picture becomes 960x720 with offX 160, leaving black bars of 160 pixels at the left
            // and right.
            const double oldBox = std::min(0.75 * oldW, static_cast<double>(oldH));
            const double s = newBox / oldBox;
            const double offX = (width - s * oldW) / 2.0;
            const double offY = (height - s * oldH) / 2.0;
            // A negative offset means the scaled picture is larger than the target and gets
            // cropped. From 1280x720 to 640x480, s is 2/3 and offX about -107, so source columns
            // 160 to 1120 fill the full width.
            const double x0 = std::max(0.0, offX);
            const double y0 = std::max(0.0, offY);
            const double x1 = std::min(static_cast<double>(width), offX + s * oldW);
            const double y1 = std::min(static_cast<double>(height), offY + s * oldH);
            // With less than one pixel of overlap there is nothing to blit, and the image stays
            // black.
            if (x1 - x0 >= 1.0 && y1 - y0 >= 1.0) {
                VkImageBlit blit{};
                blit.srcSubresource = blit.dstSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
                blit.dstOffsets[0] = {static_cast<std::int32_t>(x0 + 0.5), static_cast<std::int32_t>(y0 + 0.5), 0};
                blit.dstOffsets[1] = {static_cast<std::int32_t>(x1 + 0.5), static_cast<std::int32_t>(y1 + 0.5), 1};
                blit.srcOffsets[0] = {static_cast<std::int32_t>((x0 - offX) / s + 0.5),
                                      static_cast<std::int32_t>((y0 - offY) / s + 0.5), 0};
                // Adding 0.5 could round past the old image's edge, and blit offsets have to stay
                // inside the source.
                blit.srcOffsets[1] = {
                    std::min(static_cast<std::int32_t>((x1 - offX) / s + 0.5), static_cast<std::int32_t>(oldW)),
                    std::min(static_cast<std::int32_t>((y1 - offY) / s + 0.5), static_cast<std::int32_t>(oldH)), 1};
                vkCmdBlitImage(cmd, oldImage, VK_IMAGE_LAYOUT_GENERAL, texture.image, VK_IMAGE_LAYOUT_GENERAL, 1,
                               &blit, VK_FILTER_LINEAR);
            }
            FullMemoryBarrier(cmd);
        }
    }
    // Only colour is carried over; the old depth and multisample contents are dropped.
    DestroyFramebufferImages(fb);
    if (cmd != VK_NULL_HANDLE) {
        // The single-sample depth image is made for multisampled framebuffers too, although their
        // VkFramebuffer attaches the multisampled one.
        if (hasDepthBuffer) {
            CreateImage(width, height, VK_SAMPLE_COUNT_1_BIT, VK_FORMAT_D32_SFLOAT,
                        VK_IMAGE_USAGE_TRANSFER_SRC_BIT | VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT, fb.depthImage,
                        fb.depthMemory);
            if (fb.depthImage != VK_NULL_HANDLE) {
                fb.depthView = CreateImageView(fb.depthImage, VK_FORMAT_D32_SFLOAT, VK_IMAGE_ASPECT_DEPTH_BIT);
                TransitionToGeneral(cmd, fb.depthImage, VK_IMAGE_ASPECT_DEPTH_BIT);
            }
        }
        if (samples > 1) {
            const auto bits = static_cast<VkSampleCountFlagBits>(samples);
            // Copyable (not transient), so a whole copy between two multisampled framebuffers can take it.
            CreateImage(width, height, bits, mSwapchainFormat,
                        VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                            VK_IMAGE_USAGE_TRANSFER_DST_BIT,
                        fb.msaaImage, fb.msaaMemory);
            if (fb.msaaImage != VK_NULL_HANDLE) {
                fb.msaaView = CreateImageView(fb.msaaImage, mSwapchainFormat, VK_IMAGE_ASPECT_COLOR_BIT);
                TransitionToGeneral(cmd, fb.msaaImage, VK_IMAGE_ASPECT_COLOR_BIT);
            }
            if (hasDepthBuffer) {
                CreateImage(width, height, bits, VK_FORMAT_D32_SFLOAT, VK_IMAGE_USAGE_DEPTH_STENCIL_ATTACHMENT_BIT,
                            fb.msaaDepthImage, fb.msaaDepthMemory);
                if (fb.msaaDepthImage != VK_NULL_HANDLE) {
                    fb.msaaDepthView =
                        CreateImageView(fb.msaaDepthImage, VK_FORMAT_D32_SFLOAT, VK_IMAGE_ASPECT_DEPTH_BIT);
                    TransitionToGeneral(cmd, fb.msaaDepthImage, VK_IMAGE_ASPECT_DEPTH_BIT);
                }
            }
        }
        EndOneTimeCommands(cmd);
    }
    // Has to come after EndOneTimeCommands, because the blit recorded above reads this image. The
    // handle is set only when the picture was carried over.
    if (oldImage != VK_NULL_HANDLE) {
        vkDestroyImageView(mDevice, oldView, nullptr);
        vkDestroyImage(mDevice, oldImage, nullptr);
        vkFreeMemory(mDevice, oldMemory, nullptr);
    }
    fb.width = width;
    fb.height = height;
    // ClearDepthRegion flips y with this cached height, so it must follow a resize of the
    // framebuffer being drawn to.
    if (fbId == mCurrentFramebuffer) {
        mCurrentFramebufferHeight = height;
    }
    fb.samples = samples;
    fb.hasDepth = hasDepthBuffer ? 1 : 0;
    fb.renderTarget = renderTarget ? 1 : 0;
    // The old object names views destroyed above and cannot be kept. Both handles stay null when
    // the framebuffer is no render target or has no colour view.
    if (fb.mFramebuffer != VK_NULL_HANDLE) {
        vkDestroyFramebuffer(mDevice, fb.mFramebuffer, nullptr);
        fb.mFramebuffer = VK_NULL_HANDLE;
    }
    fb.renderPass = VK_NULL_HANDLE;
    if (renderTarget && texture.view != VK_NULL_HANDLE) {
        fb.renderPass = GetRenderPass(samples, hasDepthBuffer);
        std::vector<VkImageView> attachments;
        if (samples == 1) {
            attachments.push_back(texture.view);
            if (fb.depthView != VK_NULL_HANDLE) {
                attachments.push_back(fb.depthView);
            }
        } else {
            // Multisampled colour, then the single-sample texture, then depth: the positions have
            // to match the render pass from GetRenderPass. The texture entry stays the one that is
            // sampled later.
            attachments.push_back(fb.msaaView);
            attachments.push_back(texture.view);
            if (fb.msaaDepthView != VK_NULL_HANDLE) {
                attachments.push_back(fb.msaaDepthView);
            }
        }
        VkFramebufferCreateInfo fci{};
        fci.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
        fci.renderPass = fb.renderPass;
        fci.attachmentCount = static_cast<std::uint32_t>(attachments.size());
        fci.pAttachments = attachments.data();
        fci.width = width;
        fci.height = height;
        fci.layers = 1;
        if (const VkResult r = vkCreateFramebuffer(mDevice, &fci, nullptr, &fb.mFramebuffer); r != VK_SUCCESS) {
            // The handle is nulled on failure, so the next rebuild does not try to destroy it.
            fb.mFramebuffer = VK_NULL_HANDLE;
            VkCheckFailed(r, "vkCreateFramebuffer(mDevice, &fci, nullptr, &fb.mFramebuffer)", 102);
        }
    }
}

// ---- 3. starting to draw, clears ----------------------------------------------------------------

void GfxRenderingAPIVK::StartDrawToFramebuffer(int fbId, float noiseScale) {
    // Makes the framebuffer current and opens its pass. The bookkeeping is done even without an
    // acquired frame or render-target use; only the pass and the clear are skipped then.
    VulkanFramebuffer* fb = FramebufferAt(fbId);
    if (fb == nullptr) {
        return;
    }
    mCurrentFramebuffer = fbId;
    mCurrentFramebufferHeight = mTextures[fb->textureId].height;
    // Lists each framebuffer once, in the order of first use.
    if (std::find(mUsedFramebuffers.begin(), mUsedFramebuffers.end(), fbId) == mUsedFramebuffers.end()) {
        mUsedFramebuffers.push_back(fbId);
    }
    // Stores the reciprocal, so a scale of 2 becomes 0.5; 0 keeps the previous value and avoids a
    // division by zero.
    if (noiseScale != 0.0f) {
        mNoiseScale = 1.0f / noiseScale;
    }
    if (!mFrameAcquired || fb->renderTarget == 0) {
        return;
    }
    BeginFramebufferPass(fbId);
    const bool wasFresh = VulkanDetail::FreshFramebuffers().erase(fbId) != 0;
    // A new image's content is undefined, so colour starts as opaque black. The clear is an
    // attachment clear, which may only be recorded inside a render pass, hence the test of
    // passOpen.
    if (wasFresh && !sNoFreshClear.IsSet() && fb->passOpen) {
        VkClearAttachment clear{};
        clear.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
        clear.colorAttachment = 0;
        clear.clearValue.color = {{0.0f, 0.0f, 0.0f, 1.0f}};
        const VkClearRect rect{{{0, 0}, {fb->width, fb->height}}, 0, 1};
        vkCmdClearAttachments(fb->mCommandBuffer, 1, &clear, 1, &rect);
    }
}

// Clears the whole current framebuffer inside its open pass, and does nothing when no pass is
// open.
void GfxRenderingAPIVK::ClearFramebuffer(bool color, bool depth) {
    VulkanFramebuffer* fb = FramebufferAt(mCurrentFramebuffer);
    if (fb == nullptr || !fb->passOpen) {
        return;
    }
    VkClearAttachment clears[2]{};
    std::uint32_t count = 0;
    if (color) {
        clears[count].aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
        clears[count].colorAttachment = 0;
        clears[count].clearValue.color = {{0.0f, 0.0f, 0.0f, 1.0f}};
        ++count;
    }
    // Entries are packed from the front, so a depth-only clear sits in slot 0. Without a depth
    // buffer the request is dropped.
    if (depth && fb->hasDepth != 0) {
        clears[count].aspectMask = VK_IMAGE_ASPECT_DEPTH_BIT;
        clears[count].clearValue.depthStencil = {1.0f, 0};
        ++count;
    }
    if (count == 0) {
        return;
    }
    const VkClearRect rect{{{0, 0}, {fb->width, fb->height}}, 0, 1};
    vkCmdClearAttachments(fb->mCommandBuffer, count, clears, 1, &rect);
}

void GfxRenderingAPIVK::ClearDepthRegion(int x, int y, int width, int height) {
    VulkanFramebuffer* fb = FramebufferAt(mCurrentFramebuffer);
    if (fb == nullptr || !fb->passOpen || fb->hasDepth == 0) {
        return;
    }
    // The arithmetic is 64-bit so that y + height cannot overflow an int.
    const long long h = mCurrentFramebufferHeight;
    const long long cx = std::max(0, x);
    // y counts from the bottom, while Vulkan rectangles start at the top: with a height of 480, y
    // 100 and a region 50 high, the top edge is at 480 - 150 = 330.
    const long long cy = std::max(0ll, h - (static_cast<long long>(y) + height));
    const long long cw = std::max(0ll, std::min<long long>(static_cast<long long>(fb->width) - cx, width));
    const long long ch = std::max(0ll, std::min<long long>(static_cast<long long>(fb->height) - cy, height));
    // A region entirely outside leaves no area, and Vulkan does not accept an empty clear
    // rectangle.
    if (cw == 0 || ch == 0) {
        return;
    }
    VkClearAttachment clear{};
    clear.aspectMask = VK_IMAGE_ASPECT_DEPTH_BIT;
    clear.clearValue.depthStencil = {1.0f, 0};
    const VkClearRect rect{{{static_cast<std::int32_t>(cx), static_cast<std::int32_t>(cy)},
                            {static_cast<std::uint32_t>(cw), static_cast<std::uint32_t>(ch)}},
                           0, 1};
    vkCmdClearAttachments(fb->mCommandBuffer, 1, &clear, 1, &rect);
}

// Returns false with nothing recorded for the screen, an unknown framebuffer or a closed pass, so
// the caller can tell that the clear did not happen.
bool GfxRenderingAPIVK::ClearColorBuffer(float r, float g, float b, float a) {
    VulkanFramebuffer* fb = FramebufferAt(mCurrentFramebuffer);
    if (mCurrentFramebuffer == 0 || fb == nullptr || !fb->passOpen) {
        return false;
    }
    VkClearAttachment clear{};
    clear.aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
    clear.colorAttachment = 0;
    clear.clearValue.color = {{r, g, b, a}};
    const VkClearRect rect{{{0, 0}, {fb->width, fb->height}}, 0, 1};
    vkCmdClearAttachments(fb->mCommandBuffer, 1, &clear, 1, &rect);
    return true;
}

} // namespace Orro
