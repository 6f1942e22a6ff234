// Mini-game 1's entry pieces: the outcome of the flags its screens leave, the port's guards over
// the player array and the model-node layout, the frame time, and the tuning written and offered to
// the tuning menu.

#include "Mg01Tables.h"

#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/minigame_01/Minigame01.h"
#include "game/fragments/minigame_library/MgDebugMenu.h"
#include "game/core/Pads.h"
#include "game/fragments/minigame_library/MgRun.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace KorvaneTest {
namespace {

// The session is zeroed except for its kind, so the outcome here can come only from the kind and
// the flag byte. With kind 0, bit 0x04 decides: 0x0D and 0x05 give MG_OUTCOME_LEFT, while 0x09 and
// 0x01 give MG_OUTCOME_OTHER_EXIT.
TEST(Mg01Outcome, TheFlagsTheScreensLeaveGiveTheDispatchersOutcome) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        std::uint8_t flags;
        std::int32_t outcome;
    };
    // Kind 1 also needs bit 0x08 to tell a finished game from a pause exit: 0x01 is
    // MG_OUTCOME_SERIES_DONE, but 0x09 is MG_OUTCOME_OTHER_EXIT. The demo rows carry unrelated
    // flag values to show that the kind is judged before them.
    const Case cases[] = {
        {"demo play, whatever the flags", MG_KIND_DEMO, 0x0D, MG_OUTCOME_DEMO_ENDED},
        {"demo play faded out", MG_KIND_DEMO, 0x41, MG_OUTCOME_DEMO_ENDED},
        {"the pause menu's quit", 0, 0x0D, MG_OUTCOME_LEFT},
        {"the pause menu's other exit", 0, 0x09, MG_OUTCOME_OTHER_EXIT},
        {"the after-game menu's item 2", 0, 0x05, MG_OUTCOME_LEFT},
        {"the after-game menu's item 3", 0, 0x01, MG_OUTCOME_OTHER_EXIT},
        {"a series game's results", 1, 0x01, MG_OUTCOME_SERIES_DONE},
        {"a series game's pause exit", 1, 0x09, MG_OUTCOME_OTHER_EXIT},
        {"a series game's pause quit", 1, 0x0D, MG_OUTCOME_LEFT},
        {"B on the opening screen", 0, 0x05, MG_OUTCOME_LEFT},
    };
    for (const Case& c : cases) {
        MgSession session{};
        session.kind = c.kind;
        EXPECT_EQ(Minigame01_Outcome(&session, c.flags), c.outcome) << c.what;
    }
}

// A player's record is 6552 bytes long, and the block found is the one whose index is the byte
// offset divided by that size, rounded down. Offsets 6551 and 6552 sit on either side of the first
// boundary, and 4 * 6552 - 1 = 26207 is the last byte that still belongs to player 3. A change to
// the record's size breaks these numbers.
TEST(Mg01Guards, EveryAddressInsideAPlayersRecordFindsItsBlock) {
    const auto* base = reinterpret_cast<const std::uint8_t*>(gMg01.players);
    const struct {
        std::size_t offset;
        int player;
    } cases[] = {{0, 0}, {100, 0}, {6551, 0}, {6552, 1}, {offsetof(Mg01Player, victims) + 2 * 6552, 2},
                 {4 * 6552 - 1, 3}};
    for (const auto& c : cases) {
        EXPECT_EQ(Port_F47P(base + c.offset), &gF47P[c.player]) << c.offset;
    }
    // A typed pointer deep inside a record has to work like a raw byte offset, since the lookup
    // goes by address alone.
    EXPECT_EQ(Port_F47P(&gMg01.players[3].trail[9]), &gF47P[3]);
}

