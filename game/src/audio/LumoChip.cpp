// The handheld-style sound chip. Sections: the state; the write queue; the pulse channels; the
// noise channel and its samples; the quiet runs and the mix; init and render.
//
// Times are in the units of each channel's position counter (64 a sample for the pulses, 256 for
// the noise), with R = rate / 2 as the chip's notion of samples per second.

#include "game/audio/LumoChip.h"

#include "LumoMemory.h"
#include "SoundTables.h"

#include "game/audio/AudioThread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using namespace Game::Sound;

// Turns register writes into 16-bit samples from two pulse channels and one noise channel.
// LumoChip_WriteRegister queues writes in a ring, and LumoChip_Render applies them and passes
// stretches of samples to RenderStretch, where each channel adds itself to a shared 32-bit mix.
// Applying a write marks both the register and its channel, so the channel's per-sample function
// picks up the new values on its next sample; between events the quiet runs move many samples at
// once. Everything works on the single sChip, and LumoChip_Init has to come first because it sets
// R, the apply step and the work buffer.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kFirstRegister = 0x10;
constexpr std::uint32_t kRegisterEnd = 0x40;
constexpr std::uint8_t kNoSample = 255;
// One output sample in the pulse counter's units, and the shortest time either part of a wave may
// last.
constexpr std::int32_t kMinPart = 64;
// The top of the 4-bit volume, 15 * 2048; the noise channel's 0.75 is likewise 15 * 0.05.
constexpr std::uint16_t kMaxPulseVolume = 30720;
constexpr std::int32_t kPulseVolumeStep = 2048;
constexpr float kMaxNoiseVolume = 0.75f;
constexpr float kNoiseVolumeStep = 0.05f;
constexpr std::uint32_t kNoiseEntries = 32;
// Below this step one output sample would pass more than 64 noise samples, so NoiseSample divides
// instead of looping and RenderNoise leaves its fast path.
constexpr float kSmallestLoopedStep = 1.0f / 64.0f;
constexpr std::int32_t kMixChunk = 1024;

// ---- State ----

struct Register {
    std::uint8_t value;
    std::uint8_t written;
};

// The register is held as a pointer into sChip.regs, because Apply recovers the address by
// subtracting the start of that array.
struct QueuedWrite {
    Register* reg;
    std::uint8_t value;
    // One more than the caller's time; 0 marks the free slot at the write end.
    std::uint16_t time;
};

// The limit and the next-event times are positions of counter, which a start sets back to 0.
// PulseSample compares them with counter before advancing it, and kNever in a limit or period
// switches that event off.
struct PulseChannel {
    bool running;
    std::uint64_t counter;
    std::uint64_t lengthLimit;
    // Unsigned, so a falling envelope that steps below zero wraps: 0 - 2048 becomes 63488, whose
    // top bit PulseSample tests.
    std::uint16_t volume;
    std::int32_t envelopeStep;
    std::uint64_t envelopePeriod;
    std::uint64_t nextEnvelope;
    std::int32_t period;
    // [0] the high part, [1] the low part.
    std::int32_t parts[2];
    // Index of the part now playing: 0 gives positive output, 1 negative.
    std::int32_t part;
    std::uint64_t nextChange;
    std::uint16_t frequency;
    std::uint64_t sweepPeriod;
    std::uint64_t nextSweep;
};

struct NoiseChannel {
    bool running;
    std::uint64_t counter;
    std::uint64_t lengthLimit;
    float volume;
    float volumeStep;
    std::uint64_t envelopePeriod;
    std::uint64_t nextEnvelope;
    // Directory index of the sample held in the work buffer, or kNoSample when there is none yet.
    std::uint8_t loaded;
    std::uint32_t sampleCount;
    std::uint32_t index;
    float stepCounter;
    // Output samples per noise sample: 4 holds each one for four outputs, 0.5 passes two at every
    // output.
    float step;
};

