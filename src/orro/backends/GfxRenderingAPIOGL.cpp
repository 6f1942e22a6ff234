// Draws through OpenGL behind the common backend interface. A shader id pair becomes GLSL text,
// then a linked program taken from the disk cache or compiled, and is kept as a ShaderProgram
// record. Depth, decal and alpha setters only store the wanted state; DrawTriangles sends what
// changed to the driver just before it uploads the vertices. Framebuffers live in a table whose
// entry 0 is the window, and the copy and read methods rebind the current one when done. Init must
// run first with a current context, since later calls rely on the buffer and table it sets up.
#define GL_GLEXT_PROTOTYPES 1

#include "orro/backends/GfxRenderingAPIOGL.h"

#include "kit/config/ConsoleVariable.h"
#include "kit/resource/ResourceManager.h"
#include "orro/interpreter/EnvSwitch.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "orro/interpreter/TextureMemory.h"
#include "orro/shaders/ShaderFormula.h"
#include "orro/shaders/ShaderSource.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>

namespace Orro {

// Record of one linked program and the layout of its vertex data. CreateAndLoadNewShader fills it,
// and LoadShader and UpdateDrawUniforms work from it without looking at the shader text again.
struct ShaderProgram {
    GLuint program = 0;
    // No program could be built; its draws are skipped.
    bool failed = false;
    std::uint8_t numInputs = 0;
    bool usedTextures[2] = {};
    bool usedMasks[2] = {};
    bool usedBlend[2] = {};
    std::uint8_t floatsPerVertex = 0;
    // One entry for each attribute, in buffer order. A location of -1 means the linked program has
    // no such attribute, but its size still counts towards the offsets of those after it.
    GLint attribLocations[16] = {};
    std::uint8_t attribSizes[16] = {};
    std::uint8_t attribCount = 0;
    // DrawTriangles keeps GL_BLEND off for such a program even when alpha is in use.
    bool rgba16BlendStore = false;
    // OpenGL ignores a uniform write to location -1, so a program that lacks one of these uniforms
    // needs no check before the write.
    GLint frameCountLocation = -1;
    GLint noiseScaleLocation = -1;
    GLint framebufferHeightLocation = -1;
    GLint primDepthLocation = -1;
    GLint textureWidthLocation = -1;
    GLint textureHeightLocation = -1;
    GLint textureFilteringLocation = -1;
};

namespace {

EnvSwitch sGlCheck("PORT_GL_CHECK");
EnvSwitch sFbLog("PORT_GL_FBLOG");
EnvSwitch sNoResizeKeep("PORT_NO_RESIZE_KEEP");
EnvSwitch sNoFreshClear("PORT_NO_FRESH_CLEAR");

// Cap on the error lines EndFrame prints over the life of the process; later errors are still
// drained but not printed.
constexpr int kMaxPrintedGlErrors = 20;
int sPrintedGlErrors = 0;
// -1 not asked yet.
int sFramebufferFetch = -1;
// Render targets whose new storage is cleared when they are first drawn into.
std::unordered_set<int> sFirstUseClear;

// Asks the driver once and keeps the answer in sFramebufferFetch, so the first call needs a
// current context.
bool HasFramebufferFetch() {
    if (sFramebufferFetch < 0) {
        sFramebufferFetch = SDL_GL_ExtensionSupported("GL_EXT_shader_framebuffer_fetch") ? 1 : 0;
    }
    return sFramebufferFetch == 1;
}

// glGetString gives null when it fails, and a std::string must not be built from null, so that
// case becomes an empty string.
std::string GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

// Empties the queue of pending errors, so that the next glGetError speaks only of calls made after
// this one. The limit of 1000 ends the loop even if the driver keeps reporting an error.
void DrainGlErrors() {
    for (int i = 0; i < 1000 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// Binds a texture on the active unit and hands back what was bound there.
GLint BoundTexture2D() {
    // Callers save this value before a temporary bind and put it back afterwards, so that
    // mUnitBoundTextures still matches what the driver has bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

// Meant for values of zero and above, since the cast cuts towards zero: 2.5 gives 3 and 2.4 gives
// 2.
int RoundHalfUp(double v) { return static_cast<int>(v + 0.5); }

} // namespace

// These statics outlive the backend object, so a new object alone does not give a test a fresh
// start.
void ResetOpenGlBackendStateForTests() {
    EnvSwitch::ResetAllForTests();
    sPrintedGlErrors = 0;
    sFramebufferFetch = -1;
    sFirstUseClear.clear();
}

GfxRenderingAPIOGL::GfxRenderingAPIOGL(std::shared_ptr<Kit::ConsoleVariable> consoleVariables,
                                       std::shared_ptr<Kit::ResourceManager> resources)
    : mConsoleVariables(std::move(consoleVariables)), mResources(std::move(resources)) {}

// The GL objects go with the context.
GfxRenderingAPIOGL::~GfxRenderingAPIOGL() = default;

const char* GfxRenderingAPIOGL::GetName() { return "OpenGL"; }

GpuInfo GfxRenderingAPIOGL::GetGpuInfo() {
    GpuInfo info;
    info.renderer = GlString(GL_RENDERER);
    info.vendor = GlString(GL_VENDOR);
    // Errors left by earlier calls would make the probe below look failed.
    DrainGlErrors();
    GLint kib[4] = {};
    glGetIntegerv(0x9047 /* GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, kib);
    if (glGetError() == GL_NO_ERROR && kib[0] > 0) {
        // The value comes in KiB. Widening before the multiplication matters: 8388608 KiB times
        // 1024 is 8589934592 bytes, which does not fit in 32 bits.
        info.videoMemoryBytes = static_cast<std::uint64_t>(kib[0]) * 1024u;
        info.discreteWithDedicatedMemory = true;
        return info;
    }
    // A driver without the first extension answers with an error, which has to go before the
    // second probe is judged.
    DrainGlErrors();
    glGetIntegerv(0x87FB /* GL_VBO_FREE_MEMORY_ATI */, kib);
    if (glGetError() == GL_NO_ERROR && kib[0] > 0) {
        // This figure is free memory and not a dedicated total, so discreteWithDedicatedMemory
        // keeps its default here.
        info.videoMemoryBytes = static_cast<std::uint64_t>(kib[0]) * 1024u;
    }
    DrainGlErrors();
    return info;
}

int GfxRenderingAPIOGL::GetMaxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

ClipParameters GfxRenderingAPIOGL::GetClipParameters() {
    const FramebufferGL* fb = CurrentFramebuffer();
    return fb != nullptr && fb->invertY ? kClipInvertY : 0;
}

// Gives null for an index outside the table, so callers check the result. The pointer can go stale
// when CreateFramebuffer grows the vector and must not be kept.
const GfxRenderingAPIOGL::FramebufferGL* GfxRenderingAPIOGL::CurrentFramebuffer() const {
    if (mCurrentFramebuffer < 0 || static_cast<std::size_t>(mCurrentFramebuffer) >= mFramebuffers.size()) {
        return nullptr;
    }
    return &mFramebuffers[static_cast<std::size_t>(mCurrentFramebuffer)];
}

// --- Programs ---------------------------------------------------------------------------------

std::uint32_t GfxRenderingAPIOGL::GlProgramOf(const ShaderProgram* program) {
    return program != nullptr ? program->program : 0;
}

// Turns off the arrays that LoadShader enabled. Only the program whose attributes are set up has
// any, so other pointers, null included, are ignored. Clearing mAttributesProgram makes the next
// LoadShader do the full setup again.
void GfxRenderingAPIOGL::UnloadShader(ShaderProgram* program) {
    if (program == nullptr || program != mAttributesProgram) {
        return;
    }
    for (int i = 0; i < program->attribCount; ++i) {
        if (program->attribLocations[i] >= 0) {
            glDisableVertexAttribArray(static_cast<GLuint>(program->attribLocations[i]));
        }
    }
    mAttributesProgram = nullptr;
}

void GfxRenderingAPIOGL::LoadShader(ShaderProgram* program) {
    // Recorded even for a null or failed program, because DrawTriangles looks at mCurrentProgram
    // to decide whether to draw.
    mCurrentProgram = program;
    if (program == nullptr || program->failed) {
        return;
    }
    // If this program's attributes are already set up, only the two uniforms at the end need
    // sending.
    if (program != mAttributesProgram) {
        glUseProgram(program->program);
        std::size_t offset = 0;
        for (int i = 0; i < program->attribCount; ++i) {
            if (program->attribLocations[i] >= 0) {
                const GLuint location = static_cast<GLuint>(program->attribLocations[i]);
                glEnableVertexAttribArray(location);
                // The pointer refers to the buffer bound to GL_ARRAY_BUFFER, which Init binds and
                // leaves bound. Offsets are counted in floats and sent in bytes: sizes 4, 2 and 4
                // give byte offsets 0, 16 and 24 with a stride of 40.
                glVertexAttribPointer(location, program->attribSizes[i], GL_FLOAT, GL_FALSE,
                                      program->floatsPerVertex * 4,
                                      reinterpret_cast<const void*>(offset * 4));
            }
            // A dropped attribute still takes its place in the record.
            offset += program->attribSizes[i];
        }
        mAttributesProgram = program;
    }
    // Uniform writes go to the program in use, so they must come after glUseProgram.
    glUniform1i(program->frameCountLocation, static_cast<GLint>(mFrameCount));
    glUniform1f(program->noiseScaleLocation, mNoiseScale);
}

// The records are freed here, so both pointers into the map are dropped with them. A ShaderProgram
// pointer that a caller still holds is dangling afterwards.
void GfxRenderingAPIOGL::ClearShaderCache() {
    mPrograms.clear();
    mCurrentProgram = nullptr;
    mAttributesProgram = nullptr;
}

// Compiles both stages, links them and returns the program name, or 0 on failure after printing
// the driver's log to stderr. No shader object outlives a failed call.
std::uint32_t GfxRenderingAPIOGL::CompileAndLinkProgram(const std::string& vertex, const std::string& fragment,
                                                        bool dualOutput) {
    char log[1024];
    const auto compile = [&log](GLenum type, const std::string& text) -> GLuint {
        const GLuint shader = glCreateShader(type);
        const GLchar* source = text.c_str();
        const GLint length = static_cast<GLint>(text.size());
        glShaderSource(shader, 1, &source, &length);
        glCompileShader(shader);
        GLint ok = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == GL_TRUE) {
            return shader;
        }
        GLsizei written = 0;
        log[0] = '\0';
        glGetShaderInfoLog(shader, sizeof log, &written, log);
        if (type == GL_FRAGMENT_SHADER) {
            std::fprintf(stderr, "Fragment shader compilation failed\n");
        }
        std::fprintf(stderr, "%s\n", log);
        glDeleteShader(shader);
        return 0;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex);
    if (vs == 0) {
        return 0;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Output bindings take effect only at link time, so they must be set before glLinkProgram.
    // Both names share colour number 0; the one with index 1 feeds the GL_SRC1 blend factors
    // chosen in Init.
    if (dualOutput) {
        glBindFragDataLocationIndexed(program, 0, 0, "vOutColor");
        glBindFragDataLocationIndexed(program, 0, 1, "vOutColor1");
    }
    if (mBinariesSupported) {
        // This hint must also come before the link; it asks the driver to keep a binary that
        // StoreProgramBinary can fetch.
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glLinkProgram(program);
    // Deleting an attached shader only marks it; the driver frees it once the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLsizei written = 0;
        log[0] = '\0';
        glGetProgramInfoLog(program, sizeof log, &written, log);
        std::fprintf(stderr, "Shader program link failed\n%.*s\nfragment shader:\n%s\n", static_cast<int>(written),
                     log, fragment.c_str());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Rebuilds a program from the disk cache. It returns 0 on a miss or when the driver turns the
// binary down, and the caller then compiles from source.
std::uint32_t GfxRenderingAPIOGL::LoadProgramBinary(std::uint64_t key) {
    if (!mBinariesSupported) {
        return 0;
    }
    const std::vector<std::uint8_t> payload = mDiskCache.Load(key);
    // An entry is a 4-byte format tag followed by the binary, so anything under 5 bytes holds no
    // binary.
    if (payload.size() < 5) {
        return 0;
    }
    GLenum format = 0;
    std::memcpy(&format, payload.data(), 4);
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, payload.data() + 4, static_cast<GLsizei>(payload.size() - 4));
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteProgram(program);
        // A refused format raises a GL error; dropping it keeps EndFrame from reporting what is
        // only a cache miss.
        DrainGlErrors();
        return 0;
    }
    return program;
}

// Saves a linked program in the layout LoadProgramBinary reads: the format tag in the first 4
// bytes, the binary behind it. A binary of 1000 bytes is stored as 1004.
void GfxRenderingAPIOGL::StoreProgramBinary(std::uint64_t key, std::uint32_t program) {
    if (!mBinariesSupported) {
        return;
    }
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(length) + 4, 0);
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, buffer.data() + 4);
    std::memcpy(buffer.data(), &format, 4);
    // The driver may write less than the announced length, so only the written bytes are stored,
    // and nothing at all if the fetch gave none.
    if (written > 0) {
        mDiskCache.Store(key, buffer.data(), static_cast<std::size_t>(written) + 4);
    }
}

// Gets the program for one id pair from the disk cache or the compiler, records it in mPrograms
// and makes it current. The result is never null: a program that cannot be built still gets a
// record with failed set, which LookupShader finds later, so a caller that looks first does not
// build it again.
ShaderProgram* GfxRenderingAPIOGL::CreateAndLoadNewShader(std::uint64_t id0, std::uint64_t id1) {
    ShaderFeatures features;
    DecodeShaderId(id0, id1, features);
    // The feature needs framebuffer fetch, alpha and non-sRGB output together. If one is absent it
    // is dropped before the text is built, so that the shader, the dual output choice and the
    // record agree.
    if (features.rgba16BlendStore && !(HasFramebufferFetch() && features.alpha && !mSrgbMode)) {
        features.rgba16BlendStore = false;
    }

    GLuint glProgram = 0;
    int vertexFloats = 0;
    // A custom program that does not build is built again from the default template.
    for (int attempt = 0; attempt < 2 && glProgram == 0; ++attempt) {
        // The second pass runs only after a failure. If the default template was the one that
        // failed, nothing is left to fall back on and glProgram stays 0.
        if (attempt == 1) {
            if (features.customShaderId == ShaderFeatureBits::kNoCustomShader) {
                break;
            }
            std::fprintf(stderr, "[gl] custom shader %u failed; using the default\n", features.customShaderId);
            features.customShaderId = ShaderFeatureBits::kNoCustomShader;
        }
        const std::string fragment = BuildFsShader(*this, mResources.get(), features);
        // The count starts at 4, the floats of the position, and is read back after BuildVsShader
        // has run, so these three calls must stay in this order.
        SetShaderVertexFloatCount(4);
        const std::string vertex = BuildVsShader(*this, mResources.get(), features);
        vertexFloats = GetShaderVertexFloatCount();
        WriteGlShaderDump(id0, id1, vertex, fragment);
        const bool dual = IsGlDualSourceBlendingAllowed() && features.alpha && !features.rgba16BlendStore;
        // The key covers the driver identity as well as both texts, so a changed driver does not
        // meet binaries made by the old one. The last part is needed because the same text linked
        // with and without dual outputs gives different programs.
        const std::string_view parts[] = {mGlIdentity, vertex, fragment, dual ? "dual" : "single"};
        const std::uint64_t key = HashTextParts(parts, 4);
        glProgram = LoadProgramBinary(key);
        if (glProgram != 0) {
            ++mLoadedCount;
        } else {
            glProgram = CompileAndLinkProgram(vertex, fragment, dual);
            if (glProgram != 0) {
                StoreProgramBinary(key, glProgram);
                ++mCompiledCount;
            }
        }
    }

    std::unique_ptr<ShaderProgram>& slot = mPrograms[ShaderIdPair{id0, id1}];
    // An existing record is overwritten in place and not replaced, so pointers to it stay valid.
    if (!slot) {
        slot = std::make_unique<ShaderProgram>();
    }
    ShaderProgram& p = *slot;
    p = ShaderProgram{};
    p.program = glProgram;
    p.failed = glProgram == 0;
    p.numInputs = static_cast<std::uint8_t>(features.numInputs);
    for (int i = 0; i < 2; ++i) {
        p.usedTextures[i] = features.usedTextures[i];
        p.usedMasks[i] = features.usedMasks[i];
        p.usedBlend[i] = features.usedBlend[i];
    }
    p.floatsPerVertex = static_cast<std::uint8_t>(vertexFloats);
    p.rgba16BlendStore = features.rgba16BlendStore;
    if (p.failed) {
        // Makes the failed record current, so that DrawTriangles skips its draws and does not go
        // on with the previous program.
        LoadShader(&p);
        return &p;
    }

    // Appends one attribute to the layout. The order of calls is the order in the buffer, since
    // LoadShader sums the sizes to find the offsets.
    const auto addAttribute = [&p](const char* name, int size) {
        if (p.attribCount < 16) {
            p.attribLocations[p.attribCount] = glGetAttribLocation(p.program, name);
            p.attribSizes[p.attribCount] = static_cast<std::uint8_t>(size);
            ++p.attribCount;
        }
    };
    char name[32];
    // From here on the order has to match the one in which vertices are packed. With one texture
    // clamped on S, one input and alpha, the sizes are 4, 2, 1 and 4: 11 floats a vertex, or 44
    // bytes.
    addAttribute("aVtxPos", 4);
    for (int i = 0; i < 2; ++i) {
        if (!features.usedTextures[i]) {
            continue;
        }
        std::snprintf(name, sizeof name, "aTexCoord%d", i);
        addAttribute(name, 2);
        for (int axis = 0; axis < 2; ++axis) {
            if (features.clamp[i][axis]) {
                std::snprintf(name, sizeof name, "aTexClamp%s%d", axis == 0 ? "S" : "T", i);
                addAttribute(name, 1);
            }
        }
    }
    if (features.fog) {
        addAttribute("aFog", 4);
    }
    if (features.grayscale) {
        addAttribute("aGrayscaleColor", 4);
    }
    // Input names count from 1. Without alpha an input takes only 3 floats, which moves the
    // offsets of the inputs after it.
    for (int i = 1; i <= features.numInputs; ++i) {
        std::snprintf(name, sizeof name, "aInput%d", i);
        addAttribute(name, features.alpha ? 4 : 3);
    }
    p.frameCountLocation = glGetUniformLocation(p.program, "frame_count");
    p.noiseScaleLocation = glGetUniformLocation(p.program, "noise_scale");
    p.framebufferHeightLocation = glGetUniformLocation(p.program, "framebuffer_height");
    p.primDepthLocation = glGetUniformLocation(p.program, "prim_depth");
    p.textureWidthLocation = glGetUniformLocation(p.program, "texture_width");
    p.textureHeightLocation = glGetUniformLocation(p.program, "texture_height");
    p.textureFilteringLocation = glGetUniformLocation(p.program, "texture_filtering");

    // A rebuilt record may reuse the address of the one whose attributes were set up.
    if (mAttributesProgram == &p) {
        mAttributesProgram = nullptr;
    }
    // The sampler writes below go to the program in use, so this one has to be loaded first.
    LoadShader(&p);
    const auto sampler = [&p](const char* uniform, int unit) {
        glUniform1i(glGetUniformLocation(p.program, uniform), unit);
    };
    // Units are fixed: 0 and 1 for textures, 2 and 3 for masks, 4 and 5 for blend textures. A
    // program keeps its sampler values, so setting them once after the link is enough.
    if (p.usedTextures[0]) sampler("uTex0", 0);
    if (p.usedTextures[1]) sampler("uTex1", 1);
    if (p.usedMasks[0]) sampler("uTexMask0", 2);
    if (p.usedMasks[1]) sampler("uTexMask1", 3);
    if (p.usedBlend[0]) sampler("uTexBlend0", 4);
    if (p.usedBlend[1]) sampler("uTexBlend1", 5);
    return &p;
}

// Null means there is no record for the pair; a failed build gives a record that is not null.
ShaderProgram* GfxRenderingAPIOGL::LookupShader(std::uint64_t id0, std::uint64_t id1) {
    const auto it = mPrograms.find(ShaderIdPair{id0, id1});
    return it != mPrograms.end() ? it->second.get() : nullptr;
}

// The program must not be null. A failed record still answers, as these fields come from the
// decoded features and not from the GL program.
void GfxRenderingAPIOGL::ShaderGetInfo(ShaderProgram* program, std::uint8_t* numInputs, bool usedTextures[2]) {
    *numInputs = program->numInputs;
    usedTextures[0] = program->usedTextures[0];
    usedTextures[1] = program->usedTextures[1];
}

// This backend builds no shaders ahead of use, so the progress below is fixed at its full value.
bool GfxRenderingAPIOGL::PrebuildShadersAsync(const std::vector<ShaderIdPair>&) { return false; }

float GfxRenderingAPIOGL::GetPrebuildProgress() { return 1.0f; }

std::string GfxRenderingAPIOGL::GetShaderCacheStatus() {
    return std::string("program binary cache ") + (mBinariesSupported ? "on" : "not supported by this driver") +
           ": " + std::to_string(mLoadedCount) + " loaded, " + std::to_string(mCompiledCount) + " compiled";
}

// --- Textures ---------------------------------------------------------------------------------

std::uint32_t GfxRenderingAPIOGL::NewTexture() {
    // mTextures is indexed by GL name, so it grows to name + 1. The reset matters when the driver
    // reuses a name: a stale size would make UploadTexture take the glTexSubImage2D path on a
    // texture without storage.
    GLuint name = 0;
    glGenTextures(1, &name);
    if (mTextures.size() <= name) {
        mTextures.resize(static_cast<std::size_t>(name) + 1);
    }
    mTextures[name] = TextureInfoGL{};
    return name;
}

void GfxRenderingAPIOGL::DeleteTexture(std::uint32_t textureId) {
    const GLuint name = textureId;
    glDeleteTextures(1, &name);
    // The driver may hand the name out again; no unit cache may claim it is still bound.
    for (std::uint32_t& bound : mUnitBoundTextures) {
        if (bound == textureId) {
            bound = 0;
        }
    }
}

// Binds through a cache, so selecting the same texture again costs no driver call. It also sets
// the target for UploadTexture, which writes to the texture of the last selected unit.
void GfxRenderingAPIOGL::SelectTexture(int unit, std::uint32_t textureId) {
    if (unit < 0 || unit >= kTextureUnitCount) {
        return;
    }
    if (unit != mActiveUnit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        mActiveUnit = unit;
    }
    if (mUnitBoundTextures[unit] != textureId) {
        glBindTexture(GL_TEXTURE_2D, textureId);
        mUnitBoundTextures[unit] = textureId;
    }
    mUnitTextureIds[unit] = textureId;
    mLastSelectedUnit = unit;
}

void GfxRenderingAPIOGL::UploadTexture(const std::uint8_t* rgba8, int width, int height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const std::uint32_t id = mUnitTextureIds[mLastSelectedUnit];
    if (mTextures.size() <= id) {
        mTextures.resize(static_cast<std::size_t>(id) + 1);
    }
    TextureInfoGL& info = mTextures[id];
    // Storage of the same size is overwritten in place. Otherwise new storage is allocated and its
    // size recorded, both for the next upload and for the size uniforms.
    if (info.width == width && info.height == height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba8);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba8);
        info.width = static_cast<std::uint16_t>(width);
        info.height = static_cast<std::uint16_t>(height);
    }
}

