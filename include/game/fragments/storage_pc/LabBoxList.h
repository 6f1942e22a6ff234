#pragma once

/* The panel that chooses which boxes the creature list lists: the cartridge party, the cartridge's
 * boxes and the game save's boxes, each with check boxes, and a confirm entry that writes the
 * choice and rebuilds the list. B leaves the boxes as they were. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_BOX_LIST_MAX_BOXES 14
#define LAB_BOX_LIST_SECTIONS 4

enum {
    LAB_BOX_LIST_PARTY = 0,
    LAB_BOX_LIST_CART = 1,
    LAB_BOX_LIST_SAVE = 2,
    LAB_BOX_LIST_CONFIRM = 3,
};

/* A check box's pulse: direction 1 or -1 while it swells, 2 or -2 while it comes back. */
typedef struct LabBoxPulse {
    int8_t value;
    int8_t direction;
} LabBoxPulse;

typedef struct LabBoxListPanel {
    /* 3 with a first-generation cartridge: the note widget is shown. */
    int32_t sectionCount;
    /* Main panel, box list, note. */
    uint8_t slots[3];
    uint16_t cartBoxCount;
    uint16_t saveBoxCount;
    char cartBoxNames[LAB_BOX_LIST_MAX_BOXES][9];
    char saveBoxNames[LAB_BOX_LIST_MAX_BOXES][18];
    const char* cartLabels[LAB_BOX_LIST_MAX_BOXES];
    const char* saveLabels[LAB_BOX_LIST_MAX_BOXES];
    LabTwoListMenu boxMenu;
    LabOptionSelector note;
    const char* noteLabel;
    int16_t cartBoxCursor;
    int16_t saveBoxCursor;
    LabOptionMask disabled;
    /* 1 while the section list has the input. */
    int32_t sectionFocus;
    int16_t section;
    /* Nothing would be listed: confirm is disabled. */
    int32_t noneListed;
    uint8_t sectionDisabled[LAB_BOX_LIST_SECTIONS];
    uint8_t partyListed;
    uint8_t cartListed[LAB_BOX_LIST_MAX_BOXES];
    uint8_t saveListed[LAB_BOX_LIST_MAX_BOXES];
    LabBoxPulse sectionPulse[3];
    LabBoxPulse cartPulse[LAB_BOX_LIST_MAX_BOXES];
    LabBoxPulse savePulse[LAB_BOX_LIST_MAX_BOXES];
    ImageRecord* images[4];
} LabBoxListPanel;

extern LabBoxListPanel* gLabBoxList;

void LabBoxList_Open(void);
void LabBoxList_Update(void);
void LabBoxList_Draw(void);
void LabBoxList_OnOpened(void);
void LabBoxList_OnClosed(void);
/* toBoxes: the choice into the boxes' listed flags; else the flags into the choice. */
void LabBoxList_CopyFlags(int32_t toBoxes);
int32_t LabBoxList_AnyCartListed(void);
int32_t LabBoxList_AnySaveListed(void);
void LabBoxList_UpdateNoneListed(void);
int32_t LabBoxList_IsPulsing(void);
void LabBoxList_StartPulse(LabBoxPulse* pulse, int32_t on);
void LabBoxList_StepPulses(void);

#ifdef __cplusplus
}
#endif
