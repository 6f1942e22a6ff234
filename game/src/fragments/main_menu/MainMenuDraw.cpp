// One frame of the main menu: the background whole or through its redraw list, the page, the object
// tree, the opening overlay, the dialogs' trees, the effects, the prompt, the frame tree and the
// continue dialog; the page's panel counters, labels and prompts; the burst and the sparkles.
//
// Index: 1. redraw lists / 2. page nodes / 3. burst / 4. sparkles / 5. the frame

#include "game/fragments/main_menu/MainMenuDialogs.h"

#include "MainMenuNodes.h"

#include "game/fragments/main_menu/MenuFigure.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Objects.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Draws one frame of the menu in layers from back to front and steps the small animations that
// belong to the picture. MainMenu_DrawFrame draws the node trees, and their walk calls back into
// the functions bound here, which choose colours and visibility and draw the panels in place.
// Those functions read the menu state, the scene's result and the item the figure stands on, so
// set-up must be complete before the first frame. The panels render scrolling textures into small
// pictures in the middle of the page's walk, so the render target changes and is set back within
// the frame.
MainMenuRedrawList gMainMenuRedrawLists[2];
MainMenuPanel gMainMenuPanels[3];
MenuBurst gMenuBurst;
MenuSparkle gMenuSparkles[MENU_SPARKLE_SLOTS];

// The first command ends the list, so calling it before it has been filled does nothing.
DisplayCommand gMainMenuOpeningList[MAIN_MENU_OPENING_LIST_CAPACITY] = {{0xDF000000u, 0}};
float gMenuBurstSpeed;
float gMenuBurstBias;
float gMenuBurstGravity;
int16_t gMenuBurstFadeLength;
// Indexed by a sparkle's counter after it has been raised, so the first step read is entry 1.
MenuSparkleStep gMenuSparkleTable[MENU_SPARKLE_STEPS];
// Two rows for each item: rows 0 and 1 are the primitive and environment colours of item 1, rows 2
// and 3 those of item 0.
uint8_t gMainMenuAltColours[4][3];

namespace {

using MainMenuDetail::BindNode;
using MainMenuDetail::FindNode;
using MainMenuDetail::LoadedImage;
using MainMenuDetail::RgbaWord;
using MainMenuDetail::SetShown;

constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::int32_t kSparkleGroup = 159;
constexpr std::int32_t kBurstGroup = 147;
constexpr std::int32_t kPromptFont = 8;
constexpr std::uint8_t kLabelBox1[3] = {0, 156, 216};
constexpr std::uint8_t kLabelBox2[3] = {52, 43, 135};
constexpr std::uint8_t kLabelText[4] = {255, 255, 0, 255};

void Put(std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&gDlCursor, w0, w1);
}

// ---- 2. Page nodes ------------------------------------------------------------------------------

// The labels of items 3..5 as bound: their box's or text's two colours.
struct LabelColours {
    std::uint8_t colour1[4];
    std::uint8_t colour2[4];
};
LabelColours sBoxes[3];
LabelColours sTexts[3];

// Anything but a box is taken for a text node, so the caller has to check the type first, as
// OnLabel does.
std::uint8_t* Colour1(UiNode* node) {
    return node->type == UI_NODE_BOX ? reinterpret_cast<UiBoxNode*>(node)->fill1
                                     : reinterpret_cast<UiTextNode*>(node)->colour1;
}

std::uint8_t* Colour2(UiNode* node) {
    return node->type == UI_NODE_BOX ? reinterpret_cast<UiBoxNode*>(node)->fill2
                                     : reinterpret_cast<UiTextNode*>(node)->colour2;
}

