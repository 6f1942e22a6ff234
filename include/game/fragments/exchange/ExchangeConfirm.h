#pragma once

/* The exchange's confirm screen, the swap of the two picked creatures, their arrival on the new
 * cartridge (where they may evolve) and the save screen that writes both cartridges back. */

#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/lab_library/LabWidgets.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Sub-states of the confirm and save screens (the flow's confirmState). */
enum {
    EXCHANGE_CONFIRM_IDLE = 0,
    EXCHANGE_CONFIRM_MENU = 1,
    EXCHANGE_CONFIRM_WAIT = 2,
    EXCHANGE_CONFIRM_WRITING = 3,
};

#define EXCHANGE_MAIL_BYTES 118

typedef struct ExchangeConfirm {
    LabWidgetSlot* slots[6];
    /* 0 the confirm screen, 1 the save screen. */
    uint32_t mode;
    uint8_t option;
    uint8_t pad0;
    int16_t wait;
    /* 1 until the first write step has run. */
    uint32_t streamsPending;
    int16_t blocksDone;
    int16_t stored;
    /* 0 none, 1 checking the cartridge, 2 resuming. */
    int16_t retry;
    int16_t retryTimer;
    /* The Lab message box's mode, -1 none. */
    int16_t notice;
    uint16_t cursorPhase;
    uint16_t arrowPhase;
    int16_t menuX;
} ExchangeConfirm;

extern ExchangeConfirm* gExchangeConfirm;

/* The arrival under way: its side and what the evolution view answered (0: no evolution). */
typedef struct ExchangeArrival {
    int32_t side;
    MonRecord* record;
    int32_t evolvesInto;
} ExchangeArrival;

extern ExchangeArrival gExchangeArrival;

void Exchange_ConfirmOpened(void);
void Exchange_ConfirmUpdate(void);
void Exchange_ConfirmDraw(void);
void Exchange_CloseConfirm(void);
/* 1 when both cartridges are stored; 0 after a failed transfer (it resumes from there). */
int32_t Exchange_SaveStep(void);
/* The two 118-byte mail entries change places; a side whose party gave a creature for a box
 * creature gets an empty one. Only when a second-generation side, a party pick and mail on a
 * received creature are all there. 1, or 0 when a mailbox could not be read or did not take the
 * whole list (nothing changed when it could not be read). */
int32_t Exchange_SwapPartyMail(void);
/* Whether the party mail changes places in this exchange: a second-generation cartridge on one
 * side at least, a side that picked from its party and a received creature holding mail. */
int32_t Exchange_PartyMailMoves(void);
/* The friendship a received creature gets on the receiving cartridge. */
uint8_t Exchange_FriendshipOnArrival(const MonRecord* mon, int32_t receivingGameId);
void Exchange_ArrivalOpened(void);
void Exchange_ArrivalChanged(void);
void Exchange_ArrivalClosed(void);

#ifdef __cplusplus
}

static_assert(offsetof(ExchangeConfirm, mode) == 48 && offsetof(ExchangeConfirm, wait) == 54 &&
                  offsetof(ExchangeConfirm, streamsPending) == 56 && offsetof(ExchangeConfirm, blocksDone) == 60 &&
                  offsetof(ExchangeConfirm, retry) == 64 && offsetof(ExchangeConfirm, notice) == 68,
              "the confirm screen's record");
#endif
