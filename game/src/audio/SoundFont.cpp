// Sound fonts as host records. Sections: the arenas; the build (drums, effects, instruments) and
// its samples; walking a font's records; lookups.

#include "game/audio/SoundFont.h"

#include "SoundTables.h"

#include "game/audio/SampleCache.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Game::Sound::ReadBe32;
using Game::Sound::ReadBeFloat;

// One per font: the records of the last build and of the one before it (the notes may still hold
// those). The buffer of the build before that is reused when it is large enough, so a font that is
// loaded again and again stops taking memory from the host after its second build.
struct FontArena {
    // Bytes is the real size of the buffer, while capacity is what the current build asked for and
    // may be smaller when an old buffer is reused. Used never passes capacity and grows in steps
    // of 16.
    std::uint8_t* buffer = nullptr;
    std::size_t bytes = 0;
    std::size_t capacity = 0;
    std::size_t used = 0;
    std::uint8_t* previous = nullptr;
    std::size_t previousBytes = 0;
};

FontArena sArenas[SOUND_MAX_FONTS];

// The font being built.
struct BuildState {
    // Shared by all the build helpers below, so only one font can be built at a time. Offsets and
    // headers run in parallel and hold the samples built so far; the two flags limit each warning
    // to one per build.
    FontArena* arena = nullptr;
    const std::uint8_t* font = nullptr;
    std::uint32_t size = 0;
    SampleBankLocation banks[2]{};
    std::int32_t sampleCount = 0;
    std::uint32_t offsets[SOUND_FONT_MAX_SAMPLES]{};
    SampleHeader* headers[SOUND_FONT_MAX_SAMPLES]{};
    bool overflowSaid = false;
    bool tooManySaid = false;
};

BuildState sBuild;

constexpr std::size_t kArenaSlack = 65536;

// Whether bytes of a record at offset lie inside the font.
bool Inside(std::uint64_t offset, std::uint64_t bytes) {
    // The sum is done in 64 bits: in 32 bits, offset 0xFFFFFFF0 plus 32 would wrap to 16 and pass
    // the test.
    return offset + bytes <= sBuild.size;
}

// Build 1 allocates A and build 2 allocates B while A is kept; build 3 keeps B and writes into A
// again if it is large enough. Records therefore stay valid through one further build of the same
// font, but not through a second.
void NewGeneration(FontArena& arena, std::size_t needed) {
    std::uint8_t* old = arena.previous;
    const std::size_t oldBytes = arena.previousBytes;
    if (old != nullptr) {
        // Requests into the records that go now would finish on freed memory.
        SamplePreload_CancelWithin(old, old + oldBytes);
    }
    arena.previous = arena.buffer;
    arena.previousBytes = arena.bytes;
    if (old != nullptr && oldBytes >= needed) {
        arena.buffer = old;
        arena.bytes = oldBytes;
    } else {
        std::free(old);
        // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding: 100
        // becomes 112.
        const std::size_t rounded = (needed + 15) & ~std::size_t{15};
        arena.buffer = static_cast<std::uint8_t*>(std::aligned_alloc(16, rounded));
        arena.bytes = arena.buffer != nullptr ? rounded : 0;
    }
    // If the allocation failed, capacity is 0 and every ArenaAlloc returns null, which leaves the
    // font without records.
    arena.capacity = arena.buffer != nullptr ? needed : 0;
    arena.used = 0;
}

// A zeroed block of the arena, or null (said once per build) when it does not fit.
void* ArenaAlloc(std::size_t bytes) {
    FontArena& arena = *sBuild.arena;
    bytes = (bytes + 15) & ~std::size_t{15};
    if (arena.buffer == nullptr || bytes > arena.capacity - arena.used) {
        if (!sBuild.overflowSaid) {
            sBuild.overflowSaid = true;
            std::fprintf(stderr, "[audio] font arena overflow\n");
        }
        return nullptr;
    }
    std::uint8_t* block = arena.buffer + arena.used;
    arena.used += bytes;
    // A reused buffer still holds old records, and the builders rely on zeroes for whatever they
    // do not set, such as the loop and book of an empty sample.
    std::memset(block, 0, bytes);
    return block;
}

// The image's flag byte, bit 7 first: leading, codec (3 bits), medium (2), preload, relocated. The
// relocated bit is the build's own and is not carried over.
std::uint32_t HostFlags(std::uint8_t f, std::uint32_t size) {
    return ((f >> 7) & 1u) | (((f >> 4) & 7u) << SAMPLE_FLAG_CODEC_SHIFT) |
           (((f >> 2) & 3u) << SAMPLE_FLAG_MEDIUM_SHIFT) | (((f >> 1) & 1u) << 6) |
           size << SAMPLE_FLAG_SIZE_SHIFT;
}

