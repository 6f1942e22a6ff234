// Programs and their pipelines, the pipeline list, the pipeline cache file across launches and the
// prebuild workers, on the machine's software driver.
#include "VulkanBackendFixture.h"

#include "support/HostilePaths.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cerrno>
#include <cstring>
#include <thread>

namespace {

using namespace VulkanTest;

// Returns the whole file as text. A file that cannot be opened gives an empty string, so a missing
// list fails a comparison rather than throwing.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Follows a program's objects from the clearing of the shader cache until they are destroyed. They
// must outlive the frame that already recorded a draw with them, so they wait in the frame slot
// that was current at the time.
TEST_F(VulkanBackendTest, StaleProgramsRetireThroughTheSlotThatRetiredThem) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
    Orro::ShaderProgram* program = vk.LookupShader(kShadeId0, kNoCustom);
    ASSERT_NE(program, nullptr);
    std::uint8_t inputs = 0;
    // Both flags start as true, so the false values below must have been written by ShaderGetInfo.
    bool used[2] = {true, true};
    vk.ShaderGetInfo(program, &inputs, used);
    EXPECT_EQ(inputs, 1);
    EXPECT_FALSE(used[0]);
    EXPECT_EQ(vk.LookupShader(kTexelId0, kNoCustom), nullptr);
    vk.ClearShaderCache();
    // The slot is noted now because the index moves on with the frames, while the retired objects
    // stay with this one.
    const std::uint32_t slot = vk.GetCurrentSlotIndex();
    EXPECT_EQ(vk.LookupShader(kShadeId0, kNoCustom), nullptr) << "a stale program is retired";
    EXPECT_EQ(vk.mFrameSlots[slot].retiredPipelines.size(), 1u);
    // Two modules for one program: its vertex and its fragment shader.
    EXPECT_EQ(vk.mFrameSlots[slot].retiredShaderModules.size(), 2u);
    EXPECT_EQ(vk.GetProgramCount(), 0u);
    // Drawing without a program draws nothing; the program is made anew.
    Draw(Quad(-1, -1, 1, 1, 0, {0, 1, 0}));
    Use(kShadeId0);
    EXPECT_NE(vk.LookupShader(kShadeId0, kNoCustom), nullptr);
    // Red was drawn before the clear and green without a program. Blue comes last, so the blue
    // pixel at the end shows that the rebuilt program really draws.
    Draw(Quad(-1, -1, 1, 1, 0, {0, 0, 1}));
    vk.EndFrame();
    // The retired objects go when that slot begins again, three frames on.
    for (int i = 0; i < 2; ++i) {
        Frame();
        vk.EndFrame();
    }
    // Two further frames have used the other two slots, so the retired pipeline must still be
    // there. The next Frame() comes round to the noted slot and empties its list.
    EXPECT_EQ(vk.mFrameSlots[slot].retiredPipelines.size(), 1u);
    Frame();
    EXPECT_EQ(vk.mFrameSlots[slot].retiredPipelines.size(), 0u);
    vk.EndFrame();
    EXPECT_EQ(Read(fb, 8, 8)[0], kBlue5551);
}

// A program whose GLSL fails to compile still gets a table entry. Without one, each later lookup
// would miss and the compile and its log lines would be repeated.
TEST_F(VulkanBackendTest, AProgramThatDoesNotCompileLogsOnceAndDrawsNothing) {
    // The template engine takes it; glslang does not.
    TestVk& vk = Start({{"shaders/vulkan/default.shader.glsl",
                         "@prism(type='fragment', name='broken', version='1', description='x', author='x')\n"
                         "this is not GLSL\n"}});
    KorvaneTest::LogCapture log;
    ::testing::internal::CaptureStderr();
    Use(kShadeId0);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    const Orro::ShaderProgram* program = vk.LookupShader(kShadeId0, kNoCustom);
    ASSERT_NE(program, nullptr) << "the program keeps its entry, so the failure is reported once";
    EXPECT_TRUE(log.Contains("does not compile, its draws are skipped")) << log.Text();
    EXPECT_NE(printed.find("   1| "), std::string::npos) << printed;
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    // The vertex size is set by hand: four floats of position and three of colour make seven.
    mFloats = 7;
    Draw(Quad(-1, -1, 1, 1, 0, {0, 1, 0}));
    // The draw must stop before a pipeline is made, and the target keeps the black it was cleared
    // to.
    EXPECT_EQ(vk.GetPipelineCount(program), 0u);
    EXPECT_EQ(Read(fb, 8, 8)[0], kBlack5551);
    vk.EndFrame();
}

