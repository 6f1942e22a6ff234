// The handheld's sound. Sections: tables and state; the register interpreter; the four channels,
// one output sample at a time; the write queue and the status the I/O side reads; the render of a
// buffer; output start, the per-retrace step and the menu's clips.
//
// Envelope, length and sweep steps are counted in output samples derived from the retrace rate, so
// the sound is close to the hardware's rather than cycle-exact.

#include "game/fragments/lumo_tower_emulator/LumoApu.h"

#include "game/core/Application.h"
#include "game/fragments/lumo_tower_emulator/LumoTowerData.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <emmintrin.h>

namespace {

// ---- Tables and state --------------------------------------------------------------------------

constexpr std::uint32_t kRateDivisor = LUMO_APU_RATE / 32;
constexpr std::uint32_t kPhaseWrap = 0x200000, kPhaseMask = kPhaseWrap - 1;
constexpr std::uint32_t kStartBufferFrames = 160;
constexpr std::uint32_t kBufferCount = 3;
constexpr std::uint32_t kSoundAreaBytes = kBufferCount * LUMO_APU_BUFFER_BYTES;
constexpr std::uint32_t kWaveStartCountdown = 320, kWaveRestartAt = 33;
constexpr std::uint32_t kNoiseRampSamples = 95;
constexpr std::uint32_t kNoiseLoopEnd = 16384, kNoiseTableBytes = 0x4000;
constexpr std::int32_t kMaxOutput = 0x7FFF;
// Frames rendered at a time.
constexpr std::uint32_t kRenderChunk = 1024;

constexpr std::uint8_t kVolumes[16] = {0, 1, 3, 6, 10, 14, 18, 21, 24, 26, 27, 28, 29, 30, 31, 32};
constexpr std::uint8_t kWaveLevels[4] = {0, 32, 16, 8};
// By NR43 bit 3: the 15-step width, then the 7-step one.
constexpr std::uint8_t kNoiseVolumes[2][16] = {
    {0, 6, 10, 14, 17, 22, 26, 29, 32, 34, 36, 38, 40, 43, 46, 50},
    {0, 6, 10, 14, 17, 22, 26, 29, 32, 34, 36, 38, 41, 44, 47, 52},
};
constexpr std::uint32_t kNoiseRates[8] = {131072, 65536, 32768, 21845, 16384, 13107, 10922, 9362};
// By width + 2 x shift.
constexpr std::uint16_t kNoiseLoopStarts[32] = {
    4384, 513,  4352, 3920, 2048, 1827, 2048, 2338, 2048, 2432, 4112, 2982, 2048, 2982, 2048, 2981,
    2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048,
};
// The phase steps (of 32) inside each duty.
constexpr std::uint32_t kDuties[4] = {0x000000F0u, 0x000000FFu, 0x0000FFFFu, 0xFFFFFF00u};
// Each a single run of steps, which the wide render relies on.
static_assert([] {
    for (const std::uint32_t duty : kDuties) {
        const std::uint32_t run = duty >> std::countr_zero(duty);
        if ((run & (run + 1)) != 0) {
            return false;
        }
    }
    return true;
}());

// Register numbers (address & 0xFF).
constexpr std::uint32_t kNr10 = 0x10, kNr11 = 0x11, kNr12 = 0x12, kNr13 = 0x13, kNr14 = 0x14;
constexpr std::uint32_t kNr21 = 0x16, kNr22 = 0x17, kNr23 = 0x18, kNr24 = 0x19;
constexpr std::uint32_t kNr30 = 0x1A, kNr31 = 0x1B, kNr32 = 0x1C, kNr33 = 0x1D, kNr34 = 0x1E;
constexpr std::uint32_t kNr41 = 0x20, kNr42 = 0x21, kNr43 = 0x22, kNr44 = 0x23;
constexpr std::uint32_t kNr50 = 0x24, kNr51 = 0x25, kNr52 = 0x26, kWaveFirst = 0x30, kWaveLast = 0x3F;
constexpr std::uint32_t kFirstRegister = 0x10, kLastRegister = 0x5F, kLastChannelRegister = 0x23;

struct Envelope {
    std::uint32_t index = 0;
    bool up = false;
    std::uint32_t period = 0;
    std::uint32_t counter = 0;
};

struct Length {
    std::uint32_t value = 0;
    std::uint32_t counter = 0;
    bool enabled = false;
};

struct Square {
    bool running = false;
    std::uint32_t duty = 0;
    std::uint32_t phase = 0;
    std::uint32_t step = 0;
    std::uint32_t frequency = 0;
    Length length;
    Envelope envelope;
    std::uint32_t volume = 0;
    std::uint32_t releaseLevel = 0;
    std::uint32_t releaseStep = 0;
    // Channel 1 only.
    std::uint32_t sweepInterval = 0;
    std::uint32_t sweepCounter = 0;
    std::uint32_t sweepShift = 0;
    bool sweepDown = false;
};

struct Wave {
    bool running = false;
    std::uint32_t phase = 0;
    std::uint32_t step = 0;
    std::uint32_t frequency = 0;
    Length length;
    std::uint32_t level = 0;
    // What the last sample sounded with: a trigger lets it fade out before the new note starts at
    // phase 0, and a stop lets it fall silent.
    std::uint32_t soundingLevel = 0;
    std::uint32_t soundingStep = 0;
    std::uint32_t startCountdown = 0;
    std::uint32_t oldLevel = 0;
    std::uint32_t oldStep = 0;
    std::uint32_t fadeCounter = 0;
    std::uint32_t releaseLevel = 0;
    std::uint32_t releaseStep = 0;
    std::uint32_t previous = 0;
};

struct Noise {
    bool running = false;
    std::uint32_t width = 0;
    std::uint32_t offset = 0;
    std::uint32_t position = 0;
    std::uint32_t step = 0;
    std::uint32_t targetStep = 0;
    std::uint32_t glide = 1;
    std::uint32_t loopStart = kNoiseLoopStarts[0];
    Length length;
    Envelope envelope;
    std::uint32_t volume = 0;
    std::uint32_t current = 0;
    std::uint32_t rampCounter = 0;
};

struct Synth {
    std::uint8_t regs[kLastRegister - kFirstRegister + 1] = {};
    std::uint8_t wave[32] = {};
    Square squares[2];
    Wave waveChannel;
    Noise noise;
    const std::uint8_t* noiseTables = nullptr;
    // Frames per second, processor time stamps per frame, samples per frame.
    std::uint32_t fps = 60;
    std::uint32_t cyclesPerFrame = 17784;
    std::uint32_t samplesPerFrame = 800;
};

struct Clip {
    const std::int8_t* data = nullptr;
    std::uint32_t size = 0;
    std::uint32_t position = 0;
};

// NR50 and NR51 from a frame of a stretch on.
struct MixerSetting {
    std::uint32_t from;
    std::uint8_t nr50;
    std::uint8_t nr51;
};

// A stretch of a square's quiet run that a write of its period ended: the frame it ends at and the
// step it sounded with.
struct SquareStretch {
    std::uint32_t end;
    std::uint32_t step;
};
constexpr std::uint32_t kMaxStretches = 256;

struct Apu {
    Synth synth;
    // The write queue: a ring of messages, the oldest at `head`. The threads that post and render
    // run one at a time, so it needs no lock.
    std::uint32_t queue[LUMO_APU_QUEUE_ENTRIES] = {};
    std::uint32_t head = 0;
    std::uint32_t queued = 0;
    bool started = false;
    // The registers as the program reads them: every posted write counted, rendered or not.
    std::uint8_t posted[kLastRegister - kFirstRegister + 1] = {};
    std::uint16_t newestStamp = 0;
    std::uint8_t pending[4] = {};
    // The writes of one render, drained from the queue.
    std::uint32_t drained[LUMO_APU_QUEUE_ENTRIES] = {};
    // Each channel's samples of a stretch of the render, for the mixer.
    std::uint16_t channelSamples[4][kRenderChunk] = {};
    MixerSetting mixerSettings[LUMO_APU_QUEUE_ENTRIES + 1] = {};
    // Each square's stretches not rendered yet.
    SquareStretch stretches[2][kMaxStretches] = {};

