// Node lookup and the one-frame node effects of the academy's layouts.
//
//   1. node fields and drawing helpers
//   2. lookup and binding
//   3. requests
//   4. the callback

#include "game/fragments/academy_shared_library/AcademyNodeFx.h"

#include "../../graphics/DisplayWords.h"
#include "AcademyLibAccess.h"
#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/fragments/academy_shared_library/AcademyBackground.h"
#include "game/fragments/academy_shared_library/AcademyLibrary.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace AcademyLibDetail;
using Game::Put;

// Steps are in 1/1024 of a texel a pixel and origins in 1/32 of a texel, so one whole texel is
// 1024 in a step and 32 in an origin. This is why sizes are shifted left by 5 below, and why step
// products are shifted right by 5.
constexpr std::int32_t kOneTexel = 1024;
// One texel back for each pixel. A draw that uses it has to start its origin at the far edge of
// the picture, such as w << 5.
constexpr std::int32_t kBackwards = -1024;
// A label widens to its text in this many steps (one more when the division leaves a remainder).
constexpr std::int32_t kRevealSteps = 6;

// The one clip window: written by every kind-5 request, read by kind-9 requests after it.
struct ClipWindow {
    std::int16_t x0, y0, x1, y1;
};
// Kept between nodes and frames, and all zero until a reveal has drawn. The node that writes it
// must be drawn before the nodes clipped by it, or they use the window of the frame before.
ClipWindow sClipWindow = {};

// ---- 1. node fields and drawing helpers -------------------------------------------------------

AcademyNodeFx* RecordOf(const UiNode* node) {
    // The node's value carries the address of its record, which AcademyLib_BindFx hands over with
    // the callback. The record must therefore live as long as the node can call back.
    return reinterpret_cast<AcademyNodeFx*>(static_cast<std::uintptr_t>(node->value));
}

// Red is in the top byte: 0x11223344 is stored as 11, 22, 33, 44, whatever the host's byte order.
void StoreColour(std::uint8_t out[4], std::uint32_t rgba) {
    out[0] = static_cast<std::uint8_t>(rgba >> 24);
    out[1] = static_cast<std::uint8_t>(rgba >> 16);
    out[2] = static_cast<std::uint8_t>(rgba >> 8);
    out[3] = static_cast<std::uint8_t>(rgba);
}

std::uint64_t ColourWord(const std::uint8_t c[4]) {
    return Game::Rgba(c[0], c[1], c[2], c[3]);
}

// An image node's colour mode and colours. Another type is reported and written all the same, as
// far as its record reaches: a group's ends before these bytes.
void SetNodeColours(UiNode* node, std::uint8_t mode, std::uint32_t colour1, const std::uint32_t* colour2) {
    // A name that was not found leaves the record with a null node, and the tint calls pass it on
    // to here.
    if (node == nullptr) {
        return;
    }
    if (node->type != UI_NODE_IMAGE) {
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, __FILE__, __LINE__);
        if (node->type == UI_NODE_GROUP || node->type == UI_NODE_ROOT) {
            return;
        }
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(node);
    bytes[offsetof(UiImageNode, combine)] = mode;
    StoreColour(bytes + offsetof(UiImageNode, prim), colour1);
    // Without a second colour the node's environment colour stays as it was.
    if (colour2 != nullptr) {
        StoreColour(bytes + offsetof(UiImageNode, env), *colour2);
    }
}

// The colours go out after the list, so that nothing the list sets can replace them. While the
// list is not lifted, the colours are still written.
void TintedTexture(const std::uint8_t primitive[4], const std::uint8_t environment[4]) {
    CallLibraryList(gAcademyLibData.tintedTextureList);
    Put(kSetPrimColor, ColourWord(primitive));
    Put(kSetEnvColor, ColourWord(environment));
}

// Cuts to 16 bits before widening. A step of -1024 becomes 0xFC00; sign-extended, it would
// overwrite the other half of the word.
std::uint64_t Half(std::int32_t v) {
    return static_cast<std::uint16_t>(v);
}

