#pragma once

/* The round screen the round flow shows before and after each battle (the line-up, kind 0, and the
 * result, kind 1): one static record of up to 20 framed panels built from the round state, its
 * opening, its start and idle test, its step machine, the panels' animation and the drawing.
 * Game's main thread only.
 *
 *   1. records
 *   2. the screen's data
 *   3. opening, start and panels
 *   4. mode lookups and texts
 *   5. the line-up and the result screen
 *   6. panel animation and the emblem flight
 *   7. step and drawing */

#include "game/core/DisplayBuffers.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/graphics/Images.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- 1. Records ------------------------------------------------------------------------------- */

#define ROUND_SCREEN_PANELS 20
#define ROUND_SCREEN_PORTRAITS 24
#define ROUND_PAGE_ENTRIES 4
#define ROUND_PANEL_BYTES 680
/* A banner holds the class image, the stage image and its digit at most. */
#define ROUND_BANNER_IMAGES 3
#define ROUND_PARTICLES 40

enum {
    ROUND_SCREEN_LINEUP = 0,
    ROUND_SCREEN_RESULT = 1,
};

/* Screen flags. */
enum {
    ROUND_FLAG_ACTIVE = 0x1,
    ROUND_FLAG_FLAWLESS = 0x2,
    ROUND_FLAG_EMBLEM = 0x4,
    ROUND_FLAG_RECORD = 0x8,
    ROUND_FLAG_MENU = 0x10,
    ROUND_FLAG_HOLD_FOR_A = 0x20,
    ROUND_FLAG_TITLE = 0x40,
    ROUND_FLAG_REVEAL = 0x80,
    ROUND_FLAG_PAGES = 0x100,
    ROUND_FLAG_BANNERS = 0x200,
    ROUND_FLAG_NO_EMPTY_NAME = 0x400,
    ROUND_FLAG_LEAVE_TOGETHER = 0x800,
};

/* Panel types. */
enum {
    ROUND_PANEL_FREE = 0,
    ROUND_PANEL_PAGE = 1,
    ROUND_PANEL_MODE_BANNER = 2,
    ROUND_PANEL_ROUND_BANNER = 3,
    ROUND_PANEL_TEAM = 4,
    ROUND_PANEL_MESSAGE = 5,
    ROUND_PANEL_RESULT_TEAM = 6,
    ROUND_PANEL_EMBLEMS = 7,
    ROUND_PANEL_RECORD = 8,
    ROUND_PANEL_MENU = 9,
    ROUND_PANEL_TITLE = 10,
    ROUND_PANEL_CONTINUE = 11,
    ROUND_PANEL_TYPES = 12,
};

/* Panel flags. */
enum {
    ROUND_PANEL_FLASH = 0x1,
    ROUND_PANEL_PHASE_A = 0x2,
    ROUND_PANEL_PHASE_B = 0x4,
    ROUND_PANEL_SERIES = 0x8,
};

/* Life states. */
enum {
    ROUND_LIFE_HIDDEN = 0,
    ROUND_LIFE_ENTERING = 1,
    ROUND_LIFE_SHOWN = 2,
    ROUND_LIFE_MOVING = 3,
    ROUND_LIFE_LEAVING = 4,
};

/* An image of an image group. */
typedef struct RoundImageRef {
    int16_t group;
    int16_t index;
} RoundImageRef;

/* One option of a menu's list (12 bytes): enabled is written when the menu is set up. */
typedef struct RoundMenuOption {
    int16_t enabled;
    int16_t needsContinue;
    /* Message of group 18. */
    int16_t textId;
    /* The round flow's result when chosen (7: suspend and leave). */
    uint16_t resultCode;
    uint32_t cue;
} RoundMenuOption;

typedef struct RoundLayoutEntry {
    int16_t type;
    int16_t index;
    /* From the layout top: the heights of the entries before it. */
    int16_t y;
} RoundLayoutEntry;

