// The sound tables and the synchronous loads. Sections: the resident tables and their conversion;
// table access and font info; synchronous loads; sequences and their players; dropping fonts; the
// announcer switch.

#include "game/audio/SoundLoad.h"

#include "SoundTables.h"

#include "game/core/Application.h"
#include "game/audio/AudioDma.h"
#include "game/audio/SoundData.h"
#include "game/audio/SoundDriver.h"
#include "game/audio/SoundFont.h"
#include "game/audio/SoundHeap.h"

#include "port/runtime/MessageQueues.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Game::Sound::ReadBe16;
using Game::Sound::ReadBe32;

// Set by the first PrepareTablesOnce and cleared by ForgetPreparedTablesForTests. The conversion
// works in place, so a second pass would read host-order words as big-endian and add the ROM bases
// twice.
bool sTablesPrepared = false;

// These numbers serve both as font ids and as sample bank ids in the announcer switch. Position i
// here pairs with slot i of the address and size arrays that Lang_TakeAnnouncerSwitch fills.
constexpr std::int32_t kAnnouncerFonts[3] = {5, 6, 8};

SoundDriverState& S() {
    return gSoundDriver;
}

// Host order in place: the header's three fields and each entry's five words; the medium and cache
// policy bytes stay. A count beyond the array is cut to it.
void ConvertTable(std::uint8_t* bytes, std::uint32_t capacity) {
    // The header is read out completely into a local before the same bytes are overwritten. The
    // unused bytes go through the copy too, so they survive unchanged.
    SoundTable header{};
    header.count = static_cast<std::uint16_t>(std::min<std::uint32_t>(ReadBe16(bytes), capacity));
    header.mediumParameter = ReadBe16(bytes + 2);
    header.romBase = ReadBe32(bytes + 4);
    std::memcpy(header.unused, bytes + 8, sizeof header.unused);
    std::memcpy(bytes, &header, sizeof header);
    // The bound is the host-order count already cut to the capacity, so the walk cannot leave the
    // array even if the stored count is larger.
    for (std::uint32_t i = 0; i < header.count; ++i) {
        std::uint8_t* e = bytes + SOUND_TABLE_HEADER_BYTES + i * SOUND_TABLE_ENTRY_BYTES;
        SoundTableEntry entry{};
        entry.romAddress = ReadBe32(e);
        entry.size = ReadBe32(e + 4);
        entry.medium = e[8];
        entry.cachePolicy = e[9];
        entry.shortData1 = ReadBe16(e + 10);
        entry.shortData2 = ReadBe16(e + 12);
        entry.shortData3 = ReadBe16(e + 14);
        std::memcpy(e, &entry, sizeof entry);
    }
}

// Rounds up to a multiple of 16: 0 stays 0, 1 becomes 16, 16 stays 16 and 17 becomes 32. The sum
// is made in 64 bits so that adding 15 cannot wrap before the mask.
std::uint32_t RoundUp16(std::uint32_t size) {
    return static_cast<std::uint32_t>((std::uint64_t{size} + 15) & ~std::uint64_t{15});
}

