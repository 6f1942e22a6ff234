#pragma once

/* Writing a mail with the naming screen's text entry and filing it with the creature that holds
 * it, the notice that a creature now holds an item, and the notice of how many more creatures in
 * the game-save boxes can hold mail. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The encoded message's bytes in a mail record, its end marker included: the author's name follows
 * them. */
#define LAB_MAIL_ENCODED_AT 68
#define LAB_MAIL_ENCODED_BYTES 34
#define LAB_MAIL_AUTHOR_AT 102
#define LAB_MAIL_ID_AT 114
#define LAB_MAIL_SPECIES_AT 116
#define LAB_MAIL_STATIONERY_AT 117
#define LAB_MAIL_LANGUAGE_AT 66

typedef struct LabMailWriter {
    uint8_t slot;
    LabMailRecord mail;
    /* 0 opened from the list screen, 1 from the mail screen. */
    int32_t style;
} LabMailWriter;

typedef struct LabHoldNotice {
    uint8_t slot;
    LabOptionSelector selector;
    const char* label;
    char text[512];
    int16_t x;
    int16_t y;
} LabHoldNotice;

extern LabMailWriter* gLabMailWriter;
extern LabHoldNotice* gLabHoldNotice;

/* For gLabPcCurrentMon and the blank mail gLabPcItem. */
void LabMailWrite_Open(int32_t style);
void LabHoldNotice_Show(int16_t x, int16_t y, const char* name, const char* itemName);
void LabMailCapacity_Show(int16_t x, int16_t y);

#ifdef __cplusplus
}
#endif
