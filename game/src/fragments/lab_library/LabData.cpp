// The Lab library's data image and its shared state.

#include "game/fragments/lab_library/LabData.h"

#include "game/graphics/ModelLoader.h"

#include <cstring>

namespace {

// Ends a display list, so a list holding only this command can be called and draws nothing.
constexpr DisplayCommand kEndList = {0xDF000000u, 0};

} // namespace

uint8_t gLabBlendColors[2][3];
uint8_t gLabColorIds[LAB_COLOR_ID_COUNT];
uint8_t gLabLookupColors[LAB_LOOKUP_COLOR_COUNT][3];
uint8_t gLabGameColors[LAB_GAME_COLOR_COUNT][3];
// Starts as an empty but valid list, so calling it before it is filled does no harm to the
// commands that follow.
DisplayCommand gLabBackgroundSetupList[LAB_SETUP_LIST_CAPACITY] = {kEndList};
LabRepeatState gLabRepeat;
uint8_t gLabStyle3Colors[2][4];

LabImages gLabImages;
uint8_t gLabTextColor[3];
LabTween gLabBackgroundPulse;

LabCartridgeCard gLabCartridgeCard;
int32_t gLabNextScreen;
int32_t gLabInputEnabled;
int32_t gLabPanelsShown;
LabList gLabSharedList;
ModelLoader* gLabModelLoader;
LabWidgetSlot gLabWidgets[LAB_WIDGET_SLOTS];
int8_t gLabWidgetSteps;
LabMessageBox gLabMessageBox;
LabTransition gLabTransition;

// Returns each variable above to its starting value. A new shared variable needs a line here too,
// or its value carries over from one test to the next.
extern "C" void LabLib_ResetForTests(void) {
    std::memset(gLabBlendColors, 0, sizeof gLabBlendColors);
    std::memset(gLabColorIds, 0, sizeof gLabColorIds);
    std::memset(gLabLookupColors, 0, sizeof gLabLookupColors);
    std::memset(gLabGameColors, 0, sizeof gLabGameColors);
    std::memset(gLabBackgroundSetupList, 0, sizeof gLabBackgroundSetupList);
    // The clearing above also wiped the end command, and without it a call would run on through
    // the zeroed list.
    gLabBackgroundSetupList[0] = kEndList;
    gLabRepeat = LabRepeatState{};
    gLabImages = LabImages{};
    std::memset(gLabTextColor, 0, sizeof gLabTextColor);
    gLabBackgroundPulse = LabTween{};
    std::memset(gLabStyle3Colors, 0, sizeof gLabStyle3Colors);
    gLabCartridgeCard = LabCartridgeCard{};
    gLabNextScreen = 0;
    gLabInputEnabled = 0;
    gLabPanelsShown = 0;
    gLabSharedList = LabList{};
    // Only the pointer is dropped; the loader itself is not released here.
    gLabModelLoader = nullptr;
    for (LabWidgetSlot& slot : gLabWidgets) {
        slot = LabWidgetSlot{};
    }
    gLabWidgetSteps = 0;
    gLabMessageBox = LabMessageBox{};
    gLabTransition = LabTransition{};
}
