#pragma once

// Where a presented record came from: the source name bytes that romanisation cannot give back.
// Each translation keeps them per port; the process-wide registry keeps them for every record any
// port presented, so that a record the game moves to another converted cartridge gets its names
// back there. The registry has its own lock, taken only inside a Cartlink call (after the
// adapter's lock, never before it).

#include <cstdint>
#include <string>
#include <vector>

struct RecordOrigin {
    std::int32_t kind = 0; // 1 Japanese, 2 Korean; 0 none
    std::vector<std::uint8_t> nickname;
    std::vector<std::uint8_t> otName;
};

// The 30-byte key of a record in its western form: species, trainer id, experience, DVs (data
// bytes 0, 12-16 and 27-28 in the first generation, 0, 6-10 and 21-22 in the second), then the
// 11-byte western nickname and OT name.
std::string port_CartlinkRecordKey(int generation, const std::uint8_t* data, const std::uint8_t* nickname,
                                   const std::uint8_t* otName);

// Stores or replaces the entry; the key is the generation digit followed by the record key.
void port_CartlinkRegisterOrigin(const std::string& key, std::int32_t kind,
                                 std::vector<std::uint8_t> nickname, std::vector<std::uint8_t> otName);
// A copy of the entry; kind 0 with empty names when there is none.
RecordOrigin port_CartlinkLookupOrigin(const std::string& key);
// Empties the registry. The program never does (a record may come back at any time); tests do.
void port_CartlinkClearOrigins();