// A texture rectangle with the axes exchanged (s runs down the screen, t across), clipped to the
// scissor and the screen like the plain ones; the origin moves with the part cut off.
void DrawFlippedRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t s,
                     std::int32_t t, std::int32_t dsdx, std::int32_t dtdy) {
    if (w <= 0 || h <= 0) {
        return;
    }
    ScreenRect rect;
    // The screen rectangle holds its last pixel, hence the - 1 here and the + 1 when the corner is
    // written.
    ScreenRect_Set(&rect, x, y, x + w - 1, y + h - 1);
    if (ScreenRect_ClipToScissor(&rect) == 0) {
        return;
    }
    // Corner keeps only 10 bits, so a negative edge would wrap round to the far side of the
    // screen.
    const std::int32_t left = std::max<std::int32_t>(rect.xMin, 0);
    const std::int32_t top = std::max<std::int32_t>(rect.yMin, 0);
    if (left > rect.xMax || top > rect.yMax) {
        return;
    }
    // Because the axes are exchanged, rows cut from the top move s and columns cut from the left
    // move t. With 3 rows cut at a step of 1024, s grows by 3 * 1024 >> 5 = 96, which is 3 texels.
    s += ((top - y) * dsdx) >> 5;
    t += ((left - x) * dtdy) >> 5;
    // The lower right corner goes in the command word and the upper left one in the second word.
    // The two half words with origin and steps must follow directly.
    Put(kTexRectFlip | Corner(rect.xMax + 1, rect.yMax + 1), Corner(left, top));
    Put(kRectHalf1, Half(s) << 16 | Half(t));
    Put(kRectHalf2, Half(dsdx) << 16 | Half(dtdy));
}

// The bar of kinds 4, 7 and 8: the picture's first column stretched from (x0, y0) to (x1, y1).
void DrawBar(const AcademyFxBar& bar, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
             std::int32_t t, std::int32_t dtdy) {
    if (bar.picture == nullptr) {
        return;
    }
    TintedTexture(bar.primitive, bar.environment);
    Image_LoadTexture(bar.picture);
    // The step of 0 across holds s on the first column, while t runs down by dtdy.
    Gfx_DrawTexRect(x0, y0, x1 - x0, y1 - y0, 0, t, 0, dtdy, 0);
}

void DrawOriented(const AcademyFxOriented& o, const UiNode* node, std::int32_t x, std::int32_t y) {
    const ImageRecord* picture = o.picture;
    // Sent before the picture is tested, so the list and colours go out even when there is nothing
    // to draw.
    TintedTexture(o.primitive, o.environment);
    if (picture == nullptr) {
        return;
    }
    Image_LoadTexture(picture);
    const std::int32_t w = picture->width, h = picture->height;
    switch (o.orientation) {
    case ACADEMY_ORIENT_PLAIN:
        Image_Draw(x, y, picture, 0, 0);
        break;
    // Width and height change places with the axes: a picture of 32 by 16 covers 16 by 32 pixels.
    case ACADEMY_ORIENT_TURNED:
        DrawFlippedRect(x, y, h, w, 0, 0, kOneTexel, kOneTexel);
        break;
    case ACADEMY_ORIENT_MIRRORED:
        Gfx_DrawTexRect(x, y, w, h, w << 5, 0, kBackwards, kOneTexel, 0);
        break;
    case ACADEMY_ORIENT_FLIPPED:
        Gfx_DrawTexRect(x, y, w, h, 0, h << 5, kOneTexel, kBackwards, 0);
        break;
    case ACADEMY_ORIENT_TURNED_BACK:
        DrawFlippedRect(x, y, h, w, w << 5, 0, kBackwards, kOneTexel);
        break;
    case ACADEMY_ORIENT_TURNED_MIRRORED:
        DrawFlippedRect(x, y, h, w, 0, h << 5, kOneTexel, kBackwards);
        break;
    // Covers the node's own size at one texel a pixel, so the picture is not scaled to fit.
    case ACADEMY_ORIENT_NODE_SIZE:
        Gfx_DrawTexRect(x, y, node->width, node->height, 0, 0, kOneTexel, kOneTexel, 0);
        break;
    default:
        break;
    }
}

