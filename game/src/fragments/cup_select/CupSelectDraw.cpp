// The cup selection's layout callbacks (emblems, prompt, plates, picture, windows, names, pointers
// and clear marks), the window frame and the frame's drawing in its three cases.

#include "game/fragments/cup_select/CupSelect.h"

#include "../../graphics/DisplayWords.h"
#include "../main_menu/MainMenuNodes.h"

#include "game/core/Screens.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/SceneDraw.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using MainMenuDetail::BindNode;
using MainMenuDetail::FindNode;
using MainMenuDetail::SetShown;

// These groups are looked up through LoadedImage at draw time, each at index 0. A null result
// makes the drawing function leave that picture out, so a frame drawn before the group is loaded
// still completes.
constexpr std::int32_t kPlateGroup = 77;
constexpr std::int32_t kFrameGroup = 75;
constexpr std::int32_t kFillGroup = 44;
constexpr std::int32_t kWindowInset = 8;
constexpr std::int32_t kMarks = 10;
// Which cup each indexed plate, name and level node belongs to.
constexpr std::int32_t kCupOfIndex[7] = {0, 0, 1, 1, 2, 2, 3};

// A node's position and colours as the layout gave them, taken once on the BOUND event. Later
// events compute from this copy instead of from the node, so slides and highlights never add up
// from frame to frame.
struct Remembered {
    std::int16_t x, y;
    std::uint8_t colour1[4], colour2[4];
};

Remembered sNames[CUP_SELECT_CUPS];
Remembered sLevels[3];
Remembered sPointers[CUP_SELECT_CUPS];
// The node's value is the index into this table. CupSelect_BindNodes registers 1 + 4 + 1 + 4 = 10
// marks, which fills it exactly, so another mark needs a larger kMarks.
CupClearMark sMarks[kMarks];
std::int32_t sMarkCount = 0;

const CupSelectState& S() { return gCupSelect; }

// True only once the fade has fully arrived. The prompt, picture and description wait for it,
// while the windows grow with the same alpha.
bool UiShown() { return gCupFade.alpha >= 1.0f; }

std::int32_t CupOf(const UiNode* node) { return std::clamp(static_cast<std::int32_t>(node->value), 0, 3); }

// Only text nodes carry the two colours. For other node types the colours stay as
// CupSelect_BindNodes cleared them, at zero.
void Remember(Remembered& r, UiNode* node) {
    r.x = node->x;
    r.y = node->y;
    if (node->type == UI_NODE_TEXT) {
        const auto* text = reinterpret_cast<const UiTextNode*>(node);
        std::memcpy(r.colour1, text->colour1, 4);
        std::memcpy(r.colour2, text->colour2, 4);
    }
}

void SetDrawMode(UiNode* node, std::uint8_t mode) {
    if (node->type == UI_NODE_IMAGE) reinterpret_cast<UiImageNode*>(node)->combine = mode;
}

void OnEmblem(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) SetDrawMode(node, 0x11);
    else SetShown(node, (S().flags & CUP_FLAG_EMBLEMS) != 0);
}

void OnPrompt(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) SetShown(node, UiShown() && (S().flags & CUP_FLAG_PROMPT) != 0);
}

// Draws the plate itself: one shared image, tinted by the plate's colour, stretched to the node's
// size and slid by the banner offset of the cup it belongs to.
void OnPlate(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW) return;
    const auto index = static_cast<std::int32_t>(std::min<std::uint64_t>(node->value, 6));
    const ImageRecord* image = MainMenuDetail::LoadedImage(kPlateGroup, 0);
    // Both sizes are divisors further down, so an empty node has to leave here.
    if (image == nullptr || node->width <= 0 || node->height <= 0) return;
    const CupPlateColour& colour = gCupSelectData.plates[index];
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    Gfx_CallList(g2dSetupList);
    Game::Put(0xFB000000u, Game::Rgba(colour.rgb[0], colour.rgb[1], colour.rgb[2], 255));
    if (Image_LoadTexture(image) == 0) return;
    // Texture steps count 1024 per texel, so a 64-texel image on a 128-pixel node steps 512, half
    // a texel per pixel. A mirrored plate starts at the last texel, (64 - 1) << 5 = 2016, and
    // steps by -512 to run backwards.
    const std::int32_t stepS = (image->width << 10) / node->width;
    const std::int32_t stepT = (image->height << 10) / node->height;
    const bool mirror = colour.mirror != 0;
    Gfx_DrawTexRect(at[0] + node->x + gCupBanners.cups[kCupOfIndex[index]].xOffset, at[1] + node->y, node->width,
                    node->height, mirror ? (image->width - 1) << 5 : 0, 0, mirror ? -stepS : stepS, stepT, 0);
}