// Checks two separate records of the same draws: the pipelines held by the program, and the text
// list in the home folder that lets a later launch build them ahead.
TEST_F(VulkanBackendTest, PipelinesFollowTheDepthStateAndFirstDrawsAreListedOnce) {
    TestVk& vk = Start();
    Use(kShadeId0);
    const int fb = Target(8, 8);
    Frame();
    DrawTo(fb, 8, 8);
    vk.SetDepthTestAndMask(true, true);
    Draw(Quad(-1, -1, 1, 1, 0.5f, {1, 0, 0}));
    // The same state again: it must add neither a pipeline nor a line to the list.
    Draw(Quad(-1, -1, 1, 1, 0.5f, {1, 0, 0}));
    vk.SetDepthTestAndMask(false, false);
    Draw(Quad(-1, -1, 1, 1, 0.5f, {1, 0, 0}));
    const Orro::ShaderProgram* program = vk.LookupShader(kShadeId0, kNoCustom);
    // With dynamic depth state, test and write are set while recording, so both states share one
    // pipeline. Without it they are part of the pipeline and two are needed.
    EXPECT_EQ(vk.GetPipelineCount(program), vk.HasDynamicDepthState() ? 1u : 2u);
    vk.EndFrame();
    const std::string list = ReadText(mHome.Path() / "vulkan_pipelines.txt");
    char expected[128];
    // A line holds the two program ids and the state word in hex. 0x71 is one sample (1) plus
    // depth attachment (0x10), test (0x20) and write (0x40); 0x11 has the attachment with neither
    // test nor write. The full word is listed even where dynamic depth state merges the pipelines.
    std::snprintf(expected, sizeof expected, "%016llx %016llx 71\n%016llx %016llx 11\n",
                  static_cast<unsigned long long>(kShadeId0), static_cast<unsigned long long>(kNoCustom),
                  static_cast<unsigned long long>(kShadeId0), static_cast<unsigned long long>(kNoCustom));
    EXPECT_EQ(list, expected);
    EXPECT_TRUE(vk.mPipelineCacheDirty.load());

    // The next launch knows both states and lists them no more.
    mVk.reset();
    TestVk& again = Start();
    Use(kShadeId0);
    Frame();
    DrawTo(Target(8, 8), 8, 8);
    again.SetDepthTestAndMask(true, true);
    Draw(Quad(-1, -1, 1, 1, 0.5f, {1, 0, 0}));
    again.EndFrame();
    // The text is unchanged, so the state read from the file counted as seen and its draw appended
    // nothing.
    EXPECT_EQ(ReadText(mHome.Path() / "vulkan_pipelines.txt"), expected);
}

// Two caches carry over between launches: the driver's pipeline cache file and the SPIR-V entries
// on disk. The first launch must fill both before the second can be checked.
TEST_F(VulkanBackendTest, ASecondLaunchFindsThePipelineCacheAndCompilesNoSpirv) {
    {
        TestVk& vk = Start();
        EXPECT_EQ(vk.GetPipelineCacheStatus(), "none");
        Use(kTexelId0);
        Use(kShadeId0);
        Frame();
        DrawTo(Target(8, 8), 8, 8);
        Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
        vk.EndFrame();
        mVk.reset(); // saves the cache, waiting
    }
    EXPECT_TRUE(std::filesystem::exists(mHome.Path() / "vulkan_pipeline_cache.bin"));
    // The data goes through a .tmp file first, and none may remain after a save that succeeded.
    EXPECT_FALSE(std::filesystem::exists(mHome.Path() / "vulkan_pipeline_cache.bin.tmp"));
    // The counters belong to the process, not the backend, so the first launch's compilations are
    // cleared before the second is measured.
    Orro::ResetSpirvCountersForTests();
    TestVk& vk = Start();
    EXPECT_EQ(vk.GetPipelineCacheStatus(), "matches this driver");
    // A usable cache file has at least the 32-byte header that Vulkan defines.
    EXPECT_GE(vk.GetInitialCacheBytes(), 32u);
    Use(kShadeId0);
    Use(kTexelId0);
    EXPECT_EQ(Orro::GetSpirvCompilations(), 0u);
    // Two programs with a vertex and a fragment shader each make four hits.
    EXPECT_EQ(Orro::GetSpirvCacheHits(), 4u);
}

