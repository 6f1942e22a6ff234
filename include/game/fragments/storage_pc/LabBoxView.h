#pragma once

/* The box view panel: every creature of one stored box as a grid of pictures with name, gender and
 * level, from which the creature info panel opens on any of them. A Lab widget over the whole
 * picture; the box arrange screen makes it at its start and frees it at its end. Game thread
 * only. */

#include "game/core/Pools.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/fragments/storage_library/LabStorage.h"
#include "game/graphics/Images.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_BOX_VIEW_COLUMNS 6
#define LAB_BOX_VIEW_ROWS 5
#define LAB_BOX_VIEW_PICTURE_BYTES 3200
/* The larger of a cartridge box and a game-save box. */
#define LAB_BOX_VIEW_CAPACITY 20

typedef struct LabBoxView {
    int16_t column;
    int16_t row;
    uint8_t capacity;
    LabTween pulse;
    int32_t dimmed;
    uint8_t slot;
    LabMonBox* box;
    /* capacity pictures in box order, in an arena over the heap's free space. */
    uint8_t* pictures;
    Arena* arena;
    const ImageRecord* itemMark;
    const ImageRecord* levelLabel;
    const ImageRecord* unknownLevel;
} LabBoxView;

extern LabBoxView* gLabBoxView;

void LabBoxView_Init(void);
void LabBoxView_Free(void);
void LabBoxView_Open(LabMonBox* box);
void LabBoxView_Step(void);
void LabBoxView_Draw(void);
void LabBoxView_Opened(void);
void LabBoxView_Closed(void);
void LabBoxView_InfoOpened(void);
void LabBoxView_InfoDismissed(void);
void LabBoxView_InfoClosed(void);

#ifdef __cplusplus
}
#endif
