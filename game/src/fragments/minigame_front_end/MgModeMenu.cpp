// The front end's mode menu: four panels fly into a 2 x 2 grid, the cursor moves over them, A
// sends the others away and turns the chosen one edge-on, and its number becomes MG_kind once
// every panel has stopped; B leaves the mini-game mode.

#include "game/fragments/minigame_front_end/MgMenuScreens.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/core/Screens.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"

#include "FrontEndPanels.h"

#include <cstdint>
#include <initializer_list>

// Runs the screen on which the kind of game is picked. MgModeMenu_Update turns the buttons into a
// row and a column, derives the cursor from them, and lets the pool's callbacks brighten, animate
// and move the panels to match. MgModeMenu_Draw composes a label and the current animation picture
// into each panel's image, which MgModeMenu_DrawPanel then shows on the model. Confirming waits
// for the tweens before the session is written, while going back is reported in the same frame.
// sMenu carries the menu to the callbacks and has to be set before the pool is updated.
uint32_t gMgModeMenuPanelList;
// Picture numbers for the four panel animations; MgModeMenu_PanelPicture fixes how many entries of
// each table are used.
MgModeMenuFrames gMgModeMenuFrames;
Vec3f gMgModeMenuRestPositions[MG_MODE_PANELS];
Vec3f gMgModeMenuStartPositions[MG_MODE_PANELS];
MgGuideTriple gMgModeMenuGuide[MG_MODE_PANELS];

namespace {

using namespace MgPanels;

// Indexed by panel number, which is not the groups' numeric order: panel 0 draws from 422 and
// panel 2 from 420.
constexpr std::int32_t kPictureGroups[MG_MODE_PANELS] = {422, 423, 420, 421};
constexpr std::int32_t kLabels[MG_MODE_PANELS] = {5, 6, 0, 4};
// Offsets inside a panel's own image, not on the screen.
constexpr std::int32_t kLabelX = 0, kLabelY = 0, kPictureX = 77, kPictureY = 3;
constexpr std::int32_t kStep = 10;

// The menu whose panels are being updated.
MgModeMenu* sMenu;

// Wraps within 0..1.
std::uint8_t Wrap(std::int32_t v) {
    // Row and column start within 0 to 1 and change by at most one, so only -1, which becomes 1,
    // and 2, which becomes 0, need handling.
    return static_cast<std::uint8_t>(v < 0 ? 1 : v > 1 ? 0 : v);
}

bool IsCursorPanel(const MgModeMenu& menu, const MgModePanel& panel) {
    return panel.index == menu.cursor;
}

} // namespace

extern "C" {

void MgModeMenu_Init(MgModeMenu* menu, MgSession* session) {
    menu->session = session;
    menu->state = MG_SCREEN_ARRIVING;
    // Reads session->kind, so the session pointer has to be stored first.
    MgModeMenu_SetCursorFromKind(menu);
    MgModeMenu_LoadImages();
    MgModeMenu_InitPanels(menu);
    MgModeMenu_InitPool(menu);
}

void MgModeMenu_LoadImages(void) {
    // Only the animation groups are loaded here. The label group that MgModeMenu_Draw also uses is
    // among those MgPlayerEntry_LoadImages loads.
    for (std::int32_t group : {420, 421, 422, 423}) {
        Image_LoadGroup(group);
    }
}

void MgModeMenu_InitPanels(MgModeMenu* menu) {
    menu->model = MgScene_BuildList(gMgModeMenuPanelList);
    DisplayCommand* sprite = MgSprite_BuildFromSize(MG_MODE_PANEL_WIDTH, MG_MODE_PANEL_HEIGHT, 0, FRAME_IMAGE_16BIT,
                                                    MG_SPRITE_SEGMENT_TEXTURE);
    for (std::int32_t i = 0; i < MG_MODE_PANELS; ++i) {
        MgModePanel& panel = menu->panels[i];
        panel.counter = 0;
        panel.index = i;
        panel.sprite = sprite;
        panel.image = FrameImage_Create(0, FRAME_IMAGE_16BIT, MG_MODE_PANEL_WIDTH, MG_MODE_PANEL_HEIGHT, 0);
    }
}

void MgModeMenu_InitPool(MgModeMenu* menu) {
    MgObj* slots = TakeSlots(MG_MODE_PANELS);
    // If no slots were obtained the pool is given a count of zero and the linking loop is skipped.
    const std::int32_t n = slots != nullptr ? MG_MODE_PANELS : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        slots[i].extra = &menu->panels[i];
    }
    MgObj_InitSharedGroup();
    MgObj_InitPool(&menu->pool, slots, n);
}

