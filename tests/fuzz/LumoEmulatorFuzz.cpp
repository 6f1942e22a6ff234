// The handheld emulator running a program the user's cartridge holds: a 64 KiB cartridge built from
// the input, run for four retraces as the frame runner runs it (a processor slice, then the sound's
// step), and its output picture composed with the border the program sent. Each slice must end
// after its lines of time, whatever the program does to the LCD, so that a run of the target is
// bounded by its cycles; a slice that runs on is reported here, or by libFuzzer's timeout.
// Input: byte 0 the cartridge type (one of the synthetic tables' seven, mod 7), byte 1 header byte
// 0x143 (colour flags), byte 2 the TV type (bit 0) and the speed factor less 1 (bits 1-2), byte 3
// the RAM size code, byte 4 the held buttons (the frame runner's key word's high byte); the rest
// is the code at 0x0100 of every bank, under the header fields of bank 0.
#include "FuzzSeeds.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoApu.h"
#include "game/fragments/lumo_tower_emulator/LumoCore.h"
#include "game/fragments/lumo_tower_emulator/LumoCpu.h"
#include "game/fragments/lumo_tower_emulator/LumoPicture.h"
#include "game/fragments/lumo_tower_emulator/LumoTv.h"
#include "port/runtime/RomImage.h"
#include "support/LumoAssembler.h"
#include "support/LumoGameRom.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace T = KorvaneTest;

constexpr std::uint8_t kTypes[] = {T::LumoType::kRomOnly, T::LumoType::kMapper1, T::LumoType::kMapper1Ram,
                                   T::LumoType::kMapper2, T::LumoType::kMapper3, T::LumoType::kMapper5,
                                   T::LumoType::kUnknown};
constexpr std::size_t kCartridgeBytes = 0x10000;
constexpr std::size_t kCodeAt = 0x100;
constexpr int kRetraces = 4;

[[noreturn]] void Fail(const char* what, std::uint32_t value) {
    std::fprintf(stderr, "%s (%u)\n", what, value);
    std::abort();
}

std::uint32_t gPending = 0;

void TakeBuffer(const void* /*pcm*/, uint32_t bytes) {
    if (bytes > LUMO_APU_BUFFER_BYTES || bytes % 4 != 0) {
        Fail("a sound buffer of a size the stream cannot take", bytes);
    }
}

uint32_t Pending() {
    return gPending;
}

struct Settings {
    std::uint8_t type;
    std::uint8_t colour;
    std::uint8_t tvType;
    std::uint8_t speedFactor;
    std::uint8_t ramSize;
    std::uint16_t runnerKeys;
    std::string_view code;
};

Settings Read(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    Settings settings{};
    settings.type = kTypes[input.Byte() % std::size(kTypes)];
    settings.colour = input.Byte();
    const std::uint8_t tv = input.Byte();
    settings.tvType = tv & 1;
    settings.speedFactor = static_cast<std::uint8_t>(((tv >> 1) & 3) + 1);
    settings.ramSize = input.Byte();
    settings.runnerKeys = static_cast<std::uint16_t>(input.Byte() << 8);
    settings.code = input.Take(0x4000 - kCodeAt);
    return settings;
}

std::vector<std::uint8_t> Cartridge(const Settings& settings) {
    std::vector<std::uint8_t> rom(kCartridgeBytes, 0x00);
    for (std::size_t bank = 0; bank < kCartridgeBytes / 0x4000; ++bank) {
        std::memcpy(&rom[bank * 0x4000 + kCodeAt], settings.code.data(), settings.code.size());
    }
    rom[0x143] = settings.colour;
    rom[0x147] = settings.type;
    rom[0x148] = 1; // 64 KiB
    rom[0x149] = settings.ramSize;
    return rom;
}

std::string Seed(std::uint8_t type, std::uint8_t colour, std::uint8_t tv, std::uint8_t ramSize,
                 const std::vector<std::uint8_t>& code) {
    std::string seed{static_cast<char>(type), static_cast<char>(colour), static_cast<char>(tv),
                     static_cast<char>(ramSize), '\0'};
    seed.append(code.begin(), code.end());
    return seed;
}

// An assembled ROM's bank 0 from 0x0100 up to the end of what the program uses.
std::vector<std::uint8_t> CodeOf(const std::vector<std::uint8_t>& rom) {
    std::size_t end = 0x4000;
    while (end > kCodeAt && rom[end - 1] == 0) {
        --end;
    }
    return {rom.begin() + kCodeAt, rom.begin() + static_cast<std::ptrdiff_t>(end)};
}

