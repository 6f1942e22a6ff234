/*
 * Times the re-applying of 32 cheat codes whose text stays the same. The console variable is
 * filled once, one untimed call meets the new text, and the loop repeats that call.
 */
#include "port/enhancements/Cheats.h"
#include "port/enhancements/Enhancements.h"

#include "game/core/Application.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Volatile, so the compiler has to keep the callback's additions.
volatile std::uint32_t sSink = 0;

void Write(uint16_t address, uint8_t value) {
    sSink = sSink + address + value;
}

// One emulated frame of a slot with 32 codes whose text has not changed since the last frame.
void BM_CheatsApplyLumoCodesUnchanged(benchmark::State& state) {
    CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
    std::string codes;
    for (int i = 0; i < 32; ++i) {
        char code[16];
        // Nine characters with the closing space that separates the codes: i = 10 gives "010A0AC0
        // ".
        std::snprintf(code, sizeof code, "01%02X%02XC0 ", i, i);
        codes += code;
    }
    CVarSetString("gCheats.Lumo1.Codes", codes.c_str());
    Cheats_ApplyLumoCodes(Write, 0);
    for (auto _ : state) {
        Cheats_ApplyLumoCodes(Write, 0);
    }
    CVarBridgeSetConsoleVariable(nullptr);
    Port::Enhancements::ResetCheatsForTests();
}
BENCHMARK(BM_CheatsApplyLumoCodesUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
