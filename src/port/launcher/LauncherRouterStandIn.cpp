// The handheld layout's page router and home screen, the header's tool buttons, the language prompt
// and the save editor's panel are not built yet. Their code replaces this file.

#include "port/launcher/LauncherWindow.h"

namespace Port::Launcher {

bool LauncherWindow::LanguagePromptNeeded() {
    return false;
}

void LauncherWindow::DrawLanguagePrompt() {}

void LauncherWindow::DrawHandheld() {
    DrawLaterPage("Handheld layout", 16.0f, 62.0f, DesignWidth() - 32.0f, 200.0f);
}

void LauncherWindow::ToolButtons() {}

void LauncherWindow::EditorPanel(float top, float width, float height) {
    DrawLaterPage("Save editor", 16.0f, top, width, height);
}

} // namespace Port::Launcher