void OnLabel(std::int32_t event, UiNode* node, LabelColours (&remembered)[3], bool box) {
    // The range is checked before the value is used as an index: just 3..5 fit the three
    // remembered entries.
    if ((box ? node->type != UI_NODE_BOX : node->type != UI_NODE_TEXT) || node->value < 3 ||
        node->value > 5) {
        return;
    }
    const auto item = static_cast<std::int32_t>(node->value);
    LabelColours& own = remembered[item - 3];
    // The bound colours are saved before any highlight writes over them in the node; each later
    // call either puts them back or lays the highlight on.
    if (event == UI_EVENT_BOUND) {
        std::memcpy(own.colour1, Colour1(node), 4);
        std::memcpy(own.colour2, Colour2(node), 4);
        return;
    }
    if (item == 5) {
        SetShown(node, gMainMenu.mobileItemShown != 0);
    }
    if (MenuFigure_GetCurrentSpot() != item) {
        std::memcpy(Colour1(node), own.colour1, 4);
        std::memcpy(Colour2(node), own.colour2, 4);
    } else if (box) {
        // Three bytes are copied, so the box keeps its own alpha; the text below takes all four.
        std::memcpy(Colour1(node), kLabelBox1, 3);
        std::memcpy(Colour2(node), kLabelBox2, 3);
    } else {
        std::memcpy(Colour1(node), kLabelText, 4);
        std::memcpy(Colour2(node), kLabelText, 4);
    }
}

void OnLabelBox(std::int32_t event, UiNode* node) {
    OnLabel(event, node, sBoxes, true);
}

void OnLabelText(std::int32_t event, UiNode* node) {
    OnLabel(event, node, sTexts, false);
}

enum PageNode : std::uint64_t { kSwitchPrompt = 0, kSwitchState = 1, kMobileCart = 2, kMobileLabel = 3 };

void OnPageNode(std::int32_t event, UiNode* node) {
    // The event isn't looked at: visibility is set again on each call, so the nodes follow the
    // state without a separate refresh.
    const MainMenuState& m = gMainMenu;
    switch (node->value) {
    case kSwitchPrompt:
        SetShown(node, m.switchAvailable != 0);
        break;
    case kSwitchState:
        SetShown(node, m.switchAvailable != 0);
        if (node->type == UI_NODE_TEXT && gMainMenuScene.result != nullptr) {
            reinterpret_cast<UiTextNode*>(node)->index =
                gMainMenuScene.result->alternativeSwitch != 0 ? 69 : 68;
        }
        break;
    case kMobileCart:
        SetShown(node, m.mobileItemShown != 0);
        break;
    default:
        // kMobileLabel comes here too and is hidden whatever the state.
        SetShown(node, false);
        break;
    }
    (void)event;
}

std::uint16_t ItemWord(std::int32_t item, std::int32_t offset) {
    return MainMenuItem_Read16(item, offset);
}