void SetBar(AcademyNodeFx* rec, std::uint16_t kind, AcademyNodeFx* other, std::int16_t dx, std::int16_t dy,
            std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1, std::uint32_t primitive,
            std::uint32_t environment, const ImageRecord* picture) {
    // The three bar requests rely on this test and pass their record on unchecked.
    if (rec == nullptr) {
        return;
    }
    rec->kind = kind;
    AcademyFxBar& bar = rec->p.bar;
    bar.other = other;
    bar.dx = dx;
    bar.dy = dy;
    bar.x0 = x0;
    bar.y0 = y0;
    bar.x1 = x1;
    bar.y1 = y1;
    StoreColour(bar.primitive, primitive);
    StoreColour(bar.environment, environment);
    bar.picture = picture;
}

// The node placed at other's absolute position plus the offset.
void Follow(UiNode* node, const AcademyNodeFx& other, std::int32_t dx, std::int32_t dy,
            const std::int32_t draw[2]) {
    // A node's position is relative to the draw origin, so the origin is taken off again. With
    // other at 100, an offset of 10 and an origin of 30, x becomes 80 and the node lands on 110.
    // The other's position is this frame's only if its node was drawn earlier; otherwise it is the
    // one from its last callback.
    node->x = static_cast<std::int16_t>(other.absPos[0] + dx - draw[0]);
    node->y = static_cast<std::int16_t>(other.absPos[1] + dy - draw[1]);
}

void Bind(AcademyNodeFx* rec, UiNode* node) {
    rec->state = 0;
    switch (rec->kind) {
    // The picture is taken only here. AcademyLib_FxSetOriented does not set it, so a node meant
    // for that effect has to be bound with this kind.
    case ACADEMY_FX_ORIENTED:
        // The picture is drawn by the effect, not by the node.
        rec->p.oriented.picture = NodePicture(node);
        HideContent(node);
        break;
    // The swaying node keeps its content shown; the other kinds start hidden.
    case ACADEMY_FX_SWAY:
        rec->p.sway.counter = 0;
        break;
    default:
        HideContent(node);
        break;
    }
    // bindPos is absolute and homePos is relative to the draw origin. The sway and the reveal work
    // from these fixed positions and not from the node's moving one.
    rec->bindPos[0] = rec->absPos[0];
    rec->bindPos[1] = rec->absPos[1];
    rec->homePos[0] = node->x;
    rec->homePos[1] = node->y;
}

