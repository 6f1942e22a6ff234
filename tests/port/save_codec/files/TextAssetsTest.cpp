/*
 * Checks the lookup of text assets: a file in the data folder wins over the built-in entry of that
 * name, and a source string tells which one was read. The fixture hands a resource manager with
 * the built-in entries to the bridge and points KIT_HOME at a temporary folder, so a test adds a
 * disk copy by writing into mHome. Tests look names up through ReadAsset, which does each lookup
 * twice, with and without a source.
 */
#include "port/save_codec/TextAssets.h"

#include "libtessaro/bridge/resourcebridge.h"

#include "support/HostilePaths.h"
#include "support/ResourceManagerFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

class TextAssetsTest : public KorvaneTest::ResourceManagerFixture {
  protected:
    // The body of this destructor runs before the members and the base fixture are destroyed, so
    // the bridge keeps no manager of a finished test.
    ~TextAssetsTest() override { ResourceBridgeSetResourceManager(nullptr); }

    void SetUp() override {
        // The length 12 counts the inner NUL, the 0xFF and the literal's closing NUL. Without it
        // the string would end after the line break and the test would not show that bytes come
        // through unchanged.
        Start({{{"fonts/pop_subset.ttf", "archived font"},
                {"translation/port.csv", std::string("id,text\r\n\0\xFF", 12)},
                {"translation/en.csv", "archived table"}},
               {{"fonts/unifont_subset.hex", "0041:00"}}});
        ResourceBridgeSetResourceManager(mManager);
    }

    std::string AppPath(const std::string& name) const { return mHome.Path().string() + "/" + name; }

    KorvaneTest::TempDir mHome;
    // Must be declared after mHome, whose path it uses. Destruction runs the other way round, so
    // the variable's scope ends before the folder goes.
    KorvaneTest::ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
};

struct Read {
    bool found;
    std::string text;
    std::string source;
};

Read ReadAsset(const std::string& name) {
    // The word "untouched" shows whether the output was written: a failed lookup must leave it
    // there, while the source is still filled in.
    Read read{false, "untouched", ""};
    read.found = Port::ReadTextAsset(name, read.text, &read.source);
    std::string again = "untouched";
    EXPECT_EQ(Port::ReadTextAsset(name, again), read.found) << name << ": without a source";
    EXPECT_EQ(again, read.text) << name;
    return read;
}

TEST_F(TextAssetsTest, ADiskCopyWinsThenTheArchiveByTheExactName) {
    // An empty disk file is a copy like any other. It wins and gives empty text, not the archived
    // font.
    mHome.Write("fonts/pop_subset.ttf", "");
    std::filesystem::create_directories(mHome / "translation/en.csv");
    // Nor is a FIFO waited on: the built-in copy is taken at once.
    std::filesystem::create_directories(mHome / "fonts");
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::Fifo, mHome / "fonts/unifont_subset.hex", 0);
    struct Case {
        std::string name;
        Read expected;
    };
    // Names are neither normalised nor matched without regard to case. When nothing is found the
    // source is "./" and the name, so "./translation/port.csv" is reported as
    // "././translation/port.csv".
    const std::vector<Case> cases = {
        {"fonts/pop_subset.ttf", {true, "", AppPath("fonts/pop_subset.ttf")}},
        {"translation/port.csv",
         {true, std::string("id,text\r\n\0\xFF", 12), "translation/port.csv (built in)"}},
        {"fonts/unifont_subset.hex", {true, "0041:00", "fonts/unifont_subset.hex (built in)"}},
        // A folder of the name is no copy of the file.
        {"translation/en.csv", {true, "archived table", "translation/en.csv (built in)"}},
        {"translation/xx.csv", {false, "untouched", "./translation/xx.csv"}},
        {"./translation/port.csv", {false, "untouched", "././translation/port.csv"}},
        {"Translation/Port.csv", {false, "untouched", "./Translation/Port.csv"}},
        // The data folder itself is found for an empty name, and is no file either.
        {"", {false, "untouched", AppPath("")}},
    };
    for (const Case& c : cases) {
        const Read read = ReadAsset(c.name);
        EXPECT_EQ(read.found, c.expected.found) << c.name;
        EXPECT_EQ(read.text, c.expected.text) << c.name;
        EXPECT_EQ(read.source, c.expected.source) << c.name;
    }
}

TEST_F(TextAssetsTest, ReadsAfreshAndFindsOnlyDiskFilesWithoutResources) {
    mHome.Write("translation/port.csv", "first");
    EXPECT_EQ(ReadAsset("translation/port.csv").text, "first");
    // The second text must be seen at once, so a lookup may not keep what an earlier one read.
    mHome.Write("translation/port.csv", "second");
    EXPECT_EQ(ReadAsset("translation/port.csv").text, "second");

    // Without a manager the built-in entries are out of reach, but the disk is still searched.
    ResourceBridgeSetResourceManager(nullptr);
    const Read disk = ReadAsset("translation/port.csv");
    EXPECT_TRUE(disk.found);
    EXPECT_EQ(disk.source, AppPath("translation/port.csv"));
    const Read archived = ReadAsset("fonts/pop_subset.ttf");
    EXPECT_FALSE(archived.found);
    EXPECT_EQ(archived.source, "./fonts/pop_subset.ttf");
}

} // namespace