// Step 1 and 2 of the animated panel: the two scrolling banner textures rendered into the item's
// 32 x 32 picture, their scroll positions advanced by a quarter of their speeds and wrapped.
void RenderBanner(std::int32_t item) {
    auto* picture = static_cast<FrameImage*>(gMainMenu.panelImages[item]);
    const std::uint8_t* b = gMainMenuItems[item].bytes;
    MainMenuPanel& panel = gMainMenuPanels[item];
    if (picture != nullptr) {
        // The alternative colours cover items 0 and 1; item 2 keeps those in its bytes, as the
        // other two do while the switch is off.
        const bool alternative =
            gMainMenuScene.result != nullptr && gMainMenuScene.result->alternativeSwitch != 0 && item < 2;
        const std::uint8_t* prim = alternative ? gMainMenuAltColours[item == 1 ? 0 : 2] : b + 42;
        const std::uint8_t* env = alternative ? gMainMenuAltColours[item == 1 ? 1 : 3] : b + 45;
        Gfx_SetRenderTarget(&gDlCursor, picture);
        for (std::int32_t t = 0; t < 2; ++t) {
            if (const ImageRecord* texture = LoadedImage(2, ItemWord(item, 12 + 2 * t))) {
                // The two textures go to separate halves of texture memory, at 0 and 256, so both
                // can be combined in the one rectangle.
                Gfx_LoadTextureTile(Image_GetPixels(texture), 256 * t, t, texture->format, texture->bitSize,
                                    texture->width, texture->height, 0, 0, 0, 0, b[29 + 4 * t], b[29 + 4 * t],
                                    b[31 + 4 * t], b[31 + 4 * t]);
            }
        }
        Put(kSetPrimColor | b[17], RgbaWord(prim, 255));
        Put(kSetEnvColor, RgbaWord(env, 255));
        Gfx_DrawTexRect(0, 0, 32, 32, static_cast<std::int32_t>(panel.scroll[0][0] * 32.0f),
                        static_cast<std::int32_t>(panel.scroll[0][1] * 32.0f), 1024, 1024, 0);
    }
    for (std::int32_t t = 0; t < 2; ++t) {
        for (std::int32_t a = 0; a < 2; ++a) {
            // The word is signed: 0xFFFE is -2, or -0.5 texel a call. The scroll moves on even
            // without a picture.
            const auto speed = static_cast<std::int16_t>(ItemWord(item, 20 + 4 * t + 2 * a));
            float& v = panel.scroll[t][a];
            v += static_cast<float>(speed) / 4.0f;
            v = std::fmod(v, 32.0f);
            // fmod keeps the sign of its operand: 0.25 - 0.5 stays at -0.25 and is brought to
            // 31.75, so the scroll stays within 0 to 32.
            if (v < 0.0f) {
                v += 32.0f;
            }
        }
    }
}

// Step 3: back on the screen, the panel's mask in strips, each over the banner picture as a
// wrapping texture, with the item's alpha.
void DrawPanelMask(std::int32_t item, std::int32_t x, std::int32_t y) {
    // Has to come before both early returns: RenderBanner may have left the item's picture as the
    // render target, and the rest of the frame would go into it.
    Screen_BeginFrame();
    const ImageRecord* mask = LoadedImage(3, ItemWord(item, 8));
    auto* picture = static_cast<FrameImage*>(gMainMenu.panelImages[item]);
    if (mask == nullptr || picture == nullptr) {
        return;
    }
    // An even number of rows whose texels stay within 2048: a mask 120 wide gives 17, cut to 16.
    // One wider than 1024 gives 0 rows and isn't drawn, which also keeps the loop below from
    // standing still.
    const std::int32_t rows = 2 * ((2048 / mask->width) / 2);
    if (rows <= 0) {
        return;
    }
    const std::uint8_t white[3] = {255, 255, 255};
    Gfx_CallList(gTexRectSetupList);
    Put(kSetEnvColor, RgbaWord(white, gMainMenuItems[item].bytes[19]));
    const std::uint32_t rowBytes = Image_GetPixelBytes(mask) / mask->height;
    for (std::int32_t top = 0; top < mask->height; top += rows) {
        const std::int32_t h = std::min(rows, mask->height - top);
        Gfx_LoadTextureTile(static_cast<const std::uint8_t*>(Image_GetPixels(mask)) +
                                rowBytes * static_cast<std::uint32_t>(top),
                            0, 0, mask->format, mask->bitSize, mask->width, h, 0, 0, TEX_CLAMP, TEX_CLAMP, 0,
                            0, 0, 0);
        // Loaded beside the mask; 32 texels are 2 to the power of 5, which is the wrap mask given
        // for both directions.
        Gfx_LoadTextureTile(picture->pixels, 256, 1, 0, 2, 32, 32, 0, 0, 0, 0, 5, 5, 0, 0);
        Gfx_DrawTexRect(x, y + top, mask->width, h, 0, 0, 1024, 1024, 0);
    }
    Gfx_CallList(g2dRestoreList);
}

