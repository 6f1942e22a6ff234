/*
 * Checks the save codecs with tables of JSON values and hex texts. EncodeResult turns an encoding
 * into one text, either the bytes in hex or the refusal's message, and Decode turns hex into a
 * document; both compare the byte count with the codec's own Size(). The tests climb from integers
 * and floats through raw bytes and items to arrays and structures, which are built from the
 * smaller codecs, so a fault low down can show again further on. No test hands state to another.
 */
#include "port/save_codec/Codec.h"

#include "CodecResults.h"
#include "port/save_codec/Error.h"
#include "port/save_codec/ItemNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using json = velodra_save::Document;
using velodra_save::Bytes;
using velodra_save::CodecPtr;

using SaveCodecTest::Hex;

// Encoding's outcome, with a check that the codec keeps to its size.
std::string EncodeResult(const velodra_save::Codec& codec, const json& value) {
    // Result runs the lambda inside its try block. A refusal thrown by Encode therefore skips the
    // size check and comes back as its message, and only a successful encoding is measured.
    return SaveCodecTest::Result([&] {
        Bytes bytes = codec.Encode(value);
        EXPECT_EQ(bytes.size(), codec.Size()) << value.dump();
        return bytes;
    });
}

// The hex must spell exactly Size() bytes: the codec gets a bare pointer without a length, and the
// expectation records a mismatch without stopping the call.
json Decode(const velodra_save::Codec& codec, const std::string& hex) {
    const Bytes bytes = Hex(hex);
    EXPECT_EQ(bytes.size(), codec.Size());
    return codec.Decode(bytes.data());
}

// The expected values are 64-bit so that one table holds 4294967295 beside negative numbers. 1234
// reads as 0x12 * 256 + 0x34 = 4660, and fffe as 65534 - 65536 = -2.
TEST(IntCodecs, DecodeBigEndianWithSign) {
    const struct {
        CodecPtr codec;
        const char* hex;
        std::int64_t value;
    } cases[] = {
        {velodra_save::U16Ptr(), "1234", 4660},
        {velodra_save::I16Ptr(), "fffe", -2},
        {velodra_save::I16Ptr(), "8000", -32768},
        {velodra_save::I16Ptr(), "7fff", 32767},
        {velodra_save::U8Ptr(), "ff", 255},
        {velodra_save::U32Ptr(), "ffffffff", 4294967295},
        {velodra_save::U32Ptr(), "01020304", 0x01020304},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decode(*c.codec, c.hex), c.value) << c.hex;
    }
}

// The value is converted to an integer first and checked against the range afterwards. That is why
// -0.5 passes into a u8 as 0 while -1 into a u16 is refused. The limits are tried from both sides:
// i16 takes -32768 and refuses -32769, and u32 takes 4294967295 and refuses 4294967296.
TEST(IntCodecs, EncodeAnyNumberLikeValueInRange) {
    const auto u8 = velodra_save::U8Ptr();
    const auto u16 = velodra_save::U16Ptr();
    const auto i16 = velodra_save::I16Ptr();
    const auto u32 = velodra_save::U32Ptr();
    const std::string outOfRange = "argument out of range";
    const struct {
        CodecPtr codec;
        json value;
        std::string result;
    } cases[] = {
        {u16, "0x1234", "1234"},
        {i16, -2, "fffe"},
        {u8, true, "01"},
        {u8, 2.9, "02"},
        {u8, "7", "07"},
        // Strings are read in base 0.
        {u8, "16", "10"},
        {u8, "0x10", "10"},
        {u8, "0o20", "10"},
        {u8, "0b10000", "10"},
        {u8, "1_6", "10"},
        {u32, 4294967295u, "ffffffff"},
        {i16, -32768, "8000"},
        {u16, 65536, outOfRange},
        {u16, -1, outOfRange},
        {i16, 32768, outOfRange},
        {i16, -32769, outOfRange},
        {u32, 4294967296, outOfRange},
        {u32, std::uint64_t{18446744073709551615u}, outOfRange}, // read with its bits: -1
        {u8, -0.5, "00"},                                        // truncated toward zero
        {u8, nullptr, "int() argument must be a string or a number, not null"},
        {u8, json::array(), "int() argument must be a string or a number, not array"},
        {u8, "x", "invalid literal for int(): 'x'"},
    };
    for (const auto& c : cases) {
        // The value alone does not tell which codec failed, so the message adds the codec's size;
        // u16 and i16 both print 2.
        EXPECT_EQ(EncodeResult(*c.codec, c.value), c.result) << c.value.dump() << " into " << c.codec->Size();
    }
}

