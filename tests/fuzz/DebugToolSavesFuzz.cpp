// The debug tools that read a handheld save and write it back, each over a damaged save and left
// unedited: the SRAM editor's whole RAM, the creature editor's party, the clock editor's time and
// the move lesson's record rewrite (the slot's own move taught again). Byte 0 picks the generation,
// byte 1 whether the checksums are made right after the splice (bit 0) and whether the cartridge
// has 64 KiB of RAM (bit 1), bytes 2 and 3 an offset into the 32 KiB save, bytes 4 to 7 the
// cartridge clock in seconds, byte 8 the move lesson's creature and slot; the rest is written over a
// sound save there. After each write the tool's own read must give what it gave before, and what
// the game wrote through its main data must hold a valid checksum.
#include "FuzzGameSave.h"
#include "FuzzQuiet.h"
#include "FuzzSeeds.h"
#include "FuzzTemp.h"

#include "game/cartlink/Cartlink.h"
#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Pads.h"
#include "game/fragments/cart_creature_editor/CartMonEditor.h"
#include "game/fragments/clock_editor/ClockEditor.h"
#include "game/fragments/move_lesson/MoveLesson.h"
#include "game/fragments/sram_editor/SramEditor.h"
#include "game/save/CreatureTables.h"
#include "game/save/RecordStreams.h"

#include "port/cartlink/Cartlink.h"
#include "port/runtime/SaveFileWriter.h"

#include "support/LumoRomBuilder.h"

#include "../game/cartlink/HandheldSaves.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using KorvaneTest::HandheldGeneration;
using KorvaneFuzz::Fail;
using KorvaneFuzz::WriteFile;
using KorvaneTest::HandheldSave;

constexpr std::int32_t kPort = 0;
constexpr std::int32_t kPartyKind = RECORD_STREAM_CARTRIDGE_KIND;
constexpr std::size_t kStamp = 32;
constexpr std::uint32_t kClockSpan = 512u * 86400u;

void NoErrorScreen(std::int32_t, std::int32_t) {}

struct Cartridge {
    HandheldGeneration generation;
    bool bigRam;
    std::string save;
};

// The cartridge in controller 1 with the save and the clock, everything else as at boot, scanned
// and its parts loaded.
Cartridge Plug(HandheldGeneration generation, bool bigRam, std::uint32_t clock, const std::vector<std::uint8_t>& ram) {
    const std::string folder = KorvaneFuzz::ScratchFolder().native();
    const int kind = static_cast<int>(generation) * 2 + (bigRam ? 1 : 0);
    const std::string name = folder + "/tool" + std::to_string(kind);
    const std::string rom = name + ".gb";
    static bool written[6] = {};
    if (!written[kind]) {
        WriteFile(rom, KorvaneTest::MakeLumoRom({.size = 0x8000,
                                             .title = KorvaneTest::HandheldTitle(generation),
                                             .cartridgeType = 0x10,
                                             .ramSizeCode = static_cast<std::uint8_t>(bigRam ? 5 : 3)}));
        written[kind] = true;
    }
    WriteFile(name + ".sav", ram);
    ::setenv("PORT_LUMO_ROM", rom.c_str(), 1);
    ::setenv("PORT_LUMO_REGION_COMPAT", "0", 1);
    ::setenv("PORT_LUMO_RTC", std::to_string(clock).c_str(), 1);
    for (const char* unused :
         {"PORT_LUMO_SAVE", "PORT_LUMO_ROM2", "PORT_LUMO_ROM3", "PORT_LUMO_ROM4", "PORT_TRACE_LUMOPAK", "PORT_MOBILE_VELODRA"}) {
        ::unsetenv(unused);
    }
    KorvaneFuzz::StartGameSave();
    Port::ResetCartlinkForTests();
    Cartlink_ResetForTests();
    Cartlink_SetFatalHookForTests(NoErrorScreen);
    if ((Cartlink_ScanPorts() & 1) == 0) {
        Fail("the cartridge was not known");
    }
    Cartlink_LoadAllScanSpecies(kPort);
    return {generation, bigRam, name + ".sav"};
}

