/*
 * Checks the loading steps that archives share, using an in-memory MapArchive whose entries come
 * from a map, so no files are needed. Loading takes the game version from the "version" entry,
 * lets manifest.json replace it, and then compares the result with the versions the manager
 * accepts; a refused archive is closed again. A test that restricts the versions must therefore
 * call OnlyValid before Loaded. The later tests cover the entry table, masks and loading by hash.
 */
#include "MapArchive.h"

#include "kit/resource/archive/ArchiveManager.h"
#include "kit/utils/Crc64.h"
#include "support/FakeResourceManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using KorvaneTest::MapArchive;

namespace {

// The first byte gives the byte order, 1 for big-endian and 0 for little-endian, and the next four
// hold the number: 2A is 42. The length must be passed because the data contains zero bytes, where
// a plain literal would be cut short.
const std::string kVersion42Big("\x01\x00\x00\x00\x2A", 5);
const std::string kVersion42Little("\x00\x2A\x00\x00\x00", 5);
const std::string kVersion8("\x00\x08\x00\x00\x00", 5);

class ArchiveTest : public ::testing::Test {
  protected:
    // Returns the archive whether or not loading succeeded, so callers check IsLoaded themselves.
    // The archive is not added to the manager, which matters for loading by hash.
    std::shared_ptr<MapArchive> Loaded(std::map<std::string, std::string> entries) {
        auto archive = std::make_shared<MapArchive>("test.vek", mManager, std::move(entries));
        archive->Load();
        return archive;
    }
    // Init without paths adds no archive and just sets the accepted versions. Until this is
    // called, a version such as 42 is accepted.
    void OnlyValid(std::unordered_set<std::uint32_t> versions) { mManager->Archives->Init({}, versions); }

    std::shared_ptr<KorvaneTest::FakeResourceManager> mManager = KorvaneTest::FakeResourceManager::Create();
    KorvaneTest::LogCapture mLog;
};

} // namespace

