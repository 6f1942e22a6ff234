#pragma once

/* The evolution rules of the evolution and move-learning panel: the species a creature evolves
 * into by level, friendship and stats, by exchange, and by the six kinds of evolution item, and
 * the walk of the species' level-up moves at the creature's level. Game thread only. */

#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The held item that stops every evolution. */
#define EVO_STOP_ITEM 112
/* Friendship from which a friendship evolution happens. */
#define EVO_FRIENDSHIP 221
/* The friendship targets by the cartridge clock: hours 4..17, the others. */
#define EVO_DAY_TARGET 196
#define EVO_NIGHT_TARGET 197

enum {
    EVO_METHOD_END = 0,
    EVO_METHOD_LEVEL = 1,
    EVO_METHOD_FRIENDSHIP = 3,
    EVO_METHOD_ATTACK_HIGHER = 5,
    EVO_METHOD_ATTACK_LOWER = 6,
    EVO_METHOD_ATTACK_EQUAL = 7,
};

/* The species that an evolution item of kind 2..7 turns the species into; 0 when none. */
int32_t Evo_ItemTargetKind2(int32_t species);
int32_t Evo_ItemTargetKind3(int32_t species);
int32_t Evo_ItemTargetKind4(int32_t species);
int32_t Evo_ItemTargetKind5(int32_t species);
int32_t Evo_ItemTargetKind6(int32_t species);
int32_t Evo_ItemTargetKind7(int32_t species);
/* The first entry of the species' evolution list that the creature meets; 0 when none. With
 * readClock 0 a friendship evolution takes its parameter's target without the clock. */
int32_t Evo_CheckLevel(const MonRecord* mon, int32_t readClock);
/* The exchange evolution of the creature arriving from the cartridge in the port; 0 when none. */
int32_t Evo_CheckTrade(const MonRecord* mon, int32_t port);

/* The edition bit of a game id in the level-up list. */
uint8_t Learnset_EditionBit(int32_t gameId);
/* *cursor is set to the start of the species' level-up list, then as Learnset_NextMove. */
int32_t Learnset_FirstMove(const uint8_t** cursor, const MonRecord* mon, int32_t port);
/* From *cursor the next entry at the creature's level whose move it does not know and whose
 * edition bit for the port's game is set: its move, the cursor after it. 0 at the end of the list
 * or past the level. */
int32_t Learnset_NextMove(const uint8_t** cursor, const MonRecord* mon, int32_t port);

/* What the rules ask of the Cartlink: the game id of a port and its clock's hour (0 when read). */
typedef struct EvoCartlink {
    int32_t (*getGameId)(int32_t port);
    int32_t (*readHour)(int32_t port, uint8_t* hour);
} EvoCartlink;
/* Tests only: null gives the real Cartlink again. */
void Evo_SetCartlinkForTests(const EvoCartlink* cartlink);

/* ---- The panel -------------------------------------------------------------------------------- */

/* The timings at 60 frames a second scale with the video's rate. */
#define EVO_TARGET_ANIM_BYTE 5040

typedef struct ModelView ModelView;

enum {
    EVO_KIND_EXCHANGE = 0,
    EVO_KIND_LEVEL_UP = 1,
};
/* flags */
enum {
    EVO_CAN_CANCEL = 0x01,
    EVO_CANCELLED = 0x02,
    EVO_EVOLVED = 0x04,
    EVO_ANIM_ENDED = 0x08,
};

typedef struct EvoPanel {
    LabWidgetSlot* slot;
    YesNoBox yesNo;
    MoveSelect forgetList;
    uint32_t kind;
    ModelView* view;
    void* picture;
    MonRecord* mon;
    char nameAtOpen[32];
    char trainerName[32];
    char moveText[64];
    int8_t port;
    uint32_t firstGenCheck;
    uint32_t state;
    uint32_t next;
    uint8_t flags;
    uint8_t colour[3];
    uint8_t settleFrames;
    int8_t ox;
    int8_t oy;
    LabCallback onFinished;
    uint8_t target;
    uint8_t targetAnim;
    const uint8_t* learnCursor;
    uint8_t moveToLearn;
    int16_t timer;
    int8_t step;
    int16_t waveAmp;
    uint16_t wavePhase;
    uint16_t wavePhaseStep;
    uint32_t cueSelect;
    uint32_t cueCancel;
    int16_t morphFrames;
    int16_t firstLeg;
    int16_t pauseFrames;
    int16_t glowFrames;
    int16_t resultFrames;
    uint16_t phaseSpeed;
    uint8_t slotIndex;
    uint8_t yesNoSlot;
    uint8_t listSlot;
    uint8_t promptStep;
} EvoPanel;

extern EvoPanel* gEvoPanel;

/* What the panel asks of its model view: show the creature, this frame's picture, start an
 * animation of the current model (speed and spin cleared), and whether that animation ended. */
typedef struct EvoView {
    void (*show)(const MonRecord* mon);
    void* (*render)(void);
    void (*startAnimation)(int32_t n);
    int32_t (*animationEnded)(void);
    /* The current animation's speed (16.16). */
    void (*setAnimSpeed)(int32_t speed);
    /* Entry n of the creatures' model archive and its size; null when it cannot be read. */
    const uint8_t* (*loadModelEntry)(uint32_t n, uint32_t* size);
} EvoView;
/* Tests only: null gives the real model view again. */
void EvoPanel_SetViewForTests(const EvoView* view);

void EvoPanel_Init(void);
void EvoPanel_Free(void);
int32_t EvoPanel_Open(uint32_t kind, MonRecord* mon, int32_t port, uint32_t firstGenCheck,
                      LabCallback onOpened, LabCallback onClosed, LabCallback onFinished, uint8_t openDelay);
const char* EvoPanel_GetName(void);
/* Sets the panel's target and, for one, its model's first animation. */
void Evo_FindTarget(uint32_t kind, const MonRecord* mon, int32_t port);
void EvoPanel_Update(void);
void EvoPanel_Draw(void);

#ifdef __cplusplus
}
#endif
