/*
 * Follows a load from raw bytes to a resource and checks what the loader reports at each point
 * where it can stop. A description comes either from the file itself, as a 64-byte binary header
 * or an XML root element, or from a separate JSON document passed in by the caller. The loader
 * completes its identifier from the request, attaches a reader to the file and picks a factory by
 * format, type and version. Failures give null and an error in the log, so most tests check both.
 * The final tests run a loader with no manager.
 */
#include "support/ResourceFiles.h"

#include "kit/resource/archive/FolderArchive.h"
#include "kit/resource/BinaryReader.h"
#include "kit/resource/Json.h"
#include "kit/resource/ResourceLoader.h"
#include "kit/resource/Shader.h"
#include "kit/utils/Crc64.h"
#include "support/FakeResourceManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using KorvaneTest::MakeFile;
using KorvaneTest::ResourceHeader;

namespace {

// The loader belongs to the manager and is held here by reference. Members are initialised in
// declaration order, so mManager has to stay above mLoader.
class ResourceLoaderTest : public ::testing::Test {
  protected:
    std::shared_ptr<KorvaneTest::FakeResourceManager> mManager = KorvaneTest::FakeResourceManager::Create();
    Kit::ResourceLoader& mLoader = *mManager->Loader;
    KorvaneTest::LogCapture mLog;
};

// A factory that records what it was handed.
class RecordingFactory : public Kit::ResourceFactoryBinary {
  public:
    std::shared_ptr<Kit::IResource> ReadResource(std::shared_ptr<Kit::File> file,
                                                 std::shared_ptr<Kit::ResourceInitData> initData) override {
        // The values are copied out during the call because the test cannot otherwise see in what
        // state the loader handed over the file and the description.
        Offset = file->DataOffset;
        Identifier = initData->Identifier;
        // Returning a real resource lets LoadResource succeed whatever the bytes contain.
        return std::make_shared<Kit::Json>(initData);
    }
    // Starts at a value no test expects, since the expected offsets are 0 and 64. A factory that
    // was not called thus cannot pass.
    std::uint64_t Offset = 99;
    Kit::ResourceIdentifier Identifier;
};

// Gives the JSON text the form of a file, which is how the loader takes a separate description.
std::shared_ptr<Kit::File> Description(const std::string& json) {
    return MakeFile(json);
}

} // namespace

TEST_F(ResourceLoaderTest, ShortBinaryFileHasNoDescription) {
    // One byte short of the 64-byte header, the largest size that must still be refused.
    std::shared_ptr<Kit::File> file = MakeFile(std::string(63, 'x'));
    std::shared_ptr<Kit::ResourceInitData> initData;
    EXPECT_EQ(mLoader.LoadResource(Kit::ResourceIdentifier("short.bin"), file, initData), nullptr);
    EXPECT_TRUE(mLog.HasLine("error",
                             "Failed to parse ResourceInitData, buffer size too small. File: short.bin. Got "
                             "63 bytes and needed 64 bytes."))
        << mLog.Text();
    // With no description supplied and none readable from the file, the load stops here and logs a
    // second, more general error.
    EXPECT_TRUE(mLog.HasLine("error", "Failed to load resource: initData is null")) << mLog.Text();

    std::shared_ptr<Kit::File> empty = MakeFile("");
    EXPECT_EQ(mLoader.ReadResourceInitDataLegacy("empty.bin", empty), nullptr);
    EXPECT_TRUE(mLog.Contains("Got 0 bytes")) << mLog.Text();
}

TEST_F(ResourceLoaderTest, BinaryHeaderInEitherByteOrder) {
    const std::string text = "{\"k\": [1, 2]}";
    // Order 0 stores the header fields little-endian and order 1 big-endian. The id
    // 0x0102030405060708 has eight different bytes, so a missing or doubled swap would change it.
    for (const std::uint8_t order : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(order));
        std::shared_ptr<Kit::File> file =
            MakeFile(ResourceHeader(Kit::kResourceTypeJson, 0, order, 0x0102030405060708ULL, true) + text);
        // Passed in empty and filled by the load, so the caller can inspect the description
        // afterwards.
        std::shared_ptr<Kit::ResourceInitData> initData;
        const auto resource = std::dynamic_pointer_cast<Kit::Json>(
            mLoader.LoadResource(Kit::ResourceIdentifier("a.json", 5), file, initData));
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->Data["k"][1], 2);
        ASSERT_NE(initData, nullptr);
        EXPECT_EQ(initData->ByteOrder, static_cast<Kit::Endianness>(order));
        EXPECT_EQ(initData->Type, Kit::kResourceTypeJson);
        EXPECT_EQ(initData->Version, 0);
        EXPECT_EQ(initData->Id, 0x0102030405060708ULL);
        EXPECT_TRUE(initData->IsCustom);
        // The data begins after the header, which is why the factory sees just the JSON text.
        EXPECT_EQ(file->DataOffset, 64u);
        // The description's identifier took the owner of the request.
        EXPECT_EQ(initData->Identifier, Kit::ResourceIdentifier("a.json", 5));
        // Alternative 1 of the reader variant is the binary reader, and alternative 0 is the XML
        // document.
        EXPECT_EQ(file->Reader.index(), 1u);
    }
}

