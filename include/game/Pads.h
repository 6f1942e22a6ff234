#pragma once

/* The game's view of the four controllers: one PadState record per port, updated once a frame by
 * Pad_Update. Overlays reach the records through PadStatePtrs only. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ControllerPad;

/* Console button bits of the held, pressed, released and repeated words. */
#define PAD_A 0x8000u
#define PAD_B 0x4000u
#define PAD_Z 0x2000u
#define PAD_START 0x1000u
#define PAD_UP 0x0800u
#define PAD_DOWN 0x0400u
#define PAD_LEFT 0x0200u
#define PAD_RIGHT 0x0100u
#define PAD_L 0x0020u
#define PAD_R 0x0010u
#define PAD_C_UP 0x0008u
#define PAD_C_DOWN 0x0004u
#define PAD_C_LEFT 0x0002u
#define PAD_C_RIGHT 0x0001u

typedef struct PadState {
    /* 1..4 while a standard controller is connected, else 0. */
    int16_t port;
    int16_t rawX;
    int16_t rawY;
    uint16_t held;
    /* Held now and not at the last update. */
    uint16_t pressed;
    uint16_t released;
    /* Pressed plus the auto-repeat pulses. */
    uint16_t repeated;
    int16_t repeatTimer;
    uint16_t flags;
    int16_t angle;
    float magnitude;
    float x;
    float y;
    uint8_t* status;
    struct ControllerPad* pad;
} PadState;

extern PadState* PadStatePtrs[4];

/* Reads the four controllers into their records. */
void Pad_Update(void);

#ifdef __cplusplus
}
static_assert(sizeof(PadState) == 48, "the game's pad record is 48 bytes");
#endif