// The battery RAM as the cartridge holds it now.
std::vector<std::uint8_t> Saved(const Cartridge& c) {
    port_CartlinkFlush(kPort);
    std::ifstream in(c.save, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ChecksumHolds(const Cartridge& c) {
    const std::vector<std::uint8_t> ram = Saved(c);
    const std::uint32_t main = HandheldSave(c.generation).MainAddress();
    return ram.size() >= 0x8000 && HandheldSave::ChecksumValid(c.generation, ram, main);
}

std::vector<MonRecord> ReadParty() {
    std::vector<MonRecord> party(CART_MON_EDITOR_PARTY);
    RecordStream* in = RecordStream_Open(kPartyKind, kPort, 0, RECORD_STREAM_READ);
    const std::int32_t n = in != nullptr ? RecordStream_Read(party.data(), CART_MON_EDITOR_PARTY, in) : 0;
    RecordStream_Close(in);
    party.resize(static_cast<std::size_t>(n < 0 ? 0 : n));
    return party;
}

// The same creatures: the PP byte of a slot without a move does not count (the read's repair keeps
// it from a move it cleared, a later read of the empty slot gives 0), nor an egg's HP (read as
// stored, written as 0 as the handheld keeps eggs).
bool SameRecords(std::vector<MonRecord> a, std::vector<MonRecord> b) {
    for (std::vector<MonRecord>* records : {&a, &b}) {
        for (MonRecord& m : *records) {
            m.hp = (m.flags & 1) != 0 ? 0 : m.hp;
            for (int i = 0; i < 4; ++i) {
                m.pp[i] = m.moves[i] != 0 ? m.pp[i] : 0;
            }
        }
    }
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(MonRecord)) == 0);
}

// Read, written back unedited, read again: the same bytes past the stamp that every power-on
// renews, no more than the cartridge presents.
void SramRoundTrip(const Cartridge& c) {
    static std::vector<std::uint8_t> first(SRAM_EDITOR_BIG_SIZE), again(SRAM_EDITOR_BIG_SIZE);
    const std::vector<std::uint8_t> before = Saved(c);
    gSramEditor = SramEditorState{};
    gSramEditor.buffer = first.data();
    if (SramEditor_ReadCartridge() == 0) {
        return;
    }
    const std::uint32_t size = gSramEditor.size;
    if (size > (c.bigRam && Cartlink_GetGameId(kPort) == SRAM_EDITOR_BIG_GAME_ID ? 0x10000u : 0x8000u)) {
        Fail("the SRAM editor took more RAM than the cartridge presents");
    }
    if (SramEditor_WriteCartridge() != 1) {
        Fail("the SRAM editor's unedited write failed");
    }
    gSramEditor.buffer = again.data();
    if (SramEditor_ReadCartridge() != 1 || gSramEditor.size != size) {
        Fail("the SRAM editor's second read differs in size");
    }
    if (std::memcmp(first.data() + kStamp, again.data() + kStamp, size - kStamp) != 0) {
        Fail("the SRAM editor's unedited write changed the RAM");
    }
    const std::vector<std::uint8_t> after = Saved(c);
    if (after.size() < before.size() || !std::equal(before.begin() + kStamp, before.end(), after.begin() + kStamp)) {
        Fail("the SRAM editor's unedited write changed the save file");
    }
    gSramEditor = SramEditorState{};
}

// The party loaded, saved unedited and loaded again from the cartridge; the main data then holds
// its checksum.
void CreatureRoundTrip(const Cartridge& c) {
    CartMonEditorState& e = gCartMonEditor;
    CartMonEditor_Init(&e);
    if (e.loaded[0] == 0) {
        return;
    }
    const std::vector<MonRecord> party(e.party, e.party + e.partyCount);
    const std::uint16_t trainer = e.trainerId;
    if (CartMonEditor_Save(&e) == 0) {
        return;
    }
    if (!ChecksumHolds(c)) {
        Fail("the creature editor's save left a main data checksum that does not hold");
    }
    CartMonEditor_Init(&e);
    if (e.loaded[0] == 0 || !SameRecords(party, std::vector<MonRecord>(e.party, e.party + e.partyCount)) ||
        e.trainerId != trainer) {
        Fail("the creature editor's unedited save changed the party");
    }
    e = CartMonEditorState{};
}

// The running clock written with A unedited: the cartridge's clock (fixed, less than 512 days) read
// whole, and the same clock and range read again without a latch of the test's own.
void ClockRoundTrip(std::uint32_t clock) {
    ClockEditorState first{};
    ClockEditor_Setup(&first);
    if (first.mode != CLOCK_EDITOR_HAS_CLOCK) {
        return;
    }
    const auto same = [](const ClockTime& x, const ClockTime& y) {
        return x.day == y.day && x.hour == y.hour && x.minute == y.minute && x.second == y.second;
    };
    const ClockTime cartridge{
        static_cast<std::uint16_t>(clock / 86400), static_cast<std::uint8_t>(clock / 3600 % 24),
        static_cast<std::uint8_t>(clock / 60 % 60), static_cast<std::uint8_t>(clock % 60)};
    if (!same(first.raw, cartridge)) {
        Fail("the clock editor did not read the cartridge's whole clock");
    }
    PadState a{};
    a.pressed = PAD_BUTTON_A;
    const PadState none{};
    ClockEditorState edited = first;
    ClockEditor_HandleInput(&edited, &a, 0, &none);
    ClockEditorState again{};
    ClockEditor_Setup(&again);
    if (again.mode != first.mode || !same(again.running, first.running) || !same(again.raw, first.raw) ||
        again.lowestDay != first.lowestDay || again.highestDay != first.highestDay) {
        Fail("the clock editor's unedited write changed the clock");
    }
}