TEST(IntCodecs, EachAccessorHandsOutItsOneInstance) {
    // Both handles live until the comparison is done, so two fresh instances could not have the
    // same address by chance.
    EXPECT_EQ(velodra_save::U8Ptr().get(), velodra_save::U8Ptr().get());
    const std::set<const velodra_save::Codec*> distinct = {
        velodra_save::U8Ptr().get(), velodra_save::U16Ptr().get(), velodra_save::I16Ptr().get(),
        velodra_save::U32Ptr().get()};
    // A set drops equal pointers, so four entries mean that no two accessors share an instance.
    EXPECT_EQ(distinct.size(), 4u);
}

TEST(F32Codec, DecodesNumbersAndKeepsNonFiniteBitsRaw) {
    const velodra_save::F32Codec f32;
    EXPECT_EQ(Decode(f32, "3f800000"), 1.0);
    EXPECT_EQ(Decode(f32, "c0000000"), -2.0);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the sign survived decoding.
    EXPECT_TRUE(std::signbit(Decode(f32, "80000000").get<double>()));
    // NaNs of any pattern and the infinities come back byte for byte, also through JSON text.
    for (const char* hex : {"7fc00000", "ff800001", "7f800000", "ff800000"}) {
        // JSON has no notation for NaN or infinity, and the library would print such a number as
        // null. The bits are therefore carried as hex under "raw", which also keeps the payload of
        // a signalling NaN such as ff800001 from being altered by a float conversion.
        const json value = Decode(f32, hex);
        // The outer parentheses keep the preprocessor from splitting the macro's argument at the
        // comma inside the braces.
        EXPECT_EQ(value, (json{{"raw", hex}}));
        EXPECT_EQ(EncodeResult(f32, json::parse(value.dump())), hex);
    }
}

TEST(F32Codec, EncodesRoundingToNearestEven) {
    const velodra_save::F32Codec f32;
    // Floats from 2^24 on are 2 apart, so 16777217 ties between 16777216 and 16777218, and
    // 16777219 between 16777218 and 16777220; the even last bit wins. 18014399583223809 is 2^54 +
    // 2^30 + 1, just above the middle of a step of 2^31, so it goes up. A double would first drop
    // the final 1 and leave a tie, which would go down to 5a800000.
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {0.1, "3dcccccd"},
        {1, "3f800000"},
        {-0.0, "80000000"},
        {16777217.0, "4b800000"},                      // a tie goes to the even neighbour
        {std::uint64_t{16777219}, "4b800002"},         //
        {std::int64_t{18014399583223809}, "5a800001"}, // rounded once, not through double
        {1e300, "7f800000"},
        {json{{"raw", "7FC00001"}}, "7fc00001"},
        {json{{"raw", "00"}}, "raw field must be 4 bytes, got 1"},
        {json{{"raw", "0000000000"}}, "raw field must be 4 bytes, got 5"},
        {json{{"raw", "fill:00*4"}}, "non-hexadecimal number found in fromhex() arg at position 0"},
        {json::object(), "raw is missing"},
        {true, "the value must be a number, not a boolean"},
        {"1.0", "the value must be a number, not a string"},
        {nullptr, "the value must be a number, not null"},
        {json{{"raw", 5}}, "raw must be a string, not a number"},
    };
    // Unlike the integer codecs, this one refuses booleans and numeric strings, and its "raw"
    // takes plain hex without the "fill:" shorthand. Finite numbers beyond the float range, such
    // as 1e300, become infinity instead of being refused.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeResult(f32, c.value), c.result) << c.value.dump();
    }
}

