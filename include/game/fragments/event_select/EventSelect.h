#pragma once

/* The event battle selection, overlay "fragment24": two players with a cartridge each pick one of
 * five events or the options on sliding panels, see both parties checked against the event's
 * rules, and may open the rules viewer from the grid or the party check. Game's main thread only.
 *
 *   1. the overlay's data (zero until lifted)
 *   2. the screen's records
 *   3. entry, set-up, run and result
 *   4. the party check and the side status
 *   5. state changes and input
 *   6. panels and the redraw list
 *   7. drawing
 *   8. tests only */

#include "game/core/BattleRules.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/MatchSession.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. The overlay's data ------------------------------------------------------------------- */

#define EVENT_SELECT_NAME "fragment24"
#define EVENT_SELECT_CONSOLE_BASE 0x82B00000u
#define EVENT_SELECT_ROM_START 0x14FE00u
#define EVENT_CELLS 6
#define EVENT_EVENTS 5
#define EVENT_REGISTERED_MAX 8
#define EVENT_ICON_FRAMES 8
#define EVENT_OPTIONS_TEXTS 8
#define EVENT_FILL_LIST_COMMANDS 8

typedef struct EventSelectData {
    /* The mode code by which each event's rules are viewed; 0x110 is the registered entry. */
    uint16_t eventModeCodes[EVENT_EVENTS];
    /* Non-zero: the cell's rules can be viewed. */
    uint8_t rulesViewable[EVENT_CELLS];
    uint8_t captionEdge[3];
    uint8_t captionBody[3];
    /* Fill colours: options panels, message bar, party panels by side, buttons, error panel. */
    uint8_t optionsColour[3];
    uint8_t messageColour[3];
    uint8_t partyColours[2][3];
    uint8_t buttonColour[3];
    uint8_t errorColour[3];
    /* The colours of enabled and available cells, and of the others. */
    uint8_t brightColour[3];
    uint8_t dimColour[3];
    uint8_t textColour[4];
    uint8_t warningColour[4];
    int16_t enterFrames, moveFrames, leaveFrames, fadeFrames;
    int16_t focusX, focusY;
    /* Per event cell: title (negative none), two lines (top bit set: absent), icon frames. */
    int16_t eventTitles[EVENT_EVENTS];
    uint16_t eventLines[EVENT_EVENTS][2];
    int16_t iconFrames[EVENT_EVENTS][EVENT_ICON_FRAMES];
    int16_t iconFrameCounts[EVENT_EVENTS];
    /* The message bar's text per cell. */
    int16_t cellMessages[EVENT_CELLS];
    /* The options cell's lines, ended by an id with the top bit set. */
    uint16_t optionsCellTexts[EVENT_OPTIONS_TEXTS];
    int16_t optionLabels[4];
    int16_t trainerPictures[2];
    DisplayCommand fillList[EVENT_FILL_LIST_COMMANDS + 1];
} EventSelectData;

extern EventSelectData gEventSelectData;
/* Zeros, the fill list ended. */
EventSelectData EventSelect_EmptyData(void);

/* ---- 2. The screen's records ----------------------------------------------------------------- */

enum {
    EVENT_STATE_START = 0,
    EVENT_STATE_ARRIVING = 1,
    EVENT_STATE_GRID = 2,
    EVENT_STATE_OPTIONS = 3,
    EVENT_STATE_LEVEL_CLASS = 4,
    EVENT_STATE_REGISTERED = 5,
    EVENT_STATE_PARTY_CHECK = 6,
    EVENT_STATE_ERROR = 7,
    EVENT_STATE_LEAVING = 8,
    EVENT_STATE_DONE = 9,
};

enum {
    EVENT_FLAG_ACTIVE = 0x1,
    EVENT_FLAG_PASSED = 0x2,
    EVENT_FLAG_FAILED = 0x4,
    EVENT_FLAG_VIEWABLE = 0x8,
    EVENT_FLAG_TO_VIEWER = 0x10,
    EVENT_RESULT_NONE = -2,
    EVENT_RESULT_CANCEL = -1,
    EVENT_RESULT_VIEWER = 0x100,
};

