// Sequence layers: the voice lines of a playing sequence, which decode notes, choose their sounds
// and start notes on the driver's voices. Sections: the free list; the tick; the layer commands;
// note decoding; sound selection; note start; font lookups.

#include "SeqAccess.h"

#include "game/audio/Notes.h"
#include "game/audio/Reverb.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using namespace Game::Sound;

SoundDriverState& S() {
    return gSoundDriver;
}

// 16129 is 127 squared, so velocity 127 maps to 1.0 and velocity 64 to 4096 / 16129, about 0.25.
constexpr float kVelocityScale = 1.0f / 16129.0f;
// One less than the largest signed 16-bit value: SeqLayer_SetupNote adds 1 after applying this
// limit, and the sum, 32767, still fits the layer's delay.
constexpr std::int32_t kMaxWholeSampleDelay = 32766;

SeqPlayer* PlayerOf(const SeqLayer* layer) {
    return layer->channel->player;
}

// The square of a velocity, scaled by kVelocityScale. Results stay within 0 to 1 only for
// velocities up to 127, which is why SeqLayer_DecodeNote limits the byte before calling.
float VelocitySquare(std::uint32_t v) {
    return static_cast<float>(v * v) * kVelocityScale;
}

// Portamento speed: per update over the time in frames, or from the tempo over the note's ticks.
std::uint16_t PortamentoSpeed(const SeqLayer* layer) {
    const SoundDriverState& s = S();
    std::int64_t speed = 0x7FFF;
    // Bit 7 of the mode picks the unit of portamentoTime. When clear, 4 updates per task and a
    // time of 100 give 0x20000 / 400 = 327; a time of 0 leaves the fastest speed, 0x7FFF.
    if ((layer->portamento.mode & 0x80) == 0) {
        const std::int64_t div = std::int64_t{s.updatesPerTask} * layer->portamentoTime;
        if (div > 0) {
            speed = 0x20000 / div;
        }
    } else if (s.tempoConversion > 0) {
        // The tempo form depends on layer->delay, so the delay must be set before the call. The
        // sums are 64-bit because tempo shifted by 15 and then by 8 could overflow 32 bits.
        const std::int64_t perTick = ((std::int64_t{PlayerOf(layer)->tempo} << 15) / s.tempoConversion) << 8;
        const std::int64_t div = std::int64_t{layer->delay} * layer->portamentoTime;
        speed = layer->delay == 0 ? perTick : div > 0 ? perTick / div : 0x7FFF;
    }
    // A long glide could divide down to 0; the lower limit keeps the speed at 1 or more, and the
    // upper one keeps it within 15 bits.
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(speed, 1, 0x7FFF));
}

// The layer's or the channel's kind, -1 when it follows a channel without an instrument.
std::int32_t KindOf(const SeqLayer* layer) {
    // 255 on the layer means it has no sound of its own. Otherwise 0 selects drums, 1 sound
    // effects, and from 2 up an instrument or a wave, as SeqLayer_SetupNote reads it.
    if (layer->instOrWave != 255) {
        return layer->instOrWave;
    }
    const SeqChannel* channel = layer->channel;
    return (channel->flags & SEQ_CHANNEL_HAS_INSTRUMENT) != 0 ? channel->instOrWave : -1;
}

// The sample of the note's sound, for its length.
std::uint32_t SoundLength(const SeqLayer* layer) {
    // The end point of the loop record serves as the length. A missing sound, sample or loop gives
    // 0, which makes a whole-sample note one tick long.
    const SoundFontSample* sound = layer->sound;
    if (sound == nullptr || sound->sample == nullptr || sound->sample->loop == nullptr) {
        return 0;
    }
    return sound->sample->loop->end;
}

// The lists of a loaded font; font 255 gives none at once, another font that is not loaded gives
// none and records it.
const SoundFontInfo* LoadedFont(std::int32_t fontId) {
    if (fontId == SOUND_NO_ID) {
        return nullptr;
    }
    // The list record can exist before the font's data is loaded, so both are checked. For font 3
    // the recorded code is 0x10000003.
    const SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    if (info == nullptr || SoundLoad_IsFontLoaded(fontId) == 0) {
        S().errorCode = 0x10000000u + static_cast<std::uint32_t>(fontId);
        return nullptr;
    }
    return info;
}

