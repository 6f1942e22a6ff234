#pragma once

/* The files a diagnostic switch names (a log, a trace, a recording): made or emptied as stdio's "w"
 * does, but never waited on when a FIFO, nor written into when a device or a folder. */

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens the file for writing, emptied. Something at the path that is no regular file, or a file
 * that cannot be made, is said in one line on standard error, "[tag] cannot write the <what>
 * <path>: it ...; going on without it", left as it is, and gives null. */
FILE* Port_OpenDiagnosticFile(const char* path, const char* tag, const char* what);

#ifdef __cplusplus
}
#endif
