/*
 * Builds OpenGL and Vulkan shaders from combiner ids and checks the resulting text, mostly by
 * looking for fragments that must or must not occur. Further tests cover the vertex float count,
 * custom templates, the fallback when a template fails, the fatal exit when no default is left,
 * and dumps to disk. Settings read from the environment and messages logged once are kept for the
 * whole process, so tests that change them reset that state before building again.
 */
#include "ShaderSourceFixture.h"

#include "support/ZipBuilder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace OrroShaderTest;
using KorvaneTest::ScopedEnv;

bool Has(const std::string& text, const std::string& fragment) {
    return text.find(fragment) != std::string::npos;
}

std::string FirstLine(const std::string& text) {
    // Without a newline, find gives npos and the whole text comes back.
    return text.substr(0, text.find('\n'));
}

// One-cycle TEXEL0 x SHADE.
constexpr std::uint64_t kTexelTimesShade = Cycle(8, 0, 1, 0, 0, 0, 0, 1);
constexpr std::uint64_t kAlpha = B::kAlpha;

// The fragments listed are exact source text, so a change of spacing in a template is enough to
// fail a case.
struct FragmentCase {
    const char* name;
    std::uint64_t id0;
    std::uint64_t id1;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Second-cycle codes sit 32 bits up, where code 8 reads texture 1; that is why the two-cycle case
// expects texVal1.rgb * texel.rgb. In the clamp case, 9 at bit 38 yields a step of 1 and a phase
// of 1, while 3 at bit 43 yields a step of 3 and a phase of 0. The same dither value 1 gives a
// Bayer entry under the blend store but an inverted magic square under the 5-bit blend alpha.
const FragmentCase kGlFragments[] = {
    {"one cycle texel0 times shade, no alpha",
     kTexelTimesShade,
     kNoCustom,
     {"#version 130", "texel.rgb = texVal0.rgb * vInput1;", "gl_FragColor = outColor;", "uniform sampler2D uTex0;",
      "varying vec3 vInputW1;", "vec3 vInput1 = vInputW1 / vShadeW;"},
     {"uTex1", "vOutColor", "discard", "gl_FragDepth", "fromLinear", "#extension"}},
    {"alpha output blends through the second output",
     kTexelTimesShade,
     kAlpha | kNoCustom,
     {"out vec4 vOutColor;", "out vec4 vOutColor1;", "vOutColor = outColor;",
      "vOutColor1 = vec4(0.0, 0.0, 0.0, texel.a);", "vec4 vInput1 = vInputW1 / vShadeW;"},
     {"gl_FragColor"}},
    {"texel0 in the second cycle samples texture 1",
     Cycle(0, 0, 0, 1, 0, 0, 0, 1) | Cycle(8, 0, 13, 0, 0, 0, 0, 13) << 32,
     B::kTwoCycle | kNoCustom,
     {"texVal1.rgb * texel.rgb", "uniform sampler2D uTex0;", "uniform sampler2D uTex1;",
      "texel.rgb = wrapValue(texel.rgb, -1.01, 1.01);"},
     {}},
    {"texture edge, threshold, noise, invisible, fog, grayscale, depth",
     kTexelTimesShade,
     kAlpha | B::kTextureEdge | B::kAlphaThreshold | B::kNoise | B::kInvisible | B::kFog | B::kGrayscale |
         B::kPrimDepth | kNoCustom,
     {"if (texel.a > 0.19) {", "if (texel.a < 8.0 / 256.0) {", "texel.a = 0.0;", "vec4 outColor = vec4(texel.rgb, 0.0);",
      "texel.rgb = mix(texel.rgb, vFog.rgb, vFog.a);", "float intensity = (texel.r + texel.g + texel.b) / 3.0;",
      "gl_FragDepth = prim_depth;", "uniform float prim_depth;", "floor(clamp(random("},
     {}},
    {"clamps and coordinate precision",
     kTexelTimesShade,
     0b0011ull << B::kClampShift | 9ull << 38 | 3ull << 43 | kNoCustom,
     {"texCoord0.s = clamp(texCoord0.s, 0.5 / texSize0.s, vTexClampS0);", "float qStep = exp2(float(1 - 1));",
      "float qPhase = float(1) * 0.25;", "float qStep = exp2(float(1 - 3));", "float qPhase = float(0) * 0.25;"},
     {}},
    {"blend store",
     kTexelTimesShade,
     kAlpha | B::kTwoCycle | B::kRgba16BlendStore | 1ull << B::kRgba16DitherShift | kNoCustom,
     {"#extension GL_EXT_shader_framebuffer_fetch : require", "inout vec4 vOutColor;",
      "vOutColor = vec4(stored5 / 255.0, 1.0);", "bayerEntry(floor(gl_FragCoord.xy * noise_scale))"},
     {"vOutColor1", "gl_FragColor"}},
    {"standard 5-bit blend alpha, inverted magic square",
     kTexelTimesShade,
     kAlpha | B::kStandardBlendAlpha5Bit | 1ull << B::kStandardAlphaDitherShift | kNoCustom,
     {"dither = magicEntry(ditherPixel);", "dither = 7.0 - dither;", "framebuffer_height - gl_FragCoord.y"},
     {"bayerEntry(ditherPixel)"}},
};

TEST_F(ShaderSourceFixture, OpenGlFragmentTexts) {
    Start();
    for (const FragmentCase& c : kGlFragments) {
        SCOPED_TRACE(c.name);
        // Built once per case, so both lists are checked against the same text.
        const std::string fs = Fs(c.id0, c.id1);
        for (const std::string& text : c.present) {
            EXPECT_TRUE(Has(fs, text)) << "missing: " << text << "\n" << fs;
        }
        for (const std::string& text : c.absent) {
            EXPECT_FALSE(Has(fs, text)) << "unexpected: " << text;
        }
    }
    // A template that cannot be expanded logs an error and is replaced, so the log is checked as
    // well as the text.
    EXPECT_FALSE(mLog.Contains("error"));
}

TEST_F(ShaderSourceFixture, OpenGlSwitchesAndBackendFlags) {
    Start();
    EXPECT_EQ(FirstLine(Fs(kTexelTimesShade, kNoCustom)), "#version 130");
    // Three-point filtering is compiled in only while the backend's filter asks for it.
    EXPECT_TRUE(Has(Fs(kTexelTimesShade, kNoCustom), "if (filtering == 0) {"));
    // The filter and the sRGB switch stay set on mApi for the rest of this test, so every later
    // build here sees both.
    mApi.SetTextureFilter(Orro::kFilterLinear);
    EXPECT_FALSE(Has(Fs(kTexelTimesShade, kNoCustom), "if (filtering == 0) {"));
    mApi.EnableSrgbOutput();
    EXPECT_TRUE(Has(Fs(kTexelTimesShade, kNoCustom), "outColor = fromLinear(outColor);"));

    // PORT_GL_NO_DUAL: alpha goes out through gl_FragColor with no extra outputs.
    ScopedEnv noDual("PORT_GL_NO_DUAL", "1");
    // The builds above already ran under the old setting, so the state is reset to make the new
    // variable count.
    Orro::ResetShaderSourceStateForTests();
    const std::string fs = Fs(kTexelTimesShade, kAlpha | kNoCustom);
    EXPECT_TRUE(Has(fs, "gl_FragColor = outColor;"));
    EXPECT_TRUE(Has(fs, "vec4 outColor = texel;"));
    // This also rules out vOutColor1, because the search matches any part of the text.
    EXPECT_FALSE(Has(fs, "vOutColor"));
    EXPECT_FALSE(Orro::IsGlDualSourceBlendingAllowed());
}

// Needs no Start, because the tables are made from the decoded features alone.
TEST_F(ShaderSourceFixture, VariableTables) {
    const Orro::ShaderFeatures f = Decode(kTexelTimesShade, kAlpha | kNoCustom);
    // The exact sizes make adding or dropping a template variable a deliberate change that has to
    // be repeated here.
    EXPECT_EQ(Orro::MakeGlFragmentVariables(f, true, false).size(), 64u);
    EXPECT_EQ(Orro::MakeGlVertexVariables(f).size(), 13u);
    // The last argument turns dual output off, and the two flags must then be opposite: dual_out 0
    // and single_out 1. They are read as 32-bit integers, so a table holding another kind would
    // throw.
    const prism::Variables vk = Orro::MakeVulkanVariables(f, false, true, false, false);
    EXPECT_EQ(std::get<std::int32_t>(vk.at("dual_out")), 0);
    EXPECT_EQ(std::get<std::int32_t>(vk.at("single_out")), 1);
    // These two belong to the OpenGL side, and the Vulkan table must not carry them.
    EXPECT_FALSE(vk.contains("o_rgba16_blend_store"));
    EXPECT_FALSE(vk.contains("GLSL_VERSION"));
}

// The vertex record as triangle assembly writes it: position, then per used texture its
// coordinates and clamp limits, fog, grayscale and the inputs.
int AssemblyRecordSize(const Orro::ShaderFeatures& f) {
    int floats = 4;
    for (int t = 0; t < 2; ++t) {
        // A clamp bit on an unused texture adds nothing, since its limits are not written either.
        if (f.usedTextures[t]) {
            floats += 2 + (f.clamp[t][0] ? 1 : 0) + (f.clamp[t][1] ? 1 : 0);
        }
    }
    floats += (f.fog ? 4 : 0) + (f.grayscale ? 4 : 0);
    // Inputs carry a fourth float only when the program outputs alpha.
    return floats + f.numInputs * (f.alpha ? 4 : 3);
}

TEST_F(ShaderSourceFixture, OpenGlVertexRecordSizes) {
    Start();
    struct SizeCase {
        std::uint64_t id0;
        std::uint64_t id1;
        int floats;
    };
    // In the fourth case two cycles make code 8 use both textures, so it has 4 position floats, 2
    // + 2 for each texture, 4 for fog, 4 for grayscale and 3 for one input, 23 in all. In the last
    // case only texture 1 is used, so just one of the two clamp bits counts and the size is 4 + 2
    // + 1 = 7.
    const SizeCase cases[] = {
        {0, kNoCustom, 4},
        {kTexelTimesShade, kNoCustom, 4 + 2 + 3},
        {kTexelTimesShade, kAlpha | kNoCustom, 4 + 2 + 4},
        {Cycle(8, 0, 1, 0, 0, 0, 0, 0), B::kTwoCycle | 0b1111ull << B::kClampShift | B::kFog | B::kGrayscale | kNoCustom,
         4 + 4 + 4 + 4 + 4 + 3},
        {Cycle(1, 2, 3, 4, 5, 6, 7, 0), kAlpha | 0b0100ull << B::kClampShift | kNoCustom, 4 + 7 * 4},
        {Cycle(10, 0, 0, 0, 0, 0, 0, 0), 0b0110ull << B::kClampShift | kNoCustom, 4 + 2 + 1},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.id0 << " " << c.id1);
        Orro::SetShaderVertexFloatCount(100); // the builder starts from the position itself
        // Has to run before the count is read, because expanding the template is what sets it.
        const std::string vs = Vs(c.id0, c.id1);
        EXPECT_EQ(FirstLine(vs), "#version 110");
        EXPECT_EQ(Orro::GetShaderVertexFloatCount(), c.floats) << vs;
        // The second comparison ties the template to the assembly layout; if they disagreed, the
        // attributes after the first difference would read the wrong floats.
        EXPECT_EQ(Orro::GetShaderVertexFloatCount(), AssemblyRecordSize(Decode(c.id0, c.id1)));
    }
    // Inputs and fog are multiplied by w here and divided by the interpolated vShadeW in the
    // fragment stage. That cancels the perspective correction, so these values run linearly across
    // the screen. Both halves must change together.
    const std::string vs = Vs(kTexelTimesShade, kAlpha | B::kFog | kNoCustom);
    for (const char* line : {"attribute vec4 aVtxPos;", "attribute vec2 aTexCoord0;", "varying vec2 vTexCoord0;",
                             "attribute vec4 aFog;", "vFogW = aFog * aVtxPos.w;", "vInputW1 = aInput1 * aVtxPos.w;",
                             "vShadeW = aVtxPos.w;", "gl_Position = aVtxPos;"}) {
        EXPECT_TRUE(Has(vs, line)) << line << "\n" << vs;
    }
}

