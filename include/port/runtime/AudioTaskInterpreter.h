#pragma once

/* Runs audio command lists (AudioTask.h) on the host in place of the console's audio coprocessor.
 * Main thread only. The interpreter's working memory, codebook, loop state, filter set-up, ramp
 * values and SETIO buffers live for the whole process and carry over from one task to the next.
 *
 * Diagnostics on standard error: PORT_TRACE_ACMD=N (read once) traces every command of tasks N,
 * N+1 and N+2, counted from 0; the first 16 errors of the process print an "[audio]" line; the
 * first resampling command searches the cartridge image for the resampler table and says where it
 * found it, or that it did not. */

#include <stdint.h>

#include "port/runtime/AudioTask.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Runs bytes / 8 commands from list (none when bytes < 8). Errors are reported and the command
 * skipped; nothing is returned. */
void Port_RunAudioTask(const AudioListCmd* list, uint32_t bytes);

/* Tests only: puts the interpreter back to its state at start-up, including the once-per-process
 * parts (trace switch, error-line count, resampler-table search). */
void Port_ResetAudioTaskInterpreterForTests(void);
/* Tests only: with non-zero, every command runs its per-sample form instead of the block form that
 * must give the same samples. Reset turns it off. */
void Port_SetAudioTaskScalarOnlyForTests(int scalarOnly);
/* Tests only: with zero, the block forms keep to 128-bit vectors even on a processor with 256-bit
 * ones (AVX2), which they use by default; non-zero gives the default back. Reset gives it back too. */
void Port_SetAudioTaskWideFormsForTests(int wide);
/* Tests only: copy the working memory (AUDIO_WORK_MEMORY_SIZE bytes) out or in, in the console's
 * byte order (each sample's high byte first), whatever order the interpreter keeps it in. */
void Port_ReadAudioWorkMemoryForTests(uint8_t* out);
void Port_WriteAudioWorkMemoryForTests(const uint8_t* in);

#ifdef __cplusplus
}
#endif
