#pragma once

/* What the academy's start and its hall ask of the lesson reader: open the lesson's menu again
 * where a lesson's quiz was started, or forget that place before a lesson is opened from the hall. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void LessonReader_SetResumeMenu(int32_t course, int32_t lesson);
void LessonReader_ClearResume(void);
/* Reading a class battle trainer's lesson: B or its end goes back to the class battles. */
void LessonReader_SetResumeLesson(int32_t course, int32_t lesson);
/* 1 while the reader was opened from the class battles. */
int32_t LessonReader_IsResumingLesson(void);

#ifdef __cplusplus
}
#endif
