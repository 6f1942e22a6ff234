/*
 * Reports problems to the log and as overlay notifications meant to last the whole run.
 */
#include "port/engine/MissingTables.h"

#include "kit/log/Log.h"
#include "kit/window/gui/GameOverlay.h"
#include "port/runtime/PlayerNotices.h"

#include <cstdio>

namespace Port {

namespace {

// Long enough to stay for the whole run: the overlay takes 0.05 from it each frame.
constexpr float kForTheRun = 1.0e7f;

} // namespace

const char kMissingTablesNotice[] =
    "This build of Korvane has no tables of the game's data,\n"
    "so no screen of the game can be shown: see \"Not done yet\" in the README.";

bool NoticeMissingTables(const GameTables& tables, Kit::GameOverlay* overlay) {
    // Zero fragments marks a build without tables; Port_Main ignores the result and enters its
    // loop either way.
    if (tables.fragmentCount != 0) {
        return false;
    }
    KIT_LOG_ERROR("{}", kMissingTablesNotice);
    std::fprintf(stderr, "%s\n", kMissingTablesNotice);
    if (overlay != nullptr) {
        overlay->PostNotification(kForTheRun, true, "%s", kMissingTablesNotice);
    }
    return true;
}

void PostPendingNotices(Kit::GameOverlay* overlay) {
    // Leaving before TakeNotices means that without an overlay the notices are neither taken nor
    // logged here.
    if (overlay == nullptr) {
        return;
    }
    for (const std::string& text : TakeNotices()) {
        KIT_LOG_ERROR("{}", text);
        // The text goes in as an argument, so a percent sign in it is not read as a format.
        overlay->PostNotification(kForTheRun, true, "%s", text.c_str());
    }
}

} // namespace Port
