#pragma once

/* The battle order selection, overlay "fragment12": before each battle every player of it picks,
 * with one button per member, which members of his team battle and in which order; computer
 * players (and everybody in a replay) pick on their own. Each side's picks drop tokens into its
 * column. When all have confirmed, the picks go into the two sides of the battle set-up, a
 * computer-steered side is reordered by the computer order choice, and the record is filled.
 * Game's main thread only.
 *
 *   1. placement and records
 *   2. the entry, the loop and the hand-over
 *   3. the cards and their prompts
 *   4. the columns
 *   5. drawing
 *
 * The OrderRecord's fields under the names the selection gives them: flagWord = the double battle,
 * roundValues = the two side pictures (group, index each), isAcademy = START may quit, teamPair =
 * the record, fromTeamPair = the replay, slotValues = the per-position values. */

#include "game/core/MatchSession.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/Images.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Placement and records ----------------------------------------------------------------- */

#define ORDER_SELECT_NAME "fragment12"
#define ORDER_SELECT_ROM_START 0xE5310u
#define ORDER_SELECT_ROM_END 0xEE080u
extern const FragmentRegistryEntry gOrderSelectFragment;

#define ORDER_CARDS 4
#define ORDER_MEMBERS 6
#define ORDER_RING 128
#define ORDER_MODEL_BYTES 3200
#define ORDER_PICTURE_BYTES 8200
#define ORDER_DEFAULT_LEVEL_CAP 600
#define ORDER_OPEN_TIME 16.0f

enum {
    ORDER_CARD_CLOSED = 0,
    ORDER_CARD_OPENING = 1,
    ORDER_CARD_PICKING = 2,
    ORDER_CARD_CONFIRMING = 3,
    ORDER_CARD_OVER_CAP = 4,
    ORDER_CARD_WAITING = 5,
    ORDER_CARD_CLOSING = 6,
    ORDER_CARD_DONE = 7,
};

enum {
    ORDER_PROMPT_CLOSED = 0,
    ORDER_PROMPT_OPENING = 1,
    ORDER_PROMPT_OPEN = 2,
    ORDER_PROMPT_CLOSING = 3,
    ORDER_PROMPT_ANSWERED = 4,
};

enum {
    ORDER_PROMPT_CONFIRM_LARGE = 0,
    ORDER_PROMPT_CONFIRM_SMALL = 1,
    ORDER_PROMPT_WAITING = 2,
    ORDER_PROMPT_OVER_CAP_LARGE = 3,
    ORDER_PROMPT_OVER_CAP_SMALL = 4,
    ORDER_PROMPT_NONE = 255,
};

enum {
    ORDER_COLUMN_HIDDEN = 0,
    ORDER_COLUMN_SLIDING_IN = 1,
    ORDER_COLUMN_OPEN = 2,
    ORDER_COLUMN_SLIDING_OUT = 3,
};

typedef struct OrderToken {
    /* The positions of the last 128 sub-steps; the current one at the column's ring index. */
    float position[ORDER_RING];
    /* Positive away from the inner end. */
    float velocity;
    /* The picking player's controller; -1 a free slot. */
    int16_t owner;
    uint8_t member;
} OrderToken;

typedef struct OrderVanishingToken {
    float position;
    /* 400 when it starts, shrinking by the sub-step count. */
    float timer;
    int16_t owner;
} OrderVanishingToken;

struct OrderCard;

typedef struct OrderColumn {
    struct OrderCard* card[2];
    OrderToken token[ORDER_MEMBERS];
    OrderVanishingToken vanishing[ORDER_MEMBERS];
    /* The strongest collision of this frame, velocity x 100. */
    float impact;
    float floor;
    uint8_t ring;
    float timer;
    uint8_t state;
    uint8_t totalPicks;
    int32_t side;
    /* The pips' pulse, advanced by the frame step and wrapped at 75. */
    float pulsePhase;
} OrderColumn;

