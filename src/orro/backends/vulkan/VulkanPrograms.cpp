/*
 * Turns a pair of shader ids and a render state word into the Vulkan objects that a draw binds.
 * BuildProgram decodes the ids, lays out the vertex attributes, generates GLSL for both stages and
 * compiles it into shader modules. CreatePipeline joins those modules with the sample, depth and
 * blend settings unpacked from a key, which has the bit layout of MakeRenderStateWord, reduced by
 * PipelineKeyFor when depth state is dynamic. Failures travel as null handles: a program without
 * modules yields a null pipeline. DestroyProgramNow releases the pipelines and modules of one
 * program together.
 */
#include "orro/backends/vulkan/VulkanPrograms.h"

#include "kit/log/Log.h"
#include "kit/utils/filesystemtools/RegularFile.h"
#include "orro/backends/vulkan/VkCheck.h"
#include "orro/backends/vulkan/VulkanBackendCore.h"
#include "orro/backends/vulkan/VulkanSpirv.h"
#include "orro/shaders/ShaderSource.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace Orro {
namespace {

// Any count outside 1 to 3 gets the four-component format, so callers must pass 1 to 4 for the
// format to agree with the bytes they reserve.
VkFormat FloatFormat(std::uint32_t components) {
    switch (components) {
    case 1:
        return VK_FORMAT_R32_SFLOAT;
    case 2:
        return VK_FORMAT_R32G32_SFLOAT;
    case 3:
        return VK_FORMAT_R32G32B32_SFLOAT;
    default:
        return VK_FORMAT_R32G32B32A32_SFLOAT;
    }
}

} // namespace

// Packs the sample count into the low four bits and ORs the flags on top. The clamp keeps the
// count inside those bits: 0 becomes 1 and 16 becomes 8. CreatePipeline reads it back with key &
// 0xF, so no flag may use bits 0 to 3.
std::uint32_t MakeRenderStateWord(std::uint32_t samples, bool depthAttachment, bool depthTest, bool depthWrite,
                                  bool decal) {
    std::uint32_t word = std::clamp(samples, 1u, 8u);
    word |= depthAttachment ? kStateDepthAttachment : 0;
    word |= depthTest ? kStateDepthTest : 0;
    word |= depthWrite ? kStateDepthWrite : 0;
    word |= decal ? kStateDecal : 0;
    return word;
}

// With dynamic depth state only the low five bits select a pipeline, so draws that differ just in
// higher bits share one and set the difference on the command buffer. Without it the whole word is
// the key, because those settings are baked into the pipeline.
std::uint32_t PipelineKeyFor(std::uint32_t stateWord, bool dynamicDepthState) {
    return dynamicDepthState ? (stateWord & 0x1Fu) : stateWord;
}

PipelineDepthRules DepthRulesFor(std::uint32_t key, bool dynamicDepthState) {
    PipelineDepthRules rules;
    const bool attachment = (key & kStateDepthAttachment) != 0;
    const bool test = (key & kStateDepthTest) != 0;
    const bool write = (key & kStateDepthWrite) != 0;
    const bool decal = (key & kStateDecal) != 0;
    // Vulkan writes depth only while the depth test is enabled. A draw that writes without testing
    // therefore turns the test on and gets the ALWAYS comparison below: write set and test clear
    // gives testEnable true, writeEnable true and a comparison that passes every fragment.
    rules.testEnable = attachment && (test || write);
    rules.writeEnable = attachment && write;
    // Decals accept equal depth so that they can show on the surface they lie on; other tested
    // draws must be strictly nearer.
    rules.compare = !test ? VK_COMPARE_OP_ALWAYS : decal ? VK_COMPARE_OP_LESS_OR_EQUAL : VK_COMPARE_OP_LESS;
    // With dynamic depth state one pipeline may serve decals and ordinary draws, so bias stays
    // enabled and the draw controls it through the dynamic bias values.
    rules.depthBias = decal || dynamicDepthState;
    return rules;
}

