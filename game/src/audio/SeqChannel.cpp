// Sequence channels: the instrument parts of a playing sequence. Sections: the tick; the commands
// below 0xA0 (ports and layers); the commands from 0xA0 (arguments by the game's table); the
// parameter changes; start, stop and reset; layers in and out of the slots; instruments, fonts,
// priorities and volume.

#include "SeqAccess.h"

#include "game/audio/AudioDma.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/Reverb.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"

#include <cstdint>
#include <cstring>

namespace {

using namespace Game::Sound;

// Runs the scripts of a sequence's channels and passes their settings on to layers and notes. On
// each tick SeqChannel_ProcessTick waits out the delay or runs commands, split at 0xA0 into two
// dispatchers, and then ticks the layers. Commands mostly store a value and raise a change bit;
// SeqChannel_ApplyChanges later works out the note values from them and clears the bits. Layers
// move between the channel's slots and a free list in gSoundDriver. A slot may hold the shared
// disabledChannel, which most entry points refuse. SeqChannel_Reset sets defaults, but a channel
// needs SeqChannel_Start to get a script.
SoundDriverState& S() {
    return gSoundDriver;
}

// What a channel's instrument pointer holds for drums and sound effects.
Instrument* const kDrumsCode = reinterpret_cast<Instrument*>(std::uintptr_t{1});
// Like the code above, this is a marker and not an address: compare an instrument pointer with
// both before reading through it.
Instrument* const kEffectsCode = reinterpret_cast<Instrument*>(std::uintptr_t{2});

// The starting vibrato of a reset channel and of a new layer. Command 0xEC sets all fields to zero
// instead.
constexpr VibratoRamp kDefaultVibrato = {2048, 0, 2048, 0, 0, 0, 0};

// What a command tells RunChannelScript: read on, stop for this tick but still tick the layers, or
// stop and leave the layers alone because they are freed.
enum class Step {
    Next,
    // The script waits: its delay is set, or it stopped itself.
    EndTick,
    // The script ended and disabled the channel.
    Disabled,
};

bool Enabled(const SeqChannel* channel) {
    return (channel->flags & SEQ_CHANNEL_ENABLED) != 0;
}

bool PlayerMuted(const SeqChannel* channel) {
    return channel->player != nullptr && (channel->player->flags & SEQ_PLAYER_MUTED) != 0;
}

void SetFlag(std::uint8_t& flags, std::uint8_t bit, bool on) {
    flags = static_cast<std::uint8_t>(on ? flags | bit : flags & ~bit);
}

// Turns the table pointer back into an offset, so that reads go through the bounded accessors. A
// table outside the sequence then reads as zeros.
std::int64_t DynOffset(const SeqChannel* channel) {
    return static_cast<std::int64_t>(SeqOffset(channel->player, channel->dynTable));
}

// Entry i of the channel's table of offsets.
std::uint16_t DynEntry(const SeqChannel* channel, std::int32_t i) {
    // Entries are two bytes, high byte first: entry 3 lies 6 bytes after the table's start.
    return SeqU16(channel->player, DynOffset(channel) + 2 * std::int64_t{i});
}

// SeqChannel_AllocLayer leaves the script position alone, so it is set here, and just when a layer
// was obtained.
void AllocLayerAt(SeqChannel* channel, std::int32_t slot, std::uint8_t* pc) {
    if (SeqChannel_AllocLayer(channel, slot) == 0) {
        channel->layers[slot]->scriptState.pc = pc;
    }
}

// The layer's note goes fully when its player has finished, else by decay.
void ReleaseLayerNote(SeqLayer* layer) {
    const SeqChannel* channel = layer->channel;
    if (channel != nullptr && channel->player != nullptr &&
        (channel->player->flags & SEQ_PLAYER_FINISHED) != 0) {
        SeqLayer_FullReleaseNote(layer);
    } else {
        SeqLayer_DecayNote(layer);
    }
}

// Commands 0xC6 and 0xEB: with a default font the argument counts back from the end of the
// sequence's font list (1 is its last font); only a font in the caches is taken.
void ChangeFont(SeqChannel* channel, std::uint16_t which) {
    const SeqPlayer* player = channel->player;
    std::int32_t font = which;
    // Without a default font the argument is itself the font id.
    if (player->defaultFontId != SOUND_NO_ID) {
        std::int32_t count = 0;
        const std::uint8_t* fonts = SoundLoad_GetSeqFonts(player->seqId, &count);
        // Keeps the index below within the list. With 3 fonts, argument 1 picks fonts[2] and 3
        // picks fonts[0]; 0 and 4 change nothing.
        if (fonts == nullptr || which < 1 || which > count) {
            return;
        }
        font = fonts[count - which];
    }
    const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_FONTS, font);
    // A font that is not cached is ignored, and the channel keeps its old one.
    if (SoundHeap_FindCached(SOUND_TABLE_FONTS, SOUND_CACHE_EITHER, real) != nullptr) {
        channel->fontId = static_cast<std::uint8_t>(real);
    }
}

