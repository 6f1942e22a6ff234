#pragma once

/* The look of a summary bar card's model: its pose and its tint from what the tracker knows. */

#include "port/enhancements/BattleTracker.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    CARD_LOOK_NORMAL = 0,
    CARD_LOOK_ASLEEP = 1,
    CARD_LOOK_FROZEN = 2,
    CARD_LOOK_FAINTED = 3,
    CARD_LOOK_NOT_CHOSEN = 4,
};

typedef struct CardModelLook {
    int32_t mode;
    float speed; /* animation speed factor */
    uint8_t colour[3];
    float tint; /* 0..1 */
    uint8_t faded;
} CardModelLook;

/* The battle uses a faint delay of 40 frames; a card fainted before the battle counts as done. */
CardModelLook CardModel_Look(const TrackedCard* card, int32_t faintDelay);

#ifdef __cplusplus
}
#endif
