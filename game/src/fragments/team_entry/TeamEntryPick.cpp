// What the pick screen is given for each source, how a finished party goes back into the entry
// record, how registered teams are loaded and saved, the cartridge being read, and the pick list's
// three orders.
//
//   1. cartridges / 2. pick set-up / 3. hand-back / 4. registered teams / 5. pick list orders

#include "game/fragments/team_entry/TeamEntry.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/BattleRules.h"
#include "game/core/Heap.h"
#include "game/graphics/Messages.h"
#include "game/save/CreatureTables.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Gives the pick screen its data for one player and takes the finished party back.
// TeamEntry_SetupPick loads the cartridge when the source is a port, builds the item set, and
// starts the grid and the party panel; TeamEntry_CopyPartyToBlock later writes the panel's slots
// into the entry record that state->block points to. Registered teams travel between that record,
// the panel and the save through the save mode held in teamSizeClass, where a negative mode means
// there is nothing to load or store. The pick list's orders are index arrays, so the list itself
// is never moved.
constexpr std::int32_t kCartridgeTag = GAME_TAG('P', 'P', 'C', 'T');
constexpr std::uint32_t kHeldItems = 1u << 26;
constexpr std::int32_t kMessages = 15;
constexpr std::int32_t kQuartzelGame = 7;
constexpr std::int32_t kPartyStripLayout = 3;
constexpr std::int32_t kChooserX = 155, kChooserY = 225;
constexpr std::int32_t kNoRegistration = -1;

// One bit per slot: slot 2 gives the mask 4, which is set or cleared while the other slots' bits
// stay as they were. The slot must be 0 to 7 for its bit to fit the byte.
void SetTrainerFlag(EntryRecord* b, std::int32_t slot, std::int32_t on) {
    const auto bit = static_cast<std::uint8_t>(1u << slot);
    b->participating = static_cast<std::uint8_t>(on != 0 ? b->participating | bit : b->participating & ~bit);
}

// The set is cleared first because the same array serves each pick. A port outside the cartridge
// range, such as TEAM_SOURCE_NONE, adds no cartridge items.
void ItemSet(TeamEntryState* s, std::int32_t port) {
    UiLib_ClearItemSet(s->itemSet, 0);
    UiLib_SetClassOneItems(s->itemSet, 1);
    if (port >= 0 && port <= TEAM_SOURCE_PORT_LAST) {
        UiLib_AddCartridgeItems(s->itemSet, port, 1);
    }
}

// Stable: a key moves down only past a strictly larger one.
void BubbleSort(std::uint8_t* order, const PickList* list, std::int32_t (*key)(std::int32_t)) {
    for (std::int32_t i = 0; i < list->count; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    // Each pass carries the smallest remaining key up to position pass - 1. Species 25, 4, 7
    // sorted by number turn the order 0, 1, 2 into 1, 0, 2 and then 1, 2, 0. With a count of 0 or
    // 1 no pass runs.
    for (std::int32_t pass = 1; pass < list->count; ++pass) {
        for (std::int32_t i = list->count - 1; i >= pass; --i) {
            if (key(list->species[order[i]]) < key(list->species[order[i - 1]])) {
                const std::uint8_t t = order[i];
                order[i] = order[i - 1];
                order[i - 1] = t;
            }
        }
    }
}

std::int32_t IdentityKey(std::int32_t species) {
    return species;
}

std::int32_t DexKey(std::int32_t species) {
    return Species_GetDexNumber(species);
}

std::int32_t ListKey(std::int32_t species) {
    return ListOrder_GetSpeciesPosition(species);
}

} // namespace

