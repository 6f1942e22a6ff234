#pragma once

/* The caption library (overlay "fragment18", a library without an entry): the title bars of the
 * selection screens, four slots of a bar with a shadowed caption that grows out from its anchor at
 * the screen edge, fades its text in and fades out again. Odd slots are mirrored: they grow leftward
 * from their anchor. Every call taking a slot number refuses one above 3 with 0. Main thread only. */

#include "game/graphics/Images.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CAPTION_LIB_NAME "fragment18"
#define CAPTION_SLOTS 4
#define CAPTION_BOX_GROUP 319
#define CAPTION_EMBLEM_GROUP 284

enum {
    CAPTION_HIDDEN = 0,
    CAPTION_OPENING = 1,
    CAPTION_SHOWN = 2,
    CAPTION_CLOSING = 3,
};

#define CAPTION_CONFIGURED 0x1
#define CAPTION_MIRRORED 0x2

typedef struct CaptionSlot {
    /* The box's left edge, or its right edge for a mirrored slot. */
    int16_t x;
    int16_t y;
    int16_t state;
    int16_t font;
    /* The caller's text, kept as a pointer. */
    const char* text;
    uint16_t flags;
    int16_t step;
    int16_t width;
    int16_t textWidth;
    int16_t boxWidth;
    int16_t startWidth;
    /* 0 none, 1 or 2: image 0 or 1 of the emblem group. */
    int16_t emblem;
    /* The low byte is the box's alpha. */
    int16_t boxAlpha;
    int16_t textAlpha;
    uint8_t edgeColour[3];
    uint8_t bodyColour[3];
} CaptionSlot;

extern CaptionSlot gCaptionSlots[CAPTION_SLOTS];
/* Non-zero once the box images are loaded. */
extern int32_t gCaptionLoaded;
/* Kept by CaptionLib_Init: the edge strip and the body of the box, then the two emblems. */
enum { CAPTION_IMAGE_EDGE, CAPTION_IMAGE_BODY, CAPTION_IMAGE_EMBLEM_1, CAPTION_IMAGE_EMBLEM_2, CAPTION_IMAGES };
extern const ImageRecord* gCaptionImages[CAPTION_IMAGES];

void CaptionLib_ResetSlot(CaptionSlot* slot);
/* The box images loaded and every slot reset; 0 (slots untouched) when the box images cannot be. */
int32_t CaptionLib_Init(void);
/* Only a hidden slot; colours are r, g, b. */
int32_t CaptionLib_Setup(int32_t slot, int32_t x, int32_t y, int32_t font, const char* text,
                         const uint8_t* edgeColour, const uint8_t* bodyColour, int32_t withEmblem);
/* A new text pointer measured again (without the emblem); the same pointer, or null, is refused. */
int32_t CaptionLib_SetText(int32_t slot, const char* text);
int32_t CaptionLib_Open(int32_t slot);
int32_t CaptionLib_ShowNow(int32_t slot);
/* A shown slot opens again from its current width, its text faded out. */
int32_t CaptionLib_Restart(int32_t slot);
int32_t CaptionLib_Close(int32_t slot);
/* x and y into out; always 0. */
int32_t CaptionLib_GetPosition(int32_t slot, int16_t* out);
int32_t CaptionLib_GetWidth(int32_t slot);
int32_t CaptionLib_IsMirrored(int32_t slot);
/* One step of every slot; the loaded flag. */
int32_t CaptionLib_Update(void);
void CaptionLib_Draw(void);
void CaptionLib_StepOpening(CaptionSlot* slot);
void CaptionLib_StepShown(CaptionSlot* slot);
void CaptionLib_StepClosing(CaptionSlot* slot);
void CaptionLib_DrawSlot(int32_t slot);

/* Tests only: the slots zeroed, the images forgotten and the loaded flag cleared. */
void CaptionLib_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(CaptionSlot) == 40 && offsetof(CaptionSlot, text) == 8 && offsetof(CaptionSlot, textAlpha) == 32 &&
                  offsetof(CaptionSlot, edgeColour) == 34,
              "a caption slot");
#endif
