#pragma once

/* The academy's class battles (page 31): the trainers of one course in a row of portraits, which
 * of them the player has beaten and how, and a box with each trainer's lines. A trainer is battled
 * (the academy leaves with exit code 2), its lesson read, or the choice cancelled; R opens two
 * pages of explanations. Back from a battle the page scores the outcome and the party used, and a
 * course whose every trainer is beaten with the lesson's party is done: the class result is set
 * and, the first time, celebrated. Page 32 asks for the battle and draws as page 31. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_CLASS_MAX_TRAINERS = 7,
    ACADEMY_CLASS_TRAINER_BYTES = 68,
    /* Scores: not beaten, beaten with the lesson's party, with another, the last battle lost. */
    ACADEMY_SCORE_NONE = 0,
    ACADEMY_SCORE_CLEARED = 1,
    ACADEMY_SCORE_OTHER_PARTY = 2,
    ACADEMY_SCORE_LOST = 3,
    ACADEMY_CLASS_STATES = 11,
};

/* A trainer as the overlay's data holds it (big-endian there), with the nodes and portraits the
 * page finds for it. */
typedef struct AcademyClassTrainer {
    uint32_t pictureGroup;
    uint32_t clearedMarkId;
    uint32_t otherMarkId;
    uint32_t portraitId;
    uint8_t portrait;
    uint8_t beatenPortrait;
    uint8_t party[3];
    UiNode* clearedMark;
    UiNode* otherMark;
    UiNode* portraitNode;
    UiNode* front;
    UiNode* frame;
    /* Null where the picture archive has none. */
    const ImageRecord* portraits[3];
    uint16_t score;
} AcademyClassTrainer;

/* The A marks: "Abtn", "AAAA", "aaaa", "abtn". */
enum {
    ACADEMY_CLASS_MARK_EXPLAIN = 0,
    ACADEMY_CLASS_MARK_SPARE = 1,
    ACADEMY_CLASS_MARK_NEXT = 2,
    ACADEMY_CLASS_MARK_RESULT = 3,
    ACADEMY_CLASS_MARKS = 4,
};

typedef struct AcademyClassState {
    uint16_t state;
    int16_t cursor;
    int16_t choice;
    /* The cursor kept while the trainer's lesson is read. */
    int16_t savedCursor;
    /* 1 won with the lesson's party, 2 with another, 3 lost. */
    uint16_t outcome;
    /* 4, 5, 6 or 7. */
    uint16_t secondMessage;
    uint8_t previousResult;
    uint8_t newlyBeaten;
    int16_t newlyBeatenPos;
    uint8_t fanfare;
    int16_t celebration;
    uint16_t phases[ACADEMY_CLASS_STATES];
    uint16_t course;
    int16_t trainerCount;
    int16_t firstScore;
    AcademyClassTrainer trainers[ACADEMY_CLASS_MAX_TRAINERS];
    InlineImageSlot inlineImages[3];
    UiNode* msg1;
    UiNode* msg2;
    UiNode* name;
    UiNode* endd;
    UiNode* menu[5];
    UiNode* explanations[3];
    UiNode* markNodes[ACADEMY_CLASS_MARKS];
    AcademyStripImage marks[ACADEMY_CLASS_MARKS];
    UiNode* cleared;
    UiNode* otherParty;
    UiNode* swin;
    UiNode* stme;
    UiNode* strt;
    UiNode* joba;
    UiNode* wind;
    AcademyNodePair pairs[2];
    UiNode* cursors[3];
} AcademyClassState;

extern AcademyClassState gAcademyClass;

void AcademyClass_Init(void);
/* 31 to stay, 36 back to the hall, 3 + course for the trainer's lesson. */
uint16_t AcademyClass_Update(void);
/* Pages 31 and 32. */
void AcademyClass_Draw(void);
void AcademyClass_SetState(uint16_t state);
void AcademyClass_RefreshTrainer(void);
/* The trainers with score 1. */
int32_t AcademyClass_RefreshMarks(void);
/* Event 1 draws the portrait of the trainer whose index is the value. */
void AcademyClass_PortraitCallback(int32_t event, UiNode* node);

#ifdef __cplusplus
}
#endif