TEST_F(ShaderSourceFixture, VulkanStages) {
    Start();
    // Of the four clamp bits only the highest is set, which is the T limit of texture 1.
    const std::uint64_t id1 = kAlpha | B::kTwoCycle | 0b1000ull << B::kClampShift | B::kFog | kNoCustom;
    const std::uint64_t id0 = Cycle(8, 0, 1, 2, 0, 0, 0, 1) | Cycle(10, 0, 13, 0, 0, 0, 0, 13) << 32;
    const std::string vs = Vk(id0, id1, true);
    // Locations are fixed per attribute and not packed: aTexCoord1 stays at 4 although texture 0
    // has no clamp limits to fill 2 and 3, and aInput1 stays at 9 although there is no grayscale
    // at 8.
    for (const char* line : {"#version 450", "layout(location = 0) in vec4 aVtxPos;",
                             "layout(location = 1) in vec2 aTexCoord0;", "layout(location = 4) in vec2 aTexCoord1;",
                             "layout(location = 6) in float aTexClampT1;", "layout(location = 7) in vec4 aFog;",
                             "layout(location = 9) in vec4 aInput1;", "layout(location = 10) out vec4 vInputW2;",
                             "layout(location = 0) out float vShadeW;"}) {
        EXPECT_TRUE(Has(vs, line)) << line << "\n" << vs;
    }
    const std::string fs = Vk(id0, id1, false);
    // The second cycle is {10, 0, 13, 0}, and there code 10 reads texture 0, hence texVal0.rgb *
    // texel.rgb.
    for (const char* line : {"layout(location = 0, index = 1) out vec4 vOutColor1;",
                             "layout(set = 0, binding = 1) uniform sampler2D uTex1;",
                             "vec2 texSize0 = vec2(textureSize(uTex0, 0));", "return mod(x - lo, hi - lo) + lo;",
                             "texVal0.rgb * texel.rgb"}) {
        EXPECT_TRUE(Has(fs, line)) << line << "\n" << fs;
    }
    // Without dual output the first colour output loses its index qualifier and the second one
    // disappears.
    const std::string single = Vk(id0, id1, false, false);
    EXPECT_TRUE(Has(single, "layout(location = 0) out vec4 vOutColor;"));
    EXPECT_FALSE(Has(single, "vOutColor1"));
}

