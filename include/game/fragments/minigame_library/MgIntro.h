#pragma once

/* The opening screen every mini-game shows before it starts: a UI layout with the game's title and
 * its animated button pictures, a framed area, a model, and four player bars telling who plays and
 * with which creature; Start begins, B goes back in a single game. Also the operations on named UI
 * parts it and the results panel share, and the library's HUD digits and opening-screen helpers.
 * Game threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/graphics/SceneGraph.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MgIntro_Update */
#define MG_INTRO_WAIT 0
#define MG_INTRO_START 1
#define MG_INTRO_BACK 2

#define MG_INTRO_MESSAGE_GROUP 68
#define MG_INTRO_BAR_GROUP 427
#define MG_INTRO_MARK_GROUP 428
#define MG_HUD_DIGIT_GROUP 429
#define MG_HUD_DIGIT_ENTRIES 12

typedef struct MgIntroScreen {
    const void* layout;
    UiNode* tree;
    /* The fonts the layout needs, with bits 0 and 1: for Text_Init. */
    uint32_t textFlags;
    SceneNode* model;
    /* MG_humans. */
    uint8_t playerMask;
    /* The name in each player bar: a nickname field (not ended inside it) when fromCartridge is 1,
     * else a message; null for none. */
    const char* creatureName[MG_PLAYERS];
    uint8_t fromCartridge[MG_PLAYERS];
    int32_t frames;
    MgInput input;
} MgIntroScreen;

/* Colour words, R in the top byte. */
typedef struct MgColourPair {
    uint32_t a;
    uint32_t b;
} MgColourPair;

/* Two parts joined so that the start part stretches its picture to the end part (in the start
 * part's two colours); one record per part, the part's node value. */
typedef struct MgStretchRecord {
    /* 1 vertical, 0 horizontal. */
    int32_t direction;
    int16_t x;
    int16_t y;
    /* The end part's record; null in the end part. */
    struct MgStretchRecord* end;
} MgStretchRecord;

/* The image-animation scripts of the opening screens' parts. */
enum MgIntroScript {
    MG_SCRIPT_S_M1,
    MG_SCRIPT_A_M1,
    /* Layout 97's own A_M1. */
    MG_SCRIPT_A_M1_97,
    MG_SCRIPT_A_M2,
    MG_SCRIPT_A_M3,
    MG_SCRIPT_A_M4,
    MG_SCRIPT_A_M5,
    MG_SCRIPT_B_M1,
    MG_SCRIPT_J_M1,
    MG_SCRIPT_J_M2,
    MG_SCRIPT_J_M3,
    MG_SCRIPT_L_M1,
    MG_SCRIPT_R_M1,
    MG_SCRIPT_T_M1,
    MG_SCRIPT_T_M2,
    MG_SCRIPT_T_M3,
    MG_SCRIPT_T_M4,
    MG_INTRO_SCRIPTS
};

/* ---- Game data: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---------------------------------------------------------------------------------------- */

/* By mini-game (layout 97 and unlisted layouts share entry 0): the title colours and the colours of
 * the two stretch pairs. */
extern MgColourPair gMgIntroTitleColours[MG_GAME_COUNT];
extern MgColourPair gMgIntroStretchColours[2][MG_GAME_COUNT];
extern UiImageAnimSequence gMgIntroScripts[MG_INTRO_SCRIPTS];
/* The opening screen's model (console address of its geo list). */
extern uint32_t gMgIntroModelList;
/* The pictures of group 429 that show the digits 0..9. */
extern int32_t gMgHudDigitImages[MG_HUD_DIGIT_ENTRIES];

/* The screen being set up or drawn. */
extern MgIntroScreen* MgIntroScreenCurrent;

/* ---- The opening screen ------------------------------------------------------------------------ */

/* Nothing but the input and the frame count for a layout that does not exist. */
void MgIntro_Init(int32_t layout, MgIntroScreen* screen, MgSession* session);
int32_t MgIntro_Update(MgIntroScreen* screen);
void MgIntro_Draw(MgIntroScreen* screen);

/* ---- Named UI parts: a name the tree does not have is skipped ---------------------------------- */

/* An image part drawn in two colours, A the primitive and B the environment colour. */
UiNode* MgUi_SetPartColours(UiNode* tree, uint32_t name, uint32_t a, uint32_t b);
void MgUi_SetNodeColours(UiNode* node, uint32_t a, uint32_t b);
void MgUi_SetPartPicture(UiNode* tree, uint32_t name, int32_t entry);
void MgUi_SetPartAnimation(UiNode* tree, uint32_t name, const UiImageAnimSequence* script);
void MgUi_SetPartCallback(UiNode* tree, uint32_t name, UiNodeCallback callback, uint64_t argument);
/* The start part's picture stretched down (direction 1) or across (0) to the end part; nothing
 * unless both exist. */
void MgUi_LinkStretchParts(UiNode* tree, int32_t direction, uint32_t start, uint32_t end, uint32_t a, uint32_t b);
/* The layout's tree in an arena over the free heap shrunk to fit; null for no layout or no room. */
UiNode* MgUi_BuildTree(const void* layout);
/* The same for a scene command list (a console address): its root, or null. */
SceneNode* MgScene_BuildList(uint32_t list);
/* 16 bytes from an arena over the free heap shrunk to fit; null without room. */
void* MgUi_AllocSmallRecord(void);

/* ---- HUD digits and helpers -------------------------------------------------------------------- */

void MgHud_LoadDigits(void);
void MgHud_BeginDigits(void);
/* The digit n mod 10 at (x, y), scaled. */
void MgHud_DrawDigit(int32_t x, int32_t y, int32_t n, float sx, float sy);
/* The point at depth 1000 shown at screen x 46.5 + 39 n, y 65.5 by a 4:3 camera. */
void MgHud_SlotToWorld(float out[3], int32_t n);
/* The node's picture in the environment colour. */
void MgUi_DrawNodeTinted(UiNode* node, uint32_t colour);
int32_t MgIntro_GameOfLayout(uint32_t layout);
int32_t MgIntro_NameTextIndex(uint32_t layout, int32_t player, const MonRecord* creature);
void MgIntro_GetPlayerNames(uint32_t layout, MgIntroScreen* screen, MgSession* session);
/* Node callbacks drawing the node's picture with a pulsing alpha: a 72-frame cycle (the pair's
 * second form in the opposite phase), or a 36-frame wave 4 frames later for each node value. */
void MgIntro_OnPulseNode(int32_t event, UiNode* node);
void MgIntro_OnPairPulseNode(int32_t event, UiNode* node);
void MgIntro_OnWavePulseNode(int32_t event, UiNode* node);
int32_t MgLib_ReturnOne(void);

#ifdef __cplusplus
}
#endif
