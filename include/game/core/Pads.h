#pragma once

/* The game's four controllers as every mode reads them: one PadState per port with held, newly
 * pressed and released buttons, a dead-zoned stick clamped to a length of 64 with its angle, the
 * auto-repeat of the d-pad and C buttons and, when asked, the stick turned into d-pad presses. The
 * pad lock (a one-message queue) serialises all traffic on the controllers' serial bus: the pad
 * reads and the EEPROM calls (game/Eeprom.h). Game threads only. */

#include "port/runtime/ControllerRequests.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Button bits of the console's controller word. */
#define PAD_BUTTON_A 0x8000u
#define PAD_BUTTON_B 0x4000u
#define PAD_BUTTON_Z 0x2000u
#define PAD_BUTTON_START 0x1000u
#define PAD_BUTTON_D_UP 0x0800u
#define PAD_BUTTON_D_DOWN 0x0400u
#define PAD_BUTTON_D_LEFT 0x0200u
#define PAD_BUTTON_D_RIGHT 0x0100u
#define PAD_BUTTON_L 0x0020u
#define PAD_BUTTON_R 0x0010u
#define PAD_BUTTON_C_UP 0x0008u
#define PAD_BUTTON_C_DOWN 0x0004u
#define PAD_BUTTON_C_LEFT 0x0002u
#define PAD_BUTTON_C_RIGHT 0x0001u
/* The buttons that auto-repeat: the d-pad and the C buttons. */
#define PAD_REPEATING_BUTTONS 0x0F0Fu

/* A port counts as a standard controller when its status type masked with this is 5. */
#define PAD_TYPE_MASK 0x1F07u
#define PAD_TYPE_STANDARD 5u

/* flags: the stick also presses the d-pad on both axes. */
#define PAD_FLAG_STICK_AS_DPAD 1u

/* 48 bytes, one per port. */
typedef struct PadState {
    /* 1..4 (port + 1) for a connected standard controller; 0 otherwise. */
    int16_t port;
    int16_t rawX;
    /* Up is positive. */
    int16_t rawY;
    uint16_t held;
    uint16_t pressed;
    uint16_t released;
    /* pressed plus the repeat pulses. */
    uint16_t repeated;
    /* Frames to the next repeat pulse, shared by the record's repeating buttons. */
    int16_t repeatTimer;
    uint16_t flags;
    /* Math_Atan2S(-y, x); kept while the stick rests in the dead zone. */
    int16_t angle;
    /* Length of (x, y), at most 64. */
    float magnitude;
    float x;
    float y;
    const ContStatus* status;
    const ControllerPad* pad;
} PadState;

/* The four records; the modes reach them through PadStatePtrs only. */
extern PadState gPadStates[4];
extern PadState* PadStatePtrs[4];

/* Once on the main thread before the first mode: the pad lock, the serial-event queue bound to
 * system event 5, the controllers' start-up (a port whose type is not standard counts as not
 * connected), the EEPROM probe and Pad_ResetStates. Returns the connected mask (bit n: port n). */
uint8_t Pad_Init(void);
/* Creates the pad lock with its one token. */
void Pad_InitLock(void);
/* Zeroes the four records and fills port, status and pad of each connected one; the mask. */
uint8_t Pad_ResetStates(void);
/* Takes the pad lock and starts a controller read. */
void Pad_StartRead(void);
/* Waits for the read, fetches the four pads, gives the lock back, updates the records and polls
 * one Cartlink port. */
void Pad_ReadAll(void);
/* The per-frame call of the modes: Pad_StartRead, then Pad_ReadAll. */
void Pad_Update(void);
void Pad_Lock(void);
void Pad_Unlock(void);
/* The dead zone, the clamp to 64 and the angle of one record. */
void Pad_UpdateStick(PadState* state);
/* The auto-repeat of one record. */
void Pad_UpdateRepeat(PadState* state);
uint8_t Pad_GetConnectedMask(void);
/* Frames before the first repeat and between repeats, for all four controllers; a value of 0 or
 * less keeps the current one. */
void Pad_SetRepeatTiming(int16_t delay, int16_t interval);
/* Delay 10, interval 2. */
void Pad_ResetRepeatTiming(void);
void Pad_EnableStickAsDpad(PadState* state);
/* Clears the stick-as-d-pad flag of all four records and resets the repeat timing. */
void Pad_ResetInputModes(void);
/* 1 when the record's status type is a standard controller's. */
int32_t Pad_IsStandard(const PadState* state);
/* 0 when port 1 is not connected, else Pad_IsStandard of its record. */
int32_t Pad_IsPort1Standard(void);

/* Tests only: forgets the mask, the timing and the records (the queues are made again by
 * Pad_Init). */
void Pad_ResetForTests(void);

#ifdef __cplusplus
}
#endif
