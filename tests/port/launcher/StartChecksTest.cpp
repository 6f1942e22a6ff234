// The launcher's ROM check over tiny synthetic files and a sparse image of the release's size, and
// the start confirmation with its boxes answered by the test.

#include "port/launcher/StartChecks.h"

#include "kit/utils/MessageBox.h"
#include "port/launcher/LauncherWindow.h"
#include "port/RomCheck.h"
#include "support/HostilePaths.h"
#include "support/LumoCoverRomBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace L = Port::Launcher;
using KorvaneTest::ScopedEnv;
using KorvaneTest::TempDir;

// A cartridge header: the first two bytes, then the title at 32.
std::string Header(unsigned char first, unsigned char second, const std::string& title, std::size_t size = 64) {
    std::string bytes(size, '\0');
    bytes[0] = static_cast<char>(first);
    bytes[1] = static_cast<char>(second);
    // The title field starts at byte 32, so size must be at least 32; below that, size - 32 wraps
    // around and replace throws. As many bytes are put in as are taken out, so the string keeps
    // its length: with size 63 there is room for 31 bytes, and the 17-character title still fits
    // whole.
    bytes.replace(32, std::min(title.size(), size - 32), title.substr(0, size - 32));
    return bytes;
}

L::LauncherSettings WithRom(const std::string& path) {
    L::LauncherSettings settings;
    settings.rom = path;
    return settings;
}

TEST(LauncherRomCheck, SmallFilesAreToldApartByTheirFirstBytes) {
    TempDir dir;
    // With this set, the last row is accepted although the digest list is empty. The rows before
    // it must still be refused, so the switch waives the digest but not the file, size, byte order
    // or title checks.
    ScopedEnv anyRom("PORT_ANY_ROM", "1");
    Port::SetAcceptedRomDigestsForTests({});
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // check that simply opened it would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo((dir / "pipe.z64").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.z64");
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::LinkToDevice, dir / "zero.z64", 0);
    KorvaneTest::MakeHostile(KorvaneTest::Hostile::OverBound, dir / "huge.z64",
                             KorvaneTest::LauncherLanguageBound("the launcher's image check"));
    // The Write calls run while the table is built, so the files exist before the first check. An
    // empty expected string means the image is accepted. The little-endian row has no title at
    // all: its verdict comes from the first two bytes alone.
    const struct {
        const char* what;
        std::string path;
        const char* expected;
    } cases[] = {
        {"no path", "", "No ROM loaded"},
        {"a missing file", (dir / "missing.z64").native(), "Cannot open the file"},
        {"an empty file", dir.Write("empty.z64", "").native(), "Cannot open the file"},
        {"a pipe is not waited on", (dir / "pipe.z64").native(), "Cannot open the file"},
        {"a folder", (dir / "folder.z64").native(), "Cannot open the file"},
        {"a link to a device", (dir / "zero.z64").native(), "Cannot open the file"},
        {"past the release's size, not a byte of it read", (dir / "huge.z64").native(),
         "Not the original dump"},
        {"63 bytes", dir.Write("short.z64", Header(0x80, 0x37, "ZANTREL VELODRA 2", 63)).native(),
         "Not a Vantix ROM"},
        {"byte-swapped", dir.Write("swapped.v64", Header(0x37, 0x80, "AZTNER LEVOLARD")).native(),
         "Byte-swapped (.v64): use .z64"},
        {"little-endian", dir.Write("little.n64", Header(0x40, 0x12, "")).native(),
         "Little-endian (.vantix): use .z64"},
        {"another first pair", dir.Write("other.bin", Header(0x12, 0x34, "ZANTREL VELODRA 2")).native(),
         "Not a Vantix ROM"},
        {"another title", dir.Write("game.z64", Header(0x80, 0x37, "ANOTHER GAME    2")).native(),
         "Not Zantrel Velodra 2"},
        {"another sequel", dir.Write("three.z64", Header(0x80, 0x37, "ZANTREL VELODRA 3")).native(),
         "Not Zantrel Velodra 2"},
        {"the title, and every image accepted",
         dir.Write("tiny.z64", Header(0x80, 0x37, "ZANTREL VELODRA 2")).native(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::CheckRom(WithRom(c.path)), c.expected) << c.what;
    }
    // The digest list outlives the test, so it is left empty for whichever test runs next.
    Port::SetAcceptedRomDigestsForTests({});
}

