#pragma once

// The 60-byte monster entry of the game's flash save (team slots, boxes, the continue record and
// the named teams): bytes 0..35 of the game's in-memory monster (species through the caught data),
// the nickname (12 bytes) and the trainer's name (11 bytes) in the Lumetta set, and a spare byte.
// Multi-byte numbers are little-endian, except the caught data, which keeps the handheld games'
// big-endian word.
//
// It decodes to {"species" (a name, or the number where it has none), "item", "moves" (four entries,
// null or {"move", "pp", "pp_up"}), "ot_id", "exp", "stat_exp", "dvs", "happiness", "level",
// "egg", "own_trainer", "zantrus", "caught", "nickname", "ot_name"}; "_flag_bits" holds the other
// bits of the flags byte and "_raw_001F", "_raw_0023", "_raw_003B" the three unused bytes when they
// are not zero. "_info" shows what the game derives when it loads the entry ("level_from_exp",
// "hp_dv", "stats", "types"); encoding ignores it. Every entry decodes and encodes back to the
// same bytes.

#include "port/save_codec/Codec.h"
#include "port/save_codec/Document.h"

#include <cstddef>
#include <cstdint>

namespace velodra_save::zantrel {

inline constexpr std::size_t kSaveMonEntrySize = 60;

class SaveMonEntry final : public Codec {
  public:
    // The program's one entry codec, made on first use and never destroyed.
    static const SaveMonEntry& Instance();

    velodra_save::Document Decode(const std::uint8_t* at) const override;
    // "species" is required (a number 0..255 or a species name); the other members default to 0,
    // no moves and empty names, a move's "pp" to its maximum and "level" to the level the
    // experience gives. Values that do not fit fail with "argument out of range" (whole bytes and
    // words), "int too big to convert" (PP, PP raises, DVs), "unknown species" or "unknown move"
    // (names), and the text codec's errors.
    Bytes Encode(const velodra_save::Document& value) const override;

  private:
    SaveMonEntry() : Codec(kSaveMonEntrySize) {}
};

// A shared pointer to the one entry codec, for layouts; releasing it never destroys the codec.
CodecPtr SaveMonEntryPtr();

// The level the game gives an amount of experience when it loads an entry: the highest level
// 2..100 whose experience on the species' growth curve is reached (2 when none is).
int SaveMonLevelFromExp(int species, std::int64_t exp);

} // namespace velodra_save::zantrel
