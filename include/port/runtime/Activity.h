#pragma once

/* Idle notices for the retrace driver, and the game speed switch. */

#ifdef __cplusplus
extern "C" {
#endif

/* Counts one notice (the game just went idle, or a task completed) and wakes the driver's wait. */
void Port_NoteActivity(void);
/* PORT_SPEED: 1 when unset; 1,000,000 for "max", a value of 0 or less or a text that is not a
 * number; otherwise the number, raised to 1 when smaller. Reads the environment at every call. */
double Port_ParseSpeed(void);

#ifdef __cplusplus
}
#endif
