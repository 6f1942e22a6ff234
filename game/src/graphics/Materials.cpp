// The material list builder of the shared model overlay.
//
//   1. clocks and frames        2. colour tracks        3. texture loads and scrolls
//   4. combine and colours      5. the builder          6. node callbacks

#include "game/graphics/Materials.h"

#include "game/core/DisplayBuffers.h"
#include "game/core/EffectPhases.h"
#include "game/graphics/MeshEffects.h"
#include "game/graphics/Objects.h"

#include "DisplayWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Turns a material pair into display commands. A draw callback or Mat_EmitForActor calls
// Mat_EmitMaterial, which converts the pair, works out the frame and emits the first material's
// combine, colours, geometry and texture on tile 0, then the second material's texture on tile 1.
// Most emitters take a command cursor and return the advanced one, which has to replace the old,
// in the end in gDlCursor. Type 0 can take colour overrides from an actor, while type 1 fades with
// the drawn object. Frame numbers are wrapped or held before they serve as an index.
constexpr std::int16_t kSpeciesFaded = 219;
constexpr std::uint64_t kSetPrimColor = 0xFA000000u;
constexpr std::uint64_t kSetEnvColor = 0xFB000000u;
constexpr std::uint64_t kSetTileSize = 0xF2000000u;

void Emit(DisplayCommand*& c, std::uint64_t w0, std::uint64_t w1) {
    Gfx_Put(&c, w0, w1);
}

std::uint32_t Pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF);
}

// A rate of 0 would divide by zero: it plays as 1.
std::int32_t SafeRate(std::int32_t rate) {
    return rate == 0 ? 1 : rate;
}

// C++ gives the remainder the sign of f: -1 over 8 frames is -1 and becomes 7. n must not be 0,
// which the converters ensure by refusing empty tracks and lists.
std::int32_t Wrap(std::int32_t f, std::int32_t n) {
    const std::int32_t k = f % n;
    return k < 0 ? k + n : k;
}

bool PlaysJointAnimation(const SceneObject* o) {
    return o != nullptr && o->animRecord != nullptr && o->animIndex >= 0;
}

// Mode 0 follows the global clock unless the actor asks for its own counter. Other modes follow
// the viewer's joint animation, then the actor's counter, and stand at frame 0 without either.
std::int32_t FrameOf(const MatAnim* anim, const ActorRecord* actor, const SceneObject* viewer) {
    if (anim == nullptr) {
        return 0;
    }
    const std::int32_t r = SafeRate(anim->rate);
    if (anim->mode != 0) {
        if (PlaysJointAnimation(viewer)) {
            // animTime has 16 fraction bits: 0x50000 is frame 5, and a rate of 2 makes that 2.
            return (viewer->animTime >> 16) / r;
        }
        return actor != nullptr ? actor->frameCounter / r : 0;
    }
    if (actor != nullptr && (actor->flags & ACTOR_FLAG_COUNTER_FRAMES) != 0) {
        return actor->frameCounter / r;
    }
    return static_cast<std::int32_t>(Mat_ClockForRate(anim->rate));
}

// ---- 2. colour tracks ----------------------------------------------------------------------------

