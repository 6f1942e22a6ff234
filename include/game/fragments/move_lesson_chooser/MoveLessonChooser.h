#pragma once

/* The move lesson's chooser, overlay "fragment8": a widget screen (the widget library of fragment4,
 * the UI library's dirty rectangles of fragment11) that shows the player's team and lets the player
 * pick a creature that came from a handheld cartridge, one of the level-up moves it could have
 * learnt by its level in its cartridge's edition and does not know, and, when its four move slots
 * are full, the move to forget. The answer goes back in three bytes of the caller's buffer. Game
 * thread only.
 *
 *   1. placement, the buffer and the screen record
 *   2. the overlay's data
 *   3. entry, set-up and frames
 *   4. the candidate list and the answer
 *   5. the widgets' callbacks
 *   6. tests only */

#include "game/fragments/widget_library/WidgetLibrary.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement, the buffer and the screen record ------------------------------------------- */

#define MOVE_LESSON_CHOOSER_NAME "fragment8"
#define MOVE_LESSON_CHOOSER_ROM_START 0xCC6B0u
#define MOVE_LESSON_CHOOSER_ROM_END 0xD0480u

/* The caller's buffer: six 96-byte team entries (the creature record, then port + 1, source and
 * entry bytes), a byte handed to the widget screen, and the answer. */
#define MOVE_LESSON_BUFFER_BYTES 584
#define MOVE_LESSON_TEAM_ENTRIES 6
#define MOVE_LESSON_TEAM_ENTRY_BYTES 96
#define MOVE_LESSON_ENTRY_PORT 88
#define MOVE_LESSON_BUFFER_SCREEN_BYTE 576
#define MOVE_LESSON_ANSWER_ENTRY 580
#define MOVE_LESSON_ANSWER_SLOT 581
#define MOVE_LESSON_ANSWER_MOVE 582
/* No entry chosen; as the slot: the move goes into the first free slot. */
#define MOVE_LESSON_NONE 255

#define MOVE_LESSON_CANDIDATES 14
#define MOVE_LESSON_CHOOSER_WIDGETS 11

/* The widget states the callbacks ask for. */
enum {
    MOVE_LESSON_STATE_LEAVE = 0,
    MOVE_LESSON_STATE_TEAM = 1,
    MOVE_LESSON_STATE_NOTHING_TO_LEARN = 2,
    MOVE_LESSON_STATE_CANNOT_LEARN = 3,
    MOVE_LESSON_STATE_NOT_FROM_CARTRIDGE = 4,
    MOVE_LESSON_STATE_MOVES = 5,
    MOVE_LESSON_STATE_FORGET = 6,
    MOVE_LESSON_STATE_MACHINE_MOVE = 7,
    MOVE_LESSON_STATE_CONFIRM_REPLACE = 8,
    MOVE_LESSON_STATE_CONFIRM_LEARN = 9,
    MOVE_LESSON_STATE_CONFIRM_QUIT = 10,
};

/* The screen record. Past the widget screen's header every field lies where the widget data's
 * menus find it: WIDGET_SCREEN_FIELD_BIAS bytes after its console offset. The team copies start in
 * the header's last four bytes, which the library leaves alone. */
typedef struct MoveLessonChooserScreen {
    union {
        WidgetScreen screen;
        struct {
            uint8_t header[offsetof(WidgetScreen, unused68)];
            MonRecord team[MOVE_LESSON_TEAM_ENTRIES];
            /* The 40 x 40 picture of the creature under the team cursor. */
            uint16_t picture[40 * 40];
            /* Of the last eligible entry's cartridge. */
            int32_t gameId;
        } head;
    };
    uint8_t unused3800[2];
    /* Menu choices: 1..6, 1..14, 1..4. */
    uint8_t teamCursor;
    uint8_t moveCursor;
    uint8_t forgetCursor;
    /* Zero-filled after the candidates found. */
    uint8_t candidates[MOVE_LESSON_CANDIDATES];
    /* The team cursor the candidates were made for. */
    uint8_t listCursor;
    uint8_t unused3820[4];
    /* 1 when none of the creature's four moves is 0. */
    int32_t allSlotsTaken;
    int32_t slotFlag18;
    /* Per team entry: its index when it came from a cartridge, MOVE_LESSON_NONE when not. */
    uint8_t eligible[MOVE_LESSON_TEAM_ENTRIES];
    uint8_t unused3838[2];
    uint8_t* buffer;
} MoveLessonChooserScreen;

extern MoveLessonChooserScreen gMoveLessonChooser;

/* ---- 2. The overlay's data ---------------------------------------------------------------------- */

/* Filled from the cartridge image when the data images are lifted (zeros until then; tests set
 * their own): the null-terminated widget table, the image group the screen loads besides its
 * widgets' own, and the mark shown after the name of species 29 and 32 named as their species. */
