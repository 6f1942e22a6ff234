/*
 * Builds complete 32 KiB battery saves in memory and checks the checksums of saves read back from
 * a cartridge. The constructor fills the RAM with a pattern, writes a name and markers at the
 * places LayoutOf gives, and calls Seal to compute the checksum and the backup copies. A test that
 * changes main data afterwards must call Seal again, unless it wants a damaged save. ChecksumValid
 * does its own sum over any RAM image, so it can judge what the port wrote.
 */
#include "HandheldSaves.h"

#include <algorithm>
#include <cstring>

namespace KorvaneTest {

// Taken in order of main offset, the spans cover offsets 0 to 3435 without a gap: 0 + 9 = 9, 9 +
// 550 = 559 (0x022F), and so on up to the marker. The 20 bytes after that have no backup.
const Gen2BackupSpan kGen2BackupSpans[8] = {
    {0x0C6B, 0x03D9, 1149}, {0x10E8, 0x088A, 1247}, {0x15C7, 0x0009, 550}, {0x3D96, 0x022F, 426},
    {0x7E30, 0x0000, 9},    {0x7E39, 0x0856, 52},   {0x7E6D, 0x0D69, 2},   {0x7E6F, 0x0D6B, 1},
};

namespace {

// All fields but address and size are offsets from the start of the main data. The summed range
// includes sumLast. A marker of 0 means the generation has none.
struct Layout {
    std::uint32_t address, size, name, sumFirst, sumLast, checksum, marker;
};

Layout LayoutOf(HandheldGeneration generation) {
    switch (generation) {
    case HandheldGeneration::First:
        return {0x2580, 4032, 24, 24, 4002, 4003, 0};
    case HandheldGeneration::Second:
        return {0x2000, 3456, 11, 9, 3432, 3433, 3435};
    default:
        return {0x2000, 3360, 11, 9, 2946, 3341, 3343};
    }
}

// Both ends are included. The callers cut the 32-bit total down to the width their generation
// stores.
std::uint32_t Sum(const std::uint8_t* data, std::uint32_t first, std::uint32_t last) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = first; i <= last; ++i) {
        sum += data[i];
    }
    return sum;
}

} // namespace

const char* HandheldTitle(HandheldGeneration generation) {
    switch (generation) {
    case HandheldGeneration::First:
        return "ZANTREL MORVIC";
    case HandheldGeneration::Second:
        return "ZANTREL_AXR";
    default:
        return "ZT_QUARZEL";
    }
}

HandheldSave::HandheldSave(HandheldGeneration generation) : mGeneration(generation), mRam(0x8000, 0) {
    // Bytes that differ from place to place, so that a misplaced copy shows.
    for (std::size_t i = 0; i < mRam.size(); ++i) {
        // The low byte of i * 7 repeats every 256 bytes; adding the page number makes the same
        // offset differ between pages, such as 0 at 0x0000 and 1 at 0x0100.
        mRam[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    }
    const Layout layout = LayoutOf(generation);
    // A player name "AB" in the fixture's character set.
    std::uint8_t* main = mRam.data() + layout.address;
    // Filling the whole field with the end byte first means that the two letters are closed
    // whatever follows.
    std::memset(main + layout.name, 0x50, 11);
    main[layout.name] = 0x80;
    main[layout.name + 1] = 0x81;
    if (generation != HandheldGeneration::First) {
        // Offset 8 and the marker both lie outside the summed range, so a wrong value in either
        // would not show in the checksum.
        main[8] = 99;
        main[layout.marker] = 127;
    }
    Seal();
}

std::uint32_t HandheldSave::MainAddress() const {
    return LayoutOf(mGeneration).address;
}

std::uint32_t HandheldSave::MainSize() const {
    return LayoutOf(mGeneration).size;
}

void HandheldSave::Seal() {
    const Layout layout = LayoutOf(mGeneration);
    std::uint8_t* main = mRam.data() + layout.address;
    const std::uint32_t sum = Sum(main, layout.sumFirst, layout.sumLast);
    if (mGeneration == HandheldGeneration::First) {
        // One byte, the inverted low byte of the sum: 0x1234 gives 0xCB.
        main[layout.checksum] = static_cast<std::uint8_t>(~sum);
        return;
    }
    main[layout.checksum] = static_cast<std::uint8_t>(sum);
    main[layout.checksum + 1] = static_cast<std::uint8_t>(sum >> 8);
    if (mGeneration == HandheldGeneration::Second) {
        // This runs after the checksum is written, because one of the spans copies the checksum
        // itself.
        for (const Gen2BackupSpan& span : kGen2BackupSpans) {
            std::memcpy(mRam.data() + span.cartridge, main + span.main, span.size);
        }
    } else {
        // The copy ends at 0x1200 + 3360 = 0x1F20, below the main data at 0x2000.
        std::memmove(mRam.data() + 0x1200, main, layout.size);
    }
}

std::uint16_t HandheldSave::StoredChecksum() const {
    const Layout layout = LayoutOf(mGeneration);
    const std::uint8_t* main = mRam.data() + layout.address;
    return mGeneration == HandheldGeneration::First
               ? main[layout.checksum]
               : static_cast<std::uint16_t>(main[layout.checksum] | main[layout.checksum + 1] << 8);
}

// The address is a parameter so that the third edition's copy at 0x1200 can be tested like the
// main data. The marker and the second generation's scattered backup are not examined.
bool HandheldSave::ChecksumValid(HandheldGeneration generation, const std::vector<std::uint8_t>& ram,
                                 std::uint32_t mainAddress) {
    const Layout layout = LayoutOf(generation);
    const std::uint8_t* main = ram.data() + mainAddress;
    const std::uint32_t sum = Sum(main, layout.sumFirst, layout.sumLast);
    if (generation == HandheldGeneration::First) {
        return main[layout.checksum] == static_cast<std::uint8_t>(~sum);
    }
    return (main[layout.checksum] | main[layout.checksum + 1] << 8) == static_cast<std::uint16_t>(sum);
}

} // namespace KorvaneTest
