// The castle's frame: the background tinted by the cursor's place, the area's node tree with the
// castle's callbacks on icons, badges, markers and hints, the panels in their order, the caption,
// and over everything the announcement's blot and window.
//
//   1. data and helpers / 2. tint, blink, tinted images / 3. node callbacks / 4. panels /
//   5. the cup format's hints / 6. the frame

#include "CastleInternal.h"

#include "../../graphics/DisplayWords.h"

#include "game/audio/SoundCues.h"
#include "game/core/GameMath.h"
#include "game/core/RenderTargets.h"
#include "game/core/Screens.h"
#include "game/fragments/caption_library/CaptionLib.h"
#include "game/graphics/Images.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"
#include "game/graphics/TexturedRects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Game::Castle;

extern "C" {
// Draws one frame of the castle from gCastleState, gCastleSlots and gCastlePanels, with
// gCastleDrawValues carrying the blink and marker counters from one frame to the next.
// Castle_GetNodeCallback hands out the callbacks for the area's node tree; their bound event
// stores home positions and the colour node, which later draw events read. Castle_DrawArea fixes
// the order from back to front: background, tree, cup hints, panels, caption, blot, event window.
// Drawing also has side effects: the badge and marker callbacks advance the counters and play
// cues, so a skipped frame holds the animation still.
CastleDrawValues gCastleDrawValues;
}

namespace {

constexpr const char* kIconFile = "game/src/fragments/warden_castle/fragment21_140700";
constexpr std::int32_t kFrameGroup = 75;
constexpr std::int32_t kPatternGroup = 133;
constexpr std::int32_t kPanelFont = 8;
constexpr std::int32_t kArgSlot = 35;
constexpr std::int32_t kOneTexel = 1024;
constexpr std::int32_t kPingCue = 1;
constexpr std::int32_t kFlashCue = 271;

CastleDrawValues& V() {
    return gCastleDrawValues;
}

// Rounds first and clamps after, so 254.6 becomes 255, and a product above the range, such as
// colour 200 times 1.5, stops at 255 instead of wrapping round in the byte.
std::uint8_t Scale255(float v) {
    return static_cast<std::uint8_t>(std::clamp<long>(std::lround(v), 0, 255));
}

// The pipe sync comes first because the colour registers must not change while earlier primitives
// are still being drawn with them. Both arrays must hold four bytes in the order red, green, blue,
// alpha.
void PrimEnv(const std::uint8_t* prim, const std::uint8_t* env) {
    Game::Put(Game::kPipeSync, 0);
    Game::Put(0xFA0000FFu, Game::Rgba(prim[0], prim[1], prim[2], prim[3]));
    Game::Put(0xFB000000u, Game::Rgba(env[0], env[1], env[2], env[3]));
}

void RunSetupList() {
    Gfx_CallList(V().setupList);
}

struct Tint {
    std::uint8_t prim[4];
    std::uint8_t env[4];
};

// Gives the background and the icons the same tint. Castle_GetAreaTint writes eight bytes, the
// first four for prim and the last four for env. Without an area table the base is -1, which gives
// opaque black. In the cup format the application may replace the cursor by another index; the
// cursor itself is its default answer.
Tint CursorTint() {
    Tint t{};
    const CastleAreaTable* table = gCastleState.areaTable;
    std::uint8_t colours[8];
    const std::int32_t index = CupMode() ? Game::Ask(&GameApplication::Enh_WdcCupTintIndex, static_cast<std::int32_t>(gCastleState.cursor),
                                                     static_cast<std::int32_t>(gCastleState.cursor))
                                         : gCastleState.cursor;
    Castle_GetAreaTint(index, table != nullptr ? table->count : 0, table != nullptr ? table->tintBase : -1,
                       colours);
    std::memcpy(t.prim, colours, 4);
    std::memcpy(t.env, colours + 4, 4);
    return t;
}

// Guards the casts below: a callback may treat its node as an image or text node only after this
// returned true. A mismatch is reported and the callback then leaves the node alone.
bool IsType(const UiNode* node, std::int32_t type, std::int32_t line) {
    if (node->type == type) {
        return true;
    }
    UiNode_ReportTypeMismatch(node, type, kIconFile, line);
    return false;
}

// Clearing the active bit also cuts the node off from later draw events, so a callback that hides
// its node here depends on WakeNodes to be asked again in the next frame.
void Show(UiNode* node, bool shown) {
    if (shown) {
        node->flags |= UI_NODE_ACTIVE;
    } else {
        node->flags &= static_cast<std::uint16_t>(~UI_NODE_ACTIVE);
    }
}

// For nodes whose callback draws the picture itself; without this the library would draw the
// node's own image as well.
void HideOwnDrawing(UiNode* node) {
    node->flags &= static_cast<std::uint16_t>(~UI_NODE_SHOWN);
}

// ---- 3. Node callbacks --------------------------------------------------------------------------

void MarkersCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) {
        Show(node, gCastleState.showMarkers != 0);
    }
}

void JumpHintCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_DRAW) {
        Show(node, gCastleState.jumped != 0);
    }
}

// Castle_GetAreaTint reads its colours from the node remembered here, so the pointer has to be
// bound before a tint other than black can come out.
void ColourNodeCallback(int32_t event, UiNode* node) {
    if (event == UI_EVENT_BOUND) {
        gCastleState.colourNode = node;
    }
}

// The angle belongs to the caller and moves on by 256 per call, wrapping to 0 after 256 calls.
// Squaring the sine keeps the result between 0 and 255 and gives two pulses per turn, one every
// 128 calls. Nodes that share an angle also share its speed: two of them advance it twice a frame.
std::uint8_t BlinkAlpha(std::uint16_t& angle) {
    const float s = Math_SinS(angle);
    angle = static_cast<std::uint16_t>(angle + 256);
    return Scale255(255.0f * s * s);
}

void BlinkImageCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || !IsType(node, UI_NODE_IMAGE, __LINE__)) {
        return;
    }
    auto* image = reinterpret_cast<UiImageNode*>(node);
    const std::uint8_t a = BlinkAlpha(V().blinkA);
    image->prim[3] = a;
    image->env[3] = a;
}

void BlinkTextCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || !IsType(node, UI_NODE_TEXT, __LINE__)) {
        return;
    }
    auto* text = reinterpret_cast<UiTextNode*>(node);
    const std::uint8_t a = BlinkAlpha(V().blinkB);
    text->colour1[3] = a;
    text->colour2[3] = a;
}

// Draws the leader's icon in the cursor's tint in place of the node's own image. The node's
// picture stays the fallback when the table does not supply icons or the node's value lies outside
// the current area.
void IconCallback(int32_t event, UiNode* node) {
    if (event != UI_EVENT_DRAW || !IsType(node, UI_NODE_IMAGE, __LINE__)) {
        return;
    }
    HideOwnDrawing(node);
    const auto i = static_cast<std::int32_t>(node->value);
    const CastleLeader* leader = LeaderAt(i);
    const CastleAreaTable* table = gCastleState.areaTable;
    const auto* own = reinterpret_cast<const UiImageNode*>(node);
    const ImageRecord* picture = Image_Get(own->group, own->index);
    if (table != nullptr && table->iconsFromTable != 0 && leader != nullptr) {
        // LeaderAt has already bounded i by the area's count, so the slot may be read here. A lit
        // leader with a negative litIcon keeps the plain icon.
        const bool lit = gCastleSlots[i].lit != 0 && leader->litIcon >= 0;
        picture = lit ? Image_Get(table->litIconGroup, leader->litIcon) : Image_Get(table->iconGroup, leader->icon);
    }
    RunSetupList();
    const Tint tint = CursorTint();
    PrimEnv(tint.prim, tint.env);
    std::int32_t pos[2];
    UiNode_GetDrawPos(pos);
    Image_Draw(pos[0] + node->x, pos[1] + node->y, picture, 0, 0);
}

