/*
 * Drives the shader pair list from text to file and back: the parser on its own, then the warm-up
 * start that reads the list, then the recording that appends to it. The environment variables
 * choose the list's path and switches, so each test sets them before it calls
 * Port_ShaderWarmupBegin. What the start reports is read from captured standard error, and what
 * recording did is read from the file itself. The pairs already known are state shared across
 * calls, which is why a reset stands between tests and wherever a test plays a second run.
 */
#include "port/shader_warmup/ShaderWarmup.h"

#include "support/HostilePaths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;
using Orro::ShaderIdPair;

// Resets on both sides of a test, because a pair known from an earlier test would count as already
// listed and not be written.
class ShaderList : public ::testing::Test {
  protected:
    void SetUp() override { Port::ResetShaderWarmupForTests(); }
    void TearDown() override { Port::ResetShaderWarmupForTests(); }
};

TEST_F(ShaderList, ParseTable) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<ShaderIdPair> pairs;
    };
    // A second word with bits 33 to 63 all set is cut to its low 33 bits: fffffffffffe0001 becomes
    // 1fffe0001. In fffffffdffffffff bit 33 is clear, so the value stays whole; fffffffe00000000
    // would be the first to fold.
    const std::vector<Case> cases = {
        {"comment and empty lines", "#\n\n# 1 2\n", {}},
        {"sign-extended second word folds to 33 bits",
         "0000000001080108 fffffffffffe0001\n",
         {{0x1080108, 0x1FFFE0001}}},
        {"the folded form again is a duplicate", "0000000001080108 fffffffffffe0001\n1080108 1fffe0001\n",
         {{0x1080108, 0x1FFFE0001}}},
        {"just below the fold stays", "1 fffffffdffffffff\n", {{1, 0xFFFFFFFDFFFFFFFF}}},
        {"a third number is ignored, one number is skipped", "a b 7\nc\n", {{0xa, 0xb}}},
        {"blanks, 0x and upper case", "  0X1F\t0xAbC\n", {{0x1f, 0xabc}}},
        {"last line without a newline", "1 2\n3 4", {{1, 2}, {3, 4}}},
        {"order of first appearance", "5 6\n1 2\n5 6\n", {{5, 6}, {1, 2}}},
    };
    for (const Case& c : cases) {
        // The pair 1 2 occurs in two cases, so each case starts from a reset.
        Port::ResetShaderWarmupForTests();
        std::vector<ShaderIdPair> list;
        Port_ParseShaderList(c.text, list);
        EXPECT_EQ(list, c.pairs) << c.name;
    }
}

TEST_F(ShaderList, RecordedProgramsAreAppendedOnceAndReadBackNextRun) {
    TempDir dir;
    ScopedEnv list("PORT_SHADER_LIST", (dir / "shaders.txt").string());
    ScopedEnv trace("PORT_TRACE_SHADERS", "1");
    ScopedEnv off("PORT_NO_SHADER_WARMUP", "1");
    dir.Write("shaders.txt", "1 2\n");

    testing::internal::CaptureStderr();
    Port_ShaderWarmupBegin();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[shader] warm-up: 1 programs (0 shipped, 1 from " + (dir / "shaders.txt").string() + "), off\n");

    // Recording goes on with the warm-up off; a pair a list named is not written again.
    Port_RecordShaderProgram(1, 2);
    // The first call appends the pair with both words padded to 16 digits; the second finds it
    // known and leaves the file as it is.
    Port_RecordShaderProgram(0xfc127e24, 0x1fffe0001);
    Port_RecordShaderProgram(0xfc127e24, 0x1fffe0001);
    EXPECT_EQ(dir.Read("shaders.txt"), "1 2\n00000000fc127e24 00000001fffe0001\n");

    // Stands for a new run: what was known is dropped, and the pairs can come from nowhere but the
    // file.
    Port::ResetShaderWarmupForTests();
    std::vector<ShaderIdPair> again;
    Port_ParseShaderList(dir.Read("shaders.txt"), again);
    EXPECT_EQ(again, (std::vector<ShaderIdPair>{{1, 2}, {0xfc127e24, 0x1fffe0001}}));
}

