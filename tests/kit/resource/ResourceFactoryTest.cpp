/*
 * Feeds the JSON and shader factories hand-built files and descriptions, without going through a
 * loader. A file carries its bytes, a data offset and a reader placed at that offset, while a
 * description gives the type, version and format that a factory checks before it reads. Refusals
 * come back as a null resource with a log message, so the failing cases check both. The last test
 * covers what resources share: the dirty flag and the notice logged when one is destroyed.
 */
#include "support/ResourceFiles.h"

#include "kit/resource/BinaryReader.h"
#include "kit/resource/Json.h"
#include "kit/resource/MemoryStream.h"
#include "kit/resource/ResourceFactory.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/Shader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using KorvaneTest::MakeFile;
using KorvaneTest::ResourceHeader;

namespace {

// A file with the binary reader the loader would attach, from the data offset.
std::shared_ptr<Kit::File> BinaryFile(const std::string& bytes, std::uint64_t dataOffset) {
    auto file = MakeFile(bytes);
    file->DataOffset = dataOffset;
    // The stream is built on the file's own buffer and starts at the data offset, so the header
    // stays in the buffer but is skipped by the reader. The offset must equal the one stored in
    // DataOffset.
    file->Reader =
        std::make_shared<Kit::BinaryReader>(std::make_shared<Kit::MemoryStream>(file->Buffer, dataOffset));
    return file;
}

// Starts from the defaults for the path and sets just the fields that the factories look at. The
// format parameter lets a test ask for a mismatch.
std::shared_ptr<Kit::ResourceInitData> Description(const std::string& path, std::uint32_t type,
                                                   Kit::ResourceFormat format = Kit::ResourceFormat::Binary) {
    auto initData = std::make_shared<Kit::ResourceInitData>(Kit::ResourceInitData::MakeDefault(path));
    initData->Type = type;
    initData->Version = 0;
    initData->Format = format;
    return initData;
}

} // namespace

TEST(ResourceFactory, JsonAfterTheHeaderWithAComment) {
    // The block comment after the value must be accepted by the parser, not reported as trailing
    // garbage.
    const std::string text = "{\"a\": 1} /* trailing note */";
    const std::string bytes = ResourceHeader(Kit::kResourceTypeJson) + text;
    Kit::ResourceFactoryBinaryJsonV0 factory;
    const auto resource = std::dynamic_pointer_cast<Kit::Json>(
        factory.ReadResource(BinaryFile(bytes, 64), Description("a.json", Kit::kResourceTypeJson)));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->Data, nlohmann::json({{"a", 1}}));
    // The size covers the whole buffer including the header, here 64 + 28 = 92, and not just the
    // JSON text.
    EXPECT_EQ(resource->DataSize, 64 + text.size());
    EXPECT_EQ(resource->GetPointerSize(), 64 + text.size());
    // The raw pointer leads to the parsed document held by the resource, not to the source text.
    EXPECT_EQ(resource->GetRawPointer(), &resource->Data);
}

TEST(ResourceFactory, InvalidJsonGivesNoResource) {
    KorvaneTest::LogCapture log;
    Kit::ResourceFactoryBinaryJsonV0 factory;
    // A parse error must not escape as an exception. The caller gets null, and the log names the
    // path from the description.
    EXPECT_EQ(
        factory.ReadResource(BinaryFile("{\"a\": ", 0), Description("broken.json", Kit::kResourceTypeJson)),
        nullptr);
    EXPECT_TRUE(log.Contains("Failed to parse JSON resource broken.json")) << log.Text();
}

TEST(ResourceFactory, ShaderTextKeepsItsZeroByte) {
    Kit::ResourceFactoryBinaryShaderV0 factory;
    // The explicit length 18 keeps the embedded zero: 13 characters of code, the zero and the 4
    // letters of "rest".
    const std::string ended =
        ResourceHeader(Kit::kResourceTypeShader) + std::string("void main(){}\0rest", 18);
    const auto withZero = std::dynamic_pointer_cast<Kit::Shader>(
        factory.ReadResource(BinaryFile(ended, 64), Description("a.glsl", Kit::kResourceTypeShader)));
    ASSERT_NE(withZero, nullptr);
    // Reading stops after the first zero but keeps it, so 13 characters become 14 and "rest" is
    // dropped.
    EXPECT_EQ(withZero->Data, std::string("void main(){}\0", 14));
    EXPECT_EQ(withZero->GetPointerSize(), 14u);

    // With no zero in the data, the text runs to the end of the buffer and nothing is appended.
    const auto plain = std::dynamic_pointer_cast<Kit::Shader>(factory.ReadResource(
        BinaryFile("void main(){}", 0), Description("b.glsl", Kit::kResourceTypeShader)));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Data, "void main(){}");
}

TEST(ResourceFactory, RefusesDescriptionsAndFilesItCannotRead) {
    Kit::ResourceFactoryBinaryJsonV0 json;
    Kit::ResourceFactoryBinaryShaderV0 shader;
    for (Kit::ResourceFactory* factory :
         {static_cast<Kit::ResourceFactory*>(&json), static_cast<Kit::ResourceFactory*>(&shader)}) {
        // A new capture for each factory keeps the messages of the first from satisfying the
        // checks of the second.
        KorvaneTest::LogCapture log;
        // The file itself has a usable reader, so the XML format in the description is the sole
        // reason for the refusal.
        EXPECT_EQ(factory->ReadResource(BinaryFile("{}", 0), Description("x", 1, Kit::ResourceFormat::XML)),
                  nullptr);
        EXPECT_TRUE(log.Contains("resource file format does not match factory format.")) << log.Text();

        // No binary reader, or the binary alternative without a reader in it.
        EXPECT_EQ(factory->ReadResource(MakeFile("{}"), Description("plain.json", Kit::kResourceTypeJson)),
                  nullptr);
        // The variant can hold the binary alternative and still contain a null pointer, so
        // checking which alternative is active is not enough.
        auto emptyReader = MakeFile("{}");
        emptyReader->Reader = std::shared_ptr<Kit::BinaryReader>();
        EXPECT_EQ(factory->ReadResource(emptyReader, Description("plain.json", Kit::kResourceTypeJson)),
                  nullptr);
        // The number is the description's type in decimal. Both factories receive the Json type
        // here, so one text fits both.
        EXPECT_TRUE(log.Contains("Failed to load resource: File has Reader (1246973774 - plain.json)"))
            << log.Text();
    }
}

TEST(Resource, DirtyFlagAndUnloadNotice) {
    // Declared before the resources so that it is still capturing when their destructors log.
    KorvaneTest::LogCapture log;
    {
        // A resource without a description has no name to report, so its destruction must stay
        // silent. That is checked before the described resources below are made.
        Kit::Json bare;
        EXPECT_FALSE(bare.IsDirty());
        bare.Dirty();
        EXPECT_TRUE(bare.IsDirty());
        EXPECT_EQ(bare.GetInitData(), nullptr);
    }
    EXPECT_FALSE(log.Contains("Resource Unloaded")) << log.Text();

    { Kit::Shader described(Description("shaders/a.glsl", Kit::kResourceTypeShader)); }
    {
        // An identifier made from a hash has no path, so the notice prints the number in decimal.
        Kit::Shader byHash(
            std::make_shared<Kit::ResourceInitData>(Kit::ResourceInitData::MakeDefault(std::uint64_t{99})));
    }
    EXPECT_TRUE(log.Contains("Resource Unloaded: shaders/a.glsl\n")) << log.Text();
    EXPECT_TRUE(log.Contains("Resource Unloaded: 99\n")) << log.Text();
}
