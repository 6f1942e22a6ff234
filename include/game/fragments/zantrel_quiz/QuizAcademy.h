#pragma once

/* The academy's quiz modes: the written test of a course (modes 1..3, ten questions, passed with
 * eight right), the all-questions mode 0 (questions without end) and the retest of one question
 * that a failed test left (mode 11). One player answers with controller 1.
 *
 * A failed test leaves the numbers of its wrongly answered questions in ReTest_koumoku and its
 * course as the retest course; a passed one stores the course's quiz class result. A right retest
 * answer sets the question's progress bit and, with the matching retest course, clears that
 * question from ReTest_koumoku. The academy reads all of it after the quiz returns; the save record
 * reaches flash when the quiz ends. Game thread only. */

#include "game/fragments/academy_shared_library/AcademyStripImage.h"
#include "game/fragments/zantrel_quiz/Quiz.h"
#include "game/graphics/UiNodes.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QUIZ_ACADEMY_LAYOUT 224

enum {
    /* Questions of a test, and the right answers that pass it. */
    QUIZ_TEST_QUESTIONS = 10,
    QUIZ_TEST_PASS = 8,
    QUIZ_FIREWORK_COLOURS = 3,
};

/* One entry of the results table: the question's result and where its mark is drawn. */
typedef struct QuizResultEntry {
    int16_t result;
    int16_t x, y;
} QuizResultEntry;

/* The state of the academy layout (modes 0..3) and, in a set of its own, of the retest layout. */
typedef struct QuizAcademyState {
    /* The countdown's 3D object. */
    SceneNode* countdown;
    char reveal[QUIZ_TEXT_BYTES];
    /* The step whose entry has run, and the frames counted in it. */
    int32_t current;
    int32_t frames;
    /* 3 down to 1. */
    int16_t countdownNumber;
    /* Result marks shown by the tally, 0..10. */
    int16_t shown;
    /* Frames of the answering step's time. */
    int32_t answerFrames;
    /* Entry = question number mod 10. */
    QuizResultEntry results[QUIZ_TEST_QUESTIONS];
    UiNode* revealNode;
    UiNode* countdownNode;
    UiNode* timeFrame;
    /* "fki2", "WP01", "WP02": shown while no question is being answered (academy only). */
    UiNode* idlePieces[3];
    UiNode* questionFrame;
    UiNode* promptNode;
    AcademyStripImage promptCopy;
    UiNode* scoreNode;
    AcademyStripImage scoreCopy;
} QuizAcademyState;

extern QuizAcademyState gQuizAcademy;
extern QuizAcademyState gQuizRetest;

/* The overlay's data for these modes (zeros until lifted): the results table's mark positions and
 * the celebration's three firework colours (the two colours of a burst each). */
typedef struct QuizAcademyData {
    int16_t resultPositions[QUIZ_TEST_QUESTIONS][2];
    uint8_t fireworkColours[QUIZ_FIREWORK_COLOURS][2][3];
} QuizAcademyData;
extern QuizAcademyData gQuizAcademyData;

/* Layout 224 with its countdown object and one player; a missing layout cancels the mode. */
void QuizAcademy_BuildLayout(void);
void QuizRetest_BuildLayout(void);
/* One frame of the steps (2..18, and 61..73 of the retest); the next step. */
int32_t QuizAcademy_Update(int32_t step);
int32_t QuizRetest_Update(int32_t step);
/* The panels restored, the tree, then the countdown object in step 5, the result marks in step 13
 * and the fireworks in step 14 (the retest has no such steps). */
void QuizAcademy_Draw(int32_t step);
void QuizRetest_Draw(int32_t step);
/* ReTest_koumoku and the retest course emptied. */
void Quiz_ClearRetest(void);

/* Tests only: both states and the data as before any run. */
void QuizAcademy_ResetForTests(void);

#ifdef __cplusplus
}
#endif
