#pragma once

/* What the academy's start asks of the hall page before it opens it: where its cursor stands when
 * the academy comes back from a class battle, the quiz or a lesson's quiz. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The hall's battle column, at the row of the course of the last class battle. */
void AcademyHall_PresetBattle(void);
void AcademyHall_PresetCursor(int32_t column, int32_t row);
/* The lessons column at that row. */
void AcademyHall_PresetLesson(int32_t row);

#ifdef __cplusplus
}
#endif
