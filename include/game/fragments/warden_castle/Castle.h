#pragma once

/* The castle overlay ("fragment21"): the map screen of the castle mode. Three areas of leaders and
 * doors, the cursor moved between them, one-time announcements, the rules viewer and the chosen
 * battle handed back to the castle handler. Main thread only. */

#include "game/core/Fragments.h"
#include "game/core/MatchSession.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CASTLE_NAME "fragment21"
#define CASTLE_ROM_START 0x13FF80u
#define CASTLE_ROM_END 0x14A2C0u
#define CASTLE_CONSOLE_BASE 0x82500000u
#define CASTLE_MAX_LEADERS 10
#define CASTLE_FACES 8
#define CASTLE_AREAS 3
#define CASTLE_NO_NEIGHBOUR 255

/* Castle results: 0 leave, 1..20 the battle, 100 the final announcement shown. */
#define CASTLE_RESULT_CLEARED 100

enum {
    CASTLE_NEXT_RULES = 4,
    CASTLE_NEXT_END = 5,
};

enum {
    CASTLE_STATE_FADE_IN = 0,
    CASTLE_STATE_PAUSE = 1,
    CASTLE_STATE_MAP = 2,
    CASTLE_STATE_RULES = 3,
    CASTLE_STATE_DOOR = 4,
    CASTLE_STATE_CARDS = 5,
    CASTLE_STATE_EVENT = 6,
    CASTLE_STATE_BATTLE = 7,
    CASTLE_STATE_FADE_OUT = 8,
    CASTLE_STATE_DONE = 9,
};

/* Map input results besides k >= 1 (leader k - 1 chosen). */
enum {
    CASTLE_INPUT_NONE = 0,
    CASTLE_INPUT_LEAVE = -1,
    CASTLE_INPUT_RULES = -2,
    CASTLE_INPUT_WALK = -3,
    CASTLE_INPUT_EVENT = -4,
};

/* Announcement flags. */
#define CASTLE_EVENT_SHOWN 0x01
#define CASTLE_EVENT_REFRESH 0x02
#define CASTLE_EVENT_ADVANCE 0x04
#define CASTLE_EVENT_STOP_MUSIC 0x08
#define CASTLE_EVENT_RESTORE_SONG 0x10

enum {
    CASTLE_EVENT_NONE = 0,
    CASTLE_EVENT_OPENING = 1,
    CASTLE_EVENT_WAITING = 2,
    CASTLE_EVENT_CLOSING = 3,
};

typedef struct CastleLeader {
    uint32_t battle;
    /* Up, down, left, right; 255 none. */
    uint8_t neighbours[4];
    uint32_t iconNode;
    uint32_t markerNode;
    uint32_t badgeNode;
    uint32_t badgeNode2;
    uint32_t colourNode;
    uint32_t panelColourNode;
    /* -1 a leader, else the area a door leads to. */
    int16_t door;
    int16_t nameText;
    int16_t battleText;
    int16_t room;
    int16_t icon;
    int16_t litIcon;
    int16_t secondPanel;
    int16_t leaveEntry;
} CastleLeader;

/* Host layout of the overlay's area tables (72 bytes with 4-byte pointers in the data image). */
typedef struct CastleAreaTable {
    uint32_t music;
    uint32_t openCue;
    int16_t alwaysShowCards;
    int16_t backToArea;
    int16_t rulesAllowed;
    int16_t badgeMode;
    int16_t badgeScaled;
    int16_t iconsFromTable;
    int16_t panelBelowCards;
    int16_t slideFromLeft;
    int16_t count;
    int16_t tintBase;
    const CastleLeader* leaders;
    int16_t iconGroup;
    int16_t litIconGroup;
    uint16_t jumpButtons;
    int16_t jumpArea;
    uint32_t clipNode;
    uint32_t pictureNode;
    uint32_t pictureTextNode;
    uint32_t picture1Node;
    uint32_t picture2Node;
    uint32_t picture3Node;
    uint32_t pictureExtraNode;
    /* Bit 15 set: none. */
    uint16_t windowLayouts[2];
} CastleAreaTable;

/* The castle's view of the 24-byte player entry (words in host order like the rest of the save). */
typedef struct CastleProgress {
    uint8_t entry[24];
} CastleProgress;

#define CASTLE_PROGRESS_AREA1 0
#define CASTLE_PROGRESS_AREA3 2
#define CASTLE_PROGRESS_AREA2 4
#define CASTLE_PROGRESS_SEEN 12