TEST_F(ResourceLoaderTest, XmlIsDescribedButHasNoFactory) {
    std::shared_ptr<Kit::File> file = MakeFile("<Shader Version=\"0\"><Stage/></Shader>");
    std::shared_ptr<Kit::ResourceInitData> initData;
    // The description is read before a factory is looked up. The result is null because no factory
    // is registered for XML shaders, yet initData stays filled.
    EXPECT_EQ(mLoader.LoadResource(Kit::ResourceIdentifier("s.xml"), file, initData), nullptr);
    ASSERT_NE(initData, nullptr);
    EXPECT_EQ(initData->Format, Kit::ResourceFormat::XML);
    // The type comes from the name of the root element, looked up among the registered type names.
    EXPECT_EQ(initData->Type, Kit::kResourceTypeShader);
    EXPECT_EQ(initData->Version, 0);
    EXPECT_TRUE(initData->IsCustom);
    // The XML carries no id, so the default remains.
    EXPECT_EQ(initData->Id, 0xDEADBEEFDEADBEEFULL);
    EXPECT_EQ(file->DataOffset, 0u);
    EXPECT_EQ(file->Reader.index(), 0u);
    EXPECT_NE(std::get<0>(file->Reader), nullptr);
    EXPECT_TRUE(mLog.HasLine("error", "LoadResource failed to find factory for resource s.xml"))
        << mLog.Text();

    // Without a Version attribute the version is 0; an unknown root name gives type 0.
    const auto other = mLoader.ReadResourceInitDataLegacy("o.xml", MakeFile("<Unknown/>"));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Type, 0u);
    EXPECT_EQ(other->Version, 0);
}

TEST_F(ResourceLoaderTest, BrokenXml) {
    EXPECT_EQ(mLoader.ReadResourceInitDataLegacy("bad.xml", MakeFile("<Shader><")), nullptr);
    EXPECT_TRUE(mLog.HasLine("error", "Failed to parse XML file bad.xml. Error: ")) << mLog.Text();

    // A document without a root element names no type.
    const auto noRoot = mLoader.ReadResourceInitDataXml("c.xml", std::make_shared<tinyxml2::XMLDocument>());
    // The format is set before the root is examined, so it is XML even though type and version
    // keep their defaults of 0 and -1.
    EXPECT_EQ(noRoot->Format, Kit::ResourceFormat::XML);
    EXPECT_EQ(noRoot->Type, 0u);
    EXPECT_EQ(noRoot->Version, -1);

    const auto noDocument = mLoader.ReadResourceInitDataXml("d.xml", nullptr);
    // Without a document not even the format is set, and the default description comes back
    // instead of null. The binary variant below does the same for a missing reader.
    EXPECT_EQ(noDocument->Format, Kit::ResourceFormat::Binary);
    EXPECT_TRUE(mLog.HasLine("error", "Error reading TESH header from XML: No XML document for file d.xml"));
    const auto noReader = mLoader.ReadResourceInitDataBinary("e.bin", nullptr);
    EXPECT_EQ(noReader->Version, -1);
    EXPECT_TRUE(mLog.HasLine(
        "error", "Error reading TESH header from Binary: No header buffer document for file e.bin"));
}

