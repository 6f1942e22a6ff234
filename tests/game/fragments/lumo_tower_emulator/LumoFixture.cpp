#include "LumoFixture.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoBus.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"
#include "support/LumoAssembler.h"

#include "port/runtime/RomImage.h"

#include <cstring>

namespace KorvaneTest {
namespace {

void PutRomBe32(std::vector<std::uint8_t>& rom, std::size_t at, std::uint32_t v) {
    rom[at] = static_cast<std::uint8_t>(v >> 24);
    rom[at + 1] = static_cast<std::uint8_t>(v >> 16);
    rom[at + 2] = static_cast<std::uint8_t>(v >> 8);
    rom[at + 3] = static_cast<std::uint8_t>(v);
}

// LD A,mark; LD (0xC000),A; JP 0x0100 - and at 0x0100 a loop.
void PutStartProgram(std::vector<std::uint8_t>& rom, std::size_t at, std::uint8_t mark) {
    const std::uint8_t program[] = {0x3E, mark, 0xEA, 0x00, 0xC0, 0xC3, 0x00, 0x01};
    std::memcpy(&rom[at], program, sizeof program);
    rom[at + 0x100] = 0x18;
    rom[at + 0x101] = 0xFE;
}

std::vector<std::uint8_t> BuildGameRom() {
    const std::uint32_t programs = LumoTowerData_RomOffset(LUMO_TOWER_START_PROGRAMS);
    std::vector<std::uint8_t> rom(programs + 1408, 0);
    const std::uint32_t types = LumoTowerData_RomOffset(LUMO_TOWER_CART_TYPES);
    PutRomBe32(rom, types + 4 * LumoType::kRomOnly, 0x01);
    PutRomBe32(rom, types + 4 * LumoType::kMapper1, LUMO_CART_MAPPER1);
    PutRomBe32(rom, types + 4 * LumoType::kMapper1Ram, LUMO_CART_MAPPER1 | LUMO_CART_RAM);
    PutRomBe32(rom, types + 4 * LumoType::kMapper2, LUMO_CART_MAPPER2 | LUMO_CART_RAM);
    PutRomBe32(rom, types + 4 * LumoType::kMapper3, LUMO_CART_MAPPER3 | LUMO_CART_CLOCK | LUMO_CART_RAM);
    PutRomBe32(rom, types + 4 * LumoType::kMapper5, LUMO_CART_MAPPER5 | LUMO_CART_RAM);
    for (std::uint32_t code = 0; code < 8; ++code) {
        PutRomBe32(rom, LumoTowerData_RomOffset(LUMO_TOWER_ROM_SIZES) + 4 * code, 0x8000u << code);
    }
    const std::uint32_t ramSizes[6] = {0, 0x800, 0x2000, 0x8000, 0x20000, 0x10000};
    for (std::uint32_t code = 0; code < 6; ++code) {
        PutRomBe32(rom, LumoTowerData_RomOffset(LUMO_TOWER_RAM_SIZES) + 4 * code, ramSizes[code]);
    }
    PutStartProgram(rom, programs, kMonoStartMark);
    PutStartProgram(rom, programs + LUMO_START_PROGRAM_BYTES, kColourStartMark);
    // Buttons nibble (A B Select Start) to bits 4-7, directions (up down left right) to bits 8-11.
    for (std::uint32_t i = 0; i < 16; ++i) {
        const std::uint32_t buttons =
            (i & 8 ? 0x10 : 0) | (i & 4 ? 0x20 : 0) | (i & 2 ? 0x40 : 0) | (i & 1 ? 0x80 : 0);
        const std::uint32_t directions =
            (i & 8 ? 0x400 : 0) | (i & 4 ? 0x800 : 0) | (i & 2 ? 0x200 : 0) | (i & 1 ? 0x100 : 0);
        rom[programs + 1344 + i * 2] = static_cast<std::uint8_t>(buttons >> 8);
        rom[programs + 1344 + i * 2 + 1] = static_cast<std::uint8_t>(buttons);
        rom[programs + 1376 + i * 2] = static_cast<std::uint8_t>(directions >> 8);
        rom[programs + 1376 + i * 2 + 1] = static_cast<std::uint8_t>(directions);
    }
    return rom;
}

} // namespace

const std::vector<std::uint8_t>& LumoGameRom() {
    static const std::vector<std::uint8_t> rom = BuildGameRom();
    return rom;
}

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
    mBanks = cartridge;
    mBanks.resize((cartridge.size() + 0x3FFF) / 0x4000 * 0x4000, 0xFF);
    m().romBanks = mBanks.data();
    for (std::size_t bank = 0; bank < mBanks.size() / 0x4000 && bank < LUMO_ROM_BANK_FLAGS; ++bank) {
        m().romLoaded[bank] = 1;
    }
    LumoBus_DescribeCartridge(mMachine.get(), cartridge[0x147], cartridge[0x148], cartridge[0x149]);
    const std::uint8_t colour = cartridge[0x143];
    m().colourMode = (colour & 0xC0) == 0xC0 ? 0 : (colour & 0x80) ? 2 : 1;
    m().colourOnly = (colour & 0xC0) == 0xC0;
    LumoCpu_Reset(mMachine.get());
}

void LumoTest::LoadPlain(bool colour) {
    LumoAssembler rom;
    LumoAssembler::Header header;
    header.colour = colour ? 0x80 : 0x00;
    rom.SetHeader(header).Org(0x150).Label("loop").Bytes({0x18}).Rel("loop");
    Load(rom.Build());
}

void LumoTest::Code(std::initializer_list<std::uint8_t> bytes) {
    std::size_t at = 0;
    for (std::uint8_t b : bytes) {
        m().wram[0][at++] = b;
    }
    core().pc = 0xC000;
}

std::uint32_t LumoTest::StepUntil(std::uint16_t pc, std::uint32_t limit) {
    std::uint32_t cycles = 0;
    for (std::uint32_t i = 0; i < limit && core().pc != pc; ++i) {
        cycles += LumoCpu_Step();
    }
    EXPECT_EQ(core().pc, pc) << "the program did not get there";
    return cycles;
}

} // namespace KorvaneTest
