#pragma once

/* The academy's move learners page (page 15): every species that can learn the move chosen on the
 * move list, in the species grid, with how the species under the cursor learns it: the level per
 * edition column, the machine numbers of both generations, and whether it comes by breeding. B goes
 * back to the move list. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    MOVE_LEARNERS_MAX = 252,
    MOVE_LEARNERS_TEXTS = 8,
    MOVE_LEARNERS_TEXT_BYTES = 256,
};

/* 14 bytes. */
typedef struct MoveLearnRecord {
    /* By edition column; 0 not by level. */
    uint8_t level[4];
    /* The first generation's two lists, then the second's (both the same); above 50 hidden. */
    uint8_t machine[4];
    int16_t breed;
    int16_t breed2;
    int16_t extra;
} MoveLearnRecord;

typedef struct MoveLearnersState {
    uint8_t move;
    /* The species under the cursor; 0 past the last learner. */
    uint8_t selected;
    /* Ended by -1. */
    int16_t learners[MOVE_LEARNERS_MAX + 1];
    int16_t count;
    MoveLearnRecord records[MOVE_LEARNERS_MAX];
    int16_t previousColumn, previousRow;
    SpeciesGrid grid;
    AcademyScroll scroll;
    UiNode* breedLabel;
    UiNode* extraLabel;
    AcademyStripImage arrowUp, arrowDown;
    AcademyNodePair pair;
    InlineImageSlot inlineImages[3];
    const char* levelOneText;
    const char* noneText;
    const char* hiddenText;
    char texts[MOVE_LEARNERS_TEXTS][MOVE_LEARNERS_TEXT_BYTES];
} MoveLearnersState;

extern MoveLearnersState gMoveLearners;

void MoveLearners_Init(void);
/* 15 while staying, 14 back. */
uint16_t MoveLearners_Update(void);
void MoveLearners_Draw(void);
/* Fills record index for the species; whether the species is listed. */
int32_t MoveLearners_BuildRecord(int32_t index, int32_t species);
void MoveLearners_ShowTexts(const MoveLearnRecord* record);

#ifdef __cplusplus
}

static_assert(sizeof(MoveLearnRecord) == 14, "the learn record");
#endif
