#pragma once

// The save editor as the launcher reaches it: the editor's own header once it is built, until then
// the stand-in beside this file.

#if __has_include("port/save_editor/SaveEditor.h")
#include "port/save_editor/SaveEditor.h"
#else
#include "SaveEditorStandIn.h"
#endif