void Perform(AcademyNodeFx* rec, UiNode* node, const std::int32_t draw[2]) {
    // Read before the callback raises the state, so it is false on the first draw after binding
    // unless a reveal request has already set the state to 1.
    const bool started = rec->state > 0;
    switch (rec->kind) {
    case ACADEMY_FX_PLACE:
        node->x = static_cast<std::int16_t>(rec->p.place.x - draw[0]);
        node->y = static_cast<std::int16_t>(rec->p.place.y - draw[1]);
        break;
    case ACADEMY_FX_FOLLOW:
    case ACADEMY_FX_FOLLOW_FILL: {
        const AcademyFxFollow& f = rec->p.follow;
        if (f.other == nullptr) {
            break;
        }
        Follow(node, *f.other, f.dx, f.dy, draw);
        if (rec->kind == ACADEMY_FX_FOLLOW_FILL) {
            Gfx_CallList(g2dSetupList);
            // The offset is part of the size, so the fill grows as the node moves away: with dx 40
            // and rw 8 it is 48 wide, starting at the other's x plus rx.
            Gfx_FillRectRgba(f.other->absPos[0] + f.rx, f.other->absPos[1] + f.ry, f.dx + f.rw, f.dy + f.rh,
                             f.rgba[0], f.rgba[1], f.rgba[2], f.rgba[3]);
        }
        break;
    }
    case ACADEMY_FX_COLUMN:
    case ACADEMY_FX_BAR:
    case ACADEMY_FX_BAR_FLIPPED: {
        const AcademyFxBar& b = rec->p.bar;
        if (b.other == nullptr) {
            break;
        }
        const std::int32_t ox = b.other->absPos[0], oy = b.other->absPos[1];
        // This kind moves the node and measures both corners from the other. The two below leave
        // the node where it is and take the right edge from its own position: with other at 20,
        // this node at 90, x0 4 and x1 -2, the bar runs from 24 to 88.
        if (rec->kind == ACADEMY_FX_COLUMN) {
            Follow(node, *b.other, b.dx, b.dy, draw);
            DrawBar(b, ox + b.x0, oy + b.y0, ox + b.dx + b.x1, oy + b.dy + b.y1, 0, kOneTexel);
        } else if (rec->kind == ACADEMY_FX_BAR) {
            DrawBar(b, ox + b.x0, oy + b.y0, rec->absPos[0] + b.x1, oy + b.dy + b.y1, 0, kOneTexel);
        } else {
            // Upside down: t starts at row y1 and steps back, so y1 serves both as the lower edge
            // and as the starting row. For y1 16 the origin is 512.
            DrawBar(b, ox + b.x0, oy + b.y0, rec->absPos[0] + b.x1, oy + b.dy + b.y1, b.y1 << 5, kBackwards);
        }
        break;
    }
    case ACADEMY_FX_CLIP_WINDOW: {
        const AcademyFxClip& c = rec->p.clip;
        if (c.other == nullptr) {
            break;
        }
        Follow(node, *c.other, c.ox, c.oy, draw);
        if (!started) {
            break;
        }
        const std::int32_t ox = c.other->absPos[0], oy = c.other->absPos[1];
        // The left edge is fixed to the other, and the right edge moves with ox. With other at
        // 100, wx0 20 and wx1 0, the window is empty at ox 20 and runs from 120 to 130 at ox 30.
        sClipWindow = ClipWindow{static_cast<std::int16_t>(ox + c.wx0), static_cast<std::int16_t>(oy + c.wy0),
                                 static_cast<std::int16_t>(ox + c.ox + c.wx1),
                                 static_cast<std::int16_t>(oy + c.oy + c.wy1)};
        if (c.picture != nullptr) {
            CallLibraryList(gAcademyLibData.pictureList);
            Image_LoadTexture(c.picture);
            // The first column of the picture, stretched over the open part of the window.
            Gfx_DrawTexRect(sClipWindow.x0, sClipWindow.y0, sClipWindow.x1 - sClipWindow.x0,
                            sClipWindow.y1 - sClipWindow.y0, 0, 0, 0, kOneTexel, 0);
        }
        break;
    }
    case ACADEMY_FX_CLIP_TO_WINDOW:
        if (!started) {
            HideContent(node);
            break;
        }
        // The scissor is not put back afterwards by this effect, so it can also cut what is drawn
        // next.
        AcademyLib_SetScissor(sClipWindow.x0, sClipWindow.y0, sClipWindow.x1, sClipWindow.y1);
        break;
    case ACADEMY_FX_SWAY: {
        AcademyFxSway& s = rec->p.sway;
        Gfx_CallList(g2dSetupList);
        // The mask wraps the counter, and the 16-bit angle gives table indices from 0 to 4095.
        // With mask 63 and speed 1024, 64 frames make exactly one turn and the wrap does not show;
        // counter 16 gives angle 16384, index 1024, a quarter turn.
        const auto angle = static_cast<std::uint16_t>((s.counter & s.mask) * s.speed);
        // Measured from the bound position, so rounding does not add up from frame to frame.
        const float x =
            static_cast<float>(rec->homePos[0]) + static_cast<float>(s.amplitude) * gSineTable[angle >> 4];
        node->x = static_cast<std::int16_t>(static_cast<std::int32_t>(x));
        ++s.counter;
        break;
    }
    case ACADEMY_FX_ORIENTED:
        DrawOriented(rec->p.oriented, node, rec->absPos[0], rec->absPos[1]);
        break;
    default:
        break;
    }
}

} // namespace

namespace AcademyLibDetail {

void ResetNodeFx() {
    sClipWindow = ClipWindow{};
}

} // namespace AcademyLibDetail