void OnPicture(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        SetDrawMode(node, 0x11);
        return;
    }
    SetShown(node, UiShown());
    // The image index is set again on each event while shown, which makes the picture follow the
    // cup cursor without any notice of a change.
    if (UiShown() && node->type == UI_NODE_IMAGE) {
        reinterpret_cast<UiImageNode*>(node)->index =
            static_cast<std::uint16_t>(CupSelect_CupField(S().cupCursor, CUP_FIELD_IMAGE));
    }
}

// The window's height scaled by the UI alpha about its middle.
void ScaledWindow(UiNode* node, bool filled) {
    std::int32_t at[2];
    UiNode_GetDrawPos(at);
    // With a node height of 100 and alpha 0.5, h is 50 and y moves down by 25, so the window opens
    // from its middle line. The width is not scaled.
    const auto h = static_cast<std::int32_t>(static_cast<float>(node->height) * gCupFade.alpha);
    const std::int32_t x = at[0] + node->x;
    const std::int32_t y = at[1] + node->y + (node->height - h) / 2;
    if (filled) {
        // The fill lies 8 pixels inside the frame on each side. While the window is still 16
        // pixels high or less, ih is not positive and the fill is skipped, which also keeps the
        // divisions below from meeting zero.
        const std::int32_t iw = node->width - 2 * kWindowInset, ih = h - 2 * kWindowInset;
        const ImageRecord* fill = MainMenuDetail::LoadedImage(kFillGroup, 0);
        if (iw > 0 && ih > 0 && fill != nullptr) {
            Gfx_CallList(g2dSetupList);
            Game::Put(0xFC50FEA1u, 0x33FDFAFDu);
            // The node is null until OnWindowColours has stored it, and then the fill keeps
            // whatever colours were set before. The first colour passes its own alpha on, the
            // second is always opaque.
            if (const UiTextNode* c = S().windowColourNode) {
                Game::Put(0xFB000000u, Game::Rgba(c->colour1[0], c->colour1[1], c->colour1[2], c->colour1[3]));
                Game::Put(0xFA000000u, Game::Rgba(c->colour2[0], c->colour2[1], c->colour2[2], 255));
            }
            if (Image_LoadTexture(fill) != 0) {
                Gfx_DrawTexRect(x + kWindowInset, y + kWindowInset, iw, ih, 0, 0, (fill->width << 10) / iw,
                                (fill->height << 10) / ih, 0);
            }
        }
    }
    // Drawn after the fill so that the border covers the fill's edges, and drawn even when the
    // fill was skipped.
    CupSelect_DrawWindowFrame(x, y, node->width, h);
}

void OnWindow(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) ScaledWindow(node, false);
}

void OnFilledWindow(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) ScaledWindow(node, true);
}

// This text node serves as a colour source for the filled window. Only a pointer into the layout
// tree is kept, so it is valid no longer than that tree; CupSelect_BindNodes resets it before
// binding.
void OnWindowColours(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND && node->type == UI_NODE_TEXT) {
        gCupSelect.windowColourNode = reinterpret_cast<UiTextNode*>(node);
    }
}

void OnDescription(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW) return;
    SetShown(node, UiShown());
    if (UiShown() && node->type == UI_NODE_TEXT) {
        auto* text = reinterpret_cast<UiTextNode*>(node);
        text->group = 46;
        text->index = static_cast<std::uint16_t>(CupSelect_CupField(S().cupCursor, CUP_FIELD_DESCRIPTION));
    }
}

