/*
 * Checks that the 55-byte monster record and its JSON document turn into each other without loss,
 * and that bad values fail with fixed messages. Fixed records test the decoded members, a table of
 * small documents tests the encoded bytes or the failure, and thousands of generated records go
 * from bytes to JSON text and back. The tests share one codec instance, and the last one asks for
 * it from eight threads at once. Expected values come partly from literals and partly from the
 * same tables and formulas the codec's users call, such as MoveRows and CalcStats.
 */
#include "port/save_codec/MonCodec.h"

#include "CodecResults.h"
#include "port/save_codec/Gen1Creatures.h"
#include "port/save_codec/Gen1Tables.h"

#include "support/SaveMonRecords.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using namespace velodra_save::zantrel;

const MonCodec& Codec() {
    return MonCodec::Instance();
}

// Decode takes a bare pointer and cannot see the length, so the size is checked here. EXPECT_EQ
// only reports a mismatch and the decode still runs, so callers must pass a full record.
json DecodeMon(const Bytes& bytes) {
    EXPECT_EQ(bytes.size(), kMonRecordSize);
    return Codec().Decode(bytes.data());
}

// The record decodes to every member with its meaning, and the derived values beside them.
TEST(MonCodec, DecodesEveryMember) {
    // Kept as named values because CalcStats below needs the same DVs and stat experience that the
    // document must show.
    const json dvs = {{"atk", 10}, {"def", 5}, {"spd", 3}, {"spc", 12}};
    const json statExp = {{"hp", 1}, {"atk", 256}, {"def", 65535}, {"spd", 0}, {"spc", 0x1234}};
    // An empty move slot becomes null and keeps its place, so the fourth move stays fourth. Move
    // 200 has no name in the expected document and stays a number, which still lets it encode. The
    // PP byte is split in two: the low six bits are the PP and the top two the raises, so 0xCA
    // reads as 10 PP with 3 raises.
    json expected = {
        {"species", SpeciesNames[1]},
        {"hp", 42},
        {"level", 7},
        {"status", 8},
        {"type1", 22},
        {"type2", 3},
        {"catch_rate", 45},
        {"moves", json::array({
                      {{"move", MoveNames[1]}, {"pp", 35}, {"pp_up", 0}},
                      {{"move", MoveNames[50]}, {"pp", 10}, {"pp_up", 3}},
                      nullptr,
                      {{"move", 200}, {"pp", 5}, {"pp_up", 0}},
                  })},
        {"ot_id", 0xBEEF},
        {"exp", 258},
        {"stat_exp", statExp},
        {"dvs", dvs},
        {"nickname", "ABC"},
        {"ot_name", "<PLAYER>"},
    };
    // The hp_dv of 6 follows from the lowest bits of the four DVs: 10, 5, 3 and 12 give 0, 1, 1,
    // 0, which is binary 0110. The experience of 258 lies between 236 and 314, so the level
    // derived from it agrees with the stored one.
    expected["_info"] = {
        {"dex", 1},
        {"hp_dv", 6},
        {"stats", CalcStats(1, 7, dvs, statExp)},
        {"types", json::array({TypeName(22).value(), TypeName(3).value()})},
        // Species 1 grows in group 3, which needs 236 experience for level 7 and 314 for level 8.
        {"level_from_exp", 7},
    };
    EXPECT_EQ(DecodeMon(KorvaneTest::TellingMonRecord()), expected);
}

// Encoded names end with 0x50, and a field of zeros has no such byte. It is therefore decoded as
// an object: "raw" holds the exact bytes in hex, 22 digits for 11 bytes, and "text" is a readable
// form. The last check shows that even this record encodes back unchanged.
TEST(MonCodec, ZeroRecordKeepsItsNamesRaw) {
    const json mon = DecodeMon(Bytes(kMonRecordSize, 0));
    EXPECT_EQ(mon.at("species_index"), 0);
    EXPECT_FALSE(mon.contains("species"));
    EXPECT_FALSE(mon.contains("_info"));
    EXPECT_EQ(mon.at("moves"), json::array({nullptr, nullptr, nullptr, nullptr}));
    std::string escapes;
    for (int i = 0; i < 11; ++i) {
        escapes += "<00>";
    }
    const json name = {{"raw", "0000000000000000000000"}, {"text", escapes}};
    EXPECT_EQ(mon.at("nickname"), name);
    EXPECT_EQ(mon.at("ot_name"), name);
    EXPECT_EQ(mon.at("level"), 0);
    EXPECT_EQ(Codec().Encode(mon), Bytes(kMonRecordSize, 0));
}

