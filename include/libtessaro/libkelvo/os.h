#pragma once

/* The console library's controller and clock calls that the game's code makes, under their system
 * names. The records are the game's own, passed through untyped:
 *   controller status records: the status byte of the first record is at offset 2;
 *   pad records: 20 bytes per controller, 4 controllers, filled by the control deck;
 *   motor accessory record: the signed 32-bit channel (controller port 0 to 3) at offset 16.
 * One console tick is 64/3 nanoseconds of the host's monotonic clock. */

#include <stdint.h>

/* Number of controllers the library serves. */
#define CONSOLE_MAX_CONTROLLERS 4
/* Size of one pad record. */
#define CONSOLE_PAD_RECORD_SIZE 20
/* The most of gamecontrollerdb.txt that osContInit reads (the community's whole database is well
 * under a megabyte): the launcher keeps the file within it too. */
#define CONSOLE_LARGEST_MAPPING_DATABASE (4u << 20)

#ifdef __cplusplus
/* Console ticks of a monotonic time in nanoseconds, rounded toward zero. */
int64_t ConsoleTicksFromNanoseconds(int64_t nanoseconds);

/* The monotonic clock, in nanoseconds, that the console clock reads. Null restores the system's. */
using ConsoleMonotonicClock = int64_t (*)();
void ConsoleSetMonotonicClock(ConsoleMonotonicClock clock);

/* The pad read behind osContGetReadData: the host runtime installs its own (the pads of the last
 * retrace, the same the game's code reads), so that the control deck is written on the main thread
 * only. It fills the 4 pad records. Null: none. */
using ConsolePadSource = void (*)(void* padRecords);
void ConsoleSetPadSource(ConsolePadSource source);

/* For tests: forgets the control deck of the last osContInit and the pad read, restores the
 * system's clock and puts the time base back to 0, as in a fresh process. */
void ConsoleResetForTests();

extern "C" {
#endif

/* Starts the controllers: clears the byte of present controllers and sets bit 0 of the first status
 * byte, loads gamecontrollerdb.txt into the gamepad database, starts the gamepad subsystem (ending
 * the process with status 1 when it cannot) and initialises the control deck, which marks
 * controller 1 present. 0, or -1 without a control deck. The queue is not read. Main thread only. */
int osContInit(void* queue, uint8_t* controllerBits, void* statusRecords);
/* Clears the 4 pad records and fills them from the installed pad read (ConsoleSetPadSource); they
 * stay zero, with a warning, before osContInit or without a pad read. Never calls the deck. The
 * game's code does not call it: it reads its pads through the host runtime's
 * port_osContGetReadData, which applies the replay, the recording and the pacing. */
void osContGetReadData(void* padRecords);
/* Starts (on != 0) or stops the rumble of the record's channel. 0, or -1 without a control deck or
 * for a channel that is not a port with a controller. */
int __osMotorAccess(void* motorRecord, int on);
/* Stores the channel in the motor record; 0. */
int ConsoleMotorInit(void* queue, void* motorRecord, int channel);

/* Sets the console time to the value; it counts on in ticks from there. */
void ConsoleTimeSet(int64_t value);
int64_t ConsoleTimeGet(void);
/* Ticks of the monotonic clock. */
uint64_t ConsoleCounterGet(void);
/* The start of a pad read needs no work on the host; 0. */
int ConsoleContReadStart(void);

#ifdef __cplusplus
}
#endif
