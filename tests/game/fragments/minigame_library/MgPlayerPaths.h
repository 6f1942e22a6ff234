#pragma once

// The two single games every mini-game plays from the mode's dispatcher, one parameterised test over
// the games, each game's binary instantiating it with its row: a game played by a person (Start on
// the opening screen, play to the results, A to close them and A on the after-game menu to play
// again, then B on the opening screen that follows to leave), and a game of computers through the
// program's own screens, which go on by themselves, to its end and out of the after-game menu. The
// songs asked for while the game runs tell how often its results were shown.

#include "MgWiringFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace KorvaneTest {

// What a game's row installs for a run (its tables, synthetic sines...), given back when destroyed.
struct MgGameData {
    virtual ~MgGameData() = default;
};

enum class MgLeftFrom { kOpeningScreen, kAfterGameMenu, kElsewhere };

struct MgPlayerPath {
    const char* name;
    const char* overlay;
    FragmentEntryFunction entry;
    std::uint32_t game;
    std::unique_ptr<MgGameData> (*install)(ScriptedOverlays& overlays);
    // The person's script: Start, then (after quiet frames with nothing held) A, nothing, B,
    // nothing in turn, frames in all.
    std::size_t frames;
    std::size_t quiet;
    int retraces;
    std::int32_t (*outcome)();
    MgLeftFrom (*leftFrom)();
    // Before the person's game (null: nothing).
    void (*forPerson)();
    // After the person's game: what the replay's reset left (null: nothing more).
    void (*expectReplayed)();
    // After the computers' game: what a game played to its end leaves.
    void (*expectPlayedOut)();
};

class MgPlayerPaths : public MgWiringTest, public ::testing::WithParamInterface<MgPlayerPath> {
  protected:
    MgPlayerPaths();
    ~MgPlayerPaths() override;

    // How many times the results panel's song (winners or nobody) was asked for.
    static int ResultsShown();

    std::unique_ptr<MgGameData> mData;
};

// Where a game of the library's run pattern was when it left.
MgLeftFrom MgRunLeftFrom(const MgRun& run);

// The instantiation's test names: the rows' names.
std::string MgPlayerPathName(const ::testing::TestParamInfo<MgPlayerPath>& info);

} // namespace KorvaneTest
