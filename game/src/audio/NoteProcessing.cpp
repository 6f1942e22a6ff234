// The per-update note pass, the note start for a layer, envelopes, portamento and vibrato, and the
// sample state the synthesis reads. Sections: game tables; note start; modulation; envelopes; the
// sample state; the note pass.

#include "game/audio/Notes.h"

#include "SoundTables.h"

#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Game::Sound::ReadBe16;
using Game::Sound::ReadBeFloat;

SoundDriverState& S() {
    return gSoundDriver;
}

bool IsLayer(const SeqLayer* layer) {
    return layer != nullptr && layer != SEQ_LAYER_NONE;
}

// ---- Game tables ----

float PanVolume(std::int32_t index) {
    // The index counts entries of four bytes. Callers pass a pan of 0 to 127 plus their curve's
    // start, so entries 0 to 382 can be read; a pan above 127 would run into the next curve or
    // past the table.
    return ReadBeFloat(gSoundPanVolumes + 4 * index);
}
// The headset curve, the headset-stereo curve and the plain one, 128 entries each.
float HeadsetPan(std::int32_t i) {
    return PanVolume(i);
}
float HeadsetStereoPan(std::int32_t i) {
    return PanVolume(127 + i);
}
float PlainPan(std::int32_t i) {
    return PanVolume(255 + i);
}

float OctaveBend(std::int32_t index) {
    return ReadBeFloat(gSoundOctavePitchBend + 4 * index);
}

// Runaway envelopes (a go-to onto itself, skips without end) give up after this many jumps in one
// update.
constexpr int kMaxEnvelopeJumps = 256;

// The mono volume of both sides.
constexpr float kMonoVolume = 0.707f;
constexpr float kMaxPitch = 1.99998f;

// The bit argument is a mask, not a bit number; the other bits of the byte stay as they are.
void SetBit(std::uint8_t& byte, std::uint8_t bit, bool on) {
    byte = static_cast<std::uint8_t>(on ? (byte | bit) : (byte & ~bit));
}

// The note's release: frees it, or hands it to the layer waiting for it. True when it is handed
// over (the pass goes on with it).
bool FinishNote(Note& note, bool mayHandOver) {
    // Read before the note is set up again, because Note_InitForLayer resets wantedParentLayer. A
    // waiting layer without a channel doesn't count, since the set-up reads the channel straight
    // away.
    SeqLayer* waiting = note.wantedParentLayer;
    const bool handOver = mayHandOver && IsLayer(waiting) && waiting->channel != nullptr;
    if (!handOver && IsLayer(note.parentLayer)) {
        note.parentLayer->flags |= SEQ_LAYER_NOTE_ENDED;
    }
    Note_Disable(&note);
    // The note has a single list node, so it leaves its present list before it is pushed onto the
    // disabled or the active one.
    AudioList_Remove(&note.listNode);
    if (!handOver) {
        if (note.listNode.pool != nullptr) {
            AudioList_PushBack(&note.listNode.pool->disabled, &note.listNode);
        }
        return false;
    }
    // Note_InitForLayer has to come first: it sets parentLayer, from which the vibrato and
    // portamento set-ups take their values.
    Note_InitForLayer(&note, waiting);
    Note_InitVibrato(&note);
    Note_InitPortamento(&note);
    if (note.listNode.pool != nullptr) {
        AudioList_PushBack(&note.listNode.pool->active, &note.listNode);
    }
    note.wantedParentLayer = SEQ_LAYER_NONE;
    return true;
}

// Step 2 (b) and (d) of the pass: the layer lets the note go fully, at the front of the decaying
// notes.
void ReleaseFromGoneLayer(Note& note, SeqLayer* layer) {
    SeqLayer_ReleaseNote(layer, ADSR_RELEASE);
    AudioList_Remove(&note.listNode);
    if (note.listNode.pool != nullptr) {
        AudioList_PushFront(&note.listNode.pool->decaying, &note.listNode);
    }
    // The pass skips notes of priority 0, so 1 keeps this one sounding while it fades. The release
    // kind makes the pass read note.attributes from now on, not the layer, and lets a waiting
    // layer take the note over at the end.
    note.priority = 1;
    note.releaseKind = NOTE_RELEASE_RELEASED;
}

