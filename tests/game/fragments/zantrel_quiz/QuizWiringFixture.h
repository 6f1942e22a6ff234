#pragma once

// The quiz as its callers reach it on the running engine core: its registry entry linked under its
// overlay name over a question bank in the synthetic cartridge image, the race's tables when asked
// for, the front end's one choice and the boot's pads and model loader around each body.

#include "../minigame_library/MgWiringFixture.h"

#include <cstdint>
#include <functional>

struct MgSession;

namespace KorvaneTest {

class QuizWiring : public MgWiringTest {
  protected:
    QuizWiring();
    ~QuizWiring() override;

    // The race's tables in the cartridge image: its layout, the pictures it draws and its texts.
    void AddRaceTables();
    // The front end chooses once, with the session set up so, and then ends the mode.
    void FrontEndChooses(std::uint32_t number, std::function<void(MgSession&)> setUp);
    // The body on the game thread with the pads and the model loader of the program's boot.
    void Play(const std::function<void()>& body, int maxRetraces = 4000);
    // The mode dispatched over an earlier game's best score of level 1 in the flash; the best read
    // again from the flash afterwards (-1 when the bank does not load).
    int DispatchOverBest(std::uint8_t earlier, int maxRetraces);
    // The front end chooses game 5 of a series once, with players 1 and 3 in the lead: a game that
    // ends with outcome 2 leaves them tied. The humans as given.
    void ChooseASeriesGameThatEndsTied(std::uint8_t humans);

    int mFrontEndRuns = 0;
};

} // namespace KorvaneTest
