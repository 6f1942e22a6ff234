// The commands of one sounding note in one update. Sections: sample data; the load loop; the note;
// the envelope mixer; the stereo delay; the surround path.

#include "game/audio/Synthesis.h"

#include "SoundTables.h"
#include "SynthCommands.h"

#include "game/audio/AudioDma.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SpeechStream.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace Game::Sound;

// Writes the commands that turn one note snapshot into sound for one update. Samples are loaded
// and decoded chunk by chunk into working memory, resampled to the output rate, optionally
// amplified and filtered, then mixed into the dry and wet buffers with volume ramps. Position,
// volumes and delays persist in the note's synthesis state, while decoder, resampler and filter
// histories live in its synthesis buffer, so updates must be rendered in order. The surround step
// runs before the envelope mixer and the stereo delay after it, because they share working memory.
// When data or list room is lacking, the note adds nothing to that update.
SoundDriverState& S() {
    return gSoundDriver;
}

// Commands a note writes after its load loop at most, and one turn of the loop.
constexpr std::int32_t kNoteTailCommands = 40;
// One turn can write a block load, a loop state, the buffer set-up, a decode, a copy, and the
// zeros of an ending sample.
constexpr std::int32_t kLoadTurnCommands = 6;

// The codecs fall into two groups: those with a frame size in BytesPerFrame go through the load
// loop, the others are delivered whole or as silence by the first half of LoadPart.
enum Codec : std::uint32_t {
    kAdpcm = 0,
    kPcm8 = 1,
    kSilent2 = 2,
    kSmallAdpcm = 3,
    kHostSamples = 4,
    kSpeech = 5,
    kSilent6 = 6,
    kUndecoded = 7,
};

// Bytes per 16 samples of the codecs loaded frame by frame; 0 for the others.
std::uint32_t BytesPerFrame(std::uint32_t codec) {
    switch (codec) {
    case kAdpcm:
        return 9;
    case kPcm8:
        return 16;
    case kSmallAdpcm:
        return 5;
    case kUndecoded:
        return 4;
    default:
        return 0;
    }
}

float SurroundCurve(std::int32_t index) {
    // The mask keeps the index within 128 entries of 4 bytes, stored big-endian.
    return ReadBeFloat(gSoundSurroundPanCurve + 4 * (index & 0x7F));
}

std::uint32_t MixerWord(std::int32_t i) {
    return ReadBe32(gSoundEnvelopeMixerWords + 4 * i);
}

// ---- The load loop ----

// Where one part of a note's samples stands in working memory.
struct PartLoad {
    // Bytes from 0x0570 where the part's samples start.
    std::uint32_t skipBytes = 0;
    // The sample ended within the part (the rest is silence).
    bool ended = false;
    // Rendering stops for this update.
    bool stop = false;
};

// Shared by both parts of a two-part note, so the second part carries on with the decoder flags
// the first one left.
struct NoteContext {
    std::int32_t noteIndex;
    std::int32_t update;
    const SampleHeader* sample;
    NoteSynthesisState* st;
    // Decoder flags of the next chunk: 1 on the first chunk of the note's first update.
    std::uint32_t decodeFlags;
    // Stays set for the whole first update, unlike the decoder flags, which are cleared after the
    // first chunk.
    bool first;
};

// Ends the note: the rest of the part is silence, the note's own state is finished, and the later
// snapshots of this frame no longer sound (up to one that starts a new note).
AudioListCmd* EndSample(AudioListCmd* cmd, const NoteContext& c, std::uint32_t filled, std::int32_t missing) {
    cmd = EmitZero(cmd, kDecoded + filled, static_cast<std::uint32_t>(missing) * 2);
    SoundDriverState& s = S();
    // Set on the live note and not on the snapshot, so the mark outlasts this frame.
    s.notes[c.noteIndex].sampleState.flags |= NOTE_SAMPLE_FINISHED;
    const std::int32_t updates = std::max<std::int32_t>(s.updatesPerTask, 1);
    // The snapshots of the coming updates were taken before rendering began and still say the note
    // sounds. A note ending in update 0 of 3 is switched off in rows 1 and 2, unless one of them
    // starts a new note.
    for (std::int32_t u = c.update + 1; u < updates; ++u) {
        NoteSampleState& later =
            s.noteSynthesisRecords[static_cast<std::size_t>(u) * s.noteCount + c.noteIndex];
        if ((later.flags & NOTE_SAMPLE_NEEDS_INIT) != 0) {
            break;
        }
        later.flags &= static_cast<std::uint8_t>(~NOTE_SAMPLE_ENABLED);
    }
    return cmd;
}

