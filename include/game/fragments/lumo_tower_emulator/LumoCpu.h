#pragma once

/* The handheld's processor interpreter. Called by the frame runner once per retrace with a budget of
 * LCD lines; executes instructions, takes interrupts and advances the timers, serial port and LCD. */

#include "game/fragments/lumo_tower_emulator/LumoCore.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define LUMO_RUN_ITERATION_LIMIT 2000000u

/* Binds the core to the machine and puts processor and hardware registers in their start state. */
void LumoCpu_Reset(LumoMachine* machine);
void LumoCpu_ResetMachine(LumoMachine* machine);
/* Runs `lines` lines of the handheld's time (456 normal-speed cycles each, whether the LCD is on,
 * off or switched in between), or until a ROM bank goes missing; the iteration limit is only a
 * backstop, far beyond the frame runner's budgets. Resets first when the core is not bound to this
 * machine. Lines 0 only stores the PC. Returns 0. */
int32_t LumoCpu_Run(LumoMachine* machine, uint32_t lines);
/* One turn of the loop (an interrupt, a halted step or one instruction, each with its time
 * accounted); returns its processor cycles. The core must be bound. */
uint32_t LumoCpu_Step(void);

/* 0 ADD, 1 ADC, 2 SUB, 3 SBC, 4 AND, 5 XOR, 6 OR, 7 CP of A with the value. */
void LumoCpu_Alu(uint32_t op, uint8_t value);
/* Register codes LUMO_REG_*; code 6 is the memory at HL. */
uint8_t LumoCpu_GetReg8(uint32_t code);
void LumoCpu_SetReg8(uint32_t code, uint8_t value);

/* The cheat writer: an address in 0xC000..0xDFFF goes to work RAM (0xD000.. to the selected bank). */
void LumoCheat_Write(uint16_t address, uint8_t value);

#ifdef __cplusplus
}
#endif