// Commands 0xE7 and 0xE8 after their first three values.
void SetPanAndReverb(SeqChannel* channel, const std::uint8_t b[5]) {
    channel->transposition = static_cast<std::int8_t>(b[0]);
    channel->pan = b[1];
    channel->panChannelWeight = b[2];
    channel->reverb = b[3];
    channel->reverbIndex = b[4];
    // Pan and weight enter panProduct, which is recomputed just when this bit is set.
    channel->changes |= SEQ_CHANGE_PAN;
}

// ---- Commands below 0xA0 ----

Step RunLowCommand(SeqChannel* channel, std::uint8_t cmd) {
    SeqPlayer* player = channel->player;
    SeqScriptState* st = &channel->scriptState;
    // The high half of the byte picks the command and the low half is its operand. Where a command
    // needs just 0-7, rows 8-15 often form a second command.
    const std::int32_t row = cmd & 15;
    std::uint8_t* ports = channel->ioPorts;
    switch (cmd >> 4) {
    case 0x0:
        // A delay of 0 goes straight on to the next command in the same tick.
        channel->delay = static_cast<std::uint16_t>(row);
        return row == 0 ? Step::Next : Step::EndTick;
    case 0x1: {
        // The port doubles as the load's status byte. It is set to 255 before the request, so that
        // a result written during the call is not overwritten.
        std::uint8_t& port = ports[row & 7];
        port = 255;
        auto* done = reinterpret_cast<std::int8_t*>(&port);
        if (row < 8) {
            if (st->value >= 0) {
                SlowLoad_StartSample(channel->fontId, st->value, done);
            } else {
                // A negative value names no sample; the port becomes 0 at once.
                port = 0;
            }
        } else {
            // Rows 8-15 use the same eight ports but take the sample number from value16, counted
            // from 256.
            SlowLoad_StartSample(channel->fontId, 256 + channel->value16, done);
        }
        return Step::Next;
    }
    case 0x2:
        // The row may name this very channel. Its layers are then freed and its script goes on at
        // the new address.
        SeqChannel_Start(player, row, SeqAt(player, SeqScript_ReadU16(player, st)));
        return Enabled(channel) ? Step::Next : Step::Disabled;
    case 0x3: {
        // Read before the target is checked, so that the script moves past the operand even when
        // nothing is stored.
        const std::uint8_t port = SeqScript_ReadU8(player, st);
        SeqChannel* target = player->channels[row];
        // The shared disabledChannel is not written to, whereas command 0x4 may read from it.
        if (IsRealChannel(target) && port < 8) {
            target->ioPorts[port] = static_cast<std::uint8_t>(st->value);
        }
        return Step::Next;
    }
    case 0x4: {
        const std::uint8_t port = SeqScript_ReadU8(player, st);
        const SeqChannel* target = player->channels[row];
        if (target != nullptr && port < 8) {
            st->value = static_cast<std::int8_t>(target->ioPorts[port]);
        }
        return Step::Next;
    }
    case 0x5:
        if (row < 8) {
            st->value = static_cast<std::int8_t>(st->value - ports[row]);
        }
        return Step::Next;
    case 0x6:
        if (row < 8) {
            st->value = static_cast<std::int8_t>(ports[row]);
            // Ports 0 and 1 are emptied by reading: a second read gives 255, which is -1 as a
            // signed value. Ports 2-7 keep theirs.
            if (row < 2) {
                ports[row] = 255;
            }
        }
        return Step::Next;
    case 0x7:
        if (row < 8) {
            ports[row] = static_cast<std::uint8_t>(st->value);
            return Step::Next;
        }
        {
            // The offset is signed and counts from the byte after the operand, because the read
            // has already moved pc: FF F0 means 16 bytes back from there.
            const auto rel = static_cast<std::int16_t>(SeqScript_ReadU16(player, st));
            AllocLayerAt(channel, LayerSlot(cmd),
                         reinterpret_cast<std::uint8_t*>(Address(st->pc) + static_cast<std::uintptr_t>(std::intptr_t{rel})));
        }
        return Step::Next;
    case 0x8:
        if (row < 8) {
            const SeqLayer* layer = channel->layers[LayerSlot(cmd)];
            // The script sees -1 for an empty slot, 0 for a layer still running and 1 for a
            // finished one.
            st->value = layer == nullptr ? -1 : (layer->flags & SEQ_LAYER_FINISHED) != 0 ? 1 : 0;
        } else {
            AllocLayerAt(channel, LayerSlot(cmd), SeqAt(player, SeqScript_ReadU16(player, st)));
        }
        return Step::Next;
    case 0x9:
        if (row < 8) {
            SeqChannel_FreeLayer(channel, LayerSlot(cmd));
        } else if (st->value != -1) {
            // -1 stands for no choice; other values pick the layer's script from the channel's
            // table.
            AllocLayerAt(channel, LayerSlot(cmd), SeqAt(player, DynEntry(channel, st->value)));
        }
        return Step::Next;
    default:
        return Step::Next;
    }
}

