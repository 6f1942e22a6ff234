#pragma once

// A mini-game's row of the player paths: how a run of the game is set up, how long its games may
// take, and what a game played by a person or by computers leaves.

#include "MgWiringFixture.h"

#include "game/fragments/minigame_library/MgRun.h"

#include <cstddef>
#include <cstdint>
#include <memory>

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

// Where a game of the library's run pattern was when it left.
inline MgLeftFrom MgRunLeftFrom(const MgRun& run) {
    if ((run.drawFlags & MG_RUN_DRAW_END_MENU) != 0) {
        return MgLeftFrom::kAfterGameMenu;
    }
    return (run.drawFlags & MG_RUN_DRAW_OPENING) != 0 ? MgLeftFrom::kOpeningScreen : MgLeftFrom::kElsewhere;
}

} // namespace KorvaneTest
