#pragma once

// What the player is told over the game's picture, from any thread, for the rest of the run: a part
// of the game's data this build has no tables for, a damaged file that was set aside. Each text is
// told once a run. The threads that find them only record them; the main loop posts them on the
// window's overlay.

#include <string>
#include <vector>

namespace Port {

// Records the notice, unless the same text was recorded before in this run.
void NoticeForTheRun(const std::string& text);
// The notice for a part of the game whose tables this build lacks, in the words of the start-up's
// notice for a build without any: "This build of Korvane has no tables of <part>, so <effect>: see
// "Not done yet" in the README."
void NoticeMissingPart(const std::string& part, const std::string& effect);
// The notices recorded since the last call, oldest first.
std::vector<std::string> TakeNotices();
// Nothing recorded, nothing told yet.
void ResetNoticesForTests();

} // namespace Port