struct Chip {
    Register regs[kRegisterEnd];
    // The last value handed to LumoChip_WriteRegister, stored at once, whereas regs changes only
    // when the queued write is applied and is also altered by the channels themselves.
    std::uint8_t shadow[kRegisterEnd];
    QueuedWrite queue[LUMO_CHIP_QUEUE_ENTRIES];
    std::int32_t readIndex;
    std::int32_t writeIndex;
    std::int32_t R;
    float applyStep;
    // The caller's buffer, kept by pointer, so it must outlive rendering. It holds the noise
    // directory, followed by the one sample currently loaded.
    std::uint8_t* work;
    std::int32_t rightVolume;
    // Which channels have registers written since they last looked (bit 0 pulse 1, bit 1 pulse 2,
    // bit 2 noise), so that a sample without writes skips the scan of their written bytes.
    std::uint8_t dirty;
    // The three channels' sum for a stretch of samples.
    std::int32_t mix[kMixChunk];
    PulseChannel pulse[2];
    NoiseChannel noise;
};

Chip sChip{};

Register& Reg(std::uint32_t address) {
    return sChip.regs[address];
}

// ---- The write queue ----

constexpr std::uint8_t kDirtyNoise = 4;

// These ranges have to match the registers that PulseSample and NoiseSample scan: a register
// missing here would set its written byte without any channel looking at it.
std::uint8_t ChannelsOf(std::uint32_t address) {
    if (address >= 0x10 && address <= 0x14) {
        return 1;
    }
    if (address >= 0x16 && address <= 0x19) {
        return 2;
    }
    return address >= 0x20 && address <= 0x23 ? kDirtyNoise : 0;
}

void Apply(QueuedWrite& w) {
    w.reg->value = w.value;
    w.reg->written = 1;
    sChip.dirty |= ChannelsOf(static_cast<std::uint32_t>(w.reg - sChip.regs));
}

// Applies from the oldest entry and stops at the first whose stored time is below the argument, so
// writes are not reordered. A write queued with time 0 is stored as 1 and passes a call with 1.
void ApplyPending(std::uint32_t time) {
    Chip& c = sChip;
    while (c.readIndex != c.writeIndex && c.queue[c.readIndex].time >= time) {
        Apply(c.queue[c.readIndex]);
        c.readIndex = (c.readIndex + 1) % LUMO_CHIP_QUEUE_ENTRIES;
    }
}

// ---- The pulse channels ----

void SplitPeriod(PulseChannel& p, std::uint8_t dutyRegister) {
    const std::int32_t P = p.period;
    std::int32_t high = 0;
    switch (dutyRegister >> 6) {
    case 0:
        high = std::max(P / 8, kMinPart);
        break;
    case 1:
        high = std::max(P / 4, kMinPart);
        break;
    case 2:
        high = std::max(P / 2, kMinPart);
        break;
    default:
        high = P - std::max(P / 4, kMinPart);
        break;
    }
    // A period shorter than two samples would leave a part empty or negative, and the wave would
    // then spin through its parts; each part lasts at least one sample instead.
    p.parts[0] = std::max(high, kMinPart);
    p.parts[1] = std::max(P - high, kMinPart);
}

// With R = 16000 and frequency 1024 the period is 1024 * 16000 / 2048 = 8000 units, or 125
// samples. The product is taken in 64 bits because a large R would overflow 32.
void SetPeriod(PulseChannel& p, std::uint8_t dutyRegister) {
    p.period = static_cast<std::int32_t>((static_cast<std::int64_t>(2048 - p.frequency) * sChip.R) >> 11);
    SplitPeriod(p, dutyRegister);
}

// Clears the channel's status bit in the live register only; the shadow still shows what was last
// written.
void StopPulse(PulseChannel& p, std::uint8_t bit) {
    p.running = false;
    Reg(0x26).value &= static_cast<std::uint8_t>(~bit);
}

// Envelopes 0x00 to 0x07 start at zero and cannot rise, and 0x08 rises with no period, so all
// count as off. 0x09 to 0x0F start silent but grow, and leave the channel on.
bool ConverterOff(std::uint8_t envelope) {
    return ((envelope >> 4) == 0 && (envelope & 0x08) == 0) || envelope == 0x08;
}