// A program that keeps the LCD, its objects and window, the TV adapter and all four sound channels
// busy: the same kinds of work as the emulator's benchmarks and reference tests.
std::vector<std::uint8_t> BusyProgram(bool colour) {
    T::LumoAssembler rom;
    rom.SetHeader({.colour = static_cast<std::uint8_t>(colour ? 0x80 : 0x00)});
    rom.Org(0x150).Bytes({
        0x3E, 0xF7, 0xE0, 0x40, 0x3E, 0xE4, 0xE0, 0x47, 0xE0, 0x48,             // LCDC, BGP, OBP0
        0x3E, 0x10, 0xE0, 0x4A, 0x3E, 0x57, 0xE0, 0x4B,                         // WY, WX
        0x3E, 0x80, 0xE0, 0x26, 0x3E, 0x77, 0xE0, 0x24, 0x3E, 0xFF, 0xE0, 0x25, // sound on, mixer
        0x3E, 0xF0, 0xE0, 0x12, 0xE0, 0x17, 0xE0, 0x21, 0x3E, 0x80, 0xE0, 0x1A, // envelopes, wave
        0x3E, 0x87, 0xE0, 0x14, 0xE0, 0x19, 0xE0, 0x1E, 0xE0, 0x23,             // triggers
        0x21, 0x00, 0xFE, 0x06, 0xA0,                                           // OAM, 160 bytes
    });
    rom.Label("oam").Bytes({0x78, 0x07, 0x22, 0x05, 0x20}).Rel("oam");
    rom.Label("loop").Bytes({
        0x21, 0x00, 0x80, 0x0E, 0x00,                   // HL 0x8000, C 0
        0x79, 0xE0, 0x13, 0xE0, 0x43, 0x3C, 0x4F,       // NR13, SCX
        0x3E, 0x20, 0xE0, 0x00, 0x3E, 0x10, 0xE0, 0x00, // TV adapter pulses on P1
        0x3E, 0x30, 0xE0, 0x00,
    });
    rom.Label("tiles").Bytes({0x71, 0x23, 0x7C, 0xFE, 0x88, 0x20}).Rel("tiles"); // 0x8000..0x87FF
    rom.Bytes({0x18}).Rel("loop");
    return rom.Build();
}

// Every opcode and every CB-prefixed one once, each with HL at work RAM and C at high RAM: jumps
// and calls to the next instruction, returns after a call made for them, the stack in work RAM;
// then HALT until V-blank, whose handler is the NOPs down to 0x0100 and the start again.
std::vector<std::uint8_t> EveryInstruction() {
    static constexpr std::uint8_t kReturns[] = {0xC0, 0xC8, 0xC9, 0xD0, 0xD8, 0xD9};
    static constexpr std::uint8_t kJumps[] = {0xC2, 0xC3, 0xC4, 0xCA, 0xCC, 0xCD, 0xD2, 0xD4, 0xDA, 0xDC};
    static constexpr std::uint8_t kToWorkRam[] = {0x01, 0x08, 0x11, 0x21, 0xEA, 0xFA};
    static constexpr std::uint8_t kByteZero[] = {0x10, 0x18, 0x20, 0x28, 0x30, 0x38};
    auto in = [](const auto& list, std::uint8_t op) {
        return std::find(std::begin(list), std::end(list), op) != std::end(list);
    };
    T::LumoAssembler rom;
    rom.SetHeader({});
    rom.Org(0x150).Bytes({0x31, 0x00, 0xD0, 0x3E, 0x01, 0xE0, 0xFF}); // SP 0xD000; IE: V-blank
    for (std::uint32_t code = 0; code < 256; ++code) {
        const auto op = static_cast<std::uint8_t>(code);
        // HALT comes last, the prefix below; RST would restart the program.
        if (op == 0x76 || op == 0xCB || (op & 0xC7) == 0xC7) {
            continue;
        }
        const std::string after = "after" + std::to_string(code);
        rom.Bytes({0x21, 0x00, 0xC1, 0x0E, 0x80});
        if (in(kReturns, op)) {
            const std::string ret = "return" + std::to_string(code);
            rom.Bytes({0xCD}).Abs(ret).Bytes({0x18, 0x01}).Label(ret).Bytes({op});
        } else if (in(kJumps, op)) {
            rom.Bytes({op}).Abs(after);
        } else if (op == 0xE9) {
            rom.Bytes({0x21}).Abs(after).Bytes({op});
        } else if (op == 0x31) {
            rom.Bytes({op, 0x00, 0xD0});
        } else if (in(kToWorkRam, op)) {
            rom.Bytes({op, 0x00, 0xC1});
        } else if (in(kByteZero, op)) {
            rom.Bytes({op, 0x00});
        } else if (op == 0xE0 || op == 0xF0) {
            rom.Bytes({op, 0x80});
        } else if (op == 0xE8 || op == 0xF8) {
            rom.Bytes({op, 0x01});
        } else if ((op & 0xC7) == 0x06 || (op & 0xC7) == 0xC6) {
            rom.Bytes({op, 0x5A}); // LD r,n and the arithmetic with n
        } else {
            rom.Bytes({op});
        }
        rom.Label(after);
    }
    for (std::uint32_t code = 0; code < 256; ++code) {
        rom.Bytes({0x21, 0x00, 0xC1, 0xCB, static_cast<std::uint8_t>(code)});
    }
    rom.Bytes({0x76, 0x00, 0xC3, 0x50, 0x01});
    return rom.Build();
}