// GL keeps these settings in the texture object bound on the unit, so SelectTexture has to come
// first.
void GfxRenderingAPIOGL::SetSamplerParameters(int unit, bool linear, std::uint32_t clampS, std::uint32_t clampT) {
    static constexpr GLint kWrap[4] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRROR_CLAMP_TO_EDGE};
    if (unit < 0 || unit >= kTextureUnitCount) {
        return;
    }
    if (unit != mActiveUnit) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        mActiveUnit = unit;
    }
    // The hardware filters only in kFilterLinear mode. In other modes it takes the nearest texel,
    // and for three-point mode UpdateDrawUniforms tells the shader through texture_filtering.
    const GLint filter = mTextureFilter == kFilterLinear && linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const std::uint32_t id = mUnitTextureIds[unit];
    if (mTextures.size() <= id) {
        mTextures.resize(static_cast<std::size_t>(id) + 1);
    }
    mTextures[id].filterClass = linear ? 0 : 1;
    // The mask keeps the index inside the four-entry table whatever other bits the value carries.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, kWrap[clampS & 3]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, kWrap[clampT & 3]);
}

// Puts a framebuffer's colour texture on unit 0 and keeps the same caches as SelectTexture. The
// size is copied into the texture table because UpdateDrawUniforms reads it there, and this
// texture gets its storage from the framebuffer methods and not from UploadTexture.
void GfxRenderingAPIOGL::SelectTextureFb(int fbId) {
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size()) {
        return;
    }
    const FramebufferGL& fb = mFramebuffers[static_cast<std::size_t>(fbId)];
    const GLuint texture = fb.colorTexture;
    if (mTextures.size() <= texture) {
        mTextures.resize(static_cast<std::size_t>(texture) + 1);
    }
    mTextures[texture].width = static_cast<std::uint16_t>(fb.width);
    mTextures[texture].height = static_cast<std::uint16_t>(fb.height);
    if (mActiveUnit != 0) {
        glActiveTexture(GL_TEXTURE0);
        mActiveUnit = 0;
    }
    if (mUnitBoundTextures[0] != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        mUnitBoundTextures[0] = texture;
    }
    mUnitTextureIds[0] = texture;
    mLastSelectedUnit = 0;
}