// Makes one sample in a fixed order: new registers, length, sweep, envelope, part change, volume
// limits, then the counter. PulseQuietRun predicts these same comparisons, so a change to one here
// has to be made there too.
std::int32_t PulseSample(std::int32_t index) {
    Chip& c = sChip;
    PulseChannel& p = c.pulse[index];
    // The first pulse channel has a sweep register ahead of its duty register; the second begins
    // at its duty register.
    const std::uint32_t first = index == 0 ? 0x10 : 0x16;
    const std::uint32_t duty = index == 0 ? 0x11 : 0x16;
    const std::uint32_t envelope = duty + 1;
    const std::uint32_t low = duty + 2;
    const std::uint32_t control = duty + 3;
    const auto bit = static_cast<std::uint8_t>(1u << index);

    bool written = false;
    if ((c.dirty & bit) != 0) {
        c.dirty &= static_cast<std::uint8_t>(~bit);
        for (std::uint32_t r = first; r <= control; ++r) {
            written = written || c.regs[r].written != 0;
        }
    }
    if (written) {
        // Read before the loop below clears the written bytes, since the frequency is taken up
        // only on a control write.
        const bool controlWritten = Reg(control).written != 0;
        for (std::uint32_t r = first; r <= control; ++r) {
            c.regs[r].written = 0;
        }
        const std::uint8_t ctrl = Reg(control).value;
        if (controlWritten) {
            // A control value of 0x83 and a low value of 0x20 combine to 0x320 = 800.
            p.frequency = static_cast<std::uint16_t>((ctrl & 7) << 8 | Reg(low).value);
            p.period = static_cast<std::int32_t>((static_cast<std::int64_t>(2048 - p.frequency) * c.R) >> 11);
        }
        // Done on any write, because the duty may change in the middle of a note while the period
        // stays.
        SplitPeriod(p, Reg(duty).value);
        const std::uint8_t env = Reg(envelope).value;
        if (ConverterOff(env)) {
            StopPulse(p, bit);
            return 0;
        }
        if ((ctrl & 0x80) != 0) {
            p.counter = 0;
            p.running = true;
            const std::uint8_t dutyCode = Reg(duty).value >> 6;
            // With nextChange at 0 the starting part lasts a single sample: at counter 64 the part
            // flips and the other one plays its full length. Codes 1 and 2 therefore enter their
            // high part second, and codes 0 and 3 their low part.
            p.part = dutyCode == 0 || dutyCode == 3 ? 0 : 1;
            p.nextChange = 0;
            p.volume = static_cast<std::uint16_t>((env >> 4) * kPulseVolumeStep);
            if ((env & 7) != 0) {
                p.envelopePeriod = static_cast<std::uint64_t>(env & 7) * static_cast<std::uint64_t>(c.R);
                p.envelopeStep = (env & 0x08) != 0 ? kPulseVolumeStep : -kPulseVolumeStep;
            } else {
                p.envelopePeriod = kNever;
                p.envelopeStep = 0;
            }
            p.nextEnvelope = p.envelopePeriod;
            if (index == 0) {
                // A sweep time of 1 with R = 16000 gives 8000 units, or 125 samples. A time of 0
                // turns the sweep off; a period of 0 would otherwise be due at every sample.
                const std::uint64_t w = (static_cast<std::uint64_t>((Reg(0x10).value >> 4) & 7) * c.R) >> 1;
                p.sweepPeriod = w < 2 ? kNever : w;
                p.nextSweep = p.sweepPeriod;
            }
            const std::uint32_t length = Reg(duty).value & 0x3F;
            // A length of 0 with R = 16000 allows 64 * 16000 / 4 = 256000 units, or 4000 samples.
            p.lengthLimit =
                (ctrl & 0x40) != 0 ? (static_cast<std::uint64_t>(64 - length) * c.R) >> 2 : kNever;
            // The start bit is used up here; left set, the next write to any of the channel's
            // registers would start the note again.
            Reg(control).value = ctrl & 0x7F;
        } else if (!p.running) {
            return 0;
        }
    }
    if (!p.running) {
        return 0;
    }
    if (p.counter > p.lengthLimit) {
        StopPulse(p, bit);
        return 0;
    }
    if (index == 0 && p.sweepPeriod != kNever && p.counter >= p.nextSweep) {
        p.nextSweep += p.sweepPeriod;
        const std::uint8_t sweep = Reg(0x10).value;
        // With frequency 1024 and a shift of 2, d is 256, so the next frequency is 1280 going up
        // or 768 going down.
        const std::uint16_t d = p.frequency >> (sweep & 7);
        bool change = true;
        std::uint16_t f = 0;
        if ((sweep & 0x08) != 0) {
            f = static_cast<std::uint16_t>(p.frequency - d);
            change = f < 2048;
        } else {
            f = static_cast<std::uint16_t>(p.frequency + d);
            // Going past 11 bits ends the note: 1700 with a shift of 2 would reach 2125.
            if (f >= 2048) {
                StopPulse(p, bit);
                return 0;
            }
        }
        if (change) {
            p.frequency = f;
            // nextChange is left alone, so the part now playing keeps its old end and the new
            // lengths begin with the following one.
            SetPeriod(p, Reg(0x11).value);
        }
    }
    if (p.envelopePeriod != kNever && p.nextEnvelope < p.counter) {
        p.volume = static_cast<std::uint16_t>(p.volume + p.envelopeStep);
        p.nextEnvelope += p.envelopePeriod;
    }
    // Terminates because SplitPeriod gives both parts at least 64 units.
    while (p.nextChange < p.counter) {
        p.part ^= 1;
        p.nextChange += static_cast<std::uint64_t>(p.parts[p.part]);
    }
    // The step's sign is tested as well, because a rising envelope also reaches the top bit: 30720
    // + 2048 = 32768, which the limit below brings back.
    if (p.envelopeStep < 0 && (p.volume & 0x8000) != 0) {
        p.running = false;
        return 0;
    }
    if (p.volume > kMaxPulseVolume) {
        p.volume = kMaxPulseVolume;
        p.envelopeStep = 0;
        p.envelopePeriod = kNever;
    }
    p.counter += 64;
    return p.part == 0 ? p.volume : -static_cast<std::int32_t>(p.volume);
}

