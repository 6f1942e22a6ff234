// The debug tools not in this build: registry entries that leave at once with a notice.

#include "game/fragments/debug_select/DebugToolStandIns.h"

#include "game/fragments/debug_select/DebugToolFrame.h"

#include <cstdint>

namespace {

enum Tool {
    kModelViewer,
    kLayoutViewer,
    kSpeciesDisplayEditor,
    kMusicPlayer,
    kPictureViewer,
    kMessageChecker,
};

constexpr const char* kNames[] = {
    "Model and animation viewer", "Layout viewer",  "Species display editor",
    "Music player",               "Picture viewer", "Message fit checker",
};
static_assert(sizeof kNames / sizeof kNames[0] == kMessageChecker + 1, "a name for every tool");

template <Tool T>
std::uint32_t Unavailable(std::uint32_t /*argument*/, void* /*pointer*/) {
    DebugTool_ReportUnavailable(kNames[T]);
    return 0;
}

} // namespace

extern "C" {

const FragmentRegistryEntry gModelViewerFragment = {0x358830, 0x8F100000, Unavailable<kModelViewer>, "fragment69",
                                                    0x35DD90};
const FragmentRegistryEntry gLayoutViewerFragment = {0x35DD90, 0x8F200000, Unavailable<kLayoutViewer>, "fragment70",
                                                     0x35E900};
const FragmentRegistryEntry gSpeciesDisplayEditorFragment = {0x35FC90, 0x8F400000, Unavailable<kSpeciesDisplayEditor>,
                                                             "fragment72", 0x362890};
const FragmentRegistryEntry gMusicPlayerFragment = {0x362890, 0x8F500000, Unavailable<kMusicPlayer>, "fragment73",
                                                    0x363590};
const FragmentRegistryEntry gPictureViewerFragment = {0x363590, 0x8F600000, Unavailable<kPictureViewer>,
                                                      "fragment74", 0x364500};
const FragmentRegistryEntry gMessageCheckerFragment = {0x4320C0, 0x8FD00000, Unavailable<kMessageChecker>,
                                                       "fragment85", 0x434720};

} // extern "C"
