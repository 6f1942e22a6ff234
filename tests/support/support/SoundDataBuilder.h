#pragma once

// Synthetic sound data for the sound driver's tests: the three sound tables, the sequence-to-font
// map, profile rows and the fixed values, written big-endian into the driver's resident arrays as
// the lifting would, and the entries' bytes placed in a synthetic cartridge image at the tables'
// ROM bases. Byte i of entry id of a kind is DataByte(kind, id, i), so a copy can be checked. The
// tables of the notes, the synthesis and the sequences have plain synthetic defaults that tests
// replace, and the image ends with a resampler table for the audio task interpreter.

#include "game/audio/SoundData.h"
#include "game/audio/SoundLoad.h"

#include "port/runtime/RomImage.h"

#include "support/ResamplerTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace KorvaneTest {

struct SoundEntry {
    std::uint32_t size = 0x100;
    std::uint8_t medium = SOUND_MEDIUM_CARTRIDGE;
    std::uint8_t policy = SOUND_POLICY_TEMPORARY;
    // Fonts: first bank << 8 | second bank.
    std::uint16_t word10 = 0xFFFF;
    std::uint16_t word12 = 0;
    std::uint16_t word14 = 0;
    // >= 0: an alias of that id (size 0).
    int aliasOf = -1;
    // When set, the entry's bytes in the image (and its size); else DataByte's pattern.
    std::vector<std::uint8_t> bytes;

    std::uint32_t Size() const { return bytes.empty() ? size : static_cast<std::uint32_t>(bytes.size()); }

    static SoundEntry Alias(int id, std::uint8_t policy, std::uint8_t medium = SOUND_MEDIUM_CARTRIDGE) {
        SoundEntry e;
        e.size = 0;
        e.aliasOf = id;
        e.policy = policy;
        e.medium = medium;
        return e;
    }
    static SoundEntry Font(std::uint32_t size, std::uint8_t policy, std::uint8_t bank1 = 0xFF,
                           std::uint8_t bank2 = 0xFF) {
        SoundEntry e;
        e.size = size;
        e.policy = policy;
        e.word10 = static_cast<std::uint16_t>(bank1 << 8 | bank2);
        return e;
    }
    // A font of the given bytes with its counts.
    static SoundEntry FontBytes(std::vector<std::uint8_t> bytes, std::uint8_t policy,
                                std::uint8_t instruments, std::uint8_t drums, std::uint16_t effects,
                                std::uint8_t bank1 = 0xFF, std::uint8_t bank2 = 0xFF) {
        SoundEntry e = Font(0, policy, bank1, bank2);
        e.bytes = std::move(bytes);
        e.word12 = static_cast<std::uint16_t>(instruments << 8 | drums);
        e.word14 = effects;
        return e;
    }
};

struct SoundProfileRow {
    std::uint32_t sampleRate = 32000;
    std::uint8_t retracesPerTask = 1;
    std::uint8_t noteCount = 4;
    std::uint8_t players = 4;
    std::uint8_t streams = 0;
    std::uint8_t reverbCount = 1;
    std::uint32_t reverbSettings = 0;
    std::uint16_t sampleDmaSize1 = 0x2D0;
    std::uint16_t sampleDmaSize2 = 0x1000;
    std::uint16_t profileValue = 0;
    // Persistent sequence, font, bank; temporary sequence, font, bank; persistent and temporary
    // sample caches.
    std::uint32_t caches[8] = {0x2000, 0x2000, 0x4000, 0x1000, 0x1000, 0x2000, 0x1000, 0x1000};
};

class SoundDataBuilder {
  public:
    std::vector<SoundEntry> sequences;
    std::vector<SoundEntry> fonts;
    std::vector<SoundEntry> banks;
    // Per sequence (missing ones have empty lists).
    std::vector<std::vector<std::uint8_t>> seqFonts;
    std::vector<SoundProfileRow> profiles{SoundProfileRow{}};
    std::int16_t ticksPerBeat = 48;
    std::uint32_t heapSize = 0x40000;
    std::uint32_t initPoolSize = 0x2000;
    std::uint32_t permanentPoolSize = 0x2000;

