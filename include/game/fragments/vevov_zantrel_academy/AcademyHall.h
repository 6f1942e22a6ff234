#pragma once

/* The academy's hall (page 36): the board of classes, three levels by four columns (the level's
 * lesson, its quiz, its class battle and a summary), the done marks of each class and a medal per
 * mastered level. From it the player opens a lesson (pages 3..5), the quiz (the academy leaves with
 * exit code 3), a level's class battles (page 31) or goes back to the entrance. Coming back from
 * what completed a level, the hall plays the medal's award and writes the medal into the save.
 *
 * The academy's start places the hall's cursor before it opens the first page: where the player
 * was when the academy comes back from a class battle, the quiz or a lesson's test. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_HALL_COLUMNS = 4,
    ACADEMY_HALL_ROWS = 3,
    ACADEMY_HALL_CLASSES = 9,
    /* Columns: lesson, quiz, class battle, summary. */
    ACADEMY_HALL_LESSON = 0,
    ACADEMY_HALL_QUIZ = 1,
    ACADEMY_HALL_BATTLE = 2,
    ACADEMY_HALL_SUMMARY = 3,
    /* Sequence states: 0 the cursor, 1..8 the medal's award. */
    ACADEMY_HALL_CURSOR = 0,
};

/* Kept for the academy's run. */
typedef struct AcademyHallState {
    uint16_t column;
    uint16_t row;
    uint16_t sequence;
    /* By class result: 1 when done. */
    uint8_t done[ACADEMY_HALL_CLASSES];
    /* With usePreset 1 the next init takes its column and row from the preset. */
    uint16_t usePreset;
    uint16_t presetColumn;
    uint16_t presetRow;
    /* A level newly mastered: the level byte with its bit set, and the medal. */
    uint8_t medalNoted;
    uint8_t newLevel;
    uint8_t medal;
    int16_t frameCounter;
    int16_t noteWait;
    int16_t awardWait;
    int16_t flySteps;
    float flyStepX, flyStepY;
    float scaleStep;
    InlineImageSlot inlineImages[2];
    UiNode* help;
    AcademyGrowBox helpBox;
    /* By row then column: columns 0..2 "te_1".."te_9", column 3 "te10".."te12". */
    UiNode* cursors[ACADEMY_HALL_ROWS][ACADEMY_HALL_COLUMNS];
    /* By row then column 0..2. */
    UiNode* cells[ACADEMY_HALL_ROWS][3];
    /* By class result. */
    UiNode* doneMarks[ACADEMY_HALL_CLASSES];
    UiNode* medalNodes[ACADEMY_HALL_ROWS];
    AcademyStripImage medals[ACADEMY_HALL_ROWS];
    AcademyNodePair pairs[2];
    AcademyStripImage button;
    UiNode* buttonNode;
    UiNode* flightStart;
} AcademyHallState;

extern AcademyHallState gAcademyHall;

void AcademyHall_Init(void);
/* 36 to stay, 31, 3..5 or 1 on the cursor's choice. */
uint16_t AcademyHall_Update(void);
/* The hall's battle column, at the row of the course of the last class battle. */
void AcademyHall_PresetBattle(void);
void AcademyHall_PresetCursor(int32_t column, int32_t row);
/* The lessons column at that row. */
void AcademyHall_PresetLesson(int32_t row);

/* What the medal's award asks of the music (tests; null restores the driver's). */
typedef struct AcademyHallSound {
    uint32_t (*activeVoices)(void);
    void (*playMusic)(int32_t song);
    void (*stopMusic)(int32_t frames);
} AcademyHallSound;
void AcademyHall_SetSoundForTests(const AcademyHallSound* sound);

#ifdef __cplusplus
}
#endif
