// The ending's node callbacks, the binding of a scene's named nodes and the per-frame scene update.

#include "game/fragments/ending/Ending.h"

#include "game/core/Pads.h"
#include "game/core/Video.h"
#include "game/graphics/Messages.h"
#include "game/graphics/Text.h"

#include <cstdint>
#include <cstring>

extern "C" {

// Holds the ending's scene state and the callbacks that fill and animate it. Ending_BindScene
// resets the state from a template and attaches callbacks to nodes found by name; on the bound
// event these read their node's parameters, and many then hide the node, which was there just to
// carry data. Ending_StepScene advances the frame counter, shows nodes whose time has come and
// moves the two planes. Later callback events animate the nodes from that counter or from their
// own frame counts. Times are scaled to the video rate as they are read.
Ending gEnding;
// Position in kHintCycle, kept within 0 to 3.
int32_t gEndingHintStep = 0;
// Copied over the scene state at each bind, so a value that no node sets comes from here.
EndingSceneState gEndingSceneTemplate;

} // extern "C"

namespace {

constexpr std::int32_t kStaffGroup = 53;
// Both delays are half a second, at 60 and at 50 frames per second.
constexpr std::int32_t kTitleDelay60 = 30;
constexpr std::int32_t kTitleDelay50 = 25;
// Hint frames 2, 3, 2, 1, each held 4 frames.
constexpr std::int32_t kHintCycle[4] = {2, 3, 2, 1};

void ZeroParams(const UiNode*, std::uint8_t out[8]) {
    std::memset(out, 0, 8);
}

struct Params {
    std::uint8_t k[8];
    // Joins two bytes, high byte first, from a byte index: 1 and 44 give 300. The index may be 6
    // at most.
    std::uint16_t W(std::int32_t i) const {
        return static_cast<std::uint16_t>(k[i] << 8 | k[i + 1]);
    }
};

// Without a reader set, the parameters read as zeros.
Params Read(const UiNode* node) {
    Params p{};
    (gEndingParamReader != nullptr ? gEndingParamReader : ZeroParams)(node, p.k);
    return p;
}

EndingSceneState& S() {
    return gEnding.scene;
}

void Show(UiNode* node, bool on) {
    if (node == nullptr) return;
    node->flags = static_cast<std::uint16_t>(on ? node->flags | UI_NODE_ACTIVE : node->flags & ~UI_NODE_ACTIVE);
}

// A value outside the records falls back to record 0, which keeps the array accesses of the
// callers in range.
std::int32_t Index(const UiNode* node) {
    const auto v = static_cast<std::int32_t>(node->value);
    return v >= 0 && v < ENDING_RECORDS ? v : 0;
}

// Clamps to 0..255 before narrowing, so an overshooting ramp cannot wrap round. An image also gets
// full white, leaving alpha as the one thing that varies; other node types are left alone.
void SetNodeAlpha(UiNode* node, std::int32_t alpha) {
    const auto a = static_cast<std::uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    if (node->type == UI_NODE_TEXT) {
        reinterpret_cast<UiTextNode*>(node)->colour1[3] = a;
    } else if (node->type == UI_NODE_IMAGE) {
        auto* image = reinterpret_cast<UiImageNode*>(node);
        image->prim[0] = image->prim[1] = image->prim[2] = 255;
        image->prim[3] = a;
    }
}

std::int32_t LineHeightFor(std::int32_t fontCode) {
    return fontCode == 20 ? S().lineHeight20 : fontCode == 24 ? S().lineHeight24 : 0;
}

std::int32_t FontFor(std::int32_t fontCode) {
    return fontCode == 20 ? 8 : fontCode == 24 ? 16 : 0;
}

// A name the layout lacks is skipped. Ending_BindScene counts on the bound event arriving inside
// this call, as it uses the values read by the callbacks straight afterwards.
void Bind(UiNode* root, std::uint32_t name, UiNodeCallback callback, std::uint64_t value) {
    if (UiNode* node = UiNode_FindByName(root, name)) {
        UiNode_SetCallback(node, reinterpret_cast<std::uintptr_t>(callback), value);
    }
}

// Builds a two-digit name: 'g' with 12 gives g_12. The index must lie in 0 to 99.
std::uint32_t Numbered(char a, std::int32_t i) {
    return UI_NAME(a, '_', '0' + i / 10, '0' + i % 10);
}

bool PictureScene(std::int32_t scene) {
    return scene != ENDING_STAFF_SCENE && scene != ENDING_TITLE_SCENE;
}

} // namespace

