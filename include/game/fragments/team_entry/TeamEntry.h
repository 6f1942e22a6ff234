#pragma once

/* The team entry, overlay "fragment14": before the first battle of a cup or battle mode each
 * present player says where the team comes from (a cartridge in a controller port, a registered
 * team of the game's save or the cup's rental creatures) and picks the party; the parties go back
 * into the session's entry record. A side road registers, views and deletes teams. Game's main
 * thread only.
 *
 *   1. placement and records
 *   2. the choice popup
 *   3. the source menu
 *   4. the pick screen's panels (built with their own screens)
 *   5. the state and the entry
 *   6. steps
 *   7. pick set-up, hand-back and registered teams
 *
 * The EntryRecord's fields under the names the entry gives them: teams = the parties (a member's
 * creature identity in the first four bytes of its extra bytes), slotMap = the player bytes,
 * slotValues = the trainer ids, sources = where each team came from, teamSizeClass = the save mode
 * (negative: none), flag0 = the framed caption, reserved2400 = the remembered team, participating =
 * the trainer flags. */

#include "game/core/MatchSession.h"
#include "game/fragments/ui_library/UiLibrary.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and records ----------------------------------------------------------------- */

#define TEAM_ENTRY_NAME "fragment14"
#define TEAM_ENTRY_ROM_START 0xF8190u
#define TEAM_ENTRY_ROM_END 0x10CF70u
extern const FragmentRegistryEntry gTeamEntryFragment;

#define TEAM_ENTRY_PLAYERS 4
#define TEAM_ENTRY_MEMBERS 6
#define TEAM_ENTRY_NAME_BYTES 12

/* Where a team comes from. */
enum {
    TEAM_SOURCE_PORT_LAST = 3,
    TEAM_SOURCE_REGISTERED = 4,
    TEAM_SOURCE_REGISTER = 5,
    TEAM_SOURCE_RENTAL = 6,
    TEAM_SOURCE_NONE = 0xFF,
};

enum {
    TEAM_STEP_SOURCE = 0,
    TEAM_STEP_PICK = 1,
    TEAM_STEP_REGISTER_MENU = 2,
    TEAM_STEP_REGISTER_SOURCE = 3,
    TEAM_STEP_REGISTER_PICK = 4,
    TEAM_STEP_CHOOSE_TEAM = 5,
    TEAM_STEP_VIEW_TEAMS = 6,
    TEAM_STEP_DELETE_TEAMS = 7,
    TEAM_STEP_CANCELLED = 8,
    TEAM_STEP_DONE = 9,
    TEAM_STEP_NONE = 0xFF,
};

/* ---- 2. The choice popup ------------------------------------------------------------------------ */

typedef struct ChoicePopupLine {
    int16_t message;
    int16_t cue;
    int16_t result;
    /* 0 at the left margin; else that alignment about the box's centre. */
    int16_t align;
} ChoicePopupLine;

typedef struct ChoicePopupDef {
    uint8_t colour;
    uint8_t unused1[3];
    uint8_t icon;
    uint8_t unused5[3];
    int16_t anchorX;
    int16_t anchorY;
    /* -1 the anchor is the left (top) edge, 1 the right (bottom), 0 the centre. */
    int16_t alignX;
    int16_t alignY;
    uint8_t marginTop;
    uint8_t marginBottom;
    uint8_t marginLeft;
    uint8_t marginRight;
    uint8_t font;
    uint8_t textHeight;
    uint8_t linePitch;
    /* Letter spacing less 2. */
    int8_t spacing;
    int16_t backResult;
    int16_t backCue;
    int16_t lineCount;
    int16_t messageGroup;
    const ChoicePopupLine* lines;
} ChoicePopupDef;

enum {
    POPUP_CLOSED = 0,
    POPUP_OPENING = 1,
    POPUP_OPEN = 2,
    POPUP_CLOSING = 3,
    POPUP_ANSWERED = 4,
};

typedef struct ChoicePopup {
    const ChoicePopupDef* def;
    float progress;
    float cursorPhase;
    int32_t number;
    int16_t x, y, width, height;
    uint8_t state;
    int8_t cursor;
    uint8_t controller;
    int32_t hasCursor;
} ChoicePopup;

void Popup_Reset(ChoicePopup* popup);
/* Every frame while waiting: 0 while open, then once the chosen line's result (the back result
 * after B). */
