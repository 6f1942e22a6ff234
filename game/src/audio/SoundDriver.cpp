// The sound driver's state, start-up, profile set-up and staged reset. Sections: the state and the
// profile rows; start-up; the profile set-up; the reset steps; AI buffers and the decay table.

#include "game/audio/SoundDriver.h"

#include "SoundTables.h"

#include "game/core/Application.h"
#include "game/audio/AudioCmdQueue.h"
#include "game/audio/AudioDma.h"
#include "game/audio/AudioFrame.h"
#include "game/audio/Notes.h"
#include "game/audio/Reverb.h"
#include "game/audio/SampleCache.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SpeechStream.h"
#include "game/audio/Synthesis.h"
#include "game/core/Game.h"

#include "port/runtime/ConsoleLibrary.h"
#include "port/runtime/MessageQueues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

// Holds the driver's state and brings it from zero to a running profile. Audio_StartDriver clears
// everything, makes the queues and the heap, prepares the tables and enters the reset at its last
// step, which applies profile 0. A later change of profile walks resetStatus from 5 down to 0
// through Audio_StepReset: players off, notes released, buffers cleared, then Audio_ApplyProfile
// rebuilds pools, caches, notes and lists. The pools are carved anew each time, so what lived in
// them has to be let go before that step.
SoundDriverState gSoundDriver;
SoundDriverHooks gSoundDriverHooks;

namespace {

using Game::Sound::ReadBe16;
using Game::Sound::ReadBe32;

// The sixth player lives outside the state record.
SeqPlayer sPlayer5;

// The driver's own heap, made by the first start without a caller buffer and kept for later ones.
std::uint8_t* sOwnHeap = nullptr;
// Size of the block now held, 0 if the last allocation failed.
std::uint64_t sOwnHeapSize = 0;
// Limits the notice about absent tables to one, however often the driver starts.
bool sNoTablesSaid = false;

constexpr std::uint32_t kHeapMargin = 16384;
// Stands until the set-up step of the reset puts maxSamplesPerFrame in its place.
constexpr std::int16_t kInitialAiBufferLength = 160;
// 14 x 192 bytes: the part of an AI buffer a reset clears.
constexpr std::size_t kAiBufferClearBytes = 14 * 192;

// Null when the host cannot give that much: the driver then runs with an empty heap.
std::uint8_t* OwnHeap(std::uint64_t size) {
    // A block that is large enough is reused. Otherwise the old one is freed first, so nothing is
    // carried over and pointers into it go stale.
    if (sOwnHeap == nullptr || sOwnHeapSize < size) {
        ::operator delete[](sOwnHeap, std::align_val_t{16});
        // Aligned new has to be paired with the aligned delete[], here and in
        // ResetSoundDriverForTests. The nothrow form reports failure as null instead of throwing.
        sOwnHeap = static_cast<std::uint8_t*>(::operator new[](size, std::align_val_t{16}, std::nothrow));
        sOwnHeapSize = sOwnHeap != nullptr ? size : 0;
    }
    return sOwnHeap;
}

std::int16_t SaturateS16(float value) {
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so those cases
    // are settled before the cast, which drops the fraction.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 32767.0f) {
        return 32767;
    }
    if (value <= -32768.0f) {
        return -32768;
    }
    return static_cast<std::int16_t>(value);
}

// The rate the output grants for the asked one; without an output (or for a refused request) the
// asked rate stands.
std::uint16_t GrantedRate(std::uint16_t asked) {
    if (auto setRate = Game_Application()->Port_SetAudioRate) {
        const std::int32_t granted = setRate(asked);
        // The rate is kept in 16 bits; zero, negative or larger answers count as a refusal.
        if (granted > 0 && granted <= UINT16_MAX) {
            return static_cast<std::uint16_t>(granted);
        }
    }
    return asked;
}

std::uint32_t Sum3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return a + b + c;
}

} // namespace

