#pragma once

/* The Mobile Velodra mode, overlay "fragment7": rule sets, battle records and teams exchanged with
 * the handheld cartridge of a Cartlink port (its mobile data, kept in "<save>.mobile") and kept in
 * the game's own flash save. One widget screen of 43 states moves entries from the cartridge into
 * the save, orders and deletes them, shows them, checks the handheld party against the rule sets
 * and leaves for three kinds of battle, after which the state-18 handler calls the mode again on
 * the screen it left. Game's main thread only.
 *
 *   1. placement and the overlay's data (zero until lifted)
 *   2. records: stores, teams, the check, the working record
 *   3. entry, run loop and step
 *   4. stores, records and saving
 *   5. the team check
 *   6. the screens' callbacks */

#include "game/core/BattleRules.h"
#include "game/core/MatchSession.h"
#include "game/core/MobileSession.h"
#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"
#include "game/fragments/widget_library/WidgetLibrary.h"
#include "game/graphics/UiNodes.h"
#include "game/save/Monsters.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and the overlay's data ------------------------------------------------------ */

#define MOBILE_VELODRA_NAME "fragment7"
#define MOBILE_VELODRA_CONSOLE_BASE 0x83000000u

/* The screen's states and the widget lists of its definitions: 27 widgets, or 30 with the third
 * second-generation edition. */
#define MOBILE_STATES 43
#define MOBILE_WIDGETS_SHORT 27
#define MOBILE_WIDGETS_LONG 30
#define MOBILE_WIDGET_LIST_SHORT 0x8300F6C8u
#define MOBILE_WIDGET_LIST_LONG 0x8300F738u
/* The background's image reference, loaded with the screen. */
#define MOBILE_BACKGROUND_IMAGE 0x8300F84Cu
/* The help layout of the screen, and the viewer's mode word. */
#define MOBILE_SCREEN_LAYOUT 199
#define MOBILE_VIEWER_MODE 0x700

#define MOBILE_HELP_TOPICS 6

/* The overlay's display table: each help topic's UI layout and page count (entries 1..6), the
 * mode's default text line (entry 40) and the player's default name without a cartridge. */
typedef struct MobileHelpTopic {
    int32_t layout;
    int32_t pages;
} MobileHelpTopic;
extern MobileHelpTopic gMobileVelodraHelpTopics[MOBILE_HELP_TOPICS + 1];
extern const char* gMobileVelodraDefaultText;
extern const char* gMobileVelodraDefaultName;

/* The screen callbacks under the console addresses the widget definitions name (addresses zero
 * until a table set exists; MobileVelodra_BindCodeAddresses fills the table from them). */
#define MOBILE_CALLBACKS 60
extern uint32_t gMobileVelodraRomStart;
extern uint32_t gMobileVelodraCallbackAddresses[MOBILE_CALLBACKS];
extern CodeAddressEntry gMobileVelodraCodeAddresses[MOBILE_CALLBACKS];
/* The host functions, in the order of the addresses above. */
extern const GameFunction gMobileVelodraCallbacks[MOBILE_CALLBACKS];
void MobileVelodra_BindCodeAddresses(void);

extern const FragmentRegistryEntry gMobileVelodraFragment;

/* ---- 2. Records ------------------------------------------------------------------------------- */

/* Rule sets are kept as the game's BattleRules records (with their flag word), battle records as
 * TeamPairRecords of two TeamPairHalf sides. */

/* A team as the mode stores it (544 bytes). */
typedef struct TeamRecord {
    /* Game text. */
    uint8_t name[12];
    uint16_t trainerId;
    uint8_t reserved14[2];
    /* Species 0 marks an empty place; the members stand first. */
    MonRecord members[MATCH_TEAM_SIZE];
} TeamRecord;

/* Store places: bit 0 the own save, bits 1 and 2 the Cartlink port of a cartridge store. */
#define MOBILE_PLACE_OWN 1u

/* The header of a store. */
typedef struct MobileStore {
    uint8_t capacity;
    uint8_t count;
    uint16_t place;
} MobileStore;

#define MOBILE_RULES_MAX 8
#define MOBILE_RECORDS_MAX 6
#define MOBILE_TEAMS_MAX 8