int32_t Popup_Run(ChoicePopup* popup, const ChoicePopupDef* def, int32_t controller, int32_t number);
/* Lays out and opens without reading a result; the state before. */
int32_t Popup_Open(ChoicePopup* popup, const ChoicePopupDef* def, int32_t controller, int32_t number);
void Popup_Close(ChoicePopup* popup);
void Popup_Update(ChoicePopup* popup, UiDirtyRectList* list);
void Popup_Draw(ChoicePopup* popup, UiDirtyRectList* list);
/* The box as drawn now (it unfolds from its centre line). */
void Popup_GetRect(const ChoicePopup* popup, UiRect* rect);

/* ---- 3. The source menu ----------------------------------------------------------------------- */

#define ENTRY_SOURCE_POSITIONS 7

enum {
    SOURCE_MENU_CLOSED = 0,
    SOURCE_MENU_OPENING = 1,
    SOURCE_MENU_NOTICE = 2,
    SOURCE_MENU_WAITING = 3,
    SOURCE_MENU_CLOSING = 4,
    SOURCE_MENU_DONE = 5,
};

typedef struct EntrySourceMenu {
    ChoicePopup popup;
    float progress;
    UiRect openFrom;
    UiRect backOut;
    uint8_t state;
    uint8_t controller;
    int32_t registerForm;
    int32_t registeredOffered;
    int32_t firstOpen;
    int32_t cursor;
    uint8_t* windowColour;
    const UiBackgroundImage* background;
    uint8_t names[4][TEAM_ENTRY_NAME_BYTES];
    int16_t trainerIds[4];
    uint8_t portStatus[4];
    int32_t portIcon[4];
    int32_t registeredCount;
    uint8_t playerByte;
    uint8_t playerSlot;
    int32_t selectable;
    int32_t rentalOffered;
    int32_t framesClosed;
    /* The notice shown in state 2; whether the title bar's colour changed this frame. */
    const ChoicePopupDef* notice;
    int32_t colourChanged;
    int32_t noticeReturned;
    float cursorPhase;
} EntrySourceMenu;

/* The register form's title bar colours (frame light and dark, bracket): game data. */
extern UiColor gEntrySourceRegisterColours[3];

void EntrySource_Init(EntrySourceMenu* menu, int32_t registeredOffered, int32_t rentalOffered, uint8_t* windowColour,
                      const UiBackgroundImage* background);
void EntrySource_Open(EntrySourceMenu* menu, int32_t controller, int32_t cursor, int32_t playerByte, int32_t playerSlot,
                      int32_t firstOpen, const UiRect* openFrom, const UiRect* backOut, int32_t registerForm,
                      int32_t registeredCount);
void EntrySource_Update(EntrySourceMenu* menu, UiDirtyRectList* list);
void EntrySource_Draw(EntrySourceMenu* menu, UiDirtyRectList* list);
/* -2 while open and until closed for 3 frames; then the cursor when something was selectable,
 * else -1. */
int32_t EntrySource_GetResult(const EntrySourceMenu* menu);
void EntrySource_GetWindowRect(const EntrySourceMenu* menu, UiRect* rect);
void EntrySource_GetTitleRect(const EntrySourceMenu* menu, UiRect* rect);
void EntrySource_Close(EntrySourceMenu* menu);
/* Whether position 0..6 can be chosen; the cursor made valid; moved one d-pad step (0 up, 1 right,
 * 2 down, 3 left). */
int32_t EntrySource_IsEnabled(const EntrySourceMenu* menu, int32_t position);
void EntrySource_MakeCursorValid(EntrySourceMenu* menu);
int32_t EntrySource_Move(const EntrySourceMenu* menu, int32_t direction);
/* The notices: nothing selectable, a cartridge that cannot be used, a cartridge without a save. */
extern const ChoicePopupDef gEntrySourceNoticeNothing;
extern const ChoicePopupDef gEntrySourceNoticeUnusable;
extern const ChoicePopupDef gEntrySourceNoticeNoSave;

/* ---- 4. The pick screen's panels ---------------------------------------------------------------- */

enum {
    SUMMARY_CLOSED = 0,
    SUMMARY_INPUT = 1,
    SUMMARY_OPENING = 2,
    SUMMARY_CLOSING = 3,
    SUMMARY_ITEMS = 4,
    SUMMARY_DETAIL_OPENING = 5,
    SUMMARY_DETAIL = 6,
    SUMMARY_DETAIL_CLOSING = 7,
};