TEST_F(ResourceLoaderTest, SuppliedDescriptionFindsAMatchingHeader) {
    auto factory = std::make_shared<RecordingFactory>();
    // The name is needed because the JSON description refers to the type as "Test". Version 0 must
    // match the description as well.
    ASSERT_TRUE(mLoader.RegisterResourceFactory(factory, Kit::ResourceFormat::Binary, "Test", 0x54455354, 0));
    // Longer than a header, so the case without one is decided by its content and not by a lack of
    // bytes.
    const std::string body(70, 'b');
    struct Case {
        const char* name;
        std::string bytes;
        std::uint64_t offset;
    };
    // When the description is supplied, a header in the file is optional. It is skipped, giving
    // offset 64, if its byte order is 0 or 1 and its type matches the description. Otherwise the
    // data starts at 0 and the factory receives those bytes as content.
    const Case cases[] = {
        {"little-endian header of the type", ResourceHeader(0x54455354, 0, 0) + body, 64},
        {"big-endian header of the type", ResourceHeader(0x54455354, 0, 1) + body, 64},
        {"no header", body, 0},
        {"header of another type", ResourceHeader(Kit::kResourceTypeJson, 0, 0) + body, 0},
        {"byte order 2 is no header", ResourceHeader(0x54455354, 0, 2) + body, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Kit::File> file = MakeFile(c.bytes);
        // A fresh description for each row, because the load completes the one it is given.
        std::shared_ptr<Kit::ResourceInitData> initData =
            mLoader.ReadResourceInitData("data.bin", Description(R"({"type": "Test", "version": 0})"));
        ASSERT_NE(mLoader.LoadResource(Kit::ResourceIdentifier("data.bin"), file, initData), nullptr);
        EXPECT_EQ(factory->Offset, c.offset);
    }
}

TEST_F(ResourceLoaderTest, DescriptionDocuments) {
    const auto plain =
        mLoader.ReadResourceInitData("fonts/a.otf", Description(R"({"type": "Json", "version": 0})"));
    ASSERT_NE(plain, nullptr);
    // The document has no "path", so the identifier is built from the name passed to the call.
    EXPECT_EQ(plain->Identifier, Kit::ResourceIdentifier("fonts/a.otf"));
    EXPECT_EQ(plain->Format, Kit::ResourceFormat::Binary);
    EXPECT_EQ(plain->Type, Kit::kResourceTypeJson);
    EXPECT_EQ(plain->Version, 0);
    EXPECT_FALSE(plain->IsCustom);
    EXPECT_EQ(plain->Id, 0xDEADBEEFDEADBEEFULL);

    struct Case {
        const char* json;
        Kit::ResourceFormat format;
        std::uint32_t type;
        std::int32_t version;
        bool custom;
    };
    // Optional fields are lenient: the format is XML just for the exact string "XML", so "xml" and
    // 3 both mean Binary. An unknown type name gives type 0. Versions may be any number or a
    // boolean, with fractions cut towards zero: 2.9 becomes 2, -1.5 becomes -1 and true becomes 1.
    // 2147483647.9 still fits because its whole part is the largest 32-bit integer.
    const Case cases[] = {
        {R"({"type": "Json", "version": 0, "format": "xml"})", Kit::ResourceFormat::Binary,
         Kit::kResourceTypeJson, 0, false},
        {R"({"type": "Shader", "version": 2.9, "format": "XML", "isCustom": true})", Kit::ResourceFormat::XML,
         Kit::kResourceTypeShader, 2, true},
        {R"({"type": "Nothing", "version": true, "format": 3})", Kit::ResourceFormat::Binary, 0, 1, false},
        {R"({"type": "Json", "version": -1.5})", Kit::ResourceFormat::Binary, Kit::kResourceTypeJson, -1,
         false},
        {R"({"type": "Json", "version": 2147483647.9})", Kit::ResourceFormat::Binary, Kit::kResourceTypeJson,
         2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto initData = mLoader.ReadResourceInitData("p", Description(c.json));
        ASSERT_NE(initData, nullptr);
        EXPECT_EQ(initData->Format, c.format);
        EXPECT_EQ(initData->Type, c.type);
        EXPECT_EQ(initData->Version, c.version);
        EXPECT_EQ(initData->IsCustom, c.custom);
    }
}

TEST_F(ResourceLoaderTest, DescriptionPathNamesTheTargetUntilTheLoadCompletesIt) {
    auto factory = std::make_shared<RecordingFactory>();
    ASSERT_TRUE(mLoader.RegisterResourceFactory(factory, Kit::ResourceFormat::Binary, "Test", 0x54455354, 0));
    std::shared_ptr<Kit::ResourceInitData> initData = mLoader.ReadResourceInitData(
        "a.png", Description(R"({"path": "b.png", "type": "Test", "version": 0})"));
    ASSERT_NE(initData, nullptr);
    // The path in the document wins over the name the description was requested under, so one
    // resource can point to the data of another.
    EXPECT_EQ(initData->Identifier, Kit::ResourceIdentifier("b.png"));

    const auto archive = std::make_shared<Kit::FolderArchive>("somewhere", nullptr);
    // Seven bytes are too few for a header, which is fine here because the description is
    // supplied.
    std::shared_ptr<Kit::File> file = MakeFile("payload");
    ASSERT_NE(mLoader.LoadResource(Kit::ResourceIdentifier("a.png", 9, archive), file, initData), nullptr);
    // The load adds owner 9 and the archive from the request but keeps b.png, since the
    // description already had a path.
    EXPECT_EQ(factory->Identifier, Kit::ResourceIdentifier("b.png", 9, archive));
}

TEST_F(ResourceLoaderTest, MalformedDescriptionsAreRefused) {
    // Unlike the optional format, a required field that is missing or has the wrong type rejects
    // the whole document, as does a path or isCustom of the wrong type. The last two numbers lie
    // outside the 32-bit range: 1e10 is far above it and -2147483649.0 is one below its minimum.
    const char* documents[] = {
        "{not json",
        "[1, 2]",
        R"({"version": 0})",
        R"({"type": "Json"})",
        R"({"type": "Json", "version": "0"})",
        R"({"type": 5, "version": 0})",
        R"({"path": 1, "type": "Json", "version": 0})",
        R"({"type": "Json", "version": 0, "isCustom": 1})",
        R"({"type": "Json", "version": 0} // comments are not allowed)",
        // Floating-point versions that no 32-bit integer holds.
        R"({"type": "Json", "version": 1e10})",
        R"({"type": "Json", "version": -2147483649.0})",
    };
    for (const char* document : documents) {
        SCOPED_TRACE(document);
        EXPECT_EQ(mLoader.ReadResourceInitData("x.png", Description(document)), nullptr);
        EXPECT_TRUE(mLog.HasLine("error", "Failed to read resource init data for x.png: ")) << mLog.Text();
    }
}

TEST_F(ResourceLoaderTest, RegistrationKeepsTheFirstFactoryAndName) {
    const auto original = mLoader.GetFactory(Kit::ResourceFormat::Binary, Kit::kResourceTypeJson, 0);
    ASSERT_NE(original, nullptr);
    // The same format, type and version are already taken, so the newcomer is refused and the
    // earlier factory stays in place.
    EXPECT_FALSE(mLoader.RegisterResourceFactory(std::make_shared<Kit::ResourceFactoryBinaryJsonV0>(),
                                                 Kit::ResourceFormat::Binary, "Json", Kit::kResourceTypeJson,
                                                 0));
    // The key is format, type and version written one after another in decimal: 0, 1246973774 and
    // 0 give 012469737740.
    EXPECT_TRUE(mLog.HasLine(
        "error", "Failed to register resource factory: factory with key 012469737740 already exists"))
        << mLog.Text();
    // Looking up by name must lead to the very same object as the lookup by type number.
    EXPECT_EQ(mLoader.GetFactory(Kit::ResourceFormat::Binary, "Json", 0), original);

    // The key would be free, but the name already stands for another type. Nothing of the call may
    // remain: the name keeps its type, and no factory appears under the new one.
    EXPECT_FALSE(mLoader.RegisterResourceFactory(std::make_shared<Kit::ResourceFactoryBinaryJsonV0>(),
                                                 Kit::ResourceFormat::Binary, "Json", 0x12345678, 1));
    EXPECT_TRUE(
        mLog.HasLine("error", "Failed to register resource factory: conflicting types for name Json"));
    EXPECT_EQ(mLoader.GetResourceType("Json"), Kit::kResourceTypeJson);
    EXPECT_EQ(mLoader.GetFactory(Kit::ResourceFormat::Binary, 0x12345678u, 1), nullptr);

    // A new version of a known type is a new key.
    EXPECT_TRUE(mLoader.RegisterResourceFactory(std::make_shared<Kit::ResourceFactoryBinaryJsonV0>(),
                                                Kit::ResourceFormat::Binary, "Json", Kit::kResourceTypeJson,
                                                1));
}

TEST_F(ResourceLoaderTest, MissingFactoryAndTypeName) {
    // The message shows the type both as hex and as text, one character per byte from the highest:
    // 0x41, 0x42, 0x43, 0x44 read ABCD.
    EXPECT_EQ(mLoader.GetFactory(Kit::ResourceFormat::XML, 0x41424344u, 3), nullptr);
    EXPECT_TRUE(mLog.HasLine("error", "GetFactory failed to find an import factory for resource of type ABCD "
                                      "as hex: 0x41424344. Format: 1, "
                                      "Version: 3"))
        << mLog.Text();
    // A lookup by name first turns the name into a type. An unknown name fails at that step with
    // its own message, and its type is reported as 0.
    EXPECT_EQ(mLoader.GetFactory(Kit::ResourceFormat::Binary, "Font", 0), nullptr);
    EXPECT_TRUE(mLog.HasLine("error", "Could not find resource type for name Font"));
    EXPECT_EQ(mLoader.GetResourceType("Font"), 0u);
}

TEST_F(ResourceLoaderTest, NoFileNoDescriptionAndPathStrings) {
    std::shared_ptr<Kit::File> none;
    auto initData = std::make_shared<Kit::ResourceInitData>();
    const std::uint64_t hash = Kit::Crc64String("known/path.bin");
    // The identifier is completed before the missing file is noticed, so the description is
    // changed even though the load fails.
    EXPECT_EQ(mLoader.LoadResource(Kit::ResourceIdentifier(hash), none, initData), nullptr);
    // The empty description took the requested identifier, which names the hash until a path is known.
    EXPECT_EQ(initData->Identifier, Kit::ResourceIdentifier(hash));
    EXPECT_TRUE(mLog.HasLine("error", "Failed to load file for resource " + std::to_string(hash) + "."));

    // Registering the file makes the path known for its hash, and GetPathString can then name it.
    // The unknown hash 42 falls back to its decimal form.
    mManager->Archives->RegisterFile(hash, "known/path.bin", nullptr);
    EXPECT_EQ(mLoader.GetPathString(Kit::ResourceIdentifier(hash)), "known/path.bin");
    EXPECT_EQ(mLoader.GetPathString(Kit::ResourceIdentifier(std::uint64_t{42})), "42");

    std::shared_ptr<Kit::ResourceInitData> noInitData;
    // With neither file nor description, the error reported is about the missing description.
    EXPECT_EQ(mLoader.LoadResource(Kit::ResourceIdentifier("a"), none, noInitData), nullptr);
    EXPECT_TRUE(mLog.HasLine("error", "Failed to load resource: initData is null"));
}

TEST(ResourceLoaderWithoutManager, DescribesWhatItCan) {
    KorvaneTest::LogCapture log;
    // The loader must accept a null manager and fail softly wherever it would need one.
    Kit::ResourceLoader loader(nullptr);
    const auto json = loader.ReadResourceInitData("a", MakeFile(R"({"type": "Json", "version": 0})"));
    ASSERT_NE(json, nullptr);
    // The result is a default description and not null: the identifier is empty and the version
    // stays -1 although the document says 0.
    EXPECT_TRUE(json->Identifier.IsEmpty());
    EXPECT_EQ(json->Version, -1);
    EXPECT_TRUE(
        log.HasLine("error", "Failed to read resource init data for a: no ResourceManager available"));

    const auto xml = loader.ReadResourceInitDataLegacy("b.xml", MakeFile("<Json Version=\"0\"/>"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->Format, Kit::ResourceFormat::XML);
    // The format is known from the document itself, but reading stops before the root element is
    // used. The type therefore stays 0 and the version -1, despite the Version attribute.
    EXPECT_EQ(xml->Type, 0u);
    EXPECT_EQ(xml->Version, -1);
    EXPECT_TRUE(
        log.HasLine("error", "Error reading TESH header from XML: No ResourceManager for file b.xml"));

    // There is no archive list to search for a path, so the hash is printed as a number.
    EXPECT_EQ(loader.GetPathString(Kit::ResourceIdentifier(std::uint64_t{7})), "7");

    // Binary files need nothing of the manager.
    std::shared_ptr<Kit::File> file = MakeFile(ResourceHeader(Kit::kResourceTypeShader) + "x");
    std::shared_ptr<Kit::ResourceInitData> initData;
    const auto shader = std::dynamic_pointer_cast<Kit::Shader>(
        loader.LoadResource(Kit::ResourceIdentifier("s"), file, initData));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Data, "x");
}

TEST(ResourceLoaderLifetime, LogsItsDestruction) {
    // Created before the loader, whose block ends first, so that the destructor's message is still
    // captured.
    KorvaneTest::LogCapture log;
    { Kit::ResourceLoader loader(nullptr); }
    EXPECT_TRUE(log.HasLine("trace", "destruct resource loader"));
}
