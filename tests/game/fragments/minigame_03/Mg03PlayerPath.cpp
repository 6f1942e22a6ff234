/*
 * Supplies the static row through which shared player-path code can play mini-game 3. The row
 * holds a factory that installs the game's tables over synthetic sines, lambdas that read the
 * outcome from gMg03.run, and a check of what a full round of computer players leaves. That check
 * reads gMg03, so it has to run before the factory's object is destroyed, which zeroes the record.
 */
#include "Mg03PlayerPath.h"

#include "Minigame03Tables.h"

#include "game/fragments/minigame_03/Minigame03.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace KorvaneTest {
namespace {

// The table set over the game's sines; the game's record cleared again afterwards.
class Mg03WiringData : public MgGameData {
  public:
    Mg03WiringData() { InstallMg03Tables(); }
    ~Mg03WiringData() override {
        std::memset(&gMg03, 0, sizeof gMg03);
        ClearMg03Tables();
    }
    Mg03WiringData(const Mg03WiringData&) = delete;
    Mg03WiringData& operator=(const Mg03WiringData&) = delete;

  private:
    // As a member it is built before the constructor body installs the tables and destroyed after
    // the destructor body has cleared them.
    SyntheticSineTable mSines;
};

// A round of computers played through its minute: the best scores won and gathered.
void ExpectAWholeRound() {
    EXPECT_EQ(gMg03.timer, 0) << "the time ran out";
    for (int p = 0; p < 4; ++p) {
        ASSERT_NE(gMg03.creatureObjs[p], nullptr) << p;
        EXPECT_NE(gMg03.players[p].flags & MG03_PLAYER_COMPUTER, 0u) << p;
    }
    int best = 0, top = 0, winners = 0, gathered = 0;
    for (const Mg03Player& p : gMg03.players) {
        best = std::max(best, p.score);
    }
    for (const Mg03Player& p : gMg03.players) {
        top += p.score == best ? 1 : 0;
        winners += (p.flags & MG03_PLAYER_WINNER) != 0 ? 1 : 0;
        gathered += (p.flags & MG03_PLAYER_GATHERED) != 0 ? 1 : 0;
    }
    // With scores 5, 5, 3, 0 both leaders must be winners; when all four tie, nobody is.
    EXPECT_EQ(winners, top == 4 ? 0 : top) << "the best scores won";
    EXPECT_EQ(gathered, winners) << "the winners gathered on spot 0 in the results";
}

} // namespace

const MgPlayerPath& Mg03PlayerPath() {
    static const MgPlayerPath path = {
        "EggGame",
        MG03_NAME,
        gMinigame03Fragment.entry,
        MG03_GAME,
        [](ScriptedOverlays&) -> std::unique_ptr<MgGameData> { return std::make_unique<Mg03WiringData>(); },
        6000,
        0,
        12000,
        [] { return gMg03.run.outcome; },
        [] { return MgRunLeftFrom(gMg03.run); },
        nullptr,
        nullptr,
        &ExpectAWholeRound,
    };
    return path;
}

} // namespace KorvaneTest
