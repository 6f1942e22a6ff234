// The main menu's state machine, one step a frame, and the nodes of its frame tree: the picture
// that slides away when the continue dialog opens and the blinking eyes.

#include "game/fragments/main_menu/MainMenu.h"

#include "MainMenuNodes.h"

#include "game/fragments/main_menu/MainMenuDialogs.h"
#include "game/fragments/main_menu/MenuFigure.h"

#include "game/audio/Sound.h"
#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"

#include <cstdint>
#include <cstring>

namespace {

using MainMenuDetail::SetShown;

// Runs the menu from fade-in to fade-out: MainMenu_StepState does one state's work and returns the
// state for the next frame, which the caller must pass back in. The usual path is fading in,
// opening, choosing, leaving and covering, with detours through the player choice or the continue
// dialog. Steps share gMainMenu and gMainMenuScene with the node callbacks, so opening the dialog
// in StepChoosing is what starts the picture sliding. The eyes' node runs apart from the states
// and picks a new blink whenever the last one ends.
constexpr std::uint16_t kButtonCRight = 0x0001;
constexpr std::int32_t kFadeFrames = 5;
constexpr std::uint16_t kWhite = 0xFFFF;
constexpr std::uint16_t kBlack = 1;

enum State : std::int32_t {
    kFadingIn = 0,
    kOpening = 1,
    kChoosing = 2,
    kPlayers = 3,
    kJumping = 4,
    kContinue = 6,
    kLeaving = 7,
    kCovering = 8,
};

// The continue's mode code (host order, as the save keeps the header).
std::uint16_t ContinueMode(const MainMenuResult& result) {
    std::uint16_t mode;
    // Copied bytewise, so the header needs no particular alignment.
    std::memcpy(&mode, result.continueHeader, 2);
    return mode;
}

// Starts the item's burst where the figure stands at that moment; an item without one starts
// nothing.
void StartItemBurst(std::int32_t item) {
    if (MainMenuItem_HasBurst(item) == 0) {
        return;
    }
    const UiPoint at = MenuFigure_GetPosition();
    MenuBurst_Start(at.x, at.y, gMainMenuItems[item].bytes + 36, gMainMenuItems[item].bytes + 39);
}

std::int32_t StepOpening() {
    MainMenuState& m = gMainMenu;
    if (m.openingCount > 0) {
        --m.openingCount;
        // Alpha falls by 51 a frame: a count of 5 gives 204, 153, 102, 51 and 0. On reaching 0 the
        // step carries on below in the same frame, as it does at once if the count was already 0.
        m.openingAlpha = static_cast<std::int16_t>(m.openingCount * 51);
        if (m.openingCount > 0) {
            return kOpening;
        }
    }
    m.active |= 1;
    MenuFigure_StartFall();
    if (m.entryItem == -1 || MenuSpot_HasSoundFlag(m.entryItem) != 0) {
        Sound_PlayCue(52);
    }
    m.redrawMode = 2;
    return kChoosing;
}

std::int32_t StepChoosing() {
    MainMenuState& m = gMainMenu;
    MainMenuScene& scene = gMainMenuScene;
    // The value is dropped. The call only moves the generator on, so later draws, such as the
    // choice of a blink, depend on how many frames were spent here.
    Random_NextU16();
    if (MenuFigure_IsIdle() != 0 && m.switchAvailable != 0 && (gPadStates[0].pressed & kButtonCRight) != 0) {
        // Flips the lowest bit and keeps the others, so each press swaps between the two settings.
        scene.result->alternativeSwitch = static_cast<std::int16_t>(scene.result->alternativeSwitch ^ 1);
        Sound_PlayCue(18);
    }
    const std::int32_t selection = MenuFigure_GetSelection();
    switch (selection) {
    case MENU_FIGURE_NONE:
        return kChoosing;
    // Item 0 does not leave yet: the player choice comes first, and can lead back here.
    case 0:
        scene.selectedItem = 0;
        m.leaveCounter = 0;
        MenuWindow_SetState(MENU_WINDOW_OPENING);
        m.subChoiceLevel = 1;
        return kPlayers;
    case 1:
        scene.selectedItem = 1;
        // Only a stored continue brings up the dialog; without one, item 1 leaves directly like
        // items 2 to 5.
        if (ContinueMode(*scene.result) != MAIN_MENU_NO_CONTINUE) {
            ContinueDialog_Open();
            scene.dialogOpened = 1;
            m.redrawMode = 20;
            m.redrawList = 1;
            return kContinue;
        }
        StartItemBurst(1);
        m.redrawMode = -1;
        return kLeaving;
    case 2:
    case 3:
    case 4:
    case 5:
        scene.selectedItem = selection;
        m.leaveCounter = 0;
        StartItemBurst(selection);
        m.redrawMode = -1;
        return kLeaving;
    case MENU_FIGURE_BACK:
        // Backing out skips StepLeaving, so there is no wait or leave sound, and the fade is black
        // instead of white.
        scene.selectedItem = -1;
        Screen_SetFillColor(kBlack);
        Screen_StartFadeOut(kFadeFrames);
        Sound_FadeOutAllScaled(15);
        return kCovering;
    default:
        return kChoosing;
    }
}

std::int32_t StepPlayers() {
    MainMenuState& m = gMainMenu;
    switch (MainMenu_UpdatePlayerChoice()) {
    case 1:
        m.leaveCounter = 0;
        return kJumping;
    case -1:
        m.leaveCounter = 0;
        MenuWindow_SetState(MENU_WINDOW_CLOSING);
        m.subChoiceLevel = 0;
        // Cleared before choosing resumes, so that StepChoosing does not act on the old choice and
        // open the window again.
        MenuFigure_ClearSelection();
        return kChoosing;
    default:
        return kPlayers;
    }
}

std::int32_t StepJumping() {
    // Holds the menu until the figure reports item 0, and only then starts the burst and the wait.
    if (MenuFigure_GetSelection() != 0) {
        return kJumping;
    }
    gMainMenu.leaveCounter = 0;
    StartItemBurst(0);
    gMainMenu.redrawMode = -1;
    return kLeaving;
}

std::int32_t StepContinue() {
    const std::int32_t answer = ContinueDialog_GetAnswer();
    if (answer == -1) {
        return kContinue;
    }
    // Either answer leaves the menu; an answer of 0 merely leaves continueChosen at 0, so
    // StepLeaving plays the item's leave sound.
    gMainMenuScene.continueChosen = answer != 0 ? 1 : 0;
    gMainMenu.leaveCounter = 0;
    gMainMenu.redrawMode = -1;
    return kLeaving;
}

std::int32_t StepLeaving() {
    MainMenuState& m = gMainMenu;
    const std::int32_t frames = ContinueDialog_IsInUse() != 0 ? 15 : 30;
    // Counts before comparing: from 0, a limit of 15 waits 14 frames and starts the fade on the
    // 15th.
    if (++m.leaveCounter < frames) {
        return kLeaving;
    }
    Screen_SetFillColor(kWhite);
    Screen_StartFadeOut(kFadeFrames);
    if (gMainMenuScene.continueChosen != 0) {
        Sound_FadeOutAllScaled(5);
    } else {
        MainMenuItem_PlayLeaveSound(gMainMenuScene.selectedItem);
    }
    return kCovering;
}

// The eyes' sequences: (frames, image), -1 the node's own image; each holds at its end.
constexpr UiImageAnimEntry kBlinkA[] = {{60, -1}, {2, 1}, {2, 2}, {2, 1}};
// Two blinks in a row, the first one quicker: 40 frames of the node's own image, then 8 frames of
// blinking.
constexpr UiImageAnimEntry kBlinkB[] = {{40, -1}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 1}};
constexpr UiImageAnimEntry kBlinkC[] = {{80, -1}, {2, 1}, {2, 2}, {2, 1}};
constexpr UiImageAnimEntry kBlinkD[] = {{120, -1}, {1, 1}, {1, 2}, {1, 1}};

