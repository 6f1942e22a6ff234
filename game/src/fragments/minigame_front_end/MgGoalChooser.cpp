// The series' goal chooser: one panel whose picture shows the goal on a scrolling strip of digits
// between an up and a down arrow; D-up and D-down (repeating) change it within its range, A
// confirms and B goes back.

#include "game/fragments/minigame_front_end/MgSeries.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/core/Heap.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Images.h"

#include "../minigame_library/MgDrawWords.h"
#include "FrontEndPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Lets the player change the caller's goal in place, through the pointer given to
// MgGoalChooser_Init. Init prepares the pictures, the one-slot pool and the panel record; Enter
// spawns the panel; then Update and Draw run until Update reports confirmed or back, and Leave
// frees the object. Update takes the state from arriving to choosing and on to confirmed or going
// back, waiting for the panel's tween at each move. Draw has RenderPanel paint the off-screen
// picture, which reads the goal and eases the strip of digits towards it.
uint32_t gMgGoalChooserModelList;
float gMgGoalChooserPlace[2];
// Indexed by the goal itself, from 0 to MG_GOAL_MOST, hence the one extra entry.
MgGuideTriple gMgGoalChooserGuide[MG_GOAL_MOST + 1];

namespace {

using namespace MgPanels;

constexpr std::int32_t kEffectGoal = 52995;
constexpr std::int32_t kDigitStep = 32;
constexpr std::int32_t kDigitX = 92;

// The pool has a single slot, so its head is the panel, or null when none was spawned.
MgObj* PanelObject(const MgGoalChooser& chooser) {
    return chooser.pool.pool.head;
}

} // namespace

