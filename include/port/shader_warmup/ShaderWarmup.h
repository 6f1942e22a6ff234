#pragma once

// The start-up shader warm-up: the shader programs the game is known to need are built before it
// boots, behind a "Preparing shaders" screen. The list is the shipped one of the built-in archive
// ("port/shader_warmup.txt") followed by the list file the program keeps ("shaders.txt" in the
// application folder, or PORT_SHADER_LIST), to which every new program is appended during the run.
//
// List lines: two hexadecimal words, combiner first; other lines are skipped. Second words in the
// sign-extended form (bits 33-63 all set) are read as their low 33 bits.

#include "orro/interpreter/ShaderIdPair.h"

#include <cstdint>
#include <string>
#include <vector>

// The whole warm-up; whether the game window is still running afterwards.
bool Port_ShaderWarmup();
void Port_ShaderWarmupBegin();
// One turn of the waiting loop; true asks for another.
bool Port_ShaderWarmupStep();
// Appends the pairs of the text that no list of this run named yet.
void Port_ParseShaderList(const std::string& text, std::vector<Orro::ShaderIdPair>& list);
// The interpreter's hook for every program it creates: new pairs go to the list file at once.
void Port_RecordShaderProgram(std::uint64_t first, std::uint64_t second);

namespace Port {
// The list file in use; set by the warm-up.
const std::string& ShaderListPath();
// Forgets the pairs seen, the list path and the warm-up window (tests only).
void ResetShaderWarmupForTests();
} // namespace Port