constexpr std::uint8_t kNodeRenderMode = 0x21;
constexpr std::int16_t kSlideStep = 64;
constexpr std::int16_t kSlideEnd = 640;

} // namespace

extern "C" {

// The second number must match the length of the sequence it stands beside. MainMenu_OnEyesNode
// draws an index from 0 to 3, so the table needs four entries.
const UiImageAnimSequence gMainMenuBlinks[4] = {
    {1, 4, kBlinkA},
    {1, 6, kBlinkB},
    {1, 4, kBlinkC},
    {1, 4, kBlinkD},
};

int32_t MainMenu_StepState(int32_t state) {
    switch (state) {
    case kFadingIn:
        return Screen_GetFadeState() == 0 ? kOpening : kFadingIn;
    case kOpening:
        return StepOpening();
    case kChoosing:
        return StepChoosing();
    case kPlayers:
        return StepPlayers();
    case kJumping:
        return StepJumping();
    case kContinue:
        return StepContinue();
    case kLeaving:
        return StepLeaving();
    case kCovering:
        return Screen_GetFadeState() == 1 ? MAIN_MENU_STATE_END : kCovering;
    // Any value without a step, 5 included, ends the menu.
    default:
        return MAIN_MENU_STATE_END;
    }
}

void MainMenu_OnPictureNode(int32_t event, UiNode* node) {
    if (node->type != UI_NODE_IMAGE) {
        return;
    }
    MainMenuState& m = gMainMenu;
    if (event == UI_EVENT_BOUND) {
        reinterpret_cast<UiImageNode*>(node)->combine = kNodeRenderMode;
        // The resting x is kept because later calls overwrite node->x.
        m.pictureX = node->x;
        m.pictureSlide = 0;
        return;
    }
    if (gMainMenuScene.dialogOpened != 0 && m.pictureSlide < kSlideEnd) {
        // Stops at exactly 640, ten steps of 64 from 0, and the node is hidden on the call that
        // gets there.
        m.pictureSlide = m.pictureSlide >= kSlideEnd - kSlideStep
                             ? kSlideEnd
                             : static_cast<std::int16_t>(m.pictureSlide + kSlideStep);
    }
    SetShown(node, m.pictureSlide < kSlideEnd);
    // Rebuilt from the resting x each time, so the slide is never added twice.
    node->x = static_cast<std::int16_t>(m.pictureX + m.pictureSlide);
}

void MainMenu_OnEyesNode(int32_t event, UiNode* node) {
    if (node->type != UI_NODE_IMAGE) {
        return;
    }
    if (event == UI_EVENT_BOUND) {
        reinterpret_cast<UiImageNode*>(node)->combine = kNodeRenderMode;
        // Only a node with value 0 is animated; others are hidden and never get an animation,
        // which is why the value is tested again before asking about the end below.
        if (node->value == 0) {
            UiNode_AttachImageAnim(node, &gMainMenu.eyes);
            UiNode_SetImageAnim(node, &gMainMenuBlinks[0]);
        } else {
            SetShown(node, false);
        }
        return;
    }
    if (node->value == 0 && UiImageAnim_IsAtEnd(node) != 0) {
        // Every sequence opens with the node's own image, so starting the next one also ends the
        // image the last one was holding.
        UiNode_SetImageAnim(node, &gMainMenuBlinks[Random_NextU16() & 3]);
    }
}

} // extern "C"
