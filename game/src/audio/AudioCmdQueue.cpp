// The command ring between the game's threads and the audio thread. Sections:
//   1. Start-up         Audio_InitCmdQueue
//   2. Game side        the appends, the send, the reset and the internal channel's helpers
//   3. Draining         Audio_ProcessCmdBatch, Audio_DrainCmdQueue
//   4. Dispatch         Audio_ProcessCmd
//   5. Channel ops      Audio_ProcessChannelCmd
//   6. Player ops       Audio_ProcessPlayerCmd
//   7. Global ops       Audio_ProcessGlobalCmd

#include "game/audio/AudioCmdQueue.h"

#include "SeqAccess.h"

#include "game/audio/AudioDma.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/Reverb.h"
#include "game/audio/SampleCache.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"
#include "game/audio/SoundLoad.h"
#include "game/audio/Synthesis.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using Game::Sound::FinePitchBend;
using Game::Sound::IsRealChannel;

SoundDriverState& S() {
    return gSoundDriver;
}

AudioCmdQueue& Q() {
    return gSoundDriver.cmdQueue;
}

// The first drop is told once per run.
std::atomic<bool> sDropSaid{false};

// A command word holds four bytes, the op on top: 0x06000203 is op 0x06 for player 0, channel 2,
// port 3. The ops above the channel and player ranges give the lower three bytes meanings of their
// own.
std::uint8_t OpOf(const AudioCmd& cmd) {
    return static_cast<std::uint8_t>(cmd.word >> 24);
}
std::uint8_t PlayerOf(const AudioCmd& cmd) {
    return static_cast<std::uint8_t>(cmd.word >> 16);
}
std::uint8_t SecondOf(const AudioCmd& cmd) {
    return static_cast<std::uint8_t>(cmd.word >> 8);
}
std::uint8_t ThirdOf(const AudioCmd& cmd) {
    return static_cast<std::uint8_t>(cmd.word);
}

// The value carries the bit pattern of the float, as Audio_QueueCmdF32 stored it: 1.0 travels as
// 0x3F800000. A float op queued through an integer append would be read as a quite different
// number.
float AsF32(const AudioCmd& cmd) {
    const auto bits = static_cast<std::uint32_t>(cmd.value);
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
std::int32_t AsS32(const AudioCmd& cmd) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(cmd.value));
}
std::uint8_t AsU8(const AudioCmd& cmd) {
    return static_cast<std::uint8_t>(cmd.value);
}
std::uint16_t AsU16(const AudioCmd& cmd) {
    return static_cast<std::uint16_t>(cmd.value);
}
void* AsPtr(const AudioCmd& cmd) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.value));
}

// Nothing is reported to the caller when a command is dropped; only the count and the single
// notice tell of it. An appended command stays unseen by the audio thread until Audio_SendCmdQueue
// posts its range.
void Append(std::uint32_t word, std::uint64_t value) {
    AudioCmdQueue& q = Q();
    const std::uint8_t i = q.writeIndex;
    // The index is a byte, so the cast wraps 255 to 0 and the ring needs no other bounds check.
    const auto next = static_cast<std::uint8_t>(i + 1);
    // Equal indexes mean that nothing waits. Were the last slot filled too, writeIndex would meet
    // sentIndex and the next send would announce an empty range.
    if (next == q.sentIndex) {
        // 255 commands wait to be sent: the slot before them is kept free.
        q.droppedCount += 1;
        if (!sDropSaid.exchange(true)) {
            std::fprintf(
                stderr,
                "[audio] the sound command queue is full: command 0x%08X and any further ones before "
                "the next send are dropped\n",
                word);
        }
        return;
    }
    q.entries[i].word = word;
    q.entries[i].value = value;
    q.writeIndex = next;
}

std::uint16_t PendingMessage() {
    const AudioCmdQueue& q = Q();
    // The start goes in the high byte and the end, which is exclusive, in the low one: sentIndex
    // 0x0E and writeIndex 0x12 give 0x0E12, the entries 0x0E to 0x11. Audio_ProcessCmdBatch takes
    // it apart the same way.
    return static_cast<std::uint16_t>(q.writeIndex | q.sentIndex << 8);
}