extern "C" {

// ---- 2. lookup and binding ----------------------------------------------------------------------

UiNode* AcademyLib_FindNode(UiNode* root, uint32_t name) {
    return UiNode_FindByName(root, name);
}

void AcademyLib_BindFx(UiNode* root, uint32_t name, AcademyNodeFx* rec, int16_t kind) {
    if (rec == nullptr) {
        return;
    }
    UiNode* node = AcademyLib_FindNode(root, name);
    // Clears the state and any earlier request. The kind has to be in place before the callback is
    // set, because Bind chooses by it when the bound event comes.
    std::memset(rec, 0, sizeof *rec);
    rec->node = node;
    rec->kind = static_cast<std::uint16_t>(kind);
    UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(&AcademyLib_FxCallback),
                       reinterpret_cast<std::uintptr_t>(rec));
}

void AcademyLib_BindFxTint(UiNode* root, uint32_t name, AcademyNodeFx* rec, uint32_t rgba) {
    // With no effect bound, the node's content stays hidden on its first draw and is shown from
    // the second on.
    AcademyLib_BindFx(root, name, rec, ACADEMY_FX_NONE);
    if (rec != nullptr) {
        SetNodeColours(rec->node, 1, rgba, nullptr);
    }
}

void AcademyLib_BindFxGradient(UiNode* root, uint32_t name, AcademyNodeFx* rec, uint32_t rgba1,
                               uint32_t rgba2) {
    AcademyLib_BindFx(root, name, rec, ACADEMY_FX_NONE);
    if (rec != nullptr) {
        SetNodeColours(rec->node, 2, rgba1, &rgba2);
    }
}

// ---- 3. requests --------------------------------------------------------------------------------

void AcademyLib_FxSetImage(AcademyNodeFx* rec, AcademyNodeFx* other, int16_t dx, int16_t dy, int16_t x0,
                           int16_t y0, int16_t x1, int16_t y1, uint32_t primitive, uint32_t environment,
                           const ImageRecord* picture) {
    SetBar(rec, ACADEMY_FX_BAR, other, dx, dy, x0, y0, x1, y1, primitive, environment, picture);
}

void AcademyLib_FxSetTexRect(AcademyNodeFx* rec, AcademyNodeFx* other, int16_t dx, int16_t dy, int16_t x0,
                             int16_t y0, int16_t x1, int16_t y1, uint32_t primitive, uint32_t environment,
                             const ImageRecord* picture) {
    SetBar(rec, ACADEMY_FX_COLUMN, other, dx, dy, x0, y0, x1, y1, primitive, environment, picture);
}

void AcademyLib_FxSetImageMirror(AcademyNodeFx* rec, AcademyNodeFx* other, int16_t dx, int16_t dy, int16_t x0,
                                 int16_t y0, int16_t x1, int16_t y1, uint32_t primitive, uint32_t environment,
                                 const ImageRecord* picture) {
    SetBar(rec, ACADEMY_FX_BAR_FLIPPED, other, dx, dy, x0, y0, x1, y1, primitive, environment, picture);
}

void AcademyLib_FxSetOriented(AcademyNodeFx* rec, uint32_t primitive, uint32_t environment,
                              int16_t orientation) {
    if (rec == nullptr) {
        return;
    }
    rec->kind = ACADEMY_FX_ORIENTED;
    StoreColour(rec->p.oriented.primitive, primitive);
    StoreColour(rec->p.oriented.environment, environment);
    rec->p.oriented.orientation = static_cast<std::uint16_t>(orientation);
}

