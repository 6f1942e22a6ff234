#pragma once

/* The Lab's one screen transition at a time: a kind, a target block from the system pool that
 * tells what the transition moves, a frame count and three callbacks; the storage screens define
 * what each kind animates, the library times it and answers whether a thing is what it moves.
 * Besides: the record tests that decide whether a creature fits a first-generation handheld game,
 * the Lab's random numbers and its pointer sort. Game thread only. */

#include "game/fragments/lab_library/LabWidgets.h"

#include "port/runtime/GameRecords.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_TRANSITION_KINDS 21
/* The kind with its own fixed length. */
#define LAB_TRANSITION_FIXED 21
#define LAB_TRANSITION_FIXED_FRAMES 20

typedef struct LabTransition {
    /* 0 none, 1..21 the caller's. */
    int32_t kind;
    /* From the system pool, written by the caller after LabLib_SetTransition; freed when the
     * transition ends or is replaced. The words LabLib_IsTransitionTarget compares are pointer-sized,
     * so a word holds a pointer or a value; the bytes after the first word keep their distance to it
     * (kind 20: the byte right after it, kind 21: the fifth and sixth bytes after it). */
    void* target;
    /* 0 while no transition runs. */
    uint16_t framesLeft;
    uint16_t length;
    LabCallback start;
    LabCallback step;
    LabCallback end;
} LabTransition;

/* The compare of LabLib_SortPointers: negative, 0 or positive for two of the array's pointers. */
typedef int32_t (*LabCompare)(const void* a, const void* b);

/* Stores the kind and callbacks: kind 21 runs 20 frames, kind 0 none (target null), the others half
 * a second of the video rate (30 or 25). A transition still running is replaced: its target goes
 * back to the system pool first, without its end callback. */
void LabLib_SetTransition(int32_t kind, LabCallback start, LabCallback step, LabCallback end);
/* The start callback, when a transition runs. */
void LabLib_TransitionStart(void);
/* Once a frame: the step callback, and after the last frame the end callback and the target's
 * return to the system pool. */
void LabLib_StepTransition(void);
/* Whether x (a pointer to a record, or a value, by kind) is what the running transition of that
 * kind moves. */
int32_t LabLib_IsTransitionTarget(uint32_t kind, uintptr_t x);

/* ---- Record tests ----------------------------------------------------------------------------- */

/* Whether the game id is a first-generation game (1..4). It is also the library overlay's entry,
 * which is only mapped and never entered with anything else: `pointer` is not read. */
uint32_t LabLib_IsGen1GameId(uint32_t id, void* pointer);
/* Whether the Lab's cartridge holds a first-generation game. */
int32_t LabLib_IsGen1Cartridge(void);
/* Whether a move before the first empty one is 166 or above. */
int32_t LabLib_HasGen2Move(const MonRecord* mon);
/* Species 1..151, no egg, every move before the first empty one 1..165. */
int32_t LabLib_IsFirstGenCompatible(const MonRecord* mon);
/* Whether the record is an egg (flags bit 0). */
int32_t LabLib_IsEgg(const MonRecord* mon);
/* Whether the move is one a cartridge cannot take as it is: 165 or 252..255. */
int32_t LabLib_IsUnknownMove(uint8_t move);
/* Every such move before the first empty one becomes 252, the placeholder move. */
void LabLib_RepairUnknownMoves(MonRecord* mon);

/* 0 .. n - 1; 0 for n = 0 without drawing. With the cross-check random source on, its value. */
uint32_t LabLib_Random(uint32_t n);
/* Sorts the pointers in place (not stable). */
void LabLib_SortPointers(void** array, int32_t count, LabCompare compare);

#ifdef __cplusplus
}

inline bool LabLib_IsGen1GameId(uint32_t id) {
    return LabLib_IsGen1GameId(id, nullptr) != 0;
}
#endif
