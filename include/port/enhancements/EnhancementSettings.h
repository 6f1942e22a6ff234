#pragma once

/* The port's enhancement settings: each getter takes its environment switch when that is set and
 * not empty, else its console variable under gEnhancements. with a built-in default; each setter
 * writes the console variable and saves the settings file. */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One half of a side's Stat Exp range: a preset 0..6 and the value of preset 6. */
typedef struct StatExpBound {
    uint8_t preset;
    uint16_t custom;
} StatExpBound;

/* A side's Stat Exp range (side 1 the player's rentals, 0 the computer's creatures). */
typedef struct StatExpSetting {
    uint8_t minPreset;
    uint16_t minCustom;
    uint8_t maxPreset;
    uint16_t maxCustom;
} StatExpSetting;

int32_t Enh_LogEnabled(void);
int32_t Enh_GetSummaryBars(void);
void Enh_SetSummaryBars(int32_t on);
int32_t Enh_GetOrderQueue(void);
void Enh_SetOrderQueue(int32_t on);
int32_t Enh_GetContinueGlitchFix(void);
void Enh_SetContinueGlitchFix(int32_t on);
int32_t Enh_GetHarderRival(void);
void Enh_SetHarderRival(int32_t on);
int32_t Enh_GetGritBandDelayedStrikeFix(void);
void Enh_SetGritBandDelayedStrikeFix(int32_t on);
int32_t Enh_GetMobileVelodra(void);
void Enh_SetMobileVelodra(int32_t on);
int32_t Enh_GetSeededTrialCup(void);
void Enh_SetSeededTrialCup(int32_t on);
int32_t Enh_GetAnalogToDigital(void);
void Enh_SetAnalogToDigital(int32_t on);
void Enh_GetStatExp(int32_t side, StatExpSetting* out);
void Enh_SetStatExp(int32_t side, const StatExpSetting* setting);
/* 0 off, 1 continues in the castle, 2 the castle in cup format; 1 for anything else. */
int32_t Enh_GetWdcContinues(void);
void Enh_SetWdcContinues(int32_t value);
/* round: 0 castle round 1, else round 2. */
int32_t Enh_GetWdcCupProgress(int32_t round);
void Enh_SetWdcCupProgress(int32_t round, int32_t value);
int32_t Enh_GetTrainerMemory(void);
void Enh_SetTrainerMemory(int32_t on);

/* 0x30000 while the summary bars are on, else 0: the room their pictures take in the battle
 * screens' display-list buffers. */
uint32_t Enh_GetSummaryBarsHeapExtra(void);

StatExpSetting Enh_StatExpDefault(void);
/* "" above 6. */
const char* Enh_StatExpPresetLabel(int32_t preset);
/* The table value of presets 1..5, else 0. */
uint16_t Enh_StatExpPresetValue(int32_t preset, int32_t side);
/* false (out untouched) for a bound that does not bound. */
bool Enh_StatExpResolveBound(StatExpBound bound, int32_t side, uint16_t* out);
void Enh_StatExpGetBounds(const StatExpSetting* setting, int32_t side, uint16_t* floorValue, uint16_t* ceiling);
bool Enh_StatExpIsActive(const StatExpSetting* setting);
/* When the upper bound fell below the lower one, the bound not edited becomes a copy of the other;
 * true when it did. */
bool Enh_StatExpKeepOrder(StatExpSetting* setting, int32_t side, bool lowerEdited);
void Enh_StatExpClamp(const StatExpSetting* setting, int32_t side, uint16_t values[5]);

#ifdef __cplusplus
}

namespace Port {
/* Forgets the cached log switch and the cup progress slots (tests only). */
void ResetEnhancementSettingsForTests();
} // namespace Port
#endif