TEST(LauncherRomCheck, TheDigestIsComputedOnceForAFileAndAgainWhenItChanges) {
    TempDir dir;
    ScopedEnv anyRom("PORT_ANY_ROM", std::nullopt);
    // The release's size without its bytes: the header, then nothing written.
    const std::filesystem::path path = dir.Write("velodra.z64", Header(0x80, 0x37, "ZANTREL VELODRA 2"));
    // Growing the file fills it with zero bytes. Size and title now pass, which leaves the digest
    // as the only reason to refuse it.
    std::filesystem::resize_file(path, Port::kExpectedRomSize);
    Port::SetAcceptedRomDigestsForTests({std::string(40, '0')});

    // The counter is compared with its value at this point, since earlier tests in the same
    // process may already have raised it. Two checks of the unchanged file may add only one.
    const std::uint64_t digests = Port::DigestsComputedForTests();
    EXPECT_EQ(L::CheckRom(WithRom(path)), "Not the original dump");
    EXPECT_EQ(L::CheckRom(WithRom(path)), "Not the original dump");
    EXPECT_EQ(Port::DigestsComputedForTests(), digests + 1);

    // The right image now, at the same path with a new modification time.
    const std::string digest = Port_Sha1File(path);
    Port::SetAcceptedRomDigestsForTests({digest});
    // The first entry leaves the access time alone; the second sets the modification time to
    // 1,000,000 seconds after the epoch. Size and content stay the same, so this time is what
    // tells the check that its remembered digest is out of date.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(L::CheckRom(WithRom(path)), "");
    Port::SetAcceptedRomDigestsForTests({});
}

// A build given no digest cannot check the user's correct image: its verdict says so and names the
// build option, here and on the Files & help page, instead of calling the image a bad dump.
TEST(LauncherRomCheck, ABuildWithoutADigestSaysSoInsteadOfBlamingTheImage) {
    TempDir dir;
    ScopedEnv anyRom("PORT_ANY_ROM", std::nullopt);
    const std::filesystem::path image = dir.Write("velodra.z64", Header(0x80, 0x37, "ZANTREL VELODRA 2"));
    std::filesystem::resize_file(image, Port::kExpectedRomSize);
    // Taken from the padded file, not written as a constant, so it follows any change to Header or
    // to the expected size.
    const std::string digest = Port_Sha1File(image);
    const struct {
        const char* what;
        std::vector<std::string> digests;
        std::string verdict;
    } cases[] = {
        {"no digest", {}, L::kNoDigestVerdict},
        {"another digest", {std::string(40, '0')}, "Not the original dump"},
        {"the image's digest", {digest}, ""},
    };
    int row = 0;
    for (const auto& c : cases) {
        Port::SetAcceptedRomDigestsForTests(c.digests);
        // A path of its own for each row: the check remembers its last answer for a path.
        const std::filesystem::path path = dir / ("copy" + std::to_string(row++) + ".z64");
        // A hard link gives the same bytes a new path without copying a full-size image for each
        // row.
        std::filesystem::create_hard_link(image, path);
        const L::LauncherSettings settings = WithRom(path.native());
        EXPECT_EQ(L::CheckRom(settings), c.verdict) << c.what;
        const std::string filesLine = L::SetupStatusLines(settings, L::CheckRom(settings), {}, {})[0].text;
        // Comparing two booleans tests both directions: the option's name must appear when the
        // list is empty and must be absent in the other two rows.
        EXPECT_EQ(filesLine.find("KORVANE_ROM_SHA1") != std::string::npos, c.digests.empty())
            << c.what << ": " << filesLine;
    }
    // The table compares the verdict with this same constant, so its wording needs a check of its
    // own.
    EXPECT_NE(std::string(L::kNoDigestVerdict).find("KORVANE_ROM_SHA1"), std::string::npos);
    Port::SetAcceptedRomDigestsForTests({});
}

// One message box as the code under test asked for it. An error box has no choice to offer, so its
// buttons stay empty.
struct Box {
    std::string kind, title, text, buttons;
};
std::vector<Box> sBoxes;
// What the choice box answers: 1 is "Play anyway", 0 is "Back", and -1 is neither. Starting at -1
// means a test that sets nothing never agrees to start.
int sChoice = -1;

void RecordError(const char* title, const char* text) {
    sBoxes.push_back({"error", title, text, ""});
}

