/*
 * Serves reads and writes from a byte vector held by shared pointer, so several streams can work
 * on one buffer, each with its own position. Reads are checked against the vector's size and throw
 * out_of_range, while writes enlarge the vector as needed. mRecordedSize is kept apart from the
 * vector's size and is what seeking from the end uses; GetLength reports the vector itself.
 */
#include "kit/resource/MemoryStream.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace Kit {

MemoryStream::MemoryStream() : mBuffer(std::make_shared<std::vector<char>>()) {}

MemoryStream::MemoryStream(const char* buffer, std::uint64_t size)
    : mBuffer(std::make_shared<std::vector<char>>(buffer, buffer + size)), mRecordedSize(size) {}

MemoryStream::MemoryStream(std::shared_ptr<std::vector<char>> buffer) : MemoryStream(std::move(buffer), 0) {}

// A null buffer is replaced by an empty one, so mBuffer can be dereferenced everywhere else.
// mBuffer must be declared before mRecordedSize, whose initializer reads it.
MemoryStream::MemoryStream(std::shared_ptr<std::vector<char>> buffer, std::uint64_t position)
    : mBuffer(buffer ? std::move(buffer) : std::make_shared<std::vector<char>>()),
      mRecordedSize(mBuffer->size()) {
    mPosition = position;
}

MemoryStream::~MemoryStream() = default;

std::uint64_t MemoryStream::GetLength() {
    return mBuffer->size();
}

void MemoryStream::Seek(std::int32_t offset, SeekOffsetType type) {
    // Sign extension lets a negative offset work through unsigned wraparound: position 10 plus -4
    // gives 6. The result is not range-checked here; a later read does that.
    const auto delta = static_cast<std::uint64_t>(static_cast<std::int64_t>(offset));
    switch (type) {
    case SeekOffsetType::Start:
        mPosition = delta;
        break;
    case SeekOffsetType::Current:
        mPosition += delta;
        break;
    case SeekOffsetType::End:
        // Counts back from the last recorded byte: with a recorded size of 10, offset 0 gives
        // position 9 and offset 2 gives 7.
        mPosition = mRecordedSize - 1 - delta;
        break;
    }
}

void MemoryStream::CheckRead(std::uint64_t length) const {
    const std::uint64_t size = mBuffer->size();
    // The whole range must lie inside: a read never touches memory past the vector.
    if (mPosition >= size || length > size - mPosition) {
        throw std::out_of_range("MemoryStream: read of " + std::to_string(length) + " bytes at position " +
                                std::to_string(mPosition) + " runs past the end (" + std::to_string(size) +
                                " bytes)");
    }
}

std::unique_ptr<char[]> MemoryStream::Read(std::uint64_t length) {
    CheckRead(length);
    auto bytes = std::make_unique<char[]>(length);
    std::memcpy(bytes.get(), mBuffer->data() + mPosition, length);
    mPosition += length;
    return bytes;
}

void MemoryStream::Read(char* destination, std::uint64_t length) {
    CheckRead(length);
    std::memcpy(destination, mBuffer->data() + mPosition, length);
    mPosition += length;
}

char MemoryStream::ReadByte() {
    // The position advances even when at() then throws.
    const std::uint64_t at = mPosition++;
    return mBuffer->at(at);
}

void MemoryStream::Write(const char* source, std::uint64_t length) {
    const std::uint64_t size = mBuffer->size();
    const std::uint64_t end = mPosition + length;
    // The recorded size grows by the length written whenever the write reaches the end, wherever
    // it starts: a write past a gap does not count the gap.
    if (end >= size) {
        mRecordedSize += length;
    }
    if (end > size) {
        mBuffer->resize(end);
    }
    if (length != 0) {
        std::memcpy(mBuffer->data() + mPosition, source, length);
    }
    mPosition = end;
}

void MemoryStream::WriteByte(char value) {
    if (mPosition >= mBuffer->size()) {
        mBuffer->resize(mPosition + 1);
        mRecordedSize = mPosition;
    }
    (*mBuffer)[mPosition] = value;
    ++mPosition;
}

std::vector<char> MemoryStream::ToVector() {
    return *mBuffer;
}

} // namespace Kit
