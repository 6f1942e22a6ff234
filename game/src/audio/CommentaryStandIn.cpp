// The battle commentary is not part of this build yet. Until its code replaces this file the
// announcer comments on nothing: every call does nothing, and what the sound front end reads of
// it answers 0 or none.

#include "game/audio/Commentary.h"

#include "game/Sound.h"

extern "C" {

void Announcer_Update(void) {}

void Announcer_Reset(void) {}

void Announcer_ResetAll(void) {}

void Announcer_Stop(void) {}

void Announcer_BeginPhase(int32_t /*phase*/) {}

void Announcer_SetActive(int32_t /*active*/) {}

void Announcer_SetBattleMode(int32_t /*arenaKind*/, int32_t /*subKind*/, int32_t /*sceneValue*/) {}

void Announcer_SayMove(int32_t /*side*/, int32_t /*move*/, int32_t /*species*/) {}

int32_t Announcer_GetModeValue(void) {
    return 0;
}

uint8_t Announcer_GetCode43Move(void) {
    return 0;
}

uint16_t Announcer_GetLastStartMove(void) {
    return 0;
}

int32_t Announcer_GetSetupBattleKind(void) {
    return -1;
}

void Sound_SetAnnouncerEnabled(int32_t /*on*/) {}

} // extern "C"
