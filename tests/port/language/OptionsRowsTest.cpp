/*
 * Drives the language, subtitles and announcer rows of the options screen through their index,
 * label and value functions. Each test starts in English with small translation tables and a
 * reload hook that only counts, so a change of language shows as a new index, a saved setting and
 * one more reload. Expected labels are encoded the same way as the real ones, and some checks
 * compare pointers, because callers may hold on to a label. A loaded Japanese image replaces the
 * choices with a single one.
 */
#include "port/language/OptionsRows.h"
#include "port/language/PortText.h"
#include "port/language/Translation.h"

#include "AnnouncerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// Lives outside the fixture because the hook is a plain function without an object to reach. The
// constructor sets it back to zero for each test.
int sReloads = 0;
void Reload() {
    ++sReloads;
}

class OptionsRows : public AnnouncerTest {
  protected:
    // The US text image and the tables must be in place before a test selects a language, as a
    // translation builds on both.
    OptionsRows() {
        sReloads = 0;
        Port::SetMessageReloadForTests(Reload);
        UsTextImage us;
        us.Table(7, {"Hello"});
        us.Install();
        WriteTable("en.csv", "id,md5,es,fr,de,it,pt,jp,ko,note\nT007_000,,Hola,Salut,Hallo,Ciao,Ola,Konnichiwa,Annyeong,\n");
        // The native names fill only the en column, yet they must show in every language, so an
        // empty cell falls back to en.
        WriteTable("port.csv", "id,en,es,fr\n"
                               "OPTIONS_TEXT_LANGUAGE,Language,Idioma,Langue\n"
                               "OPTIONS_TEXT_SUBTITLES,Subtitles,Subt\xC3\xADtulos,Sous-titres\n"
                               "LANGUAGE_NATIVE_EN,English,,\n"
                               "LANGUAGE_NATIVE_ES,Espa\xC3\xB1ol,,\n"
                               "LANGUAGE_NATIVE_FR,Fran\xC3\xA7" "ais,,\n");
    }
    // Removes the hook so that later tests do not count reloads here.
    ~OptionsRows() override { Port::SetMessageReloadForTests(nullptr); }

    // Turns readable text into the bytes the game draws, the form in which the labels are
    // returned.
    static std::string Game(const std::string& utf8) { return Lang_EncodeText(utf8, false, false); }
};

TEST_F(OptionsRows, TheTextLanguageRowCyclesThroughEveryLanguageAndSavesEachStep) {
    const std::vector<std::string> all{"en", "es", "fr", "de", "it", "pt", "jp", "ko"};
    EXPECT_EQ(Lang_TextLanguageChoices(), all);
    ASSERT_EQ(Lang_TextLanguageCount(), 8);
    EXPECT_EQ(Lang_TextLanguageIndex(), 0);
    testing::internal::CaptureStderr();
    for (int step = 1; step <= 8; ++step) {
        // Steps 1 to 7 select indexes 1 to 7, and step 8 wraps to 0, back to English.
        const int next = step % 8;
        Lang_SetTextLanguageIndex(next);
        ASSERT_EQ(Lang_TextLanguageIndex(), next) << step;
        EXPECT_EQ(Lang_GetTextLanguage(), all[static_cast<size_t>(next)]);
        EXPECT_EQ(sReloads, step) << "the game's loaded texts change at once";
        // English is saved as an empty string, not as en. The default "unset" would show that
        // nothing was saved.
        EXPECT_EQ(CVarGetString("gPort.TextLanguage", "unset"), next == 0 ? std::string() : all[static_cast<size_t>(next)]);
    }
    testing::internal::GetCapturedStderr();
    // The current language, and indexes outside the choices, change nothing.
    Lang_SetTextLanguageIndex(0);
    Lang_SetTextLanguageIndex(8);
    Lang_SetTextLanguageIndex(-1);
    EXPECT_EQ(sReloads, 8);
}

