// Sequence players: the top level of a playing sequence. Sections: the update of all players; the
// tick and the player commands; volume and fades; disabling; set-up and reset.

#include "SeqAccess.h"

#include "game/core/Application.h"
#include "game/audio/AudioDma.h"
#include "game/audio/Notes.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundDriver.h"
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

// Gain at which a volume passes unchanged. SeqPlayer_UpdateVolume scales only below it, so 16384
// halves the volume and a larger value does not amplify.
constexpr std::uint32_t kFullGain = 32768;
// 400 bytes a channel, as the game's profiles plan their misc pools for.
constexpr std::uint32_t kChannelBytes = sizeof(SeqChannel) > 400 ? sizeof(SeqChannel) : 400;
// The port's volume category of players 0-5: music, effects, music, voices, voices, effects.
constexpr std::uint32_t kPlayerCategories[6] = {0, 1, 0, 2, 2, 1};

bool Enabled(const SeqPlayer* player) {
    return (player->flags & SEQ_PLAYER_ENABLED) != 0;
}

void SetFlag(std::uint8_t& flags, std::uint8_t bit, bool on) {
    flags = static_cast<std::uint8_t>(on ? flags | bit : flags & ~bit);
}

// Index 0-5 of the player, -1 for the internal player (and records of no slot).
std::int32_t SlotOf(const SeqPlayer* player) {
    // Players are told apart by address, not by playerIndex. A result of -1 keeps the caller from
    // indexing the per-slot tables.
    for (std::int32_t i = 0; i < 6; ++i) {
        if (SoundDriver_Player(i) == player) {
            return i;
        }
    }
    return -1;
}

// With no gain function set in the application, the category counts as full gain and the volume
// stays unscaled.
std::uint32_t CategoryGain(std::uint32_t category) {
    auto gain = Game_Application()->Port_GetCategoryGain;
    return gain != nullptr ? gain(category) : kFullGain;
}

// The load checks and status calls for sequences take the real index from the table, so seqId must
// pass through here first.
std::int32_t SequenceId(const SeqPlayer* player) {
    return SoundLoad_RealIndex(SOUND_TABLE_SEQUENCES, player->seqId);
}

// ---- Player commands ----

// The outcome of one command of the player's script.
enum class Step {
    Next,
    // The control flow yielded this delay, or ended the script.
    Yield,
    // The tick ends here: the player stopped or restarted itself, or lost its sequence.
    EndTick,
};

void StartChannel(SeqPlayer* player, std::int32_t index, std::uint8_t* address) {
    SeqChannel_Start(player, index, address);
}

