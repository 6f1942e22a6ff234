// The front end's computer level menu: four level panels in a column, the strongest (panel 0)
// hidden and skipped until the save's settings block offers it; the chosen panel comes forward and
// MG_level becomes 3 - panel once every panel has stopped.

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

// Runs the screen on which the computer level is picked. MgLevelMenu_Init builds the model, images
// and pool that last; MgLevelMenu_Enter respawns the panels for a visit. MgLevelMenu_Update then
// moves the state from arriving through choosing to confirmed or going back, holding each change
// that depends on movement until MgLevelMenu_IsIdle finds no busy tween. MgLevelMenu_DrawPanels
// fills each panel's own image, and MgLevelMenu_DrawPanel puts that image on the model. An object
// finds its panel through extra, and the update callback finds the menu through sMenu.
uint32_t gMgLevelMenuPanelList;
int32_t gMgLevelMenuPictures[MG_LEVEL_PANELS];
Vec3f gMgLevelMenuStartPositions[MG_LEVEL_PANELS];
// Two sets in one array: entries from 0 are used when the top level is offered, entries from
// MG_LEVEL_PANELS when it is not.
Vec3f gMgLevelMenuRestPositions[2 * MG_LEVEL_PANELS];
// The first index is 0 for session kind 0 and 1 for any other kind; the second is the cursor.
MgGuideTriple gMgLevelMenuGuide[2][MG_LEVEL_PANELS];

namespace {

using namespace MgPanels;

constexpr std::int32_t kStep = 25;

// The menu whose panels are being updated.
MgLevelMenu* sMenu;

bool IsCursorPanel(const MgLevelMenu& menu, const MgLevelPanel& panel) {
    return panel.index == menu.cursor;
}

} // namespace

