#pragma once

/* Frame interpolation records: while the game's threads build a display list, every host matrix
 * it refers to is noted with a key naming the geometry it belongs to, so that the main thread can
 * later blend it with the same geometry's matrix of the previous drawn frame. The C hooks below
 * are called from the game's code and from the display-list translation. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The game switches to the display-list buffer it is about to fill: ends the frame just built. */
void Port_InterpEndGameFrame(void* buffer);
/* The object whose geometry is being drawn (the object-tree drawing). */
void Port_InterpSetObject(const void* object);
/* The effect element being drawn; a null object clears the element key. */
void Port_InterpSetKey(const void* object, uint64_t a, uint32_t b);
/* A host matrix resolved for the display list being built, with the asking code location. */
void Port_InterpRecordMatrix(const void* matrix, uintptr_t callSite);
/* Translated memory is about to be freed or reused: waits for an in-between picture in progress. */
void Port_BumpGeneration(void);

#ifdef __cplusplus
}

#include <cstdint>
#include <memory>
#include <mutex>

namespace Port {
class Frame;

/* Sets whether matrices are recorded; returns the previous setting (main thread, once per drawn
 * game frame). */
bool InterpExchangeRecording(bool on);
bool InterpIsRecording();
/* Number of invalidations of translated memory so far. */
std::uint64_t InterpGeneration();
/* Held while an in-between picture is checked against the generation and drawn. */
std::mutex& InterpPictureMutex();

/* Drops every record, the counters and the recording flag (tests only). */
void ResetInterpRecordsForTests();

/* Hash helpers of the keys. */
std::uint64_t InterpMix(std::uint64_t x);
std::uint64_t InterpCombine(std::uint64_t h, std::uint64_t v);
} // namespace Port

/* Finds and removes the record of the display list about to be drawn (main thread); null when
 * there is none. */
std::shared_ptr<Port::Frame> Port_InterpTakeFrame(const void* buffer);
#endif
