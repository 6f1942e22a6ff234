#pragma once

// Small drawing helpers the editor's pages share.

#include "port/save_editor/SaveEditorImpl.h"

#include "EditorStyle.h"

#include <imgui.h>

#include <cstdint>
#include <string>

namespace Port {

// Zantdex cells of caught and seen species.
inline constexpr std::uint32_t kColourCaught = 0x1F4D2C;
inline constexpr std::uint32_t kColourSeen = 0x3D3A1E;

// A plain button with its text in the destructive colour.
inline bool DestructiveButton(SaveEditor::Impl& editor, const char* label) {
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(kColourDestructive));
    const bool pressed = editor.Button(label, kColourButton, 0.0f, 0.0f);
    ImGui::PopStyleColor();
    return pressed;
}

// Wrapped text in a colour (the hint colour unless told otherwise).
inline void ColouredText(const std::string& text, std::uint32_t colour = kColourHint) {
    ImGui::PushStyleColor(ImGuiCol_Text, EditorColour(colour));
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

// A label in front of the controls of its row, which start at `column` (unscaled).
inline void ColumnLabel(const char* text, float column, float scale) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text);
    ImGui::SameLine(column * scale);
}

// A heading in the host's title font, the current font when it has none.
inline void Heading(SaveEditor::Impl& editor, const std::string& text) {
    const bool title = editor.PushTitleFont();
    ImGui::TextUnformatted(text.c_str());
    editor.PopTitleFont(title);
}

} // namespace Port
