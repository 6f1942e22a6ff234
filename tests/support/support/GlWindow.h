#pragma once

#include <SDL3/SDL.h>

#include <string>

namespace KorvaneTest {

// An SDL window with a current OpenGL 3.3 core context, for tests that draw with
// the GUI library's OpenGL renderer. SDL's video starts with it and quits after it; check Ok() first.
class GlWindow {
  public:
    GlWindow(const char* title, int width, int height) {
        if (!SDL_Init(SDL_INIT_VIDEO)) {
            Error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        Window = SDL_CreateWindow(title, width, height, SDL_WINDOW_OPENGL);
        if (Window != nullptr) {
            Context = SDL_GL_CreateContext(Window);
        }
        if (Context == nullptr) {
            Error = SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(Window, Context);
    }
    ~GlWindow() {
        if (Context != nullptr) {
            SDL_GL_DestroyContext(Context);
        }
        if (Window != nullptr) {
            SDL_DestroyWindow(Window);
        }
        SDL_Quit();
    }
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool Ok() const { return Context != nullptr; }

    SDL_Window* Window = nullptr;
    SDL_GLContext Context = nullptr;
    std::string Error;
};

} // namespace KorvaneTest
