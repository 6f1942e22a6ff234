#include "kit/utils/filesystemtools/AtomicFile.h"
#include "kit/utils/filesystemtools/Directory.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(CreateDirectory, MakesEveryMissingParent) {
    KorvaneTest::TempDir dir;
    EXPECT_TRUE(Kit::CreateDirectory((dir / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(Kit::CreateDirectory((dir / "a/b").string()));

    KorvaneTest::LogCapture log;
    dir.Write("file", "x");
    EXPECT_FALSE(Kit::CreateDirectory((dir / "file/sub").string()));
    EXPECT_TRUE(log.HasLine("error", "Failed to create directory " + (dir / "file/sub").string() + ": "));
}

TEST(WriteFileAtomically, ReplacesWholeAndKeepsPermissions) {
    KorvaneTest::TempDir dir;
    const std::string path = (dir / "data.bin").string();
    ASSERT_TRUE(Kit::WriteFileAtomically(path, "first", 5));
    EXPECT_EQ(dir.Read("data.bin"), "first");

    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Kit::WriteFileAtomically(path, "second!", 7));
    EXPECT_EQ(dir.Read("data.bin"), "second!");
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(Kit::WriteFileAtomically(path, nullptr, 0));
    EXPECT_EQ(fs::file_size(path), 0u);
    // Only the target is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(WriteFileAtomically, FailsWithoutTouchingTheTarget) {
    KorvaneTest::TempDir dir;
    std::string error;
    EXPECT_FALSE(Kit::WriteFileAtomically((dir / "missing/data.bin").string(), "x", 1, &error));
    EXPECT_NE(error.find("missing/data.bin"), std::string::npos) << error;

    // A folder in the target's place cannot be replaced by a file.
    fs::create_directories(dir / "folder/inner");
    EXPECT_FALSE(Kit::WriteFileAtomically((dir / "folder").string(), "x", 1, &error));
    EXPECT_TRUE(fs::is_directory(dir / "folder/inner"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}
