#pragma once

/* The exchange screen: one creature swapped between the Lab's cartridge (side 0) and a second
 * cartridge chosen on the screen (side 1). Its frame, its shared records and its main state
 * machine; the sub-screens open from here and report back through the records. */

#include "game/graphics/Images.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXCHANGE_NAME "fragment34"
#define EXCHANGE_CONSOLE_BASE 0x88500000u
/* The Lab screen the overlay hands over to: the front screen. */
#define EXCHANGE_NEXT_SCREEN 7
#define EXCHANGE_BOX_SLOTS 15
#define EXCHANGE_BOX_CAPACITY 30
#define EXCHANGE_ICON_BYTES 3200
#define EXCHANGE_NO_PORT 255

typedef struct ExchangeBox {
    uint8_t count;
    uint8_t pad[3];
    MonRecord mons[EXCHANGE_BOX_CAPACITY];
    /* Game text. */
    char name[32];
} ExchangeBox;

typedef struct ExchangeSide {
    uint8_t port;
    uint8_t picked;
    uint8_t pad0[6];
    /* 40 x 40, 16-bit, row by row. */
    uint8_t icon[EXCHANGE_ICON_BYTES];
    /* Index within the box slot, then the box slot (0 the party). */
    uint8_t pickedIndex;
    uint8_t pickedBox;
    uint8_t pad1[2];
    ExchangeBox boxes[EXCHANGE_BOX_SLOTS];
    /* The species this side received, as it arrived. */
    uint8_t arrivedSpecies;
    uint8_t pad2[7];
} ExchangeSide;

typedef struct ExchangePortInfo {
    uint8_t loadState;
    uint8_t gameId;
    uint8_t savedAtAllowedPlace;
    uint8_t gen2Flag;
    uint16_t trainerId;
    /* Game text. */
    char trainerName[14];
} ExchangePortInfo;

/* Main states. */
enum {
    EXCHANGE_FADING_IN = 0,
    EXCHANGE_TITLE = 1,
    EXCHANGE_CHOOSER_CLOSED = 2,
    EXCHANGE_AWAIT_SCENE = 3,
    EXCHANGE_BOX_VIEW_CLOSED = 4,
    EXCHANGE_CONFIRM_CLOSED = 5,
    EXCHANGE_SAVE_CLOSED = 6,
    EXCHANGE_LEAVING = 7,
    /* The save screen found no room for a second: A tries again, B leaves with nothing written. */
    EXCHANGE_SAVE_NO_ROOM = 8,
};

/* What the confirm and save screens write back. */
#define EXCHANGE_SAVE_AGAIN 1

typedef struct ExchangeFlow {
    uint32_t mainState;
    /* The cue main state 3 waits on. */
    uint32_t cue;
    uint8_t currentSide;
    /* The port whose save parts were loaded for side 1; -1 while none was. */
    int8_t loadedPartner;
    /* Side 0's port and the partner's (255 while none is chosen). */
    uint8_t sidePorts[2];
    uint8_t confirmResult;
    uint8_t saveChoice;
    /* The confirm and save screens' sub-state; 3 while the save screen writes to the cartridges. */
    uint8_t confirmState;
    uint32_t frameCounter;
    /* Frames in a row the save screen found no room to open. */
    uint32_t saveOpenTries;
} ExchangeFlow;

extern ExchangeSide gExchangeSides[2];
extern ExchangePortInfo gExchangePorts[4];
extern ExchangeFlow gExchange;
/* Set when the partner is chosen: exactly one of the two cartridges is of the first generation. */
extern int32_t Exchange_CrossGeneration;
/* The images Exchange_Init loads for the Lab library and the sub-screens, in this order: 16/1 (the
 * frame tile), 16/0, 17/0 (the window background), 50/0, 50/1, 51/6, 51/3, 51/4, 51/5, 191/5, 191/4. */
#define EXCHANGE_IMAGES 11
extern ImageRecord* gExchangeImages[EXCHANGE_IMAGES];
extern const FragmentRegistryEntry gExchangeFragment;

/* The overlay's entry; both arguments are ignored. Always EXCHANGE_NEXT_SCREEN. */
uint32_t Exchange_Main(uint32_t argument, void* pointer);
void Exchange_Init(void);
void Exchange_Run(void);
/* The fade's length: frames per second x 0.3 x 0.5, truncated. */
int32_t Exchange_FadeFrames(void);
void Exchange_DrawFrame(void);
/* One step of the main state machine; 0 ends the loop. */
int32_t Exchange_Step(void);
void Exchange_OpenSide(void);
void Exchange_Leave(void);
uint8_t Exchange_GetSidePort(int32_t side);
MonRecord* Exchange_GetPickedRecord(int32_t side);

/* The sub-screens. Each clears gLabInputEnabled while it is open and sets it again as it closes. */
/* The partner chooser: on closing, side port 1 holds the partner's port (255 when backed out). */
void Exchange_OpenChooser(void);
/* The cartridge models and figures of the chooser. */
void Exchange_BuildFigures(void);
/* A side's box view: it stores the port, clears the pick and reloads the side's boxes. */
void Exchange_OpenBoxView(int32_t side, int32_t port);
/* The confirm screen (mode 0: confirm result) or the save screen (mode 1: save choice). */
void Exchange_OpenConfirm(int32_t mode);
void Exchange_SwapPicked(void);
/* The arrival of the creature side `side` receives. */
void Exchange_Arrive(int32_t side);

/* Tests only: every record of the exchange and its sub-screens zero, the pointers into a screen's
 * memory (the chooser's record, the box view, the confirm screen) cleared, the data tables zero. */
void Exchange_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(MonRecord) == 88, "a creature record");
static_assert(sizeof(ExchangeBox) == 2676 && offsetof(ExchangeBox, name) == 2644, "a box slot");
static_assert(offsetof(ExchangeSide, icon) == 8 && offsetof(ExchangeSide, pickedIndex) == 3208 &&
                  offsetof(ExchangeSide, pickedBox) == 3209 && offsetof(ExchangeSide, boxes) == 3212 &&
                  offsetof(ExchangeSide, arrivedSpecies) == 43352 && sizeof(ExchangeSide) == 43360,
              "a side");
static_assert(sizeof(ExchangePortInfo) == 20 && offsetof(ExchangePortInfo, trainerName) == 6, "a port's card");
#endif
