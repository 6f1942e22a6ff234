// Every generated source must compile: the OpenGL stages as desktop GLSL 110/130 and the Vulkan
// stages to SPIR-V, each pair linked, for a table of program identities covering the features.
#include "ShaderSourceFixture.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace OrroShaderTest;

struct CompiledPair {
    // Turns true at the very end of Compile(), so an early return leaves it false with the reason
    // in log. The spirv entries are vertex, then fragment, and stay empty for OpenGL.
    bool ok = false;
    std::string log;
    std::vector<unsigned int> spirv[2];
};

// Parses both stages and links them; with vulkan, also makes SPIR-V of each.
CompiledPair Compile(const std::string& vertex, const std::string& fragment, bool vulkan) {
    CompiledPair result;
    const EShLanguage stages[2] = {EShLangVertex, EShLangFragment};
    const std::string* sources[2] = {&vertex, &fragment};
    // Declared before the program, so the program is destroyed first: glslang keeps plain pointers
    // to the shaders linked into it, and they must outlive it.
    std::unique_ptr<glslang::TShader> shaders[2];
    glslang::TProgram program;
    const auto messages = static_cast<EShMessages>(EShMsgDefault | (vulkan ? EShMsgSpvRules | EShMsgVulkanRules : 0));
    for (int i = 0; i < 2; ++i) {
        shaders[i] = std::make_unique<glslang::TShader>(stages[i]);
        // glslang keeps the address of this pointer instead of copying the text, so it has to live
        // until parse(), which runs in the same iteration.
        const char* text = sources[i]->c_str();
        shaders[i]->setStrings(&text, 1);
        if (vulkan) {
            // The three settings belong together: GLSL read with Vulkan rules, for a Vulkan 1.1
            // client, with SPIR-V 1.3 as output, the version that Vulkan 1.1 brings.
            shaders[i]->setEnvInput(glslang::EShSourceGlsl, stages[i], glslang::EShClientVulkan, 100);
            shaders[i]->setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_1);
            shaders[i]->setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_3);
        }
        // The version number is a default for a text without its own #version line. The first
        // stage that fails ends the run, and its name goes in front of the log.
        if (!shaders[i]->parse(GetDefaultResources(), vulkan ? 450 : 110, false, messages)) {
            result.log = std::string(i == 0 ? "vertex: " : "fragment: ") + shaders[i]->getInfoLog();
            return result;
        }
        program.addShader(shaders[i].get());
    }
    // Linking finds what parsing one stage cannot, such as a fragment input that the vertex stage
    // does not write with the same type.
    if (!program.link(messages)) {
        result.log = std::string("link: ") + program.getInfoLog();
        return result;
    }
    if (vulkan) {
        for (int i = 0; i < 2; ++i) {
            glslang::GlslangToSpv(*program.getIntermediate(stages[i]), result.spirv[i]);
            // A SPIR-V module opens with this magic word. The empty test comes first, as there
            // would be no word 0 to read.
            if (result.spirv[i].empty() || result.spirv[i][0] != 0x07230203u) {
                result.log = "no SPIR-V";
                return result;
            }
        }
    }
    result.ok = true;
    return result;
}

struct Program {
    const char* name;
    std::uint64_t id0;
    std::uint64_t id1;
};

constexpr std::uint64_t kAlphaMode = B::kAlpha;
constexpr std::uint64_t kTwoCycle = B::kTwoCycle;

