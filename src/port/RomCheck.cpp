/*
 * Decides whether a ROM image is an accepted one by its exact size and then its SHA-1 digest. Data
 * flows through Sha1, which cuts it into 64-byte blocks for a compressor picked to suit the
 * processor, and the finished hex text is looked up in a list built in at compile time.
 * PORT_ANY_ROM waives the digest but not the upper size limit. The list is shared under a mutex,
 * while the compressor, the cached waiver and the digest counter are atomics. The check functions
 * return an empty string for acceptance and a message for refusal.
 */
#include "port/RomCheck.h"

#include "kit/utils/filesystemtools/RegularFile.h"

#include <atomic>
#include <cctype>
#include <cpuid.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kNotOriginal = "Not the original dump";
constexpr const char* kCannotOpen = "Cannot open the file";

// s must lie between 1 and 31, because a shift by 0 on one side means a shift by 32 on the other,
// which is undefined; the callers use 1, 5 and 30.
std::uint32_t Rotl(std::uint32_t v, int s) {
    return (v << s) | (v >> (32 - s));
}

// Built from single bytes, so it needs no alignment and gives the same word on any host byte
// order.
std::uint32_t LoadBe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// Folds count whole 64-byte blocks into state; a count of 0 leaves it unchanged. It must agree bit
// for bit with CompressShaNi, since either may handle any part of a digest.
void CompressScalar(std::uint32_t state[5], const std::uint8_t* blocks, std::size_t count) {
    for (std::size_t b = 0; b < count; ++b, blocks += 64) {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            w[i] = LoadBe32(blocks + 4 * i);
        }
        for (int i = 16; i < 80; ++i) {
            // Every word depends on words 3 to 16 places back, so the first 16 have to be loaded
            // before this loop.
            w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        }
        std::uint32_t a = state[0], bb = state[1], c = state[2], d = state[3], e = state[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (bb & c) | (~bb & d);
                k = 0x5A827999;
            } else if (i < 40) {
                f = bb ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (i < 60) {
                f = (bb & c) | (bb & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = bb ^ c ^ d;
                k = 0xCA62C1D6;
            }
            const std::uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rotl(bb, 30);
            bb = a;
            a = t;
        }
        // The block's result is added to the state it started from, which chains each block to
        // those before it.
        state[0] += a;
        state[1] += bb;
        state[2] += c;
        state[3] += d;
        state[4] += e;
    }
}

// The processor's SHA extensions, four rounds an instruction.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressShaNi(std::uint32_t state[5], const std::uint8_t* data,
                                                                std::size_t count) {
    // Reverses all 16 bytes of a register: the words become big-endian and the first word lands in
    // the top lane, where the SHA instructions expect it.
    const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    __m128i abcd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    // Reverses the four words so that state[0] sits in the top lane; the same shuffle after the
    // loop restores memory order.
    abcd = _mm_shuffle_epi32(abcd, 0x1B);

    for (std::size_t b = 0; b < count; ++b, data += 64) {
        const __m128i abcdSave = abcd;
        const __m128i e0Save = e0;
        __m128i e1;
        __m128i msg0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 0)), mask);
        __m128i msg1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16)), mask);
        __m128i msg2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 32)), mask);
        __m128i msg3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 48)), mask);

        // Rounds 0-3
        e0 = _mm_add_epi32(e0, msg0);
        // The value of e four rounds on is today's a rotated by 30, so abcd is kept before the
        // rounds change it and sha1nexte derives e from the copy. e0 and e1 take turns holding it.
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        // Rounds 4-7
        e1 = _mm_sha1nexte_epu32(e1, msg1);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 0);
        // Starts words 16-19, which need three steps: sha1msg1 here, an xor with msg2 in the next
        // group, and sha1msg2 once msg3 is known.
        msg0 = _mm_sha1msg1_epu32(msg0, msg1);
        // Rounds 8-11
        e0 = _mm_sha1nexte_epu32(e0, msg2);
        e1 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 0);
        msg1 = _mm_sha1msg1_epu32(msg1, msg2);
        msg0 = _mm_xor_si128(msg0, msg2);

