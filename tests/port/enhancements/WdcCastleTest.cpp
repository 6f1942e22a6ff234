// The castle extras: the extra trainers' rows, test switch, texts, battle lines and face filter,
// and the castle in cup format (rooms and cups, the cup tables built over a synthetic trainer
// archive, categories, scenes, progress and unlocks), with the settings behind a console variable
// store of the test's own.

#include "port/enhancements/WdcCastle.h"
#include "port/enhancements/WdcCupCards.h"

#include "game/audio/SoundCues.h"
#include "game/core/Application.h"
#include "game/core/AssetArchive.h"
#include "game/core/BattleMode.h"
#include "game/core/BattleModeHandlers.h"
#include "game/core/Heap.h"
#include "game/fragments/round_flow/RoundFlow.h"
#include "game/fragments/warden_castle/Castle.h"
#include "game/graphics/AssetSet.h"
#include "kit/config/ConsoleVariable.h"
#include "libtessaro/bridge/consolevariablebridge.h"
#include "orro/interpreter/RenderTargets.h"
#include "port/enhancements/BattleTracker.h"
#include "port/enhancements/EnhancementSettings.h"
#include "port/language/Language.h"
#include "port/runtime/CodeAddresses.h"

#include "TrainerArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;
using KorvaneTest::TrainerArchive;

// Copies the raw object bytes, so a test can read a field by its offset and compare whole rows.
// Every byte takes part: two rows are equal only if the builder writes all of a row, including
// bytes that have no meaning to the test.
std::vector<std::uint8_t> RowBytes(const RoundTrainer& row) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&row);
    return {p, p + sizeof row};
}

// Base fixture for the castle tests. The members build the environment first, then the constructor
// clears what earlier tests left in process-wide state; the destructor clears it again, so no
// choice, text or heap pointer outlives a test.
class WdcCastle : public ::testing::Test {
  protected:
    // Members are initialised before this body runs, so the environment variables are already in
    // place when the settings are reset. The heap is laid over mHeap last, giving the code under
    // test 65536 bytes that belong to this object.
    WdcCastle() {
        Port::ResetEnhancementSettingsForTests();
        Port::Enhancements::ResetWdcCastleForTests();
        Port::ResetLanguagesForTests();
        CVarBridgeSetConsoleVariable(std::make_shared<Kit::ConsoleVariable>(nullptr));
        Heap_Init(mHeap.data(), mHeap.data() + mHeap.size());
    }
    ~WdcCastle() override {
        // The destructor body runs while mHeap still exists. Detaching the heap here keeps the
        // global heap pointers from outliving the vector.
        Heap_Init(nullptr, nullptr);
        Orro::ResetRenderTargetQueueForTests();
        Port::ResetVblobsForTests();
        Port::Enhancements::ResetWdcCastleForTests();
        Port::ResetLanguagesForTests();
        Port::ResetEnhancementSettingsForTests();
    }

    // Writes the text table under the test's home directory. The rows go in unchanged after the
    // header, so the caller gives the three columns id,en,note and ends each row with its own
    // newline; an empty second column is a text without words.
    void Texts(const std::string& rows) const {
        mHome.Write("translation/port.csv", "id,en,note\n" + rows);
    }

    // Must stay at one address for the life of the fixture, because the heap keeps raw pointers to
    // its start and end; it is never resized.
    std::vector<std::uint8_t> mHeap = std::vector<std::uint8_t>(1 << 16);
    // Declared before mKitHome, whose initialiser reads this path. Swapping the two would read a
    // directory object that has not been constructed yet. Destruction runs in reverse, so the
    // variable goes before the directory.
    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().string()};
    // The value 2 puts the castle in cup format for every test of this fixture; a test that wants
    // the plain castle sets 1 in a scope of its own.
    ScopedEnv mContinues{"PORT_WDC_CONTINUES", "2"};
    // The variables given nullopt keep a value from the developer's own environment from steering
    // the tests.
    ScopedEnv mProgress{"PORT_WDC_CUP_PROGRESS", std::nullopt};
    ScopedEnv mLog{"PORT_ENH_LOG", std::nullopt};
    ScopedEnv mTrainer{"PORT_WDC_EXTRA_TRAINER", std::nullopt};
};

// ---- Extra trainers --------------------------------------------------------------------------------

TEST_F(WdcCastle, AnExtraTrainerRowIsSixLevelFiftyMembersWithTheRoundsValueFiveTimes) {
    for (int trainer : {0, 1}) {
        for (int round2 : {0, 1}) {
            RoundTrainer row;
            // Filling with 0xAA makes a byte the builder forgets visible: the zero checks below
            // would then see 0xAA instead of 0.
            std::memset(&row, 0xAA, sizeof row);
            Enh_BuildExtraTrainerRow(trainer, round2, &row);
            const std::vector<std::uint8_t> b = RowBytes(row);
            EXPECT_EQ(b[3], trainer == 0 ? 0 : 255) << "the trainer code";
            EXPECT_EQ(b[4], 6);
            EXPECT_EQ((std::vector<std::uint8_t>{b[5], b[6], b[7]}), (std::vector<std::uint8_t>{0, 0, 0}));
            for (int m = 0; m < 6; ++m) {
                // A row is an 8-byte head followed by six members of 24 bytes, 152 bytes in all,
                // so offsets 22 and 23 are the last two of a member.
                const std::uint8_t* p = row.members[m];
                EXPECT_EQ(p[0], 50);
                EXPECT_EQ(p[3], 0);
                EXPECT_EQ(p[8], 0);
                EXPECT_EQ(p[9], 0x80);
                // Bytes 10 to 19 hold five 16-bit values. Each later pair is compared with the
                // first; for k = 4 that is bytes 18 and 19 against 10 and 11.
                for (int k = 1; k < 5; ++k) {
                    EXPECT_EQ(p[10 + 2 * k], p[10]) << "high byte first, five times";
                    EXPECT_EQ(p[11 + 2 * k], p[11]);
                }
                // The OR is zero only if both bytes are zero, so one check covers the pair.
                EXPECT_EQ(p[22] | p[23], 0);
            }
        }
        RoundTrainer one;
        RoundTrainer two;
        Enh_BuildExtraTrainerRow(trainer, 0, &one);
        Enh_BuildExtraTrainerRow(trainer, 1, &two);
        EXPECT_NE(RowBytes(one), RowBytes(two)) << "round 2 has a team of its own";
    }
    // Trainer 2 does not exist: the builder must leave the row as it was, which the surviving 0xAA
    // shows. The null row after it has no result to check; the call only has to return.
    RoundTrainer untouched;
    std::memset(&untouched, 0xAA, sizeof untouched);
    Enh_BuildExtraTrainerRow(2, 0, &untouched);
    EXPECT_EQ(untouched.memberCount, 0xAA);
    Enh_BuildExtraTrainerRow(0, 0, nullptr);
}

