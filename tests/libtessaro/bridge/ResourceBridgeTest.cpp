/*
 * Checks the C resource functions against a real resource manager built over small in-memory style
 * archives. A test describes its files, StartBridge starts the manager and hands it to the bridge,
 * and the calls are then made directly or through the C helpers. Results are compared with the
 * manager's own cache and with the captured log. Work that goes to the thread pool has to be
 * drained before its effect is checked, and the bridge is emptied when the fixture goes.
 */
#include "ResourceBridgeCalls.h"

#include "kit/utils/Crc64.h"
#include "libtessaro/bridge/resourcebridge.h"
#include "support/ResourceManagerFixture.h"

#include <gtest/gtest.h>

#include <cstring>

using KorvaneTest::ArchiveFiles;
using KorvaneTest::TestFile;
using KorvaneTest::TestTextureFile;

namespace {

constexpr const char kMissingTexture[] = "Given texture path is a non-existent resource";

// A version entry: byte order 0 (little endian), then the 32-bit version.
std::string VersionEntry(std::uint32_t version) {
    // The entry is five bytes long: for version 0x11 it holds 00 11 00 00 00, lowest byte first
    // whatever the host's own byte order.
    std::string entry(1, '\0');
    for (int i = 0; i < 4; ++i) {
        entry += static_cast<char>(version >> (8 * i));
    }
    return entry;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after the last hit, so overlapping hits would count too.
    // Log messages do not overlap themselves, so here the result is the number of times the
    // message was written.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ResourceBridgeTest : public KorvaneTest::ResourceManagerFixture {
  protected:
    // Takes the manager out of the bridge before the base fixture is torn down, so the bridge does
    // not keep it for the next test.
    ~ResourceBridgeTest() override { ResourceBridgeSetResourceManager(nullptr); }

    // The manager has to exist before it is handed over, so Start runs first. A second call, or
    // one after CreateManager, gives the bridge whatever mManager holds by then.
    void StartBridge(const std::vector<ArchiveFiles>& archives) {
        Start(archives);
        ResourceBridgeSetResourceManager(mManager);
    }
    // Waits for the pool's queued work, so that checks on the cache or on dirty flags after it do
    // not race with the workers.
    void Drain() { mPool->GetThreadPool()->Wait(); }
};

TEST_F(ResourceBridgeTest, AnswersTheFixedDefaultsWithoutAManager) {
    ASSERT_EQ(ResourceBridgeGetResourceManager(), nullptr);
    BridgeAnswers answers{};
    AskAboutPath("a.test", &answers);
    EXPECT_FALSE(answers.initialized);
    EXPECT_EQ(answers.emptyPathCrc, 0xFFFFFFFFFFFFFFFFULL);
    EXPECT_EQ(answers.nameByCrc, nullptr);
    EXPECT_EQ(answers.sizeByName, 0U);
    EXPECT_EQ(answers.sizeByCrc, 0U);
    EXPECT_FALSE(answers.customByName);
    EXPECT_FALSE(answers.customByCrc);
    EXPECT_EQ(answers.dataByName, nullptr);
    EXPECT_EQ(answers.dataByCrc, nullptr);
    EXPECT_EQ(answers.versionCount, 0U);
    EXPECT_FALSE(answers.hasVersion);
    // These calls return nothing, so the check is simply that they come back without a manager
    // behind them.
    ChangeEverything("a.test", "*");
    EXPECT_EQ(ResourceLoadByName("a.test"), nullptr);
    EXPECT_EQ(ResourceLoadByCrc(1), nullptr);

    const TextureSize byName = ReadTextureByName("t.tex");
    EXPECT_EQ(byName.width, 0xFFFF);
    EXPECT_EQ(byName.height, 0xFFFF);
    EXPECT_EQ(byName.imageSize, SIZE_MAX);
    EXPECT_EQ(ReadTextureByCrc("t.tex").width, 0xFFFF);
    // Three texture queries by name and three by hash each log the message once, which makes 6.
    EXPECT_EQ(Count(mLog.Text(), kMissingTexture), 6U) << mLog.Text();
}

TEST_F(ResourceBridgeTest, TellsWhetherTheHeldManagerIsInitialised) {
    CreateManager();
    ResourceBridgeSetResourceManager(mManager);
    EXPECT_EQ(ResourceBridgeGetResourceManager(), mManager);
    // Holding a manager is not enough for a yes: this one was created but has no archives yet.
    EXPECT_FALSE(ResourceIsManagerInitialized());
    EXPECT_EQ(ResourceGetSizeByName("a.test"), 0U) << "no archives yet";

    StartBridge({{{"a.test", TestFile("A")}}});
    EXPECT_TRUE(ResourceIsManagerInitialized());
}

TEST_F(ResourceBridgeTest, QueriesByNameAndByCrcReadTheManagersResources) {
    StartBridge({{{"a.test", TestFile("payload")}, {"custom.test", TestFile("c", true)}}});
    BridgeAnswers answers{};
    AskAboutPath("a.test", &answers);
    EXPECT_TRUE(answers.initialized);
    EXPECT_STREQ(answers.nameByCrc, "a.test");
    EXPECT_EQ(answers.sizeByName, 7U);
    EXPECT_EQ(answers.sizeByCrc, 7U);
    EXPECT_FALSE(answers.customByName);
    ASSERT_NE(answers.dataByName, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(answers.dataByName), 7), "payload");
    EXPECT_NE(answers.dataByCrc, nullptr);
    EXPECT_NE(answers.dataByCrc, answers.dataByName) << "a path and its hash are separate entries";
    EXPECT_TRUE(ResourceGetIsCustomByName("custom.test"));
    EXPECT_TRUE(ResourceGetIsCustomByCrc(ResourceGetCrcByName("custom.test")));

