/*
 * Follows a subtitle from its text to the display list: breaking a line into rows, keeping a clip
 * on screen for a number of frames, and drawing the box and glyphs. Subtitles_OnTextLine takes the
 * clip id, and each Subtitles_Draw then asks the voice, advances the state by a frame and writes
 * commands at the cursor. The drawing tests share the Subtitles fixture, which puts in a fake
 * voice, a font of two glyphs and a small table. That state is global, so the fixture resets it
 * both before and after each test.
 */
#include "port/language/PortFont.h"
#include "port/language/PortText.h"
#include "port/language/Subtitles.h"

#include "AnnouncerFixture.h"

#include "game/core/DisplayBuffers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// ---- line breaking ----

// Every code point 10 wide, a space 5.
int32_t Measure(uint32_t codePoint, int32_t /*byteOffset*/, void* user) {
    // user is the pointer given to Subtitles_WrapUtf8; Wrap passes the address of an int, which
    // this cast relies on.
    ++*static_cast<int*>(user);
    return codePoint == ' ' ? 5 : 10;
}

std::vector<std::string> Wrap(const std::string& text, int maxWidth, int maxRows = 6) {
    // Room for 8 rows, so maxRows must not be larger.
    SubtitleLine rows[8];
    int calls = 0;
    const int n = Subtitles_WrapUtf8(text.c_str(), maxWidth, Measure, &calls, rows, maxRows);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        // start and end are byte offsets into the text, with end just past the row, so a row of
        // multi-byte characters can be cut out directly.
        out.push_back(text.substr(static_cast<size_t>(rows[i].start), static_cast<size_t>(rows[i].end - rows[i].start)));
    }
    return out;
}

