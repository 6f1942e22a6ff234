#pragma once

/* The book library, overlay "fragment35", mapped for a whole creature-book visit: the book record
 * and the list state that survive while the zoom view or the area map runs, the state of a species
 * or a lettered form, the hand-off of a model view's rotation, the type icons and the animated
 * background coloured by a species' types. Game thread only. */

#include "game/core/DisplayBuffers.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelViews.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BOOK_LIBRARY_NAME "fragment35"
#define BOOK_LIBRARY_CONSOLE_BASE 0x88600000u
#define BOOK_SPECIES 251
#define BOOK_FORMS 26
/* The lettered forms' species: 201 (letter a), then 254..278. */
#define BOOK_FORM_SPECIES 201
#define BOOK_FORM_IDS_FROM 254
#define BOOK_BACKGROUND_KEYS 17
#define BOOK_BACKGROUND_RECORDS 18
#define BOOK_SETUP_LIST_CAPACITY 16

/* The list kinds. */
enum {
    BOOK_LIST_REGIONAL = 0,
    BOOK_LIST_NUMBER = 1,
    BOOK_LIST_ORDER = 2,
    BOOK_LIST_FORMS_SEEN = 4,
    BOOK_LIST_FORMS_LETTER = 5,
};

typedef struct BookRecord {
    int32_t listKind;
    /* The kind to return to from a lettered-form list. */
    int32_t savedListKind;
    /* The species page view's root node: animation time (16.16 frames) and angles. */
    int32_t savedAnimTime;
    int16_t savedPitch;
    int16_t savedYaw;
    int16_t savedRoll;
    int16_t savedSpeed;
    uint16_t savedIdle;
    /* Entry n - 1 of species n is n, but 201's: the lettered form seen first. */
    uint16_t speciesTable[BOOK_SPECIES];
    /* In letter order. */
    uint16_t formIds[BOOK_FORMS];
    uint16_t searchSavedSpecies;
    int32_t resultListShown;
    LabList resultList;
    /* Of species n at n - 1: seen + owned + held, 0..3. */
    uint8_t speciesStates[BOOK_SPECIES];
    /* Of letter L at L - 1: 0 unseen, 2 seen, 3 seen and held. */
    uint8_t formStates[BOOK_FORMS];
    uint8_t lastRegional;
    uint8_t lastKnown;
    uint8_t seenCount;
    uint8_t ownedCount;
    uint8_t heldCount;
    uint8_t formsSeen;
    uint8_t formsHeld;
    int16_t orderLabelWidth;
} BookRecord;

/* One background look, selected by a species' type. */
typedef struct BookTypeBackground {
    /* 1 and 0 select the two combine modes; other values keep the combiner. */
    int32_t combinerKind;
    uint8_t lodFraction;
    uint8_t prim[4];
    uint8_t env[4];
    /* Per frame: tile 0's S and T offsets, tile 1's S and T offsets, in quarter texels. */
    int8_t scroll[4];
    uint8_t shifts[4];
    uint8_t pad[3];
    /* The view shows this many times 32 texels across and down. */
    float repeatX;
    float repeatY;
    /* Which pair of the four background images: 0 the first two, 1 the last two. */
    uint32_t texturePair;
} BookTypeBackground;

/* The library's data image: filled from the cartridge image when the data images are lifted, zeros
 * until then (tests set their own). */
typedef struct BookLibData {
    /* Bytes whose bit 7 each animated frame clears (null: none). */
    uint8_t* marks[4];
    uint8_t keys[BOOK_BACKGROUND_KEYS];
    BookTypeBackground records[BOOK_BACKGROUND_RECORDS];
    DisplayCommand setupList[BOOK_SETUP_LIST_CAPACITY];
} BookLibData;
extern BookLibData gBookLibData;
/* Non-zero while the book screen runs (scrolling and the phase move on). */
extern int32_t gBookBackgroundAnimating;

/* The background's phases. */
enum {
    BOOK_PHASE_START = 0,
    BOOK_PHASE_STATIC = 1,
    BOOK_PHASE_HOLD_A = 2,
    BOOK_PHASE_FADE_A_OUT = 3,
    BOOK_PHASE_FADE_B_IN = 4,
    BOOK_PHASE_HOLD_B = 5,
    BOOK_PHASE_FADE_B_OUT = 6,
    BOOK_PHASE_FADE_A_IN = 7,
};

typedef struct BookBackground {
    int32_t phase;
    uint8_t frames;
    uint8_t typeA;
    uint8_t typeB;
    const BookTypeBackground* record;
    const ImageRecord* textures[2];
    uint8_t prim[4];
    uint8_t env[4];
    float primF[3];
    float envF[3];
    float primStep[3];
    float envStep[3];
    int8_t offsets[4];
    uint8_t holdFrames;
    uint8_t fadeFrames;
} BookBackground;
extern BookBackground gBookBackground;
/* Images 0, 1, 5 and 6 of group 2. */
extern const ImageRecord* gBookBackgroundImages[4];

/* The state of a whole visit. */
extern BookRecord* gBookRecord;
extern uint8_t gBookListCount;
/* References to entries of the record's species table or form ids; from the system pool. */
extern uint16_t** gBookList;
/* The Lab's main list or the record's result list. */
extern LabList* gBookListInUse;
/* The type-search columns' indexes. */
extern uint8_t gBookSearchIndex[2];

int32_t BookLib_GetSpeciesState(int32_t id);
int32_t BookLib_FormLetter(int32_t id);
/* The view's root node's rotation, its speed and idle countdown into the record; the countdown. */
uint16_t BookLib_SaveView(const ModelView* view);
void BookLib_RestoreView(ModelView* view);
void BookLib_DrawTypeIcon(int32_t x, int32_t y, int32_t typeCode);
/* The image group of the backgrounds and the phases' lengths at the video's rate. */
void BookLib_LoadBackground(void);
void BookLib_SetBackgroundTypes(uint8_t typeA, uint8_t typeB, int32_t phase, uint8_t framesDone);
void BookLib_SetSpeciesBackground(int32_t species, int32_t phase);
void BookLib_ResumeSpeciesBackground(int32_t species);
void BookLib_DrawBackground(int32_t secondMode);
void BookLib_DrawViewBackground(const ModelView* view, int32_t secondMode);
/* The small view's background callback. */
void BookLib_ViewBackgroundCallback(ModelView* view, int32_t zero, DisplayCommand** cursor);

/* Tests only: every global of the library cleared. */
void BookLib_ResetForTests(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(BookTypeBackground) == 36 && offsetof(BookTypeBackground, prim) == 5 &&
                  offsetof(BookTypeBackground, scroll) == 13 && offsetof(BookTypeBackground, repeatX) == 24,
              "a type background");
#endif