// The bytes of a chunk's frames: in memory (where the driver holds them), else through the sample
// DMA. Null when they cannot be had now.
const std::uint8_t* FrameSource(NoteContext& c, std::uint32_t offset, std::uint32_t bytes) {
    const SampleHeader* sample = c.sample;
    const std::uint32_t medium = SampleHeader_Medium(sample);
    if (medium == SOUND_MEDIUM_MEMORY) {
        const auto at = static_cast<std::uintptr_t>(sample->address) + offset;
        const auto* aligned = reinterpret_cast<const std::uint8_t*>(at & ~std::uintptr_t{15});
        // The check covers the rounded-down address because that is where the load begins. The
        // unrounded pointer is returned, since LoadPart needs its low four bits to find the first
        // frame.
        return InDriverMemory(aligned, bytes) ? reinterpret_cast<const std::uint8_t*>(at) : nullptr;
    }
    if (medium == SOUND_MEDIUM_UNSERVED || S().stopCounter > SOUND_STOP_FRAMES_WITH_TRANSFERS) {
        return nullptr;
    }
    const auto device = static_cast<std::uint32_t>(sample->address + offset);
    // The fetch is told whether this is the note's very first chunk, and it gets the address of
    // the note's DMA index so that the index can be kept between calls.
    std::uint8_t* p = SampleDma_Fetch(device, bytes, c.decodeFlags == 1 ? 1 : 0, &c.st->sampleDmaIndex,
                                      static_cast<std::int32_t>(medium));
    if (p == nullptr) {
        return nullptr;
    }
    // The block read must stay in the window the DMA handed out.
    const SoundDriverState& s = S();
    if (c.st->sampleDmaIndex < s.sampleDmaBufferCount) {
        const SampleDmaBuffer& window = s.sampleDmaBuffers[c.st->sampleDmaIndex];
        const auto start = reinterpret_cast<std::uintptr_t>(window.ramAddress);
        const auto from = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{15};
        // Written as a difference from the window's start, after checking that the start is not
        // above it, so the subtraction cannot wrap.
        if (from < start || from - start + bytes > window.bufferSize) {
            return nullptr;
        }
    }
    return p;
}

