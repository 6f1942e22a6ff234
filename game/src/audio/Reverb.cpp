// Reverbs and filters. Sections: settings; set-up; run-time changes; filter coefficient sets.

#include "game/audio/Reverb.h"

#include "SoundTables.h"

#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"

#include "port/runtime/Lifting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using Game::Sound::ReadBe16;

constexpr std::uint32_t kResampleBufferBytes = 32;
constexpr std::uint32_t kFilterStateBytes = 64;
constexpr std::uint32_t kFilterCoefficientBytes = 16;
constexpr std::uint8_t kUseFlag = 8;
constexpr std::uint32_t kRingCodec = 4;
constexpr float kPairScale = 262159.0f;

SoundDriverState& S() {
    return gSoundDriver;
}

// An index out of range gives null, and the public functions then return without doing anything.
ReverbState* ReverbAt(std::int32_t index) {
    return index >= 0 && index < SOUND_MAX_REVERBS ? &S().reverbs[index] : nullptr;
}

// A rate of 0 would divide by zero wherever the ring is cut; it stands for full rate.
std::uint32_t RateOf(const ReverbState& r) {
    return r.downsampleRate != 0 ? r.downsampleRate : 1;
}

// Samples per channel of a window of the units at the rate.
std::uint32_t RingSizeFor(std::int64_t units, std::uint32_t rate) {
    // A unit is 64 samples, with at least 4 units. 80 units at rate 2 give 5120 / 2 = 2560. The
    // product is cut to 16 bits, so 1024 units come out as 0 and are raised to 256 on the next
    // line.
    const std::uint32_t window = static_cast<std::uint16_t>(std::max<std::int64_t>(units, 4) * 64);
    return std::max<std::uint32_t>(window, 256) / rate;
}

// Kind 1. The set-up that makes the rings passes makingRings: only then may the ring grow, since
// the rings it makes follow the new size.
void SetWindow(ReverbState& r, std::int64_t units, std::int32_t first, bool makingRings) {
    const std::uint32_t rate = RateOf(r);
    const std::uint32_t ringSize = RingSizeFor(units, rate);
    // A run-time change may not exceed the window the reverb was first set up with; it is then
    // ignored and the old size stays.
    if (first == 0 && std::max<std::int64_t>(units, 4) / rate > r.firstRingLimit) {
        return;
    }
    // The rings were made for the first set-up's size: a window that outgrows them (possible when a
    // later rate differs) would run the synthesis past their end.
    if (!makingRings && ringSize > r.ringCapacity) {
        return;
    }
    r.ringSize = static_cast<std::uint16_t>(ringSize);
    // A position beyond the new end would point outside the ring in use. Shrinking from 2560 to
    // 1280 with a position of 2000 sends both positions back to the start.
    if (first == 0 && (static_cast<std::int32_t>(ringSize) < r.nextRingPosition ||
                       static_cast<std::int32_t>(ringSize) < r.secondRingPosition)) {
        r.nextRingPosition = 0;
        r.secondRingPosition = 0;
    }
    if (r.downsampleRate != 1 || r.resampleEffectOn != 0) {
        // 0x8000 stands for full rate, so a rate of 2 gives 0x4000.
        r.resamplePitch = static_cast<std::uint16_t>(0x8000 / rate);
        // The left load buffer marks whether the set exists: the buffers are made once and kept
        // for later window changes. Reverb_SetUp clears the pointer on a first set-up to have them
        // made anew.
        if (r.loadResampleLeft == nullptr) {
            SoundHeapPool& misc = S().miscPool;
            r.loadResampleLeft =
                static_cast<std::int16_t*>(SoundHeap_AllocZeroed(&misc, kResampleBufferBytes));
            r.loadResampleRight =
                static_cast<std::int16_t*>(SoundHeap_AllocZeroed(&misc, kResampleBufferBytes));
            r.saveResampleLeft =
                static_cast<std::int16_t*>(SoundHeap_AllocZeroed(&misc, kResampleBufferBytes));
            r.saveResampleRight =
                static_cast<std::int16_t*>(SoundHeap_AllocZeroed(&misc, kResampleBufferBytes));
            if (r.saveResampleRight == nullptr) {
                r.downsampleRate = 1;
            }
        }
    }
}