// The cursor's leader, or in the cup format every leader of the cursor's cup.
bool InCursorCup(std::int32_t i) {
    if (i == gCastleState.cursor) {
        return true;
    }
    const CastleLeader* leader = LeaderAt(i);
    const CastleLeader* cursor = CursorLeader();
    return CupMode() && leader != nullptr && cursor != nullptr &&
           Game::Ask(&GameApplication::Enh_WdcCupSameCup, 0, std::int32_t{cursor->room}, std::int32_t{leader->room}) != 0;
}

// The node's value packs two numbers: the low byte is the leader and bit 8 picks one of the
// leader's two badge positions. Value 0x103, for example, is leader 3, second badge. The mask
// rules out a negative leader, so the upper bound is the one check needed.
void BadgeCallback(int32_t event, UiNode* node) {
    if (!IsType(node, UI_NODE_IMAGE, __LINE__)) {
        return;
    }
    CastleState& s = gCastleState;
    const auto i = static_cast<std::int32_t>(node->value & 0xFF);
    const auto k = static_cast<std::int32_t>((node->value >> 8) & 1);
    auto* image = reinterpret_cast<UiImageNode*>(node);
    if (i >= CASTLE_MAX_LEADERS) {
        return;
    }
    CastleLeaderSlot& slot = gCastleSlots[i];
    if (event == UI_EVENT_BOUND) {
        image->combine = static_cast<std::uint8_t>((image->combine & 0xF0) | 2);
        slot.badgeHome[k][0] = node->x;
        slot.badgeHome[k][1] = node->y;
        HideOwnDrawing(node);
        return;
    }
    // Work on copies, because the blink alpha is written into first below and must not stay behind
    // in the node. A text node bound to the slot overrides the image's own two colours.
    std::uint8_t first[4] = {image->prim[0], image->prim[1], image->prim[2], image->prim[3]};
    std::uint8_t second[4] = {image->env[0], image->env[1], image->env[2], image->env[3]};
    if (slot.colourNode != nullptr && slot.colourNode->type == UI_NODE_TEXT) {
        const auto* colours = reinterpret_cast<const UiTextNode*>(slot.colourNode);
        std::memcpy(first, colours->colour1, 4);
        std::memcpy(second, colours->colour2, 4);
    }
    const CastleAreaTable* table = s.areaTable;
    const std::int32_t mode = table != nullptr ? table->badgeMode : 0;
    const CastleDrawValues& v = V();
    bool draw = false;
    float phase = 1.0f;
    std::int32_t flash = 0;
    // Sets both phase and flash. Where it is not called, phase stays 1 and flash stays 0, which
    // means a steady badge without sound.
    const auto blink = [&](const std::int32_t* times, std::int32_t t) {
        phase = Castle_BlinkPhase(static_cast<std::uint32_t>(t), times[0], times[1], times[2], times[3], &flash);
    };
    // Mode 2 blinks every lit badge, each leader 10 ticks after the one before, so leader 3 runs
    // 30 ticks behind leader 0. Mode 1 shows the cursor's badge even when it is not lit. In the
    // remaining mode a badge must be lit to appear, and blinks if it belongs to the cursor.
    if (mode == 2) {
        draw = slot.lit != 0;
        if (draw) {
            blink(v.litTimes, v.blinkClock - 10 * i);
        }
    } else if (mode == 1) {
        if (InCursorCup(i)) {
            draw = true;
            blink(v.cursorTimes, v.blinkClock);
        } else {
            draw = slot.lit != 0;
        }
    } else {
        draw = slot.lit != 0;
        if (draw && InCursorCup(i)) {
            blink(v.cursorTimes, v.blinkClock);
        }
        // Counts the flashes seen during the pause, up to four, and sounds the ping on the second.
        // The count lives in gCastleState, so badges that flash in the same frame add to it
        // separately.
        if (s.pauseTimer > 0 && flash != 0 && s.pingCount < 4) {
            ++s.pingCount;
            if (s.pingCount == 2) {
                Sound_PlayCue(kPingCue);
            }
        }
    }
    if (draw) {
        // The blink goes into the alpha of first, which is passed as the env colour:
        // Castle_DrawTintedImage takes env before prim.
        first[3] = Scale255(255.0f * phase);
        Castle_DrawTintedImage(slot.badgeHome[k][0], slot.badgeHome[k][1], Image_Get(image->group, image->index), first,
                               second, table != nullptr ? table->badgeScaled : 0, 1.0f);
        if (flash != 0 && s.pauseTimer > 0) {
            Sound_PlayCue(kFlashCue);
        }
    }
    // One clock serves all badges and is advanced from leader 0 alone, so the speed does not
    // depend on the number of leaders. While the castle is frozen the blink stands still.
    if (i == 0 && s.frozen == 0) {
        ++V().blinkClock;
    }
}

