#pragma once

// The editor in a real window, hosted as the launcher hosts it: an SDL window with an OpenGL
// context, the GUI library's SDL3 and OpenGL 3 bindings, one full-window panel the editor draws
// into, and a host context whose focus hook plays the launcher's controller navigation: it answers
// true for the item the test put the focus on when the virtual gamepad's confirm button went down.
// Keys go in as SDL events; the mouse goes straight to the GUI library, because its SDL binding
// reads the X pointer while the window has the keyboard focus.

#include "port/save_editor/SaveEditor.h"

#include "support/GlWindow.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>
#include <imgui_internal.h>
#include <SDL3/SDL.h>

#include <GL/gl.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {

class EditorWindowHost {
  public:
    static constexpr int kWidth = 1060;
    static constexpr int kHeight = 560;
    // The launcher's desktop panel.
    static constexpr ImVec2 kPanelMin{16.0f, 58.0f};
    static constexpr ImVec2 kPanelMax{16.0f + 1028.0f, 58.0f + 482.0f};

    explicit EditorWindowHost(Port::SaveEditor& editor)
        : mEditor(editor), mGl("Korvane save editor test", kWidth, kHeight) {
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

        Host.focusHook = [this] { return Hook(); };
        Host.markDefaultFocus = [this] { mMarkNext = true; };
        Host.focusReset = [this] { ++FocusResets; };
    }

    ~EditorWindowHost() {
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

    EditorWindowHost(const EditorWindowHost&) = delete;
    EditorWindowHost& operator=(const EditorWindowHost&) = delete;

    bool Ok() const { return mGl.Ok(); }
    const std::string& Error() const { return mGl.Error; }

    // Draws one frame and leaves its picture in the back buffer.
    void Frame() {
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
        mConfirmEdge = confirm && !mConfirmHeld;
        mConfirmHeld = confirm;

        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.AddMousePosEvent(mMouse.x, mMouse.y);
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, mMouseDown);
        ImGui::NewFrame();

        Items.clear();
        Defaults.clear();
        mMarkNext = false;
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##launcher", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings);
        mEditor.Draw(Host, kPanelMin, kPanelMax);
        ImGui::End();
        ImGui::Render();

        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Whether the focus hook saw an item of this label last frame (in the id scope it was drawn in),
    // and where the n-th of them lay.
    bool Has(const std::string& label) const { return Items.count(label) > 0; }
    ImRect RectOf(const std::string& label, std::size_t n = 0) const {
        const auto it = Items.find(label);
        EXPECT_TRUE(it != Items.end() && n < it->second.size()) << label << " was not drawn";
        return it == Items.end() || n >= it->second.size() ? ImRect() : it->second[n];
    }

    // Moves the mouse over the item and clicks it, one frame for each step, then moves it away.
    void Click(const std::string& label, std::size_t n = 0) {
        Frame();
        const ImRect rect = RectOf(label, n);
        mMouse = ImVec2((rect.Min.x + rect.Max.x) / 2.0f, (rect.Min.y + rect.Max.y) / 2.0f);
        Frame();
        mMouseDown = true;
        Frame();
        mMouseDown = false;
        Frame();
        mMouse = ImVec2(1.0f, 1.0f);
    }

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

    // Puts the launcher's controller focus on an item and presses the pad's confirm button.
    void PadConfirm(const std::string& label) {
        mFocusLabel = label;
        SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(mPad), SDL_GAMEPAD_BUTTON_SOUTH, true);
        SDL_UpdateJoysticks();
        Frame();
        SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(mPad), SDL_GAMEPAD_BUTTON_SOUTH, false);
        SDL_UpdateJoysticks();
        Frame();
        mFocusLabel.clear();
    }

    // The colour of a window pixel, counted from the top.
    std::array<int, 3> PixelAt(float x, float yFromTop) const {
        std::array<unsigned char, 4> pixel{};
        glReadPixels(static_cast<int>(x), kHeight - 1 - static_cast<int>(yFromTop), 1, 1, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixel.data());
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Labels the focus hook looks for, and the items it found this frame.
    std::vector<std::string> Watched;
    std::map<std::string, std::vector<ImRect>> Items;
    // Labels of the items drawn right after a mark-default-focus.
    std::vector<std::string> Defaults;
    Port::SaveEditor::HostContext Host;
    int FocusResets = 0;
    int HookCalls = 0;

  private:
    bool Hook() {
        ++HookCalls;
        const ImGuiID id = ImGui::GetItemID();
        bool focused = false;
        for (const std::string& label : Watched) {
            if (ImGui::GetID(label.c_str()) == id) {
                Items[label].emplace_back(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                if (mMarkNext) {
                    Defaults.push_back(label);
                }
                focused = focused || label == mFocusLabel;
            }
        }
        mMarkNext = false;
        return focused && mConfirmEdge;
    }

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

    Port::SaveEditor& mEditor;
    GlWindow mGl;
    SDL_JoystickID mPadId = 0;
    SDL_Gamepad* mPad = nullptr;
    bool mConfirmHeld = false;
    bool mConfirmEdge = false;
    bool mMarkNext = false;
    std::string mFocusLabel;
    ImVec2 mMouse{1.0f, 1.0f};
    bool mMouseDown = false;
};

} // namespace KorvaneTest
