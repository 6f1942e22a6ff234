#pragma once

// The battle overlays' routines entered into their code-address tables: one ROM offset, the data's
// console addresses in the routines' order, the entries sorted as the table's lookup wants them.

#include "port/runtime/GameTables.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace Game::Battle {

template <typename Function>
GameFunction Code(Function f) {
    return reinterpret_cast<GameFunction>(f);
}

inline void BindCodeAddresses(CodeAddressEntry* entries, const GameFunction* routines,
                              const std::uint32_t* addresses, int count, std::uint32_t romOffset) {
    for (int i = 0; i < count; ++i) {
        entries[i] = {romOffset, addresses[i], routines[i]};
    }
    std::sort(entries, entries + count, [](const CodeAddressEntry& a, const CodeAddressEntry& b) {
        return std::tie(a.romOffset, a.consoleAddress) < std::tie(b.romOffset, b.consoleAddress);
    });
}

} // namespace Game::Battle
