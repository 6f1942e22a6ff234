#pragma once

#include "port/save_codec/Document.h"

namespace velodra_save {

// Checks and completes a second-generation monster edited in the editor's monster dialog. The form
// needs "species" (a name or 1..251; else "choose a species") and "level" (limited to 1..100); the
// rest defaults: DVs of 15, stat experience of 0, no moves, "AURIX" as trainer, the species name
// for an empty nickname. The result is {"mon": the 16 members of a monster object with "_info"
// {"stats"} beside them, "warnings": texts}; the list encoder builds the record from "mon". A
// nickname that does not fit 11 bytes or a trainer name that does not fit 8 fails with the text
// encoder's message.
velodra_save::Document ValidateGen2MonEdit(const velodra_save::Document& form);

} // namespace velodra_save
