#pragma once

/* The creature book, overlay "fragment32": the Lab sub-screen of the handheld cartridge's creature
 * book, its list of species in four orders, the lettered forms of species 201 and the type search.
 * The state of the whole visit lives in the book library (fragment35); what is set up again on
 * each entry lives here. Game thread only. */

#include "game/core/Fragments.h"
#include "game/fragments/book_library/BookLibrary.h"
#include "game/fragments/lab_library/LabTween.h"
#include "game/graphics/ModelViews.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CREATURE_BOOK_NAME "fragment32"
#define CREATURE_BOOK_CONSOLE_BASE 0x88300000u
#define BOOK_VISIBLE_ROWS 7
#define BOOK_SEARCH_COLUMN0 17
#define BOOK_SEARCH_COLUMN1 18
#define BOOK_NO_TYPE 255
#define BOOK_LETTER_ICON_BYTES 1152

/* What the book answers the Lab (LabNextScreen, then the Lab's screen). */
enum {
    BOOK_STAY = 1,
    BOOK_TO_ZOOM = 2,
    BOOK_TO_MAP = 3,
    BOOK_TO_LAB_FRONT = 7,
};

/* The modes. */
enum {
    BOOK_MODE_LIST = 0,
    BOOK_MODE_SPECIES_PAGE = 1,
    BOOK_MODE_ORDER_MENU = 2,
    BOOK_MODE_TYPE_SEARCH = 3,
};

/* The species page's buttons. */
enum {
    BOOK_BUTTON_MAP = 0,
    BOOK_BUTTON_ZOOM = 1,
    BOOK_BUTTON_CRY = 2,
};

/* The regions whose redraw counters say in how many of the next frames (one a frame buffer) they
 * are drawn again. */
enum {
    BOOK_REGION_BUTTON0,
    BOOK_REGION_BUTTON1,
    BOOK_REGION_BUTTON2,
    BOOK_REGION_BACKGROUND,
    BOOK_REGION_HEADER,
    BOOK_REGION_MESSAGE,
    BOOK_REGION_HINTS,
    BOOK_REGION_ARROWS,
    BOOK_REGION_SCROLL_BAR,
    BOOK_REGION_LABEL,
    BOOK_REGION_COUNT,
};

#define BOOK_PANELS 4

/* A window that flips closed and open when its content changes. */
typedef struct BookPanel {
    /* 0 opening, 1 open, 2 closing. */
    int32_t state;
    uint8_t redraw;
    int8_t step;
    int16_t x, y, w, h;
    int16_t targetX, targetY, targetW, targetH;
} BookPanel;

/* The sliding row cursor of the order menu and the type search. */
typedef struct BookSlider {
    int16_t rows[4];
    uint8_t count;
    uint8_t selected;
    uint8_t target;
    /* 0 idle, 1 up, 2 down. */
    int32_t motion;
    int16_t y;
    int16_t targetY;
    int16_t sparkleAngle;
} BookSlider;

/* The book's own state, set up again on each entry. */
typedef struct BookState {
    int32_t mode;
    int32_t button;
    uint16_t currentSpecies;
    uint16_t displayedSpecies;
    ModelView* smallView;
    ModelView* bigView;
    uint8_t redraw[BOOK_REGION_COUNT];
    uint8_t prevDistance;
    uint8_t nextDistance;
    int16_t thumbY;
    uint8_t searchFrame;
    uint8_t searchCountdown;
    int16_t messageTimer;
    uint8_t iconStep;
    uint8_t arrowFrame;
    uint8_t cryDelay;
    uint8_t postCryLock;
    uint8_t inputLock;
    uint8_t lastBusyMask;
    int32_t descriptionGroup;
    const void* picture;
    LabTween highlight;
    BookPanel panels[BOOK_PANELS];
    uint8_t panelSteps;
    BookSlider slider;
    LabCycler columns[2];
    uint8_t letterIcon[BOOK_LETTER_ICON_BYTES];
} BookState;
extern BookState gBook;

/* The overlay's data image: filled from the cartridge image when the data images are lifted, zeros
 * until then (tests set their own). */
