// The resource loader: a fuzzed file described by its 64-byte binary header, its XML root or a
// ".meta" JSON description, then handed to the factory the description chooses (JSON, shader, GUI
// texture and font).
//
// Input: a byte choosing the way in (even: the file describes itself; odd: a description comes
// first, its length in the next two bytes), then the description, then the file.
#include "FuzzSeeds.h"

#include "kit/resource/ResourceLoader.h"
#include "kit/window/gui/resource/FontFactory.h"
#include "kit/window/gui/resource/GuiTextureFactory.h"
#include "support/FakeResourceManager.h"
#include "support/ResourceFiles.h"

#include <memory>
#include <string>

namespace {

std::string Described(const std::string& description, const std::string& file) {
    const auto n = static_cast<std::uint16_t>(description.size());
    return std::string{1, static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + description + file;
}

// A 2 x 1 binary PPM: the smallest image the image decoder reads.
const std::string kImage = std::string("P6\n2 1\n255\n") + std::string("\xFF\x00\x00\x00\xFF\x00", 6);

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    using KorvaneTest::ResourceHeader;
    seeds.Add("binary-json-little", std::string(1, '\0') + ResourceHeader(Kit::kResourceTypeJson) + "{\"k\": [1, 2]}");
    seeds.Add("binary-json-big",
              std::string(1, '\0') + ResourceHeader(Kit::kResourceTypeJson, 0, 1, 0x0102030405060708ULL, true) +
                  std::string("// comment\n{\"a\": {\"b\": null}}\0tail", 33));
    seeds.Add("binary-shader", std::string(1, '\0') + ResourceHeader(Kit::kResourceTypeShader) +
                                   std::string("void main() {}\0", 15));
    seeds.Add("binary-texture", std::string(1, '\0') + ResourceHeader(Kit::kResourceTypeGuiTexture) + kImage);
    seeds.Add("binary-font", std::string(1, '\0') + ResourceHeader(Kit::kResourceTypeFont) + "not a real font");
    seeds.Add("binary-unknown-version", std::string(1, '\0') + ResourceHeader(Kit::kResourceTypeJson, 7) + "{}");
    seeds.Add("xml-root", std::string(1, '\0') + "<Json Version=\"0\"><Item a=\"1\"/></Json>");
    seeds.Add("xml-broken", std::string(1, '\0') + "<Shader Version=\"0\"><unclosed>");
    seeds.Add("meta-json", Described(R"({"path": "a/b.json", "type": "Json", "version": 0, "isCustom": true})",
                                     "{\"x\": 1}"));
    seeds.Add("meta-texture", Described(R"({"type": "GuiTexture", "version": 0})", kImage));
    seeds.Add("meta-xml", Described(R"({"type": "Shader", "format": "XML", "version": 0})", "<Shader/>"));
    seeds.Add("meta-bad-version", Described(R"({"type": "Json", "version": 4294967296})", "{}"));
    seeds.Add("meta-wrong-types", Described(R"({"path": 5, "type": [], "version": "0"})", "{}"));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<KorvaneTest::FakeResourceManager> manager = [] {
        auto fake = KorvaneTest::FakeResourceManager::Create();
        fake->Loader->RegisterResourceFactory(std::make_shared<Kit::ResourceFactoryBinaryGuiTextureV0>(),
                                              Kit::ResourceFormat::Binary, "GuiTexture",
                                              Kit::kResourceTypeGuiTexture, 0);
        fake->Loader->RegisterResourceFactory(std::make_shared<Kit::ResourceFactoryBinaryFontV0>(),
                                              Kit::ResourceFormat::Binary, "Font", Kit::kResourceTypeFont, 0);
        return fake;
    }();
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t way = input.Byte();
    std::shared_ptr<Kit::ResourceInitData> initData;
    if ((way & 1) != 0) {
        const std::size_t length = static_cast<std::size_t>(input.Byte()) << 8 | input.Byte();
        const std::shared_ptr<Kit::File> description = KorvaneTest::MakeFile(std::string(input.Take(length)));
        initData = manager->Loader->ReadResourceInitData("fuzz/entry.bin", description);
        if (!initData) {
            return 0;
        }
    }
    std::shared_ptr<Kit::File> file = KorvaneTest::MakeFile(std::string(input.Rest()));
    manager->Loader->LoadResource(Kit::ResourceIdentifier("fuzz/entry.bin"), file, initData);
    return 0;
}
