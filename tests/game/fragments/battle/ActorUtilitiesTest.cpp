// The visuals' shared steps: big-endian list lookups, angle and float stepping, and the reaction
// entries of second visuals.

#include "game/fragments/battle/ActorUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace KorvaneTest {
namespace {

TEST(ActorUtilitiesTest, BigEndianListLookup) {
    // Entries are byte pairs at even offsets: 0x0102, 0xFFFE and 0x0007, with 0x55 left over. The
    // last argument counts bytes, so 4 ends before the third pair and 7 still gives three.
    const std::uint8_t list[] = {0x01, 0x02, 0xFF, 0xFE, 0x00, 0x07, 0x55};
    EXPECT_EQ(Table_HasI16(0x0102, list, 6), 1);
    EXPECT_EQ(Table_HasI16(-2, list, 6), 1); // 0xFFFE
    EXPECT_EQ(Table_HasI16(0x0201, list, 6), 0); // not read little-endian
    EXPECT_EQ(Table_HasI16(7, list, 4), 0);      // beyond the length
    EXPECT_EQ(Table_HasI16(7, list, 7), 1);      // an odd byte is no entry
    EXPECT_EQ(Table_HasI16(0x0102, list, 1), 0);
    EXPECT_EQ(Table_HasI16(0x0102, list, 0), 0);
    EXPECT_EQ(Table_HasI16(0x0102, list, -4), 0);
}

TEST(ActorUtilitiesTest, StepAngleTakesTheShortWayRound) {
    struct Case {
        // Angles are 16-bit with 65536 to the full turn. 32000 + 1000 = 33000 is stored as -32536,
        // and the way across the wrap to -32000 is only 1536.
        std::int16_t angle, target, step, after;
        std::int32_t moving;
    };
    const Case cases[] = {
        {0, 1000, 300, 300, 1},
        {0, 1000, -300, 300, 1},            // the step's sign does not matter
        {900, 1000, 300, 1000, 0},          // arrives
        {1000, 1000, 0, 1000, 0},
        {32000, -32000, 1000, -32536, 1},   // across the wrap, not back through 0
        {-32000, 32000, 1000, 32536, 1},
        {0, 200, 0, 0, 1},                  // no step: never arrives
    };
    for (const Case& c : cases) {
        std::int16_t a = c.angle;
        EXPECT_EQ(Math_StepAngle(&a, c.target, c.step), c.moving) << c.angle << " to " << c.target;
        EXPECT_EQ(a, c.after) << c.angle << " to " << c.target;
    }
}

TEST(ActorUtilitiesTest, EaseAndPolarSteps) {
    gActorEaseBand = 0.5f;
    float v = 10.0f;
    // 10 halves to 5 and stays. 0.8 lies outside the band of 0.5, but half of it, 0.4, lies
    // within, so it becomes exactly 0.
    Math_EaseToZeroBand(&v, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(v, 5.0f);
    v = 0.8f;
    Math_EaseToZeroBand(&v, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(v, 0.0f);
    // The band is a global, so it is put back to 0 for whatever runs next.
    gActorEaseBand = 0.0f;

    for (int i = 0; i < SINE_TABLE_ENTRIES; ++i) {
        gSineTable[i] = static_cast<float>(std::sin(2.0 * M_PI * i / 4096.0));
    }
    Vec3f out{1.0f, 7.0f, 1.0f};
    // 0x4000 is a quarter turn: its sine of 1 gives z = 3 and its cosine of 0 gives x = 0. Both
    // start at 1, which shows they are overwritten, while y keeps its 7.
    Vec3f_FromAngleLength(&out, 0x4000, 3.0f);
    EXPECT_NEAR(out.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(out.y, 7.0f);
    EXPECT_NEAR(out.z, 3.0f, 1e-5f);
}

TEST(ActorUtilitiesTest, ReactionEntriesOfSecondVisuals) {
    struct Case {
        std::int32_t id, entry;
    };
    // Two negative results are kept apart: 255, 281 and 294 give -1, while the other ids without
    // an entry, including 251, 300 and -1, give -2.
    const Case cases[] = {
        {252, 0},  {273, 0},  {254, 1},  {296, 2},  {256, 3},  {259, 4},  {260, 5},  {261, 6},
        {264, 7},  {266, 8},  {267, 9},  {268, 10}, {295, 11}, {280, 12}, {276, 13}, {299, 14},
        {291, 15}, {255, -1}, {281, -1}, {294, -1}, {262, -2}, {275, -2}, {286, -2}, {293, -2},
        {297, -2}, {251, -2}, {300, -2}, {-1, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Actor_ReactionEntryOf(c.id), c.entry) << c.id;
    }
}

} // namespace
} // namespace KorvaneTest
