#pragma once

// The launcher's side of the editor in tests: each frame draws the editor into one full-window
// panel with a host context whose focus hook plays the launcher's controller navigation: it notes
// where the items of the watched labels were drawn and answers true for the item the test put the
// focus on, in the frame the pad's confirm button went down. The mouse goes straight to the GUI
// library. What drives the frame (a real window, or none) is the subclass's.

#include "port/save_editor/SaveEditor.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace KorvaneTest {

class EditorHost {
  public:
    static constexpr int kWidth = 1060;
    static constexpr int kHeight = 560;
    // The launcher's desktop panel.
    static constexpr ImVec2 kPanelMin{16.0f, 58.0f};
    static constexpr ImVec2 kPanelMax{16.0f + 1028.0f, 58.0f + 482.0f};

    explicit EditorHost(Port::SaveEditor& editor) : mEditor(editor) {
        Host.focusHook = [this] { return Hook(); };
        Host.markDefaultFocus = [this] { mMarkNext = true; };
        Host.focusReset = [this] { ++FocusResets; };
    }
    virtual ~EditorHost() = default;
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // Draws one frame.
    void Frame() {
        const bool confirm = PlatformNewFrame();
        mConfirmEdge = confirm && !mConfirmHeld;
        mConfirmHeld = confirm;
        ImGuiIO& io = ImGui::GetIO();
        io.AddMousePosEvent(mMouse.x, mMouse.y);
        io.AddMouseButtonEvent(ImGuiMouseButton_Left, mMouseDown);
        ImGui::NewFrame();

        Items.clear();
        DisabledItems.clear();
        Defaults.clear();
        mMarkNext = false;
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("##launcher", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings);
        if (CaptureText) {
            ImGui::LogToBuffer();
        }
        mEditor.Draw(Host, kPanelMin, kPanelMax);
        if (CaptureText) {
            Text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
        }
        ImGui::End();
        ImGui::Render();
        PlatformRender();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    // Whether the focus hook saw an item of this label last frame (in the id scope it was drawn in),
    // and where the n-th of them lay.
    bool Has(const std::string& label) const { return Items.count(label) > 0; }
    // Whether an item of this label was drawn disabled last frame.
    bool Disabled(const std::string& label) const { return DisabledItems.count(label) > 0; }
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

    // Puts the launcher's controller focus on an item and presses the pad's confirm button.
    void PadConfirm(const std::string& label) {
        mFocusLabel = label;
        SetConfirmButton(true);
        Frame();
        SetConfirmButton(false);
        Frame();
        mFocusLabel.clear();
    }

    // Whether the text a frame shows reads the way it should. The GUI library's log takes it down
    // (buttons in brackets) and draws items it would otherwise clip, so only tests that read the
    // text turn it on.
    bool Shows(const std::string& text) const { return Text.find(text) != std::string::npos; }
    bool CaptureText = false;
    std::string Text;

    // Labels the focus hook looks for ("scope::label" for one in a named scope), and the items it
    // found this frame.
    std::vector<std::string> Watched;
    std::map<std::string, std::vector<ImRect>> Items;
    std::set<std::string> DisabledItems;
    // Labels of the items drawn right after a mark-default-focus.
    std::vector<std::string> Defaults;
    Port::SaveEditor::HostContext Host;
    int FocusResets = 0;
    int HookCalls = 0;

  protected:
    // Starts the GUI library's frame on the platform's side; whether the pad's confirm is held.
    virtual bool PlatformNewFrame() = 0;
    // After the GUI library's Render.
    virtual void PlatformRender() = 0;
    virtual void SetConfirmButton(bool down) = 0;

  private:
    // A label names an item in the id scope it was drawn in; "level::##n" names the "##n" drawn in
    // the scope "level", and "row::#2::Off" the "Off" in the number scope 2 inside "row".
    static bool Names(const std::string& path, ImGuiID id) {
        std::vector<std::string> parts;
        for (std::size_t at = 0;;) {
            const std::size_t next = path.find("::", at);
            parts.push_back(path.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos) {
                break;
            }
            at = next + 2;
        }
        if (ImGui::GetID(parts.back().c_str()) != id) {
            return false;
        }
        const ImVector<ImGuiID>& stack = ImGui::GetCurrentWindow()->IDStack;
        int top = stack.Size - 1;
        for (std::size_t i = parts.size() - 1; i-- > 0; --top) {
            if (top < 1) {
                return false;
            }
            const std::string& part = parts[i];
            const bool number = part.size() > 1 && part[0] == '#' && part[1] != '#';
            const int n = number ? std::stoi(part.substr(1)) : 0;
            if (stack[top] != (number ? ImHashData(&n, sizeof n, stack[top - 1])
                                      : ImHashStr(part.c_str(), 0, stack[top - 1]))) {
                return false;
            }
        }
        return true;
    }

    bool Hook() {
        ++HookCalls;
        const ImGuiID id = ImGui::GetItemID();
        bool focused = false;
        for (const std::string& label : Watched) {
            if (Names(label, id)) {
                Items[label].emplace_back(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
                if ((ImGui::GetCurrentContext()->LastItemData.ItemFlags & ImGuiItemFlags_Disabled) != 0) {
                    DisabledItems.insert(label);
                }
                if (mMarkNext) {
                    Defaults.push_back(label);
                }
                focused = focused || label == mFocusLabel;
            }
        }
        mMarkNext = false;
        return focused && mConfirmEdge;
    }

    Port::SaveEditor& mEditor;
    bool mConfirmHeld = false;
    bool mConfirmEdge = false;
    bool mMarkNext = false;
    std::string mFocusLabel;
    ImVec2 mMouse{1.0f, 1.0f};
    bool mMouseDown = false;
};

} // namespace KorvaneTest
