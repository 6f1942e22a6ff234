/*
 * Runs the launcher's Cartlink check on real files in a temporary folder and compares the errors
 * and warnings it returns word for word and in order. Helpers build ROMs with a chosen title,
 * destination, RAM code and size, and saves sealed with one of the checksums. The fixture adds a
 * good flash save and an application folder, so a test sees only the findings of what it changes.
 * An unusable ROM stops the checks for its player; otherwise the save's place, size and checksum
 * follow, and then the comparison between saves.
 */
#include "port/launcher/CartlinkSetup.h"

#include "support/LumoCoverRomBuilder.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace L = Port::Launcher;
using KorvaneTest::TempDir;
using Texts = std::vector<std::string>;

// Whole texts are compared, so a change of wording in the checker has to be made here too. The
// findings of a cartridge get "Player N: " in front.
const std::string kNoSaveYet =
    "No battery save yet; a new game will start. Cartlink features require saved progress.";
const std::string kBadChecksum =
    "Trainer checksum is not valid; the save may be blank, damaged or incompatible with this cartridge.";
// Ends in a colon and a space because the tests append the path of the file.
const std::string kWrongSize = "Save has the wrong size or cannot be read: ";
const std::string kUnreadableRom = "Choose a readable Lumetta ROM.";
const std::string kBadHeader = "Lumetta ROM header or size is invalid. Choose a complete cartridge dump.";
const std::string kJapanese =
    "Japanese and Korean cartridges are for the Japanese Velodra 2; the USA release may not read them.";
const std::string kUnrecognised =
    "This cartridge is not a recognized Zantrel Morvic, Dalvine, Ostrel, Aurix, Argolin "
    "or Quartzel release; Velodra 2 compatibility is not assured.";
const std::string kNoBatteryRam = "Cartridge has no supported battery RAM.";
const std::string kShared = "Two active cartridges share the same save file. Choose separate saves.";
const std::string kSaveIsRom = "The save points to the ROM itself. Choose a separate .sav file.";

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// For tests that put their cartridge in the first slot; the tables can then list the bare texts.
Texts FirstPlayers(const Texts& texts) {
    Texts prefixed;
    for (const std::string& text : texts) {
        prefixed.push_back("Player 1: " + text);
    }
    return prefixed;
}

// The smallest code whose size, 32 KiB doubled that many times, is not below `size`: 0x8000 gives
// 0, 0x10000 gives 1 and 2 MiB gives 6. A size in between is rounded up.
int SizeCode(std::size_t size) {
    int code = 0;
    while ((std::size_t{0x8000} << code) < size) {
        ++code;
    }
    return code;
}

// The defaults go with MakeSave(Seal::First): a first-edition title, destination 1 and RAM code 3,
// which calls for a 32 KiB save. Such a pair gives neither error nor warning, so a test names only
// what it wants to differ.
struct RomSpec {
    std::string title = "ZANTREL MORVIC";
    std::uint8_t ramCode = 3;
    std::uint8_t destination = 1;
    std::size_t size = 0x8000;
};

// Which main checksum a 32 KiB save is sealed with.
enum class Seal { None, First, FirstJapanese, Later, Quartzel };

std::vector<std::uint8_t> MakeSave(Seal seal, std::size_t size = 0x8000) {
    // With Seal::None this filler is returned as it is, without a matching sum. The other seals
    // write beyond 0x2000, so an 8 KiB save can only be made with None.
    std::vector<std::uint8_t> save = KorvaneTest::LumoPictureBytes(size, 7);
    if (seal == Seal::First || seal == Seal::FirstJapanese) {
        // Both first-edition sums start at 0x2598 and are stored as a complement in the byte right
        // after their range. The Japanese range is longer and ends at 0x3593 instead of 0x3522, so
        // a save sealed for one fails the test for the other.
        const std::size_t at = seal == Seal::First ? 0x3523 : 0x3594;
        std::uint8_t sum = 0;
        for (std::size_t i = 0x2598; i < at; ++i) {
            sum = static_cast<std::uint8_t>(sum + save[i]);
        }
        save[at] = static_cast<std::uint8_t>(~sum);
    } else if (seal == Seal::Later || seal == Seal::Quartzel) {
        // The later editions sum 16 bits from 0x2009 and store them low byte first. For Quartzel
        // the range ends earlier, at 0x2B82, and the sum does not follow it directly but lies at
        // 0x2D0D.
        const std::size_t last = seal == Seal::Later ? 0x2D68 : 0x2B82;
        const std::size_t at = seal == Seal::Later ? 0x2D69 : 0x2D0D;
        std::uint16_t sum = 0;
        for (std::size_t i = 0x2009; i <= last; ++i) {
            sum = static_cast<std::uint16_t>(sum + save[i]);
        }
        save[at] = static_cast<std::uint8_t>(sum);
        save[at + 1] = static_cast<std::uint8_t>(sum >> 8);
    }
    return save;
}