extern "C" {

void MgGoalChooser_Init(MgGoalChooser* chooser, int32_t variant, int32_t* goal, int32_t maximum, int32_t minimum) {
    chooser->state = MG_SCREEN_ARRIVING;
    chooser->variant = variant;
    chooser->goal = goal;
    chooser->maximum = maximum;
    chooser->minimum = minimum;
    chooser->frames = 0;
    // Starts at its resting value, so the strip does not slide in: a goal of 7 gives 224.
    chooser->scroll = static_cast<float>(*goal * kDigitStep);
    MgGoalChooser_LoadImages();
    MgGoalChooser_BuildModel(chooser);
    MgObj_InitSharedGroup();
    MgGoalChooser_InitPool(chooser);
    chooser->panel = static_cast<MgGoalPanel*>(Heap_Alloc(sizeof(MgGoalPanel), 0));
    if (chooser->panel != nullptr) {
        // RenderPanel is handed only the render extra and gets back to the chooser through this
        // pointer.
        chooser->panel->chooser = chooser;
    }
    MgHud_LoadDigits();
    MgGuide_SetGoalArgs(*goal);
}

void MgGoalChooser_LoadImages(void) {
    Image_LoadGroup(MG_GOAL_GROUP);
}

void MgGoalChooser_BuildModel(MgGoalChooser* chooser) {
    chooser->model = MgScene_BuildList(gMgGoalChooserModelList);
}

void MgGoalChooser_InitPool(MgGoalChooser* chooser) {
    MgRtt_InitPool(&chooser->pool, 1);
}

void MgGoalChooser_Enter(MgGoalChooser* chooser) {
    chooser->state = MG_SCREEN_ARRIVING;
    // Without a panel record nothing is spawned. IsIdle then reports idle and the states still
    // advance.
    MgObj* obj = chooser->panel != nullptr
                     ? MgRtt_Spawn(&chooser->pool, &MgGoalChooser_UpdatePanel, MG_SPRITE_SEGMENT_TEXTURE,
                                   MG_GOAL_PANEL_WIDTH, MG_GOAL_PANEL_HEIGHT, &MgGoalChooser_RenderPanel, chooser->panel)
                     : nullptr;
    if (obj != nullptr) {
        AttachModel(obj, chooser->model);
        obj->node.position = Vec3f{gMgGoalChooserPlace[0], gMgGoalChooserPlace[1], 0.0f};
        // Edge-on, to turn in.
        obj->node.rotation.x = static_cast<std::int16_t>(0xC000);
        InitTween(&chooser->panel->tween, obj);
        RotateTo(&chooser->panel->tween, obj, 15, MG_TWEEN_SOUND_TURN | MG_TWEEN_SOUND_END, 0.0f, 0.0f, 0.0f);
    }
    Dissolve(14);
    MgPointer_Hide();
    MgPointer_Show();
    MgPointer_SetMode(0);
}

int32_t MgGoalChooser_Update(MgGoalChooser* chooser) {
    chooser->frames += 1;
    MgInput* input = MgSelect_GetInput();
    const std::uint16_t buttons = MgInput_GetPressed(input, MG_IDLE_NEVER);
    const std::uint16_t repeats = MgInput_GetRepeated(input, MG_IDLE_NEVER);
    // Read before the switch and before the objects are updated, so a move started below is waited
    // for from the next call on.
    const bool idle = MgGoalChooser_IsIdle(chooser) != 0;
    std::int32_t result = MG_GOAL_BUSY;
    switch (chooser->state) {
    case MG_SCREEN_ARRIVING:
        if (idle) {
            chooser->state = MG_SCREEN_CHOOSING;
        }
        break;
    case MG_SCREEN_CHOOSING: {
        std::int32_t& goal = *chooser->goal;
        const std::int32_t was = goal;
        // Up and down together cancel out.
        goal += ((repeats & kUp) != 0) - ((repeats & kDown) != 0);
        // Needs minimum to be no greater than maximum. At a limit the step is undone: with a
        // maximum of 9, up at 9 gives 10 and comes back as 9, and the test below keeps the sound
        // silent.
        goal = std::clamp(goal, chooser->minimum, chooser->maximum);
        if (goal != was) {
            Sound_PlayEffect(kEffectGoal);
        }
        // A is tested before B and wins if both are pressed. A step made in the same call already
        // counts.
        if ((buttons & kA) != 0) {
            MgGoalChooser_Confirm(chooser);
            chooser->state = MG_SCREEN_CONFIRMED;
            MgPointer_Leave();
            Sound_PlayEffect(kEffectConfirm);
            Dissolve(14);
        } else if ((buttons & kB) != 0) {
            MgGoalChooser_FlyOff(chooser);
            chooser->state = MG_SCREEN_GOING_BACK;
            Sound_PlayCue(kCueBack);
            Dissolve(14);
        }
        MgGuide_SetGoalArgs(goal);
        break;
    }
    // The result is held back until the panel's leaving move is over, so the caller does not take
    // the screen away too early.
    case MG_SCREEN_CONFIRMED: result = idle ? MG_GOAL_CONFIRMED : MG_GOAL_BUSY; break;
    case MG_SCREEN_GOING_BACK: result = idle ? MG_GOAL_BACK : MG_GOAL_BUSY; break;
    default: break;
    }
    MgObj_UpdateAll(&chooser->pool.pool);
    if (chooser->state == MG_SCREEN_CONFIRMED || chooser->state == MG_SCREEN_GOING_BACK) {
        HideGuide();
    } else {
        MgGoalChooser_ShowGuide(chooser);
    }
    return result;
}

void MgGoalChooser_ShowGuide(MgGoalChooser* chooser) {
    const std::int32_t goal = *chooser->goal;
    // The goal is used as a table index, so outside the table no new guide is requested.
    if (goal >= 0 && goal <= MG_GOAL_MOST) {
        ShowGuide(gMgGoalChooserGuide[goal]);
    }
}

int32_t MgGoalChooser_IsIdle(const MgGoalChooser* chooser) {
    // A missing record or object counts as idle, or the arriving state would wait for a tween that
    // does not run.
    return chooser->panel == nullptr || PanelObject(*chooser) == nullptr || !Busy(chooser->panel->tween) ? 1 : 0;
}

void MgGoalChooser_Confirm(MgGoalChooser* chooser) {
    if (MgObj* obj = PanelObject(*chooser)) {
        const Vec3f at = obj->node.position;
        // Relative to where the panel stands, with a half turn on the same tween over the same 15
        // frames.
        MoveTo(&chooser->panel->tween, obj, 15, MG_TWEEN_SOUND_FRACTION, Vec3f{at.x, at.y + 120.0f, at.z + 200.0f});
        RotateTo(&chooser->panel->tween, obj, 15, 0, 180.0f, 0.0f, 0.0f);
    }
}

void MgGoalChooser_FlyOff(MgGoalChooser* chooser) {
    if (MgObj* obj = PanelObject(*chooser)) {
        DropAndTumble(&chooser->panel->tween, obj, 15);
    }
}

void MgGoalChooser_Leave(MgGoalChooser* chooser) {
    // Frees the object; the panel record and the model stay with the chooser.
    MgObj_FreeAll(&chooser->pool.pool);
}

void MgGoalChooser_Draw(MgGoalChooser* chooser) {
    MgRtt_RenderAll(&chooser->pool);
}

void MgGoalChooser_UpdatePanel(void) {
    MgObj* obj = MgCurrentObj;
    const auto* extra = obj != nullptr ? static_cast<const MgRttExtra*>(obj->extra) : nullptr;
    auto* panel = extra != nullptr ? static_cast<MgGoalPanel*>(extra->user) : nullptr;
    if (panel == nullptr) {
        return;
    }
    Update(&panel->tween, obj);
    MgPointer_PointAt(obj, 6, -34.0f, 11.0f, 0.0f);
}

void MgGoalChooser_RenderPanel(MgRttExtra* extra) {
    const auto* panel = static_cast<const MgGoalPanel*>(extra->user);
    if (panel == nullptr || !BeginPicture(extra->image, MG_GOAL_PANEL_WIDTH, MG_GOAL_PANEL_HEIGHT, true)) {
        return;
    }
    MgGoalChooser& chooser = *panel->chooser;
    const std::int32_t goal = *chooser.goal;
    Image_Draw(0, 0, Image_Get(MG_GOAL_GROUP, 0), 0, 0);
    // Twenty degrees per frame repeats every 18 frames, and the wrap at 360 falls on a whole
    // cycle. Rounded, the arrows move by one pixel in opposite directions: at frame 4 they stand
    // at y 7 and 50.
    const float c = MgDraw::SinDegrees(20.0f * static_cast<float>(chooser.frames % 360));
    // An arrow is left out when the goal cannot go further that way.
    if (goal < chooser.maximum) {
        Image_Draw(96, 6 + static_cast<std::int32_t>(std::lround(c)), Image_Get(MG_GOAL_GROUP, 2), 0, 0);
    }
    if (goal > chooser.minimum) {
        Image_Draw(96, 51 + static_cast<std::int32_t>(std::lround(-c)), Image_Get(MG_GOAL_GROUP, 1), 0, 0);
    }
    EndPicture();
    // Covers a quarter of the remaining way per render. Going from 6 to 7 the target is 224, and
    // the scroll runs 192, 200, 206, 210.5 and so on.
    chooser.scroll += (static_cast<float>(goal * kDigitStep) - chooser.scroll) * 0.25f;
    if (chooser.variant != 0) {
        return;
    }
    MgHud_BeginDigits();
    // Cuts the strip down to the window between the arrows, since the loop below draws digits that
    // lie outside it.
    Gfx_SetScissor(&gDlCursor, 92, 15, 24, 34);
    Game::Put(MgDraw::kSetPrimColor, 0xFFE6F0FFu);
    Game::Put(MgDraw::kSetEnvColor, 0x5A0000FFu);
    const auto top = static_cast<std::int32_t>(std::lround(chooser.scroll));
    for (std::int32_t i = 0; i < chooser.maximum; ++i) {
        // At rest the goal's own digit lands at y 16: for 7 that is 224 - 32 * 6 - 16. The next
        // higher digit is then at -16 and the next lower at 48.
        MgHud_DrawDigit(kDigitX, top - kDigitStep * i - 16, i + 1, 1.0f, 1.0f);
    }
}

int32_t MgGoalChooser_DrawModel(int32_t event, SceneNode* /*node*/) {
    DrawRttObject(event);
    return 0;
}

} // extern "C"
