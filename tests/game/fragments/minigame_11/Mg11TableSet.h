#pragma once

// Mini-game 11's table set installed over true sines while it lives; the game's records and tables
// are cleared again afterwards.

#include "../../GameFixtures.h"

namespace KorvaneTest {

class Mg11TableSet {
  public:
    Mg11TableSet();
    ~Mg11TableSet();
    Mg11TableSet(const Mg11TableSet&) = delete;
    Mg11TableSet& operator=(const Mg11TableSet&) = delete;

  private:
    SyntheticSineTable mSines;
};

} // namespace KorvaneTest
