// The storage PC's sub-screens that are not built yet. Each function here goes when its screen is
// built; until then it does nothing but tell a test that it was called.

#include "game/fragments/storage_pc/LabSubScreens.h"

#include <cstdint>
#include <utility>

namespace {

Game::StoragePc::SubScreenListener sListener;

void Note(const char* name, std::intptr_t a = 0, std::intptr_t b = 0) {
    if (sListener) {
        sListener(name, a, b);
    }
}

std::intptr_t Word(const void* p) {
    return reinterpret_cast<std::intptr_t>(p);
}

} // namespace

namespace Game::StoragePc {

void SetSubScreenListenerForTests(SubScreenListener listener) {
    sListener = std::move(listener);
}

} // namespace Game::StoragePc

extern "C" {

int32_t gLabListView;
int32_t gLabListItemTimer;

void LabItemScreen_DrawEntry(int16_t x, int16_t, const uint8_t*, uint8_t count) {
    Note("LabItemScreen_DrawEntry", x, count);
}
void LabItemScreen_FinishTransfer(void) {
    Note("LabItemScreen_FinishTransfer");
}
void LabItemScreen_ShowList(uint32_t pane, uint32_t list) {
    Note("LabItemScreen_ShowList", pane, list);
}

void LabMailScreen_FinishTransfer(void) {
    Note("LabMailScreen_FinishTransfer");
}
void LabMailScreen_DrawEntry(int16_t x, int16_t, const LabMailRecord* mail) {
    Note("LabMailScreen_DrawEntry", x, Word(mail));
}
void LabMailScreen_StartGive(void) {
    Note("LabMailScreen_StartGive");
}
void LabMailScreen_StartTransfer(uint32_t kind, int32_t withSound) {
    Note("LabMailScreen_StartTransfer", kind, withSound);
}
void LabMailScreen_PanelSound(void) {
    Note("LabMailScreen_PanelSound");
}

int16_t LabListScreen_ColumnX(uint32_t, uint32_t) {
    return 0;
}
uint16_t LabListScreen_ColumnWidth(uint32_t, uint32_t) {
    return 0;
}
void LabListScreen_DrawPlace(int16_t, int16_t, uint32_t source, uint32_t box) {
    Note("LabListScreen_DrawPlace", source, box);
}
void LabListScreen_DrawMove(int16_t, int16_t, uint8_t move) {
    Note("LabListScreen_DrawMove", move);
}
void LabListScreen_DrawNumber(uint32_t column, int16_t y, uint32_t value) {
    Note("LabListScreen_DrawNumber", column * 65536 + static_cast<std::uint16_t>(y), value);
}
void ListHiddenNotice_Show(const char* name) {
    Note("ListHiddenNotice_Show", Word(name));
}
void ListHiddenNotice_AfterMessage(void) {
    Note("ListHiddenNotice_AfterMessage");
}

} // extern "C"
