#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The 2D elements (texture and fill rectangles) of the frame interpolation: where each kind of
// element was drawn in the last real frames, and how far each one moved between them.

namespace Orro {

// A kind of element: the same picture at the same size. kind 0 texture rectangle, 1 fill rectangle.
struct ElementKey {
    std::uint64_t identity = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t extra = 0;
    std::uint8_t kind = 0;

    friend bool operator==(const ElementKey&, const ElementKey&) = default;
};

struct ElementKeyHash {
    std::size_t operator()(const ElementKey& key) const noexcept {
        const std::uint64_t h = key.identity ^ static_cast<std::uint64_t>(static_cast<std::int64_t>(key.height)) * 19349663ull ^
                                static_cast<std::uint64_t>(key.extra) * 83492791ull ^
                                static_cast<std::uint64_t>(static_cast<std::int64_t>(key.width)) * 73856093ull ^
                                static_cast<std::uint64_t>(key.kind);
        return static_cast<std::size_t>(h);
    }
};

// The upper-left corner, in the command's quarter pixels.
struct ElementPosition {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    friend bool operator==(const ElementPosition&, const ElementPosition&) = default;
};

struct ElementDisplacement {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    friend bool operator==(const ElementDisplacement&, const ElementDisplacement&) = default;
};

struct MovingRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const MovingRect&, const MovingRect&) = default;
};

template <class T>
using ElementMap = std::unordered_map<ElementKey, T, ElementKeyHash>;

struct ElementTables {
    // Positions in draw order, per key: the real frame before the last, and the last (or the one
    // being drawn).
    ElementMap<std::vector<ElementPosition>> previous;
    ElementMap<std::vector<ElementPosition>> current;
    // Occurrences of each key in the run so far.
    ElementMap<std::uint32_t> occurrences;
    // One displacement per position of the new frame.
    ElementMap<std::vector<ElementDisplacement>> displacements;
    std::vector<MovingRect> moving;
};
ElementTables& GetElementTables();

// PORT_INTERP_2D: false when it is set to a value whose integer is 0 (read once).
bool ElementInterpolationEnabled();

// Non-zero from SaveReplaySnapshot until ExitReplay when the pictures are made incrementally.
int GetReplayMark();
// An in-between picture is being replayed: from EnterReplay until ExitReplay.
bool IsReplayRunning();

// The tables, the snapshot and the replay mark back to their start (tests).
void ResetElementTrackingForTests();

} // namespace Orro