    std::int32_t grantedRate = 0;
    std::uint8_t* buffers[kBufferCount] = {};
    std::uint32_t sizes[kBufferCount] = {};
    std::uint32_t current = 0;
    std::uint32_t nominal = 800;
    std::uint8_t lastFrame[4] = {};

    const std::int8_t* clips[LUMO_APU_CLIP_COUNT] = {};
    std::uint32_t clipSizes[LUMO_APU_CLIP_COUNT] = {};
    bool clipMode = false;
    std::uint32_t queuedClip = 0;
    Clip voices[2];
};

Apu gApu;
alignas(16) std::uint8_t gSoundArea[kSoundAreaBytes];

std::uint8_t& Reg(Synth& synth, std::uint32_t reg) {
    return synth.regs[reg - kFirstRegister];
}

void SetFrameConstants(Synth& synth, std::uint32_t tvType) {
    synth.fps = tvType == 0 ? 50 : 60;
    synth.cyclesPerFrame = tvType == 0 ? 21067 : 17784;
    synth.samplesPerFrame = LUMO_APU_RATE / synth.fps;
}

// ---- The register interpreter ------------------------------------------------------------------

// 16.16 phase steps per output sample (32 phase steps a period).
std::uint32_t SquareStep(std::uint32_t frequency) {
    return static_cast<std::uint32_t>((std::uint64_t{131072} << 16) / ((2048 - frequency) * kRateDivisor));
}

std::uint32_t WaveStep(std::uint32_t frequency) {
    if (frequency == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>((std::uint64_t{65536} << 16) / ((2048 - frequency) * kRateDivisor));
}

void StopSquare(Square& square) {
    if (square.running) {
        square.running = false;
        square.releaseLevel = square.volume;
        square.releaseStep = square.step;
    }
}

void StopWave(Wave& wave) {
    if (wave.running) {
        wave.running = false;
        wave.releaseLevel = wave.soundingLevel;
        wave.releaseStep = wave.soundingStep;
        wave.startCountdown = 0;
    }
}

void StopNoise(Noise& noise) {
    // The ramped volume carries the stopped channel's tail down to silence.
    noise.running = false;
}

void StartEnvelope(Envelope& envelope, std::uint8_t nrx2, std::uint32_t samplesPerFrame) {
    envelope.index = nrx2 >> 4;
    envelope.up = (nrx2 & 0x08) != 0;
    envelope.period = samplesPerFrame * (nrx2 & 7u);
    envelope.counter = 0;
}

void TriggerSquare(Synth& synth, std::uint32_t channel) {
    Square& square = synth.squares[channel];
    const std::uint8_t nrx2 = Reg(synth, channel == 0 ? kNr12 : kNr22);
    square.length.counter = synth.samplesPerFrame / 4 * square.length.value;
    StartEnvelope(square.envelope, nrx2, synth.samplesPerFrame);
    square.volume = kVolumes[square.envelope.index];
    square.running = (Reg(synth, kNr52) & 0x80) != 0;
    square.releaseLevel = 0;
    square.sweepCounter = 0;
    if (channel == 1) {
        square.phase = 0;
    }
}

void TriggerWave(Synth& synth) {
    Wave& wave = synth.waveChannel;
    wave.length.counter = synth.samplesPerFrame / 4 * wave.length.value;
    // Whatever sounds now (a note, the fade of the one before or a tail) is what fades out.
    wave.oldLevel = wave.soundingLevel;
    wave.oldStep = wave.soundingStep;
    wave.startCountdown = kWaveStartCountdown;
    wave.fadeCounter = 0;
    wave.releaseLevel = 0;
    wave.running = (Reg(synth, kNr52) & 0x80) != 0 && (Reg(synth, kNr30) & 0x80) != 0;
}

void SetNoiseShape(Synth& synth, std::uint8_t value) {
    Noise& noise = synth.noise;
    const std::uint32_t shift = value >> 4, width = (value >> 3) & 1;
    noise.width = width;
    noise.offset = width * 0x40000 + shift * kNoiseTableBytes;
    noise.loopStart = kNoiseLoopStarts[width + 2 * shift];
    const std::uint32_t target = kNoiseRates[value & 7] / 2;
    noise.targetStep = target;
    if (noise.running) {
        const std::uint32_t distance = target > noise.step ? target - noise.step : noise.step - target;
        noise.glide = std::max<std::uint32_t>(distance / 128, 1);
    } else {
        noise.step = target;
    }
}

void TriggerNoise(Synth& synth) {
    Noise& noise = synth.noise;
    noise.length.counter = synth.samplesPerFrame / 4 * noise.length.value;
    if (!noise.running) {
        noise.position = 0;
    }
    StartEnvelope(noise.envelope, Reg(synth, kNr42), synth.samplesPerFrame);
    noise.volume = kNoiseVolumes[noise.width][noise.envelope.index];
    noise.current = noise.running ? std::max(noise.current, noise.volume) : noise.volume;
    noise.running = (Reg(synth, kNr52) & 0x80) != 0;
}

// Applies a stored value's meaning.
void Decode(Synth& synth, std::uint32_t reg, std::uint8_t value) {
    Square& square = synth.squares[reg >= kNr21 ? 1 : 0];
    switch (reg) {
    case kNr10:
        square.sweepInterval = synth.samplesPerFrame / 4 * ((value >> 4) & 7u) * 2;
        square.sweepDown = (value & 0x08) != 0;
        square.sweepShift = value & 7u;
        square.sweepCounter = 0;
        break;
    case kNr11:
    case kNr21:
        square.duty = value >> 6;
        square.length.value = 64 - (value & 0x3Fu);
        break;
    case kNr12:
    case kNr22:
        if (value < 8) {
            StopSquare(square);
        }
        break;
    case kNr13:
    case kNr23:
        square.frequency = (square.frequency & 0x700) | value;
        square.step = SquareStep(square.frequency);
        break;
    case kNr14:
    case kNr24:
        square.length.enabled = (value & 0x40) != 0;
        square.frequency = (square.frequency & 0xFF) | (value & 7u) << 8;
        square.step = SquareStep(square.frequency);
        if (value & 0x80) {
            TriggerSquare(synth, reg == kNr24 ? 1 : 0);
        }
        break;
    case kNr30:
        if ((value & 0x80) == 0) {
            StopWave(synth.waveChannel);
        }
        break;
    case kNr31:
        synth.waveChannel.length.value = 256u - value;
        break;
    case kNr32:
        synth.waveChannel.level = kWaveLevels[(value >> 5) & 3];
        break;
    case kNr33:
        synth.waveChannel.frequency = (synth.waveChannel.frequency & 0x700) | value;
        break;
    case kNr34: {
        Wave& wave = synth.waveChannel;
        wave.frequency = (wave.frequency & 0xFF) | (value & 7u) << 8;
        wave.step = WaveStep(wave.frequency);
        wave.length.enabled = (value & 0x40) != 0;
        if (value & 0x80) {
            TriggerWave(synth);
        }
        break;
    }
    case kNr41:
        synth.noise.length.value = 64 - (value & 0x3Fu);
        break;
    case kNr42:
        if (value < 8) {
            StopNoise(synth.noise);
        }
        break;
    case kNr43:
        SetNoiseShape(synth, value);
        break;
    case kNr44:
        synth.noise.length.enabled = (value & 0x40) != 0;
        if (value & 0x80) {
            TriggerNoise(synth);
        }
        break;
    default:
        if (reg >= kWaveFirst && reg <= kWaveLast) {
            synth.wave[(reg - kWaveFirst) * 2] = value >> 4;
            synth.wave[(reg - kWaveFirst) * 2 + 1] = value & 0x0F;
        }
        break;
    }
}

// The register file's own rule, for the sound's image and the program's view alike: while the
// sound is off its channel registers ignore writes, and switching it off clears them. False when
// the write is ignored.
bool StoreRegister(std::uint8_t* regs, std::uint32_t reg, std::uint8_t value) {
    if (reg < kFirstRegister || reg > kLastRegister) {
        return false;
    }
    if ((regs[kNr52 - kFirstRegister] & 0x80) == 0 && reg <= kLastChannelRegister) {
        return false;
    }
    regs[reg - kFirstRegister] = value;
    if (reg == kNr52 && (value & 0x80) == 0) {
        std::memset(regs, 0, kLastChannelRegister - kFirstRegister + 1);
    }
    return true;
}

void WriteRegister(Synth& synth, std::uint32_t reg, std::uint8_t value) {
    if (!StoreRegister(synth.regs, reg, value)) {
        return;
    }
    if (reg != kNr52 || (value & 0x80) != 0) {
        Decode(synth, reg, value);
        return;
    }
    for (std::uint32_t cleared = kLastChannelRegister; cleared >= kFirstRegister; --cleared) {
        Decode(synth, cleared, 0);
    }
    StopSquare(synth.squares[0]);
    StopSquare(synth.squares[1]);
    StopWave(synth.waveChannel);
    StopNoise(synth.noise);
}

// Tails cut, phases back to the start.
void Silence(Synth& synth) {
    for (Square& square : synth.squares) {
        square.phase = 0;
        square.releaseLevel = 0;
    }
    synth.waveChannel.phase = 0;
    synth.waveChannel.releaseLevel = 0;
    synth.waveChannel.soundingLevel = 0;
    synth.waveChannel.previous = 0;
    synth.noise.position = 0;
    synth.noise.current = 0;
}

// ---- The channels, one output sample at a time -------------------------------------------------

// One envelope period passed: the index moves by one; false when it reached 0 going down.
bool StepEnvelope(Envelope& envelope) {
    if (envelope.period == 0 || ++envelope.counter < envelope.period) {
        return true;
    }
    envelope.counter = 0;
    if (envelope.up) {
        envelope.index = std::min<std::uint32_t>(envelope.index + 1, 15);
        return true;
    }
    if (envelope.index > 0) {
        --envelope.index;
    }
    return envelope.index != 0;
}

// False when an enabled length ran out.
bool StepLength(Length& length) {
    if (!length.enabled) {
        return true;
    }
    if (length.counter > 0) {
        --length.counter;
    }
    return length.counter != 0;
}

void StepSweep(Square& square) {
    if (square.sweepInterval == 0 || ++square.sweepCounter < square.sweepInterval) {
        return;
    }
    square.sweepCounter = 0;
    const std::int32_t frequency = static_cast<std::int32_t>(square.frequency);
    const std::int32_t change = frequency >> square.sweepShift;
    const std::int32_t next = square.sweepDown ? frequency - change - 1 : frequency + change;
    if (next <= 0) {
        StopSquare(square);
        return;
    }
    square.frequency = static_cast<std::uint32_t>(std::min(next, 2047));
    square.step = SquareStep(square.frequency);
    if (next >= 2048) {
        StopSquare(square);
    }
}

std::uint32_t SampleSquare(Square& square, bool sweeps) {
    std::uint32_t level = 0, step = 0;
    if (square.running) {
        level = square.volume;
        step = square.step;
    } else if (square.releaseLevel != 0) {
        level = square.releaseLevel--;
        step = square.releaseStep;
    } else {
        return 0;
    }
    const std::uint32_t output = ((kDuties[square.duty] >> (square.phase >> 16)) & 1) != 0 ? level * 127 : 0;
    square.phase = (square.phase + step) & kPhaseMask;
    if (square.running) {
        if (!StepEnvelope(square.envelope)) {
            StopSquare(square);
        }
        square.volume = kVolumes[square.envelope.index];
        if (!StepLength(square.length)) {
            StopSquare(square);
        }
        if (sweeps && square.running) {
            StepSweep(square);
        }
    }
    return output;
}

std::uint32_t SampleWave(Wave& wave, const std::uint8_t* samples) {
    std::uint32_t level = 0, step = 0;
    if (wave.running) {
        level = wave.level;
        step = wave.step;
        if (wave.startCountdown != 0) {
            --wave.startCountdown;
            if (wave.startCountdown > kWaveRestartAt && wave.oldLevel != 0) {
                level = wave.oldLevel;
                step = wave.oldStep;
                if ((++wave.fadeCounter & 7) == 0) {
                    --wave.oldLevel;
                }
            } else {
                wave.startCountdown = 0;
                wave.phase = 0;
            }
        }
        if (!StepLength(wave.length)) {
            StopWave(wave);
        }
    } else if (wave.releaseLevel != 0) {
        level = wave.releaseLevel--;
        step = wave.releaseStep;
    }
    wave.soundingLevel = level;
    wave.soundingStep = step;
    const std::uint32_t sample = samples[wave.phase >> 16];
    const std::uint32_t output = (level * ((sample * 8) & 0xFF) + wave.previous) / 2;
    wave.previous = output;
    wave.phase = (wave.phase + step) & kPhaseMask;
    return output;
}

std::uint32_t SampleNoise(Noise& noise, const std::uint8_t* tables) {
    const std::uint32_t target = noise.running ? noise.volume : 0;
    if (++noise.rampCounter >= kNoiseRampSamples) {
        noise.rampCounter = 0;
        if (noise.current < target) {
            ++noise.current;
        } else if (noise.current > target) {
            --noise.current;
        }
    }
    if (noise.current == 0 && !noise.running) {
        return 0;
    }
    std::uint32_t output = 0;
    if (tables != nullptr) {
        const std::uint32_t sample = tables[noise.offset + (noise.position >> 16)];
        output = noise.current * ((2 * sample) & 0xFF);
    }
    noise.position += noise.step;
    if ((noise.position >> 16) >= kNoiseLoopEnd) {
        noise.position -= (kNoiseLoopEnd - noise.loopStart) << 16;
    }
    if (noise.step < noise.targetStep) {
        noise.step = std::min(noise.step + noise.glide, noise.targetStep);
    } else if (noise.step > noise.targetStep) {
        noise.step = noise.step - std::min(noise.glide, noise.step - noise.targetStep);
    }
    if (noise.running) {
        if (!StepEnvelope(noise.envelope)) {
            StopNoise(noise);
        }
        noise.volume = kNoiseVolumes[noise.width][noise.envelope.index];
        if (!StepLength(noise.length)) {
            StopNoise(noise);
        }
    }
    return output;
}

// ---- Runs of samples --------------------------------------------------------------------------
//
// A channel's samples depend only on its own state and registers, so each channel is rendered on
// its own from one of its writes to the next, and the mixer goes over the four afterwards. Inside
// such a stretch, samples where no envelope, length, sweep, fade or glide step falls (a quiet run)
// only move the phase; the others go through the one-sample code above.

constexpr std::uint32_t kNoQuietEnd = 0xFFFFFFFFu;

// Samples before the one where a counter that steps up towards `period` reaches it.
std::uint32_t QuietBeforeCount(std::uint32_t counter, std::uint32_t period) {
    return counter + 1 < period ? period - counter - 1 : 0;
}

std::uint32_t QuietEnvelope(const Envelope& envelope) {
    return envelope.period == 0 ? kNoQuietEnd : QuietBeforeCount(envelope.counter, envelope.period);
}

std::uint32_t QuietLength(const Length& length) {
    if (!length.enabled) {
        return kNoQuietEnd;
    }
    return length.counter > 0 ? length.counter - 1 : 0;
}

// The counters after q quiet samples.
void PassQuiet(Envelope& envelope, Length& length, std::uint32_t q) {
    if (envelope.period != 0) {
        envelope.counter += q;
    }
    if (length.enabled) {
        length.counter -= q;
    }
}

// The samples before the square's next envelope, length or sweep step; 0 when the next sample is
// not a quiet one.
std::uint32_t QuietSquare(const Square& square, bool sweeps) {
    if (!square.running || square.volume != kVolumes[square.envelope.index]) {
        return 0;
    }
    return std::min({QuietEnvelope(square.envelope), QuietLength(square.length),
                     sweeps && square.sweepInterval != 0
                         ? QuietBeforeCount(square.sweepCounter, square.sweepInterval)
                         : kNoQuietEnd});
}

// The counters after q quiet samples.
void PassQuietSquare(Square& square, bool sweeps, std::uint32_t q) {
    PassQuiet(square.envelope, square.length, q);
    if (sweeps && square.sweepInterval != 0) {
        square.sweepCounter += q;
    }
}

// q quiet samples of a square at level `high` from `phase` on; returns the phase after them.
std::uint32_t SquareQuietRun(std::uint32_t high, std::uint32_t duty, std::uint32_t step, std::uint32_t phase,
                             std::uint16_t* out, std::uint32_t q) {
    std::uint32_t k = 0;
    if (q >= 4) {
        // Four samples at a time: each duty is one run of phase steps, so a sample is high when
        // its step lies in that run.
        const __m128i before = _mm_set1_epi32(std::countr_zero(duty) - 1);
        const __m128i end = _mm_set1_epi32(32 - std::countl_zero(duty));
        const __m128i level = _mm_set1_epi32(static_cast<std::int32_t>(high));
        const __m128i mask = _mm_set1_epi32(static_cast<std::int32_t>(kPhaseMask));
        const __m128i advance = _mm_set1_epi32(static_cast<std::int32_t>(step * 4));
        __m128i phases = _mm_and_si128(_mm_setr_epi32(static_cast<std::int32_t>(phase),
                                                      static_cast<std::int32_t>(phase + step),
                                                      static_cast<std::int32_t>(phase + step * 2),
                                                      static_cast<std::int32_t>(phase + step * 3)),
                                       mask);
        for (; k + 4 <= q; k += 4) {
            const __m128i steps = _mm_srli_epi32(phases, 16);
            const __m128i in = _mm_and_si128(_mm_cmpgt_epi32(steps, before), _mm_cmplt_epi32(steps, end));
            const __m128i four = _mm_and_si128(in, level);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packs_epi32(four, four));
            phases = _mm_and_si128(_mm_add_epi32(phases, advance), mask);
        }
        phase = static_cast<std::uint32_t>(_mm_cvtsi128_si32(phases));
    }
    for (; k < q; ++k) {
        out[k] = static_cast<std::uint16_t>(((duty >> (phase >> 16)) & 1) != 0 ? high : 0);
        phase = (phase + step) & kPhaseMask;
    }
    return phase;
}

void RenderSquare(Square& square, bool sweeps, std::uint16_t* out, std::uint32_t count) {
    std::uint32_t i = 0;
    while (i < count) {
        if (!square.running && square.releaseLevel == 0) {
            std::fill(out + i, out + count, std::uint16_t{0});
            return;
        }
        const std::uint32_t q = std::min(count - i, QuietSquare(square, sweeps));
        if (q == 0) {
            out[i++] = static_cast<std::uint16_t>(SampleSquare(square, sweeps));
            continue;
        }
        square.phase =
            SquareQuietRun(square.volume * 127, kDuties[square.duty], square.step, square.phase, out + i, q);
        PassQuietSquare(square, sweeps, q);
        i += q;
    }
}

void RenderWave(Wave& wave, const std::uint8_t* samples, std::uint16_t* out, std::uint32_t count) {
    std::uint32_t i = 0;
    while (i < count) {
        if (!wave.running && wave.releaseLevel == 0 && wave.previous == 0) {
            // Silent and settled: only the sounding level and step are set, to nothing.
            wave.soundingLevel = 0;
            wave.soundingStep = 0;
            std::fill(out + i, out + count, std::uint16_t{0});
            return;
        }
        std::uint32_t q = 0;
        if (wave.running && wave.startCountdown == 0) {
            q = std::min(count - i, QuietLength(wave.length));
        }
        if (q == 0) {
            out[i++] = static_cast<std::uint16_t>(SampleWave(wave, samples));
            continue;
        }
        const std::uint32_t level = wave.level, step = wave.step;
        std::uint32_t phase = wave.phase, previous = wave.previous;
        std::uint32_t k = 0;
        if (q >= 32) {
            // Four samples at a time. Halvings with their floors compose (floor((a + floor(y / 2^m))
            // / 2) is floor((2^m a + y) / 2^(m + 1))), so with the four phase steps' values a0..a3
            // the k-th sample is (a0 + 2 a1 + .. + 2^k ak + previous) / 2^(k + 1), and only the
            // last one waits for the one before. The phase wraps by its mask at the end, which the
            // 32-bit sums respect as 2^21 divides 2^32.
            std::uint32_t values[32];
            for (std::uint32_t j = 0; j < 32; ++j) {
                values[j] = level * ((samples[j] * 8) & 0xFF);
            }
            for (; k + 4 <= q; k += 4) {
                const std::uint32_t a0 = values[(phase >> 16) & 31];
                const std::uint32_t a1 = values[((phase + step) >> 16) & 31];
                const std::uint32_t a2 = values[((phase + step * 2) >> 16) & 31];
                const std::uint32_t a3 = values[((phase + step * 3) >> 16) & 31];
                phase += step * 4;
                const std::uint32_t w1 = a0 + 2 * a1, w2 = w1 + 4 * a2, w3 = w2 + 8 * a3;
                out[i + k] = static_cast<std::uint16_t>((a0 + previous) >> 1);
                out[i + k + 1] = static_cast<std::uint16_t>((w1 + previous) >> 2);
                out[i + k + 2] = static_cast<std::uint16_t>((w2 + previous) >> 3);
                previous = (w3 + previous) >> 4;
                out[i + k + 3] = static_cast<std::uint16_t>(previous);
            }
            phase &= kPhaseMask;
        }
        for (; k < q; ++k) {
            previous = (level * ((samples[phase >> 16] * 8) & 0xFF) + previous) / 2;
            out[i + k] = static_cast<std::uint16_t>(previous);
            phase = (phase + step) & kPhaseMask;
        }
        wave.phase = phase;
        wave.previous = previous;
        wave.soundingLevel = level;
        wave.soundingStep = step;
        if (wave.length.enabled) {
            wave.length.counter -= q;
        }
        i += q;
    }
}

void RenderNoise(Noise& noise, const std::uint8_t* tables, std::uint16_t* out, std::uint32_t count) {
    std::uint32_t i = 0;
    while (i < count) {
        if (!noise.running && noise.current == 0) {
            // Only the ramp's counter goes on.
            noise.rampCounter = (noise.rampCounter + (count - i)) % kNoiseRampSamples;
            std::fill(out + i, out + count, std::uint16_t{0});
            return;
        }
        const std::uint32_t target = noise.running ? noise.volume : 0;
        std::uint32_t q = 0;
        if (noise.step == noise.targetStep && noise.rampCounter < kNoiseRampSamples &&
            (!noise.running || noise.volume == kNoiseVolumes[noise.width][noise.envelope.index])) {
            q = count - i;
            if (noise.current != target) {
                q = std::min(q, kNoiseRampSamples - 1 - noise.rampCounter);
            }
            if (noise.running) {
                q = std::min({q, QuietEnvelope(noise.envelope), QuietLength(noise.length)});
            }
        }
        if (q == 0) {
            out[i++] = static_cast<std::uint16_t>(SampleNoise(noise, tables));
            continue;
        }
        const std::uint32_t current = noise.current, step = noise.step, offset = noise.offset;
        const std::uint32_t wrap = (kNoiseLoopEnd - noise.loopStart) << 16;
        std::uint32_t position = noise.position;
        // Between two returns to the loop's start the position only adds its step, so each such
        // piece goes without the end test; the piece's last sample is the one whose step reaches
        // the end (a step never spans more than the loop).
        constexpr std::uint32_t kEnd = kNoiseLoopEnd << 16;
        for (std::uint32_t k = 0; k < q;) {
            const std::uint32_t reach = position >= kEnd ? 1
                                        : step == 0      ? q - k
                                                         : (kEnd - position + step - 1) / step;
            const std::uint32_t n = std::min(q - k, reach);
            if (tables == nullptr) {
                std::fill(out + i + k, out + i + k + n, std::uint16_t{0});
                position += n * step;
            } else {
                const std::uint8_t* table = tables + offset;
                std::uint16_t* into = out + i + k;
                for (std::uint32_t j = 0; j < n; ++j) {
                    into[j] = static_cast<std::uint16_t>(current * ((2 * table[position >> 16]) & 0xFF));
                    position += step;
                }
            }
            if (position >= kEnd) {
                position -= wrap;
            }
            k += n;
        }
        noise.position = position;
        noise.rampCounter = (noise.rampCounter + q) % kNoiseRampSamples;
        if (noise.running) {
            PassQuiet(noise.envelope, noise.length, q);
        }
        i += q;
    }
}

// value / divisor for the mixer's sums (below 2^16) and divisors 1..8, by a multiplication.
constexpr std::uint64_t kReciprocals[9] = {0,          0x100000000, 0x80000000, 0x55555556, 0x40000000,
                                           0x33333334, 0x2AAAAAAB,  0x24924925, 0x20000000};

constexpr std::uint32_t Divide(std::uint32_t value, std::uint32_t divisor) {
    return static_cast<std::uint32_t>((value * kReciprocals[divisor]) >> 32);
}
static_assert(Divide(65535, 3) == 21845 && Divide(65534, 7) == 9362 && Divide(34, 5) == 6);

void PutFrame(std::uint8_t* out, std::int32_t left, std::int32_t right) {
    const std::int16_t frame[2] = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(right)};
    std::memcpy(out, frame, sizeof frame);
}

