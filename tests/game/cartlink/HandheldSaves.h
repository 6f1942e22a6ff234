#pragma once

// Handheld battery saves built by the tests: 32 KiB of cartridge RAM with the main data of one
// generation in place, named, and sealed with valid checksums (and the second generation's backup
// spans, the third edition's second copy).

#include <cstdint>
#include <vector>

namespace KorvaneTest {

enum class HandheldGeneration { First, Second, Quartzel };

// The header title of a cartridge of the generation the game knows.
const char* HandheldTitle(HandheldGeneration generation);

class HandheldSave {
  public:
    explicit HandheldSave(HandheldGeneration generation);

    HandheldGeneration Generation() const { return mGeneration; }
    // Where the main data starts in the RAM, and its size.
    std::uint32_t MainAddress() const;
    std::uint32_t MainSize() const;
    // A byte of the main data (offset from its start).
    std::uint8_t& Main(std::uint32_t offset) { return mRam[MainAddress() + offset]; }
    std::uint8_t& Ram(std::uint32_t address) { return mRam[address]; }

    // Checksum, backup spans and second copy from the main data as it is now.
    void Seal();
    // The RAM; Seal first.
    const std::vector<std::uint8_t>& Bytes() const { return mRam; }

    // The checksum the save's main data holds now.
    std::uint16_t StoredChecksum() const;
    // 1 when the main data at that place of the RAM passes its checksum test.
    static bool ChecksumValid(HandheldGeneration generation, const std::vector<std::uint8_t>& ram,
                              std::uint32_t mainAddress);

  private:
    HandheldGeneration mGeneration;
    std::vector<std::uint8_t> mRam;
};

// The backup spans of second-generation main data: cartridge address, main data offset, length.
struct Gen2BackupSpan {
    std::uint32_t cartridge;
    std::uint32_t main;
    std::uint32_t size;
};
extern const Gen2BackupSpan kGen2BackupSpans[8];

} // namespace KorvaneTest