void CreatePrimed(MessageQueue* queue, std::uint64_t* cells, std::int32_t capacity) {
    port_osCreateMesgQueue(queue, cells, capacity);
    // The runtime keeps a queue's bookkeeping from its first message on: made now, no frame later
    // allocates.
    Port_SendMesgNoBlock(queue, 0);
    // Takes the priming message out again, so that the queue starts empty and its first reader
    // does not get a false message.
    Port_RecvMesg64(queue, nullptr, 0);
}

// A change that the next update turns into note parameters.
template <typename T>
void SetChanged(SeqChannel* c, T& field, T value, std::uint8_t change) {
    // Setting the value a field already has marks no change and so causes no recalculation. The
    // bits are ORed in, so several commands before one update add up.
    if (field != value) {
        field = value;
        c->changes |= change;
    }
}

// Ops 0x4A and 0x4B: a fade to target, unless the player is fading out.
void FadeTo(SeqPlayer* p, float target, std::int32_t frames) {
    if (p->state == 2) {
        return;
    }
    // Op 0x4C goes back to this volume, so it has to be saved before the fade changes fadeVolume.
    p->savedVolume = p->fadeVolume;
    if (frames > 0) {
        p->state = 0;
        p->fadeTimer = static_cast<std::uint16_t>(frames);
        // The step per frame: from 1.0 to 0.5 over 10 frames it is -0.05. The frames > 0 test
        // above also keeps the division from a zero count.
        p->fadeVelocity = (target - p->fadeVolume) / static_cast<float>(frames);
    } else {
        p->fadeVolume = target;
        // A step the fade makes at once still has to reach the notes.
        p->flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
    }
}

// Ops 0xF1 and 0xF2: player 255 is every player of the profile.
template <typename F>
void ForPlayers(std::uint8_t player, F apply) {
    if (player == 255) {
        for (std::int32_t i = 0; i < S().sequencePlayerCount; ++i) {
            apply(SoundDriver_Player(i));
        }
    } else if (SeqPlayer* p = SoundDriver_Player(player)) {
        apply(p);
    }
}

// Before an unmute: the notes kept silent by a mute behaviour that stops them end now.
void FinishMutedNotes() {
    // Passes over notes that are disabled, already being released, or without a layer and channel
    // to ask for the mute behaviour. With no note array the loop does not run.
    SoundDriverState& s = S();
    for (std::int32_t i = 0; s.notes != nullptr && i < s.noteCount; ++i) {
        Note& note = s.notes[i];
        if ((note.sampleState.flags & NOTE_SAMPLE_ENABLED) == 0 || note.releaseKind != NOTE_RELEASE_NONE) {
            continue;
        }
        const SeqLayer* layer = note.parentLayer;
        if (layer == nullptr || layer == SEQ_LAYER_NONE || layer->channel == nullptr) {
            continue;
        }
        if ((layer->channel->muteBehavior & 0x08) != 0) {
            note.sampleState.flags |= NOTE_SAMPLE_FINISHED;
        }
    }
}

// Numbers 0 to 3 pick a custom function, 254 and 255 the other two hooks; the rest are ignored.
// The pointer is stored unchecked, so a null one clears the entry.
void SetHook(std::uint8_t which, void* pointer) {
    SoundDriverHooks& hooks = gSoundDriverHooks;
    if (which == 254) {
        hooks.postMix = reinterpret_cast<AudioPostMixHook>(pointer);
    } else if (which == 255) {
        hooks.sampleData = pointer;
    } else if (which < 4) {
        hooks.customFunctions[which] = reinterpret_cast<SeqCustomFunction>(pointer);
    }
}

} // namespace

