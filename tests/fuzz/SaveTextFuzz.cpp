// Names and raw text of save documents. Even first byte: the rest is a name field of either character
// set, which must come back byte for byte through TextCodec and the document's JSON text. Odd first
// byte: a field length, a fill byte and a typed text, which raw text, integer parsing and both
// encoders may refuse only with the codec's or the standard exceptions; what an encoder accepts has
// exactly the field's length and survives TextCodec.
#include "FuzzSeeds.h"

#include "port/save_codec/LumoText.h"
#include "port/save_codec/Values.h"

#include "support/SaveTextFields.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;

constexpr std::size_t kLongestField = 64;

[[noreturn]] void Fail(const char* what, const Bytes& bytes) {
    std::fprintf(stderr, "%s: %s\n", what, velodra_save::ToHex(bytes.data(), bytes.size()).c_str());
    std::abort();
}

void CheckField(const Bytes& field, bool lumoCharset) {
    const velodra_save::TextCodec codec(field.size(), lumoCharset);
    const std::string document = codec.Decode(field.data()).dump();
    try {
        if (codec.Encode(json::parse(document)) != field) {
            Fail("a name field changed", field);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("a decoded name field does not encode", field);
    }
}

// Refusals are fine as long as they are exceptions of the codec or the standard library; anything
// else leaves this function and ends the run.
template <typename Call>
void Refusable(Call&& call) {
    try {
        call();
    } catch (const std::exception&) {
    }
}

void CheckText(std::string_view text, std::size_t length, std::uint8_t fill) {
    Refusable([&] { (void)velodra_save::RawFromText(text, -1, 256); });
    Refusable([&] { (void)velodra_save::RawFromText(text, static_cast<std::int64_t>(length)); });
    for (const int base : {0, 10, 16}) {
        Refusable([&] { (void)velodra_save::ParseInt(text, base); });
    }
    Refusable([&] {
        const Bytes bytes = velodra_save::EncodeLumoText(text, length, fill);
        if (bytes.size() != length) {
            Fail("a Lumetta text overran its field", bytes);
        }
        CheckField(bytes, true);
    });
    Refusable([&] {
        const Bytes bytes = velodra_save::EncodeLatin1Text(text, length);
        if (bytes.size() != length) {
            Fail("an 8-bit text overran its field", bytes);
        }
        CheckField(bytes, false);
    });
}

std::string TextSeed(std::uint8_t length, std::uint8_t fill, const std::string& text) {
    return std::string{'\x01', static_cast<char>(length), static_cast<char>(fill)} + text;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    for (const auto& field : KorvaneTest::SaveTextFieldCases()) {
        std::string input(1, field.lumoCharset ? '\x00' : '\x02');
        input.append(field.bytes.begin(), field.bytes.end());
        seeds.Add("field-" + field.name, input);
    }
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"name", "ABC"},
        {"player", "<player>!<5D>"},
        {"glyphs", "<ZN><tr>\u2642\u2640<M> \u2019\u2014"},
        {"escapes", "<3c><00><zz><<>"},
        {"latin1", "\u00e9\u00c9\u00a9<3C>"},
        {"huge-fill", "fill:00*9223372036854775807"},
        {"fill", "fill: 0x1F*3"},
        {"int", " -0x1F "},
        {"underscores", "1_000_"},
        {"cut-utf8", "A\xE2\x82"},
    };
    for (const auto& t : texts) {
        seeds.Add(std::string("text-") + t.name, TextSeed(11, 0x50, t.text));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    if ((mode & 1) == 0) {
        const std::string_view rest = input.Take(kLongestField);
        CheckField(Bytes(rest.begin(), rest.end()), (mode & 2) == 0);
        return 0;
    }
    const std::size_t length = input.Byte() % (kLongestField + 1);
    const std::uint8_t fill = input.Byte();
    CheckText(input.Rest(), length, fill);
    return 0;
}
