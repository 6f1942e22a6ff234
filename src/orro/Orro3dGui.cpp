// The render window's GUI host. Sections:
//   1. game view sizing rules
//   2. platform and renderer hooks
//   3. game view (sizing each frame, drawing the picture, the nearest-upscale sampler)
//   4. GUI textures

#include "orro/Orro3dGui.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/log/Log.h"
#include "kit/resource/ResourceInitData.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/window/Window.h"
#include "kit/window/gui/GameOverlay.h"
#include "kit/window/gui/resource/GuiTexture.h"
#include "orro/Orro3dWindow.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/backends/GfxRenderingAPIVK.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/resource/TextureResource.h"

#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Orro {

// ---------------------------------------------------------------------------------------------------
// 1. Game view sizing rules

namespace GameView {

namespace {

// The picture size (width x height, from the view's size and the multiplier) for the advanced
// resolution's aspect and vertical pixel count, within 320 x 240 and 8096 x 4320.
void ApplyAdvancedResolution(ImVec2 viewSize, const Picture& picture, const Settings& settings,
                             std::int64_t& width, std::int64_t& height) {
    const float w = viewSize.x;
    const float h = viewSize.y;
    const float ax = settings.aspectX;
    const float ay = settings.aspectY;
    // A zero or negative side means that no aspect is set, which also keeps the divisions by ax
    // and ay below away from zero.
    const bool fixedAspect = ax > 0.0f && ay > 0.0f;
    const auto n = static_cast<float>(settings.verticalPixelCount);
    // The vertical count replaces the height taken from the multiplier. With 16:9 and 1080 lines
    // the width is 16 * 1080 / 9 = 1920; without a fixed aspect the view's shape is used, so a
    // 1600 x 1000 view gives 1728.
    if (settings.verticalToggle) {
        height = settings.verticalPixelCount;
        width = fixedAspect ? std::lroundf(ax * n / ay) : std::lroundf(n * w / h);
    } else if (fixedAspect) {
        // Both ratios are height over width. A picture of taller shape than the output keeps its
        // height and gets a new width, any other keeps its width: from 1920 x 1080, 4:3 (0.75
        // against 0.5625) gives 1440 x 1080, while 21:9 gives 1920 x 823.
        const float outputAspect =
            static_cast<float>(picture.outputHeight) / static_cast<float>(picture.outputWidth);
        if (ay / ax > outputAspect) {
            width = std::lroundf(ax * static_cast<float>(height) / ay);
        } else {
            height = std::lroundf(ay * static_cast<float>(width) / ax);
        }
    }
    // Each side is limited on its own, so the limits can change the shape: 16:9 at 100 lines is
    // 178 x 100 and comes out as 320 x 240.
    width = std::clamp<std::int64_t>(width, 320, 8096);
    height = std::clamp<std::int64_t>(height, 240, 4320);
}

} // namespace

// Works out the size to render at and where the view sits. The rules run in rising priority:
// multiplier, advanced resolution, then low resolution mode, each overwriting what came before.
// Starting from the previous picture matters for a view without area, where only the offset and
// output size are refreshed.
Picture ComputePicture(ImVec2 pos, ImVec2 size, const Settings& settings, const Picture& previous) {
    Picture picture = previous;
    const float w = size.x;
    const float h = size.y;
    picture.offsetX = static_cast<std::int16_t>(static_cast<int>(pos.x));
    picture.offsetY = static_cast<std::int16_t>(static_cast<int>(pos.y));
    // A negative side is raised to 0 first; -1 would otherwise turn into 65535 in the unsigned
    // field.
    picture.outputWidth = static_cast<std::uint16_t>(static_cast<int>(std::max(w, 0.0f)));
    picture.outputHeight = static_cast<std::uint16_t>(static_cast<int>(std::max(h, 0.0f)));
    // A minimised window has a view without area; every rule below divides by its sides.
    if (!(w >= 1.0f) || !(h >= 1.0f)) {
        // The negated comparisons above also catch NaN. Returning here keeps the previous width
        // and height, so rendering goes on at the last usable size.
        return picture;
    }

    float m = settings.multiplier;
    // View sizes are in GUI units, which may span several framebuffer pixels. At a scale of 2 and
    // a multiplier of 1, a view 800 units wide gets a picture of 1600.
    if (settings.matchPixels && settings.framebufferScale > 0.0f) {
        m *= settings.framebufferScale;
    }
    auto width = static_cast<std::int64_t>(std::lroundf(w * m));
    auto height = static_cast<std::int64_t>(std::lroundf(h * m));

    if (settings.advancedResolution) {
        ApplyAdvancedResolution(size, picture, settings, width, height);
    }

    // Modes 1 to 3 replace both sides, whatever the multiplier and the advanced settings gave.
    // Mode 1 is fixed at 4:3, while 2 and 3 follow the view's shape and cut off the fraction: a
    // 1920 x 1080 view gives 426 x 240 and 853 x 480.
    switch (settings.lowResMode) {
    case 1:
        width = 320;
        height = 240;
        break;
    case 2:
        width = static_cast<std::int64_t>(240.0f * w / h);
        height = 240;
        break;
    case 3:
        width = static_cast<std::int64_t>(480.0f * w / h);
        height = 480;
        break;
    default:
        break;
    }
    // A negative multiplier can bring negative sides this far; they become 0 here instead of
    // wrapping to huge unsigned values.
    picture.width = static_cast<std::uint32_t>(std::max<std::int64_t>(width, 0));
    picture.height = static_cast<std::uint32_t>(std::max<std::int64_t>(height, 0));
    return picture;
}

// Decides where the finished picture goes inside the view, in GUI units relative to the view's
// corner. Pixel-perfect scaling is tried first, then the 4:3 box of low resolution mode 1, then a
// fit that keeps the picture's aspect. If none applies, the picture is stretched over the whole
// view.
Box ComputeBox(ImVec2 viewSize, std::uint32_t pictureWidth, std::uint32_t pictureHeight, const Settings& settings) {
    const float w = viewSize.x;
    const float h = viewSize.y;
    const auto W = static_cast<float>(pictureWidth);
    const auto H = static_cast<float>(pictureHeight);
    Box box{{0.0f, 0.0f}, {w, h}};

    if (settings.advancedResolution && settings.pixelPerfect && settings.lowResMode != 1) {
        const float s = settings.framebufferScale > 0.0f ? settings.framebufferScale : 1.0f;
        // Whole-number scaling only makes sense in real pixels, so the view is converted to
        // framebuffer pixels here and the result is divided by s again below.
        const ImVec2 f(std::floor(w * s + 0.5f), std::floor(h * s + 0.5f));
        if (pictureWidth != 0 && pictureHeight != 0) {
            // The smaller of the two factors fits both ways. A 640 x 480 picture in 1920 x 1080
            // pixels allows 3 across and 2 down, so it is drawn at 1280 x 960, placed at 320, 60.
            // A picture larger than the view gives 0 and falls through to the rules below.
            const int k = static_cast<int>(std::min(std::floor(f.x / W), std::floor(f.y / H)));
            if (k >= 1) {
                const ImVec2 size(W * static_cast<float>(k), H * static_cast<float>(k));
                box.size = ImVec2(size.x / s, size.y / s);
                // The margin is floored in pixels before the division by s, so the picture starts
                // on a whole pixel. With 101 spare pixels and s = 2 the margin is 50 pixels, or 25
                // units.
                box.placement =
                    ImVec2(std::floor((f.x - size.x) * 0.5f) / s, std::floor((f.y - size.y) * 0.5f) / s);
                return box;
            }
        }
    }
    if (settings.lowResMode == 1) {
        // Not clamped to the view: a view narrower than 4:3 crops the picture on both sides.
        const float c = 320.0f * h / 240.0f;
        // At a height of 1080 the box is 1440 wide. A 1920 view centres it at 240, whereas a 1000
        // view places it at -220, outside the left edge.
        box.size = ImVec2(c, h);
        box.placement = ImVec2(std::floor(w * 0.5f - c * 0.5f), 0.0f);
    } else if (settings.advancedResolution && !settings.ignoreAspectCorrection && pictureWidth != 0 &&
               pictureHeight != 0) {
        // X is the width the picture needs at full view height and Y the height it needs at full
        // view width. The direction that doesn't fit gets a negative margin and is held to the
        // view. For a 1440 x 1080 picture in a 1920 x 1080 view, X is 1440 with a margin of 240,
        // and Y is 1440 with a margin of -180, so the box is 1440 x 1080 at 240, 0.
        const float X = h * W / H;
        const float Y = w * H / W;
        const ImVec2 p(std::floor(0.5f * w - 0.5f * X), std::floor(0.5f * h - 0.5f * Y));
        box.size = ImVec2(p.x < 0.0f ? w : X, p.y < 0.0f ? h : Y);
        box.placement = ImVec2(std::max(0.0f, p.x), std::max(0.0f, p.y));
    }
    return box;
}

} // namespace GameView

