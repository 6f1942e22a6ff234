#pragma once

// The editor without a window: the GUI library on its own, with keys, typed text and the pad's
// confirm handed straight to it. What it cannot show is pixels; everything else the window host
// does, it does in any test process.

#include "EditorHost.h"

#include "support/HeadlessImGui.h"

#include <imgui.h>

namespace KorvaneTest {

class EditorHeadlessHost : public EditorHost {
  public:
    explicit EditorHeadlessHost(Port::SaveEditor& editor)
        : EditorHost(editor), mGui(ImVec2(static_cast<float>(kWidth), static_cast<float>(kHeight))) {}

    // Presses a key (with Ctrl held when asked) for one frame and releases it in the next.
    void PressKey(ImGuiKey key, bool ctrl = false) {
        mGui.MakeCurrent();
        ImGuiIO& io = ImGui::GetIO();
        if (ctrl) {
            io.AddKeyEvent(ImGuiMod_Ctrl, true);
        }
        io.AddKeyEvent(key, true);
        Frame();
        io.AddKeyEvent(key, false);
        if (ctrl) {
            io.AddKeyEvent(ImGuiMod_Ctrl, false);
        }
        Frame();
    }

    // Text typed into the item that has the keyboard focus.
    void Type(const char* text) {
        mGui.MakeCurrent();
        ImGui::GetIO().AddInputCharactersUTF8(text);
        Frames(2);
    }

    // Typed into the item, then Enter.
    void Enter(const char* text) {
        Type(text);
        PressKey(ImGuiKey_Enter);
    }

  protected:
    bool PlatformNewFrame() override {
        mGui.MakeCurrent();
        return mConfirm;
    }
    void PlatformRender() override { HeadlessImGui::AcceptTextures(); }
    void SetConfirmButton(bool down) override { mConfirm = down; }

  private:
    HeadlessImGui mGui;
    bool mConfirm = false;
};

} // namespace KorvaneTest
