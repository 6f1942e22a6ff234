/*
 * Loads announcers from ROM images and checks what follows: the bytes served at the two slot
 * windows, 0x08000000 and 0x0A000000, the sound driver's tables, the switch that Take hands out,
 * the comment lists, the saved setting and the list of choices. A test writes images, offers them
 * and loads one by its code. The load reaches the driver through Lang_PatchAnnouncerTables when
 * the tables are not yet patched, and through a single successful Take afterwards. The slot the
 * driver uses is left alone, so the next image goes into the other one.
 */
#include "port/language/Announcer.h"
#include "port/language/CommentLists.h"
#include "port/language/Translation.h"

#include "AnnouncerFixture.h"

#include "support/HostilePaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

// The tables hold offsets from these bases, while a switch names full addresses: font 5 at offset
// 0x1000 is at 0x4AE450.
constexpr std::uint32_t kFontBase = 0x4AD450;
constexpr std::uint32_t kBankBase = 0x50F7E0;
// Where the default image's fonts and banks land in a slot.
constexpr std::uint32_t kFontAt[3] = {0x00, 0x80, 0xF0};
// The pieces alternate, font then bank, each starting on a multiple of 16: font 5 at 0x00, bank 5
// at 0x30, font 6 at 0x80. Bank 8 with its padding ends at 0x110, the length the tests read for a
// whole slot.
constexpr std::uint32_t kBankAt[3] = {0x30, 0xB0, 0x100};

LanguageBytes Served(std::uint64_t address, std::size_t length) {
    // Filled with a value other than 0 first, so that bytes the read leaves alone do not pass for
    // served zeros.
    LanguageBytes bytes(length, 0xEE);
    EXPECT_TRUE(Lang_ReadExtraRom(address, bytes.data(), bytes.size()));
    return bytes;
}

// The switch to the slot at `window`: the slot's locations but for font 6, whose size differs from
// the game's; the game's font sizes throughout.
void ExpectSlotSwitch(const Switch& s, const GameAudioTables& game, std::uint32_t window) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(s.taken, 1);
    const AnnouncerImage image;
    for (int i = 0; i < 3; ++i) {
        // Index 1 is entry 6. Its font differs in size from the game's, so font and bank both stay
        // the game's, and the slot's copy of them goes unused.
        const bool slot = i != 1;
        EXPECT_EQ(s.fontAddress[i], slot ? window + kFontAt[i] : game.FontOffset(i) + kFontBase) << i;
        EXPECT_EQ(s.bankAddress[i], slot ? window + kBankAt[i] : game.BankOffset(i) + kBankBase) << i;
        EXPECT_EQ(s.bankSize[i], slot ? image.entries[i].bankSize : kGameBankSizes[i]) << i;
        EXPECT_EQ(s.fontSize[i], kGameFontSizes[i]) << i;
    }
}

TEST_F(AnnouncerTest, ALoadFillsTheFreeSlotAndTheSoundDriverTakesItInItsOwnTime) {
    const std::string spanish = Image("es", AnnouncerImage{});
    Offer({{"es", spanish}});
    EXPECT_EQ(Load("en"), "");
    EXPECT_EQ(mSaid, "") << "the current announcer again does nothing";
    EXPECT_EQ(Take().taken, 0) << "nothing before the driver's tables";

    // Loaded before the driver starts: its tables take the slot.
    EXPECT_EQ(Load("es"), "");
    EXPECT_EQ(mSaid, "[language] announcer: es\n");
    EXPECT_STREQ(Lang_GetAnnouncer(), "es");
    EXPECT_EQ(Served(0x08000000, 0x110), DefaultSlotBytes());
    EXPECT_EQ(Served(0x08000108, 16), LanguageBytes(16, 0)) << "past the slot's data";
    // The second slot has no memory until a load needs it.
    EXPECT_EQ(Lang_AnnouncerSlot(1).data, nullptr);

    GameAudioTables game;
    // Copied before patching, because entries 5 and 8 of `game` will point into the slot and no
    // longer tell where the game's own sound lies.
    const GameAudioTables builtIn = game;
    Lang_PatchAnnouncerTables(game.fonts.data(), game.banks.data());
    const AnnouncerImage image;
    for (const int i : {0, 2}) {
        // The base is taken off because the driver adds it again: font 5 gets 0x08000000 -
        // 0x4AD450 = 0x07B52BB0. The unsigned sums wrap back to the slot's address.
        EXPECT_EQ(game.FontOffset(i), 0x08000000 + kFontAt[i] - kFontBase) << i;
        EXPECT_EQ(game.BankOffset(i), 0x08000000 + kBankAt[i] - kBankBase) << i;
        EXPECT_EQ(game.BankSize(i), image.entries[i].bankSize) << i;
    }
    EXPECT_EQ(game.FontOffset(1), builtIn.FontOffset(1)) << "a font of another size stays the game's";
    EXPECT_EQ(game.BankOffset(1), builtIn.BankOffset(1));
    EXPECT_EQ(game.BankSize(1), kGameBankSizes[1]);
    EXPECT_EQ(Take().taken, 0) << "the tables took the load";

    // Two changes before the driver's next update: only the last is taken, from the other slot.
    EXPECT_EQ(Load("en"), "");
    EXPECT_STREQ(Lang_GetAnnouncer(), "en");
    EXPECT_EQ(Load("es"), "");
    // The driver still reads the first slot, since it has not taken the switch to English, so
    // Spanish is loaded again into the second.
    EXPECT_EQ(Served(0x0A000000, 0x110), DefaultSlotBytes());
    EXPECT_EQ(Served(0x08000000, 0x110), DefaultSlotBytes()) << "the driver's slot is left alone";
    ExpectSlotSwitch(Take(), builtIn, 0x0A000000);
    EXPECT_EQ(Take().taken, 0);

    EXPECT_EQ(Load("en"), "");
    const Switch english = Take();
    ASSERT_EQ(english.taken, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(english.fontAddress[i], builtIn.FontOffset(i) + kFontBase) << i;
        EXPECT_EQ(english.bankAddress[i], builtIn.BankOffset(i) + kBankBase) << i;
        EXPECT_EQ(english.bankSize[i], kGameBankSizes[i]) << i;
    }
}

