#pragma once

/* Where the creature list's move action sends the current creature: the cartridge party, a
 * cartridge box or a game-save box. Places against the storage rules are refused with a message;
 * full boxes and the creature's own box are greyed. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_pc/LabPcStorage.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_MOVE_DEST_MAX_BOXES 14

enum {
    LAB_MOVE_DEST_PARTY = 0,
    LAB_MOVE_DEST_CART = 1,
    LAB_MOVE_DEST_SAVE = 2,
};

typedef struct LabMoveDestGroup {
    char names[LAB_MOVE_DEST_MAX_BOXES][LAB_BOX_NAME_BYTES];
    const char* labels[LAB_MOVE_DEST_MAX_BOXES];
    uint8_t disabled[LAB_MOVE_DEST_MAX_BOXES];
} LabMoveDestGroup;

typedef struct LabMoveDest {
    uint8_t slot;
    uint8_t boxSlot;
    /* List A the cartridge boxes, list B the game-save boxes: counts, currents and masks. */
    LabTwoListMenu boxes;
    LabMoveDestGroup cart;
    LabMoveDestGroup save;
    /* 1 while a group is chosen, 0 while a box of the group. */
    int32_t groupLevel;
    int16_t group;
    uint8_t groupDisabled[3];
    LabOptionMask groupMask;
    const char* groupLabels[3];
    uint16_t labelWidth;
    /* gLabPcDialogDone when the dialog has closed: 1 after B, 0 after a move. */
    int32_t doneValue;
} LabMoveDest;

extern LabMoveDest* gLabMoveDest;

void LabMoveDest_Open(void);
void LabMoveDest_MoveTo(LabMonBox* box);
void LabMoveDest_Refuse(int32_t index);
void LabMoveDest_Free(void);

#ifdef __cplusplus
}
#endif
