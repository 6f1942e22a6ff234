#pragma once

/* The hook through which code outside the kit (the game's C code among it) adds text to a crash
 * report. It gets the report's text and a pointer to its length, may append at that length and
 * must advance the length, staying below 32,767 characters. */

#include <stdint.h>

typedef void (*CrashHandlerCallback)(char* buffer, uint64_t* length);
