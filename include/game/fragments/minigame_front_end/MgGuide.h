#pragma once

/* The front end's guide layer: two presenters (the one who speaks fades in, the other out), one of
 * fifty explanation panels, one of four frames and a player box, all UI layout trees. A panel's
 * message is said by its presenter's mouth code by code while the faces blink at random; one panel
 * shows the four players' faces reacting to their controllers and panel 5 owns four 3D controller
 * icons. The front end's messages show nine inline images ("<TEX,0>".."<TEX,8>") that this layer
 * animates. One guide exists at a time; the calls without a block work on the published one. Game
 * threads only. */

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgObjPool.h"
#include "game/graphics/Text.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define MG_GUIDE_PANELS 50
#define MG_GUIDE_FRAMES 4
#define MG_GUIDE_INLINE_SLOTS 9
#define MG_GUIDE_ICONS 4
#define MG_GUIDE_MESSAGE_GROUP 50
/* Image groups: inline animations (two), the fixed inline picture, the controller icon, the inline
 * player pictures and the inline digits. */
#define MG_GUIDE_INLINE_GROUP_A 356
#define MG_GUIDE_INLINE_GROUP_B 357
#define MG_GUIDE_INLINE_GROUP_FIXED 369
#define MG_GUIDE_ICON_GROUP 368
#define MG_GUIDE_PLAYER_GROUP 437
#define MG_GUIDE_DIGIT_GROUP 440
/* The layouts with bindings of their own. */
#define MG_GUIDE_LAYOUT_PRESENTER_P 149
#define MG_GUIDE_LAYOUT_PRESENTER_K 150
#define MG_GUIDE_LAYOUT_PAD_PANEL 168
#define MG_GUIDE_LAYOUT_PLAYER_BOX 227
/* The panels that show the cartridge notice and the one whose presenter's eyes are held. */
#define MG_GUIDE_PANEL_ICONS 5

/* MgGuideFace flags */
#define MG_GUIDE_BLINKING 0x1u
#define MG_GUIDE_MOUTH_PLAYING 0x2u

/* Controller icon object flags: grow, flip out (then back in), flip in. */
#define MG_GUIDE_ICON_GROW 0x10000000u
#define MG_GUIDE_ICON_FLIP_OUT 0x20000000u
#define MG_GUIDE_ICON_FLIP_IN 0x40000000u

/* A layout's tree and its shown flag (0 or 0xFF); for the presenters the byte is the alpha. */
typedef struct MgGuideEntry {
    UiNode* tree;
    uint8_t shown;
} MgGuideEntry;

typedef struct MgGuideFace {
    uint32_t mouthCounter;
    uint32_t blinkCounter;
    uint32_t blinkFrame;
    uint32_t mouthSequence;
    /* -1 none. */
    int32_t mouthImage;
    uint32_t flags;
} MgGuideFace;

typedef struct MgGuidePadFace {
    uint32_t counter;
    /* 0 still, 1 looking about, 2 its glance, 3 and 4 cheering. */
    int32_t state;
} MgGuidePadFace;

typedef struct MgGuide {
    /* The message being said (game text), null when none. */
    const char* text;
    /* Bit 0: the text is being read. */
    uint8_t speaking;
    int16_t textPos;
    /* 0 or 1, -1 none: the requests. */
    int32_t speaker;
    int32_t panel;
    int32_t frame;
    /* 0 shown, -1 hidden. */
    int32_t playerBox;
    int32_t reserved;
    MgGuideEntry presenters[2];
    MgGuideEntry panels[MG_GUIDE_PANELS];
    MgGuideEntry frames[MG_GUIDE_FRAMES];
    MgGuideEntry playerBoxEntry;
    MgGuideFace face0;
    /* The third face, which only mumbles at random. */
    MgGuideFace face2;
    MgGuideFace face1;
    InlineImageSlot inlineImages[MG_GUIDE_INLINE_SLOTS];
    /* The fonts the loaded layouts' texts use. */
    uint32_t fontFlags;
    /* Drives the inline animations. */
    uint32_t frameCounter;
    MgSession* session;
    MgObjPool iconPool;
    MgObj icons[MG_GUIDE_ICONS];
    SceneNode* iconModel;
    DisplayCommand* iconSprite;
    MgGuidePadFace padFaces[MG_PLAYERS];
    SceneNode* sceneRoot;
    /* The current player (the player box, inline slot 5 and argument 21). */
    uint8_t player;
    /* Shown by inline slots 6..8. */
    uint16_t number;
} MgGuide;

/* ---- Front-end data, filled from the cartridge image when the data images are lifted (zeros until
 * then); console addresses in brackets ------------------------------------------------------------ */

