// The interpreter's frame lifecycle as the render window drives it: set-up, the start of a frame
// (which follows the picture size), finishing the picture, the blank frame, the end of a frame with
// presentation, and the depth reads at a point.

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/backends/GfxWindowBackend.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/HostRuntimeServices.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RenderTiming.h"
#include "orro/interpreter/RunLoop.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/resource/ResourceManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Orro {
namespace {

// Advanced once per Interpreter::StartFrame and shared by the whole process. StartFrame subtracts
// a history framebuffer's lastUse from it, so that difference is an age in starts of frame, not in
// seconds.
std::uint64_t sStartOfFrameCount = 0;
bool sSkipReadback = false;

EnvSwitch sTraceRenderTiming("PORT_TRACE_RENDER_TIMING");
EnvSwitch sTraceRenderSpikes("PORT_TRACE_RENDER_SPIKES");

// History framebuffers not used for this many starts of frame give their memory back.
constexpr std::uint64_t kHistoryKeepStarts = 91;

double Ms(std::int64_t from, std::int64_t to) {
    return static_cast<double>(to - from) / 1000000.0;
}

// Size of a framebuffer that follows the picture: requested x picture / native (native rounded
// down to even), at least 1.
std::uint32_t ScaledSize(std::uint32_t requested, std::uint32_t picture, std::uint32_t native) {
    if (native < 2) {
        return requested;
    }
    // With requested 100, picture 960 and native 321 the divisor is 320 and the result 300.
    const float size = std::round(static_cast<float>(requested) * static_cast<float>(picture) /
                                  static_cast<float>(2 * (native / 2)));
    // Requested 1 at picture 100 and native 320 gives 0.31, which rounds to 0; the lower bound
    // turns it into 1.
    return size < 1.0f ? 1u : static_cast<std::uint32_t>(size);
}

} // namespace

std::uint64_t GetStartOfFrameCount() {
    return sStartOfFrameCount;
}

bool GetSkipReadback() {
    return sSkipReadback;
}

void ResetFrameLifecycleForTests() {
    sStartOfFrameCount = 0;
    sSkipReadback = false;
}

// strtol reads the leading number and ignores what follows, so "640x" gives 640, while text
// without a number gives 0 and ends in the fallback, as negative numbers do.
std::int32_t NativeSizeFromText(const char* text, std::int32_t fallback) {
    if (text == nullptr) {
        return fallback;
    }
    const long value = std::strtol(text, nullptr, 10);
    // Below 2 the picture scale would divide by zero: such a value counts as no value.
    if (value < 2) {
        return fallback;
    }
    // Where long is wider than 32 bits a large number would change its value in the cast;
    // 3000000000 becomes INT_MAX.
    return value > INT_MAX ? INT_MAX : static_cast<std::int32_t>(value);
}

std::int32_t NativeSizeFromEnvironment(const char* name, std::int32_t fallback) {
    return NativeSizeFromText(std::getenv(name), fallback);
}

void Interpreter::Init(GfxWindowBackend* windowBackend, GfxRenderingAPI* renderingApi, const char* title,
                       bool fullscreen, std::uint32_t width, std::uint32_t height, std::int32_t x,
                       std::int32_t y, std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
                       std::shared_ptr<Kit::ResourceManager> resourceManager) {
    mWindowBackend = windowBackend;
    mRenderingApi = renderingApi;
    SetResourceManager(std::move(resourceManager));
    mConsoleVariables = std::move(consoleVariables);

    // GetName is asked before the rendering API's own Init, so it must work without that having
    // run.
    mWindowBackend->Init(title, mRenderingApi->GetName(), fullscreen, width, height, x, y);
    mRenderingApi->Init();
    mRenderingApi->UpdateFramebufferParameters(0, width, height, 1, false, true, true, true);

    mResolutionMultiplier =
        mConsoleVariables ? mConsoleVariables->GetFloat("gInternalResolution", 1.0f) : 1.0f;
    mMsaaLevel = mConsoleVariables ? mConsoleVariables->GetInteger("gMSAAValue", 1) : 1;
    mPictureWidth = width;
    mPictureHeight = height;

    // These two get their ids here and their sizes in StartFrame, which works from the picture
    // size and MSAA level of the frame.
    mGameFramebuffer = mRenderingApi->CreateFramebuffer();
    mMsaaResolveFramebuffer = mRenderingApi->CreateFramebuffer();

    mNativeWidth = NativeSizeFromEnvironment("PORT_NATIVE_W", 320);
    mNativeHeight = NativeSizeFromEnvironment("PORT_NATIVE_H", 240);

    std::fill(std::begin(mSegments), std::end(mSegments), 0);
    if (!mPixelBuffer) {
        AllocatePixelBuffer();
    }
    SetMicrocodeIndex(4);
    ReserveTextureCache(1024);
}