namespace {

// Gathers the sizing settings afresh on each call. BeginGameView and DrawGameView both use it, so
// the picture and its box follow the same rules.
GameView::Settings ReadSettings(const Kit::ConsoleVariable* cvars, float multiplier) {
    GameView::Settings settings;
    settings.multiplier = multiplier;
    const ImGuiIO& io = ImGui::GetIO();
    // The horizontal scale stands for both directions in the sizing rules.
    settings.framebufferScale = io.DisplayFramebufferScale.x;
    if (cvars == nullptr) {
        // Without console variables the multiplier and framebuffer scale still count; the other
        // fields keep the defaults of Settings.
        return settings;
    }
    settings.matchPixels = cvars->GetInteger("gAdvancedResolution.MatchPixels", 0) != 0;
    settings.advancedResolution = cvars->GetInteger("gAdvancedResolution.Enabled", 0) != 0;
    settings.aspectX = cvars->GetFloat("gAdvancedResolution.AspectRatioX", 16.0f);
    settings.aspectY = cvars->GetFloat("gAdvancedResolution.AspectRatioY", 9.0f);
    settings.verticalPixelCount = cvars->GetInteger("gAdvancedResolution.VerticalPixelCount", 480);
    settings.verticalToggle = cvars->GetInteger("gAdvancedResolution.VerticalResolutionToggle", 0) != 0;
    settings.lowResMode = cvars->GetInteger("gLowResMode", 0);
    settings.pixelPerfect = cvars->GetInteger("gAdvancedResolution.PixelPerfectMode", 0) != 0;
    settings.ignoreAspectCorrection = cvars->GetInteger("gAdvancedResolution.IgnoreAspectCorrection", 0) != 0;
    return settings;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// 2. Platform and renderer hooks

Orro3dGui::Orro3dGui(const std::vector<std::shared_ptr<Kit::GuiWindow>>& guiWindows) : Kit::Gui(guiWindows) {}

Orro3dGui::~Orro3dGui() {
    // The process normally ends here; the backend's textures go with the backend.
    mTextures.clear();
}

// The interpreter is locked only for the length of this call, so the returned pointer doesn't keep
// it alive. Use it at once and don't store it. Null means that the interpreter is gone or was
// never set by PlatformInit.
GfxRenderingAPI* Orro3dGui::RenderingApi() const {
    const std::shared_ptr<Interpreter> interpreter = mInterpreterWeak.lock();
    return interpreter ? interpreter->GetRenderingApi() : nullptr;
}

bool Orro3dGui::IsOpenGl() const {
    return mBackendId == Kit::WindowBackend::OpenGl;
}

bool Orro3dGui::SupportsViewports() {
    return false;
}

void Orro3dGui::RefreshGamepads() {
    ImGui_ImplSDL3_SetGamepadMode(ImGui_ImplSDL3_GamepadMode_AutoAll);
}

void Orro3dGui::RenderPlatformWindows() {
    // Platform windows exist only with multi-viewports, which this GUI library does not have.
}

// Gives null for another backend, for a missing interpreter and for an API object of another type.
// The hooks below take null as nothing to do.
GfxRenderingAPIVK* Orro3dGui::VulkanApi() const {
    return mBackendId == Kit::WindowBackend::Vulkan ? dynamic_cast<GfxRenderingAPIVK*>(RenderingApi()) : nullptr;
}

void Orro3dGui::RendererNewFrame() {
    if (IsOpenGl()) {
        ImGui_ImplOpenGL3_NewFrame();
    } else if (GfxRenderingAPIVK* vulkan = VulkanApi()) {
        vulkan->NewFrame();
    }
}

void Orro3dGui::PlatformNewFrame() {
    if (mSdlWindow != nullptr) {
        ImGui_ImplSDL3_NewFrame();
    }
}

void Orro3dGui::PlatformInit() {
    const std::shared_ptr<Kit::Window> window = mWindow.lock();
    // RenderingApi depends on this weak pointer, and the renderer hooks also on the backend id
    // stored below, so PlatformInit has to run before RendererInit. With another kind of window
    // the pointer stays unset and the Vulkan hooks do nothing.
    if (const auto renderWindow = std::dynamic_pointer_cast<Orro3dWindow>(window)) {
        mInterpreterWeak = renderWindow->GetInterpreterWeak();
    }
    const Kit::WindowBackend id = window ? window->GetWindowBackend() : Kit::WindowBackend::None;
    // Kept: the shutdown runs while the window is being destroyed and can no longer be asked.
    mBackendId = id;
    if (id == Kit::WindowBackend::OpenGl || id == Kit::WindowBackend::Vulkan) {
        SDL_SetHint("SDL_TOUCH_MOUSE_EVENTS", "1");
        // Background input counts as allowed when there are no console variables or the setting is
        // absent; only an explicit 0 leaves the hint alone.
        if (!mConsoleVariables || mConsoleVariables->GetInteger("gAllowBackgroundInputs", 1) != 0) {
            SDL_SetHint("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
        }
        if (id == Kit::WindowBackend::OpenGl) {
            ImGui_ImplSDL3_InitForOpenGL(mSdlWindow, mGlContext);
        } else {
            ImGui_ImplSDL3_InitForVulkan(mSdlWindow);
        }
    }
    RefreshGamepads();
}

void Orro3dGui::PlatformShutdown() {
    // ImGui's SDL3 backend sets this user data on init and clears it on shutdown. The check turns
    // a shutdown without an init, or a second one, into a no-op instead of a failed assertion.
    if (mSdlWindow != nullptr && ImGui::GetCurrentContext() != nullptr &&
        ImGui::GetIO().BackendPlatformUserData != nullptr) {
        ImGui_ImplSDL3_Shutdown();
    }
}

void Orro3dGui::RendererInit() {
    if (IsOpenGl()) {
        ImGui_ImplOpenGL3_Init("#version 120");
    } else if (GfxRenderingAPIVK* vulkan = VulkanApi()) {
        // The device and the GUI's Vulkan renderer come up together. A failure throws
        // Orro::VulkanFatalError with the failed step's message; the program's entry then picks
        // OpenGL for the next launch.
        vulkan->RendererInit(mSdlWindow);
    }
}

void Orro3dGui::RendererShutdown() {
    // If the OpenGL checks fail, the other branch still does nothing, because VulkanApi returns
    // null unless the stored backend is Vulkan.
    if (IsOpenGl() && ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().BackendRendererUserData != nullptr) {
        ImGui_ImplOpenGL3_Shutdown();
    } else if (GfxRenderingAPIVK* vulkan = VulkanApi()) {
        vulkan->ShutdownGuiRenderer();
    }
}

void Orro3dGui::RenderDrawData(ImDrawData* data) {
    if (IsOpenGl()) {
        ImGui_ImplOpenGL3_RenderDrawData(data);
    } else if (GfxRenderingAPIVK* vulkan = VulkanApi()) {
        vulkan->RenderGuiDrawData(data);
    }
}

// Takes the native handles, looks up the components this GUI needs and only then starts it. A
// missing context or window throws before Init is reached.
void Orro3dGui::SetupWindow(SDL_Window* window, SDL_GLContext glContext) {
    mSdlWindow = window;
    mGlContext = glContext;
    const std::shared_ptr<Kit::Context> context = GetContext();
    if (!context) {
        throw std::runtime_error("Component 'Orro3dGui' requires dependency 'Context' to exist before use");
    }
    const auto& children = context->GetChildren();
    const std::shared_ptr<Kit::Window> kitWindow = children.Get<Kit::Window>();
    if (!kitWindow) {
        throw std::runtime_error("Component 'Orro3dGui' requires dependency 'Window' to exist before use");
    }
    mWindow = kitWindow;
    mConsoleVariables = RequireDependency(children.Get<Kit::ConsoleVariable>(), "ConsoleVariable");
    mResourceManager = RequireDependency(children.Get<Kit::ResourceManager>(), "ResourceManager");
    // Init comes last because the platform and renderer hooks read the handles, the window and the
    // console variables set above.
    Init(nlohmann::json::object());
}

// Names the mouse, keyboard, text, pointer crossing and focus events that ProcessEvent drops
// during scripted input, so that a person at the machine can't disturb the script. Other types,
// such as window resizes, still get through.
bool Orro3dGui::IsDisplayInputEvent(std::uint32_t type) {
    switch (type) {
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_MOUSE_WHEEL:
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
    case SDL_EVENT_TEXT_INPUT:
    case SDL_EVENT_TEXT_EDITING:
    case SDL_EVENT_WINDOW_MOUSE_ENTER:
    case SDL_EVENT_WINDOW_MOUSE_LEAVE:
    case SDL_EVENT_WINDOW_FOCUS_GAINED:
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        return true;
    default:
        return false;
    }
}

void Orro3dGui::ProcessEvent(const SDL_Event* event) {
    // The window may not be known yet or may have been replaced, so a failed lock leads to a new
    // lookup in the context, and the result is kept for the next event.
    std::shared_ptr<Kit::Window> window = mWindow.lock();
    if (!window) {
        if (const std::shared_ptr<Kit::Context> context = GetContext()) {
            window = context->GetChildren().Get<Kit::Window>();
            mWindow = window;
        }
    }
    // ImGui's event handler asserts without a context and an initialised platform backend, so
    // events that come before start-up or after shutdown are ignored.
    if (!window || !window->IsInitialized() || ImGui::GetCurrentContext() == nullptr ||
        ImGui::GetIO().BackendPlatformUserData == nullptr) {
        return;
    }
    if (IsScriptedInput() && IsDisplayInputEvent(event->type)) {
        return;
    }
    const auto id = static_cast<std::int32_t>(window->GetWindowBackend());
    if (id >= 2 && id <= 4) {
        ImGui_ImplSDL3_ProcessEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------------
// 3. Game view

namespace {

// The GL sampler of the nearest upscale; 0 until made, and it stays off when the driver lacks it.
struct NearestSampler {
    bool tried = false;
    unsigned int sampler = 0;
    void (*bindSampler)(unsigned int, unsigned int) = nullptr;
};
// One sampler serves the whole process. It is made on the first draw that needs it.
NearestSampler sNearest;

// Runs as a draw list callback while ImGui renders, when the GL context is current, and so affects
// the image queued right after it. If the driver lacks one of the functions, the image is drawn
// with the texture's own filter.
void BindNearestSampler(const ImDrawList*, const ImDrawCmd*) {
    constexpr unsigned int kMinFilter = 0x2801; // GL_TEXTURE_MIN_FILTER
    constexpr unsigned int kMagFilter = 0x2800; // GL_TEXTURE_MAG_FILTER
    constexpr unsigned int kWrapS = 0x2802;
    constexpr unsigned int kWrapT = 0x2803;
    constexpr int kLinear = 0x2601;
    constexpr int kNearest = 0x2600;
    constexpr int kClampToEdge = 0x812F;
    if (!sNearest.tried) {
        // Set before the lookups, so a driver without samplers is asked once and not on each
        // frame.
        sNearest.tried = true;
        auto genSamplers = reinterpret_cast<void (*)(int, unsigned int*)>(SDL_GL_GetProcAddress("glGenSamplers"));
        auto samplerParameteri =
            reinterpret_cast<void (*)(unsigned int, unsigned int, int)>(SDL_GL_GetProcAddress("glSamplerParameteri"));
        auto bindSampler =
            reinterpret_cast<void (*)(unsigned int, unsigned int)>(SDL_GL_GetProcAddress("glBindSampler"));
        if (genSamplers != nullptr && samplerParameteri != nullptr && bindSampler != nullptr) {
            genSamplers(1, &sNearest.sampler);
            // Only enlarging uses nearest filtering. A picture drawn smaller than its size stays
            // linear, as dropping whole pixels would make it shimmer.
            samplerParameteri(sNearest.sampler, kMinFilter, kLinear);
            samplerParameteri(sNearest.sampler, kMagFilter, kNearest);
            samplerParameteri(sNearest.sampler, kWrapS, kClampToEdge);
            samplerParameteri(sNearest.sampler, kWrapT, kClampToEdge);
            sNearest.bindSampler = bindSampler;
        }
    }
    if (sNearest.bindSampler != nullptr && sNearest.sampler != 0) {
        // A bound sampler object overrides the filter and wrap settings of any texture on unit 0,
        // not just the picture's, which is why DrawGameView queues a state reset after the image.
        sNearest.bindSampler(0, sNearest.sampler);
    }
}

// Pushes one style variable and one colour. PopGameViewStyle takes off exactly these, so a change
// here needs the same change there to keep ImGui's stacks balanced.
void PushGameViewStyle() {
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
}

void PopGameViewStyle() {
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
}

} // namespace

// Opens the game window and writes the picture's size, offset and output size into the interpreter
// before the display lists run. Without an interpreter it returns early, but the window is open by
// then, so DrawGameView must follow in that case too.
void Orro3dGui::BeginGameView() {
    PushGameViewStyle();
    BeginMainGameWindow(ImGuiWindowFlags_NoBackground);
    PopGameViewStyle();

    const std::shared_ptr<Interpreter> interpreter = mInterpreterWeak.lock();
    if (!interpreter) {
        return;
    }
    const ImVec2 windowPos = ImGui::GetWindowPos();
    // ImGui gives screen positions; subtracting the main window's position makes the offset
    // relative to that window.
    const ImVec2 pos(windowPos.x - mMainWindowPos.x, windowPos.y - mMainWindowPos.y);
    const ImVec2 size = ImGui::GetContentRegionAvail();
    const GameView::Settings settings = ReadSettings(mConsoleVariables.get(), interpreter->mResolutionMultiplier);
    // Only the size needs to be carried over, since ComputePicture overwrites the offset and
    // output fields in each case.
    GameView::Picture previous;
    previous.width = interpreter->mPictureWidth;
    previous.height = interpreter->mPictureHeight;
    const GameView::Picture picture = GameView::ComputePicture(pos, size, settings, previous);
    interpreter->mPictureWidth = picture.width;
    interpreter->mPictureHeight = picture.height;
    interpreter->mPictureOffsetX = picture.offsetX;
    interpreter->mPictureOffsetY = picture.offsetY;
    interpreter->mOutputWidth = picture.outputWidth;
    interpreter->mOutputHeight = picture.outputHeight;
    // The window stays open while the display lists run; DrawGameView ends it.
}

// Draws the overlay and the finished picture into the window that BeginGameView left open, then
// closes it. It must be called once for each BeginGameView.
void Orro3dGui::DrawGameView() {
    if (mGameOverlay) {
        mGameOverlay->DrawFrame();
    }
    const ImVec2 size = ImGui::GetContentRegionAvail();
    const std::shared_ptr<Interpreter> interpreter = mInterpreterWeak.lock();
    const std::shared_ptr<Kit::Window> window = mWindow.lock();
    const GameView::Settings settings =
        ReadSettings(mConsoleVariables.get(), interpreter ? interpreter->mResolutionMultiplier : 1.0f);
    // Without an interpreter the picture counts as 0 x 0, which ComputeBox accepts: the rules that
    // divide by its sides are skipped.
    const GameView::Box box = GameView::ComputeBox(size, interpreter ? interpreter->mPictureWidth : 0,
                                                   interpreter ? interpreter->mPictureHeight : 0, settings);
    // A texture of 0 means that there is no picture to show; the drawing is skipped but the window
    // is still ended.
    Kit::GuiTextureId texture = window ? window->GetGameFrameBufferTexture() : 0;
    if (texture != 0) {
        // Nearest upscaling needs a framebuffer index to look up, so a negative one falls back to
        // the window's ordinary texture.
        const bool nearest = mConsoleVariables &&
                             mConsoleVariables->GetInteger("gAdvancedResolution.NearestUpscale", 0) != 0 &&
                             interpreter && interpreter->mPictureFramebuffer >= 0;
        if (GfxRenderingAPIVK* vulkan = nearest ? VulkanApi() : nullptr) {
            // Vulkan has a handle of the picture with a nearest sampler of its own.
            if (const TextureHandle handle = vulkan->GetFramebufferGuiTexture(interpreter->mPictureFramebuffer)) {
                texture = static_cast<Kit::GuiTextureId>(handle);
            }
        }
        ImGui::SetCursorPos(box.placement);
        const bool nearestGl = nearest && IsOpenGl();
        if (nearestGl) {
            // ImGui only records commands here and renders them later. Binding the sampler
            // directly would take effect at the wrong time, so it is queued in front of the image.
            ImGui::GetWindowDrawList()->AddCallback(BindNearestSampler, nullptr);
        }
        ImGui::Image(ImTextureRef(static_cast<ImTextureID>(texture)), box.size, ImVec2(0.0f, 0.0f),
                     ImVec2(1.0f, 1.0f));
        if (nearestGl) {
            // Restores ImGui's own render state, so that the GUI drawn after the picture isn't
            // filtered with the nearest sampler.
            ImGui::GetWindowDrawList()->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
        }
    }
    ImGui::End();
}

// Returns the whole-number scale for the picture, never below 1. It is 1 as well when the
// interpreter, the console variables or the picture's size are missing.
std::int32_t Orro3dGui::GetIntegerScaleFactor() {
    const std::shared_ptr<Interpreter> interpreter = mInterpreterWeak.lock();
    if (!interpreter || !mConsoleVariables || interpreter->mPictureWidth == 0 || interpreter->mPictureHeight == 0) {
        return 1;
    }
    const auto pw = static_cast<std::int32_t>(interpreter->mPictureWidth);
    const auto ph = static_cast<std::int32_t>(interpreter->mPictureHeight);
    const auto ow = static_cast<std::int32_t>(interpreter->mOutputWidth);
    const auto oh = static_cast<std::int32_t>(interpreter->mOutputHeight);
    // Compares height over width to find the side that limits the scale; the check on ow avoids a
    // division by zero.
    const bool pictureTaller = ow != 0 && static_cast<float>(ph) / static_cast<float>(pw) >
                                              static_cast<float>(oh) / static_cast<float>(ow);
    // Integer division rounds down to a factor that fits. A 640 x 480 picture in a 1920 x 1080
    // output is the taller shape, so 1080 / 480 gives 2.
    const std::int32_t fit = pictureTaller ? oh / ph : ow / pw;
    std::int32_t result = 0;
    if (mConsoleVariables->GetInteger("gAdvancedResolution.IntegerScale.FitAutomatically", 0) != 0) {
        // The extra steps are added to the fitted factor, so a fit of 2 with 1 extra gives 3 and
        // lets the picture grow past the output.
        result = fit + mConsoleVariables->GetInteger("gAdvancedResolution.IntegerScale.ExceedBoundsBy", 0);
    } else {
        const std::int32_t factor = mConsoleVariables->GetInteger("gAdvancedResolution.IntegerScale.Factor", 1);
        const bool neverExceed =
            mConsoleVariables->GetInteger("gAdvancedResolution.IntegerScale.NeverExceedBounds", 1) != 0;
        // A chosen factor of 4 with a fit of 2 becomes 2 while the bounds must be kept, and stays
        // 4 otherwise.
        result = neverExceed && fit < factor ? fit : factor;
    }
    return static_cast<std::int16_t>(result) < 2 ? 1 : result;
}

// ---------------------------------------------------------------------------------------------------
// 4. GUI textures

namespace Detail {

// Expands a texture into four bytes per pixel, in the order red, green, blue, alpha. It returns
// false for a type it doesn't decode or for image data too short for the stated size. The output
// is sized and zeroed before these checks, so the caller must go by the result and not by the
// vector.
bool DecodeGuiTexture(const TextureResource& texture, std::vector<std::uint8_t>& rgba) {
    const std::size_t pixels = static_cast<std::size_t>(texture.Width) * texture.Height;
    const std::uint8_t* src = texture.ImageData;
    // Missing image data counts as zero bytes, so each size check fails for a texture that has
    // pixels. One without pixels passes, and the guards around memcpy keep the null pointer out of
    // it.
    const std::size_t available = src != nullptr ? texture.ImageDataSize : 0;
    rgba.assign(pixels * 4, 0);
    const auto type = static_cast<std::uint32_t>(texture.Type);
    auto needs = [&](std::size_t bytes) { return bytes <= available; };

    // Raw data is already four bytes per pixel, so it is copied whatever the type says, except for
    // types 3 and 4, which are refused.
    if ((texture.Flags & kTextureFlagLoadAsRaw) != 0) {
        if (type == 3 || type == 4 || !needs(pixels * 4)) {
            return false;
        }
        if (pixels != 0) {
            std::memcpy(rgba.data(), src, pixels * 4);
        }
        return true;
    }
    // Two pixels share a byte, the high half first: 0xA5 gives 10 for pixel 0 and 5 for pixel 1.
    // The index runs on across rows, so rows have no padding.
    auto nibble = [src](std::size_t i) -> std::uint8_t {
        const std::uint8_t byte = src[i / 2];
        return (i % 2 == 0) ? static_cast<std::uint8_t>(byte >> 4) : static_cast<std::uint8_t>(byte & 0x0F);
    };
    auto put = [&rgba](std::size_t i, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        rgba[i * 4 + 0] = r;
        rgba[i * 4 + 1] = g;
        rgba[i * 4 + 2] = b;
        rgba[i * 4 + 3] = a;
    };
    switch (type) {
    case 1:
        if (!needs(pixels * 4)) {
            return false;
        }
        if (pixels != 0) {
            std::memcpy(rgba.data(), src, pixels * 4);
        }
        return true;
    case 2:
        // Each pixel is a big-endian 16-bit value with five bits per colour and one bit of alpha.
        // Green straddles the two bytes. The bytes 0xF8 0x01 give red 31, scaled to 255, no green
        // or blue, and full alpha.
        if (!needs(pixels * 2)) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t b0 = src[i * 2];
            const std::uint8_t b1 = src[i * 2 + 1];
            put(i, static_cast<std::uint8_t>((b0 >> 3) * 255 / 31),
                static_cast<std::uint8_t>((((b0 & 7) << 2) | (b1 >> 6)) * 255 / 31),
                static_cast<std::uint8_t>(((b1 >> 1) & 31) * 255 / 31), (b1 & 1) != 0 ? 255 : 0);
        }
        return true;
    case 5:
        // Rounded up, because an odd pixel count still uses half of a last byte: 3 pixels need 2
        // bytes.
        if (!needs((pixels + 1) / 2)) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            // Multiplying by 17 spreads 0 to 15 evenly over 0 to 255, so 8 becomes 136. The value
            // also serves as alpha, which makes dark pixels transparent.
            const auto v = static_cast<std::uint8_t>(nibble(i) * 17);
            put(i, v, v, v, v);
        }
        return true;
    case 6:
        if (!needs(pixels)) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            put(i, src[i], src[i], src[i], src[i]);
        }
        return true;
    case 7:
        if (!needs((pixels + 1) / 2)) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint8_t n = nibble(i);
            // The upper three bits are the grey level and the lowest is alpha: 11 has level 5,
            // which gives 5 * 255 / 7 = 182, and is opaque.
            const auto v = static_cast<std::uint8_t>((n >> 1) * 255 / 7);
            put(i, v, v, v, (n & 1) != 0 ? 255 : 0);
        }
        return true;
    case 8:
        if (!needs(pixels)) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            // The high half is grey and the low half alpha, so 0xF8 becomes white at alpha 136.
            const auto v = static_cast<std::uint8_t>((src[i] >> 4) * 17);
            put(i, v, v, v, static_cast<std::uint8_t>((src[i] & 0x0F) * 17));
        }
        return true;
    case 9:
        if (!needs(pixels * 2)) {
            return false;
        }
        for (std::size_t i = 0; i < pixels; ++i) {
            // Two bytes per pixel, grey first and then alpha.
            put(i, src[i * 2], src[i * 2], src[i * 2], src[i * 2 + 1]);
        }
        return true;
    default:
        // Types 3 and 4 end here too, so neither path decodes them.
        return false;
    }
}

} // namespace Detail

