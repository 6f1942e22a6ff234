// The launcher's enhancements page comes with the enhancements' own build; until then it says so in
// its place, and DrawLaterPageCard goes with it.

#include "port/launcher/LauncherWindow.h"

namespace Port::Launcher {

void LauncherWindow::EnhancementsPage(float top, float width) {
    DrawLaterPageCard("Enhancements", mEnhancementsOpen, top, width);
}

} // namespace Port::Launcher
