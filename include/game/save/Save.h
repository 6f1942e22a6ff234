#pragma once

/* The game's save banks in flash and their records, as the game flow uses them. */

#include "game/save/RecordStreams.h"
#include "game/save/SaveBanks.h"
#include "game/save/SaveEntries.h"
#include "game/save/SaveProgress.h"
#include "game/save/SaveRecords.h"
#include "game/save/SaveTeams.h"

/* The bank of the options, the progress record and the continue record. */
#define SAVE_BANK_OPTIONS 3
