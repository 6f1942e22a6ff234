// Stand-in for the castle's panels and drawing until they are built: every manager step ends at
// once (shown, cards shown, folded, slid out) and of the frame only the announcement is drawn.

#include "game/fragments/warden_castle/Castle.h"

#include <cstdint>

namespace {

enum : std::int32_t { kIdle = 0, kResting = 2, kCardsShown = 4 };

std::int32_t sManager = kIdle;

} // namespace

extern "C" {

void Castle_ResetPanels(void) {
    sManager = kIdle;
}
void Castle_SetupPanels(void) {
    Castle_ResetPanels();
}
void Castle_ShowPanels(void) {
    if (sManager == kIdle) {
        sManager = kResting;
    }
}
int32_t Castle_PanelsResting(void) {
    return sManager == kResting ? 1 : 0;
}
void Castle_UnfoldCards(int32_t /*textGroup*/, int32_t /*textIndex*/) {
    if (sManager == kResting) {
        sManager = kCardsShown;
    }
}
int32_t Castle_CardsShown(void) {
    return sManager == kCardsShown ? 1 : 0;
}
void Castle_FoldCards(void) {
    if (sManager == kCardsShown) {
        sManager = kResting;
    }
}
void Castle_HidePanels(int32_t /*kind*/) {
    if (sManager == kResting || sManager == kCardsShown) {
        sManager = kIdle;
    }
}
int32_t Castle_PanelsIdle(void) {
    return sManager == kIdle ? 1 : 0;
}
void Castle_UpdatePanels(void) {}
void Castle_MakeCards(void) {}
int32_t Castle_SetPanelContent(int32_t /*id*/, const uint8_t* /*colour*/, int32_t /*argText*/,
                               int32_t /*newTextGroup*/, int32_t /*newText*/, int32_t /*newText2*/,
                               void* /*newPicture*/) {
    return 0;
}
void Castle_ShowSecondPanel(void) {}
void Castle_HideSecondPanel(void) {}
// Only what an announcement shows: the blot while it runs, the window over the covered map.
void Castle_DrawArea(void) {
    if (Castle_IsEventIdle() == 0) {
        Blot_DrawFrame();
    }
    if (Blot_IsCovered() != 0) {
        Castle_DrawEventWindow();
    }
}

} // extern "C"
