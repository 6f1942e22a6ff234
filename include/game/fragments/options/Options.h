#pragma once

/* The options screen, overlay "fragment22": seven option rows drawn as sliding bars (sound output,
 * announcer, text language, subtitles, the rules editor, the save data reset and leave), with the
 * reset questions and the leave dialog, and a screen saver showing a monster on a quad of its 3D
 * scene. */

#include "game/graphics/ModelViews.h"
#include "game/graphics/Objects.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define OPTIONS_NAME "fragment22"
#define OPTIONS_CONSOLE_BASE 0x82700000u
#define OPTIONS_ROM_START 0x14A2C0u
#define OPTIONS_ROM_END 0x14DF30u
#define OPTIONS_WIDGET_SLOTS 16
#define OPTIONS_ROWS 7

enum {
    OPTION_WIDGET_FREE = 0,
    OPTION_WIDGET_HEADING = 1,
    OPTION_WIDGET_ROW = 2,
    OPTION_WIDGET_ANSWER = 3,
    OPTION_WIDGET_DIALOG = 4,
};

enum {
    OPTION_ANIM_HIDDEN = 0,
    OPTION_ANIM_SLIDING_IN = 1,
    OPTION_ANIM_SHOWN = 2,
    OPTION_ANIM_MOVING = 3,
    OPTION_ANIM_FADING_OUT = 4,
};

typedef struct OptionWidget {
    uint16_t kind;
    int16_t index;
    int16_t animState;
    int16_t counter;
    int16_t width;
    int16_t alpha;
    int16_t homeX, homeY;
    int16_t x, y;
    int16_t moveStartX, moveStartY;
    int16_t moveEndX, moveEndY;
    int16_t choice;
    int16_t choiceCount;
    /* Text ids in message group 26, -1 for none. */
    const int16_t* valueTexts;
} OptionWidget;

/* Kept for the whole run: what the two saved rows held when the screen was entered. */
typedef struct OptionsEntryValues {
    int16_t rulesEdited;
    int16_t soundChoice;
    int16_t announcerBit;
} OptionsEntryValues;

typedef struct OptionsScreen {
    int16_t buildMode;
    int16_t menuState;
    int16_t cursorRow;
    int16_t answer;
    int16_t dialogChoice;
    /* -2 while running; 2 rules editor, 3 save data reset, 4 leave without saving, 100 save and
     * leave. */
    int16_t exitCode;
    /* Bit 0 built, bit 1 input enabled. */
    uint8_t flags;
    /* -1 when idle. */
    int16_t stepCounter;
    int16_t questionNumber;
    int16_t hint1Alpha, hint2Alpha;
    int16_t focusKind;
    int16_t* focusIndex;
    OptionsEntryValues* entryValues;
    uint8_t* unlockFlags;
    uint8_t backup[16];
    OptionWidget widgets[OPTIONS_WIDGET_SLOTS];
} OptionsScreen;

enum {
    OPTIONS_ROW_SOUND = 0,
    OPTIONS_ROW_ANNOUNCER = 1,
    OPTIONS_ROW_RULES = 2,
    OPTIONS_ROW_RESET = 3,
    OPTIONS_ROW_LEAVE = 4,
    OPTIONS_ROW_TEXT_LANGUAGE = 5,
    OPTIONS_ROW_SUBTITLES = 6,
    OPTIONS_BUILT = 0x1,
    OPTIONS_INPUT = 0x2,
    OPTIONS_RUNNING = -2,
    OPTIONS_EXIT_RULES = 2,
    OPTIONS_EXIT_RESET = 3,
    OPTIONS_EXIT_LEAVE = 4,
    OPTIONS_EXIT_SAVE = 100,
};

/* The overlay's data, filled from the cartridge image when the data images are lifted (zeros until
 * then): the choice counts of rows 0, 2, 3 and 4 by row index, and each row's value text ids. */
extern int16_t gOptionsChoiceCounts[OPTIONS_ROWS];
extern int16_t gOptionsValueTexts[OPTIONS_ROWS][8];

/* The text ids (message group 26) of the answers, dialog choices and rows by kind and index, the
 * focused and normal text colours and, from the game's colour table, each kind's bar colour. */
extern int16_t gOptionsLabelTexts[5][8];
extern uint8_t gOptionsTextColours[2][3];
extern uint8_t gOptionsBarColours[5][3];

/* The screen saver's timing and place; the monster it shows (a model view of species 178 on a
 * quad of the scene) is drawn by the list screen. */
