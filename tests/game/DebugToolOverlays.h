#pragma once

// The debug tools' overlays of a scripted set moved to the ROM ranges and slots of the game's own
// tool table, where the state-11 handler looks for them.

#include "ScriptedOverlays.h"

#include "game/core/DebugTools.h"

#include <cstdint>
#include <string>
#include <utility>

namespace KorvaneTest {

inline void PlaceDebugTools(ScriptedOverlays& overlays) {
    const std::pair<std::uint32_t, const char*> tools[] = {
        {0x70, "fragment29"}, {0x7A, "fragment39"}, {0x7C, "fragment41"}, {0x7D, "fragment42"},
        {0xE0, "fragment68"}, {0xE1, "fragment69"}, {0xE2, "fragment70"}, {0xE3, "fragment71"},
        {0xE4, "fragment72"}, {0xE5, "fragment73"}, {0xE6, "fragment74"}, {0xE7, "fragment76"},
        {0xE8, "fragment77"}, {0xE9, "fragment78"}, {0xEA, "fragment75"}, {0xEB, "fragment9"},
        {0xEC, "fragment84"}, {0xED, "fragment85"},
    };
    for (const auto& [slot, name] : tools) {
        const DebugToolSlot* row = DebugTools_FindSlot(slot);
        overlays.Place(name, row->romStart, row->romEnd, row->slot);
    }
}

} // namespace KorvaneTest
