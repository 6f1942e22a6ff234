#pragma once

// A synthetic table set for mini-game 1: the maths library's constants and the overlay's data as
// plain values (a floor of rim radius 2000, a centre piece of rim radius 600, an outer plane 1000
// below the rim), installed while the object lives and the empty data given back after.

#include "game/fragments/minigame_01/Minigame01.h"

namespace KorvaneTest {

class Mg01Tables {
  public:
    Mg01Tables();
    ~Mg01Tables();
    Mg01Tables(const Mg01Tables&) = delete;
    Mg01Tables& operator=(const Mg01Tables&) = delete;

  private:
    Mg01Data mSaved;
};

} // namespace KorvaneTest