    // The notes' and the synthesis' tables (host values; written big-endian).
    std::vector<float> panVolumes = DefaultCurve(SOUND_PAN_VOLUME_ENTRIES);
    std::vector<std::uint8_t> haasDelays = std::vector<std::uint8_t>(SOUND_HAAS_DELAY_BYTES);
    std::vector<std::int16_t> vibratoCurve = std::vector<std::int16_t>(SOUND_VIBRATO_CURVE_ENTRIES);
    std::vector<float> octaveBend = std::vector<float>(SOUND_PITCH_BEND_ENTRIES, 1.0f);
    // The default note sample state's first 16 bytes (flags enabled and needs init) and its
    // surround index.
    std::uint8_t defaultNoteState[16] = {0x03};
    std::uint8_t defaultSurroundIndex = 0xFF;
    std::vector<std::int16_t> defaultCodebook = std::vector<std::int16_t>(SOUND_DEFAULT_CODEBOOK_ENTRIES);
    // The envelope mixer's base word and its output addresses (no delay, left delayed, right
    // delayed).
    std::uint32_t mixerWords[SOUND_MIXER_WORDS] = {0x13000000, 0x93ADC7E1, 0x5BADC7E1, 0x935BC7E1};
    std::vector<float> surroundCurve = std::vector<float>(SOUND_SURROUND_CURVE_ENTRIES, 1.0f);

    // The sequences' tables. Key k plays at (k + 1) / 32 of a sample's rate; no fine bend.
    std::vector<float> noteFrequencies = KeyRamp();
    std::vector<float> fineBend = std::vector<float>(SOUND_PITCH_BEND_ENTRIES, 1.0f);
    std::vector<std::uint8_t> argumentTypes = ArgumentTypes();
    std::vector<std::uint8_t> shortNoteVelocities = Ramp(SOUND_SHORT_NOTE_TABLE_BYTES, 7, 8);
    std::vector<std::uint8_t> shortNoteGates = Ramp(SOUND_SHORT_NOTE_TABLE_BYTES, 0, 16);
    // {delay, argument} points: full level after one point, then hang.
    std::vector<std::pair<std::int16_t, std::int16_t>> defaultEnvelope = {{1, 32767}, {-1, 0}};
    // Ends at once, so that the internal player stops itself.
    std::vector<std::uint8_t> internalScript = {0xFF};