/* Who opened the summary: the grid, a party member, a registered team's member (view only), a
 * party member without the menu. */
enum {
    SUMMARY_KIND_GRID = 0,
    SUMMARY_KIND_MEMBER = 1,
    SUMMARY_KIND_VIEW = 2,
    SUMMARY_KIND_PLAIN = 3,
};

struct ItemChooser;
struct ModelView;

/* One creature in the lower part of the screen, with its model, moves and a small menu. */
typedef struct MonSummaryPanel {
    int32_t changed;
    int32_t confirmCue;
    int16_t originX, originY;
    UiRect target;
    UiRect source;
    uint32_t identity;
    float cursorPhase;
    float openProgress;
    float detailProgress;
    uint8_t state;
    uint8_t kind;
    /* 0 confirm, 1 back, 2 held item. */
    uint8_t cursor;
    uint8_t controller;
    /* 0..3, 0xFF none. */
    uint8_t selectedMove;
    uint8_t heldItem;
    uint32_t itemSet[UI_ITEM_SET_WORDS];
    struct ItemChooser* itemChooser;
    void* modelImage;
    struct ModelView* modelView;
    const UiPartySlot* creature;
    int32_t modelCountdown;
    /* The C-button arrow's blink, a running sum of frame steps. */
    float blink;
} MonSummaryPanel;

enum {
    ITEM_CHOOSER_CLOSED = 0,
    ITEM_CHOOSER_INPUT = 1,
    ITEM_CHOOSER_CURSOR = 2,
    ITEM_CHOOSER_SCROLLING = 3,
    ITEM_CHOOSER_OPENING = 4,
    ITEM_CHOOSER_CLOSING = 5,
};

/* A held item for a member: a two-column list of the source's items behind "no item", the taken ones
 * grey. */
typedef struct ItemChooser {
    int32_t keep;
    int16_t x, y;
    int16_t column, row;
    int16_t previousColumn, previousRow;
    UiItemList list;
    uint32_t taken[UI_ITEM_SET_WORDS];
    float slider;
    float timer;
    int16_t scroll;
    int16_t result;
    int16_t lastPosition;
    uint8_t scrollCounter;
    uint8_t cursorCounter;
    uint8_t rows;
    uint8_t cursorFrames;
    uint8_t scrollFrames;
    uint8_t state;
    uint8_t currentItem;
    uint8_t controller;
    uint8_t previousScroll;
} ItemChooser;

/* Frames a scroll takes per row: game data (3 until lifted). */
extern int32_t gItemChooserRowFrames;

typedef struct PickList {
    uint8_t count;
    uint8_t* species;
    uint8_t* unused;
    uint8_t* bySpecies;
    uint8_t* byDexNumber;
    uint8_t* byListPosition;
} PickList;

/* The pick grid: pages 0 the cartridge's party, 1..14 its boxes, 15 the cup's rental creatures,
 * three rows of four cells shown out of a ring of six. */
#define ENTRY_PICK_PAGES 16
#define ENTRY_PICK_RENTAL_PAGE 15
#define ENTRY_PICK_PAGE_ENTRIES 30
#define ENTRY_PICK_RENTAL_ENTRIES 254
#define ENTRY_PICK_COLUMNS 4
#define ENTRY_PICK_ROWS 6

enum {
    ENTRY_GRID_SET_UP = 1,
    ENTRY_GRID_CLOSED = 2,
    ENTRY_GRID_INPUT = 3,
    ENTRY_GRID_WAITING = 4,
    ENTRY_GRID_OPENING = 5,
    ENTRY_GRID_CLOSING = 6,
    ENTRY_GRID_PAGE_CHANGE = 7,
    ENTRY_GRID_ROW_SCROLL = 8,
    ENTRY_GRID_SIDEWAYS = 9,
    ENTRY_GRID_UP_DOWN = 10,
    ENTRY_GRID_SUMMARY = 11,
};

typedef struct EntryPickPage {
    uint8_t count;
    uint8_t topRow;
    /* species: the entries' species; unused: each entry's place in its party, box or rental table. */
    PickList list;
} EntryPickPage;

typedef struct EntryPickRow {
    UiPartySlot cells[ENTRY_PICK_COLUMNS];
    struct EntryPickRow* next;
    struct EntryPickRow* back;
} EntryPickRow;