typedef struct MgGuideGoal {
    uint8_t number;
    uint8_t reserved[3];
    /* Of message group 50. */
    uint32_t message;
} MgGuideGoal;

typedef struct MgGuideMouthSequence {
    const uint32_t* images;
    uint32_t count;
} MgGuideMouthSequence;

/* The name of a computer player [0x87E1A4B0]; the goals 5..9 [0x87E1A4B4]. */
extern char gMgGuideComputerName[4];
extern MgGuideGoal gMgGuideGoals[5];
/* Layout numbers [0x87E1A4DC, 0x87E1A4E4, 0x87E1A5AC, 0x87E1A5BC]. */
extern uint32_t gMgGuidePresenterLayouts[2];
extern uint32_t gMgGuidePanelLayouts[MG_GUIDE_PANELS];
extern uint32_t gMgGuideFrameLayouts[MG_GUIDE_FRAMES];
extern uint32_t gMgGuidePlayerBoxLayout;
/* Colour pairs of "DM_C" of frames 0..2, "DF_C" of frame 3 and "DB_C" [0x87E1A5C0, 0x87E1A5C8,
 * 0x87E1A5D0]; the animation of "DB_M" [0x87E1A5E4]. */
extern uint32_t gMgGuideFrameColours[2];
extern uint32_t gMgGuideFrame3Colours[2];
extern uint32_t gMgGuidePlayerBoxColours[2];
extern UiImageAnimSequence gMgGuidePlayerBoxAnimation;
/* The inline cycles of slots 0, 3, 1 and 2 [0x87E1A5EC, 0x87E1A620, 0x87E1A684, 0x87E1A6E8]. */
extern uint32_t gMgGuideInlineCycle0[13];
extern uint32_t gMgGuideInlineCycle3[25];
extern uint32_t gMgGuideInlineCycle1[25];
extern uint32_t gMgGuideInlineCycle2[25];
/* Pad-face pictures of states 1..4 [0x87E1A74C, 0x87E1A76C, 0x87E1A784, 0x87E1A798]. */
extern uint32_t gMgGuidePadFace1[8];
extern uint32_t gMgGuidePadFace2[6];
extern uint32_t gMgGuidePadFace3[5];
extern uint32_t gMgGuidePadFace4[9];
/* Left and right eyes by blink frame [0x87E1A800, 0x87E1A8A0, 0x87E1A9A0] and the mouth sequences
 * [0x87E1A870, 0x87E1A988, 0x87E1AA10] of faces 0, 2 and 1. */
extern uint32_t gMgGuideFace0Eyes[2][7];
extern uint32_t gMgGuideFace2Eyes[2][7];
extern uint32_t gMgGuideFace1Eyes[2][7];
extern MgGuideMouthSequence gMgGuideFace0Mouths[6];
extern MgGuideMouthSequence gMgGuideFace2Mouths[3];
extern MgGuideMouthSequence gMgGuideFace1Mouths[6];
/* Group 440's pictures of the digits 0..9 and of a blank (10) [0x87E1AA40]. */
extern uint8_t gMgGuideDigitImages[12];
/* The scene lists of the icon model [0x87E1AA4C] and of the guide's scene [0x87E1AA80], and the
 * scene group the icons sit in [0x87E1EBA0]. */
extern uint32_t gMgGuideIconModelList;
extern uint32_t gMgGuideSceneList;
extern SceneNode gMgGuideGroup;

/* The guide while the front end runs. */
extern MgGuide* gMgGuide;

/* ---- Set-up ---------------------------------------------------------------------------------- */

/* Published with no requests; scene, image groups, layouts and message group 50 loaded. */
void MgGuide_Init(MgGuide* guide, MgSession* session);
void MgGuide_LoadImages(void);
void MgGuide_LoadLayouts(MgGuide* guide);
void MgGuide_LoadMessages(void);
void MgGuide_BindFaces(MgGuide* guide);
void MgGuide_BindPadPanel(MgGuide* guide);
void MgGuide_BindPlayerBox(MgGuide* guide);
/* The nine slots cleared, handed to the text state and filled. */
void MgGuide_InitInlineImages(MgGuide* guide);
/* The icon model and sprite, the pool of four in the guide's group, the pad faces at rest. */
void MgGuide_InitIcons(MgGuide* guide);
/* The group made empty and the scene built under it again. */
void MgGuide_InitScene(void);

/* ---- Requests: out-of-range values are ignored ------------------------------------------------ */

