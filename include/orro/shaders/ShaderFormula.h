#pragma once

#include "prism/Processor.h"
#include "prism/Value.h"

#include <cstdint>
#include <string>

namespace Orro {

// The GLSL text of one combiner operand. In the second cycle the two texture samples exchange
// roles. `single` lets an alpha operand stay a scalar (a multiplier needs no vector).
std::string FormulaItemText(std::int32_t code, bool withAlpha, bool onlyAlpha, bool alphaOutput, bool firstCycle,
                            bool single);

// The GLSL expression of one combiner channel, (A - B) * C + D or its shorter forms. `sel` is one
// cycle's selectors [channel][operand].
std::string FormulaText(const std::int32_t sel[2][4], bool single, bool multiply, bool mix, bool withAlpha,
                        bool onlyAlpha, bool alphaOutput, bool firstCycle);

// Template function append_formula(selectors of one cycle, single, multiply, mix, with alpha, only
// alpha, alpha output, first cycle): FormulaText as a text value. Flags hold only for the integer
// 1; selectors that are not an integer array raise std::bad_variant_access.
prism::Value* append_formula(prism::Processor* processor, prism::Value* sel, prism::Value* single,
                             prism::Value* multiply, prism::Value* mix, prism::Value* withAlpha,
                             prism::Value* onlyAlpha, prism::Value* alphaOutput, prism::Value* firstCycle);

// Template function update_floats(n): adds the integer n to the vertex float counter (anything else
// raises std::bad_variant_access). The OpenGL vertex run counts its record size this way.
prism::Value* update_floats(prism::Processor* processor, prism::Value* n);

// The vertex float counter. The OpenGL builders use it on the main thread only.
void SetShaderVertexFloatCount(int count);
int GetShaderVertexFloatCount();

} // namespace Orro
