#pragma once

/* The options screen, overlay "fragment22": seven option rows drawn as sliding bars (sound output,
 * announcer, text language, subtitles, the rules editor, the save data reset and leave), with the
 * reset questions and the leave dialog. So far: its records and its widgets' animations. */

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

#ifdef __cplusplus
}
#endif
