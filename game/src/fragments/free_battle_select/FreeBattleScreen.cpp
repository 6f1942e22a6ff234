// The free battle selection's entry, set-up, context, the rebuilt part, the frame and the rules
// viewer's visit, and the callbacks its widget definitions name.

#include "game/fragments/free_battle_select/FreeBattleSelect.h"

#include "../main_menu/MainMenuArena.h"

#include "game/audio/Sound.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/core/Video.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" {

// Runs one visit to the free battle selection. FreeBattle_Main sets the screen up, then alternates
// FreeBattle_Update, which reads the pads and steps the state, with FreeBattle_DrawFrame, which
// draws and, on request, runs the rules viewer and rebuilds afterwards. Two nested heap tags
// divide the memory: the outer one covers the whole visit, the inner one what FreeBattle_Build
// loads, so that part can be dropped alone. The widget callbacks at the end receive a WidgetScreen
// that is also the start of the shared FreeBattleContext.
FreeBattleData gFreeBattleData;
// Static storage starts these pointers as null, and a null first slot is how HasWidgets tells that
// no definitions are there.
Widget* gFreeBattleWidgets[FREE_BATTLE_WIDGETS + 1];

const FragmentRegistryEntry gFreeBattleSelectFragment = {FREE_BATTLE_ROM_START, FREE_BATTLE_CONSOLE_BASE,
                                                         FreeBattle_Main, FREE_BATTLE_NAME, 0};

} // extern "C"

namespace {

constexpr std::int32_t kTag = GAME_TAG('F', 'B', 'S', 'L');
// Pushed by FreeBattle_Build inside kTag, so it has to be popped before kTag.
constexpr std::int32_t kRebuildTag = GAME_TAG('F', 'B', 'S', 'R');
constexpr std::uint32_t kSegmentRomStart = 0x446E30u;
constexpr std::uint32_t kSegmentRomEnd = 0x447D00u;
constexpr std::int32_t kGroup = 44;
constexpr std::int32_t kRegisteredKind = 24;
constexpr std::uint8_t kYellow[3] = {255, 255, 0};
constexpr std::uint8_t kWhite[3] = {255, 255, 255};

FreeBattleContext& C() { return gFreeBattle; }

// The screen drops the asset set with each rebuilt part; the background with it.
const UiBackgroundImage* sBackground = nullptr;
// Created outside kRebuildTag, so it outlasts a viewer visit; null when Setup got no arena.
UiDirtyRectList* sDirtyList = nullptr;

// values[7] is the list's scroll offset and values[4] the 1-based row, so the first argument is
// the selected item's index: offset 3 and row 2 give item 4, the same item
// FreeBattle_DrawArenaList highlights.
void SetListArguments() {
    Message_SetArgNumber(1, C().values[7] + C().values[4] - 1);
    Message_SetArgNumber(2, C().arenaCount);
}

void Text(std::int32_t font, const std::uint8_t* rgb, std::int32_t alpha, std::int32_t x, std::int32_t y,
          const char* text) {
    if (text == nullptr) return;
    Text_Begin();
    Text_SetFont(font, 0);
    Text_SetColor(rgb[0], rgb[1], rgb[2], static_cast<std::uint8_t>(std::clamp(alpha, 0, 255)));
    Text_DrawAligned(x, y, 0, text);
    Text_End();
}

// Reads one record at a time until the array is full or a read falls short. A record that fails to
// read is not counted, and a stream that will not open leaves the count at 0.
void ReadRegistered(FreeBattleContext& c) {
    c.registeredCount = 0;
    if (RecordStream* stream = RecordStream_Open(kRegisteredKind, 0, 0, 0)) {
        while (c.registeredCount < FREE_BATTLE_REGISTERED_MAX &&
               RecordStream_Read(&c.registered[c.registeredCount], 1, stream) == 1) {
            ++c.registeredCount;
        }
        RecordStream_Close(stream);
    }
}

bool HasWidgets() { return gFreeBattleWidgets[0] != nullptr; }

// Reloads as soon as the countdown reaches 0, so a count of 1 goes straight to a new period.
void IdleStep(FreeBattleContext& c, std::int32_t which) {
    std::int16_t& countdown = c.idleCountdowns[which];
    if (--countdown <= 0) countdown = FreeBattle_IdlePeriod();
}

} // namespace

