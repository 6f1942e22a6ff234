/*
 * Loads fonts and GUI textures through the resource manager and checks the objects that come out.
 * The fixture starts a GUI host, which registers both resource types, and then writes test files
 * into the first archive; the manager reads them back through the factory chosen by type. Pictures
 * must arrive as RGBA pixels whatever their channel count, fonts as raw bytes without a resource
 * header. Nothing is uploaded to a graphics card here.
 */
#include "kit/resource/archive/ArchiveManager.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/ResourceManager.h"
#include "kit/window/gui/resource/Font.h"
#include "kit/window/gui/resource/FontFactory.h"
#include "kit/window/gui/resource/GuiTexture.h"
#include "kit/window/gui/resource/GuiTextureFactory.h"

#include "GuiResourcePictures.h"
#include "support/GuiHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using KorvaneTest::GuiHarness;

// An initialised GUI host, which registers both GUI resource types, over an archive that takes files.
struct ResourceFixture {
    // Init has to run before any load, since it registers the factories that Load depends on.
    ResourceFixture() { Harness.Init(); }

    // The file must be added before it is loaded. A failed write ends just this method, and the
    // test goes on with the failure recorded.
    void AddFile(const std::string& path, const std::string& bytes) {
        const std::shared_ptr<Kit::ArchiveManager> archives = Harness.ResourceManager->GetArchiveManager();
        ASSERT_TRUE(archives->WriteFile(archives->GetArchives()->front(), path, KorvaneTest::Bytes(bytes)));
    }

    // Loads as the callers do: with a description naming only the type and the path.
    template <typename T>
    std::shared_ptr<T> Load(const std::string& path, std::uint32_t type) {
        auto initData = std::make_shared<Kit::ResourceInitData>();
        initData->Type = type;
        initData->Identifier = Kit::ResourceIdentifier(path);
        return std::dynamic_pointer_cast<T>(
            Harness.ResourceManager->LoadResourceByPath(path, false, initData));
    }

    GuiHarness Harness;
};

} // namespace

TEST(GuiResources, BothTypesAreRegisteredUnderTheirFourCharacterCodes) {
    ResourceFixture fixture;
    const std::shared_ptr<Kit::ResourceLoader> loader = fixture.Harness.ResourceManager->GetResourceLoader();
    // The codes are the ASCII letters of a short name, highest byte first: 0x46, 0x4F, 0x4E, 0x54
    // spell FONT, and 0x47, 0x54, 0x45, 0x58 spell GTEX.
    EXPECT_EQ(loader->GetResourceType("Font"), 0x464F4E54u);
    EXPECT_EQ(loader->GetResourceType("GuiTexture"), 0x47544558u);
    // The cast checks the class of the factory registered for binary format, version 0; a missing
    // factory would fail as null as well.
    EXPECT_NE(std::dynamic_pointer_cast<Kit::ResourceFactoryBinaryFontV0>(
                  loader->GetFactory(Kit::ResourceFormat::Binary, 0x464F4E54u, 0)),
              nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<Kit::ResourceFactoryBinaryGuiTextureV0>(
                  loader->GetFactory(Kit::ResourceFormat::Binary, 0x47544558u, 0)),
              nullptr);
}

