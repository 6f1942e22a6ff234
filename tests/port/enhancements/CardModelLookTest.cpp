/*
 * Feeds CardModel_Look a table of card states and checks the pose, speed, tint, first colour byte
 * and faded flag it returns for each.
 */
#include "port/enhancements/CardModels.h"

#include <gtest/gtest.h>

namespace {

TEST(CardModelLook, ThePoseAndTintFollowWhatIsKnown) {
    // Rows fill these fields by position, so reordering them means reordering each row.
    const struct {
        const char* what;
        uint8_t flags;
        uint8_t status;
        // Measured against the 40 passed below: 39 still moves untinted, 40 is still, tinted 0.7
        // and faded, and -1 gives that end state at once.
        int16_t faintFrames;
        int32_t mode;
        float speed, tint;
        uint8_t red, faded;
    } cases[] = {
        {"chosen and well", TRACKED_KNOWN | TRACKED_CHOSEN, 0, 0, CARD_LOOK_NORMAL, 1.0f, 0.0f, 0, 0},
        {"asleep", TRACKED_KNOWN | TRACKED_CHOSEN, 1, 0, CARD_LOOK_ASLEEP, 1.0f, 0.45f, 0x96, 0},
        {"frozen", TRACKED_KNOWN | TRACKED_CHOSEN, 5, 0, CARD_LOOK_FROZEN, 1.0f, 0.45f, 0x40, 0},
        {"burned", TRACKED_KNOWN | TRACKED_CHOSEN, 6, 0, CARD_LOOK_NORMAL, 0.5f, 0.45f, 0xE0, 0},
        {"unknown", 0, 0, 0, CARD_LOOK_NORMAL, 1.0f, 0.25f, 0, 0},
        {"brought, not chosen", TRACKED_KNOWN, 0, 0, CARD_LOOK_NOT_CHOSEN, 0.0f, 0.6f, 0, 0},
        {"fainting", TRACKED_KNOWN | TRACKED_FAINTED, 0, 39, CARD_LOOK_FAINTED, 1.0f, 0.0f, 0, 0},
        {"fainted", TRACKED_KNOWN | TRACKED_FAINTED, 0, 40, CARD_LOOK_FAINTED, 0.0f, 0.7f, 128, 1},
        {"fainted before the battle", TRACKED_FAINTED, 0, -1, CARD_LOOK_FAINTED, 0.0f, 0.7f, 128, 1},
    };
    for (const auto& c : cases) {
        // A fresh card per row keeps one case's state out of the next.
        TrackedCard card{};
        card.flags = c.flags;
        card.status = c.status;
        card.faintFrames = c.faintFrames;
        const CardModelLook look = CardModel_Look(&card, 40);
        // EXPECT lets the later rows run after a mismatch, and the label names the failing one.
        EXPECT_EQ(look.mode, c.mode) << c.what;
        EXPECT_FLOAT_EQ(look.speed, c.speed) << c.what;
        EXPECT_FLOAT_EQ(look.tint, c.tint) << c.what;
        EXPECT_EQ(look.colour[0], c.red) << c.what;
        EXPECT_EQ(look.faded, c.faded) << c.what;
    }
}

} // namespace