// The switch is read once and must name a trainer exactly; only the first room's tables 13 and 40
// with rows are rewritten, and only battle 0 of room index 5 takes the trainer's category.
TEST_F(WdcCastle, TheTestSwitchPutsItsTrainerIntoTheFirstRoom) {
    struct Case {
        const char* value;
        int code; // -1: nothing chosen
    };
    // The value is compared with case and blanks counted, so "Cal" and "mentor " choose nobody,
    // and neither does an empty value.
    for (const Case c : {Case{"cal", 0}, Case{"mentor", 255}, Case{"Cal", -1}, Case{"mentor ", -1}, Case{"", -1}}) {
        // The choice is kept after the first read, so each case has to forget the previous one
        // before any function asks for it; otherwise every case would answer like the first.
        Port::Enhancements::ResetWdcCastleForTests();
        ScopedEnv value("PORT_WDC_EXTRA_TRAINER", c.value);
        // Room for the 4-byte table head and two rows, zeroed. The table type is laid over plain
        // bytes, hence the explicit alignment.
        alignas(8) std::uint8_t bytes[4 + 2 * sizeof(RoundTrainer)] = {};
        auto* table = reinterpret_cast<RoundTable*>(bytes);
        table->rowCount = 2;
        // A marker in the first row: as long as it reads 7, the row has not been rewritten.
        table->rows[0].textGroup = 7;
        Enh_TestWdcExtraTrainer(table, 14);
        EXPECT_EQ(table->rows[0].textGroup, 7) << "not a first-room table";
        Enh_TestWdcExtraTrainer(table, 40);
        if (c.code < 0) {
            EXPECT_EQ(table->rows[0].textGroup, 7) << c.value;
            EXPECT_EQ(Enh_GetWdcExtraTrainer(3, 5, 0), 3) << c.value;
            continue;
        }
        RoundTrainer expected;
        // Table 40 is the first room's round-2 table (13 is its round-1 one), so the expected row
        // is built with round2 = 1.
        Enh_BuildExtraTrainerRow(c.code == 0 ? 0 : 1, 1, &expected);
        EXPECT_EQ(RowBytes(table->rows[0]), RowBytes(expected)) << c.value << ": its round-2 row";
        // Only row 0 is replaced; the second row keeps its zero.
        EXPECT_EQ(table->rows[1].textGroup, 0);
        // The arguments are the category to fall back on, the room index and the battle. Trainer
        // code 0 answers 28 and code 255 answers 27; another battle or room gives the 3 back.
        EXPECT_EQ(Enh_GetWdcExtraTrainer(3, 5, 0), c.code == 0 ? 28 : 27);
        EXPECT_EQ(Enh_GetWdcExtraTrainer(3, 5, 1), 3);
        EXPECT_EQ(Enh_GetWdcExtraTrainer(3, 6, 0), 3);
        table->rowCount = 0;
        table->rows[0].textGroup = 9;
        Enh_TestWdcExtraTrainer(table, 13);
        EXPECT_EQ(table->rows[0].textGroup, 9) << "a table without rows is left alone";
        // The variable now names nobody. If it were read again the answer would fall back to 3, so
        // anything else proves that the first choice is kept.
        ScopedEnv changed("PORT_WDC_EXTRA_TRAINER", "nobody");
        EXPECT_NE(Enh_GetWdcExtraTrainer(3, 5, 0), 3) << "the switch is not read again";
    }
}

// Covers the three kinds of answer: a text with its face prefix, an empty string, which is still
// an answer, and null, which leaves the text to the game.
TEST_F(WdcCastle, MentorTextsCarryTheFaceAndTheirPrefixes) {
    Texts("PORT_MENTOR_CLASS,Mentor,\nPORT_MENTOR_TEMPO_GAINED,Fast.,\nPORT_MENTOR_SCHOOL_BOARD,Board.,\n"
          "PORT_MENTOR_GREETING,,\nPORT_MENTOR_DRAW," +
          std::string(400, 'x') + ",\n");
    struct Case {
        int group, index;
        const char* text; // null: the game's own
    };
    // Group 331 holds indexes 0 to 39, so 39 answers and 40 gives null. Groups 41 and 42 answer
    // only at 199, with the same class text, the second in capitals.
    const Case cases[] = {
        {331, 21, "<FACE,67,0><WAZA,153,1>Fast."}, {331, 22, "<FACE,67,0><WAZA,226,3>Board."},
        {331, 12, "<FACE,67,0>........."},         {331, 0, "<FACE,67,0>........."},
        {331, 35, ""},                             {331, 39, "<FACE,67,0>"},
        {331, 40, nullptr},                        {330, 3, nullptr},
        {41, 199, "Mentor"},                       {42, 199, "MENTOR"},
        {41, 198, nullptr},
    };
    for (const Case& c : cases) {
        const char* text = Enh_GetMentorText(c.group, c.index);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr) << c.group << "/" << c.index;
        } else {
            // ASSERT rather than EXPECT, because comparing a null pointer as a string would not
            // give a useful failure.
            ASSERT_NE(text, nullptr) << c.group << "/" << c.index;
            EXPECT_STREQ(text, c.text) << c.group << "/" << c.index;
        }
    }
    const std::string draw = Enh_GetMentorText(331, 31);
    // 320 bytes less the terminator leave 319 characters: 11 go to the face prefix and 308 to the
    // first x characters, and the rest of the 400 is cut.
    EXPECT_EQ(draw.size(), 319u) << "a long text fills the 320-byte buffer";
    EXPECT_EQ(draw.substr(0, 12), "<FACE,67,0>x");
    EXPECT_EQ(Enh_GetPortMessageGroupSize(331), 40);
    EXPECT_EQ(Enh_GetPortMessageGroupSize(76), 0);
}

// Lines of code 255 follow their own rules; code 0 (the other extra trainer) and sides past 1 are
// never affected.
TEST_F(WdcCastle, MentorLinesFollowTheirOwnRules) {
    // Every check here depends on state left by the calls before it (the forfeit alternation and
    // the send-out flag of each side), so the order of the blocks matters.
    Texts("PORT_MENTOR_FORFEIT,Run away.,\nPORT_MENTOR_FORFEIT_LUCK,Good luck.,\nPORT_MENTOR_CRIT_LANDED,,\n");
    EXPECT_EQ(Enh_IsExtraTrainerCode(255), 1);
    EXPECT_EQ(Enh_IsExtraTrainerCode(0), 0);
    // The forfeit line alternates with each battle's first line.
    std::vector<std::string> forfeits;
    for (int battle = 0; battle < 3; ++battle) {
        EXPECT_EQ(Enh_GetMentorLine(1, 255, 3), 1);
        forfeits.push_back(Enh_GetMentorText(331, 32));
    }
    EXPECT_EQ(forfeits, (std::vector<std::string>{"<FACE,67,0>Run away.", "<FACE,67,0>Good luck.",
                                                  "<FACE,67,0>Run away."}));
    // A send-out line once after a voluntary switch, none after a faint.
    Enh_SetSendOutLineAllowed(1, 1);
    // Saying the line uses the permission up: the same question gives 1 and then 0 without any
    // call in between.
    EXPECT_EQ(Enh_GetMentorLine(1, 255, 5), 1);
    EXPECT_EQ(Enh_GetMentorLine(1, 255, 5), 0);
    Enh_SetSendOutLineAllowed(1, 0);
    EXPECT_EQ(Enh_GetMentorLine(1, 255, 4), 0);
    Enh_SetSendOutLineAllowed(1, 1);
    Enh_GetMentorLine(1, 255, 3);
    EXPECT_EQ(Enh_GetMentorLine(1, 255, 7), 0) << "the first line clears the flag";
    struct Case {
        int side, code, line, said;
    };
    const Case cases[] = {{1, 255, 12, 0}, {1, 255, 18, 0}, {1, 255, 14, 0}, {1, 255, 15, 1}, {1, 255, 32, 1},
                          {1, 255, 33, 0}, {0, 0, 12, 1},   {0, 0, 5, 1},    {2, 255, 12, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Enh_GetMentorLine(c.side, c.code, c.line), c.said) << c.side << " " << c.code << " " << c.line;
    }
}