std::uint8_t ClampByte(float v) {
    if (!(v > 0.0f)) { // NaN too
        return 0;
    }
    return v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

// Channel c of key i of an array of `stride`-byte keys.
void LerpChannels(std::uint8_t* out, const MatColorTrack* t, const std::uint8_t* keys, std::int32_t stride,
                  std::int32_t frame) {
    // A single key has no neighbour to read at times[i + 1].
    if (t->keyCount == 1) {
        std::copy_n(keys, stride, out);
        return;
    }
    const std::int32_t i = Mat_FindKeySegment(t, frame);
    const std::int32_t x0 = t->times[i] & 0xFF;
    const std::int32_t x1 = t->times[i + 1] & 0xFF;
    for (std::int32_t c = 0; c < stride; ++c) {
        out[c] = static_cast<std::uint8_t>(
            Mat_LerpByte(x0, x1, keys[i * stride + c], keys[(i + 1) * stride + c], frame & 0xFF));
    }
}

void PolyChannels(std::uint8_t* out, const MatColorTrack* t, const std::uint8_t* keys, std::int32_t stride,
                  std::int32_t frame) {
    // The weights of longer tracks would not fit the game's array of 50: those play linearly.
    if (t->keyCount > MAT_POLY_MAX_KEYS || t->keyCount < 2) {
        LerpChannels(out, t, keys, stride, frame);
        return;
    }
    for (std::int32_t c = 0; c < stride; ++c) {
        out[c] = static_cast<std::uint8_t>(Mat_PolyChannel(t->keyCount, t->times, keys + c, stride, frame));
    }
}

// The bytes of a track's keys at frame k, false when it has none to give.
bool TrackColor(std::uint8_t* out, const MatColorTrack* t, const std::uint8_t* keys, std::int32_t stride,
                std::int32_t k) {
    // A track without keys writes no colour.
    if (keys == nullptr || t->keyCount == 0) {
        return false;
    }
    // Stepped colours are stored per frame, so k is the index itself, held at the last entry. They
    // need no key times, hence the test for times comes after.
    if (t->interpolation == MAT_INTERP_STEP) {
        std::copy_n(keys + std::min<std::int32_t>(k, t->entries - 1) * stride, stride, out);
        return true;
    }
    if (t->times == nullptr) {
        return false;
    }
    if (t->interpolation == MAT_INTERP_POLY) {
        PolyChannels(out, t, keys, stride, k);
    } else {
        LerpChannels(out, t, keys, stride, k);
    }
    return true;
}

// ---- 4. combine and colours ----------------------------------------------------------------------

struct Context {
    // Picks the colour rules. Type 0 may have an actor; for the others actor stays null, so type 4
    // ends in the viewer branches.
    std::int32_t type;
    const ActorRecord* actor;  // R
    const SceneObject* viewer; // V
};

std::uint8_t ViewerAlpha(const Context& x) {
    return x.viewer != nullptr ? x.viewer->alpha : 255;
}

// The fifth byte p[4] goes into the low byte of the command, but type 1 puts the viewer's alpha
// there, for the combine that Mat_EmitCombine prepares. An actor can replace RGB and alpha
// independently, through separate flags.
void FixedPrim(DisplayCommand*& c, const Context& x, const std::uint8_t* p) {
    if (x.type == 1) {
        Emit(c, kSetPrimColor | ViewerAlpha(x), Pack(p[0], p[1], p[2], p[3]));
    } else if (x.type == 2) {
        Emit(c, kSetPrimColor | p[4], Pack(p[0], p[1], p[2], p[3]));
    } else if (x.actor != nullptr) {
        const ActorRecord& r = *x.actor;
        const bool rgb = (r.flags & ACTOR_FLAG_PRIM_RGB) != 0;
        const std::uint8_t* s = rgb ? r.primColor : p;
        const std::uint8_t a = (r.flags & ACTOR_FLAG_PRIM_ALPHA) != 0 ? r.primColor[3] : p[3];
        Emit(c, kSetPrimColor | p[4], Pack(s[0], s[1], s[2], a));
    } else {
        // An opaque viewer keeps the material's alpha; otherwise the viewer's replaces it and is
        // not multiplied in: 128 over a stored 200 gives 128.
        const std::uint8_t va = ViewerAlpha(x);
        Emit(c, kSetPrimColor | p[4], Pack(p[0], p[1], p[2], va == 255 ? p[3] : va));
    }
}

void FixedEnv(DisplayCommand*& c, const Context& x, const std::uint8_t* e) {
    if (x.actor != nullptr) {
        const ActorRecord& r = *x.actor;
        const std::uint8_t* s = (r.flags & ACTOR_FLAG_ENV_RGB) != 0 ? r.envColor : e;
        const std::uint8_t a = (r.flags & ACTOR_FLAG_ENV_ALPHA) != 0 ? r.envColor[3] : e[3];
        Emit(c, kSetEnvColor, Pack(s[0], s[1], s[2], a));
    } else {
        Emit(c, kSetEnvColor, Pack(e[0], e[1], e[2], e[3]));
    }
}

// The actor's override of an animated colour: RGB from the actor, or the track's RGB with the
// actor's alpha (multiplied in with bit 6), or the track's colour as it is.
std::uint32_t AnimatedOverride(const ActorRecord& r, const std::uint8_t* m, const std::uint8_t* own,
                               std::int32_t rgbBit, std::int32_t alphaBit) {
    const bool rgb = (r.flags & rgbBit) != 0;
    const bool alpha = (r.flags & alphaBit) != 0;
    if (rgb) {
        return Pack(own[0], own[1], own[2], alpha ? own[3] : m[3]);
    }
    if (alpha) {
        // Multiplying first keeps the precision: 128 * 128 / 255 is 64, while 128 / 255 alone
        // would be 0.
        const std::uint32_t a = (r.flags & ACTOR_FLAG_MULTIPLY_ALPHA) != 0 ? m[3] * own[3] / 255u : own[3];
        return Pack(m[0], m[1], m[2], a);
    }
    return Pack(m[0], m[1], m[2], m[3]);
}

void AnimatedPrim(DisplayCommand*& c, const Context& x, const std::uint8_t* m) {
    if (x.type == 1) {
        // For this species the scaled alpha, such as 200 * 128 / 255 = 100, goes into both places;
        // on layer 4 Mat_EmitCombine then leaves the combine as stored.
        if (x.viewer != nullptr && x.viewer->species == kSpeciesFaded) {
            const std::uint32_t a = m[3] * static_cast<std::uint32_t>(x.viewer->alpha) / 255u;
            Emit(c, kSetPrimColor | a, Pack(m[0], m[1], m[2], a));
        } else {
            Emit(c, kSetPrimColor | ViewerAlpha(x), Pack(m[0], m[1], m[2], m[3]));
        }
    } else if (x.type == 2) {
        Emit(c, kSetPrimColor | m[4], Pack(m[0], m[1], m[2], m[3]));
    } else if (x.actor != nullptr) {
        Emit(c, kSetPrimColor | m[4],
             AnimatedOverride(*x.actor, m, x.actor->primColor, ACTOR_FLAG_PRIM_RGB, ACTOR_FLAG_PRIM_ALPHA));
    } else {
        FixedPrim(c, x, m);
    }
}

void AnimatedEnv(DisplayCommand*& c, const Context& x, const std::uint8_t* e) {
    if (x.actor != nullptr) {
        Emit(c, kSetEnvColor, AnimatedOverride(*x.actor, e, x.actor->envColor, ACTOR_FLAG_ENV_RGB, ACTOR_FLAG_ENV_ALPHA));
    } else {
        Emit(c, kSetEnvColor, Pack(e[0], e[1], e[2], e[3]));
    }
}

// One supported texture kind with the first words for its image, load tile and render tile. A
// fourBit texture is loaded at 8 bits, two texels to a byte, so only its renderBase differs from
// the 8-bit row.
struct LoadForm {
    std::uint8_t format, size;
    std::uint32_t imageBase, tileBase, renderBase;
    bool fourBit;
};

constexpr LoadForm kLoadForms[] = {
    {0, 2, 0xFD100000u, 0xF5100000u, 0xF5100000u, false}, {0, 3, 0xFD180000u, 0xF5180000u, 0xF5180000u, false},
    {3, 1, 0xFD680000u, 0xF5680000u, 0xF5680000u, false}, {3, 2, 0xFD700000u, 0xF5700000u, 0xF5700000u, false},
    {4, 1, 0xFD880000u, 0xF5880000u, 0xF5880000u, false}, {4, 0, 0xFD880000u, 0xF5880000u, 0xF5800000u, true},
};

// Fills a slot the caller has already secured and moves no cursor. s adds ds per frame and t
// subtracts dt: s0 0, ds 2 and width 32 at frame 3 give s = 6 and (6 + 31) << 2 = 148. The masks
// fold negative values into 12 bits.
void TileSizeScroll(DisplayCommand* slot, std::int32_t tile, std::int32_t s0, std::int32_t t0, std::int32_t ds,
                    std::int32_t dt, std::int32_t width, std::int32_t height, std::int32_t frame) {
    // 16 bits of frame times a 16-bit step from the scroll record fit 32 signed bits; a full frame
    // could overflow.
    const std::int32_t f = static_cast<std::uint16_t>(frame);
    const std::int32_t s = s0 + f * ds;
    const std::int32_t t = t0 - f * dt;
    slot->w0 = kSetTileSize | static_cast<std::uint32_t>(s & 0xFFF) << 12 | static_cast<std::uint32_t>(t & 0xFFF);
    slot->w1 = static_cast<std::uint32_t>(tile) << 24 |
               static_cast<std::uint32_t>(((s + width - 1) << 2) & 0xFFC) << 12 |
               static_cast<std::uint32_t>(((t + height - 1) << 2) & 0xFFC);
}

DisplayCommand* BlockLoad4b(DisplayCommand* c, std::uint64_t image, std::uint32_t format, std::int32_t width,
                            std::int32_t height, std::uint32_t clamp) {
    const std::int32_t w16 = width / 16;
    // The load counts a row in 64-bit words of 16 texels. The step is 2048 over that number,
    // rounded up: width 64 gives 4 words and 512, width 48 gives 3 and 683. Below 16 the division
    // would be by zero.
    const std::uint32_t dxt = width >= 16 ? static_cast<std::uint32_t>((2048 + w16 - 1) / w16) : 2048u;
    // Four texels fill one 16-bit unit, and the field holds the last index: 64 by 32 gives 2048 /
    // 4 - 1 = 511. The cap stops a spill into neighbouring bits.
    const std::uint32_t texels = std::min<std::uint32_t>(static_cast<std::uint32_t>((width * height + 3) / 4 - 1), 0xFFF);
    const std::uint32_t line = static_cast<std::uint32_t>(((width / 2) + 7) >> 3) & 0x1FF;
    // Loading goes through tile 7 as 16-bit data and drawing through tile 0 at 4 bits, with a pipe
    // sync between the load and the new tile set-up.
    Emit(c, 0xFD000000u | (format & 7) << 21 | 2u << 19, image);
    Emit(c, 0xF5000000u | (format & 7) << 21 | 2u << 19, 0x07000000u | clamp);
    Emit(c, Game::kLoadSync, 0);
    Emit(c, 0xF3000000u, 0x07000000u | texels << 12 | (dxt & 0xFFF));
    Emit(c, Game::kPipeSync, 0);
    Emit(c, 0xF5000000u | (format & 7) << 21 | line << 9, clamp);
    Emit(c, kSetTileSize, static_cast<std::uint32_t>(((width - 1) << 2) & 0xFFF) << 12 |
                              static_cast<std::uint32_t>(((height - 1) << 2) & 0xFFF));
    return c;
}

} // namespace

