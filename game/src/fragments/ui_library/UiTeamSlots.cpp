// A whole team between the party panel and a team slot of the save memory: loading, saving, reading
// the monsters alone and deleting a slot.

#include "game/fragments/ui_library/UiLibrary.h"

#include "game/graphics/CreatureDisplay.h"
#include "game/save/Monsters.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::int32_t kTeamKind = SAVE_KIND_TEAM;
constexpr std::uint32_t kFirstEntry = 16;
constexpr std::uint32_t kEntryBytes = sizeof(SaveMonEntry);

struct TeamSlot {
    std::uint8_t bytes[SAVE_TEAM_SLOT_SIZE] = {};

    const SaveMonEntry* Entry(std::int32_t i) const {
        return reinterpret_cast<const SaveMonEntry*>(bytes + kFirstEntry +
                                                     kEntryBytes * static_cast<std::uint32_t>(i));
    }
    SaveMonEntry* Entry(std::int32_t i) {
        return reinterpret_cast<SaveMonEntry*>(bytes + kFirstEntry +
                                               kEntryBytes * static_cast<std::uint32_t>(i));
    }
};

static_assert(kFirstEntry + UI_PARTY_SLOTS * kEntryBytes == UI_TEAM_SLOT_BYTE,
              "the per-team byte follows the six");

// Selects the mode and reads slot n (all zero when the slot cannot be read).
TeamSlot ReadSlot(std::int32_t mode, std::int32_t n) {
    Save_SelectTeamMode(mode);
    TeamSlot slot;
    Save_ReadTeamSlot(slot.bytes, n);
    return slot;
}

// Member i of the slot; one the game could not show or battle with (an edited save passes the
// slot's byte-sum check) is empty.
void LoadMember(MonRecord* mon, const TeamSlot& slot, std::int32_t i) {
    Mon_LoadFromSaveEntry(mon, slot.Entry(i));
    if (mon->species != 0 && Mon_IsInRange(mon) == 0) {
        std::memset(mon, 0, sizeof *mon);
    }
}

} // namespace

extern "C" {

int32_t UiLib_LoadPartyPanelTeam(UiPartyPanel* panel, int32_t mode, int32_t n) {
    const TeamSlot slot = ReadSlot(mode, n);
    panel->teamValue = static_cast<std::int16_t>(Save_GetRecordValue(kTeamKind, n));
    Save_GetRecordName(kTeamKind, n, panel->teamName);
    for (std::int32_t i = 0; i < UI_PARTY_SLOTS; ++i) {
        UiPartySlot& s = panel->slots[i];
        LoadMember(&s.monster, slot, i);
        if (s.monster.species != 0) {
            Species_LoadModelData(s.portrait, s.monster.species, &s.monster);
        }
        s.identity = 0;
    }
    return slot.bytes[UI_TEAM_SLOT_BYTE];
}

void UiLib_SavePartyPanelTeam(const UiPartyPanel* panel, int32_t mode, int32_t n, int32_t byte376) {
    Save_SelectTeamMode(mode);
    TeamSlot slot;
    for (std::int32_t i = 0; i < UI_PARTY_SLOTS; ++i) {
        Mon_PackToSaveEntry(&panel->slots[i].monster, slot.Entry(i));
    }
    slot.bytes[UI_TEAM_SLOT_BYTE] = static_cast<std::uint8_t>(byte376);
    Save_WriteTeamSlot(slot.bytes, n);
    Save_SetRecordHeader(kTeamKind, n, 0, panel->teamName, static_cast<std::uint16_t>(panel->teamValue));
    Save_SealRecord(kTeamKind, n);
}

int32_t UiLib_ReadTeamSlotMons(UiTeamSlotMon* entries, char* name, int32_t mode, int32_t n) {
    const TeamSlot slot = ReadSlot(mode, n);
    Save_GetRecordName(kTeamKind, n, name);
    for (std::int32_t i = 0; i < UI_PARTY_SLOTS; ++i) {
        LoadMember(&entries[i].monster, slot, i);
        entries[i].identity = 0;
        std::memset(entries[i].unused92, 0, sizeof entries[i].unused92);
    }
    return slot.bytes[UI_TEAM_SLOT_BYTE];
}

int32_t UiLib_DeleteTeamSlot(int32_t mode, int32_t n) {
    // The used slots are counted in the mode whose slot goes: counted in the mode selected before,
    // the wrong slots would move or the delete be refused.
    Save_SelectTeamMode(mode);
    const std::int32_t used = Save_FindFreeTeamSlot();
    if (n < 0 || n >= used) {
        return 0;
    }
    for (std::int32_t i = n; i + 1 < used; ++i) {
        TeamSlot next;
        Save_ReadTeamSlot(next.bytes, i + 1);
        Save_WriteTeamSlot(next.bytes, i);
        Save_SealRecord(kTeamKind, i);
    }
    const TeamSlot empty;
    Save_WriteTeamSlot(empty.bytes, used - 1);
    Save_SealRecord(kTeamKind, used - 1);
    Save_WriteAllBanks();
    return 1;
}

} // extern "C"
