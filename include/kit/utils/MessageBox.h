#pragma once

namespace Kit {

// Shows an error box with no parent window and returns once it is closed.
using MessageBoxFunction = void (*)(const char* title, const char* text);

// Replaces how the kit shows its error boxes; empty restores the default, SDL's error box. Replace
// it wherever nobody may be there to close a box: unattended runs and tests.
void SetMessageBoxFunction(MessageBoxFunction function);

// Shows the box through the current function. Reads only an atomic pointer itself, so the crash
// handler may call it while it reports a fault.
void ShowErrorMessageBox(const char* title, const char* text);

} // namespace Kit
