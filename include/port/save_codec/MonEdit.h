#pragma once

// The checks of a monster edited in the editor's monster dialog. Each rebuilds the monster the way
// its save stores it and returns {"mon": the stored record decoded again, "warnings": texts}.

#include "port/save_codec/Document.h"

namespace velodra_save {

// A first-generation monster (the 55-byte record of the handheld saves). "level" must be 1..100
// ("level must be 1..100"), set "dvs" 0..15 ("DVs must be 0..15", tested first) and set
// "stat_exp" 0..65535 ("stat experience must be 0..65535"); unset they are 15 and 0. Moves whose
// "move" is unset are dropped and a set "pp_up" is limited to 0..3; "ot_name" defaults to "VELODRA"
// and "ot_id" to 0. The warnings are those CheckMon finds in the stored record.
velodra_save::Document ValidateMonEdit(const velodra_save::Document& mon);

// A monster of the game's flash save (the 60-byte entry of teams and boxes), from the same form as
// the second-generation dialog: "species" and the moves 1..251 ("choose a species"), "level" 2..100
// ("level must be 2..100": the game derives a stored monster's level from its experience, never
// below 2), DVs and stat experience as ValidateMonEdit checks them, "item", "happiness" (70,
// limited to 0..255), "ot_id" (limited to 0..65535), and "egg", "zantrus", "caught" and
// "own_trainer" kept. The experience is the level's; names must fit 10 characters. The one warning
// is "a Zantrel without moves cannot battle".
velodra_save::Document ValidateFlashMonEdit(const velodra_save::Document& form);

} // namespace velodra_save
