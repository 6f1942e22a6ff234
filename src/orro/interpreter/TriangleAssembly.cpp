// Triangle assembly: clipping, rejection and culling, bringing the rendering API's state in line
// with the display processor's, and the vertex records of the batch.

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/DrawTraces.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/Interpreter.h"
#include "orro/interpreter/RunLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

namespace Orro {
namespace {

// While this is not set, EmitTriangle leaves the counters in sTriangleLog alone and prints no
// [tri] lines.
EnvSwitch sTriLog("PORT_TRILOG");

// Counted after clipping, so a triangle cut into a fan adds one to total per piece, and one the
// clipper drops adds nothing. clipped counts the pieces that the reject step drops right
// afterwards.
struct TriangleLogCounts {
    int total = 0;
    int clipped = 0;
};
TriangleLogCounts sTriangleLog;
// Caps the [bigtri] output at 12 lines for the whole process; ResetTriangleAssemblyForTests sets
// it back to 0.
int sBigTriangleLines = 0;
// Caps the [offdraw] output at 40 lines in the same way.
int sOffDrawLines = 0;

// First index in the geometry state's vertex array that a cut polygon is written to. Each cut
// triangle overwrites the slots from here on, so nothing else may rely on them across a call to
// EmitTriangle.
constexpr int kClipSlot = 68;
// A convex polygon gains at most one corner per plane, so a triangle cut by five planes ends with
// at most 8. The checks on n in ClipPolygon keep writes within the arrays in any case.
constexpr int kMaxClipVertices = 16;

// Signed distance to clip plane p: x + 2w, 2w - x, y + 2w, 2w - y, z + w (guard band, then near).
float PlaneDistance(const TransformedVertex& v, int plane) {
    // Zero or more means inside. With x = 3 and w = 1, plane 1 gives 2 - 3 = -1: outside on the
    // right. The plane numbers match the bit positions in ClipCodes.
    switch (plane) {
    case 0:
        return v.x + 2.0f * v.w;
    case 1:
        return 2.0f * v.w - v.x;
    case 2:
        return v.y + 2.0f * v.w;
    case 3:
        return 2.0f * v.w - v.y;
    default:
        return v.z + v.w;
    }
}

// Sets bit n when the vertex is outside plane n of PlaneDistance. EmitTriangle ANDs three codes to
// find a triangle wholly beyond one plane and ORs them to find one that needs cutting. A vertex
// exactly on a plane gets no bit, just as ClipPolygon counts distance 0 as inside. Example: x =
// -5, w = 2 gives -5 + 4 = -1 and so bit 0x01.
std::uint8_t ClipCodes(const TransformedVertex& v) {
    const float w2 = 2.0f * v.w;
    return static_cast<std::uint8_t>((v.x + w2 < 0.0f ? 0x01 : 0) | (w2 - v.x < 0.0f ? 0x02 : 0) |
                                     (v.y + w2 < 0.0f ? 0x04 : 0) | (w2 - v.y < 0.0f ? 0x08 : 0) |
                                     (v.z + v.w < 0.0f ? 0x10 : 0));
}

// std::lroundf (halves away from zero) without the library call where the answer is exact in
// float: x - trunc(x) is exact below 2^23. Anything else, NaN included, goes to the library.
long RoundHalfAway(float x) {
    // Written as a negation because a comparison with NaN is false: NaN then takes this branch and
    // does not reach the integer cast below, which is undefined for it.
    if (!(std::fabs(x) < 8388608.0f)) {
        return std::lroundf(x);
    }
    // The cast cuts towards zero, so the fraction keeps the sign of x: 2.5 gives i = 2, fraction
    // 0.5 and the result 3; -2.5 gives i = -2, fraction -0.5 and the result -3.
    const long i = static_cast<long>(x);
    const float fraction = x - static_cast<float>(i);
    return fraction >= 0.5f ? i + 1 : fraction <= -0.5f ? i - 1 : i;
}

// With t between 0 and 1 the result stays between p and q, so the cast to a byte loses nothing.
// Example: p = 10, q = 20, t = 0.25 gives 12.5, which rounds to 13.
std::uint8_t LerpByte(std::uint8_t p, std::uint8_t q, float t) {
    return static_cast<std::uint8_t>(RoundHalfAway(p + (static_cast<float>(q) - p) * t));
}

// Gives the point at fraction t of the way from p to q. It works before the division by w, where
// position, texture coordinates and colour all change linearly along an edge. Fields not computed
// here keep p's value from the copy, so clipReject is out of date until EmitTriangle sets it
// again.
TransformedVertex Intersect(const TransformedVertex& p, const TransformedVertex& q, float t) {
    TransformedVertex r = p;
    r.x = p.x + (q.x - p.x) * t;
    r.y = p.y + (q.y - p.y) * t;
    r.z = p.z + (q.z - p.z) * t;
    r.w = p.w + (q.w - p.w) * t;
    r.u = p.u + (q.u - p.u) * t;
    r.v = p.v + (q.v - p.v) * t;
    r.r = LerpByte(p.r, q.r, t);
    r.g = LerpByte(p.g, q.g, t);
    r.b = LerpByte(p.b, q.b, t);
    r.a = LerpByte(p.a, q.a, t);
    // NaN means "not on an edge of the console screen" to DecideBackdrop. A corner made by a cut
    // must not inherit p's edge position.
    r.edgeX = std::numeric_limits<float>::quiet_NaN();
    return r;
}

// Clips the polygon against every plane in turn; the count left (below 3: nothing to draw). A plane
// that has every vertex inside leaves the polygon as it is and is passed over.
int ClipPolygon(TransformedVertex (&poly)[kMaxClipVertices], int count) {
    // The two buffers change roles after each plane that cuts, so every plane works on the result
    // of the one before. The caller's array serves as the first input.
    TransformedVertex other[kMaxClipVertices];
    TransformedVertex* in = poly;
    TransformedVertex* out = other;
    float distance[kMaxClipVertices];
    for (int plane = 0; plane < 5; ++plane) {
        bool allInside = true;
        for (int i = 0; i < count; ++i) {
            // All distances are taken before anything is written out, because each edge also needs
            // the distance of its end vertex.
            distance[i] = PlaneDistance(in[i], plane);
            allInside = allInside && distance[i] >= 0.0f;
        }
        if (allInside) {
            continue;
        }
        int n = 0;
        for (int i = 0; i < count; ++i) {
            // The last vertex is joined to the first, which closes the polygon.
            const int next = i + 1 == count ? 0 : i + 1;
            const float dp = distance[i];
            const float dq = distance[next];
            // Each edge adds its start vertex if that is inside, then the crossing point if its
            // ends lie on different sides. This order keeps the winding, which the culling step
            // depends on.
            if (dp >= 0.0f && n < kMaxClipVertices) {
                out[n++] = in[i];
            }
            if ((dp >= 0.0f) != (dq >= 0.0f) && n < kMaxClipVertices) {
                // The ends lie on different sides, so for finite distances dp - dq is not 0 and t
                // falls between 0 and 1: dp = 3 and dq = -1 give 3 / 4.
                out[n++] = Intersect(in[i], in[next], dp / (dp - dq));
            }
        }
        std::swap(in, out);
        count = n;
        if (count < 3) {
            // The result is not copied back on this path, so the caller must not use the contents
            // of poly when the count is below 3.
            return count;
        }
    }
    // After an odd number of cutting planes the result sits in the local buffer and has to be
    // moved to the caller's array.
    if (in != poly) {
        std::copy(in, in + count, poly);
    }
    return count;
}

// Tests against the picture's edges at w, not the guard band at 2w used by ClipCodes: x = 1.5 with
// w = 1 needs no cutting but gets kRejectRight. There is no near bit here; the near plane is
// handled by the clipper.
std::uint8_t RejectBits(const TransformedVertex& v) {
    std::uint8_t bits = 0;
    bits |= v.x < -v.w ? kRejectLeft : 0;
    bits |= v.x > v.w ? kRejectRight : 0;
    bits |= v.y < -v.w ? kRejectBottom : 0;
    bits |= v.y > v.w ? kRejectTop : 0;
    bits |= v.z > v.w ? kRejectFar : 0;
    return bits;
}

// b / 255 for every byte, divided once: a table lookup in place of a division per channel.
constexpr std::array<float, 256> kByteUnit = [] {
    std::array<float, 256> unit{};
    for (int b = 0; b < 256; ++b) {
        unit[static_cast<std::size_t>(b)] = static_cast<float>(b) / 255.0f;
    }
    return unit;
}();

// The byte type itself keeps the index within the table's 256 entries.
float Byte(std::uint8_t b) {
    return kByteUnit[b];
}

struct Rgba {
    float r, g, b, a;
};

Rgba Colour(const ColourRGBA& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// Reduces to D: the (A - B) x C term of a colour channel is always 0.
bool ColourReducesToD(std::uint64_t c, int base) {
    // Three cases make the product vanish: C is 31, A and B are both 8 or above, or A and B are
    // the same selector below 6. Equal selectors of 6 or 7 are not accepted as the same input.
    // Example: A = B = 3 subtracts the primitive colour from itself.
    const std::uint32_t a = (c >> base) & 0xF, b = (c >> (base + 4)) & 0xF, cc = (c >> (base + 8)) & 0x1F;
    return cc == 31 || (a >= 8 && b >= 8) || (a == b && a < 6);
}
bool AlphaReducesToD(std::uint64_t c, int base) {
    // The alpha fields follow the colour fields of the same cycle and are three bits wide. Here
    // every equal pair of A and B counts, without the limit of 6 used for colour.
    const std::uint32_t a = (c >> (base + 16)) & 7, b = (c >> (base + 19)) & 7, cc = (c >> (base + 22)) & 7;
    return cc == 7 || a == b;
}

} // namespace

// Restarts the line caps and the count behind the every-50th-triangle print. Interpreter state
// such as mApiState is not touched.
void ResetTriangleAssemblyForTests() {
    sTriangleLog = TriangleLogCounts{};
    sBigTriangleLines = 0;
    sOffDrawLines = 0;
}

// Collects one precision code per texture axis, adds them to the feature word and looks up the
// combiner for the extended key. Null means no code was needed: the caller keeps its record and
// features is unchanged. Otherwise features.key has been altered in place. The textures must
// already have been filled in by PrepareDrawTextures.
CombinerRecord* Interpreter::ApplyTexturePrecision(const CombinerRecord& record, DrawFeatures& features,
                                                   const DrawTextures& textures) {
    const DisplayProcessorState& dp = *mDisplay;
    // EmitTriangle reads the same two mode bits to decide on the half-texel shift.
    const bool filtered = ((dp.otherModeH >> 12) & 3) != 0;
    std::uint64_t codes = 0;
    for (int i = 0; i < 2; ++i) {
        const DrawTexture& t = textures.texture[i];
        // A texture that the record does not read, a render target, or one that TextureMatchesDraw
        // turns down adds nothing to the key.
        if (!record.textureUsed[i] || t.renderTarget || !TextureMatchesDraw(i, textures)) {
            continue;
        }
        const TmemSlot& slot = dp.tmem[dp.tiles[t.tile].slot & 1];
        // Both axes must be at a scale of exactly 1; at any other scale the texture gets no code.
        if (slot.info.horizontalScale != 1.0f || slot.info.verticalScale != 1.0f) {
            continue;
        }
        const TileDescriptor& tile = dp.tiles[t.tile];
        const std::uint64_t s =
            TexturePrecisionCode(tile.shiftS, static_cast<std::int32_t>(tile.uls), filtered);
        const std::uint64_t u =
            TexturePrecisionCode(tile.shiftT, static_cast<std::int32_t>(tile.ult), filtered);
        // The shift table is indexed by texture, then by axis: 0 for S and 1 for T.
        codes |= s << kFeaturePrecisionShift[i][0] | u << kFeaturePrecisionShift[i][1];
    }
    // Without a code the key equals the one the caller has already looked up, so a second lookup
    // would find nothing new.
    if (codes == 0) {
        return nullptr;
    }
    features.key.featureWord |= codes;
    return &FindOrAddCombiner(features.key);
}

// Takes three vertex indices and either drops the triangle or adds it to the batch. The tests that
// can drop it come first, then the state changes, then the records. Wherever the wanted state
// differs from mApiState, SubmitVertexBuffer runs before the backend is told, because triangles
// already queued must be drawn with the state they were built for. A triangle that needs cutting
// comes back through this function as a fan, with mInClipFan set.
void Interpreter::EmitTriangle(int a, int b, int c, bool isRectangle) {
    GeometryState& g = *mGeometry;
    DisplayProcessorState& dp = *mDisplay;
    // DecideBackdrop may point these at stretched copies, so the later steps must read the corners
    // through v and not from g.vertices.
    const TransformedVertex* v[3] = {&g.vertices[a], &g.vertices[b], &g.vertices[c]};

    // 1. Clipping against the guard band and the near plane.
    if (!isRectangle && !mInClipFan && !(v[0]->orthographic && v[1]->orthographic && v[2]->orthographic)) {
        const std::uint8_t c0 = ClipCodes(*v[0]), c1 = ClipCodes(*v[1]), c2 = ClipCodes(*v[2]);
        // A shared bit means all three corners are beyond the same plane, so nothing can be
        // visible. Codes 0x01, 0x05 and 0x01 share 0x01 and are dropped; 0x01, 0x02 and 0 share
        // nothing and go on to be cut.
        if ((c0 & c1 & c2) != 0) {
            return;
        }
        if ((c0 | c1 | c2) != 0) {
            // ClipPolygon writes into its argument, and the source vertices may belong to further
            // triangles, so it is given copies.
            TransformedVertex poly[kMaxClipVertices];
            poly[0] = *v[0];
            poly[1] = *v[1];
            poly[2] = *v[2];
            const int count = ClipPolygon(poly, 3);
            if (count < 3) {
                return;
            }
            for (int i = 0; i < count; ++i) {
                // Set in the slot after the copy: a byte stored into the vertex just before it is
                // copied whole would hold the copy up.
                TransformedVertex& slot = g.vertices[kClipSlot + i];
                // The whole polygon is stored before the first fan triangle is emitted, since
                // every piece reads its corners back from these slots.
                slot = poly[i];
                slot.clipReject = RejectBits(poly[i]);
            }
            // Keeps the calls below from clipping again, which could overwrite the slots they are
            // reading. It has to return to 0 afterwards, or later triangles would go through
            // unclipped.
            mInClipFan = 1;
            // A fan around the first slot, count - 2 triangles in all. With count = 5 it emits
            // (68, 69, 70), (68, 70, 71) and (68, 71, 72).
            for (int k = 2; k < count; ++k) {
                EmitTriangle(kClipSlot, kClipSlot - 1 + k, kClipSlot + k, false);
            }
            mInClipFan = 0;
            return;
        }
    }

    // 2. The triangle log.
    if (sTriLog.IsSet()) {
        ++sTriangleLog.total;
        if ((v[0]->clipReject & v[1]->clipReject & v[2]->clipReject) != 0) {
            ++sTriangleLog.clipped;
        }
        if (sTriangleLog.total % 50 == 0) {
            std::fprintf(stderr, "[tri] total=%d clipped=%d v1=(%.1f %.1f %.1f w=%.1f) rej=%x\n",
                         sTriangleLog.total, sTriangleLog.clipped, static_cast<double>(v[0]->x),
                         static_cast<double>(v[0]->y), static_cast<double>(v[0]->z),
                         static_cast<double>(v[0]->w), v[0]->clipReject);
        }
    }

    // 3. Reject.
    if ((v[0]->clipReject & v[1]->clipReject & v[2]->clipReject) != 0) {
        // Rectangles and fan pieces pass this test too, so their vertices need valid clipReject
        // bits before they get here.
        return;
    }

    // 4. A perspective triangle in the main picture marks a 3D scene.
    if (!isRectangle && !mDrawingToFramebuffer && (v[0]->w != 1.0f || v[1]->w != 1.0f || v[2]->w != 1.0f)) {
        // One corner with a w other than 1 is enough. This function only raises the mark and does
        // not clear it.
        GetCommandMarks().SceneMark3d = true;
    }

    // 5. Stretched backdrops.
    TransformedVertex copies[3];
    // For a rectangle the decision is skipped and v stays on the stored vertices. Otherwise v may
    // now point into copies, which therefore has to live until the records are written.
    const bool clip2d = isRectangle ? false : DecideBackdrop(v, copies);

    // 6. Triangles far outside the screen.
    if (IsFrameDrawLogOn()) {
        // The vertices before any stretching.
        const TransformedVertex* const original[3] = {&g.vertices[a], &g.vertices[b], &g.vertices[c]};
        float ext = 0.0f;
        for (const TransformedVertex* p : original) {
            // A w of 0 is left out, since the division would give infinity or NaN.
            if (p->w != 0.0f) {
                ext = std::max({ext, std::fabs(p->x / p->w), std::fabs(p->y / p->w)});
            }
        }
        // The picture's edge lies at 1. x = 10 with w = 2 gives 5 and is logged; x = 6 with w = 2
        // gives 3 and is not.
        if (ext > 4.0f && sBigTriangleLines < 12) {
            ++sBigTriangleLines;
            std::fprintf(stderr,
                         "[bigtri] ext=%.1f tex=%p v=(%.0f %.0f %.0f %.1f) (%.0f %.0f %.0f %.1f) (%.0f %.0f "
                         "%.0f %.1f)\n",
                         static_cast<double>(ext), static_cast<const void*>(dp.tmem[0].source),
                         static_cast<double>(original[0]->x), static_cast<double>(original[0]->y),
                         static_cast<double>(original[0]->z), static_cast<double>(original[0]->w),
                         static_cast<double>(original[1]->x), static_cast<double>(original[1]->y),
                         static_cast<double>(original[1]->z), static_cast<double>(original[1]->w),
                         static_cast<double>(original[2]->x), static_cast<double>(original[2]->y),
                         static_cast<double>(original[2]->z), static_cast<double>(original[2]->w));
        }
    }

    // 7. Culling.
    const MicrocodeFlags& flags = CurrentMicrocodeFlags();
    // The bit values belong to the current microcode, so the comparisons below go through flags.
    // cull holds front, back, both or nothing.
    const std::uint32_t cull = g.geometryMode & flags.cullBoth;
    if (cull != 0) {
        const float x1 = v[0]->x / v[0]->w, y1 = v[0]->y / v[0]->w;
        const float x2 = v[1]->x / v[1]->w, y2 = v[1]->y / v[1]->w;
        const float x3 = v[2]->x / v[2]->w, y3 = v[2]->y / v[2]->w;
        // Cross product of the edges from corner 2 to corners 1 and 3; its sign is the winding on
        // screen. Corners (0,0), (1,0), (1,1) give (-1)(1) - (0)(0) = -1, which front culling
        // drops and back culling keeps.
        float s = (x1 - x2) * (y3 - y2) - (y1 - y2) * (x3 - x2);
        const int negative = (v[0]->w < 0.0f) + (v[1]->w < 0.0f) + (v[2]->w < 0.0f);
        // Dividing by a negative w reverses the sign of s. Two reversals cancel, so only an odd
        // number of them needs correcting.
        if (negative % 2 == 1) {
            s = -s;
        }
        // This bit swaps the two facings.
        if ((g.extraGeometryMode & 1u) != 0) {
            s = -s;
        }
        if (cull == flags.cullFront) {
            // Zero counts as culled here and for back faces alike, so a triangle without area is
            // dropped by either setting.
            if (s <= 0.0f) {
                return;
            }
        } else if (cull == flags.cullBack) {
            if (s >= 0.0f) {
                return;
            }
        } else {
            // Both sides are culled, so no winding can pass.
            return;
        }
    }

    // 8. Depth and decal.
    const std::uint32_t L = dp.otherModeL;
    // Bit 0x10 is needed in every case, together with either bit 4 or the geometry mode's Z flag.
    // Writing depends on bit 0x20 alone and can be on while testing is off.
    const bool depthTest = ((L & 4u) != 0 || (g.geometryMode & kGeometryZBuffer) != 0) && (L & 0x10u) != 0;
    const bool depthWrite = (L & 0x20u) != 0;
    // Bit 0 is the test and bit 1 the write, so 3 means both. mApiState.depth holds the same
    // packing.
    const std::uint8_t depth = static_cast<std::uint8_t>(depthTest | depthWrite << 1);
    if (depth != mApiState.depth) {
        SubmitVertexBuffer();
        mRenderingApi->SetDepthTestAndMask(depthTest, depthWrite);
        // mApiState mirrors what the backend was last told; without this update every later
        // triangle would flush the batch again.
        mApiState.depth = depth;
    }
    // Both bits must be set; either one alone is not decal.
    const bool decal = (L & 0xC00u) == 0xC00u;
    if (decal != (mApiState.decal != 0)) {
        SubmitVertexBuffer();
        mRenderingApi->SetZmodeDecal(decal);
        mApiState.decal = decal;
    }

    // 9. Viewport and scissor.
    UpdateViewportAndScissor(isRectangle, clip2d);

    // 10. Feature word and combiner.
    DrawFeatures features = DeriveDrawFeatures();
    // A pointer, because the precision step may exchange the record for another one.
    CombinerRecord* record = &FindOrAddCombiner(features.key);

    // 11. Draw-log traces.
    if (IsFrameDrawLogOn() && mTargetActive && mDrawingToFramebuffer && mActiveFramebuffer != nullptr &&
        mActiveFramebuffer->requestedWidth == 76 && sOffDrawLines < 40) {
        ++sOffDrawLines;
        std::fprintf(
            stderr,
            "[offdraw] vp=(%.0f,%.0f %.0fx%.0f) sc=(%.0f,%.0f %.0fx%.0f) v1=(%.1f,%.1f,%.1f,w=%.1f) rej=%x "
            "cc=%llx\n",
            static_cast<double>(dp.viewport.x), static_cast<double>(dp.viewport.y),
            static_cast<double>(dp.viewport.width), static_cast<double>(dp.viewport.height),
            static_cast<double>(dp.scissor.x), static_cast<double>(dp.scissor.y),
            static_cast<double>(dp.scissor.width), static_cast<double>(dp.scissor.height),
            static_cast<double>(v[0]->x), static_cast<double>(v[0]->y), static_cast<double>(v[0]->z),
            static_cast<double>(v[0]->w), v[0]->clipReject, static_cast<unsigned long long>(dp.combineWord));
    }

    TraceTriangleDraw(*this, v, *record);

    // 12. Textures.
    DrawTextures textures;
    // Has to run before the program is chosen, which depends on clampBits, and before the records,
    // which use the sizes and offsets filled in here.
    PrepareDrawTextures(*record, textures);

    // 13. Texture precision.
    if (!isRectangle && mCustomShaderStack.empty()) {
        // From here on the program slots and input sources are taken from whichever record this
        // leaves in place.
        if (CombinerRecord* precise = ApplyTexturePrecision(*record, features, textures)) {
            record = precise;
        }
    }

    // 14. Program and blending.
    ShaderProgram*& slot = record->programs[textures.clampBits & 15];
    // A record keeps one program for each of the 16 combinations of clamp bits. slot is a
    // reference, so the assignment below also fills that cache.
    if (slot == nullptr) {
        // Building a program makes it current in the backend: the batch so far is drawn first.
        SubmitVertexBuffer();
        // The clamp bits become part of the second id, so programs that differ only in clamping do
        // not share an id.
        slot =
            FindOrBuildProgram(record->id0, record->id1 | static_cast<std::uint64_t>(textures.clampBits & 15)
                                                              << kFeatureClampShift);
    }
    ShaderProgram* program = slot;
    if (program != mApiState.currentProgram) {
        SubmitVertexBuffer();
        mRenderingApi->UnloadShader(mApiState.currentProgram);
        mRenderingApi->LoadShader(program);
        mApiState.currentProgram = program;
    }
    const bool alpha = features.alphaBlend;
    if (alpha != (mApiState.alphaBlend != 0)) {
        SubmitVertexBuffer();
        mRenderingApi->SetUseAlpha(alpha);
        mApiState.alphaBlend = alpha;
    }
    std::uint8_t inputCount = 0;
    bool sampled[2] = {false, false};
    mRenderingApi->ShaderGetInfo(program, &inputCount, sampled);
    // This count sizes the record and bounds the loop over inputSources, so the cap has to come
    // before both.
    inputCount = std::min<std::uint8_t>(inputCount, 7);
    const ClipParameters clip = mRenderingApi->GetClipParameters();

    // 15. The capped source.
    const std::uint64_t cc = dp.combineWord;
    const std::uint32_t H = dp.otherModeH;
    const bool twoCycle = ((H >> 20) & 3) == 1;
    const bool fog = (L >> 31) != 0;
    // No source number is -1, so unless every test below holds the cap in the input loop does not
    // apply.
    int cappedSource = -1;
    // All four (A - B) x C terms must vanish, so that each cycle hands on its D input unchanged.
    // Fog, greyscale, texture edges, custom shaders and invisible draws are ruled out as well.
    if (!features.invisible && !dp.grayscale && mCustomShaderStack.empty() && !fog && !features.textureEdge &&
        dp.colourImageFormat == 0 && dp.colourImageSize == 2 && twoCycle && (L >> 16) == 0x0C18u &&
        ColourReducesToD(cc, 0) && AlphaReducesToD(cc, 0) && ColourReducesToD(cc, 28) &&
        AlphaReducesToD(cc, 28)) {
        // D sits 13 bits above the cycle's base for colour and 25 above for alpha. The second
        // cycle's base is 28, hence 41 and 53.
        const std::uint32_t d0 = (cc >> 13) & 7, ad0 = (cc >> 25) & 7;
        const std::uint32_t d1 = (cc >> 41) & 7, ad1 = (cc >> 53) & 7;
        if (d0 == ad0 && (d0 == 3 || d0 == 5) && d1 == 0 && ad1 == 0) {
            const ColourRGBA& source = d0 == 3 ? dp.primColour : dp.envColour;
            // An alpha of 254 or less leaves the colour uncapped.
            if (source.a == 255) {
                cappedSource = static_cast<int>(d0);
            }
        }
    }

    // 16. The vertex records.
    const std::uint32_t p1 = (L >> 30) & 3, a1 = (L >> 26) & 3;
    // Decides where the fog amount comes from: the alpha of the fog colour when p1 is 2, or when
    // p1 is 3 and a1 is 1; otherwise the vertex alpha.
    const bool fogFromColour = (p1 == 3 && a1 == 1) || p1 == 2;
    const ColourRGBA& fogColour = p1 == 2 ? dp.blendColour : dp.fogColour;
    // In this case the vertex alpha is the fog amount, so the shade input below gets an alpha of 1
    // in its place.
    const bool fogFromVertex = fog && !fogFromColour && p1 == 3;
    const bool halfTexel = ((H >> 12) & 3) != 0 && !isRectangle;

    // Floats per vertex. The sum must match exactly what the loop below writes, so a field added
    // there has to be counted here too. One texture clamped on S only, fog, and two inputs with
    // alpha make 4 + 3 + 4 + 8 = 19.
    std::size_t recordFloats = 4;
    for (int i = 0; i < 2; ++i) {
        if (sampled[i]) {
            recordFloats +=
                2 + ((textures.clampBits >> (2 * i)) & 1) + ((textures.clampBits >> (2 * i + 1)) & 1);
        }
    }
    recordFloats += fog ? 4 : 0;
    recordFloats += dp.grayscale ? 4 : 0;
    recordFloats += static_cast<std::size_t>(inputCount) * (alpha ? 4 : 3);

    // Stays 1 unless the mode bit is set. Then the first corner's w decides for the whole
    // triangle: 3000 or less gives 0, 6000 or more gives 1. A w of 4500 gives 0.5, and 127.5 is
    // cut to 127, so the value is 127 / 255.
    float lodFraction = 1.0f;
    if ((L & 0x10000u) != 0) {
        // Written so that a w of NaN (a degenerate matrix) gives 0, not an undefined conversion.
        const float raw = (v[0]->w - 3000.0f) / 3000.0f;
        const float t = raw > 0.0f ? (raw < 1.0f ? raw : 1.0f) : 0.0f;
        lodFraction = static_cast<float>(static_cast<int>(t * 255.0f)) / 255.0f;
    }
    // Every flush lies above this point. The records are written straight through this pointer, so
    // a flush placed between here and CommitTriangle would meet a half-written triangle.
    float* out = ReserveTriangle(recordFloats);
    for (const TransformedVertex* vertex : v) {
        // The backend's conventions are applied here: y changes sign for kClipInvertY, and for
        // kClipDepthZeroToOne z moves from -w..w to 0..w, so z = -w becomes 0 and z = w stays w.
        const TransformedVertex& p = *vertex;
        *out++ = p.x;
        *out++ = (clip & kClipInvertY) != 0 ? -p.y : p.y;
        *out++ = (clip & kClipDepthZeroToOne) != 0 ? (p.z + p.w) / 2.0f : p.z;
        *out++ = p.w;
        for (int i = 0; i < 2; ++i) {
            if (!sampled[i]) {
                continue;
            }
            const DrawTexture& t = textures.texture[i];
            const TileDescriptor& tile = dp.tiles[t.tile & 7];
            // Texture coordinates count 32nds of a texel: 80 is 2.5 texels.
            float s = p.u / 32.0f;
            float u = p.v / 32.0f;
            // Shifts 1 to 10 divide and 11 to 15 multiply: 2 divides by 4, 15 doubles, 11
            // multiplies by 32. A shift of 0 changes nothing.
            if (tile.shiftS >= 1 && tile.shiftS <= 10) {
                s /= static_cast<float>(1 << tile.shiftS);
            } else if (tile.shiftS >= 11 && tile.shiftS <= 15) {
                s *= static_cast<float>(1 << (16 - tile.shiftS));
            }
            if (tile.shiftT >= 1 && tile.shiftT <= 10) {
                u /= static_cast<float>(1 << tile.shiftT);
            } else if (tile.shiftT >= 11 && tile.shiftT <= 15) {
                u *= static_cast<float>(1 << (16 - tile.shiftT));
            }
            // The tile's origin is in quarter texels and is taken off after the shift, so it is
            // not scaled itself: uls = 8 moves s by 2. The offset is added to the clamp limit
            // below too, which keeps both in the same space.
            s = s - tile.uls / 4.0f + t.columnOffset;
            u = u - tile.ult / 4.0f + t.rowOffset;
            if (halfTexel) {
                s += 0.5f;
                u += 0.5f;
            }
            *out++ = s / t.width;
            *out++ = u / t.height;
            // The limit is the middle of the tile's last texel: tileWidth = 32 in a texture 64
            // wide with no offset gives 31.5 / 64. Bit 2i stands for S and bit 2i + 1 for T.
            if ((textures.clampBits >> (2 * i)) & 1) {
                *out++ = (t.tileWidth - 0.5f + t.columnOffset) / t.width;
            }
            if ((textures.clampBits >> (2 * i + 1)) & 1) {
                *out++ = (t.tileHeight - 0.5f + t.rowOffset) / t.height;
            }
        }
        // A rectangle still carries the four fog floats, as the record size demands, but with an
        // amount of 0.
        if (fog) {
            *out++ = Byte(fogColour.r);
            *out++ = Byte(fogColour.g);
            *out++ = Byte(fogColour.b);
            *out++ = isRectangle ? 0.0f : fogFromColour ? Byte(fogColour.a) : Byte(p.a);
        }
        if (dp.grayscale) {
            const Rgba grey = Colour(dp.grayscaleColour);
            *out++ = grey.r;
            *out++ = grey.g;
            *out++ = grey.b;
            *out++ = grey.a;
        }
        const Rgba shade = {Byte(p.r), Byte(p.g), Byte(p.b), fogFromVertex ? 1.0f : Byte(p.a)};
        for (int n = 0; n < inputCount; ++n) {
            // Row 0 holds the colour sources and row 1 the alpha sources, and their numbering
            // differs: primLodFraction is 14 for colour but 6 for alpha.
            const std::uint8_t source = record->inputSources[0][n];
            // A source the switch does not list leaves the input at zero.
            Rgba colour{0.0f, 0.0f, 0.0f, 0.0f};
            switch (source) {
            case 3:
                colour = Colour(dp.primColour);
                break;
            case 4:
                colour = shade;
                break;
            case 5:
                colour = Colour(dp.envColour);
                break;
            case 20:
                colour = {Byte(dp.keyCentreR), Byte(dp.keyCentreG), Byte(dp.keyCentreB), 0.0f};
                break;
            case 21:
                colour = {Byte(dp.keyScaleR), Byte(dp.keyScaleG), Byte(dp.keyScaleB), 0.0f};
                break;
            case 10:
            case 11:
            case 12:
            case 14:
            case 22:
            case 23: {
                // These sources are single values, repeated in every channel so that the input can
                // be used like a colour. The two convert entries are cut to their low 8 bits.
                const float one = source == 10   ? Byte(dp.primColour.a)
                                  : source == 11 ? shade.a
                                  : source == 12 ? Byte(dp.envColour.a)
                                  : source == 14 ? Byte(dp.primLodFraction)
                                  : source == 22 ? Byte(static_cast<std::uint8_t>(dp.convert[4] & 0xFF))
                                                 : Byte(static_cast<std::uint8_t>(dp.convert[5] & 0xFF));
                colour = {one, one, one, one};
                break;
            }
            case 13:
                colour = {lodFraction, lodFraction, lodFraction, lodFraction};
                break;
            default:
                break;
            }
            if (static_cast<int>(source) == cappedSource) {
                // A channel of 255 comes down to 248 and one of 200 stays. Alpha is not capped.
                constexpr float kCap = 248.0f / 255.0f;
                colour.r = std::min(colour.r, kCap);
                colour.g = std::min(colour.g, kCap);
                colour.b = std::min(colour.b, kCap);
            }
            *out++ = colour.r;
            *out++ = colour.g;
            *out++ = colour.b;
            // Without alpha blending an input takes three floats, as counted in recordFloats. An
            // alpha source not listed below gives 0.
            if (alpha) {
                float alphaValue = 0.0f;
                switch (record->inputSources[1][n]) {
                case 3:
                    alphaValue = Byte(dp.primColour.a);
                    break;
                case 4:
                    alphaValue = shade.a;
                    break;
                case 5:
                    alphaValue = Byte(dp.envColour.a);
                    break;
                case 6:
                    alphaValue = Byte(dp.primLodFraction);
                    break;
                case 13:
                    alphaValue = lodFraction;
                    break;
                default:
                    break;
                }
                *out++ = alphaValue;
            }
        }
    }

    // 17. Count it; a full batch is drawn at once.
    CommitTriangle(recordFloats);
}

} // namespace Orro
