#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// What the frame interpolation and the rectangle code share about 2D elements (texture and fill
// rectangles) from one real frame to the next, and the replay mark of incremental pictures.

namespace Orro {

// A kind of 2D element: kind 0 texture rectangle, 1 fill rectangle.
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
        const auto width = static_cast<std::uint64_t>(static_cast<std::int64_t>(key.width));
        const auto height = static_cast<std::uint64_t>(static_cast<std::int64_t>(key.height));
        const std::uint64_t h = key.identity ^ height * 19349663u ^
                                static_cast<std::uint64_t>(key.extra) * 83492791u ^ width * 73856093u ^
                                key.kind;
        return static_cast<std::size_t>(h);
    }
};

// Upper-left corner in quarter pixels.
struct ElementPosition {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

struct ElementDisplacement {
    std::int32_t dx = 0;
    std::int32_t dy = 0;
};

struct ElementRect {
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

template <typename T>
using ElementMap = std::unordered_map<ElementKey, T, ElementKeyHash>;

struct ElementTables {
    ElementMap<std::vector<ElementPosition>> previous;
    // Filled by the rectangles of a real-frame run, in draw order.
    ElementMap<std::vector<ElementPosition>> current;
    // Occurrences of each key in this run.
    ElementMap<std::uint32_t> occurrences;
    // One per position of the newer real frame.
    ElementMap<std::vector<ElementDisplacement>> displacements;
    std::vector<ElementRect> moving;

    // The entries emptied at a run's start, kept (with their position lists' storage) for the keys
    // of the next runs: a frame's rectangles fill the tables again without allocating.
    std::vector<ElementMap<std::vector<ElementPosition>>::node_type> sparePositions;
    std::vector<ElementMap<std::uint32_t>::node_type> spareOccurrences;

    // Empties the current positions, or the occurrence counters, keeping their entries aside.
    void EmptyCurrent();
    void EmptyOccurrences();
    // The current positions, or the occurrence counter, of key: an entry kept aside when the key
    // has none yet, else a new one.
    std::vector<ElementPosition>& CurrentPositions(const ElementKey& key) {
        const auto found = current.find(key);
        return found != current.end() ? found->second : NewCurrentPositions(key);
    }
    std::uint32_t& Occurrences(const ElementKey& key) {
        const auto found = occurrences.find(key);
        return found != occurrences.end() ? found->second : NewOccurrences(key);
    }

  private:
    std::vector<ElementPosition>& NewCurrentPositions(const ElementKey& key);
    std::uint32_t& NewOccurrences(const ElementKey& key);
};
ElementTables& GetElementTables();

// Non-zero while the pictures of a game frame are made incrementally: each on-screen colour image
// then keeps a history framebuffer.
std::int32_t GetReplayMark();
void SetReplayMark(std::int32_t mark);

// Empty tables and no replay mark (tests only).
void ResetElementTablesForTests();

} // namespace Orro