typedef struct EmblemFlight {
    /* 0 off, 1 fade in, 2 wait, 3 fly, 4 spin down, 5 fade out, 6 done. */
    uint16_t state;
    uint16_t alpha;
    int16_t stepFrames;
    /* The round index. */
    int16_t emblem;
    int16_t finished;
    /* 16.16, wraps at 10.0. */
    int32_t spinPhase;
    int32_t spinSpeed;
    int16_t x, y;
    int16_t fromX, fromY;
    int16_t toX, toY;
} EmblemFlight;

/* Type 1: four rounds of the line-up. */
typedef struct RoundPagePart {
    int16_t showCurrent;
    /* Of the current round on this page, -1 when it is on another. */
    int16_t currentPosition;
    int16_t entries;
    int16_t toReveal;
    int16_t reveal;
    /* 0 uncovered .. 255 covered. */
    int16_t cover[ROUND_PAGE_ENTRIES];
    int16_t upcoming[ROUND_PAGE_ENTRIES];
    int16_t nameCount[ROUND_PAGE_ENTRIES];
    int16_t beaten[ROUND_PAGE_ENTRIES];
    ImageRecord* face[ROUND_PAGE_ENTRIES];
    ImageRecord* names[ROUND_PAGE_ENTRIES][2];
} RoundPagePart;

/* Types 2 and 3. */
typedef struct RoundBannerPart {
    int32_t imageCount;
    ImageRecord* images[ROUND_BANNER_IMAGES];
} RoundBannerPart;

/* Type 4. */
typedef struct RoundTeamPart {
    ImageRecord* face;
    int16_t largeLayout;
    /* 6, or 12 with the large layout. */
    int16_t count;
    int16_t first;
    int16_t cover[ROUND_SIDE_MEMBERS];
    int16_t order[ROUND_SIDE_MEMBERS];
    const char* name;
    const char* second;
} RoundTeamPart;

/* Type 5. */
typedef struct RoundMessagePart {
    int16_t startWidth;
    int16_t finalWidth;
    int16_t startHeight;
    int16_t finalHeight;
    int16_t insetX;
    int16_t insetY;
    int16_t textAlpha;
    const char* text;
} RoundMessagePart;

typedef struct RoundParticle {
    int16_t active;
    int16_t frames;
    int16_t alpha;
    int16_t startAlpha;
    int16_t x;
    int16_t y;
} RoundParticle;

/* Type 6. */
typedef struct RoundResultTeamPart {
    ImageRecord* face;
    int16_t largeLayout;
    /* 3, or 6 with the large layout. */
    int16_t count;
    int16_t first;
    int16_t brought;
    /* Of the outcome: 0, 1 or -1. */
    int16_t winner;
    int16_t anim[3];
    int16_t labelAlpha;
    int16_t flawless;
    /* 0 off, 1 bursting, 2 glowing, 3 over. */
    int16_t burstState;
    int16_t burstFrames;
    int16_t glowA;
    int16_t glowB;
    RoundParticle particles[ROUND_PARTICLES];
    const char* name;
    const char* second;
    int16_t cover[MATCH_TEAM_SIZE];
    int16_t coverTimer[MATCH_TEAM_SIZE];
    int16_t order[MATCH_TEAM_SIZE];
    /* The perfect win's glow of the member (0..255), raised by its cover timer. */
    int16_t glow[MATCH_TEAM_SIZE];
    int16_t targetHp[MATCH_TEAM_SIZE];
    int16_t shownHp[MATCH_TEAM_SIZE];
    int16_t maxHp[MATCH_TEAM_SIZE];
    int16_t fainted[MATCH_TEAM_SIZE];
} RoundResultTeamPart;

/* Type 7: four emblem slots. */
typedef struct RoundEmblemPart {
    int16_t filled;
    /* -1: none on this row. */
    int16_t awarding;
} RoundEmblemPart;

/* Type 8. */
typedef struct RoundRecordPart {
    int16_t players[2];
    /* Controller 0..3, 0xFF the computer, 0xFE nobody. */
    int16_t slots[2][2];
    int16_t wins[2];
} RoundRecordPart;

/* Type 9. */
typedef struct RoundMenuPart {
    int16_t kind;
    int16_t cursor;
    int16_t optionCount;
    int16_t continuesLine;
    RoundMenuOption* options;
} RoundMenuPart;