// Rows run on OpenGL and Vulkan alike, and all carry kNoCustom. In the 5-bit blend rows the alpha
// dither field picks the pattern: left at 0 it is the magic square, 2 is noise, 3 is none and 5 is
// inverted Bayer.
const Program kPrograms[] = {
    {"shade only", Cycle(0, 0, 0, 1, 0, 0, 0, 1), kNoCustom},
    {"no inputs, no textures", Cycle(0, 0, 0, 12, 0, 0, 0, 12), kNoCustom},
    {"texel0 x shade", Cycle(8, 0, 1, 0, 8, 0, 1, 0), kNoCustom},
    {"texel0 x shade with alpha", Cycle(8, 0, 1, 0, 8, 0, 1, 0), kAlphaMode | kNoCustom},
    {"differing colour and alpha", Cycle(8, 2, 9, 2, 1, 0, 8, 0), kAlphaMode | kNoCustom},
    {"texel1 alone, clamped", Cycle(0, 0, 0, 10, 0, 0, 0, 11), 0b1100ull << B::kClampShift | kNoCustom},
    {"two cycles, both textures, everything on the textures",
     Cycle(8, 10, 1, 2, 8, 10, 1, 2) | Cycle(13, 3, 9, 8, 13, 3, 8, 13) << 32,
     kAlphaMode | kTwoCycle | 0b1111ull << B::kClampShift | 0b11ull << B::kMaskShift |
         0b01ull << B::kBlendShift | 9ull << 38 | 3ull << 43 | 18ull << 48 | 5ull << 53 | kNoCustom},
    {"two cycles without alpha reading combined alpha",
     Cycle(8, 0, 1, 0, 8, 0, 1, 0) | Cycle(13, 0, 15, 0, 0, 0, 0, 0) << 32, kTwoCycle | kNoCustom},
    {"combined alpha in the first cycle without alpha", Cycle(1, 0, 15, 0, 0, 0, 0, 0), kNoCustom},
    {"seven inputs with alpha", Cycle(1, 2, 3, 4, 5, 6, 7, 1) | Cycle(13, 0, 7, 0, 13, 0, 7, 0) << 32,
     kAlphaMode | kTwoCycle | kNoCustom},
    {"seven inputs without alpha", Cycle(1, 2, 3, 4, 5, 6, 7, 1), kNoCustom},
    {"noise operands", Cycle(14, 0, 14, 0, 1, 0, 14, 0), kAlphaMode | kNoCustom},
    {"every alpha step", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | B::kFog | B::kTextureEdge | B::kNoise | B::kAlphaThreshold | B::kGrayscale | B::kPrimDepth |
         kNoCustom},
    {"invisible, blend alpha twice", Cycle(1, 0, 0, 0, 1, 0, 0, 0),
     kAlphaMode | kTwoCycle | B::kInvisible | B::kBlendAlphaTwice | kNoCustom},
    {"5-bit blend, magic square", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kStandardBlendAlpha5Bit | kNoCustom},
    {"5-bit blend, inverted Bayer", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kStandardBlendAlpha5Bit | 5ull << B::kStandardAlphaDitherShift | kNoCustom},
    {"5-bit blend, noise", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kStandardBlendAlpha5Bit | 2ull << B::kStandardAlphaDitherShift | kNoCustom},
    {"5-bit blend, no dither", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kStandardBlendAlpha5Bit | 3ull << B::kStandardAlphaDitherShift | kNoCustom},
};

// Blend-store variants exist on OpenGL only.
const Program kBlendStorePrograms[] = {
    {"blend store, magic square", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kRgba16BlendStore | kNoCustom},
    {"blend store, Bayer", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kRgba16BlendStore | 1ull << B::kRgba16DitherShift | kNoCustom},
    {"blend store, noise, 5-bit alpha", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kRgba16BlendStore | 2ull << B::kRgba16DitherShift |
         B::kStandardBlendAlpha5Bit | kNoCustom},
    {"blend store, no dither", Cycle(8, 0, 1, 0, 8, 0, 1, 0),
     kAlphaMode | kTwoCycle | B::kRgba16BlendStore | 3ull << B::kRgba16DitherShift | kNoCustom},
};

class ShaderCompileTest : public ShaderSourceFixture {
  protected:
    void SetUp() override {
        // The base fixture comes first and Start() last. If glslang fails to initialise, the
        // assertion leaves SetUp before Start(), and the test body does not run.
        ShaderSourceFixture::SetUp();
        ASSERT_TRUE(glslang::InitializeProcess());
        Start();
    }
    void TearDown() override {
        // Undoes SetUp in reverse, with one finalize for the one initialize.
        glslang::FinalizeProcess();
        ShaderSourceFixture::TearDown();
    }

