#pragma once

// The handheld-style sound running over a synthetic cartridge image: the front end has started it
// (so the chip renders), the chip works in a buffer of the test's own, and the image holds the
// noise bank in the ROM and a lifted resident image from 0x80092000 (tables and scripts), which the
// game's address conversion finds as it finds the real resident data.

#include "FrontEndFixture.h"

#include "game/audio/LumoChip.h"
#include "game/audio/LumoEngine.h"
#include "game/audio/LumoSound.h"

#include "../../GameFixtures.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace KorvaneTest {

class LumoFixture : public FrontEndFixture {
  protected:
    static constexpr std::uint32_t kResidentStart = 0x80092000u;
    static constexpr std::uint32_t kResidentBytes = 0x8000;
    // Where the lifted image's resident segment puts console address kResidentStart in the ROM.
    static constexpr std::uint32_t kResidentRom = kResidentStart - 0x80000400u;
    static constexpr std::uint32_t kDirectoryOffset = 0x100;
    static constexpr std::uint32_t kDirectory = LUMO_NOISE_BANK_ROM + kDirectoryOffset;
    static constexpr std::uint32_t kFirstSampleRom = kDirectory + LUMO_NOISE_DIRECTORY_BYTES;
    static constexpr std::uint32_t kSampleSlotBytes = 0x8000;

    LumoFixture() : mStartBuffer(LUMO_SOUND_BUFFER_BYTES), mResident(kResidentBytes) {
        LumoSound_Start(mStartBuffer.data());
        Take();
        // A guard after the work area shows a sample read past it.
        mWork.assign(LUMO_SOUND_WORK_BYTES + 64, 0xAA);
        mRom.assign(kFirstSampleRom + 32 * kSampleSlotBytes, 0);
        PutBe32(mRom.data() + LUMO_NOISE_BANK_ROM + 12, kDirectoryOffset);
    }
    ~LumoFixture() override {
        LumoSound_Stop();
        mLifted.reset();
    }

    // Noise sample k: its bytes in slot k of the ROM, and size bytes in its directory entry.
    void SetNoiseSample(std::uint32_t k, const std::vector<std::int16_t>& values, std::uint32_t size) {
        const std::uint32_t at = kFirstSampleRom + k * kSampleSlotBytes;
        for (std::size_t i = 0; i < values.size(); ++i) {
            PutBe16(mRom.data() + at + 2 * i, static_cast<std::uint16_t>(values[i]));
        }
        PutBe32(mRom.data() + kDirectory + 8 * k, at - kDirectory);
        PutBe32(mRom.data() + kDirectory + 8 * k + 4, size);
    }
    // The noise table's entry for divisor code d and clock shift s.
    void SetNoiseEntry(std::uint32_t d, std::uint32_t s, std::uint8_t sample, float step) {
        std::uint8_t* e = Resident(LUMO_NOISE_TABLE_ADDRESS + (d * 16 + s) * 8);
        e[0] = sample;
        PutBeFloat(e + 4, step);
    }
    // Before Install; PutBytes also changes the lifted image in place once it is installed.
    std::uint8_t* Resident(std::uint32_t address) { return mResident.data() + (address - kResidentStart); }
    void PutBytes(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), Resident(address));
        std::copy(bytes.begin(), bytes.end(), mLiftedBytes.begin() + (address - kResidentStart));
    }

    // The image in place and the chip initialised over it.
    void Install() {
        std::copy(mResident.begin(), mResident.end(), mRom.begin() + kResidentRom);
        mLifted.reset();
        mLifted = std::make_unique<LiftedScalars>(
            mRom, kResidentRom, 1, std::vector<LiftedScalars::Table>{{mLiftedBytes.data(), kResidentBytes}});
        LumoChip_Init(LUMO_SOUND_RATE, mWork.data());
    }

    static void Write(std::uint32_t reg, std::uint8_t value) {
        LumoChip_WriteRegister(0xFF00u | reg, value, 0);
    }
    static std::vector<std::int16_t> Render(int count) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(count), 0x5555);
        EXPECT_EQ(LumoChip_Render(out.data(), count), count);
        return out;
    }

    std::vector<std::uint8_t> mStartBuffer;
    std::vector<std::uint8_t> mResident;
    std::vector<std::uint8_t> mLiftedBytes = std::vector<std::uint8_t>(kResidentBytes);
    std::vector<std::uint8_t> mWork;
    std::vector<std::uint8_t> mRom;
    std::unique_ptr<LiftedScalars> mLifted;
};

} // namespace KorvaneTest
