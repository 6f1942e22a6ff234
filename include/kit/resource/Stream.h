#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

// Byte order of multi-byte values; a reader swaps for every value other than Little.
enum class Endianness : std::int32_t {
    Little = 0,
    Big = 1,
};

enum class SeekOffsetType : std::int32_t {
    Start = 0,
    Current = 1,
    End = 2,
};

// A seekable byte stream. Reads past the end throw std::out_of_range.
class Stream {
  public:
    virtual ~Stream() = default;

    virtual std::uint64_t GetLength() = 0;
    virtual void Seek(std::int32_t offset, SeekOffsetType type) = 0;
    virtual std::unique_ptr<char[]> Read(std::uint64_t length) = 0;
    virtual void Read(char* destination, std::uint64_t length) = 0;
    virtual char ReadByte() = 0;
    virtual void Write(const char* source, std::uint64_t length) = 0;
    virtual void WriteByte(char value) = 0;
    virtual std::vector<char> ToVector() = 0;
    virtual void Flush() = 0;
    virtual void Close() = 0;

    std::uint64_t GetPosition() const { return mPosition; }

  protected:
    std::uint64_t mPosition = 0;
};

} // namespace Kit
