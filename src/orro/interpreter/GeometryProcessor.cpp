// The geometry processor: the modelview stack and projection, vertex transformation with lighting,
// texture-coordinate generation and fog, the word and memory-block stores, the viewport and the
// mapping of console rectangles onto the current target.

#include "orro/interpreter/Interpreter.h"

#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CommandMarks.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/RunLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace Orro {
namespace {

// std::clamp lets a NaN through, and converting one to an integer is undefined. Degenerate matrices
// (damaged data, products that overflow) do make NaNs here; they read as the lower bound.
float ClampNumber(float value, float low, float high) {
    return value > low ? (value < high ? value : high) : low;
}

EnvSwitch sMtxLog("PORT_MTXLOG");
EnvSwitch sGeometryProcessorTexLog("PORT_TEXLOG");

using Mat = float[4][4];

// The product is built in a local, so out may be one of the inputs; ApplyMatrix multiplies the
// stack top into itself this way. Vectors are rows here, so a takes effect before b.
void MatrixMul(Mat& out, const Mat& a, const Mat& b) {
    Mat r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j] + a[i][3] * b[3][j];
        }
    }
    std::memcpy(out, r, sizeof r);
}

// r[i] = v . row i of the upper 3 x 3: a direction taken back through the matrix.
void TransposedMatrixMul(float out[3], const float v[3], const Mat& m) {
    for (int i = 0; i < 3; ++i) {
        out[i] = v[0] * m[i][0] + v[1] * m[i][1] + v[2] * m[i][2];
    }
}

// A zero vector divides 0 by 0 and yields NaNs. The look-at code tests for them, and in the
// lighting sum a NaN intensity fails the test above 0 and adds nothing.
void Normalize3(float v[3]) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

// Moves the light into model space once, so that vertex normals can be used as stored. A byte of
// 127 stands for 1.0.
void LightDirection(float out[3], const std::int8_t direction[3], const Mat& top) {
    const float d[3] = {direction[0] / 127.0f, direction[1] / 127.0f, direction[2] / 127.0f};
    TransposedMatrixMul(out, d, top);
    Normalize3(out);
}

std::uint32_t ReadWord(std::uintptr_t address, int index) {
    std::uint32_t word;
    std::memcpy(&word, reinterpret_cast<const void*>(address + 4 * static_cast<std::uintptr_t>(index)), 4);
    return word;
}

// Sixteen 16.16 elements: integer halves in words 0-7, fractions in words 8-15, two a word with the
// first element in the high half.
void ConvertConsoleMatrix(Mat& out, std::uintptr_t address) {
    // Element 5 is the low half of word 2 with its fraction in word 10, and lands in row 1, column
    // 1. Halves 0x0001 and 0x8000 give 1.5; 0xFFFF and 0x8000 give -0.5, as the joined word is
    // read as signed.
    for (int e = 0; e < 16; ++e) {
        const std::uint32_t intWord = ReadWord(address, e / 2);
        const std::uint32_t fracWord = ReadWord(address, 8 + e / 2);
        const std::uint32_t shift = (e % 2 == 0) ? 16 : 0;
        const std::uint32_t fixed = ((intWord >> shift) & 0xFFFF) << 16 | ((fracWord >> shift) & 0xFFFF);
        out[e / 4][e % 4] = static_cast<float>(static_cast<std::int32_t>(fixed)) / 65536.0f;
    }
}

void PrintRawWords(std::uintptr_t address) {
    for (int i = 0; i < 16; ++i) {
        std::fprintf(stderr, " %08x", ReadWord(address, i));
    }
}

std::int16_t ReadS16(std::uintptr_t address, int index) {
    std::int16_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(address + 2 * static_cast<std::uintptr_t>(index)), 2);
    return value;
}

std::int16_t SaturateS16(double value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0));
}

