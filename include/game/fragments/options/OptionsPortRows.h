#pragma once

// The options screen's rows that are the port's settings (text language, announcer language,
// subtitles), reached through the application's entries. Without an entry its row offers one
// choice, shows no text and changes nothing.

#include <cstdint>

namespace Game::Options {

std::int32_t TextLanguageCount();
std::int32_t TextLanguageIndex();
void SetTextLanguage(std::int32_t index);
const char* TextLanguageLabel();
const char* TextLanguageName(std::int32_t index);
std::int32_t AnnouncerCount();
std::int32_t AnnouncerIndex();
void SetAnnouncer(std::int32_t index);
const char* AnnouncerName(std::int32_t index);
// 2 (on, off) with the port's subtitles, else 1.
std::int32_t SubtitlesChoiceCount();
std::int32_t SubtitlesEnabled();
void SetSubtitles(std::int32_t on);
const char* SubtitlesLabel();

} // namespace Game::Options