void SetFilter(ReverbState& r, bool left, std::int32_t index, std::int32_t first) {
    // References to the pointers of the chosen side let one body serve left and right.
    std::int16_t*& filter = left ? r.filterLeft : r.filterRight;
    std::int16_t*& storage = left ? r.filterStorageLeft : r.filterStorageRight;
    std::int16_t*& state = left ? r.filterStateLeft : r.filterStateRight;
    if (index == 0) {
        // Index 0 turns the filter off through its null pointer. At run time the storage is kept,
        // so switching the filter on again needs no new memory from the pool.
        filter = nullptr;
        if (first != 0) {
            storage = nullptr;
        }
        return;
    }
    if (first != 0 || storage == nullptr) {
        SoundHeapPool& misc = S().miscPool;
        auto* newState =
            static_cast<std::int16_t*>(SoundHeap_AllocZeroedWithWriteback(&misc, kFilterStateBytes));
        auto* newStorage = static_cast<std::int16_t*>(SoundHeap_AllocZeroed(&misc, kFilterCoefficientBytes));
        // Both blocks are needed. If either is missing the side runs without a filter, and the
        // null storage makes the next change try again.
        if (newState == nullptr || newStorage == nullptr) {
            storage = nullptr;
            filter = nullptr;
            return;
        }
        state = newState;
        storage = newStorage;
    }
    filter = storage;
    Filter_LoadLowPass(storage, index);
}

// The ring as a sample any note could play.
void DescribeRing(ReverbState& r) {
    // Three flags of the sample are carried over, while codec and size are written anew. A sample
    // takes two bytes, so a ring of 2560 is described as 5120 bytes.
    const std::uint32_t kept =
        r.sample.flags & (SAMPLE_FLAG_LEADING | SAMPLE_FLAG_PRELOAD | SAMPLE_FLAG_RELOCATED);
    r.sample.flags = kept | kRingCodec << SAMPLE_FLAG_CODEC_SHIFT |
                     (std::uint32_t{r.ringSize} * 2) << SAMPLE_FLAG_SIZE_SHIFT;
    r.sample.address = reinterpret_cast<std::uintptr_t>(r.ringLeft);
    r.sample.loop = &r.loop;
    r.loop.start = 0;
    r.loop.end = r.ringSize;
    r.loop.count = 1;
    r.sound.sample = &r.sample;
    r.sound.tuning = 1.0f;
}

void CopySet(std::int16_t* target, const std::uint8_t* table, std::int32_t index, std::int32_t count) {
    // An index outside the table leaves the target's old coefficients in place; it doesn't clear
    // them.
    if (target == nullptr || index < 0 || index >= count) {
        return;
    }
    const std::uint8_t* set = table + static_cast<std::size_t>(index) * SOUND_FILTER_SET_BYTES;
    for (int i = 0; i < 8; ++i) {
        target[i] = static_cast<std::int16_t>(ReadBe16(set + 2 * i));
    }
}

// The band table's entry for cutoffs 1 <= low < high <= 15.
std::int32_t BandIndex(std::int32_t low, std::int32_t high) {
    // The pairs are stored row by row, one row for each low cutoff, and each row is one entry
    // shorter than the last. (1, 2) is entry 0, (1, 15) is 13, (2, 3) is 14 and (14, 15) is 104.
    const std::int32_t row = low < 2 ? 0 : 13 * low - (low - 2) * (low - 3) / 2 - 12;
    return row + high - low - 1;
}

std::int16_t PairValue(float value) {
    const float whole = std::trunc(value);
    // Beyond what 64 bits hold the console's conversion has no meaning; such values come out 0.
    if (!(whole > -9.0e18f && whole < 9.0e18f)) {
        return 0;
    }
    // Only the low 16 bits are kept, without saturation: 70000 becomes 4464.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int64_t>(whole)));
}

} // namespace