// ---- The noise channel ----

void LoadNoiseSample(std::uint8_t k) {
    Chip& c = sChip;
    NoiseChannel& n = c.noise;
    n.loaded = k;
    n.sampleCount = 0;
    if (c.work == nullptr) {
        return;
    }
    // LumoChip_Init has already turned the entry into a ROM address and a byte length in host
    // order.
    std::uint32_t entry[2] = {};
    std::memcpy(entry, c.work + 8 * k, sizeof entry);
    // The buffer holds what fits of a longer sample, which then loops at what was read.
    const std::uint32_t bytes = std::min<std::uint32_t>(entry[1], LUMO_NOISE_SAMPLE_BYTES) & ~1u;
    // The length is also cut to whole 16-bit samples: 1001 bytes, if they fit, load as 1000 bytes
    // and 500 samples.
    std::uint8_t* sample = c.work + LUMO_NOISE_DIRECTORY_BYTES;
    Audio_ReadRom(entry[0], sample, bytes);
    n.sampleCount = bytes / 2;
    // Kept in host order from here: every output sample reads one.
    for (std::uint32_t i = 0; i < n.sampleCount; ++i) {
        const std::int16_t v = static_cast<std::int16_t>(ReadBe16(sample + 2 * i));
        std::memcpy(sample + 2 * i, &v, sizeof v);
    }
}

