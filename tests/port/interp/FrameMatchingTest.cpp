/*
 * Checks how the matrices of an older and a newer frame are paired, blended or refused, using
 * small hand-made matrices. Pairs form within a group of equal keys, each pair is judged for
 * blending, and the totals decide whether the whole picture is a scene cut. The resulting blends
 * then become overrides looked up by matrix address. Tests that change a switch set the
 * environment first and reset the matching state afterwards.
 */
#include "port/interp/FrameMatching.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Mat = std::array<float, 16>;

constexpr float kPi = 3.14159265f;

// Builds a turn about z with uniform scale, four elements to a row and the translation in elements
// 12 to 14. Element 10 therefore holds the bare scale and element 12 the x position, which the
// tests check by index.
Mat Affine(float degrees, float x, float y, float z, float scale = 1.0f) {
    const float c = std::cos(degrees * kPi / 180.0f) * scale;
    const float s = std::sin(degrees * kPi / 180.0f) * scale;
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, scale, 0, x, y, z, 1};
}

// Elements 11 and 15 are -1 and 0 where Affine gives 0 and 1, so the two kinds differ in their
// last column. f touches only elements 0 and 5.
Mat Perspective(float f) {
    return {f, 0, 0, 0, 0, f, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
}

// Entries with equal keys fall into one group, in the order they are listed.
struct Entry {
    std::uint64_t key;
    Mat m;
};

// Addresses are the entry's position, so older and newer matrices of one place share one.
Port::Frame MakeFrame(const std::vector<Entry>& entries) {
    Port::Frame frame(nullptr, 1);
    std::uint64_t address = 0x7000'0000'1000ull;
    for (const Entry& e : entries) {
        frame.AddMatrix(address, e.key, e.m.data());
        // 64 bytes is the size of sixteen floats, so no two matrices of a frame share an address.
        address += 64;
    }
    return frame;
}

class FrameMatchingTest : public ::testing::Test {
  protected:
    void SetUp() override { Port::ResetInterpMatchingForTests(); }
    // Runs after the test body's ScopedEnv objects are destroyed, so matching state set up under
    // one test's switch does not reach the next test.
    void TearDown() override { Port::ResetInterpMatchingForTests(); }
};

TEST_F(FrameMatchingTest, BlendRuleDecidesEachPair) {
    // turn, move and projection are the expected refusal counts. A pair can also fail to blend
    // with all three at 0, as equal matrices and mixed kinds do.
    struct BlendCase {
        const char* name;
        Mat a;
        Mat b;
        bool blends;
        int turn, move, projection;
        int checkIndex; // element of the half-way result checked, -1 none
        float expected;
    };
    // The half-way matrix must be a true rotation: cos 15 is 0.9659, while averaging the elements
    // of a 0 and a 30 degree turn would give (1 + 0.8660) / 2 = 0.9330, far outside the tolerance.
    const float cos15 = std::cos(15.0f * kPi / 180.0f);
    // The same 400 units are judged by where they happen: 0 to 400 is refused as a move, while
    // 1000 to 1400 blends to 1200. Scale and projection elements blend linearly, 1 and 3 giving 2.
    const BlendCase cases[] = {
        {"equal matrices", Affine(10, 5, 5, 5), Affine(10, 5, 5, 5), false, 0, 0, 0, -1, 0},
        {"a 30 degree turn", Affine(0, 10, 0, 0), Affine(30, 10, 0, 0), true, 0, 0, 0, 0, cos15},
        {"a 70 degree turn", Affine(0, 10, 0, 0), Affine(70, 10, 0, 0), false, 1, 0, 0, -1, 0},
        {"scale grows along the turn", Affine(0, 0, 0, 0, 1), Affine(0, 0, 0, 0, 3), true, 0, 0, 0, 10, 2.0f},
        {"a 400 unit jump near the origin", Affine(0, 0, 0, 0), Affine(0, 400, 0, 0), false, 0, 1, 0, -1, 0},
        {"a 400 unit jump far from the origin", Affine(0, 1000, 0, 0), Affine(0, 1400, 0, 0), true, 0, 0, 0,
         12, 1200.0f},
        {"a projection change", Perspective(1.0f), Perspective(2.5f), false, 0, 0, 1, -1, 0},
        {"a small projection change", Perspective(1.0f), Perspective(1.2f), true, 0, 0, 0, 0, 1.1f},
        {"affine to projection", Affine(0, 0, 0, 0), Perspective(1.0f), false, 0, 0, 0, -1, 0},
        {"projection to affine", Perspective(1.0f), Affine(0, 0, 0, 0), false, 0, 0, 0, -1, 0},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        Port::InterpStats stats;
        float out[16] = {};
        EXPECT_EQ(Port_InterpBlendMatrix(c.a.data(), c.b.data(), 0.5f, out, stats), c.blends);
        EXPECT_EQ(stats.turn, c.turn);
        EXPECT_EQ(stats.move, c.move);
        EXPECT_EQ(stats.projection, c.projection);
        // The total rises only through these three reasons, so equal matrices and mixed kinds
        // leave it at 0.
        EXPECT_EQ(stats.cuts, c.turn + c.move + c.projection);
        if (c.checkIndex >= 0) {
            EXPECT_NEAR(out[c.checkIndex], c.expected, 1e-4f);
            // The last element is 1 for an affine matrix and 0 for a projection, so a blend must
            // stay of its own kind.
            EXPECT_EQ(out[15], c.b[15]);
        }
    }
    // A pair that blends still feeds maxMove: 1400 - 1000 = 400.
    Port::InterpStats stats;
    float out[16];
    Port_InterpBlendMatrix(Affine(0, 1000, 0, 0).data(), Affine(0, 1400, 0, 0).data(), 0.5f, out, stats);
    EXPECT_FLOAT_EQ(stats.maxMove, 400.0f);
}

TEST_F(FrameMatchingTest, JumpDistanceComesFromItsSwitch) {
    KorvaneTest::ScopedEnv jump("PORT_INTERP_JUMP", "500");
    // The reset follows the new value, so matching starts over with it in place. The pair below is
    // refused as a jump in the table above; with the distance at 500, its 400 units pass.
    Port::ResetInterpMatchingForTests();
    Port::InterpStats stats;
    float out[16];
    EXPECT_TRUE(
        Port_InterpBlendMatrix(Affine(0, 0, 0, 0).data(), Affine(0, 400, 0, 0).data(), 0.5f, out, stats));
    EXPECT_EQ(stats.move, 0);
}

TEST_F(FrameMatchingTest, LogLinesNameTheReorderedGroupAndTheJump) {
    KorvaneTest::ScopedEnv log("PORT_INTERP_LOG", "2");
    Port::ResetInterpMatchingForTests();
    // Far from the origin, so that the crosswise pairs checked for diagnostics print no jump.
    const Port::Frame older = MakeFrame({{0xAB, Affine(0, 5000, 0, 0)}, {0xAB, Affine(0, 5100, 0, 0)}});
    const Port::Frame newer = MakeFrame({{0xAB, Affine(0, 5101, 2, 3)}, {0xAB, Affine(0, 5001, 0, 0)}});
    ::testing::internal::CaptureStderr();
    // The newer group lists its matrices the other way round, 5101 belonging to 5100 and 5001 to
    // 5000, which gives the group line. The single pair blended next gives the jump line. The text
    // is compared whole, so one extra line on stderr fails the test.
    Port_InterpMatchFrames(older, newer);
    Port::InterpStats stats;
    float out[16];
    Port_InterpBlendMatrix(Affine(0, 0, 0, 0).data(), Affine(0, 400, 0, 0).data(), 0.5f, out, stats);
    const std::string lines = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(
        lines,
        "[interp]   group 00000000000000ab: 2 -> 2 matrices, not in the same order: (5101 2 3) (5001 0 0) "
        "was (5000 0 0) (5100 0 0)\n"
        "[interp]   jump 400.0 from 0.0 0.0 0.0 to 400.0 0.0 0.0\n");
}

// The four counts are totals for the frame pair. A group going from 3 matrices to 4 raises
// regrouped, but a key new to the frame does not. misindexed is 2 for the swap near 5000, because
// pairing by index would join 5101 with 5000 and 5001 with 5100, moves of 101 and 99 that would
// blend. In the swap near the origin those moves are about 1000, and the count stays 0.
struct MatchCase {
    const char* name;
    std::vector<Entry> older;
    std::vector<Entry> newer;
    std::vector<int> pairedWith; // per newer matrix: index of the older one, -1 unpaired
    int regrouped, reordered, ambiguous, misindexed;
};

TEST_F(FrameMatchingTest, GroupsPairByPositionOrTranslation) {
    // In the ambiguous case 4.9 lies 4.9 from one older matrix and 5.1 from the other, too even a
    // choice, so it stays unpaired. In the same-order case 5 lies exactly between 0 and 10, yet it
    // pairs with 0 by position and nothing is counted. The projections also keep their positions,
    // although a crosswise pairing would match exactly.
    const MatchCase cases[] = {
        {"a group grows from 3 to 4",
         {{7, Affine(0, 0, 0, 0)}, {7, Affine(0, 100, 0, 0)}, {7, Affine(0, 200, 0, 0)}},
         {{7, Affine(0, 500, 0, 0)},
          {7, Affine(0, 1, 0, 0)},
          {7, Affine(0, 101, 0, 0)},
          {7, Affine(0, 201, 0, 0)}},
         {-1, 0, 1, 2},
         1,
         1,
         1,
         0},
        {"a swapped pair far apart",
         {{7, Affine(0, 0, 0, 0)}, {7, Affine(0, 1000, 0, 0)}},
         {{7, Affine(0, 1001, 0, 0)}, {7, Affine(0, 1, 0, 0)}},
         {1, 0},
         0,
         1,
         0,
         0},
        {"a swapped pair whose index pairs would blend",
         {{7, Affine(0, 5000, 0, 0)}, {7, Affine(0, 5100, 0, 0)}},
         {{7, Affine(0, 5101, 0, 0)}, {7, Affine(0, 5001, 0, 0)}},
         {1, 0},
         0,
         1,
         0,
         2},
        {"an ambiguous pair",
         {{7, Affine(0, 0, 0, 0)}, {7, Affine(0, 10, 0, 0)}},
         {{7, Affine(0, 4.9f, 0, 0)}},
         {-1},
         1,
         1,
         1,
         0},
        {"the same order with small moves",
         {{7, Affine(0, 0, 0, 0)}, {7, Affine(0, 10, 0, 0)}},
         {{7, Affine(0, 5, 0, 0)}, {7, Affine(0, 14, 0, 0)}},
         {0, 1},
         0,
         0,
         0,
         0},
        {"keys pair only with their own group",
         {{1, Affine(0, 0, 0, 0)}, {2, Affine(0, 50, 0, 0)}},
         {{2, Affine(0, 51, 0, 0)}, {3, Affine(0, 1, 0, 0)}, {1, Affine(0, 2, 0, 0)}},
         {1, -1, 0},
         0,
         0,
         0,
         0},
        {"a projection group is paired by position",
         {{7, Perspective(1)}, {7, Perspective(2)}},
         {{7, Perspective(2)}, {7, Perspective(1)}},
         {0, 1},
         0,
         0,
         0,
         0},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Port::Frame older = MakeFrame(c.older);
        const Port::Frame newer = MakeFrame(c.newer);
        const Port::InterpMatchResult r = Port_InterpMatchFrames(older, newer);
        // One blend is expected for each newer matrix, in the newer frame's order. The assertion
        // is fatal because the loop indexes blends by that count.
        ASSERT_EQ(r.blends.size(), c.newer.size());
        int matched = 0;
        for (std::size_t i = 0; i < c.newer.size(); ++i) {
            SCOPED_TRACE(i);
            const Port::InterpBlend& b = r.blends[i];
            EXPECT_EQ(b.address, newer.Matrices()[i].address);
            EXPECT_EQ(std::memcmp(b.to, c.newer[i].m.data(), sizeof(b.to)), 0);
            // An unpaired matrix starts from itself, so its from and to hold the same bytes.
            const Mat& from = c.pairedWith[i] >= 0 ? c.older[c.pairedWith[i]].m : c.newer[i].m;
            EXPECT_EQ(std::memcmp(b.from, from.data(), sizeof(b.from)), 0);
            if (c.pairedWith[i] < 0) {
                EXPECT_FALSE(b.blendable);
            } else {
                // matched counts pairs whether or not they may blend, so blendable is left
                // unchecked for them.
                ++matched;
            }
        }
        EXPECT_EQ(r.stats.mats, static_cast<int>(c.newer.size()));
        EXPECT_EQ(r.stats.matched, matched);
        EXPECT_EQ(r.stats.regrouped, c.regrouped);
        EXPECT_EQ(r.stats.reordered, c.reordered);
        EXPECT_EQ(r.stats.ambiguous, c.ambiguous);
        EXPECT_EQ(r.stats.misindexed, c.misindexed);
    }
}

TEST_F(FrameMatchingTest, IndexMatchingPairsOnlyEqualSizes) {
    KorvaneTest::ScopedEnv match("PORT_INTERP_MATCH", "index");
    Port::ResetInterpMatchingForTests();
    const Port::Frame older =
        MakeFrame({{7, Affine(0, 0, 0, 0)}, {7, Affine(0, 1000, 0, 0)}, {8, Affine(0, 9, 0, 0)}});
    const Port::Frame newer = MakeFrame({{7, Affine(0, 1001, 0, 0)},
                                         {7, Affine(0, 1, 0, 0)},
                                         {8, Affine(0, 8, 0, 0)},
                                         {8, Affine(0, 10, 0, 0)}});
    // Key 7 has two matrices in both frames and pairs by position, so 1001 starts from 0 although
    // 1000 is nearer. Key 8 grows from one to two and pairs nothing, even though 8 and 10 both lie
    // close to 9.
    const Port::InterpMatchResult r = Port_InterpMatchFrames(older, newer);
    EXPECT_EQ(r.stats.matched, 2); // the swapped pair, by position; the grown group not at all
    EXPECT_EQ(r.stats.reordered, 0);
    EXPECT_EQ(r.stats.regrouped, 1);
    EXPECT_FALSE(r.blends[2].blendable);
    EXPECT_FALSE(r.blends[3].blendable);
    EXPECT_EQ(r.blends[0].from[12], 0.0f);
}

TEST_F(FrameMatchingTest, SceneCutRules) {
    struct CutCase {
        const char* name;
        int moving;   // matrices paired and moved a little
        int turned;   // paired and turned 90 degrees
        int unpaired; // new keys
        bool projectionCut;
        bool cut;
    };
    // Two refused of six pairs is exactly a third and cuts; two of seven does not. Three paired of
    // eight newer matrices cuts; four of eight does not. Two refused of three is well over a
    // third, but three pairs are too few for that rule. In the first case only one of six pairs is
    // refused, so the cut comes from the projection itself.
    const CutCase cases[] = {
        {"a projection change", 5, 0, 0, true, true},
        {"a third of the pairs refused", 4, 2, 0, false, true},
        {"fewer than a third refused", 5, 2, 0, false, false},
        {"fewer than half of eight paired", 3, 0, 5, false, true},
        {"half of eight paired", 4, 0, 4, false, false},
        {"too few pairs to judge refusals", 1, 2, 0, false, false},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> older;
        std::vector<Entry> newer;
        // The key runs on through the loops, so each matrix is a group of its own and can pair
        // only with the entry made beside it.
        std::uint64_t key = 100;
        for (int i = 0; i < c.moving; ++i, ++key) {
            older.push_back({key, Affine(0, 10.0f * i, 0, 0)});
            newer.push_back({key, Affine(0, 10.0f * i + 1, 0, 0)});
        }
        for (int i = 0; i < c.turned; ++i, ++key) {
            older.push_back({key, Affine(0, 0, 0, 0)});
            // Turning in place keeps the translation equal, so the refusal counts as a turn and
            // not as a move.
            newer.push_back({key, Affine(90, 0, 0, 0)});
        }
        for (int i = 0; i < c.unpaired; ++i, ++key) {
            newer.push_back({key, Affine(0, 0, 0, 0)});
        }
        if (c.projectionCut) {
            older.push_back({key, Perspective(1)});
            newer.push_back({key, Perspective(3)});
        }
        const Port::InterpMatchResult r = Port_InterpMatchFrames(MakeFrame(older), MakeFrame(newer));
        EXPECT_EQ(r.stats.sceneCut, c.cut);
        int blendable = 0;
        for (const auto& b : r.blends) {
            blendable += b.blendable ? 1 : 0;
        }
        // A cut withdraws the good pairs too, while the turn count still tells what was refused.
        EXPECT_EQ(blendable, c.cut ? 0 : c.moving);
        EXPECT_EQ(r.stats.blended, c.cut ? 0 : c.moving);
        EXPECT_EQ(r.stats.turn, c.turned);
    }
}

TEST_F(FrameMatchingTest, OverridesBlendOnlyBeforeTheLastPicture) {
    const std::vector<Entry> newerEntries = {{1, Affine(0, 20, 0, 0)}, {2, Affine(0, 7, 0, 0)}};
    const Port::Frame older = MakeFrame({{1, Affine(0, 10, 0, 0)}, {2, Affine(0, 7, 0, 0)}});
    const Port::Frame newer = MakeFrame(newerEntries);
    Port::InterpMatchResult r = Port_InterpMatchFrames(older, newer);
    ASSERT_TRUE(r.blends[0].blendable);
    EXPECT_FALSE(r.blends[1].blendable); // equal: nothing to blend, and no cut
    EXPECT_EQ(r.stats.cuts, 0);

    // Halfway between 10 and 20 is 15. The pair at 7 is not blendable but still gets an override,
    // which holds its newer matrix. m[3][0] is element 12, the x translation.
    const Port::MatrixOverrides half = Port_InterpBuildOverrides(r.blends, 0.5f);
    ASSERT_EQ(half.size(), 2u);
    EXPECT_FLOAT_EQ(half.at(r.blends[0].address).m[3][0], 15.0f);
    EXPECT_FLOAT_EQ(half.at(r.blends[1].address).m[3][0], 7.0f);

    // The last picture must show the newer matrices bit for bit, hence a comparison of all 64
    // bytes instead of a tolerance.
    const Port::MatrixOverrides last = Port_InterpBuildOverrides(r.blends, 1.0f);
    for (std::size_t i = 0; i < newerEntries.size(); ++i) {
        EXPECT_EQ(std::memcmp(&last.at(r.blends[i].address).m[0][0], newerEntries[i].m.data(), 64), 0);
    }

    // Two entries of one address: the later wins.
    r.blends[1].address = r.blends[0].address;
    // The first entry alone would give 15 and the second 7, so the 7 below shows which one stayed.
    const Port::MatrixOverrides shared = Port_InterpBuildOverrides(r.blends, 0.5f);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_FLOAT_EQ(shared.begin()->second.m[3][0], 7.0f);
}

} // namespace
