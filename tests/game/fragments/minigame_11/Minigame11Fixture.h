#pragma once

// Mini-game 11 over the library's screens: the test's table set (Minigame11Tables.h), the pause and
// after-game menus' layouts, the game set up as its entry does (without its screen), one animated
// card standing in for every model (each animation a few frames long, the bounce 18 and the
// thrower's throw and presentation 8), the library's generator seeded, and every sound effect and song
// recorded.

#include "../minigame_library/MgScreenFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_11/Minigame11.h"
#include "game/graphics/SceneGraph.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace KorvaneTest {

using Effect = std::pair<std::int32_t, std::int32_t>;

class Mg11Test : public MgScreenTest {
  protected:
    Mg11Test();
    ~Mg11Test() override;

    // The entry's set-up for the session, every model the animated card (or none).
    void Begin(bool withModels = true);
    // Behind the opening screen's fade-out: the figures for play, the countdown started.
    static void ToPlay();
    // One loop turn without the screen: the pads' new presses, the update, then the drawing
    // (without a scene tree the game runs its figures' callbacks and animations itself).
    static void Frame(std::array<std::uint16_t, 4> pressed = {});
    // Frames until the condition holds, at most n; whether it held.
    static bool RunUntil(const std::function<bool()>& condition, int n = 5000);
    // The ids of the effects recorded, or of those among the given ones.
    std::vector<std::int32_t> Effects(std::initializer_list<std::int32_t> among = {}) const;
    // The thrower's node callback as the drawing calls it, once a frame, and its animation's step.
    static void ThrowerFrame();
    // The ring set for a throw at the frame with no feint, every player riding in place.
    static void RideInPlace(std::int32_t throwFrame);

    std::unique_ptr<MgSession> mSession = std::make_unique<MgSession>();
    SceneModelPart mCard{};
    MgSoundLog mSounds;
    std::vector<Effect>& mEffects = mSounds.effects;
    std::vector<std::int32_t>& mSongs = mSounds.songs;
};

} // namespace KorvaneTest
