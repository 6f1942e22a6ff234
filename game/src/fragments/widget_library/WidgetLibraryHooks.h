#pragma once

// What the library's files share: its text goes through one table, so that a test can read it, and
// the scissor it sets is remembered in one place.

#include "game/fragments/widget_library/WidgetLibrary.h"

namespace Game::WidgetLib {

const WidgetLibTextCalls& Text();
// The current viewport.
const UiRect& Viewport();
// Emits the scissor and remembers it as the library's.
void SetScissor(const UiRect& rect);
// The drawing's per-run state forgotten for tests.
void ResetDrawingForTests();

} // namespace Game::WidgetLib