// The first 16 bytes hold the loop's numbers; the decoder state follows only for a loop that
// repeats. If the font ends before the state, the loop is kept with a zero state.
SampleLoop* BuildLoop(std::uint32_t offset) {
    if (!Inside(offset, 16)) {
        return nullptr;
    }
    auto* loop = static_cast<SampleLoop*>(ArenaAlloc(sizeof(SampleLoop)));
    if (loop == nullptr) {
        return nullptr;
    }
    const std::uint8_t* r = sBuild.font + offset;
    loop->start = ReadBe32(r);
    loop->end = ReadBe32(r + 4);
    loop->count = static_cast<std::int32_t>(ReadBe32(r + 8));
    loop->sampleEnd = ReadBe32(r + 12);
    if (loop->count != 0 && Inside(offset, 48)) {
        // Copied byte for byte: unlike the fields above, the state keeps the byte order of the
        // font.
        std::memcpy(loop->state, r + 16, sizeof loop->state);
    }
    return loop;
}

AdpcmBook* BuildBook(std::uint32_t offset) {
    if (!Inside(offset, 8)) {
        return nullptr;
    }
    const std::uint8_t* r = sBuild.font + offset;
    std::uint32_t order = ReadBe32(r);
    std::uint32_t predictors = ReadBe32(r + 4);
    // Implausible sizes give an empty book instead of none. The limit also keeps the product below
    // at 16 * 16 * 16 = 4096 at most, so it cannot overflow.
    if (order > 16 || predictors > 16) {
        order = 0;
        predictors = 0;
    }
    // Sixteen bytes for each order of each predictor: order 2 with 4 predictors takes 128. Like
    // the loop state, they are copied in the font's byte order.
    const std::uint32_t coefficients = order * predictors * 16;
    if (!Inside(std::uint64_t{offset} + 8, coefficients)) {
        return nullptr;
    }
    auto* book = static_cast<AdpcmBook*>(ArenaAlloc(sizeof(AdpcmBook) + coefficients));
    if (book == nullptr) {
        return nullptr;
    }
    book->order = static_cast<std::int32_t>(order);
    book->predictorCount = static_cast<std::int32_t>(predictors);
    std::memcpy(book->book, r + 8, coefficients);
    return book;
}

// Returns the header for a sample at this offset, building it on first use. Instruments, drums and
// effects that refer to the same offset share one header, so its address is rebased and its
// preload noted only once.
SampleHeader* BuildHeader(std::uint32_t offset) {
    for (std::int32_t i = 0; i < sBuild.sampleCount; ++i) {
        if (sBuild.offsets[i] == offset) {
            return sBuild.headers[i];
        }
    }
    if (sBuild.sampleCount >= SOUND_FONT_MAX_SAMPLES) {
        if (!sBuild.tooManySaid) {
            sBuild.tooManySaid = true;
            std::fprintf(stderr, "[audio] font has more than %d samples\n", SOUND_FONT_MAX_SAMPLES);
        }
        return nullptr;
    }
    if (!Inside(offset, 16)) {
        return nullptr;
    }
    auto* header = static_cast<SampleHeader*>(ArenaAlloc(sizeof(SampleHeader)));
    if (header == nullptr) {
        return nullptr;
    }
    sBuild.offsets[sBuild.sampleCount] = offset;
    sBuild.headers[sBuild.sampleCount] = header;
    sBuild.sampleCount += 1;

    const std::uint8_t* r = sBuild.font + offset;
    const std::uint8_t f = r[0];
    const std::uint32_t size = std::uint32_t{r[1]} << 16 | std::uint32_t{r[2]} << 8 | r[3];
    header->flags = HostFlags(f, size);
    header->address = ReadBe32(r + 4);
    // A sample already marked as relocated, or without data, keeps its address as it stands and
    // has neither loop nor book.
    if ((f & 1) != 0 || size == 0) {
        return header;
    }
    header->loop = BuildLoop(ReadBe32(r + 8));
    header->book = BuildBook(ReadBe32(r + 12));
    std::uint32_t medium = SampleHeader_Medium(header);
    if (medium == SOUND_MEDIUM_MEMORY || medium == SOUND_MEDIUM_UNSERVED) {
        // The medium read from the font is the index into the two banks. A sample at 0x200 in a
        // bank based at 0x10000 ends up at 0x10200 and takes over the medium of that bank. Other
        // media keep their address.
        const SampleBankLocation& bank = sBuild.banks[medium];
        if (bank.id == SOUND_NO_ID) {
            // No bank to rebase onto: its data cannot be had.
            medium = SOUND_MEDIUM_UNSERVED;
        } else {
            header->address += bank.base;
            medium = bank.medium <= SOUND_MEDIUM_SECOND ? std::uint32_t{bank.medium}
                                                        : std::uint32_t{SOUND_MEDIUM_UNSERVED};
        }
        SampleHeader_SetMedium(header, medium);
    }
    header->flags |= SAMPLE_FLAG_RELOCATED;
    // Tests the medium after rebasing, so a sample whose bank is already in memory is not queued
    // for preloading.
    if ((header->flags & SAMPLE_FLAG_PRELOAD) != 0 && medium != SOUND_MEDIUM_MEMORY) {
        SamplePreload_NoteUsedSample(header);
    }
    return header;
}