// Only an index that is its species' own decodes as a species; the others keep their number.
TEST(MonCodec, IndexWithoutSpeciesKeepsItsNumber) {
    // These four lie outside the range 1 to 190 that the loop walks. The loop then adds each index
    // inside the range that the table marks as having no species.
    std::vector<int> indexes = {0, 191, 200, 255};
    for (std::size_t index = 1; index <= 190; ++index) {
        if (IndexToDex[index] == kGen1NoSpecies) {
            indexes.push_back(static_cast<int>(index));
        }
    }
    for (const int index : indexes) {
        Bytes record(kMonRecordSize, 0);
        record[0] = static_cast<std::uint8_t>(index);
        const json mon = Codec().Decode(record.data());
        // The default of -1 makes a missing member show up as an ordinary mismatch instead of an
        // exception that would end the loop.
        EXPECT_EQ(mon.value("species_index", -1), index);
        EXPECT_FALSE(mon.contains("species")) << index;
        EXPECT_FALSE(mon.contains("_info")) << index;
        EXPECT_EQ(Codec().Encode(mon), record) << index;
    }
    Bytes record(kMonRecordSize, 0);
    // The opposite case: an index taken from the species table itself must decode to the name,
    // here for species 151.
    record[0] = DexToIndex[151];
    EXPECT_EQ(Codec().Decode(record.data()).at("species"), SpeciesNames[151]);
}

std::string ByteHex(std::uint8_t byte) {
    return SaveCodecTest::HexOf(Bytes{byte});
}

