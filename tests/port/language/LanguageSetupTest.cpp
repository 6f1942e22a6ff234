/*
 * Drives the language start-up with throwaway image files, a fake US image and byte arrays in
 * place of console memory. Two ways of recognising an image are kept apart: loading one for its
 * text compares the SHA-1 of the whole file with a digest the test registers beforehand, while the
 * searches compare header bytes with a US image and need no digest. Later tests follow a loaded
 * image into the game's data: comment lists, the table pointer, the asset table and reads at
 * 0x4000000 and above. The language code keeps its state between calls, so the order of load,
 * patch and read matters within a test, and the fixture resets that state around each one.
 */
#include "port/language/Language.h"
#include "port/language/Translation.h"
#include "port/RomCheck.h"

#include "LanguageFixtures.h"

#include "support/HostilePaths.h"

#include "libtessaro/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace KorvaneTest {
namespace {

namespace fs = std::filesystem;

// Digests are taken from the file a test has just written, so a few bytes of text can pass as a
// known image once their digest is registered under a language code.
std::string Sha1Of(const std::string& path) {
    return Port_Sha1File(path);
}

// The US image the game runs from, as far as the header bytes go.
void InstallUsHeader() {
    // The installed image is 64 header bytes and nothing more. That is enough for comparing game
    // ids, but it holds no text archive, which is why the start-up tests below expect the line
    // saying that the archive was not found.
    Port::SetRomImageForTests(ImageHeader('E'));
}

using LanguageRoms = LanguageTest;

// Covers the result convention as well: an empty string means loaded, and other text is the reason
// for refusal, worded to follow the path in a message.
TEST_F(LanguageRoms, ALanguageImageLoadsOnlyWhenItsDigestIsKnown) {
    const std::string known = mHome.Write("es.z64", "a Spanish image").string();
    const std::string other = mHome.Write("other.z64", "something else").string();
    const std::string empty = mHome.Write("empty.z64", "").string();
    fs::create_directories(mHome / "folder.z64");
    // Registers a digest for Spanish alone. The file with other content is readable and not empty,
    // so it gets past the earlier refusals and fails on its digest.
    Port::SetLanguageRomDigestsForTests({{"es", Sha1Of(known)}});

    struct Case {
        std::string path;
        std::string error;
    };
    const std::vector<Case> cases = {
        {(mHome / "missing.z64").string(), "cannot be read"},
        {(mHome / "folder.z64").string(), "cannot be read"},
        {empty, "is empty"},
        {other, "is not a ROM the port knows (SHA-1 " + Sha1Of(other) + ")"},
    };
    // The loaded state is checked after each refusal, before any good load, so a true here could
    // come only from the refused file.
    for (const Case& c : cases) {
        EXPECT_EQ(Lang_LoadLanguageRom(c.path), c.error) << c.path;
        EXPECT_FALSE(Lang_HasLanguageRom()) << c.path;
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(Lang_LoadLanguageRom(known), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[language] es ROM " + known + ": text from it\n");
    ASSERT_TRUE(Lang_HasLanguageRom());
    EXPECT_EQ(Lang_LoadedRomRecord(), Lang_FindRomRecord("es"));
    // No text language was set by variable or setting, so "es" comes from the loaded image itself.
    EXPECT_EQ(Lang_GetTextLanguage(), "es");

    // Loading again forgets the loaded image first.
    EXPECT_NE(Lang_LoadLanguageRom(other), "");
    // A failed load does not fall back on the Spanish image that was loaded before it: afterwards
    // there is none.
    EXPECT_FALSE(Lang_HasLanguageRom());
}

// The language image a start loads, the launcher's identity of it and the header looks of both
// searches: anything but a regular file of at most an image's size is refused at once, neither held
// nor hashed, and left as it was.
TEST_F(LanguageRoms, WhatIsNoImageIsRefusedBeforeAByteIsHeldOrHashed) {
    // One oversized file serves both the load and the identity check, so their limits have to
    // agree. The limit is 67108864 bytes (64 MiB), and the file over it has one byte more, as the
    // expected message shows.
    const std::uint64_t bound = LauncherLanguageBound("the language image");
    ASSERT_EQ(bound, LauncherLanguageBound("the launcher's language image identity"));
    // Header looks answer "" whenever no US image is installed. With this one in place, the empty
    // answers below come from the path and not from a missing reference.
    InstallUsHeader();
    for (const Hostile kind : kHostilePaths) {
        SCOPED_TRACE(HostileName(kind));
        const fs::path path = mHome / "hostile.z64";
        // The same path is used for each kind, so whatever the previous round left there has to go
        // first.
        fs::remove_all(path);
        const HostileMade made = MakeHostile(kind, path, bound);
        // Taken after the path is made and before the first call, so an unchanged count at the end
        // covers the load, the identity, the header look and the listing together.
        const std::uint64_t digests = Port::DigestsComputedForTests();
        EXPECT_EQ(Lang_LoadLanguageRom(path.string()),
                  kind == Hostile::OverBound
                      ? "is not a ROM the port knows (67108865 bytes, larger than 67108864)"
                      : "cannot be read");
        EXPECT_FALSE(Lang_HasLanguageRom());
        EXPECT_EQ(Lang_IdentifyLanguageRomFile(path.string()), "");
        EXPECT_EQ(Lang_RomHeaderLanguage(path.string()), "");
        EXPECT_TRUE(Lang_ListLanguageRoms(path.string()).empty()) << "as the launcher's ROM path";
        EXPECT_EQ(Port::DigestsComputedForTests(), digests) << "nothing hashed";
        // Looks at the path once more after all the calls: it must still be the kind that was
        // made, neither replaced nor altered.
        EXPECT_EQ(HostileFound(path, bound), HostileName(kind));
    }
}

// Only the Japanese image's names are two-byte text.
TEST_F(LanguageRoms, TwoByteNamesComeWithTheJapaneseImage) {
    const std::string japanese = mHome.Write("jp.z64", "a Japanese image").string();
    const std::string spanish = mHome.Write("es.z64", "a Spanish image").string();
    Port::SetLanguageRomDigestsForTests({{"jp", Sha1Of(japanese)}, {"es", Sha1Of(spanish)}});
    // With no image loaded the answer is 0, the same as for Spanish.
    EXPECT_EQ(Lang_UsesTwoByteText(), 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(Lang_LoadLanguageRom(japanese), "");
    EXPECT_EQ(Lang_UsesTwoByteText(), 1);
    // Loading Spanish over Japanese must bring the answer back to 0, so it follows the image
    // loaded now and not one seen earlier.
    ASSERT_EQ(Lang_LoadLanguageRom(spanish), "");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lang_UsesTwoByteText(), 0);
}

// The lookup is case-sensitive and takes whole codes: "ES" and "esp" find nothing although "es"
// exists. English has no record, so callers get null for "en".
TEST_F(LanguageRoms, RecordsAreFoundByTheirExactCode) {
    for (const char* code : {"es", "fr", "de", "it", "jp"}) {
        const LanguageRomRecord* record = Lang_FindRomRecord(code);
        ASSERT_NE(record, nullptr) << code;
        EXPECT_EQ(record->code, code);
        // With empty digests in the records, a test that wants an image loaded has to register its
        // digest first.
        EXPECT_EQ(record->digest, "") << "the build was given no digests";
    }
    EXPECT_EQ(Lang_FindRomRecord("en"), nullptr);
    EXPECT_EQ(Lang_FindRomRecord("ES"), nullptr);
    EXPECT_EQ(Lang_FindRomRecord("esp"), nullptr);
    EXPECT_EQ(Lang_FindRomRecord("jp")->charsetStart, 0x4364C0u);
    EXPECT_EQ(Lang_FindRomRecord("de")->handheldCharTable, 0x80097480u);
}

TEST_F(LanguageRoms, TheHeaderNamesTheLanguageOfAnotherRegionsImageOfTheGame) {
    struct Case {
        const char* name;
        LanguageBytes header;
        std::uintmax_t size;
        std::string code;
    };
    // Swaps just the first two bytes, 0x80 0x37 into 0x37 0x80. Region and game id stay where a
    // big-endian header has them, so the refusal must come from the leading bytes.
    LanguageBytes byteSwapped = ImageHeader('D');
    std::swap(byteSwapped[0], byteSwapped[1]);
    // Each refused row differs from an accepted header in one respect: the region letter, one byte
    // of size either way, the leading bytes, or the last character of the game id (NQY against
    // NQZ).
    const std::vector<Case> cases = {
        {"de.z64", ImageHeader('D'), 0x4000000, "de"},
        {"fr.z64", ImageHeader('F'), 0x4000000, "fr"},
        {"it.z64", ImageHeader('I'), 0x4000000, "it"},
        {"jp.z64", ImageHeader('J'), 0x4000000, "jp"},
        {"es.z64", ImageHeader('S'), 0x4000000, "es"},
        {"us.z64", ImageHeader('E'), 0x4000000, ""},
        {"other-region.z64", ImageHeader('P'), 0x4000000, ""},
        {"short.z64", ImageHeader('D'), 0x4000000 - 1, ""},
        {"long.z64", ImageHeader('D'), 0x4000000 + 1, ""},
        {"swapped.v64", byteSwapped, 0x4000000, ""},
        {"other-game.z64", ImageHeader('D', "NQY"), 0x4000000, ""},
    };
    InstallUsHeader();
    for (const Case& c : cases) {
        EXPECT_EQ(Lang_RomHeaderLanguage(WriteImage(c.name, c.header, c.size)), c.code) << c.name;
    }
    fs::create_directories(mHome / "folder.z64");
    EXPECT_EQ(Lang_RomHeaderLanguage((mHome / "folder.z64").string()), "");
    EXPECT_EQ(Lang_RomHeaderLanguage((mHome / "missing.z64").string()), "");

    // Without a US image nothing can be compared.
    Port::SetRomImageForTests({});
    // This same file gave "de" in the loop above, so the empty answer is due to the missing
    // reference alone.
    EXPECT_EQ(Lang_RomHeaderLanguage((mHome / "de.z64").string()), "");
}

// The Spanish files are written with b before a, so the expected a-spanish.z64 shows that path
// order decides between two images of one language, not the order of creation.
TEST_F(LanguageRoms, TheLauncherListsTheFirstPathOfEachLanguageBesideTheUsRom) {
    const std::string us = WriteImage("roms/us.z64", ImageHeader('E'));
    WriteImage("roms/b-spanish.z64", ImageHeader('S'));
    const std::string firstSpanish = WriteImage("roms/a-spanish.z64", ImageHeader('S'));
    const std::string german = WriteImage("roms/german.z64", ImageHeader('D'));
    const std::string japanese = WriteImage("roms/japanese.z64", ImageHeader('J'));
    WriteImage("roms/other-game.z64", ImageHeader('F', "NQY"));
    WriteImage("elsewhere/french.z64", ImageHeader('F'));

    // No US image is loaded in the launcher: the header of the given ROM is the reference.
    const LanguageRomList expected = {{"es", firstSpanish}, {"jp", japanese}, {"de", german}};
    // The result is in language order, not path order: japanese.z64 comes before german.z64. The
    // French image of another game and the one in a different folder are both left out.
    EXPECT_EQ(Lang_ListLanguageRoms(us), expected);
    EXPECT_EQ(Lang_FindLanguageRoms(us), expected);
    EXPECT_TRUE(Lang_ListLanguageRoms("").empty());
    EXPECT_TRUE(Lang_ListLanguageRoms((mHome / "roms/missing.z64").string()).empty()) << "nothing to compare with";
}

// The start-up's steps over sparse images, none of whose announcers the records know.
class LanguageStartUp : public LanguageTest {
  protected:
    // Runs after the base fixture has reset everything, so the header is still installed when the
    // test body begins.
    LanguageStartUp() { InstallUsHeader(); }

    // Gives console variables a settings file in this test's own folder, so a value set by one
    // test does not reach the next. As a member of the derived class it is destroyed before the
    // base's mHome, the folder that file is in.
    ScopedSettings mSettings{mHome.Path()};
};

TEST_F(LanguageStartUp, NamedFilesComeBeforeFoldersAndTheListStartsWithTheGameRom) {
    const std::string game = WriteImage("game/us.z64", ImageHeader('E'));
    WriteImage("game/spanish.z64", ImageHeader('S'));
    WriteImage("game/italian.z64", ImageHeader('I'));
    const std::string namedSpanish = WriteImage("named/spanish.z64", ImageHeader('S'));
    const std::string namedFrench = WriteImage("other/french.z64", ImageHeader('F'));
    WriteImage("other/german.z64", ImageHeader('D'));
    // The doubled, leading and trailing semicolons make empty entries, which must be skipped and
    // not taken as paths.
    ScopedEnv roms("PORT_ANNOUNCER_ROMS", ";" + namedSpanish + ";;" + namedFrench + ";");

    testing::internal::CaptureStderr();
    Lang_SetupAtStart(game);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "English needs no image";
    // The named files' folders are not searched: only PORT_LANGUAGE_ROM's and the game's are.
    const LanguageRomList expected = {
        {"en", game}, {"es", namedSpanish}, {"fr", namedFrench}, {"it", (mHome / "game/italian.z64").string()}};
    EXPECT_EQ(Lang_GetLanguageRomList(), expected);

    // An empty game path still heads the list as "en" but gives no folder to search. The Italian
    // image therefore drops out, which also shows that the list is rebuilt on each call, while the
    // named files stay.
    Lang_SetupAtStart("");
    EXPECT_EQ(Lang_GetLanguageRomList(), (LanguageRomList{{"en", ""}, {"es", namedSpanish}, {"fr", namedFrench}}));
}

TEST_F(LanguageStartUp, TheUsImageAsLanguageRomStaysEnglishAndItsFolderIsStillSearched) {
    const std::string game = WriteImage("game/us.z64", ImageHeader('E'));
    const std::string german = WriteImage("languages/german.z64", ImageHeader('D'));
    const std::string us = WriteImage("languages/us.z64", ImageHeader('E'));
    ScopedEnv languageRom("PORT_LANGUAGE_ROM", us);
    // The setting asks for French so that the empty environment variable has something to
    // override. Were empty treated as unset, the text line would name fr.
    CVarSetString("gPort.TextLanguage", "fr");
    ScopedEnv textLanguage("PORT_TEXT_LANGUAGE", "");

    testing::internal::CaptureStderr();
    Lang_StartUp(game);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("[language] " + us + " is not a ROM the port knows (SHA-1 " + Sha1Of(us) +
                        "): the game stays in English\n"),
              std::string::npos)
        << said;
    EXPECT_FALSE(Lang_HasLanguageRom());
    // The refused file's folder still yields the German image, and the refused US image does not
    // appear as a second "en" entry.
    EXPECT_EQ(Lang_GetLanguageRomList(), (LanguageRomList{{"en", game}, {"de", german}}));
    // PORT_TEXT_LANGUAGE set to nothing is English, whatever the setting; the synthetic US image has
    // no text archive, and the line names English rather than falling back on it.
    EXPECT_NE(said.find("[language] text English: the US text archive was not found\n"), std::string::npos)
        << said;
    // An empty language code printed as it stands would give "text :", so this guards the wording
    // for English.
    EXPECT_EQ(said.find("text :"), std::string::npos) << said;
}

TEST_F(LanguageStartUp, TheTextLanguageSettingAndTheAnnouncerChoiceAreRead) {
    const std::string game = WriteImage("game/us.z64", ImageHeader('E'));
    CVarSetString("gPort.TextLanguage", "fr");
    CVarSetString("gPort.Announcer", "de");
    {
        testing::internal::CaptureStderr();
        Lang_StartUp(game);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("[language] announcer de: not provided; English instead\n"), std::string::npos) << said;
        EXPECT_NE(said.find("[language] text fr: the US text archive was not found; English instead\n"),
                  std::string::npos)
            << said;
    }
    {
        // The setting still says "de", so the "it" in the message shows that the environment
        // variable wins over it.
        ScopedEnv announcer("PORT_ANNOUNCER", "it");
        testing::internal::CaptureStderr();
        Lang_SetupAtStart(game);
        // Compared as a whole: this step reports on the announcer but says nothing about the text,
        // whereas Lang_StartUp above reported both.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[language] announcer it: not provided; English instead\n");
    }
}

TEST_F(LanguageStartUp, ALoadedLanguageImageSkipsTheTextLanguageAndNamesTheAnnouncer) {
    const std::string game = WriteImage("game/us.z64", ImageHeader('E'));
    const std::string italian = mHome.Write("game/italian.bin", "an Italian image").string();
    Port::SetLanguageRomDigestsForTests({{"it", Sha1Of(italian)}});
    ScopedEnv languageRom("PORT_LANGUAGE_ROM", italian);
    // French is requested on purpose. The exact output below has no line for it, because the
    // loaded image already supplies the text.
    ScopedEnv textLanguage("PORT_TEXT_LANGUAGE", "fr");

    testing::internal::CaptureStderr();
    Lang_StartUp(game);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Lang_HasLanguageRom());
    // No announcer was chosen by variable or setting, so the "it" in the second line is taken from
    // the loaded image's language.
    EXPECT_EQ(said, "[language] it ROM " + italian + ": text from it\n"
                    "[language] announcer it: not provided; English instead\n");
    EXPECT_TRUE(Lang_TextArchive().empty());
    EXPECT_EQ(Lang_GetLanguageRomList().size(), 1u) << "the small file is no image the list takes";
}