// The array's end is exclusive: offset 26208, one past the last byte, is refused just as the byte
// before the base is. The floor field shows that belonging to gMg01 is not enough; the address
// must lie within its players array.
TEST(Mg01GuardDeathTest, AnAddressOutsideThePlayerArrayEndsTheProgram) {
    // In this style the child process starts the test program afresh and runs this test up to the
    // death statement, instead of carrying on from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto* base = reinterpret_cast<const std::uint8_t*>(gMg01.players);
    // The first pattern pins the whole prefix with the address in lower-case hex; the next two
    // match just the fixed words.
    EXPECT_DEATH(Port_F47P(base + 4 * 6552), "\\[fragment47\\] F47P of 0x[0-9a-f]+ outside the player array \\(base 0x");
    EXPECT_DEATH(Port_F47P(base - 1), "outside the player array");
    EXPECT_DEATH(Port_F47P(&gMg01.floor), "outside the player array");
}

// The offsets are those of the model-node layout, and the expected addresses are the host
// structure's own fields, whose positions may differ. Matrix cells follow 96 + 16 * row + 4 *
// column, so 156 is m[3][3].
TEST(Mg01Guards, TheModelNodeOffsetsReachTheirHostFields) {
    SceneObject o{};
    // Raw bytes are needed for offsets 166 and 167, which are expected 6 and 7 bytes past
    // primColor in plain order, unlike the four colour bytes at 160 to 163.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&o);
    const struct {
        std::uint32_t offset;
        const void* field;
    } cases[] = {
        {0, &o.node.type},
        {1, &o.node.flags},
        {2, &o.node.byteA},
        {3, &o.node.byteB},
        {20, &o.node.callbackArg},
        {24, &o.id},
        {26, &o.species},
        {28, &o.renderEffect},
        {29, &o.alpha},
        {30, &o.rotation.x},
        {32, &o.rotation.y},
        {34, &o.rotation.z},
        {36, &o.position.x},
        {40, &o.position.y},
        {44, &o.position.z},
        {48, &o.scale.x},
        {52, &o.scale.y},
        {56, &o.scale.z},
        {60, &o.tint},
        {96, &o.matrix.m[0][0]},
        {100, &o.matrix.m[0][1]},
        {156, &o.matrix.m[3][3]},
        {166, bytes + offsetof(SceneObject, primColor) + 6},
        {167, bytes + offsetof(SceneObject, primColor) + 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Port_F47NodeField(&o, c.offset), c.field) << c.offset;
    }
    // The tint colour's bytes r, g, b, a land in the colour word as the host reads it.
    for (std::uint32_t i = 0; i < 4; ++i) {
        *static_cast<std::uint8_t*>(Port_F47NodeField(&o, 160 + i)) = static_cast<std::uint8_t>(0x11 * (i + 1));
    }
    // Offset 160 received 0x11 and 163 received 0x44, so red must be the word's highest byte. On a
    // little-endian host that means the four offsets map to the word's bytes in reverse.
    EXPECT_EQ(o.primColor, 0x11223344u);
}

TEST(Mg01GuardDeathTest, AnOffsetWithoutAHostFieldEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SceneObject o{};
    // Several of these fall just after an accepted offset: 20 is valid but 21 is not, and likewise
    // 60 and 62, or 96 and 98. An offset must therefore match a field's start, not merely land
    // near one.
    for (const std::uint32_t offset : {4u, 21u, 62u, 98u, 164u, 168u, 0x200u}) {
        char message[80];
        // The text serves as a regular expression, hence the escaped brackets. The offset is
        // expected in upper-case hex without padding, so 21 appears as 0x15.
        std::snprintf(message, sizeof message, "\\[fragment47\\] model node offset 0x%X has no host field", offset);
        EXPECT_DEATH(Port_F47NodeField(&o, offset), message) << offset;
    }
}