void MgModeMenu_SetCursorFromKind(MgModeMenu* menu) {
    const std::uint8_t kind = menu->session->kind;
    // A kind above 3 has no panel, so the cursor keeps its earlier value.
    if (kind <= 3) {
        menu->cursor = kind;
    }
    // The grid is numbered down the columns: 0 above 1, then 2 above 3. Cursor 2 gives row 0 and
    // column 1, and MgModeMenu_Update reverses this with row + 2 * column.
    menu->row = static_cast<std::uint8_t>(menu->cursor % 2);
    menu->column = static_cast<std::uint8_t>(menu->cursor / 2);
}

void MgModeMenu_Enter(MgModeMenu* menu) {
    menu->state = MG_SCREEN_ARRIVING;
    // Comes before spawning, which picks the white panel by the cursor.
    MgModeMenu_SetCursorFromKind(menu);
    MgModeMenu_SpawnPanels(menu);
    MgPointer_Hide();
    MgPointer_Show();
    MgPointer_SetMode(1);
    MgSelect_StartDissolve(3, kDissolveAlpha, 45);
}

void MgModeMenu_SpawnPanels(MgModeMenu* menu) {
    // Returns the last visit's objects to the pool first, because MgModeMenu_Leave does not free
    // them.
    MgObj_FreeAll(&menu->pool);
    for (std::int32_t i = 0; i < MG_MODE_PANELS; ++i) {
        MgObj* obj = Spawn(&menu->pool, &MgModeMenu_UpdatePanel, menu->model);
        if (obj == nullptr) {
            continue;
        }
        auto* panel = static_cast<MgModePanel*>(obj->extra);
        obj->node.position = gMgModeMenuStartPositions[i];
        obj->node.scale = Vec3f{2.0f, 2.0f, 2.0f};
        obj->node.tint = IsCursorPanel(*menu, *panel) ? kWhite : kDimmed;
        InitTween(&panel->tween, obj);
        // Panels 0 and 2, the upper row, arrive in 20 frames and the lower row in 25. The shrink
        // and the spin use the same count, so a panel's three movements end together.
        const std::int32_t frames = i % 2 == 0 ? 20 : 25;
        MoveTo(&panel->tween, obj, frames, 0xC000, gMgModeMenuRestPositions[i]);
        ScaleTo(&panel->tween, obj, frames, 0, 1.0f);
        // A full turn ends at the angle it began with, so the panels arrive upright; the left
        // column spins one way and the right column the other.
        RotateTo(&panel->tween, obj, frames, MG_TWEEN_SOUND_SPIN, 0.0f, 0.0f, i < 2 ? -360.0f : 360.0f);
    }
}

