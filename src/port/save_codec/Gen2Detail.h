#pragma once

// What the second-generation codec's files share: the lenient number reads of monster objects and
// the stat formula over plain numbers.

#include "port/save_codec/Document.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace velodra_save::zantrel {

// The members of a "stat_exp" object in record order, and of a "dvs" object.
inline constexpr std::array<const char*, 5> kStatExpKeys = {"hp", "atk", "def", "spd", "spc"};
inline constexpr std::array<const char*, 4> kDvKeys = {"atk", "def", "spd", "spc"};

// ToInt, with 0 where the value is no number.
std::int64_t IntOrZero(const velodra_save::Document& value);

// The member's ToInt (0 where it is no number), or the fallback when the object lacks it. A value
// that is no object is refused ("must be an object, not ...").
std::int64_t IntMember(const velodra_save::Document& object, const char* key, std::int64_t fallback);

// IntMember limited to lo..hi.
std::int64_t ClampedMember(const velodra_save::Document& object, const char* key, std::int64_t fallback,
                           std::int64_t lo, std::int64_t hi);

// The "moves" of a monster form as the editor's builders take them: null elements (empty slots)
// skipped, each other element's required "move" read with Gen2MoveOf, unknown ones skipped, the first four
// kept with their "pp_up" limited to 0..3 and full PP, padded with null to four.
velodra_save::Document Gen2EditMoves(const velodra_save::Document& form);

// The editor's builders warn with this when no slot holds a move.
inline constexpr const char* kNoMovesWarning = "a Zantrel without moves cannot battle";

// Fails with the text encoder's message unless the name's text fits `bytes` bytes.
void CheckNameFits(const velodra_save::Document& name, std::size_t bytes);

// Gen2Stats over determinant values (atk, def, spd, spc) and stat experience (hp, atk, def, spd,
// spc) already read.
std::array<std::int64_t, 6> Gen2StatsOf(int species, std::int64_t level,
                                        const std::array<std::int64_t, 4>& dvs,
                                        const std::array<std::int64_t, 5>& statExp);

} // namespace velodra_save::zantrel