// A full disk or a kill leaves half a line at the end: it is not read as a program, and the next
// program's line is not glued onto it.
TEST_F(ShaderList, ATornLastLineIsSkippedAndNotGluedOnto) {
    TempDir dir;
    ScopedEnv list("PORT_SHADER_LIST", (dir / "shaders.txt").string());
    ScopedEnv trace("PORT_TRACE_SHADERS", "1");
    ScopedEnv off("PORT_NO_SHADER_WARMUP", "1");
    // The torn line still has two hex words and would pass for the pair fc127e24 1ff, so counting
    // words is not enough to spot it. The start must report 1 program, not 2.
    dir.Write("shaders.txt", "0000000000000001 0000000000000002\n00000000fc127e24 00000001ff");

    testing::internal::CaptureStderr();
    Port_ShaderWarmupBegin();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[shader] warm-up: 1 programs (0 shipped, 1 from " + (dir / "shaders.txt").string() + "), off\n");
    Port_RecordShaderProgram(0xfc127e24, 0x1fffe0001);
    // The fragment is gone from the file, and the whole line stands in its place.
    EXPECT_EQ(dir.Read("shaders.txt"), "0000000000000001 0000000000000002\n00000000fc127e24 00000001fffe0001\n");
}

// A list path that holds no list is said once, then neither read, waited on, nor written. A link
// into a missing folder is no list yet, and nothing can be added through it.
TEST_F(ShaderList, AListThatIsNoListIsIgnoredWithALine) {
    constexpr std::uint64_t kBound = 16u << 20;
    // DanglingLink has no entry because it is expected to bring no complaint. Any other kind added
    // to kHostilePaths needs one here, or at() throws.
    const std::map<KorvaneTest::Hostile, std::string> clauses = {
        {KorvaneTest::Hostile::Fifo, "is not a regular file"},
        {KorvaneTest::Hostile::LinkToDevice, "is not a regular file"},
        {KorvaneTest::Hostile::Folder, "is a folder"},
        {KorvaneTest::Hostile::OverBound, "is 16777217 bytes, larger than the 16777216 it may hold"},
        {KorvaneTest::Hostile::LinkLoop, std::string("cannot be opened (") + std::strerror(ELOOP) + ")"},
        {KorvaneTest::Hostile::Unreadable, std::string("cannot be opened (") + std::strerror(EACCES) + ")"},
    };
    for (const KorvaneTest::Hostile kind : KorvaneTest::kHostilePaths) {
        SCOPED_TRACE(KorvaneTest::HostileName(kind));
        Port::ResetShaderWarmupForTests();
        TempDir dir;
        const std::filesystem::path path = dir / "shaders.txt";
        const KorvaneTest::HostileMade made = KorvaneTest::MakeHostile(kind, path, kBound);
        ScopedEnv list("PORT_SHADER_LIST", path.string());
        ScopedEnv off("PORT_NO_SHADER_WARMUP", "1");
        testing::internal::CaptureStderr();
        Port_ShaderWarmupBegin();
        const std::string said = testing::internal::GetCapturedStderr();
        if (kind == KorvaneTest::Hostile::DanglingLink) {
            EXPECT_EQ(said.find("[shader] the shader list"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "[shader] the shader list " + path.string() + " " + clauses.at(kind) +
                                "; it is neither read nor added to\n");
        }
        Port_RecordShaderProgram(1, 2);
        // Recording must leave the path the kind of thing it was: no file in its place, no bytes
        // added, no target made behind the link.
        EXPECT_EQ(KorvaneTest::HostileFound(path, kBound), KorvaneTest::HostileName(kind));
    }
}

TEST_F(ShaderList, EmptyListSwitchReadsAndWritesNothing) {
    TempDir home;
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    // Set but empty turns the list off, so the shaders.txt in the application folder is not used
    // as a fallback.
    ScopedEnv list("PORT_SHADER_LIST", "");
    home.Write("shaders.txt", "1 2\n");
    Port_ShaderWarmupBegin();
    EXPECT_EQ(Port::ShaderListPath(), "");
    Port_RecordShaderProgram(3, 4);
    EXPECT_EQ(home.Read("shaders.txt"), "1 2\n");
    // Without a window there is nothing to wait for.
    EXPECT_FALSE(Port_ShaderWarmupStep());
}

TEST_F(ShaderList, DefaultListIsInTheApplicationFolder) {
    TempDir home;
    ScopedEnv kitHome("KIT_HOME", home.Path().string());
    ScopedEnv list("PORT_SHADER_LIST", std::nullopt);
    Port_ShaderWarmupBegin();
    Port_RecordShaderProgram(0xA, 0xB);
    // No file was there before, so recording has to create it.
    EXPECT_EQ(home.Read("shaders.txt"), "000000000000000a 000000000000000b\n");
}

} // namespace