// The location of a bank: its copy in memory (status 2 unless it is loading or permanent), else,
// when allowed, a load, else its place in the cartridge image.
uintptr_t BankLocation(std::int32_t id, std::int32_t* medium, bool mayLoad) {
    // The cache and the load status are keyed by the real index. Medium and cache policy come from
    // the entry of the id as asked, and the address from the real entry.
    const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_SAMPLE_BANKS, id);
    if (void* copy = SoundHeap_FindCached(SOUND_TABLE_SAMPLE_BANKS, SOUND_CACHE_EITHER, real)) {
        // The address of the copy is returned even while its load is still running; the status is
        // then left alone so that the load does not look finished early.
        if (SoundLoad_GetStatus(SOUND_TABLE_SAMPLE_BANKS, real) != SOUND_LOAD_IN_PROGRESS) {
            SoundLoad_SetSampleBankStatus(real, SOUND_LOAD_DONE);
        }
        *medium = SOUND_MEDIUM_MEMORY;
        return reinterpret_cast<uintptr_t>(copy);
    }
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, id);
    const SoundTableEntry* realEntry = SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, real);
    if (entry == nullptr || realEntry == nullptr) {
        *medium = SOUND_MEDIUM_MEMORY;
        // With no entry there is no location: the result is 0, with the medium reported as memory.
        return 0;
    }
    // A bank with this policy is not loaded here even when mayLoad is true; it is reported at its
    // place on the medium. The same happens when the load returns null.
    if (mayLoad && entry->cachePolicy != SOUND_POLICY_EITHER_NOT_FOR_FONTS) {
        if (void* loaded = SoundLoad_SyncLoadPtr(SOUND_TABLE_SAMPLE_BANKS, id)) {
            *medium = SOUND_MEDIUM_MEMORY;
            return reinterpret_cast<uintptr_t>(loaded);
        }
    }
    *medium = entry->medium;
    // This is an address on the medium just reported, not a pointer. Callers must look at *medium
    // before they use the result.
    return realEntry->romAddress;
}

// The two banks of a font as its table entry names them.
void FontBanks(std::int32_t fontId, SampleBankLocation banks[2], bool mayLoad) {
    // The high byte of shortData1 is the first bank and the low byte the second: 0x0305 gives
    // banks 3 and 5. A missing entry reads as 0xFFFF, which makes both ids 0xFF.
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_FONTS, fontId);
    const std::uint16_t word = entry != nullptr ? entry->shortData1 : 0xFFFF;
    const std::uint8_t ids[2] = {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
    for (int i = 0; i < 2; ++i) {
        // A slot without a bank keeps this value, base 0 and medium 0, so both elements of the
        // array are written in every case.
        banks[i] = SampleBankLocation{ids[i], 0, 0};
        if (ids[i] != SOUND_NO_ID) {
            std::int32_t medium = 0;
            banks[i].base = BankLocation(ids[i], &medium, mayLoad);
            banks[i].medium = static_cast<std::uint8_t>(medium);
        }
    }
}

// Forgets the font's cache entries (their memory stays taken) and stops its notes.
void ForgetFont(std::int32_t real) {
    SoundCache& fonts = S().fontCache;
    // The temporary side stops at its first match, while the persistent list below is searched to
    // its end. An id of -1 keeps later searches for this font from matching the entry.
    for (SoundCacheEntry& side : fonts.temporary.entries) {
        if (side.id == real) {
            side.id = -1;
            break;
        }
    }
    for (std::uint32_t i = 0; i < fonts.persistent.count; ++i) {
        if (fonts.persistent.entries[i].id == real) {
            fonts.persistent.entries[i].id = -1;
        }
    }
    SoundHeap_DiscardFont(real);
}

} // namespace

