#pragma once

// What the main menu's tests share: a spot table of the test's own and a log of the cues played.

#include "game/fragments/main_menu/MenuFigure.h"

#include "game/audio/SoundCues.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace KorvaneTest {

// Controller 1's buttons.
constexpr std::uint16_t kA = 0x8000, kB = 0x4000, kUp = 0x0800, kDown = 0x0400, kLeft = 0x0200,
                        kRight = 0x0100, kCRight = 0x0001;

// Spots 0 1 2 on the upper row (y 300), 3 4 5 below (y 400), 100 apart; spot 2 has the sound flag,
// spot 4 the facing flag; every signboard 40 up and 8 right; neighbours along the rows and columns.
inline void FillMenuSpots() {
    for (int i = 0; i < MENU_SPOTS; ++i) {
        MenuSpot& s = gMenuSpots[i];
        s = MenuSpot{};
        s.x = static_cast<std::int16_t>(100 + 100 * (i % 3));
        s.y = static_cast<std::int16_t>(i < 3 ? 300 : 400);
        s.signX = 8;
        s.signY = -40;
        s.neighbours[MENU_FIGURE_UP] = static_cast<std::int16_t>(i < 3 ? -1 : i - 3);
        s.neighbours[MENU_FIGURE_DOWN] = static_cast<std::int16_t>(i < 3 ? i + 3 : -1);
        s.neighbours[MENU_FIGURE_LEFT] = static_cast<std::int16_t>(i % 3 == 0 ? -1 : i - 1);
        s.neighbours[MENU_FIGURE_RIGHT] = static_cast<std::int16_t>(i % 3 == 2 ? -1 : i + 1);
    }
    gMenuSpots[2].soundFlag = 1;
    gMenuSpots[4].facing = 1;
}

// Every cue Sound_PlayCue gets while it lives.
class CueLog {
  public:
    CueLog() {
        sLog = this;
        Sound_SetCueListenerForTests([](std::int32_t cue) { sLog->mCues.push_back(cue); });
    }
    ~CueLog() {
        Sound_SetCueListenerForTests(nullptr);
        sLog = nullptr;
    }
    CueLog(const CueLog&) = delete;
    CueLog& operator=(const CueLog&) = delete;

    std::vector<std::int32_t> Take() { return std::exchange(mCues, {}); }

  private:
    static inline CueLog* sLog = nullptr;
    std::vector<std::int32_t> mCues;
};

} // namespace KorvaneTest