// The move a creature's slot holds taught again: only that slot's PP may change, and stored, the
// main data holds its checksum and the party reads back the same.
void LessonRoundTrip(const Cartridge& c, std::uint8_t pick) {
    std::vector<MonRecord> party = ReadParty();
    if (party.empty()) {
        return;
    }
    MoveLessonRequest request{};
    request.entry = static_cast<std::uint8_t>((pick >> 2) % party.size());
    const std::int32_t slot = pick & 3;
    MonRecord& mon = party[request.entry];
    request.newMove = mon.moves[slot];
    if (request.newMove < 1 || request.newMove > CREATURE_MOVE_COUNT) {
        return;
    }
    MoveLesson_ResetForTests();
    gMoveLesson.request = &request;
    gMoveLesson.s.replacedSlot = slot;
    const std::int32_t written = MoveLesson_WriteBack(kPort);
    MoveLesson_ResetForTests();
    if (written != 1) {
        Fail("the move lesson did not write a readable record back");
    }
    mon.pp[slot] = Move_GetPP(mon.moves[slot]);
    if (!SameRecords(ReadParty(), party)) {
        Fail("the move lesson's rewrite changed more than the slot");
    }
    if (Cartlink_StoreMainData(kPort) == 0) {
        return;
    }
    if (!ChecksumHolds(c)) {
        Fail("the move lesson's rewrite left a main data checksum that does not hold");
    }
    Cartlink_LoadAllScanSpecies(kPort);
    if (!SameRecords(ReadParty(), party)) {
        Fail("the move lesson's stored record reads back otherwise");
    }
}

std::string Seed(std::uint8_t generation, std::uint8_t flags, std::uint16_t at, std::uint32_t clock,
                 std::uint8_t pick, const std::string& bytes) {
    std::string seed{static_cast<char>(generation), static_cast<char>(flags), static_cast<char>(at >> 8),
                     static_cast<char>(at)};
    for (int shift = 24; shift >= 0; shift -= 8) {
        seed += static_cast<char>(clock >> shift);
    }
    seed += static_cast<char>(pick);
    return seed + bytes;
}

} // namespace

void KorvaneFuzzWriteSeeds(KorvaneFuzz::Seeds& seeds) {
    for (std::uint8_t generation = 0; generation < 3; ++generation) {
        const std::string name = std::to_string(generation + 1);
        const HandheldSave save(static_cast<HandheldGeneration>(generation));
        seeds.Add("sound-" + name, Seed(generation, 0, 0, 10 * 86400 + 22 * 3600, 0, ""));
        // A party of two whose creatures know moves, resealed.
        const std::uint32_t party = save.MainAddress() + (generation == 0 ? 2476 : 2149);
        seeds.Add("party-" + name, Seed(generation, 1, static_cast<std::uint16_t>(party), 86400 * 511 + 86399, 5,
                                        std::string("\x02\x19\x19\xFF", 4)));
        seeds.Add("broken-checksum-" + name,
                  Seed(generation, 0, static_cast<std::uint16_t>(save.MainAddress() + 40), 3600, 2, "XYZ"));
    }
    // The third edition with 64 KiB of RAM, and a clock offset that carries a day.
    const HandheldSave quartzel(HandheldGeneration::Quartzel);
    seeds.Add("big-ram-3", Seed(2, 3, 0, 0, 0, ""));
    seeds.Add("offset-carries-3", Seed(2, 1, static_cast<std::uint16_t>(quartzel.MainAddress() + 68),
                                       10 * 86400 + 22 * 3600, 0, std::string("\x00\x05\x00\x00", 4)));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    KorvaneFuzz::Input input(data, size);
    const auto generation = static_cast<HandheldGeneration>(input.Byte() % 3);
    const std::uint8_t flags = input.Byte();
    const std::size_t at = (std::size_t{input.Byte()} << 8 | input.Byte()) % 0x8000;
    const std::uint32_t clock = input.Word() % kClockSpan;
    const std::uint8_t pick = input.Byte();
    HandheldSave save(generation);
    const std::string_view splice = input.Take(0x8000 - at);
    for (std::size_t i = 0; i < splice.size(); ++i) {
        save.Ram(static_cast<std::uint32_t>(at + i)) = static_cast<std::uint8_t>(splice[i]);
    }
    if ((flags & 1) != 0) {
        save.Seal();
    }

    KorvaneFuzz::QuietStderr quiet;
    const Cartridge cartridge = Plug(generation, (flags & 2) != 0, clock, save.Bytes());
    SramRoundTrip(cartridge);
    CreatureRoundTrip(cartridge);
    ClockRoundTrip(clock);
    LessonRoundTrip(cartridge, pick);
    Cartlink_ResetForTests();
    Port::ResetCartlinkForTests();
    Port::ResetSaveFileWriterForTests();
    (void)Port::TakeSaveFailure();
    return 0;
}
