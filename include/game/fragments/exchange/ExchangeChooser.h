#pragma once

/* The exchange's partner chooser: side 0's cartridge as a figure in the top panel, the other
 * ports' cartridges as figures in a row below, the one pointed at chosen with A and confirmed
 * with a yes/no question. Cartridges not ready for an exchange are dimmed and refused. */

#include "game/fragments/exchange/Exchange.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/fragments/lab_library/LabWidgets.h"
#include "game/graphics/Objects.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Figure states. */
enum {
    EXCHANGE_FIGURE_HIDDEN = 0,
    EXCHANGE_FIGURE_RESTING = 1,
    EXCHANGE_FIGURE_APPEARING = 2,
    EXCHANGE_FIGURE_WOBBLING = 3,
    EXCHANGE_FIGURE_MOVING = 4,
    EXCHANGE_FIGURE_FADING = 5,
    EXCHANGE_FIGURE_SHRINKING = 6,
};

#define EXCHANGE_FIGURES 4

typedef struct ExchangeCartFigure {
    uint32_t state;
    /* -1: no figure. */
    int16_t port;
    uint8_t pad0[2];
    /* The readiness class: 0 ready, 1..4 refused with message (52, 8 + class), -1 none. */
    int32_t klass;
    int16_t x, y;
    int16_t restX;
    uint16_t phase1, phase2;
    int16_t frames;
    int16_t roll;
    uint16_t alpha;
    float scaleX, scaleY, scaleZ;
    SceneObject object;
    int16_t label;
} ExchangeCartFigure;

typedef struct ExchangeChooser {
    uint8_t pad0[16];
    LabTween pulse;
    int32_t inputOn;
    /* Set by a message window as it closes. */
    int32_t windowFlag;
    uint8_t pad1[4];
    LabWidgetSlot* slots[4];
} ExchangeChooser;

/* Chooser phases. */
enum {
    EXCHANGE_CHOOSER_CLOSED_PHASE = 0,
    EXCHANGE_CHOOSING = 1,
    EXCHANGE_MOVING = 2,
    EXCHANGE_CONFIRMING = 3,
};

typedef struct ExchangeChooserState {
    uint32_t phase;
    int16_t phaseTimer;
    /* Candidate 0..2, or -1 for none. */
    int8_t cursor;
    /* 0 yes, 1 no. */
    int8_t option;
    uint8_t figureCount;
    uint16_t arrowPhase, cursorPhase;
    SceneNode* root;
    SceneNode* model;
    ExchangeChooser* record;
} ExchangeChooserState;

/* The overlay's data the chooser reads, as console addresses (zero until the data image is
 * lifted): the figures' root group and the cartridge model geo lists, the four big-endian u16
 * wobble speeds and the window display list. */
typedef struct ExchangeChooserData {
    uint32_t rootList;
    uint32_t modelList;
    uint32_t wobbleSpeeds;
    uint32_t windowList;
} ExchangeChooserData;

extern ExchangeCartFigure gExchangeFigures[EXCHANGE_FIGURES];
extern ExchangeChooserState gExchangeChooser;
extern ExchangeChooserData gExchangeChooserData;

/* The readiness class of a port by its card; -1 for no usable cartridge. */
int32_t Exchange_ClassOf(const ExchangePortInfo* info);
/* The label picture of a figure: 3 for class 1, else by the game id (1..6: 6, 5, 1, 8, 4, 7; else 2). */
int16_t Exchange_LabelPicture(int32_t klass, int32_t gameId);
void Exchange_ReadPorts(void);
void Exchange_SetUpFigures(void);
void Exchange_LayOutFigures(void);
void Exchange_ChooserUpdate(void);
void Exchange_ChooserInput(void);
void Exchange_AnimateFigures(void);
void Exchange_ConfirmPartnerInput(void);
void Exchange_ConfirmPartnerDraw(void);
void Exchange_ConfirmPartnerClosed(void);
void Exchange_ChooserDraw(void);
int32_t Exchange_DrawFigureLabel(int32_t event, SceneNode* node);

/* The figure model's layout names Exchange_DrawFigureLabel by console address. That address and the
 * overlay's ROM offset are data, zero until lifted; Exchange_BindCodeAddresses makes the entry of
 * the program's code-address table from them. */
#define EXCHANGE_CODE_ADDRESSES 1
extern uint32_t gExchangeRomStart;
extern uint32_t gExchangeCallbackAddresses[EXCHANGE_CODE_ADDRESSES];
extern CodeAddressEntry gExchangeCodeAddresses[EXCHANGE_CODE_ADDRESSES];
void Exchange_BindCodeAddresses(void);

#ifdef __cplusplus
}

static_assert(offsetof(ExchangeCartFigure, port) == 4 && offsetof(ExchangeCartFigure, klass) == 8 &&
                  offsetof(ExchangeCartFigure, restX) == 16 && offsetof(ExchangeCartFigure, frames) == 22 &&
                  offsetof(ExchangeCartFigure, alpha) == 26 && offsetof(ExchangeCartFigure, scaleZ) == 36 &&
                  offsetof(ExchangeCartFigure, object) == 40,
              "a cartridge figure");
static_assert(sizeof(ExchangeChooser) == 72 && offsetof(ExchangeChooser, pulse) == 16 &&
                  offsetof(ExchangeChooser, inputOn) == 28 && offsetof(ExchangeChooser, slots) == 40,
              "the chooser's record");
#endif
