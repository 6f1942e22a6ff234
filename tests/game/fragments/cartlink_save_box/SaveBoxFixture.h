#pragma once

// The Cartlink save dialog over the game's Cartlink code and the host's emulated Cartlink
// (CartlinkFixture.h): second-generation cartridges plugged and scanned, pulled out and put back
// through the accessory in front of the host's; the sound front end's command ring read per call,
// so that a call's cues show as the words those cues queue on their own.

#include "../../cartlink/CartlinkFixture.h"

#include "support/AudioCmdCapture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace KorvaneTest {

class SaveBoxTest : public CartlinkGameTest {
  protected:
    SaveBoxTest();
    ~SaveBoxTest() override;

    // Second-generation cartridges in the ports, scanned: the mask of the known ones.
    std::uint32_t PlugCartridges(const std::vector<int>& ports);
    // A cartridge in the port besides those, scanned; with loaded its save parts are in the game's
    // memory, without them every write fails, having nothing to write.
    void PlugCartridge(int port, bool loaded, const std::vector<int>& others = {});
    static void Pull(int port) { Faults().out[port] = true; }
    static void PutBack(int port) { Faults().out[port] = false; }
    // The stamp the game wrote into the cartridge's RAM, by which it tells one cartridge from another
    // of the same title; setting another one while pulled makes it another cartridge.
    static std::vector<std::uint8_t> Stamp(int port);
    static void SetStamp(int port, const std::vector<std::uint8_t>& stamp);
    // The writes that reached the port's cartridge since the last call.
    static int TakeWrites(int port);

    // The cartridge pulled and the same one put back, with a frame's update (the dialog's, or a
    // caller's around it) at each turn, up to and with the frame that plays the cue before the
    // dialog writes again.
    static void SwapBackTheSame(int port, const std::function<void()>& update);

    // What the call queued, from a sound front end as it starts.
    static std::vector<QueuedCmd> Sounds(const std::function<void()>& call);
    static std::vector<QueuedCmd> Cue(int cue);
};

} // namespace KorvaneTest