typedef struct CastleEvent {
    uint16_t code;
    uint8_t flags;
    uint16_t kind;
    int16_t timer;
    uint16_t step;
    uint8_t alpha0;
    uint16_t alpha1;
    int16_t width;
    int16_t height;
    UiNode* trees[2];
    UiNode* labelNodes[2];
    UiNode* bandNodes[2];
    int16_t layoutPos[2][2];
    int16_t layoutWidth[2];
    int16_t layoutHeight[2];
    int16_t layoutInnerWidth[2];
    int16_t layoutInnerHeight[2];
} CastleEvent;

typedef struct CastleState {
    int16_t area;
    int16_t cursor;
    int16_t jumped;
    int16_t showMarkers;
    int16_t frozen;
    int16_t next;
    int16_t count;
    int16_t pauseTimer;
    int16_t pingCount;
    int16_t inputLive;
    UiNode* colourNode;
    const CastleAreaTable* areaTable;
    CastleEvent event;
    CastleProgress progress;
} CastleState;

typedef struct CastleLeaderSlot {
    int16_t open;
    int16_t lit;
    UiNode* colourNode;
    UiNode* panelColourNode;
    RoundTable* trainers;
    int16_t markerHome[2];
    int16_t badgeHome[2][2];
    void* faces[CASTLE_FACES];
} CastleLeaderSlot;

typedef struct CastleScreen {
    void* background;
    UiNode* tree;
    struct AssetArchive* trainerArchive;
    int16_t listCursor;
    int16_t result;
} CastleScreen;

extern const FragmentRegistryEntry gCastleFragment;
extern CastleState gCastleState;
extern CastleLeaderSlot gCastleSlots[CASTLE_MAX_LEADERS];
extern CastleScreen gCastleScreen;
extern CastleArgs* gCastleSession;
/* Game data of the overlay's image, zero until lifted: the three areas and the caption colours
 * (edge, body). */
extern CastleAreaTable gCastleAreaTables[CASTLE_AREAS];
extern uint8_t gCastleCaptionColours[2][3];

/* Progress words of the state's copy. */
uint16_t Castle_GetClearedWord(int32_t area);
uint8_t Castle_GetSeen(void);
void Castle_SetSeen(uint8_t seen);

/* ---- Entry, area loop and results ---- */
uint32_t Castle_Main(uint32_t argument, void* session);
void Castle_InitState(void);
int32_t Castle_RunArea(int32_t area, int32_t backFromRules);
void Castle_RunRulesViewer(void);
void Castle_StoreCursor(void);
int32_t Castle_GetResult(void);
int32_t Castle_RunRoomList(CastleScreen* screen);

/* ---- Set-up and leader slots ---- */
int32_t Castle_LeaderFlags(int32_t area, uint16_t clearedWord, int32_t index, int32_t room, int16_t* outLit);
void Castle_InitLeaderSlots(int32_t area, uint16_t clearedWord, UiNode* tree, const CastleLeader* leaders,
                            int32_t count);
void Castle_RefreshLeaderSlots(void);
void Castle_SetupArea(int32_t area, int32_t backFromRules);

/* ---- Frame states and input ---- */
int32_t Castle_StepArea(int32_t state, int32_t backFromRules);
int32_t Castle_HandleMapInput(void);
int32_t Castle_HandleConfirmInput(void);

/* ---- Announcements ---- */
int32_t Castle_CheckEvent(int32_t area, int32_t cursor, const CastleLeader* leader, uint8_t seen, int32_t dryRun);
void Castle_StartEvent(int32_t code);
void Castle_UpdateEvent(void);
void Castle_MarkEventSeen(const CastleEvent* event);
void Castle_BuildEventWindows(void);
int32_t Castle_IsEventIdle(void);
int32_t Castle_GetEventCode(void);
void Castle_DrawEventWindow(void);

