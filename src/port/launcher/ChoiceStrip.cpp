// The launcher's row of mutually exclusive buttons, used by its settings pages.

#include "port/launcher/LauncherWindow.h"

#include <imgui.h>

namespace Port::Launcher {

// Draws one button per label in a row, each w wide with a gap of 4, and returns the index clicked
// in this frame or -1 when none was. It stores nothing: the caller keeps the choice and passes it
// back as selected.
int LauncherWindow::ChoiceStrip(const char* id, const std::vector<const char*>& labels, int selected, float x,
                                float y, float w) {
    ImGui::PushID(id);
    int result = -1;
    for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        ImGui::PushID(i);
        const bool chosen = i == selected;
        const std::uint32_t normal = chosen ? Palette::kSelected : Palette::kChip;
        // The chosen button keeps one colour, hovered or not.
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