extern "C" {

void FreeBattle_InitContext(FreeBattleContext* context, UiDirtyRectList* dirtyList, FreeBattleChoice* request) {
    FreeBattleContext& c = *context;
    // Wipes everything, request pointer included, so each field must be set after this.
    std::memset(&c, 0, sizeof c);
    c.request = request;
    WidgetLib_InitScreen(&c.screen, request != nullptr ? request->reserved0[0] : 0, FREE_BATTLE_WIDGETS,
                         gFreeBattleWidgets, dirtyList);
    const std::uint8_t resume = request != nullptr ? request->flag : 0;
    if (resume != 0) {
        // A non-zero flag is the state to resume at. All four state numbers get it, so no
        // transition is pending, and FreeBattle_Build then shows the captions at once.
        c.screen.shown = c.screen.target = c.screen.requested = c.screen.drawn = resume;
        std::memcpy(c.values, request->values, sizeof c.values);
    } else {
        c.screen.requested = 1;
    }
    c.idleCountdowns[0] = FreeBattle_IdlePeriod();
    c.idleCountdowns[1] = FreeBattle_IdlePeriod();
    ReadRegistered(c);
    // The registered records and the arena list are filled in before the masks and the remembered
    // item are worked out from the context.
    c.arenaCount = FreeBattle_BuildArenaList(c.arenaList);
    FreeBattle_UpdateMasks(&c);
    FreeBattle_PlaceItem(&c, gFreeBattleRememberedItem);
}

// Needs an initialised context, since it reads the screen's state and the list values. It leaves
// kRebuildTag pushed; FreeBattle_DrawFrame or FreeBattle_Main pops it, so two builds must never
// follow each other without that pop.
void FreeBattle_Build(FreeBattleContext* context) {
    FreeBattleContext& c = *context;
    Heap_PushTag(kRebuildTag);
    Assets_Init(7);
    sBackground = static_cast<const UiBackgroundImage*>(Assets_GetEntry8(22));
    Image_LoadGroup(50);
    Image_LoadGroup(118);
    WidgetLib_LoadScreenAssets(&c.screen);
    SetListArguments();
    CaptionLib_Init();
    const std::uint8_t* edge = gFreeBattleData.captionEdge;
    const std::uint8_t* body = gFreeBattleData.captionBody;
    CaptionLib_Setup(0, 0, 48, 16, Message_Get(kGroup, 63), edge, body, 0);
    CaptionLib_Setup(1, 640, 48, 8, Message_Get(kGroup, 64), edge, body, 0);
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        // drawn is still 0 on a fresh visit, where the captions open; after the viewer or on a
        // resumed visit they stand in place at once.
        if (c.screen.drawn != 0) CaptionLib_ShowNow(slot);
        else CaptionLib_Open(slot);
    }
}

int32_t FreeBattle_Setup(FreeBattleChoice* request) {
    Segment_LoadRom(1, kSegmentRomStart, kSegmentRomEnd, 0);
    Save_EnsureBankLoaded(3);
    sDirtyList = nullptr;
    if (Arena* arena = MainMenuDetail::FreeHeapArena()) {
        sDirtyList = UiLib_CreateDirtyRects(arena, 1, 10);
        // Shrunk as soon as the list is in it, before the screen below asks for its buffers.
        Arena_ShrinkToFit(arena);
    }
    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Fails before FreeBattle_Build, so kRebuildTag is not yet pushed and the caller must pop
        // kTag alone.
        return 0;
    }
    Text_Init(28, 0);
    FreeBattle_InitContext(&gFreeBattle, sDirtyList, request);
    FreeBattle_Build(&gFreeBattle);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(5);
    WidgetLib_UseDefaultViewport();
    Sound_ChangeMusic(64);
    return 1;
}

