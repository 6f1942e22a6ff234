// The launcher's fonts, widgets with their gamepad navigation and file dialog, and the bottom bar
// are not built yet: the launcher draws with the GUI's own font, no dialog ever finishes, and the
// bar's place says how to start the game instead. Their code replaces this file.

#include "port/launcher/Launcher.h"
#include "port/launcher/LauncherWindow.h"

namespace Port::Launcher {

void BuildFontSet() {}

const std::vector<FontSetEntry>& FontSet() {
    static const std::vector<FontSetEntry> sNone;
    return sNone;
}

void EnsureFonts() {}

bool LauncherWindow::PollFileDialog() {
    return false;
}

void LauncherWindow::NavStep() {}

void LauncherWindow::NavFinish() {}

void LauncherWindow::BottomBar(float /*width*/) {
    ImGui::GetWindowDrawList()->AddText(
        ImGui::GetFont(), kTextFontSize * mScale, Snap(16.0f, DesignHeight() - 40.0f), IM_COL32(0x8B, 0x95, 0xA3, 0xFF),
        "Choosing the ROM and PLAY are not in this build of the launcher yet: start korvane with the ROM's path.");
}

} // namespace Port::Launcher
