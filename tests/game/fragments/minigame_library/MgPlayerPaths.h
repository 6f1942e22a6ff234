#pragma once

// The two single games every mini-game plays from the mode's dispatcher, one parameterised test over
// the games, each game's binary instantiating it with its row: a game played by a person (Start on
// the opening screen, play to the results, A to close them and A on the after-game menu to play
// again, then B on the opening screen that follows to leave), and a game of computers through the
// program's own screens, which go on by themselves, to its end and out of the after-game menu. The
// songs asked for while the game runs tell how often its results were shown.

#include "MgPlayerPath.h"
#include "MgWiringFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace KorvaneTest {

class MgPlayerPaths : public MgWiringTest, public ::testing::WithParamInterface<MgPlayerPath> {
  protected:
    MgPlayerPaths();
    ~MgPlayerPaths() override;

    // How many times the results panel's song (winners or nobody) was asked for.
    static int ResultsShown();

    std::unique_ptr<MgGameData> mData;
};

// The instantiation's test names: the rows' names.
std::string MgPlayerPathName(const ::testing::TestParamInfo<MgPlayerPath>& info);

} // namespace KorvaneTest
