// The game's reading of a handheld save through the Cartlink: the save of the cartridge a player
// plugs in, from a handheld, an emulator or a save editor. Byte 0 picks the generation (first,
// second, the third edition), byte 1 whether the checksums are made right again after the splice,
// bytes 2 and 3 an offset into the 32 KiB of battery RAM; the rest is written over a sound save
// there. The game scans the port, reads the cartridge's summary, loads every part of the save and
// scans its species; then its trainer card, every party member and every box member below the
// box's count must read without harm, and a second load must read the same party.
#include "FuzzGameSave.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkData.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/cartlink/HandheldMonsters.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/LumoRomBuilder.h"

#include "../game/cartlink/HandheldSaves.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using KorvaneTest::HandheldGeneration;
using KorvaneFuzz::Fail;
using KorvaneFuzz::WriteFile;
using KorvaneTest::HandheldSave;

constexpr std::int32_t kPort = 0;
constexpr std::int32_t kParty = 6;
constexpr std::int32_t kBoxes = 14;

void NoErrorScreen(std::int32_t, std::int32_t) {}

// The cartridge of the generation in controller 1 with the save, everything else as at boot.
void Plug(HandheldGeneration generation, const std::vector<std::uint8_t>& ram) {
    const std::string folder = KorvaneFuzz::ScratchFolder().native();
    const std::string name = folder + "/handheld" + std::to_string(static_cast<int>(generation));
    const std::string rom = name + ".gb";
    // Each generation's ROM is written once; only the save changes from input to input.
    static bool written[3] = {};
    if (!written[static_cast<int>(generation)]) {
        WriteFile(rom,
              KorvaneTest::MakeLumoRom(
                  {.size = 0x8000, .title = KorvaneTest::HandheldTitle(generation), .cartridgeType = 0x10, .ramSizeCode = 3}));
        written[static_cast<int>(generation)] = true;
    }
    WriteFile(name + ".sav", ram);
    ::setenv("PORT_LUMO_ROM", rom.c_str(), 1);
    ::setenv("PORT_LUMO_REGION_COMPAT", "0", 1);
    for (const char* unused : {"PORT_LUMO_SAVE", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4",
                               "PORT_LUMO_RTC", "PORT_TRACE_LUMOPAK", "PORT_MOBILE_VELODRA"}) {
        ::unsetenv(unused);
    }
    KorvaneFuzz::StartGameSave();
    Port::ResetCartlinkForTests();
    Cartlink_ResetForTests();
    Cartlink_SetFatalHookForTests(NoErrorScreen);
}

std::vector<MonRecord> ReadParty() {
    std::vector<MonRecord> party(kParty);
    for (std::int32_t index = 0; index < kParty; ++index) {
        Cartlink_ReadPartyMon(kPort, &party[static_cast<std::size_t>(index)], index);
    }
    return party;
}

std::string Seed(std::uint8_t generation, std::uint8_t reseal, std::uint16_t at, const std::string& bytes) {
    std::string seed(1, static_cast<char>(generation));
    seed += static_cast<char>(reseal);
    seed += static_cast<char>(at >> 8);
    seed += static_cast<char>(at);
    return seed + bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    for (std::uint8_t generation = 0; generation < 3; ++generation) {
        const std::string name = std::to_string(generation + 1);
        const HandheldSave save(static_cast<HandheldGeneration>(generation));
        seeds.Add("sound-" + name, Seed(generation, 0, 0, ""));
        // A party count past its capacity, with sound checksums.
        const std::uint32_t party = save.MainAddress() + (generation == 0 ? 2476 : 2149);
        seeds.Add("party-count-" + name,
                  Seed(generation, 1, static_cast<std::uint16_t>(party), std::string(1, '\x7F')));
        seeds.Add("broken-checksum-" + name,
                  Seed(generation, 0, static_cast<std::uint16_t>(save.MainAddress() + 40), "XYZ"));
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const auto generation = static_cast<HandheldGeneration>(input.Byte() % 3);
    const bool reseal = (input.Byte() & 1) != 0;
    const std::size_t at = (std::size_t{input.Byte()} << 8 | input.Byte()) % 0x8000;
    HandheldSave save(generation);
    const std::string_view splice = input.Take(0x8000 - at);
    for (std::size_t i = 0; i < splice.size(); ++i) {
        save.Ram(static_cast<std::uint32_t>(at + i)) = static_cast<std::uint8_t>(splice[i]);
    }
    if (reseal) {
        save.Seal();
    }

    KorvaneFuzz::QuietStderr quiet;
    Plug(generation, save.Bytes());
    if ((Cartlink_ScanPorts() & 1) == 0) {
        Fail("the cartridge was not known");
    }
    Cartlink_LoadAllScanSpecies(kPort);
    std::array<std::uint8_t, 256> card{};
    Cartlink_GetTrainerCard(kPort, card.data());
    char name[32] = {};
    (void)Cartlink_GetTrainerName(kPort, name);
    (void)Cartlink_GetStoredCount(kPort);
    const std::vector<MonRecord> party = ReadParty();
    for (std::int32_t box = 0; box < kBoxes; ++box) {
        const std::int32_t count = Cartlink_GetBoxCount(kPort, box);
        for (std::int32_t member = 0; member < count; ++member) {
            MonRecord mon{};
            Cartlink_ReadBoxMon(kPort, &mon, box, member);
        }
    }
    for (std::int32_t species = 0; species <= 252; ++species) {
        (void)Cartlink_GetDexState(kPort, species);
    }
    Cartlink_LoadAllScanSpecies(kPort);
    const std::vector<MonRecord> again = ReadParty();
    if (std::memcmp(party.data(), again.data(), party.size() * sizeof(MonRecord)) != 0) {
        Fail("the same party read twice differs");
    }
    Cartlink_ResetForTests();
    Port::ResetCartlinkForTests();
    Port::ResetSaveFileWriterForTests();
    (void)Port::TakeSaveFailure();
    return 0;
}
