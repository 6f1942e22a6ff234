#pragma once

// What the library's files share: its cues and its text go through one place each, so that a test
// can hear and read them, and each file's per-run state can be forgotten for tests.

#include <cstdint>

namespace Game::UiLib {

void PlayCue(std::int32_t cue);

// The text calls (the game's text unless a test replaced them).
void TextBegin();
void TextEnd();
void TextFont(std::int32_t font, std::int32_t spacing);
void TextColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
void TextLineHeight(std::int32_t pixels);
void TextPrint(std::int32_t x, std::int32_t y, std::int32_t align, const char* text);
std::int32_t TextMeasure(std::int32_t font, std::int32_t spacing, const char* text);
// The message, or the empty text when there is none.
const char* MessageText(std::int32_t group, std::int32_t index);

// The library's own per-run state, forgotten for tests.
void ResetWindowMotionForTests();
void ResetCaptureForTests();
void ResetDataForTests();
void ResetTextForTests();
void ResetCellColorsForTests();
void ResetPulseForTests();
void ResetPanelDataForTests();
void ResetItemDataForTests();
void ResetEntryDataForTests();

} // namespace Game::UiLib