// The game's data as byte arrays at their console addresses.
struct GameData {
    // 1,416 bytes is the full size of a comment-list table. The pointer field is 8 bytes because a
    // host pointer is stored there, not a 32-bit console address.
    std::uint8_t comments[1416];
    std::uint8_t pointer[8];
    std::uint8_t table[256];
    bool commentsLift = true;
};
// The lift is a plain function pointer with no context argument, so it reaches the running test's
// data through this global, which must be set before the first lift.
GameData* sGameData = nullptr;

// Answers exact start addresses, not ranges. Null stands for data that is not there, and
// commentsLift lets a test take the comment table away.
void* LiftTestData(std::uint32_t address) {
    switch (address) {
    case 0x80091B90: return sGameData->commentsLift ? sGameData->comments : nullptr;
    case 0x80097680: return sGameData->pointer;
    case 0x80097580: return sGameData->table;
    default: return nullptr;
    }
}

TEST_F(LanguageStartUp, TheRomDataStepKeepsTheUsCommentListsAndPointsAtTheLanguagesTable) {
    GameData data{};
    sGameData = &data;
    Port::SetLanguageLiftForTests(LiftTestData);
    data.commentsLift = false;
    Lang_ApplyRomData();
    EXPECT_EQ(Lang_RestoreUsCommentLists(), nullptr) << "no copy without the table";

    data.commentsLift = true;
    // Byte 17 is the low half of the first list's big-endian count, as the lists begin at byte 16.
    // The value 3 marks the state to be kept, and the 9 written later stands for a table changed
    // since.
    data.comments[17] = 3;
    Lang_ApplyRomData();
    data.comments[17] = 9;
    EXPECT_EQ(Lang_RestoreUsCommentLists(), data.comments);
    EXPECT_EQ(data.comments[17], 3);
    // Had the second run copied the table afresh, the 9 would become the saved value. Getting 3
    // back shows that it starts from the first copy.
    data.comments[17] = 9;
    Lang_ApplyRomData();
    EXPECT_EQ(data.comments[17], 3) << "the first copy stays the US one";
    EXPECT_EQ(std::vector<std::uint8_t>(data.pointer, data.pointer + 8), std::vector<std::uint8_t>(8, 0))
        << "English keeps the game's own table";

    const std::string spanish = mHome.Write("spanish.bin", "a Spanish image").string();
    Port::SetLanguageRomDigestsForTests({{"es", Sha1Of(spanish)}});
    ASSERT_EQ(Lang_LoadLanguageRom(spanish), "");
    Lang_ApplyRomData();
    void* stored = nullptr;
    // Copied out bytewise because a byte array need not be aligned for a pointer. What is stored
    // is the lifted host address of the table, in the machine's own byte order.
    std::memcpy(&stored, data.pointer, sizeof stored);
    EXPECT_EQ(stored, data.table);
    sGameData = nullptr;
}