// Truncation into an unsigned 32-bit field without the undefined float conversion of negatives.
std::uint32_t TruncateU32(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    // The bound is compared as a double: as a float 4294967295 rounds up to 4294967296, which no
    // longer fits the field.
    return static_cast<std::uint32_t>(std::min(static_cast<double>(value), 4294967295.0));
}

// The count is limited at 64 bits and narrowed afterwards; narrowed first, 256 would turn into 0.
std::uint8_t LimitLightCount(std::uint64_t count) {
    // The console's count reaches past the 33 slots or down to none; keep the ambient light in the
    // table.
    return static_cast<std::uint8_t>(std::clamp<std::uint64_t>(count, 1, kLightSlotCount));
}

struct ConsoleVertex {
    std::int16_t x, y, z;
    std::uint16_t flag;
    std::int16_t s, t;
    std::uint8_t r, g, b, a;
};
static_assert(sizeof(ConsoleVertex) == 16);

} // namespace

// --- Matrices -------------------------------------------------------------------------------

void Interpreter::ApplyMatrix(std::uint8_t params, std::uintptr_t address) {
    if (address < 0x10000) {
        return;
    }
    GeometryState& g = *mGeometry;
    Mat m;
    const MatrixF* replacement = nullptr;
    // Replacements are looked up by the matrix's address, and just for the main picture; offscreen
    // drawing uses the matrix in memory.
    if (!mDrawingToFramebuffer && mMatrixOverrides != nullptr) {
        const auto it = mMatrixOverrides->find(address);
        if (it != mMatrixOverrides->end()) {
            replacement = &it->second;
        }
    }
    if (replacement != nullptr) {
        // The console sees only 16.16 values: cut, as its conversion does.
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                m[i][j] =
                    static_cast<float>(static_cast<std::int64_t>(replacement->m[i][j] * 65536.0f)) / 65536.0f;
            }
        }
    } else {
        ConvertConsoleMatrix(m, address);
    }

    const bool mtxLog = sMtxLog.IsSet();
    if (mtxLog) {
        std::fprintf(stderr, "[mtxraw]");
        PrintRawWords(address);
        std::fputc('\n', stderr);
    }
    // A converted 16.16 element cannot exceed 32768 in size, so the translation limits can be
    // passed by replacement matrices alone.
    if (IsFrameDrawLogOn() && (std::fabs(m[3][0]) > 100000.0f || std::fabs(m[3][1]) > 100000.0f ||
                               std::fabs(m[0][0]) > 1000.0f || std::fabs(m[1][1]) > 1000.0f)) {
        std::fprintf(stderr, "[badmtx] addr=%p p=%x raw:", reinterpret_cast<void*>(address), params);
        PrintRawWords(address);
        std::fprintf(stderr, " diag=%.3g %.3g %.3g t=%.3g %.3g %.3g\n", m[0][0], m[1][1], m[2][2], m[3][0],
                     m[3][1], m[3][2]);
    }
    if (mtxLog) {
        std::fprintf(stderr,
                     "[mtx] p=%x addr=%p diag=%.3g %.3g %.3g %.3g t=%.3g %.3g %.3g %.3g r0=%.3g %.3g %.3g\n",
                     params, reinterpret_cast<void*>(address), m[0][0], m[1][1], m[2][2], m[3][3], m[3][0],
                     m[3][1], m[3][2], m[0][3], m[0][0], m[0][1], m[0][2]);
    }

    const MicrocodeFlags& flags = CurrentMicrocodeFlags();
    if ((params & flags.projection) == 0) {
        // An empty stack would read the entry before it; it counts as depth 1.
        if (g.modelviewDepth == 0) {
            g.modelviewDepth = 1;
        }
        // With a full stack the copy is skipped and the matrix goes into the present top.
        if ((params & flags.push) != 0 && g.modelviewDepth < kModelviewStackSize) {
            std::memcpy(g.modelview[g.modelviewDepth], g.modelview[g.modelviewDepth - 1], sizeof(Mat));
            ++g.modelviewDepth;
        }
        Mat& top = g.modelview[g.modelviewDepth - 1];
        if ((params & flags.load) != 0) {
            std::memcpy(top, m, sizeof(Mat));
        } else {
            // The new matrix stands on the left, so a vertex meets it before the transforms
            // already on the stack.
            MatrixMul(top, m, top);
        }
        // Light directions are kept in model space and depend on the modelview top; the projection
        // branches leave them valid.
        g.lightsChanged = true;
    } else if ((params & flags.load) != 0) {
        std::memcpy(g.projection, m, sizeof(Mat));
    } else {
        MatrixMul(g.projection, m, g.projection);
    }
    // Clip coordinates are computed from this product alone, so it has to be renewed after a
    // change to either factor.
    MatrixMul(g.combined, g.modelview[g.TopIndex()], g.projection);
}