TEST_F(WdcCastle, MentorEventsAndReactions) {
    struct Fits {
        int code, kind, argument, moveType, type1, type2, fits;
    };
    // For code 255 and kind 5, the argument must be 1 to 6 and the move type must equal one of the
    // two types: type 4 fits (3, 4), type 2 does not. Type 255 never matches, even against another
    // 255. Any other kind or code fits without a look at the rest.
    for (const Fits c : {Fits{255, 5, 1, 3, 3, 4, 1}, Fits{255, 5, 6, 4, 3, 4, 1}, Fits{255, 5, 7, 3, 3, 4, 0},
                         Fits{255, 5, 0, 3, 3, 4, 0}, Fits{255, 5, 1, 2, 3, 4, 0}, Fits{255, 5, 1, 255, 255, 4, 0},
                         Fits{255, 4, 9, 2, 3, 4, 1}, Fits{0, 5, 9, 2, 3, 4, 1}}) {
        EXPECT_EQ(Enh_MentorLineFitsEvent(c.code, c.kind, c.argument, c.moveType, c.type1, c.type2), c.fits)
            << c.code << " " << c.kind << " " << c.argument << " " << c.moveType;
    }
    struct Reaction {
        int attacker, defender, move, type1, type2, missed, line, byAttacker;
    };
    for (const Reaction c : {Reaction{255, 0, 153, 1, 8, 0, 23, 1}, Reaction{255, 255, 153, 1, 2, 1, 24, 0},
                             Reaction{0, 255, 153, 5, 5, 1, 24, 0}, Reaction{0, 255, 153, 5, 5, 0, -1, 7},
                             Reaction{255, 0, 152, 5, 5, 1, -1, 7}}) {
        // Starts at 7, a value the function never gives, so the cases without a line also prove
        // that the output is left untouched.
        int by = 7;
        EXPECT_EQ(Enh_GetMentorReactionLine(c.attacker, c.defender, c.move, c.type1, c.type2, c.missed, &by), c.line);
        EXPECT_EQ(by, c.byAttacker);
    }
}

// A texture entry of the test's own: header 16 bytes with the pixel offset in bytes 13..15, the
// sizes eight and six bytes before the pixels, W x H pixels of one colour.
std::vector<std::uint8_t> Texture(int width, int height, std::uint16_t colour, std::uint32_t pixelOffset = 32) {
    // Sized to end exactly with the last pixel: 144 x 90 with pixels at 32 takes 32 + 25920 =
    // 25952 bytes. The test of a cut entry relies on there being no slack.
    std::vector<std::uint8_t> e(pixelOffset + static_cast<std::size_t>(width) * height * 2, 0);
    // The first big-endian word becomes 3, the one value the tests show accepted; 2 is refused.
    e[3] = 3;
    // With pixels at 32, bytes 13 to 15 read F0 00 20. The face can be built only if the F0 is not
    // taken as part of the offset, since 0xF00020 lies far past the entry.
    e[13] = static_cast<std::uint8_t>(0xF0 | (pixelOffset >> 16));
    e[14] = static_cast<std::uint8_t>(pixelOffset >> 8);
    e[15] = static_cast<std::uint8_t>(pixelOffset);
    // Both sizes are big-endian. For pixels at 32 the width sits in bytes 24 and 25 and the height
    // in 26 and 27, so 144 x 90 is stored as 00 90 00 5A.
    e[pixelOffset - 8] = static_cast<std::uint8_t>(width >> 8);
    e[pixelOffset - 7] = static_cast<std::uint8_t>(width);
    e[pixelOffset - 6] = static_cast<std::uint8_t>(height >> 8);
    e[pixelOffset - 5] = static_cast<std::uint8_t>(height);
    for (std::size_t p = pixelOffset; p + 1 < e.size(); p += 2) {
        e[p] = static_cast<std::uint8_t>(colour >> 8);
        e[p + 1] = static_cast<std::uint8_t>(colour);
    }
    return e;
}

// Reads one pixel of the finished picture: an 8-byte head, then 64 pixels of two bytes per row.
// Odd rows have the two 4-byte halves of each 8 bytes exchanged, which the XOR with 4 undoes.
// Pixel (3, 3) is at 8 + 384 + (6 ^ 4) = 394, pixel (2, 3) at 392.
std::uint16_t FacePixel(const std::vector<std::uint8_t>& face, int x, int y) {
    const std::size_t at = 8 + static_cast<std::size_t>(y) * 128 + ((static_cast<std::size_t>(x) * 2) ^ (y & 1 ? 4u : 0u));
    return static_cast<std::uint16_t>(face[at] << 8 | face[at + 1]);
}

// The square from row 3, column 3 averages 90 x 90 source pixels into 58 x 58 from column 52 on;
// transparent pixels count as black and the border keeps the base picture.
TEST_F(WdcCastle, TheFaceIsABoxFilteredSquareOfTheTexture) {
    // Every untouched pixel reads 0x1111, which is neither the source colour nor black, so the
    // kept border can be told from the filtered square.
    std::vector<std::uint8_t> face(PICTURE_BYTES, 0x11);
    std::vector<std::uint8_t> entry = Texture(144, 90, 0xF83F); // red 31, blue 31, opaque
    // Columns 52..53 of row 0 transparent: the first box is pixel (52, 0) alone.
    for (int x : {52, 53}) {
        const std::size_t at = 32 + static_cast<std::size_t>(x) * 2;
        // Changes 0xF83F to 0xF83E, which clears only the opacity bit. Red and blue stay at 31, so
        // a filter that ignored opacity would give a purple pixel instead of a black one.
        entry[at + 1] = 0x3E;
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    ASSERT_TRUE(Port::Enhancements::FilterMentorFace(face.data(), entry.data(), static_cast<std::uint32_t>(entry.size()),
                                                     &w, &h));
    EXPECT_EQ(w, 144);
    EXPECT_EQ(h, 90);
    // All source pixels under this box have one colour, so the average must give exactly that
    // colour back, opacity bit included.
    EXPECT_EQ(FacePixel(face, 10, 10), 0xF83F);
    // The square starts at 3 and is 58 wide, so it ends at 60; pixel 61 already belongs to the
    // border.
    EXPECT_EQ(FacePixel(face, 60, 60), 0xF83F) << "the last box";
    // Box (0, 0) covers rows 0..0 and columns 52..52 (90 / 58 = 1): transparent, so black.
    EXPECT_EQ(FacePixel(face, 3, 3), 0x0001);
    EXPECT_EQ(FacePixel(face, 2, 3), 0x1111) << "the border stays";
    EXPECT_EQ(FacePixel(face, 61, 61), 0x1111);

    // The sizes name pixels past the loaded entry: no face (and nothing read past it).
    std::vector<std::uint8_t> cut = Texture(144, 90, 0xF83F);
    // Takes off only the last pixel, (143, 89). The filter samples columns 52 to 141 and would
    // never reach it, so the refusal shows that the full width and height are checked against the
    // entry's size.
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(Port::Enhancements::FilterMentorFace(face.data(), cut.data(), static_cast<std::uint32_t>(cut.size()),
                                                      &w, &h));
    std::vector<std::uint8_t> small = Texture(144, 90, 0xF83F);
    small[3] = 2;
    EXPECT_FALSE(Port::Enhancements::FilterMentorFace(face.data(), small.data(),
                                                      static_cast<std::uint32_t>(small.size()), &w, &h))
        << "a first word of 2";
}

// Without the game's pictures the face cannot be built: picture 67 is the port's and gives none,
// other pictures are the game's.
TEST_F(WdcCastle, AFaceThatCannotBeBuiltGivesNoPicture) {
    // Starts at 5 so that both answers, 0 for the game's picture and 1 for the port's, have to be
    // written by the call.
    std::int32_t handled = 5;
    EXPECT_EQ(Enh_BuildMentorPicture(nullptr, 49, 0, &handled), nullptr);
    EXPECT_EQ(handled, 0);
    // Asked twice because a failed first try must not change the second answer.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(Enh_BuildMentorPicture(nullptr, 67, 0, &handled), nullptr);
        EXPECT_EQ(handled, 1);
    }
}