// Binding records the home position, and later events place the node relative to it. Adding the
// sway to the node's current x instead would make the marker drift.
void MarkerCallback(int32_t event, UiNode* node) {
    if (!IsType(node, UI_NODE_IMAGE, __LINE__)) {
        return;
    }
    CastleState& s = gCastleState;
    const auto i = static_cast<std::int32_t>(node->value);
    if (i < 0 || i >= CASTLE_MAX_LEADERS) {
        return;
    }
    CastleLeaderSlot& slot = gCastleSlots[i];
    auto* image = reinterpret_cast<UiImageNode*>(node);
    if (event == UI_EVENT_BOUND) {
        image->combine = 0x21;
        slot.markerHome[0] = node->x;
        slot.markerHome[1] = node->y;
        return;
    }
    const bool shown = s.inputLive != 0 && InCursorCup(i);
    Show(node, shown);
    if (shown) {
        const std::int16_t phase = V().markerPhase;
        // A triangle wave over 12 steps: phase 4 moves the marker 4 to the right, phase 6 the full
        // 6, phase 9 back to 3.
        node->x = static_cast<std::int16_t>(slot.markerHome[0] + (phase < 6 ? phase : 12 - phase));
        node->y = slot.markerHome[1];
    }
    // The phase is shared and advanced by marker 0. This runs even when marker 0 is hidden, since
    // WakeNodes makes its node active again before the tree is drawn.
    if (i == 0 && s.frozen == 0) {
        V().markerPhase = static_cast<std::int16_t>((V().markerPhase + 1) % 12);
    }
}

// ---- 4. Panels ----------------------------------------------------------------------------------

void PrintText(std::int32_t x, std::int32_t y, std::int32_t group, std::int32_t index, std::int32_t alpha) {
    if (index < 0 || alpha <= 0) {
        return;
    }
    char buffer[256];
    if (Message_Expand(buffer, sizeof buffer, group, index) == nullptr) {
        return;
    }
    Text_SetColor(255, 255, 255, static_cast<std::uint8_t>(std::min(alpha, 255)));
    Text_DrawAligned(x, y, 1, buffer);
}

void DrawPicture(std::int32_t x, std::int32_t y, void* picture, std::int32_t alpha) {
    if (picture == nullptr || alpha <= 0) {
        return;
    }
    const std::uint8_t colour[4] = {255, 255, 255, static_cast<std::uint8_t>(std::min(alpha, 255))};
    PrimEnv(colour, colour);
    Image_Draw(x, y, static_cast<const ImageRecord*>(picture), 0, 0);
}

