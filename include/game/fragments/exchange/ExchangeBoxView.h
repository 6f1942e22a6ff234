#pragma once

/* A side's box view: the party and the storage boxes that hold creatures on a 6 x 5 grid, paged
 * with L and R, and the creature to give away picked through the info panel. Creatures that
 * cannot take part in this exchange are refused with the reason. */

#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/lab_library/LabControls.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXCHANGE_BOX_COLUMNS 6
#define EXCHANGE_BOX_ROWS 5
#define EXCHANGE_PAGE_STEP 527

typedef struct ExchangeBoxView {
    LabWidgetSlot* header;
    LabWidgetSlot* box;
    /* Frames left to draw the parts that never change: the box widget's, then the header's. */
    uint8_t boxStatic, headerStatic;
    uint8_t side;
    uint8_t pad0;
    int16_t column, row;
    uint8_t front, back;
    uint8_t pad1[6];
    uint8_t* icons[2];
    /* Images 0 of groups 154 (held item), 241 (level), 243 (placeholder level), 252 (badge). */
    ImageRecord* images[4];
    uint8_t capacity;
    uint8_t tabs;
    uint8_t boxes;
    uint8_t listLength;
    int8_t position;
    /* The box slots shown in order: the party, then the storage boxes that hold creatures. */
    uint8_t list[EXCHANGE_BOX_SLOTS];
    uint8_t pad2[4];
    LabCycler paging;
    int32_t combineCache;
    int32_t inputOn;
    LabTween cursorPulse;
    LabTween tabPulse;
    int32_t marking;
    int32_t pagingAllowed;
    int32_t windowFlag;
    /* Widths and places of the box list's parts by language. */
    int16_t leftFrameWidth, rightFrameX, rightFrameWidth, partyTabWidth, firstSeparatorX, firstTabX;
    int16_t nameBarX, nameBarWidth, rightArrowX, firstNumberX, badgeX, nameX;
} ExchangeBoxView;

extern ExchangeBoxView* gExchangeBoxView;

/* Species 252, or a first move that is empty or invalid, or an invalid later move before the first
 * empty one (invalid: 165 and 252..255). */
int32_t Exchange_IsInvalidRecord(const MonRecord* mon);
/* The swap would leave a party without a creature that is neither an egg nor at 0 HP. */
int32_t Exchange_WouldStrandParty(void);
void Exchange_LoadBoxIcons(int32_t boxSlot);
void Exchange_Refuse(int32_t message);
void Exchange_BoxViewOpened(void);
void Exchange_BoxViewInput(void);
void Exchange_BoxViewClosed(void);
void Exchange_BoxViewDraw(void);
void Exchange_OpenPanel(MonRecord* mon);
void Exchange_PanelOpened(void);
void Exchange_PanelRefresh(void);
void Exchange_PanelClosed(void);
/* The picture of the other side's game in the cross-generation notice (1..6: 5, 4, 1, 7, 3, 6;
 * else 2). */
int32_t Exchange_GamePicture(int32_t gameId);

#ifdef __cplusplus
}

static_assert(offsetof(ExchangeBoxView, boxStatic) == 16 && offsetof(ExchangeBoxView, side) == 18 &&
                  offsetof(ExchangeBoxView, column) == 20 && offsetof(ExchangeBoxView, front) == 24 &&
                  offsetof(ExchangeBoxView, icons) == 32 && offsetof(ExchangeBoxView, images) == 48 &&
                  offsetof(ExchangeBoxView, capacity) == 80 && offsetof(ExchangeBoxView, position) == 84 &&
                  offsetof(ExchangeBoxView, list) == 85 && offsetof(ExchangeBoxView, paging) == 104,
              "the box view's record");
#endif
