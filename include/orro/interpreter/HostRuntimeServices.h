#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What the interpreter offers the host runtime and asks of it.

namespace Orro {

struct WordArray {
    std::uintptr_t begin;
    std::uintptr_t end;
    std::int32_t unit; // 2 or 4 bytes a word
};
struct WordArrayRegistry {
    std::vector<WordArray> arrays;
    bool sorted = true;
};
WordArrayRegistry& GetWordArrayRegistry();

// Gives the console address the next colour-image serial; read back with Port_ColorImageStamp.
void StampColorImage(std::uint32_t consoleAddress);

// Set by widened full-width backdrops, cleared at the start of each run.
void SetWidePatternUsed(bool used);
bool GetWidePatternUsed();

// The host runtime's retrace counter, for the timing traces; 0 until it is registered.
using RetraceCountSource = std::uint64_t (*)();
void SetRetraceCountSource(RetraceCountSource source);
std::uint64_t GetRetraceCount();

// Whether a host address is one of the frame buffers the game handed to the video interface: 1
// yes, 0 no, any other value while fewer than two are known. Unregistered: none known.
using ViFrameBufferQuery = std::int32_t (*)(const void* pointer);
void SetViFrameBufferQuery(ViFrameBufferQuery query);
std::int32_t QueryViFrameBuffer(const void* pointer);

// Empties the word arrays, the serials and the wide mark (tests only).
void ResetHostRuntimeServicesForTests();

} // namespace Orro

extern "C" {
// The data-image lifting registers every array of host-order words it leaves in the game's data.
void RegisterWordArray(const void* start, std::size_t lengthBytes, int elementSize);
// The serial last stamped on a colour-image address; 0 when it never was the colour image.
std::uint64_t Port_ColorImageStamp(std::uint32_t consoleAddress);
// Whether the last run drew a widened backdrop.
bool Port_LastFrameWide();
// The game's code wrote [pointer, pointer + length): render targets there are dropped. Any thread.
void Port_RttForget(const void* pointer, std::size_t length);
}
