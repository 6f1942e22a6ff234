// The division choice's four 3D panels, their labels and the cursor: the group's appearing,
// retreating and leaving, each panel's eased motion, the blink, and the models' flat pictures.

#include "game/fragments/cup_select/CupSelect.h"

#include "../main_menu/MainMenuArena.h"

#include "../main_menu/MainMenuQuads.h"

#include "game/audio/SoundCues.h"
#include "game/core/Heap.h"
#include "game/fragments/ui_library/UiLibrary.h"
#include "game/graphics/GraphicsServices.h"
#include "game/graphics/RenderLayers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" {

CupDivisionPanels gCupPanels;

} // extern "C"

namespace {

constexpr std::int32_t kPictureGroup = 73;
constexpr std::int32_t kPanelImage = 2;
constexpr float kPanelZ = -579.0f;
// The panel and label under the cursor are both enlarged by this factor and so stay matched.
constexpr float kChosenScale = 1.05f;
constexpr float kCursorScale = 1.1f;
constexpr std::int32_t kLabelDrop = 7;
constexpr std::int32_t kBlinkPeriod = 45;

// The panel whose object is being drawn: its callback runs before its model's pictures.
std::int32_t sDrawing = 0;

CupDivisionPanels& P() { return gCupPanels; }

// The callback argument is the panel's number as set in CupSelect_SetupPanels, clamped so that it
// can always index the panel array.
std::int32_t Index(const SceneNode* node) {
    return std::clamp(static_cast<std::int32_t>(node->callbackArg), 0, CUP_SELECT_DIVISIONS - 1);
}

// Clearing the step with the state makes every motion start from its first frame.
void SetState(CupDivisionPanel& panel, std::int16_t state) {
    panel.state = state;
    panel.step = 0;
}

std::int16_t Round(float v) { return static_cast<std::int16_t>(std::lround(v)); }

// Style 2 picks the second entry; any other value, including the zero left by setup, picks the
// first.
const CupPanelStyle& Style() { return gCupSelectData.styles[P().style == 2 ? 1 : 0]; }

// Only the panel under the cursor blinks. The others get 0, which leaves them in their base colour
// with a black environment colour.
std::int32_t Blink(std::int32_t i) {
    return i == gCupSelect.divisionCursor ? CupSelect_BlinkValue(P().blinkCounter) : 0;
}

// The counter starts at -1 because CupPanels_Step increments before it divides, so the first step
// sees frame 0 and starts a panel at once.
void StartGroup(std::int16_t state) {
    P().groupState = state;
    P().frameCounter = -1;
}

bool AllHidden() {
    for (const auto& p : P().panels) {
        if (p.state != CUP_PANEL_HIDDEN) return false;
    }
    return true;
}

// Turns screen coordinates, with y downwards, into scene coordinates around the middle of a 640 by
// 480 screen: (320, 240) becomes (0, 0) and (0, 0) becomes (-320, 240).
void Place(SceneObject* object, std::int32_t x, std::int32_t y, std::int16_t rotation, float scale) {
    object->position = Vec3f{static_cast<float>(x - 320), static_cast<float>(240 - y), kPanelZ};
    object->rotation = Vec3s{rotation, rotation, rotation};
    object->scale = Vec3f{scale, scale, scale};
}

// Each channel from base toward the highlight by b / 255.
void Blend(const std::uint8_t* base, const std::uint8_t* highlight, std::int32_t b, std::uint8_t out[3]) {
    // With base 100, highlight 200 and b 128 the result is 100 + 12800 / 255 = 150. The difference
    // may be negative, so a darker highlight works too, and b 255 gives the highlight exactly.
    for (std::int32_t k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(base[k] + b * (highlight[k] - base[k]) / 255);
}

void Colours(const std::uint8_t prim[3], const std::uint8_t env[3], std::int32_t envAlpha) {
    Game::Put(0xFA000000u, Game::Rgba(prim[0], prim[1], prim[2], 255));
    Game::Put(0xFB000000u, Game::Rgba(env[0], env[1], env[2], static_cast<std::uint8_t>(envAlpha)));
}

void ScaledEnvironment(std::int32_t b, std::uint8_t out[3]) {
    for (std::int32_t k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>(b * Style().highlightEnvironment[k] / 255);
}

} // namespace

extern "C" {

// Resets the whole group, builds the three models and creates a panel and a label object per
// division plus one cursor. The reset leaves the group idle with no panel lit, so
// CupPanels_SetStyle and CupPanels_StartAppearing have to come afterwards.
void CupSelect_SetupPanels(void) {
    CupDivisionPanels& g = P();
    std::memset(&g, 0, sizeof g);
    // The models are shared: all panels attach the first, all labels the second and the cursor the
    // third. An entry stays null when its list is zero or there is no arena.
    SceneNode* models[3] = {};
    if (Arena* arena = MainMenuDetail::FreeHeapArena()) {
        for (std::int32_t m = 0; m < 3; ++m) {
            const std::uint32_t list = gCupSelectData.modelLists[m];
            models[m] = list != 0 ? Geo_Build(arena, list) : nullptr;
        }
        // Shrinking has to wait until the last model is built, because it gives up the arena's
        // unused room.
        Arena_ShrinkToFit(arena);
    }
    for (std::int32_t i = 0; i < CUP_SELECT_DIVISIONS; ++i) {
        CupDivisionPanel& p = g.panels[i];
        Obj_InitInScene(&p.panel);
        SceneNode_SetCallback(&p.panel.node, reinterpret_cast<std::uintptr_t>(&CupPanel_OnPanel),
                              static_cast<std::uint64_t>(i));
        Obj_AttachModel(&p.panel, 0, -1, models[0]);
        Obj_InitInScene(&p.label);
        SceneNode_SetCallback(&p.label.node, reinterpret_cast<std::uintptr_t>(&CupPanel_OnLabel),
                              static_cast<std::uint64_t>(i));
        Obj_AttachModel(&p.label, 0, -1, models[1]);
        const UiImageRef ref = gCupSelectData.labelImages[i];
        p.labelImage = Image_Get(ref.group, ref.index);
        p.state = CUP_PANEL_HIDDEN;
        p.index = static_cast<std::int16_t>(i);
        // Offsets are added to the target position with y downwards, so each panel starts to the
        // right of and above its place.
        p.offsetX = p.startX = 640;
        p.offsetY = p.startY = -480;
        p.targetX = gCupSelectData.panelTargets[i][0];
        p.targetY = gCupSelectData.panelTargets[i][1];
        // Even panels leave up and to the left, odd ones down and to the right, so the group flies
        // apart.
        const bool even = i % 2 == 0;
        p.exitX = static_cast<std::int16_t>(even ? -640 : 640);
        p.exitY = static_cast<std::int16_t>(even ? -480 : 480);
    }
    Obj_InitInScene(&g.cursor);
    SceneNode_SetCallback(&g.cursor.node, reinterpret_cast<std::uintptr_t>(&CupPanel_OnCursor), 0);
    Obj_AttachModel(&g.cursor, 0, -1, models[2]);
    g.blinkCounter = 0;
    g.cursorImage = Image_Get(kPictureGroup, 0);
}

// A mode code other than 1 or 2 stops the group by making it idle and leaves the style as it was.
// Panels numbered below litCount are drawn opaque, the rest at alpha 128.
void CupPanels_SetStyle(int32_t modeCode, int32_t litCount) {
    if (modeCode == 1 || modeCode == 2) {
        P().style = static_cast<std::int16_t>(modeCode);
    } else {
        P().groupState = 0;
    }
    P().litCount = static_cast<std::int16_t>(litCount);
}

// The three starters only set the group's state; CupPanels_Step then releases the panels one by
// one or together. Group state 0 is idle, 2 is fully shown.
void CupPanels_StartAppearing(void) { StartGroup(1); }
void CupPanels_StartRetreating(void) { StartGroup(3); }
void CupPanels_StartLeaving(void) { StartGroup(4); }
int32_t CupPanels_IsIdle(void) { return P().groupState == 0 ? 1 : 0; }
int32_t CupPanels_IsShown(void) { return P().groupState == 2 ? 1 : 0; }

// Decides when each panel begins a motion and when the group as a whole is done. The motion itself
// runs in CupSelect_AnimatePanel, called from the panel's object callback, so the group only
// advances if the scene objects are updated too.
void CupPanels_Step(void) {
    CupDivisionPanels& g = P();
    switch (g.groupState) {
    case 1: {
        ++g.frameCounter;
        const std::int32_t gap = gCupSelectData.appearGap;
        // With a gap of 4, k is 0 on frames 0 to 3 and 1 from frame 4, so one more panel drops
        // every 4 frames. A gap of zero releases all of them at once and avoids the division.
        const std::int32_t k = gap != 0 ? g.frameCounter / gap : CUP_SELECT_DIVISIONS;
        bool allShown = true;
        for (std::int32_t i = 0; i < CUP_SELECT_DIVISIONS; ++i) {
            CupDivisionPanel& p = g.panels[i];
            if (i <= k && p.state == CUP_PANEL_HIDDEN) {
                SetState(p, CUP_PANEL_DROPPING);
                Sound_PlayCue(175);
            }
            // A panel still dropping holds the group in state 1, so CupPanels_IsShown answers 1
            // only after the last one has landed.
            allShown = allShown && p.state == CUP_PANEL_SHOWN;
        }
        if (allShown) {
            g.groupState = 2;
            g.frameCounter = 0;
        }
        break;
    }
    case 3: {
        ++g.frameCounter;
        const std::int32_t gap = gCupSelectData.retreatGap;
        const std::int32_t k = gap != 0 ? g.frameCounter / gap : CUP_SELECT_DIVISIONS;
        for (std::int32_t i = 0; i < CUP_SELECT_DIVISIONS; ++i) {
            CupDivisionPanel& p = g.panels[i];
            // Counts from the other end, so the last panel goes first. A panel still dropping when
            // its turn comes is picked up on a later step, once it is shown.
            if (CUP_SELECT_DIVISIONS - 1 - i <= k && p.state == CUP_PANEL_SHOWN) {
                SetState(p, CUP_PANEL_RETREATING);
                Sound_PlayCue(177);
            }
        }
        if (AllHidden()) {
            g.groupState = 0;
            g.frameCounter = 0;
        }
        break;
    }
    case 4:
        ++g.frameCounter;
        for (std::int32_t i = 0; i < CUP_SELECT_DIVISIONS; ++i) {
            CupDivisionPanel& p = g.panels[i];
            // All shown panels leave in the same step, and the cue is tied to panel 0 so that it
            // sounds once for the group.
            if (p.state == CUP_PANEL_SHOWN) {
                SetState(p, CUP_PANEL_LEAVING);
                if (i == 0) Sound_PlayCue(178);
            }
        }
        if (AllHidden()) {
            g.groupState = 0;
            g.frameCounter = 0;
        }
        break;
    default:
        break;
    }
}

// Moves one panel a single frame along its current motion. Hidden and shown panels return early.
// It must run once per frame for each panel, since the step count is its only clock.
void CupSelect_AnimatePanel(CupDivisionPanel* panel) {
    CupDivisionPanel& p = *panel;
    std::int32_t length = 0;
    if (p.state == CUP_PANEL_DROPPING) length = gCupSelectData.dropFrames;
    else if (p.state == CUP_PANEL_RETREATING) length = gCupSelectData.retreatFrames;
    else if (p.state == CUP_PANEL_LEAVING) length = gCupSelectData.leaveFrames;
    else return;
    ++p.step;
    // The step is raised first, so a motion of 10 frames runs from 0.1 to 1.0. A length of zero
    // counts as finished on its first frame.
    const float t = length > 0 ? static_cast<float>(p.step) / static_cast<float>(length) : 1.0f;
    const float e1 = UiLib_Ease(0, t);
    const float e2 = UiLib_Ease(1, t);
    const bool ended = p.step >= length;
    if (p.state == CUP_PANEL_DROPPING) {
        // The end positions are set outright instead of taken from the easing, so a shown panel
        // rests exactly on its target.
        if (ended) {
            SetState(p, CUP_PANEL_SHOWN);
            p.offsetX = p.offsetY = 0;
            // Panel 0 lands without this cue.
            if (p.index >= 1) Sound_PlayCue(176);
        } else {
            p.offsetX = Round(static_cast<float>(p.startX) * (1.0f - e1));
            p.offsetY = Round(static_cast<float>(p.startY) * (1.0f - e2));
        }
    } else if (p.state == CUP_PANEL_RETREATING) {
        // Retreating runs the way of the drop in reverse, from the target back towards the start
        // offset. The offset may be cleared at the end because a hidden panel is no longer placed.
        if (ended) {
            SetState(p, CUP_PANEL_HIDDEN);
            p.offsetX = p.offsetY = 0;
        } else {
            p.offsetX = Round(static_cast<float>(p.startX) * e1);
            p.offsetY = Round(static_cast<float>(p.startY) * e2);
        }
    } else if (ended) {
        SetState(p, CUP_PANEL_HIDDEN);
        p.offsetX = p.exitX;
        p.offsetY = p.exitY;
    } else {
        p.offsetX = Round(static_cast<float>(p.exitX) * e1);
        p.offsetY = Round(static_cast<float>(p.exitY) * e2);
    }
}

// One blink takes 45 counts: a rise in steps of 51, full value for counts 5 to 9, a fall, and 0
// from count 40. On the way down count 25 gives 255 - 3825 / 30 = 128, and count 39 still gives 9.
int32_t CupSelect_BlinkValue(uint32_t counter) {
    const auto n = static_cast<std::int32_t>(counter % kBlinkPeriod);
    if (n < 5) return 51 * n;
    if (n < 10) return 255;
    if (n < 40) return 255 - (255 * n - 2550) / 30;
    return 0;
}

int32_t CupPanel_OnPanel(int32_t event, SceneNode* node) {
    const std::int32_t i = Index(node);
    CupDivisionPanel& p = P().panels[i];
    auto* object = reinterpret_cast<SceneObject*>(node);
    if (event == 0) {
        p.rotation = 0;
    } else if (event == 2) {
        // The draw callbacks get no panel number of their own, so they take it from here.
        sDrawing = i;
        CupSelect_AnimatePanel(&p);
        if (p.state != CUP_PANEL_HIDDEN) {
            object->alpha = static_cast<std::uint8_t>(i < P().litCount ? 255 : 128);
            const std::int32_t x = p.targetX + p.offsetX;
            const std::int32_t y = p.targetY + p.offsetY;
            const bool chosen = i == gCupSelect.divisionCursor;
            Place(object, x, y, p.rotation, chosen ? kChosenScale : 1.0f);
            // The chosen panel passes on its moving position, which lets the cursor travel with
            // it. CupPanel_OnCursor relies on this value.
            if (chosen) {
                P().cursorX = static_cast<std::int16_t>(x);
                P().cursorY = static_cast<std::int16_t>(y);
            }
        }
    }
    return 0;
}

int32_t CupPanel_OnLabel(int32_t event, SceneNode* node) {
    if (event != 2) return 0;
    const std::int32_t i = Index(node);
    const CupDivisionPanel& p = P().panels[i];
    auto* object = reinterpret_cast<SceneObject*>(node);
    sDrawing = i;
    // Label 0 drives the blink clock for the whole group, once per update and even while the
    // panels are hidden.
    if (i == 0) ++P().blinkCounter;
    if (p.state != CUP_PANEL_HIDDEN) {
        object->alpha = static_cast<std::uint8_t>(i < P().litCount ? 255 : 128);
        Place(object, p.targetX + p.offsetX, p.targetY + p.offsetY, p.rotation,
              i == gCupSelect.divisionCursor ? kChosenScale : 1.0f);
    }
    return 0;
}

int32_t CupPanel_OnCursor(int32_t event, SceneNode* node) {
    if (event != 2) return 0;
    const std::int32_t cursor = std::clamp<std::int32_t>(gCupSelect.divisionCursor, 0, CUP_SELECT_DIVISIONS - 1);
    // A cursor whose panel is hidden keeps its last placement.
    if (P().panels[cursor].state == CUP_PANEL_HIDDEN) return 0;
    const std::int16_t* offset = gCupSelectData.cursorOffset;
    Place(reinterpret_cast<SceneObject*>(node), P().cursorX + offset[0], P().cursorY + offset[1], 0, kCursorScale);
    return 0;
}

// Draws an image as a flat picture centred on the object, cut into horizontal strips with four
// vertices each. A missing or empty image draws nothing.
void CupSelect_DrawBillboard(const ImageRecord* image, int32_t yOffset) {
    if (image == nullptr || image->width <= 0 || image->height <= 0) return;
    // The rows per strip are limited by the width and rounded down to an even number: width 130
    // gives 31, so 30. A height of 100 then needs 4 strips, the last with 10 rows.
    const std::int32_t rows = (4096 / image->width) & ~1;
    if (rows <= 0) return;
    const std::int32_t strips = (image->height + rows - 1) / rows;
    GfxVertex* v = MainMenuDetail::QuadVertices(strips);
    if (v == nullptr) return;
    Game::Put(Game::kTextureOn, 0xFFFFFFFFu);
    const std::int32_t x = -image->width / 2;
    const std::int32_t y = image->height / 2 - yOffset;
    for (std::int32_t strip = 0; strip < strips; ++strip) {
        const std::int32_t top = strip * rows;
        MainMenuDetail::DrawImageRows(v + 4 * strip, image, x, y, top, std::min(rows, image->height - top), 255);
    }
}

// Colours and draws the panel's picture on draw event 5. It uses the alpha that CupPanel_OnPanel
// stored, so unlit panels come out dimmed.
int32_t CupPanel_DrawPanel(int32_t event, SceneNode* /*node*/) {
    if (event != 5) return 0;
    const CupPanelStyle& style = Style();
    const std::int32_t b = Blink(sDrawing);
    std::uint8_t prim[3], env[3];
    Blend(style.base[sDrawing], style.highlight, b, prim);
    ScaledEnvironment(b, env);
    Gfx_CallList(gCupSelectData.lists[0]);
    Colours(prim, env, P().panels[sDrawing].panel.alpha);
    CupSelect_DrawBillboard(Image_Get(kPictureGroup, kPanelImage), 0);
    Render_ResetState();
    return 0;
}

int32_t CupPanel_DrawLabel(int32_t event, SceneNode* /*node*/) {
    if (event != 5) return 0;
    const CupPanelStyle& style = Style();
    const std::int32_t b = Blink(sDrawing);
    std::uint8_t prim[3], env[3];
    Blend(style.labelBase, style.highlight, b, prim);
    ScaledEnvironment(b, env);
    Gfx_CallList(gCupSelectData.lists[0]);
    // The label takes the panel object's alpha, so both fade as one.
    Colours(prim, env, P().panels[sDrawing].panel.alpha);
    CupSelect_DrawBillboard(P().panels[sDrawing].labelImage, kLabelDrop);
    Render_ResetState();
    return 0;
}

int32_t CupPanel_DrawCursor(int32_t event, SceneNode* /*node*/) {
    if (event != 5) return 0;
    const CupPanelStyle& style = Style();
    Gfx_CallList(gCupSelectData.lists[1]);
    // Here the blink goes into the environment alpha instead of being mixed into the colours, as
    // the panels and labels do.
    Colours(style.highlight, style.highlightEnvironment, Blink(gCupSelect.divisionCursor));
    CupSelect_DrawBillboard(P().cursorImage, 0);
    Render_ResetState();
    return 0;
}

} // extern "C"