// A reference whose sample does not exist keeps its tuning with a null sample.
void CopyTuning(SoundFontSample* target, const std::uint8_t* position) {
    target->sample = nullptr;
    target->tuning = ReadBeFloat(position + 4);
}

void BuildDrums(SoundFontInfo* info) {
    // The first word of the font is the offset of a list of drum offsets; 0 means that there are
    // no drums.
    const std::uint32_t list = Inside(0, 4) ? ReadBe32(sBuild.font) : 0;
    const std::uint32_t count = info->drumCount;
    if (list == 0 || count == 0 || !Inside(list, std::uint64_t{count} * 4)) {
        return;
    }
    auto** drums = static_cast<Drum**>(ArenaAlloc(std::size_t{count} * sizeof(Drum*)));
    if (drums == nullptr) {
        return;
    }
    // Set before the drums are built: the list starts zeroed, so each drum that is skipped below
    // stays null, and readers have to check every entry.
    info->drums = drums;
    for (std::uint32_t d = 0; d < count; ++d) {
        const std::uint32_t offset = ReadBe32(sBuild.font + list + 4 * d);
        if (offset == 0 || !Inside(offset, 16)) {
            continue;
        }
        const std::uint8_t* r = sBuild.font + offset;
        const std::uint32_t envelope = ReadBe32(r + 12);
        // Checked before the drum is allocated, so a bad record takes no arena space.
        if (!Inside(envelope, 4)) {
            continue;
        }
        auto* drum = static_cast<Drum*>(ArenaAlloc(sizeof(Drum)));
        if (drum == nullptr) {
            continue;
        }
        drum->releaseRate = r[0];
        drum->pan = r[1];
        drum->relocated = 1;
        SoundFont_BuildSample(&drum->sound, r + 4);
        // The envelope is not copied but points into the font data, which must therefore stay in
        // memory as long as the records are used.
        drum->envelope = sBuild.font + envelope;
        drums[d] = drum;
    }
}

// The second word of the font leads to 8-byte entries of sample offset and tuning. Unlike drums,
// effects are stored in the array itself, so a missing one shows as a null sample and not as a
// null entry.
void BuildEffects(SoundFontInfo* info) {
    const std::uint32_t list = Inside(4, 4) ? ReadBe32(sBuild.font + 4) : 0;
    const std::uint32_t count = info->soundEffectCount;
    if (list == 0 || count == 0 || !Inside(list, std::uint64_t{count} * 8)) {
        return;
    }
    auto* effects = static_cast<SoundFontSample*>(ArenaAlloc(std::size_t{count} * sizeof(SoundFontSample)));
    if (effects == nullptr) {
        return;
    }
    info->soundEffects = effects;
    for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint8_t* p = sBuild.font + list + 8 * e;
        if (ReadBe32(p) != 0) {
            SoundFont_BuildSample(&effects[e], p);
        } else {
            CopyTuning(&effects[e], p);
        }
    }
}