typedef struct OrderPrompt {
    int32_t argument;
    float timer;
    float cursorPhase;
    uint8_t state;
    uint8_t position;
    uint8_t type;
    /* The card's player byte, 0xFF in a replay; negative = automatic. */
    int8_t controller;
    /* 0 first choice, 1 second; 254 none. */
    int8_t cursor;
    int8_t autoDelay;
    /* 1 in the double-battle layout. */
    int32_t layout;
} OrderPrompt;

typedef struct OrderCard {
    float timer;
    uint16_t levelCap;
    uint8_t state;
    uint8_t controller;
    /* The pad read: 0..3; negative = automatic. */
    int8_t player;
    uint8_t position;
    int8_t picks[ORDER_MEMBERS];
    int8_t shown;
    int8_t autoDelay;
    uint8_t picksNeeded;
    int32_t twoPanel;
    int32_t peek;
    int32_t quitAllowed;
    int32_t quitRequest;
    OrderPrompt prompt;
    OrderColumn* column;
    uint8_t model[ORDER_MEMBERS][ORDER_MODEL_BYTES];
    MonRecord members[ORDER_MEMBERS];
    uint8_t name[16];
    void* picture;
    int32_t replay;
} OrderCard;

typedef struct OrderSelectState {
    OrderColumn column[2];
    OrderCard card[ORDER_CARDS];
    OrderRecord* request;
    uint8_t picture[2][ORDER_PICTURE_BYTES];
    int32_t active[ORDER_CARDS];
    int32_t finished;
    int32_t cancelled;
} OrderSelectState;

extern OrderSelectState gOrderSelectState;

/* The kept images (null until loaded): the text's inline image, the footer buttons, the token of
 * each controller, the column caps, the pick pip and the players labels (index 0 the pip), the strip,
 * and the member buttons by member. */
typedef struct OrderSelectImages {
    ImageRecord* inlineImage;
    ImageRecord* footerButtons[2];
    ImageRecord* tokens[4];
    ImageRecord* caps[2];
    ImageRecord* pipAndLabels[12];
    ImageRecord* strip;
    ImageRecord* memberButtons[ORDER_MEMBERS];
} OrderSelectImages;
extern OrderSelectImages gOrderSelectImages;

/* ---- 2. Entry, loop and hand-over --------------------------------------------------------------- */

/* The overlay's entry: the argument is ignored, the pointer is the OrderRecord; 1 chosen, 0 quit. */
uint32_t OrderSel_Entry(uint32_t argument, void* pointer);
int32_t OrderSel_Run(OrderRecord* request);
/* The screen picture's entry of asset 8. */
int32_t OrderSel_SelectBackground(const OrderRecord* request);
void OrderSel_Init(OrderSelectState* state, OrderRecord* request);
void OrderSel_OpenAll(OrderSelectState* state);
void OrderSel_Loop(OrderSelectState* state);
void OrderSel_Update(OrderSelectState* state, UiDirtyRectList* list);
void OrderSel_Draw(OrderSelectState* state, UiDirtyRectList* list);
void OrderSel_DrawFrame(OrderSelectState* state, UiDirtyRectList* list);
void OrderSel_DrawFooter(int32_t sixPicks, int32_t quit);
void OrderSel_CloseAll(OrderSelectState* state);
/* 0 while a card is not done; then -1 when cancelled, else 1. */
int32_t OrderSel_CheckFinished(const OrderSelectState* state);
void OrderSel_HandOver(OrderSelectState* state);
/* The automatic players' controller: the lowest not named by a player byte, 0 when all are. */
int32_t OrderSel_AutoController(const uint8_t* players);
/* The footer's scroll position. */
int32_t OrderSel_GetFooterScroll(void);

/* ---- 3. Cards and prompts ------------------------------------------------------------------------ */

/* The member of a button combination (masked with 0xC00F), -1 for none. */
int32_t OrderCard_ButtonToMember(uint16_t buttons);
void OrderCard_Init(OrderCard* card, int32_t player, int32_t position, int32_t controller, int32_t picksWanted,
                    const MonRecord* team, OrderColumn* column, int32_t twoPanel, int32_t quitAllowed,
                    int32_t levelCap, const uint8_t* name, void* picture, int32_t replay);