extern "C" {

// ---- 1. Cartridges ---------------------------------------------------------------------------------

void TeamEntry_LoadCartridge(int32_t port) {
    // Popping the tag before pushing it again keeps repeated loads from stacking one tag on
    // another. The port is required before its boxes are read.
    Heap_PopTag(kCartridgeTag);
    Heap_PushTag(kCartridgeTag);
    Cartlink_RequirePort(port);
    Cartlink_LoadBoxesScanSpecies(port);
}

int32_t TeamEntry_GetCartridgeTrainerFlag(int32_t port) {
    if (port < 0 || port > 3) {
        return 0;
    }
    // The byte is asked for only when the game id has matched, so for another game the answer is 0
    // without that call.
    return Cartlink_GetGameId(port) == kQuartzelGame && Cartlink_GetQuartzelByte(port) != 0 ? 1 : 0;
}

void TeamEntry_SetupItemChooser(TeamEntryState* state, int32_t port, int32_t controller) {
    ItemSet(state, port);
    ItemChooser_Init(&state->itemChooser, kChooserX, kChooserY, controller, state->itemSet);
}

// ---- 2. Pick set-up ------------------------------------------------------------------------------------

void TeamEntry_SetupPick(TeamEntryState* state, int32_t controller, int32_t source, int32_t registerForm,
                         int32_t lastPlayer) {
    EntryRecord* b = state->block;
    const std::int32_t slot = state->player;
    const bool cartridge = source >= 0 && source <= TEAM_SOURCE_PORT_LAST;
    // A cartridge has to be loaded before the item chooser is set up, because ItemSet adds the
    // items found on that port.
    if (cartridge) {
        TeamEntry_LoadCartridge(source);
        state->cartridgeTrainerFlag = TeamEntry_GetCartridgeTrainerFlag(source);
    }
    TeamEntry_SetupItemChooser(state, cartridge ? source : TEAM_SOURCE_NONE, controller);
    EntryPickGrid_Init(&state->grid, state, controller, source, state->rentalTable);
    std::uint8_t name[TEAM_ENTRY_NAME_BYTES] = {};
    std::int16_t trainerId = 0;
    if (cartridge) {
        std::uint8_t card[16] = {};
        Cartlink_GetTrainerCard(source, card);
        // The card starts with the two-byte trainer id, and the name follows it. Copying one byte
        // less than the buffer leaves the zeroed last byte as the name's end.
        std::memcpy(&trainerId, card, sizeof trainerId);
        std::memcpy(name, card + 2, sizeof name - 1);
        if (slot < TEAM_ENTRY_PLAYERS) {
            SetTrainerFlag(b, slot, state->cartridgeTrainerFlag);
        }
    }
    // Members already in the record are handed back to the panel, so a player who returns to the
    // pick finds the earlier party. Registering starts from no members.
    const EntryMember* members = registerForm == 0 && slot < TEAM_ENTRY_PLAYERS ? b->teams[slot] : nullptr;
    EntryParty_Init(&state->party, state, name, trainerId, members,
                    reinterpret_cast<const UiColor*>(state->windowColour));
    const UiRect* strip = UiLib_GetLayoutRect(kPartyStripLayout);
    EntryPickGrid_Start(&state->grid, 0, registerForm != 0 ? 0 : lastPlayer, strip);
    std::int32_t registration = kNoRegistration;
    // Registering opens the panel with the first free team slot of the mode, or slot 0 when there
    // is no mode; an ordinary pick keeps -1. The mode must be selected before the free slot is
    // looked for.
    if (registerForm != 0) {
        const std::int8_t mode = static_cast<std::int8_t>(b->teamSizeClass);
        registration = 0;
        if (mode >= 0) {
            Save_SelectTeamMode(mode);
            registration = Save_FindFreeTeamSlot();
        }
    }
    EntryParty_Open(&state->party, registration, registerForm != 0 ? 1 : lastPlayer,
                    registerForm != 0 ? 0 : lastPlayer);
}

void TeamEntry_ClosePick(TeamEntryState* state) {
    EntryPickGrid_Finish(&state->grid, 0);
    EntryParty_Close(&state->party);
    Popup_Close(&state->popup);
}

// ---- 3. Hand-back -----------------------------------------------------------------------------------------

void TeamEntry_CopyPartyToBlock(TeamEntryState* state, const EntryParty* party, int32_t slot) {
    if (slot < 0 || slot >= TEAM_ENTRY_PLAYERS) {
        return;
    }
    EntryRecord* b = state->block;
    for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
        EntryMember& m = b->teams[slot][k];
        m.mon = party->panel.slots[k].monster;
        std::memcpy(m.extra, &party->panel.slots[k].identity, sizeof party->panel.slots[k].identity);
        // Without rules, or with rules that lack the held-item flag, the item is taken off the
        // record's copy; the panel's slot keeps its own.
        if (b->rules == nullptr || (b->rules->flags & kHeldItems) == 0) {
            m.mon.heldItem = 0;
        }
    }
    // The name has three cases. A team name in the panel is copied with its value; otherwise a
    // player byte of 0 to 3 gets message 98 + player, so player 2 gets message 100; any other byte
    // leaves the old name in place. The last two cases set the slot value to 0.
    const std::uint8_t player = b->slotMap[slot];
    if (party->panel.teamName[0] != '\0') {
        std::memset(b->names[slot], 0, sizeof b->names[slot]);
        std::memcpy(b->names[slot], party->panel.teamName, sizeof b->names[slot] - 1);
        b->slotValues[slot] = party->panel.teamValue;
    } else if (player <= 3) {
        std::memset(b->names[slot], 0, sizeof b->names[slot]);
        if (const char* name = Message_Get(kMessages, 98 + player); name != nullptr) {
            std::strncpy(reinterpret_cast<char*>(b->names[slot]), name, sizeof b->names[slot] - 1);
        }
        b->slotValues[slot] = 0;
    } else {
        b->slotValues[slot] = 0;
    }
}

