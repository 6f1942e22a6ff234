#include "Mg08PlayerPath.h"

#include "Mg08Course.h"

#include "game/core/Random.h"
#include "game/fragments/minigame_08/Minigame08.h"
#include "game/fragments/minigame_library/MgMenuSteps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// The course and its scene layout, and a seed of the random numbers; the game's record cleared
// again afterwards.
class Mg08WiringData : public MgGameData {
  public:
    Mg08WiringData() {
        mCourse.InstallLayout();
        Random_SetSeed(8);
    }
    ~Mg08WiringData() override { std::memset(&gMg08, 0, sizeof gMg08); }
    Mg08WiringData(const Mg08WiringData&) = delete;
    Mg08WiringData& operator=(const Mg08WiringData&) = delete;

  private:
    Mg08Course mCourse;
};

MgLeftFrom Mg08LeftFrom() {
    switch (gMg08.leaveDraw) {
    case MG_LEAVE_DRAW_OPENING:
        return MgLeftFrom::kOpeningScreen;
    case MG_LEAVE_DRAW_END_MENU:
        return MgLeftFrom::kAfterGameMenu;
    default:
        return MgLeftFrom::kElsewhere;
    }
}

} // namespace

const MgPlayerPath& Mg08PlayerPath() {
    static const MgPlayerPath path = {
        "FourLaneRace",
        MG08_NAME,
        gMinigame08Fragment.entry,
        MG08_GAME,
        [](ScriptedOverlays&) -> std::unique_ptr<MgGameData> { return std::make_unique<Mg08WiringData>(); },
        4000,
        300,
        kMg08Retraces,
        [] { return gMg08.outcome; },
        &Mg08LeftFrom,
        // The course scrolls by itself, so that the person's runner races too.
        [] { gMg08Data.autoScroll = 1; },
        // The replay's reset: a race that has not begun, player 1 still a person.
        [] {
            EXPECT_EQ(gMg08.mode, MG08_MODE_DONE);
            EXPECT_EQ(gMg08.finished, 0);
            EXPECT_EQ(gMg08.winner, -1);
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(gMg08.runners[n].finished, -1) << n;
                EXPECT_EQ(gMg08.runners[n].patternsSpawned, 0) << n;
            }
            EXPECT_EQ(gMg08.level[0], 0) << "player 1 is a person";
        },
        // Every runner reached the goal with its place.
        [] {
            EXPECT_EQ(gMg08.finished, 4);
            EXPECT_NE(gMg08.winner, -1);
            for (int n = 0; n < 4; ++n) {
                EXPECT_NE(gMg08.runners[n].finishRank, 0) << n;
            }
        },
    };
    return path;
}

} // namespace KorvaneTest
