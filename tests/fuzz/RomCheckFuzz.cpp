// The cartridge image's identity check: size and SHA-1 digest of fuzzed bytes. The digest must be
// the same fed whole or in fuzzed pieces, and with or without the processor's SHA instructions.
#include "FuzzSeeds.h"

#include "port/RomCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("empty", "");
    seeds.Add("abc", std::string("\x03", 1) + "abc");
    // A big-endian image's first words, then a little-endian and a byte-swapped one.
    seeds.Add("header-big-endian",
              std::string("\x11\x80\x37\x12\x40\x00\x00\x00\x0F\x80\x00\x04\x00\x00\x14\x4B", 16) +
                  std::string(64, 'Z'));
    seeds.Add("header-little-endian",
              std::string("\x40\x40\x12\x37\x80\x0F\x00\x00\x00", 9) + std::string(55, 'N'));
    seeds.Add("header-byte-swapped",
              std::string("\x7F\x37\x80\x40\x12\x00\x00\x0F\x00", 9) + std::string(119, 'V'));
    seeds.Add("block-edges", std::string("\x37", 1) + std::string(55, 'a') + std::string(9, 'b') + std::string(64, 'c'));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool digests = [] {
        Port::SetAcceptedRomDigestsForTests({std::string(40, '0')});
        return true;
    }();
    (void)digests;
    if (size == 0) {
        return 0;
    }
    // The first byte cuts the rest into pieces of 1 to 256 bytes.
    const std::size_t piece = static_cast<std::size_t>(data[0]) + 1;
    const std::uint8_t* bytes = data + 1;
    const std::size_t length = size - 1;

    Port::UseScalarSha1ForTests(false);
    const std::string whole = Port_Sha1(bytes, length);
    Port::Sha1 pieces;
    for (std::size_t at = 0; at < length; at += piece) {
        pieces.Update(bytes + at, length - at < piece ? length - at : piece);
    }
    const std::string inPieces = pieces.Finish();
    Port::UseScalarSha1ForTests(true);
    const std::string scalar = Port_Sha1(bytes, length);
    Port::UseScalarSha1ForTests(false);
    if (whole != inPieces || whole != scalar || whole.size() != 40) {
        std::fprintf(stderr, "digests differ: whole %s, in pieces of %zu %s, scalar %s\n", whole.c_str(), piece,
                     inPieces.c_str(), scalar.c_str());
        std::abort();
    }
    if (Port_CheckRomBuffer(bytes, length).empty()) {
        std::fprintf(stderr, "a %zu-byte image was accepted\n", length);
        std::abort();
    }
    return 0;
}
