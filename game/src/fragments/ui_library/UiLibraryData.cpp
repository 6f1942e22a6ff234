// The library's data image and the image set its drawing operations keep.

#include "game/fragments/ui_library/UiLibrary.h"

#include "UiLibraryHooks.h"

#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"

#include <cstdint>

// Loads the image and message groups the library draws from and keeps the fetched images in one
// shared set, which the drawing functions read instead of looking images up each time. The loading
// variants first load the extra groups their screens need, then run the common load, which ends by
// filling the set. The colours and the pulse period are plain shared data that only the test reset
// writes here.
UiColor gUiLibPanelColor;
UiColor gUiLibFrameColors[2];
UiColor gUiLibTypeColors[UI_LIB_TYPE_CODES + 1];
UiColor gUiLibIndexColors[UI_LIB_INDEX_COLORS + 1];
int32_t gUiLibPulsePeriod;

UiLibImages gUiLibImages;

namespace {

constexpr std::int32_t kImageGroups[] = {332, 259, 258, 257, 256, 263, 260, 239, 27, 52, 154, 121, 51, 47};
constexpr std::int32_t kMessageGroups[] = {8, 9, 12, 13, 6};
// Icon n is this image of group 57.
constexpr std::int32_t kIconImages[10] = {6, 5, 1, 8, 4, 7, 2, 3, 0, 9};

template <std::size_t N>
void LoadImageGroups(const std::int32_t (&groups)[N]) {
    for (const std::int32_t group : groups) {
        Image_LoadGroup(group);
    }
}

template <std::size_t N>
void LoadMessageGroups(const std::int32_t (&groups)[N]) {
    for (const std::int32_t group : groups) {
        Message_LoadGroup(group);
    }
}

// Has to run after the groups are loaded, since it fetches from them. It also asks for images of
// groups 57, 65 and 66, which the common load doesn't bring in; they come from the variants. Each
// call overwrites the whole set.
void KeepImages() {
    UiLibImages& k = gUiLibImages;
    k.windowFrame = Image_Get(257, 4);
    k.border = Image_Get(257, 5);
    k.sliderTop = Image_Get(257, 1);
    k.sliderBottom = Image_Get(257, 2);
    k.cellMarker = Image_Get(257, 0);
    k.colorFrame = Image_Get(263, 1);
    k.bracket = Image_Get(263, 0);
    k.gradientRamp = Image_Get(258, 0);
    k.blobQuarter = Image_Get(256, 1);
    k.roundCorner = Image_Get(256, 0);
    for (std::int32_t i = 0; i < 5; ++i) {
        k.tabs[i] = Image_Get(260, i);
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        k.barParts[i] = Image_Get(259, i);
    }
    // Image 4 of the group whose first four images are the bar parts.
    k.glow = Image_Get(259, 4);
    k.digits = Image_Get(239, 0);
    k.itemMark = Image_Get(154, 0);
    k.smallIcons[0] = Image_Get(52, 0);
    k.smallIcons[1] = Image_Get(52, 1);
    k.pictureFrame = Image_Get(66, 0);
    k.pictureFill = Image_Get(65, 0);
    for (std::int32_t i = 0; i < 10; ++i) {
        // The icon order differs from the image order: icon 0 is image 6 and icon 8 is image 0.
        k.icons[i] = Image_Get(57, kIconImages[i]);
    }
    k.background = Image_Get(27, 0);
}

} // namespace

namespace Game::UiLib {

void ResetDataForTests() {
    gUiLibPanelColor = UiColor{};
    for (UiColor& c : gUiLibFrameColors) {
        c = UiColor{};
    }
    for (UiColor& c : gUiLibTypeColors) {
        c = UiColor{};
    }
    for (UiColor& c : gUiLibIndexColors) {
        c = UiColor{};
    }
    gUiLibPulsePeriod = 0;
    gUiLibImages = UiLibImages{};
}

} // namespace Game::UiLib

extern "C" {

void UiLib_LoadImageSet(void) {
    LoadImageGroups(kImageGroups);
    LoadMessageGroups(kMessageGroups);
    KeepImages();
}

void UiLib_LoadImageSetWithPanels(void) {
    // The extra groups go first because UiLib_LoadImageSet fetches the picture frame and fill from
    // 66 and 65 at its end.
    LoadImageGroups({66, 65});
    UiLib_LoadImageSet();
}

void UiLib_LoadImageSetWithIcons(void) {
    LoadMessageGroups({25, 23});
    LoadImageGroups({57, 66, 65});
    UiLib_LoadImageSet();
}

void UiLib_LoadImageSetWithModels(void) {
    LoadMessageGroups({15, 7, 23});
    // Brings in the icon group 57 but not 65 or 66. Group 159 holds the busy icon's images, and
    // group 48 the image the party header shows for a partial team.
    LoadImageGroups({48, 57, 283, 159});
    UiLib_LoadImageSet();
}

} // extern "C"
