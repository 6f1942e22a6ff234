#pragma once

/* Calls made from C code: each returns 0 when every check passed, else the number of the first
 * check that failed. */

#ifdef __cplusplus
extern "C" {
#endif

/* Expects no console variables behind the bridge. */
int BridgeFromC_AnswersDefaults(void);
/* Expects empty console variables behind the bridge; leaves "cFromC.*" variables saved. */
int BridgeFromC_RoundTrip(void);
/* Expects no control deck, crash handler, window or event registry behind their bridges. */
int BridgeFromC_ServiceBridgesAnswerDefaults(void);

#ifdef __cplusplus
}
#endif
