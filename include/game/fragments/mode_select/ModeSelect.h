#pragma once

/* The mode selection hub, overlay "fragment25": the game's modes as picture nodes, a three-armed
 * orbiting cursor moved between them with the D-pad, a progress tier notice and an unlock
 * celebration. Game's main thread only, inside the frame loop.
 *
 *   1. the overlay's data (zero until lifted)
 *   2. progress flags and tier
 *   3. the orbiting cursor
 *   4. mode items and the navigation grid
 *   5. entry, frames and the celebration */

#include "game/graphics/UiNodes.h"

#include "port/runtime/GameTables.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. The overlay's data ------------------------------------------------------------------- */

#define MODE_SELECT_NAME "fragment25"
#define MODE_SELECT_CONSOLE_BASE 0x82100000u
#define MODE_SELECT_ARMS 3
#define MODE_SELECT_TRAIL_POINTS 4

typedef struct ModeSelectData {
    /* The cursor's parameters. */
    float speedBoost;
    float baseAngle;
    float slowDownDistance;
    float onCircleTolerance;
    float turnFactor;
    /* Cursor scale per leaving frame: after a choice, after B. */
    float scaleChosen;
    float scaleBack;
    /* A re-sort swaps two arms only past this squared-distance margin. */
    float sortMargin;
    /* Angle wrap: above upperBound subtract upperPeriod, below lowerBound add lowerPeriod. */
    float upperBound;
    float upperPeriod;
    float lowerBound;
    float lowerPeriod;
    /* Up, down, left, right, tested against the pressed bits. */
    uint32_t directionMasks[4];
    /* Both colours of a window whose colour node is missing, R first. */
    uint8_t windowColour[4];
} ModeSelectData;

extern ModeSelectData gModeSelectData;
/* The nodes active only while the hub is interactive, ended by "_END" (null until lifted). */
extern const uint32_t* gModeSelectInteractiveNodes;

/* ---- 2. Progress flags and tier -------------------------------------------------------------- */

/* The working copy of the progress data: counters, the player entry of the round, unlock flags. */
typedef struct ModeSelectProgress {
    uint8_t counters[8];
    uint8_t playerEntry[24];
    uint8_t unlockFlags[16];
} ModeSelectProgress;

typedef struct ModeSelectFlags {
    int32_t roundFlag;
    int32_t entryByte11;
    int32_t entryByte10;
    int32_t extendedLayout;
    int32_t celebrating;
    /* 0 none, else the tier 1 or 2 to present. */
    uint8_t tierToPresent;
} ModeSelectFlags;

/* The round whose player entry the progress holds: bit 0 of byte 2 of the unlock flags. */
int32_t ModeSelect_RoundOf(const ModeSelectProgress* progress);
/* Computes the flags and applies the tier to the counters; `entryComplete` is whether player entry
 * 0 is complete, `level` the player entry level 0..4. Marks byte 11 of the entry when celebrating. */
ModeSelectFlags ModeSelect_ApplyProgress(ModeSelectProgress* progress, int32_t entryComplete,
                                         int32_t level);

/* ---- 3. The orbiting cursor ------------------------------------------------------------------ */

typedef struct OrbitArm {
    float heading;
    float points[MODE_SELECT_TRAIL_POINTS][2];
    uint32_t head;
    float turnFactor;
} OrbitArm;

typedef struct OrbitCursor {
    OrbitArm arms[MODE_SELECT_ARMS];
    /* Processing and drawing order: indices into arms. */
    int32_t order[MODE_SELECT_ARMS];
    float speedBoost;
    float baseAngle;
    float slowDownDistance;
    float onCircleTolerance;
} OrbitCursor;

float ModeSelect_WrapAngle(float angle);
/* The angle whose sine is x and whose cosine is y. */
float ModeSelect_Direction(float x, float y);
/* From the overlay's data; the arms at headings pi/2 + k * 2pi/3 on a circle of radius 100
 * centred on (100, 100). */
void OrbitCursor_Init(OrbitCursor* cursor);
/* Every arm's four points on the circle of radius r centred on (cx, cy), the head last. */
void OrbitCursor_PlaceOnCircle(OrbitCursor* cursor, float cx, float cy, float r);
void OrbitArm_Step(OrbitArm* arm, float tx, float ty, float length);
/* One frame toward the circle of radius r centred on (cx, cy). */
void OrbitCursor_Step(OrbitCursor* cursor, float cx, float cy, float r);

/* ---- 4. Mode items and the navigation grid --------------------------------------------------- */

#define MODE_ITEM_BYTES 52
#define MODE_ITEM_TABLES 8
#define MODE_SELECT_MAX_ITEMS 32