extern "C" {

void MgLevelMenu_Init(MgLevelMenu* menu, MgSession* session) {
    menu->session = session;
    menu->state = MG_SCREEN_ARRIVING;
    Save_GetSettingsBlock(menu->settings);
    MgLevelMenu_LoadImages();
    MgLevelMenu_InitPanels(menu);
    MgLevelMenu_InitPool(menu);
}

void MgLevelMenu_LoadImages(void) {
    Image_LoadGroup(MG_LEVEL_GROUP);
}

void MgLevelMenu_InitPanels(MgLevelMenu* menu) {
    menu->model = MgScene_BuildList(gMgLevelMenuPanelList);
    // The panels are all the same size, so they share one display list; the pixels are passed
    // separately when a panel is drawn.
    DisplayCommand* sprite = MgSprite_BuildFromSize(MG_LEVEL_PANEL_WIDTH, MG_LEVEL_PANEL_HEIGHT, 0,
                                                    FRAME_IMAGE_16BIT, MG_SPRITE_SEGMENT_TEXTURE);
    for (std::int32_t k = 0; k < MG_LEVEL_PANELS; ++k) {
        MgLevelPanel& panel = menu->panels[k];
        panel.index = k;
        panel.sprite = sprite;
        // Each panel needs its own image because MgLevelMenu_DrawPanels draws a different picture
        // into each one.
        panel.image = FrameImage_Create(0, FRAME_IMAGE_16BIT, MG_LEVEL_PANEL_WIDTH, MG_LEVEL_PANEL_HEIGHT, 0);
    }
}

void MgLevelMenu_InitPool(MgLevelMenu* menu) {
    MgObj* slots = TakeSlots(MG_LEVEL_PANELS);
    // Without slots the pool is set up with a count of zero, and the loop below does not touch the
    // null pointer.
    const std::int32_t n = slots != nullptr ? MG_LEVEL_PANELS : 0;
    for (std::int32_t k = 0; k < n; ++k) {
        // This link is made only here. MgLevelMenu_SpawnPanels reads extra straight after Spawn,
        // so it has to survive the freeing and respawning of objects.
        slots[k].extra = &menu->panels[k];
    }
    MgObj_InitSharedGroup();
    MgObj_InitPool(&menu->pool, slots, n);
}

void MgLevelMenu_Enter(MgLevelMenu* menu) {
    if (menu->session->level <= 3) {
        // For 0 to 3 the exclusive or equals 3 - level, the inverse of what confirming stores:
        // level 2 puts the cursor on panel 1. The test above keeps larger values out, since 4 ^ 3
        // would give 7, past the last panel; the cursor then stays as it was.
        menu->cursor = menu->session->level ^ 3;
    }
    menu->state = MG_SCREEN_ARRIVING;
    // The cursor must be set by now, because spawning tints the cursor's panel white and the
    // others dim.
    MgLevelMenu_SpawnPanels(menu);
    MgPointer_Hide();
    MgPointer_Show();
    MgPointer_SetMode(0);
}

void MgLevelMenu_SpawnPanels(MgLevelMenu* menu) {
    MgObj_FreeAll(&menu->pool);
    const bool top = MgLevelMenu_IsTopOffered(menu) != 0;
    for (std::int32_t k = 0; k < MG_LEVEL_PANELS; ++k) {
        MgObj* obj = Spawn(&menu->pool, &MgLevelMenu_UpdatePanel, menu->model);
        if (obj == nullptr) {
            continue;
        }
        auto* panel = static_cast<MgLevelPanel*>(obj->extra);
        // The panel number comes from the object, not from k, so positions and timing stay right
        // whichever slot the pool hands out.
        const std::int32_t i = panel->index;
        obj->node.position = gMgLevelMenuStartPositions[i];
        // A quarter turn one way or the other.
        obj->node.rotation.z = static_cast<std::int16_t>(i % 2 == 0 ? 0xC000 : 0x4000);
        obj->node.tint = IsCursorPanel(*menu, *panel) ? kWhite : kDimmed;
        InitTween(&panel->tween, obj);
        // Panel 0 takes 5 frames and panel 3 takes 20, so the panels settle one after another.
        const std::int32_t frames = 5 * (i + 1);
        // With the top level hidden, panel 2 goes to entry 6 instead of entry 2.
        MoveTo(&panel->tween, obj, frames, 0x5000, gMgLevelMenuRestPositions[top ? i : i + MG_LEVEL_PANELS]);
        RotateTo(&panel->tween, obj, frames, 0, 0.0f, 0.0f, 0.0f);
        if (!top && i == 0) {
            // The hidden panel still has an object and its moves; only the scene node's active
            // flag is cleared. MG_OBJ_ACTIVE in obj->flags is a separate flag and stays as it is.
            obj->node.node.flags &= static_cast<std::uint8_t>(~SCENE_NODE_ACTIVE);
        }
    }
    Dissolve(19);
}

void MgLevelMenu_Leave(MgLevelMenu* menu) {
    // The model, images and slots are kept, because MgLevelMenu_Enter reuses them without building
    // them again.
    MgObj_FreeAll(&menu->pool);
}

int32_t MgLevelMenu_Update(MgLevelMenu* menu) {
    // Must be set before MgObj_UpdateAll, whose callback takes no argument and reads the menu from
    // here.
    sMenu = menu;
    const std::uint16_t buttons = MgInput_GetPressed(MgSelect_GetInput(), MG_IDLE_NEVER);
    // Taken before the switch, so it describes the tweens as the previous frame left them.
    const bool idle = MgLevelMenu_IsIdle(menu) != 0;
    std::int32_t result = MG_LEVEL_MENU_BUSY;
    switch (menu->state) {
    case MG_SCREEN_ARRIVING:
        if (idle) {
            menu->state = MG_SCREEN_CHOOSING;
        }
        break;
    case MG_SCREEN_CHOOSING:
        // A frame with A or B pressed does not move the cursor. The other branch also runs while
        // the pointer is not ready, so A is accepted then too.
        if (MgPointer_IsReady() != 0 && (buttons & (kA | kB)) == 0) {
            const std::int32_t lowest = MgLevelMenu_IsTopOffered(menu) != 0 ? 0 : 1;
            const std::int32_t moved = menu->cursor + ((buttons & kDown) != 0) - ((buttons & kUp) != 0);
            // Only a move wraps: the cursor may rest on the hidden panel until the first press.
            if (moved != menu->cursor) {
                // With the top level hidden, up from panel 1 gives 0, below lowest, and wraps to
                // 3; down from panel 3 gives 4 and wraps to 1.
                menu->cursor = moved < lowest ? 3 : moved > 3 ? lowest : moved;
            }
            if ((buttons & (kUp | kDown)) != 0) {
                Sound_PlayEffect(kEffectCursor);
            }
        } else {
            if ((buttons & kA) != 0) {
                MgLevelMenu_Confirm(menu);
                menu->state = MG_SCREEN_CONFIRMED;
                // Has to come before the B test: a pointer that has begun to leave is no longer
                // still, so A wins when both are pressed.
                MgPointer_Leave();
                Sound_PlayEffect(kEffectConfirm);
                Dissolve(9);
            }
            if ((buttons & kB) != 0 && MgPointer_IsStill() != 0) {
                MgLevelMenu_FlyOff(menu);
                menu->state = MG_SCREEN_GOING_BACK;
                Sound_PlayCue(kCueBack);
                Dissolve(14);
            }
        }
        break;
    case MG_SCREEN_CONFIRMED:
        if (idle) {
            menu->session->level = static_cast<std::uint8_t>(3 - menu->cursor);
            // The result is the panel number, not the level: panel 1 returns 1 while the session
            // gets level 2.
            result = menu->cursor;
        }
        break;
    case MG_SCREEN_GOING_BACK: result = idle ? MG_LEVEL_MENU_BACK : MG_LEVEL_MENU_BUSY; break;
    default: break;
    }
    // Runs after the switch, so moves started in this frame take their first step at once and the
    // callbacks see the new state and cursor.
    MgObj_UpdateAll(&menu->pool);
    MgLevelMenu_ShowGuide(menu);
    return result;
}

void MgLevelMenu_Draw(MgLevelMenu* menu) {
    MgLevelMenu_DrawPanels(menu);
    Screen_BeginFrame();
}

void MgLevelMenu_DrawPanels(MgLevelMenu* menu) {
    for (MgObj* obj = menu->pool.head; obj != nullptr; obj = obj->next) {
        const auto* panel = static_cast<const MgLevelPanel*>(obj->extra);
        // BeginPicture is tried only for active objects, and EndPicture is reached only when it
        // succeeded, which keeps the two paired.
        if ((obj->flags & MG_OBJ_ACTIVE) == 0 ||
            !BeginPicture(panel->image, MG_LEVEL_PANEL_WIDTH, MG_LEVEL_PANEL_HEIGHT, false)) {
            continue;
        }
        Image_Draw(0, 0, Image_Get(MG_LEVEL_GROUP, gMgLevelMenuPictures[panel->index]), 0, 0);
        EndPicture();
    }
}

void MgLevelMenu_Confirm(MgLevelMenu* menu) {
    for (MgObj* obj = menu->pool.head; obj != nullptr; obj = obj->next) {
        auto* panel = static_cast<MgLevelPanel*>(obj->extra);
        if (IsCursorPanel(*menu, *panel)) {
            const Vec3f at = obj->node.position;
            MoveTo(&panel->tween, obj, 10, MG_TWEEN_SOUND_FRACTION, Vec3f{0.0f, 36.5f, at.z});
            ScaleTo(&panel->tween, obj, 10, 0, 2.0f);
        } else {
            // The falling panels get 15 against the chosen panel's 10. They are still busy when
            // its forward move ends, so the menu does not count as idle before its turn has begun.
            DropAndTumble(&panel->tween, obj, 15);
        }
    }
}

void MgLevelMenu_FlyOff(MgLevelMenu* menu) {
    for (MgObj* obj = menu->pool.head; obj != nullptr; obj = obj->next) {
        DropAndTumble(&static_cast<MgLevelPanel*>(obj->extra)->tween, obj, 15);
    }
}

int32_t MgLevelMenu_IsTopOffered(const MgLevelMenu* menu) {
    // Spawning and cursor movement both ask here, so the hidden panel and the cursor's range
    // agree.
    return (menu->settings[0] & MG_LEVEL_TOP_UNLOCKED) != 0 ? 1 : 0;
}

int32_t MgLevelMenu_IsIdle(const MgLevelMenu* menu) {
    for (const MgLevelPanel& panel : menu->panels) {
        if (Busy(panel.tween)) {
            return 0;
        }
    }
    return 1;
}

void MgLevelMenu_ShowGuide(MgLevelMenu* menu) {
    if (menu->state == MG_SCREEN_CONFIRMED || menu->state == MG_SCREEN_GOING_BACK) {
        HideGuide();
    } else if (menu->cursor >= 0 && menu->cursor < MG_LEVEL_PANELS) {
        ShowGuide(gMgLevelMenuGuide[menu->session->kind == 0 ? 0 : 1][menu->cursor]);
    }
}

void MgLevelMenu_UpdatePanel(void) {
    MgObj* obj = MgCurrentObj;
    MgLevelMenu* menu = sMenu;
    if (obj == nullptr || menu == nullptr) {
        return;
    }
    auto* panel = static_cast<MgLevelPanel*>(obj->extra);
    const bool chosen = IsCursorPanel(*menu, *panel);
    const bool confirmed = menu->state == MG_SCREEN_CONFIRMED;
    // MgLevelMenu_Confirm has already made this tween busy when the confirmed state is first seen
    // here, so a free tween means that the forward move is over.
    if (confirmed && chosen && !Busy(panel->tween)) {
        RotateTo(&panel->tween, obj, 10, MG_TWEEN_SOUND_TURN, 100.0f, 0.0f, 0.0f);
    }
    Update(&panel->tween, obj);
    if (chosen) {
        Brighten(obj, kStep);
        PointAtRaised(obj, 6, -63.0f, -2.0f, 0.0f, 30.0f);
        if (!confirmed) {
            MgTween_StartBob(&panel->tween, 6, 0.0f, 30.0f, 10.0f);
        }
    } else {
        Dim(obj, kStep);
        MgTween_StopBob(&panel->tween);
    }
}

int32_t MgLevelMenu_DrawPanel(int32_t event, SceneNode* /*node*/) {
    // For any event other than 5 the object stays null, and so does the panel, so the single test
    // below ends the call.
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    const auto* panel = obj != nullptr ? static_cast<const MgLevelPanel*>(obj->extra) : nullptr;
    if (panel == nullptr || panel->image == nullptr) {
        return 0;
    }
    DrawLitPanel(panel->image->pixels, panel->sprite, Brightness(obj), false);
    return 0;
}

} // extern "C"
