// The main menu's message window, which shows the description of the item under the figure and
// morphs into the frame of the players-and-difficulty window, and that window's choice with the
// nodes of both layouts.
//
// Index: 1. the morph / 2. the message window's nodes / 3. the choice / 4. the choice's nodes

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "MainMenuNodes.h"

#include "game/fragments/main_menu/MenuFigure.h"

#include "game/audio/SoundCues.h"
#include "game/core/Pads.h"
#include "game/graphics/Images.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Keeps one rectangle that frames the message text or grows into the frame of the
// players-and-difficulty choice, and runs that choice. MenuWindow_Init takes the resting rectangle
// from a node, MenuWindow_SetState starts a morph and MenuWindow_Update advances it one step per
// call. The callbacks registered by MainMenu_BindDialogNodes save the layout's own values when
// bound and copy the current state into the nodes on later events. MainMenu_UpdatePlayerChoice
// writes the picks straight into the scene's result, from which those callbacks read them back.
MenuWindow gMenuWindow;
float gMainMenuDifficultyScales[4];
UiImageAnimSequence gMainMenuIconSequence;

namespace {

using MainMenuDetail::BindNode;
using MainMenuDetail::SetShown;

constexpr std::uint16_t kButtonA = 0x8000;
constexpr std::uint16_t kButtonB = 0x4000;
constexpr std::uint16_t kButtonLeft = 0x0200;
constexpr std::uint16_t kButtonRight = 0x0100;
constexpr std::uint8_t kHighlight[4] = {255, 255, 0, 255};
constexpr std::uint8_t kGrey[4] = {128, 128, 128, 255};
// Ten steps of 48 make up the full drop of 480.
constexpr std::int16_t kDropStep = 48;
constexpr std::int16_t kDropEnd = 480;

const UiRect kChoiceFrame = {MENU_WINDOW_CHOICE_X, MENU_WINDOW_CHOICE_Y, MENU_WINDOW_CHOICE_WIDTH,
                             MENU_WINDOW_CHOICE_HEIGHT};

// What the nodes remember from their binding.
struct DialogNodes {
    std::int16_t rootY = 0;
    std::int16_t drop = 0;
    // The colours of "1p1p", "2p2p" and of "yowa", "futu", "tuyo" as bound.
    std::uint8_t playerColours[2][2][4] = {};
    std::uint8_t levelColours[3][2][4] = {};
    // "1p_m", "2p0m", "2p1m", then "ma_0".."ma_2".
    UiImageAnim icons[6] = {};
    // Counts the icon states handed out; clearing sNodes starts it from 0 again.
    std::int32_t iconsBound = 0;
};

DialogNodes sNodes;

std::int16_t Between(std::int32_t from, std::int32_t to, std::int32_t step) {
    // Multiplying before dividing keeps the precision: from 100 to 50, step 1 gives -50 * 1 / 4 =
    // -12 and so 88.
    return static_cast<std::int16_t>(from + (to - from) * step / 4);
}

void SetRect(const UiRect& r) {
    MenuWindow& w = gMenuWindow;
    w.rect = r;
    // The margins stay fixed while the outer size changes: with a margin of 16, a width of 200
    // leaves 184 inside and 120 leaves 104.
    w.innerWidth = static_cast<std::int16_t>(r.width - w.marginX);
    w.innerHeight = static_cast<std::int16_t>(r.height - w.marginY);
}

// One step of a morph from one rectangle to the other; true at its end.
bool Morph(const UiRect& from, const UiRect& to) {
    MenuWindow& w = gMenuWindow;
    ++w.counter;
    // The fourth step sets the target itself, so the rounding of steps 1 to 3 leaves no error
    // behind.
    if (w.counter >= 4) {
        SetRect(to);
        return true;
    }
    SetRect(UiRect{Between(from.x, to.x, w.counter), Between(from.y, to.y, w.counter),
                   Between(from.width, to.width, w.counter), Between(from.height, to.height, w.counter)});
    return false;
}

MainMenuResult& Result() {
    // The scene's result must be set before a choice is updated or its nodes are drawn, as there
    // is no fallback for null.
    return *gMainMenuScene.result;
}

bool Connected(std::int32_t controller) {
    // Bit n stands for controller n. The players value doubles as the controller it needs, so
    // value 1 asks for the second one.
    return (Pad_GetConnectedMask() & (1u << controller)) != 0;
}

// Left then right, both in one frame when both are pressed, within 0..top.
std::int16_t Stepped(std::int16_t value, std::int16_t top, std::uint16_t pressed) {
    std::int32_t v = value;
    if ((pressed & kButtonLeft) != 0) {
        v = std::max(v - 1, 0);
    }
    if ((pressed & kButtonRight) != 0) {
        v = std::min<std::int32_t>(v + 1, top);
    }
    // The cue follows the net change. With both buttons pressed in 0..2, 0 becomes 1 with a sound,
    // while 1 and 2 end where they began and stay silent, as does a step against either end.
    if (v != value) {
        Sound_PlayCue(1);
    }
    return static_cast<std::int16_t>(v);
}

// ---- 2. The message window's nodes ----------------------------------------------------------------

void OnMessageRoot(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        sNodes.rootY = node->y;
        sNodes.drop = 0;
        return;
    }
    // The drop grows while the continue dialog is in use and is held otherwise; binding the root
    // again returns it to 0.
    if (ContinueDialog_IsInUse() != 0 && sNodes.drop < kDropEnd) {
        sNodes.drop = sNodes.drop >= kDropEnd - kDropStep
                          ? kDropEnd
                          : static_cast<std::int16_t>(sNodes.drop + kDropStep);
    }
    // Computed from the bound y each time, since adding to node->y would pile up the drop.
    node->y = static_cast<std::int16_t>(sNodes.rootY + sNodes.drop);
}

