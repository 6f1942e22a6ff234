/*
 * Measures how long one shader template takes to expand into source text, for its fragment and its
 * vertex half. The variables are built once from a fixed feature record; each iteration then gives
 * them to a new processor, loads the template and processes it. During processing the template
 * calls back into two native functions, one that writes combiner formulas and one that counts
 * vertex floats. The array variables point into the feature record, so the record must outlive
 * them.
 */
#include "BenchTemplate.h"

#include "prism/Evaluate.h"
#include "prism/Processor.h"

#include "BenchRuns.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

using prism::Processor;
using prism::Value;
using V = prism::Value*;

// A feature record like the renderer's: two textures, one clamped axis, two cycles, fog.
struct Features {
    int32_t combiner[2][2][4] = {{{1, 2, 3, 4}, {5, 6, 7, 8}}, {{0, 1, 2, 3}, {4, 5, 6, 7}}};
    // Zero skips the template's rounding block. 9 gives a step of 1 / (1 + 1) = 0.5 and a phase of
    // 0.25; 3 gives a step of 0.25 and no phase.
    int32_t precision[2][2] = {{0, 9}, {3, 0}};
    uint8_t textures[2] = {1, 1};
    uint8_t masks[2] = {1, 0};
    uint8_t blend[2] = {1, 0};
    uint8_t clamp[2][2] = {{1, 0}, {0, 1}};
    uint8_t doMix[2][2] = {{1, 0}, {0, 1}};
    uint8_t doSingle[2][2] = {{0, 1}, {1, 0}};
    uint8_t doMultiply[2][2] = {{0, 0}, {1, 1}};
    // The first cycle writes color and alpha as two formulas, the second writes both as one.
    uint8_t colorAlphaSame[2] = {0, 1};
};

// The remainder keeps any code inside the table, so 9 would wrap to "0.0".
const char* InputName(int32_t code) {
    static constexpr std::array<const char*, 9> kNames = {
        "0.0", "texVal0", "texVal1", "vInput1", "vInput2", "vInput3", "vInput4", "texel", "1.0"};
    return kNames[static_cast<std::size_t>(code) % kNames.size()];
}

// Writes (a - b) * c + d for one cycle, or a shorter form when a flag allows it. The flags are
// tested in order, so single wins where multiply is set too, as in the second cycle's color. The
// first cycle's color, codes 1, 2, 3, 4 with mix set, becomes "mix(texVal1.rgb, texVal0.rgb,
// vInput1.rgb)".
V AppendFormula(Processor*, V sel, V single, V multiply, V mix, V withAlpha, V onlyAlpha, V, V) {
    const auto& selectors = std::get<prism::IntArray>(*sel);
    const bool alpha = prism::IsTrue(*onlyAlpha);
    // A cycle's eight codes lie in one run: four for color, then four for alpha.
    const int32_t* r = selectors.data + (alpha ? 4 : 0);
    const std::string swizzle = alpha ? ".a" : prism::IsTrue(*withAlpha) ? "" : ".rgb";
    std::string text;
    if (prism::IsTrue(*single)) {
        text = std::string(InputName(r[3])) + swizzle;
    } else if (prism::IsTrue(*multiply)) {
        text = std::string(InputName(r[0])) + swizzle + " * " + InputName(r[2]) + swizzle;
    } else if (prism::IsTrue(*mix)) {
        text = std::string("mix(") + InputName(r[1]) + swizzle + ", " + InputName(r[0]) + swizzle + ", " +
               InputName(r[2]) + swizzle + ")";
    } else {
        text = std::string("(") + InputName(r[0]) + swizzle + " - " + InputName(r[1]) + swizzle + ") * " +
               InputName(r[2]) + swizzle + " + " + InputName(r[3]) + swizzle;
    }
    return new Value(std::move(text));
}

// Called for its effect on num_floats alone, which must already hold an int32_t or std::get
// throws. The vertex half adds up to 26: 4 for position, 6 for texture coordinates and clamps, 4
// for fog and 12 for three inputs.
V UpdateFloats(Processor* processor, V n) {
    std::get<int32_t>(processor->variables["num_floats"]) += std::get<int32_t>(*n);
    return nullptr;
}

// The result borrows f's arrays by pointer and shape, so a temporary must not be passed for f.
prism::Variables MakeVariables(const Features& f, int32_t vertexShader) {
    prism::Variables vars;
    vars["VERTEX_SHADER"] = vertexShader;
    vars["GLSL_VERSION"] = std::string("#version 110");
    vars["opengles"] = 0;
    vars["attr"] = std::string("attribute");
    vars["out"] = std::string("varying");
    vars["num_floats"] = 0;
    vars["o_c"] = prism::IntArray{&f.combiner[0][0][0], {2, 2, 4}};
    vars["o_tex_coord_precision"] = prism::IntArray{&f.precision[0][0], {2, 2}};
    vars["o_textures"] = prism::ByteArray{f.textures, {2}};
    vars["o_masks"] = prism::ByteArray{f.masks, {2}};
    vars["o_blend"] = prism::ByteArray{f.blend, {2}};
    vars["o_clamp"] = prism::ByteArray{&f.clamp[0][0], {2, 2}};
    vars["o_do_mix"] = prism::ByteArray{&f.doMix[0][0], {2, 2}};
    vars["o_do_single"] = prism::ByteArray{&f.doSingle[0][0], {2, 2}};
    vars["o_do_multiply"] = prism::ByteArray{&f.doMultiply[0][0], {2, 2}};
    vars["o_color_alpha_same"] = prism::ByteArray{f.colorAlphaSame, {2}};
    for (const char* flag : {"o_alpha", "o_fog", "o_2cyc", "o_noise", "o_texture_edge", "o_alpha_threshold",
                             "o_three_point_filtering"}) {
        vars[flag] = 1;
    }
    for (const char* flag : {"o_grayscale", "o_invisible", "srgb_mode"}) {
        vars[flag] = 0;
    }
    vars["o_inputs"] = 3;
    // Has to equal the index of "texel" in InputName's table, since the template compares combiner
    // codes with it to choose a wrap range.
    vars["SHADER_COMBINED"] = 7;
    vars["FILTER_THREE_POINT"] = 2;
    vars["append_formula"] = prism::NativeFunction(&AppendFormula);
    vars["update_floats"] = prism::NativeFunction(&UpdateFloats);
    return vars;
}

// One full build as a backend does it: a fresh processor, variables, template, expansion.
void ExpandShaderTemplate(benchmark::State& state) {
    // Declared before the variables that point into it, and so destroyed after them.
    const Features features;
    const prism::Variables vars = MakeVariables(features, static_cast<int32_t>(state.range(0)));
    const std::string text = kBenchTemplate;
    std::size_t bytes = 0;
    for (auto _ : state) {
        Processor processor;
        processor.SetVariables(vars);
        processor.Load(text);
        const std::string source = processor.Process();
        bytes += source.size();
        benchmark::DoNotOptimize(source.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    // The average output length per expansion, which shows whether two runs produced the same
    // amount of text.
    state.counters["output_bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

} // namespace

// Argument 0 expands the fragment half and 1 the vertex half.
BENCHMARK(ExpandShaderTemplate)
    ->ArgName("vertex")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(KorvaneBench::Iterations(10000))
    ->Unit(benchmark::kMicrosecond);