TEST_F(ShaderSourceFixture, VulkanIgnoresCustomShadersAndWarnsOnce) {
    Start({{"mine.glsl", "@prism(type='fragment')\nnot the default\n"}});
    // The name is registered without its .glsl ending, and the id goes into the field that
    // otherwise holds kNoCustom.
    const std::uint64_t id = Orro::RegisterCustomShader("mine");
    const std::uint64_t id1 = id << B::kCustomShaderShift;
    const std::string expected = Vk(kTexelTimesShade, kNoCustom, false);
    EXPECT_EQ(Vk(kTexelTimesShade, id1, false), expected);
    EXPECT_EQ(Vk(kTexelTimesShade, id1, true), Vk(kTexelTimesShade, kNoCustom, true));
    const std::string log = mLog.Text();
    const std::string warning = "Vulkan: custom shaders are not supported, drawing with the default shader";
    EXPECT_TRUE(mLog.HasLine("warning", warning));
    // The first and last positions are equal only if the text occurs once, although two programs
    // with a custom id were built. The line above rules out that both searches found nothing.
    EXPECT_EQ(log.find(warning), log.rfind(warning));
}

TEST_F(ShaderSourceFixture, VulkanRunsInParallelGiveTheSameText) {
    Start();
    const std::uint64_t ids[][2] = {{kTexelTimesShade, kAlpha | kNoCustom},
                                    {Cycle(8, 0, 10, 0, 1, 0, 2, 0), B::kTwoCycle | B::kFog | kNoCustom},
                                    {0, kNoCustom}};
    // Built on one thread before the others start, so any difference must come from running in
    // parallel.
    std::vector<std::string> expected;
    for (const auto& id : ids) {
        expected.push_back(Vk(id[0], id[1], false) + Vk(id[0], id[1], true));
    }
    std::vector<std::thread> threads;
    // One slot per thread: each thread writes only its own, so no lock is needed, and the checks
    // stay on the main thread. The size has to match the number of threads.
    std::vector<int> mismatches(6, 0);
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                // The offset makes neighbouring threads build different programs at once; thread
                // 4, for example, goes through 1, 2, 0, 1, 2.
                const auto& id = ids[(t + round) % 3];
                if (Vk(id[0], id[1], false) + Vk(id[0], id[1], true) != expected[(t + round) % 3]) {
                    ++mismatches[t];
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::count(mismatches.begin(), mismatches.end(), 0), 6);
}

