// The seven stream voices: their set-up, the notes' reads, the frame's pump and the read callbacks.

#include "game/audio/SpeechStream.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"

#include "port/runtime/MessageQueues.h"

#include <cstdint>
#include <cstring>

namespace {

// Notes play streamed speech through a small set of voices, each with its own decoder and output
// buffer. A note's first update claims a voice in SpeechStream_ReadSamples and opens its decoder;
// later updates start the stream and then take decoded samples, while SpeechStream_PumpAll keeps
// decoding ahead. The decoder asks for compressed blocks through one of two callbacks, a DMA or a
// memory copy, and both answer on its completion queue. SpeechStream_InitSlots has to run first,
// since it allocates the voices and sets sUsed, which bounds the searches and the pump.
constexpr std::int32_t kPrimingSteps = 4;
constexpr std::int32_t kPumpSteps = 3;
// A voice is topped up while no more than this many samples wait.
constexpr std::uint32_t kPumpAhead = 1280;
// The copy callback's address: the voice's number + 1 in the top four bits (0 would read as no
// stream at all), the offset below.
constexpr int kVoiceShift = 28;
// Voice index 2 opens with base 0x30000000, so a block at offset 0x400 arrives as 0x30000400 and
// splits back into number 3 and 0x400.
constexpr std::uint32_t kOffsetMask = (1u << kVoiceShift) - 1;

SpeechVoice sVoices[SPEECH_STREAM_VOICES];
// One request per voice is enough, as a decoder has at most one block pending.
IoRequest sRequests[SPEECH_STREAM_VOICES];
std::int32_t sUsed = 0;
std::int32_t sRoundRobin = 0;

SpeechVoice* VoiceOfQueue(const MessageQueue* queue) {
    for (std::int32_t i = 0; i < sUsed; ++i) {
        if (sVoices[i].decoder != nullptr && &sVoices[i].decoder->completionQueue == queue) {
            return &sVoices[i];
        }
    }
    return nullptr;
}

// Takes the first voice that is free or already carries this note. The turn counts only when other
// notes hold them all: with three voices and turn 2, voice 2 is taken over and the next turn is 0.
// It moves on at each call, and sUsed must not be 0 because of the modulo.
SpeechVoice* VoiceForFirstUpdate(std::int32_t note) {
    const std::int32_t turn = sRoundRobin;
    sRoundRobin = (sRoundRobin + 1) % sUsed;
    for (std::int32_t i = 0; i < sUsed; ++i) {
        if (sVoices[i].note == note || sVoices[i].inUse == 0) {
            return &sVoices[i];
        }
    }
    return &sVoices[turn];
}

SpeechVoice* VoiceOfNote(std::int32_t note) {
    for (std::int32_t i = 0; i < sUsed; ++i) {
        if (sVoices[i].inUse != 0 && sVoices[i].note == note) {
            return &sVoices[i];
        }
    }
    return nullptr;
}

// The note number stays behind, which is why VoiceOfNote also checks inUse. The decoder and buffer
// remain with the voice for its next stream.
void Release(SpeechVoice& v) {
    v.inUse = 0;
    v.state = SPEECH_VOICE_IDLE;
    SpeechStream_End(v.decoder);
}

void OpenVoice(SpeechVoice& v, const SampleHeader* sample) {
    const auto index = static_cast<std::uint32_t>(&v - sVoices);
    const std::uint32_t medium = SampleHeader_Medium(sample);
    if (medium != 0) {
        v.medium = static_cast<std::int32_t>(medium);
        SpeechStream_Open(v.decoder, static_cast<std::uint32_t>(sample->address), SpeechStream_DmaCallback);
    } else {
        // Base and size must be set before the steps below, because the copy callback runs inside
        // them and reads both.
        v.base = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(sample->address));
        v.baseSize = SampleHeader_Size(sample);
        SpeechStream_Open(v.decoder, (index + 1) << kVoiceShift, SpeechStream_CopyCallback);
    }
    // A step takes in the block an earlier step asked for. The copy callback answers at once, so
    // the first step requests and the second reads the header and starts decoding; a DMA may
    // answer later, and the pump then carries on.
    for (std::int32_t i = 0; i < kPrimingSteps; ++i) {
        SpeechStream_Step(v.decoder);
    }
    v.state = SPEECH_VOICE_PRIMING;
    v.decoder->state = SPEECH_STREAM_PRIMED;
}

const std::int16_t* Play(SpeechVoice& v, std::int32_t count) {
    SpeechStreamDecoder* d = v.decoder;
    const auto n = static_cast<std::uint32_t>(count);
    const std::uint32_t at = d->consumedSamples % SPEECH_RING_SAMPLES;
    const std::uint32_t m = SpeechStream_Consume(d, n);
    // The usual case hands out the ring itself without a copy, so the samples last only until the
    // decoder writes over them.
    if (m == n && at + m <= SPEECH_RING_SAMPLES) {
        return d->ring + at;
    }
    // Any short read ends the voice, whether the stream is over or its data is late. A stream that
    // ends exactly on n samples keeps its voice until the next read, which gets none.
    if (m < n) {
        Release(v);
    }
    // Samples that wrap, and the last ones of a stream, go through the voice's buffer; what the
    // stream has no more of is silence rather than the ring's old samples.
    if (m == 0 || n > SPEECH_OUTPUT_SAMPLES) {
        return nullptr;
    }
    // With 100 samples left before the ring's end, m = 160 and n = 184, this copies 100, then 60
    // from the ring's start, and adds 24 zeros.
    const std::uint32_t first = m < SPEECH_RING_SAMPLES - at ? m : SPEECH_RING_SAMPLES - at;
    std::memcpy(v.output, d->ring + at, first * sizeof(std::int16_t));
    std::memcpy(v.output + first, d->ring, (m - first) * sizeof(std::int16_t));
    std::memset(v.output + m, 0, (n - m) * sizeof(std::int16_t));
    return v.output;
}

} // namespace

