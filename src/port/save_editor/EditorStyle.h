#pragma once

// The editor's colours (24-bit RGB, drawn opaque) and its layout helpers.

#include <imgui.h>

#include <cstdint>

namespace Port {

inline constexpr std::uint32_t kColourPanel = 0x1A1F27;
// Panel outline, table header, separator and the normal button fill.
inline constexpr std::uint32_t kColourButton = 0x2A313C;
inline constexpr std::uint32_t kColourButtonHovered = 0x353D4A;
// The current section or choice, the prompt's accept button, selectable rows.
inline constexpr std::uint32_t kColourAccent = 0x23406B;
// Save while there are unsaved changes; the toast.
inline constexpr std::uint32_t kColourConfirm = 0x2EA043;
inline constexpr std::uint32_t kColourWarning = 0xD29922;
inline constexpr std::uint32_t kColourHint = 0x8B95A3;
inline constexpr std::uint32_t kColourError = 0xE5484D;
// The text of a button that deletes a whole team or run.
inline constexpr std::uint32_t kColourDestructive = 0xFF8A8D;
inline constexpr std::uint32_t kColourInput = 0x12161D;
inline constexpr std::uint32_t kColourInputHovered = 0x0E1117;

inline ImVec4 EditorColour(std::uint32_t rgb) {
    return ImVec4(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                  static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
                  1.0f);
}

inline ImU32 EditorColourU32(std::uint32_t rgb) {
    return ImGui::ColorConvertFloat4ToU32(EditorColour(rgb));
}

// The editor's child windows share the host window's keyboard navigation, so that Tab and the
// arrows go from the header through the section list into the page and its panes, and back.
inline constexpr ImGuiChildFlags kSharedNavigation = ImGuiChildFlags_NavFlattened;

// Whether an item this many pixels wide still fits on the line behind the last item.
inline bool FitsOnLine(float width) {
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    return ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + width <= right;
}

} // namespace Port