extern "C" {

// ---- The state and the profile rows ----

SeqPlayer* SoundDriver_Player(std::int32_t index) {
    // Indexes 0 to 4 lie in the state record and 5 outside it, so the players cannot be walked as
    // one array. Any other index gives null.
    if (index >= 0 && index < 5) {
        return &gSoundDriver.players[index];
    }
    return index == 5 ? &sPlayer5 : nullptr;
}

void SoundProfile_Read(std::int32_t id, SoundProfileParams* row) {
    *row = SoundProfileParams{};
    // An id outside the table leaves the row at its defaults.
    if (id < 0 || id >= SOUND_PROFILE_ROWS) {
        return;
    }
    const std::uint8_t* p = gSoundProfileTable + static_cast<std::size_t>(id) * SOUND_PROFILE_ROW_BYTES;
    row->sampleRate = ReadBe32(p);
    row->retracesPerTask = p[4];
    row->noteCount = p[5];
    row->sequencePlayerCount = p[6];
    row->streamCount = p[7];
    row->unused = p[8];
    row->reverbCount = p[9];
    // Bytes 10 and 11 of the row are skipped, as are 22 and 23 before the sizes.
    row->reverbSettings = ReadBe32(p + 12);
    row->sampleDmaSize1 = ReadBe16(p + 16);
    row->sampleDmaSize2 = ReadBe16(p + 18);
    row->profileValue = ReadBe16(p + 20);
    // The order has to match the eight big-endian words in bytes 24 to 55 of the row, since the
    // loop pairs them by position.
    std::uint32_t* sizes[8] = {&row->persistentSequenceCacheSize,   &row->persistentFontCacheSize,
                               &row->persistentSampleBankCacheSize, &row->temporarySequenceCacheSize,
                               &row->temporaryFontCacheSize,        &row->temporarySampleBankCacheSize,
                               &row->persistentSampleCacheSize,     &row->temporarySampleCacheSize};
    for (int i = 0; i < 8; ++i) {
        *sizes[i] = ReadBe32(p + 24 + 4 * i);
    }
}

void Audio_SetRefreshForTvType(std::int32_t tvType) {
    SoundDriverState& s = gSoundDriver;
    // The refresh rate sets the samples per frame and the frame time sets the tempo, both in
    // Audio_ApplyProfile, so this has to run before a profile is applied.
    if (tvType == 0) {
        s.refreshRate = 50;
        s.msPerFrame = 20.03042f;
    } else if (tvType == 2) {
        s.refreshRate = 60;
        s.msPerFrame = 16.546f;
    } else {
        s.refreshRate = 60;
        s.msPerFrame = 16.713f;
    }
}

// ---- Start-up ----

void Audio_StartDriver(void* buffer, std::uint32_t size) {
    SoundDriverState& s = gSoundDriver;
    // 1. Everything from zero, the hooks too.
    std::memset(&s, 0, sizeof s);
    // The sixth player is outside the record, so the memset above does not reach it. The driver's
    // own heap is outside too and outlives a restart.
    std::memset(&sPlayer5, 0, sizeof sPlayer5);
    // Hooks set before the start are lost; install them afterwards.
    gSoundDriverHooks = SoundDriverHooks{};

    // 2.
    Audio_SetRefreshForTvType(GAME_TV_TYPE);

    // 3.
    Audio_InitCmdQueue();
    for (std::int16_t& length : s.aiBufferLengths) {
        length = kInitialAiBufferLength;
    }
    port_osCreateMesgQueue(&s.medium1Queue, s.medium1Messages, SOUND_ASYNC_SLOTS);
    port_osCreateMesgQueue(&s.preloadReplyQueue, s.preloadReplyMessages, 32);
    port_osCreateMesgQueue(&s.externalLoadReplyQueue, s.externalLoadReplyMessages, 64);
    port_osCreateMesgQueue(&s.syncDmaQueue, &s.syncDmaMessage, 1);
    // The runtime keeps a queue's bookkeeping from its first message on: made now, no load later
    // allocates.
    MessageQueue* primed[] = {&s.medium1Queue, &s.preloadReplyQueue, &s.externalLoadReplyQueue,
                              &s.syncDmaQueue};
    for (MessageQueue* queue : primed) {
        // Each message is taken straight back out, which leaves the queue empty.
        Port_SendMesgNoBlock(queue, 0);
        Port_RecvMesg64(queue, nullptr, 0);
    }
    SoundDma_CreateQueues();
    s.cartHandle = port_osCartRomInit();

    // 4. The host's records are larger than the console's: twice the game's heap.
    const std::uint32_t initSize = ReadBe32(gSoundInitPoolSize) + kHeapMargin;
    if (buffer != nullptr) {
        // A caller's buffer is used as given, without the doubling and rounding below.
        s.heapBuffer = static_cast<std::uint8_t*>(buffer);
        s.heapSize = size;
    } else {
        // The pools count in 32 bits.
        const std::uint64_t wanted = std::min<std::uint64_t>(
            (2 * std::uint64_t{ReadBe32(gSoundHeapSize)} + kHeapMargin + 15) & ~std::uint64_t{15},
            INT32_MAX & ~15u);
        // Twice the stored size plus the margin, rounded up to 16 bytes and capped to fit a signed
        // 32-bit count: a stored 100000 gives 216384.
        s.heapBuffer = OwnHeap(wanted);
        // Without memory the size has to be 0 too, so that the pools come out empty.
        s.heapSize = s.heapBuffer != nullptr ? static_cast<std::uint32_t>(wanted) : 0;
    }
    if (s.heapBuffer != nullptr) {
        std::memset(s.heapBuffer, 0, s.heapSize & ~std::uint32_t{7});
    }
    SoundHeap_SplitMainPools(initSize);

    // 5.
    for (std::int16_t*& ai : s.aiBuffers) {
        ai = static_cast<std::int16_t*>(SoundHeap_AllocZeroed(&s.initPool, SOUND_AI_BUFFER_BYTES));
    }

    // 6.
    Game::Sound::PrepareTablesOnce();

    // 7.
    s.sequenceTable = reinterpret_cast<SoundTable*>(gSoundSequenceTable);
    s.fontTable = reinterpret_cast<SoundTable*>(gSoundFontTable);
    s.sampleBankTable = reinterpret_cast<SoundTable*>(gSoundSampleBankTable);
    s.seqFontMap = gSoundSeqFontMap;
    // The count is read directly as a field, which is why the tables are prepared first.
    s.sequenceCount = s.sequenceTable->count;
    if (!Game::Sound::TablesPresent() && !sNoTablesSaid) {
        sNoTablesSaid = true;
        std::fprintf(stderr, "[audio] the game's data has no sound tables: the game runs without sound\n");
    }
    s.resetTargetProfile = 0;
    // Enters the reset at its last step: nothing plays yet, so there is nothing to silence, and
    // one call applies profile 0 and leaves the status at 0.
    s.resetStatus = 1;
    Audio_StepReset();

    // 8. The ROM bases were added with the conversion.
    Game::Sound::BuildFontInfo();

    // 9.
    const std::uint32_t permanentSize = ReadBe32(gSoundPermanentPoolSize);
    void* permanent = SoundHeap_Alloc(&s.initPool, permanentSize);
    // If the init pool has no room, the permanent pool is set up empty instead of with a size it
    // does not have.
    SoundHeap_InitPool(&s.permanentPool.pool, permanent,
                       permanent != nullptr ? static_cast<std::int32_t>(permanentSize) : 0);
    s.started = 1;
    port_osSendMesg(&s.frameQueue, static_cast<std::uint64_t>(s.frameCounter), 0);
}

// ---- The profile set-up ----

void Audio_ApplyProfile(void) {
    // The steps build on one another: sample counts give the update count, both give the list
    // capacity, and the pools have to be split before notes, lists and caches take memory from
    // them.
    SoundDriverState& s = gSoundDriver;
    SoundProfileParams row;
    SoundProfile_Read(s.resetTargetProfile, &row);

    // 1.
    s.pendingDmaCount = 0;
    s.askedSampleRate = static_cast<std::uint16_t>(row.sampleRate);
    // The granted rate is used for the tempo factor further down; the sample counts and the
    // resampling ratio keep to the asked one.
    s.outputSampleRate = GrantedRate(s.askedSampleRate);

    // 2.
    const std::int32_t refresh = s.refreshRate;
    // Samples per frame, rounded up to a multiple of 16: 32000 at 60 Hz gives 533, then 544, with
    // limits of 528 and 560.
    const auto target = static_cast<std::uint16_t>((s.askedSampleRate / refresh + 15) & ~15);
    s.targetSamplesPerFrame = target;
    s.minSamplesPerFrame = static_cast<std::int16_t>(target - 16);
    s.maxSamplesPerFrame = static_cast<std::int16_t>(target + 16);
    // Uses the upper limit: 560 / 208 + 1 gives 3 updates. Then 544 / 3 = 181 is cut to a multiple
    // of 8, so an update has 176 samples, between 168 and 184.
    const auto updates = static_cast<std::int16_t>((target + 16) / 208 + 1);
    s.updatesPerTask = updates;
    s.samplesPerUpdate = static_cast<std::int16_t>((target / updates) & ~7);
    s.samplesPerUpdateMax = static_cast<std::int16_t>(s.samplesPerUpdate + 8);
    s.samplesPerUpdateMin = static_cast<std::int16_t>(s.samplesPerUpdate - 8);

    // 3. From the updates per frame before R multiplies them.
    s.resampleRatio = 32000.0f / static_cast<float>(s.askedSampleRate);
    s.updatesPerFrameInverse = 1.0f / static_cast<float>(updates);
    s.updatesPerFrameInverseScaled = (1.0f / 256.0f) / static_cast<float>(updates);
    s.updatesPerFrameQuarter = static_cast<float>(updates) / 4.0f;

    // 4.
    s.sampleDmaSize1 = row.sampleDmaSize1;
    s.sampleDmaSize2 = row.sampleDmaSize2;
    s.noteCount = row.noteCount;
    // A profile asking for five or more gets all six, because the sixth player is reached by index
    // 5 and has to fall within the count.
    s.sequencePlayerCount = row.sequencePlayerCount > 4 ? 6 : row.sequencePlayerCount;
    s.profileValue = row.profileValue;
    s.maxCommandCount = 8;

    // 5.
    const auto ticksPerBeat = static_cast<std::int16_t>(ReadBe16(gSoundTicksPerBeat));
    // With 3 updates, 48 ticks per beat and 16.713 ms per frame this comes to 10770. Saturation
    // keeps a very small tick count from overflowing 16 bits.
    s.tempoConversion = SaturateS16(2880000.0f * static_cast<float>(updates) /
                                    static_cast<float>(ticksPerBeat) / s.msPerFrame);
    s.tempoToTimeFactor = static_cast<float>(refresh) * static_cast<float>(updates) /
                          static_cast<float>(s.outputSampleRate) / static_cast<float>(s.tempoConversion);

    // 6.
    const std::int16_t r = row.retracesPerTask;
    // From here the figures count per task instead of per frame. With two retraces the 544, 528
    // and 560 above become 1088, 1056 and 1120, and 3 updates become 6.
    s.retracesPerTask = r;
    s.targetSamplesPerFrame = static_cast<std::uint16_t>(s.targetSamplesPerFrame * r);
    s.maxSamplesPerFrame = static_cast<std::int16_t>(s.maxSamplesPerFrame * r);
    s.minSamplesPerFrame = static_cast<std::int16_t>(s.minSamplesPerFrame * r);
    s.updatesPerTask = static_cast<std::int16_t>(s.updatesPerTask * r);
    if (r >= 2) {
        // Scaling doubled the 16 samples of headroom as well; at two retraces this brings 1120
        // back to 1104, 16 above the target.
        s.maxSamplesPerFrame = static_cast<std::int16_t>(s.maxSamplesPerFrame - 16);
    }

    // 7. The updates of a task are the frame's updates times R.
    s.commandListCapacity = row.reverbCount * 30 + s.noteCount * s.updatesPerTask * 20 + 400;

    // 8.
    const std::uint32_t persistentSum =
        Sum3(row.persistentSequenceCacheSize, row.persistentFontCacheSize, row.persistentSampleBankCacheSize);
    const std::uint32_t temporarySum =
        Sum3(row.temporarySequenceCacheSize, row.temporaryFontCacheSize, row.temporarySampleBankCacheSize);
    // Both halves get 16 bytes beyond the sum of their caches, the same sizes
    // SoundHeap_SplitCachePool receives below.
    const std::int64_t cacheSize = (std::int64_t{persistentSum} + 16) + (std::int64_t{temporarySum} + 16);
    // What the caches leave, less 256 bytes. Signed 64-bit arithmetic makes this negative, not
    // huge, when the pool is too small, as it is with an empty heap.
    const std::int64_t miscSize = std::int64_t{s.profilePool.size} - cacheSize - 256;
    if (s.externalPool.start != nullptr) {
        // Rewinds the external pool, so whatever was allocated there before gives way to new data.
        s.externalPool.cursor = s.externalPool.start;
    }
    SoundHeap_SplitProfilePool(miscSize, cacheSize);
    SoundHeap_SplitCachePool(persistentSum + 16, temporarySum + 16);
    SoundHeap_InitPersistentCaches(row.persistentSequenceCacheSize, row.persistentFontCacheSize,
                                   row.persistentSampleBankCacheSize);
    SoundHeap_InitTemporaryCaches(row.temporarySequenceCacheSize, row.temporaryFontCacheSize,
                                  row.temporarySampleBankCacheSize);

    // 9.
    SoundHeap_ResetLoadStatus();

    // 10.
    Audio_InitNotes();

    // 11.
    const auto listBytes = static_cast<std::uint32_t>(s.commandListCapacity) * sizeof(AudioListCmd);
    for (AudioListCmd*& list : s.commandLists) {
        // The lists come from the misc pool, which exists only after the split above.
        list = static_cast<AudioListCmd*>(SoundHeap_AllocZeroedWithWriteback(&s.miscPool, listBytes));
        Synth_PrepareList(list, s.commandListCapacity);
    }
    s.decayRates =
        static_cast<float*>(SoundHeap_Alloc(&s.miscPool, SOUND_DECAY_TABLE_ENTRIES * sizeof(float)));
    // Has to follow the allocation and the update figures; it returns at once if the table could
    // not be allocated.
    Audio_BuildDecayTable();

    // 12. The state holds three reverb records.
    s.reverbCount = row.reverbCount < SOUND_MAX_REVERBS ? row.reverbCount : SOUND_MAX_REVERBS;
    Reverb_SetUpProfile(&row);

    // 13.
    Audio_InitSequencePlayers();
    SampleCache_Init(row.persistentSampleCacheSize, row.temporarySampleCacheSize);
    // Only the low three bits count, so at most 7 slots are asked for.
    SpeechStream_InitSlots(row.streamCount & 7);
    SampleDma_Init(s.noteCount);
    SamplePreload_Clear();
    SlowLoad_Clear();
    AsyncLoad_ClearSlots();
    SoundLoad_InitFlaggedLoadQueue();
    s.synthesisValue = 4096;
    SamplePreload_CachePermanentFonts();
    port_CacheWritebackAll();
}

// ---- The reset steps ----

std::int32_t Audio_StepReset(void) {
    SoundDriverState& s = gSoundDriver;
    // The waits are halved when a task spans two retraces. This is still the old profile's value
    // until step 1 applies the new one.
    const bool twoRetraces = s.retracesPerTask == 2;
    // One step per call, and a timer of n adds n waiting calls. From status 5 the whole reset
    // takes 17 calls (1 + 3 + 9 + 3 + 1), or 11 with two retraces.
    switch (s.resetStatus) {
    case 5:
        for (std::int32_t i = 0; i < s.sequencePlayerCount; ++i) {
            SeqPlayer_Disable(SoundDriver_Player(i));
        }
        s.resetTimer = twoRetraces ? 1 : 2;
        s.resetStatus = 4;
        break;
    case 4:
        if (s.resetTimer != 0) {
            s.resetTimer -= 1;
            break;
        }
        // Notes are released after the players have had their wait, and step 3 then gives them the
        // longest wait to die away.
        Audio_ReleaseNotesForReset();
        s.resetTimer = twoRetraces ? 4 : 8;
        s.resetStatus = 3;
        break;
    case 3:
        if (s.resetTimer != 0) {
            s.resetTimer -= 1;
            break;
        }
        s.resetTimer = twoRetraces ? 1 : 2;
        s.resetStatus = 2;
        break;
    case 2:
        // Runs on the waiting calls too, so every pass through this step clears the buffer that is
        // current then.
        Audio_ClearCurrentAiBuffer();
        if (s.resetTimer != 0) {
            s.resetTimer -= 1;
            break;
        }
        s.resetStatus = 1;
        // Both happen one step ahead of Audio_ApplyProfile, while the old pools and cache entries
        // still stand.
        SampleCache_UnapplyPermanentFonts();
        Audio_DiscardTemporarySampleBanks();
        break;
    case 1:
        Audio_ApplyProfile();
        s.resetStatus = 0;
        for (int i = 0; i < 3; ++i) {
            // The lengths follow the new profile, and the buffers are cleared in full so no old
            // samples remain.
            s.aiBufferLengths[i] = s.maxSamplesPerFrame;
            if (s.aiBuffers[i] != nullptr) {
                std::memset(s.aiBuffers[i], 0, SOUND_AI_BUFFER_BYTES);
            }
        }
        break;
    default:
        break;
    }
    // Judged by the status after the step: the call that moves from 3 to 2 already returns 0.
    return s.resetStatus >= 3 ? 1 : 0;
}

void Audio_DiscardTemporarySampleBanks(void) {
    SoundCache& banks = gSoundDriver.sampleBankCache;
    for (const SoundCacheEntry& side : banks.temporary.entries) {
        // -1 marks an unused temporary side. The persistent entries below are bounded by their
        // count, so they need no such test.
        if (side.id != -1) {
            SampleBank_Discard(side.id);
        }
    }
    for (std::uint32_t i = 0; i < banks.persistent.count; ++i) {
        // Despite the function's name the persistent banks are discarded as well.
        SampleBank_Discard(banks.persistent.entries[i].id);
    }
}

// ---- AI buffers and the decay table ----

void Audio_ClearCurrentAiBuffer(void) {
    SoundDriverState& s = gSoundDriver;
    const std::int32_t index = s.aiBufferIndex;
    if (index < 0 || index >= 3) {
        return;
    }
    // The shortest length of the current profile; the clearing below covers 2688 bytes from the
    // start, not the whole buffer.
    s.aiBufferLengths[index] = s.minSamplesPerFrame;
    if (s.aiBuffers[index] != nullptr) {
        std::memset(s.aiBuffers[index], 0, kAiBufferClearBytes);
    }
}

float Audio_DecayRateFor(float x) {
    // The 256 cancels the 1/256 in the factor, leaving 1 / (updates per frame * x): with 3 updates
    // and x = 1320 the rate is 1/3960. x must not be 0.
    return 256.0f * gSoundDriver.updatesPerFrameInverseScaled / x;
}

void Audio_BuildDecayTable(void) {
    float* rates = gSoundDriver.decayRates;
    if (rates == nullptr) {
        return;
    }
    // Index 0 is set by hand and gets a rate of zero.
    rates[0] = 0.0f;
    // The divisors run from 1320 to 480 here, from 508 to 64 in the next loop and from 123 to 1 in
    // the third. The five fractions then fill entries 251 to 255.
    for (int i = 1; i < 16; ++i) {
        rates[i] = Audio_DecayRateFor(static_cast<float>(60 * (23 - i)));
    }
    for (int i = 16; i < 128; ++i) {
        rates[i] = Audio_DecayRateFor(static_cast<float>(4 * (143 - i)));
    }
    for (int i = 128; i < 251; ++i) {
        rates[i] = Audio_DecayRateFor(static_cast<float>(251 - i));
    }
    const float last[5] = {0.75f, 0.66f, 0.5f, 0.33f, 0.25f};
    for (int i = 0; i < 5; ++i) {
        rates[251 + i] = Audio_DecayRateFor(last[i]);
    }
}

} // extern "C"

