/*
 * Checks the shader text that append_formula writes for one combiner cycle, and the vertex float
 * count that update_floats adds to. Table rows go through Call, which wraps operand codes and
 * flags as prism values, and the returned string is compared whole. A second test reaches the same
 * function from inside a template, then passes arguments it must reject. The float count outlives
 * a call, so its test sets a start value and puts one back at the end.
 */
#include "orro/shaders/ShaderFormula.h"

#include "prism/Errors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

namespace {

// Expected once where a scalar is wanted and three times inside a vec3, as the noise rows below
// show.
constexpr const char* kRandom = "random(vec3(floor(gl_FragCoord.xy * noise_scale), float(frame_count)))";

struct FormulaCase {
    const char* name;
    // Row 0 holds the colour operands and row 1 the alpha ones, each in the order A, B, C, D of (A
    // - B) * C + D.
    std::int32_t sel[2][4];
    // The order matches the arguments that follow the operand array, because Call passes them by
    // position.
    int single, multiply, mix, withAlpha, onlyAlpha, alphaOutput, firstCycle;
    std::string expected;
};

// The first rows set multiply and mix together and still expect a product, so multiply takes
// precedence. With firstCycle 0 the samples swap: code 8 gives texVal1 and code 10 gives texVal0.
// The mix row {8, 3, 11, 3} comes out as mix(B, A, C), which is why vInput3 stands first.
const FormulaCase kFormulas[] = {
    {"texel0 times shade, one cycle, no alpha", {{8, 0, 1, 0}, {0, 0, 0, 0}}, 0, 1, 1, 0, 0, 0, 1,
     "texVal0.rgb * vInput1"},
    {"colour part of an alpha program", {{8, 0, 1, 0}, {0, 0, 0, 0}}, 0, 1, 1, 0, 0, 1, 1,
     "texVal0.rgb * vInput1.rgb"},
    {"whole vec4 with alpha", {{8, 0, 1, 0}, {0, 0, 0, 0}}, 0, 1, 1, 1, 0, 1, 1, "texVal0 * vInput1"},
    {"second cycle exchanges the samples", {{8, 0, 10, 0}, {0, 0, 0, 0}}, 0, 1, 1, 0, 0, 0, 0,
     "texVal1.rgb * texVal0.rgb"},
    {"single is D alone", {{1, 2, 0, 13}, {0, 0, 0, 0}}, 1, 0, 0, 1, 0, 1, 1, "texel"},
    {"mix", {{8, 3, 11, 3}, {0, 0, 0, 0}}, 0, 0, 1, 0, 0, 0, 1, "mix(vInput3, texVal0.rgb, texVal1.a)"},
    {"full formula with constants", {{12, 0, 15, 13}, {0, 0, 0, 0}}, 0, 0, 0, 0, 0, 0, 1,
     "(vec3(1.0, 1.0, 1.0) - vec3(0.0, 0.0, 0.0)) * texel.a + texel.rgb"},
    {"scalar alphas splat outside C", {{9, 15, 9, 11}, {0, 0, 0, 0}}, 0, 0, 0, 1, 0, 1, 1,
     "(vec4(texVal0.a, texVal0.a, texVal0.a, texVal0.a) - vec4(texel.a, texel.a, texel.a, texel.a)) * texVal0.a + "
     "vec4(texVal1.a, texVal1.a, texVal1.a, texVal1.a)"},
    {"noise colour", {{14, 0, 1, 0}, {0, 0, 0, 0}}, 0, 1, 0, 0, 0, 0, 1,
     std::string("vec3(") + kRandom + ", " + kRandom + ", " + kRandom + ") * vInput1"},
    {"alpha channel reads row 1", {{1, 1, 1, 1}, {10, 0, 4, 15}}, 0, 0, 0, 1, 1, 1, 1,
     "(texVal1.a - 0.0) * vInput4.a + texel.a"},
    {"alpha in the second cycle", {{0, 0, 0, 0}, {8, 12, 14, 13}}, 0, 0, 0, 1, 1, 1, 0,
     std::string("(texVal1.a - 1.0) * ") + kRandom + " + texel.a"},
    {"inputs 5 to 7 are named like the others", {{5, 6, 7, 0}, {0, 0, 0, 0}}, 0, 0, 0, 1, 0, 1, 1,
     "(vInput5 - vInput6) * vInput7 + vec4(0.0, 0.0, 0.0, 0.0)"},
    {"flags other than the integer 1 are false", {{8, 0, 1, 0}, {0, 0, 0, 0}}, 2, -1, 0, 0, 0, 0, 1,
     "(texVal0.rgb - vec3(0.0, 0.0, 0.0)) * vInput1 + vec3(0.0, 0.0, 0.0)"},
};

prism::Value* Call(const FormulaCase& c) {
    prism::Value sel = prism::IntArray{&c.sel[0][0], {2, 4}};
    prism::Value flags[7] = {c.single, c.multiply, c.mix, c.withAlpha, c.onlyAlpha, c.alphaOutput, c.firstCycle};
    return Orro::append_formula(nullptr, &sel, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4], &flags[5],
                                &flags[6]);
}

