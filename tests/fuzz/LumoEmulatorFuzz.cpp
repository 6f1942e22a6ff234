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
