#pragma once

/* The summary bars' card models: each card's creature model, loaded by the game's model loader and
 * drawn into its cell of the side's frame buffer, posed and tinted by what the tracker knows. */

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

/* What the card models take over from a side's battle actor (card -1: none). */
typedef struct CardModelActor {
    int16_t card; /* the tracked card of the side's active member */
    int16_t species;
    int16_t animation;
    int16_t faintAnimation;
    int16_t faintEyes;
    int16_t faintEyeLimit;
    int16_t freezeAnimation;
    int16_t freezeEyes;
    int16_t freezeFrame;
    int16_t sleepAnimation; /* -1 when the actor has none */
    int16_t sleepEyes;
} CardModelActor;

#define CARD_MODEL_CELL 160
#define CARD_MODEL_LIST_BYTES 0x8000
#define CARD_MODEL_HEAP_BYTES 0x60000
#define CARD_MODEL_LIST_ROOM 0x10000
#define CARD_MODEL_SEED 174823885u
#define CARD_MODEL_SEED_STEP 0x61C8864Fu
#define CARD_MODEL_CELL_COLOUR 0x31D9

/* Nothing for a side or card out of range, a null record, or the record already shown. */
void CardModel_Request(int32_t side, int32_t card, const struct MonRecord* record);
void CardModel_Free(int32_t side, int32_t card);
/* What the models take over from a battle actor showing the tracked card; all -1 without one. */
void CardModel_ActorFrom(const struct BattleActor* actor, int32_t card, CardModelActor* out);

/* The battle uses a faint delay of 40 frames; a card fainted before the battle counts as done. */
CardModelLook CardModel_Look(const TrackedCard* card, int32_t faintDelay);

#ifdef __cplusplus
}
#endif
