#pragma once

// What the frame and the note synthesis share: the command writers and the list's budget.

#include "port/runtime/AudioAddressRegistry.h"
#include "port/runtime/AudioTask.h"

#include <cstdint>

namespace Game::Sound {

// The list being written never runs past its capacity: every writer asks for room first, keeping
// free what the update's remaining commands (the reverb saves, the ends of later updates) need.
// Without a limit (a writer called outside a frame) there is always room.
struct SynthBudget {
    AudioListCmd* limit = nullptr;
    std::int32_t reserved = 0;
};
extern SynthBudget gSynthBudget;

inline bool SynthRoom(const AudioListCmd* cmd, std::int32_t commands) {
    return gSynthBudget.limit == nullptr || cmd + commands + gSynthBudget.reserved <= gSynthBudget.limit;
}

// Working-memory addresses of the synthesis.
enum : std::uint32_t {
    kDryLeft = 0x0930,
    kDryRight = 0x0AD0,
    kWetLeft = 0x0C70,
    kWetRight = 0x0E10,
    kScratch = 0x0710,
    kRingLeft = 0x03D0,
    kRingRight = 0x0570,
    kNoteOut = 0x03B0,
    kStaging = 0x03C0,
    kDecoded = 0x0570,
    kCompressedEnd = 0x0930,
    kDelayed = 0x05B0,
    kSurroundLine = 0x04B0,
    kMixBufferBytes = 0x1A0,
};

inline AudioListCmd* Emit(AudioListCmd* cmd, std::uint32_t w0, std::uint32_t w1) {
    cmd->w0 = w0;
    cmd->w1 = w1;
    return cmd + 1;
}

// A command that names host memory, registered every time it is written: the registry keeps every
// entry, so a command written without registering would find an older list's pointer.
inline AudioListCmd* EmitHost(AudioListCmd* cmd, std::uint32_t w0, const void* host, bool bigEndian) {
    cmd->w0 = w0;
    cmd->w1 = Port_RegisterAudioAddress(cmd, const_cast<void*>(host), bigEndian ? 1 : 0);
    return cmd + 1;
}

inline AudioListCmd* EmitZero(AudioListCmd* cmd, std::uint32_t address, std::uint32_t bytes) {
    return Emit(cmd, 0x02000000u | (address & 0xFFFF), bytes & 0xFFFF);
}

inline AudioListCmd* EmitCopy(AudioListCmd* cmd, std::uint32_t from, std::uint32_t to, std::uint32_t bytes) {
    return Emit(cmd, 0x0A000000u | (from & 0xFFFF), (to & 0xFFFF) << 16 | (bytes & 0xFFFF));
}

inline AudioListCmd* EmitSetIo(AudioListCmd* cmd, std::uint32_t in, std::uint32_t out, std::uint32_t bytes) {
    return Emit(cmd, 0x08000000u | (in & 0xFFFF), (out & 0xFFFF) << 16 | (bytes & 0xFFFF));
}

inline AudioListCmd* EmitMix(AudioListCmd* cmd, std::uint32_t units, std::uint32_t gain, std::uint32_t from,
                             std::uint32_t to) {
    return Emit(cmd, 0x0C000000u | (units & 0xFF) << 16 | (gain & 0xFFFF),
                (from & 0xFFFF) << 16 | (to & 0xFFFF));
}

// LOADBUFF and SAVEBUFF of bytes / 16 blocks.
inline AudioListCmd* EmitLoad(AudioListCmd* cmd, std::uint32_t dmem, std::uint32_t bytes, const void* host,
                              bool bigEndian) {
    return EmitHost(cmd, 0x14000000u | ((bytes >> 4) & 0xFF) << 16 | (dmem & 0xFFFF), host, bigEndian);
}

inline AudioListCmd* EmitSave(AudioListCmd* cmd, std::uint32_t dmem, std::uint32_t bytes, const void* host) {
    return EmitHost(cmd, 0x15000000u | ((bytes >> 4) & 0xFF) << 16 | (dmem & 0xFFFF), host, false);
}

} // namespace Game::Sound