void Interpreter::PopMatrices(std::uint32_t count) {
    GeometryState& g = *mGeometry;
    // Excess pops stop at depth 0. At that depth the combined matrix remains the one made from
    // entry 0, and the next modelview ApplyMatrix raises the depth to 1 again.
    for (std::uint32_t i = 0; i < count && g.modelviewDepth > 0; ++i) {
        --g.modelviewDepth;
        if (g.modelviewDepth >= 1) {
            MatrixMul(g.combined, g.modelview[g.modelviewDepth - 1], g.projection);
        }
    }
    g.lightsChanged = true;
}

void Interpreter::ChangeGeometryMode(std::uint32_t clear, std::uint32_t set) {
    mGeometry->geometryMode = (mGeometry->geometryMode & ~clear) | set;
}

void Interpreter::ChangeExtraGeometryMode(std::uint32_t clear, std::uint32_t set) {
    mGeometry->extraGeometryMode = (mGeometry->extraGeometryMode & ~clear) | set;
}

// --- Vertices -------------------------------------------------------------------------------

void Interpreter::TransformVertices(std::size_t count, int firstSlot, std::uintptr_t vertices) {
    if (vertices < 0x10000) {
        return;
    }
    GeometryState& g = *mGeometry;
    const auto* source = reinterpret_cast<const std::uint8_t*>(vertices);
    if (sGeometryProcessorTexLog.IsSet()) {
        std::fprintf(stderr, "[tex] vtx n=%zu:", count);
        for (std::size_t i = 0; i < std::min<std::size_t>(count, 4); ++i) {
            ConsoleVertex v;
            std::memcpy(&v, source + 16 * i, sizeof v);
            std::fprintf(stderr, " (%d,%d,%d st=%d,%d)", v.x, v.y, v.z, v.s, v.t);
        }
        std::fputc('\n', stderr);
    }

    const Mat& top = g.modelview[g.TopIndex()];
    const Mat& c = g.combined;
    const bool lighting = (g.geometryMode & kGeometryLighting) != 0;
    const bool pointLighting = (g.geometryMode & kGeometryPointLighting) != 0;
    const bool textureGen = (g.geometryMode & kGeometryTextureGen) != 0;
    const bool linearGen = (g.geometryMode & kGeometryTextureGenLinear) != 0;
    const bool fog = (g.geometryMode & kGeometryFog) != 0;
    const bool orthographic = c[0][3] == 0.0f && c[1][3] == 0.0f && c[2][3] == 0.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float squeezeRatio = AspectSqueezeRatio();

    // Commands can name slots past the loadable ones (or before them); those are not loaded.
    const std::int64_t first = firstSlot;
    // With firstSlot -2 and count 5 the loop starts at 2 and fills slots 0 to 2 from source
    // vertices 2 to 4.
    const std::size_t begin = first < 0 ? static_cast<std::size_t>(-first) : 0;
    // A first slot past the table is handled apart, as the subtraction would go negative and turn
    // into a huge unsigned number.
    const std::size_t end =
        first >= kLoadableVertexSlots
            ? 0
            : std::min<std::size_t>(count, static_cast<std::size_t>(kLoadableVertexSlots - first));
    for (std::size_t i = begin; i < end; ++i) {
        const std::int64_t slot = first + static_cast<std::int64_t>(i);
        ConsoleVertex v;
        std::memcpy(&v, source + 16 * i, sizeof v);
        TransformedVertex& out = g.vertices[slot];
        const float px = v.x, py = v.y, pz = v.z;

        float eye[3] = {0.0f, 0.0f, 0.0f};
        if (pointLighting) {
            for (int k = 0; k < 3; ++k) {
                eye[k] = px * top[0][k] + py * top[1][k] + pz * top[2][k] + top[3][k];
            }
        }
        float x = px * c[0][0] + py * c[1][0] + pz * c[2][0] + c[3][0];
        const float y = px * c[0][1] + py * c[1][1] + pz * c[2][1] + c[3][1];
        const float z = px * c[0][2] + py * c[1][2] + pz * c[2][2] + c[3][2];
        const float w = px * c[0][3] + py * c[1][3] + pz * c[2][3] + c[3][3];

        if (orthographic) {
            out.orthographic = w > 0.0f ? 1 : 0;
            // Taken from x before the squeeze. With w 1, an x of 0.995 is kept, while 0.5 leaves a
            // NaN, the mark for a vertex away from the side edges.
            out.edgeX = (w > 0.0f && 0.99f * w <= std::fabs(x)) ? x : nan;
        } else {
            out.orthographic = 0;
            out.edgeX = nan;
        }
        x = SqueezeX(x, squeezeRatio);

        // The scale is a fraction of 65536: s 64 with scale 0x8000 gives 32. The shift is done
        // unsigned and the cast to 16 bits brings the sign back, so -64 gives -32.
        float u = static_cast<std::int16_t>(
            static_cast<std::uint32_t>(static_cast<std::int32_t>(v.s) * g.textureScaleS) >> 16);
        float tv = static_cast<std::int16_t>(
            static_cast<std::uint32_t>(static_cast<std::int32_t>(v.t) * g.textureScaleT) >> 16);

        std::uint8_t r = v.r, gr = v.g, b = v.b;
        if (lighting) {
            // The last slot in the count is the ambient light, so a count of 1 means ambient alone
            // and the loops below run to lightCount - 1.
            const int lightCount = std::clamp<int>(g.lightCount, 1, kLightSlotCount);
            // The directions are worked out at the first lit vertex after the flag is raised and
            // reused for the rest. Unlit vertices leave the flag as it is.
            if (g.lightsChanged) {
                for (int l = 0; l < lightCount - 1; ++l) {
                    LightDirection(g.lightCoefficients[l], g.lights[l].Direction(), top);
                }
                for (int j = 0; j < 2; ++j) {
                    const float d[3] = {g.lookAt[j].direction[0] / 127.0f, g.lookAt[j].direction[1] / 127.0f,
                                        g.lookAt[j].direction[2] / 127.0f};
                    float dir[3];
                    TransposedMatrixMul(dir, d, top);
                    Normalize3(dir);
                    for (int k = 0; k < 3; ++k) {
                        // Rounds down to steps of 1/128 with 127/128 as the top: 1.0 becomes
                        // 0.9921875 and 0.5 stays.
                        g.lookAtCoefficients[j][k] =
                            std::isnan(dir[k]) ? 127.0f / 128.0f
                                               : std::min(std::floor(dir[k] * 128.0f), 127.0f) / 128.0f;
                    }
                }
                g.lightsChanged = false;
            }
            const std::int8_t nx = static_cast<std::int8_t>(v.r);
            const std::int8_t ny = static_cast<std::int8_t>(v.g);
            const std::int8_t nz = static_cast<std::int8_t>(v.b);
            const LightSlot& ambient = g.lights[lightCount - 1];
            int sum[3] = {ambient.colour[0], ambient.colour[1], ambient.colour[2]};
            for (int l = 0; l < lightCount - 1; ++l) {
                const LightSlot& light = g.lights[l];
                float intensity;
                if (pointLighting && light.kc != 0) {
                    const float d[3] = {light.Position(0) - eye[0], light.Position(1) - eye[1],
                                        light.Position(2) - eye[2]};
                    const float q = d[0] * d[0] + d[1] * d[1] + 2.0f * d[2] * d[2];
                    const float length = std::sqrt(q);
                    float dir[3];
                    // Turns the offset into model space to match the normal. A light exactly at
                    // the vertex divides 0 by 0; the NaN passes both clamps and fails the test
                    // above 0, so such a light adds nothing.
                    for (int k = 0; k < 3; ++k) {
                        dir[k] = std::clamp(
                            4.0f * (top[k][0] * d[0] + top[k][1] * d[1] + top[k][2] * d[2]) / q, -1.0f, 1.0f);
                    }
                    intensity = std::clamp(nx * dir[0] + ny * dir[1] + nz * dir[2], -1.0f, 1.0f);
                    const float f = std::floor(length);
                    // Distance weakens the light: kl 0, Kq 8 and a length of 100 divide by 10000 /
                    // 65535 + 1, about 1.15. With both at 0 there is no falloff.
                    intensity /= (2.0f * light.kl * f + light.Kq() * f * f * 0.125f) / 65535.0f + 1.0f;
                } else {
                    const float* co = g.lightCoefficients[l];
                    intensity = (nx * co[0] + ny * co[1] + nz * co[2]) / 127.0f;
                }
                if (intensity > 0.0f) {
                    for (int k = 0; k < 3; ++k) {
                        // Held at 255 before the conversion: the sum is cut there anyway.
                        sum[k] = static_cast<int>(
                            ClampNumber(static_cast<float>(sum[k]) + light.colour[k] * intensity, 0.0f, 255.0f));
                    }
                }
            }
            r = static_cast<std::uint8_t>(std::min(sum[0], 255));
            gr = static_cast<std::uint8_t>(std::min(sum[1], 255));
            b = static_cast<std::uint8_t>(std::min(sum[2], 255));

            // Generated coordinates replace the ones from the vertex and need the normal, which is
            // why this sits inside the lighting branch.
            if (textureGen) {
                const float* lx = g.lookAtCoefficients[0];
                const float* ly = g.lookAtCoefficients[1];
                const float dx = ClampNumber((nx * lx[0] + ny * lx[1] + nz * lx[2]) / 127.0f, -1.0f, 1.0f);
                const float dy = ClampNumber((nx * ly[0] + ny * ly[1] + nz * ly[2]) / 127.0f, -1.0f, 1.0f);
                float gu, gv;
                if (linearGen) {
                    // 0.159155 is about 1 / (2 pi), so both forms map -1 to 1 onto 0 to 0.5, with
                    // 0 at 0.25. At a scale of 65535 the upper end is 32767, which still fits a
                    // signed 16-bit value.
                    gu = std::acos(-dx) * 0.159155f;
                    gv = std::acos(-dy) * 0.159155f;
                } else {
                    gu = (dx + 1.0f) * 0.25f;
                    gv = (dy + 1.0f) * 0.25f;
                }
                u = static_cast<std::int16_t>(static_cast<std::int32_t>(gu * g.textureScaleS));
                tv = static_cast<std::int16_t>(static_cast<std::int32_t>(gv * g.textureScaleT));
            }
        }

        std::uint8_t a = v.a;
        // Fog takes over the vertex alpha. Multiplier 500, offset -300, z 9 and w 10 give 500 x
        // 0.9 - 300 = 150.
        if (fog) {
            // A w near 0 gets a fixed inverse in place of a division, and a negative inverse is
            // replaced by a very large positive one.
            float iw = std::fabs(w) < 0.001f ? 999.99994f : 1.0f / w;
            if (iw < 0.0f) {
                iw = 32767.0f;
            }
            const float f = ClampNumber(g.fogOffset + g.fogMultiplier * (iw * z), 0.0f, 255.0f);
            a = static_cast<std::uint8_t>(f);
        }

        // One bit for each tested plane the vertex lies outside of; the near side has none. With w
        // 10, an x of 12 sets the right bit. When w is negative, -w exceeds w, and a vertex with
        // x, y and z at 0 sets all five.
        std::uint8_t reject = 0;
        reject |= x < -w ? kRejectLeft : 0;
        reject |= x > w ? kRejectRight : 0;
        reject |= y < -w ? kRejectBottom : 0;
        reject |= y > w ? kRejectTop : 0;
        reject |= z > w ? kRejectFar : 0;

        out.x = x;
        out.y = y;
        out.z = z;
        out.w = w;
        out.u = u;
        out.v = tv;
        out.r = r;
        out.g = gr;
        out.b = b;
        out.a = a;
        out.clipReject = reject;
    }
}

