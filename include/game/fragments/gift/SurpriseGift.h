#pragma once

/* The gift screen, overlay "fragment40": a conversation with a character in front of a wall clock
 * that runs on the time of the player's second-generation cartridge. Up to five times a day it
 * gives a present to the cartridge and to the game's own save (the choice is fragment88's) and
 * keeps two logs in the save from which the dialogue learns how often and when this player came.
 * Game thread only. */

#include "game/core/Fragments.h"
#include "game/graphics/GfxRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SURPRISE_GIFT_NAME "fragment40"
#define SURPRISE_GIFT_CONSOLE_BASE 0x88b00000u
#define GIFT_ITEM_ENTRIES 34
#define GIFT_TRAINER_LOG_SLOTS 50
#define GIFT_VISIT_LOG_SLOTS 100
#define GIFT_SCENE_ENTRIES 46
#define GIFT_TEXT_BYTES 512
#define GIFT_MESSAGE_BOX_HIDDEN 255
/* The two decorations with scenes of their own. */
#define GIFT_VALUE_SCENE_31 290
#define GIFT_VALUE_SCENE_30 291

/* One gift of the screen's tables: rank 1..4 (below 3 rare), the item id (items only), its value. */
typedef struct GiftEntry {
    uint8_t rank;
    uint8_t item;
    uint16_t value;
} GiftEntry;

typedef struct GiftTrainerLogEntry {
    int16_t day;
    uint16_t visits;
    uint16_t trainerId;
    uint8_t reserved[2];
    char name[12];
} GiftTrainerLogEntry;

typedef struct GiftVisitLogEntry {
    int16_t day;
    uint16_t trainerId;
    char name[12];
} GiftVisitLogEntry;

typedef struct GiftSceneEntry {
    /* The message of group 61; -1 ends the table. */
    int16_t id;
    int32_t pose;
    /* 0 rests closed, 1 rests open, 2 always open. */
    int32_t mouthMode;
    int32_t expression;
} GiftSceneEntry;

typedef struct GiftTypewriter {
    uint32_t text;
    char shown[GIFT_TEXT_BYTES];
    int16_t position;
    int16_t length;
    uint8_t perFrame;
    int32_t complete;
    int32_t voice;
} GiftTypewriter;

typedef struct GiftRect {
    int16_t x, y, w, h;
} GiftRect;

typedef struct GiftState {
    uint8_t opening;
    int8_t eyeDirection;
    uint8_t eyeState;
    uint8_t eyeCountdown;
    int32_t expressionShown;
    int8_t mouthDirection;
    uint8_t mouthState;
    uint8_t mouthCountdown;
    uint8_t expressionImage;
    GiftRect upper;
    GiftRect lower;
    int16_t day;
    uint8_t weekday;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint32_t lastRetrace;
    uint16_t retraces;
    GiftTypewriter typewriter;
    uint32_t dayPicture;
    uint32_t nightPicture;
    int32_t finished;
    uint8_t promptFrame;
    char text[GIFT_TEXT_BYTES];
    /* The index of the scene's entry in the table. */
    int32_t sceneEntry;
    int32_t voicesActive;
    int32_t music;
    int16_t musicCountdown;
    int32_t giftToday;
    int32_t declined;
    int32_t deliver;
    uint8_t deliveryStep;
    uint8_t check;
    uint8_t confirmCountdown;
    uint8_t messageBoxMode;
} GiftState;

/* The screen's data image: filled from the cartridge image when the data images are lifted, zeros
 * until then (tests set their own). */
typedef struct GiftData {
    GiftEntry items[GIFT_ITEM_ENTRIES];
    GiftEntry decorations[36];
    /* Per decoration: its name's message in group 60 and its cartridge event flag. */
    uint16_t decorationNames[36];
    uint16_t decorationFlags[36];
    GiftSceneEntry scenes[GIFT_SCENE_ENTRIES];
    uint8_t windowTop[4];
    uint8_t windowBottom[4];
    uint8_t dayPrim[7][3];
    uint8_t dayEnv[7][3];
    uint16_t dayPlates[7];
    uint16_t prompts[8];
    GfxVertex hand[4];
} GiftData;
extern GiftData gGiftData;

/* Null while the screen is not running. */
extern GiftState* gGift;
extern const FragmentRegistryEntry gSurpriseGiftFragment;