class CartlinkSetup : public ::testing::Test {
  protected:
    // 131072 bytes is the size the check accepts for the flash save, so it adds no finding of its
    // own. Writing it also creates the app folder.
    void SetUp() override { flash = dir.Write("app/saves/korvane.flash", std::string(131072, 'F')).native(); }

    std::string Rom(const std::string& name, const RomSpec& spec) const {
        std::vector<std::uint8_t> rom = KorvaneTest::MakeLumoRom({.size = spec.size,
                                                                  .title = spec.title,
                                                                  .ramSizeCode = spec.ramCode,
                                                                  .destination = spec.destination});
        // The size code is set from the real size, so header and file agree; SparseRom is there
        // for files where they need not.
        KorvaneTest::SetLumoHeaderByte(rom, 0x148, static_cast<std::uint8_t>(SizeCode(spec.size)));
        return dir.Write(name, Text(rom)).native();
    }

    // The header, then nothing written up to `size`: the size checks need no real bytes.
    std::string SparseRom(const std::string& name, std::size_t size, int sizeCode) const {
        std::vector<std::uint8_t> header =
            KorvaneTest::MakeLumoRom({.size = 0x8000, .title = "ZANTREL MORVIC", .ramSizeCode = 3});
        KorvaneTest::SetLumoHeaderByte(header, 0x148, static_cast<std::uint8_t>(sizeCode));
        // Only the 0x150 header bytes are written. resize_file then extends the file, and the rest
        // reads as zeros, so even the 8 MiB cases cost little.
        header.resize(0x150);
        const fs::path path = dir.Write(name, Text(header));
        fs::resize_file(path, size);
        return path.native();
    }

    std::string Save(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return dir.Write(name, Text(bytes)).native();
    }

    // Slots that a test leaves out of the array are value-initialised and take no part in the
    // check.
    L::SetupIssues Check(const std::array<L::PlayerCartridge, 4>& players) const {
        return L::CheckCartlinkSetup(app, flash, players);
    }

    TempDir dir;
    fs::path app = dir / "app";
    std::string flash;
};

TEST_F(CartlinkSetup, WithoutActivePlayersOnlyTheSettingsAndTheFlashSaveAreChecked) {
    // One slot names a ROM that does not exist and the other a save in a folder that does not
    // exist. Both are switched off, so neither may be mentioned.
    const std::array<L::PlayerCartridge, 4> idle = {
        {{false, "/nowhere/rom.gb", ""}, {false, "", "/nowhere/x.sav"}}};
    // A missing flash file is no error, but an empty path is. The size has to match exactly: one
    // byte over 131072 is refused just as 100 bytes are.
    const struct {
        const char* name;
        std::string flash;
        Texts errors;
    } cases[] = {
        {"good", flash, {}},
        {"missing", (dir / "app/saves/other.flash").native(), {}},
        {"empty path", "", {"Velodra save: Choose a save location."}},
        {"one byte long",
         Save("long.flash", std::vector<std::uint8_t>(131073)),
         {"Velodra save: " + kWrongSize + (dir / "long.flash").native()}},
        {"short",
         Save("short.flash", std::vector<std::uint8_t>(100)),
         {"Velodra save: " + kWrongSize + (dir / "short.flash").native()}},
    };
    for (const auto& c : cases) {
        const L::SetupIssues issues = L::CheckCartlinkSetup(app, c.flash, idle);
        EXPECT_EQ(issues.errors, c.errors) << c.name;
        EXPECT_EQ(issues.warnings, Texts{}) << c.name;
    }
    // The settings test made the application folder and left no probe behind.
    EXPECT_TRUE(fs::is_directory(app));
    // The single entry is the saves folder from SetUp; a probe file left in the application folder
    // would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(app), fs::directory_iterator()), 1);
}