void Interpreter::SetVertexTexCoords(std::uint32_t slot, std::uint32_t word) {
    if (slot >= kLoadableVertexSlots) {
        return;
    }
    TransformedVertex& v = mGeometry->vertices[slot];
    // The high half is s and the low half t, both signed: 0x0020FFE0 gives 32 and -32. No texture
    // scale is applied here, unlike in TransformVertices.
    v.u = static_cast<std::int16_t>(word >> 16);
    v.v = static_cast<std::int16_t>(word & 0xFFFF);
}

float Interpreter::AspectSqueezeRatio() const {
    // A framebuffer of fixed size, or one that keeps its proportions, reports 0 rather than the
    // picture's shape. Otherwise 1280 x 720 gives 1.78.
    if (mDrawingToFramebuffer && mActiveFramebuffer != nullptr &&
        (!mActiveFramebuffer->resizeWithWindow || mActiveFramebuffer->keepProportions)) {
        return 0.0f;
    }
    if (mPictureWidth == 0 || mPictureHeight == 0) {
        return 0.0f;
    }
    return static_cast<float>(mPictureWidth) / static_cast<float>(mPictureHeight);
}

float Interpreter::AspectAdjustX(float x) const {
    return SqueezeX(x, AspectSqueezeRatio());
}

// --- Stores ---------------------------------------------------------------------------------

