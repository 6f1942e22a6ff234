// The audio thread and the sound system's small public calls beside it. Sections: the thread; the
// frame tick; the ROM reads; pause, halt and silence; scenes and songs.

#include "game/audio/AudioThread.h"

#include "game/audio/AudioDma.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/LumoSound.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundFrontEnd.h"
#include "game/core/Debug.h"
#include "game/core/Scheduler.h"
#include "game/core/Screens.h"
#include "game/audio/Sound.h"

#include "SoundTables.h"

#include "port/runtime/AudioTask.h"
#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/InputAutomation.h"
#include "port/runtime/MessageQueues.h"
#include "port/runtime/SaveDevices.h"
#include "port/runtime/TaskRunner.h"
#include "port/runtime/Threads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The audio frame's task is copied whole into the scheduler's record, which the task runner reads.
#define KORVANE_SAME_FIELD(field, spField)                                                                   \
    static_assert(offsetof(AudioTask, field) == offsetof(SpTask, spField), "AudioTask and SpTask differ")
static_assert(sizeof(AudioTask) == sizeof(SpTask), "AudioTask and SpTask differ in size");
KORVANE_SAME_FIELD(type, type);
KORVANE_SAME_FIELD(flags, flags);
KORVANE_SAME_FIELD(ucodeBoot, ucodeBoot);
KORVANE_SAME_FIELD(ucodeBootSize, ucodeBootSize);
KORVANE_SAME_FIELD(ucode, ucode);
KORVANE_SAME_FIELD(ucodeSize, ucodeSize);
KORVANE_SAME_FIELD(ucodeData, ucodeData);
KORVANE_SAME_FIELD(ucodeDataSize, ucodeDataSize);
KORVANE_SAME_FIELD(stack, dramStack);
KORVANE_SAME_FIELD(stackSize, dramStackSize);
KORVANE_SAME_FIELD(outputBuffer, outputBuffer);
KORVANE_SAME_FIELD(outputBufferSize, outputBufferSize);
KORVANE_SAME_FIELD(data, data);
KORVANE_SAME_FIELD(dataSize, dataSize);
KORVANE_SAME_FIELD(yieldData, yieldData);
KORVANE_SAME_FIELD(yieldDataSize, yieldDataSize);
#undef KORVANE_SAME_FIELD

namespace {

constexpr std::uint32_t kFpuControl = 0x01000C01u;
// Frames stop once a reset has counted past this many retraces.
constexpr std::int16_t kLastResetRetraceWithFrames = 20;
// Test-only message that ends the loop.
constexpr std::uint32_t kStopMessage = 0x53544F50u; // "STOP"

struct AudioThreadState {
    // The thread's record comes first in its scheduler client.
    SchedClient client{};
    SchedTask records[2]{};
    std::int32_t running = 0;
    std::int32_t bufferIndex = 0;
    std::int32_t frameCount = 0;
    std::int32_t frameTicks = 0;
    bool started = false;

    PiHandle* cartHandle = nullptr;
    MessageQueue romQueue{};
    std::uint64_t romMessage = 0;
    bool romQueueMade = false;
    IoRequest romRequest{};

