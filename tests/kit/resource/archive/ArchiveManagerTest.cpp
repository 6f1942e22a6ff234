#include "ArchiveFixture.h"
#include "MapArchive.h"

#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/archive/FolderArchive.h"
#include "kit/resource/archive/VekArchive.h"
#include "kit/utils/Crc64.h"
#include "support/ZipBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

using KorvaneTest::Bytes;
using KorvaneTest::Content;

namespace {

// Listings are compared without regard to their order, so both sides of a comparison pass through
// here. The by-value parameter leaves the caller's list as it was.
std::vector<std::string> Sorted(std::vector<std::string> items) {
    std::sort(items.begin(), items.end());
    return items;
}

// The listing must not be null, as it is dereferenced unchecked. Passing it on copies it, so the
// shared list itself is not reordered.
std::vector<std::string> Sorted(const std::shared_ptr<std::vector<std::string>>& items) {
    return Sorted(*items);
}

class ArchiveManagerTest : public KorvaneTest::ArchiveFixture {
  protected:
    // Creates the parent folders first, so a name such as "packs/deep/b.zip" needs no preparation.
    // The returned string is spelled like (mDir / name).string(), the form the tests give to Init
    // and RemoveArchive.
    std::string Zip(const std::string& name, const KorvaneTest::ZipEntries& entries) {
        const fs::path path = mDir / name;
        fs::create_directories(path.parent_path());
        KorvaneTest::WriteZip(path, entries);
        return path.string();
    }
    // Discovery reports absolute paths, so expected values must be made absolute before they are
    // compared.
    std::string Abs(const std::string& rel) const { return fs::absolute(mDir / rel).string(); }

    // Refers into an object owned by mFake. That is sound because the base class member is built
    // before this reference and destroyed after it.
    Kit::ArchiveManager& mManager = *mFake->Archives;
};

} // namespace

// X.ZIP and d.Mpq show that extensions match in either case, and deep/b.zip that subfolders are
// walked. The .tesh and .Mpq files are empty yet still found, so discovery goes by the name and
// not by the content.
TEST_F(ArchiveManagerTest, DiscoveryWalksFoldersForArchiveExtensions) {
    Zip("packs/a.vek", {{"a", "a"}});
    Zip("packs/deep/b.zip", {{"b", "b"}});
    Zip("packs/X.ZIP", {{"x", "x"}});
    mDir.Write("packs/c.tesh", "");
    mDir.Write("packs/d.Mpq", "");
    mDir.Write("packs/loose.png", "");
    mDir.Write("packs/readme.txt", "");
    mDir.Write("loose/textures/a.png", "");
    mDir.Write("single.txt", "");

    // Five inputs give seven results: five archives from packs, one entry each for loose and
    // single.txt, and none for the empty string or the absent path, which are logged instead.
    const std::vector<std::string> found = Kit::ArchiveManager::GetArchiveListInPaths(
        {(mDir / "packs").string(), "", (mDir / "loose").string(), (mDir / "single.txt").string(),
         (mDir / "absent").string()});

    // Results follow the order of the inputs, so the last two belong to loose and single.txt.
    // Within one folder the walk has no fixed order, hence the sorted comparison of the rest.
    const std::vector<std::string> packs(found.begin(), found.end() - 2);
    EXPECT_EQ(Sorted(packs), Sorted({Abs("packs/a.vek"), Abs("packs/deep/b.zip"), Abs("packs/X.ZIP"),
                                     Abs("packs/c.tesh"), Abs("packs/d.Mpq")}));
    // A folder without archives is itself an archive of loose files; a file given directly is taken as it is.
    EXPECT_EQ(found[found.size() - 2], Abs("loose"));
    EXPECT_EQ(found.back(), Abs("single.txt"));
    EXPECT_TRUE(mLog.HasLine("warning", "No archive path supplied"));
    EXPECT_TRUE(mLog.HasLine("warning", "The archive at path " + Abs("absent") + " does not exist"));
}

