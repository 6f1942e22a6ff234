// The overlay windows in the real render window: created once, and the summary bars making both
// of the card models' frame buffers on their first frame and then drawing their rows over them,
// with the driver's debug output failing the test on any error.

#define GL_GLEXT_PROTOTYPES 1

#include "port/enhancements/Enhancements.h"
#include "port/enhancements/Exchange.h"
#include "port/enhancements/OverlayWindows.h"

#include "kit/window/gui/Gui.h"
#include "kit/window/gui/GuiWindow.h"
#include "orro/Orro3dWindow.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/DisplayCommand.h"
#include "orro/interpreter/Interpreter.h"
#include "port/engine/EngineStartup.h"
#include "support/Requirements.h"
#include "support/StartupRenderWindow.h"
#include "support/TempDir.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;

// Messages are gathered here and checked at the end of the test, because the callback runs inside
// whichever GL call caused them.
std::vector<std::string> gGlErrors;

void GLAPIENTRY OnGlDebugMessage(GLenum, GLenum type, GLuint, GLenum, GLsizei, const GLchar* message, const void*) {
    // Drivers also send performance hints and notices through this callback; only real errors are
    // kept.
    if (type == GL_DEBUG_TYPE_ERROR) {
        gGlErrors.emplace_back(message);
    }
}

// Six cards a side, every model ready, so that each row shows its cell of the side's frame buffer.
void PublishReadyCards() {
    auto snapshot = std::make_unique<SummaryBarsSnapshot>();
    std::memset(snapshot.get(), 0, sizeof *snapshot);
    snapshot->viewer = 0;
    for (int side = 0; side < 2; ++side) {
        snapshot->sides[side].cardCount = 6;
        for (int i = 0; i < 6; ++i) {
            TrackedCard& card = snapshot->sides[side].cards[i];
            card.hp = 20;
            card.maxHp = 40;
            card.level = 50;
            card.status = 1;
            card.moves[0] = 1;
            std::strcpy(snapshot->names[side][i], "CARD");
            // Longer than its box on purpose, so the row has to go through the narrowing and
            // clipping of box text in the real window as well.
            std::strcpy(snapshot->moveNames[side][i][0], "A MOVE NAME TOO LONG FOR ITS BOX");
            std::strcpy(snapshot->itemNames[side][i], "ITEM");
            snapshot->modelReady[side][i] = 1;
            snapshot->gender[side][i] = 2;
        }
    }
    Enh_PublishSummaryBars(snapshot.get());
}

// The windows' frames in the render window the start-up makes with the config in `home`.
// `afterInit` runs once the window exists.
void DrawBarsInRenderWindow(const KorvaneTest::TempDir& home, const char* backend,
                            const std::function<void()>& afterInit) {
    // Reset at the start as well as at the end, since a failed ASSERT leaves this function early
    // and skips the end. Such a return leaves only this helper; the calling test goes on and can
    // still undo its own changes.
    Port::Enhancements::ResetOverlayWindowsForTests();
    Port::Enhancements::ResetSnapshotsForTests();
    // Both variables are in place before the start-up window is made, and being declared before it
    // they are restored only after it is destroyed.
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    ScopedEnv bars("PORT_SUMMARY_BARS", "1");
    KorvaneTest::StartupRenderWindow startup;
    ASSERT_TRUE(Init());
    afterInit();
    const std::shared_ptr<Kit::Gui> gui = startup.Window->GetGui();
    Port::Enhancements::CreateWindows(gui);
    const std::shared_ptr<Kit::GuiWindow> summary = gui->GetGuiWindow("Summary bars");
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->IsVisible());
    EXPECT_NE(gui->GetGuiWindow("Trainer memory"), nullptr);
    EXPECT_NE(gui->GetGuiWindow("Trial Cup seed"), nullptr);
    Port::Enhancements::CreateWindows(gui);
    EXPECT_EQ(gui->GetGuiWindow("Summary bars"), summary) << "a second call adds nothing";

    Orro::DisplayCommand guiOnly[1] = {{0xDF000000u, 0}};
    // This helper has published no cards yet, so the frame buffers checked next are made by the
    // first frame itself and do not wait for a snapshot.
    startup.Window->DrawFrame(guiOnly, {});
    const std::int32_t first = Enh_GetSummaryBarsTarget(0);
    const std::int32_t second = Enh_GetSummaryBarsTarget(1);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    for (int frame = 0; frame < 3; ++frame) {
        // Published anew before each frame because the bars ignore a snapshot that has grown too
        // old, and a slow frame in a real window could outlast it.
        PublishReadyCards();
        startup.Window->DrawFrame(guiOnly, {});
    }
    EXPECT_EQ(Enh_GetSummaryBarsTarget(0), first) << "made once";
    // This is the name the bars give their ImGui window, different from the "Summary bars" under
    // which the GUI registers them.
    const ImGuiWindow* drawn = ImGui::FindWindowByName("##summarybars");
    ASSERT_NE(drawn, nullptr) << "the bars drew nothing";
    Orro::GfxRenderingAPI* api = startup.Window->GetInterpreterWeak().lock()->GetRenderingApi();
    EXPECT_STREQ(api->GetName(), backend);
    const auto cell = static_cast<ImTextureID>(api->GetFramebufferTextureId(first));
    // ImGui can leave commands without elements in a draw list; those draw nothing, so they don't
    // count as a shown cell.
    const bool cellsShown = std::any_of(drawn->DrawList->CmdBuffer.begin(), drawn->DrawList->CmdBuffer.end(),
                                        [cell](const ImDrawCmd& c) { return c.ElemCount != 0 && c.GetTexID() == cell; });
    EXPECT_TRUE(cellsShown) << "the rows show their cells of the side's frame buffer";
    Port::Enhancements::ResetSnapshotsForTests();
    Port::Enhancements::ResetOverlayWindowsForTests();
}