    void ExpectGlCompiles(const Program& p) {
        SCOPED_TRACE(p.name);
        const std::string fs = Fs(p.id0, p.id1);
        const std::string vs = Vs(p.id0, p.id1);
        const CompiledPair compiled = Compile(vs, fs, false);
        // Both sources are printed on a failure, since the line numbers in the glslang log refer
        // to generated text that exists nowhere else.
        EXPECT_TRUE(compiled.ok) << compiled.log << "\n--- vertex\n" << vs << "--- fragment\n" << fs;
    }
    void ExpectVulkanCompiles(const Program& p, bool dualSource) {
        SCOPED_TRACE(p.name);
        // The third argument picks the stage, false for fragment and true for vertex. Both get the
        // same dualSource value, so the two texts are made for one configuration.
        const std::string fs = Vk(p.id0, p.id1, false, dualSource);
        const std::string vs = Vk(p.id0, p.id1, true, dualSource);
        const CompiledPair compiled = Compile(vs, fs, true);
        EXPECT_TRUE(compiled.ok) << compiled.log << "\n--- vertex\n" << vs << "--- fragment\n" << fs;
    }
};

TEST_F(ShaderCompileTest, OpenGlSourcesCompileAndLink) {
    for (const Program& p : kPrograms) {
        ExpectGlCompiles(p);
    }
    // Filter and sRGB output are settings of the API object, not part of a program's identity, so
    // the whole table is generated a second time under them.
    mApi.SetTextureFilter(Orro::kFilterLinear);
    mApi.EnableSrgbOutput();
    for (const Program& p : kPrograms) {
        ExpectGlCompiles(p);
    }
}

TEST_F(ShaderCompileTest, OpenGlSourcesWithoutDualSourceBlending) {
    KorvaneTest::ScopedEnv noDual("PORT_GL_NO_DUAL", "1");
    // The reset has to follow the variable, so that the sources below are made from fresh state
    // with the switch on.
    Orro::ResetShaderSourceStateForTests();
    for (const Program& p : kPrograms) {
        ExpectGlCompiles(p);
    }
}

// glslang knows framebuffer fetch only for OpenGL ES, so the extension line goes and the in-out
// output becomes a plain output for this check; the GL test compiles the real text on a driver.
std::string WithoutFramebufferFetch(std::string fs) {
    // Both strings must match the generated text to the letter, line end included; a change of
    // spacing in the generator has to be repeated here.
    const std::string extension = "#extension GL_EXT_shader_framebuffer_fetch : require\n";
    const std::string inout = "inout vec4 vOutColor;";
    const std::size_t e = fs.find(extension);
    const std::size_t i = fs.find(inout);
    if (e == std::string::npos || i == std::string::npos) {
        // This text is no GLSL, so the compile that follows fails and prints it as the cause.
        return "missing framebuffer fetch";
    }
    // The output declaration is replaced first. An extension line has to stand before other code,
    // so it lies ahead of the declaration, and erasing it first would make the offset i wrong.
    fs.replace(i, inout.size(), "out vec4 vOutColor;");
    return fs.erase(e, extension.size());
}

TEST_F(ShaderCompileTest, OpenGlBlendStoreSourcesCompileAndLink) {
    for (const Program& p : kBlendStorePrograms) {
        SCOPED_TRACE(p.name);
        // Just the fragment text is rewritten, because framebuffer fetch concerns the fragment
        // output; the vertex text is compiled as generated.
        const std::string fs = WithoutFramebufferFetch(Fs(p.id0, p.id1));
        const CompiledPair compiled = Compile(Vs(p.id0, p.id1), fs, false);
        EXPECT_TRUE(compiled.ok) << compiled.log << "\n" << fs;
    }
}

TEST_F(ShaderCompileTest, VulkanSourcesCompileToSpirv) {
    for (const Program& p : kPrograms) {
        ExpectVulkanCompiles(p, true);
        ExpectVulkanCompiles(p, false);
    }
    for (const Program& p : kPrograms) {
        SCOPED_TRACE(p.name);
        // This pass calls the source builder directly instead of going through Vk(). The features
        // are decoded once and shared, and apart from the stage argument both calls are the same,
        // which keeps the pair linkable.
        const Orro::ShaderFeatures f = Decode(p.id0, p.id1);
        const std::string fs = Orro::BuildShaderSource(mManager.get(), f, false, false, true, true);
        const std::string vs = Orro::BuildShaderSource(mManager.get(), f, true, false, true, true);
        const CompiledPair compiled = Compile(vs, fs, true);
        EXPECT_TRUE(compiled.ok) << compiled.log << "\n" << fs;
    }
}

} // namespace