// One table for encoding: each value's bytes as changes to what {"species": 1} encodes to, or the
// failure.
TEST(MonCodec, EncodeDefaultsRangesAndMessages) {
    // What the codec writes when only the species is given: level 1, and two empty names made of
    // the end byte 0x50 at offsets 33 and 44. Everything else, DVs included, stays zero.
    Bytes base(kMonRecordSize, 0);
    base[0] = 0x99; // species 1
    base[3] = 1;    // level
    base[33] = 0x50;
    base[44] = 0x50;
    const std::string byteRange = "byte must be in range(0, 256)";
    const std::string tooBig = "int too big to convert";
    // Finds a move with 40 base PP in the table rather than naming one. Three raises of a fifth
    // each would give 64, which does not fit six bits, so the case below expects 61 with 3 raises,
    // 0xfd. For a base of 35 the sum is 56, giving 0xf8. Zero means no such move was found, and
    // the assertion then stops the test.
    const std::int64_t pp40 = [] {
        for (std::size_t move = 1; move <= 165; ++move) {
            if (MoveRows[move][Gen1MoveColumn::kBasePp] == 40) {
                return static_cast<std::int64_t>(move);
            }
        }
        return std::int64_t{0};
    }();
    ASSERT_NE(pp40, 0);
    // Members given here replace those of the base, "species" included. with({}) passes null
    // rather than an empty object, and the type check leaves the document at species 1 alone.
    const auto with = [](json members) {
        json mon = {{"species", 1}};
        if (members.is_object()) {
            mon.update(members);
        }
        return mon;
    };
    using Changes = std::vector<std::pair<std::size_t, std::string>>;
    // The braces decide the JSON kind: a list made up of pairs that start with a string becomes an
    // object, so moves({{"first", 1}}) passes an object, while one more pair of braces passes an
    // array holding one object.
    const auto moves = [&](json list) { return with({{"moves", std::move(list)}}); };
    // Gives the PP explicitly, so the maximum is not filled in. That is how entry(0, 5) can store
    // 5 PP beside an empty move.
    const auto entry = [](json move, int pp) { return json{{"move", std::move(move)}, {"pp", pp}}; };
    // Some rows fix a choice between members. A "species_index" wins over "species", whose bad
    // name is then never reported, and "_info" has no effect on the bytes. Species number 152
    // encodes to 0, while an unknown name fails. An explicit PP is cut to its bits: 70 keeps 6 and
    // 5 raises keep 1, giving 0x46. A fifth move is ignored.
    const struct {
        json value;
        // Each pair is a byte offset in the record and the hex digits written from there on.
        Changes changes;
        std::string failure; // empty when it encodes
    } cases[] = {
        {with({}), {}, ""},
        {with({{"species", SpeciesNames[1]}}), {}, ""},
        {json{{"species", 2}, {"_info", {{"dex", 99}}}}, {{0, "09"}}, ""},
        {json{{"species_index", 7}, {"species", "no such species"}}, {{0, "07"}}, ""},
        {json{{"species_index", 256}}, {}, byteRange},
        {json{{"species_index", -1}}, {}, byteRange},
        {with({{"species", 152}}), {{0, "00"}}, ""},
        {with({{"species", "no such species"}}), {}, "unknown species 'no such species'"},
        {json::object(), {}, "species is missing"},
        {json::array({1}), {}, "the value must be an object, not an array"},
        {json(5), {}, "the value must be an object, not a number"},
        {with({{"hp", 65535}}), {{1, "ffff"}}, ""},
        {with({{"hp", "258"}}), {{1, "0102"}}, ""},
        {with({{"hp", 65536}}), {}, tooBig},
        {with({{"hp", -1}}), {}, tooBig},
        {with({{"hp", json::array()}}), {}, "int() argument must be a string or a number, not array"},
        // The first failure in member order is the one reported.
        {with({{"hp", -1}, {"level", 256}}), {}, tooBig},
        {with({{"level", 255}}), {{3, "ff"}}, ""},
        {with({{"level", 0}}), {{3, "00"}}, ""},
        {with({{"level", 256}}), {}, byteRange},
        {with({{"status", 1}, {"type1", 2}, {"type2", 3}, {"catch_rate", 4}}), {{4, "01020304"}}, ""},
        {with({{"catch_rate", 256}}), {}, byteRange},
        {with({{"type1", -1}}), {}, byteRange},
        // Moves: plain values, a missing "pp" as the maximum, and the bits each byte keeps.
        {moves({1}), {{8, "01"}, {29, "23"}}, ""},
        {moves({nullptr, MoveNames[2]}),
         {{9, "02"}, {30, ByteHex(MoveRows[2][Gen1MoveColumn::kBasePp])}},
         ""},
        {moves({{{"move", 1}, {"pp_up", 3}}}), {{8, "01"}, {29, "f8"}}, ""},
        {moves({{{"move", pp40}, {"pp_up", 3}}}),
         {{8, ByteHex(static_cast<std::uint8_t>(pp40))}, {29, "fd"}},
         ""},
        {moves({{{"move", 1}, {"pp_up", 5}, {"pp", 70}}}), {{8, "01"}, {29, "46"}}, ""},
        {moves({entry(0, 5)}), {{29, "05"}}, ""},
        {moves({entry(255, 0)}), {{8, "ff"}}, ""},
        {moves({entry(1, 1), entry(2, 2), entry(3, 3), entry(4, 4), entry(5, 5)}),
         {{8, "01020304"}, {29, "01020304"}},
         ""},
        {moves(nullptr), {}, ""},
        {moves(json::object()), {}, ""},
        {moves({256}), {}, byteRange},
        {moves({"no such move"}), {}, "unknown move 'no such move'"},
        {moves({{{"pp", 5}}}), {}, "moves/0/move is missing"},
        // An element by position needs an array; names are strings.
        {moves({{"first", 1}}), {}, "moves must be an array, not an object"},
        {moves("MOVE"), {}, "moves must be an array, not a string"},
        {with({{"ot_name", 5}}), {}, "ot_name must be a string, not a number"},
        {with({{"nickname", {{"text", "A"}}}}), {}, "nickname/raw is missing"},
        {with({{"ot_id", 65535}}), {{12, "ffff"}}, ""},
        {with({{"ot_id", 65536}}), {}, tooBig},
        {with({{"exp", 16777215}}), {{14, "ffffff"}}, ""},
        {with({{"exp", 16777216}}), {}, tooBig},
        {with({{"exp", -54}}), {}, tooBig},
        {with({{"stat_exp", {{"atk", 258}, {"spc", 65535}}}}), {{17, "0000010200000000ffff"}}, ""},
        {with({{"stat_exp", 5}}), {}, ""},
        {with({{"stat_exp", {{"def", 65536}}}}), {}, tooBig},
        {with({{"dvs", {{"atk", 15}, {"def", 1}, {"spd", 2}, {"spc", 3}}}}), {{27, "f123"}}, ""},
        {with({{"dvs", {{"atk", 16}}}}), {}, tooBig},
        // A DV above 15 would change its neighbour: each must be a nibble.
        {with({{"dvs", {{"def", 16}}}}), {}, tooBig},
        {with({{"dvs", {{"spc", -1}}}}), {}, tooBig},
        {with({{"nickname", "ABC"}}), {{33, "80818250"}}, ""},
        {with({{"ot_name", "<PLAYER>"}}), {{44, "5d50"}}, ""},
        {with({{"nickname", "ABCDEFGHIJK"}}), {}, "text 'ABCDEFGHIJK' needs 12 bytes, field has 11"},
        {with({{"nickname", {{"raw", "0011"}}}}), {}, "raw field must be 11 bytes, got 2"},
    };
    for (const auto& c : cases) {
        std::string expected = c.failure;
        if (expected.empty()) {
            expected = SaveCodecTest::HexOf(base);
            for (const auto& [at, hex] : c.changes) {
                // One byte is two hex digits, so offset 33 starts at digit 66. The replacement has
                // the length of what it covers, which keeps the string at 110 digits and later
                // offsets valid.
                expected.replace(2 * at, hex.size(), hex);
            }
        }
        EXPECT_EQ(SaveCodecTest::Result([&] { return Codec().Encode(c.value); }), expected) << c.value.dump();
    }
}