// Puts RGBA pixels into a new texture of the renderer and records it under the name. Without a
// renderer nothing happens, and the id behind storedId is left as it was.
void Orro3dGui::RegisterTexture(const std::string& name, const std::uint8_t* rgba, std::uint32_t width,
                                std::uint32_t height, std::uint32_t* storedId) {
    GfxRenderingAPI* api = RenderingApi();
    if (api == nullptr) {
        return;
    }
    // A name loaded again gets the new texture; the old one would only leak.
    UnloadTexture(name);
    const std::uint32_t id = api->NewTexture();
    if (storedId != nullptr) {
        *storedId = id;
    }
    // The texture has to be selected first, because the calls that follow take no id and work on
    // the current selection.
    api->SelectTexture(0, id);
    api->SetSamplerParameters(0, false, 0, 0);
    api->UploadTexture(rgba, static_cast<int>(width), static_cast<int>(height));
    mTextures[name] = GuiTextureInfo{id, width, height};
}

void Orro3dGui::LoadGuiTexture(const std::string& name, const std::shared_ptr<Kit::IResource>& resource,
                               const ImVec4& tint) {
    const auto texture = std::dynamic_pointer_cast<TextureResource>(resource);
    std::vector<std::uint8_t> rgba;
    // The cast also gives null for a missing resource or one of another type, so a failed load
    // ends in the same warning and an earlier texture of that name stays.
    if (!texture || !Detail::DecodeGuiTexture(*texture, rgba)) {
        KIT_LOG_WARN("ImGui::ResourceLoad: Attempting to load unsupported image type");
        return;
    }
    const float tints[4] = {tint.x, tint.y, tint.z, tint.w};
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // The remainder picks the channel's tint, alpha included. The fraction is cut off, so 255
        // at a tint of 0.5 becomes 127.
        rgba[i] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(rgba[i]) * tints[i % 4]));
    }
    RegisterTexture(name, rgba.data(), texture->Width, texture->Height, nullptr);
}

