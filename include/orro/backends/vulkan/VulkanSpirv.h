#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orro {

class ShaderDiskCache;

// glslang's version text: major.minor.patch followed by the build's flavour.
std::string GlslangVersionText();
// The cache key of one stage's SPIR-V; it changes with the compiler version and the target.
std::uint64_t SpirvCacheKey(const std::string& glsl, bool isVertex);

// SPIR-V words of one GLSL stage, from the cache when it holds a sound entry, else compiled with
// glslang and stored. Empty when the text does not compile (logged, and the text printed with line
// numbers on standard error). Safe on several threads at once; glslang's process state must be
// initialised first (InitGlslangProcess).
std::vector<std::uint32_t> CompileGlslToSpirv(const ShaderDiskCache& cache, const std::string& glsl, bool isVertex);

// glslang's process-wide state; repeated calls do nothing.
void InitGlslangProcess();

// Cache hits and compilations since start (or the last reset).
std::uint64_t GetSpirvCacheHits();
std::uint64_t GetSpirvCompilations();
void ResetSpirvCountersForTests();

} // namespace Orro
