// The cartridge image's identity check: size and SHA-1 digest of fuzzed bytes. The digest must be
// the same fed whole or in fuzzed pieces, and with or without the processor's SHA instructions.
// The byte order is read from an image's first two bytes alone. It must agree with the image put
// back in the big-endian order (each 16-bit pair of a byte-swapped one swapped, each 32-bit word of a
// little-endian one reversed): a byte-swapped image always reads as big-endian then, a little-endian
// one exactly when its whole first word was that of a reversed big-endian image. A hint is given
// exactly for the two orders that can be mended.
#include "FuzzSeeds.h"

#include "port/RomCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void CheckByteOrder(const std::uint8_t* bytes, std::size_t length) {
    const Port::RomByteOrder order = Port::RomByteOrderOf(bytes, length);
    const std::string hint = Port::RomByteOrderHint(order);
    const bool mendable =
        order == Port::RomByteOrder::ByteSwapped || order == Port::RomByteOrder::LittleEndian;
    if (hint.empty() == mendable || (mendable && hint.find(".z64") == std::string::npos)) {
        std::fprintf(stderr, "byte order %d of a %zu-byte image has the hint \"%s\"\n",
                     static_cast<int>(order), length, hint.c_str());
        std::abort();
    }
    if (!mendable || length < 4) {
        return;
    }
    std::vector<std::uint8_t> mended(bytes, bytes + (length & ~std::size_t{3}));
    for (std::size_t at = 0; at < mended.size(); at += 4) {
        if (order == Port::RomByteOrder::ByteSwapped) {
            std::swap(mended[at], mended[at + 1]);
            std::swap(mended[at + 2], mended[at + 3]);
        } else {
            std::swap(mended[at], mended[at + 3]);
            std::swap(mended[at + 1], mended[at + 2]);
        }
    }
    // Reversed, a little-endian image's first word is its bytes 3, 2, 1, 0: big-endian when bytes 2
    // and 3 were 0x37, 0x80, whatever else followed 0x40, 0x12.
    const bool bigEndianOnceBack =
        order == Port::RomByteOrder::ByteSwapped || (bytes[2] == 0x37 && bytes[3] == 0x80);
    if ((Port::RomByteOrderOf(mended.data(), mended.size()) == Port::RomByteOrder::BigEndian) !=
        bigEndianOnceBack) {
        std::fprintf(stderr, "a %zu-byte image read as byte order %d is %s once put back\n", length,
                     static_cast<int>(order), bigEndianOnceBack ? "not big-endian" : "big-endian");
        std::abort();
    }
}

} // namespace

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
    seeds.Add("block-edges",
              std::string("\x37", 1) + std::string(55, 'a') + std::string(9, 'b') + std::string(64, 'c'));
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
        std::fprintf(stderr, "digests differ: whole %s, in pieces of %zu %s, scalar %s\n", whole.c_str(),
                     piece, inPieces.c_str(), scalar.c_str());
        std::abort();
    }
    CheckByteOrder(bytes, length);
    if (Port_CheckRomBuffer(bytes, length).empty()) {
        std::fprintf(stderr, "a %zu-byte image was accepted\n", length);
        std::abort();
    }
    return 0;
}