// Limits the font's own count to the largest number of instruments a font may use;
// Font_GetInstrument and Font_SetEntry share this bound so that they accept the same indexes.
std::int32_t InstrumentCount(const SoundFontInfo& info) {
    return std::min<std::int32_t>(info.instrumentCount, SOUND_FONT_MAX_INSTRUMENTS);
}

// ---- Layer commands ----

// 0xC6: the layer's own instrument.
void SetLayerInstrument(SeqLayer* layer, std::uint8_t i) {
    // Numbers up to 125 are stored plus 2, because 0 and 1 are taken by drums and sound effects:
    // instrument 5 becomes 7. If the lookup fails, 255 makes the layer follow its channel again,
    // and its envelope and release rate stay as they were.
    if (i <= 125) {
        Instrument* instrument = nullptr;
        if (SeqChannel_LookupInstrument(layer->channel->fontId, i, &instrument) != 0) {
            layer->adsr.envelope = instrument->envelope;
            layer->adsr.releaseRate = instrument->releaseRate;
            layer->instOrWave = static_cast<std::uint8_t>(i + 2);
        } else {
            layer->instOrWave = 255;
        }
        layer->instrument = instrument;
        return;
    }
    // The other numbers carry no instrument: 126 selects sound effects, 127 drums, and 128 to 254
    // a wave under its own number. 255 returns the layer to the channel's sound and also clears
    // the release rate.
    layer->instrument = nullptr;
    if (i == 126) {
        layer->instOrWave = 1;
    } else if (i == 127) {
        layer->instOrWave = 0;
    } else {
        layer->instOrWave = i;
        if (i == 255) {
            layer->adsr.releaseRate = 0;
        }
    }
}

// The key after every transposition, 0 when it falls outside the keys.
std::uint8_t TransposedTarget(const SeqLayer* layer, std::uint8_t target) {
    // The sum wraps at 8 bits, so a transposition byte of 254 acts as -2: 60 becomes 58. A result
    // from 128 up, which includes sums just below zero, gives key 0.
    const auto key = static_cast<std::uint8_t>(target + layer->channel->transposition + layer->transposition +
                                               PlayerOf(layer)->transposition);
    return key >= 128 ? 0 : key;
}

