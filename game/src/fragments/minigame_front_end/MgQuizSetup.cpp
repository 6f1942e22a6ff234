// The quiz set-up: its steps (level menu A for quiz mode 3; the player entry, then level menu B, for
// quiz mode 4) and the three-panel level menus they use.

#include "game/fragments/minigame_front_end/MgQuizSetup.h"

#include "game/audio/SoundCues.h"
#include "game/audio/SoundEffects.h"
#include "game/core/Heap.h"
#include "game/fragments/minigame_front_end/MgGuide.h"
#include "game/fragments/minigame_front_end/MgPointer.h"
#include "game/fragments/minigame_front_end/MgSelect.h"
#include "game/fragments/minigame_library/MgInput.h"
#include "game/fragments/minigame_library/MgIntro.h"
#include "game/fragments/minigame_library/MgSprites.h"
#include "game/graphics/Objects.h"
#include "game/graphics/TexturedRects.h"

#include "FrontEndPanels.h"

#include <cstdint>

// Leads the player through the steps before a quiz and runs the three-panel level menu that two of
// those steps share. MgQuizSetup_Init picks the first step from the session, and
// MgQuizSetup_Update passes each update to the current step until one reports start or back.
// Levels, the resume point and the quiz mode are written to the session, which outlives the
// set-up. Each step pushes its own heap tag on entry and pops it before the next step begins, so
// the tags stay nested. The panel callbacks take no menu argument and find the menu through
// gMgQuizLevel.
MgQuizLevel* gMgQuizLevel;
uint32_t gMgQuizLevelSceneList;
Vec3f gMgQuizLevelPlaces[MG_QUIZ_LEVEL_PANELS];
int32_t gMgQuizLevelPictures[MG_QUIZ_LEVEL_PANELS];

namespace {

using namespace MgPanels;

// Each tag is pushed and popped as a pair: this one around the whole set-up, the other two around
// one step inside it.
constexpr std::int32_t kSetupTag = GAME_TAG('M', 'Q', 'M', 'S');
constexpr std::int32_t kPlayersTag = GAME_TAG('M', 'Q', 'E', 'J');
constexpr std::int32_t kLevelTag = GAME_TAG('M', 'Q', 'A', 'L');
constexpr std::int32_t kStep = 10;
constexpr std::uint8_t kQuizModeA = 3, kQuizModeB = 4;
// The first quiz field: where a later visit resumes.
constexpr std::uint32_t kResumeLevelA = 1, kResumePlayers = 2, kResumeLevelB = 3;
// The guide's frame of the level menus.
constexpr std::int32_t kGuideFrame = 3;

// The quiz borrows the session's placing array: element 0 holds the resume point, 2 the level of
// menu A and 3 the level of menu B.
std::uint32_t& ResumeField(MgQuizSetup& setup) {
    return setup.session->placing[0];
}

} // namespace