// From 0xF2 up the byte is shared control flow, below 0xC0 the high nibble is the command and the
// low nibble its channel or port, and in between the whole byte counts. 0x93, for example, starts
// channel 3. Operands are read even where a command then has no effect; otherwise the next read
// would take an operand for a command.
Step RunPlayerCommand(SeqPlayer* player, std::uint8_t cmd, std::int32_t& result) {
    SeqScriptState* st = &player->scriptState;
    const std::int32_t row = cmd & 15;
    std::uint8_t* ports = player->ioPorts;
    // The low nibble can name 16 channels, but only 0-7 are used as ports. Port commands with a
    // higher number change no port.
    const bool hasPort = row < 8;
    if (cmd >= 0xF2) {
        // The argument is taken before the flow runs, so pc already stands behind it when a
        // relative jump is counted or a return position is pushed.
        const std::uint16_t argument = SeqScript_ReadArg(player, st, cmd);
        result = SeqScript_RunControlFlow(player, st, cmd, argument);
        return result != 0 ? Step::Yield : Step::Next;
    }
    switch (cmd >> 4) {
    case 0x0: {
        const SeqChannel* channel = player->channels[row];
        // Gives 0 while the channel is enabled and 1 once it is not, so a script can follow it
        // with a branch on zero to wait for the channel.
        st->value = channel != nullptr && (channel->flags & SEQ_CHANNEL_ENABLED) != 0 ? 0 : 1;
        return Step::Next;
    }
    case 0x1:
    case 0x2:
    case 0x3:
        return Step::Next;
    case 0x4:
        if (IsRealChannel(player->channels[row])) {
            SeqChannel_Disable(player->channels[row]);
        }
        return Step::Next;
    case 0x5:
        if (hasPort) {
            st->value = static_cast<std::int8_t>(st->value - ports[row]);
        }
        return Step::Next;
    case 0x6: {
        const std::uint8_t kind = SeqScript_ReadU8(player, st);
        const std::uint8_t id = SeqScript_ReadU8(player, st);
        if (hasPort) {
            SoundLoad_AsyncLoadWithFlag(kind, id, reinterpret_cast<std::int8_t*>(&ports[row]));
        }
        // If the player is no longer enabled after the load request, its script must not run on.
        return Enabled(player) ? Step::Next : Step::EndTick;
    }
    case 0x7:
        if (hasPort) {
            ports[row] = static_cast<std::uint8_t>(st->value);
        }
        return Step::Next;
    case 0x8:
        if (hasPort) {
            st->value = static_cast<std::int8_t>(ports[row]);
            // Ports 0 and 1 are taken once: after the read they hold 255, which the next read
            // turns into -1. Ports 2-7 keep their value for later reads.
            if (row < 2) {
                ports[row] = 255;
            }
        }
        return Step::Next;
    case 0x9:
        StartChannel(player, row, SeqAt(player, SeqScript_ReadU16(player, st)));
        return Step::Next;
    case 0xA: {
        // The distance gets its own variable because reading it moves pc. The channel's address is
        // then counted from the byte after the operand.
        const auto rel = static_cast<std::int16_t>(SeqScript_ReadU16(player, st));
        StartChannel(player, row, reinterpret_cast<std::uint8_t*>(Address(st->pc) + static_cast<std::uintptr_t>(std::intptr_t{rel})));
        return Step::Next;
    }
    case 0xB: {
        const std::uint8_t seq = SeqScript_ReadU8(player, st);
        const std::uint16_t offset = SeqScript_ReadU16(player, st);
        // The size is rounded up to a multiple of 16 for the bounds test: an entry of 100 bytes
        // needs 112 bytes from the offset on. An unknown sequence gives no entry and the command
        // does nothing.
        const SoundTableEntry* entry =
            SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, SoundLoad_RealIndex(SOUND_TABLE_SEQUENCES, seq));
        // The whole sequence, as its load rounds it, must fit into this one's bytes.
        if (hasPort && entry != nullptr && SeqHolds(player, offset, (entry->size + 15) & ~15u)) {
            SlowLoad_StartSequence(seq, player->seqData + offset, reinterpret_cast<std::int8_t*>(&ports[row]));
        }
        return Step::Next;
    }
    default:
        break;
    }

    switch (cmd) {
    case 0xC2: {
        const std::uint16_t table = SeqScript_ReadU16(player, st);
        // The value -1 means no choice, and the script goes on behind the command. Otherwise it
        // picks a two-byte entry: with the table at 0x100 and the value 3, the jump target is read
        // at 0x106.
        if (st->value != -1) {
            st->pc = SeqAt(player, SeqU16(player, table + 2 * st->value));
        }
        return Step::Next;
    }
    case 0xC3: {
        const std::uint16_t table = SeqScript_ReadU16(player, st);
        if (st->value != -1) {
            // Each bit sets or clears the mute of its channel, so a mask of 0x0005 mutes channels
            // 0 and 2 and unmutes the others.
            const std::uint16_t mask = SeqU16(player, table + 2 * st->value);
            for (std::int32_t i = 0; i < SEQ_PLAYER_CHANNELS; ++i) {
                SeqChannel* channel = player->channels[i];
                if (IsRealChannel(channel)) {
                    SetFlag(channel->flags, SEQ_CHANNEL_MUTED, ((mask >> i) & 1) != 0);
                }
            }
        }
        return Step::Next;
    }
    case 0xC4: {
        const std::uint8_t which = SeqScript_ReadU8(player, st);
        const std::uint8_t seq = SeqScript_ReadU8(player, st);
        // 255 stands for the player that runs this script.
        const std::int32_t target = which == 255 ? player->playerIndex : which;
        SoundLoad_StartSeqPlayer(target, seq);
        // On itself the script starts over; a load may also have taken this player's sequence.
        return SoundDriver_Player(target) == player || !Enabled(player) ? Step::EndTick : Step::Next;
    }
    case 0xC5:
        player->scriptCounter = SeqScript_ReadU16(player, st);
        return Step::Next;
    case 0xC6:
        // Later ticks still advance the tempo and scriptCounter, but return before the script and
        // the channels, so the player stays enabled and silent in its commands.
        player->flags |= SEQ_PLAYER_STOPPED;
        return Step::EndTick;
    case 0xC7: {
        const std::uint8_t add = SeqScript_ReadU8(player, st);
        const std::uint16_t offset = SeqScript_ReadU16(player, st);
        // Writes into the sequence's own bytes, so a script can change the operand of a later
        // command. Only the low 8 bits are kept: a value of -1 plus 3 stores 2.
        SeqWriteByte(player, offset, static_cast<std::uint8_t>(st->value + add));
        return Step::Next;
    }
    case 0xC8:
        st->value = static_cast<std::int8_t>(st->value - SeqScript_ReadU8(player, st));
        return Step::Next;
    case 0xC9:
        st->value = static_cast<std::int8_t>(st->value & SeqScript_ReadU8(player, st));
        return Step::Next;
    case 0xCC:
        st->value = static_cast<std::int8_t>(SeqScript_ReadU8(player, st));
        return Step::Next;
    case 0xCD: {
        const std::uint16_t table = SeqScript_ReadU16(player, st);
        // A call through the table. pc is already behind the operand when it is pushed, so the
        // return continues with the next command. With the value -1, or three entries in use, no
        // call is made.
        if (st->value != -1 && st->depth < 3) {
            st->stack[st->depth] = st->pc;
            st->depth += 1;
            st->pc = SeqAt(player, SeqU16(player, table + 2 * st->value));
        }
        return Step::Next;
    }
    case 0xCE: {
        const std::uint8_t n = SeqScript_ReadU8(player, st);
        // The seed is only read here. An operand of 10 gives 0 to 9, and 0 takes the low 8 bits,
        // which as a signed value run from -128 to 127.
        const std::uint32_t r = S().randomSeed >> 2;
        st->value = static_cast<std::int8_t>(n == 0 ? r & 0xFF : r % n);
        return Step::Next;
    }
    case 0xD0:
        player->noteAllocPolicy = SeqScript_ReadU8(player, st);
        return Step::Next;
    case 0xD1:
    case 0xD2: {
        const std::uint8_t* table = SeqRecord(player, SeqScript_ReadU16(player, st), SOUND_SHORT_NOTE_TABLE_BYTES);
        // If no full table lies at the offset, the table in use stays.
        if (table != nullptr) {
            (cmd == 0xD1 ? player->shortNoteGateTable : player->shortNoteVelocityTable) = table;
        }
        return Step::Next;
    }
    case 0xD3:
        player->muteBehavior = SeqScript_ReadU8(player, st);
        return Step::Next;
    case 0xD4:
        player->flags |= SEQ_PLAYER_MUTED;
        return Step::Next;
    case 0xD5:
        player->muteVolumeScale = static_cast<std::int8_t>(SeqScript_ReadU8(player, st)) / 127.0f;
        return Step::Next;
    case 0xD6:
        // The operand has no effect but must be consumed to bring pc to the next command.
        SeqScript_ReadU16(player, st);
        return Step::Next;
    case 0xD7:
        SeqPlayer_InitChannels(player, SeqScript_ReadU16(player, st));
        return Step::Next;
    case 0xD9:
        // No flag is needed here: SeqPlayer_ProcessTick requests the recalculation before it runs
        // the script, so the volume update that follows the tick picks up the new scale.
        player->fadeVolumeScale = static_cast<std::int8_t>(SeqScript_ReadU8(player, st)) / 127.0f;
        return Step::Next;
    case 0xDA: {
        const std::uint8_t mode = SeqScript_ReadU8(player, st);
        const std::uint16_t time = SeqScript_ReadU16(player, st);
        // Modes 0 and 1 only store the time and state for the next 0xDB command, while mode 2
        // starts a fade out at once. Once state 2 is set, modes 0 and 1 are ignored so that they
        // cannot call off the fade.
        if ((mode == 0 || mode == 1) && player->state != 2) {
            player->storedFadeTimer = time;
            player->state = mode;
        } else if (mode == 2) {
            SeqPlayer_FadeOut(player, time);
        }
        return Step::Next;
    }
    case 0xDB: {
        const std::uint8_t volume = SeqScript_ReadU8(player, st);
        // The operand has been read, but a player that is fading out keeps its course to zero.
        if (player->state == 2) {
            return Step::Next;
        }
        // State 1 is a fade in waiting for its target. The first volume command starts it from
        // silence and clears the state, so later ones move on from the current volume.
        if (player->state == 1) {
            player->state = 0;
            player->fadeVolume = 0.0f;
        }
        player->fadeTimer = player->storedFadeTimer;
        const float target = volume / 127.0f;
        if (player->fadeTimer != 0) {
            // The step is taken once per volume update, not per tick. From 0 to volume 127 over 60
            // updates it is 1/60. With no stored time the volume jumps to the target instead.
            player->fadeVelocity = (target - player->fadeVolume) / player->fadeTimer;
        } else {
            player->fadeVolume = target;
        }
        return Step::Next;
    }
    case 0xDC:
        // The signed change is held in the same unit as the tempo, since SeqPlayer_ProcessTick
        // adds the two.
        player->tempoChange = static_cast<std::int16_t>(static_cast<std::int8_t>(SeqScript_ReadU8(player, st)) * SEQ_TICKS_PER_BEAT);
        return Step::Next;
    case 0xDD: {
        const std::int32_t tempo = SeqScript_ReadU8(player, st) * SEQ_TICKS_PER_BEAT;
        // The upper limit is one tick per update. The lower limit of 1 keeps a tempo operand of 0
        // from halting the player for good.
        player->tempo = static_cast<std::uint16_t>(std::max(1, std::min<std::int32_t>(tempo, S().tempoConversion)));
        return Step::Next;
    }
    case 0xDE:
        player->transposition = static_cast<std::int16_t>(player->transposition + static_cast<std::int8_t>(SeqScript_ReadU8(player, st)));
        return Step::Next;
    case 0xDF:
        player->transposition = static_cast<std::int8_t>(SeqScript_ReadU8(player, st));
        return Step::Next;
    case 0xEF:
        SeqScript_ReadU16(player, st);
        SeqScript_ReadU8(player, st);
        return Step::Next;
    case 0xF0:
        NotePool_Clear(&player->notePool);
        return Step::Next;
    case 0xF1:
        NotePool_Fill(&player->notePool, SeqScript_ReadU8(player, st));
        return Step::Next;
    default:
        // 0xC0, 0xC1, 0xCA, 0xCB, 0xCF, 0xD8, 0xE0-0xEE: nothing.
        return Step::Next;
    }
}