TEST(Mg01Timing, TheFrameTimeIsTheRetracesOverTheRateTimesTheScale) {
    GameScreen screen{};
    screen.framebufferCount = 1;
    // The loop changes this local screen after adopting it and expects the frame time to follow,
    // so the adopted pointer stays live and must be dropped before the function returns.
    Screen_Adopt(&screen);
    Mg01_InitTuning();
    const struct {
        std::uint8_t retraces;
        std::int32_t fps;
        double scale;
        double dt;
    } cases[] = {{1, 60, 1.0, 1.0 / 60}, {2, 60, 1.0, 2.0 / 60}, {1, 50, 1.0, 1.0 / 50}, {3, 50, 0.5, 0.03}};
    // The last case works out as 3 / 50 * 0.5 = 0.03. The comparison allows a few units of
    // rounding, because these fractions have no exact binary form.
    for (const auto& c : cases) {
        screen.lastRetraces = c.retraces;
        Video_SetFramesPerSecondForTests(c.fps);
        gMg01Tuning.timeScale = c.scale;
        EXPECT_DOUBLE_EQ(Mg01_FrameTime(), c.dt) << int{c.retraces} << " at " << c.fps;
    }
    Screen_ResetForTests();
    Video_SetFramesPerSecondForTests(0);
    EXPECT_EQ(Mg01_FrameTime(), 0.0) << "no screen, no time";
}

TEST(Mg01Tuning, EveryStartWritesTheDefaults) {
    Mg01_InitTuning();
    // Three fields are spoilt first, so the second call has to overwrite them rather than fill in
    // only what is unset.
    gMg01Tuning.minImpulse = 1.0;
    gMg01Tuning.timeLimit = 3;
    gMg01Tuning.subSteps = 1;
    Mg01_InitTuning();
    const Mg01Tuning& t = gMg01Tuning;
    EXPECT_EQ(t.subSteps, 6);
    EXPECT_EQ(t.minImpulse, 600000.0);
    EXPECT_EQ(t.maxImpulse, 260000000.0);
    EXPECT_EQ(t.gravity, 20000.0);
    EXPECT_EQ(t.timeLimit, 60);
    EXPECT_EQ(t.knockOutGoal, 5);
    EXPECT_EQ(t.playersInPlay, 4);
    // Exact equality holds only if the value is kept in double precision; passing 0.5333 through a
    // float would change it.
    EXPECT_EQ(t.hitFlashTime, 0.5333);
    EXPECT_EQ(t.planeFriction[1], 0.42);
    EXPECT_EQ(t.auraSizes[3], 5.5);
}

class Mg01TuningMenu : public ::testing::Test {
  protected:
    // The mTables member is constructed before this body runs, so its setup is done when the items
    // are added. The menu is initialised before the items, which are registered into it.
    Mg01TuningMenu() {
        MgDebugMenu_Init();
        Mg01_InitTuning();
        Mg01_AddTuningItems();
    }
    // Finds an item by its label's row and by a value pointer lying inside gMg01Tuning, returning
    // the first match or null. The value column takes no part in the search, so the tests can
    // check it separately.
    static const MgDebugItem* At(int page, int row) {
        for (const MgDebugItem& item : gMgDebugMenu.items[page]) {
            // The built-in items have no label cell in column 0 of a used row with a value pointer to
            // the tuning.
            if (item.kind >= MG_DEBUG_I32 && item.labelCol == 0 && item.labelRow == row &&
                reinterpret_cast<const std::uint8_t*>(item.value) >= reinterpret_cast<const std::uint8_t*>(&gMg01Tuning) &&
                reinterpret_cast<const std::uint8_t*>(item.value) <
                    reinterpret_cast<const std::uint8_t*>(&gMg01Tuning) + sizeof gMg01Tuning) {
                return &item;
            }
        }
        return nullptr;
    }
    Mg01Tables mTables;
};

