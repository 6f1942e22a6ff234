#pragma once

/* What the sound front end calls and reads of the battle commentary. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void Announcer_Update(void);
void Announcer_Reset(void);
void Announcer_ResetAll(void);
void Announcer_Stop(void);
void Announcer_BeginPhase(int32_t phase);
void Announcer_SetActive(int32_t active);
void Announcer_SetBattleMode(int32_t arenaKind, int32_t subKind, int32_t sceneValue);
void Announcer_SayMove(int32_t side, int32_t move, int32_t species);
/* The commentary's mode value. */
int32_t Announcer_GetModeValue(void);
/* The move chosen by the side of the last message code 43. */
uint8_t Announcer_GetCode43Move(void);
/* The move of the last move start the battle visuals reported. */
uint16_t Announcer_GetLastStartMove(void);
/* The battle-kind byte of the battle setup it holds, -1 without one. */
int32_t Announcer_GetSetupBattleKind(void);

#ifdef __cplusplus
}
#endif
