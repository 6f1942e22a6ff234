#pragma once

#include "kit/resource/Stream.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kit {

// A stream over a byte vector that several streams and the file owning the bytes may share. A read
// is all or nothing: one that would run past the end throws std::out_of_range and copies nothing.
class MemoryStream : public Stream {
  public:
    MemoryStream();
    // Copies the bytes.
    MemoryStream(const char* buffer, std::uint64_t size);
    // Shares the vector.
    explicit MemoryStream(std::shared_ptr<std::vector<char>> buffer);
    MemoryStream(std::shared_ptr<std::vector<char>> buffer, std::uint64_t position);
    ~MemoryStream() override;

    // The vector's current size.
    std::uint64_t GetLength() override;
    // From the end, offset 0 is the last byte, not the end itself.
    void Seek(std::int32_t offset, SeekOffsetType type) override;
    std::unique_ptr<char[]> Read(std::uint64_t length) override;
    void Read(char* destination, std::uint64_t length) override;
    // Advances the position even when it then throws at the end.
    char ReadByte() override;
    // Grows the vector (new bytes zero) when the write runs past its end.
    void Write(const char* source, std::uint64_t length) override;
    void WriteByte(char value) override;
    std::vector<char> ToVector() override;
    void Flush() override {}
    void Close() override {}

  private:
    void CheckRead(std::uint64_t length) const;

    std::shared_ptr<std::vector<char>> mBuffer;
    // The size a seek from the end counts from: the vector's size at construction; a write that
    // reaches the end adds its length (not the gap before it), and a byte written at or past the end
    // makes it that byte's position.
    std::uint64_t mRecordedSize = 0;
};

} // namespace Kit