// ---- Cup format ---------------------------------------------------------------------------------------

TEST_F(WdcCastle, RoomsBelongToCups) {
    // The cup of rooms 1 to 20 in order. A room's index in the tables is its number plus 4, so
    // room 1 is index 5 and room 20 is index 24. Cup 4 is not contiguous: it holds rooms 10, 11
    // and 20.
    const int cups[20] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 4};
    for (int number = 1; number <= 20; ++number) {
        EXPECT_EQ(Enh_GetWdcCupOfTable(number + 4), cups[number - 1]) << number;
    }
    // One below and one above the range of room indexes: no cup.
    EXPECT_EQ(Enh_GetWdcCupOfTable(4), -1);
    EXPECT_EQ(Enh_GetWdcCupOfTable(25), -1);
    struct Same {
        int a, b, same;
    };
    // Index 14 and 24 are rooms 10 and 20, both of cup 4; 10 and 11 are neighbours in different
    // cups. Index 4 belongs to no cup and so never matches.
    for (const Same c : {Same{5, 7, 1}, Same{10, 11, 0}, Same{14, 24, 1}, Same{21, 16, 1}, Same{5, 4, 0}}) {
        EXPECT_EQ(Enh_WdcCupSameCup(c.a, c.b), c.same) << c.a << " " << c.b;
    }
    struct Map {
        int from, to;
    };
    // This function takes room numbers, not indexes, and gives the room that stands for the cup.
    // For cup 3 that is 17, not its lowest room 12, which agrees with first index 21 = 17 + 4
    // below. Numbers without a cup come back unchanged.
    for (const Map c : {Map{2, 1}, Map{3, 1}, Map{20, 10}, Map{11, 10}, Map{12, 17}, Map{9, 7}, Map{0, 0}, Map{21, 21},
                        Map{100, 100}}) {
        EXPECT_EQ(Enh_MapWdcCastleIndex(c.from), c.to) << c.from;
    }
    // Any room of a cup leads to the first room of the next one, but the chain stops at the third
    // cup: index 11 answers -1.
    for (const Map c : {Map{5, 8}, Map{7, 8}, Map{8, 11}, Map{10, 11}, Map{11, -1}, Map{4, -1}}) {
        EXPECT_EQ(Enh_WdcCupNextCupRoom(c.from), c.to) << c.from;
    }
    // Indexed by cup; the sixth entry asks for a cup that does not exist.
    const int firsts[6] = {5, 8, 11, 21, 14, -1};
    for (int cup = 0; cup < 6; ++cup) {
        EXPECT_EQ(Enh_WdcCupFirstRoomIndex(cup), firsts[cup]);
    }
    struct Table {
        int mode, room, round2, table;
    };
    // A cup's table is 72 + 2 x cup + round2: index 24 in round 2 is cup 4, so 72 + 8 + 1 = 81,
    // and index 21 in round 1 is 72 + 6 = 78. Modes outside 0x300 to 0x3FF and rooms outside every
    // cup give -1.
    for (const Table c : {Table{0x300, 5, 0, 72}, Table{0x3FF, 7, 1, 73}, Table{0x300, 24, 1, 81},
                          Table{0x300, 21, 0, 78}, Table{0x2FF, 5, 0, -1}, Table{0x400, 5, 0, -1},
                          Table{0x300, 25, 0, -1}}) {
        EXPECT_EQ(Enh_GetWdcTableIndex(c.mode, c.room, c.round2), c.table) << c.mode << " " << c.room;
    }
}

// With castle continues at 1 every function answers as the plain castle does; the functions that
// only describe the cups still answer.
TEST_F(WdcCastle, OutsideCupFormatTheCastleIsPlain) {
    // Overrides the fixture's 2 until the end of the test.
    ScopedEnv continues("PORT_WDC_CONTINUES", "1");
    EXPECT_EQ(Enh_IsWdcCupMode(), 0);
    EXPECT_EQ(Enh_GetWdcCupOfTable(5), -1);
    EXPECT_EQ(Enh_WdcCupSameCup(5, 6), 0);
    EXPECT_EQ(Enh_MapWdcCastleIndex(3), 3);
    EXPECT_EQ(Enh_WdcCupNextCupRoom(5), -1);
    EXPECT_EQ(Enh_GetWdcTableIndex(0x300, 5, 0), -1);
    EXPECT_EQ(Enh_GetWdcCategory(9, 14, 0), 9);
    // The -5 values show that a refused call leaves its outputs alone, not merely that it returns
    // 0.
    std::int32_t stage = -5;
    std::int32_t value = -5;
    EXPECT_EQ(Enh_GetWdcSceneValues(14, 0, &stage, &value), 0);
    EXPECT_EQ(stage, -5);
    EXPECT_EQ(Enh_WdcCupCleared(5, 0), -1);
    EXPECT_EQ(Enh_WdcCupHidesRoom(1, 14), 0);
    // Even with the flag set, the scene question must answer 0 outside cup format.
    Enh_SetWdcCupFourFlag(1);
    EXPECT_EQ(Enh_IsWdcCastleCupScene(), 0);
    EXPECT_EQ(Enh_GetWdcLastCup(), 1);
    std::int32_t masks[4] = {-1, -1, -1, -1};
    Enh_WdcCupLoadUnlocks(0, &masks[0], &masks[1], &masks[2], &masks[3]);
    EXPECT_EQ(masks[0], -1) << "the castle keeps the save's unlocks";
    EXPECT_EQ(Enh_WdcCupFirstRoomIndex(1), 8);
    std::int32_t leaders[3];
    // The answer is the number of leaders and the array receives their battle numbers, which need
    // not be neighbours: cup 2 has 3, 6 and 7. Cup 3 has none and answers 0.
    EXPECT_EQ(Enh_WdcCupLeaders(2, leaders), 3);
    EXPECT_EQ((std::vector<int>(leaders, leaders + 3)), (std::vector<int>{3, 6, 7}));
    EXPECT_EQ(Enh_WdcCupLeaders(3, leaders), 0);
}

