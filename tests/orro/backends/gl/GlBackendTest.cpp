// Drives the OpenGL backend on a window and checks what it leaves behind: pixels read back from
// framebuffers, depth values, GL state, cached programs and error output. A shared fixture opens a
// debug context and holds the configuration; a test then calls Start to build the backend, picks a
// shader, binds a target, draws clip-space quads and compares the read-back in RGBA 5551. GL
// errors arrive through a debug callback into a shared list that teardown requires to be empty, so
// a wrong call fails a test even when the pixels match. The last test checks the pixel conversion
// alone, windowless.
#define GL_GLEXT_PROTOTYPES 1

#include "kit/config/Config.h"
#include "kit/config/ConsoleVariable.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "orro/shaders/ShaderFormula.h"
#include "orro/shaders/ShaderSource.h"
#include "support/LogCapture.h"
#include "support/Requirements.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace B = Orro::ShaderFeatureBits;
using Orro::GfxRenderingAPIOGL;

constexpr std::uint64_t kNoCustom = 0xFFFFull << B::kCustomShaderShift;

// Packs eight 4-bit selectors, the first in the lowest bits, so each must stay within 0 to 15 or
// it spills into its neighbour. The shade id below comes out as 0x10001000, the texel id as
// 0x01080108.
constexpr std::uint64_t Cycle(int ca, int cb, int cc, int cd, int aa, int ab, int ac, int ad) {
    return std::uint64_t(ca) | std::uint64_t(cb) << 4 | std::uint64_t(cc) << 8 | std::uint64_t(cd) << 12 |
           std::uint64_t(aa) << 16 | std::uint64_t(ab) << 20 | std::uint64_t(ac) << 24 | std::uint64_t(ad) << 28;
}

// Colour = shade (input 1): position 4 + input 3 floats.
constexpr std::uint64_t kShadeId0 = Cycle(0, 0, 0, 1, 0, 0, 0, 1);
// Colour = texel 0 x shade: position 4 + texture coordinate 2 + input 3 floats.
constexpr std::uint64_t kTexelId0 = Cycle(8, 0, 1, 0, 8, 0, 1, 0);

// Five bits each of red, green and blue from the top, then one alpha bit: red is 31 << 11 | 1 =
// 0xF801. Opaque black is therefore 0x0001, not 0.
constexpr std::uint16_t kRed5551 = 0xF801;
constexpr std::uint16_t kGreen5551 = 0x07C1;
constexpr std::uint16_t kBlue5551 = 0x003F;
constexpr std::uint16_t kWhite5551 = 0xFFFF;
constexpr std::uint16_t kBlack5551 = 0x0001;

// GL errors the driver reports while a test runs; each one fails the test unless it expects them.
std::vector<std::string> gGlErrors;
// Set around calls that are meant to fail; SetUp puts it back to false for the next test.
bool gErrorsExpected = false;

// Keeps messages of the error type and drops the rest, so performance hints or notes from a driver
// don't fail a test.
void GLAPIENTRY OnGlDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*) {
    if (type == GL_DEBUG_TYPE_ERROR && !gErrorsExpected) {
        gGlErrors.emplace_back(message);
    }
}

