#pragma once

/* The tie-break quiz (mode 8): the players tied at the end of a mini-game series, people and computer
 * players, answer the same questions and the first right answer wins; a wrong answer locks its
 * player out as in the race. The computer players answer after a random delay and are right with a
 * random accuracy, both drawn by the level for each question. The winner goes into QuizInfo; there
 * is no after-game menu. It plays on the race's layout, whose state (gQuizRace) it shares. Game
 * thread only. */

#include "game/fragments/zantrel_quiz/Quiz.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QuizTieBreakState {
    /* Frames since the question was built: the computer players' clock. */
    int32_t questionFrames;
    /* A right answer was given in the last question. */
    int16_t someoneRight;
} QuizTieBreakState;

extern QuizTieBreakState gQuizTieBreak;

/* The race's layout with the people (operator 1) and computer players (operator 2), the computers'
 * name plates, the rules text, window style 2; quit 0, no winner. */
void QuizTieBreak_BuildLayout(void);
/* One frame of steps 34..45; the next step. */
int32_t QuizTieBreak_Update(int32_t step);
/* The layout; the countdown object in step 38. */
void QuizTieBreak_Draw(int32_t step);
/* Every player's answer delay (frames) and accuracy (percent) for the next question, by the level
 * (the strongest without a person playing); the question's frames from 0. */
void QuizTieBreak_InitComPlayers(void);
/* One frame of answering for people and computer players, who is served first turning every frame. */
void QuizTieBreak_Answer(void);
/* 44 once a player (the first of 0..3) has answered right, else the step. */
int32_t QuizTieBreak_CheckWinner(int32_t step);

#ifdef __cplusplus
}
#endif