TEST_F(ArchiveManagerTest, InitAddsInOrderAndTheLastArchiveWins) {
    Zip("1-base.zip", {{"shared.txt", "base"}, {"base-only.txt", "b"}});
    Zip("2-patch.vek", {{"shared.txt", "patch"}, {"textures/a.png", "png"}});
    mManager.Init({(mDir / "1-base.zip").string(), (mDir / "2-patch.vek").string()});
    ASSERT_TRUE(mManager.IsInitialized());

    const auto archives = mManager.GetArchives();
    ASSERT_EQ(archives->size(), 2u);
    // Ranks count from zero in the order the paths were given to Init.
    EXPECT_EQ((*archives)[0]->GetRank(), 0);
    EXPECT_EQ((*archives)[1]->GetRank(), 1);

    EXPECT_EQ(Content(mManager.LoadFile("shared.txt")), "patch");
    // A hash must lead to the same winning entry as the path it was made from.
    EXPECT_EQ(Content(mManager.LoadFile(Kit::Crc64String("shared.txt"))), "patch");
    EXPECT_EQ(Content(mManager.LoadFile("base-only.txt")), "b");
    EXPECT_EQ(mManager.GetArchiveFromFile("shared.txt"), (*archives)[1]);
    // base-only.txt exists just in the first archive, giving 0, while shared.txt is in both and
    // reports the winner's 1. A path that no archive holds gives -1.
    EXPECT_EQ(mManager.GetArchiveRank(Kit::ResourceKey(std::string("base-only.txt"))), 0);
    EXPECT_EQ(mManager.GetArchiveRank(Kit::ResourceKey(Kit::Crc64String("shared.txt"))), 1);
    EXPECT_EQ(mManager.GetArchiveRank(Kit::ResourceKey(std::string("nothing"))), -1);
    // Four entries give three paths, because shared.txt is listed once. For the manager an empty
    // mask means everything, unlike Archive::ListFiles, where it matches just an empty path.
    EXPECT_EQ(Sorted(mManager.ListFiles("")), Sorted({"base-only.txt", "shared.txt", "textures/a.png"}));
    EXPECT_EQ(std::string(mManager.HashToCString(Kit::Crc64String("textures/a.png"))), "textures/a.png");
}

// Init adds to what AddArchive has already registered and does not start afresh. The built-in
// archive therefore keeps rank 0, and the configured folder gets rank 1 and overrides it.
TEST_F(ArchiveManagerTest, ArchiveAddedFirstIsOverriddenByConfiguredOnes) {
    const std::string image = Zip("image.zip", {{"shaders/a.glsl", "built-in"}});
    const std::vector<char> bytes = KorvaneTest::ReadBytes(image);
    auto builtIn = std::make_shared<Kit::VekArchive>("builtin", bytes.data(), bytes.size(), mFake);
    // Must come before AddArchive, since the manager turns away archives that are not loaded.
    builtIn->Load();
    ASSERT_EQ(mManager.AddArchive(builtIn), builtIn);
    EXPECT_EQ(builtIn->GetRank(), 0);

    mDir.Write("mods/shaders/a.glsl", "modded");
    mManager.Init({(mDir / "mods").string()});
    EXPECT_EQ(Content(mManager.LoadFile("shaders/a.glsl")), "modded");
    EXPECT_EQ(mManager.GetArchiveRank(Kit::ResourceKey(std::string("shaders/a.glsl"))), 1);
    // The cast succeeds just for a folder archive, which proves that the mods folder itself,
    // holding no packs, was added as one.
    EXPECT_NE(std::dynamic_pointer_cast<Kit::FolderArchive>(mManager.GetArchiveFromFile("shaders/a.glsl")),
              nullptr);
}

// Once a folder holds at least one archive, the loose files beside the archives are ignored: packs
// yields two archives, and loose.txt cannot be found.
TEST_F(ArchiveManagerTest, FolderWithArchivesServesOnlyTheArchives) {
    Zip("packs/a.vek", {{"a.txt", "a"}});
    Zip("packs/b.zip", {{"b.txt", "b"}});
    mDir.Write("packs/loose.txt", "loose");
    mManager.Init({(mDir / "packs").string()});
    EXPECT_EQ(mManager.GetArchives()->size(), 2u);
    EXPECT_TRUE(mManager.HasFile("a.txt"));
    EXPECT_TRUE(mManager.HasFile("b.txt"));
    EXPECT_FALSE(mManager.HasFile("loose.txt"));
}

// An unknown extension is still tried as a vek archive, which works here because pack.tesh has zip
// content. notes.txt does not, so it is skipped with a warning and Init carries on with the rest.
TEST_F(ArchiveManagerTest, UnrecognisedAndUnloadableArchives) {
    Zip("pack.tesh", {{"t.txt", "t"}});
    mDir.Write("notes.txt", "not a zip");
    mManager.Init({(mDir / "pack.tesh").string(), (mDir / "notes.txt").string()});
    EXPECT_TRUE(
        mLog.HasLine("warning", "File extension \".tesh\" not recognized, trying to create an vek archive."));
    EXPECT_EQ(Content(mManager.LoadFile("t.txt")), "t");
    EXPECT_TRUE(mLog.HasLine("warning", "Attempting to add unloaded Archive at " +
                                            (mDir / "notes.txt").string() + " to Archive Manager"))
        << mLog.Text();
    EXPECT_EQ(mManager.GetArchives()->size(), 1u);

    // A fresh manager is needed because mManager already holds pack.tesh. When nothing at all
    // could be added, Init leaves the manager uninitialized.
    auto nothing = KorvaneTest::FakeResourceManager::Create();
    nothing->Archives->Init({(mDir / "notes.txt").string()});
    EXPECT_FALSE(nothing->Archives->IsInitialized());
}