// The load loop of one part: want samples into working memory from 0x0570.
AudioListCmd* LoadPart(AudioListCmd* cmd, NoteContext& c, std::int32_t want, std::int32_t loopEnd,
                       PartLoad& part) {
    const SampleHeader* sample = c.sample;
    NoteSynthesisState* st = c.st;
    const std::uint32_t codec = SampleHeader_Codec(sample);
    const SampleLoop* loop = sample->loop;

    // Samples that come whole: from the game's hook, a speech stream, or silence.
    if (BytesPerFrame(codec) == 0) {
        const void* from = nullptr;
        // The 32 extra bytes cover a source that is not on a 16-byte boundary: the load begins up
        // to 15 bytes early and still reaches the last wanted sample.
        std::uint32_t bytes = static_cast<std::uint32_t>(want) * 2 + 32;
        if (codec == kHostSamples) {
            auto hook = reinterpret_cast<SoundSampleHook>(gSoundDriverHooks.sampleData);
            void* p = hook != nullptr ? hook(const_cast<SampleHeader*>(sample), want, c.first ? 1 : 0,
                                             c.noteIndex, sample->flags, 0)
                                      : SOUND_SAMPLE_HOOK_ENDED;
            // Null means no samples for now: the note is skipped in this update and its position
            // stays. The ended marker finishes the note instead, and it is also what a missing
            // hook amounts to.
            if (p == nullptr) {
                part.stop = true;
                return cmd;
            }
            if (p == SOUND_SAMPLE_HOOK_ENDED) {
                part.ended = true;
                return EndSample(cmd, c, 0, want);
            }
            from = p;
        } else if (codec == kSpeech) {
            from = SpeechStream_ReadSamples(sample, want, c.first ? 1 : 0, c.noteIndex);
            if (from != nullptr) {
                // Only as far as the samples reach: the stream's ring may end right behind them.
                bytes = ((reinterpret_cast<std::uintptr_t>(from) & 15) +
                         static_cast<std::uint32_t>(want) * 2 + 15) &
                        ~15u;
            }
        }
        if (from != nullptr) {
            const auto at = reinterpret_cast<std::uintptr_t>(from);
            cmd = EmitLoad(cmd, kDecoded, bytes, reinterpret_cast<const void*>(at & ~std::uintptr_t{15}),
                           false);
            // The load started at the rounded-down address, so the samples begin this many bytes
            // into the buffer.
            part.skipBytes = static_cast<std::uint32_t>(at & 15);
        } else {
            // Reached by the silent codecs and by a speech stream that returned nothing. The
            // position still moves on below, so the note keeps its time.
            cmd = EmitZero(cmd, kDecoded, static_cast<std::uint32_t>(want) * 2 + 32);
            part.skipBytes = 0;
        }
        st->samplePos += want;
        c.decodeFlags = 0;
        return cmd;
    }

    const std::uint32_t bpf = BytesPerFrame(codec);
    std::int32_t gainedSoFar = 0;
    std::uint32_t filled = 0;
    while (gainedSoFar < want) {
        // Each turn needs room for itself and for the rest of the note, so a note that gets
        // through the loop can also be mixed.
        if (!SynthRoom(cmd, kLoadTurnCommands + kNoteTailCommands)) {
            part.stop = true;
            return cmd;
        }
        const std::int32_t pos = st->samplePos;
        // The decoder's output begins with the 16 samples of the frame before, and skip tells how
        // many of them are already played. At position 37 that is 5, leaving 11 to use. At
        // position 32 it is 16, the whole frame. Right after a loop restart, 0 is kept, because
        // the loop state supplies a frame that has not been played yet.
        std::int32_t skip = pos & 0xF;
        if (skip == 0 && (st->flags & NOTE_SYNTH_LOOP_RESTART) == 0) {
            skip = 16;
        }
        const std::int32_t missing = want - gainedSoFar;
        const std::int32_t remaining = loopEnd - pos;
        bool restart = false;
        bool ends = false;
        std::int32_t frames = 0;
        std::int32_t decoded = 0;
        std::int32_t gained = 0;
        // Strictly less: when the wanted samples reach exactly to the end, the other branch runs,
        // so the loop or the ending is dealt with in this turn.
        if (missing < remaining) {
            // For 184 samples with skip 5 this gives 11 frames: 176 new samples and the 11 left
            // from the frame before make 187. It can be 0 when the old frame holds enough, and
            // nothing is loaded then.
            frames = (missing + skip - 1) / 16;
            decoded = 16 * frames;
            gained = missing;
        } else {
            // The old frame provides 16 - skip of the remaining samples. With 40 remaining and
            // skip 5, 29 are decoded, from 2 frames.
            decoded = std::max(remaining - (16 - skip), 0);
            frames = (decoded + 15) / 16;
            // A position already past the end counts as nothing gained, which rules out looping
            // below and ends the note.
            gained = std::max(remaining, 0);
            // A loop that ends where it starts (or before) could never fill the update.
            const bool looping = loop->count != 0 && (st->flags & NOTE_SYNTH_STOP_LOOPING) == 0 &&
                                 static_cast<std::int32_t>(loop->start) < loopEnd && gained > 0;
            restart = looping;
            ends = !looping;
        }

        const std::uint8_t* source = nullptr;
        if (frames > 0) {
            // Offset of the first frame not yet decoded: position 37 with skip 5 gives frame 3,
            // because frame 2 is the one in the decoder's history.
            const auto offset = static_cast<std::uint32_t>(bpf * ((pos - skip + 16) / 16));
            // Rounds up to blocks with at least 16 bytes to spare, enough for a source that starts
            // inside a block: 11 frames of 9 bytes are 99, and 128 are loaded.
            const std::uint32_t bytes = (static_cast<std::uint32_t>(frames) * bpf + 31) & ~15u;
            source = FrameSource(c, offset, bytes);
            if (source == nullptr) {
                part.stop = true;
                return cmd;
            }
            const auto aligned = reinterpret_cast<std::uintptr_t>(source) & ~std::uintptr_t{15};
            // The compressed data is packed against the top of the area, ending at 0x0930, while
            // the decoded samples grow upwards from 0x0570.
            cmd = EmitLoad(cmd, kCompressedEnd - bytes, bytes, reinterpret_cast<const void*>(aligned), true);
        }
        // The stored loop state replaces the decoder's history, so that decoding resumes as if the
        // frame holding the loop start had just been decoded. The flag value 2 tells the decoder
        // to use it.
        if ((st->flags & NOTE_SYNTH_LOOP_RESTART) != 0) {
            cmd = EmitHost(cmd, 0x0F000000u, loop->state, true);
            st->flags &= static_cast<std::uint8_t>(~NOTE_SYNTH_LOOP_RESTART);
            c.decodeFlags = 2;
        }
        const bool later = gainedSoFar > 0;
        // A later chunk is decoded to a block boundary clear of the samples already there, then
        // moved down to close the gap: with 80 bytes filled it goes to 96 and is copied back to
        // 80.
        const std::uint32_t out = later ? (filled + 31) & ~15u : 0;
        if (codec != kUndecoded) {
            const std::uint32_t misalign =
                static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(source) & 15);
            // The same address the load used, plus the offset inside the block. For 99 bytes,
            // 0x0920 - 112 and 0x0930 - 128 are both 0x08B0. Changing the rounding of one requires
            // changing the other.
            const std::uint32_t in =
                0x0920 - ((static_cast<std::uint32_t>(frames) * bpf + 15) >> 4) * 16 + misalign;
            cmd = Emit(cmd, 0x08000000u | (in & 0xFFFF),
                       0x05700000u + (out << 16) + static_cast<std::uint32_t>(decoded) * 2);
            // Flag 4 marks the short 5-byte frames, on top of the start or loop flag.
            const std::uint32_t flags = c.decodeFlags + (codec == kSmallAdpcm ? 4 : 0);
            cmd = EmitHost(cmd, (codec == kPcm8 ? 0x17000000u : 0x01000000u) | flags << 16,
                           st->synthesisBuffer + NOTE_BUFFER_DECODER, false);
        }
        if (later) {
            // Leaves out the skipped samples at the front, so the chunk joins the previous one
            // without a break.
            cmd = EmitCopy(cmd, kDecoded + out + static_cast<std::uint32_t>(skip) * 2, kDecoded + filled,
                           static_cast<std::uint32_t>(gained) * 2);
            filled += static_cast<std::uint32_t>(gained) * 2;
        } else {
            // The first chunk's output starts with samples that are not played: the history of the
            // decoder, or skip samples of the frame that holds the position.
            part.skipBytes = c.decodeFlags == 1 ? 32 : static_cast<std::uint32_t>(skip) * 2;
            filled = part.skipBytes + static_cast<std::uint32_t>(gained) * 2;
        }
        gainedSoFar += gained;
        // Start and loop flags apply to a single decode. The next chunk continues from the decoder
        // state in the synthesis buffer.
        c.decodeFlags = 0;
        if (ends) {
            part.ended = true;
            return EndSample(cmd, c, filled, want - gainedSoFar);
        }
        // The restart flag lives in the note's state, so a loop that wraps on an update's last
        // sample still reloads its state in the next update. A loop start of 100 then gives skip
        // 4, within the frame from 96 to 111.
        if (restart) {
            st->flags |= NOTE_SYNTH_LOOP_RESTART;
            st->samplePos = static_cast<std::int32_t>(loop->start);
        } else {
            st->samplePos = pos + gained;
        }
    }
    return cmd;
}

} // namespace