typedef struct RoundPanel {
    int16_t type;
    int16_t index;
    int16_t flags;
    int16_t life;
    int16_t stepFrames;
    int16_t layoutSlot;
    int16_t blend;
    int16_t flashFrames;
    int16_t dx, dy;
    int16_t x, y;
    int16_t offsetDx, offsetDy;
    int16_t fromX, fromY;
    int16_t toX, toY;
    int16_t width, height;
    union {
        RoundPagePart page;
        RoundBannerPart banner;
        RoundTeamPart team;
        RoundMessagePart message;
        RoundResultTeamPart result;
        RoundEmblemPart emblems;
        RoundRecordPart record;
        RoundMenuPart menu;
        uint8_t raw[ROUND_PANEL_BYTES - 40];
    } part;
} RoundPanel;

typedef struct RoundScreen {
    uint16_t kind;
    /* 0 idle. */
    uint16_t step;
    uint16_t flags;
    int16_t stepFrames;
    int16_t holdCounter;
    int16_t overlayABlend, overlayAAlpha;
    int16_t overlayBBlend, overlayBAlpha;
    int16_t pageCount;
    int16_t layoutCount;
    int16_t layoutTop;
    int16_t drawCount;
    int16_t reserved;
    int16_t orderCount;
    int16_t cursorRow;
    /* The battle's order of the portraits, then the rest ascending. */
    int16_t order[ROUND_SIDE_MEMBERS];
    /* i, or the earlier portrait showing the same creature. */
    int16_t portraitSource[ROUND_SCREEN_PORTRAITS];
    const MonRecord* portraitMon[ROUND_SCREEN_PORTRAITS];
    ImageRecord* sideFace[2];
    ImageRecord* lineupFace[ROUND_LINEUP_CAPACITY];
    RoundState* state;
    RoundPanel panels[ROUND_SCREEN_PANELS];
    RoundPanel* drawList[ROUND_SCREEN_PANELS];
    RoundLayoutEntry layout[ROUND_SCREEN_PANELS];
    EmblemFlight flight;
} RoundScreen;

extern RoundScreen gRoundScreen;

/* ---- 2. The screen's data ---------------------------------------------------------------------- */

/* Filled from the cartridge image when the overlay's data image is lifted (zero until then). */
#define ROUND_NAME_ROWS 8
#define ROUND_MENU_KINDS 8
#define ROUND_MENU_LISTS 7
#define ROUND_MENU_OPTIONS 4
#define ROUND_BANNER_DIGITS 6
/* The panel heights by type. */
extern int16_t gRoundPanelHeights[ROUND_PANEL_TYPES];
/* Per line-up round: the name-image count, a word not read, and two images of group 102. */
extern int16_t gRoundNameRows[ROUND_NAME_ROWS][4];
/* The display order of a team panel's portraits by side, and of a result panel's six members. */
extern int16_t gRoundTeamOrder6[2][6];
extern int16_t gRoundTeamOrder12[2][12];
extern int16_t gRoundResultOrder[2][6];
/* The option lists; menu kinds 1 and 4 share list 1 (Round_GetMenuOptions). */
extern RoundMenuOption gRoundMenuOptions[ROUND_MENU_LISTS][ROUND_MENU_OPTIONS];
/* The digit image (group 101) of the round banner for rounds 0..5: the cups', then the castle's. */
extern int16_t gRoundBannerDigits[ROUND_BANNER_DIGITS];
extern int16_t gRoundCastleBannerDigits[ROUND_BANNER_DIGITS];
/* The step machine's frame counts. */
typedef struct RoundTimings {
    int16_t messageTime;
    int16_t holdLimit;
    int16_t lineupDelay;
    int16_t finaleDelay, finaleFadeIn, finalePulse, finaleFadeOut;
    int16_t resultFadeIn, resultPulse, resultFadeOut;
    int16_t beatenDelay, beatenHold;
    int16_t emblemWait;
    int16_t menuCloseWait;
    int16_t hpFramesPerMember, hpCountTime, hpSettleTime;
} RoundTimings;
extern RoundTimings gRoundTimings;
/* The frames of a panel's move and of its leaving. */
extern int16_t gRoundMoveFrames;
extern int16_t gRoundLeaveFrames;
/* The emblem flight's frames: fade in, wait, flight, spin-down hold, fade out. */
#define ROUND_FLIGHT_PHASES 5
extern int16_t gRoundFlightFrames[ROUND_FLIGHT_PHASES];
/* The panels' frame colour pairs (normal, alternate, the continue-record panel's, the common
 * highlight), the fixed pairs of the other blends, the fixed prim colour and the rows of three
 * colours (one per emblem number). */