typedef struct MobileRuleStore {
    MobileStore header;
    BattleRules entries[MOBILE_RULES_MAX];
} MobileRuleStore;

typedef struct MobileRecordStore {
    MobileStore header;
    TeamPairRecord entries[MOBILE_RECORDS_MAX];
} MobileRecordStore;

typedef struct MobileTeamStore {
    MobileStore header;
    TeamRecord entries[MOBILE_TEAMS_MAX];
} MobileTeamStore;

/* Capacities and record kinds: the cartridge's (kinds 38..40) and the own save's (24, 25, 27). */
enum {
    MOBILE_CART_RULES = 5,
    MOBILE_OWN_RULES = 8,
    MOBILE_CART_RECORDS = 3,
    MOBILE_OWN_RECORDS = 6,
    MOBILE_CART_TEAMS = 1,
    MOBILE_OWN_TEAMS = 8,
    MOBILE_KIND_CART_RULES = 38,
    MOBILE_KIND_CART_RECORDS = 39,
    MOBILE_KIND_CART_TEAM = 40,
    MOBILE_KIND_OWN_RULES = 24,
    MOBILE_KIND_OWN_RECORDS = 25,
    MOBILE_KIND_OWN_TEAMS = 27,
    MOBILE_KIND_PARTY = 32,
};

/* The six stores, in their order. */
typedef struct MobileStores {
    MobileRuleStore cartRules;
    MobileRuleStore ownRules;
    MobileRecordStore cartRecords;
    MobileRecordStore ownRecords;
    MobileTeamStore cartTeam;
    MobileTeamStore ownTeams;
} MobileStores;

/* One team's check against a rule set (8 bytes): bit i of a mask names member i. */
typedef struct TeamCheckResult {
    /* Where the rule set lies in the working record (byte offset), 0 outside it. */
    uint32_t rules;
    /* 0 passed, else a MobileCheckCode. */
    uint8_t code;
    uint8_t species;
    uint8_t items;
    uint8_t levels;
} TeamCheckResult;

enum MobileCheckCode {
    MOBILE_CHECK_PASSED = 0,
    MOBILE_CHECK_EMPTY = 1,
    MOBILE_CHECK_TOO_FEW = 2,
    MOBILE_CHECK_LEVEL = 3,
    MOBILE_CHECK_SPECIES = 4,
    MOBILE_CHECK_LEVEL_SUM = 5,
    MOBILE_CHECK_SAME_SPECIES = 6,
    MOBILE_CHECK_SAME_ITEM = 7,
};

/* The menu places of a team battle: the four built-in rule sets, then the own ones. */
#define MOBILE_BUILT_IN_RULES 4
#define MOBILE_RULE_CHOICES 12

/* The selection fields (31 bytes, the resume block's source). Places and sources: 1 the cartridge,
 * 2 the own save; entries and rule-set choices 1-based; scroll offsets current, then target. */
typedef struct MobileSelection {
    uint8_t port;
    uint8_t topItem;
    uint8_t recordPlace;
    uint8_t teamSource;
    /* The opponent team of a team battle: 1 the cartridge team, else the own team's number. */
    uint8_t chosenTeam;
    uint8_t side;
    uint8_t category;
    uint8_t action;
    uint8_t cartRecord;
    uint8_t ownRecord;
    uint8_t cartRule;
    uint8_t ownRule;
    uint8_t ownTeam;
    /* 1..4 the built-in rule sets, 5 and up the own ones. */
    uint8_t ruleChoice;
    /* The first pick of a swap, 0 none. */
    uint8_t swapPick;
    uint8_t helpTopic;
    /* The battle record to fight, 1-based in its place's store. */
    uint8_t chosenRecord;
    uint8_t recordRow;
    uint8_t recordScroll[2];
    uint8_t viewRow;
    uint8_t viewScroll[2];
    uint8_t ownRow;
    uint8_t ownScroll[2];
    /* Only the resume block's copy holds the state to reopen on. */
    uint8_t state;
    /* The place of the record or team on view: 1 the cartridge, 2 the own save. */
    uint8_t viewPlace;
    uint8_t reserved28[3];
} MobileSelection;