// One template serves both stages, and VERTEX_SHADER picks the branch. o_inputs expands to the
// number of inputs, and vOutColor to the name of the output variable, which is gl_FragColor when
// there is no alpha output.
constexpr const char kCustomTemplate[] = R"(@prism(type='fragment', name='test')
@if(VERTEX_SHADER)
custom vertex @{o_inputs}
@else
custom fragment @{vOutColor}
@end
)";

TEST_F(ShaderSourceFixture, OpenGlCustomShaderTemplates) {
    Start({{"effects/glow.glsl", kCustomTemplate},
           {"effects/part.glsl", "@prism(type='fragment')\nincluded @{o_inputs}\n"},
           {"effects/with_include.glsl", "@prism(type='fragment')\n@include(\"effects/part.glsl\")\n"}});
    const std::uint64_t glow = Orro::RegisterCustomShader("effects/glow") << B::kCustomShaderShift;
    // The header and the directive lines leave no blank lines behind, so the result is the chosen
    // line alone.
    EXPECT_EQ(Fs(kTexelTimesShade, glow), "custom fragment gl_FragColor\n");
    EXPECT_EQ(Vs(kTexelTimesShade, glow), "custom vertex 1\n");

    const std::uint64_t withInclude = Orro::RegisterCustomShader("effects/with_include") << B::kCustomShaderShift;
    // The included file's own header is dropped and its variables take the values of the including
    // program, here one input.
    EXPECT_EQ(Fs(kTexelTimesShade, withInclude), "included 1\n");
    // Loading an include returns the raw file with its header still in place. A missing path gives
    // nullopt, and the log check at the end shows that this alone is not reported as an error.
    EXPECT_EQ(Orro::LoadShaderInclude("effects/part.glsl"), "@prism(type='fragment')\nincluded @{o_inputs}\n");
    EXPECT_EQ(Orro::LoadShaderInclude("effects/none.glsl"), std::nullopt);
    EXPECT_FALSE(mLog.Contains("error"));
}

