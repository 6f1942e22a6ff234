// A monster's stored form and the game record: unpacking, packing, loading, healing, and the
// species' name as a nickname.

#include "game/save/Monsters.h"

#include "game/save/CreatureTables.h"
#include "game/save/HandheldText.h"
#include "game/graphics/CreatureDisplay.h"
#include "game/core/Utilities.h"

#include <cstdint>
#include <cstring>

namespace {

char* Text(std::uint8_t* field) {
    return reinterpret_cast<char*>(field);
}

} // namespace

extern "C" {

void Mon_UnpackSaveEntry(MonRecord* mon, const SaveMonEntry* entry) {
    std::memcpy(mon, entry->head, MON_RECORD_HEAD_BYTES);
    std::memcpy(mon->handheldTrainerName, entry->trainerName, sizeof entry->trainerName);
    // Ten characters at most, even when the stored name has no end byte within them.
    Cartlink_DecodeTrainerName(Text(mon->nickname), entry->nickname);
    Cartlink_DecodeTrainerName(Text(mon->trainerName), entry->trainerName);
    mon->status = 0;
}

void Mon_PackSaveEntry(SaveMonEntry* entry, const MonRecord* mon) {
    std::memcpy(entry->head, mon, MON_RECORD_HEAD_BYTES);
    std::memcpy(entry->trainerName, mon->handheldTrainerName, sizeof entry->trainerName);
    // At most 11 characters and the end byte: a nickname without its zero byte stays in its field.
    Cartlink_EncodeField(entry->nickname, reinterpret_cast<const char*>(mon->nickname), sizeof entry->nickname);
}

void Mon_LoadFromSaveEntry(MonRecord* mon, const SaveMonEntry* entry) {
    Mon_UnpackSaveEntry(mon, entry);
    Mon_RecalcLevelAndStats(mon);
    mon->hp = mon->maxHp;
}

int32_t Mon_IsInRange(const MonRecord* mon) {
    constexpr std::uint8_t kLastSpecies = 251, kLastLevel = 100, kLastItem = 250, kLastMove = 251;
    if (mon->species < 1 || mon->species > kLastSpecies || mon->level < 1 || mon->level > kLastLevel ||
        mon->heldItem > kLastItem) {
        return 0;
    }
    for (const std::uint8_t move : mon->moves) {
        if (move > kLastMove) {
            return 0;
        }
    }
    return 1;
}

void Mon_PackToSaveEntry(const MonRecord* mon, SaveMonEntry* entry) {
    Mon_PackSaveEntry(entry, mon);
}

void Mon_HealFully(MonRecord* mon) {
    mon->hp = mon->maxHp;
    mon->status = 0;
    for (int i = 0; i < 4; ++i) {
        if (mon->moves[i] != 0) {
            mon->pp[i] = Move_GetMaxPP(mon->moves[i], mon->pp[i]);
        }
    }
}

char* Species_CopyName(char* buffer, int32_t species) {
    return String_Copy(buffer, Species_GetNameOrDefault(species));
}

int32_t Mon_IsHandheldNameValid(const uint8_t* /*name*/) {
    return 1;
}

char* Text_CopyString(char* destination, const char* source) {
    return String_Copy(destination, source);
}

} // extern "C"