#define MOBILE_MODEL_BYTES 3200
/* Model slots: the party's six, then two sides of six for the record or team on view. */
#define MOBILE_PARTY_MODELS 0
#define MOBILE_SIDE_MODELS 6
#define MOBILE_MODEL_SLOTS 18
/* Picture buffers: two sides of every stored record, the player's and the second picture. */
#define MOBILE_PICTURES (2 * (MOBILE_CART_RECORDS + MOBILE_OWN_RECORDS) + 2)

/* The mode's one working record, zeroed at every run start. */
typedef struct MobileWork {
    WidgetScreen screen;
    MobileSelection sel;
    MobileSession* session;
    BattleRules builtIn[MOBILE_BUILT_IN_RULES];
    MobileStores stores;
    /* The stores as last loaded or saved. */
    MobileStores snapshot;
    /* The handheld party, species 0 after the members, and its trainer card. */
    MonRecord party[MATCH_TEAM_SIZE];
    uint8_t trainerCard[16];
    /* Result A the party's, B the second team's; the status 2 when either failed. */
    TeamCheckResult checkA;
    TeamCheckResult checkB;
    int32_t checkStatus;
    int32_t eligible[MOBILE_RULE_CHOICES];
    /* The rule-set viewer's request. */
    BattleRules viewerRules;
    int32_t viewerMode;
    uint8_t viewerRequested;
    uint8_t quit;
    int32_t saving;
    /* The changed cartridge stores are in the mobile data; the save box writes the cartridge. */
    int32_t cartWritten;
    int32_t modelsLoaded;
    int32_t targetFull;
    uint8_t models[MOBILE_MODEL_SLOTS][MOBILE_MODEL_BYTES];
    /* Trainer pictures of each stored record's sides (null: none), the player's and the second
     * picture of group 64. */
    void* cartPictures[MOBILE_CART_RECORDS][2];
    void* ownPictures[MOBILE_OWN_RECORDS][2];
    void* playerPicture;
    void* secondPicture;
    uint8_t* pictureBuffers;
    CartlinkSaveBoxState saveBox;
    /* The help pages: the node tree, the shown and target page and the flip's progress. */
    UiNode* helpNode;
    int32_t helpPage[2];
    float pageProgress;
    /* Scroll progress of the three scrolled lists. */
    float scrollProgress[3];
    const char* textLine;
} MobileWork;

extern MobileWork gMobileWork;

/* ---- 3. Entry, run loop and step -------------------------------------------------------------- */

/* The overlay's entry: the cartridge choice, then runs until the mode ends or leaves for a battle;
 * 0. */
uint32_t MobileVelodra_Main(uint32_t ignored, void* session);
void MobileVelodra_Run(int32_t ignored, MobileSession* session, int32_t port);
void MobileVelodra_Setup(MobileWork* work, int32_t ignored, MobileSession* session, int32_t port);
void MobileVelodra_LoadScreenAssets(MobileWork* work, int32_t layout);
/* One frame of control: 1 ends the run, else the value unchanged. */
int32_t MobileVelodra_Step(int32_t value);
void MobileVelodra_RunViewer(void);
void MobileVelodra_ReleasePorts(void);
/* The trainer pictures of every stored record's sides. */
void MobileVelodra_LoadTrainerPictures(MobileWork* work);
/* The members' icons into six model slots from the first (species 0: none). */
void MobileVelodra_LoadTeamModels(MobileWork* work, int32_t slot, const MonRecord* members);
void MobileVelodra_LoadRecordModels(MobileWork* work, const TeamPairRecord* record);

/* ---- 4. Stores, records and saving ------------------------------------------------------------ */

