#pragma once

// What the asset set shares with the messages and the bitmap font, which keep state of their own
// around it.

#include "game/core/AssetArchive.h"

namespace Game {

// A new set's messages archive finds groups 0 and 65 in the resident copies.
void BindResidentMessages(AssetArchive* messages);
// Whether the table is one of the resident copies, which are never freed.
bool IsResidentMessageTable(const void* table);
// No font selected, spacing 0.
void ResetBitmapFontSelection();

// Tests only.
void ForgetResidentMessages();

} // namespace Game