// Names and levels slide with their cup's banner, lit while it is under the cursor.
void Label(int32_t event, UiNode* node, Remembered& r, bool name) {
    // A name's value is its cup. A level's value is doubled to reach the first entry of a pair in
    // kCupOfIndex: level 2 gives index 4, which is cup 2.
    const std::int32_t cup = name ? CupOf(node) : kCupOfIndex[std::min<std::uint64_t>(2 * node->value, 6)];
    if (event == UI_EVENT_BOUND) {
        Remember(r, node);
        if (name && node->type == UI_NODE_TEXT) {
            const auto* text = reinterpret_cast<const UiTextNode*>(node);
            // The name's message group and index are published in gCupSelect, so other code can
            // use a cup's name without finding its node.
            gCupSelect.nameGroup[cup] = static_cast<std::int16_t>(text->group);
            gCupSelect.nameId[cup] = static_cast<std::int16_t>(text->index);
        }
        return;
    }
    const CupBanner& banner = gCupBanners.cups[cup];
    // Always measured from the remembered x: with r.x 100 and an offset of -40 the node stands at
    // 60, however often this runs.
    node->x = static_cast<std::int16_t>(r.x + banner.xOffset);
    if (node->type != UI_NODE_TEXT) return;
    auto* text = reinterpret_cast<UiTextNode*>(node);
    const bool lit = cup == S().cupCursor;
    for (std::int32_t k = 0; k < 3; ++k) {
        // An unlit label gets its remembered colours written back each time, which is what removes
        // the highlight after the cursor moves on.
        text->colour1[k] = lit ? gCupBanners.highlight[k] : r.colour1[k];
        text->colour2[k] = lit ? gCupBanners.highlight[k] : r.colour2[k];
    }
    // Alpha is kept out of the loop because it follows the banner, lit or not, so a label fades
    // together with its plate.
    text->colour1[3] = text->colour2[3] = static_cast<std::uint8_t>(banner.alpha);
}

void OnName(int32_t event, UiNode* node) { Label(event, node, sNames[CupOf(node)], true); }

void OnLevel(int32_t event, UiNode* node) { Label(event, node, sLevels[std::min<std::uint64_t>(node->value, 2)], false); }

void OnPointer(int32_t event, UiNode* node) {
    Remembered& r = sPointers[CupOf(node)];
    if (event == UI_EVENT_BOUND) {
        SetDrawMode(node, 0x21);
        Remember(r, node);
        return;
    }
    const bool shown = gCupBanners.state == CUP_BANNERS_SHOWN;
    // All pointers share one phase, so only the pointer with value 0 advances it; otherwise it
    // would run several steps per frame. It stands still while the screen is frozen or the banners
    // are not fully shown.
    if (node->value == 0 && shown && (S().flags & CUP_FLAG_FROZEN) == 0) {
        gCupSelectData.bobPhase = static_cast<std::int16_t>((gCupSelectData.bobPhase + 1) % 12);
    }
    SetShown(node, shown && CupOf(node) == S().cupCursor);
    const std::int32_t phase = gCupSelectData.bobPhase;
    // Folds the 12 phases into a swing of 0 to 6 pixels and back: phase 5 gives 5, phase 6 gives
    // 6, phase 7 gives 5 and phase 11 gives 1. Mirrored pointers swing the opposite way.
    const std::int32_t h = phase <= 5 ? phase : 12 - phase;
    node->x = static_cast<std::int16_t>(r.x + ((node->mirror & 1) != 0 ? -h : h));
    node->y = r.y;
}

