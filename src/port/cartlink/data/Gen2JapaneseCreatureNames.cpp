// The Japanese species names of the second-generation handheld games (5 bytes each in the Japanese
// handheld character set, padded with 0x50), by species number minus 1. They are those games' own
// data and are not part of this program; every row is empty here, which the translation reads as
// a species without a known name. Whoever has them fills the rows in place.

#include "port/cartlink/Gen2Translation.h"

const std::array<Gen2JapaneseSpeciesName, kGen2SpeciesNameRows> kGen2JapaneseSpeciesNameRows{};
