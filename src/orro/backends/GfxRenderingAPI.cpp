/*
 * Holds what rendering backends share: framebuffer reads requested now and completed later, plain
 * defaults for optional hooks, the stored primitive depth and the last screen picture. A request
 * leaves the spare list when it is handed out and goes back there once CompleteFramebufferRead has
 * read the pixels.
 */
#include "orro/backends/GfxRenderingAPI.h"

#include <cmath>

namespace Orro {

FramebufferReadRequest* GfxRenderingAPI::RequestFramebufferRead(int fbId, std::uint32_t width, std::uint32_t height) {
    const FramebufferReadRequest values{fbId, static_cast<std::int32_t>(width),
                                        static_cast<std::int32_t>(height)};
    if (mSpareReadRequests.empty()) {
        return new FramebufferReadRequest{values};
    }
    // The caller holds the raw pointer until it passes it to CompleteFramebufferRead; pop_back
    // then removes only an emptied entry.
    FramebufferReadRequest* request = mSpareReadRequests.back().release();
    mSpareReadRequests.pop_back();
    *request = values;
    return request;
}

void GfxRenderingAPI::CompleteFramebufferRead(FramebufferReadRequest* request, std::uint16_t* rgba16) {
    if (request == nullptr) {
        return;
    }
    std::unique_ptr<FramebufferReadRequest> owned(request);
    ReadFramebufferToCPU(owned->id, static_cast<std::uint32_t>(owned->width),
                         static_cast<std::uint32_t>(owned->height), rgba16);
    mSpareReadRequests.push_back(std::move(owned));
}

void GfxRenderingAPI::PrepareRenderTarget(int) {
}

TextureHandle GfxRenderingAPI::GetFramebufferGuiTexture(int fbId) {
    return GetFramebufferTextureId(fbId);
}

void GfxRenderingAPI::FramebufferHook() {
}

void GfxRenderingAPI::StorePrimDepth(float depth) {
    // NaN differs even from itself, so it always counts as a change.
    if (depth != mPrimDepth || std::isnan(depth)) {
        mPrimDepth = depth;
        mPrimDepthChanged = true;
    }
}

LastScreenPictureStore& LastScreenPicture() {
    static LastScreenPictureStore store;
    return store;
}

} // namespace Orro
