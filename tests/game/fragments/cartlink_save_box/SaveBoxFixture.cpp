/*
 * Sets up cartridges and sound for the save dialog's tests and measures what one update did.
 * Cartridges are plugged, scanned and then loaded or stripped of their data, which decides whether
 * a write can succeed. Writes are read from the accessory's transfer log and sounds from the
 * command capture; both are emptied around each reading, so a result covers one stretch of the
 * test.
 */
#include "SaveBoxFixture.h"

#include "../../cartlink/HandheldSaves.h"

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundCues.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFrontData.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Heap.h"

#include <gtest/gtest.h>

namespace KorvaneTest {

namespace {

void ResetSound() {
    Game::ResetSoundDriverForTests();
    Game::Sound::ResetFrontEndForTests();
    Game::Sound::ResetFrontDataForTests();
    Audio_InitCmdQueue();
    AudioCmdCapture::Mark();
}

} // namespace

SaveBoxTest::SaveBoxTest() {
    ResetSound();
}

SaveBoxTest::~SaveBoxTest() {
    Game::Sound::ResetFrontEndForTests();
    Game::ResetSoundDriverForTests();
}

std::uint32_t SaveBoxTest::PlugCartridges(const std::vector<int>& ports) {
    HandheldSave save(HandheldGeneration::Second);
    save.Seal();
    for (int port : ports) {
        Plug(port, save);
    }
    return Scan();
}

void SaveBoxTest::PlugCartridge(int port, bool loaded, const std::vector<int>& others) {
    std::vector<int> ports = others;
    ports.push_back(port);
    // Port 2 is tested as bit 4 of the mask. A failed ASSERT leaves only this helper, and the test
    // itself runs on.
    ASSERT_NE(PlugCartridges(ports) & (1u << port), 0u);
    if (loaded) {
        ASSERT_EQ(Cartlink_LoadBoxesScanSpecies(port), 1);
    } else {
        // The scan keeps the main data it read for the summary.
        Heap_Free(gCartlinkSlots[port].mainData);
        ASSERT_EQ(gCartlinkSlots[port].flags & CARTLINK_FLAG_MAIN, 0u);
    }
    // Drops the transfers of the scan and the loading, so that the test's first count starts at
    // zero.
    TakeWrites(port);
}

std::vector<std::uint8_t> SaveBoxTest::Stamp(int port) {
    return PeekRam(port, 0, 32);
}

void SaveBoxTest::SetStamp(int port, const std::vector<std::uint8_t>& stamp) {
    const bool out = Faults().out[port];
    // The cartridge counts as in its port for the poke alone; a pulled one is pulled again
    // afterwards.
    Faults().out[port] = false;
    PokeRam(port, 0, stamp);
    Faults().out[port] = out;
}

int SaveBoxTest::TakeWrites(int port) {
    int writes = 0;
    for (const AccessoryFaults::Transfer& t : Faults().transfers[port]) {
        // Only addresses from 0xA000 up are the cartridge's RAM; writes below it are commands to
        // its bank controller.
        writes += t.write && t.address >= 0xA000 ? 1 : 0;
    }
    Faults().transfers[port].clear();
    return writes;
}

void SaveBoxTest::SwapBackTheSame(int port, const std::function<void()>& update) {
    Pull(port);
    update();
    update();
    PutBack(port);
    update();
    update();
    // This fifth update runs inside Sounds; the write itself is left to the caller's next update.
    EXPECT_EQ(Sounds(update), Cue(330));
}

std::vector<QueuedCmd> SaveBoxTest::Sounds(const std::function<void()>& call) {
    // Both a call and its expected cue start from a reset front end, so equal cues give equal
    // words.
    Game::Sound::ResetFrontEndForTests();
    AudioCmdCapture::Mark();
    call();
    return AudioCmdCapture::Take();
}

std::vector<QueuedCmd> SaveBoxTest::Cue(int cue) {
    return Sounds([cue] { Sound_PlayCue(cue); });
}

} // namespace KorvaneTest