extern "C" {

// ---- 1. Start-up ----

void Audio_InitCmdQueue(void) {
    SoundDriverState& s = S();
    AudioCmdQueue& q = s.cmdQueue;
    // Equal indexes make the ring empty. readIndex needs no start value: with resumePending at 0
    // the first batch takes it from its message.
    q.writeIndex = 0;
    q.sentIndex = 0;
    q.resumePending = 0;
    CreatePrimed(&s.frameQueue, &s.frameMessage, 1);
    // Room for four posted batches; a send that finds them all waiting fails and is tried again by
    // a later one.
    CreatePrimed(&q.messages, q.messageCells, 4);
    CreatePrimed(&s.resetReplyQueue, &s.resetReplyMessage, 1);
    CreatePrimed(&s.loadReplyQueue, s.loadReplyMessages, 32);
}

// ---- 2. Game side ----

void Audio_QueueCmdF32(uint32_t word, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Append(word, bits);
}

void Audio_QueueCmdS32(uint32_t word, int32_t value) {
    Append(word, static_cast<std::uint32_t>(value));
}

void Audio_QueueCmdS8(uint32_t word, int8_t value) {
    // Widened without its sign: -1 is stored as 0xFF. An op that reads one byte, such as 0x48,
    // gets -1 back, but one that reads 32 bits would see 255.
    Append(word, static_cast<std::uint8_t>(value));
}

void Audio_QueueCmdU16(uint32_t word, uint16_t value) {
    Append(word, value);
}

void Audio_QueueCmdPtr(uint32_t word, void* value) {
    Append(word, reinterpret_cast<std::uintptr_t>(value));
}

// Copies exactly eight bytes from value, so the caller must have that many there to read; the
// pointer itself is not kept.
void Audio_QueueCmdU64(uint32_t word, const void* value) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, value, sizeof bytes);
    Append(word, bytes);
}

int32_t Audio_SendCmdQueue(void) {
    AudioCmdQueue& q = Q();
    if (Port_AudioEnabled() == 0) {
        // With audio off the waiting commands are given up, or the ring would fill and each later
        // append would be dropped.
        q.sentIndex = q.writeIndex;
        return 0;
    }
    // Does not block. If the message queue is full, sentIndex stays where it is, so the next send
    // covers these commands along with the newer ones.
    if (port_osSendMesg(&q.messages, PendingMessage(), 0) != 0) {
        return -1;
    }
    q.sentIndex = q.writeIndex;
    return 0;
}

// Forgets the commands not yet sent, but takes back no message already posted. Clearing
// resumePending makes the next batch start where its own message says instead of going on from an
// interrupted one.
void Audio_ResetCmdQueue(void) {
    AudioCmdQueue& q = Q();
    q.sentIndex = q.writeIndex;
    q.resumePending = 0;
}

// The arguments do not land in port order: a goes to port 1, b to port 2 and c to port 0. The
// value 1 tells op 0xFA to set them; 0, as Audio_ClearInternalChannelPorts sends, writes 255 to
// port 4 instead.
void Audio_SetInternalChannelPorts(uint8_t a, uint8_t b, uint8_t c) {
    Audio_QueueCmdS32(0xFAu << 24 | std::uint32_t{a} << 16 | std::uint32_t{b} << 8 | c, 1);
}

void Audio_ClearInternalChannelPorts(void) {
    Audio_QueueCmdS32(0xFAu << 24, 0);
}

void Audio_SetInternalChannelPitch(int32_t bend, uint8_t depth) {
    Audio_QueueCmdS32(0xFDu << 24 | depth, bend);
}

uint32_t Audio_DroppedCmdCount(void) {
    return Q().droppedCount;
}

// ---- 3. Draining ----