    // Both sides are the same object: a load through the bridge returns the manager's cached
    // entry, not a second copy.
    EXPECT_EQ(ResourceLoadByName("a.test"), mManager->GetCachedResourceByPath("a.test"));
    EXPECT_EQ(ResourceGetCrcByName("a.test"), Kit::Crc64String("a.test"));
    EXPECT_EQ(ResourceGetNameByCrc(12345), nullptr);
    EXPECT_EQ(ResourceGetDataByName("missing.test"), nullptr);
}

TEST_F(ResourceBridgeTest, ReadsTextureSizesAndLogsOnceForAMissingTexture) {
    StartBridge({{{"t.tex", TestTextureFile(32, 16, 512)}, {"a.test", TestFile("A")}}});
    const TextureSize byName = ReadTextureByName("t.tex");
    EXPECT_EQ(byName.width, 32);
    EXPECT_EQ(byName.height, 16);
    EXPECT_EQ(byName.imageSize, 512U);
    const TextureSize byCrc = ReadTextureByCrc("t.tex");
    EXPECT_EQ(byCrc.width, 32);
    EXPECT_EQ(byCrc.height, 16);
    EXPECT_EQ(byCrc.imageSize, 512U);

    EXPECT_EQ(ResourceGetTexWidthByName("missing.tex"), 0xFFFF);
    // Six good reads came before and log nothing, so the single line belongs to the missing
    // texture. The count is taken here, ahead of the read of the wrong resource type below.
    EXPECT_EQ(Count(mLog.Text(), kMissingTexture), 1U) << mLog.Text();
    EXPECT_TRUE(mLog.HasLine("error", kMissingTexture));
    EXPECT_TRUE(mLog.Contains("ResourceGetTexWidthByName")) << "the line names the function";

    // Another type of resource has no texture fields to read.
    const TextureSize other = ReadTextureByName("a.test");
    EXPECT_EQ(other.width, 0xFFFF);
    EXPECT_EQ(other.imageSize, SIZE_MAX);
}

TEST_F(ResourceBridgeTest, CopiesWhatFitsOfTheGameVersionsAndCountsThemAll) {
    StartBridge({{{"version", VersionEntry(0x11)}}, {{"version", VersionEntry(0x22)}}});
    std::uint32_t versions[4] = {0, 0, 0, 0};
    // Four bytes hold one version, so only 0x11 is copied, yet the returned count is still 2. A
    // caller can thus tell from the count that its buffer was too small.
    EXPECT_EQ(CopyGameVersions(versions, 4), 2U);
    EXPECT_EQ(versions[0], 0x11U);
    EXPECT_EQ(versions[1], 0U) << "nothing past the buffer";
    EXPECT_EQ(CopyGameVersions(versions, sizeof(versions)), 2U);
    EXPECT_EQ(versions[1], 0x22U);
    EXPECT_TRUE(ResourceHasGameVersion(0x22));
    EXPECT_FALSE(ResourceHasGameVersion(0x33));
}

