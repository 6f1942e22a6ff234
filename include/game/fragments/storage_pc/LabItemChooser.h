#pragma once

/* The storage PC's pop-up chooser of one stored item or creature, in six modes: use an item (0 then
 * the creature in the list screen, 1 on the current creature), hold an item (2), and the mail
 * screen's stationery (3), receiver (4) and holder (5). Modes 0 and 1 run the item-use prompts on
 * top of it: the move to replace or raise, the yes/no, the refusals, and the hand-over to the
 * effect. One dialog record exists while the chooser is open. Game thread only. */

#include "game/fragments/evolution_panel/PanelHelpers.h"
#include "game/fragments/storage_pc/LabChoosers.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LAB_CHOOSER_USE = 0,
    LAB_CHOOSER_USE_ON_CURRENT = 1,
    LAB_CHOOSER_HOLD = 2,
    LAB_CHOOSER_STATIONERY = 3,
    LAB_CHOOSER_RECEIVER = 4,
    LAB_CHOOSER_HOLDER = 5,
};

/* Row states. */
enum {
    LAB_CHOOSER_ROW_NORMAL = 0,
    LAB_CHOOSER_ROW_GREYED = 1,
    LAB_CHOOSER_ROW_USABLE = 2,
};

/* Steps of an item use. */
enum {
    LAB_ITEM_USE_NONE = 0,
    LAB_ITEM_USE_PICK_ITEM = 1,
    LAB_ITEM_USE_PICK_CREATURE = 2,
    LAB_ITEM_USE_PICK_REPLACED_MOVE = 3,
    LAB_ITEM_USE_PICK_RAISED_MOVE = 4,
    LAB_ITEM_USE_CONFIRM = 5,
    LAB_ITEM_USE_CONFIRM_REPLACE = 6,
    LAB_ITEM_USE_CONFIRM_RAISE = 7,
};

#define LAB_CHOOSER_BANDS 3

typedef struct LabChooserLayout {
    int16_t panelX;
    int16_t panelY;
    int16_t rowsLeft;
    int16_t rowsTop;
    /* Width 0: no such band. */
    int16_t bandLeft[LAB_CHOOSER_BANDS];
    int16_t bandWidth[LAB_CHOOSER_BANDS];
    int16_t bandHeight;
    uint16_t bandColour[LAB_CHOOSER_BANDS];
    int16_t nameX;
    int16_t firstRowY;
    int16_t column2X;
    int16_t column3X;
} LabChooserLayout;

typedef struct LabItemDialog {
    uint32_t mode;
    int32_t useStep;
    uint8_t slot;
    LabChooserList* chooser;
    int16_t count;
    /* An item's list position: its sort key. */
    uint8_t (*keyOf)(int32_t item);
    uint8_t rowState[LAB_CHOOSER_ITEM_ENTRIES];
    /* An entry was picked (modes 2 to 5). */
    int32_t picked;
    /* Frames until the chooser hides for the list screen's creature pick (mode 0). */
    uint8_t handOff;
    LabChooserLayout layout;
    /* The item-use prompts. */
    MoveSelect moveSelect;
    uint8_t moveSlot;
    int32_t moveCancelled;
    YesNoBox yesNo;
    uint8_t yesNoSlot;
    int32_t refused;
} LabItemDialog;

extern LabItemDialog* gLabItemDialog;

void LabItemChooser_Open(uint32_t mode);
void LabItemChooser_Input(void);
void LabItemChooser_Draw(void);
void LabItemChooser_Closed(void);
/* Fill the owner's entries (and the dialog's row states for Build); the count. */
int16_t LabItemChooser_BuildItems(uint32_t mode, void** out);
int16_t LabItemChooser_BuildMons(uint32_t mode, void** out);
int16_t LabItemChooser_Build(uint32_t mode, LabChooserList* chooser);
/* Smaller list position first; equal positions in storage order. */
int32_t LabItem_CompareByList(const void* a, const void* b);
/* Not an egg or a creature without moves to show, and a second-generation party member or a
 * game-save creature with mail already or a free held-mail place. */
int32_t LabMon_CanReceiveMail(const LabMonSlot* slot);

/* The item-use prompts. */
void LabItemUse_Picked(void);
void LabItemUse_PickDone(int32_t chosen);
void LabItemUse_Resume(int32_t chosen);
void LabItemUse_Check(void);
void LabItemUse_Confirm(int32_t step);
void LabItemUse_AfterRefusal(void);
/* kind 0 the full-move refusal, 1 the raise done, 2 and 3 the first-generation warning beside the
 * yes/no of steps 5 and 6. */
void LabItemUse_ShowMoveNote(uint8_t move, int32_t kind);

/* Frees the record once the chooser and every prompt on it have closed (their slots none): a
 * prompt closing in the same frame as the chooser still reads it. */
void LabItemDialog_Release(LabItemDialog* d);

/* Tests only: no dialog record. */
void LabItemChooser_ResetForTests(void);

#ifdef __cplusplus
}
#endif
