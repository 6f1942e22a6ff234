#pragma once

// The game's language-dependent data tables in its lifted images: the alphabetical orders of its
// name lists and the table that turns handheld cartridges' text into the game's characters.

// Rewrites the name-order block from the language image, the translation's names or the US copy.
void Lang_ApplyNameOrders();
// Points the handheld character table at the variant for the current text language (no language
// image loaded).
void Lang_SelectHandheldCharTable();