TEST_F(ArchiveManagerTest, GameVersionsAreChecked) {
    // The leading 0 marks little-endian order, and 07 00 00 00 then reads as 7. The explicit
    // length of 5 is required, since a string built from the bare literal would end at its first
    // zero byte.
    Zip("versioned.zip", {{"version", std::string("\x00\x07\x00\x00\x00", 5)}});
    Zip("plain.zip", {{"p.txt", "p"}});
    mManager.Init({(mDir / "versioned.zip").string(), (mDir / "plain.zip").string()}, {7});
    EXPECT_EQ(mManager.GetArchives()->size(), 1u);
    EXPECT_EQ(mManager.GetGameVersions(), std::vector<std::uint32_t>{7});
    EXPECT_TRUE(mManager.HasFile("version"));
    EXPECT_FALSE(mManager.HasFile("p.txt"));
    // Giving a list of versions also shuts out archives that carry none. plain.zip reports
    // 4294967295, the value for "no version", and that is not in {7}.
    EXPECT_TRUE(mLog.HasLine("warning", "with invalid Game Version 4294967295 to Archive Manager"))
        << mLog.Text();
    EXPECT_TRUE(mManager.IsGameVersionValid(7));
    EXPECT_FALSE(mManager.IsGameVersionValid(8));
    mManager.PushGameVersion(3);
    // A pushed version goes to the end of the list, so {7} becomes {7, 3}.
    EXPECT_EQ(mManager.GetGameVersions(), (std::vector<std::uint32_t>{7, 3}));
}

TEST_F(ArchiveManagerTest, DirectoriesAndMetaBases) {
    Zip("a.zip",
        {{"textures/a.png", "a"}, {"textures/ui/b.png", "b"}, {"top.txt", "t"}, {"fonts/x.otf.meta", "{}"}});
    mManager.Init({(mDir / "a.zip").string()});
    // Folders are derived from the file paths: top.txt contributes none, and "textures/ui" counts
    // separately from "textures". In "tex*" the star also matches across a slash.
    EXPECT_EQ(Sorted(mManager.ListDirectories("*")), Sorted({"fonts", "textures", "textures/ui"}));
    EXPECT_EQ(Sorted(mManager.ListDirectories("tex*")), Sorted({"textures", "textures/ui"}));

    // An entry ending in .meta registers the name without that suffix as well. fonts/x.otf can
    // then be resolved from its hash, although no archive holds such a file and HasFile denies it.
    const std::uint64_t base = Kit::Crc64String("fonts/x.otf");
    ASSERT_NE(mManager.HashToString(base), nullptr);
    EXPECT_EQ(*mManager.HashToString(base), "fonts/x.otf");
    EXPECT_FALSE(mManager.HasFile("fonts/x.otf"));
    EXPECT_TRUE(mManager.HasFile("fonts/x.otf.meta"));

    // The first list selects and the second excludes.
    EXPECT_EQ(Sorted(mManager.ListFiles({"textures/*"}, {"*.meta"})),
              Sorted({"textures/a.png", "textures/ui/b.png"}));
    // The name derived from the .meta entry is listed too, so a listed path is not necessarily one
    // that HasFile confirms.
    EXPECT_EQ(Sorted(mManager.ListFiles({"fonts/*"}, {})), Sorted({"fonts/x.otf", "fonts/x.otf.meta"}));
    // An empty first list selects everything. Of the five known names, the two .png files and the
    // .meta entry drop out, which leaves two.
    EXPECT_EQ(Sorted(mManager.ListFiles({}, {"*.png", "*.meta"})), Sorted({"fonts/x.otf", "top.txt"}));
}

// Failed lookups must not insert into the tables. If one did, the closing count would exceed 1.
TEST_F(ArchiveManagerTest, UnknownLookupsChangeNothing) {
    Zip("a.zip", {{"a.txt", "a"}});
    mManager.Init({(mDir / "a.zip").string()});
    const std::uint64_t unknown = Kit::Crc64String("unknown");
    EXPECT_EQ(mManager.LoadFile(unknown), nullptr);
    EXPECT_FALSE(mManager.HasFile(unknown));
    EXPECT_EQ(mManager.HashToString(unknown), nullptr);
    EXPECT_EQ(mManager.HashToCString(unknown), nullptr);
    EXPECT_EQ(mManager.LoadFile(""), nullptr);
    // Paths are case-sensitive: "A.txt" is not the indexed "a.txt".
    EXPECT_EQ(mManager.GetArchiveFromFile("A.txt"), nullptr);
    EXPECT_EQ(mManager.ListFiles("")->size(), 1u);
}

