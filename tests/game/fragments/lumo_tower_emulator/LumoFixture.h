#pragma once

// What the handheld emulator's tests share: a game ROM image with made-up tower tables (cartridge
// types, sizes, two tiny start programs, the key tables), a machine with a cartridge loaded into its
// bank area, and a way to run a few instructions from work RAM.

#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoMachine.h"
#include "support/LumoGameRom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace KorvaneTest {

class LumoTest : public ::testing::Test {
  protected:
    LumoTest();
    ~LumoTest() override;

    // Copies the cartridge into the bank area (every bank loaded), describes it from its header and
    // picks the colour mode from byte 0x143; then resets the processor.
    void Load(const std::vector<std::uint8_t>& cartridge);
    // A ROM-only cartridge of 32 KiB that loops at 0x0150, monochrome (or colour capable).
    void LoadPlain(bool colour = false);
    // Puts code at 0xC000 and the PC there.
    void Code(std::initializer_list<std::uint8_t> bytes);
    // Runs loop turns until the PC reaches `pc` (at most `limit` turns); the cycles they took.
    std::uint32_t StepUntil(std::uint16_t pc, std::uint32_t limit = 100000);

    LumoCore& core() { return gLumoCore; }
    LumoMachine& m() { return *mMachine; }

    std::unique_ptr<LumoMachine> mMachine;
    std::vector<std::uint8_t> mBanks;
};

} // namespace KorvaneTest
