// The audio frame and the services beside it. Sections:
//   1. The frame          Audio_RunFrame
//   2. Reset and stop     Audio_RequestReset, Audio_StopDriver, the reply queues, Audio_WaitForFrame
//   3. Queries            ports, fonts, the external pool, layers, note counts
//   4. Output and cache   Audio_SetNextOutputBuffer and the cache calls
//   5. Step tables        Audio_SelectStepTable, Audio_GetStepLength, Audio_AdvanceSteps

#include "game/audio/AudioFrame.h"

#include "SoundTables.h"

#include "game/core/Application.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioDma.h"
#include "game/audio/Notes.h"
#include "game/audio/SeqPlayer.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundLoad.h"
#include "game/audio/SpeechStream.h"
#include "game/audio/Synthesis.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/Timers.h"

#include <algorithm>
#include <cstdint>

namespace {

using Game::Sound::ReadBe16;

SoundDriverState& S() {
    return gSoundDriver;
}

// The task of the last frame, handed out R - 1 retraces later when a task covers R retraces.
AudioTask* sPendingTask = nullptr;
// The step table row selected, null for none.
const std::uint8_t* sStepRow = nullptr;

// What the task carries for the console's coprocessor; the host's interpreter reads none of it.
alignas(16) std::uint8_t sMicrocode[4096];
alignas(16) std::uint8_t sMicrocodeData[2048];
alignas(16) std::uint8_t sTaskStack[1024];

void CallFrameHook() {
    if (gSoundDriverHooks.frame != nullptr) {
        gSoundDriverHooks.frame();
    }
}

// Without the port's callback the answer is 0, so the frame is sized as if the output had run
// empty.
std::uint32_t QueuedOutputBytes() {
    auto remaining = Game_Application()->Port_GetAudioBufferRemaining;
    return remaining != nullptr ? remaining() : 0;
}

// A non-blocking receive answers 0 for each message it takes; the first other answer means the
// queue is empty, so this never waits.
void DrainQueue(MessageQueue* queue) {
    while (Port_RecvMesg64(queue, nullptr, 0) == 0) {
    }
}

// Step 7: every answer of the transfers the last frame started.
void CollectSampleDmas() {
    SoundDriverState& s = S();
    MessageQueue* queue = &s.externalLoadReplyQueue;
    std::int32_t missing = 0;
    for (std::int32_t i = 0; i < s.pendingDmaCount; ++i) {
        if (Port_RecvMesg64(queue, nullptr, 0) != 0) {
            missing += 1;
        }
    }
    // The first loop took what had already arrived; this one blocks once for each answer still
    // out. With 5 transfers pending and 3 answered, missing is 2 and two blocking receives follow.
    // pendingDmaCount must therefore not exceed the transfers really started, or the wait does not
    // end.
    for (std::int32_t i = 0; i < missing; ++i) {
        Port_RecvMesg64(queue, nullptr, 1);
    }
    // Leftover messages must go, or the next frame would count them as answers to its own
    // transfers.
    DrainQueue(queue);
    s.pendingDmaCount = 0;
}

// Step 12: what is still queued in the output shortens the frame, within the profile's limits and
// the buffer's size.
std::int16_t SamplesThisFrame(std::uint32_t queuedBytes) {
    const SoundDriverState& s = S();
    // Four bytes make one output frame. The subtraction is signed because the queue can hold more
    // than the target.
    const std::int32_t wanted =
        static_cast<std::int32_t>(s.targetSamplesPerFrame) - static_cast<std::int32_t>(queuedBytes / 4);
    // Rounding down to a multiple of 16 and adding 144 gives 129 to 144 more than wanted. With a
    // target of 544 and 800 bytes queued, wanted is 344, which rounds to 336 and gives 480.
    auto samples = static_cast<std::int16_t>((wanted & ~15) + 144);
    samples = std::max(samples, s.minSamplesPerFrame);
    samples = std::min(samples, s.maxSamplesPerFrame);
    // The buffer's limit is applied last, so no profile minimum can push the count past the end of
    // the output buffer.
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(samples, 0, AUDIO_AI_BUFFER_FRAMES));
}