// A window with a debug compatibility context: the templates start "#version 110/130".
class CompatGlWindow {
  public:
    // On failure the reason goes into Error and mContext stays null, which Ok reports; the caller
    // has to check it before making GL calls.
    CompatGlWindow(int width, int height) {
        if (!SDL_Init(SDL_INIT_VIDEO)) {
            Error = SDL_GetError();
            return;
        }
        // SDL applies these attributes when the window and context are created, so they have to be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        mWindow = SDL_CreateWindow("OpenGL backend test", width, height, SDL_WINDOW_OPENGL);
        if (mWindow != nullptr) {
            mContext = SDL_GL_CreateContext(mWindow);
        }
        // Covers both failures: without a window no context was attempted, so the pointer is still
        // null.
        if (mContext == nullptr) {
            Error = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(mWindow, mContext);
        glEnable(GL_DEBUG_OUTPUT);
        // Synchronous output runs the callback inside the failing GL call, on the same thread. The
        // plain vector then needs no lock, and gErrorsExpected can be switched around a single
        // call.
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(OnGlDebugMessage, nullptr);
    }
    ~CompatGlWindow() {
        if (mContext != nullptr) {
            // The callback is taken off while the context still exists, then context, window and
            // SDL go in that order.
            glDebugMessageCallback(nullptr, nullptr);
            SDL_GL_DestroyContext(mContext);
        }
        if (mWindow != nullptr) {
            SDL_DestroyWindow(mWindow);
        }
        SDL_Quit();
    }
    bool Ok() const { return mContext != nullptr; }
    std::string Error;

  private:
    SDL_Window* mWindow = nullptr;
    SDL_GLContext mContext = nullptr;
};

// Vertex records of two triangles covering a clip-space rectangle.
std::vector<float> Quad(float x0, float y0, float x1, float y1, float z, const std::vector<float>& extra0,
                        const std::vector<float>& extra1 = {}) {
    std::vector<float> out;
    // The corners (x0, y0) and (x1, y1) appear twice, once for each triangle: six vertices in all.
    const float corners[6][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
    for (const auto& c : corners) {
        // With w = 1 the clip coordinates pass through the perspective divide unchanged, so z =
        // 0.25 lands at depth 0.25 / 2 + 0.5 = 0.625 in the default depth range.
        out.insert(out.end(), {c[0], c[1], z, 1.0f});
        // extra1: the values at x1 (texture coordinates), else the same everywhere.
        const std::vector<float>& e = (!extra1.empty() && c[0] == x1) ? extra1 : extra0;
        out.insert(out.end(), e.begin(), e.end());
    }
    return out;
}

// Fixture shared by the tests that need a context. The backend is not built in SetUp but in Start,
// so that a test can first set environment switches or choose user archive files.
class GlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KORVANE_REQUIRE_DISPLAY();
        // The backend keeps state outside its objects; it is reset here and again in TearDown so
        // that no test sees what another one left.
        Orro::ResetOpenGlBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::ResetShaderCacheTraceForTests();
        gGlErrors.clear();
        gErrorsExpected = false;
        mWindow = std::make_unique<CompatGlWindow>(kWindowW, kWindowH);
        ASSERT_TRUE(mWindow->Ok()) << mWindow->Error;
        mPool = std::make_shared<Kit::ThreadPool>(1);
        mConfig = std::make_shared<Kit::Config>((mHome / "settings.json").string(), nullptr);
        mCvars = std::make_shared<Kit::ConsoleVariable>(mConfig);
    }

    void TearDown() override {
        // The backend goes first, while its context is still there, and before the error list is
        // checked, so an error raised during its destruction counts as well.
        mApi.reset();
        EXPECT_TRUE(gGlErrors.empty()) << gGlErrors.front();
        mWindow.reset();
        mManager.reset();
        // TearDown also runs when SetUp stopped early, at the display requirement or the window
        // assertion, and then there is no pool yet.
        if (mPool) {
            mPool->GetThreadPool()->Wait();
        }
        Orro::ResetOpenGlBackendStateForTests();
        Orro::ResetShaderSourceStateForTests();
        Orro::ResetShaderCacheTraceForTests();
    }

    // userFiles: a user archive folder above the built-in one.
    void Start(const std::map<std::string, std::string>& userFiles = {}) {
        mManager = std::make_shared<Kit::ResourceManager>(mPool);
        Kit::RegisterBuiltInArchive(*mManager);
        std::filesystem::create_directories(mHome / "user");
        for (const auto& [path, text] : userFiles) {
            mHome.Write(std::filesystem::path("user") / path, text);
        }
        mManager->Init({{"archivePaths", nlohmann::json::array({(mHome / "user").string()})},
                        {"validHashes", nlohmann::json::array()}});
        mApi = std::make_unique<GfxRenderingAPIOGL>(mCvars, mManager);
        mApi->Init();
        // Framebuffer 0 is the window: one sample, stored bottom-up and not a render target,
        // unlike what Target asks for by default.
        mApi->UpdateFramebufferParameters(0, kWindowW, kWindowH, 1, false, false, true, true);
    }

    // A render target of its own, stored top-down as the interpreter's targets are.
    int Target(std::uint32_t w, std::uint32_t h, bool invertY = true, bool renderTarget = true) {
        // Storage parameters are set right after creation, with one sample; tests that want
        // multisampling call UpdateFramebufferParameters again on the same id.
        const int id = mApi->CreateFramebuffer();
        mApi->UpdateFramebufferParameters(id, w, h, 1, invertY, renderTarget, true, true);
        return id;
    }

    // Binds the framebuffer and opens viewport and scissor to its full size. Both are set on each
    // switch because the previous target may have been smaller or larger.
    void DrawTo(int fb, std::uint32_t w, std::uint32_t h) {
        mApi->StartDrawToFramebuffer(fb, 1.0f);
        mApi->SetViewport(0, 0, static_cast<int>(w), static_cast<int>(h));
        mApi->SetScissor(0, 0, static_cast<int>(w), static_cast<int>(h));
    }

    // The triangle count comes from the vertex size: a shade quad has 6 x 7 = 42 floats, and 42 /
    // (7 x 3) = 2. mFloats must match the loaded shader and must not be zero, so Use or a direct
    // assignment comes first.
    void Draw(const std::vector<float>& v) { mApi->DrawTriangles(v.data(), v.size(), v.size() / (GetFloats() * 3)); }
    std::size_t GetFloats() const { return static_cast<std::size_t>(mFloats); }
    // Loads the shader and takes its vertex size at once, since the count is asked for without
    // naming a program. Tests that load a shader by another route set mFloats themselves.
    void Use(std::uint64_t id0, std::uint64_t id1) {
        mApi->CreateAndLoadNewShader(id0, id1);
        mFloats = Orro::GetShaderVertexFloatCount();
    }

