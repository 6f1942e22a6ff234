#include "Mg04PlayerPath.h"

#include "Mg04Field.h"

#include "game/core/MgSession.h"
#include "game/core/Random.h"
#include "game/fragments/minigame_04/Minigame04.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// The field over the game's sines, along which the balls are launched and steered, and seeds of
// both random generators, whatever ran before; the game's record cleared again afterwards.
class Mg04WiringData : public MgGameData {
  public:
    Mg04WiringData() {
        InstallMg04Field();
        Random_SetSeed(4);
        Random_LibSetSeed(4);
    }
    ~Mg04WiringData() override {
        std::memset(&gMg04, 0, sizeof gMg04);
        ClearMg04Field();
    }
    Mg04WiringData(const Mg04WiringData&) = delete;
    Mg04WiringData& operator=(const Mg04WiringData&) = delete;

  private:
    SyntheticSineTable mSines;
};

// The match ran its time, goals were scored and somebody won.
void ExpectAPlayedMatch() {
    EXPECT_EQ(gMg04.timeLeft, 0) << "the match ran to its end";
    std::int32_t top = 0;
    EXPECT_LT(Mg04_CountLeaders(&top), 4) << "somebody won";
    EXPECT_GT(top, 0) << "goals were scored";
}

} // namespace

const MgPlayerPath& Mg04PlayerPath() {
    static const MgPlayerPath path = {
        "BallGame",
        MG04_NAME,
        gMinigame04Fragment.entry,
        MG04_GAME,
        [](ScriptedOverlays&) -> std::unique_ptr<MgGameData> { return std::make_unique<Mg04WiringData>(); },
        6000,
        0,
        kMg04Retraces,
        [] { return gMg04.run.outcome; },
        [] { return MgRunLeftFrom(gMg04.run); },
        nullptr,
        // The replay's reset: the match's objects gone, the clock full, the opening's creatures back.
        [] {
            EXPECT_EQ(gMg04.run.state, MG_RUN_LEAVE);
            EXPECT_EQ(gMg04.run.intro.input.session, &gMgSession);
            EXPECT_EQ(gMg04.players.used, 0);
            EXPECT_EQ(gMg04.balls.used, 0);
            EXPECT_EQ(gMg04.timeLeft, gMg04.timeLimit);
            EXPECT_EQ(gMg04.cheers.used, 4);
        },
        &ExpectAPlayedMatch,
    };
    return path;
}

} // namespace KorvaneTest
