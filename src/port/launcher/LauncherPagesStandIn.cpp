// The launcher's pages not built yet: each says so in its place. Their code replaces the lines here,
// page by page; DrawLaterPage and DrawLaterPageCard go with the last of their callers. The cheats and
// enhancements pages come with the enhancements' own build.

#include "port/launcher/LauncherWindow.h"

#include <string>

namespace Port::Launcher {

namespace {
constexpr float kPageHeight = 366.0f;
}

void LauncherWindow::CheatsPage(float top, float width) {
    DrawLaterPageCard("Cheats", mCheatsOpen, top, width);
}

void LauncherWindow::ControlsPage(float top, float width) {
    DrawLaterPage("Players and controllers", 16.0f, top, width, kPageHeight);
}

void LauncherWindow::EnhancementsPage(float top, float width) {
    DrawLaterPageCard("Enhancements", mEnhancementsOpen, top, width);
}

} // namespace Port::Launcher
