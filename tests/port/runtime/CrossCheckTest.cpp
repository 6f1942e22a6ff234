#include "port/runtime/CrossCheck.h"

#include "port/runtime/GameLibrary.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace KorvaneTest {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::uint64_t sFrame = 0;
std::uint32_t sGameSeed = 0;

class CrossCheck : public ::testing::Test {
  protected:
    CrossCheck() {
        Port::ResetCrossCheckForTests();
        sFrame = 0;
        sGameSeed = 0;
        Port_XcheckSetGameHooks([] { return sFrame; }, [](std::uint32_t seed) { sGameSeed = seed; });
    }
    ~CrossCheck() override { Port::ResetCrossCheckForTests(); }

    TempDir mDir;
    std::filesystem::path mTrace = mDir / "trace.txt";
};

// Reference values of the SplitMix64 finaliser, computed independently.
std::uint32_t Mix(std::uint64_t x) {
    std::uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

TEST_F(CrossCheck, SeedOneDrawsStreamTwoFromCountZeroThenOne) {
    // SplitMix64 of 0 finalises to 0xE220A8397B1DCDAF.
    EXPECT_EQ(Port_XcheckMix(0), 0x7B1DCDAFu);
    ScopedEnv trace("PORT_XCHECK", mTrace.string());
    ScopedEnv seed("PORT_XCHECK_RNG", "1");
    EXPECT_EQ(Port_XcheckRngEnabled(), 1);
    Port_XcheckBattleStart();
    EXPECT_EQ(Random_LibGetSeed(), 174823885u);
    EXPECT_EQ(sGameSeed, Mix((1ull << 32) + 0xFF000000u));
    const std::uint32_t first = Port_XcheckRandom(2, "Battle_Draw", 99);
    const std::uint32_t second = Port_XcheckRandom(2, "Battle_Draw", 99);
    EXPECT_EQ(first, Mix((1ull << 32) ^ (2ull << 40)));
    EXPECT_EQ(second, Mix(((1ull << 32) ^ (2ull << 40)) | 1));
    // Streams beyond 7 keep the game's value.
    EXPECT_EQ(Port_XcheckRandom(8, "Other", 99), 99u);
    EXPECT_EQ(Port_XcheckCreditsRandom(9, 0), 0u);
    EXPECT_EQ(ReadAll(mTrace), "B\nR Battle_Draw 0 0 " + std::to_string(first) + "\nR Battle_Draw 1 0 " +
                                   std::to_string(second) + "\nR Credits_RandomRange_face 0 0 " +
                                   std::to_string(Mix((1ull << 32) ^ (9ull << 40))) + "\n");
}

TEST_F(CrossCheck, WithoutSwitchesTheHooksHandBackTheGamesValues) {
    ScopedEnv trace("PORT_XCHECK", std::nullopt);
    ScopedEnv seed("PORT_XCHECK_RNG", std::nullopt);
    ScopedEnv hit("PORT_XCHECK_HIT", "0");
    EXPECT_EQ(Port_XcheckRngEnabled(), 0);
    EXPECT_EQ(Port_XcheckRandom(2, "x", 1234), 1234u);
    EXPECT_EQ(Port_XcheckHit(55), 55u);
    Port::ResetCrossCheckForTests();
    ScopedEnv hitOn("PORT_XCHECK_HIT", "yes");
    EXPECT_EQ(Port_XcheckHit(55), 0u);
}

TEST_F(CrossCheck, RetraceRecordingsReplaceTheCountsOfEachMiniGame) {
    const auto recording = mDir / "retraces.txt";
    std::ofstream(recording) << "G 80\n2,3 4,1\n5,2\nG 81\n7,1\n";
    ScopedEnv retraces("PORT_RETRACES", recording.string());
    testing::internal::CaptureStderr();
    Port_XcheckFragmentLoad(80);
    EXPECT_EQ(Port_XcheckRetraceValue(0), 2u);
    EXPECT_EQ(Port_XcheckInRetraceWindow(), 1);
    sFrame = 2;
    EXPECT_EQ(Port_XcheckRetraceValue(0), 4u);
    EXPECT_EQ(Port_XcheckRetraceValue(0), 5u);
    sFrame = 6;
    EXPECT_EQ(Port_XcheckInRetraceWindow(), 0);
    // The next mini-game's line ends this one's values.
    EXPECT_EQ(Port_XcheckRetraceValue(9), 9u);
    EXPECT_EQ(Port_XcheckInRetraceWindow(), 0);
    Port_XcheckFragmentLoad(82);
    EXPECT_EQ(Port_XcheckRetraceValue(0), 7u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[xcheck] PORT_RETRACES: recording ran out\n"), std::string::npos) << err;
    EXPECT_NE(err.find("[xcheck] PORT_RETRACES: fragment 82 mapped, the reference's next was 81\n"),
              std::string::npos)
        << err;

    Port::ResetCrossCheckForTests();
    ScopedEnv missing("PORT_RETRACES", (mDir / "none.txt").string());
    testing::internal::CaptureStderr();
    Port_XcheckFragmentLoad(80);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[xcheck] PORT_RETRACES: cannot read " + (mDir / "none.txt").string() + "\n");
    EXPECT_EQ(Port_XcheckRetraceValue(3), 3u);
}

TEST(GameSnapshot, StopsBeforeTheRoomRunsOutAndStaysTerminatedInTheBuffer) {
    char small[100];
    std::memset(small, 'x', sizeof(small));
    const std::size_t length = Snapshot_Write(small, sizeof(small));
    EXPECT_LT(length, sizeof(small));
    EXPECT_EQ(std::strlen(small), length);
    EXPECT_EQ(std::string(small).rfind("\"D_8650C5E4\":0,\"D_8650C4DC\":0", 0), 0u) << small;

    char big[4096];
    const std::string whole(big, Snapshot_Write(big, sizeof(big)));
    EXPECT_EQ(whole.rfind(small, 0), 0u);
    EXPECT_NE(whole.find(",\"D_8650C45C\":[0,0,0,0],\"F53_cut_points\":[0,0,0,0]"), std::string::npos) << whole;
    EXPECT_NE(whole.find(",\"MG_round\":[0,0,0,0,0,0],\"QZ_answer\":0"), std::string::npos) << whole;
    EXPECT_NE(whole.find("\"FRAG\":\""), std::string::npos) << whole;

    // However small the buffer, the text ends inside it.
    for (std::size_t size : {1u, 2u, 63u, 64u, 65u}) {
        char tiny[65];
        EXPECT_LE(Snapshot_Write(tiny, size), size - 1) << size;
        EXPECT_LT(std::strlen(tiny), size) << size;
    }
}

} // namespace
} // namespace KorvaneTest
