#pragma once

// What the driver's start-up shares with the table code.

#include "game/audio/Notes.h"
#include "game/audio/SoundLoad.h"

#include <cstdint>
#include <cstring>

namespace Game::Sound {

inline std::uint16_t ReadBe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

inline std::uint32_t ReadBe32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

inline float ReadBeFloat(const std::uint8_t* p) {
    const std::uint32_t bits = ReadBe32(p);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Whether [p, p + bytes) lies in memory the driver owns: its heap and the external pool. Sound data
// in memory (sample banks, fonts, sequences, caches) lives there; a reference that points elsewhere
// comes from damaged data.
bool InDriverMemory(const void* p, std::uint64_t bytes);
// The bytes from p to the end of the driver memory that holds it; 0 outside.
std::uint64_t DriverMemoryFrom(const void* p);

// The game's default note sample state: its 40 bytes, the 16-bit fields big-endian; it carries no
// pointer.
NoteSampleState DefaultNoteSampleState();

// Once per process: the announcer language patches the big-endian tables, then all three are
// converted to host order in place and their ROM bases added. True for the call that did it.
bool PrepareTablesOnce();
// Whether any of the three tables lists an entry.
bool TablesPresent();
// The font info records from the init pool, one per font of the table.
void BuildFontInfo();
// A block for the entry by its cache policy: 0 permanent, 1 persistent, 2 temporary, 3 and 4
// either; null for other policies and when none can be had.
void* AllocateByPolicy(std::int32_t tableType, std::int32_t real, std::uint32_t size, std::int32_t policy);
// Where the font's two banks are: copies in memory (status 2 unless loading or permanent), else
// loaded when mayLoad allows and their policy does, else their place in the image.
void FontBankLocations(std::int32_t fontId, SampleBankLocation banks[2], bool mayLoad);
void ForgetPreparedTablesForTests();
// The random generator's two words back to their start values.
void ResetRandomForTests();

} // namespace Game::Sound
