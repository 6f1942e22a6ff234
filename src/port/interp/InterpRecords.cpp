/*
 * Collects which matrices a game frame uses and hands the finished records to the drawing side.
 * The game labels its work with an object and an optional sub key, and each recorded matrix is
 * stored as an address with a key mixed from those labels and the call site. Ending a game frame
 * converts its record, queues it and opens the next one; Port_InterpTakeFrame later finds a record
 * by its display list buffer. One mutex guards the records, while a generation counter and a
 * second mutex hold back pictures whose data is about to go away.
 */
#include "port/interp/InterpRecords.h"

#include "port/interp/Frame.h"

#include <atomic>
#include <deque>

namespace {

// A stalled consumer costs at most this many waiting records.
constexpr std::size_t kHistoryLimit = 4;
// InterpMix turns 0 into 0. Adding this constant first keeps a zero value or call site from
// dropping out of a key.
constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

struct RecordState {
    std::mutex mutex;
    std::shared_ptr<Port::Frame> current;
    std::deque<std::shared_ptr<Port::Frame>> history;
    std::uint64_t frameCounter = 0;
    // Written and read only by the game's threads, which run one at a time.
    const void* currentObject = nullptr;
    std::uint64_t currentSubKey = 0;
    std::atomic<bool> recording{false};
    std::atomic<std::uint64_t> generation{0};
    std::mutex pictureMutex;
};

RecordState& S() {
    // Allocated once and not destroyed, so it stays valid for threads that still run while the
    // program shuts down.
    static RecordState* state = new RecordState();
    return *state;
}

// Values that fit in 32 bits, or carry all ones above them, are console addresses: nothing to read.
bool IsHostPointer(std::uintptr_t value) {
    const auto upper = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
    return upper != 0 && upper != 0xFFFFFFFFu;
}

} // namespace

namespace Port {

std::uint64_t InterpMix(std::uint64_t x) {
    const std::uint64_t y = (x ^ (x >> 31)) * 0xBF58476D1CE4E5B9ull;
    return y ^ (y >> 29);
}

std::uint64_t InterpCombine(std::uint64_t h, std::uint64_t v) {
    // The old hash enters shifted as well as plain, so the order in which values are combined
    // matters.
    return InterpMix(h ^ (v + kGolden + (h << 6) + (h >> 2)));
}

bool InterpExchangeRecording(bool on) {
    return S().recording.exchange(on, std::memory_order_acq_rel);
}

bool InterpIsRecording() {
    return S().recording.load(std::memory_order_acquire);
}

std::uint64_t InterpGeneration() {
    return S().generation.load(std::memory_order_acquire);
}

std::mutex& InterpPictureMutex() {
    return S().pictureMutex;
}

void ResetInterpRecordsForTests() {
    RecordState& s = S();
    std::lock_guard lock(s.mutex);
    s.current.reset();
    s.history.clear();
    s.frameCounter = 0;
    s.currentObject = nullptr;
    s.currentSubKey = 0;
    s.recording.store(false, std::memory_order_release);
    s.generation.store(0, std::memory_order_release);
}

} // namespace Port

// The buffer belongs to the frame that starts now: matrices recorded until the next call go into
// the record opened below.
extern "C" void Port_InterpEndGameFrame(void* buffer) {
    RecordState& s = S();
    std::lock_guard lock(s.mutex);
    // A frame without entries is dropped rather than queued, so it can't push a useful record out
    // of the history.
    if (s.current && s.current->HasRawEntries()) {
        s.current->Finish();
        s.history.push_back(std::move(s.current));
        while (s.history.size() > kHistoryLimit) {
            s.history.pop_front();
        }
    }
    s.current.reset();
    // With recording off, current stays null and Port_InterpRecordMatrix has nowhere to add to.
    if (s.recording.load(std::memory_order_acquire)) {
        s.frameCounter += 1;
        s.current = std::make_shared<Port::Frame>(buffer, s.frameCounter);
    }
    // Labels don't carry over; otherwise the first matrices of the next frame would get the keys
    // of the last object.
    s.currentObject = nullptr;
    s.currentSubKey = 0;
}

extern "C" void Port_InterpSetObject(const void* object) {
    S().currentObject = object;
}

extern "C" void Port_InterpSetKey(const void* object, std::uint64_t a, std::uint32_t b) {
    RecordState& s = S();
    if (object == nullptr) {
        // Zero stands for no sub key, and Port_InterpRecordMatrix then leaves it out of the key.
        s.currentSubKey = 0;
        return;
    }
    std::uint64_t key = Port::InterpCombine(1, reinterpret_cast<std::uintptr_t>(object));
    key = Port::InterpCombine(key, a);
    s.currentSubKey = Port::InterpCombine(key, b);
}

extern "C" void Port_InterpRecordMatrix(const void* matrix, std::uintptr_t callSite) {
    RecordState& s = S();
    const auto address = reinterpret_cast<std::uintptr_t>(matrix);
    if (!IsHostPointer(address) || !s.recording.load(std::memory_order_acquire)) {
        return;
    }
    // The key has to come out the same in successive frames for matrices to be matched. It does so
    // as long as the same call site draws the same object at the same address.
    std::uint64_t key = Port::InterpMix(static_cast<std::uint64_t>(callSite) + kGolden);
    key = Port::InterpCombine(key, reinterpret_cast<std::uintptr_t>(s.currentObject));
    if (s.currentSubKey != 0) {
        key = Port::InterpCombine(key, s.currentSubKey);
    }
    std::lock_guard lock(s.mutex);
    if (s.current) {
        // Only the address is kept; the contents are read when the frame is finished.
        s.current->AppendRaw(address, key);
    }
}

extern "C" void Port_BumpGeneration(void) {
    RecordState& s = S();
    // Raised before the wait, so a picture that gets the mutex afterwards sees the new number and
    // stops. The caller must not hold the picture mutex, as locking it twice on one thread would
    // hang.
    s.generation.fetch_add(1, std::memory_order_acq_rel);
    // Waits for a picture drawn under the old generation to finish.
    std::lock_guard lock(s.pictureMutex);
}

std::shared_ptr<Port::Frame> Port_InterpTakeFrame(const void* buffer) {
    RecordState& s = S();
    std::lock_guard lock(s.mutex);
    // The frame may be drawn before it was ended. It is then finished here, and the queued
    // records, all older, are dropped.
    if (s.current && s.current->Buffer() == buffer) {
        std::shared_ptr<Port::Frame> taken = std::move(s.current);
        s.current.reset();
        taken->Finish();
        s.history.clear();
        return taken;
    }
    for (auto it = s.history.rbegin(); it != s.history.rend(); ++it) {
        if ((*it)->Buffer() == buffer) {
            std::shared_ptr<Port::Frame> taken = *it;
            // The base of a reverse iterator lies one past its element, so this removes the record
            // taken and all older ones but keeps newer ones. With buffers 1, 2, 1, 3 queued,
            // asking for 1 takes the third and leaves the last. The shared pointer was copied
            // first, so the frame survives.
            s.history.erase(s.history.begin(), it.base());
            return taken;
        }
    }
    return nullptr;
}
