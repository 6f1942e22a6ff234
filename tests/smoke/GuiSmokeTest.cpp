/*
 * Opens an SDL window with an OpenGL 3.3 core context, runs two ImGui frames and checks both the
 * draw data and one pixel read back from the framebuffer. SDL supplies the window and context, and
 * the two ImGui backends connect ImGui to them. The setup is undone in reverse order at the end.
 */
#include "support/Requirements.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>

#include <GL/gl.h>

#include <array>

TEST(GuiSmoke, OpenGlWindowDrawsAnImGuiFrame) {
    KORVANE_REQUIRE_DISPLAY();
    ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("smoke", 320, 240, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    ASSERT_NE(gl, nullptr) << SDL_GetError();
    SDL_GL_MakeCurrent(window, gl);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // A null file name stops ImGui from loading or saving window layout, so no earlier run affects
    // this one.
    ImGui::GetIO().IniFilename = nullptr;
    ASSERT_TRUE(ImGui_ImplSDL3_InitForOpenGL(window, gl));
    ASSERT_TRUE(ImGui_ImplOpenGL3_Init("#version 330"));

    // A new window is laid out on its first frame and drawn from the second.
    for (int frame = 0; frame < 2; ++frame) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        ImGui::NewFrame();
        // ImGui measures from the top-left corner, so the window covers nothing left of x = 100.
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::Begin("Smoke");
        ImGui::TextUnformatted("hello");
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);

    glViewport(0, 0, 320, 240);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();

    // The bottom-left corner lies outside the ImGui window, so it keeps the clear colour.
    std::array<unsigned char, 4> pixel{};
    // OpenGL counts rows from the bottom, so (2, 2) is near the bottom-left corner.
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    // A channel is stored as its value times 255: 0.25 gives 63.75, 0.5 gives 127.5 and 0.75 gives
    // 191.25. The tolerance of 1 allows for either rounding.
    EXPECT_NEAR(pixel[0], 64, 1);
    EXPECT_NEAR(pixel[1], 128, 1);
    EXPECT_NEAR(pixel[2], 191, 1);
    EXPECT_STRNE(reinterpret_cast<const char*>(glGetString(GL_RENDERER)), nullptr);

    // The OpenGL backend deletes its GL objects here, so the GL context must still exist and be
    // current.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DestroyContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