void Interpreter::StoreWord(std::uint8_t index, std::uint16_t offset, std::uint64_t value) {
    GeometryState& g = *mGeometry;
    switch (index) {
    case 2:
        // The value is a byte size at 24 per light: 48 means two lights, and the ambient one makes
        // 3.
        g.lightCount = LimitLightCount(value / 24 + 1);
        g.lightsChanged = true;
        break;
    case 6:
        // Offsets of 64 and more would write past the 16 segments.
        if (offset / 4 < 16) {
            mSegments[offset / 4] = value;
        }
        if (sGeometryProcessorTexLog.IsSet() && offset >= 60 && offset <= 63) {
            std::fprintf(stderr, "[seg] 15 = 0x%lx\n", static_cast<unsigned long>(value));
        }
        break;
    case 7:
        // The upper bits of the offset name an interpolation index, the low four a segment: 0x2A
        // sets segment 10 when mInterpolationIndex is 2 and does nothing otherwise.
        if (static_cast<std::uint32_t>(offset >> 4) == mInterpolationIndex) {
            mSegments[offset & 0xF] = value;
        }
        break;
    case 8:
        // 0x0100FF00 gives multiplier 256 and offset -256.
        g.fogMultiplier = static_cast<std::int16_t>(value >> 16);
        g.fogOffset = static_cast<std::int16_t>(value & 0xFFFF);
        break;
    default:
        break;
    }
}

