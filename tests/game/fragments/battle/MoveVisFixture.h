#pragma once

// The move-effect programs on the host runtime: a frame's display-list buffers, both actors (the
// user at x -100, the target at x 200 on the ground) and the program rows installed.

#include "../../DisplayListReader.h"
#include "../../GameFixtures.h"

#include "game/fragments/battle/BattleActor.h"
#include "game/fragments/battle/BattleEvents.h"
#include "game/fragments/battle/BattleScene.h"
#include "game/fragments/battle/VisEmitters.h"
#include "game/fragments/battle/VisualDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace KorvaneTest {

class MoveVisFixture : public ::testing::Test {
  protected:
    MoveVisFixture();
    ~MoveVisFixture() override;

    // Runs the driver's code for a program row (0x2000 + row).
    static void Start(int row);
    // One driver update and, with a draw, the draw pass; the commands the draw pass wrote.
    std::vector<DisplayCommand> Frame();
    // The commands written since the mark, as written.
    std::vector<DisplayCommand> Since(const DisplayCommand* mark) const { return mList.Since(mark); }

    FrameList mList{0x20000, 0x100000};
    BattleEvent mShown{};
    BattleActor* mUser = nullptr;
    BattleActor* mTarget = nullptr;
};

// Commands whose first byte is op.
int CountOp(const std::vector<DisplayCommand>& commands, std::uint8_t op);

} // namespace KorvaneTest
