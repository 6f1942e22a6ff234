#pragma once

/* The academy's lesson reader (pages 3, 4 and 5, one per course): a course is a set of layouts
 * loaded at once, all built for the whole visit: a frame with a view window, a menu of lessons, a
 * reading and a menu overlay, a decoration and one layout per lesson. Showing a lesson only
 * switches the roots' flag bits.
 *
 * The academy's start and its hall and class battles also tell the reader where to resume: the
 * lesson's menu where a lesson's quiz was started, a trainer's lesson opened from the class
 * battles, or nothing. */

#include "game/fragments/academy_shared_library/AcademyCallbacks.h"
#include "game/fragments/academy_shared_library/AcademyNodeFx.h"
#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    LESSON_LAYOUT_SLOTS = 100,
    LESSON_SCROLL_STACK = 10,
    LESSON_LINK_WORDS = 14,
    LESSON_LINK_BYTES = 56,
    /* Layouts of every course: the frame, the reading overlay, the menu overlay, the decoration. */
    LESSON_FRAME_LAYOUT = 4,
    LESSON_READING_LAYOUT = 48,
    LESSON_MENU_LAYOUT = 49,
    LESSON_DECORATION_LAYOUT = 88,
    LESSON_DEFAULT_RANGE = 480,
};

typedef struct LessonLayoutSlot {
    UiNode* root;
    /* Its "endl" node. */
    UiNode* end;
    const void* layout;
} LessonLayoutSlot;

typedef struct LessonScrollEntry {
    int32_t x;
    int32_t y;
} LessonScrollEntry;

typedef struct LessonReader {
    /* 4 while a course is open. */
    int32_t mode;
    /* Slot n for entry n of the course's layout list. */
    LessonLayoutSlot slots[LESSON_LAYOUT_SLOTS];
    int32_t layoutCount;
    /* The course's menu, or the open lesson. */
    int32_t currentLayout;
    int32_t currentLink;
    int32_t secondValue;
    int32_t currentMarker;
    /* Shared by the menu and a lesson; the menu's are pushed while a lesson is open. */
    int32_t scrollX;
    int32_t scrollY;
    int32_t scrollTarget;
    int32_t moving;
    /* The frame's "waku". */
    UiNode* viewFrame;
    int32_t markerX, markerY;
    int32_t limitLeft, limitRight, limitTop, limitBottom;
    /* 1 while the menu list scrolls up, -1 down. */
    int8_t listMoving;
    /* The course's link table in the overlay's data (big-endian records), null while absent. */
    const uint8_t* links;
    /* 0..2. */
    int32_t course;
} LessonReader;

/* What the reader's layouts and their callbacks share besides the record. */
typedef struct LessonReaderGlobals {
    int32_t viewTop;
    int32_t viewHeight;
    int32_t range;
    int32_t sliderTrack;
    int32_t firstTop;
    int32_t lastTop;
    int32_t firstInView;
    int32_t lastInView;
    int32_t markerDrawn;
    LessonScrollEntry stack[LESSON_SCROLL_STACK];
    /* Pushes less pops; entries beyond the ten are neither stored nor read. */
    int32_t stackCount;
    /* 0 menu, 1 reading, 2 confirmation. */
    uint16_t state;
    /* 0 after every change of layout or state until the reader has been drawn once. */
    int32_t drawn;
    /* 0 free, 1 scrolling up, 2 down. */
    uint16_t lock;
    /* Of the open lesson. */
    int16_t pageNumber;
    int16_t pageCount;
    /* The handheld-style sound engine's buffer while a sound example has it ("QXSE"). */
    void* soundBuffer;
    /* The sound example that started the engine, -1 none, and the effect it waits to play. */
    int32_t soundOwner;
    int32_t soundPending;
    /* Per sound example: 0 idle, 1 started, 2 done; and its countdown. */
    int16_t exampleState[3];
    int16_t exampleCountdown[3];
    /* Per voice node: played once this opening. */
    uint8_t voicePlayed[12];
    /* The open lesson's layout, -1 none. */
    int32_t openLesson;
    /* Of the confirmation: 0 take the test ("tag1"), 1 back ("tag2"); frames since it opened (to 3). */
    uint16_t choice;
    int16_t confirmFrames;
    /* Frames the "obi_" bands have been up, up to 1000. */
    int16_t bandCounter;
    /* The A mark's pulse. */
    uint16_t buttonPhase;
    int16_t pageFrames;
    /* Image 2 of group 171: the menu overlay's masks. */
    const ImageRecord* maskImage;
} LessonReaderGlobals;

/* Where the reader opens: the menu on a link, or straight into its lesson. */
typedef struct LessonReaderResume {
    int32_t course;
    /* Label and marker ids of the link; 0 none. */
    int32_t link;
    int32_t marker;
    /* Opened from the class battles: leaving the lesson goes back there. */
    int32_t intoLesson;
} LessonReaderResume;

/* The records the reader's layouts bind: the reading (0) and menu (1) overlays' masks, arrows and
 * A mark, their pairs, the menu's tab pairs, the animations and what the menus' markers and labels
 * are drawn from. */
typedef struct LessonReaderParts {
    AcademyNodeFx masks[2][4];
    AcademyStripImage arrows[2][2];
    AcademyNodePair pairs[2];
    AcademyNodePair tabs[6];
    AcademyStripImage button;
    UiNode* buttonNode;
    UiNode* bands[2];
    UiNode* confirmation;
    UiNode* confirmLabels[2];
    UiNode* confirmCursors[2];
    UiNode* choiceBox;
    UiNode* box;
    UiImageAnim sliderAnims[2];
    UiImageAnim eyeAnim;
    /* The base y of the two sliders. */
    int16_t sliderBase[2];
    /* The base position of the menus and of the lessons. */
    int16_t menuBase[2];
    int16_t lessonBase[2];
    const char* titles[3];
} LessonReaderParts;