TEST(RawAndBytesCodecs, CarryBytesAndCheckTheirCount) {
    const velodra_save::RawCodec raw(3);
    // A run of one repeated byte decodes to the "fill:" shorthand and mixed bytes to plain hex.
    // Encoding accepts both forms and counts the bytes after expanding them.
    EXPECT_EQ(Decode(raw, "000000"), "fill:00*3");
    EXPECT_EQ(Decode(raw, "0a0b0c"), "0a0b0c");
    const velodra_save::BytesCodec bytes2(2);
    const velodra_save::BytesCodec bytes1(1);
    const velodra_save::BytesCodec bytes0(0);
    EXPECT_EQ(Decode(bytes2, "01ff"), json::array({1, 255}));
    const struct {
        // This is a reference because a copy held as the base class would lose the derived codec.
        // The codecs above outlive the table.
        const velodra_save::Codec& codec;
        json value;
        std::string result;
    } cases[] = {
        {raw, "fill:ee*3", "eeeeee"},
        {raw, "0102", "raw field must be 3 bytes, got 2"},
        {bytes2, json::array({"3", true}), "0301"},
        {bytes2, json{{"b", 2}, {"a", 1}}, "0102"}, // an object's values in key order
        {bytes1, 7, "07"},                          // a single value counts one
        {bytes0, nullptr, ""},
        {bytes2, json::array({1, 256}), "byte must be in range(0, 256)"},
        {bytes2, json::array({-1, 0}), "byte must be in range(0, 256)"},
        {bytes2, json::array({1}), "expected 2 values"},
        {bytes2, nullptr, "expected 2 values"},
        {bytes2, json::array({1, nullptr}), "int() argument must be a string or a number, not null"},
    };
    // The elements are converted as by the integer codecs, so "3" and true give 03 and 01, but the
    // range error has its own text. Null counts as no values: it fits a count of 0 and is refused
    // for a count of 2.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeResult(c.codec, c.value), c.result) << c.value.dump();
    }
    // No structure surrounds the codec here, so the refusal has no path and speaks of "the value".
    EXPECT_EQ(EncodeResult(raw, 5), "the value must be a string, not a number");
}

TEST(ItemCodec, NamesKnownItemsAndFindsThemByName) {
    const velodra_save::ItemCodec item;
    const std::string name1(velodra_save::ItemNames[1]);
    const std::string name250(velodra_save::ItemNames[250]);
    // An item is two bytes, the id and then the quantity. "_name" is added when the id has a name;
    // 7 has none, and 251 lies just past the last named id, 250.
    EXPECT_EQ(Decode(item, "0105"), (json{{"item", 1}, {"quantity", 5}, {"_name", name1}}));
    EXPECT_EQ(Decode(item, "0701"), (json{{"item", 7}, {"quantity", 1}}));
    EXPECT_EQ(Decode(item, "fb01"), (json{{"item", 251}, {"quantity", 1}}));

    std::string lower = name250;
    // The lower-case spelling must still find id 250, which is fa in hex. The cast to unsigned
    // char is needed because std::tolower is undefined for negative values other than EOF.
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string byteRange = "byte must be in range(0, 256)";
    // A string is looked up as a name, without trimming spaces or reading digits as an id.
    // 4294967301 is 2^32 + 5, so a codec that cut it to 32 bits before the check would wrongly
    // store item 5. "_name" is ignored when encoding, so 255 is written whatever it says.
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {{{"item", lower}, {"quantity", 2}}, "fa02"},
        {{{"item", 255}, {"quantity", 0}, {"_name", "ignored"}}, "ff00"},
        {{{"item", "3"}, {"quantity", "4"}}, "unknown item \"3\""}, // a name, not a number
        {{{"item", " " + name1}, {"quantity", 1}}, "unknown item \" " + name1 + "\""},
        {{{"item", 4294967301}, {"quantity", 1}}, byteRange},
        {{{"item", -1}, {"quantity", 1}}, byteRange},
        {{{"item", 1}, {"quantity", 256}}, byteRange},
        {{{"item", 1}}, "quantity is missing"},
        {{{"quantity", 1}}, "item is missing"},
        {json::array({1, 2}), "the value must be an object, not an array"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeResult(item, c.value), c.result) << c.value.dump();
    }
}

TEST(ItemCodec, NamesStandAtTheItemIdsOnly) {
    std::set<std::string_view> names;
    for (std::size_t id = 0; id < velodra_save::kItemNameCount; ++id) {
        // These ranges restate the ids that carry names. An edit to the name table that fills a
        // hole or empties a named place must be matched here.
        const bool item = (id >= 1 && id <= 6) || (id >= 8 && id <= 43) || (id >= 45 && id <= 49) ||
                          (id >= 51 && id <= 58) || (id >= 60 && id <= 83) || id >= 196;
        const std::string_view name = velodra_save::ItemNames[id];
        EXPECT_EQ(!name.empty(), item) << id;
        if (!name.empty()) {
            names.insert(name);
            EXPECT_EQ(velodra_save::ToUpper(name), name) << id;
            // The search gives npos for a text made of digits alone. Such a name would look like
            // an id, although strings are always looked up as names.
            EXPECT_NE(name.find_first_not_of("0123456789"), std::string_view::npos) << id;
        }
    }
    // The closed ranges give 6 + 36 + 5 + 8 + 24 = 79 names, and 196 through 250 another 55. As
    // the set drops duplicates, the total also shows that no two items share a name and a lookup
    // has one answer.
    EXPECT_EQ(names.size(), 134u);
}