/* One entry of the overlay's item tables, read from console byte order. */
typedef struct ModeItem {
    uint32_t pictureNode;
    uint32_t textNode;
    int32_t value;
    uint32_t unused;
    int16_t nameText;
    int16_t nameExtra;
    uint32_t descriptionText;
    int16_t pictureGroup;
    int16_t pictureIndex;
    /* Up, down, left, right: the picture node names of the neighbour items. */
    uint32_t neighbours[4];
    float anchorX;
    float anchorY;
} ModeItem;

/* The overlay's eight item tables in console byte order, each ended by an entry whose first word
 * is 0 (null until lifted). */
extern const uint8_t* gModeItemTables[MODE_ITEM_TABLES];
extern size_t gModeItemTableBytes[MODE_ITEM_TABLES];

/* Round flag x 4 + extended layout x 2 + entry byte 11. */
int32_t ModeSelect_TableIndex(const ModeSelectFlags* flags);
/* The entries before the end marker (or the table's end), at most `capacity`. */
int32_t ModeSelect_ReadItems(const uint8_t* table, size_t bytes, ModeItem* out, int32_t capacity);
/* The normal layout's second entry at tier 1 or 2. */
void ModeSelect_ApplyTier(ModeItem* items, int32_t count, int32_t tier);

typedef struct ModeNavSlot {
    UiImageNode* picture;
    UiTextNode* text;
    const ModeItem* item;
    /* Up, down, left, right. */
    struct ModeNavSlot* neighbours[4];
} ModeNavSlot;

typedef struct ModeNav {
    ModeNavSlot slots[MODE_SELECT_MAX_ITEMS];
    ModeNavSlot* current;
    int32_t count;
} ModeNav;

/* Slots for the items over the tree; the current slot carries `initialValue`, else the first
 * (none without items). Picture nodes get draw mode 17. */
void ModeNav_Build(ModeNav* nav, UiNode* tree, const ModeItem* items, int32_t count,
                   int32_t initialValue);
/* Moves by the first direction mask among `pressed` whose neighbour exists; 1 when it moved. */
int32_t ModeNav_Move(ModeNav* nav, uint32_t pressed);

/* ---- 5. Entry, frames and the celebration --------------------------------------------------- */

#define MODE_SELECT_ROM_START 0x15A040u
#define MODE_SELECT_ROM_END 0x15E8B0u
#define MODE_SELECT_STATE_DONE 3
/* The celebration rebuilds the hub past this frame and ends at the second. */
#define MODE_SELECT_CELEBRATION_REBUILD 79
#define MODE_SELECT_CELEBRATION_END 160

typedef struct ModeSelectScreen {
    OrbitCursor cursor;
    int32_t result;
    float cursorScale;
    void* background;
    void* layout;
    UiNode* tree;
    /* The bound "slif" and "name" text nodes and the "n_wi" name window; null when missing. */
    UiTextNode* descriptionNode;
    UiTextNode* nameNode;
    UiNode* nameWindow;
    /* The "s_wi" description window and the "wi_c" text node holding its colours. */
    UiNode* descriptionWindow;
    UiTextNode* windowColours;
    ModeItem items[MODE_SELECT_MAX_ITEMS];
    int32_t itemCount;
    ModeNav nav;
    int32_t state;
    ModeSelectFlags flags;
    int32_t tier;
    uint8_t celebrationFrame;
    ModeSelectProgress snapshot;
    ModeSelectProgress working;
} ModeSelectScreen;

extern ModeSelectScreen gModeSelect;
extern const FragmentRegistryEntry gModeSelectFragment;

/* The value of the chosen mode, or 0 after B. */
uint32_t ModeSelect_Main(uint32_t initialValue, void* pointer);
/* Writes bank 3 when the working copy differs from the snapshot; 1 when it wrote. */
int32_t ModeSelect_StoreProgress(ModeSelectScreen* screen);
void ModeSelect_BuildHub(ModeSelectScreen* screen, int32_t value);
/* Reads the pads, then steps with controller 1's newly pressed buttons. */
void ModeSelect_Update(ModeSelectScreen* screen);
void ModeSelect_Step(ModeSelectScreen* screen, uint16_t pressed);
/* One frame: background, tree with the windows, celebration picture and cursor. */
void ModeSelect_Draw(ModeSelectScreen* screen);
/* Finds the hub's bound nodes in the built tree. */
void ModeSelect_BindNodes(ModeSelectScreen* screen);
/* Before each draw: the current item's name and description texts and the name window's width. */
void ModeSelect_SetTexts(ModeSelectScreen* screen);
/* A window over (x, y, w, h): a panel inset by 8 tinted with the node's two colours (the default
 * colour without a node), then the frame of corner pieces. */
void ModeSelect_DrawWindow(int32_t x, int32_t y, int32_t w, int32_t h, const UiTextNode* colours);
/* The draw callback of "n_wi" (value 0: the current item's text node gives the colours) and of
 * "s_wi" (value 1: the "wi_c" node does). */
void ModeSelect_WindowCallback(int32_t event, UiNode* node);
void ModeSelect_ResetForTests(void);

#ifdef __cplusplus
}
#endif
