#include "orro/Orro3dGui.h"

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/core/Context.h"
#include "kit/debug/Console.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "kit/window/MouseStateManager.h"
#include "kit/window/gui/resource/GuiTexture.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/resource/TextureResource.h"
#include "support/FakeWindow.h"
#include "support/LogCapture.h"
#include "support/NullRenderingAPI.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using Orro::GameView::Box;
using Orro::GameView::ComputeBox;
using Orro::GameView::ComputePicture;
using Orro::GameView::Picture;
using Orro::GameView::Settings;

// A zero in ax makes the picture take the view's own aspect, and vertical fixes the height at 480
// lines instead of fitting the picture into the view.
Settings Advanced(float ax, float ay, bool vertical = false) {
    Settings s;
    s.advancedResolution = true;
    s.aspectX = ax;
    s.aspectY = ay;
    s.verticalToggle = vertical;
    return s;
}

Settings LowRes(int mode) {
    Settings s;
    s.lowResMode = mode;
    return s;
}

// The picture size is what the interpreter renders at; the output size is the view it is shown in
// and stays the view's size whatever the settings.
TEST(GameViewPicture, SizeFollowsTheViewAndTheResolutionSettings) {
    Settings matchPixels;
    matchPixels.matchPixels = true;
    matchPixels.framebufferScale = 2.0f;
    Settings half;
    half.multiplier = 0.5f;
    // If the advanced settings won here, the result would be 853 x 480, so 320 x 240 proves the
    // precedence of the low resolution mode.
    Settings lowResOverAdvanced = Advanced(16, 9, true);
    lowResOverAdvanced.lowResMode = 1;
    // With aspectX at 0 a 1000 x 500 view gives 480 * 1000 / 500 = 960 columns; the 9 in aspectY
    // plays no part in the result.
    Settings freeAspect = Advanced(0, 9, true);
    // Fractions are cut, not rounded: 480 * 16 / 9 = 853.3 becomes 853 and 240 * 16 / 9 = 426.7
    // becomes 426. Without the vertical toggle the aspect is fitted inside the view: 720 * 4 / 3 =
    // 960 columns, or 1024 * 9 / 16 = 576 lines. The limits act on width and height separately and
    // may break the aspect: 200 x 100 is raised to 320 x 240, and 9000 x 1000 becomes 8096 x 1000.
    const struct {
        const char* what;
        ImVec2 view;
        Settings settings;
        std::uint32_t width, height;
    } cases[] = {
        {"the view as it is", {1280, 720}, Settings{}, 1280, 720},
        {"internal resolution", {1280, 720}, half, 640, 360},
        {"matching the display's pixels", {640, 360}, matchPixels, 1280, 720},
        {"16:9 at 480 lines", {1280, 720}, Advanced(16, 9, true), 853, 480},
        {"480 lines at the view's aspect", {1000, 500}, freeAspect, 960, 480},
        {"4:3 on a 16:9 view", {1280, 720}, Advanced(4, 3), 960, 720},
        {"16:9 on a 4:3 view", {1024, 768}, Advanced(16, 9), 1024, 576},
        {"raised to 320 x 240", {200, 100}, Advanced(2, 1), 320, 240},
        {"wide views stop at 8096", {9000, 1000}, Advanced(9, 1), 8096, 1000},
        {"low resolution 1", {1280, 720}, LowRes(1), 320, 240},
        {"low resolution 2", {1280, 720}, LowRes(2), 426, 240},
        {"low resolution 3", {1280, 720}, LowRes(3), 853, 480},
        {"low resolution wins over advanced", {1280, 720}, lowResOverAdvanced, 320, 240},
    };
    for (const auto& c : cases) {
        // A fresh Picture goes in as the previous one, so an expected size cannot be a leftover
        // from the row before.
        const Picture p = ComputePicture({0, 0}, c.view, c.settings, Picture{});
        EXPECT_EQ(p.width, c.width) << c.what;
        EXPECT_EQ(p.height, c.height) << c.what;
        EXPECT_EQ(p.outputWidth, static_cast<std::uint32_t>(c.view.x)) << c.what;
        EXPECT_EQ(p.outputHeight, static_cast<std::uint32_t>(c.view.y)) << c.what;
    }
}

