// The start-up with the real render window on OpenGL, and the shader warm-up behind it.

#include "port/engine/EngineStartup.h"
#include "port/shader_warmup/ShaderWarmup.h"

#include "kit/core/Context.h"
#include "kit/utils/MessageBox.h"
#include "kit/window/gui/Gui.h"
#include "orro/backends/GfxRenderingAPIOGL.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "orro/Orro3dWindow.h"
#include "port/engine/SignalHandlers.h"
#include "support/Requirements.h"
#include "support/StartupRenderWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

namespace B = Orro::ShaderFeatureBits;

// Packs eight selectors into one id, four bits each, with the first argument lowest. Cycle(0, 0,
// 0, 1, 0, 0, 0, 1) sets bits 12 and 28 and gives 0x10001000. Nothing is masked, so an argument
// above 15 would spill into its neighbour's bits. Each value is widened to 64 bits before its
// shift.
constexpr std::uint64_t Cycle(int ca, int cb, int cc, int cd, int aa, int ab, int ac, int ad) {
    return std::uint64_t(ca) | std::uint64_t(cb) << 4 | std::uint64_t(cc) << 8 | std::uint64_t(cd) << 12 |
           std::uint64_t(aa) << 16 | std::uint64_t(ab) << 20 | std::uint64_t(ac) << 24 | std::uint64_t(ad) << 28;
}

// Produces one line of the list file: two ids of sixteen hex digits, zero-padded, with a space
// between. That is 34 characters with the newline, so the buffer of 64 has room to spare.
std::string ListLine(std::uint64_t id0, std::uint64_t id1) {
    char line[64];
    std::snprintf(line, sizeof line, "%016lx %016lx\n", static_cast<unsigned long>(id0),
                  static_cast<unsigned long>(id1));
    return line;
}

// Gives null both when the interpreter is gone and when the rendering API is another type. The
// result is a borrowed pointer: the shared_ptr taken here is released on return, so it is valid
// only while the window keeps its interpreter.
Orro::GfxRenderingAPIOGL* GlApi() {
    const std::shared_ptr<Orro::Interpreter> interpreter = Port_GetWindow()->GetInterpreterWeak().lock();
    return interpreter ? dynamic_cast<Orro::GfxRenderingAPIOGL*>(interpreter->GetRenderingApi()) : nullptr;
}

TEST(ShaderWarmupGl, WarmsUpBehindTheWindowOnceAndAnEmptyListDrawsNothing) {
    KORVANE_REQUIRE_DISPLAY();
    TempDir home;
    // The environment has to be in place before Init(). All of it points into the temporary
    // folder, which is declared first and so is destroyed after these guards.
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    ScopedEnv list("PORT_SHADER_LIST", (home / "shaders.txt").string());
    ScopedEnv trace("PORT_TRACE_SHADERS", "1");
    ScopedEnv backend("PORT_SAFE_MODE", "1"); // OpenGL whatever the machine offers
    Port::ResetShaderWarmupForTests();
    KorvaneTest::StartupRenderWindow startup;
    ASSERT_TRUE(Init());
    const auto& window = startup.Window;
    // The window opened on OpenGL as the ninth of the ten components.
    const auto children = Port::GetContext()->GetChildren().Get();
    ASSERT_EQ(children->size(), 10u);
    EXPECT_EQ((*children)[8], window);
    EXPECT_TRUE(window->IsRunning());
    EXPECT_EQ(window->GetWindowBackend(), Kit::WindowBackend::OpenGl);
    EXPECT_NE(window->GetGui()->GetGuiWindow("Gfx Debugger"), nullptr);
    Orro::GfxRenderingAPIOGL* api = GlApi();
    ASSERT_NE(api, nullptr);

    {
        SCOPED_TRACE("an empty list: no window, no frame");
        home.Write("shaders.txt", "# nothing yet\n");
        // The frame count is taken before the call, so an unchanged value shows that the warm-up
        // drew nothing.
        const std::uint64_t frames = Orro::GetStartOfFrameCount();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Port_ShaderWarmup());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Orro::GetStartOfFrameCount(), frames);
        EXPECT_EQ(err.find("startup warm-up complete"), std::string::npos) << err;
        EXPECT_EQ(Port_GetWindow()->GetGui()->GetGuiWindow("Shader warm-up"), nullptr);
    }

    // Sets all sixteen bits of the custom shader field in the second id, the value that these
    // three programs share.
    const std::uint64_t noCustom = 0xFFFFull << B::kCustomShaderShift;
    const std::uint64_t pairs[][2] = {
        {Cycle(0, 0, 0, 1, 0, 0, 0, 1), noCustom},
        {Cycle(8, 0, 1, 0, 8, 0, 1, 0), noCustom},
        {Cycle(8, 0, 1, 0, 0, 0, 0, 1), noCustom},
    };
    // Starts with a comment line, which adds no program: four lines in the file, three programs
    // expected. The text is kept to compare with the file at the end.
    std::string text = "#\n";
    for (const auto& pair : pairs) {
        text += ListLine(pair[0], pair[1]);
    }
    home.Write("shaders.txt", text);

    {
        SCOPED_TRACE("three programs are built while the window draws its warm-up screen");
        Port::ResetShaderWarmupForTests();
        // Built: compiled, or loaded from the program binary cache of this folder.
        const std::uint32_t built = api->CompiledProgramCount() + api->LoadedProgramCount();
        const std::uint64_t frames = Orro::GetStartOfFrameCount();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(Port_ShaderWarmup());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(api->CompiledProgramCount() + api->LoadedProgramCount() - built, 3u);
        EXPECT_GT(Orro::GetStartOfFrameCount(), frames);
        EXPECT_NE(err.find("[shader] warm-up: 3 programs (0 shipped, 3 from " + (home / "shaders.txt").string() +
                           ")\n"),
                  std::string::npos)
            << err;
        EXPECT_NE(err.find("[shader] startup warm-up complete; starting intro\n"), std::string::npos) << err;
        EXPECT_EQ(Port_GetWindow()->GetGui()->GetGuiWindow("Shader warm-up"), nullptr);
    }

    {
        SCOPED_TRACE("a second warm-up finds every program built");
        // Resets the warm-up's own state but leaves the API's programs alone, so an unchanged sum
        // means that the listed programs were reused.
        Port::ResetShaderWarmupForTests();
        const std::uint32_t built = api->CompiledProgramCount() + api->LoadedProgramCount();
        EXPECT_TRUE(Port_ShaderWarmup());
        EXPECT_EQ(api->CompiledProgramCount() + api->LoadedProgramCount(), built);
    }
    // Tracing is on through PORT_TRACE_SHADERS, yet the programs used were already listed, so the
    // file must still match byte for byte.
    EXPECT_EQ(home.Read("shaders.txt"), text) << "nothing new was recorded";

    Port::ResetShaderWarmupForTests();
}

} // namespace
