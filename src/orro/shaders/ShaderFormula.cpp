/*
 * Turns the operand selectors of one combiner cycle into a GLSL expression. append_formula has the
 * signature the template engine calls: it checks and copies the selectors, FormulaText picks the
 * shape of the formula, and FormulaItemText writes each operand. Separately, a process-wide
 * counter adds up vertex floats: it is set before a vertex template runs, raised by update_floats
 * during the run, and read afterwards.
 */
#include "orro/shaders/ShaderFormula.h"

#include "orro/interpreter/ShaderFeatures.h"

#include <atomic>
#include <variant>

namespace Orro {
namespace {

constexpr const char* kNoise = "random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count)))";

std::atomic<int> sVertexFloatCount{4};

// Null, a value of another type and any integer other than 1 all count as false.
bool IsFlag(const prism::Value* value) {
    const auto* integer = std::get_if<std::int32_t>(value);
    return integer != nullptr && *integer == 1;
}

std::string Splat(const std::string& item, bool withAlpha) {
    return withAlpha ? "vec4(" + item + ", " + item + ", " + item + ", " + item + ")"
                     : "vec3(" + item + ", " + item + ", " + item + ")";
}

// Texture sample 0 or 1 that a texel operand reads in this cycle.
int SampleOf(std::int32_t code, bool firstCycle) {
    // The second cycle swaps the samples: kShaderTexel0 reads sample 0 in the first cycle and
    // sample 1 in the second.
    const int own = (code == kShaderTexel0 || code == kShaderTexel0A) ? 0 : 1;
    return firstCycle ? own : 1 - own;
}

} // namespace

std::string FormulaItemText(std::int32_t code, bool withAlpha, bool onlyAlpha, bool alphaOutput, bool firstCycle,
                            bool single) {
    // In the alpha formula each operand is a scalar, so withAlpha, alphaOutput and single play no
    // part here.
    if (onlyAlpha) {
        switch (code) {
        case kShader0:
            return "0.0";
        case kShaderTexel0:
        case kShaderTexel0A:
        case kShaderTexel1:
        case kShaderTexel1A:
            return "texVal" + std::to_string(SampleOf(code, firstCycle)) + ".a";
        case kShader1:
            return "1.0";
        case kShaderCombined:
        case kShaderCombinedA:
            return "texel.a";
        case kShaderNoise:
            return kNoise;
        default:
            // Inputs 1 to 7: the vertex stage declares as many as the program has.
            return "vInput" + std::to_string(code) + ".a";
        }
    }
    switch (code) {
    case kShader0:
        return withAlpha ? "vec4(0.0, 0.0, 0.0, 0.0)" : "vec3(0.0, 0.0, 0.0)";
    case kShaderTexel0:
    case kShaderTexel1: {
        const std::string sample = "texVal" + std::to_string(SampleOf(code, firstCycle));
        return withAlpha ? sample : sample + ".rgb";
    }
    case kShaderTexel0A:
    case kShaderTexel1A: {
        const std::string alpha = "texVal" + std::to_string(SampleOf(code, firstCycle)) + ".a";
        // As a multiplier a scalar is enough, since GLSL applies it to each component; elsewhere
        // it is widened to the vector size of the formula.
        return single ? alpha : Splat(alpha, withAlpha);
    }
    case kShader1:
        return withAlpha ? "vec4(1.0, 1.0, 1.0, 1.0)" : "vec3(1.0, 1.0, 1.0)";
    case kShaderCombined:
        return withAlpha ? "texel" : "texel.rgb";
    case kShaderNoise:
        return Splat(kNoise, withAlpha);
    case kShaderCombinedA:
        return single ? "texel.a" : Splat("texel.a", withAlpha);
    default: {
        const std::string input = "vInput" + std::to_string(code);
        // With withAlpha false and alphaOutput true, code 3 gives vInput3.rgb; in the other cases
        // it gives plain vInput3.
        return !withAlpha && alphaOutput ? input + ".rgb" : input;
    }
    }
}

std::string FormulaText(const std::int32_t sel[2][4], bool single, bool multiply, bool mix, bool withAlpha,
                        bool onlyAlpha, bool alphaOutput, bool firstCycle) {
    // Row 0 holds the color selectors, row 1 the alpha ones.
    const std::int32_t* r = sel[onlyAlpha ? 1 : 0];
    const auto t = [&](std::int32_t code, bool scalar = false) {
        // Codes outside 0-15 cannot come from a combiner word; they read as the constant 0.
        return FormulaItemText(code >= 0 && code <= 15 ? code : kShader0, withAlpha, onlyAlpha, alphaOutput,
                               firstCycle, scalar);
    };
    // The flags are tried in this order, so single wins over multiply and multiply over mix; with
    // none set, the full (a - b) * c + d is written.
    if (single) {
        return t(r[3]);
    }
    if (multiply) {
        return t(r[0]) + " * " + t(r[2], true);
    }
    if (mix) {
        // GLSL's mix(x, y, t) is x + (y - x) * t, so r[1] goes first to give (r[0] - r[1]) * r[2]
        // + r[1].
        return "mix(" + t(r[1]) + ", " + t(r[0]) + ", " + t(r[2], true) + ")";
    }
    return "(" + t(r[0]) + " - " + t(r[1]) + ") * " + t(r[2], true) + " + " + t(r[3]);
}

prism::Value* append_formula(prism::Processor*, prism::Value* sel, prism::Value* single, prism::Value* multiply,
                             prism::Value* mix, prism::Value* withAlpha, prism::Value* onlyAlpha,
                             prism::Value* alphaOutput, prism::Value* firstCycle) {
    const auto& view = std::get<prism::IntArray>(*sel);
    // One cycle's selectors are a 2 x 4 view; anything smaller would be read past its end.
    if (view.data == nullptr || view.dims.size() != 2 || view.dims[0] != 2 || view.dims[1] != 4) {
        throw prism::SyntaxError("append_formula expects the 2 x 4 selectors of one cycle");
    }
    std::int32_t r[2][4];
    for (int channel = 0; channel < 2; ++channel) {
        for (int k = 0; k < 4; ++k) {
            // The view is flat, row after row: channel 1, operand 2 is element 6.
            r[channel][k] = view.data[channel * 4 + k];
        }
    }
    return new prism::Value(FormulaText(r, IsFlag(single), IsFlag(multiply), IsFlag(mix), IsFlag(withAlpha),
                                        IsFlag(onlyAlpha), IsFlag(alphaOutput), IsFlag(firstCycle)));
}

prism::Value* update_floats(prism::Processor*, prism::Value* n) {
    // A running total: starting from 4, calls with 2 and 4 leave 10.
    sVertexFloatCount.fetch_add(std::get<std::int32_t>(*n));
    return nullptr;
}

void SetShaderVertexFloatCount(int count) {
    sVertexFloatCount.store(count);
}

int GetShaderVertexFloatCount() {
    return sVertexFloatCount.load();
}

} // namespace Orro
