// The launcher's font set, the widgets' position rule, the text block, the file-name and save-line
// texts, renderer stepping, the language button and menu, and the open-file dialog's one request
// with its answer coming from another thread.

#include "LauncherHarness.h"

#include "kit/utils/MessageBox.h"
#include "port/language/Language.h"
#include "port/language/PortText.h"
#include "support/TempDir.h"

#include <imgui_internal.h>

#include <gtest/gtest.h>
#include <SDL3/SDL.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <cfloat>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::LauncherFixture;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// The scales of the launcher's font set, in ascending order. The font set test below compares them
// entry by entry, so a change to the set has to be made here too.
const std::vector<float> kScales = {0.625f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f};

// The wanted size is 1.05 times the pixels asked for, and a button font is 16 times its scale.
// 15.2 gives 15.96, just short of the 16 at scale 1.0, so 0.75 is taken; 15.3 gives 16.07 and
// reaches it. The margin lets a font slightly larger than the request still count as fitting.
TEST(LauncherFontChoice, AWantedPixelSizeTakesTheLargestButtonFontNotAboveIt) {
    const struct {
        float pixels;
        float scale;
    } cases[] = {
        {12.0f, 0.75f}, // 12.6 wanted: 16 x 0.75 = 12 fits, 16 x 1.0 does not
        {9.0f, 0.625f}, // below the smallest entry, which it still gets
        {100.0f, 3.0f}, // beyond the largest
        {15.2f, 0.75f}, // 15.96 wanted
        {15.3f, 1.0f},  // 16.07 wanted
        {28.6f, 1.5f},  // 30.03 wanted
        {30.5f, 2.0f},  // 32.03 wanted
    };
    for (const auto& c : cases) {
        const int chosen = L::FontEntryForPixelSize(kScales, c.pixels);
        // Ends the test before a -1 is cast to an unsigned index.
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(kScales[static_cast<std::size_t>(chosen)], c.scale) << c.pixels << " pixels";
    }
    EXPECT_EQ(L::FontEntryForPixelSize({}, 12.0f), -1);
}

TEST(LauncherFontChoice, TheSystemLanguageComesFromPortLocaleOncePerProcess) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {{"ko_KR.UTF-8", "ko"}, {"pt-BR", "pt"}, {"nl_NL", ""}, {"ja_JP", "jp"}};
    for (const auto& c : cases) {
        // Drops the language remembered from the round before; without this every locale after the
        // first would give the first one's answer.
        L::ResetFontsForTests();
        ScopedEnv locale("PORT_LOCALE", c.locale);
        // The answer is the launcher's own code, not always the one in the locale: ja becomes
        // "jp". A language it does not have gives an empty string, and both "_" and "-" may follow
        // the language.
        EXPECT_EQ(L::SystemLanguage(), c.language) << c.locale;
    }
    L::ResetFontsForTests();
    {
        // The inner scope ends this locale before the next is set, so the second call runs under a
        // different locale and still answers "de".
        ScopedEnv locale("PORT_LOCALE", "de_DE");
        EXPECT_EQ(L::SystemLanguage(), "de");
    }
    ScopedEnv other("PORT_LOCALE", "fr_FR");
    EXPECT_EQ(L::SystemLanguage(), "de") << "kept for the process";
    // Forgets "de", so that tests run later in this process read the locale for themselves.
    L::ResetFontsForTests();
}

TEST(LauncherTexts, FileNamesSaveLinesAndRendererSteps) {
    EXPECT_EQ(L::FileNameOrDash(""), "-");
    EXPECT_EQ(L::FileNameOrDash("/roms/game.z64"), "game.z64");
    // A path that ends in a slash has an empty file name. The dash is for an empty path only.
    EXPECT_EQ(L::FileNameOrDash("/roms/"), "");

    // "Save: " is 6 characters; the cut counts characters, and never splits a multi-byte one.
    const std::string e = "\xC3\xA9";
    // 25 characters in 50 bytes: a cut that counted bytes would shorten this name too early.
    std::string accented;
    for (int i = 0; i < 25; ++i) {
        accented += e;
    }
    std::string first21;
    for (int i = 0; i < 21; ++i) {
        first21 += e;
    }
    // The whole line may have 30 characters: 6 for "Save: " and 24 for the name. A name of 25 is
    // cut to 21, and with the three dots the line is 30 long again. The fourth path has 24
    // characters in 25 bytes and so is not cut.
    const struct {
        std::string path;
        std::string line;
    } saves[] = {
        {"", "Save: -"},
        {"/s/" + std::string(24, 'a'), "Save: " + std::string(24, 'a')},
        {"/s/" + std::string(25, 'a'), "Save: " + std::string(21, 'a') + "..."},
        {"/s/" + std::string(24, 'a').replace(0, 1, e), "Save: " + e + std::string(23, 'a')},
        {"/s/" + accented, "Save: " + first21 + "..."},
    };
    for (const auto& c : saves) {
        EXPECT_EQ(L::SaveLineText(c.path), c.line) << c.path;
    }

    // The step goes to the entry after the chosen one and wraps round at the end. A choice that is
    // not offered, such as 3 of {2, 4}, goes to the first entry, and an empty list leaves the
    // choice as it is.
    const struct {
        std::vector<int> offered;
        int chosen;
        int next;
    } renderers[] = {{{2, 4}, 4, 2}, {{2, 4}, 2, 4}, {{2, 4}, 3, 2}, {{4}, 4, 4}, {{}, 2, 2}};
    for (const auto& c : renderers) {
        EXPECT_EQ(L::NextRenderer(c.offered, c.chosen), c.next) << c.chosen;
    }
    EXPECT_STREQ(L::RendererName(1), "DX11");
    EXPECT_STREQ(L::RendererName(4), "Vulkan");
    EXPECT_STREQ(L::RendererName(7), "?");
}