int32_t Audio_ProcessCmdBatch(uint16_t message) {
    AudioCmdQueue& q = Q();
    const auto end = static_cast<std::uint8_t>(message);
    // After an interrupted batch the start in the message is ignored and reading goes on from
    // readIndex. The new end then covers both the rest of the old batch and the new commands.
    if (q.resumePending == 0) {
        q.readIndex = static_cast<std::uint8_t>(message >> 8);
    }
    while (q.readIndex != end) {
        AudioCmd& e = q.entries[q.readIndex];
        // Moved on before the op is looked at, so that after a defer marker the batch resumes
        // behind it and does not stop at the same marker again.
        q.readIndex = static_cast<std::uint8_t>(q.readIndex + 1);
        if (OpOf(e) == AUDIO_CMD_DEFER) {
            // The marker stays as it is; what follows waits for a later frame.
            q.resumePending = 1;
            return 1;
        }
        Audio_ProcessCmd(&e);
        // The op is cleared once the command has run. Should the slot be read again before it is
        // refilled, it counts as op 0, which Audio_ProcessChannelCmd ignores.
        e.word &= 0x00FFFFFFu;
    }
    q.resumePending = 0;
    return 0;
}

void Audio_DrainCmdQueue(void) {
    AudioCmdQueue& q = Q();
    std::uint64_t message = 0;
    const bool firstFailed = Port_RecvMesg64(&q.messages, &message, 0) != 0;
    if (!firstFailed) {
        do {
            Audio_ProcessCmdBatch(static_cast<std::uint16_t>(message));
        } while (Port_RecvMesg64(&q.messages, &message, 0) == 0);
    }
    // Needed only when no message was waiting, since any waiting one already resumes the
    // interrupted batch. The message posted here is left for a later call; if posting fails,
    // resumePending is still set and the next call that finds no message tries again.
    if (firstFailed && q.resumePending != 0) {
        // The rest of an interrupted batch, and whatever came since, run in a later frame.
        if (Port_AudioEnabled() == 0) {
            q.sentIndex = q.writeIndex;
        } else if (port_osSendMesg(&q.messages, PendingMessage(), 0) == 0) {
            q.sentIndex = q.writeIndex;
        }
    }
}

// ---- 4. Dispatch ----

void Audio_ProcessCmd(AudioCmd* cmd) {
    const std::uint8_t op = OpOf(*cmd);
    const std::uint8_t player = PlayerOf(*cmd);
    // Ops from 0xE0 up go ahead of the player check because their second byte need not be a
    // player: 0xF5 hands it to the font load. Ops 0x80 to 0xDF are global as well, but name a
    // player that must exist.
    if (op >= 0xE0) {
        Audio_ProcessGlobalCmd(cmd);
        return;
    }
    if (player >= S().sequencePlayerCount) {
        return;
    }
    SeqPlayer* p = SoundDriver_Player(player);
    if (op >= 0x80) {
        Audio_ProcessGlobalCmd(cmd);
    } else if (op >= 0x40) {
        Audio_ProcessPlayerCmd(p, cmd);
    } else {
        const std::uint8_t channel = SecondOf(*cmd);
        if (channel < SEQ_PLAYER_CHANNELS) {
            if (IsRealChannel(p->channels[channel])) {
                Audio_ProcessChannelCmd(p->channels[channel], cmd);
            }
        } else if (channel == 255) {
            // Channel 255 addresses the channels picked by op 0x90 for this player: a mask of
            // 0x0005 reaches channels 0 and 2. Other numbers past the last channel do nothing.
            const std::uint16_t mask = S().cmdChannelMasks[player];
            for (std::int32_t i = 0; i < SEQ_PLAYER_CHANNELS; ++i) {
                if (((mask >> i) & 1) != 0 && IsRealChannel(p->channels[i])) {
                    Audio_ProcessChannelCmd(p->channels[i], cmd);
                }
            }
        }
    }
}

// ---- 5. Channel ops ----

