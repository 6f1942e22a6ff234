// The port selection screen's entry, its frames and its drawing: the picker runs inside an outer
// loop that waits for the fade-in, starts the fade-out and sound changes the request asks for on
// the picker's answer, and ends once the screen is covered.

#include "game/fragments/port_select/PortSelect.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundFrontEnd.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Pools.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

// Runs the port screen from opening it to handing back the answer. PortSelect_Main loads the
// pictures, sets up the picker and repeats a pad update and a step until the step reports the end.
// The outer state goes from 0, waiting for the fade-in, to 1, waiting for the picker's answer,
// then through 2 while fading out, or straight to 3, which ends the loop. Each step updates the
// picker before drawing, and the drawing derives its positions from the picker's progress and the
// layout data. The screen record is shared and is cleared on every entry.
PortSelectData gPortSelectData;
PortSelectScreen gPortSelect;

namespace {

constexpr std::int32_t kTag = GAME_TAG('C', 'S', 'P', 'P');
constexpr std::uint16_t kAssetFlags = 263;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::int32_t kMapGroup = 54;
constexpr std::int32_t kToggleGroup = 51;
constexpr std::int32_t kMessages = 25;
constexpr std::int32_t kCardMessages = 23;
constexpr std::int32_t kLabelMessages = 13;
constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::uint16_t kFill1 = 1, kFillMinus1 = 0xFFFF;
constexpr std::int32_t kDirtyRects = 25;

bool IsPort(std::int32_t port) {
    return port >= 0 && port < PORT_SELECT_PORTS;
}

// A controller outside 0..3 would read past the four pad records: controller 1's pad stands in.
std::int32_t ControllerOf(const PortSelectRequest* request) {
    // The low half holds the controller and the high half the picture, both signed: 0x00020001
    // means picture 2 and controller 1. A low half of 0xFFFF becomes -1 and falls back to 0.
    const std::int32_t c =
        request != nullptr ? static_cast<std::int16_t>(request->pictureAndController & 0xFFFF) : 0;
    return IsPort(c) ? c : 0;
}

std::uint32_t OptionsOf(const PortSelectRequest* request) {
    return request != nullptr ? request->options : 0;
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

void Colours(std::uint32_t prim, std::uint32_t env) {
    Game::Put(kPrimColour, prim);
    Game::Put(kEnvColour, env);
}

// Accepts null, so a message lookup can be passed straight in without a test.
void Print(std::int32_t font, std::int32_t x, std::int32_t y, std::int32_t align, const char* text) {
    if (text == nullptr || Text_GetState() == nullptr)
        return;
    Text_Begin();
    Text_SetFont(font, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_DrawAligned(x, y, align, text);
    Text_End();
}

void DrawMap(const PortPicker& p) {
    const PortSelectData& d = gPortSelectData;
    const ImageRecord* plug = Image_Get(kMapGroup, 0);
    const float period = d.pulsePeriod;
    // A period of zero would divide by zero; the wave then rests at 0, which gives a steady alpha
    // of 127.
    const float wave =
        period > 0.0f ? std::sin(2.0f * std::numbers::pi_v<float> * p.plugPhase / period) : 0.0f;
    const auto pulse = static_cast<std::uint8_t>((0.5f + 0.5f * wave) * 255.0f);
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port) {
        const std::uint8_t s = p.status[port];
        // Available ports pulse green, statuses 4 and 7 to 10 pulse red, and the rest show no
        // plug.
        if (s == 0) {
            Colours(Game::Rgba(100, 255, 100, pulse), Game::Rgba(10, 64, 10, 0));
        } else if (s == 4 || (s >= 7 && s <= 10)) {
            Colours(Game::Rgba(255, 100, 100, pulse), Game::Rgba(64, 10, 10, 0));
        } else {
            continue;
        }
        Image_Draw(d.mapPlugs[port][0], d.mapPlugs[port][1], plug, 0, 0);
    }
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port) {
        // Ports 0 and 3 share one glow picture and the others use the second.
        const ImageRecord* glow = Image_Get(kMapGroup, port == 0 || port == 3 ? 1 : 2);
        Colours(Game::Rgba(255, 255, 255, static_cast<std::uint8_t>(p.highlight[port] * 255.0f)),
                Game::Rgba(80, 210, 240, 0));
        Image_Draw(d.mapHighlights[port][0], d.mapHighlights[port][1], glow, 0, 0);
    }
    // The dot between the two path points around the cursor.
    const float c = std::fmin(std::fmax(p.cursor, 0.0f), PORT_SELECT_PORTS - 1.0f);
    const auto i = static_cast<std::int32_t>(c);
    // The last port has no next path point, so it is paired with itself to stay inside the table.
    // A cursor of 1.25 gives i = 1, j = 2 and f = 0.25, a quarter of the way from point 1 to point
    // 2.
    const std::int32_t j = i + 1 < PORT_SELECT_PORTS ? i + 1 : i;
    const float f = c - static_cast<float>(i);
    Colours(Game::Rgba(255, 100, 100, 255), Game::Rgba(0, 0, 0, 0));
    Image_Draw(static_cast<std::int32_t>(Lerp(d.mapPath[i][0], d.mapPath[j][0], f)),
               static_cast<std::int32_t>(Lerp(d.mapPath[i][1], d.mapPath[j][1], f)), plug, 0, 0);
}

// Here g is the eased opening from 0 to 1. With the port map the window stands at its open place
// from the start, while its status panel still slides by g.
void DrawWindow(PortSelectScreen& s, std::int32_t port, float g, bool placed) {
    PortPicker& p = s.picker;
    const PortSelectData& d = gPortSelectData;
    const float t = placed ? 1.0f : g;
    const auto x = static_cast<std::int32_t>(Lerp(d.windowClosed[port][0], d.windowOpen[port][0], t));
    const auto y = static_cast<std::int32_t>(Lerp(d.windowClosed[port][1], d.windowOpen[port][1], t));
    const bool empty = p.status[port] == 2;
    // A closed position can lie outside the 640 by 480 picture; the panel is drawn only when part
    // of it would show.
    const bool onScreen =
        x > -PORT_SELECT_WINDOW_WIDTH && x < 640 && y > -PORT_SELECT_WINDOW_HEIGHT && y < 480;
    if (onScreen) {
        UiLib_DrawRoundPanelLoaded(x, y, PORT_SELECT_WINDOW_WIDTH, PORT_SELECT_WINDOW_HEIGHT,
                                   d.windowColours[empty ? 1 : 0]);
    }
    if (!empty) {
        // Cuts the icon off below the top 145 lines; the reset after it keeps that limit from the
        // later drawing.
        UiLib_SetScissorClamped(0, 0, 640, 145);
        UiLib_DrawIcon(x + d.iconOffset[0], y + d.iconOffset[1], p.icons[port], 0, 1.0f);
        UiLib_ResetScissor();
    }
    if (port == p.current) {
        UiLib_DrawBouncingCursor(x + d.cursorOffset[0], y + d.cursorOffset[1], &p.cursorPhase);
    }
    const bool shut = p.state == 0 || p.state == 3;
    // Name and number appear once the window is practically open. While closing, the current port
    // keeps them as its window moves, and the others lose theirs as soon as g drops.
    if ((g > 0.99f && !empty) || (port == p.current && shut)) {
        const std::int32_t id = p.ids[port];
        Print(8, x + 61, y + 7, 1, id == -2 ? Message_Get(kCardMessages, 64) : p.names[port]);
        const char* label = Message_Get(kLabelMessages, 9);
        char line[64];
        // Id -2 takes a message for the number, an id from 0 up is printed, and -1 leaves the line
        // empty so that not even the label shows.
        if (id == -2) {
            std::snprintf(line, sizeof line, "%s%s", label != nullptr ? label : "",
                          Message_Get(kCardMessages, 65) != nullptr ? Message_Get(kCardMessages, 65) : "");
        } else if (id >= 0) {
            char number[24];
            // The format comes from the layout data and must take exactly one unsigned value; when
            // it is empty, plain "%u" is used.
            std::snprintf(number, sizeof number, d.idFormat[0] != 0 ? d.idFormat : "%u",
                          static_cast<unsigned>(id));
            std::snprintf(line, sizeof line, "%s%s", label != nullptr ? label : "", number);
        } else {
            line[0] = '\0';
        }
        if (line[0] != '\0')
            Print(4, x + 61, y + 31, 1, line);
    }
    // On the map layout an empty port gets no status panel, and neither does a port without a
    // text.
    if ((placed && empty) || p.texts[port] < 0)
        return;
    const char* text = Message_Get(kMessages, p.texts[port]);
    const std::int32_t lines = text != nullptr ? Text_CountLines(text) : 1;
    const auto sx = static_cast<std::int32_t>(Lerp(d.statusClosed[port][0], d.statusOpen[port][0], g));
    const auto sy = static_cast<std::int32_t>(Lerp(d.statusClosed[port][1], d.statusOpen[port][1], g));
    // The panel grows with its text, 20 per line and 14 for the margins, so two lines make it 54
    // high.
    UiLib_DrawRoundPanelLoaded(sx, sy, PORT_SELECT_WINDOW_WIDTH, lines * 20 + 14,
                               d.statusColours[p.status[port] == 0 ? 1 : 0]);
    // The text waits until the panel has practically arrived, so it does not slide along with it.
    if (g > 0.99f)
        Print(4, sx + 7, sy + 7, 0, text);
}

void DrawPanels(const PortPicker& p, float g) {
    const PortSelectData& d = gPortSelectData;
    // The same two conditions let HandleInput accept the switch, so it is shown only where it can
    // be used.
    if ((p.options & PORT_OPT_TOGGLE) != 0 && p.allUnavailable == 0) {
        Image_Draw(d.toggleX, 343, Image_Get(kToggleGroup, 5), 0, 0);
        Print(4, d.toggleX, 343, 0, Message_Get(kMessages, 9));
        Print(4, d.toggleX, 369, 0, Message_Get(kMessages, p.toggle != 0 ? 10 : 11));
    }
    const bool none = p.allUnavailable != 0;
    // The closed and open points are the centre of the title, so half its size is taken off below
    // to get the corner.
    const std::int32_t cx = static_cast<std::int32_t>(Lerp(d.titleClosed[0], 321.0f, g));
    const std::int32_t cy = static_cast<std::int32_t>(Lerp(d.titleClosed[1], 405.0f, g));
    // The first colour marks the dead end in which no port is available and confirming "none" is
    // not allowed.
    const bool first = none && (p.options & PORT_OPT_CONFIRM_NONE) == 0;
    UiLib_DrawRoundPanelLoaded(cx - d.titleSize[0] / 2, cy - d.titleSize[1] / 2, d.titleSize[0],
                               d.titleSize[1], d.panelColours[first ? 0 : 1]);
    Print(16, cx, cy, 1, Message_Get(kMessages, none ? 12 : 0));
}

// Repeats the window position from DrawWindow, so a change to one must be made in the other or the
// marked areas no longer match the picture.
void AddWindowRects(PortSelectScreen* s) {
    const float g = UiLib_Ease(0, s->picker.progress / PORT_SELECT_OPEN_STEPS);
    const bool placed = (s->picker.options & PORT_OPT_PORT_MAP) != 0;
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port) {
        const PortSelectData& d = gPortSelectData;
        const float t = placed ? 1.0f : g;
        // The address of each port's status is different, which gives every window its own value
        // here.
        UiLib_AddDirtyRect(s->dirty, reinterpret_cast<std::uintptr_t>(&s->picker.status[port]), 0,
                           static_cast<std::int32_t>(Lerp(d.windowClosed[port][0], d.windowOpen[port][0], t)),
                           static_cast<std::int32_t>(Lerp(d.windowClosed[port][1], d.windowOpen[port][1], t)),
                           PORT_SELECT_WINDOW_WIDTH, PORT_SELECT_WINDOW_HEIGHT);
    }
}

