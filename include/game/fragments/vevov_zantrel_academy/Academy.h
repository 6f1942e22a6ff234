#pragma once

/* The academy overlay: its entry sets up the screen, the display-list buffers, the assets and the
 * academy's tables, opens the first page by how the academy was entered, runs the frame loop until
 * a page sets an exit code and the fade-out that follows ends, writes the academy's save record and
 * tells the runner what to do next: leave (0), set up an academy battle (1) or run the quiz (2).
 *
 * Each frame reads controller 1 into gAcademyPad (held back from the pages while the screen fades
 * in, during a page's first four frames and during a page switch), runs the page's update, draws
 * the background (whole, or under the panels only), the open layouts and the page's own drawing,
 * and carries out a page switch the update asked for. The academy's own data (its set-up lists,
 * type tables and cell colours) lies in the overlay's data image at console addresses reached
 * through the lifting; an address of 0 reads as nothing there. */

#include "game/core/MatchSession.h"
#include "game/graphics/Images.h"
#include "game/graphics/ModelViews.h"
#include "game/graphics/UiNodes.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* Entry arguments. */
    ACADEMY_ENTRY_FIRST = 0,
    ACADEMY_ENTRY_FROM_BATTLE = 1,
    ACADEMY_ENTRY_FROM_QUIZ = 2,
    /* Exit codes the pages set: stay, leave, an academy battle, the quiz. */
    ACADEMY_EXIT_STAY = 0,
    ACADEMY_EXIT_LEAVE = 1,
    ACADEMY_EXIT_BATTLE = 2,
    ACADEMY_EXIT_QUIZ = 3,
    /* modelViewState: none, a page asks for a render this frame, rendered. */
    ACADEMY_MODEL_NONE = 0,
    ACADEMY_MODEL_REQUESTED = 1,
    ACADEMY_MODEL_RENDERED = 2,
    ACADEMY_TABLE_COUNT = 14,
    /* A page's frames count up to this. */
    ACADEMY_PAGE_FRAMES_LIMIT = 1000,
    /* Frames of a page switch, and of a page's start, during which input is held back. */
    ACADEMY_SWITCH_FRAMES = 4,
    ACADEMY_INPUT_DELAY = 4,
    /* Frames before the fade to an academy battle. */
    ACADEMY_BATTLE_WAIT = 10,
    ACADEMY_FADE_FRAMES = 5,
    /* The sway of the arrows and cursors: pixels either way. */
    ACADEMY_SWAY_PIXELS = 10,
};

/* The quiz request the hall and the lesson reader fill before the quiz: its kind (the hall's row
 * + 1, 4 or more from a lesson), course, lesson and test flag. */
enum {
    ACADEMY_QUIZ_KIND = 0,
    ACADEMY_QUIZ_COURSE = 3,
    ACADEMY_QUIZ_LESSON = 21,
    ACADEMY_QUIZ_TEST = 26,
};

/* The runner's record: roomIndex is the course of the last class battle, row its trainer,
 * lastOrderResult 1 when the battle set-up led to no battle, quizBuffer the quiz request. */
typedef AcademyRecord AcademyLink;

/* Controller 1's record as the frame copies it, without its pointers. Pages read their buttons
 * here. */
typedef struct AcademyPad {
    int16_t port;
    int16_t rawX;
    int16_t rawY;
    uint16_t held;
    uint16_t pressed;
    uint16_t released;
    /* Pressed or repeated. */
    uint16_t repeated;
    int16_t repeatTimer;
    uint16_t flags;
    int16_t angle;
    float magnitude;
    float x;
    float y;
} AcademyPad;

