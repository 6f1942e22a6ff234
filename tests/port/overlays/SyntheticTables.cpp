#include "SyntheticTables.h"

#include "port/runtime/CodeAddresses.h"
#include "port/runtime/Overlays.h"
#include "port/runtime/RomImage.h"

#include <cstdint>


namespace KorvaneTest {

// The bodies are empty because tests compare only the addresses of FunctionA and FunctionB, which
// therefore have to differ.
void FunctionA() {
}
void FunctionB() {
}

namespace {
FakeGame* sCurrentGame = nullptr;

// Unknown addresses come back unchanged rather than as null. The end of a range is exclusive: four
// bytes at 0x80200000 answer up to 0x80200003.
std::uint64_t FakeAddrToHost(std::uint64_t address) {
    if (address > 0xFFFFFFFFull || sCurrentGame == nullptr) {
        return address;
    }
    for (auto& [start, bytes] : sCurrentGame->memory) {
        if (address >= start && address < start + bytes.size()) {
            return reinterpret_cast<std::uintptr_t>(bytes.data() + (address - start));
        }
    }
    return address;
}

void FakeHeapFree(void* block) {
    if (sCurrentGame != nullptr) {
        sCurrentGame->freed.push_back(block);
    }
}
} // namespace

SyntheticTables::SyntheticTables() {
    // Tests refer to these entries by position, for example 4 for fragment25, so a new entry in
    // the middle shifts their expected values.
    segments = {
        {"resident", 0x80000400, 0},
        {"absolute", 0, 0},
        {"fragment2", 0x81100000, 0x1000},
        {"fragment20", 0x81200000, 0x2000},
        {"fragment25", 0x81300000, 0x3000},
        {"fragment25_data2", 0x81400000, 0x3800},
    };
    map = {
        {0x80000400, 0x1000, 0x1000, 0},
        {0x81100000, 0x400, 0, 2},
        {0x81300000, 0x400, 0, 4},
    };
    functions = {
        {0x80001000, 0, reinterpret_cast<void*>(&FunctionA)},
        {0x81100100, 0, reinterpret_cast<void*>(&FunctionB)},
    };
    fragments = {
        {0x1000, 0x81100000, nullptr, "fragment2", 0x1800},
        {0x2000, 0x81200000, nullptr, "fragment20", 0x2800},
        {0x3000, 0x81300000, nullptr, "fragment25", 0x3800},
        {0, 0, nullptr, nullptr, 0},
    };
    codes = {
        {0, 0x80001000, &FunctionA},
        {0x1000, 0x81100100, &FunctionB},
    };
    Install();
}

SyntheticTables::~SyntheticTables() {
    // Uninstalled first, because the installed tables point into vectors that are destroyed right
    // after this body.
    Port_InstallGameTables(nullptr);
    Port::ResetOverlaysForTests();
    Port::ResetVblobsForTests();
    Port::SetRomImageForTests({});
}

// Needed again after a vector changes size, since the table set holds raw pointers that a
// reallocation leaves dangling.
void SyntheticTables::Install() {
    tables = GameTables{};
    tables.segments = segments.data();
    tables.segmentCount = static_cast<std::uint32_t>(segments.size());
    tables.segmentMap = map.data();
    tables.segmentMapCount = static_cast<std::uint32_t>(map.size());
    tables.functions = functions.data();
    tables.functionCount = static_cast<std::uint32_t>(functions.size());
    tables.fragments = fragments.data();
    // The closing all-null entry stays in the array but is not counted: four entries give 3.
    tables.fragmentCount = static_cast<std::uint32_t>(fragments.size() - 1);
    tables.codeAddresses = codes.data();
    tables.codeAddressCount = static_cast<std::uint32_t>(codes.size());
    tables.displayCommandType = -1;
    Port_InstallGameTables(&tables);
}

FakeGame::FakeGame() {
    game.Addr_ToHost = FakeAddrToHost;
    game.Heap_Free = FakeHeapFree;
    sCurrentGame = this;
    Port_InstallGameInterface(&game);
}

FakeGame::~FakeGame() {
    Port_InstallGameInterface(nullptr);
    sCurrentGame = nullptr;
}

} // namespace KorvaneTest
