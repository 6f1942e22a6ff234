/*
 * The constructor installs the game's tables; the destructor zeroes both global records and then
 * clears the tables.
 */
#include "Mg11TableSet.h"

#include "Minigame11Tables.h"

#include "game/fragments/minigame_11/Minigame11.h"

#include <cstring>

namespace KorvaneTest {

Mg11TableSet::Mg11TableSet() {
    InstallMg11Tables();
}

Mg11TableSet::~Mg11TableSet() {
    std::memset(&gCatchWork, 0, sizeof gCatchWork);
    std::memset(&gCatchVars, 0, sizeof gCatchVars);
    ClearMg11Tables();
}

} // namespace KorvaneTest