TEST(AppendFormula, Table) {
    for (const FormulaCase& c : kFormulas) {
        SCOPED_TRACE(c.name);
        prism::Value* result = Call(c);
        // A null result ends the whole table here, since the next line dereferences it.
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(std::get<std::string>(*result), c.expected);
        // Ownership of the returned value passes to the caller.
        delete result;
    }
}

TEST(AppendFormula, ThroughATemplateAndWithWrongArguments) {
    const std::int32_t combiner[2][2][4] = {{{8, 0, 1, 0}, {0, 0, 0, 0}}, {{10, 0, 8, 0}, {0, 0, 0, 0}}};
    prism::Processor processor;
    processor.SetVariables({{"o_c", prism::IntArray{&combiner[0][0][0], {2, 2, 4}}},
                            {"append_formula", prism::NativeFunction(&Orro::append_formula)}});
    // o_c[1] selects {10, 0, 8, 0}. The last argument is 0, so this is not the first cycle and 10
    // reads texVal0 while 8 reads texVal1. The multiply flag leaves B and D out.
    processor.Load("@prism(type='fragment')\n@{append_formula(o_c[1], 0, 1, 0, 0, 0, 0, 0)}\n");
    EXPECT_EQ(processor.Process(), "texVal0.rgb * texVal1.rgb\n");

    prism::Value flag = 1;
    prism::Value notAnArray = 3;
    EXPECT_THROW(Orro::append_formula(nullptr, &notAnArray, &flag, &flag, &flag, &flag, &flag, &flag, &flag),
                 std::bad_variant_access);
    // The shape is right and only the element kind is wrong, so the kind alone must cause the
    // throw.
    prism::Value bytes = prism::ByteArray{nullptr, {2, 4}};
    EXPECT_THROW(Orro::append_formula(nullptr, &bytes, &flag, &flag, &flag, &flag, &flag, &flag, &flag),
                 std::bad_variant_access);
    // A whole 2 x 2 x 4 combiner instead of one cycle would be read wrongly.
    prism::Value whole = prism::IntArray{&combiner[0][0][0], {2, 2, 4}};
    EXPECT_THROW(Orro::append_formula(nullptr, &whole, &flag, &flag, &flag, &flag, &flag, &flag, &flag),
                 prism::SyntaxError);
}

TEST(UpdateFloats, AddsIntegersAndRejectsOtherKinds) {
    Orro::SetShaderVertexFloatCount(4);
    prism::Value two = 2;
    EXPECT_EQ(Orro::update_floats(nullptr, &two), nullptr);
    EXPECT_EQ(Orro::update_floats(nullptr, &two), nullptr);
    EXPECT_EQ(Orro::GetShaderVertexFloatCount(), 8);
    // Neither a numeric string nor a float is converted to an integer, and a rejected call leaves
    // the count at 8.
    prism::Value text = std::string("2");
    prism::Value real = 2.0f;
    EXPECT_THROW(Orro::update_floats(nullptr, &text), std::bad_variant_access);
    EXPECT_THROW(Orro::update_floats(nullptr, &real), std::bad_variant_access);
    EXPECT_EQ(Orro::GetShaderVertexFloatCount(), 8);
    Orro::SetShaderVertexFloatCount(4);
}

} // namespace
