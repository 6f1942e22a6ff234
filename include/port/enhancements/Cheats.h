#pragma once

// The battle cheats (a mask of controller ports per cheat, in "gCheats.<key>" or PORT_CHEATS) with
// their battle hooks, and the handheld cheat codes of the four Cartlink slots ("gCheats.Lumo<n>.Codes"
// or PORT_LUMO_CHEATS). Every decision of a battle hook is one "[cheats]" line on standard error.

#include <stdint.h>

#include <string>
#include <vector>

enum CheatKind {
    CHEAT_INFINITE_HP = 0,
    CHEAT_INFINITE_PP = 1,
    CHEAT_NO_STATUS = 2,
    CHEAT_NEVER_MISS = 3,
    CHEAT_FOE_NEVER_HITS = 4,
    CHEAT_MOVE_FIRST = 5,
    CHEAT_PERFECT_STATS = 6,
    CHEAT_FOE_MIN_STATS = 7,
    CHEAT_KINDS = 8,
};

typedef struct CheatKindInfo {
    const char* key;
    const char* label;
    const char* description;
} CheatKindInfo;

// One accepted handheld code: the address in bits 0..15, the value in bits 16..23.
typedef uint32_t LumoCheatCode;

#define CHEATS_LUMO_SLOTS 4
#define CHEATS_LUMO_MAX_CODES 32

// The row of kind 0..7 (the caller keeps to that range).
const CheatKindInfo* Cheats_GetKindInfo(int32_t kind);
std::string Cheats_KindCVarName(int32_t kind);
std::string Cheats_LumoCodesCVarName(int32_t slot);
// 0..15; 0 for a kind above 7.
int32_t Cheats_GetPortMask(int32_t kind);
// Codes of the form 01VVLLHH (dashes ignored) for C000..DFFF, at most 32; every token not taken goes
// to `rejected` as written when it is given.
std::vector<LumoCheatCode> Cheats_ParseLumoCodes(const char* text, std::vector<std::string>* rejected);

extern "C" {
// True only while a battle of the host's Move Debug entry runs.
int32_t Cheats_IsDebugForced(void);
}

namespace Port::Enhancements {
// Forgets the code caches and the cure marks.
void ResetCheatsForTests();
} // namespace Port::Enhancements
