#pragma once

/* The game's save banks in flash and their records, as the game flow uses them. */

#include "game/RecordStreams.h"
#include "game/SaveBanks.h"
#include "game/SaveEntries.h"
#include "game/SaveProgress.h"
#include "game/SaveRecords.h"
#include "game/SaveTeams.h"

/* The bank of the options, the progress record and the continue record. */
#define SAVE_BANK_OPTIONS 3
