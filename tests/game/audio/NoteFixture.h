#pragma once

// The driver's notes on the real host runtime: a started driver with a profile of a few notes, and
// the records of a playing sequence (a player, a channel and its layers) made by hand, as a
// sequence would make them.

#include "SoundFixture.h"

#include "game/audio/Notes.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace KorvaneTest {

struct SequenceRecords {
    SeqPlayer player{};
    SeqChannel channel{};
    std::array<SeqLayer, 8> layers{};

    SequenceRecords(std::uint8_t priority = 3, std::uint8_t policy = 0) {
        NotePool_Init(&player.notePool);
        player.flags = SEQ_PLAYER_ENABLED;
        NotePool_Init(&channel.notePool);
        channel.flags = SEQ_CHANNEL_ENABLED;
        channel.player = &player;
        channel.notePriority = priority;
        channel.secondPriority = 1;
        channel.noteAllocPolicy = policy;
        channel.instOrWave = 2;
        channel.surroundEffectIndex = 255;
        for (SeqLayer& layer : layers) {
            layer.flags = SEQ_LAYER_ENABLED;
            layer.channel = &channel;
            layer.instOrWave = 255;
            layer.followFlags = 0xFFFF;
            layer.surroundEffectIndex = 128;
            layer.freqScale = 1.0f;
            layer.bend = 1.0f;
            layer.listNode.u.owner = &layer;
        }
    }
    SequenceRecords(const SequenceRecords&) = delete;
    SequenceRecords& operator=(const SequenceRecords&) = delete;
};

class NoteFixture : public SoundFixture {
  protected:
    // Starts the driver with a profile of the notes at the rate, without reverbs.
    void StartNotes(std::uint8_t notes, std::uint32_t rate = 32000) {
        data.profiles[0].noteCount = notes;
        data.profiles[0].sampleRate = rate;
        data.profiles[0].reverbCount = 0;
        Start();
    }
    static Note& NoteAt(int i) { return gSoundDriver.notes[i]; }
    // Zeroed bytes in the driver's own memory, where it reads sound data.
    static std::uint8_t* DriverBytes(std::uint32_t n) {
        return static_cast<std::uint8_t*>(SoundHeap_AllocZeroed(&gSoundDriver.miscPool, n));
    }
    // An envelope of {delay, argument} points, big-endian in the driver's memory.
    static const std::uint8_t* Envelope(std::initializer_list<std::pair<std::int16_t, std::int16_t>> points) {
        std::uint8_t* at = DriverBytes(static_cast<std::uint32_t>(points.size() * 4));
        std::uint8_t* p = at;
        for (const auto& [delay, argument] : points) {
            SoundDataBuilder::Be16(p, static_cast<std::uint16_t>(delay));
            SoundDataBuilder::Be16(p + 2, static_cast<std::uint16_t>(argument));
            p += 4;
        }
        return at;
    }
    // Which list of which pool holds the note: 0 disabled, 1 decaying, 2 releasing, 3 active; -1
    // none.
    static int ListOf(const Note& note, const NotePool& pool) {
        const AudioListItem* lists[4] = {&pool.disabled, &pool.decaying, &pool.releasing, &pool.active};
        for (int i = 0; i < 4; ++i) {
            for (const AudioListItem* item = lists[i]->next; item != lists[i]; item = item->next) {
                if (item == &note.listNode) {
                    return i;
                }
            }
        }
        return -1;
    }
};

} // namespace KorvaneTest