TEST_F(AnnouncerTest, AFailedLoadNamesTheImageAndTakesItOutOfTheChoices) {
    AnnouncerImage farFont;
    farFont.entries[1].fontOffset = 0x4000000; // past the image's end
    AnnouncerImage tooLarge;
    tooLarge.entries[0].bankSize = 0x2000000 - 0x30 - 8; // its padding would cross 32 MiB
    AnnouncerImage shortImage;
    // One byte short of 64 MiB. Its case below uses the file's own digest, so it is the size alone
    // that gets it refused.
    shortImage.size = 0x4000000 - 1;
    const std::string good = Image("es", AnnouncerImage{}, "good.z64");
    // Another fill gives the file another digest than the good image, which is what makes it
    // unknown.
    AnnouncerImage other;
    other.fontFill = 0x10;
    const std::string unknown = Image("es", other, "unknown.z64");
    const std::string farPath = Image("es", farFont, "far.z64");
    const std::string largePath = Image("es", tooLarge, "large.z64");
    const std::string shortPath = Image("es", shortImage, "short.z64");
    const std::string missing = (mHome / "missing.z64").string();
    const std::string fifo = (mHome / "fifo.z64").string();
    // Opening a FIFO that has no writer normally blocks, so this case also shows that the load
    // comes back.
    MakeHostile(Hostile::Fifo, fifo, 0);
    const std::string zero = (mHome / "zero.z64").string();
    MakeHostile(Hostile::LinkToDevice, zero, 0);
    const std::string huge = (mHome / "huge.z64").string();
    MakeHostile(Hostile::OverBound, huge, LauncherLanguageBound("the announcer image"));
    struct Case {
        std::string code;
        std::string path;
        std::string digest; // the record's for this case
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"es", missing, Port_Sha1File(good), "cannot be read"},
        {"es", fifo, Port_Sha1File(good), "cannot be read"},
        {"es", zero, Port_Sha1File(good), "cannot be read"},
        {"es", huge, Port_Sha1File(good), "is not a ROM the port knows"},
        {"es", shortPath, Port_Sha1File(shortPath), "is not a ROM the port knows"},
        {"es", unknown, Port_Sha1File(good), "is not a ROM the port knows"},
        {"es", farPath, Port_Sha1File(farPath), "has an audio table the port does not expect"},
        {"es", largePath, Port_Sha1File(largePath), "has an audio table the port does not expect"},
        {"pt", good, "", "no announcer"},
    };
    // The good image in slot 0, the game's tables known, so that a failure has something to spoil.
    Port::SetLanguageRomDigestsForTests({{"es", Port_Sha1File(good)}});
    Offer({{"es", good}});
    ASSERT_EQ(Load("es"), "");
    GameAudioTables game;
    Lang_PatchAnnouncerTables(game.fonts.data(), game.banks.data());
    // Leaves a switch to English waiting. No failure below may cancel it, and it is taken only
    // after the loop.
    ASSERT_EQ(Load("en"), "");

    for (const Case& c : cases) {
        Port::SetLanguageRomDigestsForTests({{"es", c.digest}});
        // Offered anew for each case, as a failure removes the entry. The Italian entry shows that
        // only the failed choice goes.
        Offer({{"it", good}, {c.code, c.path}});
        EXPECT_EQ(Load(c.code), c.path + " " + c.reason);
        EXPECT_EQ(mSaid, "") << c.path;
        EXPECT_EQ(Lang_GetLanguageRomList(), (LanguageRomList{{"en", (mHome / "us.z64").string()}, {"it", good}}))
            << c.path;
        EXPECT_STREQ(Lang_GetAnnouncer(), "en") << c.path;
        // The far case breaks at font 6, after font 5 and bank 5. Copying piece by piece until the
        // fault would have left font 5's bytes here.
        EXPECT_EQ(Served(0x0A000000, 0x10), LanguageBytes(16, 0)) << "the free slot is untouched";
        EXPECT_EQ(Served(0x08000000, 0x110), DefaultSlotBytes()) << c.path;
    }
    const Switch english = Take();
    EXPECT_EQ(english.taken, 1) << "the switch to English is still due";
    EXPECT_EQ(english.fontAddress[0], GameAudioTables{}.FontOffset(0) + kFontBase);

    // A code that is not in the list has no path to name and nothing to remove.
    EXPECT_EQ(Load("de"), "not provided");
    EXPECT_EQ(Lang_GetLanguageRomList().size(), 2u);
}