extern "C" {

// ---- The set-up's steps -----------------------------------------------------------------------------

void MgQuizSetup_Init(MgQuizSetup* setup, MgSession* session) {
    Heap_PushTag(kSetupTag);
    setup->session = session;
    setup->step = 0;
    // The mode menu passes 0 or 2 to begin a fresh set-up; 1 and 3 were stored by
    // MgQuizSetup_Update when a quiz was started, and lead straight back to the level menu used
    // then.
    switch (session->placing[0]) {
    case 0:
    case kResumeLevelA:
        setup->step = MG_QUIZ_SETUP_LEVEL_A;
        MgQuizLevel_Init(&setup->levelA, static_cast<std::int32_t>(session->placing[2]), MG_QUIZ_GUIDE_PANEL_A);
        break;
    case kResumePlayers:
        setup->step = MG_QUIZ_SETUP_PLAYERS;
        MgQuizSetup_EnterPlayers(setup);
        break;
    case kResumeLevelB:
        setup->step = MG_QUIZ_SETUP_LEVEL_B;
        MgQuizLevel_Init(&setup->levelB, static_cast<std::int32_t>(session->placing[3]), MG_QUIZ_GUIDE_PANEL_B);
        break;
    default: break;
    }
}

int32_t MgQuizSetup_Update(MgQuizSetup* setup) {
    std::int32_t r = MG_QUIZ_SETUP_BUSY;
    switch (setup->step) {
    case MG_QUIZ_SETUP_LEVEL_A:
        r = MgQuizSetup_UpdateLevelA(setup);
        if (r == MG_QUIZ_SETUP_START) {
            // Written on a start alone, so backing out leaves the resume point as it was.
            ResumeField(*setup) = kResumeLevelA;
        }
        return r;
    case MG_QUIZ_SETUP_PLAYERS: return MgQuizSetup_UpdatePlayers(setup);
    case MG_QUIZ_SETUP_LEVEL_B:
        r = MgQuizSetup_UpdateLevelB(setup);
        if (r == MG_QUIZ_SETUP_START) {
            ResumeField(*setup) = kResumeLevelB;
        }
        return r;
    default:
        // A resume point the set-up does not know shows nothing to choose from: back to the mode
        // menu rather than a screen nobody can leave.
        return MG_QUIZ_SETUP_BACK;
    }
}

int32_t MgQuizSetup_UpdateLevelA(MgQuizSetup* setup) {
    const std::int32_t r = MgQuizLevel_Update(&setup->levelA);
    if (r == 0) {
        return MG_QUIZ_SETUP_BUSY;
    }
    // The menu's result is already in r, so its panels and heap region can go before the result is
    // acted on.
    MgQuizLevel_End();
    if (r == MG_QUIZ_LEVEL_BACK) {
        return MG_QUIZ_SETUP_BACK;
    }
    // Menu results are one above the level, because 0 means still busy: result 3 stores level 2.
    MgQuizSetup_SetLevelA(setup, r - 1);
    return MG_QUIZ_SETUP_START;
}

int32_t MgQuizSetup_UpdatePlayers(MgQuizSetup* setup) {
    const std::int32_t r = MgPlayerEntry_Update(&setup->entry);
    if (r == MG_PLAYER_ENTRY_BUSY) {
        return MG_QUIZ_SETUP_BUSY;
    }
    // The player entry's tag has to be popped before MgQuizLevel_Init pushes the level menu's, or
    // the pops would come in the wrong order.
    MgQuizSetup_LeavePlayers(setup);
    if (r == MG_PLAYER_ENTRY_BACK) {
        return MG_QUIZ_SETUP_BACK;
    }
    setup->step = MG_QUIZ_SETUP_LEVEL_B;
    MgQuizLevel_Init(&setup->levelB, static_cast<std::int32_t>(setup->session->placing[3]), MG_QUIZ_GUIDE_PANEL_B);
    return MG_QUIZ_SETUP_BUSY;
}

int32_t MgQuizSetup_UpdateLevelB(MgQuizSetup* setup) {
    const std::int32_t r = MgQuizLevel_Update(&setup->levelB);
    if (r == 0) {
        return MG_QUIZ_SETUP_BUSY;
    }
    MgQuizLevel_End();
    if (r == MG_QUIZ_LEVEL_BACK) {
        // Back from menu B returns to the player entry, not to the mode menu, so the caller is
        // told the set-up is still busy. The entry is built anew, which also works when the set-up
        // was resumed at menu B and had no entry yet.
        setup->step = MG_QUIZ_SETUP_PLAYERS;
        MgQuizSetup_EnterPlayers(setup);
        return MG_QUIZ_SETUP_BUSY;
    }
    MgQuizSetup_SetLevelB(setup, r - 1);
    return MG_QUIZ_SETUP_START;
}

void MgQuizSetup_SetLevelA(MgQuizSetup* setup, int32_t level) {
    setup->session->placing[2] = static_cast<std::uint32_t>(level);
    setup->session->seriesMode = kQuizModeA;
    setup->step = MG_QUIZ_SETUP_LEVEL_A;
}

void MgQuizSetup_SetLevelB(MgQuizSetup* setup, int32_t level) {
    setup->session->placing[3] = static_cast<std::uint32_t>(level);
    setup->session->seriesMode = kQuizModeB;
    setup->step = MG_QUIZ_SETUP_LEVEL_B;
}

void MgQuizSetup_Draw(MgQuizSetup* setup) {
    switch (setup->step) {
    case MG_QUIZ_SETUP_LEVEL_A: MgQuizLevel_Draw(&setup->levelA); break;
    case MG_QUIZ_SETUP_PLAYERS: MgPlayerEntry_Draw(&setup->entry); break;
    case MG_QUIZ_SETUP_LEVEL_B: MgQuizLevel_Draw(&setup->levelB); break;
    default: break;
    }
}

// Call this once MgQuizSetup_Update has returned start or back. By then the step has popped its
// own tag, leaving the set-up's tag on top.
void MgQuizSetup_End(void) {
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kSetupTag);
}

