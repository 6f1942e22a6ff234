/*
 * Stands in for the front end's real screens: a table of lambdas that log calls under fixed names
 * and take update results from per-screen queues. The lambdas capture nothing, so they share the
 * global gFakeScreens. A test creates UsingFakeScreens first, because its constructor wipes
 * earlier scripts and hooks, and only then calls ScriptScreen or sets onUpdate.
 */
#include "FakeScreens.h"

#include "game/fragments/minigame_front_end/MgSelect.h"

namespace KorvaneTest {

FakeScreens gFakeScreens;

namespace {

void Record(const std::string& what) {
    gFakeScreens.log.push_back(what);
}

// The hook runs before the queue is looked up, so it can still script the answer to this very
// update. With {3, 5} queued, three updates give 3, 5, then back.
int Result(const std::string& screen, int back) {
    if (gFakeScreens.onUpdate) {
        gFakeScreens.onUpdate(screen);
    }
    std::deque<int>& script = gFakeScreens.results[screen];
    if (script.empty()) {
        return back;
    }
    const int r = script.front();
    script.pop_front();
    return r;
}

} // namespace

const MgFrontEndScreens kFakeScreens = {
    [](MgModeMenu*, MgSession*) { Record("ModeMenu.Init"); },
    [](MgModeMenu*) { Record("ModeMenu.Enter"); },
    [](MgModeMenu*) { return Result("ModeMenu", MG_MODE_MENU_BACK); },
    [](MgModeMenu*) {},
    [](MgPlayerEntry*, MgSession*) { Record("PlayerEntry.Init"); },
    [](MgPlayerEntry*) { Record("PlayerEntry.Enter"); },
    [](MgPlayerEntry*) { Record("PlayerEntry.Leave"); },
    [](MgPlayerEntry*) { return Result("PlayerEntry", MG_PLAYER_ENTRY_BACK); },
    [](MgPlayerEntry*) {},
    [](MgLevelMenu*, MgSession*) { Record("LevelMenu.Init"); },
    [](MgLevelMenu*) { Record("LevelMenu.Enter"); },
    [](MgLevelMenu*) { Record("LevelMenu.Leave"); },
    [](MgLevelMenu*) { return Result("LevelMenu", MG_LEVEL_MENU_BACK); },
    [](MgLevelMenu*) {},
    [](MgGameSelect*, MgSession*) { Record("GameSelect.Init"); },
    [](MgGameSelect*, int32_t player) { Record("GameSelect.Start " + std::to_string(player)); },
    [](MgGameSelect*) { return Result("GameSelect", MG_GAME_SELECT_BACK); },
    [](MgGameSelect*) { Record("GameSelect.End"); },
    [](MgGameSelect*) {},
    [](MgSeries*, MgSession*) { Record("Series.Init"); },
    [](MgSeries*) { return Result("Series", MG_SERIES_BACK); },
    [](MgSeries*) {},
    [](MgQuizSetup*, MgSession*) { Record("QuizSetup.Init"); },
    [](MgQuizSetup*) { return Result("QuizSetup", MG_QUIZ_SETUP_BACK); },
    [](MgQuizSetup*) {},
    [] { Record("QuizSetup.End"); },
};

// Replaces whatever was still queued for the screen instead of adding to it.
void ScriptScreen(const std::string& screen, std::vector<int> results) {
    gFakeScreens.results[screen] = std::deque<int>(results.begin(), results.end());
}

UsingFakeScreens::UsingFakeScreens() {
    gFakeScreens = FakeScreens{};
    MgSelect_UseScreens(&kFakeScreens);
}

UsingFakeScreens::~UsingFakeScreens() {
    // The program's screens return before the clearing, which also drops the hook and anything it
    // captured from the test.
    MgSelect_UseScreens(nullptr);
    gFakeScreens = FakeScreens{};
}

} // namespace KorvaneTest
