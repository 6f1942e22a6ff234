#pragma once

/* The storage PC's entry (the overlay's entry function), its frame loop and the select screen that
 * offers the five sub-screens: the creature list, arranging creatures, boxes and items, and mail
 * (not with a first-generation cartridge). A sub-screen is an init, an update and a draw by screen
 * number; it leaves by calling LabPc_SelectEnter with its number and setting gLabPcScreen to 5.
 * The sub-screens that are not built yet return to the select screen at once. Game thread only. */

#include "game/fragments/lab_library/LabOptions.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/ModelLoader.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/Text.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LAB_PC_SUB_SCREENS 5
/* gLabPcScreen: 0..4 the sub-screens, then: */
enum {
    LAB_PC_SCREEN_SELECT = 5,
    LAB_PC_SCREEN_LEAVE = 6,
};
/* The Lab screen the storage PC hands over to: the front screen. */
#define LAB_PC_NEXT_SCREEN 7
#define LAB_PC_BANNER_HIDDEN 68
#define LAB_PC_SIDE_HIDDEN 312
#define LAB_PC_SIDE_HALF 245
#define LAB_PC_VETERAN_SPECIES 150
#define LAB_PC_MODEL_SPECIES 172
#define LAB_PC_MODEL_ANIMATION 7
#define LAB_PC_MODEL_DISTANCE 1250.0f
#define LAB_PC_MODEL_PITCH 1820

/* ---- Data image: filled from the cartridge image when the data images are lifted (zeros until
 * then) ---- */

/* x, y and R, G, B of the select screen's four arrow images (image group 251, images 0..3). */
#define LAB_PC_ARROWS 4
extern int16_t gLabPcArrowPositions[LAB_PC_ARROWS][2];
extern uint8_t gLabPcArrowColors[LAB_PC_ARROWS][3];

/* ---- State ---- */

extern uint32_t gLabPcScreen;
/* 0 entering, 1 banner in, 2 side column in, 3 idle, 6 chosen, 4 wait, 5 a sub-screen runs,
 * 7 side column out, 8 banner out. */
extern uint32_t gLabPcSelectState;
extern int16_t gLabPcCursor;
extern uint32_t gLabPcChosen;
extern LabCallback gLabPcEnterFn;
extern uint32_t gLabPcAfterPanel;
extern uint8_t gLabPcWait;
extern int16_t gLabPcBannerOffset;
extern int16_t gLabPcSideOffset;
extern int16_t gLabPcBannerSpeed;
extern int16_t gLabPcSideSpeed;
extern const char* gLabPcOptionLabels[LAB_PC_SUB_SCREENS];
extern const char* gLabPcOptionHelp[LAB_PC_SUB_SCREENS];
extern LabOptionMask gLabPcDisabled;
extern uint16_t gLabPcLabelWidth;
extern int16_t gLabPcHelpX;
extern uint16_t gLabPcHelpWidth;
extern LabTween gLabPcPromptPulse;
extern LabTween gLabPcArrowPulse;
extern ModelLoader* gLabPcModelLoader;
extern ModelView* gLabPcModelView;
extern void* gLabPcModelPicture;
extern TextState* gLabText;
/* Set while a naming, confirmation or mail prompt of a sub-screen is open. */
extern uint32_t gLabPcPromptOpen;

/* A sub-screen: its init (from the select screen, after its region was popped), its once-a-frame
 * update and draw. */
typedef struct LabPcSubScreen {
    LabCallback init;
    LabCallback update;
    LabCallback draw;
} LabPcSubScreen;
extern LabPcSubScreen gLabPcSubScreens[LAB_PC_SUB_SCREENS];

/* The overlay's entry: the arguments are not read; the Lab's next screen, 7. */
uint32_t LabPc_Main(uint32_t argument, void* pointer);
void LabPc_RunLoop(void);
void LabPc_DrawFrame(void);
/* Frames of the entry's fade in and out: (int)(rate x 0.15). */
int32_t LabPc_FadeFrames(void);
void LabPc_FadeIn(void);
void LabPc_FadeOut(void);

/* The veteran's model view: not turned by the player, cleared to colour 0, the camera 1250 units
 * from its target at pitch 1820, animation 7 playing. */
void LabPc_SetUpModelView(ModelView* view);
/* Once a frame while the select screen is idle: the animation again from its start when it ended,
 * the scale the species' model scale grown with the help panel's open counter. */
void LabPc_StepModel(ModelView* view);

/* from 6 the first entry, else the sub-screen (0..4) that returns. */
void LabPc_SelectEnter(uint32_t from);
void LabPc_SelectInit(void);
void LabPc_ReturnToSelect(void);
void LabPc_SelectUpdate(void);
void LabPc_SelectDraw(void);
void LabPc_SelectDrawFrame(void);
int32_t LabPc_IsSelectIdle(void);
void LabPc_OnSelectPanelDone(void);
void LabPc_DrawBannerEdge(int32_t x, int32_t y);
void LabPc_DrawSideEdge(int32_t x, int32_t y);
/* n x rate / 60 to the nearest frame, halves away from zero. */
int32_t LabPc_ScaleToRate(int32_t n);

/* Tests only: whether the veteran's model view is made (it waits for the model loader's thread). */
void LabPc_SetModelViewsForTests(int32_t on);
/* Tests only: every global of the select screen cleared, the sub-screens those of the program. */
void LabPc_ResetScreenForTests(void);

#ifdef __cplusplus
}
#endif