void Audio_ProcessChannelCmd(SeqChannel* c, AudioCmd* cmd) {
    const std::uint8_t argument = ThirdOf(*cmd);
    switch (OpOf(*cmd)) {
    case 0x01:
        // Only the ops that go through SetChanged mark something for the next update; those that
        // assign the field directly leave the change bits alone.
        SetChanged(c, c->volumeScale, AsF32(*cmd), SEQ_CHANGE_VOLUME);
        break;
    case 0x02:
        SetChanged(c, c->volume, AsF32(*cmd), SEQ_CHANGE_VOLUME);
        break;
    case 0x03:
        SetChanged(c, c->pan, AsU8(*cmd), SEQ_CHANGE_PAN);
        break;
    case 0x04:
        SetChanged(c, c->freqScale, AsF32(*cmd), SEQ_CHANGE_FREQUENCY);
        break;
    case 0x05:
        c->reverb = AsU8(*cmd);
        break;
    case 0x06:
        // The port number comes straight from the command word, so it is checked against the eight
        // ports before it is used as an index.
        if (argument < 8) {
            c->ioPorts[argument] = AsU8(*cmd);
        }
        break;
    case 0x07:
        SetChanged(c, c->panChannelWeight, AsU8(*cmd), SEQ_CHANGE_PAN);
        break;
    case 0x08:
        // Only bit 0 of the value counts, and the other channel flags are kept.
        c->flags = static_cast<std::uint8_t>((c->flags & ~SEQ_CHANNEL_MUTED) |
                                             ((AsU8(*cmd) & 1) != 0 ? SEQ_CHANNEL_MUTED : 0));
        break;
    case 0x09:
        c->muteBehavior = AsU8(*cmd);
        break;
    case 0x0A:
        // Scaled up from a byte: 5 becomes 40, and the largest, 255, becomes 2040, which fits the
        // 16-bit field.
        c->vibrato.extentTarget = static_cast<std::uint16_t>(AsU8(*cmd) * 8);
        c->vibrato.extentChangeDelay = 1;
        break;
    case 0x0B:
        c->vibrato.rateTarget = static_cast<std::uint16_t>(AsU8(*cmd) * 32);
        c->vibrato.rateChangeDelay = 1;
        break;
    case 0x0C:
        c->combFilterSize = AsU8(*cmd);
        break;
    case 0x0D:
        c->combFilterGain = AsU16(*cmd);
        break;
    case 0x0E:
        c->stereoBits = AsU8(*cmd);
        break;
    case 0x0F:
        c->startSamplePos = static_cast<std::uint32_t>(AsS32(*cmd));
        break;
    case 0x10:
        c->dataBuffer = static_cast<std::uint8_t*>(AsPtr(*cmd));
        break;
    case 0x11:
        c->reverbIndex = AsU8(*cmd);
        break;
    case 0x12:
        c->surroundEffectIndex = AsU8(*cmd);
        break;
    case 0x13:
        // A null pointer keeps the present buffer, so a command can load other coefficients into
        // it. The argument holds two 4-bit numbers: 0x3A passes 3 and 10.
        if (void* filter = AsPtr(*cmd)) {
            c->filter = static_cast<std::int16_t*>(filter);
        }
        if (c->filter != nullptr) {
            Filter_Load(c->filter, argument >> 4, argument & 15);
        }
        break;
    case 0x14:
        c->gain = AsU8(*cmd);
        break;
    case 0x15:
        c->transposition = AsU8(*cmd);
        break;
    default:
        break;
    }
}

// ---- 6. Player ops ----

