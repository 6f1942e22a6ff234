// The small widgets every page of the editor shares, and the host's focus hooks behind them. Every
// clickable widget asks the host's focus hook right after it is drawn, so that a controller, which
// has no click, can press it.
#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <imgui_internal.h>

#include <utility>

namespace Port {

namespace {

constexpr float kTitleFontSize = 20.0f;

} // namespace

bool SaveEditor::Impl::FocusHook() {
    if (!mCtx->focusHook) {
        return false;
    }
    const bool activated = mCtx->focusHook();
    // The hook still sees the item, so the host's navigation keeps its order; a disabled item only
    // does not act on it.
    return activated && (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0;
}

void SaveEditor::Impl::MarkDefaultFocus() {
    if (mCtx->markDefaultFocus) {
        mCtx->markDefaultFocus();
    }
}

void SaveEditor::Impl::FocusReset() {
    if (mCtx->focusReset) {
        mCtx->focusReset();
    }
}

bool SaveEditor::Impl::PushTitleFont() {
    if (mCtx->titleFont == nullptr) {
        return false;
    }
    ImGui::PushFont(mCtx->titleFont, kTitleFontSize * Scale());
    return true;
}

void SaveEditor::Impl::PopTitleFont(bool pushed) {
    if (pushed) {
        ImGui::PopFont();
    }
}

bool SaveEditor::Impl::CardButton(const char* id, ImVec2 size) {
    // A card is a control like any button: the keyboard reaches it and shows its ring on it.
    const bool clicked = ImGui::InvisibleButton(id, size, ImGuiButtonFlags_EnableNav);
    const ImGuiID cardId = ImGui::GetItemID();
    if (mRefocusCard && cardId == mCardPressed) {
        mRefocusCard = false;
        ImGui::FocusItem();
    }
    const bool hovered = ImGui::IsItemHovered();
    const bool pressed = FocusHook() || clicked;
    if (pressed) {
        mCardPressed = cardId;
    }
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRectFilled(
        min, max, EditorColourU32(hovered ? kColourButtonHovered : kColourButton), 6.0f * Scale());
    ImGui::RenderNavCursor(ImRect(min, max), cardId);
    return pressed;
}

bool SaveEditor::Impl::Button(const char* label, std::uint32_t colour, float width, float height) {
    ImGui::PushStyleColor(ImGuiCol_Button, EditorColour(colour));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                          EditorColour(colour == kColourButton ? kColourButtonHovered : colour));
    const ImVec2 size(width > 0.0f ? width * Scale() : 0.0f,
                      (height > 0.0f ? height : RowHeight()) * Scale());
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor(2);
    const bool activated = FocusHook();
    return clicked || activated;
}

int SaveEditor::Impl::ChoiceRow(const char* id, const std::vector<std::string>& labels, int current,
                                float width) {
    int clicked = -1;
    ImGui::PushID(id);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float pixels =
            width > 0.0f ? width * Scale() : ImGui::CalcTextSize(labels[i].c_str()).x + 16.0f * Scale();
        if (i > 0 && FitsOnLine(pixels)) {
            ImGui::SameLine();
        }
        ImGui::PushID(static_cast<int>(i));
        const std::uint32_t colour = static_cast<int>(i) == current ? kColourAccent : kColourButton;
        if (Button(labels[i].c_str(), colour, pixels / Scale(), 0.0f)) {
            clicked = static_cast<int>(i);
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    return clicked;
}

void SaveEditor::Impl::PickerButton(const char* id, const std::string& currentLabel,
                                    const std::function<void()>& action, float width) {
    ImGui::PushID(id);
    const std::string label = currentLabel + "  v";
    const bool clicked =
        ImGui::Button(label.c_str(), ImVec2(width > 0.0f ? width * Scale() : 0.0f, RowHeight() * Scale()));
    if (FocusHook() || clicked) {
        action();
    }
    ImGui::PopID();
}

void SaveEditor::Impl::OpenPicker(const std::string& title, std::vector<Choice> choices, int current,
                                  std::function<void(int)> onPick) {
    PickerState picker;
    picker.title = title;
    picker.choices = std::move(choices);
    picker.current = current;
    picker.onPick = std::move(onPick);
    mPicker = std::move(picker);
    FocusReset();
}

} // namespace Port