void FillTask(AudioTask& task, AudioListCmd* list, std::int32_t commands) {
    // Clearing the record first resets the fields not set below, since the same record was filled
    // by an earlier frame.
    task = AudioTask{};
    task.type = AUDIO_TASK_TYPE;
    task.flags = 0;
    task.ucodeBoot = sMicrocode;
    task.ucodeBootSize = sizeof sMicrocode;
    task.ucode = sMicrocode;
    task.ucodeSize = sizeof sMicrocode;
    task.ucodeData = sMicrocodeData;
    task.ucodeDataSize = sizeof sMicrocodeData;
    task.stack = sTaskStack;
    task.stackSize = 0;
    task.data = list;
    task.dataSize = static_cast<std::uint32_t>(commands) * sizeof(AudioListCmd);
}

// Answers -2 when a reset to the same profile is already under way, -3 when a running reset was
// merely pointed at the new profile, and otherwise what sending the command returned.
std::int32_t RequestReset(std::uint8_t profile, bool mayWait) {
    SoundDriverState& s = S();
    DrainQueue(&s.resetReplyQueue);
    if (s.resetStatus != 0) {
        Audio_ResetCmdQueue();
        if (profile == s.resetTargetProfile) {
            return -2;
        }
        // The status falls as the reset proceeds. At 3 or above the target can still be exchanged;
        // below that the running reset has to finish and a new one is queued behind it.
        if (s.resetStatus >= 3) {
            s.resetTargetProfile = profile;
            return -3;
        }
        if (mayWait) {
            // The reply comes from Audio_RunFrame when the status reaches 0, so the thread that
            // runs the frames must not wait here.
            Port_RecvMesg64(&s.resetReplyQueue, nullptr, 1);
        }
    }
    // Replies that arrived in the meantime are dropped, so that Audio_CheckResetDone does not take
    // one for the answer to this request.
    DrainQueue(&s.resetReplyQueue);
    Audio_QueueCmdS32(static_cast<std::uint32_t>(AUDIO_CMD_RESET) << 24, profile);
    return Audio_SendCmdQueue();
}

// Whether the note sounds: synthesis on and its envelope running.
bool Sounding(const Note& note) {
    return (note.sampleState.flags & NOTE_SAMPLE_ENABLED) != 0 && (note.adsr.action & ADSR_STATE_MASK) != 0;
}

const SampleHeader* SampleOf(const Note& note) {
    // The mode is tested before the sound pointer is followed; callers take null to mean that the
    // note plays no sample.
    if ((note.sampleState.mode & NOTE_MODE_SYNTHETIC_WAVE) != 0 || note.sampleState.sound == nullptr) {
        return nullptr;
    }
    return note.sampleState.sound->sample;
}

// A sample not in memory: bits 4-5 of its flags name the medium it streams from.
bool PlaysStream(const Note& note) {
    const SampleHeader* sample = SampleOf(note);
    return sample != nullptr && (sample->flags & SAMPLE_FLAG_MEDIUM_MASK) != 0;
}

