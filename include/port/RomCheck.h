#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Whether a cartridge image is the one release the game runs from: its size and SHA-1 digest.
// Verdicts are empty for an accepted image, else a short reason for the user:
// "Not the original dump" or "Cannot open the file". PORT_ANY_ROM (read once) accepts anything.

// Digest text: the five state words as "%08x" each, 40 lower-case digits.
std::string Port_Sha1(const void* data, std::size_t size);
// The digest of a file read in 1 MiB pieces; empty when it cannot be opened or read, and for anything
// but a regular file of at most kExpectedRomSize bytes (refused before a byte is read).
std::string Port_Sha1File(const std::string& path);
// With `digest`, the image's digest is handed back when the verdict needed it (an image of the
// expected size), so that a caller telling the user about a refused image need not hash it again.
std::string Port_CheckRomBuffer(const void* data, std::size_t size, std::string* digest = nullptr);
std::string Port_CheckRomFile(const std::string& path);

namespace Port {

inline constexpr std::uint64_t kExpectedRomSize = 67108864;

// The byte order an image's first two bytes show: the big-endian .z64 form the game runs from, the
// same dump byte-swapped (.v64) or in little-endian words, or none of these. Every caller that
// refuses an image tells the user about the other two forms alike.
enum class RomByteOrder { BigEndian, ByteSwapped, LittleEndian, Unknown };
RomByteOrder RomByteOrderOf(const std::uint8_t* bytes, std::size_t size);
// "Byte-swapped (.v64): use .z64" or "Little-endian (.vantix): use .z64"; empty for the other two.
std::string RomByteOrderHint(RomByteOrder order);

// The accepted digests: set at build time (KORVANE_ROM_SHA1, a comma-separated list), empty by
// default, so only PORT_ANY_ROM lets an image through until the build knows the release.
const std::vector<std::string>& AcceptedRomDigests();
// PORT_ANY_ROM: every image is accepted.
bool AnyRomAccepted();
// Replaces the accepted digests and forgets PORT_ANY_ROM's cached answer (tests only).
void SetAcceptedRomDigestsForTests(std::vector<std::string> digests);
// Computes digests without the processor's SHA instructions, or with them again (tests only).
void UseScalarSha1ForTests(bool scalar);
// How many digests were finished in this process (tests only).
std::uint64_t DigestsComputedForTests();

// Incremental SHA-1 over whole 64-byte blocks, the remainder kept for the last block.
class Sha1 {
  public:
    Sha1();
    void Update(const void* data, std::size_t size);
    std::string Finish();

  private:
    std::uint32_t mState[5];
    std::uint8_t mBuffer[64];
    std::size_t mBuffered = 0;
    std::uint64_t mLength = 0;
};

} // namespace Port
