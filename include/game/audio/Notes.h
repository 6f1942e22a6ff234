#pragma once

/* The driver's notes (voices): their records, pools and envelopes. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Note;

/* At each profile set-up: the profile's notes and their per-update synthesis records from the misc
 * pool, initialised. */
void Audio_InitNotes(void);
/* A profile change: every enabled note with an active envelope fades out over one frame. */
void Audio_ReleaseNotesForReset(void);

#ifdef __cplusplus
}
#endif