TEST_F(ShaderSourceFixture, BrokenOrMissingTemplatesFallBackToTheBuiltInDefault) {
    // Each case names a way for a template to fail and the message it must log; the text built
    // must still equal the built-in default.
    struct FallbackCase {
        const char* name;
        std::map<std::string, std::string> userFiles;
        const char* customName; // null: no custom shader
        const char* logged;
    };
    const FallbackCase cases[] = {
        {"missing custom template", {}, "gone", "Shader template gone.glsl is missing"},
        {"syntax error", {{"bad.glsl", "@prism(type='fragment')\n@if(1\n"}}, "bad",
         "Shader template bad.glsl cannot be expanded: Unterminated parenthesis"},
        {"runtime error", {{"bad.glsl", "@prism(type='fragment')\n@{o_textures[5]}\n"}}, "bad",
         "Shader template bad.glsl cannot be expanded: Index out of bounds"},
        {"bad variant", {{"bad.glsl", "@prism(type='fragment')\n@for(o_alpha)\nx\n@end\n"}}, "bad",
         "Shader template bad.glsl cannot be expanded:"},
        {"missing include", {{"bad.glsl", "@prism(type='fragment')\n@include(\"nowhere.glsl\")\n"}}, "bad",
         "Failed to load include fromnowhere.glsl"},
        {"no header", {{"bad.glsl", "plain text\n"}}, "bad", "Invalid prism file"},
        {"custom template whose vertex stage fails",
         {{"bad.glsl", "@prism(type='fragment')\n@if(VERTEX_SHADER)\n@{nothing}\n@else\nfragment\n@end\n"}}, "bad",
         "Shader template bad.glsl cannot be expanded: Unknown variable nothing"},
        {"a user archive replaces the default with a broken one",
         {{"shaders/opengl/default.shader.glsl", "@prism(type='fragment')\n@{nothing}\n"}}, nullptr,
         "Shader template shaders/opengl/default.shader.glsl cannot be expanded: Unknown variable nothing"},
        {"a broken custom template and a broken default",
         {{"bad.glsl", "@prism(type='fragment')\n@end\n"},
          {"shaders/opengl/default.shader.glsl", "@prism(type='fragment')\n@end\n"}},
         "bad", "Shader template shaders/opengl/default.shader.glsl cannot be expanded: Unmatched end"},
    };

    // What the built-in template gives, with nothing in the user archive.
    Start();
    // Taken before any user file is written, because a user copy of the default would otherwise
    // become the reference.
    const std::string defaultFs = Fs(kTexelTimesShade, kNoCustom);
    const std::string defaultVs = Vs(kTexelTimesShade, kNoCustom);
    // User files pile up in one folder from case to case. The cases that replace the default
    // therefore come last, since a broken default left behind would affect those after them.
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes before the registration below, which it would otherwise wipe out, and lets the
        // once-only messages appear again.
        ResetProcessState();
        // A capture of its own for each case keeps messages of earlier cases out of the count.
        KorvaneTest::LogCapture log;
        Start(c.userFiles);
        std::uint64_t id1 = kNoCustom;
        if (c.customName != nullptr) {
            id1 = Orro::RegisterCustomShader(c.customName) << B::kCustomShaderShift;
        }
        // One stage failing rejects the custom template for both. In the case with a broken vertex
        // branch, the fragment branch would expand to plain text, yet the default is expected here
        // too, so a program never mixes the two sources.
        EXPECT_EQ(Fs(kTexelTimesShade, id1), defaultFs);
        Orro::SetShaderVertexFloatCount(0);
        EXPECT_EQ(Vs(kTexelTimesShade, id1), defaultVs);
        // 4 + 2 + 3 for position, coordinates and one input. Floats counted by a failed attempt
        // must not remain in the total.
        EXPECT_EQ(Orro::GetShaderVertexFloatCount(), 9);
        EXPECT_TRUE(log.HasLine("error", c.logged)) << log.Text();
        // Logged once, not for every program.
        EXPECT_EQ(log.Text().find(c.logged), log.Text().rfind(c.logged));
    }
}