TEST(GuiResources, APngOfAnyChannelCountDecodesToRgba) {
    ResourceFixture fixture;
    const std::vector<std::uint8_t> rgba = KorvaneTest::SmallPicture();
    struct Row {
        int channels;
        // What each channel count keeps of the RGBA picture, back in RGBA.
        std::vector<std::uint8_t> expected;
    };
    // The fourth pixel, 255, 255, 0, 128, shows the differences. Four channels keep it, three give
    // 255, 255, 0, 255, two give 255, 255, 255, 128 and one gives 255 four times. The last pixel
    // keeps its 255s at alpha 0, so colours are not multiplied by alpha.
    const Row rows[] = {
        {4, rgba},
        {3, {255, 0,   0, 255, 0, 255, 0,   255, 0,   0,   255, 255,
             255, 255, 0, 255, 0, 255, 255, 255, 255, 255, 255, 255}},
        {2,
         {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 128, 0, 0, 0, 64, 255, 255, 255, 0}},
        {1, {255, 255, 255, 255, 0, 0, 0, 255, 0,   0,   0,   255,
             255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channels);
        // Grey pictures take the red channel as their level and the alpha where they keep one.
        std::vector<std::uint8_t> pixels;
        // Each step takes one RGBA pixel and writes as many bytes as the channel count, which is
        // the row stride EncodePng assumes.
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            const std::uint8_t all[4] = {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
            if (row.channels >= 3) {
                pixels.insert(pixels.end(), all, all + row.channels);
            } else {
                pixels.push_back(all[0]);
                if (row.channels == 2) {
                    pixels.push_back(all[3]);
                }
            }
        }
        const std::string png = KorvaneTest::EncodePng(pixels, 3, 2, row.channels);
        const std::string path = "textures/launcher/picture" + std::to_string(row.channels) + ".png";
        fixture.AddFile(path, png);

        const auto texture = fixture.Load<Kit::GuiTexture>(path, Kit::kResourceTypeGuiTexture);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width, 3);
        EXPECT_EQ(texture->Height, 2);
        ASSERT_NE(texture->Data, nullptr);
        // The decoded buffer carries no length of its own, so the end is worked out as width *
        // height * 4, here 24 bytes.
        EXPECT_EQ(std::vector<std::uint8_t>(texture->Data.get(), texture->Data.get() + 3 * 2 * 4),
                  row.expected);
        // The size is the encoded file's, not the pixels'.
        EXPECT_EQ(texture->DataSize, png.size());
        // GetPointerSize follows DataSize, so it must not be used as the length of the pixels
        // behind GetRawPointer.
        EXPECT_EQ(texture->GetPointerSize(), png.size());
        EXPECT_EQ(texture->GetRawPointer(), texture->Data.get());
        // Loading only decodes. An id of 0 means that no upload has taken place.
        EXPECT_EQ(texture->TextureId, 0u);
    }
}

TEST(GuiResources, AFileThatIsNoPictureGivesNothingAndOneErrorLine) {
    ResourceFixture fixture;
    fixture.AddFile("textures/launcher/broken.png", "this is no picture at all");
    // The capture starts after the file is written, so it holds the log of the load alone.
    KorvaneTest::LogCapture log;
    EXPECT_EQ(fixture.Load<Kit::GuiTexture>("textures/launcher/broken.png", Kit::kResourceTypeGuiTexture),
              nullptr);
    const std::string text = log.Text();
    const std::string line = "Error loading imgui texture ";
    // This must hold before the second search, which starts one character after the first match
    // and expects to find no other.
    ASSERT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << text;
    EXPECT_TRUE(log.HasLine("error", "Error loading imgui texture unknown image type")) << text;
    EXPECT_TRUE(log.Contains("GuiTextureFactory.cpp")) << text;
}

TEST(GuiResources, AFontIsItsBytesAfterAnyHeader) {
    ResourceFixture fixture;
    using namespace std::string_literals;
    // The s suffix builds the string from the whole literal. Without it the text would end at its
    // first byte, which is zero.
    const std::string glyphs = "\x00\x01\x00\x00 not checked here \0\xff\x7f"s;
    struct Row {
        const char* path;
        std::string file;
        std::string expected;
    };
    // The headed file must lose exactly its header. An empty file still gives a font object, with
    // no bytes in it; it is the overlay's LoadFont that refuses such a font.
    const Row rows[] = {
        {"fonts/plain.ttf", glyphs, glyphs},
        {"fonts/headed.ttf", KorvaneTest::ResourceHeader(Kit::kResourceTypeFont) + glyphs, glyphs},
        {"fonts/empty.ttf", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        fixture.AddFile(row.path, row.file);
        const auto font = fixture.Load<Kit::Font>(row.path, Kit::kResourceTypeFont);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(std::string(font->Data.begin(), font->Data.end()), row.expected);
        EXPECT_EQ(font->GetPointerSize(), row.expected.size());
    }
}