typedef struct BookData {
    float fadeIn;
    float fadeOut;
    uint8_t column0[BOOK_SEARCH_COLUMN0];
    uint8_t column1[BOOK_SEARCH_COLUMN1];
    /* 1: the order label's counter counts down. */
    int32_t labelCountdown;
    /* The row icon's frame offset of each step. */
    uint8_t iconOffsets[16];
    /* The order menu's bars: primitive and environment colours, each also for the cursor's bar. */
    uint8_t menuPrim[4][3];
    uint8_t menuCursorPrim[4][3];
    uint8_t menuEnv[4][3];
    uint8_t menuCursorEnv[4][3];
    /* The type search's bars of rows 2 and 3, and the cursor's bar on them. */
    uint8_t searchEnv[2][3];
    uint8_t searchCursorEnv[2][3];
    /* The type search's row labels: primitive and environment, each normal and highlighted. */
    uint8_t labelPrim[4][3];
    uint8_t labelPrimLit[4][3];
    uint8_t labelEnv[4][3];
    uint8_t labelEnvLit[4][3];
    /* Print formats: the trainer number, the two form counts, the three species counts, the
     * one-type and the two-type search line. */
    char trainerFormat[8];
    char formFormats[2][4];
    char countFormats[3][4];
    char oneTypeFormat[8];
    char twoTypeFormat[8];
} BookData;
extern BookData gBookData;

/* The model requests of the book's views; tests put their own (null: the real ones). */
typedef struct BookViews {
    /* 1 when the request was taken; 0 while a load is pending. */
    int32_t (*showSpecies)(ModelView* view, int32_t species);
} BookViews;
void Book_SetViewsForTests(const BookViews* views);

extern const FragmentRegistryEntry gCreatureBookFragment;

/* ---- The visit ---- */
/* argument 0 starts a visit, 1 resumes after the zoom view, 2 after the area map; the current
 * species (the pointer carries it). */
uint32_t Book_Main(uint32_t argument, void* species);
void Book_Init(int32_t argument, int32_t species);
void Book_LoadCartridgeData(void);
void Book_Leave(void);
/* The assets of a mode under the "part" heap mark: the species page's texts, type icons and
 * background, or the list's icons. */
void Book_LoadModeAssets(int32_t mode);
/* Every region to be drawn again in the next n frames. */
void Book_SetAllRedraw(uint8_t n);

/* ---- Lists ---- */
void Book_InitLists(void);
void Book_BuildList(int32_t kind);
/* The number of results when entering (0: nothing found, the normal list stays), else 0. */
int32_t Book_SetSearchResults(int32_t on);
void Book_SelectSpecies(int32_t species);
void Book_StepToKnownSpecies(int32_t direction, uint8_t up, uint8_t down);
uint8_t Book_PrevKnownDistance(const LabList* list);
uint8_t Book_NextKnownDistance(const LabList* list);
void Book_UpdateScrollThumb(const LabList* list);
uint8_t Book_SearchTypeCode(int32_t column, int32_t offset);
const char* Book_SearchTypeName(int32_t column, int32_t offset);
/* The species of list entry i; 0 past the count. */
int32_t Book_EntrySpecies(int32_t i);

/* ---- Modes, panels, input and drawing ---- */
void Book_Update(void);
/* Phase 0 fading in, 1 running, 2 fading out. */
void Book_Draw(int32_t phase);
void Book_DrawPanelFrame(int32_t x, int32_t y, int32_t w, int32_t h);
void Book_DrawPanelFrames(void);
void Book_TileFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw, int32_t sh);
void Book_DrawCountsPanel(void);
void Book_DrawMenuBar(int32_t tile, int32_t x, int32_t y, int32_t w);
void Book_DrawSparkles(void);
void Book_DrawSearchBox(int32_t x, int32_t y, int32_t h);
void Book_DrawColumnArrows(const ImageRecord* image, int32_t column);
void Book_DrawColumns(void);
/* Letters 'a'..'z' of the letter sheet; any other character draws nothing. */
void Book_DrawLetter(int32_t x, int32_t y, int32_t character);
/* align 1 centred, 2 right-aligned; 19 pixels a character. */
void Book_DrawLetterWord(int32_t x, int32_t y, int32_t align, const char* text);
void Book_SetMode(int32_t mode);
void Book_InitPanels(void);
void Book_StepPanels(void);
void Book_ReopenPanel(int32_t i);
void Book_ReopenPanels(int32_t p0, int32_t p1, int32_t p2, int32_t p3);
int32_t Book_PanelsOpen(void);
int32_t Book_PanelsNeedDraw(void);
void Book_InitSlider(int16_t y0, int16_t y1, int16_t y2, int16_t y3, uint8_t count, uint8_t selected);
void Book_SliderUp(uint8_t minimumRow);
void Book_SliderDown(void);
void Book_StepSlider(void);
int32_t Book_ColumnsIdle(void);
/* The type-search columns' cyclers over their indexes. */
void Book_InitColumns(void);

/* Tests only: the book's state cleared, the real views. */
void Book_ResetForTests(void);

#ifdef __cplusplus
}
#endif
