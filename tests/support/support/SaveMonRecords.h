#pragma once

// First-generation monster records (55 bytes) as tests and fuzz seeds build them: the telling shapes
// a decoder meets. Header-only.

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {

struct SaveMonRecord {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// A record of every member's kind: internal index 153, HP 42, level 7, status 8, types 22 and 3,
// catch rate 45; moves 1 (35 PP), 50 (3 raises, 10 PP), an empty slot and the unnamed move 200
// (5 PP); trainer id 0xBEEF, 258 experience, stat experience 1, 256, 65535, 0 and 0x1234, DVs
// 10/5/3/12; nickname "ABC", trainer name the player's name.
inline std::vector<std::uint8_t> TellingMonRecord() {
    std::vector<std::uint8_t> record = {
        0x99, 0x00, 0x2A, 0x07, 0x08, 0x16, 0x03, 0x2D,                   // index .. catch rate
        0x01, 0x32, 0x00, 0xC8,                                           // moves
        0xBE, 0xEF, 0x00, 0x01, 0x02,                                     // trainer id, experience
        0x00, 0x01, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x12, 0x34,       // stat experience
        0xA5, 0x3C,                                                       // DVs
        0x23, 0xCA, 0x00, 0x05,                                           // PP
        0x80, 0x81, 0x82, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // nickname
        0x5D, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // trainer name
    };
    return record;
}

inline std::vector<SaveMonRecord> SaveMonRecordCases() {
    std::vector<std::uint8_t> unknownIndex(55, 0);
    unknownIndex[0] = 0xFF;
    unknownIndex[8] = 0x01;
    return {
        {"telling", TellingMonRecord()},
        {"zeros", std::vector<std::uint8_t>(55, 0)},
        {"all-ff", std::vector<std::uint8_t>(55, 0xFF)},
        {"unknown-index", unknownIndex},
    };
}

} // namespace KorvaneTest
