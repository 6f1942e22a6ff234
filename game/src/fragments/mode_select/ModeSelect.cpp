// The hub's entry, its build, its frames and the unlock celebration: progress is read once, a new
// tier is presented by the sequence overlay before the hub fades in, and the progress is written
// back only when it changed.

#include "game/fragments/mode_select/ModeSelect.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/cartlink/Cartlink.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/Fragments.h"
#include "game/core/Heap.h"
#include "game/core/Pads.h"
#include "game/core/Screens.h"
#include "game/fragments/widget_library/WidgetLibrary.h"
#include "game/graphics/AssetSet.h"
#include "game/graphics/Images.h"
#include "game/graphics/MenuElements.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Lets the player pick a mode and returns the picked item's value, or 0 for B. Main loads the save
// into a working copy and a snapshot, has ModeSelect_ApplyProgress turn them into flags, builds
// the hub, then alternates Update and Draw until the state is done. Step goes from fade-in (0)
// through choosing (1) to leaving (2) and also advances the celebration. Shared state sits in
// gModeSelect, which the window callback reads directly. BuildHub and DropHub must stay paired,
// since the build pushes a heap tag that the drop pops.
ModeSelectScreen gModeSelect;
// Names of the nodes that are active only while input is accepted, ended by _END or 0. Null means
// there is nothing to switch.
const uint32_t* gModeSelectInteractiveNodes = nullptr;