/* ---- Panels ---- */
#define CASTLE_PANELS 16
enum {
    CASTLE_PANEL_FREE = 0,
    CASTLE_PANEL_MAIN = 1,
    CASTLE_PANEL_CARD = 2,
};
enum {
    CASTLE_PANEL_HIDDEN = 0,
    CASTLE_PANEL_SLIDING_IN = 1,
    CASTLE_PANEL_RESTING = 2,
    CASTLE_PANEL_RESIZING = 3,
    CASTLE_PANEL_MOVING = 4,
    CASTLE_PANEL_SLIDING_OUT = 5,
};
enum {
    CASTLE_PANELS_IDLE = 0,
    CASTLE_PANELS_SLIDING_IN = 1,
    CASTLE_PANELS_RESTING = 2,
    CASTLE_PANELS_UNFOLDING = 3,
    CASTLE_PANELS_CARDS = 4,
    CASTLE_PANELS_FOLDING = 5,
    CASTLE_PANELS_SLIDING_OUT = 6,
};
#define CASTLE_PANELS_BELOW_CARDS 0x1
#define CASTLE_PANELS_FROM_LEFT 0x2
#define CASTLE_PANELS_CLIPPED 0x4
#define CASTLE_PANELS_CLIP_SECOND 0x8

typedef struct CastlePanel {
    int16_t group;
    int16_t id;
    int16_t style;
    int16_t state;
    int16_t order;
    int16_t timer;
    int16_t contentTimer;
    int16_t offsetX, offsetY;
    int16_t awayX, awayY;
    int16_t x, y;
    int16_t fromX, fromY, toX, toY;
    int16_t width, height;
    int16_t alpha;
    int16_t textGroup;
    int16_t text;
    int16_t text2;
    int16_t argText;
    void* picture;
    void* pictures[3];
    void* extraPicture;
    uint8_t colour[4];
    int16_t resizeFrom, resizeTo;
    uint8_t fromColour[4];
    uint8_t toColour[4];
    int16_t newTextGroup, newText, newText2;
    void* newPicture;
} CastlePanel;

typedef struct CastlePanelManager {
    uint16_t state;
    uint16_t step;
    int16_t timer;
    uint16_t flags;
    int16_t outKind;
    int16_t mainCount;
    int16_t cardCount;
    int16_t panelWidth, panelHeight;
    int16_t cardPanelWidth;
    int16_t textGroup, textIndex;
    int16_t panelX, panelY;
    int16_t nameTextPos[2];
    int16_t secondTextPos[2];
    int16_t picturePos[2];
    int16_t clipBox[4];
    int16_t picturePanelSize[2];
    int16_t picturePanelPos[2];
    int16_t picturePanelTextPos[2];
    int16_t picturePanelPicturePos[3][2];
    int16_t picturePanelExtraPos[2];
} CastlePanelManager;

/* Game data: the frame counts N1 slide in, N2 resize, N3 move, N4 slide out, N5 content change,
 * N6 stagger; then the UI library curve slots of curves A and B. A count of 0 ends its animation
 * at once (N6 0: every panel starts at once). */
typedef struct CastlePanelTimings {
    int16_t frames[6];
    int16_t curveA;
    int16_t curveB;
} CastlePanelTimings;
extern CastlePanelTimings gCastlePanelTimings;
extern CastlePanel gCastlePanels[CASTLE_PANELS];
extern CastlePanelManager gCastlePanelManager;

CastlePanel* Castle_AllocPanel(void);
CastlePanel* Castle_FindPanel(int32_t group, int32_t id);
void Castle_SetPanelLayout(const int16_t* pos, int32_t width, int32_t height, int32_t cardPanelWidth,
                           const int16_t* namePos, const int16_t* secondPos, const int16_t* picturePos,
                           int32_t belowCards, int32_t fromLeft);
void Castle_SetPicturePanelLayout(const int16_t* pos, int32_t width, int32_t height, const int16_t* textPos,
                                  const int16_t* picturePos1, const int16_t* picturePos2,
                                  const int16_t* picturePos3, const int16_t* extraPos);
void Castle_SetPanelClip(const int16_t* pos, int32_t width, int32_t height);
void Castle_AddMainPanel(int32_t id, const uint8_t* colour, int32_t text, int32_t text2, void* picture);
void Castle_AddPicturePanel(int32_t id, const uint8_t* colour, int32_t text, void* picture1, void* picture2,
                            void* picture3, void* extraPicture);
void Castle_AddTrainerCard(int32_t id, int32_t last, int32_t text, int32_t text2, void* picture);
void Castle_RemoveCard(int32_t id);
void Castle_PanelSlideIn(CastlePanel* panel, int32_t fromBelow);
void Castle_PanelResize(CastlePanel* panel, int32_t width);
void Castle_PanelMoveTo(CastlePanel* panel, const int16_t* pos);
void Castle_PanelSlideOut(CastlePanel* panel, int32_t direction);

