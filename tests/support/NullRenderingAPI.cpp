/*
 * A rendering backend that draws nothing. With LogCalls set, calls append text lines such as
 * "SetViewport 0 0 320 240" to Calls, and some also update counters and state that can be
 * inspected afterwards. Shader programs are plain records handed out as opaque pointers, texture
 * and framebuffer ids come from counters, and readbacks give zeros unless a hook supplies the
 * data. OnCreateShader and OnDraw run before their call is recorded, PixelReader and DepthReader
 * after it.
 */
#include "support/NullRenderingAPI.h"

#include <stdexcept>

namespace KorvaneTest {
namespace {

void Append(std::string& line, int value) {
    line += ' ' + std::to_string(value);
}
void Append(std::string& line, unsigned value) {
    line += ' ' + std::to_string(value);
}
// On platforms where std::uint64_t is unsigned long long, passing one directly would be ambiguous
// between these overloads, so 64-bit ids and sizes are cast to unsigned long by the callers.
void Append(std::string& line, unsigned long value) {
    line += ' ' + std::to_string(value);
}
void Append(std::string& line, bool value) {
    line += value ? " 1" : " 0";
}
// %g keeps six significant digits and drops trailing zeros, so 1.0f is logged as "1" and 0.25f as
// "0.25"; an expected line has to be spelled the same way.
void Append(std::string& line, float value) {
    char text[32];
    std::snprintf(text, sizeof text, " %g", static_cast<double>(value));
    line += text;
}

} // namespace

// The fold appends the arguments from left to right, each with its own leading space:
// Log("SetScissor", 0, 0, 64, 32) gives "SetScissor 0 0 64 32". With LogCalls off it returns
// before any string is built.
template <typename... Args>
void NullRenderingAPI::Log(const char* name, Args... args) {
    if (!LogCalls) {
        return;
    }
    std::string line = name;
    (Append(line, args), ...);
    Calls.push_back(std::move(line));
}

// The header's own members log without arguments: an optimised build inlines every use here and
// would keep no copy for theirs.
template void NullRenderingAPI::Log<>(const char*);

// Reverses the cast made in CreateAndLoadNewShader, so the pointer has to come from there or from
// LookupShader. Null throws, which is why LoadShader and UnloadShader test for it first.
const NullRenderingAPI::Program& NullRenderingAPI::ProgramOf(Orro::ShaderProgram* program) const {
    if (program == nullptr) {
        throw std::invalid_argument("no program");
    }
    return *reinterpret_cast<const Program*>(program);
}

// Compares whole lines, arguments included; CountOf is the one that matches by prefix.
bool NullRenderingAPI::Logged(const std::string& line) const {
    for (const std::string& call : Calls) {
        if (call == line) {
            return true;
        }
    }
    return false;
}

// "SetScissor" counts the scissor calls whatever their arguments, but "SelectTexture" also counts
// "SelectTextureFb" lines; a trailing space in the prefix tells them apart. An empty prefix counts
// every line.
std::size_t NullRenderingAPI::CountOf(const std::string& prefix) const {
    std::size_t n = 0;
    for (const std::string& call : Calls) {
        n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    }
    return n;
}

Orro::GpuInfo NullRenderingAPI::GetGpuInfo() {
    Orro::GpuInfo info;
    info.renderer = "Null renderer";
    info.vendor = "Korvane tests";
    return info;
}

// Serials start at 1, so a logged 0 stands for a null program.
void NullRenderingAPI::UnloadShader(Orro::ShaderProgram* program) {
    Log("UnloadShader", program != nullptr ? ProgramOf(program).serial : 0u);
}

void NullRenderingAPI::LoadShader(Orro::ShaderProgram* program) {
    Log("LoadShader", program != nullptr ? ProgramOf(program).serial : 0u);
}

// Forgets the pairs, so LookupShader returns null until a shader is created again. The records in
// mPrograms stay: programs handed out earlier can still be loaded, and the serials go on counting
// instead of restarting.
void NullRenderingAPI::ClearShaderCache() {
    Log("ClearShaderCache");
    mByPair.clear();
}

Orro::ShaderProgram* NullRenderingAPI::CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) {
    const Orro::ShaderIdPair pair{id0, id1};
    // The hook runs before the program exists, so a lookup of a new pair from inside it still
    // finds nothing, and if it throws nothing is stored or counted.
    if (OnCreateShader) {
        OnCreateShader(pair);
    }
    // The address of this element is both kept in mByPair and returned, so mPrograms must be a
    // container whose elements stay in place as it grows. The serial is the size before insertion
    // plus one: the third program gets 3.
    Program& program =
        mPrograms.emplace_back(Program{pair, static_cast<std::uint32_t>(mPrograms.size() + 1)});
    // Creating the same pair twice makes two programs, and later lookups find the newer one.
    mByPair[pair] = &program;
    ++ShadersCreated;
    Log("CreateAndLoadNewShader", static_cast<unsigned long>(id0), static_cast<unsigned long>(id1));
    return reinterpret_cast<Orro::ShaderProgram*>(&program);
}