TEST(ArrayCodec, HoldsExactlyItsCount) {
    // Three entries of 2 bytes make 6. The count is strict: a short list is refused and not
    // padded, null counts as 0 entries, and a single value such as 5 as 1.
    const auto array = velodra_save::MakeArray(velodra_save::U16Ptr(), 3);
    EXPECT_EQ(array->Size(), 6u);
    EXPECT_EQ(Decode(*array, "000100020003"), json::array({1, 2, 3}));
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {json::array({1, 2, 3}), "000100020003"},
        {json::array({1, 2}), "expected 3 entries, got 2"},
        {nullptr, "expected 3 entries, got 0"},
        {5, "expected 3 entries, got 1"},
        {json::array({1, 2, 65536}), "argument out of range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeResult(*array, c.value), c.result) << c.value.dump();
    }
}

// A value of the wrong kind is refused in the codec's words, by its path through the structures and
// arrays around it; the fixed messages of the conversions pass unchanged.
TEST(FieldCodecs, RefusalsOfTheWrongKindNameTheirPath) {
    // The inner structure fills its 4 bytes without gaps, and two of them make the outer 8. The
    // value `good` encodes to 01020003, so a list of two gives that text twice.
    const auto inner = velodra_save::MakeStruct(
        4, {{0, "raw", std::make_shared<velodra_save::RawCodec>(2)}, {2, "n", velodra_save::U16Ptr()}},
        false);
    const auto outer = velodra_save::MakeStruct(8, {{0, "list", velodra_save::MakeArray(inner, 2)}}, false);
    const json good = {{"raw", "0102"}, {"n", 3}};
    // Entries that hold just "n" still reach the faulty field, because a structure writes zeros
    // for a missing one. The conversion errors of "n" carry no path, unlike the refusals of "raw".
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {{{"list", {good, good}}}, "0102000301020003"},
        {{{"list", {good, {{"raw", json::object()}}}}}, "list/1/raw must be a string, not an object"},
        {{{"list", {{{"raw", 7}}, good}}}, "list/0/raw must be a string, not a number"},
        {{{"list", {good, {{"n", json::array()}}}}},
         "int() argument must be a string or a number, not array"},
        {{{"list", {good, {{"n", 65536}}}}}, "argument out of range"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeResult(*outer, c.value), c.result) << c.value.dump();
    }
    // The tables see just the joined message. Catching the error here checks that the path and the
    // problem are also available apart, with the list index as a step of the path.
    try {
        (void)outer->Encode({{"list", {good, {{"raw", nullptr}}}}});
        ADD_FAILURE() << "no refusal";
    } catch (const velodra_save::FieldError& error) {
        EXPECT_EQ(error.Path(), "list/1/raw");
        EXPECT_EQ(error.Problem(), "must be a string, not null");
    }
}

// The 8-byte structure of the examples: "a" at 0 and "b" at 4, gaps 2-3 and 6-7.
std::shared_ptr<const velodra_save::StructCodec> ExampleStruct(bool nullable) {
    // The fields are given in the wrong order on purpose, so that a test can see them sorted by
    // offset.
    return velodra_save::MakeStruct(8, {{4, "b", velodra_save::U16Ptr()}, {0, "a", velodra_save::U16Ptr()}},
                                    nullable);
}