// One group of four rounds from round 12 on: the message schedule runs three groups ahead.
#define SHA1_GROUP(EA, EB, M0, M1, M2, M3, F)                                                                   \
    EA = _mm_sha1nexte_epu32(EA, M3);                                                                          \
    EB = abcd;                                                                                                 \
    M0 = _mm_sha1msg2_epu32(M0, M3);                                                                           \
    abcd = _mm_sha1rnds4_epu32(abcd, EA, F);                                                                   \
    M2 = _mm_sha1msg1_epu32(M2, M3);                                                                           \
    M1 = _mm_xor_si128(M1, M3);

        // The message registers shift by one place per group and e0 and e1 swap, so a register's
        // old words are replaced just before they are needed again. The last argument selects the
        // round function and constant, changing every 20 rounds.
        SHA1_GROUP(e1, e0, msg0, msg1, msg2, msg3, 0) // 12-15
        SHA1_GROUP(e0, e1, msg1, msg2, msg3, msg0, 0) // 16-19
        SHA1_GROUP(e1, e0, msg2, msg3, msg0, msg1, 1) // 20-23
        SHA1_GROUP(e0, e1, msg3, msg0, msg1, msg2, 1) // 24-27
        SHA1_GROUP(e1, e0, msg0, msg1, msg2, msg3, 1) // 28-31
        SHA1_GROUP(e0, e1, msg1, msg2, msg3, msg0, 1) // 32-35
        SHA1_GROUP(e1, e0, msg2, msg3, msg0, msg1, 1) // 36-39
        SHA1_GROUP(e0, e1, msg3, msg0, msg1, msg2, 2) // 40-43
        SHA1_GROUP(e1, e0, msg0, msg1, msg2, msg3, 2) // 44-47
        SHA1_GROUP(e0, e1, msg1, msg2, msg3, msg0, 2) // 48-51
        SHA1_GROUP(e1, e0, msg2, msg3, msg0, msg1, 2) // 52-55
        SHA1_GROUP(e0, e1, msg3, msg0, msg1, msg2, 2) // 56-59
        SHA1_GROUP(e1, e0, msg0, msg1, msg2, msg3, 3) // 60-63
        SHA1_GROUP(e0, e1, msg1, msg2, msg3, msg0, 3) // 64-67
#undef SHA1_GROUP
        // Rounds 68-71
        e1 = _mm_sha1nexte_epu32(e1, msg1);
        e0 = abcd;
        // The schedule runs out here: words past 79 are not needed, so the sha1msg1 step has
        // dropped out and just msg2 and msg3 remain to be completed.
        msg2 = _mm_sha1msg2_epu32(msg2, msg1);
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);
        msg3 = _mm_xor_si128(msg3, msg1);
        // Rounds 72-75
        e0 = _mm_sha1nexte_epu32(e0, msg2);
        e1 = abcd;
        msg3 = _mm_sha1msg2_epu32(msg3, msg2);
        abcd = _mm_sha1rnds4_epu32(abcd, e0, 3);
        // Rounds 76-79
        e1 = _mm_sha1nexte_epu32(e1, msg3);
        e0 = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, e1, 3);

        // Rotates the a of four rounds ago into the final e and adds the saved e in one
        // instruction; the next line does the same addition for the other four words.
        e0 = _mm_sha1nexte_epu32(e0, e0Save);
        abcd = _mm_add_epi32(abcd, abcdSave);
    }
    abcd = _mm_shuffle_epi32(abcd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    state[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
}

using CompressFunction = void (*)(std::uint32_t[5], const std::uint8_t*, std::size_t);

// Asked of the processor itself: not every compiler knows "sha" as a feature name of
// __builtin_cpu_supports.
bool HasShaInstructions() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // SSE4.1 is checked as well because CompressShaNi also uses it, for _mm_extract_epi32. A leaf
    // the processor does not offer counts as no support.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_SSE4_1) == 0) {
        return false;
    }
    // The SHA bit is in leaf 7, subleaf 0, so the variant that passes a subleaf is needed.
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    return (ebx & bit_SHA) != 0;
}

CompressFunction BestCompressor() {
    return HasShaInstructions() ? CompressShaNi : CompressScalar;
}

std::atomic<CompressFunction> sCompressor{BestCompressor()};

// Relaxed order is enough: the pointer publishes no other data, and a switch between two blocks is
// harmless because both functions keep state in the same layout.
CompressFunction Compressor() {
    return sCompressor.load(std::memory_order_relaxed);
}

