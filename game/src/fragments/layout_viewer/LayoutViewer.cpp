// The layout viewer: its frame and its loop over the two resolutions, the choice of layout, the
// build of the chosen one, the root moved by the buttons, and the info overlay.

#include "game/fragments/layout_viewer/LayoutViewer.h"

#include "../../core/FormatCheck.h"

#include "game/core/Heap.h"
#include "game/core/Language.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/debug_select/DebugToolFrame.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Shows one layout at a time and lets the pad choose another, move its root, hide the text or
// change resolution. LayoutViewer_Main nests two loops: the outer makes a screen for one
// resolution, the inner runs frames until LayoutViewer_Step returns a leaving or resolution step.
// Step only sets the reload flag; the loading happens at the start of the next frame. The heap
// tags own the memory, so whenever a tag is popped the root in gLayoutViewer has to be cleared
// too.
LayoutViewerState gLayoutViewer;
// Indexed by language, English first, then by line: title, layout index, root position.
char gLayoutViewerTexts[2][3][LAYOUT_VIEWER_TEXT_BYTES];

namespace {

constexpr DebugToolFrame kFrame = {
    GAME_TAG('S', 'C', 'R', 'V'), 0x10000, 1, 0, 2, 0, 2, 275, {}, {}, 63, 1, -1};
constexpr std::int32_t kResolutionTag = GAME_TAG('r', 'e', 's', 'o');
constexpr std::int32_t kLayoutTag = GAME_TAG('s', 'c', 'l', 'd');
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kBackground = 0x5295;

// A missing archive counts as no layouts.
std::int32_t LayoutCount() {
    const AssetArchive* archive = Assets_GetArchive(ASSET_ARCHIVE_LAYOUTS);
    return archive != nullptr ? static_cast<std::int32_t>(archive->count) : 0;
}

// Both directions held at once cancel out to 0.
std::int32_t Move(std::uint16_t buttons, std::uint16_t less, std::uint16_t more, std::int32_t step) {
    return ((buttons & more) != 0 ? step : 0) - ((buttons & less) != 0 ? step : 0);
}

// A format of the overlay's data, used only when it is whole and takes exactly these arguments.
const char* Format(std::int32_t text, const char* kinds) {
    const char* format = gLayoutViewerTexts[Lang_IsEnglish() != 0 ? 0 : 1][text];
    // The terminator is looked for first, so FormatTakes is given only a string that ends inside
    // its buffer.
    return std::memchr(format, 0, LAYOUT_VIEWER_TEXT_BYTES) != nullptr && Game::FormatTakes(format, kinds)
               ? format
               : nullptr;
}

} // namespace