// ---- Commands from 0xA0 ----

Step RunHighCommand(SeqChannel* channel, std::uint8_t cmd) {
    SeqPlayer* player = channel->player;
    SeqScriptState* st = &channel->scriptState;
    std::uint16_t a[3];
    // Arguments are read before the command is looked at, so commands that do nothing still move
    // the script past theirs.
    SeqScript_ReadArgs(player, st, cmd, a);
    const std::uint16_t a1 = a[0];
    const auto byte1 = static_cast<std::uint8_t>(a1);
    // Commands from 0xF2 are handled by the shared control flow. Its result -1 ends the script, 0
    // goes on and any other value is the delay to wait.
    if (cmd >= 0xF2) {
        const std::int32_t result = SeqScript_RunControlFlow(player, st, cmd, a1);
        if (result == -1) {
            SeqChannel_Disable(channel);
            return Step::Disabled;
        }
        if (result != 0) {
            channel->delay = static_cast<std::uint16_t>(result);
            return Step::EndTick;
        }
        return Step::Next;
    }
    std::int8_t& value = st->value;
    switch (cmd) {
    case 0xA0:
    case 0xA1:
        // 0xA0 and 0xA2 take the index from the argument, 0xA1 and 0xA3 from value16. Without a
        // data buffer the four do nothing.
        if (channel->dataBuffer != nullptr) {
            value = static_cast<std::int8_t>(channel->dataBuffer[cmd == 0xA0 ? a1 : channel->value16]);
        }
        break;
    case 0xA2:
    case 0xA3:
        if (channel->dataBuffer != nullptr) {
            channel->dataBuffer[cmd == 0xA2 ? a1 : channel->value16] = static_cast<std::uint8_t>(value);
        }
        break;
    case 0xA4:
        channel->surroundEffectIndex = byte1;
        break;
    case 0xA5:
        value = static_cast<std::int8_t>(value + channel->channelIndex);
        break;
    case 0xA6:
        // Each channel writes to a byte of its own: with value 5, arguments 2 and 0x100, channel 3
        // stores 7 at offset 0x103.
        SeqWriteByte(player, std::int64_t{a[1]} + channel->channelIndex, static_cast<std::uint8_t>(value + a1));
        break;
    case 0xB0:
        // The coefficients are written in place as host 16-bit values.
        if ((a1 & 1) == 0) {
            // Eight 16-bit coefficients must lie wholly in the sequence. An odd offset was turned
            // away above, because the bytes are used through a 16-bit pointer.
            if (std::uint8_t* record = SeqRecord(player, a1, 16)) {
                channel->filter = reinterpret_cast<std::int16_t*>(record);
            }
        }
        break;
    case 0xB1:
        channel->filter = nullptr;
        break;
    case 0xB2:
        // Reads a 16-bit entry of the table at the argument: offset 0x200 with value 3 reads the
        // two bytes at 0x206.
        channel->value16 = SeqU16(player, std::int64_t{a1} + 2 * value);
        break;
    case 0xB3:
        if (channel->filter != nullptr) {
            Filter_Load(channel->filter, a1 >> 4, a1 & 15);
        }
        break;
    case 0xB4:
        channel->dynTable = SeqAt(player, channel->value16);
        break;
    case 0xB5:
        channel->value16 = DynEntry(channel, value);
        break;
    case 0xB6:
        // The same table as for 0xB5, but read as single bytes, so value is not doubled.
        value = static_cast<std::int8_t>(SeqByte(player, DynOffset(channel) + value));
        break;
    case 0xB7: {
        const std::uint32_t r = Audio_NextRandom();
        // An argument of 0 asks for the full 16 bits and also must not reach the remainder.
        // Otherwise the result is 0 to a1 - 1.
        channel->value16 = static_cast<std::uint16_t>(a1 == 0 ? r & 0xFFFF : r % a1);
        break;
    }
    case 0xB8: {
        const std::uint32_t r = Audio_NextRandom();
        // The result is kept as a signed byte, so 128 and above come out negative: 200 becomes
        // -56.
        value = static_cast<std::int8_t>(a1 == 0 ? r & 0xFF : r % a1);
        break;
    }
    case 0xB9:
        channel->velocityRandomVariance = byte1;
        break;
    case 0xBA:
        channel->gateTimeRandomVariance = byte1;
        break;
    case 0xBB:
        channel->combFilterSize = byte1;
        channel->combFilterGain = a[1];
        break;
    case 0xBC:
        channel->value16 = static_cast<std::uint16_t>(channel->value16 + a1);
        break;
    case 0xBD:
        channel->startSamplePos = a1;
        break;
    case 0xBE:
        // There are four hook slots; an empty one leaves value as it was.
        if (a1 <= 3 && gSoundDriverHooks.customFunctions[a1] != nullptr) {
            value = static_cast<std::int8_t>(gSoundDriverHooks.customFunctions[a1](value, channel));
        }
        break;
    case 0xC1:
        SeqChannel_SetInstrument(channel, byte1);
        break;
    case 0xC2:
        channel->dynTable = SeqAt(player, a1);
        break;
    case 0xC3:
        channel->flags &= static_cast<std::uint8_t>(~SEQ_CHANNEL_LARGE_NOTES);
        break;
    case 0xC4:
        channel->flags |= SEQ_CHANNEL_LARGE_NOTES;
        break;
    case 0xC5:
        // A jump through the table that leaves no way back; 0xE4 is the form that returns.
        if (value != -1) {
            st->pc = SeqAt(player, DynEntry(channel, value));
        }
        break;
    case 0xC6:
        ChangeFont(channel, a1);
        break;
    case 0xC7:
        SeqWriteByte(player, a[1], static_cast<std::uint8_t>(value + a1));
        break;
    case 0xC8:
        value = static_cast<std::int8_t>(value - a1);
        break;
    case 0xC9:
        value = static_cast<std::int8_t>(value & a1);
        break;
    case 0xCC:
        value = static_cast<std::int8_t>(a1);
        break;
    case 0xCA:
        channel->muteBehavior = byte1;
        channel->changes |= SEQ_CHANGE_VOLUME;
        break;
    case 0xCB:
        value = static_cast<std::int8_t>(SeqByte(player, std::int64_t{a1} + value));
        break;
    case 0xCD:
        // The argument may name this very channel; the check at the end of this function then
        // stops the script.
        if (a1 < SEQ_PLAYER_CHANNELS && IsRealChannel(player->channels[a1])) {
            SeqChannel_Disable(player->channels[a1]);
        }
        break;
    case 0xCE:
        channel->value16 = a1;
        break;
    case 0xCF:
        // Both bytes must lie in the sequence, or neither is written. High byte first, as SeqU16
        // reads them.
        if (SeqHolds(player, a1, 2)) {
            player->seqData[a1] = static_cast<std::uint8_t>(channel->value16 >> 8);
            player->seqData[a1 + 1] = static_cast<std::uint8_t>(channel->value16);
        }
        break;
    case 0xD0:
        // Bit 7 goes to the headset flag, the lower seven bits to stereoBits: 0x83 sets the flag
        // and stores 3.
        SetFlag(channel->flags, SEQ_CHANNEL_STEREO_HEADSET, (a1 & 0x80) != 0);
        channel->stereoBits = static_cast<std::uint8_t>(a1 & 0x7F);
        break;
    case 0xD1:
        channel->noteAllocPolicy = byte1;
        break;
    case 0xD2:
        channel->adsr.sustain = byte1;
        break;
    case 0xD3:
        // Flipping the top bit turns a signed argument into an index in ascending order: -128
        // becomes 0, 0 becomes 128 and 127 becomes 255.
        channel->freqScale = OctavePitchBend(byte1 ^ 0x80);
        channel->changes |= SEQ_CHANGE_FREQUENCY;
        break;
    case 0xD4:
        channel->reverb = byte1;
        break;
    case 0xD7:
        // Start and target are equal and the change delay is 0, so the rate is steady from the
        // outset: argument 10 gives 320 for both.
        channel->vibrato.rateStart = static_cast<std::uint16_t>(a1 * 32);
        channel->vibrato.rateTarget = static_cast<std::uint16_t>(a1 * 32);
        channel->vibrato.rateChangeDelay = 0;
        break;
    case 0xD8:
        // The extent is set with a start of 0 and no change delay: argument 10 gives a target of
        // 80.
        channel->vibrato.extentTarget = static_cast<std::uint16_t>(a1 * 8);
        channel->vibrato.extentStart = 0;
        channel->vibrato.extentChangeDelay = 0;
        break;
    case 0xD9:
        channel->adsr.releaseRate = byte1;
        break;
    case 0xDA:
        // The envelope is kept as a pointer into the sequence, so a script that later writes to
        // these bytes changes it. A record with fewer than 4 bytes in the sequence is refused.
        if (const std::uint8_t* envelope = SeqRecord(player, a1, 4)) {
            channel->adsr.envelope = envelope;
        }
        break;
    case 0xDB:
        channel->transposition = static_cast<std::int8_t>(a1);
        break;
    case 0xDC:
        channel->panChannelWeight = byte1;
        channel->changes |= SEQ_CHANGE_PAN;
        break;
    case 0xDD:
        channel->pan = byte1;
        channel->changes |= SEQ_CHANGE_PAN;
        break;
    case 0xDE:
        // 32768 leaves the pitch as it is, 16384 halves the frequency, and 65535 almost doubles
        // it.
        channel->freqScale = static_cast<float>(a1) / 32768.0f;
        channel->changes |= SEQ_CHANGE_FREQUENCY;
        break;
    case 0xDF:
        SeqChannel_SetVolume(channel, byte1);
        break;
    case 0xE0:
        // 128 is full scale; larger arguments raise the volume.
        channel->volumeScale = static_cast<float>(a1) / 128.0f;
        channel->changes |= SEQ_CHANGE_VOLUME;
        break;
    case 0xE1:
        // The ramp form of 0xD7: arguments 10, 20 and 2 give a rate start of 320, a target of 640
        // and a change delay of 32.
        channel->vibrato.rateStart = static_cast<std::uint16_t>(a1 * 32);
        channel->vibrato.rateTarget = static_cast<std::uint16_t>(a[1] * 32);
        channel->vibrato.rateChangeDelay = static_cast<std::uint16_t>(a[2] * 16);
        break;
    case 0xE2:
        channel->vibrato.extentStart = static_cast<std::uint16_t>(a1 * 8);
        channel->vibrato.extentTarget = static_cast<std::uint16_t>(a[1] * 8);
        channel->vibrato.extentChangeDelay = static_cast<std::uint16_t>(a[2] * 16);
        break;
    case 0xE3:
        channel->vibrato.delay = static_cast<std::uint16_t>(a1 * 16);
        break;
    case 0xE4:
        // A call through the table. pc already stands after the command, so it is the return
        // position. With four positions stacked, or value -1, the script just goes on.
        if (value != -1 && st->depth < 4) {
            st->stack[st->depth] = st->pc;
            st->depth += 1;
            st->pc = SeqAt(player, DynEntry(channel, value));
        }
        break;
    case 0xE5:
        channel->reverbIndex = byte1;
        break;
    case 0xE6:
        channel->bookOffset = byte1;
        break;
    case 0xE7: {
        std::uint8_t b[8];
        // Eight settings from a record elsewhere in the sequence, in the order in which 0xE8
        // carries them inline. Bytes outside the sequence read as 0.
        for (int i = 0; i < 8; ++i) {
            b[i] = SeqByte(player, std::int64_t{a1} + i);
        }
        channel->muteBehavior = b[0];
        channel->noteAllocPolicy = b[1];
        SeqChannel_SetPriorities(channel, b[2]);
        SetPanAndReverb(channel, b + 3);
        break;
    }
    case 0xE8: {
        channel->muteBehavior = byte1;
        channel->noteAllocPolicy = static_cast<std::uint8_t>(a[1]);
        SeqChannel_SetPriorities(channel, static_cast<std::uint8_t>(a[2]));
        std::uint8_t b[5];
        for (std::uint8_t& v : b) {
            // The argument reader delivers three values at most; the other five are read here,
            // which also moves the script past them.
            v = SeqScript_ReadU8(player, st);
        }
        SetPanAndReverb(channel, b);
        break;
    }
    case 0xE9:
        SeqChannel_SetPriorities(channel, byte1);
        break;
    case 0xEA:
        // From the next tick on the script is skipped, while the layers go on ticking.
        channel->flags |= SEQ_CHANNEL_STOPPED;
        return Step::EndTick;
    case 0xEB:
        // The font comes first, because the instrument is looked up in the channel's current font.
        ChangeFont(channel, a1);
        SeqChannel_SetInstrument(channel, static_cast<std::uint8_t>(a[1]));
        break;
    case 0xEC:
        // Clears the sound shaping, but leaves volume, pan, reverb and priorities as the script
        // has set them.
        channel->vibrato = VibratoRamp{};
        channel->filter = nullptr;
        channel->adsr.sustain = 0;
        channel->gain = 0;
        channel->velocityRandomVariance = 0;
        channel->gateTimeRandomVariance = 0;
        channel->combFilterSize = 0;
        channel->combFilterGain = 0;
        channel->bookOffset = 0;
        channel->startSamplePos = 0;
        channel->freqScale = 1.0f;
        break;
    case 0xED:
        channel->gain = byte1;
        break;
    case 0xEE:
        channel->freqScale = FinePitchBend(byte1 ^ 0x80);
        channel->changes |= SEQ_CHANGE_FREQUENCY;
        break;
    case 0xF0:
        NotePool_Clear(&channel->notePool);
        break;
    case 0xF1:
        NotePool_Fill(&channel->notePool, a1);
        break;
    default:
        // 0xA7-0xAF, 0xBF, 0xC0, 0xD5, 0xD6, 0xEF: nothing.
        break;
    }
    // A command may have disabled this channel itself, as 0xCD can, and the script must not run on
    // then.
    return Enabled(channel) ? Step::Next : Step::Disabled;
}