// An item's cost is its distance ahead plus twice its distance aside. Between centres, going right
// from item 3, item 1 is 30 ahead and 20 aside, which makes 70; item 4 is 30 ahead and 20 aside on
// the other side, also 70. The tie goes to item 1, which comes first in the list. Item 5 is only
// one unit ahead and is passed over.
TEST(LauncherNavigationChoice, TheNearestItemAheadWinsWithTheFirstDrawnOnTies) {
    // A row of three, one below the first with a twin one unit to its right, and one further down.
    const std::vector<L::NavRect> rects = {{0, 0, 20, 10},  {30, 0, 50, 10},  {60, 0, 80, 10},
                                           {0, 20, 20, 30}, {30, 40, 50, 50}, {1, 20, 21, 30}};
    const struct {
        const char* what;
        int focus;
        int x;
        int y;
        int next;
    } cases[] = {
        {"right to the neighbour", 0, 1, 0, 1},
        {"left from the far end", 2, -1, 0, 1},
        {"nothing ahead: the focus stays", 2, 1, 0, 2},
        {"down: aside counts twice, so straight below wins", 1, 0, 1, 4},
        {"a diagonal moves horizontally", 0, 1, 1, 1},
        {"one unit ahead does not count, and of two equal the first drawn wins", 3, 1, 0, 1},
        {"up: straight above", 4, 0, -1, 1},
        {"no direction", 1, 0, 0, 1},
        {"a focus outside the list stays", 9, 1, 0, 9},
    };
    for (const auto& c : cases) {
        // The result is an index into rects. With no direction, nothing ahead or a focus that is
        // no valid index, the focus comes back unchanged, so a caller can use the result without a
        // special case.
        EXPECT_EQ(L::NavNextFocus(rects, c.focus, c.x, c.y), c.next) << c.what;
    }
}

class LauncherWidgets : public LauncherFixture {};

// Snap scales and moves a design point, rounds it to whole pixels and gives it back in points.
TEST_F(LauncherWidgets, DesignPointsSnapToWholePixelsWithHalvesAwayFromZero) {
    Launcher->mOrigin = ImVec2(0.0f, 0.0f);
    // At half scale the odd design units fall on half pixels, which is where the rounding rule
    // shows: 1 becomes 0.5 and goes to 1, -1 becomes -0.5 and goes to -1, 3 becomes 1.5 and goes
    // to 2. 2.8 becomes 1.4 and goes down to 1.
    Launcher->mScale = 0.5f;
    Launcher->mPixelScale = 1.0f;
    const struct {
        float x;
        float expected;
    } cases[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}, {3.0f, 2.0f}, {2.8f, 1.0f}, {-3.0f, -2.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Launcher->Snap(c.x, 0.0f).x, c.expected) << c.x;
    }
    // Two pixels a point: half points are whole pixels.
    Launcher->mPixelScale = 2.0f;
    Launcher->mScale = 1.0f;
    Launcher->mOrigin = ImVec2(10.0f, 0.3f);
    // 10 + 0.25 points are 20.5 pixels, rounded to 21, which is 10.5 points. In the line below,
    // 0.3 points are 0.6 pixels, rounded to 1, which is 0.5 points. The origin is thus rounded
    // together with the point, not on its own.
    EXPECT_EQ(Launcher->Snap(0.25f, 0.0f).x, 10.5f);
    EXPECT_EQ(Launcher->Snap(0.0f, 0.0f).y, 0.5f);
}

TEST_F(LauncherWidgets, TheFontSetHasEightScalesOfFiveRolesBuiltOnce) {
    // Counted before the set is built, so fonts that the harness already put into the atlas do not
    // matter. Three calls follow, and 8 scales x 5 roles = 40 fonts must be all they add.
    const int before = ImGui::GetIO().Fonts->Fonts.Size;
    L::EnsureFonts();
    L::EnsureFonts();
    L::BuildFontSet();
    EXPECT_EQ(ImGui::GetIO().Fonts->Fonts.Size, before + 40);
    const std::vector<L::FontSetEntry>& set = L::FontSet();
    ASSERT_EQ(set.size(), 8u);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const L::FontSetEntry& entry = set[i];
        EXPECT_EQ(entry.scale, kScales[i]);
        const struct {
            ImFont* font;
            float size;
        } roles[] = {{entry.fonts.text, 13},
                     {entry.fonts.small, 11},
                     {entry.fonts.button, 16},
                     {entry.fonts.title, 20},
                     {entry.fonts.large, 32}};
        for (const auto& role : roles) {
            ASSERT_NE(role.font, nullptr);
            // Each font is rasterised at its final size, for example 13 x 1.25 = 16.25 for the
            // text role, while FontDesignSize still gives the 13 design units that layout reckons
            // with.
            EXPECT_FLOAT_EQ(role.font->LegacySize, role.size * entry.scale) << "added at its raster size";
            EXPECT_EQ(L::FontDesignSize(role.font), role.size);
        }
    }
    // 12 pixels want 12.6; the button font at 0.75 is 16 x 0.75 = 12 and fits, which is entry 1 of
    // the set.
    ImFont* twelve = L::FontForScale(12.0f);
    EXPECT_EQ(twelve, set[1].fonts.button);
    EXPECT_FLOAT_EQ(twelve->LegacySize, 12.0f);

    // The frame picks the fonts for its scale: 1280 x 720 gives 1.2075, nearest 1.25.
    Harness.Frame();
    // 1280 / 1060 = 1.2075 is smaller than 720 / 556 = 1.295, so the width decides the scale. By
    // ratio 1.25, entry 3, is much nearer than 1.0.
    EXPECT_EQ(L::CurrentFonts().text, set[3].fonts.text);
}