void Interpreter::Destroy() {
    mPixelBuffer.reset();
    mPixelBufferBytes = 0;
    if (mWindowBackend != nullptr) {
        mWindowBackend->Destroy();
    }
    ReleaseTextureResources();
}

void Interpreter::GetDimensions(std::uint32_t* width, std::uint32_t* height) const {
    *width = mPictureWidth;
    *height = mPictureHeight;
}

void Interpreter::StartFrame() {
    GfxRenderingAPI& api = *mRenderingApi;
    ++sStartOfFrameCount;
    mWindowBackend->GetDimensions(&mWindowWidth, &mWindowHeight, &mWindowX, &mWindowY);
    // Keeps the aspect division finite. The 1 is stored, so the scaling and the framebuffer sizes
    // below work with it as well.
    if (mPictureHeight == 0) {
        mPictureHeight = 1;
    }
    mAspect = static_cast<float>(mPictureWidth) / static_cast<float>(mPictureHeight);

    if (mPictureWidth != mPrevPictureWidth || mPictureHeight != mPrevPictureHeight ||
        mNativeWidth != mPrevNativeWidth || mNativeHeight != mPrevNativeHeight) {
        for (auto& [id, info] : mFramebuffers) {
            std::uint32_t w = info.requestedWidth;
            std::uint32_t h = info.requestedHeight;
            // A framebuffer of 160 x 120 made for native 320 x 240 becomes 640 x 480 under a 1280
            // x 960 picture; one that does not follow the window keeps its requested size.
            if (info.resizeWithWindow) {
                w = ScaledSize(info.requestedWidth, mPictureWidth, info.nativeWidth);
                h = ScaledSize(info.requestedHeight, mPictureHeight, info.nativeHeight);
            }
            if (w != info.appliedWidth || h != info.appliedHeight) {
                api.UpdateFramebufferParameters(id, w, h, 1, true, true, true, true);
                info.appliedWidth = w;
                info.appliedHeight = h;
            }
        }
    }
    // Stored after the comparison above, which would otherwise find no change and leave the
    // framebuffers at their old size.
    mPrevResolutionMultiplier = mResolutionMultiplier;
    mPrevPictureWidth = mPictureWidth;
    mPrevPictureHeight = mPictureHeight;
    mPrevAspect = mAspect;
    mPrevNativeWidth = mNativeWidth;
    mPrevNativeHeight = mNativeHeight;
    mRendersToFramebuffer = 1;

    // The game framebuffer, the colour images' and the history ones.
    std::vector<SizedFramebuffer>& list = mSizedFramebuffers;
    list.clear();
    list.push_back({mGameFramebuffer, true});
    for (const auto& [address, id] : mColourImageFramebuffers) {
        if (id != mGameFramebuffer) {
            list.push_back({id, true});
        }
    }
    for (HistoryFramebuffer& history : mHistoryFramebuffers) {
        // A level of 0 marks a history framebuffer whose memory has been given back, so it is
        // neither aged nor sized until the level is set again.
        if (history.msaa == 0) {
            continue;
        }
        // With lastUse 100 the framebuffer is kept up to start 190 and shrunk at start 191.
        if (sStartOfFrameCount - history.lastUse < kHistoryKeepStarts) {
            list.push_back({history.id, false});
            history.msaa = mMsaaLevel;
        } else {
            // One pixel without depth is what remains; the id and the entry stay.
            api.UpdateFramebufferParameters(history.id, 1, 1, 1, true, true, false, false);
            history.msaa = 0;
        }
    }
    const bool pictureFillsOutput = mPictureWidth == mOutputWidth && mPictureHeight == mOutputHeight;
    for (const SizedFramebuffer& fb : list) {
        std::uint32_t w = mPictureWidth;
        std::uint32_t h = mPictureHeight;
        bool invertY = true;
        // A picture that fills the output gets a framebuffer of the window's size, margins
        // included. With MSAA it is resolved straight onto framebuffer 0, so it then takes the
        // same fifth argument, false, that framebuffer 0 is given in Init and DrawBlankFrame.
        if (pictureFillsOutput) {
            w = mWindowWidth;
            h = mWindowHeight;
            invertY = mMsaaLevel < 2;
        }
        api.UpdateFramebufferParameters(fb.id, w, h, static_cast<std::uint32_t>(mMsaaLevel), invertY, true,
                                        fb.depth, fb.depth);
    }
    // This is the condition under which FinishGamePicture resolves into this framebuffer, so the
    // two must change together.
    if (mMsaaLevel > 1 && !pictureFillsOutput) {
        api.UpdateFramebufferParameters(mMsaaResolveFramebuffer, mPictureWidth, mPictureHeight, 1, false,
                                        false, false, false);
    }
    mDrawingToFramebuffer = 0;
}