// Runs one command that is not a note; true when the layer ended.
bool RunLayerCommand(SeqLayer* layer, std::uint8_t cmd) {
    SeqPlayer* player = PlayerOf(layer);
    SeqScriptState* st = &layer->scriptState;
    // Control flow comes first. The argument has to be read before the command runs, since a jump
    // or call moves the script position. A nonzero result ends the layer, and its note is released
    // here, so the caller must stop using the layer in this tick.
    if (cmd >= 0xF2) {
        const std::uint16_t argument = SeqScript_ReadArg(player, st, cmd);
        if (SeqScript_RunControlFlow(player, st, cmd, argument) != 0) {
            SeqLayer_ReleaseAndFinish(layer);
            return true;
        }
        return false;
    }
    // Sixteen commands each for velocity and gate: the low four bits index the player's tables, so
    // a short note's loudness or gate is set without an operand. 0xD3 takes velocity entry 3.
    if (cmd >= 0xD0 && cmd <= 0xDF) {
        layer->velocitySquare = VelocitySquare(player->shortNoteVelocityTable[cmd & 15]);
        return false;
    }
    if (cmd >= 0xE0 && cmd <= 0xEF) {
        layer->gate = player->shortNoteGateTable[cmd & 15];
        return false;
    }
    switch (cmd) {
    case 0xC1: {
        const std::uint8_t v = SeqScript_ReadU8(player, st);
        layer->velocitySquare = VelocitySquare(v);
        break;
    }
    case 0xC2:
        layer->transposition = SeqScript_ReadU8(player, st);
        break;
    case 0xC3:
        layer->shortNoteDefaultDelay = SeqScript_ReadVar(player, st);
        break;
    // Switching legato either way decays the current note and forgets that a note had ended, so
    // the notes that follow do not continue one started under the previous setting.
    case 0xC4:
    case 0xC5:
        layer->flags = static_cast<std::uint8_t>(cmd == 0xC4 ? layer->flags | SEQ_LAYER_LEGATO
                                                             : layer->flags & ~SEQ_LAYER_LEGATO);
        layer->flags &= static_cast<std::uint8_t>(~SEQ_LAYER_NOTE_ENDED);
        SeqLayer_DecayNote(layer);
        break;
    case 0xC6:
        SetLayerInstrument(layer, SeqScript_ReadU8(player, st));
        break;
    case 0xC7: {
        // The order of these reads follows the script. The mode must be stored first, because its
        // bit 7 decides whether the time is a variable-length value or a single byte.
        layer->portamento.mode = SeqScript_ReadU8(player, st);
        // Transposition is applied now, so a later change of it does not move a target that is
        // already stored.
        layer->portamentoTargetKey = TransposedTarget(layer, SeqScript_ReadU8(player, st));
        layer->portamentoTime = (layer->portamento.mode & 0x80) == 0 ? SeqScript_ReadVar(player, st)
                                                                      : SeqScript_ReadU8(player, st);
        break;
    }
    case 0xC8:
        layer->portamento.mode = 0;
        break;
    case 0xC9:
        layer->gate = SeqScript_ReadU8(player, st);
        break;
    case 0xCA:
        layer->pan = SeqScript_ReadU8(player, st);
        break;
    case 0xCB: {
        // Both operands are read before the envelope is checked, so the script stays aligned on
        // the next command even when the offset gives no record. In that case the old envelope and
        // rate remain together.
        const std::uint16_t offset = SeqScript_ReadU16(player, st);
        const std::uint8_t rate = SeqScript_ReadU8(player, st);
        if (const std::uint8_t* envelope = SeqRecord(player, offset, 4)) {
            layer->adsr.envelope = envelope;
            layer->adsr.releaseRate = rate;
        }
        break;
    }
    case 0xCC:
        // From here on SeqLayer_SetupNote leaves the layer's pan alone instead of overwriting it
        // with each drum's pan.
        layer->flags |= SEQ_LAYER_IGNORE_DRUM_PAN;
        break;
    case 0xCD:
        layer->stereoBits = SeqScript_ReadU8(player, st);
        break;
    case 0xCE:
        // Flipping the top bit turns a signed byte into a value centred on 128: 0 becomes 128 and
        // -1 (0xFF) becomes 127.
        layer->bend = FinePitchBend(SeqScript_ReadU8(player, st) ^ 0x80);
        break;
    case 0xCF:
        layer->adsr.releaseRate = SeqScript_ReadU8(player, st);
        break;
    case 0xF0:
        // The operand lists the bits to clear. With SEQ_FOLLOW_TRANSPOSITION cleared,
        // SeqLayer_SetupNote no longer adds the channel's transposition to the key.
        layer->followFlags &= static_cast<std::uint16_t>(~SeqScript_ReadU16(player, st));
        break;
    case 0xF1:
        layer->surroundEffectIndex = SeqScript_ReadU8(player, st);
        break;
    default:
        break;
    }
    return false;
}

} // namespace

