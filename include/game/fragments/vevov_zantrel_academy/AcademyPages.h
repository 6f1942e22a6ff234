#pragma once

/* The academy's pages and their layouts. A page has up to three functions: an init that opens its
 * layouts and binds its nodes, an update that runs once a frame and returns the page to show next,
 * and a draw for what its layouts do not show; and the page background behind it (an entry of ROM
 * asset 8). Ids without a page (and pages whose functions are not there yet) keep their id.
 *
 * Each page runs in a heap region "WALL" opened at the switch; each open layout in a region of its
 * own, "#L01" for serial 1, holding its node tree. A switch closes every layout, newest first. */

#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* Page ids 0..36. */
    ACADEMY_PAGE_COUNT = 37,
    ACADEMY_PAGE_NONE = 0,
    ACADEMY_PAGE_ENTRANCE = 1,
    ACADEMY_PAGE_LESSONS_0 = 3,
    ACADEMY_PAGE_CLASS_BATTLE = 31,
    ACADEMY_PAGE_BATTLE_REQUEST = 32,
    ACADEMY_PAGE_HALL = 36,
    /* A page without a background. */
    ACADEMY_NO_BACKGROUND = -1,
    ACADEMY_LAYOUT_SLOTS = 10,
};

typedef void (*AcademyPageInit)(int32_t argument);
typedef uint16_t (*AcademyPageUpdate)(void);
typedef void (*AcademyPageDraw)(void);

typedef struct AcademyPage {
    AcademyPageInit init;
    int32_t initArgument;
    AcademyPageUpdate update;
    AcademyPageDraw draw;
    /* The entry of ROM asset 8 drawn behind the page, or ACADEMY_NO_BACKGROUND. */
    int16_t background;
} AcademyPage;

/* 16 bytes. */
typedef struct AcademyLayoutSlot {
    /* 1.. in opening order; 0 for a free slot. */
    int16_t serial;
    uint16_t layout;
    /* 1: the page draws the layout itself; 0: the frame does. */
    int16_t manual;
    int16_t unused;
    /* Null when the layout built no tree. */
    UiNode* root;
} AcademyLayoutSlot;

/* By page id; the pages of the academy fill their entries. */
extern AcademyPage gAcademyPages[ACADEMY_PAGE_COUNT];
extern AcademyLayoutSlot gAcademyLayouts[ACADEMY_LAYOUT_SLOTS];
extern int32_t gAcademyLayoutCount;

/* Nothing for the current page; otherwise closes the old page (panels, layouts, scissor, its heap
 * regions), opens the new one's region and background and runs its init. */
void Academy_SetPage(uint16_t page);
/* The current page's update: the page to show next (the current one for pages without). */
uint16_t Academy_UpdatePage(void);
/* The current page's draw, if it has one; pages 31 and 32 share one. */
void Academy_DrawPage(void);
/* Opens a layout the frame draws (and whose panels it restores when the page has a background);
 * null when it is open already, all ten slots are in use or the heap has no room for its tree. */
AcademyLayoutSlot* Academy_OpenLayout(uint16_t layout);
/* The same for a layout the page draws itself. */
AcademyLayoutSlot* Academy_OpenLayoutManual(uint16_t layout);
/* The root of an open layout or null; layouts 137 and 146 never show their node "pic0". */
UiNode* Academy_GetLayoutRoot(uint16_t layout);
/* Closes every open layout, newest first, each region released once the video thread has taken the
 * last frame that used it. */
void Academy_CloseLayouts(void);
/* Page 32, a bare battle request: the exit code of an academy battle; it stays on the page. */
uint16_t Academy_UpdateBattleRequest(void);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyLayoutSlot) == 16, "the layout slot");
#endif
