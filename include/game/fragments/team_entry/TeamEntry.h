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

typedef struct MonSummaryPanel {
    uint8_t state;
} MonSummaryPanel;

typedef struct ItemChooser {
    uint8_t state;
    int16_t x, y;
    uint8_t controller;
    uint32_t items[UI_ITEM_SET_WORDS];
} ItemChooser;

typedef struct EntryPickGrid {
    uint8_t state;
    uint8_t controller;
    uint8_t source;
    int32_t exitRight;
    int32_t exitDown;
    UiRect strip;
    const void* rentalTable;
} EntryPickGrid;

typedef struct EntryParty {
    UiPartyPanel panel;
    uint8_t state;
    uint8_t settle;
    /* The team slot a registration pick is saved into; 0xFF in the entry form. */
    uint8_t registrationSlot;
    int32_t slideUp;
    int32_t lastPlayer;
} EntryParty;

enum {
    TEAM_LIST_CHOOSE = 0,
    TEAM_LIST_VIEW = 1,
    TEAM_LIST_DELETE = 2,
};

typedef struct RegisteredTeamList {
    uint8_t state;
    uint8_t mode;
    int32_t cursor;
    int32_t result;
} RegisteredTeamList;

/* Results of the registration menu. */
enum {
    REGISTER_MENU_OPEN = -2,
    REGISTER_MENU_BACK = 0,
    REGISTER_MENU_REGISTER = 1,
    REGISTER_MENU_VIEW = 2,
    REGISTER_MENU_DELETE = 3,
};

typedef struct RegisterMenu {
    uint8_t state;
    uint8_t controller;
    int32_t result;
} RegisterMenu;

void Summary_Init(MonSummaryPanel* panel, ItemChooser* chooser);
void Summary_Update(MonSummaryPanel* panel, UiDirtyRectList* list);
void Summary_Draw(MonSummaryPanel* panel, UiDirtyRectList* list);
void ItemChooser_Init(ItemChooser* chooser, int32_t x, int32_t y, int32_t controller, const uint32_t* items);
void ItemChooser_Update(ItemChooser* chooser, UiDirtyRectList* list);
void ItemChooser_Draw(ItemChooser* chooser, UiDirtyRectList* list);
void EntryPickGrid_Init(EntryPickGrid* grid, int32_t controller, int32_t source, const void* rentalTable);
void EntryPickGrid_Start(EntryPickGrid* grid, int32_t exitRight, int32_t exitDown, const UiRect* strip);
int32_t EntryPickGrid_Finish(EntryPickGrid* grid, int32_t exitDown);
void EntryPickGrid_Update(EntryPickGrid* grid, UiDirtyRectList* list);
void EntryPickGrid_Draw(EntryPickGrid* grid, UiDirtyRectList* list);
/* The party with its name, trainer id, window colour and (entry form) the block's members. */
void EntryParty_Init(EntryParty* party, const uint8_t* name, int16_t trainerId, const uint8_t* windowColour,
                     const EntryMember* members);
void EntryParty_Open(EntryParty* party, int32_t registrationSlot, int32_t slideUp, int32_t lastPlayer);
void EntryParty_Close(EntryParty* party);
void EntryParty_Update(EntryParty* party, UiDirtyRectList* list);
void EntryParty_Draw(EntryParty* party, UiDirtyRectList* list);
int32_t EntryParty_IsSettledClosed(const EntryParty* party);
int32_t EntryParty_CountMembers(const EntryParty* party);
void TeamList_Open(RegisteredTeamList* list, int32_t mode, int32_t cursor, int32_t lastPlayer);
void TeamList_Update(RegisteredTeamList* list, UiDirtyRectList* dirty);
void TeamList_Draw(RegisteredTeamList* list, UiDirtyRectList* dirty);
/* -2 while open; -1 closed without a team; else the team slot chosen. */
int32_t TeamList_GetResult(const RegisteredTeamList* list);
void RegisterMenu_Start(RegisterMenu* menu, int32_t controller, const UiRect* from);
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

typedef struct PickList {
    uint8_t count;
    uint8_t* species;
    uint8_t* unused;
    uint8_t* bySpecies;
    uint8_t* byDexNumber;
    uint8_t* byListPosition;
} PickList;
void PickList_BuildOrders(PickList* list);
/* One order (0 by species id, 1 by regional number, 2 by list position) by the key of the species
 * id; stable. */
void PickList_SortBy(PickList* list, int32_t which, int32_t (*key)(int32_t species));

#ifdef __cplusplus
}
#endif