void AcademyLib_FxRevealText(AcademyNodeFx* rec, AcademyNodeFx* other, UiNode* textNode,
                             const ImageRecord* picture) {
    if (rec == nullptr) {
        return;
    }
    // Set on each call, since the callback clears the kind after every event it handles. The
    // reveal moves on only while the caller repeats the request each frame.
    rec->kind = ACADEMY_FX_CLIP_WINDOW;
    AcademyFxClip& c = rec->p.clip;
    // The first request measures the text and sets up the window; later ones only widen it. It
    // must come after the binding and before the node's first draw, because that draw also raises
    // the state and the measuring would be skipped.
    if (rec->state == 0) {
        const std::int32_t left = Image_GetWidth(NodePicture(other != nullptr ? other->node : nullptr));
        const char* text = nullptr;
        std::int32_t font = 0;
        if (textNode != nullptr && textNode->type == UI_NODE_TEXT) {
            const auto* label = reinterpret_cast<const UiTextNode*>(textNode);
            text = Message_Get(label->group, label->index);
            font = label->fontId;
        }
        // Passed through "%s" so that a percent sign in the message is not taken as a format.
        const std::int32_t target = left + Text_MeasureF(font, 0, "%s", text != nullptr ? text : "");
        c.target = static_cast<std::int16_t>(target);
        c.ox = static_cast<std::int16_t>(left);
        c.oy = 0;
        // At least a pixel a step: a text narrower than the step count would never be reached.
        c.step = static_cast<std::int16_t>(std::max((target - left) / kRevealSteps, 1));
        // The window starts at the right edge of the other's picture and has no width yet, as ox
        // equals wx0.
        c.wx0 = static_cast<std::int16_t>(left);
        c.wy0 = 0;
        c.wx1 = 0;
        c.wy1 = static_cast<std::int16_t>(Image_GetHeight(picture));
        c.picture = picture;
        c.other = other;
        // Lets the next draw write the window at once, without waiting a frame.
        rec->state = 1;
        // Hidden for this frame; the next request shows the text again.
        if (textNode != nullptr) {
            HideContent(textNode);
        }
        return;
    }
    if (textNode != nullptr) {
        ShowContent(textNode);
    }
    // The last step is cut to the target. With left 16 and a text of 50, the target is 66 and the
    // step 8: six steps reach 64 and a seventh ends on 66.
    if (c.ox < c.target) {
        c.ox = static_cast<std::int16_t>(std::min<std::int32_t>(c.ox + c.step, c.target));
    }
    // Half of the growth goes to the left. If other was bound at 100 and this node at 116, ox 16
    // gives no shift and ox 36 gives 10, so each end has moved out by 10 pixels.
    if (other != nullptr && other->node != nullptr) {
        // The label stays centred on where it was bound.
        other->node->x =
            static_cast<std::int16_t>(other->homePos[0] - (c.ox + other->bindPos[0] - rec->bindPos[0]) / 2);
    }
}

// ---- 4. the callback ----------------------------------------------------------------------------

void AcademyLib_FxCallback(int32_t event, UiNode* node) {
    if (node == nullptr) {
        return;
    }
    AcademyNodeFx* rec = RecordOf(node);
    // Other events return before the kind is cleared, so a waiting request is kept for the next
    // draw.
    if (rec == nullptr || (event != UI_EVENT_BOUND && event != UI_EVENT_DRAW)) {
        return;
    }
    std::int32_t draw[2];
    UiNode_GetDrawPos(draw);
    // Taken before the effect runs. If the effect moves this node, its followers see the new
    // position only after the node's next callback.
    rec->absPos[0] = static_cast<std::int16_t>(node->x + draw[0]);
    rec->absPos[1] = static_cast<std::int16_t>(node->y + draw[1]);
    if (event == UI_EVENT_BOUND) {
        Bind(rec, node);
    } else {
        // From the second draw on, content hidden at binding is shown, once the effect has had a
        // frame to place the node. An oriented node stays hidden because its effect draws the
        // picture, and the sway does not change what is shown.
        if (rec->state > 0 && rec->kind != ACADEMY_FX_SWAY && rec->kind != ACADEMY_FX_ORIENTED) {
            ShowContent(node);
        }
        Perform(rec, node, draw);
        // Raised after Perform, so that the first draw still counts as not started.
        if (rec->state == 0) {
            rec->state = 1;
        }
    }
    // A request lasts for one event. The kind given at binding is used up by the bound event, so
    // each frame's effect has to be requested again before the draw.
    rec->kind = ACADEMY_FX_NONE;
}

} // extern "C"
