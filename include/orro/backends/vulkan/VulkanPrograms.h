#pragma once

#include "orro/interpreter/ShaderFeatures.h"

#include <volk.h>

#include <cstdint>
#include <map>

namespace Orro {

// The part of a program that building makes: shader modules, vertex layout and its pipelines.
struct BuiltProgram {
    VkShaderModule vs = VK_NULL_HANDLE;
    VkShaderModule fs = VK_NULL_HANDLE;
    std::uint32_t attributeCount = 0;
    VkVertexInputAttributeDescription attributes[16] = {};
    std::uint8_t floatsPerVertex = 0;
    std::uint8_t blend = 0;
    std::uint8_t threePoint = 0;
    std::uint8_t srgb = 0;
    // Pipeline key -> pipeline; a failed creation stays as a null pipeline.
    std::map<std::uint32_t, VkPipeline> pipelines;
};

// Render state word: bits 0-3 samples, 4 depth attachment, 5 depth test, 6 depth write, 7 decal.
inline constexpr std::uint32_t kStateDepthAttachment = 1u << 4;
inline constexpr std::uint32_t kStateDepthTest = 1u << 5;
inline constexpr std::uint32_t kStateDepthWrite = 1u << 6;
inline constexpr std::uint32_t kStateDecal = 1u << 7;

// Sample counts above 8 do not fit the four bits; they are capped at 8.
std::uint32_t MakeRenderStateWord(std::uint32_t samples, bool depthAttachment, bool depthTest, bool depthWrite,
                                  bool decal);
// With dynamic depth state only the framebuffer's bits (0-4) pick the pipeline.
std::uint32_t PipelineKeyFor(std::uint32_t stateWord, bool dynamicDepthState);

struct PipelineDepthRules {
    bool testEnable = false;
    bool writeEnable = false;
    VkCompareOp compare = VK_COMPARE_OP_ALWAYS;
    bool depthBias = false;
};
PipelineDepthRules DepthRulesFor(std::uint32_t key, bool dynamicDepthState);

// Locations 0-8 by feature, 9 + i for the shade inputs, packed in that order.
void BuildVertexLayout(const ShaderFeatures& features, BuiltProgram& built);

} // namespace Orro
