// The handheld-style sound engine's way into the driver: its start and stop, its effects, and its
// PCM, which the driver pulls through the host sample hook of an instrument of its own on font 7.

#include "game/audio/LumoSound.h"

#include "SoundFrontState.h"

#include "game/audio/Notes.h"
#include "game/audio/SoundFont.h"

#include "port/runtime/ConsoleLibrary.h"

#include <cstdint>

namespace {

using namespace Game::Sound;

// Start lays out the caller's memory as chip work area and PCM buffers, starts sequence 3 on
// player 3 and installs an instrument with no stored wave. The driver then asks the sample hook
// for PCM, which renders each request into the next buffer in turn. Both sides share one static
// state, and its running flag, changed under the interrupt mask, decides whether the hook delivers
// anything.
constexpr std::uint32_t kHostSampleCodec = 4;
constexpr std::int32_t kSamplesPerBuffer = LUMO_SOUND_PCM_BYTES / 2;

struct LumoState {
    bool running = false;
    // Points into the buffer given to Start and is not owned, so that memory must outlive the
    // hook's use of it.
    std::uint8_t* work = nullptr;
    std::int16_t* buffers[LUMO_SOUND_PCM_BUFFERS] = {};
    std::int32_t nextBuffer = 0;
    // The instrument's records, kept for as long as the driver may play them.
    Instrument instrument{};
    SampleHeader sample{};
    SampleLoop loop{};
    // Big-endian {delay, argument} points: rise to 32000 in one step, then hold.
    std::uint8_t envelope[8] = {};
};

LumoState sLumo;

void BuildInstrument() {
    LumoState& l = sLumo;
    l.loop = SampleLoop{};
    l.loop.start = 0;
    l.loop.end = 65536;
    l.loop.count = -1;
    l.sample = SampleHeader{};
    l.sample.flags = kHostSampleCodec << SAMPLE_FLAG_CODEC_SHIFT | SAMPLE_FLAG_RELOCATED;
    // No address and no codebook: the host codec flag makes the driver fetch samples from the
    // hook.
    l.sample.address = 0;
    l.sample.loop = &l.loop;
    l.sample.book = nullptr;
    const std::int16_t points[4] = {1, 32000, ADSR_POINT_HANG, 0};
    for (int i = 0; i < 4; ++i) {
        const auto v = static_cast<std::uint16_t>(points[i]);
        // Written byte by byte so the order holds on any host: 32000 is 0x7D00, stored as 7D 00.
        l.envelope[2 * i] = static_cast<std::uint8_t>(v >> 8);
        l.envelope[2 * i + 1] = static_cast<std::uint8_t>(v);
    }
    l.instrument = Instrument{};
    l.instrument.relocated = 1;
    // With these limits the low and high ranges leave the keys to the normal sample.
    l.instrument.lowRangeTop = 0;
    l.instrument.highRangeBottom = 127;
    l.instrument.releaseRate = 0xF0;
    l.instrument.envelope = l.envelope;
    l.instrument.normalSample.sample = &l.sample;
    l.instrument.normalSample.tuning = 0.5f;
}

} // namespace

extern "C" {

void LumoSound_Start(void* buffer) {
    if (Port_AudioEnabled() == 0 || buffer == nullptr) {
        return;
    }
    LumoState& l = sLumo;
    // Rounds up to 16 bytes, 0x1001 becoming 0x1010. The caller's buffer needs up to 15 spare
    // bytes beyond the work area and PCM buffers.
    const auto at = (reinterpret_cast<std::uintptr_t>(buffer) + 15) & ~std::uintptr_t{15};
    l.work = reinterpret_cast<std::uint8_t*>(at);
    for (int i = 0; i < LUMO_SOUND_PCM_BUFFERS; ++i) {
        l.buffers[i] = reinterpret_cast<std::int16_t*>(l.work + LUMO_SOUND_WORK_BYTES + i * LUMO_SOUND_PCM_BYTES);
    }
    l.nextBuffer = 0;
    LumoChip_Init(LUMO_SOUND_RATE, l.work);
    StartSequence(3, 3);
    Audio_SendCmdQueue();
    Sound_InstallLumoInstrument();
    WritePort(3, 0, 0, 0);
    const std::uint32_t old = port_osSetIntMask(1);
    LumoSound_InitEngine();
    // Set last, after chip, buffers and engine are ready; until then the hook returns null.
    l.running = true;
    port_osSetIntMask(old);
}

void LumoSound_Stop(void) {
    FadeOutPlayer(3, 0);
    const std::uint32_t old = port_osSetIntMask(1);
    sLumo.running = false;
    port_osSetIntMask(old);
}

void LumoSound_PlayEffect(int32_t n) {
    if (n >= 1 && n <= 251) {
        // Callers count effects from 1, the engine from 0: 251 becomes 250.
        LumoSound_StartEffect(n - 1);
    }
}

uint32_t LumoSound_GetActiveChannels(void) {
    return LumoSound_GetChannelMask();
}

int32_t LumoSound_IsRunning(void) {
    return sLumo.running ? 1 : 0;
}

void Sound_InstallLumoInstrument(void) {
    BuildInstrument();
    // The command carries the record's address, so the instrument and what it points to must stay
    // in static storage.
    Audio_QueueCmdPtr(0xE2000700u, &sLumo.instrument);
}

// Returns null while stopped, -1 when the chip renders nothing, and otherwise the filled buffer.
void* LumoSound_SampleHook(SampleHeader* /*sample*/, int32_t count, int32_t first, int32_t /*noteIndex*/,
                           uint32_t /*sampleFlags*/, int32_t /*gained*/) {
    LumoState& l = sLumo;
    if (!l.running || l.work == nullptr) {
        return nullptr;
    }
    if (first != 0) {
        LumoChip_Init(LUMO_SOUND_RATE, l.work);
    }
    std::int16_t* out = l.buffers[l.nextBuffer];
    // Advancing on each request keeps the buffer just handed out from being the next one
    // overwritten.
    l.nextBuffer = (l.nextBuffer + 1) % LUMO_SOUND_PCM_BUFFERS;
    // A larger request is cut to what one buffer holds, or rendering would run into the next.
    if (count > kSamplesPerBuffer) {
        count = kSamplesPerBuffer;
    }
    if (count > 0 && LumoChip_Render(out, count) == 0) {
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
    }
    return out;
}

} // extern "C"