// Locations are fixed per feature while offsets are packed, so an absent feature leaves a gap in
// the locations but none in the buffer. The generated vertex shader and the code that fills the
// vertices must follow this same order. Example: texture 0 with only its first clamp, no fog or
// grayscale, and one input with alpha gives locations 0, 1, 2, 9 at offsets 0, 16, 24, 28, and 11
// floats per vertex.
void BuildVertexLayout(const ShaderFeatures& features, BuiltProgram& built) {
    std::uint32_t offset = 0;
    built.attributeCount = 0;
    auto add = [&](std::uint32_t location, std::uint32_t components) {
        // A full table drops the attribute and its bytes together, so the stride still describes
        // just the attributes that were kept.
        if (built.attributeCount >= 16) {
            return;
        }
        built.attributes[built.attributeCount++] = {location, 0, FloatFormat(components), offset};
        offset += components * 4;
    };
    add(0, 4);
    for (int t = 0; t < 2; ++t) {
        if (features.usedTextures[t]) {
            // Each texture owns three locations, 1 to 3 for the first and 4 to 6 for the second:
            // the coordinates, then one for each optional clamp value.
            const std::uint32_t base = 1 + 3 * static_cast<std::uint32_t>(t);
            add(base, 2);
            if (features.clamp[t][0]) {
                add(base + 1, 1);
            }
            if (features.clamp[t][1]) {
                add(base + 2, 1);
            }
        }
    }
    if (features.fog) {
        add(7, 4);
    }
    if (features.grayscale) {
        add(8, 4);
    }
    for (std::int32_t i = 0; i < features.numInputs; ++i) {
        add(9 + static_cast<std::uint32_t>(i), features.alpha ? 4 : 3);
    }
    built.floatsPerVertex = static_cast<std::uint8_t>(offset / 4);
}

// The result may hold null modules, when compilation or module creation fails. Callers need no
// separate error flag, since CreatePipeline tests both handles before using them.
BuiltProgram VulkanBackendCore::BuildProgram(std::uint64_t id0, std::uint64_t id1, bool threePoint, bool srgb) {
    BuiltProgram built;
    ShaderFeatures features;
    DecodeShaderId(id0, id1, features);
    BuildVertexLayout(features, built);
    built.blend = features.alpha ? 1 : 0;
    built.threePoint = threePoint ? 1 : 0;
    built.srgb = srgb ? 1 : 0;
    // Both stages are generated from the same features and flags, because the outputs of one must
    // match the inputs of the other. The dual-source flag must also agree with the blend factors
    // CreatePipeline picks.
    const std::string vertex = BuildShaderSource(mResources, features, true, threePoint, srgb, mHasDualSourceBlend);
    const std::string fragment = BuildShaderSource(mResources, features, false, threePoint, srgb, mHasDualSourceBlend);
    if (const char* folder = std::getenv("PORT_VK_DUMP_SHADERS")) {
        char path[1024];
        const int length = std::snprintf(path, sizeof(path), "%s/%016llx_%016llx.glsl", folder,
                                         static_cast<unsigned long long>(id0), static_cast<unsigned long long>(id1));
        // snprintf returns the length the full path would need, so a value of 1024 or more means
        // it was cut short, and nothing is dumped under a truncated name.
        if (length > 0 && static_cast<std::size_t>(length) < sizeof(path)) {
            // Never waited on (a FIFO) nor written into a device or a folder found at the name.
            Kit::RegularFileRead found;
            const int fd = Kit::OpenRegularFileForWriting(path, /*truncate=*/true, found);
            if (std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr) {
                std::fprintf(file, "// vertex\n%s\n// fragment\n%s\n", vertex.c_str(), fragment.c_str());
                std::fclose(file);
            } else {
                // The descriptor was opened but fdopen failed, so no stream owns it and it has to
                // be closed here. errno is copied first because close may change it. After a
                // successful fdopen, fclose closes the descriptor too.
                if (fd >= 0) {
                    found.status = Kit::RegularFileStatus::CannotOpen;
                    found.error = errno;
                    ::close(fd);
                }
                KIT_LOG_WARN("Vulkan: cannot dump the shader to {}: it {}", path, found.Clause());
            }
        }
    }
    const std::vector<std::uint32_t> vs = CompileGlslToSpirv(mShaderCache, vertex, true);
    const std::vector<std::uint32_t> fs = CompileGlslToSpirv(mShaderCache, fragment, false);
    if (vs.empty() || fs.empty()) {
        KIT_LOG_ERROR("Vulkan: shader {:016x}/{:016x} does not compile, its draws are skipped", id0, id1);
        return built;
    }
    VkShaderModuleCreateInfo smci{};
    smci.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    // Vulkan takes the code size in bytes, while the vectors count 32-bit words.
    smci.codeSize = vs.size() * 4;
    smci.pCode = vs.data();
    if (const VkResult r = vkCreateShaderModule(mDevice, &smci, nullptr, &built.vs); r != VK_SUCCESS) {
        // The handle is undefined after a failed call, so it is reset to null for the checks in
        // CreatePipeline and DestroyProgramNow.
        built.vs = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkCreateShaderModule(mDevice, &smci, nullptr, &built.vs)", 50);
    }
    smci.codeSize = fs.size() * 4;
    smci.pCode = fs.data();
    if (const VkResult r = vkCreateShaderModule(mDevice, &smci, nullptr, &built.fs); r != VK_SUCCESS) {
        built.fs = VK_NULL_HANDLE;
        VkCheckFailed(r, "vkCreateShaderModule(mDevice, &smci, nullptr, &built.fs)", 51);
    }
    return built;
}

