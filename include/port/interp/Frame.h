#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Port {

/* One recorded matrix as 16 floats in row-major order (element 4 * row + column; 12, 13, 14 are
 * the translation). */
struct InterpMatrix {
    std::uint64_t address;
    std::uint64_t key;
    float m[16];
};

/* Converts the game's 16.16 matrix: words 0..7 hold the integer halves, words 8..15 the fraction
 * halves, element 2k in the high 16 bits of its word and element 2k + 1 in the low 16 bits. */
void ConvertFixedMatrix(const std::uint32_t words[16], float out[16]);

/* One game frame's record: raw addresses while it is built, converted matrices and key groups once
 * finished. Held by shared pointer; finished records belong to the main thread. */
class Frame {
  public:
    struct RawEntry {
        std::uint64_t matrix;
        std::uint64_t key;
    };

    Frame(const void* buffer, std::uint64_t serial) : mBuffer(buffer), mSerial(serial) {}

    const void* Buffer() const { return mBuffer; }
    std::uint64_t Serial() const { return mSerial; }
    bool HasRawEntries() const { return !mRawEntries.empty(); }
    void AppendRaw(std::uint64_t matrix, std::uint64_t key) { mRawEntries.push_back({matrix, key}); }

    /* Reads and converts every raw entry's matrix now, while the game's buffer still holds it. */
    void Finish();

    /* Adds an already converted matrix (finished records built directly, e.g. by tools). */
    void AddMatrix(std::uint64_t address, std::uint64_t key, const float m[16]);

    const std::vector<InterpMatrix>& Matrices() const { return mMatrices; }
    const std::unordered_map<std::uint64_t, std::vector<std::int32_t>>& Groups() const { return mGroups; }

  private:
    const void* mBuffer;
    std::uint64_t mSerial;
    std::vector<RawEntry> mRawEntries;
    std::vector<InterpMatrix> mMatrices;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> mGroups;
};

} // namespace Port