TEST_F(LauncherWidgets, UnifontGlyphsAreMergedIntoTheBodyRolesOnly) {
    const std::filesystem::path system = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";
    // The test needs a real font with these glyphs, so a system without it skips the test instead
    // of failing.
    if (!std::filesystem::exists(system)) {
        GTEST_SKIP() << "the Unifont package is not installed";
    }
    // The font has to lie in the application folder's fonts folder, under this name, before
    // BuildFontSet runs, as the glyphs are merged while the set is built.
    std::filesystem::create_directories(Harness.Dir / "fonts");
    std::filesystem::copy_file(system, Harness.Dir / "fonts/unifont_subset.otf");
    ScopedEnv locale("PORT_LOCALE", "ja_JP");
    L::BuildFontSet();
    const std::vector<L::FontSetEntry>& set = L::FontSet();
    ASSERT_EQ(set.size(), 8u);
    // U+65E5 is a CJK character and U+2640 a symbol, so the two checks cover different parts of
    // the merged font.
    constexpr ImWchar kSun = 0x65E5;
    constexpr ImWchar kFemale = 0x2640;
    for (const L::FontSetEntry& entry : set) {
        for (ImFont* body : {entry.fonts.text, entry.fonts.small, entry.fonts.button}) {
            EXPECT_TRUE(body->IsGlyphInFont(kSun));
            EXPECT_TRUE(body->IsGlyphInFont(kFemale));
        }
        for (ImFont* plain : {entry.fonts.title, entry.fonts.large}) {
            EXPECT_FALSE(plain->IsGlyphInFont(kSun));
        }
    }
    // All merged sources read one copy of the bytes.
    const void* bytes = set[0].fonts.text->Sources[1]->FontData;
    EXPECT_EQ(set[7].fonts.button->Sources[1]->FontData, bytes);
    // With one buffer behind many sources, no source may own it: an atlas that owned the data
    // would free the same bytes once for each source.
    EXPECT_FALSE(set[7].fonts.button->Sources[1]->FontDataOwnedByAtlas);
    // Runs a whole frame with the merged fonts in the atlas, so that using them is covered as well
    // as building them.
    Harness.Frame();
}

// At 800 x 600 the design scale is 0.755: the 11-unit font would be 8 pixels high, the floor keeps
// it at 11; larger scales and the density of the display are as they were.
TEST(LauncherTextSizes, NoTextIsDrawnSmallerThanElevenPixels) {
    // The result is in points and the floor is 11 pixels, so the floor in points is 11 divided by
    // the density. 13 x 0.755 = 9.8 is raised to 11, while 16 x 0.755 = 12.1 stays. At density 2
    // the floor is 5.5 points: 8.305 is above it, and 11 x 0.3 = 3.3 is raised to it.
    const struct {
        float design, scale, density, points;
    } cases[] = {
        {11.0f, 800.0f / 1060.0f, 1.0f, 11.0f},
        {13.0f, 800.0f / 1060.0f, 1.0f, 11.0f},
        {16.0f, 800.0f / 1060.0f, 1.0f, 16.0f * 800.0f / 1060.0f},
        {11.0f, 2.0f, 1.0f, 22.0f},
        {11.0f, 0.755f, 2.0f, 8.305f} /* 16.6 pixels on a dense display */,
        {11.0f, 0.3f, 2.0f, 5.5f},
        {11.0f, 0.5f, 0.5f, 11.0f} /* a density below 1 counts as 1 */,
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(L::LauncherTextSize(c.design, c.scale, c.density), c.points, 1e-3f)
            << c.design << " units at " << c.scale << " x " << c.density;
    }
}

// The look is compared with the palette's names, not with colour values, so a change of the
// palette itself does not break the test. What is fixed is which role each part takes and that the
// disabled button looks the same under the pointer.
TEST(LauncherPlayLook, ADisabledPlayIsAGreyChipWithDimTextAndNoRim) {
    const L::PlayLook on = L::PlayButtonLook(true);
    const L::PlayLook off = L::PlayButtonLook(false);
    EXPECT_EQ(on.button, L::Palette::kOk);
    EXPECT_EQ(off.button, L::Palette::kChip);
    EXPECT_EQ(off.hovered, off.button) << "no hover that promises a press";
    EXPECT_EQ(off.text, L::Palette::kDimText);
    EXPECT_EQ(off.borderAlpha, 0.0f);
    EXPECT_LT(L::kDisabledAlpha, 0.6f) << "dimmer than the library's default";
}