// The channels' masks of one side's enabled bits (NR51's nibble): all ones for an enabled channel.
struct SideMasks {
    std::uint32_t of[4];

    explicit SideMasks(std::uint32_t enabled) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            of[c] = ((enabled >> c) & 1) != 0 ? ~0u : 0u;
        }
    }
};

// One side of a frame: the enabled channels' sum over the NR50 divisor, at most 0x7FFF.
std::int16_t MixSample(const std::uint16_t (*channels)[kRenderChunk], const SideMasks& masks,
                       std::uint64_t reciprocal, std::uint32_t i) {
    const std::uint32_t sum = (channels[0][i] & masks.of[0]) + (channels[1][i] & masks.of[1]) +
                              (channels[2][i] & masks.of[2]) + (channels[3][i] & masks.of[3]);
    const auto value = static_cast<std::uint32_t>((sum * reciprocal) >> 32);
    return static_cast<std::int16_t>(std::min<std::uint32_t>(value, kMaxOutput));
}

// The loudest sample of each channel: a square's level times 127, the wave's level times its
// largest step (a nibble times 8; the smoothing only averages), the noise's level times 254.
constexpr std::uint32_t kLoudestSquare = std::ranges::max(kVolumes) * 127u;
constexpr std::uint32_t kLoudestWave = std::ranges::max(kWaveLevels) * 15u * 8u;
constexpr std::uint32_t kLoudestNoise =
    std::max(std::ranges::max(kNoiseVolumes[0]), std::ranges::max(kNoiseVolumes[1])) * 254u;
