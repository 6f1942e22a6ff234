#pragma once

// The mini-game library's session operations over the game's Cartlink code, the host's emulated
// Cartlink (SaveBoxFixture.h) and cartridge areas of the test's own behind the record streams:
// each area a list of creatures the test sets by kind, port and group, every write noted. The
// three game tables get made-up rows; the pads, the tables and the library's dialog are cleared
// again at the end.

#include "../cartlink_save_box/SaveBoxFixture.h"

#include "game/core/MgSession.h"
#include "game/fragments/minigame_library/MgSessionLibrary.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace KorvaneTest {

// The default species of roster position k in these tests: 100 + k, and 25 at position 5.
constexpr std::uint8_t DefaultSpecies(int k) {
    return k == 5 ? 25 : static_cast<std::uint8_t>(100 + k);
}

// A level-30 creature of a cartridge, nicknamed.
MonRecord Creature(std::uint8_t species, std::uint8_t flags = 0, std::uint8_t friendship = 0);

// A creature written through a record stream into an area.
struct StreamWrite {
    int kind, port, group, index;
    std::uint8_t species;
    bool operator==(const StreamWrite&) const = default;
};

class MgLibraryTest : public SaveBoxTest {
  protected:
    MgLibraryTest();
    ~MgLibraryTest() override;

    // The port's party and its boxes behind the record streams.
    static void Party(int port, std::vector<MonRecord> creatures);
    static void Box(int port, int box, std::vector<MonRecord> creatures);
    // Writes through the record streams since the last call.
    static std::vector<StreamWrite> TakeStreamWrites();
    // The edition in the slot, without a cartridge: 1 the first generation (12 boxes), 5 the second.
    static void Edition(int port, std::uint8_t gameId);

    // The session is large: it lives on the test's heap of its own.
    std::unique_ptr<MgSession> mOwned = std::make_unique<MgSession>();
    MgSession& mSession = *mOwned;
};

} // namespace KorvaneTest