// Commands until one ends the tick; false when the channel was disabled.
bool RunChannelScript(SeqChannel* channel) {
    for (int n = 0; n < kMaxCommandsPerRun; ++n) {
        const std::uint8_t cmd = SeqScript_ReadU8(channel->player, &channel->scriptState);
        const Step step = cmd < 0xA0 ? RunLowCommand(channel, cmd) : RunHighCommand(channel, cmd);
        if (step == Step::Disabled) {
            return false;
        }
        if (step == Step::EndTick) {
            return true;
        }
    }
    // The command limit was reached. A delay of 1 lets the next tick run the script again from
    // where it stands.
    channel->delay = 1;
    return true;
}

} // namespace

extern "C" {

SeqChannel* SoundDriver_DisabledChannel(void) {
    return &S().disabledChannel;
}

// ---- The tick ----

void SeqChannel_ProcessTick(SeqChannel* channel) {
    if (!IsRealChannel(channel) || channel->player == nullptr) {
        return;
    }
    // 1.
    if ((channel->flags & SEQ_CHANNEL_STOPPED) == 0) {
        // 2.
        if (PlayerMuted(channel) && (channel->muteBehavior & 0x80) != 0) {
            // A full pause: neither the delay nor the layers advance, so the channel later goes on
            // from the same place.
            return;
        }
        // 3.
        if (channel->delay >= 2) {
            // The script runs again once the delay is down to 1. A delay of 5 set in one tick
            // counts 4, 3, 2, 1 over the next four, and the fifth runs commands.
            channel->delay -= 1;
        } else if (!RunChannelScript(channel)) {
            // Disabling has freed the layers, so there is nothing left to tick.
            return;
        }
    }
    // 4.
    for (SeqLayer* layer : channel->layers) {
        if (layer != nullptr) {
            SeqLayer_ProcessTick(layer);
        }
    }
}

// ---- The parameter changes ----

void SeqChannel_ApplyChanges(SeqChannel* channel, int32_t recalcVolume, int32_t applyPlayerFreq) {
    const SeqPlayer* player = channel->player;
    if (player == nullptr) {
        return;
    }
    // 1.
    if (recalcVolume != 0 || (channel->changes & SEQ_CHANGE_VOLUME) != 0) {
        // The three factors are multiplied before squaring, so a total of 0.5 ends as an applied
        // volume of 0.25.
        float v = channel->volumeScale * channel->volume * player->appliedVolume;
        // Bit 0x20 of the mute behaviour makes the channel quieter while its player is muted.
        if ((player->flags & SEQ_PLAYER_MUTED) != 0 && (channel->muteBehavior & 0x20) != 0) {
            v *= player->muteVolumeScale;
        }
        channel->appliedVolume = v * v;
    }
    // 2.
    if ((channel->changes & SEQ_CHANGE_PAN) != 0) {
        // Worked out once for all layers: pan 64 with weight 128 gives 8192, which the blend below
        // shifts back to 64.
        channel->panProduct = channel->pan * channel->panChannelWeight;
    }
    // 3.
    float f = channel->freqScale;
    if (applyPlayerFreq != 0) {
        f *= player->freqScale;
        // Raised so that the loop below updates the layers even if the channel's own frequency did
        // not change.
        channel->changes |= SEQ_CHANGE_FREQUENCY;
    }
    // 4.
    for (SeqLayer* layer : channel->layers) {
        if (layer == nullptr || (layer->flags & SEQ_LAYER_ENABLED) == 0 || layer->note == nullptr) {
            continue;
        }
        std::uint8_t changes = channel->changes;
        if ((layer->flags & SEQ_LAYER_NEEDS_INIT) != 0) {
            // The channel's bits are cleared at the end of each run, so a layer marked for its
            // first set-up cannot rely on them. It takes its bits from the table's byte for 0x90,
            // once.
            changes = ArgumentType(0x90);
            layer->flags &= static_cast<std::uint8_t>(~SEQ_LAYER_NEEDS_INIT);
        }
        if ((changes & SEQ_CHANGE_FREQUENCY) != 0) {
            // A layer that does not follow the channel ignores both the channel's and the player's
            // frequency scale.
            layer->noteFreqScale = layer->freqScale * ((layer->followFlags & SEQ_FOLLOW_FREQUENCY) != 0 ? f : 1.0f);
        }
        if ((changes & SEQ_CHANGE_VOLUME) != 0 || recalcVolume != 0) {
            // Starts again from the layer's own velocity each time, so that the channel's volume
            // does not multiply up over several runs.
            layer->noteVelocity = layer->velocitySquare2;
            if ((layer->followFlags & SEQ_FOLLOW_VOLUME) != 0) {
                layer->noteVelocity *= channel->appliedVolume;
            }
        }
        if ((changes & SEQ_CHANGE_PAN) != 0) {
            if ((layer->followFlags & SEQ_FOLLOW_PAN_WEIGHT) != 0) {
                // The weight, out of 128, blends the two pans. With weight 64, layer pan 32 and
                // channel pan 96: (64 * 32 + 96 * 64) >> 7 = 64. Weight 128 gives the channel's
                // pan alone.
                layer->notePan = static_cast<std::uint8_t>(
                    ((128 - channel->panChannelWeight) * layer->pan + channel->panProduct) >> 7);
            } else {
                layer->notePan = layer->pan;
            }
        }
    }
    // 5.
    channel->changes = 0;
}

// ---- Start, stop and reset ----

void SeqChannel_Start(SeqPlayer* player, int32_t index, uint8_t* address) {
    if (index < 0 || index >= SEQ_PLAYER_CHANNELS) {
        return;
    }
    SeqChannel* channel = player->channels[index];
    if (!IsRealChannel(channel)) {
        return;
    }
    // Layers of an earlier script are let go before the new script opens its own.
    for (std::int32_t i = 0; i < SEQ_CHANNEL_LAYERS; ++i) {
        SeqChannel_FreeLayer(channel, i);
    }
    channel->scriptState.depth = 0;
    channel->scriptState.pc = address;
    // Flags other than these two survive a start, such as the large-notes setting.
    channel->flags = static_cast<std::uint8_t>((channel->flags | SEQ_CHANNEL_ENABLED) & ~SEQ_CHANNEL_FINISHED);
    // Lets the next tick run the script at once.
    channel->delay = 0;
}

// Ends the script's hold on everything: layers go back to the free list and the note pool is
// cleared. A running script learns of it from the cleared enabled flag.
void SeqChannel_Disable(SeqChannel* channel) {
    if (!IsRealChannel(channel)) {
        return;
    }
    channel->flags |= SEQ_CHANNEL_FINISHED;
    for (std::int32_t i = 0; i < SEQ_CHANNEL_LAYERS; ++i) {
        SeqChannel_FreeLayer(channel, i);
    }
    NotePool_Clear(&channel->notePool);
    channel->flags &= static_cast<std::uint8_t>(~SEQ_CHANNEL_ENABLED);
}

// Puts the settings at their defaults but keeps the layers, font, instrument and script position.
// The channel is left disabled.
void SeqChannel_Reset(SeqChannel* channel) {
    if (!IsRealChannel(channel)) {
        return;
    }
    // With every bit set, the next SeqChannel_ApplyChanges works out volume, pan and frequency
    // anew.
    channel->changes = 0xFF;
    channel->surroundEffectIndex = 255;
    channel->reverbIndex = 0;
    channel->bookOffset = 0;
    channel->pan = 64;
    channel->panChannelWeight = 128;
    channel->gain = 0;
    channel->velocityRandomVariance = 0;
    channel->gateTimeRandomVariance = 0;
    channel->combFilterSize = 0;
    channel->reverb = 0;
    channel->notePriority = 3;
    channel->secondPriority = 1;
    channel->adsr.releaseRate = 0xF0;
    channel->adsr.sustain = 0;
    channel->adsr.envelope = gSoundDefaultEnvelope;
    channel->vibrato = kDefaultVibrato;
    channel->delay = 0;
    channel->filter = nullptr;
    channel->combFilterGain = 0;
    channel->volumeScale = 1.0f;
    channel->volume = 1.0f;
    channel->freqScale = 1.0f;
    // A port of 255 reads as -1 in the script, the same value that ports 0 and 1 hold once read.
    std::memset(channel->ioPorts, 255, sizeof channel->ioPorts);
    channel->flags = 0;
    NotePool_Init(&channel->notePool);
    channel->startSamplePos = 0;
    channel->dataBuffer = nullptr;
    channel->transposition = 0;
    channel->stereoBits = 0;
    channel->scriptState.depth = 0;
}

// ---- Layers in and out of the slots ----

int32_t SeqChannel_AllocLayer(SeqChannel* channel, int32_t index) {
    // Returns 0 on success and -1 for a bad slot, the shared disabled channel or an empty free
    // list.
    if (!IsRealChannel(channel) || index < 0 || index >= SEQ_CHANNEL_LAYERS) {
        return -1;
    }
    SeqLayer* layer = channel->layers[index];
    if (layer != nullptr) {
        // An occupied slot keeps its layer. The old note is let go first, because the note pointer
        // is cleared below.
        SeqLayer_DecayNote(layer);
    } else {
        layer = static_cast<SeqLayer*>(AudioList_PopBack(&S().layerFreeList));
        if (layer == nullptr) {
            return -1;
        }
        channel->layers[index] = layer;
    }
    layer->channel = channel;
    // The layer copies the channel's envelope and sustain as they are now, so later channel
    // commands do not alter its copy. Its release rate starts at 0, not at the channel's.
    layer->adsr = channel->adsr;
    layer->adsr.releaseRate = 0;
    layer->reverb = channel->reverb;
    // Assigned, not merged, so a finished flag left from earlier use is gone.
    layer->flags = SEQ_LAYER_ENABLED;
    layer->stereoBits = 0;
    layer->instOrWave = 255;
    layer->gate = 0x80;
    layer->portamento.mode = 0;
    layer->scriptState.depth = 0;
    layer->surroundEffectIndex = 128;
    layer->pan = 64;
    layer->transposition = 0;
    layer->delay = 0;
    layer->gateDelay = 0;
    layer->noteDuration = 0;
    layer->portamentoTime = 0;
    layer->shortNoteDefaultDelay = 0;
    layer->lastDelay = 0;
    layer->note = nullptr;
    layer->instrument = nullptr;
    // With every follow bit set, the layer takes on the channel's frequency, volume and pan
    // weight.
    layer->followFlags = 0xFFFF;
    layer->vibrato = kDefaultVibrato;
    layer->freqScale = 1.0f;
    layer->bend = 1.0f;
    // Stays at zero velocity until something gives the layer another one.
    layer->velocitySquare2 = 0.0f;
    return 0;
}

void SeqChannel_FreeLayer(SeqChannel* channel, int32_t index) {
    if (index < 0 || index >= SEQ_CHANNEL_LAYERS) {
        return;
    }
    SeqLayer* layer = channel->layers[index];
    if (layer == nullptr) {
        return;
    }
    AudioList_PushBack(&S().layerFreeList, &layer->listNode);
    SeqLayer_ReleaseAndFinish(layer);
    // Emptied so that the layer, now on the free list, is not ticked or freed again through this
    // slot.
    channel->layers[index] = nullptr;
}

void SeqLayer_ReleaseAndFinish(SeqLayer* layer) {
    ReleaseLayerNote(layer);
    // The finished flag is what command 0x8 reports to the script as 1.
    layer->flags = static_cast<std::uint8_t>((layer->flags | SEQ_LAYER_FINISHED) & ~SEQ_LAYER_ENABLED);
}

// ---- Instruments, fonts, priorities and volume ----

int32_t SeqChannel_LookupInstrument(int32_t fontId, int32_t index, Instrument** out) {
    *out = Font_GetInstrument(fontId, index);
    // The out pointer is written in both cases and is null when the font has no such instrument.
    return *out != nullptr ? 1 : 0;
}

void SeqChannel_SetInstrument(SeqChannel* channel, uint8_t instrument) {
    // Numbers from 128 are stored as they are, without a font instrument. Below that, 127 means
    // drums and 126 effects, coded as 0 and 1.
    if (instrument >= 128) {
        channel->instOrWave = instrument;
        channel->instrument = nullptr;
    } else if (instrument == 127) {
        channel->instOrWave = 0;
        channel->instrument = kDrumsCode;
    } else if (instrument == 126) {
        channel->instOrWave = 1;
        channel->instrument = kEffectsCode;
    } else {
        Instrument* found = nullptr;
        if (SeqChannel_LookupInstrument(channel->fontId, instrument, &found) == 0) {
            // A missing instrument leaves the channel without one; the return skips the shared
            // flag setting at the end.
            channel->instrument = nullptr;
            channel->instOrWave = 0;
            channel->flags &= static_cast<std::uint8_t>(~SEQ_CHANNEL_HAS_INSTRUMENT);
            return;
        }
        // A font instrument brings its own envelope and release rate, replacing what the script
        // set earlier. The other kinds leave both alone.
        channel->adsr.envelope = found->envelope;
        channel->adsr.releaseRate = found->releaseRate;
        // Shifted by 2 to keep clear of the codes for drums and effects: instrument 0 is stored as
        // 2 and 125 as 127, still below the numbers from 128.
        channel->instOrWave = static_cast<std::uint16_t>(instrument + 2);
        channel->instrument = found;
    }
    channel->flags |= SEQ_CHANNEL_HAS_INSTRUMENT;
}

void SeqChannel_SetPriorities(SeqChannel* channel, uint8_t priorities) {
    // The low half holds the note priority, the high half the second one, and a zero half leaves
    // its old value: 0x53 sets 3 and 5, while 0x50 changes just the second.
    if ((priorities & 15) != 0) {
        channel->notePriority = priorities & 15;
    }
    if (priorities >= 16) {
        channel->secondPriority = priorities >> 4;
    }
    // The note priority has a floor of 2, so 0x01 ends as 2. The second priority has none.
    if (channel->notePriority < 2) {
        channel->notePriority = 2;
    }
}

void SeqChannel_SetVolume(SeqChannel* channel, uint8_t volume) {
    // 127 is full volume, and 255 gives about twice that. It reaches the notes at the next
    // SeqChannel_ApplyChanges.
    channel->volume = static_cast<float>(volume) / 127.0f;
    channel->changes |= SEQ_CHANGE_VOLUME;
}

} // extern "C"