TEST_F(ShaderSourceFixture, AMissingBuiltInDefaultStopsTheProcess) {
    // The resource manager's workers do not survive a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A valid zip with an unrelated entry, so the archive opens and only the templates are absent.
    KorvaneTest::WriteZip(mDir / "empty.zip", {{"port/readme.txt", "no shaders here"}});
    const std::vector<char> emptyArchive = KorvaneTest::ReadBytes(mDir / "empty.zip");
    Start({}, &emptyArchive);
    const Orro::ShaderFeatures f = Decode(kTexelTimesShade, kNoCustom);
    // EXPECT_DEATH matches what the child process writes to stderr, so the logger is switched
    // inside the death statement. It runs only in the child and leaves the parent's logger alone.
    const auto toStderr = [] {
        spdlog::set_default_logger(spdlog::stderr_logger_st("shader-death-test"));
    };
    // The pattern is a regular expression, so the question mark of the message is escaped.
    EXPECT_DEATH((toStderr(), Orro::BuildFsShader(mApi, mManager.get(), f)),
                 "Failed to load default fragment shader, missing o3d.vek\\?");
    EXPECT_DEATH((toStderr(), Orro::BuildVsShader(mApi, mManager.get(), f)),
                 "Failed to load default vertex shader, missing o3d.vek\\?");
    EXPECT_DEATH((toStderr(), Orro::BuildShaderSource(mManager.get(), f, true, true, false, false)),
                 "Vulkan: shaders/vulkan/default.shader.glsl is missing from the vek");

    // A user archive's copy of the default serves while it is sound.
    ResetProcessState();
    Start({{"shaders/opengl/default.shader.glsl", "@prism(type='fragment')\nuser default\n"}}, &emptyArchive);
    // The built-in archive is still the empty one, so this text can only come from the user
    // folder.
    EXPECT_EQ(Orro::BuildFsShader(mApi, mManager.get(), f), "user default\n");
}