// Instrument offsets stand directly in the font from byte 8 on, without a list offset: instrument
// 3 is at 20. If the table runs past the end of the font, the remaining entries stay null.
void BuildInstruments(SoundFontInfo* info, std::int32_t count) {
    auto** instruments = static_cast<Instrument**>(ArenaAlloc(std::size_t(count) * sizeof(Instrument*) + 8));
    if (instruments == nullptr) {
        return;
    }
    info->instruments = instruments;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint32_t at = 8 + 4 * static_cast<std::uint32_t>(i);
        if (!Inside(at, 4)) {
            break;
        }
        const std::uint32_t offset = ReadBe32(sBuild.font + at);
        if (offset == 0 || !Inside(offset, 32)) {
            continue;
        }
        const std::uint8_t* r = sBuild.font + offset;
        const std::uint32_t envelope = ReadBe32(r + 4);
        if (!Inside(envelope, 4)) {
            continue;
        }
        auto* instrument = static_cast<Instrument*>(ArenaAlloc(sizeof(Instrument)));
        if (instrument == nullptr) {
            continue;
        }
        instrument->relocated = 1;
        instrument->lowRangeTop = r[1];
        instrument->highRangeBottom = r[2];
        instrument->releaseRate = r[3];
        instrument->envelope = sBuild.font + envelope;
        // A low top of 0 means no low range, and a high bottom of 127 no high range. Those samples
        // are not built, only their tuning is kept, and the walks below make the same two tests.
        if (instrument->lowRangeTop != 0) {
            SoundFont_BuildSample(&instrument->lowSample, r + 8);
        } else {
            CopyTuning(&instrument->lowSample, r + 8);
        }
        SoundFont_BuildSample(&instrument->normalSample, r + 16);
        if (instrument->highRangeBottom != 127) {
            SoundFont_BuildSample(&instrument->highSample, r + 24);
        } else {
            CopyTuning(&instrument->highSample, r + 24);
        }
        instruments[i] = instrument;
    }
}

// The build and every reader take their limit from here, so no index goes past the list that was
// allocated, even if the info names more instruments.
std::int32_t InstrumentsBuilt(const SoundFontInfo& info) {
    return std::min<std::int32_t>(info.instrumentCount, SOUND_FONT_MAX_INSTRUMENTS);
}

// The info of a font whose records exist and that is loaded.
const SoundFontInfo* LoadedInfo(std::int32_t fontId) {
    if (fontId == SOUND_NO_ID || SoundLoad_IsFontLoaded(fontId) == 0) {
        return nullptr;
    }
    return SoundLoad_GetFontInfo(fontId);
}

} // namespace

extern "C" {

// ---- The build ----

void SoundFont_Relocate(std::int32_t fontId, void* fontData, const SampleBankLocation banks[2],
                        std::int32_t asynchronous) {
    // The build has to come first: it empties the list of used samples and notes the ones that the
    // preload then works through.
    SoundFont_Build(fontId, fontData, banks);
    SamplePreload_CacheUsedSamples(asynchronous, banks);
}

// Turns the raw font into host records and hangs them on the font's info. fontData must hold as
// many bytes as the table entry says, since each bounds check relies on that size. Null banks
// leave the bank samples unserved.
void SoundFont_Build(std::int32_t fontId, void* fontData, const SampleBankLocation banks[2]) {
    SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_FONTS, fontId);
    // What the list holds was noted by an earlier build and belongs to it.
    gSoundDriver.usedSampleCount = 0;
    if (info == nullptr || entry == nullptr || fontData == nullptr || fontId >= SOUND_MAX_FONTS) {
        return;
    }
    BuildState& b = sBuild;
    b.arena = &sArenas[fontId];
    // Host records are larger than those in the font, as they hold full pointers. A font of 10000
    // bytes gets 40000 + 65536 = 105536.
    NewGeneration(*b.arena, std::size_t{entry->size} * 4 + kArenaSlack);
    b.font = static_cast<const std::uint8_t*>(fontData);
    b.size = entry->size;
    for (int i = 0; i < 2; ++i) {
        b.banks[i] = banks != nullptr ? banks[i] : SampleBankLocation{SOUND_NO_ID, 0, 0};
    }
    b.sampleCount = 0;
    b.overflowSaid = false;
    b.tooManySaid = false;
    // Cleared before building, so that a section that is absent or fails reads as null instead of
    // pointing at records of an earlier build.
    info->instruments = nullptr;
    info->drums = nullptr;
    info->soundEffects = nullptr;

    BuildDrums(info);
    BuildEffects(info);
    const std::int32_t instruments = InstrumentsBuilt(*info);
    BuildInstruments(info, instruments);

    // The trace depends only on the variable being set; even an empty value turns it on.
    if (std::getenv("PORT_TRACE_FONTS") != nullptr) {
        std::fprintf(stderr, "[audio] font %d: %d drums %d sfx %d instruments, %d samples, raw 0x%X\n",
                     fontId, info->drumCount, info->soundEffectCount, instruments, b.sampleCount,
                     entry->size);
    }
}

// Reads 8 bytes, which the caller must have checked. It works on the font in sBuild and so belongs
// inside a build. The tuning is set even when no header can be made.
void SoundFont_BuildSample(SoundFontSample* target, const std::uint8_t* position) {
    target->sample = BuildHeader(ReadBe32(position));
    target->tuning = ReadBeFloat(position + 4);
}