typedef struct EntryPickGrid {
    UiRect strip;
    EntryPickPage pages[ENTRY_PICK_PAGES];
    EntryPickRow rows[ENTRY_PICK_ROWS];
    EntryPickRow* firstRow;
    struct TeamEntryState* owner;
    const void* rentalTable;
    int16_t column;
    int16_t row;
    float barPage;
    float leftOffset;
    float rightOffset;
    float timer;
    int16_t moveOffset;
    int16_t moveTarget;
    uint32_t pageMask;
    int32_t leftPushed;
    int32_t rightPushed;
    /* The cells are redrawn on the next frame. */
    int32_t changed;
    int32_t wideBar;
    int32_t exitRight;
    int32_t exitDown;
    uint8_t page;
    uint8_t state;
    uint8_t controller;
    uint8_t source;
    uint8_t topRow;
    uint8_t pendingState;
    uint8_t rentalPage;
    /* Drawing: the slider's knob, the sort mode and state last drawn. */
    float knob;
    uint8_t drawnSort;
    uint8_t drawnState;
    /* The page lists' bytes: five arrays per page. */
    uint8_t listBytes[5 * (15 * ENTRY_PICK_PAGE_ENTRIES + ENTRY_PICK_RENTAL_ENTRIES)];
} EntryPickGrid;

/* The grid's sort mode 1..3 (0 before the first entry), kept between runs. */
extern uint8_t gEntryPickSortMode;
/* The L and R icons' push-out and speed: game data. */
extern float gEntryPickIconPush;
extern float gEntryPickIconSpeed;

struct TeamEntryState;

/* The party panel's states. */
enum {
    ENTRY_PARTY_CLOSED = 0,
    ENTRY_PARTY_SET_UP = 1,
    ENTRY_PARTY_OPENING = 2,
    ENTRY_PARTY_CLOSING = 3,
    ENTRY_PARTY_MENU = 4,
    ENTRY_PARTY_REGISTERED = 5,
    ENTRY_PARTY_NOT_REGISTERED = 6,
    ENTRY_PARTY_LIMIT_NOTICE = 7,
    ENTRY_PARTY_CHECK_LIMIT = 8,
    ENTRY_PARTY_OPEN_SUMMARY = 9,
    ENTRY_PARTY_CHOOSING_ITEM = 10,
    ENTRY_PARTY_ANOTHER = 11,
    ENTRY_PARTY_TO_GRID = 12,
    ENTRY_PARTY_PICKING = 13,
    ENTRY_PARTY_SUMMARY = 14,
    ENTRY_PARTY_SWAP = 15,
    ENTRY_PARTY_WRITE = 16,
    ENTRY_PARTY_MEMBERS = 17,
    ENTRY_PARTY_OPEN_ITEMS = 18,
};

typedef struct EntryParty {
    UiPartyPanel panel;
    struct TeamEntryState* owner;
    /* 0..16 frames of the fade and slide. */
    float slideTimer;
    int32_t swapMidpointDone;
    /* Redraw on the next frame. */
    int32_t changed;
    int32_t slideUp;
    int32_t lastPlayer;
    /* 0..1 in the swap before the next registration. */
    float swapProgress;
    /* -1 in the entry form; else the team slot the party is saved into. */
    int8_t registrationSlot;
    uint8_t state;
    uint8_t savedItems[TEAM_ENTRY_MEMBERS];
    /* Frames spent closed. */
    uint8_t settle;
} EntryParty;

enum {
    TEAM_LIST_CHOOSE = 0,
    TEAM_LIST_DELETE = 1,
    TEAM_LIST_VIEW = 2,
};

enum {
    TEAM_LIST_CLOSED = 0,
    TEAM_LIST_OPENING = 1,
    TEAM_LIST_INPUT = 2,
    TEAM_LIST_CURSOR = 3,
    TEAM_LIST_POPUP = 4,
    TEAM_LIST_SCROLLING = 5,
    TEAM_LIST_DETAIL_OPENING = 6,
    TEAM_LIST_DETAIL = 7,
    TEAM_LIST_DETAIL_CLOSING = 8,
    TEAM_LIST_COMPACTING = 9,
    TEAM_LIST_DELETING = 10,
    TEAM_LIST_DELETED = 11,
    TEAM_LIST_CLOSING = 12,
    TEAM_LIST_DONE = 13,
};

#define TEAM_LIST_SLOTS 10
#define TEAM_LIST_ROWS 3