// Values and bounds are compared as addresses, not numbers: an item must point at the live field
// and the shared limits. Two friction rows take their maximum from frictionMax, itself a tuning
// field, so changing that field moves their limit.
TEST_F(Mg01TuningMenu, ThreePagesOfferTheValuesWithTheirKindsColumnsAndBounds) {
    const Mg01Tuning& t = gMg01Tuning;
    const struct {
        int page, row, column, kind, digits, decimals;
        const void* value;
        const void* min;
        const void* max;
    } cases[] = {
        {0, 0, 28, MG_DEBUG_F64, 16, 0, &t.minImpulse, &gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]},
        {0, 4, 28, MG_DEBUG_F64, 13, 3, &t.bounceBothDash, &gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]},
        {0, 5, 28, MG_DEBUG_F64, 13, 3, &t.bounceBothDash, &gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]},
        {0, 12, 28, MG_DEBUG_F64, 13, 3, &t.stunnedMassFactor, &gMg01Data.doubleBounds[0][0], &gMg01Data.doubleBounds[0][1]},
        {1, 6, 28, MG_DEBUG_F64, 3, 5, &t.auraSizes[3], &gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]},
        {1, 13, 25, MG_DEBUG_I32, 16, 0, &t.subSteps, &gMg01Data.intBounds[1][0], &gMg01Data.intBounds[1][1]},
        {1, 18, 25, MG_DEBUG_F64, 14, 1, &t.stunnedSpin, &gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]},
        {2, 5, 28, MG_DEBUG_F64, 1, 4, &t.floorFriction, &gMgDebugCommonBounds[0], &t.frictionMax},
        {2, 10, 28, MG_DEBUG_F64, 1, 4, &t.stunnedFloorFriction, &gMgDebugCommonBounds[0], &t.frictionMax},
        {2, 11, 28, MG_DEBUG_F64, 1, 4, &t.stunnedFloorBounce, &gMgDebugCommonBounds[0], &gMgDebugCommonBounds[1]},
        {2, 15, 28, MG_DEBUG_I32, 16, 0, &t.fallLimit, &gMg01Data.intBounds[3][0], &gMg01Data.intBounds[3][1]},
        {2, 17, 25, MG_DEBUG_I32, 16, 0, &t.playersInPlay, &gMg01Data.intBounds[5][0], &gMg01Data.intBounds[5][1]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " row " << c.row);
        const MgDebugItem* item = At(c.page, c.row);
        // This must be an ASSERT, because the checks below dereference the item.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->valueCol, c.column);
        EXPECT_EQ(item->valueRow, c.row);
        EXPECT_EQ(item->kind, c.kind);
        EXPECT_EQ(item->intDigits, c.digits);
        EXPECT_EQ(item->decimals, c.decimals);
        EXPECT_EQ(item->value, c.value);
        EXPECT_EQ(item->min, c.min);
        EXPECT_EQ(item->max, c.max);
    }
    // Every row the pages list found its cells free.
    const int rows[3][19] = {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1},
                             {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, -1},
                             {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, -1}};
    // Each list stops at -1, since shorter lists are padded with zeros that would otherwise be
    // read as row 0. The gaps are deliberate parts of the layout checked: page 1 has no row 14,
    // and page 2 has no rows 4 or 13.
    for (int page = 0; page < 3; ++page) {
        for (const int row : rows[page]) {
            if (row < 0) {
                break;
            }
            EXPECT_NE(At(page, row), nullptr) << "page " << page << " row " << row;
        }
    }
}

TEST_F(Mg01TuningMenu, TheMenuEditsTheGamesValueWithinTheOverlaysBounds) {
    // The pointer on the units digit of the sub-steps (page 1, column 25, row 13), A pressed.
    gMgDebugMenu.page = 1;
    // Character cells are 7 wide and 10 high, starting at 29 and 26, which puts the pointer at
    // 204, 156.
    gMgDebugMenu.pointerX = 29.0f + 7.0f * 25.0f;
    gMgDebugMenu.pointerY = 26.0f + 10.0f * 13.0f;
    gPadStates[2].repeated = 0x8000;
    MgDebugMenu_Update();
    // The fixture has just written the default of 6, so one press on the units digit gives 7.
    EXPECT_EQ(gMg01Tuning.subSteps, 7);
    // The pad states and the menu page are globals that outlive the fixture, so they are put back
    // for the tests that follow.
    gPadStates[2] = PadState{};
    gMgDebugMenu.page = MG_DEBUG_HIDDEN;
}

} // namespace
} // namespace KorvaneTest
