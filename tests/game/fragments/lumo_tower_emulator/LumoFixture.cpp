/*
 * Sets up and takes down the state that an emulator test runs on. The machine belongs to the
 * fixture object, while the processor core is a global, so the destructor zeroes the core and
 * takes away the application and ROM image before the next test starts.
 */
#include "LumoFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "support/LumoAssembler.h"

#include "port/runtime/RomImage.h"

#include <cstring>

namespace KorvaneTest {

LumoTest::LumoTest() : mMachine(std::make_unique<LumoMachine>()) {
    Port::SetRomImageForTests(LumoGameRom());
    m().tvType = 1;
    m().speedFactor = 1;
    m().wantedBank = 0;
}

LumoTest::~LumoTest() {
    std::memset(&gLumoCore, 0, sizeof gLumoCore);
    Game_InstallApplication(nullptr);
    Port_SetRomImageForTests(nullptr, 0);
}

void LumoTest::Load(const std::vector<std::uint8_t>& cartridge) {
    LoadLumoCartridge(m(), mBanks, cartridge);
}

void LumoTest::LoadPlain(bool colour) {
    LumoAssembler rom;
    LumoAssembler::Header header;
    header.colour = colour ? 0x80 : 0x00;
    rom.SetHeader(header).Org(0x150).Label("loop").Bytes({0x18}).Rel("loop");
    Load(rom.Build());
}

// Comes after a load, which resets the processor and with it the PC set here.
void LumoTest::Code(std::initializer_list<std::uint8_t> bytes) {
    std::size_t at = 0;
    for (std::uint8_t b : bytes) {
        m().wram[0][at++] = b;
    }
    core().pc = 0xC000;
}

std::uint32_t LumoTest::StepUntil(std::uint16_t pc, std::uint32_t limit) {
    std::uint32_t cycles = 0;
    // With the PC already at the target nothing runs and the result is 0.
    for (std::uint32_t i = 0; i < limit && core().pc != pc; ++i) {
        cycles += LumoCpu_Step();
    }
    EXPECT_EQ(core().pc, pc) << "the program did not get there";
    return cycles;
}

} // namespace KorvaneTest