int RecordChoice(const char* title, const char* text, const char* escapeButton, const char* returnButton) {
    // Joined in parameter order, so the expected "Back|Play anyway" also pins which button belongs
    // to Escape and which to Return.
    sBoxes.push_back({"warning", title, text, std::string(escapeButton) + "|" + returnButton});
    return sChoice;
}

L::LauncherSettings SettingsWithSave(const std::string& save) {
    L::LauncherSettings settings;
    settings.save = save;
    return settings;
}

// Replaces both box functions for the length of a test, so no real window waits for an answer, and
// puts them back afterwards.
class StartConfirmation : public ::testing::Test {
  protected:
    StartConfirmation() {
        // The recorded boxes are shared by all tests in the file, so each test starts by dropping
        // those of the one before.
        sBoxes.clear();
        Kit::SetMessageBoxFunction(RecordError);
        Kit::SetChoiceBoxFunction(RecordChoice);
    }
    ~StartConfirmation() override {
        Kit::SetMessageBoxFunction(nullptr);
        Kit::SetChoiceBoxFunction(nullptr);
    }

    // A cartridge of no known edition whose battery save does not exist yet: two notices.
    void UseUnknownCartridge() {
        std::vector<std::uint8_t> rom = KorvaneTest::MakeLumoRom({.title = "SYNTHETIC", .ramSizeCode = 3});
        KorvaneTest::SetLumoHeaderByte(rom, 0x148, 0); // 32 KiB
        // Slot 0 is the one the notices call "Player 1".
        settings.carts[0] = {true, mHome.Write("carts/unknown.lumo", std::string(rom.begin(), rom.end())).native(), ""};
    }

    // Must stay ahead of the next two members: they are initialized in declaration order and both
    // take their paths from it.
    TempDir mHome;
    ScopedEnv mKitHome{"KIT_HOME", mHome.Path().native()};
    // Only the path is set. The save file does not exist until a test writes it.
    L::LauncherSettings settings = SettingsWithSave((mHome / "saves/korvane.flash").native());
};

// The whole text is compared, so the order of the notices and the blank line after each one count
// too.
const std::string kNotices =
    "Notice: Player 1: This cartridge is not a recognized Zantrel Morvic, Dalvine, Ostrel, Aurix, Argolin or "
    "Quartzel release; Velodra 2 compatibility is not assured.\n\n"
    "Notice: Player 1: No battery save yet; a new game will start. Cartlink features require saved progress.\n\n";

// Neither a ROM path nor a save file is present, yet no box appears: ConfirmStart does not object
// to either.
TEST_F(StartConfirmation, ACleanSetupStartsWithoutABox) {
    EXPECT_TRUE(L::ConfirmStart(settings));
    EXPECT_TRUE(sBoxes.empty());
}

TEST_F(StartConfirmation, ErrorsRefuseTheStartAndListTheNoticesAfterThem) {
    UseUnknownCartridge();
    // Five bytes are enough to make the save exist with a wrong size, which turns the outcome from
    // a question into a refusal.
    mHome.Write("saves/korvane.flash", "short");
    EXPECT_FALSE(L::ConfirmStart(settings));
    // Stops the test here if no box was recorded, before sBoxes[0] is read.
    ASSERT_EQ(sBoxes.size(), 1u);
    EXPECT_EQ(sBoxes[0].kind, "error");
    EXPECT_EQ(sBoxes[0].title, "Check launcher settings");
    EXPECT_EQ(sBoxes[0].text,
              "Error: Velodra save: Save has the wrong size or cannot be read: " + settings.save + "\n\n" + kNotices);
}

TEST_F(StartConfirmation, NoticesAloneAskAndOnlyPlayAnywayStarts) {
    UseUnknownCartridge();
    const struct {
        int choice;
        bool starts;
    } cases[] = {{0, false}, {1, true}, {-1, false}};
    for (const auto& c : cases) {
        sBoxes.clear();
        sChoice = c.choice;
        EXPECT_EQ(L::ConfirmStart(settings), c.starts) << "choice " << c.choice;
        ASSERT_EQ(sBoxes.size(), 1u);
        EXPECT_EQ(sBoxes[0].kind, "warning");
        EXPECT_EQ(sBoxes[0].title, "Check cartridge saves");
        EXPECT_EQ(sBoxes[0].text, kNotices);
        EXPECT_EQ(sBoxes[0].buttons, "Back|Play anyway");
    }
}

} // namespace