    std::int32_t currentScene = -1;
    bool scenePending = false;
    std::int32_t currentSong = -1;
};

AudioThreadState sAudio;

void SubmitFrame() {
    AudioTask* task = Sound_RunAudioFrame();
    if (task == nullptr) {
        return;
    }
    SchedTask& record = sAudio.records[sAudio.bufferIndex];
    std::memcpy(&record.task, task, sizeof(AudioTask));
    Sched_QueueTask(&record, 0);
}

// The thread's loop runs the driver on this turn: the sound neither paused nor halted (a reset or
// the fatal-error path halts it) and no reset gone too far.
bool MakesFrames() {
    return sAudio.running != 0 && Sched_GetResetCounter() <= kLastResetRetraceWithFrames;
}

// Until the audio thread's loop has turned past the count seen; false, without waiting further,
// once it runs no driver frames. Only the game's own threads turn the sound on again, so a wait
// for the driver's progress would then never end.
bool WaitForDriverFrame(std::int32_t seen) {
    while (sAudio.frameCount == seen) {
        if (!MakesFrames()) {
            return false;
        }
        Port_SleepOneFrame();
    }
    return true;
}

// The switch proper: silence, the scene's load, then its start; given up as soon as the driver makes
// no more frames.
void SwitchScene(std::int32_t scene, std::int32_t a, std::int32_t b) {
    bool frames = MakesFrames();
    while (frames) {
        const std::int32_t seen = sAudio.frameCount;
        Sound_UpdateIfEnabled();
        frames = WaitForDriverFrame(seen);
        if (Sound_GetActiveVoiceCount() == 0) {
            break;
        }
    }
    if (!frames) {
        return;
    }
    Sound_LoadScene(scene, a, b);
    while (Sound_IsSceneLoaded() == 0) {
        if (!WaitForDriverFrame(sAudio.frameCount)) {
            return;
        }
    }
    Sound_ApplyScene();
}

} // namespace