// So a side's sum fits 15 bits: the mixer works on eight frames of 16-bit lanes at once, and its
// quotients never reach the 0x7FFF limit.
static_assert(2 * kLoudestSquare + kLoudestWave + kLoudestNoise < 0x8000);

// sum / divisor for sums below 2^15 as the high half of 2 x sum times `factor`, shifted right by
// `shift`. The factor is 2^(15 + shift) / divisor rounded up, by an excess e (factor x divisor -
// 2^(15 + shift)) of at most 2^shift: a sum's error sum x e / (divisor x 2^(15 + shift)) then stays
// below 1 / divisor, too little to carry the true quotient's fraction (at most (divisor - 1) /
// divisor) up to the next whole number.
struct WideDivisor {
    std::uint16_t factor;
    std::uint8_t shift;
};
constexpr WideDivisor kWideDivisors[9] = {{0, 0},     {32768, 0}, {32768, 1}, {43691, 2}, {32768, 2},
                                          {52429, 3}, {43691, 3}, {37450, 3}, {32768, 3}};
static_assert([] {
    for (std::uint32_t d = 1; d <= 8; ++d) {
        const std::uint32_t exact = 1u << (15 + kWideDivisors[d].shift);
        const std::uint32_t product = kWideDivisors[d].factor * d;
        if (product < exact || product - exact > (1u << kWideDivisors[d].shift)) {
            return false;
        }
        for (const std::uint32_t sum :
             {0u, 1u, d - 1, d, 0x7FFFu - 0x7FFFu % d - 1, 0x7FFFu - 0x7FFFu % d, 0x7FFFu}) {
            if (((2 * sum * kWideDivisors[d].factor) >> 16 >> kWideDivisors[d].shift) != sum / d) {
                return false;
            }
        }
    }
    return true;
}());

