#pragma once

// The monster lists of the second-generation handheld saves (the party and the 14 boxes) and the
// 11-byte name fields they and the save's trainer names use. A list holds a count, a species list
// ended by 0xFF (0xFD marks an egg), the records (32 bytes in a box, 48 in the party) and two name
// areas. A monster decodes to an object whose "_raw" keeps its stored bytes (record, trainer name,
// nickname); encoding writes those bytes back while the object still describes them, so an
// unchanged monster comes back byte for byte, and builds the record from the members otherwise.

#include "port/save_codec/Document.h"
#include "port/save_codec/Values.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace velodra_save::zantrel {

struct Gen2ListLayout {
    std::size_t capacity;
    std::size_t recordSize;
    std::size_t recordsOffset;
    std::size_t trainerNamesOffset; // 11 bytes an entry
    std::size_t nicknamesOffset;    // 11 bytes an entry
    std::size_t totalSize;
};

inline constexpr Gen2ListLayout kGen2PartyLayout{6, 48, 8, 296, 362, 428};
inline constexpr Gen2ListLayout kGen2BoxLayout{20, 32, 22, 662, 882, 1102};

inline constexpr std::size_t kGen2NameLength = 11;
inline constexpr std::size_t kGen2BoxRecordSize = 32;
inline constexpr std::size_t kGen2PartyRecordSize = 48;
inline constexpr std::uint8_t kGen2EggMark = 0xFD;
inline constexpr std::uint8_t kGen2ListEnd = 0xFF;

// An 11-byte name field: the text as a string when encoding it gives the field's bytes through its
// terminator again, else {"text", "raw": the 11 bytes in hex}.
velodra_save::Document DecodeGen2Name(const std::uint8_t* field);

// A name value as bytes: a string, or an object's changed "text", in `width` bytes filled with
// 0x50; an object whose "text" is unchanged or absent gives its "raw" as it stands, which must not
// be longer than the 11-byte field ("raw field must be 11 bytes, got N").
Bytes EncodeGen2Name(const velodra_save::Document& value, std::size_t width);

// The list's monsters; an empty array when its count is above the capacity. Never fails on the
// bytes; fewer bytes than the layout's total size are a caller's fault (std::invalid_argument), as
// for the encoder.
velodra_save::Document DecodeGen2MonList(const Gen2ListLayout& layout, std::span<const std::uint8_t> list);

// One monster: a record of 48 bytes in the party form, else 32, and its two 11-byte names.
velodra_save::Document DecodeGen2Mon(const std::uint8_t* record, bool partyForm,
                                     const std::uint8_t* trainerName, const std::uint8_t* nickname, bool egg);

// Writes the monsters (an array) into the list: count, species list, records and names, each name
// through its terminator. Bytes behind the names, the 0xFF and the last entry stay as they were.
// Fails with "at most N Zantrel", "unknown species", the text and raw-text errors and a FieldError
// for a missing member or one of the wrong kind; the list is not changed then.
void EncodeGen2MonList(const Gen2ListLayout& layout, std::span<std::uint8_t> list,
                       const velodra_save::Document& monsters);

// The "dvs" member `key` as a record stores it: 0..15, 0 where it is absent or no number.
int Gen2DvOf(const velodra_save::Document& dvs, const std::string& key);

} // namespace velodra_save::zantrel