// Draws the old and the new content over each other while a panel's content fades. A part that is
// the same in both stays at 255, so it does not flicker. Otherwise the old one gets p.alpha and
// the new one the rest: alpha 180 gives 180 and 75. With no fade running alpha is 255, and the new
// fields, which may be unset, are not drawn.
void DrawContents(const CastlePanel& p) {
    const CastlePanelManager& m = gCastlePanelManager;
    const std::int32_t x0 = p.x + p.offsetX;
    const std::int32_t y0 = p.y + p.offsetY;
    const std::int32_t pa = p.picture == p.newPicture ? 255 : p.alpha;
    const std::int32_t ma = p.text == p.newText ? 255 : p.alpha;
    const std::int32_t m2 = p.text2 == p.newText2 ? 255 : p.alpha;
    Gfx_CallList(gTexRectSetupList);
    if (p.style == 0) {
        DrawPicture(x0 + m.picturePos[0], y0 + m.picturePos[1], p.picture, pa);
    } else {
        for (int k = 0; k < 3; ++k) {
            DrawPicture(x0 + m.picturePanelPicturePos[k][0], y0 + m.picturePanelPicturePos[k][1], p.pictures[k], 255);
        }
        DrawPicture(x0 + m.picturePanelExtraPos[0], y0 + m.picturePanelExtraPos[1], p.extraPicture, 255);
    }
    if (pa <= 254) {
        DrawPicture(x0 + m.picturePos[0], y0 + m.picturePos[1], p.newPicture, 255 - pa);
    }
    // The argument string has to be in its slot before PrintText expands a message that may refer
    // to it.
    if (p.argText != -1) {
        Message_SetArgString(kArgSlot, Message_Get(kMessages, p.argText));
    }
    Text_Begin();
    Text_SetFont(kPanelFont, 0);
    // The middle between the name position and the panel's right edge: with width 300 and name
    // position 60 this is 60 + 240 / 2 = 180. It follows the width while the panel is being
    // resized.
    const std::int32_t nameX = x0 + m.nameTextPos[0] + (p.width - m.nameTextPos[0]) / 2;
    if (p.style == 0) {
        PrintText(nameX, y0 + m.nameTextPos[1], p.textGroup, p.text, ma);
        PrintText(x0 + m.secondTextPos[0], y0 + m.secondTextPos[1], kNameMessages, p.text2, m2);
    } else {
        PrintText(x0 + p.width / 2, y0 + m.picturePanelTextPos[1], p.textGroup, p.text, ma);
        if (m2 <= 254) {
            PrintText(x0 + m.secondTextPos[0], y0 + m.secondTextPos[1], kNameMessages, p.newText2, 255 - m2);
        }
    }
    if (ma <= 254) {
        PrintText(nameX, y0 + m.nameTextPos[1], p.newTextGroup, p.newText, 255 - ma);
    }
    if (p.style == 0 && m2 <= 254) {
        PrintText(x0 + m.secondTextPos[0], y0 + m.secondTextPos[1], kNameMessages, p.newText2, 255 - m2);
    }
    Text_End();
}

// A piece of the frame image: column or row stretched when w or h exceeds the piece.
void DrawPiece(const ImageRecord* image, std::int32_t piece, std::int32_t m, std::int32_t x, std::int32_t y,
               std::int32_t w, std::int32_t h, bool column, bool row) {
    // Drops the edge pieces of a panel too small to have any length between its corners.
    if (w <= 0 || h <= 0) {
        return;
    }
    // The texture start counts in 1/32 of a texel and the step in 1/1024, so piece 2 of width 8
    // starts at 512, texel 16. A step of 0 repeats one column or row over the whole length. The
    // frame texture must already be loaded.
    Gfx_DrawTexRect(x, y, w, h, piece * m * 32, 0, column ? 0 : kOneTexel, row ? 0 : kOneTexel, 0);
    (void)image;
}

// ---- 5. The cup format's button hints -----------------------------------------------------------

constexpr std::int32_t kHintImageGroup = 51;
constexpr std::int32_t kHintMessageGroup = 49;
constexpr std::int32_t kHintImageX = 324;
constexpr std::int32_t kHintTextX = 352;

// One hint: a picture of the hint group and a line of the hint messages beside it, drawn by the UI
// library's own handlers on nodes that live only for the call. The text is left-aligned in the
// panels' white font.
void DrawHint(std::int32_t image, std::int32_t text, std::int32_t y) {
    UiImageNode picture{};
    picture.node.type = UI_NODE_IMAGE;
    picture.group = kHintImageGroup;
    picture.index = static_cast<std::uint16_t>(image);
    UiNode_DrawImageNode(&picture, kHintImageX, y);
    UiTextNode line{};
    line.node.type = UI_NODE_TEXT;
    line.fontId = kPanelFont;
    line.align = 2;
    std::memset(line.colour1, 255, 4);
    std::memset(line.colour2, 255, 4);
    line.group = kHintMessageGroup;
    line.index = static_cast<std::uint16_t>(text);
    UiNode_DrawTextNode(&line, kHintTextX, y);
}

