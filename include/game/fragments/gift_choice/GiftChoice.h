#pragma once

/* The gift choice, overlay "fragment88": up to five times a day a present for the player's
 * second-generation cartridge (selection A) and for the game's own save (selection B), drawn at
 * random from the overlay's tables, and a partner record written into the cartridge's extra block.
 * Game thread only. */

#include "game/core/Fragments.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GIFT_CHOICE_NAME "fragment88"
#define GIFT_CHOICE_CONSOLE_BASE 0x81c00000u
#define GIFT_CHOICE_TABLE_ENTRIES 37
#define GIFT_CHOICE_DECORATION_VALUES 43
#define GIFT_CHOICE_PRESET_BYTES 36
#define GIFT_CHOICE_GIFTS_A_DAY 5
/* The item given when a table has nothing to give. */
#define GIFT_FALLBACK_ITEM 173
/* Gift values from here on are decorations: 256 + the decoration's number. */
#define GIFT_DECORATION_BASE 256
#define GIFT_DECORATION_COUNT 36

/* [0] a decoration wanted (0 or 1), [1] item index 0..33, [2] decoration index 0..36. */
typedef struct GiftSelection {
    uint8_t wantDecoration;
    uint8_t item;
    uint8_t decoration;
} GiftSelection;

/* The overlay's data image: filled from the cartridge image when the data images are lifted, zeros
 * until then (tests set their own). */
typedef struct GiftChoiceData {
    /* The item id of each item index; 0 none. */
    uint8_t items[GIFT_CHOICE_TABLE_ENTRIES];
    /* The decoration bit (0..79) of each decoration index. */
    uint8_t decorationBits[GIFT_CHOICE_TABLE_ENTRIES];
    /* Per decoration bit: high byte 1 for a decoration, low byte its number in the save's list. */
    uint16_t decorationValues[GIFT_CHOICE_DECORATION_VALUES];
    /* Bytes 12..47 of the partner record, copied as they stand. */
    uint8_t presets[3][GIFT_CHOICE_PRESET_BYTES];
} GiftChoiceData;
extern GiftChoiceData gGiftChoiceData;

extern GiftSelection gGiftSelectionA;
extern GiftSelection gGiftSelectionB;
/* The partner record as last written: 48 bytes, the closing 0xFF, one spare. */
extern uint8_t gGiftPartnerRecord[50];

extern const FragmentRegistryEntry gGiftChoiceFragment;

/* The cartridge event flag of decoration bit d; the overlay's entry. */
uint32_t SurpriseGift_DecorationFlag(uint32_t d, void* unused);
/* Starts a new day's count of gifts when the day moved on since the last visit. */
void SurpriseGift_ResetDaily(int32_t port, uint16_t day);
/* 1 with both selections chosen and the trainer noted, 0 when today's five gifts are used up. */
int32_t SurpriseGift_TryPrepareSelections(int32_t port, int32_t playerFlag);
/* One selection from the two trainer-id bytes (high, low) and the game's random numbers. */
void SurpriseGift_ChooseSelection(const uint8_t* idBytes, GiftSelection* out, int32_t playerFlag);
void SurpriseGift_WritePartnerRecord(int32_t port);
/* Gives selection A's gift to the cartridge; the gift value. */
uint16_t SurpriseGift_ResolveCartridgeGift(int32_t port);
/* Selection B's gift for the game's save (received: its 36 decoration flags); the gift value. */
uint16_t SurpriseGift_ResolveConsoleGift(const uint8_t* receivedDecorations);
/* The whole preparation; both outputs keep their values when today's gifts are used up. */
void SurpriseGift_Prepare(int32_t port, uint16_t* outCartridgeGift, uint16_t* outConsoleGift,
                          const uint8_t* receivedDecorations, int32_t playerFlag);

/* Tests only: the selections, the record and the data image zero. */
void GiftChoice_ResetForTests(void);

#ifdef __cplusplus
}
#endif