TEST_F(ResourceBridgeTest, DirtyLoadsFirstAndUnloadDropsTheDefaultEntry) {
    StartBridge({{{"a.test", TestFile("A")}, {"b.test", TestFile("B")}}});
    // Nothing has loaded a.test yet, so the entry found in the cache below was put there by the
    // dirty call itself.
    ResourceDirtyByName("a.test");
    const auto entry = mManager->CheckCacheByPath("a.test");
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<Kit::IResource>>(entry));
    EXPECT_TRUE(std::get<std::shared_ptr<Kit::IResource>>(entry)->IsDirty());

    ASSERT_NE(mManager->LoadResourceByPath("b.test"), nullptr);
    ResourceUnloadByCrc(12345);
    EXPECT_NE(mManager->GetCachedResourceByPath("b.test"), nullptr) << "an unknown hash unloads nothing";
    // The entry was loaded by path but is dropped by hash, so the bridge has to get from the hash
    // back to the path's entry.
    ResourceUnloadByCrc(ResourceGetCrcByName("b.test"));
    EXPECT_EQ(mManager->GetCachedResourceByPath("b.test"), nullptr);
}

TEST_F(ResourceBridgeTest, DirectoryOperationsWorkByMask) {
    StartBridge(
        {{{"data/a.test", TestFile("A")}, {"data/b.test", TestFile("B")}, {"c.test", TestFile("C")}}});
    ResourceLoadDirectory("data/*");
    // Keeping this pointer lets the test look at the dirty flag of the same object that was
    // loaded, whatever the cache does later. No drain is needed before it, because the plain
    // directory load has finished when it returns.
    const auto a = mManager->GetCachedResourceByPath("data/a.test");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(mManager->GetCachedResourceByPath("data/b.test"), nullptr);
    EXPECT_EQ(mManager->GetCachedResourceByPath("c.test"), nullptr);

    ResourceDirtyDirectory("data/*");
    Drain();
    EXPECT_TRUE(a->IsDirty());
    ResourceUnloadDirectory("data/*");
    // After the unload the cache check gives the error side of its variant, not a null resource.
    EXPECT_TRUE(std::holds_alternative<Kit::ResourceLoadError>(mManager->CheckCacheByPath("data/a.test")));

    ResourceLoadDirectoryAsync("*");
    // The asynchronous load may return before its files are in the cache, so the pool has to
    // finish first.
    Drain();
    EXPECT_NE(mManager->GetCachedResourceByPath("c.test"), nullptr);
}

TEST_F(ResourceBridgeTest, ExceptionsOfALoadDoNotLeaveTheBridge) {
    // The content "throw" makes the test factory raise an exception, which must end at the bridge:
    // pointers come back null, sizes 0 and texture widths 0xFFFF, just as for a missing file.
    StartBridge({{{"bad.test", TestFile("throw")}}});
    EXPECT_EQ(ResourceLoadByName("bad.test"), nullptr);
    EXPECT_EQ(ResourceGetSizeByName("bad.test"), 0U);
    EXPECT_EQ(ResourceGetTexWidthByName("bad.test"), 0xFFFF);
    ResourceLoadDirectory("*");
    // Each failure is logged at the entry point the game's code called.
    for (const char* entry : {"ResourceLoadByName", "ResourceGetSizeByName", "ResourceLoadDirectory"}) {
        EXPECT_TRUE(mLog.HasLine("error", std::string(entry) + " failed: test factory refuses bad.test"))
            << entry << "\n"
            << mLog.Text();
        EXPECT_TRUE(mLog.Contains("|src/libtessaro/bridge/resourcebridge.cpp:"));
        // The entry point's name must stand twice in the line, once as the logged function and
        // once in the message, so a log call moved into a shared helper would fail here unless it
        // passes the caller's name on.
        EXPECT_TRUE(mLog.Contains(std::string("|") + entry + "|" + entry + " failed: ")) << entry;
    }
}

} // namespace