// The four channels' samples of frames from..to-1 mixed with one setting of NR50 and NR51, into
// `out` (stereo 16-bit frames, left first): eight frames at a time, both sides from the same loads,
// the rest one by one.
void Mix(const std::uint16_t (*channels)[kRenderChunk], std::uint8_t nr50, std::uint8_t nr51,
         std::uint32_t from, std::uint32_t to, std::uint8_t* out) {
    const SideMasks masks[2] = {SideMasks(nr51 >> 4), SideMasks(nr51 & 0x0Fu)};
    const std::uint32_t divisors[2] = {8 - ((nr50 >> 4) & 7u), 8 - (nr50 & 7u)};
    std::uint32_t i = from;
    if (i + 8 <= to) {
        __m128i on[2][4], factor[2], shift[2];
        for (std::uint32_t side = 0; side < 2; ++side) {
            for (std::uint32_t c = 0; c < 4; ++c) {
                on[side][c] = _mm_set1_epi16(static_cast<std::int16_t>(masks[side].of[c]));
            }
            factor[side] = _mm_set1_epi16(static_cast<std::int16_t>(kWideDivisors[divisors[side]].factor));
            shift[side] = _mm_cvtsi32_si128(kWideDivisors[divisors[side]].shift);
        }
        for (; i + 8 <= to; i += 8) {
            __m128i samples[4];
            for (std::uint32_t c = 0; c < 4; ++c) {
                samples[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(channels[c] + i));
            }
            __m128i sides[2];
            for (std::uint32_t side = 0; side < 2; ++side) {
                const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(samples[0], on[side][0]),
                                                                _mm_and_si128(samples[1], on[side][1])),
                                                  _mm_add_epi16(_mm_and_si128(samples[2], on[side][2]),
                                                                _mm_and_si128(samples[3], on[side][3])));
                sides[side] =
                    _mm_srl_epi16(_mm_mulhi_epu16(_mm_add_epi16(sum, sum), factor[side]), shift[side]);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), _mm_unpacklo_epi16(sides[0], sides[1]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4 + 16),
                             _mm_unpackhi_epi16(sides[0], sides[1]));
        }
    }
    for (; i < to; ++i) {
        PutFrame(out + i * 4, MixSample(channels, masks[0], kReciprocals[divisors[0]], i),
                 MixSample(channels, masks[1], kReciprocals[divisors[1]], i));
    }
}