TEST_F(WdcCastle, CupBattlesTakeTheirSourcesCategoriesAndScenes) {
    // Cup 4: extra trainer 0, room 10 rows 0..3, room 11, room 20, extra trainer 1.
    struct Case {
        int battle;
        int category; // -1: the game's category of the source
        int sourceRoom, row, stage, value;
    };
    // Battles 1 to 4 are room 10's rows 0 to 3 (index 14), battle 5 is room 11 (index 15). In the
    // scene numbers the row is added to the room's second value: row 0 gives 1, row 3 gives 4.
    // Source rooms -1 and -2 mark the two extra trainers.
    const Case cases[] = {
        {0, 28, -1, 0, 17, 10}, {1, -1, 14, 0, 11, 1}, {4, -1, 14, 3, 11, 4}, {5, -1, 15, 0, 12, 1},
        {7, 27, -2, 0, 18, 0},
    };
    for (const Case& c : cases) {
        const int expected = c.category >= 0 ? c.category : BattleMode_GetCategory(0x300, c.sourceRoom, c.row);
        // The 99 is the category to fall back on, so it would show up if the cup battle were not
        // recognised. The room may be any of the cup: 24 is used here and 14 for the scene, with
        // the same battles behind them.
        EXPECT_EQ(Enh_GetWdcCategory(99, 24, c.battle), expected) << c.battle;
        std::int32_t stage = 0;
        std::int32_t value = 0;
        EXPECT_EQ(Enh_GetWdcSceneValues(14, c.battle, &stage, &value), 1);
        EXPECT_EQ(stage, c.stage) << c.battle;
        EXPECT_EQ(value, c.value) << c.battle;
    }
    // Cup 0, battle 2 is room 2 row 1: the room's numbers, the second plus the row.
    std::int32_t t1 = 0;
    std::int32_t t2 = 0;
    Castle_GetTableEntry(2, &t1, &t2);
    std::int32_t stage = 0;
    std::int32_t value = 0;
    ASSERT_EQ(Enh_GetWdcSceneValues(6, 2, &stage, &value), 1);
    EXPECT_EQ(stage, t1);
    EXPECT_EQ(value, t2 + 1);
    EXPECT_EQ(Enh_GetWdcCategory(99, 24, 8), 99) << "past the eighth battle";
    EXPECT_EQ(Enh_GetWdcSceneValues(24, 8, &stage, &value), 0);
    std::int32_t trainer = 0;
    std::int32_t row = 0;
    // A battle's key is its source room and row, so battle 4 is (14, 3). The extra trainers have
    // no room and use 25 and 26, just past the last room index 24, where no room's key can
    // collide.
    const int keys[3][3] = {{0, 25, 0}, {4, 14, 3}, {7, 26, 0}};
    for (const auto& k : keys) {
        ASSERT_EQ(Enh_WdcCupMemoryKey(24, k[0], &trainer, &row), 1);
        EXPECT_EQ(trainer, k[1]);
        EXPECT_EQ(row, k[2]);
    }
    EXPECT_EQ(Enh_WdcCupMemoryKey(4, 0, &trainer, &row), 0);
}

TEST_F(WdcCastle, CupTablesAreBuiltFromTheRoomsTables) {
    // Tables 0..59: room 10's round-2 table (49) has three rows, room 11's (50) none, room 20's
    // (59) is past the archive.
    std::vector<int> rows(59, 2);
    rows[49] = 3;
    rows[50] = 0;
    TrainerArchive archive(rows);
    // Table 81 is not in the archive at all: it is cup 4's round-2 table, put together from the
    // rooms' tables.
    auto* table = Enh_WdcCupSetTable(archive.Get(), 81);
    ASSERT_NE(table, nullptr);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(table);
    EXPECT_EQ(bytes[0], 8);
    RoundTrainer extra;
    Enh_BuildExtraTrainerRow(0, 1, &extra);
    EXPECT_EQ(RowBytes(table->rows[0]), RowBytes(extra)) << "extra trainer 0's round-2 row";
    Enh_BuildExtraTrainerRow(1, 1, &extra);
    EXPECT_EQ(RowBytes(table->rows[7]), RowBytes(extra)) << "extra trainer 1's round-2 row";
    struct Row {
        int battle, classText, nameText, members, sourceRows;
    };
    // The archive's rows carry their table number as classText and their row number as nameText,
    // so each built row tells where it came from. Battle 4 wants row 3 of a table with three rows;
    // it, the empty table and the missing one all give a zeroed row.
    for (const Row c : {Row{1, 49, 0, 1, 3}, Row{3, 49, 2, 1, 3}, Row{4, 0, 0, 0, 3}, Row{5, 0, 0, 0, 0},
                        Row{6, 0, 0, 0, 0}}) {
        EXPECT_EQ(table->rows[c.battle].classText, c.classText) << c.battle;
        EXPECT_EQ(table->rows[c.battle].nameText, c.nameText) << c.battle;
        EXPECT_EQ(table->rows[c.battle].memberCount, c.members) << c.battle;
        std::int32_t room = 0;
        std::int32_t row = 0;
        std::int32_t count = -1;
        // This call takes no archive, so the source row counts are those found when the cup table
        // was last built; build the table first. A count of 0 covers both an empty and a missing
        // source.
        EXPECT_EQ(Enh_WdcCupBattle(4, c.battle, &room, &row, &count), 1);
        EXPECT_EQ(count, c.sourceRows) << c.battle;
    }
    // Eight rows of 152 bytes after the 4-byte head end at 4 + 1216 = 1220. The next 152 bytes, up
    // to 1372, are the place of a ninth row and must be filled with 0xFF.
    for (std::size_t i = 1220; i < 1372; ++i) {
        ASSERT_EQ(bytes[i], 0xFF) << i;
    }
    std::int32_t room = 0;
    // Starts at 5 so that the 0 expected for the extra trainer has to be written.
    std::int32_t row = 5;
    std::int32_t count = 0;
    EXPECT_EQ(Enh_WdcCupBattle(4, 7, &room, &row, &count), 0);
    EXPECT_EQ(room, -2);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(count, 1);
    // Cup 5 does not exist. That is -1, apart from the 0 given for an extra trainer and the 1 for
    // a room's row.
    EXPECT_EQ(Enh_WdcCupBattle(5, 0, &room, &row, &count), -1);

    // Cup 0 round 1 (table 72) takes rooms 1..3's tables 13..15.
    auto* first = Enh_WdcCupSetTable(archive.Get(), 72);
    ASSERT_NE(first, nullptr);
    // Battle 2 of cup 0 is room 2's second row, and room 2's round-1 table is 12 + 2 = 14.
    EXPECT_EQ(first->rows[2].classText, 14);
    EXPECT_EQ(first->rows[2].nameText, 1);
    EXPECT_EQ(Enh_WdcCupSetTable(archive.Get(), 20), AssetArchive_LoadEntry(archive.Get(), 20))
        << "other tables are the archive's";
}