/* The registered teams of the block's save mode, three rows at a time: a team chosen, viewed or
 * deleted. */
typedef struct RegisteredTeamList {
    UiRect openFrom;
    UiPartyPanel rows[TEAM_LIST_ROWS];
    UiPartyPanel* topRow;
    struct TeamEntryState* owner;
    float openProgress;
    float cursorPosition;
    float scrollPosition;
    float detailProgress;
    float deleteTimer;
    float compaction;
    int32_t lastPlayer;
    int32_t cancelled;
    uint8_t controller;
    uint8_t loadedTop;
    uint8_t state;
    uint8_t mode;
    uint8_t cursorRow;
    uint8_t scroll;
    /* The member the summary panel shows; the mode line's pulse. */
    int8_t shownMember;
    float pulse;
} RegisteredTeamList;

/* The mode line's pulse period in frames: game data (60 until lifted). */
extern int32_t gTeamListPulsePeriod;

/* Results of the registration menu: 0 while it is not closed. */
enum {
    REGISTER_MENU_BACK = -1,
    REGISTER_MENU_REGISTER = 1,
    REGISTER_MENU_VIEW = 2,
    REGISTER_MENU_DELETE = 3,
};

enum {
    REGISTER_MENU_CLOSED = 0,
    REGISTER_MENU_OPENING = 1,
    REGISTER_MENU_INPUT = 2,
    REGISTER_MENU_NOTICE = 3,
    REGISTER_MENU_CLOSING = 4,
    REGISTER_MENU_DONE = 5,
};

typedef struct RegisterMenu {
    struct TeamEntryState* owner;
    UiRect from;
    float timer;
    float blink;
    /* 0 register, 1 view, 2 delete, 3 back. */
    uint8_t cursor;
    uint8_t controller;
    uint8_t state;
} RegisterMenu;

/* With the model view when the model system runs (null: no model is shown). */
void Summary_Init(MonSummaryPanel* panel, ItemChooser* chooser, struct ModelView* view);
void Summary_Forget(MonSummaryPanel* panel);
void Summary_Update(MonSummaryPanel* panel, UiDirtyRectList* list);
void Summary_Draw(MonSummaryPanel* panel, UiDirtyRectList* list);
void ItemChooser_Init(ItemChooser* chooser, int32_t x, int32_t y, int32_t controller, const uint32_t* itemSet);
/* The list position of cell (column, row) of the visible rows; -1 for the empty cell. */
int32_t ItemChooser_GetPosition(const ItemChooser* chooser, int32_t column, int32_t row);
void ItemChooser_Update(ItemChooser* chooser, UiDirtyRectList* list);
void ItemChooser_Draw(ItemChooser* chooser, UiDirtyRectList* list);
void EntryPickGrid_Init(EntryPickGrid* grid, struct TeamEntryState* owner, int32_t controller, int32_t source,
                        const void* rentalTable);
/* Builds the page's list; its entry count. */
int32_t EntryPickGrid_ReadPage(EntryPickGrid* grid, int32_t page);
/* The cells of page row pageRow in the sort order; the number filled. */
int32_t EntryPickGrid_FillRow(EntryPickGrid* grid, EntryPickRow* row, int32_t pageRow);
void EntryPickGrid_FillRows(EntryPickGrid* grid);
void EntryPickGrid_GetRect(const EntryPickGrid* grid, UiRect* rect);
void EntryPickGrid_Start(EntryPickGrid* grid, int32_t exitRight, int32_t exitDown, const UiRect* strip);
int32_t EntryPickGrid_Finish(EntryPickGrid* grid, int32_t exitDown);
void EntryPickGrid_Update(EntryPickGrid* grid, UiDirtyRectList* list);
void EntryPickGrid_Draw(EntryPickGrid* grid, UiDirtyRectList* list);
/* The party with its name, trainer id, frame colour and (entry form) the block's members. */
void EntryParty_Init(EntryParty* party, struct TeamEntryState* owner, const uint8_t* name, int16_t trainerId,
                     const EntryMember* members, const UiColor* frameColour);