    static std::vector<float> KeyRamp() {
        std::vector<float> v(SOUND_NOTE_FREQUENCY_ENTRIES);
        for (std::size_t k = 0; k < v.size(); ++k) {
            v[k] = static_cast<float>(k + 1) / 32.0f;
        }
        return v;
    }
    static std::vector<std::uint8_t> Ramp(std::size_t n, int first, int step) {
        std::vector<std::uint8_t> v(n);
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = static_cast<std::uint8_t>(first + step * static_cast<int>(i));
        }
        return v;
    }
    // The argument layouts of the shared commands and of the channel commands from 0xA0 (bits 0-1
    // the count, bits 7, 6, 5 a two-byte first, second, third); 0x90 holds the change bits of a
    // layer's first update: all three.
    static std::vector<std::uint8_t> ArgumentTypes() {
        std::vector<std::uint8_t> t(SOUND_ARGUMENT_TYPE_ENTRIES);
        const auto set = [&t](std::initializer_list<int> commands, std::uint8_t type) {
            for (int c : commands) {
                t[static_cast<std::size_t>(c)] = type;
            }
        };
        set({0xA0, 0xA2, 0xA4, 0xB3, 0xB8, 0xB9, 0xBA, 0xBE, 0xC1, 0xC6, 0xC8, 0xC9, 0xCA, 0xCC, 0xCD, 0xD0, 0xD1,
             0xD2, 0xD3, 0xD4, 0xD7, 0xD8, 0xD9, 0xDB, 0xDC, 0xDD, 0xDF, 0xE0, 0xE3, 0xE5, 0xE6, 0xE9, 0xED, 0xEE,
             0xF1, 0xF2, 0xF3, 0xF4, 0xF8},
            0x01);
        set({0xB0, 0xB2, 0xB7, 0xBC, 0xBD, 0xC2, 0xCB, 0xCE, 0xCF, 0xDA, 0xDE, 0xE7, 0xF5, 0xF9, 0xFA, 0xFB, 0xFC},
            0x81);
        set({0xA6, 0xBB, 0xC7}, 0x42);
        set({0xEB}, 0x02);
        set({0xE1, 0xE2, 0xE8}, 0x03);
        t[0x90] = 0xE0;
        return t;
    }

    // 0.5 + i / 512 within each curve of 128.
    static std::vector<float> DefaultCurve(std::size_t n) {
        std::vector<float> v(n);
        for (std::size_t i = 0; i < n; ++i) {
            v[i] = 0.5f + static_cast<float>(i % 128) / 512.0f;
        }
        return v;
    }
    // Where the image holds the resampler table.
    std::uint32_t ResamplerTableAt() const { return static_cast<std::uint32_t>(RomSize()); }

    static std::uint8_t DataByte(int tableType, int id, std::uint32_t i) {
        return static_cast<std::uint8_t>(tableType * 71 + id * 13 + i * 7 + (i >> 8) + 1);
    }
    static std::uint32_t BaseOf(int tableType) {
        const std::uint32_t bases[3] = {SOUND_SEQUENCE_ROM_BASE, SOUND_FONT_ROM_BASE,
                                        SOUND_SAMPLE_BANK_ROM_BASE};
        return bases[tableType];
    }
    // The entry's offset from its kind's base, as written (its data lies at base + offset).
    std::uint32_t OffsetOf(int tableType, int id) const {
        return Offsets(tableType)[static_cast<std::size_t>(id)];
    }
    std::uint32_t RomAddressOf(int tableType, int id) const {
        return BaseOf(tableType) + OffsetOf(tableType, id);
    }

    // Writes the resident arrays and replaces the cartridge image.
    void Install() const {
        WriteTable(gSoundSequenceTable, SOUND_TABLE_SEQUENCES, sequences);
        WriteTable(gSoundFontTable, SOUND_TABLE_FONTS, fonts);
        WriteTable(gSoundSampleBankTable, SOUND_TABLE_SAMPLE_BANKS, banks);
        WriteMap();
        std::memset(gSoundProfileTable, 0, sizeof gSoundProfileTable);
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            WriteProfile(gSoundProfileTable + i * SOUND_PROFILE_ROW_BYTES, profiles[i]);
        }
        Be16(gSoundTicksPerBeat, static_cast<std::uint16_t>(ticksPerBeat));
        Be32(gSoundHeapSize, heapSize);
        Be32(gSoundInitPoolSize, initPoolSize);
        Be32(gSoundPermanentPoolSize, permanentPoolSize);
        WriteFilters(gSoundFilterLowPass, 0, SOUND_FILTER_LOW_PASS_SETS);
        WriteFilters(gSoundFilterHighPass, 1, SOUND_FILTER_HIGH_PASS_SETS);
        WriteFilters(gSoundFilterBandLowHigh, 2, SOUND_FILTER_BAND_SETS);
        WriteFilters(gSoundFilterBandHighLow, 3, SOUND_FILTER_BAND_SETS);
        WriteNoteTables();
        Port::SetRomImageForTests(Rom());
    }

    // The cartridge image alone: every entry's bytes at its place.
    std::vector<std::uint8_t> Rom() const {
        std::vector<std::uint8_t> rom(RomSize() + kResamplerTableBytes);
        WriteResamplerTable(rom.data() + RomSize());
        const std::vector<SoundEntry>* kinds[3] = {&sequences, &fonts, &banks};
        for (int type = 0; type < 3; ++type) {
            const std::vector<std::uint32_t> offsets = Offsets(type);
            for (std::size_t id = 0; id < kinds[type]->size(); ++id) {
                const SoundEntry& e = (*kinds[type])[id];
                const std::uint32_t at = BaseOf(type) + offsets[id];
                for (std::uint32_t i = 0; e.aliasOf < 0 && i < e.Size(); ++i) {
                    rom[at + i] = e.bytes.empty() ? DataByte(type, static_cast<int>(id), i) : e.bytes[i];
                }
            }
        }
        return rom;
    }

    // Coefficient i of set index of filter table 0 (low-pass), 1 (high-pass), 2 and 3 (bands).
    static std::int16_t FilterValue(int table, int index, int i) {
        return static_cast<std::int16_t>(-(table + 1) * 4096 + index * 16 + i);
    }

    static void Be16(std::uint8_t* p, std::uint16_t v) {
        p[0] = static_cast<std::uint8_t>(v >> 8);
        p[1] = static_cast<std::uint8_t>(v);
    }
    static void Be32(std::uint8_t* p, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
        }
    }
    static void BeFloat(std::uint8_t* p, float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        Be32(p, bits);
    }

  private:
    const std::vector<SoundEntry>& Kind(int tableType) const {
        return tableType == 0 ? sequences : tableType == 1 ? fonts : banks;
    }
    // Entries one after the other from offset 0x100, each on 16 bytes.
    std::vector<std::uint32_t> Offsets(int tableType) const {
        std::vector<std::uint32_t> offsets;
        std::uint32_t next = 0x100;
        for (const SoundEntry& e : Kind(tableType)) {
            offsets.push_back(e.aliasOf >= 0 ? static_cast<std::uint32_t>(e.aliasOf) : next);
            if (e.aliasOf < 0) {
                next += (e.Size() + 31) & ~15u;
            }
        }
        return offsets;
    }
    std::size_t RomSize() const {
        std::uint32_t end = SOUND_SEQUENCE_ROM_BASE + 0x100;
        for (int type = 0; type < 3; ++type) {
            const std::vector<std::uint32_t> offsets = Offsets(type);
            for (std::size_t id = 0; id < Kind(type).size(); ++id) {
                if (Kind(type)[id].aliasOf < 0) {
                    end = std::max(end, BaseOf(type) + offsets[id] + Kind(type)[id].Size());
                }
            }
        }
        return (end + 0xFFF) & ~0xFFFu;
    }
    void WriteTable(std::uint8_t* table, int tableType, const std::vector<SoundEntry>& entries) const {
        const std::size_t bytes = tableType == 0   ? SOUND_SEQUENCE_TABLE_BYTES
                                  : tableType == 1 ? SOUND_FONT_TABLE_BYTES
                                                   : SOUND_SAMPLE_BANK_TABLE_BYTES;
        std::memset(table, 0, bytes);
        Be16(table, static_cast<std::uint16_t>(entries.size()));
        // The start-up sets the medium parameter and the base itself.
        Be16(table + 2, 0x7777);
        const std::vector<std::uint32_t> offsets = Offsets(tableType);
        for (std::size_t id = 0; id < entries.size(); ++id) {
            std::uint8_t* e = table + SOUND_TABLE_HEADER_BYTES + id * SOUND_TABLE_ENTRY_BYTES;
            Be32(e, offsets[id]);
            Be32(e + 4, entries[id].aliasOf >= 0 ? 0 : entries[id].Size());
            e[8] = entries[id].medium;
            e[9] = entries[id].policy;
            Be16(e + 10, entries[id].word10);
            Be16(e + 12, entries[id].word12);
            Be16(e + 14, entries[id].word14);
        }
    }
    void WriteMap() const {
        std::memset(gSoundSeqFontMap, 0, SOUND_SEQ_FONT_MAP_BYTES);
        std::uint32_t next = static_cast<std::uint32_t>(2 * std::max(sequences.size(), seqFonts.size()));
        for (std::size_t seq = 0; seq < sequences.size(); ++seq) {
            Be16(gSoundSeqFontMap + 2 * seq, static_cast<std::uint16_t>(next));
            const std::vector<std::uint8_t> list =
                seq < seqFonts.size() ? seqFonts[seq] : std::vector<std::uint8_t>{};
            gSoundSeqFontMap[next++] = static_cast<std::uint8_t>(list.size());
            for (std::uint8_t font : list) {
                gSoundSeqFontMap[next++] = font;
            }
        }
    }
    void WriteNoteTables() const {
        const auto floats = [](std::uint8_t* at, const std::vector<float>& v, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                BeFloat(at + 4 * i, i < v.size() ? v[i] : 0.0f);
            }
        };
        const auto shorts = [](std::uint8_t* at, const std::vector<std::int16_t>& v, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                Be16(at + 2 * i, static_cast<std::uint16_t>(i < v.size() ? v[i] : 0));
            }
        };
        floats(gSoundPanVolumes, panVolumes, SOUND_PAN_VOLUME_ENTRIES);
        std::memset(gSoundHaasDelays, 0, sizeof gSoundHaasDelays);
        std::memcpy(gSoundHaasDelays, haasDelays.data(), std::min(haasDelays.size(), sizeof gSoundHaasDelays));
        shorts(gSoundVibratoCurve, vibratoCurve, SOUND_VIBRATO_CURVE_ENTRIES);
        floats(gSoundOctavePitchBend, octaveBend, SOUND_PITCH_BEND_ENTRIES);
        std::memset(gSoundDefaultNoteState, 0, sizeof gSoundDefaultNoteState);
        std::memcpy(gSoundDefaultNoteState, defaultNoteState, sizeof defaultNoteState);
        gSoundDefaultNoteState[32] = defaultSurroundIndex;
        shorts(gSoundDefaultCodebook, defaultCodebook, SOUND_DEFAULT_CODEBOOK_ENTRIES);
        for (int i = 0; i < SOUND_MIXER_WORDS; ++i) {
            Be32(gSoundEnvelopeMixerWords + 4 * i, mixerWords[i]);
        }
        floats(gSoundSurroundPanCurve, surroundCurve, SOUND_SURROUND_CURVE_ENTRIES);

        floats(gSoundNoteFrequencies, noteFrequencies, SOUND_NOTE_FREQUENCY_ENTRIES);
        floats(gSoundFinePitchBend, fineBend, SOUND_PITCH_BEND_ENTRIES);
        const auto bytes = [](std::uint8_t* at, std::size_t n, const std::vector<std::uint8_t>& v) {
            std::memset(at, 0, n);
            std::memcpy(at, v.data(), std::min(v.size(), n));
        };
        bytes(gSoundArgumentTypes, sizeof gSoundArgumentTypes, argumentTypes);
        bytes(gSoundShortNoteVelocities, sizeof gSoundShortNoteVelocities, shortNoteVelocities);
        bytes(gSoundShortNoteGates, sizeof gSoundShortNoteGates, shortNoteGates);
        bytes(gSoundInternalScript, sizeof gSoundInternalScript, internalScript);
        std::memset(gSoundDefaultEnvelope, 0, sizeof gSoundDefaultEnvelope);
        for (std::size_t i = 0; i < defaultEnvelope.size() && i < SOUND_DEFAULT_ENVELOPE_BYTES / 4; ++i) {
            Be16(gSoundDefaultEnvelope + 4 * i, static_cast<std::uint16_t>(defaultEnvelope[i].first));
            Be16(gSoundDefaultEnvelope + 4 * i + 2, static_cast<std::uint16_t>(defaultEnvelope[i].second));
        }
    }
    static void WriteFilters(std::uint8_t* table, int kind, int sets) {
        for (int set = 0; set < sets; ++set) {
            for (int i = 0; i < 8; ++i) {
                Be16(table + set * SOUND_FILTER_SET_BYTES + 2 * i,
                     static_cast<std::uint16_t>(FilterValue(kind, set, i)));
            }
        }
    }
    static void WriteProfile(std::uint8_t* p, const SoundProfileRow& row) {
        Be32(p, row.sampleRate);
        p[4] = row.retracesPerTask;
        p[5] = row.noteCount;
        p[6] = row.players;
        p[7] = row.streams;
        p[9] = row.reverbCount;
        Be32(p + 12, row.reverbSettings);
        Be16(p + 16, row.sampleDmaSize1);
        Be16(p + 18, row.sampleDmaSize2);
        Be16(p + 20, row.profileValue);
        for (int i = 0; i < 8; ++i) {
            Be32(p + 24 + 4 * i, row.caches[i]);
        }
    }
};

} // namespace KorvaneTest
