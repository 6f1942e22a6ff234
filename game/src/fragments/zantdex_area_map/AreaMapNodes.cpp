// The area map layout's animated nodes: the title and map panels sliding in, the title bar that
// follows the region title, the swaying region arrows and the dial of the camera moves.

#include "game/core/GameMath.h"
#include "game/fragments/zantdex_area_map/AreaMapScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

extern "C" {
// Keeps the resting positions that the bound event records and the frame events steer towards, so
// a node must get its bound event first.
AreaMapNodeMotion gAreaMapMotion;
}

namespace {

constexpr const char* kSource = "game/src/fragments/zantdex_area_map/fragment46_code";
constexpr std::int16_t kSlide = 50;
constexpr std::int16_t kStep = 8;
// A full turn of 65536 takes 32 frames at this step.
constexpr std::uint16_t kSwayStep = 2048;

enum : std::int32_t { kBound = 0, kFrame = 1 };

void Colour(std::uint8_t out[4], std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// The image record of the node, or null (reported) when it is of another type.
UiImageNode* Image(UiNode* node, std::int32_t line) {
    if (node->type != UI_NODE_IMAGE) {
        UiNode_ReportTypeMismatch(node, UI_NODE_IMAGE, kSource, line);
        return nullptr;
    }
    return reinterpret_cast<UiImageNode*>(node);
}

// Swings the arrow up to 5 units around the x it had when bound. The opposite signs make the two
// arrows mirror each other: at phase 0 the left one is at +5 and the right one at -5. The colour
// changes every 16 frames, with the top bit of the phase.
void Sway(std::int32_t event, UiNode* node, std::int16_t& layoutX, std::uint16_t& phase, float sign, std::int32_t line) {
    UiImageNode* image = Image(node, line);
    if (image == nullptr) return;
    if (event == kBound) {
        layoutX = node->x;
        phase = 0;
        return;
    }
    if (event != kFrame) return;
    // Computed from the stored layout x, not from the current x, so rounding does not build up
    // into a drift.
    node->x = static_cast<std::int16_t>(layoutX + sign * 5.0f * Math_CosS(phase));
    if ((phase & 0x8000) != 0) {
        Colour(image->prim, 255, 255, 255, 150);
    } else {
        Colour(image->prim, 255, 215, 215, 110);
    }
    phase = static_cast<std::uint16_t>(phase + kSwayStep);
}

} // namespace

extern "C" {

// Starts 50 above its place and drops 8 a frame, passing the target slightly before it settles.
// With a target of 60 it runs 10, 18 and so on to 58, then 66, then 60, and stays there.
void AreaMap_TitleCallback(int32_t event, UiNode* node) {
    AreaMapNodeMotion& m = gAreaMapMotion;
    if (event == kBound) {
        m.titleTargetY = node->y;
        node->y = static_cast<std::int16_t>(node->y - kSlide);
    } else if (event == kFrame) {
        const std::int16_t y = node->y;
        node->y = static_cast<std::int16_t>(std::min(m.titleTargetY, y) + (y < m.titleTargetY ? kStep : 0));
    }
}

void AreaMap_MecaCallback(int32_t event, UiNode* node) {
    UiImageNode* image = Image(node, __LINE__);
    if (image == nullptr) return;
    AreaMapNodeMotion& m = gAreaMapMotion;
    if (event == kBound) {
        m.mecaTargetY = node->y;
        m.mecaX = node->x;
        node->y = static_cast<std::int16_t>(node->y + kSlide);
    } else if (event == kFrame) {
        // The larger value wins, so the upward slide stops exactly on the target: from 50 below,
        // six steps of 8 leave 2, and the seventh is cut short.
        node->y = std::max<std::int16_t>(m.mecaTargetY, static_cast<std::int16_t>(node->y - kStep));
        Colour(image->prim, 255, 0, 0, 200);
    }
}

void AreaMap_CmapCallback(int32_t event, UiNode* node) {
    UiImageNode* image = Image(node, __LINE__);
    if (image == nullptr) return;
    AreaMapNodeMotion& m = gAreaMapMotion;
    if (event == kBound) {
        m.cmapTargetX = node->x;
        node->x = static_cast<std::int16_t>(node->x - kSlide);
    } else if (event == kFrame) {
        // The mirror case of the panel above, moving right; the smaller value stops it at the
        // target.
        node->x = std::min<std::int16_t>(m.cmapTargetX, static_cast<std::int16_t>(node->x + kStep));
        Colour(image->prim, 255, 255, 200, 200);
    }
}

// The goal is worked out anew on each frame from titleWidth, so a different title makes the bar
// glide to its new place by at most 8 a frame. A width of 100 starts it at 200 and brings it to
// 150 in seven frames, the last step being 2.
void AreaMap_TitleBarCallback(int32_t event, UiNode* node) {
    if (node->type != UI_NODE_TEXT) {
        UiNode_ReportTypeMismatch(node, UI_NODE_TEXT, kSource, __LINE__);
        return;
    }
    const std::int32_t width = gAreaMapMotion.titleWidth;
    if (event == kBound) {
        node->x = static_cast<std::int16_t>(300 - width);
    } else if (event == kFrame) {
        const std::int32_t goal = 250 - width;
        node->x = static_cast<std::int16_t>(node->x + std::clamp(goal - node->x, -static_cast<std::int32_t>(kStep),
                                                                 static_cast<std::int32_t>(kStep)));
        Colour(reinterpret_cast<UiTextNode*>(node)->colour1, 255, 0, 0, 200);
    }
}

void AreaMap_LeftArrowCallback(int32_t event, UiNode* node) {
    Sway(event, node, gAreaMapMotion.leftX, gAreaMapMotion.leftPhase, 1.0f, __LINE__);
}

void AreaMap_RightArrowCallback(int32_t event, UiNode* node) {
    Sway(event, node, gAreaMapMotion.rightX, gAreaMapMotion.rightPhase, -1.0f, __LINE__);
}

// Besides choosing the animation it counts down the frames that StartMove set. Ten frames after a
// move the kind falls back to none, and the following frame returns to sequence 0. Zoom moves use
// sequence 0 as well.
void AreaMap_DialCallback(int32_t event, UiNode* node) {
    UiImageNode* image = Image(node, __LINE__);
    if (image == nullptr || event != kFrame) return;
    AreaMapView& v = gAreaMapView;
    AreaMapNodeMotion& m = gAreaMapMotion;
    Colour(image->prim, 200, 250, 200, 200);
    // Sequence 1 for the previous-area move, 2 for the next-area move, the rest otherwise.
    const std::int16_t want = v.dialKind == AREA_MAP_MOVE_PREV ? 1 : v.dialKind == AREA_MAP_MOVE_NEXT ? 2 : 0;
    // The sequence is set only on a change; setting it on each frame would keep asking for the
    // same animation anew.
    if (want != m.dialRunning) {
        m.dialRunning = want;
        if (m.dialSequences[want] != nullptr) UiNode_SetImageAnim(node, m.dialSequences[want]);
    }
    if (v.dialFrames > 0 && --v.dialFrames == 0) v.dialKind = AREA_MAP_MOVE_NONE;
}

} // extern "C"

namespace {

template <typename Function>
GameFunction Code(Function f) {
    // The cast only gives the differing signatures one storage type. Whoever calls an entry has to
    // cast it back to its real signature first.
    return reinterpret_cast<GameFunction>(f);
}

// In the order of gAreaMapCallbackAddresses.
const GameFunction kCallbacks[AREA_MAP_CALLBACKS] = {
    Code(&AreaMap_FaceCameraA),       Code(&AreaMap_FaceCameraB),      Code(&AreaMap_TitleCallback),
    Code(&AreaMap_MecaCallback),      Code(&AreaMap_CmapCallback),     Code(&AreaMap_TitleBarCallback),
    Code(&AreaMap_LeftArrowCallback), Code(&AreaMap_RightArrowCallback), Code(&AreaMap_DialCallback),
};

} // namespace

extern "C" {

uint32_t gAreaMapRomStart;
uint32_t gAreaMapCallbackAddresses[AREA_MAP_CALLBACKS];
CodeAddressEntry gAreaMapCodeAddresses[AREA_MAP_CALLBACKS];
const uint32_t gAreaMapCodeAddressCount = AREA_MAP_CALLBACKS;

// gAreaMapRomStart and the callback addresses must be filled in before this runs, as their values
// are copied. Afterwards the entries are in ascending address order, so an index into kCallbacks
// no longer applies to them.
void AreaMap_BindCodeAddresses(void) {
    for (std::int32_t i = 0; i < AREA_MAP_CALLBACKS; ++i) {
        gAreaMapCodeAddresses[i] = {gAreaMapRomStart, gAreaMapCallbackAddresses[i], kCallbacks[i]};
    }
    std::sort(std::begin(gAreaMapCodeAddresses), std::end(gAreaMapCodeAddresses),
              [](const CodeAddressEntry& a, const CodeAddressEntry& b) { return a.consoleAddress < b.consoleAddress; });
}

} // extern "C"