TEST(SubtitleWrap, BreaksAtSpacesLineBreaksAndIdeographs) {
    using Rows = std::vector<std::string>;
    // Worked widths: "one two" is 30 + 5 + 30 = 65, and " three" would make it 120, past 100, so
    // the row ends before it. The Korean word would need 20 + 5 + 30 = 55 of 45 and moves down
    // whole, although two of its syllables would have fitted. A backslash followed by n breaks a
    // row just as a real line break does. Spaces at the ends are dropped, but an empty row between
    // two breaks is kept.
    struct Case {
        const char* text;
        int maxWidth;
        Rows rows;
    };
    // 日本語です。 and so on: a row of 30 pixels holds three characters.
    const Case cases[] = {
        {"one two three", 100, {"one two", "three"}},
        {"  lead and trail   ", 1000, {"lead and trail"}},
        {"one\\ntwo", 1000, {"one", "two"}},
        {"one\n\ntwo", 1000, {"one", "", "two"}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"ab abcdefghij", 50, {"ab", "abcde", "fghij"}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE8\xAA\x9E", 30,
         {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE8\xAA\x9E"}},
        // 。 and a small tsu may not start a row: the break moves one character back.
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82", 30,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE3\x80\x82"}},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA3", 30,
         {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E\xE3\x81\xA3"}},
        // Hangul syllables are no ideographs: a Korean word breaks only at spaces or where it overflows.
        {"ab \xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", 45, {"ab", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"}},
        {"   ", 100, {}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wrap(c.text, c.maxWidth), c.rows) << c.text;
    }
    // Rows past the limit are dropped and the first ones stay as they are.
    EXPECT_EQ(Wrap("a\nb\nc\nd", 100, 2), (Rows{"a", "b"}));
}

TEST(SubtitleWrap, LaysOutAtMost512CodePointsAndCountsOneEachWithoutAMeasure) {
    // At a width of 1 each, 600 letters would fill six rows of 100 exactly. The sixth row ending
    // at 512 instead of 600 therefore comes from the limit on code points, not from the limit on
    // rows.
    const std::string text(600, 'x');
    SubtitleLine rows[6];
    ASSERT_EQ(Subtitles_WrapUtf8(text.c_str(), 100, nullptr, nullptr, rows, 6), 6);
    EXPECT_EQ(rows[0].end - rows[0].start, 100);
    EXPECT_EQ(rows[5].start, 500);
    EXPECT_EQ(rows[5].end, 512);
}

// ---- the state ----

TEST(SubtitleState, AClipShowsWhileTheVoicePlaysAnd44FramesAfter) {
    Port::SubtitleState state;
    EXPECT_FALSE(Port::Subtitles_Update(state, 0, 0, true)) << "nothing before the first clip";
    EXPECT_TRUE(Port::Subtitles_Update(state, 1, 0x2001, true));
    // changed is set on the update that brings a new line and is 0 again on the updates that
    // repeat it.
    EXPECT_EQ(state.changed, 1);
    EXPECT_EQ(state.line, 0x2001);
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(Port::Subtitles_Update(state, 1, 0x2001, true));
    }
    EXPECT_EQ(state.changed, 0);
    // The count starts at the last update with the voice playing: 44 silent updates still show the
    // line, and the 45th hides it and clears active.
    for (int i = 0; i < 44; ++i) {
        ASSERT_TRUE(Port::Subtitles_Update(state, 1, 0x2001, false)) << i;
    }
    EXPECT_FALSE(Port::Subtitles_Update(state, 1, 0x2001, false));
    EXPECT_EQ(state.active, 0);
    // A new clip shows at once even though the voice is silent in this update.
    EXPECT_TRUE(Port::Subtitles_Update(state, 2, 0x2002, false)) << "the next clip";

    Port::SubtitleState forced;
    Port::Subtitles_ForceLine(forced, 0x3000);
    EXPECT_EQ(forced.changed, 1);
    Port::Subtitles_ForceLine(forced, 0x3000);
    EXPECT_EQ(forced.changed, 0);
}

// ---- text and drawing ----

constexpr const char kSubtitleFontHex[] = "0041:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
                                          "003F:FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF\n";

// A global because Voice is passed as a plain function and has no pointer to the test.
int32_t sVoice = 0;
int32_t Voice(int32_t player, int32_t channel, int32_t layer) {
    // Answers for one voice alone, so code that asked about another player, channel or layer would
    // find silence and the subtitle would vanish too soon.
    return player == 4 && channel == 1 && layer == 0 ? sVoice : 0;
}

class Subtitles : public AnnouncerTest {
  protected:
    // The resets come first, so that no font, clip or setting left by an earlier test is used with
    // the files written here.
    Subtitles() {
        Port::Font::ResetFontsForTests();
        Port::SetSubtitleVoiceForTests(Voice);
        Port::ResetSubtitlesForTests();
        sVoice = 0;
        // The font holds just A and ?, so other letters are drawn with the ? glyph.
        mHome.Write("fonts/unifont_subset.hex", kSubtitleFontHex);
        WriteTable("port.csv", "id,en,es,fr\n"
                               "SUBTITLE_ANNOUNCER_2001,Go,Vamos,Allez\n"
                               "SUBTITLE_ANNOUNCER_ES_2001,Spanish voice,Voz,\n"
                               "SUBTITLE_ANNOUNCER_3000,AA A,,\n"
                               "SUBTITLE_ANNOUNCER_2002,,,\n");
    }
    // The voice function and the cached state outlive the fixture object, so they are put back
    // here for the tests that follow.
    ~Subtitles() override {
        Port::SetSubtitleVoiceForTests(nullptr);
        Port::ResetSubtitlesForTests();
        Port::Font::ResetFontsForTests();
    }

    // Each call counts as one frame for the subtitle's state. The result holds just the commands
    // the cursor moved past, so an empty vector means that nothing was drawn.
    std::vector<DisplayCommand> Draw(bool high) {
        std::vector<DisplayCommand> buffer(400, DisplayCommand{0xDEAD, 0xDEAD});
        DisplayCommand* cursor = buffer.data();
        Subtitles_Draw(&cursor, high ? 1 : 0);
        buffer.resize(static_cast<size_t>(cursor - buffer.data()));
        return buffer;
    }

    // Members are built before the constructor's body and destroyed after the destructor's, so
    // these settings also cover the resets there.
    ScopedEnv mTest{"PORT_SUBTITLE_TEST", std::nullopt};
    ScopedEnv mTrace{"PORT_TRACE_SUBTITLES", std::nullopt};
};

TEST_F(Subtitles, TheTextComesFromTheTableInTheTextLanguage) {
    EXPECT_EQ(Subtitles_GetText(0x2001), nullptr) << "off by default";
    Subtitles_SetEnabled(true);
    EXPECT_EQ(CVarGetInteger("gPort.Subtitles", 0), 1);
    EXPECT_STREQ(Subtitles_GetText(0x2001), "Go");
    EXPECT_EQ(Subtitles_GetText(0x2002), nullptr) << "an empty row";
    EXPECT_EQ(Subtitles_GetText(0x2003), nullptr) << "no row";

    // Another announcer's own row, else the English announcer's.
    const std::string spanish = Image("es", AnnouncerImage{});
    Offer({{"es", spanish}});
    ASSERT_EQ(Load("es"), "");
    // The loaded announcer picks the row and the text language picks the column: the Spanish voice
    // with English text gives the en cell of the ES row, not Voz.
    EXPECT_STREQ(Subtitles_GetText(0x2001), "Spanish voice");
    EXPECT_STREQ(Subtitles_GetText(0x3000), "AA A");
}

// Drawn into the frame's list with little room left, the subtitle stops below the list's top, like
// every other writer of the frame, and leaves what lies above it alone.
TEST_F(Subtitles, AFullFrameListTakesNoMoreOfTheSubtitle) {
    Subtitles_SetEnabled(true);
    Subtitles_OnTextLine(0x2001);
    sVoice = 100;
    // The top is set at slot 32 and the cursor starts at 20, which leaves 12 slots for a subtitle
    // of 13 + 2 * 10 + 1 = 34 commands. The cursor stops at 31, and the marker in the slots from
    // there on must survive.
    std::vector<DisplayCommand> list(64, DisplayCommand{0xDEAD, 0xDEAD});
    gDlBuffers = DlBufferPair{{list.data(), list.data()},
                              reinterpret_cast<std::uint8_t*>(list.data() + 32),
                              static_cast<std::uint32_t>(list.size() * sizeof(DisplayCommand)),
                              0};
    DisplayCommand* cursor = list.data() + 20;
    testing::internal::CaptureStderr();
    Subtitles_Draw(&cursor, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    // Cleared before the list goes away, since the global would otherwise keep pointing into freed
    // memory.
    gDlBuffers = DlBufferPair{};
    EXPECT_EQ(cursor, list.data() + 31) << "up to the last slot below the top";
    for (std::size_t i = 31; i < list.size(); ++i) {
        EXPECT_EQ(list[i].w0, 0xDEADu) << i;
    }
    EXPECT_NE(said.find("the display list is full"), std::string::npos) << said;
}

TEST_F(Subtitles, OnlyClipIdsOfTheVoiceRangeCountAndTheTraceNamesThem) {
    Subtitles_SetEnabled(true);
    ScopedEnv trace{"PORT_TRACE_SUBTITLES", "1"};
    testing::internal::CaptureStderr();
    // 0x1FFF and 0x4000 lie just outside the range and leave no trace line; 0x3FFF is the last id
    // inside.
    for (const uint32_t id : {0x1FFFu, 0x4000u, 0x2001u, 0x3FFFu}) {
        Subtitles_OnTextLine(id);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[subtitles] line 2001: Go\n[subtitles] line 3FFF: (none)\n");
    // The last clip counted is shown: 0x3FFF has no text, so nothing is drawn.
    EXPECT_TRUE(Draw(true).empty());
}

TEST_F(Subtitles, ADrawnSubtitleIsABoxAndOneTextureRectangleAGlyph) {
    Subtitles_SetEnabled(true);
    EXPECT_TRUE(Draw(true).empty()) << "no clip yet";
    Subtitles_OnTextLine(0x2001);
    sVoice = 100;
    // "Go": G is not in the font, so the '?' glyph stands for it; o neither. One row: n = 1.
    const std::vector<DisplayCommand> high = Draw(true);
    // 13 commands of setup and box, ten for each of the two glyphs and one to close.
    ASSERT_EQ(high.size(), 13u + 2 * 10 + 1);
    // Positions are stored in quarter pixels, hence the factor 4: the box's top at 294 is written
    // as 1176. The fields are 64 bits wide because the second word can also carry a pointer, as it
    // does for a glyph's texture.
    const uint64_t head[13][2] = {
        {0xE7000000, 0},          {0xE3000A01, 0},          {0xE3000C00, 0},
        {0xE3001001, 0},          {0xE3001201, 0},          {0xE200001C, 0x00504240},
        {0xFCFFFFFF, 0xFFFDF6FB}, {0xFA000000, 0x000000A0}, {0xF6700540, 0x00100000 + 294 * 4},
        {0xE7000000, 0},          {0xFC119623, 0xFF2FFFFF}, {0xFA000000, 0xFFFFFFFF},
        {0xD7000002, 0xFFFFFFFF},
    };
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(high[i].w0, head[i][0]) << i;
        EXPECT_EQ(high[i].w1, head[i][1]) << i;
    }
    // The '?' glyph at 24 pixels: 10 cells of 4/3 pixels, 13 wide, advance 12, pitch 16.
    std::int32_t pitch = 0;
    std::int32_t width = 0;
    std::int32_t advance = 0;
    // Fetched through the same call that serves the drawing code, so the address can be compared
    // with the one in the list. The sizes are asserted because the expected words below are built
    // from them.
    const std::uint8_t* question = PortFont_GetGlyph('?', 24, &pitch, &width, &advance);
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(pitch, 16);
    ASSERT_EQ(width, 13);
    ASSERT_EQ(advance, 12);
    // One row lies 26 above 326, so its top is at 300, six pixels below the top of the box.
    const uint32_t y = 326 - 26;
    // The texture is loaded in units of two bytes: 16 bytes by 24 rows is 384 bytes, or 192 units,
    // stored as the last index, 191. The tile then ends at column 15 and row 23, while the
    // rectangle on screen is just the glyph's 13 pixels wide.
    const uint64_t glyph[10][2] = {
        {0xFD700000, reinterpret_cast<uintptr_t>(question)},
        {0xF5700000, 0x07000000},
        {0xE6000000, 0},
        {0xF3000000, 0x07000000 + (192 - 1) * 4096 + (2047 + 2) / 2},
        {0xE7000000, 0},
        {0xF5680000 + 2 * 512, 0x00080200},
        {0xF2000000, 15 * 16384 + 23 * 4},
        {0xE4000000 + ((((76 + 13) * 4) * 4096) & 0xFFE000) + (((y + 24) * 4) & 0xFFE),
         (((76 * 4) * 4096) & 0xFFE000) + ((y * 4) & 0xFFC)},
        {0xE1000000, 0},
        {0xF1000000, 0x04000400},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(high[13 + i].w0, glyph[i][0]) << i;
        EXPECT_EQ(high[13 + i].w1, glyph[i][1]) << i;
    }
    // The second glyph starts one advance further on.
    EXPECT_EQ(high[23 + 7].w1, ((((76 + 12) * 4) * 4096) & 0xFFE000) + ((y * 4) & 0xFFC));
    EXPECT_EQ(high.back().w0, 0xE7000000u);

    // Outside the high-resolution frame everything is halved and glyphs are drawn at half size.
    const std::vector<DisplayCommand> low = Draw(false);
    // The same number of commands, so the indices of the high-resolution list can be used again.
    ASSERT_EQ(low.size(), high.size());
    EXPECT_EQ(low[8].w0, 0xF63802A0u);
    EXPECT_EQ(low[8].w1, 0x00080000u + (294 / 2) * 4);
    EXPECT_EQ(low[13 + 7].w1, (((76 * 2) * 4096) & 0xFFE000) + ((y * 2) & 0xFFC));
    // The texture step is twice 0x0400, so the rectangle skips every second texel and the 24-pixel
    // glyph covers 12.
    EXPECT_EQ(low[13 + 9].w1, 0x08000800u);
}

TEST_F(Subtitles, TheSubtitleStaysWhileTheVoicePlaysAndGoesWhenTurnedOff) {
    Subtitles_SetEnabled(true);
    Subtitles_OnTextLine(0x2001);
    sVoice = 5;
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(Draw(true).empty());
    }
    // From here each Draw uses up one of the 44 frames that remain after the voice ends.
    sVoice = 0;
    for (int i = 0; i < 44; ++i) {
        ASSERT_FALSE(Draw(true).empty()) << i;
    }
    EXPECT_TRUE(Draw(true).empty());
    // A new clip would show even in silence, so the empty list that follows comes from the setting
    // alone.
    Subtitles_OnTextLine(0x2001);
    Subtitles_SetEnabled(false);
    EXPECT_TRUE(Draw(true).empty()) << "hidden at once";
}

TEST_F(Subtitles, TheTestLineShowsInEveryFrameWithoutTheSetting) {
    // The value is read as a hexadecimal clip id: 3000 picks the row SUBTITLE_ANNOUNCER_3000.
    ScopedEnv test{"PORT_SUBTITLE_TEST", "3000"};
    EXPECT_TRUE(Subtitles_IsEnabled());
    // 60 frames are more than the 44 a silent clip lasts, so this shows that the forced line does
    // not run out.
    for (int i = 0; i < 60; ++i) {
        // "AA A": three glyphs and a space on one row.
        ASSERT_EQ(Draw(true).size(), 13u + 3 * 10 + 1) << i;
    }
}

} // namespace
} // namespace KorvaneTest