// As a save is, the cache saved through a link replaces the file the link names; the link stays.
TEST_F(VulkanBackendTest, TheCacheIsSavedThroughALinkToTheFileItNames) {
    KorvaneTest::TempDir elsewhere;
    // The three bytes are too short to be a cache, so a size of 32 or more later proves that this
    // file was replaced.
    const std::filesystem::path target = elsewhere.Write("cache.bin", "old");
    const std::filesystem::path path = mHome.Path() / "vulkan_pipeline_cache.bin";
    std::filesystem::create_symlink(target, path);
    {
        TestVk& vk = Start();
        Use(kShadeId0);
        Frame();
        DrawTo(Target(8, 8), 8, 8);
        Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
        vk.EndFrame();
        mVk.reset(); // saves, waiting
    }
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(path)));
    EXPECT_GE(std::filesystem::file_size(target), 32u);
    // The temporary file is made beside the file the link names, so that is where a leftover would
    // be.
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".tmp"));
    // A new launch reads the cache back through the link.
    EXPECT_EQ(Start().GetPipelineCacheStatus(), "matches this driver");
}

TEST_F(VulkanBackendTest, ACacheFileTooShortOrFromAnotherDeviceStartsEmpty) {
    // 31 bytes is one short of the 32-byte header, the longest file that must be refused for its
    // length alone.
    mHome.Write("vulkan_pipeline_cache.bin", std::string(31, 'x'));
    TestVk& vk = Start();
    EXPECT_EQ(vk.GetPipelineCacheStatus(), "unreadable (started empty)");
    EXPECT_EQ(vk.GetInitialCacheBytes(), 0u);
    mVk.reset();
    // Long enough, and of the right header version, so it passes the length check and is refused
    // for its vendor and device ids.
    std::string foreign(64, '\0');
    foreign[4] = 1; // header version one, vendor and device 0
    mHome.Write("vulkan_pipeline_cache.bin", foreign);
    EXPECT_EQ(Start().GetPipelineCacheStatus(), "from another driver or device (started empty)");
}

// What stands at the cache's path and is no cache file starts the cache empty at once (a FIFO is
// not waited on) and is never replaced by the saves; a regular file (one too large, one the user
// cannot read) is the cache's own, replaced by the next save. A link into a missing folder is no
// cache yet, and each save through it fails with its line.
TEST_F(VulkanBackendTest, ACacheFileThatIsNoFileStartsEmptyAndIsNeverReplaced) {
    using KorvaneTest::Hostile;
    // 256 MiB (268435456 bytes), the size that the over-bound kind is made against.
    constexpr std::uint64_t kBound = 256ull << 20;
    for (const Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        const std::filesystem::path path = mHome.Path() / "vulkan_pipeline_cache.bin";
        std::filesystem::remove_all(path);
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        // These two kinds are regular files. The rest, apart from the dangling link, must be left
        // as they stand.
        const bool replaced = kind == Hostile::OverBound || kind == Hostile::Unreadable;
        const bool dangling = kind == Hostile::DanglingLink;
        {
            // A new capture for each kind, so a line logged for an earlier one cannot satisfy or
            // spoil the checks.
            KorvaneTest::LogCapture log;
            TestVk& vk = Start();
            EXPECT_EQ(vk.GetPipelineCacheStatus(),
                      dangling   ? "none"
                      : replaced ? "unreadable (started empty)"
                                 : "not a regular file (started empty; it is not replaced)");
            EXPECT_EQ(vk.GetInitialCacheBytes(), 0u);
            // Loading warns about each kind except the dangling link, which counts as no cache
            // yet.
            EXPECT_EQ(log.HasLine("warning", "Vulkan: the pipeline cache " + path.string() + " "), !dangling)
                << log.Text();
            Use(kShadeId0);
            Frame();
            DrawTo(Target(8, 8), 8, 8);
            Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
            vk.EndFrame();
            mVk.reset(); // saves, waiting
            // The dangling link is the reverse case: quiet on loading, but its save fails and says
            // so. For the kinds that are not replaced, the save is skipped without this warning.
            EXPECT_EQ(log.HasLine("warning", "Vulkan: could not save the pipeline cache to " + path.string()),
                      dangling)
                << log.Text();
        }
        // The path must still hold the kind of thing that was put there, not a regular file with
        // cache data.
        if (!replaced) {
            EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
        }
        std::filesystem::remove_all(path);
    }
}

