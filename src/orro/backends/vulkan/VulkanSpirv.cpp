/*
 * Compiles GLSL to SPIR-V with glslang and keeps the results in a disk cache. CompileGlslToSpirv
 * derives a key from the source, stage, compiler version and target, tries the cache, and runs the
 * compiler when the stored words are absent or malformed. Failures are logged with a numbered
 * listing and come back as an empty vector, which is not stored. InitGlslangProcess must have run
 * before the first compilation.
 */
#include "orro/backends/vulkan/VulkanSpirv.h"

#include "kit/log/Log.h"
#include "orro/shaders/ShaderDiskCache.h"

#include <glslang/Include/glslang_c_interface.h>
#include <glslang/Public/resource_limits_c.h>
#include <glslang/build_info.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

namespace Orro {
namespace {

constexpr std::uint32_t kSpirvMagic = 0x07230203u;
// Part of the cache key. The compile options in Compile are not hashed themselves, so changing
// them calls for a new text here; otherwise older cached modules would still be returned.
constexpr const char kSpirvTarget[] = "vulkan1.1-spv1.3-default-v1";

std::atomic<std::uint64_t> gHits{0};
std::atomic<std::uint64_t> gCompilations{0};

// Numbers from 1 so that the listing matches the line numbers in glslang's messages. "a\nb\n"
// prints two lines, blank lines in the middle are kept, and an empty source prints nothing.
void PrintNumberedSource(const std::string& glsl) {
    int line = 1;
    std::size_t start = 0;
    while (start <= glsl.size()) {
        std::size_t end = glsl.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) {
            end = glsl.size();
            if (end == start) {
                break; // no empty line after a final line break
            }
        }
        const std::string text = glsl.substr(start, end - start);
        std::fprintf(stderr, "%4d| %s\n", line++, text.c_str());
        if (last) {
            break;
        }
        start = end + 1;
    }
}

std::vector<std::uint32_t> Compile(const std::string& glsl, bool isVertex) {
    const char* stageName = isVertex ? "vertex" : "fragment";
    const glslang_stage_t stage = isVertex ? GLSLANG_STAGE_VERTEX : GLSLANG_STAGE_FRAGMENT;
    glslang_input_t input{};
    input.language = GLSLANG_SOURCE_GLSL;
    input.stage = stage;
    input.client = GLSLANG_CLIENT_VULKAN;
    input.client_version = GLSLANG_TARGET_VULKAN_1_1;
    input.target_language = GLSLANG_TARGET_SPV;
    input.target_language_version = GLSLANG_TARGET_SPV_1_3;
    input.code = glsl.c_str();
    input.default_version = 450;
    input.default_profile = GLSLANG_NO_PROFILE;
    // The default of 450 applies only to sources without a #version line; a version in the source
    // wins.
    input.force_default_version_and_profile = 0;
    input.forward_compatible = 0;
    input.messages = GLSLANG_MSG_DEFAULT_BIT;
    input.resource = glslang_default_resource();

    std::vector<std::uint32_t> words;
    glslang_shader_t* shader = glslang_shader_create(&input);
    glslang_program_t* program = nullptr;
    if (shader == nullptr) {
        KIT_LOG_ERROR("Vulkan: {} shader compilation failed: {}", stageName, "no shader object");
    } else if (glslang_shader_preprocess(shader, &input) == 0 || glslang_shader_parse(shader, &input) == 0) {
        KIT_LOG_ERROR("Vulkan: {} shader compilation failed: {}", stageName, glslang_shader_get_info_log(shader));
    } else {
        program = glslang_program_create();
        glslang_program_add_shader(program, shader);
        if (glslang_program_link(program, GLSLANG_MSG_SPV_RULES_BIT | GLSLANG_MSG_VULKAN_RULES_BIT) == 0) {
            KIT_LOG_ERROR("Vulkan: {} shader link failed: {}", stageName, glslang_program_get_info_log(program));
        } else {
            glslang_program_SPIRV_generate(program, stage);
            // The size is in 32-bit words, which is what the vector counts.
            const std::size_t size = glslang_program_SPIRV_get_size(program);
            words.resize(size);
            if (size != 0) {
                glslang_program_SPIRV_get(program, words.data());
            }
        }
    }
    // Reached with no words on every failure path, so this one test covers creation, parsing,
    // linking and an empty result.
    if (words.empty()) {
        PrintNumberedSource(glsl);
    }
    // The program refers to the shader added to it, so glslang requires it to be deleted first.
    if (program != nullptr) {
        glslang_program_delete(program);
    }
    if (shader != nullptr) {
        glslang_shader_delete(shader);
    }
    return words;
}

} // namespace

std::string GlslangVersionText() {
    return std::to_string(GLSLANG_VERSION_MAJOR) + "." + std::to_string(GLSLANG_VERSION_MINOR) + "." +
           std::to_string(GLSLANG_VERSION_PATCH) + GLSLANG_VERSION_FLAVOR;
}

// The compiler version is hashed so that an upgrade misses the old entries, and the stage because
// the same text could be compiled for either one.
std::uint64_t SpirvCacheKey(const std::string& glsl, bool isVertex) {
    static const std::string version = GlslangVersionText();
    const std::string_view parts[4] = {glsl, isVertex ? "vertex" : "fragment", version, kSpirvTarget};
    return HashTextParts(parts, 4);
}

std::vector<std::uint32_t> CompileGlslToSpirv(const ShaderDiskCache& cache, const std::string& glsl, bool isVertex) {
    const std::uint64_t key = SpirvCacheKey(glsl, isVertex);
    const std::vector<std::uint8_t> bytes = cache.Load(key);
    // A SPIR-V header has five words, so 20 bytes is the minimum, and the size must be whole
    // words: 24 bytes go on to the next check, 22 do not.
    if (bytes.size() >= 20 && bytes.size() % 4 == 0) {
        gHits.fetch_add(1);
        std::vector<std::uint32_t> words(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        // Checks the magic number, a non-zero id bound and the reserved zero word. An entry that
        // fails is compiled anew and stored under the same key.
        if (words[0] == kSpirvMagic && words[3] != 0 && words[4] == 0) {
            return words;
        }
    }
    // Counted before compiling, so failed attempts are included.
    gCompilations.fetch_add(1);
    std::vector<std::uint32_t> words = Compile(glsl, isVertex);
    if (!words.empty()) {
        cache.Store(key, words.data(), words.size() * sizeof(std::uint32_t));
    }
    return words;
}

// May be called repeatedly and from several threads; call_once runs the initialisation once and
// makes other callers wait until it is complete.
void InitGlslangProcess() {
    static std::once_flag once;
    std::call_once(once, [] { glslang_initialize_process(); });
}

std::uint64_t GetSpirvCacheHits() {
    return gHits.load();
}

std::uint64_t GetSpirvCompilations() {
    return gCompilations.load();
}

void ResetSpirvCountersForTests() {
    gHits.store(0);
    gCompilations.store(0);
}

} // namespace Orro