/* The overlay's globals. */
typedef struct AcademyState {
    /* ACADEMY_EXIT_*: set by pages. */
    int32_t exitCode;
    uint16_t entryArg;
    AcademyLink* link;
    uint16_t pageId;
    /* Frames since the page began, up to ACADEMY_PAGE_FRAMES_LIMIT. */
    int16_t pageFrames;
    /* Frames since the academy began. */
    int32_t frameCount;
    uint8_t switching;
    int16_t switchCountdown;
    uint8_t switchPending;
    uint16_t nextPage;
    /* The page's background picture (a 320 x 240 tiled one) or null. */
    void* background;
    int32_t modelViewState;
    ModelView* modelView;
    void* modelImage;
    /* The save's unlock flags at the start. */
    uint8_t unlockFlags[16];
    /* 1 when the academy starts; the entrance page clears it. */
    uint8_t firstVisit;
    const ImageRecord* arrowPicture;
    /* Frames still to wait before the battle fade. */
    int16_t exitWait;
    /* The heap regions open inside the academy's: the page's ("WALL") and the lesson reader's two
     * ("OGSC", "RscZ"); the page switch pops what is open. */
    uint8_t wallOpen;
    uint8_t ogscOpen;
    uint8_t rscZOpen;
} AcademyState;

/* Console addresses of the overlay's data. */
typedef struct AcademyData {
    /* The set-up of the background's opaque copy. */
    uint32_t backgroundList;
    /* The set-up of the species grid's 16-bit copies. */
    uint32_t copyList;
    /* 17 i16 type codes in the academy's order. */
    uint32_t typeCodes;
    /* 20 u16 message indices of the type names (message group 12) by type index. */
    uint32_t typeTextIndex;
    /* Two RGB colours, top then bottom, of the species cells' background. */
    uint32_t cellColours;
    /* The hall's three decorative pictures: per picture two u32 node names, the picture's and
     * the node whose colours it takes. */
    uint32_t hallPictures;
    /* The class battles' trainers by course: 7, 5 and 4 records of 68 bytes. */
    uint32_t classTrainers[3];
    /* RGB: the bursts' first colour, the two colours of a won battle's burst, the celebration's
     * three colours. */
    uint32_t burstColour;
    uint32_t winColours;
    uint32_t celebrationColours;
    /* The lesson reader's courses: the layout lists (i16 ids ended by -1) and the link tables. */
    uint32_t lessonLayouts[3];
    uint32_t lessonLinks[3];
    /* The UiImageAnimSequence of the sliders and of the decoration's eye. */
    uint32_t sliderSequence;
    uint32_t eyeSequence;
    /* Big-endian f32: how far the lesson's A mark swells and shrinks (0: it stays still). */
    uint32_t lessonButtonPulse;
    /* The species search's lists: up to 10 name groups and up to 18 types, AcademyTextItem
     * records each ended by one whose text is "end". */
    uint32_t searchNameItems;
    uint32_t searchTypeItems;
    /* The species data page: image indices of group 332 by type index (18 u16), the names of its
     * fifteen decoration nodes (u32) and the model view's two window colours (RGB, RGB). */
    uint32_t typeIconImages;
    uint32_t speciesDecorations;
    uint32_t windowColours;
    /* The evolution chart: its layout ids by chart kind (8 u16) and the portraits' background
     * colours (RGB, RGB). */
    uint32_t chartLayouts;
    uint32_t chartColours;
    /* The learnable moves page: formats of one number ("%d") for a level of editions 1..4, the PP,
     * the accuracy (a percentage) and the power; and the short texts the card's arguments 54..58
     * take without the extended information. */
    uint32_t moveLevelFormats[4];
    uint32_t movePPFormat;
    uint32_t moveAccuracyFormat;
    uint32_t movePowerFormat;
    uint32_t moveShortTexts[5];
    /* The move index: its lists (AcademyTextItem records of up to 10 name groups, 18 types and 9
     * effect categories, each ended by one whose text is "end"), the effect categories (9 of {i16
     * first message of group 59, i16 sub-entries}), their filters (9 x 13 of {u16 table number,
     * u16 mask}) and the sub-lists' two colours (RGBA normal, RGBA chosen). */
    uint32_t moveNameItems;
    uint32_t moveTypeItems;
    uint32_t moveEffectItems;
    uint32_t moveEffectCategories;
    uint32_t moveEffectFilters;
    uint32_t moveListColours;
    /* The move lists' heading formats: a name group's (none, then "%s" of its name), a type's
     * (none), an effect category's alone ("%s" of its title, none) and with a sub-entry ("%s" of
     * its title, "%s" of the sub-entry's name). */
    uint32_t moveNameHeadings[2];
    uint32_t moveTypeHeading;
    uint32_t moveEffectHeadings[4];
    /* Up to 23 special moves ended by 255, and the power of a move without one ("%s" of the none
     * text). */
    uint32_t specialMoves;
    uint32_t moveNoPowerFormat;
    /* The move learners page: the texts of its fourth level and machine cells without the
     * extended information. */
    uint32_t learnerBlankTexts[2];
    /* The type pages: the species list's titles ("%s" of a type's name, "%s%s" of a pair's two)
     * and the chart's cursor bar texture (8 x 8 16-bit intensity-alpha texels). */
    uint32_t typeSpeciesTitles[2];
    uint32_t typeChartBar;
    /* The item pages: the index's 22 item records (32 bytes each, big-endian: 10 name groups, 7
     * kinds of the second generation, 5 of the first), the list's titles ("%s" of an index entry's
     * name, of a second-generation pocket's, of a first-generation pocket's), the texts of a missing
     * name and description, and the names of fifteen decoration nodes (u32). */
    uint32_t itemRecords;
    uint32_t itemTitleFormats[3];
    uint32_t itemFallbackTexts[2];
    uint32_t itemDecorations;
    /* The documents: the chosen button's scale (f32) and the window's two gradients (RGB top, RGB
     * bottom), of document layout 39 then 70. */
    uint32_t docsButtonScale;
    uint32_t docsWindowColours;
    /* The breeding index: its three lists (AcademyTextItem records: up to 10 name rows, 10 name rows
     * of the partner search, 16 groups), the scales of a panel reopened and of the others (two f32),
     * the group code of each of the 16 group cells (u8), the seven (species, group byte) pairs (u8
     * each) and the partners page's fixed species list (i16, ended by -1). */
    uint32_t breedNameItems;
    uint32_t breedPartnerItems;
    uint32_t breedGroupItems;
    uint32_t breedPanelScales;
    uint32_t breedGroupCells;
    uint32_t breedPairs;
    uint32_t breedFixedList;
} AcademyData;