typedef struct EventSide {
    uint8_t status;
    uint8_t edition;
    uint8_t loadState;
    uint8_t connected;
    int32_t gameId;
    int32_t partyCount;
    uint16_t trainerId;
    /* Game text; a placeholder for a side without a cartridge. */
    char name[16];
    MonRecord members[MATCH_TEAM_SIZE];
    void* models[MATCH_TEAM_SIZE];
} EventSide;

typedef struct EventSelectScreen {
    EventRecord* request;
    int16_t state;
    int16_t savedState;
    int16_t cursor;
    int16_t optionRow;
    int16_t levelClass;
    int16_t registeredIndex;
    int16_t registeredCount;
    int16_t buttonCursor;
    uint8_t buttonVisible[3];
    uint8_t rowEnabled[4];
    int16_t savedOptions[3];
    int32_t resultValue;
    uint16_t flags;
    int16_t errorOrigin;
    int16_t frameCounter;
    /* One cue of each screen side a frame: left (165, 167) and right (166, 168). */
    uint8_t leftCuePlayed;
    uint8_t rightCuePlayed;
    /* What TakeResult found: the cell (-1 cancelled), the low half, the rule set. */
    int16_t chosenCell;
    int16_t chosenLow;
    const BattleRules* chosenRules;
    EventSide sides[2];
    BattleRules registered[EVENT_REGISTERED_MAX];
    char registeredNames[EVENT_REGISTERED_MAX][64];
    /* The event-3 placeholders shown in the party check. */
    MonRecord placeholders[MATCH_TEAM_SIZE];
    uint8_t signAlpha;
    uint8_t failAlpha;
    uint16_t arrowPhase;
    uint16_t pulsePhases[2];
    /* The warning cue of a failed party check or an error, played once. */
    uint8_t warned;
    int16_t leaveCounter;
} EventSelectScreen;

extern EventSelectScreen gEventSelect;

/* ---- 3. Entry, set-up, run and result -------------------------------------------------------- */

uint32_t EventSelect_Main(uint32_t previous, void* request);
void EventSelect_Setup(uint32_t previous, int32_t first, int32_t levelClass, int32_t registeredIndex);
/* 1 when the rules viewer was asked for, 2 when done. */
int32_t EventSelect_Run(int32_t first);
/* 1 once the result is final. */
int32_t EventSelect_TakeResult(void);
/* The cell a previous result puts the cursor on. */
int32_t EventSelect_CursorFromResult(uint32_t previous);
/* (code << 16) | low half; 0 for a cell below 0. */
uint32_t EventSelect_PackResult(int32_t cell, int32_t levelClass, int32_t registeredIndex);
/* The rule set of a cell: 12, 10, 0, none, the registered entry. */
const BattleRules* EventSelect_CellRules(int32_t cell);
/* The rule set the viewer shows for a cell. */
const BattleRules* EventSelect_ViewerRules(int32_t cell);
void EventSelect_ReadCartridges(void);

extern const FragmentRegistryEntry gEventSelectFragment;

/* ---- 4. The party check and the side status -------------------------------------------------- */

int32_t EventSelect_SideStatus(int32_t gameId, int32_t loadState, int32_t partyCount, int32_t connected);
/* 1 when the side passes; flags[j] the member's bits, *levelSumFailed the level-sum result. */
int32_t EventSelect_CheckParty(int16_t flags[MATCH_TEAM_SIZE], int16_t* levelSumFailed, const BattleRules* rules,
                               int32_t count, const MonRecord* members);

/* ---- 5. State changes and input -------------------------------------------------------------- */

void EventSelect_ShowGrid(int32_t direction);
void EventSelect_ShowPartyCheck(int32_t normal);
void EventSelect_ShowError(void);
void EventSelect_OpenSubMenu(int32_t cell);
void EventSelect_GridInput(void);
void EventSelect_OptionsInput(void);
void EventSelect_LevelClassInput(void);
void EventSelect_RegisteredInput(void);
void EventSelect_PartyCheckInput(void);
void EventSelect_ErrorInput(void);
void EventSelect_Update(void);

/* ---- 6. Panels and the redraw list ----------------------------------------------------------- */

#define EVENT_PANELS 20
#define EVENT_REDRAW_REGIONS 32

