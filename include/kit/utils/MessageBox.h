#pragma once

#include <cstddef>

namespace Kit {

// The widest line a box is given, in characters: the system's boxes do not wrap their text, and a
// line much wider than this runs off a 1280-pixel screen.
inline constexpr std::size_t kMessageBoxLineWidth = 96;

// Copies text into out (outSize bytes, at least 1), a line break in place of the last space before
// each line would pass width; a word longer than width (a path) keeps a line of its own, whole.
// Text that does not fit out is copied as far as it fits. Writes only into out, so the crash
// handler's box may call it. Returns out.
char* BreakMessageBoxLines(const char* text, char* out, std::size_t outSize,
                           std::size_t width = kMessageBoxLineWidth);

// Shows an error box with no parent window and returns once it is closed.
using MessageBoxFunction = void (*)(const char* title, const char* text);

// Replaces how the kit shows its error boxes; empty restores the default, SDL's error box. Replace
// it wherever nobody may be there to close a box: unattended runs and tests.
void SetMessageBoxFunction(MessageBoxFunction function);

// Shows the box through the current function. Reads only an atomic pointer itself, so the crash
// handler may call it while it reports a fault.
void ShowErrorMessageBox(const char* title, const char* text);

// Shows a warning box with two buttons and no parent window and returns once one is chosen: 0 for
// the first button (also Escape), 1 for the second (also Return), -1 when no box could be shown or
// it was closed without a choice.
using ChoiceBoxFunction = int (*)(const char* title, const char* text, const char* escapeButton,
                                  const char* returnButton);

// The twin of SetMessageBoxFunction for the two-button box; empty restores SDL's.
void SetChoiceBoxFunction(ChoiceBoxFunction function);

int ShowChoiceMessageBox(const char* title, const char* text, const char* escapeButton,
                         const char* returnButton);

} // namespace Kit