// The banner strip: the lower counter / 10 of the label picture, combined with the strip image of
// group 8 in strips of 4096 / its width rows (even), under the node's tint.
void DrawBannerStrip(std::int32_t item, const UiImageNode& node, std::int32_t x, std::int32_t y) {
    const MainMenuPanel& panel = gMainMenuPanels[item];
    const std::uint8_t* b = gMainMenuItems[item].bytes;
    const ImageRecord* strip = LoadedImage(8, ItemWord(item, 10));
    const ImageRecord* label = nullptr;
    // Bytes 6 and 7 both 0xFF mean that the item has no alternative label. That case, and an
    // alternative that comes back null, fall back to the node's own image.
    if (gMainMenuScene.result != nullptr && gMainMenuScene.result->alternativeSwitch != 0 &&
        !(b[6] == 0xFF && b[7] == 0xFF)) {
        label = LoadedImage(9, b[6] * 256 + b[7]);
    }
    if (label == nullptr) {
        label = LoadedImage(node.group, node.index);
    }
    if (strip == nullptr || label == nullptr) {
        return;
    }
    // A fade of 3 on a label 40 high shows 12 rows, 28 to 39; each row keeps its place on the
    // screen, so the label shrinks towards its lower edge.
    const std::int32_t visible = panel.fade * label->height / 10;
    const std::int32_t rows = (4096 / strip->width) & ~1;
    if (visible <= 0 || rows <= 0) {
        return;
    }
    Gfx_CallList(gTexRectSetupList);
    Put(kSetEnvColor, RgbaWord(node.env, 255));
    const std::uint32_t rowBytes = Image_GetPixelBytes(label) / label->height;
    for (std::int32_t top = label->height - visible; top < label->height; top += rows) {
        const std::int32_t h = std::min(rows, label->height - top);
        Gfx_LoadTextureTile(Image_GetPixels(strip), 0, 0, strip->format, strip->bitSize, strip->width,
                            std::min<std::int32_t>(strip->height, h), 0, 0, TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
        Gfx_LoadTextureTile(static_cast<const std::uint8_t*>(Image_GetPixels(label)) +
                                rowBytes * static_cast<std::uint32_t>(top),
                            256, 1, label->format, label->bitSize, label->width, h, 0, 0, TEX_CLAMP,
                            TEX_CLAMP, 0, 0, 0, 0);
        Gfx_DrawTexRect(x, y + top, label->width, h, 0, 0, 1024, 1024, 0);
    }
    Gfx_CallList(g2dRestoreList);
}

void StepFade(MainMenuPanel& panel, std::int32_t item);
void DrawPanel(std::int32_t item, UiNode* node);

// The panels of items 0..2: the item under the figure fades in, the others out.
void OnPanel(std::int32_t event, UiNode* node) {
    const auto item = static_cast<std::int32_t>(node->value);
    if (item > 2) {
        return;
    }
    MainMenuPanel& panel = gMainMenuPanels[item];
    if (event == UI_EVENT_BOUND) {
        // At 10 the label is drawn whole and the animated panel not at all; at 0 it is the
        // reverse.
        panel.fade = 10;
        if (node->type == UI_NODE_IMAGE) {
            auto* image = reinterpret_cast<UiImageNode*>(node);
            image->combine = 0x21;
            std::memcpy(image->env, gMainMenuItems[item].bytes + 48, 3);
        }
        // Hidden so that the tree doesn't draw the image as well; DrawPanel draws it from this
        // callback.
        SetShown(node, false);
        return;
    }
    // Only the stepping waits for the active bit; a panel is still drawn at its present fade while
    // the menu is inactive.
    if ((gMainMenu.active & 1) != 0) {
        StepFade(panel, item);
    }
    DrawPanel(item, node);
}

void StepFade(MainMenuPanel& panel, std::int32_t item) {
    // A full change takes ten calls. Leaving a panel halfway reverses from the value it had, so
    // there is no jump.
    if (MenuFigure_GetCurrentSpot() == item) {
        panel.fade = static_cast<std::int16_t>(std::max(0, panel.fade - 1));
    } else {
        panel.fade = static_cast<std::int16_t>(std::min(10, panel.fade + 1));
    }
}

// The panel drawn in the tree's walk, at the tree's position plus the node's.
void DrawPanel(std::int32_t item, UiNode* node) {
    const MainMenuPanel& panel = gMainMenuPanels[item];
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    const std::int32_t x = at[0] + node->x;
    const std::int32_t y = at[1] + node->y;
    // While the continue dialog takes input, the animated panels stop and their scrolls stand
    // still; items 0 and 2 still draw their labels, and item 1 draws nothing.
    if (ContinueDialog_IsInteractive() == 0) {
        if (panel.fade <= 9) {
            RenderBanner(item);
            DrawPanelMask(item, x, y);
        }
    } else if (item == 1) {
        return;
    }
    if (panel.fade == 0) {
        return;
    }
    if (node->type == UI_NODE_IMAGE) {
        DrawBannerStrip(item, *reinterpret_cast<const UiImageNode*>(node), x, y);
    }
}

// ---- 5. The frame -------------------------------------------------------------------------------

void DrawOpening() {
    const MainMenuState& m = gMainMenu;
    if (m.openingAlpha <= 0 || gMainMenuScene.framePicture == nullptr) {
        return;
    }
    Gfx_CallList(gMainMenuOpeningList);
    const std::uint8_t white[3] = {255, 255, 255};
    Put(kSetEnvColor, RgbaWord(white, static_cast<std::uint8_t>(m.openingAlpha)));
    Gfx_DrawScreenTiles(gMainMenuScene.framePicture);
}

// The prompt with its own message, font, colours and alignment (0 centred, 1 right, 2 left).
void DrawPrompt() {
    UiNode* node = gMainMenu.promptNode;
    // The type is checked before the cast below. The node itself is hidden when bound, so this is
    // what draws it.
    if (node == nullptr || node->type != UI_NODE_TEXT || Text_GetState() == nullptr) {
        return;
    }
    const auto& text = *reinterpret_cast<const UiTextNode*>(node);
    char buffer[TEXT_BUFFER_BYTES];
    const char* message = Message_Expand(buffer, sizeof buffer, text.group, text.index);
    if (message == nullptr || text.fontId == 0) {
        return;
    }
    // The prompt hangs from the page's root, which places its children at its own position.
    const UiNode* root = gMainMenu.pageTree;
    // The root can't be null here: the prompt node was found in that same tree.
    const std::int32_t at[2] = {root->x + node->x, root->y + node->y};
    const std::int32_t width = Text_Measure(text.fontId, 0, message);
    const std::int32_t align = text.align & 0x0F;
    // The drawing call takes a left edge, so the other two are worked out from the width: centred
    // on 320, a text 101 wide starts at 270.
    const std::int32_t x = align == 1 ? at[0] - width : align == 0 ? at[0] - width / 2 : at[0];
    Text_Begin();
    Text_SetFont(text.fontId, 0);
    Text_SetColor(text.colour1[0], text.colour1[1], text.colour1[2], text.colour1[3]);
    // Two-colour glyphs are used only if the colours differ, and the direct mode is put back for
    // the text that follows.
    if (std::memcmp(text.colour1, text.colour2, 4) != 0) {
        Text_UseTwoColorGlyphs();
        Text_SetPrimColor(text.colour2[0], text.colour2[1], text.colour2[2], text.colour2[3]);
        Text_DrawString(Text_GetState(), x, at[1], message, 1);
        Text_UseDirectGlyphs();
    } else {
        Text_DrawString(Text_GetState(), x, at[1], message, 1);
    }
    Text_SetFont(kPromptFont, 0);
    Text_SetColor(255, 255, 255, 255);
    Text_End();
}

// A picture w x h scaled about (x, y).
void DrawCentred(const ImageRecord* image, float x, float y, float w, float h) {
    const auto width = static_cast<std::int32_t>(std::lround(w));
    const auto height = static_cast<std::int32_t>(std::lround(h));
    if (width <= 0 || height <= 0) {
        return;
    }
    Gfx_LoadTexture(Image_GetPixels(image), image->format, image->bitSize, image->width, image->height, 0, 0,
                    TEX_CLAMP, TEX_CLAMP, 0, 0, 0, 0);
    Gfx_DrawTexRect(static_cast<std::int32_t>(x) - width / 2, static_cast<std::int32_t>(y) - height / 2,
                    width, height, 0, 0, image->width * 1024 / width, image->height * 1024 / height, 0);
}

void DrawSparkles() {
    for (const MenuSparkle& s : gMenuSparkles) {
        // A sparkle just added has no image yet and is skipped until MenuSparkle_Update has set
        // one.
        if (s.active == 0 || s.image == nullptr || s.alpha <= 0 || s.scaleX <= 0.0f || s.scaleY <= 0.0f) {
            continue;
        }
        const std::uint8_t white[3] = {255, 255, 255};
        Gfx_CallList(gTexRectSetupList);
        Put(kSetEnvColor, RgbaWord(white, static_cast<std::uint8_t>(s.alpha)));
        DrawCentred(s.image, s.x, s.y, static_cast<float>(s.image->width) * 2.0f * s.scaleX,
                    static_cast<float>(s.image->height) * 2.0f * s.scaleY);
        Gfx_CallList(g2dRestoreList);
    }
}

void DrawBurst() {
    const MenuBurst& b = gMenuBurst;
    const ImageRecord* image = Image_Get(kBurstGroup, 0);
    if (b.active == 0 || image == nullptr) {
        return;
    }
    Gfx_CallList(gTexRectSetupList);
    Put(kSetPrimColor, RgbaWord(b.firstColour, static_cast<std::uint8_t>(b.alpha)));
    Put(kSetEnvColor, RgbaWord(b.secondColour, 255));
    for (const MenuBurstParticle& p : b.particles) {
        if (p.scaleX > 0.001f && p.scaleY > 0.001f) {
            DrawCentred(image, p.x, p.y, static_cast<float>(image->width) * p.scaleX,
                        static_cast<float>(image->height) * p.scaleY);
        }
    }
    Gfx_CallList(g2dRestoreList);
}

} // namespace

