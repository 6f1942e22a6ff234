// A fragment stage compiled to SPIR-V from cold (no cache entry) against a cache hit, in ms.
#include "orro/backends/vulkan/VulkanSpirv.h"
#include "orro/shaders/ShaderDiskCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// The text ends in a newline, so anything appended to it starts on a line of its own after the
// closing brace.
const std::string kFragment = "#version 450\n"
                              "layout(location = 0) in vec4 vColor;\n"
                              "layout(set = 0, binding = 0) uniform sampler2D uTex0;\n"
                              "layout(location = 0) out vec4 outColor;\n"
                              "void main() { outColor = texture(uTex0, vColor.xy) * vColor; }\n";

struct SpirvCache {
    SpirvCache() {
        char pattern[] = "/tmp/korvane-spirv-bench-XXXXXX";
        ::setenv("KIT_HOME", ::mkdtemp(pattern), 1);
        ::unsetenv("PORT_NO_SHADER_DISK_CACHE");
        // glslang needs its process-wide set-up before the first compile. Doing it in this
        // constructor ties it to the cache: no benchmark can get the cache without it.
        Orro::InitGlslangProcess();
        cache.Init("vulkan-spirv");
    }
    Orro::ShaderDiskCache cache;
};

// Built on the first call and kept until the process exits, so both benchmarks work on the same
// cache and folder.
Orro::ShaderDiskCache& Cache() {
    static SpirvCache holder;
    return holder.cache;
}

void BM_CompileGlslToSpirvCold(benchmark::State& state) {
    Orro::ShaderDiskCache& cache = Cache();
    std::size_t variant = 0;
    for (auto _ : state) {
        // A new comment makes a new key, so every round compiles.
        const std::string text = kFragment + "// " + std::to_string(variant++) + "\n";
        benchmark::DoNotOptimize(Orro::CompileGlslToSpirv(cache, text, false));
    }
}
BENCHMARK(BM_CompileGlslToSpirvCold)->Unit(benchmark::kMillisecond);

void BM_CompileGlslToSpirvHit(benchmark::State& state) {
    Orro::ShaderDiskCache& cache = Cache();
    // Puts the entry in place before the timer starts. The cold texts all carry an added comment
    // line, so none of them equals this plain one.
    Orro::CompileGlslToSpirv(cache, kFragment, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Orro::CompileGlslToSpirv(cache, kFragment, false));
    }
}
BENCHMARK(BM_CompileGlslToSpirvHit)->Unit(benchmark::kMillisecond);

} // namespace
