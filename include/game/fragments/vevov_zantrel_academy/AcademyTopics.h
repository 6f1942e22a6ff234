#pragma once

/* The resets the library menu calls before it opens a topic's page, so that each opens on its
 * first entry. */

#ifdef __cplusplus
extern "C" {
#endif

void ItemIndex_Reset(void);
void SpeciesSearch_Reset(void);
void MoveIndex_Reset(void);
void TypeChart_Reset(void);
void AcademyDocs_ResetChoice(void);
void AcademyBreed_ResetIndex(void);

#ifdef __cplusplus
}
#endif
