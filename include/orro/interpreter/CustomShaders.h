#pragma once

#include <cstdint>
#include <string_view>

namespace Orro {

// Process-wide registry of custom shader names pushed by display lists. Ids count from 0 in order
// of first use; a name registered again keeps its id. Thread-safe.
std::uint64_t RegisterCustomShader(std::string_view name);
// The registered name, or null for an unknown id. The text lives as long as the process.
const char* GetCustomShaderName(std::uint64_t id);
// Forgets every name and restarts the ids at 0 (tests only).
void ResetCustomShadersForTests();

} // namespace Orro
