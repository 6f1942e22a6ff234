#pragma once

// The sound commands the game side queued since a mark, read straight from the driver's command
// ring, so that a request is checked by the exact words and values it queues. The mark empties the
// ring and its message queue (Audio_InitCmdQueue must have made them), so a test may queue any
// number of commands between marks.

#include "game/audio/AudioCmdQueue.h"
#include "game/audio/SoundDriver.h"

#include "port/runtime/MessageQueues.h"

#include <cstdint>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <vector>

namespace KorvaneTest {

struct QueuedCmd {
    std::uint32_t word = 0;
    std::uint64_t value = 0;

    bool operator==(const QueuedCmd&) const = default;

    static QueuedCmd S32(std::uint32_t word, std::int32_t v) { return {word, static_cast<std::uint32_t>(v)}; }
    static QueuedCmd S8(std::uint32_t word, std::int32_t v) { return {word, static_cast<std::uint8_t>(v)}; }
    static QueuedCmd F32(std::uint32_t word, float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        return {word, bits};
    }
    static QueuedCmd Ptr(std::uint32_t word, const void* p) { return {word, reinterpret_cast<std::uintptr_t>(p)}; }
    float AsF32() const {
        const auto bits = static_cast<std::uint32_t>(value);
        float f = 0.0f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

inline std::ostream& operator<<(std::ostream& out, const QueuedCmd& c) {
    return out << "{0x" << std::hex << std::setw(8) << std::setfill('0') << c.word << ", 0x" << c.value << std::dec
               << "}";
}

class AudioCmdCapture {
  public:
    AudioCmdCapture() { Mark(); }

    // Forgets everything queued and sent so far.
    static void Mark() {
        AudioCmdQueue& q = gSoundDriver.cmdQueue;
        q.writeIndex = 0;
        q.sentIndex = 0;
        q.readIndex = 0;
        q.resumePending = 0;
        while (Port_RecvMesg64(&q.messages, nullptr, 0) == 0) {
        }
    }

    // What was queued since the mark (sent or not), then a new mark.
    static std::vector<QueuedCmd> Take() {
        const AudioCmdQueue& q = gSoundDriver.cmdQueue;
        std::vector<QueuedCmd> out;
        for (std::uint8_t i = 0; i != q.writeIndex; ++i) {
            out.push_back({q.entries[i].word, q.entries[i].value});
        }
        Mark();
        return out;
    }

    // Only the commands whose op byte is op.
    static std::vector<QueuedCmd> TakeOp(std::uint8_t op) {
        std::vector<QueuedCmd> out;
        for (const QueuedCmd& c : Take()) {
            if (c.word >> 24 == op) {
                out.push_back(c);
            }
        }
        return out;
    }

    // The number of sends since the mark that reached the message queue.
    static int Sends() {
        AudioCmdQueue& q = gSoundDriver.cmdQueue;
        return static_cast<int>(q.messages.validCount);
    }
};

} // namespace KorvaneTest
