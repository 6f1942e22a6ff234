#pragma once

/* The "# end" line of an input recording, written from the crash handler: no stdio (the retrace
 * thread may hold the recording stream's lock when the crash comes) and no heap, only write(2). */

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Formats "# end <count>\n" into the buffer (at least 32 bytes); returns its length. */
size_t Port_FormatRecordingEnd(char* buffer, uint64_t retraceCount);
/* Writes the line to the descriptor, retrying short and interrupted writes; 0 on success, -1 on
 * an error or a negative descriptor. Async-signal-safe. */
int32_t Port_WriteRecordingEnd(int descriptor, uint64_t retraceCount);

/* The descriptor of the open recording for the crash path (-1: none). The recording sets it when
 * it opens its file and clears it when it closes. */
void Port_SetRecordingCrashDescriptor(int descriptor);
int Port_GetRecordingCrashDescriptor(void);
/* The crash path: the "# end" line to the open recording, once; a later call writes nothing. */
int32_t Port_RecordingEndOnCrash(uint64_t retraceCount);

#ifdef __cplusplus
}
#endif