namespace {

constexpr std::int32_t kRunTag = GAME_TAG('P', 'S', 'L', 'D');
constexpr std::int32_t kHubTag = GAME_TAG('P', 'S', 'R', 'S');
constexpr std::int32_t kNoticeTag = GAME_TAG('P', 'L', 'Q', 'X');
constexpr std::int32_t kSaveBank = 3;
constexpr std::uint16_t kAssetFlags = 263;
constexpr std::int32_t kImageGroups[] = {294, 296, 295, 300, 301, 70, 2, 303, 304, 44, 75, 284, 302};
constexpr std::int32_t kMessageGroup = 28;
constexpr std::int32_t kNoticeMode = 4;
constexpr std::int32_t kFadeFrames = 8;
constexpr std::int32_t kCelebrationValue = 6;
// Choosing the item with this value leaves the music playing, both at the press and at the end of
// the fade.
constexpr std::int32_t kMusicKeptValue = 8;
constexpr std::uint32_t kListEnd = UI_NAME('_', 'E', 'N', 'D');
constexpr std::uint32_t kBackButton = PAD_BUTTON_B;

void ReadProgress(ModeSelectProgress* p) {
    // The unlock flags must be filled before the player entry is fetched, because
    // ModeSelect_RoundOf reads them to pick the round.
    Save_GetProgressCounters(p->counters);
    Save_GetUnlockFlags(p->unlockFlags);
    Save_GetPlayerEntry(p->playerEntry, ModeSelect_RoundOf(p));
}

void LoadResources() {
    for (const std::int32_t group : kImageGroups) Image_LoadGroup(group);
    Message_LoadGroup(kMessageGroup);
}

void SetListedNodesActive(ModeSelectScreen* s, bool active) {
    if (gModeSelectInteractiveNodes == nullptr) return;
    // A zero ends the list as well as _END. Names that the current layout lacks are skipped, so
    // one list can serve several layouts.
    for (const uint32_t* name = gModeSelectInteractiveNodes; *name != kListEnd && *name != 0; ++name) {
        if (UiNode* node = UiNode_Find(s->tree, *name)) {
            node->flags = static_cast<uint16_t>(active ? node->flags | UI_NODE_ACTIVE
                                                       : node->flags & ~UI_NODE_ACTIVE);
        }
    }
}

// Gives the circle the cursor orbits, or false, with the outputs untouched, when no item with a
// picture is current. Anchors run from -1 (left or top edge) to 1 (right or bottom edge): x 100,
// width 80 and anchor 0 give a centre of 140. The radius is half the geometric mean of the sides,
// so 80 by 20 gives 20 at scale 1.
bool CursorCircle(const ModeSelectScreen* s, float* cx, float* cy, float* r) {
    const ModeNavSlot* slot = s->nav.current;
    if (slot == nullptr || slot->picture == nullptr) return false;
    const UiNode& n = slot->picture->node;
    *cx = static_cast<float>(n.x) + (slot->item->anchorX + 1.0f) * static_cast<float>(n.width) / 2.0f;
    *cy = static_cast<float>(n.y) + (slot->item->anchorY + 1.0f) * static_cast<float>(n.height) / 2.0f;
    *r = 0.5f * std::sqrt(static_cast<float>(n.width) * static_cast<float>(n.height)) * s->cursorScale;
    return true;
}

void StepCursor(ModeSelectScreen* s) {
    float cx, cy, r;
    if (CursorCircle(s, &cx, &cy, &r)) OrbitCursor_Step(&s->cursor, cx, cy, r);
}

// Begins the exit. The result is stored first because state 2 uses it to pick the scale factor and
// the sound handling while the screen fades.
void Leave(ModeSelectScreen* s, int32_t result) {
    s->result = result;
    Screen_SetFillColor(0xFFFF);
    Screen_StartFadeOut(kFadeFrames);
    s->state = 2;
}

// Undoes the start of ModeSelect_BuildHub in reverse order: the assets are forgotten before the
// heap tag they were set up under is popped.
void DropHub() {
    Assets_Forget();
    Heap_PopTag(kHubTag);
}

// Counts one celebration frame. Partway through, the hub is torn down and built again with
// entryByte11 set, so that the item table is chosen from the new flags. Step calls this before
// Draw, so no frame is drawn between the drop and the rebuild.
void StepCelebration(ModeSelectScreen* s) {
    ++s->celebrationFrame;
    if (s->celebrationFrame == MODE_SELECT_CELEBRATION_REBUILD + 1) {
        s->flags.entryByte11 = 1;
        DropHub();
        ModeSelect_BuildHub(s, kCelebrationValue);
        Sound_PlayCue(46);
    }
    if (s->celebrationFrame >= MODE_SELECT_CELEBRATION_END) {
        s->celebrationFrame = 0;
        s->flags.celebrating = 0;
        // ApplyProgress has already marked the celebration in the working copy; storing it here
        // keeps it from playing again on the next visit.
        ModeSelect_StoreProgress(s);
    }
}

constexpr std::uint64_t kPrimColour = 0xFA000000u;
constexpr std::uint64_t kEnvColour = 0xFB000000u;
constexpr std::int32_t kCursorGroup = 70;
constexpr std::int32_t kCelebrationGroup = 302;

// The arms' sprites, looked up at first use in a run.
ImageRecord* sArmSprites[3];

void DrawCursor(const ModeSelectScreen* s) {
    // Main clears these pointers on entry. The cursor is not drawn while a celebration runs, so
    // the lookup comes after any rebuild of the hub and cannot keep a sprite from the dropped one.
    if (sArmSprites[0] == nullptr) {
        for (int32_t i = 0; i < 3; ++i) sArmSprites[i] = Image_Get(kCursorGroup, i);
    }
    if (sArmSprites[0] == nullptr) return;
    // Raises each sprite by half its height so that the trail point falls on its vertical middle.
    const int32_t lift = Image_GetHeight(sArmSprites[0]) / 2;
    for (int32_t k = 0; k < MODE_SELECT_ARMS; ++k) {
        // The tint follows an arm's rank in order[], not the arm itself: when OrbitCursor_Step
        // swaps two ranks, the arms swap colours too.
        const OrbitArm& arm = s->cursor.arms[s->cursor.order[k]];
        for (uint32_t i = 1; i <= MODE_SELECT_TRAIL_POINTS; ++i) {
            // Starts one past the head, which is the oldest point, and ends on the head itself, so
            // newer points are drawn over older ones.
            const uint32_t ring = (arm.head + i) % MODE_SELECT_TRAIL_POINTS;
            if (i < MODE_SELECT_TRAIL_POINTS) {
                // The trail brightens toward the head: i = 1 gives alpha 112 and strong channel
                // 175, i = 3 gives 137 and 225. The head then takes the opaque white of the other
                // branch.
                const auto e = static_cast<std::uint8_t>(100.0 + 12.5 * i);
                const auto f = static_cast<std::uint8_t>(150.0 + 25.0 * i);
                const std::uint32_t colour = k == 0   ? Game::Rgba(f, 150, 150, e)
                                             : k == 1 ? Game::Rgba(150, 150, f, e)
                                                      : Game::Rgba(f, f, 150, e);
                Game::Put(kEnvColour, colour);
            } else {
                Game::Put(kEnvColour, Game::Rgba(255, 255, 255, 255));
            }
            // The sprite belongs to the ring slot, so a point keeps its shape as it ages. Slots 0
            // and 3 share a sprite.
            const ImageRecord* sprite = sArmSprites[ring % 3];
            Image_Draw(static_cast<int32_t>(arm.points[ring][0]), static_cast<int32_t>(arm.points[ring][1]) - lift,
                       sprite, 1, 0);
        }
    }
}

void DrawCelebration(const ModeSelectScreen* s) {
    const int32_t counter = s->celebrationFrame;
    // Fades in over 80 frames and out over the next 80: 40 gives 127, 80 gives 255, 120 gives 127
    // and 160 gives 0. Counts beyond 160 would turn negative and wrap in the byte, so the
    // celebration's length must respect that.
    const auto a = static_cast<std::uint8_t>(255 * (counter <= 80 ? counter : 160 - counter) / 80);
    Game::Put(kPrimColour, Game::Rgba(255, 255, 255, a));
    Game::Put(kEnvColour, Game::Rgba(0, 255, 255, a));
    Image_Draw(401, 285, Image_Get(kCelebrationGroup, 0), 0, 0);
}

constexpr std::int32_t kPanelGroup = 44;
constexpr std::int32_t kFrameGroup = 75;
constexpr std::int32_t kWindowInset = 8;
// Texture steps are fixed point with 1024 for one texel per pixel.
constexpr std::int32_t kOneTexel = 1024;
// Stored in a window node's value to mark the name window. The description window gets the next
// number, and the callback tells them apart by it.
constexpr std::uint64_t kWindowValueName = 0;

std::uint32_t ColourWord(const std::uint8_t* c) {
    return Game::Rgba(c[0], c[1], c[2], c[3]);
}

} // namespace

