// First-generation handheld saves. Even first byte: the rest is laid over the parts of a zero image
// the codec reads (the box state, the main area with its checksum, then both box banks with theirs);
// the image must decode, and its document, through JSON text, must encode back to the same image but
// for the main checksum. Odd first byte: the second byte picks a member of a full save's document
// and the rest, as JSON, replaces it; the encoder may refuse it only with the codec's or the standard
// exceptions, and a save it writes must decode with its checksum right.
#include "FuzzSeeds.h"

#include "port/save_codec/Gen1Save.h"
#include "port/save_codec/Values.h"

#include "support/Gen1Saves.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

// Where the image mode's bytes go, in input order.
constexpr std::array<std::pair<std::size_t, std::size_t>, 4> kRegions = {{
    {0x284C, 1},
    {0x2598, 0x3524 - 0x2598},
    {0x4000, 0x1A53},
    {0x6000, 0x1A53},
}};

[[noreturn]] void Fail(const char* what, const Bytes& image) {
    std::fprintf(stderr, "%s: %s\n", what, velodra_save::ToHex(image.data(), image.size()).c_str());
    std::abort();
}

json DecodeOrFail(const Bytes& image) {
    try {
        return DecodeGen1Save(Gen1Save(image));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("a save does not decode", image);
    }
}

void CheckImage(std::string_view bytes) {
    Bytes image(KorvaneTest::Gen1At::kSaveBytes, 0);
    std::size_t at = 0;
    for (const auto& [offset, size] : kRegions) {
        const std::size_t n = std::min(size, bytes.size() - at);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), n,
                    image.begin() + static_cast<std::ptrdiff_t>(offset));
        at += n;
    }
    const json document = json::parse(DecodeOrFail(image).dump());
    Bytes out;
    try {
        out = EncodeGen1Save(image, document, document);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("an unedited save does not encode", image);
    }
    out[0x3523] = image[0x3523];
    if (out != image) {
        Fail("an unedited save changed", image);
    }
}

const Bytes& FullImage() {
    static const Bytes image = KorvaneTest::FullGen1Save();
    return image;
}

const json& FullDocument() {
    static const json document = DecodeGen1Save(Gen1Save(FullImage()));
    return document;
}

// The members an edit may replace.
constexpr const char* kMembers[] = {
    "/trainer/name",
    "/trainer/rival",
    "/trainer/id",
    "/trainer/money",
    "/trainer/badges",
    "/trainer/voltikin_happiness",
    "/zantdex/owned",
    "/zantdex/seen",
    "/bag",
    "/pc_items",
    "/party",
    "/party/0",
    "/party/1/nickname",
    "/party/2/level",
    "/boxes",
    "/boxes/0",
    "/boxes/7",
    "/boxes/3/5",
    "/boxes/11/19/ot_name",
    "/boxes/1/2/moves",
};

void CheckEdit(std::uint8_t member, std::string_view text) {
    const json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return;
    }
    const Bytes& image = FullImage();
    json edited = FullDocument();
    edited[json::json_pointer(kMembers[member % std::size(kMembers)])] = value;
    Bytes out;
    try {
        out = EncodeGen1Save(image, FullDocument(), edited);
    } catch (const std::exception&) {
        return;
    }
    if (out.size() != image.size() || !Gen1Save(out).ChecksumValid()) {
        Fail("an edited save was written wrong", out);
    }
    (void)DecodeOrFail(out);
}

std::string ImageSeed(const Bytes& image) {
    std::string seed(1, '\0');
    for (const auto& [offset, size] : kRegions) {
        seed.append(image.begin() + static_cast<std::ptrdiff_t>(offset),
                    image.begin() + static_cast<std::ptrdiff_t>(offset + size));
    }
    return seed;
}

std::string EditSeed(std::uint8_t member, const json& value) {
    return std::string(1, '\1') + static_cast<char>(member) + value.dump();
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    using namespace KorvaneTest;
    seeds.Add("image-zeros", std::string(1, '\0'));
    seeds.Add("image-full", ImageSeed(FullGen1Save()));
    Gen1SaveBuilder fresh;
    fresh.Put(Gen1At::kPlayer, Gen1Name("ASH", 0x00)).Byte(Gen1At::kBoxState, 0x03);
    fresh.Party({Gen1Monster(25, 9, 1, true)}, 0xEE).CurrentBox({Gen1Monster(4, 5, 2, false)}, 0x50);
    fresh.Items(Gen1At::kBag, {{1, 2}}).Put(Gen1At::kMoney, {0x1A, 0x00, 0x00});
    seeds.Add("image-fresh", ImageSeed(fresh.Seal().Image()));
    Gen1SaveBuilder over;
    over.Byte(Gen1At::kParty, 7).Byte(Gen1At::kBag, 21).Byte(Gen1At::kBoxState, 0x8E);
    for (std::size_t at = 0x4000; at < 0x8000; ++at) {
        over.Byte(at, static_cast<std::uint8_t>(at * 13));
    }
    seeds.Add("image-over", ImageSeed(over.Image()));

    const json& full = FullDocument();
    seeds.Add("edit-name", EditSeed(0, "BLUE"));
    seeds.Add("edit-money", EditSeed(3, 1234567));
    seeds.Add("edit-owned", EditSeed(6, {0, 3, 152, 200}));
    seeds.Add("edit-bag", EditSeed(8, {{{"item", 256}, {"quantity", 0}}}));
    seeds.Add("edit-party", EditSeed(10, full.at("boxes").at(0)));
    seeds.Add("edit-party-member", EditSeed(11, {{"species", 5}, {"level", 300}}));
    seeds.Add("edit-boxes", EditSeed(14, json::array({json::array()})));
    seeds.Add("edit-box", EditSeed(16, full.at("party")));
    seeds.Add("edit-raw-name", EditSeed(18, {{"text", "X"}, {"raw", "8081"}}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    if (input.Byte() % 2 == 0) {
        CheckImage(input.Rest());
    } else {
        const std::uint8_t member = input.Byte();
        CheckEdit(member, input.Rest());
    }
    return 0;
}