// The four masks let back and confirm share this code with their own option bits. When both fades
// are asked for, fade1 wins, and fading all sound wins over stopping the music.
void StartLeaving(PortSelectScreen* s, std::uint32_t fade1, std::uint32_t fadeMinus1, std::uint32_t allSound,
                  std::uint32_t music) {
    const std::uint32_t o = s->picker.options;
    if ((o & (fade1 | fadeMinus1)) != 0) {
        Screen_SetFillColor((o & fade1) != 0 ? kFill1 : kFillMinus1);
        Screen_StartFadeOut(kFadeFrames);
        // Tells PortSelect_Main to show blank frames before it takes the screen down.
        s->fadingOut = 1;
        s->outer = 2;
    } else {
        // Without a fade there is nothing to wait for, so the loop ends after this step. The sound
        // change below still happens.
        s->outer = 3;
    }
    if ((o & allSound) != 0) {
        Sound_FadeOutAll(kFadeFrames);
    } else if ((o & music) != 0) {
        Sound_StopMusic(kFadeFrames);
    }
}

} // namespace

extern "C" {

const FragmentRegistryEntry gPortSelectFragment = {PORT_SELECT_ROM_START, PORT_SELECT_CONSOLE_BASE,
                                                   PortSelect_Main, PORT_SELECT_NAME, PORT_SELECT_ROM_END};

// Draws from back to front: background, map, windows, then the switch and title panels. Later
// parts cover earlier ones, so the order matters.
void PortSelect_Draw(PortSelectScreen* s) {
    const PortPicker& p = s->picker;
    const PortSelectData& d = gPortSelectData;
    const float g = UiLib_Ease(0, p.progress / PORT_SELECT_OPEN_STEPS);
    const bool placed = (p.options & PORT_OPT_PORT_MAP) != 0;
    Screen_BeginFrame();
    UiLib_ResetScissor();
    // The first tiled background wins when both options are set; the request's picture is used
    // only when neither is.
    if ((p.options & PORT_OPT_TILED_BACKGROUND_1) != 0) {
        UiLib_TileImage(Image_Get(341, 0), &d.tints[0]);
    } else if ((p.options & PORT_OPT_TILED_BACKGROUND_2) != 0) {
        UiLib_TileImage(Image_Get(340, 0), &d.tints[1]);
    } else {
        UiLib_DrawBackgroundRect(s->background, 0, 0, 640, 480);
    }
    Gfx_CallList(g2dSetupList);
    if (placed)
        DrawMap(p);
    for (std::int32_t port = 0; port < PORT_SELECT_PORTS; ++port)
        DrawWindow(*s, port, g, placed);
    DrawPanels(p, g);
    Screen_EndFrame();
}

int32_t PortSelect_Step(PortSelectScreen* s, uint16_t pressed) {
    // Read before the update, so an answer is acted on one frame after the closing ends, when the
    // fully closed picture has been drawn.
    const std::int32_t result = PortPicker_GetResult(&s->picker);
    UiLib_CaptureScreen(1);
    // The list is null when no arena could be made; the screen then runs without tracking changed
    // areas.
    if (s->dirty != nullptr) {
        UiLib_BeginDirtyFrame(s->dirty);
        UiLib_AddDirtyRect(s->dirty, reinterpret_cast<std::uintptr_t>(s), s->outer == 1 ? 1 : 0, 0, 0, 640,
                           480);
    }
    PortPicker_Update(&s->picker, pressed);
    if (s->dirty != nullptr) {
        // Must follow the update, so that the rectangles use the same progress as the drawing
        // below.
        AddWindowRects(s);
        UiLib_ResolveDirtyRects(s->dirty);
    }
    PortSelect_Draw(s);
    // The picker already runs while the outer state is 0. An answer given during the fade-in is
    // not lost, because a closed picker keeps returning it until state 1 reads it.
    switch (s->outer) {
    case 0:
        if (Screen_GetFadeState() == 0)
            s->outer = 1;
        break;
    case 1:
        if (result == PORT_SELECT_RESULT_BUSY)
            break;
        s->result = result;
        if (result == PORT_SELECT_RESULT_BACK) {
            StartLeaving(s, PORT_OPT_BACK_FADE_1, PORT_OPT_BACK_FADE_MINUS_1, PORT_OPT_FADE_SOUND_ON_BACK,
                         PORT_OPT_STOP_MUSIC_ON_BACK);
        } else {
            StartLeaving(s, PORT_OPT_CONFIRM_FADE_1, PORT_OPT_CONFIRM_FADE_MINUS_1,
                         PORT_OPT_FADE_SOUND_ON_CONFIRM, PORT_OPT_STOP_MUSIC_ON_CONFIRM);
        }
        break;
    case 2:
        if (Screen_GetFadeState() == 1)
            s->outer = 3;
        break;
    default:
        break;
    }
    return s->outer == 3 ? 1 : 0;
}

// Returns the picker's answer. The initial port and the request come from the caller; a null
// request means no options, picture 0 and controller 0.
uint32_t PortSelect_Main(uint32_t initialPort, void* argument) {
    PortSelectScreen* s = &gPortSelect;
    *s = PortSelectScreen{};
    s->request = static_cast<const PortSelectRequest*>(argument);
    const std::uint32_t options = OptionsOf(s->request);
    const bool own = (options & PORT_OPT_CALLERS_SCREEN) == 0;
    Heap_PushTag(kTag);
    GameScreen* screen = nullptr;
    if (own) {
        screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
        if (screen == nullptr) {
            // Nothing could be chosen: the caller is answered "back", as with B.
            std::fputs("[port select] no room for its screen: back\n", stderr);
            // Only the heap tag has been taken so far, so it is all that must be given back before
            // leaving.
            Heap_PopTag(kTag);
            return static_cast<uint32_t>(-1);
        }
    }
    Assets_Init(kAssetFlags);
    UiLib_LoadImageSetWithIcons();
    for (const std::int32_t group : {340, 341, kMapGroup})
        Image_LoadGroup(group);
    Text_Init(28, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    // The shift brings the high half down, and the cast keeps its sign.
    const std::int32_t picture =
        s->request != nullptr ? static_cast<std::int16_t>(s->request->pictureAndController >> 16) : 0;
    s->background = static_cast<const UiBackgroundImage*>(Assets_GetEntry8(picture));
    // Room for the list, 4 * 25 + 1 = 101 rectangles and 64 bytes to spare.
    const auto bytes = static_cast<std::uint32_t>(sizeof(UiDirtyRectList) +
                                                  (4 * kDirtyRects + 1) * sizeof(UiDirtyRect) + 64);
    if (Arena* arena = Arena_Create(bytes, 0))
        s->dirty = UiLib_CreateDirtyRects(arena, 1, kDirtyRects);
    // The cast turns 0xFFFFFFFF into -1, which Setup takes as no initial port.
    PortPicker_Setup(&s->picker, static_cast<std::int32_t>(initialPort), options, ControllerOf(s->request));
    // The screen's own buffers are activated only now, after the loading and the picker's setup.
    if (own) {
        Screen_Activate(screen);
    } else {
        Gfx_WriteSegments();
    }
    const bool cancelFade = (options & (PORT_OPT_BACK_FADE_1 | PORT_OPT_BACK_FADE_MINUS_1)) != 0;
    // The back-fade options also decide the opening: a screen that can fade out on back fades in
    // as well, unless the request forbids it.
    if (cancelFade && (options & PORT_OPT_NO_FADE_IN) == 0) {
        Screen_ShowBlankFrames(2);
        Screen_StartFadeIn(kFadeFrames);
    } else if (Screen_GetFadeState() == SCREEN_FADE_COVERED) {
        // The first step waits for a clear picture, and nothing else would uncover this one.
        Screen_StartFadeIn(kFadeFrames);
    }
    // The pad is read before each step, so a press is handled in the frame it is read. The step
    // returns 1 only in outer state 3.
    for (;;) {
        Pad_Update();
        if (PortSelect_Step(s, gPadStates[s->picker.controller].pressed) != 0)
            break;
    }
    if (s->fadingOut != 0)
        Screen_ShowBlankFrames(2);
    Text_Free();
    Assets_Forget();
    // Mirrors the opening: only a screen opened here is closed, while the caller's screen stays
    // and is just waited for.
    if (own) {
        Screen_Close();
        Gfx_FreeDynamicBuffers();
    } else {
        Video_WaitUntilReady();
    }
    // Has to come before the store, which pushes and pops a heap tag of its own.
    Heap_PopTag(kTag);
    // Inside the screen the save may have found no room.
    PortSelect_StoreToggle(&s->picker);
    return static_cast<uint32_t>(s->result);
}

// Clears the layout data along with the screen record, so positions, colours and the id format
// must be filled again before the next drawing.
void PortSelect_ResetForTests(void) {
    gPortSelect = PortSelectScreen{};
    gPortSelectData = PortSelectData{};
}

} // extern "C"