    std::vector<std::uint16_t> Read(int fb, std::uint32_t w, std::uint32_t h) {
        // Prefilled with a value that equals none of the colour constants, so a read that writes
        // nothing cannot pass for a picture.
        std::vector<std::uint16_t> out(static_cast<std::size_t>(w) * h, 0x1234);
        mApi->ReadFramebufferToCPU(fb, w, h, out.data());
        return out;
    }

    static constexpr int kWindowW = 64;
    static constexpr int kWindowH = 64;
    KorvaneTest::TempDir mHome;
    // Declared after mHome because members are built in order: the folder has to exist before its
    // path goes into the environment, and it outlives the variable.
    KorvaneTest::ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    KorvaneTest::LogCapture mLog;
    std::unique_ptr<CompatGlWindow> mWindow;
    std::shared_ptr<Kit::ThreadPool> mPool;
    std::shared_ptr<Kit::Config> mConfig;
    std::shared_ptr<Kit::ConsoleVariable> mCvars;
    std::shared_ptr<Kit::ResourceManager> mManager;
    std::unique_ptr<GfxRenderingAPIOGL> mApi;
    // Floats per vertex of the loaded shader; zero until Use or a test sets it.
    int mFloats = 0;
};

TEST_F(GlBackendTest, FillReadsBackAsRgba5551TopRowFirstOnBothStorageOrders) {
    Start();
    Use(kShadeId0, kNoCustom);
    ASSERT_EQ(mFloats, 7);
    // The same picture in both storage orders: the read-back must put the top row first whichever
    // way the framebuffer is stored.
    for (const bool invertY : {true, false}) {
        SCOPED_TRACE(invertY ? "top-down target" : "bottom-up framebuffer");
        const int fb = Target(16, 16, invertY);
        DrawTo(fb, 16, 16);
        mApi->ClearFramebuffer(true, true);
        // The interpreter negates y for top-down storage: the picture's upper half either way.
        Draw(Quad(-1, invertY ? -1.0f : 0.0f, 1, invertY ? 0.0f : 1.0f, 0, {1, 0, 0}));
        const auto px = Read(fb, 16, 16);
        EXPECT_EQ(px[0], kRed5551);
        // The last pixel of row 7 and the first of row 8 pin the edge of the half exactly; a
        // flipped read would swap the colours.
        EXPECT_EQ(px[7 * 16 + 15], kRed5551);
        EXPECT_EQ(px[8 * 16], kBlack5551);
        EXPECT_EQ(px[15 * 16 + 15], kBlack5551);
        EXPECT_EQ(mApi->GetClipParameters(), invertY ? Orro::kClipInvertY : 0);
    }
}

TEST_F(GlBackendTest, ATargetReadsBackWhileTheWindowIsBeingDrawn) {
    Start();
    Use(kShadeId0, kNoCustom);
    const int fb = Target(16, 16);
    DrawTo(fb, 16, 16);
    mApi->ClearFramebuffer(true, true);
    Draw(Quad(-1, -1, 1, 1, 0, {0, 1, 0}));
    // As a screenshot of the game's picture does after the frame went to the window; the window's
    // read buffer is put back once the window is bound again (the debug output fails the test).
    DrawTo(0, kWindowW, kWindowH);
    // Reads a framebuffer other than the bound one. The clear and read of the window that follow
    // show that drawing still goes to the window afterwards.
    EXPECT_EQ(Read(fb, 16, 16)[0], kGreen5551);
    mApi->ClearFramebuffer(true, true);
    EXPECT_EQ(Read(0, kWindowW, kWindowH)[0], kBlack5551);
}

TEST_F(GlBackendTest, WindowReadFillsTheLastScreenPictureInBgraOrder) {
    Start();
    Use(kShadeId0, kNoCustom);
    DrawTo(0, kWindowW, kWindowH);
    EXPECT_FALSE(mApi->ClearColorBuffer(1, 1, 1, 1)); // never on the window
    mApi->ClearFramebuffer(true, true);
    Draw(Quad(-1, 0, 1, 1, 0, {0, 0, 1}));
    const auto px = Read(0, kWindowW, kWindowH);
    EXPECT_EQ(px[0], kBlue5551);
    EXPECT_EQ(px[px.size() - 1], kBlack5551);
    auto& store = Orro::LastScreenPicture();
    // The stored picture has its own mutex, which is held for as long as its fields are read.
    std::lock_guard<std::mutex> lock(store.mutex);
    ASSERT_EQ(store.picture.width, kWindowW);
    ASSERT_EQ(store.picture.height, kWindowH);
    ASSERT_EQ(store.picture.bgra.size(), std::size_t(kWindowW * kWindowH * 4));
    EXPECT_EQ(store.picture.bgra[0], 255); // blue first
    EXPECT_EQ(store.picture.bgra[2], 0);
    EXPECT_EQ(store.picture.bgra[3], 255);
}