/* ---- Drawing ---- */
/* Game data of the overlay's image: the badge blink clock and times (rise, hold, fall, off), the
 * marker bounce phase, the phase angles of the two blinking nodes and the set-up list. */
typedef struct CastleDrawValues {
    int32_t blinkClock;
    int32_t litTimes[4];
    int32_t cursorTimes[4];
    int16_t markerPhase;
    uint16_t blinkA;
    uint16_t blinkB;
    DisplayCommand setupList[6];
} CastleDrawValues;
extern CastleDrawValues gCastleDrawValues;

enum {
    CASTLE_NODE_NAMED = 0,
    CASTLE_NODE_ICON = 1,
    CASTLE_NODE_BADGE = 2,
    CASTLE_NODE_MARKER = 3,
};
/* The callback bound on a node: a named node's, or a leader's icon, badge or marker. */
UiNodeCallback Castle_GetNodeCallback(uint32_t name, int32_t kind);
/* The callback of the announcement windows' named nodes (value: the window). */
UiNodeCallback Castle_GetWindowNodeCallback(void);
/* Primitive then environment colour, RGBA each, into out[8]. */
void Castle_GetAreaTint(int32_t position, int32_t count, int32_t base, uint8_t* out);
float Castle_BlinkPhase(uint32_t t, int32_t rise, int32_t hold, int32_t fall, int32_t off, int32_t* flash);
void Castle_DrawTintedImage(int32_t x, int32_t y, const ImageRecord* image, const uint8_t* env, const uint8_t* prim,
                            int32_t scaled, float scale);
void Castle_DrawPanels(void);
void Castle_DrawPanelFrame(const CastlePanel* panel, int32_t width, int32_t height);
void Castle_DrawFrame9(int32_t x, int32_t y, int32_t width, int32_t height);

/* ---- Panels, drawing and the blot transition ---- */
void Castle_ResetPanels(void);
void Castle_SetupPanels(void);
void Castle_ShowPanels(void);
int32_t Castle_PanelsResting(void);
void Castle_UnfoldCards(int32_t textGroup, int32_t textIndex);
int32_t Castle_CardsShown(void);
void Castle_FoldCards(void);
void Castle_HidePanels(int32_t kind);
int32_t Castle_PanelsIdle(void);
void Castle_UpdatePanels(void);
void Castle_MakeCards(void);
int32_t Castle_SetPanelContent(int32_t id, const uint8_t* colour, int32_t argText, int32_t newTextGroup,
                               int32_t newText, int32_t newText2, void* newPicture);
void Castle_ShowSecondPanel(void);
void Castle_HideSecondPanel(void);
void Castle_DrawArea(void);
/* The spreading blot: 160 x 120 cells of 4 x 4 pixels, two bits each (0 empty, 1 growing edge,
 * 2 filled), four to a byte, cell c in byte c / 4 at shift 2 (c mod 4). */
#define BLOT_COLUMNS 160
#define BLOT_ROWS 120
#define BLOT_CELLS (BLOT_COLUMNS * BLOT_ROWS)
#define BLOT_UNCOVERING 0x1
enum {
    BLOT_IDLE = 0,
    BLOT_STARTING = 1,
    BLOT_COVERING = 2,
    BLOT_COVERED = 3,
    BLOT_UNCOVERING_STATE = 4,
};
typedef struct BlotTransition {
    int16_t state;
    uint16_t flags;
    int16_t passes;
    uint8_t cells[BLOT_CELLS / 4];
} BlotTransition;
extern BlotTransition gBlot;
/* Game data: the eight neighbour offsets, then the masks for 1..8 empty neighbours (four unused). */
extern int16_t gBlotGrowthTable[20];

int32_t Blot_GetCell(int32_t c);
void Blot_SetCell(int32_t c, int32_t value);
/* One frame's growth passes; 1 when a pass found every cell filled. */
int32_t Blot_Grow(void);
void Blot_Reset(void);
int32_t Blot_StartCover(void);
int32_t Blot_StartUncover(void);
int32_t Blot_IsCovered(void);
int32_t Blot_IsIdle(void);
void Blot_Update(void);
void Blot_DrawFrame(void);

void Castle_ResetForTests(void);

#ifdef __cplusplus
}
#endif