// The configure checks the builder's list (cmake/KorvaneRomDigests.cmake) and hands over 40 digits a
// piece; read the same way here (a semicolon taken as a comma too, as lists given by other means
// had it), so that such a list keeps a digest with spaces around it or as a sha1sum line
// ("<digest>  <file>") rather than losing it.
std::vector<std::string> SplitDigests(const char* list) {
    std::vector<std::string> out;
    const std::string text = list;
    std::size_t start = 0;
    // Each pass handles one piece up to a separator. The last piece ends at text.size(), so start
    // then becomes size + 1 and the loop stops; an empty piece yields no digits and is dropped.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(",;", start);
        end = end == std::string::npos ? text.size() : end;
        std::size_t at = text.find_first_not_of(" \t\r\n", start);
        std::string digest;
        // Collects up to 41 digits, one too many on purpose: a 64-digit hash then fails the length
        // test below instead of passing as its first 40 digits.
        for (; at < end && digest.size() < 41 && std::isxdigit(static_cast<unsigned char>(text[at])) != 0;
             ++at) {
            digest.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(text[at]))));
        }
        // The digits must reach the end of the piece or be followed by a space or tab, as in a
        // sha1sum line. "<40 digits>-old" is dropped.
        const bool whole = at >= end || text[at] == ' ' || text[at] == '\t';
        if (digest.size() == 40 && whole) {
            out.push_back(digest);
        }
        start = end + 1;
    }
    return out;
}

#ifndef KORVANE_ROM_SHA1
#define KORVANE_ROM_SHA1 ""
#endif

// Guards the list behind Digests(), which takes no lock itself: hold this mutex when calling it.
std::mutex sDigestsMutex;
std::vector<std::string>& Digests() {
    static std::vector<std::string> digests = SplitDigests(KORVANE_ROM_SHA1);
    return digests;
}

// -1 means the environment has not been asked yet, 0 no waiver, 1 waiver.
std::atomic<int> sAnyRom{-1};
std::atomic<std::uint64_t> sDigestsComputed{0};

bool AnyRom() {
    int cached = sAnyRom.load(std::memory_order_acquire);
    if (cached < 0) {
        // Presence is what counts, so PORT_ANY_ROM=0 waives the digest too. Two threads arriving
        // together both read the environment and store the same answer.
        cached = std::getenv("PORT_ANY_ROM") != nullptr ? 1 : 0;
        sAnyRom.store(cached, std::memory_order_release);
    }
    return cached == 1;
}