extern "C" {

const FragmentRegistryEntry gLayoutViewerFragment = {LAYOUT_VIEWER_ROM_START, LAYOUT_VIEWER_CONSOLE_BASE,
                                                     LayoutViewer_Main, LAYOUT_VIEWER_NAME,
                                                     LAYOUT_VIEWER_ROM_END};

uint32_t LayoutViewer_Main(uint32_t /*argument*/, void* /*pointer*/) {
    LayoutViewerState& s = gLayoutViewer;
    const bool buffers = DebugTool_OpenWithoutScreen(&kFrame) != 0;
    s = LayoutViewerState{};
    // Matches no index, so the first load is not taken for a repeat.
    s.loaded = -1;
    s.reload = 1;
    s.highRes = 1;
    s.infoShown = 1;
    // Without its buffers no frame would pass: the viewer is left at once.
    for (std::int32_t step = buffers ? LAYOUT_VIEWER_FADING_IN : LAYOUT_VIEWER_LEAVE;
         step != LAYOUT_VIEWER_LEAVE;) {
        // Opened before the screen is created, so that popping it releases the screen's memory and
        // the layout's together.
        Heap_PushTag(kResolutionTag);
        GameScreen* screen = Screen_Create(static_cast<std::uint8_t>(s.highRes), 0, 2, 0, 2, 1);
        if (screen == nullptr) {
            std::fputs("[debug] no room for the viewer's screen: back to the debug menu\n", stderr);
            Heap_PopTag(kResolutionTag);
            break;
        }
        Screen_Activate(screen);
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(kFadeFrames);
        Heap_PushTag(kLayoutTag);
        // Starts from the fade-in again for each resolution, as the new screen has just begun its
        // own.
        for (step = LAYOUT_VIEWER_FADING_IN;
             step != LAYOUT_VIEWER_LEAVE && step != LAYOUT_VIEWER_OTHER_RESOLUTION;) {
            // Done before the frame begins, so the tree is not replaced while it is being drawn.
            if (s.reload != 0) {
                s.reload = 0;
                LayoutViewer_Load(&s);
            }
            Pad_Update();
            Screen_BeginFrame();
            Gfx_ClearRenderTarget(&gDlCursor, kBackground);
            if (s.root != nullptr) {
                UiNode_Draw(s.root);
            }
            if (s.infoShown != 0) {
                LayoutViewer_DrawInfo(&s);
            }
            Screen_EndFrame();
            step = LayoutViewer_Step(&s, step, PadStatePtrs[0]->pressed, PadStatePtrs[0]->repeated);
        }
        if (step == LAYOUT_VIEWER_OTHER_RESOLUTION) {
            // The tree is about to go with its memory. The index stays, and without loaded at -1
            // the load would see the same index and return.
            s.reload = 1;
            s.loaded = -1;
        }
        Screen_Close();
        // The layout's tree goes with the screen's scope.
        Heap_PopTag(kResolutionTag);
        // The root pointed into the scope just popped.
        s.root = nullptr;
        s.highRes = static_cast<std::int16_t>(s.highRes != 0 ? 0 : 1);
    }
    DebugTool_Close(&kFrame);
    return 0;
}

int32_t LayoutViewer_Step(LayoutViewerState* state, int32_t step, uint16_t pressed, uint16_t repeated) {
    LayoutViewerState& s = *state;
    switch (step) {
    case LAYOUT_VIEWER_FADING_IN:
        // Buttons are ignored until the picture is clear.
        return Screen_GetFadeState() == SCREEN_FADE_CLEAR ? LAYOUT_VIEWER_CHOOSING : step;
    case LAYOUT_VIEWER_CHOOSING: {
        // With no layouts at all there is nothing to choose: the index stays where it is.
        const std::int32_t count = LayoutCount();
        // Only the number changes here; the picture stays until A is pressed. The ends wrap: with
        // 12 layouts, left from 0 gives 11 and right from 11 gives 0.
        if ((repeated & PAD_BUTTON_D_LEFT) != 0 && count > 0) {
            s.index = s.index <= 0 ? count - 1 : s.index - 1;
        }
        if ((repeated & PAD_BUTTON_D_RIGHT) != 0 && count > 0) {
            s.index = s.index < count - 1 ? s.index + 1 : 0;
        }
        if ((pressed & PAD_BUTTON_L) != 0) {
            s.infoShown ^= 1u;
        }
        // Tested ahead of B and R, so A wins when they come together.
        if ((pressed & PAD_BUTTON_A) != 0) {
            s.reload = 1;
            return LAYOUT_VIEWER_CHOOSING;
        }
        if ((pressed & PAD_BUTTON_B) != 0) {
            Screen_StartFadeOut(kFadeFrames);
            return LAYOUT_VIEWER_FADING_OUT;
        }
        return (repeated & PAD_BUTTON_R) != 0 ? LAYOUT_VIEWER_OTHER_RESOLUTION : LAYOUT_VIEWER_CHOOSING;
    }
    case LAYOUT_VIEWER_FADING_OUT:
        // The fade runs to the end with no way back, then the viewer is left.
        return Screen_GetFadeState() == SCREEN_FADE_COVERED ? LAYOUT_VIEWER_LEAVE : step;
    default:
        return LAYOUT_VIEWER_LEAVE;
    }
}

void LayoutViewer_Load(LayoutViewerState* state) {
    LayoutViewerState& s = *state;
    // Pressing A on the layout already shown changes nothing, so a root that was moved stays where
    // it is.
    if (s.index == s.loaded || s.index < 0) {
        return;
    }
    // Popping and pushing the tag at once frees the previous layout while keeping the scope open
    // for the next.
    Heap_PopTag(kLayoutTag);
    Heap_PushTag(kLayoutTag);
    // Recorded before anything can fail, so a layout that cannot be built is not tried again until
    // another index is loaded or the resolution changes.
    s.loaded = s.index;
    s.root = nullptr;
    void* layout = UiLayout_Get(s.index);
    if (layout == nullptr) {
        return;
    }
    UiLayout_Prepare(layout, nullptr);
    // The tree's size is not known yet, so the arena takes nearly all that is free, rounded down
    // to 16 bytes: 100,010 free gives 99,946 and then 99,936. The shrink below returns what the
    // tree did not use. With 64 bytes or less left there is no arena and the root stays null.
    const std::int32_t free = Heap_GetFreeBytes() - 64;
    Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr;
    if (arena == nullptr) {
        return;
    }
    s.root = UiNode_BuildTree(arena, layout);
    Arena_ShrinkToFit(arena);
    if (s.root != nullptr) {
        UiNode_SetCallback(s.root, reinterpret_cast<std::uintptr_t>(&LayoutViewer_OnNodeEvent), 0);
    }
}

// Acts on event 1 only. The C buttons move the root by 10 on both axes and the pad's up and down
// by 1; left and right are absent because they choose the layout.
void LayoutViewer_OnNodeEvent(int32_t event, UiNode* node) {
    if (event != 1 || node == nullptr) {
        return;
    }
    const std::uint16_t buttons = PadStatePtrs[0]->repeated;
    std::int32_t x = node->x + Move(buttons, PAD_BUTTON_C_LEFT, PAD_BUTTON_C_RIGHT, 10);
    std::int32_t y = node->y + Move(buttons, PAD_BUTTON_D_UP, PAD_BUTTON_D_DOWN, 1) +
                     Move(buttons, PAD_BUTTON_C_UP, PAD_BUTTON_C_DOWN, 10);
    // Clamped on each such event, pressed or not, so a root that starts outside the range is
    // pulled in. From x 635 a step of 10 stops at 640, and y cannot go above 0.
    node->x = static_cast<std::int16_t>(std::clamp(x, -640, 640));
    node->y = static_cast<std::int16_t>(std::clamp(y, -960, 0));
}

// Low resolution positions are half of the high ones. A line whose format is rejected is left out
// and the others still appear.
void LayoutViewer_DrawInfo(const LayoutViewerState* state) {
    const LayoutViewerState& s = *state;
    const bool high = s.highRes != 0;
    Text_Begin();
    Text_SetFont(high ? 16 : 2, 0);
    Text_UseTwoColorGlyphs();
    Text_SetColor(255, 255, 255, 255);
    Text_SetPrimColor(0, 0, 255, 255);
    if (const char* title = Format(0, "")) {
        Text_PrintAligned(high ? 320 : 160, high ? 40 : 20, 1, title);
    }
    Text_UseDirectGlyphs();
    if (const char* line = Format(1, "i")) {
        // The chosen index, which differs from the layout on screen until A loads it.
        Text_Print(high ? 40 : 20, high ? 400 : 200, line, s.index);
    }
    if (const char* line = Format(2, "ii"); line != nullptr && s.root != nullptr) {
        Text_Print(high ? 40 : 20, high ? 430 : 215, line, s.root->x, s.root->y);
    }
    Text_End();
}

} // extern "C"