// Follows the same order as PulseSample but without sweep or wave parts, and with 256 counter
// units to a sample, which is why its times are four times as large.
std::int32_t NoiseSample() {
    Chip& c = sChip;
    NoiseChannel& n = c.noise;
    bool written = false;
    if ((c.dirty & kDirtyNoise) != 0) {
        c.dirty &= static_cast<std::uint8_t>(~kDirtyNoise);
        for (std::uint32_t r = 0x20; r <= 0x23; ++r) {
            written = written || c.regs[r].written != 0;
        }
    }
    if (written) {
        for (std::uint32_t r = 0x20; r <= 0x23; ++r) {
            c.regs[r].written = 0;
        }
        const std::uint8_t poly = Reg(0x22).value;
        std::uint8_t row[8] = {};
        // Rows of 8 bytes, sixteen for each value of the low three bits: 0x35 selects row 5 * 16 +
        // 3 = 83, at offset 664.
        const std::uint32_t at = LUMO_NOISE_TABLE_ADDRESS + ((poly & 7u) * 16u + (poly >> 4)) * 8u;
        const bool readable = LumoReadBytes(at, row, sizeof row);
        const float step = ReadBeFloat(row + 4);
        // Bit 3 selects the upper half of the directory, so a row naming sample 2 then means
        // sample 18.
        const std::uint32_t k = row[0] + ((poly & 0x08) != 0 ? 16u : 0u);
        // An unreadable entry, a sample the directory does not list or a step that would never
        // advance through the sample silence the channel as the table's own "none" does.
        if (!readable || row[0] == kNoSample || k >= kNoiseEntries || !(step > 0.0f) ||
            !std::isfinite(step)) {
            n.running = false;
            return 0;
        }
        n.step = step;
        // Loading reads the ROM, so it is skipped while the same sample stays in use.
        if (k != n.loaded) {
            LoadNoiseSample(static_cast<std::uint8_t>(k));
        }
        // Any noise register write restarts the sample from its beginning, even without the start
        // bit.
        n.index = 0;
        n.stepCounter = 0.0f;
        const std::uint8_t env = Reg(0x21).value;
        if (ConverterOff(env)) {
            n.running = false;
            Reg(0x26).value &= 0xF7;
            return 0;
        }
        const std::uint8_t ctrl = Reg(0x23).value;
        if ((ctrl & 0x80) != 0) {
            n.counter = 0;
            n.running = true;
            n.volume = static_cast<float>(env >> 4) * kNoiseVolumeStep;
            if ((env & 7) != 0) {
                n.envelopePeriod = static_cast<std::uint64_t>(env & 7) * static_cast<std::uint64_t>(c.R) * 4;
                n.volumeStep = (env & 0x08) != 0 ? kNoiseVolumeStep : -kNoiseVolumeStep;
            } else {
                n.envelopePeriod = kNever;
                n.volumeStep = 0.0f;
            }
            n.nextEnvelope = n.envelopePeriod;
            const std::uint32_t length = Reg(0x20).value & 0x3F;
            n.lengthLimit = (ctrl & 0x40) != 0 ? static_cast<std::uint64_t>(64 - length) * c.R : kNever;
            Reg(0x23).value = ctrl & 0x7F;
        } else if (!n.running) {
            return 0;
        }
    }
    if (!n.running) {
        return 0;
    }
    if (n.counter > n.lengthLimit) {
        n.running = false;
        Reg(0x26).value &= 0xF7;
        return 0;
    }
    if (n.envelopePeriod != kNever && n.nextEnvelope < n.counter) {
        n.nextEnvelope += n.envelopePeriod;
        n.volume += n.volumeStep;
    }
    std::int32_t x = 0;
    if (n.sampleCount != 0 && c.work != nullptr) {
        // Read before the position moves, so the first output after a restart is noise sample 0.
        const std::uint8_t* s = c.work + LUMO_NOISE_DIRECTORY_BYTES + 2 * n.index;
        std::int16_t v = 0;
        std::memcpy(&v, s, sizeof v);
        x = v;
    }
    n.stepCounter += 1.0f;
    if (n.stepCounter >= n.step && n.step >= kSmallestLoopedStep) {
        // A step of 1.5 holds one noise sample for two outputs and the next for one: the counter
        // goes 1.0, 2.0 (move, 0.5 left), 1.5 (move, 0 left).
        do {
            n.index = n.index + 1 < n.sampleCount ? n.index + 1 : 0;
            n.stepCounter -= n.step;
        } while (n.stepCounter >= n.step);
    } else if (n.stepCounter >= n.step) {
        // Tiny steps pass many noise samples at once: counted, not looped.
        const float passed = std::floor(n.stepCounter / n.step);
        // Rounding in the product could leave a small negative remainder, hence the floor at zero.
        n.stepCounter = std::max(0.0f, n.stepCounter - passed * n.step);
        if (n.sampleCount != 0) {
            // Reduced as a float first: a step of 1e-12 passes about 1e12 samples, too many for a
            // 32-bit integer.
            const auto advance =
                static_cast<std::uint32_t>(std::fmod(passed, static_cast<float>(n.sampleCount)));
            n.index = (n.index + advance) % n.sampleCount;
        }
    }
    if (n.volumeStep < 0.0f && n.volume < 0.0f) {
        n.running = false;
        return 0;
    }
    if (n.volume > kMaxNoiseVolume) {
        n.volume = kMaxNoiseVolume;
        n.volumeStep = 0.0f;
        n.envelopePeriod = kNever;
    }
    n.counter += 256;
    return static_cast<std::int32_t>(static_cast<float>(x) * n.volume);
}