int32_t MgModeMenu_Update(MgModeMenu* menu) {
    // Sampled before any new move starts. The guide test at the end of the function depends on
    // this older value.
    const bool busy = MgModeMenu_IsIdle(menu) == 0;
    sMenu = menu;
    const std::uint16_t buttons = MgInput_GetPressed(MgSelect_GetInput(), MG_IDLE_NEVER);
    std::int32_t result = MG_MODE_MENU_BUSY;
    switch (menu->state) {
    case MG_SCREEN_ARRIVING:
        if (!busy) {
            menu->state = MG_SCREEN_CHOOSING;
        }
        break;
    case MG_SCREEN_CHOOSING:
        // Pressing A or B shuts out cursor movement for that frame, so what is confirmed is the
        // panel that was already marked.
        if (MgPointer_IsReady() != 0 && (buttons & (kA | kB)) == 0) {
            menu->row = Wrap(menu->row + ((buttons & kDown) != 0) - ((buttons & kUp) != 0));
            menu->column = Wrap(menu->column + ((buttons & kRight) != 0) - ((buttons & kLeft) != 0));
            // Row 1 in column 0 is panel 1, and row 0 in column 1 is panel 2.
            menu->cursor = menu->row + 2 * menu->column;
            if ((buttons & kDpad) != 0) {
                Sound_PlayEffect(kEffectCursor);
            }
        } else {
            if ((buttons & kA) != 0) {
                // Uses the cursor to decide which panel stays, and makes the tweens busy before
                // the confirmed state is first examined in the next frame.
                MgModeMenu_FlyOff(menu);
                menu->state = MG_SCREEN_CONFIRMED;
                MgPointer_Leave();
                Sound_PlayEffect(kEffectConfirm);
                Dissolve(14);
            }
            // The pointer has just started to leave after A, so A wins over B.
            if ((buttons & kB) != 0 && MgPointer_IsStill() != 0) {
                Sound_PlayCue(kCueBack);
                // No state change and no waiting: the caller learns of the return in this very
                // frame, and the session's kind is left alone.
                result = MG_MODE_MENU_BACK;
            }
        }
        break;
    case MG_SCREEN_CONFIRMED:
        if (!busy) {
            menu->session->kind = static_cast<std::uint8_t>(menu->cursor);
            // A cursor outside 0 to 3 is reported as busy, so the caller does not receive it as a
            // panel number.
            result = menu->cursor >= 0 && menu->cursor <= 3 ? menu->cursor : MG_MODE_MENU_BUSY;
        }
        break;
    default: break;
    }
    MgObj_UpdateAll(&menu->pool);
    // In the frame where A is pressed, busy still has its value from before the panels flew off,
    // so the guide is hidden at once and not only after they have stopped.
    if (!busy) {
        MgModeMenu_ShowGuide(menu);
    }
    return result;
}

void MgModeMenu_Draw(MgModeMenu* menu) {
    for (MgObj* obj = menu->pool.head; obj != nullptr; obj = obj->next) {
        const auto* panel = static_cast<const MgModePanel*>(obj->extra);
        if ((obj->flags & MG_OBJ_ACTIVE) == 0 || !BeginPicture(panel->image, MG_MODE_PANEL_WIDTH,
                                                               MG_MODE_PANEL_HEIGHT, true)) {
            continue;
        }
        Image_Draw(kLabelX, kLabelY, Image_Get(MG_MENU_LABEL_GROUP, kLabels[panel->index]), 0, 0);
        // Drawn after the label, so the picture lies on top wherever the two overlap.
        Image_Draw(kPictureX, kPictureY, MgModeMenu_PanelPicture(panel->index, panel->counter), 0, 0);
        EndPicture();
    }
    Screen_BeginFrame();
}

// The objects stay in the pool until the next MgModeMenu_Enter respawns the panels.
void MgModeMenu_Leave(MgModeMenu* /*menu*/) {}

void MgModeMenu_FlyOff(MgModeMenu* menu) {
    for (MgObj* obj = menu->pool.head; obj != nullptr; obj = obj->next) {
        auto* panel = static_cast<MgModePanel*>(obj->extra);
        if (IsCursorPanel(*menu, *panel)) {
            const Vec3f at = obj->node.position;
            // The depth is relative to where the panel rests, 200 units further along z, while x
            // and y are fixed. Its 10 frames are shorter than the others' 15, which keeps the menu
            // from looking idle before the edge-on turn starts.
            MoveTo(&panel->tween, obj, 10, MG_TWEEN_SOUND_FRACTION, Vec3f{0.0f, 20.0f, at.z + 200.0f});
        } else {
            DropAndTumble(&panel->tween, obj, 15);
        }
    }
}