TEST_F(WdcCastle, ProgressOpensTheCastle) {
    struct Case {
        int progress, roomMask, floorMask, stage, flags;
    };
    // The low byte has one bit per cleared cup and the high byte holds the flags, given back with
    // 8 added: 0x0301 gives 3 | 8 = 11. Cups count only without a gap from cup 0: 0x0012 has cups
    // 1 and 4 but not 0, and opens no more than 0x0000.
    const Case cases[] = {
        {0x0000, 3, 0, 0, 8},     {0x0001, 31, 0, 0, 8},     {0x0003, 255, 0, 0, 8},  {0x0007, 255, 0, 2, 8},
        {0x000F, 255, 255, 2, 8}, {0x001F, 255, 255, 3, 8}, {0x0012, 3, 0, 0, 8},    {0x0301, 31, 0, 0, 11},
    };
    for (const Case& c : cases) {
        Enh_SetWdcCupProgress(1, c.progress);
        std::int32_t v[4] = {};
        Enh_WdcCupLoadUnlocks(1, &v[0], &v[1], &v[2], &v[3]);
        EXPECT_EQ((std::vector<int>(v, v + 4)), (std::vector<int>{c.roomMask, c.floorMask, c.stage, c.flags}))
            << std::hex << c.progress;
    }
    Enh_SetWdcCupProgress(0, 0x0503);
    Enh_WdcCupStoreFlags(0, 0x1A);
    // Storing flags replaces the high byte, 05 by 1A, and keeps the cleared cups 03. Round 1 still
    // holds the last value written by the loop above.
    EXPECT_EQ(Enh_GetWdcCupProgress(0), 0x1A03) << "the flags byte above the cups";
    EXPECT_EQ(Enh_GetWdcCupProgress(1), 0x0301) << "the other round's progress is its own";

    Enh_SetWdcCupProgress(0, 0);
    // The answer is the number of the cup just recorded, not a count: index 8 is cup 1, index 6 is
    // cup 0. Their bits together make 0x03 whatever the order.
    EXPECT_EQ(Enh_WdcCupCleared(8, 0), 1);
    EXPECT_EQ(Enh_WdcCupCleared(6, 0), 0);
    EXPECT_EQ(Enh_GetWdcCupProgress(0), 0x03);
    // True only between two events: cups 0 and 1 are cleared and cup 2 is not. Clearing cup 2
    // through index 11 turns it off again.
    EXPECT_EQ(Enh_WdcCupThirdOpen(0), 1);
    EXPECT_EQ(Enh_WdcCupAllButLastCleared(0), 0);
    EXPECT_EQ(Enh_WdcCupCleared(11, 0), 2);
    EXPECT_EQ(Enh_WdcCupThirdOpen(0), 0);
    EXPECT_EQ(Enh_WdcCupCleared(21, 0), 3);
    // Needs cups 0 to 3, so it holds only after index 21 has added cup 3.
    EXPECT_EQ(Enh_WdcCupAllButLastCleared(0), 1);
    EXPECT_EQ(Enh_WdcCupFinalOpen(0, 0), 1);
    EXPECT_EQ(Enh_WdcCupFinalOpen(0, 2), 0);
    EXPECT_EQ(Enh_WdcCupCleared(30, 0), -1);

    // Indexes 14 and 24 are rooms of the same cup, yet which one is hidden depends on the first
    // argument: 1 hides 14 but not 24, and 3 hides 24.
    for (const auto& hides : {std::vector<int>{1, 14, 1}, {3, 24, 1}, {1, 24, 0}, {2, 14, 0}}) {
        EXPECT_EQ(Enh_WdcCupHidesRoom(hides[0], hides[1]), hides[2]) << hides[0] << " " << hides[1];
    }
    Enh_SetWdcCupFourFlag(1);
    EXPECT_EQ(Enh_IsWdcCastleCupScene(), 1);
    Enh_SetWdcCupFourFlag(0);
    EXPECT_EQ(Enh_IsWdcCastleCupScene(), 0);
}

// ---- Cup cards ------------------------------------------------------------------------------------------

std::vector<std::int32_t>* sCardCues = nullptr;

// A castle screen of the test's own: one area with the first rooms of cups 0, 3 and 4 and two more
// of cup 0, the panel manager laid out at (100, 300), panels 400 x 30, cards 350 wide (308 used),
// every animation ending in the frame it starts.
class CupCards : public WdcCastle {
  protected:
    // Runs after the base constructor, so cup format and the heap are ready. The castle's globals
    // are cleared before the area, hooks and layout are set, since a reset afterwards would wipe
    // them.
    CupCards() {
        Castle_ResetForTests();
        std::memset(gCastlePanels, 0, sizeof gCastlePanels);
        gCastlePanelManager = CastlePanelManager{};
        gCastlePanelTimings = CastlePanelTimings{};
        Port::Enhancements::ResetWdcCupCardsForTests();
        // The castle reaches the cup cards through these function pointers of the application, so
        // all of them are filled before it is installed; the installed object must outlive every
        // castle call.
        mApp.Enh_IsWdcCupMode = Enh_IsWdcCupMode;
        mApp.Enh_WdcCupCardsUnfold = Enh_WdcCupCardsUnfold;
        mApp.Enh_WdcCupUnfoldStep = Enh_WdcCupUnfoldStep;
        mApp.Enh_WdcCupFoldStep = Enh_WdcCupFoldStep;
        mApp.Enh_WdcCupSlideInPanels = Enh_WdcCupSlideInPanels;
        Game_InstallApplication(&mApp);
        // List entries 0 to 4. Entries 0, 1 and 2 are all cup 0; entry 3 is cup 3 and entry 4 is
        // cup 4, so a cursor value chooses the cup of a test.
        const std::int16_t rooms[5] = {5, 6, 7, 21, 24};
        for (int i = 0; i < 5; ++i) {
            mLeaders[i].room = rooms[i];
            mLeaders[i].door = -1;
        }
        mArea.leaders = mLeaders;
        mArea.count = 5;
        gCastleState.areaTable = &mArea;
        gCastleState.count = 5;
        mColour.node.type = UI_NODE_TEXT;
        // The slot's colour. Raises of 50 and 25 give 150 and 125, well below 255, so no channel
        // has to be limited.
        const std::uint8_t colour[4] = {100, 100, 100, 255};
        std::memcpy(mColour.colour1, colour, 4);
        const std::int16_t pos[2] = {100, 300};
        const std::int16_t zero[2] = {0, 0};
        Castle_SetPanelLayout(pos, 400, 30, 350, zero, zero, zero, 0, 0);
        // The listener is a lambda without captures and can reach the test's vector only through
        // this global. It has to be set before the listener is installed, or a cue would write
        // through a null pointer.
        sCardCues = &mCues;
        Sound_SetCueListenerForTests([](std::int32_t cue) { sCardCues->push_back(cue); });
    }
    ~CupCards() override {
        // The listener goes before its target pointer is cleared, and the application is
        // uninstalled while mApp still exists. The base destructor runs after all of this.
        Sound_SetCueListenerForTests(nullptr);
        sCardCues = nullptr;
        Game_InstallApplication(nullptr);
        Castle_ResetForTests();
        std::memset(gCastlePanels, 0, sizeof gCastlePanels);
        gCastlePanelManager = CastlePanelManager{};
        Port::Enhancements::ResetWdcCupCardsForTests();
    }