// ---- The write queue -----------------------------------------------------------------------------

constexpr std::uint32_t Stamp(std::uint32_t message) {
    return message & 0xFFFF;
}

void Apply(Synth& synth, std::uint32_t message) {
    WriteRegister(synth, message >> 24, static_cast<std::uint8_t>(message >> 16));
}

// One retrace's writes. A stamp below its predecessor starts a later retrace's writes: they wait
// for the next render unless the first stamp drained is past the newest posted one (the queue then
// held an older retrace's leftovers, and both go now); after one such wrap the next always waits.
std::uint32_t Drain(Apu& apu) {
    std::uint32_t count = 0, first = 0, previous = 0;
    while (count < LUMO_APU_QUEUE_ENTRIES && apu.queued != 0) {
        const std::uint32_t entry = apu.queue[apu.head];
        const std::uint32_t stamp = Stamp(entry);
        if (count == 0) {
            first = stamp;
        } else if (stamp < previous && first < apu.newestStamp) {
            break;
        } else if (stamp < previous) {
            first = 0;
        }
        apu.head = (apu.head + 1) % LUMO_APU_QUEUE_ENTRIES;
        --apu.queued;
        apu.drained[count++] = entry;
        previous = stamp;
    }
    return count;
}

// ---- The render of a buffer ----------------------------------------------------------------------

// Which channels a register's write changes: bits 0-3 the channels, bit 4 the mixer.
constexpr std::uint32_t kMixer = 0x10, kEveryChannel = 0x0F;

std::uint32_t Touches(std::uint32_t reg) {
    if (reg >= kNr10 && reg <= kNr14) {
        return 0x01;
    }
    if (reg >= kNr21 && reg <= kNr24) {
        return 0x02;
    }
    if ((reg >= kNr30 && reg <= kNr34) || (reg >= kWaveFirst && reg <= kWaveLast)) {
        return 0x04;
    }
    if (reg >= kNr41 && reg <= kNr44) {
        return 0x08;
    }
    if (reg == kNr50 || reg == kNr51) {
        return kMixer;
    }
    return reg == kNr52 ? kEveryChannel : 0;
}

// A write that changes only a square's period: NR13/NR23, or NR14/NR24 that neither triggers the
// note nor changes the length's enable.
bool ChangesOnlyThePeriod(const Synth& synth, std::uint32_t reg, std::uint8_t value) {
    if (reg == kNr13 || reg == kNr23) {
        return true;
    }
    if (reg == kNr14 || reg == kNr24) {
        return (value & 0x80) == 0 &&
               ((value & 0x40) != 0) == synth.squares[reg == kNr24 ? 1 : 0].length.enabled;
    }
    return false;
}