TEST_F(LauncherWidgets, ATextBlockWrapsAtTheScaledWidthAndGivesItsHeightInDesignUnits) {
    L::BuildFontSet();
    // Entry 5 has scale 2.0, the same scale the body sets below, so the font is drawn at the size
    // it was rasterised for.
    ImFont* font = L::FontSet()[5].fonts.text;
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    struct Seen {
        float height = 0;
        float twoLines = 0;
        float noFont = 0;
        ImFont* current = nullptr;
        float currentSize = 0;
    } seen;
    // TextBlock draws into the current window and so has to be called within a frame. The body
    // therefore only records the results, and the checks follow once the frame is over.
    Launcher->body = [&](KorvaneTest::OpenLauncher& launcher) {
        // Takes the place of the scale the frame worked out for its window, so the numbers are
        // round: 100 design units of width are 200 points to wrap at, and 612 units are 1224.
        launcher.mScale = 2.0f;
        seen.height = launcher.TextBlock(words.c_str(), font, 0xFFFFFF, 10.0f, 10.0f, 100.0f);
        seen.twoLines = launcher.TextBlock("one\ntwo", font, 0xFFFFFF, 10.0f, 10.0f, 612.0f);
        seen.noFont = launcher.TextBlock("one\ntwo\nthree", nullptr, 0xFFFFFF, 10.0f, 10.0f, 612.0f);
        // The current font is known only within the frame, so it is noted here for the check of
        // the call that passed no font.
        seen.current = ImGui::GetFont();
        seen.currentSize = ImGui::GetFontSize();
    };
    Harness.Frame();
    // The body font at 13 units x 2.
    const ImVec2 measured = font->CalcTextSizeA(26.0f, FLT_MAX, 200.0f, words.c_str());
    // Makes sure the sample is worth measuring: more than 52 points is more than two lines of 26.
    // If the words fitted on one line, the check of the height would not show any wrapping.
    EXPECT_GT(measured.y, 26.0f * 2) << "the sample wraps at 200 points";
    // The text is measured in points and the height given back in design units, hence the division
    // by the scale of 2.
    EXPECT_FLOAT_EQ(seen.height, measured.y / 2.0f);
    const float oneLine = font->CalcTextSizeA(26.0f, FLT_MAX, 1224.0f, "one").y;
    EXPECT_FLOAT_EQ(seen.twoLines, 2.0f * oneLine / 2.0f);
    ASSERT_NE(seen.current, nullptr);
    // A null font is no error. The text is measured with the font and size in force at the call,
    // and its three lines are compared with three other short lines, since the height does not
    // depend on the letters.
    EXPECT_FLOAT_EQ(seen.noFont,
                    seen.current->CalcTextSizeA(seen.currentSize, FLT_MAX, 1224.0f, "a\nb\nc").y / 2.0f)
        << "the current font at its current size";
}

// ---- The language button and menu ----------------------------------------------------------------

class LauncherLanguage : public LauncherFixture {
  protected:
    // Writes a small table of texts with an English column only, then drops the languages already
    // loaded so that the next lookup reads this table. The order matters: a reset before the write
    // could let the old texts be loaded again. There is no row for Dutch, which the tests use as
    // the unknown id.
    LauncherLanguage() {
        Harness.Dir.Write("translation/port.csv", "id,en\n"
                                                  "LANGUAGE_NATIVE_ES,Native-es\n"
                                                  "LANGUAGE_NATIVE_FR,Native-fr\n"
                                                  "LANGUAGE_NATIVE_DE,Native-de\n"
                                                  "LANGUAGE_NATIVE_IT,Native-it\n"
                                                  "LANGUAGE_NATIVE_PT,Native-pt\n"
                                                  "LANGUAGE_NATIVE_JP,Native-jp\n"
                                                  "LANGUAGE_NATIVE_KO,Native-ko\n"
                                                  "LANGUAGE_NAME_ES,Spanish\n");
        Port::ResetLanguagesForTests();
    }
    // Forgets the table of this test, whose folder goes with the harness, so later tests do not
    // see the Native-xx names.
    ~LauncherLanguage() override { Port::ResetLanguagesForTests(); }

    // Turns the items into plain strings, with " *" after a ticked one, so a whole menu can be
    // compared in one check, order and ticks included.
    static std::vector<std::string> Labels(const std::vector<L::LanguageMenuItem>& items) {
        std::vector<std::string> labels;
        for (const L::LanguageMenuItem& item : items) {
            labels.push_back(item.label + (item.ticked ? " *" : ""));
        }
        return labels;
    }
};

// The ROM goes before the translation: a recognised one is named, and one that is set but has no
// code is called unknown, even with "pt" chosen. Only with no ROM does the translation count, and
// a language without one reads as English.
TEST_F(LauncherLanguage, TheButtonNamesTheRomTheTranslationOrEnglish) {
    const struct {
        const char* romCode;
        const char* languageRom;
        const char* textLanguage;
        const char* text;
    } cases[] = {
        {"es", "/roms/es.z64", "pt", "Native-es (ROM)"},
        {"", "/roms/odd.bin", "pt", "Unknown ROM"},
        {"", "", "pt", "Native-pt (AI)"},
        {"", "", "ko", "Native-ko (AI)"},
        {"", "", "en", "English"},
        {"", "", "nl", "English"},
        {"", "", "", "English"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::LanguageButtonText(c.romCode, c.languageRom, c.textLanguage), c.text) << c.text;
    }
    EXPECT_EQ(L::NativeLanguageName("jp"), "Native-jp");
    EXPECT_EQ(L::NativeLanguageName("nl"), "LANGUAGE_NATIVE_NL") << "an unknown id comes back as itself";
    // The table has no French column, so the name asked for in French is found in the English one.
    EXPECT_EQ(L::LanguageName("es", "fr"), "Spanish") << "an empty cell falls back to English";
}