// ---- The quiet runs and the mix ----

// How many samples from now the pulse channel runs with no event (a part change, an envelope or
// sweep step, its length's end): their output is the same and only the counter moves.
std::uint64_t PulseQuietRun(const PulseChannel& p, bool sweeps, std::uint64_t most) {
    const std::uint64_t c0 = p.counter;
    std::uint64_t run = most;
    if (p.lengthLimit != kNever) {
        if (c0 > p.lengthLimit) {
            return 0;
        }
        // Counts the samples that still pass the strict comparison. Likewise a part change at 1000
        // seen from counter 0 allows 1000 / 64 + 1 = 16 samples, at 0 to 960; the one at 1024
        // changes part.
        run = std::min(run, (p.lengthLimit - c0) / 64 + 1);
    }
    if (p.nextChange < c0) {
        return 0;
    }
    run = std::min(run, (p.nextChange - c0) / 64 + 1);
    if (p.envelopePeriod != kNever) {
        if (p.nextEnvelope < c0) {
            return 0;
        }
        run = std::min(run, (p.nextEnvelope - c0) / 64 + 1);
    }
    if (sweeps && p.sweepPeriod != kNever) {
        if (c0 >= p.nextSweep) {
            return 0;
        }
        // Rounded up without the extra one, because a sweep fires when the counter equals its
        // time: 8000 from 0 gives 125 samples, and the next one, at 8000, sweeps.
        run = std::min(run, (p.nextSweep - c0 + 63) / 64);
    }
    return run;
}

// Alternates between quiet runs, which add a constant, and single PulseSample calls, which handle
// the event that ended the run. A channel that is not heard still advances, so it comes back at
// the right place in its note.
void RenderPulse(std::int32_t index, std::int32_t* mix, std::int32_t count, bool heard) {
    Chip& c = sChip;
    PulseChannel& p = c.pulse[index];
    const auto bit = static_cast<std::uint8_t>(1u << index);
    std::int32_t i = 0;
    while (i < count) {
        // A dirty channel has to go through PulseSample, which reads the registers and clears the
        // bit; a stopped channel may be starting.
        if ((c.dirty & bit) == 0) {
            if (!p.running) {
                return;
            }
            const auto run = static_cast<std::int32_t>(
                PulseQuietRun(p, index == 0, static_cast<std::uint64_t>(count - i)));
            if (run > 0) {
                if (heard) {
                    const std::int32_t v = p.part == 0 ? p.volume : -static_cast<std::int32_t>(p.volume);
                    for (std::int32_t k = 0; k < run; ++k) {
                        mix[i + k] += v;
                    }
                }
                p.counter += 64 * static_cast<std::uint64_t>(run);
                i += run;
                continue;
            }
        }
        const std::int32_t v = PulseSample(index);
        mix[i] += heard ? v : 0;
        ++i;
    }
}

// Steps through the noise sample do not end a run, since RenderNoise's loop makes them itself;
// only the length and the envelope do.
std::uint64_t NoiseQuietRun(const NoiseChannel& n, std::uint64_t most) {
    const std::uint64_t c0 = n.counter;
    std::uint64_t run = most;
    if (n.lengthLimit != kNever) {
        if (c0 > n.lengthLimit) {
            return 0;
        }
        run = std::min(run, (n.lengthLimit - c0) / 256 + 1);
    }
    if (n.envelopePeriod != kNever) {
        if (n.nextEnvelope < c0) {
            return 0;
        }
        run = std::min(run, (n.nextEnvelope - c0) / 256 + 1);
    }
    return run;
}