    // The cursor on an entry whose trainers are the cup table given, with the castle's name panel
    // slid in (and the cup's leader panels with it).
    void Select(std::int16_t cursor, RoundTable* table) {
        gCastleState.cursor = cursor;
        gCastleSlots[cursor].trainers = table;
        gCastleSlots[cursor].colourNode = &mColour.node;
        const std::uint8_t white[4] = {255, 255, 255, 255};
        Castle_AddMainPanel(0, white, 1, 2, nullptr);
        Enh_WdcCupShowSelection();
        gCastlePanelManager.state = CASTLE_PANELS_SLIDING_IN;
        RunUntil([] { return Castle_PanelsResting() != 0; });
    }

    template <typename Done>
    void RunUntil(Done done) {
        // Ten frames are the limit, so a panel that never arrives fails the test instead of
        // hanging it. The condition is checked before each update, so nothing moves if it already
        // holds.
        for (int frame = 0; frame < 10 && !done(); ++frame) {
            Castle_UpdatePanels();
        }
        // ASSERT leaves only this helper; the calling test goes on after a failure.
        ASSERT_TRUE(done());
    }

    static std::vector<int> Place(const CastlePanel* p) {
        // A missing panel gives an empty vector, so a comparison fails with a readable message
        // instead of reading through null.
        return p != nullptr ? std::vector<int>{p->x, p->y, p->width, p->state} : std::vector<int>{};
    }

    GameApplication mApp{};
    CastleLeader mLeaders[5]{};
    CastleAreaTable mArea{};
    UiTextNode mColour{};
    std::vector<std::int32_t> mCues;
};

// Cup 3 has no leaders: the name panel slides out and all eight cards come, two to a row from
// Y0 - 3 H, then fold away again.
TEST_F(CupCards, ACupWithoutLeadersShowsEightCards) {
    std::vector<int> rows(60, 1);
    TrainerArchive archive(rows);
    // Table 78 is 72 + 2 x 3, cup 3 in round 1; cursor 3 is the matching list entry.
    RoundTable* table = Enh_WdcCupSetTable(archive.Get(), 78);
    Select(3, table);
    // Main panel 2 would be a leader's. None may exist for this cup.
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_MAIN, 2), nullptr);
    Castle_MakeCards();
    EXPECT_EQ(gCastlePanelManager.cardCount, 8);
    Castle_UnfoldCards(41, 0);
    RunUntil([] { return Castle_CardsShown() != 0; });
    // Even cards stand on the left and odd ones on the right. With integer division, cards 0 and 1
    // are at y = 300 - 90 = 210 and each pair is 30 lower, so 6 and 7 end at 300, the height of
    // the layout's origin.
    for (int i = 0; i < 8; ++i) {
        const int x = (i & 1) != 0 ? 324 : 8;
        const int y = (i / 2 - 3) * 30 + 300;
        EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_CARD, i)), (std::vector<int>{x, y, 308, CASTLE_PANEL_RESTING}))
            << i;
    }
    // The cards name their rows: cup 3's battle 1 is room 14's table 26.
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_CARD, 1)->text, 26 - 1);
    // The name panel is hidden, not removed: it must still be found here and rest again after the
    // fold.
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_MAIN, 0)->state, CASTLE_PANEL_HIDDEN);
    EXPECT_EQ(mCues.back(), 273);
    Castle_FoldCards();
    RunUntil([] { return Castle_PanelsResting() != 0; });
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_CARD, i), nullptr) << i;
    }
    EXPECT_EQ(gCastlePanelManager.cardCount, 0);
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_MAIN, 0)->state, CASTLE_PANEL_RESTING);
    // Searched for in the whole list, because other cues may follow it while the cards fold.
    EXPECT_NE(std::find(mCues.begin(), mCues.end(), 274), mCues.end());
}