void SoundFont_RelocateSamplesSeparately(void) {
    std::fprintf(stderr,
                 "[audio] func_80016B38 called: samples are relocated by func_800151E0 on the host\n");
}

// ---- Walking a font's records ----

void SoundFont_ForEachSample(std::int32_t fontId, void (*visit)(SampleHeader* sample, void* context),
                             void* context) {
    const SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    if (info == nullptr) {
        return;
    }
    auto each = [&](SampleHeader* sample) {
        if (sample != nullptr) {
            visit(sample, context);
        }
    };
    if (info->instruments != nullptr) {
        for (std::int32_t i = 0; i < InstrumentsBuilt(*info); ++i) {
            const Instrument* instrument = info->instruments[i];
            if (instrument == nullptr) {
                continue;
            }
            if (instrument->lowRangeTop != 0) {
                each(instrument->lowSample.sample);
            }
            if (instrument->highRangeBottom != 127) {
                each(instrument->highSample.sample);
            }
            each(instrument->normalSample.sample);
        }
    }
    if (info->drums != nullptr) {
        for (std::int32_t d = 0; d < info->drumCount; ++d) {
            if (info->drums[d] != nullptr) {
                each(info->drums[d]->sound.sample);
            }
        }
    }
    if (info->soundEffects != nullptr) {
        for (std::int32_t e = 0; e < info->soundEffectCount; ++e) {
            each(info->soundEffects[e].sample);
        }
    }
}

// Samples count as equal when their addresses match, even if their headers differ. The list needs
// room for one more entry, which this function does not check.
std::int32_t SoundFont_AddUniqueSample(SampleHeader* sample, std::int32_t count, SampleHeader** list) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (list[i]->address == sample->address) {
            return count;
        }
    }
    list[count] = sample;
    return count + 1;
}

// Gathers the samples of drums and instruments without repeats; sound effects are left out. Once
// capacity is reached, further samples are dropped silently, so a result equal to capacity may be
// incomplete.
std::int32_t SoundFont_CollectSamples(std::int32_t fontId, SampleHeader** list, std::int32_t capacity) {
    const SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    std::int32_t count = 0;
    if (info == nullptr) {
        return 0;
    }
    auto add = [&](SampleHeader* sample) {
        if (sample != nullptr && count < capacity) {
            count = SoundFont_AddUniqueSample(sample, count, list);
        }
    };
    if (info->drums != nullptr) {
        for (std::int32_t d = 0; d < info->drumCount; ++d) {
            if (info->drums[d] != nullptr) {
                add(info->drums[d]->sound.sample);
            }
        }
    }
    if (info->instruments != nullptr) {
        for (std::int32_t i = 0; i < InstrumentsBuilt(*info); ++i) {
            const Instrument* instrument = info->instruments[i];
            if (instrument == nullptr) {
                continue;
            }
            if (instrument->lowRangeTop != 0) {
                add(instrument->lowSample.sample);
            }
            if (instrument->highRangeBottom != 127) {
                add(instrument->highSample.sample);
            }
            add(instrument->normalSample.sample);
        }
    }
    return count;
}

// ---- Lookups ----

Instrument* SoundFont_GetInstrument(std::int32_t fontId, std::int32_t index) {
    const SoundFontInfo* info = LoadedInfo(fontId);
    if (info == nullptr || info->instruments == nullptr || index < 0 || index >= InstrumentsBuilt(*info)) {
        return nullptr;
    }
    return info->instruments[index];
}

Drum* SoundFont_GetDrum(std::int32_t fontId, std::int32_t index) {
    const SoundFontInfo* info = LoadedInfo(fontId);
    if (info == nullptr || info->drums == nullptr || index < 0 || index >= info->drumCount) {
        return nullptr;
    }
    return info->drums[index];
}

SoundFontSample* SoundFont_GetSoundEffect(std::int32_t fontId, std::int32_t index) {
    const SoundFontInfo* info = LoadedInfo(fontId);
    if (info == nullptr || info->soundEffects == nullptr || index < 0 || index >= info->soundEffectCount ||
        info->soundEffects[index].sample == nullptr) {
        return nullptr;
    }
    return &info->soundEffects[index];
}

} // extern "C"

namespace Game {

// Frees both generations of every font. The font infos are not touched and still point at the
// freed records, so a font must be built again before its records are used.
void ResetSoundFontsForTests() {
    for (FontArena& arena : sArenas) {
        std::free(arena.buffer);
        std::free(arena.previous);
        arena = FontArena{};
    }
    sBuild.arena = nullptr;
}

} // namespace Game