void RenderNoise(std::int32_t* mix, std::int32_t count, bool heard) {
    Chip& c = sChip;
    NoiseChannel& n = c.noise;
    std::int32_t i = 0;
    while (i < count) {
        if ((c.dirty & kDirtyNoise) == 0) {
            if (!n.running) {
                return;
            }
            const auto run =
                static_cast<std::int32_t>(NoiseQuietRun(n, static_cast<std::uint64_t>(count - i)));
            // Smaller steps take NoiseSample's counted path one output at a time, so the inner
            // loop here stays short.
            if (run > 0 && n.step >= kSmallestLoopedStep) {
                const std::uint8_t* data =
                    n.sampleCount != 0 && c.work != nullptr ? c.work + LUMO_NOISE_DIRECTORY_BYTES : nullptr;
                // Locals: the mix's stores could otherwise alias the channel's fields.
                std::uint32_t index = n.index;
                float stepCounter = n.stepCounter;
                const float step = n.step;
                const float volume = n.volume;
                const std::uint32_t size = n.sampleCount;
                for (std::int32_t k = 0; k < run; ++k) {
                    std::int16_t x = 0;
                    if (data != nullptr) {
                        std::memcpy(&x, data + 2 * index, sizeof x);
                    }
                    stepCounter += 1.0f;
                    while (stepCounter >= step) {
                        index = index + 1 < size ? index + 1 : 0;
                        stepCounter -= step;
                    }
                    mix[i + k] += heard ? static_cast<std::int32_t>(static_cast<float>(x) * volume) : 0;
                }
                n.index = index;
                n.stepCounter = stepCounter;
                n.counter += 256 * static_cast<std::uint64_t>(run);
                i += run;
                continue;
            }
        }
        const std::int32_t v = NoiseSample();
        mix[i] += heard ? v : 0;
        ++i;
    }
}

// A stretch of samples with the write queue still: sound on or off, the right volume and the
// enables stay as they are throughout.
void RenderStretch(std::int16_t* out, std::int32_t count) {
    Chip& c = sChip;
    // With sound off the channels do not advance, and their dirty bits wait until it is on again.
    if ((Reg(0x26).value & 0x80) == 0) {
        std::memset(out, 0, sizeof(std::int16_t) * static_cast<std::size_t>(count));
        return;
    }
    Register& master = Reg(0x24);
    if (master.written != 0) {
        c.rightVolume = master.value & 7;
        master.written = 0;
    }
    const std::uint8_t enables = Reg(0x25).value;
    const std::int32_t gain = c.rightVolume + 1;
    while (count > 0) {
        const std::int32_t n = std::min(count, kMixChunk);
        std::int32_t* mix = c.mix;
        std::memset(mix, 0, sizeof(std::int32_t) * static_cast<std::size_t>(n));
        RenderPulse(0, mix, n, (enables & 1) != 0);
        RenderPulse(1, mix, n, (enables & 2) != 0);
        RenderNoise(mix, n, (enables & 8) != 0);
        for (std::int32_t k = 0; k < n; ++k) {
            // Three channels at their loudest give 30720 + 30720 + 24576 = 86016; shifted by 5 and
            // times a gain of 8 that is 21504, which fits 16 bits.
            out[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>((mix[k] >> 5) * gain));
        }
        out += n;
        count -= n;
    }
}

} // namespace