bool IsAccepted(const std::string& digest) {
    std::lock_guard lock(sDigestsMutex);
    for (const std::string& accepted : Digests()) {
        // An exact text comparison, which works because SplitDigests lowers its digits and Finish
        // prints lower case.
        if (digest == accepted) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace Port {

Sha1::Sha1() : mState{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0} {
}

// Takes data in pieces of any size and leaves fewer than 64 bytes waiting in mBuffer. A piece of
// 100 bytes hashes one block and keeps 36; a further 60 give 28 to complete that block and leave
// 32 waiting.
void Sha1::Update(const void* data, std::size_t size) {
    // An empty piece may come with no buffer at all (an empty image or file).
    if (size == 0) {
        return;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    mLength += size;
    if (mBuffered > 0) {
        const std::size_t take = std::min(size, 64 - mBuffered);
        std::memcpy(mBuffer + mBuffered, bytes, take);
        mBuffered += take;
        bytes += take;
        size -= take;
        if (mBuffered < 64) {
            return;
        }
        Compressor()(mState, mBuffer, 1);
        mBuffered = 0;
    }
    // Whole blocks are hashed straight from the caller's memory; just the remainder is copied.
    const std::size_t whole = size / 64;
    if (whole > 0) {
        Compressor()(mState, bytes, whole);
    }
    mBuffered = size % 64;
    std::memcpy(mBuffer, bytes + whole * 64, mBuffered);
}

// Pads the waiting bytes with 0x80, zeros and the length in bits, then prints the state. The
// padding is mixed into mState, so an object serves for one digest.
std::string Sha1::Finish() {
    sDigestsComputed.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t bits = mLength * 8;
    std::uint8_t tail[128] = {};
    std::memcpy(tail, mBuffer, mBuffered);
    tail[mBuffered] = 0x80;
    // The marker and the length take 9 bytes: 55 waiting bytes still fit one block, 56 need a
    // second.
    const std::size_t total = mBuffered + 9 <= 64 ? 64 : 128;
    for (int i = 0; i < 8; ++i) {
        // Written from the last byte backwards, which puts the bit length in big-endian order at
        // the end of the final block.
        tail[total - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    Compressor()(mState, tail, total / 64);
    char text[41];
    for (int i = 0; i < 5; ++i) {
        // Each call writes 8 digits and a terminator; the next overwrites that terminator, and the
        // last one falls on text[40].
        std::snprintf(text + 8 * i, 9, "%08x", mState[i]);
    }
    return std::string(text, 40);
}

// The first two bytes alone decide; null, fewer than two bytes or another pair give Unknown.
RomByteOrder RomByteOrderOf(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 2) {
        return RomByteOrder::Unknown;
    }
    if (bytes[0] == 0x80 && bytes[1] == 0x37) {
        return RomByteOrder::BigEndian;
    }
    if (bytes[0] == 0x37 && bytes[1] == 0x80) {
        return RomByteOrder::ByteSwapped;
    }
    if (bytes[0] == 0x40 && bytes[1] == 0x12) {
        return RomByteOrder::LittleEndian;
    }
    return RomByteOrder::Unknown;
}

std::string RomByteOrderHint(RomByteOrder order) {
    switch (order) {
    case RomByteOrder::ByteSwapped:
        return "Byte-swapped (.v64): use .z64";
    case RomByteOrder::LittleEndian:
        return "Little-endian (.vantix): use .z64";
    // Big-endian and unknown images get an empty string, meaning there is nothing to advise.
    default:
        return {};
    }
}

const std::vector<std::string>& AcceptedRomDigests() {
    std::lock_guard lock(sDigestsMutex);
    return Digests();
}

bool AnyRomAccepted() {
    return AnyRom();
}

std::uint64_t DigestsComputedForTests() {
    return sDigestsComputed.load(std::memory_order_relaxed);
}

void UseScalarSha1ForTests(bool scalar) {
    // Passing false asks the processor again, so the tests return to the normal choice.
    sCompressor.store(scalar ? CompressScalar : BestCompressor(), std::memory_order_relaxed);
}

void SetAcceptedRomDigestsForTests(std::vector<std::string> digests) {
    {
        std::lock_guard lock(sDigestsMutex);
        // These digests skip SplitDigests, so they must already be 40 lower-case digits to match
        // anything.
        Digests() = std::move(digests);
    }
    // Forgets the cached waiver, so a test can change PORT_ANY_ROM and have it read afresh.
    sAnyRom.store(-1, std::memory_order_release);
}

} // namespace Port

std::string Port_Sha1(const void* data, std::size_t size) {
    Port::Sha1 sha;
    sha.Update(data, size);
    return sha.Finish();
}

std::string Port_Sha1File(const std::string& path) {
    // Only a regular file of at most an image's size is hashed: nothing else has a digest worth
    // minutes of reading, and a FIFO or a device would hold the caller for ever.
    Port::Sha1 sha;
    const Kit::RegularFileRead read = Kit::ReadRegularFileInPieces(
        path, Port::kExpectedRomSize, 1048576,
        [&](const std::uint8_t* bytes, std::size_t size) { sha.Update(bytes, size); });
    // When the read did not succeed, the pieces hashed so far are discarded and the empty string
    // stands for "no digest".
    return read.Read() ? sha.Finish() : std::string();
}

std::string Port_CheckRomBuffer(const void* data, std::size_t size, std::string* digest) {
    // PORT_ANY_ROM waives the digest, not the size: the game addresses no more than the release's
    // 64 MiB, so a larger file is never the game and must not be held in memory.
    if (AnyRom() && size <= Port::kExpectedRomSize) {
        return {};
    }
    // Comparing the size costs nothing, so an image of the wrong size is refused without hashing.
    // In this case and under the waiver, *digest is left untouched.
    if (size != Port::kExpectedRomSize) {
        return kNotOriginal;
    }
    std::string computed = Port_Sha1(data, size);
    // Looked up before the text is moved into *digest, which may leave computed empty.
    const bool accepted = IsAccepted(computed);
    if (digest != nullptr) {
        *digest = std::move(computed);
    }
    return accepted ? std::string() : kNotOriginal;
}

std::string Port_CheckRomFile(const std::string& path) {
    // The size first, from the open file: one of another size is refused before any of it is hashed.
    std::vector<std::uint8_t> none;
    const Kit::RegularFileRead read = Kit::ReadRegularFileHead(path, Port::kExpectedRomSize, 0, none);
    // Tested ahead of the waiver, so PORT_ANY_ROM does not let an oversized file through, the same
    // rule as in Port_CheckRomBuffer.
    if (read.status == Kit::RegularFileStatus::TooLarge) {
        return kNotOriginal;
    }
    if (AnyRom()) {
        return {};
    }
    if (!read.Read()) {
        return kCannotOpen;
    }
    if (read.size != Port::kExpectedRomSize) {
        return kNotOriginal;
    }
    const std::string digest = Port_Sha1File(path);
    // If the second read fails, the digest is empty, fails the length test and the file is
    // refused.
    return digest.size() == 40 && IsAccepted(digest) ? std::string() : kNotOriginal;
}