enum {
    EVENT_PANEL_CELL = 1,
    EVENT_PANEL_OPTIONS_CELL = 2,
    EVENT_PANEL_MESSAGE = 3,
    EVENT_PANEL_OPTIONS_TITLE = 4,
    EVENT_PANEL_OPTIONS_BODY = 5,
    EVENT_PANEL_LEVELS = 6,
    EVENT_PANEL_REGISTERED = 7,
    EVENT_PANEL_PARTY = 8,
    EVENT_PANEL_BUTTON = 9,
    EVENT_PANEL_ERROR = 10,
    EVENT_PANEL_ENABLED = 0x1,
    EVENT_PANEL_AVAILABLE = 0x2,
};

enum { EVENT_AWAY = 0, EVENT_ENTERING = 1, EVENT_SHOWN = 2, EVENT_MOVING = 3, EVENT_LEAVING = 4 };

typedef struct EventPoint {
    int16_t x, y;
} EventPoint;

typedef struct EventPanel {
    int16_t kind;
    int16_t index;
    uint16_t flags;
    int16_t state;
    int16_t step;
    EventPoint offset;
    EventPoint pos;
    EventPoint entryFrom;
    EventPoint exitTo;
    EventPoint entries[4];
    EventPoint exits[4];
    EventPoint home;
    EventPoint moveFrom, moveTo;
    int16_t width, height;
    uint8_t colour[3];
    union {
        struct {
            int16_t iconFrame, iconCounter;
        } cell;
        struct {
            int16_t fading, fadeCounter, currentEvent, shownEvent, fadeAlpha;
        } message;
        struct {
            int16_t trainerId, memberCount;
            int16_t memberFlags[MATCH_TEAM_SIZE];
            int16_t levelSumFailed;
        } party;
        struct {
            int16_t status[2];
        } error;
    } data;
    /* The party panel's name, members and model buffers. */
    const char* name;
    const MonRecord* members;
    void* const* models;
    /* Its entry of the redraw list. */
    int16_t region;
} EventPanel;

typedef struct RedrawRegion {
    uint32_t id;
    int16_t frames;
    int16_t x0, x1, y1, y0;
} RedrawRegion;

typedef struct EventPanelSystem {
    int16_t active;
    EventPanel pool[EVENT_PANELS];
    EventPanel* waiting[EVENT_PANELS];
    int16_t waitingCount;
    EventPanel* cells[EVENT_CELLS];
    RedrawRegion regions[EVENT_REDRAW_REGIONS];
    int16_t regionCount;
} EventPanelSystem;

extern EventPanelSystem gEventPanels;

/* 0 when an image group could not be loaded: the system stays inactive. */
int32_t EventSelect_InitPanels(EventRecord* request, uint32_t previous, int32_t registeredCount,
                               const BattleRules* registered, int32_t levelClass, int32_t registeredIndex);
void EventSelect_BuildPanels(void);
EventPanel* EventPanel_Find(int32_t kind, int32_t index);
void EventPanel_StartEnter(EventPanel* panel, int32_t direction);
void EventPanel_StartLeave(EventPanel* panel, int32_t direction);
void EventPanel_StartMove(EventPanel* panel, int32_t back);
void EventPanel_Step(EventPanel* panel);
/* The index of the new entry; -1 when the list is full. */
int32_t EventRedraw_Add(uint32_t id, int16_t frames, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void EventRedraw_SetFull(int16_t frames);
/* Every shown panel leaves (direction 0). */
void EventPanels_LeaveAll(void);
/* The listed panels all at rest (shown or away). */
int32_t EventPanels_Settled(void);
/* The listed panels all away. */
int32_t EventPanels_Gone(void);
void EventPanels_ClearWaiting(void);

/* ---- 7. Drawing ------------------------------------------------------------------------------ */

void EventSelect_Draw(void);
void EventPanel_DrawFrame(const EventPanel* panel);
void EventPanel_DrawContent(EventPanel* panel, int32_t animate);

/* ---- 8. Tests only --------------------------------------------------------------------------- */

void EventSelect_ResetForTests(void);

#ifdef __cplusplus
} /* extern "C" */
#endif