extern "C" {

// ---- 1. Redraw lists ----------------------------------------------------------------------------

void MainMenu_CollectRedrawRects(UiNode* pageTree) {
    const char prefixes[2][3] = {"WP", "CH"};
    for (std::int32_t l = 0; l < 2; ++l) {
        MainMenuRedrawList& list = gMainMenuRedrawLists[l];
        // Counted from 0 again on each call, so a null tree leaves both lists empty.
        list.count = 0;
        for (std::int32_t n = 0; n < MAIN_MENU_REDRAW_RECTS && pageTree != nullptr; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%s%02d", prefixes[l], n);
            if (const UiNode* node = FindNode(pageTree, name)) {
                // Numbers without a node are skipped and the list stays packed: WP00 and WP02
                // alone fill entries 0 and 1.
                list.rects[list.count++] = UiRect{node->x, node->y, node->width, node->height};
            }
        }
    }
}

void MainMenu_BindPageNodes(UiNode* pageTree) {
    // Before the binds, so that the fade set by OnPanel's bound event isn't wiped.
    std::memset(gMainMenuPanels, 0, sizeof gMainMenuPanels);
    BindNode(pageTree, "GTE0", OnPanel, 0);
    BindNode(pageTree, "GTE1", OnPanel, 1);
    BindNode(pageTree, "GTE2", OnPanel, 2);
    const char* const boxes[3] = {"fusi", "optn", "comi"};
    const char* const texts[3] = {"fu_m", "op_m", "co_m"};
    for (std::int32_t i = 0; i < 3; ++i) {
        BindNode(pageTree, boxes[i], OnLabelBox, static_cast<std::uint64_t>(3 + i));
        BindNode(pageTree, texts[i], OnLabelText, static_cast<std::uint64_t>(3 + i));
    }
    BindNode(pageTree, "c_r_", OnPageNode, kSwitchPrompt);
    BindNode(pageTree, "st_m", OnPageNode, kSwitchState);
    BindNode(pageTree, "cart", OnPageNode, kMobileCart);
    BindNode(pageTree, "mo_l", OnPageNode, kMobileLabel);
    gMainMenu.promptNode = FindNode(pageTree, "eran");
    if (gMainMenu.promptNode != nullptr) {
        SetShown(gMainMenu.promptNode, false);
    }
}

void MainMenu_DrawBackground(void) {
    MainMenuState& m = gMainMenu;
    // A positive mode draws the whole picture for that many frames and then falls to 0, the list;
    // with 2, the third frame uses the rectangles. A negative mode is not counted down.
    if (m.redrawMode != 0) {
        if (m.backgroundPicture != nullptr) {
            Gfx_DrawFullScreenImage(m.backgroundPicture);
        }
    } else {
        const MainMenuRedrawList& list = gMainMenuRedrawLists[m.redrawList & 1];
        for (std::int32_t i = 0; i < list.count; ++i) {
            const UiRect& r = list.rects[i];
            Gfx_SetScissor(&gDlCursor, r.x, r.y, r.width, r.height);
            UiLib_DrawBackgroundRect(static_cast<const UiBackgroundImage*>(m.backgroundPicture), r.x, r.y,
                                     r.width, r.height);
        }
        if (list.count > 0) {
            // The scissor is set back to the full screen, or the rest of the frame would be
            // clipped to the last rectangle. An empty list hasn't changed it.
            Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
        }
    }
    if (m.redrawMode > 0) {
        --m.redrawMode;
    }
}

// ---- 3. Burst -----------------------------------------------------------------------------------

void MenuBurst_Start(int32_t x, int32_t y, const uint8_t* firstColour, const uint8_t* secondColour) {
    MenuBurst& b = gMenuBurst;
    // A burst that is still running isn't restarted; the new request is dropped.
    if (b.active != 0) {
        return;
    }
    b.active = 1;
    b.startX = static_cast<std::int16_t>(x);
    b.startY = static_cast<std::int16_t>(y);
    std::memcpy(b.firstColour, firstColour, 3);
    std::memcpy(b.secondColour, secondColour, 3);
    b.alpha = 255;
    b.counter = 0;
    for (std::int32_t i = 0; i < MENU_BURST_PARTICLES; ++i) {
        MenuBurstParticle& p = b.particles[i];
        // A turn is 65536: the first particle is at 2048, 11.25 degrees, and the others follow
        // 4096, or 22.5 degrees, apart.
        const auto angle = static_cast<std::uint16_t>((2 * i + 1) * 65536 / 32);
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
        p.scaleX = p.scaleY = 1.0f;
        p.velocityX = gMenuBurstSpeed * Math_SinS(angle);
        // Screen y grows downwards, so the cosine is taken away; the bias shifts the vertical
        // speed of each particle alike.
        p.velocityY = gMenuBurstBias - gMenuBurstSpeed * Math_CosS(angle);
    }
}

void MenuBurst_Update(void) {
    MenuBurst& b = gMenuBurst;
    if (b.active == 0) {
        return;
    }
    const std::int32_t t = ++b.counter;
    // The fade length comes from the data: none ends the burst at once instead of dividing by zero.
    const std::int32_t fade = gMenuBurstFadeLength;
    // Full for the first 10 updates, then falling by 255 / fade each: with fade 20, update 15
    // gives 255 - 1275 / 20 = 192, and update 30 gives 0 and ends the burst.
    b.alpha = fade > 0 ? static_cast<std::int16_t>(255 - (std::max(t, 10) * 255 - 2550) / fade) : 0;
    if (b.alpha <= 0) {
        b.active = 0;
        return;
    }
    for (MenuBurstParticle& p : b.particles) {
        // Placed from the start and the count, not step by step, so no error builds up. Gravity is
        // multiplied by t twice: velocity -4 and gravity 0.25 give -15 at t = 10.
        p.x = static_cast<float>(b.startX) + static_cast<float>(t) * p.velocityX;
        p.y = static_cast<float>(b.startY) +
              static_cast<float>(t) * (p.velocityY + gMenuBurstGravity * static_cast<float>(t));
    }
}

// ---- 4. Sparkles --------------------------------------------------------------------------------

void MenuSparkle_Add(int32_t x, int32_t y) {
    for (MenuSparkle& s : gMenuSparkles) {
        if (s.active == 0) {
            s = MenuSparkle{};
            s.active = 1;
            s.x = static_cast<std::int16_t>(x);
            s.y = static_cast<std::int16_t>(y);
            return;
        }
    }
}

void MenuSparkle_Update(void) {
    for (MenuSparkle& s : gMenuSparkles) {
        if (s.active == 0) {
            continue;
        }
        // The counter is tested before it indexes the table, so the last entry read is
        // MENU_SPARKLE_STEPS - 1, and the slot is free after that.
        if (++s.counter > MENU_SPARKLE_STEPS - 1) {
            s = MenuSparkle{};
            continue;
        }
        const MenuSparkleStep& step = gMenuSparkleTable[s.counter];
        // Step 1 gives 148, step 10 gives 78 and step 20 gives 0; any later step would be
        // negative, and DrawSparkles skips both.
        s.alpha = static_cast<std::int16_t>(155 - 155 * s.counter / 20);
        s.image = Image_Get(kSparkleGroup, step.image);
        s.scaleX = step.scaleX;
        s.scaleY = step.scaleY;
    }
}

void MenuEffects_Reset(void) {
    gMenuBurst = MenuBurst{};
    for (MenuSparkle& s : gMenuSparkles) {
        s = MenuSparkle{};
    }
}

void MainMenu_DrawFrame(void) {
    MainMenuState& m = gMainMenu;
    Screen_BeginFrame();
    MainMenu_DrawBackground();
    UiNode_Draw(m.pageTree);
    // Without its root list the scene root itself, so that the objects' callbacks still run.
    Obj_DrawTree(gMainMenuSceneryRoot != nullptr ? gMainMenuSceneryRoot : &gSceneRoot);
    DrawOpening();
    UiNode_Draw(m.messageTree);
    if (gMenuWindow.state == MENU_WINDOW_CHOICE) {
        UiNode_Draw(m.playersTree);
    }
    // Stepped here rather than in the loop, so one step goes with one drawn frame, and a burst is
    // first drawn at count 1.
    MenuBurst_Update();
    DrawSparkles();
    DrawBurst();
    DrawPrompt();
    UiNode_Draw(gMainMenuScene.frameTree);
    ContinueDialog_Draw();
    if ((m.active & 1) != 0) {
        // The phases wrap at 65536: the first comes round in 128 frames, the other two in 64.
        m.sceneryPhases[0] = static_cast<std::uint16_t>(m.sceneryPhases[0] + 512);
        m.sceneryPhases[1] = static_cast<std::uint16_t>(m.sceneryPhases[1] + 1024);
        m.sceneryPhases[2] = static_cast<std::uint16_t>(m.sceneryPhases[2] + 1024);
    }
    Screen_EndFrame();
}

void MainMenuDraw_ResetForTests(void) {
    std::memset(gMainMenuRedrawLists, 0, sizeof gMainMenuRedrawLists);
    std::memset(gMainMenuPanels, 0, sizeof gMainMenuPanels);
    MenuEffects_Reset();
}

} // extern "C"