// Returns 1 once the exit has run its course, otherwise hands back what it was given.
int32_t FreeBattle_Update(int32_t done) {
    FreeBattleContext& c = C();
    Pad_Update();
    if (!HasWidgets() && c.done == 0) {
        // Without the overlay's widgets there is nothing to choose from: the visit is a cancel.
        FreeBattle_Commit(&c, 1);
        if (c.request != nullptr) c.request->flag = 0;
    }
    // The exit starts only when no state change is under way; until then the fade below keeps
    // running with input shut off by done.
    if (c.done != 0 && c.screen.requested == c.screen.target && c.screen.target == c.screen.drawn) {
        if (WidgetLib_StepSceneExit(5, 1) != 0) return 1;
    }
    FreeBattle_UpdateMasks(&c);
    WidgetLib_UpdateFade(&c.screen);
    // Input counts only on a settled screen, so a press during a transition cannot act on a state
    // that is leaving.
    if (c.done == 0 && WidgetLib_IsSettled(&c.screen) != 0) {
        if (c.screen.drawn == 8) FreeBattle_StepRoulette(&c);
        else if (c.screen.drawn == 7) FreeBattle_ScrollArenaList(&c);
        if ((c.screen.pressed & PAD_BUTTON_R) != 0) FreeBattle_RequestViewer(&c);
    }
    return done;
}

void FreeBattle_DrawFrame(void) {
    FreeBattleContext& c = C();
    Screen_BeginFrame();
    WidgetLib_ApplyViewport();
    SetListArguments();
    WidgetLib_UpdateScreen(&c.screen);
    Screen_EndFrame();
    if (c.viewerRequested == 0) return;
    Screen_BeginFrame();
    WidgetLib_ApplyViewport();
    WidgetLib_UpdateScreen(&c.screen);
    Screen_EndFrame();
    // Frames already handed over may still read the assets, so this wait must come before they are
    // forgotten and their tag popped.
    Video_WaitUntilReady();
    Assets_Forget();
    Heap_PopTag(kRebuildTag);
    Fragment_RunNamed("fragment83", 512, &c.viewerRules);
    // Pushes kRebuildTag again and fetches sBackground anew, as the old pointer went with the
    // dropped assets.
    FreeBattle_Build(&c);
    Gfx_WriteSegments();
    c.viewerRequested = 0;
}

uint32_t FreeBattle_Main(uint32_t /*argument*/, void* request) {
    Heap_PushTag(kTag);
    auto* choice = static_cast<FreeBattleChoice*>(request);
    if (FreeBattle_Setup(choice) == 0) {
        // Nothing could be chosen: the visit is a cancel, back to the hub.
        std::fputs("[free battle] no room for its screen: back to the hub\n", stderr);
        if (choice != nullptr) {
            // Sets one bit and keeps the rest of the word.
            choice->word88 = static_cast<decltype(choice->word88)>(choice->word88 | 1);
            choice->flag = 0;
        }
        sDirtyList = nullptr;
        Heap_PopTag(kTag);
        return 0;
    }
    std::int32_t done = 0;
    // The pass that returns 1 still draws its frame before the loop ends.
    while (done != 1) {
        done = FreeBattle_Update(done);
        FreeBattle_DrawFrame();
    }
    Screen_Close();
    // Same order as before the viewer: the assets are forgotten first, then their tag is popped,
    // and kTag goes last.
    Assets_Forget();
    Heap_PopTag(kRebuildTag);
    Text_Free();
    Gfx_FreeDynamicBuffers();
    Heap_PopTag(kTag);
    return 0;
}

// ---- Callbacks the widget definitions name --------------------------------------------------

int32_t FreeBattle_UpdateCaptions(Widget* /*widget*/, WidgetScreen* screen) {
    (void)screen;
    CaptionLib_Update();
    return 1;
}