// A collapsed view must not lead to a picture of size zero or to a division by a zero height. The
// last good size is kept, while the offset still follows the view.
TEST(GameViewPicture, AViewWithoutAreaKeepsThePreviousPicture) {
    Picture previous;
    previous.width = 1280;
    previous.height = 720;
    for (const ImVec2 view : {ImVec2(1280, 0), ImVec2(0, 0), ImVec2(0, 720)}) {
        // These settings cover the plain, low resolution, fitted and view-aspect paths. The last
        // one would take its ratio from a view that has none.
        for (const Settings& settings : {Settings{}, LowRes(2), Advanced(16, 9, false), Advanced(0, 0, true)}) {
            const Picture p = ComputePicture({3, 4}, view, settings, previous);
            EXPECT_EQ(p.width, 1280u);
            EXPECT_EQ(p.height, 720u);
            EXPECT_EQ(p.offsetX, 3);
            EXPECT_EQ(p.offsetY, 4);
        }
    }
}

// The box is where the finished picture lands inside the view, in the view's own units. Its
// placement may be negative when the picture is larger than the view.
TEST(GameViewBox, PlacementFollowsPixelPerfectLowResolutionAndAspect) {
    Settings pixelPerfect = Advanced(4, 3);
    pixelPerfect.pixelPerfect = true;
    // At scale 2 a 640 x 360 view has 1280 x 720 display pixels. The whole factor 3 is found
    // there, and the resulting 960 x 720 is divided by 2 again to give a box of 480 x 360.
    Settings pixelPerfectScaled = pixelPerfect;
    pixelPerfectScaled.framebufferScale = 2.0f;
    Settings ignoreAspect = Advanced(4, 3);
    ignoreAspect.ignoreAspectCorrection = true;
    // Pixel-perfect takes the largest whole factor that fits both ways: 1280 / 320 gives 4, 720 /
    // 240 gives 3, so 3 wins and x is (1280 - 960) / 2 = 160. A 200 x 150 view gives factor 0,
    // hence the fallback to the aspect. Low resolution 1 keeps the full height: 600 * 4 / 3 = 800
    // columns in a 400 wide view start at (400 - 800) / 2 = -200. Letterboxing centres vertically:
    // (768 - 576) / 2 = 96.
    const struct {
        const char* what;
        ImVec2 view;
        std::uint32_t width, height;
        Settings settings;
        Box box;
    } cases[] = {
        {"fills the view", {1280, 720}, 640, 480, Settings{}, {{0, 0}, {1280, 720}}},
        {"pixel-perfect x3", {1280, 720}, 320, 240, pixelPerfect, {{160, 0}, {960, 720}}},
        {"pixel-perfect in display pixels", {640, 360}, 320, 240, pixelPerfectScaled, {{80, 0}, {480, 360}}},
        {"pixel-perfect too large falls back to the aspect", {200, 150}, 320, 240, pixelPerfect,
         {{0, 0}, {200, 150}}},
        {"low resolution 1 pillarboxes", {1280, 720}, 320, 240, LowRes(1), {{160, 0}, {960, 720}}},
        {"low resolution 1 crops a narrow view", {400, 600}, 320, 240, LowRes(1), {{-200, 0}, {800, 600}}},
        {"aspect correction pillarboxes", {1280, 720}, 960, 720, Advanced(4, 3), {{160, 0}, {960, 720}}},
        {"aspect correction letterboxes", {1024, 768}, 1024, 576, Advanced(16, 9), {{0, 96}, {1024, 576}}},
        {"aspect correction off", {1280, 720}, 960, 720, ignoreAspect, {{0, 0}, {1280, 720}}},
    };
    for (const auto& c : cases) {
        const Box box = ComputeBox(c.view, c.width, c.height, c.settings);
        EXPECT_FLOAT_EQ(box.placement.x, c.box.placement.x) << c.what;
        EXPECT_FLOAT_EQ(box.placement.y, c.box.placement.y) << c.what;
        EXPECT_FLOAT_EQ(box.size.x, c.box.size.x) << c.what;
        EXPECT_FLOAT_EQ(box.size.y, c.box.size.y) << c.what;
    }
}