void EntryParty_Open(EntryParty* party, int32_t registrationSlot, int32_t slideUp, int32_t lastPlayer);
/* The calls below that answer 1 act only while the grid has the input (state 13). */
int32_t EntryParty_Close(EntryParty* party);
int32_t EntryParty_ClearAll(EntryParty* party);
int32_t EntryParty_OpenMenu(EntryParty* party);
/* 1 handled, -1 the pick is left (no member), 0 not picking. */
int32_t EntryParty_Back(EntryParty* party);
int32_t EntryParty_Take(EntryParty* party, const UiPartySlot* entry, int32_t item);
int32_t EntryParty_CanTake(const EntryParty* party, const UiPartySlot* entry);
int32_t EntryParty_Contains(const EntryParty* party, const UiPartySlot* entry);
int32_t EntryParty_IsItemTaken(const EntryParty* party, int32_t item);
void EntryParty_BuildTakenItems(const EntryParty* party, uint32_t* set, int32_t member);
/* The leading members' monsters once closed and settled; their count. */
int32_t EntryParty_CopyMonRecords(const EntryParty* party, MonRecord* dst);
/* 1 closed and settled with a member, -1 with none, else 0. */
int32_t EntryParty_GetResult(const EntryParty* party);
void EntryParty_UpdateMotion(const EntryParty* party, int32_t opening);
void EntryParty_GetRect(const EntryParty* party, UiRect* rect);
void EntryParty_Update(EntryParty* party, UiDirtyRectList* list);
void EntryParty_Draw(EntryParty* party, UiDirtyRectList* list);
int32_t EntryParty_IsRegisterForm(const EntryParty* party);
int32_t EntryParty_IsSettledClosed(const EntryParty* party);
int32_t EntryParty_IsOnEmptyMember(const EntryParty* party);
int32_t EntryParty_IsBusy(const EntryParty* party);
int32_t EntryParty_IsInState17(const EntryParty* party);
int32_t EntryParty_CountMembers(const EntryParty* party);

/* Panels answered by their own screens. The summary: 0 while open, then 1 confirmed or 2 backed
 * out, with the held item. The item chooser: -1 while running, then an item, 0 or -2 cancelled.
 * The grid moves its cursor to a creature the party can take; 1 when it did. */
void Summary_Show(MonSummaryPanel* panel, int32_t controller, const UiPartySlot* entry, int32_t kind,
                  const uint32_t* takenItems, const UiRect* from, const UiRect* to, int32_t confirmCue);
void Summary_Close(MonSummaryPanel* panel);
int32_t Summary_GetResult(const MonSummaryPanel* panel, int32_t* item);
void ItemChooser_Open(ItemChooser* chooser, int32_t currentItem, const uint32_t* takenSet, int32_t keep);
void ItemChooser_Close(ItemChooser* chooser);
int32_t ItemChooser_GetResult(ItemChooser* chooser);
int32_t EntryPickGrid_SkipToPickable(EntryPickGrid* grid);
void TeamList_Init(RegisteredTeamList* list, struct TeamEntryState* owner, int32_t controller, int32_t startSlot);
void TeamList_Open(RegisteredTeamList* list, const UiRect* openFrom, int32_t mode, int32_t lastPlayer);
void TeamList_Update(RegisteredTeamList* list, UiDirtyRectList* dirty);
void TeamList_Draw(RegisteredTeamList* list, UiDirtyRectList* dirty);
void TeamList_GetWindowRect(const RegisteredTeamList* list, UiRect* rect);
/* 0 until closed; then -1 when backed out, else the slot chosen + 1. */
int32_t TeamList_GetResult(const RegisteredTeamList* list);
void RegisterMenu_Init(RegisterMenu* menu, struct TeamEntryState* owner, int32_t controller);
void RegisterMenu_Open(RegisterMenu* menu, const UiRect* from);
void RegisterMenu_GetRect(const RegisterMenu* menu, UiRect* rect);
void RegisterMenu_Update(RegisterMenu* menu, UiDirtyRectList* list);
void RegisterMenu_Draw(RegisterMenu* menu, UiDirtyRectList* list);
int32_t RegisterMenu_GetResult(const RegisterMenu* menu);

/* ---- 5. The state and the entry ------------------------------------------------------------------ */

#define TEAM_ENTRY_MODEL_BYTES 3200