extern "C" {

// ---- The note ----

AudioListCmd* Synth_RenderNote(std::int32_t noteIndex, const NoteSampleState* ss, NoteSynthesisState* st,
                               std::int32_t chunk, AudioListCmd* cmd, std::int32_t update) {
    SoundDriverState& s = S();
    // 1.
    const SampleHeader* sample = ss->sound != nullptr ? ss->sound->sample : nullptr;
    if (sample == nullptr || st->synthesisBuffer == nullptr || s.notes == nullptr) {
        return cmd;
    }
    const std::uint32_t codec = SampleHeader_Codec(sample);
    const bool framed = BytesPerFrame(codec) != 0;
    const bool adpcm = codec == kAdpcm || codec == kSmallAdpcm;
    // LoadPart reads the loop of framed samples and the code below reads the book of ADPCM
    // samples, neither with a null check, so such notes are turned away here.
    if ((framed && sample->loop == nullptr) || (adpcm && sample->book == nullptr)) {
        return cmd;
    }
    if (!SynthRoom(cmd, kNoteTailCommands)) {
        return cmd;
    }
    Note& note = s.notes[noteIndex];
    // Taken from the snapshot, because the live note's flag was already cleared when the snapshot
    // was made.
    const bool init = (ss->flags & NOTE_SAMPLE_NEEDS_INIT) != 0;

    // 2.
    if (init) {
        st->flags &= static_cast<std::uint8_t>(~(NOTE_SYNTH_LOOP_RESTART | NOTE_SYNTH_STOP_LOOPING));
        st->samplePos = static_cast<std::int32_t>(note.startSamplePos);
        st->samplePosFrac = 0;
        st->startFlags = note.startFlags;
        // With this bit the note starts at its target volume; otherwise it ramps up from 0.
        const bool full = (st->startFlags & 0x80) != 0;
        st->curVolLeft = full ? static_cast<std::uint16_t>(ss->targetVolLeft << 4) : 0;
        st->curVolRight = full ? static_cast<std::uint16_t>(ss->targetVolRight << 4) : 0;
        // Starting at the target send means no reverb ramp in the first update.
        st->curReverbVolume = ss->reverbSend;
        st->partCount = 0;
        // A new note starts without the last one's delays.
        st->prevLeftDelay = 0;
        st->prevRightDelay = 0;
        note.sampleState.flags &= static_cast<std::uint8_t>(~NOTE_SAMPLE_FINISHED);
    }

    // 3.
    const std::uint32_t fixed =
        std::uint32_t{st->samplePosFrac} + static_cast<std::uint32_t>(chunk) * 2 * std::uint32_t{ss->pitch};
    // Pitch 0x8000 consumes one input sample per output sample. A chunk of 184 at pitch 0x5555
    // gives 8038960, so 122 whole samples are loaded and the fraction 43568 is carried into the
    // next update.
    const auto n = static_cast<std::int32_t>(fixed >> 16);
    st->samplePosFrac = static_cast<std::uint16_t>(fixed & 0xFFFF);
    // In two parts the note loads twice n samples and halves them back to n, so it moves through
    // the sample at double speed.
    const std::int32_t parts = (ss->mode & NOTE_MODE_TWO_PARTS) != 0 ? 2 : 1;

    // 4.
    if (adpcm) {
        const bool builtIn = ((ss->mode & NOTE_MODE_BOOK_MASK) >> NOTE_MODE_BOOK_SHIFT) == 1;
        const void* table = builtIn ? static_cast<const void*>(s.defaultCodebook)
                                    : static_cast<const void*>(sample->book->book);
        // Neighbouring notes often share a table, so it is loaded only when it differs from the
        // last one. The frame resets this pointer because a new list cannot rely on what an older
        // one loaded.
        if (s.currentCodebook != table) {
            const auto bytes =
                static_cast<std::uint32_t>(sample->book->order * sample->book->predictorCount * 16);
            // The sample's own table is marked big-endian, the built-in one is not. The size comes
            // from the sample's book in either case: order 2 with 4 predictors is 128 bytes.
            cmd =
                EmitHost(cmd, 0x0B000000u | (std::min<std::uint32_t>(bytes, 512) & 0xFFFF), table, !builtIn);
            s.currentCodebook = table;
        }
    }

    // 5.
    if (note.stopLoopRequest != 0) {
        st->flags |= NOTE_SYNTH_STOP_LOOPING;
    }
    std::int32_t loopEnd = 0;
    if (const SampleLoop* loop = sample->loop) {
        // A loop with count 2 that has been told to stop plays on to the sample's real end.
        // Otherwise the loop's end is the limit.
        loopEnd = static_cast<std::int32_t>(
            loop->count == 2 && (st->flags & NOTE_SYNTH_STOP_LOOPING) != 0 ? loop->sampleEnd : loop->end);
    }

    // 6. and 7.
    NoteContext context{noteIndex, update, sample, st, init ? 1u : 0u, init};
    std::uint32_t input = kDecoded;
    std::uint32_t firstPartBytes = 0;
    for (std::int32_t p = 0; p < parts; ++p) {
        // Halving needs even counts. An odd n of 123 is split into 122 and 124, which halve to 61
        // and 62 and add up to 123 again.
        const std::int32_t want = parts == 1 || (n & 1) == 0 ? n : (n & ~1) + 2 * p;
        PartLoad part;
        cmd = LoadPart(cmd, context, want, loopEnd, part);
        // Leaving here skips the resampler and the mixer, so the note is silent for this update.
        if (part.stop) {
            return cmd;
        }
        if (parts == 2) {
            // The second half is placed right behind the first. A first part of 122 samples
            // becomes 61, which take 122 bytes, so the part's sample count serves as its byte
            // count. Samples beyond it, written because the halving count is rounded up to 8, are
            // overwritten.
            const std::uint32_t target = kRingLeft + (p == 0 ? 0 : firstPartBytes);
            cmd = Emit(cmd, 0x11000000u | ((((static_cast<std::uint32_t>(want) >> 1) + 7) & 0xFFF8)),
                       (kDecoded + part.skipBytes) << 16 | target);
            if (p == 0) {
                firstPartBytes = static_cast<std::uint32_t>(want);
                if (part.ended) {
                    // The second part is not loaded after an ending, so its place is cleared
                    // before the resampler reads that far.
                    cmd = EmitZero(cmd, kRingLeft + firstPartBytes, static_cast<std::uint32_t>(want) + 16);
                }
            }
            input = kRingLeft;
        } else {
            input = kDecoded + part.skipBytes;
        }
        if (part.ended) {
            break;
        }
    }

    // 8.
    const std::uint32_t bytes = static_cast<std::uint32_t>(chunk) * 2;
    if (ss->pitch != 0) {
        cmd = EmitSetIo(cmd, input, kNoteOut, bytes);
        // On a new note the flag makes the resampler start fresh instead of continuing from the
        // history of the note that used this buffer before.
        cmd = EmitHost(cmd, 0x05000000u | (init ? 1u : 0u) << 16 | ss->pitch,
                       st->synthesisBuffer + NOTE_BUFFER_RESAMPLER, false);
    } else {
        cmd = EmitZero(cmd, kNoteOut, bytes);
    }

    // 9.
    if (ss->gain != 0) {
        // A gain of 0 leaves the samples as they are; 1 to 15 are raised to 16. The length runs 32
        // bytes past the chunk.
        cmd = Emit(cmd,
                   0x0E000000u | std::uint32_t{std::max<std::uint8_t>(ss->gain, 16)} << 16 |
                       ((bytes + 32) & 0xFFFE),
                   kNoteOut << 16);
    }

    // 10.
    if (ss->filter != nullptr) {
        cmd = EmitHost(cmd, 0x07020000u | (bytes & 0xFFFF), ss->filter, false);
        cmd =
            EmitHost(cmd, init ? 0x070103B0u : 0x070003B0u, st->synthesisBuffer + NOTE_BUFFER_FILTER, false);
    }

    // 11. Without the stereo delay no side is delayed: a side routed to the delay buffer would be
    // lost, and so would the delays kept from before.
    std::int32_t side = SYNTH_DELAY_NONE;
    const bool delayOn = (ss->mode & NOTE_MODE_STEREO_DELAY) != 0;
    if (delayOn) {
        // A previous delay counts as well as the current one, because samples held back earlier
        // still have to be played when the delay drops to 0. If both sides have one, left is
        // taken.
        if (ss->leftDelay != 0 || st->prevLeftDelay != 0) {
            side = SYNTH_DELAY_LEFT;
        } else if (ss->rightDelay != 0 || st->prevRightDelay != 0) {
            side = SYNTH_DELAY_RIGHT;
        }
    } else {
        st->prevLeftDelay = 0;
        st->prevRightDelay = 0;
    }

    // 12.
    if (s.soundMode == 4 && ss->surroundIndex != 255) {
        cmd = Synth_ApplySurround(cmd, ss, st, chunk, kNoteOut, init ? 1 : 0);
    }

    // 13.
    cmd = Synth_MixEnvelope(cmd, ss, st, chunk, kNoteOut, side);
    // Must follow the envelope mixer, which routes the delayed side into its own buffer instead of
    // the dry one. This step brings it back.
    if (delayOn) {
        cmd = Synth_ApplyStereoDelay(cmd, ss, st, static_cast<std::int32_t>(bytes), init ? 1 : 0, side);
    }
    return cmd;
}

// ---- The envelope mixer ----

AudioListCmd* Synth_MixEnvelope(AudioListCmd* cmd, const NoteSampleState* ss, NoteSynthesisState* st,
                                std::int32_t chunk, std::uint32_t input, std::int32_t delaySide) {
    // The volume ramps in steps of 8 samples. At least 1 step is used so that the divisions below
    // are valid for tiny chunks.
    const std::int32_t steps = std::max(chunk >> 3, 1);
    std::int32_t targetLeft = ss->targetVolLeft << 4;
    std::int32_t targetRight = ss->targetVolRight << 4;
    if (S().soundMode == 4 && ss->surroundIndex != 255) {
        const float curve = SurroundCurve(ss->surroundIndex);
        targetLeft = static_cast<std::int32_t>(static_cast<float>(targetLeft) * curve);
        targetRight = static_cast<std::int32_t>(static_cast<float>(targetRight) * curve);
    }
    const std::int32_t currentLeft = st->curVolLeft;
    const std::int32_t currentRight = st->curVolRight;
    const std::int32_t stepLeft = targetLeft == currentLeft ? 0 : (targetLeft - currentLeft) / steps;
    const std::int32_t stepRight = targetRight == currentRight ? 0 : (targetRight - currentRight) / steps;
    // Stores what the ramp reaches and not the target. From 0 to 1000 in 23 steps, each step is 43
    // and the end is 989, so the next update starts where this one really stopped.
    st->curVolLeft = static_cast<std::uint16_t>(currentLeft + stepLeft * steps);
    st->curVolRight = static_cast<std::uint16_t>(currentRight + stepRight * steps);

    const std::uint8_t oldReverb = st->curReverbVolume;
    std::int32_t reverbStep = 0;
    if (ss->reverbSend != oldReverb) {
        // The low 7 bits are the send, scaled to 16 bits to match the start value in the command,
        // whose upper byte is the old send times 2. From 0 to 64 in 23 steps is 32768 / 23 = 1424.
        reverbStep = (((ss->reverbSend & 0x7F) - (oldReverb & 0x7F)) << 9) / steps;
        st->curReverbVolume = ss->reverbSend;
    }

    if ((ss->mode & NOTE_MODE_STEREO_DELAY) != 0) {
        // One side may be routed here, so leftovers of the decoder or the surround step must be
        // gone first.
        cmd = EmitZero(cmd, kDelayed, kMixBufferBytes);
    }
    cmd = Emit(cmd,
               0x12000000u | ((oldReverb & 0x7Fu) << 1) << 16 |
                   (static_cast<std::uint32_t>(reverbStep) & 0xFFFF),
               (static_cast<std::uint32_t>(stepLeft) & 0xFFFF) << 16 |
                   (static_cast<std::uint32_t>(stepRight) & 0xFFFF));
    // The ramp starts from the volumes held before this update, although the state was already
    // moved to the end values above.
    cmd = Emit(cmd, 0x16000000u,
               (static_cast<std::uint32_t>(currentLeft) & 0xFFFF) << 16 |
                   (static_cast<std::uint32_t>(currentRight) & 0xFFFF));
    const std::uint8_t f = ss->flags;
    // Reorders four snapshot flag bits for the command: bits 5, 4, 7 and 6 become bits 0, 1, 2 and
    // 3.
    const std::uint32_t complements =
        ((f >> 5) & 1) | ((f >> 4) & 1) << 1 | ((f >> 7) & 1) << 2 | ((f >> 6) & 1) << 3;
    // The input address goes in as 16-byte units, so it has to be aligned: 0x03B0 becomes 0x3B.
    // Bit 7 of the send travels apart from its level, as bit 4.
    const std::uint32_t w0 = MixerWord(0) | ((input >> 4) & 0xFF) << 16 |
                             (static_cast<std::uint32_t>(chunk) & 0xFF) << 8 | ((oldReverb >> 7) & 1u) << 4 |
                             complements;
    // The route word selects the output buffers: the plain set, or one of two sets for a delayed
    // left or right side.
    const std::int32_t route = delaySide == SYNTH_DELAY_LEFT ? 2 : delaySide == SYNTH_DELAY_RIGHT ? 3 : 1;
    return Emit(cmd, w0, MixerWord(route));
}

// ---- The stereo delay ----

AudioListCmd* Synth_ApplyStereoDelay(AudioListCmd* cmd, const NoteSampleState* ss, NoteSynthesisState* st,
                                     std::int32_t bytes, std::int32_t init, std::int32_t delaySide) {
    std::uint32_t d = 0;
    std::uint32_t c = 0;
    std::uint32_t dry = 0;
    if (delaySide == SYNTH_DELAY_LEFT) {
        d = ss->leftDelay;
        c = st->prevLeftDelay;
        // One side is delayed at a time, so the other side's remembered delay is dropped.
        st->prevRightDelay = 0;
        st->prevLeftDelay = ss->leftDelay;
        dry = kDryLeft;
    } else if (delaySide == SYNTH_DELAY_RIGHT) {
        d = ss->rightDelay;
        c = st->prevRightDelay;
        st->prevLeftDelay = 0;
        st->prevRightDelay = ss->rightDelay;
        dry = kDryRight;
    } else {
        return cmd;
    }
    const auto a = static_cast<std::uint32_t>(bytes);
    std::uint8_t* tail = st->synthesisBuffer + NOTE_BUFFER_DELAY_TAIL;
    if (init != 0) {
        cmd = EmitCopy(cmd, kDelayed, kNoteOut, a);
        // A new note has no held samples yet, so its delay begins as silence.
        cmd = EmitZero(cmd, kDelayed, d);
        cmd = EmitCopy(cmd, kNoteOut, kDelayed + d, a);
    } else {
        // When the delay changes, the new samples are stretched or squeezed to fit. With 368
        // bytes, old delay 16 and new delay 32, 384 bytes are made: 16 held plus 384 are 400, of
        // which 368 play now and 32 are held.
        const std::uint32_t stretched = a + d - c;
        if (c == d) {
            cmd = EmitCopy(cmd, kDelayed, kNoteOut, a);
        } else {
            cmd = EmitSetIo(cmd, kDelayed, kNoteOut, stretched);
            // For that case there are 191 output steps and the pitch is 6029311 / 191 = 31567, a
            // little below 0x8000, which lengthens the sound. The minimum of 1 prevents a division
            // by zero.
            const std::int32_t outputs = std::max((static_cast<std::int32_t>(stretched) - 2) / 2, 1);
            const std::int32_t pitch = (static_cast<std::int32_t>(a * 0x8000 >> 1) - 1) / outputs;
            cmd = Emit(cmd, 0x06000000u | (static_cast<std::uint32_t>(pitch) & 0xFFFF), 0);
        }
        if (c != 0) {
            // The load is rounded up to whole blocks and may bring surplus bytes, so it must come
            // before the copy, which overwrites them from the old delay onwards.
            cmd = EmitLoad(cmd, kDelayed, (c + 15) & ~15u, tail, false);
            cmd = EmitCopy(cmd, kNoteOut, kDelayed + c, stretched);
        } else {
            cmd = EmitCopy(cmd, kNoteOut, kDelayed, a + d);
        }
    }
    if (d != 0) {
        // What lies beyond this update's length is held for the next one, in the note's own
        // buffer.
        cmd = EmitSave(cmd, kDelayed + a, (d + 15) & ~15u, tail);
    }
    // Adds the delayed side to its dry buffer in steps of 64 bytes: 368 bytes are rounded up to
    // 384.
    return Emit(cmd, 0x04007FFFu | ((a + 63) >> 6) << 18, kDelayed << 16 | dry);
}

// ---- The surround path ----

AudioListCmd* Synth_ApplySurround(AudioListCmd* cmd, const NoteSampleState* ss, NoteSynthesisState* st,
                                  std::int32_t chunk, std::uint32_t input, std::int32_t init) {
    const auto a = static_cast<std::uint32_t>(chunk) * 2;
    std::uint8_t* line = st->synthesisBuffer + NOTE_BUFFER_SURROUND;
    // The delay line's 0x100 bytes end exactly where this copy begins, so the old and new samples
    // form one run, and reading from the line's start gives the sound 128 samples late.
    cmd = EmitCopy(cmd, input, kDelayed, a);
    if (init != 0) {
        cmd = EmitZero(cmd, kSurroundLine, 0x100);
        st->surroundGain = 0;
    } else {
        cmd = EmitLoad(cmd, kSurroundLine, 0x100, line, false);
        const auto units = static_cast<std::uint32_t>(chunk >> 3);
        // The mixes use the gain left by the last update; the new one is worked out at the end and
        // heard from the next update on.
        const std::uint32_t g = st->surroundGain;
        const std::uint32_t wet = ((ss->reverbSend & 0x7Fu) * g) >> 7;
        cmd = EmitMix(cmd, units, g, kSurroundLine, kDryLeft);
        // The complement is the negative gain, one step off, so the right side gets the same
        // signal with opposite sign.
        cmd = EmitMix(cmd, units, ~g & 0xFFFF, kSurroundLine, kDryRight);
        cmd = EmitMix(cmd, units, wet, kSurroundLine, kWetLeft);
        cmd = EmitMix(cmd, units, ~wet & 0xFFFF, kSurroundLine, kWetRight);
    }
    // The last 0x100 bytes of the run become the history for the next update.
    cmd = EmitSave(cmd, kSurroundLine + a, 0x100, line);
    const float loudness =
        std::min(1.0f, static_cast<float>(ss->targetVolLeft + ss->targetVolRight) / 8192.0f);
    // Goes halfway from the old gain to the new target, which smooths jumps. With loudness 0.5 and
    // a curve value of 1, it rises from 0 to 8191 and then to 12287.
    const float gain = (loudness * SurroundCurve(127 - (ss->surroundIndex & 0x7F)) * 32767.0f +
                        static_cast<float>(st->surroundGain)) *
                       0.5f;
    st->surroundGain = static_cast<std::uint16_t>(static_cast<std::int32_t>(gain));
    // The delay line begins 0x100 bytes after kNoteOut, so a chunk of more than 128 samples had
    // its end overwritten. The envelope mixer needs it restored.
    return EmitCopy(cmd, kDelayed, input, a);
}

} // extern "C"