TEST_F(ArchiveManagerTest, RemovingReloadsTheRest) {
    Zip("1.zip", {{"one/a.txt", "1"}});
    Zip("2.zip", {{"two/b.txt", "2"}, {"one/a.txt", "2"}});
    Zip("3.zip", {{"three/c.txt", "3"}});
    mManager.Init({(mDir / "1.zip").string(), (mDir / "2.zip").string(), (mDir / "3.zip").string()});
    EXPECT_FALSE(mManager.RemoveArchive((mDir / "missing.zip").string()));
    EXPECT_EQ(mManager.GetArchives()->size(), 3u);

    // 2.zip had overridden one/a.txt, so the tables must be rebuilt from the remaining archives
    // and not merely trimmed. 1.zip then serves that path again, folder "two" disappears, and
    // 3.zip moves from rank 2 to rank 1.
    ASSERT_TRUE(mManager.RemoveArchive((mDir / "2.zip").string()));
    const auto archives = mManager.GetArchives();
    ASSERT_EQ(archives->size(), 2u);
    EXPECT_EQ((*archives)[0]->GetRank(), 0);
    EXPECT_EQ((*archives)[1]->GetRank(), 1);
    EXPECT_EQ((*archives)[1]->GetPath(), (mDir / "3.zip").string());
    EXPECT_EQ(Sorted(mManager.ListDirectories("*")), Sorted({"one", "three"}));
    EXPECT_EQ(Content(mManager.LoadFile("one/a.txt")), "1");
    EXPECT_FALSE(mManager.HasFile("two/b.txt"));

    ASSERT_TRUE(mManager.RemoveArchive((*archives)[0]));
    // The list fetched above is a snapshot and still holds both archives after the removal. Index
    // 1 is therefore still 3.zip, now at rank 0.
    EXPECT_EQ((*archives)[1]->GetRank(), 0);
    EXPECT_FALSE(mManager.RemoveArchive(std::shared_ptr<Kit::Archive>()));

    // The snapshot also brings back 1.zip, which was removed a moment ago.
    mManager.SetArchives(archives);
    EXPECT_EQ(Content(mManager.LoadFile("one/a.txt")), "1");
    // A null list stands for no archives. The manager afterwards returns an empty list, not a null
    // one.
    mManager.SetArchives(nullptr);
    EXPECT_TRUE(mManager.GetArchives()->empty());
    EXPECT_TRUE(mManager.ListFiles("")->empty());
}

TEST_F(ArchiveManagerTest, WrittenFilesAreServedByTheirArchive) {
    Zip("first.zip", {{"a.txt", "zip"}});
    mDir.Write("mods/a.txt", "folder");
    mManager.Init({(mDir / "first.zip").string(), (mDir / "mods").string()});
    const auto archives = mManager.GetArchives();
    EXPECT_EQ(Content(mManager.LoadFile("a.txt")), "folder");

    // Written last, the zip serves the path again.
    ASSERT_TRUE(mManager.WriteFile((*archives)[0], "a.txt", {'n', 'e', 'w'}));
    EXPECT_EQ(Content(mManager.LoadFile("a.txt")), "new");
    // The file can be found straight after the write, without reloading the archive. The write
    // does not register its folder, so the directory listing below stays empty.
    ASSERT_TRUE(mManager.WriteFile((*archives)[1], "sub/new.txt", {'x'}));
    EXPECT_EQ(Content(mManager.LoadFile("sub/new.txt")), "x");
    EXPECT_TRUE(mManager.ListDirectories("sub")->empty());

    EXPECT_FALSE(mManager.WriteFile(nullptr, "b.txt", {'b'}));
    // From mods this path would land directly in mDir, which is why that place is checked as well
    // as the index.
    EXPECT_FALSE(mManager.WriteFile((*archives)[1], "../escape.txt", {'e'}));
    EXPECT_FALSE(mManager.HasFile("../escape.txt"));
    EXPECT_FALSE(fs::exists(mDir / "escape.txt"));
}

TEST(ArchiveManagerLifetime, EmptiesItselfOnDestruction) {
    KorvaneTest::LogCapture log;
    auto archive = std::make_shared<KorvaneTest::MapArchive>("kept", nullptr,
                                                             std::map<std::string, std::string>{{"a", "a"}});
    archive->Load();
    {
        // The inner block ends the manager's life before the checks below it. A null resource
        // manager is accepted here.
        Kit::ArchiveManager manager(nullptr);
        EXPECT_EQ(manager.GetName(), "ArchiveManager");
        ASSERT_EQ(manager.AddArchive(archive), archive);
        // The local pointer is one owner, and the manager holds the other two for this archive
        // with a single file.
        EXPECT_EQ(archive.use_count(), 3);
    }
    EXPECT_TRUE(log.HasLine("trace", "destruct archive manager"));
    // Every table let go of the archive.
    EXPECT_EQ(archive.use_count(), 1);
}
