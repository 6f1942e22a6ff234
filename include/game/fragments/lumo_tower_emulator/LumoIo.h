#pragma once

/* The handheld's registers at 0xFF00..0xFF7F (joypad, divider, timer, serial port, interrupt flags,
 * sound, LCD and the colour hardware's registers) and the LCD controller that runs beside the
 * processor. */

#include "game/fragments/lumo_tower_emulator/LumoCore.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Only the low 7 bits of the address are used. */
uint8_t LumoIo_Read(uint16_t address);
void LumoIo_Write(uint16_t address, uint8_t value);
/* The handheld key word from the runner's key word (console controller layout) through the key tables. */
uint16_t LumoIo_BuildKeyWord(uint16_t runnerKeys);
/* The time stamp a sound register write made now carries: (cycle total / 4 + sound time base) over
 * the speed factor. */
uint32_t LumoIo_SoundTimeStamp(void);
/* Divider, timer and serial port by the processor cycles of one instruction. */
void LumoIo_AdvanceTimers(uint32_t cycles);
/* The LCD by normal-speed cycles: mode changes, line rendering, LY/LYC, interrupts, frame end. */
void LumoIo_AdvanceLcd(uint32_t cycles);
/* Renders line LY of the current registers into the picture. */
void LumoIo_RenderLine(uint32_t line);
/* The end-of-frame hand-over: scheduled TV transfer, cheat codes, the finished-frame copy. */
void LumoIo_EndFrame(void);

#ifdef __cplusplus
}
#endif