// A failed save must leave the dirty flag set and the save count unchanged, so that the same data
// is written once the path works again.
TEST_F(VulkanBackendTest, ASaveThatCannotBeWrittenKeepsNothingBehindAndRearms) {
    TestVk& vk = Start();
    Use(kShadeId0);
    Frame();
    DrawTo(Target(8, 8), 8, 8);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
    vk.EndFrame();
    // A folder that cannot take the file (root writes into read-only folders, so one that is a file).
    mHome.Write("blocked", "a file");
    // "blocked" is a file, so opening a path below it fails with ENOTDIR, whatever rights the user
    // has.
    vk.mPipelineCachePath = (mHome.Path() / "blocked" / "vulkan_pipeline_cache.bin").string();
    KorvaneTest::LogCapture log;
    vk.SavePipelineCache(true);
    // With the writer's reason.
    EXPECT_TRUE(log.HasLine("warning", "Vulkan: could not save the pipeline cache to " +
                                           vk.mPipelineCachePath + " (cannot create " +
                                           vk.mPipelineCachePath + ".tmp: " + std::strerror(ENOTDIR) +
                                           "); the previous file was kept"))
        << log.Text();
    EXPECT_TRUE(vk.mPipelineCacheDirty.load()) << "the next trigger tries again";
    EXPECT_EQ(vk.GetCacheSaves(), 0u);
    // No draw comes between the two saves. The second one writes because the failed attempt left
    // the cache dirty.
    vk.mPipelineCachePath = (mHome.Path() / "vulkan_pipeline_cache.bin").string();
    vk.SavePipelineCache(false);
    EXPECT_EQ(vk.GetCacheSaves(), 1u);
    EXPECT_FALSE(vk.mPipelineCacheDirty.load());
    vk.SavePipelineCache(true); // nothing changed: nothing written
    EXPECT_EQ(vk.GetCacheSaves(), 1u);
}

// Work for the workers comes from two places, the ids passed in and the list file in the home
// folder. Both are merged, built on two threads and then taken over by Use without building again.
TEST_F(VulkanBackendTest, PrebuildWorkersBuildTheListAheadAndDrawingTakesTheirPrograms) {
    KorvaneTest::ScopedEnv threads("PORT_SHADER_THREADS", "2");
    // A list of an earlier run: the shade program drawn with depth.
    mHome.Write("vulkan_pipelines.txt", [] {
        // State 0x31 is one sample with a depth attachment, test on and write off.
        char line[64];
        std::snprintf(line, sizeof line, "%016llx %016llx 31\n", static_cast<unsigned long long>(kShadeId0),
                      static_cast<unsigned long long>(kNoCustom));
        return std::string(line);
    }());
    TestVk& vk = Start();
    // With nothing queued the progress reads as complete, so a caller that waits for 1.0 does not
    // hang.
    EXPECT_EQ(vk.GetPrebuildProgress(), 1.0f);
    // The filter is set before the workers start because it is part of what a program is built
    // for; a later change would make their results unusable.
    vk.SetTextureFilter(0);
    KorvaneTest::LogCapture log;
    // The texel program is passed twice but counted once. With the shade program from the list
    // that makes the two in the log line.
    ASSERT_TRUE(vk.PrebuildShadersAsync({{kTexelId0, kNoCustom}, {kTexelId0, kNoCustom}}));
    vk.WaitForPrebuildWorkers();
    EXPECT_TRUE(log.HasLine("info", "Vulkan warm-up: 2 programs, 2 built ahead, ")) << log.Text();
    EXPECT_EQ(vk.GetPrebuildProgress(), 1.0f);
    // The listed program's 0x30 and 0x31 both become 0x31 with one sample.
    EXPECT_EQ(vk.GetPipelinesCreated(), 1u);
    Use(kTexelId0);
    Use(kShadeId0);
    const Orro::ShaderProgram* shade = vk.LookupShader(kShadeId0, kNoCustom);
    EXPECT_EQ(vk.GetPipelineCount(shade), 1u);
    Frame();
    DrawTo(Target(8, 8), 8, 8);
    // Test on and write off gives the prebuilt state 0x31. Another depth mode could need a new
    // pipeline and break the count below.
    vk.SetDepthTestAndMask(true, false);
    Draw(Quad(-1, -1, 1, 1, 0, {1, 0, 0}));
    EXPECT_EQ(vk.GetPipelinesCreated(), 1u) << "drawing found the prebuilt pipeline";
    vk.EndFrame();
}