void MobileVelodra_InitRuleStore(MobileRuleStore* store, int32_t own, int32_t port);
void MobileVelodra_InitRecordStore(MobileRecordStore* store, int32_t own, int32_t port);
void MobileVelodra_InitTeamStore(MobileTeamStore* store, int32_t own, int32_t port);
void MobileVelodra_ReadRuleStore(MobileRuleStore* store);
void MobileVelodra_ReadRecordStore(MobileRecordStore* store);
void MobileVelodra_ReadTeamStore(MobileTeamStore* store);
/* 1 when the store's record kind took every entry (0: it could not be opened or is full). */
int32_t MobileVelodra_WriteRuleStore(MobileRuleStore* store);
int32_t MobileVelodra_WriteRecordStore(MobileRecordStore* store);
int32_t MobileVelodra_WriteTeamStore(MobileTeamStore* store);
void MobileVelodra_AddRule(MobileRuleStore* store, const BattleRules* entry);
void MobileVelodra_AddRecord(MobileRecordStore* store, const TeamPairRecord* record);
void MobileVelodra_AddTeam(MobileTeamStore* store, const TeamRecord* team);
void MobileVelodra_ReplaceRule(MobileRuleStore* store, int32_t index, const BattleRules* entry);
void MobileVelodra_ReplaceRecord(MobileRecordStore* store, int32_t index, const TeamPairRecord* record);
void MobileVelodra_ReplaceTeam(MobileTeamStore* store, int32_t index, const TeamRecord* team);
void MobileVelodra_RemoveRule(MobileRuleStore* store, int32_t index);
void MobileVelodra_RemoveRecord(MobileRecordStore* store, int32_t index);
void MobileVelodra_RemoveTeam(MobileTeamStore* store, int32_t index);
void MobileVelodra_SwapRules(MobileRuleStore* store, int32_t a, int32_t b);
void MobileVelodra_SwapRecords(MobileRecordStore* store, int32_t a, int32_t b);
void MobileVelodra_SwapTeams(MobileTeamStore* store, int32_t a, int32_t b);
int32_t MobileVelodra_IsRuleStoreFull(const MobileRuleStore* store);
int32_t MobileVelodra_IsRecordStoreFull(const MobileRecordStore* store);
int32_t MobileVelodra_IsTeamStoreFull(const MobileTeamStore* store);
void MobileVelodra_ClearRuleTail(MobileRuleStore* store);

void MobileVelodra_LoadStores(MobileWork* work);
/* Writes the stores that differ from the snapshot, the own ones (and the flash) before the
 * cartridge's; 0 once none differs. When the own save does not take them the cartridge is not
 * touched and saving stops with the changes kept. */
int32_t MobileVelodra_Commit(MobileWork* work);
/* 1 when a store differs from the snapshot. */
int32_t MobileVelodra_HasChanges(const MobileWork* work);
void MobileVelodra_ReadParty(MobileWork* work);
void MobileVelodra_SanitizeTeam(TeamRecord* team);
void MobileVelodra_BuildPartySide(TeamPairHalf* side, const MobileWork* work);
void MobileVelodra_BuildPartyTeam(TeamRecord* team, const MobileWork* work);
/* A team in the form the battle set-up takes (the session's team buffers). */
void MobileVelodra_TeamToBlock(TeamBlockSide* block, const TeamRecord* team);
/* The port's own step: the cartridge's party as its first battle record and as its team. */
void MobileVelodra_SeedCartridgeData(int32_t port);
void MobileVelodra_BuildSeedSide(TeamPairHalf* side, int32_t port, const MonRecord* members, int32_t count);

/* ---- 5. The team check ----------------------------------------------------------------------- */

/* 1 when the six places pass the rule set, else 0 with the result's code and member bits. */
int32_t MobileVelodra_CheckTeam(TeamCheckResult* result, const BattleRules* rules, const MonRecord* members);
/* The smallest level sum of three members, or of all when fewer. */
int32_t MobileVelodra_LowestTrioLevelSum(const MonRecord* members);
/* The twelve eligibility flags of the team-battle menu: the party's, and the team's when given. */
void MobileVelodra_CheckAllRuleSets(MobileWork* work, const TeamRecord* team);
/* Result A the party's, result B the team's (when given), message argument 1 the cap, the status. */
void MobileVelodra_CheckPartyAndTeam(MobileWork* work, const BattleRules* rules, const TeamRecord* team);
void MobileVelodra_ClearCheck(MobileWork* work);
/* The held-item class 0..5 of the team panels' item marks, and whether the item acts for the
 * species. */
int32_t MobileVelodra_GetItemClass(int32_t item);
int32_t MobileVelodra_IsItemActive(int32_t item, int32_t species);

/* ---- 6. The screens' callbacks ---------------------------------------------------------------- */