// Frames start.. start + frames - 1 of a render whose frame i ends at (i + 1) x advance (in 16.16
// time stamps) and takes the writes due by then, in order. Each channel runs on to the frame where
// one of its writes lands; the mixer's settings are noted where they change and applied last.
//
// A write of a square's period inside the square's quiet run does not end that run: the stretch
// before it is noted with the step it sounds with, and the whole run is rendered in one go when
// another write of the channel, or the chunk's end, needs its samples. Nothing but the phase moves
// inside such a run, so this gives the samples a render up to each write would.
void RenderChunk(Apu& apu, std::uint64_t advance, std::uint32_t start, std::uint32_t frames,
                 std::uint32_t count, std::uint32_t& next, std::uint8_t* out) {
    Synth& synth = apu.synth;
    std::uint16_t(*samples)[kRenderChunk] = apu.channelSamples;
    std::uint32_t done[4] = {};
    // Each square's noted stretches, and the last frame its quiet run from done[c] reaches.
    std::uint32_t stretchCount[2] = {}, quietUntil[2] = {};
    auto renderStretches = [&](std::uint32_t c) {
        Square& square = synth.squares[c];
        const std::uint32_t high = square.volume * 127, duty = kDuties[square.duty];
        // Stretches are short (a write every few samples), so each sample is a look-up of its
        // phase step's level; the phase wraps by its mask at the end, which the 32-bit sums
        // respect as 2^21 divides 2^32.
        std::uint16_t levels[32];
        for (std::uint32_t k = 0; k < 32; ++k) {
            levels[k] = static_cast<std::uint16_t>(((duty >> k) & 1) != 0 ? high : 0);
        }
        std::uint16_t* into = samples[c];
        std::uint32_t phase = square.phase, from = done[c];
        for (std::uint32_t k = 0; k < stretchCount[c]; ++k) {
            const SquareStretch& stretch = apu.stretches[c][k];
            if (stretch.end - from >= 16) {
                phase = SquareQuietRun(high, duty, stretch.step, phase & kPhaseMask, into + from,
                                       stretch.end - from);
                from = stretch.end;
                continue;
            }
            for (; from < stretch.end; ++from) {
                into[from] = levels[(phase >> 16) & 31];
                phase += stretch.step;
            }
        }
        square.phase = phase & kPhaseMask;
        PassQuietSquare(square, c == 0, from - done[c]);
        done[c] = from;
        stretchCount[c] = 0;
    };
    // True when the square's write at frame `at` is noted as the end of a stretch.
    auto notePeriod = [&](std::uint32_t c, std::uint32_t at) {
        if (stretchCount[c] == 0) {
            quietUntil[c] = done[c] + std::min(QuietSquare(synth.squares[c], c == 0), kRenderChunk);
        }
        if (at > quietUntil[c] || stretchCount[c] == kMaxStretches) {
            return false;
        }
        const std::uint32_t from = stretchCount[c] != 0 ? apu.stretches[c][stretchCount[c] - 1].end : done[c];
        if (at > from) {
            apu.stretches[c][stretchCount[c]++] = {at, synth.squares[c].step};
        }
        return true;
    };
    auto runTo = [&](std::uint32_t channels, std::uint32_t to) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            if (((channels >> c) & 1) == 0) {
                continue;
            }
            if (c < 2 && stretchCount[c] != 0) {
                renderStretches(c);
            }
            if (done[c] >= to) {
                continue;
            }
            std::uint16_t* into = samples[c] + done[c];
            const std::uint32_t n = to - done[c];
            if (c < 2) {
                RenderSquare(synth.squares[c], c == 0, into, n);
            } else if (c == 2) {
                RenderWave(synth.waveChannel, synth.wave, into, n);
            } else {
                RenderNoise(synth.noise, synth.noiseTables, into, n);
            }
            done[c] = to;
        }
    };
    MixerSetting* settings = apu.mixerSettings;
    std::uint32_t settingCount = 0;
    settings[settingCount++] = {0, Reg(synth, kNr50), Reg(synth, kNr51)};
    while (next < count) {
        // The first frame i of the chunk whose end (i + 1) x advance reaches the write's stamp.
        const std::uint64_t due = std::uint64_t{Stamp(apu.drained[next])} << 16;
        const std::uint64_t frame = due <= advance * (start + 1) ? start : (due + advance - 1) / advance - 1;
        if (frame >= start + frames) {
            break;
        }
        const std::uint32_t at = static_cast<std::uint32_t>(frame - start);
        const std::uint64_t end = advance * (frame + 1);
        while (next < count && (std::uint64_t{Stamp(apu.drained[next])} << 16) <= end) {
            const std::uint32_t message = apu.drained[next++];
            const std::uint32_t reg = message >> 24;
            const std::uint32_t touched = Touches(reg);
            if (ChangesOnlyThePeriod(synth, reg, static_cast<std::uint8_t>(message >> 16)) &&
                notePeriod(touched == 0x01 ? 0 : 1, at)) {
                Apply(synth, message);
                continue;
            }
            runTo(touched, at);
            Apply(synth, message);
            if (touched & kMixer) {
                if (settings[settingCount - 1].from == at) {
                    --settingCount;
                }
                settings[settingCount++] = {at, Reg(synth, kNr50), Reg(synth, kNr51)};
            }
        }
    }
    runTo(kEveryChannel, frames);
    if (out == nullptr) {
        return;
    }
    for (std::uint32_t k = 0; k < settingCount; ++k) {
        const std::uint32_t to = k + 1 < settingCount ? settings[k + 1].from : frames;
        Mix(samples, settings[k].nr50, settings[k].nr51, settings[k].from, to, out);
    }
}

// ---- Output start, the per-retrace step and the clips ------------------------------------------

std::int32_t TakeSample(Clip& voice) {
    if (voice.data == nullptr || voice.position >= voice.size) {
        return 0;
    }
    return voice.data[voice.position++];
}

void LoadTowerClips() {
    const std::int8_t* clips[LUMO_APU_CLIP_COUNT] = {};
    std::uint32_t sizes[LUMO_APU_CLIP_COUNT] = {};
    bool missing = false;
    for (std::uint32_t i = 0; i < LUMO_APU_CLIP_COUNT; ++i) {
        clips[i] = LumoTowerData_PromptClip(LUMO_APU_FIRST_CLIP + i, &sizes[i]);
        missing = missing || clips[i] == nullptr;
    }
    LumoApu_SetPromptClips(clips, sizes);
    static bool told = false;
    if (missing && !told) {
        told = true;
        std::fprintf(
            stderr, "[lumoemu] the menu's sound clips were not found in the game data; the menu is silent\n");
    }
}

} // namespace

