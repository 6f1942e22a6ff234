// The logo screen: the picture for one second of console time while the deferred start-up runs.

#include "game/fragments/logo/Logo.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundEffects.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/GameFlow.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include "port/runtime/Timers.h"

#include <cstdint>
#include <cstdio>

namespace {

// Shows a centred picture for at least a second while Game_InitOnce runs behind it, then fades
// out. Logo_Main opens the screen and loops over pad, drawing and step; Logo_Step holds the timing
// and returns the next state, with LogoScreen carrying the frame count and start time between
// calls. Both ways out pop the heap tag pushed at the start.
constexpr std::int32_t kTag = GAME_TAG('L', 'G', 'V', 'W');
constexpr std::int32_t kImageGroup = 237;
constexpr std::int32_t kEffectSet = 10;
constexpr std::int32_t kFadeOutFrames = 16;
constexpr std::uint32_t kTranslucent = 0x00504240u;

void Draw() {
    Screen_BeginFrame();
    Gfx_ClearRenderTarget(&gDlCursor, 1);
    const ImageRecord* image = Image_Get(kImageGroup, 0);
    // Without the image the cleared frame is still shown, and the timing goes on.
    if (image != nullptr) {
        Gfx_CallList(g2dSetupList);
        // Put after the setup list, so the list cannot replace it.
        Game::Put(Game::kRenderMode, kTranslucent);
        // Centres on 640 x 480: an image of 400 x 300 lands at 120, 90.
        Image_Draw((640 - Image_GetWidth(image)) / 2, (480 - Image_GetHeight(image)) / 2, image, 0, 0);
        Gfx_CallList(g2dRestoreList);
    }
    Screen_EndFrame();
}

} // namespace

extern "C" {

const FragmentRegistryEntry gLogoFragment = {LOGO_ROM_START, LOGO_CONSOLE_BASE, Logo_Main, LOGO_NAME,
                                             LOGO_ROM_END};

uint32_t Logo_Main(uint32_t /*argument*/, void* /*pointer*/) {
    Heap_PushTag(kTag);
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown or faded: the logo is skipped as if it had run.
        std::fputs("[logo] no room for its screen: the logo is skipped\n", stderr);
        Heap_PopTag(kTag);
        return 0;
    }
    Assets_Init(3);
    Image_LoadGroup(kImageGroup);
    Text_Init(24, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    LogoScreen logo{};
    Screen_Activate(screen);
    Screen_ShowBlankFrames(10);
    Screen_StartFadeIn(1);
    for (std::int32_t state = LOGO_STATE_FADE_IN; state != LOGO_STATE_DONE;) {
        Pad_Update();
        // Drawn before the step, so each state has had a frame on screen when it is judged.
        Draw();
        state = Logo_Step(&logo, state);
    }
    // The tag pushed first is popped last, after the screen, text and assets are closed.
    Screen_Close();
    Text_Free();
    Assets_Forget();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

int32_t Logo_Step(LogoScreen* logo, int32_t state) {
    switch (state) {
    case LOGO_STATE_FADE_IN:
        // The sound waits for the fade-in to finish.
        if (Screen_GetFadeState() != SCREEN_FADE_CLEAR) {
            return state;
        }
        Sound_PlayEffectSet(kEffectSet);
        return LOGO_STATE_START;
    case LOGO_STATE_START:
        // The first pass returns, the second goes on, so the clear picture has been drawn again
        // before the start-up holds up the loop.
        if (++logo->frames < 2) {
            return state;
        }
        // Taken before the start-up, whose time therefore counts: if it needs 0.4 s, 0.6 s of
        // waiting remain, and if it needs more than a second the fade follows at the next step.
        logo->startTime = port_osGetTime();
        Game_InitOnce();
        return LOGO_STATE_WAIT;
    // The console counter runs at 46,875,000 per second, and 46,875,000 x 64 / 3000 = 1,000,000.
    case LOGO_STATE_WAIT:
        // One second of console time, in microseconds.
        if ((port_osGetTime() - logo->startTime) * 64 / 3000 < 1000000) {
            return state;
        }
        Screen_SetFillColor(1);
        Screen_StartFadeOut(kFadeOutFrames);
        return LOGO_STATE_FADE_OUT;
    case LOGO_STATE_FADE_OUT:
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? LOGO_STATE_DONE : state;
    // An unknown state ends the loop.
    default:
        return LOGO_STATE_DONE;
    }
}

} // extern "C"
