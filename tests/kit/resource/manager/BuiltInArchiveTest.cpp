#include "support/ResourceManagerFixture.h"

#include "kit/resource/archive/VekArchive.h"
#include "kit/resource/BuiltInArchive.h"
#include "kit/utils/Crc64.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

std::string Text(const std::shared_ptr<Kit::File>& file) {
    return file && file->Buffer ? std::string(file->Buffer->begin(), file->Buffer->end()) : "<none>";
}

class BuiltInArchiveTest : public KorvaneTest::ResourceManagerFixture {
  protected:
    void StartBuiltIn(const nlohmann::json& archivePaths = nlohmann::json::array(),
                      const nlohmann::json& validHashes = nlohmann::json::array()) {
        CreateManager(1);
        Kit::RegisterBuiltInArchive(*mManager);
        mManager->Init({{"archivePaths", archivePaths}, {"validHashes", validHashes}});
    }
    std::shared_ptr<Kit::ArchiveManager> Archives() { return mManager->GetArchiveManager(); }
};

const std::string kPortVersion("\0\0\0\1\0\0", 6);

TEST_F(BuiltInArchiveTest, IsTheFirstArchiveAndServesByPathAndHash) {
    StartBuiltIn();
    const auto archives = Archives()->GetArchives();
    ASSERT_EQ(archives->size(), 1U);
    EXPECT_EQ(archives->front()->GetPath(), "korvane.vek (built in)");
    EXPECT_EQ(archives->front()->GetRank(), 0);
    EXPECT_FALSE(archives->front()->HasGameVersion());
    EXPECT_EQ(Text(Archives()->LoadFile("portVersion")), kPortVersion);
    EXPECT_EQ(Text(Archives()->LoadFile(Kit::Crc64String("portVersion"))), kPortVersion);
}

TEST_F(BuiltInArchiveTest, ListsTheFiveFontEntries) {
    StartBuiltIn();
    std::vector<std::string> fonts = *Archives()->ListFiles("fonts/*");
    std::sort(fonts.begin(), fonts.end());
    EXPECT_EQ(fonts, (std::vector<std::string>{"fonts/LICENSE-pop.txt", "fonts/LICENSE-unifont.txt",
                                               "fonts/pop_subset.ttf", "fonts/unifont_subset.hex",
                                               "fonts/unifont_subset.otf"}));
}

TEST_F(BuiltInArchiveTest, ALaterArchiveHoldingTheSamePathSuppliesIt) {
    mDir.Write("override/portVersion", "mine");
    StartBuiltIn(nlohmann::json::array({(mDir / "override").string()}));
    ASSERT_EQ(Archives()->GetArchives()->size(), 2U);
    EXPECT_EQ(Text(Archives()->LoadFile("portVersion")), "mine");
    EXPECT_EQ(Archives()->GetArchiveRank(std::string("portVersion")), 1);
    EXPECT_NE(Archives()->LoadFile("fonts/pop_subset.ttf"), nullptr);
}

// The list of valid versions reaches the archive manager only after the built-in archive, which
// declares no version, was added.
TEST_F(BuiltInArchiveTest, ValidHashesDoNotShutTheBuiltInArchiveOut) {
    StartBuiltIn(nlohmann::json::array(), nlohmann::json::array({1234}));
    EXPECT_TRUE(mManager->IsInitialized());
    ASSERT_EQ(Archives()->GetArchives()->size(), 1U);
    EXPECT_EQ(Text(Archives()->LoadFile("portVersion")), kPortVersion);
}

TEST_F(BuiltInArchiveTest, IsAPlainDeflatedZipWithItsLengthAfterTheBytes) {
    const std::uint8_t* data = Kit::GetBuiltInArchiveData();
    const std::size_t size = Kit::GetBuiltInArchiveSize();
    ASSERT_GT(size, 22U);
    std::uint64_t stored = 0;
    std::memcpy(&stored, data + size, sizeof(stored));
    EXPECT_EQ(stored, size);
    // No archive comment: the end record closes the bytes.
    EXPECT_EQ(std::memcmp(data + size - 22, "PK\5\6", 4), 0);

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    ASSERT_NE(archive, nullptr) << zip_error_strerror(&error);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    ASSERT_GT(count, 0);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "portVersion");
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat), 0);
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE) << stat.name;
        EXPECT_NE(std::string(stat.name).back(), '/') << "no folder entries";
        EXPECT_EQ(std::string(stat.name).find("manifest.json"), std::string::npos);
    }
    zip_discard(archive);
    zip_error_fini(&error);
}

TEST_F(BuiltInArchiveTest, LauncherPicturesAreEightBitRgbaPngsOfTheirSizes) {
    StartBuiltIn();
    const struct {
        const char* path;
        std::uint32_t width, height;
    } pictures[] = {{"textures/launcher/korvane.png", 256, 256},
                    {"textures/launcher/korvane_badge.png", 1024, 1024},
                    {"textures/launcher/vantix.png", 540, 380}};
    const auto be32 = [](const std::string& bytes, std::size_t at) {
        return static_cast<std::uint32_t>(
            static_cast<std::uint8_t>(bytes[at]) << 24 | static_cast<std::uint8_t>(bytes[at + 1]) << 16 |
            static_cast<std::uint8_t>(bytes[at + 2]) << 8 | static_cast<std::uint8_t>(bytes[at + 3]));
    };
    for (const auto& picture : pictures) {
        const std::string png = Text(Archives()->LoadFile(picture.path));
        ASSERT_GT(png.size(), 33U) << picture.path;
        EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n") << picture.path;
        EXPECT_EQ(png.substr(12, 4), "IHDR") << picture.path;
        EXPECT_EQ(be32(png, 16), picture.width) << picture.path;
        EXPECT_EQ(be32(png, 20), picture.height) << picture.path;
        EXPECT_EQ(png[24], 8) << picture.path << " bit depth";
        EXPECT_EQ(png[25], 6) << picture.path << " colour type RGBA";
    }
}

TEST_F(BuiltInArchiveTest, GlyphFileHasTwoCommentLinesThenFourDigitGlyphs) {
    StartBuiltIn();
    std::istringstream lines(Text(Archives()->LoadFile("fonts/unifont_subset.hex")));
    std::string line;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        EXPECT_EQ(line.front(), '#');
    }
    const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    std::size_t glyphs = 0;
    while (std::getline(lines, line)) {
        const bool wellFormed = (line.size() == 37 || line.size() == 69) && line[4] == ':' &&
                                std::all_of(line.begin(), line.begin() + 4, isHex) &&
                                std::all_of(line.begin() + 5, line.end(), isHex);
        ASSERT_TRUE(wellFormed) << line;
        ++glyphs;
    }
    EXPECT_GT(glyphs, 3000U);
}

} // namespace