// The texture filter is compiled into the shader, so a prebuilt program is taken over only if it
// was built for the filter now set.
TEST_F(VulkanBackendTest, APrebuiltProgramMadeForAnotherFilterIsBuiltAgain) {
    KorvaneTest::ScopedEnv threads("PORT_SHADER_THREADS", "1");
    TestVk& vk = Start();
    vk.SetTextureFilter(0);
    ASSERT_TRUE(vk.PrebuildShadersAsync({{kTexelId0, kNoCustom}}));
    vk.WaitForPrebuildWorkers();
    // The filter changes between the prebuild and Use, so the worker's result no longer fits.
    vk.SetTextureFilter(1);
    Use(kTexelId0);
    const auto* program = reinterpret_cast<Orro::VulkanProgram*>(vk.LookupShader(kTexelId0, kNoCustom));
    ASSERT_NE(program, nullptr);
    // A threePoint of 0 belongs to filter 1; the program prebuilt under filter 0 must not be the
    // one in the table.
    EXPECT_EQ(program->built.threePoint, 0u);
    // Switched off: the interpreter builds the list itself.
    KorvaneTest::ScopedEnv off("PORT_VK_NO_PREBUILD", "1");
    EXPECT_FALSE(vk.PrebuildShadersAsync({{kShadeId0, kNoCustom}}));
}

// The list in the archive names states to build ahead, whatever sample count they were recorded
// with. Comment lines and lines that do not parse are passed over.
TEST_F(VulkanBackendTest, TheArchiveListIsRememberedWithItsSampleBitsCleared) {
    KorvaneTest::ScopedEnv threads("PORT_SHADER_THREADS", "1");
    char text[256];
    // 0x14 loses its sample count of 4 and becomes 0x10. 0x11 has one sample and is kept both as
    // 0x10, already there, and as 0x11, so two states remain.
    std::snprintf(text, sizeof text, "# a comment\n%016llx %016llx 14\nnot a line\n%016llx %016llx 11\n",
                  static_cast<unsigned long long>(kShadeId0), static_cast<unsigned long long>(kNoCustom),
                  static_cast<unsigned long long>(kShadeId0), static_cast<unsigned long long>(kNoCustom));
    TestVk& vk = Start({{"port/vulkan_pipeline_warmup.txt", text}});
    // No ids are passed in: the archive list alone is enough work for the workers to start.
    ASSERT_TRUE(vk.PrebuildShadersAsync({}));
    vk.WaitForPrebuildWorkers();
    EXPECT_EQ(vk.mProgramKeys.at({kShadeId0, kNoCustom}), (std::vector<std::uint32_t>{0x10, 0x11}));
    EXPECT_TRUE(vk.mSeenPipelines.empty()) << "the archive list is no record of drawn pipelines";
    EXPECT_EQ(vk.GetPrebuildProgress(), 1.0f) << "nothing of it belongs to the start-up part";
    // 0x10 takes the current sample count, here 1, and so becomes 0x11 as well.
    EXPECT_EQ(vk.GetPipelinesCreated(), 1u) << "0x10 and 0x11 are one pipeline with one sample";
}

// ---- rules without a device ---------------------------------------------------------------------

class TestCore : public Orro::VulkanBackendCore {
  public:
    // These tests touch just the lists, keys and program table, so a null argument is enough. The
    // using lines below open protected members to them.
    TestCore() : Orro::VulkanBackendCore(nullptr) {}
    using Orro::VulkanBackendCore::mDynamicDepthState;
    using Orro::VulkanBackendCore::mPipelineListPath;
    using Orro::VulkanBackendCore::mPrebuildSamples;
    using Orro::VulkanBackendCore::mProgramKeys;
    using Orro::VulkanBackendCore::mSeenPipelines;
};

