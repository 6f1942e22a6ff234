/*
 * Puts two battle actors at fixed places on a cleared visual driver and plays move-effect programs
 * frame by frame. The driver and its tables are reset before the actors are made, and the program
 * rows go in last. Starting a row fills the driver's slots, which each frame then updates and
 * draws.
 */
#include "MoveVisFixture.h"

#include "game/core/BattleVisuals.h"
#include "game/fragments/battle/ActorUtilities.h"
#include "game/fragments/battle/MoveVisPrograms.h"

#include "port/runtime/GameLibrary.h"

namespace KorvaneTest {

MoveVisFixture::MoveVisFixture() {
    // A fixed seed makes the library's random numbers repeat from test to test.
    Random_LibSetSeed(1);
    gVisualTables = VisualTables{};
    gVisualDriver = VisualDriver{};
    gBattleShownEvent = &mShown;
    EXPECT_EQ(Actor_CreateBoth(), 1);
    mUser = gBattleActors[0];
    mTarget = gBattleActors[1];
    for (BattleActor* a : {mUser, mTarget}) {
        a->anchorA = 255;
        a->framing.focus.y = 30.0f;
        a->framing.groundHeight = 0.0f;
    }
    mUser->body.position = Vec3f{-100.0f, 0.0f, 0.0f};
    mTarget->body.position = Vec3f{200.0f, 0.0f, 0.0f};
    gVisualDriver.attacker = gVisualDriver.current = mUser;
    gVisualDriver.target = mTarget;
    MoveVis_InstallPrograms();
    MoveVis_SetIdentity();
}

MoveVisFixture::~MoveVisFixture() {
    gVisualTables = VisualTables{};
    gVisualDriver = VisualDriver{};
    BattleScene_Forget();
}

void MoveVisFixture::Start(int row) {
    BattleVis_RunVisualCode(0x2000u + static_cast<std::uint32_t>(row), 0);
}

std::vector<DisplayCommand> MoveVisFixture::Frame() {
    BattleVis_RunUpdateSlots(nullptr);
    // Taken after the update, so the result holds just what the draw pass wrote.
    const DisplayCommand* mark = gDlCursor;
    BattleVis_RunDrawSlots(nullptr, 3);
    return mList.Since(mark);
}

int CountOp(const std::vector<DisplayCommand>& commands, std::uint8_t op) {
    int n = 0;
    for (const DisplayCommand& c : commands) {
        n += static_cast<std::uint8_t>(c.w0 >> 24) == op ? 1 : 0;
    }
    return n;
}

} // namespace KorvaneTest