typedef struct OptionsSaver {
    int32_t idleFrames;
    uint8_t running;
    /* The scene position: x - 320, 240 - y, -579 for a random screen point (x, y). */
    float position[3];
    uint16_t rotation;
    /* 2 or 0, toggled each time the monster's animation ends. */
    int16_t animation;
} OptionsSaver;

/* The rows top to bottom, by row index. */
extern const int16_t kOptionsScreenOrder[OPTIONS_ROWS];

/* The heading, the seven rows, the two answers and the three dialog choices in slot order, all
 * hidden at their home positions. */
void Options_CreateWidgets(OptionsScreen* screen);
/* The widget of that kind and index, or null. */
OptionWidget* Options_FindWidget(OptionsScreen* screen, uint16_t kind, int16_t index);
/* Sliding in starts only from hidden, fading out and moving only from shown. */
void Options_ShowWidget(OptionWidget* widget);
void Options_HideWidget(OptionWidget* widget);
void Options_MoveWidget(OptionWidget* widget, int16_t x, int16_t y);
/* One frame of every used slot's animation. */
void Options_UpdateWidgets(OptionsScreen* screen);

/* A fresh list over the run's entry values and working flag block: built, its widgets hidden,
 * focus on the rows, the block backed up and the rows' current choices read (not applied). */
void Options_BuildList(OptionsScreen* screen, OptionsEntryValues* entryValues, uint8_t* unlockFlags);
/* Only when built and idle: the intro (mode 1 the return from the rules editor). */
void Options_StartIntro(OptionsScreen* screen, int16_t mode);
/* The row's number of choices (at least 1). */
int16_t Options_ChoiceCount(int16_t row);
/* Rows 0 and 1 read from a flag block, optionally applied to the sound. */
void Options_ReadSavedRows(OptionsScreen* screen, const uint8_t* block, int32_t apply);
/* Byte 0 of the flag block as row 0's choice: 0 when past the row's choices. */
int16_t Options_SoundChoiceOf(uint8_t stored);
/* The list's bars, texts, cursor and hints. */
void Options_DrawWidgets(OptionsScreen* screen);

/* One frame: A, B, D-up or D-down hide the saver and restart the count; otherwise it starts after
 * frames-per-second x 15 idle frames at a random place and rotation. */
void Options_UpdateSaver(OptionsSaver* saver, uint16_t pressed);
/* The monster's animation ended: 2 and 0 take turns, and each return to 0 moves it elsewhere. */
void Options_SaverAnimationEnded(OptionsSaver* saver);

/* The run: 1 after the save data were reset, else 0. */
uint32_t Options_Main(uint32_t argument, void* pointer);
extern const FragmentRegistryEntry gOptionsFragment;
/* The screen's record while a list pass runs, and the run's entry values and working block. */
extern OptionsScreen gOptions;
extern OptionsEntryValues gOptionsEntryValues;
extern uint8_t gOptionsUnlockFlags[16];
extern OptionsSaver gOptionsSaver;

/* The factor of the saver monster's size (overlay data, zero until lifted). */
extern float gOptionsSaverScale;
/* The saver's view: its size scaled by the overlay's factor and its eye placed above and before the
 * monster. */
void Options_SetUpSaverView(ModelView* view);
/* While the saver runs, each end of the monster's animation turns it (2 / 0) and restarts it. */
void Options_StepSaverMonster(OptionsSaver* saver, ModelView* view);

/* The overlay's two geometry lists (console addresses, zero until lifted): the scene's root and the
 * saver object's model, whose geometry names Options_DrawSaverQuad as its draw routine. */
extern uint32_t gOptionsGeoLists[2];
/* The scene built from them (null without a root list: the objects are drawn from the scene root),
 * the saver's object and the picture of the monster's view drawn this frame. */
extern SceneNode* gOptionsSceneRoot;
extern SceneObject gOptionsSaverObject;
extern void* gOptionsSaverPicture;
/* Builds the scene in an arena of the free heap (kept to what it used) and puts the saver's object
 * into it, hidden. */
void Options_BuildScene(void);
/* Shown at the saver's place and rotation while it runs, hidden otherwise. */
void Options_PlaceSaverObject(const OptionsSaver* saver, SceneObject* object);
/* On the draw event: the monster's picture on a 128 x 128 quad centred on the object. */
int32_t Options_DrawSaverQuad(int32_t event, SceneNode* node);

/* One frame of the menu by its state, with controller 1's pressed and pressed-or-repeated bits. */
void Options_UpdateMenu(OptionsScreen* screen, uint16_t pressed, uint16_t repeated);

#ifdef __cplusplus
}
#endif
