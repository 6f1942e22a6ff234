#pragma once

/* The battle record editor, overlay "fragment84" (debug item 12): a battle record of the cartridge
 * image given a title, a display text and a computer-opponent record per side, and saved into the
 * game's own save (record kind 25, then the only battle record there) and the cartridge image; the
 * handheld cartridge in port 1 can be prepared as a record cartridge. Game main thread only. */

#include "game/core/MatchSession.h"
#include "game/core/Pads.h"

#include "port/runtime/GameRecords.h"
#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BATTLE_RECORD_EDITOR_NAME "fragment84"
#define BATTLE_RECORD_EDITOR_CONSOLE_BASE 0x8FC00000u
#define BATTLE_RECORD_EDITOR_ROM_START 0x42F160u
#define BATTLE_RECORD_EDITOR_ROM_END 0x4320C0u

/* The record's place in the cartridge image. */
#define BATTLE_RECORD_IMAGE_START 0x3FEF000u
#define BATTLE_RECORD_IMAGE_END 0x3FEF490u
#define BATTLE_RECORD_SIZE 1168
#define BATTLE_RECORD_PRESENT 1059
#define BATTLE_RECORD_TITLE 1128
#define BATTLE_RECORD_MARK 1164
#define BATTLE_RECORD_CHECKSUM 1166
#define BATTLE_RECORD_MARK_VALUE 0x3350u
#define BATTLE_RECORD_KIND 25

#define BATTLE_RECORD_EDITOR_ITEMS 9
#define BATTLE_RECORD_KEY_ROWS 14
#define BATTLE_RECORD_KEY_COLUMNS 15
#define BATTLE_RECORD_KEY_END 0x5E
#define BATTLE_RECORD_KEY_VOICED 0x212B
#define BATTLE_RECORD_KEY_SEMI_VOICED 0x212C
#define BATTLE_RECORD_TITLE_LIMIT 31
#define BATTLE_RECORD_SIDE_LIMIT 21

/* The console addresses the items may name: the title, each side's opponent-record number and
 * display text, at their places in the tool's state, which follows the overlay's image. An item
 * naming any other address stays inert. */
#define BATTLE_RECORD_EDITOR_STATE_ADDRESS                                                                   \
    (BATTLE_RECORD_EDITOR_CONSOLE_BASE + (BATTLE_RECORD_EDITOR_ROM_END - BATTLE_RECORD_EDITOR_ROM_START))
#define BATTLE_RECORD_EDITOR_TITLE_ADDRESS (BATTLE_RECORD_EDITOR_STATE_ADDRESS + 3u)
#define BATTLE_RECORD_EDITOR_SIDE_ADDRESS(side) (BATTLE_RECORD_EDITOR_STATE_ADDRESS + 35u + 19776u * (side))
#define BATTLE_RECORD_EDITOR_NUMBER_ADDRESS(side) BATTLE_RECORD_EDITOR_SIDE_ADDRESS(side)
#define BATTLE_RECORD_EDITOR_TEXT_ADDRESS(side) (BATTLE_RECORD_EDITOR_SIDE_ADDRESS(side) + 13u)

enum {
    BATTLE_RECORD_BROWSE = 0,
    BATTLE_RECORD_NUMBER = 1,
    BATTLE_RECORD_TEXT = 2,
    BATTLE_RECORD_LEAVING = 3,
};

enum {
    BATTLE_ITEM_FORMAT_CART = 0,
    BATTLE_ITEM_SAVE = 1,
    BATTLE_ITEM_LOAD = 2,
    BATTLE_ITEM_LEAVE = 3,
    BATTLE_ITEM_TITLE = 4,
    BATTLE_ITEM_SIDE_TEXT = 5,
    BATTLE_ITEM_OPPONENT = 6,
};

/* 16 bytes as the overlay keeps them (in host order once lifted). */
typedef struct BattleRecordEditorItem {
    uint8_t kind;
    uint8_t message;
    uint8_t unused[2];
    int16_t x;
    int16_t y;
    /* Up, down, left, right. */
    uint8_t neighbours[4];
    uint32_t field;
} BattleRecordEditorItem;

typedef struct BattleRecordSide {
    uint8_t opponent;
    char trainerName[12];
    char text[22];
    uint8_t species[6];
    uint8_t iconSpecies[6];
    uint8_t icons[6][40 * 40 * 2];
    MonRecord members[6];
} BattleRecordSide;

typedef struct BattleRecordEditorState {
    uint8_t mode;
    uint8_t status;
    uint8_t item;
    char title[32];
    BattleRecordSide sides[2];
    struct {
        int16_t column;
        int16_t row;
        int16_t cursor;
        char text[32];
        uint16_t limit;
        int32_t lineBreaks;
    } entry;
    /* Port 1 was reserved by the set-up. */
    uint8_t portRequired;
} BattleRecordEditorState;
extern BattleRecordEditorState gBattleRecordEditor;
/* The record being prepared; kept from one run to the next. */
extern TeamPairRecord gBattleRecordEditorRecord;

/* The overlay's data from the cartridge image (zeros until a table set lifts them). */
typedef struct BattleRecordEditorData {
    BattleRecordEditorItem items[BATTLE_RECORD_EDITOR_ITEMS];
    /* Messages of group 75 for status codes 1..7. */
    uint8_t statusMessages[7];
    uint16_t keys[BATTLE_RECORD_KEY_ROWS][BATTLE_RECORD_KEY_COLUMNS];
    uint16_t voiced[40];
    uint16_t semiVoiced[10];
    int16_t sideX[2];
    /* While 0 the tool sees no buttons; without it, or without a leave item, it ends at once. */
    uint8_t inputSwitch;
    /* The record belongs to the record cartridge. */
    uint8_t bound;
} BattleRecordEditorData;
extern BattleRecordEditorData gBattleRecordEditorData;

uint32_t BattleRecordEditor_Main(uint32_t argument, void* pointer);
void BattleRecordEditor_Init(void);
/* The status rule; first match wins. */
uint8_t BattleRecordEditor_ComputeStatus(void);
void BattleRecordEditor_DecodeSides(void);
/* One frame's input of the mode: held, newly pressed and pressed-or-repeated buttons. */
void BattleRecordEditor_HandleInput(uint16_t held, uint16_t pressed, uint16_t repeated);
void BattleRecordEditor_Activate(void);
void BattleRecordEditor_EditNumber(uint16_t pressed, uint16_t repeated);
void BattleRecordEditor_OpenTextEntry(void);
void BattleRecordEditor_KeyboardInput(uint16_t held, uint16_t pressed, uint16_t repeated);
void BattleRecordEditor_InsertCode(uint16_t code);
void BattleRecordEditor_CommitText(void);
/* 1 when the record was saved (status 0 only). */
int32_t BattleRecordEditor_Save(void);
void BattleRecordEditor_LoadFromImage(void);
/* (Σ bytes 0..1163 + 131) mod 65,536. */
uint16_t BattleRecordEditor_Checksum(const uint8_t* record);
/* The field an item edits, or null when its address is none of the five the tool has. */
uint8_t* BattleRecordEditor_FieldOf(const BattleRecordEditorItem* item, uint32_t* size);
void BattleRecordEditor_Draw(void);

extern const FragmentRegistryEntry gBattleRecordEditorFragment;

#ifdef __cplusplus
}

static_assert(sizeof(BattleRecordEditorItem) == 16, "an item of the battle record editor");
#endif
