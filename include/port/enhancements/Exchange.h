#pragma once

/* The hand-off between the game's threads and the GUI: snapshots published under a mutex with a
 * monotonic time stamp (absent once older than 250 ms), the cache of decoded trainer pictures and
 * the summary bars' picture targets. */

#include "port/enhancements/Snapshots.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Publish a copy of a complete snapshot; a read copies out one published at most 250 ms ago and
 * answers true, else leaves the record untouched and answers false. */
void Enh_PublishSummaryBars(const SummaryBarsSnapshot* snapshot);
bool Enh_ReadSummaryBars(SummaryBarsSnapshot* snapshot);
void Enh_PublishMemoryScreen(const MemoryScreenSnapshot* snapshot);
bool Enh_ReadMemoryScreen(MemoryScreenSnapshot* snapshot);
void Enh_PublishSeedEntry(const SeedEntryState* state);
bool Enh_ReadSeedEntry(SeedEntryState* state);

bool Enh_HasTrainerPicture(int32_t id);
/* Adds the picture once (first put wins); nothing for a width or height of 0 or less. */
void Enh_PutTrainerPicture(int32_t id, const uint8_t* rgba, int32_t width, int32_t height);
/* The cached pixels, valid for the process; null (sizes untouched) when not cached. */
const uint8_t* Enh_GetTrainerPicture(int32_t id, uint32_t* width, uint32_t* height);
/* The side's picture target id; 0 before it is created or for another side. */
int32_t Enh_GetSummaryBarsTarget(int32_t side);

#ifdef __cplusplus
}

#include <cstdint>
#include <mutex>

namespace Port::Enhancements {

/* The monotonic clock of the exchange, in nanoseconds. */
std::int64_t ExchangeNowNs();
/* Replaces that clock (tests only; null restores the steady clock). */
void SetExchangeClockForTests(std::int64_t (*now)());
/* Empties the trainer-picture cache (tests only). */
void ResetTrainerPicturesForTests();
/* Forgets every published snapshot (tests only). */
void ResetSnapshotsForTests();
/* Stores a side's picture target id (the summary bars window creates them). */
void SetSummaryBarsTarget(std::int32_t side, std::int32_t id);

/* One kind of snapshot: a plain record copied whole in and out under the slot's own mutex. */
template <typename Snapshot>
class SnapshotSlot {
  public:
    static constexpr std::int64_t kFreshNs = 250'000'000;

    void Reset() {
        const std::lock_guard lock(mMutex);
        mData = Snapshot{};
        mPublished = false;
    }

    void Publish(const Snapshot& snapshot) {
        const std::lock_guard lock(mMutex);
        mData = snapshot;
        mPublishedAt = ExchangeNowNs();
        mPublished = true;
    }

    // True, with the snapshot copied out, when one was published at most 250 ms ago.
    bool Read(Snapshot* out) {
        const std::lock_guard lock(mMutex);
        if (!mPublished || ExchangeNowNs() - mPublishedAt > kFreshNs) {
            return false;
        }
        *out = mData;
        return true;
    }

  private:
    std::mutex mMutex;
    Snapshot mData{};
    std::int64_t mPublishedAt = 0;
    bool mPublished = false;
};

} // namespace Port::Enhancements
#endif
