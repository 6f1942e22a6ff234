// The storage PC's sub-screens that are not built yet. Each function here goes when its screen is
// built; until then it does nothing but tell a test that it was called.

#include "game/fragments/storage_pc/LabSubScreens.h"

#include "game/fragments/storage_pc/LabListMenu.h"
#include "game/fragments/storage_pc/LabListScreen.h"

#include <cstdint>
#include <utility>

namespace {

Game::StoragePc::SubScreenListener sListener;

void Note(const char* name, std::intptr_t a = 0, std::intptr_t b = 0) {
    if (sListener) {
        sListener(name, a, b);
    }
}

} // namespace

namespace Game::StoragePc {

void SetSubScreenListenerForTests(SubScreenListener listener) {
    sListener = std::move(listener);
}

} // namespace Game::StoragePc

extern "C" {

// The list screen's grouping menu.
void LabGroupMenu_Open(uint32_t view, uint32_t column) {
    Note("LabGroupMenu_Open", view, column);
}

} // extern "C"