#define ROUND_COLOUR_ROWS 8
typedef uint8_t RoundRgb[3];
extern RoundRgb gRoundFrameNormal[2];
extern RoundRgb gRoundFrameAlternate[2];
extern RoundRgb gRoundFrameContinue[2];
extern RoundRgb gRoundFrameHighlight[2];
extern RoundRgb gRoundBasePair[2];
extern RoundRgb gRoundBlendFrom[2];
extern RoundRgb gRoundBlendTo[2];
extern RoundRgb gRoundFixedPrim;
extern RoundRgb gRoundColourRows[ROUND_COLOUR_ROWS][3];

/* The 2D set-up of the screen's passes (35 commands): the picture passes call it from its first
 * command, the other textured ones from its 17th. One end-of-list command at each until lifted. */
#define ROUND_SETUP2D_COMMANDS 35
extern DisplayCommand gRoundSetup2dList[ROUND_SETUP2D_COMMANDS];
/* A team panel's (0) and a result panel's (1) offsets per side and layout (normal, large). */
typedef struct RoundSideLayout {
    int16_t faceX, faceY;
    int16_t portraitX;
    int16_t frameX;
    int16_t barX;
    int16_t markX;
    int16_t shutterX;
    int16_t labelX;
    int16_t textX, textY;
    int16_t secondX, secondY;
} RoundSideLayout;
extern RoundSideLayout gRoundSideLayout[2][2][2];
/* The faces' environment colours: an upcoming entry and the side faces, the other entries. */
extern RoundRgb gRoundFaceColours[2];
/* The emblem slots' plate colour and each row's slot colours. */
extern RoundRgb gRoundPlateColour;
extern RoundRgb gRoundSlotColours[2][4];
/* By Mon_GetHpBarColour. */
extern RoundRgb gRoundHpBarColours[3];
/* The win and the lose label's environment and primitive colour. */
extern RoundRgb gRoundWinColours[2][2];
/* The sparkles' environment colours blended by glow A, then the primitive ones. */
extern RoundRgb gRoundSparkleColours[4];
/* The emblem rows' label colours. */
extern RoundRgb gRoundLabelColours[2][4];
/* The emblem image (group 86) of each emblem number. */
extern int16_t gRoundEmblemImages[ROUND_COLOUR_ROWS];
/* The continue-record panel's two prompt lines (group 18). */
extern int16_t gRoundPromptTexts[2];
/* The flying emblem's environment colour and its ten spin frames (group 85). */
extern RoundRgb gRoundFlightColour;
extern int16_t gRoundSpinImages[10];
/* Overlay A's and B's own environment and primitive colour (blended from the base pair). */
extern RoundRgb gRoundOverlayColours[2][2];

/* ---- 3. Opening, start and panels -------------------------------------------------------------- */