void Orro3dGui::LoadGuiTextureFromPath(const std::string& name, const std::string& path, const ImVec4& tint) {
    if (!mResourceManager) {
        return;
    }
    LoadGuiTexture(name, mResourceManager->LoadResourceByPath(path, true), tint);
}

void Orro3dGui::LoadTextureFromPath(const std::string& name, const std::string& path) {
    if (!mResourceManager) {
        return;
    }
    auto initData = std::make_shared<Kit::ResourceInitData>();
    initData->Identifier = Kit::ResourceIdentifier(path);
    initData->Type = Kit::kResourceTypeGuiTexture;
    // A failed load or a resource of another type becomes null in the cast, which
    // RegisterGuiTexture reports and ignores.
    RegisterGuiTexture(name, std::dynamic_pointer_cast<Kit::GuiTexture>(
                                 mResourceManager->LoadResourceByPath(path, false, std::move(initData))));
}

void Orro3dGui::RegisterGuiTexture(const std::string& name, const std::shared_ptr<Kit::GuiTexture>& texture) {
    // The sides are signed here, so they are checked before the casts below, which would turn -1
    // into a huge width.
    if (!texture || !texture->Data || texture->Width <= 0 || texture->Height <= 0) {
        KIT_LOG_WARN("ImGui::ResourceLoad: Attempting to load unsupported image type");
        return;
    }
    // The new id is also written into the resource itself, so its holder can find the texture
    // without the name.
    RegisterTexture(name, texture->Data.get(), static_cast<std::uint32_t>(texture->Width),
                    static_cast<std::uint32_t>(texture->Height), &texture->TextureId);
}

