/*
 * Checks how binary data is decoded and how the byte stream beneath the reader moves, fails and
 * grows. Most cases build a small byte array, read it in order and compare both the value and the
 * position afterwards, because the number of bytes consumed is part of the contract. Failed reads
 * are told apart by exception type: std::out_of_range for running past the data and
 * std::runtime_error for a NaN. The stream tests work on MemoryStream directly and cover seeking,
 * sharing of one vector and writes past the end.
 */
#include "kit/resource/BinaryReader.h"
#include "kit/resource/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Callers mostly pass a braced list, so the vector is gone once the calling statement ends. The
// tests go on reading afterwards and so depend on the reader holding its own bytes.
std::shared_ptr<Kit::BinaryReader> Reader(const std::vector<unsigned char>& bytes) {
    return std::make_shared<Kit::BinaryReader>(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::shared_ptr<std::vector<char>> Shared(const std::string& bytes) {
    return std::make_shared<std::vector<char>>(bytes.begin(), bytes.end());
}

} // namespace

// The same four bytes 1, 2, 3, 4 give 0x04030201 with order 0 and 0x01020304 with order 1. Order 2
// swaps just like 1, so the reader must test for non-zero and not for one particular value.
TEST(BinaryReader, ByteOrderSwapsForEveryNonZeroValue) {
    struct Case {
        std::int32_t endianness;
        std::uint32_t expected;
    };
    for (const Case c : {Case{0, 0x04030201}, Case{1, 0x01020304}, Case{2, 0x01020304}}) {
        SCOPED_TRACE(c.endianness);
        auto reader = Reader({1, 2, 3, 4});
        reader->SetEndianness(static_cast<Kit::Endianness>(c.endianness));
        EXPECT_EQ(reader->ReadUInt32(), c.expected);
        EXPECT_EQ(reader->GetPosition(), 4u);
    }
}

TEST(BinaryReader, ReadsEveryWidthSignedAndUnsigned) {
    // The bytes are consumed back to back, 2 + 4 + 8 + 1 + 1 = 16, so a read of the wrong width
    // would spoil each value after it. FE FF gives -2 as a signed 16-bit value, and 01 followed by
    // six zeros and 80 gives 0x8000000000000001.
    auto reader = Reader({0xFE, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x80, 0x80, 0x7F});
    EXPECT_EQ(reader->ReadInt16(), -2);
    EXPECT_EQ(reader->ReadInt32(), -2);
    EXPECT_EQ(reader->ReadUInt64(), 0x8000000000000001ULL);
    EXPECT_EQ(reader->ReadInt8(), -128);
    EXPECT_EQ(reader->ReadUByte(), 0x7F);

    // 0x80 comes first here, so in big-endian order it lands in the top byte and yields the
    // smallest 64-bit integer.
    auto big = Reader({0x12, 0x34, 0x80, 0, 0, 0, 0, 0, 0, 0});
    big->SetEndianness(Kit::Endianness::Big);
    EXPECT_EQ(big->ReadUInt16(), 0x1234);
    EXPECT_EQ(big->ReadInt64(), static_cast<std::int64_t>(0x8000000000000000ULL));
}

TEST(BinaryReader, FloatsAndTheNanTest) {
    // Little-endian 00 00 80 3F is 0x3F800000, the IEEE 754 pattern of 1.0. The big-endian double
    // below is 0x3FF8000000000000, which is 1.5.
    EXPECT_EQ(Reader({0x00, 0x00, 0x80, 0x3F})->ReadFloat(), 1.0f);
    auto big = Reader({0x3F, 0xF8, 0, 0, 0, 0, 0, 0});
    big->SetEndianness(Kit::Endianness::Big);
    EXPECT_EQ(big->ReadDouble(), 1.5);

    // Quiet and signalling NaNs stored in the data fail like a failed read.
    for (const auto& bytes : {std::vector<unsigned char>{0x00, 0x00, 0xC0, 0x7F},
                              std::vector<unsigned char>{0x01, 0x00, 0x80, 0x7F}}) {
        // A try block is used because the message matters too. The catch clause would not take
        // std::out_of_range, which derives from std::logic_error, so a bounds error cannot pass
        // for the NaN error.
        try {
            Reader(bytes)->ReadFloat();
            ADD_FAILURE() << "a NaN was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "BinaryReader::ReadFloat(): Error reading stream");
        }
    }
    try {
        Reader({0, 0, 0, 0, 0, 0, 0xF8, 0x7F})->ReadDouble();
        ADD_FAILURE() << "a NaN was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "BinaryReader::ReadDouble(): Error reading stream");
    }
}

TEST(BinaryReader, LengthPrefixedStrings) {
    // The prefix is a signed 32-bit length. FF FF FF FF is -1 and gives an empty string, with just
    // the four prefix bytes consumed and 'x' left unread.
    auto negative = Reader({0xFF, 0xFF, 0xFF, 0xFF, 'x'});
    EXPECT_EQ(negative->ReadString(), "");
    EXPECT_EQ(negative->GetPosition(), 4u);

    // The length alone decides where the string ends: a zero byte inside is kept, and the position
    // becomes 4 + 3 = 7 with 'c' still to come.
    auto withZero = Reader({3, 0, 0, 0, 'a', 0, 'b', 'c'});
    EXPECT_EQ(withZero->ReadString(), std::string("a\0b", 3));
    EXPECT_EQ(withZero->GetPosition(), 7u);

    EXPECT_THROW(Reader({9, 0, 0, 0, 'a'})->ReadString(), std::out_of_range);
}

TEST(BinaryReader, CStringsKeepTheirZeroByte) {
    auto ended = Reader({'a', 'b', 'c', 0, 'x'});
    const std::string text = ended->ReadCString();
    // The terminator is part of the result, so the size is 4 and not 3. The explicit length is
    // needed here, since building the expected string from the literal alone would stop at the
    // zero.
    EXPECT_EQ(text, std::string("abc\0", 4));
    EXPECT_EQ(ended->GetPosition(), 4u);

    // Reaching the end of the data also ends the string, without an exception and without a zero
    // added. A further call at the end returns an empty string.
    auto unended = Reader({'a', 'b', 'c'});
    EXPECT_EQ(unended->ReadCString(), "abc");
    EXPECT_EQ(unended->GetPosition(), 3u);
    EXPECT_EQ(unended->ReadCString(), "");
}

// A single-byte read moves the position before it fails: after the one valid byte it goes from 1
// to 2 although the second read throws. Multi-byte reads behave differently and leave it where it
// was.
TEST(BinaryReader, ReadByteAtTheEndThrowsAndStillAdvances) {
    auto reader = Reader({7});
    EXPECT_EQ(reader->ReadChar(), 7);
    EXPECT_THROW(reader->ReadChar(), std::out_of_range);
    EXPECT_EQ(reader->GetPosition(), 2u);
}

TEST(BinaryReader, NoReadRunsPastTheEnd) {
    // The first byte lies inside, the rest would not: the read fails whole and consumes nothing.
    const std::vector<unsigned char> bytes = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        std::int32_t start;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*read)(Kit::BinaryReader&);
    };
    const Case cases[] = {
        {"uint16 at the last byte", 5, [](Kit::BinaryReader& r) { r.ReadUInt16(); }},
        {"uint32 across the end", 4, [](Kit::BinaryReader& r) { r.ReadUInt32(); }},
        {"uint64 from the start", 0, [](Kit::BinaryReader& r) { r.ReadUInt64(); }},
        {"float across the end", 3, [](Kit::BinaryReader& r) { r.ReadFloat(); }},
        {"double from the start", 0, [](Kit::BinaryReader& r) { r.ReadDouble(); }},
        {"block longer than the rest", 2,
         [](Kit::BinaryReader& r) {
             char out[8];
             // Five bytes from position 2 would end at 7, one past the six available. The local
             // buffer has room for them, so the source is the only limit tested.
             r.Read(out, 5);
         }},
        {"negative length", 0,
         [](Kit::BinaryReader& r) {
             char out[8];
             r.Read(out, -1);
         }},
        {"past the end", 6, [](Kit::BinaryReader& r) { r.ReadUInt16(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto reader = Reader(bytes);
        reader->Seek(c.start, Kit::SeekOffsetType::Start);
        EXPECT_THROW(c.read(*reader), std::out_of_range);
        EXPECT_EQ(reader->GetPosition(), static_cast<std::uint64_t>(c.start));
    }

    Kit::MemoryStream stream(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    stream.Seek(4, Kit::SeekOffsetType::Start);
    EXPECT_THROW(stream.Read(3), std::out_of_range);
    // The failed Read(3) at 4 must not have moved the stream, otherwise these two bytes could not
    // be 5 and 6.
    EXPECT_EQ(stream.Read(2)[1], 6);
}

TEST(MemoryStream, SeekingFromEachOrigin) {
    Kit::MemoryStream stream(std::string(10, 'x').data(), 10);
    // Offsets from End count backwards from the last byte, as size - 1 - offset: with 10 bytes, 0
    // gives 9 and 2 gives 7. A positive offset therefore moves towards the start.
    stream.Seek(0, Kit::SeekOffsetType::End);
    EXPECT_EQ(stream.GetPosition(), 9u);
    stream.Seek(2, Kit::SeekOffsetType::End);
    EXPECT_EQ(stream.GetPosition(), 7u);
    stream.Seek(-3, Kit::SeekOffsetType::Current);
    EXPECT_EQ(stream.GetPosition(), 4u);
    // An origin outside the known ones leaves the position unchanged.
    stream.Seek(1, static_cast<Kit::SeekOffsetType>(9));
    EXPECT_EQ(stream.GetPosition(), 4u);
    stream.Seek(6, Kit::SeekOffsetType::Start);
    EXPECT_EQ(stream.GetPosition(), 6u);
    // Before the start wraps to a position far past the end.
    stream.Seek(-7, Kit::SeekOffsetType::Current);
    EXPECT_THROW(stream.ReadByte(), std::out_of_range);
}

TEST(MemoryStream, SharesItsVectorAndCopiesOnRequest) {
    const auto bytes = Shared("abcdef");
    Kit::MemoryStream first(bytes);
    // The second argument is the starting position within the shared vector, so the first byte
    // read is 'd'. Each stream advances on its own.
    Kit::MemoryStream second(bytes, 3);
    EXPECT_EQ(first.ReadByte(), 'a');
    EXPECT_EQ(second.ReadByte(), 'd');
    (*bytes)[1] = 'B';
    EXPECT_EQ(first.ReadByte(), 'B');

    // ToVector returns the whole content, although this stream began at 3 and has already read a
    // byte.
    const std::vector<char> copy = second.ToVector();
    EXPECT_EQ(std::string(copy.begin(), copy.end()), "aBcdef");
    EXPECT_EQ(first.GetLength(), 6u);
    // The length follows the shared vector even when it is enlarged from outside the stream.
    bytes->push_back('g');
    EXPECT_EQ(first.GetLength(), 7u);
}

TEST(MemoryStream, WritesGrowTheContentAndTheSizeSeekedFrom) {
    Kit::MemoryStream stream;
    stream.Write("abcd", 4);
    // Seeking from End uses a size tracked by the writes, which can differ from GetLength after a
    // gap. Here both are 4, so the position is 3.
    stream.Seek(0, Kit::SeekOffsetType::End);
    EXPECT_EQ(stream.GetPosition(), 3u);

    // Overwriting inside leaves the size alone.
    stream.Seek(0, Kit::SeekOffsetType::Start);
    stream.Write("AB", 2);
    stream.Seek(0, Kit::SeekOffsetType::End);
    EXPECT_EQ(stream.GetPosition(), 3u);

    // A byte written past the end makes its position the size seeked from.
    stream.Seek(6, Kit::SeekOffsetType::Start);
    stream.WriteByte('z');
    const std::vector<char> content = stream.ToVector();
    EXPECT_EQ(std::string(content.begin(), content.end()), std::string("ABcd\0\0z", 7));
    stream.Seek(0, Kit::SeekOffsetType::End);
    // The byte went to position 6, so the tracked size is 6 and End gives 5, although the content
    // now holds 7 bytes with the gap filled by zeros.
    EXPECT_EQ(stream.GetPosition(), 5u);
    stream.Seek(0, Kit::SeekOffsetType::Start);
    EXPECT_EQ(std::string(stream.Read(7).get(), 7), std::string("ABcd\0\0z", 7));

    // A write reaching the end adds its own length only, not the gap before it.
    stream.Seek(9, Kit::SeekOffsetType::Start);
    stream.Write("xy", 2);
    EXPECT_EQ(stream.GetLength(), 11u);
    stream.Seek(0, Kit::SeekOffsetType::End);
    // The tracked size was 6 and grows by the 2 bytes written to 8, hence 7, while the real length
    // is 9 + 2 = 11.
    EXPECT_EQ(stream.GetPosition(), 7u);
}