// Nothing here checks the pixels against type and size, which lets the tests build textures with
// too few bytes.
std::shared_ptr<Orro::TextureResource> Texture(Orro::TextureType type, std::uint16_t width, std::uint16_t height,
                                                std::vector<std::uint8_t> pixels, std::uint32_t flags = 0) {
    auto texture = std::make_shared<Orro::TextureResource>(nullptr);
    texture->Type = type;
    texture->Width = width;
    texture->Height = height;
    texture->Flags = flags;
    texture->SetPixels(std::move(pixels));
    return texture;
}

// The decoder must deliver four bytes per texel for each supported layout, with big-endian 16-bit
// texels and the high nibble first.
TEST(GuiTextureDecode, EveryTextureTypeBecomesRgba) {
    using T = Orro::TextureType;
    using Px = std::vector<std::uint8_t>;
    // Narrow channels are scaled to 0..255 and cut: 16 * 255 / 31 = 131.6 gives 131. I4 and I8
    // copy the intensity into alpha as well. An IA4 texel has three intensity bits and one alpha
    // bit: 0xE6 holds 1110 and 0110, so intensities 7 and 3 become 255 and 3 * 255 / 7 = 109, both
    // with alpha 0. IA8 has a nibble for each, so 0x2F gives 2 * 17 = 34 and 255. With the raw
    // flag the bytes pass through unchanged whatever the type says.
    const struct {
        const char* what;
        T type;
        std::uint16_t width;
        Px pixels;
        std::uint32_t flags;
        Px rgba;
    } cases[] = {
        {"RGBA32", T::RGBA32bpp, 1, {1, 2, 3, 4}, 0, {1, 2, 3, 4}},
        {"RGBA16 white", T::RGBA16bpp, 2, {0xFF, 0xFF, 0xFF, 0xFF}, 0, Px(8, 255)},
        // R 10000, G 01000, B 00100, A 0: 0x8208 -> 131, 65, 32, 0.
        {"RGBA16 channels", T::RGBA16bpp, 1, {0x82, 0x08}, 0, {131, 65, 32, 0}},
        {"I4, high nibble first", T::Grayscale4bpp, 2, {0xF1}, 0, {255, 255, 255, 255, 17, 17, 17, 17}},
        {"I8", T::Grayscale8bpp, 1, {0x40}, 0, {0x40, 0x40, 0x40, 0x40}},
        {"IA4", T::GrayscaleAlpha4bpp, 2, {0xE6}, 0, {255, 255, 255, 0, 109, 109, 109, 0}},
        {"IA4 alpha bit", T::GrayscaleAlpha4bpp, 1, {0x30}, 0, {36, 36, 36, 255}},
        {"IA8", T::GrayscaleAlpha8bpp, 1, {0x2F}, 0, {34, 34, 34, 255}},
        {"IA16", T::GrayscaleAlpha16bpp, 1, {0x80, 0x40}, 0, {0x80, 0x80, 0x80, 0x40}},
        {"already RGBA", T::GrayscaleAlpha16bpp, 1, {9, 8, 7, 6}, Orro::kTextureFlagLoadAsRaw, {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(Orro::Detail::DecodeGuiTexture(*Texture(c.type, c.width, 1, c.pixels, c.flags), rgba)) << c.what;
        EXPECT_EQ(rgba, c.rgba) << c.what;
    }
}

// A refusal is reported by the return value, before bytes past the end of the pixels could be
// read.
TEST(GuiTextureDecode, UnsupportedTypesAndShortPixelsAreRefused) {
    using T = Orro::TextureType;
    // The textures are 4 x 4, so 16 texels. RGBA32 needs 64 bytes, the 16-bit types 32 and I4 8,
    // and the short rows have one byte less. The raw flag raises the need to 64 bytes even for a
    // 16-bit type. The palette rows have enough bytes, so it is the type that gets them refused,
    // and the raw flag does not rescue it.
    const struct {
        const char* what;
        T type;
        std::size_t bytes;
        std::uint32_t flags;
    } cases[] = {
        {"no type", T::Error, 16, 0},
        {"palette 4", T::Palette4bpp, 16, 0},
        {"palette 8", T::Palette8bpp, 16, 0},
        {"palette marked as RGBA", T::Palette8bpp, 64, Orro::kTextureFlagLoadAsRaw},
        {"unknown type", static_cast<T>(10), 64, 0},
        {"RGBA32 short", T::RGBA32bpp, 63, 0},
        {"RGBA16 short", T::RGBA16bpp, 31, 0},
        {"I4 short", T::Grayscale4bpp, 7, 0},
        {"IA16 short", T::GrayscaleAlpha16bpp, 31, 0},
        {"already RGBA short", T::RGBA16bpp, 63, Orro::kTextureFlagLoadAsRaw},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> rgba;
        EXPECT_FALSE(Orro::Detail::DecodeGuiTexture(*Texture(c.type, 4, 4, std::vector<std::uint8_t>(c.bytes), c.flags),
                                                    rgba))
            << c.what;
    }
}

// A rendering API stand-in that keeps the last uploaded texels.
class KeepingApi : public KorvaneTest::NullRenderingAPI {
  public:
    // The texels are copied because the pointer need not outlive the call. The base is still
    // called so that the upload appears in its call log.
    void UploadTexture(const std::uint8_t* rgba8, int width, int height) override {
        Uploaded.assign(rgba8, rgba8 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        NullRenderingAPI::UploadTexture(rgba8, width, height);
    }
    std::vector<std::uint8_t> Uploaded;
};

// The GUI host with only its texture table: its interpreter draws on the stand-in.
class TextureGui : public Orro::Orro3dGui {
  public:
    // Skips the normal setup, so a test may use the texture functions but not run frames. The
    // caller keeps the interpreter alive.
    explicit TextureGui(const std::shared_ptr<Orro::Interpreter>& interpreter) { mInterpreterWeak = interpreter; }
};

// Member order matters: the GUI is destroyed first, then the interpreter, and last the API that
// the interpreter was given by plain address.
class GuiTextures : public ::testing::Test {
  protected:
    GuiTextures() {
        // The tests search the call log, so logging has to be on before the first texture call.
        mApi.LogCalls = true;
        mInterpreter->SetRenderingApi(&mApi);
    }
    KeepingApi mApi;
    std::shared_ptr<Orro::Interpreter> mInterpreter = std::make_shared<Orro::Interpreter>();
    TextureGui mGui{mInterpreter};
};

TEST_F(GuiTextures, ALoadUploadsTintedTexelsAndRegistersTheSize) {
    // Eight bytes of 0xFF are four white 16-bit texels, so the uploaded colour is exactly the
    // tint.
    mGui.LoadGuiTexture("white", Texture(Orro::TextureType::RGBA16bpp, 2, 2, std::vector<std::uint8_t>(8, 0xFF)),
                        ImVec4(1.0f, 0.5f, 0.0f, 1.0f));
    ASSERT_TRUE(mGui.HasTexture("white"));
    // The tint multiplies each channel and the result is cut: 255 * 0.5 = 127.5 gives 127.
    EXPECT_EQ(mApi.Uploaded, (std::vector<std::uint8_t>{255, 127, 0, 255, 255, 127, 0, 255, 255, 127, 0, 255,
                                                        255, 127, 0, 255}));
    EXPECT_TRUE(mApi.Logged("SelectTexture 0 1"));
    EXPECT_TRUE(mApi.Logged("SetSamplerParameters 0 0 0 0"));
    EXPECT_TRUE(mApi.Logged("UploadTexture 2 2"));
    EXPECT_FLOAT_EQ(mGui.GetTextureSize("white").x, 2.0f);
    // Asking for an unknown name gives the empty id and does not fail.
    EXPECT_EQ(mGui.GetTextureByName("missing"), ImTextureID{});
}

TEST_F(GuiTextures, LoadingANameAgainDeletesItsOldTexture) {
    const auto texture = Texture(Orro::TextureType::Grayscale8bpp, 1, 1, {7});
    mGui.LoadGuiTexture("preview", texture, ImVec4(1, 1, 1, 1));
    mGui.LoadGuiTexture("preview", texture, ImVec4(1, 1, 1, 1));
    EXPECT_TRUE(mApi.Logged("DeleteTexture 1"));
    // The live texture must survive the reload; it goes when the name is unloaded.
    EXPECT_FALSE(mApi.Logged("DeleteTexture 2"));
    mGui.UnloadTexture("preview");
    EXPECT_TRUE(mApi.Logged("DeleteTexture 2"));
    EXPECT_FALSE(mGui.HasTexture("preview"));
}

// Three ways to be unusable share one warning: a resource of another class, a texture with 4 of
// the 1024 bytes it needs, and a null pointer.
TEST_F(GuiTextures, ANonTextureOrShortResourceIsRefusedWithAWarning) {
    const std::shared_ptr<Kit::IResource> notATexture = std::make_shared<Kit::GuiTexture>(nullptr);
    const std::shared_ptr<Kit::IResource> shortTexture =
        Texture(Orro::TextureType::RGBA32bpp, 16, 16, std::vector<std::uint8_t>(4));
    for (const auto& resource : {notATexture, shortTexture, std::shared_ptr<Kit::IResource>()}) {
        // A new capture per round keeps a warning from an earlier round from satisfying this one.
        KorvaneTest::LogCapture log;
        mGui.LoadGuiTexture("bad", resource, ImVec4(1, 1, 1, 1));
        EXPECT_TRUE(log.HasLine("warning", "ImGui::ResourceLoad: Attempting to load unsupported image type"));
        EXPECT_FALSE(mGui.HasTexture("bad"));
    }
    // The refusal comes before a texture is made, so nothing is left behind to free.
    EXPECT_EQ(mApi.CountOf("NewTexture"), 0u);
}

// The GUI host on a GUI library without platform or renderer: a fixed 1280 x 720 display.
class HeadlessOrroGui : public Orro::Orro3dGui {
  public:
    using Orro3dGui::Orro3dGui;
    void PlatformInit() override {}
    // With this flag Dear ImGui hands its font atlas over as texture requests in the draw data,
    // which RenderDrawData below has to answer.
    void RendererInit() override { ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasTextures; }
    void PlatformShutdown() override {}
    void RendererShutdown() override {}
    void RendererNewFrame() override {}
    // Dear ImGui needs a display size and a positive time step before a new frame starts; normally
    // the platform backend supplies both.
    void PlatformNewFrame() override {
        ImGui::GetIO().DisplaySize = ImVec2(1280.0f, 720.0f);
        ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    }
    // Plays the renderer's part in the texture protocol: a new texture gets an id, a texture to be
    // destroyed is marked destroyed, and other requests, such as updates, are marked as done.
    // Requests left unanswered would stay pending.
    void RenderDrawData(ImDrawData* data) override {
        for (ImTextureData* texture : *data->Textures) {
            if (texture->Status == ImTextureStatus_WantCreate) {
                texture->SetTexID(static_cast<ImTextureID>(texture->UniqueID));
            }
            texture->SetStatus(texture->Status == ImTextureStatus_WantDestroy ? ImTextureStatus_Destroyed
                                                                               : ImTextureStatus_OK);
        }
    }
    void UseInterpreter(const std::shared_ptr<Orro::Interpreter>& interpreter) { mInterpreterWeak = interpreter; }
};

class HeadlessGameView : public ::testing::Test {
  protected:
    // Components find each other through the context, so config, console variables, console and
    // resources are added before the window and the GUI start. The archive directory must exist
    // before the resource manager is pointed at it, and the GUI gets its context before Init.
    HeadlessGameView() {
        mContext->GetChildren().Add(mConfig);
        mContext->GetChildren().Add(mCvars);
        mContext->GetChildren().Add(mConsole);
        mConsole->Init(nlohmann::json::object());
        mContext->GetChildren().Add(mResources);
        std::filesystem::create_directories(mDir / "archive");
        mResources->Init({{"archivePaths", {(mDir / "archive").string()}}, {"validHashes", nlohmann::json::array()}});
        mContext->GetChildren().Add(mWindow);
        mWindow->Init(nlohmann::json::object());
        mGui->SetContext(mContext);
        mGui->Init(nlohmann::json::object());
        mGui->UseInterpreter(mInterpreter);
    }
    // The context holds the window and the resource manager too, so the first resets drop the
    // fixture's own references and the context's reset lets go of the rest. This happens while the
    // temporary directory and KIT_HOME still exist.
    ~HeadlessGameView() override {
        mWindow.reset();
        mGui.reset();
        mResources.reset();
        mContext.reset();
    }
    void Frame() {
        mGui->StartFrame();
        mGui->EndFrame();
    }

    // Members are built in this order: the directory first, then KIT_HOME pointing into it, then
    // the context and the config file path that rely on them.
    KorvaneTest::TempDir mDir;
    KorvaneTest::ScopedEnv mHome{"KIT_HOME", mDir.Path().string()};
    std::shared_ptr<Kit::Context> mContext = Kit::Context::CreateInstance("Korvane", "korvane");
    std::shared_ptr<Kit::Config> mConfig = std::make_shared<Kit::Config>((mDir / "korvane.cfg.json").string(), nullptr);
    std::shared_ptr<Kit::ConsoleVariable> mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
    std::shared_ptr<Kit::Console> mConsole = std::make_shared<Kit::Console>();
    std::shared_ptr<Kit::ThreadPool> mPool = std::make_shared<Kit::ThreadPool>(1);
    std::shared_ptr<Kit::ResourceManager> mResources = std::make_shared<Kit::ResourceManager>(mPool);
    std::shared_ptr<HeadlessOrroGui> mGui = std::make_shared<HeadlessOrroGui>();
    std::shared_ptr<KorvaneTest::FakeWindow> mWindow =
        std::make_shared<KorvaneTest::FakeWindow>(mGui, std::make_shared<Kit::MouseStateManager>(), mConfig);
    std::shared_ptr<Orro::Interpreter> mInterpreter = std::make_shared<Orro::Interpreter>();
};

TEST_F(HeadlessGameView, EachFrameSizesThePictureFromTheGameView) {
    // The multiplier is fixed at 1 so that the picture equals the 1280 x 720 display set in
    // PlatformNewFrame.
    mInterpreter->mResolutionMultiplier = 1.0f;
    Frame();
    EXPECT_EQ(mInterpreter->mPictureWidth, 1280u);
    EXPECT_EQ(mInterpreter->mPictureHeight, 720u);
    EXPECT_EQ(mInterpreter->mOutputWidth, 1280u);
    EXPECT_EQ(mInterpreter->mOutputHeight, 720u);
    EXPECT_EQ(mInterpreter->mPictureOffsetX, 0);
    EXPECT_EQ(mInterpreter->mPictureOffsetY, 0);

    // The mode is read again in each frame, so a changed console variable takes effect without
    // another Init.
    mCvars->SetInteger("gLowResMode", 2);
    Frame();
    EXPECT_EQ(mInterpreter->mPictureWidth, 426u);
    EXPECT_EQ(mInterpreter->mPictureHeight, 240u);
}

} // namespace