/* Menu handlers (screen, choice): 1..n the chosen item, -1 back, other values ignored. */
void MobileVelodra_OnTopMenu(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordPlace(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnTeamSource(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnManageMenu(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnHelpTopic(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnMessageBack(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnSavePrompt(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnHelpBack(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordList(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordAction(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordSide(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordConfirm(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnOwnTeamChoice(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRuleChoice(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnTeamConfirm(WidgetScreen* screen, int32_t choice);
/* States 20, 28 and 35. */
void MobileVelodra_OnManageAction(WidgetScreen* screen, int32_t choice);
/* States 21, 29 and 36. */
void MobileVelodra_OnEmptyStore(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordView(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRecordViewBack(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnCartRecords(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnOwnRecords(WidgetScreen* screen, int32_t choice);
/* States 26, 33 and 41. */
void MobileVelodra_OnManageConfirm(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnTeamView(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnTeamViewBack(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnOwnTeams(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnRuleView(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnCartRules(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnOwnRules(WidgetScreen* screen, int32_t choice);
void MobileVelodra_OnLeaveChoice(WidgetScreen* screen, int32_t choice);

/* Enter callbacks: the team battle's check on entering state 19; the library's menu handling of the
 * requested state and the party read afresh. */
void MobileVelodra_EnterTeamConfirm(Widget* widget, WidgetScreen* screen);
void MobileVelodra_EnterScreen(Widget* widget, WidgetScreen* screen);

/* Update callbacks: 1 while they handle the input themselves. */
int32_t MobileVelodra_UpdateRuleChoice(Widget* widget, WidgetScreen* screen);
int32_t MobileVelodra_UpdateRecordListScroll(Widget* widget, WidgetScreen* screen);
int32_t MobileVelodra_UpdateRecordViewScroll(Widget* widget, WidgetScreen* screen);
int32_t MobileVelodra_UpdateOwnRecordScroll(Widget* widget, WidgetScreen* screen);
int32_t MobileVelodra_UpdateHelpPages(Widget* widget, WidgetScreen* screen);

/* Draw callbacks. */
void MobileVelodra_DrawTitle(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawTopHint(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawTopHint2(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawActionMenu(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* A rule-set store's names at 26-pixel rows from (x, y). */
void MobileVelodra_DrawRuleNames(const MobileRuleStore* store, int32_t x, int32_t y, float weight);
void MobileVelodra_DrawCartRules(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawOwnRules(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawRuleChoice(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawCartRecords(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawOwnRecords(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawCartTeam(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawOwnTeams(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawTeamPanel(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawRecordPanel(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawRecordList(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawRecordSide(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawPartyPanel(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawCheckMessage(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawTextLine(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawBackground(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void MobileVelodra_DrawHelpPage(Widget* widget, WidgetScreen* screen, const UiRect* rect);

/* Rectangle callbacks: the state's rectangle between the shown and the target state, with the
 * chosen record's and team's, the cartridge record list's and the check message's replacements. */
void MobileVelodra_LayoutRecordRow(Widget* widget, WidgetScreen* screen, UiRect* out);
void MobileVelodra_LayoutTeamRow(Widget* widget, WidgetScreen* screen, UiRect* out);
void MobileVelodra_LayoutRecordList(Widget* widget, WidgetScreen* screen, UiRect* out);
void MobileVelodra_LayoutCheckMessage(Widget* widget, WidgetScreen* screen, UiRect* out);

#ifdef __cplusplus
}

static_assert(sizeof(TeamRecord) == 544 && offsetof(TeamRecord, trainerId) == 12 &&
                  offsetof(TeamRecord, members) == 16,
              "a team record");
static_assert(sizeof(BattleRules) == 68, "a rule set entry");
static_assert(sizeof(MobileStore) == 4, "a store header");
static_assert(offsetof(MobileRuleStore, entries) == 4 && offsetof(MobileRecordStore, entries) == 4 &&
                  offsetof(MobileTeamStore, entries) == 4,
              "the stores' entries follow their headers");
static_assert(sizeof(TeamCheckResult) == 8, "a check result");
static_assert(sizeof(MobileSelection) == MOBILE_RESUME_BYTES &&
                  offsetof(MobileSelection, state) == MOBILE_RESUME_STATE,
              "the selection fields");
static_assert(offsetof(MobileWork, screen) == 0 && offsetof(MobileWork, sel) == sizeof(WidgetScreen),
              "the screen controller first, the selection fields behind it");
#endif