TEST_F(LanguageStartUp, ALanguageImageMovesTheAssetTableAndServesItsBytes) {
    // Spanish: the archives' words at the record's asset table, and one byte at its end.
    LanguageBytes spanish(0x438600, 0);
    // The 19 words fill 0x4385A0 up to 0x4385EC, inside the 0x438600-byte image. Each value is
    // different, so an entry taken from the wrong index would show.
    for (std::uint32_t e = 0; e < 19; ++e) {
        PutBe32(spanish, 0x4385A0 + 4 * e, 0x100000 + 0x100 * e);
    }
    spanish.back() = 0x77;
    const std::string path = (mHome / "spanish.bin").string();
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(spanish.data()), static_cast<std::streamsize>(spanish.size()));
    }
    Port::SetLanguageRomDigestsForTests({{"es", Sha1Of(path)}});
    ASSERT_EQ(Lang_LoadLanguageRom(path), "");

    std::uint32_t table[19];
    for (std::uint32_t e = 0; e < 19; ++e) {
        table[e] = 0x1000 * e;
    }
    Lang_PatchRomAssetTable(table, 19);
    for (std::uint32_t e = 0; e < 19; ++e) {
        // Only these six entries move to the language image, which is addressed from 0x4000000 on.
        // Entry 2 goes from 0x2000 to 0x4100200, while entry 4 keeps 0x4000.
        const bool moved = e == 1 || e == 2 || e == 3 || e == 8 || e == 11 || e == 13;
        EXPECT_EQ(table[e], moved ? 0x4000000u + 0x100000 + 0x100 * e : 0x1000 * e) << e;
    }
    // The count limits the patch: with two entries, index 1 moves and the higher ones must not be
    // written, as they would lie past the end of this array.
    std::uint32_t two[2] = {5, 6};
    Lang_PatchRomAssetTable(two, 2);
    EXPECT_EQ(two[1], 0x4100100u);
    EXPECT_EQ(two[0], 5u);

    EXPECT_EQ(Lang_CharsetRomAddress(1, 0x437750), 0x437750u) << "the US character set";
    EXPECT_FALSE(Lang_RomHasOwnCharset());
    EXPECT_FALSE(Lang_TextNeedsPortFont());

    // Filled with ones so that the zeros below have to be written by the read. A read that starts
    // on the last byte succeeds and zeroes the rest, while one that starts just past the end
    // fails.
    std::uint8_t read[4] = {1, 1, 1, 1};
    EXPECT_TRUE(Lang_ReadExtraRom(0x4000000 + spanish.size() - 1, read, sizeof read));
    EXPECT_EQ(std::vector<std::uint8_t>(read, read + 4), (std::vector<std::uint8_t>{0x77, 0, 0, 0}));
    EXPECT_FALSE(Lang_ReadExtraRom(0x4000000 + spanish.size(), read, sizeof read));

    // An image too short for its record's table moves nothing.
    const std::string tiny = mHome.Write("tiny.bin", "tiny").string();
    Port::SetLanguageRomDigestsForTests({{"es", Sha1Of(tiny)}});
    ASSERT_EQ(Lang_LoadLanguageRom(tiny), "");
    // Entries 1 to 3 are among those that move for a full image, so the sevens would change if the
    // four-byte file were used.
    std::uint32_t kept[19] = {7, 7, 7, 7};
    Lang_PatchRomAssetTable(kept, 19);
    EXPECT_EQ(kept[1], 7u);
    EXPECT_EQ(kept[3], 7u);
}