TEST_F(ShaderSourceFixture, ShaderDumps) {
    {
        ScopedEnv dump("PORT_GL_DUMP_SHADERS", mDir.Path().string());
        // The file name is made of both ids as 16 lowercase hex digits, padded with zeros and
        // joined by an underscore.
        Orro::WriteGlShaderDump(0x1, 0xabcdef, "vertex text", "fragment text");
    }
    // The folder was read once; unsetting the variable changes nothing until a reset.
    Orro::WriteGlShaderDump(0x2, 0x3, "v", "f");
    EXPECT_EQ(mDir.Read("0000000000000001_0000000000abcdef.glsl"),
              "// vertex\nvertex text\n// fragment\nfragment text\n");
    EXPECT_EQ(mDir.Read("0000000000000002_0000000000000003.glsl"), "// vertex\nv\n// fragment\nf\n");

    // A path beyond 1,024 bytes is skipped even when its folder exists; so is a missing folder.
    std::filesystem::path deep = mDir.Path();
    // Five names of 200 characters with their separators add 1,005, and the file name with its
    // separator another 39. That is 1,044 before the temporary folder is counted, while each
    // single name stays within the usual limit of 255.
    for (int i = 0; i < 5; ++i) {
        deep /= std::string(200, static_cast<char>('a' + i));
    }
    std::filesystem::create_directories(deep);
    // The folder is remembered from the first dump, so without a reset the new value would be
    // ignored and the check below would pass for the wrong reason.
    Orro::ResetShaderSourceStateForTests();
    ScopedEnv longDump("PORT_GL_DUMP_SHADERS", deep.string());
    Orro::WriteGlShaderDump(0x4, 0x5, "v", "f");
    EXPECT_TRUE(std::filesystem::is_empty(deep));
    Orro::ResetShaderSourceStateForTests();
    ScopedEnv missing("PORT_GL_DUMP_SHADERS", (mDir / "no/such/folder").string());
    Orro::WriteGlShaderDump(0x4, 0x5, "v", "f");
    // Looks at the topmost missing folder, so creating even part of the path would fail the test.
    EXPECT_FALSE(std::filesystem::exists(mDir / "no"));
}

} // namespace