extern "C" {

EndingParamReader gEndingParamReader = nullptr;

// Shares its record number with Ending_FadeNode: this callback sets the start frame and length
// that the fade of the same number uses.
void Ending_MoveNode(int32_t event, UiNode* node) {
    const std::int32_t i = Index(node);
    EndingMove& m = S().moves[i];
    EndingTimeline& tl = S().timeline[i];
    if (event == UI_EVENT_BOUND) {
        const Params p = Read(node);
        // Velocities are stored around 128, with the vertical one reversed: bytes 138 and 138 give
        // +10 across and -10 down.
        m = {node->x, node->y, p.k[0] - 128, 128 - p.k[1]};
        tl = {node, Ending_ScaleFrames16(p.W(2))};
        // Keeps a length, not an end frame. Both times are scaled before the subtraction, so the
        // node's end falls on the scaled end frame.
        S().fades[i].end = Ending_ScaleFrames16(p.W(6)) - Ending_ScaleFrames16(p.W(2));
        Show(node, false);
        return;
    }
    const std::int32_t t = S().frame - tl.frame;
    if (t < S().fades[i].end) {
        // The place is worked out from the start and the elapsed frames, so rounding does not add
        // up from frame to frame.
        node->x = static_cast<std::int16_t>(m.startX + Ending_MoveOffset(m.velocityX, t));
        node->y = static_cast<std::int16_t>(m.startY + Ending_MoveOffset(m.velocityY, t));
    } else {
        Show(node, false);
    }
}

void Ending_FadeNode(int32_t event, UiNode* node) {
    const std::int32_t i = Index(node);
    if (event == UI_EVENT_BOUND) {
        SetNodeAlpha(node, 0);
        return;
    }
    const EndingFade& f = S().fades[i];
    const std::int32_t t = S().frame - S().timeline[i].frame;
    // The end comes from the move node with this number; the other two limits are filled in by
    // Ending_BindScene once the nodes are bound.
    SetNodeAlpha(node, Ending_FadeAlpha(t, f.fadeIn, f.fadeOutStart, f.end));
    if (t >= f.end) Show(node, false);
}

void Ending_SetPlanePath(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    // Turns layout coordinates into an offset from the centre (160, 120) with y upwards: a node at
    // (200, 90) gives (40, 30).
    const float x = static_cast<float>(node->x - 160);
    const float y = static_cast<float>(120 - node->y);
    if (node->value == 0) {
        S().planeStart = Ending_ScaleFrames16(Read(node).W(2));
        S().planeFrom[0] = x;
        S().planeFrom[1] = y;
    } else {
        S().planeTo[0] = x;
        S().planeTo[1] = y;
    }
    Show(node, false);
}

void Ending_SetFades(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    const Params p = Read(node);
    // Value 0 marks the node that sets the fades of the layout's nodes; the other one sets the
    // planes' fades, duration and sepia times.
    if (node->value == 0) {
        S().nodeFadeIn = Ending_ScaleFramesByte(p.k[0]);
        S().nodeFadeOut = Ending_ScaleFramesByte(p.k[1]);
    } else {
        S().planeFadeIn = Ending_ScaleFramesByte(p.k[0]);
        S().planeFadeOut = Ending_ScaleFramesByte(p.k[1]);
        S().planeDuration = Ending_ScaleFrames16(p.W(2));
        S().sepiaStart = Ending_ScaleFrames16(p.W(4));
        S().sepiaEnd = Ending_ScaleFrames16(p.W(6));
    }
    Show(node, false);
}

void Ending_SetSceneEnd(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    S().endFrame = Ending_ScaleFrames16(Read(node).W(2));
    Show(node, false);
}

void Ending_SetSpin(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    const Params p = Read(node);
    // The two bytes form one number, high byte first: 1 and 4 give 260.
    S().spin = p.k[0] * 256 + p.k[1];
    Show(node, false);
}

// Scrolls one block of staff texts upwards, drawing it and counting its own frames on each call
// after the bind. The blocks form a chain: each shows the next one, and the last sets the scene's
// end.
void Ending_StaffColumn(int32_t event, UiNode* node) {
    const std::int32_t i = Index(node);
    EndingStaffColumn& c = S().columns[i];
    if (event == UI_EVENT_BOUND) {
        const Params p = Read(node);
        c = {{p.k[0], p.k[1], p.k[2]}, p.k[3], p.W(4), p.W(6), 1, 0, node};
        // Ending_StepScene starts the first column through this slot; the later ones are started
        // by the column before them.
        if (i == 0) S().timeline[0].node = node;
        Show(node, false);
        return;
    }
    const bool single = c.layout == 2;
    const std::int32_t fontCode = S().fontCode[single ? 1 : 0];
    const std::int32_t height = LineHeightFor(fontCode);
    // The speed is in tenths of a pixel per frame: speed 15 after 100 frames gives 480 - 150 =
    // 330. Working from the total keeps the fractions that a per-frame step would drop.
    const std::int32_t y0 = 480 - S().scrollSpeed * c.frames / 10;
    const std::int32_t texts = c.lastText - c.firstText + 1;
    // Pairs round up, so 7 texts take 4 lines in two columns and 7 lines in one.
    const std::int32_t lines = texts <= 0 ? 0 : single ? texts : (texts + 1) / 2;
    Text_Begin();
    Text_UseTwoColorGlyphs();
    Text_SetFont(FontFor(fontCode), 0);
    Text_SetLineHeight(height);
    Text_SetColor(c.colour[0], c.colour[1], c.colour[2], 255);
    Text_SetPrimColor(255, 255, 255, 255);
    for (std::int32_t n = 0; n < texts; ++n) {
        // Text numbers start at 1 and message indexes at 0. A missing text leaves its place empty,
        // and the others do not move up.
        const char* text = Message_Get(kStaffGroup, c.firstText - 1 + n);
        if (text == nullptr) continue;
        if (single) {
            Text_DrawAligned(S().textX[1], y0 + n * height, 1, text);
        } else {
            const std::int32_t y = y0 + (n / 2) * height;
            Text_DrawAligned(S().textX[n % 2 == 0 ? 0 : 2], y, n % 2 == 0 ? 2 : 0, text);
        }
    }
    const std::int32_t bottom = y0 + lines * height;
    // Once the block's lower edge has come above the bottom of the screen, the next column can
    // start below it. The pending flag makes this happen once.
    if (bottom < 480 && c.nextPending != 0) {
        c.nextPending = 0;
        if (i != S().lastColumn && i + 1 < ENDING_RECORDS) Show(S().columns[i + 1].node, true);
    }
    if (bottom < 0) {
        // Ending_Update tests for equality, so the end must lie ahead of the current frame: frame
        // 900 with a fade of 60 ends at 961. Hiding the node below stops this from being moved
        // again.
        if (i == S().lastColumn) S().endFrame = S().frame + S().slideFadeOut + 1;
        Show(node, false);
    }
    Text_UseDirectGlyphs();
    Text_End();
    // Counts this column's own calls, so its scroll starts from the bottom whenever it is shown.
    ++c.frames;
}

void Ending_SetStaffLayout(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    const std::uint8_t k0 = Read(node).k[0];
    // The values follow the order of the layout array in Ending_BindScene. Values 0 and 1 carry a
    // position and a font code, 2 a position alone, 3 and 4 a line height.
    switch (node->value) {
    case 0: S().textX[0] = node->x; S().fontCode[0] = k0; break;
    case 1: S().textX[1] = node->x; S().fontCode[1] = k0; break;
    case 2: S().textX[2] = node->x; break;
    case 3: S().lineHeight20 = k0; break;
    case 4: S().lineHeight24 = k0; break;
    default: break;
    }
    Show(node, false);
}

void Ending_SetSlideShow(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    S().slideStart = Ending_ScaleFrames16(Read(node).W(0));
    Show(node, false);
}

void Ending_SetStaffEnd(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    const Params p = Read(node);
    S().lastColumn = p.k[0];
    S().slideEnd = Ending_ScaleFrames16(p.W(2));
    Show(node, false);
}

void Ending_SetStaffFades(int32_t event, UiNode* node) {
    if (event != UI_EVENT_BOUND) return;
    const Params p = Read(node);
    S().slideFadeIn = Ending_ScaleFramesByte(p.k[0]);
    S().slideFadeOut = Ending_ScaleFramesByte(p.k[1]);
    S().scrollSpeed = Ending_ScaleSpeed(p.k[2]);
    Show(node, false);
}

// Part 0 is the title and parts 1 to 3 are the hint pictures. Ending_Title works out the two
// alphas and picks the visible hint; this callback just applies them.
void Ending_TitleParts(int32_t event, UiNode* node) {
    const auto part = static_cast<std::int32_t>(node->value & 3);
    if (event == UI_EVENT_BOUND) {
        S().titleParts[part] = node;
        SetNodeAlpha(node, 0);
        if (part != 0) Show(node, false);
        return;
    }
    SetNodeAlpha(node, part == 0 ? S().titleAlpha : S().hintAlpha);
}

// Runs in three stages: the title and then the hint fade in, the pad is read until a button
// leaves, and both fade out together. titleFrames starts again from 0 at each change of stage.
void Ending_Title(int32_t event, UiNode* node) {
    EndingSceneState& s = S();
    if (event == UI_EVENT_BOUND) {
        s.timeline[0] = {node, Ending_ScaleFrames16(Read(node).W(2))};
        s.titleFrames = 0;
        s.titleShown = 0;
        s.titleLeaving = 0;
        Show(node, false);
        return;
    }
    const std::int32_t delay = Video_GetFramesPerSecond() == 60 ? kTitleDelay60 : kTitleDelay50;
    const std::int32_t in = s.nodeFadeIn;
    const std::int32_t n = s.titleFrames;
    std::int32_t hint = 1;
    if (s.titleLeaving != 0) {
        // The test against the fade length also keeps a length of 0 from reaching the ramp.
        const std::int32_t a = n < s.nodeFadeOut ? 255 - Ending_Ramp(n, s.nodeFadeOut) : 0;
        s.titleAlpha = s.hintAlpha = a;
        if (n >= s.nodeFadeOut) {
            Show(node, false);
            // This flag is what makes Ending_Main begin its fade-out.
            s.endFlag = 1;
        }
        ++s.titleFrames;
        // Leaves before the hint choice below, so the hint that was showing stays and fades with
        // the title.
        return;
    }
    if (s.titleShown == 0) {
        s.titleAlpha = n < in ? Ending_Ramp(n, in) : 255;
        // The hint runs the same ramp, delay frames later: at 60 frames per second with a fade of
        // 20, the title is full at 20 and the hint goes from 30 to 50.
        s.hintAlpha = n < delay ? 0 : n - delay < in ? Ending_Ramp(n - delay, in) : 255;
        if (n >= in + delay) {
            s.titleAlpha = s.hintAlpha = 255;
            s.titleShown = 1;
            s.titleFrames = 0;
        } else {
            ++s.titleFrames;
        }
    } else {
        const std::uint16_t pressed = gPadStates[0].pressed;
        // With the result flag set, leaving takes A; without it, any button will do.
        const bool leave = gEnding.resultFlag != 0 ? (pressed & PAD_BUTTON_A) != 0 : pressed != 0;
        if (gEnding.resultFlag != 0) {
            // Moves on at frames 4, 8, 12 and so on. Frame 0 is left out so that the first hint is
            // held as long as the others.
            if (s.titleFrames % 4 == 0 && s.titleFrames != 0) gEndingHintStep = (gEndingHintStep + 1) % 4;
            hint = kHintCycle[gEndingHintStep];
        }
        ++s.titleFrames;
        if (leave) {
            s.titleLeaving = 1;
            s.titleFrames = 0;
        }
    }
    for (std::int32_t i = 1; i <= 3; ++i) Show(s.titleParts[i], i == hint);
}

void Ending_BindScene(Ending* e, int32_t scene, UiNode* root) {
    e->scene = gEndingSceneTemplate;
    e->scene.frame = -1;
    e->sceneNumber = scene;
    e->uiRoot = root;
    if (root == nullptr) {
        // With no nodes the title could not end itself, so the run is ended here.
        if (scene == ENDING_TITLE_SCENE) e->scene.endFlag = 1;
        return;
    }
    if (PictureScene(scene)) {
        for (std::int32_t i = 0; i < ENDING_RECORDS; ++i) Bind(root, Numbered('g', i), Ending_MoveNode, i);
        for (std::int32_t i = 0; i < ENDING_RECORDS; ++i) Bind(root, Numbered('c', i), Ending_FadeNode, i);
        Bind(root, UI_NAME('i', 'm', 'g', 's'), Ending_SetPlanePath, 0);
        Bind(root, UI_NAME('i', 'm', 'g', 'e'), Ending_SetPlanePath, 1);
        Bind(root, UI_NAME('j', '_', 'i', 'o'), Ending_SetFades, 0);
        Bind(root, UI_NAME('e', '_', 'i', 'o'), Ending_SetFades, 1);
        Bind(root, UI_NAME('e', '_', 's', 'p'), Ending_SetSpin, 0);
        Bind(root, UI_NAME('e', 'n', 'd', 'f'), Ending_SetSceneEnd, 0);
    } else if (scene == ENDING_STAFF_SCENE) {
        // The column callbacks set the slot's node; its start frame stays the one from the
        // template.
        const std::int32_t first = e->scene.timeline[0].frame;
        for (std::int32_t i = 0; i < ENDING_RECORDS; ++i) Bind(root, Numbered('g', i), Ending_StaffColumn, i);
        e->scene.timeline[0].frame = first;
        // The position in this array is the value that Ending_SetStaffLayout switches on.
        const std::uint32_t layout[5] = {UI_NAME('p', 'o', '_', '1'), UI_NAME('p', 'o', '_', '2'),
                                         UI_NAME('p', 'o', '_', '3'), UI_NAME('2', '0', 'f', 'o'),
                                         UI_NAME('2', '4', 'f', 'o')};
        for (std::int32_t i = 0; i < 5; ++i) Bind(root, layout[i], Ending_SetStaffLayout, i);
        Bind(root, UI_NAME('i', 'm', 'g', '1'), Ending_SetSlideShow, 0);
        Bind(root, UI_NAME('e', '_', 'i', 'o'), Ending_SetStaffFades, 0);
        Bind(root, UI_NAME('e', '_', 's', 'p'), Ending_SetSpin, 0);
        Bind(root, UI_NAME('e', 'n', 'd', 'g'), Ending_SetStaffEnd, 0);
    } else {
        // The fade lengths first: the title's ramps read them.
        Bind(root, UI_NAME('j', '_', 'i', 'o'), Ending_SetFades, 0);
        if (UiNode_FindByName(root, UI_NAME('g', '_', 't', 'i')) == nullptr) {
            // Nothing would ever end the title: end the run instead of waiting for ever.
            e->scene.endFlag = 1;
        }
        Bind(root, UI_NAME('g', '_', 't', 'i'), Ending_Title, 0);
        // The title must come first and the hints after it, since the index becomes the part
        // number in Ending_TitleParts.
        const std::uint32_t parts[4] = {UI_NAME('t', 'i', 't', 'l'), UI_NAME('a', '_', 'b', '1'),
                                        UI_NAME('a', '_', 'b', '2'), UI_NAME('a', '_', 'b', '3')};
        for (std::int32_t i = 0; i < 4; ++i) Bind(root, parts[i], Ending_TitleParts, i);
    }
    // Waits until the binds are done, because the fade lengths come from a node bound after the
    // moving ones. An end of 120 with a fade-out of 15 starts fading at 105.
    if (PictureScene(scene)) {
        for (std::int32_t i = 0; i < ENDING_RECORDS; ++i) {
            EndingFade& f = e->scene.fades[i];
            f.fadeIn = e->scene.nodeFadeIn;
            f.fadeOutStart = f.end - e->scene.nodeFadeOut;
        }
    }
}

void Ending_StepPlanes(Ending* e) {
    EndingSceneState& s = e->scene;
    const std::int32_t t = s.frame - s.planeStart;
    const std::int32_t d = s.planeDuration;
    // From here on t lies in 0 to d - 1, so the divisions by d below cannot meet zero.
    if (t < 0 || t >= d) return;
    SceneObject& p1 = e->planes[0];
    SceneObject& p2 = e->planes[1];
    for (SceneObject* p : {&p1, &p2}) {
        // Linear in t: from 0 to 100 over 50 frames, t = 25 gives 50. The end point itself is not
        // reached, as t stops at d - 1.
        p->position.x = s.planeFrom[0] + (s.planeTo[0] - s.planeFrom[0]) * static_cast<float>(t) / static_cast<float>(d);
        p->position.y = s.planeFrom[1] + (s.planeTo[1] - s.planeFrom[1]) * static_cast<float>(t) / static_cast<float>(d);
    }
    if (t == 3) {
        Obj_AttachModel(&p1, 0, -1, e->planeModels[0]);
        p1.alpha = 0;
    }
    // Timed by the scene's frame and not by t, yet reached just while the planes' own time runs,
    // so the sepia start plus 3 must fall within it.
    if (s.frame == s.sepiaStart + 3) Obj_AttachModel(&p2, 0, -1, e->planeModels[1]);
    std::int32_t a1 = 255;
    if (t < s.planeFadeIn) {
        a1 = Ending_Ramp(t, s.planeFadeIn);
    } else if (t >= d - s.planeFadeOut) {
        // With a duration of 200 and a fade-out of 20, the ramp down begins at t = 180. If the two
        // fades overlap, the fade-in wins.
        a1 = 255 - Ending_Ramp(t - (d - s.planeFadeOut), s.planeFadeOut);
    }
    std::int32_t a2 = 0;
    if (s.frame >= s.sepiaEnd) {
        a2 = 255;
    } else if (s.frame >= s.sepiaStart) {
        // From 100 to 140, frame 120 gives 20 * 255 / 40 = 127. Equal start and end frames cannot
        // divide by zero, because the test above has then already matched.
        a2 = (s.frame - s.sepiaStart) * 255 / (s.sepiaEnd - s.sepiaStart);
    }
    p1.alpha = static_cast<std::uint8_t>(a1);
    p2.alpha = static_cast<std::uint8_t>(a2);
    const std::uint16_t yaw = Ending_StepYaw(static_cast<std::uint16_t>(p1.rotation.y), s.spin, t, d, s.planeFadeOut);
    // Both planes take the same turn, so the second stays in line with the first while it fades in
    // over it.
    p1.rotation.y = p2.rotation.y = static_cast<std::int16_t>(yaw);
    // The next call returns early and would leave the last alpha standing, so the planes are
    // cleared on the last frame that still gets here.
    if (t == d - 1) {
        // Hidden one frame before the end.
        p1.alpha = p2.alpha = 0;
    }
}

// Counts first and compares afterwards, so a node timed for frame 0 appears on the first step
// after the bind. The equality tests work because the counter moves by one at a time.
void Ending_StepScene(Ending* e) {
    EndingSceneState& s = e->scene;
    ++s.frame;
    if (e->sceneNumber == ENDING_STAFF_SCENE) {
        // Later columns are left out here, as Ending_StaffColumn shows them when the one before
        // has scrolled far enough.
        if (s.frame == s.timeline[0].frame) Show(s.timeline[0].node, true);
    } else {
        for (EndingTimeline& tl : s.timeline) {
            if (tl.node != nullptr && tl.frame == s.frame) Show(tl.node, true);
        }
    }
    if (PictureScene(e->sceneNumber)) Ending_StepPlanes(e);
}

} // extern "C"
