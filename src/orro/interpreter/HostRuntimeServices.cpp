/*
 * Keeps process-wide values behind plain functions: registered word arrays, a serial per colour
 * image address, two flags and two optional callbacks. The registry and the serial table are built
 * on first use, so static initialisers elsewhere can already call in. The extern "C" functions at
 * the end work on the same state.
 */
#include "orro/interpreter/HostRuntimeServices.h"

#include "orro/interpreter/CommandMarks.h"

#include <unordered_map>

namespace Orro {
namespace {

struct ColourImageSerials {
    std::uint64_t counter = 0;
    std::unordered_map<std::uint32_t, std::uint64_t> serials;
};
ColourImageSerials& Serials() {
    static ColourImageSerials serials;
    return serials;
}

bool sWidePatternUsed = false;
bool sSkipDrawing = false;
RetraceCountSource sRetraceSource = nullptr;
ViFrameBufferQuery sViQuery = nullptr;

} // namespace

WordArrayRegistry& GetWordArrayRegistry() {
    static WordArrayRegistry registry;
    return registry;
}

void StampColorImage(std::uint32_t consoleAddress) {
    ColourImageSerials& s = Serials();
    // The counter is shared by all addresses, so a later stamp is larger whichever image it
    // belongs to. The first stamp is 1, which leaves 0 to mean never stamped.
    s.serials[consoleAddress] = ++s.counter;
}

void SetWidePatternUsed(bool used) {
    sWidePatternUsed = used;
}
bool GetWidePatternUsed() {
    return sWidePatternUsed;
}

bool IsSkipDrawing() {
    return sSkipDrawing;
}
void SetSkipDrawing(bool skip) {
    sSkipDrawing = skip;
}

void SetRetraceCountSource(RetraceCountSource source) {
    sRetraceSource = source;
}
std::uint64_t GetRetraceCount() {
    return sRetraceSource != nullptr ? sRetraceSource() : 0;
}

void SetViFrameBufferQuery(ViFrameBufferQuery query) {
    sViQuery = query;
}
std::int32_t QueryViFrameBuffer(const void* pointer) {
    return sViQuery != nullptr ? sViQuery(pointer) : -1;
}

void ResetHostRuntimeServicesForTests() {
    // Assigning over the registry keeps references handed out earlier valid.
    GetWordArrayRegistry() = WordArrayRegistry{};
    Serials() = ColourImageSerials{};
    sWidePatternUsed = false;
    sSkipDrawing = false;
    sRetraceSource = nullptr;
    sViQuery = nullptr;
}

} // namespace Orro

extern "C" {

void RegisterWordArray(const void* start, std::size_t lengthBytes, int elementSize) {
    Orro::WordArrayRegistry& registry = Orro::GetWordArrayRegistry();
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    registry.arrays.push_back(Orro::WordArray{begin, begin + lengthBytes, elementSize});
    // The entry was appended whatever its address, so an order established earlier may no longer
    // hold.
    registry.sorted = false;
}

std::uint64_t Port_ColorImageStamp(std::uint32_t consoleAddress) {
    const auto& serials = Orro::Serials().serials;
    const auto it = serials.find(consoleAddress);
    return it != serials.end() ? it->second : 0;
}

bool Port_LastFrameWide() {
    return Orro::GetWidePatternUsed();
}

} // extern "C"
