#pragma once

/* The quiz time attack (mode 6): the players answer as many questions as they can before a shared
 * clock of 100 half-seconds runs out; the first answer given closes each question, a question that
 * everybody answered wrong costs 10 units of the clock, and the controlling player's score is kept
 * as the level's best score in the academy save record when it beats it. It plays on the race's
 * layout, whose state (gQuizRace: nodes, reveal, counters, menu cursor) it shares. Game thread only. */

#include "game/fragments/zantrel_quiz/Quiz.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    /* The clock at the start of a game, in half-seconds. */
    QUIZ_TIME_ATTACK_CLOCK = 100,
    /* Clock units an all-miss question costs. */
    QUIZ_TIME_ATTACK_PENALTY = 10,
};

typedef struct QuizTimeAttackState {
    /* Shown by "atim"; one unit a half-second while questions are asked. */
    int16_t clock;
    /* The clock value last seen by the warning beep. */
    int16_t announced;
    /* The all-miss penalty: on, and the units still to take off the clock. */
    int16_t penalty;
    int16_t penaltyUnits;
} QuizTimeAttackState;

extern QuizTimeAttackState gQuizTimeAttack;

/* The race's layout plus the clock ("atim") and its window ("timw"); the players from the human
 * bits; clock 100, no penalty, quit 0, no winner. */
void QuizTimeAttack_BuildLayout(void);
/* One frame of steps 46..60; the next step. */
int32_t QuizTimeAttack_Update(int32_t step);
/* The layout; the countdown object in step 50. */
void QuizTimeAttack_Draw(int32_t step);
/* One frame of answering, players in the order 0..3: the first answer taken closes the question. */
void QuizTimeAttack_Answer(void);
/* The clock's half-second tick and its warning beep; 57 (the game over, winner 0) once the clock
 * reaches 0, else the step. */
int32_t QuizTimeAttack_ClockTick(int32_t step);

#ifdef __cplusplus
}
#endif
