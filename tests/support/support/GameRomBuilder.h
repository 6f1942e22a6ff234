#pragma once

// A synthetic cartridge image for tests of the game's loaders, built from big-endian pieces: raw
// files, compressed "PERS" files (streams from BlockEncoder.h), JPEG-wrapped pictures, asset
// archives and overlay blocks. Nothing here comes from a real cartridge.
//
//   KorvaneTest::GameRomBuilder rom;
//   const std::uint32_t file = rom.Add(KorvaneTest::PersFile(data, data.size() + 16));
//   rom.Install(); // Port::SetRomImageForTests

#include "support/BlockEncoder.h"
#include "support/ConsoleCode.h"

#include "port/runtime/RomImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace KorvaneTest {

using Bytes = std::vector<std::uint8_t>;

inline void PutBe16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    if (bytes.size() < at + 2) {
        bytes.resize(at + 2);
    }
    bytes[at] = static_cast<std::uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<std::uint8_t>(value);
}

inline void PutText(Bytes& bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    if (bytes.size() < at + n) {
        bytes.resize(at + n);
    }
    std::memcpy(bytes.data() + at, text, n);
}

// n bytes counting up from `first`, so that a misplaced byte shows.
inline Bytes Pattern(std::size_t n, std::uint8_t first = 1) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<std::uint8_t>(first + i * 7 + (i >> 8));
    }
    return bytes;
}

struct PersPatch {
    std::array<std::uint8_t, 4> value;
    std::uint32_t offset;
};

// A compressed file of the data with its size in memory (the data's size plus a zero tail) and
// patches; the block stream follows the patch table.
inline Bytes PersFile(const Bytes& data, std::uint32_t sizeInMemory,
                      const std::vector<PersPatch>& patches = {}) {
    Bytes file;
    PutText(file, 0, "PERS-SZP");
    const auto streamOffset = static_cast<std::uint32_t>(24 + 8 * patches.size());
    PutBe32(file, 8, streamOffset);
    PutBe32(file, 12, static_cast<std::uint32_t>(data.size()));
    PutBe32(file, 16, sizeInMemory);
    PutBe32(file, 20, static_cast<std::uint32_t>(patches.size()));
    for (std::size_t i = 0; i < patches.size(); ++i) {
        file.insert(file.end(), patches[i].value.begin(), patches[i].value.end());
        PutBe32(file, file.size(), patches[i].offset);
    }
    const Bytes stream = EncodeBlock(data);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// A JPEG-wrapped picture: the header, then the stream bytes (which only a decoder looks at).
inline Bytes JpegFile(std::uint32_t decodedSize, const Bytes& stream) {
    Bytes file;
    PutText(file, 0, "PRESJPEG");
    PutBe32(file, 8, 16);
    PutBe32(file, 12, decodedSize);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// An archive of the files, each placed at a 16-byte boundary after the table.
inline Bytes ArchiveFile(const std::vector<Bytes>& files, std::uint16_t defaultSlot,
                         std::uint16_t flags = 0) {
    Bytes archive;
    PutBe16(archive, 0, flags);
    PutBe16(archive, 2, defaultSlot);
    PutBe32(archive, 4, 0xDEADBEEF); // replaced by the archive's own ROM offset when opened
    PutBe32(archive, 8, 0);
    PutBe32(archive, 12, static_cast<std::uint32_t>(files.size()));
    std::size_t at = 16 + 16 * files.size();
    for (std::size_t i = 0; i < files.size(); ++i) {
        at = (at + 15) & ~std::size_t{15};
        PutBe32(archive, 16 + 16 * i, static_cast<std::uint32_t>(at));
        PutBe32(archive, 20 + 16 * i, static_cast<std::uint32_t>(files[i].size()));
        PutBe32(archive, 24 + 16 * i, 0);
        PutBe32(archive, 28 + 16 * i, 0);
        archive.resize(at);
        archive.insert(archive.end(), files[i].begin(), files[i].end());
        at += files[i].size();
    }
    return archive;
}

// An overlay block: a jump into the slot's window (none for slot -1), the header words and a body
// up to imageSize bytes. A data fragment carries "FRAG" "MENT"; its relocation table (at
// relocationOffset) rebases the listed words.
struct OverlayBlockSpec {
    int jumpSlot = -1;
    std::uint32_t imageSize = 64;
    std::uint32_t sizeInMemory = 64;
    std::uint32_t relocationOffset = 0;
    bool dataFragment = false;
    std::vector<std::uint32_t> relocatedWords; // offsets of words to relocate
};

inline Bytes OverlayBlock(const OverlayBlockSpec& spec) {
    Bytes image = Pattern(spec.imageSize, 0x40);
    if (spec.jumpSlot >= 0) {
        PutBe32(image, 0, Insn::J(0x81000000u + (static_cast<std::uint32_t>(spec.jumpSlot) << 20) + 0x40));
    } else {
        PutBe32(image, 0, 0);
    }
    PutBe32(image, 4, 0);
    if (spec.dataFragment) {
        PutText(image, 8, "FRAGMENT");
    }
    PutBe32(image, 16, 0);
    PutBe32(image, 20, spec.relocationOffset);
    PutBe32(image, 24, 0);
    PutBe32(image, 28, spec.sizeInMemory);
    if (spec.relocationOffset != 0) {
        PutBe32(image, spec.relocationOffset, static_cast<std::uint32_t>(spec.relocatedWords.size()));
        for (std::size_t i = 0; i < spec.relocatedWords.size(); ++i) {
            PutBe32(image, spec.relocationOffset + 4 + 4 * i, AddressRelocation(spec.relocatedWords[i]));
        }
    }
    image.resize(spec.imageSize);
    return image;
}

class GameRomBuilder {
  public:
    explicit GameRomBuilder(std::size_t start = 0x1000) : mRom(start) {}

    // At the next 16-byte boundary; the file's ROM offset.
    std::uint32_t Add(const Bytes& file) {
        const std::size_t at = (mRom.size() + 15) & ~std::size_t{15};
        Put(static_cast<std::uint32_t>(at), file);
        return static_cast<std::uint32_t>(at);
    }

    void Put(std::uint32_t offset, const Bytes& file) {
        if (mRom.size() < offset + file.size()) {
            mRom.resize(offset + file.size());
        }
        std::copy(file.begin(), file.end(), mRom.begin() + offset);
    }

    Bytes& Image() { return mRom; }
    void Install() const { Port::SetRomImageForTests(mRom); }

  private:
    Bytes mRom;
};

} // namespace KorvaneTest
