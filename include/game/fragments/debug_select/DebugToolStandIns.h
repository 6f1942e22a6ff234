#pragma once

/* The registry entries of the debug tools this build does not have yet: each answers 0 at once and
 * leaves a notice for the debug select (DebugTool_ReportUnavailable). A tool that is built
 * replaces its line here with an entry of its own folder. */

#include "port/runtime/GameTables.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const FragmentRegistryEntry gCartMonEditorFragment;     /* fragment77, item 3 */
extern const FragmentRegistryEntry gSramEditorFragment;        /* fragment78, item 4 */
extern const FragmentRegistryEntry gAcademyEditorFragment;     /* fragment75, item 5 */
extern const FragmentRegistryEntry gAiEditorFragment;          /* fragment76, item 6 */
extern const FragmentRegistryEntry gRegisteredEditorFragment;  /* fragment9, item 11 */
extern const FragmentRegistryEntry gBattleRecordEditorFragment; /* fragment84, item 12 */
extern const FragmentRegistryEntry gClockEditorFragment;       /* fragment41, item 15 */

#ifdef __cplusplus
}
#endif
