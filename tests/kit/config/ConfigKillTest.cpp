#include "kit/config/Config.h"

#include "support/CaseCount.h"
#include "support/KillHarness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Two settings documents of different sizes, so that a mixture of them, or a part of either, is
// neither.
void Fill(Kit::Config& config, int which) {
    config.SetString("Doc.Name", which == 0 ? "first" : "second");
    config.SetString("Doc.Body", std::string(which == 0 ? 3000 : 5000, which == 0 ? 'a' : 'b'));
    config.SetInt("Doc.Which", which);
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process saving the settings file over and over is killed at random moments. After every kill
// the file holds the old document or the new one, whole; a fresh start reads it and saves over
// whatever temporary file the killed save left.
TEST(ConfigKill, KilledSavesLeaveAWholeSettingsFile) {
    KorvaneTest::TempDir dir;
    const std::filesystem::path path = dir / "korvane.cfg.json";
    std::vector<std::string> documents;
    for (int which : {1, 0}) {
        Kit::Config config(path.string(), nullptr);
        Fill(config, which);
        ASSERT_TRUE(config.Save());
        documents.insert(documents.begin(), ReadText(path));
    }

    const int kills = KorvaneTest::CaseCount(250);
    int whole = 0;
    int temporaryLeft = 0;
    const int rounds = KorvaneTest::RunKilledWriters(
        kills, 20261219, 4000,
        [&] {
            Kit::Config config(path.string(), nullptr);
            for (int i = 0;; ++i) {
                Fill(config, i % 2);
                config.Save();
            }
        },
        [&](int round) {
            const int found = KorvaneTest::WhichDocument(path, documents);
            EXPECT_GE(found, 0) << "round " << round << ": the file is missing, empty or mixed";
            if (found < 0) {
                return false;
            }
            ++whole;
            temporaryLeft += std::filesystem::exists(path.string() + ".tmp") ? 1 : 0;
            // The next start: reads the document and saves over a leftover temporary file.
            if (round % 10 == 0) {
                Kit::Config next(path.string(), nullptr);
                EXPECT_EQ(next.GetInt("Doc.Which", -1), found) << "round " << round;
                EXPECT_TRUE(next.Save()) << "round " << round;
                EXPECT_EQ(KorvaneTest::WhichDocument(path, documents), found) << "round " << round;
                EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << "round " << round;
            }
            return true;
        });
    EXPECT_EQ(rounds, kills);
    EXPECT_EQ(whole, kills);
    // Not a requirement, only a sign that kills landed inside saves too.
    std::printf("[kill] %d of %d kills left a temporary file behind\n", temporaryLeft, kills);
}

} // namespace