void MgQuizSetup_EnterPlayers(MgQuizSetup* setup) {
    Heap_PushTag(kPlayersTag);
    MgPlayerEntry_Init(&setup->entry, setup->session);
    MgPlayerEntry_Enter(&setup->entry);
}

// Undoes MgQuizSetup_EnterPlayers in reverse. Scene objects are unlinked before the pop, since a
// scene ring must not keep links into a released region.
void MgQuizSetup_LeavePlayers(MgQuizSetup* setup) {
    MgPlayerEntry_Leave(&setup->entry);
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kPlayersTag);
}

// ---- The level menus --------------------------------------------------------------------------------

void MgQuizLevel_Init(MgQuizLevel* menu, int32_t level, int32_t guidePanel) {
    // Pushed before the images, model and panels are loaded, so that MgQuizLevel_End can release
    // them together.
    Heap_PushTag(kLevelTag);
    menu->guidePanel = guidePanel;
    // Panels run from the highest level down, so the cursor is 2 minus the level: level 2 opens on
    // panel 0 and level 0 on panel 2. Any other value opens on the middle panel.
    menu->cursor = level == 2 ? 0 : level == 0 ? 2 : 1;
    menu->state = 0;
    menu->choice = 0;
    Image_LoadGroup(MG_LEVEL_GROUP);
    menu->model = MgScene_BuildList(gMgQuizLevelSceneList);
    MgQuizLevel_CreatePanels(menu);
    // Hiding first drops the old target, and showing clears a leaving flag left by an earlier
    // MgPointer_Leave; the pointer then starts fresh on this menu's panel.
    MgPointer_Hide();
    MgPointer_Show();
    MgPointer_SetMode(0);
    MgGuide_SetSpeaker(1);
    MgGuide_SetPanel(-1);
    MgGuide_SetFrame(-1);
}

void MgQuizLevel_CreatePanels(MgQuizLevel* menu) {
    menu->panels = static_cast<MgQuizPanel*>(Heap_Alloc(MG_QUIZ_LEVEL_PANELS * sizeof(MgQuizPanel), 0));
    MgRtt_InitPool(&menu->pool, MG_QUIZ_LEVEL_PANELS);
    // If the panel array could not be allocated the loop does not run. MgQuizLevel_PanelsIdle then
    // reports idle, so the menu can still be answered and left.
    for (std::int32_t k = 0; menu->panels != nullptr && k < MG_QUIZ_LEVEL_PANELS; ++k) {
        MgQuizPanel& panel = menu->panels[k];
        panel.index = k;
        panel.counter = 0;
        MgObj* obj = MgRtt_Spawn(&menu->pool, &MgQuizLevel_UpdatePanel, MG_SPRITE_SEGMENT_TEXTURE,
                                 MG_LEVEL_PANEL_WIDTH, MG_LEVEL_PANEL_HEIGHT, &MgQuizLevel_DrawPanel, &panel);
        if (obj == nullptr) {
            continue;
        }
        AttachModel(obj, menu->model);
        obj->node.scale = Vec3f{1.0f, 1.0f, 1.0f};
        obj->node.position = gMgQuizLevelPlaces[k];
        // Edge-on, a quarter turn back, to turn in.
        obj->node.rotation.y = static_cast<std::int16_t>(0xC000);
        InitTween(&panel.tween, obj);
        RotateTo(&panel.tween, obj, 10, 0xC000, 0.0f, 0.0f, 0.0f);
    }
    Dissolve(9);
}