TEST_F(GlBackendTest, TexturedQuadSamplesTheUploadedTexelsAndReuploadsInPlace) {
    Start();
    // Two rows of two RGBA texels: red and green on top, blue and white below, so any swap of axes
    // or flip changes a corner.
    const std::uint8_t texels[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const std::uint32_t tex = mApi->NewTexture();
    mApi->SelectTexture(0, tex);
    mApi->UploadTexture(texels, 2, 2);
    mApi->UploadTexture(texels, 2, 2); // same size: updated in place
    mApi->UploadTexture(texels, 0, 2); // ignored
    mApi->SetSamplerParameters(0, false, 2, 2);
    Use(kTexelId0, kNoCustom);
    ASSERT_EQ(mFloats, 9);
    const int fb = Target(16, 16);
    DrawTo(fb, 16, 16);
    mApi->ClearFramebuffer(true, true);
    // Texture row 0 at the picture's top: clip y -1 is the top row of top-down storage.
    std::vector<float> v = Quad(-1, -1, 1, 1, 0, {0, 0, 1, 1, 1}, {1, 0, 1, 1, 1});
    // Quad varies its extra values along x only, so the vertical texture coordinate, float 5 of 9,
    // is filled in here from clip y, float 1: y = -1 gives 0 and y = 1 gives 1.
    for (std::size_t i = 0; i < v.size(); i += 9) {
        v[i + 5] = v[i + 1] < 0 ? 0.0f : 1.0f;
    }
    Draw(v);
    const auto px = Read(fb, 16, 16);
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[15], kGreen5551);
    EXPECT_EQ(px[15 * 16], kBlue5551);
    EXPECT_EQ(px[15 * 16 + 15], kWhite5551);
    mApi->DeleteTexture(tex);
}

TEST_F(GlBackendTest, DecalDrawsOverEqualDepthWhereAnOrdinaryDrawDoesNot) {
    Start();
    Use(kShadeId0, kNoCustom);
    const int fb = Target(16, 16);
    DrawTo(fb, 16, 16);
    mApi->ClearFramebuffer(true, true);
    mApi->SetDepthTestAndMask(true, true);
    // Sets the depth that the next two draws tie with: red over the whole target, then one half
    // for each comparison mode.
    Draw(Quad(-1, -1, 1, 1, 0.25f, {1, 0, 0}));
    Draw(Quad(-1, -1, 0, 1, 0.25f, {0, 1, 0})); // GL_LESS: the same depth fails
    mApi->SetZmodeDecal(true);
    Draw(Quad(0, -1, 1, 1, 0.25f, {0, 0, 1})); // GL_LEQUAL and an offset towards the viewer
    // Read from GL after the draw, so it shows the state the decal was really drawn with.
    GLint func = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    EXPECT_EQ(func, GL_LEQUAL);
    const auto px = Read(fb, 16, 16);
    // Column 2 lies in the left half, where the green draw was rejected; column 13 lies in the
    // right half, where the decal won.
    EXPECT_EQ(px[8 * 16 + 2], kRed5551);
    EXPECT_EQ(px[8 * 16 + 13], kBlue5551);
    // Depth: the far clear outside, 0.625 under the draws, two low bits cleared.
    const auto depths = mApi->GetPixelDepth(fb, {{2.0f, 8.0f}});
    ASSERT_EQ(depths.size(), 1u);
    // 0.625 x 65535 is about 40959, and clearing the two low bits gives 40956, hence the tolerance
    // of 8. The point lies in the left half, away from the decal and its offset.
    EXPECT_EQ(depths.begin()->second & 3, 0);
    EXPECT_NEAR(depths.begin()->second, 0.625 * 65535, 8);
}

