#pragma once

#include "kit/resource/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kit {

// Reads typed values from a stream, byte-swapping multi-byte values unless the endianness is
// Little (0). Every read advances the stream by the bytes it consumes; reads past the end throw
// std::out_of_range from the stream.
class BinaryReader {
  public:
    // Reads from a copy of the bytes.
    BinaryReader(const char* buffer, std::uint64_t size);
    // Takes ownership of the stream.
    explicit BinaryReader(Stream* stream);
    explicit BinaryReader(std::shared_ptr<Stream> stream);

    void SetEndianness(Endianness endianness) { mEndianness = endianness; }
    Endianness GetEndianness() const { return mEndianness; }

    void Seek(std::int32_t offset, SeekOffsetType type);
    void Skip(std::int32_t offset);
    std::uint64_t GetPosition() const;
    void Close();

    // A negative length is taken as a (too large) 64-bit length, so it fails.
    void Read(char* destination, std::int32_t length);
    char ReadChar();
    std::int8_t ReadInt8();
    std::uint8_t ReadUByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    // A NaN, read or stored, throws std::runtime_error: the formats never store one.
    float ReadFloat();
    double ReadDouble();
    // A signed 32-bit count, then that many bytes; a count of 0 or less gives "".
    std::string ReadString();
    // Up to and including the first zero byte, or to the end of the stream. The zero byte is the
    // last character of the result when there is one.
    std::string ReadCString();
    std::vector<char> ToVector();

  private:
    template <typename T>
    T ReadValue();

    std::shared_ptr<Stream> mStream;
    Endianness mEndianness = Endianness::Little;
};

} // namespace Kit