extern "C" {

void ModeSelect_Draw(ModeSelectScreen* s) {
    Screen_BeginFrame();
    if (s->background != nullptr) Gfx_DrawFullScreenImage(s->background);
    // The pictures are pointed at their items' images again each frame, so a change to an item
    // shows without rebuilding the tree.
    for (int32_t i = 0; i < s->nav.count; ++i) {
        ModeNavSlot& slot = s->nav.slots[i];
        if (slot.picture == nullptr) continue;
        slot.picture->node.flags |= UI_NODE_SHOWN;
        slot.picture->group = static_cast<uint16_t>(slot.item->pictureGroup);
        slot.picture->index = static_cast<uint16_t>(slot.item->pictureIndex);
    }
    // Must come before the tree is drawn, because it sets the name window's width and that window
    // is painted by a callback during the draw.
    ModeSelect_SetTexts(s);
    if (s->tree != nullptr) UiNode_Draw(s->tree);
    WidgetLib_UpdatePulse();
    const bool blocked = s->flags.celebrating != 0 || s->flags.tierToPresent != 0;
    if (s->flags.celebrating != 0) DrawCelebration(s);
    if (s->state == 1 && !blocked) DrawCursor(s);
    Screen_EndFrame();
}

const FragmentRegistryEntry gModeSelectFragment = {MODE_SELECT_ROM_START, MODE_SELECT_CONSOLE_BASE,
                                                   ModeSelect_Main, MODE_SELECT_NAME, MODE_SELECT_ROM_END};

// Returns 1 when something was written and 0 when nothing had changed. Only the player entry and
// the counters go back to the save; the unlock flags merely take part in the comparison.
int32_t ModeSelect_StoreProgress(ModeSelectScreen* s) {
    if (std::memcmp(&s->working, &s->snapshot, sizeof s->working) == 0) return 0;
    Save_SetPlayerEntry(s->working.playerEntry, s->flags.roundFlag);
    Save_SetProgressCounters(s->working.counters);
    // The record is sealed after its last change and before the banks are written, so the seal
    // covers the new values.
    Save_SealRecord(SAVE_KIND_PROGRESS, 0);
    Save_WriteAllBanks();
    // Makes the next call a no-op unless the working copy changes again, so Main can call this on
    // each way out.
    s->snapshot = s->working;
    return 1;
}

// Builds everything under the hub's heap tag from the flags and tier, which must be set
// beforehand, as must the cursor's base angle. It runs once on entry and again in mid-celebration,
// so it also resets the result and the cursor scale.
void ModeSelect_BuildHub(ModeSelectScreen* s, int32_t value) {
    Heap_PushTag(kHubTag);
    Assets_Init(kAssetFlags);
    s->result = 0;
    s->cursorScale = 1.0f;
    const bool extended = s->flags.extendedLayout != 0;
    s->background = Assets_GetEntry8(extended ? 21 : 2);
    s->layout = UiLayout_Get(extended ? 152 : 18);
    LoadResources();
    const int32_t table = ModeSelect_TableIndex(&s->flags);
    s->itemCount = ModeSelect_ReadItems(gModeItemTables[table], gModeItemTableBytes[table], s->items,
                                        MODE_SELECT_MAX_ITEMS);
    // The tier adjusts the items of the standard layout only, and must do so before the navigation
    // is built from them.
    if (!extended) ModeSelect_ApplyTier(s->items, s->itemCount, s->tier);
    s->tree = nullptr;
    if (s->layout != nullptr) {
        UiLayout_Prepare(s->layout, nullptr);
        // The tree's size is not known in advance, so the arena takes nearly all the free heap and
        // is shrunk afterwards. With 1000 bytes free it gets 928: 64 are held back and the rest is
        // rounded down to 16. The sign is tested before the cast, since a negative count would
        // become huge.
        const std::int32_t free = Heap_GetFreeBytes() - 64;
        if (Arena* arena = free > 0 ? Arena_Create(static_cast<std::uint32_t>(free) & ~15u, 0) : nullptr) {
            s->tree = UiNode_BuildTree(arena, s->layout);
            Arena_ShrinkToFit(arena);
        }
    }
    ModeNav_Build(&s->nav, s->tree, s->items, s->itemCount, value);
    if (!extended && s->tier >= 1) {
        if (UiNode* back = UiNode_Find(s->tree, UI_NAME('Q', 'X', '_', 'B'))) {
            back->x = 61;
            back->y = 239;
        }
    }
    ModeSelect_BindNodes(s);
    float cx, cy, r;
    // Puts the arms straight onto the circle of the current picture, so the cursor does not fly in
    // from its old place.
    if (CursorCircle(s, &cx, &cy, &r)) OrbitCursor_PlaceOnCircle(&s->cursor, cx, cy, r);
}

void ModeSelect_BindNodes(ModeSelectScreen* s) {
    const auto text = [s](uint32_t name) -> UiTextNode* {
        UiNode* node = s->tree != nullptr ? UiNode_Find(s->tree, name) : nullptr;
        // The type is checked before the cast because only a text node has the extra fields of
        // UiTextNode. A missing or different node becomes null, which the users of these pointers
        // test for.
        return node != nullptr && node->type == UI_NODE_TEXT ? reinterpret_cast<UiTextNode*>(node) : nullptr;
    };
    s->descriptionNode = text(UI_NAME('s', 'l', 'i', 'f'));
    s->nameNode = text(UI_NAME('n', 'a', 'm', 'e'));
    const auto any = [s](uint32_t name) { return s->tree != nullptr ? UiNode_Find(s->tree, name) : nullptr; };
    s->nameWindow = any(UI_NAME('n', '_', 'w', 'i'));
    s->descriptionWindow = any(UI_NAME('s', '_', 'w', 'i'));
    s->windowColours = text(UI_NAME('w', 'i', '_', 'c'));
    const auto callback = reinterpret_cast<std::uintptr_t>(&ModeSelect_WindowCallback);
    UiNode_SetCallback(s->nameWindow, callback, kWindowValueName);
    UiNode_SetCallback(s->descriptionWindow, callback, kWindowValueName + 1);
}

void ModeSelect_DrawWindow(int32_t x, int32_t y, int32_t w, int32_t h, const UiTextNode* colours) {
    const std::int32_t pw = w - 2 * kWindowInset, ph = h - 2 * kWindowInset;
    const ImageRecord* panel = Image_Get(kPanelGroup, 0);
    // With 16 or less in either direction there is no interior, and the width would make the
    // division below fail or go negative. The frame is still drawn then.
    if (w > 2 * kWindowInset && h > 2 * kWindowInset && panel != nullptr && Image_LoadTexture(panel) != 0) {
        const std::uint8_t* fallback = gModeSelectData.windowColour;
        Game::Put(kPrimColour, ColourWord(colours != nullptr ? colours->colour1 : fallback));
        Game::Put(kEnvColour, ColourWord(colours != nullptr ? colours->colour2 : fallback));
        // Stretched across, one texel a line down.
        const std::int32_t dsdx = Image_GetWidth(panel) * kOneTexel / pw;
        Gfx_DrawTexRect(x + kWindowInset, y + kWindowInset, pw, ph, 0, 0, dsdx, kOneTexel, 0);
    }
    Image_DrawPieceFrame(x, y, w, h, Image_Get(kFrameGroup, 0));
}

void ModeSelect_WindowCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || node == nullptr) return;
    const ModeSelectScreen* s = &gModeSelect;
    const UiTextNode* colours = s->windowColours;
    // The name window takes its colours from the current item's own text node, so it changes with
    // the selection. Null selects the fallback colour in ModeSelect_DrawWindow.
    if (node->value == kWindowValueName) {
        colours = s->nav.current != nullptr ? s->nav.current->text : nullptr;
    }
    int32_t at[2];
    UiNode_GetDrawPos(at);
    ModeSelect_DrawWindow(at[0] + node->x, at[1] + node->y, node->width, node->height, colours);
}