void Audio_ProcessPlayerCmd(SeqPlayer* p, AudioCmd* cmd) {
    const std::uint8_t argument = ThirdOf(*cmd);
    const std::int32_t frames = AsS32(*cmd);
    switch (OpOf(*cmd)) {
    case 0x41:
        if (p->fadeVolumeScale != AsF32(*cmd)) {
            p->fadeVolumeScale = AsF32(*cmd);
            p->flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
        }
        break;
    case 0x46:
        if (argument < 8) {
            p->ioPorts[argument] = AsU8(*cmd);
        }
        break;
    case 0x47:
        p->tempo = static_cast<std::uint16_t>(AsS32(*cmd) * SEQ_TICKS_PER_BEAT);
        break;
    case 0x48:
        p->transposition = static_cast<std::int8_t>(AsU8(*cmd));
        break;
    case 0x49:
        p->tempoChange = static_cast<std::int16_t>(AsS32(*cmd) * SEQ_TICKS_PER_BEAT);
        break;
    case 0x4A:
        // The target is a fraction of 127: 127 is full volume.
        FadeTo(p, static_cast<float>(SecondOf(*cmd)) / 127.0f, frames);
        break;
    case 0x4B:
        // The target is a percentage of the present fade volume: 50 at a volume of 0.8 fades to
        // 0.4.
        FadeTo(p, static_cast<float>(SecondOf(*cmd)) / 100.0f * p->fadeVolume, frames);
        break;
    case 0x4C:
        // The way back from ops 0x4A and 0x4B: returns to savedVolume, at once for 0 frames. As
        // with them, a player that is fading out is left alone.
        if (p->state == 2) {
            break;
        }
        p->state = 0;
        if (frames == 0) {
            p->fadeVolume = p->savedVolume;
            p->flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
        } else {
            p->fadeTimer = static_cast<std::uint16_t>(frames);
            p->fadeVelocity = (p->savedVolume - p->fadeVolume) / static_cast<float>(frames);
        }
        break;
    case 0x4D:
        p->freqScale = AsF32(*cmd);
        // The flag tells whether the scale differs from 1, so it has to follow each change of
        // freqScale made here.
        if (p->freqScale == 1.0f) {
            p->flags &= static_cast<std::uint8_t>(~SEQ_PLAYER_FREQUENCY_SCALE);
        } else {
            p->flags |= SEQ_PLAYER_FREQUENCY_SCALE;
        }
        break;
    case 0x4E:
        // Taken as it is, unlike op 0x49, which multiplies its value by SEQ_TICKS_PER_BEAT.
        p->tempoChange = static_cast<std::int16_t>(AsU16(*cmd));
        break;
    default:
        break;
    }
}

// ---- 7. Global ops ----

