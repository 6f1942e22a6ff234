/*
 * Plays a whole minigame series between computers through scripted overlays and then checks who
 * was credited. The front-end overlay sets up the session on its first run and ends the mode on
 * the next, using the session's seriesMode to tell the two apart. The quiz overlay records that it
 * ran and supplies the answer. The default species and library addresses are globals, so a test
 * clears them afterwards.
 */
#include "MgSeriesScript.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace KorvaneTest {

void ScriptMgComputerSeries(ScriptedOverlays& overlays, std::uint8_t game, std::uint8_t quizAnswer, bool& quizRan,
                            std::int32_t level) {
    for (int k = 0; k < MG_ROSTER_ENTRIES; ++k) {
        gMgDefaultSpecies[k] = static_cast<std::uint8_t>(100 + k);
    }
    gMgLibraryAddresses[MG_LIB_RESET_ROSTERS] =
        overlays.AddFunction("fragment64", 0x100, reinterpret_cast<GameFunction>(&MgSession_ResetRosters));
    gMgLibraryAddresses[MG_LIB_COUNT_CREATURE_USE] =
        overlays.AddFunction("fragment64", 0x200, reinterpret_cast<GameFunction>(&MgSession_TallySeriesWin));
    overlays.OnRun("fragment63", [game, level](std::uint32_t, void* pointer) {
        auto* s = static_cast<MgSession*>(pointer);
        if (s->seriesMode == 2) {
            return static_cast<std::uint32_t>(MG_NUMBER_END);
        }
        // The rosters are loaded before the creatures are assigned, with the player and game
        // fields filled in between.
        MgSession_LoadRosters(s, 0x0F, 0);
        s->kind = 1;
        s->seriesMode = 2;
        s->game = game;
        s->humans = 0;
        if (level >= 0) {
            s->level = static_cast<std::uint8_t>(level);
        }
        MgSession_AssignCreatures(s, 0);
        return static_cast<std::uint32_t>(game);
    });
    // The quiz action keeps a reference to this flag, so the caller's variable must outlive the
    // overlay's runs.
    quizRan = false;
    overlays.OnRun("fragment45", [&quizRan, quizAnswer](std::uint32_t, void* pointer) {
        quizRan = true;
        static_cast<QuizRequest*>(pointer)->answer = quizAnswer;
        return 0u;
    });
}

void ClearMgSeriesScript() {
    std::memset(gMgDefaultSpecies, 0, sizeof gMgDefaultSpecies);
    std::memset(gMgLibraryAddresses, 0, sizeof gMgLibraryAddresses);
}

void ExpectSeriesWinCreditedTo(bool quizRan, std::int32_t player) {
    EXPECT_TRUE(quizRan);
    for (int n = 0; n < 4; ++n) {
        int wins = 0;
        for (const auto w : gMgSession.entries[n].winsByCreature) {
            wins += w;
        }
        // The sum over all creatures must be 1 for the named player and 0 for the others; a player
        // outside 0 to 3 expects no win at all.
        EXPECT_EQ(wins, n == player ? 1 : 0) << n;
    }
}

} // namespace KorvaneTest
