// What the launcher's settings pages share: their card with its title, subtitle and rule, and the row
// of mutually exclusive buttons.

#include "port/launcher/LauncherWindow.h"

#include <imgui.h>

#include <algorithm>

namespace Port::Launcher {

// Gives the pages their common look and keeps nothing between frames. The card comes first on a
// page, since its filled panel would cover whatever was drawn there before. The combo style is a
// pair of calls around one combo, and the button row only reports a click, which the caller stores
// and passes back as the selection.
void LauncherWindow::PageCard(float top, float width, const char* title, const char* subtitle, float subtitleX) {
    const LauncherFonts& fonts = CurrentFonts();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    drawList->AddRectFilled(Snap(16.0f, top), Snap(16.0f + width, top + 366.0f), PackedColour(Palette::kPanel),
                            8.0f * mScale);
    drawList->AddRect(Snap(16.0f, top), Snap(16.0f + width, top + 366.0f), PackedColour(Palette::kChip),
                      8.0f * mScale, 0, 1.0f);
    Label(title, fonts.text, Palette::kText, 30.0f, top + 14.0f);
    Label(subtitle, fonts.small, Palette::kDimText, subtitleX, top + 15.0f);
    drawList->AddRectFilled(Snap(16.0f, top + 44.0f), Snap(16.0f + width, top + 45.0f), PackedColour(Palette::kChip));
}

void LauncherWindow::PushComboStyle(float x, float y, float width) {
    ImGui::SetCursorScreenPos(Snap(x, y));
    const float fontHeight = ImGui::GetFontSize();
    // ImGui makes the frame the font's height plus twice this padding: a font of 16 at scale 1
    // gets 5, for a frame of 26. A font taller than the frame gets 0, not a negative padding.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(8.0f * mScale, std::max((26.0f * mScale - fontHeight) / 2.0f, 0.0f)));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, Colour(Palette::kChip));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, Colour(Palette::kChipHovered));
    ImGui::PushStyleColor(ImGuiCol_Button, Colour(Palette::kChip));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, Colour(Palette::kChipHovered));
    ImGui::PushStyleColor(ImGuiCol_PopupBg, Colour(Palette::kPanel));
    ImGui::PushStyleColor(ImGuiCol_Header, Colour(Palette::kSelected));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, Colour(Palette::kChipHovered));
    ImGui::SetNextItemWidth(width * mScale);
}

// Seven is the number of colours PushComboStyle pushes; a colour added there must be counted here.
void LauncherWindow::PopComboStyle() {
    ImGui::PopStyleColor(7);
    ImGui::PopStyleVar();
}

// Returns the index clicked in this frame, or -1. A selection outside the labels highlights no
// button, and a click on the chosen one is reported too.
int LauncherWindow::ChoiceStrip(const char* id, const std::vector<const char*>& labels, int selected, float x,
                                float y, float w) {
    ImGui::PushID(id);
    int result = -1;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        ImGui::PushID(i);
        const bool chosen = i == selected;
        const std::uint32_t normal = chosen ? Palette::kSelected : Palette::kChip;
        const std::uint32_t hovered = chosen ? Palette::kSelected : Palette::kChipHovered;
        if (ColorButton(labels[static_cast<std::size_t>(i)], normal, hovered, x + static_cast<float>(i) * (w + 4.0f),
                        y, w, 26.0f)) {
            result = i;
        }
        ImGui::PopID();
    }
    ImGui::PopID();
    return result;
}

} // namespace Port::Launcher
