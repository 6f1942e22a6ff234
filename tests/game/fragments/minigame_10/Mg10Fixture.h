#pragma once

// Mini-game 10 over the library's screens: the table set of Mg10Tables.h, the pause and after-game
// menus' layouts, the game's set-up as its entry runs it (without its screen; no model is in the
// data, so every object shows the empty stand-in and every animation has ended), scripted
// controllers, and every sound effect, cue and song it asks for recorded.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_10/Minigame10.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace KorvaneTest {

class Mg10Test : public MgScreenTest {
  protected:
    Mg10Test();
    ~Mg10Test() override;

    // The entry's set-up for the session, without its screen.
    void Begin();
    // Play as the wait after the countdown leaves it: the creatures in place.
    void BeginPlay();
    // One frame of the loop: the pads, the drawing (which runs the creatures' callbacks), the update.
    static void Frame(std::array<std::uint16_t, 4> held = {}, std::array<std::uint16_t, 4> pressed = {});
    // Frames with the buttons pressed until the state leaves the one it is in (at most the limit);
    // their number.
    static int FramesWhile(std::int32_t state, std::array<std::uint16_t, 4> pressed = {}, int limit = 2000);
    // A drop of the kind in the slot of every column, falling in the lane code, that the next fall
    // step brings to height y.
    static void PutDrop(std::int32_t slot, std::int32_t kind, std::int32_t code, float y);
    // One call of a creature's callback, as the stage's drawing makes it.
    static void StepPlayer(std::int32_t player);
    // The ids of the effects recorded, or of those among the given ones.
    std::vector<std::int32_t> Effects(std::initializer_list<std::int32_t> among = {}) const;
    void ClearSounds();

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    std::vector<std::int32_t>& mEffects;
    std::vector<std::int32_t>& mCues;
    std::vector<std::int32_t>& mSongs;
};

} // namespace KorvaneTest