extern "C" {

// ---- The free list ----

void Audio_InitLayerFreeList(void) {
    // Clears every layer and puts it on the free list. The owner pointer is set after the memset,
    // which would wipe it, and before the node is linked. Pointers to layers still in use would
    // refer to cleared ones afterwards.
    SoundDriverState& s = S();
    AudioList_Init(&s.layerFreeList);
    s.layerFreeList.pool = nullptr;
    for (SeqLayer& layer : s.layers) {
        std::memset(&layer, 0, sizeof layer);
        layer.listNode.u.owner = &layer;
        AudioList_PushBack(&s.layerFreeList, &layer.listNode);
    }
}

// ---- The tick ----

void SeqLayer_PrepareNextNote(SeqLayer* layer) {
    // a.
    if ((layer->flags & SEQ_LAYER_LEGATO) == 0) {
        SeqLayer_DecayNote(layer);
    } else if (layer->note != nullptr && layer->note->wantedParentLayer == layer) {
        // A legato layer normally keeps its note so that the next one can continue it. The
        // exception is a note that still names this layer as its wanted parent, which is let go.
        SeqLayer_DecayNote(layer);
    }
    // b.
    const std::uint8_t kind = layer->portamento.mode & 0x7F;
    // Modes 1 and 2 last for one note and are cleared here; other modes stay until the script
    // changes them. This runs before the script is read, so a portamento command placed ahead of
    // the next note still applies to it.
    if (kind == 1 || kind == 2) {
        layer->portamento.mode = 0;
    }
    // c.
    layer->flags |= SEQ_LAYER_NEEDS_INIT;
}

// Advances one layer by one tick: either counts down the current note or rest, or reads the script
// up to the next one, picks its sound and starts it.
void SeqLayer_ProcessTick(SeqLayer* layer) {
    // 1.
    if ((layer->flags & SEQ_LAYER_ENABLED) == 0 || layer->channel == nullptr || layer->channel->player == nullptr) {
        return;
    }
    // 2.
    if (layer->delay >= 2) {
        // A delay of 3 counts to 2, then 1, and the following tick reads the next note, so it
        // lasts three ticks in all.
        layer->delay = static_cast<std::int16_t>(layer->delay - 1);
        // gateDelay is the silent tail of the note: with delay 48 and gateDelay 12 the note decays
        // when 12 ticks remain. SEQ_LAYER_NO_NOTE then keeps the decay from being repeated on the
        // remaining ticks. A gateDelay of 0 is not reached, as the countdown stops at 1.
        if ((layer->flags & SEQ_LAYER_NO_NOTE) == 0 && layer->delay <= layer->gateDelay) {
            SeqLayer_DecayNote(layer);
            layer->flags |= SEQ_LAYER_NO_NOTE;
        }
        return;
    }
    // 3a-c.
    SeqLayer_PrepareNextNote(layer);
    // d. Rests and skipped notes of no length are passed in the same tick.
    for (int n = 0; n < kMaxCommandsPerRun; ++n) {
        // -1 means the layer has ended or used up its commands for this tick; the final decay step
        // below is skipped too.
        const std::int32_t cmd = SeqLayer_ProcessScript(layer);
        if (cmd == -1) {
            return;
        }
        const std::int32_t key = SeqLayer_DecodeNote(layer, cmd);
        if (key == -1) {
            if (layer->delay == 0) {
                continue;
            }
            break;
        }
        // The result tells SeqLayer_TriggerNote whether the sound changed; -1 means there is
        // nothing to start.
        const std::int32_t sameSound = SeqLayer_SetupNote(layer, key);
        if (sameSound != -1) {
            SeqLayer_TriggerNote(layer, sameSound);
        }
        break;
    }
    // e.
    if ((layer->flags & SEQ_LAYER_NO_NOTE) != 0 &&
        ((layer->flags & SEQ_LAYER_LEGATO) != 0 || layer->note != nullptr)) {
        // A rest, a muted note or a note without a sound ends what was still playing. This matters
        // for legato, where SeqLayer_PrepareNextNote may have left the previous note sounding.
        SeqLayer_DecayNote(layer);
    }
}

int32_t SeqLayer_ProcessScript(SeqLayer* layer) {
    SeqPlayer* player = PlayerOf(layer);
    for (int n = 0; n < kMaxCommandsPerRun; ++n) {
        // Bytes up to 0xC0 are notes or a rest and go back to the caller with their operands
        // unread; SeqLayer_DecodeNote reads those. The loop limit keeps a script that jumps in a
        // circle from holding up the tick.
        const std::uint8_t cmd = SeqScript_ReadU8(player, &layer->scriptState);
        if (cmd <= 0xC0) {
            return cmd;
        }
        if (RunLayerCommand(layer, cmd)) {
            return -1;
        }
    }
    // A script that never reaches a note waits for the next tick.
    layer->delay = 1;
    return -1;
}

// ---- Note decoding ----

int32_t SeqLayer_DecodeNote(SeqLayer* layer, int32_t command) {
    SeqPlayer* player = PlayerOf(layer);
    SeqChannel* channel = layer->channel;
    SeqScriptState* st = &layer->scriptState;
    const SoundDriverState& s = S();
    if (command == 0xC0) {
        // A rest reads only its length, which may be 0; SeqLayer_ProcessTick then goes on to the
        // next command in the same tick.
        layer->delay = static_cast<std::int16_t>(SeqScript_ReadVar(player, st));
        layer->flags &= static_cast<std::uint8_t>(~(SEQ_LAYER_NOTE_ENDED | SEQ_LAYER_NO_NOTE));
        layer->flags |= SEQ_LAYER_NO_NOTE;
        return -1;
    }
    layer->flags &= static_cast<std::uint8_t>(~SEQ_LAYER_NO_NOTE);
    // The low six bits are the key offset, 0 to 63, and the top two say which operands follow.
    // 0x45 is offset 5 of kind 0x40.
    const std::int32_t keyOffset = command & 0x3F;
    const std::int32_t kind = command & 0xC0;
    std::int32_t delay = 0;
    std::int32_t velocity = -1;
    // Large notes carry their own velocity, and their gate except in kind 0x40, which uses gate 0.
    // Kind 0x80 repeats the last delay instead of reading one. Other notes keep the velocity and
    // gate set earlier by commands.
    if ((channel->flags & SEQ_CHANNEL_LARGE_NOTES) != 0) {
        if (kind == 0x80) {
            delay = layer->lastDelay;
        } else {
            delay = SeqScript_ReadVar(player, st);
            layer->lastDelay = static_cast<std::uint16_t>(delay);
        }
        velocity = SeqScript_ReadU8(player, st);
        layer->gate = kind == 0x40 ? 0 : SeqScript_ReadU8(player, st);
    } else if (kind == 0x00) {
        delay = SeqScript_ReadVar(player, st);
        layer->lastDelay = static_cast<std::uint16_t>(delay);
    } else {
        // Neither short form reads an operand: kind 0x40 takes the default delay set by 0xC3, kind
        // 0x80 the last delay read. The default does not replace lastDelay.
        delay = kind == 0x40 ? layer->shortNoteDefaultDelay : layer->lastDelay;
    }
    // 1.
    if (velocity >= 0) {
        layer->velocitySquare = VelocitySquare(static_cast<std::uint32_t>(std::min(velocity, 127)));
    }
    // 2.
    const std::uint32_t seed = s.randomSeed;
    // The random change goes into velocitySquare2 only, so it does not build up from note to note.
    layer->velocitySquare2 = layer->velocitySquare;
    if (const std::uint32_t r = channel->velocityRandomVariance; r != 0) {
        // The variance is a percentage range. With a variance of 20 and seed 0x8000 the remainder
        // is 8, bit 15 makes it negative, and a value of 0.5 becomes 0.46.
        float d = static_cast<float>(seed % r) * layer->velocitySquare / 100.0f;
        if ((seed & 0x8000) != 0) {
            d = -d;
        }
        layer->velocitySquare2 = std::clamp(layer->velocitySquare + d, 0.0f, 1.0f);
    }
    // 3.
    layer->delay = static_cast<std::int16_t>(delay);
    // The gate is a fraction of 256: a delay of 48 with gate 64 leaves 48 * 64 / 256 = 12 silent
    // ticks at the end.
    std::int32_t gateDelay = (delay * layer->gate) >> 8;
    // 4.
    if (const std::uint32_t g = channel->gateTimeRandomVariance; g != 0) {
        // Uses the same seed as the velocity, but bit 14 for the sign. With gateDelay 12, variance
        // 50 and seed 0x4000 the remainder is 34, so 4 ticks are taken off and 8 remain. The clamp
        // keeps the tail no longer than the note.
        const auto d = static_cast<std::int32_t>(static_cast<std::int64_t>(gateDelay) * (seed % g) / 100);
        gateDelay = (seed & 0x4000) != 0 ? gateDelay - d : gateDelay + d;
        gateDelay = std::clamp(gateDelay, 0, delay);
    }
    layer->gateDelay = static_cast<std::int16_t>(gateDelay);
    // 5.
    const bool muted = (player->flags & SEQ_PLAYER_MUTED) != 0 && (channel->muteBehavior & 0x50) != 0;
    // Checked only after the operands are read and the delay is set, so a muted or skipping player
    // keeps its place in the script and its timing; just the sound is left out.
    if (muted || player->skipTicks != 0) {
        layer->flags |= SEQ_LAYER_NO_NOTE;
        return -1;
    }
    return keyOffset;
}

// ---- Sound selection ----

SoundFontSample* Instrument_GetSound(Instrument* instrument, int32_t key) {
    // Both limits belong to the normal range: with 40 and 80, key 39 takes the low sample, 40 to
    // 80 the normal one and 81 the high one.
    if (key < instrument->lowRangeTop) {
        return &instrument->lowSample;
    }
    if (key > instrument->highRangeBottom) {
        return &instrument->highSample;
    }
    return &instrument->normalSample;
}

// Works out key, sound, frequency and portamento for a decoded note. Returns -1 when nothing
// should start, 0 when an instrument's sample differs from the layer's previous sound, and 1
// otherwise; drums, sound effects and waves leave it at 1. SeqLayer_DecodeNote must have set the
// delay first.
int32_t SeqLayer_SetupNote(SeqLayer* layer, int32_t keyOffset) {
    SeqChannel* channel = layer->channel;
    SeqPlayer* player = channel->player;
    SoundDriverState& s = S();
    const std::int32_t kind = KindOf(layer);
    if (kind < 0) {
        return -1;
    }
    const bool followTransposition = (layer->followFlags & SEQ_FOLLOW_TRANSPOSITION) != 0;
    std::int32_t result = 1;
    float frequency = 1.0f;

    if (kind == 0) {
        // The key is the drum's index in the font, and the player's transposition is left out, so
        // transposing the whole sequence does not swap one drum for another.
        std::int32_t key = keyOffset + layer->transposition;
        if (followTransposition) {
            key += channel->transposition;
        }
        layer->key = static_cast<std::uint8_t>(key);
        Drum* drum = Font_GetDrum(channel->fontId, layer->key);
        if (drum == nullptr) {
            layer->flags |= SEQ_LAYER_NO_NOTE;
            layer->noteDuration = static_cast<std::uint16_t>(layer->delay);
            return -1;
        }
        layer->adsr.envelope = drum->envelope;
        layer->adsr.releaseRate = drum->releaseRate;
        if ((layer->flags & SEQ_LAYER_IGNORE_DRUM_PAN) == 0) {
            layer->pan = drum->pan;
        }
        layer->sound = &drum->sound;
        frequency = drum->sound.tuning;
    } else if (kind == 1) {
        layer->key = static_cast<std::uint8_t>(keyOffset);
        // The key offset covers only 64 effects, so the layer's transposition selects the bank:
        // transposition 2 with offset 5 is effect 133.
        SoundFontSample* effect = Font_GetSoundEffect(channel->fontId, layer->transposition * 64 + keyOffset);
        if (effect == nullptr) {
            layer->flags |= SEQ_LAYER_NO_NOTE;
            layer->noteDuration = static_cast<std::uint16_t>(layer->delay + 1);
            return -1;
        }
        layer->sound = effect;
        frequency = effect->tuning;
    } else {
        std::int32_t sum = keyOffset + layer->transposition + player->transposition;
        if (followTransposition) {
            sum += channel->transposition;
        }
        const auto key = static_cast<std::uint8_t>(sum);
        layer->key = key;
        // A sum below zero wraps to a high byte, -1 to 255, so this one test rejects keys on both
        // sides. A muted channel still records the key as its last one.
        if (key >= 128 || (channel->flags & SEQ_CHANNEL_MUTED) != 0) {
            if ((channel->flags & SEQ_CHANNEL_MUTED) != 0) {
                channel->lastKey = key;
            }
            layer->flags |= SEQ_LAYER_NO_NOTE;
            return -1;
        }
        // Must agree with KindOf: 255 on the layer means the channel's instrument, any other value
        // the layer's own, which is null for a wave.
        Instrument* instrument = layer->instOrWave == 255 ? channel->instrument : layer->instrument;
        // Without an instrument a wave from 192 plays a reverb's ring.
        const auto waveSound = [&]() -> SoundFontSample* {
            const std::int32_t reverb = kind - 192;
            return reverb >= 0 && reverb < SOUND_MAX_REVERBS ? &s.reverbs[reverb].sound : nullptr;
        };
        const std::uint8_t portamento = layer->portamento.mode & 0x7F;
        if (portamento == 0) {
            if (instrument != nullptr) {
                SoundFontSample* sound = Instrument_GetSound(instrument, key);
                // The comparison has to come before layer->sound is replaced. SeqLayer_TriggerNote
                // uses it to decide whether a legato note can go on.
                result = sound == layer->sound ? 1 : 0;
                layer->sound = sound;
                frequency = NoteFrequency(key) * sound->tuning;
            } else {
                layer->sound = waveSound();
                frequency = NoteFrequency(key);
            }
        } else {
            const std::uint8_t target = layer->portamentoTargetKey;
            float tuning = 1.0f;
            if (instrument != nullptr) {
                // One sample serves the whole glide, chosen by the higher of the two keys, so both
                // end frequencies use the same tuning.
                SoundFontSample* sound = Instrument_GetSound(instrument, std::max<std::int32_t>(key, target));
                result = sound == layer->sound ? 1 : 0;
                layer->sound = sound;
                tuning = sound->tuning;
            } else {
                layer->sound = waveSound();
            }
            const float f1 = NoteFrequency(key) * tuning;
            const float f2 = NoteFrequency(target) * tuning;
            Portamento& p = layer->portamento;
            switch (portamento) {
            case 1:
            case 3:
            case 5:
                frequency = f2;
                // The frequency is one end of the glide, and frequency * (1 + extent) the other.
                // With f1 = 440 and f2 = 220 these modes store 220 and 1.0, while modes 2 and 4
                // store 440 and -0.5. The zero test avoids a division by zero.
                p.extent = f2 != 0.0f ? f1 / f2 - 1.0f : 0.0f;
                break;
            case 2:
            case 4:
                frequency = f1;
                p.extent = f1 != 0.0f ? f2 / f1 - 1.0f : 0.0f;
                break;
            default:
                frequency = f1;
                p.extent = 0.0f;
                break;
            }
            p.speed = PortamentoSpeed(layer);
            p.cur = 0;
            if (portamento == 5) {
                // Mode 5 chains its glides: the key of this note becomes the target key that the
                // next note is paired with.
                layer->portamentoTargetKey = key;
            }
        }
    }

    // The common end.
    layer->noteDuration = static_cast<std::uint16_t>(layer->delay);
    layer->freqScale = frequency * layer->bend;
    // noteDuration was stored above and so stays 0 for such a note, while the delay becomes a real
    // number of ticks.
    if (layer->delay == 0) {
        // The note lasts its whole sample.
        layer->gateDelay = 0;
        // The length in ticks grows with tempo and sample length and shrinks as the pitch rises:
        // doubling freqScale halves it. A scale of 0 or less takes the longest delay instead of
        // dividing.
        const float ticks = layer->freqScale > 0.0f ? static_cast<float>(player->tempo) *
                                                          static_cast<float>(SoundLength(layer)) *
                                                          s.tempoToTimeFactor / layer->freqScale
                                                    : static_cast<float>(kMaxWholeSampleDelay);
        // A result that is not a number fails the comparison and becomes 0. Adding 1 below keeps
        // the delay at 1 or more.
        const float bounded = ticks >= 0.0f ? std::min(ticks, static_cast<float>(kMaxWholeSampleDelay)) : 0.0f;
        layer->delay = static_cast<std::int16_t>(static_cast<std::int32_t>(bounded) + 1);
        // The tempo form of the speed is based on the delay, which was still 0 when first used, so
        // it is worked out again.
        if ((layer->portamento.mode & 0x80) != 0) {
            layer->portamento.speed = PortamentoSpeed(layer);
        }
    }
    channel->lastKey = layer->key;
    return result;
}

// ---- Note start ----

void SeqLayer_TriggerNote(SeqLayer* layer, int32_t sameSound) {
    const std::uint8_t flags = layer->flags;
    // 1.
    if ((flags & SEQ_LAYER_LEGATO) != 0 && (flags & SEQ_LAYER_NOTE_ENDED) != 0) {
        return;
    }
    Note* note = layer->note;
    // 2.
    const bool keep = (flags & SEQ_LAYER_LEGATO) != 0 && note != nullptr && sameSound == 1 &&
                      (flags & SEQ_LAYER_NOTE_ON) != 0 && note->parentLayer == layer;
    // The voice is kept only for a legato note with an unchanged sound that is on and still
    // belongs to this layer. Anything else needs a new voice, and a changed sound first lets the
    // old one decay.
    if (!keep) {
        // 3.
        if (sameSound == 0) {
            SeqLayer_DecayNote(layer);
        }
        // 4.
        note = SeqLayer_AllocNote(layer);
        if (note == nullptr) {
            return;
        }
        // The voice returned may not have this layer as its parent yet; vibrato is then not set up
        // here.
        if (note->parentLayer == layer) {
            Note_InitVibrato(note);
        }
    }
    // 5.
    if (note->parentLayer == layer) {
        // Runs for a kept voice as well, which is how a legato note picks up the portamento values
        // of the new key.
        Note_InitPortamento(note);
    }
}

// ---- Font lookups ----

Instrument* Font_GetInstrument(int32_t fontId, int32_t index) {
    const SoundFontInfo* info = LoadedFont(fontId);
    if (info == nullptr) {
        return nullptr;
    }
    SoundDriverState& s = S();
    const auto code = static_cast<std::uint32_t>(fontId * 256 + index);
    // The low 16 bits of an error code hold font and index: font 2, index 5 outside the list gives
    // 0x03000205, and an empty slot inside it 0x01000205.
    if (index < 0 || index >= InstrumentCount(*info)) {
        s.errorCode = 0x03000000u + code;
        return nullptr;
    }
    Instrument* instrument = info->instruments != nullptr ? info->instruments[index] : nullptr;
    if (instrument == nullptr) {
        s.errorCode = 0x01000000u + code;
    }
    return instrument;
}

Drum* Font_GetDrum(int32_t fontId, int32_t index) {
    const SoundFontInfo* info = LoadedFont(fontId);
    if (info == nullptr) {
        return nullptr;
    }
    SoundDriverState& s = S();
    const auto code = static_cast<std::uint32_t>(fontId * 256 + index);
    if (index < 0 || index >= info->drumCount) {
        s.errorCode = 0x04000000u + code;
        return nullptr;
    }
    // A font without a drum list gives null and records nothing; only an empty slot in an existing
    // list gives the 0x05 code.
    if (info->drums == nullptr) {
        return nullptr;
    }
    Drum* drum = info->drums[index];
    if (drum == nullptr) {
        s.errorCode = 0x05000000u + code;
    }
    return drum;
}

SoundFontSample* Font_GetSoundEffect(int32_t fontId, int32_t index) {
    const SoundFontInfo* info = LoadedFont(fontId);
    if (info == nullptr) {
        return nullptr;
    }
    if (index < 0 || index >= info->soundEffectCount) {
        S().errorCode = 0x04000000u + static_cast<std::uint32_t>(fontId * 256 + index);
        return nullptr;
    }
    // Effects are stored in the list itself, so an unused one shows by its null sample, not by a
    // null pointer. It is reported as null without an error code.
    if (info->soundEffects == nullptr || info->soundEffects[index].sample == nullptr) {
        return nullptr;
    }
    return &info->soundEffects[index];
}

// Replaces one entry of a loaded font. Returns 0 on success, -1 for no font, -2 for a font that is
// not loaded, and -3 for a bad kind, index or list; the driver's errorCode is not written here.
int32_t Font_SetEntry(int32_t kind, int32_t fontId, int32_t index, void* pointer) {
    if (fontId == SOUND_NO_ID) {
        return -1;
    }
    SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    if (info == nullptr || SoundLoad_IsFontLoaded(fontId) == 0) {
        return -2;
    }
    switch (kind) {
    case 0:
        if (info->drums == nullptr || index < 0 || index >= info->drumCount) {
            return -3;
        }
        // The pointer itself is stored, so the drum must live as long as the font can use it. Null
        // empties the slot, and Font_GetDrum then records the 0x05 code for it. Instruments in
        // kind 2 work the same way, with the 0x01 code.
        info->drums[index] = static_cast<Drum*>(pointer);
        return 0;
    case 1:
        if (info->soundEffects == nullptr || index < 0 || index >= info->soundEffectCount || pointer == nullptr) {
            return -3;
        }
        // An effect is copied into the list, so the caller may discard its own afterwards; null is
        // refused above because there would be nothing to copy.
        std::memcpy(&info->soundEffects[index], pointer, sizeof(SoundFontSample));
        return 0;
    case 2:
        if (info->instruments == nullptr || index < 0 || index >= InstrumentCount(*info)) {
            return -3;
        }
        info->instruments[index] = static_cast<Instrument*>(pointer);
        return 0;
    default:
        return -3;
    }
}

} // extern "C"