TEST_F(CartlinkSetup, AnUnusableRomGivesItsOneErrorAndNothingElse) {
    RomSpec twoMiB;
    twoMiB.size = 2u << 20;
    std::vector<std::uint8_t> offByOne =
        KorvaneTest::MakeLumoRom({.size = 0x8000, .title = "ZANTREL MORVIC", .ramSizeCode = 3});
    // Code 0 matches the 32 KiB size, so the header is wrong in one point only: the checksum byte
    // at 0x14D, raised by one as the last step so that nothing sets it right again.
    KorvaneTest::SetLumoHeaderByte(offByOne, 0x148, 0);
    ++offByOne[0x14D];
    // Files outside 32 KiB to 8 MiB count as unreadable. Within these limits the header decides:
    // code 5 means 1 MiB and does not fit a 2 MiB file, and code 9 is refused.
    const struct {
        const char* name;
        std::string rom;
        std::string error;
    } cases[] = {
        {"no path", "", kUnreadableRom},
        {"missing", (dir / "missing.gb").native(), kUnreadableRom},
        {"32,767 bytes", Save("short.gb", std::vector<std::uint8_t>(32767)), kUnreadableRom},
        {"over 8 MiB", SparseRom("huge.gb", (8u << 20) + 0x8000, 8), kUnreadableRom},
        {"a folder", (dir / "app").native(), kUnreadableRom},
        {"checksum off by one", Save("sum.gb", offByOne), kBadHeader},
        {"1 MiB code for 2 MiB", SparseRom("2m.gb", 2u << 20, 5), kBadHeader},
        {"size code 9", SparseRom("code9.gb", 0x8000, 9), kBadHeader},
    };
    // The cartridge sits in the second slot, which also shows that the number in the text follows
    // the slot and not the count of active players.
    for (const auto& c : cases) {
        // A save that would be warned about shows that nothing after the ROM is checked.
        const L::SetupIssues issues = Check({{{}, {true, c.rom, (dir / "none.sav").native()}}});
        EXPECT_EQ(issues.errors, Texts{"Player 2: " + c.error}) << c.name;
        EXPECT_EQ(issues.warnings, Texts{}) << c.name;
    }

    // The largest whole dump passes.
    const L::SetupIssues largest =
        Check({{{true, SparseRom("8m.gb", 8u << 20, 8), (dir / "none.sav").native()}}});
    // 8 MiB is 32 KiB doubled eight times, hence code 8. The warning about the missing save shows
    // that the check went past the ROM.
    EXPECT_EQ(largest.errors, Texts{});
    EXPECT_EQ(largest.warnings, Texts{"Player 1: " + kNoSaveYet});
}