void Interpreter::FinishGamePicture() {
    GfxRenderingAPI& api = *mRenderingApi;
    if (mRendersToFramebuffer) {
        // The window is cleared before the resolve; the other way round the clear would wipe a
        // picture resolved straight into framebuffer 0.
        api.StartDrawToFramebuffer(0, 1.0f);
        api.ClearFramebuffer(true, true);
        if (mMsaaLevel < 2) {
            mPictureTexture = api.GetFramebufferTextureId(mGameFramebuffer);
            mPictureFramebuffer = mGameFramebuffer;
        } else if (mPictureWidth == mOutputWidth && mPictureHeight == mOutputHeight) {
            // The picture goes straight to the window.
            api.ResolveMSAAColorBuffer(0, mGameFramebuffer);
        } else {
            api.ResolveMSAAColorBuffer(mMsaaResolveFramebuffer, mGameFramebuffer);
            mPictureTexture = api.GetFramebufferTextureId(mMsaaResolveFramebuffer);
            mPictureFramebuffer = mMsaaResolveFramebuffer;
        }
    } else if (mDrawingToFramebuffer) {
        mDrawingToFramebuffer = 0;
        api.StartDrawToFramebuffer(0, 1.0f);
    }
}

void Interpreter::DrawBlankFrame() {
    GfxRenderingAPI& api = *mRenderingApi;
    ResetGeometryState();
    // Stored depths belong to the earlier picture; if kept, they would be returned by
    // ReadPixelDepth for this one.
    mDepthRequests.clear();
    mDepthResults.clear();
    api.UpdateFramebufferParameters(0, mWindowWidth, mWindowHeight, 1, false, true, true,
                                    !mRendersToFramebuffer);
    api.StartFrame();
    // Picture rows per native row: 960 over 240 gives 4.
    const float noiseScale =
        mNativeHeight != 0 ? static_cast<float>(mPictureHeight) / static_cast<float>(mNativeHeight) : 1.0f;
    api.StartDrawToFramebuffer(mRendersToFramebuffer ? mGameFramebuffer : 0, noiseScale);
    api.ClearFramebuffer(true, true);
    mDisplay->viewportOrScissorChanged = true;
    mRunStart = 0;
    mListStart = 0;
    SubmitVertexBuffer();
    // FinishGamePicture leaves these two alone when it resolves straight to the window, so they
    // are cleared first and no earlier texture stays behind.
    mPictureTexture = 0;
    mPictureFramebuffer = -1;
    FinishGamePicture();
}