TEST_F(AnnouncerTest, TheCommentListsFollowTheAnnouncerFromTheUsCopy) {
    FakeGameData data;
    // A reference into the fake game data, so the checks below see the lists as the port rewrites
    // them; `us` is the separate copy to compare with.
    LanguageBytes& table = data.At(0x80091B90, 1416);
    const LanguageBytes us = CommentTable({{1, 2}, {3}, {9}});
    table = us;
    AnnouncerImage image;
    image.comments = CommentTable({{2, 7}, {3, 3}});
    Offer({{"es", Image("es", image)}});

    // The start-up loads before the game's data is lifted; the step after the lifting remaps.
    ASSERT_EQ(Load("es"), "");
    EXPECT_EQ(table, us);
    testing::internal::CaptureStderr();
    Lang_ApplyRomData();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[language] announcer comments: 1 US lists have no es line, 1 lists shortened\n");
    // The Spanish list for {3} has two values and comes out with one, the shortened list of the
    // message. The third US list has no Spanish counterpart, so its count becomes 0.
    LanguageBytes remapped = CommentTable({{2, 7}, {3}, {}});
    remapped[28 + 3] = 9; // the list without a line keeps its values behind a count of 0
    EXPECT_EQ(table, remapped);

    // Once the game's data has been lifted, a load rewrites the lists itself and needs no further
    // Lang_ApplyRomData.
    ASSERT_EQ(Load("en"), "");
    EXPECT_EQ(table, us) << "English is the US copy";
    ASSERT_EQ(Load("es"), "");
    EXPECT_EQ(table, remapped) << "remapped from the US copy, not from the last lists";
}

TEST_F(AnnouncerTest, TheOptionsChoiceIsSavedOnlyWhenItLoads) {
    const std::string spanish = Image("es", AnnouncerImage{});
    Offer({{"es", spanish}, {"fr", (mHome / "missing.z64").string()}});
    // The choices are 0 en, 1 es and 2 fr, so -1 and 3 lie just outside the list and change
    // nothing.
    Lang_SetAnnouncerIndex(-1);
    Lang_SetAnnouncerIndex(3);
    EXPECT_STREQ(Lang_GetAnnouncer(), "en");

    testing::internal::CaptureStderr();
    Lang_SetAnnouncerIndex(2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[language] announcer fr: " + (mHome / "missing.z64").string() + " cannot be read\n");
    // The fallback comes back, so the failed choice was never stored.
    EXPECT_EQ(CVarGetString("gPort.Announcer", "none"), std::string("none"));
    EXPECT_EQ(Lang_GetLanguageRomList().size(), 2u);

    // Spanish keeps index 1, because the entry that was removed stood after it.
    testing::internal::CaptureStderr();
    Lang_SetAnnouncerIndex(1);
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(Lang_GetAnnouncer(), "es");
    EXPECT_EQ(CVarGetString("gPort.Announcer", ""), std::string("es"));
    std::ifstream saved(mHome / "korvane.cfg.json");
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("\"Announcer\": \"es\""), std::string::npos) << text.str();
}

TEST_F(AnnouncerTest, TheStartUpLoadsTheSavedChoiceFromTheImagesBesideTheGame) {
    Port::SetRomImageForTests(ImageHeader('E'));
    const std::string game = WriteImage("game/us.z64", ImageHeader('E'));
    AnnouncerImage image;
    std::string german = (mHome / "game/de.z64").string();
    // The header makes it a candidate; the record's tables lie far beyond it.
    image.Write(german, *Lang_FindRomRecord("de"));
    {
        // Opened for reading and writing, which keeps the rest of the file; only the header's
        // bytes are replaced. The block closes the file, so that the digest below is taken of the
        // finished image.
        std::fstream file(german, std::ios::binary | std::ios::in | std::ios::out);
        const LanguageBytes header = ImageHeader('D');
        file.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    }
    Port::SetLanguageRomDigestsForTests({{"de", Port_Sha1File(german)}});
    // The choice has to be set before the start-up, which reads it. Nothing is offered by hand
    // here: the German image is found beside the game's.
    CVarSetString("gPort.Announcer", "de");
    testing::internal::CaptureStderr();
    Lang_SetupAtStart(game);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[language] announcer: de\n");
    EXPECT_STREQ(Lang_GetAnnouncer(), "de");
    EXPECT_EQ(Served(0x08000000, 0x110), DefaultSlotBytes());
}

} // namespace
} // namespace KorvaneTest
