#pragma once

/* The game's side of the Cartlink: the handheld's character set. Handheld strings end at 0x50. */

#include "game/HandheldText.h"