void OnWindowNode(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND || node->type != UI_NODE_BOX) {
        return;
    }
    const MenuWindow& w = gMenuWindow;
    auto* box = reinterpret_cast<UiBoxNode*>(node);
    node->x = w.rect.x;
    node->y = w.rect.y;
    node->width = w.rect.width;
    node->height = w.rect.height;
    box->innerWidth = w.innerWidth;
    box->innerHeight = w.innerHeight;
    // The description stays out of the choice frame.
    const bool content = w.state != MENU_WINDOW_CHOICE;
    // The children form a ring, so the walk ends when it meets the first one again.
    if (UiNode* first = node->firstChild) {
        UiNode* child = first;
        do {
            child->flags = static_cast<std::uint16_t>(content ? child->flags | UI_NODE_ACTIVE
                                                              : child->flags & ~UI_NODE_ACTIVE);
            child = child->next;
        } while (child != first);
    }
}

void OnDescriptionNode(std::int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        return;
    }
    // The text is hidden during both morphs too, not just in the choice.
    SetShown(node, gMenuWindow.state == MENU_WINDOW_DESCRIPTION);
    if (node->type == UI_NODE_TEXT) {
        // MenuFigure_Move changes the current spot as a hop begins, so the new description appears
        // before the figure arrives.
        reinterpret_cast<UiTextNode*>(node)->index = MainMenuItem_Read16(MenuFigure_GetCurrentSpot(), 2);
    }
}

// ---- 4. The choice's nodes ------------------------------------------------------------------------

void OnLevelFrame(std::int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) {
        // Values count from 0 and levels from 1: the frame with value 0 belongs to the players
        // choice, the one with value 1 to the difficulty.
        SetShown(node, gMainMenu.subChoiceLevel == static_cast<std::int32_t>(node->value) + 1);
    }
}

void Paint(UiNode* node, const std::uint8_t* colour1, const std::uint8_t* colour2) {
    auto* text = reinterpret_cast<UiTextNode*>(node);
    std::memcpy(text->colour1, colour1, 4);
    std::memcpy(text->colour2, colour2, 4);
}

void OnPlayersOption(std::int32_t event, UiNode* node) {
    const auto v = static_cast<std::int32_t>(node->value);
    // A value above 1 would index past the two saved colour pairs.
    if (node->type != UI_NODE_TEXT || v > 1) {
        return;
    }
    auto* text = reinterpret_cast<UiTextNode*>(node);
    std::uint8_t(&own)[2][4] = sNodes.playerColours[v];
    // The layout's colours have to be saved before the first Paint overwrites them, or the plain
    // look could not be restored.
    if (event == UI_EVENT_BOUND) {
        std::memcpy(own[0], text->colour1, 4);
        std::memcpy(own[1], text->colour2, 4);
        return;
    }
    SetShown(node, gMainMenu.subChoiceLevel == 1);
    // The current pick is highlighted even when its controller is missing;
    // MainMenu_UpdatePlayerChoice is what refuses to confirm it.
    if (Result().players == v) {
        Paint(node, kHighlight, kHighlight);
    } else if (!Connected(v)) {
        Paint(node, kGrey, kGrey);
    } else {
        Paint(node, own[0], own[1]);
    }
}