TextureHandle GfxRenderingAPIOGL::GetFramebufferTextureId(int fbId) {
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size()) {
        return 0;
    }
    return mFramebuffers[static_cast<std::size_t>(fbId)].colorTexture;
}

TextureHandle GfxRenderingAPIOGL::GetGuiTextureHandle(std::uint32_t textureId) { return textureId; }

void GfxRenderingAPIOGL::SetTextureFilter(std::int32_t mode) {
    // Filter settings stored in existing textures were chosen under the old mode, which is why the
    // cache is reset along with the change.
    ResetTextureCache();
    mTextureFilter = mode;
}

std::int32_t GfxRenderingAPIOGL::GetTextureFilter() { return mTextureFilter; }

void GfxRenderingAPIOGL::EnableSrgbOutput() { mSrgbMode = true; }

// --- Draw state -------------------------------------------------------------------------------

void GfxRenderingAPIOGL::SetDepthTestAndMask(bool depthTest, bool depthWrite) {
    // Only stored here; DrawTriangles compares these with the last applied values and calls the
    // driver when they differ.
    mDepthTest = depthTest;
    mDepthMask = depthWrite;
}

void GfxRenderingAPIOGL::SetZmodeDecal(bool decal) { mZmodeDecal = decal; }

void GfxRenderingAPIOGL::SetViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void GfxRenderingAPIOGL::SetScissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }

void GfxRenderingAPIOGL::SetUseAlpha(bool useAlpha) { mUseAlpha = useAlpha; }

void GfxRenderingAPIOGL::SetPrimDepth(float depth) { StorePrimDepth(depth); }

// mScissorOn mirrors the driver's state, so the test must be switched through this method alone,
// or a needed call would be skipped.
void GfxRenderingAPIOGL::SetScissorTest(bool on) {
    if (mScissorOn == (on ? 1 : 0)) {
        return;
    }
    if (on) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    mScissorOn = on ? 1 : 0;
}

// Sends the uniforms that can change between draws. mCurrentProgram must be neither null nor
// failed, which DrawTriangles checks first.
void GfxRenderingAPIOGL::UpdateDrawUniforms() {
    ShaderProgram& p = *mCurrentProgram;
    const FramebufferGL* fb = CurrentFramebuffer();
    glUniform1f(p.noiseScaleLocation, mNoiseScale);
    glUniform1f(p.framebufferHeightLocation, fb != nullptr ? static_cast<float>(fb->height) : 0.0f);
    glUniform1f(p.primDepthLocation, mPrimDepth);
    mPrimDepthChanged = false;
    if (p.usedTextures[0] || p.usedTextures[1]) {
        GLint widths[2];
        GLint heights[2];
        GLint filtering[2];
        for (int i = 0; i < 2; ++i) {
            const std::uint32_t id = mUnitTextureIds[i];
            // An id beyond the table gives a default record and not a read out of bounds.
            const TextureInfoGL info = id < mTextures.size() ? mTextures[id] : TextureInfoGL{};
            widths[i] = info.width;
            heights[i] = info.height;
            // The shader filters only when the texture's class and the global mode are both
            // three-point.
            filtering[i] = info.filterClass == kFilterThreePoint && mTextureFilter == kFilterThreePoint ? 1 : 0;
        }
        glUniform1iv(p.textureFilteringLocation, 2, filtering);
        glUniform1iv(p.textureWidthLocation, 2, widths);
        glUniform1iv(p.textureHeightLocation, 2, heights);
    }
}