// Packets to the TV adapter through P1 (a reset pulse, 128 bits of 0x10 for one and 0x20 for
// zero, each followed by 0x30, and a stop bit): palettes, every attribute command, the stores'
// transfers and their use, two players, the screen mask set and cancelled, and a command of two
// packets.
std::vector<std::uint8_t> TvAdapterPackets() {
    const std::vector<std::vector<std::uint8_t>> packets = {
        // Palettes 0 and 1, 2 and 3.
        {0x01, 0xFF, 0x7F, 0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C, 0x10, 0x42, 0x08, 0x21, 0x00, 0x00},
        {0x09, 0x00, 0x00, 0x1F, 0x7C, 0xE0, 0x7F, 0xFF, 0x03, 0x21, 0x04, 0x42, 0x10, 0x84, 0x30},
        // Blocks, lines, a division and cells of the attribute map.
        {0x21, 0x02, 0x07, 0x1B, 0x02, 0x02, 0x0A, 0x0A, 0x04, 0x30, 0x05, 0x03, 0x12, 0x10},
        {0x29, 0x03, 0x85, 0x23, 0xC4},
        {0x31, 0x5B, 0x09},
        {0x39, 0x03, 0x04, 0x14, 0x00, 0x00, 0x1B, 0xE4, 0x1B, 0xE4, 0x1B},
        // The transfers of the palette store, border tiles, border map and attribute files.
        {0x59},
        {0x99, 0x00},
        {0xA1},
        {0xA9},
        // Stored palettes with attribute file 1, two players, attribute file 2, the mask on and off.
        {0x51, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x81},
        {0x89, 0x01},
        {0xB1, 0x02},
        {0xB9, 0x01},
        {0xB9, 0x00},
        // Three blocks in two packets.
        {0x22, 0x03, 0x01, 0x01, 0x00, 0x00, 0x13, 0x11, 0x02, 0x26,
         0x01, 0x01, 0x08, 0x08, 0x03, 0x39, 0x04, 0x04, 0x10, 0x0C},
    };
    T::LumoAssembler rom;
    rom.SetHeader({});
    rom.Org(0x150).Bytes({0x31, 0x00, 0xD0});
    for (std::size_t i = 0; i < packets.size(); ++i) {
        for (std::size_t part = 0; part < (packets[i].size() + 15) / 16; ++part) {
            rom.Bytes({0x21})
                .Abs("packet" + std::to_string(i) + "." + std::to_string(part))
                .Bytes({0xCD})
                .Abs("send");
        }
    }
    rom.Label("idle").Bytes({0x18}).Rel("idle");
    rom.Label("send").Bytes({0xAF, 0xE0, 0x00, 0x3E, 0x30, 0xE0, 0x00, 0x16, 0x10}); // reset pulse; 16 bytes
    rom.Label("byte").Bytes({0x2A, 0x5F, 0x06, 0x08});
    rom.Label("bit").Bytes({0xCB, 0x3B, 0x3E, 0x10, 0x38, 0x02, 0x3E, 0x20, // SRL E: 0x10 or 0x20
                            0xE0, 0x00, 0x3E, 0x30, 0xE0, 0x00, 0x05, 0x20});
    rom.Rel("bit").Bytes({0x15, 0x20}).Rel("byte");
    rom.Bytes({0x3E, 0x20, 0xE0, 0x00, 0x3E, 0x30, 0xE0, 0x00, 0xC9}); // stop bit
    for (std::size_t i = 0; i < packets.size(); ++i) {
        std::vector<std::uint8_t> bytes = packets[i];
        bytes.resize((bytes.size() + 15) / 16 * 16, 0x00);
        for (std::size_t part = 0; part < bytes.size() / 16; ++part) {
            rom.Label("packet" + std::to_string(i) + "." + std::to_string(part))
                .Bytes(
                    std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(part * 16),
                                              bytes.begin() + static_cast<std::ptrdiff_t>(part * 16 + 16)));
        }
    }
    return rom.Build();
}

// The machine and what the emulator's start-up would give it, kept from input to input.
struct Emulator {
    std::unique_ptr<LumoMachine> machine = std::make_unique<LumoMachine>();
    std::vector<std::uint8_t> banks;
    std::vector<std::uint8_t> noise = std::vector<std::uint8_t>(LUMO_APU_NOISE_TABLE_BYTES);
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(LUMO_FRAME_WIDTH * LUMO_FRAME_HEIGHT * 2);
    std::unique_ptr<LumoBorderPicture> border = std::make_unique<LumoBorderPicture>();
    GameApplication application{};