void OnDifficultyOption(std::int32_t event, UiNode* node) {
    const auto v = static_cast<std::int32_t>(node->value);
    if (node->type != UI_NODE_TEXT || v > 2) {
        return;
    }
    auto* text = reinterpret_cast<UiTextNode*>(node);
    std::uint8_t(&own)[2][4] = sNodes.levelColours[v];
    if (event == UI_EVENT_BOUND) {
        std::memcpy(own[0], text->colour1, 4);
        std::memcpy(own[1], text->colour2, 4);
        return;
    }
    SetShown(node, gMainMenu.subChoiceLevel == 2);
    if (Result().difficulty == v) {
        Paint(node, kHighlight, kHighlight);
    } else {
        Paint(node, own[0], own[1]);
    }
}

// Each icon its own state, all on the data's sequence.
void AttachIconAnimation(UiNode* node) {
    // Six states serve three players icons and three difficulty icons. A node bound beyond those
    // gets no animation.
    if (sNodes.iconsBound < 6) {
        UiNode_AttachImageAnim(node, &sNodes.icons[sNodes.iconsBound++]);
        UiNode_SetImageAnim(node, &gMainMenuIconSequence);
    }
}

// The players icons: value 0 for one player's ("1p_m"), 1 for two players' ("2p0m", "2p1m").

void OnPlayersIcon(std::int32_t event, UiNode* node) {
    if (node->type != UI_NODE_IMAGE) {
        return;
    }
    const auto v = static_cast<std::int32_t>(node->value);
    if (event == UI_EVENT_BOUND) {
        AttachIconAnimation(node);
        return;
    }
    SetShown(node, gMainMenu.subChoiceLevel == 1 && Result().players == v);
    if (UiImageAnim* state = reinterpret_cast<UiImageNode*>(node)->anim) {
        // Without its controller the icon stays visible, but its animation is switched off.
        state->enabled = Connected(v) ? 1 : 0;
    }
}

// The current difficulty's icon, the node's animation image scaled about the node's box centre.
void OnDifficultyIcon(std::int32_t event, UiNode* node) {
    if (node->type != UI_NODE_IMAGE) {
        return;
    }
    auto* image = reinterpret_cast<UiImageNode*>(node);
    if (event == UI_EVENT_BOUND) {
        AttachIconAnimation(node);
        // The node's own picture is switched off, because the code below draws a scaled one in its
        // place.
        SetShown(node, false);
        return;
    }
    const auto v = static_cast<std::int32_t>(node->value);
    // Just the icon of the current difficulty gets past this test. The limit of 3 matches the four
    // scales.
    if (gMainMenu.subChoiceLevel != 2 || Result().difficulty != v || v > 3) {
        return;
    }
    std::int32_t index = image->index;
    // A result of 0 or more names the picture to draw, -1 means drawing nothing this time, and
    // other negative values leave the node's own index in use.
    if (const std::int32_t shown = UiImageAnim_Step(image->anim); shown >= 0) {
        index = shown;
    } else if (shown == -1) {
        return;
    }
    const float scale = gMainMenuDifficultyScales[v];
    const ImageRecord* record = Image_Get(image->group, index);
    // A scale of 0 must not get through, as the texture step below divides by it.
    if (scale <= 0.0f || record == nullptr || record->width == 0 || record->height == 0) {
        return;
    }
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    const auto w = static_cast<std::int32_t>(static_cast<float>(record->width) * scale);
    const auto h = static_cast<std::int32_t>(static_cast<float>(record->height) * scale);
    // A picture 32 wide at scale 1.5 becomes 48 wide. In a box 40 wide at x 100 it starts at 100 +
    // 20 - 24 = 96, so it sticks out by 4 on both sides.
    const std::int32_t x = at[0] + node->x + node->width / 2 - w / 2;
    const std::int32_t y = at[1] + node->y + node->height / 2 - h / 2;
    // The texture step is the inverse of the scale: 1024 at scale 1, 682 at 1.5 and 512 at 2.
    const auto step = static_cast<std::int32_t>(1024.0f / scale);
    Gfx_CallList(gTexRectSetupList);
    Gfx_LoadTexture(Image_GetPixels(record), record->format, record->bitSize, record->width, record->height,
                    0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(x, y, w, h, 0, 0, step, step, 0);
    Gfx_CallList(g2dRestoreList);
}

} // namespace