void OnMark(int32_t event, UiNode* node) {
    CupClearMark& mark = sMarks[std::min<std::uint64_t>(node->value, kMarks - 1)];
    // The shift binds before the mask: with progress bits 0101, bit 2 gives 1 and bit 1 gives 0.
    // The pointer is followed on every event, so the record must be filled before its node is
    // bound.
    const bool won = (*mark.progressBits >> mark.bit & 1) != 0;
    if (event == UI_EVENT_BOUND) {
        SetDrawMode(node, 0x21);
        mark.savedX = node->x;
        // A sparkle is taken only for a mark already won at binding. A bit that becomes set later
        // shows the mark but gives it no sparkle.
        if (won) {
            const std::int32_t x = node->x + CupSelect_CupField(mark.cup, CUP_FIELD_SPARKLE_X);
            const std::int32_t y = node->y + CupSelect_CupField(mark.cup, CUP_FIELD_SPARKLE_Y);
            // The phase fields of one cup lie two apart, so bit 3 reads CUP_FIELD_PHASE + 6 and
            // marks of the same cup can sparkle out of step.
            const auto phase = static_cast<std::uint16_t>(CupSelect_CupField(mark.cup, CUP_FIELD_PHASE + 2 * mark.bit));
            mark.sparkle = CupSparkle_Take(x, y, phase);
        }
        return;
    }
    SetShown(node, won);
    if (!won) return;
    const CupBanner& banner = gCupBanners.cups[mark.cup];
    if (node->type == UI_NODE_IMAGE) {
        auto* image = reinterpret_cast<UiImageNode*>(node);
        image->prim[3] = image->env[3] = static_cast<std::uint8_t>(banner.alpha);
    }
    node->x = static_cast<std::int16_t>(mark.savedX + banner.xOffset);
    // The sparkle's position was fixed at binding and does not slide, so it is present only while
    // the banner is opaque and at rest.
    if (mark.sparkle != nullptr) mark.sparkle->present = banner.alpha == 255 && banner.xOffset == 0 ? 1 : 0;
}

// Fills the next record, then binds the node with that record's index as its value. The order
// matters because OnMark reads progressBits through the record. Marks beyond the table's size are
// dropped.
void BindMark(UiNode* tree, const char* name, std::int32_t cup, std::int32_t bit) {
    if (sMarkCount >= kMarks) return;
    const std::int32_t i = sMarkCount++;
    sMarks[i] = CupClearMark{static_cast<std::int16_t>(cup), static_cast<std::int16_t>(bit),
                             &gCupSelect.progressBits[cup], 0, nullptr};
    BindNode(tree, name, OnMark, static_cast<std::uint64_t>(i));
}

void DrawFramePiece(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t s, std::int32_t dsdx,
                    std::int32_t dtdy) {
    Gfx_DrawTexRect(x, y, w, h, s << 5, 0, dsdx, dtdy, 0);
}

} // namespace

