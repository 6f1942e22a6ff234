/*
 * Compiles a small GLSL 450 fragment shader with glslang, links it, and translates the linked
 * intermediate form to SPIR-V words in memory. Each stage takes the output of the one before and a
 * failure ends the test there, with glslang's info log printed when parsing or linking fails. The
 * library is initialised for the process before any shader object exists and finalised after they
 * are gone.
 */
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <gtest/gtest.h>

#include <vector>

TEST(GlslangSmoke, CompilesAFragmentShaderToSpirv) {
    const char* source = R"(#version 450
layout(location = 0) in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * 0.5; }
)";
    ASSERT_TRUE(glslang::InitializeProcess());
    {
        // The enclosing braces destroy program and then shader before FinalizeProcess; the program
        // refers to the shader, so it has to go first.
        glslang::TShader shader(EShLangFragment);
        shader.setStrings(&source, 1);
        shader.setEnvInput(glslang::EShSourceGlsl, EShLangFragment, glslang::EShClientVulkan, 100);
        shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
        shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
        ASSERT_TRUE(shader.parse(GetDefaultResources(), 100, false, EShMsgDefault)) << shader.getInfoLog();

        glslang::TProgram program;
        program.addShader(&shader);
        ASSERT_TRUE(program.link(EShMsgDefault)) << program.getInfoLog();

        std::vector<unsigned int> spirv;
        glslang::GlslangToSpv(*program.getIntermediate(EShLangFragment), spirv);
        // A SPIR-V header is five words long, so a larger size means that instructions follow it.
        ASSERT_GT(spirv.size(), 5u);
        EXPECT_EQ(spirv[0], 0x07230203u); // SPIR-V magic number
    }
    glslang::FinalizeProcess();
}