// Cup 0's battles 5, 6 and 7 are its leaders: their panels (ids 2, 3 and the name panel) stand
// in their card places while the five other cards show; a room's three rows are lighter by 50,
// 25 and 0.
TEST_F(CupCards, ACupsLeadersMoveIntoTheirCardPlaces) {
    std::vector<int> rows(60, 3);
    TrainerArchive archive(rows);
    RoundTable* table = Enh_WdcCupSetTable(archive.Get(), 72);
    Select(1, table);
    // At rest the three panels are stacked 30 apart in the order of their battles, 5, 6 and 7: ids
    // 2, 3 and then the name panel 0 at the bottom.
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 2)), (std::vector<int>{100, 300, 400, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 3)), (std::vector<int>{100, 330, 400, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 0)), (std::vector<int>{100, 360, 400, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(gCastlePanelManager.mainCount, 4);
    // Room 2's rows 0, 1, 2 are battles 1, 2 and 6.
    struct Colour {
        int battle, channel;
    };
    // The base is the slot's 100: row 0 gives 150, row 1 gives 125 and row 2 stays at 100. Opacity
    // is not raised and stays 255.
    for (const Colour c : {Colour{1, 150}, Colour{2, 125}, Colour{6, 100}}) {
        CupCard card{};
        ASSERT_EQ(Enh_WdcCupCardInfo(0, c.battle, &card), 1);
        EXPECT_EQ((std::vector<int>(card.colour, card.colour + 4)), (std::vector<int>{c.channel, c.channel, c.channel, 255}))
            << c.battle;
    }
    CupCard none{};
    EXPECT_EQ(Enh_WdcCupCardInfo(0, 8, &none), 0);

    Castle_MakeCards();
    // Eight battles less three leaders. The cards keep their battle numbers as ids, so 5, 6 and 7
    // are simply missing.
    EXPECT_EQ(gCastlePanelManager.cardCount, 5);
    for (int leader : {5, 6, 7}) {
        EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_CARD, leader), nullptr) << leader;
    }
    Castle_UnfoldCards(41, 0);
    RunUntil([] { return Castle_CardsShown() != 0; });
    // The places follow the card formula: battle 5 is odd with y = (2 - 3) x 30 + 300 = 270,
    // battle 6 is even at 300, battle 7 is odd at 300. The panels also shrink from 400 to the
    // cards' 308.
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 2)), (std::vector<int>{324, 270, 308, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 3)), (std::vector<int>{8, 300, 308, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 0)), (std::vector<int>{324, 300, 308, CASTLE_PANEL_RESTING}));
    // A panel's text is its table number less one, as on the cards.
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_MAIN, 3)->text, 14 - 1) << "battle 6: room 2's table 14";
    EXPECT_EQ(Castle_FindPanel(CASTLE_PANEL_MAIN, 3)->colour[0], 100);
    Castle_FoldCards();
    RunUntil([] { return Castle_PanelsResting() != 0; });
    // Folding has to undo both the move and the narrowing, or the next unfold would start from the
    // wrong place.
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 2)), (std::vector<int>{100, 300, 400, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(Place(Castle_FindPanel(CASTLE_PANEL_MAIN, 0)), (std::vector<int>{100, 360, 400, CASTLE_PANEL_RESTING}));
    EXPECT_EQ(gCastlePanelManager.cardCount, 0);
}

TEST_F(CupCards, EveryRoomOfACupShowsItsFirstRoomAndTheExtraTrainersTheirColours) {
    std::vector<int> rows(60, 1);
    TrainerArchive archive(rows);
    RoundTable* table = Enh_WdcCupSetTable(archive.Get(), 80);
    gCastleState.cursor = 4;
    // No colour node is given to this slot: the extra trainers' colours are fixed and need none.
    gCastleSlots[4].trainers = table;
    CupCard card{};
    ASSERT_EQ(Enh_WdcCupCardInfo(4, 0, &card), 1);
    EXPECT_EQ(card.room, -1);
    EXPECT_EQ((std::vector<int>(card.colour, card.colour + 4)), (std::vector<int>{82, 138, 109, 255}));
    ASSERT_EQ(Enh_WdcCupCardInfo(4, 7, &card), 1);
    EXPECT_EQ((std::vector<int>(card.colour, card.colour + 3)), (std::vector<int>{227, 227, 154}));
    // Entries 1 and 2 are further rooms of cup 0 and lead back to its entry 0, while entry 3 is
    // the only one of its cup and stays itself.
    EXPECT_EQ(Enh_WdcCupListEntry(1), 0);
    EXPECT_EQ(Enh_WdcCupListEntry(2), 0);
    EXPECT_EQ(Enh_WdcCupListEntry(3), 3);

    // Leaves cup format in the middle of the test, and the answers change at once: this setting is
    // not frozen at its first reading as the trainer switch is.
    ScopedEnv continues("PORT_WDC_CONTINUES", "1");
    EXPECT_EQ(Enh_WdcCupListEntry(2), 2);
    EXPECT_EQ(Enh_WdcCupCardInfo(4, 0, &card), 0);
    // With 0 the hooks decline, which leaves folding and unfolding to the castle itself.
    EXPECT_EQ(Enh_WdcCupCardsUnfold(4), 0);
    std::uint16_t step = 0;
    EXPECT_EQ(Enh_WdcCupUnfoldStep(&step), 0);
    EXPECT_EQ(Enh_WdcCupFoldStep(&step), 0);
}

// The castle's first layout as the asset set's layouts archive holds it: a colour node (type 19)
// for every room, its id the room's leader node and its colour (room, 10, 20, 255), after a node of
// another kind.
TEST_F(CupCards, RoomColoursComeFromTheCastleLayoutsColourNodes) {
    constexpr int kRooms = 32;
    std::vector<std::uint8_t> layout;
    // Writes a 16-bit value high byte first. The layout is captured by reference and indexed anew
    // each time, because the resizes below may move its storage.
    auto word = [&](std::size_t at, std::uint16_t v) {
        layout[at] = static_cast<std::uint8_t>(v >> 8);
        layout[at + 1] = static_cast<std::uint8_t>(v);
    };
    // The leading node is 16 bytes of type 15. A reader has to step over it by its own size to
    // find the colour nodes, which are 36 bytes each.
    layout.resize(16);
    word(0, 15);
    for (int room = 0; room < kRooms; ++room) {
        const std::size_t at = layout.size();
        layout.resize(at + 36);
        word(at, 19);
        // The id is a 32-bit value at offset 4, written as two halves; 1000 + room fits in the
        // lower one. The colour follows at offset 20.
        word(at + 4, 0);
        word(at + 6, static_cast<std::uint16_t>(1000 + room));
        const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(room), 10, 20, 255};
        std::memcpy(&layout[at + 20], rgba, 4);
    }
    // Four zero bytes close the layout, so the word after the last node reads as type 0.
    layout.resize(layout.size() + 4);
    constexpr std::uint32_t kEntries = 204;
    const std::size_t header = 16 + 16 * kEntries;
    // A vector of 64-bit words gives the archive its alignment. The size is rounded up: 3280
    // header bytes and 1172 of layout need 4452, and 557 words hold 4456.
    std::vector<std::uint64_t> bytes((header + layout.size() + 7) / 8, 0);
    auto* archive = reinterpret_cast<AssetArchive*>(bytes.data());
    archive->flags = ASSET_ARCHIVE_EMBEDDED;
    archive->count = kEntries;
    // The layout is the last of the 204 entries; its offset counts from the start of the archive.
    // The others stay zero.
    archive->entries[203].offset = static_cast<std::uint32_t>(header);
    archive->entries[203].size = static_cast<std::uint32_t>(layout.size());
    std::memcpy(reinterpret_cast<std::uint8_t*>(archive) + header, layout.data(), layout.size());

    CastleLeader leaders[kRooms]{};
    for (int room = 0; room < kRooms; ++room) {
        leaders[room].room = static_cast<std::int16_t>(room);
        leaders[room].colourNode = static_cast<std::uint32_t>(1000 + room);
    }
    // The area table is global while the leaders are local to this test. It is put back below, or
    // later tests would follow a pointer into a dead stack frame.
    const CastleAreaTable saved = gCastleAreaTables[0];
    gCastleAreaTables[0].leaders = leaders;
    gCastleAreaTables[0].count = kRooms;
    AssetSet* set = Assets_Init(0);
    ASSERT_NE(set, nullptr);
    set->archives[ASSET_ARCHIVE_LAYOUTS] = archive;
    Enh_WdcCupLoadColours();
    // Detached before the asset set is reset, since the archive belongs to this test's vector. The
    // cards are read only afterwards, so the colours must have been kept by the load and not
    // looked up again.
    set->archives[ASSET_ARCHIVE_LAYOUTS] = nullptr;
    Assets_ResetForTests();
    gCastleAreaTables[0] = saved;

    // Cup 0's battles 1, 2 and 6 are one room's three rows: its colour lighter by 50, 25 and 0.
    std::vector<int> rows(60, 3);
    TrainerArchive trainers(rows);
    gCastleState.cursor = 1;
    gCastleSlots[1].trainers = Enh_WdcCupSetTable(trainers.Get(), 72);
    // The slot offers 100 in each channel as a competing colour. Green is 10 + 25 = 35 for battle
    // 2 if the layout's colour wins, and would be 125 if the slot's did.
    gCastleSlots[1].colourNode = &mColour.node;
    struct Colour {
        int battle, raise;
    };
    for (const Colour c : {Colour{1, 50}, Colour{2, 25}, Colour{6, 0}}) {
        CupCard card{};
        ASSERT_EQ(Enh_WdcCupCardInfo(0, c.battle, &card), 1);
        // Red is the room number itself, so the expected colour follows from card.room and shows
        // that the node was matched to the right room.
        EXPECT_EQ((std::vector<int>(card.colour, card.colour + 4)),
                  (std::vector<int>{card.room + c.raise, 10 + c.raise, 20 + c.raise, 255}))
            << c.battle << ": the layout's colour of room " << card.room << ", not the slot's";
    }
}

} // namespace
