#pragma once

/* Modes 3 and 4 of the sequence overlay: the special battle's introduction (a character and a
 * message window slide in, the message types itself out, R shows the mode's rules, A goes on) and
 * the progress tier notice (two framed windows slide in, flash, show the tier and leave on A; the
 * presented tier is saved so that it is shown once). */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define SEQ_INTRO_TEXT_BYTES 255

typedef struct SeqIntro {
    int16_t figureX, figureY;
    uint16_t state;
    int16_t blinkTimer;
    int16_t counter;
    uint16_t blinkPhase;
    uint16_t mouth;
    int16_t windowX, windowY;
    int16_t typed;
    char source[SEQ_INTRO_TEXT_BYTES];
    char shown[SEQ_INTRO_TEXT_BYTES];
    uint8_t arrowPhase, arrowTimer;
    int32_t running;
    int32_t fullPicture;
} SeqIntro;

/* The window's shadow gradient, r, g, b at the top and at the bottom (overlay data). */
extern uint8_t gSeqIntroShade[2][3];
extern SeqIntro gSeqIntro;
/* The background picture of the run (null outside it). */
extern const void* gSeqIntroPicture;

/* The message as the source text: at most 254 characters and the terminator. */
void SeqIntro_SetText(SeqIntro* s, const char* text);
/* One frame's step and drawing. */
void SeqIntro_Step(SeqIntro* s);
void SeqIntro_Draw(const SeqIntro* s);

#define SEQ_NOTICE_TIERS 3

typedef struct SeqNoticeTier {
    int16_t window1[2];
    int16_t frameA[4];
    int16_t frameB[4];
    int16_t window2[2];
    int32_t picture[2];
    int32_t messages[3];
    int32_t inPlace[2];
    int32_t leaving[2];
    const uint8_t* colourA;
    const uint8_t* colourB;
} SeqNoticeTier;

typedef struct NoticeWindow {
    int16_t x, y;
    int16_t colourState;
    int16_t level;
    uint8_t a[3];
    uint8_t b[3];
} NoticeWindow;

typedef struct SeqNotice {
    uint8_t state;
    int16_t counter;
    int16_t leaving;
    int32_t running;
    NoticeWindow windows[2];
} SeqNotice;

/* The tier records and the flash targets of colours B and A (overlay data). */
extern SeqNoticeTier gSeqNoticeTiers[SEQ_NOTICE_TIERS];
extern uint8_t gSeqNoticeFlashB[3];
extern uint8_t gSeqNoticeFlashA[3];
extern SeqNotice gSeqNotice;

/* The background picture of the run (null outside it). */
extern const void* gSeqNoticePicture;

/* One frame's step and drawing. */
void SeqNotice_Step(SeqNotice* n);
void SeqNotice_Draw(const SeqNotice* n);

#ifdef __cplusplus
}
#endif
