/*
 * Renders three frames of the GUI host into a real SDL window through OpenGL and then judges the
 * picture by single pixels. SdlOpenGlGui forwards the host's platform and renderer hooks to the
 * ImGui SDL3 and OpenGL 3 backends and paints the game view in one flat colour, so the colour of a
 * pixel tells which layer covers it. The test creates the GL window first and keeps host and
 * harness in an inner scope, so they are gone before the context their backends were started with.
 */
#include "kit/window/gui/Gui.h"

#include "support/GlWindow.h"
#include "support/GuiHarness.h"
#include "support/Requirements.h"
#include "TestWindows.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>
#include <SDL3/SDL.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;
using KorvaneTest::RecordingWindow;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr ImU32 kGamePicture = IM_COL32(200, 40, 40, 255);

// A GUI host on a real SDL window with an OpenGL context, through the library's SDL3 platform and
// OpenGL 3 renderer bindings. The game's picture is a flat colour filling the game view.
class SdlOpenGlGui : public KorvaneTest::HeadlessGui {
  public:
    // Both handles are borrowed: nothing in this class destroys them, so the window and context
    // must outlive the host.
    SdlOpenGlGui(SDL_Window* window, SDL_GLContext context) : mSdlWindow(window), mGlContext(context) {}

    // The result is kept because the ImGui backends assert when they are shut down without having
    // been started; PlatformShutdown and RendererShutdown test these flags, and clear them so that
    // a second call does nothing.
    void PlatformInit() override { mPlatform = ImGui_ImplSDL3_InitForOpenGL(mSdlWindow, mGlContext); }
    void RendererInit() override { mRenderer = ImGui_ImplOpenGL3_Init("#version 330"); }
    void PlatformShutdown() override {
        if (mPlatform) {
            ImGui_ImplSDL3_Shutdown();
            mPlatform = false;
        }
    }
    void RendererShutdown() override {
        if (mRenderer) {
            ImGui_ImplOpenGL3_Shutdown();
            mRenderer = false;
        }
    }
    void PlatformNewFrame() override { ImGui_ImplSDL3_NewFrame(); }
    void RendererNewFrame() override { ImGui_ImplOpenGL3_NewFrame(); }
    void BeginGameView() override {
        // The window begun here stays open until DrawGameView calls ImGui::End, so the two hooks
        // must run as a pair, with the game view's content between them.
        BeginMainGameWindow();
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        // AddRectFilled takes two opposite corners in screen coordinates, not a corner and a size,
        // hence the sum.
        ImGui::GetWindowDrawList()->AddRectFilled(pos, ImVec2(pos.x + size.x, pos.y + size.y), kGamePicture);
    }
    void DrawGameView() override { ImGui::End(); }
    void RenderDrawData(ImDrawData* data) override { ImGui_ImplOpenGL3_RenderDrawData(data); }

    bool mPlatform = false;
    bool mRenderer = false;

  private:
    SDL_Window* mSdlWindow;
    SDL_GLContext mGlContext;
};

// Draws the main window's menu bar.
class MenuBarWindow : public RecordingWindow {
  public:
    explicit MenuBarWindow(std::vector<std::string>& log) : RecordingWindow(log, "", true, "Menu Bar") {}
    void Draw() override {
        // No window is begun here: BeginMenuBar adds to the window that is current when the host
        // calls Draw. EndMenuBar and EndMenu may be called only when their Begin returned true.
        if (IsVisible() && ImGui::BeginMenuBar()) {
            if (ImGui::BeginMenu("Settings")) {
                ImGui::EndMenu();
            }
            ImGui::EndMenuBar();
        }
    }
};