TEST_F(GlBackendTest, DecalPolygonOffsetFollowsTheZFightingMode) {
    Start();
    Use(kShadeId0, kNoCustom);
    const int fb = Target(640, 480);
    struct Case {
        int mode;
        float factor;
    };
    // Modes 0, 1 and 2 each have their own factor, and 7 must behave like 0. The units stay at -2
    // in all four cases.
    for (const Case c : {Case{0, -2.0f}, Case{1, -4.0f}, Case{2, -4.8f}, Case{7, -2.0f}}) {
        SCOPED_TRACE(c.mode);
        mCvars->SetInteger("gZFightingMode", c.mode);
        DrawTo(fb, 640, 480);
        // Turning decal off and drawing first makes each mode start from a fresh switch-on instead
        // of the offset left by the case before.
        mApi->SetZmodeDecal(false);
        Draw(Quad(-1, -1, -0.9f, -0.9f, 0, {1, 1, 1}));
        mApi->SetZmodeDecal(true);
        Draw(Quad(-1, -1, -0.9f, -0.9f, 0, {1, 1, 1}));
        GLfloat factor = 0;
        GLfloat units = 0;
        glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor);
        glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units);
        EXPECT_FLOAT_EQ(factor, c.factor);
        EXPECT_FLOAT_EQ(units, -2.0f);
        EXPECT_TRUE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
    }
    mApi->SetZmodeDecal(false);
    // The draw comes before the check, as in the loop, so that the changed decal setting has been
    // through a draw.
    Draw(Quad(-1, -1, -0.9f, -0.9f, 0, {1, 1, 1}));
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_F(GlBackendTest, RenderTargetIsSampledIntoAnotherFramebuffer) {
    Start();
    Use(kShadeId0, kNoCustom);
    const int source = Target(8, 8);
    const int dest = Target(16, 16);
    DrawTo(source, 8, 8);
    // Green everywhere first, then red over the top half, so the sampled copy shows whether the
    // picture arrives the right way up.
    EXPECT_TRUE(mApi->ClearColorBuffer(0, 1, 0, 1));
    Draw(Quad(-1, -1, 1, 0, 0, {1, 0, 0})); // top half red
    // Switched only after the source is drawn: this shader takes 9 floats per vertex, and Draw
    // counts triangles with the current size.
    Use(kTexelId0, kNoCustom);
    mApi->SelectTextureFb(source);
    mApi->SetSamplerParameters(0, false, 2, 2);
    DrawTo(dest, 16, 16);
    std::vector<float> v = Quad(-1, -1, 1, 1, 0, {0, 0, 1, 1, 1}, {1, 0, 1, 1, 1});
    // As in the uploaded-texture test, the vertical coordinate follows clip y: the source's row 0
    // belongs at the destination's top.
    for (std::size_t i = 0; i < v.size(); i += 9) {
        v[i + 5] = v[i + 1] < 0 ? 0.0f : 1.0f;
    }
    Draw(v);
    const auto px = Read(dest, 16, 16);
    EXPECT_EQ(px[0], kRed5551);
    EXPECT_EQ(px[15 * 16 + 15], kGreen5551);
}

TEST_F(GlBackendTest, OnlyRenderTargetsAreClearedOnFirstUse) {
    Start();
    Use(kShadeId0, kNoCustom);
    // The two differ in the render-target flag alone, so a difference in clearing can come from
    // nothing else.
    const int target = Target(8, 8, true, true);
    const int plain = Target(8, 8, true, false);
    EXPECT_TRUE(mApi->AwaitsFirstUseClear(target));
    EXPECT_FALSE(mApi->AwaitsFirstUseClear(plain));
    std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    // Pixels written before the first draw must survive it on a plain framebuffer; a first-use
    // clear would turn them black.
    mApi->WriteFramebufferPixels(plain, 8, 8, white.data());
    DrawTo(plain, 8, 8);
    EXPECT_EQ(Read(plain, 8, 8)[0], kWhite5551);
    // Starting to draw is what carries out the pending clear: the flag is down right after it, and
    // the scissor test must be on again.
    DrawTo(target, 8, 8);
    EXPECT_FALSE(mApi->AwaitsFirstUseClear(target));
    EXPECT_EQ(Read(target, 8, 8)[0], kBlack5551);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
}

// Fills a 320 x 240 target white and resizes it; answers the read-back row through the middle.
struct ResizeCase {
    const char* name;
    std::uint32_t fromW, fromH, toW, toH;
    // Sets PORT_NO_RESIZE_KEEP for the case, which then expects the picture to be lost.
    bool keepSwitchOff;
    // Expected first and last white column of the middle row; -1: all black.
    int firstWhite, lastWhite;
};

