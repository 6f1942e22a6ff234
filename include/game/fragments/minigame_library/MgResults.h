#pragma once

/* The results panel a mini-game shows when it is over: it drops from above the screen, bounces to
 * rest and shows the winners' pictures while a jingle plays; after a series game without a single
 * winner a banner rises and widens under it. A closes it once it has rested a second. Game threads
 * only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_RESULT_LAYOUTS 4
/* Layout 92 + the number of winners; the last for nobody or everybody. */
#define MG_RESULT_FIRST_LAYOUT 93
#define MG_RESULT_NOBODY_LAYOUT 96
#define MG_RESULT_BANNER_GROUP 444
#define MG_RESULT_BANNER_TEXT_GROUP 445

/* MgResultPanel flags */
#define MG_RESULT_SHOWN 0x1u
#define MG_RESULT_RESTED 0x2u
#define MG_RESULT_BANNER 0x4u

/* MgResultStamp states */
#define MG_STAMP_OFF 0
#define MG_STAMP_RISING 1
#define MG_STAMP_WIDENING 2
#define MG_STAMP_TEXT 3
#define MG_STAMP_DONE 5

typedef struct MgResultStamp {
    int32_t state;
    float x;
    float y;
    float size;
    float speed;
    uint8_t colour[4];
    int32_t counter;
} MgResultStamp;

typedef struct MgResultPanel {
    const void* layouts[MG_RESULT_LAYOUTS];
    UiNode* trees[MG_RESULT_LAYOUTS];
    /* The fonts the layouts need: for Text_Init. */
    uint32_t textFlags;
    UiNode* shown;
    float y;
    float speed;
    /* Since the panel first came to rest, held at 60. */
    int32_t inputFrames;
    int32_t restFrames;
    uint32_t flags;
    MgResultStamp stamp;
    MgInput input;
} MgResultPanel;

void MgResult_Init(MgResultPanel* panel, MgSession* session);
/* Each non-zero winner flag counts; nothing while the panel is shown. The game is not used. */
void MgResult_ShowWinners(MgResultPanel* panel, MgSession* session, int32_t game, int32_t w1, int32_t w2, int32_t w3,
                          int32_t w4);
/* 1 on the frame the panel closes, else 0. */
int32_t MgResult_Update(MgResultPanel* panel);
void MgResult_Draw(MgResultPanel* panel);

void MgResult_ResetStamp(MgResultStamp* stamp);
void MgResult_StartStamp(MgResultStamp* stamp);
void MgResult_UpdateStamp(MgResultStamp* stamp);
void MgResult_DrawStamp(const MgResultStamp* stamp);

#ifdef __cplusplus
}
#endif
