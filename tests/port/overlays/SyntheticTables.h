#pragma once

#include "port/runtime/GameInterface.h"
#include "port/runtime/GameTables.h"

#include <cstdint>
#include <map>
#include <vector>

namespace KorvaneTest {

// A small table set with the real layouts and orders: resident, absolute, then overlays sorted by
// name, with a data image following its overlay.
struct SyntheticTables {
    SyntheticTables();
    ~SyntheticTables();

    std::vector<SegmentTableEntry> segments;
    std::vector<SegmentMapEntry> map;
    std::vector<GameAddressEntry> functions;
    std::vector<FragmentRegistryEntry> fragments;
    std::vector<CodeAddressEntry> codes;
    GameTables tables{};

    // Rebuilds `tables` from the vectors and installs it.
    void Install();
};

// A game side whose address conversion maps console addresses to registered host bytes.
struct FakeGame {
    FakeGame();
    ~FakeGame();

    std::map<std::uint32_t, std::vector<std::uint8_t>> memory; // console address -> bytes
    std::vector<void*> freed;
    GameInterface game{};
};

void FunctionA();
void FunctionB();

} // namespace KorvaneTest
