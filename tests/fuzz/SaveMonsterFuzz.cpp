// First-generation monster records. Even first byte: the next 55 bytes (zeros past the end) are a
// record, which must come back byte for byte through MonCodec and the document's JSON text, and
// whose document CheckMon reads. Odd first byte: a level and a trainer id, then a JSON document,
// which MonCodec, BuildMon and CheckMon may refuse only with the codec's or the standard exceptions;
// what MonCodec accepts is a record that round-trips, and what BuildMon makes is checked and encoded.
#include "FuzzSeeds.h"

#include "port/save_codec/MonBuild.h"
#include "port/save_codec/MonCodec.h"
#include "port/save_codec/Values.h"

#include "support/SaveMonRecords.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::zantrel::MonCodec;

// Aborts rather than throws, so a failure found inside a try block or a Refusable call still ends
// the run instead of being caught as a refusal.
[[noreturn]] void Fail(const char* what, const Bytes& bytes) {
    std::fprintf(stderr, "%s: %s\n", what, velodra_save::ToHex(bytes.data(), bytes.size()).c_str());
    std::abort();
}

// Swallows only exceptions derived from std::exception; any other type passes through and ends the
// run.
template <typename Call>
void Refusable(Call&& call) {
    try {
        call();
    } catch (const std::exception&) {
    }
}

// The record must hold at least kMonRecordSize bytes, because Decode is given a pointer without a
// length.
void CheckRecord(const Bytes& record) {
    const MonCodec& codec = MonCodec::Instance();
    const json document = json::parse(codec.Decode(record.data()).dump());
    try {
        if (codec.Encode(document) != record) {
            Fail("a monster record changed", record);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        Fail("a decoded monster record does not encode", record);
    }
    // CheckMon may turn down values that arbitrary bytes decode to, so its result is dropped and
    // only the kind of exception matters.
    Refusable([&] { (void)velodra_save::zantrel::CheckMon(document); });
}

// Each of the three outer Refusable blocks stands alone, so a document that Encode refuses still
// reaches CheckMon and BuildMon.
void CheckDocument(const json& document, std::int32_t level, std::int32_t otId) {
    const MonCodec& codec = MonCodec::Instance();
    Refusable([&] {
        const Bytes record = codec.Encode(document);
        // This has to come before CheckRecord, which decodes through a bare pointer and would read
        // past the end of a short record.
        if (record.size() != velodra_save::zantrel::kMonRecordSize) {
            Fail("a monster record overran its size", record);
        }
        CheckRecord(record);
    });
    Refusable([&] { (void)velodra_save::zantrel::CheckMon(document); });
    // If BuildMon throws there is no monster to test and the block ends. The inner calls are
    // wrapped separately so that a refusal by CheckMon does not skip the encoding.
    Refusable([&] {
        const auto member = [&](const char* key) { return velodra_save::GetOr(document, key, nullptr); };
        // Level and trainer id come from the input's binary prefix, not from the document: the
        // "species-index" seed passes level 1 here although its document says 0.
        const json mon =
            velodra_save::zantrel::BuildMon(member("species"), level, member("moves"), member("nickname"),
                                            member("ot_name"), otId, member("dvs"), member("stat_exp"));
        Refusable([&] { (void)velodra_save::zantrel::CheckMon(mon); });
        Refusable([&] { CheckRecord(codec.Encode(mon)); });
    });
}

// Layout: mode byte 1, the level with its most significant byte first, four zero bytes for the
// trainer id, then the JSON text. Level 50 gives 00 00 00 32.
std::string DocumentSeed(std::int32_t level, const json& document) {
    std::string input(1, '\x01');
    for (int shift = 24; shift >= 0; shift -= 8) {
        // The unsigned cast keeps the shift well defined for negative levels: -2147483647 becomes
        // 80 00 00 01.
        input += static_cast<char>(static_cast<std::uint32_t>(level) >> shift);
    }
    input.append(4, '\0');
    return input + document.dump();
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    for (const auto& record : KorvaneTest::SaveMonRecordCases()) {
        std::string input(1, '\x00');
        input.append(record.bytes.begin(), record.bytes.end());
        seeds.Add("record-" + record.name, input);
    }
    const struct {
        const char* name;
        std::int32_t level;
        json document;
    } documents[] = {
        {"species-only", 5, {{"species", 1}}},
        {"by-name", 50, {{"species", "mon 25"}, {"moves", {"move 1", {{"move", 2}, {"pp_up", 3}}}}}},
        {"species-index", 1, {{"species_index", 255}, {"level", 0}, {"hp", 999}, {"moves", nullptr}}},
        {"dvs", 100, {{"species", 151}, {"dvs", {{"atk", 15}, {"def", 16}}}, {"stat_exp", {{"hp", 65535}}}}},
        {"names",
         7,
         {{"species", 2},
          {"nickname", {{"raw", "8081825000000000000000"}, {"text", "X"}}},
          {"ot_name", "<PLAYER>"}}},
        {"extremes", -2147483647, {{"species", "151"}, {"exp", -54}, {"moves", {{{"move", 166}}}}}},
    };
    for (const auto& d : documents) {
        seeds.Add(std::string("document-") + d.name, DocumentSeed(d.level, d.document));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const std::uint8_t mode = input.Byte();
    if ((mode & 1) == 0) {
        const std::string_view bytes = input.Take(velodra_save::zantrel::kMonRecordSize);
        Bytes record(bytes.begin(), bytes.end());
        // Short input is padded to a full record here, which Decode relies on.
        record.resize(velodra_save::zantrel::kMonRecordSize, 0);
        CheckRecord(record);
        return 0;
    }
    // Level is read before trainer id, the order DocumentSeed writes them in. The casts let any
    // 32-bit pattern through, negative values included.
    const auto level = static_cast<std::int32_t>(input.Word());
    const auto otId = static_cast<std::int32_t>(input.Word());
    // With exceptions turned off, malformed text yields a discarded value and the input is
    // skipped; a literal null is valid JSON and still gets checked.
    const json document = json::parse(input.Rest(), nullptr, false);
    if (!document.is_discarded()) {
        CheckDocument(document, level, otId);
    }
    return 0;
}