TEST_F(LauncherLanguage, TheMenuTicksTheChoiceAndItsLastItemLoadsOrChanges) {
    const std::vector<std::string> translations = {"Native-es (AI translation)", "Native-fr (AI translation)",
                                                   "Native-de (AI translation)", "Native-it (AI translation)",
                                                   "Native-pt (AI translation)", "Native-jp (AI translation)",
                                                   "Native-ko (AI translation)"};
    // Builds the full list a menu should have: the English item, the seven translations with at
    // most one ticked (-1 for none), and then the items that vary. The index counts translations
    // from 0, so 4 is Portuguese.
    const auto expected = [&](const std::string& english, int tickedTranslation,
                              std::vector<std::string> tail) {
        std::vector<std::string> labels = {english};
        for (std::size_t i = 0; i < translations.size(); ++i) {
            labels.push_back(translations[i] + (static_cast<int>(i) == tickedTranslation ? " *" : ""));
        }
        labels.insert(labels.end(), tail.begin(), tail.end());
        return labels;
    };
    // The English image is known but gets no item of its own, as the menu's first item already
    // stands for English.
    const L::LanguageRoms roms = {{"en", "/roms/us.z64"}, {"es", "/roms/es.z64"}, {"jp", "/roms/jp.z64"}};

    L::LauncherSettings settings;
    EXPECT_EQ(Labels(L::LanguageMenuItems(settings, "", {})),
              expected("English *", -1, {"Load a language ROM..."}))
        << "no game ROM: no language images";

    settings.textLanguage = "pt";
    // Dear ImGui does not show what follows "##" but uses it for the item's identity, so two
    // images of one language stay separate items even though they read alike.
    EXPECT_EQ(Labels(L::LanguageMenuItems(settings, "", roms)),
              expected("English", 4,
                       {"Native-es (ROM)##/roms/es.z64", "Native-jp (ROM)##/roms/jp.z64",
                        "Load a language ROM..."}));

    // Written with "/./" to show that paths are compared in normalised form, not letter by letter.
    settings.languageRom = "/roms/./es.z64";
    EXPECT_EQ(Labels(L::LanguageMenuItems(settings, "es", roms)),
              expected("English", -1,
                       {"Native-es (ROM)##/roms/es.z64 *", "Native-jp (ROM)##/roms/jp.z64",
                        "Load a language ROM..."}))
        << "the same file as a path; the stored translation is not shown as chosen";

    // The image is recognised, but its path is not among the found ones, so no listed item can
    // carry the tick. The last item takes it and changes its text from loading to changing.
    settings.languageRom = "/elsewhere/es.z64";
    EXPECT_EQ(Labels(L::LanguageMenuItems(settings, "es", roms)).back(), "Native-es (ROM): change... *")
        << "a known ROM outside the game ROM's folder";

    // The path is set and the code empty. English is not ticked either, since a ROM is chosen, if
    // an unknown one.
    settings.languageRom = "/roms/odd.bin";
    const std::vector<std::string> unknown = Labels(L::LanguageMenuItems(settings, "", roms));
    EXPECT_EQ(unknown, expected("English", -1,
                                {"Native-es (ROM)##/roms/es.z64", "Native-jp (ROM)##/roms/jp.z64",
                                 "Load a language ROM..."}))
        << "nothing ticked for an unknown ROM";

    // Choosing a ROM keeps the translation; English afterwards clears both.
    const std::vector<L::LanguageMenuItem> items = L::LanguageMenuItems(settings, "", roms);
    // Item 0 is English, 1 to 7 are the translations, 8 and 9 the two images and 10 the last item.
    // Item 8 is thus the Spanish image and item 6, used below, the Japanese translation.
    L::ChooseLanguageMenuItem(items[8], settings);
    EXPECT_EQ(settings.languageRom, "/roms/es.z64");
    EXPECT_EQ(settings.textLanguage, "pt");
    L::ChooseLanguageMenuItem(items[0], settings);
    EXPECT_EQ(settings.languageRom, "");
    EXPECT_EQ(settings.textLanguage, "");
    settings.languageRom = "/roms/es.z64";
    // Choosing a translation clears the ROM, which would otherwise go before it on the button and
    // in the ticks.
    L::ChooseLanguageMenuItem(items[6], settings);
    EXPECT_EQ(settings.languageRom, "");
    EXPECT_EQ(settings.textLanguage, "jp");
}

// The one path that IdentifySpanish recognises. Emptying it makes the same path unknown, which is
// how the test shows that a file was asked about again.
std::string sKnownSpanish;
std::string IdentifySpanish(const std::string& path) {
    return path == sKnownSpanish ? "es" : "";
}

TEST_F(LauncherLanguage, TheBarReidentifiesAReplacedLanguageRomAndOpensTheMenuUpward) {
    sKnownSpanish = Harness.Dir.Write("es.z64", "spanish").native();
    L::SetLanguageRomIdentifierForTests(IdentifySpanish);
    Settings.languageRom = sKnownSpanish;
    Harness.Frame();
    EXPECT_EQ(L::LanguageRomCode(Settings.languageRom), "es");
    // Another file in its place, with another size: asked again.
    std::filesystem::remove(sKnownSpanish);
    // 14 bytes in place of 7. The sizes differ, so the change is noticed even if both files carry
    // the same modification time.
    Harness.Dir.Write("es.z64", "something else");
    // From here the identifier answers with an empty code. An "es" after the next frame could only
    // be the remembered one.
    sKnownSpanish.clear();
    Harness.Frame();
    EXPECT_EQ(L::LanguageRomCode(Settings.languageRom), "");

    // The point is in design units and lies on the language button; the click opens its menu.
    Click(695.0f, 509.0f);
    // Placed with its size known from the frame after it opened.
    Harness.Frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Stops here if the click missed the button, as the entry read next would not exist.
    ASSERT_EQ(g.OpenPopupStack.Size, 1);
    const ImGuiWindow* menu = g.OpenPopupStack[0].Window;
    ASSERT_NE(menu, nullptr);
    // Both expected edges are design positions turned into screen points, with one point allowed
    // for rounding to pixels. The bottom edge is fixed and the menu grows upward from it, so its
    // height may change without moving it off the button.
    EXPECT_NEAR(menu->Pos.x, ScreenPoint(620.0f, 0.0f).x, 1.0f);
    EXPECT_NEAR(menu->Pos.y + menu->Size.y, ScreenPoint(0.0f, 492.0f).y, 1.0f) << "its bottom at the button";
    L::SetLanguageRomIdentifierForTests(nullptr);
}