extern "C" {

void LumoApu_Init(uint32_t tvType) {
    Apu& apu = gApu;
    SetFrameConstants(apu.synth, tvType);
    const auto setRate = Game_Application()->Port_SetAudioRate;
    apu.grantedRate = setRate != nullptr ? setRate(LUMO_APU_RATE) : static_cast<std::int32_t>(LUMO_APU_RATE);
    apu.nominal = (LUMO_APU_RATE / apu.synth.fps + 15) & ~15u;
    apu.current = 0;
    std::memset(apu.lastFrame, 0, sizeof apu.lastFrame);
    apu.clipMode = false;
    apu.queuedClip = 0;
    apu.voices[0] = apu.voices[1] = Clip{};
    LumoApu_PlaceBuffers(gSoundArea, sizeof gSoundArea);
    LoadTowerClips();
}

void LumoApu_PlaceBuffers(uint8_t* area, uint32_t bytes) {
    Apu& apu = gApu;
    for (std::uint32_t i = 0; i < kBufferCount; ++i) {
        const bool fits = area != nullptr && (i + 1) * LUMO_APU_BUFFER_BYTES <= bytes;
        apu.buffers[i] = fits ? area + i * LUMO_APU_BUFFER_BYTES : nullptr;
        if (fits) {
            std::memset(apu.buffers[i], 0, LUMO_APU_BUFFER_BYTES);
        }
        apu.sizes[i] = kStartBufferFrames;
    }
}

void LumoApu_Start(const uint8_t* noiseTables, uint32_t tvType) {
    Apu& apu = gApu;
    apu.synth = Synth{};
    SetFrameConstants(apu.synth, tvType);
    apu.synth.noiseTables = noiseTables;
    apu.head = apu.queued = 0;
    apu.started = true;
    std::memset(apu.posted, 0, sizeof apu.posted);
    apu.newestStamp = 0;
    std::memset(apu.pending, 0, sizeof apu.pending);
    for (std::uint32_t reg = 0xFF50; reg >= 0xFF10; --reg) {
        LumoApu_WriteRegister(static_cast<std::uint16_t>(reg), 0);
    }
    Silence(apu.synth);
}

void LumoApu_Reset(void) {
    LumoApu_WriteRegister(0xFF26, 0);
    Silence(gApu.synth);
}

uint32_t LumoApu_PostRegister(uint16_t address, uint8_t value, uint32_t stamp) {
    Apu& apu = gApu;
    const std::uint32_t reg = address & 0xFF;
    if (apu.started) {
        const std::uint32_t message = reg << 24 | std::uint32_t{value} << 16 | (stamp & 0xFFFF);
        // A full queue drops the write: the processor never waits for the sound.
        if (apu.queued < LUMO_APU_QUEUE_ENTRIES) {
            apu.queue[(apu.head + apu.queued++) % LUMO_APU_QUEUE_ENTRIES] = message;
        }
    }
    apu.newestStamp = static_cast<std::uint16_t>(stamp);
    StoreRegister(apu.posted, reg, value);
    switch (reg) {
    case kNr14:
    case kNr24:
    case kNr34:
    case kNr44:
        if (value & 0x80) {
            apu.pending[reg == kNr14 ? 0 : reg == kNr24 ? 1 : reg == kNr34 ? 2 : 3] = 2;
        }
        break;
    case kNr52:
        if ((value & 0x80) == 0) {
            std::memset(apu.pending, 1, sizeof apu.pending);
            break;
        }
        if ((value & 0x01) == 0) {
            apu.pending[0] = 1;
        }
        if ((value & 0x02) == 0) {
            apu.pending[1] = 1;
        }
        if ((value & 0x04) == 0) {
            apu.pending[2] = apu.pending[3] = 1;
        }
        if ((value & 0x08) == 0) {
            apu.pending[3] = 1;
        }
        break;
    default:
        break;
    }
    return std::uint32_t{apu.pending[0]} | std::uint32_t{apu.pending[1]} << 8 |
           std::uint32_t{apu.pending[2]} << 16 | std::uint32_t{apu.pending[3]} << 24;
}

uint8_t LumoApu_ReadStatus(uint16_t address) {
    Apu& apu = gApu;
    Synth& synth = apu.synth;
    if (address == 0xFF26) {
        const bool running[4] = {synth.squares[0].running, synth.squares[1].running,
                                 synth.waveChannel.running, synth.noise.running};
        std::uint8_t status = Reg(synth, kNr52) & 0x80;
        for (std::uint32_t i = 0; i < 4; ++i) {
            const bool on = apu.pending[i] != 0 ? apu.pending[i] == 2 : running[i];
            status = static_cast<std::uint8_t>(status | (on ? 1u << i : 0u));
        }
        return status;
    }
    if (address >= 0xFF00 + kFirstRegister && address <= 0xFF00 + kLastRegister) {
        return Reg(synth, address & 0xFF);
    }
    return 0;
}

uint8_t LumoApu_ReadRegister(uint16_t address) {
    const Apu& apu = gApu;
    if (address < 0xFF00 + kFirstRegister || address > 0xFF00 + kLastRegister) {
        return 0;
    }
    if ((address & 0xFF) == kNr52) {
        return LumoApu_ReadStatus(0xFF26);
    }
    return apu.posted[(address & 0xFF) - kFirstRegister];
}

void LumoApu_SetClockScale(int32_t /*doubleSpeed*/) {
    // The time stamps count normal-speed cycles in both speed modes (the LCD's clock), so a frame
    // spans the same stamps either way and the scale stays that of normal speed.
    Synth& synth = gApu.synth;
    synth.cyclesPerFrame = synth.fps == 50 ? 21067 : 17784;
}

void LumoApu_WriteRegister(uint16_t address, uint8_t value) {
    StoreRegister(gApu.posted, address & 0xFF, value);
    WriteRegister(gApu.synth, address & 0xFF, value);
}

void LumoApu_Render(uint32_t frames, uint8_t* buffer) {
    Apu& apu = gApu;
    const std::uint32_t count = apu.started ? Drain(apu) : 0;
    std::uint32_t next = 0;
    if (frames != 0) {
        const std::uint64_t advance = (std::uint64_t{apu.synth.cyclesPerFrame} << 16) / frames;
        for (std::uint32_t start = 0; start < frames; start += kRenderChunk) {
            RenderChunk(apu, advance, start, std::min(frames - start, kRenderChunk), count, next,
                        buffer != nullptr ? buffer + start * 4 : nullptr);
        }
    }
    while (next < count) {
        Apply(apu.synth, apu.drained[next++]);
    }
    std::memset(apu.pending, 0, sizeof apu.pending);
}

void LumoApu_PostFrame(void) {
    Apu& apu = gApu;
    apu.current = (apu.current + 1) % kBufferCount;
    const auto pendingBytes = Game_Application()->Port_GetLumoAudioPending;
    const std::uint32_t held = pendingBytes != nullptr ? pendingBytes() : 0;

    const std::uint32_t previous = (apu.current + kBufferCount - 1) % kBufferCount;
    if (apu.buffers[previous] != nullptr && apu.sizes[previous] != 0) {
        LumoApu_Submit(apu.buffers[previous], apu.sizes[previous] * 4);
        std::memcpy(apu.lastFrame, apu.buffers[previous] + (apu.sizes[previous] - 1) * 4,
                    sizeof apu.lastFrame);
    }

    const auto nominal = static_cast<std::int64_t>(apu.nominal);
    const std::int64_t wanted = ((nominal - static_cast<std::int64_t>(held / 4)) & ~std::int64_t{15}) + 144;
    const auto size = static_cast<std::uint32_t>(std::clamp(wanted, nominal - 16, nominal + 16));
    apu.sizes[apu.current] = size;
    // A buffer that found no room is not filled, but its turn still runs the sound on silently, so
    // the queued writes keep pace with the retraces.
    std::uint8_t* buffer = apu.buffers[apu.current];
    if (apu.clipMode) {
        LumoApu_PlayPrompt(size, buffer);
    } else {
        LumoApu_Render(size, buffer);
    }
}

void LumoApu_Submit(const uint8_t* buffer, uint32_t bytes) {
    if (const auto queue = Game_Application()->Port_QueueLumoAudio) {
        queue(buffer, bytes);
    }
}

void LumoApu_PlayPrompt(uint32_t frames, uint8_t* buffer) {
    Apu& apu = gApu;
    if (apu.queuedClip != 0) {
        apu.voices[1] = apu.voices[0];
        Clip& voice = apu.voices[0];
        voice = Clip{};
        const std::uint32_t index = apu.queuedClip - LUMO_APU_FIRST_CLIP;
        if (apu.queuedClip >= LUMO_APU_FIRST_CLIP && index < LUMO_APU_CLIP_COUNT) {
            voice.data = apu.clips[index];
            voice.size = apu.clipSizes[index];
        }
        apu.queuedClip = 0;
    }
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::int32_t first = TakeSample(apu.voices[0]);
        const std::int32_t second = TakeSample(apu.voices[1]);
        if (buffer != nullptr) {
            PutFrame(buffer + i * 4, (first + second) * 64, (first - second) * 64);
        }
    }
}

void LumoApu_SetPromptMode(int32_t on) {
    gApu.clipMode = on != 0;
}

void LumoApu_QueuePrompt(uint32_t clip) {
    gApu.queuedClip = clip;
}

uint32_t LumoApu_QueuedPrompt(void) {
    return gApu.queuedClip;
}

void LumoApu_SetPromptClips(const int8_t* const clips[LUMO_APU_CLIP_COUNT],
                            const uint32_t sizes[LUMO_APU_CLIP_COUNT]) {
    Apu& apu = gApu;
    for (std::uint32_t i = 0; i < LUMO_APU_CLIP_COUNT; ++i) {
        apu.clips[i] = clips[i];
        apu.clipSizes[i] = clips[i] != nullptr ? sizes[i] : 0;
    }
    apu.voices[0] = apu.voices[1] = Clip{};
}

} // extern "C"