void Interpreter::StoreWordLegacy(std::uint8_t index, std::uint16_t offset, std::uint64_t value) {
    GeometryState& g = *mGeometry;
    switch (index) {
    case 2:
        // The cut to a byte drops the high bits of the word: 0x80000040 shifted by 5 is 0x4000002,
        // which leaves 2.
        g.lightCount = LimitLightCount(static_cast<std::uint8_t>(value >> 5));
        g.lightsChanged = true;
        break;
    case 6:
        if (offset / 4 < 16) {
            mSegments[offset / 4] = value;
        }
        break;
    default:
        StoreWord(index, offset, value);
        break;
    }
}

void Interpreter::LoadMemoryBlock(std::uint8_t index, std::uint8_t offset, std::uintptr_t address) {
    if (address <= 0xFFFF) {
        return;
    }
    GeometryState& g = *mGeometry;
    if (index == 10) {
        // Slots are 24 bytes apart, with two look-at entries ahead of the lights: offset 72 is
        // number 3, so lights[1]. The byte-sized offset reaches number 10 at most, within the
        // table.
        const int n = offset / 24;
        if (offset < 48) {
            std::memcpy(&g.lookAt[n], reinterpret_cast<const void*>(address), sizeof(LookAtSlot));
        } else {
            std::memcpy(&g.lights[n - 2], reinterpret_cast<const void*>(address), sizeof(LightSlot));
        }
    } else if (index == 8) {
        ApplyViewport(address);
    }
}