TEST_F(LanguageStartUp, TheJapaneseImageBringsItsCharsetAndReadsTwoArchiveEntriesFromTheUsImage) {
    constexpr std::uint32_t kArchive1 = 0x200000;  // in the Japanese image
    constexpr std::uint32_t kUsArchive1 = 0x1000;  // in the US image
    LanguageBytes japanese(0x437000, 0);
    PutBe32(japanese, 0x436470 + 4, kArchive1);
    // A decoy in the Japanese archive at the place of the first entry. Reading it back would mean
    // that the US entry had not been substituted.
    PutBe32(japanese, kArchive1 + 0x7E0, 0xAAAA);
    const std::string path = (mHome / "japanese.bin").string();
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(japanese.data()), static_cast<std::streamsize>(japanese.size()));
    }
    Port::SetLanguageRomDigestsForTests({{"jp", Sha1Of(path)}});
    ASSERT_EQ(Lang_LoadLanguageRom(path), "");
    LanguageBytes us = ImageHeader('E');
    // Each entry is an offset counted from the start of its archive, followed by a size. The two
    // differ in both words, so mixing them up would fail.
    PutBe32(us, kUsArchive1 + 0x7E0, 0x3000);
    PutBe32(us, kUsArchive1 + 0x7E4, 0x44);
    PutBe32(us, kUsArchive1 + 0x1430, 0x5000);
    PutBe32(us, kUsArchive1 + 0x1434, 0x66);
    Port::SetRomImageForTests(us);

    std::uint32_t table[19] = {};
    // This value tells where archive 1 starts in the US image. The patch overwrites it with
    // 0x4200000, so the US start has to be taken from it before that.
    table[1] = kUsArchive1;
    Lang_PatchRomAssetTable(table, 19);
    EXPECT_EQ(table[1], 0x4000000u + kArchive1);
    // The game reads the entries at 0x4000000 + archive 1 + offset: the US image's own bytes.
    std::uint8_t entry[8];
    ASSERT_TRUE(Lang_ReadExtraRom(0x4000000u + kArchive1 + 0x7E0, entry, sizeof entry));
    // The offset is rebased so that adding the Japanese archive's address leads back into the US
    // image. The sum wraps at 32 bits: 0x4200000 + 0xFBE04000 gives 0x4000, which is 0x1000 +
    // 0x3000. The size is passed on unchanged.
    EXPECT_EQ(table[1] + Word(entry), kUsArchive1 + 0x3000u);
    EXPECT_EQ(Word(entry + 4), 0x44u);
    ASSERT_TRUE(Lang_ReadExtraRom(0x4000000u + kArchive1 + 0x1430, entry, sizeof entry));
    EXPECT_EQ(table[1] + Word(entry), kUsArchive1 + 0x5000u);
    EXPECT_EQ(Word(entry + 4), 0x66u);

    EXPECT_TRUE(Lang_RomHasOwnCharset());
    // This is 0x4000000 plus the record's charsetStart, 0x4364C0. The US address passed in is
    // ignored for Japanese, whereas the Spanish test got it back.
    EXPECT_EQ(Lang_CharsetRomAddress(0, 0x437670), 0x44364C0u);
    EXPECT_EQ(Lang_CharsetRomAddress(1, 0x437750), 0x44365F0u);
    // 0x45B640 lies beyond the end of this 0x437000-byte file, so the address comes from the
    // record and is not checked against the image's size.
    EXPECT_EQ(Lang_GetTextRomAddress(2, 0x446E30), 0x445B640u);
    // An index with no Japanese counterpart returns the address it was given, even with the image
    // loaded.
    EXPECT_EQ(Lang_CharsetRomAddress(3, 0x1234), 0x1234u);
}

} // namespace
} // namespace KorvaneTest
