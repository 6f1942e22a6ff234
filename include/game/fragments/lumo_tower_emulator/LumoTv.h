#pragma once

/* The handheld's TV adapter: the command packets a monochrome cartridge pulses through the joypad
 * register, the palettes and attribute map they set, the delayed screen transfers, the border and
 * the composition of the 256 x 224 output picture. */

#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "game/fragments/lumo_tower_emulator/LumoPicture.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every P1 write on the monochrome hardware, with value & 0x30. */
void LumoTv_ReceivePulse(uint8_t p1);
/* Performs a scheduled screen transfer (palettes, border tiles, border map, attribute files). */
void LumoTv_Transfer(uint8_t command, uint8_t argument);
/* Converts the border the cartridge sent into a border picture. */
void LumoTv_BuildBorder(const LumoMachine* machine, LumoBorderPicture* border);
/* Writes the output picture of the last handed-over frame into the task's frame image at row 8,
 * column 14, and lays the task's strip over it. */
void LumoTv_ComposePicture(const LumoMachine* machine, const LumoPictureTask* task);

#ifdef __cplusplus
}
#endif
