#pragma once

// A series game of computers as the mode meets it: the front end loads the default rosters, makes
// every player a computer and asks for the game, then ends the mode once the series game is over;
// the quiz breaks the tie with the answer given. The computers play at the level given (-1 leaves the
// session's). The dispatcher reaches the library's roster reset and series tally through their
// console addresses in its overlay. The default species and the addresses stay set until
// ClearMgSeriesScript.

#include "ScriptedOverlays.h"

#include <cstdint>

namespace KorvaneTest {

void ScriptMgComputerSeries(ScriptedOverlays& overlays, std::uint8_t game, std::uint8_t quizAnswer, bool& quizRan,
                            std::int32_t level = -1);
void ClearMgSeriesScript();
// After such a series game without a leader: the quiz ran, and the one win was credited to the
// creature of the player it named, nobody else's.
void ExpectSeriesWinCreditedTo(bool quizRan, std::int32_t player);

} // namespace KorvaneTest