TEST_F(CartlinkSetup, TheEditionDecidesTheWarningsAndWhichChecksumIsTested) {
    // Titles with zero bytes need an explicit length, since a plain literal would end at the first
    // zero. The 16 characters put the region letter at index 14 and take in the literal's own
    // final zero. Later editions go by that letter: K or J brings the Japanese warning and no
    // checksum test, while destination 0 changes nothing. First editions go by the destination,
    // which also chooses the place of the sum. An unknown title gets its own warning only, even
    // with destination 0.
    const struct {
        const char* name;
        std::string title;
        std::uint8_t destination;
        Seal seal;
        Texts warnings;
    } cases[] = {
        {"first edition", "ZANTREL MORVIC", 1, Seal::First, {}},
        {"first edition, bad sum", "ZANTREL MORVIC", 1, Seal::None, {kBadChecksum}},
        {"Japanese first edition", "ZANTREL DALVINE", 0, Seal::FirstJapanese, {kJapanese}},
        {"Japanese first edition at the western place",
         "ZANTREL OSTREL",
         0,
         Seal::First,
         {kJapanese, kBadChecksum}},
        {"later edition", std::string("ZANTREL_AXR\0\0\0E", 16), 1, Seal::Later, {}},
        {"later edition, bad sum", std::string("ZANTREL_RZN\0\0\0E", 16), 1, Seal::Quartzel, {kBadChecksum}},
        {"later editions ignore the destination", std::string("ZANTREL_RZN\0\0\0E", 16), 0, Seal::Later, {}},
        {"Korean later edition, not tested",
         std::string("ZANTREL_AXR\0\0\0K", 16),
         1,
         Seal::None,
         {kJapanese}},
        {"Japanese later edition, not tested",
         std::string("ZT_QUARTZL\0\0\0\0J", 16),
         1,
         Seal::None,
         {kJapanese}},
        {"Quartzel", std::string("ZT_QUARTZL\0\0\0\0E", 16), 1, Seal::Quartzel, {}},
        {"Quartzel sealed like the others",
         std::string("ZT_QUARTZL\0\0\0\0E", 16),
         1,
         Seal::Later,
         {kBadChecksum}},
        {"unknown title, first-edition sum", "SOMETHING ELSE", 1, Seal::First, {kUnrecognised}},
        {"unknown Japanese title", "SOMETHING ELSE", 0, Seal::FirstJapanese, {kUnrecognised}},
        {"another spelling of a later edition",
         std::string("ZANTREL_AUR\0\0\0E", 16),
         1,
         Seal::First,
         {kUnrecognised}},
    };
    int n = 0;
    // Each case gets its own ROM and save, named by its index.
    for (const auto& c : cases) {
        const std::string name = std::to_string(n++);
        const std::string rom =
            Rom(name + ".gb", {.title = c.title, .ramCode = 3, .destination = c.destination});
        const std::string save = Save(name + ".sav", MakeSave(c.seal));
        const L::SetupIssues issues = Check({{{true, rom, save}}});
        EXPECT_EQ(issues.errors, Texts{}) << c.name;
        EXPECT_EQ(issues.warnings, FirstPlayers(c.warnings)) << c.name;
    }
}

TEST_F(CartlinkSetup, TheSaveMustFitTheCartridgesBatteryRam) {
    // 0x8001 bytes is one too many for 32 KiB and far too few for 128 KiB, so one file serves both
    // size cases. It also shows that a cartridge without usable RAM gets no second error about its
    // save.
    const std::string oneByteLong = Save("long.sav", MakeSave(Seal::First, 0x8001));
    const std::string missing = (dir / "saves/new.sav").native();
    // Code 2 calls for 8 KiB, code 3 for 32 KiB and code 4 for 128 KiB; 0 and 6 are refused. An 8
    // KiB save ends before 0x2009, where the earliest of the sums begins, so an unsealed one
    // passes without a warning.
    const struct {
        const char* name;
        std::uint8_t ramCode;
        std::string save;
        Texts errors;
        Texts warnings;
    } cases[] = {
        {"no battery RAM", 0, oneByteLong, {kNoBatteryRam}, {}},
        {"code 6", 6, oneByteLong, {kNoBatteryRam}, {}},
        {"missing save", 3, missing, {}, {kNoSaveYet}},
        {"no save chosen", 3, "", {"Choose a save location."}, {}},
        {"one byte too long", 3, oneByteLong, {kWrongSize + oneByteLong}, {}},
        {"too short for 128 KiB", 4, oneByteLong, {kWrongSize + oneByteLong}, {}},
        {"8 KiB, no content test", 2, Save("small.sav", MakeSave(Seal::None, 8192)), {}, {}},
    };
    for (const auto& c : cases) {
        const std::string rom = Rom("rom.gb", {.ramCode = c.ramCode});
        const L::SetupIssues issues = Check({{{true, rom, c.save}}});
        EXPECT_EQ(issues.errors, FirstPlayers(c.errors)) << c.name;
        EXPECT_EQ(issues.warnings, FirstPlayers(c.warnings)) << c.name;
    }
    // Its folder is made by the writability test.
    EXPECT_TRUE(fs::is_directory(dir / "saves"));
}