std::array<unsigned char, 4> PixelAt(int x, int yFromTop) {
    std::array<unsigned char, 4> pixel{};
    // OpenGL counts rows from the bottom, the callers from the top. Row 470 from the top is read
    // as 480 - 1 - 470 = 9.
    glReadPixels(x, kHeight - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

// Where KORVANE_TEST_PICTURES names a folder, the frame is kept there as a PPM picture to look at.
void KeepPicture(const char* name) {
    const char* folder = std::getenv("KORVANE_TEST_PICTURES");
    if (folder == nullptr || *folder == '\0') {
        return;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    // Rows are packed without padding, so that row * kWidth * 3 below is the true offset whatever
    // the width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    // The last row in memory is the top of the picture and PPM wants the top first, so writing
    // starts at row 479, byte 479 * 640 * 3 = 919680.
    for (int row = kHeight - 1; row >= 0; --row) {
        out.write(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(row) * kWidth * 3,
                  kWidth * 3);
    }
}

} // namespace

TEST(GuiOpenGl, AFrameShowsTheMainWindowTheGameViewAndTheWindowTable) {
    KORVANE_REQUIRE_DISPLAY();
    KorvaneTest::GlWindow gl("Korvane GUI test", kWidth, kHeight);
    ASSERT_TRUE(gl.Ok()) << gl.Error;
    {
        std::vector<std::string> log;
        auto gui = std::make_shared<SdlOpenGlGui>(gl.Window, gl.Context);
        GuiHarness harness(nullptr, gui);
        harness.Gui->SetMenuBar(std::make_shared<MenuBarWindow>(log));
        auto tools =
            std::make_shared<RecordingWindow>(log, "gToolsOpen", true, "Tools", ImVec2(220.0f, 120.0f));
        tools->Action = [](RecordingWindow&) {
            // Together with the size of 220 by 120 this places the window over x 380 to 600 and y
            // 300 to 420, which holds the pixel (480, 380) checked at the end.
            ImGui::SetWindowPos(ImVec2(380.0f, 300.0f), ImGuiCond_Always);
            ImGui::TextUnformatted("\xef\x80\x93 Tools"); // U+F013, an icon of the merged font
        };
        harness.Gui->AddGuiWindow(tools);
        harness.Init();
        ASSERT_TRUE(gui->mPlatform);
        ASSERT_TRUE(gui->mRenderer);

        for (int frame = 0; frame < 3; ++frame) {
            SDL_Event event;
            // The queue is emptied before StartFrame, so the new frame already sees this round's
            // input.
            while (SDL_PollEvent(&event)) {
                ImGui_ImplSDL3_ProcessEvent(&event);
            }
            harness.Gui->StartFrame();
            glViewport(0, 0, kWidth, kHeight);
            // Blue occurs in neither the game picture nor the expected menu bar, so a spot that
            // the GUI leaves undrawn gives itself away.
            glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            harness.Gui->EndFrame();
        }
        glFinish();
        KeepPicture("gui_frame");

        // The dock area starts right under the menu bar, so its y position is the bar's height.
        const float barHeight = harness.Gui->GetMainDockPos().y;
        EXPECT_GT(barHeight, 0.0f);
        EXPECT_EQ(harness.Gui->GetMainDockSize().x, static_cast<float>(kWidth));
        // The game view fills everything under the menu bar, the tool window lies over it.
        const auto game = PixelAt(10, kHeight - 10);
        // A difference of 2 per channel is let through for rounding in the frame buffer.
        EXPECT_NEAR(game[0], 200, 2);
        EXPECT_NEAR(game[1], 40, 2);
        EXPECT_NEAR(game[2], 40, 2);
        // Five pixels from the right edge is far from the one menu at the left, so the bar's
        // background is read and not its text.
        const auto bar = PixelAt(kWidth - 5, static_cast<int>(barHeight / 2));
        EXPECT_NE(bar, game);
        EXPECT_NE(bar[2], 255); // not the clear colour: the menu bar is drawn
        const auto toolWindow = PixelAt(480, 380);
        EXPECT_NE(toolWindow, game);
        EXPECT_GT(ImGui::GetDrawData()->CmdListsCount, 1);
    }
}
