#pragma once

/* The notice of the creature list that tells why the current creature left a grouped list after an
 * action changed it (its new place is not listed, its level left the range, it evolved, ...).
 * Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LIST_HIDDEN_LABEL_BYTES 128

typedef struct ListHiddenNotice {
    uint8_t slot;
    LabOptionSelector selector;
    const char* label;
    char text[512];
    char places[2][LIST_HIDDEN_LABEL_BYTES];
} ListHiddenNotice;

/* Null while closed. */
extern ListHiddenNotice* gListHiddenNotice;

/* ---- Data image: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---- */
/* The colour of each creature source (party, cartridge boxes, game-save boxes). */
extern uint8_t gLabSourceColours[3][3];

/* The coloured label of a place: the party by its name, a box by its source's name and number. */
void ListHiddenNotice_Label(char* out, uint32_t source, uint32_t box);

#ifdef __cplusplus
}
#endif