void MgModeMenu_ShowGuide(MgModeMenu* menu) {
    if (menu->state == MG_SCREEN_CONFIRMED) {
        HideGuide();
    } else if (menu->cursor >= 0 && menu->cursor < MG_MODE_PANELS) {
        ShowGuide(gMgModeMenuGuide[menu->cursor]);
    }
}

int32_t MgModeMenu_IsIdle(const MgModeMenu* menu) {
    for (const MgModePanel& panel : menu->panels) {
        // One busy panel is enough, so arrival lasts until the slower lower row has settled.
        if (Busy(panel.tween)) {
            return 0;
        }
    }
    return 1;
}

void MgModeMenu_UpdatePanel(void) {
    MgObj* obj = MgCurrentObj;
    MgModeMenu* menu = sMenu;
    if (obj == nullptr || menu == nullptr) {
        return;
    }
    auto* panel = static_cast<MgModePanel*>(obj->extra);
    const bool chosen = IsCursorPanel(*menu, *panel);
    if (menu->state == MG_SCREEN_CONFIRMED && chosen && !Busy(panel->tween)) {
        // The chosen panel turns edge-on once it has come forward.
        RotateTo(&panel->tween, obj, 10, MG_TWEEN_SOUND_SPIN, 0.0f, 90.0f, 0.0f);
    }
    Update(&panel->tween, obj);
    if (chosen) {
        Brighten(obj, kStep);
        // Counts only while the panel is chosen and returns to 0 otherwise, so an animation starts
        // from its first picture each time the cursor arrives.
        panel->counter += 1;
        PointAtRaised(obj, 6, -56.0f, 26.0f, 0.0f, 30.0f);
        if (menu->state != MG_SCREEN_CONFIRMED) {
            MgTween_StartBob(&panel->tween, 6, -50.0f, 30.0f, 10.0f);
        }
    } else {
        Dim(obj, kStep);
        panel->counter = 0;
        MgTween_StopBob(&panel->tween);
    }
}

int32_t MgModeMenu_DrawPanel(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    const auto* panel = obj != nullptr ? static_cast<const MgModePanel*>(obj->extra) : nullptr;
    if (panel == nullptr || panel->image == nullptr) {
        return 0;
    }
    DrawLitPanel(panel->image->pixels, panel->sprite, Brightness(obj), true);
    return 0;
}

ImageRecord* MgModeMenu_PickFrame(int32_t group, const uint8_t* table, int32_t divisor, int32_t count,
                                  int32_t counter) {
    // Keeps out a division by zero and a negative table index; such input yields no picture.
    if (divisor <= 0 || count <= 0 || counter < 0) {
        return nullptr;
    }
    // Each picture is held for divisor counts and the sequence repeats after count pictures. With
    // divisor 3 and count 8, counter 10 selects entry 3, and counter 25 gives 8 % 8, entry 0
    // again.
    return Image_Get(group, table[(counter / divisor) % count]);
}

// Also called by MgPlayerEntry_DrawPanels, so a change to these animations shows on the go panel
// too.
ImageRecord* MgModeMenu_PanelPicture(int32_t panel, int32_t counter) {
    const MgModeMenuFrames& f = gMgModeMenuFrames;
    switch (panel) {
    // Panel 0 loops after 4 * 4 = 16 counts, panels 1 and 3 after 24, and panel 2 after 18. The
    // last number but one must not exceed the entries its table holds.
    case 0: return MgModeMenu_PickFrame(kPictureGroups[0], f.a, 4, 4, counter);
    case 1: return MgModeMenu_PickFrame(kPictureGroups[1], f.b, 3, 8, counter);
    case 2: return MgModeMenu_PickFrame(kPictureGroups[2], f.c, 3, 6, counter);
    case 3: return MgModeMenu_PickFrame(kPictureGroups[3], f.d, 3, 8, counter);
    default: return nullptr;
    }
}

} // extern "C"