TEST(StructCodec, CarriesNonZeroGapsUnderTheirKeys) {
    const auto codec = ExampleStruct(false);
    // This check must stop the test on failure, since the next lines index both gaps.
    ASSERT_EQ(codec->Gaps().size(), 2u);
    EXPECT_EQ(codec->Gaps()[0].start, 2u);
    EXPECT_EQ(codec->Gaps()[1].start, 6u);
    EXPECT_EQ(codec->Fields()[0].name, "a"); // sorted by offset

    // The bytes split into a = 0001, a gap abcd, b = 0002 and a gap 0000. The zero gap gets no
    // key, and encoding fills it with zeros again, so nothing is lost.
    const json decoded = Decode(*codec, "0001abcd00020000");
    EXPECT_EQ(decoded, (json{{"a", 1}, {"b", 2}, {"_raw_0002", "abcd"}}));
    EXPECT_EQ(decoded.begin().key(), "_raw_0002"); // byte-wise key order puts gaps first
    EXPECT_EQ(EncodeResult(*codec, decoded), "0001abcd00020000");
    EXPECT_EQ(Decode(*codec, "0000000000000000"), (json{{"a", 0}, {"b", 0}}));

    // Missing fields and gaps become zeros and unknown keys are ignored. Null or a value that is
    // not an object encodes like an empty object, even though this structure is not nullable.
    const struct {
        json value;
        std::string result;
    } cases[] = {
        {{{"a", 1}}, "0001000000000000"},
        {{{"a", 1}, {"other", "ignored"}, {"_raw_0006", "fill:07*2"}}, "0001000000000707"},
        {{{"_raw_0002", "ab"}}, "raw field must be 2 bytes, got 1"},
        {{{"_raw_0002", 12}}, "_raw_0002 must be a string, not a number"},
        {{{"b", -1}}, "argument out of range"},
        {nullptr, "0000000000000000"},
        {"not an object", "0000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeResult(*codec, c.value), c.result) << c.value.dump();
    }
}

TEST(StructCodec, NullableReadsZerosAsNull) {
    const auto codec = ExampleStruct(true);
    EXPECT_EQ(Decode(*codec, "0000000000000000"), nullptr);
    EXPECT_EQ(EncodeResult(*codec, nullptr), "0000000000000000");
    // One non-zero byte is enough to get an object, even when it lies in a gap and both fields are
    // 0. Reading this as null would lose the 0001 on the way back.
    EXPECT_EQ(Decode(*codec, "0000000000000001"), (json{{"a", 0}, {"b", 0}, {"_raw_0006", "0001"}}));
}

TEST(StructCodec, GapKeysAreUpperHexOfAtLeastFourDigits) {
    EXPECT_EQ(velodra_save::RawGapKey(1), "_raw_0001");
    EXPECT_EQ(velodra_save::RawGapKey(3928), "_raw_0F58");
    EXPECT_EQ(velodra_save::RawGapKey(0x12345), "_raw_12345");
}

// A u16 at 0 ends at 2, so a field at 1 overlaps it, and one at 3 would end at 5 in a structure of
// 4. Two fields of one name would share a key in the document. Fields that merely touch are
// accepted in any order.
TEST(StructCodec, RefusesLayoutsWhoseFieldsOverlapOrOverhang) {
    const auto u16 = velodra_save::U16Ptr();
    EXPECT_THROW(velodra_save::MakeStruct(4, {{0, "a", u16}, {1, "b", u16}}, false), std::invalid_argument);
    EXPECT_THROW(velodra_save::MakeStruct(4, {{3, "a", u16}}, false), std::invalid_argument);
    EXPECT_THROW(velodra_save::MakeStruct(4, {{0, "a", nullptr}}, false), std::invalid_argument);
    EXPECT_THROW(velodra_save::MakeStruct(4, {{0, "a", u16}, {2, "a", u16}}, false), std::invalid_argument);
    EXPECT_THROW(velodra_save::MakeArray(nullptr, 2), std::invalid_argument);
    EXPECT_NO_THROW(velodra_save::MakeStruct(4, {{2, "b", u16}, {0, "a", u16}}, false));
}

// A codec that breaks the contract: a structure must not let it write past its field.
class OversizedCodec final : public velodra_save::Codec {
  public:
    OversizedCodec() : Codec(1) {}
    json Decode(const std::uint8_t*) const override { return 0; }
    Bytes Encode(const json&) const override { return Bytes(3, 0xFF); }
};

TEST(StructCodec, RefusesACodecThatReturnsTheWrongSize) {
    // The 3 bytes would fit into the structure's 4 but not into the field's 1. The refusal must
    // therefore come from comparing with the codec's declared size, not with the end of the
    // structure.
    const auto codec = velodra_save::MakeStruct(4, {{0, "x", std::make_shared<OversizedCodec>()}}, false);
    EXPECT_THROW(codec->Encode(json{{"x", 1}}), std::logic_error);
}

} // namespace
