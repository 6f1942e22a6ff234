// The options screen's port rows: what they ask and tell the application, and the single choice
// that changes nothing when the application has no entry for them.

#include "game/fragments/options/OptionsPortRows.h"

#include "game/core/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the functions in Game::Options against an installed GameApplication and again with none.
// Queries must hand back what the application's lambdas answer, and setters must leave a name and
// an index in gCalls, in call order. The record is global because the lambdas capture nothing, and
// the fixture's destructor empties it and uninstalls the application, so neither test depends on
// which runs first.
std::vector<std::string> gCalls;

GameApplication RecordingApplication() {
    GameApplication app{};
    app.Lang_TextLanguageCount = [] { return 8; };
    app.Lang_TextLanguageIndex = [] { return 3; };
    app.Lang_SetTextLanguageIndex = [](int32_t index) { gCalls.push_back("text " + std::to_string(index)); };
    app.Lang_AnnouncerCount = [] { return 3; };
    app.Lang_AnnouncerIndex = [] { return 2; };
    app.Lang_SetAnnouncerIndex = [](int32_t index) { gCalls.push_back("announcer " + std::to_string(index)); };
    app.Lang_OptionsLanguageLabel = [] { return "LANGUAGE"; };
    // Only one index gets a real name, so a row function that passed on the wrong index would
    // return the question mark instead.
    app.Lang_OptionsLanguageValue = [](int32_t index) { return index == 1 ? "ESPANOL" : "?"; };
    app.Lang_OptionsAnnouncerValue = [](int32_t index) { return index == 2 ? "FRANCAIS" : "?"; };
    app.Lang_OptionsSubtitlesLabel = [] { return "SUBTITLES"; };
    // On, so that the answer differs from the 0 given when no application is installed.
    app.Subtitles_IsEnabled = [] { return 1; };
    app.Subtitles_SetEnabled = [](int32_t on) { gCalls.push_back("subtitles " + std::to_string(on)); };
    return app;
}

class OptionsPortRows : public ::testing::Test {
  protected:
    ~OptionsPortRows() override {
        Game_InstallApplication(nullptr);
        gCalls.clear();
    }
};

TEST_F(OptionsPortRows, TheRowsAskAndTellThePort) {
    const GameApplication app = RecordingApplication();
    Game_InstallApplication(&app);
    using namespace Game::Options;
    EXPECT_EQ(TextLanguageCount(), 8);
    EXPECT_EQ(TextLanguageIndex(), 3);
    EXPECT_STREQ(TextLanguageLabel(), "LANGUAGE");
    EXPECT_STREQ(TextLanguageName(1), "ESPANOL");
    EXPECT_EQ(AnnouncerCount(), 3);
    EXPECT_EQ(AnnouncerIndex(), 2);
    EXPECT_STREQ(AnnouncerName(2), "FRANCAIS");
    EXPECT_STREQ(SubtitlesLabel(), "SUBTITLES");
    // The application has no entry for this count; two choices, off and on, follow from its being
    // there at all.
    EXPECT_EQ(SubtitlesChoiceCount(), 2);
    EXPECT_EQ(SubtitlesEnabled(), 1);
    SetTextLanguage(1);
    SetAnnouncer(0);
    SetSubtitles(0);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"text 1", "announcer 0", "subtitles 0"}));
}

TEST_F(OptionsPortRows, WithoutTheApplicationEachRowOffersOneChoiceAndChangesNothing) {
    using namespace Game::Options;
    // A count of 1 goes with index 0, so the index stays within the count and a row has no other
    // choice to step to.
    EXPECT_EQ(TextLanguageCount(), 1);
    EXPECT_EQ(TextLanguageIndex(), 0);
    EXPECT_EQ(AnnouncerCount(), 1);
    EXPECT_EQ(AnnouncerIndex(), 0);
    EXPECT_EQ(SubtitlesChoiceCount(), 1);
    EXPECT_EQ(SubtitlesEnabled(), 0);
    // Labels and names come back null here, so whoever draws these rows has to allow for that.
    EXPECT_EQ(TextLanguageLabel(), nullptr);
    EXPECT_EQ(TextLanguageName(0), nullptr);
    EXPECT_EQ(AnnouncerName(0), nullptr);
    EXPECT_EQ(SubtitlesLabel(), nullptr);
    // The setters must simply return when there is nobody to tell, even for an index beyond the
    // single choice.
    SetTextLanguage(1);
    SetAnnouncer(1);
    SetSubtitles(1);
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
