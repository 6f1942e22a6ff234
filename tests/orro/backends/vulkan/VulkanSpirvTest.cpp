/*
 * Compiles GLSL to SPIR-V through a disk cache and checks when the compiler runs and when a stored
 * entry is used. A key made from the source, stage, compiler version and target finds the entry,
 * which is checked for soundness before use. Two process-wide counters, compilations and cache
 * hits, show which path was taken, so they are reset around each test. A failed compile gives an
 * empty result and stores nothing.
 */
#include "orro/backends/vulkan/VulkanSpirv.h"
#include "orro/shaders/ShaderDiskCache.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

const std::string kFragment = "#version 450\n"
                              "layout(location = 0) in vec4 vColor;\n"
                              "layout(location = 0) out vec4 outColor;\n"
                              "void main() { outColor = vColor * 0.5; }\n";

class VulkanSpirvTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Orro::InitGlslangProcess();
        Orro::ResetSpirvCountersForTests();
        // Init comes after the fixture's members are built, when both environment variables are
        // already in place.
        mCache.Init("vulkan-spirv");
        ASSERT_TRUE(mCache.IsEnabled());
    }
    void TearDown() override { Orro::ResetSpirvCountersForTests(); }

    // The order of these members matters. The variable takes its value from the folder, and since
    // members are destroyed in reverse, it is restored before the folder goes.
    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    // Cleared for the test, so a setting in the user's own environment cannot turn the cache off.
    ScopedEnv mNoCache{"PORT_NO_SHADER_DISK_CACHE", std::nullopt};
    Orro::ShaderDiskCache mCache;
};

TEST_F(VulkanSpirvTest, KeyCoversStageCompilerVersionAndTarget) {
    EXPECT_EQ(Orro::GlslangVersionText(), "12.0.0");
    EXPECT_NE(Orro::SpirvCacheKey(kFragment, true), Orro::SpirvCacheKey(kFragment, false));
    // The version and target texts are part of the key, so a new compiler or target misses the old
    // entries instead of loading them.
    const std::string_view parts[4] = {kFragment, "fragment", "12.0.0", "vulkan1.1-spv1.3-default-v1"};
    EXPECT_EQ(Orro::SpirvCacheKey(kFragment, false), Orro::HashTextParts(parts, 4));
}

TEST_F(VulkanSpirvTest, ASecondCompileIsACacheHit) {
    const std::vector<std::uint32_t> first = Orro::CompileGlslToSpirv(mCache, kFragment, false);
    // A SPIR-V module opens with a header of five words, the first of which is the magic number
    // 0x07230203.
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(first[0], 0x07230203u);
    EXPECT_EQ(Orro::GetSpirvCompilations(), 1u);
    EXPECT_EQ(Orro::GetSpirvCacheHits(), 0u);
    EXPECT_EQ(Orro::CompileGlslToSpirv(mCache, kFragment, false), first);
    EXPECT_EQ(Orro::GetSpirvCompilations(), 1u);
    EXPECT_EQ(Orro::GetSpirvCacheHits(), 1u);
}

TEST_F(VulkanSpirvTest, UnsoundEntriesAreCompiledAgainAndReplaced) {
    const std::uint64_t key = Orro::SpirvCacheKey(kFragment, false);
    std::vector<std::uint8_t> noMagic(24, 0);
    noMagic[12] = 9; // a bound, but no magic number
    std::vector<std::uint8_t> badSchema = {0x03, 0x02, 0x23, 0x07, 0, 0, 1, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0, 0, 0};
    // Each entry breaks a different rule: 16 bytes is shorter than the 20-byte header, 22 is not a
    // whole number of words, the third lacks the magic number, and the last has a schema word of 1
    // where SPIR-V has 0.
    const std::vector<std::vector<std::uint8_t>> entries = {
        std::vector<std::uint8_t>(16, 0x03), std::vector<std::uint8_t>(22, 0x03), noMagic, badSchema};
    for (const std::vector<std::uint8_t>& entry : entries) {
        SCOPED_TRACE(entry.size());
        // Stored over the sound result of the round before, so each round starts from a bad entry.
        mCache.Store(key, entry.data(), entry.size());
        const std::uint64_t before = Orro::GetSpirvCompilations();
        const std::vector<std::uint32_t> words = Orro::CompileGlslToSpirv(mCache, kFragment, false);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(Orro::GetSpirvCompilations(), before + 1);
        const std::vector<std::uint8_t> stored = mCache.Load(key);
        EXPECT_EQ(stored.size(), words.size() * 4) << "the sound result replaces the entry";
    }
}

TEST_F(VulkanSpirvTest, ASyntaxErrorLogsOncePrintsNumberedLinesAndStoresNothing) {
    std::string broken = "#version 450\n";
    for (int line = 2; line <= 11; ++line) {
        broken += "// line " + std::to_string(line) + "\n";
    }
    broken += "void main() { this is not glsl; }\n// line 13\n";
    KorvaneTest::LogCapture log;
    ::testing::internal::CaptureStderr();
    const std::vector<std::uint32_t> words = Orro::CompileGlslToSpirv(mCache, broken, false);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(words.empty());
    EXPECT_TRUE(log.HasLine("error", "Vulkan: fragment shader compilation failed: ")) << log.Text();
    EXPECT_NE(log.Text().find("12:"), std::string::npos) << "glslang's message names the line";
    EXPECT_NE(printed.find("   1| #version 450\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("  12| void main() { this is not glsl; }\n"), std::string::npos);
    EXPECT_NE(printed.find("  13| // line 13\n"), std::string::npos);
    EXPECT_EQ(printed.find("  14|"), std::string::npos);
    EXPECT_TRUE(mCache.Load(Orro::SpirvCacheKey(broken, false)).empty());
}

TEST_F(VulkanSpirvTest, ThreadsCompileAtTheSameTime) {
    // Sized before the threads start: each writes its own element, and the vector never
    // reallocates under them.
    std::vector<std::vector<std::uint32_t>> results(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            // Two texts among four threads: 0 and 2 share one cache key, 1 and 3 the other, so
            // equal and different entries are handled at once.
            const std::string text = kFragment + "// variant " + std::to_string(i % 2) + "\n";
            results[i] = Orro::CompileGlslToSpirv(mCache, text, false);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& words : results) {
        EXPECT_FALSE(words.empty());
    }
    EXPECT_EQ(results[0], results[2]);
}

} // namespace