void Interpreter::LoadMemoryBlockLegacy(std::uint8_t index, std::uintptr_t address) {
    if (address <= 0xFFFF) {
        return;
    }
    GeometryState& g = *mGeometry;
    const void* source = reinterpret_cast<const void*>(address);
    if (index == 0x80) {
        ApplyViewport(address);
    } else if (index == 0x82 || index == 0x84) {
        std::memcpy(&g.lookAt[(index - 0x82) / 2], source, sizeof(LookAtSlot));
    } else if (index >= 0x86 && index <= 0x94 && index % 2 == 0) {
        // The index steps by 2 per slot: 0x86 is light 0 and 0x94 light 7. Twelve bytes are
        // copied; whatever follows them in the slot is kept.
        std::memcpy(&g.lights[(index - 0x86) / 2], source, 12);
    }
}

// --- Viewport and rectangles ----------------------------------------------------------------

void Interpreter::ApplyViewport(std::uintptr_t address) {
    const std::int16_t scale0 = ReadS16(address, 0), scale1 = ReadS16(address, 1);
    const std::int16_t trans0 = ReadS16(address, 4), trans1 = ReadS16(address, 5);
    // Scale and translation are in quarter pixels, and the scale is half the size. Scale 640 with
    // translation 640 gives width 320 at x 0; vertically 480 and 480 give height 240 and y 240,
    // which is the lower edge that MapRectToTarget expects.
    const float width = 2.0f * scale0 / 4.0f;
    const float height = 2.0f * scale1 / 4.0f;
    const float x = trans0 / 4.0f - width / 2.0f;
    const float y = trans1 / 4.0f + height / 2.0f;
    ScreenRect& vp = mDisplay->viewport;
    vp.x = static_cast<std::int16_t>(static_cast<std::int32_t>(x));
    vp.y = static_cast<std::int16_t>(static_cast<std::int32_t>(y));
    vp.width = TruncateU32(width);
    vp.height = TruncateU32(height);
    MapRectToTarget(vp);
    if (IsFrameDrawLogOn() && mDrawingToFramebuffer && mActiveFramebuffer != nullptr &&
        mActiveFramebuffer->requestedWidth == 76) {
        std::fprintf(stderr, "[offvp] vscale=%d,%d vtrans=%d,%d -> vp=(%d,%d %ux%u)\n", scale0, scale1,
                     trans0, trans1, vp.x, vp.y, vp.width, vp.height);
    }
    mDisplay->viewportOrScissorChanged = true;
}

