#pragma once

// A mini-game reached by the mode's dispatcher on the running engine core, every other overlay a
// scripted test function: the game's registry entry linked under its overlay name, served
// controllers (two ports), the session cleared, and a dispatch whose heap must end as it began; the
// runs every game's wiring plays (demo play ended by controller 1, B on the opening screen, a
// single game of computers to the after-game menu, through the front end's screens too, and with
// the results panel's font), and its code-address table checked.

#include "../../GameFixtures.h"
#include "../../ModeFixture.h"
#include "../../PadFixtures.h"

#include "game/fragments/minigame_library/MgRun.h"
#include "port/runtime/GameTables.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace KorvaneTest {

constexpr std::uint16_t kMgButtonA = 0x8000, kMgButtonB = 0x4000, kMgButtonStart = 0x1000, kMgButtonDown = 0x0400;

class MgWiringTest : public ModeTest {
  protected:
    MgWiringTest(const char* overlay, FragmentEntryFunction entry);
    // Also clears what ScriptMgComputerSeries set.
    ~MgWiringTest() override;

    // The dispatcher's run from the start given; the heap's free bytes are the same after it.
    void Dispatch(std::int32_t start, int maxRetraces = 2000);
    // The front end chooses the game for four computer players once (a series in kind 1), then
    // leaves the mode.
    void ChooseGameOfComputers(std::int32_t game, std::uint8_t kind, std::uint8_t level);
    // The mode entered from the front end, which picks the game for four computer players (at the
    // level given; -1 leaves the session's) and, once it is back, leaves the mode. Nobody presses
    // anything: without a human player the library's screens move on by themselves, and the
    // after-game menu's cursor starts on leaving. The series values an earlier series left are
    // reset after the single game.
    void PlayForComputers(std::int32_t game, std::int32_t level = -1, int maxRetraces = 40000);
    // Demo play of the game that follows the demo index: controller 1 idle for the first frames,
    // then holding A until there are frames in all; the controller reads it took.
    std::size_t PlayDemoEndedByA(std::int32_t demoIndex, std::size_t idleFrames, std::size_t frames,
                                 int maxRetraces = 2000);
    // A single game chosen once by the front end, B pressed every other frame from its opening
    // screen: the game leaves, and the front end, run again, leaves the mode.
    void LeaveWithB(std::int32_t game);
    // A demo ended by controller 1: the run, on the session, leaves with the demo's outcome.
    static void ExpectDemoEnded(const MgRun& run);
    // A single game's run left through its after-game menu, which with nobody to choose goes back to
    // the front end by itself.
    void ExpectLeftThroughAfterGameMenu(const MgRun& run) const;
    // A series round's run ended with the series' outcome and no after-game menu.
    static void ExpectSeriesRoundDone(const MgRun& run);
    // Start pressed on the opening screen, then (after quiet frames with nothing held) A, nothing,
    // B, nothing in turn, frames in all.
    static std::vector<PadFrame> StartThenAAndB(std::size_t frames, std::size_t quiet = 0);
    // A single game chosen once by the front end for player 1 with the computers, played on
    // StartThenAAndB: Start on the opening screen, play to the results, which A closes, A on the
    // after-game menu plays again, and B leaves from the opening screen that follows; the front end,
    // run again, leaves the mode before the script runs out. The controller reads it took.
    std::size_t PlayByPeople(std::int32_t game, std::size_t frames, std::size_t quiet = 0, int maxRetraces = 40000);
    // The mode entered through the program's own screens (the front end's, over FrontEndTables)
    // with nobody playing: controller 1 chooses a single game on the mode menu, takes player 1 out
    // on the player entry and confirms, and takes the level menu's level; the game select's computer
    // walks to the game, the only one not yet played, and chooses it. The game plays itself through
    // its screens and goes back to the game select, whose computer chooses it again: that run stands
    // for a game left with Quit, which takes the mode back to its menu, where controller 1 leaves.
    void PlayForComputersThroughTheScreens(std::int32_t game, int maxRetraces = 40000);
    // The same choice of a game whose overlay (by its name) is absent, or linked to an entry that
    // cannot run: the front end, back at its mode menu, is left there by controller 1.
    void ChooseAbsentGameThroughTheScreens(std::int32_t game, const char* overlay, int maxRetraces = 6000,
                                           FragmentEntryFunction entry = nullptr);

    // The reads of a game's play, and of them those with the results panel's font loaded.
    struct FontReads {
        int playing = 0;
        int withFont = 0;
    };
    // The results panel's layouts in the cartridge image, each drawing a text in font 16, beside a
    // font archive and the text strings; then the game, chosen for four computers, is dispatched.
    // The controller reads while `playing` holds, and of them those with font 16 loaded. The table of
    // archives is empty again afterwards.
    FontReads PlayWithResultsFont(std::int32_t game, const std::function<bool()>& playing, int maxRetraces = 40000);

    // The walk of both through the screens, the game's overlay linked to the entry given (null:
    // absent), the real front end counting its runs; the played mask it set.
    std::uint16_t ChooseThroughTheScreens(std::int32_t game, const char* overlay, FragmentEntryFunction entry,
                                          int maxRetraces);

    const char* mOverlay;
    FragmentEntryFunction mEntry;
    ControllerServer mControllers;
    ScopedEnv mPads{"PORT_PADS", "2"};
    std::int32_t mHeapChange = -1;
    // The front end's runs so far.
    int mChosen = 0;
};

// A code address and the callback it must reach.
struct MgCodeAddress {
    std::uint32_t address;
    GameFunction callback;
};

// The overlay at romStart put in its slot as the program's loader does, the table cleared before,
// so that what the slot assignment bound is what is looked at, and installed as the code-address
// table: each address reaches its callback and the address between them none; everything is put
// back afterwards.
void ExpectCodeAddressesReached(CodeAddressEntry* table, std::int32_t count, std::uint32_t slot,
                                std::uint32_t romStart, const std::vector<MgCodeAddress>& expected,
                                std::uint32_t between);

// A game's own table of its geo lists' callbacks, bound by the program's slot assignment from the
// console addresses given (its data): each address reaches its callback, as above; the game's data
// is cleared again afterwards.
struct MgCallbackTable {
    CodeAddressEntry* table;
    std::uint32_t* romStart;
    std::uint32_t* addresses;
    std::int32_t count;
};
void ExpectCallbacksReached(const MgCallbackTable& game, std::uint32_t slot, std::uint32_t romStart,
                            const std::vector<std::uint32_t>& addresses, const std::vector<GameFunction>& callbacks,
                            std::uint32_t between);

// The function as the code-address table holds it.
template <typename Function>
GameFunction MgCode(Function* f) {
    return reinterpret_cast<GameFunction>(f);
}

} // namespace KorvaneTest
