#pragma once

/* The overlays' own code-address tables: each family's callbacks under the console addresses its
 * lifted data gives. Every table is bound again after each overlay slot assignment (the runtime
 * calls Game_BindCodeAddresses through the game's interface), so an overlay's table follows its
 * data as the load left it, and the runtime searches them after its generated table. Game threads
 * only. */

#include "port/runtime/GameTables.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GAME_CODE_TABLES 24

/* The tables, in the order of their families' names. */
extern const CodeAddressTable gGameCodeTables[GAME_CODE_TABLES];
/* Binds every table from the data as it is now; cheap, and the same data gives the same tables. */
void Game_BindCodeAddresses(void);

#ifdef __cplusplus
}
#endif