void Interpreter::MapRectToTarget(ScreenRect& rect) {
    const auto scale = [&rect](double sx, double sy) {
        // Near edges round down and far edges up, so the result covers the whole scaled area: x 1
        // with width 3 at 1.5 runs from 1.5 to 6 and becomes x 1, width 5. The four edges are
        // taken before rect is overwritten.
        const double x0 = std::floor(rect.x * sx);
        const double y0 = std::floor(rect.y * sy);
        const double x1 = std::ceil((rect.x + static_cast<double>(rect.width)) * sx);
        const double y1 = std::ceil((rect.y + static_cast<double>(rect.height)) * sy);
        rect.width = static_cast<std::uint32_t>(std::max(0.0, x1 - x0));
        rect.height = static_cast<std::uint32_t>(std::max(0.0, y1 - y0));
        rect.x = SaturateS16(x0);
        rect.y = SaturateS16(y0);
    };
    if (mDrawingToFramebuffer && mActiveFramebuffer != nullptr) {
        const FramebufferInfo& fb = *mActiveFramebuffer;
        // rect.y comes in as the lower edge counted from the top and leaves as its distance from
        // the bottom.
        rect.y = static_cast<std::int16_t>(static_cast<std::int32_t>(fb.requestedHeight) - rect.y);
        if (fb.resizeWithWindow && fb.requestedWidth >= 2 && fb.requestedHeight >= 2) {
            scale(static_cast<double>(fb.appliedWidth) / (2 * (fb.requestedWidth / 2)),
                  static_cast<double>(fb.appliedHeight) / (2 * (fb.requestedHeight / 2)));
        }
        return;
    }
    const ClipParameters clip = mRenderingApi->GetClipParameters();
    // With inverted y the upper edge is wanted, still counted from the top: y 240 less height 240
    // is 0. Otherwise y becomes the distance from the bottom.
    if ((clip & kClipInvertY) != 0) {
        rect.y = static_cast<std::int16_t>(rect.y - static_cast<std::int32_t>(rect.height));
    } else {
        rect.y = static_cast<std::int16_t>(mNativeHeight - rect.y);
    }
    // Native sizes below 2 come only from a broken environment setting; scale 1 keeps the
    // rectangle finite.
    const double sx = mNativeWidth >= 2 ? static_cast<double>(mPictureWidth) / (2 * (mNativeWidth / 2)) : 1.0;
    const double sy =
        mNativeHeight >= 2 ? static_cast<double>(mPictureHeight) / (2 * (mNativeHeight / 2)) : 1.0;
    // Scaling comes before the offset, which is in window pixels already.
    scale(sx, sy);
    // DepthPoint adds the same offset under the same condition; the two must stay in step, or
    // depth reads would miss the drawn pixel.
    const bool addOffset = !mRendersToFramebuffer || (mMsaaLevel >= 2 && mPictureWidth == mOutputWidth &&
                                                      mPictureHeight == mOutputHeight);
    if (addOffset) {
        rect.x = SaturateS16(rect.x + mPictureOffsetX);
        rect.y = SaturateS16(rect.y + static_cast<double>(mWindowHeight) -
                             (mPictureOffsetY + static_cast<double>(mOutputHeight)));
    }
}

void Interpreter::ResetGeometryState() {
    GeometryState& g = *mGeometry;
    mCustomShaderStack.clear();
    g.modelviewDepth = 1;
    g.lightCount = 2;
    g.lightsChanged = true;
    const std::int8_t directions[2][3] = {{0, 127, 0}, {127, 0, 0}};
    const Mat& top = g.modelview[0];
    for (int j = 0; j < 2; ++j) {
        std::memcpy(g.lookAt[j].direction, directions[j], 3);
        // These values lack the 1/128 rounding, and the raised lightsChanged has the first lit
        // vertex replace them.
        LightDirection(g.lookAtCoefficients[j], g.lookAt[j].direction, top);
    }
}

} // namespace Orro