extern LessonReaderParts gLessonReaderParts;

extern LessonReader gLessonReader;
extern LessonReaderGlobals gLessonReaderGlobals;
extern LessonReaderResume gLessonReaderResume;

enum {
    LESSON_EXAMPLES = 3,
    LESSON_VOICES = 12,
    LESSON_EXAMPLE_COUNTDOWN = 30,
    /* The handheld-style sound engine's work area. */
    LESSON_SOUND_BUFFER_BYTES = 0x8400,
};

/* Pages 3, 4 and 5 (arguments 2, 3 and 4 for courses 0, 1 and 2). */
void LessonReader_Init(int32_t argument);
uint16_t LessonReader_Update(void);
void LessonReader_Draw(void);
void LessonReader_DrawLayouts(LessonReader* reader);
/* Opens the current link's lesson; nothing for a link without one. */
void LessonReader_OpenLesson(void);
void LessonReader_ReturnToMenu(int32_t menu);
/* 0 stay, -1 to the hall, -2 back to the class battles, -3 the lesson's quiz. */
int32_t LessonReader_Run(void);
/* The open lesson's page count (its pair in the academy's table 10), 99 when it has none. */
int16_t LessonReader_PageCount(int32_t lesson);
/* The lesson's sound-example nodes "SE01".."SE03" and voice nodes bound to their callbacks. */
void LessonReader_BindSounds(UiNode* root);
void LessonReader_SoundExampleCallback(int32_t event, UiNode* node);
void LessonReader_VoiceCallback(int32_t event, UiNode* node);

/* Opens the course's layouts: the frame, the overlays, the decoration and the course's own menu
 * shown, the other menus and the lessons hidden; the course's menu current. */
void LessonReader_LoadCourse(LessonReader* reader);
/* Nothing once 100 layouts are loaded. Builds the layout's tree in an arena of its size, stores it
 * in the layout's slot (none for an id not in the course's list) and shows or hides its root. */
void LessonReader_LoadLayout(LessonReader* reader, int32_t id, int32_t shown);
/* The slot of a layout of the course's list, null for one not in it or at 100 and beyond. */
LessonLayoutSlot* LessonReader_SlotOf(LessonReader* reader, int32_t id);
/* Its entry in the course's list, -1 when absent. */
int32_t LessonReader_IndexOf(const LessonReader* reader, int32_t id);
/* The menu's {x offset, scroll y} kept while a lesson is open, and taken back. Pushes beyond ten
 * are counted but not stored; a pop of an entry never stored leaves them as they are, and a pop of
 * an empty stack changes nothing. */
void LessonReader_PushScroll(LessonReader* reader);
void LessonReader_PopScroll(LessonReader* reader);

/* The course's two colours, R in the top byte. */
uint32_t LessonReader_FirstColour(int32_t course);
uint32_t LessonReader_SecondColour(int32_t course);
/* The link record (big-endian words in the overlay's data) whose label is the current link; null
 * when the table has none. Word w of a record. */
const uint8_t* LessonReader_CurrentLinkRecord(const LessonReader* reader);
uint32_t LessonReader_LinkWord(const uint8_t* record, int32_t word);

/* Node callbacks of the course's layouts (event 0 when bound, 1 before each draw). */
void LessonReader_ViewCallback(int32_t event, UiNode* node);
void LessonReader_MenuPosCallback(int32_t event, UiNode* node);
void LessonReader_ScrollCallback(int32_t event, UiNode* node);
void LessonReader_EndCallback(int32_t event, UiNode* node);
void LessonReader_SliderCallback(int32_t event, UiNode* node);
void LessonReader_MenuSliderCallback(int32_t event, UiNode* node);
void LessonReader_MarkerCallback(int32_t event, UiNode* node);
void LessonReader_LabelCallback(int32_t event, UiNode* node);
void LessonReader_TitleCallback(int32_t event, UiNode* node);
void LessonReader_BoxColorCallback(int32_t event, UiNode* node);
void LessonReader_BubbleColorCallback(int32_t event, UiNode* node);
void LessonReader_CategoryCallback(int32_t event, UiNode* node);
void LessonReader_ItemCallback(int32_t event, UiNode* node);
void LessonReader_EyeCallback(int32_t event, UiNode* node);
void LessonReader_ResetScissorCallback(int32_t event, UiNode* node);
/* The menu's markers and labels from the course's link table; the first record becomes current. */
void LessonReader_BindMarkers(LessonReader* reader, UiNode* root);
void LessonReader_BindLabels(LessonReader* reader, UiNode* root);
void LessonReader_BindIcons(UiNode* root);
/* Any layout's tabs "tca1".."tca6": the library's pulsing highlight, slots 0..5. */
void LessonReader_BindTabs(UiNode* root);

/* The course's menu on the link of lesson number `lesson` (back from its quiz); nothing to resume
 * when the course's link table has no such lesson. */
void LessonReader_SetResumeMenu(int32_t course, int32_t lesson);
void LessonReader_ClearResume(void);
/* Reading a class battle trainer's lesson, the link of lesson number trainer + 1: B or its end goes
 * back to the class battles. Nothing to resume when the table has no such lesson. */
void LessonReader_SetResumeLesson(int32_t course, int32_t trainer);
/* 1 while the reader was opened from the class battles. */
int32_t LessonReader_IsResumingLesson(void);

#ifdef __cplusplus
}
#endif
