#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the two passes over a frame's list that draw nothing leave behind: the draw counts of the
// must-draw test and the opaque rectangles of the last repaint analysis, which the element tracking
// of the frame interpolation reads.

namespace Orro {

// A rectangle of a command, in its quarter pixels.
struct OpaqueRect {
    std::int32_t ulx = 0;
    std::int32_t uly = 0;
    std::int32_t lrx = 0;
    std::int32_t lry = 0;

    friend bool operator==(const OpaqueRect&, const OpaqueRect&) = default;
};

// The opaque rectangles of the last repaint analysis, in command order.
const std::vector<OpaqueRect>& GetRepaintOpaqueRects();
// The last repaint analysis found the picture covered, but not by one full-screen fill.
bool GetRepaintCoveredWithoutFill();
// How many full repaint analyses ran (answers from the cache do not count).
std::uint64_t GetRepaintAnalysisCount();
// The draw count the must-draw test keeps for a colour image; 0 when it has none.
std::uint32_t GetFillTrackedDraws(std::uintptr_t colourImage);

// The walk of both passes: at most this many commands, calls this deep.
inline constexpr std::uint32_t kFrameWalkCommandLimit = 400000;
inline constexpr std::size_t kFrameWalkDepthLimit = 64;

// The fill counts, the repaint cache, its bitmap and its rectangles back to their start (tests).
void ResetFrameAnalysisForTests();

} // namespace Orro