// Any 55 bytes come back from their document, written out as JSON text and read again.
TEST(MonCodec, EveryRecordRoundTrips) {
    // A fixed seed gives the same records on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 random(7401);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Bytes> records;
    for (const auto& record : KorvaneTest::SaveMonRecordCases()) {
        records.push_back(record.bytes);
    }
    for (int i = 0; i < 3000; ++i) {
        Bytes record(kMonRecordSize);
        for (auto& b : record) {
            b = static_cast<std::uint8_t>(byte(random));
        }
        // Half with readable names, so both name forms come through often.
        if (i % 2 == 0) {
            for (const std::size_t name : {33, 44}) {
                // Gives one letter from 0x80 to 0x99, the codes from A to Z.
                record[name] = 0x80 + static_cast<std::uint8_t>(byte(random) % 26);
                record[name + 1] = 0x50;
                // Clears the nine bytes after the end mark. The encoder fills a short name with
                // zeros, so other bytes there could not come back from plain text.
                std::fill(record.begin() + static_cast<std::ptrdiff_t>(name) + 2,
                          record.begin() + static_cast<std::ptrdiff_t>(name) + 11, 0);
            }
        }
        records.push_back(record);
    }
    for (const Bytes& record : records) {
        // Going through text proves that the document needs nothing JSON cannot carry.
        const json document = json::parse(Codec().Decode(record.data()).dump());
        ASSERT_EQ(Codec().Encode(document), record) << document.dump();
    }
}

TEST(MonCodec, OneSharedInstance) {
    std::vector<const velodra_save::Codec*> seen(8);
    std::vector<std::thread> threads;
    const Bytes record = KorvaneTest::TellingMonRecord();
    // Holds int rather than bool because vector<bool> packs its elements into shared bytes, and
    // threads writing neighbouring ones would race. Both vectors have their full size before the
    // first thread starts, so each thread writes its own element and no lock is needed.
    std::vector<int> roundTrips(seen.size(), 0);
    for (std::size_t t = 0; t < seen.size(); ++t) {
        // The index is captured by value because the loop goes on changing it. The rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            velodra_save::CodecPtr pointer = MonPtr();
            seen[t] = pointer.get();
            roundTrips[t] = pointer->Encode(pointer->Decode(record.data())) == record ? 1 : 0;
        });
    }
    for (auto& thread : threads) {
        // The results may be read only after the join, which also makes the threads' writes
        // visible here.
        thread.join();
    }
    for (std::size_t t = 0; t < seen.size(); ++t) {
        EXPECT_EQ(seen[t], &MonCodec::Instance());
        EXPECT_EQ(roundTrips[t], 1);
    }
    {
        // Dropping every copy but the one kept inside leaves the codec in place.
        velodra_save::CodecPtr copy = MonPtr();
        EXPECT_EQ(copy->Size(), kMonRecordSize);
    }
    EXPECT_EQ(MonPtr().get(), &MonCodec::Instance());
    EXPECT_EQ(MonCodec::Instance().Size(), kMonRecordSize);
}

} // namespace