namespace Game::Sound {

// Picks the allocator for a table entry's cache policy. The block comes back without the entry's
// data, which the caller has to load. An unknown policy gives null, which SoundLoad_SyncLoad
// treats as a failed load.
void* AllocateByPolicy(std::int32_t tableType, std::int32_t real, std::uint32_t size, std::int32_t policy) {
    switch (policy) {
    case SOUND_POLICY_PERMANENT:
        // The argument order differs from the cached allocator: here the id comes before the size,
        // and both are integers, so a swap would compile.
        return SoundHeap_AllocPermanent(tableType, real, size);
    case SOUND_POLICY_PERSISTENT:
        return SoundHeap_AllocCached(tableType, size, SOUND_CACHE_PERSISTENT, real);
    case SOUND_POLICY_TEMPORARY:
        return SoundHeap_AllocCached(tableType, size, SOUND_CACHE_TEMPORARY, real);
    case SOUND_POLICY_EITHER:
    case SOUND_POLICY_EITHER_NOT_FOR_FONTS:
        return SoundHeap_AllocCached(tableType, size, SOUND_CACHE_EITHER, real);
    default:
        return nullptr;
    }
}

// Makes the file-local FontBanks reachable from other sources. With mayLoad true the call can load
// the banks synchronously, not just look them up.
void FontBankLocations(std::int32_t fontId, SampleBankLocation banks[2], bool mayLoad) {
    FontBanks(fontId, banks, mayLoad);
}

// Returns true only for the call that did the work. The order matters: the language patch runs on
// the tables while they are still big-endian, then they are converted, and only then are the ROM
// bases added to host-order addresses.
bool PrepareTablesOnce() {
    if (sTablesPrepared) {
        return false;
    }
    sTablesPrepared = true;
    // The hook is optional; without it the tables are converted as they stand.
    if (auto patch = Game_Application()->Lang_PatchAnnouncerTables) {
        patch(gSoundFontTable, gSoundSampleBankTable);
    }
    ConvertTable(gSoundSequenceTable, SOUND_MAX_SEQUENCES);
    ConvertTable(gSoundFontTable, SOUND_MAX_FONTS);
    ConvertTable(gSoundSampleBankTable, SOUND_MAX_SAMPLE_BANKS);
    // Added once with the conversion: a second start must not move the entries again.
    SoundLoad_InitTable(reinterpret_cast<SoundTable*>(gSoundSequenceTable), SOUND_SEQUENCE_ROM_BASE, 0);
    SoundLoad_InitTable(reinterpret_cast<SoundTable*>(gSoundFontTable), SOUND_FONT_ROM_BASE, 0);
    SoundLoad_InitTable(reinterpret_cast<SoundTable*>(gSoundSampleBankTable), SOUND_SAMPLE_BANK_ROM_BASE, 0);
    return true;
}

// One table with entries is enough. The counts are read as host-order values through the driver's
// pointers, so those pointers must be set before this is called.
bool TablesPresent() {
    return S().sequenceTable->count != 0 || S().fontTable->count != 0 || S().sampleBankTable->count != 0;
}

// Needs the driver's font table to be set, as its count sizes the array.
void BuildFontInfo() {
    SoundDriverState& s = S();
    const std::uint32_t count = s.fontTable->count;
    // The pointer must be stored before the loop, because SoundLoad_RefreshFontInfo reaches the
    // array through it. If the allocation gives null, each refresh returns without writing.
    s.fontInfo = static_cast<SoundFontInfo*>(
        SoundHeap_AllocZeroed(&s.initPool, static_cast<std::uint32_t>(count * sizeof(SoundFontInfo))));
    for (std::uint32_t i = 0; i < count; ++i) {
        SoundLoad_RefreshFontInfo(static_cast<std::int32_t>(i));
    }
}

// Puts the sound data back to zeros and clears the flag, so that a test can fill in big-endian
// tables again and have PrepareTablesOnce convert them. Clearing the flag alone would convert
// already converted tables.
void ForgetPreparedTablesForTests() {
    sTablesPrepared = false;
    std::memset(gSoundSequenceTable, 0, sizeof gSoundSequenceTable);
    std::memset(gSoundFontTable, 0, sizeof gSoundFontTable);
    std::memset(gSoundSampleBankTable, 0, sizeof gSoundSampleBankTable);
    std::memset(gSoundSeqFontMap, 0, sizeof gSoundSeqFontMap);
    std::memset(gSoundProfileTable, 0, sizeof gSoundProfileTable);
    std::memset(gSoundTicksPerBeat, 0, sizeof gSoundTicksPerBeat);
    std::memset(gSoundHeapSize, 0, sizeof gSoundHeapSize);
    std::memset(gSoundInitPoolSize, 0, sizeof gSoundInitPoolSize);
    std::memset(gSoundPermanentPoolSize, 0, sizeof gSoundPermanentPoolSize);
    std::memset(gSoundFilterLowPass, 0, sizeof gSoundFilterLowPass);
    std::memset(gSoundFilterHighPass, 0, sizeof gSoundFilterHighPass);
    std::memset(gSoundFilterBandLowHigh, 0, sizeof gSoundFilterBandLowHigh);
    std::memset(gSoundFilterBandHighLow, 0, sizeof gSoundFilterBandHighLow);
    std::memset(gSoundPanVolumes, 0, sizeof gSoundPanVolumes);
    std::memset(gSoundHaasDelays, 0, sizeof gSoundHaasDelays);
    std::memset(gSoundVibratoCurve, 0, sizeof gSoundVibratoCurve);
    std::memset(gSoundOctavePitchBend, 0, sizeof gSoundOctavePitchBend);
    std::memset(gSoundDefaultNoteState, 0, sizeof gSoundDefaultNoteState);
    std::memset(gSoundDefaultCodebook, 0, sizeof gSoundDefaultCodebook);
    std::memset(gSoundEnvelopeMixerWords, 0, sizeof gSoundEnvelopeMixerWords);
    std::memset(gSoundSurroundPanCurve, 0, sizeof gSoundSurroundPanCurve);
    std::memset(gSoundNoteFrequencies, 0, sizeof gSoundNoteFrequencies);
    std::memset(gSoundFinePitchBend, 0, sizeof gSoundFinePitchBend);
    std::memset(gSoundArgumentTypes, 0, sizeof gSoundArgumentTypes);
    std::memset(gSoundShortNoteVelocities, 0, sizeof gSoundShortNoteVelocities);
    std::memset(gSoundShortNoteGates, 0, sizeof gSoundShortNoteGates);
    std::memset(gSoundDefaultEnvelope, 0, sizeof gSoundDefaultEnvelope);
    std::memset(gSoundInternalScript, 0, sizeof gSoundInternalScript);
    std::memset(gSoundStepRows, 0, sizeof gSoundStepRows);
    std::memset(gSoundStepLengths, 0, sizeof gSoundStepLengths);
    std::memset(gSoundOutputModes, 0, sizeof gSoundOutputModes);
}

} // namespace Game::Sound