// Envelope state 3: reads points until a segment starts (true) or the envelope stops.
bool ReadEnvelopePoints(AdsrState* adsr) {
    for (int jumps = 0;;) {
        // envelopePoints comes from Adsr_Init and is 0 for a null envelope, so this test also
        // keeps the null pointer from being read. Running off the end stops the envelope for good.
        if (adsr->envIndex >= adsr->envelopePoints) {
            adsr->action = static_cast<std::uint8_t>((adsr->action & ~ADSR_STATE_MASK) | ADSR_DISABLED);
            return false;
        }
        const std::uint8_t* point = adsr->envelope + 4 * adsr->envIndex;
        const auto delay = static_cast<std::int16_t>(ReadBe16(point));
        const auto argument = static_cast<std::int16_t>(ReadBe16(point + 2));
        std::uint8_t state = ADSR_FADE;
        switch (delay) {
        case ADSR_POINT_END:
            state = ADSR_DISABLED;
            break;
        case ADSR_POINT_HANG:
            state = ADSR_HANG;
            break;
        case ADSR_POINT_RESTART:
            // A restart ends the reading for this update and leaves the level where it is. The
            // next Adsr_Update sees the initial state and sets the index back to 0.
            state = ADSR_INITIAL;
            break;
        case ADSR_POINT_GOTO:
        case ADSR_POINT_SKIP:
            if (++jumps > kMaxEnvelopeJumps) {
                state = ADSR_DISABLED;
                break;
            }
            // A go-to takes the low 8 bits of its argument as the new point index; a skip moves on
            // by one point. Both read again within the same update, which is why they are counted.
            adsr->envIndex = delay == ADSR_POINT_GOTO ? static_cast<std::uint8_t>(argument & 255)
                                                      : static_cast<std::uint8_t>(adsr->envIndex + 1);
            continue;
        default: {
            const auto scaled = static_cast<std::int32_t>(delay * S().updatesPerFrameQuarter);
            // The lower bound of 1 matters because the delay divides the velocity below and a
            // short delay can scale down to 0. The upper bound keeps a long one from turning
            // negative in 16 bits.
            adsr->delay = static_cast<std::int16_t>(std::clamp<std::int32_t>(scaled, 1, INT16_MAX));
            const float level = argument / 32767.0f;
            // Squaring bends the linear argument: 16384 is about half of full scale and gives a
            // target near 0.25. From a level of 0 with a scaled delay of 5, the velocity is then
            // about 0.05 per update.
            adsr->target = level * level;
            adsr->velocity = (adsr->target - adsr->current) / adsr->delay;
            adsr->envIndex = static_cast<std::uint8_t>(adsr->envIndex + 1);
            break;
        }
        }
        // Only the state bits change; pending decay and release requests in the same byte survive.
        adsr->action = static_cast<std::uint8_t>((adsr->action & ~ADSR_STATE_MASK) | state);
        return state == ADSR_FADE;
    }
}

} // namespace

