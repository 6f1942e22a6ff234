#pragma once

/* The free battle selection, overlay "fragment6": a chain of widget menus (first menu, opponent,
 * extra players, rules, rule set number, registered rule set, arena list, roulette) whose choices
 * become the free-battle block. Game's main thread only.
 *
 *   1. the overlay's data (zero until lifted)
 *   2. the screen's context
 *   3. the arena list, rule sets and the commit
 *   4. masks, roulette and scrolling
 *   5. the menus' choice callbacks
 *   6. tests only */

#include "game/core/BattleModeHandlers.h"
#include "game/core/BattleRules.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/fragments/widget_library/WidgetLibrary.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. The overlay's data ------------------------------------------------------------------- */

#define FREE_BATTLE_NAME "fragment6"
#define FREE_BATTLE_CONSOLE_BASE 0x83100000u
#define FREE_BATTLE_ROM_START 0xB5DA0u
#define FREE_BATTLE_WIDGETS 9
#define FREE_BATTLE_ARENA_SLOTS 30
#define FREE_BATTLE_REGISTERED_MAX 8
#define FREE_BATTLE_ROWS 10

/* The arena number of each arena slot. */
extern const uint8_t gFreeBattleArenaOfSlot[FREE_BATTLE_ARENA_SLOTS];

typedef struct FreeBattleData {
    uint8_t captionEdge[3];
    uint8_t captionBody[3];
    /* The idle animations' sprites A, B, A; the arena list's up and down markers. */
    const WidgetImage* idleSprites[3];
    const WidgetImage* listMarkers[2];
    /* The menu widget's three menus, its label list (one label per menu, in the same order) and
     * the R hint shown on the rules menu. */
    const WidgetMenu* menus[3];
    const WidgetLabel* menuLabels;
    const WidgetLabel* hintLabel;
    const WidgetImage* hintSprite;
    /* What the registered list shows when there are no rule sets. */
    const WidgetLabel* emptyLabel;
    const WidgetImage* emptySprite;
} FreeBattleData;

extern FreeBattleData gFreeBattleData;
/* The nine widget definitions, null-ended (all null until lifted). */
extern Widget* gFreeBattleWidgets[FREE_BATTLE_WIDGETS + 1];

/* ---- 2. The screen's context ----------------------------------------------------------------- */

enum { FREE_MASK_ARENA, FREE_MASK_OPPONENT, FREE_MASK_EXTRA, FREE_MASK_RULES, FREE_MASK_REGISTERED, FREE_MASKS };

typedef struct FreeBattleContext {
    WidgetScreen screen;
    /* s0..s7: style, rule set number, rules choice, registered entry, arena row, opponent, extra
     * players, arena scroll. */
    uint8_t values[8];
    int16_t idleCountdowns[2];
    BattleRules viewerRules;
    int32_t viewerRequested;
    uint8_t arenaList[FREE_BATTLE_ARENA_SLOTS];
    int32_t arenaCount;
    BattleRules registered[FREE_BATTLE_REGISTERED_MAX];
    int32_t registeredCount;
    uint32_t masks[FREE_MASKS];
    int32_t done;
    FreeBattleChoice* request;
    /* The roulette's frames left. */
    int16_t roulette;
} FreeBattleContext;

extern FreeBattleContext gFreeBattle;
/* The arena list item chosen last, kept between visits. */
extern int32_t gFreeBattleRememberedItem;

/* ---- 3. The arena list, rule sets and the commit --------------------------------------------- */

/* Slots 0..2 always, the others by their arena's progress bit; the length. */
int32_t FreeBattle_BuildArenaList(uint8_t list[FREE_BATTLE_ARENA_SLOTS]);
/* s7 and s4 so that the item (0 the random item, k entry k - 1) is visible; an item past the
 * list starts on item 0. */
void FreeBattle_PlaceItem(FreeBattleContext* context, int32_t item);
/* The rule set of a rules choice (1..6); null when there is none. */
const BattleRules* FreeBattle_RulesOfChoice(const FreeBattleContext* context, int32_t choice);
void FreeBattle_Commit(FreeBattleContext* context, int32_t cancelled);
/* 8 + (r1 mod 12)(r2 mod 12)(r3 mod 12). */
int16_t FreeBattle_IdlePeriod(void);

/* ---- 4. Masks, roulette and scrolling -------------------------------------------------------- */

/* Absent: no record, no status, or a status error. */
int32_t FreeBattle_ControllerAbsent(int32_t port);
void FreeBattle_UpdateMasks(FreeBattleContext* context);
/* One frame of the roulette. */
void FreeBattle_StepRoulette(FreeBattleContext* context);
/* 1 when the arena list scrolled instead of its menu moving. */
int32_t FreeBattle_ScrollArenaList(FreeBattleContext* context);
/* R on the rules menu or the registered list. */
void FreeBattle_RequestViewer(FreeBattleContext* context);

/* ---- 5. The menus' choice callbacks ---------------------------------------------------------- */

/* value: the chosen item, -1 for B. */
void FreeBattle_OnMenuChoice(WidgetScreen* screen, int32_t value);

/* ---- 6. Entry, set-up, frames and the widgets' callbacks ------------------------------------ */

/* Always 0: the outcome is in the block. */
uint32_t FreeBattle_Main(uint32_t argument, void* request);
int32_t FreeBattle_Setup(FreeBattleChoice* request);
void FreeBattle_InitContext(FreeBattleContext* context, UiDirtyRectList* dirtyList, FreeBattleChoice* request);
void FreeBattle_Build(FreeBattleContext* context);
/* 1 once the scene exit has finished. */
int32_t FreeBattle_Update(int32_t done);
void FreeBattle_DrawFrame(void);
int32_t FreeBattle_UpdateCaptions(Widget* widget, WidgetScreen* screen);
void FreeBattle_DrawCaptions(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void FreeBattle_DrawFullScreen(Widget* widget, WidgetScreen* screen, const UiRect* rect);
int32_t FreeBattle_UpdateIdleA(Widget* widget, WidgetScreen* screen);
int32_t FreeBattle_UpdateIdleB(Widget* widget, WidgetScreen* screen);
/* The sprite (0..2) an idle countdown shows, -1 none. */
int32_t FreeBattle_IdleSprite(int32_t countdown);
void FreeBattle_DrawIdle(Widget* widget, WidgetScreen* screen, const UiRect* rect, int32_t which);
void FreeBattle_DrawArenaList(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void FreeBattle_DrawRegistered(Widget* widget, WidgetScreen* screen, const UiRect* rect);
/* The menu of the displayed state with its cursor, the other two plainly, the labels (the
 * displayed menu's marked) and the R hint on the rules menu. */
void FreeBattle_DrawMenus(Widget* widget, WidgetScreen* screen, const UiRect* rect);
void FreeBattle_LerpLayout(Widget* widget, WidgetScreen* screen, UiRect* out);

extern const FragmentRegistryEntry gFreeBattleSelectFragment;

/* ---- 7. Tests only --------------------------------------------------------------------------- */

void FreeBattle_ResetForTests(void);

#ifdef __cplusplus
} /* extern "C" */
#endif