extern "C" {

// ---- Table access and font info ----

void SoundLoad_InitTable(SoundTable* table, std::uint32_t romBase, std::uint16_t mediumParameter) {
    // Turns table-relative addresses into full ones. With a base of 0x1000, an entry at 0x200
    // moves to 0x1200, and a second call would move it to 0x2200, so each table may pass through
    // here only once per conversion.
    table->romBase = romBase;
    table->mediumParameter = mediumParameter;
    SoundTableEntry* entries = SoundTable_Entries(table);
    for (std::uint32_t i = 0; i < table->count; ++i) {
        // Entries of size 0, and those on another medium, keep their romAddress exactly as stored.
        if (entries[i].size != 0 && entries[i].medium == SOUND_MEDIUM_CARTRIDGE) {
            entries[i].romAddress += romBase;
        }
    }
}

// An unknown type gives null, which SoundLoad_GetEntry passes on as a missing entry.
SoundTable* SoundLoad_GetTable(std::int32_t tableType) {
    switch (tableType) {
    case SOUND_TABLE_SEQUENCES:
        return S().sequenceTable;
    case SOUND_TABLE_FONTS:
        return S().fontTable;
    case SOUND_TABLE_SAMPLE_BANKS:
        return S().sampleBankTable;
    default:
        return nullptr;
    }
}

// Returns the entry listed under this very id, without resolving it to its real index; callers
// that want the data's own entry pass the real index. The pointer leads into the live table, so a
// write through it changes later loads.
SoundTableEntry* SoundLoad_GetEntry(std::int32_t tableType, std::int32_t id) {
    SoundTable* table = SoundLoad_GetTable(tableType);
    if (table == nullptr || id < 0 || id >= table->count) {
        return nullptr;
    }
    return &SoundTable_Entries(table)[id];
}

// Only entries on the runtime medium can be changed; for others the call does nothing. A which of
// 0 sets the address and 1 the size, and other values are ignored.
void SoundLoad_SetTableEntry(std::int32_t tableType, std::int32_t id, std::int32_t which,
                             std::uint32_t value) {
    SoundTableEntry* entry = SoundLoad_GetEntry(tableType, id);
    if (entry == nullptr || entry->medium != SOUND_MEDIUM_RUNTIME) {
        return;
    }
    if (which == 0) {
        entry->romAddress = value;
    } else if (which == 1) {
        entry->size = value;
    }
}

// Gives null until BuildFontInfo has stored the array. The bound is the font table's count, the
// same number the array was sized with.
SoundFontInfo* SoundLoad_GetFontInfo(std::int32_t fontId) {
    SoundDriverState& s = S();
    if (s.fontInfo == nullptr || s.fontTable == nullptr || fontId < 0 || fontId >= s.fontTable->count) {
        return nullptr;
    }
    return &s.fontInfo[fontId];
}

// Copies the font entry's packed words into separate fields. The info is a copy, so a later change
// to the entry's short data shows up only after another refresh.
void SoundLoad_RefreshFontInfo(std::int32_t fontId) {
    SoundFontInfo* info = SoundLoad_GetFontInfo(fontId);
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_FONTS, fontId);
    if (info == nullptr || entry == nullptr) {
        return;
    }
    // The bytes in the order of the image's: the high byte of each word first.
    info->sampleBank1 = static_cast<std::uint8_t>(entry->shortData1 >> 8);
    info->sampleBank2 = static_cast<std::uint8_t>(entry->shortData1);
    // For example, a shortData2 of 0x1005 gives 16 instruments and 5 drums.
    info->instrumentCount = static_cast<std::uint8_t>(entry->shortData2 >> 8);
    info->drumCount = static_cast<std::uint8_t>(entry->shortData2);
    info->soundEffectCount = entry->shortData3;
}