    Emulator() {
        for (std::size_t i = 0; i < noise.size(); ++i) {
            noise[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
        }
        Port::SetRomImageForTests(T::LumoGameRom());
        application.Port_QueueLumoAudio = TakeBuffer;
        application.Port_GetLumoAudioPending = Pending;
    }
};

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    seeds.Add("busy-monochrome", Seed(0, 0x00, 0x01, 0, CodeOf(BusyProgram(false))));
    seeds.Add("busy-colour-50hz-speed-2", Seed(0, 0x80, 0x02, 0, CodeOf(BusyProgram(true))));
    seeds.Add("every-instruction", Seed(0, 0x00, 0x01, 0, CodeOf(EveryInstruction())));
    seeds.Add("every-instruction-colour", Seed(0, 0x80, 0x01, 0, CodeOf(EveryInstruction())));
    seeds.Add("tv-adapter-packets", Seed(0, 0x00, 0x01, 0, CodeOf(TvAdapterPackets())));
    // Mapper 1's banks switched under the running code, its RAM written and read back.
    seeds.Add("mapper-1-banks-and-ram",
              Seed(2, 0xC0, 0x01, 2,
                   {0x3E, 0x0A, 0xEA, 0x00, 0x00, 0x3E, 0x02, 0xEA, 0x00, 0x20, 0x3E, 0x01, 0xEA, 0x00,
                    0x40, 0xEA, 0x00, 0xA0, 0xEA, 0x00, 0x60, 0xFA, 0x00, 0xA0, 0x3C, 0x18, 0xE5}));
    // Mapper 3's clock: a register selected, latched, read and written.
    seeds.Add("mapper-3-clock", Seed(4, 0x00, 0x01, 3, {0x3E, 0x0A, 0xEA, 0x00, 0x00, 0x3E, 0x08, 0xEA, 0x00,
                                                        0x40, 0xAF, 0xEA, 0x00, 0x60, 0x3C, 0xEA, 0x00, 0x60,
                                                        0xFA, 0x00, 0xA0, 0xEA, 0x00, 0xA0, 0x18, 0xE6}));
    // HALT with the timer and serial interrupts, whose handlers are NOPs down to 0x0100.
    seeds.Add("halt-timer-serial", Seed(0, 0x80, 0x01, 0,
                                        {0x3E, 0x05, 0xE0, 0x07, 0x3E, 0x81, 0xE0, 0x02, 0x3E, 0x0C, 0xE0,
                                         0xFF, 0xFB, 0x76, 0x00, 0x18, 0xFC}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Emulator emulator;
    LumoMachine& machine = *emulator.machine;
    std::memset(&machine, 0, sizeof machine);
    std::memset(&gLumoCore, 0, sizeof gLumoCore);
    const Settings settings = Read(data, size);
    machine.tvType = settings.tvType;
    machine.speedFactor = settings.speedFactor;
    machine.runnerKeys = settings.runnerKeys;

    Game_InstallApplication(&emulator.application);
    LumoApu_Init(machine.tvType);
    LumoApu_Start(emulator.noise.data(), machine.tvType);
    T::LoadLumoCartridge(machine, emulator.banks, Cartridge(settings));

    const std::uint32_t lines = (machine.tvType == 0 ? 184u : 154u) * machine.speedFactor;
    // A slice may run past its last line by an instruction, and by a line's part at each V-blank
    // that brings its lines back in step with the LCD's.
    const std::uint32_t most = lines * 456 + (lines / 144 + 1) * 456 + 24;
    for (int retrace = 0; retrace < kRetraces; ++retrace) {
        machine.io[0x26] = LumoApu_ReadStatus(0xFF26);
        LumoApu_SetClockScale(gLumoCore.doubleSpeed);
        machine.soundTimeBase = 0;
        gPending = static_cast<std::uint32_t>(retrace * 211 % 1400);
        LumoCpu_Run(&machine, lines);
        if (gLumoCore.cycleTotal > most) {
            Fail("a slice ran past its lines of time", gLumoCore.cycleTotal);
        }
        LumoApu_PostFrame();
    }

    LumoTv_BuildBorder(&machine, emulator.border.get());
    LumoPictureTask task{};
    task.frame = emulator.frame.data();
    task.border = emulator.border.get();
    task.tint = 64u << 24 | 64u << 16;
    LumoTv_ComposePicture(&machine, &task);

    std::memset(&gLumoCore, 0, sizeof gLumoCore);
    Game_InstallApplication(nullptr);
    return 0;
}