void Interpreter::EndFrame() {
    mFramesStarted = 0;
    const bool timing = RenderTimingEnabled();
    const std::int64_t a = timing ? MonotonicNanoseconds() : 0;
    // Set before the backend's EndFrame, so that code running inside it already sees the value for
    // this picture.
    sSkipReadback = mInBetweenPicture && !mInBetweenCompanion;
    mRenderingApi->EndFrame();
    const std::int64_t b = timing ? MonotonicNanoseconds() : 0;
    mWindowBackend->SwapBuffersBegin();
    mRenderingApi->OnSwapBuffersBegun();
    const std::int64_t d = timing ? MonotonicNanoseconds() : 0;
    mWindowBackend->SwapBuffersEnd();
    if (!timing) {
        return;
    }
    const std::int64_t now = MonotonicNanoseconds();
    const double submit = Ms(a, b);
    const double present = Ms(b, now);
    // The swap wait is the tail of present, not a further share: submit 3, present 20 and swap
    // wait 15 make 23 ms for the spike test below.
    const double swapWait = Ms(d, now);
    const auto frame = static_cast<unsigned long long>(GetRetraceCount());
    if (sTraceRenderTiming.IsSet()) {
        std::fprintf(stderr, "[render-end] frame %llu submit=%.2f present=%.2f swap_wait=%.2f\n", frame,
                     submit, present, swapWait);
    }
    if (sTraceRenderSpikes.IsSet() && submit + present > RenderSpikeThresholdForTests()) {
        std::fprintf(stderr, "[render-present-spike] frame %llu submit=%.2f present=%.2f swap_wait=%.2f\n",
                     frame, submit, present, swapWait);
    }
}

std::pair<float, float> Interpreter::DepthPoint(float x, float y) const {
    float w = static_cast<float>(mPictureWidth);
    float h = static_cast<float>(mPictureHeight);
    std::int32_t nw = mNativeWidth;
    std::int32_t nh = mNativeHeight;
    // Offscreen, the requested size plays the part of the native one, so a framebuffer requested
    // 160 wide and applied at 640 scales by 4.
    if (mDrawingToFramebuffer && mActiveFramebuffer != nullptr) {
        w = static_cast<float>(mActiveFramebuffer->appliedWidth);
        h = static_cast<float>(mActiveFramebuffer->appliedHeight);
        nw = static_cast<std::int32_t>(mActiveFramebuffer->requestedWidth);
        nh = static_cast<std::int32_t>(mActiveFramebuffer->requestedHeight);
    }
    // A size below 2 has no even part to scale by; the point is then taken as it is.
    const float sx = nw >= 2 ? w / static_cast<float>(2 * (nw / 2)) : 1.0f;
    const float sy = nh >= 2 ? h / static_cast<float>(2 * (nh / 2)) : 1.0f;
    // For the main picture this centres an odd native width: 321 into 1280 scales by 4 to 1284,
    // and the point moves left by 2. With an even width the shift is 0.
    float px = sx * x - (static_cast<float>(mNativeWidth) * sx - static_cast<float>(mPictureWidth)) / 2.0f;
    float py = sy * y;
    // Here the target is the window or has its size, so the picture's place in it counts. Window
    // height 760, output height 720 and offset 10 add 30 to y, the margin below the picture.
    if (!mRendersToFramebuffer ||
        (mMsaaLevel >= 2 && mPictureWidth == mOutputWidth && mPictureHeight == mOutputHeight)) {
        px += static_cast<float>(mPictureOffsetX);
        py += static_cast<float>(mWindowHeight) -
              (static_cast<float>(mPictureOffsetY) + static_cast<float>(mOutputHeight));
    }
    return {px, py};
}

void Interpreter::RequestPixelDepth(float x, float y) {
    mDepthRequests.insert(DepthPoint(x, y));
}

std::uint16_t Interpreter::ReadPixelDepth(float x, float y) {
    const std::pair<float, float> point = DepthPoint(x, y);
    if (const auto found = mDepthResults.find(point); found != mDepthResults.end()) {
        return found->second;
    }
    // The wanted point joins the requests first, so that one backend call answers it along with
    // everything gathered by RequestPixelDepth.
    mDepthRequests.insert(point);
    const DepthValues answer =
        mRenderingApi->GetPixelDepth(mRendersToFramebuffer ? mGameFramebuffer : 0, mDepthRequests);
    // The new answer replaces the old ones, so a point that was in an earlier batch alone costs
    // another backend call when it is read again.
    mDepthResults.clear();
    for (const auto& [p, depth] : answer) {
        mDepthResults.emplace(p, depth);
    }
    mDepthRequests.clear();
    // A backend that could not read the point leaves it out of its answer.
    const auto found = mDepthResults.find(point);
    return found != mDepthResults.end() ? found->second : 0;
}

} // namespace Orro
