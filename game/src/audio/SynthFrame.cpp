// The synthesis frame: updates, note snapshots, reverb rings and the final mix. Sections: the
// frame; ring slices; ring loads and saves; one update.

#include "game/audio/Synthesis.h"

#include "SynthCommands.h"

#include "game/audio/Reverb.h"
#include "game/audio/SoundDriver.h"

#include <algorithm>
#include <cstdint>

namespace Game::Sound {
// Builds the command list of one audio task. The frame first runs the sequences for its updates
// and copies the note states into rows of snapshots, then splits the output samples into chunks
// and writes one update per chunk. An update renders its notes grouped by reverb, between the
// commands that load the reverb's ring into the wet buffers and those that save it back. A chunk's
// ring slices must be prepared before its update is written, and they sit in a slot picked by the
// reverb's frame parity. The budget defined here is set per frame and read through SynthRoom.
SynthBudget gSynthBudget;
} // namespace Game::Sound

namespace {

using namespace Game::Sound;

SoundDriverState& S() {
    return gSoundDriver;
}

// Room kept for the end of each update (clear, interleave, save), and the most one reverb's
// passes before and after its notes can write.
constexpr std::int32_t kUpdateEndCommands = 4;
constexpr std::int32_t kReverbLoadCommands = 64;
constexpr std::int32_t kReverbSaveCommands = 48;

// A stored rate of 0 counts as 1, so callers can divide by the result and compare it with 1
// without a check of their own.
std::uint32_t RateOf(const ReverbState& r) {
    return r.downsampleRate != 0 ? r.downsampleRate : 1;
}

// The bytes each ring holds as its set-up made it.
std::uint32_t RingBytes(const ReverbState& r) {
    // Two bytes per sample, rounded up to a whole 16-byte block: a capacity of 100 samples gives
    // 200 bytes, rounded to 208.
    return (std::uint32_t{r.ringCapacity} * 2 + 15) & ~15u;
}

// The update bound belongs here because the callers go on to index the slice arrays with it.
bool Runs(const ReverbState& r, std::int32_t update) {
    return r.useFlag != 0 && update < REVERB_SLICE_UPDATES && r.ringLeft != nullptr &&
           r.ringRight != nullptr && r.ringCapacity != 0;
}

// The effect needs full rate. A reverb with a higher rate ignores the flag and takes the plain
// downsampling path for both load and save.
bool EffectOn(const ReverbState& r) {
    return RateOf(r) == 1 && r.resampleEffectOn != 0;
}

// The pitch that makes (phase + pitch x steps x 2) >> 16 come out at target exactly; the phase keeps
// the rest for the next update.
std::uint16_t ExactPitch(std::uint16_t& phase, std::uint16_t pitch, std::int64_t steps, std::int64_t target) {
    // Worked in 64 bits, with 0x8000 as pitch 1.0. Phase 0, pitch 34406, 160 steps and target 168
    // reach 11009920, which is 167 after the shift. The division gives 34406 again, the upward
    // loop settles on 34407, and the 192 left over becomes the new phase. Steps must be above
    // zero, which the caller ensures.
    const auto reach = [&](std::int64_t p) { return phase + p * steps * 2; };
    std::int64_t p = pitch;
    std::int64_t v = reach(p);
    if (v >> 16 != target) {
        p = (target * 65536 - phase) / (steps * 2);
        v = reach(p);
        while (v >> 16 > target) {
            v = reach(--p);
        }
        while (v >> 16 < target) {
            v = reach(++p);
        }
    }
    phase = static_cast<std::uint16_t>(v & 0xFFFF);
    return static_cast<std::uint16_t>(p);
}

// ---- Ring loads and saves ----

AudioListCmd* LoadSpans(AudioListCmd* cmd, const ReverbState& r, const ReverbRingSlice& slice,
                        std::uint32_t left, std::uint32_t right) {
    // The start counts samples while the spans count bytes. The wrapped part continues at the
    // ring's first sample and lands right behind the first span, so later commands see one
    // unbroken buffer.
    cmd = EmitLoad(cmd, left, slice.firstSpan, r.ringLeft + slice.start, false);
    cmd = EmitLoad(cmd, right, slice.firstSpan, r.ringRight + slice.start, false);
    if (slice.wrappedSpan != 0) {
        cmd = EmitLoad(cmd, left + slice.firstSpan, slice.wrappedSpan, r.ringLeft, false);
        cmd = EmitLoad(cmd, right + slice.firstSpan, slice.wrappedSpan, r.ringRight, false);
    }
    return cmd;
}

// Mirror of LoadSpans. It goes straight to the ring without merging partial blocks;
// Synth_SaveUnaligned does that for the resampled paths.
AudioListCmd* SaveSpans(AudioListCmd* cmd, const ReverbState& r, const ReverbRingSlice& slice,
                        std::uint32_t left, std::uint32_t right) {
    cmd = EmitSave(cmd, left, slice.firstSpan, r.ringLeft + slice.start);
    cmd = EmitSave(cmd, right, slice.firstSpan, r.ringRight + slice.start);
    if (slice.wrappedSpan != 0) {
        cmd = EmitSave(cmd, left + slice.firstSpan, slice.wrappedSpan, r.ringLeft);
        cmd = EmitSave(cmd, right + slice.firstSpan, slice.wrappedSpan, r.ringRight);
    }
    return cmd;
}

// The ring's samples for the slice into the wet buffers: as they are at full rate, else resampled
// up from an aligned block. The block never reaches past the ring.
AudioListCmd* LoadRing(AudioListCmd* cmd, ReverbState& r, const ReverbRingSlice& slice) {
    if (!(RateOf(r) > 1 || EffectOn(r))) {
        return LoadSpans(cmd, r, slice, kWetLeft, kWetRight);
    }
    const std::uint32_t ringBytes = RingBytes(r);
    // Loads begin on a 16-byte boundary of the ring. A start of 13 samples is byte 26, so the
    // block is read from byte 16 and the first 10 bytes are stepped over when resampling.
    const std::uint32_t misalign = (static_cast<std::uint32_t>(slice.start) * 2) & 0xE;
    const std::uint32_t from = static_cast<std::uint32_t>(slice.start) * 2 - misalign;
    const std::uint32_t block = std::min<std::uint32_t>(kMixBufferBytes, (ringBytes - from) & ~15u);
    const std::int16_t* starts[2] = {r.ringLeft, r.ringRight};
    const std::uint32_t targets[2] = {kRingLeft, kRingRight};
    for (int side = 0; side < 2; ++side) {
        cmd = EmitLoad(cmd, targets[side], block, reinterpret_cast<const std::uint8_t*>(starts[side]) + from,
                       false);
    }
    if (slice.wrappedSpan != 0) {
        // In a wrapped slice, misalign plus the first span is the distance from the block's start
        // to the ring's end. The ring's beginning is loaded there, rounded up to a block.
        const std::uint32_t at = (misalign + slice.firstSpan + 15) & ~15u;
        // The inner minimum keeps the unsigned subtraction from going below zero when the wrap
        // lies past the buffer; the rest is then 0. The unary plus turns the enumerator into an
        // integer so that both arguments of std::min have one type.
        const std::uint32_t rest =
            std::min<std::uint32_t>(kMixBufferBytes - std::min(at, +kMixBufferBytes), ringBytes);
        for (int side = 0; side < 2; ++side) {
            cmd = EmitLoad(cmd, targets[side] + at, rest, starts[side], false);
        }
    }
    // A downsampled ring uses the reverb's fixed pitch, while the effect uses the pitch worked out
    // for this very slice, so that its chunk consumes exactly the slice's samples.
    const std::uint16_t pitch = RateOf(r) > 1 ? r.resamplePitch : slice.forwardPitch;
    const std::uint32_t wet[2] = {kWetLeft, kWetRight};
    std::int16_t* states[2] = {r.loadResampleLeft, r.loadResampleRight};
    for (int side = 0; side < 2; ++side) {
        cmd =
            EmitSetIo(cmd, targets[side] + misalign, wet[side], static_cast<std::uint32_t>(slice.chunk) * 2);
        cmd = EmitHost(cmd, 0x05000000u | std::uint32_t{r.resampleFlags} << 16 | pitch, states[side], false);
    }
    return cmd;
}

// Another reverb's ring takes this one's wet signal: only a full-rate reverb that runs.
AudioListCmd* Feed(AudioListCmd* cmd, const ReverbState& r, std::int32_t update) {
    const std::int32_t j = r.feedTarget;
    // An index outside the reverb table, negative ones included, means there is nothing to feed.
    if (j < 0 || j >= S().reverbCount) {
        return cmd;
    }
    const ReverbState& target = S().reverbs[j];
    if (RateOf(target) != 1 || !Runs(target, update)) {
        return cmd;
    }
    // The target's slice is already valid here even if its index is higher, because the frame
    // prepares the slices of all reverbs before it writes the update.
    const ReverbRingSlice& slice = target.slices[target.currentFrame & 1][update];
    cmd = LoadSpans(cmd, target, slice, kRingLeft, kRingRight);
    // Left and right buffers lie back to back, 0x1A0 bytes each. One mix of 0x34 units of 16
    // bytes, 0x340 bytes, therefore covers both sides, here and in the other mixes of that length.
    cmd = EmitMix(cmd, 0x34, r.feedStrength, kWetLeft, kRingLeft);
    return SaveSpans(cmd, target, slice, kRingLeft, kRingRight);
}

AudioListCmd* Filters(AudioListCmd* cmd, const ReverbState& r, std::int32_t chunk) {
    const std::int16_t* coefficients[2] = {r.filterLeft, r.filterRight};
    std::int16_t* states[2] = {r.filterStateLeft, r.filterStateRight};
    const std::uint32_t wet[2] = {kWetLeft, kWetRight};
    for (int side = 0; side < 2; ++side) {
        // A side without coefficients is passed over, so one side can be filtered alone.
        if (coefficients[side] == nullptr) {
            continue;
        }
        // Filtering takes a pair of commands: the first hands over the coefficients and the byte
        // count, the second names the buffer to filter and the state kept between updates. They
        // must stay in this order and next to each other.
        cmd = EmitHost(cmd, 0x07020000u | (static_cast<std::uint32_t>(chunk) * 2 & 0xFFFF),
                       coefficients[side], false);
        cmd = EmitHost(cmd, 0x07000000u | std::uint32_t{r.resampleFlags} << 16 | wet[side], states[side],
                       false);
    }
    return cmd;
}

// The reverb's part of an update before its notes.
AudioListCmd* ReverbBeforeNotes(AudioListCmd* cmd, std::int32_t index, std::int32_t update) {
    ReverbState& r = S().reverbs[index];
    const ReverbRingSlice& slice = r.slices[r.currentFrame & 1][update];
    cmd = LoadRing(cmd, r, slice);
    // The echo is added to the dry output before the decay below, so the decay shapes what goes
    // back into the ring and not what is heard now.
    cmd = EmitMix(cmd, 0x34, r.wetVolume, kWetLeft, kDryLeft);
    if (r.secondTapDelay != 0) {
        cmd = EmitCopy(cmd, kWetLeft, kRingLeft, 0x340);
    }
    // Mixing the buffer onto itself scales it. The gain is signed, and 0x8000 stands for -1, so
    // wet + wet x (decay - 1) leaves wet x decay. A decay of 0x4000 gives 0xC000, which is -0.5,
    // and half the signal remains.
    cmd =
        EmitMix(cmd, 0x34, (0x8000u + static_cast<std::uint16_t>(r.decayRatio)) & 0xFFFF, kWetLeft, kWetLeft);
    if ((r.leakRightToLeft != 0 || r.leakLeftToRight != 0) && S().soundMode != 3) {
        // The left side is changed first, so its old samples are kept in the scratch buffer.
        // Without the copy the right side would receive a left signal that already contains part
        // of the right.
        cmd = EmitCopy(cmd, kWetLeft, kScratch, kMixBufferBytes);
        cmd = EmitMix(cmd, 0x1A, r.leakRightToLeft, kWetRight, kWetLeft);
        cmd = EmitMix(cmd, 0x1A, r.leakLeftToRight, kScratch, kWetRight);
    }
    // With a second tap the main slice is written back before the notes are rendered. At full rate
    // the wet buffers are then reloaded from the tap's slice, and the notes' sends end up there
    // when ReverbAfterNotes saves it.
    if (r.secondTapDelay != 0) {
        cmd = Feed(cmd, r, update);
        cmd = Synth_SaveReverb(cmd, index, update);
        if (RateOf(r) == 1) {
            cmd = LoadSpans(cmd, r, r.secondTapSlices[r.currentFrame & 1][update], kWetLeft, kWetRight);
        }
        cmd = EmitMix(cmd, 0x34, r.secondTapVolume, kRingLeft, kWetLeft);
    }
    return cmd;
}

// The reverb's part of an update after its notes.
AudioListCmd* ReverbAfterNotes(AudioListCmd* cmd, std::int32_t index, std::int32_t update,
                               std::int32_t chunk) {
    ReverbState& r = S().reverbs[index];
    // The filters work in the wet buffers and so must come before the save, with the notes' sends
    // already mixed in.
    if (r.filterLeft != nullptr || r.filterRight != nullptr) {
        cmd = Filters(cmd, r, chunk);
    }
    if (r.secondTapDelay != 0) {
        return SaveSpans(cmd, r, r.secondTapSlices[r.currentFrame & 1][update], kWetLeft, kWetRight);
    }
    cmd = Feed(cmd, r, update);
    return Synth_SaveReverb(cmd, index, update);
}

} // namespace