extern "C" {

// ---- Init and render ----

void LumoChip_Init(int32_t rate, void* work) {
    // A rate below 2 would make R zero and divide by zero below; the call then leaves the chip
    // unchanged.
    if (work == nullptr || rate / 2 <= 0) {
        return;
    }
    Chip& c = sChip;
    c.work = static_cast<std::uint8_t*>(work);
    std::uint8_t bank[8] = {};
    Audio_ReadRom(LUMO_NOISE_BANK_ROM + 8, bank, sizeof bank);
    // The directory's place is stored relative to the start of the bank, in the big-endian word at
    // bank offset 12.
    const std::uint32_t directory = LUMO_NOISE_BANK_ROM + ReadBe32(bank + 4);
    std::memset(c.work, 0, LUMO_NOISE_DIRECTORY_BYTES);
    Audio_ReadRom(directory, c.work, LUMO_NOISE_DIRECTORY_BYTES);
    // Each entry's offset counts from the directory, so it becomes a ROM address here, once, and
    // LoadNoiseSample can use it directly.
    for (std::uint32_t k = 0; k < kNoiseEntries; ++k) {
        std::uint8_t* e = c.work + 8 * k;
        const std::uint32_t entry[2] = {ReadBe32(e) + directory, ReadBe32(e + 4)};
        std::memcpy(e, entry, sizeof entry);
    }
    c.R = rate / 2;
    // R = 16000 gives 65.536; the value drops below one only when R exceeds 1048576.
    c.applyStep = 1048576.0f / static_cast<float>(c.R);
    for (std::uint32_t r = kFirstRegister; r < kRegisterEnd; ++r) {
        // Marked as written so each channel looks at its registers on the first sample; no start
        // bit is set, so none begins to play.
        c.regs[r] = Register{0, 1};
    }
    c.dirty = 1 | 2 | kDirtyNoise;
    Reg(0x10).value = 0x08;
    Reg(0x14).value = 0x40;
    Reg(0x19).value = 0x40;
    Reg(0x1E).value = 0x40;
    Reg(0x23).value = 0x40;
    c.readIndex = 0;
    c.writeIndex = 0;
    c.queue[0].time = 0;
    c.rightVolume = 0;
    c.pulse[0] = PulseChannel{};
    c.pulse[1] = PulseChannel{};
    c.noise = NoiseChannel{};
    // The cleared record would say that sample 0 is loaded, and the first note using it would then
    // skip the load.
    c.noise.loaded = kNoSample;
}

int32_t LumoChip_Render(int16_t* out, int32_t count) {
    // Returning 0 means that nothing was put in out; it is not filled with zeros.
    if (out == nullptr || count <= 0 || LumoSound_IsRunning() == 0) {
        return 0;
    }
    Chip& c = sChip;
    // Pending writes land at the samples j where j has caught up with an accumulator that grows
    // by the apply step every sample: with a step of one or more (any rate up to 2 MHz) that is
    // only the first, and the rest of the call runs with the registers fixed.
    if (c.applyStep >= 1.0f) {
        ApplyPending(1);
        RenderStretch(out, count);
        return count;
    }
    float a = 0.0f;
    std::int32_t j = 0;
    while (j < count) {
        std::int32_t end = j + 1;
        ApplyPending(static_cast<std::uint32_t>(j) + 1);
        a += c.applyStep;
        while (end < count && static_cast<float>(end) < a) {
            a += c.applyStep;
            ++end;
        }
        RenderStretch(out + j, end - j);
        j = end;
    }
    return count;
}

// Only the low byte of the address counts, so 0xFF26 means 0x26. Addresses below 0x10 reach the
// shadow alone.
void LumoChip_WriteRegister(uint32_t reg, uint8_t value, uint16_t time) {
    Chip& c = sChip;
    const std::uint32_t address = reg & 0xFF;
    if (address >= kRegisterEnd) {
        return;
    }
    c.shadow[address] = value;
    if (address < kFirstRegister) {
        return;
    }
    // Every pending write lands at the next render's first sample, in order; when the ring is full
    // the oldest lands now, which keeps both the order and the final state.
    const std::int32_t next = (c.writeIndex + 1) % LUMO_CHIP_QUEUE_ENTRIES;
    if (next == c.readIndex) {
        Apply(c.queue[c.readIndex]);
        c.readIndex = (c.readIndex + 1) % LUMO_CHIP_QUEUE_ENTRIES;
    }
    c.queue[c.writeIndex] = QueuedWrite{&Reg(address), value, static_cast<std::uint16_t>(time + 1)};
    c.writeIndex = next;
    c.queue[next].time = 0;
}

// Shows a write as soon as it is made, even while it is queued, which lets a caller change some
// bits and keep the rest.
uint8_t LumoChip_ReadShadow(uint32_t reg) {
    const std::uint32_t address = reg & 0xFF;
    return address < kRegisterEnd ? sChip.shadow[address] : 0;
}

// A time of 0 empties the queue, since no stored time is smaller.
void LumoChip_ApplyWrites(uint16_t time) {
    ApplyPending(time);
}

// Returns the applied value with the chip's own changes, such as a used start bit or a status bit
// cleared when a note ended.
uint8_t LumoChip_ReadRegister(uint32_t reg) {
    const std::uint32_t address = reg & 0xFF;
    return address >= kFirstRegister && address < kRegisterEnd ? sChip.regs[address].value : 0;
}

} // extern "C"