// ---- The open-file dialog -------------------------------------------------------------------------

std::vector<std::string> sShown;
// Takes the place of the native dialog: nothing opens, and the request is noted as one line of
// filter name, two patterns and start folder. The request then waits until Answer gives a result.
void RecordShown(const L::DialogFilters& filters, const std::string& location) {
    sShown.push_back(std::string(filters.first.name) + "|" + filters.first.pattern + "|" +
                     filters.second.pattern + "|" + location);
}

std::vector<std::string> sBoxes;
// Takes the place of the message box, which would otherwise wait for someone to close it.
void RecordBox(const char* title, const char* text) {
    sBoxes.push_back(std::string(title) + ": " + text);
}

class LauncherDialog : public LauncherFixture {
  protected:
    // The records are globals shared by the tests, so they are emptied before the recorders are
    // put in place.
    LauncherDialog() {
        sShown.clear();
        sBoxes.clear();
        L::SetFileDialogShowerForTests(RecordShown);
        Kit::SetMessageBoxFunction(RecordBox);
    }
    ~LauncherDialog() override { Kit::SetMessageBoxFunction(nullptr); }

    // The notice line holds the notice without wrapping it (the font set built).
    bool NoticeFitsOneLine() const {
        // The notice is drawn in the small role, 11 design units, and has the design width less 32
        // units to fit in. Its height at that wrap width is compared with that of a short text:
        // one more line would make it higher.
        ImFont* small = L::CurrentFonts().small;
        const float size = L::LauncherTextSize(11.0f, Launcher->mScale, 1.0f);
        const float wrap = (L::DesignWidth() - 32.0f) * Launcher->mScale;
        return small != nullptr && small->CalcTextSizeA(size, FLT_MAX, wrap, Launcher->Notice().c_str()).y ==
                                       small->CalcTextSizeA(size, FLT_MAX, wrap, "one line").y;
    }

    // The dialog's answer from a thread of its own, as the native dialog gives it.
    static void Answer(std::vector<std::string> files, bool failed = false,
                       const char* reason = "no file dialog backend") {
        // The callback runs on the new thread, and the join makes Answer return only when it is
        // done. The tests thus exercise the handover between threads without depending on timing.
        std::thread([files = std::move(files), failed, reason] {
            // The pointers refer to the strings in files, which the thread's function owns, so
            // they hold for as long as the callback runs.
            std::vector<const char*> list;
            for (const std::string& file : files) {
                list.push_back(file.c_str());
            }
            // SDL ends the list of files with a null pointer. With no files the list holds just
            // that, which means a cancel.
            list.push_back(nullptr);
            // What SDL leaves on its own thread when no chooser can be shown.
            if (failed) {
                // Has to be set on this thread and before the callback, because SDL's error text
                // belongs to the thread that reads it.
                SDL_SetError("%s", reason);
            }
            // A null list means that the dialog failed, unlike a list that is merely empty.
            L::OnFileDialogResult(nullptr, failed ? nullptr : list.data(), 0);
            // SDL keeps the error text per thread; this thread is not SDL's.
            SDL_CleanupTLS();
        }).join();
    }
};

TEST_F(LauncherDialog, OneRequestAtATimeAndItsAnswerArrivesAtThePoll) {
    Settings.save = "/saves/old/korvane.flash";
    L::OpenFileDialog(&Settings.rom, L::kConsoleRomFilters, "", L::DialogPurpose::StorePath);
    L::OpenFileDialog(&Settings.save, L::kCartridgeSaveFilters, Settings.save, L::DialogPurpose::ImportSave);
    EXPECT_EQ(sShown, std::vector<std::string>{"Vantix ROM (.z64)|z64|*|"})
        << "the second request is ignored";
    EXPECT_FALSE(Launcher->PollFileDialog()) << "not answered yet";

    // Two files are given, though a setting holds one path; the first is the one stored.
    Answer({"/roms/velodra.z64", "/roms/other.z64"});
    EXPECT_TRUE(Launcher->PollFileDialog());
    EXPECT_EQ(Settings.rom, "/roms/velodra.z64");
    EXPECT_FALSE(Launcher->PollFileDialog()) << "answered once";

    // The next request starts in the folder of the setting's value, else of the fallback.
    L::OpenFileDialog(&Settings.rom, L::kConsoleRomFilters, "", L::DialogPurpose::StorePath);
    // An empty answer still ends the request, so the poll reports it and the next dialog can open.
    Answer({});
    EXPECT_TRUE(Launcher->PollFileDialog());
    Settings.languageRom.clear();
    L::OpenFileDialog(&Settings.languageRom, L::kHandheldSaveFilters, "/fallback/x.sav",
                      L::DialogPurpose::StorePath);
    Answer({}, true);
    // The setting is empty here, so the start folder comes from the fallback path, without its
    // file name. In the line below, the value stored before, /roms/velodra.z64, gives /roms. The
    // ignored request left no record, so index 1 is the second dialog that was shown.
    EXPECT_EQ(sShown.back(), "Lumetta save (.sav)|sav|*|/fallback");
    EXPECT_EQ(sShown[1], "Vantix ROM (.z64)|z64|*|/roms");
}