// ---- Synchronous loads ----

void* SoundLoad_SyncLoad(std::int32_t tableType, std::int32_t id, std::int32_t* didLoad) {
    // Returns the copy in memory if there is one, otherwise takes a block and fills it before
    // returning. *didLoad becomes 0 for a copy found and 1 for a new block. The null returns leave
    // it untouched, so callers set it to 0 first.
    const std::int32_t real = SoundLoad_RealIndex(tableType, id);
    // 2.
    if (void* copy = SoundHeap_FindCached(tableType, SOUND_CACHE_EITHER, real)) {
        *didLoad = 0;
        // No check for a load in progress is made here. SoundLoad_SyncLoadFont,
        // SoundLoad_SyncLoadSeqIfIdle and SoundLoad_InitSeqPlayer make that check before they
        // call.
        SoundLoad_SetStatus(tableType, real, SOUND_LOAD_DONE);
        return copy;
    }
    // 3.
    const SoundTableEntry* entry = SoundLoad_GetEntry(tableType, id);
    const SoundTableEntry* realEntry = SoundLoad_GetEntry(tableType, real);
    if (entry == nullptr || realEntry == nullptr) {
        return nullptr;
    }
    // How to load comes from the entry as asked; what to load, its address and size, comes from
    // the real entry.
    const std::int32_t medium = entry->medium;
    const std::int32_t policy = entry->cachePolicy;
    // Data the game makes itself is never loaded: taking a block for it would leave an entry that
    // later searches report as loaded.
    if (medium == SOUND_MEDIUM_RUNTIME) {
        return nullptr;
    }
    // The same rounded size is used for the block and the transfer, so up to 15 bytes after the
    // entry's data are copied along and still fit.
    const std::uint32_t size = RoundUp16(realEntry->size);
    void* block = Game::Sound::AllocateByPolicy(tableType, real, size, policy);
    if (block == nullptr) {
        return nullptr;
    }
    // 4.
    *didLoad = 1;
    // For the unserved medium no transfer is made: the block keeps what the allocator left in it,
    // but it still gets its status below.
    if (medium != SOUND_MEDIUM_UNSERVED) {
        SoundLoad_DmaSync(realEntry->romAddress, block, size, medium);
    }
    // 5.
    SoundLoad_SetStatus(tableType, real,
                        policy == SOUND_POLICY_PERMANENT ? SOUND_LOAD_PERMANENT : SOUND_LOAD_DONE);
    return block;
}

