// The pick screen's summary panel is not built yet: it answers at once as closed and backed out (the
// answer a test leaves in the record stands) and draws nothing. Its code replaces this file.

#include "game/fragments/team_entry/TeamEntry.h"

extern "C" {

void Summary_Init(MonSummaryPanel* panel, ItemChooser* /*chooser*/) {
    panel->state = 0;
}

void Summary_Show(MonSummaryPanel* panel, int32_t /*controller*/, const UiPartySlot* entry, int32_t kind,
                  const uint32_t* /*takenItems*/, const UiRect* /*from*/, const UiRect* /*to*/, int32_t /*cue*/) {
    panel->kind = static_cast<uint8_t>(kind);
    panel->result = 2;
    panel->item = entry->monster.heldItem;
}

void Summary_Close(MonSummaryPanel* panel) {
    panel->state = 0;
}

int32_t Summary_GetResult(const MonSummaryPanel* panel, int32_t* item) {
    if (item != nullptr) {
        *item = panel->item;
    }
    return panel->result;
}

void Summary_Update(MonSummaryPanel* /*panel*/, UiDirtyRectList* /*list*/) {}

void Summary_Draw(MonSummaryPanel* /*panel*/, UiDirtyRectList* /*list*/) {}

} // extern "C"