TEST_F(OptionsRows, ATranslationThatFailsLeavesEverythingAsItWas) {
    // Takes away the US image the constructor installed, so the Spanish translation has nothing to
    // build on. The failure must come before the index, the setting or the reload is touched.
    Port::SetRomImageForTests({});
    testing::internal::CaptureStderr();
    Lang_SetTextLanguageIndex(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[language] es: the US text archive was not found\n");
    EXPECT_EQ(Lang_TextLanguageIndex(), 0);
    EXPECT_EQ(sReloads, 0);
    EXPECT_STREQ(CVarGetString("gPort.TextLanguage", "unset"), "unset");
}

TEST_F(OptionsRows, LabelsAreCapitalsInTheGamesCharactersAndStayValid) {
    // ñ becomes Ñ, but ÿ stays, as its capital U+0178 is outside Latin-1, and ÷ stays because it
    // is no letter.
    EXPECT_EQ(Lang_ToOptionsText("espa\xC3\xB1ol \xC3\xBF\xC3\xB7 x"), Game("ESPA\xC3\x91OL \xC3\xBF\xC3\xB7 X"));
    const char* english = Lang_OptionsLanguageLabel();
    EXPECT_EQ(english, Game("LANGUAGE"));
    // Both sides are const char*, so this compares addresses, while the check above compares text.
    EXPECT_EQ(Lang_OptionsLanguageLabel(), english) << "not rebuilt while the text is the same";
    EXPECT_EQ(Lang_OptionsSubtitlesLabel(), Game("SUBTITLES"));
    EXPECT_EQ(Lang_OptionsLanguageValue(1), Game("ESPA\xC3\x91OL"));
    // An index outside the choices gives an empty string, never null, so a caller can draw it
    // unchecked.
    EXPECT_STREQ(Lang_OptionsLanguageValue(8), "");
    EXPECT_STREQ(Lang_OptionsLanguageValue(-1), "");

    testing::internal::CaptureStderr();
    Lang_SetTextLanguageIndex(1);
    testing::internal::GetCapturedStderr();
    const char* spanish = Lang_OptionsLanguageLabel();
    EXPECT_EQ(spanish, Game("IDIOMA"));
    EXPECT_EQ(Lang_OptionsSubtitlesLabel(), Game("SUBT\xC3\x8DTULOS"));
    // An overlay that measured the English label before the change still reads it.
    EXPECT_EQ(std::string(english), Game("LANGUAGE"));
}

TEST_F(OptionsRows, TheAnnouncerRowNamesEveryAnnouncerInItsOwnLanguage) {
    // With no images offered, the built-in English announcer is still there as index 0.
    Offer({});
    EXPECT_EQ(Lang_AnnouncerCount(), 1);
    EXPECT_EQ(Lang_OptionsAnnouncerValue(0), Game("ENGLISH"));
    EXPECT_STREQ(Lang_OptionsAnnouncerValue(1), "");

    const std::string spanish = Image("es", AnnouncerImage{});
    Offer({{"es", spanish}});
    EXPECT_EQ(Lang_AnnouncerCount(), 2);
    // Offering an image only adds a choice. The index moves once the image is loaded.
    EXPECT_EQ(Lang_AnnouncerIndex(), 0);
    EXPECT_EQ(Lang_OptionsAnnouncerValue(1), Game("ESPA\xC3\x91OL"));
    ASSERT_EQ(Load("es"), "");
    EXPECT_EQ(Lang_AnnouncerIndex(), 1);
}

TEST_F(OptionsRows, TheJapaneseImageHasItsOwnWordsAndPlainAsciiNames) {
    const std::string path = (mHome / "jp.z64").string();
    // The content is mere filler: the digest registered below is what makes it the Japanese image.
    mHome.Write("jp.z64", std::string(4096, '\x5A'));
    mDigests["jp"] = Port_Sha1File(path);
    Port::SetLanguageRomDigestsForTests(mDigests);
    ASSERT_EQ(Lang_LoadLanguageRom(path), "");
    ASSERT_TRUE(Lang_RomHasOwnCharset());

    // The other languages drop out of the choices while this image is loaded, so index 0 now means
    // jp, not English.
    EXPECT_EQ(Lang_TextLanguageChoices(), std::vector<std::string>{"jp"});
    EXPECT_STREQ(Lang_OptionsLanguageLabel(), "\xA4\xB2\xA4\xF3\xA4\xB4");
    EXPECT_STREQ(Lang_OptionsLanguageValue(0), "\xA4\xCB\xA4\xDB\xA4\xF3\xA4\xB4");
    EXPECT_STREQ(Lang_OptionsLanguageValue(1), "");
    EXPECT_EQ(Lang_OptionsSubtitlesLabel(), Game("SUBTITLES")) << "in English";
    Lang_SetTextLanguageIndex(0);
    EXPECT_EQ(sReloads, 0) << "the row cannot change";

    // English keeps index 0, so the offered images are numbered from 1 in this order.
    Offer({{"es", "es.z64"}, {"fr", "fr.z64"}, {"jp", "jp.z64"}});
    EXPECT_EQ(Lang_OptionsAnnouncerValue(1), Game("ESPANOL"));
    EXPECT_EQ(Lang_OptionsAnnouncerValue(2), Game("FRANEAIS"));
    EXPECT_STREQ(Lang_OptionsAnnouncerValue(3), "\xA4\xCB\xA4\xDB\xA4\xF3\xA4\xB4");
}

} // namespace
} // namespace KorvaneTest
