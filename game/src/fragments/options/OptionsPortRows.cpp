// The port's option rows through the application's entries, with the one-choice answers of a
// missing entry.

#include "game/fragments/options/OptionsPortRows.h"

#include "game/core/Application.h"

namespace Game::Options {

namespace {

// Forwards the menu's questions and settings to entries of the application's function table,
// giving Ask a fallback answer where one is needed. The fallbacks fit together: a count of 1 goes
// with index 0, so the row still has one valid choice.
const char* const kNoText = nullptr;

} // namespace

std::int32_t TextLanguageCount() {
    return Ask(&GameApplication::Lang_TextLanguageCount, 1);
}

std::int32_t TextLanguageIndex() {
    return Ask(&GameApplication::Lang_TextLanguageIndex, 0);
}

void SetTextLanguage(std::int32_t index) {
    Tell(&GameApplication::Lang_SetTextLanguageIndex, index);
}

const char* TextLanguageLabel() {
    return Ask(&GameApplication::Lang_OptionsLanguageLabel, kNoText);
}

const char* TextLanguageName(std::int32_t index) {
    return Ask(&GameApplication::Lang_OptionsLanguageValue, kNoText, index);
}

std::int32_t AnnouncerCount() {
    return Ask(&GameApplication::Lang_AnnouncerCount, 1);
}

std::int32_t AnnouncerIndex() {
    return Ask(&GameApplication::Lang_AnnouncerIndex, 0);
}

void SetAnnouncer(std::int32_t index) {
    Tell(&GameApplication::Lang_SetAnnouncerIndex, index);
}

const char* AnnouncerName(std::int32_t index) {
    return Ask(&GameApplication::Lang_OptionsAnnouncerValue, kNoText, index);
}

// Asks for both entries because the row has to read the setting and change it. With either one
// absent the count is 1, which leaves the menu nothing to step to and keeps the row on its first
// choice.
std::int32_t SubtitlesChoiceCount() {
    const GameApplication* app = Game_Application();
    return app->Subtitles_IsEnabled != nullptr && app->Subtitles_SetEnabled != nullptr ? 2 : 1;
}

std::int32_t SubtitlesEnabled() {
    return Ask(&GameApplication::Subtitles_IsEnabled, 0);
}

void SetSubtitles(std::int32_t on) {
    Tell(&GameApplication::Subtitles_SetEnabled, on);
}

const char* SubtitlesLabel() {
    return Ask(&GameApplication::Lang_OptionsSubtitlesLabel, kNoText);
}

} // namespace Game::Options
