#pragma once

/* Memory for everything translated from console data: blocks appended to a current arena,
 * retired whole when the translation cache is invalidated, held a few frames, then released by a
 * conservative scan of game memory: a block some pointer-sized word still names survives. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* size zeroed bytes, 16-byte aligned; called with the translation mutex held. */
void* Port_ArenaAlloc(uint64_t size);
/* Empties the translation caches and retires the current arena; mutex held. */
void Port_ClearTranslationCaches(void);
/* Counts the change for frame interpolation, then clears the caches under the mutex. */
void Port_InvalidateDisplayListCache(void);
/* After each drawn frame on the main thread: ages retired arenas and runs a release pass when
 * enough is pending. */
void Port_ArenaEndFrame(void);

#ifdef __cplusplus
}

#include <cstddef>
#include <mutex>

namespace Port {
/* The one mutex over display-list, vertex, matrix and descriptor translation and the arena. */
std::recursive_mutex& TranslationMutex();
/* Whether game threads are kept from running game code now (the release pass reads game memory
 * without the mutex): the frame runner answers true while it runs a graphics task whose submitter
 * waits. Without an answer installed the pass runs only while no game thread runs or is ready. */
void SetGameQuiescentQuery(bool (*query)());

struct ArenaStatistics {
    std::size_t currentBlocks;
    std::size_t retiredArenas;
    std::size_t pendingBlocks;
    std::size_t survivors;
    std::uint64_t frame;
    // Bytes taken by the current arena's blocks.
    std::uint64_t currentBytes;
};
ArenaStatistics GetArenaStatistics();
/* Frees everything and forgets the stress switch (tests only). */
void ResetArenaForTests();
} // namespace Port
#endif