Orro::ShaderProgram* NullRenderingAPI::LookupShader(std::uint64_t id0, std::uint64_t id1) {
    const auto it = mByPair.find(Orro::ShaderIdPair{id0, id1});
    return it != mByPair.end() ? reinterpret_cast<Orro::ShaderProgram*>(it->second) : nullptr;
}

// The answer doesn't depend on the program: every shader reports the inputs and textures set in
// InputCount and UsedTextures.
void NullRenderingAPI::ShaderGetInfo(Orro::ShaderProgram*, std::uint8_t* numInputs, bool usedTextures[2]) {
    *numInputs = InputCount;
    usedTextures[0] = UsedTextures[0];
    usedTextures[1] = UsedTextures[1];
}

bool NullRenderingAPI::PrebuildShadersAsync(const std::vector<Orro::ShaderIdPair>& shaders) {
    Log("PrebuildShadersAsync", static_cast<unsigned long>(shaders.size()));
    // When prebuilding is off, the request is still logged, but PrebuildList keeps its earlier
    // content and the caller is told false.
    if (PrebuildsAsync) {
        PrebuildList = shaders;
    }
    return PrebuildsAsync;
}

std::uint32_t NullRenderingAPI::NewTexture() {
    Log("NewTexture");
    return mNextTexture++;
}

void NullRenderingAPI::SelectTexture(int unit, std::uint32_t textureId) {
    Log("SelectTexture", unit, textureId);
}

void NullRenderingAPI::UploadTexture(const std::uint8_t*, int width, int height) {
    Log("UploadTexture", width, height);
}

void NullRenderingAPI::SetSamplerParameters(int unit, bool linear, std::uint32_t clampS,
                                            std::uint32_t clampT) {
    Log("SetSamplerParameters", unit, linear, clampS, clampT);
}

void NullRenderingAPI::SetDepthTestAndMask(bool depthTest, bool depthWrite) {
    mDepthTest = depthTest;
    mDepthMask = depthWrite;
    Log("SetDepthTestAndMask", depthTest, depthWrite);
}

void NullRenderingAPI::SetZmodeDecal(bool decal) {
    mZmodeDecal = decal;
    Log("SetZmodeDecal", decal);
}

void NullRenderingAPI::SetViewport(int x, int y, int width, int height) {
    Log("SetViewport", x, y, width, height);
}

void NullRenderingAPI::SetScissor(int x, int y, int width, int height) {
    Log("SetScissor", x, y, width, height);
}

void NullRenderingAPI::SetUseAlpha(bool useAlpha) {
    Log("SetUseAlpha", useAlpha);
}

void NullRenderingAPI::DrawTriangles(const float* buffer, std::size_t bufferLength,
                                     std::size_t triangleCount) {
    // Runs before the counters change, so in the first draw the hook still sees DrawCalls at 0.
    if (OnDraw) {
        OnDraw();
    }
    if (KeepBatches) {
        // bufferLength counts floats, not bytes. The values are copied, so a batch stays readable
        // after the caller reuses its buffer.
        Batches.emplace_back(buffer, buffer + bufferLength);
    }
    ++DrawCalls;
    DrawnTriangles += triangleCount;
    DrawnFloats += bufferLength;
    Log("DrawTriangles", static_cast<unsigned long>(bufferLength), static_cast<unsigned long>(triangleCount));
}