void FreeBattle_DrawCaptions(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    // Restores just the top 70 rows, and only when this widget is marked dirty; the widget and
    // then the captions go over them.
    if (sBackground != nullptr && UiLib_IsDirty(sDirtyList, reinterpret_cast<std::uintptr_t>(widget)) != 0) UiLib_DrawBackgroundRect(sBackground, 0, 0, 640, 70);
    WidgetLib_DrawWidget(widget, screen, rect);
    CaptionLib_Draw();
}

void FreeBattle_DrawFullScreen(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    if (sBackground != nullptr) UiLib_DrawBackgroundRect(sBackground, 0, 0, 640, 480);
    WidgetLib_DrawWidget(widget, screen, rect);
}

int32_t FreeBattle_UpdateIdleA(Widget* /*widget*/, WidgetScreen* screen) {
    // The cast holds only while the WidgetScreen is the first member of FreeBattleContext; the
    // other callbacks rely on it too.
    IdleStep(*reinterpret_cast<FreeBattleContext*>(screen), 0);
    return 1;
}

int32_t FreeBattle_UpdateIdleB(Widget* /*widget*/, WidgetScreen* screen) {
    IdleStep(*reinterpret_cast<FreeBattleContext*>(screen), 1);
    return 1;
}

// Sprites A, B, B, A, A over the widget while its countdown runs 7 down to 3.
int32_t FreeBattle_IdleSprite(int32_t countdown) {
    // Integer division pairs the counts: 7 gives index 2, 6 and 5 give 1, 4 and 3 give 0. Outside
    // that range -1 means no sprite.
    if (countdown < 3 || countdown > 7) return -1;
    return (countdown - 1) / 2 - 1;
}

void FreeBattle_DrawIdle(Widget* widget, WidgetScreen* screen, const UiRect* rect, int32_t which) {
    WidgetLib_DrawWidget(widget, screen, rect);
    const std::int32_t sprite = FreeBattle_IdleSprite(reinterpret_cast<FreeBattleContext*>(screen)->idleCountdowns[which]);
    if (sprite < 0 || gFreeBattleData.idleSprites[sprite] == nullptr) return;
    const UiPoint at{rect->x, rect->y};
    WidgetLib_DrawSprite(gFreeBattleData.idleSprites[sprite], &at, 0, 1.0f);
}

