/*
 * Builds the one static record that describes mini-game 1 to the shared player-path code. Its
 * factory lambda creates the data object, which installs the synthetic tables first and then
 * registers the library routines in the scripted overlays. The other callbacks read the game's
 * globals when called, to give the outcome, the screen that was left and the checks on a played
 * round. Because the state is global, the data object has to outlive the run that uses it; its
 * destructor clears the game's records.
 */
#include "Mg01PlayerPath.h"

#include "Mg01Tables.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/MgSession.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// The synthetic tables, the default creatures that may play the game and the library's session
// routines at their console addresses; the game's records cleared again afterwards.
class Mg01WiringData : public MgGameData {
  public:
    // mTables is a member, so the synthetic tables are already in place when this body runs.
    explicit Mg01WiringData(ScriptedOverlays& overlays) {
        for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
            gMgDefaultSpecies[k] = static_cast<std::uint8_t>(100 + k);
        }
        // Every player's default creature of position 0 may play mini-game 1.
        gMgCandidates[MG01_GAME][0] = 0;
        gMgCandidateAllowed[MG01_GAME][0] = 1;
        const struct {
            MgLibraryRoutine routine;
            GameFunction function;
        } routines[] = {{MG_LIB_LOAD_ROSTERS, MgCode(&MgSession_LoadRosters)},
                        {MG_LIB_SET_HUMANS, MgCode(&MgSession_AssignCreatures)},
                        {MG_LIB_COUNT_CREATURE_USE, MgCode(&MgSession_TallySeriesWin)},
                        {MG_LIB_RESET_ROSTERS, MgCode(&MgSession_ResetRosters)}};
        for (const auto& r : routines) {
            // The routine's number picks its offset, with one added so that number 0 does not land
            // on offset 0: number 2 goes to 0x300. The address handed back is what the game's
            // table keeps.
            gMgLibraryAddresses[r.routine] =
                overlays.AddFunction("fragment64", 0x100u * (r.routine + 1), r.function);
        }
        Cartlink_SetFatalHookForTests([](std::int32_t, std::int32_t) {});
    }
    // This body runs before mTables is destroyed, so the game's records are cleared first and the
    // saved table data comes back after them.
    ~Mg01WiringData() override {
        std::memset(&gMg01, 0, sizeof gMg01);
        std::memset(gF47P, 0, sizeof gF47P);
        std::memset(&gMg01Scene, 0, sizeof gMg01Scene);
        std::memset(gMgCandidates, 0, sizeof gMgCandidates);
        std::memset(gMgCandidateAllowed, 0, sizeof gMgCandidateAllowed);
        Cartlink_ResetForTests();
        Cartlink_SetFatalHookForTests(nullptr);
    }
    Mg01WiringData(const Mg01WiringData&) = delete;
    Mg01WiringData& operator=(const Mg01WiringData&) = delete;

  private:
    Mg01Tables mTables;
};

// The round ended by the time limit or the goal, its winners shown.
void ExpectAPlayedRound() {
    int best = 0;
    for (const Mg01Player& p : gMg01.players) {
        best = std::max(best, p.knockOuts);
        // The comparison relies on the order of the state values: arrived and whatever is numbered
        // after it pass.
        EXPECT_GE(p.state, MG01_PLAYER_ARRIVED) << p.index;
    }
    // Either figure is enough: 60 elapsed with a best of 2 passes, while 41.5 elapsed needs a best
    // of at least 5.
    EXPECT_TRUE(gMg01.elapsed >= 60.0 || best >= 5) << gMg01.elapsed;
    EXPECT_NE(gMg01.flags & MG01_FLAG_RESULTS, 0);
}

} // namespace

const MgPlayerPath& Mg01PlayerPath() {
    static const MgPlayerPath path = {
        "SpinningTops",
        MG01_NAME,
        gMinigame01Fragment.entry,
        MG01_GAME,
        [](ScriptedOverlays& overlays) -> std::unique_ptr<MgGameData> {
            return std::make_unique<Mg01WiringData>(overlays);
        },
        8000,
        0,
        40000,
        [] { return Minigame01_Outcome(&gMgSession, gMg01.flags); },
        [] {
            return gMg01.state == MG01_STATE_OPENING    ? MgLeftFrom::kOpeningScreen
                   : gMg01.state == MG01_STATE_END_MENU ? MgLeftFrom::kAfterGameMenu
                                                        : MgLeftFrom::kElsewhere;
        },
        nullptr,
        nullptr,
        &ExpectAPlayedRound,
    };
    return path;
}

} // namespace KorvaneTest
