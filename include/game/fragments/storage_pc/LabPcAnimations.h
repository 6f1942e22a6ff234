#pragma once

/* The storage PC's move animations on the Lab transition: the rows involved darken and their
 * contents fade out, the data changes in the middle frame (the timer at half the length, exactly
 * once), and the new contents fade in. One opener per kind; the screens build the payload of the
 * kinds that take one and make it the transition's target, the openers of kinds 1, 20 and 21 build
 * theirs. The screens call the underlay before their rows and LabLib_StepTransition after them.
 * Game thread only. */

#include "game/fragments/storage_library/LabStorage.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <stdint.h>

#ifdef __cplusplus
#include <cstddef>

extern "C" {
#endif

/* A row that is not drawn. */
#define LAB_ANIM_NO_ROW 255

/* Kind 1: the place cell of the list's cursor row, the place before the move. The two halves after
 * the first are what LabLib_IsTransitionTarget compares. */
typedef struct LabRelocateTransfer {
    uint16_t unused;
    uint16_t source;
    uint16_t box;
    int16_t x;
    int16_t y;
    uint16_t width;
} LabRelocateTransfer;

/* Kinds 3 (reorder, both rows in `pane`), 4 (swap, first left, second right) and 5 (move: `first`
 * is the moving pair, the rows are those of the left and right pane, `pane` the source pane and
 * `shown` the counts drawn in the two panes). */
typedef struct LabItemTransfer {
    uint8_t* first;
    uint8_t* second;
    uint8_t firstRow;
    uint8_t secondRow;
    uint8_t pane;
    uint8_t shown[2];
} LabItemTransfer;

/* Kinds 6 (reorder in `pane`), 7 (swap, left and right), 8 (move: `first` the creature, the rows
 * those of the left and right pane, `pane` the pane it is drawn in) and 9 (release: `first` in
 * `firstRow` of `pane`). */
typedef struct LabMonTransfer {
    LabMonSlot* first;
    LabMonSlot* second;
    uint8_t firstRow;
    uint8_t secondRow;
    uint8_t pane;
} LabMonTransfer;

/* Kinds 10..13: move, reorder, swap, rename. */
typedef struct LabBoxTransfer {
    LabMonBox* first;
    LabMonBox* second;
    uint8_t firstRow;
    uint8_t secondRow;
    uint8_t firstPane;
    uint8_t secondPane;
    /* The names travel with the contents. */
    uint8_t withNames;
    /* The names the positions of first and second take (a rename: the new name). */
    char firstName[32];
    char secondName[32];
} LabBoxTransfer;

/* Kind 14: two creatures exchange their held items. */
typedef struct LabHeldSwapTransfer {
    LabMonSlot* first;
    LabMonSlot* second;
    uint8_t firstRow;
    uint8_t secondRow;
} LabHeldSwapTransfer;

/* Kinds 15..19: move, reorder, exchange, give, receive. */
typedef struct LabMailTransfer {
    LabMailRecord* first;
    LabMailRecord* second;
    uint8_t firstRow;
    uint8_t secondRow;
    uint8_t firstPane;
    uint8_t secondPane;
} LabMailTransfer;

/* Kind 20: the move slot a machine teaches. */
typedef struct LabTeachTransfer {
    LabMonSlot* slot;
    uint8_t moveIndex;
} LabTeachTransfer;

/* Kind 21: up to two data columns of list view 1 (255 none) with their old and new values. */
typedef struct LabStatTransfer {
    LabMonSlot* slot;
    uint32_t classBit;
    uint8_t columns[2];
    uint16_t oldValues[2];
    uint16_t newValues[2];
    uint16_t oldMaxHp;
} LabStatTransfer;

/* 255 at the start, 0 in the middle frame, negative after it; 0 while no transition runs. */
int32_t LabAnim_Fade(void);
/* The darkening of the underlays: strength (255 - |fade|) / 2 in black. */
void LabAnim_DimBegin(void);

void LabListAnim_Relocate(void);
void LabListAnim_RelocateEnd(void);
void LabItemAnim_Reorder(void);
void LabItemAnim_ReorderEnd(void);
void LabItemAnim_Swap(void);
void LabItemAnim_Move(void);
void LabMonAnim_Reorder(void);
void LabMonAnim_Swap(void);
void LabMonAnim_Move(void);
void LabMonAnim_Release(void);
void LabBoxAnim_Start(int32_t kind);
void LabListAnim_SwapItems(void);
void LabListAnim_SwapItemsEnd(void);
void LabMailAnim_Start(int32_t kind);
void LabListAnim_TeachMove(void);
void LabListAnim_ItemEnd(void);
void LabListAnim_StatItem(void);
void LabListAnim_StatItemEnd(void);

#ifdef __cplusplus
}

static_assert(sizeof(LabMailTransfer) == 24, "the mail transfer");
static_assert(offsetof(LabRelocateTransfer, source) == 2 && offsetof(LabRelocateTransfer, box) == 4,
              "the halves the target test compares");
static_assert(offsetof(LabTeachTransfer, moveIndex) == sizeof(void*), "the byte the target test compares");
static_assert(offsetof(LabStatTransfer, columns) == sizeof(void*) + 4, "the bytes the target test compares");
#endif
