// A camera's screen transitions: the cover, the fades and the textured wipe, drawn in the camera's
// flat projection over its viewport.

#include "game/graphics/ScreenTransition.h"

#include "DisplayWords.h"
#include "game/core/DisplayBuffers.h"
#include "game/core/GameMath.h"
#include "game/graphics/SceneGraph.h"

#include <cstdint>

namespace {

using namespace Game;

// Draws one step of a camera's transition per call and advances it. Transition_Draw sets up the
// display state and both matrices, then hands over to the fade or the wipe. Those build their
// vertices in memory from Gfx_AllocDynamic, write the drawing words, raise the count and, at the
// end, switch the kind to none or covered. The ScreenTransition record is the only state kept
// between calls, so skipping a call holds the transition where it is.
constexpr std::uint64_t kTextureFilter = 0xE3001201u; // other-mode H, shift 12 width 2
constexpr std::uint32_t kCoverMode = 0x005041C8u;
constexpr std::uint32_t kWipeFrameMode = 0x00552048u;
constexpr std::uint64_t kShadeCombine0 = 0xFCFFFFFFu;
constexpr std::uint32_t kShadeCombine1 = 0xFFFE793Cu;
constexpr std::uint64_t kTwoTriangles = 0x06000000u;

// The number of vertices is given twice, inside w0 and as count, and the two must agree:
// 0x01004008 goes with 4 and 0x01008010 with 8. The address passes through Port_ResolveVertices
// before it is written.
void PutVertices(std::uint64_t w0, GfxVertex* vertices, std::uint32_t count) {
    Put(w0, Game::PointerWord(Port_ResolveVertices(Game::PointerWord(vertices), count)));
}

// Triangles (a b c) and (d e f) of the loaded vertices.
void PutTriangles(int a, int b, int c, int d, int e, int f) {
    // An index is stored doubled, in a byte of its own. The triangles (0 1 2) and (0 2 3) give the
    // words 0x06000204 and 0x00000406.
    Put(kTwoTriangles | static_cast<std::uint32_t>(2 * a) << 16 | static_cast<std::uint32_t>(2 * b) << 8 |
            static_cast<std::uint32_t>(2 * c),
        static_cast<std::uint32_t>(2 * d) << 16 | static_cast<std::uint32_t>(2 * e) << 8 |
            static_cast<std::uint32_t>(2 * f));
}

// Fields written by hand may hold any duration: one of 0 or less ends at the next draw instead of
// dividing by zero.
std::int32_t Duration(const ScreenTransition* t) {
    return t->duration > 0 ? t->duration : 1;
}

// Opacity of the cover for this frame. With a duration of 10 and a count of 3 the level is 765 /
// 10 = 76, so a fade-out draws 76 and a fade-in 255 - 76 = 179. The covered state ignores the
// count.
std::uint8_t FadeAlpha(const ScreenTransition* t) {
    if (t->kind == TRANSITION_COVERED) {
        return 255;
    }
    const auto level = static_cast<std::uint8_t>(static_cast<std::uint32_t>(t->count * 255) /
                                                 static_cast<std::uint32_t>(Duration(t)));
    return t->kind == TRANSITION_FADE_OUT ? level : static_cast<std::uint8_t>(255 - level);
}

// The part of the way from start to end the count has reached.
std::int32_t Between(std::int32_t start, std::int32_t end, const ScreenTransition* t) {
    // Multiplying before dividing keeps the steps in whole numbers. From 100 to 200 at count 3 of
    // 8 this is 100 + 300 / 8 = 137; dividing first would stay at 100 until the end.
    return start + (end - start) * t->count / Duration(t);
}

// The size flag picks one of two fixed sets of words. The words of a set belong together, so
// change them as a group. The texture's address has to be written before the call, as
// Transition_DrawWipe does.
void LoadWipeTexture(const ScreenTransition* t) {
    const bool small = t->textureSizeFlag != 0;
    Put(0xF5700000u, small ? 0x07058150u : 0x07098260u);
    Put(kLoadSync, 0);
    Put(0xF3000000u, small ? 0x073FF200u : 0x077FF100u);
    Put(kPipeSync, 0);
    if (small) {
        Put(0xF5680800u, 0x00058150u);
        Put(0xF2000000u, 0x0007C0FCu);
    } else {
        Put(0xF5681000u, 0x00098260u);
        Put(0xF2000000u, 0x000FC0FCu);
    }
}

} // namespace