TEST(VulkanPipelineRules, ListEntriesAreRememberedNormalisedAndSingleSampledTwice) {
    TestCore core;
    // Recording marks the pipeline as seen and remembers its state. A single-sample state such as
    // 0x11 is stored both without a count (0x10) and as it is.
    core.RecordPipelineKey(1, 0xFFFFFFFE12345678ull, 0x11);
    core.RememberPipelineKey(1, 0xFFFFFFFE12345678ull, 0x10); // no duplicate
    // Normalising drops bits 33 to 63 when all of them are set, which leaves the low 33 bits:
    // 0xFFFFFFFE12345678 becomes 0x12345678.
    const auto& states = core.mProgramKeys.at({1, 0x12345678ull & 0x1FFFFFFFFull});
    EXPECT_EQ(states, (std::vector<std::uint32_t>{0x10, 0x11}));
    // Remembering alone adds no seen entry, so the count stays at the one that was recorded.
    EXPECT_EQ(core.mSeenPipelines.size(), 1u);
    // Bit 33 is clear here, so the upper bits are not all ones and the id stays as it is.
    EXPECT_EQ(Orro::NormalizeListId1(0xFFFFFFFDFFFFFFFFull), 0xFFFFFFFDFFFFFFFFull);
    // Bit 32 is below the dropped range and survives.
    EXPECT_EQ(Orro::NormalizeListId1(0xFFFFFFFF00000001ull), 0x100000001ull);
}

// A full disk or a kill leaves half a line at the list's end: it is not read as an entry (here its
// state would read as 1, not 0x11), and the next entry is not glued onto it.
TEST(VulkanPipelineRules, ATornListLineIsSkippedAndNotGluedOnto) {
    KorvaneTest::TempDir dir;
    TestCore core;
    // Three lines: a sound entry, one that does not parse, and a last one with no newline. The
    // missing newline is what marks the last as torn.
    core.mPipelineListPath = dir.Write("vulkan_pipelines.txt", "0000000000000001 0000000000000002 11\n"
                                                               "zz\n"
                                                               "0000000000000003 0000000000000004 1")
                                 .string();
    core.ReadPipelineList();
    EXPECT_EQ(core.mSeenPipelines.size(), 1u) << "the torn last entry is not one";
    EXPECT_EQ(core.mSeenPipelines.count({1, 2, 0x11}), 1u);
    core.AppendPipelineListLine(3, 4, 0x11);
    // The half line is gone and the whole entry stands in its place. The line "zz" is ignored when
    // reading but left in the file.
    EXPECT_EQ(ReadText(dir / "vulkan_pipelines.txt"),
              "0000000000000001 0000000000000002 11\nzz\n0000000000000003 0000000000000004 11\n");
}

// A list path that holds no list is said, neither read nor waited on, and never written. A link into
// a missing folder is no list yet, and no line can be added through it.
TEST(VulkanPipelineRules, AListThatIsNoListIsIgnored) {
    // 16 MiB, the size that the over-bound list is made against.
    constexpr std::uint64_t kBound = 16ull << 20;
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        KorvaneTest::TempDir dir;
        const std::filesystem::path path = dir / "vulkan_pipelines.txt";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        TestCore core;
        core.mPipelineListPath = path.string();
        KorvaneTest::LogCapture log;
        core.ReadPipelineList();
        EXPECT_EQ(log.HasLine("warning", "Vulkan: the pipeline list " + path.string() + " "),
                  kind != KorvaneTest::Hostile::DanglingLink)
            << log.Text();
        core.AppendPipelineListLine(1, 2, 0x11);
        // Appending must change nothing at the path: no line added to an oversized file, and no
        // target created behind a dangling link.
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
    }
}