class ResizeKeepTest : public GlBackendTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeKeepTest, KeepsThePictureFittedInFourThree) {
    const ResizeCase& c = GetParam();
    KorvaneTest::ScopedEnv noKeep("PORT_NO_RESIZE_KEEP",
                                  c.keepSwitchOff ? std::optional<std::string>("1") : std::nullopt);
    // SetUp reset the state before the switch was set; resetting again keeps a value remembered
    // from then from deciding this case.
    Orro::ResetOpenGlBackendStateForTests();
    Start();
    const int fb = Target(c.fromW, c.fromH);
    DrawTo(fb, c.fromW, c.fromH);
    mApi->ClearColorBuffer(1, 1, 1, 1);
    mApi->UpdateFramebufferParameters(fb, c.toW, c.toH, 1, true, true, true, true);
    // A target that kept its picture must not wait for a clear, or the next DrawTo would wipe it.
    // One that lost it must wait, and DrawTo then turns it black.
    EXPECT_EQ(mApi->AwaitsFirstUseClear(fb), c.firstWhite < 0);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    DrawTo(fb, c.toW, c.toH);
    const auto px = Read(fb, c.toW, c.toH);
    // One row is enough to find the side bars, as black columns can only be left and right of the
    // fitted picture.
    const std::uint16_t* row = &px[static_cast<std::size_t>(c.toH / 2) * c.toW];
    int first = -1;
    int last = -1;
    for (int x = 0; x < static_cast<int>(c.toW); ++x) {
        if (row[x] == kWhite5551) {
            // The first white column is recorded once while the last keeps moving; both stay -1 on
            // an all-black row, matching the expectation for a lost picture.
            first = first < 0 ? x : first;
            last = x;
        } else {
            EXPECT_EQ(row[x], kBlack5551) << x;
        }
    }
    EXPECT_EQ(first, c.firstWhite);
    EXPECT_EQ(last, c.lastWhite);
    if (c.firstWhite >= 0) {
        // With side bars the top left pixel lies in the left bar and is black; without them the
        // picture reaches the corner.
        EXPECT_EQ(px[0], c.firstWhite == 0 ? kWhite5551 : kBlack5551);
    }
}

// In "bars" a height of 480 gives a 4:3 picture 640 wide, leaving (854 - 640) / 2 = 107 columns on
// each side, so white runs from 107 to 746. "switchOff" repeats the sizes of "double", so the
// switch alone makes the difference. The names become part of the test names and must be
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Table, ResizeKeepTest,
                         ::testing::Values(ResizeCase{"double", 320, 240, 640, 480, false, 0, 639},
                                           ResizeCase{"bars", 320, 240, 854, 480, false, 107, 746},
                                           ResizeCase{"shrink", 320, 240, 160, 120, false, 0, 159},
                                           ResizeCase{"from1x1", 1, 1, 320, 240, false, -1, -1},
                                           ResizeCase{"switchOff", 320, 240, 640, 480, true, -1, -1}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GlBackendTest, StorageChangesOnlyWithSizeOrSamplesAndThePoolFreesLazily) {
    Start();
    const int a = Target(32, 32);
    // The name of the depth attachment serves as a mark: if the storage were made anew for
    // unchanged parameters, it could differ.
    const GLuint depthBefore = mApi->Framebuffer(a).attachedDepth;
    mApi->UpdateFramebufferParameters(a, 32, 32, 1, true, true, true, true);
    EXPECT_EQ(mApi->Framebuffer(a).attachedDepth, depthBefore);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < 4) {
        GTEST_SKIP() << "no 4x multisampling";
    }
    const int b = Target(32, 32);
    mApi->UpdateFramebufferParameters(a, 32, 32, 4, true, true, true, true);
    mApi->UpdateFramebufferParameters(b, 32, 32, 4, true, true, true, true);
    // Equal size and sample count share one pooled depth buffer, so two framebuffers add one
    // entry, not two.
    EXPECT_EQ(mApi->Framebuffer(a).attachedDepth, mApi->Framebuffer(b).attachedDepth);
    EXPECT_EQ(mApi->MsaaDepthPoolSize(), 1u);
    mApi->UpdateFramebufferParameters(a, 32, 32, 1, true, true, true, true);
    mApi->UpdateFramebufferParameters(b, 32, 32, 1, true, true, true, true);
    EXPECT_EQ(mApi->MsaaDepthPoolSize(), 1u); // released at the next request only
    // The new size needs its own entry while the unused 32 x 32 one is released in the same
    // request, so the pool still holds one.
    mApi->UpdateFramebufferParameters(a, 16, 16, 2, true, true, true, true);
    EXPECT_EQ(mApi->MsaaDepthPoolSize(), 1u);
    // Three depths off a multisampled framebuffer; the scissor and the current target stay.
    DrawTo(a, 16, 16);
    mApi->ClearFramebuffer(true, true);
    const auto depths = mApi->GetPixelDepth(a, {{1, 1}, {2, 2}, {3, 3}});
    ASSERT_EQ(depths.size(), 3u);
    for (const auto& [point, depth] : depths) {
        // The cleared far depth is 0xFFFF, and with the two low bits cleared it reads 0xFFFC.
        EXPECT_EQ(depth, 0xFFFC);
    }
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Reading depth must leave the framebuffer being drawn bound, or later draws would land
    // elsewhere.
    EXPECT_EQ(static_cast<GLuint>(bound), mApi->Framebuffer(a).fbo);
}