TEST_F(LauncherDialog, ACancelOrFailureChangesNothingButTheFrameCountsAsChanged) {
    // What a system without a chooser portal answers: too long for the line above the bar.
    const std::string reason =
        "Failed to open a file chooser: org.freedesktop.DBus.Error.ServiceUnknown: The name "
        "org.freedesktop.portal.Desktop was not provided by any .service files";
    L::BuildFontSet();
    const ScopedEnv command("PORT_START_COMMAND", std::nullopt);
    const ScopedEnv home("HOME", "/home/player");
    // The cancel goes first, so its empty notice is checked before any failure has set one.
    for (const bool failed : {false, true}) {
        Settings.rom = "/roms/kept.z64";
        L::OpenFileDialog(&Settings.rom, L::kConsoleRomFilters, "", L::DialogPurpose::StorePath);
        Answer({}, failed, reason.c_str());
        // The answer is taken up by the poll within the frame, so the capture has to surround the
        // frame and not the call to Answer.
        testing::internal::CaptureStderr();
        Harness.Frame();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Settings.rom, "/roms/kept.z64");
        // A cancel says nothing; a dialog that could not open says what to do instead, on one line
        // above the bar, and SDL's reason goes to the log only.
        EXPECT_EQ(Launcher->Notice(),
                  failed ? "No file chooser is available on this system. Give the ROM on the "
                           "command line instead: KIT_HOME=" +
                               Harness.Dir.Path().native() + " korvane <path to the .z64 ROM>."
                         : "");
        EXPECT_EQ(log, failed ? "[launcher] the file chooser could not be shown: " + reason + "\n" : "");
        EXPECT_TRUE(NoticeFitsOneLine());
        EXPECT_NE(Harness.Dir.Read("korvane.cfg.json").find("kept.z64"), std::string::npos)
            << "the frame saved the settings";
        // Removed after each round, so the second round can only pass if its own frame writes the
        // file.
        std::filesystem::remove(Harness.Dir / "korvane.cfg.json");
    }
}

// Each chooser that cannot be shown names the other way to give its file, or none where there is
// no other, in one line; SDL's reason also goes to the log, not only to the error stream. The
// command it names keeps this start's data folder: the script that started the program, when one
// says so, else the program with the folder in use (a bare "korvane" started from the build tree
// kept its settings and saves there, which removing the tree removes).
TEST_F(LauncherDialog, TheNoticeOfAMissingChooserFitsWhatItWasFor) {
    // Receives the log's text. The logger set below writes into this local, so the former logger
    // has to be put back before the test ends.
    std::ostringstream logged;
    const std::shared_ptr<spdlog::logger> before = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>(
        "test", std::make_shared<spdlog::sinks::ostream_sink_st>(logged)));
    // Level and text only: a time in the line would make an exact comparison impossible.
    spdlog::default_logger()->set_pattern("[%l] %v");
    L::BuildFontSet();
    const std::string none = "No file chooser is available on this system.";
    // The data folder of a start by hand is under the home folder: the build tree of a clone there.
    const ScopedEnv home("HOME", Harness.Dir.Path().native());
    // A folder under HOME, so the command is expected with "~" in place of the home folder.
    const ScopedEnv folder("KIT_HOME", (Harness.Dir / "src/korvane/build/release").native());
    const struct {
        std::optional<std::string> given;
        std::string command;
    } starts[] = {{std::nullopt, "KIT_HOME=~/src/korvane/build/release korvane"},
                  {"scripts/run", "scripts/run"}};
    for (const auto& start : starts) {
        // With no start command the notice builds one from KIT_HOME and the program's name; with
        // one it uses that text as it stands and leaves KIT_HOME out.
        const ScopedEnv given("PORT_START_COMMAND", start.given);
        const std::string& command = start.command;
        const struct {
            const char* name;
            std::string* target;
            L::DialogPurpose purpose;
            std::string notice;
        } cases[] = {
            {"game ROM", &Settings.rom, L::DialogPurpose::StorePath,
             none + " Give the ROM on the command line instead: " + command + " <path to the .z64 ROM>."},
            {"language ROM", &Settings.languageRom, L::DialogPurpose::StorePath,
             none + " Put the language ROM beside the game ROM, or start PORT_LANGUAGE_ROM=<path> " +
                 command + "."},
            {"import", &Settings.save, L::DialogPurpose::ImportSave,
             none + " To play on a copy of a save: PORT_FLASH_FILE=<the copy> " + command +
                 " <path to the ROM>."},
            {"handheld ROM 1", &Settings.carts[0].rom, L::DialogPurpose::StorePath,
             none + " Leave player 1's slot empty and start PORT_LUMO_ROM=<path to it> " + command +
                 " instead."},
            {"handheld ROM 4", &Settings.carts[3].rom, L::DialogPurpose::StorePath,
             none + " Leave player 4's slot empty and start PORT_LUMO_ROM4=<path to it> " + command +
                 " instead."},
            {"handheld save", &Settings.carts[2].save, L::DialogPurpose::StorePath, none},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " started by " + command);
            // Empties the log, so that the comparison below sees the line of this case alone.
            logged.str("");
            // The filters are the same in all cases. What decides the notice is which setting the
            // target points at, together with the purpose: slot 1 gives PORT_LUMO_ROM without a
            // number, slot 4 gives PORT_LUMO_ROM4, and a handheld save has no other way to be
            // named.
            L::OpenFileDialog(c.target, L::kConsoleRomFilters, "", c.purpose);
            Answer({}, true, "no portal");
            testing::internal::CaptureStderr();
            Harness.Frame();
            EXPECT_EQ(testing::internal::GetCapturedStderr(),
                      "[launcher] the file chooser could not be shown: no portal\n");
            EXPECT_EQ(logged.str(), "[warning] the file chooser could not be shown: no portal\n");
            EXPECT_EQ(Launcher->Notice(), c.notice);
            EXPECT_TRUE(NoticeFitsOneLine());
        }
    }
    // Reached after any failed check too, since the checks above are EXPECTs, which do not leave
    // the test.
    spdlog::set_default_logger(before);
}

