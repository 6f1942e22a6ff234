/*
 * Decodes typed values from a stream whose position moves on with each read. Multi-byte reads go
 * through ReadValue, which fetches raw bytes and swaps them unless mEndianness is Little, so the
 * byte order must be set before the first of them. Signed and floating-point reads convert the
 * unsigned result. Bounds checks are left to the stream, and the position lives there too, so
 * readers sharing one stream also share their place in it.
 */
#include "kit/resource/BinaryReader.h"

#include "kit/resource/MemoryStream.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace Kit {

BinaryReader::BinaryReader(const char* buffer, std::uint64_t size)
    : mStream(std::make_shared<MemoryStream>(buffer, size)) {}

// std::shared_ptr's constructor deletes the stream itself when it cannot allocate its control block.
BinaryReader::BinaryReader(Stream* stream) : mStream(stream) {}

BinaryReader::BinaryReader(std::shared_ptr<Stream> stream) : mStream(std::move(stream)) {}

void BinaryReader::Seek(std::int32_t offset, SeekOffsetType type) {
    mStream->Seek(offset, type);
}

void BinaryReader::Skip(std::int32_t offset) {
    mStream->Seek(offset, SeekOffsetType::Current);
}

std::uint64_t BinaryReader::GetPosition() const {
    return mStream->GetPosition();
}

void BinaryReader::Close() {
    mStream->Close();
}

// The length is sign-extended before it becomes unsigned, so -1 turns into 2^64 - 1, which
// MemoryStream refuses with out_of_range.
void BinaryReader::Read(char* destination, std::int32_t length) {
    mStream->Read(destination, static_cast<std::uint64_t>(static_cast<std::int64_t>(length)));
}

namespace {

inline std::uint16_t Swap(std::uint16_t value) {
    return __builtin_bswap16(value);
}
inline std::uint32_t Swap(std::uint32_t value) {
    return __builtin_bswap32(value);
}
inline std::uint64_t Swap(std::uint64_t value) {
    return __builtin_bswap64(value);
}

} // namespace

// T is one of the unsigned widths; the signed reads convert the result.
template <typename T>
T BinaryReader::ReadValue() {
    T value = 0;
    mStream->Read(reinterpret_cast<char*>(&value), sizeof(T));
    // Reads the bytes as a little-endian host would: 00 00 01 00 loads as 65536, and the swap for
    // big-endian data makes it 256.
    return mEndianness != Endianness::Little ? Swap(value) : value;
}

char BinaryReader::ReadChar() {
    return mStream->ReadByte();
}

std::int8_t BinaryReader::ReadInt8() {
    return static_cast<std::int8_t>(mStream->ReadByte());
}

std::uint8_t BinaryReader::ReadUByte() {
    return static_cast<std::uint8_t>(mStream->ReadByte());
}

std::int16_t BinaryReader::ReadInt16() {
    return static_cast<std::int16_t>(ReadValue<std::uint16_t>());
}

std::uint16_t BinaryReader::ReadUInt16() {
    return ReadValue<std::uint16_t>();
}

std::int32_t BinaryReader::ReadInt32() {
    return static_cast<std::int32_t>(ReadValue<std::uint32_t>());
}

std::uint32_t BinaryReader::ReadUInt32() {
    return ReadValue<std::uint32_t>();
}

std::int64_t BinaryReader::ReadInt64() {
    return static_cast<std::int64_t>(ReadValue<std::uint64_t>());
}

std::uint64_t BinaryReader::ReadUInt64() {
    return ReadValue<std::uint64_t>();
}

float BinaryReader::ReadFloat() {
    // The swap happens while the bits are still an integer, so a float never holds the unswapped
    // pattern.
    const float value = std::bit_cast<float>(ReadValue<std::uint32_t>());
    // A NaN stored in the data counts as a read error as well; the position is already past it
    // when this throws.
    if (std::isnan(value)) {
        throw std::runtime_error("BinaryReader::ReadFloat(): Error reading stream");
    }
    return value;
}

double BinaryReader::ReadDouble() {
    const double value = std::bit_cast<double>(ReadValue<std::uint64_t>());
    if (std::isnan(value)) {
        throw std::runtime_error("BinaryReader::ReadDouble(): Error reading stream");
    }
    return value;
}

std::string BinaryReader::ReadString() {
    // The four-byte count follows the reader's byte order. With its top bit set it turns negative,
    // the loop does not run and the result is empty.
    const auto count = static_cast<std::int32_t>(ReadUInt32());
    std::string result;
    for (std::int32_t i = 0; i < count; ++i) {
        result.push_back(mStream->ReadByte());
    }
    return result;
}

std::string BinaryReader::ReadCString() {
    // The zero byte is kept, so "ab" and its terminator give a string of size 3. Text without a
    // terminator ends at the stream's length and does not throw.
    std::string result;
    while (mStream->GetPosition() < mStream->GetLength()) {
        const char c = mStream->ReadByte();
        result.push_back(c);
        if (c == '\0') {
            break;
        }
    }
    return result;
}

std::vector<char> BinaryReader::ToVector() {
    return mStream->ToVector();
}

} // namespace Kit