extern "C" {

// ---- The thread ----

void Audio_StartThread(void) {
    port_osCreateThread(&sAudio.client.thread, AUDIO_THREAD_ID, Audio_ThreadEntry, nullptr, nullptr,
                        AUDIO_THREAD_PRIORITY);
    sAudio.started = true;
    port_osStartThread(&sAudio.client.thread);
}

void Audio_ThreadEntry(void* /*argument*/) {
    // 1.
    Port_SetFpuControl(kFpuControl);
    // 2.
    Sched_InitClient(&sAudio.client, SCHED_CLIENT_ALWAYS, 1);
    Sched_AddClient(&sAudio.client);
    // 3. Both records start out free.
    sAudio.running = 1;
    sAudio.bufferIndex = 0;
    for (SchedTask& record : sAudio.records) {
        port_osCreateMesgQueue(&record.replyQueue, &record.replyCell, 1);
        port_osSendMesg(&record.replyQueue, SCHED_DONE, 0);
    }
    // 4.
    if (Port_AudioEnabled() != 0) {
        Sound_Boot();
        Sound_SetOutputMode(2);
    } else {
        sAudio.running = 0;
        Audio_InitRomDma(2);
    }
    // 5.
    for (;;) {
        if (Sched_WaitRetrace(&sAudio.client) == kStopMessage) {
            return;
        }
        Profiler_MarkAudio();
        if (MakesFrames()) {
            SubmitFrame();
        }
        sAudio.bufferIndex ^= 1;
        Profiler_MarkAudio();
        sAudio.frameCount += 1;
    }
}

int32_t Audio_GetThreadFrameCount(void) {
    return sAudio.frameCount;
}

int32_t Audio_IsRunning(void) {
    return sAudio.running;
}

// ---- The frame tick ----

void Audio_FrameTick(void) {
    // Only while the front end has the handheld-style sound running: a stopped engine keeps its
    // channels as they were.
    if (LumoSound_IsRunning() != 0) {
        LumoSound_Tick();
    }
    sAudio.frameTicks += 1;
}

int32_t Audio_TakeFrameTicks(void) {
    const std::int32_t ticks = sAudio.frameTicks;
    sAudio.frameTicks = 0;
    return ticks;
}

// ---- The ROM reads ----

void Audio_InitRomDma(int32_t mode) {
    if (mode != 1) {
        sAudio.cartHandle = port_osCartRomInit();
    }
    port_osCreateMesgQueue(&sAudio.romQueue, &sAudio.romMessage, 1);
    sAudio.romQueueMade = true;
}

void Audio_ReadRom(uint32_t romOffset, void* destination, uint32_t bytes) {
    if (bytes == 0) {
        return;
    }
    // A read before the set-up would wait for an answer that has no queue.
    if (!sAudio.romQueueMade || sAudio.cartHandle == nullptr) {
        Audio_InitRomDma(2);
    }
    auto* out = static_cast<std::uint8_t*>(destination);
    while (bytes > 0) {
        const std::uint32_t piece = std::min<std::uint32_t>(bytes, AUDIO_ROM_READ_PIECE);
        port_CacheInvalidate(out, static_cast<std::int32_t>(piece));
        IoRequest& request = sAudio.romRequest;
        request.header.priority = 0;
        request.header.returnQueue = &sAudio.romQueue;
        request.dramAddress = out;
        request.deviceAddress = romOffset;
        request.size = piece;
        SoundDma_GetHook()(sAudio.cartHandle, &request, 0);
        Port_RecvMesg64(&sAudio.romQueue, nullptr, 1);
        out += piece;
        romOffset += piece;
        bytes -= piece;
    }
}

// ---- Pause, halt and silence ----

void Sound_UpdateIfEnabled(void) {
    if (Port_AudioEnabled() != 0) {
        Sound_UpdateFrame();
    }
}

void Sound_Halt(void) {
    Audio_StopDriver();
    sAudio.running = 0;
}

int32_t Sound_SetPaused(bool paused) {
    // Without the port's audio there is no driver to make frames.
    sAudio.running = !paused && Port_AudioEnabled() != 0 ? 1 : 0;
    return sAudio.running;
}

uint32_t Sound_WaitUntilSilent(void) {
    if (Port_AudioEnabled() == 0) {
        return 0;
    }
    // Notes end only in the driver's frames: without them they would sound for ever.
    std::uint32_t waits = 0;
    while (Sound_GetActiveVoiceCount() != 0 && MakesFrames()) {
        Port_SleepOneFrame();
        waits += 1;
    }
    return waits;
}

int32_t Sound_GetOutputModeForOption(int32_t choice) {
    if (choice < 0 || choice >= SOUND_OUTPUT_MODE_CHOICES) {
        return 0;
    }
    return static_cast<std::int32_t>(Game::Sound::ReadBe32(gSoundOutputModes + 4 * choice));
}

void Sound_FadeOutAllScaled(int32_t frames) {
    if (const GameScreen* screen = Screen_GetCurrent()) {
        frames *= static_cast<std::int8_t>(screen->frameOption);
    }
    Sound_FadeOutAll(frames);
}

// ---- Scenes and songs ----

void Sound_ResetScene(void) {
    sAudio.currentScene = -1;
}

void Sound_MarkScenePending(void) {
    sAudio.scenePending = true;
}

void Sound_ResetCurrentSong(void) {
    sAudio.currentSong = -1;
}

int32_t Sound_SetScene(int32_t scene, int32_t a, int32_t b) {
    // 1.
    if (scene == 2 && sAudio.scenePending) {
        sAudio.scenePending = false;
        scene = 11;
    }
    // 2. - 3.
    if (scene == sAudio.currentScene) {
        return 0;
    }
    sAudio.currentScene = scene;
    // 4. Without the audio thread, or while it runs no driver frames (paused, or halted by a reset
    // or the fatal-error path), there is nothing to wait for: the scene is only recorded, as with
    // the port's audio off.
    if (Port_AudioEnabled() != 0 && sAudio.started) {
        SwitchScene(scene, a, b);
    }
    // 5. Scene 11 is scene 2 loaded afresh.
    if (sAudio.currentScene == 11) {
        sAudio.currentScene = 2;
    }
    return 1;
}

int32_t Sound_ChangeMusic(int32_t song) {
    if (song != sAudio.currentSong) {
        sAudio.currentSong = song;
        Sound_PlayMusic(song);
    }
    return 0;
}

// ---- Tests ----

void Audio_StopThreadForTests(void) {
    if (sAudio.started) {
        port_osSendMesg(&sAudio.client.queue, kStopMessage, 1);
    }
}

void Audio_ResetThreadForTests(void) {
    sAudio = AudioThreadState{};
}

} // extern "C"