#define MOVE_LESSON_MARK_BYTES 8
extern Widget* gMoveLessonChooserWidgets[MOVE_LESSON_CHOOSER_WIDGETS + 1];
extern int32_t gMoveLessonChooserImageGroup;
extern char gMoveLessonChooserSpeciesMark[MOVE_LESSON_MARK_BYTES];

/* ---- 3. Entry, set-up and frames ---------------------------------------------------------------- */

/* The entry: the argument is not read; 0, the answer in the buffer (byte 580 MOVE_LESSON_NONE when
 * nothing was chosen, also when the screen's widgets or a cartridge are missing). */
uint32_t MoveLessonChooser_Main(uint32_t argument, void* buffer);
/* Copies the team and marks the cartridge entries; 0 when an eligible entry's port is not ready. */
int32_t MoveLessonChooser_Setup(MoveLessonChooserScreen* chooser, uint8_t* buffer);
/* 0 when its screen or its buffers found no room (nothing is open then), else 1. */
int32_t MoveLessonChooser_OpenScreen(MoveLessonChooserScreen* chooser);
/* Once a frame before drawing: value while the screen runs, 1 once it has left and faded out. */
int32_t MoveLessonChooser_Update(MoveLessonChooserScreen* chooser, int32_t value);
/* 1 when the team cursor moved to a creature and its candidates were made again. */
int32_t MoveLessonChooser_RefreshMonster(MoveLessonChooserScreen* chooser);

/* ---- 4. The candidate list and the answer ------------------------------------------------------- */

/* The level-up moves of the creature's species it learns by its level in the game's edition and
 * does not know, at most 14 in the order of the list, sorted by level (equal levels keep their
 * order), the rest of the list zero; their count. */
int32_t MoveLessonChooser_ListMoves(uint8_t list[MOVE_LESSON_CANDIDATES], const MonRecord* monster,
                                    int32_t gameId);
/* The answer bytes without a sound or a state change: the entry, the slot (forget cursor - 1, or
 * MOVE_LESSON_NONE for a free slot) and the move under the move-list cursor. */
void MoveLessonChooser_StoreReplace(MoveLessonChooserScreen* chooser);
void MoveLessonChooser_StoreLearn(MoveLessonChooserScreen* chooser);
/* The gender mark after a creature's name (the empty text for none). */
const char* MoveLessonChooser_GetGenderMark(const MonRecord* monster);

/* ---- 5. The widgets' callbacks ------------------------------------------------------------------ */

/* Menus: 0 nothing; a list's item 1.. or a negative cancel; a yes/no box's 1 yes, other non-zero no. */
void MoveLessonChooser_OnTeamPick(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnMovePick(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnForgetPick(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnNotice(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnMachineNotice(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnConfirmReplace(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnConfirmLearn(WidgetScreen* screen, int32_t value);
void MoveLessonChooser_OnQuit(WidgetScreen* screen, int32_t value);

/* Draw callbacks: the widget, the panel at the widget's weight, the widget's menus. */
void MoveLessonChooser_DrawTeam(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MoveLessonChooser_DrawSummary(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MoveLessonChooser_DrawMoveGrid(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MoveLessonChooser_DrawListedMoveDetail(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MoveLessonChooser_DrawKnownMoveDetail(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* A move's name, type, power, accuracy and description; nothing for move 0 or alpha below 0.01. */
void MoveLessonChooser_DrawMoveDetail(int32_t x, int32_t y, int32_t move, float alpha);
void MoveLessonChooser_ClearScreen(Widget* widget, WidgetScreen* screen, const UiRect* rect);

extern const FragmentRegistryEntry gMoveLessonChooserFragment;
/* The callbacks the widget table names, by console address (filled with the generated tables;
 * tests set their own). */
#define MOVE_LESSON_CHOOSER_CODE_ADDRESSES 16
extern CodeAddressEntry gMoveLessonChooserCodeAddresses[MOVE_LESSON_CHOOSER_CODE_ADDRESSES];

/* ---- 6. Tests only ------------------------------------------------------------------------------ */

/* The record and the data back to zeros. */
void MoveLessonChooser_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(offsetof(MoveLessonChooserScreen, head.team) == 56 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, head.picture) == 584 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, head.gameId) == 3784 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, teamCursor) == 3790 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, candidates) == 3793 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, listCursor) == 3807 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, allSlotsTaken) == 3812 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, eligible) == 3820 + WIDGET_SCREEN_FIELD_BIAS &&
                  offsetof(MoveLessonChooserScreen, buffer) == 3828 + WIDGET_SCREEN_FIELD_BIAS,
              "the chooser's fields where the widget data finds them");
#endif