/* -1..1; a change clears the text. */
void MgGuide_SetSpeaker(int32_t speaker);
/* -1..49; a change clears the text; panel 5 owns the icons. */
void MgGuide_SetPanel(int32_t panel);
void MgGuide_SetFrame(int32_t frame);
/* 0 or -1. */
void MgGuide_SetPlayerBox(int32_t box);
/* Argument 21: the player's trainer-card name when human, else the computer name. */
void MgGuide_SetPlayer(int32_t player);
/* Argument 83 and the number: the saved value of quiz level k (2, 1, else 0). */
void MgGuide_SetQuizRecordArgs(int32_t k);
/* Arguments 1, 2 and 84 of goal n (7 outside 5..9). */
void MgGuide_SetGoalArgs(int32_t n);

/* ---- Frames ---------------------------------------------------------------------------------- */

void MgGuide_Update(void);
void MgGuide_Draw(void);

/* Entry n's alpha up by a (held at 255), every other's down by b (held at 0), each applied to its
 * tree; 1 when entry n reached 255 on this call. */
int32_t MgGuide_FadeEntries(int32_t count, int32_t n, MgGuideEntry* entries, int32_t a, int32_t b);
void MgGuide_DrawEntries(int32_t count, MgGuideEntry* entries);
/* Shown for flag 0; the root active for a human current player. */
void MgGuide_ShowPlayerBox(int32_t flag);
void MgGuide_ShowPanel(int32_t panel);

/* Images take the alpha; boxes and texts show only at 255. */
void MgGuide_SetNodeAlpha(UiNode* node, int32_t alpha);
void MgGuide_SetTreeAlpha(UiNode* tree, int32_t alpha);
/* Depth first, the node before its children. */
void MgGuide_ForEachNode(UiNode* node, void (*visit)(UiNode* node, int32_t value), int32_t value);

/* ---- The talk text and the faces --------------------------------------------------------------- */

void MgGuide_ClearText(void);
/* Nothing for the text already set or while speaking. */
void MgGuide_SetText(const char* text);
/* The next code of the text: a two-byte character as one, a markup tag as 10, 0 at the end (which
 * ends the speaking, also inside an unfinished tag or character). */
int32_t MgGuide_NextCode(void);
/* The sequence a code starts: 0 a pause, 1 a sentence end, else 2 + code mod 4. */
int32_t MgGuide_TalkSequence(int32_t code);
void MgGuide_TalkMouthStep(MgGuideFace* face, const MgGuideMouthSequence* sequences, int32_t count, int32_t ticks,
                           int32_t allowed);
void MgGuide_RandomMouthStep(MgGuideFace* face, const MgGuideMouthSequence* sequences, int32_t count, int32_t ticks,
                             int32_t allowed);
void MgGuide_BlinkStep(MgGuideFace* face, int32_t frames, int32_t ticks, int32_t allowed);

/* ---- Callbacks -------------------------------------------------------------------------------- */

void MgGuide_EyesMouthCallbackP(int32_t event, UiNode* node);
void MgGuide_EyesMouthCallbackB(int32_t event, UiNode* node);
void MgGuide_EyesMouthCallbackK(int32_t event, UiNode* node);
/* The picture of the node's own group at the draw position, 1:1; nothing for index -1. */
void MgGuide_DrawNodeImage(UiNode* node, int32_t index);
void MgGuide_PadFaceCallback(int32_t event, UiNode* node);
void MgGuide_SetPadFaceState(int32_t player, int32_t state);
void MgGuide_PlayerNumberCallback(int32_t event, UiNode* node);
void MgGuide_PlayerBoxCallback(int32_t event, UiNode* node);
void MgGuide_InlineAnimCallback0(InlineImageSlot* slot, InlineImagePlacement* placement);
void MgGuide_InlineAnimCallback1(InlineImageSlot* slot, InlineImagePlacement* placement);
void MgGuide_InlineAnimCallback2(InlineImageSlot* slot, InlineImagePlacement* placement);
void MgGuide_InlineAnimCallback3(InlineImageSlot* slot, InlineImagePlacement* placement);
void MgGuide_InlinePlayerCallback(InlineImageSlot* slot, InlineImagePlacement* placement);
/* Slot value 0 the hundreds, 1 the tens, 2 the ones of the number. */
void MgGuide_InlineDigitCallback(InlineImageSlot* slot, InlineImagePlacement* placement);
/* The digit (10 a blank) of the place (0 hundreds, 1 tens, 2 ones) that the number shows. */
int32_t MgGuide_Digit(uint32_t number, int32_t place);

/* ---- Controller icons -------------------------------------------------------------------------- */

void MgGuide_CreateIcons(void);
void MgGuide_FreeIcons(void);
/* Requests flags of an icon object, with their sounds, and restarts its counter. */
void MgGuide_StartIconAnim(MgObj* icon, uint32_t flags);
void MgGuide_UpdateIcon(void);
/* The icon model's draw hook (event 5). */
int32_t MgGuide_DrawIconModel(int32_t event, SceneNode* node);

#ifdef __cplusplus
}
#endif