extern "C" {

// Wires the layout's named nodes to their callbacks. The saved state is cleared first, even
// without a tree, so nothing from an earlier tree survives. Resetting sMarkCount matters as well:
// with the table still full, BindMark would bind nothing.
void CupSelect_BindNodes(void) {
    UiNode* tree = gCupSelect.uiRoot;
    std::memset(sNames, 0, sizeof sNames);
    std::memset(sLevels, 0, sizeof sLevels);
    std::memset(sPointers, 0, sizeof sPointers);
    std::memset(sMarks, 0, sizeof sMarks);
    sMarkCount = 0;
    gCupSelect.windowColourNode = nullptr;
    if (tree == nullptr) return;
    for (const char* name : {"BABY", "ORVL", "CHLG"}) BindNode(tree, name, OnEmblem, 0);
    for (const char* name : {"RTRG", "RULE"}) BindNode(tree, name, OnPrompt, 0);
    // The order must match both kCupOfIndex and gCupSelectData.plates, since the position in this
    // list becomes the node's value.
    const char* plates[7] = {"b_p1", "b_p2", "o_p1", "o_p2", "u_p1", "u_p2", "c_p1"};
    for (std::int32_t i = 0; i < 7; ++i) BindNode(tree, plates[i], OnPlate, static_cast<std::uint64_t>(i));
    BindNode(tree, "imge", OnPicture, 0);
    BindNode(tree, "wi_c", OnWindowColours, 0);
    BindNode(tree, "i_wi", OnWindow, 0);
    BindNode(tree, "s_wi", OnFilledWindow, 0);
    BindNode(tree, "slif", OnDescription, 0);
    const char* names[4] = {"nam0", "nam1", "nam2", "nam3"};
    const char* levels[3] = {"lv_0", "lv_1", "lv_2"};
    const char* pointers[4] = {"te_0", "te_1", "te_2", "te_3"};
    for (std::int32_t c = 0; c < CUP_SELECT_CUPS; ++c) {
        BindNode(tree, names[c], OnName, static_cast<std::uint64_t>(c));
        BindNode(tree, pointers[c], OnPointer, static_cast<std::uint64_t>(c));
        if (c < 3) BindNode(tree, levels[c], OnLevel, static_cast<std::uint64_t>(c));
    }
    // Cups 0 and 2 have one mark, on bit 0; cups 1 and 3 have four, one for each of bits 0 to 3.
    BindMark(tree, "b_cp", 0, 0);
    const char* orvl[4] = {"or_0", "or_1", "or_2", "or_3"};
    const char* chlg[4] = {"ch_0", "ch_1", "ch_2", "ch_3"};
    for (std::int32_t d = 0; d < 4; ++d) BindMark(tree, orvl[d], 1, d);
    BindMark(tree, "u_cp", 2, 0);
    for (std::int32_t d = 0; d < 4; ++d) BindMark(tree, chlg[d], 3, d);
}

void CupSelect_DrawWindowFrame(int32_t x, int32_t y, int32_t w, int32_t h) {
    const ImageRecord* image = MainMenuDetail::LoadedImage(kFrameGroup, 0);
    if (image == nullptr) return;
    Gfx_CallList(g2dSetupList);
    Game::Put(Game::kRenderMode, 0x0F0A4000u);
    if (Image_LoadTexture(image) == 0) return;
    // The image holds four corner pieces side by side: top left, top right, bottom left, bottom
    // right. An image 64 wide gives pieces 16 wide, starting at columns 0, 16, 32 and 48.
    const std::int32_t m = image->width / 4;
    const std::int32_t f = image->height;
    constexpr std::int32_t kOne = 1 << 10;
    DrawFramePiece(x, y, m, f, 0, kOne, kOne);
    DrawFramePiece(x + w - m, y, m, f, m, kOne, kOne);
    DrawFramePiece(x, y + h - f, m, f, 2 * m, kOne, kOne);
    DrawFramePiece(x + w - m, y + h - f, m, f, 3 * m, kOne, kOne);
    // The edges stretch one column or row of the pieces beside them.
    DrawFramePiece(x + m, y, w - 2 * m, f, m, 0, kOne);
    DrawFramePiece(x + m, y + h - f, w - 2 * m, f, 3 * m, 0, kOne);
    DrawFramePiece(x, y + f, m, h - 2 * f, 2 * m, kOne, 0);
    DrawFramePiece(x + w - m, y + f, m, h - 2 * f, 3 * m, kOne, 0);
}

void CupSelect_Draw(void) {
    Screen_BeginFrame();
    const CupSelectState& s = S();
    const bool running = gCupWipe.state == CUP_WIPE_RUNNING;
    // While covered, the cup picture is the whole frame. In a running wipe of direction 0 the
    // tiles are drawn without the screen beneath them; any other wipe is laid over the finished
    // screen.
    if (gCupWipe.state == CUP_WIPE_COVERED) {
        if (s.cupPicture != nullptr) Gfx_DrawFullScreenImage(s.cupPicture);
    } else if (running && gCupWipe.direction == 0) {
        TileWipe_Draw(&gCupWipe, s.cupPicture);
    } else {
        if (s.background != nullptr) Gfx_DrawFullScreenImage(s.background);
        if (s.uiRoot != nullptr) UiNode_Draw(s.uiRoot);
        CaptionLib_Draw();
        Text_Begin();
        Text_SetFont(8, 0);
        Text_SetColor(0, 255, 255, 255);
        Text_End();
        // Comes after the layout nodes, so sparkles lie on top of their marks. When frozen, the
        // argument is 1.
        CupSparkle_StepAndDraw((s.flags & CUP_FLAG_FROZEN) != 0 ? 1 : 0);
        if (s.sceneRoot != nullptr) Obj_DrawTree(s.sceneRoot);
        if (running) TileWipe_Draw(&gCupWipe, s.cupPicture);
    }
    Screen_EndFrame();
}

} // extern "C"