extern AcademyState gAcademy;
extern AcademyPad gAcademyPad;
/* Entries 0..13 of the academy archive, their 16-bit words in host order; null when absent. */
extern uint16_t* gAcademyTables[ACADEMY_TABLE_COUNT];
/* Their lengths in 16-bit words. */
extern uint32_t gAcademyTableWords[ACADEMY_TABLE_COUNT];
extern AcademyData gAcademyData;

/* The overlay's entry: (entry argument, AcademyLink*) -> 0 leave, 1 academy battle, 2 quiz. */
uint32_t Academy_Main(uint32_t entryArg, void* link);

void Academy_PlaySound(int32_t cue);
/* The Japanese texts are shown, or the extended information was unlocked and every course is
 * mastered. */
int32_t Academy_IsExtendedInfoOn(void);
/* All three courses mastered. */
int32_t Academy_AreAllMedalsEarned(void);
/* The arrow picture (image 0 of group 166) 40 x 25 at (x, y), swaying sideways with the frames. */
void Academy_DrawSwayArrow(int32_t x, int32_t y);
/* For image nodes: hides the node's own picture and draws it swaying sideways with the frames,
 * mirrored left-right by its option bit 0. */
void Academy_SwayCursorCallback(int32_t event, UiNode* node);
/* 96 x 112 16-bit pixels in 28 strips of four rows. */
void Academy_DrawPicture96x112(int32_t x, int32_t y, const uint16_t* pixels);

/* What a frame draws between beginning and ending it: the background (whole, or under the panels
 * only when the redraw policy says so), the layouts the frame draws, then the page's own drawing. */
void Academy_DrawFrameContents(void);

/* The overlay's state, page table, layouts, species lists and grids as before a first visit, its
 * data addresses 0 (tests). */
void Academy_ResetForTests(void);

#ifdef __cplusplus
}

static_assert(sizeof(AcademyPad) == 32, "the pad copy");
#endif
