#pragma once

// A series game of computers as the mode meets it: the front end loads the default rosters, makes
// every player a computer and asks for the game, then ends the mode once the series game is over;
// the quiz breaks the tie with the answer given. The dispatcher reaches the library's roster reset
// and series tally through their console addresses in its overlay. The default species and the
// addresses stay set until ClearMgSeriesScript.

#include "ScriptedOverlays.h"

#include <cstdint>

namespace KorvaneTest {

void ScriptMgComputerSeries(ScriptedOverlays& overlays, std::uint8_t game, std::uint8_t quizAnswer, bool& quizRan);
void ClearMgSeriesScript();

} // namespace KorvaneTest