// For callers that need not tell a fresh load from a cached copy. Null means that nothing is in
// memory under this id and nothing could be loaded.
void* SoundLoad_SyncLoadPtr(std::int32_t tableType, std::int32_t id) {
    std::int32_t didLoad = 0;
    return SoundLoad_SyncLoad(tableType, id, &didLoad);
}

// A pure lookup: it neither starts a load nor touches the status, and gives null when the data is
// not in memory.
void* SoundLoad_FindLoaded(std::int32_t tableType, std::int32_t id) {
    return SoundHeap_FindCached(tableType, SOUND_CACHE_EITHER, SoundLoad_RealIndex(tableType, id));
}

// Loads a font together with its sample banks. It gives null for an unknown font, and also while
// another load of the same font is in progress, so that a half-filled copy is not handed out.
void* SoundLoad_SyncLoadFont(std::int32_t fontId) {
    const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_FONTS, fontId);
    if (SoundLoad_GetEntry(SOUND_TABLE_FONTS, real) == nullptr ||
        SoundLoad_GetStatus(SOUND_TABLE_FONTS, real) == SOUND_LOAD_IN_PROGRESS) {
        return nullptr;
    }
    SampleBankLocation banks[2];
    // The banks are located, and loaded where allowed, before the font itself, because the
    // relocation below needs their final addresses.
    FontBanks(real, banks, true);
    std::int32_t didLoad = 0;
    void* font = SoundLoad_SyncLoad(SOUND_TABLE_FONTS, fontId, &didLoad);
    // Only a font that was read in just now is relocated; a copy found in the cache is returned as
    // it is.
    if (font != nullptr && didLoad != 0) {
        SoundFont_Relocate(real, font, banks, 0);
    }
    return font;
}

// Only a noLoad of exactly 1 forbids loading; any other value lets the bank be read into memory.
uintptr_t SoundLoad_GetSampleBank(std::int32_t id, std::int32_t* medium, std::int32_t noLoad) {
    return BankLocation(id, medium, noLoad != 1);
}

// Never loads: the result is the copy in memory or the place on the medium, and *medium tells
// which.
uintptr_t SoundLoad_FindSampleBank(std::int32_t id, std::int32_t* medium) {
    return BankLocation(id, medium, false);
}

// ---- Sequences and their players ----

const std::uint8_t* SoundLoad_GetSeqFonts(std::int32_t sequenceId, std::int32_t* count) {
    *count = 0;
    // The map starts with a big-endian 16-bit offset per sequence, counted from the start of the
    // map. At that offset stands a count byte, then the font ids. For sequence 3, bytes 6 and 7
    // hold the offset; if it is 0x0100, the count is at byte 256 and the ids start at 257.
    const SoundDriverState& s = S();
    if (s.seqFontMap == nullptr || sequenceId < 0 || sequenceId >= s.sequenceCount ||
        sequenceId >= SOUND_MAX_SEQUENCES) {
        return nullptr;
    }
    const std::uint32_t offset = ReadBe16(s.seqFontMap + 2 * sequenceId);
    if (offset >= SOUND_SEQ_FONT_MAP_BYTES) {
        return nullptr;
    }
    // A list running past the map is cut at its end.
    const std::uint32_t n =
        std::min<std::uint32_t>(s.seqFontMap[offset], SOUND_SEQ_FONT_MAP_BYTES - offset - 1);
    *count = static_cast<std::int32_t>(n);
    // An empty list gives null together with a count of 0, so callers can loop over the count
    // without testing the pointer.
    return n != 0 ? s.seqFontMap + offset + 1 : nullptr;
}

// Loads the fonts in list order and reports on the last one alone: its id in *lastFont and its
// memory as the result. An empty list gives SOUND_NO_ID and null.
void* SoundLoad_SyncLoadSeqFonts(std::int32_t sequenceId, std::int32_t* lastFont) {
    std::int32_t count = 0;
    const std::uint8_t* fonts = SoundLoad_GetSeqFonts(sequenceId, &count);
    *lastFont = SOUND_NO_ID;
    void* memory = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        *lastFont = fonts[i];
        memory = SoundLoad_SyncLoadFont(fonts[i]);
    }
    return memory;
}

