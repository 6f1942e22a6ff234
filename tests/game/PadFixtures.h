#pragma once

// The controllers as the game's pad code meets them in tests: the start-up requests served from a
// host thread as the main-loop step serves them, and the pads of each read taken from a script.

#include "libtessaro/ControllerPad.h"

#include "support/TempDir.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

namespace KorvaneTest {

// Serves the game threads' controller start-ups while it lives (the caller keeps the run token
// until one is served, so a test's own thread cannot). The program's folder is one of its own.
class ControllerServer {
  public:
    ControllerServer();
    ~ControllerServer();
    ControllerServer(const ControllerServer&) = delete;
    ControllerServer& operator=(const ControllerServer&) = delete;

  private:
    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

using PadFrame = std::array<ControllerPad, 4>;

// A frame whose port-1 pad holds the buttons and stick.
PadFrame Port1(std::uint16_t buttons, std::int8_t stickX = 0, std::int8_t stickY = 0);

// Port-1 presses, each followed by that many frames with nothing held.
std::vector<PadFrame> Port1Presses(std::initializer_list<std::pair<std::uint16_t, std::size_t>> presses);

// Each pad read of the game takes the next frame of the script (deterministic pacing, the runtime's
// pad read itself); past the end the pads are released. A read far past the end fails the test
// and ends the process: a wait for input that never comes.
class ScriptedPads {
  public:
    explicit ScriptedPads(std::vector<PadFrame> frames);
    // Each read's frame from the player, given the read's number: a player who watches the game. It
    // is called while the game waits for the read, so it may look at the game's state.
    using Player = std::function<PadFrame(std::size_t read)>;
    struct Watching {};
    ScriptedPads(Watching, Player player);
    ~ScriptedPads();
    ScriptedPads(const ScriptedPads&) = delete;
    ScriptedPads& operator=(const ScriptedPads&) = delete;

    std::size_t Reads() const { return mReads.load(); }

    void Next();

  private:
    std::vector<PadFrame> mFrames;
    Player mPlayer;
    std::atomic<std::size_t> mReads{0};
};

} // namespace KorvaneTest
