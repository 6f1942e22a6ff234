#pragma once

// The 55-byte first-generation monster record, wherever the saves hold one: the handheld games'
// 33-byte box form (species index, HP, level, status, types, catch rate, four moves, trainer id,
// experience, stat experience, determinant values, PP) followed by the nickname and the original
// trainer's name, 11 bytes each in the Lumetta set. Multi-byte numbers are big-endian.
//
// It decodes to {"species" (a name) or "species_index", "hp", "level", "status", "type1", "type2",
// "catch_rate", "moves" (four entries, null or {"move", "pp", "pp_up"}), "ot_id", "exp", "stat_exp",
// "dvs", "nickname", "ot_name"}, and, with "species", "_info" with the values derived for display
// ("dex", "hp_dv", "stats", "types", "level_from_exp"), which encoding ignores. Every record decodes
// and encodes back to the same bytes.

#include "port/save_codec/Codec.h"
#include "port/save_codec/Document.h"

#include <cstddef>
#include <cstdint>

namespace velodra_save::zantrel {

inline constexpr std::size_t kMonRecordSize = 55;

class MonCodec final : public Codec {
  public:
    // The program's one monster record codec, made on first use and never destroyed.
    static const MonCodec& Instance();

    velodra_save::Document Decode(const std::uint8_t* at) const override;
    // Absent members take their defaults (level 1, moves none, a move's PP its maximum, names empty);
    // "species" is required unless "species_index" is given. Values that do not fit fail with
    // "int too big to convert" (16- and 24-bit numbers, DVs above 15) or "byte must be in
    // range(0, 256)", and names with the text codec's errors.
    Bytes Encode(const velodra_save::Document& value) const override;

  private:
    MonCodec() : Codec(kMonRecordSize) {}
};

// A shared pointer to the one MonCodec, for layouts; every call returns a copy of the same pointer,
// and releasing the copies never destroys the codec.
CodecPtr MonPtr();

} // namespace velodra_save::zantrel
