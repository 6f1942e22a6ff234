#pragma once

/* Calls made from C code: each returns 0 when every check passed, else the number of the first
 * check that failed. */

#ifdef __cplusplus
extern "C" {
#endif

/* Expects no window held and no control deck fetched. */
int LibkelvoFromC_AnswersDefaults(void);

#ifdef __cplusplus
}
#endif
