#pragma once

#include "orro/interpreter/DisplayCommand.h"
#include "port/runtime/FrameHooks.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace KorvaneTest {

// Frame drawing as the frame runner and the processor frames see it, recording every call. Only the
// main (test) thread calls these. Installed by the constructor, removed by the destructor; one at a
// time.
class FakeFrameHooks {
  public:
    FakeFrameHooks();
    ~FakeFrameHooks();
    FakeFrameHooks(const FakeFrameHooks&) = delete;
    FakeFrameHooks& operator=(const FakeFrameHooks&) = delete;

    // "interp", "interp force", "reset", "must", "draw", "stopshot <frame>", "jpeg", "audio <bytes>".
    std::vector<std::string> calls;
    // Lists handed to the plain draw, copied up to and including their end command.
    std::vector<std::vector<Orro::DisplayCommand>> drawnLists;
    // Lists handed to the interpolation, copied the same way.
    std::vector<std::vector<Orro::DisplayCommand>> interpolatedLists;
    // What Port_MustDrawFrame answers.
    bool mustDraw = false;
    bool lastFrameWide = false;
    std::unordered_map<const void*, std::uint64_t> stamps;
};

} // namespace KorvaneTest
