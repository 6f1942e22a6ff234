// The launcher's cheats and enhancements pages come with the enhancements' own build; until then
// each says so in its place, and DrawLaterPageCard goes with them.

#include "port/launcher/LauncherWindow.h"

namespace Port::Launcher {

void LauncherWindow::CheatsPage(float top, float width) {
    DrawLaterPageCard("Cheats", mCheatsOpen, top, width);
}

void LauncherWindow::EnhancementsPage(float top, float width) {
    DrawLaterPageCard("Enhancements", mEnhancementsOpen, top, width);
}

} // namespace Port::Launcher