extern "C" {

// ---- 1. The morph -------------------------------------------------------------------------------

void MenuWindow_Init(UiNode* node) {
    MenuWindow& w = gMenuWindow;
    w = MenuWindow{};
    w.state = MENU_WINDOW_DESCRIPTION;
    if (node == nullptr) {
        return;
    }
    w.base = UiRect{node->x, node->y, node->width, node->height};
    // For a node that is not a box both margins stay 0, which makes the inner size equal to the
    // outer one. SetRect needs the margins, so it comes after this.
    if (node->type == UI_NODE_BOX) {
        const auto* box = reinterpret_cast<const UiBoxNode*>(node);
        w.marginX = static_cast<std::int16_t>(node->width - box->innerWidth);
        w.marginY = static_cast<std::int16_t>(node->height - box->innerHeight);
    }
    SetRect(w.base);
}

void MenuWindow_SetState(int32_t state) {
    gMenuWindow.state = static_cast<std::uint16_t>(state);
    // Morph counts from here, so a change of state that left the counter alone would start the
    // next morph part of the way through.
    gMenuWindow.counter = 0;
}

void MenuWindow_Update(void) {
    MenuWindow& w = gMenuWindow;
    // Opening and closing run between the same two rectangles in opposite directions and take four
    // calls each. In the resting states the call does nothing.
    if (w.state == MENU_WINDOW_OPENING && Morph(w.base, kChoiceFrame)) {
        MenuWindow_SetState(MENU_WINDOW_CHOICE);
    } else if (w.state == MENU_WINDOW_CLOSING && Morph(kChoiceFrame, w.base)) {
        MenuWindow_SetState(MENU_WINDOW_DESCRIPTION);
    }
}

// ---- 3. The choice ------------------------------------------------------------------------------

int32_t MainMenu_UpdatePlayerChoice(void) {
    MainMenuState& m = gMainMenu;
    MainMenuResult& result = Result();
    const std::uint16_t pressed = gPadStates[0].pressed;
    if (m.subChoiceLevel == 1) {
        // The step is applied before A is looked at, so right and A in the same frame confirm the
        // new value.
        result.players = Stepped(result.players, 1, pressed);
        if ((pressed & kButtonA) != 0) {
            if (!Connected(result.players)) {
                Sound_PlayCue(5);
                return 0;
            }
            // Two players skip the second level, so the difficulty keeps whatever value it had.
            if (result.players == 1) {
                MenuFigure_StartJump();
                return 1;
            }
            m.subChoiceLevel = 2;
            // The second level opens on the middle difficulty each time, also after a return to
            // the first level with B.
            result.difficulty = 1;
            Sound_PlayCue(144);
            return 0;
        }
        if ((pressed & kButtonB) != 0) {
            Sound_PlayCue(3);
            return -1;
        }
        return 0;
    }
    if (m.subChoiceLevel == 2) {
        result.difficulty = Stepped(result.difficulty, 2, pressed);
        if ((pressed & kButtonA) != 0) {
            MenuFigure_StartJump();
            return 1;
        }
        if ((pressed & kButtonB) != 0) {
            // B goes back by one level here, and the 0 returned below keeps the choice open.
            m.subChoiceLevel = 1;
            Sound_PlayCue(3);
        }
    }
    return 0;
}

void MainMenu_BindDialogNodes(UiNode* messageTree, UiNode* playersTree) {
    // Cleared before the callbacks are set, because their bound events fill it with positions,
    // colours and icon states.
    sNodes = DialogNodes{};
    if (messageTree != nullptr) {
        UiNode_SetCallback(messageTree, reinterpret_cast<std::uintptr_t>(&OnMessageRoot), 0);
    }
    BindNode(messageTree, "MWIN", OnWindowNode, 0);
    BindNode(messageTree, "MSG1", OnDescriptionNode, 0);
    // The last argument is the number that the callbacks read as the node's value and compare with
    // the level, the players or the difficulty.
    BindNode(playersTree, "slf0", OnLevelFrame, 0);
    BindNode(playersTree, "slf1", OnLevelFrame, 1);
    BindNode(playersTree, "1p1p", OnPlayersOption, 0);
    BindNode(playersTree, "2p2p", OnPlayersOption, 1);
    BindNode(playersTree, "yowa", OnDifficultyOption, 0);
    BindNode(playersTree, "futu", OnDifficultyOption, 1);
    BindNode(playersTree, "tuyo", OnDifficultyOption, 2);
    BindNode(playersTree, "1p_m", OnPlayersIcon, 0);
    BindNode(playersTree, "2p0m", OnPlayersIcon, 1);
    BindNode(playersTree, "2p1m", OnPlayersIcon, 1);
    BindNode(playersTree, "ma_0", OnDifficultyIcon, 0);
    BindNode(playersTree, "ma_1", OnDifficultyIcon, 1);
    BindNode(playersTree, "ma_2", OnDifficultyIcon, 2);
}

void MenuWindow_ResetForTests(void) {
    gMenuWindow = MenuWindow{};
    sNodes = DialogNodes{};
}

} // extern "C"
