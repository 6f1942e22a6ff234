// The storage PC's sub-screens that are not built yet. Each function here goes when its screen is
// built; until then it does nothing but tell a test that it was called.

#include "game/fragments/storage_pc/LabSubScreens.h"

#include "game/core/Pools.h"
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

void LabItemChooser_Open(uint32_t mode) {
    Note("LabItemChooser_Open", mode);
}

// The list screen's dialogs.
void LabListMenu_Open(uint8_t species, int32_t scroll) {
    Note("LabListMenu_Open", species, scroll);
}
void LabGroupMenu_Open(uint32_t view, uint32_t column) {
    Note("LabGroupMenu_Open", view, column);
}
void LabItemUse_PickDone(int32_t chosen) {
    Note("LabItemUse_PickDone", chosen);
}
void LabItemUse_Resume(int32_t chosen) {
    Note("LabItemUse_Resume", chosen);
}
// The request is the finisher's to free.
void LabSwapItems_Finish(LabSwapRequest* request) {
    Note("LabSwapItems_Finish", request != nullptr ? request->firstRow : -1,
         request != nullptr ? request->partnerRow : -1);
    Pool_FreeSystem(request);
}

} // extern "C"