/* Opens the screen of the kind (0 the line-up, 1 the result) over the state; its active flag. */
int32_t RoundScreen_Open(RoundState* state, int32_t kind);
/* Starts an active, idle screen: 1, else 0. */
int32_t RoundScreen_Start(void);
/* The screen is active and its steps have ended. */
int32_t RoundScreen_IsIdle(void);
/* The first free of count slots, or null. */
RoundPanel* RoundScreen_AllocPanel(RoundPanel* slots, int32_t count);
/* The first of count slots with that type and index, or null. */
RoundPanel* RoundScreen_FindPanel(int32_t type, int32_t index, RoundPanel* slots, int32_t count);
/* Sets one panel up in the slot (nothing for null). */
void RoundPanel_Init(RoundScreen* screen, RoundPanel* panel, int32_t type, int32_t index);
/* The first free slot of the screen set up as the panel; null when all 20 are taken. */
RoundPanel* RoundScreen_CreatePanel(RoundScreen* screen, int32_t type, int32_t index);
/* The position of {type, index} in the layout list, or -1. */
int32_t Round_FindLayoutSlot(const RoundLayoutEntry* list, int32_t count, int32_t type, int32_t index);
/* That entry's y offset + 41, or 41 without one. */
int32_t Round_GetLayoutY(const RoundLayoutEntry* list, int32_t count, int32_t type, int32_t index);
/* The line-up pages against the computer only: min(2, (count + 3) / 4) for slot 0xFF, else 0. */
int32_t Round_GetPageCount(int32_t slot, int32_t lineupCount);
/* The face picture of line-up round j; null for face -1 or a picture that does not load. */
ImageRecord* Round_GetLineupFace(const RoundState* state, int32_t j);
void EmblemFlight_Init(EmblemFlight* flight, int32_t emblem);

/* ---- 4. Mode lookups and texts ------------------------------------------------------------------ */

/* The mode's banner image; 0 when the mode has none. */
int32_t Round_GetModeBanner(int32_t modeCode, int32_t room, RoundImageRef* out);
/* The group holding it, -1 for none. */
int32_t Round_GetModeBannerGroup(int32_t modeCode, int32_t room);
/* The round banner's images (at most ROUND_BANNER_IMAGES); their count. */
int32_t Round_GetRoundBanner(int32_t modeCode, int32_t room, int32_t round, int32_t lineupCount,
                             RoundImageRef* out);
/* The image group loaded for the round banner, -1 for a mode without one. */
int32_t Round_GetRoundBannerGroup(int32_t modeCode, int32_t room);
int32_t Round_LoadModeBannerGroup(int32_t modeCode, int32_t room);
int32_t Round_LoadRoundBannerGroup(int32_t modeCode, int32_t room);
/* The title's message of group 18, -1 for none. */
int32_t Round_GetTitleTextId(int32_t modeCode, int32_t room);
/* The round line into the buffer (empty for a mode without one); 1 when a line was written. */
int32_t Round_FormatRoundLine(char* buffer, int32_t length, int32_t modeCode, int32_t room, int32_t round,
                              int32_t lineupCount);
/* The option list of a menu kind (null outside 0..7). */
RoundMenuOption* Round_GetMenuOptions(int32_t kind);

/* ---- 5. The line-up and the result screen ---------------------------------------------------- */

int32_t RoundScreen_BuildLineup(RoundState* state);
int32_t RoundScreen_BuildResult(RoundState* state);
/* The first of the count monsters showing the same creature (icon species, shiny, variant), or -1. */
int32_t Round_FindSamePortrait(const MonRecord* mon, const MonRecord* const* list, int32_t count);
/* The portraits' background callback: image (104, 0) over the portrait's frame. */
void Round_DrawPortraitBackground(PortraitEntry* entry);
/* The result screen's order: the battle's portraits, then the rest ascending. */
void Round_BuildBattleOrder(RoundScreen* screen, int32_t perSide);

/* ---- 6. Panel animation and the emblem flight --------------------------------------------------- */

/* One frame of the panel by its life state. */
void RoundPanel_Animate(RoundPanel* panel);
void RoundPanel_StepEnter(RoundPanel* panel);
void RoundPanel_StepShown(RoundPanel* panel);
/* A hidden panel enters (nothing for null or another state). */
void RoundPanel_Show(RoundPanel* panel);
/* A hidden panel enters growing from (fromX, y) to (toX, y). */
void RoundPanel_ShowGrowing(RoundPanel* panel, int32_t fromX, int32_t toX, int32_t y);
/* A shown panel moves to the screen's vertical centre raised by raise. */
void RoundPanel_StartMove(RoundPanel* panel, int32_t raise);
/* A shown panel leaves towards its side of the screen. */
void RoundPanel_StartLeave(RoundPanel* panel);
/* The flight fades in (cue 120), and one frame of it. */
void EmblemFlight_Start(EmblemFlight* flight);
void EmblemFlight_Step(EmblemFlight* flight);

