#pragma once

// A synthetic handheld cartridge in port 1 for the debug tools' runs through state 11: its ROM and
// save in a folder of their own, the host's and the game's Cartlink forgotten before and after.

#include "../../cartlink/HandheldSaves.h"

#include "game/cartlink/CartlinkSlots.h"
#include "game/core/Heap.h"

#include "port/cartlink/Cartlink.h"

#include "support/LumoRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

// A save of the generation, sealed as the handheld leaves it.
inline HandheldSave SealedSave(HandheldGeneration generation = HandheldGeneration::Second) {
    HandheldSave save(generation);
    save.Seal();
    return save;
}

class DebugToolCartridge {
  public:
    explicit DebugToolCartridge(const HandheldSave& save) : mRam(save.Bytes()) {
        mDir.Write("cart1.gb", AsString(MakeLumoRom({.size = 0x8000,
                                                     .title = HandheldTitle(save.Generation()),
                                                     .licensee = "01",
                                                     .cartridgeType = 0x10,
                                                     .ramSizeCode = 3,
                                                     .destination = 1})));
        mDir.Write("cart1.sav", std::string(mRam.begin(), mRam.end()));
        Port::ResetCartlinkForTests();
        Cartlink_ResetForTests();
    }
    ~DebugToolCartridge() {
        Cartlink_ResetForTests();
        Port::ResetCartlinkForTests();
    }

    // On the game thread before the run: the boot's scan. What it reads for its summary is not the
    // tools'; the heap is left as the run found it.
    static void Scan() {
        Heap_PushTag(GAME_TAG('S', 'C', 'A', 'N'));
        EXPECT_NE(Cartlink_ScanPorts() & 1u, 0u);
        Heap_PopTag(GAME_TAG('S', 'C', 'A', 'N'));
    }

    // The save as it was plugged, and as the cartridge holds it now.
    const std::vector<std::uint8_t>& Plugged() const { return mRam; }
    std::vector<std::uint8_t> Saved() const {
        port_CartlinkFlush(0);
        const std::string bytes = mDir.Read("cart1.sav");
        return {bytes.begin(), bytes.end()};
    }

  private:
    std::vector<std::uint8_t> mRam;
    TempDir mDir;
    ScopedEnv mRom{"PORT_LUMO_ROM", (mDir / "cart1.gb").string()};
    ScopedEnv mRegion{"PORT_LUMO_REGION_COMPAT", "0"};
};

} // namespace KorvaneTest
