#pragma once

/* The academy's documents and breeding pages. Page 21 offers two long documents, page 22 shows the
 * chosen one in a window that scrolls a window height at a time. Page 23 is the breeding index:
 * three panels (species by name, breeding groups, breeding partners by name) of which one zooms
 * aside and shows its list; pages 24, 25 and 28 show the species of an entry in a grid, pages 26
 * and 27 the group or groups of a species picked on page 24, page 29 the partners and the family
 * of a species picked on page 28. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/academy_shared_library/AcademyTextList.h"
#include "game/fragments/vevov_zantrel_academy/AcademyCreatures.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* Every species once and the end. */
    ACADEMY_BREED_LIST_ENTRIES = 252,
    ACADEMY_BREED_NAME_ROWS = 10,
    ACADEMY_BREED_GROUPS = 16,
    ACADEMY_BREED_GROUP_ROWS = 8,
    ACADEMY_BREED_PAIRS = 7,
    /* AcademyBreedIndex.mode */
    ACADEMY_BREED_CHOOSING = 0,
    ACADEMY_BREED_NAMES = 1,
    ACADEMY_BREED_PARTNER_NAMES = 2,
    ACADEMY_BREED_GROUP_GRID = 3,
    ACADEMY_BREED_ZOOM_IN = 4,
    ACADEMY_BREED_ZOOM_OUT = 7,
    ACADEMY_BREED_TITLE_BYTES = 128,
};

typedef struct AcademyDocsState {
    uint16_t choice;
    /* 70 for choice 0, 39 for choice 1. */
    uint16_t layout;
    /* 0 idle, 1 moving back, 2 moving on. */
    uint16_t scrollState;
    int16_t target;
    /* Pixels, at least 1. */
    int32_t maxScroll;
    int16_t windowX, windowY;
    /* Its y is the scroll position: 0 at the top, negative further down. */
    UiNode* content;
    UiNode* window;
    UiNode* cursors[2];
    UiNode* labels[2];
    UiNode* pictureNodes[2];
    AcademyStripImage pictures[2];
    AcademyNodePair title, ribbon;
    AcademyNodeFx corners[4];
    AcademyNodeFx edges[2];
    AcademyNodeFx shadow;
    UiNode* aMarkNode;
    AcademyStripImage arrowUp, arrowDown, aMark;
} AcademyDocsState;

typedef struct AcademyBreedIndex {
    uint16_t mode;
    /* 0 "name", 2 "grup", 1 "umar". */
    uint16_t panel;
    int16_t nameRow, partnerRow;
    int16_t groupColumn, groupRow, groupCell;
    float homeX, homeY;
    AcademyTextItem names[ACADEMY_BREED_NAME_ROWS];
    AcademyTextItem partnerNames[ACADEMY_BREED_NAME_ROWS];
    AcademyTextItem groups[ACADEMY_BREED_GROUPS];
    int16_t nameCount, partnerCount, groupCount;
    /* By panel number. */
    UiNode* panelNodes[3];
    AcademyStripImage panels[3];
    UiNode* spots[3];
    UiNode* labels[3];
    UiNode* windows[3];
    UiNode* frames[3];
    AcademyNodePair title;
} AcademyBreedIndex;

/* Pages 24, 25 and 28. */
typedef struct AcademyBreedList {
    SpeciesGrid grid;
    SpeciesGrid savedGrid;
    AcademyScroll scroll;
    AcademyScroll savedScroll;
    int16_t savedIndex;
    int16_t restoreGrid;
    int16_t restoreScroll;
    int16_t list[ACADEMY_BREED_LIST_ENTRIES];
    AcademyNodePair pair;
    AcademyStripImage arrowUp, arrowDown, aMark;
} AcademyBreedList;