// Commands until the control flow yields; false when the tick ends at once.
bool RunPlayerScript(SeqPlayer* player) {
    // Bounds a script that loops without a delay. It is cut off with a delay of 1 and goes on from
    // the pc it reached at the next tick.
    for (int n = 0; n < kMaxCommandsPerRun; ++n) {
        const std::uint8_t cmd = SeqScript_ReadU8(player, &player->scriptState);
        std::int32_t result = 0;
        const Step step = RunPlayerCommand(player, cmd, result);
        if (step == Step::EndTick) {
            return false;
        }
        if (step == Step::Yield) {
            // -1 is the end of the script outside any call or loop, so it stops the player. Other
            // results are delays in ticks; a delay of 0 does not arrive here because it counts as
            // no yield.
            if (result == -1) {
                SeqPlayer_Disable(player);
                return false;
            }
            player->delay = static_cast<std::uint16_t>(result);
            return true;
        }
        if (!Enabled(player)) {
            return false;
        }
    }
    player->delay = 1;
    return true;
}

} // namespace

extern "C" {

// ---- The update of all players ----

void Audio_ProcessSequences(std::int32_t update) {
    SoundDriverState& s = S();
    // Gives each update its own block of noteCount records, in falling order. With 4 updates and
    // 20 notes, update 0 starts at 60 and update 3 at 0.
    s.noteSubRecordBase = (s.updatesPerTask - 1 - update) * s.noteCount;
    for (std::int32_t i = 0; i < s.sequencePlayerCount; ++i) {
        SeqPlayer* player = SoundDriver_Player(i);
        if (player != nullptr && Enabled(player)) {
            SeqPlayer_ProcessTick(player);
            SeqPlayer_UpdateVolume(player);
        }
    }
    if (Enabled(&s.internalPlayer)) {
        SeqPlayer_ProcessTick(&s.internalPlayer);
        SeqPlayer_UpdateVolume(&s.internalPlayer);
    }
    // Notes come last, after the ticks and volume changes of this update have been made by the
    // players.
    Audio_ProcessNotes();
}

SeqPlayer* SoundDriver_InternalPlayer(void) {
    return &S().internalPlayer;
}

// ---- The tick ----

void SeqPlayer_ProcessTick(SeqPlayer* player) {
    // 1.
    if (!Enabled(player)) {
        return;
    }
    // 2. The id 255 counts as loaded.
    const std::int32_t seq = SequenceId(player);
    // The data can be gone from memory while the player is enabled. It is disabled before a byte
    // of the script is read.
    if (SoundLoad_IsSequenceLoaded(seq) == 0 || SoundLoad_IsFontLoaded(player->defaultFontId) == 0) {
        SeqPlayer_Disable(player);
        return;
    }
    // 3.
    SoundLoad_SetSequenceStatus(seq, SOUND_LOAD_DONE);
    // Both statuses are renewed on every update, even while the script waits or is muted.
    // SeqPlayer_Disable lowers them once the player stops.
    SoundLoad_SetFontStatus(player->defaultFontId, SOUND_LOAD_DONE);
    // 4.
    if ((player->flags & SEQ_PLAYER_MUTED) != 0 && (player->muteBehavior & 0x80) != 0) {
        // Only with bit 0x80 does muting freeze the player: tempo, delay, script and channels
        // stand still and later resume where they were. Without the bit, the script runs on while
        // muted.
        return;
    }
    // 5.
    player->tickCount += 1;
    // 6. At most one tick per update; a tempo driven below zero adds nothing.
    const std::int32_t tempoMax = S().tempoConversion;
    const std::int32_t tempo = std::max(0, player->tempo + player->tempoChange);
    // The remainder is carried over, which keeps the average rate exact. With a limit of 1000 and
    // a tempo of 300 the sums are 300, 600, 900 and 1200; the fourth update makes a tick and
    // leaves 200.
    player->tempoAcc = static_cast<std::uint16_t>(player->tempoAcc + std::min(tempo, tempoMax));
    if (player->tempoAcc < tempoMax) {
        return;
    }
    player->tempoAcc = static_cast<std::uint16_t>(player->tempoAcc - tempoMax);
    // Counts ticks, whereas tickCount above counts updates. The script can set it with 0xC5.
    player->scriptCounter += 1;
    // 7.
    if ((player->flags & SEQ_PLAYER_STOPPED) != 0) {
        return;
    }
    // 8.
    if (player->delay >= 2) {
        // A delay of 3 goes to 2 and then 1 on the next two ticks, and the script runs on the
        // third. A delay of 0 or 1 runs it on the next tick.
        player->delay -= 1;
    } else {
        player->flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
        // False also skips the channels for this tick, because the script may have stopped or
        // restarted the player. Otherwise they run after it, so a channel started here gets its
        // first tick at once.
        if (!RunPlayerScript(player)) {
            return;
        }
    }
    // 9.
    for (SeqChannel* channel : player->channels) {
        if (channel != nullptr && (channel->flags & SEQ_CHANNEL_ENABLED) != 0) {
            SeqChannel_ProcessTick(channel);
        }
    }
}

void SeqPlayer_SkipTicks(SeqPlayer* player) {
    // Each pass is one update's work, which makes a tick only when the tempo sum is full. The
    // count drops after the pass, so SeqPlayer_UpdateVolume still sees it above zero and takes no
    // fade step. The loop ends even if the player is disabled on the way.
    while (player->skipTicks > 0) {
        SeqPlayer_ProcessTick(player);
        SeqPlayer_UpdateVolume(player);
        player->skipTicks -= 1;
    }
}

// ---- Volume and fades ----

void SeqPlayer_UpdateVolume(SeqPlayer* player) {
    // 1. Skipped ticks take no fade steps.
    if (player->fadeTimer != 0 && player->skipTicks == 0) {
        // The clamp catches rounding in the summed steps, so a fade cannot overshoot silence or
        // full volume.
        player->fadeVolume = std::clamp(player->fadeVolume + player->fadeVelocity, 0.0f, 1.0f);
        player->flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
        player->fadeTimer -= 1;
        // The last step of a fade out stops the player. The return leaves out the channels, which
        // have just been disabled.
        if (player->fadeTimer == 0 && player->state == 2) {
            SeqPlayer_Disable(player);
            return;
        }
    }
    // 2.
    std::uint32_t gain = kFullGain;
    const std::int32_t slot = SlotOf(player);
    if (slot >= 0) {
        gain = CategoryGain(kPlayerCategories[slot]);
        // Comparing with the gain last used lets a changed volume setting act at once, even while
        // the script waits and requests no recalculation itself.
        if (gain != S().playerGains[slot]) {
            S().playerGains[slot] = gain;
            player->flags |= SEQ_PLAYER_RECALCULATE_VOLUME;
        }
    }
    // 3.
    const bool recalculate = (player->flags & SEQ_PLAYER_RECALCULATE_VOLUME) != 0;
    if (recalculate) {
        // With a scale of 0.5 and a fade volume of 0.8 the result is 0.4, and a gain of 16384
        // brings it to 0.2. It is computed afresh from its factors, so the gain does not build up
        // over several updates.
        player->appliedVolume = player->fadeVolumeScale * player->fadeVolume;
        if (gain < kFullGain) {
            player->appliedVolume *= static_cast<float>(gain) / static_cast<float>(kFullGain);
        }
    }
    // 4.
    const bool frequency = (player->flags & SEQ_PLAYER_FREQUENCY_SCALE) != 0;
    for (SeqChannel* channel : player->channels) {
        if (channel != nullptr && (channel->flags & SEQ_CHANNEL_ENABLED) != 0) {
            SeqChannel_ApplyChanges(channel, recalculate, frequency);
        }
    }
    // 5.
    player->flags &= static_cast<std::uint8_t>(~SEQ_PLAYER_RECALCULATE_VOLUME);
}

// Only prepares the fade. The volume stays at zero, with no velocity, until the script's 0xDB
// command supplies the target and works out the step from storedFadeTimer. Zero frames leave the
// player as it is.
void SeqPlayer_FadeIn(SeqPlayer* player, std::int32_t frames) {
    if (frames == 0) {
        return;
    }
    player->state = 1;
    player->fadeTimer = static_cast<std::uint16_t>(frames);
    player->storedFadeTimer = static_cast<std::uint16_t>(frames);
    player->fadeVolume = 0.0f;
    player->fadeVelocity = 0.0f;
}

void SeqPlayer_FadeOut(SeqPlayer* player, std::int32_t frames) {
    // One frame instead of zero avoids a division by zero and still lets SeqPlayer_UpdateVolume
    // reach the end of the fade and disable the player.
    if (frames == 0) {
        frames = 1;
    }
    player->state = 2;
    player->fadeTimer = static_cast<std::uint16_t>(frames);
    // Spreads the present volume evenly: 0.8 over 40 frames gives a step of -0.02.
    player->fadeVelocity = -player->fadeVolume / static_cast<float>(frames);
}

// ---- Disabling ----

void SeqPlayer_DisableChannels(SeqPlayer* player) {
    for (SeqChannel* channel : player->channels) {
        if (IsRealChannel(channel)) {
            SeqChannel_Disable(channel);
        }
    }
}

// May be called on a player that is already disabled: its channels and note pool are cleared
// again, but the load statuses are left alone.
void SeqPlayer_Disable(SeqPlayer* player) {
    SoundDriverState& s = S();
    // 1.
    SeqPlayer_DisableChannels(player);
    NotePool_Clear(&player->notePool);
    // 2.
    if (Enabled(player)) {
        // Must be read before the next statement sets the same flag, or the font's notes would be
        // released on every stop.
        const bool wasFinished = (player->flags & SEQ_PLAYER_FINISHED) != 0;
        player->flags = static_cast<std::uint8_t>((player->flags & ~SEQ_PLAYER_ENABLED) | SEQ_PLAYER_FINISHED);
        const std::int32_t seq = SequenceId(player);
        // Only data still loaded gets a new status. A missing sequence or font is itself a reason
        // for SeqPlayer_ProcessTick to call this.
        if (SoundLoad_IsSequenceLoaded(seq) != 0) {
            SoundLoad_SetSequenceStatus(seq, SOUND_LOAD_DISCARDABLE);
        }
        if (SoundLoad_IsFontLoaded(player->defaultFontId) != 0) {
            SoundLoad_SetFontStatus(player->defaultFontId, SOUND_LOAD_DISCARDABLE_UNUSED);
            if (wasFinished) {
                SoundHeap_ReleaseFontNotes(player->defaultFontId);
            }
        }
    }
    // 3. The font just stopped is the last of the two to go.
    SoundTemporaryCache& fonts = s.fontCache.temporary;
    // With the font in entry 0 nextSide becomes 1, and the reverse. A player without a font is
    // left out so that it cannot match an entry holding the same empty id.
    if (player->defaultFontId != SOUND_NO_ID) {
        if (fonts.entries[0].id == player->defaultFontId) {
            fonts.nextSide = 1;
        } else if (fonts.entries[1].id == player->defaultFontId) {
            fonts.nextSide = 0;
        }
    }
}

// The flag goes first so that SeqPlayer_Disable finds it already set and also releases the font's
// notes, provided the player is enabled and the font loaded.
void SeqPlayer_Finish(SeqPlayer* player) {
    player->flags |= SEQ_PLAYER_FINISHED;
    SeqPlayer_Disable(player);
}

// Starts no channel; it only hands the player's present settings to the channels in the mask. A
// later change of the player's policy or mute behavior does not reach them without another call.
void SeqPlayer_InitChannels(SeqPlayer* player, std::uint16_t mask) {
    for (std::int32_t i = 0; i < SEQ_PLAYER_CHANNELS; ++i) {
        SeqChannel* channel = player->channels[i];
        if (((mask >> i) & 1) != 0 && IsRealChannel(channel)) {
            channel->fontId = player->defaultFontId;
            channel->muteBehavior = player->muteBehavior;
            channel->noteAllocPolicy = player->noteAllocPolicy;
        }
    }
}

// ---- Set-up and reset ----

void SeqPlayer_Reset(SeqPlayer* player) {
    // Comes first, since it needs the old flags and ids to give up the channels, notes and load
    // statuses.
    SeqPlayer_Disable(player);
    player->flags &= static_cast<std::uint8_t>(~SEQ_PLAYER_STOPPED);
    player->delay = 0;
    // Makes the first volume command of the script fade from silence, over the stored time if one
    // has been set. Until then fadeVolume stays at 1.0.
    player->state = 1;
    player->noteAllocPolicy = 0;
    player->fadeTimer = 0;
    player->storedFadeTimer = 0;
    player->tempo = SEQ_DEFAULT_TEMPO;
    player->tempoAcc = 0;
    player->tempoChange = 0;
    player->transposition = 0;
    // Back to the built-in tables, so that no table chosen by an earlier script stays in use.
    player->shortNoteVelocityTable = gSoundShortNoteVelocities;
    player->shortNoteGateTable = gSoundShortNoteGates;
    player->tickCount = 0;
    player->scriptCounter = 0;
    player->fadeVolume = 1.0f;
    player->fadeVelocity = 0.0f;
    player->savedVolume = 0.0f;
    player->muteVolumeScale = 0.5f;
    for (SeqChannel* channel : player->channels) {
        if (channel != nullptr) {
            SeqChannel_Reset(channel);
        }
    }
}

void SeqPlayer_Init(SeqPlayer* player) {
    // The slots must point at a channel before SeqPlayer_Reset below walks them. All share the one
    // disabled channel until SeqPlayer_AllocChannels gives them their own.
    for (SeqChannel*& channel : player->channels) {
        channel = &S().disabledChannel;
    }
    // Drops the enabled flag, among others, so the disable inside SeqPlayer_Reset leaves the load
    // statuses alone.
    player->flags &= SEQ_PLAYER_FINISHED | SEQ_PLAYER_RECALCULATE_VOLUME | SEQ_PLAYER_STOPPED;
    // A script reads 255 as -1, the value for which its table commands do nothing.
    std::memset(player->ioPorts, 255, sizeof player->ioPorts);
    player->muteBehavior = 0x60;
    player->fadeVolumeScale = 1.0f;
    player->freqScale = 1.0f;
    // Must precede SeqPlayer_Reset, whose disable clears this pool.
    NotePool_Init(&player->notePool);
    SeqPlayer_Reset(player);
}

void SeqPlayer_AllocChannels(SeqPlayer* player) {
    SoundDriverState& s = S();
    for (std::int32_t i = 0; i < SEQ_PLAYER_CHANNELS; ++i) {
        auto* channel = static_cast<SeqChannel*>(SoundHeap_AllocZeroed(&s.miscPool, kChannelBytes));
        if (channel == nullptr) {
            // When the pool is used up, the slot falls back to the shared disabled channel, so the
            // player still works with fewer channels of its own.
            player->channels[i] = &s.disabledChannel;
            continue;
        }
        channel->player = player;
        channel->channelIndex = static_cast<std::uint8_t>(i);
        player->channels[i] = channel;
        SeqChannel_Reset(channel);
    }
}

void Audio_InitSequencePlayers(void) {
    SoundDriverState& s = S();
    Audio_InitLayerFreeList();
    // Six records are set up even if sequencePlayerCount lets fewer of them run.
    for (std::int32_t i = 0; i < 6; ++i) {
        SeqPlayer* player = SoundDriver_Player(i);
        SeqPlayer_Init(player);
        SeqPlayer_AllocChannels(player);
        s.playerGains[i] = kFullGain;
    }

    SeqPlayer& internal = s.internalPlayer;
    SeqPlayer_Init(&internal);
    SeqChannel& channel = s.internalChannel;
    std::memset(&channel, 0, sizeof channel);
    channel.player = &internal;
    channel.channelIndex = 0;
    SeqChannel_Reset(&channel);
    // The internal player has this one channel, held in the driver state instead of the pool. Its
    // other slots keep the disabled channel from SeqPlayer_Init.
    internal.channels[0] = &channel;
    // It runs the built-in script below instead of a loaded sequence, so it names neither a
    // sequence nor a font.
    internal.seqId = SOUND_NO_ID;
    internal.defaultFontId = SOUND_NO_ID;
    // Not one of the numbered players: a start on "this player" from its script reaches none.
    internal.playerIndex = SOUND_NO_ID;
    internal.seqData = gSoundInternalScript;
    internal.seqSize = SOUND_INTERNAL_SCRIPT_BYTES;
    internal.scriptState.pc = gSoundInternalScript;
    internal.scriptState.depth = 0;
    internal.delay = 0;
    // Set last, once the script position is in place. With a delay of 0, the script starts at the
    // first tick.
    internal.flags |= SEQ_PLAYER_ENABLED;
}

} // extern "C"
