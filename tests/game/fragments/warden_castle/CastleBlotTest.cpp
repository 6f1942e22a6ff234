// The spreading blot over a neighbour table of the test's own and a fixed library seed: the grid's
// growth, its wrap at the ends, the states, and the fill rectangles its drawing writes.

#include "game/fragments/warden_castle/Castle.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/RenderTargets.h"
#include "port/runtime/GameLibrary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace KorvaneTest {
namespace {

class CastleBlot : public ::testing::Test {
  protected:
    CastleBlot() {
        const std::int16_t offsets[8] = {-161, -160, -159, -1, 1, 159, 160, 161};
        std::memcpy(gBlotGrowthTable, offsets, sizeof offsets);
        for (int e = 0; e < 8; ++e) gBlotGrowthTable[8 + e] = 0;
        Blot_Reset();
        Random_LibSetSeed(1234);
        mSavedCursor = gDlCursor;
        gDlCursor = mList.data();
    }
    ~CastleBlot() override {
        gDlCursor = mSavedCursor;
        std::memset(gBlotGrowthTable, 0, sizeof(std::int16_t) * 20);
        Blot_Reset();
    }

    static std::int32_t Count(std::int32_t value) {
        std::int32_t n = 0;
        for (std::int32_t c = 0; c < BLOT_CELLS; ++c) n += Blot_GetCell(c) == value ? 1 : 0;
        return n;
    }

    // The fill rectangles written since the last call, as (x0, y0, x1, y1).
    std::vector<std::vector<std::int32_t>> TakeFills() {
        std::vector<std::vector<std::int32_t>> out;
        for (DisplayCommand* c = mList.data(); c < gDlCursor; ++c) {
            if ((c->w0 >> 24) == 0xF6) {
                const auto x1 = static_cast<std::int32_t>((c->w0 >> 12) & 0xFFF) / 4;
                const auto y1 = static_cast<std::int32_t>(c->w0 & 0xFFF) / 4;
                const auto x0 = static_cast<std::int32_t>((c->w1 >> 12) & 0xFFF) / 4;
                const auto y0 = static_cast<std::int32_t>(c->w1 & 0xFFF) / 4;
                out.push_back({x0, y0, x1, y1});
            }
        }
        gDlCursor = mList.data();
        return out;
    }

