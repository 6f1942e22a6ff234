/*
 * Checks the low-byte-first integer codecs and the list-shaped record bodies against exact bytes,
 * exact JSON and exact error messages. Two table-driven tests share one 36-byte list codec: one
 * starts from bytes, decodes them and encodes the result again, the other starts from JSON and
 * looks at the bytes or the failure. A count byte in the header decides how many entries appear,
 * and what lies outside them is kept under underscore members so that encoding can put it back.
 * Result returns a thrown error's message in place of the output, which lets one text column hold
 * both.
 */
#include "port/save_codec/RecordBodies.h"

#include "CodecResults.h"
#include "port/save_codec/LittleInt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using json = velodra_save::Document;
using SaveCodecTest::Hex;
using SaveCodecTest::HexOf;
using SaveCodecTest::Result;
using velodra_save::Bytes;
using velodra_save::ListBody;
using velodra_save::ListHeader;

TEST(LittleInt, ReadsAndChecksLowByteFirst) {
    struct Case {
        velodra_save::CodecPtr codec;
        std::string bytes;
        json value;
    };
    // The signed rows show two's complement: -2 is 0xFFFE and is stored as fe, ff, while ff, 7f is
    // 0x7FFF, the largest value.
    const std::vector<Case> cases = {
        {velodra_save::LeU8Ptr(), "fe", 254},
        {velodra_save::LeU16Ptr(), "3412", 0x1234},
        {velodra_save::LeI16Ptr(), "feff", -2},
        {velodra_save::LeI16Ptr(), "ff7f", 32767},
        {velodra_save::LeU32Ptr(), "78563412", 0x12345678},
        {velodra_save::LeU32Ptr(), "ffffffff", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.codec->Decode(Hex(c.bytes).data()), c.value) << c.bytes;
        EXPECT_EQ(HexOf(c.codec->Encode(c.value)), c.bytes) << c.bytes;
    }
    // Text in base 0, and the big-endian codecs' range check.
    EXPECT_EQ(Result([] { return velodra_save::LeU16Ptr()->Encode("0x1234"); }), "3412");
    // 65536, -32769 and -1 each lie one step outside their codec's range, so a codec that wrapped
    // the value instead of refusing it would fail here.
    EXPECT_EQ(Result([] { return velodra_save::LeU16Ptr()->Encode(65536); }), "argument out of range");
    EXPECT_EQ(Result([] { return velodra_save::LeI16Ptr()->Encode(-32769); }), "argument out of range");
    EXPECT_EQ(Result([] { return velodra_save::LeU8Ptr()->Encode(-1); }), "argument out of range");
}

// A list of up to six 3-byte entries: header 16, entries 16..33, tail 34..35.
const ListBody& SmallList() {
    static const ListBody list(36, std::make_shared<velodra_save::RawCodec>(3), 6, ListHeader::kName);
    return list;
}

// Builds a body with flags 1, value 0x1234 and the name "A", which 0x50 ends. The fill callback
// runs last, so it may overwrite any byte, the header included; the tail stays zero unless it
// writes there.
Bytes ListBytes(std::uint8_t count, const std::function<void(Bytes&)>& fill = {}) {
    Bytes bytes(36, 0);
    bytes[0] = 1;
    bytes[1] = count;
    bytes[2] = 0x34;
    bytes[3] = 0x12;
    bytes[4] = 0x80; // "A"
    bytes[5] = 0x50;
    for (std::size_t i = 16; i < 34; ++i) {
        // Each entry byte equals its own offset, so a read from the wrong place shows itself in
        // the hex: entry 0 starts at 16 and reads 101112.
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    // An empty std::function must not be called: it would throw std::bad_function_call.
    if (fill) {
        fill(bytes);
    }
    return bytes;
}

TEST(ListBody, CountDecidesTheEntriesAndSpareBytesComeBack) {
    // Clears the entry area from an offset up to 34 and leaves the tail alone. With n entries in
    // use the spare area starts at 16 + 3 * n, hence 25 for three.
    const auto zeroFrom = [](std::size_t from) {
        return [from](Bytes& bytes) {
            std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + 34, 0);
        };
    };
    struct Case {
        std::string name;
        Bytes bytes;
        json expected; // the members beside the header
    };
    // Spare bytes and the tail get a member only when one of their bytes is not zero, and then the
    // whole area is written out. A count above six shows all six entries and keeps the stored
    // number in count_raw, without which encoding would write 6 in place of 9.
    const std::vector<Case> cases = {
        {"three in use, the rest zero",
         ListBytes(3, zeroFrom(25)),
         {{"entries", {"101112", "131415", "161718"}}}},
        {"a byte in a spare entry",
         ListBytes(3,
                   [](Bytes& b) {
                       std::fill(b.begin() + 25, b.begin() + 34, 0);
                       // Offset 29 is the fifth of the nine spare bytes 25..33, which is where 07
                       // stands in the expected text.
                       b[29] = 7;
                   }),
         {{"entries", {"101112", "131415", "161718"}}, {"_unused_entries", "000000000700000000"}}},
        {"count beyond the capacity",
         ListBytes(9),
         {{"entries", {"101112", "131415", "161718", "191a1b", "1c1d1e", "1f2021"}}, {"count_raw", 9}}},
        {"nothing in use", ListBytes(0, zeroFrom(16)), {{"entries", json::array()}}},
        {"nothing in use over old entries",
         ListBytes(0),
         {{"entries", json::array()}, {"_unused_entries", "101112131415161718191a1b1c1d1e1f2021"}}},
        {"a tail",
         ListBytes(6, [](Bytes& b) { b[35] = 0xAA; }),
         {{"entries", {"101112", "131415", "161718", "191a1b", "1c1d1e", "1f2021"}}, {"_tail", "00aa"}}},
    };
    for (const Case& c : cases) {
        json expected = c.expected;
        // The header members are the same in each case, so they are added here and the table lists
        // only what differs.
        expected["flags"] = 1;
        expected["value"] = 0x1234;
        expected["name"] = "A";
        const json decoded = SmallList().Decode(c.bytes.data());
        EXPECT_EQ(decoded, expected) << c.name;
        EXPECT_EQ(HexOf(SmallList().Encode(json::parse(decoded.dump()))), HexOf(c.bytes)) << c.name;
    }
}