/* The blended colours of the drawing (t 0..255: c + t x (d - c) / 255 a channel). */
void RoundColour_FramePair(int32_t type, uint8_t* outA, uint8_t* outB, int32_t t, int32_t alternate);
void RoundColour_ToPair(uint8_t* outA, uint8_t* outB, const uint8_t* p, const uint8_t* q, int32_t t);
void RoundColour_FixedBlend(uint8_t* outA, uint8_t* outB, int32_t t);
/* The fixed prim colour into record, the row's three colours into out (9 bytes). */
void RoundColour_SetPair(uint8_t* record, uint8_t* out, int32_t row);
/* The fixed prim colour into record, the row's colour at step 0..9 into out. */
void RoundColour_Gradient(uint8_t* record, uint8_t* out, int32_t row, int32_t step);

/* ---- 7. Step and drawing ------------------------------------------------------------------------ */

/* One frame of the step machine, then of every panel and of the emblem flight: 0 while the screen
 * is inactive, else 1. */
int32_t RoundSeq_Step(void);
/* The draw list becomes the given panels that exist (null ones are skipped). */
void RoundSeq_SetActive(RoundPanel* const* panels, int32_t count);
/* Every panel of the draw list leaves, then the cue plays (-1: none). */
void RoundSeq_SendOut(int32_t cue);
/* The screen's drawing of the frame: the wide bracket, the passes, the emblem flight, the two
 * overlays; 0 (nothing drawn) while the screen is inactive, else 1. */
int32_t RoundScreen_Draw(void);
/* The passes in the order the screen draws them: each walks the 20 slots once and emits its set-up
 * once, with its first panel. */
void RoundScreen_DrawPanelFills(void);
void RoundScreen_DrawPanelFrames(void);
void RoundScreen_DrawBannerImages(void);
void RoundScreen_DrawSlotFrames(void);
void RoundScreen_DrawPictures(void);
void RoundScreen_DrawPortraits(void);
void RoundScreen_DrawEmblems(void);
void RoundScreen_DrawDarkBoxes(void);
void RoundScreen_DrawInnerFrames(void);
void RoundScreen_DrawSlotPlates(void);
void RoundScreen_DrawHpBars(void);
void RoundScreen_DrawCurrentFrame(void);
void RoundScreen_DrawMarks(void);
/* The covered lines beyond the texture's first 62 (upper 1), or the rest (0). */
void RoundScreen_DrawCovers(int32_t upper);
void RoundScreen_DrawShutters(void);
void RoundScreen_DrawNamePlates(void);
void RoundScreen_DrawWinLabels(void);
void RoundScreen_DrawCursors(void);
void RoundScreen_DrawTexts(void);
void RoundScreen_DrawSparkles(void);
/* The nine-slice frame of texture (81, 0) in the current colours. */
void RoundScreen_DrawFrame(int32_t x, int32_t y, int32_t w, int32_t h);
/* The flying emblem (nothing at alpha 0), and the two centred overlays. */
void EmblemFlight_Draw(const EmblemFlight* flight);
void RoundScreen_DrawOverlayA(void);
void RoundScreen_DrawOverlayB(void);

#ifdef __cplusplus
}

static_assert(sizeof(RoundPanel) == ROUND_PANEL_BYTES, "a round panel slot");
static_assert(sizeof(RoundMenuOption) == 12 && offsetof(RoundMenuOption, cue) == 8, "a menu option");
static_assert(offsetof(RoundPanel, part) == 40, "a round panel's common part");

#include <functional>

namespace Game::Round {
// What a test plays in place of the screen; an empty member keeps the screen's own answer.
struct ScreenFakes {
    std::function<int32_t(RoundState* state, int32_t kind)> open;
    std::function<int32_t()> start;
    std::function<int32_t()> isIdle;
    std::function<int32_t()> step;
    // The suspend record kept for the save (the session's continue record) by the result menu and its
    // question.
    std::function<void(int32_t nextRound, int32_t continues)> saveSuspend;
};
// Null plays the screen's own answers again.
void SetScreenFakesForTests(const ScreenFakes* fakes);
const ScreenFakes& ScreenFakesForTests();
} // namespace Game::Round
#endif
