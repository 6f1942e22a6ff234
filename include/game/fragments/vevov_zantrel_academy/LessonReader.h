#pragma once

/* The academy's lesson reader (pages 3, 4 and 5, one per course): a course is a set of layouts
 * loaded at once, all built for the whole visit: a frame with a view window, a menu of lessons, a
 * reading and a menu overlay, a decoration and one layout per lesson. Showing a lesson only
 * switches the roots' flag bits.
 *
 * The academy's start and its hall and class battles also tell the reader where to resume: the
 * lesson's menu where a lesson's quiz was started, a trainer's lesson opened from the class
 * battles, or nothing. */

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
} LessonReaderGlobals;

extern LessonReader gLessonReader;
extern LessonReaderGlobals gLessonReaderGlobals;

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

void LessonReader_SetResumeMenu(int32_t course, int32_t lesson);
void LessonReader_ClearResume(void);
/* Reading a class battle trainer's lesson: B or its end goes back to the class battles. */
void LessonReader_SetResumeLesson(int32_t course, int32_t lesson);
/* 1 while the reader was opened from the class battles. */
int32_t LessonReader_IsResumingLesson(void);

#ifdef __cplusplus
}
#endif