/* Pages 26 and 27 (page 26 uses grid 0 only). */
typedef struct AcademyBreedGroups {
    SpeciesGrid grids[2];
    AcademyScroll scrolls[2];
    int16_t lists[2][ACADEMY_BREED_LIST_ENTRIES];
    char title[ACADEMY_BREED_TITLE_BYTES];
    /* 0 the left grid, 1 the right one, -1 leaving. */
    int16_t focus;
    AcademyNodePair pair;
    AcademyStripImage arrows[2][2];
} AcademyBreedGroups;

typedef struct AcademyBreedPartners {
    /* 0 other, 1..3 the sets. */
    uint16_t state;
    /* 0 the family, 1 the partners; only in state 0. */
    int16_t tab;
    SpeciesGrid main, fixed, family, familyAlone;
    AcademyScroll scroll;
    int16_t mainList[ACADEMY_BREED_LIST_ENTRIES];
    int16_t familyList[ACADEMY_BREED_LIST_ENTRIES];
    UiNode* windows[5];
    UiNode* frames[4];
    UiNode* tabs[2];
    UiNode* marks[2];
    UiNode* sexes[2];
    AcademyNodePair pair;
    AcademyStripImage arrowUp, arrowDown;
} AcademyBreedPartners;

extern AcademyDocsState gAcademyDocs;
extern AcademyBreedIndex gAcademyBreedIndex;
extern AcademyBreedList gAcademyNameList, gAcademyGroupList, gAcademyBreedList;
extern AcademyBreedGroups gAcademyBreedGroups;
extern AcademyBreedPartners gAcademyBreedPartners;

void AcademyDocs_ChoiceInit(void);
/* 21, 22 or 7. */
uint16_t AcademyDocs_ChoiceUpdate(void);
void AcademyDocs_ChoiceDraw(void);
void AcademyDocs_ReaderInit(void);
/* 22 or 21. */
uint16_t AcademyDocs_ReaderUpdate(void);
void AcademyDocs_ReaderDraw(void);

void AcademyBreed_IndexInit(void);
/* 23, 24, 25, 28 or 7. */
uint16_t AcademyBreed_IndexUpdate(void);

/* The high or the low nibble of the group byte equals the low nibble of the code. */
int32_t AcademyBreed_HasGroup(uint8_t groups, int32_t code);
/* The species of the group code in list order, ended by -1; at most ACADEMY_BREED_LIST_ENTRIES - 1. */
void AcademyBreed_ListGroupMembers(int16_t* out, int32_t code);
void AcademyBreed_ResetNameListScroll(void);
void AcademyBreed_ResetBreedListScroll(void);
void AcademyBreed_NameListInit(void);
uint16_t AcademyBreed_NameListUpdate(void);
void AcademyBreed_NameListDraw(void);
void AcademyBreed_GroupListInit(void);
uint16_t AcademyBreed_GroupListUpdate(void);
void AcademyBreed_GroupListDraw(void);
void AcademyBreed_BreedListInit(void);
uint16_t AcademyBreed_BreedListUpdate(void);
void AcademyBreed_BreedListDraw(void);

void AcademyBreed_OneGroupInit(void);
uint16_t AcademyBreed_OneGroupUpdate(void);
void AcademyBreed_OneGroupDraw(void);
void AcademyBreed_TwoGroupsInit(void);
uint16_t AcademyBreed_TwoGroupsUpdate(void);
void AcademyBreed_TwoGroupsDraw(void);
/* Event 1 of a grid's window node: the grid (the node's value) drawn inside the node. */
void AcademyBreed_GridNodeCallback(int32_t event, UiNode* node);

/* The partners of the academy's current species, ended by -1; at most ACADEMY_BREED_LIST_ENTRIES - 1. */
void AcademyBreed_ListPartners(int16_t* out);
void AcademyBreed_ListFamily(int16_t* out);
void AcademyBreed_BuildMainGrid(void);
void AcademyBreed_PartnersInit(void);
uint16_t AcademyBreed_PartnersUpdate(void);
void AcademyBreed_PartnersDraw(void);

#ifdef __cplusplus
}
#endif
