// Source generation for one program identity, as the warm-up step and first draws pay it.
#include "ShaderTestApi.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/resource/ResourceManager.h"
#include "kit/utils/ThreadPool.h"
#include "orro/interpreter/ShaderFeatures.h"
#include "orro/shaders/ShaderSource.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <memory>

namespace {

namespace B = Orro::ShaderFeatureBits;

// Holds the resource manager that the source builders are given. The archive lists passed to Init
// are empty, so the built-in archive is the one source registered here.
struct Resources {
    Resources() {
        spdlog::set_level(spdlog::level::warn);
        pool = std::make_shared<Kit::ThreadPool>(1);
        manager = std::make_shared<Kit::ResourceManager>(pool);
        Kit::RegisterBuiltInArchive(*manager);
        manager->Init({{"archivePaths", nlohmann::json::array()}, {"validHashes", nlohmann::json::array()}});
    }
    std::shared_ptr<Kit::ThreadPool> pool;
    std::shared_ptr<Kit::ResourceManager> manager;
};

// Built on the first call, then shared by all runs, so loading the archive is not repeated for
// each argument.
Resources& GetResources() {
    static Resources resources;
    return resources;
}

// Fills the 16-bit custom shader field with ones; both pairs below carry it in their second word.
constexpr std::uint64_t kNoCustom = 0xFFFFull << B::kCustomShaderShift;

// A simple textured one-cycle program and a busy two-cycle one.
const std::uint64_t kPairs[][2] = {
    {0x00000000'01000108ull, B::kAlpha | kNoCustom},
    {0xD008D039'2A1821A8ull, B::kAlpha | B::kTwoCycle | B::kFog | B::kTextureEdge | 0b1111ull << B::kClampShift |
                                 0b01ull << B::kMaskShift | 9ull << 38 | B::kStandardBlendAlpha5Bit | kNoCustom},
};

// Times the writing of both shader texts for the OpenGL path. The argument picks a row of kPairs:
// 0 is the simple program, 1 the busy one.
void BM_OpenGlPair(benchmark::State& state) {
    Resources& r = GetResources();
    OrroShaderTest::ShaderTestApi api;
    Orro::ShaderFeatures f;
    // The identity is decoded once, ahead of the loop, so its cost is not in the result.
    Orro::DecodeShaderId(kPairs[state.range(0)][0], kPairs[state.range(0)][1], f);
    for (auto _ : state) {
        std::string fs = Orro::BuildFsShader(api, r.manager.get(), f);
        std::string vs = Orro::BuildVsShader(api, r.manager.get(), f);
        // Marks the strings as used, so the compiler cannot drop the work that made them.
        benchmark::DoNotOptimize(fs);
        benchmark::DoNotOptimize(vs);
    }
}
BENCHMARK(BM_OpenGlPair)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Uses BuildShaderSource for both stages, with no API object. The two calls differ only in the
// first flag, false for the fragment text and true for the vertex text.
void BM_VulkanPair(benchmark::State& state) {
    Resources& r = GetResources();
    Orro::ShaderFeatures f;
    Orro::DecodeShaderId(kPairs[state.range(0)][0], kPairs[state.range(0)][1], f);
    for (auto _ : state) {
        std::string fs = Orro::BuildShaderSource(r.manager.get(), f, false, true, false, true);
        std::string vs = Orro::BuildShaderSource(r.manager.get(), f, true, true, false, true);
        benchmark::DoNotOptimize(fs);
        benchmark::DoNotOptimize(vs);
    }
}
// Each argument is an index into kPairs, so a new pair is measured only once an Arg is added here
// and above.
BENCHMARK(BM_VulkanPair)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
