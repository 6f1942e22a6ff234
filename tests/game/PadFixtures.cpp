/*
 * Feeds the game's pad code from a test. ControllerServer answers controller requests on a host
 * thread until it is destroyed. ScriptedPads installs an application hook that runs at each pad
 * read and publishes the next frame, taken from a list or from a player function. The hook is a
 * plain function, so it finds the current script through a file-wide pointer, and one ScriptedPads
 * can be active at a time.
 */
#include "PadFixtures.h"

#include "libtessaro/libkelvo/os.h"
#include "port/runtime/ApplicationHooks.h"
#include "port/runtime/ControllerRequests.h"
#include "port/runtime/PadStates.h"

#include <gtest/gtest.h>
#include <SDL3/SDL_init.h>
#include <SDL3/SDL_thread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace KorvaneTest {

namespace {

constexpr std::size_t kReadsPastTheEnd = 100000;

ScriptedPads* sPads = nullptr;

std::uint8_t NextFrame() {
    if (sPads != nullptr) {
        sPads->Next();
    }
    return 0;
}

} // namespace

// The thread is the last member declared, so the stop flag and the home folder exist before it
// starts. The 5 ms wait limits how long a stop can go unnoticed.
ControllerServer::ControllerServer()
    : mThread([this] {
          while (!mStop.load()) {
              if (Port::WaitForControllerRequestForTests(std::chrono::milliseconds(5))) {
                  Port_ServiceControllerRequests();
              }
          }
          // The start-up's SDL calls left an error text in this thread's storage.
          SDL_CleanupTLS();
      }) {}

ControllerServer::~ControllerServer() {
    mStop.store(true);
    // Joined before the resets and SDL_Quit, so no request is being served while they run.
    mThread.join();
    Port::ResetControllerRequestsForTests();
    ConsoleResetForTests();
    SDL_Quit();
}

PadFrame Port1(std::uint16_t buttons, std::int8_t stickX, std::int8_t stickY) {
    PadFrame frame{};
    frame[0].button = buttons;
    frame[0].stickX = stickX;
    frame[0].stickY = stickY;
    return frame;
}

std::vector<PadFrame> Port1Presses(std::initializer_list<std::pair<std::uint16_t, std::size_t>> presses) {
    std::vector<PadFrame> out;
    for (const auto& [buttons, idle] : presses) {
        out.push_back(Port1(buttons));
        // A press with 2 idle frames adds three frames: one held, two released.
        out.resize(out.size() + idle, Port1(0));
    }
    return out;
}

ScriptedPads::ScriptedPads(std::vector<PadFrame> frames) : mFrames(std::move(frames)) {
    Port::ResetPadStatesForTests();
    sPads = this;
    ApplicationHooks hooks{};
    hooks.tickAnalogToDigital = NextFrame;
    Port_InstallApplicationHooks(&hooks);
}

ScriptedPads::ScriptedPads(Watching, Player player) : ScriptedPads(std::vector<PadFrame>{}) {
    mPlayer = std::move(player);
}

ScriptedPads::~ScriptedPads() {
    // The hook goes first, then the pointer it uses.
    Port_InstallApplicationHooks(nullptr);
    sPads = nullptr;
    Port::ResetPadStatesForTests();
}

// The runtime's pad read ticks the enhancement first and copies the paced pads after: the frame
// published here is the one that read hands out.
void ScriptedPads::Next() {
    // The count before the increment is the read's number, so the first read gets frame 0.
    const std::size_t read = mReads.fetch_add(1);
    if (mPlayer) {
        Port::PublishPacedPads(mPlayer(read).data());
        return;
    }
    const PadFrame frame = read < mFrames.size() ? mFrames[read] : PadFrame{};
    // A script of 10 frames ends the process at read 100010. Player functions return earlier and
    // have no such limit.
    if (read == mFrames.size() + kReadsPastTheEnd) {
        ADD_FAILURE() << "the game is still reading the pads long after the script ended";
        std::fprintf(stderr, "ScriptedPads: %zu reads past the end of the script\n", kReadsPastTheEnd);
        std::abort();
    }
    Port::PublishPacedPads(frame.data());
}

} // namespace KorvaneTest
