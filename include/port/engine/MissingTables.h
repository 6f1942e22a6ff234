#pragma once

// A build without the generated tables of the game's data runs the game's code but can show no
// screen of it: the window would stay black for good. The start-up says so in the window (a notice
// over the game's picture that stays) as well as in the log, and then goes on as usual, so that
// boot scenes, scripted runs and the quit requests still work.

#include "port/runtime/GameTables.h"

namespace Kit {
class GameOverlay;
}

namespace Port {

// The notice's text.
extern const char kMissingTablesNotice[];

// Posts the notice on the overlay (when there is one) and logs it when the tables hold no overlay
// of the game; true when they were missing.
bool NoticeMissingTables(const GameTables& tables, Kit::GameOverlay* overlay);

// The notices the game's threads recorded since the last call (Port::NoticeForTheRun), posted and
// logged the same way: a scene whose tables this build lacks, a file set aside. Main thread; without
// an overlay they wait for the next call.
void PostPendingNotices(Kit::GameOverlay* overlay);

} // namespace Port