// The layer's own note when every condition of the layer queries holds.
const Note* LayerNote(std::int32_t player, std::int32_t channel, std::int32_t layer) {
    if (Port_AudioEnabled() == 0 || channel < 0 || channel >= SEQ_PLAYER_CHANNELS || layer < 0 ||
        layer >= SEQ_CHANNEL_LAYERS) {
        return nullptr;
    }
    const SeqPlayer* p = SoundDriver_Player(player);
    if (p == nullptr || (p->flags & SEQ_PLAYER_ENABLED) == 0) {
        return nullptr;
    }
    const SeqChannel* c = p->channels[channel];
    // A slot without a channel may point at the driver's shared disabledChannel instead of being
    // null, so both are refused.
    if (c == nullptr || c == &S().disabledChannel || (c->flags & SEQ_CHANNEL_ENABLED) == 0) {
        return nullptr;
    }
    const SeqLayer* l = c->layers[layer];
    constexpr std::uint8_t kOn = SEQ_LAYER_ENABLED | SEQ_LAYER_NOTE_ON;
    if (l == nullptr || (l->flags & kOn) != kOn) {
        return nullptr;
    }
    const Note* note = l->note;
    // The note must point back at this layer. A layer can still hold a note that now belongs to
    // another, and its position would then be reported for the wrong sound.
    if (note == nullptr || note->parentLayer != l || SampleOf(*note) == nullptr) {
        return nullptr;
    }
    return note;
}

// This only marks the note. It keeps sounding until its envelope acts on the request, so a note
// released here may still be counted as active just afterwards.
void RequestRelease(Note& note) {
    note.adsr.fadeOutVel = S().updatesPerFrameInverse;
    note.adsr.action |= ADSR_RELEASE_REQUESTED;
}

} // namespace

extern "C" {

// ---- 1. The frame ----

AudioTask* Audio_RunFrame(void) {
    SoundDriverState& s = S();
    // 1.
    s.frameCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(s.frameCounter) + 1);
    // At least 1, because the phase below is a remainder by this value.
    const std::int32_t n = std::max<std::int32_t>(s.retracesPerTask, 1);
    const std::int32_t phase =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(s.frameCounter) % static_cast<std::uint32_t>(n));
    if (phase != 0) {
        CallFrameHook();
        // With 3 retraces per task, counter 6 has phase 0 and builds the task, counter 7 returns
        // null, and counter 8 has phase 2 and hands out the task built at 6.
        return phase + 1 == n ? sPendingTask : nullptr;
    }

    // 2.
    port_osSendMesg(&s.frameQueue, static_cast<std::uint32_t>(s.frameCounter), 0);

    // 3.
    s.taskBufferToggle ^= 1;
    // Task records and command lists alternate between two, while the output buffers rotate
    // through three.
    s.aiBufferIndex = (s.aiBufferIndex + 1) % 3;

    // 4.
    const std::uint32_t queued = QueuedOutputBytes();

    // 5.
    if (s.stopCounter <= 15) {
        // The next buffer in the rotation is the one filled longest ago: at index 2 this is buffer
        // 0, sized two frames earlier. It is queued before the present frame writes its own
        // buffer. A length of 0 means nothing was rendered there yet.
        const std::int32_t k = (s.aiBufferIndex + 1) % 3;
        if (s.aiBufferLengths[k] > 0 && s.aiBuffers[k] != nullptr) {
            Audio_SetNextOutputBuffer(s.aiBuffers[k], static_cast<std::uint32_t>(s.aiBufferLengths[k]) * 4);
        }
    }

    // 6. - 8.
    CallFrameHook();
    // Last frame's answers are collected before the calls below, so the pending count starts again
    // from 0 for this frame.
    CollectSampleDmas();
    SampleDma_Tick();
    SoundLoad_ProcessLoads(s.resetStatus);
    SoundLoad_PollFlaggedLoads();
    SpeechStream_PumpAll();

    // 9. Statuses 5 to 3 still make tasks, so the notes the reset releases keep sounding.
    if (s.resetStatus != 0) {
        Audio_StepReset();
        // Audio_StepReset may have changed the status, so it is read again here; the reply goes
        // out only on the frame that brings it to 0.
        if (s.resetStatus <= 2) {
            if (s.resetStatus == 0) {
                port_osSendMesg(&s.resetReplyQueue, s.resetTargetProfile, 0);
            }
            // Otherwise a later retrace of the same group would hand out a task built before the
            // reset.
            sPendingTask = nullptr;
            return nullptr;
        }
    }

    // 10.
    if (s.stopCounter > 16) {
        // Audio_StopDriver sets the counter to 1. Frames that find 1 to 16 still build a task and
        // raise it; the one that finds 17 stops here. Output buffers are queued only up to 15, one
        // frame less.
        return nullptr;
    }
    if (s.stopCounter != 0) {
        s.stopCounter += 1;
    }

    // A profile without an output rate (the game's data holds no sound) has nothing to render; its
    // commands still run, so a reset can leave it.
    if (s.targetSamplesPerFrame == 0) {
        if (s.resetStatus == 0) {
            Audio_DrainCmdQueue();
        }
        return nullptr;
    }

    // 11.
    s.currentTask = &s.taskRecords[s.taskBufferToggle];
    // This starts as the beginning of the list and becomes its end once Synth_BuildFrame has
    // returned.
    s.currentListEnd = s.commandLists[s.taskBufferToggle];

    // 12.
    const std::int32_t i = s.aiBufferIndex;
    const std::int16_t samples = SamplesThisFrame(queued);
    s.aiBufferLengths[i] = samples;

    // 13.
    if (s.resetStatus == 0) {
        // Commands run before the list is built, so they act on this frame's samples. During a
        // reset they stay queued until it is over.
        Audio_DrainCmdQueue();
    }

    // 14. Without a heap there is neither list nor buffer.
    AudioListCmd* const list = s.currentListEnd;
    std::int32_t commands = 0;
    if (list != nullptr && s.aiBuffers[i] != nullptr) {
        s.currentListEnd = Synth_BuildFrame(list, &commands, s.aiBuffers[i], samples, s.commandListCapacity);
    }

    // 15.
    const std::int16_t sample = s.aiBuffers[i] != nullptr ? s.aiBuffers[i][s.frameCounter & 255] : 0;
    // The old seed, the frame counter and the cycle count are mixed with one output sample, picked
    // by the counter's low eight bits. The unsigned arithmetic wraps by design of the type.
    s.randomSeed = (static_cast<std::uint32_t>(s.frameCounter) + s.randomSeed) *
                       static_cast<std::uint32_t>(port_osGetCount()) +
                   static_cast<std::uint32_t>(static_cast<std::int32_t>(sample));

    // 16. - 17.
    FillTask(*s.currentTask, list, commands);
    s.maxCommandCount = std::max(s.maxCommandCount, commands);

    // 18.
    if (n == 1) {
        return s.currentTask;
    }
    sPendingTask = s.currentTask;
    return nullptr;
}