// Wide enough for both columns of bars beside the 4:3 picture.
std::string WideWindowConfig(int backend) {
    // At a height of 400 the 4:3 picture is about 533 wide, which leaves some 233 on each side,
    // well over the 0.18 * 400 = 72 the bars need.
    return R"({"Window": {"Width": 1000, "Height": 400, "Fullscreen": {"Enabled": false}, "Backend": {"Id": )" +
           std::to_string(backend) + "}}}";
}

TEST(OverlayWindowsGl, TheWindowsAreAddedOnceAndTheBarsDrawOverTheirFrameBuffers) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::TempDir home;
    home.Write("korvane.cfg.json", WideWindowConfig(2));
    gGlErrors.clear();
    // Video first, so the debug context flag set here is not reset when the window starts it.
    ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    // SDL applies context attributes when a context is created, so the flag must be set before the
    // helper makes the window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_DEBUG_FLAG);
    {
        ScopedEnv backend("PORT_SAFE_MODE", "1");
        DrawBarsInRenderWindow(home, "OpenGL", [] {
            glEnable(GL_DEBUG_OUTPUT);
            // Synchronous output makes the driver call back on the thread of the GL call and
            // before that call returns, so the vector needs no lock and holds every error by the
            // time the test looks.
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            glDebugMessageCallback(OnGlDebugMessage, nullptr);
        });
    }
    // Balances the SDL_InitSubSystem above; SDL counts the starts of a subsystem.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // GoogleTest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty vector.
    EXPECT_TRUE(gGlErrors.empty()) << gGlErrors.front();
}

TEST(OverlayWindowsVulkan, TheBarsDrawOverTheirFrameBuffersWithoutValidationErrors) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::TempDir home;
    KorvaneTest::TempDir layerLog;
    home.Write("korvane.cfg.json", WideWindowConfig(4));
    // The layer reads its settings when it is loaded, so all three variables are set before the
    // helper starts Vulkan.
    ScopedEnv validation("PORT_VK_VALIDATION", "1");
    ScopedEnv layerAction("VK_KHRONOS_VALIDATION_DEBUG_ACTION", "VK_DBG_LAYER_ACTION_LOG_MSG");
    ScopedEnv layerFlags("VK_KHRONOS_VALIDATION_REPORT_FLAGS", "error");
    // The layer reports on standard output; keep it aside to look through afterwards.
    std::fflush(stdout);
    // Keeps a second descriptor for the real output, the only way back once descriptor 1 has been
    // pointed at the file.
    const int savedStdout = dup(STDOUT_FILENO);
    const int file = open((layerLog.Path() / "layer.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    // Descriptor 1 keeps the file open by itself, so this one is no longer needed.
    close(file);
    DrawBarsInRenderWindow(home, "Vulkan", [] {});
    // Text still in the stdio buffer has to reach the file before the descriptor is switched back,
    // or it would be missing from the search below.
    std::fflush(stdout);
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    std::ifstream in(layerLog.Path() / "layer.txt");
    const std::string reported{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Repeats the captured text on the real output, so a failing run still shows what the layer
    // said.
    std::fputs(reported.c_str(), stdout);
    EXPECT_EQ(reported.find("Validation Error"), std::string::npos) << "the validation layer reported errors";
}

} // namespace