TEST(VulkanPipelineRules, WarmupKeysTakeTheCurrentSamplesAndDepthMode) {
    TestCore core;
    core.mPrebuildSamples = 2;
    // 0x30 has no sample count and takes the current 2, giving 0x32. 0x31 and 0x72 keep theirs,
    // and 0x34 is dropped because 4 is neither 1 nor the current count.
    EXPECT_EQ(core.MakeWarmupKeys({0x30, 0x31, 0x34, 0x72}), (std::vector<std::uint32_t>{0x32, 0x31, 0x72}));
    core.mDynamicDepthState = true;
    // With dynamic depth state the test and write bits fall away: 0x30 becomes 0x12 and 0x31
    // becomes 0x11. 0x70 also ends as 0x12 and is not repeated.
    EXPECT_EQ(core.MakeWarmupKeys({0x30, 0x31, 0x70}), (std::vector<std::uint32_t>{0x12, 0x11}));
}

// A set variable is held between 1 and 32, and text that is no number gives 1. Unset, the count is
// half the processors, held between 2 and 6: 5 gives 2, 12 gives 6, and 16 still gives 6.
TEST(VulkanPipelineRules, WorkerCounts) {
    struct Case {
        const char* env;
        unsigned cpus;
        std::uint32_t workers;
    };
    for (const Case c :
         {Case{"0", 8, 1}, Case{"1", 8, 1}, Case{"3", 8, 3}, Case{"100", 8, 32}, Case{"x", 8, 1},
          Case{nullptr, 4, 2}, Case{nullptr, 5, 2}, Case{nullptr, 6, 3}, Case{nullptr, 8, 4},
          Case{nullptr, 12, 6}, Case{nullptr, 16, 6}, Case{nullptr, 1, 2}}) {
        EXPECT_EQ(Orro::PrebuildWorkerCount(c.env, c.cpus), c.workers)
            << (c.env ? c.env : "unset") << " " << c.cpus;
    }
}

TEST(VulkanPipelineRules, CacheFileChecks) {
    VkPhysicalDeviceProperties device{};
    // The vendor id needs more than two bytes, so a check that read just the low half would be
    // noticed.
    device.vendorID = 0x10005;
    device.deviceID = 7;
    for (int i = 0; i < VK_UUID_SIZE; ++i) {
        device.pipelineCacheUUID[i] = static_cast<std::uint8_t>(i);
    }
    // Laid out as Vulkan's version-one cache header, little-endian: length at byte 0, version at
    // 4, vendor at 8, device at 12 and UUID at 16 to 31. The other 16 bytes stand for the driver's
    // own data.
    std::vector<std::uint8_t> header(48, 0);
    header[0] = 32;
    header[4] = 1;
    // 0x10005 is stored as the bytes 05 00 01 00, so bytes 8 and 10 are the ones set.
    header[8] = 0x05;
    header[10] = 0x01;
    header[12] = 7;
    for (int i = 0; i < VK_UUID_SIZE; ++i) {
        header[16 + i] = static_cast<std::uint8_t>(i);
    }
    EXPECT_STREQ(Orro::CheckPipelineCacheData(header, device).status, "matches this driver");
    EXPECT_TRUE(Orro::CheckPipelineCacheData(header, device).keep);
    EXPECT_STREQ(Orro::CheckPipelineCacheData({}, device).status, "none");
    EXPECT_STREQ(Orro::CheckPipelineCacheData(std::vector<std::uint8_t>(31, 0), device).status,
                 "unreadable (started empty)");
    // One flipped bit in the version, the vendor, the device or the last UUID byte must be enough
    // to refuse the file.
    for (const int byte : {4, 8, 12, 31}) {
        std::vector<std::uint8_t> other = header;
        other[static_cast<std::size_t>(byte)] ^= 0x40;
        EXPECT_STREQ(Orro::CheckPipelineCacheData(other, device).status,
                     "from another driver or device (started empty)")
            << byte;
    }
}

TEST(VulkanPipelineRules, ProgramTableHash) {
    // For a pair (a, b) with s = a + b the hash is s(s + 1) / 2 + b, so the order of the two ids
    // matters.
    const Orro::VulkanProgramHash hash;
    EXPECT_EQ(hash({0, 0}), 0u);
    EXPECT_EQ(hash({1, 2}), 2u + 6u); // s = 3: 3 x 4 / 2
    // s = 2^32: s(s + 1) wraps to 2^32 before it is halved.
    EXPECT_EQ(hash({1ull << 32, 0}), 1ull << 31);
}

} // namespace
