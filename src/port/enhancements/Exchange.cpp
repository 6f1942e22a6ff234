// The game-to-GUI exchange: the clock of the snapshot slots, the trainer-picture cache and the
// summary bars' picture targets.

#include "port/enhancements/Exchange.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Holds four bytes per pixel, so rgba has width * height * 4 entries.
struct Picture {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width;
    std::uint32_t height;
};

std::int64_t SteadyNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Atomic so that a test can swap the clock while other threads read it. Relaxed order is enough
// because only the pointer itself is exchanged.
std::atomic<std::int64_t (*)()> sClock{SteadyNowNs};
std::mutex sPictureMutex;
// Entries are never replaced or removed, so a pointer to their pixels stays valid.
std::map<std::int32_t, Picture>& Pictures() {
    // Allocated once and never deleted, so the pixels outlive static destruction at exit. Callers
    // hold sPictureMutex while they use the map.
    static auto* pictures = new std::map<std::int32_t, Picture>;
    return *pictures;
}
std::atomic<std::int32_t> sTargets[2] = {0, 0};

// Function statics: the slots are ready whenever the first game thread publishes.
Port::Enhancements::SnapshotSlot<SummaryBarsSnapshot>& SummaryBarsSlot() {
    static Port::Enhancements::SnapshotSlot<SummaryBarsSnapshot> slot;
    return slot;
}
Port::Enhancements::SnapshotSlot<MemoryScreenSnapshot>& MemoryScreenSlot() {
    static Port::Enhancements::SnapshotSlot<MemoryScreenSnapshot> slot;
    return slot;
}
Port::Enhancements::SnapshotSlot<SeedEntryState>& SeedEntrySlot() {
    static Port::Enhancements::SnapshotSlot<SeedEntryState> slot;
    return slot;
}

} // namespace

namespace Port::Enhancements {

std::int64_t ExchangeNowNs() {
    return sClock.load(std::memory_order_relaxed)();
}

// Null restores the steady clock.
void SetExchangeClockForTests(std::int64_t (*now)()) {
    sClock.store(now != nullptr ? now : SteadyNowNs, std::memory_order_relaxed);
}

// Frees the pixels, so no pointer obtained from Enh_GetTrainerPicture may be used afterwards.
void ResetTrainerPicturesForTests() {
    const std::lock_guard lock(sPictureMutex);
    Pictures().clear();
}

void ResetSnapshotsForTests() {
    SummaryBarsSlot().Reset();
    MemoryScreenSlot().Reset();
    SeedEntrySlot().Reset();
}

// Any side other than 0 or 1 is ignored, which keeps the index inside sTargets.
void SetSummaryBarsTarget(std::int32_t side, std::int32_t id) {
    if (side == 0 || side == 1) {
        sTargets[side].exchange(id);
    }
}

} // namespace Port::Enhancements

extern "C" {

// The snapshot is dereferenced here, so it must not be null.
void Enh_PublishSummaryBars(const SummaryBarsSnapshot* snapshot) {
    SummaryBarsSlot().Publish(*snapshot);
}

bool Enh_ReadSummaryBars(SummaryBarsSnapshot* snapshot) {
    return SummaryBarsSlot().Read(snapshot);
}

void Enh_PublishMemoryScreen(const MemoryScreenSnapshot* snapshot) {
    MemoryScreenSlot().Publish(*snapshot);
}

bool Enh_ReadMemoryScreen(MemoryScreenSnapshot* snapshot) {
    return MemoryScreenSlot().Read(snapshot);
}

void Enh_PublishSeedEntry(const SeedEntryState* state) {
    SeedEntrySlot().Publish(*state);
}

bool Enh_ReadSeedEntry(SeedEntryState* state) {
    return SeedEntrySlot().Read(state);
}

bool Enh_HasTrainerPicture(int32_t id) {
    const std::lock_guard lock(sPictureMutex);
    return Pictures().count(id) != 0;
}

// Copies the pixels, so the caller keeps its buffer, which must hold width * height * 4 bytes. The
// first picture for an id stays; later ones are dropped.
void Enh_PutTrainerPicture(int32_t id, const uint8_t* rgba, int32_t width, int32_t height) {
    if (rgba == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const std::lock_guard lock(sPictureMutex);
    // Check and insertion share one lock, so two threads cannot both find the id absent.
    if (Pictures().count(id) != 0) {
        return;
    }
    // Widened before multiplying so that the product is not computed in int; 64 by 64 gives 16384
    // bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    Pictures().emplace(id, Picture{std::vector<std::uint8_t>(rgba, rgba + bytes), static_cast<std::uint32_t>(width),
                                   static_cast<std::uint32_t>(height)});
}

// For an unknown id it returns null and leaves width and height unwritten.
const uint8_t* Enh_GetTrainerPicture(int32_t id, uint32_t* width, uint32_t* height) {
    const std::lock_guard lock(sPictureMutex);
    const auto it = Pictures().find(id);
    if (it == Pictures().end()) {
        return nullptr;
    }
    *width = it->second.width;
    *height = it->second.height;
    // The pointer is used after the lock is released. That works because std::map does not move
    // its elements when others are inserted.
    return it->second.rgba.data();
}

// An unknown side answers 0, the same as a target not yet set.
int32_t Enh_GetSummaryBarsTarget(int32_t side) {
    return side == 0 || side == 1 ? sTargets[side].load() : 0;
}

} // extern "C"
