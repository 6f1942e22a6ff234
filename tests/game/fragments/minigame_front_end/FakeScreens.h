#pragma once

// Screens of the test's own for the front end's phase machine: each notes its set-ups, entries and
// exits ("ModeMenu.Init", "GameSelect.Start 1", ...) and its updates answer scripted results, the
// screen's way back once its script is used up. An optional hook sees every update first.

#include "game/fragments/minigame_front_end/MgFrontEndScreens.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace KorvaneTest {

struct FakeScreens {
    std::vector<std::string> log;
    std::map<std::string, std::deque<int>> results;
    // Called with the screen's name ("ModeMenu", ...) before each update answers.
    std::function<void(const std::string&)> onUpdate;
};

extern FakeScreens gFakeScreens;
extern const MgFrontEndScreens kFakeScreens;

// The screen's next results.
void ScriptScreen(const std::string& screen, std::vector<int> results);
// The fakes in use, cleared; the program's screens again when it goes.
class UsingFakeScreens {
  public:
    UsingFakeScreens();
    ~UsingFakeScreens();
    UsingFakeScreens(const UsingFakeScreens&) = delete;
    UsingFakeScreens& operator=(const UsingFakeScreens&) = delete;
};

} // namespace KorvaneTest