void Audio_ProcessGlobalCmd(AudioCmd* cmd) {
    SoundDriverState& s = S();
    const std::uint8_t player = PlayerOf(*cmd);
    const std::uint8_t second = SecondOf(*cmd);
    const std::uint8_t third = ThirdOf(*cmd);
    const std::int32_t value = AsS32(*cmd);
    // May be null: ops from 0xE0 up arrive without a player check, and their second byte can be
    // any number. A case that uses p has to test it first.
    SeqPlayer* p = SoundDriver_Player(player);
    switch (OpOf(*cmd)) {
    case 0x81:
        SoundLoad_SyncLoadSeqParts(second, third, value, &s.loadReplyQueue);
        break;
    case 0x82:
        SoundLoad_StartSeqPlayer(player, second);
        // The fade-in comes after the start because it works on the player that was just started;
        // a value of 0 starts it without a fade.
        if (p != nullptr && value != 0) {
            SeqPlayer_FadeIn(p, value);
        }
        break;
    case 0x83:
        // A player that is not enabled is left alone. The value is the length of the fade-out, 0
        // ending the player at once.
        if (p != nullptr && (p->flags & SEQ_PLAYER_ENABLED) != 0) {
            if (value == 0) {
                SeqPlayer_Finish(p);
            } else {
                SeqPlayer_FadeOut(p, value);
            }
        }
        break;
    case 0x85:
        if (p != nullptr) {
            // The sequence has to be started before its ticks can be skipped, so the order of
            // these two calls matters.
            SoundLoad_StartSeqPlayerSkipping(player, second, value);
            SeqPlayer_SkipTicks(p);
        }
        break;
    case 0x90:
        if (player < 6) {
            s.cmdChannelMasks[player] = AsU16(*cmd);
        }
        break;
    case 0xE0:
    case 0xE1:
    case 0xE2:
        // The op itself picks the kind of entry, 0 to 2, which leaves the lower bytes free for the
        // font and the index.
        Font_SetEntry(OpOf(*cmd) - 0xE0, second, third, AsPtr(*cmd));
        break;
    case 0xE3:
        SoundHeap_PopPersistent(value);
        break;
    case 0xE4:
        SetHook(third, AsPtr(*cmd));
        break;
    case 0xE5:
        SoundLoad_SetTableEntry(player, second, third, static_cast<std::uint32_t>(value));
        break;
    case 0xE6:
        // Only the settings change needs the full 64 bits, enough for a pointer or the eight bytes
        // of Audio_QueueCmdU64; the others take the low 32 bits as a signed number.
        Reverb_Change(second, player,
                      player == REVERB_CHANGE_SETTINGS ? static_cast<std::int64_t>(cmd->value) : value, 0);
        break;
    case 0xF0:
        s.soundMode = AsU8(*cmd);
        break;
    case 0xF1:
        ForPlayers(player, [](SeqPlayer* target) {
            target->flags |= SEQ_PLAYER_MUTED | SEQ_PLAYER_RECALCULATE_VOLUME;
        });
        break;
    case 0xF2:
        // Only the value 1 ends the silenced notes, and it does so before the mute flag is
        // cleared; with other values they are left to sound again.
        if (value == 1) {
            FinishMutedNotes();
        }
        ForPlayers(player, [](SeqPlayer* target) {
            target->flags = static_cast<std::uint8_t>((target->flags & ~SEQ_PLAYER_MUTED) |
                                                      SEQ_PLAYER_RECALCULATE_VOLUME);
        });
        break;
    case 0xF3:
        if (second <= 127) {
            SampleCache_LoadInstrumentSamples(player, second, third);
        }
        break;
    case 0xF4:
        SoundLoad_AsyncLoadSampleBank(player, third, &s.loadReplyQueue);
        break;
    case 0xF5:
        SoundLoad_AsyncLoadFont(player, third, &s.loadReplyQueue);
        break;
    case 0xF6:
        SoundLoad_DiscardSeqFonts(second);
        break;
    case AUDIO_CMD_RESET:
        // Only records the request and the wanted profile; nothing is torn down within this
        // command, and the rest of the batch still runs.
        s.resetStatus = 5;
        s.resetTargetProfile = AsU8(*cmd);
        break;
    case 0xFA:
        if (value != 0) {
            s.internalChannel.ioPorts[2] = second;
            s.internalChannel.ioPorts[1] = player;
            s.internalChannel.ioPorts[0] = third;
        } else {
            s.internalChannel.ioPorts[4] = 255;
        }
        break;
    case 0xFB:
        gSoundDriverHooks.frame = reinterpret_cast<AudioFrameHook>(AsPtr(*cmd));
        break;
    case 0xFC:
        SoundLoad_AsyncLoadSequence(player, third, &s.loadReplyQueue);
        break;
    case 0xFD: {
        SeqChannel& c = s.internalChannel;
        // The bend is signed and is moved up by 128 for FinePitchBend: -128 to 127 becomes 0 to
        // 255. The depth is scaled by 4, so 10 gives a vibrato extent of 40.
        c.freqScale = FinePitchBend(value + 128);
        c.changes |= SEQ_CHANGE_FREQUENCY;
        c.vibrato.extentTarget = static_cast<std::uint16_t>(third * 4);
        c.vibrato.extentChangeDelay = 32;
        break;
    }
    case 0xFE:
        // Only the value 1 also finishes the running players; with any other value they play on
        // and just the call below takes effect.
        if (value == 1) {
            for (std::int32_t i = 0; i < s.sequencePlayerCount; ++i) {
                SeqPlayer* target = SoundDriver_Player(i);
                if ((target->flags & SEQ_PLAYER_ENABLED) != 0) {
                    SeqPlayer_Finish(target);
                }
            }
        }
        // Odd values release: 1 every active note, 3 and up those that play streamed samples.
        Audio_CountOrReleaseNotes(static_cast<std::uint32_t>(value));
        break;
    default:
        break;
    }
}

} // extern "C"

namespace Game::Sound {

// Lets a test see the notice again within the same run; the count of dropped commands is not
// reset.
void ResetCmdQueueNoticeForTests() {
    sDropSaid = false;
}

} // namespace Game::Sound
