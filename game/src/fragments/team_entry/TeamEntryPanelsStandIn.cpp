// The pick screen's panels (party panel, creature grid, summary panel, held-item chooser,
// registered-team list, registration menu) are not built yet: each answers at once as closed with
// nothing chosen and draws nothing. Their code replaces this file.

#include "game/fragments/team_entry/TeamEntry.h"

#include <cstring>

extern "C" {

void Summary_Init(MonSummaryPanel* panel, ItemChooser* /*chooser*/) {
    panel->state = 0;
}

void Summary_Update(MonSummaryPanel* /*panel*/, UiDirtyRectList* /*list*/) {}

void Summary_Draw(MonSummaryPanel* /*panel*/, UiDirtyRectList* /*list*/) {}

void ItemChooser_Init(ItemChooser* chooser, int32_t x, int32_t y, int32_t controller, const uint32_t* items) {
    chooser->state = 0;
    chooser->x = static_cast<int16_t>(x);
    chooser->y = static_cast<int16_t>(y);
    chooser->controller = static_cast<uint8_t>(controller);
    std::memcpy(chooser->items, items, sizeof chooser->items);
}

void ItemChooser_Update(ItemChooser* /*chooser*/, UiDirtyRectList* /*list*/) {}

void ItemChooser_Draw(ItemChooser* /*chooser*/, UiDirtyRectList* /*list*/) {}

void EntryPickGrid_Init(EntryPickGrid* grid, int32_t controller, int32_t source, const void* rentalTable) {
    grid->state = 0;
    grid->controller = static_cast<uint8_t>(controller);
    grid->source = static_cast<uint8_t>(source);
    grid->rentalTable = rentalTable;
}

void EntryPickGrid_Start(EntryPickGrid* grid, int32_t exitRight, int32_t exitDown, const UiRect* strip) {
    grid->exitRight = exitRight;
    grid->exitDown = exitDown;
    if (strip != nullptr) {
        grid->strip = *strip;
    }
}

int32_t EntryPickGrid_Finish(EntryPickGrid* /*grid*/, int32_t /*exitDown*/) {
    return 0;
}

void EntryPickGrid_Update(EntryPickGrid* /*grid*/, UiDirtyRectList* /*list*/) {}

void EntryPickGrid_Draw(EntryPickGrid* /*grid*/, UiDirtyRectList* /*list*/) {}

void EntryParty_Init(EntryParty* party, const uint8_t* /*name*/, int16_t /*trainerId*/,
                     const uint8_t* /*windowColour*/, const EntryMember* /*members*/) {
    std::memset(party, 0, sizeof *party);
}

void EntryParty_Open(EntryParty* party, int32_t registrationSlot, int32_t slideUp, int32_t lastPlayer) {
    party->registrationSlot = static_cast<uint8_t>(registrationSlot);
    party->slideUp = slideUp;
    party->lastPlayer = lastPlayer;
    // Closed and settled at once, with nothing picked.
    party->state = 0;
    party->settle = 3;
}

void EntryParty_Close(EntryParty* /*party*/) {}

void EntryParty_Update(EntryParty* /*party*/, UiDirtyRectList* /*list*/) {}

void EntryParty_Draw(EntryParty* /*party*/, UiDirtyRectList* /*list*/) {}

int32_t EntryParty_IsSettledClosed(const EntryParty* party) {
    return party->state == 0 && party->settle > 2 ? 1 : 0;
}

int32_t EntryParty_CountMembers(const EntryParty* party) {
    int32_t n = 0;
    for (const UiPartySlot& slot : party->panel.slots) {
        n += slot.monster.species != 0 ? 1 : 0;
    }
    return n;
}

void TeamList_Open(RegisteredTeamList* list, int32_t mode, int32_t cursor, int32_t /*lastPlayer*/) {
    list->state = 0;
    list->mode = static_cast<uint8_t>(mode);
    list->cursor = cursor;
    list->result = -1;
}

void TeamList_Update(RegisteredTeamList* /*list*/, UiDirtyRectList* /*dirty*/) {}

void TeamList_Draw(RegisteredTeamList* /*list*/, UiDirtyRectList* /*dirty*/) {}

int32_t TeamList_GetResult(const RegisteredTeamList* list) {
    return list->result;
}

void RegisterMenu_Start(RegisterMenu* menu, int32_t controller, const UiRect* /*from*/) {
    menu->state = 0;
    menu->controller = static_cast<uint8_t>(controller);
    menu->result = REGISTER_MENU_BACK;
}

void RegisterMenu_Update(RegisterMenu* /*menu*/, UiDirtyRectList* /*list*/) {}

void RegisterMenu_Draw(RegisterMenu* /*menu*/, UiDirtyRectList* /*list*/) {}

int32_t RegisterMenu_GetResult(const RegisterMenu* menu) {
    return menu->result;
}

} // extern "C"