void ModeSelect_SetTexts(ModeSelectScreen* s) {
    const ModeNavSlot* slot = s->nav.current;
    if (slot == nullptr) return;
    if (UiTextNode* d = s->descriptionNode) {
        d->group = kMessageGroup;
        d->index = static_cast<uint16_t>(slot->item->descriptionText);
    }
    if (UiTextNode* n = s->nameNode) {
        n->group = kMessageGroup;
        n->index = static_cast<uint16_t>(slot->item->nameText);
        if (s->nameWindow != nullptr) {
            const char* name = Message_Get(kMessageGroup, slot->item->nameText);
            const int32_t width = name != nullptr ? Text_Measure(n->fontId, 0, name) : 0;
            // The window grows with the name: the gap before the text, the measured text and 26
            // more. Text at 60 in a window at 50 that measures 70 gives 106.
            s->nameWindow->width = static_cast<int16_t>(n->node.x - s->nameWindow->x + width + 26);
        }
    }
}

void ModeSelect_Update(ModeSelectScreen* s) {
    Pad_Update();
    ModeSelect_Step(s, gPadStates[0].pressed);
}

void ModeSelect_Step(ModeSelectScreen* s, uint16_t pressed) {
    // Taken once at the start, so the frame that ends a celebration still counts as blocked and
    // accepts no input.
    const bool blocked = s->flags.celebrating != 0 || s->flags.tierToPresent != 0;
    const int32_t before = s->state;
    switch (s->state) {
    case 0:
        if (Screen_GetFadeState() == 0) s->state = 1;
        break;
    case 1:
        if (!blocked && ModeNav_Move(&s->nav, pressed)) Sound_PlayCue(60);
        // Runs after the move, so the arms head for the newly chosen picture in the same frame,
        // and also while input is blocked.
        StepCursor(s);
        if (blocked || s->nav.current == nullptr) {
            // Without items only B leaves.
            if (!blocked && (pressed & PAD_BUTTON_A) == 0 && pressed >= kBackButton) {
                Sound_PlayCue(3);
                Leave(s, 0);
            }
            break;
        }
        if ((pressed & PAD_BUTTON_A) != 0) {
            Sound_PlayCue(61);
            const int32_t value = s->nav.current->item->value;
            if (value != kMusicKeptValue) Sound_StopMusic(16);
            Leave(s, value);
        } else if (pressed >= kBackButton) {
            // A was ruled out above, so this comparison stands for B as long as B is the highest
            // button bit below A.
            Sound_PlayCue(3);
            Leave(s, 0);
        }
        break;
    case 2:
        StepCursor(s);
        // Applied once a frame, so the change compounds: a factor of 0.5 would leave a quarter of
        // the circle after two frames.
        s->cursorScale *= s->result != 0 ? gModeSelectData.scaleChosen : gModeSelectData.scaleBack;
        if (Screen_GetFadeState() == 1) {
            if (s->result != 0 && s->result != kMusicKeptValue) Sound_FadeOutAll(kFadeFrames);
            s->state = MODE_SELECT_STATE_DONE;
        }
        break;
    default:
        break;
    }
    // Uses the state from before the switch, so the nodes become active one frame after the
    // fade-in ends. The celebration already counts during the fade-in.
    if (before != 0 && !blocked) {
        SetListedNodesActive(s, true);
    } else {
        if (s->flags.celebrating != 0) StepCelebration(s);
        SetListedNodesActive(s, false);
    }
}