extern "C" {

// ---- 1. clocks and frames ----------------------------------------------------------------------

uint32_t Mat_ClockForRate(int32_t rate) {
    // Rates 2, 3 and 4 have counters of their own. Any other rate, 0 and 5 included, runs on the
    // plain clock, whereas FrameOf divides the actor and viewer counters.
    switch (rate) {
    case 2:
        return gEffectPhases.div2;
    case 3:
        return gEffectPhases.div3;
    case 4:
        return gEffectPhases.div4;
    default:
        return gEffectPhases.clock;
    }
}

int32_t Mat_AnimFrame(const MatAnim* anim, const ActorRecord* actor, const SceneObject* object) {
    return FrameOf(anim, actor, object);
}

// ---- 2. colour tracks ----------------------------------------------------------------------------

int32_t Mat_LerpByte(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t x) {
    // Equal key times would divide by zero: the segment gives its first value.
    if (x == x0 || x1 == x0) {
        return y0;
    }
    // Times 0 and 10 with values 100 and 200 give 150 at 5. Outside the segment the line goes on,
    // and the result is cut towards zero.
    const float slope = static_cast<float>(y1 - y0) / static_cast<float>(x1 - x0);
    return static_cast<std::int32_t>(static_cast<float>(x - x0) * slope + static_cast<float>(y0));
}

// A segment includes its first key and not its last, so a frame on an inner key starts the next
// segment. A frame outside all segments gets the last one, which LerpChannels then extends.
int32_t Mat_FindKeySegment(const MatColorTrack* track, int32_t frame) {
    const std::int32_t n = track->keyCount;
    for (std::int32_t i = 0; i + 1 < n; ++i) {
        if (track->times[i] <= frame && frame < track->times[i + 1]) {
            return i;
        }
    }
    return std::max<std::int32_t>(n - 2, 0);
}

void Mat_LerpColor5(uint8_t* out, const MatColorTrack* track, int32_t frame) {
    if (track->prim != nullptr && track->times != nullptr && track->keyCount > 0) {
        LerpChannels(out, track, track->prim, 5, frame);
    }
}

void Mat_LerpColor4(uint8_t* out, const MatColorTrack* track, int32_t frame) {
    if (track->env != nullptr && track->times != nullptr && track->keyCount > 0) {
        LerpChannels(out, track, track->env, 4, frame);
    }
}

int32_t Mat_PolyChannel(int32_t n, const int16_t* times, const uint8_t* values, int32_t stride, int32_t frame) {
    const float x = static_cast<float>(frame & 0xFF);
    float sum = 0.0f;
    // Lagrange interpolation: the weights make the curve pass through keys with distinct times.
    // Keys 0 and 10 with values 0 and 100 give 100 / 10 * 5 = 50 at frame 5.
    for (std::int32_t j = 0; j < n; ++j) {
        const float xj = static_cast<float>(times[j] & 0xFF);
        float denominator = 1.0f;
        float product = 1.0f;
        for (std::int32_t m = 0; m < n; ++m) {
            if (m != j) {
                const float xm = static_cast<float>(times[m] & 0xFF);
                denominator *= xj - xm;
                product *= x - xm;
            }
        }
        sum += static_cast<float>(values[j * stride]) / denominator * product;
    }
    // The curve can overshoot its keys, and equal key times divide by zero; ClampByte brings both
    // into 0 to 255.
    return ClampByte(sum);
}

void Mat_PolyColor5(uint8_t* out, const MatColorTrack* track, int32_t frame) {
    if (track->prim != nullptr && track->times != nullptr && track->keyCount > 0) {
        PolyChannels(out, track, track->prim, 5, frame);
    }
}

void Mat_PolyColor4(uint8_t* out, const MatColorTrack* track, int32_t frame) {
    if (track->env != nullptr && track->times != nullptr && track->keyCount > 0) {
        PolyChannels(out, track, track->env, 4, frame);
    }
}

// ---- 3. texture loads and scrolls ----------------------------------------------------------------

void Mat_EmitTileSizeScroll0(DisplayCommand* slot, int32_t s0, int32_t t0, int32_t ds, int32_t dt, int32_t width,
                             int32_t height, int32_t frame) {
    // The command is written at slot itself and no cursor is returned, so the caller has to step
    // past it. Without room nothing is written.
    if (Gfx_CursorHasRoom(slot, 1) != 0) {
        TileSizeScroll(slot, 0, s0, t0, ds, dt, width, height, frame);
    }
}

void Mat_EmitTileSizeScroll1(DisplayCommand* slot, int32_t s0, int32_t t0, int32_t ds, int32_t dt, int32_t width,
                             int32_t height, int32_t frame) {
    if (Gfx_CursorHasRoom(slot, 1) != 0) {
        TileSizeScroll(slot, 1, s0, t0, ds, dt, width, height, frame);
    }
}

DisplayCommand* Mat_EmitTexBlock4b(DisplayCommand* slot, uint64_t image, int32_t format, int32_t width, int32_t height) {
    return BlockLoad4b(slot, image, static_cast<std::uint32_t>(format), width, height, 0);
}

DisplayCommand* Mat_EmitTexBlockI4(DisplayCommand* slot, uint64_t image, int32_t width, int32_t height) {
    // Intensity, clamped on both axes.
    return BlockLoad4b(slot, image, 4, width, height, 2u << 18 | 2u << 8);
}

DisplayCommand* Mat_EmitTextureLoad(DisplayCommand* slot, uint64_t image, const MatTextureFormat* f, int32_t offset,
                                    int32_t tile) {
    if (f == nullptr) {
        return slot;
    }
    const LoadForm* form = nullptr;
    for (const LoadForm& candidate : kLoadForms) {
        if (candidate.format == f->format && candidate.size == f->size) {
            form = &candidate;
        }
    }
    if (form == nullptr) {
        return slot;
    }
    const std::int32_t w = f->width;
    const std::int32_t h = f->height;
    // Clamp, mask and shift bits for both axes, t above s. The load tile and the render tile share
    // them.
    const std::uint32_t tb = static_cast<std::uint32_t>((f->cmt & 3) << 18 | (f->maskt & 0xF) << 14 |
                                                        (f->shiftt & 0xF) << 10 | (f->cms & 3) << 8 |
                                                        ((f->masks << 4) & 0xFF) | (f->shifts & 0xF));
    std::uint32_t widthField = 0;
    std::uint32_t line = 0;
    std::uint32_t lrs = 0;
    if (form->fourBit) {
        // Two texels a byte: width 32 loads as 16 bytes, giving 15, a line of 2 words and an lrs
        // of 62.
        widthField = static_cast<std::uint32_t>(w / 2 - 1);
        line = static_cast<std::uint32_t>((w / 2 + 7) >> 3);
        lrs = static_cast<std::uint32_t>((w - 1) << 1);
    } else {
        // Width 32 at 16 bits gives 31, a line of (64 + 7) >> 3 = 8 and an lrs of 124. A 32-bit
        // line also counts 2 bytes a texel, as such texels are split over the two halves of
        // texture memory.
        widthField = static_cast<std::uint32_t>(w - 1);
        line = static_cast<std::uint32_t>(((form->size == 1 ? w : 2 * w) + 7) >> 3);
        lrs = static_cast<std::uint32_t>((w - 1) << 2);
    }
    // The masks keep a width of 0, whose w - 1 is all ones, from running into the command bits.
    widthField &= 0xFFF;
    line &= 0x1FF;
    lrs &= 0xFFF;
    std::uint32_t tmem = static_cast<std::uint32_t>(offset) & 0x1FF;
    // For the split 32-bit texels the second material's offset 256 becomes 128.
    if (f->format == 0 && f->size == 3 && offset == 256) {
        tmem = 128;
    }
    const auto t = static_cast<std::uint32_t>(tile);
    const std::uint32_t hq = static_cast<std::uint32_t>(((h - 1) << 2) & 0xFFC);
    DisplayCommand* c = slot;
    Emit(c, form->imageBase | widthField, image);
    Emit(c, form->tileBase | line << 9 | tmem, 0x07000000u | tb);
    Emit(c, Game::kLoadSync, 0);
    Emit(c, 0xF4000000u, 0x07000000u | lrs << 12 | hq);
    Emit(c, Game::kPipeSync, 0);
    Emit(c, form->renderBase | line << 9 | tmem, t << 24 | tb);
    Emit(c, kSetTileSize, t << 24 | static_cast<std::uint32_t>(((w - 1) << 2) & 0xFFC) << 12 | hq);
    return c;
}

DisplayCommand* Mat_EmitTextureTile(DisplayCommand* slot, const MatMaterial* m, int32_t offset, int32_t tile,
                                    int32_t frame) {
    const MatAnim* anim = m->anim;
    std::uint64_t image = 0;
    if (anim != nullptr && anim->textures != nullptr) {
        const MatTextureList& list = *anim->textures;
        const auto count = static_cast<std::int32_t>(list.count);
        // Mode 1 holds the last image and other modes start over: frame 6 of 4 images gives 3 or
        // 2.
        const std::int32_t i = anim->mode != 1 ? Wrap(frame, count) : std::clamp<std::int32_t>(frame, 0, count - 1);
        image = list.images != nullptr ? list.images[i] : 0;
    } else if (m->texture != nullptr) {
        image = m->texture->image;
    }
    DisplayCommand* c = slot;
    if (image != 0) {
        // The format comes from the material's own texture even when the image comes from the
        // list; without that texture nothing is loaded.
        c = Mat_EmitTextureLoad(c, image, m->texture != nullptr ? m->texture->format : nullptr, offset, tile);
    }
    // This has to follow the load, which ends by setting the size of the same tile and would undo
    // the scroll.
    if (anim != nullptr && anim->scroll != nullptr && (tile == 0 || tile == 1)) {
        const std::int16_t* s = anim->scroll;
        if (DisplayCommand* at = Gfx_TakeSlot(&c)) {
            TileSizeScroll(at, tile, s[0], s[1], s[2], s[3], s[4], s[5], frame);
        }
    }
    return c;
}

// ---- 4. combine --------------------------------------------------------------------------------

DisplayCommand* Mat_EmitCombine(DisplayCommand* slot, const uint8_t* b, int32_t type, int32_t layer) {
    std::uint8_t inputs[16];
    std::copy_n(b, 16, inputs);
    const SceneObject* o = gSceneDraw.object;
    if (type == 1 && !(layer == 4 && o != nullptr && o->species == kSpeciesFaded)) {
        // Cycle 2 then scales the alpha by the level-of-detail fraction, which type 1 sets to the
        // object's alpha.
        const bool opaque = o == nullptr || o->alpha == 255;
        inputs[12] = opaque ? 7 : 0;
        inputs[13] = 7;
        inputs[14] = opaque ? 7 : 6;
        inputs[15] = opaque ? 0 : 7;
    }
    if (DisplayCommand* c = Gfx_TakeSlot(&slot)) {
        Gfx_MakeCombine(c, inputs);
    }
    return slot;
}

// ---- 5. the builder ------------------------------------------------------------------------------

DisplayCommand* Mat_EmitMaterial(DisplayCommand* slot, uint64_t pairAddress, int32_t type, const ActorRecord* actor,
                                 int32_t layer) {
    // The result lives in the shared conversion buffer, so no other pair may be converted until
    // this function is done with it.
    const MatPair* pair = Port_ConvertMaterialPair(pairAddress);
    if (pair == nullptr) {
        return slot;
    }
    Context x{type, nullptr, actor == nullptr ? gSceneDraw.object : nullptr};
    if (type == 0) {
        x.actor = actor;
        if (x.actor == nullptr && gSceneDraw.object != nullptr) {
            // Type 0 without an actor looks for one in the argument of the object's node, given as
            // a game address.
            x.actor = static_cast<const ActorRecord*>(ModelOverlay_ToHost(gSceneDraw.object->node.callbackArg));
        }
    }
    DisplayCommand* c = slot;
    const MatMaterial* a = pair->first;
    if (a != nullptr) {
        const MatColorTrack* track = a->anim != nullptr ? a->anim->track : nullptr;
        if (const MatColorSet* set = a->colors) {
            if (set->combine != nullptr) {
                c = Mat_EmitCombine(c, set->combine, type, layer);
            }
            // A track replaces the fixed colours, even if it later yields none.
            if (track == nullptr) {
                if (set->prim != nullptr) {
                    Emit(c, Game::kPipeSync, 0);
                    FixedPrim(c, x, set->prim);
                }
                if (set->env != nullptr) {
                    FixedEnv(c, x, set->env);
                }
            }
        }
        if (const MatGeometryTexture* g = a->geometry) {
            Emit(c, 0xD9FFFFFFu, static_cast<std::uint32_t>(g->bits));
            Emit(c, Game::kTextureOn, static_cast<std::uint32_t>(static_cast<std::uint16_t>(g->s)) << 16 |
                                          static_cast<std::uint16_t>(g->t));
        }
        const std::int32_t fa = FrameOf(a->anim, x.actor, x.viewer);
        if (track != nullptr) {
            // ConvertTrack lets no length below 1 through, so neither the modulo nor the clamp
            // range can fail. For length 30, frame 45 gives 15, or 29 in mode 1.
            const std::int32_t k = a->anim->mode != 1 ? Wrap(fa, track->length)
                                                      : std::clamp<std::int32_t>(fa, 0, track->length - 1);
            std::uint8_t prim[5] = {};
            std::uint8_t env[4] = {};
            if (TrackColor(prim, track, track->prim, 5, k)) {
                Emit(c, Game::kPipeSync, 0);
                AnimatedPrim(c, x, prim);
            }
            if (TrackColor(env, track, track->env, 4, k)) {
                AnimatedEnv(c, x, env);
            }
        }
        if (const MatTextureRef* t = a->texture) {
            // A geometry record has already set its own texture scale above, which this would
            // overwrite.
            if (t->image != 0 && a->geometry == nullptr) {
                Emit(c, Game::kTextureOn, 0xFFFFFFFFu);
            }
            // Sent in both cases, so a palette mode left by an earlier material is switched off
            // again.
            Emit(c, 0xE3001001u, t->palette != 0 ? 0x8000u : 0u);
        }
        c = Mat_EmitTextureTile(c, a, 0, 0, fa);
    }
    // The second material gives only its images and scroll; its colours, combine and geometry are
    // not read.
    if (const MatMaterial* b = pair->second) {
        const std::int32_t fb = FrameOf(b->anim, x.actor, x.viewer);
        // With the same image both tiles read the texels at offset 0; otherwise the second load
        // goes to word 256. The comparison uses the materials' own images, not those of an
        // animated list.
        const bool shared = a != nullptr && a->texture != nullptr && b->texture != nullptr &&
                            a->texture->image == b->texture->image;
        c = Mat_EmitTextureTile(c, b, shared ? 0 : 256, 1, fb);
    }
    return c;
}

DisplayCommand* Mat_EmitForActor(const ActorRecord* actor, uint64_t pair) {
    gDlCursor = Mat_EmitMaterial(gDlCursor, pair, 0, actor, 0);
    return gDlCursor;
}

// ---- 6. node callbacks ---------------------------------------------------------------------------

static int32_t OnDrawMaterial(int32_t event, SceneNode* node, int32_t type) {
    // Only event 5 draws. The node carries the pair's address in callbackArg and the layer in
    // byteB, and the advanced cursor must be stored back or the next commands would overwrite
    // these.
    if (event == 5 && node != nullptr) {
        gDlCursor = Mat_EmitMaterial(gDlCursor, node->callbackArg, type, nullptr, node->byteB);
    }
    return 0;
}

int32_t Mat_OnDrawType0(int32_t event, SceneNode* node) {
    return OnDrawMaterial(event, node, 0);
}

int32_t Mat_OnDrawType1(int32_t event, SceneNode* node) {
    const SceneObject* o = gSceneDraw.object;
    // Nothing is emitted without a drawn object or while it has a render effect set.
    return o != nullptr && o->renderEffect == 0 ? OnDrawMaterial(event, node, 1) : 0;
}

int32_t Mat_OnDrawType2(int32_t event, SceneNode* node) {
    return OnDrawMaterial(event, node, 2);
}

int32_t Mat_OnDrawType4(int32_t event, SceneNode* node) {
    // Type 4 has no colour branch of its own: its primitive colour goes by the viewer's alpha.
    return OnDrawMaterial(event, node, 4);
}

} // extern "C"
