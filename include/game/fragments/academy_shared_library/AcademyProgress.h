#pragma once

/* The player's academy progress in the save's academy record (kind 19 of bank 3): the lessons read
 * of each course, a course's completion and its mastery; and two small lookups the academy's pages
 * share, its colour table and the end of a species' chain.
 *
 * Academy byte w holds bit k when lesson w of course k was read; course 0 has 20 lessons, courses
 * 1 and 2 have 11. Class result r (0..2 a course's class battle, 3 + r its quiz, 6 + r its
 * lessons) is 1 when done. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    ACADEMY_COURSE_COUNT = 3,
    ACADEMY_COLOR_COUNT = 18,
    /* The class results of a course: its battle, its quiz (+3) and its lessons (+6). */
    ACADEMY_RESULT_QUIZ = 3,
    ACADEMY_RESULT_LESSONS = 6,
    /* The save record and bank of the academy's progress. */
    ACADEMY_SAVE_KIND = 19,
    ACADEMY_SAVE_BANK = 3,
};

/* R, G, B, A per entry. */
typedef struct AcademyColorTable {
    uint8_t rgba[ACADEMY_COLOR_COUNT][4];
} AcademyColorTable;

/* The working colours the pages read. */
extern AcademyColorTable gAcademyColorTable;

/* With flag set, sets that bit (0..7) of academy byte `byte`; nothing is written to flash. */
void AcademyLib_SetProgressBit(uint16_t bit, uint16_t byte, int32_t flag);
/* 0 or 1. */
int32_t AcademyLib_TestProgressBit(uint16_t bit, uint16_t byte);
/* Course 0..2: 0 unless every lesson of the course is read and its lessons result is still 0;
 * then the result becomes 1. A course above 2 changes no result. Either way, unless 0 was returned,
 * the record is sealed, bank 3 written and 1 returned. */
int32_t AcademyLib_MarkCourseComplete(uint16_t course);
/* Course 0..2 whose battle, quiz and lessons results are all exactly 1. */
int32_t AcademyLib_IsCourseMastered(int32_t course);
/* The working colours become the base colours. */
void AcademyLib_ResetColorTable(void);
/* Working = min(base + offset, 255) channel by channel. */
void AcademyLib_TintColorTable(const uint8_t offset[4]);
/* Follows the species' evolution byte until it is 0; the last species reached. */
uint8_t AcademyLib_GetChainEnd(uint8_t species);

#ifdef __cplusplus
}
#endif