void DrawCupHints() {
    // The hints name their pictures by index within this group, so it has to be loaded before the
    // first DrawHint.
    Image_LoadGroup(kHintImageGroup);
    if (gCastleState.area == 2) {
        DrawHint(4, 40, 278);
        DrawHint(5, 38, 304);
    } else {
        DrawHint(6, 25, 393);
    }
}

} // namespace

namespace Game::Castle {

void WakeNodes(UiNode* tree, const UiNodeCallback* callbacks, std::int32_t count) {
    UiNode* first = tree != nullptr ? tree->firstChild : nullptr;
    // The children form a ring, so the walk ends on coming back to the first one; a null next ends
    // it too. The callback of the root itself is not tested.
    for (UiNode* child = first; child != nullptr; child = child->next != first ? child->next : nullptr) {
        if (std::find(callbacks, callbacks + count, child->callback) != callbacks + count) {
            child->flags |= UI_NODE_ACTIVE;
        }
        WakeNodes(child, callbacks, count);
    }
}

} // namespace Game::Castle

extern "C" {

// ---- 2. Tint, blink, tinted images --------------------------------------------------------------

void Castle_GetAreaTint(int32_t position, int32_t count, int32_t base, uint8_t* out) {
    // Fades the colour node's two colours from black at the tint base to full at the last leader.
    // With count 8 and base 3 the divisor is 4, so position 5 gets half: 200 becomes 100.
    // Positions before the base are held at black, and a negative base or a missing colour node
    // also gives black. Alpha stays 255 throughout.
    const UiNode* node = gCastleState.colourNode;
    std::memset(out, 0, 8);
    out[3] = out[7] = 255;
    if (node == nullptr || node->type != UI_NODE_TEXT) {
        return;
    }
    float d = 0.0f;
    if (base >= 0) {
        const std::int32_t divisor = count - base - 1;
        // A tint base on the last leader has no range to fade over: full colour.
        d = divisor != 0 ? static_cast<float>(position - base) / static_cast<float>(divisor) : 1.0f;
        d = std::max(d, 0.0f);
    }
    const auto* text = reinterpret_cast<const UiTextNode*>(node);
    for (int c = 0; c < 3; ++c) {
        out[c] = Scale255(text->colour1[c] * d);
        out[4 + c] = Scale255(text->colour2[c] * d);
    }
}

float Castle_BlinkPhase(uint32_t t, int32_t rise, int32_t hold, int32_t fall, int32_t off, int32_t* flash) {
    *flash = 0;
    // One period is rise, hold, fall, off. With 10, 5, 10, 5, tick 35 is step 5 and gives 0.5,
    // step 17 gives 0.8, and steps from 25 on give 0. The flash is reported on the first hold
    // step, so a hold of 0 gives none. A zero rise or fall is skipped by its comparison and is not
    // divided by. If the times add up to 0 the result is 0, which makes the image fully
    // transparent.
    const std::int32_t period = rise + hold + fall + off;
    if (period <= 0) {
        return 0.0f;
    }
    const auto g = static_cast<std::int32_t>(t % static_cast<std::uint32_t>(period));
    if (g < rise) {
        return static_cast<float>(g) / static_cast<float>(rise);
    }
    if (g < rise + hold) {
        *flash = g == rise ? 1 : 0;
        return 1.0f;
    }
    if (g < rise + hold + fall) {
        return 1.0f - static_cast<float>(g - rise - hold) / static_cast<float>(fall);
    }
    return 0.0f;
}

void Castle_DrawTintedImage(int32_t x, int32_t y, const ImageRecord* image, const uint8_t* env, const uint8_t* prim,
                            int32_t scaled, float scale) {
    if (scale <= 0.0f || image == nullptr) {
        return;
    }
    Gfx_CallList(gTexRectSetupList);
    PrimEnv(prim, env);
    if (scaled == 0) {
        Image_Draw(x, y, image, 0, 0);
        return;
    }
    const std::int32_t w = Image_GetWidth(image);
    const std::int32_t h = Image_GetHeight(image);
    // Scales about the image's centre: width 40 at 1.5 becomes 60 and starts 10 further left,
    // while the texture step drops from 1024 to 683 so that the same 40 texels fill it.
    const auto sw = static_cast<std::int32_t>(std::lround(w * scale));
    const auto sh = static_cast<std::int32_t>(std::lround(h * scale));
    const auto step = static_cast<std::int32_t>(std::lround(kOneTexel / scale));
    if (Image_LoadTexture(image) != 0) {
        Gfx_DrawTexRect(x + (w - sw) / 2, y + (h - sh) / 2, sw, sh, 0, 0, step, step, 0);
    }
}

void Castle_DrawFrame9(int32_t x, int32_t y, int32_t w, int32_t h) {
    const ImageRecord* image = Image_Get(kFrameGroup, 0);
    if (h <= 0 || image == nullptr || Image_LoadTexture(image) == 0) {
        return;
    }
    // The image holds four pieces side by side: 0 top left, 1 top right, 2 bottom left, 3 bottom
    // right. The edges are stretched from these corners: top from 1, left from 2, bottom and right
    // from 3. The middle is left open for the pattern drawn before.
    const std::int32_t m = Image_GetWidth(image) / 4;
    const std::int32_t f = Image_GetHeight(image);
    DrawPiece(image, 0, m, x, y, m, f, false, false);
    DrawPiece(image, 1, m, x + m, y, w - 2 * m, f, true, false);
    DrawPiece(image, 1, m, x + w - m, y, m, f, false, false);
    DrawPiece(image, 2, m, x, y + f, m, h - 2 * f, false, true);
    DrawPiece(image, 2, m, x, y + h - f, m, f, false, false);
    DrawPiece(image, 3, m, x + m, y + h - f, w - 2 * m, f, true, false);
    DrawPiece(image, 3, m, x + w - m, y + h - f, m, f, false, false);
    DrawPiece(image, 3, m, x + w - m, y + f, m, h - 2 * f, false, true);
}

void Castle_DrawPanelFrame(const CastlePanel* p, int32_t w, int32_t h) {
    const std::int32_t x = p->x + p->offsetX;
    const std::int32_t y = p->y + p->offsetY;
    if (w <= 0 || h <= 0) {
        return;
    }
    const ImageRecord* pattern = Image_Get(kPatternGroup, 0);
    Gfx_CallList(gTexRectSetupList);
    PrimEnv(p->colour, p->colour);
    if (pattern != nullptr && Image_LoadTexture(pattern) != 0) {
        const std::int32_t pw = std::max(Image_GetWidth(pattern), 1);
        const std::int32_t ph = std::max(Image_GetHeight(pattern), 1);
        // The pattern is stretched once over the area: 32 texels over 256 pixels is a step of 128,
        // an eighth of a texel per pixel. If the area begins 40 pixels off the left edge, the
        // start moves in by 40 * 128 / 32 = 160, which is 5 texels, and the width shrinks by the
        // same 40.
        const std::int32_t dsdx = pw * kOneTexel / w;
        const std::int32_t dtdy = ph * kOneTexel / h;
        // Texture start moved in by what lies off the left or top edge.
        const std::int32_t s = x + 8 < 0 ? -(x + 8) * dsdx / 32 : 0;
        const std::int32_t t = y + 8 < 0 ? -(y + 8) * dtdy / 32 : 0;
        Gfx_DrawTexRect(std::max(x + 8, 0), std::max(y + 8, 0), w - std::max(-(x + 8), 0), h - std::max(-(y + 8), 0), s,
                        t, dsdx, dtdy, 0);
    }
    // The pattern carries the panel's colour and the frame stays white, drawn second so that it
    // covers the pattern's rim.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    PrimEnv(white, white);
    Castle_DrawFrame9(x, y, p->width, p->height);
}

void Castle_DrawPanels(void) {
    const CastlePanel* order[CASTLE_PANELS];
    std::int32_t n = 0;
    for (const CastlePanel& p : gCastlePanels) {
        if (p.group != CASTLE_PANEL_FREE && p.state != CASTLE_PANEL_HIDDEN) {
            order[n++] = &p;
        }
    }
    // Lower orders are drawn first and end up underneath; equal orders keep their place in the
    // pool.
    std::stable_sort(order, order + n, [](const CastlePanel* a, const CastlePanel* b) { return a->order < b->order; });
    const CastlePanelManager& m = gCastlePanelManager;
    const bool clip = (m.flags & CASTLE_PANELS_CLIPPED) != 0 && (m.flags & CASTLE_PANELS_CLIP_SECOND) != 0;
    bool scissored = false;
    for (std::int32_t i = 0; i < n; ++i) {
        const CastlePanel& p = *order[i];
        const bool second = p.group == CASTLE_PANEL_MAIN && p.id == 1;
        if (clip && second) {
            Gfx_SetScissor(&gDlCursor, m.clipBox[0], m.clipBox[1], m.clipBox[2], m.clipBox[3]);
            scissored = true;
        }
        // The pattern starts 8 inside the panel, so it ends 6 above the bottom edge of an ordinary
        // panel and 70 above that of a picture panel.
        Castle_DrawPanelFrame(&p, p.width - 14, p.style == 0 ? p.height - 14 : p.height - 78);
        DrawContents(p);
        if (scissored) {
            // Back to the full screen at once, or the panels after this one and the caption would
            // be cut to the clip box.
            Gfx_SetScissor(&gDlCursor, 0, 0, 640, 480);
            scissored = false;
        }
    }
}

// ---- 6. The frame -------------------------------------------------------------------------------

void Castle_DrawArea(void) {
    // Under a full blot nothing of the castle can be seen, so its drawing is skipped, and with it
    // the callbacks that advance the counters.
    if (Blot_IsCovered() == 0) {
        const Tint tint = CursorTint();
        RunSetupList();
        PrimEnv(tint.prim, tint.env);
        if (gCastleScreen.background != nullptr) {
            Gfx_DrawScreenTiles(gCastleScreen.background);
        }
        if (gCastleScreen.tree != nullptr) {
            // These are the callbacks that call Show. Another one that hides its node must be
            // added here and to the count, or the node stays hidden after the first time.
            static constexpr UiNodeCallback kHiding[] = {MarkersCallback, JumpHintCallback, MarkerCallback};
            WakeNodes(gCastleScreen.tree, kHiding, 3);
            UiNode_Draw(gCastleScreen.tree);
        }
        if (CupMode()) {
            DrawCupHints();
        }
        Castle_DrawPanels();
        CaptionLib_Draw();
    }
    if (Castle_IsEventIdle() == 0) {
        Blot_DrawFrame();
        // Asked again after the blot has drawn, since the answer decides whether the window may
        // appear on top of it.
        if (Blot_IsCovered() != 0) {
            Castle_DrawEventWindow();
        }
    }
}

// The kind is looked at first, so an icon, badge or marker node gets its callback whatever its
// name is. Other nodes are matched by name, and an unknown name gets none.
UiNodeCallback Castle_GetNodeCallback(uint32_t name, int32_t kind) {
    switch (kind) {
    case CASTLE_NODE_ICON:
        return IconCallback;
    case CASTLE_NODE_BADGE:
        return BadgeCallback;
    case CASTLE_NODE_MARKER:
        return MarkerCallback;
    default:
        break;
    }
    switch (name) {
    case UI_NAME('r', '_', 'b', 't'):
    case UI_NAME('r', 'u', 'l', 'e'):
        return MarkersCallback;
    case UI_NAME('b', 'g', '_', 'c'):
        return ColourNodeCallback;
    case UI_NAME('y', 'a', 'j', 'i'):
        return BlinkImageCallback;
    case UI_NAME('m', 'd', 'o', 'l'):
        return BlinkTextCallback;
    case UI_NAME('c', '_', 'b', 't'):
    case UI_NAME('k', 'a', 'n', 't'):
        return JumpHintCallback;
    default:
        return nullptr;
    }
}

} // extern "C"
