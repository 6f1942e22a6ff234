#pragma once

// The game's Cartlink code over the host's Cartlink emulation: synthetic cartridges plugged in
// through PORT_LUMO_* of a temporary folder, a formatted save loaded, every error screen recorded
// instead of shown, and an accessory that can pull a cartridge out, fail status calls or spoil
// read-backs on demand in front of the real one, and tells a test of each call that may write a file.

#include "HandheldSaves.h"

#include "../save/SaveFixture.h"

#include "game/cartlink/CartlinkSlots.h"

#include "support/TempDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace KorvaneTest {

// What the accessory in front of the host's does, per port.
struct AccessoryFaults {
    bool out[4] = {};       // pulled: status bit 7 clear, every other call fails
    int failStatus[4] = {}; // the next so many status calls fail
    int spoilReads[4] = {}; // the next so many reads of 0xA000.. come back with one byte changed
    // Every transfer in order: write flag, address, size.
    struct Transfer {
        bool write;
        std::uint16_t address;
        std::uint16_t size;
        std::uint8_t first;
    };
    std::vector<Transfer> transfers[4];
    int sets[4] = {}; // power calls
    // Called after each call that may write a cartridge's files: a write transfer into the RAM
    // window, a power-off, the end of a batch, a save of the mobile file.
    std::function<void()> afterWrite;
    int mobileSaves = 0; // saves of the mobile file
};

class CartlinkGameTest : public LoadedSave {
  protected:
    CartlinkGameTest();
    ~CartlinkGameTest() override;

    // No cartridge in any port, the host's and the game's Cartlink forgotten, the faults cleared.
    void ResetPorts();
    // The host's and the game's Cartlink forgotten as a new start of the program finds them, the
    // cartridges still plugged: they are opened from their files again at the next scan.
    static void RestartCartlink();
    // A new start of the program as the game's save and the Cartlink find it: the save devices, the
    // banks, both Cartlinks and the player's notices forgotten, the banks read again from the flash
    // file; false when they do not load. No cartridge is scanned yet.
    bool StartAgain();
    // The creatures of the game's boxes, as the save gives them back, that `which` takes.
    static int GameBoxCreatures(const std::function<bool(const MonRecord&)>& which);
    // Whether a notice told the player so far holds `words` (the notices are taken).
    static bool Told(const std::string& words);

    // A cartridge (type 0x10: clock, RAM and battery; 32 KiB RAM unless the header's RAM size code
    // says otherwise) with the title and the save in controller port + 1; the save's path.
    std::string Plug(int port, const std::string& title, const std::vector<std::uint8_t>& ram,
                     const std::string& licensee = "01", std::uint8_t destination = 1,
                     std::uint8_t ramSizeCode = 3);
    std::string Plug(int port, const HandheldSave& save) {
        return Plug(port, HandheldTitle(save.Generation()), save.Bytes());
    }
    // The save file of the port as it is on disk now.
    std::vector<std::uint8_t> SaveFile(int port) const;
    // Writes RAM bytes behind the game's back, as the handheld would.
    static void PokeRam(int port, std::uint32_t address, const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> PeekRam(int port, std::uint32_t address, std::uint32_t size);
    // The scan, with its "[lumopak]" lines kept out of the log.
    std::uint32_t Scan();

    // The error screens asked for: (port, code).
    static std::vector<std::pair<int, int>>& Fatals();
    static AccessoryFaults& Faults();

    TempDir mDir;
    std::vector<std::unique_ptr<ScopedEnv>> mEnv;
};

} // namespace KorvaneTest
