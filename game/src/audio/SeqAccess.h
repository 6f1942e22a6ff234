#pragma once

// What the three script levels share: bounded access to the player's sequence, the game's tables
// of the sequences, and the run limit of one script.

#include "SoundTables.h"

#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"

#include <cstdint>

namespace Game::Sound {

// A script that never yields (a jump onto itself, reads past the end of its data) gives up its
// tick after this many commands and goes on at the next.
constexpr int kMaxCommandsPerRun = 4096;

inline std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// The position at offset from the sequence's start, wherever it lies.
inline std::uint8_t* SeqAt(const SeqPlayer* player, std::int64_t offset) {
    return reinterpret_cast<std::uint8_t*>(Address(player->seqData) + static_cast<std::uintptr_t>(offset));
}

// The offset of p in the sequence; values past seqSize (also those before its start) lie outside.
inline std::uintptr_t SeqOffset(const SeqPlayer* player, const void* p) {
    return Address(p) - Address(player->seqData);
}

// Whether bytes from offset lie in the loaded sequence.
inline bool SeqHolds(const SeqPlayer* player, std::int64_t offset, std::uint32_t bytes) {
    return player->seqData != nullptr && offset >= 0 &&
           static_cast<std::uint64_t>(offset) + bytes <= player->seqSize;
}

inline std::uint8_t SeqByte(const SeqPlayer* player, std::int64_t offset) {
    return SeqHolds(player, offset, 1) ? player->seqData[offset] : 0;
}

inline std::uint16_t SeqU16(const SeqPlayer* player, std::int64_t offset) {
    return static_cast<std::uint16_t>(SeqByte(player, offset) << 8 | SeqByte(player, offset + 1));
}

// The byte at p, which may lie anywhere: 0 outside the sequence.
inline std::uint8_t SeqByteAt(const SeqPlayer* player, const void* p, std::int64_t index = 0) {
    return SeqByte(player, static_cast<std::int64_t>(SeqOffset(player, p)) + index);
}

inline void SeqWriteByte(const SeqPlayer* player, std::int64_t offset, std::uint8_t value) {
    if (SeqHolds(player, offset, 1)) {
        player->seqData[offset] = value;
    }
}

// A record of bytes at offset in the sequence, null when it does not lie wholly in it.
inline std::uint8_t* SeqRecord(const SeqPlayer* player, std::int64_t offset, std::uint32_t bytes) {
    return SeqHolds(player, offset, bytes) ? player->seqData + offset : nullptr;
}

inline std::uint8_t ArgumentType(std::uint8_t command) {
    return gSoundArgumentTypes[command];
}

inline float NoteFrequency(std::int32_t key) {
    return ReadBeFloat(gSoundNoteFrequencies + 4 * (key & 127));
}

inline float FinePitchBend(std::int32_t index) {
    return ReadBeFloat(gSoundFinePitchBend + 4 * (index & 255));
}

inline float OctavePitchBend(std::int32_t index) {
    return ReadBeFloat(gSoundOctavePitchBend + 4 * (index & 255));
}

inline bool IsRealChannel(const SeqChannel* channel) {
    return channel != nullptr && channel != &gSoundDriver.disabledChannel;
}

// The layer slot of channel commands 0x78-0x9F: the low three bits, 6 and 7 meaning 0.
inline std::int32_t LayerSlot(std::uint8_t command) {
    const std::int32_t n = command & 7;
    return n >= SEQ_CHANNEL_LAYERS ? 0 : n;
}

} // namespace Game::Sound