bool Orro3dGui::HasTexture(const std::string& name) const {
    return mTextures.contains(name);
}

ImTextureID Orro3dGui::GetTextureByName(const std::string& name) {
    // Uses find rather than the index operator, so asking for an unknown name adds no entry. The
    // caller gets an empty ImGui id.
    const auto found = mTextures.find(name);
    if (found == mTextures.end()) {
        return ImTextureID{};
    }
    return GetTextureById(found->second.textureId);
}

ImTextureID Orro3dGui::GetTextureById(std::uint32_t textureId) {
    GfxRenderingAPI* api = RenderingApi();
    // The stored number is the renderer's own texture id; ImGui needs the handle that the renderer
    // gives for it.
    return api != nullptr ? static_cast<ImTextureID>(api->GetGuiTextureHandle(textureId)) : ImTextureID{};
}

ImVec2 Orro3dGui::GetTextureSize(const std::string& name) const {
    const auto found = mTextures.find(name);
    if (found == mTextures.end()) {
        return ImVec2(0.0f, 0.0f);
    }
    return ImVec2(static_cast<float>(found->second.width), static_cast<float>(found->second.height));
}

// Deletes the texture and forgets its name; an unknown name is ignored, which lets RegisterTexture
// call this for new names as well. Ids fetched earlier for the name must not be used afterwards.
void Orro3dGui::UnloadTexture(const std::string& name) {
    const auto found = mTextures.find(name);
    if (found == mTextures.end()) {
        return;
    }
    if (GfxRenderingAPI* api = RenderingApi()) {
        api->DeleteTexture(found->second.textureId);
    }
    // The entry goes even when the renderer is no longer there to delete the texture.
    mTextures.erase(found);
}

} // namespace Orro
