#pragma once

// The editor in a real window, hosted as the launcher hosts it: an SDL window with an OpenGL
// context, the GUI library's SDL3 and OpenGL 3 bindings, and SDL's virtual gamepad for the
// controller's confirm. Keys go in as SDL events; the mouse goes straight to the GUI library,
// because its SDL binding reads the X pointer while the window has the keyboard focus.

#include "EditorHost.h"

#include "support/GlWindow.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>
#include <SDL3/SDL.h>

#include <GL/gl.h>

#include <array>
#include <string>

namespace KorvaneTest {

class EditorWindowHost : public EditorHost {
  public:
    explicit EditorWindowHost(Port::SaveEditor& editor)
        : EditorHost(editor), mGl("Korvane save editor test", kWidth, kHeight) {
        if (!mGl.Ok()) {
            return;
        }
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        EXPECT_TRUE(SDL_InitSubSystem(SDL_INIT_GAMEPAD)) << SDL_GetError();
        SDL_VirtualJoystickDesc desc;
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = "Korvane test gamepad";
        mPadId = SDL_AttachVirtualJoystick(&desc);
        mPad = SDL_OpenGamepad(mPadId);
        EXPECT_NE(mPad, nullptr) << SDL_GetError();

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui_ImplSDL3_InitForOpenGL(mGl.Window, mGl.Context);
        ImGui_ImplOpenGL3_Init("#version 330");
    }

    ~EditorWindowHost() override {
        if (!mGl.Ok()) {
            return;
        }
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL3_Shutdown();
        ImGui::DestroyContext();
        if (mPad != nullptr) {
            SDL_CloseGamepad(mPad);
        }
        SDL_DetachVirtualJoystick(mPadId);
        SDL_QuitSubSystem(SDL_INIT_GAMEPAD);
    }

    bool Ok() const { return mGl.Ok(); }
    const std::string& Error() const { return mGl.Error; }

    // Presses a key with modifiers, as the window system would send it.
    void PressKey(SDL_Keycode key, SDL_Scancode scancode, SDL_Keymod mod = SDL_KMOD_NONE) {
        SendKey(key, scancode, mod, true);
        Frame();
        // Released together with its modifiers.
        SendKey(key, scancode, SDL_KMOD_NONE, false);
        Frame();
    }

    // Text typed into the item that has the keyboard focus.
    void Type(const char* text) {
        SDL_Event event{};
        event.type = SDL_EVENT_TEXT_INPUT;
        event.text.windowID = SDL_GetWindowID(mGl.Window);
        event.text.text = text;
        SDL_PushEvent(&event);
        // The GUI library may hand typed text to its widgets a frame later.
        Frames(2);
    }

    // The colour of a window pixel, counted from the top; the last frame's picture is in the back
    // buffer.
    std::array<int, 3> PixelAt(float x, float yFromTop) const {
        std::array<unsigned char, 4> pixel{};
        glReadPixels(static_cast<int>(x), kHeight - 1 - static_cast<int>(yFromTop), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixel.data());
        return {pixel[0], pixel[1], pixel[2]};
    }

  protected:
    bool PlatformNewFrame() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Other tests' windows on the same display take the focus now and then; the user here
            // keeps it, so that no key of the test is dropped with a focus change.
            if (event.type == SDL_EVENT_WINDOW_FOCUS_LOST || event.type == SDL_EVENT_WINDOW_FOCUS_GAINED) {
                continue;
            }
            ImGui_ImplSDL3_ProcessEvent(&event);
        }
        const bool confirm = mPad != nullptr && SDL_GetGamepadButton(mPad, SDL_GAMEPAD_BUTTON_SOUTH);
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        return confirm;
    }

    void PlatformRender() override {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
    }

    void SetConfirmButton(bool down) override {
        SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(mPad), SDL_GAMEPAD_BUTTON_SOUTH, down);
        SDL_UpdateJoysticks();
    }

  private:
    void SendKey(SDL_Keycode key, SDL_Scancode scancode, SDL_Keymod mod, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        event.key.windowID = SDL_GetWindowID(mGl.Window);
        event.key.key = key;
        event.key.scancode = scancode;
        event.key.mod = mod;
        event.key.down = down;
        SDL_PushEvent(&event);
    }

    GlWindow mGl;
    SDL_JoystickID mPadId = 0;
    SDL_Gamepad* mPad = nullptr;
};

} // namespace KorvaneTest
