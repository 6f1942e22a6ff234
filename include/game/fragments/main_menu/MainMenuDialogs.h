#pragma once

/* What the main menu's flow calls of its dialogs, its drawing and effects, and its controller and
 * cartridge check screen. Game's main thread only. */

#include "game/fragments/main_menu/MainMenu.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The check screen ------------------------------------------------------------------------- */

void CheckScreen_Setup(MainMenuScene* scene);
/* Returns when the screen has ended; the scene's selected item is 0 to go on into the menu, -1 to
 * go back to the title. */
void CheckScreen_Run(void);

/* ---- The message window and the players choice ------------------------------------------------ */

/* States of the message window. */
enum {
    MENU_WINDOW_DESCRIPTION = 1,
    MENU_WINDOW_CHOICE = 2,
    MENU_WINDOW_OPENING = 3,
    MENU_WINDOW_CLOSING = 4,
};

/* From "MWIN" (null: nothing to morph). */
void MenuWindow_Init(UiNode* node);
void MenuWindow_SetState(int32_t state);
void MenuWindow_Update(void);
/* 1 confirmed, -1 backed out, 0 otherwise. */
int32_t MainMenu_UpdatePlayerChoice(void);
/* Binds the nodes of the message window's and the players window's trees. */
void MainMenu_BindDialogNodes(UiNode* messageTree, UiNode* playersTree);

/* ---- The continue dialog ---------------------------------------------------------------------- */

void ContinueDialog_Setup(const uint8_t* header);
void ContinueDialog_Open(void);
/* -1 while open, 0 start anew, other values go on with the stored run. */
int32_t ContinueDialog_GetAnswer(void);
int32_t ContinueDialog_IsInUse(void);
int32_t ContinueDialog_IsInteractive(void);
void ContinueDialog_Update(void);
void ContinueDialog_Draw(void);

/* ---- Drawing and effects ---------------------------------------------------------------------- */

/* Binds the page's panel, label, prompt and mobile-item nodes (the prompt goes to gMainMenu). */
void MainMenu_BindPageNodes(UiNode* pageTree);
/* The "WP" and "CH" redraw rectangles of the page. */
void MainMenu_CollectRedrawRects(UiNode* pageTree);
/* The 3D scenery under the scene roots. */
void MainMenu_BuildScenery(void);
/* One whole frame, from Screen_BeginFrame to Screen_EndFrame. */
void MainMenu_DrawFrame(void);
/* Does nothing while a burst runs. Colours are RGB bytes. */
void MenuBurst_Start(int32_t x, int32_t y, const uint8_t* firstColour, const uint8_t* secondColour);
/* The first free of the eight slots; nothing when all are busy. */
void MenuSparkle_Add(int32_t x, int32_t y);
void MenuSparkle_Update(void);
/* No burst and every sparkle slot free. */
void MenuEffects_Reset(void);

/* Forgets the dialogs' and effects' state (tests). */
void MainMenuDialogs_ResetForTests(void);
/* While the dialogs are stood in for: the scene's selected item the check screen leaves (0 on, -1
 * back to the title) and the continue dialog's answer (0 start anew); both 0 after a reset. */
void MainMenuStandIn_SetAnswersForTests(int32_t checkScreen, int32_t continueDialog);

#ifdef __cplusplus
}
#endif