// ---- 2. Reset and stop ----

int32_t Audio_RequestReset(uint8_t profile) {
    return RequestReset(profile, true);
}

void Audio_StopDriver(void) {
    SoundDriverState& s = S();
    s.stopCounter = 1;
    if (s.started != 0) {
        // The caller may be the scheduler's thread, whose retraces a waiting reset would need.
        RequestReset(0, false);
        // Clearing the status drops a reset already under way, so the next frame drains the
        // command queue again instead of holding it back.
        s.resetStatus = 0;
    }
}

// Answers 0 without a reply, 1 for a reply naming the target profile and -1 for one naming
// another. The reply is consumed, so asking again after a 1 gives 0 until the next reset.
int32_t Audio_CheckResetDone(void) {
    std::uint64_t message = 0;
    if (Port_RecvMesg64(&S().resetReplyQueue, &message, 0) != 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(message) == S().resetTargetProfile ? 1 : -1;
}

void Audio_DrainResetReplies(void) {
    DrainQueue(&S().resetReplyQueue);
}

void Audio_WaitForFrame(void) {
    // A notice left from an earlier frame is taken first without waiting, otherwise the blocking
    // receive below could return at once. The caller must not be the thread that runs
    // Audio_RunFrame.
    Port_RecvMesg64(&S().frameQueue, nullptr, 0);
    Port_RecvMesg64(&S().frameQueue, nullptr, 1);
}

uint8_t Audio_PollLoadReply(uint32_t* data) {
    std::uint64_t message = 0;
    if (Port_RecvMesg64(&S().loadReplyQueue, &message, 0) != 0) {
        *data = 0;
        return 0;
    }
    // The top byte is the result and the low 24 bits are the data: 0x05000123 returns 5 and stores
    // 0x123.
    const auto word = static_cast<std::uint32_t>(message);
    *data = word & 0xFFFFFFu;
    return static_cast<std::uint8_t>(word >> 24);
}

// ---- 3. Queries ----

const uint8_t* Audio_GetSequenceFonts(int32_t sequenceId, int32_t* count) {
    return SoundLoad_GetSeqFonts(sequenceId, count);
}

void Audio_GetFontSampleBanks(int32_t fontId, uint8_t* bank1, uint8_t* bank2) {
    const SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    *bank1 = info != nullptr ? info->sampleBank1 : 255;
    *bank2 = info != nullptr ? info->sampleBank2 : 255;
}

// 255 stands for no answer, and a port that holds 255 reads the same.
uint8_t Audio_GetChannelPort(int32_t player, int32_t channel, int32_t port) {
    const SeqPlayer* p = SoundDriver_Player(player);
    if (p == nullptr || (p->flags & SEQ_PLAYER_ENABLED) == 0 || channel < 0 ||
        channel >= SEQ_PLAYER_CHANNELS || port < 0 || port >= 8 || p->channels[channel] == nullptr) {
        return 255;
    }
    return p->channels[channel]->ioPorts[port];
}

uint8_t Audio_GetPlayerPort(int32_t player, int32_t port) {
    const SeqPlayer* p = SoundDriver_Player(player);
    // Unlike the channel query, this also reads the ports of a player that is not enabled.
    return p != nullptr && port >= 0 && port < 8 ? p->ioPorts[port] : 255;
}

void Audio_SetExternalPool(void* buffer, uint32_t size) {
    // The pool's size is signed, so a larger unsigned size is capped instead of turning negative.
    SoundHeap_InitPool(&S().externalPool, buffer,
                       static_cast<std::int32_t>(std::min<std::uint32_t>(size, INT32_MAX)));
}

void Audio_ClearExternalPool(void) {
    S().externalPool.start = nullptr;
}

uint32_t Audio_GetLayerSamplePos(int32_t player, int32_t channel, int32_t layer) {
    const Note* note = LayerNote(player, channel, layer);
    return note != nullptr ? static_cast<std::uint32_t>(note->synthesis.samplePos) : 0;
}

int32_t Audio_GetLayerSampleProgress(int32_t player, int32_t channel, int32_t layer, uint32_t* length,
                                     uint32_t* position) {
    const Note* note = LayerNote(player, channel, layer);
    if (note == nullptr) {
        return 0;
    }
    // LayerNote has already refused notes without a sample, so this pointer is not null. The
    // outputs are written only when the answer is 1.
    const SampleHeader* sample = SampleOf(*note);
    *length = sample->loop != nullptr ? sample->loop->end : 0;
    *position = static_cast<std::uint32_t>(note->synthesis.samplePos);
    return 1;
}

int32_t Audio_GetLayerSamplesLeft(int32_t player, int32_t channel, int32_t layer) {
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    if (Audio_GetLayerSampleProgress(player, channel, layer, &length, &position) == 0) {
        return 0;
    }
    // The result can be negative: a sample without a loop has length 0, so position 500 gives
    // -500. Sound_GetNoteRemaining is the variant that stays positive while the note sounds.
    return static_cast<std::int32_t>(length - position);
}

int32_t Sound_GetNoteRemaining(int32_t player, int32_t channel, int32_t layer) {
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    if (Audio_GetLayerSampleProgress(player, channel, layer, &length, &position) == 0) {
        return 0;
    }
    // A note past its loop end (a sample without a loop counts 0) still sounds until its layer
    // lets it go, so it never reads as finished here.
    return length > position ? static_cast<std::int32_t>(std::min<std::uint32_t>(length - position, INT32_MAX)) : 1;
}

uint32_t Audio_CountActiveNotes(void) {
    if (Port_AudioEnabled() == 0) {
        return 1;
    }
    return Audio_CountOrReleaseNotes(0);
}

uint32_t Audio_CountActiveStreamNotes(void) {
    return Audio_CountOrReleaseNotes(2);
}

// Bit 0 of the mode asks for release, and a mode of 2 or more restricts the walk to streamed
// samples. So 0 counts all sounding notes, 1 also releases them, 2 counts streams and 3 releases
// streams. Released notes are included in the count.
uint32_t Audio_CountOrReleaseNotes(uint32_t mode) {
    SoundDriverState& s = S();
    std::uint32_t count = 0;
    for (std::int32_t i = 0; s.notes != nullptr && i < s.noteCount; ++i) {
        Note& note = s.notes[i];
        if (!Sounding(note) || (mode >= 2 && !PlaysStream(note))) {
            continue;
        }
        count += 1;
        if ((mode & 1) != 0) {
            RequestRelease(note);
        }
    }
    return count;
}

// ---- 4. Output and cache ----

void Audio_SetNextOutputBuffer(const void* buffer, uint32_t bytes) {
    if (auto queue = Game_Application()->Port_QueueAudioBuffer) {
        queue(buffer, bytes);
    }
}

void Audio_InvalidateCache(void* address, int32_t length) {
    // The previous mask is kept and put back afterwards, so a caller that had already changed it
    // finds it unchanged.
    const std::uint32_t mask = port_osSetIntMask(1);
    port_CacheInvalidate(address, length);
    port_osSetIntMask(mask);
}

void Audio_WritebackCache(void* address, int32_t length) {
    const std::uint32_t mask = port_osSetIntMask(1);
    port_CacheWriteback(address, length);
    port_osSetIntMask(mask);
}

// ---- 5. Step tables ----

void Audio_SelectStepTable(int32_t row) {
    // A row out of range deselects the table; Audio_GetStepLength then gives 0 and
    // Audio_AdvanceSteps gives -1.
    sStepRow = row >= 0 && row < SOUND_STEP_ROWS
                   ? gSoundStepRows + static_cast<std::size_t>(row) * SOUND_STEP_ROW_BYTES
                   : nullptr;
}

int32_t Audio_GetStepLength(int32_t position) {
    if (sStepRow == nullptr) {
        return 0;
    }
    constexpr int kLimits = 15;
    for (int band = 0; band < kLimits; ++band) {
        // A row holds 15 signed big-endian limits followed by 15 one-byte picks into the shared
        // length table. The first limit above the position wins: with limits 10 and 20, position
        // 10 falls in band 1 and reads the pick at byte 31.
        if (position < static_cast<std::int16_t>(ReadBe16(sStepRow + 2 * band))) {
            const std::uint8_t pick = sStepRow[2 * kLimits + band];
            return static_cast<std::int16_t>(ReadBe16(gSoundStepLengths + 2 * pick));
        }
    }
    return 0;
}

// Walks whole steps while the count covers them. With every step 4 long, position 0 and count 10
// end at position 2 with 2 left over, and a count of 8 ends at position 2 with 0. On -1 neither
// value is changed.
int32_t Audio_AdvanceSteps(int32_t* position, int32_t* count) {
    std::int32_t at = *position;
    std::int32_t left = *count;
    for (;;) {
        const std::int32_t step = Audio_GetStepLength(at);
        // A step that is not positive never ends the walk.
        if (step <= 0) {
            return -1;
        }
        if (left < step) {
            *position = at;
            *count = left;
            return 0;
        }
        left -= step;
        at += 1;
    }
}

} // extern "C"

namespace Game::Sound {

void ResetAudioFrameForTests() {
    sPendingTask = nullptr;
    sStepRow = nullptr;
}

} // namespace Game::Sound