// A sequence already being loaded is left to that load; starting a second one would mark it done
// too early.
void SoundLoad_SyncLoadSeqIfIdle(std::int32_t sequenceId) {
    const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_SEQUENCES, sequenceId);
    if (SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, real) != SOUND_LOAD_IN_PROGRESS) {
        SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, sequenceId);
    }
}

// Flag 2 loads the sequence's fonts and flag 1 the sequence itself; a value of 3 does both, fonts
// first.
void SoundLoad_SyncLoadSeqParts(std::int32_t sequenceId, std::int32_t flags, std::int32_t message,
                                MessageQueue* queue) {
    if ((flags & 2) != 0) {
        std::int32_t count = 0;
        const std::uint8_t* fonts = SoundLoad_GetSeqFonts(sequenceId, &count);
        for (std::int32_t i = 0; i < count; ++i) {
            SoundLoad_SyncLoadFont(fonts[i]);
        }
    }
    if ((flags & 1) != 0) {
        SoundLoad_SyncLoadSeqIfIdle(sequenceId);
    }
    // Sent after the loads have returned, whether or not they succeeded. The number travels in the
    // top byte, so message 5 arrives as 0x05000000; message 0 means that no answer is wanted.
    if (message != 0 && queue != nullptr) {
        port_osSendMesg(queue, std::uint32_t(message) << 24, 0);
    }
}

void SoundLoad_InitSeqPlayer(std::int32_t playerIndex, std::int32_t sequenceId) {
    SeqPlayer* player = SoundDriver_Player(playerIndex);
    if (player == nullptr) {
        return;
    }
    // The player is stopped before loading, as the loads may take memory its old sequence or fonts
    // were using. Every early return below leaves it stopped.
    SeqPlayer_Disable(player);
    std::int32_t count = 0;
    const std::uint8_t* fonts = SoundLoad_GetSeqFonts(sequenceId, &count);
    for (std::int32_t i = 0; i < count; ++i) {
        SoundLoad_SyncLoadFont(fonts[i]);
    }
    const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_SEQUENCES, sequenceId);
    if (SoundLoad_GetStatus(SOUND_TABLE_SEQUENCES, real) == SOUND_LOAD_IN_PROGRESS) {
        return;
    }
    auto* data = static_cast<std::uint8_t*>(SoundLoad_SyncLoadPtr(SOUND_TABLE_SEQUENCES, sequenceId));
    if (data == nullptr) {
        return;
    }
    // A reset, not the record's set-up: that would leave the player without its channels.
    SeqPlayer_Reset(player);
    player->seqId = static_cast<std::uint8_t>(sequenceId);
    const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_SEQUENCES, real);
    // Rounded the same way as in SoundLoad_SyncLoad, so the size matches the bytes that were
    // loaded.
    player->seqSize = entry != nullptr ? RoundUp16(entry->size) : 0;
    // The last font in the list becomes the default: with fonts 3 and 7 it is the real index of 7.
    player->defaultFontId =
        count != 0 ? static_cast<std::uint8_t>(SoundLoad_RealIndex(SOUND_TABLE_FONTS, fonts[count - 1]))
                   : SOUND_NO_ID;
    player->seqData = data;
    // The script starts at the first byte of the data, with no nested calls and no delay left
    // over.
    player->scriptState.pc = data;
    player->delay = 0;
    player->scriptState.depth = 0;
    // Enabling comes after the data and script position are in place, so the player is not
    // switched on with an old pointer. The finished flag is cleared in the same write.
    player->flags = static_cast<std::uint8_t>((player->flags | SEQ_PLAYER_ENABLED) & ~SEQ_PLAYER_FINISHED);
    player->playerIndex = static_cast<std::uint8_t>(playerIndex);
}

void SoundLoad_StartSeqPlayer(std::int32_t playerIndex, std::int32_t sequenceId) {
    SoundLoad_StartSeqPlayerSkipping(playerIndex, sequenceId, 0);
}

