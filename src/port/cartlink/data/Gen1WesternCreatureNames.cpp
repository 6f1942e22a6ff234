// The western species names of the first-generation handheld games (10 bytes each in the western
// handheld character set, padded with 0x50), by internal species number minus 1. They are those
// games' own data and are not part of this program; every row is empty here, which the
// translation reads as a species without a known name. Whoever has them fills the rows in place.

#include "port/cartlink/Gen1Translation.h"

const std::array<Gen1WesternSpeciesName, kGen1SpeciesNameRows> kGen1WesternSpeciesNameRows{};