// State 0 waits for the panels to turn in, state 1 takes input, and state 2 waits for them to fly
// off. The return value stays 0 until that last wait is over.
int32_t MgQuizLevel_Update(MgQuizLevel* menu) {
    // Must be set before MgObj_UpdateAll below, because MgQuizLevel_UpdatePanel does nothing while
    // it is null.
    gMgQuizLevel = menu;
    MgInput* input = MgSelect_GetInput();
    const std::uint16_t buttons = MgInput_GetPressed(input, MG_IDLE_NEVER);
    std::int32_t result = 0;
    switch (menu->state) {
    case 0:
        if (MgQuizLevel_PanelsIdle(menu) != 0) {
            menu->state = 1;
        }
        break;
    case 1:
        // A press of A or B in the same update blocks the move, so the panel that is chosen is the
        // one the cursor was already on.
        if (MgPointer_IsReady() != 0 && (buttons & (kA | kB)) == 0) {
            const std::int32_t moved = menu->cursor + ((buttons & kDown) != 0) - ((buttons & kUp) != 0);
            // The cursor wraps: down from 2 gives 3 and becomes 0, up from 0 gives -1 and becomes
            // 2. Up and down together cancel out.
            menu->cursor = moved < 0 ? 2 : moved > 2 ? 0 : moved;
            if ((buttons & (kUp | kDown)) != 0) {
                Sound_PlayEffect(kEffectCursor);
            }
        }
        MgGuide_SetPanel(menu->guidePanel);
        MgGuide_SetFrame(kGuideFrame);
        if (menu->guidePanel == MG_QUIZ_GUIDE_PANEL_A) {
            MgGuide_SetQuizRecordArgs(2 - menu->cursor);
        }
        if ((buttons & kA) != 0) {
            const std::uint8_t presser = MgInput_GetLastPlayer(input);
            // A player number out of range is not passed on, and the request keeps its earlier
            // player.
            if (presser < MG_PLAYERS) {
                QuizRequest_SetPlayer(presser);
            }
            MgQuizLevel_FlyChosen(menu);
            MgPointer_Leave();
            Sound_PlayEffect(kEffectConfirm);
            menu->state = 2;
            // Cursor 0 gives 3, which the set-up stores as level 2 and which MgQuizLevel_Init
            // turns back into cursor 0 on the next visit.
            menu->choice = 3 - menu->cursor;
            Dissolve(9);
        }
        // After A the pointer glides away, so it is not still and A wins.
        if ((buttons & kB) != 0 && MgPointer_IsStill() != 0) {
            MgQuizLevel_FlyAll(menu);
            Sound_PlayCue(kCueBack);
            menu->state = 2;
            menu->choice = MG_QUIZ_LEVEL_BACK;
            Dissolve(14);
        }
        break;
    case 2:
        // The choice is held back while any panel's tween is running, so the caller does not free
        // the panels in the middle of their exit.
        result = MgQuizLevel_PanelsIdle(menu) != 0 ? menu->choice : 0;
        HideGuide();
        break;
    default: break;
    }
    // Runs after the state machine, so the panels react to a new cursor or state in the same
    // update.
    MgObj_UpdateAll(&menu->pool.pool);
    return result;
}

void MgQuizLevel_Draw(MgQuizLevel* menu) {
    // Renders the panels' pictures into their images. The scene, which shows those images on the
    // models, has to be drawn afterwards.
    MgRtt_RenderAll(&menu->pool);
}

// Objects leave the scene first, then their memory goes, and clearing the global turns the panel
// callback into a no-op.
void MgQuizLevel_End(void) {
    MgSelect_ClearSceneGroups();
    Heap_PopTag(kLevelTag);
    gMgQuizLevel = nullptr;
}

void MgQuizLevel_FlyChosen(MgQuizLevel* menu) {
    for (MgObj* obj = menu->pool.pool.head; obj != nullptr; obj = obj->next) {
        auto* panel = static_cast<MgQuizPanel*>(static_cast<MgRttExtra*>(obj->extra)->user);
        if (panel->index == menu->cursor) {
            const Vec3f at = obj->node.position;
            // The chosen panel is brought to x 0 and y 20 wherever it stood, and 150 along z from
            // its present depth.
            MoveTo(&panel->tween, obj, 10, 0x5000, Vec3f{0.0f, 20.0f, at.z + 150.0f});
        } else {
            // The drop is given 15 where each move of the chosen panel is given 10. The dropping
            // panels therefore keep MgQuizLevel_PanelsIdle at 0 while the chosen one stands
            // between its two moves.
            DropAndTumble(&panel->tween, obj, 15);
        }
    }
}