TEST_F(GlBackendTest, MultisampledCopyToAnotherSizeLeavesFramebufferTwoAlone) {
    GLint maxSamples = 1;
    Start();
    Use(kShadeId0, kNoCustom);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < 4) {
        GTEST_SKIP() << "no 4x multisampling";
    }
    const int one = Target(16, 16);
    // Takes no part in the copy. Its blue picture shows whether an intermediate step wrote into a
    // framebuffer that belongs to someone else.
    const int two = Target(16, 16);
    const int msaa = Target(32, 32);
    mApi->UpdateFramebufferParameters(msaa, 32, 32, 4, true, true, true, true);
    DrawTo(two, 16, 16);
    mApi->ClearColorBuffer(0, 0, 1, 1);
    DrawTo(msaa, 32, 32);
    mApi->ClearColorBuffer(1, 0, 0, 1);
    mApi->CopyFramebuffer(one, msaa, 0, 0, 32, 32, 0, 0, 16, 16);
    EXPECT_EQ(Read(one, 16, 16)[5], kRed5551);
    EXPECT_EQ(Read(two, 16, 16)[5], kBlue5551);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    // No framebuffer has id 99; the call must return without a GL error, which TearDown would
    // report.
    mApi->CopyFramebuffer(one, 99, 0, 0, 1, 1, 0, 0, 1, 1); // ignored
}

// Copies GL can only make from a resolved picture: a 4x source scaled in one direction, or mirrored
// (stored bottom-up into top-down). Unresolved, GL drops them with an error, which fails the test.
TEST_F(GlBackendTest, MultisampledCopiesThatScaleOrMirrorAreResolvedFirst) {
    struct Case {
        const char* what;
        std::uint32_t fromW, fromH;
        bool fromTopDown;
        std::uint32_t toW, toH;
    };
    const Case cases[] = {
        {"640 x 480 into 640 x 240", 640, 480, true, 640, 240},
        {"640 x 480 into 320 x 480", 640, 480, true, 320, 480},
        {"the same size, mirrored", 64, 64, false, 64, 64},
    };
    Start();
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (maxSamples < 4) {
        GTEST_SKIP() << "no 4x multisampling";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the last case the source is bottom-up while the destination is top-down by default,
        // so the copy has to flip although the sizes agree.
        const int source = Target(c.fromW, c.fromH, c.fromTopDown);
        mApi->UpdateFramebufferParameters(source, c.fromW, c.fromH, 4, c.fromTopDown, true, true, true);
        const int destination = Target(c.toW, c.toH);
        DrawTo(source, c.fromW, c.fromH);
        mApi->ClearColorBuffer(1, 0, 0, 1);
        mApi->CopyFramebuffer(destination, source, 0, 0, static_cast<int>(c.fromW), static_cast<int>(c.fromH),
                              0, 0, static_cast<int>(c.toW), static_cast<int>(c.toH));
        const auto px = Read(destination, c.toW, c.toH);
        // The first and last pixels are opposite corners: both red means the copy covered the
        // whole destination.
        EXPECT_EQ(px.front(), kRed5551);
        EXPECT_EQ(px.back(), kRed5551);
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        // Checked and emptied within the loop, so an error is reported under the trace of its own
        // case and not again later.
        EXPECT_TRUE(gGlErrors.empty()) << gGlErrors.front();
        gGlErrors.clear();
    }
}

TEST_F(GlBackendTest, ProgramCacheIsColdThenWarmAcrossBackends) {
    Start();
    mApi->CreateAndLoadNewShader(kShadeId0, kNoCustom);
    mApi->CreateAndLoadNewShader(kTexelId0, kNoCustom);
    const bool binaries = mApi->ProgramBinariesSupported();
    EXPECT_EQ(mApi->GetShaderCacheStatus(),
              std::string("program binary cache ") + (binaries ? "on" : "not supported by this driver") +
                  ": 0 loaded, 2 compiled");
    EXPECT_NE(mApi->LookupShader(kShadeId0, kNoCustom), nullptr);
    // An id that was never built gives null: a lookup does not compile.
    EXPECT_EQ(mApi->LookupShader(kShadeId0 + 1, kNoCustom), nullptr);
    std::uint8_t inputs = 0;
    bool used[2] = {};
    mApi->ShaderGetInfo(mApi->LookupShader(kTexelId0, kNoCustom), &inputs, used);
    EXPECT_EQ(inputs, 1);
    EXPECT_TRUE(used[0]);
    EXPECT_FALSE(used[1]);

    // A second launch on the same driver.
    mApi = std::make_unique<GfxRenderingAPIOGL>(mCvars, mManager);
    mApi->Init();
    mApi->UpdateFramebufferParameters(0, kWindowW, kWindowH, 1, false, false, true, true);
    mApi->CreateAndLoadNewShader(kShadeId0, kNoCustom);
    mApi->CreateAndLoadNewShader(kTexelId0, kNoCustom);
    // With binary support both programs must come from the cache and none from the compiler;
    // without it the counts are reversed.
    EXPECT_EQ(mApi->LoadedProgramCount(), binaries ? 2u : 0u);
    EXPECT_EQ(mApi->CompiledProgramCount(), binaries ? 0u : 2u);
    // A loaded program draws like a compiled one.
    mApi->LoadShader(mApi->LookupShader(kShadeId0, kNoCustom));
    // LoadShader bypasses Use, so the shade shader's size, 4 + 3 floats, is set by hand.
    mFloats = 7;
    const int fb = Target(8, 8);
    DrawTo(fb, 8, 8);
    Draw(Quad(-1, -1, 1, 1, 0, {0, 1, 0}));
    EXPECT_EQ(Read(fb, 8, 8)[0], kGreen5551);
}