namespace Game {

namespace Sound {

std::uint64_t DriverMemoryFrom(const void* p) {
    const SoundDriverState& s = gSoundDriver;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto from = [at](const void* start, std::uint64_t size) -> std::uint64_t {
        const auto begin = reinterpret_cast<std::uintptr_t>(start);
        // Gives the bytes left from p to the end of the region, or 0 outside it: 30 bytes into a
        // region of 100 leaves 70. Comparing the distance with the size avoids an end address that
        // could wrap.
        return start != nullptr && at >= begin && at - begin < size ? size - (at - begin) : 0;
    };
    if (const std::uint64_t n = from(s.heapBuffer, s.heapSize)) {
        return n;
    }
    // A negative pool size counts as 0, since the cast would otherwise turn it into a huge one.
    return from(s.externalPool.start, static_cast<std::uint32_t>(std::max(s.externalPool.size, 0)));
}

bool InDriverMemory(const void* p, std::uint64_t bytes) {
    // An empty range passes for any pointer, null included. Other ranges have to fit in one
    // region, as the heap and the external pool are not joined.
    return bytes == 0 || DriverMemoryFrom(p) >= bytes;
}

} // namespace Sound

void ResetSoundDriverForTests() {
    // Clears the pointers into the heap before the heap itself is freed below; Audio_StartDriver
    // has to run again before the driver is used. A buffer given by a caller is not freed.
    std::memset(&gSoundDriver, 0, sizeof gSoundDriver);
    std::memset(&sPlayer5, 0, sizeof sPlayer5);
    gSoundDriverHooks = SoundDriverHooks{};
    ::operator delete[](sOwnHeap, std::align_val_t{16});
    sOwnHeap = nullptr;
    sOwnHeapSize = 0;
    sNoTablesSaid = false;
    SoundDma_SetHook(nullptr);
    ResetSoundFontsForTests();
    Sound::ForgetPreparedTablesForTests();
    Sound::ResetRandomForTests();
    Sound::ResetAudioFrameForTests();
    Sound::ResetCmdQueueNoticeForTests();
}

} // namespace Game