extern "C" {

std::int32_t SpeechStream_InitSlots(std::int32_t count) {
    const std::int32_t wanted = count < 0 ? 0 : (count > SPEECH_STREAM_VOICES ? SPEECH_STREAM_VOICES : count);
    SoundHeapPool* pool = &gSoundDriver.miscPool;
    sUsed = 0;
    sRoundRobin = 0;
    for (std::int32_t i = 0; i < SPEECH_STREAM_VOICES; ++i) {
        SpeechVoice& v = sVoices[i];
        v = SpeechVoice{};
        v.note = -1;
        // Stops at the first voice that fails to allocate, so the used voices are always the first
        // sUsed ones and have both pointers set.
        if (i < wanted && sUsed == i) {
            auto* decoder = static_cast<SpeechStreamDecoder*>(SoundHeap_AllocZeroed(pool, sizeof(SpeechStreamDecoder)));
            auto* output = static_cast<std::int16_t*>(
                SoundHeap_AllocZeroed(pool, SPEECH_OUTPUT_SAMPLES * sizeof(std::int16_t)));
            if (decoder != nullptr && output != nullptr) {
                v.decoder = decoder;
                v.output = output;
                sUsed += 1;
            }
        }
    }
    return sUsed;
}

void SpeechStream_PumpAll(void) {
    for (std::int32_t i = 0; i < sUsed; ++i) {
        SpeechVoice& v = sVoices[i];
        if (v.inUse == 0) {
            continue;
        }
        for (std::int32_t step = 0; step < kPumpSteps; ++step) {
            const SpeechStreamDecoder* d = v.decoder;
            // A priming voice gets all its steps, however much it has buffered.
            if (d->decodedSamples - d->consumedSamples > kPumpAhead && v.state != SPEECH_VOICE_PRIMING) {
                break;
            }
            SpeechStream_Step(v.decoder);
        }
    }
}

const std::int16_t* SpeechStream_ReadSamples(const SampleHeader* sample, std::int32_t count, std::int32_t first,
                                             std::int32_t noteIndex) {
    if (sUsed == 0 || sample == nullptr) {
        return nullptr;
    }
    SpeechVoice* v = nullptr;
    if (first != 0) {
        v = VoiceForFirstUpdate(noteIndex);
        v->inUse = 1;
        v->state = SPEECH_VOICE_OPENING;
        v->note = noteIndex;
    } else {
        v = VoiceOfNote(noteIndex);
        if (v == nullptr) {
            return nullptr;
        }
    }
    // The first two updates return null while the stream opens and starts, so samples come from
    // the third at the earliest.
    switch (v->state) {
    case SPEECH_VOICE_OPENING:
        OpenVoice(*v, sample);
        return nullptr;
    case SPEECH_VOICE_PRIMING:
        if (v->decoder->state == SPEECH_STREAM_PRIMED) {
            SpeechStream_Start(v->decoder);
            v->state = SPEECH_VOICE_PLAYING;
        }
        return nullptr;
    case SPEECH_VOICE_PLAYING:
        // An update that plays no samples takes none.
        return count > 0 ? Play(*v, count) : nullptr;
    default:
        return nullptr;
    }
}

void SpeechStream_DmaCallback(std::uint32_t address, void* destination, std::uint32_t bytes, MessageQueue* completion) {
    SpeechVoice* v = VoiceOfQueue(completion);
    if (v == nullptr) {
        return;
    }
    // A transfer that cannot start never answers: the stream then runs dry and its voice ends.
    SampleDma_IssueOne(&sRequests[v - sVoices], completion, address, destination, bytes, v->medium);
}

void SpeechStream_CopyCallback(std::uint32_t address, void* destination, std::uint32_t bytes, MessageQueue* completion) {
    const std::uint32_t voice = address >> kVoiceShift;
    const std::uint32_t offset = address & kOffsetMask;
    std::uint32_t copied = 0;
    if (voice >= 1 && voice <= static_cast<std::uint32_t>(sUsed) && sVoices[voice - 1].base != nullptr) {
        const SpeechVoice& v = sVoices[voice - 1];
        // Only the stream's own bytes when its size is known: a block may reach past its end.
        copied = bytes;
        if (v.baseSize != 0) {
            // With a size of 2500, a 1024-byte block at offset 2048 copies 452 bytes, and the
            // other 572 are zeroed below.
            copied = offset >= v.baseSize ? 0 : (v.baseSize - offset < bytes ? v.baseSize - offset : bytes);
        }
        std::memcpy(destination, v.base + offset, copied);
    }
    std::memset(static_cast<std::uint8_t*>(destination) + copied, 0, bytes - copied);
    // Sent even when nothing was copied: without an answer the decoder's block stays pending and
    // it never asks for another.
    port_osSendMesg(completion, 0, 0);
}

// The limit is the whole array, not sUsed, so the voice returned may have no decoder.
SpeechVoice* SpeechStream_Voice(std::int32_t index) {
    return index >= 0 && index < SPEECH_STREAM_VOICES ? &sVoices[index] : nullptr;
}

std::int32_t SpeechStream_UsedVoices(void) {
    return sUsed;
}

} // extern "C"