typedef struct TeamEntryState {
    MonSummaryPanel summary;
    ChoicePopup popup;
    uint8_t model[TEAM_ENTRY_MODEL_BYTES];
    ItemChooser itemChooser;
    EntryPickGrid grid;
    EntryParty party;
    RegisteredTeamList teamList;
    RegisterMenu registerMenu;
    EntrySourceMenu sourceMenu;
    int32_t sourceMenuSeen;
    uint8_t step;
    uint8_t nextStep;
    uint8_t player;
    uint8_t registerSource;
    uint8_t windowColour[3];
    EntryRecord* block;
    const void* rentalTable;
    const UiBackgroundImage* background;
    /* The register form's picture for empty party slots; null for none. */
    const void* placeholder;
    UiRect window;
    UiRect windowFrom;
    const char* captionText;
    int32_t cartridgeTrainerFlag;
    int32_t stepPending;
    /* The step whose last player is entered (no present player follows). */
    int32_t lastPlayer;
    /* Exit phase 0..4 and its countdown; whether the overlay owns the screen; cancelled. */
    int32_t exitPhase;
    int32_t countdown;
    int32_t ownScreen;
    int32_t cancelled;
    uint32_t itemSet[UI_ITEM_SET_WORDS];
    /* The items a member may not be given. */
    uint32_t takenItems[UI_ITEM_SET_WORDS];
} TeamEntryState;

extern TeamEntryState gTeamEntryState;

/* Caption colours (edge and body) for mode group 2, group 3 and all others: game data. */
extern uint8_t gTeamEntryCaptionColours[3][2][3];

uint32_t TeamEntry_Main(uint32_t argument, void* block);
void TeamEntry_Init(TeamEntryState* state, EntryRecord* block);
void TeamEntry_InitState(TeamEntryState* state, EntryRecord* block);
void TeamEntry_RunLoop(TeamEntryState* state, UiDirtyRectList* list);
void TeamEntry_StepExitPhase(TeamEntryState* state);
/* The background picture's entry of asset 8. */
int32_t TeamEntry_SelectBackground(const EntryRecord* block);
/* The screen's dirty-rectangle list (null outside a run). */
UiDirtyRectList* TeamEntry_GetDirtyList(void);

/* ---- 6. Steps -------------------------------------------------------------------------------------- */

void TeamEntry_RequestStep(TeamEntryState* state, int32_t step);
void TeamEntry_UpdateStep(TeamEntryState* state, UiDirtyRectList* list);
void TeamEntry_DrawStep(TeamEntryState* state, UiDirtyRectList* list);
/* 1 done, -1 cancelled, else 0. */
int32_t TeamEntry_GetOutcome(const TeamEntryState* state);
int32_t TeamEntry_GetPlayerPort(const TeamEntryState* state);
int32_t TeamEntry_IsSingleHuman(const EntryRecord* block);
int32_t TeamEntry_CountRegisteredTeams(const TeamEntryState* state);
/* Message 15/(the rules' name index), or the custom rules' own name; empty for none. */
const char* TeamEntry_GetRulesName(const EntryRecord* block);
void TeamEntry_ReleaseAllCartridges(void);
void TeamEntry_SetModeCaption(TeamEntryState* state, int32_t registerForm);
/* A slot with a player byte 0..3 or 0xFF. */
int32_t TeamEntry_IsPresent(const EntryRecord* block, int32_t slot);
/* The step a player's stored source leads to (clearing the party of a registered team). */
int32_t TeamEntry_StepForSource(TeamEntryState* state, int32_t slot);

/* ---- 7. Pick set-up, hand-back and registered teams ---------------------------------------------- */

void TeamEntry_SetupPick(TeamEntryState* state, int32_t controller, int32_t source, int32_t registerForm,
                         int32_t lastPlayer);
void TeamEntry_CopyPartyToBlock(TeamEntryState* state, const EntryParty* party, int32_t slot);
int32_t TeamEntry_SaveRegisteredTeam(TeamEntryState* state, EntryParty* party);
void TeamEntry_ClosePick(TeamEntryState* state);
void TeamEntry_LoadCartridge(int32_t port);
int32_t TeamEntry_GetCartridgeTrainerFlag(int32_t port);
void TeamEntry_SetupItemChooser(TeamEntryState* state, int32_t port, int32_t controller);
/* Loads registered team slot n into the player's party and name; the trainer flag it carried. */
int32_t TeamEntry_ChooseRegisteredTeam(TeamEntryState* state, int32_t slot, int32_t n);

void PickList_BuildOrders(PickList* list);
/* One order (0 by species id, 1 by regional number, 2 by list position) by the key of the species
 * id; stable. */
void PickList_SortBy(PickList* list, int32_t which, int32_t (*key)(int32_t species));

#ifdef __cplusplus
}
#endif
