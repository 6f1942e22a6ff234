// Zip archives: a fuzzed zip image opened from memory, its "version" and "manifest.json" read,
// every entry listed and loaded.
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "kit/resource/archive/VekArchive.h"
#include "kit/resource/File.h"
#include "support/FakeResourceManager.h"
#include "support/ZipBuilder.h"

#include <memory>
#include <string>
#include <vector>

// Each seed archive is built on disk and read back as raw bytes, because the target takes the zip
// image itself as its input. All of them go through the same path, so each must be read before the
// next is written.
void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    const std::string manifest = R"({"name": "Mod", "author": "me", "version": "1.0", "code_version": 1,
"game_version": 3735928559, "binaries": {"linux": "a.so"}, "dependencies": ["base"]})";
    // The length is given because the bytes contain zeros; without it the string would end after
    // its first byte.
    const std::string version = std::string("\x01\x00\x00\x00\xEF\xBE\xAD\xDE", 8);
    const struct {
        const char* name;
        KorvaneTest::ZipEntries entries;
        bool store;
    } zips[] = {
        {"deflated", {{"version", version}, {"manifest.json", manifest}, {"textures/", ""},
                      {"textures/a.bin", std::string(300, 'a')}, {"b.json", "{\"k\": 1}"}}, false},
        {"stored", {{"a.txt", "hello"}, {"dir/b.txt", "world"}, {"empty", ""}}, true},
        {"no-version", {{"manifest.json", "{not json"}, {"x", "y"}}, true},
    };
    const std::filesystem::path path = KorvaneFuzz::ScratchFolder() / "seed.zip";
    for (const auto& zip : zips) {
        KorvaneTest::WriteZip(path, zip.entries, zip.store);
        const std::vector<char> bytes = KorvaneTest::ReadBytes(path);
        seeds.Add(zip.name, std::string_view(bytes.data(), bytes.size()));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::shared_ptr<KorvaneTest::FakeResourceManager> manager = KorvaneTest::FakeResourceManager::Create();
    // The image is not copied by the archive: this copy outlives it.
    const std::vector<std::uint8_t> image(data, data + size);
    const auto archive = std::make_shared<Kit::VekArchive>("fuzz.vek", image.data(), image.size(), manager);
    archive->Load();
    // Most mutated images are no usable zip, so a failed Open is an ordinary result and ends the
    // run without a complaint.
    if (!archive->Open()) {
        return 0;
    }
    const auto table = archive->ListFiles();
    // The listing may be null, which is accepted like an empty one.
    if (table) {
        for (const auto& [hash, name] : *table) {
            // Every entry is loaded by name and again by hash, so both ways of looking up a file
            // meet the fuzzed data. The results are dropped: only a crash or a sanitizer's report
            // counts.
            archive->LoadFile(name);
            archive->LoadFile(hash);
        }
    }
    // Runs the listing once more with a pattern, to take the filtering path over the fuzzed names.
    archive->ListFiles("*.json");
    archive->Close();
    return 0;
}
