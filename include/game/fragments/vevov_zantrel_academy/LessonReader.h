#pragma once

/* What the academy's start asks of the lesson reader when a lesson's quiz is over: open the
 * lesson's menu again where the quiz was started. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void LessonReader_SetResumeMenu(int32_t course, int32_t lesson);

#ifdef __cplusplus
}
#endif