// A data folder the shell would split or expand is quoted in the command the notice gives.
TEST_F(LauncherDialog, TheNoticeQuotesADataFolderForTheShell) {
    const ScopedEnv command("PORT_START_COMMAND", std::nullopt);
    const ScopedEnv user("HOME", "/home/player");
    const TempDir parent;
    // An apostrophe, a space and a dollar sign in one name. Within single quotes the shell neither
    // splits nor expands, but an apostrophe would end them, so it is written as '\'': close the
    // quotes, an escaped apostrophe, open them again.
    const std::filesystem::path folder = parent / "Player's saves $HOME";
    std::filesystem::create_directories(folder);
    const ScopedEnv home("KIT_HOME", folder.native());
    EXPECT_EQ(
        L::NoFileChooserNotice(Settings, &Settings.rom, L::DialogPurpose::StorePath),
        "No file chooser is available on this system. Give the ROM on the command line instead: KIT_HOME='" +
            parent.Path().native() + "/Player'\\''s saves $HOME' korvane <path to the .z64 ROM>.");
}

TEST_F(LauncherDialog, ARomForAnEmptyCartlinkSlotEnablesIt) {
    Settings.carts[1].rom = "/lumo/first.lumo";
    // Both slots start switched off. Slot 0 has no ROM and slot 1 has one, so the two rounds
    // differ in nothing but that.
    for (const int slot : {0, 1}) {
        L::OpenFileDialog(&Settings.carts[static_cast<std::size_t>(slot)].rom, L::kHandheldRomFilters, "",
                          L::DialogPurpose::StorePath);
        Answer({"/lumo/chosen.lumo"});
        EXPECT_TRUE(Launcher->PollFileDialog());
    }
    EXPECT_TRUE(Settings.carts[0].enabled);
    EXPECT_FALSE(Settings.carts[1].enabled) << "a slot that had a ROM keeps its switch";
    EXPECT_EQ(Settings.carts[1].rom, "/lumo/chosen.lumo");
}

TEST_F(LauncherDialog, AnImportStoresTheWorkingCopyOrShowsWhyNot) {
    // A file of 131072 bytes (128 KiB), all with one value, so the copy can be compared in full.
    // The second file is too short to be a save.
    const std::string raw = Harness.Dir.Write("picked/velodra.fla", std::string(131072, '\x5A')).native();
    const std::string small = Harness.Dir.Write("picked/state.sav", "not a save").native();
    Settings.save = "/saves/before.flash";

    // With ImportSave the chosen path is not stored as it is: the setting is to name a working
    // copy, and the file picked stays where it was.
    L::OpenFileDialog(&Settings.save, L::kCartridgeSaveFilters, Settings.save, L::DialogPurpose::ImportSave);
    Answer({small});
    EXPECT_TRUE(Launcher->PollFileDialog());
    // A failed import keeps the former save; the user is told by a single box.
    EXPECT_EQ(Settings.save, "/saves/before.flash");
    ASSERT_EQ(sBoxes.size(), 1u);
    // Only the start is compared, as the rest of the text is the import's own.
    EXPECT_EQ(sBoxes[0].rfind("Could not import Velodra 2 save: C", 0), 0u)
        << "the import's own message: " << sBoxes[0];

    L::OpenFileDialog(&Settings.save, L::kCartridgeSaveFilters, Settings.save, L::DialogPurpose::ImportSave);
    Answer({raw});
    EXPECT_TRUE(Launcher->PollFileDialog());
    // The copy goes into the application folder's saves folder under the picked file's name with
    // "-imported", and takes the extension .flash whatever the original had.
    EXPECT_EQ(std::filesystem::path(Settings.save), Harness.Dir / "saves/velodra-imported.flash");
    EXPECT_EQ(Harness.Dir.Read("saves/velodra-imported.flash"), std::string(131072, '\x5A'));
    // Still the one box of the failed import: a success shows none.
    EXPECT_EQ(sBoxes.size(), 1u);
}

TEST_F(LauncherDialog, AWindowThatEndsDropsItsWaitingRequest) {
    L::OpenFileDialog(&Settings.rom, L::kConsoleRomFilters, "", L::DialogPurpose::StorePath);
    // The window has to leave the interface as well as this pointer; a reference kept by either
    // would keep it alive, and its request with it.
    Harness.Gui->RemoveGuiWindow(Launcher->GetName());
    Launcher.reset();
    // The request held a pointer to Settings.rom. An answer that comes after its window has ended
    // must not be written through it.
    Answer({"/roms/late.z64"});
    // A new request is taken at once.
    L::OpenFileDialog(&Settings.save, L::kCartridgeSaveFilters, "", L::DialogPurpose::StorePath);
    EXPECT_EQ(sShown.size(), 2u);
    // A new window on the same settings. If the late answer had been kept, the first poll here
    // would pick it up.
    Launcher = std::make_shared<KorvaneTest::OpenLauncher>(&Settings, &Start, &Quit, &Restart, nullptr,
                                                           Harness.Window);
    EXPECT_FALSE(Launcher->PollFileDialog()) << "the late answer went nowhere";
    EXPECT_EQ(Settings.rom, "");
}

} // namespace
