/*
 * Stands in for the runtime's frame drawing in the tests. The constructor installs plain functions
 * as the frame hooks, and these write what they are called with into the one live object through a
 * file-wide pointer. Lists are copied during the call, so a test can check them later. The
 * destructor takes the hooks out before it clears the pointer they use.
 */
#include "FakeFrameHooks.h"

namespace KorvaneTest {

namespace {

FakeFrameHooks* sFake = nullptr;

// The list up to and including its end command (at most 1001 commands).
std::vector<Orro::DisplayCommand> UpToEnd(const Orro::DisplayCommand* list) {
    std::vector<Orro::DisplayCommand> copy;
    // A null list gives an empty copy.
    for (const Orro::DisplayCommand* at = list; at != nullptr; ++at) {
        copy.push_back(*at);
        if (Orro::OpcodeOf(*at) == 0xDF || copy.size() > 1000) {
            break;
        }
    }
    return copy;
}

void Interpolate(Orro::DisplayCommand* list, bool force) {
    sFake->calls.push_back(force ? "interp force" : "interp");
    sFake->interpolatedLists.push_back(UpToEnd(list));
}
void Reset() {
    sFake->calls.push_back("reset");
}
bool Must(Orro::DisplayCommand*) {
    sFake->calls.push_back("must");
    return sFake->mustDraw;
}
bool Draw(Orro::DisplayCommand* list) {
    sFake->calls.push_back("draw");
    sFake->drawnLists.push_back(UpToEnd(list));
    return true;
}
void StopShot(std::uint64_t frame) {
    sFake->calls.push_back("stopshot " + std::to_string(frame));
}
// A buffer without an entry has stamp 0. Unlike the drawing hooks, this lookup leaves no trace in
// the calls.
std::uint64_t Stamp(const void* buffer) {
    const auto it = sFake->stamps.find(buffer);
    return it != sFake->stamps.end() ? it->second : 0;
}
bool Wide() {
    return sFake->lastFrameWide;
}
void Jpeg(JpegTaskParams*) {
    sFake->calls.push_back("jpeg");
}
void Audio(const AudioListCmd*, std::uint32_t bytes) {
    sFake->calls.push_back("audio " + std::to_string(bytes));
}

} // namespace

FakeFrameHooks::FakeFrameHooks() {
    sFake = this;
    Port::SetFrameHooksForTests(
        Port::FrameHooks{Interpolate, Reset, Must, Draw, StopShot, Stamp, Wide, Jpeg, Audio});
}

FakeFrameHooks::~FakeFrameHooks() {
    Port::ResetFrameHooksForTests();
    sFake = nullptr;
}

} // namespace KorvaneTest