extern "C" {

// Turns the offset (px, py) by the angle, then moves it to the centre (x, y). With sine 1 and
// cosine 0 the offset (10, 0) lands at (x, y + 10). Fractions are cut off toward zero.
void Transition_BuildWipeVertex(GfxVertex* vtx, int32_t x, int32_t y, int32_t px, int32_t py, uint16_t angle,
                                int16_t s, int16_t t, uint8_t r, uint8_t g, uint8_t b) {
    const float c = Math_CosS(angle);
    const float n = Math_SinS(angle);
    const auto vx = static_cast<std::int32_t>(static_cast<float>(x) + static_cast<float>(px) * c -
                                              static_cast<float>(py) * n);
    const auto vy = static_cast<std::int32_t>(static_cast<float>(y) + static_cast<float>(px) * n +
                                              static_cast<float>(py) * c);
    Gfx_SetVertex(vtx, static_cast<int16_t>(vx), static_cast<int16_t>(vy), -1, s, t, r, g, b, 255);
}

// The corners run top left, bottom left, bottom right, top right. The triangles (0 1 2) and (0 2
// 3) in Transition_DrawFade rely on that order to fill the viewport.
GfxVertex* Transition_BuildFadeQuad(const ScreenTransition* t, const SceneFlatProjection* flat,
                                    uint8_t alpha) {
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(4 * sizeof(GfxVertex)));
    if (v == nullptr) {
        return nullptr;
    }
    const auto left = static_cast<int16_t>(flat->left);
    const auto right = static_cast<int16_t>(flat->right);
    const auto bottom = static_cast<int16_t>(flat->bottom);
    const auto top = static_cast<int16_t>(flat->top);
    Gfx_SetVertex(&v[0], left, top, -1, 0, 0, t->r, t->g, t->b, alpha);
    Gfx_SetVertex(&v[1], left, bottom, -1, 0, 0, t->r, t->g, t->b, alpha);
    Gfx_SetVertex(&v[2], right, bottom, -1, 0, 0, t->r, t->g, t->b, alpha);
    Gfx_SetVertex(&v[3], right, top, -1, 0, 0, t->r, t->g, t->b, alpha);
    return v;
}

void Transition_DrawFade(ScreenTransition* t, const SceneFlatProjection* flat) {
    // Without memory for the vertices only this frame's drawing is lost. The count below still
    // advances, so the transition ends on time.
    if (GfxVertex* v = Transition_BuildFadeQuad(t, flat, FadeAlpha(t))) {
        Put(kShadeCombine0, kShadeCombine1);
        Put(kRenderMode, kCoverMode);
        PutVertices(0x01004008u, v, 4);
        PutTriangles(0, 1, 2, 0, 2, 3);
    }
    if (t->kind == TRANSITION_COVERED) {
        // A covered screen has no end of its own: it is drawn again on each call until the kind is
        // changed from outside.
        return;
    }
    if (++t->count >= Duration(t)) {
        // A fade-out ends covered, so the screen does not show again for a frame; a fade-in ends
        // with nothing to draw.
        t->kind = t->kind == TRANSITION_FADE_OUT ? TRANSITION_COVERED : TRANSITION_NONE;
    }
}