// Returns null when a module is missing or creation fails, so the caller has to check before
// binding. The create structures point at locals of this function, which is enough because Vulkan
// reads them only during the call.
VkPipeline VulkanBackendCore::CreatePipeline(const BuiltProgram& built, std::uint32_t key) {
    if (built.vs == VK_NULL_HANDLE || built.fs == VK_NULL_HANDLE) {
        return VK_NULL_HANDLE;
    }
    VkPipelineShaderStageCreateInfo stages[2]{};
    stages[0].sType = stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = built.vs;
    stages[0].pName = "main";
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = built.fs;
    stages[1].pName = "main";
    // The stride is in bytes: 11 floats per vertex give 44. It must equal the packed size computed
    // by BuildVertexLayout.
    const VkVertexInputBindingDescription binding{0, 4u * built.floatsPerVertex, VK_VERTEX_INPUT_RATE_VERTEX};
    VkPipelineVertexInputStateCreateInfo vertexInput{};
    vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertexInput.vertexBindingDescriptionCount = 1;
    vertexInput.pVertexBindingDescriptions = &binding;
    vertexInput.vertexAttributeDescriptionCount = built.attributeCount;
    vertexInput.pVertexAttributeDescriptions = built.attributes;
    VkPipelineInputAssemblyStateCreateInfo assembly{};
    assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    VkPipelineViewportStateCreateInfo viewport{};
    viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    // The counts are fixed here, but the rectangles themselves are dynamic state and must be set
    // on the command buffer before drawing.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    const PipelineDepthRules depth = DepthRulesFor(key, mDynamicDepthState);
    VkPipelineRasterizationStateCreateInfo raster{};
    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.depthClampEnable = mHasDepthClamp ? VK_TRUE : VK_FALSE;
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    raster.depthBiasEnable = depth.depthBias ? VK_TRUE : VK_FALSE;
    raster.lineWidth = 1.0f;
    const std::uint32_t samples = std::max(1u, key & 0xFu);
    VkPipelineMultisampleStateCreateInfo multisample{};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    // Vulkan's sample count flags have the numeric value of the count, so the cast is direct; the
    // count has to be a power of two the device supports.
    multisample.rasterizationSamples = static_cast<VkSampleCountFlagBits>(samples);
    VkPipelineDepthStencilStateCreateInfo depthState{};
    depthState.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    depthState.depthTestEnable = depth.testEnable ? VK_TRUE : VK_FALSE;
    depthState.depthWriteEnable = depth.writeEnable ? VK_TRUE : VK_FALSE;
    depthState.depthCompareOp = depth.compare;
    VkPipelineColorBlendAttachmentState attachment{};
    attachment.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                                VK_COLOR_COMPONENT_A_BIT;
    if (built.blend != 0) {
        attachment.blendEnable = VK_TRUE;
        attachment.colorBlendOp = attachment.alphaBlendOp = VK_BLEND_OP_ADD;
        // With two fragment outputs, the second one's alpha weights the colour and the first one's
        // alpha goes to the target. A written alpha of 0.5 over a stored 1.0 gives 0.5 + 1.0 * 0.5
        // = 1.0, so an opaque target stays opaque.
        if (mHasDualSourceBlend) {
            attachment.srcColorBlendFactor = VK_BLEND_FACTOR_SRC1_ALPHA;
            attachment.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC1_ALPHA;
            attachment.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
            attachment.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        } else {
            attachment.srcColorBlendFactor = attachment.srcAlphaBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
            attachment.dstColorBlendFactor = attachment.dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        }
    }
    VkPipelineColorBlendStateCreateInfo blend{};
    blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blend.attachmentCount = 1;
    blend.pAttachments = &attachment;
    VkDynamicState dynamics[6] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR, VK_DYNAMIC_STATE_DEPTH_BIAS,
                                  VK_DYNAMIC_STATE_DEPTH_TEST_ENABLE_EXT, VK_DYNAMIC_STATE_DEPTH_WRITE_ENABLE_EXT,
                                  VK_DYNAMIC_STATE_DEPTH_COMPARE_OP_EXT};
    VkPipelineDynamicStateCreateInfo dynamic{};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    // The three depth entries come last so that the shorter count leaves them out; they may be
    // named only when the device has extended dynamic state.
    dynamic.dynamicStateCount = mDynamicDepthState ? 6 : 3;
    dynamic.pDynamicStates = dynamics;
    VkPipelineCreationFeedbackEXT feedback{};
    VkPipelineCreationFeedbackCreateInfoEXT feedbackInfo{};
    feedbackInfo.sType = VK_STRUCTURE_TYPE_PIPELINE_CREATION_FEEDBACK_CREATE_INFO_EXT;
    feedbackInfo.pPipelineCreationFeedback = &feedback;
    VkGraphicsPipelineCreateInfo gpci{};
    gpci.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    gpci.pNext = mHasCreationFeedback ? &feedbackInfo : nullptr;
    gpci.stageCount = 2;
    gpci.pStages = stages;
    gpci.pVertexInputState = &vertexInput;
    gpci.pInputAssemblyState = &assembly;
    gpci.pViewportState = &viewport;
    gpci.pRasterizationState = &raster;
    gpci.pMultisampleState = &multisample;
    gpci.pDepthStencilState = &depthState;
    gpci.pColorBlendState = &blend;
    gpci.pDynamicState = &dynamic;
    gpci.layout = mPipelineLayout;
    // The render pass is chosen from the same sample count and depth attachment bit as the
    // pipeline, since Vulkan requires the two to be compatible.
    gpci.renderPass = GetRenderPass(samples, (key & kStateDepthAttachment) != 0);
    gpci.subpass = 0;
    VkPipeline pipeline = VK_NULL_HANDLE;
    const VkResult r = vkCreateGraphicsPipelines(mDevice, mPipelineCache, 1, &gpci, nullptr, &pipeline);
    // Counts attempts, failed ones included, whereas the hit counter below only sees successful
    // pipelines.
    mPipelinesCreated.fetch_add(1);
    if (r != VK_SUCCESS) {
        KIT_LOG_ERROR("Vulkan: pipeline creation failed ({}) for render state {:x}", static_cast<int>(r), key);
        return VK_NULL_HANDLE;
    }
    // The driver may leave the feedback unfilled, so the hit bit means something only when the
    // valid bit is set as well.
    if (mHasCreationFeedback && (feedback.flags & VK_PIPELINE_CREATION_FEEDBACK_VALID_BIT_EXT) != 0 &&
        (feedback.flags & VK_PIPELINE_CREATION_FEEDBACK_APPLICATION_PIPELINE_CACHE_HIT_BIT_EXT) != 0) {
        mPipelineCacheHits.fetch_add(1);
    }
    return pipeline;
}

// Destroys at once without waiting, so the caller must make sure that no submitted command buffer
// still uses these pipelines. Clearing the map and nulling the handles means a second call finds
// nothing to destroy.
void VulkanBackendCore::DestroyProgramNow(BuiltProgram& built) {
    for (auto& [key, pipeline] : built.pipelines) {
        if (pipeline != VK_NULL_HANDLE) {
            vkDestroyPipeline(mDevice, pipeline, nullptr);
        }
    }
    built.pipelines.clear();
    if (built.vs != VK_NULL_HANDLE) {
        vkDestroyShaderModule(mDevice, built.vs, nullptr);
    }
    if (built.fs != VK_NULL_HANDLE) {
        vkDestroyShaderModule(mDevice, built.fs, nullptr);
    }
    built.vs = built.fs = VK_NULL_HANDLE;
}

} // namespace Orro