/* One frame; whether the card's panel must be redrawn. */
int32_t OrderCard_Update(OrderCard* card, UiDirtyRectList* list);
/* The pad the card reads, or null when it plays on its own. */
const struct PadState* OrderCard_GetPad(const OrderCard* card);
void OrderCard_Draw(OrderCard* card, UiDirtyRectList* list);
/* The card's rectangles for the frame's list: its main panel, and with one player per side the
 * partner panel or the picture and name windows. */
void OrderCard_AddPlayerWindowRects(OrderCard* card, UiDirtyRectList* list, int32_t redraw);
/* 0 while unanswered; then once 1 first choice, 2 second, -1 cancelled. */
int32_t OrderPrompt_Ask(OrderPrompt* prompt, int32_t type, int32_t argument);
void OrderPrompt_Update(OrderPrompt* prompt, UiDirtyRectList* list);
void OrderPrompt_HandleInput(OrderPrompt* prompt);
void OrderPrompt_Draw(OrderPrompt* prompt, UiDirtyRectList* list);

/* ---- 4. Columns ------------------------------------------------------------------------------- */

void OrderColumn_Init(OrderColumn* column, int32_t side);
void OrderColumn_ResetStack(OrderColumn* column, float floor);
void OrderColumn_Register(OrderColumn* column, OrderCard* card);
void OrderColumn_DropToken(OrderColumn* column, int32_t owner, int32_t member);
void OrderColumn_Clear(OrderColumn* column);
void OrderColumn_Open(OrderColumn* column);
void OrderColumn_Close(OrderColumn* column);
/* Runs int(step x 6) sub-steps. */
void OrderColumn_Simulate(OrderColumn* column, float step);
void OrderColumn_Update(OrderColumn* column, UiDirtyRectList* list);
void OrderColumn_GetRect(const OrderColumn* column, UiRect* rect);
void OrderColumn_Draw(OrderColumn* column, UiDirtyRectList* list);
/* The players label for the mask of player bytes: image index 1..11 of group 63. */
int32_t OrderColumn_LabelImage(int32_t mask);

/* ---- 5. Drawing ------------------------------------------------------------------------------- */

#define ORDER_PANEL_WIDTH 261
#define ORDER_PANEL_HEIGHT 193

/* The gradient fills (top and bottom colour, four bytes each) of the prompt, picture and name
 * windows: game data, zeros until lifted. */
typedef struct OrderSelectColors {
    uint8_t promptTop[4];
    uint8_t promptBottom[4];
    uint8_t pictureTop[4];
    uint8_t pictureBottom[4];
    uint8_t nameTop[4];
    uint8_t nameBottom[4];
} OrderSelectColors;
extern OrderSelectColors gOrderSelectColors;

/* Message groups 17, 8, 12, 13 and 6 and the image groups of the kept images; the inline image set. */
void OrderSel_LoadAssets(void);
/* The place of a card's panel at position 0..3 (its own or its partner's) for the card's timer. */
void OrderSel_GetPanelPlace(const OrderCard* card, int32_t position, int32_t* x, int32_t* y);
/* The prompt's window at full size by its type, position and layout. */
void OrderPrompt_GetFullRect(const OrderPrompt* prompt, UiRect* rect);
/* The prompt's window as it grows about its centre, and the picture and name windows. */
void OrderPrompt_GetRect(const OrderPrompt* prompt, UiRect* rect);
void OrderSel_GetPictureWindow(const OrderCard* card, UiRect* rect);
void OrderSel_GetNameWindow(const OrderCard* card, UiRect* rect);
void OrderSel_DrawTeamGrid(const OrderCard* card, int32_t x, int32_t y);
void OrderSel_DrawMemberDetail(int32_t x, int32_t y, const MonRecord* member, const void* model);
void OrderSel_DrawPlayerWindows(OrderCard* card, UiDirtyRectList* list);
void OrderSel_DrawButtonGlyph(int32_t x, int32_t y, int32_t member);

/* Tests only: where the column's effect sounds go (null: the sound driver). */
void OrderColumn_SetEffectPlayerForTests(void (*play)(int32_t kind, int32_t side, int32_t argument));

#ifdef __cplusplus
}
#endif