// ---- 4. Registered teams ----------------------------------------------------------------------------------

int32_t TeamEntry_ChooseRegisteredTeam(TeamEntryState* state, int32_t slot, int32_t n) {
    EntryRecord* b = state->block;
    const std::int8_t mode = static_cast<std::int8_t>(b->teamSizeClass);
    // A bad slot or a missing mode returns 0 before anything in the record is touched.
    if (slot < 0 || slot >= TEAM_ENTRY_PLAYERS || mode < 0) {
        return 0;
    }
    UiTeamSlotMon entries[TEAM_ENTRY_MEMBERS] = {};
    char name[TEAM_ENTRY_NAME_BYTES + 4] = {};
    const std::int32_t flag = UiLib_ReadTeamSlotMons(entries, name, mode, n);
    for (std::int32_t k = 0; k < TEAM_ENTRY_MEMBERS; ++k) {
        b->teams[slot][k].mon = entries[k].monster;
        std::memcpy(b->teams[slot][k].extra, &entries[k].identity, sizeof entries[k].identity);
    }
    std::memset(b->names[slot], 0, sizeof b->names[slot]);
    std::memcpy(b->names[slot], name, sizeof b->names[slot] - 1);
    // The flag read with the team replaces this slot's bit, so a bit left by an earlier cartridge
    // pick does not stay behind.
    SetTrainerFlag(b, slot, flag);
    return flag;
}

int32_t TeamEntry_SaveRegisteredTeam(TeamEntryState* state, EntryParty* party) {
    const std::int8_t mode = static_cast<std::int8_t>(state->block->teamSizeClass);
    if (mode < 0) {
        return 0;
    }
    // The set-up's read of the team page may have found no room or no flash: it is tried again, and
    // a team the save cannot take is never reported registered.
    if (Save_LoadBankToRecord(Save_GetKindBank(SAVE_KIND_TEAM, mode), "The team",
                              "Leave this screen and register it again.") == 0) {
        std::fputs("[entry] the save could not be loaded: the team is not registered\n", stderr);
        return 0;
    }
    Save_SelectTeamMode(mode);
    // A page read only now was not compacted at the set-up: the first free slot must follow the
    // last team.
    Save_CompactTeamSlots();
    // Ten slots are numbered 0 to 9, so a first free slot of 10 means the mode is full and nothing
    // is saved.
    const std::int32_t slot = Save_FindFreeTeamSlot();
    if (slot >= 10) {
        return 0;
    }
    // Marks are cleared on the panel before it is saved, and the banks are written only after the
    // team has been put in its slot.
    UiLib_ClearSlotMarks(&party->panel);
    UiLib_SavePartyPanelTeam(&party->panel, mode, slot, state->cartridgeTrainerFlag);
    Save_WriteAllBanks();
    return 1;
}

// ---- 5. Pick list orders ----------------------------------------------------------------------------------

void PickList_BuildOrders(PickList* list) {
    // The three orders hold positions in the list, so they have to be built again whenever its
    // species or count change.
    BubbleSort(list->bySpecies, list, IdentityKey);
    BubbleSort(list->byDexNumber, list, DexKey);
    BubbleSort(list->byListPosition, list, ListKey);
}

void PickList_SortBy(PickList* list, int32_t which, int32_t (*key)(int32_t species)) {
    std::uint8_t* orders[3] = {list->bySpecies, list->byDexNumber, list->byListPosition};
    // An index outside 0 to 2 does nothing, and a null key sorts by species number.
    if (which >= 0 && which < 3 && orders[which] != nullptr) {
        BubbleSort(orders[which], list, key != nullptr ? key : IdentityKey);
    }
}

} // extern "C"
