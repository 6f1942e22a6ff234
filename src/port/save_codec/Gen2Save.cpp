// The second-generation save image: its checks, its boxes and its reseal. Decoding and the document
// edit are in Gen2SaveDecode.cpp and Gen2SaveEncode.cpp.
#include "port/save_codec/Gen2Save.h"

#include "port/save_codec/Gen2MonList.h"
#include "port/save_codec/LumoSave.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace velodra_save::zantrel {

namespace {

// The bytes from kGen2MainStart up to, not including, mainEnd are added in an unsigned int, and
// the cast keeps the low 16 bits: a total of 0x12345 gives 0x2345.
std::uint16_t MainSum(const Bytes& image, const Gen2Layout& layout) {
    return static_cast<std::uint16_t>(std::accumulate(
        image.begin() + kGen2MainStart, image.begin() + static_cast<std::ptrdiff_t>(layout.mainEnd), 0U));
}

// The low byte goes first, the order in which ChecksumValid puts the two bytes together again:
// 0x1234 is stored as 34 12.
void WriteLittle16(Bytes& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

Gen2Save::Gen2Save(Bytes bytes, bool quartzel) : mQuartzel(quartzel) {
    // The size is checked before the bytes are taken over, because the methods below index mImage
    // at layout offsets with no range check of their own.
    CheckLumoSaveSize("Aurix/Argolin/Quartzel", bytes.size());
    mImage = std::move(bytes);
}

bool Gen2Save::ChecksumValid() const {
    const Gen2Layout& layout = Layout();
    // Both check bytes must match before the sum counts; the second lies directly behind the two
    // checksum bytes.
    if (mImage[kGen2MainCheck] != kGen2CheckByte1 || mImage[layout.checksum + 2] != kGen2CheckByte2) {
        return false;
    }
    const auto stored =
        static_cast<std::uint16_t>(mImage[layout.checksum] | mImage[layout.checksum + 1] << 8);
    return stored == MainSum(mImage, layout);
}

bool Gen2Save::BackupExists() const {
    const Gen2Layout& layout = Layout();
    return mImage[layout.backupCheck1] == kGen2CheckByte1 && mImage[layout.backupCheck2] == kGen2CheckByte2;
}

int Gen2Save::CurrentBox() const {
    const int box = mImage[Layout().currentBoxNumber];
    // A stored number out of range reads as box 0, so callers can rely on 0 to kGen2BoxCount - 1.
    return box < kGen2BoxCount ? box : 0;
}

std::span<const std::uint8_t> Gen2Save::Box(int n) const {
    if (n < 0 || n >= kGen2BoxCount) {
        throw std::out_of_range("there is no box " + std::to_string(n));
    }
    // The current box is read from its working copy, and its bank slot is passed over. ApplyEdit
    // therefore writes both places when that box changes.
    const std::size_t at = n == CurrentBox() ? Layout().currentBox : Gen2BankSlot(n);
    return std::span<const std::uint8_t>(mImage).subspan(at, kGen2BoxLayout.totalSize);
}

void Gen2Save::Reseal() {
    const Gen2Layout& layout = Layout();
    // The sum covers the bytes as they are now, so every edit of the main data must come before
    // this call.
    const std::uint16_t sum = MainSum(mImage, layout);
    WriteLittle16(mImage, layout.checksum, sum);
    if (!BackupExists()) {
        return;
    }
    // Each segment is the half-open range from source to end, copied to its destination.
    for (const Gen2BackupSegment& segment : layout.backup) {
        std::copy(mImage.begin() + static_cast<std::ptrdiff_t>(segment.source),
                  mImage.begin() + static_cast<std::ptrdiff_t>(segment.end),
                  mImage.begin() + static_cast<std::ptrdiff_t>(segment.destination));
    }
    // The backup gets the sum of the main data; none is taken over the copied segments.
    WriteLittle16(mImage, layout.backupChecksum, sum);
}

} // namespace velodra_save::zantrel
