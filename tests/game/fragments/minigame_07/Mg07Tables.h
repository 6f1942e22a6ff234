#pragma once

// A synthetic table set for mini-game 7, installed while the object lives and the empty data given
// back after: two kind records (every kind moves at 6 to 8 from x 300 to 900 over a depth of 400,
// but kinds 3 and 4, which stand at x 0 to 199 with speed 0), one shadow record, question tables
// of one base kind per round (0, 10, 3, 8; round 5's pool kinds 0 to 14), the game's words with the
// parade base 0, the digits hidden and level 1, camera sets, counter pictures (idle 0, pressed 1),
// thresholds 20, 50, 90, 130, 170, 190, 200 in every row and answer offsets -3 to 3.

#include "game/fragments/minigame_07/Minigame07.h"

namespace KorvaneTest {

class Mg07Tables {
  public:
    Mg07Tables();
    ~Mg07Tables();
    Mg07Tables(const Mg07Tables&) = delete;
    Mg07Tables& operator=(const Mg07Tables&) = delete;
};

} // namespace KorvaneTest
