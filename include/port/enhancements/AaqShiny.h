#pragma once

/* Shiny creatures recoloured after the shiny palettes of a second-generation handheld edition's
 * ROM that the user supplies (PORT_AAQ_SHINY_ROM, else PORT_LUMO_ROM, PORT_LUMO_ROM2..4). */

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* PORT_AAQ_SHINY when set and not empty, else gEnhancements.AaqShinyColors (default off). */
bool AaqShiny_IsEnabled(void);
void AaqShiny_SetEnabled(int32_t on);
/* species << 16 | 0x8047 for a species whose handheld shiny palette differs, else the default. */
int32_t AaqShiny_GetPaletteTag(int32_t speciesIndex, int32_t paletteId);
/* The species of a tagged value, else 0. */
int32_t AaqShiny_TagToSpecies(uint32_t word);
uint16_t AaqShiny_RecolorRgba5551(uint16_t colour, int32_t species);
uint32_t AaqShiny_RecolorRgba8888(uint32_t colour, int32_t species);

#ifdef __cplusplus
}

namespace Port::Enhancements {
/* Forgets the loaded palettes so that the next request loads them again (tests only). */
void ResetAaqShinyForTests();
} // namespace Port::Enhancements
#endif
