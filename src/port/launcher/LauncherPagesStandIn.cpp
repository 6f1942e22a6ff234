// The launcher's pages and the Cartlink cards are not built yet: each says so in its place. Their
// code replaces the lines here, page by page; DrawLaterPage and DrawLaterPageCard go with the last
// of their callers. The cheats and enhancements pages come with the enhancements' own build.

#include "port/launcher/LauncherWindow.h"

#include <string>

namespace Port::Launcher {

namespace {
constexpr float kPageHeight = 366.0f;
}

void LauncherWindow::FilesHelpPage(float top, float width, float height) {
    DrawLaterPage("Files & help", 16.0f, top, width, height);
}

void LauncherWindow::ProgressPage(float top, float width) {
    DrawLaterPage("Progress", 16.0f, top, width, kPageHeight);
}

void LauncherWindow::CheatsPage(float top, float width) {
    DrawLaterPageCard("Cheats", mCheatsOpen, top, width);
}

void LauncherWindow::EnhancementsPage(float top, float width) {
    DrawLaterPageCard("Enhancements", mEnhancementsOpen, top, width);
}

void LauncherWindow::GraphicsPage(float top, float width) {
    DrawLaterPage("Graphics", 16.0f, top, width, kPageHeight);
}

void LauncherWindow::SoundPage(float top, float width) {
    DrawLaterPage("Sound", 16.0f, top, width, kPageHeight);
}

void LauncherWindow::CartlinkCard(int slot, float x, float y, float width) {
    const std::string title = "Player " + std::to_string(slot + 1) + " Cartlink";
    DrawLaterPage(title.c_str(), x, y, width, kPageHeight);
}

} // namespace Port::Launcher
