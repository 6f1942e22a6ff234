#include "orro/interpreter/ElementTables.h"

namespace Orro {
namespace {

std::int32_t sReplayMark = 0;

// Entries kept aside beyond this many are freed: a frame with ever more keys must not keep them
// all for good.
constexpr std::size_t kMaxSpareEntries = 4096;

template <typename T>
void EmptyKeepingEntries(ElementMap<T>& map, std::vector<typename ElementMap<T>::node_type>& spare) {
    while (!map.empty() && spare.size() < kMaxSpareEntries) {
        spare.push_back(map.extract(map.begin()));
    }
    map.clear();
}

// The entry of a key the map does not hold.
template <typename T>
T& NewEntry(ElementMap<T>& map, std::vector<typename ElementMap<T>::node_type>& spare, const ElementKey& key,
            void (*empty)(T&)) {
    if (spare.empty()) {
        return map[key];
    }
    auto entry = std::move(spare.back());
    spare.pop_back();
    entry.key() = key;
    empty(entry.mapped());
    return map.insert(std::move(entry)).position->second;
}

} // namespace

void ElementTables::EmptyCurrent() {
    EmptyKeepingEntries(current, sparePositions);
}

void ElementTables::EmptyOccurrences() {
    EmptyKeepingEntries(occurrences, spareOccurrences);
}

std::vector<ElementPosition>& ElementTables::NewCurrentPositions(const ElementKey& key) {
    // Cleared, not freed: the list keeps its storage for this run's positions.
    return NewEntry<std::vector<ElementPosition>>(
        current, sparePositions, key, [](std::vector<ElementPosition>& positions) { positions.clear(); });
}

std::uint32_t& ElementTables::NewOccurrences(const ElementKey& key) {
    return NewEntry<std::uint32_t>(occurrences, spareOccurrences, key,
                                  [](std::uint32_t& count) { count = 0; });
}

ElementTables& GetElementTables() {
    static ElementTables tables;
    return tables;
}

std::int32_t GetReplayMark() {
    return sReplayMark;
}

void SetReplayMark(std::int32_t mark) {
    sReplayMark = mark;
}

void ResetElementTablesForTests() {
    GetElementTables() = ElementTables{};
    sReplayMark = 0;
}

} // namespace Orro