// Applies the pending blend, depth and decal state, then uploads the vertices and draws them. The
// length counts floats, not bytes, and the data must follow the attribute layout of the current
// program.
void GfxRenderingAPIOGL::DrawTriangles(const float* buffer, std::size_t bufferLength, std::size_t triangleCount) {
    const bool blend = mUseAlpha && (mCurrentProgram == nullptr || !mCurrentProgram->rgba16BlendStore);
    if (mBlendingOn != (blend ? 1 : 0)) {
        if (blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        mBlendingOn = blend ? 1 : 0;
    }
    // A negative last value means that nothing has been applied yet and forces the calls. Decal
    // mode is tested here as well because it picks the depth function.
    if (mDepthTest != (mLastDepthTest == 1) || mDepthMask != (mLastDepthMask == 1) ||
        mZmodeDecal != (mLastZmodeDecal == 1) || mLastDepthTest < 0 || mLastDepthMask < 0 ||
        mLastZmodeDecal < 0) {
        // GL writes depth only while the depth test is enabled, so writing without testing turns
        // the test on with GL_ALWAYS. Decals lie on surfaces already drawn, so GL_LEQUAL lets
        // equal depth pass.
        if (mDepthTest || mDepthMask) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(mDepthMask ? GL_TRUE : GL_FALSE);
            glDepthFunc(mDepthTest ? (mZmodeDecal ? GL_LEQUAL : GL_LESS) : GL_ALWAYS);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        // mLastZmodeDecal is left alone here, because the next block still needs the old value to
        // notice the change.
        mLastDepthTest = mDepthTest ? 1 : 0;
        mLastDepthMask = mDepthMask ? 1 : 0;
    }
    if (mZmodeDecal != (mLastZmodeDecal == 1) || mLastZmodeDecal < 0) {
        if (mZmodeDecal) {
            // The offset pulls decals towards the viewer, so they win against the surface beneath.
            // Modes 1 and 2 scale it with the framebuffer height: at 480 lines they give -4 and
            // -4.8, while other modes keep -2.
            const int mode = mConsoleVariables ? mConsoleVariables->GetInteger("gZFightingMode", 0) : 0;
            float factor = -2.0f;
            const FramebufferGL* fb = CurrentFramebuffer();
            if (fb != nullptr && mode == 1) {
                factor = static_cast<float>(fb->height) / -120.0f;
            } else if (fb != nullptr && mode == 2) {
                factor = static_cast<float>(fb->height) / -100.0f;
            }
            glPolygonOffset(factor, -2.0f);
            glEnable(GL_POLYGON_OFFSET_FILL);
        } else {
            glPolygonOffset(0.0f, 0.0f);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        mLastZmodeDecal = mZmodeDecal ? 1 : 0;
    }
    if (mCurrentProgram == nullptr || mCurrentProgram->failed) {
        return;
    }
    UpdateDrawUniforms();
    // New storage for each draw lets the driver go on without waiting for an earlier draw that
    // still reads the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferLength * sizeof(float)), buffer, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangleCount * 3));
}

// --- Lifecycle --------------------------------------------------------------------------------

void GfxRenderingAPIOGL::Init() {
    // Bound once and left bound: the attribute pointers in LoadShader and the uploads in
    // DrawTriangles both rely on it.
    glGenBuffers(1, &mVbo);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // With depth clamp, triangles are not cut at the near and far planes; their depth is limited
    // to the range.
    glEnable(GL_DEPTH_CLAMP);
    glDepthFunc(GL_LEQUAL);
    // Colour is weighted by the alpha of the second shader output. CreateAndLoadNewShader asks the
    // same function before it binds that output, and the two must agree.
    if (IsGlDualSourceBlendingAllowed()) {
        glBlendFuncSeparate(GL_SRC1_ALPHA, GL_ONE_MINUS_SRC1_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Entry 0 stands for the window and is there before any CreateFramebuffer call, so created ids
    // start at 1.
    mFramebuffers.assign(1, FramebufferGL{});

    // Depth target, one pixel high, in which GetPixelDepth gathers its points. It starts one pixel
    // wide and grows there.
    glGenRenderbuffers(1, &mDepthReadRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthReadRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
    glGenFramebuffers(1, &mDepthReadFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mDepthReadFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepthReadRenderbuffer);
    mDepthReadWidth = 1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    mMaxSamples = std::max(1, samples);

    GLint formats = 0;
    // A driver may offer the extension and still have no formats, so the count decides and not the
    // extension alone.
    if (SDL_GL_ExtensionSupported("GL_ARB_get_program_binary")) {
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    }
    mBinariesSupported = formats > 0;
    if (mBinariesSupported) {
        mDiskCache.Init("opengl");
        mGlIdentity = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION) + "\n";
    }
    if (IsShaderCacheTraceOn()) {
        std::fprintf(stderr, "[shader-cache] OpenGL program binaries %s\n",
                     mBinariesSupported ? "supported" : "unavailable");
    }
    SetShaderIncludeResourceManager(mResources);
}

void GfxRenderingAPIOGL::OnResize() {}

void GfxRenderingAPIOGL::StartFrame() { ++mFrameCount; }

void GfxRenderingAPIOGL::EndFrame() {
    // Errors are checked once a frame and only on request, so a printed code tells that something
    // in the frame failed, not which call.
    if (sGlCheck.IsSet()) {
        for (int i = 0; i < 10000; ++i) {
            const GLenum code = glGetError();
            if (code == GL_NO_ERROR) {
                break;
            }
            if (sPrintedGlErrors < kMaxPrintedGlErrors) {
                ++sPrintedGlErrors;
                std::fprintf(stderr, "[gl] error 0x%04x\n", code);
            }
        }
    }
    glFlush();
}

void GfxRenderingAPIOGL::FinishRender() {}

void GfxRenderingAPIOGL::OnSwapBuffersBegun() {}

// --- Framebuffers -----------------------------------------------------------------------------

bool GfxRenderingAPIOGL::AwaitsFirstUseClear(int fbId) const { return sFirstUseClear.count(fbId) != 0; }

void GfxRenderingAPIOGL::BindCurrentFramebuffer() {
    const FramebufferGL* fb = CurrentFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fb != nullptr ? fb->fbo : 0);
}

// Makes the GL objects and a table entry, with storage of one pixel at most. Nothing is attached
// yet, so UpdateFramebufferParameters must set the real size before anything is drawn. The texture
// serves the single-sample case, the colour renderbuffer the multisampled one.
int GfxRenderingAPIOGL::CreateFramebuffer() {
    FramebufferGL fb;
    const GLint previous = BoundTexture2D();
    glGenTextures(1, &fb.colorTexture);
    glBindTexture(GL_TEXTURE_2D, fb.colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glGenRenderbuffers(1, &fb.colorRenderbuffer);
    glGenRenderbuffers(1, &fb.depthRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, fb.depthRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
    glGenFramebuffers(1, &fb.fbo);
    FramebufferGL record{};
    record.fbo = fb.fbo;
    record.colorTexture = fb.colorTexture;
    record.colorRenderbuffer = fb.colorRenderbuffer;
    record.depthRenderbuffer = fb.depthRenderbuffer;
    mFramebuffers.push_back(record);
    return static_cast<int>(mFramebuffers.size() - 1);
}

// Hands out multisampled depth storage that framebuffers of the same size and sample count share.
// Entries attached to no framebuffer are deleted first, so sizes left over from earlier resizes do
// not pile up. The caller must record the result in attachedDepth, or the next call deletes it.
std::uint32_t GfxRenderingAPIOGL::GetMsaaDepthRenderbuffer(std::uint32_t width, std::uint32_t height,
                                                           std::uint32_t samples) {
    for (auto it = mMsaaDepthPool.begin(); it != mMsaaDepthPool.end();) {
        const bool held = std::any_of(mFramebuffers.begin(), mFramebuffers.end(),
                                      [&](const FramebufferGL& fb) { return fb.attachedDepth == it->second; });
        if (!held) {
            const GLuint rb = it->second;
            glDeleteRenderbuffers(1, &rb);
            it = mMsaaDepthPool.erase(it);
        } else {
            ++it;
        }
    }
    const auto key = std::make_tuple(width, height, samples);
    const auto found = mMsaaDepthPool.find(key);
    if (found != mMsaaDepthPool.end()) {
        return found->second;
    }
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_DEPTH24_STENCIL8,
                                     static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    mMsaaDepthPool.emplace(key, rb);
    return rb;
}

// Brings a framebuffer to the wanted size, sample count and depth setting, giving new storage only
// where something changed. For entry 0 the values are just recorded, since the window's storage is
// not made here.
void GfxRenderingAPIOGL::UpdateFramebufferParameters(int fbId, std::uint32_t width, std::uint32_t height,
                                                     std::uint32_t msaaLevel, bool invertY, bool renderTarget,
                                                     bool hasDepthBuffer, bool) {
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size()) {
        return;
    }
    FramebufferGL& fb = mFramebuffers[static_cast<std::size_t>(fbId)];
    // A size of zero is raised to 1, and the sample count is held between 1 and the driver's
    // limit: with a limit of 8, level 0 gives 1 and level 16 gives 8.
    const std::uint32_t newWidth = std::max<std::uint32_t>(width, 1);
    const std::uint32_t newHeight = std::max<std::uint32_t>(height, 1);
    const std::uint32_t samples =
        std::min<std::uint32_t>(std::max<std::uint32_t>(msaaLevel, 1), static_cast<std::uint32_t>(mMaxSamples));
    if (sFbLog.IsSet() && (fb.width != newWidth || fb.height != newHeight || fb.invertY != invertY)) {
        std::fprintf(stderr, "[glfb] %d %ux%u msaa %u invertY %d target %d\n", fbId, width, height, msaaLevel,
                     invertY ? 1 : 0, renderTarget ? 1 : 0);
    }
    // The attachment calls below act on the bound framebuffer; the last line of the method goes
    // back to the one being drawn to.
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    if (fbId != 0) {
        const bool sizeChanged = fb.width != newWidth || fb.height != newHeight;
        const bool changed = sizeChanged || fb.samples != samples;
        if (changed) {
            if (samples > 1) {
                glBindRenderbuffer(GL_RENDERBUFFER, fb.colorRenderbuffer);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, static_cast<GLsizei>(samples), GL_RGBA8,
                                                 static_cast<GLsizei>(newWidth), static_cast<GLsizei>(newHeight));
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                          fb.colorRenderbuffer);
            } else {
                // Coming down from multisampling, the renderbuffer is no longer drawn into, so it
                // shrinks to one pixel to give its memory back.
                if (fb.samples > 1) {
                    glBindRenderbuffer(GL_RENDERBUFFER, fb.colorRenderbuffer);
                    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
                }
                // The old picture survives only in a single-sample render target whose size
                // changes. Sides under 2 pixels hold nothing worth scaling, and the bound also
                // keeps the scale in KeepPictureOnResize from dividing by zero.
                const bool keep = renderTarget && !sNoResizeKeep.IsSet() && fb.samples <= 1 && fb.width >= 2 &&
                                  fb.height >= 2 && sizeChanged;
                GLuint tempTexture = 0;
                GLuint tempFbo = 0;
                const bool scissorWasOn = mScissorOn == 1;
                if (keep) {
                    // The scissor would crop the blits and the clear, so it is off for both halves
                    // and comes back only if it was on.
                    SetScissorTest(false);
                    // Saves the old picture before the glTexImage2D call below discards it; the
                    // second call puts it into the new storage.
                    KeepPictureOnResize(fbId, fb, newWidth, newHeight, true, tempTexture, tempFbo);
                }
                const GLint previous = BoundTexture2D();
                glBindTexture(GL_TEXTURE_2D, fb.colorTexture);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(newWidth),
                             static_cast<GLsizei>(newHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
                glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.colorTexture, 0);
                if (keep) {
                    KeepPictureOnResize(fbId, fb, newWidth, newHeight, false, tempTexture, tempFbo);
                    if (scissorWasOn) {
                        SetScissorTest(true);
                    }
                    // A pending clear would wipe the picture just kept. Where none was kept, the
                    // branch below marks the new storage, whose contents are undefined, for
                    // StartDrawToFramebuffer to clear.
                    sFirstUseClear.erase(fbId);
                } else if (renderTarget) {
                    sFirstUseClear.insert(fbId);
                }
            }
        }

        // Zero means no depth attachment. The branches pick the renderbuffer that should be
        // attached, and the last step attaches it only if it differs from the present one.
        GLuint depth = 0;
        if (hasDepthBuffer) {
            // Nothing changed, so this gives the same renderbuffer as before; the pool still has
            // its entry because this framebuffer holds it.
            if (!changed && fb.hasDepthBuffer) {
                depth = samples <= 1 ? fb.depthRenderbuffer : GetMsaaDepthRenderbuffer(newWidth, newHeight, samples);
            } else if (samples > 1) {
                // Multisampled depth comes from the shared pool, so the framebuffer's own depth
                // buffer shrinks to one pixel and is detached.
                glBindRenderbuffer(GL_RENDERBUFFER, fb.depthRenderbuffer);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
                if (fb.attachedDepth == fb.depthRenderbuffer) {
                    fb.attachedDepth = 0;
                    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
                }
                depth = GetMsaaDepthRenderbuffer(newWidth, newHeight, samples);
            } else {
                glBindRenderbuffer(GL_RENDERBUFFER, fb.depthRenderbuffer);
                glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(newWidth),
                                      static_cast<GLsizei>(newHeight));
                depth = fb.depthRenderbuffer;
            }
        } else if (fb.attachedDepth == fb.depthRenderbuffer && fb.hasDepthBuffer) {
            glBindRenderbuffer(GL_RENDERBUFFER, fb.depthRenderbuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
        }
        // New storage does not undo an attachment, so a framebuffer that goes on with its own
        // depth buffer needs no call here, unless KeepPictureOnResize has detached it.
        if (depth != fb.attachedDepth) {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
            fb.attachedDepth = depth;
        }
    }
    // Recorded last, because the steps above, KeepPictureOnResize included, compare with or
    // compute from the old values.
    fb.width = newWidth;
    fb.height = newHeight;
    fb.hasDepthBuffer = hasDepthBuffer;
    fb.samples = samples;
    fb.invertY = invertY;
    BindCurrentFramebuffer();
}

// Runs in two halves around the reallocation in UpdateFramebufferParameters. The first copies the
// old picture into a temporary texture; the second blits it, scaled and centred, into the new
// storage and deletes the temporaries. In both calls fb.width and fb.height must still hold the
// old size, and the caller carries the two temporary names from one call to the other.
void GfxRenderingAPIOGL::KeepPictureOnResize(int fbId, FramebufferGL& fb, std::uint32_t newWidth,
                                             std::uint32_t newHeight, bool firstHalf, std::uint32_t& tempTexture,
                                             std::uint32_t& tempFbo) {
    const GLint oldW = static_cast<GLint>(fb.width);
    const GLint oldH = static_cast<GLint>(fb.height);
    if (firstHalf) {
        const GLint previous = BoundTexture2D();
        glGenTextures(1, &tempTexture);
        glBindTexture(GL_TEXTURE_2D, tempTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, oldW, oldH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        glGenFramebuffers(1, &tempFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, tempFbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tempTexture, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fb.fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBlitFramebuffer(0, 0, oldW, oldH, 0, 0, oldW, oldH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
        return;
    }
    // The old-size depth buffer would crop the clear and the blit to the old size; the depth step
    // attaches the new-size one afterwards.
    if (fb.attachedDepth != 0) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        fb.attachedDepth = 0;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const double nw = newWidth;
    const double nh = newHeight;
    // Here a and b are the heights of the largest 4:3 areas in the new and old sizes, and the
    // scale fits one to the other. From 640x480 to 1280x720, a is 720, b is 480 and s is 1.5: the
    // picture becomes 960x720, dx is 160 and the sides stay black.
    const double a = std::min(0.75 * nw, nh);
    const double b = std::min(0.75 * oldW, static_cast<double>(oldH));
    const double s = a / b;
    const double dx = (nw - s * oldW) / 2.0;
    const double dy = (nh - s * oldH) / 2.0;
    // Cuts off what sticks out of the new size. From 1280x720 to 640x480, s is 2/3 and dx about
    // -106.7, so the target spans columns 0 to 640 and, mapped back below, the source columns 160
    // to 1120.
    const double dx0 = std::max(0.0, dx);
    const double dy0 = std::max(0.0, dy);
    const double dx1 = std::min(nw, dx + s * oldW);
    const double dy1 = std::min(nh, dy + s * oldH);
    if (dx1 - dx0 >= 1.0 && dy1 - dy0 >= 1.0) {
        const int sx0 = RoundHalfUp((dx0 - dx) / s);
        const int sy0 = RoundHalfUp((dy0 - dy) / s);
        // Rounding could step past the old edge, hence the limit.
        const int sx1 = std::min(oldW, RoundHalfUp((dx1 - dx) / s));
        const int sy1 = std::min(oldH, RoundHalfUp((dy1 - dy) / s));
        const int ix0 = RoundHalfUp(dx0);
        const int iy0 = RoundHalfUp(dy0);
        const int ix1 = RoundHalfUp(dx1);
        const int iy1 = RoundHalfUp(dy1);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, tempFbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fb.fbo);
        // The rectangles count rows from one edge and the blit from the other, so both are turned
        // over in the same way and the picture keeps its orientation.
        const GLint nH = static_cast<GLint>(newHeight);
        glBlitFramebuffer(sx0, oldH - sy1, sx1, oldH - sy0, ix0, nH - iy1, ix1, nH - iy0, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        if (sFbLog.IsSet()) {
            std::fprintf(stderr, "[glfb] %d kept %dx%d -> %ux%u src %d,%d,%d,%d dst %d,%d,%d,%d\n", fbId, oldW,
                         oldH, newWidth, newHeight, sx0, sy0, sx1, sy1, ix0, iy0, ix1, iy1);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    glDeleteFramebuffers(1, &tempFbo);
    glDeleteTextures(1, &tempTexture);
    tempFbo = 0;
    tempTexture = 0;
}

void GfxRenderingAPIOGL::StartDrawToFramebuffer(int fbId, float noiseScale) {
    // The shader gets the reciprocal: a scale of 4 is stored as 0.25. Zero cannot be divided by
    // and leaves the earlier value in place.
    if (noiseScale != 0.0f) {
        mNoiseScale = 1.0f / noiseScale;
    }
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffers[static_cast<std::size_t>(fbId)].fbo);
    mCurrentFramebuffer = fbId;
    // The erase comes first in the test, so the mark goes away even when the switch holds back the
    // clear.
    if (sFirstUseClear.erase(fbId) != 0 && !sNoFreshClear.IsSet()) {
        ClearFramebuffer(true, false);
    }
}

// Clears the whole bound framebuffer to opaque black. glClear obeys both the scissor and the depth
// mask, so both are opened first. The mask then goes back to the wanted value, while the scissor
// test is on afterwards whatever it was before.
void GfxRenderingAPIOGL::ClearFramebuffer(bool color, bool depth) {
    SetScissorTest(false);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u));
    glDepthMask(mDepthMask ? GL_TRUE : GL_FALSE);
    SetScissorTest(true);
}

// glClear takes no rectangle, so the scissor limits it to the region. Unlike ClearFramebuffer,
// this puts the scissor box and switch back as they were found.
void GfxRenderingAPIOGL::ClearDepthRegion(int x, int y, int width, int height) {
    const bool wasOn = mScissorOn == 1;
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    SetScissorTest(true);
    glScissor(x, y, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthMask(mDepthMask ? GL_TRUE : GL_FALSE);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!wasOn) {
        SetScissorTest(false);
    }
}

// For the window it does nothing and returns false; for other targets it clears colour only and
// leaves the scissor test on.
bool GfxRenderingAPIOGL::ClearColorBuffer(float r, float g, float b, float a) {
    if (mCurrentFramebuffer == 0) {
        return false;
    }
    SetScissorTest(false);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    SetScissorTest(true);
    return true;
}

// Gives a single-sample framebuffer of the wanted size, made on first use and given new storage
// only when the size differs. It is left bound to GL_FRAMEBUFFER, so the caller must bind its own
// afterwards.
std::uint32_t GfxRenderingAPIOGL::ResolveScratch(std::uint32_t width, std::uint32_t height) {
    if (mScratchFbo == 0) {
        glGenFramebuffers(1, &mScratchFbo);
        glGenRenderbuffers(1, &mScratchRenderbuffer);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, mScratchFbo);
    if (mScratchWidth != width || mScratchHeight != height) {
        glBindRenderbuffer(GL_RENDERBUFFER, mScratchRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mScratchRenderbuffer);
        mScratchWidth = width;
        mScratchHeight = height;
    }
    return mScratchFbo;
}

void GfxRenderingAPIOGL::CopyFramebuffer(int fbDstId, int fbSrcId, int srcX0, int srcY0, int srcX1, int srcY1,
                                         int dstX0, int dstY0, int dstX1, int dstY1) {
    const std::size_t count = mFramebuffers.size();
    if (fbDstId < 0 || fbSrcId < 0 || static_cast<std::size_t>(fbDstId) >= count ||
        static_cast<std::size_t>(fbSrcId) >= count) {
        return;
    }
    const FramebufferGL& src = mFramebuffers[static_cast<std::size_t>(fbSrcId)];
    const FramebufferGL& dst = mFramebuffers[static_cast<std::size_t>(fbDstId)];
    // Source rows come in counted from the top, while GL counts from the bottom in a framebuffer
    // that is not inverted. At a height of 240, rows 10 to 50 become 190 to 230.
    if (!src.invertY) {
        const int y0 = static_cast<int>(src.height) - srcY1;
        const int y1 = static_cast<int>(src.height) - srcY0;
        srcY0 = y0;
        srcY1 = y1;
    }
    // Swapped source rows make the blit mirror the picture, as needed when the two sides store
    // their rows in opposite order.
    if (src.invertY != dst.invertY) {
        std::swap(srcY0, srcY1);
    }
    SetScissorTest(false);
    GLuint readFbo = src.fbo;
    bool readIsWindow = fbSrcId == 0;
    // GL reads samples only in a blit that neither scales nor mirrors, into a destination with one
    // sample or as many as the source: anything else is first resolved into a scratch framebuffer
    // of the source's size, leaving every framebuffer of the table as it is.
    const bool oneToOne = srcX1 - srcX0 == dstX1 - dstX0 && srcY1 - srcY0 == dstY1 - dstY0;
    // After the swap above srcY1 - srcY0 is negative, so a mirrored copy does not count as one to
    // one and takes the scratch path too.
    if (src.samples > 1 && (!oneToOne || (dst.samples > 1 && dst.samples != src.samples))) {
        const GLuint scratch = ResolveScratch(src.width, src.height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scratch);
        const GLint w = static_cast<GLint>(src.width);
        const GLint h = static_cast<GLint>(src.height);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        readFbo = scratch;
        readIsWindow = false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
    // The window is read from its back buffer, a framebuffer object from its colour attachment.
    glReadBuffer(readIsWindow ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
    glBlitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindCurrentFramebuffer();
    glReadBuffer(mCurrentFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    SetScissorTest(true);
}

void GfxRenderingAPIOGL::CopyWholeFramebuffer(int, int fbDstId, int fbSrcId, int width, int height) {
    CopyFramebuffer(fbDstId, fbSrcId, 0, 0, width, height, 0, 0, width, height);
}

// Blits the whole source onto the whole destination. GL resolves a multisampled source only
// between rectangles of equal size, so the two must then match in width and height. Row order is
// not looked at, unlike in CopyFramebuffer.
void GfxRenderingAPIOGL::ResolveMSAAColorBuffer(int fbIdDst, int fbIdSrc) {
    const std::size_t count = mFramebuffers.size();
    if (fbIdDst < 0 || fbIdSrc < 0 || static_cast<std::size_t>(fbIdDst) >= count ||
        static_cast<std::size_t>(fbIdSrc) >= count) {
        return;
    }
    const FramebufferGL& src = mFramebuffers[static_cast<std::size_t>(fbIdSrc)];
    const FramebufferGL& dst = mFramebuffers[static_cast<std::size_t>(fbIdDst)];
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.fbo);
    glReadBuffer(fbIdSrc == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    SetScissorTest(false);
    glBlitFramebuffer(0, 0, static_cast<GLint>(src.width), static_cast<GLint>(src.height), 0, 0,
                      static_cast<GLint>(dst.width), static_cast<GLint>(dst.height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    BindCurrentFramebuffer();
    glReadBuffer(mCurrentFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    SetScissorTest(true);
}

// --- Pixels in and out ------------------------------------------------------------------------

void GfxRenderingAPIOGL::WriteFramebufferPixels(int fbId, int width, int height, const std::uint8_t* rgba8) {
    // at() throws std::out_of_range for an unknown id, a negative one included, since the cast
    // turns that into a huge index.
    const FramebufferGL& fb = mFramebuffers.at(static_cast<std::size_t>(fbId));
    if (width <= 0 || height <= 0) {
        return;
    }
    const GLint previous = BoundTexture2D();
    glBindTexture(GL_TEXTURE_2D, fb.colorTexture);
    // Incoming rows run from the top down. An inverted framebuffer stores them that way, while the
    // other kind needs them turned over: with a height of 3, row 0 lands at 2.
    if (fb.invertY) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba8);
    } else {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            std::memcpy(flipped.data() + row * static_cast<std::size_t>(height - 1 - y),
                        rgba8 + row * static_cast<std::size_t>(y), row);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    // The pixels just written are real content, and a mark left in place would have them cleared
    // on the first draw.
    sFirstUseClear.erase(fbId);
}

namespace Detail {

// RGBA8 to RGBA 5-5-5-1, eight pixels a step, the rest one by one.
void ConvertRgba8ToRgba5551(const std::uint8_t* rgba, std::size_t count, std::uint16_t* out) {
    // A colour keeps its upper five bits, and an alpha above zero sets the last bit: 255, 128, 0,
    // 255 becomes 0xFC01.
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint32_t px[8];
        // memcpy lets the byte pointer have any alignment. The shifts take red from the lowest
        // byte, which matches the order in memory on a little-endian machine.
        std::memcpy(px, rgba + i * 4, sizeof px);
        for (int k = 0; k < 8; ++k) {
            const std::uint32_t v = px[k];
            out[i + k] = static_cast<std::uint16_t>(((v >> 3) & 0x1F) << 11 | ((v >> 11) & 0x1F) << 6 |
                                                    ((v >> 19) & 0x1F) << 1 | ((v >> 24) != 0 ? 1 : 0));
        }
    }
    for (; i < count; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        out[i] = static_cast<std::uint16_t>((p[0] >> 3) << 11 | (p[1] >> 3) << 6 | (p[2] >> 3) << 1 |
                                            (p[3] != 0 ? 1 : 0));
    }
}

} // namespace Detail

// Reads the picture as RGBA, puts the top row first and writes 16-bit pixels to rgba16, which must
// have room for width times height values. An unknown id or an empty size leaves it untouched.
void GfxRenderingAPIOGL::ReadFramebufferToCPU(int fbId, std::uint32_t width, std::uint32_t height,
                                              std::uint16_t* rgba16) {
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size() || width == 0 || height == 0) {
        return;
    }
    const FramebufferGL& fb = mFramebuffers[static_cast<std::size_t>(fbId)];
    glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
    glReadBuffer(fbId == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> pixels(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    if (!fb.invertY) {
        std::vector<std::uint8_t> line(row);
        // Swaps rows from both ends towards the middle: with 5 rows, 0 changes with 4 and 1 with
        // 3, and row 2 stays.
        for (std::uint32_t y = 0; y < height / 2; ++y) {
            std::uint8_t* a = pixels.data() + row * y;
            std::uint8_t* b = pixels.data() + row * (height - 1 - y);
            std::memcpy(line.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, line.data(), row);
        }
    }
    if (fbId == 0) {
        LastScreenPictureStore& store = LastScreenPicture();
        // The lock spans pixels and size, so a reader that takes it sees the two together.
        std::lock_guard<std::mutex> lock(store.mutex);
        store.picture.bgra.resize(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            store.picture.bgra[i] = pixels[i + 2];
            store.picture.bgra[i + 1] = pixels[i + 1];
            store.picture.bgra[i + 2] = pixels[i];
            store.picture.bgra[i + 3] = pixels[i + 3];
        }
        store.picture.width = static_cast<int>(width);
        store.picture.height = static_cast<int>(height);
    }
    Detail::ConvertRgba8ToRgba5551(pixels.data(), static_cast<std::size_t>(width) * height, rgba16);
    // The read buffer names a buffer of the bound framebuffer: bind the current one first.
    BindCurrentFramebuffer();
    glReadBuffer(mCurrentFramebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0);
}

// Returns the depth at the given points, keyed by point. One point in a single-sample framebuffer
// is read directly. Otherwise the points are blitted side by side into a one-row target and
// fetched with one glReadPixels, which also serves multisampled sources, as glReadPixels cannot
// read those itself.
DepthValues GfxRenderingAPIOGL::GetPixelDepth(int fbId, const DepthPoints& coordinates) {
    DepthValues values;
    if (fbId < 0 || static_cast<std::size_t>(fbId) >= mFramebuffers.size() || coordinates.empty()) {
        return values;
    }
    const FramebufferGL& fb = mFramebuffers[static_cast<std::size_t>(fbId)];
    const auto rowOf = [&fb](float y) {
        return fb.invertY ? static_cast<int>(fb.height) - static_cast<int>(y) : static_cast<int>(y);
    };
    // The packed value has depth in its upper 24 bits and stencil in the lower 8. The shift keeps
    // the top 16 bits of depth and the mask clears the lowest two of them: 0xFFFFFF00 gives
    // 0xFFFC.
    const auto depthOf = [](GLuint v) { return static_cast<std::uint16_t>((v >> 16) & ~3u); };
    if (coordinates.size() == 1 && fb.samples <= 1) {
        const auto& point = *coordinates.begin();
        glBindFramebuffer(GL_FRAMEBUFFER, fb.fbo);
        GLuint v = 0;
        glReadPixels(static_cast<int>(point.first), rowOf(point.second), 1, 1, GL_DEPTH_STENCIL,
                     GL_UNSIGNED_INT_24_8, &v);
        values[point] = depthOf(v);
    } else {
        const auto count = static_cast<std::uint32_t>(coordinates.size());
        // The row only grows, so smaller requests reuse it. The new renderbuffer has to be
        // attached again, because the old one was deleted.
        if (count > mDepthReadWidth) {
            glDeleteRenderbuffers(1, &mDepthReadRenderbuffer);
            glGenRenderbuffers(1, &mDepthReadRenderbuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, mDepthReadRenderbuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(count), 1);
            glBindFramebuffer(GL_FRAMEBUFFER, mDepthReadFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      mDepthReadRenderbuffer);
            mDepthReadWidth = count;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fb.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mDepthReadFbo);
        SetScissorTest(false);
        int i = 0;
        for (const auto& point : coordinates) {
            const int x = static_cast<int>(point.first);
            const int y = rowOf(point.second);
            // Point number i lands in column i. Source and target share the size of one pixel, as
            // GL demands for a multisampled source.
            glBlitFramebuffer(x, y, x + 1, y + 1, i, 0, i + 1, 1, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                              GL_NEAREST);
            ++i;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, mDepthReadFbo);
        std::vector<GLuint> raw(count);
        glReadPixels(0, 0, static_cast<GLsizei>(count), 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, raw.data());
        SetScissorTest(true);
        i = 0;
        // Walks the same container in the same order as the blits, so the running index finds the
        // value of its point.
        for (const auto& point : coordinates) {
            values[point] = depthOf(raw[static_cast<std::size_t>(i++)]);
        }
    }
    BindCurrentFramebuffer();
    return values;
}

} // namespace Orro
