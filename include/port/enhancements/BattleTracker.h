#pragma once

/* The battle tracker: both sides' cards as the human player (the viewer) sees them during a
 * battle, fed by the battle's hooks, and what it learns about a computer trainer written into the
 * trainer memory. */

#include "port/enhancements/SpeedEstimate.h"
#include "port/enhancements/TrainerMemory.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct MonRecord;
struct BattleActor;

enum {
    TRACKED_KNOWN = 0x01,
    TRACKED_CHOSEN = 0x02,
    TRACKED_ENTERED = 0x04,
    TRACKED_ACTIVE = 0x08,
    TRACKED_FAINTED = 0x10,
    TRACKED_SHIELDED = 0x20,
    TRACKED_TRANSFORMED = 0x40,
    TRACKED_RULED_OUT = 0x80,
};

typedef struct TrackedCard {
    uint8_t species;
    uint8_t shownSpecies;
    uint8_t level;
    uint8_t status; /* 0 none, 1 asleep, 2 poisoned, 3 badly poisoned, 4 paralysed, 5 frozen, 6 burned */
    uint16_t hp;
    uint16_t maxHp;
    uint16_t item;
    uint16_t moves[4];
    uint8_t movesSeen;
    uint8_t flags;
    uint32_t speed;
    uint32_t effectiveSpeed;
    int16_t faintFrames; /* -1: fainted before the battle began */
} TrackedCard;

typedef struct TrackedSide {
    TrackedCard cards[6];
    uint8_t cardCount;
    uint8_t broughtCount;
    uint8_t hiddenMoves;
} TrackedSide;

typedef struct BattleTracker {
    uint8_t orderSelectMode;
    uint8_t active;
    int32_t viewer;
    const struct MonRecord* transformTargets[2][6];
    TrackedSide sides[2];
    int32_t activeMember[2];
    uint8_t keyValid;
    TrainerMemoryKey key;
    /* The Speed observation of the last turn order and the item inferred from it. */
    uint8_t byOrderSpeed;
    uint8_t speedPending;
    int32_t speedCard;
    uint8_t opponentSecond;
    uint16_t viewerSpeed;
    SpeedModifier opponentModifier;
    uint16_t trueSpeed;
    uint32_t resetRange;
    uint8_t itemPending;
    int32_t itemCard;
    uint16_t itemId;
    uint8_t eventMove[30];
    uint8_t eventSide[30];
    uint8_t order[2][6];
    uint8_t memberCard[2][6];
    /* The order-select screen's card records: side 0 cards 0..5, then side 1. */
    const struct MonRecord* orderSelectCards[12];
} BattleTracker;

extern BattleTracker gBattleTracker;

void Enh_OnBattleStart(void);
void Enh_OnBattleEnd(void);
void Enh_UpdateBattleFrame(void);
void Enh_OnSendOut(int32_t side, int32_t member);
void Enh_TagEvent(int32_t slot, int32_t side, int32_t move);
void Enh_LearnFromMessage(int32_t slot);
void Enh_OnMoveUsed(int32_t side, int32_t move);
void Enh_OnItemMessage(int32_t side, int32_t messageId, const char* text);
void Enh_NoteOrderBySpeed(void);
void Enh_OnTurnOrder(int32_t order);
void Enh_OnOrderSelect(void);
void Enh_EndOrderSelect(void);

void TrackedSide_Init(int32_t side, int32_t count, int32_t brought);
/* 1 with the key of a trainer of the current session (the session row when negative), else 0. */
int32_t Enh_MemoryKeyFor(TrainerMemoryKey* key, int32_t trainer);
/* The record tracked card i of a side describes: the battle's team member or the order-select
 * screen's card; null outside the sides and cards or without the battle side. */
const struct MonRecord* TrackedCard_Record(int32_t side, int32_t card);
int32_t Enh_TypeIconIndex(int32_t type);
int32_t TrackedCard_DisplayState(const TrackedCard* card);
int32_t TrackedCard_IsMoveSeen(const TrackedCard* card, int32_t n);
uint32_t TrackedCard_EffectiveSpeed(const TrackedCard* card);
SpeedModifier Enh_SpeedModifier(int32_t side);
void Enh_StatExpRangeFor(int32_t side, int32_t card, uint16_t* low, uint16_t* high);
void Enh_ResolvePendingSpeed(void);
void Enh_ResolvePendingItem(void);

/* Filled by the castle's cup format: the source room and row of a room and trainer. */
int32_t Enh_WdcCupMemoryKey(int32_t room, int32_t trainer, int32_t* sourceRoom, int32_t* sourceRow);
/* The summary bars' snapshot and card models. */
void Enh_PublishBattleSnapshot(void);
struct CardModelActor;
void CardModel_FreeAll(void);
int32_t CardModel_IsReady(int32_t side, int32_t card);
void CardModel_Request(int32_t side, int32_t card, const struct MonRecord* record);
/* Actors (one record per side) may be null (the order-select screen). */
void CardModel_DrawAll(const TrackedSide* sides, const struct CardModelActor* actors);

#ifdef __cplusplus
}

struct MatchSession;

namespace Port::Enhancements {
/* The session the tracker and the memory screen read: the game's current one, or the test's. */
const MatchSession* TrackerSession();
/* The session the tracker reads (tests only; null restores the game's current one). */
void SetTrackerSessionForTests(const MatchSession* session);
void ResetBattleTrackerForTests();
} // namespace Port::Enhancements
#endif
