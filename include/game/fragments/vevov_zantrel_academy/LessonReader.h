#pragma once

/* What the academy's start and its hall ask of the lesson reader: open the lesson's menu again
 * where a lesson's quiz was started, or forget that place before a lesson is opened from the hall. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void LessonReader_SetResumeMenu(int32_t course, int32_t lesson);
void LessonReader_ClearResume(void);

#ifdef __cplusplus
}
#endif