// Vertices 0 to 3 are the textured window, whose side is twice the interpolated size; 4 to 7 are
// the corners of a much larger square around the same centre. All eight turn by the same angle, so
// the frame between them keeps its shape.
GfxVertex* Transition_BuildWipe(ScreenTransition* t) {
    auto* v = static_cast<GfxVertex*>(Gfx_AllocDynamic(8 * sizeof(GfxVertex)));
    if (v == nullptr) {
        return nullptr;
    }
    const std::int32_t x = Between(t->startX, t->endX, t);
    const std::int32_t y = Between(t->startY, t->endY, t);
    const std::int32_t a = Between(t->startSize, t->endSize, t);
    struct Corner {
        std::int32_t px, py;
        std::int16_t s, t;
    };
    const Corner corners[8] = {{-a, -a, 0, 2016},  {a, -a, 2016, 2016},  {a, a, 2016, 0},
                               {-a, a, 0, 0},      {-2000, -2000, 0, 0}, {2000, -2000, 0, 0},
                               {2000, 2000, 0, 0}, {-2000, 2000, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        Transition_BuildWipeVertex(&v[i], x, y, corners[i].px, corners[i].py, t->angle, corners[i].s,
                                   corners[i].t, t->r, t->g, t->b);
    }
    return v;
}

void Transition_DrawWipe(ScreenTransition* t) {
    GfxVertex* v = Transition_BuildWipe(t);
    // The angle moves on after the vertices were built, so the first frame shows the starting
    // angle. The cast wraps it at 16 bits.
    t->angle = static_cast<uint16_t>(t->angle + t->angleStep);
    if (v != nullptr) {
        // The frame between the window and the outer square, in the cover's colour.
        Put(kShadeCombine0, kShadeCombine1);
        Put(kRenderMode, kWipeFrameMode);
        PutVertices(0x01008010u, v, 8);
        // Two triangles for each side of the frame join an edge of the window to the matching
        // outer edge. The middle stays free for the window drawn afterwards.
        PutTriangles(0, 4, 1, 1, 4, 5);
        PutTriangles(1, 5, 2, 2, 5, 6);
        PutTriangles(2, 6, 7, 2, 7, 3);
        PutTriangles(3, 4, 0, 3, 7, 4);
        // The window itself, through the texture.
        Put(kPipeSync, 0);
        Put(0xFC127E24u, 0xFFFFF3F9u);
        Put(kRenderMode, kCoverMode);
        Put(kTextureFilter, 0x2000);
        Put(0xFD700000u, Game::PointerWord(t->texture));
        LoadWipeTexture(t);
        Put(kTextureOn, 0xFFFFFFFFu);
        PutVertices(0x01004008u, v, 4);
        PutTriangles(0, 1, 2, 0, 2, 3);
        Put(kTextureOff, 0xFFFFFFFFu);
        Put(kTextureFilter, 0x2000);
    }
    if (++t->count >= Duration(t)) {
        t->kind = t->kind == TRANSITION_WIPE ? TRANSITION_NONE : TRANSITION_COVERED;
    }
}

void Transition_Draw(ScreenTransition* t, const SceneFlatProjection* flat) {
    if (t->kind == TRANSITION_NONE) {
        return;
    }
    Put(kPipeSync, 0);
    Put(kCycleType, 0);
    Put(kGeometryMode | 0xFDFFFEu, 0);
    Put(0xDB0E0000u, 0xFFFF);
    PutMatrix(kLoadProjection, flat->matrix);
    PutMatrix(kLoadModelview, &gIdentityFixedMatrix);
    // Kinds numbered from COVERED to FADE_OUT go to the fade and whatever is left to the wipe. A
    // new kind therefore lands in the wipe unless its number lies in that range.
    if (t->kind >= TRANSITION_COVERED && t->kind <= TRANSITION_FADE_OUT) {
        Transition_DrawFade(t, flat);
    } else {
        Transition_DrawWipe(t);
    }
    Put(kPipeSync, 0);
    // The cycle type is left at 0x100000, not at the 0 used for the drawing above, so code that
    // draws next starts from that setting.
    Put(kCycleType, 0x100000);
}

} // extern "C"