int NullRenderingAPI::CreateFramebuffer() {
    Log("CreateFramebuffer");
    return mNextFramebuffer++;
}

void NullRenderingAPI::UpdateFramebufferParameters(int fbId, std::uint32_t width, std::uint32_t height,
                                                   std::uint32_t msaaLevel, bool invertY, bool renderTarget,
                                                   bool hasDepthBuffer, bool canExtractDepth) {
    Log("UpdateFramebufferParameters", fbId, width, height, msaaLevel, invertY, renderTarget, hasDepthBuffer,
        canExtractDepth);
}

void NullRenderingAPI::StartDrawToFramebuffer(int fbId, float noiseScale) {
    // Remembered because the result of ClearColorBuffer depends on it.
    mCurrentFramebuffer = fbId;
    Log("StartDrawToFramebuffer", fbId, noiseScale);
}

void NullRenderingAPI::CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                       int dstX0, int dstY0, int dstX1, int dstY1) {
    Log("CopyFramebuffer", fbDstId, fbSrcId, srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1);
}

void NullRenderingAPI::CopyWholeFramebuffer(int fbRecordingId, int fbDstId, int fbSrcId, int width,
                                            int height) {
    Log("CopyWholeFramebuffer", fbRecordingId, fbDstId, fbSrcId, width, height);
}

void NullRenderingAPI::ClearFramebuffer(bool color, bool depth) {
    Log("ClearFramebuffer", color, depth);
}

void NullRenderingAPI::ClearDepthRegion(int x, int y, int width, int height) {
    Log("ClearDepthRegion", x, y, width, height);
}

bool NullRenderingAPI::ClearColorBuffer(float r, float g, float b, float a) {
    Log("ClearColorBuffer", r, g, b, a);
    // False while framebuffer 0 is the current one, true for any other id.
    return mCurrentFramebuffer != 0;
}

void NullRenderingAPI::WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t*) {
    Log("WriteFramebufferPixels", fbId, width, height);
}

void NullRenderingAPI::ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height,
                                            std::uint16_t* rgba16) {
    Log("ReadFramebufferToCPU", fbId, width, height);
    // The buffer must hold width * height pixels. Width is widened first, so that the product
    // isn't computed in 32 bits. Clearing before the hook means that pixels PixelReader leaves
    // alone read as 0.
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
        rgba16[i] = 0;
    }
    if (PixelReader) {
        PixelReader(fbId, width, height, rgba16);
    }
}

void NullRenderingAPI::ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) {
    Log("ResolveMSAAColorBuffer", fbIdDst, fbIdSrc);
}

Orro::DepthValues NullRenderingAPI::GetPixelDepth(int fbId, const Orro::DepthPoints& coordinates) {
    Log("GetPixelDepth", fbId, static_cast<unsigned long>(coordinates.size()));
    // The hook's answer is returned as it is and the hook isn't told the framebuffer; without one,
    // each requested point gets depth 0.
    if (DepthReader) {
        return DepthReader(coordinates);
    }
    Orro::DepthValues values;
    for (const auto& point : coordinates) {
        values[point] = 0;
    }
    return values;
}

Orro::TextureHandle NullRenderingAPI::GetFramebufferTextureId(int fbId) {
    Log("GetFramebufferTextureId", fbId);
    // Derived from the id alone, so an expected handle can be worked out: framebuffer 2 gives
    // 1002.
    return static_cast<Orro::TextureHandle>(fbId + 1000);
}

void NullRenderingAPI::SelectTextureFb(int fbId) {
    Log("SelectTextureFb", fbId);
}

void NullRenderingAPI::DeleteTexture(std::uint32_t textureId) {
    Log("DeleteTexture", textureId);
}

void NullRenderingAPI::SetTextureFilter(std::int32_t mode) {
    mFilter = mode;
    Log("SetTextureFilter", mode);
}

void NullRenderingAPI::SetPrimDepth(float depth) {
    StorePrimDepth(depth);
    LastPrimDepth = depth;
    Log("SetPrimDepth", depth);
}

} // namespace KorvaneTest
