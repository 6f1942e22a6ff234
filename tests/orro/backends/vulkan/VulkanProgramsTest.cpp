/*
 * Checks the rules that turn shader features and depth settings into Vulkan pipeline data, with no
 * device needed. Features become a vertex layout with fixed locations and tightly packed offsets.
 * Depth settings are packed into a state word, which is reduced to a pipeline key and then read
 * back as depth rules, so both ends must agree on the bits.
 */
#include "orro/backends/vulkan/VulkanPrograms.h"

#include <gtest/gtest.h>

namespace {

namespace B = Orro::ShaderFeatureBits;

TEST(VulkanPrograms, VertexLayoutUsesFixedLocationsPackedInOrder) {
    Orro::ShaderFeatures f;
    f.usedTextures[0] = f.usedTextures[1] = true;
    f.clamp[0][1] = true; // texture 0, T
    f.clamp[1][0] = true; // texture 1, S
    f.fog = true;
    f.numInputs = 2;
    f.alpha = true;
    Orro::BuiltProgram built;
    Orro::BuildVertexLayout(f, built);
    const std::uint32_t locations[] = {0, 1, 3, 4, 5, 7, 9, 10};
    const std::uint32_t offsets[] = {0, 16, 24, 28, 36, 40, 56, 72};
    // Locations 2, 6 and 8 are skipped because their features are off, yet the offsets leave no
    // gap. The last input starts at byte 72 and takes 16, so a vertex has 88 bytes, or 22 floats.
    ASSERT_EQ(built.attributeCount, 8u);
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(built.attributes[i].location, locations[i]) << i;
        EXPECT_EQ(built.attributes[i].offset, offsets[i]) << i;
        EXPECT_EQ(built.attributes[i].binding, 0u);
    }
    EXPECT_EQ(built.attributes[2].format, VK_FORMAT_R32_SFLOAT);
    EXPECT_EQ(built.attributes[1].format, VK_FORMAT_R32G32_SFLOAT);
    EXPECT_EQ(built.attributes[6].format, VK_FORMAT_R32G32B32A32_SFLOAT);
    EXPECT_EQ(built.floatsPerVertex, 22u);

    Orro::ShaderFeatures opaque;
    opaque.numInputs = 1;
    opaque.grayscale = true;
    // The same result object is filled again, so the eight earlier attributes must not linger.
    // Position 4, grayscale 4 and an input without alpha 3 make 11 floats.
    Orro::BuildVertexLayout(opaque, built);
    ASSERT_EQ(built.attributeCount, 3u);
    EXPECT_EQ(built.attributes[1].location, 8u);
    EXPECT_EQ(built.attributes[2].format, VK_FORMAT_R32G32B32_SFLOAT);
    EXPECT_EQ(built.floatsPerVertex, 11u);
}

TEST(VulkanPrograms, StateWordAndDepthRules) {
    // The low four bits hold the samples, 0x10 the depth attachment, 0x20 the test, 0x40 the write
    // and 0x80 the last flag.
    EXPECT_EQ(Orro::MakeRenderStateWord(1, true, true, false, false), 0x31u);
    EXPECT_EQ(Orro::MakeRenderStateWord(4, true, true, true, true), 0xF4u);
    EXPECT_EQ(Orro::MakeRenderStateWord(16, false, false, false, false), 8u) << "capped so the word holds it";
    EXPECT_EQ(Orro::MakeRenderStateWord(0, false, false, false, false), 1u);
    // With dynamic depth state the key keeps just the samples and the attachment: 0xF4 becomes
    // 0x14.
    EXPECT_EQ(Orro::PipelineKeyFor(0xF4, true), 0x14u);
    EXPECT_EQ(Orro::PipelineKeyFor(0xF4, false), 0xF4u);

    struct Case {
        std::uint32_t key;
        bool test, write;
        VkCompareOp compare;
        bool bias;
    };
    const Case cases[] = {
        {0x31, true, false, VK_COMPARE_OP_LESS, false},
        {0x51, true, true, VK_COMPARE_OP_ALWAYS, false}, // a write without a test tests with ALWAYS
        {0xB1, true, false, VK_COMPARE_OP_LESS_OR_EQUAL, true},
        {0x21, false, false, VK_COMPARE_OP_LESS, false}, // no depth attachment
        {0x11, false, false, VK_COMPARE_OP_ALWAYS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Orro::PipelineDepthRules rules = Orro::DepthRulesFor(c.key, false);
        EXPECT_EQ(rules.testEnable, c.test);
        EXPECT_EQ(rules.writeEnable, c.write);
        EXPECT_EQ(rules.compare, c.compare);
        EXPECT_EQ(rules.depthBias, c.bias);
        // With dynamic depth state the bias is enabled for each of these keys, even those that do
        // not ask for it.
        EXPECT_TRUE(Orro::DepthRulesFor(c.key, true).depthBias);
    }
}

} // namespace
