// The save screen: a 320 x 240 screen of its own that fades in, saves the cartridge in port 0
// behind the dialog (which shows only problems) and fades out again.

#include "game/fragments/cartlink_save_box/CartlinkSaveBox.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstdio>

// Runs a whole screen from opening to teardown around the save dialog, one frame per loop pass.
// CartlinkSaveScreen_Main loads what it needs and loops, while CartlinkSaveScreen_Step decides the
// next step: fade in, save, fade out, done. Both work on the one global dialog state, which the
// step updates before the same frame draws it. The pads are polled here only while
// gCartlinkSaveScreenPadRead is -1.
int32_t gCartlinkSaveScreenPadRead;
CartlinkSaveBoxState gCartlinkSaveScreenBox;

namespace {

constexpr std::int32_t kTag = GAME_TAG('Q', 'X', 'E', 'R');
constexpr std::uint32_t kDisplayListBytes = 0x10000;
constexpr std::uint16_t kAssets = 263;
constexpr std::int32_t kMessages = 53;
constexpr std::int32_t kFonts = 63;
constexpr std::uint32_t kSegment = 1;
constexpr std::uint32_t kSegmentRomStart = 0x446E30;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kBackground = 0x8421;
constexpr std::int32_t kSavedPort = 0;

} // namespace

extern "C" {

uint32_t CartlinkSaveScreen_Main(uint32_t /*argument*/, void* /*pointer*/) {
    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(kDisplayListBytes, 0, 1, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: left as when closed, nothing saved to a cartridge.
        std::fputs("[cartlink save] no room for its screen: nothing is saved to the cartridge\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(kAssets);
    Message_LoadGroup(kMessages);
    Text_Init(kFonts, 0);
    Segment_LoadRom(kSegment, kSegmentRomStart, kSegmentRomEnd, 0);
    CartlinkSaveBox_Init(&gCartlinkSaveScreenBox);
    // Has to follow Init, which resets the whole state and would clear the closed flag again.
    CartlinkSaveBox_Close(&gCartlinkSaveScreenBox);
    // Runs for all four ports, although the save itself uses port 0 alone.
    for (std::int32_t port = 0; port < 4; ++port) {
        Cartlink_LoadBoxesScanSpecies(port);
    }
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    for (std::int32_t step = CARTLINK_SAVE_SCREEN_FADE_IN; step != CARTLINK_SAVE_SCREEN_DONE;) {
        if (gCartlinkSaveScreenPadRead == -1) {
            Pad_Update();
        }
        const std::int32_t next = CartlinkSaveScreen_Step(step);
        Screen_BeginFrame();
        Gfx_ClearRenderTarget(&gDlCursor, kBackground);
        CartlinkSaveBox_Draw(&gCartlinkSaveScreenBox);
        Screen_EndFrame();
        // Taken over after drawing, so the pass that reaches the end still shows its frame before
        // the loop stops.
        step = next;
    }
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    // Matches the push at the top; the early return above needs its own pop for the same reason.
    Heap_PopTag(kTag);
    return 0;
}

int32_t CartlinkSaveScreen_Step(int32_t step) {
    switch (step) {
    case CARTLINK_SAVE_SCREEN_FADE_IN:
        // Holds the save back until the fade state reads 0, so the write does not start during the
        // fade.
        return Screen_GetFadeState() == 0 ? CARTLINK_SAVE_SCREEN_SAVE : step;
    case CARTLINK_SAVE_SCREEN_SAVE:
        // Update must run first, since it is what can bring about the failure asked for next. A
        // zero result alone means either still busy or given up; success and giving up both lead
        // to the fade-out. Leaving this step also ends the calls to Update, so a finished save is
        // not written twice.
        if (CartlinkSaveBox_Update(&gCartlinkSaveScreenBox, kSavedPort) == 0 &&
            CartlinkSaveBox_HasFailed(&gCartlinkSaveScreenBox) == 0) {
            return step;
        }
        Screen_StartFadeOut(kFadeFrames);
        return CARTLINK_SAVE_SCREEN_FADE_OUT;
    case CARTLINK_SAVE_SCREEN_FADE_OUT:
        return Screen_GetFadeState() == 1 ? CARTLINK_SAVE_SCREEN_DONE : step;
    default:
        return step;
    }
}

} // extern "C"