    std::vector<DisplayCommand> mList = std::vector<DisplayCommand>(65536);
    DisplayCommand* mSavedCursor = nullptr;
};

TEST_F(CastleBlot, StartsOnlyFromTheirStates) {
    EXPECT_EQ(Blot_StartUncover(), 0);
    EXPECT_EQ(Blot_StartCover(), 1);
    EXPECT_EQ(Blot_StartCover(), 0);
    EXPECT_EQ(gBlot.state, BLOT_STARTING);
    gBlot.state = BLOT_COVERED;
    EXPECT_EQ(Blot_StartUncover(), 1);
    EXPECT_NE(gBlot.flags & BLOT_UNCOVERING, 0);
}

// Covering spreads from the seeds until every cell is filled, the covered area only growing;
// uncovering then ends idle. Ten seeds drawn from the same values land on one cell and still fill.
TEST_F(CastleBlot, CoverAndUncoverRunToTheEnd) {
    for (const bool sameSeed : {false, true}) {
        SCOPED_TRACE(sameSeed);
        Blot_Reset();
        ASSERT_EQ(Blot_StartCover(), 1);
        Random_LibSetSeed(sameSeed ? 0 : 99);
        Blot_Update();
        EXPECT_EQ(gBlot.state, BLOT_COVERING);
        EXPECT_GE(Count(1), 1);
        EXPECT_LE(Count(1), 10);
        std::int32_t covered = 0;
        int frames = 0;
        while (gBlot.state == BLOT_COVERING && frames < 5000) {
            Blot_Update();
            const std::int32_t now = BLOT_CELLS - Count(0);
            EXPECT_GE(now, covered);
            covered = now;
            ++frames;
        }
        ASSERT_EQ(gBlot.state, BLOT_COVERED);
        EXPECT_EQ(Count(2), BLOT_CELLS);
        ASSERT_EQ(Blot_StartUncover(), 1);
        for (frames = 0; gBlot.state != BLOT_IDLE && frames < 5000; ++frames) Blot_Update();
        EXPECT_EQ(gBlot.state, BLOT_IDLE);
    }
}

// A cell with no empty neighbour is filled in the pass without drawing a random value; a cell at
// the first column spreads across the edge to the row before's last cell.
TEST_F(CastleBlot, FullNeighboursFillAndTheEdgesWrap) {
    gBlot.state = BLOT_COVERING;
    for (std::int32_t c = 0; c < BLOT_CELLS; ++c) Blot_SetCell(c, 2);
    Blot_SetCell(500, 1);
    const std::uint32_t seed = Random_LibGetSeed();
    EXPECT_EQ(Blot_Grow(), 0);
    EXPECT_EQ(Blot_GetCell(500), 2);
    EXPECT_EQ(Random_LibGetSeed(), seed) << "no random value drawn";
    EXPECT_EQ(Blot_Grow(), 1) << "the next pass finds the grid full";

    // Only the wrapped neighbour of cell 0 (offset -1 gives 19,199) is empty; later in the same
    // pass that new edge finds no empty neighbour and is filled.
    for (std::int32_t c = 0; c < BLOT_CELLS; ++c) Blot_SetCell(c, 2);
    Blot_SetCell(0, 1);
    Blot_SetCell(BLOT_CELLS - 1, 0);
    Blot_Grow();
    EXPECT_EQ(Blot_GetCell(0), 1);
    EXPECT_EQ(Blot_GetCell(BLOT_CELLS - 1), 2);
}

// A neighbour table that reaches no other cell (all offsets 0) leaves no growing edge after the
// first pass: the cover ends there instead of waiting for ever.
TEST_F(CastleBlot, AGridThatCannotGrowStillEnds) {
    std::memset(gBlotGrowthTable, 0, 8 * sizeof(std::int16_t));
    ASSERT_EQ(Blot_StartCover(), 1);
    for (int frame = 0; frame < 5 && gBlot.state != BLOT_COVERED; ++frame) Blot_Update();
    EXPECT_EQ(gBlot.state, BLOT_COVERED);
}

// One rectangle per run of drawn cells; an inverted grid draws the empty cells; covered is one
// whole-screen fill.
TEST_F(CastleBlot, DrawingMergesRuns) {
    gBlot.state = BLOT_COVERING;
    for (const std::int32_t c : {0, 1, 2, 10, 159, 160 * 5 + 7}) Blot_SetCell(c, 1);
    Blot_DrawFrame();
    EXPECT_EQ(TakeFills(), (std::vector<std::vector<std::int32_t>>{
                               {0, 0, 11, 3}, {40, 0, 43, 3}, {636, 0, 639, 3}, {28, 20, 31, 23}}));

    std::memset(gBlot.cells, 0, sizeof gBlot.cells);
    gBlot.state = BLOT_UNCOVERING_STATE;
    gBlot.flags = BLOT_UNCOVERING;
    for (std::int32_t c = 0; c < BLOT_COLUMNS; ++c) Blot_SetCell(c, 2);
    Blot_SetCell(160 + 3, 2);
    Blot_DrawFrame();
    const auto fills = TakeFills();
    ASSERT_EQ(fills.size(), 2u + (BLOT_ROWS - 2));
    EXPECT_EQ(fills[0], (std::vector<std::int32_t>{0, 4, 11, 7}));
    EXPECT_EQ(fills[1], (std::vector<std::int32_t>{16, 4, 639, 7}));
    EXPECT_EQ(fills[2], (std::vector<std::int32_t>{0, 8, 639, 11}));

    alignas(64) static std::uint16_t pixels[640 * 480];
    FrameImage target{0, 2, 640, 480, pixels, nullptr};
    Gfx_SetRenderTarget(&gDlCursor, &target);
    TakeFills();
    gBlot.state = BLOT_COVERED;
    Blot_DrawFrame();
    EXPECT_EQ(TakeFills().size(), 1u);
    Gfx_ResetScissor();
}

} // namespace
} // namespace KorvaneTest