// While the driver's stop counter is running the request is dropped, not kept for later.
void SoundLoad_StartSeqPlayerSkipping(std::int32_t playerIndex, std::int32_t sequenceId, std::int32_t ticks) {
    SeqPlayer* player = SoundDriver_Player(playerIndex);
    if (S().stopCounter != 0 || player == nullptr) {
        return;
    }
    player->skipTicks = ticks;
    SoundLoad_InitSeqPlayer(playerIndex, sequenceId);
}

// ---- Dropping fonts ----

void SoundLoad_DiscardSeqFonts(std::int32_t sequenceId) {
    std::int32_t count = 0;
    const std::uint8_t* fonts = SoundLoad_GetSeqFonts(sequenceId, &count);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t real = SoundLoad_RealIndex(SOUND_TABLE_FONTS, fonts[i]);
        // Fonts in the permanent pool stay in memory and keep their status.
        if (SoundHeap_FindPermanent(SOUND_TABLE_FONTS, real) != nullptr) {
            continue;
        }
        ForgetFont(real);
        // With the cache entry gone the status must follow, or the font would still count as
        // loaded.
        SoundLoad_SetFontStatus(real, SOUND_LOAD_NONE);
    }
}

// Unlike SoundLoad_DiscardSeqFonts, this makes no check for a permanent copy and leaves the load
// status as it is.
void SoundLoad_DropFont(std::int32_t fontId) {
    ForgetFont(SoundLoad_RealIndex(SOUND_TABLE_FONTS, fontId));
}

// ---- The announcer switch ----

void SoundLoad_SwitchAnnouncerFonts(std::int32_t /*reset*/) {
    // Runs in two passes: first the table entries are pointed at the new data, then font copies
    // already in memory are refilled in place.
    auto take = Game_Application()->Lang_TakeAnnouncerSwitch;
    if (take == nullptr || S().fontTable == nullptr) {
        return;
    }
    std::uint32_t fontAddress[3] = {};
    std::uint32_t fontSize[3] = {};
    std::uint32_t bankAddress[3] = {};
    std::uint32_t bankSize[3] = {};
    // The language code's lock is only tried: a load holding it is taken in a later frame.
    if (take(fontAddress, fontSize, bankAddress, bankSize) == 0) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (SoundTableEntry* font = SoundLoad_GetEntry(SOUND_TABLE_FONTS, kAnnouncerFonts[i])) {
            // The new addresses are complete, with no ROM base to add. Of a font only the address
            // changes; its new size is used just to limit the copy below.
            font->romAddress = fontAddress[i];
        }
        if (SoundTableEntry* bank = SoundLoad_GetEntry(SOUND_TABLE_SAMPLE_BANKS, kAnnouncerFonts[i])) {
            bank->romAddress = bankAddress[i];
            bank->size = bankSize[i];
        }
    }
    // A separate pass, so that all three banks have their new addresses before any font is rebuilt
    // against them.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t id = kAnnouncerFonts[i];
        const SoundTableEntry* entry = SoundLoad_GetEntry(SOUND_TABLE_FONTS, id);
        SoundCacheEntry* copy = SoundHeap_FindCachedEntry(SOUND_TABLE_FONTS, SOUND_CACHE_EITHER, id);
        // A font that is not in memory needs no work, since its next load reads the changed entry.
        if (entry == nullptr || copy == nullptr ||
            SoundLoad_GetStatus(SOUND_TABLE_FONTS, id) == SOUND_LOAD_IN_PROGRESS) {
            continue;
        }
        SampleBankLocation banks[2];
        FontBanks(id, banks, false);
        // Never past the font's block, whatever size comes.
        const std::uint32_t length =
            std::min(fontSize[i], static_cast<std::uint32_t>(std::max(copy->size, 0)));
        // The transfer overwrites the built font with raw data, so the build must follow before
        // the font is used again.
        SoundLoad_DmaSync(fontAddress[i], copy->address, length, entry->medium);
        SoundFont_Build(id, copy->address, banks);
    }
}

} // extern "C"