// 0xFFFFFFFF is the value for "no version", and rank -1 holds until a manager adds the archive.
// Without a manifest its fields stay empty or zero; the defaults such as "Unknown" appear just
// when a manifest is read.
TEST_F(ArchiveTest, WithoutDescriptorsIsLoadedWithoutGameVersion) {
    const auto archive = Loaded({{"a.png", "x"}});
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_EQ(archive->GetGameVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(archive->GetRank(), -1);
    const Kit::ArchiveManifest& manifest = archive->GetManifest();
    EXPECT_EQ(manifest.name, "");
    EXPECT_EQ(manifest.author, "");
    EXPECT_EQ(manifest.code_version, 0);
    EXPECT_EQ(manifest.game_version, 0u);
    EXPECT_EQ(archive->Closes, 0);
}

// The third entry shows that bytes after the fifth are ignored.
TEST_F(ArchiveTest, VersionEntryInEitherByteOrder) {
    for (const std::string& entry : {kVersion42Big, kVersion42Little, kVersion42Little + "trailing"}) {
        const auto archive = Loaded({{"version", entry}});
        EXPECT_TRUE(archive->IsLoaded());
        EXPECT_TRUE(archive->HasGameVersion());
        EXPECT_EQ(archive->GetGameVersion(), 42u);
    }
}

// Three bytes cannot hold the order byte and a four-byte number, so the archive is treated as
// having no version. It still loads, as no list of accepted versions is set.
TEST_F(ArchiveTest, ShortVersionEntryCountsAsNone) {
    const auto archive = Loaded({{"version", std::string("\x00\x2A\x00", 3)}});
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    EXPECT_TRUE(mLog.HasLine("warning", "has a version entry of 3 bytes")) << mLog.Text();
}

TEST_F(ArchiveTest, InvalidVersionClosesTheArchive) {
    OnlyValid({7});
    const auto archive = Loaded({{"version", kVersion8}});
    EXPECT_FALSE(archive->IsLoaded());
    // The archive was already open when its version was judged, so a refusal has to close it, and
    // does so once.
    EXPECT_EQ(archive->Closes, 1);
    EXPECT_TRUE(mLog.HasLine("warning", "Attempting to load Archive \"test.vek\" with invalid version 8"))
        << mLog.Text();
}

// Only the name is given; the other fields fall back to their defaults. The default game version
// is the value for "no version", which is why HasGameVersion stays false.
TEST_F(ArchiveTest, ManifestDefaults) {
    const auto archive = Loaded({{"manifest.json", R"({"name": "Pack"})"}});
    EXPECT_TRUE(archive->IsLoaded());
    EXPECT_FALSE(archive->HasGameVersion());
    const Kit::ArchiveManifest& m = archive->GetManifest();
    EXPECT_EQ(m.name, "Pack");
    EXPECT_EQ(m.icon, "");
    EXPECT_EQ(m.author, "Unknown");
    EXPECT_EQ(m.version, "1.0");
    EXPECT_EQ(m.website, "");
    EXPECT_EQ(m.description, "No description provided.");
    EXPECT_EQ(m.license, "All rights reserved");
    EXPECT_EQ(m.code_version, 1);
    EXPECT_EQ(m.game_version, 0xFFFFFFFFu);
    EXPECT_TRUE(m.binaries.empty());
    EXPECT_TRUE(m.dependencies.empty());
}

TEST_F(ArchiveTest, ManifestFieldsAreRead) {
    const auto archive = Loaded({{"manifest.json", R"({"name": "Pack", "author": "Me", "code_version": 3.7,
        "binaries": {"linux": "a.so"}, "dependencies": ["base"], "public_key": "k", "unknown": 1})"}});
    const Kit::ArchiveManifest& m = archive->GetManifest();
    EXPECT_EQ(m.author, "Me");
    // A fraction is cut off, not rounded: 3.7 becomes 3.
    EXPECT_EQ(m.code_version, 3);
    EXPECT_EQ(m.binaries.at("linux"), "a.so");
    EXPECT_EQ(m.dependencies, std::vector<std::string>{"base"});
    EXPECT_EQ(m.public_key, "k");
}

TEST_F(ArchiveTest, ManifestGameVersionReplacesTheVersionEntry) {
    OnlyValid({7});
    // The verdict is taken on the manifest's value.
    const auto accepted =
        Loaded({{"version", kVersion8}, {"manifest.json", R"({"name": "P", "game_version": 7})"}});
    // Judged on the version entry's 8, this archive would have been refused, since just 7 is
    // accepted.
    EXPECT_TRUE(accepted->IsLoaded());
    EXPECT_EQ(accepted->GetGameVersion(), 7u);

    const auto refused = Loaded({{"manifest.json", R"({"name": "P", "game_version": 9})"}});
    EXPECT_FALSE(refused->IsLoaded());
    // A refused archive keeps the version it was refused for, here 9.
    EXPECT_TRUE(refused->HasGameVersion());

    // 4294967295 and -1 count as absent, so the version entry's 8 stands.
    for (const char* absent :
         {R"({"name": "P", "game_version": 4294967295})", R"({"name": "P", "game_version": -1})"}) {
        const auto archive = Loaded({{"version", kVersion8}, {"manifest.json", absent}});
        EXPECT_EQ(archive->GetGameVersion(), 8u);
        EXPECT_FALSE(archive->IsLoaded());
    }
}

TEST_F(ArchiveTest, BrokenManifestIsLoggedAndLoadingGoesOn) {
    // The missing name stops the reading before the other fields. The author stays empty, without
    // even its default, and the game version 3 is not taken over.
    const auto noName = Loaded({{"manifest.json", R"({"author": "A", "game_version": 3})"}});
    EXPECT_TRUE(noName->IsLoaded());
    EXPECT_FALSE(noName->HasGameVersion());
    EXPECT_EQ(noName->GetManifest().author, "");
    EXPECT_TRUE(mLog.HasLine("error", "manifest.json of archive \"test.vek\"")) << mLog.Text();

    // Fields read before the failure keep their new values.
    const auto wrongType = Loaded({{"manifest.json", R"({"name": "N", "author": "A", "version": 2})"}});
    EXPECT_TRUE(wrongType->IsLoaded());
    EXPECT_EQ(wrongType->GetManifest().name, "N");
    EXPECT_EQ(wrongType->GetManifest().author, "A");
    // The number 2 is no string, so reading stops at this field. It keeps its initial empty value
    // and does not receive the default "1.0".
    EXPECT_EQ(wrongType->GetManifest().version, "");

    // Text that is no JSON, JSON that is not an object, and an object followed by a comment: none
    // of them keeps the archive from loading.
    for (const char* text : {"not json", "[1]", R"({"name": "N"} /* comment */)"}) {
        EXPECT_TRUE(Loaded({{"manifest.json", text}})->IsLoaded()) << text;
    }

    // Floating-point numbers that the fields cannot hold are values of the wrong kind.
    for (const char* text : {R"({"name": "N", "code_version": 1e10})", R"({"name": "N", "game_version": 5e9})",
                             R"({"name": "N", "game_version": -1.0})"}) {
        SCOPED_TRACE(text);
        // A new capture for each text, so that a line logged in an earlier round cannot satisfy
        // the check. Note that -1.0 is an error here, while the integer -1 above counts as absent.
        KorvaneTest::LogCapture log;
        const auto archive = Loaded({{"manifest.json", text}});
        EXPECT_TRUE(archive->IsLoaded());
        EXPECT_FALSE(archive->HasGameVersion());
        EXPECT_TRUE(log.HasLine("error", "does not fit an integer field")) << log.Text();
    }
}

TEST_F(ArchiveTest, FailedOpenIsNotLoaded) {
    auto archive = std::make_shared<MapArchive>("x", mManager, std::map<std::string, std::string>{});
    archive->Opens = false;
    archive->Load();
    EXPECT_FALSE(archive->IsLoaded());
    // Load calls Close even when opening failed, so an archive's Close must cope with a
    // half-opened state.
    EXPECT_EQ(archive->Closes, 1);

    auto loaded = Loaded({});
    loaded->Unload();
    EXPECT_FALSE(loaded->IsLoaded());
    EXPECT_EQ(loaded->Closes, 1);
}

// Without a manager nothing can vouch for version 8, so it is refused, whereas a manager with no
// list set accepts it.
TEST_F(ArchiveTest, WithoutResourceManagerNoVersionIsValid) {
    auto archive = std::make_shared<MapArchive>("x", nullptr,
                                                std::map<std::string, std::string>{{"version", kVersion8}});
    archive->Load();
    EXPECT_FALSE(archive->IsLoaded());
    EXPECT_EQ(archive->LoadFile(Kit::Crc64String("version")), nullptr);
}

TEST_F(ArchiveTest, EntryTableAndMasks) {
    const auto archive = Loaded({{"textures/a.png", "a"}, {"textures/b.PNG", "b"}, {"fonts/c.otf", "c"}});
    EXPECT_TRUE(archive->HasFile("textures/a.png"));
    EXPECT_TRUE(archive->HasFile(Kit::Crc64String("fonts/c.otf")));
    // Paths are compared in their exact case. The same holds for masks, so "*.png" below leaves
    // out b.PNG.
    EXPECT_FALSE(archive->HasFile("Textures/a.png"));
    EXPECT_EQ(archive->ListFiles()->size(), 3u);
    // Without a mask both calls return the same shared table, so a caller that changed it would
    // change the archive's index.
    EXPECT_EQ(archive->ListFiles(), archive->ListFiles());

    const auto png = archive->ListFiles("*.png");
    ASSERT_EQ(png->size(), 1u);
    EXPECT_EQ(png->at(Kit::Crc64String("textures/a.png")), "textures/a.png");
    // An empty mask matches just an empty path. None exists until IndexFile("") adds one, after
    // which the count is 1.
    EXPECT_TRUE(archive->ListFiles("")->empty());
    archive->IndexFile("");
    EXPECT_EQ(archive->ListFiles("")->size(), 1u);

    // Equality looks at the path alone: the right-hand archive has no entries and no manager, yet
    // it is equal.
    EXPECT_TRUE(*archive == MapArchive("test.vek", nullptr, {}));
    EXPECT_FALSE(*archive == MapArchive("other.vek", nullptr, {}));
}

TEST_F(ArchiveTest, LoadByHashGoesThroughTheRegisteredPath) {
    const auto archive = Loaded({{"a/b.bin", "bytes"}});
    const std::uint64_t hash = Kit::Crc64String("a/b.bin");
    // Holding the file is not enough. The hash is turned into a path by the manager, which has not
    // been told of this archive.
    EXPECT_EQ(archive->LoadFile(hash), nullptr);
    // Now the manager can name the path, and the archive loads the file by it.
    mManager->Archives->RegisterFile(hash, "a/b.bin", archive);
    const auto file = archive->LoadFile(hash);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::string(file->Buffer->begin(), file->Buffer->end()), "bytes");
}

TEST(ArchiveLifetime, LogsItsDestruction) {
    KorvaneTest::LogCapture log;
    { MapArchive archive("gone.vek", nullptr, {}); }
    EXPECT_TRUE(log.HasLine("trace", "destruct archive: gone.vek"));
}