uint32_t ModeSelect_Main(uint32_t initialValue, void* /*pointer*/) {
    ModeSelectScreen* s = &gModeSelect;
    Heap_PushTag(kRunTag);
    *s = ModeSelectScreen{};
    for (ImageRecord*& sprite : sArmSprites) sprite = nullptr;
    Save_EnsureBankLoaded(kSaveBank);
    ReadProgress(&s->snapshot);
    // Both copies start equal; later differences between them are what ModeSelect_StoreProgress
    // looks for.
    s->working = s->snapshot;
    s->flags = ModeSelect_ApplyProgress(&s->working, Save_IsPlayerEntryComplete(0), Save_GetPlayerEntryLevel());
    // Read after ApplyProgress, which may just have raised the counter, so a newly reached tier
    // already shapes the hub.
    s->tier = s->working.counters[0] < 2 ? s->working.counters[0] : 2;
    if (s->flags.tierToPresent != 0) {
        Heap_PushTag(kNoticeTag);
        // The notice is told the tier counted from zero: tier 2 passes 1. It runs before the hub's
        // screen is opened and under its own heap tag.
        Fragment_RunNamed("fragment67", kNoticeMode,
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(s->flags.tierToPresent - 1)));
        Heap_PopTag(kNoticeTag);
        ModeSelect_StoreProgress(s);
        s->flags.tierToPresent = 0;
    }
    OrbitCursor_Init(&s->cursor);
    for (int32_t port = 0; port < 4; ++port) Cartlink_ReleasePort(port);

    GameScreen* screen = Screen_OpenWithBuffers(0x10000, 1, 0, 2, 0, 2);
    if (screen == nullptr) {
        // Nothing could be shown: back to the main menu as with B.
        std::fputs("[mode select] no room for its screen: back to the main menu\n", stderr);
        ModeSelect_StoreProgress(s);
        Heap_PopTag(kRunTag);
        return 0;
    }
    Image_LoadGroup(284);
    Text_Init(8, 0);
    Segment_LoadRom(1, 0x446E30, 0x447D00, 0);
    Screen_Activate(screen);
    Screen_ShowBlankFrames(2);
    Screen_StartFadeIn(kFadeFrames);
    ModeSelect_BuildHub(s, static_cast<int32_t>(initialValue));
    if (s->flags.celebrating != 0) Sound_PlayCue(45);

    while (s->state != MODE_SELECT_STATE_DONE) {
        ModeSelect_Update(s);
        ModeSelect_Draw(s);
    }

    DropHub();
    Screen_Close();
    Text_Free();
    Gfx_FreeDynamicBuffers();
    // Catches changes that neither the notice nor the celebration stored, such as a raised
    // counters[1] on its own.
    ModeSelect_StoreProgress(s);
    Heap_PopTag(kRunTag);
    return static_cast<uint32_t>(s->result);
}

// Zeroes the tables and tuning data as well as the screen, so a test must supply its own before
// running the hub.
void ModeSelect_ResetForTests(void) {
    gModeSelect = ModeSelectScreen{};
    gModeSelectData = ModeSelectData{};
    gModeSelectInteractiveNodes = nullptr;
    for (int32_t i = 0; i < MODE_ITEM_TABLES; ++i) {
        gModeItemTables[i] = nullptr;
        gModeItemTableBytes[i] = 0;
    }
}

} // extern "C"
