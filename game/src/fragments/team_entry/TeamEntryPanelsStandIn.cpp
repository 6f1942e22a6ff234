// The pick screen's summary panel and held-item chooser are not built yet: each answers at once as
// closed with nothing chosen (the summary backed out, the item chooser cancelled; the answer a test
// leaves in the record stands) and draws nothing. Their code replaces this file.

#include "game/fragments/team_entry/TeamEntry.h"

#include <cstring>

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

void ItemChooser_Open(ItemChooser* chooser, int32_t currentItem, const uint32_t* /*takenSet*/, int32_t /*keep*/) {
    chooser->currentItem = currentItem;
    chooser->result = -2;
}

void ItemChooser_Close(ItemChooser* chooser) {
    chooser->state = 0;
}

int32_t ItemChooser_GetResult(ItemChooser* chooser) {
    return chooser->result;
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

} // extern "C"
