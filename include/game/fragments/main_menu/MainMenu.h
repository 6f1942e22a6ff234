#pragma once

/* The main menu, overlay "fragment17" (console base 0x82200000): six items as signboards on a
 * background picture, chosen by the cursor figure (MenuFigure.h). Entered from the title it runs
 * the controller and cartridge check screen first. The game flow hands it an entry code and a
 * MainMenuResult it owns and turns the returned code into the next game state. Game's main thread
 * only, inside the frame loop.
 *
 *   1. placement and records
 *   2. the data image
 *   3. entry, set-up and loop
 *   4. the state machine and result codes
 *   5. nodes of the frame tree
 *   6. tests only */

#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and records ----------------------------------------------------------------- */

#define MAIN_MENU_NAME "fragment17"
#define MAIN_MENU_CONSOLE_BASE 0x82200000u
#define MAIN_MENU_ITEMS 6
#define MAIN_MENU_DISPLAY_LIST_BYTES 0x20000u
/* The state machine's end. */
#define MAIN_MENU_STATE_END 9

/* Owned by the game flow, cleared by the menu at entry. */
typedef struct MainMenuResult {
    /* 0 or 1: bit 0 of the unlock flag word at offset 2, toggled with C-right. */
    int16_t alternativeSwitch;
    /* 0 one player, 1 two players. */
    int16_t players;
    /* The computer's strength 0..2. */
    int16_t difficulty;
    int16_t reserved;
    /* The stored continue's header as the save keeps it: its first 16-bit word is the mode code
     * (0xFFFF: none stored), whose high byte (byte 1) is 3 for a castle continue and 0 for a cup. */
    uint8_t continueHeader[32];
} MainMenuResult;

/* The continue's mode code when none is stored. */
#define MAIN_MENU_NO_CONTINUE 0xFFFFu

/* Layouts in the scene's order. */
enum {
    MAIN_MENU_LAYOUT_FRAME = 0,   /* 13: the common frame */
    MAIN_MENU_LAYOUT_CHECK = 1,   /* 20: the controller check screen */
    MAIN_MENU_LAYOUT_PAGE = 2,    /* 26: the menu page */
    MAIN_MENU_LAYOUT_MESSAGE = 3, /* 170: the message window */
    MAIN_MENU_LAYOUT_PLAYERS = 4, /* 189: the players-and-difficulty window */
    MAIN_MENU_LAYOUTS = 5,
};

/* One static record, cleared at entry. */
typedef struct MainMenuScene {
    /* The item whose mode is started, 0..5; -1 while nothing is chosen and after backing out. */
    int32_t selectedItem;
    /* Screen picture 6: the check screen's background and the menu's opening overlay. */
    void* framePicture;
    void* layouts[MAIN_MENU_LAYOUTS];
    UiNode* frameTree;
    MainMenuResult* result;
    /* 1 when the continue dialog's answer was to go on with the stored run. */
    int16_t continueChosen;
    /* 1 once the continue dialog opened: "maik" slides away. */
    int16_t dialogOpened;
} MainMenuScene;

/* The menu-wide variables. */
typedef struct MainMenuState {
    /* The item the figure starts on; -1 falls in from the top. */
    int16_t entryItem;
    /* Bit 0 once the opening is over. */
    uint8_t active;
    int16_t leaveCounter;
    /* The mobile mode switch: item 5 is shown and reachable. */
    int32_t mobileItemShown;
    int32_t switchAvailable;
    /* The alternative switch as the save had it. */
    int32_t savedSwitch;
    /* 0 none, 1 player count, 2 difficulty. */
    int32_t subChoiceLevel;
    int16_t openingAlpha;
    int16_t openingCount;
    /* -1 the whole background every frame; n > 0 for n more frames; 0 only the redraw list. */
    int16_t redrawMode;
    int16_t redrawList;
    uint8_t unlockFlags[16];
    /* Screen picture 7. */
    void* backgroundPicture;
    /* The three banner panels' 32 x 32 pictures. */
    void* panelImages[3];
    UiNode* pageTree;
    UiNode* messageTree;
    UiNode* playersTree;
    /* "eran": hidden in the tree, drawn by the menu itself. */
    UiNode* promptNode;
    /* "maik": its own x and how far it slid. */
    int16_t pictureX;
    int16_t pictureSlide;
    UiImageAnim eyes;
    /* The scenery's angles A, B and C, advancing once the opening is over. */
    uint16_t sceneryPhases[3];
} MainMenuState;

extern MainMenuScene gMainMenuScene;
extern MainMenuState gMainMenu;

/* ---- 2. The data image: filled from the cartridge image when the data images are lifted -------- */

/* Six 52-byte records at 0x8220D8D0, kept as the big-endian bytes they are. */
#define MAIN_MENU_ITEM_BYTES 52
typedef struct MainMenuItem {
    uint8_t bytes[MAIN_MENU_ITEM_BYTES];
} MainMenuItem;
extern MainMenuItem gMainMenuItems[MAIN_MENU_ITEMS];

/* Big-endian 16-bit field of an item; 0 for an item or offset out of range. */
uint16_t MainMenuItem_Read16(int32_t item, int32_t offset);
/* Either burst byte (4, 5) is set. */
int32_t MainMenuItem_HasBurst(int32_t item);
/* The sound on leaving: 1 fades out all sound, 2 stops the music, other values do nothing. */
void MainMenuItem_PlayLeaveSound(int32_t item);

/* ---- 3. Entry, set-up and loop ---------------------------------------------------------------- */

/* The host entry of the overlay: the entry code and the caller's MainMenuResult; the result code. */
uint32_t MainMenu_Run(uint32_t entryCode, void* result);
extern const FragmentEntryFunction gMainMenuFragment;

/* The item the figure starts on for an entry code, and whether the check screen runs first. */
int32_t MainMenu_EntryItem(uint32_t entryCode, int32_t* runCheckScreen);
/* The result code of the selected item: 0 -> 1, 1 -> 7 with continue chosen else 2, 2..5 -> 3..6,
 * anything else 0. */
uint32_t MainMenu_ResultCode(int32_t selectedItem, int32_t continueChosen);

void MainMenu_InitScene(MainMenuScene* scene, MainMenuResult* result);
void MainMenu_Setup(MainMenuScene* scene, int32_t entryItem);
void MainMenu_Loop(void);

/* ---- 4. The state machine --------------------------------------------------------------------- */

/* One step: the next state, MAIN_MENU_STATE_END when the menu is over. */
int32_t MainMenu_StepState(int32_t state);

/* ---- 5. Nodes of the frame tree --------------------------------------------------------------- */

void MainMenu_OnPictureNode(int32_t event, UiNode* node);
/* "EYES" (value 0) and "MAYU" (value 1). */
void MainMenu_OnEyesNode(int32_t event, UiNode* node);
/* The eyes' four blink sequences. */
extern const UiImageAnimSequence gMainMenuBlinks[4];

/* ---- 6. Tests only ---------------------------------------------------------------------------- */

/* The scene, the variables, the figure and the dialogs' state cleared. */
void MainMenu_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(MainMenuResult) == 40, "three switches, a spare word and the 32-byte header");
static_assert(offsetof(MainMenuResult, players) == 2 && offsetof(MainMenuResult, difficulty) == 4,
              "the game flow reads players and difficulty there");
static_assert(offsetof(MainMenuResult, continueHeader) == 8, "the continue's mode high byte is byte 9");
static_assert(sizeof(MainMenuItem) == 52, "an item record");
#endif