TEST_F(CartlinkSetup, TwoPlayersOrThePlayerAndTheGameNeverShareASave) {
    const std::string rom = Rom("rom.gb", {});
    const std::string one = Save("saves/one.sav", MakeSave(Seal::First));
    const std::string other = Save("saves/other.sav", MakeSave(Seal::First));
    // The folder x has to exist, or the path through "x/.." could not be followed to one.sav.
    fs::create_directories(dir / "saves/x");
    fs::create_symlink(one, dir / "link.sav");
    const std::string respelled = (dir / "saves/x/../one.sav").native();

    // Warnings are dropped here; these cases are about errors only.
    const auto errors = [&](const std::array<L::PlayerCartridge, 4>& players) {
        return Check(players).errors;
    };
    // The same file is recognised although the two paths are spelled differently, and only the
    // later player gets the error.
    EXPECT_EQ(errors({{{true, rom, one}, {true, rom, respelled}}}), Texts{"Player 2: " + kShared});
    // Player 2 names the same file but is switched off, so player 3 is its first user and gets no
    // error. Player 4 reaches it through the link and is the one reported.
    EXPECT_EQ(errors({{{true, rom, other},
                       {false, rom, one},
                       {true, rom, one},
                       {true, rom, (dir / "link.sav").native()}}}),
              (Texts{"Player 4: " + kShared}));
    // The flash save's file as a player's save: same size test fails first, then the sharing.
    EXPECT_EQ(errors({{{true, rom, flash}}}),
              (Texts{"Player 1: " + kWrongSize + flash, "Player 1: " + kShared}));
    // A cartridge without battery RAM leaves its save out of the comparison.
    const std::string noRam = Rom("noram.gb", {.ramCode = 0});
    // Player 2 uses the same file and stays without an error, because player 1's save never
    // entered the comparison.
    EXPECT_EQ(errors({{{true, noRam, one}, {true, rom, one}}}), Texts{"Player 1: " + kNoBatteryRam});

    // The save naming the ROM itself comes after the save's own findings.
    const std::string big = Rom("big.gb", {.size = 0x10000});
    EXPECT_EQ(errors({{{true, big, big}}}),
              (Texts{"Player 1: " + kWrongSize + big, "Player 1: " + kSaveIsRom}));
}

TEST_F(CartlinkSetup, AFileInTheWayOfTheSettingsOrASaveIsReported) {
    // A folder of that name cannot be opened for writing, not even by root, so this test needs no
    // change of user, unlike the read-only one below.
    fs::create_directories(app / "korvane.cfg.json");
    const std::string rom = Rom("rom.gb", {});
    fs::create_directories(dir / "folder.sav");
    const L::SetupIssues issues = Check({{{true, rom, (dir / "folder.sav").native()}}});
    // The settings come before the players. A save that cannot be written still goes on to the
    // size test, so the folder is reported twice.
    EXPECT_EQ(issues.errors, (Texts{"Settings: File is not writable: " + (app / "korvane.cfg.json").native(),
                                    "Player 1: File is not writable: " + (dir / "folder.sav").native(),
                                    "Player 1: " + kWrongSize + (dir / "folder.sav").native()}));
}

TEST_F(CartlinkSetup, AReadOnlySaveIsReportedAndStillTested) {
    const std::string rom = Rom("rom.gb", {});
    const std::string save = Save("ro.sav", MakeSave(Seal::None));
    fs::permissions(save, fs::perms::owner_read);
    // Root may write to a file despite its read-only mode, so the check has to run as an ordinary
    // user for the mode to count.
    KorvaneTest::AsUnprivilegedUser({dir.Path()}, [&] {
        const L::SetupIssues issues = Check({{{true, rom, save}}});
        EXPECT_EQ(issues.errors, Texts{"Player 1: File is not writable: " + save});
        // The save is unsealed on purpose: the checksum warning can only appear if the file was
        // still read after the error.
        EXPECT_EQ(issues.warnings, Texts{"Player 1: " + kBadChecksum});
    });
}

} // namespace
