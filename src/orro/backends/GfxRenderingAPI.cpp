#include "orro/backends/GfxRenderingAPI.h"

#include <cmath>

namespace Orro {

FramebufferReadRequest* GfxRenderingAPI::RequestFramebufferRead(int fbId, std::uint32_t width, std::uint32_t height) {
    return new FramebufferReadRequest{fbId, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

void GfxRenderingAPI::CompleteFramebufferRead(FramebufferReadRequest* request, std::uint16_t* rgba16) {
    if (request == nullptr) {
        return;
    }
    ReadFramebufferToCPU(request->id, static_cast<std::uint32_t>(request->width),
                         static_cast<std::uint32_t>(request->height), rgba16);
    delete request;
}

void GfxRenderingAPI::PrepareRenderTarget(int) {
}

TextureHandle GfxRenderingAPI::GetFramebufferGuiTexture(int fbId) {
    return GetFramebufferTextureId(fbId);
}

void GfxRenderingAPI::FramebufferHook() {
}

void GfxRenderingAPI::StorePrimDepth(float depth) {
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