extern "C" {

// ---- Settings ----

void ReverbSettings_Read(const std::uint8_t* b, ReverbSettings* settings) {
    // The fields are picked out by byte offset, so the result doesn't depend on the host's byte
    // order or structure layout. Bytes 0 to 23 must be readable; 1 and 17 are passed over.
    settings->downsampleRate = b[0];
    settings->windowSize = ReadBe16(b + 2);
    settings->decayRatio = ReadBe16(b + 4);
    settings->secondTapDelay = ReadBe16(b + 6);
    settings->secondTapVolume = ReadBe16(b + 8);
    settings->wetVolume = ReadBe16(b + 10);
    settings->leakRightToLeft = ReadBe16(b + 12);
    settings->leakLeftToRight = ReadBe16(b + 14);
    settings->feedTarget = static_cast<std::int8_t>(b[16]);
    settings->feedStrength = ReadBe16(b + 18);
    settings->filterLeft = static_cast<std::int16_t>(ReadBe16(b + 20));
    settings->filterRight = static_cast<std::int16_t>(ReadBe16(b + 22));
}

// ---- Set-up ----

void Reverb_SetUpProfile(const SoundProfileParams* row) {
    SoundDriverState& s = S();
    // All reverbs are marked unused, not just the first reverbCount, so that none beyond the new
    // count stays in use from an earlier profile.
    for (ReverbState& r : s.reverbs) {
        r.useFlag = 0;
    }
    if (s.reverbCount == 0) {
        return;
    }
    // The row names its settings by console address; the game's data holds them as the image's
    // bytes. An address that names no loaded data leaves the reverbs unused.
    const auto* bytes = static_cast<const std::uint8_t*>(Port_LiftPointer(row->reverbSettings));
    if (reinterpret_cast<std::uintptr_t>(bytes) <= 0xFFFFFFFFu) {
        return;
    }
    for (std::int32_t i = 0; i < s.reverbCount; ++i) {
        ReverbSettings settings;
        ReverbSettings_Read(bytes + static_cast<std::size_t>(i) * REVERB_SETTINGS_BYTES, &settings);
        Reverb_SetUp(i, &settings, 1);
    }
}

void Reverb_SetUp(std::int32_t index, const ReverbSettings* settings, std::int32_t first) {
    ReverbState* reverb = ReverbAt(index);
    if (reverb == nullptr || settings == nullptr) {
        return;
    }
    ReverbState& r = *reverb;
    const std::uint32_t rate = settings->downsampleRate != 0 ? settings->downsampleRate : 1;
    const std::uint32_t units = settings->windowSize;
    // 1.
    if (first != 0) {
        // A first set-up forgets the old buffers and makes new ones. The limit is noted here
        // because later changes are measured against it.
        r.firstRingLimit = static_cast<std::uint8_t>(units / rate);
        r.loadResampleLeft = nullptr;
        r.ringLeft = nullptr;
        r.ringRight = nullptr;
        r.ringCapacity = 0;
    } else if (units / rate > r.firstRingLimit || RingSizeFor(units, rate) > r.ringCapacity) {
        // The change is refused before any field is written, so the reverb goes on with its old
        // settings as a whole.
        return;
    }
    // 2.
    r.downsampleRate = static_cast<std::uint8_t>(rate);
    r.resamplePhaseForward = 0;
    r.resamplePhaseBack = 0;
    // The rate has to be stored before this call, since SetWindow reads it from the reverb; the
    // rings below then take their length from the size it sets.
    SetWindow(r, units, first, first != 0);
    // 3.
    r.decayRatio = static_cast<std::int16_t>(settings->decayRatio);
    r.wetVolume = settings->wetVolume;
    // The delay uses the same unit of 64 samples as the window: a setting of 10 means 640.
    r.secondTapDelay = static_cast<std::int16_t>(settings->secondTapDelay * 64);
    r.secondTapVolume = settings->secondTapVolume;
    r.leakRightToLeft = settings->leakRightToLeft;
    r.leakLeftToRight = settings->leakLeftToRight;
    r.feedTarget = settings->feedTarget;
    r.feedStrength = settings->feedStrength;
    r.useFlag = kUseFlag;
    // 4.
    if (first != 0) {
        const std::uint32_t bytes = std::uint32_t{r.ringSize} * 2;
        SoundHeapPool& misc = S().miscPool;
        r.ringLeft = static_cast<std::int16_t*>(SoundHeap_AllocZeroedPreferExternal(&misc, bytes));
        r.ringRight = static_cast<std::int16_t*>(SoundHeap_AllocZeroedPreferExternal(&misc, bytes));
        // The capacity is what later window changes are checked against. It is 0 unless both rings
        // exist.
        r.ringCapacity = r.ringLeft != nullptr && r.ringRight != nullptr ? r.ringSize : 0;
        // A reverb without its rings would run the synthesis over null.
        if (r.ringCapacity == 0) {
            r.useFlag = 0;
        }
        r.resampleFlags = 1;
        r.nextRingPosition = 0;
        r.secondRingPosition = 0;
        r.framesToIgnore = 2;
        r.currentFrame = 0;
    }
    // 5.
    DescribeRing(r);
    // 6.
    SetFilter(r, true, settings->filterLeft, first);
    SetFilter(r, false, settings->filterRight, first);
}

// ---- Run-time changes ----

void Reverb_Change(std::int32_t index, std::int32_t kind, std::int64_t value, std::int32_t first) {
    ReverbState* reverb = ReverbAt(index);
    if (reverb == nullptr) {
        return;
    }
    ReverbState& r = *reverb;
    switch (kind) {
    case REVERB_CHANGE_SETTINGS:
        // For this kind the value carries the address of a ReverbSettings in host memory. A null
        // one is turned away by Reverb_SetUp, and the last argument of 0 keeps the present rings.
        Reverb_SetUp(index, reinterpret_cast<const ReverbSettings*>(static_cast<std::uintptr_t>(value)), 0);
        break;
    case REVERB_CHANGE_WINDOW:
        // Passing false for makingRings holds the window to the existing rings whatever the caller
        // gives as first.
        SetWindow(r, value, first, false);
        break;
    case REVERB_CHANGE_DECAY:
        r.decayRatio = static_cast<std::int16_t>(value);
        break;
    case REVERB_CHANGE_SECOND_TAP_VOLUME:
        r.secondTapVolume = static_cast<std::uint16_t>(value);
        break;
    case REVERB_CHANGE_WET_VOLUME:
        r.wetVolume = static_cast<std::uint16_t>(value);
        break;
    case REVERB_CHANGE_LEAK_RIGHT_TO_LEFT:
        r.leakRightToLeft = static_cast<std::uint16_t>(value);
        break;
    case REVERB_CHANGE_LEAK_LEFT_TO_RIGHT:
        r.leakLeftToRight = static_cast<std::uint16_t>(value);
        break;
    case REVERB_CHANGE_FILTER_LEFT:
    case REVERB_CHANGE_FILTER_RIGHT:
        SetFilter(r, kind == REVERB_CHANGE_FILTER_LEFT, static_cast<std::int32_t>(value), first);
        break;
    case REVERB_CHANGE_RESAMPLE_EFFECT:
        r.resampleEffectExtraSamples = static_cast<std::int8_t>(value);
        // The flag also makes SetWindow prepare the resample pitch and buffers for a reverb that
        // runs at full rate.
        r.resampleEffectOn = value != 0 ? 1 : 0;
        break;
    default:
        break;
    }
}

// ---- Filter coefficient sets ----

void Filter_LoadLowPass(std::int16_t* target, std::int32_t cutoff) {
    CopySet(target, gSoundFilterLowPass, cutoff, SOUND_FILTER_LOW_PASS_SETS);
}

void Filter_LoadHighPass(std::int16_t* target, std::int32_t cutoff) {
    // High-pass cutoffs count from 1, so cutoff 1 is set 0. A cutoff of 0 becomes -1, which
    // CopySet ignores.
    CopySet(target, gSoundFilterHighPass, cutoff - 1, SOUND_FILTER_HIGH_PASS_SETS);
}

void Filter_Load(std::int16_t* target, std::int32_t low, std::int32_t high) {
    // A cutoff of 0 means that side is absent. Two equal cutoffs other than 0 match no case, and
    // the target is left as it was.
    if (low == 0 && high == 0) {
        Filter_LoadLowPass(target, 0);
    } else if (high == 0) {
        Filter_LoadLowPass(target, low);
    } else if (low == 0) {
        Filter_LoadHighPass(target, high);
    } else if (low < high) {
        if (low >= 1 && high <= 15) {
            CopySet(target, gSoundFilterBandLowHigh, BandIndex(low, high), SOUND_FILTER_BAND_SETS);
        }
    } else if (low > high) {
        if (high >= 1 && low <= 15) {
            // With the cutoffs the other way round, the smaller still goes first into BandIndex
            // and only the table differs: (3, 5) and (5, 3) both use entry 28.
            CopySet(target, gSoundFilterBandHighLow, BandIndex(high, low), SOUND_FILTER_BAND_SETS);
        }
    }
}

void Filter_Clear(std::int16_t* target) {
    // The target must have room for eight values; unlike CopySet, this doesn't accept null.
    std::memset(target, 0, 8 * sizeof(std::int16_t));
}

void Filter_BuildPair(std::int16_t* target, float x, float y) {
    // Sixteen values are written, two groups of eight, with only the first two of each group
    // filled. For x = 0.1 and y = 0, target[8] is 26215, target[9] is 2621 and the rest are 0.
    std::memset(target, 0, 16 * sizeof(std::int16_t));
    target[0] = PairValue(y * kPairScale);
    target[1] = PairValue(x * y * kPairScale);
    target[8] = PairValue(x * kPairScale);
    target[9] = PairValue((x * x + y) * kPairScale);
}

} // extern "C"