// Header bytes in hex (flags, count, value, then a name field left zero), an entry area, zeros to
// the end of the 36-byte body.
std::string SmallListHex(const std::string& flagsAndCount, const std::string& rest) {
    // Flags, count and value take 4 bytes and the name 12, so the rest starts at digit 32, byte
    // 16. The resize to 72 digits pads with '0' up to 36 bytes.
    std::string hex = flagsAndCount + "0000" + std::string(24, '0') + rest;
    hex.resize(72, '0');
    return hex;
}

TEST(ListBody, EncodesTheCountFromTheEntries) {
    struct Case {
        std::string name;
        json value;
        std::string expected;
    };
    // Spare text starts right behind the last given entry: after one entry 77 lands at offset 19,
    // and after none the 40 bytes of fill are cut to the 18 that the area holds. A failure inside
    // the list gives the entry's index from zero, so entries/1 is the second one.
    const std::vector<Case> cases = {
        {"two entries", {{"entries", {"aabbcc", "ddeeff"}}}, SmallListHex("0002", "aabbccddeeff")},
        {"no entries member", {{"flags", 3}}, SmallListHex("0300", "")},
        {"count_raw wins", {{"entries", {"aabbcc"}}, {"count_raw", 200}}, SmallListHex("00c8", "aabbcc")},
        {"a long spare text is cut at the last slot",
         {{"entries", json::array()}, {"_unused_entries", "fill:11*40"}},
         SmallListHex("0000", std::string(36, '1'))},
        {"a short spare text leaves zeros",
         {{"entries", {"aabbcc"}}, {"_unused_entries", "77"}},
         SmallListHex("0001", "aabbcc77")},
        {"null entries", {{"entries", nullptr}}, SmallListHex("0000", "")},
        {"seven entries", {{"entries", json::array({"", "", "", "", "", "", ""})}}, "at most 6 entries"},
        {"a tail of the wrong length", {{"_tail", "aa"}}, "raw field must be 2 bytes, got 1"},
        {"entries as an object", {{"entries", {{"a", "aabbcc"}}}}, "entries must be an array, not an object"},
        {"an entry of the wrong kind",
         {{"entries", {"aabbcc", 5}}},
         "entries/1 must be a string, not a number"},
        {"a tail of the wrong kind", {{"_tail", json::array()}}, "_tail must be a string, not an array"},
        {"a name of the wrong kind", {{"name", true}}, "name must be a string, not a boolean"},
        {"an entry of the wrong length", {{"entries", {"aa"}}}, "raw field must be 3 bytes, got 1"},
    };
    for (const Case& c : cases) {
        const std::string result = Result([&] { return SmallList().Encode(c.value); });
        // Only the beginning is compared, so a message may go on after the expected words; for the
        // hex rows the expected text already covers all 36 bytes.
        EXPECT_EQ(result.substr(0, c.expected.size()), c.expected) << c.name;
    }
}

TEST(ListBody, BoxHeaderCarriesTheBoxNameBeforeTheEntries) {
    // The second name field adds 16 bytes to the header, which moves the entries to 32. Six
    // entries of 3 bytes then end at 50, and the 52-byte body keeps a tail of 2.
    const ListBody box(36 + 16, std::make_shared<velodra_save::RawCodec>(3), 6, ListHeader::kNameAndBoxName);
    EXPECT_EQ(box.EntriesOffset(), 32u);
    EXPECT_EQ(box.UsedLength(), 50u);
    Bytes bytes(52, 0);
    bytes[1] = 1;
    bytes[4] = 0x50;
    bytes[16] = 0x81; // "B"
    bytes[17] = 0x50;
    bytes[32] = 9;
    const json decoded = box.Decode(bytes.data());
    EXPECT_EQ(decoded.at("box_name"), "B");
    EXPECT_EQ(decoded.at("entries"), json::array({"090000"}));
    EXPECT_EQ(box.Encode(decoded), bytes);
}

TEST(FlaggedArrayBody, CarriesByteOneAndTheEndAsGaps) {
    // The array starts at offset 2 and ends at 2 + 3926 = 3928, or 0x0F58. Gap members are named
    // by their offset in four hex digits, so byte 1 becomes _raw_0001 and the last two bytes
    // _raw_0F58.
    const auto body = velodra_save::FlaggedArrayBody(3930, velodra_save::U8Ptr(), 3926);
    Bytes bytes(3930, 0);
    bytes[0] = 2;
    bytes[1] = 5;
    bytes[3929] = 9;
    const json decoded = body->Decode(bytes.data());
    EXPECT_EQ(decoded.at("_raw_0001"), "fill:05*1");
    EXPECT_EQ(decoded.at("_raw_0F58"), "0009");
    EXPECT_EQ(body->Encode(decoded), bytes);
    // A body's length must agree with its structure: 8 bytes described for a body of 10 are
    // refused on construction.
    EXPECT_THROW(velodra_save::StructBody(10, velodra_save::MakeStruct(8, {}, false)), std::invalid_argument);
}

} // namespace