extern "C" {

// ---- Note start ----

void Note_InitForLayer(Note* note, SeqLayer* layer) {
    // The layer must be a real one with a channel, as both are used unchecked. FinishNote tests
    // this before it hands a note over.
    SeqChannel* channel = layer->channel;
    note->wantedParentLayer = SEQ_LAYER_NONE;
    note->parentLayer = layer;
    note->priority = channel->notePriority;
    note->releaseKind = NOTE_RELEASE_NONE;
    layer->flags |= SEQ_LAYER_NOTE_ON | SEQ_LAYER_NEEDS_INIT;
    // Note and layer now point at each other. The pass relies on this pair: once layer->note names
    // another note, it releases this one.
    layer->note = note;
    channel->lastNote = note;
    channel->lastNoteLayer = layer;
    layer->noteVelocity = 0.0f;
    Note_InitBasic(note);
}

void Note_InitBasic(Note* note) {
    SeqLayer* layer = note->parentLayer;
    if (!IsLayer(layer) || layer->channel == nullptr) {
        return;
    }
    const SeqChannel* channel = layer->channel;
    // A layer with a release rate of its own uses its own envelope; a rate of 0 means that the
    // channel's settings apply.
    const AdsrSettings& settings = layer->adsr.releaseRate != 0 ? layer->adsr : channel->adsr;
    Adsr_Init(&note->adsr, settings.envelope);
    // Adsr_Init leaves the action at 0. Without the initial state here, Adsr_Update would not
    // begin at the envelope's first point.
    note->adsr.action = static_cast<std::uint8_t>((note->adsr.action & ~ADSR_STATE_MASK) | ADSR_INITIAL);

    NoteSampleState& state = note->sampleState;
    // This replaces the whole sample state, so the sound and the mode bits have to be written
    // after it.
    state = Game::Sound::DefaultNoteSampleState();
    state.sound = layer->sound;
    // 255 in the layer stands for the channel's choice. Kinds 128 to 191 are synthetic waves, so a
    // layer of 255 on a channel of 130 sets the bit.
    const std::uint32_t kind = layer->instOrWave == 255 ? channel->instOrWave : layer->instOrWave;
    SetBit(state.mode, NOTE_MODE_SYNTHETIC_WAVE, kind >= 128 && kind <= 191);

    const SampleHeader* sample = layer->sound != nullptr ? layer->sound->sample : nullptr;
    const SampleLoop* loop = sample != nullptr ? sample->loop : nullptr;
    note->startSamplePos = 0;
    if (loop != nullptr) {
        // A channel value of 1 is a code for the loop start, not a position. Other values count
        // only below the loop end: with an end of 5000, 3000 is taken and 6000 leaves the start at
        // 0, as does a sample without a loop.
        if (channel->startSamplePos == 1) {
            note->startSamplePos = loop->start;
        } else if (channel->startSamplePos < loop->end) {
            note->startSamplePos = channel->startSamplePos;
        }
    }

    note->fontId = channel->fontId;
    note->stereoHeadsetEffects = (channel->flags & SEQ_CHANNEL_STEREO_HEADSET) != 0 ? 1 : 0;
    state.mode =
        static_cast<std::uint8_t>((state.mode & ~NOTE_MODE_REVERB_INDEX_MASK) | (channel->reverbIndex & 3));
}

void Note_InitVibrato(Note* note) {
    VibratoState& v = note->vibratoState;
    const SeqLayer* layer = note->parentLayer;
    v.active = 1;
    v.curve = gSoundVibratoCurve;
    v.params = nullptr;
    if (IsLayer(layer)) {
        // The note keeps a pointer to the settings, not a copy, so a later change to the channel's
        // or the layer's vibrato reaches a note that is already sounding.
        v.params = (layer->followFlags & SEQ_FOLLOW_VIBRATO) != 0 && layer->channel != nullptr
                       ? &layer->channel->vibrato
                       : &layer->vibrato;
    }
    const VibratoRamp ramp = v.params != nullptr ? *v.params : VibratoRamp{};
    v.extentChangeTimer = ramp.extentChangeDelay;
    // With a change delay of 0 there is no ramp and the extent begins at its target; otherwise it
    // begins at the start value and Vibrato_Update moves it. The rate follows the same rule.
    v.extent = ramp.extentChangeDelay == 0 ? ramp.extentTarget : ramp.extentStart;
    v.rateChangeTimer = ramp.rateChangeDelay;
    v.rate = ramp.rateChangeDelay != 0 ? ramp.rateStart : ramp.rateTarget;
    note->vibratoFreqScale = 1.0f;
    v.time = 0;
    v.delay = ramp.delay;
}

void Note_InitPortamento(Note* note) {
    note->portamentoFreqScale = 1.0f;
    if (IsLayer(note->parentLayer)) {
        // The note gets its own copy and advances that, so the layer's portamento stays unchanged
        // for the next note.
        note->portamento = note->parentLayer->portamento;
    }
}

// ---- Modulation ----

float Portamento_Update(Note* note) {
    Portamento& p = note->portamento;
    // The high byte of cur is the table index. With a speed of 0x100 from 0, the index rises by
    // one per update and the glide ends after 127 updates, at 0x7F00.
    p.cur = static_cast<std::uint16_t>(p.cur + p.speed);
    std::int32_t index = 0;
    if (p.cur >= 0x7F00) {
        p.mode = 0;
        index = 127;
    } else {
        index = p.cur >> 8;
    }
    // The extent scales the bend's distance from 1: a table value of 2.0 with an extent of 0.5
    // gives a factor of 1.5. Entries 128 to 255 of the table are used.
    return 1.0f + p.extent * (OctaveBend(128 + index) - 1.0f);
}

int16_t Vibrato_GetCurveValue(VibratoState* state) {
    state->time += static_cast<std::uint32_t>(static_cast<std::int32_t>(state->rate));
    // Bits 10 to 15 of the time pick one of 64 curve entries, so the curve repeats every 65536
    // time units. A rate of 1024 moves one entry per update and takes 64 updates for a cycle.
    const std::uint32_t index = (state->time >> 10) & 63;
    return state->curve != nullptr ? static_cast<std::int16_t>(ReadBe16(state->curve + 2 * index)) : 0;
}

float Vibrato_Update(VibratoState* state) {
    // While the start delay runs, neither the ramps nor the curve position move.
    if (state->delay > 0) {
        state->delay -= 1;
        return 1.0f;
    }
    if (const VibratoRamp* p = state->params) {
        const auto ramp = [](float& value, std::uint16_t& timer, std::uint16_t target, std::uint16_t delay) {
            if (timer != 0) {
                if (timer == 1) {
                    value = target;
                } else {
                    // Dividing the remaining distance by the remaining updates gives a straight
                    // line. From 0 to 100 with a timer of 4 the values are 25, 50, 75 and, set
                    // exactly by the case above, 100.
                    value += (static_cast<float>(target) - value) / timer;
                }
                timer -= 1;
            } else if (static_cast<std::int32_t>(value) != target) {
                // The ramp is over, yet the value is off its target, so the settings behind params
                // have changed. The timer is loaded again and the move begins on the next update,
                // or happens at once when the delay is 0.
                timer = delay;
                if (timer == 0) {
                    value = target;
                }
            }
        };
        ramp(state->extent, state->extentChangeTimer, p->extentTarget, p->extentChangeDelay);
        ramp(state->rate, state->rateChangeTimer, p->rateTarget, p->rateChangeDelay);
    }
    if (state->extent == 0.0f) {
        return 1.0f;
    }
    const std::int16_t curve = Vibrato_GetCurveValue(state);
    // A positive curve value lowers the pitch and a negative one raises it. With an extent of
    // 4096, a curve value of 8192 gives 65536 / 73728, about 0.89, and -8192 gives about 1.14.
    return 65536.0f / (state->extent / 4096.0f * curve + 65536.0f);
}

void Note_UpdatePitchModulation(Note* note) {
    // Portamento_Update clears the mode when the glide ends. The factor isn't reset then, so the
    // note stays at the pitch it has reached.
    if (note->portamento.mode != 0) {
        note->portamentoFreqScale = Portamento_Update(note);
    }
    if (note->vibratoState.active != 0) {
        note->vibratoFreqScale = Vibrato_Update(&note->vibratoState);
    }
}

// ---- Envelopes ----

void Adsr_Init(AdsrState* adsr, const uint8_t* envelope) {
    // The point index isn't set here; Adsr_Update zeroes it when it leaves the initial state.
    adsr->action = 0;
    adsr->delay = 0;
    adsr->envelope = envelope;
    adsr->sustain = 0.0f;
    adsr->velocity = 0.0f;
    adsr->fadeOutVel = 0.0f;
    adsr->current = 0.0f;
    // The point index has 8 bits. An envelope of the sound data (in the driver's memory) is read no
    // further than that memory reaches: damaged data must not lead the reader out of it. The game's
    // own envelopes (its resident data, records it builds) are read as they are.
    std::uint64_t points = 256;
    if (envelope == nullptr) {
        points = 0;
    } else if (const std::uint64_t bytes = Game::Sound::DriverMemoryFrom(envelope); bytes != 0) {
        // Four bytes make a point, so 40 bytes of remaining memory allow 10 points. A result of 0
        // bytes means that the envelope lies outside the driver's memory, and the limit stays at
        // 256.
        points = std::min<std::uint64_t>(bytes / 4, 256);
    }
    adsr->envelopePoints = static_cast<std::uint16_t>(points);
}

float Adsr_Update(AdsrState* adsr) {
    const auto setState = [adsr](std::uint8_t state) {
        adsr->action = static_cast<std::uint8_t>((adsr->action & ~ADSR_STATE_MASK) | state);
    };
    // The initial state falls through to the fade, so the first update already reads a point and
    // takes the first step. A disabled envelope returns at once and no longer answers decay or
    // release requests.
    switch (adsr->action & ADSR_STATE_MASK) {
    case ADSR_DISABLED:
        return 0.0f;
    case ADSR_INITIAL:
        if ((adsr->action & ADSR_HANG_AT_START) != 0) {
            // The hang state falls to the default case below and holds its level until a decay or
            // release request moves it on.
            setState(ADSR_HANG);
            break;
        }
        [[fallthrough]];
    case ADSR_START_LOOP:
        adsr->envIndex = 0;
        setState(ADSR_LOOP);
        [[fallthrough]];
    case ADSR_LOOP:
        if (!ReadEnvelopePoints(adsr)) {
            break;
        }
        [[fallthrough]];
    case ADSR_FADE:
        adsr->delay = static_cast<std::int16_t>(adsr->delay - 1);
        adsr->current += adsr->velocity;
        if (adsr->delay <= 0) {
            setState(ADSR_LOOP);
        }
        break;
    case ADSR_DECAY:
    case ADSR_RELEASE: {
        const bool decaying = (adsr->action & ADSR_STATE_MASK) == ADSR_DECAY;
        adsr->current -= adsr->fadeOutVel;
        // A decay with a sustain level stops there: from 1.0 with a fade of 0.2 and a sustain of
        // 0.5 the level goes 0.8, 0.6, 0.5, then holds for 128 updates and is released. Without
        // one it runs down to 0 as a release does.
        if (decaying && adsr->sustain != 0.0f) {
            if (adsr->sustain > adsr->current) {
                adsr->current = adsr->sustain;
                adsr->delay = 128;
                setState(ADSR_SUSTAIN);
            }
        } else if (adsr->current < 0.00001f) {
            adsr->current = 0.0f;
            setState(ADSR_DISABLED);
        }
        break;
    }
    case ADSR_SUSTAIN:
        adsr->delay = static_cast<std::int16_t>(adsr->delay - 1);
        if (adsr->delay <= 0) {
            setState(ADSR_RELEASE);
        }
        break;
    default:
        break;
    }
    // Requests are looked at after the state's own step, so the fade itself starts on the next
    // update. Release is tested last and wins when both are set.
    if ((adsr->action & ADSR_DECAY_REQUESTED) != 0) {
        adsr->action &= static_cast<std::uint8_t>(~ADSR_DECAY_REQUESTED);
        setState(ADSR_DECAY);
    }
    if ((adsr->action & ADSR_RELEASE_REQUESTED) != 0) {
        adsr->action &= static_cast<std::uint8_t>(~ADSR_RELEASE_REQUESTED);
        setState(ADSR_RELEASE);
    }
    return std::clamp(adsr->current, 0.0f, 1.0f);
}

// ---- The sample state ----

void Note_SetResamplingRate(Note* note, float frequency) {
    NoteSampleState& state = note->sampleState;
    float f = frequency > 0.0f ? frequency : 0.0f;
    if (f < 2.0f) {
        SetBit(state.mode, NOTE_MODE_TWO_PARTS, false);
    } else {
        SetBit(state.mode, NOTE_MODE_TWO_PARTS, true);
        // A frequency of 2 or more is halved and marked as two parts: 3.0 becomes 1.5 and is
        // stored as 49152. From 4 on, even the half is held at the limit.
        f *= 0.5f;
    }
    f = std::min(f, kMaxPitch);
    state.pitch = static_cast<std::uint16_t>(static_cast<std::int32_t>(f * 32768.0f));
}

void Note_SetSynthesisParams(Note* note, const NoteSynthesisParams* p) {
    NoteSampleState& state = note->sampleState;
    Note_SetResamplingRate(note, p->frequency);

    const std::uint8_t s = p->stereoBits;
    const auto bit = [s](int i) { return (s >> i) & 1; };
    state.flags = static_cast<std::uint8_t>((state.flags & 0x0F) | bit(0) << 7 | bit(1) << 6);
    // The low four bits of the flags are kept. Bits 0 and 1 of stereoBits go to bits 7 and 6 in
    // each mode but 3; m also carries bits 2 and 3 at 5 and 4, for the cases that want them
    // unchanged.
    const auto m = static_cast<std::uint8_t>(state.flags | bit(2) << 5 | bit(3) << 4);
    const std::int32_t o = p->pan & 0x7F;
    const std::uint8_t mode = S().soundMode;
    const bool headset = note->stereoHeadsetEffects != 0;
    float left = 0.0f;
    float right = 0.0f;
    if (headset && mode == 1) {
        // The two delays mirror each other at even indices: a pan of 33 reads entry 94 for the
        // left and entry 32 for the right. In the same way, o ^ 0x7F is 127 - o, so one volume
        // curve serves both sides.
        state.leftDelay = gSoundHaasDelays[(o & ~1) ^ 0x7E];
        state.rightDelay = gSoundHaasDelays[o & ~1];
        state.mode |= NOTE_MODE_STEREO_DELAY;
        left = HeadsetPan(o);
        right = HeadsetPan(o ^ 0x7F);
        if ((s & 0x30) != 0) {
            state.flags = m;
        }
    } else if (mode == 3) {
        state.flags &= 0x0F;
        left = kMonoVolume;
        right = kMonoVolume;
    } else if (!headset || mode != 0) {
        state.flags = m;
        left = PlainPan(o);
        right = PlainPan(o ^ 0x7F);
    } else {
        state.leftDelay = 0;
        state.rightDelay = 0;
        SetBit(state.mode, NOTE_MODE_STEREO_DELAY, false);
        left = HeadsetStereoPan(o);
        right = HeadsetStereoPan(o ^ 0x7F);
        // Only headset notes in sound mode 0 get here. Bits 4 and 5 of stereoBits choose how the
        // strong sides join bits 2 and 3: 0 takes the pan alone, 1 the bits alone, 2 either, 3
        // exactly one of them.
        const bool strongLeft = o < 32;
        const bool strongRight = o > 96;
        std::uint8_t flags =
            static_cast<std::uint8_t>((state.flags & 0xCF) | strongLeft << 5 | strongRight << 4);
        switch ((s >> 4) & 3) {
        case 3:
            flags = static_cast<std::uint8_t>((flags & 0xCF) | (bit(3) ^ strongRight) << 4 |
                                              (bit(2) ^ strongLeft) << 5);
            break;
        case 2:
            flags = static_cast<std::uint8_t>((flags & 0xCF) | (bit(3) | strongRight) << 4 |
                                              (bit(2) | strongLeft) << 5);
            break;
        case 1:
            flags = m;
            break;
        default:
            break;
        }
        state.flags = flags;
    }

    const float velocity = std::clamp(p->velocity, 0.0f, 1.0f);
    // The factor just under 4096 makes a full volume 4095 after the cut. A mono note at full
    // velocity comes out as 2895 on both sides.
    state.targetVolLeft = static_cast<std::uint16_t>(static_cast<std::int32_t>(left * velocity * 4095.999f));
    state.targetVolRight =
        static_cast<std::uint16_t>(static_cast<std::int32_t>(velocity * right * 4095.999f));
    state.gain = p->gain;
    state.filter = p->filter;
    state.reverbSend = p->reverb;
    state.surroundIndex = p->surroundIndex;
}

// ---- The note pass ----

void Audio_ProcessNotes(void) {
    SoundDriverState& s = S();
    if (s.notes == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < s.noteCount; ++i) {
        Note& note = s.notes[i];
        // Each note goes through the same steps: check its layer, finish or hand over, advance the
        // envelope and pitch, gather the parameters, write the sample state. A note without a
        // layer stays in the pass only while it is being released.
        SeqLayer* layer = note.parentLayer;
        if (layer == nullptr || (layer == SEQ_LAYER_NONE && note.releaseKind == NOTE_RELEASE_NONE)) {
            continue;
        }
        if (IsLayer(layer)) {
            SeqChannel* channel = layer->channel;
            if (layer->note != &note && note.releaseKind == NOTE_RELEASE_NONE) {
                // (a) The layer has moved on.
                note.adsr.fadeOutVel = s.updatesPerFrameInverse;
                note.adsr.action |= ADSR_RELEASE_REQUESTED;
                note.priority = 1;
                note.releaseKind = NOTE_RELEASE_RELEASED;
            } else if ((layer->flags & SEQ_LAYER_ENABLED) == 0 && note.releaseKind == NOTE_RELEASE_NONE &&
                       note.priority != 0) {
                ReleaseFromGoneLayer(note, layer);
            } else if (channel == nullptr || channel->player == nullptr) {
                if (channel != nullptr) {
                    SeqChannel_Disable(channel);
                }
                note.priority = 1;
                note.releaseKind = NOTE_RELEASE_DECAYING;
                continue;
            } else if ((channel->player->flags & SEQ_PLAYER_MUTED) != 0 &&
                       (channel->muteBehavior & 0x40) != 0) {
                ReleaseFromGoneLayer(note, layer);
            }
        }
        if (note.priority == 0) {
            continue;
        }

        const bool finished = (note.sampleState.flags & NOTE_SAMPLE_FINISHED) != 0;
        const bool envelopeOver = (note.adsr.action & ADSR_STATE_MASK) == ADSR_DISABLED;
        // FinishNote can't return true without leave to hand over, so an envelope that ends before
        // any release always ends the note's turn. A handed-over note goes on below as a fresh one
        // and sounds in this same update.
        if (note.releaseKind == NOTE_RELEASE_NONE && !finished) {
            if (envelopeOver && !FinishNote(note, false)) {
                continue;
            }
        } else if ((envelopeOver || finished) && !FinishNote(note, true)) {
            continue;
        }

        const float level = Adsr_Update(&note.adsr);
        Note_UpdatePitchModulation(&note);

        NoteSynthesisParams p{};
        // Read first because a released note has no layer to take its book from; its present one
        // is written back at the end.
        std::uint8_t book =
            static_cast<std::uint8_t>((note.sampleState.mode & NOTE_MODE_BOOK_MASK) >> NOTE_MODE_BOOK_SHIFT);
        if (note.releaseKind == NOTE_RELEASE_DECAYING || note.releaseKind == NOTE_RELEASE_RELEASED) {
            const NoteAttributes& a = note.attributes;
            // The values are matched by position, so their order has to follow the members of
            // NoteSynthesisParams.
            p = NoteSynthesisParams{a.reverb,     a.gain,      a.pan,      a.surroundEffectIndex,
                                    a.stereoBits, a.freqScale, a.velocity, a.filter};
        } else {
            // The layer and channel are real here: the checks above skip or release a note that
            // lacks them, and a hand-over demands both.
            SeqLayer* owner = note.parentLayer;
            const SeqChannel* channel = owner->channel;
            p.frequency = owner->noteFreqScale;
            p.velocity = owner->noteVelocity;
            p.pan = owner->notePan;
            p.surroundIndex =
                owner->surroundEffectIndex == 128 ? channel->surroundEffectIndex : owner->surroundEffectIndex;
            // Each setting has its own sign for who decides: non-zero bits 4 and 5 of stereoBits
            // mean the layer's value, a surround index of 128 means the channel's, and for the
            // reverb a follow flag means the channel's.
            p.stereoBits = (owner->stereoBits & 0x30) != 0 ? owner->stereoBits : channel->stereoBits;
            p.reverb = (owner->followFlags & SEQ_FOLLOW_REVERB) != 0 ? channel->reverb : owner->reverb;
            p.gain = channel->gain;
            p.filter = channel->filter;
            book = channel->bookOffset & 3;
            if (channel->player != nullptr && (channel->player->flags & SEQ_PLAYER_MUTED) != 0 &&
                (channel->muteBehavior & 0x08) != 0) {
                // The note is silenced but not released, so its envelope and modulation keep
                // running while the player is muted.
                p.frequency = 0.0f;
                p.velocity = 0.0f;
            }
        }
        p.frequency *= note.portamentoFreqScale * note.vibratoFreqScale * s.resampleRatio;
        // The envelope level scales the velocity before the volumes are worked out: 0.5 at a level
        // of 0.25 becomes 0.125.
        p.velocity *= level;
        Note_SetSynthesisParams(&note, &p);
        note.sampleState.mode = static_cast<std::uint8_t>((note.sampleState.mode & ~NOTE_MODE_BOOK_MASK) |
                                                          (book << NOTE_MODE_BOOK_SHIFT));
    }
}

} // extern "C"
