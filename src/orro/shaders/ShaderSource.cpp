/*
 * Builds GLSL source by filling a table of variables from a ShaderFeatures and expanding a
 * template with it. The Build functions make the table and hand it to RunTemplate, which tries a
 * custom template, then the default as the archives give it, then the built-in copy, and aborts
 * the process if that last one is missing or broken. Process-wide state remembers rejected
 * templates, environment settings and the manager that serves includes. For an OpenGL program the
 * fragment stage has to be built before the vertex stage, so that both settle on the same
 * template.
 */
#include "orro/shaders/ShaderSource.h"

#include "kit/log/Log.h"
#include "kit/resource/archive/Archive.h"
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/resource/Shader.h"
#include "kit/utils/filesystemtools/AtomicFile.h"
#include "orro/backends/GfxRenderingAPI.h"
#include "orro/interpreter/CustomShaders.h"
#include "orro/shaders/ShaderFormula.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <set>
#include <utility>

namespace Orro {
namespace {

// ---- process-wide state --------------------------------------------------------------------

// -1 unread, else 0 or 1.
std::atomic<int> sNoDual{-1};

// A once_flag cannot be rearmed, so it lives next to its result in an object that a reset replaces
// as a whole.
struct DumpFolder {
    std::once_flag read;
    std::string folder;
};
// Guards the pointer as well as what it points to, since a reset swaps the object.
std::mutex sDumpMutex;
std::unique_ptr<DumpFolder> sDump = std::make_unique<DumpFolder>();

std::mutex sIncludeMutex;
// Weak, so this global does not keep the manager alive; once the manager is gone, includes are
// reported as not found.
std::weak_ptr<Kit::ResourceManager> sIncludeResources;

// Templates that were missing or rejected by the engine; later runs go straight to the default and
// the error is logged once.
std::mutex sRejectedMutex;
// Holds custom and default paths alike. The built-in copy is read without asking this set, so a
// rejected default path does not block it.
std::set<std::string> sRejected;

std::atomic<bool> sVulkanCustomWarned{false};

bool IsEnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

bool IsRejected(const std::string& path) {
    std::lock_guard lock(sRejectedMutex);
    return sRejected.contains(path);
}

// True the first time only.
bool Reject(const std::string& path) {
    std::lock_guard lock(sRejectedMutex);
    // Testing and inserting happen under one lock, so when two threads reject the same path just
    // one of them logs it.
    return sRejected.insert(path).second;
}

[[noreturn]] void AbortAfterLog() {
    // std::abort runs no destructors or exit handlers, so buffered messages could be lost without
    // this flush.
    if (auto logger = spdlog::default_logger()) {
        logger->flush();
    }
    std::abort();
}

// ---- template text -------------------------------------------------------------------------

std::string ShaderText(std::string text) {
    // The resource keeps the zero byte that ended the file; the engine wants the text alone.
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    return text;
}

std::optional<std::string> LoadShaderResource(Kit::ResourceManager* resources, const std::string& path) {
    if (resources == nullptr) {
        return std::nullopt;
    }
    auto initData = std::make_shared<Kit::ResourceInitData>();
    initData->Type = Kit::kResourceTypeShader;
    // A null result and a resource of another type both come out of the cast as null, so either is
    // treated as missing.
    const auto shader = std::dynamic_pointer_cast<Kit::Shader>(resources->LoadResourceByPath(path, true, initData));
    if (!shader) {
        return std::nullopt;
    }
    return ShaderText(shader->Data);
}

// The file as the built-in archive holds it, whatever user archives put in front of it.
std::optional<std::string> LoadBuiltInFile(Kit::ResourceManager* resources, const std::string& path) {
    if (resources == nullptr) {
        return std::nullopt;
    }
    const std::shared_ptr<Kit::ArchiveManager> archives = resources->GetArchiveManager();
    const auto list = archives ? archives->GetArchives() : nullptr;
    if (!list) {
        return std::nullopt;
    }
    for (const auto& archive : *list) {
        if (archive && archive->GetPath() == Kit::kBuiltInArchiveName) {
            const std::shared_ptr<Kit::File> file = archive->LoadFile(path);
            if (file && file->Buffer) {
                return ShaderText(std::string(file->Buffer->begin(), file->Buffer->end()));
            }
            // The search stops at the built-in archive even when it lacks the file; later archives
            // are not asked.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string Expand(const std::string& text, const prism::Variables& variables, bool withIncludes,
                   void (*beforeExpand)()) {
    // Runs before each expansion that passes it, so a retry starts from the same state as the
    // first attempt.
    if (beforeExpand != nullptr) {
        beforeExpand();
    }
    prism::Processor processor;
    processor.SetVariables(variables);
    processor.Load(text);
    if (withIncludes) {
        // The loader is given just a path, so includes come from the manager set through
        // SetShaderIncludeResourceManager, not from the one that loaded this template.
        processor.includeLoader = &LoadShaderInclude;
    }
    return processor.Process();
}

// Describes one expansion together with its fallbacks. The tables and the message are held by
// pointer, so they must outlive the RunTemplate call.
struct TemplateRun {
    Kit::ResourceManager* resources;
    std::string defaultPath;
    // The custom template to use, or empty.
    std::string customPath;
    const prism::Variables* variables;
    bool withIncludes;
    // Logged, at error or critical level, before the process stops for a missing built-in default.
    const char* missingMessage;
    bool missingIsCritical;
    void (*beforeExpand)() = nullptr;
    // The other stage's table: a custom template must expand for it too, or the two stages of one
    // program would come from different templates.
    const prism::Variables* companion = nullptr;
};

[[noreturn]] void AbortMissing(const TemplateRun& run) {
    if (run.missingIsCritical) {
        KIT_LOG_CRITICAL("{}", run.missingMessage);
    } else {
        KIT_LOG_ERROR("{}", run.missingMessage);
    }
    AbortAfterLog();
}

// The last resort: it returns the expanded text or ends the process, except that running out of
// memory is passed on to the caller.
std::string ExpandBuiltInDefault(const TemplateRun& run) {
    std::optional<std::string> text = LoadBuiltInFile(run.resources, run.defaultPath);
    if (!text) {
        AbortMissing(run);
    }
    try {
        return Expand(*text, *run.variables, run.withIncludes, run.beforeExpand);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        KIT_LOG_CRITICAL("The built-in shader template {} cannot be expanded: {}", run.defaultPath, e.what());
        AbortAfterLog();
    }
}

// Missing templates and engine errors never end the process while the built-in default can stand in.
std::string RunTemplate(const TemplateRun& run) {
    // Names the template whose text is held, so that a failed expansion rejects the right one.
    std::string path = run.defaultPath;
    std::optional<std::string> text;
    if (!run.customPath.empty() && !IsRejected(run.customPath)) {
        text = LoadShaderResource(run.resources, run.customPath);
        if (text) {
            path = run.customPath;
        } else if (Reject(run.customPath)) {
            KIT_LOG_ERROR("Shader template {} is missing; drawing with the default shader {}", run.customPath,
                          run.defaultPath);
        }
    }
    // Reached without text when no custom template was asked for, or when it is missing or was
    // rejected earlier.
    if (!text && !IsRejected(run.defaultPath)) {
        text = LoadShaderResource(run.resources, run.defaultPath);
    }
    if (!text) {
        return ExpandBuiltInDefault(run);
    }
    try {
        // Just a custom template is tried for the other stage; the default is what both stages
        // fall back to.
        if (run.companion != nullptr && path != run.defaultPath) {
            // Expanding the vertex table can call update_floats, so the count from before the
            // trial is put back after it.
            const int floats = GetShaderVertexFloatCount();
            (void)Expand(*text, *run.companion, run.withIncludes, nullptr);
            SetShaderVertexFloatCount(floats);
        }
        return Expand(*text, *run.variables, run.withIncludes, run.beforeExpand);
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the template, so its path is not rejected.
        throw;
    } catch (const std::exception& e) {
        if (Reject(path)) {
            KIT_LOG_ERROR("Shader template {} cannot be expanded: {}; drawing with the built-in default shader",
                          path, e.what());
        }
    }
    // When the default itself has just failed, loading it again would bring the same text, so the
    // built-in copy is next.
    if (path != run.defaultPath) {
        // A custom template failed: the default as the archives give it may still serve.
        if (!IsRejected(run.defaultPath)) {
            if (std::optional<std::string> fallback = LoadShaderResource(run.resources, run.defaultPath)) {
                try {
                    // beforeExpand runs again here, which discards vertex floats counted by the
                    // failed custom template.
                    return Expand(*fallback, *run.variables, run.withIncludes, run.beforeExpand);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception& e) {
                    if (Reject(run.defaultPath)) {
                        KIT_LOG_ERROR("Shader template {} cannot be expanded: {}; drawing with the built-in "
                                      "default shader",
                                      run.defaultPath, e.what());
                    }
                }
            }
        }
    }
    return ExpandBuiltInDefault(run);
}

// An empty result means no custom template, either because none is selected or because the id has
// no name. A shader named "water" would give "water.glsl".
std::string GlTemplateFor(const ShaderFeatures& features) {
    if (features.customShaderId == ShaderFeatureBits::kNoCustomShader) {
        return {};
    }
    const char* name = GetCustomShaderName(features.customShaderId);
    return name != nullptr ? std::string(name) + ".glsl" : std::string();
}

// ---- variable tables -----------------------------------------------------------------------

const std::uint8_t* Bytes(const bool* flags) {
    // The flags are viewed in place rather than converted, which relies on bool taking one byte.
    return reinterpret_cast<const std::uint8_t*>(flags);
}

void AddOperandConstants(prism::Variables& v) {
    v["SHADER_0"] = static_cast<std::int32_t>(kShader0);
    for (int i = 1; i <= 7; ++i) {
        // The constant equals the input's number: SHADER_INPUT_3 is 3, which FormulaItemText
        // writes as vInput3.
        v["SHADER_INPUT_" + std::to_string(i)] = static_cast<std::int32_t>(i);
    }
    v["SHADER_TEXEL0"] = static_cast<std::int32_t>(kShaderTexel0);
    v["SHADER_TEXEL0A"] = static_cast<std::int32_t>(kShaderTexel0A);
    v["SHADER_TEXEL1"] = static_cast<std::int32_t>(kShaderTexel1);
    v["SHADER_TEXEL1A"] = static_cast<std::int32_t>(kShaderTexel1A);
    v["SHADER_1"] = static_cast<std::int32_t>(kShader1);
    v["SHADER_COMBINED"] = static_cast<std::int32_t>(kShaderCombined);
    v["SHADER_NOISE"] = static_cast<std::int32_t>(kShaderNoise);
    v["SHADER_COMBINEDA"] = static_cast<std::int32_t>(kShaderCombinedA);
}

void AddFilterConstants(prism::Variables& v) {
    v["FILTER_THREE_POINT"] = static_cast<std::int32_t>(kFilterThreePoint);
    v["FILTER_LINEAR"] = static_cast<std::int32_t>(kFilterLinear);
    v["FILTER_NONE"] = static_cast<std::int32_t>(kFilterNone);
}

std::int32_t Int(bool flag) {
    return flag ? 1 : 0;
}

// The feature entries from "o_c" to "o_prim_depth", shared by the OpenGL fragment and Vulkan runs.
void AddCombinerFeatures(prism::Variables& v, const ShaderFeatures& f) {
    // The array entries point into f instead of copying it, so the ShaderFeatures must outlive the
    // table. The last two dimensions are the 2 x 4 selectors that append_formula expects for one
    // cycle.
    v["o_c"] = prism::IntArray{&f.c[0][0][0], {2, 2, 4}};
    v["o_alpha"] = Int(f.alpha);
    v["o_fog"] = Int(f.fog);
    v["o_texture_edge"] = Int(f.textureEdge);
    v["o_noise"] = Int(f.noise);
    v["o_2cyc"] = Int(f.twoCycle);
    v["o_alpha_threshold"] = Int(f.alphaThreshold);
    v["o_blend_alpha_twice"] = Int(f.blendAlphaTwice);
    v["o_standard_blend_alpha_5bit"] = Int(f.standardBlendAlpha5Bit);
    // The low two bits choose the kind and bit 2 adds bayer: 0 sets pattern, 1 pattern and invert,
    // 2 noise, 3 none of these. A value of 5 therefore sets pattern, invert and bayer.
    const int d = f.standardAlphaDither;
    v["o_standard_alpha_dither_pattern"] = Int((d & 2) == 0);
    v["o_standard_alpha_dither_noise"] = Int((d & 3) == 2);
    v["o_standard_alpha_dither_invert"] = Int((d & 3) == 1);
    v["o_standard_alpha_dither_bayer"] = Int((d & 4) != 0);
    v["o_invisible"] = Int(f.invisible);
    v["o_grayscale"] = Int(f.grayscale);
    v["o_prim_depth"] = Int(f.primDepth);
}

void AddTextureFeatures(prism::Variables& v, const ShaderFeatures& f) {
    v["o_textures"] = prism::ByteArray{Bytes(f.usedTextures), {2}};
    v["o_masks"] = prism::ByteArray{Bytes(f.usedMasks), {2}};
    v["o_blend"] = prism::ByteArray{Bytes(f.usedBlend), {2}};
    v["o_clamp"] = prism::ByteArray{Bytes(&f.clamp[0][0]), {2, 2}};
    v["o_tex_coord_precision"] = prism::IntArray{&f.texCoordPrecision[0][0], {2, 2}};
    v["o_inputs"] = f.numInputs;
}

void AddFormulaFlags(prism::Variables& v, const ShaderFeatures& f) {
    v["o_do_mix"] = prism::ByteArray{Bytes(&f.doMix[0][0]), {2, 2}};
    v["o_do_single"] = prism::ByteArray{Bytes(&f.doSingle[0][0]), {2, 2}};
    v["o_do_multiply"] = prism::ByteArray{Bytes(&f.doMultiply[0][0]), {2, 2}};
    v["o_color_alpha_same"] = prism::ByteArray{Bytes(f.colorAlphaSame), {2}};
}

// Vertex attribute locations of the Vulkan template: texture coordinates, then their clamps.
constexpr std::int32_t kVulkanTexLocations[2] = {1, 4};
// Numbered without gaps: texture 0 has its coordinates at 1 and clamps at 2 and 3, texture 1 has
// them at 4, 5 and 6.
constexpr std::int32_t kVulkanClampLocations[2][2] = {{2, 3}, {5, 6}};

} // namespace

bool IsGlDualSourceBlendingAllowed() {
    // The environment is read on first use and then cached. Threads that get here together may
    // each read it, but they store the same answer. Any non-empty value forbids dual-source
    // blending, even "0".
    int state = sNoDual.load(std::memory_order_acquire);
    if (state < 0) {
        state = IsEnvSet("PORT_GL_NO_DUAL") ? 1 : 0;
        sNoDual.store(state, std::memory_order_release);
    }
    return state == 0;
}

prism::Variables MakeGlFragmentVariables(const ShaderFeatures& f, bool threePointFiltering, bool srgb) {
    prism::Variables v;
    // One OpenGL template serves both stages; this entry tells it which one to produce.
    v["VERTEX_SHADER"] = 0;
    AddCombinerFeatures(v, f);
    v["o_rgba16_blend_store"] = Int(f.rgba16BlendStore);
    // 0 sets pattern alone, 1 pattern and bayer, 2 noise, and 3 switches dithering off with all
    // four entries at 0.
    const int g = f.rgba16Dither;
    v["o_rgba16_dither_pattern"] = Int(g < 2);
    v["o_rgba16_dither_bayer"] = Int(g == 1);
    v["o_rgba16_dither_noise"] = Int(g == 2);
    v["o_rgba16_dither_enabled"] = Int(g != 3);
    AddTextureFeatures(v, f);
    AddFormulaFlags(v, f);
    AddFilterConstants(v);
    v["srgb_mode"] = Int(srgb);
    AddOperandConstants(v);
    v["o_three_point_filtering"] = Int(threePointFiltering);
    v["append_formula"] = prism::NativeFunction(&append_formula);
    // Reading the framebuffer in the shader and dual-source blending exclude each other here:
    // rgba16BlendStore turns the latter off.
    const bool dualSource = IsGlDualSourceBlendingAllowed() && !f.rgba16BlendStore;
    v["dual_source"] = Int(dualSource);
    // GLSL wants #version first and #extension before any code, so both directives travel in one
    // string.
    v["GLSL_VERSION"] = std::string(f.rgba16BlendStore
                                        ? "#version 130\n#extension GL_EXT_shader_framebuffer_fetch : require"
                                        : "#version 130");
    v["attr"] = std::string("varying");
    v["opengles"] = 0;
    v["core_opengl"] = 0;
    v["texture"] = std::string("texture2D");
    // The condition covers the whole "or": a second output or rgba16BlendStore selects vOutColor,
    // anything else the built-in gl_FragColor.
    v["vOutColor"] = std::string((dualSource && f.alpha) || f.rgba16BlendStore ? "vOutColor" : "gl_FragColor");
    // Stricter than dual_source: without alpha, dual_source can be 1 while dual_out stays 0.
    v["dual_out"] = Int(dualSource && f.alpha);
    v["dual_out_es"] = 0;
    v["single_out"] = 0;
    return v;
}

prism::Variables MakeGlVertexVariables(const ShaderFeatures& f) {
    prism::Variables v;
    v["VERTEX_SHADER"] = 1;
    // Varyings must match between the stages for the program to link, so these entries have to
    // come from the same features as the fragment table.
    v["o_textures"] = prism::ByteArray{Bytes(f.usedTextures), {2}};
    v["o_clamp"] = prism::ByteArray{Bytes(&f.clamp[0][0]), {2, 2}};
    v["o_tex_coord_precision"] = prism::IntArray{&f.texCoordPrecision[0][0], {2, 2}};
    v["o_fog"] = Int(f.fog);
    v["o_grayscale"] = Int(f.grayscale);
    v["o_alpha"] = Int(f.alpha);
    v["o_inputs"] = f.numInputs;
    // Lets the template report the floats of each attribute it declares; BuildVsShader starts that
    // count.
    v["update_floats"] = prism::NativeFunction(&update_floats);
    v["GLSL_VERSION"] = std::string("#version 110");
    // GLSL 1.10 declares stage inputs and outputs with attribute and varying, so the template
    // receives these words as text to insert.
    v["attr"] = std::string("attribute");
    v["out"] = std::string("varying");
    v["opengles"] = 0;
    return v;
}

// Unlike the OpenGL pair, one function fills the table for both stages, and VERTEX_SHADER is what
// tells them apart.
prism::Variables MakeVulkanVariables(const ShaderFeatures& f, bool vertexStage, bool threePointFiltering,
                                     bool srgb, bool dualSourceBlending) {
    prism::Variables v;
    v["VERTEX_SHADER"] = Int(vertexStage);
    AddCombinerFeatures(v, f);
    AddTextureFeatures(v, f);
    v["loc_tex"] = prism::IntArray{kVulkanTexLocations, {2}};
    v["loc_clamp"] = prism::IntArray{&kVulkanClampLocations[0][0], {2, 2}};
    AddFormulaFlags(v, f);
    v["o_three_point_filtering"] = Int(threePointFiltering);
    v["srgb_mode"] = Int(srgb);
    AddFilterConstants(v);
    // Exactly one of dual_out and single_out is 1; blending with two sources is of use just when
    // the shader has alpha.
    const bool dualOut = dualSourceBlending && f.alpha;
    v["dual_out"] = Int(dualOut);
    v["single_out"] = Int(!dualOut);
    AddOperandConstants(v);
    v["append_formula"] = prism::NativeFunction(&append_formula);
    return v;
}

std::string BuildFsShader(GfxRenderingAPI& backend, Kit::ResourceManager* resources, const ShaderFeatures& features) {
    const prism::Variables variables = MakeGlFragmentVariables(
        features, backend.GetTextureFilter() == kFilterThreePoint, backend.IsSrgbOutputEnabled());
    const std::string custom = GlTemplateFor(features);
    TemplateRun run{resources, kOpenGlShaderTemplate, custom, &variables, true,
                    "Failed to load default fragment shader, missing o3d.vek?", false};
    // The fragment stage is built first: a custom template that fails for the vertex stage is
    // rejected here already, so both stages come from the default.
    prism::Variables vertexVariables;
    // With no custom template there is nothing to try for the vertex stage. The table is declared
    // outside this block because run keeps a pointer to it.
    if (!custom.empty()) {
        vertexVariables = MakeGlVertexVariables(features);
        run.companion = &vertexVariables;
    }
    return RunTemplate(run);
}

// After it returns, GetShaderVertexFloatCount gives the floats per vertex of this shader until the
// next change. The count is shared by the process, so vertex builds must not overlap and it should
// be read before another one starts.
std::string BuildVsShader(GfxRenderingAPI&, Kit::ResourceManager* resources, const ShaderFeatures& features) {
    const prism::Variables variables = MakeGlVertexVariables(features);
    // No companion is set: the fragment build has already tried the custom template with the
    // vertex table.
    TemplateRun run{resources, kOpenGlShaderTemplate, GlTemplateFor(features), &variables, true,
                    "Failed to load default vertex shader, missing o3d.vek?", false};
    // The position's 4 floats; every other attribute adds its own. A run that fails part-way is
    // replaced by another, so the count restarts with each attempt.
    run.beforeExpand = [] { SetShaderVertexFloatCount(4); };
    return RunTemplate(run);
}

std::string BuildShaderSource(Kit::ResourceManager* resources, const ShaderFeatures& features, bool vertexStage,
                              bool threePointFiltering, bool srgb, bool dualSourceBlending) {
    // The exchange comes last, so the one warning is used up just when a custom shader with a
    // known name is really asked for.
    if (features.customShaderId != ShaderFeatureBits::kNoCustomShader &&
        GetCustomShaderName(features.customShaderId) != nullptr && !sVulkanCustomWarned.exchange(true)) {
        KIT_LOG_WARN("Vulkan: custom shaders are not supported, drawing with the default shader");
    }
    const prism::Variables variables =
        MakeVulkanVariables(features, vertexStage, threePointFiltering, srgb, dualSourceBlending);
    // The empty custom path makes RunTemplate start at the default, and with includes off no
    // include loader is set.
    return RunTemplate({resources, kVulkanShaderTemplate, std::string(), &variables, false,
                        "Vulkan: shaders/vulkan/default.shader.glsl is missing from the vek", true});
}

std::optional<std::string> LoadShaderInclude(const std::string& path) {
    std::shared_ptr<Kit::ResourceManager> resources;
    {
        // The lock covers just the step from weak to shared pointer. The load runs outside it,
        // with the shared pointer keeping the manager alive.
        std::lock_guard lock(sIncludeMutex);
        resources = sIncludeResources.lock();
    }
    return LoadShaderResource(resources.get(), path);
}

void SetShaderIncludeResourceManager(const std::shared_ptr<Kit::ResourceManager>& resources) {
    std::lock_guard lock(sIncludeMutex);
    // Passing null clears the manager, after which LoadShaderInclude finds nothing.
    sIncludeResources = resources;
}

void WriteGlShaderDump(std::uint64_t id0, std::uint64_t id1, const std::string& vertexSource,
                       const std::string& fragmentSource) {
    std::string folder;
    {
        std::lock_guard lock(sDumpMutex);
        // Read once, on the first dump. An unset and an empty variable both leave the folder
        // empty, which turns dumping off.
        std::call_once(sDump->read, [] {
            const char* value = std::getenv("PORT_GL_DUMP_SHADERS");
            sDump->folder = value != nullptr ? value : "";
        });
        // Copied while locked, so the file work below does not depend on an object that a reset
        // may replace.
        folder = sDump->folder;
    }
    if (folder.empty()) {
        return;
    }
    char path[1024];
    // Both ids are padded to 16 hex digits: 1 and 42 give 0000000000000001_000000000000002a.glsl.
    const int length = std::snprintf(path, sizeof path, "%s/%016" PRIx64 "_%016" PRIx64 ".glsl", folder.c_str(),
                                     id0, id1);
    // snprintf returns the length the full text needs without its terminator, so a result of 1024
    // already means it was cut.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return; // a cut path would name another file
    }
    const std::string content = "// vertex\n" + vertexSource + "\n// fragment\n" + fragmentSource + "\n";
    (void)Kit::WriteFileAtomically(path, content.data(), content.size());
}

void ResetShaderSourceStateForTests() {
    sNoDual.store(-1);
    {
        std::lock_guard lock(sDumpMutex);
        sDump = std::make_unique<DumpFolder>();
    }
    // This call takes sIncludeMutex itself, so it must not be made while that lock is held.
    SetShaderIncludeResourceManager(nullptr);
    {
        std::lock_guard lock(sRejectedMutex);
        sRejected.clear();
    }
    sVulkanCustomWarned.store(false);
    // The same value the counter starts the process with.
    SetShaderVertexFloatCount(4);
}

} // namespace Orro