/* What one visit learns and gives (the gifts 173 at start). */
extern uint16_t gGiftCartridgeGift;
extern uint16_t gGiftConsoleGift;
extern int32_t gGiftPlayerFlag;
extern int32_t gGiftVisitPattern;
extern int32_t gGiftDelivered;
extern int32_t gGiftNewForSave;
/* The scene shown (its message in group 61). */
extern int32_t gGiftScene;
extern GiftTrainerLogEntry gGiftTrainerLog[GIFT_TRAINER_LOG_SLOTS];
extern int32_t gGiftTrainerLogCount;
extern GiftVisitLogEntry gGiftVisitLog[GIFT_VISIT_LOG_SLOTS];
extern int32_t gGiftVisitLogCount;
/* The save's received flags: 34 items, then 36 decorations. */
extern uint8_t gGiftReceived[GIFT_ITEM_ENTRIES + 36];

/* ---- Logs and delivery ---- */
void SurpriseGift_LoadLogs(void);
/* Non-zero on success: recordOnly notes the visit only; deliver gives the gifts, writes the
 * cartridge and then the game's save; with neither (a retry) the cartridge is written again and
 * then what the game's save still owes. 0 when the cartridge or the game's save (bank 3) did not
 * take its side. */
int32_t SurpriseGift_Deliver(int16_t day, int32_t firstToday, int32_t recordOnly, int32_t deliver);
void SurpriseGift_AppendVisit(int16_t day);
void SurpriseGift_UpdateTrainerLog(int16_t day);
int32_t SurpriseGift_ClassifyVisits(int16_t day);
int32_t SurpriseGift_IsNewTrainer(void);
int32_t SurpriseGift_VisitedOnDay(int16_t day);
int32_t SurpriseGift_IsFirstVisitToday(int16_t day);
int32_t SurpriseGift_CountCartridgeDecorations(void);
int32_t SurpriseGift_CountReceivedDecorations(void);
int32_t SurpriseGift_IsRareGift(void);
int32_t SurpriseGift_PickHint(int32_t received);
void SurpriseGift_ChooseReply(int32_t* out);
void SurpriseGift_OutcomeScene(int32_t* out);
/* The name of a gift value (an item's or a decoration's); "" when it has none. */
const char* SurpriseGift_GiftName(uint16_t value);

/* ---- Screen ---- */
uint32_t SurpriseGift_Main(uint32_t port, void* arg);
void SurpriseGift_Setup(int32_t port);
void SurpriseGift_Update(void);
void SurpriseGift_SetScene(int32_t scene);
/* 1 on the frame the text completes. */
int32_t SurpriseGift_AdvanceText(GiftTypewriter* typewriter);
void SurpriseGift_TickClock(int32_t mode);
const GiftSceneEntry* SurpriseGift_CurrentScene(void);
/* The scene that follows on A; -1 when the conversation ends. */
int32_t SurpriseGift_NextScene(int32_t scene);

/* ---- Drawing ---- */
/* Mode 0 the opening fade, 1 running, 2 the closing fade. */
void SurpriseGift_Draw(int32_t mode);
void SurpriseGift_Animate(void);
void SurpriseGift_DrawPicture(const void* picture, int32_t x, int32_t y, int32_t w, int32_t h);
void SurpriseGift_DrawPictureBlend(const void* from, const void* to, float f, int32_t x, int32_t y, int32_t w,
                                   int32_t h);
void SurpriseGift_DrawGradientWindow(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* top,
                                     const uint8_t* bottom);
void SurpriseGift_DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h);
void SurpriseGift_DrawHand(int32_t hand, float angle);

/* The Cartlink operations that write or check the cartridge; tests put their own (null: the real
 * ones). */
typedef struct GiftCartlink {
    int32_t (*storeAll)(int32_t port);
    int32_t (*powerOff)(int32_t port);
    int32_t (*stepCheckSame)(int32_t port);
    int32_t (*storeIdentity)(int32_t port);
} GiftCartlink;
void SurpriseGift_SetCartlinkForTests(const GiftCartlink* cartlink);
const GiftCartlink* SurpriseGift_Cartlink(void);

/* Tests only: no state, empty logs, the data image zero, the real Cartlink. */
void SurpriseGift_ResetForTests(void);

#ifdef __cplusplus
}

#include <cstddef>

static_assert(sizeof(GiftTrainerLogEntry) == 20 && sizeof(GiftVisitLogEntry) == 16 && sizeof(GiftEntry) == 4 &&
                  sizeof(GiftSceneEntry) == 16,
              "the gift records");
static_assert(offsetof(GiftState, upper) == 12 && offsetof(GiftState, day) == 28 &&
                  offsetof(GiftState, lastRetrace) == 36 && offsetof(GiftState, typewriter) == 44 &&
                  offsetof(GiftState, dayPicture) == 576 && offsetof(GiftState, text) == 589 &&
                  offsetof(GiftState, sceneEntry) == 1104 && offsetof(GiftState, musicCountdown) == 1116 &&
                  offsetof(GiftState, deliveryStep) == 1132 && sizeof(GiftState) == 1136,
              "the gift screen's state");
#endif