void FreeBattle_DrawArenaList(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const auto& c = *reinterpret_cast<const FreeBattleContext*>(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const float fade = screen->alpha;
    Gfx_FillRectRgba(rect->x + 54, rect->y + 54, 253, 286, 0, 0, 0, static_cast<std::uint8_t>(100.0f * fade));
    for (std::int32_t row = 0; row < FREE_BATTLE_ROWS; ++row) {
        const std::int32_t item = c.values[7] + row;
        // Item 0 is an extra entry ahead of the arenas, so arenaCount itself is still a valid
        // item, shown from arenaList[arenaCount - 1].
        if (item > c.arenaCount) break;
        const char* text = item == 0 ? Message_Get(kGroup, 31) : Message_Get(kGroup, c.arenaList[item - 1] + 32);
        Text(8, row + 1 == c.values[4] ? kYellow : kWhite, static_cast<std::int32_t>(255.0f * fade), rect->x + 111,
             rect->y + 70 + 26 * row, text);
    }
    const UiPoint at{rect->x, rect->y};
    if (c.values[7] > 0 && gFreeBattleData.listMarkers[0] != nullptr) {
        WidgetLib_DrawSprite(gFreeBattleData.listMarkers[0], &at, 0, fade);
    }
    // Drawn while an item with index offset + 10 exists: with 12 arenas, offsets 0 to 2 show it
    // and 3 does not.
    if (c.values[7] + 10 <= c.arenaCount && gFreeBattleData.listMarkers[1] != nullptr) {
        WidgetLib_DrawSprite(gFreeBattleData.listMarkers[1], &at, 0, fade);
    }
}

void FreeBattle_DrawRegistered(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const auto& c = *reinterpret_cast<const FreeBattleContext*>(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    for (std::int32_t i = 0; i < c.registeredCount; ++i) {
        // One byte longer than the stored name and zeroed, so a name that fills its whole field
        // still ends.
        char name[sizeof c.registered[i].name + 1] = {};
        std::memcpy(name, c.registered[i].name, sizeof c.registered[i].name);
        Text(8, i + 1 == c.values[3] ? kYellow : kWhite, 255, rect->x + 59, rect->y + 39 + 26 * i, name);
    }
    // The seven rules are drawn whatever the number of names.
    for (std::int32_t i = 0; i < 7; ++i) Gfx_FillRectRgb(rect->x + 49, rect->y + 61 + 26 * i, 172, 1, 70, 120, 70);
    Gfx_FillRectRgb(rect->x + 15, rect->y + 35, 206, 1, 70, 120, 70);
    if (c.registeredCount != 0) return;
    const UiPoint at{rect->x, rect->y};
    if (gFreeBattleData.emptySprite != nullptr) WidgetLib_DrawSprite(gFreeBattleData.emptySprite, &at, 0, 1.0f);
    if (gFreeBattleData.emptyLabel != nullptr) WidgetLib_DrawLabel(gFreeBattleData.emptyLabel, &at, 0, 1.0f);
}

void FreeBattle_DrawMenus(Widget* widget, WidgetScreen* screen, const UiRect* rect) {
    const auto& c = *reinterpret_cast<const FreeBattleContext*>(screen);
    WidgetLib_DrawWidget(widget, screen, rect);
    const WidgetState* state = WidgetLib_FindState(widget, screen->drawn);
    const WidgetMenu* live = state != nullptr ? state->menu : nullptr;
    float weight = 1.0f;
    WidgetLib_GetTransition(widget, screen, &weight);
    const UiPoint at{rect->x, rect->y};
    // Stays -1 when the current state shows none of the three menus, so no label is highlighted.
    std::int32_t marked = -1;
    for (std::int32_t i = 0; i < 3; ++i) {
        const WidgetMenu* menu = gFreeBattleData.menus[i];
        if (menu == nullptr) continue;
        // The displayed menu is held back and drawn after the others through the widget itself.
        if (menu == live) marked = i;
        else WidgetLib_DrawMenu(menu, &at, screen, 0, weight);
    }
    if (live != nullptr) WidgetLib_DrawWidgetMenus(widget, screen, rect);
    // Each label its own batch, so the displayed menu's can take the chosen look.
    std::int32_t i = 0;
    // Labels pair with menus by position, and a negative group ends the table.
    for (const WidgetLabel* l = gFreeBattleData.menuLabels; l != nullptr && l->group >= 0; ++l, ++i) {
        WidgetLib_DrawLabel(l, &at, i == marked ? WIDGET_HIGHLIGHT_CHOSEN : WIDGET_HIGHLIGHT_NORMAL, weight);
    }
    if (screen->drawn != 4 || c.values[2] >= 6) return;
    if (gFreeBattleData.hintLabel != nullptr) WidgetLib_DrawLabel(gFreeBattleData.hintLabel, &at, 0, weight);
    if (gFreeBattleData.hintSprite != nullptr) WidgetLib_DrawSprite(gFreeBattleData.hintSprite, &at, 0, weight);
}

void FreeBattle_LerpLayout(Widget* widget, WidgetScreen* screen, UiRect* out) {
    const WidgetState* from = WidgetLib_FindState(widget, screen->shown);
    const WidgetState* to = WidgetLib_FindState(widget, screen->target);
    // When either state is missing, the caller's rectangle stays as it was.
    if (from == nullptr || to == nullptr) return;
    WidgetLib_LerpRect(out, &from->rect, &to->rect, screen->progress);
}

} // extern "C"
