// The look of a card's model: still and grey once fainted, dark while unknown, tinted in its
// status colour, asleep, frozen or slowed by its status, still and dark when brought but not chosen.

#include "port/enhancements/CardModels.h"

#include "port/enhancements/SummaryBars.h"

#include <cstdint>

extern "C" CardModelLook CardModel_Look(const TrackedCard* card, int32_t faintDelay) {
    CardModelLook look{CARD_LOOK_NORMAL, 1.0f, {0, 0, 0}, 0.0f, 0};
    if (card == nullptr) {
        return look;
    }
    if ((card->flags & TRACKED_FAINTED) != 0) {
        look.mode = CARD_LOOK_FAINTED;
        // Unsigned, so that -1 (fainted before the battle) counts as long done.
        if (static_cast<std::uint16_t>(card->faintFrames) >= static_cast<std::uint32_t>(faintDelay)) {
            look.faded = 1;
            look.speed = 0.0f;
            look.colour[0] = look.colour[1] = look.colour[2] = 128;
            look.tint = 0.7f;
        }
    } else if ((card->flags & TRACKED_KNOWN) == 0) {
        look.tint = 0.25f;
    } else if ((card->flags & TRACKED_CHOSEN) != 0) {
        if (card->status != 0) {
            const std::uint32_t colour = SummaryBars_StatusColour(card->status);
            look.colour[0] = static_cast<std::uint8_t>(colour & 0xFF);
            look.colour[1] = static_cast<std::uint8_t>(colour >> 8 & 0xFF);
            look.colour[2] = static_cast<std::uint8_t>(colour >> 16 & 0xFF);
            look.tint = 0.45f;
            if (card->status == 5) {
                look.mode = CARD_LOOK_FROZEN;
            } else if (card->status == 1) {
                look.mode = CARD_LOOK_ASLEEP;
            } else {
                look.speed = 0.5f;
            }
        }
    } else {
        look.mode = CARD_LOOK_NOT_CHOSEN;
        look.speed = 0.0f;
        look.tint = 0.6f;
    }
    return look;
}
