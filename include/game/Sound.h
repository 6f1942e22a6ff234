#pragma once

/* What the engine core calls of the game's sound front end. */

#ifdef __cplusplus
extern "C" {
#endif

/* The sound front end's step of one game frame. */
void Sound_FrameUpdate(void);
/* Stops every sound the game plays. */
void Sound_StopAll(void);

#ifdef __cplusplus
}
#endif