extern "C" {

// ---- The frame ----

AudioListCmd* Synth_BuildFrame(AudioListCmd* list, std::int32_t* commandCount, std::int16_t* output,
                               std::int32_t outputSamples, std::int32_t capacity) {
    SoundDriverState& s = S();
    AudioListCmd* const start = list;
    const std::int32_t updates = std::max<std::int32_t>(s.updatesPerTask, 1);
    // A missing note table or snapshot table makes the count 0, which skips the note loops instead
    // of reading through null.
    const std::int32_t noteCount = s.notes != nullptr && s.noteSynthesisRecords != nullptr ? s.noteCount : 0;

    // 1. The sequences, then each note's state for the update.
    for (std::int32_t c = updates; c >= 1; --c) {
        // The argument counts down to 0 at the last update, while the snapshot rows count up from
        // 0. Running all updates here, before any note is rendered, lets EndSample switch off a
        // note's later snapshots.
        Audio_ProcessSequences(c - 1);
        NoteSampleState* records = s.noteSynthesisRecords + static_cast<std::size_t>(updates - c) * noteCount;
        for (std::int32_t i = 0; i < noteCount; ++i) {
            NoteSampleState& own = s.notes[i].sampleState;
            if ((own.flags & NOTE_SAMPLE_ENABLED) != 0) {
                records[i] = own;
                // Cleared after the copy, so a start request appears in one snapshot and the note
                // is not started again by the next update.
                own.flags &= static_cast<std::uint8_t>(~NOTE_SAMPLE_NEEDS_INIT);
            } else {
                // The remaining fields of this snapshot keep whatever an earlier frame left, so
                // readers must test the enabled flag first.
                records[i].flags &= static_cast<std::uint8_t>(~NOTE_SAMPLE_ENABLED);
            }
            own.changeFlags = 0;
        }
    }

    // 2.
    s.currentCodebook = nullptr;

    // 3.
    gSynthBudget.limit = capacity > 0 ? list + capacity : nullptr;
    std::int32_t remaining = std::max(outputSamples, 0);
    std::int16_t* position = output;
    for (std::int32_t c = updates; c >= 1; --c) {
        const std::int32_t update = updates - c;
        std::int32_t chunk = remaining;
        // The last update takes whatever is left, which makes the chunks add up to the requested
        // output.
        if (c != 1) {
            // Suppose the limits are 176 and 192 around a normal 184, with 560 samples for 3
            // updates. 560 / 3 is 186 and gives 184, then 376 / 2 is 188 and gives 184 again, and
            // the last update gets 192.
            const std::int32_t q = remaining / c;
            chunk = q >= s.samplesPerUpdateMax   ? s.samplesPerUpdateMax
                    : q <= s.samplesPerUpdateMin ? s.samplesPerUpdateMin
                                                 : s.samplesPerUpdate;
            // The minimum may be more than what is left, so the chunk is cut to keep the remainder
            // from going negative.
            chunk = std::clamp(chunk, 0, remaining);
        }
        for (std::int32_t r = 0; r < s.reverbCount; ++r) {
            if (s.reverbs[r].useFlag != 0 && update < REVERB_SLICE_UPDATES) {
                Synth_PrepareReverbSlice(chunk, update, r);
            }
        }
        // Holds room for the end of this update and of the ones after it: 12 commands with three
        // updates to go, 4 in the last.
        gSynthBudget.reserved = kUpdateEndCommands * c;
        list = Synth_BuildUpdate(position, chunk, list, update);
        remaining -= chunk;
        // The output is interleaved stereo, two values per sample.
        position += static_cast<std::ptrdiff_t>(chunk) * 2;
    }
    // Back to no limit, so that a writer used outside a frame is not measured against this list.
    gSynthBudget = SynthBudget{};

    // 4.
    for (std::int32_t r = 0; r < s.reverbCount; ++r) {
        ReverbState& reverb = s.reverbs[r];
        if (reverb.framesToIgnore != 0) {
            reverb.framesToIgnore -= 1;
        }
        // The flip moves the next frame to the other set of slices. It has to wait until the
        // updates are written, since they look their slices up by this parity.
        reverb.currentFrame ^= 1;
    }

    // 5.
    *commandCount = static_cast<std::int32_t>(list - start);
    return list;
}

// Gives each slot a registry entry with a null address. EmitHost later registers the same slot
// again with the real pointer.
void Synth_PrepareList(AudioListCmd* list, std::int32_t capacity) {
    for (std::int32_t i = 0; list != nullptr && i < capacity; ++i) {
        Port_RegisterAudioAddress(&list[i], nullptr, 0);
    }
}

// ---- Ring slices ----

void Synth_PrepareReverbSlice(std::int32_t chunk, std::int32_t update, std::int32_t index) {
    ReverbState& r = S().reverbs[index];
    // A ring size of 0 must be turned away here, because the tap position below is taken modulo
    // that size.
    if (update < 0 || update >= REVERB_SLICE_UPDATES || r.ringSize == 0) {
        return;
    }
    ReverbRingSlice& slice = r.slices[r.currentFrame & 1][update];
    const auto rate = static_cast<std::int32_t>(RateOf(r));
    const std::int32_t ringSize = r.ringSize;
    std::int32_t n = chunk / rate;
    if (EffectOn(r) && chunk > 0) {
        // The effect reads more or fewer ring samples than the chunk has, by the extra count. At
        // least 1 is kept because the back pitch divides by it.
        const std::int32_t stretched = std::max(n + r.resampleEffectExtraSamples, 1);
        slice.resampledCount = static_cast<std::int16_t>(stretched);
        const auto forward = static_cast<std::uint16_t>((std::int64_t{stretched} << 15) / chunk);
        const auto back = static_cast<std::uint16_t>((std::int64_t{chunk} << 15) / stretched);
        // Forward makes the chunk's outputs consume the stretched count from the ring; back makes
        // the stretched count of outputs consume one chunk. Each direction carries its own phase.
        slice.forwardPitch = ExactPitch(r.resamplePhaseForward, forward, chunk, stretched);
        slice.backPitch = ExactPitch(r.resamplePhaseBack, back, stretched, chunk);
        n = stretched;
    }
    // A slice longer than the ring would wrap more than once.
    n = std::min(n, ringSize);
    const std::int32_t start = r.nextRingPosition;
    // With a ring of 1000, a start of 950 and 184 samples, 134 run over: the first span is 100
    // bytes, the wrapped one 268, and the next start is 134. Ending exactly at the ring's end
    // gives 0 here and takes the second branch, so the next start is 0 and never the ring size
    // itself.
    const std::int32_t over = n + start - ringSize;
    if (over < 0) {
        slice.firstSpan = static_cast<std::uint16_t>(n * 2);
        slice.wrappedSpan = 0;
        r.nextRingPosition = start + n;
    } else {
        slice.firstSpan = static_cast<std::uint16_t>((n - over) * 2);
        slice.wrappedSpan = static_cast<std::uint16_t>(over * 2);
        r.nextRingPosition = over;
    }
    slice.start = start;
    slice.count = static_cast<std::int16_t>(n);
    slice.chunk = static_cast<std::int16_t>(chunk);

    if (r.secondTapDelay != 0) {
        ReverbRingSlice& tap = r.secondTapSlices[r.currentFrame & 1][update];
        // Taken modulo the ring: a delay of a ring or more must not leave it.
        const std::int32_t t = (start + r.secondTapDelay % ringSize + ringSize) % ringSize;
        // The tap covers the unstretched count even when the effect is on, and it does not move
        // the ring position.
        const std::int32_t m = std::min(chunk / rate, ringSize);
        const std::int32_t over2 = m + t - ringSize;
        tap.firstSpan = static_cast<std::uint16_t>((over2 < 0 ? m : m - over2) * 2);
        tap.wrappedSpan = static_cast<std::uint16_t>(over2 < 0 ? 0 : over2 * 2);
        tap.start = t;
        tap.count = static_cast<std::int16_t>(m);
        tap.chunk = static_cast<std::int16_t>(chunk);
    }
}

AudioListCmd* Synth_SaveReverb(AudioListCmd* cmd, std::int32_t index, std::int32_t update) {
    ReverbState& r = S().reverbs[index];
    const ReverbRingSlice& slice = r.slices[r.currentFrame & 1][update];
    std::int16_t* rings[2] = {r.ringLeft, r.ringRight};
    const std::uint32_t wet[2] = {kWetLeft, kWetRight};
    // Three ways back into the ring: resampled with the effect, copied directly at full rate, or
    // halved repeatedly at a reduced rate. The spans come from the slice that the load used, so
    // the same stretch of ring is overwritten.
    if (EffectOn(r)) {
        std::int16_t* states[2] = {r.saveResampleLeft, r.saveResampleRight};
        for (int side = 0; side < 2; ++side) {
            // Both sides pass through the same two work areas, so one side must be saved before
            // the next is copied in.
            cmd = EmitCopy(cmd, wet[side], kRingLeft, static_cast<std::uint32_t>(slice.chunk) * 2);
            cmd = EmitSetIo(cmd, kRingLeft, kScratch, static_cast<std::uint32_t>(slice.resampledCount) * 2);
            cmd = EmitHost(cmd, 0x05000000u | std::uint32_t{r.resampleFlags} << 16 | slice.backPitch,
                           states[side], false);
            cmd = Synth_SaveUnaligned(cmd, kScratch, slice.firstSpan, rings[side] + slice.start);
            if (slice.wrappedSpan != 0) {
                cmd = Synth_SaveUnaligned(cmd, kScratch + slice.firstSpan, slice.wrappedSpan, rings[side]);
            }
        }
    } else if (RateOf(r) == 1) {
        cmd = SaveSpans(cmd, r, slice, kWetLeft, kWetRight);
    } else {
        // Keep every rate-th sample, halving in place.
        std::uint32_t count = 0xD0;
        // A rate of 4 runs with d = 4 and then d = 2, two halvings with counts 0xD0 and 0x68,
        // which leaves every fourth sample at the front of the buffer. A rate of 2 stops after
        // one.
        for (std::uint32_t d = RateOf(r);; count >>= 1, d >>= 1) {
            cmd = Emit(cmd, 0x11000000u | count, kWetLeft << 16 | kWetLeft);
            cmd = Emit(cmd, 0x11000000u | count, kWetRight << 16 | kWetRight);
            if (d <= 3) {
                break;
            }
        }
        for (int side = 0; side < 2; ++side) {
            cmd = Synth_SaveUnaligned(cmd, wet[side], slice.firstSpan, rings[side] + slice.start);
            if (slice.wrappedSpan != 0) {
                cmd = Synth_SaveUnaligned(cmd, wet[side] + slice.firstSpan, slice.wrappedSpan, rings[side]);
            }
        }
    }
    // The flags set before this reverb's first save go into its load and save resamplers once;
    // later updates carry on from the saved states.
    r.resampleFlags = 0;
    return cmd;
}

AudioListCmd* Synth_SaveUnaligned(AudioListCmd* cmd, std::uint32_t dmem, std::uint32_t bytes, void* host) {
    const auto address = reinterpret_cast<std::uintptr_t>(host);
    std::uint32_t n = bytes;
    // Saves work on whole 16-byte blocks, so the ring's neighbouring bytes are loaded and written
    // back unchanged. For 20 bytes at an address ending in 0x06, the tail is 10: 6 old bytes are
    // appended, making 26. The head then puts 6 old bytes in front, making 32 bytes saved from the
    // block's start.
    const auto tail = static_cast<std::uint32_t>((address + n) & 0xF);
    if (tail != 0) {
        cmd =
            EmitLoad(cmd, kNoteOut, 16, reinterpret_cast<void*>((address + n) & ~std::uintptr_t{15}), false);
        cmd = EmitCopy(cmd, dmem, kStaging, n);
        cmd = EmitCopy(cmd, kNoteOut + tail, kStaging + n, 16 - tail);
        // The data has moved to the staging area, which frees the 16 bytes at kNoteOut for the
        // head block. That is why the tail is handled first.
        dmem = kStaging;
        n = n - tail + 16;
    }
    const auto head = static_cast<std::uint32_t>(address & 0xF);
    if (head != 0) {
        cmd = EmitLoad(cmd, kNoteOut, 16, reinterpret_cast<void*>(address & ~std::uintptr_t{15}), false);
        cmd = EmitCopy(cmd, dmem, kNoteOut + head, n);
        dmem = kNoteOut;
        n += head;
    }
    return EmitSave(cmd, dmem, n, reinterpret_cast<void*>(address & ~std::uintptr_t{15}));
}

// ---- One update ----

AudioListCmd* Synth_BuildUpdate(std::int16_t* output, std::int32_t chunk, AudioListCmd* cmd,
                                std::int32_t update) {
    SoundDriverState& s = S();
    const std::int32_t noteCount = s.notes != nullptr && s.noteSynthesisRecords != nullptr ? s.noteCount : 0;
    const NoteSampleState* records = s.noteSynthesisRecords + static_cast<std::size_t>(update) * noteCount;
    const std::int32_t reverbs = std::min<std::int32_t>(s.reverbCount, SOUND_MAX_REVERBS);

    // 1. The sounding notes by reverb, in note order.
    std::uint8_t order[256];
    std::int32_t groupEnd[SOUND_MAX_REVERBS + 1] = {};
    std::int32_t count = 0;
    const auto collect = [&](std::int32_t low, std::int32_t high) {
        // Stops at the 256 entries the order table can hold.
        for (std::int32_t i = 0; i < noteCount && count < 256; ++i) {
            const std::int32_t reverb = records[i].mode & NOTE_MODE_REVERB_INDEX_MASK;
            if ((records[i].flags & NOTE_SAMPLE_ENABLED) != 0 && reverb >= low && reverb < high) {
                order[count++] = static_cast<std::uint8_t>(i);
            }
        }
    };
    for (std::int32_t i = 0; i < reverbs; ++i) {
        collect(i, i + 1);
        groupEnd[i] = count;
    }
    // Notes whose reverb index has no reverb behind it are gathered last and still rendered after
    // the reverb groups.
    collect(reverbs, 256);
    const auto render = [&](std::int32_t from, std::int32_t to) {
        for (std::int32_t k = from; k < to; ++k) {
            const std::int32_t i = order[k];
            cmd = Synth_RenderNote(i, &records[i], &s.notes[i].synthesis, chunk, cmd, update);
        }
    };

    // 2.
    cmd = Emit(cmd, 0x02000930u, 0x00000340u);

    // 3.
    std::int32_t rendered = 0;
    for (std::int32_t i = 0; i < reverbs; ++i) {
        // Room is asked for the load and the save together, so a reverb is either written
        // completely or left out of this update. Its notes are rendered in both cases.
        const bool runs =
            Runs(s.reverbs[i], update) && SynthRoom(cmd, kReverbLoadCommands + kReverbSaveCommands);
        if (runs) {
            cmd = ReverbBeforeNotes(cmd, i, update);
            // While the notes are written, the room for this reverb's save is held back from them.
            // It is released just before the save uses it.
            gSynthBudget.reserved += kReverbSaveCommands;
        }
        render(rendered, groupEnd[i]);
        rendered = groupEnd[i];
        if (runs) {
            gSynthBudget.reserved -= kReverbSaveCommands;
            cmd = ReverbAfterNotes(cmd, i, update, chunk);
        }
    }

    // 4.
    render(rendered, count);

    // 5.
    const std::uint32_t interleave = 0x0D0003B0u | ((static_cast<std::uint32_t>(chunk) >> 3) & 0xFF) << 16;
    // Joins the dry left and right buffers into stereo at 0x03B0, with the length in units of 8
    // samples. The hook below receives this command word too and may add commands before the final
    // save.
    cmd = Emit(cmd, interleave, 0x09300AD0u);

    // 6.
    if (gSoundDriverHooks.postMix != nullptr) {
        cmd = gSoundDriverHooks.postMix(cmd, chunk * 4, update, interleave);
    }

    // 7.
    return EmitHost(cmd, 0x150003B0u | ((static_cast<std::uint32_t>(chunk) >> 2) & 0xFF) << 16, output,
                    false);
}

} // extern "C"