TEST_F(GlBackendTest, ProgramThatFailsToCompileIsReportedAndItsDrawsSkipped) {
    // The template engine accepts it; the GLSL compiler does not.
    Start({{"shaders/opengl/default.shader.glsl",
            "@prism(type='fragment', name='broken', version='1', description='x', author='x')\n"
            "this is not GLSL\n"}});
    // Standard error is flushed before each switch of descriptor 2, so buffered text ends up on
    // the side it was written for.
    std::fflush(stderr);
    char path[] = "/tmp/glbackendXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Keeps the real standard error on a spare descriptor to be put back after the compile.
    const int saved = dup(2);
    dup2(fd, 2);
    gErrorsExpected = true; // the driver reports the compile failure as a debug message too
    Orro::ShaderProgram* program = mApi->CreateAndLoadNewShader(kShadeId0, kNoCustom);
    gErrorsExpected = false;
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(fd);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(path);
    // The checks wait until standard error is restored, so their own failure messages don't go
    // into the temporary file.
    ASSERT_NE(program, nullptr);
    // A failed program still gets an entry, so the caller has something to hold; its GL name of 0
    // marks it as not drawable.
    EXPECT_EQ(GfxRenderingAPIOGL::GlProgramOf(program), 0u);
    EXPECT_NE(text.str().find("error"), std::string::npos) << text.str();
    EXPECT_EQ(mApi->CompiledProgramCount(), 0u);
    const int fb = Target(8, 8);
    DrawTo(fb, 8, 8);
    mFloats = 7;
    Draw(Quad(-1, -1, 1, 1, 0, {0, 1, 0}));
    // DrawTo cleared the new target to black; green here would mean the draw had gone through.
    EXPECT_EQ(Read(fb, 8, 8)[0], kBlack5551);
}

TEST_F(GlBackendTest, GlCheckPrintsTheFirstTwentyErrorCodesOfTheProcess) {
    KorvaneTest::ScopedEnv check("PORT_GL_CHECK", "1");
    // The switch is set after SetUp, so the state is reset once more, before Start builds the
    // backend that is to follow it.
    Orro::ResetOpenGlBackendStateForTests();
    Start();
    gErrorsExpected = true;
    std::fflush(stderr);
    char path[] = "/tmp/glbackendXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const int saved = dup(2);
    dup2(fd, 2);
    // Drivers may keep only the first error until it is taken: one a frame over 25 frames.
    for (int frame = 0; frame < 25; ++frame) {
        // The bad call sits between the start and end of a frame, so each frame brings one new
        // error: 25 in all, five more than may be printed.
        mApi->StartFrame();
        glEnable(0xFFFF); // invalid enum
        mApi->EndFrame();
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(fd);
    gErrorsExpected = false;
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        // A search for the prefix at position 0 counts lines that begin with it and passes over
        // other output.
        if (line.rfind("[gl] error 0x", 0) == 0) {
            ++lines;
        }
    }
    std::remove(path);
    EXPECT_EQ(lines, 20) << lines;
    // Errors past the twentieth go unprinted but must still be taken from GL, or one would be
    // waiting here.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// 37 pixels make four groups of eight and a rest of five, so both the grouped and the single-pixel
// paths are compared with one-pixel calls.
TEST(GlReadBackConversion, EightAtATimeEqualsOneByOne) {
    std::vector<std::uint8_t> rgba(37 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    rgba[3] = 0; // transparent
    std::vector<std::uint16_t> whole(37);
    Orro::Detail::ConvertRgba8ToRgba5551(rgba.data(), 37, whole.data());
    for (std::size_t i = 0; i < 37; ++i) {
        std::uint16_t single = 0;
        Orro::Detail::ConvertRgba8ToRgba5551(&rgba[i * 4], 1, &single);
        EXPECT_EQ(whole[i], single) << i;
        const std::uint8_t* p = &rgba[i * 4];
        // The first pixel holds 11, 48, 85 and alpha 0: 1 << 11 | 6 << 6 | 10 << 1 = 0x0994. Any
        // alpha other than zero sets the low bit.
        EXPECT_EQ(single, (p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 | (p[3] != 0));
    }
    EXPECT_EQ(whole[0] & 1, 0);
}

} // namespace