void MgQuizLevel_FlyAll(MgQuizLevel* menu) {
    for (MgObj* obj = menu->pool.pool.head; obj != nullptr; obj = obj->next) {
        DropAndTumble(&static_cast<MgQuizPanel*>(static_cast<MgRttExtra*>(obj->extra)->user)->tween, obj, 15);
    }
}

int32_t MgQuizLevel_PanelsIdle(const MgQuizLevel* menu) {
    for (std::int32_t k = 0; menu->panels != nullptr && k < MG_QUIZ_LEVEL_PANELS; ++k) {
        if (Busy(menu->panels[k].tween)) {
            return 0;
        }
    }
    return 1;
}

void MgQuizLevel_UpdatePanel(void) {
    MgQuizLevel* menu = gMgQuizLevel;
    MgObj* obj = MgCurrentObj;
    if (menu == nullptr || obj == nullptr) {
        return;
    }
    auto* panel = static_cast<MgQuizPanel*>(static_cast<MgRttExtra*>(obj->extra)->user);
    const bool chosen = menu->state == 2;
    // The tween is idle here once the move begun by MgQuizLevel_FlyChosen has ended, which is the
    // cue for the second half of the exit.
    if (chosen && panel->index == menu->cursor && !Busy(panel->tween)) {
        // Forward first, then off upwards.
        const Vec3f at = obj->node.position;
        MoveTo(&panel->tween, obj, 10, MG_TWEEN_SOUND_FRACTION, Vec3f{at.x, at.y + 360.0f, at.z});
        RotateTo(&panel->tween, obj, 10, MG_TWEEN_SOUND_SPIN, 0.0f, 180.0f, 0.0f);
    }
    if (panel->index == menu->cursor) {
        PointAtRaised(obj, 6, -50.0f, 0.0f, 0.0f, 30.0f);
        // Bobbing and settling use the same tween as the exit, so both stop once a choice is made.
        if (!chosen) {
            MgTween_StartBob(&panel->tween, 6, 0.0f, 30.0f, 10.0f);
        }
        Brighten(obj, kStep);
        // Counts the updates in a row that this panel has been under the cursor; losing the cursor
        // sets it back to 0.
        panel->counter += 1;
    } else {
        if (!chosen) {
            MgTween_SettleBob(&panel->tween);
        }
        Dim(obj, kStep);
        panel->counter = 0;
    }
    // Comes last so that a move started above, or by one of the fly functions, takes its first
    // step in this update.
    Update(&panel->tween, obj);
}

void MgQuizLevel_DrawPanel(MgRttExtra* extra) {
    const auto* panel = static_cast<const MgQuizPanel*>(extra->user);
    Gfx_FillRect(&gDlCursor, 0, 0, MG_LEVEL_PANEL_WIDTH, MG_LEVEL_PANEL_HEIGHT, kPictureClear);
    // The mode list is undone by the restore list below, so the next panel or drawing step does
    // not inherit the sprite state.
    Gfx_CallList(gMgSpriteModeList);
    Image_Draw(0, 0, Image_Get(MG_LEVEL_GROUP, gMgQuizLevelPictures[panel->index]), 0, 0);
    Gfx_CallList(gMgRestoreList);
}

int32_t MgQuizLevel_DrawPanelModel(int32_t event, SceneNode* /*node*/) {
    const MgObj* obj = event == 5 ? DrawnObject() : nullptr;
    const auto* extra = obj != nullptr ? static_cast<const MgRttExtra*>(obj->extra) : nullptr;
    // A panel without its extra data or image draws nothing. The hook returns 0 in every case.
    if (extra == nullptr || extra->image == nullptr) {
        return 0;
    }
    DrawLitPanel(extra->image->pixels, extra->sprite, Brightness(obj), false);
    return 0;
}

} // extern "C"
