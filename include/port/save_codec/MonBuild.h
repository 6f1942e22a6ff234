#pragma once

// A first-generation monster completed from the few values a person chose in the editor, and the
// problems of a monster object, for the monster edit of the flash save.

#include "port/save_codec/Document.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velodra_save {

// The truth value of a JSON value: false for null, false, zero and empty texts, arrays and objects.
bool Truthy(const velodra_save::Document& value);

namespace zantrel {

// A whole monster object in the record's JSON form, at full HP: the species' types, catch rate and
// the experience of its level; the first four of `moves` (the species' starting moves when null),
// each with its base PP; DVs 15 and stat experience 0 unless given; the species' name as nickname
// when `nickname` is null. Fails with "'NoneType' object is not subscriptable" for a species outside
// 1..151 and "list index out of range" for a move outside 0..165; the level is not checked here.
velodra_save::Document BuildMon(const velodra_save::Document& species, std::int32_t level,
                                const velodra_save::Document& moves, const velodra_save::Document& nickname,
                                const velodra_save::Document& otName, std::int32_t otId,
                                const velodra_save::Document& dvs, const velodra_save::Document& statExp);

// The problems of a monster object, in the order found: "invalid species index" (alone), "level N
// outside 1..100", "current HP H above max HP M", "invalid move …" and "no moves". Values it cannot
// read fail as the lookups and the stat formula fail, or with a FieldError for a missing member or
// one of the wrong kind.
std::vector<std::string> CheckMon(const velodra_save::Document& mon);

} // namespace zantrel
} // namespace velodra_save
