// The first-generation save image: its checks, its boxes and its checksums. Decoding and the
// document edit are in Gen1SaveDecode.cpp and Gen1SaveEncode.cpp.
#include "port/save_codec/Gen1Save.h"

#include "Gen1SaveDetail.h"
#include "port/save_codec/LumoSave.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace velodra_save::zantrel {

using namespace gen1;

namespace {

// The complement of the 8-bit sum, the check of every part of the save.
std::uint8_t ComplementSum(const std::uint8_t* at, std::size_t size) {
    return static_cast<std::uint8_t>(
        ~std::accumulate(at, at + size, std::uint8_t{0}, [](std::uint8_t sum, std::uint8_t b) {
            return static_cast<std::uint8_t>(sum + b);
        }));
}

void CheckBox(int n) {
    if (n < 0 || n >= kGen1BoxCount) {
        throw std::out_of_range("there is no box " + std::to_string(n));
    }
}

std::size_t BankSlot(int n) {
    return kBankBase[static_cast<std::size_t>(n / kBoxesPerBank)] +
           static_cast<std::size_t>(n % kBoxesPerBank) * kGen1BoxLayout.totalSize;
}

// A box with nobody in it, as the game leaves a fresh one.
void WriteEmptyBox(std::uint8_t* at) {
    std::fill_n(at, kGen1BoxLayout.totalSize, std::uint8_t{0});
    at[1] = kListEnd;
}

} // namespace

Gen1Save::Gen1Save(Bytes bytes) {
    CheckLumoSaveSize("Lumetta Zantrel", bytes.size());
    mImage = std::move(bytes);
}

bool Gen1Save::ChecksumValid() const {
    return mImage[kMainChecksum] == ComplementSum(mImage.data() + kMainStart, kMainChecksum - kMainStart);
}

bool Gen1Save::BoxesInitialised() const {
    return (mImage[kBoxState] & kBoxesReady) != 0;
}

int Gen1Save::CurrentBox() const {
    const int box = mImage[kBoxState] & 0x7F;
    return box < kGen1BoxCount ? box : 0;
}

std::span<const std::uint8_t> Gen1Save::ViewBox(int n) const {
    CheckBox(n);
    if (n == CurrentBox()) {
        return std::span(mImage).subspan(kCurrentBoxArea, kGen1BoxLayout.totalSize);
    }
    if (BoxesInitialised()) {
        return std::span(mImage).subspan(BankSlot(n), kGen1BoxLayout.totalSize);
    }
    static const std::array<std::uint8_t, kGen1BoxLayout.totalSize> kEmpty = [] {
        std::array<std::uint8_t, kGen1BoxLayout.totalSize> box{};
        WriteEmptyBox(box.data());
        return box;
    }();
    return kEmpty;
}

Bytes Gen1Save::ReadBox(int n) const {
    const std::span<const std::uint8_t> box = ViewBox(n);
    return Bytes(box.begin(), box.end());
}

void Gen1Save::WriteBox(int n, const velodra_save::Document& list) {
    CheckBox(n);
    if (!BoxesInitialised()) {
        // The banks still hold whatever the cartridge's memory held: give them twelve empty boxes
        // first, so that the boxes this edit does not name decode as they did (empty).
        for (int box = 0; box < kGen1BoxCount; ++box) {
            WriteEmptyBox(mImage.data() + BankSlot(box));
        }
        mImage[kBoxState] = static_cast<std::uint8_t>(mImage[kBoxState] | kBoxesReady);
        Touch(0);
        Touch(1);
    }
    Touch(n / kBoxesPerBank);
    const Bytes box = EncodeGen1MonList(kGen1BoxLayout, ViewBox(n), list);
    if (n == CurrentBox()) {
        std::copy(box.begin(), box.end(), mImage.begin() + kCurrentBoxArea);
    }
    std::copy(box.begin(), box.end(), mImage.begin() + static_cast<std::ptrdiff_t>(BankSlot(n)));
}

void Gen1Save::Reseal(const std::vector<int>& banks) {
    mImage[kMainChecksum] = ComplementSum(mImage.data() + kMainStart, kMainChecksum - kMainStart);
    for (const int bank : banks) {
        const std::size_t base = kBankBase.at(static_cast<std::size_t>(bank));
        for (int slot = 0; slot < kBoxesPerBank; ++slot) {
            mImage[base + kBoxChecksums + static_cast<std::size_t>(slot)] = ComplementSum(
                mImage.data() + base + static_cast<std::size_t>(slot) * kGen1BoxLayout.totalSize,
                kGen1BoxLayout.totalSize);
        }
        mImage[base + kBankChecksum] = ComplementSum(mImage.data() + base, kBankChecksum);
    }
}

} // namespace velodra_save::zantrel
